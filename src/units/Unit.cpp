/*
 * Creates a battalion's unit with its statistics, moves it over the battlefield and answers
 * questions about its state and surroundings. Creation takes the ranks and links from the
 * battalion first, because the filing in the cells and the choice of statistics both read them. A
 * step then runs from ComputeStep, which tries a direction without moving, through StepTo, which
 * reads the cell flags and accepts or refuses, to SetPosition, which files the unit anew. The
 * flags, stuck count and slope left in the fields by one frame steer the speed, arrival and
 * engagement tests of later calls. Position changes, creation and deletion are counted for the
 * armies' sector filing.
 */
#include "units/Unit.h"

#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/FiringTable.h"
#include "units/Projectile.h"
#include "units/UnitTypeData.h"

namespace {
// Nation technology bits read at unit creation.
constexpr uint32_t kTechFastReload = 0x80;
// Raises the missile damage as well as the attack.
constexpr uint32_t kTechStrongerBlows = 0x400;
// The behaviour that leaves the field by its nearest edge.
constexpr int kWithdrawBehaviour = 5;
}  // namespace

CUnit::CUnit() {
  NoteFilingChange();
  m_ptPosition = CPoint2i(-1000, -1000);
  // This point marks the previous position as unset; the exact SetPosition tests for it and puts
  // the old position in its place.
  m_ptPrevPosition = CPoint2i(-1000, -1000);
  m_dwKindFlags |= 0x1;
  UpdateSkillFactor();
}

// The order matters: footprint and army index must stand before Place files the unit, and
// division, army and type before the statistics are loaded.
CUnit::CUnit(int nUnitNum, CBattlefield* pBattlefield, const CPoint2i& ptPosition,
             const COrientation& heading, int nUnitType, CBattalion* pBattalion)
    : CUnit() {
  const EGameVariant variant = GAME_GetVariant();
  const int nBody = (variant == EGameVariant::Brask) ? 5 : 3;
  m_rcBody = CRect2i(-nBody, -nBody, nBody, nBody);
  m_rcMoveBody = m_rcBody;
  m_rcFootprint = m_rcBody;
  m_pBattalion = pBattalion;
  if (pBattalion) {
    m_pDivision = pBattalion->m_pDivision;
    m_pArmy = pBattalion->m_pArmy;
    m_nBattID = pBattalion->m_nBattID;
    m_nDivID = m_pDivision ? m_pDivision->m_nDivID : -1;
    m_nArmyID = m_pArmy ? m_pArmy->m_nArmyID : -1;
    // The battlefield's cells keep one unit list per army: friend and enemy tests read it.
    if (m_nArmyID >= 0 && m_nArmyID < 4) m_nArmyIndex = m_nArmyID;
  }
  m_nUnitID = m_nUnitNum = nUnitNum;
  m_bFirstUnit = (nUnitNum == 0);
  Place(pBattlefield, ptPosition, heading);
  m_nUnitType = nUnitType;
  LoadUnitTypeStatistics();
  SetupAnimationRanges();
  UpdateSkillFactor();
}

// Whatever still holds this unit's address is told before the memory goes: its shot, the
// battlefield's shooting list and the cells.
CUnit::~CUnit() {
  // Another unit may come to this address.
  NoteFilingChange();
  m_OrderList.Clear();
  // A shot still in flight loses its shooter and stops at the next projectile pass.
  if (m_pProjectile) {
    m_pProjectile->m_pShooter = nullptr;
    m_pProjectile->m_bActive = false;
  }
  if (m_bShooting && m_pBattlefield) m_pBattlefield->m_ShootingUnits.Remove(this);
  // A deleted unit must not stay filed in the cells that queries walk. A battalion's units die
  // with their battalion, before the battlefield that the battle tears down last.
  if (m_pBattalion && m_pBattlefield && m_pBattlefield->HasGrid())
    m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), this);
}

// Current and previous values are set alike, so a placed unit shows no movement or turn. The
// battlefield is stored first because SetPosition files the unit through it.
void CUnit::Place(CBattlefield* pBattlefield, const CPoint2i& ptPosition,
                  const COrientation& heading) {
  m_pBattlefield = pBattlefield;
  m_hHeading = heading;
  m_hPrevHeading = heading;
  m_vPosition = CVector2d(ptPosition);
  m_vPrevPosition = m_vPosition;
  SetPosition(ptPosition, pBattlefield && pBattlefield->HasGrid());
}

