// Shared by the windowing layer's own source files; game code uses Window.h, Messages.h and
// Cursor.h. SDL types are only forward-declared here.
#pragma once

#include <cstdint>

#include "platform/WinMessages.h"

struct SDL_Window;

namespace plat::detail {

// Starts SDL's video (see InitWindowing).
bool EnsureVideo();
// A fresh number for any handle (windows, cursors, contexts, tables): never 0, never reused.
uintptr_t NewHandleId();

struct WindowInfo {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  WNDPROC proc = nullptr;
  UINT classStyle = 0;
  HCURSOR classCursor = nullptr;
  SDL_Window* sdl = nullptr;  // the top-level window's SDL window; null for children
  RECT rect;                  // top-level: position and client size; child: in parent client
  bool visible = false;
  bool minimized = false;
};
bool GetWindowInfo(HWND hwnd, WindowInfo* info);
HWND WindowFromSdlId(uint32_t sdlWindowId);
// The topmost visible child of `top` containing the point (top-level client coordinates), or
// `top` itself; the point becomes client coordinates of the window returned.
HWND WindowAtPoint(HWND top, POINT* pt);
// The system showed, hid, minimised or restored the window (SDL window events).
void OnSystemShowState(HWND hwnd, bool visible, bool minimized);

// Messages.cpp
void PostInternal(const MSG& msg);
void DropMessagesFor(HWND hwnd);
void ResetInput();

// Cursor.cpp
void DestroyAllCursors();
// Shows the current cursor's frame for the clock (called by the message pump).
void AnimateCursor();
// Milliseconds until the shown cursor frame changes; kNoCursorChange when it never does.
constexpr uint32_t kNoCursorChange = 0xFFFFFFFFu;
uint32_t MillisecondsToNextCursorFrame();

// Messages.cpp
void DestroyAllAcceleratorTables();

}  // namespace plat::detail
