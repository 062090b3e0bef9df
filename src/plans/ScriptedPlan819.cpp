// The plan body of one scripted plan: the shared pass with one placement for every attacking
// stance instead of one per stance; defending keeps the shared placement.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "plans/ScriptedPlanBody.h"

namespace {

const SScriptedStanceSlots kScripted819Slots[] = {
    {ARMY_STANCE_ATTACK_CENTRE, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_ATTACK_LEFT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_ATTACK_RIGHT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_PRESS_LEFT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_PRESS_RIGHT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_DEFEND, g_aScriptedDefendRows, 4},
    {ARMY_STANCE_RESERVED_2048, g_aScriptedDefendRows, 4},
};

}  // namespace

void CArmy::ScriptedFormationPlan819() {
  const SScriptedBodyRules rules{kScripted819Slots, 7, false};
  PLAN_RunScriptedBody(*this, rules);
}
