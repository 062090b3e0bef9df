// A division carrying out one route step: every battalion gets an order for the step through
// its pending-order queue. On open ground the battalions keep their formation slots around the
// step's target; on broken ground, or near castle structures, each battalion gets a point of its
// own beside the target.
#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/DivFormationList.h"
#include "command/Division.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// The battlefield's kind list of castle parts and obstacles.
constexpr int kCastlePartsKindList = 2;
// Castle structures a division attacks, and the obstacles it may man instead.
constexpr uint32_t kStepStructureKinds = 0x1c000004;
constexpr uint32_t kStepObstacleKinds = 0x300008;
// Units a side offset counts at most.
constexpr int kSideOffsetUnits = 20;

// An id of -1 stands for a battalion without a formation; callers use this where no division
// formation assigns one by slot.
int BattFormationIDOf(const CBattalion* b) {
  return b->m_pFormation ? b->m_pFormation->GetFormationID() : -1;
}

// Takes `n` points off the front of the list (at least one) and returns the last one taken.
CPoint2i TakeNthDefencePoint(CPt2iList& points, int n) {
  // The list must hold at least one point, since the front is read before the emptiness test; both
  // callers check that first. Points passed over are dropped as well, so from five points n = 2
  // returns the second and leaves three. A list shorter than n yields its last point and ends up
  // empty.
  CPoint2i p = points.GetFirst();
  for (int k = 0; k < std::max(n, 1) && !points.IsEmpty(); ++k) p = points.PopFront();
  return p;
}

}  // namespace

// Battalions 0 and 3 lie on opposite sides of the point along y, battalions 1 and 2 along x, and
// the result is then turned around the point by the heading. The flip swaps the sides of 0 and 3
// only. Any other side number returns the point itself.
CPoint2i CDivision::GetSideOffsetPoint(CPoint2i pt, int nSide, int nUnits, COrientation heading,
                                       bool bFlip) const {
  // The distance grows with battalion size up to 20 units and shrinks when ExecuteStep found the
  // route obstructed: 8 units stand 56 away, or 40 on a blocked route, and 30 units count as 20,
  // giving 140 or 100.
  const int d = std::min(nUnits, kSideOffsetUnits) * (m_bRouteBlocked ? 5 : 7);
  CPoint2i p = pt;
  switch (nSide) {
    case 0:
      p.m_nY += bFlip ? d : -d;
      break;
    case 1:
      p.m_nX -= d;
      break;
    case 2:
      p.m_nX += d;
      break;
    case 3:
      p.m_nY += bFlip ? -d : d;
      break;
    default:
      break;
  }
  // The heading is taken in eighths of a circle, so the offsets turn in steps of 45 degrees: index
  // 3 turns them by 135.
  p.RotateAround(pt, heading.GetDirectionIndex(8, true) * 45.0, false);
  return p;
}

CPoint2i CDivision::GetBattalionSlotOffset(const CBattalion* pBatt, COrientation heading,
                                           const CDivFormation* pFormation) const {
  if (!pFormation) return CPoint2i(0, 0);
  const CPoint2i o = pFormation->GetSlotOffset(pBatt->m_nBattID, heading, GetFormationScale());
  if (pBatt->m_nUnitCount > 5 || pBatt->m_nBattType == 4 || pBatt->m_nBattType == 7) return o;
  // A zero offset has no direction to scale along, so it is returned before the length is used.
  if (o == CPoint2i(0, 0)) return o;
  // Small battalions stand closer to the centre.
  const double dLength = std::sqrt(static_cast<double>(o.m_nX) * o.m_nX +
                                   static_cast<double>(o.m_nY) * o.m_nY);
  // The factor is an eighth per unit: with 4 units an offset of length 100 becomes 50. At most 5
  // units get here, so the factor never exceeds 0.625.
  return CPoint2i::MakeScaledDirection(o, dLength * (pBatt->m_nUnitCount * 0.125));
}