// Compares squares, 2500 being 50 x 50, in 64 bits so that far-apart points cannot overflow. The
// test is strict: an offset of (30, 40) gives exactly 2500 and is not near.
bool CUnit::IsNearOrderTarget() const {
  const CPoint2i t = m_Order.GetTargetPoint();
  const int64_t dx = static_cast<int64_t>(m_ptPosition.m_nX) - t.m_nX;
  const int64_t dy = static_cast<int64_t>(m_ptPosition.m_nY) - t.m_nY;
  return dx * dx + dy * dy < 2500;
}

double CUnit::GetMaxGuardForDefence(int nDefence) {
  int nBase = 35;
  if (nDefence <= 14)
    nBase = 15;
  else if (nDefence < 20)
    nBase = 20;
  else if (nDefence <= 24)
    nBase = 22;
  else if (nDefence < 30)
    nBase = 25;
  else if (nDefence < 40)
    nBase = 30;
  return nBase * 200.0;
}

// Picks the source of the raw values, then scales the fields in place. The scaling multiplies what
// it finds, so raw values must be copied in before each run or the factors pile up.
void CUnit::LoadUnitTypeStatistics() {
  const int nCivilization = m_pArmy ? m_pArmy->m_eCivilization : 0;
  const bool bKnownCivilization = nCivilization == 6 || nCivilization == 9;
  const bool bTableLoaded = m_pArmy && m_pArmy->m_bUnitTypeDataLoaded;
  if (bTableLoaded) {
    const CUnitTypeData* pRecord =
        CUnitTypeData::FindForUnit(m_pArmy->m_aUnitTypeData, true, nCivilization, m_nUnitType);
    // A loaded table without a record for this type leaves the fields as they were, and the
    // scaling below still runs on them.
    if (pRecord) CopyUnitTypeStatistics(*pRecord);
  } else {
    // Other civilizations have no built-in values: the unit keeps its reset values.
    if (!bKnownCivilization) return;
    CUnitTypeData builtIn;
    if (builtIn.SetBuiltInStatistics(nCivilization, m_nUnitType)) {
      CopyUnitTypeStatistics(builtIn);
    } else {
      // A type without built-in values gets no hit points, so IsActive is false for it; its range
      // becomes 90 x 1.5 = 135.
      m_nReach = 0;
      m_dFrontArmour = m_dRearArmour = m_dFlankArmour = 0.0;
      m_nAttack = m_nMissileDamage = m_nReloadFrames = m_nDefence = 0;
      m_nRange = 90;
      m_dMorale = m_dBaseSpeed = m_dSpeedScale = 0.0;
      m_nMaxStrength = 0;
    }
  }

  m_nRange = static_cast<int32_t>(m_nRange * 1.5);
  // The firing table is told the scaled range, so this must follow the multiplication above.
  UNIT_AddFiringTableLaunchValue(m_nRange);
  if (m_nUnitType == 4) m_dFlankArmour *= 1.2;
  m_dSpeed = 1.0;
  m_dVerticalSpeed = 0.0;
  m_nLevel = 50;
  m_nCounterBase = 50;
  m_nFatigue = 0;
  // Must follow the copy of the maximum, which CopyUnitTypeStatistics sets without touching the
  // current hit points.
  m_nStrength = m_nMaxStrength;
  // The result has to fit 8 signed bits: a raw reach of 67 gives 127.3, cut to 127, the largest
  // that fits.
  m_nReach = static_cast<int8_t>(static_cast<int>(m_nReach * 1.9));
  m_nAttack = static_cast<int32_t>(m_nAttack * 1.4);
  m_nDefence = static_cast<int32_t>(m_nDefence * 2.0);
  m_dMorale *= 2.5;
  // Reads the defence after its doubling: a raw 12 becomes 24, which falls in the 22 band and
  // gives 22 x 200 = 4400 guard points.
  m_dMaxGuard = GetMaxGuardForDefence(m_nDefence);

  const CPerson* pGeneral = m_pDivision ? m_pDivision->m_pGeneral : nullptr;
  const CNation* pNation = pGeneral ? pGeneral->GetNation() : nullptr;
  if (pNation) {
    if (pNation->m_dwVariantBits & kTechFastReload)
      m_nReloadFrames = static_cast<int32_t>(m_nReloadFrames * 0.7);
    if (pNation->m_dwVariantBits & kTechStrongerBlows) {
      // This truncates a second time: a raw attack of 28 becomes 39 (39.2) and then 42 (42.9),
      // where a single step of 1.54 would give 43.
      m_nAttack = static_cast<int32_t>(m_nAttack * 1.1);
      m_nMissileDamage = static_cast<int32_t>(m_nMissileDamage * 1.1);
    }
  }
  // The unit starts with a full guard, so the maximum must be known by now.
  m_dGuard = m_dMaxGuard;
  m_dMoraleFactor = 1.0;
  m_dBaseSpeed *= 0.85;
}

