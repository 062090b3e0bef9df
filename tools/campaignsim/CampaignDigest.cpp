#include "campaignsim/CampaignDigest.h"

#include <cstdarg>
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"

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

// The live order of a nation's castles, which the computer's choices of attacking castles follow,
// and whether the computer plays the nation: neither is one of the nation's stored items.
void DigestNationLiveState(CDigest& d, const CNation& n) {
  const std::string k = "nation." + std::to_string(n.m_nID) + ".";
  d.Int(k + "ai", n.m_bAIControlled ? 1 : 0);
  d.Int(k + "castles", static_cast<long long>(n.m_castleList.m_lstCastles.size()));
  std::string castles;
  for (const CCastle* c : n.m_castleList.m_lstCastles)
    AppendListed(castles, std::to_string(c ? c->m_nID : -1));
  d.Line(k + "castleIds", "%s", castles.empty() ? "none" : castles.c_str());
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

}  // namespace

std::string DigestCampaign(CCampaignData& c, int nTurn) {
  CDigest d(nTurn);
  CRecordDigest record(d.m_text, "turn=" + std::to_string(nTurn) + " ");
  c.Describe(record);
  d.Int("random0", GetRandomStream(0).GetState());
  d.Int("random0.draws", GetRandomDrawCount());
  d.Int("random2", GetRandomStream(2).GetState());
  d.Int("persons", static_cast<long long>(c.m_personList.m_lstPersons.size()));
  d.Int("deadPersons", static_cast<long long>(c.m_deadPersonList.m_lstPersons.size()));
  for (const CNation* p : c.m_nationList.m_lstNations)
    if (p) DigestNationLiveState(d, *p);
  // A castle's persons are in the order of the live list, not stored with the castle.
  for (const CCastle* p : c.m_castleList.m_lstCastles)
    if (p) d.Line("castle." + std::to_string(p->m_nID) + ".persons", "%s", Ids(p->m_personList).c_str());
  for (const CPerson* p : c.m_personList.m_lstPersons)
    if (p) DigestPerson(d, *p);
  return d.m_text;
}

}  // namespace campaignsim
