// Captions of the multiplayer screens' settings: a setting's small value turns into the index of
// the localised text block that holds its caption, or -1 when the value has none.
#pragma once

#include <cstdint>

// The shell's value for no id: always -1.
int32_t GAME_GetNoId();
// The create-game screen's five-way setting (0-4).
int32_t GAME_GetCreateGameSettingTextId(int32_t nValue);
// The create-game screen's two-way setting (0, 1).
int32_t GAME_GetCreateGameSwitchTextId(int32_t nValue);
// The connect screen's four-way value of the selected game; any value outside 0-2 has the
// caption of 3.
int32_t GAME_GetConnectGameStateTextId(int32_t nValue);
// The lobby screen's two-way setting (0, 1).
int32_t GAME_GetLobbySwitchTextId(int32_t nValue);
// The lobby's player-slot state (1-3).
int32_t GAME_GetLobbySlotStateTextId(int32_t nValue);
// The last field of a lobby player record (0-23, 25, 61; 24 has no caption).
int32_t GAME_GetLobbyPlayerChoiceTextId(int32_t nValue);
