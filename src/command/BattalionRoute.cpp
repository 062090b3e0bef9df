// How a battalion turns its division's orders into orders for its units: the queue of pending
// orders, the route legs to an order's target, the action of the front leg and the units'
// deployment for it, and the completion check that starts the next leg and, at the end, tells
// the division once.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/BattFormation.h"
#include "command/BattFormationList.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// The battalion formation whose slots spread units off open ground.
constexpr int32_t kSpreadFormationID = 16;
// More legs than this end the planning of one order.
constexpr int kMaxLegs = 1000;
// Division state bit: its current order aims at a castle structure.
constexpr uint32_t kDivAimsAtStructure = 0x10;

int64_t RouteSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

bool RouteWithin(const CPoint2i& a, const CPoint2i& b, int64_t r) {
  return RouteSquaredDistance(a, b) < r * r;
}

double RouteDistance(const CPoint2i& a, const CPoint2i& b) {
  return std::sqrt(static_cast<double>(RouteSquaredDistance(a, b)));
}

int RouteRandom(int nLo, int nHi, int nLine) { return RandomInt(nLo, nHi, 0, __FILE__, nLine); }

// The direction from a to b turned to the nearest of 16 headings.
COrientation SnappedHeading16(const CPoint2i& a, const CPoint2i& b) {
  return COrientation(16, COrientation(a, b).GetDirectionIndex(16, true));
}

// The vector of the length from a towards b.
CPoint2i StepTowards(const CPoint2i& a, const CPoint2i& b, double dLength) {
  CPoint2i v;
  v.SetToLength(b - a, dLength);
  return v;
}

// The turn between two headings, 0..180 degrees.
double TurnDegrees(const COrientation& a, const COrientation& b) {
  // Takes the shorter way round: 350 and 10 differ by 340, which gives a turn of 20.
  double d = std::fabs(static_cast<double>(a.GetHeading()) - b.GetHeading());
  return d > 180.0 ? 360.0 - d : d;
}

std::unique_ptr<COrder> NewLeg(int32_t nType, const CPoint2i& pt, int32_t nFormationID,
                               const COrientation& heading) {
  return std::make_unique<COrder>(__LINE__, __FILE__, nType, pt, nFormationID, heading, ORDER_NEW,
                                  -1);
}

// Takes its bounds in either order, because DeployUnits passes depths whose signs change with side
// and facing.
int UniformBetween(int a, int b, int nLine) {
  return RouteRandom(std::min(a, b), std::max(a, b), nLine);
}
}  // namespace

