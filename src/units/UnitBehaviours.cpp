// A unit's behaviour: the dispatch over the behaviour ids of its action's type word, the change of
// behaviour with its side effects, the intake of the next waypoint order, the path planning that
// turns an order into waypoint orders, and the movement and holding behaviours.
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kBhvrCarriesObject = 0x1;
constexpr uint32_t kBhvrOnLadder = 0x2;
constexpr uint32_t kBhvrWallTop = 0x10;
constexpr uint32_t kBhvrFollowsGuide = 0x2000;
constexpr uint32_t kBhvrLadderType = 0x40000000;  // terrain type word
// Followers use their guide unit's path; path searches use the battalion's route points.
constexpr uint32_t kGameFlagFollowGuides = 0x20000;
constexpr uint32_t kGameFlagRoutePoints = 0x40000;
// The battlefield keeps no count of the path searches of the frame: the load is always light.
constexpr int kPathSearchLoad = 0;

// A move target with the frames of one of the unit's animations.
void MoveWithAnimation(CUnit& unit, EUnitAnim animation, int nCost, const CPoint2i& destination,
                       bool bReverse) {
  unit.MoveTo(static_cast<uint8_t>(unit.m_aAnimRanges[animation * 2]),
              static_cast<uint8_t>(unit.m_aAnimRanges[animation * 2 + 1]), nCost, destination,
              bReverse ? 1 : 0);
}

// At the action's target point (within the speed, with the arrival tolerance).
bool IsAtActionPoint(const CUnit& unit) {
  return unit.IsNear(unit.m_Action.GetTargetPoint(), static_cast<int>(unit.m_dSpeed), true);
}

bool IsAtPointAndFacing(const CUnit& unit) {
  return IsAtActionPoint(unit) && unit.IsFacing(unit.m_hDesiredHeading);
}

int64_t BhvrSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}
}  // namespace

void CUnit::RunBehaviour() {
  // A unit without hit points runs the death step first (with the damage and death code).
  switch (m_Action.GetType()) {
    case 0:
      BHVR_Hold();
      break;
    case 1:
      BHVR_Engage();
      break;
    case 2:
      BHVR_Charge();
      break;
    case 7:
      BHVR_Melee();
      break;
    case 3:
      BHVR_AttackMove();
      break;
    case 4:
      BHVR_Run();
      break;
    case 5:
      BHVR_Withdraw();
      break;
    case 6:
      BHVR_FallBack();
      break;
    case 12:
      BHVR_Move();
      break;
    case 13:
      BHVR_SeekAndEngage();
      break;
    case 8:
      BHVR_Volley();
      break;
    case 11:
      BHVR_Skirmish();
      break;
    case 14:
      BHVR_AttackArmyFlag();
      break;
    case 16:
      BHVR_TakeFlag();
      break;
    case 18:
      BHVR_PlaceLadder();
      break;
    case 19:
      BHVR_ClimbLadder();
      break;
    case 20:
      BHVR_AttackTower();
      break;
    // 9, 10, 15, 17 and ids outside 0..20 run nothing.
    default:
      break;
  }
}

