// Engagements on the campaign map: armies of nations at war that meet in the field or at a
// castle fight a simulated battle (strengths, leadership and chance), or the engagement is handed
// to the deployment screen and the 3D battle. The outcome removes the dead, counts wins and
// losses, disbands empty and small beaten armies and lets the others retreat.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgBattleReportIrda.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathFinder.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/BattleAutoResolve.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "units/records/UnitsDefine.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WrldMapLoader.h"

namespace {

// Cause codes of the friendship change and of the removals here.
constexpr uint32_t kCauseEngagement = 8;
constexpr int32_t kCauseKilledInBattle = 9;
constexpr int32_t kCauseSurrounded = 10;
// The soldiers a castle of a nation with stores holds when besieged.
constexpr int kStoresFloor = 1000;
// A beaten army of at least this many soldiers retreats; a smaller one breaks up.
constexpr int kRetreatMinSoldiers = 480;
// A retreat costs this share of the soldiers.
constexpr double kRetreatLoss = 0.2;
// No retreat ends within this distance of a castle that is not of the army's nation or its allies.
constexpr int kRetreatCastleDistance = 45;
// Relationship masks of the castles: every level but a military treaty and the nation itself.
constexpr int kUnshelteringMask = 79;
// Relationship masks of the nation list: hostile nations.
constexpr int kHostileMask = 1;
// A hostile castle this near an army in contact may sally against it.
constexpr int kSallyDistance = 55;
// The pop-up about the player's army that warrior monks fell on: its picture, the commander's
// portrait and the text beside it, and the soldiers lost after the label the layout places.
constexpr int32_t kMonkAmbushPicture = 10113;
const CPoint2i kMonkAmbushAt(213, 171);
const CPoint2i kMonkAmbushPortrait(36, 65);
const CPoint2i kMonkAmbushText(165, 50);
constexpr const char* kMonkAmbushKey = "LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK";
constexpr int32_t kMonkLostLabel = 1001;
constexpr int32_t kMonkLostNumber = 1002;
constexpr int kMonkLostGap = 8;

double Efficiency(const CPerson* pCommander, double dFactor) {
  const int nLeadership = pCommander ? static_cast<int8_t>(pCommander->GetLeadership(false, true)) : 0;
  return 0.25 + 0.75 * nLeadership / 100.0 * dFactor;
}

// The share of a side's strength it lost; a side that had none lost nothing.
double LossShare(int nStart, int nRemaining) {
  return nStart > 0 ? static_cast<double>(nStart - nRemaining) / nStart : 0.0;
}

CHistoryRecord* LatestReign(const CNation* pNation) {
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return pRuler ? pRuler->m_listHistoryIDs.FindLatest(pNation->m_nID) : nullptr;
}

// Sorts strongest first and keeps the first army; garrison armies raised for the engagement
// that are cut away return to their castle at once.
void CutToStrongest(CWorldArmyList& list) {
  list.SortByStrength();
  while (list.GetCount() > 1) {
    CWorldArmy* pArmy = list.m_lstArmies.back();
    list.m_lstArmies.pop_back();
    if (pArmy && (pArmy->m_dwOrderFlags & CDDModeWrld::WRLD_ORDER_GARRISON))
      pArmy->Disband(0.0, false, kCauseKilledInBattle, false);
  }
}

}  // namespace

bool CDDModeWrld::ApplyArmyLosses(CWorldArmy* pArmy, double dFraction) {
  if (!pArmy) return false;
  // The dead stay listed: the engagement's outcome takes them out of the campaign.
  (void)pArmy->ApplyBattleLosses(std::clamp(dFraction, 0.0, 1.0), false);
  return pArmy->GetTroops(-1) > 0;
}

void CDDModeWrld::ApplyEngagementResults(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                         bool bAttackersWon, double dAttackerLossFraction,
                                         double dDefenderLossFraction, double dAttackerRatio,
                                         double dDefenderRatio, int nAttackerStrength,
                                         int nDefenderStrength) {
  attackers.AdjustMorale(dAttackerRatio, bAttackersWon);
  defenders.AdjustMorale(dDefenderRatio, !bAttackersWon);
  const int nDefenderLosses = static_cast<int>(nDefenderStrength * dDefenderLossFraction);
  const int nAttackerLosses = static_cast<int>(nAttackerStrength * dAttackerLossFraction);
  for (CWorldArmy* p : attackers.m_lstArmies)
    if (p) p->AwardBattlePopularity(nAttackerLosses, nDefenderLosses, dAttackerRatio, bAttackersWon);
  // The defenders weigh their losses against their own strength at the start.
  for (CWorldArmy* p : defenders.m_lstArmies)
    if (p) p->AwardBattlePopularity(nDefenderLosses, nDefenderStrength, dDefenderRatio, !bAttackersWon);
  // A side without strength counts as facing the smallest ratio.
  auto ratio = [](int nOther, int nOwn) {
    return nOwn > 0 ? static_cast<double>(nOther) / nOwn : 0.0;
  };
  attackers.AddMovePoints(-1.5 - 15.0 * std::max(0.2, ratio(nDefenderStrength, nAttackerStrength)));
  defenders.AddMovePoints(-1.5 - 15.0 * std::max(0.2, ratio(nAttackerStrength, nDefenderStrength)));
}

bool CDDModeWrld::OccupyTerritory(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaignData) return false;
  constexpr uint32_t kBuildingBlock = 2;
  constexpr int kWear = 91;
  CTerritory* pBlock = m_pCampaignData->m_territoryList.FindNearestTerritory(
      pArmy->m_ptLocation, kBuildingBlock, std::numeric_limits<int>::max(), pArmy->GetNation(), 1);
  if (!pBlock || !pArmy->IsNearTerritory(pBlock, 0)) return false;
  pBlock->ReduceAmount(kWear);
  pBlock->m_bFlagB = pBlock->m_nAmount > 0;
  return true;
}

