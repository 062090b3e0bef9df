// Which enemy divisions exist and which of them the army should go for: nearest to a point,
// nearest or strongest in a part of the field, the army's main target, the danger to the lord's
// division and the size of the reserve. The queries read the other armies' division lists and
// the army's zones; only the reserve count changes the army (its reserve-released bit).
#include <climits>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "units/Unit.h"

namespace {

// m_dwFlags: two divisions or fewer are kept back at most once this bit is set...
constexpr uint32_t kArmyFlagSmallReserve = 0x2;
// ...and none once the reserve has been released.
constexpr uint32_t kArmyFlagReserveReleased = 0x4;

const CPoint2i kTargetsNoPoint(ARMY_NO_POINT, ARMY_NO_POINT);

bool TargetsPassesFilters(const CDivision* d, bool bDropNotArrived, bool bDropNotInField,
                          bool bDropDestroyed) {
  if (bDropNotInField && !d->m_bInTheField) return false;
  if (bDropDestroyed && d->m_bWithdrawn) return false;
  if (bDropNotArrived && d->m_nArrivalFrame != -1) return false;
  return true;
}

enum class ETargetsChoice { Nearest, Strongest };

}  // namespace

void CArmy::GetEnemyDivisions(CDivList* pOut, bool bDropNotArrived, bool bDropNotInField,
                              bool bDropDestroyed) const {
  if (!pOut) return;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (GetRelation(i) != 3 || !m_apArmies[i]) continue;
    for (CDivision* d : m_apArmies[i]->m_listDivisions.m_lstDivisions)
      if (TargetsPassesFilters(d, bDropNotArrived, bDropNotInField, bDropDestroyed))
        pOut->AddTail(d);
  }
}

void CArmy::GetAlliedDivisions(CDivList* pOut, bool bDropNotArrived, bool bDropNotInField,
                               bool bDropDestroyed) const {
  if (!pOut) return;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (GetRelation(i) != 1) continue;
    // The army's own slot may be empty in the table while its relation to itself is 1.
    const CArmy* pArmy = m_apArmies[i] ? m_apArmies[i] : (i == m_nArmyID ? this : nullptr);
    if (!pArmy) continue;
    for (CDivision* d : pArmy->m_listDivisions.m_lstDivisions)
      if (TargetsPassesFilters(d, bDropNotArrived, bDropNotInField, bDropDestroyed))
        pOut->AddTail(d);
  }
}

CDivision* CArmy::FindNearestEnemyDivision(const CPoint2i& pt, const COrientation& heading,
                                           bool bInFieldOnly, bool bSkipDestroyed, int nRadius,
                                           int nDivType, int nSector) const {
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  return enemies.FindNearest(pt, heading, bInFieldOnly, bSkipDestroyed, nRadius, nDivType, nSector);
}

CDivision* CArmy::FindNearestEnemyLordDivision(const CPoint2i& pt, const COrientation& heading,
                                               bool bInFieldOnly, bool bSkipDestroyed, int nRadius,
                                               int nDivType, int nSector) const {
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  CDivList lords;
  for (CDivision* d : enemies.m_lstDivisions)
    if (d->m_nDivID == 0) lords.AddTail(d);
  return lords.FindNearest(pt, heading, bInFieldOnly, bSkipDestroyed, nRadius, nDivType, nSector);
}

