// The holding tactic bodies of the two wings and the row runner every holding body shares. A
// body does not look at the stance: it plays the fixed rows of the current formation's AI-plan
// id, mostly stand-ground and defence orders a little behind the slot points. The movers gate
// themselves to every fourth AI tick, so a call on another tick changes at most the wing's
// intercept target.
#include <iterator>

#include "army/Army.h"
#include "army/ArmyPlanHoldRows.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"

// Turns the plan id of the army's current formation into orders for its divisions by walking a
// constant table. A wing's entry point reads the id and hands its table to the runner, which plays
// each row of that id: test the condition, find the division, work out the target point, call one
// of the army's movers. Conditions and presence are looked up again for each row, so a table
// adapts to losses without keeping state. The one thing written directly here is the wing's
// intercept target, kept in the army between calls. No table has rows for -1, so an army without a
// formation gets no orders.
int HoldCurrentPlanID(const CArmy& army) {
  if (!army.m_pArmyFormationList || !army.m_pArmyFormation) return -1;
  return army.m_pArmyFormationList->GetAIPlanID(army.m_pArmyFormation);
}

// Serves both as the presence test of the row conditions and as the lookup of the division a row
// moves, so the two cannot disagree about who counts as present.
CDivision* HoldFindPresent(const CArmy& army, int nDivision) {
  return army.m_listDivisions.FindByNumber(nDivision, true, false);
}

namespace {

// Decides from the army's present state whether a row applies. Tables pair opposite conditions to
// choose between variants: in plan -998 with division 9 gone, the two BothPresent rows fail and
// the Missing 9 row gives division 5 its order. With 5 and 9 both gone the two Missing rows pass
// here, but the runner then finds no division to move.
bool HoldConditionHolds(const CArmy& army, const SHoldRow& row) {
  const auto present = [&](int n) { return HoldFindPresent(army, n) != nullptr; };
  switch (row.condition) {
    case EHoldCondition::Always:
      return true;
    // The two AI level conditions split at one point with no gap: level 1 plays the UpTo1 rows and
    // level 2 the Above1 rows, never both. In the wing tables this keeps the Intercept rows for
    // levels above 1.
    case EHoldCondition::AILevelUpTo1:
      return army.m_nAILevel <= 1;
    case EHoldCondition::AILevelAbove1:
      return army.m_nAILevel > 1;
    case EHoldCondition::Temperament1:
      return army.m_nTemperament == 1;
    // Exact match, not a threshold. A plan that has just Temperament1 and Temperament2 rows leaves
    // the division idle at other values, whereas TemperamentNot1 takes in everything but 1.
    case EHoldCondition::Temperament2:
      return army.m_nTemperament == 2;
    case EHoldCondition::TemperamentNot1:
      return army.m_nTemperament != 1;
    case EHoldCondition::BothPresent:
      return present(row.nCondA) && present(row.nCondB);
    // Only this condition, BothPresent and the other presence tests below read the division
    // numbers; for the remaining conditions the builders leave them at 0.
    case EHoldCondition::Missing:
      return !present(row.nCondA);
    case EHoldCondition::BothMissing:
      return !present(row.nCondA) && !present(row.nCondB);
    // The exact opposite of BothMissing. Plan -984 uses the pair for the left rear: while 5 or 2
    // stands, division 9 goes to 100 right and 200 back; once both are gone it goes to 300 right
    // and 100 back.
    case EHoldCondition::EitherPresent:
      return present(row.nCondA) || present(row.nCondB);
    // Also true when both are missing, so it is not an "exactly one" test. The centre's plan -993
    // uses it to move division 1 as soon as 8 or 4 is gone.
    case EHoldCondition::NotBothPresent:
      return !(present(row.nCondA) && present(row.nCondB));
  }
  // Reached only by a value outside the enum; such a row is not played. A new condition needs its
  // own case above, or its rows stay silent.
  return false;
}

// The fallback of an Intercept row, and every Advance row.
void HoldRunAdvance(CArmy& army, const SHoldRow& row, CDivision* pDivision,
                    const CPoint2i& target) {
  // An Advance has a single distance, the near distance in the first entry; the builder sets the
  // other two to 0. The row's own order type is used here even for an Intercept row, whose second
  // order type applies only once an enemy has been found.
  army.AdvanceDivisionToPoint(pDivision, row.nMode, target, row.anDistances[0], row.nFacing,
                              row.nOrderType, row.bFormationForType);
}

// The wing's intercept: the enemy division cached for the wing, looked for in the wing's strip
// while there is none. A cached division that has been destroyed is dropped, so that the wing
// looks for the next one instead of standing idle for the rest of the battle.
void HoldRunIntercept(CArmy& army, const SHoldRow& row, CDivision* pDivision,
                      const CPoint2i& target, const SHoldIntercept& wing) {
  // A reference to the pointer in the army, not a copy: the assignments below change the cache
  // itself, so the target found now is still there on the next call.
  CDivision*& pCached = army.m_apInterceptTargets[wing.nCacheEntry];
  // Must come before the search, so that a dropped target can be replaced within the same call
  // rather than leaving the wing a call without one.
  if (pCached && pCached->m_bWithdrawn) pCached = nullptr;
  // The strip is searched only while the cache is empty. A target once found is kept even if it
  // leaves the strip or another enemy comes nearer; the sector rectangles passed below then bound
  // where it is met.
  if (!pCached)
    pCached = army.FindNearestEnemyDivisionInRect(army.m_aZoneRects[wing.nSearchZone], false, true);
  // Nobody to meet, so the division takes its ordinary place. This is the sole use of the slot
  // target: with an enemy cached, the row's offset, mode, near distance and facing are all ignored
  // and the fixed values of the intercept call apply.
  if (!pCached) {
    HoldRunAdvance(army, row, pDivision, target);
    return;
  }
  // Met in the wing's sector rows: attacked at once within the three rearmost columns, else
  // stood against on its approach within the five rearmost.
  (void)army.OrderDivisionToIntercept(pDivision, pCached, 300, row.nInterceptOrderType,
                                      army.GetSectorRect(wing.nRowFrom, wing.nRowTo, 0, 2),
                                      army.GetSectorRect(wing.nRowFrom, wing.nRowTo, 0, 4), 0);
}

}  // namespace