namespace {
// The change of behaviour; with bMissileMapping a missile unit's 1, 3, 7 and 13 become 11 after
// the other rules.
int ApplyBehaviourChange(CUnit& u, int nBehaviour, bool bMissileMapping) {
  if (u.m_dwStateFlags & kBhvrOnLadder) {
    if (nBehaviour != 19 && u.m_pTargetObject && (u.m_pTargetObject->m_dwType & kBhvrLadderType))
      u.m_pTargetObject = nullptr;
    if (u.m_Action.GetType() != 19) u.m_dwStateFlags &= ~kBhvrOnLadder;
    return u.m_Action.GetType();
  }
  if ((u.m_dwStateFlags & kBhvrCarriesObject) && nBehaviour != 1) {
    u.m_dwStateFlags &= ~kBhvrCarriesObject;
    if (u.m_pUsedObject) {
      u.m_pUsedObject->m_pCarrier = nullptr;
      u.m_pUsedObject = nullptr;
    }
  }
  u.m_pTargetObject = nullptr;
  u.m_ptTargetCell = CPoint2i(0, 0);
  switch (nBehaviour) {
    case 1:
    case 13:
      if (u.IsDivisionMoving()) nBehaviour = 0;
      u.m_bFighting = false;
      u.m_bMoveBehaviour = false;
      break;
    case 7:
    case 8:
    case 10:
    case 14:
    case 16:
    case 18:
    case 19:
    case 20:
      u.m_bFighting = true;
      u.m_bMoveBehaviour = false;
      break;
    case 4:
    case 5:
      u.m_bFighting = false;
      u.m_bMoveBehaviour = true;
      break;
    case 9:
      break;
    default:
      if (nBehaviour > UNIT_BEHAVIOUR_MAX) break;
      u.m_bFighting = false;
      u.m_bMoveBehaviour = false;
      break;
  }
  if (bMissileMapping && u.IsRangedType() &&
      (nBehaviour == 1 || nBehaviour == 3 || nBehaviour == 7 || nBehaviour == 13))
    nBehaviour = 11;
  u.m_Action.SetType(nBehaviour);
  return u.m_Action.GetType();
}
}  // namespace

int CUnit::SetBehaviour(int nBehaviour) {
  if (!m_bAlive || m_nStrength <= 0) return 0;
  return ApplyBehaviourChange(*this, nBehaviour, true);
}

int CUnit::ChangeBehaviourDirect(int nBehaviour) {
  return ApplyBehaviourChange(*this, nBehaviour, false);
}

int CUnit::TakeNextOrder() {
  if (!m_bOnField || !m_bAlive) return 0;
  m_bReplanRequested = true;
  m_nStuckCount = 0;
  if (COrder* pOrder = m_OrderList.GetFront()) {
    AdjustMorale(1.0);
    (void)m_Action.SetTarget(this, nullptr, true, true);  // clearing a target always succeeds
    int nType = pOrder->GetType();
    if (m_nUnitType == 3 && nType == 2 && m_pBattalion && m_pBattalion->IsSiegeType())
      nType = IsDivisionMoving() ? 0 : 11;
    if (IsRangedType() && (nType == 1 || nType == 2 || nType == 3 || nType == 11 || nType == 13))
      nType = 0;
    (void)SetBehaviour(nType);
    // The order brings its target and heading; the type word stays as the change stored it, so
    // that the change's own rules (missile units, a moving division, a unit on a ladder) hold.
    m_Action.SetTargetPoint(pOrder->GetTargetPoint(), __LINE__, __FILE__);
    m_Action.m_Orientation = pOrder->m_Orientation;
    m_nStepsSincePlan = 1000;
    UpdateArrivalTolerance();
    m_OrderList.RemoveFront();
    return 1;
  }

  if (IsNear(m_Order.GetTargetPoint(), static_cast<int>(m_dSpeed), true)) {
    if (!m_bInPlace) {
      m_bInPlace = true;
      if (m_pBattalion) m_pBattalion->CheckOrderDone();
    }
    const int nBehaviour = m_Action.GetType();
    if (nBehaviour == 7 || nBehaviour == 8 || nBehaviour == 12) {
      if (m_Order.GetType() != 2)
        (void)SetBehaviour(m_Order.GetType());
      else if (m_bAlive)
        (void)ChangeBehaviourDirect(11);
    } else {
      if (nBehaviour == 0 && IsRangedType() && m_bAlive) (void)ChangeBehaviourDirect(11);
      m_bReplanRequested = false;
    }
    if (m_Order.GetType() == 2) (void)SetBehaviour(IsDivisionMoving() ? 0 : 11);
    return 0;
  }

  if (m_Order.GetType() == 2) {
    m_Order.m_nType = 0;
  } else if (m_Order.GetType() == 19) {
    m_Order.m_nType = 1;
    if (m_pBattalion) {
      CPoint2i target = m_pBattalion->m_ptPosition;
      if (!m_pBattalion->m_bManningDefences && m_pBattalion->m_pFormation) {
        target = target + m_pBattalion->m_pFormation->GetSlotOffset(
                              m_nUnitID, m_pBattalion->m_Action.m_Orientation,
                              m_pBattalion->GetSlotScale());
      }
      m_Order.SetTargetPoint(target, __LINE__, __FILE__);
    }
  }
  (void)PlanOrderPath(nullptr);  // a failed plan marks the path invalid for the next slot
  return 0;
}

