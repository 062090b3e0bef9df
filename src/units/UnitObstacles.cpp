// The unit's questions about the terrain objects around it and about sight lines: the nearest
// object, whether it stands inside one, and whether it may shoot at or see another unit.
#include <algorithm>
#include <cstdint>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

// The search area is the unit's rectangle widened by the margin on each side. The caller can take
// the nearest object from the return value, every match through pCollect, or both.
CTerrain* CUnit::FindNearestTerrainObject(int nTypeMask, int nMargin, CTerrainList* pCollect) {
  if (!m_pBattlefield) return nullptr;
  const CRect2i r(m_rcUnit.GetLeft() - nMargin, m_rcUnit.GetTop() - nMargin,
                  m_rcUnit.GetRight() + nMargin, m_rcUnit.GetBottom() + nMargin);
  CTerrainList found;
  m_pBattlefield->GetTerrainObjectsInRect(r, &found, static_cast<uint32_t>(nTypeMask));
  if (pCollect)
    for (CTerrain* t : found.m_lstObjects) pCollect->Add(t);
  return found.FindNearest(m_ptPosition, 1000000, 0);
}

// Only rectangles on the unit's own layer count, so the answer for the same object can change when
// the unit changes layer.
bool CUnit::IsInsideObject(const CTerrain* pObject) const {
  if (!pObject) return false;
  CRect2iList rects;
  pObject->GetBlockedRects(&rects, -1, GetLayer());
  return rects.FindContaining(GetPosition(true), true);
}

// Only mode 1 can succeed, and the target must have some visibility. The line test comes last and
// is skipped when either unit is on layer 2 or there is no battlefield.
bool CUnit::CanTarget(const CUnit* pOther, int nMode) const {
  if (nMode != 1 || !pOther || !(pOther->m_fVisibility > 0.0f)) return false;
  if (GetLayer() == 2 || pOther->GetLayer() == 2) return true;
  return !m_pBattlefield ||
         !m_pBattlefield->IsLineBlocked(m_ptPosition, pOther->m_ptPosition, 1, 1);
}

// The line test reads the ground's cells, and a wall top stands on cells the ground marks as
// blocked: a unit on the wall layer would see nobody from there, nor be seen. It looks over the
// ground's obstacles and is seen over them, as it is targeted over them.
bool CUnit::HasLineOfSightTo(const CUnit* pOther) const {
  // Unlike CanTarget, this asks for neither a mode nor the other unit's visibility.
  if (!pOther) return false;
  if (GetLayer() == 2 || pOther->GetLayer() == 2) return true;
  return !m_pBattlefield ||
         !m_pBattlefield->IsLineBlocked(m_ptPosition, pOther->m_ptPosition, 1, 1);
}

namespace {
constexpr uint32_t kObstSettingLadder = 0x1;
constexpr uint32_t kObstOnLadder = 0x2;
// Order types during which a defending division does not stop at its own flags.
constexpr int32_t kObstDivisionBusyOrders = 0x1c0f;

// The sums are 64-bit because a difference of 50000 already squares to 2500000000, beyond a 32-bit
// int. Callers compare with squared limits and need no root.
int64_t ObstSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

// The own-area rectangle: the union of the three thirds of sector 1.
CRect2i ObstOwnArea(const CRect2i* pSectorRects) {
  return pSectorRects[3].GetUnion(pSectorRects[4]).GetUnion(pSectorRects[5]);
}

// Units of a castle attacker or defender are never away, nor is a unit inside its own area.
// Otherwise the limit itself counts as away: at a distance of 300, exactly 300 units from the
// centre gives true.
bool ObstIsAway(const CUnit& u, const CRect2i& area, const CPoint2i& centre, int nDistance) {
  if (u.m_pArmy && (u.m_pArmy->m_bIsCastleDefender || u.m_pArmy->m_bIsCastleAttacker))
    return false;
  if (area.ContainsInclusive(u.m_ptPosition)) return false;
  const int64_t d = nDistance;
  return ObstSquaredDistance(u.m_ptPosition, centre) >= d * d;
}
}  // namespace

void CUnit::LeaveSiegeState() {
  if (m_dwStateFlags & kObstOnLadder) {
    if (m_pTargetObject && (m_pTargetObject->m_dwType & TERRAIN_LADDER)) m_pTargetObject = nullptr;
    // The ladder bit survives while the action is still type 19. HandleObstacles calls this before
    // it sets the new type, so the test sees the old action.
    if (m_Action.GetType() != 19) m_dwStateFlags &= ~kObstOnLadder;
  } else if (m_dwStateFlags & kObstSettingLadder) {
    m_dwStateFlags &= ~kObstSettingLadder;
    if (m_pUsedObject) {
      // The object points back at its carrier, so that link must be cut before the unit drops its
      // own pointer.
      m_pUsedObject->m_pCarrier = nullptr;
      m_pUsedObject = nullptr;
    }
  }
  m_pTargetObject = nullptr;
  m_ptTargetCell = CPoint2i(0, 0);
}

