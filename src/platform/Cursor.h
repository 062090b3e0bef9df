// Mouse cursors: the system's shapes by resource number, cursors from ".cur", ".ico" and animated
// ".ani" files, the current cursor and the show/hide counter.
//
// An animated cursor shows the frame its steps give for the time (platform clock) since it
// became the current cursor; the message pump keeps it moving. Cursor objects exist without a
// display too (their frames are read and timed), they are just not shown there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinMessages.h"

namespace plat {

// True for the resource numbers of the system cursors (IDC_ARROW, IDC_WAIT, IDC_CROSS, ...).
bool IsSystemCursorId(uintptr_t id);
// The shared system cursor of that number, the same handle every time; null for another number.
[[nodiscard]] HCURSOR LoadSystemCursor(uintptr_t id);
// The cursor resource of that name: MAKEINTRESOURCEA of a system cursor number gives the shared
// system cursor. The program carries no cursor resources of its own, so any other name gives null
// (ERROR_FILE_NOT_FOUND), whatever the instance.
[[nodiscard]] HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// Reads a cursor file. Null on failure, with GetLastError ERROR_FILE_NOT_FOUND or
// ERROR_INVALID_DATA (the reason is logged at level 50).
[[nodiscard]] HCURSOR LoadCursorFromFile(const char* path);
// The same from bytes in memory.
[[nodiscard]] HCURSOR LoadCursorFromMemory(const void* data, size_t size);
// Frees a cursor made from a file; system cursors stay. The current cursor cannot be destroyed.
bool DestroyCursor(HCURSOR cursor);

// Makes the cursor current (null: no cursor is drawn) and returns the previous one. Setting the
// current cursor again does not restart its animation.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Adds 1 to the display counter (show) or takes 1 from it and returns the new value; the cursor
// is drawn while the counter is 0 or more. It starts at 0.
int ShowCursor(bool show);

struct CursorInfo {
  bool system = false;  // a shared system cursor
  uintptr_t systemId = 0;
  int frameCount = 0;
  int stepCount = 0;
  // Length of one run of the animation (0 for a still cursor); rates from a file may make it
  // longer than 32 bits of milliseconds.
  uint64_t periodMs = 0;
  int width = 0, height = 0, hotX = 0, hotY = 0;  // of the first frame
};
bool GetCursorInfo(HCURSOR cursor, CursorInfo* info);
// The frame the cursor shows `elapsedMs` after it became current; -1 for an unknown handle.
int GetCursorFrameAt(HCURSOR cursor, uint32_t elapsedMs);
// The frame the current cursor shows now (0 for a still or system cursor, -1 without a cursor).
int GetShownCursorFrame();
// Whether a cursor is drawn now: there is a current cursor and the display counter is 0 or more.
bool IsCursorShown();

}  // namespace plat
