#include "campaignsim/CampaignDigest.h"

#include <cstdarg>
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/Territory.h"
#include "persons/Treaty.h"

namespace campaignsim {

namespace {

class CDigest {
 public:
  explicit CDigest(int nTurn) : m_nTurn(nTurn) {}
  // One line: the turn, the field name, '=', the formatted value.
  void Line(const std::string& field, const char* pszFormat, ...) {
    char szValue[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szValue, sizeof szValue, pszFormat, args);
    va_end(args);
    m_text += "turn=" + std::to_string(m_nTurn) + " " + field + "=" + szValue + "\n";
  }
  void Int(const std::string& field, long long n) { Line(field, "%lld", n); }
  void Real(const std::string& field, double d) { Line(field, "%a", d); }
  std::string m_text;

 private:
  int m_nTurn;
};

// Adds an item to a comma-separated list.
void AppendListed(std::string& s, const std::string& item) {
  if (!s.empty()) s += ',';
  s += item;
}

std::string Ids(const CPersonList& list) {
  std::string s;
  for (const CPerson* p : list.m_lstPersons) AppendListed(s, std::to_string(p ? p->m_nID : -1));
  return s.empty() ? "none" : s;
}

void DigestNation(CDigest& d, const CNation& n) {
  const std::string k = "nation." + std::to_string(n.m_nID) + ".";
  d.Line(k + "name", "%s", n.m_strName.GetString());
  d.Int(k + "colour", n.m_nColourID);
  d.Int(k + "capital", n.m_nCapitalID);
  d.Int(k + "treasury", n.m_nTreasury);
  d.Int(k + "ai", n.m_bAIControlled ? 1 : 0);
  d.Real(k + "levy", n.m_dLevyRate);
  d.Int(k + "policy", n.m_dwPolicyFlags);
  d.Int(k + "castles", static_cast<long long>(n.m_castleList.m_lstCastles.size()));
  // In the list's order, which the computer's choices of attacking castles follow.
  std::string castles;
  for (const CCastle* c : n.m_castleList.m_lstCastles)
    AppendListed(castles, std::to_string(c ? c->m_nID : -1));
  d.Line(k + "castleIds", "%s", castles.empty() ? "none" : castles.c_str());
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i)
    d.Int(k + "post" + std::to_string(i), n.m_apKeyPosts[i] ? n.m_apKeyPosts[i]->m_nID : -1);
  std::string wars;
  for (int32_t id : n.m_setAtWar.m_setValues) AppendListed(wars, std::to_string(id));
  d.Line(k + "atWar", "%s", wars.empty() ? "none" : wars.c_str());
  std::string friends;
  for (const auto& [id, value] : n.m_mapFriendship.m_mapValues)
    AppendListed(friends, std::to_string(id) + ":" + std::to_string(value));
  d.Line(k + "friendship", "%s", friends.empty() ? "none" : friends.c_str());
  std::string allies;
  for (int32_t id : n.m_setMilitaryTreaties.m_setValues) AppendListed(allies, std::to_string(id));
  d.Line(k + "allies", "%s", allies.empty() ? "none" : allies.c_str());
  // The nations whose treaties of each kind this one broke: a broken military treaty keeps the
  // two from signing anew.
  std::string broken;
  for (const CIntSet* pSet :
       {&n.m_setBrokenMilitaryTreaties, &n.m_setBrokenPoliticalTreaties, &n.m_setBrokenTradeTreaties}) {
    std::string ids;
    for (int32_t id : pSet->m_setValues) AppendListed(ids, std::to_string(id));
    broken += (broken.empty() ? "" : "/") + (ids.empty() ? std::string("none") : ids);
  }
  d.Line(k + "broken", "%s", broken.c_str());
  d.Line(k + "ai.state", "target=%d problems=%u composition=%d countdown=%d targets=%d,%d",
         n.m_intelligence.m_nTargetNationID, n.m_intelligence.m_dwProblemFlags,
         n.m_nDesiredArmyComposition, n.m_nJointAttackCountdown, n.m_anCastlePolicyValues[0],
         n.m_anCastlePolicyValues[1]);
}

void DigestCastle(CDigest& d, const CCastle& c) {
  const std::string k = "castle." + std::to_string(c.m_nID) + ".";
  const CCastleResource& r = c.m_resource;
  d.Int(k + "nation", c.GetNationID());
  d.Int(k + "governor", c.m_pGovernor ? c.m_pGovernor->m_nID : -1);
  d.Int(k + "gold", r.m_nGold);
  d.Int(k + "supplies", r.m_nSupplies);
  d.Line(k + "troops", "%d,%d,%d,%d,%d,%d,%d", r.m_nHeavyInfantry, r.m_nArchers, r.m_nRiflemen,
         r.m_nCavalry, r.m_nUnitType5, r.m_nUnitType6, r.m_nUnitType7);
  d.Int(k + "unrest", c.m_nUnrest);
  d.Int(k + "order", c.m_nPublicOrder);
  d.Real(k + "tax", c.m_dLocalTax);
  d.Line(k + "religion", "%a,%a,%a", c.m_adPhilosophyWeights[0], c.m_adPhilosophyWeights[1],
         c.m_adPhilosophyWeights[2]);
  d.Line(k + "persons", "%s", Ids(c.m_personList).c_str());
  d.Line(k + "reserve", "%s", Ids(c.m_listReserveGenerals).c_str());
  d.Line(k + "ai.orders", "roles=%u orders=%u target=%d composition=%d", c.m_dwFlags,
         c.m_dwWorldArmyMissionAssignedByNation, c.m_nTargetCastleID, c.m_dwAIDesiredArmyComposition);
}

void DigestPerson(CDigest& d, const CPerson& p) {
  const std::string k = "person." + std::to_string(p.m_nID) + ".";
  d.Line(k + "name", "%s|%s|%s", p.m_szPersonalName, p.m_szFamilyName, p.m_szFullName);
  d.Line(k + "life", "born=%d death=%d alive=%d male=%d", p.m_nBirthYear, p.m_nDeathYear,
         p.m_bAlive ? 1 : 0, p.m_bMale);
  d.Line(k + "place", "nation=%d castle=%d job=%u army=%d title=%d", p.m_nNationID,
         p.m_nBaseCastleID, p.m_dwJobFlag, p.m_nWorldArmyID, p.m_nTitle);
  d.Line(k + "family", "father=%d mother=%d spouse=%d", p.m_nFatherID, p.m_nMotherID,
         p.m_nSpouseID);
  d.Line(k + "skills", "%d,%d,%d,%d,%d,%d", p.m_nLeadership, p.m_nCombatSkill,
         p.m_nPoliticalSkill, p.m_nIntelligence, p.m_nSpecialUnitSkill, p.m_nCharisma);
  d.Line(k + "mood", "loyalty=%d satisfaction=%d popularity=%d reputation=%d", p.m_nLoyalty,
         p.m_nSatisfaction, p.m_nPopularity, p.m_nReputation);
  d.Line(k + "level", "%d,%d", p.m_nLevel, p.m_nLevelPoints);
  d.Line(k + "troops", "%d,%d", p.m_nTroopType, p.m_nTroopCount);
  d.Line(k + "status", "%u,%d", p.m_dwStatusFlags, p.m_nBusyTurns);
  d.Real(k + "boldness", p.m_fBoldnessFactor);
}

void DigestArmy(CDigest& d, const CWorldArmy& a) {
  const std::string k = "army." + std::to_string(a.m_nID) + ".";
  d.Int(k + "castle", a.m_pBaseCastle ? a.m_pBaseCastle->m_nID : -1);
  d.Int(k + "commander", a.m_nCommanderID);
  d.Line(k + "location", "%d,%d", a.m_ptLocation.m_nX, a.m_ptLocation.m_nY);
  d.Int(k + "morale", a.m_nMorale);
  d.Int(k + "supplies", a.m_nSupplies);
  d.Int(k + "strength", a.m_nStrength);
  d.Real(k + "movePoints", a.m_dMovePointsLeft);
  d.Line(k + "persons", "%s", Ids(a.m_listPersons).c_str());
  d.Int(k + "mission", a.m_dwMissionFlags);
}

}  // namespace

