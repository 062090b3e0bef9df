// The army's two battle flags: creating them, where the own and the enemy flags stand, whether
// they still stand, the flag-hold end condition, and sending units to a flag under attack or
// against enemy units that head for it.
#include <climits>
#include <cstdint>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

const CPoint2i kFlagsNoPoint(ARMY_NO_POINT, ARMY_NO_POINT);

// The coordinates widen to 64 bits before subtracting and squaring. A gap of 50000 on one axis
// squares to 2500000000, which is beyond a signed 32-bit integer. Comparing squares gives the same
// nearest result as real distances, without a root.
int64_t FlagsSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

// A null flag counts as not lost, so a false result does not prove that a flag exists. Callers
// that need its position test the pointer as well.
bool FlagsIsLost(const CTerrain* pFlag) { return pFlag && !pFlag->IsIntact(); }

// A point that stands for no flag: the army's own no-point marker or the unset point.
bool FlagsIsNoPoint(const CPoint2i& pt) { return pt == kFlagsNoPoint || pt.IsUnset(); }

// Hands a flag order to the unit through its battalion (confirmed, not replacing the unit's own
// order, locked for 50 frames).
void FlagsOrderUnit(CUnit* pUnit, const COrder& order) {
  // A unit without a battalion is skipped silently and keeps whatever it was doing.
  if (pUnit->m_pBattalion)
    pUnit->m_pBattalion->GiveUnitOrderByNumber(pUnit->m_nUnitNum, order, true, false, 50, nullptr);
}

}  // namespace

CFlag* CArmy::CreateArmyFlag(int32_t nMeshRef, int nIndex, const CPoint2i& pt) {
  if (nIndex < 0 || nIndex > 1) {
    LogMessage(LOG_ERROR, "CArmy::CreateArmyFlag - invalid flag index %d\n", nIndex);
    return nullptr;
  }
  CPoint2i place = pt;
  // Only the no-point marker asks for this default placement. A point given by the caller is used
  // unchanged, without the search for a free spot.
  if (pt == kFlagsNoPoint) {
    // Beside the lord's unit: 170 out at 112.5 (flag 0) or 247.5 (flag 1) degrees from the
    // army facing, then on the nearest free spot.
    COrientation heading;
    // Both angles lie 67.5 degrees off the direction opposite to the facing, so the two flags
    // stand symmetrically behind the army. With a facing of 90, flag 0 goes out at 202.5 and flag
    // 1 at 337.5.
    heading.SetHeading(nIndex == 0 ? 112.5f : 247.5f);
    heading += m_Facing;
    CPoint2i offset;
    offset.SetFromPolar(heading, 170.0, true);
    // The start point remains the base if any of the lookups for division 0, battalion 0 and unit
    // 0 finds nothing.
    CPoint2i base = m_ptStart;
    if (const CDivision* d = m_listDivisions.FindByNumber(0, false, false)) {
      if (const CBattalion* b = d->m_BattList.FindByNumber(0, false, true)) {
        if (const CUnit* u = b->m_UnitList.FindByNumber(0, true, false))
          base = u->GetPosition(false);
      }
    }
    place = base + offset;
    if (m_pBattlefield) place = m_pBattlefield->FindFreeSpotNear(place);
  }
  // Two numbers per army keep the flag numbers distinct: army 0 gets 0 and 1, army 3 gets 6 and 7.
  auto* pFlag = new CFlag(nMeshRef, nIndex + 2 * m_nArmyID, place, this);
  m_apFlags[nIndex] = pFlag;
  return pFlag;
}

// Returns the first lord found in army-index order, not the nearest one. An enemy army without a
// matching lord is passed over and the search goes on.
CUnit* CArmy::GetEnemyLordUnit(bool bAllowInactive) const {
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (GetRelation(i) != 3 || !m_apArmies[i]) continue;
    if (CUnit* u = m_apArmies[i]->GetLordUnit(bAllowInactive)) return u;
  }
  return nullptr;
}

CFlag* CArmy::FindNearestEnemyFlag(const CPoint2i& pt, bool bSkipLost) const {
  CFlag* pBest = nullptr;
  int64_t best = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (GetRelation(i) != 3 || !m_apArmies[i]) continue;
    for (CTerrain* t : m_apArmies[i]->m_apFlags) {
      // The slots hold CTerrain pointers. The cast gives null both for an empty slot and for an
      // object that is not a CFlag, so one test covers both.
      auto* pFlag = dynamic_cast<CFlag*>(t);
      if (!pFlag || (bSkipLost && FlagsIsLost(pFlag))) continue;
      const int64_t d2 = FlagsSquaredDistance(pFlag->m_ptPosition, pt);
      // The stored distance means nothing until a first flag is held, hence the pointer test
      // before it. On a tie the flag met first stays.
      if (!pBest || d2 < best) {
        pBest = pFlag;
        best = d2;
      }
    }
  }
  return pBest;
}

