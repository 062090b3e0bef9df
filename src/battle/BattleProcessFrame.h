// One simulation frame of a 3D battle: the battle mode runs it when a frame is due, and the
// headless battle tool runs it in a loop, so both compute the same battle. Everything that
// changes the simulation happens here, in the battle's order, whatever is drawn.
#pragma once

#include "battle/BattleOrders.h"
#include "command/DivisionOrderHooks.h"

class CArmy;
class CBattleOrderSource;
class CBattlefield;
class CUnit;

// The steps of the frame that belong to whoever runs the battle: the battle mode checks the end
// of the battle and shows what the orders did; the headless battle has no screen. Both name the
// source of their orders, chosen when the battle started. While the frame runs, the divisions
// tell the hooks of every order they take (the battle mode plays its sound).
class CBattleFrameHooks : public CDivisionOrderHooks {
 public:
  virtual ~CBattleFrameHooks() = default;
  // First of all, before the clock moves.
  virtual void CheckEndOfBattle() {}
  // Whose due orders the frame carries out, after the terrain objects' steps and before the
  // projectiles (null: the battle has no orders to come).
  virtual CBattleOrderSource* GetOrderSource() { return nullptr; }
  // An army order was carried out; what it did to the army's formation ability.
  virtual void OnArmyOrderCarriedOut(CArmy* /*pArmy*/, CBattleOrders::EAbility /*ability*/) {}
};

// The frame, in this order (the hooks, when given, hear of the divisions' orders throughout): the
// end-of-battle check (pHooks may be null), the battle clock (one hour on every 1200th frame,
// checked before the counter moves), the frame counter, the weather (the ids of fires that went out
// back to the pool, burning terrain, boiling oil), the terrain-object steps, the player orders that
// are due, the projectile pass (the shots that leave, their volley sound, the flight), the effect
// objects' steps, the roaming hazard, then army AI (every army's frame step in list order),
// division AI, battalion AI and unit AI (the units' close-to-enemy marks, then every unit's
// step), the units' sighting in poor visibility, and last the terrain objects' turning toward
// their target angles, and the special-state animations of the castle variants.
void BATTLE_ProcessFrame(CBattlefield& battlefield, CBattleFrameHooks* pHooks = nullptr);

// The frame's order step: the records of the hooks' source that are due on the frame counter,
// carried out (an army order's effect on its formation ability told to the hooks).
void BATTLE_ProcessDueOrders(CBattlefield& battlefield, CBattleFrameHooks& hooks);

// Night on the battlefield: the battle clock is past the sunset hour of the battle's date.
bool BATTLE_IsNight(const CBattlefield& battlefield);
// In the dark the divisions drift off the field: every division of every army but the
// attackers' (ids 1 and 3) that can still act (on the field, arrived, not withdrawn) draws 1..100
// on stream 0 and on 95 is sent off the field to the rear. Once per frame, while the battle goes
// on at night; the battle mode and the headless battle run it alike.
void BATTLE_SendDivisionsOffAtNight(CBattlefield& battlefield);

// Castle variants (Ulvo, Pemra): a living civilisation-6 foot or horse unit (types 0, 1, 2 and 7)
// has a picture of its own for climbing, falling, standing on the walls and for ladders.
bool BATTLE_HasSpecialStatePictures(const CUnit& unit);
// Whether such a unit is in one of those states (state bits 0x2, 0x8, 0x10, 0x20).
bool BATTLE_IsInSpecialState(const CUnit& unit);
// Once a frame: every unit with special-state pictures plays the frames of unit type 4 while it
// is in a special state and its own type's frames otherwise. The same for every army whoever
// watches, so every peer and the headless battle step alike.
void BATTLE_UpdateSpecialStateAnimations(CBattlefield& battlefield);