bool CUnit::HandleObstacles() {
  CTerrainList flags;
  (void)FindNearestTerrainObject(TERRAIN_FLAGS, 100, &flags);
  const bool bDefender = m_pArmy && m_pArmy->m_bIsCastleDefender;
  while (!flags.IsEmpty()) {
    // Nearest first, with no distance bound: every gathered flag is taken in turn, so the walk
    // always ends.
    CTerrain* f = flags.FindNearest(m_ptPosition, INT32_MAX, 0);
    if (!f) break;
    // The flag leaves the list before any check can skip it; otherwise the same nearest flag would
    // be found forever.
    flags.Remove(f, false);
    if (f->m_nState != 0) continue;  // already raised
    // A defender works through all the gathered flags in one call, whereas other units return
    // after the first flag they act on.
    if (bDefender) {
      // The order type is tested as bits: type 2 lies within the busy mask 0x1c0f, type 64 does
      // not. A busy division falls to the else branch and lowers the flag with the longer delay.
      if ((f->m_dwSubType & 0x1) && m_pDivision &&
          !(m_pDivision->m_Order.GetType() & kObstDivisionBusyOrders)) {
        if (m_pDivision->m_bRouteBlocked) {
          f->SetDamageState(1);
          f->m_nLowerDelay = 15;
        } else {
          // Taking its own position as the target point keeps the unit where it is.
          m_Action.SetTargetPoint(m_ptPosition, __LINE__, __FILE__);
        }
      } else {
        f->SetDamageState(1);
        f->m_nLowerDelay = 25;
      }
      continue;
    }
    if (!f->IsIntact()) continue;
    // These units damage the flag from where they stand, 3 points per call, without being sent to
    // it.
    if (m_Action.GetType() == 5 || IsRangedType()) {
      if (IsRangedType() && m_Action.GetType() != 8 && m_bAlive && m_nStrength > 0) {
        LeaveSiegeState();
        m_Action.SetType(8);
        m_bFighting = true;
        m_bMoveBehaviour = false;
      }
      (void)f->ApplyDamage(3, nullptr);
      return true;
    }
    // A unit already in action 16 keeps its present target point instead of being sent to another
    // flag.
    if (m_Action.GetType() == 16) continue;
    const CPoint2i p = f->GetNearestApproachPoint(m_ptPosition);
    if (m_bAlive && m_nStrength > 0) {
      LeaveSiegeState();
      m_Action.SetType(16);
      m_bFighting = true;
      m_bMoveBehaviour = false;
    }
    m_Action.SetTargetPoint(p, __LINE__, __FILE__);
    return true;
  }
  return true;
}

// The point lies on the side of the object's nearest blocked rectangle that its orientation
// selects, as close to the unit as that side allows. Without an object it is 32 units ahead.
CPoint2i CUnit::GetApproachPoint(const CTerrain* pObject) {
  if (!pObject) {
    CPoint2i p(m_ptPosition.m_nX, m_ptPosition.m_nY - 32);
    // Turned clockwise on the screen by the heading: straight ahead of the unit.
    p.RotateAround(m_ptPosition, m_hHeading.GetHeading(), false);
    return p;
  }
  CRect2iList rects;
  // Layer 1 is always asked for here, whatever layer the unit is on.
  pObject->GetBlockedRects(&rects, -1, 1);
  if (rects.m_lstRects.empty()) return pObject->m_ptPosition;
  const CRect2i* pBest = nullptr;
  int nBest = 0;
  for (const CRect2i& r : rects.m_lstRects) {
    const CPoint2i c = r.GetCentre();
    const int d = RoundToInt(GetDistance(m_ptPosition.m_nX, m_ptPosition.m_nY, c.m_nX, c.m_nY));
    if (!pBest || d < nBest) {
      pBest = &r;
      nBest = d;
    }
  }
  CRect2i r = *pBest;
  r.Deflate(16, 16);
  // Deflating a narrow rectangle can leave its left edge beyond its right. The bounds are put in
  // order because std::clamp requires the low one not to exceed the high one.
  const int l = std::min(r.GetLeft(), r.GetRight()), rr = std::max(r.GetLeft(), r.GetRight());
  const int t = std::min(r.GetTop(), r.GetBottom()), b = std::max(r.GetTop(), r.GetBottom());
  const int x = std::clamp(m_ptPosition.m_nX, l, rr);
  const int y = std::clamp(m_ptPosition.m_nY, t, b);
  CPoint2i p;
  switch (pObject->m_Orientation.GetDirectionIndex(4, false)) {
    case 0:
      p = CPoint2i(x, r.GetTop());
      break;
    case 1:
      p = CPoint2i(r.GetRight(), y);
      break;
    case 2:
      p = CPoint2i(x, r.GetBottom());
      break;
    default:
      p = CPoint2i(r.GetLeft(), y);
      break;
  }
  if (!CRect2i(l, t, rr, b).ContainsInclusive(p)) {
    const int nx = Random(l, rr, __LINE__);
    const int ny = Random(t, b, __LINE__);
    p = CPoint2i(nx, ny);
  }
  return p;
}