namespace {

// The candidate test shared by the rectangle queries. pFlagQuery: where the nearest enemy flag
// is looked for in the lord check (null: from the division itself).
bool TargetsIsRectCandidate(const CArmy& army, const CDivision* d, const CRect2i& rc,
                            bool bType2Only, bool bLordCheck, int nLordDistance,
                            const CPoint2i* pFlagQuery) {
  if (d->m_bWithdrawn || !rc.Contains(d->GetPosition())) return false;
  if (d->m_nArrivalFrame != -1) return false;
  if (bType2Only && d->m_nDivType != 2) return false;
  if (bLordCheck && d->m_nDivID == 0) {
    const CPoint2i flag = army.GetNearestEnemyFlagPos(pFlagQuery ? *pFlagQuery : d->GetPosition());
    // Without any enemy flag there is nothing for the lord to stand by.
    if (flag != kTargetsNoPoint && GetPointDistance(d->GetPosition(), flag) < nLordDistance)
      return false;
  }
  return true;
}

CDivision* TargetsChooseInRect(const CArmy& army, const CRect2i& rc, bool bType2Only,
                               bool bLordCheck, ETargetsChoice choice) {
  CDivList enemies;
  army.GetEnemyDivisions(&enemies, true, true, true);
  // The nearest query takes the enemy flag nearest the battlefield centre, the strongest one
  // the flag nearest the division itself.
  const CPoint2i centreQuery = kTargetsNoPoint;
  const CPoint2i* pFlagQuery = choice == ETargetsChoice::Nearest ? &centreQuery : nullptr;
  const CPoint2i centre = rc.GetCentre();
  CDivision* pBest = nullptr;
  int64_t best = 0;
  for (CDivision* d : enemies.m_lstDivisions) {
    if (!TargetsIsRectCandidate(army, d, rc, bType2Only, bLordCheck, 300, pFlagQuery)) continue;
    if (choice == ETargetsChoice::Nearest) {
      const int64_t dist = GetPointDistance(d->GetPosition(), centre);
      if (!pBest || dist < best) {
        pBest = d;
        best = dist;
      }
    } else {
      const int64_t strength = d->GetCombatStrength(true, true);
      if (!pBest || strength > best) {
        pBest = d;
        best = strength;
      }
    }
  }
  return pBest;
}

}  // namespace

CDivision* CArmy::FindNearestEnemyDivisionInRect(const CRect2i& rc, bool bType2Only,
                                                 bool bLordCheck) const {
  return TargetsChooseInRect(*this, rc, bType2Only, bLordCheck, ETargetsChoice::Nearest);
}

CDivision* CArmy::FindStrongestEnemyDivisionInRect(const CRect2i& rc, bool bType2Only,
                                                   bool bLordCheck) const {
  return TargetsChooseInRect(*this, rc, bType2Only, bLordCheck, ETargetsChoice::Strongest);
}

void CArmy::GetEnemyDivisionsInRect(const CRect2i& rc, CDivList* pOut, bool bType2Only,
                                    bool bLordCheck) const {
  if (!pOut) return;
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  const CPoint2i centreQuery = kTargetsNoPoint;
  for (CDivision* d : enemies.m_lstDivisions)
    if (TargetsIsRectCandidate(*this, d, rc, bType2Only, bLordCheck, 300, &centreQuery))
      pOut->AddTail(d);
}

namespace {

// Zone numbers of the army's zone rectangles that the wing queries search.
constexpr int kZoneRearHalf = 1;
constexpr int kZoneFarBand = 4;
constexpr int kZoneRightWing = 5;
constexpr int kZoneCentre = 6;
constexpr int kZoneLeftWing = 7;
constexpr int kZoneWhole = 8;

// The zone intersected with the area, the zone, then (unless no fallback) the two others.
CDivision* TargetsNearestInWing(const CArmy& army, int nZone, int nFallback1, int nFallback2,
                                bool bType2Only, bool bNoFallback, const CRect2i& rc) {
  const CRect2i& zone = army.m_aZoneRects[nZone];
  if (CDivision* d =
          army.FindNearestEnemyDivisionInRect(zone.GetIntersection(rc), bType2Only, true))
    return d;
  if (CDivision* d = army.FindNearestEnemyDivisionInRect(zone, bType2Only, true)) return d;
  if (bNoFallback) return nullptr;
  if (CDivision* d =
          army.FindNearestEnemyDivisionInRect(army.m_aZoneRects[nFallback1], bType2Only, true))
    return d;
  return army.FindNearestEnemyDivisionInRect(army.m_aZoneRects[nFallback2], bType2Only, true);
}

// The strip's sector block (forward columns 5-11 or rear columns 0-4), its zone, the rear half,
// the whole grid.
CDivision* TargetsStrongestInWing(const CArmy& army, int nRowFrom, int nZone, bool bType2Only,
                                  bool bForwardColumns) {
  const CRect2i block = bForwardColumns ? army.GetSectorRect(nRowFrom, nRowFrom + 1, 5, 11)
                                        : army.GetSectorRect(nRowFrom, nRowFrom + 1, 0, 4);
  for (const CRect2i& rc : {block, army.m_aZoneRects[nZone], army.m_aZoneRects[kZoneRearHalf],
                            army.m_aZoneRects[kZoneWhole]}) {
    if (CDivision* d = army.FindStrongestEnemyDivisionInRect(rc, bType2Only, true)) return d;
  }
  return nullptr;
}

}  // namespace

