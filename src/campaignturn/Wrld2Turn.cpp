/*
 * Runs the rules of the second campaign map: stages, turns, castles and territories changing
 * hands, simulated battles and the player's capital. The methods work directly on the campaign
 * held and report what a screen might show through the hooks, which fall back to a silent set if
 * none are given. Stage progress lives in the campaign's stored words, while the territory at
 * stake is a member of the turn that must be set before a castle changes clan or a battle is
 * settled. The capital's methods share one path: find the player's clan, find its capital, and do
 * nothing if either is missing. Coins are the clan's treasury, spent on facilities and goods and
 * refilled by the gold income.
 */
#include "campaignturn/Wrld2Turn.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "campaignturn/Wrld2TurnHooks.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/Log.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/Territory.h"
#include "shell/BattleAutoResolve.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// Persons of the capital with this status bit are the player's ninjas.
constexpr uint32_t kWrld2NinjaStatus = 0x2000;

// Productions by level band (1-2, 3-6, 7-14, 15+) and the gold mine's factor.
constexpr double kWrld2FarmCavalry[4] = {15, 30, 60, 100};
constexpr double kWrld2BarrackSoldiers[4] = {100, 200, 300, 500};
constexpr double kWrld2BlacksmithRifles[4] = {10, 20, 40, 80};
// These become part of a divisor in the gold income, so a smaller factor means more gold.
constexpr double kWrld2GoldMineFactor[4] = {0.95, 0.85, 0.75, 0.65};

bool IsBraskSubCampaign() { return GAME_GetVariant() == EGameVariant::Brask; }

// Neutral holders and nations without a colour are never announced.
bool IsAnnouncedClan(const CNation& n) { return n.m_nColourID != NATION_COLOUR_WHITE && n.m_nColourID != -1; }

// A commander's share of his side's fighting power.
double Wrld2CommanderFactor(const CPerson& commander, double dDefence) {
  // Leadership is narrowed to a signed byte before it is weighed. With leadership 80 and a defence
  // of 1.0 the result is 0.6 + 0.25 = 0.85; the 0.25 remains even for a commander without any.
  const int nLeadership = static_cast<int8_t>(commander.GetLeadership(true, false));
  return nLeadership * 0.75 / 100.0 * dDefence + 0.25;
}

// The hooks of a turn nobody shows.
CWrld2TurnHooks& SilentWrld2Hooks() {
  static CWrld2TurnHooks hooks;
  return hooks;
}

}  // namespace

CWrld2Turn::CWrld2Turn(CCampaignData*& rpCampaign) : m_pCampaign(rpCampaign) {}

// The pointer is kept as given, so the hooks must outlive their use here. Null brings back the
// silent ones.
void CWrld2Turn::SetHooks(CWrld2TurnHooks* pHooks) { m_pHooks = pHooks; }

// Gives a usable object in either case, so the rules call hooks without testing for them.
CWrld2TurnHooks& CWrld2Turn::Hooks() const { return m_pHooks ? *m_pHooks : SilentWrld2Hooks(); }

// ---- The campaign held ----

int32_t CWrld2Turn::GetPlayerClanId() const { return m_pCampaign ? m_pCampaign->m_nPlayerNationID : -1; }

CNation* CWrld2Turn::FindNation(int32_t nID) const {
  return m_pCampaign ? m_pCampaign->m_nationList.GetNationByID(nID) : nullptr;
}

CCastle* CWrld2Turn::FindCastle(int32_t nID) const {
  return m_pCampaign ? m_pCampaign->m_castleList.FindByID(nID) : nullptr;
}

CNation* CWrld2Turn::GetPlayerClan() const { return FindNation(GetPlayerClanId()); }

CCastle* CWrld2Turn::GetPlayerCapital() const {
  const CNation* p = GetPlayerClan();
  return p ? p->GetCapital() : nullptr;
}

// The nation lookup also covers a missing campaign, for which it returns null; the loop below
// relies on that. A nation no longer in the list owns nothing, even if a castle still carried its
// id.
bool CWrld2Turn::OwnsAnyCastle(int32_t nNationID) const {
  if (!FindNation(nNationID)) return false;
  for (const CCastle* p : m_pCampaign->m_castleList.m_lstCastles)
    if (p && p->GetNationID() == nNationID) return true;
  return false;
}

