// A division's order intake and its frame step. An order passes through three stores: the queue
// (received, not yet planned), the current order with the current action, and the route steps of
// the current order. The division takes the next step whenever its battalions are done with the
// last one; with nothing left it brings its action in line with the order's stance.
#include <cstdint>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/DivFormationList.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "command/DivisionOrderHooks.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Bits of the orders that set the army's ordered mark, and the frame from which they do.
constexpr uint32_t kArmyOrderedFlag = 0x1;
constexpr int32_t kArmyOrderedFromFrame = 100;
// A battalion that makes no progress for more checks than this is marked stuck.
constexpr int32_t kDivisionWaitLimit = 500;
// Divisions share their working frames in pairs over twelve frames.
constexpr int32_t kDivisionFrameSlots = 12;
// A human army drops one queued message on every 40th frame.
constexpr int32_t kMessageDropFrames = 40;

bool IsStanceWord(int32_t n) {
  return n == ORDER_ATTACK || n == ORDER_DEFENSE || n == ORDER_STAND_GROUND;
}
}  // namespace

int CDivision::GetStanceForOrderType(int nType) {
  switch (nType) {
    case 1:
    case 2:
      return ORDER_ATTACK;
    case 4:
    case 8:
    case 16:
    case 32:
    case 512:
      return ORDER_DEFENSE;
    default:
      return ORDER_STAND_GROUND;
  }
}

CPoint2i CDivision::GetFreePointNear(const CPoint2i& pt) const {
  if (!m_pBattlefield) return pt;
  const CPoint2i free = m_pBattlefield->GetNearestFreePoint(pt, 10000);
  // A battlefield without a path map knows no free point: the point stays as it is.
  return free == CPoint2i(-1000, -1000) ? pt : free;
}

CTerrain* CDivision::FindStructureAt(const CPoint2i& pt, bool* pbRoof) const {
  if (pbRoof) *pbRoof = false;
  if (!m_pBattlefield) return nullptr;
  if (CTerrain* roof = m_pBattlefield->GetGateRoofAt(pt, false, 2, 16)) {
    if (pbRoof) *pbRoof = true;
    return roof;
  }
  CTerrainList structures;
  if (m_pBattlefield->GetStructureAtPoint(pt, &structures) && !structures.IsEmpty())
    return structures.m_lstObjects.front();
  return nullptr;
}

CPoint2i& CDivision::UpdatePosition(CPoint2i& out) const {
  out = m_ptPosition;
  if (m_Action.GetTargetPoint() == CPoint2i(-1000, -1000)) return out;
  int64_t nSumX = 0, nSumY = 0, n = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions)
    for (const CUnit* u : b->m_UnitList.m_lstUnits) {
      if (u->m_nRecallCooldown != 0 || u->m_bLost) continue;
      nSumX += u->m_ptPosition.m_nX;
      nSumY += u->m_ptPosition.m_nY;
      ++n;
    }
  if (n > 0) out = CPoint2i(static_cast<int32_t>(nSumX / n), static_cast<int32_t>(nSumY / n));
  out = GetFreePointNear(out);
  return out;
}

