/*
 * Builds a battalion and its units from a set-up record, then answers where it stands, what
 * threatens it, and whether it may act or has arrived. Construction runs in a fixed order: Reset,
 * the record's fields, Init, then the units, because later steps read what earlier ones stored.
 * The position queries walk the unit list and leave out lost or recalled units, while the threat
 * tests only count the sector lists, which they do not fill. The order and the action are separate
 * state: engage range and target distance come from the order, arrival from the action. The point
 * (-1000, -1000) stands for no point throughout.
 */
#include "command/Battalion.h"

#include <algorithm>
#include <climits>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/BattFormation.h"
#include "command/BattFormationList.h"
#include "command/BattalionInfo.h"
#include "command/DivFormation.h"
#include "command/Division.h"
#include "command/FormationSet.h"
#include "foundation/geometry/Vector2d.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// The differences are widened to 64 bits before subtracting, so far-apart points cannot overflow.
// Callers compare the result with a squared limit, such as 50 * 50, and need no square root.
int64_t BattalionSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

// The unit type of a battalion's lead unit (unit 0).
int LeadUnitType(int nBattID, const CDivision* pDivision) {
  // Division type 6 decides before the battalion number does. After that, battalion 0 leads with
  // type 0 in division 0 and type 1 in any other division; battalion 2 of a type 2 division gets
  // 2. A missing division counts as type 0.
  const int nDivType = pDivision ? pDivision->m_nDivType : 0;
  if (nDivType == 6) return 8;
  if (nBattID == 0) return (pDivision && pDivision->m_nDivID == 0) ? 0 : 1;
  return nDivType == 2 ? 2 : 3;
}

// The unit type of the other units by battalion type; anything unknown gives 4.
int FollowerUnitType(int nBattType) {
  switch (nBattType) {
    case 1:
      return 5;
    case 2:
      return 7;
    case 3:
      return 6;
    case 4:
      return 8;
    case 6:
      return 9;
    default:
      return 4;
  }
}
}  // namespace

CBattalion::CBattalion(int nBattID, CBattlefield* pBattlefield, CFormationSet* pFormationSet,
                       const CBattalionInfo& info) {
  // Reset has to come first, since it nulls the division and army pointers and zeroes the counts
  // that the lines below fill in.
  Reset();
  m_ptPosition = info.m_ptPosition;
  m_nBattID = nBattID;
  m_nUnitCount = info.m_nUnitCount;
  // Kept in one byte, so a negative count is raised to 0 before the cast.
  m_nInitialUnitCount = static_cast<uint8_t>(std::max(0, info.m_nUnitCount));
  m_nBattType = info.m_nBattType;
  m_pCommander = info.m_pCommander;
  m_pDivision = info.m_pDivision;
  // The army is reached only through the division, so a battalion without a division has no army
  // either and its army id becomes -1.
  if (m_pDivision) {
    m_pArmy = m_pDivision->m_pArmy;
    m_nDivID = m_pDivision->m_nDivID;
  }
  m_nArmyID = m_pArmy ? m_pArmy->m_nArmyID : -1;
  (void)Init(pFormationSet ? &pFormationSet->m_BattFormations : nullptr, info.m_nFormationID,
             pBattlefield, info.m_ptPosition, info.m_Orientation);

  const int nLeadType = LeadUnitType(nBattID, m_pDivision);
  const int nOtherType = FollowerUnitType(m_nBattType);
  const int nCount = info.m_nUnitCount;
  // Init has just counted the still empty unit list and set the counts to 0, so the record's
  // number is stored again here.
  m_nPresentUnitCount = m_nUnitCount = nCount;
  const float fScale = GetSlotScale();
  for (int i = 0; i < nCount; ++i) {
    CPoint2i pt = m_ptPosition;
    COrientation facing = m_Orientation;
    // A single unit, and every unit of types 4 and 7, starts on the battalion's own point with its
    // facing. The others take their slots; units numbered 20 and up have no slot and get offset
    // (0, 0).
    const bool bOnPoint = nCount < 2 || m_nBattType == 4 || m_nBattType == 7;
    if (!bOnPoint && m_pFormation) {
      pt = m_ptPosition + m_pFormation->GetSlotOffset(i, m_Orientation, fScale);
      facing = m_pFormation->GetSlotHeading(i, m_Orientation);
    }
    // The unit receives this battalion while the constructor is still running, so the fields set
    // above must be in place before the loop. The list takes ownership of the unit.
    m_UnitList.Add(new CUnit(i, pBattlefield, pt, facing, i == 0 ? nLeadType : nOtherType, this));
  }
}