bool CDDModeWrld::HandleEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                   CWorldArmy* pMoving, bool bSimulate, bool bAtCastle,
                                   int32_t nCastleID, int32_t nReportValue, int32_t nPlayerArmyID,
                                   double dCastleFactor) {
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - start\n");
  if (!m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  const int32_t nPlayer = c.m_nPlayerNationID;
  dCastleFactor = std::clamp(dCastleFactor, 1.0, 2.0);

  // An army on both sides stays on one of them only.
  int32_t nDuplicate = -1;
  for (const CWorldArmy* p : attackers.m_lstArmies)
    if (p && defenders.ContainsID(p->m_nID)) {
      LogMessage(LOG_ERROR, "Error in handle engagement:  an army is contained in both listArmies and listEnemyArmies\n");
      const CNation* pNation = p->GetNation();
      LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - duplicated army nation -- %s\n",
                 pNation ? pNation->m_strName.GetString() : "");
      nDuplicate = p->m_nID;
    }
  if (nDuplicate != -1) {
    for (CWorldArmyList* pList : {&attackers, &defenders}) {
      if (pList->GetCount() < 2) continue;
      const CNation* pReference = nullptr;
      for (const CWorldArmy* p : pList->m_lstArmies)
        if (p && p->m_nID != nDuplicate) {
          pReference = p->GetNation();
          break;
        }
      CWorldArmy* pDup = pList->FindByID(nDuplicate);
      const CNation* pDupNation = pDup ? pDup->GetNation() : nullptr;
      if (pDup && !(pDupNation && pDupNation == pReference && pReference->HasMilitaryTreatyWith(pDupNation))) {
        pList->m_lstArmies.erase(std::find(pList->m_lstArmies.begin(), pList->m_lstArmies.end(), pDup));
        LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - duplicated army removed\n");
      }
    }
  }

  NoteRivalBattle(attackers, defenders);
  // Enmity: every attacker's nation towards every defender's.
  for (CWorldArmy* a : attackers.m_lstArmies)
    for (CWorldArmy* d : defenders.m_lstArmies)
      if (a && d)
        if (CNation* pA = a->GetNation())
          if (CNation* pD = d->GetNation()) pA->AdjustFriendship(pD, -50, kCauseEngagement);

  if (!bSimulate)
    return HandOverEngagement(attackers, defenders, pMoving, bAtCastle, nCastleID, nReportValue,
                              nPlayerArmyID);

  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - simulating..\n");
  const int nSA = attackers.GetTotalStrength(true, false);
  const int nSE = defenders.GetTotalStrength(true, false);
  CPerson* pCmdA = attackers.GetTopCommander();
  CPerson* pCmdE = defenders.GetTopCommander();
  auto appoint = [](CWorldArmyList& side) {
    for (CWorldArmy* p : side.m_lstArmies)
      if (p) (void)p->ChooseCommander(-1);
    return side.GetTopCommander();
  };
  if (!pCmdA) pCmdA = appoint(attackers);
  if (!pCmdE) pCmdE = appoint(defenders);

  m_lastEngagement = SEngagementRecord{};
  SEngagementRecord& rec = m_lastEngagement;
  rec.nStartA = nSA;
  rec.nStartE = nSE;
  rec.nCastleID = nCastleID;
  rec.bAtCastle = bAtCastle;
  bool bAttackersWon = false;
  if (!pCmdA || !pCmdE) {
    // A side without anybody to lead it gives up; without leaders on both sides the attack fails.
    bAttackersWon = !pCmdE && pCmdA;
    rec.bAttackersWon = bAttackersWon;
    rec.bFought = false;
    rec.nReportKind = ReportKindOf(bAtCastle, bAttackersWon);
    ++m_turn.m_nEngagementCount;
    return bAttackersWon;
  }

  double eA = Efficiency(pCmdA, 1.0);
  double eE = Efficiency(pCmdE, dCastleFactor);
  // The campaign's difficulty weighs on the battles the player's nation starts.
  if (pCmdA->m_nNationID == nPlayer && nPlayer >= 0) {
    if (g_dwGameFlags & 0x4) eE = std::max(eE * 1.2, 0.35);
    else if (g_dwGameFlags & 0x8) eA = std::max(eA * 1.2, 0.35);
  }
  rec.dEffA = eA;
  rec.dEffE = eE;

  int nRA = 0, nRE = 0;
  double rA = 1.0, rE = 1.0;
  GAME_ResolveBattleLosses(std::max(nSA, 1), std::max(nSE, 1), eA, eE, false, nRA, nRE, rA, rE,
                           bAttackersWon);
  nRA = std::clamp(nRA, 0, nSA);
  nRE = std::clamp(nRE, 0, nSE);
  const double dDamageA = LossShare(nSA, nRA), dDamageE = LossShare(nSE, nRE);
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - analysis..\n");
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - ... attacker begin with %d STR\n", nSA);
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - ... defender begin with %d STR\n", nSE);
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - ... attacker damage %f \n", dDamageA);
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - ... defender damage %f \n", dDamageE);

  const double kA = attackers.HasNation(nPlayer) ? 0.5 : 1.0;
  const double kE = defenders.HasNation(nPlayer) ? 0.5 : 1.0;
  attackers.DistributeBattleResult(kA, nSA - nRA, nSE - nRE, bAttackersWon, true, rA);
  defenders.DistributeBattleResult(kE, nSE - nRE, nSA - nRA, !bAttackersWon, true, rE);
  ApplyBattleResultToArmies(attackers, defenders, bAttackersWon, dDamageA, dDamageE, rA, rE, nSA, nSE);
  auto losses = [&rec](CWorldArmyList& side, double dShare) {
    for (CWorldArmy* p : side.m_lstArmies) {
      if (!p) continue;
      const int nBefore = p->GetTroops(-1);
      (void)ApplyArmyLosses(p, dShare);
      rec.killed[p->m_nID] = nBefore - p->GetTroops(-1);
    }
  };
  losses(attackers, dDamageA);
  losses(defenders, dDamageE);
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - damage applied..\n");
  // Plundering winners recruit half of the strength the losers lost, a fifth of a full unit a
  // person at a time.
  const int nPlunder = bAttackersWon ? (nSE - nRE) / 2 : (nSA - nRA) / 2;
  for (CWorldArmy* p : (bAttackersWon ? attackers : defenders).m_lstArmies)
    if (p && nPlunder > 0 && p->GetNation() && (p->GetNation()->m_nAbilityFlags & NATION_ABILITY_PLUNDER))
      p->DistributeRecruits(0, nPlunder, 20);

  attackers.SortByStrength();
  defenders.SortByStrength();
  rec.bAttackersWon = bAttackersWon;
  rec.bFought = true;
  rec.nEndA = nRA;
  rec.nEndE = nRE;
  rec.nReportKind = ReportKindOf(bAtCastle, bAttackersWon);
  rec.nReportValue = nReportValue;
  for (const CWorldArmy* p : attackers.m_lstArmies)
    if (p) rec.attackerIDs.push_back(p->m_nID);
  for (const CWorldArmy* p : defenders.m_lstArmies)
    if (p) rec.defenderIDs.push_back(p->m_nID);
  ++m_turn.m_nEngagementCount;
  // The report, when the player's nation took part, is made from his side's view before the
  // outcome changes the armies; the outcome is then applied at once (the report only shows it).
  CDDDlgBattleReport* pReport = nullptr;
  if (!m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer) {
    const bool bAttackersView = attackers.HasNation(nPlayer);
    if (bAttackersView || defenders.HasNation(nPlayer))
      pReport = NewEngagementReport(bAttackersView == bAttackersWon, bAttackersView ? eA : eE,
                                    bAttackersView ? eE : eA, bAttackersView ? attackers : defenders,
                                    bAttackersView ? defenders : attackers, rec.killed, bAtCastle,
                                    nCastleID, nReportValue, bAttackersView ? nSA : nSE,
                                    bAttackersView ? nSE : nSA, bAttackersView ? nRA : nRE,
                                    bAttackersView ? nRE : nRA);
  }
  ApplyEngagementOutcome(attackers, defenders, bAttackersWon);
  QueueEngagementReport(pReport);
  return bAttackersWon;
}