// Moves the battalion on by one step. Legs in hand come first, then pending orders, then an order
// to resume, and last the hold on the target. A null order means "go on with what there is", as
// CheckOrderDone uses it. False comes back only when the unit count is zero, and the given order
// is then dropped.
bool CBattalion::HandleOrder(std::unique_ptr<COrder> pGiven, bool bNewOrder) {
  // The pending list owns the order once it takes it; until then a refusal drops it.
  COrder* pOrder = pGiven.get();
  if (pOrder && m_pBattlefield)
    pOrder->SetTargetPoint(m_pBattlefield->GetNearestFreePoint(pOrder->GetTargetPoint(), 10000),
                           __LINE__, __FILE__);
  if (m_UnitList.GetCount(true, true, -1) == 0) return false;
  m_bStuck = false;
  m_PendingOrders.AddTail(std::move(pGiven));
  if (bNewOrder) {
    // The same order again while units fight: the legs in progress go, the order is resumed.
    const bool bRepeat =
        pOrder && m_PrevOrder.GetType() == pOrder->GetType() &&
        RouteWithin(m_PrevOrder.GetTargetPoint(), pOrder->GetTargetPoint(), 200) &&
        GetFightingShare() > 0.0 &&
        m_PrevOrder.m_Orientation.GetStepDifference16(pOrder->m_Orientation) == 0;
    // Only the legs and waypoints go; the order just added stays pending. For a repeat it waits
    // there until the next call plans it, so the fighting units are not redirected now.
    m_OrderList.Clear();
    m_WaypointList.RemoveAll();
    if (bRepeat) {
      m_bResumeOrder = true;
      return true;
    }
    // The order this one repeats is kept by the division when it hands out a new order: the
    // legs, holds and tactics that pass through here must not take its place.
  }
  if (!m_OrderList.IsEmpty()) {
    StartFrontOrder();
    return true;
  }
  // PlanRoute makes at least one leg from an order, so the nested call finds a leg and starts it.
  if (!m_PendingOrders.IsEmpty()) {
    (void)PlanRoute(m_PendingOrders.PopFront());
    return HandleOrder(nullptr, false);
  }
  if (m_bResumeOrder && m_Order.GetType() != -1) {
    auto pCopy = std::make_unique<COrder>(__LINE__, __FILE__, m_Order);
    UpdateEngageRange();
    m_PendingOrders.Clear();
    (void)HandleOrder(std::move(pCopy), true);
    // Set after the nested call, because that call may raise m_bResumeOrder again when it takes
    // the copy for a repeat.
    m_nTacticKind = 1;
    m_bResumeOrder = false;
    m_bTacticActive = false;
    m_nTacticCountdown = 0;
    return true;
  }
  // Nothing left to do: the battalion holds on its target.
  const int nOrderType = m_Order.GetType();
  // The hold keeps 0x800 as it is, turns types with bit 2 or 0x20000 into 2 and the rest into 8:
  // an order of type 4 ends in 8. Type -1, no order, has every bit set and so gives 2.
  const int nWanted = nOrderType == 0x800 ? 0x800 : ((nOrderType & (2 | 0x20000)) ? 2 : 8);
  if (m_Action.GetType() == nWanted) {
    // The flag makes the report happen once; StartFrontOrder lowers it when a new leg begins.
    if (!m_bOrderComplete) {
      // Finished first, so that the division counts this battalion done when it looks.
      m_bOrderComplete = true;
      if (m_pDivision) m_pDivision->CheckBattalionsDone();
    }
  } else {
    // The hold is itself sent through as a new order. When its units are in place, the next call
    // finds the wanted action type and takes the branch above, which reports the order done.
    m_Action.SetType(nWanted);
    // A battalion that never had an action holds where it stands, in its own formation, rather
    // than at the point that stands for none.
    if (m_Action.GetTargetPoint() == CPoint2i(-1000, -1000)) {
      m_Action.SetTargetPoint(m_ptPosition, __LINE__, __FILE__);
      m_Action.m_Orientation = m_Orientation;
    }
    if (!m_Action.m_pFormation) m_Action.m_pFormation = m_pFormation;
    auto pHold = std::make_unique<COrder>();
    m_Action.MakeOrder(__LINE__, __FILE__, *pHold);
    (void)HandleOrder(std::move(pHold), true);
  }
  m_bTacticActive = false;
  m_nTacticCountdown = 0;
  return true;
}

// Turns the front leg into the current action and sends the units off. The action must be complete
// before the units are deployed, since FormUpInSlots and DeployUnits read their heading from it.
void CBattalion::StartFrontOrder() {
  COrder* pOrder = m_OrderList.GetFront();
  if (!pOrder) return;
  CBattFormation* pFormation =
      m_pFormationList
          ? static_cast<CBattFormation*>(m_pFormationList->FindByID(pOrder->m_nFormationID))
          : nullptr;
  if (!pFormation) {
    LogMessage(LOG_ERROR,
               "[CBattalion::StartFrontOrder] formation %d not found. Army %d, Div %d, Batt %d\n",
               pOrder->m_nFormationID, m_nArmyID, m_nDivID, m_nBattID);
    pFormation = m_pFormation;
  }
  (void)m_Action.Set(__LINE__, __FILE__, pOrder->GetType(), pOrder->GetTargetPoint(),
                     pOrder->m_Orientation);
  m_Action.m_pFormation = pFormation;
  m_bOrderComplete = false;
  // The list owns the leg, so pOrder must not be used after this; everything needed has been
  // copied into m_Action.
  m_OrderList.RemoveFront();
  const int nBehaviour = GetUnitBehaviourForAction(m_Action.GetType());
  // The fallback to the battalion's own formation can still be null, and DeployUnits then takes
  // over even on open ground.
  if (pFormation && IsOnOpenGround())
    FormUpInSlots(nBehaviour, m_Action.GetTargetPoint(), pFormation);
  else
    DeployUnits(nBehaviour, m_Action.GetTargetPoint(), pFormation);
}