bool CUnit::PlanOrderPath(CUnit* /*pIgnored*/) {
  const CPoint2i start =
      m_pBattlefield ? m_pBattlefield->FindNearestFreePoint(m_ptPosition, this, 10000, true)
                     : m_ptPosition;
  if (m_Order.GetType() == -1) {
    m_Order.m_nType = 3;
    m_Order.SetTargetPoint(m_ptPosition, __LINE__, __FILE__);
  }
  const bool bNoLimit = m_Action.GetType() == -1 || kPathSearchLoad < 250;
  COrderList path;
  if (PlanPath(start, m_Order, path, bNoLimit, false)) {
    if (path.GetCount() >= 2 && m_pBattlefield) {
      auto it = path.m_lstOrders.begin();
      const CPoint2i first = (*it)->GetTargetPoint();
      const CPoint2i second = (*++it)->GetTargetPoint();
      const int nLayer = GetLayer();
      if (m_pBattlefield->IsLineBlocked(m_ptPosition, first, nLayer, 1) &&
          !m_pBattlefield->IsLineBlocked(m_ptPosition, second, nLayer, 1) &&
          BhvrSquaredDistance(second, m_ptPosition) < BhvrSquaredDistance(second, first))
        path.RemoveFront();
    }
    m_nPathFailures = 0;
    m_OrderList.Clear();
    m_OrderList.TakeAll(path);
    m_bPathInvalid = false;
    return true;
  }
  path.Clear();
  if (m_Order.GetType() == 5 && m_bAlive) {
    (void)ChangeBehaviourDirect(5);
    // Withdrawing without a path: the unit is booked as leaving, as the withdrawal books it.
    // (A new flight order here would plan the same failing path again.)
    if (!m_bLost) OnLost();
  }
  m_Action.SetTargetPoint(m_ptPosition, __LINE__, __FILE__);
  ++m_nPathFailures;
  m_bPathInvalid = true;
  return false;
}

bool CUnit::PlanPath(const CPoint2i& ptStart, const COrder& order, COrderList& orderList,
                     bool bNoLimit, bool bSkipLineTest) {
  m_bPathLineBlocked = false;
  // The node budget (100000 unlimited, else 1000 less the frame's search load) belongs to a
  // search that counts nodes; the battlefield's search runs to its end.
  (void)bNoLimit;
  const int nLayer = (m_dwStateFlags & kBhvrWallTop) ? 2 : 1;
  const CPoint2i target = order.GetTargetPoint();
  if (!bSkipLineTest &&
      !(m_pBattlefield && m_pBattlefield->IsLineBlocked(ptStart, target, nLayer, 1))) {
    orderList.AddTail(std::make_unique<COrder>(__LINE__, __FILE__, order));
    m_dwStateFlags &= ~kBhvrFollowsGuide;
    return true;
  }
  if (!(g_dwGameFlags & kGameFlagFollowGuides) || IsCommandUnit() || (m_dwStateFlags & 0xf)) {
    if (!m_pBattlefield) return false;
    CPt2iList points;
    const CPt2iList* pRoute = ((g_dwGameFlags & kGameFlagRoutePoints) && m_pBattalion)
                                  ? &m_pBattalion->m_WaypointList
                                  : nullptr;
    // The preference for road cells of a unit standing on one belongs to the battlefield's
    // search, which takes no such switch yet.
    if (!m_pBattlefield->GetUnitPath(ptStart, target, &points, nLayer, false, false, pRoute))
      return false;
    CPoint2i prev = ptStart;
    int i = 0;
    const int n = points.GetCount();
    for (const CPoint2i& p : points.m_lstPoints) {
      auto pWaypoint = std::make_unique<COrder>(__LINE__, __FILE__, order);
      pWaypoint->SetTargetPoint(p, __LINE__, __FILE__);
      const bool bLast = ++i == n;
      if (!bLast) {
        pWaypoint->m_Orientation = COrientation(prev, p);
        if (pWaypoint->m_nType == 2) pWaypoint->m_nType = 1;
      }
      orderList.AddTail(std::move(pWaypoint));
      prev = p;
    }
    return true;
  }
  orderList.AddTail(std::make_unique<COrder>(__LINE__, __FILE__, order));
  m_dwStateFlags |= kBhvrFollowsGuide;
  return true;
}