// Unmet conditions and absent divisions are normal cases and end the row silently, since the
// tables name divisions an army may have lost or never had. The caller is not told whether an
// order was given.
void HoldRunRow(CArmy& army, const SHoldRow& row, const SHoldIntercept* pIntercept) {
  // The formation is checked here as well as in the plan id lookup because the target below
  // dereferences it, and this function can be called with a row directly, without that lookup.
  if (!army.m_pArmyFormation || !HoldConditionHolds(army, row)) return;
  CDivision* pDivision = HoldFindPresent(army, row.nDivision);
  if (!pDivision) return;
  // The slot point is relative, so the army's start point and its advance offset are added to
  // place it on the map. The row's offset is turned to the army facing first, which keeps "behind"
  // behind whichever way the army looks: sideways -200, forward -300 is 200 to its left and 300
  // back from the slot.
  const CPoint2i target =
      army.m_pArmyFormation->GetSlotPosition(row.nDivision, army.m_Facing, 1.0f) + army.m_ptStart +
      army.m_ptAdvanceOffset + army.RotateOffsetToFacing(row.nSideways, row.nForward);
  switch (row.operation) {
    case EHoldOperation::Advance:
      HoldRunAdvance(army, row, pDivision, target);
      break;
    case EHoldOperation::Engage:
      // The distances are passed in the order the builder stored them, here near, attack, search.
      // A plan -989 row with 200, 400, 400 therefore stands for near 200, attack 400 and search
      // 400.
      army.MoveDivisionEngagingEnemy(pDivision, row.nMode, target, row.anDistances[0],
                                     row.anDistances[1], row.anDistances[2], row.nFacing,
                                     row.nOrderType, row.bFormationForType);
      break;
    case EHoldOperation::AttackAdvance:
      // The same array holds the opposite order for this mover: search, attack, near. The plan 103
      // row with 600, 200, 100 searches at 600 and has a near distance of 100. Changing a row from
      // one operation to the other means reordering its distances and converting its facing too.
      army.AdvanceDivisionAttacking(pDivision, row.nMode, target, row.anDistances[0],
                                    row.anDistances[1], row.anDistances[2], row.nFacing,
                                    row.nOrderType, row.bFormationForType);
      break;
    // Needs the wing's search data; a body that passes null gets the row's Advance instead, with
    // the fallback order type.
    case EHoldOperation::Intercept:
      if (pIntercept)
        HoldRunIntercept(army, row, pDivision, target, *pIntercept);
      else
        HoldRunAdvance(army, row, pDivision, target);
      break;
  }
}

