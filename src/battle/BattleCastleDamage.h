// What the campaign did to a castle before its battle: gates and towers that a mission destroyed
// fall before the first frame, and the player hears how the castle's missions went. The shared
// set-up runs both, so the battle with a window and the headless one fight over the same ruins.
#pragma once

class CBattleInfo;
class CBattleSetupHooks;
class CBattlefield;

// Brask, Pemra and Ozul, not in a network battle, with a campaign that holds the set-up's castle (its
// castle id is the second of the set-up's four result values):
// one gate part pair (a gate part and its partner within 175 that has the other part bit) per
// gate bit (0x200, 0x400, 0x800) and one tower per tower bit (0x40, 0x80, 0x100) of the castle's
// damage bits falls (hit points 0, fallen state), each only while the castle's damage entry of
// its rank (gates 0-2, towers 3-5) is positive and the piece still stands. True, and the pending
// bit 0x2 cleared, once every wanted piece fell and at least one did; false otherwise, and
// without a castle.
bool BATTLE_ApplyCastleDamage(CBattlefield& battlefield, CBattleInfo& info);

// Brask, Pemra and Ozul, with the mission person in the campaign: the pop-ups of the set-up's
// missions, in this order: castle damage (bit 0x2: applies it; 61 + k when it all fell, else
// 64 + k), bit 0x800 (67 + k on success, else 70 + k) and bit 0x400 (73 + k, else 76 + k); k is 0
// when the person serves the player's army's nation and that is the player's, 1 when he serves
// the army's nation but that is not the player's, 2 otherwise. Nothing without the player's army.
void BATTLE_AnnounceCastleMissionResults(CBattlefield& battlefield, CBattleInfo& info,
                                         CBattleSetupHooks* pHooks);