CDDDlgBattleReport* CDDModeWrld::NewEngagementReport(bool bWonView, double dEffOwn, double dEffOther,
                                                     CWorldArmyList& own, CWorldArmyList& other,
                                                     const std::map<int32_t, int>& killed, bool bAtCastle,
                                                     int32_t nCastleID, int32_t nReportValue, int nStartOwn,
                                                     int nStartOther, int nEndOwn, int nEndOther) {
  CUIntMap killedMap;
  for (const auto& [nArmy, nLost] : killed)
    killedMap.SetAt(static_cast<uint32_t>(nArmy), static_cast<uint32_t>(std::max(nLost, 0)));
  const float fScale = GetTroopCountScale() > 0.0f ? GetTroopCountScale() : 1.0f;
  auto scaled = [fScale](int n) { return RoundFloatToInt(static_cast<float>(n) / fScale); };
  return new CDDDlgBattleReportIrda(bWonView, CPoint2i(213, 171), dEffOwn, dEffOther,
                                    own.m_lstArmies.empty() ? nullptr : own.m_lstArmies.front(), own,
                                    other, killedMap, bAtCastle ? 1 : 0, nCastleID, nReportValue,
                                    scaled(nStartOwn), scaled(nStartOther), scaled(nEndOwn),
                                    scaled(nEndOther), CDDDlgBattleReport::BackgroundFor(bWonView, bAtCastle));
}

void CDDModeWrld::QueueEngagementReport(CDDDlgBattleReport* pReport) {
  if (!pReport || !m_pCampaignData) {
    delete pReport;
    return;
  }
  const CWorldArmyList& armies = m_pCampaignData->m_worldArmyList;
  // Armies the outcome disbanded are no longer the report's.
  for (CWorldArmyList* pSide : {&pReport->m_listArmies, &pReport->m_listEnemyArmies}) {
    const std::vector<CWorldArmy*> shown(pSide->m_lstArmies.begin(), pSide->m_lstArmies.end());
    for (CWorldArmy* pArmy : shown)
      if (!armies.Contains(pArmy)) pSide->Remove(pArmy);
  }
  if (!armies.Contains(pReport->m_pLeadArmy)) pReport->m_pLeadArmy = nullptr;
  m_pendingDialogs.AddTail(pReport);
}

void CDDModeWrld::SettleCastleEngagement(CCastle* pCastle, CWorldArmy* pArmy, int32_t nAttackerID,
                                         int32_t nOwnerID, bool bAttackersWon, bool bCountLostArmy) {
  if (!pCastle || !m_pCampaignData) return;
  const bool bArmyLeft = pArmy && m_pCampaignData->m_worldArmyList.Contains(pArmy);
  CNation* pOwnerNow = FindNation(nOwnerID);
  CNation* pAttackerNow = FindNation(nAttackerID);
  const int nRow = pCastle->m_nID - 1;
  auto count = [nRow](CNation* pNation, int nColumn) {
    if (nRow < 0 || nRow >= HISTORY_TABLE_ROWS) return;
    if (CHistoryRecord* pReign = LatestReign(pNation)) ++pReign->m_aanTable[nRow][nColumn];
  };
  if (bAttackersWon) {
    count(pAttackerNow, kSiegeCaptured);
    count(pOwnerNow, kSiegeLost);
    if (pCastle->GetNationID() != nAttackerID)
      ChangeCityClan(pCastle, nAttackerID, true, false, bArmyLeft ? pArmy->GetCommander() : nullptr);
  } else if (bArmyLeft || bCountLostArmy) {
    count(pAttackerNow, kSiegeHeld);
    count(pOwnerNow, kSiegeHeld);
  }
}