// Scans the whole table without stopping at the first match, because a plan has one row per
// division and often several variants per division. Their order in the table is the order in which
// the divisions get their orders.
bool HoldRunRows(CArmy& army, int nPlanID, const SHoldRow* pRows, size_t nRows,
                 const SHoldIntercept* pIntercept) {
  bool bAny = false;
  for (size_t i = 0; i < nRows; ++i) {
    if (pRows[i].nPlanID != nPlanID) continue;
    // Set before the row is played, so the result says that the table knows the plan, not that
    // anyone moved. In plan -987 at temperament 3 the left table gives true although no row's
    // condition holds. An empty table gives false.
    bAny = true;
    HoldRunRow(army, pRows[i], pIntercept);
  }
  return bAny;
}

namespace {

using HoldIf = EHoldCondition;
// Short names for the order types, typed as the rows store them, so that each table line stays
// readable.
constexpr int32_t kHoldAttack = ORDER_ATTACK;
constexpr int32_t kHoldStand = ORDER_STAND_GROUND;
constexpr int32_t kHoldDefend = ORDER_DEFENSE;

// Left wing: front 2, middle 5, rear 9.
constexpr SHoldRow kHoldLeftRows[] = {
    HoldAdvance(102, 5, 0, 0, 0, 200, 0, kHoldStand),
    HoldAdvance(102, 2, 0, 0, 0, 300, 0, kHoldDefend),

    HoldAdvance(-999, 2, 0, -300, 1, 300, 0, kHoldStand),
    HoldAdvance(-999, 5, 0, -300, 1, 300, 0, kHoldStand),
    HoldAdvance(-999, 9, 0, -300, 1, 300, 0, kHoldStand),

    HoldWhen(HoldIf::BothPresent, 5, 9, HoldAdvance(-998, 5, 0, -200, 0, 200, 6, kHoldDefend)),
    HoldWhen(HoldIf::BothPresent, 5, 9, HoldAdvance(-998, 9, 0, -300, 0, 300, 6, kHoldAttack)),
    HoldWhen(HoldIf::Missing, 9, HoldAdvance(-998, 5, 0, -200, 0, 200, 7, kHoldDefend)),
    HoldWhen(HoldIf::Missing, 5, HoldAdvance(-998, 9, 0, -300, 0, 300, 7, kHoldDefend)),

    HoldAdvance(-997, 2, 0, -400, 2, 400, 0, kHoldStand),
    HoldAdvance(-997, 5, 0, -300, 2, 300, 7, kHoldDefend),
    HoldAdvance(-997, 9, 0, -150, 0, 200, 0, kHoldDefend),

    HoldAdvance(-996, 2, -500, -400, 2, 400, 1, kHoldStand),
    HoldAdvance(-996, 5, -400, -300, 2, 300, 1, kHoldDefend),
    HoldAdvance(-996, 9, 300, -150, 0, 200, 7, kHoldDefend),

    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-995, 2, 0, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-995, 5, -200, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-995, 9, 200, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelAbove1,
             HoldIntercept(kHoldDefend, HoldAdvance(-995, 5, -200, -300, 1, 300, 7, kHoldDefend))),
    HoldWhen(HoldIf::AILevelAbove1, HoldAdvance(-995, 2, 0, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelAbove1, HoldAdvance(-995, 9, 200, -200, 1, 200, 0, kHoldDefend)),

    HoldWhen(HoldIf::BothPresent, 5, 9, HoldAdvance(-994, 5, 0, 0, 0, 200, 6, kHoldStand)),
    HoldWhen(HoldIf::BothPresent, 5, 9, HoldAdvance(-994, 9, 200, -50, 0, 300, 0, kHoldDefend)),
    HoldWhen(HoldIf::Missing, 9, HoldAdvance(-994, 5, -100, -100, 0, 200, 7, kHoldDefend)),
    HoldWhen(HoldIf::Missing, 5, HoldAdvance(-994, 9, 300, 150, 0, 300, 7, kHoldDefend)),

    HoldAdvance(-993, 2, -300, -50, 2, 200, 1, kHoldAttack),
    HoldAdvance(-993, 5, -400, -200, 2, 200, 1, kHoldAttack),
    HoldAdvance(-993, 9, 100, -200, 0, 200, 0, kHoldAttack),

    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-992, 5, 200, -300, 0, 300, 1, kHoldDefend)),
    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-992, 9, 100, -300, 0, 300, 1, kHoldAttack)),
    HoldWhen(HoldIf::AILevelAbove1,
             HoldIntercept(kHoldAttack, HoldAdvance(-992, 5, -200, -300, 0, 300, 7, kHoldDefend))),
    HoldWhen(HoldIf::AILevelAbove1, HoldAdvance(-992, 9, -100, -300, 0, 300, 7, kHoldAttack)),

    HoldAdvance(-991, 2, 0, -800, 1, 300, 0, kHoldAttack),
    HoldAdvance(-991, 5, 0, -700, 1, 300, 0, kHoldAttack),
    HoldAdvance(-991, 9, 0, -700, 1, 300, 0, kHoldAttack),

    HoldEngage(-989, 9, 0, -200, 1, 200, 400, 400, 0, kHoldAttack),
    HoldEngage(-989, 2, 0, -200, 3, 200, 400, 400, 0, kHoldStand),
    HoldEngage(-989, 5, 0, -200, 3, 200, 400, 400, 0, kHoldStand),

    HoldAdvance(-988, 5, 0, -200, 0, 200, 0, kHoldStand),
    HoldAdvance(-988, 9, -50, 0, 0, 450, 0, kHoldDefend),

    // At temperament 3 and above the left wing gives no orders in this plan.
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-987, 2, 0, -300, 1, 300, 0, kHoldStand)),
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-987, 5, 0, -300, 1, 300, 0, kHoldDefend)),
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-987, 9, 0, -300, 1, 300, 0, kHoldAttack)),
    HoldWhen(HoldIf::Temperament2, HoldAdvance(-987, 2, 0, -300, 1, 300, 0, kHoldStand)),
    HoldWhen(HoldIf::Temperament2, HoldEngage(-987, 5, 0, -300, 3, 300, 600, 600, 0, kHoldDefend)),
    HoldWhen(HoldIf::Temperament2, HoldEngage(-987, 9, 0, -300, 0, 300, 600, 600, 0, kHoldAttack)),

    HoldWhen(HoldIf::Temperament1, HoldAdvance(-986, 2, -100, -200, 2, 200, 1, kHoldAttack)),
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-986, 9, 0, -300, 1, 300, 1, kHoldAttack)),
    HoldWhen(HoldIf::TemperamentNot1,
             HoldEngage(-986, 2, 0, -200, 2, 200, 500, 500, 1, kHoldAttack)),
    HoldWhen(HoldIf::TemperamentNot1,
             HoldEngage(-986, 9, 0, -300, 1, 300, 300, 300, 1, kHoldAttack)),

    HoldAdvance(-985, 5, 200, -200, 0, 200, 7, kHoldStand),
    HoldAdvance(-985, 9, 0, -200, 1, 200, 0, kHoldDefend),
    HoldWhen(HoldIf::BothMissing, 5, 9, HoldAdvance(-985, 2, 150, -150, 0, 150, 7, kHoldDefend)),

    HoldAdvance(-984, 5, -200, -200, 2, 200, 2, kHoldStand),
    HoldAdvance(-984, 2, -150, -150, 2, 150, 0, kHoldStand),
    HoldWhen(HoldIf::EitherPresent, 5, 2,
             HoldAdvance(-984, 9, 100, -200, 0, 200, 0, kHoldAttack, true)),
    HoldWhen(HoldIf::BothMissing, 5, 2,
             HoldAdvance(-984, 9, 300, -100, 1, 300, 0, kHoldAttack, true)),
};

