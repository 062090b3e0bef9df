// The Irda plan of the AI-plan ids without a plan of their own (also the fallback of the Ulvo
// and Pemra selector): the formation-scripted plans' shared pass with the one placement for
// every attacking stance, the defending placement for stance 1024 only, nothing for the all-out
// stance, the assault group's box taken front first along the facing and a wider reach of the
// charge past the enemy flag.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "plans/ScriptedPlanBody.h"

namespace {

const SScriptedStanceSlots kIrdaOtherSlots[] = {
    {ARMY_STANCE_ATTACK_CENTRE, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_ATTACK_LEFT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_ATTACK_RIGHT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_PRESS_LEFT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_PRESS_RIGHT, g_aScriptedSteadyRows, 3},
    {ARMY_STANCE_DEFEND, g_aScriptedDefendRows, 4},
};

}  // namespace

void CArmy::ExecuteIrdaPlanOther() { RunIrdaPlanOtherSteps(true, 1000); }

void CArmy::RunIrdaPlanOtherSteps(bool bSortAlongFacing, int nNearThreshold) {
  // Without a formation there are no slots, and this plan then gives no order at all.
  if (!m_pArmyFormation) return;
  SScriptedBodyRules rules{kIrdaOtherSlots, 6, false};
  rules.bSortFrontFirst = bSortAlongFacing;
  rules.nNearFlag = nNearThreshold;
  rules.bRethinkAllOut = false;
  rules.bReserveDefends = false;
  PLAN_RunScriptedBody(*this, rules);
}
