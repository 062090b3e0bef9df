// What the Irda plans share: the zones of the sector grid they search, the slot point of the
// current army formation, the front-first order of a group along the army facing, and the
// attack order that charges with a fit division only from far enough away.
#pragma once

#include <initializer_list>

#include "army/Army.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"

namespace irda_plan {

// Zones of the army's sector grid (m_aZoneRects).
constexpr int kZoneOwnHalf = 1;    // sector columns 0-5 of every row
constexpr int kZoneWhole = 8;      // the whole grid
constexpr int kZoneFrontLine = 9;  // the cells of the own front line

// The hold mark every plan order leaves in the division's order-flags word.
constexpr uint32_t kHold = 0x4000;

// Slot point of the slot in the current army formation, laid out from the start point displaced
// by the advance offset, then moved by (sideways, forward) turned to the army facing. The army
// must have a formation.
inline CPoint2i SlotPoint(const CArmy& army, int nSlot, int nSideways = 0, int nForward = 0) {
  return army.m_pArmyFormation->GetSlotPosition(nSlot, army.m_Facing, 1.0f) + army.m_ptStart +
         army.m_ptAdvanceOffset + army.RotateOffsetToFacing(nSideways, nForward);
}

// The army facing snapped to four directions (0 toward -y, 1 toward +x, 2 toward +y, 3 toward -x).
inline int FacingIndex(const CArmy& army) { return army.m_Facing.GetDirectionIndex(4, false); }

// Sorts the list from the division farthest ahead along the army facing to the rearmost.
inline void SortFrontFirst(const CArmy& army, CDivList& list) {
  switch (FacingIndex(army)) {
    case 0:
      list.SortByY(true);
      break;
    case 1:
      list.SortByX(false);
      break;
    case 2:
      list.SortByY(false);
      break;
    default:
      list.SortByX(true);
      break;
  }
}

// Sends the division at the enemy: a charge when it is fit for attack and farther than the
// threshold from the point, else an attack.
inline void AttackByFitness(CArmy& army, CDivision* pDiv, CDivision* pEnemy, const CPoint2i& pt,
                            int nThreshold) {
  const bool bCharge =
      pDiv && pDiv->IsFitForAttack() && GetPointDistance(pDiv->GetPosition(), pt) > nThreshold;
  army.OrderDivisionToAttack(pDiv, pEnemy, bCharge ? ORDER_CHARGE : ORDER_ATTACK);
}

// Looks the division numbers up in the army's list (a destroyed first match adds nothing) and
// inserts them by x into the list.
inline void InsertNumbersByX(const CArmy& army, CDivList& list, std::initializer_list<int> numbers) {
  for (int n : numbers) list.InsertByX(army.m_listDivisions.FindByNumber(n, true, false));
}

// The army's divisions that a plan may hand out freely: those on the field, apart from the
// commander's division, divisions 7 and 11 and the reinforcements 12 to 19.
inline void CollectFreeDivisions(const CArmy& army, CDivList& out, const CDivList& exclude) {
  out.AppendList(army.m_listDivisions);
  out.RemoveNotArrived();
  out.RemoveList(exclude);
  out.RemoveByNumber(0);
  out.RemoveDivisions12To17();
  out.RemoveDivisions7And11();
  out.RemoveDivisions18And19();
}

// A division to take out of a flank group into the assault group; -1 for none.
struct STopUp {
  int nDivision = -1;
  CDivList* pFrom = nullptr;
};

// An assault group of fewer than two (destroyed ones counted) takes the named divisions that are
// still there out of their groups, by x.
inline void TopUpAssault(const CArmy& army, CDivList& assault, const STopUp (&moves)[2]) {
  if (!moves[0].pFrom || assault.GetCount(true, 0.0) >= 2) return;
  for (const STopUp& m : moves) {
    CDivision* d = army.m_listDivisions.FindByNumber(m.nDivision, true, false);
    if (!d) continue;
    assault.InsertByX(d);
    m.pFrom->Remove(d);
  }
}

}  // namespace irda_plan
