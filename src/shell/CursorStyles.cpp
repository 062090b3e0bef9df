/*
 * Turns a cursor style number into a cursor on the renderer. One table, indexed by the style,
 * gives the log name, the data-file id and the system cursor used in its place. GAME_InitCursors
 * fills g_ahCursors from the files, and GAME_SetCursorStyle later reads its handle from there, so
 * loading has to come first except in the Irda variant, which takes the system cursor path and
 * leaves the handles null.
 */
#include "shell/CursorStyles.h"

#include "engine2d/render/Renderer.h"
#include "foundation/io/Log.h"
#include "platform/Cursor.h"
#include "platform/Diagnostics.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

plat::HCURSOR g_ahCursors[CURSOR_STYLE_COUNT] = {};

namespace {

struct CursorStyleInfo {
  const char* pszName;
  int32_t nFileId;
  uintptr_t nIrdaSystemCursor;
};

// Indexed directly by ECursorStyle, so the rows must stay in the order of the enum. The file ids
// do not follow that order: style 2, the wait cursor, is file 10138, while style 0 is 10139.
const CursorStyleInfo kStyles[CURSOR_STYLE_COUNT] = {
    {"CURSOR_STYLE_POINTER_1", 10139, plat::IDC_ARROW},
    {"CURSOR_STYLE_POINTER_2", 10140, plat::IDC_ARROW},
    {"CURSOR_STYLE_WAIT", 10138, plat::IDC_WAIT},
    {"CURSOR_STYLE_DESTINATION", 10141, plat::IDC_CROSS},
    {"CURSOR_STYLE_DESTINATION_2", 10142, plat::IDC_CROSS},
    {"CURSOR_STYLE_TARGET", 10136, plat::IDC_CROSS},
    {"CURSOR_STYLE_TARGET_2", 10137, plat::IDC_CROSS},
    {"CURSOR_STYLE_SCROLL_TOP", 10143, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_BOTTOM", 10144, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_LEFT", 10145, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_RIGHT", 10146, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_TOPLEFT", 10147, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_TOPRIGHT", 10148, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_BOTTOMLEFT", 10149, plat::IDC_ARROW},
    {"CURSOR_STYLE_SCROLL_BOTTOMRIGHT", 10150, plat::IDC_ARROW},
};

// The order in which the cursors are loaded: pointers, wait, destinations, targets, then the
// scroll arrows clockwise from the top.
const ECursorStyle kLoadOrder[CURSOR_STYLE_COUNT] = {
    CURSOR_STYLE_POINTER_1,          CURSOR_STYLE_POINTER_2,         CURSOR_STYLE_WAIT,
    CURSOR_STYLE_DESTINATION,        CURSOR_STYLE_DESTINATION_2,     CURSOR_STYLE_TARGET,
    CURSOR_STYLE_TARGET_2,           CURSOR_STYLE_SCROLL_TOP,        CURSOR_STYLE_SCROLL_TOPLEFT,
    CURSOR_STYLE_SCROLL_LEFT,        CURSOR_STYLE_SCROLL_BOTTOMLEFT, CURSOR_STYLE_SCROLL_BOTTOM,
    CURSOR_STYLE_SCROLL_BOTTOMRIGHT, CURSOR_STYLE_SCROLL_RIGHT,      CURSOR_STYLE_SCROLL_TOPRIGHT,
};

bool IsStyle(int nStyle) { return nStyle >= 0 && nStyle < CURSOR_STYLE_COUNT; }

// Indexes the table without a range check, so callers pass only styles that IsStyle accepts or
// that come from kLoadOrder.
void LogStyle(int nStyle) {
  LogMessage(LOG_DETAIL, " eCursorStyle = %s\n", kStyles[nStyle].pszName);
}

}  // namespace

const char* GAME_GetCursorStyleName(int nStyle) {
  return IsStyle(nStyle) ? kStyles[nStyle].pszName : "";
}

int32_t GAME_GetCursorStyleFileId(int nStyle) {
  return IsStyle(nStyle) ? kStyles[nStyle].nFileId : -1;
}

bool GAME_InitCursors() {
  // The loader opens with the same words as GAME_SetCursorStyle.
  LogMessage(LOG_TRACE, "Entering GAME_SetCursorStyle()...\n");
  // Leaves before the loop, so in this variant the closing trace line is not written either.
  if (GAME_IsIrda()) return true;
  bool bAllLoaded = true;
  for (ECursorStyle eStyle : kLoadOrder) {
    plat::HCURSOR hCursor = plat::LoadCursorFromFile(FILE_GetFileName(kStyles[eStyle].nFileId).c_str());
    LogStyle(eStyle);
    if (hCursor) {
      LogMessage(LOG_DETAIL, " Attempt to load cursor from file succeeded!\n");
    } else {
      LogMessage(LOG_DETAIL, " Attempt to load cursor from file failed! GetLastError returned %u\n",
                 static_cast<unsigned>(plat::GetLastError()));
      // One missing file does not end the loop: the remaining cursors are still loaded, and the
      // null stored below marks this style as unusable for GAME_SetCursorStyle.
      bAllLoaded = false;
    }
    g_ahCursors[eStyle] = hCursor;
  }
  LogMessage(LOG_TRACE, "Finished GAME_SetCursorStyle()\n");
  return bAllLoaded;
}

void GAME_SetCursorStyle(int nStyle, bool bPush) {
  LogMessage(LOG_TRACE, "Entering GAME_SetCursorStyle()...\n");
  // Two cases reach the system cursors in the else branch: the Irda variant, and a number outside
  // the table in any variant. Style 20, for example, gives the plain arrow.
  if (!GAME_IsIrda() && IsStyle(nStyle)) {
    LogStyle(nStyle);
    plat::HCURSOR hCursor = g_ahCursors[nStyle];
    if (!hCursor) {
      LogMessage(LOG_DETAIL, " Failed! Cursor == NULL! GetLastError returned %u\n",
                 static_cast<unsigned>(plat::GetLastError()));
    } else {
      LogMessage(LOG_DETAIL, " Success! Cursor not NULL!\n");
      if (g_pRenderer) {
        // The push happens only here, after the handle proved valid, so a style that did not load
        // leaves the renderer's cursor stack as it was.
        if (bPush)
          g_pRenderer->PushCursor(hCursor, g_pRenderer->m_hInstance, false);
        else
          g_pRenderer->SetCursor(hCursor, g_pRenderer->m_hInstance, false);
      }
    }
  } else {
    const char* pszSystem = plat::MAKEINTRESOURCEA(
        IsStyle(nStyle) ? kStyles[nStyle].nIrdaSystemCursor : plat::IDC_ARROW);
    if (g_pRenderer) {
      if (bPush)
        g_pRenderer->PushCursorFromResource(pszSystem, nullptr, false);
      else
        g_pRenderer->SetCursorFromResource(pszSystem, nullptr, false);
    }
  }
  LogMessage(LOG_TRACE, "Finished GAME_SetCursorStyle()\n");
}
