// The attacking bodies of the generic plans: the right wing (divisions 3, 6 and 10), the left
// wing (2, 5 and 9) and the centre (1, 4 and 8) carry out the rows the current formation's plan
// gives them, each row one order to one division at a point relative to its formation slot.
// Plan 103 is no table but an advance through staged formations, which each body runs with its
// own kind bits; in its last stage a wing body sends nine divisions forward.
//
// The bodies read neither the stance nor the strip ratios: the plan entries decide which of
// them run on a tick. Rows of a division that is missing or destroyed are skipped.
#include <cstddef>
#include <cstdint>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/CommandTypes.h"
#include "command/Division.h"

namespace {

// Kind bits of the staged formations each body advances through in plan 103.
constexpr uint32_t kAttackMaskRightWing = 0x20000;
constexpr uint32_t kAttackMaskLeftWing = 0x10000;
constexpr uint32_t kAttackMaskCentre = 0x1000;
// The plan that is an advance through staged formations rather than a table.
constexpr int32_t kAttackStagedPlanID = 103;
// A wing body waits this many not-ready answers before it stops the formation advance.
constexpr int32_t kAttackWaitBeforeStop = 1000;
// The stage of a formation variant that ends the staged formation changes.
constexpr int kAttackLastFormationStage = 4;

enum class EAttackOp : uint8_t {
  Engage,   // MoveDivisionEngagingEnemy
  Advance,  // AdvanceDivisionToPoint
  Order     // OrderDivision, holding the point
};

// One order of a plan: the division, a point relative to its formation slot (sideways to the
// army's right, forward along its facing) and the operation with its arguments.
struct SAttackRow {
  int32_t nPlan;
  int32_t nDivision;
  int32_t nSideways;
  int32_t nForward;
  EAttackOp op;
  // Engage: the sector mode; Advance: the side mode.
  int32_t nMode;
  // Engage: near, attack and search distances; Advance: the near distance; Order: the hold
  // time and the scatter.
  int32_t anDistances[3];
  // Engage: the heading relative to the army's in degrees; Advance: a 4-direction index
  // relative to the army's facing; Order: the facing rule.
  int32_t nFacing;
  int32_t nType;
  bool bFormationForType;
};

constexpr SAttackRow AttackEngage(int32_t nPlan, int32_t nDiv, int32_t nSideways, int32_t nForward,
                                  int32_t nSector, int32_t nNear, int32_t nAttack, int32_t nSearch,
                                  int32_t nHeading, int32_t nType, bool bFormationForType) {
  return {nPlan,
          nDiv,
          nSideways,
          nForward,
          EAttackOp::Engage,
          nSector,
          {nNear, nAttack, nSearch},
          nHeading,
          nType,
          bFormationForType};
}

constexpr SAttackRow AttackAdvance(int32_t nPlan, int32_t nDiv, int32_t nSideways, int32_t nForward,
                                   int32_t nSide, int32_t nNear, int32_t nFacingIndex,
                                   int32_t nType, bool bFormationForType) {
  return {nPlan, nDiv,          nSideways,    nForward, EAttackOp::Advance,
          nSide, {nNear, 0, 0}, nFacingIndex, nType,    bFormationForType};
}

// A hold of the point: ATTACK with the hold flag, 500 steps, scattered by up to 20.
constexpr SAttackRow AttackHold(int32_t nPlan, int32_t nDiv, int32_t nSideways, int32_t nForward) {
  return {nPlan, nDiv,         nSideways, nForward,     EAttackOp::Order,
          0,     {500, 20, 0}, 0,         ORDER_ATTACK, false};
}

// The right wing.
constexpr SAttackRow kAttackRightWingRows[] = {
    AttackAdvance(-999, 3, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-999, 6, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-999, 10, 0, 600, 1, 300, 0, 2, true),
    AttackHold(-998, 3, -300, 1000),
    AttackHold(-998, 6, -300, 1000),
    AttackHold(-998, 10, -300, 1000),
    AttackAdvance(-997, 3, 200, 300, 1, 300, 0, 2, false),
    AttackAdvance(-997, 6, 300, 700, 0, 300, 7, 2, false),
    AttackAdvance(-997, 10, 200, 900, 0, 300, 0, 2, true),
    AttackAdvance(-996, 3, 100, 100, 1, 300, 0, 2, false),
    AttackAdvance(-996, 6, 200, 700, 0, 300, 7, 2, false),
    AttackAdvance(-996, 10, 100, 900, 0, 300, 6, 2, true),
    AttackEngage(-995, 3, 100, 200, 1, 300, 400, 500, 7, 2, false),
    AttackEngage(-995, 6, 200, 700, 0, 300, 400, 500, 7, 1, false),
    AttackEngage(-995, 10, 100, 900, 0, 300, 400, 500, 7, 2, true),
    AttackAdvance(-994, 6, 100, 600, 1, 200, 0, 512, false),
    AttackAdvance(-994, 10, 200, 800, 0, 300, 7, 2, false),
    AttackAdvance(-993, 3, 100, 200, 1, 300, 7, 2, false),
    AttackAdvance(-993, 6, 200, 700, 0, 300, 7, 2, false),
    AttackAdvance(-993, 10, 100, 900, 0, 300, 7, 2, true),
    AttackAdvance(-992, 6, 100, 600, 1, 200, 0, 512, false),
    AttackAdvance(-992, 10, 200, 800, 0, 300, 7, 2, false),
    AttackEngage(-991, 1, 300, 500, 2, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 3, 300, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 6, 0, 500, 1, 200, 400, 400, 0, 2, false),
    AttackAdvance(-991, 10, 0, 500, 1, 200, 0, 2, false),
    AttackEngage(-989, 3, 0, 600, 1, 300, 500, 500, 0, 2, true),
    AttackEngage(-989, 6, 0, 600, 1, 300, 500, 500, 0, 2, true),
    AttackEngage(-989, 10, 0, 600, 1, 300, 500, 500, 0, 2, true),
    AttackEngage(-988, 6, 300, 700, 0, 200, 700, 700, 7, 2, false),
    AttackEngage(-988, 10, 400, 900, 0, 300, 700, 700, 7, 2, false),
    AttackAdvance(-987, 3, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-987, 6, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-987, 10, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-986, 3, 100, 200, 1, 300, 7, 2, false),
    AttackAdvance(-986, 6, 200, 700, 0, 300, 7, 2, false),
    AttackAdvance(-986, 10, 100, 900, 0, 300, 7, 2, true),
    AttackAdvance(-985, 3, 100, 100, 1, 300, 0, 2, false),
    AttackAdvance(-985, 6, 200, 700, 0, 300, 7, 2, false),
    AttackAdvance(-985, 10, 100, 900, 0, 300, 6, 2, true),
    AttackEngage(-984, 3, 100, -200, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-984, 6, 0, -200, 2, 200, 500, 500, 0, 2, false),
    AttackEngage(-984, 10, 100, 900, 3, 200, 400, 400, 2, 2, true),
    AttackAdvance(102, 6, 0, 600, 0, 200, 7, 512, false),
    AttackAdvance(102, 3, 0, 800, 0, 300, 7, 2, false),
};

// The left wing.
constexpr SAttackRow kAttackLeftWingRows[] = {
    AttackAdvance(-999, 2, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-999, 5, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-999, 9, 0, 600, 1, 300, 0, 2, true),
    AttackHold(-998, 2, -300, 1000),
    AttackHold(-998, 5, -300, 1000),
    AttackHold(-998, 9, -300, 1000),
    AttackAdvance(-997, 2, -200, 300, 1, 300, 0, 2, false),
    AttackAdvance(-997, 5, -250, 700, 1, 300, 0, 2, false),
    AttackAdvance(-997, 9, -100, 900, 1, 300, 0, 2, true),
    AttackAdvance(-996, 2, -100, 100, 1, 300, 0, 2, false),
    AttackAdvance(-996, 5, -200, 700, 2, 300, 1, 2, false),
    AttackAdvance(-996, 9, -100, 900, 2, 300, 2, 2, true),
    AttackEngage(-995, 2, -100, 200, 1, 300, 400, 500, 1, 2, false),
    AttackEngage(-995, 5, -200, 700, 2, 300, 400, 500, 1, 1, false),
    AttackEngage(-995, 9, -100, 900, 2, 300, 400, 500, 1, 2, true),
    AttackAdvance(-994, 5, -100, 600, 1, 200, 0, 512, false),
    AttackAdvance(-994, 9, -200, 800, 2, 300, 1, 2, true),
    AttackAdvance(-993, 2, -100, 200, 1, 300, 1, 2, false),
    AttackAdvance(-993, 5, -200, 700, 2, 300, 1, 2, false),
    AttackAdvance(-993, 9, -100, 900, 2, 300, 1, 2, true),
    AttackAdvance(-992, 5, -100, 600, 1, 200, 0, 512, false),
    AttackAdvance(-992, 9, -200, 800, 2, 300, 1, 2, true),
    AttackEngage(-991, 1, -300, 500, 0, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 2, 300, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 5, 0, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 9, 0, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-989, 2, 0, 600, 1, 300, 500, 500, 0, 2, true),
    AttackEngage(-989, 5, 0, 600, 1, 300, 500, 500, 0, 2, true),
    AttackEngage(-989, 9, 0, 600, 1, 300, 500, 500, 0, 2, true),
    AttackEngage(-988, 5, -300, 700, 2, 200, 700, 700, 1, 2, false),
    AttackEngage(-988, 9, -400, 900, 2, 300, 700, 700, 1, 2, true),
    AttackAdvance(-987, 2, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-987, 5, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-987, 9, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-986, 2, -100, 200, 1, 300, 1, 2, false),
    AttackAdvance(-986, 5, -200, 700, 2, 300, 1, 2, false),
    AttackAdvance(-986, 9, -100, 900, 2, 300, 1, 2, true),
    AttackAdvance(-985, 2, -100, 100, 1, 300, 0, 2, false),
    AttackAdvance(-985, 5, -200, 700, 2, 300, 1, 2, false),
    AttackAdvance(-985, 9, -100, 900, 2, 300, 2, 2, true),
    AttackEngage(-984, 2, -100, -200, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-984, 5, 0, -200, 0, 200, 500, 500, 0, 2, false),
    AttackEngage(-984, 9, -100, 900, 3, 200, 400, 400, 2, 2, true),
    AttackAdvance(102, 5, 0, 600, 2, 200, 1, 512, false),
    AttackAdvance(102, 9, 0, 800, 2, 300, 1, 2, true),
};

// The centre (nothing for plans -998, -997 and -992).
constexpr SAttackRow kAttackCentreRows[] = {
    AttackAdvance(-999, 1, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-999, 4, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-999, 8, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-996, 1, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-996, 4, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-996, 8, 0, 500, 1, 200, 0, 2, false),
    AttackEngage(-995, 1, 0, 500, 1, 300, 400, 500, 0, 512, false),
    AttackEngage(-995, 4, -200, 700, 1, 300, 400, 500, 0, 1, false),
    AttackEngage(-995, 8, 200, 900, 1, 300, 400, 500, 0, 512, false),
    AttackAdvance(-994, 1, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-994, 4, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-994, 8, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-993, 1, 0, 700, 1, 200, 0, 2, false),
    AttackAdvance(-993, 4, 0, 700, 1, 200, 0, 2, false),
    AttackAdvance(-993, 8, 0, 700, 1, 200, 0, 2, false),
    AttackEngage(-991, 1, 0, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 4, 0, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 8, 0, 500, 1, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 2, 300, 500, 2, 200, 400, 400, 0, 2, false),
    AttackEngage(-991, 3, -300, 500, 0, 200, 400, 400, 0, 2, false),
    AttackAdvance(-989, 1, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-989, 4, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-989, 8, 0, 600, 1, 300, 0, 2, true),
    AttackAdvance(-988, 4, 0, 800, 1, 200, 0, 2, false),
    AttackAdvance(-988, 8, 0, 800, 1, 200, 0, 2, false),
    AttackAdvance(-987, 1, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-987, 4, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-987, 8, 0, -300, 1, 300, 0, 2, false),
    AttackAdvance(-986, 1, 0, 700, 1, 200, 0, 2, false),
    AttackAdvance(-986, 4, 0, 700, 1, 200, 0, 2, false),
    AttackAdvance(-986, 8, 0, 700, 1, 200, 0, 2, false),
    AttackAdvance(-985, 1, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-985, 4, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-985, 8, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-984, 1, 0, 500, 1, 200, 0, 2, false),
    AttackAdvance(-984, 4, 0, 500, 0, 200, 7, 2, false),
    AttackAdvance(-984, 8, 0, 500, 2, 200, 1, 2, false),
    AttackAdvance(102, 1, 0, 500, 1, 200, 0, 2, true),
    AttackAdvance(102, 4, 0, 500, 1, 200, 0, 2, true),
    AttackAdvance(102, 8, 0, 500, 1, 200, 0, 2, true),
    AttackAdvance(102, 2, 100, 500, 1, 200, 0, 2, true),
    AttackAdvance(102, 3, -100, 500, 1, 200, 0, 2, true),
};

// The last stage of plan 103: nine divisions engage 200 behind their slots, the far wing's
// first two and the near wing with the lord's neighbour in defence.
constexpr SAttackRow kAttackRightWingFinalRows[] = {
    AttackEngage(kAttackStagedPlanID, 2, 0, -200, 3, 300, 700, 700, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 5, 0, -200, 3, 300, 1500, 1500, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 3, 0, -200, 0, 200, 500, 500, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 1, 0, -200, 0, 200, 500, 500, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 6, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 4, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 9, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 10, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 8, 0, -200, 1, 200, 500, 500, 0, 2, false),
};

constexpr SAttackRow kAttackLeftWingFinalRows[] = {
    AttackEngage(kAttackStagedPlanID, 3, 0, -200, 3, 300, 700, 700, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 6, 0, -200, 3, 300, 1500, 1500, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 2, 0, -200, 2, 200, 500, 500, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 1, 0, -200, 2, 200, 500, 500, 0, 512, false),
    AttackEngage(kAttackStagedPlanID, 5, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 4, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 9, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 10, 0, -200, 1, 200, 500, 500, 0, 2, false),
    AttackEngage(kAttackStagedPlanID, 8, 0, -200, 1, 200, 500, 500, 0, 2, false),
};

template <std::size_t N>
constexpr bool AttackRowsOfOnePlan(const SAttackRow (&rows)[N], int32_t nPlan) {
  for (const SAttackRow& r : rows)
    if (r.nPlan != nPlan) return false;
  return true;
}
static_assert(AttackRowsOfOnePlan(kAttackRightWingFinalRows, kAttackStagedPlanID) &&
              AttackRowsOfOnePlan(kAttackLeftWingFinalRows, kAttackStagedPlanID));

// One row: the division (destroyed or missing: nothing), its slot point in the current
// formation moved by the row's offset, and the row's operation.
void AttackRunRow(CArmy& army, const SAttackRow& row) {
  CDivision* pDiv = army.m_listDivisions.FindByNumber(row.nDivision, true, false);
  if (!pDiv || !army.m_pArmyFormation) return;
  const CPoint2i offset = army.RotateOffsetToFacing(row.nSideways, row.nForward);
  const COrientation facing = army.m_Facing;
  const CPoint2i target = army.m_pArmyFormation->GetSlotPosition(row.nDivision, facing, 1.0f) +
                          army.m_ptStart + army.m_ptAdvanceOffset + offset;
  switch (row.op) {
    case EAttackOp::Engage:
      army.MoveDivisionEngagingEnemy(pDiv, row.nMode, target, row.anDistances[0],
                                     row.anDistances[1], row.anDistances[2], row.nFacing, row.nType,
                                     row.bFormationForType);
      break;
    case EAttackOp::Advance:
      army.AdvanceDivisionToPoint(pDiv, row.nMode, target, row.anDistances[0], row.nFacing,
                                  row.nType, row.bFormationForType);
      break;
    case EAttackOp::Order:
      army.OrderDivision(pDiv, row.nType, target, DIV_FLAG_HOLD, row.nFacing, row.bFormationForType,
                         row.anDistances[0], row.anDistances[1], -1, -1);
      break;
  }
}

template <std::size_t N>
void AttackRunPlanRows(CArmy& army, const SAttackRow (&rows)[N], int32_t nPlan) {
  for (const SAttackRow& r : rows)
    if (r.nPlan == nPlan) AttackRunRow(army, r);
}

// A current formation without the body's kind bits is left for its base formation (a plain
// switch: the divisions are not re-ordered) and the staged advance starts over.
void AttackRestartUnlessKind(CArmy& army, uint32_t dwMask) {
  if (army.m_pArmyFormation->HasKindBits(dwMask)) return;
  // A formation outside the list has no base to fall back to; it stays current rather than
  // leaving the army without one.
  if (CArmyFormation* pBase = army.m_pArmyFormationList->GetBaseFormation(army.m_pArmyFormation))
    army.m_pArmyFormation = pBase;
  army.m_nPlanStage = 1;
}

// The army's formation anchor 200 further along its facing, the divisions re-formed around it
// (nothing once the formation advance is stopped).
void AttackStepForward(CArmy& army) { army.Advance(true, true, 200, CPoint2i(0, 0)); }

// Stage 1 of both kinds of staged advance: the plan's formation for the kind bits.
void AttackTakeFormationForKind(CArmy& army, uint32_t dwMask) {
  CArmyFormation* pNext =
      army.m_pArmyFormationList->FindFormationForStance(army.m_pArmyFormation, dwMask);
  if (pNext && pNext != army.m_pArmyFormation) army.ChangeFormation(pNext, true, false);
  army.m_nPlanStage = 2;
}

// The staged advance of a wing body: into the plan's formation for the kind bits, one formation
// stage further on each ready tick until stage 4, then forward with the nine final rows.
template <std::size_t N>
void AttackWingStagedAdvance(CArmy& army, uint32_t dwMask, bool bStopWithoutWaiting,
                             const SAttackRow (&finalRows)[N]) {
  AttackRestartUnlessKind(army, dwMask);
  switch (army.m_nPlanStage) {
    case 1:
      AttackTakeFormationForKind(army, dwMask);
      break;
    case 2:
      if (army.IsFormationReady(100)) {
        const char cNext = static_cast<char>(army.m_pArmyFormation->GetStage() + 1);
        CArmyFormation* pVariant = army.m_pArmyFormationList->PickRandomVariantByStage(
            army.m_pArmyFormation, dwMask, cNext);
        if (pVariant && pVariant != army.m_pArmyFormation) {
          army.ChangeFormation(pVariant, true, false);
          if (pVariant->GetStage() == kAttackLastFormationStage) army.m_nPlanStage = 3;
        }
      } else if (bStopWithoutWaiting || army.m_nFormationWaitTicks > kAttackWaitBeforeStop) {
        army.m_bFormationAdvanceStopped = true;
      }
      break;
    case 3:
      if (army.IsFormationReady(30)) {
        AttackStepForward(army);
        army.m_nPlanStage = 4;
      }
      break;
    case 4:
      // The rows' points follow the anchor the step has just moved.
      AttackStepForward(army);
      for (const SAttackRow& r : finalRows) AttackRunRow(army, r);
      break;
    default:
      break;
  }
}

// The staged advance of the centre: through the plan's formations for its kind bits, the army
// moving on with each change, then forward on every tick; no orders of its own.
void AttackCentreStagedAdvance(CArmy& army) {
  AttackRestartUnlessKind(army, kAttackMaskCentre);
  switch (army.m_nPlanStage) {
    case 1:
      AttackTakeFormationForKind(army, kAttackMaskCentre);
      break;
    case 2:
      if (army.IsFormationReady(100)) {
        CArmyFormation* pNext = army.m_pArmyFormationList->FindFormationForStance(
            army.m_pArmyFormation, kAttackMaskCentre);
        if (pNext && pNext != army.m_pArmyFormation) {
          army.ChangeFormation(pNext, true, false);
          AttackStepForward(army);
        } else {
          army.m_nPlanStage = 3;
        }
      } else if (army.m_nFormationWaitTicks > kAttackWaitBeforeStop) {
        army.m_bFormationAdvanceStopped = true;
      }
      break;
    case 3:
      AttackStepForward(army);
      break;
    default:
      break;
  }
}

}  // namespace