int CUnit::GetTargetPriority() const {
  if (!m_bAlive) return 0;
  if (IsArmyCommander()) return 100;
  if (IsDivisionGeneral()) return 70;
  return m_nStrength < 50 ? 60 : 30;
}

// At level 50 the skill factor is about 0.896, so with a morale factor of 1 an attack of 39
// strikes for 34, and one of 15 gives 13 and is lifted to 14. The floor also catches the negative
// skill factor of levels below 9.
int CUnit::GetBlowDamage() const {
  const int damage = static_cast<int>(m_nAttack * m_dSkillFactor * m_dMoraleFactor);
  return std::max(14, damage);
}

int CUnit::GetEffectiveMorale() const {
  const double bonus = m_pArmy ? m_pArmy->m_dMoraleBonus : 0.0;
  return static_cast<int>(bonus + m_dMorale);
}

// Morale 170 makes the logarithm's argument 1 and the factor 0.1; 6000 gives about 1.79, and the
// cap of 2 is reached near 9260. Morale must stay above -30, or the logarithm has no finite value.
void CUnit::UpdateMoraleFactor() {
  m_dMoraleFactor = std::min(2.0, std::log((m_dMorale / 30.0 + 1.0) * 0.15) * 0.55 * 0.9 + 0.1);
}

// Level 9 gives 0, 50 about 0.90 and 99 about 1.27; lower levels than 9 give a negative factor.
// Whoever changes the level must call this again, as the factor is stored.
void CUnit::UpdateSkillFactor() { m_dSkillFactor = std::log((m_nLevel + 1) * 0.1) * 0.55; }

// Copies the raw record values; the creation scaling is left to LoadUnitTypeStatistics.
void CUnit::CopyUnitTypeStatistics(const CUnitTypeData& data) {
  m_dFrontArmour = data.m_dFrontArmour;
  m_dRearArmour = data.m_dRearArmour;
  m_dFlankArmour = data.m_dFlankArmour;
  m_nReach = data.m_nReach;
  m_nAttack = data.m_nAttack;
  m_nMissileDamage = data.m_nMissileDamage;
  m_nDefence = data.m_nDefence;
  m_dMorale = data.m_dMorale;
  m_dBaseSpeed = data.m_dBaseSpeed;
  m_dSpeedScale = data.m_dSpeedScale;
  m_nMaxStrength = data.m_nMaxStrength;
  m_nRange = data.m_nRange;
  m_nReloadFrames = data.m_nReloadFrames;
}

// Leaves the exact m_vPosition alone, so a caller that goes on with exact steps must set that too,
// as Place does. The cells are updated even when the point is unchanged, unlike in the exact
// overload.
void CUnit::SetPosition(const CPoint2i& pt, bool bUpdateCells) {
  if (!(pt == m_ptPosition)) NoteFilingChange();
  m_ptPosition = pt;
  if (bUpdateCells && m_pBattlefield) m_pBattlefield->UpdateUnitRect(GetPlacedFootprint(), this);
}

// Asks this unit's army about the other's army index, so the answer follows this side's view of
// the relation. Null counts as not friendly.
bool CUnit::IsFriendlyTo(const CUnit* pOther) const {
  if (!pOther) return false;
  if (m_pArmy) return m_pArmy->GetRelation(pOther->m_nArmyIndex) == 1;
  return m_nArmyIndex == pOther->m_nArmyIndex;
}