// ---- The stages ----

bool CWrld2Turn::IsHomeCastleLost() const {
  if (!m_pCampaign) return false;
  const uint32_t dwStage = Wrld2StageFlags(*m_pCampaign);
  const CNation* pGoal = FindNation(WRLD2_GOAL_NATION);
  for (const SWrld2Stage& s : Wrld2StageTable()) {
    if (!(dwStage & s.dwFlag)) continue;
    const CCastle* pHome = FindCastle(s.nHomeCastle);
    if (!pGoal || !pHome) {
      // Without the clan or its home castle there is nothing that could be lost.
      LogMessage(LOG_ERROR, "CDDModeWrld2::IsHomeCastleLost - nation %d or castle %d missing\n", WRLD2_GOAL_NATION,
                 s.nHomeCastle);
      return false;
    }
    if (pHome->GetNationID() != pGoal->m_nID) return true;
  }
  return false;
}

// The castle goal is met by holding it. Stage 2 can also be met by event bit 0x8000, without the
// castle.
bool CWrld2Turn::IsStageGoalMet() const {
  if (!m_pCampaign) return false;
  const CNation* pGoal = FindNation(WRLD2_GOAL_NATION);
  if (!pGoal) return false;
  const uint32_t dwStage = Wrld2StageFlags(*m_pCampaign);
  for (const SWrld2Stage& s : Wrld2StageTable()) {
    if (!(dwStage & s.dwFlag)) continue;
    const CCastle* p = FindCastle(s.nGoalCastle);
    if (p && p->GetNationID() == pGoal->m_nID) return true;
    if (s.dwFlag == WRLD2_STAGE_2 && (Wrld2EventFlags1(*m_pCampaign) & 0x8000)) return true;
  }
  return false;
}

// Replaces the whole stage word, so exactly one flag is set afterwards. The flags are tested from
// stage 1 upwards: with several set, the earliest decides. A word with none of the flags tested,
// which includes stage 4 alone, becomes stage 1.
void CWrld2Turn::AdvanceStage() {
  if (!m_pCampaign) return;
  uint32_t& dwStage = Wrld2StageFlags(*m_pCampaign);
  const uint32_t dwEvents = Wrld2EventFlags1(*m_pCampaign);
  if (dwStage & WRLD2_STAGE_1)
    dwStage = WRLD2_STAGE_2;
  else if (dwStage & WRLD2_STAGE_2)
    dwStage = (dwEvents & (0x20 | 0x48000)) ? WRLD2_STAGE_3A : WRLD2_STAGE_3B;
  else if (dwStage & (WRLD2_STAGE_3A | WRLD2_STAGE_3B))
    dwStage = WRLD2_STAGE_4;
  else
    dwStage = WRLD2_STAGE_1;
}

// Turns the neighbour numbers into pointers between the campaign's territories, so the territories
// must have been created before. One without links has its list emptied, while the others are only
// added to, without duplicates.
void CWrld2Turn::BuildTerritoryLinks() {
  if (!m_pCampaign) return;
  const CTerritoryList& all = m_pCampaign->m_territoryList;
  for (CTerritory* t : all.m_lstTerritories) {
    if (!t) continue;
    const std::vector<int32_t>& links = Wrld2Neighbours(t->m_nID);
    if (links.empty()) {
      t->m_listNeighbours.Clear(false);
      continue;
    }
    for (int32_t n : links) t->m_listNeighbours.AddUnique(all.FindById(n));
  }
}

// Creates the territories with their fixed assignments; an empty list means all of 1 to 60. It
// appends without looking for territories already there, so calling it twice would double them,
// and the result is true only if the campaign holds exactly the number asked for.
bool CWrld2Turn::CreateStageTerritories(const std::vector<int32_t>& stageIDs) {
  if (!m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  std::vector<int32_t> ids = stageIDs;
  if (ids.empty())
    for (int32_t i = 1; i <= 60; ++i) ids.push_back(i);
  for (int32_t id : ids) {
    auto* t = new CTerritory;
    t->m_nID = id;
    t->m_pCampaignData = &c;
    t->AssignBraskCastle();
    t->AssignBraskSecondCastle();
    t->AssignBraskNation();
    t->AssignBraskLock();
    const std::vector<int32_t>& owned = Wrld2StartOwnedTerritories();
    // This comes after the fixed assignment so that it can override the owner set there.
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) t->m_nNationID = c.m_nPlayerNationID;
    c.m_territoryList.m_lstTerritories.push_back(t);
    // A castle territory is also one of its castle's territories.
    if (CCastle* pCastle = c.m_castleList.FindByID(t->m_nCastleID)) pCastle->m_listFacilities.AddUnique(t);
  }
  for (CTerritory* t : c.m_territoryList.m_lstTerritories)
    if (t) t->m_pCampaignData = &c;
  // Only ever raised, so a counter that is already further on keeps its value.
  c.m_nNextTerritoryID = std::max(c.m_nNextTerritoryID, c.m_territoryList.GetMaxID());
  return c.m_territoryList.GetCount() == static_cast<int>(ids.size());
}