void CArmy::GenericTacticA1() {
  if (!m_pArmyFormationList) return;
  const int32_t nPlan = m_pArmyFormationList->GetAIPlanID(m_pArmyFormation);
  if (nPlan == kAttackStagedPlanID)
    AttackWingStagedAdvance(*this, kAttackMaskRightWing, false, kAttackRightWingFinalRows);
  else
    AttackRunPlanRows(*this, kAttackRightWingRows, nPlan);
}

void CArmy::GenericTacticA2() {
  if (!m_pArmyFormationList) return;
  const int32_t nPlan = m_pArmyFormationList->GetAIPlanID(m_pArmyFormation);
  if (nPlan == kAttackStagedPlanID)
    AttackWingStagedAdvance(*this, kAttackMaskLeftWing, true, kAttackLeftWingFinalRows);
  else
    AttackRunPlanRows(*this, kAttackLeftWingRows, nPlan);
}

void CArmy::GenericTacticA3() {
  if (!m_pArmyFormationList) return;
  const int32_t nPlan = m_pArmyFormationList->GetAIPlanID(m_pArmyFormation);
  if (nPlan == kAttackStagedPlanID)
    AttackCentreStagedAdvance(*this);
  else
    AttackRunPlanRows(*this, kAttackCentreRows, nPlan);
}