namespace {
// A behaviour's morale change, with the drift of holding and fighting units: +2 more while the
// army's bonus and the unit's morale stay below the behaviour's threshold (0 for none).
void BehaviourMorale(CUnit& unit, double dChange, int nDriftThreshold) {
  if (nDriftThreshold > 0 && unit.GetEffectiveMorale() < nDriftThreshold) dChange += 2.0;
  unit.AdjustMorale(dChange);
}

// A holding missile unit may shoot while its division is not on the march and its battalion is
// near its order's target; a castle's holders shoot only from the battalion's own layer and not
// while a manning order is still being carried out.
bool HoldingUnitMayShoot(const CUnit& unit) {
  if (unit.IsDivisionMoving()) return false;
  const CBattalion* b = unit.m_pBattalion;
  if (b && b->m_bFarFromTarget) return false;
  if (unit.m_pArmy && unit.m_pArmy->m_bIsCastleDefender && b) {
    if (b->GetPathClass() != unit.GetLayer()) return false;
    if (unit.m_pDivision && unit.m_pDivision->GetOrderType() == 128 && !b->m_bOrderComplete)
      return false;
  }
  return true;
}

// The holding missile unit's look at the enemies near its battalion: an enemy in its sector
// becomes its volley target, one too close makes it back off. False when it only stands.
bool HoldingUnitTakesAim(CUnit& unit) {
  CBattalion* b = unit.m_pBattalion;
  if (!b || b->m_ScratchUnits.m_lstUnits.empty() || !HoldingUnitMayShoot(unit)) return false;
  CUnit* t = unit.ChooseMissileTargetInSector(
      &b->m_ScratchUnits, COrientation(unit.m_ptPosition, unit.m_Action.GetTargetPoint()));
  if (!t) return false;
  const double d = std::sqrt(static_cast<double>(BhvrSquaredDistance(unit.m_ptPosition,
                                                                     t->m_ptPosition)));
  if (t->m_dwStateFlags & kBhvrWallTop) {
    // Too near, or too flat a shot to carry over the wall: the unit stands.
    const double h = t->m_dAltitude - unit.m_dAltitude;
    if (d < 76.0 || h <= 0.0 || d / h > 4.0) return false;
  }
  if (d < 2.0 * unit.m_nReach) {
    unit.BackOffFrom(t->m_ptPosition);
    return true;
  }
  unit.m_bReplanRequested = true;
  if (!unit.m_Action.SetTarget(&unit, t, true, true)) return false;
  if (unit.m_bAlive) (void)unit.ChangeBehaviourDirect(8);
  return true;
}
}  // namespace

