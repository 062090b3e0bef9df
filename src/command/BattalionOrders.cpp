// A battalion commands its units only by handing each of them an order: the one routine every
// such order passes through, and the small order-giving steps built on it (sector responses,
// forming up in slots, the lead pair of the siege types, strayed units, enemy flags and the enemy
// lord).
#include <cstdint>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"

namespace {
// The unit behaviours the battalion's own orders carry.
constexpr int32_t kBehaviourEngage = 1;
// The one behaviour that GiveUnitOrder still passes to lost units, ladder carriers and units with
// a negative recall cooldown.
constexpr int32_t kBehaviourWithdraw = 5;
constexpr int32_t kBehaviourSeekAndEngage = 13;
constexpr int32_t kBehaviourAttackObject = 14;
constexpr int32_t kBehaviourLadder = 18;
// Unit state bit of a unit carrying a ladder; state bit of the wall-top layer.
constexpr uint32_t kStateCarriesLadder = 0x1;
constexpr uint32_t kStateWallTop = 0x10;

int64_t OrdersSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

bool OrdersWithin(const CPoint2i& a, const CPoint2i& b, int64_t r) {
  return OrdersSquaredDistance(a, b) < r * r;
}

int OrdersRandom(int nLo, int nHi, int nLine) { return RandomInt(nLo, nHi, 0, __FILE__, nLine); }

// A unit order of the battalion: no formation, no target army or division.
COrder NewUnitOrder(int32_t nType, const CPoint2i& pt, const COrientation& heading) {
  return COrder(__LINE__, __FILE__, nType, pt, -1, heading, ORDER_NEW, -1);
}
}  // namespace

// With bReplace the order becomes the unit's standing order; without it the unit is only led to
// the new point and keeps the order it had. An unconfirmed order is logged but still given, and a
// null unit is ignored.
void CBattalion::GiveUnitOrder(CUnit* pUnit, const COrder& given, bool bConfirm, bool bReplace,
                               int nLockFrames, CUnit* pIgnoredUnit) {
  if (!bConfirm) LogMessage(LOG_WARNING, "[CBattalion::GiveUnitOrder] order not confirmed\n");
  if (!pUnit) return;
  const bool bWithdraw = given.GetType() == kBehaviourWithdraw;
  if (!bWithdraw && ((pUnit->m_dwStateFlags & kStateCarriesLadder) ||
                     pUnit->m_Action.GetType() == kBehaviourLadder || pUnit->m_nRecallCooldown < 0))
    return;
  // The target moves to free ground; the battlefield's further correction of unit order points
  // has no rule of its own, so the free point is the unit's point.
  COrder order(given);
  if (m_pBattlefield)
    order.SetTargetPoint(m_pBattlefield->GetNearestFreePoint(order.GetTargetPoint(), 10000),
                         __LINE__, __FILE__);
  // A lost unit takes nothing but a withdrawal, in either mode.
  const bool bRefused = pUnit->m_bLost && !bWithdraw;
  if (bReplace) {
    if (!bRefused) {
      (void)pUnit->m_Order.SetFrom(__LINE__, __FILE__, &order);
      // A unit in a fight gets the order, but no path is planned for it now; its old path is only
      // marked invalid.
      if (pUnit->IsEngaged()) {
        pUnit->m_bPathInvalid = true;
      } else {
        (void)pUnit->PlanOrderPath(pIgnoredUnit);
        (void)pUnit->TakeNextOrder();
        pUnit->m_bReplanRequested = true;
      }
      // The lock is set only for a replaced order. A detour leaves the busy timer alone, so a
      // caller that wants a lock there sets it itself, as MoveLoneUnit does.
      pUnit->m_nBusyTimer = nLockFrames;
      pUnit->m_bInPlace = false;
    }
  } else if (!bRefused) {
    // A detour: the unit's path and action lead to the new point, its order stays.
    const COrder saved(pUnit->m_Order);
    (void)pUnit->m_Order.SetFrom(__LINE__, __FILE__, &order);
    (void)pUnit->PlanOrderPath(pIgnoredUnit);
    (void)pUnit->TakeNextOrder();
    // The detour order stood in m_Order only so that the path could be planned from it; the
    // standing order must come back before anything else reads it.
    pUnit->m_Order.CopyFrom(saved);
    pUnit->m_bInPlace = false;
  }
  pUnit->m_bReplanRequested = true;
}

