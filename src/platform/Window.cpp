/*
 * Implements Win32-style window, display-mode and GL-context calls on top of SDL. One State record
 * holds the window classes, windows and contexts, all keyed by plain numbers that are cast to
 * handle types, so each call starts by looking its handle up. The top-level window owns a real SDL
 * window, while children are just rectangles and a procedure. Video starts on first need through
 * EnsureVideo. Show-state and size changes are recorded first and then reported by posting
 * WM_SIZE. Teardown runs the other way: contexts and windows go first, then the GL library, then
 * SDL video.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/Diagnostics.h"
#include "platform/Messages.h"
#include "platform/SanitizerOptions.h"
#include "platform/SwapTimeLog.h"
#include "platform/WindowInternal.h"

#if defined(__SANITIZE_ADDRESS__)
// Weak: a program with options of its own gives them instead, these among them.
extern "C" __attribute__((weak)) const char* __asan_default_options() {
  // The sanitizer runtime asks for this very early in start-up, so it must depend on nothing that
  // is set up later.
  return PLAT_VIDEO_SANITIZER_OPTIONS;
}
#endif

namespace plat {

namespace {

// CreateWindowEx copies these fields into each window, so a window doesn't refer back to its class
// record. The name keeps the spelling given at registration; only the map key is lower-cased.
struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  ATOM atom = 0;
};

// Relations to parent, children and context are ids rather than pointers, so one that has gone is
// simply not found on lookup.
struct Window {
  uintptr_t id = 0;
  std::string className;
  std::string title;
  UINT classStyle = 0;
  WNDPROC proc = nullptr;
  HCURSOR classCursor = nullptr;
  DWORD style = 0;
  uintptr_t parent = 0;
  std::vector<uintptr_t> children;  // in creation order; the last is on top
  // Null for a child window; functions test this to tell whether there is anything for SDL to act
  // on.
  SDL_Window* sdl = nullptr;
  // Right and bottom are exclusive. A child's rectangle is measured from its parent's top-left
  // corner, as WindowAtPoint relies on.
  RECT rect;
  bool visible = false;
  bool minimized = false;
  // Set before WM_DESTROY is sent, so a procedure that destroys its own window again gets a
  // failure instead of endless recursion.
  bool destroying = false;
  uintptr_t glContext = 0;
};

// A window and its context name each other by id; DestroyContext clears both sides.
struct GLContext {
  SDL_GLContext sdl = nullptr;
  uintptr_t window = 0;
};

// An id of 0 in mainWindow, focus or currentContext means none.
struct State {
  bool videoUp = false;
  bool glLibraryLoaded = false;
  std::map<std::string, WindowClass> classes;  // key: lower-case name
  ATOM nextAtom = 0xC000;
  std::map<uintptr_t, std::unique_ptr<Window>> windows;
  uintptr_t mainWindow = 0;
  uintptr_t focus = 0;
  std::map<uintptr_t, GLContext> contexts;
  uintptr_t currentContext = 0;
  // Full-screen request: the SDL mode to use, or none for a normal window.
  bool fullScreen = false;
  SDL_DisplayMode fullScreenMode{};
};

// Built on first call, so it does not depend on the order in which static objects are initialised.
State& S() {
  static State s;
  return s;
}

// One counter serves windows and contexts alike, so their ids never coincide. Starting above zero
// leaves 0 free for the null handle, and ids are not given out again after a window is destroyed.
uintptr_t g_nextHandle = 0x100;

uintptr_t IdOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }
HWND HwndOf(uintptr_t id) { return reinterpret_cast<HWND>(id); }

// A null or stale handle gives null. The pointer holds only until the window is erased, which a
// window procedure can cause, so look it up again after sending a message.
Window* Find(HWND hwnd) {
  auto it = S().windows.find(IdOf(hwnd));
  return it == S().windows.end() ? nullptr : it->second.get();
}

// Null becomes an empty string. The cast to unsigned char matters because tolower is undefined for
// negative char values.
std::string Lower(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Gives the depth by storage size, as games list it: a format with 24 colour bits in 4 bytes
// counts as 32, a 15-bit one as 16, while packed 3-byte pixels stay 24.
int BitsOf(Uint32 format) {
  if (format == SDL_PIXELFORMAT_UNKNOWN) return 32;
  int bits = SDL_BITSPERPIXEL(format);
  if (SDL_BYTESPERPIXEL(format) == 4) return 32;
  if (bits == 15) return 16;
  return bits;
}

// SDL reports a rate of 0 when it is unspecified; 60 stands in, so rates can be compared.
DisplayMode FromSdl(const SDL_DisplayMode& m) {
  return DisplayMode{m.w, m.h, BitsOf(m.format), m.refresh_rate > 0 ? m.refresh_rate : 60};
}

// Display modes and the SDL modes behind them, in the system's order.
void ListModes(std::vector<DisplayMode>* modes, std::vector<SDL_DisplayMode>* sdlModes) {
  // The two lists run in parallel: entry i of both describes the same mode. ChangeDisplayMode
  // finds a mode in the first and uses its index in the second, so add to both or to neither.
  modes->clear();
  sdlModes->clear();
  if (detail::EnsureVideo()) {
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m{};
      if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
      modes->push_back(FromSdl(m));
      sdlModes->push_back(m);
    }
  }
  if (modes->empty()) {
    // No usable mode listed (offscreen and some virtual displays): the game's own size stands
    // for them, in the current depth and rate.
    DisplayMode cur = GetCurrentDisplayMode();
    modes->push_back(DisplayMode{1024, 768, cur.bitsPerPixel, cur.refreshRate});
    SDL_DisplayMode m{};
    m.w = 1024;
    m.h = 768;
    sdlModes->push_back(m);
  }
}

// Only SIZE_RESTORED carries a size; other kinds leave lParam at 0. A window of 800 x 600 gives
// 800 in the low word and 600 in the high word.
void PostSize(Window* w, WPARAM kind) {
  MSG msg;
  msg.hwnd = HwndOf(w->id);
  msg.message = WM_SIZE;
  msg.wParam = kind;
  if (kind == SIZE_RESTORED)
    msg.lParam = MAKELPARAM(static_cast<WORD>(w->rect.right - w->rect.left),
                            static_cast<WORD>(w->rect.bottom - w->rect.top));
  detail::PostInternal(msg);
}

// Records a new show state of a window and posts WM_SIZE for the changes the game acts on.
void SetShowState(Window* w, bool visible, bool minimized) {
  // When the system reports back a change that ShowWindow has already recorded, it ends here and
  // no second WM_SIZE is posted.
  if (w->visible == visible && w->minimized == minimized) return;
  // Must be read before the fields are overwritten. It limits SIZE_RESTORED to a window that was
  // hidden or minimized until now.
  bool wasActive = w->visible && !w->minimized;
  w->visible = visible;
  w->minimized = minimized;
  if (w->parent) return;  // only the top-level window reports its state
  // Minimized is tested before hidden, so a state that is both is reported as minimized.
  if (minimized)
    PostSize(w, SIZE_MINIMIZED);
  else if (!visible)
    PostSize(w, SIZE_MAXHIDE);
  else if (!wasActive)
    PostSize(w, SIZE_RESTORED);
}

// SDL reads these attributes when it creates a window or a context, so they must be set
// beforehand. A 16-bit format asks for 5-6-5 colour, any other depth for 8-8-8.
void SetGLAttributes(const PixelFormat& pf) {
  int r = 8, g = 8, b = 8;
  if (pf.colorBits == 16) r = 5, g = 6, b = 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, g);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, pf.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pf.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, pf.doubleBuffer ? 1 : 0);
}

// Brings the window in line with the request held in State. Having no window yet counts as
// success: the request stays recorded, and CreateWindowEx applies it once the window exists.
bool ApplyFullScreen(Window* w) {
  if (!w || !w->sdl) return true;
  if (!S().fullScreen) return SDL_SetWindowFullscreen(w->sdl, 0) == 0;
  // A copy, so swapping in the desktop's mode below leaves the stored request as it was.
  SDL_DisplayMode mode = S().fullScreenMode;
  SDL_DisplayMode desktop{};
  if (mode.format == SDL_PIXELFORMAT_UNKNOWN && SDL_GetDesktopDisplayMode(0, &desktop) == 0 &&
      desktop.w == mode.w && desktop.h == mode.h)
    mode = desktop;  // the stand-in mode is the desktop's own
  // The mode has to be set first, because entering full screen switches the display to whatever
  // mode the window holds.
  if (SDL_SetWindowDisplayMode(w->sdl, &mode) != 0) return false;
  if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN) == 0) return true;
  // Drivers that cannot switch modes (offscreen) still give a window of the mode's size.
  if (IsHeadless()) {
    SDL_SetWindowSize(w->sdl, mode.w, mode.h);
    return true;
  }
  return false;
}

// Does nothing for an unknown id.
void DestroyContext(uintptr_t id) {
  auto it = S().contexts.find(id);
  if (it == S().contexts.end()) return;
  // The context is released before it is deleted, and the record is cleared so that
  // GetCurrentContext does not return a dead handle.
  if (S().currentContext == id) {
    Window* w = Find(HwndOf(it->second.window));
    SDL_GL_MakeCurrent(w ? w->sdl : nullptr, nullptr);
    S().currentContext = 0;
  }
  SDL_GL_DeleteContext(it->second.sdl);
  if (Window* w = Find(HwndOf(it->second.window)))
    if (w->glContext == id) w->glContext = 0;
  S().contexts.erase(it);
}

// The drivers that draw into memory only: no window shows.
bool IsWindowlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

// ---- start and end ----

namespace detail {

// Cheap to call again once video is up. After a failure videoUp stays false, so the next call
// makes a fresh attempt.
bool EnsureVideo() {
  State& s = S();
  if (s.videoUp) return true;
  // The window is closed through its own close message, never by SDL on its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A driver named in the environment is taken as it is: it skips both the x11 attempts and the
  // offscreen fallback, and its failure is final for this call. An empty value counts as not set.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  bool up = false;
  // Set once the lack of a display has been logged, so that the check after start-up does not log
  // it twice.
  bool said = false;
  if ((!asked || !*asked) && display && *display) {
    // An X display is named, so the window belongs on it. A busy server may turn a connection
    // away for a moment, and SDL would then go on with its offscreen driver and show nothing:
    // the display is asked for by name, a few times.
    constexpr int kAttempts = 5;
    constexpr Uint32 kRetryMs = 200;
    for (int attempt = 1; attempt <= kAttempts && !up; ++attempt) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
      up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      if (up) break;
      PlatformLog(99, "The display %s took no connection (%s), attempt %d of %d\n", display,
                  SDL_GetError(), attempt, kAttempts);
      // No pause follows the last attempt, so the pauses add up to at most 4 x 200 = 800 ms.
      if (attempt < kAttempts) SDL_Delay(kRetryMs);
    }
    // Without this, the general start-up below would be held to x11 as well and could not pick
    // another driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (!up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (asked && *asked) {
      PlatformLog(99, "Video start-up failed: %s\n", SDL_GetError());
      return false;
    }
    // Without a display the program still runs, with no window to show: said, so that a player
    // (or a test) who waits for a window learns why none comes.
    PlatformLog(99, "No display to open a window on (%s): running without a window\n", SDL_GetError());
    said = true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      PlatformLog(99, "Video start-up failed: %s\n", SDL_GetError());
      return false;
    }
  }
  s.videoUp = true;
  // SDL may settle on a memory-only driver by itself without reporting an error, which the branch
  // above doesn't see. A driver chosen through the environment needs no such notice.
  if (!said && !(asked && *asked) && IsWindowlessDriver(SDL_GetCurrentVideoDriver()))
    PlatformLog(99, "No display to open a window on: running without a window\n");
  // Keeping the GL library loaded for the whole run avoids reloading the driver for every
  // display set-up (and keeps its one-time allocations attributable).
  if (!s.glLibraryLoaded) s.glLibraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  // Defaults for the first window, which may be created before CreateGLContext sets the attributes
  // of a particular format.
  SetGLAttributes(PixelFormat{});
  // Turns on SDL's text events, which deliver typed characters separately from key presses.
  SDL_StartTextInput();
  return true;
}

uintptr_t NewHandleId() { return g_nextHandle++; }

// Fills in a snapshot that does not follow later changes. For an unknown window, info is left
// untouched; it must not be null.
bool GetWindowInfo(HWND hwnd, WindowInfo* info) {
  Window* w = Find(hwnd);
  if (!w) return false;
  info->hwnd = hwnd;
  info->parent = HwndOf(w->parent);
  info->proc = w->proc;
  info->classStyle = w->classStyle;
  info->classCursor = w->classCursor;
  info->sdl = w->sdl;
  info->rect = w->rect;
  info->visible = w->visible;
  info->minimized = w->minimized;
  return true;
}

// Children have no SDL window and are passed over, so the result is a top-level window or null.
HWND WindowFromSdlId(uint32_t sdlWindowId) {
  for (auto& [id, w] : S().windows)
    if (w->sdl && SDL_GetWindowID(w->sdl) == sdlWindowId) return HwndOf(id);
  return nullptr;
}

// Takes pt relative to top and leaves it relative to the window returned. Children are tried from
// the last, topmost one down. With a child at left 100, top 50, the point (130, 70) becomes (30,
// 20) and the search goes on inside that child. If no visible child holds the point, top itself is
// returned, without testing its own bounds.
HWND WindowAtPoint(HWND top, POINT* pt) {
  Window* w = Find(top);
  if (!w) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = Find(HwndOf(*it));
    if (!c || !c->visible) continue;
    if (pt->x >= c->rect.left && pt->x < c->rect.right && pt->y >= c->rect.top &&
        pt->y < c->rect.bottom) {
      pt->x -= c->rect.left;
      pt->y -= c->rect.top;
      return WindowAtPoint(HwndOf(c->id), pt);
    }
  }
  return top;
}

// For changes that have already happened on the system's side: it updates the record and posts the
// message without calling SDL again.
void OnSystemShowState(HWND hwnd, bool visible, bool minimized) {
  if (Window* w = Find(hwnd)) SetShowState(w, visible, minimized);
}

}  // namespace detail

bool InitWindowing() { return detail::EnsureVideo(); }

// Clears windows, contexts, classes and input but leaves SDL video running, so windowing can be
// used again without a new start-up; QuitVideo goes further.
void ShutdownWindowing() {
  State& s = S();
  // Top-level windows take their children with them.
  while (!s.windows.empty()) {
    // The id is copied out of the loop because DestroyWindow changes the map, possibly by several
    // entries at once.
    uintptr_t id = 0;
    for (auto& [wid, w] : s.windows)
      if (!w->parent) id = wid;
    if (!id) id = s.windows.begin()->first;
    DestroyWindow(HwndOf(id));
  }
  while (!s.contexts.empty()) DestroyContext(s.contexts.begin()->first);
  // With the windows gone, no in-use check is needed. The atom counter is not reset, so classes
  // registered later get new atoms.
  s.classes.clear();
  s.fullScreen = false;
  detail::DestroyAllCursors();
  detail::DestroyAllAcceleratorTables();
  detail::ResetInput();
}

namespace {

// Keeps every library loaded now mapped until the process ends: closing the video system unloads
// the GL driver, and what the driver keeps for the whole run (which it never frees) would
// otherwise be left behind in memory no loaded module accounts for.
void KeepLoadedLibrariesMapped() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program is listed with an empty name and is skipped. RTLD_NOLOAD finds a
        // library without loading it, RTLD_NODELETE pins it, and dlclose then gives back only the
        // extra reference.
        if (info->dlpi_name && *info->dlpi_name)
          if (void* h = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(h);
        // Zero continues the walk; any other value would end it at this library.
        return 0;
      },
      nullptr);
}

}  // namespace

// The order matters: windows and contexts need SDL and the GL library, and the libraries must be
// pinned before the unloading starts. EnsureVideo can bring video up again afterwards.
void QuitVideo() {
  ShutdownWindowing();
  State& s = S();
  if (!s.videoUp) return;
  KeepLoadedLibrariesMapped();
  if (s.glLibraryLoaded) SDL_GL_UnloadLibrary();
  s.glLibraryLoaded = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.videoUp = false;
}

// Gives an empty string, never null, while video is down.
const char* GetVideoDriverName() {
  const char* name = S().videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

// Starts video if needed; a failed start counts as headless.
bool IsHeadless() {
  if (!detail::EnsureVideo()) return true;
  return IsWindowlessDriver(GetVideoDriverName());
}

// ---- classes and windows ----

ATOM RegisterClass(const WNDCLASS& wc) {
  if (!wc.lpszClassName || !*wc.lpszClassName || !wc.lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names are compared without regard to case, so "Main" and "MAIN" are the same class and the
  // second registration fails.
  std::string key = Lower(wc.lpszClassName);
  State& s = S();
  if (s.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  WindowClass c;
  c.name = wc.lpszClassName;
  c.style = wc.style;
  c.proc = wc.lpfnWndProc;
  c.cursor = wc.hCursor;
  c.atom = s.nextAtom++;
  s.classes[key] = c;
  return c.atom;
}

bool UnregisterClass(const char* className, HINSTANCE /*instance*/) {
  std::string key = Lower(className);
  State& s = S();
  auto it = s.classes.find(key);
  if (it == s.classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  // Windows keep the name as registered, so it is lower-cased here to match the key.
  for (auto& [id, w] : s.windows)
    if (Lower(w->className.c_str()) == key) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
  s.classes.erase(it);
  return true;
}

HWND CreateWindowEx(DWORD /*exStyle*/, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HINSTANCE /*instance*/) {
  State& s = S();
  auto cls = s.classes.find(Lower(className));
  if (cls == s.classes.end()) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = nullptr;
  if (parent) {
    parentWindow = Find(parent);
    if (!parentWindow) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  } else if (s.mainWindow) {
    SetLastError(ERROR_NOT_SUPPORTED);  // one top-level window at a time
    return nullptr;
  }
  // 0x7FFF is the largest signed 16-bit value, so both sizes fit the words that PostSize packs
  // into lParam.
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  auto w = std::make_unique<Window>();
  w->className = cls->second.name;
  w->title = title ? title : "";
  w->classStyle = cls->second.style;
  w->proc = cls->second.proc;
  w->classCursor = cls->second.cursor;
  w->style = style;
  w->rect = RECT{x, y, x + width, y + height};

  if (!parentWindow) {
    if (!detail::EnsureVideo()) {
      SetLastError(ERROR_BAD_DRIVER);
      return nullptr;
    }
    // Created hidden, so that showing it goes through ShowWindow, which records the state and
    // posts WM_SIZE. The OpenGL flag has to be given now for a context to be created on it later.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!(style & (WS_BORDER | WS_CAPTION))) flags |= SDL_WINDOW_BORDERLESS;
    w->sdl = SDL_CreateWindow(w->title.c_str(), x, y, width, height, flags);
    if (!w->sdl) {
      PlatformLog(99, "Window creation failed: %s\n", SDL_GetError());
      SetLastError(ERROR_BAD_DRIVER);
      return nullptr;
    }
  }

  w->id = detail::NewHandleId();
  HWND hwnd = HwndOf(w->id);
  // The map takes over ownership on the next line and leaves w empty; the object itself stays at
  // this address.
  Window* made = w.get();
  s.windows[w->id] = std::move(w);
  if (parentWindow) {
    made->parent = parentWindow->id;
    parentWindow->children.push_back(made->id);
  } else {
    s.mainWindow = made->id;
    s.focus = made->id;
    // Applies a full-screen request made before there was a window.
    if (s.fullScreen) ApplyFullScreen(made);
  }
  // Comes last because ShowWindow looks the handle up in the map.
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

bool DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // The procedure hears of the destruction while its handle still works; then come the children,
  // the context, the SDL window and finally the record.
  w->destroying = true;
  uintptr_t id = w->id;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // The window procedure may have destroyed children (or asked for more); look the window up again.
  w = Find(hwnd);
  if (!w) return true;
  // A copy, because each child removes itself from its parent's list as it is destroyed.
  std::vector<uintptr_t> children = w->children;
  for (uintptr_t c : children) DestroyWindow(HwndOf(c));
  w = Find(hwnd);
  if (!w) return true;
  // The context goes before the SDL window it draws to.
  if (w->glContext) DestroyContext(w->glContext);
  if (w->parent) {
    if (Window* p = Find(HwndOf(w->parent))) {
      auto& list = p->children;
      list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
  }
  if (w->sdl) SDL_DestroyWindow(w->sdl);
  State& s = S();
  if (s.mainWindow == id) s.mainWindow = 0;
  // A child passes the focus to its parent. For the main window, mainWindow was cleared just
  // above, so the focus becomes 0; swapping these lines would leave it on a dead id.
  if (s.focus == id) s.focus = w->parent ? w->parent : s.mainWindow;
  // This frees w, so from here on only the copied id and the handle's number may be used.
  s.windows.erase(id);
  // Done last, so that messages posted during the teardown are dropped too.
  detail::DropMessagesFor(hwnd);
  return true;
}

bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

HWND GetMainWindow() { return HwndOf(S().mainWindow); }

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? HwndOf(w->parent) : nullptr;
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window successfully gives false.
bool ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  bool was = w->visible;
  switch (command) {
    case SW_HIDE:
      if (w->sdl) SDL_HideWindow(w->sdl);
      SetShowState(w, false, false);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (w->sdl) {
        // Shown first, so that a hidden window really ends up visible and minimized, as recorded
        // below.
        SDL_ShowWindow(w->sdl);
        SDL_MinimizeWindow(w->sdl);
      }
      SetShowState(w, true, true);
      break;
    case SW_RESTORE:
      if (w->sdl) {
        SDL_ShowWindow(w->sdl);
        SDL_RestoreWindow(w->sdl);
      }
      SetShowState(w, true, false);
      break;
    default:  // SW_SHOW, SW_SHOWNORMAL and the rest show the window as it is
      if (w->sdl) SDL_ShowWindow(w->sdl);
      // SW_SHOW leaves a minimized window recorded as minimized; SW_SHOWNORMAL clears that.
      SetShowState(w, true, command == SW_SHOWNORMAL ? false : w->minimized);
      break;
  }
  return was;
}

bool IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->visible;
}