// Takes ownership of the order and passes it to the battalion's own queue. A missing battalion or
// a null order returns false and changes nothing.
bool CDivision::GiveBattalionOrder(int nBattID, std::unique_ptr<COrder> pOrder,
                                   SBattalionOrderOptions options) {
  CBattalion* b = m_BattList.FindByNumber(nBattID, true, true);
  if (!b || !pOrder) return false;
  if (options.bClearPending) b->m_PendingOrders.Clear();
  // The target is moved to a free point before anything reads the order, so the current order, a
  // first action and the queued order share the same point.
  pOrder->SetTargetPoint(GetFreePointNear(pOrder->GetTargetPoint()), __LINE__, __FILE__);
  if (options.bSetCurrent) b->m_Order.SetFrom(__LINE__, __FILE__, pOrder.get());
  // A battalion without an action takes this order as its action before HandleOrder runs. Both
  // this and the current order must be set above that call, because the order is moved away there.
  if (b->m_Action.GetType() == ACTION_NONE) {
    b->m_Action.Set(__LINE__, __FILE__, pOrder->GetType(), pOrder->GetTargetPoint(),
                    pOrder->m_Orientation);
    b->m_Action.m_pFormation = b->m_pFormation;
  }
  const bool bResult = b->HandleOrder(std::move(pOrder), options.bNewOrder);
  if (options.bResume) b->m_bResumeOrder = true;
  return bResult;
}

// Open-ground placement of one battalion: target plus slot offset, with the offset shortened for
// small battalions, and the heading and battalion formation of the slot.
bool CDivision::PlaceBattalionInSlot(CBattalion* pBatt, int nType, bool bCanAttack, bool bLast) {
  const int i = pBatt->m_nBattID;
  const CDivFormation* f = m_Action.m_pFormation;
  const CPoint2i target = m_Action.GetTargetPoint();
  const COrientation& ah = m_Action.m_Orientation;
  const CPoint2i slot = f ? target + f->GetSlotOffset(i, ah, GetFormationScale()) : target;
  CPoint2i pt;
  COrientation heading;
  // A lone battalion is sent to the target itself rather than to a slot beside it, unless it has
  // completed its order and its action already points at the slot.
  const bool bSingleNotInSlot =
      m_nBattalionCount == 1 &&
      (!pBatt->m_bOrderComplete || pBatt->m_Action.GetTargetPoint() != slot);
  if (bSingleNotInSlot || !f) {
    pt = target;
    heading = ah;
  } else {
    pt = target + GetBattalionSlotOffset(pBatt, ah, f);
    heading = f->GetSlotHeading(i, ah);
  }
  if (m_pBattlefield) pt = m_pBattlefield->AdjustTargetForClearLine(pt, target, heading);
  const int32_t nBattFormation = f ? f->m_anBattFormationIDs[i] : BattFormationIDOf(pBatt);
  auto o = std::make_unique<COrder>(__LINE__, __FILE__, nType, pt, nBattFormation, heading,
                                    ORDER_NEW, -1);
  // Only the last step overwrites the battalion's current order. Until then that order keeps the
  // final point and heading from StartOrder, while the steps pass through the pending queue.
  const bool bResult = GiveBattalionOrder(
      i, std::move(o), {.bClearPending = true, .bNewOrder = true, .bSetCurrent = bLast});
  pBatt->m_bCanAttack = bCanAttack;
  return bResult;
}

