// The plan body of one scripted plan: the shared pass, except that an attacker close to its enemy
// is asked to charge it rather than attack it.
#include "army/Army.h"
#include "plans/ScriptedPlanBody.h"

void CArmy::ScriptedFormationPlan824() {
  const SScriptedBodyRules rules{g_aScriptedSharedSlots, g_nScriptedSharedSlotCount, true};
  PLAN_RunScriptedBody(*this, rules);
}