void CBattalion::GiveUnitOrderByNumber(int nUnitNumber, const COrder& order, bool bConfirm,
                                       bool bReplace, int nLockFrames, CUnit* pIgnoredUnit) {
  GiveUnitOrder(m_UnitList.FindByNumber(nUnitNumber, false, true), order, bConfirm, bReplace,
                nLockFrames, pIgnoredUnit);
}

// The third argument says when the distance test of EngageSector applies: front and rear use it
// while the battalion holds its position, left and right while it does not. The left alone sends
// its units to the exact position of the target, without scatter.
void CBattalion::EngageFront() { EngageSector(0, true, true, 200); }
void CBattalion::EngageRear() { EngageSector(2, true, true, 50); }
void CBattalion::EngageLeft() { EngageSector(4, false, false, 50); }
void CBattalion::EngageRight() { EngageSector(5, false, true, 50); }

// Picks one band of the sector and sends each unit that isn't busy on a detour to an enemy in it,
// so the units' standing orders survive. The arrays hold three bands to a sector: band 1 of sector
// 4 is entry 13.
void CBattalion::EngageSector(int nSector, bool bHoldTestWhenHolding, bool bScatter,
                              int nLockFrames) {
  const int nIndex = nSector * 3 + ChooseBusiestBand(nSector);
  CUnitList& enemies = m_aSectorUnits[nIndex];
  const CRect2i& area = m_aSectorRects[nIndex];
  // A band too far from the order's target is not pursued.
  if (m_bHoldPosition == bHoldTestWhenHolding && IsFartherThan(area.GetCentre(), -100)) return;
  // Cleared before the choosing and again after the loop, so that marks from one round don't weigh
  // on the next.
  enemies.ResetTargetedBy();
  const bool bMayPursue = CanEngage();
  const int nLayer = GetPathClass();
  for (CUnit* u : m_UnitList.m_lstUnits) {
    if (u->IsBusy()) continue;
    CUnit* t = u->ChooseTargetInRect(area, &enemies, bMayPursue, nLayer);
    // Units fight on their own layer: battalion and target must both be on the wall top or both
    // off it.
    if (!t || (t->m_dwStateFlags & kStateWallTop) != (m_dwStateFlags & kStateWallTop)) continue;
    CPoint2i pt = t->m_ptPosition;
    // The point moves by up to 100 on each axis, while the heading below still looks to the
    // target's true position.
    if (bScatter) {
      const int dx = OrdersRandom(-100, 100, __LINE__);
      const int dy = OrdersRandom(-100, 100, __LINE__);
      pt = pt + CPoint2i(dx, dy);
    }
    GiveUnitOrder(u, NewUnitOrder(kBehaviourEngage, pt, COrientation(u->m_ptPosition, t->m_ptPosition)),
                  true, false, nLockFrames, nullptr);
  }
  enemies.ResetTargetedBy();
}

// A unit's number is its slot, which is why RenumberUnits keeps the living ones gapless. The
// heading is read from m_Action, so the action must be set before this is called.
void CBattalion::FormUpInSlots(int nOrderType, const CPoint2i& ptBase,
                               CBattFormation* pFormation) {
  if (!pFormation) return;
  const COrientation heading = m_Action.m_Orientation;
  const float fScale = GetSlotScale();
  // The list may not change under the loop: a unit's order never adds or removes units.
  for (CUnit* u : m_UnitList.m_lstUnits) {
    // Needed here as well as in GiveUnitOrder, which would let a withdrawal through to a lost
    // unit.
    if (u->m_bLost) continue;
    const int k = u->m_nUnitID;
    const CPoint2i pt = ptBase + pFormation->GetSlotOffset(k, heading, fScale);
    GiveUnitOrder(u, NewUnitOrder(nOrderType, pt, pFormation->GetSlotHeading(k, heading)), true,
                  true, 10, nullptr);
  }
}