// Tries eight directions at nRadius and picks the road point nearest the target among those with
// no unit in the way, then settles on a free point near it.
CPoint2i CUnit::FindEscapePoint(int nHalfSize, const CPoint2i& target, int nRadius) {
  bool abOpen[8] = {true, true, true, true, true, true, true, true};
  if (m_pBattlefield) {
    const CPoint2i c = m_ptPosition;
    CUnitList friends, enemies;
    m_pBattlefield->GetUnitsInRect(
        CRect2i(c.m_nX - nHalfSize, c.m_nY - nHalfSize, c.m_nX + nHalfSize, c.m_nY + nHalfSize),
        &friends, &enemies, m_nArmyIndex);
    for (const CUnitList* pList : {&friends, &enemies})
      for (const CUnit* u : pList->m_lstUnits) {
        // The unit itself has no direction from where it stands.
        if (!u || u == this || !u->m_bOnField || u->m_nStrength <= 0) continue;
        // Friends and enemies close a direction alike, and a single unit anywhere in the square is
        // enough.
        abOpen[COrientation(c, u->m_ptPosition).GetDirectionIndex(8, false) & 7] = false;
      }
  }
  // The starting limit makes a candidate lie strictly closer to the target than nHalfSize: with
  // 200, a squared distance of 40000 is already too far.
  int64_t nBest = static_cast<int64_t>(nHalfSize) * nHalfSize;
  CPoint2i result = m_ptPosition;
  bool bFound = false;
  for (int i = 0; i < 8; ++i) {
    if (!abOpen[i]) continue;
    CPoint2i v;
    v.SetFromPolar(COrientation(8, i), nRadius, true);
    const CPoint2i p = m_ptPosition + v;
    const bool bRoad =
        m_pBattlefield && m_pBattlefield->m_Info.m_PathController[0].m_PathMap.IsRoadCell(
                              m_pBattlefield->m_Info.m_PathController[0].m_PathMap.PointToCell(p));
    const int64_t d2 = ObstSquaredDistance(p, target);
    if (bRoad && d2 < nBest) {
      nBest = d2;
      result = p;
      bFound = true;
    }
  }
  // With no suitable road point, the unit sidesteps at a right angle to its heading, left or right
  // at random, without consulting the open directions.
  if (!bFound) {
    COrientation side = m_hHeading;
    side += Random(0, 1, __LINE__) == 1 ? 90.0f : -90.0f;
    CPoint2i v;
    v.SetFromPolar(side, nRadius, true);
    result = m_ptPosition + v;
  }
  return m_pBattlefield ? m_pBattlefield->FindNearestFreePoint(result, this, 10000, true) : result;
}

CTerrain* CUnit::FindSpecialObjectNear() const {
  if (!m_pBattlefield) return nullptr;
  const CPoint2i here = GetPosition(true);
  const CPoint2i off = m_pBattlefield->GetOffsetPoint();
  // Returns the first object in list order that is under 200 units away, which need not be the
  // nearest. The battlefield offset is added to each object's position before comparing.
  for (CTerrain* t : m_pBattlefield->m_aTerrainByKind[9].m_lstObjects)
    if (t && ObstSquaredDistance(t->m_ptPosition + off, here) < 200 * 200) return t;
  return nullptr;
}

CTerrain* CUnit::GetGateRoofHere() const {
  const EGameVariant v = GAME_GetVariant();
  // Every variant but these two gets null without a lookup.
  if (!m_pBattlefield || (v != EGameVariant::Ulvo && v != EGameVariant::Pemra)) return nullptr;
  return m_pBattlefield->GetGateRoofAt(m_ptPosition, true, GetLayer(), 0);
}

// A unit without a division is never away; the distance runs from the division's position, and the
// own area comes from its sectors.
bool CUnit::IsAwayFromDivision(int nDistance) const {
  if (!m_pDivision) return false;
  return ObstIsAway(*this, ObstOwnArea(m_pDivision->m_aSectorRects), m_pDivision->m_ptPosition,
                    nDistance);
}

bool CUnit::IsAwayFromBattalion(int nDistance) const {
  if (!m_pBattalion) return false;
  return ObstIsAway(*this, ObstOwnArea(m_pBattalion->m_aSectorRects), m_pBattalion->m_ptPosition,
                    nDistance);
}
