// The thinking of an army, one AI tick per call: the set-up on the first tick, then the
// battle-end conditions, the refreshed picture of the battle (survey, conditions, front columns),
// the retreat decision, the battle line and the decision step of the army's decision mode, the
// assault on the main target and the morale drum. A human player's army only sets up and records
// its formations.
#include <algorithm>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// Game-flags bits the main step reads: computer armies start with formation changes; computer
// armies stay idle.
constexpr uint32_t kMainFormationChangesFirst = 0x2;
constexpr uint32_t kMainComputerArmiesIdle = 0x20;

// Bits of the battle-end conditions' flag word: the conditions are off; defeat when both flags
// are lost or no division is left; defeat when a listed general falls; defeat after the frame
// limit while an enemy still stands.
constexpr uint32_t kEndConditionsOff = 0x1;
constexpr uint32_t kEndOnFlagsOrDivisions = 0x2;
constexpr uint32_t kEndOnTimeLimit = 0x4;
constexpr uint32_t kEndOnGeneral = 0x40;

// AI-plan ids of the plans that wait for the enemy before the army is engaged.
bool MainIsWaitingPlan(int nPlanID) { return nPlanID == 133 || nPlanID == 134; }

// Hostile and friendly strength above these marks make a cell part of a front.
constexpr int kFrontCellStrength = 300;
constexpr int kFrontCellStrong = 5000;

// The nation's technology that lets its ruler rally his army.
constexpr uint32_t kTechRulersRally = 0x20000;
bool MainRulerMayRally(const CPerson* pRuler) {
  const CNation* pNation = pRuler->GetNation();
  return pNation && (pNation->m_dwVariantBits & kTechRulersRally);
}

}  // namespace

bool CArmy::s_bBattleCountPopupShown = false;