bool IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->minimized;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool /*repaint*/) {
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Compared before the rectangle is replaced, since a mere move posts no WM_SIZE.
  bool resized =
      (w->rect.right - w->rect.left) != width || (w->rect.bottom - w->rect.top) != height;
  w->rect = RECT{x, y, x + width, y + height};
  if (w->sdl) {
    // In full screen the display mode sets the size, so only the record changes.
    if (!(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) {
      SDL_SetWindowSize(w->sdl, width, height);
      SDL_SetWindowPosition(w->sdl, x, y);
    }
    // A hidden or minimized window gets no message now; SetShowState posts the size in force when
    // it is next shown.
    if (resized && w->visible && !w->minimized) PostSize(w, SIZE_RESTORED);
  }
  return true;
}

bool SetWindowText(HWND hwnd, const char* title) {
  Window* w = Find(hwnd);
  if (!w) return false;
  w->title = title ? title : "";
  if (w->sdl) SDL_SetWindowTitle(w->sdl, w->title.c_str());
  return true;
}

std::string GetWindowText(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->title : std::string();
}

// The same size moved to the origin: a window at (100, 50, 900, 650) gives (0, 0, 800, 600).
bool GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return true;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = w->rect;
  return true;
}

// The size in pixels, which on high-density displays can differ from the window's rectangle. Fails
// for children.
bool GetDrawableSize(HWND hwnd, int* width, int* height) {
  Window* w = Find(hwnd);
  if (!w || !w->sdl) return false;
  SDL_GL_GetDrawableSize(w->sdl, width, height);
  return true;
}