// A castle defender takes no formation slots here: each battalion is sent again to the point and
// heading of its own current order, which StartOrder chose, and only the type follows the
// division's action.
bool CDivision::AttackStructureWithAll() {
  int32_t an[DIVISION_MAX_BATTALIONS];
  auto all = [&](int32_t t) { std::fill(an, an + DIVISION_MAX_BATTALIONS, t); };
  switch (m_Action.GetType()) {
    case 1:
      all(4);
      break;
    case 2:
      all(2);
      break;
    case 4:
      // The outer battalions 0 and 3 get type 8 and the middle ones type 2, the same split as in
      // GetBattalionOrders; the two tables need to stay in step.
      an[0] = an[3] = 8;
      an[1] = an[2] = 2;
      break;
    case 8:
      all(ORDER_FORMATION);
      break;
    case 16:
      all(256);
      break;
    case 64:
      all(32);
      break;
    case 128:
    case 1024:
      all(2048);
      break;
    case 256:
      all(4096);
      break;
    default:
      // Types 32 and 4096 hold as the order start gives them: type 8, like every other.
      all(8);
      break;
  }
  const bool bHuman = m_pArmy && m_pArmy->m_Player.IsHuman();
  bool bResult = false;
  for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i) {
    CBattalion* b = m_BattList.FindByNumber(i, true, bHuman);
    if (!b) continue;
    auto o =
        std::make_unique<COrder>(__LINE__, __FILE__, an[i], b->m_Order.GetTargetPoint(),
                                 BattFormationIDOf(b), b->m_Order.m_Orientation, ORDER_NEW, -1);
    bResult = GiveBattalionOrder(i, std::move(o),
                                 {.bClearPending = true, .bNewOrder = true, .bSetCurrent = true});
    b->m_bCanAttack = true;
    // CheckBattalionsDone counts a stuck battalion as busy, so it does not hold the division back,
    // though at least one battalion must still finish before the next step.
    b->m_bStuck = true;
  }
  return bResult;
}

// Expects the action to be filled from the step and the step already removed from the list, as
// HandleOrder does. The result is that of the last battalion ordered, or false when none was.
bool CDivision::ExecuteStep(bool bLast) {
  m_nStepFlags = 0;
  const CBattalion* b0 = m_BattList.FindByNumber(0, true, true);
  const CUnit* pLead = b0 ? b0->GetLeadUnit(false, true, false) : nullptr;
  const CPoint2i lead = pLead ? pLead->m_ptPosition : m_ptPosition;
  const bool bDefender = m_pArmy && m_pArmy->m_bIsCastleDefender;

  // Cleared first, so that a failed route search counts as not blocked; GetSideOffsetPoint reads
  // the flag later in the same step.
  m_bRouteBlocked = false;
  m_Route.RemoveAll();
  if (m_pBattlefield &&
      m_pBattlefield->FindRoute(lead, m_Action.GetTargetPoint(), bDefender, 3000, &m_Route))
    m_bRouteBlocked = m_pBattlefield->IsRouteObstructed(m_Route);

  // This test must come before the next one: IsOnOpenGround is false whenever flag 0x10 is set, so
  // a defender would otherwise be spread out as on broken ground.
  if ((m_dwStateFlags & 0x10) && bDefender) return AttackStructureWithAll();
  if (!IsOnOpenGround()) return ExecuteBrokenGroundStep(bLast);

  bool bResult = false;
  auto slotOrders = [&](int32_t nType, bool bCanAttack) {
    for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i)
      if (CBattalion* b = m_BattList.FindByNumber(i, true, true))
        bResult = PlaceBattalionInSlot(b, nType, bCanAttack, bLast);
  };
  // Unlike slotOrders, this takes the slots from a linked variant of the action's formation, and
  // does not shorten the offsets of small battalions. Without any formation all battalions go to
  // the target.
  auto formationChange = [&](int32_t nType, bool bLinkedFrom) {
    const CDivFormation* actionFormation = m_Action.m_pFormation;
    const CDivFormation* f = ChooseFormationVariant(
        bLinkedFrom, actionFormation ? actionFormation->GetFormationID() : -1, false);
    if (!f) f = m_pFormation;
    const CPoint2i target = m_Action.GetTargetPoint();
    const COrientation& ah = m_Action.m_Orientation;
    for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i) {
      CBattalion* b = m_BattList.FindByNumber(i, true, true);
      if (!b) continue;
      CPoint2i pt = f ? target + f->GetSlotOffset(i, ah, GetFormationScale()) : target;
      COrientation heading = f ? f->GetSlotHeading(i, ah) : ah;
      if (m_nBattalionCount == 1 &&
          (!b->m_bOrderComplete || b->m_Action.GetTargetPoint() != pt)) {
        pt = target;
        heading = ah;
      }
      const int32_t nBattFormation = f ? f->m_anBattFormationIDs[i] : BattFormationIDOf(b);
      auto o = std::make_unique<COrder>(__LINE__, __FILE__, nType, pt, nBattFormation, heading,
                                        ORDER_NEW, -1);
      bResult = GiveBattalionOrder(
          i, std::move(o), {.bClearPending = true, .bNewOrder = true, .bSetCurrent = bLast});
      b->m_bCanAttack = true;
    }
  };

  switch (m_Action.GetType()) {
    case ORDER_CHARGE:
      m_pFormation = m_Action.m_pFormation;
      slotOrders(4, true);
      break;
    case ORDER_ATTACK:
      m_pFormation = m_Action.m_pFormation;
      slotOrders(2, true);
      break;
    case 8:
      formationChange(ORDER_FORMATION, true);
      break;
    case ORDER_MOVE: {
      const int32_t id = m_Action.m_pFormation ? m_Action.m_pFormation->GetFormationID() : -1;
      // The mask covers types 1, 2, 4, 8, 1024, 2048 and 4096, so a move made for an order of type
      // 2 uses the linked formation. The variant only becomes the division's formation; the slots
      // still come from the action's formation.
      const bool bLinked = (m_Order.GetType() & 0x1c0f) || id == -999 || id == 8;
      if (CDivFormation* f = ChooseFormationVariant(bLinked, id, false)) m_pFormation = f;
      slotOrders(256, true);
      break;
    }
    case ORDER_REGROUP:
      m_pFormation = m_Action.m_pFormation;
      slotOrders(32, true);
      break;
    case ORDER_STAND_GROUND:
      m_pFormation = m_Action.m_pFormation;
      slotOrders(2048, false);
      break;
    case ORDER_RETREAT:
      m_pFormation = m_Action.m_pFormation;
      slotOrders(4096, false);
      break;
    case 1024:
      formationChange(2048, false);
      m_nFallBackRearm = 150;
      break;
    case 2048:
      // Set before the call, because formationChange falls back on the division's formation when
      // the action has none.
      m_pFormation = m_Action.m_pFormation;
      formationChange(8, true);
      break;
    case ORDER_DEFENSE:
      m_pFormation = m_Action.m_pFormation;
      slotOrders(8, true);
      break;
    default:
      break;
  }
  return bResult;
}