void CDDModeWrld::FinishCommandedEngagement(CWorldArmyList& own, CWorldArmyList& enemy) {
  const CWorldBattleOutcome* pOutcome = m_worldinfo.m_pBattleOutcome;
  if (!pOutcome || !m_pCampaignData || own.GetCount() == 0 || enemy.GetCount() == 0) return;
  CCampaignData& c = *m_pCampaignData;
  const bool bOwnWon = pOutcome->m_bWon != 0;
  const bool bAtCastle = pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_A] != 0;
  CCastle* pCastle =
      bAtCastle ? c.m_castleList.FindByID(pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_CASTLE]) : nullptr;
  CWorldArmy* pEngaging = c.m_worldArmyList.FindByID(pOutcome->m_nEngagementC);
  // The engaging army's side attacked. Without it: at a castle the side that does not hold it, in
  // the field the player's.
  bool bOwnAttacked = true;
  if (pEngaging)
    bOwnAttacked = own.HasNation(pEngaging->GetNationID());
  else if (pCastle)
    bOwnAttacked = !own.HasNation(pCastle->GetNationID());
  if (!pEngaging) pEngaging = (bOwnAttacked ? own : enemy).m_lstArmies.front();
  const bool bAttackersWon = bOwnAttacked == bOwnWon;
  CWorldArmyList& attackers = bOwnAttacked ? own : enemy;
  CWorldArmyList& defenders = bOwnAttacked ? enemy : own;
  const int32_t nAttackerID = pEngaging->GetNationID();
  const int32_t nOwnerID = pCastle ? pCastle->GetNationID() : -1;

  // Strength and soldiers at the hand-over, as the battle record kept them, against now.
  auto startOf = [&](const CWorldArmyList& side) {
    int64_t n = 0;
    for (const CWorldArmy* p : side.m_lstArmies) {
      uint32_t v = 0;
      if (p && pOutcome->m_mapIDsA.Find(static_cast<uint32_t>(p->m_nID), v)) n += v;
    }
    return static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
  };
  m_lastEngagement = SEngagementRecord{};
  SEngagementRecord& rec = m_lastEngagement;
  rec.bFought = true;
  rec.bAtCastle = bAtCastle;
  rec.nCastleID = pCastle ? pCastle->m_nID : -1;
  rec.bAttackersWon = bAttackersWon;
  rec.nStartA = startOf(attackers);
  rec.nStartE = startOf(defenders);
  rec.nEndA = std::max(attackers.GetTotalStrength(true, true), 0);
  rec.nEndE = std::max(defenders.GetTotalStrength(true, true), 0);
  rec.dEffA = Efficiency(attackers.GetTopCommander(), 1.0);
  rec.dEffE = Efficiency(defenders.GetTopCommander(), 1.0);
  rec.nReportKind = ReportKindOf(bAtCastle, bAttackersWon);
  rec.nReportValue = pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_B];
  for (CWorldArmyList* pSide : {&attackers, &defenders})
    for (const CWorldArmy* p : pSide->m_lstArmies) {
      uint32_t nBefore = 0;
      if (!p) continue;
      (pSide == &attackers ? rec.attackerIDs : rec.defenderIDs).push_back(p->m_nID);
      if (pOutcome->m_mapIDsB.Find(static_cast<uint32_t>(p->m_nID), nBefore))
        rec.killed[p->m_nID] = std::max(static_cast<int>(std::min<uint32_t>(nBefore, INT32_MAX)) - p->GetTroops(-1), 0);
    }
  ++m_turn.m_nEngagementCount;

  // The report shows the armies before the outcome changes them.
  CDDDlgBattleReport* pReport = NewEngagementReport(
      bOwnWon, bOwnAttacked ? rec.dEffA : rec.dEffE, bOwnAttacked ? rec.dEffE : rec.dEffA, own, enemy,
      rec.killed, bAtCastle, rec.nCastleID, rec.nReportValue, bOwnAttacked ? rec.nStartA : rec.nStartE,
      bOwnAttacked ? rec.nStartE : rec.nStartA, bOwnAttacked ? rec.nEndA : rec.nEndE,
      bOwnAttacked ? rec.nEndE : rec.nEndA);
  ApplyEngagementOutcome(attackers, defenders, bAttackersWon);
  if (pCastle) SettleCastleEngagement(pCastle, pEngaging, nAttackerID, nOwnerID, bAttackersWon, true);
  QueueEngagementReport(pReport);
  if (GetScrollScene()) UpdateInfluenceMap();
}

int32_t CDDModeWrld::ReportKindOf(bool bAtCastle, bool bAttackersWon) {
  if (bAttackersWon) return bAtCastle ? 10105 : 10106;
  return bAtCastle ? 10107 : 10108;
}