// There are two different answers for "no flag": the unset point when the query is the no-point
// marker, and the marker itself otherwise. Callers must allow for both, as FlagsIsNoPoint does. A
// marker query also ignores bSkipLost and takes the first standing flag in slot order.
CPoint2i CArmy::GetNearestFlagPos(const CPoint2i& pt, bool bSkipLost) const {
  if (pt == kFlagsNoPoint) {
    for (const CTerrain* pFlag : m_apFlags)
      if (pFlag && !FlagsIsLost(pFlag)) return pFlag->m_ptPosition;
    CPoint2i unset;
    unset.SetUnset();
    return unset;
  }
  // The no-point result is only the answer when no flag qualifies; it never takes part in the
  // distance comparison.
  CPoint2i result = kFlagsNoPoint;
  bool bFound = false;
  int64_t best = 0;
  for (const CTerrain* pFlag : m_apFlags) {
    if (!pFlag || (bSkipLost && FlagsIsLost(pFlag))) continue;
    const int64_t d2 = FlagsSquaredDistance(pFlag->m_ptPosition, pt);
    if (!bFound || d2 < best) {
      result = pFlag->m_ptPosition;
      best = d2;
      bFound = true;
    }
  }
  return result;
}

CPoint2i CArmy::GetNearestEnemyFlagPos(const CPoint2i& pt) const {
  CPoint2i query = pt;
  // The marker is no place to measure from, so the battlefield's centre replaces it. This also
  // keeps GetNearestFlagPos on its distance search instead of its marker branch.
  if (pt == kFlagsNoPoint)
    query = m_pBattlefield ? m_pBattlefield->GetBoundsRect().GetCentre() : CPoint2i(0, 0);
  CPoint2i result = kFlagsNoPoint;
  bool bFound = false;
  int64_t best = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    const CArmy* pEnemy = m_apArmies[i];
    if (GetRelation(i) != 3 || !pEnemy || !pEnemy->m_bHasFlags) continue;
    // Each enemy offers its nearest standing flag and the loop keeps the nearest of those. Both
    // steps measure from the same query point, so the result is the nearest overall.
    const CPoint2i flag = pEnemy->GetNearestFlagPos(query, true);
    // An enemy whose flags have all fallen contributes no point (its marker would otherwise
    // win for queries near the battlefield's origin).
    if (FlagsIsNoPoint(flag)) continue;
    const int64_t d2 = FlagsSquaredDistance(flag, query);
    if (!bFound || d2 < best) {
      result = flag;
      best = d2;
      bFound = true;
    }
  }
  return result;
}

CPoint2i CArmy::GetOwnFlagPos(const CPoint2i& pt) const {
  // The lord's position serves only an army without flags. If the army has flags but none stands,
  // the caller gets the no-flag result of GetNearestFlagPos.
  if (m_bHasFlags) return GetNearestFlagPos(pt, true);
  if (const CUnit* lord = GetLordUnit(false)) return lord->GetPosition(false);
  return kFlagsNoPoint;
}

// An empty slot does not count as lost, so this stays false until both flags have existed and
// fallen.
bool CArmy::AreBothFlagsLost() const {
  return FlagsIsLost(m_apFlags[0]) && FlagsIsLost(m_apFlags[1]);
}

// Asks whether enemies have flags at all, not whether those still stand. With no enemy army
// present the answer is true.
bool CArmy::NoEnemyHasFlags() const {
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (GetRelation(i) == 3 && m_apArmies[i] && m_apArmies[i]->m_bHasFlags) return false;
  return true;
}

bool CArmy::IsFlagHoldConditionMet() const {
  if (m_bEnemyForcedToRetreat) return false;
  const uint32_t flags = m_BattleEndConditions.m_dwFlags;
  // The delay limit takes precedence: when its bit is set, the checkpoint goal is not looked at,
  // even if its bit is set too. A limit of -1 can never be met. With a limit of 3000, tick 2999
  // fails and tick 3000 passes, provided a division is live and a flag stands.
  if (flags & BATTLE_END_DELAY_LIMIT) {
    const int32_t limit = m_BattleEndConditions.m_nFrameLimit;
    return limit != -1 && m_nAITickCount >= limit && m_nLiveDivisionCount >= 1 && HasStandingFlag();
  }
  if (flags & BATTLE_END_CHECKPOINT_GOAL) return m_bObjectiveReached;
  return false;
}

// Draws on the nearest matching division only, so pOut may receive fewer than n units, or none.
void CArmy::GetFlagDefenders(int n, const CPoint2i& pt, CUnitList* pOut, int nRadius) const {
  if (!pOut || n <= 0) return;
  const CDivision* d =
      m_listDivisions.FindNearest(pt, COrientation(), true, true, nRadius, -1, 360);
  if (!d) return;
  CBattList work;
  // The battalions are popped from this working list, which leaves the division's own list intact.
  work.AppendAll(d->m_BattList);
  int appended = 0;
  // Each pass removes one battalion, so the loop ends even when all units are busy. For n = 10, a
  // first battalion with 6 free units gives 6 and the next gives at most 4.
  while (appended < n) {
    CBattalion* b = work.PopNearest(pt, nRadius);
    if (!b) break;
    for (CUnit* u : b->m_UnitList.m_lstUnits) {
      if (u->IsBusy()) continue;
      pOut->Add(u);
      if (++appended >= n) break;
    }
  }
}

