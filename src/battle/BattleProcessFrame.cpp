#include "battle/BattleProcessFrame.h"

#include <algorithm>
#include <cstdint>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleOrderSource.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/CommandTypes.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "command/Order.h"
#include "foundation/math/RandStream.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/Unit.h"

namespace {
// The effect objects that act on the map, each variant its own: fires, falling burning objects,
// waves running along the water object's wave path, and the wind's sway of the trees. Brask
// lights fires (burning terrain, boiling oil) like the others, so it steps them too: without the
// fire step a fire there never burns what it stands on and never goes out.
void BattleAnimatedTerrainSteps(CBattlefield& battlefield) {
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      battlefield.ProcessFires();
      battlefield.ProcessWaterWaves();
      break;
    case EGameVariant::Ulvo:
      battlefield.ProcessFires();
      battlefield.ProcessWaterWaves();
      battlefield.UpdateTreeSway();
      break;
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      battlefield.ProcessFires();
      battlefield.ProcessFallingObjects();
      break;
    case EGameVariant::Irda:
      break;
  }
}
}  // namespace

// Steps that the battle mode's frame holds and that join this function as their code is written:
// the per-frame counter after the terrain objects' own steps, and the units' altitude (which the
// drawing pass would otherwise update) with their own step. Sound is not simulation: the battle mode runs it after this function.
void BATTLE_ProcessFrame(CBattlefield& battlefield, CBattleFrameHooks* pHooks) {
  LogMessage(LOG_TRACE, "Entering CDDModeBattle3D::ProcessFrame()\n");
  // The hooks hear of the divisions' orders for this frame only.
  struct SOrderHooksScope {
    CBattlefield& battlefield;
    ~SOrderHooksScope() { battlefield.m_pOrderHooks = nullptr; }
  } scope{battlefield};
  battlefield.m_pOrderHooks = pHooks;
  if (pHooks) pHooks->CheckEndOfBattle();
  if (g_nBattleFrameCounter % 1200 == 0) battlefield.m_DateA.NextHour();
  ++g_nBattleFrameCounter;
  // The fog switch is the weather's run flag (only Irda's weather reads it); the rain, snow and
  // fog objects draw only from the looks' stream, so the switches never change the battle.
  battlefield.m_Weather.Update(g_pOptions && g_pOptions->m_bFog);
  // The fires that went out give their ids back; then objects catch fire and oil pours, whatever
  // the fire and dust switches say.
  battlefield.ReturnFireIDs();
  battlefield.ProcessBurningTerrain();
  battlefield.PourBoilingOil();
  // The terrain objects' own frame steps.
  battlefield.m_Terrain.ActionAll();
  if (pHooks) BATTLE_ProcessDueOrders(battlefield, *pHooks);
  (void)battlefield.ProcessProjectiles();
  BattleAnimatedTerrainSteps(battlefield);
  battlefield.UpdateRoamingHazard();
  battlefield.m_Armies.ActionAll();
  battlefield.m_Divisions.Action();
  battlefield.m_Battalions.Action();
  battlefield.UpdateUnitCloseToEnemiesFlags();
  battlefield.m_Units.RunActions();
  battlefield.UpdateUnitSighting();
  // The objects turn toward their target angles once the frame's damage is done.
  battlefield.TurnTerrainObjects();
  BATTLE_UpdateSpecialStateAnimations(battlefield);
}

void BATTLE_ProcessDueOrders(CBattlefield& battlefield, CBattleFrameHooks& hooks) {
  CBattleOrderSource* pSource = hooks.GetOrderSource();
  if (!pSource) return;
  CBattleOrders::ProcessDue(
      pSource->GetQueue(), battlefield, [&hooks](CArmy* pArmy, COrder* pOrder) {
        hooks.OnArmyOrderCarriedOut(pArmy, CBattleOrders::ExecuteArmyOrder(pArmy, pOrder));
      });
}

namespace {
// At night a division on the field leaves on this draw of 1..100 each frame.
constexpr int kNightLeaveDraw = 95;
constexpr int kNightLeaveDistance = 10000;
}  // namespace

bool BATTLE_IsNight(const CBattlefield& battlefield) {
  return battlefield.m_DateA.m_nHour > battlefield.m_DateB.GetSunsetHour();
}

void BATTLE_SendDivisionsOffAtNight(CBattlefield& battlefield) {
  for (CArmy* a : battlefield.m_Armies.m_lstArmies) {
    if (a->m_nArmyID == 1 || a->m_nArmyID == 3) continue;
    const COrientation heading = a->m_Facing.GetOpposite();
    CPoint2i offset;
    offset.SetFromPolar(heading, kNightLeaveDistance, true);
    for (CDivision* d : a->m_listDivisions.m_lstDivisions) {
      if (d->m_bWithdrawn || !d->m_bInTheField || d->m_nArrivalFrame != -1) continue;
      if (RandomInt(1, 100, 0, __FILE__, __LINE__) != kNightLeaveDraw) continue;
      auto pOrder =
          std::make_unique<COrder>(__LINE__, __FILE__, ORDER_RETREAT, d->GetPosition() + offset,
                                   d->GetFormationID(), heading, ORDER_NEW, -1);
      (void)a->SendOrderToDivision(d, std::move(pOrder),
                                   {.bClearQueue = true, .bClearSteps = true});
    }
  }
}

namespace {
constexpr uint32_t kSpecialStateBits = 0x2 | 0x8 | 0x10 | 0x20;
constexpr int kSpecialCivilization = 6;
// The unit type whose frames the special-state pictures are drawn to.
constexpr int kSpecialAnimationType = 4;
}  // namespace

bool BATTLE_HasSpecialStatePictures(const CUnit& unit) {
  const EGameVariant v = GAME_GetVariant();
  if (v != EGameVariant::Ulvo && v != EGameVariant::Pemra) return false;
  if (!unit.m_bAlive || !unit.m_pArmy || unit.m_pArmy->m_eCivilization != kSpecialCivilization)
    return false;
  const int t = unit.m_nUnitType;
  return t == 0 || t == 1 || t == 2 || t == 7;
}

bool BATTLE_IsInSpecialState(const CUnit& unit) {
  return (unit.m_dwStateFlags & kSpecialStateBits) != 0;
}

void BATTLE_UpdateSpecialStateAnimations(CBattlefield& battlefield) {
  for (CUnit* u : battlefield.m_Units.m_lstUnits) {
    if (!BATTLE_HasSpecialStatePictures(*u)) continue;
    const int nType = BATTLE_IsInSpecialState(*u) ? kSpecialAnimationType : u->m_nUnitType;
    int8_t ranges[UNIT_ANIM_RANGE_VALUES] = {};
    int32_t nFrameStep = 8;
    bool bLarge = false;
    if (!CUnit::GetAnimationRangesOf(nType, u->m_pArmy->m_eCivilization, ranges, &nFrameStep,
                                     &bLarge))
      continue;
    std::copy(std::begin(ranges), std::end(ranges), std::begin(u->m_aAnimRanges));
    u->m_nAnimFrameStep = nFrameStep;
    u->m_bLargeSprite = bLarge;
  }
}