bool SetForegroundWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  while (w->parent) w = Find(HwndOf(w->parent));
  if (w->sdl) SDL_RaiseWindow(w->sdl);
  return true;
}

// Null clears the focus. Only the record changes here; no focus message is sent.
HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND old = HwndOf(s.focus);
  if (hwnd && !Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  s.focus = IdOf(hwnd);
  return old;
}

HWND GetFocus() { return HwndOf(S().focus); }

// ---- display modes ----

std::vector<DisplayMode> EnumDisplayModes() {
  std::vector<DisplayMode> modes;
  std::vector<SDL_DisplayMode> sdlModes;
  ListModes(&modes, &sdlModes);
  return modes;
}

// Tries the current mode, then the desktop's, then a fixed default, so callers always get a usable
// size.
DisplayMode GetCurrentDisplayMode() {
  SDL_DisplayMode m{};
  if (detail::EnsureVideo() &&
      (SDL_GetCurrentDisplayMode(0, &m) == 0 || SDL_GetDesktopDisplayMode(0, &m) == 0) && m.w > 0 &&
      m.h > 0)
    return FromSdl(m);
  return DisplayMode{1024, 768, 32, 60};
}

// Finds the deepest and shallowest mode of the exact size, in a listed depth and no faster than
// the current rate. At 60 Hz with depths 16 and 32, the modes 16 bit at 60, 32 bit at 60 and 32
// bit at 75 give 32 at 60 as best and 16 at 60 as lowest. Equal depths are settled by rate, higher
// for best and lower for lowest. Null depths match nothing.
bool ChooseFullScreenMode(const std::vector<DisplayMode>& modes, const DisplayMode& current,
                          int width, int height, const int* depths, int depthCount,
                          DisplayMode* best, DisplayMode* lowest) {
  const DisplayMode* b = nullptr;
  const DisplayMode* l = nullptr;
  for (const DisplayMode& m : modes) {
    if (m.width != width || m.height != height || m.refreshRate > current.refreshRate) continue;
    bool listed = false;
    for (int i = 0; i < depthCount && depths; ++i) listed |= depths[i] == m.bitsPerPixel;
    if (!listed) continue;
    if (!b || m.bitsPerPixel > b->bitsPerPixel ||
        (m.bitsPerPixel == b->bitsPerPixel && m.refreshRate > b->refreshRate))
      b = &m;
    if (!l || m.bitsPerPixel < l->bitsPerPixel ||
        (m.bitsPerPixel == l->bitsPerPixel && m.refreshRate < l->refreshRate))
      l = &m;
  }
  // The first match sets both pointers, so one test covers both.
  if (!b) return false;
  if (best) *best = *b;
  if (lowest) *lowest = *l;
  return true;
}