// Right wing: front 3, middle 6, rear 10.
constexpr SHoldRow kHoldRightRows[] = {
    HoldAdvance(102, 6, 0, 0, 2, 200, 0, kHoldStand),
    HoldAdvance(102, 10, 0, 0, 2, 300, 0, kHoldDefend),

    HoldAdvance(-999, 3, 0, -300, 1, 300, 0, kHoldStand),
    HoldAdvance(-999, 6, 0, -300, 1, 300, 0, kHoldStand),
    HoldAdvance(-999, 10, 0, -300, 1, 300, 0, kHoldStand),

    HoldWhen(HoldIf::BothPresent, 6, 10, HoldAdvance(-998, 6, 0, -200, 2, 200, 2, kHoldDefend)),
    HoldWhen(HoldIf::BothPresent, 6, 10, HoldAdvance(-998, 10, 0, -300, 2, 300, 2, kHoldAttack)),
    HoldWhen(HoldIf::Missing, 10, HoldAdvance(-998, 6, 0, -200, 2, 200, 1, kHoldDefend)),
    HoldWhen(HoldIf::Missing, 6, HoldAdvance(-998, 10, 0, -300, 2, 300, 1, kHoldDefend)),

    HoldAdvance(-997, 3, 0, -400, 0, 400, 0, kHoldStand),
    HoldAdvance(-997, 6, 0, -300, 0, 300, 7, kHoldDefend),
    HoldAdvance(-997, 10, 0, -150, 2, 200, 0, kHoldDefend),

    HoldAdvance(-996, 3, 500, -400, 0, 400, 7, kHoldStand),
    HoldAdvance(-996, 6, 400, -300, 0, 300, 7, kHoldDefend),
    HoldAdvance(-996, 10, -300, -150, 2, 200, 1, kHoldDefend),

    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-995, 3, 0, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-995, 6, -200, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelUpTo1, HoldAdvance(-995, 10, 200, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelAbove1,
             HoldIntercept(kHoldDefend, HoldAdvance(-995, 6, -200, -300, 1, 300, 7, kHoldDefend))),
    HoldWhen(HoldIf::AILevelAbove1, HoldAdvance(-995, 3, 0, -200, 1, 200, 0, kHoldDefend)),
    HoldWhen(HoldIf::AILevelAbove1, HoldAdvance(-995, 10, -100, -300, 1, 300, 7, kHoldAttack)),

    HoldWhen(HoldIf::BothPresent, 6, 10, HoldAdvance(-994, 6, 0, 0, 2, 200, 2, kHoldStand)),
    HoldWhen(HoldIf::BothPresent, 6, 10, HoldAdvance(-994, 10, -200, -50, 2, 300, 0, kHoldDefend)),
    HoldWhen(HoldIf::Missing, 10, HoldAdvance(-994, 6, 100, -100, 2, 200, 1, kHoldDefend)),
    HoldWhen(HoldIf::Missing, 6, HoldAdvance(-994, 10, -300, 150, 2, 300, 1, kHoldDefend)),

    HoldAdvance(-993, 3, 300, -50, 0, 300, 7, kHoldAttack),
    HoldAdvance(-993, 6, 400, -300, 0, 300, 7, kHoldAttack),
    HoldAdvance(-993, 10, -100, -150, 2, 200, 1, kHoldAttack),

    HoldWhen(HoldIf::AILevelUpTo1,
             HoldEngage(-992, 6, -200, -300, 0, 300, 500, 1000, 7, kHoldDefend)),
    HoldWhen(HoldIf::AILevelUpTo1,
             HoldEngage(-992, 10, -100, -300, 0, 300, 500, 1000, 7, kHoldAttack)),
    HoldWhen(HoldIf::AILevelAbove1,
             HoldIntercept(kHoldAttack, HoldAdvance(-992, 6, -200, -300, 0, 300, 7, kHoldDefend))),
    HoldWhen(HoldIf::AILevelAbove1, HoldAdvance(-992, 10, -100, -300, 0, 300, 7, kHoldAttack)),

    HoldAdvance(-991, 3, 0, -800, 1, 300, 0, kHoldAttack),
    HoldAdvance(-991, 6, 0, -700, 1, 300, 0, kHoldAttack),
    HoldAdvance(-991, 10, 0, -700, 1, 300, 0, kHoldAttack),

    HoldEngage(-989, 10, 0, -200, 1, 200, 400, 400, 0, kHoldAttack),
    HoldEngage(-989, 3, 0, -200, 3, 200, 400, 400, 0, kHoldStand),
    HoldEngage(-989, 6, 0, -200, 3, 200, 400, 400, 0, kHoldStand),

    HoldAdvance(-988, 6, 0, -200, 2, 200, 0, kHoldStand),
    HoldAdvance(-988, 10, 50, 0, 2, 450, 0, kHoldDefend),

    HoldWhen(HoldIf::Temperament1, HoldAdvance(-987, 3, 0, -300, 1, 300, 0, kHoldStand)),
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-987, 6, 0, -300, 1, 300, 0, kHoldDefend)),
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-987, 10, 0, -300, 1, 300, 0, kHoldAttack)),
    HoldWhen(HoldIf::TemperamentNot1, HoldAdvance(-987, 3, 0, -300, 1, 300, 0, kHoldStand)),
    HoldWhen(HoldIf::TemperamentNot1,
             HoldEngage(-987, 6, 0, -300, 3, 300, 600, 600, 0, kHoldDefend)),
    HoldWhen(HoldIf::TemperamentNot1,
             HoldEngage(-987, 10, 0, -300, 2, 300, 600, 600, 0, kHoldAttack)),

    HoldWhen(HoldIf::Temperament1, HoldAdvance(-986, 3, 100, 200, 0, 200, 7, kHoldStand)),
    HoldWhen(HoldIf::Temperament1, HoldAdvance(-986, 10, 0, 300, 2, 300, 7, kHoldDefend)),
    HoldWhen(HoldIf::TemperamentNot1,
             HoldEngage(-986, 3, 100, 200, 0, 200, 500, 500, 7, kHoldStand)),
    HoldWhen(HoldIf::TemperamentNot1,
             HoldEngage(-986, 10, 0, 300, 2, 300, 300, 300, 7, kHoldDefend)),

    HoldAdvance(-985, 6, -200, -200, 2, 200, 1, kHoldStand),
    HoldAdvance(-985, 10, 0, -200, 1, 200, 0, kHoldDefend),
    HoldWhen(HoldIf::BothMissing, 6, 10, HoldAdvance(-985, 3, -150, -150, 2, 150, 1, kHoldDefend)),

    HoldAdvance(-984, 6, 200, -200, 0, 200, 2, kHoldStand),
    HoldAdvance(-984, 3, 150, -150, 0, 150, 0, kHoldStand),
    HoldWhen(HoldIf::EitherPresent, 6, 3,
             HoldAdvance(-984, 10, -100, -200, 2, 200, 0, kHoldAttack, true)),
    HoldWhen(HoldIf::BothMissing, 6, 3,
             HoldAdvance(-984, 10, -300, -100, 1, 300, 0, kHoldAttack, true)),
};