bool CDDModeWrld::HandOverEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                     CWorldArmy* pMoving, bool bAtCastle, int32_t nCastleID,
                                     int32_t nReportValue, int32_t nPlayerArmyID) {
  CCampaignData& c = *m_pCampaignData;
  const int32_t nPlayer = c.m_nPlayerNationID;
  if (attackers.GetCount() == 0 || defenders.GetCount() == 0) return false;
  // The player's slot: 0 / 2 the first / last attacking army, 1 / 3 the defending ones.
  int nPlayerSlot;
  const CWorldArmy* pFirstA = attackers.m_lstArmies.front();
  const CWorldArmy* pFirstE = defenders.m_lstArmies.front();
  if (nPlayerArmyID != -1 && attackers.ContainsID(nPlayerArmyID))
    nPlayerSlot = pFirstA->m_nID == nPlayerArmyID ? 0 : 2;
  else if (nPlayerArmyID != -1 && defenders.ContainsID(nPlayerArmyID))
    nPlayerSlot = pFirstE->m_nID == nPlayerArmyID ? 1 : 3;
  else if (attackers.HasNation(nPlayer))
    nPlayerSlot = pFirstA->GetNationID() == nPlayer ? 0 : 2;
  else
    nPlayerSlot = pFirstE->GetNationID() == nPlayer ? 1 : 3;

  auto* pInfo = new CTctcInfo;
  pInfo->m_nBattleKind = TCTC_KIND_CAMPAIGN;
  pInfo->m_nPersonsFileID = -1;
  CPoint2i ptAt;
  if (pMoving) pMoving->GetLocation(ptAt, true);
  pInfo->m_strTerrainDataName = CWrldMapLoader::ChooseEngagementBattlefield(nCastleID, ptAt, c.m_date);
  pInfo->m_bCastleBattle = bAtCastle ? 1 : 0;
  pInfo->m_nEngagementValue = nReportValue;
  pInfo->m_nCastleID = nCastleID;
  pInfo->m_pCampaignData = &c;
  pInfo->m_nEngagementExtra = pMoving ? pMoving->m_nID : -1;

  // The side the defenders hold: in the field an even draw between two; at a castle the terrain
  // loaded by the deployment screen decides.
  const int nSide = bAtCastle ? 0 : (RandomInt(1, 100, 0, __FILE__, __LINE__) >= 50 ? 0 : 4);
  struct SFacing {
    int nDefFacing, nAttSide, nAttFacing;
  };
  const SFacing facing = nSide == 0 ? SFacing{8, 4, 0} : SFacing{0, 0, 8};

  CWorldArmy* slots[4] = {attackers.m_lstArmies.front(), defenders.m_lstArmies.front(),
                          attackers.GetCount() > 1 ? attackers.m_lstArmies.back() : nullptr,
                          defenders.GetCount() > 1 ? defenders.m_lstArmies.back() : nullptr};
  int nArmies = 0;
  std::set<int32_t> colours;
  for (int s = 0; s < 4; ++s) {
    CWorldArmy* pArmy = slots[s];
    CPlayer& player = pInfo->m_PlayerSet.m_aPlayers[s];
    player.m_nSlot = s;
    for (int o = 0; o < 4; ++o)
      player.m_nRelations[o] = slots[o] ? ((o % 2) == (s % 2) ? 1 : 3) : 0;
    if (!pArmy) continue;
    ++nArmies;
    player.m_nControlType = s == nPlayerSlot ? 0 : 1;
    player.m_nPlayerID = 1;
    pInfo->m_mapArmyStrength.SetAt(static_cast<uint32_t>(pArmy->m_nID),
                                   static_cast<uint32_t>(std::max(pArmy->GetStrength(true, true), 0)));
    pInfo->m_mapArmyTroops.SetAt(static_cast<uint32_t>(pArmy->m_nID),
                                 static_cast<uint32_t>(std::max(pArmy->GetTroops(-1), 0)));
    const CNation* pNation = pArmy->GetNation();
    pInfo->m_nNationIDs[s] = pArmy->GetNationID();
    pInfo->m_eCivilizations[s] = pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->GetCulture() : 0;
    pInfo->m_nNationColors[s] = pNation ? pNation->m_nColourID : -1;
    pInfo->m_nNationFlagIDs[s] = pNation ? pNation->m_nFlagID : -1;
    pInfo->m_nMorales[s] = pArmy->GetMorale();
    pInfo->m_nLordIDs[s] = pArmy->m_nCommanderID;
    const bool bDefending = (s % 2) == 1;
    pInfo->m_nStartDirections[s] = bDefending ? nSide : facing.nAttSide;
    pInfo->m_Facings[s] = COrientation(16, bDefending ? facing.nDefFacing : facing.nAttFacing);
    colours.insert(pInfo->m_nNationColors[s]);
  }
  pInfo->m_nNumArmies = nArmies;
  // On the player's side no army shares the player's colour.
  const int32_t nPlayerColour = nPlayerSlot >= 0 ? pInfo->m_nNationColors[nPlayerSlot] : -1;
  for (int s = 0; s < 4; ++s) {
    if (!slots[s] || s == nPlayerSlot || (s % 2) != (nPlayerSlot % 2)) continue;
    if (pInfo->m_nNationColors[s] != nPlayerColour) continue;
    int nNew = nPlayerColour;
    while (colours.count(nNew)) nNew = RandomInt(0, 17, 0, __FILE__, __LINE__);
    pInfo->m_nNationColors[s] = nNew;
    colours.insert(nNew);
  }

  m_lastEngagement = SEngagementRecord{};
  m_lastEngagement.bAtCastle = bAtCastle;
  m_lastEngagement.nCastleID = nCastleID;
  m_lastEngagement.bHandedOver = true;
  for (const CWorldArmy* p : slots)
    m_lastEngagement.attackerIDs.push_back(p ? p->m_nID : -1);

  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  if (SignalModeChange(MODE_TCTC)) {
    c.m_bTurnBrokenByBattle = m_turn.m_bComputerTurn;
    // The record carries the campaign on; the screen lets go of it.
    if (c.GetInstalledInterface() == this) c.SetCampaignInterface(nullptr, false);
    m_pCampaignData = nullptr;
  }
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - end (go to battle)\n");
  return false;
}