// For a computer army the work is spread by the tick number T. After the set-up, the Engage test
// and the battle-end conditions run on each call, the survey and the later steps only when T is a
// multiple of 4, the standing order on multiples of 8, DecideStance and the rally on multiples of
// 16. Tick 8, for example, surveys the field and executes the orders but skips DecideStance.
void CArmy::RunAIMain() {
  const int T = m_nAITickCount;
  if (m_nAdvanceDelay > 0) --m_nAdvanceDelay;

  if (T == 1) {
    UpdateIntelligence(-1);
    SurveySectors();
    UpdateBattleConditions();
    DecideStance();
    UpdateTargetStrengthRatio();
    m_nFormationHoldTicks = 0;
    if (m_Player.IsHuman()) {
      (void)BuildBaseFormation();  // always true
    } else {
      Advance(true, true, 0, CPoint2i(0, 0));
      m_nEngageGapThreshold = RandomInt(1200, 2200, 0, __FILE__, __LINE__);
      if (g_dwGameFlags & kMainFormationChangesFirst) m_nDecisionMode = DECISION_MODE_FORMATION_CHANGES;
    }
    m_nAdvanceDelay = RandomInt(10, 30, 0, __FILE__, __LINE__);
    return;
  }

  const bool bHuman = m_Player.IsHuman();
  const bool bIdle = (g_dwGameFlags & kMainComputerArmiesIdle) != 0;
  if (!bIdle && m_dwStance != ARMY_STANCE_MOP_UP && !bHuman && m_nDecisionMode != DECISION_MODE_FORMATION_CHANGES) {
    ManageLordDivision();
    // The side that is not A engages once the gap falls below the threshold drawn in the set-up or
    // the engagement level turns positive; side A waits for the level alone.
    if ((!m_bSideA && GetFrontGap() < m_nEngageGapThreshold) || m_dEngagementLevel > 0.0)
      Engage();
  }

  if (!(m_BattleEndConditions.m_dwFlags & kEndConditionsOff)) CheckBattleEndConditions();

  if (T % 4 != 0) return;
  if (m_nFormationHoldTicks > 0) --m_nFormationHoldTicks;
  SurveySectors();
  UpdateBattleConditions();
  if (T % 16 == 0) RallyAroundRuler();
  UpdateTargetStrengthRatio();
  if (m_pArmyFormationList) m_nAIPlanID = m_pArmyFormationList->GetAIPlanID(m_pArmyFormation);
  if (m_pBattlefield && !s_bBattleCountPopupShown &&
      m_pBattlefield->m_nBattleCountFirst - m_pBattlefield->m_nBattleCountSecond > 6) {
    AddPopupMsg(52, nullptr);
    s_bBattleCountPopupShown = true;
  }
  if (bHuman) {
    StepFormationVariant(false);
    if (g_nBattleFrameCounter > (m_listOwnFormations.GetCount() + 1) * 360)
      (void)BuildBaseFormation();  // always true
    return;
  }
  if (bIdle) return;
  if (!m_bEngaged && MainIsWaitingPlan(m_nAIPlanID)) m_nDecisionMode = DECISION_MODE_FORMATION_PLAN;
  if (T % 16 == 0) {
    DecideStance();
    DetectSideEdgeDrift();
  }
  // Comes after DecideStance because the front rule differs between the two wing attacks and the
  // other stances.
  UpdateFrontColumns();
  if (ShouldRetreat()) {
    OrderRetreat();
    return;
  }
  BringInExtraDivisions();
  if (T % 8 == 0) {
    ExecuteStandingOrder();
    ExecuteStoredOrder();
  }
  // While a standing order is in force no decision mode runs, so the modes do not compete with the
  // advance and stance that ExecuteStandingOrder sets.
  if (m_StandingOrder.GetType() == -1) {
    switch (m_nDecisionMode) {
      case DECISION_MODE_FORMATION_CHANGES:
        ExecuteFormationChanges();
        break;
      case DECISION_MODE_ENEMY_COUNT:
        ResolveStanceByEnemyCount();
        break;
      case DECISION_MODE_FORMATION_PLAN:
        ExecuteFormationPlan();
        SendDivisionsToFormationSlots(-1);
        break;
      case DECISION_MODE_SIDE_A:
      case DECISION_MODE_VERSUS_SIDE_A:
        ExecuteStance();
        break;
      default:
        break;
    }
  }
  AssaultMainTarget();

  // The retreat branch has returned by now, so a tick that decides on retreat does not beat the
  // drum. Mode 1 saves it for an average value below 2200, mode 2 beats once and a second time
  // below 1600, and other modes beat on each of these ticks while engaged.
  const int32_t drumMode = m_MoraleDrum.m_nMode;
  if (drumMode == 1) {
    if (m_bEngaged && GetAverageDivisionValue() < 2200) BeatMoraleDrum();
  } else if (drumMode == 2) {
    if (m_bEngaged) {
      if (GetAverageDivisionValue() < 1600) BeatMoraleDrum();
      BeatMoraleDrum();
    }
  } else if (m_bEngaged) {
    BeatMoraleDrum();
  }
}

bool CArmy::IsInFieldShareBelow(double dRatio) const {
  int64_t inField = 0, all = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    all += d->GetUnitCount(false, false, -1);
    if (d->m_bInTheField) inField += d->GetUnitCount(true, true, -1);
  }
  // The added 1 keeps an army without units from dividing by zero and tips an exact half below the
  // mark: 50 of 100 gives 50 / 101 = 0.495, which is below 0.5.
  return static_cast<double>(inField) / static_cast<double>(all + 1) < dRatio;
}

