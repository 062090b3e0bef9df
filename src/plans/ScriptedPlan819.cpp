// The plan body of one scripted plan: the shared pass with one placement for every attacking
// stance instead of one per stance; defending keeps the shared placement.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "plans/ScriptedPlanBody.h"

namespace {

const SScriptedSlotRow kScripted819Rows[] = {
    {EScriptedGroup::Centre, {{4, 0, 128}, {1, 0, 512}, {8, 0, 512}, {8, 0, 512}}},
    {EScriptedGroup::RightWing, {{6, 0, 128}, {10, 0, 512}, {3, 0, 512}, {3, 0, 512}}},
    {EScriptedGroup::LeftWing, {{2, 0, 128}, {9, 0, 512}, {5, 0, 512}, {5, 0, 512}}},
};

const SScriptedStanceSlots kScripted819Slots[] = {
    {ARMY_STANCE_ATTACK_CENTRE, kScripted819Rows, 3},
    {ARMY_STANCE_ATTACK_LEFT, kScripted819Rows, 3},
    {ARMY_STANCE_ATTACK_RIGHT, kScripted819Rows, 3},
    {ARMY_STANCE_PRESS_LEFT, kScripted819Rows, 3},
    {ARMY_STANCE_PRESS_RIGHT, kScripted819Rows, 3},
    {ARMY_STANCE_DEFEND, g_aScriptedDefendRows, 4},
    {ARMY_STANCE_RESERVED_2048, g_aScriptedDefendRows, 4},
};

}  // namespace

void CArmy::ScriptedFormationPlan819() {
  const SScriptedBodyRules rules{kScripted819Slots, 7, false};
  PLAN_RunScriptedBody(*this, rules);
}
