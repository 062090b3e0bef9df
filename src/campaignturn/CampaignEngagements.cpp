#include "campaignturn/CampaignEngagements.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathFinder.h"
#include "menus/records/WorldInfo.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/BattleAutoResolve.h"
#include "shell/GameFlags.h"
#include "units/records/UnitsDefine.h"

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
// The morale boost: the person's skill bit, the morale it lifts and the most it lifts it to, the
// wait it costs him and the number of its texts.
constexpr uint32_t kMoraleBoostSkill = 0x20000000;
constexpr double kMoraleBoostBelow = 37.5;
constexpr int kMoraleBoostCeiling = 70;
constexpr int kMoraleBoostCooldown = 10;
constexpr int kMoraleBoostTexts = 5;
// No retreat ends within this distance of a castle that is not of the army's nation or its allies.
constexpr int kRetreatCastleDistance = 45;
// Relationship masks of the castles: every level but a military treaty and the nation itself.
constexpr int kUnshelteringMask = 79;
// Relationship masks of the nation list: hostile nations.
constexpr int kHostileMask = 1;
// A hostile castle this near an army in contact may sally against it.
constexpr int kSallyDistance = 55;

// The share of a side's strength it lost; a side that had none lost nothing.
double LossShare(int nStart, int nRemaining) {
  // A side that falls from 2000 to 1500 lost 0.25.
  return nStart > 0 ? static_cast<double>(nStart - nRemaining) / nStart : 0.0;
}

// The current reign is the ruler's latest history record for this nation's id. A missing nation or
// ruler gives null, and the callers then count nothing.
CHistoryRecord* LatestReign(const CNation* pNation) {
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return pRuler ? pRuler->m_listHistoryIDs.FindLatest(pNation->m_nID) : nullptr;
}

// Sorts strongest first and keeps the first army; garrison armies raised for the engagement
// that are cut away return to their castle at once.
void CutToStrongest(CWorldArmyList& list) {
  list.SortByStrength();
  while (list.GetCount() > 1) {
    // The army leaves the list before it is disbanded, so the list never holds a disbanded army. A
    // field army cut away here is merely dropped from the engagement and stays on the map.
    CWorldArmy* pArmy = list.m_lstArmies.back();
    list.m_lstArmies.pop_back();
    if (pArmy && (pArmy->m_dwOrderFlags & CCampaignEngagements::WRLD_ORDER_GARRISON))
      pArmy->Disband(0.0, false, kCauseKilledInBattle, false);
  }
}

}  // namespace

// The answer tells whether any soldiers are left. RetreatArmy breaks the army up on false; the
// other callers ignore it, because ApplyEngagementOutcome looks for empty armies itself.
bool CCampaignEngagements::ApplyArmyLosses(CWorldArmy* pArmy, double dFraction) {
  if (!pArmy) return false;
  // The dead stay listed: the engagement's outcome takes them out of the campaign.
  (void)pArmy->ApplyBattleLosses(std::clamp(dFraction, 0.0, 1.0), false);
  return pArmy->GetTroops(-1) > 0;
}

void CCampaignEngagements::ApplyEngagementResults(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                         bool bAttackersWon, double dAttackerLossFraction,
                                         double dDefenderLossFraction, double dAttackerRatio,
                                         double dDefenderRatio, int nAttackerStrength,
                                         int nDefenderStrength) {
  attackers.AdjustMorale(dAttackerRatio, bAttackersWon);
  defenders.AdjustMorale(dDefenderRatio, !bAttackersWon);
  // Turns the loss shares back into whole numbers of the starting strength, cutting fractions:
  // 1000 at 0.25 gives 250.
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
  // The stronger the other side, the larger the deduction, with a ratio of 0.2 as the floor. With
  // 1000 attackers against 3000 defenders the attackers get -46.5 and the defenders -6.5; the
  // smallest deduction is 4.5.
  attackers.AddMovePoints(-1.5 - 15.0 * std::max(0.2, ratio(nDefenderStrength, nAttackerStrength)));
  defenders.AddMovePoints(-1.5 - 15.0 * std::max(0.2, ratio(nAttackerStrength, nDefenderStrength)));
}