void CWrld2Turn::StartSubCampaign() {
  if (!m_pCampaign) return;
  CreateStageTerritories({});
  m_pCampaign->SetUpCampaignStart(1, 0);
}

// Sets the campaign up again without creating territories, since those of the running sub-campaign
// are still in the list with their owners.
void CWrld2Turn::ReturnFromBattle() {
  if (!m_pCampaign) return;
  m_pCampaign->SetUpCampaignStart(0, 0);
  m_pCampaign->m_worldArmyList.DisbandAll();
}

void CWrld2Turn::EndSubCampaign() {
  if (m_pCampaign) m_pCampaign->m_worldArmyList.DisbandAll();
}

void CWrld2Turn::RunCastlesAtStart() {
  if (m_pCampaign) m_pCampaign->m_castleList.ProcessTurn(-1, 1.0);
}

// The counter and the date move first, so the event check sees the new turn.
void CWrld2Turn::NextTurn() {
  if (!m_pCampaign) return;
  ++Wrld2TurnCounter(*m_pCampaign);
  AdvanceMonths(1);
  CheckForEvents();
}

// Zero or a negative number does nothing. The persons' busy time runs down by the same number of
// months and stops at 0: 2 turns left and 3 months give 0.
void CWrld2Turn::AdvanceMonths(int n) {
  if (!m_pCampaign || n <= 0) return;
  m_pCampaign->AdvanceMonths(n);
  for (CPerson* p : m_pCampaign->m_personList.m_lstPersons)
    if (p && p->m_nBusyTurns > 0) p->m_nBusyTurns = std::max(0, p->m_nBusyTurns - n);
}

// Tells the story of the stage's end and marks the stage as ended, but leaves the stage word
// alone: moving on is a separate step. Stages 1 and 2 may add a question about the alliance.
void CWrld2Turn::EndStage() {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const SWrld2Stage* pStage = Wrld2FirstStage(Wrld2StageFlags(c));
  Hooks().OnStoryNews(10207, pStage ? pStage->pszEndKey : "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_1", nullptr, true);
  if (pStage && pStage->dwFlag == WRLD2_STAGE_1 && !(Wrld2EventFlags2(c) & 0x1)) {
    // The bit is set before the question goes out, so the question is put once however often the
    // stage's end is run.
    Wrld2EventFlags2(c) |= 0x1;
    Hooks().OnStoryQuestion(10155, "LOCALTEXT_Brask_EVENTS_QUES_SIGN_THREE_KINGDOMS_ALLIANCE");
  } else if (pStage && pStage->dwFlag == WRLD2_STAGE_2 && !(Wrld2EventFlags2(c) & 0x2) &&
             (Wrld2EventFlags1(c) & 0x1)) {
    // Asked only if bit 0x1 of the first event word is set, and again only once.
    Wrld2EventFlags2(c) |= 0x2;
    Hooks().OnStoryQuestion(10156, "LOCALTEXT_Brask_EVENTS_QUES_BREAK_THREE_KINGDOMS_ALLIANCE");
  }
  m_bStageEnded = true;
}

// Has to run before the stage is advanced: the list handed over is that of the flag still set. The
// list may differ from the stage's own territories; stage 2, for example, plays on 7 but does not
// hand it over.
void CWrld2Turn::GiveStageTerritories() {
  if (!m_pCampaign) return;
  EndStage();
  CCampaignData& c = *m_pCampaign;
  if (const SWrld2Stage* pStage = Wrld2FirstStage(Wrld2StageFlags(c)))
    for (int32_t id : pStage->handedOver)
      if (CTerritory* t = c.m_territoryList.FindById(id))
        if (t->m_nNationID != c.m_nPlayerNationID) t->m_nNationID = c.m_nPlayerNationID;
  // Every territory is reported, changed or not, so a listener can redraw the whole map from these
  // calls.
  for (const CTerritory* t : c.m_territoryList.m_lstTerritories)
    if (t) Hooks().OnTerritoryOwnerChanged(t->m_nID);
}