int CBattalion::GetUnitBehaviourForAction(int nActionType) const {
  switch (nActionType) {
    case 2:
    case 0x10000:
    case 0x20000:
      return IsSiegeType() ? 11 : 1;
    case 4:
      return IsSiegeType() ? 11 : 2;
    case 8:
      return 11;
    case 32:
    case 256:
      return 0;
    case 0x800:
      return 3;
    // The withdraw behaviour, which GiveUnitOrder also lets through to ladder carriers and lost
    // units.
    case 0x1000:
      return 5;
    default:
      // No rule for this action: the units stand (hold) where they are sent.
      LogMessage(LOG_WARNING,
                 "[CBattalion] no unit behaviour for action type 0x%x. Army %d, Div %d, Batt %d\n",
                 static_cast<unsigned>(nActionType), m_nArmyID, m_nDivID, m_nBattID);
      return 0;
  }
}

// Builds the list of legs, each starting where the one before it ends, with the given order itself
// as the last. The route is shared by the calls to PlanNextLeg, which fill it once and then use up
// its waypoints.
bool CBattalion::PlanRoute(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return false;
  m_OrderList.Clear();
  m_WaypointList.RemoveAll();
  CPoint2i start = m_pBattlefield ? m_pBattlefield->GetNearestFreePoint(ComputeCentre(), 10000)
                                  : ComputeCentre();
  COrientation heading = m_Orientation;
  CPt2iList route;
  for (;;) {
    std::unique_ptr<COrder> pLeg = PlanNextLeg(start, heading, *pOrder, route);
    const bool bFinal = !pLeg;
    // pOrder is empty after this, so the loop must end in the same pass; the next one would read
    // through it.
    if (bFinal) pLeg = std::move(pOrder);
    if (m_pBattlefield)
      pLeg->SetTargetPoint(m_pBattlefield->GetNearestFreePoint(pLeg->GetTargetPoint(), 10000),
                           __LINE__, __FILE__);
    // Read after the move to free ground and before the leg is handed to the list, so the next leg
    // starts from the point really used.
    start = pLeg->GetTargetPoint();
    heading = pLeg->m_Orientation;
    m_OrderList.AddTail(std::move(pLeg));
    // Past the leg limit the final order never becomes a leg and goes with pOrder.
    if (bFinal || m_OrderList.GetCount() > kMaxLegs) break;
  }
  return true;
}