bool CCampaignEngagements::OccupyTerritory(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaign) return false;
  constexpr uint32_t kBuildingBlock = 2;
  constexpr int kWear = 91;
  CTerritory* pBlock = m_pCampaign->m_territoryList.FindNearestTerritory(
      pArmy->m_ptLocation, kBuildingBlock, std::numeric_limits<int>::max(), pArmy->GetNation(), 1);
  // The search has no distance limit, so the block found may be far away. This test ties it to the
  // place where the army stands.
  if (!pBlock || !pArmy->IsNearTerritory(pBlock, 0)) return false;
  pBlock->ReduceAmount(kWear);
  // Must follow the reduction, since the flag tells whether any amount is left afterwards.
  pBlock->m_bFlagB = pBlock->m_nAmount > 0;
  return true;
}

bool CCampaignEngagements::HandleEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                   CWorldArmy* pMoving, bool bSimulate, bool bAtCastle,
                                   int32_t nCastleID, int32_t nReportValue, int32_t nPlayerArmyID,
                                   double dCastleFactor) {
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - start\n");
  if (!m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  const int32_t nPlayer = c.m_nPlayerNationID;
  dCastleFactor = std::clamp(dCastleFactor, 1.0, 2.0);

  // An army on both sides stays on one of them only.
  int32_t nDuplicate = -1;
  for (const CWorldArmy* p : attackers.m_lstArmies)
    if (p && defenders.ContainsID(p->m_nID)) {
      LogMessage(LOG_ERROR, "Error in handle engagement:  an army is contained in both listArmies and listEnemyArmies\n");
      const CNation* pNation = p->GetNation();
      LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - duplicated army nation -- %s\n",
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
        LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - duplicated army removed\n");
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
    return m_turn.Hooks().OnBattleToFight(attackers, defenders, pMoving, bAtCastle, nCastleID, nReportValue,
                                          nPlayerArmyID);

  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - simulating..\n");
  const int nSA = attackers.GetTotalStrength(true, false);
  const int nSE = defenders.GetTotalStrength(true, false);
  // The report gives the strengths in the measure the command-the-battle prompt showed them,
  // with each commander's leadership (taken before any is appointed here).
  const int nShownA = attackers.PeekTotalStrength(true, true);
  const int nShownE = defenders.PeekTotalStrength(true, true);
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
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - analysis..\n");
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - ... attacker begin with %d STR\n", nSA);
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - ... defender begin with %d STR\n", nSE);
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - ... attacker damage %f \n", dDamageA);
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - ... defender damage %f \n", dDamageE);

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
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - damage applied..\n");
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
  CCampaignTurnHooks& hooks = m_turn.Hooks();
  bool bReported = false;
  if (!m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer) {
    const bool bAttackersView = attackers.HasNation(nPlayer);
    if (bAttackersView || defenders.HasNation(nPlayer)) {
      bReported = true;
      // The sides as the player's view has them, his own first; the strength left is shown in
      // the prompt's measure, in the proportion the battle left.
      struct SSide {
        double dEff;
        CWorldArmyList* pList;
        int nStart, nLeft, nShown;
        int ShownLeft() const {
          return nStart > 0 ? static_cast<int>(static_cast<int64_t>(nLeft) * nShown / nStart) : 0;
        }
      };
      const SSide a{eA, &attackers, nSA, nRA, nShownA}, e{eE, &defenders, nSE, nRE, nShownE};
      const SSide& own = bAttackersView ? a : e;
      const SSide& other = bAttackersView ? e : a;
      hooks.OnEngagementReport(bAttackersView == bAttackersWon, own.dEff, other.dEff, *own.pList, *other.pList,
                               rec.killed, bAtCastle, nCastleID, nReportValue, own.nShown, other.nShown,
                               own.ShownLeft(), other.ShownLeft());
    }
  }
  ApplyEngagementOutcome(attackers, defenders, bAttackersWon, bReported);
  hooks.OnEngagementSettled();
  return bAttackersWon;
}

void CCampaignEngagements::SettleCastleEngagement(CCastle* pCastle, CWorldArmy* pArmy, int32_t nAttackerID,
                                         int32_t nOwnerID, bool bAttackersWon, bool bCountLostArmy) {
  if (!pCastle || !m_pCampaign) return;
  // The army may have been disbanded in the engagement, so its pointer is only passed to Contains
  // here and is read further down only if it was found. The nations are likewise looked up anew
  // from their ids.
  const bool bArmyLeft = pArmy && m_pCampaign->m_worldArmyList.Contains(pArmy);
  CNation* pOwnerNow = m_turn.FindNation(nOwnerID);
  CNation* pAttackerNow = m_turn.FindNation(nAttackerID);
  // Castle ids start at 1 and table rows at 0, so castle 1 uses row 0. A castle whose row falls
  // outside the table is not counted.
  const int nRow = pCastle->m_nID - 1;
  auto count = [nRow](CNation* pNation, int nColumn) {
    if (nRow < 0 || nRow >= HISTORY_TABLE_ROWS) return;
    if (CHistoryRecord* pReign = LatestReign(pNation)) ++pReign->m_aanTable[nRow][nColumn];
  };
  if (bAttackersWon) {
    // Both counts are made before the castle changes hands, so the loser's reign is the one that
    // held it. The change itself is skipped if the castle already belongs to the attacker.
    count(pAttackerNow, kSiegeCaptured);
    count(pOwnerNow, kSiegeLost);
    if (pCastle->GetNationID() != nAttackerID)
      m_turn.ChangeCityClan(pCastle, nAttackerID, true, false, bArmyLeft ? pArmy->GetCommander() : nullptr);
  } else if (bArmyLeft || bCountLostArmy) {
    // A siege beaten off counts as held for both nations. If the attacking army is gone, it counts
    // only when the caller asks for it.
    count(pAttackerNow, kSiegeHeld);
    count(pOwnerNow, kSiegeHeld);
  }
}

int32_t CCampaignEngagements::ReportKindOf(bool bAtCastle, bool bAttackersWon) {
  if (bAttackersWon) return bAtCastle ? 10105 : 10106;
  return bAtCastle ? 10107 : 10108;
}

void CCampaignEngagements::ApplyEngagementOutcome(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                         bool bAttackersWon, bool bReported) {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  CWorldArmyList& winners = bAttackersWon ? attackers : defenders;
  CWorldArmyList& losers = bAttackersWon ? defenders : attackers;

  // The fought battle's dead and captured.
  std::set<int32_t> killed, captured;
  if (const CWorldBattleOutcome* pOutcome = m_turn.Hooks().GetBattleOutcome()) {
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
  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - destroy empty armies..\n");
  for (CWorldArmyList* pSide : {&losers, &winners}) {
    const std::vector<CWorldArmy*> armies(pSide->m_lstArmies.begin(), pSide->m_lstArmies.end());
    for (CWorldArmy* pArmy : armies) {
      if (!pArmy || pArmy->GetTroops(-1) > 0) continue;
      attackers.Remove(pArmy);
      defenders.Remove(pArmy);
      pArmy->Disband(1.0, true, kCauseKilledInBattle, false);
    }
  }

  LogMessage(LOG_ERROR, "CCampaignEngagements::HandleEngagement - apply retreating..\n");
  const std::vector<CWorldArmy*> beaten(losers.m_lstArmies.begin(), losers.m_lstArmies.end());
  for (CWorldArmy* pArmy : beaten) {
    if (!pArmy || !c.m_worldArmyList.Contains(pArmy)) continue;
    const bool bGarrison = (pArmy->m_dwOrderFlags & WRLD_ORDER_GARRISON) != 0;
    if (!bGarrison && pArmy->GetTroops(-1) >= kRetreatMinSoldiers) {
      RetreatArmy(pArmy);
    } else {
      losers.Remove(pArmy);
      pArmy->Disband(0.0, false, 0, false);
    }
  }
  const std::vector<CWorldArmy*> victors(winners.m_lstArmies.begin(), winners.m_lstArmies.end());
  for (CWorldArmy* pArmy : victors)
    if (pArmy && (pArmy->m_dwOrderFlags & WRLD_ORDER_GARRISON) && c.m_worldArmyList.Contains(pArmy)) {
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
    CNation* pPlayer = m_turn.FindNation(c.m_nPlayerNationID);
    CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    for (int32_t nID : captured) {
      CPerson* p = c.m_personList.FindById(nID);
      if (!p || !pCapital) continue;
      if (CCastle* pFrom = p->GetBaseCastle())
        pFrom->SendPersonToCastle(p, pCapital, CPoint2i(-1000, -1000), true, false);
      p->SetNationID(c.m_nPlayerNationID);
    }
  }
  if (CWorldBattleOutcome* pOutcome = m_turn.Hooks().GetBattleOutcome()) {
    pOutcome->m_listResultIDsA.RemoveAll();
    pOutcome->m_listResultIDsB.RemoveAll();
  }
  if (GAME_IsIrda()) {
    // The report's closing lifts the beaten side; an engagement nobody is told of, the winners.
    const CWorldArmyList& lifted = bReported ? losers : winners;
    CWorldArmy* pFirst = nullptr;
    for (CWorldArmy* p : lifted.m_lstArmies)
      if (p && c.m_worldArmyList.Contains(p)) {
        pFirst = p;
        break;
      }
    (void)TryMoraleBoostAbility(pFirst);
  }
}

bool CCampaignEngagements::TryMoraleBoostAbility(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaign) return false;
  CPerson* pBooster = nullptr;
  for (CPerson* p : pArmy->m_listPersons.m_lstPersons)
    if (p && p->m_nAbilityCooldown == 0 && (p->m_dwSpecialSkills & kMoraleBoostSkill)) {
      pBooster = p;
      break;
    }
  // Only a morale fallen below 37.5 is lifted.
  const int nMorale = pArmy->m_nMorale;
  if (!pBooster || nMorale >= kMoraleBoostBelow) return false;
  pArmy->m_nMorale = nMorale + std::min(nMorale * 3 / 2, kMoraleBoostCeiling - nMorale);
  pBooster->m_nAbilityCooldown += kMoraleBoostCooldown;
  int nText = 0;
  if (pArmy->GetNationID() == m_pCampaign->m_nPlayerNationID && !m_turn.m_bAutoPlay)
    nText = RandomInt(1, kMoraleBoostTexts, 0, __FILE__, __LINE__);
  m_turn.Hooks().OnMoraleBoosted(*pArmy, nText);
  return true;
}

// Looks through the cells the army can reach for the cheapest one that no hostile army reaches and
// no unfriendly castle is near. If there is none, the army is surrounded and breaks up. The caller
// must check afterwards whether it still exists.
void CCampaignEngagements::RetreatArmy(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  CNation* pNation = pArmy->GetNation();
  CNationList hostile;
  // An army without a nation gets no hostile nations and skips the castle test, so every cell it
  // can reach is open to it.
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
  // The search fills the army's own reach map and replaces what was there. At least 1.0 is
  // allowed, so that an army without movement still gets a search.
  m_turn.Routes().PathFinder().Search(ptHere, std::max(pArmy->m_dMovePointsPerTurn, 1.0),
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
    // The mask keeps just the cost part of the cell's value, so that other bits cannot disturb the
    // comparison.
    const uint32_t nCost = nValue & PATHFINDER_MAX_COST;
    const int64_t dx = pt.m_nX - ptHere.m_nX, dy = pt.m_nY - ptHere.m_nY;
    const int64_t nDist = dx * dx + dy * dy;
    // Cost decides first and distance breaks ties: of cost 3 at squared distance 900, cost 3 at
    // 400 and cost 5 at 100, the second wins.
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
  // The toll is taken once a refuge is known, so an army with nowhere to go does not pay it first.
  // A fifth of 480 soldiers is 96.
  if (!ApplyArmyLosses(pArmy, kRetreatLoss)) {
    pArmy->Disband(1.0, true, kCauseKilledInBattle, false);
    return;
  }
  // The army leaves its old cell before its location changes and enters the new one afterwards, so
  // each call sees the matching location. The old path is dropped because it started from the
  // place it left.
  c.RemoveArmyFromCell(pArmy);
  pArmy->SetLocation(ptBest);
  pArmy->m_listPath.RemoveAll();
  c.AddArmyToCell(pArmy);
  m_turn.Hooks().OnArmyChanged(*pArmy);
}

// True means that the contact was dealt with, not that the army won. It may have been disbanded by
// then, so the caller must look it up before using it again.
bool CCampaignEngagements::CheckArmyContact(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  CNation* pNation = pArmy->GetNation();
  if (!pNation) return false;
  if (HandleMonkAmbush(pArmy)) return true;
  // Enemies in reach: armies of the nations at war with the army's nation (their wars, not its
  // own, make them attack) that stand in its close reach.
  CNationList hostile;
  c.m_nationList.GetNationsByRelationship(hostile, pNation, kHostileMask);
  CWorldArmyList enemies;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies) {
    // Only armies of the same type meet, so a fleet does not engage a land army. The army itself
    // is left out.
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
    // A castle is considered only once an enemy army is in contact; it does not start an
    // engagement by itself. Its sortie joins the enemies, and the strongest of them all is kept.
    CCastle* pNear = c.m_castleList.FindNearestCastle(ptHere, kSallyDistance, pNation, kHostileMask);
    if (pNear && RaiseSortieArmies(pNear, enemies) > 0) CutToStrongest(enemies);
  }
  if (enemies.GetCount() > 1) CutToStrongest(enemies);
  const int32_t nPlayer = c.m_nPlayerNationID;
  CWorldArmyList attackers;
  attackers.Add(pArmy);
  // Fleet battles are simulated even when the player takes part; he is asked only about land
  // battles of his own, and not during automatic play.
  if (pArmy->m_nType == WORLD_ARMY_TYPE_FLEET || m_turn.m_bAutoPlay ||
      (!attackers.HasNation(nPlayer) && !enemies.HasNation(nPlayer))) {
    HandleEngagement(attackers, enemies, pArmy, true, false, -1, 0, -1, 1.0);
    return true;
  }
  // The player decides whether to command the battle.
  m_turn.Hooks().OnAskToCommandBattle(*pArmy, attackers, enemies, nullptr, 0);
  // The battle may still be undecided here, yet the contact counts as handled.
  return true;
}

bool CCampaignEngagements::HandleMonkAmbush(CWorldArmy* pArmy) {
  int nTroopsLeft = 0;
  double dRatioLeft = 1.0, dBattleRatio = 1.0;
  bool bArmyWon = true;
  if (!pArmy || !m_pCampaign || !pArmy->ResolveSortie(nTroopsLeft, dRatioLeft, dBattleRatio, bArmyWon))
    return false;
  CCampaignData& c = *m_pCampaign;
  LogMessage(LOG_DETAIL, "World Mode: warrior monks fall on army %d\n", pArmy->m_nID);
  // The move is ended and the pointer cleared first, because the outcome below may disband the
  // army and the turn would then still refer to it.
  if (pArmy == m_turn.m_pMovingArmy) {
    m_turn.Moves().FinishArmyMove(pArmy);
    m_turn.m_pMovingArmy = nullptr;
  }
  const int nBefore = pArmy->GetTroops(-1);
  // The resolver gives the share that is left, so 0.8 means a loss of 0.2.
  const double dLoss = 1.0 - std::clamp(dRatioLeft, 0.0, 1.0);
  (void)ApplyArmyLosses(pArmy, dLoss);
  const int nLost = nBefore - pArmy->GetTroops(-1);
  CWorldArmyList own, monks;
  own.Add(pArmy);
  // The band is no army of the map and its numbers are not known: the army takes the morale
  // loss of the smallest ratio.
  ApplyBattleResultToArmies(own, monks, bArmyWon, dLoss, 0.0, dBattleRatio, 1.0, nBefore, 0.0);
  CCampaignTurnHooks& hooks = m_turn.Hooks();
  // The news and the change notice read the army, so they come before the outcome, after which it
  // may no longer exist.
  if (pArmy->GetNationID() == c.m_nPlayerNationID && !m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer)
    hooks.OnMonkAmbushNews(pArmy->GetCommander(), nLost);
  hooks.OnArmyChanged(*pArmy);
  ApplyEngagementOutcome(own, monks, bArmyWon);
  hooks.OnEngagementSettled();
  return true;
}

int CCampaignEngagements::RaiseSortieArmies(CCastle* pCastle, CWorldArmyList& defenders) {
  if (!pCastle || !pCastle->CanRaiseArmy(5, 0.99, 0)) return 0;
  const int32_t nCode = (pCastle->m_dwAIDesiredArmyComposition & ~0xA) | 0x5;
  const bool bPlayersCapital =
      pCastle->m_pNation && m_pCampaign && pCastle->m_pNation->m_nID == m_pCampaign->m_nPlayerNationID &&
      pCastle->IsCapital();
  int nRaised = 0;
  for (int i = 0; i < 2; ++i) {
    CWorldArmy* pSortie = m_turn.CreateWorldArmyAtCastle(pCastle, nCode, 4, 24);
    if (!pSortie) break;
    pSortie->m_dwOrderFlags |= WRLD_ORDER_GARRISON;
    pSortie->m_bComputerControlled = !bPlayersCapital;
    defenders.Add(pSortie);
    ++nRaised;
  }
  return nRaised;
}

double CCampaignEngagements::CastleFactor(const CCastle* pCastle) {
  // A defence share of 0.5 gives 1.5; no castle gives the neutral 1.0.
  return pCastle ? 1.0 + pCastle->GetDefenceShare() : 1.0;
}

// False means that no siege took place, because something is missing or the army is too far away.
// True covers a castle taken without a fight, a simulated siege and a question put to the player.
bool CCampaignEngagements::HandleCastleEngagement(CWorldArmy* pArmy, CCastle* pCastle) {
  LogMessage(LOG_TRACE, "CCampaignEngagements::HandleCastleEngagement - start\n");
  if (!pArmy || !pCastle || !m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  CPoint2i ptArmy;
  pArmy->GetLocation(ptArmy, true);
  const CPoint2i ptCastle = pCastle->GetPosition();
  const int64_t dx = ptArmy.m_nX - ptCastle.m_nX, dy = ptArmy.m_nY - ptCastle.m_nY;
  // Squares are compared to avoid a root, and exactly 45 still counts as near: offsets 27 and 36
  // give 729 + 1296 = 2025.
  if (dx * dx + dy * dy > int64_t{45} * 45) {
    LogMessage(LOG_ERROR, "CCampaignEngagements::HandleCastleEngagement - end4\n");
    return false;
  }
  CNation* pOwner = pCastle->m_pNation;
  // A nation with stores holds every besieged castle with at least 1,000 soldiers.
  if (pOwner && (pOwner->m_nAbilityFlags & NATION_ABILITY_STORES)) {
    const int nTotal = pCastle->GetResourceAmount(-2);
    // A castle holding 700 receives 300 recruits. This comes before the sortie is raised, so they
    // are there when the castle is asked whether it can raise an army.
    if (nTotal < kStoresFloor) pCastle->AddResource(kStoresFloor - nTotal, CASTLE_RESOURCE_RECRUITS, false);
  }
  if (m_turn.m_pMovingArmy == pArmy) m_turn.Hooks().OnArmyChanged(*pArmy);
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
      // War declared by either side is enough, so both directions are asked.
      if (ex * ex + ey * ey <= int64_t{90} * 90 &&
          (pOwner->IsAtWarWith(pAttacker) || pAttacker->IsAtWarWith(pOwner)))
        defenders.Add(p);
    }
  const bool bSortie = RaiseSortieArmies(pCastle, defenders) > 0;
  // With nobody to defend it, the castle changes hands at once, and no siege is entered in the
  // history tables.
  if (!bSortie && defenders.GetCount() == 0) {
    m_turn.ChangeCityClan(pCastle, nAttackerID, true, false, pArmy->GetCommander());
    LogMessage(LOG_ERROR, "CCampaignEngagements::HandleCastleEngagement - end3\n");
    return true;
  }
  CutToStrongest(defenders);
  // The list cannot be empty here, since the case without defenders has returned above.
  const int32_t nDefendingGeneral = defenders.m_lstArmies.front()->m_nCommanderID;
  if (!attackers.DataLooksGood() || !defenders.DataLooksGood())
    LogMessage(LOG_DETAIL, "CCampaignEngagements::HandleCastleEngagement - an engaged army's data look wrong\n");
  const int32_t nPlayer = c.m_nPlayerNationID;
  const bool bPlayerTakesPart = attackers.HasNation(nPlayer) || defenders.HasNation(nPlayer);
  if (!bPlayerTakesPart || m_turn.m_bAutoPlay) {
    // A sortie against the player's army weighs a quarter more.
    double dFactor = CastleFactor(pCastle);
    // A factor of 1.4 becomes 1.75; HandleEngagement limits the result to 2.0.
    if (bSortie && nAttackerID == nPlayer) dFactor *= 1.25;
    const int32_t nOwnerID = pOwner ? pOwner->m_nID : -1;
    const bool bWon = HandleEngagement(attackers, defenders, pArmy, true, true, pCastle->m_nID,
                                       nDefendingGeneral, -1, dFactor);
    // Ownership is settled after the battle from ids noted beforehand, as the outcome may have
    // disbanded the attacking army.
    SettleCastleEngagement(pCastle, pArmy, nAttackerID, nOwnerID, bWon, false);
    return true;
  }
  m_turn.Hooks().OnAskToCommandBattle(*pArmy, attackers, defenders, pCastle, nDefendingGeneral);
  return true;
}

double CCampaignEngagements::BattleMoraleChange(double dOwnSoldiers, double dOtherSoldiers) {
  // Without soldiers of its own a side takes the smallest ratio's loss.
  const double dRatio = dOwnSoldiers > 0 ? dOtherSoldiers / dOwnSoldiers : 0.0;
  // Equal sides give -16.5, an enemy twice as strong -31.5 and one half as strong -9. There is no
  // limit for very strong enemies.
  return -1.5 - 15.0 * std::max(dRatio, 0.2);
}

void CCampaignEngagements::ApplyBattleResultToArmies(CWorldArmyList& sideA, CWorldArmyList& sideB,
                                            bool /*bFirstWon*/, double /*dLossA*/,
                                            double /*dLossB*/, double /*dFactorA*/,
                                            double /*dFactorB*/, double dSoldiersA,
                                            double dSoldiersB) {
  // Only the starting numbers count, so the winners lose morale too. Halves round away from zero:
  // -31.5 becomes -32, and the smallest loss, -4.5, becomes -5.
  const int nChangeA = static_cast<int>(std::lround(BattleMoraleChange(dSoldiersA, dSoldiersB)));
  const int nChangeB = static_cast<int>(std::lround(BattleMoraleChange(dSoldiersB, dSoldiersA)));
  for (CWorldArmy* pArmy : sideA.m_lstArmies)
    if (pArmy) pArmy->AdjustMorale(nChangeA);
  for (CWorldArmy* pArmy : sideB.m_lstArmies)
    if (pArmy) pArmy->AdjustMorale(nChangeB);
}

double CCampaignEngagements::Efficiency(const CPerson* pCommander, double dFactor) {
  const int nLeadership = pCommander ? static_cast<int8_t>(pCommander->GetLeadership(false, true)) : 0;
  // The factor multiplies the leadership part and not the base. Leadership 80 gives 0.85 with
  // factor 1.0 and 1.15 with 1.5; without a commander 0.25 remains.
  return 0.25 + 0.75 * nLeadership / 100.0 * dFactor;
}

void CCampaignEngagements::NoteRivalBattle(const CWorldArmyList& attackers, const CWorldArmyList& defenders) {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Pemra || v == EGameVariant::Ozul ||
      !(c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral] & CCampaignEvents::kGeneralQuelmMarch))
    return;
  auto largeOf = [](const CWorldArmyList& side, int32_t nNation) -> const CWorldArmy* {
    // The first army of the nation with more than 200 soldiers stands for its side; exactly 200 is
    // too few.
    for (const CWorldArmy* p : side.m_lstArmies)
      if (p && p->GetNationID() == nNation && p->GetTroops(-1) > 200) return p;
    return nullptr;
  };
  // Both directions are tried, because either nation may be the attacker.
  for (const auto& [a, b] : {std::pair<int32_t, int32_t>{9, 10}, {10, 9}}) {
    const CWorldArmy* pA = largeOf(attackers, a);
    const CWorldArmy* pB = largeOf(defenders, b);
    if (!pA || !pB) continue;
    // Armies of 1500 and 2300 add 3800 / 50 = 76. The 64-bit sums and the limit keep the tally
    // from overflowing.
    const int64_t nAdded = (int64_t{pA->GetTroops(-1)} + pB->GetTroops(-1)) / 50;
    int32_t& nTally = CCampaignEvents::RivalBattleTally(c);
    nTally = static_cast<int32_t>(std::min<int64_t>(int64_t{nTally} + nAdded, INT32_MAX));
    // At most one pair counts for an engagement.
    return;
  }
}