bool CDivision::HandleOrder(std::unique_ptr<COrder> pGiven, SDivisionOrderOptions options) {
  const bool bCommandFlag = options.bCommandFlag;
  const bool bForce = options.bForce;
  m_bCommandFlag = bCommandFlag;
  if (m_BattList.GetCount(true) == 0) return false;
  // The queue owns the order once it takes it; until then a refusal drops it.
  COrder* pOrder = pGiven.get();

  if (pOrder) {
    const int32_t nType = pOrder->GetType();
    const bool bRetreatOrRegroup = nType == ORDER_RETREAT || nType == ORDER_REGROUP;
    const bool bAbilityRuns = m_aAbilityTimers[0] > 0 || m_aAbilityTimers[1] > 0 ||
                              (m_aAbilityTimers[2] > 0 && !bForce);
    if (bAbilityRuns && !bRetreatOrRegroup) return false;
    if (m_bRegrouping && !bRetreatOrRegroup) AdjustMorale(-500);
    m_OrderQueue.AddTail(std::move(pGiven));
    ++m_nOrdersTaken;
    if (g_nBattleFrameCounter > kArmyOrderedFromFrame && m_pArmy)
      m_pArmy->m_dwFlags |= kArmyOrderedFlag;
    if (m_pBattlefield && m_pBattlefield->m_pOrderHooks)
      m_pBattlefield->m_pOrderHooks->OnDivisionOrderTaken(*this, nType);

    // The stance the division keeps: the current order's, or the one the new order's type
    // suggests while the current order has none.
    auto keptStance = [&]() {
      int32_t s = m_Order.GetStance();
      if (!IsStanceWord(s)) {
        s = GetStanceForOrderType(pOrder->GetType());
        m_Order.SetStance(s);
      }
      return s;
    };
    if (pOrder->GetType() == ORDER_STANCE_ONLY) {
      if (pOrder->GetStance() == ORDER_NEW || pOrder->GetStance() == ORDER_STANCE_ONLY)
        pOrder->SetStance(keptStance());
      pOrder->m_nType = pOrder->GetStance();
    } else {
      pOrder->SetStance(keptStance());
    }
    m_Order.SetFrom(__LINE__, __FILE__, pOrder);

    if (m_Order.m_nTargetArmy != -1 && m_Order.m_nTargetDivision != -1) {
      CDivList enemies;
      if (m_pArmy) m_pArmy->GetEnemyDivisions(&enemies, true, true, true);
      m_pTargetDivision = enemies.FindByNumber(m_Order.m_nTargetDivision, true, false);
    } else if (m_pTargetDivision && !m_bRepeatOrder) {
      m_pTargetDivision = nullptr;
    }
    UpdatePosition(m_ptPosition);
    StartOrder(*pOrder);
  }

  if (options.bClearSteps) m_StepList.Clear();

  if (COrder* pStep = m_StepList.GetFront()) {
    m_bIdle = false;
    m_Action.Set(__LINE__, __FILE__, pStep->GetType(), pStep->GetTargetPoint(),
                 pStep->m_Orientation);
    m_Action.m_pFormation =
        m_pFormationList ? m_pFormationList->FindDivFormation(pStep->m_nFormationID) : nullptr;
    m_StepList.RemoveFront();
    m_bHoldingStance = m_Action.GetType() == ORDER_DEFENSE ||
                       m_Action.GetType() == ORDER_STAND_GROUND || (m_dwStateFlags & 0x10);
    return ExecuteStep(m_StepList.IsEmpty() && m_OrderQueue.IsEmpty());
  }

  if (!m_OrderQueue.IsEmpty()) {
    PlanRoute(m_OrderQueue.PopFront());
    return HandleOrder(nullptr, {.bCommandFlag = bCommandFlag});
  }

  if (m_bRepeatOrder && m_Order.GetType() != -1) {
    auto pAgain = std::make_unique<COrder>(__LINE__, __FILE__, m_Order);
    bool bTaken = false;
    if (m_pArmy)
      bTaken = m_pArmy->SendOrderToDivision(this, std::move(pAgain),
                                            {.bClearQueue = true, .bClearSteps = true});
    m_bRepeatOrder = m_bSelfOrdered = m_bIdle = false;
    return bTaken;
  }

  // Nothing left to do: the action follows the current order's stance. A division that was never
  // ordered has no target to hold: handing down its reset order would send it to the point
  // (-1000, -1000).
  bool bResult = true;
  if (m_nFallBackRearm < 0) m_nFallBackRearm = 0;
  int32_t t;
  if (!GAME_IsIrda()) {
    if (m_Order.GetStance() == ORDER_NEW)
      m_Order.SetStance(GetStanceForOrderType(m_Order.GetType()));
    t = m_Order.GetStance();
  } else {
    const int32_t n = m_Order.GetType();
    if (n == ORDER_MOVE || n == ORDER_REGROUP) {
      t = ORDER_STAND_GROUND;
    } else if (n == 1 || n == 2 || n == 8 || n == 128 || n == 1024 || n == 2048) {
      t = n;
    } else {
      const CArmyFormation* f = m_pArmy ? m_pArmy->m_pArmyFormation : nullptr;
      const bool bSlotOrder = f && m_nDivID >= 0 && m_nDivID < ARMY_FORMATION_SLOTS &&
                              f->m_aSlotInitBehaviour[m_nDivID] == n;
      t = bSlotOrder ? n : ORDER_DEFENSE;
    }
  }
  if (m_Action.GetType() == t || m_Order.GetType() == ACTION_NONE) {
    m_bIdle = true;
  } else {
    m_Action.SetType(t);
    auto pNew = std::make_unique<COrder>();
    m_Action.MakeOrder(__LINE__, __FILE__, *pNew);
    m_Order.m_nType = t;
    pNew->SetFrom(__LINE__, __FILE__, &m_Order);
    pNew->SetStance(t);
    if (m_pTargetDivision && !m_pTargetDivision->m_bWithdrawn) {
      pNew->m_nTargetArmy = m_pTargetDivision->m_nArmyID;
      pNew->m_nTargetDivision = m_pTargetDivision->m_nDivID;
    }
    bResult = HandleOrder(std::move(pNew), {.bClearSteps = true});
  }
  m_bRegrouping = false;
  m_bNewAction = true;
  m_bSelfOrdered = false;
  return bResult;
}