// The left wing meets intruders of its strip (zone 7) in sector rows 0-2, the right wing those
// of its strip (zone 5) in rows 3-5.
constexpr SHoldIntercept kHoldLeftIntercept{2, 7, 0, 2};
// The fields are cache entry, search zone, first and last sector row. The wings use different
// cache entries, 2 and 1, so neither overwrites the other's target; sharing one would send both
// after the same enemy.
constexpr SHoldIntercept kHoldRightIntercept{1, 5, 3, 5};

}  // namespace

// Orders the left wing. Its Intercept rows are in plans -995 and -992, both for division 5 and
// above AI level 1, so one call uses the cached target at most once. A plan without rows here,
// such as 103, gives this wing no orders, which is why the result can be dropped.
void CArmy::GenericTacticB1() {
  (void)HoldRunRows(*this, HoldCurrentPlanID(*this), kHoldLeftRows, std::size(kHoldLeftRows),
                    &kHoldLeftIntercept);
}

// Orders the right wing, with division 6 as its interceptor. Some plans mirror the left table: in
// -996 division 2 goes 500 to the left and division 3 500 to the right, both 400 back. Others do
// not: in -995 above AI level 1 the left rear defends 200 back while the right rear attacks from
// 300 back, and in -987 at temperament 3 this wing still has orders. A change to one table
// therefore cannot simply be copied to the other with the signs turned.
void CArmy::GenericTacticB3() {
  (void)HoldRunRows(*this, HoldCurrentPlanID(*this), kHoldRightRows, std::size(kHoldRightRows),
                    &kHoldRightIntercept);
}
