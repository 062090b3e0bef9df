// A division's route planning. On open ground a division marches in formation: the route to the
// target is cut into short steps, so that the battalions re-form at every step and the division
// turns in two stages instead of wheeling about in one. On broken ground, and for charges,
// retreats and regroups, the order is a single step and the battalions find their own ways.
#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"

namespace {
// The longest route a division plans, in steps.
constexpr int kMaxRouteSteps = 1000;
// Marks a missing approach point.
const CPoint2i kNoApproach(-9999, -9999);
// Search limit of the division's path queries.
constexpr int kRoutePathLimit = 5000;

// True when the heading difference points backwards (within half a sixteenth of 180 degrees).
bool IsReversing(const COrientation& d) { return d.IsSameDirection16(COrientation(16, 8)); }

// H turned by half of the difference D, in whole sixteenths.
COrientation HalfTurn(const COrientation& h, const COrientation& d) {
  COrientation r = h;
  r += static_cast<float>(d.GetDirectionIndex(16, true) / 2) * 22.5f;
  return r;
}
}  // namespace

bool CDivision::IsOnOpenGround() const {
  if (m_dwStateFlags & 0x10) return false;
  if (m_BattList.GetUnitCount(true) <= 6) return false;
  CRect2i r = GetOwnAreaUnion();
  if (r.GetLeft() == 0 && r.GetTop() == 0 && r.GetRight() == 0 && r.GetBottom() == 0)
    r = CRect2i(m_ptPosition, m_ptPosition);
  r.Inflate(300, 300);
  return !m_pBattlefield || !m_pBattlefield->IsRectOnImpassableCell(r);
}

bool CDivision::ShouldApproachStructure() const {
  const bool bDefender = m_pArmy && m_pArmy->m_bIsCastleDefender;
  return !bDefender && (m_dwStateFlags & 0x10) && m_nDivType != 2;
}

CPoint2i CDivision::GetRouteStart() const {
  // The battalions form up around the point of the division's current step, and in a deep
  // formation (a wedge, a column) the centre of the units lies well behind it. A division that
  // is ordered anew while it marches would plan from that centre: when the lag exceeds one
  // route step, every new order sets it back, and a division re-ordered at every plan step
  // (a flank division following a moving enemy) walks backwards off the field. So a division
  // whose units still stand around their step's point plans on from that point.
  const CPoint2i step = m_Action.GetTargetPoint();
  if (step == CPoint2i(-1000, -1000)) return m_ptPosition;
  CRect2i area = GetOwnAreaUnion();
  if (area.GetLeft() == 0 && area.GetTop() == 0 && area.GetRight() == 0 && area.GetBottom() == 0)
    return m_ptPosition;
  return area.Contains(step) ? step : m_ptPosition;
}

void CDivision::PlanRoute(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  COrder* const o = pOrder.get();
  if (o->GetType() == ACTION_NONE) o->m_nType = ORDER_ATTACK;
  m_StepList.Clear();
  const CPoint2i t = o->GetTargetPoint();
  const bool bStructure = (m_dwStateFlags & 0x10) != 0;
  const bool bDefender = m_pArmy && m_pArmy->m_bIsCastleDefender;

  const int nType = o->GetType();
  if (nType == ORDER_RETREAT || nType == ORDER_CHARGE || nType == ORDER_REGROUP ||
      (!IsOnOpenGround() && !bStructure) || (bStructure && bDefender)) {
    m_StepList.AddTail(std::move(pOrder));
    return;
  }

  CPt2iList waypoints;
  waypoints.AddTail(t);
  CPoint2i approach = kNoApproach;
  bool bUseApproach = false;
  if (ShouldApproachStructure() && m_pTargetStructure && (m_dwStateFlags & 0x40) &&
      m_pBattlefield) {
    CPoint2i v;
    v.SetFromPolar(m_pTargetStructure->GetOrientation(), 250.0, true);
    approach = t + v;
    CPt2iList toTarget, toApproach;
    (void)m_pBattlefield->GetUnitPath(m_ptPosition, t, &toTarget, GetPathClass(), false, false,
                                      nullptr);  // no path leaves the straight line
    (void)m_pBattlefield->GetUnitPath(m_ptPosition, approach, &toApproach, 1, false, false,
                                      nullptr);
    if (toTarget.SumDistancesFromFirst() > toApproach.SumDistancesFromFirst()) {
      waypoints.AddTail(approach);
      bUseApproach = true;
    }
  }

  CPoint2i p = GetFreePointNear(GetRouteStart());
  COrientation h = m_Orientation;
  const int32_t nFormationID = o->m_nFormationID;
  // The order itself is not a step when a leg replaced it or the route was cut short: it then
  // goes with pOrder, and a leg cut short with pLeg.
  while (!waypoints.IsEmpty()) {
    const CPoint2i x = GetFreePointNear(waypoints.PopFront());
    auto legTo = [&](const CPoint2i& pt) {
      return std::make_unique<COrder>(__LINE__, __FILE__, ORDER_MOVE, pt, nFormationID,
                                      COrientation(p, pt), ORDER_NEW, -1);
    };
    std::unique_ptr<COrder> pLeg = x == t && pOrder ? std::move(pOrder) : legTo(x);
    if (bUseApproach && approach != kNoApproach && !waypoints.IsEmpty()) {
      bUseApproach = false;
      pLeg = legTo(GetFreePointNear(waypoints.PopFront()));
    }
    CPt2iList path;
    bool bLegIsStep = false;
    do {
      std::unique_ptr<COrder> pStep = MakeRouteStep(p, h, *pLeg, path);
      bLegIsStep = !pStep;
      if (bLegIsStep) pStep = std::move(pLeg);
      pStep->SetTargetPoint(GetFreePointNear(pStep->GetTargetPoint()), __LINE__, __FILE__);
      p = pStep->GetTargetPoint();
      h = pStep->m_Orientation;
      m_StepList.AddTail(std::move(pStep));
    } while (!bLegIsStep && m_StepList.GetCount() <= kMaxRouteSteps);
  }
}