namespace {
constexpr uint32_t kCellFriendOverlap = 0x2;
constexpr uint32_t kCellEnemyOverlap = 0x10;
constexpr uint32_t kCellClosedToFoot = 0x80;
constexpr uint32_t kCellFlag = 0x4000;
constexpr uint32_t kCellImpassable = 0x8000;
constexpr uint32_t kCellVerySlow = 0x20000;
constexpr uint32_t kCellPassageZone = 0x4000000;
// StepTo adds this bit to the unit's flags itself. Since each step reads the flags afresh, the bit
// of the step before is looked up in m_dwPrevCellFlags.
constexpr uint32_t kCellNearPassage = 0x8000000;
constexpr uint32_t kStateOnLadder = 0x2;
constexpr uint32_t kStateFalling = 0x8;
constexpr uint32_t kStateInsideWalls = 0x100;
const CRect2i kUnregistered(-1000, -1000, -1000, -1000);

// IsMeleeType answers from the same set, so a type added here changes blocking, arrival tolerance,
// body choice and pushing together.
bool IsFootUnitType(int nType) { return nType == 0 || nType == 1 || nType == 2 || nType == 7; }

// The differences are widened to 64 bits before they are squared, which keeps large coordinates
// from overflowing.
int64_t UnitSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

int RoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  return static_cast<int>(std::lround(std::sqrt(static_cast<double>(UnitSquaredDistance(a, b)))));
}

// Heading difference a - b quantised to eight directions with whole-degree rounding.
int Direction8Between(const COrientation& a, const COrientation& b) {
  return (a - b).GetDirectionIndex(8, false);
}
}  // namespace

CPoint2i CUnit::GetPosition(bool bWithOffset) const {
  if (!bWithOffset || !m_pBattlefield) return m_ptPosition;
  const CPoint2i off = m_pBattlefield->GetOffsetPoint();
  return CPoint2i(m_ptPosition.m_nX + off.m_nX, m_ptPosition.m_nY + off.m_nY);
}

// The heading is stored before it is tested: false does not mean that the old one was kept.
// SetHeading works the same way.
bool CUnit::SetDesiredHeading(const COrientation& heading) {
  m_hDesiredHeading.SetHeading(heading.GetHeading());
  return CAction::IsValidHeading(m_hDesiredHeading);
}

bool CUnit::SetHeading(const COrientation& heading) {
  m_hHeading.SetHeading(heading.GetHeading());
  return CAction::IsValidHeading(m_hHeading);
}

// Moves smaller than a whole point change only the exact position and cost no cell update. The
// comparisons with m_ptPosition must come before it is overwritten, or no change would be seen.
void CUnit::SetPosition(const CVector2d& pos, bool bUpdateCells, bool bUseBody) {
  const CPoint2i pt(pos);
  if (bUpdateCells && !(pt == m_ptPosition) && m_pBattlefield && m_pBattlefield->HasGrid())
    m_pBattlefield->UpdateUnitRect((bUseBody ? m_rcBody : m_rcMoveBody).Translated(pt), this);
  // After Place at (100, 200) the first exact move records (100, 200) here; later moves leave that
  // record alone.
  if (m_ptPrevPosition == CPoint2i(-1000, -1000)) {
    m_ptPrevPosition = m_ptPosition;
    m_vPrevPosition = m_vPosition;
  }
  if (!(pt == m_ptPosition)) NoteFilingChange();
  m_ptPosition = pt;
  m_vPosition = pos;
}

// A unit stuck for more than 6 steps goes over to the moving rectangle whatever its behaviour.
// Behaviour 5 uses the body for mounted and other non-foot types only.
bool CUnit::UsesBodyRect() const {
  if (m_nStuckCount > 6) return false;
  switch (m_Action.GetType()) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 10:
      return true;
    case 5:
      return !IsFootUnitType(m_nUnitType);
    default:
      return false;
  }
}

void CUnit::ComputeStep(const CVector2d& direction, int nTurnDegrees, double dLength,
                        CVector2d* pStep, uint32_t* pdwCellFlags) {
  CVector2d step = direction;
  step.SetLength(dLength);
  if (GAME_IsIrda())
    step.Rotate(nTurnDegrees, false);
  else
    step.RotateByDegrees(nTurnDegrees);
  *pStep = step;
  const CPoint2i pt(m_vPosition + step);
  // Steps inside one 16 x 16 block skip the cell query. From x = 30, a step to 31 stays in block 1
  // and reports 0, while one to 32 enters block 2 and asks the battlefield.
  if (pt.m_nX / 16 == m_ptPosition.m_nX / 16 && pt.m_nY / 16 == m_ptPosition.m_nY / 16) {
    *pdwCellFlags = 0;
    return;
  }
  CRect2i rc = UsesBodyRect() ? m_rcBody : m_rcMoveBody;
  rc.CenterOn(pt);
  *pdwCellFlags = m_pBattlefield ? m_pBattlefield->GetBlockageFlags(rc, this) : 0;
}