// Battalions get points beside the target one after another. The first one that reaches the wall
// check may fill a list of defence points, and those after it draw from that list until it is
// empty.
bool CDivision::ExecuteBrokenGroundStep(bool bLast) {
  const SBattalionOrders kinds = GetBattalionOrders(m_Action.GetType(), m_Order.GetType());
  const bool bFlip = kinds.bUseLinkedFrom;
  const CDivFormation* f = m_Action.m_pFormation;
  if (!f && m_pFormationList) f = static_cast<const CDivFormation*>(m_pFormationList->GetFirst());
  const CPoint2i target = m_Action.GetTargetPoint();
  const COrientation& ah = m_Action.m_Orientation;
  const CPoint2i t = GetFreePointNear(target);
  COrientation h;
  CPt2iList w;
  int per = 0;
  m_bWaitForBattalions = false;
  // The current step has already left the list, so its front is the step after this one.
  const CPoint2i next = m_StepList.GetFrontTargetPoint();
  const COrientation nextHeading = m_StepList.GetFrontOrientation();
  bool bWallCheckArmed = true;

  CTerrain* s = FindStructureAt(t, nullptr);
  CTerrain* e[4] = {nullptr, nullptr, nullptr, nullptr};
  if (s) {
    CTerrainList objects;
    (void)GetStructureAttackObjects(0, s, t, objects);  // only the list is used
    // With all four entries present, the first and last are the same object, so battalions 0 and 3
    // share it.
    if (objects.GetCount() == 4) {
      int i = 0;
      for (CTerrain* o : objects.m_lstObjects) e[i++] = o;
    }
  }
  const bool bHuman = m_pArmy && m_pArmy->m_Player.IsHuman();
  const float fScale = GetFormationScale();

  bool bResult = false;
  for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i) {
    CBattalion* b = m_BattList.FindByNumber(i, true, bHuman);
    if (!b) continue;
    const int32_t nBattFormation = f ? f->m_anBattFormationIDs[i] : BattFormationIDOf(b);
    const COrientation slotHeading = f ? f->GetSlotHeading(i, ah) : ah;
    bool bKeep = false;
    CPoint2i p;
    if (!w.IsEmpty()) {
      p = TakeNthDefencePoint(w, per);
      h = slotHeading;
    } else {
      if (s) m_bWaitForBattalions = true;
      if (s && e[1] && e[2])
        p = e[i]->m_ptPosition;
      else
        p = GetSideOffsetPoint(t, i, b->m_nUnitCount, ah, bFlip);
      if (next != CPoint2i(-1000, -1000)) {
        const CPoint2i p2 = GetSideOffsetPoint(next, i, b->m_nUnitCount, nextHeading, bFlip);
        // A battalion closer to its point for the next step than this step's point is skips ahead:
        // standing 100 from it, with this step's point 200 away, it goes there directly.
        if (GetPointDistance(b->m_ptPosition, p2) < GetPointDistance(p, p2)) {
          p = p2;
          bKeep = true;
        }
      }
      const CPoint2i q = f ? target + f->GetSlotOffset(i, ah, fScale) : target;
      if (m_nBattalionCount == 1 &&
          (!b->m_bOrderComplete || b->m_Action.GetTargetPoint() != q)) {
        p = target;
        h = ah;
      } else {
        h = slotHeading;
        // The search runs at most once per step, and only for a division holding a stance.
        if (bWallCheckArmed && m_bHoldingStance && m_pBattlefield) {
          bWallCheckArmed = false;
          CRect2i r = GetOwnAreaUnion();
          // The division's present area is moved onto the target, to count the castle parts where
          // it is going to stand.
          r.CenterOn(t);
          const int n = m_pBattlefield->m_aTerrainByKind[kCastlePartsKindList].CountInRect(r);
          if (n > (GAME_IsIrda() ? 5 : 1)) {
            const CRect2i c = GetConcentrationRect();
            const bool bStructureAtT = !GAME_IsIrda() && FindStructureAt(t, nullptr);
            CTerrainList candidates;
            m_pBattlefield->GetTerrainObjectsInRect(
                c, &candidates, bStructureAtT ? kStepStructureKinds : kStepObstacleKinds);
            // The mask covers order types 32, 128, 512 and 8192. Only in this case does the
            // battalion that ran the search take a point too; otherwise it keeps its side point
            // and the list serves those after it.
            bool d4 = m_nDivType == 4 && (m_Order.GetType() & 0x22a0);
            (void)m_pBattlefield->GetNearestDefensePoint(t, candidates, &w, 300, 0, d4, 15);
            if (!w.IsEmpty())
              m_bWaitForBattalions = true;
            else
              d4 = false;
            // Seven points for three battalions give 2 each. Two points give 0, which
            // TakeNthDefencePoint raises to one, so the third battalion may find the list empty
            // and get a side point.
            per = m_nBattalionCount > 0 ? w.GetCount() / m_nBattalionCount : 0;
            if (d4) {
              p = TakeNthDefencePoint(w, per);
              h = slotHeading;
            }
          }
        }
      }
    }
    if (m_pBattlefield) p = m_pBattlefield->AdjustTargetForClearLine(p, t, ah);
    auto o = std::make_unique<COrder>(__LINE__, __FILE__, kinds.anTypes[i], p, nBattFormation, h,
                                      ORDER_NEW, -1);
    bResult = GiveBattalionOrder(i, std::move(o),
                                 {.bClearPending = true, .bNewOrder = true, .bSetCurrent = bLast});
    b->m_bCanAttack = true;
    // A battalion that skipped ahead counts as busy, so the division does not wait for it at this
    // step; for the others the mark is cleared.
    b->m_bStuck = bKeep;
  }
  return bResult;
}
