/*
 * Cursors live in one table keyed by handle number, and SDL is told only about changes to the one
 * that is current. Loading stores pixel data or a system number; the SDL objects are made when a
 * frame is first shown, so loading works before video starts. Apply is where the current handle,
 * the display count and the clock meet: SetCursor, ShowCursor and AnimateCursor all go through it.
 * The current handle is either 0 or a key of the table, which SetCursor and DestroyCursor
 * maintain.
 */
#include "platform/Cursor.h"

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/CursorFile.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"
#include "platform/WindowInternal.h"

namespace plat {

namespace {

// sdlFrames and tried run in parallel, one entry per frame. A null entry with tried set means that
// creation failed and is not attempted again.
struct Cursor {
  bool system = false;
  uintptr_t systemId = 0;
  CursorAnimation anim;                // frames of a file cursor
  std::vector<SDL_Cursor*> sdlFrames;  // made when first shown; null where SDL cannot
  std::vector<bool> tried;
};

struct CursorState {
  std::map<uintptr_t, Cursor> cursors;
  std::map<uintptr_t, uintptr_t> systemHandles;  // resource number -> handle
  uintptr_t current = 0;
  // Clock value at which the current cursor was set; the animation step is counted from here.
  uint32_t currentSince = 0;
  int displayCount = 0;
  // Borrowed from some cursor's sdlFrames, so it has to be cleared when that frame is freed.
  SDL_Cursor* shownSdl = nullptr;
  int shownVisible = -1;  // what SDL was last told: -1 nothing yet
};

CursorState& C() {
  static CursorState s;
  return s;
}

uintptr_t CursorId(HCURSOR h) { return reinterpret_cast<uintptr_t>(h); }
HCURSOR HandleOf(uintptr_t id) { return reinterpret_cast<HCURSOR>(id); }

Cursor* FindCursor(HCURSOR h) {
  auto it = C().cursors.find(CursorId(h));
  return it == C().cursors.end() ? nullptr : &it->second;
}

// Doubles as the test of whether a number is a known system cursor. Several numbers share the SDL
// arrow, such as IDC_UPARROW and IDC_ICON.
bool SystemShape(uintptr_t id, SDL_SystemCursor* shape) {
  switch (id) {
    case IDC_ARROW:
      *shape = SDL_SYSTEM_CURSOR_ARROW;
      return true;
    case IDC_IBEAM:
      *shape = SDL_SYSTEM_CURSOR_IBEAM;
      return true;
    case IDC_WAIT:
      *shape = SDL_SYSTEM_CURSOR_WAIT;
      return true;
    case IDC_CROSS:
      *shape = SDL_SYSTEM_CURSOR_CROSSHAIR;
      return true;
    case IDC_UPARROW:
      *shape = SDL_SYSTEM_CURSOR_ARROW;
      return true;
    case IDC_SIZE:
      *shape = SDL_SYSTEM_CURSOR_SIZEALL;
      return true;
    case IDC_ICON:
      *shape = SDL_SYSTEM_CURSOR_ARROW;
      return true;
    case IDC_SIZENWSE:
      *shape = SDL_SYSTEM_CURSOR_SIZENWSE;
      return true;
    case IDC_SIZENESW:
      *shape = SDL_SYSTEM_CURSOR_SIZENESW;
      return true;
    case IDC_SIZEWE:
      *shape = SDL_SYSTEM_CURSOR_SIZEWE;
      return true;
    case IDC_SIZENS:
      *shape = SDL_SYSTEM_CURSOR_SIZENS;
      return true;
    case IDC_SIZEALL:
      *shape = SDL_SYSTEM_CURSOR_SIZEALL;
      return true;
    case IDC_NO:
      *shape = SDL_SYSTEM_CURSOR_NO;
      return true;
    case IDC_HAND:
      *shape = SDL_SYSTEM_CURSOR_HAND;
      return true;
    case IDC_APPSTARTING:
      *shape = SDL_SYSTEM_CURSOR_WAITARROW;
      return true;
    default:
      return false;
  }
}

int FrameOf(const Cursor& c, uint32_t elapsedMs) {
  // A step is not a frame: stepFrames maps the step playing at this time to an index into frames,
  // so a frame can appear in several steps.
  if (c.system || c.anim.stepFrames.empty()) return 0;
  return static_cast<int>(c.anim.stepFrames[c.anim.StepAt(elapsedMs)]);
}

// The SDL cursor for a frame, made on first use (null where the driver has no cursors).
SDL_Cursor* SdlFrame(Cursor& c, int frame) {
  // Leaves before anything is marked as tried, so a cursor set before video starts still gets its
  // SDL object later.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  size_t n = c.system ? 1 : c.anim.frames.size();
  // The sizes differ on first use and again after FreeSdl has emptied both lists.
  if (c.sdlFrames.size() != n) {
    c.sdlFrames.assign(n, nullptr);
    c.tried.assign(n, false);
  }
  if (frame < 0 || static_cast<size_t>(frame) >= n) return nullptr;
  if (!c.tried[frame]) {
    c.tried[frame] = true;
    if (c.system) {
      SDL_SystemCursor shape;
      if (SystemShape(c.systemId, &shape)) c.sdlFrames[0] = SDL_CreateSystemCursor(shape);
    } else {
      CursorImage& img = c.anim.frames[frame];
      // The surface only points at img.pixels, so freeing it below leaves the pixel data with the
      // cursor.
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
          img.pixels.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        c.sdlFrames[frame] = SDL_CreateColorCursor(s, img.hotX, img.hotY);
        SDL_FreeSurface(s);
      }
    }
  }
  return c.sdlFrames[frame];
}

// Tells SDL what to draw: the current cursor's frame for the clock, or nothing.
void Apply() {
  CursorState& s = C();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Indexing the map would insert a blank cursor for an unknown handle; it relies on the current
  // handle being in the table.
  Cursor* c = s.current ? &s.cursors[s.current] : nullptr;
  int visible = c && s.displayCount >= 0 ? 1 : 0;
  if (visible != s.shownVisible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    s.shownVisible = visible;
  }
  if (!c) return;
  // Unsigned subtraction stays right across the clock's wrap: set at 0xFFFFFFF0 and read at 0x10
  // gives 32 ms.
  SDL_Cursor* want = SdlFrame(*c, FrameOf(*c, GetTime() - s.currentSince));
  // Without an SDL object for the frame, the shape set before stays. An unchanged frame costs no
  // SDL call.
  if (want && want != s.shownSdl) {
    SDL_SetCursor(want);
    s.shownSdl = want;
  }
}

void FreeSdl(Cursor& c) {
  CursorState& s = C();
  for (SDL_Cursor* sc : c.sdlFrames) {
    if (!sc) continue;
    // Forgotten before the free, so that a later cursor allocated at the same address is not
    // mistaken for the one on show.
    if (sc == s.shownSdl) s.shownSdl = nullptr;
    SDL_FreeCursor(sc);
  }
  c.sdlFrames.clear();
  c.tried.clear();
}

// Takes over the animation's data under a new handle; no SDL object is made yet.
HCURSOR Adopt(CursorAnimation&& anim) {
  uintptr_t id = detail::NewHandleId();
  Cursor& c = C().cursors[id];
  c.anim = std::move(anim);
  return HandleOf(id);
}

}  // namespace

