// The fifteen mouse cursor styles of the game and the animated cursor file behind each, loaded
// once at start and made current by style: pointers, the wait cursor, destination and target
// marks, and the eight scroll arrows at the screen's edges. The Irda variant uses the system's
// cursors instead.
#pragma once

#include <cstdint>

#include "platform/WinMessages.h"

enum ECursorStyle : int32_t {
  CURSOR_STYLE_POINTER_1 = 0,
  CURSOR_STYLE_POINTER_2 = 1,
  CURSOR_STYLE_WAIT = 2,
  CURSOR_STYLE_DESTINATION = 3,
  CURSOR_STYLE_DESTINATION_2 = 4,
  CURSOR_STYLE_TARGET = 5,
  CURSOR_STYLE_TARGET_2 = 6,
  CURSOR_STYLE_SCROLL_TOP = 7,
  CURSOR_STYLE_SCROLL_BOTTOM = 8,
  CURSOR_STYLE_SCROLL_LEFT = 9,
  CURSOR_STYLE_SCROLL_RIGHT = 10,
  CURSOR_STYLE_SCROLL_TOPLEFT = 11,
  CURSOR_STYLE_SCROLL_TOPRIGHT = 12,
  CURSOR_STYLE_SCROLL_BOTTOMLEFT = 13,
  CURSOR_STYLE_SCROLL_BOTTOMRIGHT = 14,
};
constexpr int CURSOR_STYLE_COUNT = 15;

// The animated cursor of each style; null until loaded (or when its file did not load). The
// handles are kept for the life of the program.
extern plat::HCURSOR g_ahCursors[CURSOR_STYLE_COUNT];

// The style's enumerator name ("CURSOR_STYLE_WAIT"), "" outside 0-14.
const char* GAME_GetCursorStyleName(int nStyle);
// The data-file id of the style's animated cursor, -1 outside 0-14.
int32_t GAME_GetCursorStyleFileId(int nStyle);

// Loads the fifteen animated cursors from the running variant's files; true when all loaded
// (Irda: nothing to load, true).
bool GAME_InitCursors();
// Makes the style's cursor current through the renderer; with bPush the present cursor is saved
// on the renderer's cursor stack first. A style whose cursor did not load changes nothing.
void GAME_SetCursorStyle(int nStyle, bool bPush);