CDivision* CArmy::FindNearestEnemyInRightWing(bool bType2Only, bool bNoFallback,
                                              const CRect2i& rc) const {
  return TargetsNearestInWing(*this, kZoneRightWing, kZoneCentre, kZoneLeftWing, bType2Only,
                              bNoFallback, rc);
}

CDivision* CArmy::FindNearestEnemyInCentre(bool bType2Only, bool bNoFallback,
                                           const CRect2i& rc) const {
  return TargetsNearestInWing(*this, kZoneCentre, kZoneRightWing, kZoneLeftWing, bType2Only,
                              bNoFallback, rc);
}

CDivision* CArmy::FindNearestEnemyInLeftWing(bool bType2Only, bool bNoFallback,
                                             const CRect2i& rc) const {
  return TargetsNearestInWing(*this, kZoneLeftWing, kZoneCentre, kZoneRightWing, bType2Only,
                              bNoFallback, rc);
}

CDivision* CArmy::FindNearestEnemyInRearHalf(bool bType2Only, bool bNoFallback,
                                             const CRect2i& rc) const {
  const CRect2i& zone = m_aZoneRects[kZoneRearHalf];
  if (CDivision* d = FindNearestEnemyDivisionInRect(zone.GetIntersection(rc), bType2Only, true))
    return d;
  if (bNoFallback) return nullptr;
  return FindNearestEnemyDivisionInRect(zone, false, true);
}

CDivision* CArmy::FindStrongestEnemyInRightWing(bool bType2Only, bool bForwardColumns) const {
  return TargetsStrongestInWing(*this, 4, kZoneRightWing, bType2Only, bForwardColumns);
}

CDivision* CArmy::FindStrongestEnemyInCentre(bool bType2Only, bool bForwardColumns) const {
  return TargetsStrongestInWing(*this, 2, kZoneCentre, bType2Only, bForwardColumns);
}

CDivision* CArmy::FindStrongestEnemyInLeftWing(bool bType2Only, bool bForwardColumns) const {
  return TargetsStrongestInWing(*this, 0, kZoneLeftWing, bType2Only, bForwardColumns);
}

CDivision* CArmy::FindStrongestEnemyType2Division() const {
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  // An enemy lord's division counts only while it stands in the rear part of this army's grid.
  const CRect2i rear = GetSectorRect(0, 5, 0, 4);
  CDivision* pBest = nullptr;
  int best = 0;
  for (CDivision* d : enemies.m_lstDivisions) {
    if (d->m_nDivType != 2 || d->m_bWithdrawn || d->m_nArrivalFrame != -1) continue;
    if (d->m_nDivID == 0 && !rear.Contains(d->GetPosition())) continue;
    const int strength = d->GetCombatStrength(true, true);
    if (!pBest || strength > best) {
      pBest = d;
      best = strength;
    }
  }
  return pBest;
}

CDivision* CArmy::FindStrongestEnemyDivisionNearFlag(bool bType2Only, bool bLordCheck) const {
  if (!m_pBattlefield) return nullptr;
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  CDivision* pBest = nullptr;
  int best = 0;
  for (CDivision* d : enemies.m_lstDivisions) {
    if (d->m_bWithdrawn || d->m_nArrivalFrame != -1) continue;
    if (bType2Only && d->m_nDivType != 2) continue;
    const CPoint2i pos = d->GetPosition();
    if (bLordCheck && d->m_nDivID == 0) {
      const CPoint2i flag = GetNearestEnemyFlagPos(pos);
      if (flag != kTargetsNoPoint && GetPointDistance(pos, flag) < 1000) continue;
    }
    // A flag within 1000 that the division stands in front of: its bearing from the flag lies
    // within two of sixteen directions of the flag's facing.
    const CTerrain* pFlag = m_pBattlefield->m_Terrain.FindNearestFlag(pos, 1000, 0);
    if (!pFlag) continue;
    const COrientation bearing(pFlag->m_ptPosition, pos);
    const int steps = pFlag->GetOrientation().GetClockwiseSteps16(bearing);
    if (steps > 2 && steps < 14) continue;
    const int strength = d->GetCombatStrength(true, true);
    if (!pBest || strength > best) {
      pBest = d;
      best = strength;
    }
  }
  return pBest;
}