namespace detail {

void DestroyAllCursors() {
  CursorState& s = C();
  for (auto& [id, c] : s.cursors) FreeSdl(c);
  s.cursors.clear();
  s.systemHandles.clear();
  s.current = 0;
  s.displayCount = 0;
  s.shownSdl = nullptr;
  // Gives the pointer back if the last word to SDL was to hide it; the -1 below then makes the
  // next Apply state the visibility afresh.
  if (SDL_WasInit(SDL_INIT_VIDEO) && s.shownVisible == 0) SDL_ShowCursor(SDL_ENABLE);
  s.shownVisible = -1;
}

void AnimateCursor() {
  CursorState& s = C();
  if (!s.current) return;
  const Cursor& c = s.cursors[s.current];
  // A cursor with a single step has nothing to advance, so SDL is left alone.
  if (c.anim.stepFrames.size() > 1) Apply();
}

uint32_t MillisecondsToNextCursorFrame() {
  CursorState& s = C();
  // A hidden or missing cursor needs no wake-up, and neither does one that stands still.
  if (!s.current || s.displayCount < 0) return kNoCursorChange;
  const Cursor& c = s.cursors[s.current];
  if (c.system || c.anim.stepFrames.size() <= 1) return kNoCursorChange;
  return c.anim.MillisecondsToNextStep(GetTime() - s.currentSince);
}

}  // namespace detail

bool IsSystemCursorId(uintptr_t id) {
  SDL_SystemCursor shape;
  return SystemShape(id, &shape);
}