// ---- Castles changing hands ----

int CWrld2Turn::GetConqueredCastlePolicy(const CNation& /*nation*/) {
  // Every clan dismisses the office holders it finds, as computer nations do on the campaign map.
  return WRLD2_CONQUERED_DISMISS_OFFICIALS;
}

// Collects first and deletes afterwards, because deleting takes armies out of the list being
// walked.
void CWrld2Turn::RemoveEmptyWorldArmies() {
  if (!m_pCampaign) return;
  std::vector<CWorldArmy*> empty;
  for (CWorldArmy* p : m_pCampaign->m_worldArmyList.m_lstArmies)
    if (p && p->m_listPersons.GetCount(true) == 0) empty.push_back(p);
  for (CWorldArmy* p : empty) m_pCampaign->DeleteWorldArmy(p);
}

// Gives the castle to another nation and deals with what follows: messages, the event territory,
// empty armies, a moved capital, the end of the player's clan and the office holders. Nothing
// changes if the castle already belongs to that nation or the nation is unknown.
void CWrld2Turn::ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bNoCapitalMessage,
                                CPerson* /*pPerson*/) {
  LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - start\n");
  if (!pCastle || !m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  c.DataLooksGood();
  if (pCastle->GetNationID() != nNewNationID) {
    CNation* pNew = c.m_nationList.GetNationByID(nNewNationID);
    if (pNew) {
      CNation* pOld = pCastle->m_pNation;
      // The id and the two marks are taken before the change, because the old nation may be gone
      // after it. From then on it is looked up by this id, and the old pointer is only tested, not
      // read.
      const int32_t nOldID = pCastle->GetNationID();
      const bool bOldAnnounced = pOld && IsAnnouncedClan(*pOld);
      const bool bOldNeutral = pOld && pOld->m_nColourID == NATION_COLOUR_WHITE;
      if (bOldAnnounced)
        Hooks().OnCastleChanging(*pCastle, *pOld, *pNew, bMilitary,
                                 bMilitary ? "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_MILITARY"
                                           : "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_PEACEFUL");
      CCastle* pNewCapital = pCastle->ChangeOwner(pNew, bMilitary ? 0.9 : 0.25, bMilitary);
      if (IsBraskSubCampaign()) {
        // The territory is not derived from the castle: it is the one set as the event territory
        // beforehand.
        if (CTerritory* t = c.m_territoryList.FindById(m_nEventTerritoryId)) t->m_nNationID = nNewNationID;
        Hooks().OnTerritoryOwnerChanged(m_nEventTerritoryId);
      }
      RemoveEmptyWorldArmies();
      CNation* pOldStill = c.m_nationList.GetNationByID(nOldID);
      // Three outcomes follow: the old nation lives on and no player ruler has fallen; the player
      // has lost his last castle or his ruler; or another nation has vanished, which is reported
      // with true.
      if (pOldStill && c.m_nFallenPlayerRulerID == -1) {
        if (bOldAnnounced) Hooks().OnCastleChanged(false);
        if (pNewCapital && pOld && !bOldNeutral && !bNoCapitalMessage)
          Hooks().OnCapitalMoved(*pCastle, *pNewCapital, *pOldStill, *pNew);
      } else if (!OwnsAnyCastle(c.m_nPlayerNationID) || c.m_nFallenPlayerRulerID != -1) {
        // The player's clan is gone: the sub-campaign ends here.
        if (bOldAnnounced) Hooks().OnCastleChanged(false);
        c.DataLooksGood();
        Hooks().OnSubCampaignLost();
        // Leaves at once, so the office holders are not touched and the closing log line is not
        // written.
        return;
      } else if (bOldAnnounced) {
        Hooks().OnCastleChanged(true);
      }
    }
    c.DataLooksGood();
    // A computer clan's conquest: the castle's office holders are dealt with by its policy.
    if (bMilitary && pNew && nNewNationID != c.m_nPlayerNationID) {
      switch (GetConqueredCastlePolicy(*pNew)) {
        case WRLD2_CONQUERED_REMOVE_OFFICIALS: pCastle->RemoveOfficials(0); break;
        case WRLD2_CONQUERED_DISMISS_OFFICIALS: pCastle->ReleaseOfficials(); break;
        default: break;
      }
    }
  }
  LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
  c.DataLooksGood();
}

// ---- Battles ----

void CWrld2Turn::GetSimulationFactors(const CPerson& attacker, const CPerson& defender, double dDefenceFactor,
                                      double& fA, double& fD) const {
  fA = Wrld2CommanderFactor(attacker, 1.0);
  // Only the defender's leadership is scaled by the defence factor: leadership 80 with a factor of
  // 1.5 gives 0.9 + 0.25 = 1.15.
  fD = Wrld2CommanderFactor(defender, dDefenceFactor);
  // The difficulty weighs only on the battles the player starts.
  const int32_t nPlayer = GetPlayerClanId();
  // Hard strengthens the defender, easy the attacker, and hard wins if both flags are set. The
  // floor helps weak commanders: 0.25 becomes 0.30 by the factor and is then lifted to 0.35.
  if (nPlayer >= 0 && attacker.m_nNationID == nPlayer) {
    if (g_dwGameFlags & GAMEFLAG_DIFFICULTY_HARD)
      fD = std::max(fD * 1.2, 0.35);
    else if (g_dwGameFlags & GAMEFLAG_DIFFICULTY_EASY)
      fA = std::max(fA * 1.2, 0.35);
  }
}

// Decides a battle by numbers alone. The strengths and commanders of both sides go into the
// resolver; its result is spread over the armies as experience of the battle, morale and losses,
// in that order. Only a battle with the player on one side is reported.
void CWrld2Turn::SimulateBattleResult(CWorldArmyList& attackers, CWorldArmyList& defenders, int32_t nCastleID,
                                      double dDefenceFactor) {
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - simulating..\n");
  const int32_t nPlayer = GetPlayerClanId();
  const int nA = attackers.GetTotalStrength(true, false);
  const int nD = defenders.GetTotalStrength(true, false);
  const CPerson* pCmdA = attackers.GetTopCommander();
  const CPerson* pCmdD = defenders.GetTopCommander();
  if (!pCmdA || !pCmdD) {
    // Without a commander on each side there is no battle to decide.
    LogMessage(LOG_ERROR, "CDDModeWrld2::SimulateBattleResult - a side without commander: nothing simulated\n");
    return;
  }
  double fA = 0.0, fD = 0.0;
  GetSimulationFactors(*pCmdA, *pCmdD, dDefenceFactor, fA, fD);
  int nRA = 0, nRD = 0;
  double qA = 1.0, qD = 1.0;
  bool bAttackersWon = false;
  // The resolver gets at least 1 for each side. The clamps that follow bring the survivors back
  // into the true range, so a side that began with 0 also ends with 0.
  GAME_ResolveBattleLosses(std::max(nA, 1), std::max(nD, 1), fA, fD, false, nRA, nRD, qA, qD, bAttackersWon);
  nRA = std::clamp(nRA, 0, nA);
  nRD = std::clamp(nRD, 0, nD);
  const int nLA = nA - nRA, nLD = nD - nRD;
  // A side that had no strength lost nothing.
  const double pA = nA > 0 ? static_cast<double>(nLA) / nA : 0.0;
  const double pD = nD > 0 ? static_cast<double>(nLD) / nD : 0.0;
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - analysis..\n");
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... attacker begin with %d STR\n", nA);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... defender begin with %d STR\n", nD);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... attacker damage %f \n", pA);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... defender damage %f \n", pD);
  const bool bPlayerAttacks = attackers.HasNation(nPlayer);
  const double x = bPlayerAttacks ? 0.5 : 1.0;
  attackers.DistributeBattleResult(x, nLA, nLD, bAttackersWon, true, qA);
  defenders.DistributeBattleResult(x, nLD, nLA, !bAttackersWon, true, qD);
  attackers.AdjustMorale(qA, bAttackersWon);
  defenders.AdjustMorale(qD, !bAttackersWon);
  // The troops are noted by army id before the losses are applied; the difference afterwards is
  // the number killed in each army.
  CUIntMap before;
  for (const CWorldArmyList* pSide : {&attackers, &defenders})
    for (CWorldArmy* p : pSide->m_lstArmies)
      if (p) before.SetAt(static_cast<uint32_t>(p->m_nID), static_cast<uint32_t>(std::max(p->GetTroops(-1), 0)));
  // The armies keep their dead persons' places: the report still shows every army.
  attackers.ApplyBattleLosses(pA, false);
  defenders.ApplyBattleLosses(pD, false);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - damage applied..\n");
  CUIntMap killed;
  for (const CWorldArmyList* pSide : {&attackers, &defenders})
    for (CWorldArmy* p : pSide->m_lstArmies) {
      if (!p) continue;
      uint32_t nBefore = 0;
      (void)before.Find(static_cast<uint32_t>(p->m_nID), nBefore);
      // Subtracted as signed numbers and held at 0 or above, since a negative difference would
      // turn into a huge count in the unsigned map.
      const int nLost = static_cast<int>(nBefore) - std::max(p->GetTroops(-1), 0);
      killed.SetAt(static_cast<uint32_t>(p->m_nID), static_cast<uint32_t>(std::max(nLost, 0)));
    }
  const bool bPlayerDefends = !bPlayerAttacks && defenders.HasNation(nPlayer);
  // Battles between other clans end here: their losses are applied, but nobody gets a report.
  if (!bPlayerAttacks && !bPlayerDefends) return;
  attackers.SortByStrength();
  defenders.SortByStrength();
  CWorldArmyList& own = bPlayerAttacks ? attackers : defenders;
  CWorldArmyList& other = bPlayerAttacks ? defenders : attackers;
  // The player has won if his role matches the winner's: as defender with the attackers beaten,
  // both values are false and the result is true.
  const bool bWon = bPlayerAttacks == bAttackersWon;
  // The paired values go in as the player's first, the opponent's second, whichever side he fought
  // on. The commander's id is the exception: it is the defender's in either case.
  Hooks().OnBattleReport(bWon, bPlayerAttacks ? qA : qD, bPlayerAttacks ? qD : qA, own, other, killed, nCastleID,
                         pCmdD->m_nID, bPlayerAttacks ? nA : nD, bPlayerAttacks ? nD : nA,
                         bPlayerAttacks ? nRA : nRD, bPlayerAttacks ? nRD : nRA);
}