void CDDModeWrld::ApplyEngagementOutcome(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                         bool bAttackersWon) {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  CWorldArmyList& winners = bAttackersWon ? attackers : defenders;
  CWorldArmyList& losers = bAttackersWon ? defenders : attackers;

  // The fought battle's dead and captured.
  std::set<int32_t> killed, captured;
  if (const CWorldBattleOutcome* pOutcome = m_worldinfo.m_pBattleOutcome) {
    killed.insert(pOutcome->m_listResultIDsA.m_lstValues.begin(), pOutcome->m_listResultIDsA.m_lstValues.end());
    captured.insert(pOutcome->m_listResultIDsB.m_lstValues.begin(), pOutcome->m_listResultIDsB.m_lstValues.end());
  }
  std::vector<CPerson*> dead;
  for (CWorldArmyList* pSide : {&attackers, &defenders})
    for (CWorldArmy* pArmy : pSide->m_lstArmies)
      if (pArmy)
        for (CPerson* p : pArmy->m_listPersons.m_lstPersons) {
          if (!p) continue;
          if (killed.count(p->m_nID)) {
            p->m_bAlive = false;
            p->m_nDeathYear = c.m_date.m_nYear;
            p->m_nTroopCount = 0;
          }
          if (!p->m_bAlive) dead.push_back(p);
        }

  // Each nation counts the engagement once.
  std::set<int32_t> counted;
  for (CWorldArmyList* pSide : {&winners, &losers})
    for (const CWorldArmy* pArmy : pSide->m_lstArmies) {
      CNation* pNation = pArmy ? pArmy->GetNation() : nullptr;
      if (!pNation || !counted.insert(pNation->m_nID).second) continue;
      if (CHistoryRecord* pReign = LatestReign(pNation))
        ++pReign->m_anFigures[pSide == &winners ? HISTORY_BATTLES_WON : HISTORY_BATTLES_LOST];
    }

  // Empty armies break up, the losers' first.
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - destroy empty armies..\n");
  for (CWorldArmyList* pSide : {&losers, &winners}) {
    const std::vector<CWorldArmy*> armies(pSide->m_lstArmies.begin(), pSide->m_lstArmies.end());
    for (CWorldArmy* pArmy : armies) {
      if (!pArmy || pArmy->GetTroops(-1) > 0) continue;
      attackers.Remove(pArmy);
      defenders.Remove(pArmy);
      pArmy->Disband(1.0, true, kCauseKilledInBattle, false);
    }
  }

  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - apply retreating..\n");
  const std::vector<CWorldArmy*> beaten(losers.m_lstArmies.begin(), losers.m_lstArmies.end());
  for (CWorldArmy* pArmy : beaten) {
    if (!pArmy || !c.m_worldArmyList.Contains(pArmy)) continue;
    const bool bGarrison = (pArmy->m_dwOrderFlags & CDDModeWrld::WRLD_ORDER_GARRISON) != 0;
    if (!bGarrison && pArmy->GetTroops(-1) >= kRetreatMinSoldiers) {
      RetreatArmy(pArmy);
    } else {
      losers.Remove(pArmy);
      pArmy->Disband(0.0, false, 0, false);
    }
  }
  const std::vector<CWorldArmy*> victors(winners.m_lstArmies.begin(), winners.m_lstArmies.end());
  for (CWorldArmy* pArmy : victors)
    if (pArmy && (pArmy->m_dwOrderFlags & CDDModeWrld::WRLD_ORDER_GARRISON) && c.m_worldArmyList.Contains(pArmy)) {
      winners.Remove(pArmy);
      pArmy->Disband(0.0, false, 0, false);
    }
  // Lists of armies that retreat may have lost them to disbanding.
  for (CWorldArmyList* pSide : {&attackers, &defenders}) {
    const std::vector<CWorldArmy*> left(pSide->m_lstArmies.begin(), pSide->m_lstArmies.end());
    for (CWorldArmy* pArmy : left)
      if (!c.m_worldArmyList.Contains(pArmy)) pSide->Remove(pArmy);
  }

  for (CPerson* p : dead)
    if (c.m_personList.Contains(p)) p->RemoveFromCampaign(kCauseKilledInBattle, -1, true);

  // The captured join the player's nation at its capital.
  if (!captured.empty()) {
    CNation* pPlayer = FindNation(c.m_nPlayerNationID);
    CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    for (int32_t nID : captured) {
      CPerson* p = c.m_personList.FindById(nID);
      if (!p || !pCapital) continue;
      if (CCastle* pFrom = p->GetBaseCastle())
        pFrom->SendPersonToCastle(p, pCapital, CPoint2i(-1000, -1000), true, false);
      p->SetNationID(c.m_nPlayerNationID);
    }
  }
  if (CWorldBattleOutcome* pOutcome = m_worldinfo.m_pBattleOutcome) {
    pOutcome->m_listResultIDsA.RemoveAll();
    pOutcome->m_listResultIDsB.RemoveAll();
  }
}

void CDDModeWrld::RetreatArmy(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  CNation* pNation = pArmy->GetNation();
  CNationList hostile;
  if (pNation) c.m_nationList.GetNationsByRelationship(hostile, pNation, kHostileMask);
  CPathMapInformation& map = c.m_landPathMap;
  if (!map.HasGrid()) {
    pArmy->Disband(0.9, true, kCauseSurrounded, false);
    return;
  }
  std::vector<CWorldArmy*> threats;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p && p != pArmy)
      for (const CNation* h : hostile.m_lstNations)
        if (h && p->GetNationID() == h->m_nID) threats.push_back(p);
  CPoint2i ptHere;
  pArmy->GetLocation(ptHere, true);
  // Where the army can go this turn (its reach map, or its own cell when it has none).
  pArmy->m_mapReachableCells.RemoveAll();
  GetMapLoader().m_pathFinder.Search(ptHere, std::max(pArmy->m_dMovePointsPerTurn, 1.0),
                                     &pArmy->m_mapReachableCells, &map, nullptr);
  const CUIntMap& reach = pArmy->m_mapReachableCells;
  bool bFound = false;
  uint32_t nBestCost = 0;
  int64_t nBestDist = 0;
  CPoint2i ptBest;
  for (const auto& [nCell, nValue] : reach.m_mapValues) {
    const CPoint2i pt = map.CellIndexToCentre(static_cast<int>(nCell));
    bool bThreatened = false;
    for (const CWorldArmy* t : threats)
      if (t->IsWithinReach(pt)) bThreatened = true;
    if (bThreatened) continue;
    // Only the castles of its own nation and of its military allies give it shelter.
    if (pNation && c.m_castleList.FindNearestCastle(pt, kRetreatCastleDistance, pNation, kUnshelteringMask)) continue;
    const uint32_t nCost = nValue & PATHFINDER_MAX_COST;
    const int64_t dx = pt.m_nX - ptHere.m_nX, dy = pt.m_nY - ptHere.m_nY;
    const int64_t nDist = dx * dx + dy * dy;
    if (!bFound || nCost < nBestCost || (nCost == nBestCost && nDist < nBestDist)) {
      bFound = true;
      nBestCost = nCost;
      nBestDist = nDist;
      ptBest = pt;
    }
  }
  if (!bFound) {
    pArmy->Disband(0.9, true, kCauseSurrounded, false);
    return;
  }
  if (!ApplyArmyLosses(pArmy, kRetreatLoss)) {
    pArmy->Disband(1.0, true, kCauseKilledInBattle, false);
    return;
  }
  c.RemoveArmyFromCell(pArmy);
  pArmy->SetLocation(ptBest);
  pArmy->m_listPath.RemoveAll();
  c.AddArmyToCell(pArmy);
  if (m_pScene) UpdateArmySprite(pArmy, -1);
}