// Reads the flags at the new point, settles the passage state, then decides whether the unit may
// go there. Flags, state bits and the moving rectangle can change even when the step is refused;
// the position cannot.
bool CUnit::StepTo(const CVector2d& newPos, bool bAllowObstacleWork) {
  const bool bUseBody = UsesBodyRect();
  const CPoint2i pt(newPos);
  // A unit stuck for more than 6 steps and without melee contact is tested as a bare point, which
  // lets it through gaps its body would not fit.
  const CRect2i rc = (m_nStuckCount > 6 && m_nMeleeContactTimer <= 0)
                         ? CRect2i(0, 0, 0, 0).Translated(pt)
                         : (bUseBody ? m_rcBody : m_rcMoveBody).Translated(pt);
  // Must be saved before the new flags are read: leaving a passage is seen by comparing the two.
  m_dwPrevCellFlags = m_dwCellFlags;
  m_dwCellFlags = m_pBattlefield ? m_pBattlefield->GetBlockageFlags(rc, this) : 0;

  const bool bIrda = GAME_IsIrda();
  if (!bIrda && m_pBattlefield && (m_dwPrevCellFlags & kCellPassageZone) &&
      !(m_dwCellFlags & kCellPassageZone)) {
    // Leaving a gate or wall passage: the passage's facing tells whether the unit came out on
    // the outer side or went in.
    CTerrainList objects;
    m_pBattlefield->GetTerrainObjectsInRect(
        CRect2i(rc.GetLeft() - 32, rc.GetTop() - 32, rc.GetRight() + 32, rc.GetBottom() + 32),
        &objects, 0x20004);
    if (!objects.m_lstObjects.empty()) {
      const CTerrain* pObj = objects.m_lstObjects.front();
      const CPoint2i o = pObj->m_ptPosition;
      bool bOutside = false;
      // The unit has not been moved yet, so the side is judged from where it stood before this
      // step. With direction 0, a unit at a smaller y than the object is outside.
      switch (pObj->m_Orientation.GetDirectionIndex(4, false)) {
        case 0:
          bOutside = m_ptPosition.m_nY < o.m_nY;
          break;
        case 1:
          bOutside = m_ptPosition.m_nX > o.m_nX;
          break;
        case 2:
          bOutside = m_ptPosition.m_nY > o.m_nY;
          break;
        default:
          bOutside = m_ptPosition.m_nX < o.m_nX;
          break;
      }
      if (bOutside) {
        m_dwStateFlags &= ~kStateInsideWalls;
      } else {
        m_dwStateFlags |= kStateInsideWalls;
        // A ladder is not carried into the walls.
        if (m_pUsedObject && (m_pUsedObject->m_dwType & TERRAIN_LADDER))
          m_pUsedObject->DropFromCarrier();
      }
      // The first unit speaks for its formation: in battalion 0 it passes the inside-walls bit to
      // the division, in another battalion to that battalion.
      if (m_nUnitID == 0) {
        uint32_t* pdwFlags = nullptr;
        if (m_nBattID == 0 && m_pDivision)
          pdwFlags = &m_pDivision->m_dwStateFlags;
        else if (m_nBattID != 0 && m_pBattalion)
          pdwFlags = &m_pBattalion->m_dwStateFlags;
        // Replaces the one bit and keeps the formation's other state bits.
        if (pdwFlags)
          *pdwFlags = (*pdwFlags & ~kStateInsideWalls) | (m_dwStateFlags & kStateInsideWalls);
      }
    }
  }

  if (m_pBattlefield && !m_pBattlefield->m_lstPassageCells.IsEmpty()) {
    const CPathMapInformation& map = m_pBattlefield->m_Info.m_PathController[0].m_PathMap;
    const CPoint2i nearest = m_pBattlefield->m_lstPassageCells.GetNearest(map.PointToCell(pt));
    // 400 is 20 x 20: closer than 20 to the centre of a passage cell counts as near.
    if (UnitSquaredDistance(pt, map.CellCentre(nearest)) < 400) {
      m_dwCellFlags |= kCellNearPassage;
      // The rectangle tested for this step was fixed above, so the shrinking to a point affects
      // the blockage test from the next step on.
      m_rcMoveBody = CRect2i(0, 0, 0, 0);
    } else if ((m_dwPrevCellFlags & kCellNearPassage) && map.IsPointPassable(m_ptPosition)) {
      m_dwCellFlags &= ~kCellNearPassage;
      m_rcMoveBody = CRect2i(-3, -3, 3, 3);
    }
  }

  // This variant takes no obstacle work and clears all state bits on each step, so ladder, falling
  // and wall bits do not last through a move here.
  if (bIrda) {
    bAllowObstacleWork = false;
    m_dwStateFlags = 0;
    m_dwCellFlags &= ~kCellPassageZone;
  }

  const uint32_t f = m_dwCellFlags;
  // Impassable ground or an enemy blocks, unless the unit is near a passage and overlaps a friend
  // at the same time: 0x8000 alone blocks, 0x8000 with 0x8000000 and 0x2 does not. The other two
  // conditions block regardless of that exception.
  const bool bBlocked =
      ((f & (kCellImpassable | kCellEnemyOverlap)) != 0 &&
       (f & (kCellNearPassage | kCellFriendOverlap)) != (kCellNearPassage | kCellFriendOverlap)) ||
      (f & kCellFlag) != 0 || (IsFootUnitType(m_nUnitType) && (f & kCellClosedToFoot) != 0);
  if (bBlocked && !bAllowObstacleWork) {
    if (f & kCellFlag) (void)HandleObstacles();
    // Held at 127, since the 8-bit count would otherwise turn negative and undo the tests for a
    // stuck unit.
    m_nStuckCount = static_cast<int8_t>(std::min(127, m_nStuckCount + 1));
    ++m_nBlockedSteps;
    m_nStepsSincePlan = 1000;
    return false;
  }
  if (bAllowObstacleWork && !(m_dwStateFlags & (kStateOnLadder | kStateFalling)))
    (void)HandleObstacles();  // always reports success: the step is taken
  SetPosition(newPos, true, bUseBody);
  // Clears the run of blocked steps, while m_nStuckCount stays as it is.
  m_nBlockedSteps = 0;
  m_nLastMoveFrame = g_nBattleFrameCounter;
  return true;
}

