// The Irda plan of AI-plan id 7: divisions 1-6 and 8-10 keep the formation slots of their
// numbers; the stance decides each one's order type there and which of them leave the slot to
// attack the enemy division of one zone.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "plans/IrdaPlanSupport.h"

namespace {

// One cell of the plan's table: attack the column's target when there is one (else the slot
// move), and the order type of the slot move.
struct SIrda7Cell {
  bool bAttack;
  int32_t nType;
};

// Columns: stance 4 (middle target), 64 and 256 (rear target), 128 and 512 (front target).
// Every other stance moves all nine to their slots with the attack type.
struct SIrda7Row {
  int nDivision;
  SIrda7Cell aCells[3];
};

constexpr SIrda7Row kIrda7Rows[] = {
    {1, {{true, ORDER_ATTACK}, {true, ORDER_ATTACK}, {false, ORDER_ATTACK}}},
    {4, {{false, ORDER_ATTACK}, {false, ORDER_ATTACK}, {true, ORDER_ATTACK}}},
    {8, {{false, ORDER_DEFENSE}, {false, ORDER_DEFENSE}, {false, ORDER_DEFENSE}}},
    {2, {{true, ORDER_ATTACK}, {true, ORDER_ATTACK}, {false, ORDER_DEFENSE}}},
    {5, {{false, ORDER_ATTACK}, {true, ORDER_ATTACK}, {false, ORDER_DEFENSE}}},
    {9, {{false, ORDER_DEFENSE}, {true, ORDER_DEFENSE}, {false, ORDER_STAND_GROUND}}},
    {3, {{true, ORDER_ATTACK}, {false, ORDER_ATTACK}, {true, ORDER_ATTACK}}},
    {6, {{false, ORDER_ATTACK}, {false, ORDER_ATTACK}, {true, ORDER_ATTACK}}},
    {10, {{false, ORDER_DEFENSE}, {false, ORDER_DEFENSE}, {false, ORDER_ATTACK}}},
};

}  // namespace

void CArmy::ExecuteIrdaPlanType7() {
  if (!m_pArmyFormation || !m_pBattlefield) return;
  const CRect2i bounds = m_pBattlefield->GetBoundsRect();
  CDivision* pMiddleTarget = FindNearestEnemyInCentre(false, true, bounds);
  CDivision* pRearTarget = FindStrongestEnemyInLeftWing(false, false);
  CDivision* pFrontTarget = FindStrongestEnemyInRightWing(false, false);

  int column = -1;  // -1: the other stances
  CDivision* pTarget = nullptr;
  switch (m_dwStance) {
    case ARMY_STANCE_NONE:
      return;
    case ARMY_STANCE_ATTACK_CENTRE:
      column = 0;
      pTarget = pMiddleTarget;
      break;
    case ARMY_STANCE_ATTACK_LEFT:
    case ARMY_STANCE_PRESS_LEFT:
      column = 1;
      pTarget = pRearTarget;
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
    case ARMY_STANCE_PRESS_RIGHT:
      column = 2;
      pTarget = pFrontTarget;
      break;
    default:
      break;
  }

  for (const SIrda7Row& row : kIrda7Rows) {
    CDivision* d = m_listDivisions.FindByNumber(row.nDivision, true, false);
    const SIrda7Cell cell = column >= 0 ? row.aCells[column] : SIrda7Cell{false, ORDER_ATTACK};
    if (cell.bAttack && pTarget) {
      OrderDivisionToAttack(d, pTarget, ORDER_ATTACK);
      continue;
    }
    // Division 1 holds closer to its slot while the army presses on the front zone.
    const bool bShortReach = row.nDivision == 1 && column == 2;
    MoveDivisionEngagingEnemy(d, 1, irda_plan::SlotPoint(*this, row.nDivision), 1000,
                              bShortReach ? 1400 : 1600, bShortReach ? 1800 : 2200, 0, cell.nType,
                              false);
  }
}