// Returns the next leg before the final order, or null when the final order can follow directly.
// Null therefore also covers a path that can't be found: the battalion then goes straight for the
// target.
std::unique_ptr<COrder> CBattalion::PlanNextLeg(const CPoint2i& ptStart,
                                                const COrientation& heading, const COrder& final,
                                                CPt2iList& route) {
  const CPoint2i target = final.GetTargetPoint();
  const int nType = final.GetType();
  const int32_t nFormationID = final.m_nFormationID;
  // An approach of type 256 stops 200 short of the target, and the final order covers the rest.
  // From 1000 away that makes one leg of 800; the next call starts within 300 and returns null.
  if (nType == 0x20000) {
    if (RouteWithin(ptStart, target, 300)) return nullptr;
    const CPoint2i p = target + StepTowards(target, ptStart, 200.0);
    return NewLeg(256, p, nFormationID, COrientation(ptStart, p));
  }
  if (nType & (32 | 4096)) return nullptr;
  // True on the first call, and again if the waypoints have been used up before the target; the
  // path is then planned afresh from the new start.
  if (route.IsEmpty()) {
    if (!m_pBattlefield ||
        !m_pBattlefield->GetUnitPath(ptStart, target, &route, GetPathClass(), false, false,
                                     nullptr)) {
      route.RemoveAll();
      return nullptr;
    }
    // Two points are just the start and the target, so a type 4 order has a straight way and needs
    // no legs.
    if (route.GetCount() == 2 && nType == 4) {
      route.RemoveAll();
      return nullptr;
    }
    (void)route.PopFront();  // the start point
  }
  // The last stretch, to the target itself, belongs to the final order.
  if (route.IsEmpty() || route.GetFirst() == target) return nullptr;
  const CPoint2i w = route.GetFirst();
  const double d = RouteDistance(ptStart, w);
  std::unique_ptr<COrder> pLeg;
  bool bReachesWaypoint = false;
  if (d < 300.0) {
    // A turn about: the battalion turns in two steps, first to the waypoint.
    if (std::fabs(TurnDegrees(heading, final.m_Orientation) - 180.0) > 11.25) return nullptr;
    pLeg = NewLeg(nType, w, nFormationID, COrientation(ptStart, w));
    bReachesWaypoint = true;
  } else if (d < 600.0 || (m_pDivision && m_pDivision->m_bCommandFlag && !m_bTacticActive)) {
    // The waypoint stays in the route, so the next call steps towards it again: from 550 away, one
    // step leaves 350 and a second leaves 150, where the short-distance rule above takes over.
    pLeg = NewLeg(nType, ptStart + StepTowards(ptStart, w, 200.0), nFormationID,
                  SnappedHeading16(ptStart, w));
  } else {
    pLeg = NewLeg(256, w, nFormationID, SnappedHeading16(ptStart, w));
    bReachesWaypoint = true;
  }
  CPoint2i p = pLeg->GetTargetPoint();
  if (m_pBattlefield) p = m_pBattlefield->GetNearestFreePoint(p, 10000);
  // The move to free ground can throw the point back to the start, which would give a leg that
  // goes nowhere. Steps of 25 towards the waypoint, 25 at most, try to get it clear.
  for (int i = 0; i < 25 && p == ptStart; ++i) {
    p = p + StepTowards(ptStart, w, 25.0);
    if (m_pBattlefield) p = m_pBattlefield->GetNearestFreePoint(p, 10000);
  }
  // A leg must end nearer to the target than it starts and not within 50 of it; otherwise the
  // final order takes over. This keeps the planning from going round in circles.
  if (RouteWithin(p, target, 50) ||
      RouteSquaredDistance(p, target) >= RouteSquaredDistance(ptStart, target))
    return nullptr;
  pLeg->SetTargetPoint(p, __LINE__, __FILE__);
  if (bReachesWaypoint) (void)route.PopFront();
  return pLeg;
}