// Moves the event territory only if the result calls for it: a victory gains one not yet held, a
// defeat loses one that was. A successful defence and a failed attack leave the owner as he was.
void CWrld2Turn::SettleBattle(bool bVictory, const CWorldArmyList& enemies) {
  CNation* pPlayer = GetPlayerClan();
  if (!pPlayer) return;
  CCampaignData& c = *m_pCampaign;
  CTerritoryList own;
  c.m_territoryList.CollectByNation(pPlayer->m_nID, own);
  const bool bHeld = own.Contains(m_nEventTerritoryId);
  own.Clear(false);
  CTerritory* pTerritory = c.m_territoryList.FindById(m_nEventTerritoryId);
  if (!pTerritory) return;
  if (bVictory && !bHeld) {
    pTerritory->m_nNationID = pPlayer->m_nID;
    Hooks().OnTerritoryOwnerChanged(pTerritory->m_nID);
  } else if (!bVictory && bHeld && !enemies.m_lstArmies.empty()) {
    // The first army in the list names the new owner, so the order of the enemies matters when
    // several nations fought together.
    if (const CWorldArmy* pWinner = enemies.m_lstArmies.front()) {
      pTerritory->m_nNationID = pWinner->GetNationID();
      Hooks().OnTerritoryOwnerChanged(pTerritory->m_nID);
    }
  }
}