CPoint2i CArmy::GetMainTargetPos(const CPoint2i& pt) const {
  if (!NoEnemyHasFlags()) {
    // An enemy whose flags have all fallen but who still counts as having flags gives no point:
    // go on to the next target instead of the no-point marker.
    const CPoint2i flag = GetNearestEnemyFlagPos(pt);
    if (flag != kTargetsNoPoint) return flag;
  }
  if (const CUnit* lord = GetEnemyLordUnit(false)) {
    const CPoint2i pos = lord->GetPosition(false);
    if (m_aZoneRects[kZoneFarBand].Contains(pos)) return pos;
  }
  if (const CDivision* d = FindNearestEnemyDivision(pt, m_Facing, true, true, 10000, -1, 360))
    return d->GetPosition();
  return GetSectorRect(2, 3, 10, 11).GetCentre();
}

bool CArmy::IsLordDivisionInDanger() const {
  const CDivision* lord = m_listDivisions.FindByNumber(0, true, false);
  if (!lord || lord->m_bOrderedByArmy) return false;
  if (lord->m_nStrengthBand >= 2) return true;
  return FindNearestEnemyDivision(lord->GetPosition(), lord->GetOrientation(), true, true, 3000, -1,
                                  360) != nullptr;
}

int CArmy::GetReserveDivisionCount(uint32_t dwStance, int nDivisions) {
  if (m_dwFlags & kArmyFlagReserveReleased) return 0;
  if ((m_dwFlags & kArmyFlagSmallReserve) && nDivisions > 2) return 1;
  if (m_bSideA) return 0;

  // The chance of letting the reserve go, by the commander's boldness.
  int chance = 50;
  if (m_pCommander && m_nTemperament == 4) {
    chance = 5;
  } else if (m_pCommander && GetLordUnit(false)) {
    const int v = m_pCommander->m_nBoldness;
    chance = v < 40 ? 1 : v < 60 ? 3 : v < 80 ? 5 : v < 90 ? 10 : 30;
  }
  const bool bCautious = m_nTemperament < 3 && !m_bEngaged;
  if (m_nDecisionMode != DECISION_MODE_ENEMY_COUNT && m_nDecisionMode != DECISION_MODE_FORMATION_PLAN && m_nDecisionMode != DECISION_MODE_VERSUS_SIDE_A) return 0;
  if (!bCautious) {
    bool bRelease;
    if (m_nDecisionMode == DECISION_MODE_ENEMY_COUNT)
      bRelease = RandomInt(1, 500, 0, __FILE__, __LINE__) == chance;
    else
      bRelease = RandomInt(1, 100, 0, __FILE__, __LINE__) <= chance;
    if (bRelease && !IsLordDivisionInDanger()) {
      m_dwFlags |= kArmyFlagReserveReleased;
      return 0;
    }
  }

  if (m_nDecisionMode != DECISION_MODE_ENEMY_COUNT) return nDivisions > 3 ? 2 : nDivisions == 3 ? 1 : 0;
  const bool bActive = (dwStance & ARMY_STANCE_ACTIVE_MASK) != 0;
  switch (nDivisions) {
    case 0:
      return 0;
    case 1:
      return bActive ? 0 : 1;
    case 2:
      return HasReinforcementsPending() ? 1 : (bActive ? 0 : 1);
    case 3:
    case 4:
      return 1;
    default:
      break;
  }
  if (nDivisions < 0) return 0;
  if (!bActive) return 2;
  if (nDivisions == 10) return HasReinforcementsPending() ? 2 : 1;
  if (nDivisions == 11) return 2;
  return 1;
}