// Places the units when there is no formation or no open ground. Unit 0 goes to the target itself;
// the others go to defence points if some were found, else to the slots of the spread formation,
// else to the target too.
void CBattalion::DeployUnits(int nBehaviour, const CPoint2i& ptTarget,
                             CBattFormation* /*pFormation*/) {
  m_bManningDefences = false;
  const bool bStructure = m_pDivision && (m_pDivision->m_dwStateFlags & kDivAimsAtStructure);
  const bool bDefender = m_pArmy && m_pArmy->m_bIsCastleDefender;
  const int nDivOrder = m_pDivision ? m_pDivision->GetOrderType() : -1;
  // Defence points are sought only while the battalion is little engaged. Either a castle
  // defender's division has a fitting order not aimed at a structure, or this is the last leg of
  // an order that is. Without a division the order type is -1, which passes the bit test.
  const bool bConsider =
      m_pBattlefield && m_dEngagement <= 0.25 &&
      ((bDefender && (nDivOrder & 0x280) && !bStructure) ||
       (ptTarget == m_Order.GetTargetPoint() && bStructure));

  CTerrainList objects;
  CPt2iList points;
  int nDepth = 20;
  int nQuota = 0;
  if (bConsider) {
    uint32_t dwKinds = TERRAIN_FLAGS | TERRAIN_WALL;
    if (!GAME_IsIrda()) {
      CTerrainList structures;
      if (m_pBattlefield->GetStructureAtPoint(ptTarget, &structures) ||
          m_pBattlefield->GetGateRoofAt(ptTarget, true, 1, 0)) {
        dwKinds = TERRAIN_CASTLE_STRUCTURES | TERRAIN_GATE;
        nDepth = 0;
      }
    }
    // With an engage range of 200 the square reaches 100 to each side of the target, or 300 when
    // the division aims at a structure.
    const int nSide = bStructure ? 3 * m_nEngageRange : m_nEngageRange;
    const CRect2i square(ptTarget.m_nX - nSide / 2, ptTarget.m_nY - nSide / 2,
                         ptTarget.m_nX + nSide / 2, ptTarget.m_nY + nSide / 2);
    m_pBattlefield->GetTerrainObjectsInRect(square, &objects, dwKinds);
    if (!objects.IsEmpty()) {
      int nRadius = 2 * m_nEngageRange;
      uint32_t dwSkip = bStructure ? 0x300008u : 0x1C000008u;
      bool bCluster = false;
      int nClusterSize = 10;
      if (IsSiegeType()) {
        nRadius = m_nDivID == 0 ? 375 : static_cast<int>(2.5 * m_nEngageRange);
        dwSkip = bStructure ? 0x300008u : 0x1C300004u;
        bCluster = true;
        nClusterSize = bStructure ? 2 : 1;
      }
      (void)m_pBattlefield->GetNearestDefensePoint(ptTarget, objects, &points, nRadius, dwSkip,
                                                  bCluster, nClusterSize);
      if (!points.IsEmpty() && m_nUnitCount > 0) {
        // Taken before the list is lengthened. 25 points for 10 units give a quota of 2; 4 points
        // give 0, and the list is then repeated until it holds 12. The copy is needed because
        // points grows while it is being appended.
        nQuota = points.GetCount() / m_nUnitCount;
        const CPt2iList once(points);
        while (points.GetCount() < m_nUnitCount) points.Append(once);
        m_bManningDefences = true;
      }
    }
  }

  // The facing: along (defenders) or against (attackers) the castle object nearest the target.
  CTerrain* pNearest = objects.IsEmpty() ? nullptr : objects.FindNearest(ptTarget, INT_MAX, 0);
  COrientation facing = m_Action.m_Orientation;
  if (pNearest) facing = bDefender ? pNearest->GetOrientation() : pNearest->GetOrientation().GetOpposite();

  const CBattFormation* pSpread =
      m_pFormationList
          ? static_cast<CBattFormation*>(m_pFormationList->FindByID(kSpreadFormationID))
          : nullptr;
  const float fScale = GetSlotScale();
  // Slot 0 is left out because unit 0 stands on the target point.
  int nSlot = 1;
  bool bFirstServed = true;
  const int nCount = m_nUnitCount;
  // Numbers below m_nUnitCount belong to the living units, as RenumberUnits deals them out.
  for (int i = 0; i < nCount; ++i) {
    CUnit* u = m_UnitList.FindByNumber(i, false, true);
    if (!u) continue;
    CPoint2i pt = ptTarget;
    COrientation heading = facing;
    if (i != 0) {
      if (m_bManningDefences) {
        // The first unit served takes the first point and each later one moves on by the quota,
        // keeping the last point it draws. That spreads the units over the whole list: with a
        // quota of 2 they get points 1, 3, 5 and so on.
        int nTake = bFirstServed ? 1 : std::max(1, nQuota);
        bFirstServed = false;
        bool bEmpty = false;
        for (;;) {
          for (; nTake > 0; --nTake) {
            if (points.IsEmpty()) {
              bEmpty = true;
              break;
            }
            pt = points.PopFront();
          }
          // One time in four the unit moves on by one more point, and may do so repeatedly, which
          // breaks up the even spacing.
          if (bEmpty || RouteRandom(1, 100, __LINE__) <= 75) break;
          nTake = 1;
        }
        // Once the points run out, this unit and those after it get no order from this call.
        if (bEmpty) break;
        if (pNearest && (pNearest->m_dwType & TERRAIN_WALL_STEP)) {
          const int dx = RouteRandom(-10, 10, __LINE__);
          const int dy = RouteRandom(-10, 10, __LINE__);
          pt = pt + CPoint2i(dx, dy);
        } else {
          // s is the spread along the front, and t and d bound the depth across it. Away from a
          // structure both depths are 0, so the units vary only by 5 along the line.
          int s = 5, d = 0, t = 0;
          if (bStructure) {
            s = 25;
            d = nDepth;
            if (pNearest && (pNearest->IsCastleStructure() || pNearest->IsGateRoof()))
              t = bDefender ? -35 : 35;
          }
          // The offsets are turned with the facing. With t 35 and d 20, index 0 moves the point 20
          // to 35 up in y and index 2 as far down; index 1 moves it down in x and the last one up.
          const int q = facing.GetDirectionIndex(4, false);
          const int along = RouteRandom(-s, s, __LINE__);
          switch (q) {
            case 0:
              pt = pt + CPoint2i(along, UniformBetween(t, d, __LINE__));
              break;
            case 1:
              pt = pt + CPoint2i(UniformBetween(-t, -d, __LINE__), along);
              break;
            case 2:
              pt = pt + CPoint2i(along, UniformBetween(-t, -d, __LINE__));
              break;
            default:
              pt = pt + CPoint2i(UniformBetween(t, d, __LINE__), along);
              break;
          }
        }
      } else if (pSpread) {
        // The slots are laid out along the action's heading, while the units look along the
        // facing, which may come from a castle object.
        pt = ptTarget + pSpread->GetSlotOffset(nSlot, m_Action.m_Orientation, fScale);
        heading = pSpread->GetSlotHeading(nSlot, facing);
        ++nSlot;
      }
    }
    GiveUnitOrder(u, *NewLeg(nBehaviour, pt, -1, heading), true, true, 10, nullptr);
  }
}