// Hands the event territory over without any look at a battle or its present owner; the caller
// decides that it is to go.
void CWrld2Turn::YieldTerritory(int32_t nAttackerNationID) {
  if (!m_pCampaign) return;
  if (CTerritory* t = m_pCampaign->m_territoryList.FindById(m_nEventTerritoryId)) {
    t->m_nNationID = nAttackerNationID;
    Hooks().OnTerritoryOwnerChanged(t->m_nID);
  }
}

// ---- The player's capital ----

int CWrld2Turn::GetLevelBand(int nLevel) {
  if (nLevel <= 0) return -1;
  if (nLevel <= 2) return 0;
  if (nLevel <= 6) return 1;
  if (nLevel <= 14) return 2;
  return 3;
}

int CWrld2Turn::GetFacilityLevel(int nType) const {
  const CCastle* pCapital = GetPlayerCapital();
  return pCapital ? pCapital->GetFacilityValue(nType) : 0;
}

// Raises the capital's facility by one level if it has a block of that type, then reads the level
// back and returns it. Farm, barrack and blacksmith also get a new production rate; for the other
// types the level is all that changes.
int CWrld2Turn::RaiseFacility(int nType) {
  CCastle* pCapital = GetPlayerCapital();
  if (!pCapital) return 0;
  if (CTerritory* p = pCapital->FindBlockOfType(nType))
    if (p->m_nValueC < INT32_MAX) ++p->m_nValueC;
  const int nLevel = pCapital->GetFacilityValue(nType);
  const int nBand = GetLevelBand(nLevel);
  if (nBand < 0) return nLevel;
  CCastleResource& r = pCapital->m_resource;
  switch (nType) {
    // The rate is replaced by the band's value, not added to. A barrack that reaches level 3 goes
    // from 100 to 200, and further levels up to 6 leave it there.
    case WRLD2_FACILITY_FARM: r.m_dCavalryRate = kWrld2FarmCavalry[nBand]; break;
    case WRLD2_FACILITY_BARRACK: r.m_dArchersRate = kWrld2BarrackSoldiers[nBand]; break;
    case WRLD2_FACILITY_BLACKSMITH: r.m_dRiflemenRate = kWrld2BlacksmithRifles[nBand]; break;
    default: break;
  }
  return nLevel;
}

