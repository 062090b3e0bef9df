// The holding tactic body of the centre: divisions 1 (front), 4 (middle) and 8 (rear). It plays
// the rows of the current formation's AI-plan id like the wing bodies, but in plan 103 it orders
// nine divisions, wings included, and in plans -992 and -988 it also places the front wing
// divisions 2 and 3 beside the centre. It never intercepts and never reads the AI level.
#include <iterator>

#include "army/Army.h"
#include "army/ArmyPlanHoldRows.h"
#include "command/CommandTypes.h"

namespace {

using HoldCentreIf = EHoldCondition;
constexpr int32_t kHoldCentreAttack = ORDER_ATTACK;
constexpr int32_t kHoldCentreStand = ORDER_STAND_GROUND;
constexpr int32_t kHoldCentreDefend = ORDER_DEFENSE;
// An order type no named order has; the division is handed it as it is.
constexpr int32_t kHoldCentreType8 = 8;

constexpr SHoldRow kHoldCentreRows[] = {
    HoldEngage(103, 2, 0, -200, 3, 200, 500, 500, 0, kHoldCentreDefend),
    HoldEngage(103, 5, 0, -200, 3, 200, 500, 500, 0, kHoldCentreDefend),
    HoldEngage(103, 3, 0, -200, 3, 200, 500, 500, 0, kHoldCentreDefend),
    HoldAttackAdvance(103, 1, 0, 0, 1, 600, 200, 100, 0, kHoldCentreDefend),
    HoldEngage(103, 6, 0, -200, 3, 200, 500, 500, 0, kHoldCentreAttack),
    HoldAttackAdvance(103, 4, 0, -200, 1, 600, 200, 100, 0, kHoldCentreDefend),
    HoldEngage(103, 9, 0, -200, 1, 200, 500, 500, 0, kHoldCentreAttack),
    HoldEngage(103, 10, 0, -200, 1, 200, 500, 500, 0, kHoldCentreAttack),
    HoldEngage(103, 8, 0, -200, 1, 200, 500, 500, 0, kHoldCentreAttack),

    HoldAdvance(102, 1, 0, -200, 1, 200, 0, kHoldCentreStand),
    HoldAdvance(102, 8, 0, -200, 0, 200, 0, kHoldCentreDefend),
    HoldAdvance(102, 4, 0, -200, 2, 200, 0, kHoldCentreDefend),

    HoldAdvance(-999, 1, 0, -300, 1, 300, 0, kHoldCentreStand),
    HoldAdvance(-999, 4, 0, -300, 1, 300, 0, kHoldCentreStand),
    HoldAdvance(-999, 8, 0, -300, 1, 300, 0, kHoldCentreStand),

    HoldAdvance(-998, 1, 0, -300, 1, 300, 0, kHoldCentreAttack),
    HoldAdvance(-998, 4, 0, -300, 1, 300, 0, kHoldCentreAttack),
    HoldAdvance(-998, 8, 0, -300, 1, 300, 0, kHoldCentreAttack),

    HoldAdvance(-997, 1, 0, -600, 1, 400, 0, kHoldCentreDefend),
    HoldAdvance(-997, 8, 0, -100, 1, 300, 0, kHoldCentreDefend),
    HoldAdvance(-997, 4, 0, -400, 1, 300, 0, kHoldCentreDefend),

    HoldAdvance(-996, 1, 0, -400, 1, 400, 0, kHoldCentreDefend),
    HoldAdvance(-996, 8, 0, -400, 1, 400, 0, kHoldCentreDefend),
    HoldWhen(HoldCentreIf::BothMissing, 1, 8,
             HoldAdvance(-996, 4, 0, -400, 1, 400, 0, kHoldCentreDefend)),

    HoldAdvance(-995, 1, 0, -300, 1, 300, 0, kHoldCentreDefend),
    HoldAdvance(-995, 4, -200, -300, 1, 300, 0, kHoldCentreDefend),
    HoldAdvance(-995, 8, 200, -300, 1, 300, 0, kHoldCentreDefend),

    HoldAdvance(-994, 1, 0, -300, 1, 300, 0, kHoldCentreStand),
    HoldAdvance(-994, 4, 0, -300, 1, 300, 0, kHoldCentreDefend),
    HoldAdvance(-994, 8, 0, -300, 1, 300, 0, kHoldCentreAttack),

    HoldAdvance(-993, 8, 0, -200, 0, 200, 0, kHoldCentreDefend),
    HoldAdvance(-993, 4, 0, -200, 2, 200, 0, kHoldCentreDefend),
    HoldWhen(HoldCentreIf::NotBothPresent, 8, 4,
             HoldAdvance(-993, 1, 0, -400, 1, 400, 0, kHoldCentreDefend)),

    HoldAdvance(-991, 1, 0, -800, 1, 300, 0, kHoldCentreAttack),
    HoldAdvance(-991, 4, 0, -700, 1, 300, 0, kHoldCentreAttack),
    HoldAdvance(-991, 8, 0, -700, 1, 300, 0, kHoldCentreAttack),

    HoldAdvance(-989, 1, 0, -300, 1, 300, 0, kHoldCentreStand),
    HoldAdvance(-989, 4, 0, -300, 1, 300, 0, kHoldCentreStand),
    HoldAdvance(-989, 8, 0, -300, 1, 300, 0, kHoldCentreStand),

    HoldAdvance(-988, 1, 0, -600, 1, 400, 0, kHoldCentreDefend),
    HoldAdvance(-988, 8, 0, -100, 1, 400, 0, kHoldCentreDefend),
    HoldAdvance(-988, 4, 0, -100, 1, 400, 0, kHoldCentreDefend),
    HoldAdvance(-988, 2, 50, -250, 2, 200, 0, kHoldCentreAttack),
    HoldAdvance(-988, 3, -50, -250, 0, 200, 0, kHoldCentreAttack),

    HoldWhen(HoldCentreIf::Temperament1,
             HoldAdvance(-987, 1, 0, -300, 1, 300, 0, kHoldCentreStand)),
    HoldWhen(HoldCentreIf::Temperament1,
             HoldAdvance(-987, 4, 0, -300, 1, 300, 0, kHoldCentreDefend)),
    HoldWhen(HoldCentreIf::Temperament1,
             HoldAdvance(-987, 8, 0, -300, 1, 300, 0, kHoldCentreAttack)),
    HoldWhen(HoldCentreIf::TemperamentNot1,
             HoldAdvance(-987, 1, 0, -300, 1, 300, 0, kHoldCentreStand)),
    HoldWhen(HoldCentreIf::TemperamentNot1,
             HoldEngage(-987, 4, 0, -100, 1, 100, 400, 400, 0, kHoldCentreDefend)),
    HoldWhen(HoldCentreIf::TemperamentNot1,
             HoldEngage(-987, 8, 0, -100, 1, 100, 500, 500, 0, kHoldCentreAttack)),

    HoldAdvance(-986, 1, 0, -400, 1, 200, 0, kHoldCentreType8, true),
    HoldAdvance(-986, 8, -250, 0, 2, 200, 6, kHoldCentreDefend),
    HoldAdvance(-986, 4, 250, 0, 0, 200, 2, kHoldCentreDefend),

    HoldAdvance(-985, 8, 0, -300, 1, 300, 0, kHoldCentreDefend),

    HoldAdvance(-984, 1, 0, -300, 1, 300, 0, kHoldCentreDefend),
};

// Plan -992: the front wing divisions close in beside the centre, and the centre's front steps
// forward only on a side where a wing front is missing: with both wing fronts standing neither 1
// nor 4 moves; division 4 stands in for a missing division 1.
void HoldCentreFrontRow(CArmy& army) {
  const bool b1 = HoldFindPresent(army, 1) != nullptr;
  const bool b3 = HoldFindPresent(army, 3) != nullptr;
  const bool b2 = HoldFindPresent(army, 2) != nullptr;
  HoldRunRow(army, HoldAdvance(-992, 3, -300, 0, 2, 300, 2, kHoldCentreStand), nullptr);
  HoldRunRow(army, HoldAdvance(-992, 2, 300, 0, 0, 300, 6, kHoldCentreStand), nullptr);
  if (b3 && b2) {
    // Both wing fronts hold the line: the centre's front stays.
  } else if (b1) {
    const int mode = !b3 && !b2 ? 1 : (b2 ? 2 : 0);
    const int facing = !b3 && !b2 ? 0 : (b2 ? 2 : 6);
    HoldRunRow(army, HoldAdvance(-992, 1, 0, -300, mode, 300, facing, kHoldCentreStand), nullptr);
  } else {
    const int mode = !b3 && !b2 ? 1 : (b2 ? 2 : 0);
    HoldRunRow(army, HoldAdvance(-992, 4, 0, -300, mode, 300, 0, kHoldCentreDefend), nullptr);
  }
  HoldRunRow(army, HoldAdvance(-992, 8, 0, -300, 1, 300, 0, kHoldCentreDefend), nullptr);
}

}  // namespace

void CArmy::GenericTacticB2() {
  const int nPlanID = HoldCurrentPlanID(*this);
  if (nPlanID == -992) {
    HoldCentreFrontRow(*this);
    return;
  }
  (void)HoldRunRows(*this, nPlanID, kHoldCentreRows, std::size(kHoldCentreRows), nullptr);
}