bool CDivision::Action() {
  UpdatePosition(m_ptPosition);
  UpdateMarkers();

  // Every division number 0..24 has a working frame: 24 / 2 would be no remainder of 12, so the
  // slot wraps round.
  if (g_nBattleFrameCounter % kDivisionFrameSlots != (m_nDivID / 2) % kDivisionFrameSlots)
    return true;
  if (m_bWithdrawn) return false;

  if (m_nArrivalFrame != -1) {
    if (g_nBattleFrameCounter < m_nArrivalFrame) return true;
    if (m_nArrivalFrame == -2) {
      RetreatFromBattle();
      return true;
    }
    OnArrival();
  }
  UpdateStatus();
  if (m_pArmy && m_pArmy->m_Player.IsHuman() && g_nBattleFrameCounter % kMessageDropFrames == 0 &&
      !m_MessageQueue.IsEmpty())
    (void)m_MessageQueue.PopFront();  // the dropped message is not shown any more
  if (m_nAutoFormationCooldown > 0) --m_nAutoFormationCooldown;
  if (m_nFormationCooldown > 0) --m_nFormationCooldown;
  // An order of the army's own choosing binds the division for its hold time; then the division
  // is free for the army's next order.
  if (m_nHoldTime > 0 && --m_nHoldTime == 0) {
    m_dwOrderFlags &= ~DIV_FLAG_HOLD;
    m_bOrderedByArmy = false;
  }
  Think();
  if (m_nStepCount < 4) {
    ++m_nStepCount;
  } else {
    UpdateStrengthBand();
    m_nStepCount = 0;
  }
  CheckBattalionsDone();
  if (m_pArmy && !m_pArmy->m_Player.IsHuman()) CheckSpecialAbilities();
  return true;
}

void CDivision::CheckBattalionsDone() {
  int nFinished = 0, nBusy = 0, nNear = 0;
  for (CBattalion* b : m_BattList.m_lstBattalions) {
    if (b->m_bIsDestroyed) continue;
    if (b->m_bOrderComplete) {
      ++nFinished;
      b->m_nWaitCounter = 0;
      continue;
    }
    // Siege battalions fighting with most of their units are busy at their objective.
    if (b->m_bTacticActive || b->m_bMostlyInMelee || b->m_bStuck ||
        (b->IsSiegeType() && b->GetFightingShare() > 0.5)) {
      ++nBusy;
      b->m_nWaitCounter = 0;
      continue;
    }
    ++b->m_nWaitCounter;
    if (b->HasArrived()) {
      ++nNear;
      continue;
    }
    if (b->m_nWaitCounter > kDivisionWaitLimit) b->m_bStuck = true;
  }
  if (nFinished >= 1 && nFinished + nBusy + nNear == m_nBattalionCount) {
    m_Orientation = m_Action.m_Orientation;
    m_pFormation = m_Action.m_pFormation;
    (void)HandleOrder(nullptr, {});  // the next step or the idle alignment
  }
}

bool CDivList::Action() {
  for (CDivision* d : m_lstDivisions) (void)d->Action();  // withdrawn divisions just rest
  return true;
}