// Works out a target speed and moves m_dSpeed towards it. It relies on the slope, water, altitude
// and cell flags already stored in the unit.
void CUnit::UpdateSpeed(double dThrottle) {
  double m = m_dBaseSpeed;
  if (m_nUnitNum == 0 && m_pBattalion) {
    for (const CUnit* u : m_pBattalion->m_UnitList.m_lstUnits) {
      // Unit 0 takes the lower of its own base speed and that of the first other unit on the list;
      // the search ends at that one.
      if (u == this || !u) continue;
      m = std::min(m, u->m_dBaseSpeed);
      break;
    }
  }
  double t = m * dThrottle;
  if (m_dSlope > 0.5) t -= 1.0;
  if (m_dSlope < -0.5) t += 1.0;
  if (m_bInWater) {
    // Depth of the water over the unit: level 30 and altitude 20 give 10, which halves the speed.
    // At a depth of 0 or less the speed is not cut.
    const double d = (m_pBattlefield ? m_pBattlefield->m_dWaterLevel : 0.0) - m_dAltitude;
    if (d > 20)
      t *= 0.1;
    else if (d > 12)
      t *= 0.25;
    else if (d > 6)
      t *= 0.5;
    else if (d > 0)
      t *= 0.7;
  } else if (m_dwCellFlags & kCellVerySlow) {
    t *= 0.075;
  }
  // Fatigue 8000 halves the speed; up to 4000 it costs nothing.
  if (m_nFatigue > 4000) t *= 4000.0 / m_nFatigue;
  // Slowing down takes effect at once, speeding up is gradual: from 2 towards 8 the unit reaches
  // 3.5 in one call, or 2.5 uphill.
  if (t <= m_dSpeed)
    m_dSpeed = t;
  else
    m_dSpeed = std::min(t, m_dSpeed + (m_dSlope > 0 ? 0.5 : 1.5));
  // Also catches a target that the uphill deduction made negative.
  m_dSpeed = std::max(m_dSpeed, GAME_IsIrda() ? 1.0 : 0.6666);
}