// Null returns to a normal window. A mode must equal a listed one in full; otherwise the call
// fails and changes nothing. With no window yet, the request is just recorded.
bool ChangeDisplayMode(const DisplayMode* mode) {
  State& s = S();
  Window* main = Find(HwndOf(s.mainWindow));
  if (!mode) {
    s.fullScreen = false;
    return ApplyFullScreen(main);
  }
  std::vector<DisplayMode> modes;
  std::vector<SDL_DisplayMode> sdlModes;
  ListModes(&modes, &sdlModes);
  for (size_t i = 0; i < modes.size(); ++i) {
    if (!(modes[i] == *mode)) continue;
    s.fullScreen = true;
    s.fullScreenMode = sdlModes[i];
    if (ApplyFullScreen(main)) {
      // Keeps the recorded rectangle in step with the display, so GetClientRect gives the mode's
      // size.
      if (main) main->rect = RECT{0, 0, mode->width, mode->height};
      return true;
    }
    PlatformLog(75, "Display mode %d x %d x %d failed: %s\n", mode->width, mode->height,
                mode->bitsPerPixel, SDL_GetError());
    // Cleared before the second call, which then puts the window back to normal instead of trying
    // the mode again.
    s.fullScreen = false;
    ApplyFullScreen(main);
    return false;
  }
  return false;
}