// The hold condition is this army's victory and is tested first, even for an army already marked
// defeated; the tests for its own defeat follow only when it is not met.
void CArmy::CheckBattleEndConditions() {
  const uint32_t F = m_BattleEndConditions.m_dwFlags;
  if (IsFlagHoldConditionMet()) {
    auto beat = [this](CArmy* pArmy) {
      if (!pArmy) return;
      pArmy->OrderRetreat();
      pArmy->m_bDefeated = true;
      pArmy->m_nVictorArmyID = m_nArmyID;
    };
    if (!m_BattleEndConditions.m_lstIDs.m_lstValues.empty()) {
      for (int32_t id : m_BattleEndConditions.m_lstIDs.m_lstValues)
        if (id >= 0 && id < ARMY_MAX_ARMIES) beat(m_apArmies[id]);
    } else {
      for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
        if (GetRelation(i) == 3) beat(m_apArmies[i]);
    }
    m_bEnemyForcedToRetreat = true;
    return;
  }
  if (m_bDefeated) return;

  bool bDefeated = false;
  // The bits are tried in the order 0x2, 0x40, 0x4 and only the first one set is tested, so with
  // both 0x40 and 0x4 set the time limit is not examined.
  if (F & kEndOnFlagsOrDivisions) {
    bDefeated = AreBothFlagsLost() || m_nLiveDivisionCount < 1;
  } else if (F & kEndOnGeneral) {
    const CIntList& generals = m_BattleEndConditions.m_lstRecordedIDs;
    for (const CDivision* d : m_listDivisions.m_lstDivisions) {
      if (!d->m_pGeneral || !generals.Contains(d->m_pGeneral->m_nID)) continue;
      const CUnit* u = d->GetGeneralUnit(true, false, true);
      // A general counts as fallen when his unit is dead; with a living unit, or none found, he
      // counts as lost once his division has withdrawn or has no active units.
      if ((u && !u->m_bAlive) || ((!u || u->m_bAlive) && (d->m_bWithdrawn || !d->m_bHasActiveUnits))) {
        bDefeated = true;
        break;
      }
    }
  } else if (F & kEndOnTimeLimit) {
    if (m_nAITickCount > m_BattleEndConditions.m_nFrameLimit) {
      for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
        if (GetRelation(i) == 3 && m_apArmies[i] && !m_apArmies[i]->m_bNoActiveDivisions)
          bDefeated = true;
    }
  }
  if (!bDefeated) return;
  m_bDefeated = true;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (GetRelation(i) == 3 && m_apArmies[i]) m_nVictorArmyID = i;
}

void CArmy::UpdateFrontColumns() {
  int A[ARMY_SECTOR_ROWS], B[ARMY_SECTOR_ROWS], F[ARMY_SECTOR_ROWS];
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    A[r] = 11;
    B[r] = 11;
    bool bStrongFound = false;
    // A ends as the last hostile column above 300, searched up to the first one above 5000, and B
    // as that strong column. Hostile values 0, 400, 0, 6000, 400 give A = 3 and B = 3, and the
    // last cell is not read. A value of 11 is the start value and stays when no cell qualifies.
    for (int c = 0; c < ARMY_SECTOR_COLUMNS && !bStrongFound; ++c) {
      if (m_anSectorHostile[r][c] > kFrontCellStrength) A[r] = c;
      if (m_anSectorHostile[r][c] > kFrontCellStrong) {
        B[r] = c;
        bStrongFound = true;
      }
    }
    F[r] = 0;
    // Own strength beyond the first strong hostile column does not count, so units that have
    // broken through do not drag the front past the enemy.
    for (int c = 0; c <= B[r]; ++c)
      if (m_anSectorFriendly[r][c] > kFrontCellStrength) F[r] = c;
  }
  CRect2i line;
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    const int above = r == 0 ? F[1] : F[r - 1];
    const int below = r == ARMY_SECTOR_ROWS - 1 ? F[4] : F[r + 1];
    // The mean of the neighbouring rows smooths the line but is cut at the hostile column:
    // neighbours 4 and 6 with A = 3 give 3. Row 0 has one neighbour and uses row 1 for both.
    const int m = std::min((above + below) / 2, A[r]);
    int front;
    // In a wing attack a row with F = 2 stays at 2 even when m is 3; the other stances take the
    // larger value, 3.
    if (m_dwStance == ARMY_STANCE_ATTACK_LEFT || m_dwStance == ARMY_STANCE_ATTACK_RIGHT)
      front = F[r] != 0 ? F[r] : std::max(m, 0);
    else
      front = std::max(m, F[r]);
    if (front < 2) front = std::min(2, A[r]);
    m_anFrontColumns[r] = front;
    line = line.GetUnion(m_aSectorRects[r * ARMY_SECTOR_COLUMNS + front]);
  }
  m_aZoneRects[9] = line;
}