void CUnit::MoveTo(uint8_t nModeA, uint8_t nModeB, int nValue, const CPoint2i& destination,
                   uint8_t nFlag) {
  m_Action.m_bMoving = true;
  m_Action.m_bReverse = nFlag != 0;
  m_Action.m_nAnimFirst = static_cast<int8_t>(nModeA);
  m_Action.m_nAnimLast = static_cast<int8_t>(nModeB);
  m_Action.m_nMoveValue = nValue;
  m_Action.m_ptWaypoint = destination;
  // Only a withdrawing unit walks off the field. Every other walk ends at the field's edge: a
  // point beyond it (a skirmisher backing away from an enemy at the edge, a slot of a formation
  // that stands at the edge) would take the unit off the field, where no one can reach it and
  // it reaches no one.
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  // An empty or absent field skips the clamp, whose upper limit would be -1, below its lower one,
  // which std::clamp does not allow. On a field 2048 wide, x = 2100 becomes 2047. HasArrived later
  // tests this clamped point.
  if (m_Action.GetType() != kWithdrawBehaviour && bounds.GetRight() > 0 && bounds.GetBottom() > 0)
    m_Action.m_ptWaypoint = CPoint2i(std::clamp(destination.m_nX, 0, bounds.GetRight() - 1),
                                     std::clamp(destination.m_nY, 0, bounds.GetBottom() - 1));
}

// The longer a unit is stuck, the sooner it counts as arrived: a foot unit has 10 up to stuck
// count 5, 19 at 8, and 60 from 22 on.
void CUnit::UpdateArrivalTolerance() {
  m_nArrivalTolerance =
      (IsFootUnitType(m_nUnitType) ? 10 : 6) + std::clamp(3 * (m_nStuckCount - 5), 0, 50);
}

// The sum must not be negative, as it is compared by its square.
bool CUnit::IsNear(const CPoint2i& pt, int nDistance, bool bAddTolerance) const {
  const int64_t d = static_cast<int64_t>(nDistance) + (bAddTolerance ? m_nArrivalTolerance : 0);
  return UnitSquaredDistance(m_ptPosition, pt) < d * d;
}

// Both distances are rounded to whole points first, so a lead that vanishes in rounding counts as
// no lead.
bool CUnit::IsActionTargetNearerThanSelf() const {
  const CPoint2i orderTarget = m_Order.GetTargetPoint();
  return RoundedDistance(m_Action.GetTargetPoint(), orderTarget) <
         RoundedDistance(m_ptPosition, orderTarget);
}

bool CUnit::HasArrived(bool bIgnoreAltitude, bool bCheckHeading) const {
  const CPoint2i d = m_Action.m_ptWaypoint;
  // Tested on its own because IsNear is strict: with a tolerance of 0 it would fail even on the
  // point itself. Standing exactly there also spares the altitude test.
  const bool bAtPoint = m_ptPosition == d;
  if (!bAtPoint && !IsNear(d, m_nArrivalTolerance, false)) return false;
  if (bCheckHeading && !IsFacing(m_hDesiredHeading)) return false;
  if (!bIgnoreAltitude && !bAtPoint && m_pBattlefield) {
    // Unit altitudes are measured from the map's centre: the destination's must be too.
    const double a = m_pBattlefield->GetAltitudeAt(d, true, true, const_cast<CUnit*>(this),
                                                   (g_dwGameFlags & 0x8000) ? 1 : 0);
    if (!(std::fabs(a - m_dAltitude) < m_nArrivalTolerance)) return false;
  }
  return true;
}

bool CUnit::IsFacing(const COrientation& heading) const {
  return m_hHeading.GetStepDifference16(heading) <= 1;
}

bool CUnit::IsFacingOpposite(const CUnit* pOther) const {
  if (!pOther) return false;
  const int s = m_hHeading.GetClockwiseSteps8(pOther->m_hHeading);
  return s == 3 || s == 4;
}

bool CUnit::IsFacingLikeDivision() const {
  if (!m_pDivision) return false;
  const int d = Direction8Between(m_hHeading, m_pDivision->m_Orientation);
  // Index 0 is the same eighth and 7 and 1 are its neighbours, as the indices wrap around.
  return d == 7 || d == 0 || d == 1;
}

bool CUnit::IsUnitBehind(const CUnit* pOther) const {
  if (!pOther) return false;
  const CPoint2i v(pOther->m_ptPosition.m_nX - m_ptPosition.m_nX,
                   pOther->m_ptPosition.m_nY - m_ptPosition.m_nY);
  const int d = Direction8Between(m_hHeading, v.GetOrientation(true));
  return d >= 3 && d <= 5;
}

// The mask covers the ladder and falling bits and also the wall-top bit 0x10, so a unit on a wall
// top is not active by this test.
bool CUnit::IsActive() const { return !m_bLost && m_nStrength > 0 && !(m_dwStateFlags & 0x3f); }