CBattalion::~CBattalion() {
  // The sector and scratch lists are emptied without deleting, because they only borrow units. The
  // battalion's own list goes last and deletes its units, so no borrowed pointer outlives them
  // here.
  for (CUnitList& list : m_aSectorUnits) list.Clear(false);
  m_OrderList.Clear();
  m_PendingOrders.Clear();
  m_WaypointList.RemoveAll();
  m_ScratchUnits.Clear(false);
  m_UnitList.Clear(true);
}

bool CBattalion::Init(CBattFormationList* pFormationList, int32_t nFormationID,
                      CBattlefield* pBattlefield, const CPoint2i& ptPosition,
                      const COrientation& facing) {
  m_pFormationList = pFormationList;
  // An unknown list gives no formation. The cast relies on the list holding battalion formations
  // and nothing else.
  m_pFormation = pFormationList
                     ? static_cast<CBattFormation*>(pFormationList->FindByID(nFormationID))
                     : nullptr;
  m_pBattlefield = pBattlefield;
  m_ptPosition = ptPosition;
  m_Orientation = facing;
  // Without an army the id already stored is kept, not cleared.
  m_nArmyID = m_pArmy ? m_pArmy->m_nArmyID : m_nArmyID;
  const int n = m_UnitList.GetCount(false, false, -1);
  m_nUnitCount = m_nActiveUnitCount = m_nPresentUnitCount = n;
  return true;
}

// Pointers are dropped without freeing anything, and the unit list, order lists and sector lists
// are left as they are, so this does not replace the destructor's clean-up.
void CBattalion::Reset() {
  m_dEngagement = m_dCommandFactor = 0.0;
  m_pBattlefield = nullptr;
  m_pSound = nullptr;
  m_pDivision = nullptr;
  m_pArmy = nullptr;
  m_pFormationList = nullptr;
  m_pFormation = nullptr;
  m_pRejoinBattalion = nullptr;
  m_nSoundLevel = 8000;
  m_nTacticCountdown = m_nWaitCounter = m_nUnitCount = 0;
  m_nActiveUnitCount = m_nPresentUnitCount = 0;
  // Must stay at least 1: the threat test divides by the number of enemies once this minimum is
  // met.
  m_nSectorMinEnemies = 1;
  m_ptFarFrontEnemyCentre = CPoint2i(-1000, -1000);
  m_ptFrontEnemyCentre = CPoint2i(-1000, -1000);
  m_bHasActiveUnits = m_bIsStillInTheBattlefield = m_bCanAttack = m_bOrderComplete = true;
  m_bMostlyInMelee = m_bIsDestroyed = m_bStuck = m_bManningDefences = false;
  m_bFarFromTarget = m_bHoldPosition = m_bTacticActive = m_bResumeOrder = false;
  m_bAllUnitsLost = false;
  m_nFrontEnemyCount = m_nMissileHits = m_nActionCallCount = m_nTacticKind = 0;
  m_pLastShooterBattalion = nullptr;
}