void CArmy::RallyAroundRuler() {
  const CDivision* pLordDivision = m_listDivisions.FindByNumber(0, false, false);
  if (!pLordDivision) return;
  const CBattalion* pBattalion = pLordDivision->m_BattList.FindByNumber(0, false, true);
  if (!pBattalion) return;
  // Only a ruler still on the field rallies his army.
  const CUnit* pLead = pBattalion->GetLeadUnit(false, true, true);
  if (!pLead) return;
  const CPerson* P = pLead->m_pDivision ? pLead->m_pDivision->m_pGeneral : nullptr;
  if (!P || P->m_dwJobFlag != PERSON_JOB_RULER || !MainRulerMayRally(P)) return;
  if (!IsInFieldShareBelow(0.5)) return;
  bool bTreated = false;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!d->m_bInTheField) continue;
    for (CBattalion* b : d->m_BattList.m_lstBattalions) {
      if (b->m_bIsDestroyed) continue;
      for (CUnit* u : b->m_UnitList.m_lstUnits) {
        if (!u->m_bPresent) continue;
        // A unit at strength 0 is not revived, and the gain stops at the maximum: 950 of 1000
        // becomes 1000, not 1050.
        if (u->m_nStrength > 0) u->m_nStrength = std::min(u->m_nStrength + 100, u->m_nMaxStrength);
        if (!u->m_bLost) u->SetSpecialState(5, 15);
      }
      bTreated = true;
    }
  }
  if (bTreated) AddPopupMsg(79, nullptr);
}

void CArmy::ExecuteStandingOrder() {
  if (m_StandingOrder.GetType() == -1) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) d->m_dwOrderFlags &= ~0x8000u;
    return;
  }
  // What is left of the way after the start point and the advance already made: start x 1000,
  // offset 200 and target 1500 leave 300. Without subtracting m_ptAdvanceOffset, ground already
  // covered would be counted again.
  const CPoint2i O = m_StandingOrder.GetTargetPoint() - m_ptAdvanceOffset - m_ptStart;
  Advance(true, true, 0, O);
  if (m_StandingOrder.GetType() == 14) {
    if (!(m_dwStance & (0x2 | 0x1000))) m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  } else {
    m_dwStance = ARMY_STANCE_DEFEND;
  }
}

// A true result ends the tick in RunAIMain, which orders the retreat on it. While
// m_bRetreatOrdered is set the answer is false and the tick runs on.
bool CArmy::ShouldRetreat() {
  if (m_bRetreatOrdered) return false;
  if (GAME_GetVariant() == EGameVariant::Ulvo && m_pCommander && m_pCommander->m_nID == 10282 &&
      m_listDivisions.GetCount(true, 0.0) <= 1) {
    OrderRetreat();
    return true;
  }
  if (g_nBattleFrameCounter < 1500 || !m_bEngaged || m_dTargetStrengthRatio > 1.2 ||
      IsForwardBandRatioAbove(0.6f, 0) || m_fEngagedShare > 0.25f || m_bSideA)
    return false;
  // Below a share of 0.05 no further test is needed; up to 0.2 the army retreats as well, and
  // between 0.2 and 0.25 only if the lord's division is in danger.
  if (m_fEngagedShare < 0.05f) return true;
  if (IsLordDivisionInDanger() || m_fEngagedShare <= 0.2f) {
    OrderRetreat();
    return true;
  }
  return false;
}

void CArmy::UpdateTargetStrengthRatio() {
  const CDivision* D = m_listDivisions.FindStrongest();
  if (!D) {
    m_dTargetStrengthRatio = 0.0;
    return;
  }
  const CPoint2i P = GetMainTargetPos(D->GetPosition());
  const CDivision* N = m_listDivisions.FindNearest(P, COrientation(), true, true, 10000, -1, 360);
  if (!N || !m_pBattlefield) {
    m_dTargetStrengthRatio = 0.0;
    return;
  }
  CRect2i rc(P.m_nX - 200, P.m_nY - 200, P.m_nX + 200, P.m_nY + 200);
  CUnitList friendly, hostile;
  m_pBattlefield->GetUnitsInRect(rc, &friendly, &hostile, m_nArmyID);
  // Strength is compared in a 400 by 400 square around the main target. The added 1 avoids a
  // division by zero: 3000 friendly against 1999 hostile gives 1.5, above the 1.2 past which
  // ShouldRetreat refuses.
  m_dTargetStrengthRatio = friendly.GetCombatStrength(true, true) /
                           (static_cast<double>(hostile.GetCombatStrength(true, true)) + 1.0);
}
