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
// The division's text menu outside Irda: the icon row (22354 opens the ability menu, 22355 the
// stances), the ability menu's entries (22357 + ability index) and the stance menu's entries.
constexpr int32_t BATTLE_SPRITE_ABILITY_ICON_FIRST = 22346;
constexpr int32_t BATTLE_SPRITE_ABILITY_ICON_LAST = 22356;
constexpr int32_t BATTLE_SPRITE_ICON_ABILITIES = 22354;
constexpr int32_t BATTLE_SPRITE_ICON_STANCES = 22355;
constexpr int32_t BATTLE_SPRITE_ABILITY_ENTRY_BASE = 22357;
constexpr int32_t BATTLE_SPRITE_ABILITY_ENTRY_FIRST = 22358;
constexpr int32_t BATTLE_SPRITE_ABILITY_ENTRY_LAST = 22374;
constexpr int32_t BATTLE_SPRITE_STANCE_ENTRY_FIRST = 22376;
constexpr int32_t BATTLE_SPRITE_STANCE_ENTRY_LAST = 22378;
// Every entry of both menus, and the last id the hover step treats as one.
constexpr int32_t BATTLE_SPRITE_MENU_ENTRY_LAST = 22379;
constexpr int32_t BATTLE_SPRITE_MENU_HOVER_LAST = 22380;
// The division panel's special-abilities button.
constexpr int32_t BATTLE_SPRITE_DIV_ABILITIES = 133;
// The menu's frames: the order buttons' frame, the sub-menus pointing left and right.
constexpr int32_t BATTLE_IMAGESET_MENU_BUTTON = 851;
constexpr int32_t BATTLE_IMAGESET_SUBMENU_LEFT = 854;
constexpr int32_t BATTLE_IMAGESET_SUBMENU_RIGHT = 855;
// Where the menu's sprites wait hidden, the layer they are drawn on and an icon's caption place.
constexpr int32_t BATTLE_OFF_SCREEN = -10000;
constexpr int32_t BATTLE_SPECIAL_ICON_LAYER = 100;
constexpr int32_t BATTLE_ICON_CAPTION_X = 20;
constexpr int32_t BATTLE_ICON_CAPTION_Y = 8;
// The ability bits among a person's job flags.
constexpr uint32_t BATTLE_ABILITY_MASK = 0x183ff;
// The 36 billboards of the ability's reach.
constexpr int32_t BATTLE_BILLBOARD_ABILITY_RING = 80007;