HCURSOR LoadSystemCursor(uintptr_t id) {
  if (!IsSystemCursorId(id)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CursorState& s = C();
  auto it = s.systemHandles.find(id);
  // Each system number has one shared handle, so loading it twice returns the same one.
  if (it != s.systemHandles.end()) return HandleOf(it->second);
  uintptr_t handle = detail::NewHandleId();
  Cursor& c = s.cursors[handle];
  c.system = true;
  c.systemId = id;
  s.systemHandles[id] = handle;
  return HandleOf(handle);
}

// Only the numbers of system cursors are served; any other name fails as not found.
HCURSOR LoadCursor(HINSTANCE /*instance*/, const char* name) {
  if (name && IS_INTRESOURCE(name) && IsSystemCursorId(RESOURCE_NUMBER(name)))
    return LoadSystemCursor(RESOURCE_NUMBER(name));
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HCURSOR LoadCursorFromMemory(const void* data, size_t size) {
  CursorAnimation anim;
  std::string why;
  if (!ParseCursorFile(static_cast<const uint8_t*>(data), size, &anim, &why)) {
    PlatformLog(50, "Cursor data refused: %s\n", why.c_str());
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return Adopt(std::move(anim));
}

HCURSOR LoadCursorFromFile(const char* path) {
  HFILE f = path ? OpenFile(path, OpenMode::Read) : InvalidFile();
  if (f == InvalidFile()) {
    PlatformLog(50, "Cursor file \"%s\" not found\n", path ? path : "");
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  int64_t size = GetFileSize(f);
  std::vector<uint8_t> bytes;
  // Cursor files are small; anything past a few megabytes is not one.
  bool ok = size >= 0 && size <= (16 << 20);
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    // A short read counts as failure, so a truncated buffer does not reach the parser.
    ok = ReadFile(f, bytes.data(), bytes.size()) == bytes.size();
  }
  CloseFile(f);
  CursorAnimation anim;
  std::string why = "cannot be read";
  if (!ok || !ParseCursorFile(bytes.data(), bytes.size(), &anim, &why)) {
    PlatformLog(50, "Cursor file \"%s\" refused: %s\n", path, why.c_str());
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return Adopt(std::move(anim));
}

bool DestroyCursor(HCURSOR cursor) {
  CursorState& s = C();
  Cursor* c = FindCursor(cursor);
  // System handles are shared between callers and the current cursor is still in use, so both are
  // refused with a different error than an unknown handle.
  if (!c || c->system || CursorId(cursor) == s.current) {
    SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_CURSOR_HANDLE);
    return false;
  }
  FreeSdl(*c);
  s.cursors.erase(CursorId(cursor));
  return true;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = C();
  HCURSOR old = HandleOf(s.current);
  // An unknown handle changes nothing and still returns the current one. Null is accepted and
  // leaves no cursor to show.
  if (cursor && !FindCursor(cursor)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return old;
  }
  // Setting the same cursor again must not restart its animation, so the start time moves only on
  // a real change.
  if (CursorId(cursor) != s.current) {
    s.current = CursorId(cursor);
    s.currentSince = GetTime();
  }
  Apply();
  return old;
}

HCURSOR GetCursor() { return HandleOf(C().current); }

int ShowCursor(bool show) {
  CursorState& s = C();
  // Calls nest: after two hides the count is -2, and two shows bring it back to 0, where the
  // cursor is visible again.
  s.displayCount += show ? 1 : -1;
  Apply();
  return s.displayCount;
}

bool GetCursorInfo(HCURSOR cursor, CursorInfo* info) {
  Cursor* c = FindCursor(cursor);
  if (!c || !info) return false;
  *info = CursorInfo{};
  info->system = c->system;
  info->systemId = c->systemId;
  if (c->system) {
    info->frameCount = 1;
    info->stepCount = 1;
    return true;
  }
  info->frameCount = static_cast<int>(c->anim.frames.size());
  info->stepCount = static_cast<int>(c->anim.stepFrames.size());
  // A jiffy is a sixtieth of a second, so 30 jiffies give 500 ms; the integer division drops any
  // fraction.
  if (info->stepCount > 1) info->periodMs = c->anim.TotalJiffies() * 1000 / 60;
  // Size and hot spot are reported from the first frame only.
  const CursorImage& first = c->anim.frames.front();
  info->width = first.width;
  info->height = first.height;
  info->hotX = first.hotX;
  info->hotY = first.hotY;
  return true;
}

int GetCursorFrameAt(HCURSOR cursor, uint32_t elapsedMs) {
  Cursor* c = FindCursor(cursor);
  return c ? FrameOf(*c, elapsedMs) : -1;
}

int GetShownCursorFrame() {
  CursorState& s = C();
  if (!s.current) return -1;
  // Worked out from the clock, not from what SDL was last given, so it also answers without video
  // or while the cursor is hidden.
  return FrameOf(s.cursors[s.current], GetTime() - s.currentSince);
}

bool IsCursorShown() {
  CursorState& s = C();
  return s.current != 0 && s.displayCount >= 0;
}

}  // namespace plat