// Clan, capital and coin are all checked before anything is paid, so a refusal costs nothing.
bool CWrld2Turn::BuildCityHall() {
  CNation* pClan = GetPlayerClan();
  if (!pClan || !GetPlayerCapital() || pClan->m_nTreasury <= 0) return false;
  pClan->m_nTreasury = std::max(0, pClan->m_nTreasury - 1);
  RaiseFacility(WRLD2_FACILITY_CITY_HALL);
  return true;
}

double CWrld2Turn::GoldMineFactor(int nLevel) {
  const int nBand = GetLevelBand(nLevel);
  return nBand < 0 ? 1.0 : kWrld2GoldMineFactor[nBand];
}

// Turns the gold source into 0 to 5 whole coins. With a source of 500 and a factor of 0.85 the
// divisor is 170 and the income 2; on easy it is 85, and 5.88 is cut to 5. Other variants get 0.
int32_t CWrld2Turn::GoldIncome(int32_t nGoldSource, double dGoldMineFactor) {
  double dIncome = 0.0;
  if (IsBraskSubCampaign()) {
    const double dDivisor = dGoldMineFactor * ((g_dwGameFlags & GAMEFLAG_DIFFICULTY_EASY) ? 100.0 : 200.0);
    // The test keeps a factor of zero from dividing.
    if (dDivisor > 0.0) dIncome = std::trunc(nGoldSource / dDivisor);
  }
  return static_cast<int32_t>(std::clamp(dIncome, 0.0, 5.0));
}

void CWrld2Turn::ReceiveGoldIncome(int32_t nIncome) {
  // Added in 64 bits and capped, because the sum of two large amounts would overflow the
  // treasury's 32 bits.
  if (CNation* pClan = GetPlayerClan())
    pClan->m_nTreasury = static_cast<int32_t>(std::min<int64_t>(int64_t{pClan->m_nTreasury} + nIncome, INT32_MAX));
}

void CWrld2Turn::PayCoin() {
  if (CNation* pClan = GetPlayerClan()) pClan->m_nTreasury = std::max(0, pClan->m_nTreasury - 1);
}