namespace {

void FlagsLogUnit(const char* pszFormat, const CUnit* u) {
  LogMessage(LOG_WARNING, pszFormat, u->m_nUnitNum, u->m_nBattID, u->m_nDivID, u->m_nArmyID);
}

// A charge order (type 1) for the unit to the point, facing it.
COrder FlagsMakeOrder(const CUnit* u, const CPoint2i& target) {
  return COrder(__LINE__, __FILE__, ORDER_CHARGE, target, -1,
                COrientation(u->GetPosition(false), target), ORDER_NEW, -1);
}

}  // namespace

void CArmy::ProtectFlags() {
  LogMessage(LOG_WARNING, "ProtectFlags(): checking if units need to be sent to protect flags\n");
  for (int i = 0; i < 2; ++i) {
    auto* pFlag = dynamic_cast<CFlag*>(m_apFlags[i]);
    if (!pFlag) continue;
    const CPoint2i P = pFlag->m_ptPosition;
    if (pFlag->WasHitRecently()) {
      // A flag that has been under attack for a while gets no further defenders. Units go out only
      // for a recent hit that has not yet become a sustained attack.
      if (pFlag->IsUnderSustainedAttack()) {
        LogMessage(LOG_WARNING, "ProtectFlags(): flag %d has been under attack for a while\n", i);
        continue;
      }
      LogMessage(LOG_WARNING, "ProtectFlags(): sending %d units to protect flag\n", 10);
      CUnitList defenders;
      GetFlagDefenders(10, P, &defenders, 500);
      for (CUnit* u : defenders.m_lstUnits) {
        FlagsLogUnit("ProtectFlags(): sending unit [%d:%d:%d:%d] to protect flag\n", u);
        // The offset spreads the defenders around the flag instead of sending them all to one
        // point. Two separate statements fix the order of the draws, which would be unspecified if
        // both calls were constructor arguments.
        const int dy = RandomInt(-100, 100, 0, __FILE__, __LINE__);
        const int dx = RandomInt(-100, 100, 0, __FILE__, __LINE__);
        FlagsOrderUnit(u, FlagsMakeOrder(u, P + CPoint2i(dx, dy)));
      }
      continue;
    }
    LogMessage(LOG_WARNING, "ProtectFlags(): flag %d is not under attack\n", i);
    CUnitList intruders;
    // Without a battlefield the list stays empty and the flag is treated as having no enemies
    // nearby. The square reaches 75 each way: a flag at (1000, 600) covers x 925 to 1075 and y 525
    // to 675.
    if (m_pBattlefield)
      m_pBattlefield->GetEnemyUnitsInRect(
          CRect2i(P.m_nX - 75, P.m_nY - 75, P.m_nX + 75, P.m_nY + 75), &intruders, this);
    if (intruders.IsEmpty()) {
      LogMessage(LOG_WARNING, "ProtectFlags(): no enemy units nearby.\n");
      continue;
    }
    CUnitList heading;
    // Enemies that are merely close do not count; only those whose target is this very flag are
    // intercepted.
    for (CUnit* u : intruders.m_lstUnits)
      if (u->m_pTargetObject == pFlag) heading.Add(u);
    if (heading.IsEmpty()) {
      LogMessage(LOG_WARNING, "ProtectFlags(): no enemy units are heading for flag %d\n", i);
      continue;
    }
    LogMessage(LOG_WARNING,
               "ProtectFlags(): getting list of %d friendly units to intercept enemy at flag %d\n",
               10, i);
    CUnitList defenders;
    GetFlagDefenders(10, P, &defenders, 500);
    LogMessage(LOG_WARNING, "ProtectFlags(): found %d friendly units\n",
               static_cast<int>(defenders.m_lstUnits.size()));
    for (CUnit* u : defenders.m_lstUnits) {
      // Each order sent uses up one intruder, so with 3 enemies heading for the flag at most 3 of
      // the 10 defenders are sent.
      if (heading.IsEmpty()) break;
      FlagsLogUnit("ProtectFlags(): checking [%d:%d:%d:%d]\n", u);
      const CPoint2i from = u->GetPosition(false);
      CUnit* pIntruder = heading.FindNearestAvailable(from, 200, 2, true, CRect2i());
      // A defender with no suitable intruder gets no order, but later ones may still find one from
      // where they stand.
      if (!pIntruder) continue;
      LogMessage(LOG_WARNING,
                 "ProtectFlags(): dispatching unit [%d:%d:%d:%d] to intercept enemy unit "
                 "[%d:%d:%d:%d]\n",
                 u->m_nUnitNum, u->m_nBattID, u->m_nDivID, u->m_nArmyID, pIntruder->m_nUnitNum,
                 pIntruder->m_nBattID, pIntruder->m_nDivID, pIntruder->m_nArmyID);
      FlagsOrderUnit(u, FlagsMakeOrder(u, pIntruder->GetPosition(false)));
      // Taking the intruder off the list makes the next defender choose a different one.
      heading.Remove(pIntruder);
    }
    LogMessage(LOG_WARNING, "ProtectFlags(): continuing...\n");
  }
}