// Takes the first unit in list order, whatever its number, whereas GetLeadUnitPosition looks for
// unit number 0. The two agree as long as number 0 stands at the front of the list.
CUnit* CBattalion::GetLeadUnit(bool bAllowDying, bool bMustBeOnField, bool bAllowLost) const {
  if (m_UnitList.IsEmpty()) return nullptr;
  CUnit* u = m_UnitList.m_lstUnits.front();
  if (!u) return nullptr;
  if (!u->m_bAlive && !bAllowDying) return nullptr;
  if (!u->m_bOnField && bMustBeOnField) return nullptr;
  if (u->m_bLost && !bAllowLost) return nullptr;
  return u;
}

float CBattalion::GetSlotScale() const {
  // The division factor and the type factor multiply: type 2 outside division 0 gives 1.25 x 2.4 =
  // 3.0, type 0 inside division 0 gives 0.9 x 1.25 = 1.125. Types not listed keep the division
  // factor alone.
  float f = (m_pDivision && m_pDivision->m_nDivID == 0) ? 0.9f : 1.25f;
  switch (m_nBattType) {
    case 0:
    case 1:
      return f * 1.25f;
    case 2:
      return f * 2.4f;
    case 4:
      return f * 5.0f;
    case 7:
      return f * 3.0f;
    default:
      return f;
  }
}

CPoint2i CBattalion::GetLeadUnitPosition() const {
  const CUnit* u = m_UnitList.FindByNumber(0, false, true);
  return u ? u->m_ptPosition : CPoint2i(-1000, -1000);
}

CPoint2i CBattalion::GetUnitsCentre(const CUnitList& list, bool bIncludeLost) {
  // Sums are 64-bit so that many large coordinates cannot overflow; the mean is narrowed only
  // after dividing. Two units at x 10 and 13 give 23 / 2 = 11.
  int64_t sx = 0, sy = 0, n = 0;
  for (const CUnit* u : list.m_lstUnits) {
    if (u->m_nRecallCooldown != 0 || !u->m_bOnField) continue;
    if (!bIncludeLost && u->m_bLost) continue;
    sx += u->m_ptPosition.m_nX;
    sy += u->m_ptPosition.m_nY;
    ++n;
  }
  if (n == 0) return CPoint2i(-1000, -1000);
  return CPoint2i(static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n));
}

CPoint2i CBattalion::ComputeCentre() const {
  int64_t sx = 0, sy = 0, n = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    // Units off the field count here, unlike in GetUnitsCentre, so the two centres can differ
    // while units are entering or leaving.
    if (u->m_nRecallCooldown != 0 || u->m_bLost) continue;
    sx += u->m_ptPosition.m_nX;
    sy += u->m_ptPosition.m_nY;
    ++n;
  }
  CPoint2i pt = m_ptPosition;
  if (n > 0) pt = CPoint2i(static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n));
  return m_pBattlefield ? m_pBattlefield->GetNearestFreePoint(pt, 10000) : pt;
}

CRect2i CBattalion::GetBattalionOccupiedRect() const {
  int32_t l = INT_MAX, t = INT_MAX, r = 0, b = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    if (!u->m_bOnField || u->m_bLost || u->m_nRecallCooldown != 0) continue;
    l = std::min(l, u->m_ptPosition.m_nX);
    t = std::min(t, u->m_ptPosition.m_nY);
    r = std::max(r, u->m_ptPosition.m_nX);
    b = std::max(b, u->m_ptPosition.m_nY);
  }
  if (l == 0 && t == 0 && r == 0 && b == 0)
    LogMessage(LOG_WARNING, "GetBattalionOccupiedRect retruns null. Army %d, Div %d, Batt %d\n",
               m_nArmyID, m_nDivID, m_nBattID);
  return CRect2i(l, t, r, b);
}