// Buys goods in one go or coin by coin. What has been paid so far is kept with the nation between
// calls and is not tied to a kind of goods, so coins laid down for one count towards the next.
void CWrld2Turn::Buy(int nPrice, int nAmount, int nKind, bool bOnePiece) {
  CNation* pClan = GetPlayerClan();
  CCastle* pCapital = GetPlayerCapital();
  if (!pClan || !pCapital) return;
  int32_t& nPaid = Wrld2MerchantPaid(*pClan);
  if (bOnePiece) {
    --pClan->m_nTreasury;
    ++nPaid;
  } else {
    const int d = nPrice - nPaid;
    // More was paid than these goods cost, and the rest goes back: with 4 coins paid towards
    // horses at 5, buying soldiers at 2 returns 2 and delivers at once.
    if (d < 0) {
      pClan->m_nTreasury += -d;
      nPaid = nPrice;
    } else {
      // Too little for the remainder: neither treasury nor payment has been touched yet.
      if (pClan->m_nTreasury < d) return;
      pClan->m_nTreasury -= d;
      nPaid = nPrice;
    }
  }
  // Delivery happens when the price is covered, and the price is then taken off the payment. With
  // a price of 3, the third single coin brings the goods and leaves 0.
  if (nPaid >= nPrice) {
    pCapital->AddResource(nAmount, nKind, false);
    nPaid -= nPrice;
  }
  if (pClan->m_nTreasury <= 0) pClan->m_nTreasury = 0;
}

// Soldiers go to the third soldier value, the one whose production the barrack sets.
void CWrld2Turn::BuySoldiers(bool bOnePiece) { Buy(2, 50, 3, bOnePiece); }
void CWrld2Turn::BuyHorses(bool bOnePiece) { Buy(5, 30, 2, bOnePiece); }
void CWrld2Turn::BuyRifles(bool bOnePiece) { Buy(3, 10, 4, bOnePiece); }

// Null outside the Brask variant or without a capital, so callers must test the result.
CPerson* CWrld2Turn::CreatePersonAtCapital() {
  if (!IsBraskSubCampaign()) return nullptr;
  CCastle* pCapital = GetPlayerCapital();
  if (!pCapital) return nullptr;
  // At the capital the recruit is always an agent: a ninja of the clan, in the capital's persons.
  return pCapital->CreateRandomPerson(100, FILE_AddVariantFolder("data\\cmn").c_str(), "");
}

// The ninja house is raised before the recruit is made, and a capital where its level is still
// below 1 afterwards gets none. The higher combat skill applies only if a person was really
// created.
CPerson* CWrld2Turn::HireNinja(bool bSpecial) {
  if (!GetPlayerCapital()) return nullptr;
  if (RaiseFacility(WRLD2_FACILITY_NINJA_HOUSE) < 1) return nullptr;
  CPerson* p = CreatePersonAtCapital();
  if (p && bSpecial) p->SetCombatSkill(99);
  return p;
}

// Adds the ninjas present to the caller's list, which is not emptied first. It is not a mere
// query: those on a mission are taken out of the capital's persons along the way. The loop runs
// over a separate list, so this removal does not disturb it.
void CWrld2Turn::CollectNinjasAtHome(CPersonList& ninjas) {
  CCastle* pCapital = GetPlayerCapital();
  if (!pCapital) return;
  CPersonList persons;
  pCapital->CollectPersons(persons, true, true, -1, true, false, true, false);
  CPersonList found;
  persons.AppendByStatusFlags(kWrld2NinjaStatus, found);
  for (CPerson* p : found.m_lstPersons) {
    if (!p) continue;
    // A ninja on a mission is away: not in the capital.
    if (p->GetMissionCount() > 0)
      pCapital->m_personList.RemovePerson(p);
    else
      ninjas.AddTail(p);
  }
  found.Clear(false);
  persons.Clear(false);
}

// Creates the job, enters it among the person's missions and carries it out at once. False stands
// for an unknown person, a job that could not be made and an unsuccessful result alike, so the
// caller cannot tell them apart.
bool CWrld2Turn::StartMission(int32_t nPersonID, uint32_t dwMission, int32_t nTarget) {
  if (!m_pCampaign) return false;
  CPerson* p = m_pCampaign->m_personList.FindById(nPersonID);
  if (!p) return false;
  CJob* pJob = m_pCampaign->CreateJob(p, dwMission, nTarget, -1);
  if (!pJob) return false;
  // Entered before it is carried out. The person's mission count is what the collection of ninjas
  // at home goes by.
  p->m_listMissions.AddTail(pJob);
  pJob->ExecuteMission(dwMission, nTarget);
  // Any of the bits 0x2, 0x4 and 0x8 counts as success; a result of 0x1 alone does not.
  return (pJob->m_dwResultType & 0xE) != 0;
}