void CUnit::BHVR_Hold() {
  BehaviourMorale(*this, 0.0, 350);
  if (IsRangedType()) {
    UpdateSpeed(0.825);
    if (IsAtActionPoint(*this)) {
      (void)TakeNextOrder();
      return;
    }
    if (HoldingUnitTakesAim(*this)) return;
    MoveWithAnimation(*this, UNIT_ANIM_WALK, 0, m_Action.GetTargetPoint(), false);
    return;
  }
  bool bReverse = m_Action.m_bReverse;
  if (!IsEngaged() || m_nUnitType == 8) {
    UpdateSpeed(0.825);
    // A hold order whose path needs waypoints: each waypoint is a hold of its own, so a unit
    // that has reached one while more remain takes the next, or it would stand at the first
    // corner of its way for good.
    if (!m_OrderList.IsEmpty() && IsAtActionPoint(*this)) {
      (void)TakeNextOrder();
      return;
    }
    MoveWithAnimation(*this, UNIT_ANIM_WALK, 0, m_Action.GetTargetPoint(), false);
    return;
  }
  if (!IsDivisionMoving() && !(m_pBattalion && m_pBattalion->m_bFarFromTarget)) {
    (void)SetBehaviour(1);
    m_bReplanRequested = true;
    return;
  }
  UpdateSpeed(0.75);
  const COrientation h = COrientation(m_ptPosition, m_Action.GetTargetPoint()).GetOpposite();
  const bool bMelee = IsMeleeType();
  CUnitList ahead;
  if (m_pBattlefield)
    m_pBattlefield->GetEnemyUnitsAhead(h, bMelee ? 35 : 40, m_ptPosition, m_nArmyIndex, &ahead);
  if (IsFacing(h) || bReverse) {
    int nActive = 0;
    for (const CUnit* u : ahead.m_lstUnits)
      if (u->IsActive()) ++nActive;
    if (nActive < 2 || m_nRecentDamage < 1 || m_nHoldTimer > 7) {
      m_nHoldTimer = 80;
      bReverse = false;
    } else {
      bReverse = true;
    }
  } else {
    bReverse = m_nHoldTimer < 1 && !IsActionTargetNearerThanSelf() && !IsFacingLikeDivision() &&
               m_nRecentDamage > 0 &&
               ahead.FindNearestAvailable(m_ptPosition, bMelee ? 35 : 45, GetMaxAttackers(),
                                          false, CRect2i(0, 0, 0, 0)) != nullptr;
  }
  MoveWithAnimation(*this, UNIT_ANIM_RUN, 1, m_Action.GetTargetPoint(), bReverse);
}