CRect2i CBattalion::GetBattalionConcentrationRect() const {
  const CRect2i zero(0, 0, 0, 0);
  if (m_bIsDestroyed) return zero;
  // With three units or fewer the lead unit's position is used, so one straggler cannot pull the
  // middle of a tiny battalion away.
  const CPoint2i p = m_nUnitCount > 3 ? GetUnitsCentre(m_UnitList, false) : GetLeadUnitPosition();
  const int a = m_UnitList.GetCount(true, false, -1);
  if (a <= 0) {
    LogMessage(LOG_WARNING,
               "Battalion has no units left, but still in the battlefield. Army %d Div %d Batt "
               "%d\n",
               m_nArmyID, m_nDivID, m_nBattID);
    return zero;
  }
  // Half the side of the square: 12 active units give 240 for type 2 and 180 for the other types.
  const int h = a * (m_nBattType == 2 ? 20 : 15);
  const CRect2i square(p.m_nX - h, p.m_nY - h, p.m_nX + h, p.m_nY + h);
  const CRect2i cut = square.GetIntersection(GetBattalionOccupiedRect());
  // A cut equal to the zero rectangle is taken as no overlap; the whole square is then returned,
  // so callers still get an area to work with.
  if (!cut.SameSides(zero)) return cut;
  LogMessage(LOG_WARNING,
             "CBattallion::GetBattalionConcentrationRect(): Battalion rect has no intersection. "
             "Army %d Div %d Batt %d\n",
             m_nArmyID, m_nDivID, m_nBattID);
  return square;
}

CPoint2i CBattalion::GetPointTowards(const CRect2i& area, double dFactor) const {
  const CPoint2i c = area.GetCentre();
  // Factor 0 stays at the position, 0.5 goes half way and 1 reaches the centre of the area; a
  // negative factor moves away from it.
  const CVector2d v = CVector2d(c - m_ptPosition) * dFactor;
  return m_ptPosition + CPoint2i(v);
}

CRect2i CBattalion::GetSectorArea(int nSector) const {
  if (nSector < 0 || nSector >= BATTALION_SECTORS) return CRect2i(0, 0, 0, 0);
  // Each sector owns three neighbouring entries, so sector 4 joins rectangles 12, 13 and 14. The
  // range check above keeps the index inside the 18 rectangles.
  const CRect2i* r = &m_aSectorRects[nSector * 3];
  return r[0].GetUnion(r[1]).GetUnion(r[2]);
}

COrientation CBattalion::GetSectorHeading() const {
  if (m_bOrderComplete) return m_Orientation;
  const CPoint2i t = m_Order.GetTargetPoint();
  if (t.m_nX == -1000 && t.m_nY == -1000) return m_Orientation;
  // Closer than 50 to the target, the direction to it would swing with every small step, so the
  // order's own heading is used.
  if (BattalionSquaredDistance(m_ptPosition, t) < 50 * 50) return m_Order.m_Orientation;
  const COrientation d(m_ptPosition, t);
  const CDivFormation* pFormation = m_pDivision ? m_pDivision->m_Action.m_pFormation : nullptr;
  const COrientation c = pFormation ? pFormation->GetSlotHeading(m_nBattID, d) : m_Orientation;
  // The turn is counted in eighths and wrapped into 0..7. From index 7 to index 0 the difference
  // is -7, which becomes 1, a single step; 7 is one step the other way. Such small turns keep the
  // present facing, so the sectors do not flicker between neighbouring directions.
  const int diff =
      ((c.GetDirectionIndex(8, false) - m_Orientation.GetDirectionIndex(8, false)) % 8 + 8) % 8;
  return (diff == 0 || diff == 1 || diff == 7) ? m_Orientation : c;
}

int CBattalion::CountSectorEnemies(int nSector) const {
  int n = 0;
  // The index is not checked, so the sector must be 0..5. Enemies of sector 2 are in lists 6 to 8,
  // its friends in lists 24 to 26.
  for (int b = 0; b < 3; ++b) n += m_aSectorUnits[nSector * 3 + b].GetCount(false, false, -1);
  return n;
}

int CBattalion::CountSectorFriends(int nSector) const {
  int n = 0;
  for (int b = 0; b < 3; ++b) n += m_aSectorUnits[18 + nSector * 3 + b].GetCount(false, false, -1);
  return n;
}