// Sends unit 0 to a point just behind unit 1 when the order of unit 0 would lead it elsewhere.
// Nothing happens on the wall top, for other than siege types, or if either unit is missing or
// lost.
void CBattalion::KeepLeadPairTogether() {
  if ((m_dwStateFlags & kStateWallTop) || !IsSiegeType() || m_bIsDestroyed) return;
  CUnit* pLead = m_UnitList.FindByNumber(0, false, true);
  CUnit* pSecond = m_UnitList.FindByNumber(1, false, true);
  if (!pLead || !pSecond || pLead->m_nBusyTimer > 0 || pLead->m_bLost ||
      pLead->m_Order.GetType() == kBehaviourWithdraw || pSecond->m_bLost)
    return;
  if (!OrdersWithin(pLead->m_ptPosition, m_ptPosition, 600) || !pLead->IsCommandUnit()) return;
  if (OrdersWithin(pSecond->m_ptPosition, pLead->m_Order.GetTargetPoint(), 50)) return;
  // A vector of 50 along the action's heading; taken from the second unit's position it gives a
  // point 50 behind that unit. The copied order keeps the lead's order type and heading.
  CPoint2i back;
  back.SetFromPolar(m_Action.m_Orientation, 50.0, true);
  COrder order(__LINE__, __FILE__, pLead->m_Order);
  order.SetTargetPoint(pSecond->m_ptPosition - back, __LINE__, __FILE__);
  // The lock of 50 also holds off the next call, which returns while the lead's busy timer runs.
  GiveUnitOrder(pLead, order, true, true, 50, nullptr);
}

// With a unit given, only that one is brought back to the lead unit; with null, each stray in the
// list is. Command units are never sent.
void CBattalion::MoveLoneUnit(CUnit* pUnit) {
  const CPoint2i lead = GetLeadUnitPosition();
  auto send = [&](CUnit* u) {
    // Each axis gets its own offset of 100 to 200 to either side, such as 150 and -120, so the
    // units don't all head for the lead's own spot.
    int d[2];
    for (int& v : d)
      v = OrdersRandom(0, 1, __LINE__) >= 1 ? OrdersRandom(100, 200, __LINE__)
                                            : OrdersRandom(-200, -100, __LINE__);
    GiveUnitOrder(u, NewUnitOrder(kBehaviourSeekAndEngage, lead + CPoint2i(d[0], d[1]), m_Orientation),
                  true, false, 50, nullptr);
  };
  if (pUnit) {
    if (pUnit->IsCommandUnit() || OrdersWithin(pUnit->m_ptPosition, lead, 120)) return;
    send(pUnit);
    // The detour does not set the timer, so it is set here; it keeps EngageSector from redirecting
    // the unit while it runs.
    pUnit->m_nBusyTimer = 80;
    return;
  }
  for (CUnit* u : m_UnitList.m_lstUnits) {
    if (u->IsCommandUnit() || OrdersWithin(u->m_ptPosition, lead, 120) || u->m_bLost ||
        u->m_bMoveBehaviour)
      continue;
    send(u);
    u->m_nBusyTimer = 80;
  }
}