// Does nothing until the units are in place. A battalion that has another to rejoin first goes to
// it and waits there; otherwise the finished leg's heading and formation become its own and the
// next step begins.
void CBattalion::CheckOrderDone() {
  if (!AreUnitsInPlace()) return;
  if (m_pRejoinBattalion) {
    const int nRadius = m_nUnitCount >= 10 ? 200 : 100;
    const CPoint2i other = m_pRejoinBattalion->m_ptPosition;
    // The second test counts a distance of exactly nRadius as near, since RouteWithin is strict.
    if (!RouteWithin(m_ptPosition, other, nRadius) &&
        RouteSquaredDistance(m_ptPosition, other) != static_cast<int64_t>(nRadius) * nRadius) {
      std::unique_ptr<COrder> pOrder =
          NewLeg(m_Order.GetType(), other, kSpreadFormationID, m_pRejoinBattalion->m_Orientation);
      if (m_pDivision)
        (void)m_pDivision->GiveBattalionOrder(m_nBattID, std::move(pOrder),
                                              {.bClearPending = true, .bNewOrder = true});
      else
        (void)HandleOrder(std::move(pOrder), true);
      return;
    }
    // Near enough: wait until the other battalion has finished too.
    if (m_pRejoinBattalion->m_bOrderComplete) {
      m_pRejoinBattalion = nullptr;
      if (m_pDivision) m_pDivision->CheckBattalionsDone();
    }
    return;
  }
  // Must come before HandleOrder, because PlanRoute starts from m_Orientation and StartFrontOrder
  // falls back on m_pFormation.
  m_Orientation = m_Action.m_Orientation;
  if (m_Action.m_pFormation) m_pFormation = m_Action.m_pFormation;
  (void)HandleOrder(nullptr, false);
}

// Adds the stored waypoints to out. If there are none and out is empty, the route is taken from
// the lead unit's order targets, or from the first unit that has orders. An out that already holds
// points is then left as it is.
void CBattalion::GetRoute(CPt2iList& out) {
  if (!m_WaypointList.IsEmpty()) out.Append(m_WaypointList);
  if (!m_WaypointList.IsEmpty() || !out.IsEmpty()) return;
  auto copyFrom = [&](const CUnit* u) {
    for (const COrder* o : u->m_OrderList.m_lstOrders) out.AddTail(o->GetTargetPoint());
  };
  const CUnit* pLead = GetLeadUnit(true, false, true);
  if (pLead && !pLead->m_OrderList.IsEmpty()) {
    copyFrom(pLead);
  } else {
    for (const CUnit* u : m_UnitList.m_lstUnits) {
      if (u->m_OrderList.IsEmpty()) continue;
      copyFrom(u);
      break;
    }
  }
  // Kept for later calls until HandleOrder or PlanRoute clears the waypoints for a new order.
  if (!out.IsEmpty()) m_WaypointList.CopyFrom(out);
}