bool CDDModeWrld::CheckArmyContact(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  CNation* pNation = pArmy->GetNation();
  if (!pNation) return false;
  if (HandleMonkAmbush(pArmy)) return true;
  // Enemies in reach: armies of the nations at war with the army's nation (their wars, not its
  // own, make them attack) that stand in its close reach.
  CNationList hostile;
  c.m_nationList.GetNationsByRelationship(hostile, pNation, kHostileMask);
  CWorldArmyList enemies;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies) {
    if (!p || p == pArmy || p->m_nType != pArmy->m_nType || !hostile.GetNationByID(p->GetNationID())) continue;
    CPoint2i pt;
    p->GetLocation(pt, true);
    if (pArmy->IsWithinCloseReach(pt)) enemies.Add(p);
  }
  if (enemies.GetCount() == 0) return false;
  if (pArmy->m_nType == WORLD_ARMY_TYPE_LAND) {
    // The nearest castle within 55 that the army's nation is at war with may sally.
    CPoint2i ptHere;
    pArmy->GetLocation(ptHere, true);
    CCastle* pNear = c.m_castleList.FindNearestCastle(ptHere, kSallyDistance, pNation, kHostileMask);
    if (pNear && RaiseSortieArmies(pNear, enemies) > 0) CutToStrongest(enemies);
  }
  if (enemies.GetCount() > 1) CutToStrongest(enemies);
  const int32_t nPlayer = c.m_nPlayerNationID;
  CWorldArmyList attackers;
  attackers.Add(pArmy);
  if (pArmy->m_nType == WORLD_ARMY_TYPE_FLEET || m_turn.m_bAutoPlay ||
      (!attackers.HasNation(nPlayer) && !enemies.HasNation(nPlayer))) {
    HandleEngagement(attackers, enemies, pArmy, true, false, -1, 0, -1, 1.0);
    return true;
  }
  // The player decides whether to command the battle.
  AskToCommandBattle(pArmy, attackers, enemies, nullptr, 0);
  return true;
}

CDDDlgClickableImage* CDDModeWrld::NewMonkAmbushNews(CPerson* pCommander, int nLost) {
  auto* pNews = new CDDDlgClickableImage(EventBackground(kMonkAmbushPicture).c_str(), kMonkAmbushAt, kMonkAmbushPortrait,
                                         pCommander, 0, kMonkAmbushKey, kMonkAmbushText, true, false);
  // The number stands after the label, in its font; without the label, under the text.
  CPoint2i pt = kMonkAmbushText;
  int32_t nFont = 0;
  auto inDialog = [pNews](const CTextBlock& b) {
    return CPoint2i(b.m_nX - pNews->m_rect.m_nLeft, b.m_nY - pNews->m_rect.m_nTop);
  };
  if (CTextBlock* pLabel = pNews->GetTextBlock(kMonkLostLabel)) {
    pt = inDialog(*pLabel) + CPoint2i(GAME_GetTextSize(pLabel, -1, true).m_nCX + kMonkLostGap, 0);
    nFont = pLabel->m_nFontID;
  } else if (CTextBlock* pText = pNews->GetTextBlock(0)) {
    pt = inDialog(*pText) + CPoint2i(0, GAME_GetTextSize(pText, -1, true).m_nCY + kMonkLostGap);
    nFont = pText->m_nFontID;
  }
  pNews->NewTextBlock(kMonkLostNumber, nFont, DLG_Decimal(nLost).c_str(), pt);
  return pNews;
}

bool CDDModeWrld::HandleMonkAmbush(CWorldArmy* pArmy) {
  int nTroopsLeft = 0;
  double dRatioLeft = 1.0, dBattleRatio = 1.0;
  bool bArmyWon = true;
  if (!pArmy || !m_pCampaignData || !pArmy->ResolveSortie(nTroopsLeft, dRatioLeft, dBattleRatio, bArmyWon))
    return false;
  CCampaignData& c = *m_pCampaignData;
  LogMessage(LOG_DETAIL, "World Mode: warrior monks fall on army %d\n", pArmy->m_nID);
  if (pArmy == m_turn.m_pMovingArmy) {
    FinishArmyMove(pArmy);
    m_turn.m_pMovingArmy = nullptr;
  }
  const int nBefore = pArmy->GetTroops(-1);
  const double dLoss = 1.0 - std::clamp(dRatioLeft, 0.0, 1.0);
  (void)ApplyArmyLosses(pArmy, dLoss);
  const int nLost = nBefore - pArmy->GetTroops(-1);
  CWorldArmyList own, monks;
  own.Add(pArmy);
  // The band is no army of the map and its numbers are not known: the army takes the morale
  // loss of the smallest ratio.
  ApplyBattleResultToArmies(own, monks, bArmyWon, dLoss, 0.0, dBattleRatio, 1.0, nBefore, 0.0);
  CPerson* pCommander = pArmy->GetCommander();
  CDDDlgClickableImage* pNews = nullptr;
  if (pArmy->GetNationID() == c.m_nPlayerNationID && !m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer) {
    pNews = NewMonkAmbushNews(pCommander, nLost);
  }
  if (m_pScene) UpdateArmySprite(pArmy, -1);
  ApplyEngagementOutcome(own, monks, bArmyWon);
  if (pNews) {
    // A commander who fell is gone with his record: the pop-up keeps his picture only.
    if (!c.m_personList.Contains(pCommander)) pNews->m_pPerson = nullptr;
    ShowOrQueueDialog(pNews);
  }
  return true;
}

int CDDModeWrld::RaiseSortieArmies(CCastle* pCastle, CWorldArmyList& defenders) {
  if (!pCastle || !pCastle->CanRaiseArmy(5, 0.99, 0)) return 0;
  const int32_t nCode = (pCastle->m_nAIDesiredArmyComposition & ~0xA) | 0x5;
  const bool bPlayersCapital =
      pCastle->m_pNation && pCastle->m_pNation->m_nID == GetPlayerNationID() && pCastle->IsCapital();
  int nRaised = 0;
  for (int i = 0; i < 2; ++i) {
    CWorldArmy* pSortie = CreateWorldArmyAtCastle(pCastle, nCode, 4, 24);
    if (!pSortie) break;
    pSortie->m_dwOrderFlags |= WRLD_ORDER_GARRISON;
    pSortie->m_bComputerControlled = !bPlayersCapital;
    defenders.Add(pSortie);
    ++nRaised;
  }
  return nRaised;
}