bool IsFullScreen() { return S().fullScreen; }

// ---- OpenGL context ----

HGLRC CreateGLContext(HWND hwnd, const PixelFormat& format) {
  Window* w = Find(hwnd);
  if (!w || !w->sdl) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window holds one context at a time. The old one goes first, so if creation fails the window
  // is left with none.
  if (w->glContext) DestroyContext(w->glContext);
  SetGLAttributes(format);
  SDL_GLContext c = SDL_GL_CreateContext(w->sdl);
  if (!c) {
    PlatformLog(99, "GL context creation failed: %s\n", SDL_GetError());
    SetLastError(ERROR_BAD_DRIVER);
    return nullptr;
  }
  uintptr_t id = detail::NewHandleId();
  S().contexts[id] = GLContext{c, w->id};
  // SDL makes a new context current as it creates it, so only the record needs updating.
  S().currentContext = id;
  w->glContext = id;
  return reinterpret_cast<HGLRC>(id);
}

bool MakeCurrent(HWND hwnd, HGLRC context) {
  State& s = S();
  // A null context releases the current one, whatever hwnd is, and succeeds even if none was
  // current.
  if (!context) {
    if (s.currentContext) {
      auto it = s.contexts.find(s.currentContext);
      Window* w = it != s.contexts.end() ? Find(HwndOf(it->second.window)) : nullptr;
      SDL_GL_MakeCurrent(w ? w->sdl : nullptr, nullptr);
    }
    s.currentContext = 0;
    return true;
  }
  auto it = s.contexts.find(IdOf(context));
  Window* w = Find(hwnd);
  if (it == s.contexts.end() || !w || !w->sdl) return false;
  if (SDL_GL_MakeCurrent(w->sdl, it->second.sdl) != 0) return false;
  // Recorded only after SDL has accepted the switch, so a failure leaves the previous context on
  // record.
  s.currentContext = it->first;
  return true;
}

HGLRC GetCurrentContext() { return reinterpret_cast<HGLRC>(S().currentContext); }

bool DeleteGLContext(HGLRC context) {
  if (!S().contexts.count(IdOf(context))) return false;
  DestroyContext(IdOf(context));
  return true;
}

int GetGLContextCount() { return static_cast<int>(S().contexts.size()); }

bool SwapBuffers(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->sdl || !w->glContext) return false;
  SDL_GL_SwapWindow(w->sdl);
  // Noted after the swap returns, and only when a log exists.
  if (CSwapTimeLog* pLog = CSwapTimeLog::Get()) pLog->NoteSwap();
  return true;
}

// The answer belongs to the current context, so without one it is false; ask after
// CreateGLContext.
bool IsGLExtensionSupported(const char* name) {
  return S().currentContext && name && SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

bool IsS3TCSupported() { return IsGLExtensionSupported("GL_EXT_texture_compression_s3tc"); }

}  // namespace plat
