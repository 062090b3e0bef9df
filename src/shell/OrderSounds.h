// The sound a division's order plays on the battle screen when the local player gives it.
#pragma once

// The sound id of an order type; -1 (no sound) for every type: orders are silent.
int GAME_GetOrderSoundID(int nOrderType);