std::string DigestCampaign(const CCampaignData& c, int nTurn) {
  CDigest d(nTurn);
  d.Line("date", "%d-%d-%d", c.m_date.m_nYear, c.m_date.m_nMonth, c.m_date.m_nDay);
  d.Int("random0", GetRandomStream(0).GetState());
  d.Int("random0.draws", GetRandomDrawCount());
  d.Int("random2", GetRandomStream(2).GetState());
  d.Int("seed", c.m_nRandomSeed);
  d.Int("activeNation", c.m_nCurrentNationID);
  d.Int("nextPersonID", c.m_nNextPersonID);
  d.Int("persons", static_cast<long long>(c.m_personList.m_lstPersons.size()));
  d.Int("deadPersons", static_cast<long long>(c.m_deadPersonList.m_lstPersons.size()));
  for (const CNation* p : c.m_nationList.m_lstNations)
    if (p) DigestNation(d, *p);
  for (const CCastle* p : c.m_castleList.m_lstCastles)
    if (p) DigestCastle(d, *p);
  for (const CPerson* p : c.m_personList.m_lstPersons)
    if (p) DigestPerson(d, *p);
  for (const CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p) DigestArmy(d, *p);
  for (const CTerritory* p : c.m_territoryList.m_lstTerritories) {
    if (!p) continue;
    const std::string k = "territory." + std::to_string(p->m_nID) + ".";
    d.Line(k + "owner", "nation=%d castle=%d locked=%d", p->m_nNationID, p->m_nCastleID,
           p->m_bLocked ? 1 : 0);
    d.Line(k + "values", "amount=%d kind=%u", p->m_nAmount, p->m_dwKindFlags);
  }
  for (const CSpecialItem* p : c.m_specialItemList.m_lstItems) {
    if (!p) continue;
    d.Line("item." + std::to_string(p->m_nID), "owner=%d nation=%d castle=%d", p->m_nOwnerID,
           p->m_nNationID, p->m_nCastleID);
  }
  int nTreaty = 0;
  for (const CTreaty* p : c.m_treatyList.m_lstTreaties) {
    if (!p) continue;
    d.Line("treaty." + std::to_string(nTreaty++), "kind=%d nations=%d,%d since=%d-%d", p->m_nKind,
           p->m_nNationID1, p->m_nNationID2, p->m_dateA.m_nYear, p->m_dateA.m_nMonth);
  }
  for (const CJob* p : c.m_jobList.m_lstJobs) {
    if (!p) continue;
    d.Line("job." + std::to_string(p->m_nID), "agent=%d kind=%u target=%d result=%u success=%a texts=%d",
           p->m_nAgentID, p->m_dwMissionType, p->m_nTargetID, p->m_dwResultType, p->m_dSuccess,
           p->m_listDialogues.GetCount());
  }
  return d.m_text;
}

}  // namespace campaignsim