// Returns true once a unit has been handed an order for a flag, even if GiveUnitOrder then turns
// it down.
bool CBattalion::AttackEnemyArmyFlags() {
  if (!m_pArmy) return false;
  bool bOrdered = false;
  for (int a = 0; a < ARMY_MAX_ARMIES; ++a) {
    const CArmy* pEnemy = m_pArmy->m_apArmies[a];
    if (!pEnemy || m_pArmy->GetRelation(a) != 3) continue;
    for (CTerrain* pFlag : pEnemy->m_apFlags) {
      if (!pFlag || !pFlag->IsIntact()) continue;
      const CPoint2i f = pFlag->m_ptPosition;
      if (!OrdersWithin(f, m_ptPosition, 800)) continue;
      // Up to three units per flag. Those already acting against it are taken off, and the number
      // may fall below zero, in which case nobody is sent.
      int n = 3;
      // The three nearest free candidates within 100 of the flag, nearest first.
      CUnit* aCandidates[3] = {nullptr, nullptr, nullptr};
      // 10000 is 100 squared, the same limit as the range test below, so a unit that passes that
      // test always fits an empty place.
      int64_t aBounds[3] = {10000, 10000, 10000};
      for (CUnit* u : m_UnitList.m_lstUnits) {
        if (u->m_Action.m_pTarget == pFlag) --n;
        if (u->m_bLost || u->m_bFighting || !OrdersWithin(u->m_ptPosition, f, 100)) continue;
        const int64_t d = OrdersSquaredDistance(u->m_ptPosition, f);
        for (int s = 0; s < 3; ++s) {
          if (d >= aBounds[s]) continue;
          // Shifts from the back to make room. With 400, 900 and 2500 held, a new 600 takes the
          // second place, 900 moves to the third and 2500 drops out.
          for (int k = 2; k > s; --k) {
            aCandidates[k] = aCandidates[k - 1];
            aBounds[k] = aBounds[k - 1];
          }
          aCandidates[s] = u;
          aBounds[s] = d;
          break;
        }
      }
      for (int i = 0; i < n && i < 3 && aCandidates[i]; ++i) {
        CUnit* c = aCandidates[i];
        GiveUnitOrder(c, NewUnitOrder(kBehaviourAttackObject, f, COrientation(c->m_ptPosition, f)),
                      true, false, 10, nullptr);
        bOrdered = true;
      }
    }
  }
  return bOrdered;
}

// Returns true when the enemy lord is within 150 and the battalion's action allows the attack,
// even if no unit was free to be sent.
bool CBattalion::AttackEnemyLord() {
  if (IsSiegeType()) return false;
  CUnit* pLord = m_pArmy ? m_pArmy->GetEnemyLordUnit(false) : nullptr;
  if (!pLord) return false;
  switch (m_Action.GetType()) {
    case 2:
    case 4:
    case 16:
    case 0x10000:
    case 0x20000:
      break;
    default:
      if (!IsStationaryAction()) return false;
  }
  const CPoint2i e = pLord->m_ptPosition;
  if (!OrdersWithin(e, m_ptPosition, 150)) return false;
  int nFree = pLord->GetMaxAttackers() - pLord->m_lstAttackers.GetCount(false, false, -1);
  CUnitList queue;
  for (CUnit* u : m_UnitList.m_lstUnits) {
    if (nFree <= 0 || queue.GetCount(true, true, -1) > nFree) break;
    // Units already busy are passed over, but one that acts against the lord uses up one of his
    // free places.
    if (u->m_bLost || u->m_bFighting || u->m_Action.m_pTarget) {
      if (u->m_Action.m_pTarget == pLord) --nFree;
      continue;
    }
    // The unit's own order must also end near the lord, so that units on their way elsewhere are
    // not pulled off.
    if (!OrdersWithin(u->m_ptPosition, e, 150) || !OrdersWithin(u->m_Order.GetTargetPoint(), e, 150))
      continue;
    // The squared distance is below 22500 here, so it fits the narrower key.
    u->m_nSortKey = static_cast<int32_t>(OrdersSquaredDistance(u->m_ptPosition, e));
    queue.InsertSorted(u);
  }
  for (CUnit* u : queue.m_lstUnits)
    GiveUnitOrder(u, NewUnitOrder(kBehaviourEngage, e, COrientation(u->m_ptPosition, e)), true, false,
                  100, nullptr);
  queue.Clear(false);
  return true;
}