// A unit without hit points is out, except one that is both lost and already off the field.
bool CUnit::IsOut() const { return m_nStrength <= 0 && !(!m_bOnField && m_bLost); }

// The mask takes in enemy overlap (0x10) but not friend overlap (0x2), so crowding among friends
// does not count as engagement. The flags are those of the last step tried.
bool CUnit::IsEngaged() const {
  return m_bCloseToEnemies || (m_dwCellFlags & 0x7bc) ||
         (m_pBattalion && m_pBattalion->m_nFrontEnemyCount > 0);
}

// Behaviour 1 and order type 1 keep the unit busy only until it stands in place; the other listed
// types do so throughout.
bool CUnit::IsBusy() const {
  if (m_nBusyTimer > 0 || !m_bOnField || !m_bAlive || m_nStrength <= 0 || m_bMoveBehaviour ||
      m_bLost || m_nRecallCooldown != 0)
    return true;
  switch (m_Action.GetType()) {
    case 12:
    case 2:
    case 7:
    case 8:
    case 10:
    case 14:
    case 16:
    case 20:
      return true;
    case 1:
      if (!m_bInPlace) return true;
      break;
    default:
      break;
  }
  switch (m_Order.GetType()) {
    case 12:
    case 2:
    case 19:
      return true;
    case 1:
      if (!m_bInPlace) return true;
      break;
    default:
      break;
  }
  return (m_dwStateFlags & (kStateOnLadder | kStateFalling)) != 0;
}

bool CUnit::IsMeleeType() const { return IsFootUnitType(m_nUnitType); }

bool CUnit::IsChargeResistant() const {
  if (m_nUnitType == 4) return true;
  if (m_nUnitType != 5 || !m_pArmy) return false;
  return m_pArmy->m_eCivilization == 1 || m_pArmy->m_eCivilization == 2;
}

// Behaviour 14 cannot be pushed at all. Behaviour 2 can be pushed while its measured speed is
// below 400, and for it the lost and hit-point tests do not count.
bool CUnit::CanBePushed(bool bAnyType) const {
  if (m_dwStateFlags & (kStateOnLadder | kStateFalling)) return false;
  if (!bAnyType && IsMeleeType()) return false;
  const int nBehaviour = m_Action.GetType();
  if (nBehaviour != 2 && nBehaviour != 14 && !m_bLost && m_nStrength > 0) return true;
  return nBehaviour == 2 && GetSpeed(true) < 400.0;
}

bool CUnit::IsDivisionMoving() const {
  if (!m_pDivision) return false;
  const int nType = m_pDivision->GetOrderType();
  return nType == ORDER_MOVE || nType == ORDER_REGROUP;
}

double CUnit::GetArmyVisibility() const { return m_pArmy ? m_pArmy->GetVisibility() : 1.0; }

int CUnit::GetNationID() const { return m_pArmy ? m_pArmy->m_nNationID : -1; }

double CUnit::GetSpeed(bool bMeasured) const {
  return bMeasured ? GetStepLength() * m_dSpeedScale : static_cast<double>(m_nMomentum);
}

double CUnit::GetStepLength() const { return std::hypot(m_vVelocity.m_dX, m_vVelocity.m_dY); }

// The line is the caller's, but the file name handed on is this source's, wherever the call
// stands.
int CUnit::Random(int nLo, int nHi, int nLine) const {
  return RandomInt(nLo, nHi, 0, __FILE__, nLine);
}

bool CUnit::HasAllyAhead(int nDistance, bool bWide) const {
  if (!m_pBattlefield) return false;
  const CPoint2i p = m_ptPosition;
  CUnitList allies;
  m_pBattlefield->GetFriendlyUnitsInRect(
      CRect2i(p.m_nX - nDistance, p.m_nY - nDistance, p.m_nX + nDistance, p.m_nY + nDistance),
      &allies, m_pArmy);
  const int64_t d2 = static_cast<int64_t>(nDistance) * nDistance;
  for (const CUnit* u : allies.m_lstUnits) {
    // The query covers a square, so its corners are cut off here: with distance 100, an ally at
    // offset (80, 80) gives 12800 against 10000 and is passed over.
    if (!u || u == this || UnitSquaredDistance(p, u->m_ptPosition) >= d2) continue;
    const int nIndex = (m_hHeading - COrientation(p, u->m_ptPosition)).GetDirectionIndex(8, true);
    if (nIndex == 0 || (bWide && nIndex == 1)) return true;
  }
  return false;
}