std::unique_ptr<COrder> CDivision::MakeRouteStep(CPoint2i p, COrientation h, const COrder& leg,
                                                 CPt2iList& path) {
  const CPoint2i t = leg.GetTargetPoint();
  const int nClass = GetPathClass();
  if (!m_pBattlefield) return nullptr;
  bool bFound;
  if (path.IsEmpty()) {
    bFound = m_pBattlefield->GetUnitPath(p, t, &path, nClass, false, false, nullptr);
  } else {
    const CPoint2i n = path.PopFront();
    CPt2iList rest;
    rest.Append(path);
    path.RemoveAll();
    bFound = m_pBattlefield->GetUnitPath(p, n, &path, nClass, false, false, nullptr);
    path.Append(rest);
  }
  if (!bFound || path.GetCount() == 2) return nullptr;

  CPoint2i q = t;
  if (path.GetCount() > 2) {
    (void)path.PopFront();
    q = path.PopFront();
  }
  const int d = GetPointDistance(p, q);

  std::unique_ptr<COrder> s;
  if (d < 600) {
    const COrientation diff = leg.m_Orientation - h;
    if (!IsReversing(diff)) return nullptr;
    s = std::make_unique<COrder>(__LINE__, __FILE__, leg.GetType(), q, leg.m_nFormationID,
                                 HalfTurn(h, diff), ORDER_NEW, -1);
  } else if (d < 1200 || m_bCommandFlag) {
    const COrientation diff = leg.m_Orientation - h;
    const COrientation heading = IsReversing(diff) ? HalfTurn(h, diff) : leg.m_Orientation;
    s = std::make_unique<COrder>(__LINE__, __FILE__, leg.GetType(),
                                 p + CPoint2i::MakeScaledDirection(q - p, 200), leg.m_nFormationID,
                                 heading, ORDER_NEW, -1);
  } else {
    const COrientation g(p, q);
    const COrientation diff = g - h;
    if (IsReversing(diff))
      s = std::make_unique<COrder>(__LINE__, __FILE__, ORDER_MOVE, p, leg.m_nFormationID,
                                   HalfTurn(h, diff), ORDER_NEW, -1);
    else
      s = std::make_unique<COrder>(__LINE__, __FILE__, ORDER_MOVE,
                                   p + CPoint2i::MakeScaledDirection(q - p, 200),
                                   leg.m_nFormationID, g, ORDER_NEW, -1);
  }
  s->SetTargetPoint(GetFreePointNear(s->GetTargetPoint()), __LINE__, __FILE__);

  // A step that neither turns nor moves is pushed along the leg, 25 further each time, until it
  // moves or comes within 50 of the leg's end (then the leg is the step).
  if (s->m_Orientation.GetStepDifference16(h) == 0 && s->GetTargetPoint() == p) {
    const int nLeg = GetPointDistance(p, t);
    for (int n = 1; s->GetTargetPoint() == p; ++n) {
      const CPoint2i trial = p + CPoint2i::MakeScaledDirection(t - p, 25.0 * n);
      if (IsWithinDistance(trial, t, 50) || nLeg < GetPointDistance(p, trial)) return nullptr;
      s->SetTargetPoint(GetFreePointNear(trial), __LINE__, __FILE__);
    }
  }
  return s;
}