void CUnit::BHVR_AttackMove() {
  BehaviourMorale(*this, 0.0, 350);
  if (m_nUnitType == 6 || m_nUnitType > 8) return;
  UpdateSpeed(0.825);
  const bool bEngaged = IsEngaged();
  if (bEngaged && AttackMoveMeetsEnemy()) return;
  if (!bEngaged && !IsNear(m_Action.GetTargetPoint(), m_nReach + 30, true)) {
    MoveWithAnimation(*this, UNIT_ANIM_WALK, 0, m_Action.GetTargetPoint(), false);
    return;
  }
  if (IsAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveWithAnimation(*this, bEngaged ? UNIT_ANIM_RUN : UNIT_ANIM_WALK, 0, m_Action.GetTargetPoint(), false);
}

bool CUnit::AttackMoveMeetsEnemy() {
  // An enemy near the point the unit is heading for, seen and not straight ahead of its way
  // unless it already stands at the point.
  CUnit* pEnemy = FindEnemyNear(m_Action.GetTargetPoint(), GetEngageRadius(), true, false,
                                COrientation(), 1, m_nReach + 5);
  if (!pEnemy) return false;
  const bool bInReach = BhvrSquaredDistance(m_ptPosition, pEnemy->m_ptPosition) <
                        static_cast<int64_t>(m_nReach) * m_nReach;
  if (IsRangedType() || IsMeleeType()) {
    if (!HasAllyAhead(m_nReach + 50, true) && !bInReach) return false;
  } else if (!HasAllyAhead(m_nReach + 80, false)) {
    if (!bInReach) return false;
    // Too close to walk up to it first: the unit fights where it stands.
    if (m_bAlive) (void)ChangeBehaviourDirect(IsRangedType() ? 11 : 7);
    m_bReplanRequested = true;
    return true;
  }
  m_Action.SetTargetPoint(pEnemy->m_ptPosition, __LINE__, __FILE__);
  (void)SetBehaviour(1);
  m_bReplanRequested = true;
  return true;
}

void CUnit::BHVR_Run() {
  BehaviourMorale(*this, -5.0, 0);
  if (m_nUnitType > 9) return;
  UpdateSpeed(m_nUnitType == 6 ? 0.42 : 1.05);
  if (IsAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveWithAnimation(*this, UNIT_ANIM_MARCH, 4, m_Action.GetTargetPoint(), false);
}

void CUnit::BHVR_Withdraw() {
  // Past an edge of the field by more than 10 the unit has left the battle.
  const CRect2i rc = GetRect();
  const int nHeight = m_pBattlefield ? m_pBattlefield->m_nHeight : 0;
  const int nWidth = m_pBattlefield ? m_pBattlefield->m_nWidth : 0;
  if (m_pBattlefield && (rc.GetTop() < -10 || rc.GetBottom() >= nHeight + 10 ||
                         rc.GetLeft() < -10 || rc.GetRight() >= nWidth + 10)) {
    (void)RemoveFromField();  // false only for types above 9, which never walk off
    return;
  }
  BehaviourMorale(*this, -5.0, 0);
  if (!m_bLost) OnLost();
  UpdateSpeed(IsRangedType() ? 0.825 : 1.05);
  if (m_ptPosition == m_ptPrevPosition && Random(1, 100, __LINE__) < 5) {
    if (m_nStuckCount > 100)
      m_nStrength = 0;
    else
      Flee();
  }
  if (IsAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveWithAnimation(*this, UNIT_ANIM_MARCH, 4, m_Action.GetTargetPoint(), false);
}

void CUnit::BHVR_FallBack() {
  BehaviourMorale(*this, -5.0, 0);
  if (m_nUnitType > 9) return;
  UpdateSpeed(0.64);
  if (IsAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveWithAnimation(*this, UNIT_ANIM_RUN, 1, m_Action.GetTargetPoint(), false);
}

void CUnit::BHVR_Move() {
  UpdateSpeed(0.825);
  BehaviourMorale(*this, 0.0, 0);
  if (IsAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveWithAnimation(*this, UNIT_ANIM_WALK, 0, m_Action.GetTargetPoint(), false);
}

void CUnit::BHVR_SeekAndEngage() {
  BehaviourMorale(*this, 0.0, 0);
  if (m_nUnitType > 9) return;
  if (IsRangedType()) {
    if (m_bAlive) (void)ChangeBehaviourDirect(11);
    return;
  }
  if (m_nStuckCount >= 21) {
    (void)SetBehaviour(0);
    return;
  }
  UpdateSpeed(0.75);
  CPoint2i head = m_Action.GetTargetPoint();
  const bool bEngaged = IsEngaged();
  if (bEngaged) {
    // The nearest enemy around the unit that is not behind it and lies within its order's
    // reach: one in reach is fought at once, a farther one is gone for.
    COrientation behind;
    behind.SetHeading(180.0f);
    CUnit* pEnemy = FindEnemyNear(m_ptPosition, m_nReach + 20, true, false, behind, 1, 0);
    if (pEnemy && IsWithinOrderReach(pEnemy->m_ptPosition, 0)) {
      if (BhvrSquaredDistance(m_ptPosition, pEnemy->m_ptPosition) <
          static_cast<int64_t>(m_nReach) * m_nReach) {
        if (m_Action.SetTarget(this, pEnemy, true, true)) {
          if (m_bAlive) (void)ChangeBehaviourDirect(7);
          m_bReplanRequested = true;
          return;
        }
      } else {
        head = pEnemy->m_ptPosition;
      }
    }
  }
  if (IsAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveWithAnimation(*this, bEngaged ? UNIT_ANIM_RUN : UNIT_ANIM_WALK, bEngaged ? 1 : 0, head, false);
}
