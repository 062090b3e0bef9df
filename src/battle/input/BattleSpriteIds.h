// Sprite ids of the battle screen's interface that the input handlers, the selection and the
// order panels share.
#pragma once

#include <cstdint>

constexpr int32_t BATTLE_SPRITE_DIV_PANEL_FIRST = 150;  // + division number
constexpr int32_t BATTLE_SPRITE_RESET_VIEW = 22345;
// A selected division's panel sprite stands this many pixels higher.
constexpr int BATTLE_PANEL_RAISE = 15;
// Division numbers 0..24.
constexpr int BATTLE_DIVISION_SLOTS = 25;
// Bits of the cursor-flag word that the pointer handlers share: a destination can be given (and
// is being pressed), a target is under the pointer (an enemy's).
constexpr uint32_t BATTLE_CURSOR_DEST = 0x01;
constexpr uint32_t BATTLE_CURSOR_DEST_PRESSED = 0x02;
constexpr uint32_t BATTLE_CURSOR_TARGET = 0x04;
constexpr uint32_t BATTLE_CURSOR_TARGET_ENEMY = 0x08;