bool CBattalion::IsSectorThreatened(int nSector) const {
  const int e = CountSectorEnemies(nSector);
  const int f = CountSectorFriends(nSector);
  // e is at least 1 here: the least number of enemies is never below 1.
  return e >= m_nSectorMinEnemies && e > 0 && f <= 20 && f / e < 3;
}

bool CBattalion::IsFrontThreatened() const { return IsSectorThreatened(0); }

bool CBattalion::IsOwnAreaThreatened() const {
  const int e = CountSectorEnemies(1);
  // Below the enemy minimum, an enemy division general in the own area is still enough. With the
  // minimum met, division orders 512 and 128 answer true without weighing friends against enemies.
  if (e < m_nSectorMinEnemies) return HasGeneralInOwnArea();
  const int t = m_pDivision ? m_pDivision->GetOrderType() : -1;
  if (t == 512 || t == 128) return true;
  return IsSectorThreatened(1);
}

bool CBattalion::IsRearThreatened() const { return IsSectorThreatened(2); }

bool CBattalion::IsFarFrontThreatened() const {
  // Type 2 ignores friends and needs more than twice the minimum: with a minimum of 1, three
  // enemies are required.
  if (m_nBattType == 2) return CountSectorEnemies(3) > 2 * m_nSectorMinEnemies;
  return IsSectorThreatened(3);
}

bool CBattalion::IsLeftThreatened() const { return IsSectorThreatened(4); }

bool CBattalion::IsRightThreatened() const { return IsSectorThreatened(5); }

bool CBattalion::HasGeneralInOwnArea() const {
  // Lists 3 to 5 are the three enemy bands of sector 1, the own area.
  for (int i = 3; i <= 5; ++i)
    for (const CUnit* u : m_aSectorUnits[i].m_lstUnits)
      if (u->IsDivisionGeneral()) return true;
  return false;
}

bool CBattalion::IsHoldingGround() const {
  if (!m_pDivision) return false;
  if (!GAME_IsIrda()) return m_pDivision->m_bWaitForBattalions || m_pDivision->m_bHoldingStance;
  const int t = m_pDivision->GetOrderType();
  return m_pArmy && m_pArmy->m_bSideA && (t & (128 | 512)) != 0;
}

bool CBattalion::IsFarFromTarget() const {
  if (m_pArmy && (m_pArmy->m_bSideA || m_pArmy->m_bSideB)) return false;
  if (!m_pBattlefield) return false;
  const int nLength = m_pBattlefield->GetUnitPathLength(m_ptPosition, m_Order.GetTargetPoint());
  // The path length counts, not the straight line. An engage range of 562 makes the target far
  // beyond 612, or beyond 1062 when holding ground.
  return nLength > m_nEngageRange + (IsHoldingGround() ? 500 : 50);
}

bool CBattalion::IsFartherThan(const CPoint2i& ptFrom, int nMargin) const {
  if (m_pArmy && (m_pArmy->m_bSideA || m_pArmy->m_bSideB)) return false;
  return IsPathFartherThan(ptFrom, nMargin);
}

bool CBattalion::IsPathFartherThan(const CPoint2i& ptFrom, int nMargin) const {
  if (!m_pBattlefield) return false;
  // The start is moved to a free point first, so a point on blocked ground can still be used for
  // the path query.
  const CPoint2i from = m_pBattlefield->GetNearestFreePoint(ptFrom, 10000);
  return m_pBattlefield->GetUnitPathLength(from, m_Order.GetTargetPoint()) >
         m_nEngageRange + nMargin;
}

bool CBattalion::IsStationaryAction() const {
  switch (m_Action.GetType()) {
    case 8:
    case 256:
    case 512:
    case 1024:
    case 2048:
    case 8192:
    case 0x4000:
      return true;
    default:
      return false;
  }
}

