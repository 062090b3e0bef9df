// The rows the holding tactic bodies of the generic plans play: per AI-plan id a short list of
// orders, each sending one division (by its number, which is its formation slot) to its slot
// point plus an offset through one of the army's movers. The wing and centre bodies share the
// row type and the runner; their tables stay in their own sources.
#pragma once

#include <cstddef>
#include <cstdint>

class CArmy;
class CDivision;

// How a row moves its division.
enum class EHoldOperation : uint8_t {
  // CArmy::AdvanceDivisionToPoint: mode = side mode, first distance = near distance, facing =
  // 4-direction index relative to the army facing.
  Advance,
  // CArmy::MoveDivisionEngagingEnemy: mode = sector mode, distances = near, attack, search,
  // facing = heading in degrees relative to the army facing.
  Engage,
  // CArmy::AdvanceDivisionAttacking: mode = side mode, distances = search, attack, near, facing
  // = 8-direction index relative to the army facing.
  AttackAdvance,
  // The wing's intercept of an enemy division that came deep into its half; without one the row
  // runs as an Advance.
  Intercept,
};

// The extra condition of a row; a and b are division numbers of the same group.
enum class EHoldCondition : uint8_t {
  Always,
  AILevelUpTo1,
  AILevelAbove1,
  Temperament1,
  Temperament2,
  TemperamentNot1,
  BothPresent,     // a and b
  Missing,         // a
  BothMissing,     // a and b
  EitherPresent,   // a or b
  NotBothPresent,  // not (a and b)
};

struct SHoldRow {
  int32_t nPlanID;
  EHoldCondition condition;
  int8_t nCondA;
  int8_t nCondB;
  int8_t nDivision;
  EHoldOperation operation;
  int32_t nSideways;  // positive to the army's right
  int32_t nForward;
  int32_t nMode;
  int32_t anDistances[3];
  int32_t nFacing;
  int32_t nOrderType;
  bool bFormationForType;
  int32_t nInterceptOrderType;  // Intercept rows only
};

// Where a wing looks for and meets an enemy that came deep into its half.
struct SHoldIntercept {
  int nCacheEntry;  // into CArmy::m_apInterceptTargets
  int nSearchZone;  // into CArmy::m_aZoneRects
  int nRowFrom;     // sector rows of the inner (columns 0-2) and outer (columns 0-4) rectangles
  int nRowTo;
};

// The AI-plan id of the army's current army formation; -1 (no rows anywhere) without a formation
// or a formation list.
int HoldCurrentPlanID(const CArmy& army);

// The division of that number when it is on the army's list and not destroyed (an army-ordered
// division counts), else null.
CDivision* HoldFindPresent(const CArmy& army, int nDivision);

// Plays one row: nothing when its condition fails or its division is not present; otherwise the
// row's operation toward the division's slot point plus the offset turned to the army facing.
// pIntercept may be null for a body without Intercept rows.
void HoldRunRow(CArmy& army, const SHoldRow& row, const SHoldIntercept* pIntercept);

// Plays the rows of the plan id in table order; false when the table has no row for it.
bool HoldRunRows(CArmy& army, int nPlanID, const SHoldRow* pRows, size_t nRows,
                 const SHoldIntercept* pIntercept);

// Row builders, so that the tables read like the plans: a row for the division of the plan, then
// HoldWhen() for a condition.
constexpr SHoldRow HoldAdvance(int32_t nPlan, int nDiv, int32_t nSide, int32_t nFwd, int32_t nMode,
                               int32_t nNear, int32_t nFacing, int32_t nType, bool bFt = false) {
  return {nPlan,
          EHoldCondition::Always,
          0,
          0,
          static_cast<int8_t>(nDiv),
          EHoldOperation::Advance,
          nSide,
          nFwd,
          nMode,
          {nNear, 0, 0},
          nFacing,
          nType,
          bFt,
          0};
}
constexpr SHoldRow HoldEngage(int32_t nPlan, int nDiv, int32_t nSide, int32_t nFwd, int32_t nMode,
                              int32_t nNear, int32_t nAttack, int32_t nSearch, int32_t nHeading,
                              int32_t nType, bool bFt = false) {
  return {nPlan,
          EHoldCondition::Always,
          0,
          0,
          static_cast<int8_t>(nDiv),
          EHoldOperation::Engage,
          nSide,
          nFwd,
          nMode,
          {nNear, nAttack, nSearch},
          nHeading,
          nType,
          bFt,
          0};
}
constexpr SHoldRow HoldAttackAdvance(int32_t nPlan, int nDiv, int32_t nSide, int32_t nFwd,
                                     int32_t nMode, int32_t nSearch, int32_t nAttack, int32_t nNear,
                                     int32_t nFacing8, int32_t nType, bool bFt = false) {
  return {nPlan,
          EHoldCondition::Always,
          0,
          0,
          static_cast<int8_t>(nDiv),
          EHoldOperation::AttackAdvance,
          nSide,
          nFwd,
          nMode,
          {nSearch, nAttack, nNear},
          nFacing8,
          nType,
          bFt,
          0};
}
// An Intercept row of the order type; the Advance row is its fallback.
constexpr SHoldRow HoldIntercept(int32_t nInterceptType, SHoldRow fallback) {
  fallback.operation = EHoldOperation::Intercept;
  fallback.nInterceptOrderType = nInterceptType;
  return fallback;
}
constexpr SHoldRow HoldWhen(EHoldCondition condition, SHoldRow row) {
  row.condition = condition;
  return row;
}
constexpr SHoldRow HoldWhen(EHoldCondition condition, int nA, SHoldRow row) {
  row.condition = condition;
  row.nCondA = static_cast<int8_t>(nA);
  return row;
}
constexpr SHoldRow HoldWhen(EHoldCondition condition, int nA, int nB, SHoldRow row) {
  row.condition = condition;
  row.nCondA = static_cast<int8_t>(nA);
  row.nCondB = static_cast<int8_t>(nB);
  return row;
}
