// The game's window, its display mode and its OpenGL context, on SDL2 and the system's GL.
//
// There is one top-level window (full screen or windowed) with an OpenGL drawable. Child windows
// have no surface of their own: they stand for a rectangle of the top-level window that takes
// the mouse (and the keyboard when focused), as a movie window over the game does.
// Windows belong to classes registered by name, and every window has a window procedure that
// receives its messages (see Messages.h). Everything here runs on the main thread.
//
// Without a display SDL's offscreen driver is used with Mesa's software GL; nothing blocks and
// nothing is shown, but windows, contexts and pixels behave as on a screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinMessages.h"

namespace plat {

// ---- start and end ----

// Starts SDL's video on first use (any function below calls it). When no display can be opened
// and no driver was asked for, falls back to the offscreen driver. False when even that fails.
bool InitWindowing();
// Destroys every window, GL context, cursor and accelerator table the layer made and empties the
// message queue and the key state. The video driver (and the loaded GL library) stays up for the
// life of the process; QuitVideo takes it down.
void ShutdownWindowing();
// For the end of a process: ShutdownWindowing, then the video driver and the GL library closed, which
// ends the GL driver's worker threads. Every library loaded stays mapped until the process ends,
// so what the driver keeps for the whole run (and never frees) is still accounted for by a leak
// checker.
void QuitVideo();
// Name of the video driver in use ("x11", "wayland", "offscreen", ...) or "" before start.
const char* GetVideoDriverName();
// True when nothing the layer shows can be seen by a person (offscreen or dummy driver).
bool IsHeadless();

// ---- classes and windows ----

struct WNDCLASS {
  UINT style = 0;  // CS_DBLCLKS enables double-click messages
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = nullptr;
  HCURSOR hCursor = nullptr;  // set by the default window procedure on WM_SETCURSOR
  const char* lpszClassName = nullptr;
};

// 0 when the name is taken (names compare without case) or the description is incomplete.
ATOM RegisterClass(const WNDCLASS& wc);
// False when the class does not exist or still has windows.
bool UnregisterClass(const char* className, HINSTANCE instance);

// Creates a window of a registered class, hidden unless `style` has WS_VISIBLE. Without a parent
// it is the top-level window: a second one cannot exist at the same time. WS_BORDER or WS_CAPTION
// give it a frame; without them it is borderless. Position and size are in pixels; the client
// area has exactly the given size (all mouse coordinates are reported in it, scaled when the real
// window differs). With a parent it is a child window over the parent's client area.
[[nodiscard]] HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title,
                                  DWORD style, int x, int y, int width, int height, HWND parent,
                                  HINSTANCE instance);
// Sends WM_DESTROY to the window procedure, destroys the children, the GL context and the window,
// and drops messages still queued for it. False for an unknown handle.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
HWND GetMainWindow();
HWND GetParent(HWND hwnd);

// SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_HIDE, SW_MINIMIZE, SW_SHOWMINIMIZED. Returns whether the
// window was visible before. State changes of the top-level window post WM_SIZE: SIZE_MINIMIZED
// when minimised, SIZE_MAXHIDE when hidden, SIZE_RESTORED with the client size when it shows
// again; the same happens when the system minimises, hides or restores it.
bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
// Moves and sizes the window (the client area of the given size). Posts WM_SIZE when the size of
// a visible window changes.
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool SetWindowText(HWND hwnd, const char* title);
std::string GetWindowText(HWND hwnd);
// (0, 0, client width, client height).
bool GetClientRect(HWND hwnd, RECT* rect);
// The window's rectangle: for a child, in its parent's client coordinates.
bool GetWindowRect(HWND hwnd, RECT* rect);
// Pixels of the GL drawable (may differ from the client size in full screen or on scaled displays).
bool GetDrawableSize(HWND hwnd, int* width, int* height);
bool SetForegroundWindow(HWND hwnd);
// Keyboard messages go to the focus window (the top-level window unless a child took it).
// Returns the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// ---- display modes ----

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;  // 16, 24 or 32 (32 for 8-bit channels in 4 bytes)
  int32_t refreshRate = 0;   // Hz; 60 where the system does not say
};
inline bool operator==(const DisplayMode& a, const DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
         a.refreshRate == b.refreshRate;
}

// The modes of the first display in the system's order. Never empty: when the system lists no
// usable mode, one mode of 1024 x 768 with the current depth and refresh rate stands for them.
std::vector<DisplayMode> EnumDisplayModes();
// The mode the display is in now (1024 x 768 x 32 at 60 Hz when the system does not say).
DisplayMode GetCurrentDisplayMode();

// Picks the modes for a full-screen display of width x height: a candidate has that size, one of
// the colour depths of the list (their order does not matter) and a refresh rate not above the
// current one. `best` is the candidate with the highest depth, then the highest refresh rate;
// `lowest` the one with the lowest depth, then the lowest refresh rate. False without candidates.
bool ChooseFullScreenMode(const std::vector<DisplayMode>& modes, const DisplayMode& current,
                          int width, int height, const int* depths, int depthCount,
                          DisplayMode* best, DisplayMode* lowest);

// Switches the top-level window to full screen in the given mode (one of EnumDisplayModes); null
// returns to the desktop mode and a normal window. The request is remembered and applied when the
// window is created later. False for a mode the display does not have or when the switch fails.
bool ChangeDisplayMode(const DisplayMode* mode);
bool IsFullScreen();

// ---- OpenGL context ----

struct PixelFormat {
  int colorBits = 24;  // 16 gives 5-6-5, anything else 8 bits a channel; no alpha channel
  int depthBits = 24;
  int stencilBits = 0;
  bool doubleBuffer = true;
};

// Creates the window's GL context and makes it current. A window has at most one context: an
// older one is deleted first, so a display that is set up again does not leak. The colour bits are
// a request; the window's surface, made when the window was created, decides. Null on failure.
[[nodiscard]] HGLRC CreateGLContext(HWND hwnd, const PixelFormat& format);
// Null context: no context is current afterwards.
bool MakeCurrent(HWND hwnd, HGLRC context);
HGLRC GetCurrentContext();
bool DeleteGLContext(HGLRC context);
int GetGLContextCount();  // contexts alive now
bool SwapBuffers(HWND hwnd);
// Extension queries of the current context.
bool IsGLExtensionSupported(const char* name);
bool IsS3TCSupported();  // "GL_EXT_texture_compression_s3tc"

}  // namespace plat