double CDDModeWrld::CastleFactor(const CCastle* pCastle) {
  return pCastle ? 1.0 + pCastle->GetDefenceShare() : 1.0;
}

bool CDDModeWrld::HandleCastleEngagement(CWorldArmy* pArmy, CCastle* pCastle) {
  LogMessage(LOG_TRACE, "CDDModeWrld::HandleCastleEngagement - start\n");
  if (!pArmy || !pCastle || !m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  CPoint2i ptArmy;
  pArmy->GetLocation(ptArmy, true);
  const CPoint2i ptCastle = pCastle->GetPosition();
  const int64_t dx = ptArmy.m_nX - ptCastle.m_nX, dy = ptArmy.m_nY - ptCastle.m_nY;
  if (dx * dx + dy * dy > int64_t{45} * 45) {
    LogMessage(LOG_ERROR, "CDDModeWrld::HandleCastleEngagement - end4\n");
    return false;
  }
  CNation* pOwner = pCastle->m_pNation;
  // A nation with stores holds every besieged castle with at least 1,000 soldiers.
  if (pOwner && (pOwner->m_nAbilityFlags & NATION_ABILITY_STORES)) {
    const int nTotal = pCastle->GetResourceAmount(-2);
    if (nTotal < kStoresFloor) pCastle->AddResource(kStoresFloor - nTotal, CASTLE_RESOURCE_RECRUITS, false);
  }
  if (m_turn.m_pMovingArmy == pArmy && m_pScene) UpdateArmySprite(pArmy, -1);
  CNation* pAttacker = pArmy->GetNation();
  const int32_t nAttackerID = pArmy->GetNationID();
  CWorldArmyList attackers;
  attackers.Add(pArmy);
  // The owner's armies near the castle that are hostile to the attacker defend it.
  CWorldArmyList defenders;
  if (pOwner && pAttacker)
    for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies) {
      if (!p || p == pArmy || p->GetNationID() != pOwner->m_nID) continue;
      CPoint2i pt;
      p->GetLocation(pt, true);
      const int64_t ex = pt.m_nX - ptCastle.m_nX, ey = pt.m_nY - ptCastle.m_nY;
      if (ex * ex + ey * ey <= int64_t{90} * 90 &&
          (pOwner->IsAtWarWith(pAttacker) || pAttacker->IsAtWarWith(pOwner)))
        defenders.Add(p);
    }
  const bool bSortie = RaiseSortieArmies(pCastle, defenders) > 0;
  if (!bSortie && defenders.GetCount() == 0) {
    ChangeCityClan(pCastle, nAttackerID, true, false, pArmy->GetCommander());
    LogMessage(LOG_ERROR, "CDDModeWrld::HandleCastleEngagement - end3\n");
    return true;
  }
  CutToStrongest(defenders);
  const int32_t nDefendingGeneral = defenders.m_lstArmies.front()->m_nCommanderID;
  if (!attackers.DataLooksGood() || !defenders.DataLooksGood())
    LogMessage(LOG_DETAIL, "CDDModeWrld::HandleCastleEngagement - an engaged army's data look wrong\n");
  const int32_t nPlayer = c.m_nPlayerNationID;
  const bool bPlayerTakesPart = attackers.HasNation(nPlayer) || defenders.HasNation(nPlayer);
  if (!bPlayerTakesPart || m_turn.m_bAutoPlay) {
    // A sortie against the player's army weighs a quarter more.
    double dFactor = CastleFactor(pCastle);
    if (bSortie && nAttackerID == nPlayer) dFactor *= 1.25;
    const int32_t nOwnerID = pOwner ? pOwner->m_nID : -1;
    const bool bWon = HandleEngagement(attackers, defenders, pArmy, true, true, pCastle->m_nID,
                                       nDefendingGeneral, -1, dFactor);
    SettleCastleEngagement(pCastle, pArmy, nAttackerID, nOwnerID, bWon, false);
    return true;
  }
  AskToCommandBattle(pArmy, attackers, defenders, pCastle, nDefendingGeneral);
  return true;
}

CDDDlgWrldCommandBttle* CDDModeWrld::AskToCommandBattle(CWorldArmy* pArmy, CWorldArmyList& first,
                                                        CWorldArmyList& second, CCastle* pCastle,
                                                        int32_t nDefendingGeneralID) {
  if (!pArmy || !m_pCampaignData) return nullptr;
  // The alert points at the engaging army.
  CPoint2i ptArmy;
  pArmy->GetLocation(ptArmy, true);
  PlaceAlertAtMapPoint(ptArmy);
  m_dwAlertFlags |= WRLD_ALERT_ARMY_CONTACT;
  // Irda and Ulvo show plain buttons; the other variants yes and no captions with roll-over.
  const EGameVariant v = GAME_GetVariant();
  const bool bPlain = v == EGameVariant::Irda || v == EGameVariant::Ulvo;
  const char* pszKey = GAME_IsIrda() ? "LOCALTEXT_Irda_WRLD_COMMAND_BTTLE" : "LOCALTEXT_STD_WRLD_COMMAND_BTTLE";
  auto* pPrompt = new CDDDlgWrldCommandBttleIrda(
      CPoint2i(213, 171), FindNation(m_pCampaignData->m_nPlayerNationID), &first, &second,
      g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1, pCastle, pCastle ? nDefendingGeneralID : 0,
      bPlain ? 3u : 1539u, !bPlain);
  pPrompt->m_anOwnerData[0] = pArmy->m_nID;
  // Queued behind whatever is open: it never replaces an open question.
  m_pendingDialogs.AddTail(pPrompt);
  return pPrompt;
}