bool CBattalion::MayReact() const {
  // Without a division the type is -1, which has every bit set, so the 0x40 test at the end makes
  // the answer false. Type 1 needs the hold flag; type 16 needs both the hold flag and an idle
  // division.
  const int t = m_pDivision ? m_pDivision->GetOrderType() : -1;
  if (t == 1 && !m_bHoldPosition) return false;
  if (t == 16 && (!(m_pDivision && m_pDivision->m_bIdle) || !m_bHoldPosition)) return false;
  return (t & 0x40) == 0;
}

bool CBattalion::CanEngage() const {
  if ((m_pDivision && m_pDivision->m_bWaitForBattalions) || m_bManningDefences) return false;
  // State bit 0x10 bars every type but the siege types 3 and 6 from engaging.
  if ((m_dwStateFlags & 0x10) && m_nBattType != 3 && m_nBattType != 6) return false;
  return true;
}

bool CBattalion::HasArrived() const {
  // Arrival needs both order lists empty and no order waiting to resume, then a position within
  // 100 (10000 squared) of the formed centre.
  return m_PendingOrders.IsEmpty() && m_OrderList.IsEmpty() && !m_bResumeOrder &&
         BattalionSquaredDistance(m_ptPosition, GetFormedCentre()) <= 10000;
}

CPoint2i CBattalion::GetFormedCentre() const {
  const CPoint2i target = m_Action.GetTargetPoint();
  const CBattFormation* f = m_Action.m_pFormation;
  if (!f || !IsOnOpenGround()) return target;
  // The battalion's position is its units' centre; formed up in the slots of a deep formation
  // (a wedge whose point is the target, a column) that centre lies behind the target point, and
  // a battalion measured against the point itself would never count as there.
  int64_t sx = 0, sy = 0, n = 0;
  const float fScale = GetSlotScale();
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    // Lost and recalled units are skipped as in ComputeCentre, so the expected centre is built
    // from the same units as the real one. Slot offsets (0, 0), (0, -40) and (0, -80) move the
    // target by (0, -40).
    if (u->m_bLost || u->m_nRecallCooldown != 0) continue;
    const CPoint2i o = f->GetSlotOffset(u->m_nUnitID, m_Action.m_Orientation, fScale);
    sx += o.m_nX;
    sy += o.m_nY;
    ++n;
  }
  if (n == 0) return target;
  return target + CPoint2i(static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n));
}

bool CBattalion::IsAwayFromOrderTarget() const {
  return BattalionSquaredDistance(GetUnitsCentre(m_UnitList, false), m_Order.GetTargetPoint()) >=
         200 * 200;
}

bool CBattalion::AreUnitsInPlace() {
  int n = 0, placed = 0, near = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    if (u->m_bLost) continue;
    ++n;
    if (u->m_bInPlace)
      ++placed;
    else if (u->IsNearOrderTarget() || (u->m_nUnitID != 0 && (u->m_dwStateFlags & 0x2000)))
      ++near;
  }
  m_bAllUnitsLost = (n == 0);
  // At least one unit must truly be in place; near ones only help to reach half, rounded down. Of
  // 7 units, 1 placed and 2 near are enough, since 7 / 2 is 3. An empty battalion answers false.
  return placed > 0 && placed + near >= n / 2;
}

bool CBattalion::IsOnOpenGround() const {
  // Small battalions and those whose division is waiting never count as on open ground, which also
  // makes GetFormedCentre return the plain target for them. Without a battlefield there is nothing
  // to count and larger ones pass.
  if ((m_pDivision && m_pDivision->m_bWaitForBattalions) || m_nUnitCount < 4) return false;
  CRect2i r = GetBattalionConcentrationRect();
  const CTerrainList* pObjects =
      m_pBattlefield ? &m_pBattlefield->m_aTerrainByKind[BATTALION_OPEN_GROUND_KIND_LIST] : nullptr;
  if (m_pDivision && m_pDivision->m_nDivID == 0 && m_pArmy && m_pArmy->m_bSideA)
    return !pObjects || pObjects->CountDefensePointsInRect(r) <= 10;
  r.Inflate(200, 200);
  return !pObjects || pObjects->CountDefensePointsInRect(r) <= 3;
}

