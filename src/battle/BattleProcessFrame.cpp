#include "battle/BattleProcessFrame.h"

#include "army/ArmyList.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "foundation/io/Log.h"

// Steps that the battle mode's frame holds and that join this function as their code is written:
// the end-of-battle check before the clock; the weather after the counter; the terrain objects' own
// frame steps, the per-frame counter and the player orders that are due; the projectiles; the
// animated terrain objects by variant; the roaming hazard before the army AI; the division and
// battalion AI after it, and the units' altitude (which the drawing pass would otherwise update)
// with their own step. Sound is not simulation: the battle mode runs it after this function.
void BATTLE_ProcessFrame(CBattlefield& battlefield) {
  LogMessage(LOG_TRACE, "Entering CDDModeBattle3D::ProcessFrame()\n");
  if (g_nBattleFrameCounter % 1200 == 0) battlefield.m_DateA.NextHour();
  ++g_nBattleFrameCounter;
  battlefield.m_Armies.ActionAll();
  battlefield.UpdateUnitCloseToEnemiesFlags();
  battlefield.m_Units.RunActions();
}