void CBattalion::UpdateEngageRange() {
  int nBase = 0;
  switch (m_Order.GetType()) {
    case 1:
      nBase = 500;
      break;
    case 2:
    case 4:
    case 0x20000:
      nBase = m_nBattType == 2 ? 600 : (m_nBattType == 7 ? 800 : 450);
      break;
    case 8:
    case 16:
    case 256:
    case 0x10000:
      nBase = 300;
      break;
    case 32:
    case 64:
    case 128:
    case 1024:
    case 4096:
      nBase = 100;
      break;
    case 512:
    case 2048:
      nBase = 250;
      break;
    default:
      nBase = 0;
      break;
  }
  // The cast cuts the fraction: 450 gives 562. Order types not listed give a range of 0.
  m_nEngageRange = static_cast<int32_t>(nBase * 1.25);
}

double CBattalion::GetFightingShare() const {
  int n = 0, fighting = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    if (u->m_bLost) continue;
    ++n;
    const int t = u->m_Action.GetType();
    if (t == 7 || t == 8 || t == 10) ++fighting;
  }
  return n == 0 ? 0.0 : static_cast<double>(fighting) / n;
}

int CBattalion::CountUnitsOnField() const {
  return m_pBattlefield ? m_UnitList.CountInRect(m_pBattlefield->GetBoundsRect()) : 0;
}

void CBattalion::CollectFarFrontEnemies(CUnitList& out) const {
  for (int i = 9; i <= 11; ++i) out.AddUniqueFrom(m_aSectorUnits[i]);
}

CUnit* CBattalion::FindUnitUsingObject() const {
  for (CUnit* u : m_UnitList.m_lstUnits)
    if (u->m_pUsedObject) return u;
  return nullptr;
}

CUnit* CBattalion::FindUnitLeavingLadder() const {
  for (CUnit* u : m_UnitList.m_lstUnits)
    if (u->m_dwStateFlags & 0x4) return u;
  return nullptr;
}

void CBattalion::SyncStructureFlag() {
  if (!m_pBattlefield) return;
  // The division's path class decides for the battalion and all its units together, so they stay
  // on the same layer. Without a division the bit is cleared.
  const bool bStructure = m_pDivision && m_pDivision->GetPathClass() == 2;
  if (bStructure)
    m_dwStateFlags |= 0x10;
  else
    m_dwStateFlags &= ~0x10u;
  for (CUnit* u : m_UnitList.m_lstUnits) {
    if (bStructure)
      u->m_dwStateFlags |= 0x10;
    else
      u->m_dwStateFlags &= ~0x10u;
  }
}

void CBattalion::SetSoundLevel(int nLevel) {
  m_nSoundLevel = nLevel;
  // Units get the battalion's sound object, not the level, so m_pSound has to be set before this
  // call.
  for (CUnit* u : m_UnitList.m_lstUnits) u->m_pSound = m_pSound;
}

int CBattalion::GetTotalBlowDamage(bool bSkipLost) const {
  const int n = m_UnitList.GetTotalBlowDamage(bSkipLost);
  // Type 3 counts double in blow damage and in defence, but not in GetCombatStrength.
  return m_nBattType == 3 ? 2 * n : n;
}

int CBattalion::GetTotalDefence(bool bSkipLost) const {
  const int n = m_UnitList.GetTotalDefence(bSkipLost);
  return m_nBattType == 3 ? 2 * n : n;
}

int CBattalion::GetCombatStrength(bool bActiveOnly, bool bNotLost) const {
  return m_UnitList.GetCombatStrength(bActiveOnly, bNotLost);
}

double CBattalion::GetAverageMoraleFactor() {
  m_dAverageMoraleFactor = m_UnitList.GetAverageMoraleFactor();
  return m_dAverageMoraleFactor;
}
