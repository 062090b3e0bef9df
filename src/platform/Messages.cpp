/*
 * SDL's events and posted messages meet in one locked queue here, from which the game reads
 * Windows-style messages. Pump polls SDL and hands each event to Translate, whose handlers update
 * g_input and post to the focused window or the one under the pointer. PeekMessage looks in the
 * queue first and pumps when nothing there matches; GetMessage repeats that with WaitMessage in
 * between, and DispatchMessage calls the window's procedure through SendMessage. Key state follows
 * the events pumped, so it may be ahead of the messages taken. The inject functions push made-up
 * SDL events through the same translation.
 */
#include "platform/Messages.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Cursor.h"
#include "platform/Window.h"
#include "platform/WindowInternal.h"

namespace plat {

namespace {

// Input state as of the last event translated. The keys are indexed by virtual-key code and hold
// both the left and right codes of Shift, Ctrl and Alt and the generic ones that
// RefreshGenericKeys derives from them.
struct Input {
  bool keys[256] = {};
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
  bool left = false, right = false, middle = false;
  POINT mouse;
};

// The lock guards all the other members. A quit is a flag rather than an entry in the deque, so
// that it can be handed out after the messages that are still waiting.
struct Queue {
  std::mutex lock;
  std::deque<MSG> messages;
  bool quit = false;
  int quitCode = 0;
};

Queue& Q() {
  static Queue q;
  return q;
}

Input g_input;
// The mouse position again, for messages posted from other threads.
std::atomic<uint32_t> g_mousePacked{0};
std::map<uintptr_t, std::vector<ACCEL>> g_accelerators;

// A null window matches messages for any window, and a range of 0 to 0 matches any message;
// otherwise both ends of the range are included.
bool Matches(const MSG& m, HWND hwnd, UINT minMsg, UINT maxMsg) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (minMsg == 0 && maxMsg == 0) return true;
  return m.message >= minMsg && m.message <= maxMsg;
}

BYTE HeldModifiers();

// Stamps the message with the modifiers held at this moment, which TranslateAccelerator compares
// later. PostInternal adds the time and the mouse position.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.modifiers = HeldModifiers();
  detail::PostInternal(m);
}

// ---- keyboard ----

struct KeyMapping {
  // 0 means the key has no code, and OnKey then drops the event.
  int vk;
  // Becomes bit 24 of a key message's lParam, which tells the arrow block from the numpad and
  // right Ctrl or Alt from the left.
  bool extended;
};

// Keys whose code follows their place on the keyboard (not the layout).
KeyMapping VirtualKeyOfScancode(SDL_Scancode sc, bool numLock) {
  // SDL numbers the letters in one run, so C, two places after A, gives 'A' + 2 = 'C'. The digits
  // run from 1 to 9 with 0 after them, hence the separate test for 0.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {'A' + (sc - SDL_SCANCODE_A), false};
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return {'1' + (sc - SDL_SCANCODE_1), false};
  if (sc == SDL_SCANCODE_0) return {'0', false};
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return {VK_F1 + (sc - SDL_SCANCODE_F1), false};
  // F13 to F24 are a second run in SDL's numbering but continue the first in the Windows codes,
  // hence the 12 added.
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
    return {VK_F1 + 12 + (sc - SDL_SCANCODE_F13), false};
  // Numpad digits are navigation keys while Num Lock is off.
  static const int kPadOn[10] = {VK_NUMPAD0,     VK_NUMPAD0 + 1, VK_NUMPAD0 + 2, VK_NUMPAD0 + 3,
                                 VK_NUMPAD0 + 4, VK_NUMPAD0 + 5, VK_NUMPAD0 + 6, VK_NUMPAD0 + 7,
                                 VK_NUMPAD0 + 8, VK_NUMPAD0 + 9};
  // Indexed by the digit on the key: 7 gives VK_HOME, 5 gives VK_CLEAR. These stay without the
  // extended flag, unlike the separate navigation keys that share their codes.
  static const int kPadOff[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                  VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    int d = 1 + (sc - SDL_SCANCODE_KP_1);
    return {numLock ? kPadOn[d] : kPadOff[d], false};
  }
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return {numLock ? kPadOn[0] : kPadOff[0], false};
    case SDL_SCANCODE_KP_PERIOD:
      return {numLock ? VK_DECIMAL : VK_DELETE, false};
    case SDL_SCANCODE_KP_PLUS:
      return {VK_ADD, false};
    case SDL_SCANCODE_KP_MINUS:
      return {VK_SUBTRACT, false};
    case SDL_SCANCODE_KP_MULTIPLY:
      return {VK_MULTIPLY, false};
    case SDL_SCANCODE_KP_DIVIDE:
      return {VK_DIVIDE, true};
    case SDL_SCANCODE_KP_ENTER:
      return {VK_RETURN, true};
    case SDL_SCANCODE_RETURN:
      return {VK_RETURN, false};
    case SDL_SCANCODE_ESCAPE:
      return {VK_ESCAPE, false};
    case SDL_SCANCODE_BACKSPACE:
      return {VK_BACK, false};
    case SDL_SCANCODE_TAB:
      return {VK_TAB, false};
    case SDL_SCANCODE_SPACE:
      return {VK_SPACE, false};
    case SDL_SCANCODE_CAPSLOCK:
      return {VK_CAPITAL, false};
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return {VK_NUMLOCK, true};
    case SDL_SCANCODE_SCROLLLOCK:
      return {VK_SCROLL, false};
    case SDL_SCANCODE_PRINTSCREEN:
      return {VK_SNAPSHOT, true};
    case SDL_SCANCODE_PAUSE:
      return {VK_PAUSE, false};
    case SDL_SCANCODE_INSERT:
      return {VK_INSERT, true};
    case SDL_SCANCODE_DELETE:
      return {VK_DELETE, true};
    case SDL_SCANCODE_HOME:
      return {VK_HOME, true};
    case SDL_SCANCODE_END:
      return {VK_END, true};
    case SDL_SCANCODE_PAGEUP:
      return {VK_PRIOR, true};
    case SDL_SCANCODE_PAGEDOWN:
      return {VK_NEXT, true};
    case SDL_SCANCODE_LEFT:
      return {VK_LEFT, true};
    case SDL_SCANCODE_RIGHT:
      return {VK_RIGHT, true};
    case SDL_SCANCODE_UP:
      return {VK_UP, true};
    case SDL_SCANCODE_DOWN:
      return {VK_DOWN, true};
    case SDL_SCANCODE_LSHIFT:
      return {VK_LSHIFT, false};
    case SDL_SCANCODE_RSHIFT:
      return {VK_RSHIFT, false};
    case SDL_SCANCODE_LCTRL:
      return {VK_LCONTROL, false};
    case SDL_SCANCODE_RCTRL:
      return {VK_RCONTROL, true};
    case SDL_SCANCODE_LALT:
      return {VK_LMENU, false};
    case SDL_SCANCODE_RALT:
      return {VK_RMENU, true};
    case SDL_SCANCODE_LGUI:
      return {VK_LWIN, true};
    case SDL_SCANCODE_RGUI:
      return {VK_RWIN, true};
    case SDL_SCANCODE_APPLICATION:
      return {VK_APPS, true};
    case SDL_SCANCODE_MINUS:
      return {VK_OEM_MINUS, false};
    case SDL_SCANCODE_EQUALS:
      return {VK_OEM_PLUS, false};
    case SDL_SCANCODE_LEFTBRACKET:
      return {VK_OEM_4, false};
    case SDL_SCANCODE_RIGHTBRACKET:
      return {VK_OEM_6, false};
    case SDL_SCANCODE_BACKSLASH:
      return {VK_OEM_5, false};
    case SDL_SCANCODE_NONUSHASH:
      return {VK_OEM_5, false};
    case SDL_SCANCODE_SEMICOLON:
      return {VK_OEM_1, false};
    case SDL_SCANCODE_APOSTROPHE:
      return {VK_OEM_7, false};
    case SDL_SCANCODE_GRAVE:
      return {VK_OEM_3, false};
    case SDL_SCANCODE_COMMA:
      return {VK_OEM_COMMA, false};
    case SDL_SCANCODE_PERIOD:
      return {VK_OEM_PERIOD, false};
    case SDL_SCANCODE_SLASH:
      return {VK_OEM_2, false};
    case SDL_SCANCODE_NONUSBACKSLASH:
      return {VK_OEM_102, false};
    default:
      return {0, false};
  }
}

// Letters, digits and punctuation follow the layout (the key that types 'Z' is VK 'Z'); the rest
// and keys whose layout symbol has no code follow the place on the keyboard.
KeyMapping VirtualKeyOf(SDL_Keycode sym, SDL_Scancode sc, bool numLock) {
  // The place decides first whether this is a typing key at all; the layout is asked only for
  // those, so function, navigation and numpad keys keep their code whatever symbol they carry.
  KeyMapping byPlace = VirtualKeyOfScancode(sc, numLock);
  bool typingKey = (byPlace.vk >= 'A' && byPlace.vk <= 'Z') ||
                   (byPlace.vk >= '0' && byPlace.vk <= '9') ||
                   (byPlace.vk >= VK_OEM_1 && byPlace.vk <= VK_OEM_3) ||
                   (byPlace.vk >= VK_OEM_4 && byPlace.vk <= VK_OEM_7) || byPlace.vk == VK_OEM_102;
  if (!typingKey) return byPlace;
  // On a German layout the key in the place of Y types 'z', so it gives 'Z' and not 'Y'.
  if (sym >= 'a' && sym <= 'z') return {static_cast<int>(sym - 'a' + 'A'), false};
  if (sym >= '0' && sym <= '9') return {static_cast<int>(sym), false};
  switch (sym) {
    case '=':
    case '+':
      return {VK_OEM_PLUS, false};
    case '-':
      return {VK_OEM_MINUS, false};
    case ',':
      return {VK_OEM_COMMA, false};
    case '.':
      return {VK_OEM_PERIOD, false};
    case ';':
      return {VK_OEM_1, false};
    case '/':
      return {VK_OEM_2, false};
    case '`':
      return {VK_OEM_3, false};
    case '[':
      return {VK_OEM_4, false};
    case '\\':
      return {VK_OEM_5, false};
    case ']':
      return {VK_OEM_6, false};
    case '\'':
      return {VK_OEM_7, false};
    case '<':
      return {VK_OEM_102, false};
    default:
      // On a French layout the key in the place of 1 carries '&', which has no case here, so it
      // keeps the code '1'.
      return byPlace;
  }
}

// Uses the same bits as an accelerator's fVirt, so that the two can be compared directly.
BYTE HeldModifiers() {
  BYTE held = 0;
  if (g_input.keys[VK_SHIFT]) held |= FSHIFT;
  if (g_input.keys[VK_CONTROL]) held |= FCONTROL;
  if (g_input.keys[VK_MENU]) held |= FALT;
  return held;
}

// Must run after any change to a left or right key. Letting go of left Shift while right Shift is
// down leaves VK_SHIFT held.
void RefreshGenericKeys() {
  bool* k = g_input.keys;
  k[VK_SHIFT] = k[VK_LSHIFT] || k[VK_RSHIFT];
  k[VK_CONTROL] = k[VK_LCONTROL] || k[VK_RCONTROL];
  k[VK_MENU] = k[VK_LMENU] || k[VK_RMENU];
}

// Keyboard, text and wheel messages go to the window with the focus, or to the main window when
// none has it. The result is null when there is neither, and callers then post nothing.
HWND FocusTarget() {
  HWND f = GetFocus();
  return f ? f : GetMainWindow();
}

void OnKey(const SDL_KeyboardEvent& e) {
  // The lock states come first because the code of a numpad key depends on Num Lock.
  g_input.numLock = (e.keysym.mod & KMOD_NUM) != 0;
  g_input.capsLock = (e.keysym.mod & KMOD_CAPS) != 0;
  g_input.scrollLock = (e.keysym.mod & KMOD_SCROLL) != 0;
  KeyMapping km = VirtualKeyOf(e.keysym.sym, e.keysym.scancode, g_input.numLock);
  if (!km.vk) return;
  bool down = e.type == SDL_KEYDOWN;
  bool* keys = g_input.keys;
  // Both old values have to be read before the table is updated: altBefore lets the release of Alt
  // itself still count as an Alt key, and wasDown tells a first press from a repeat.
  bool altBefore = keys[VK_MENU];
  bool wasDown = keys[km.vk];
  keys[km.vk] = down;
  RefreshGenericKeys();

  // The game sees one code for either Shift, Ctrl or Alt.
  int vk = km.vk;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;

  bool alt = altBefore || keys[VK_MENU];
  bool ctrl = keys[VK_CONTROL];
  // With Alt held a key makes the WM_SYS messages, as Alt+F4 does. Ctrl together with Alt counts
  // as ordinary input, and F10 is a system key even by itself.
  bool sys = (alt && !ctrl) || vk == VK_F10;
  UINT message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  // Builds the lParam in the Windows layout: a repeat count of 1, then bit 24 for an extended key,
  // 29 for Alt, 30 for a key that was already down and 31 for a release. The first press of the
  // left arrow gives 0x01000001 and its release 0xC1000001.
  uint32_t bits = 1;
  if (km.extended) bits |= 1u << 24;
  if (alt) bits |= 1u << 29;
  if (!down || e.repeat || wasDown) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  LPARAM lParam = static_cast<LPARAM>(bits);
  HWND target = FocusTarget();
  // The key table is already up to date here, so GetKeyState answers correctly even while there is
  // no window to post to.
  if (!target) return;
  Post(target, message, static_cast<WPARAM>(vk), lParam);
  if (!down || sys) return;

  // Only control characters are made from key events. Printable ones arrive as text events through
  // OnText, and making them here too would type each of them twice. Ctrl+C gives 'C' - 'A' + 1 =
  // 3; Ctrl+Tab gives 0, which posts no character.
  int ch = 0;
  switch (vk) {
    case VK_BACK:
      ch = ctrl ? 127 : 8;
      break;
    case VK_TAB:
      ch = ctrl ? 0 : 9;
      break;
    case VK_RETURN:
      ch = ctrl ? 10 : 13;
      break;
    case VK_ESCAPE:
      ch = 27;
      break;
    default:
      if (ctrl && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
      break;
  }
  if (ch) Post(target, WM_CHAR, static_cast<WPARAM>(ch), lParam);
}

// Decodes one UTF-8 sequence; invalid bytes give U+FFFD and advance by one.
char32_t NextCodePoint(const unsigned char*& p) {
  // The lead byte tells how many bytes follow, and the shifted mask keeps its payload bits. For E2
  // 82 AC two follow: the lead gives 2, the next byte makes it 0x82 and the last 0x20AC.
  unsigned char c = *p++;
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The string's closing zero also fails this test, so a sequence cut short does not run past
    // the end.
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (*p++ & 0x3F);
  }
  return cp;
}

// Posts one character message for each code point of the text, in order, to the window that has
// the focus when the event is translated.
void OnText(const char* text) {
  HWND target = FocusTarget();
  if (!target) return;
  // Only left Alt makes system characters. Right Alt is AltGr on many layouts, where it takes part
  // in typing ordinary ones.
  bool sys = g_input.keys[VK_LMENU] && !g_input.keys[VK_CONTROL];
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    char32_t cp = NextCodePoint(p);
    // Code points from 0x10000 up do not fit one UTF-16 unit and keep this default.
    char ansi = kDefaultAnsiChar;
    if (cp < 0x10000) WideCharToAnsi(static_cast<char16_t>(cp), &ansi);
    // The cast to unsigned keeps a character such as 0xE9 at 233; a signed char would be extended
    // into a huge wParam.
    Post(target, sys ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(ansi), 1);
  }
}

// ---- mouse ----

WPARAM MouseFlags() {
  WPARAM f = 0;
  if (g_input.left) f |= MK_LBUTTON;
  if (g_input.right) f |= MK_RBUTTON;
  if (g_input.middle) f |= MK_MBUTTON;
  if (g_input.keys[VK_SHIFT]) f |= MK_SHIFT;
  if (g_input.keys[VK_CONTROL]) f |= MK_CONTROL;
  return f;
}

// Pixels of the real window to the client area the window was made with.
bool ToClient(HWND top, int x, int y, POINT* pt) {
  // Scales by the ratio of the two sizes, so that a window shown at another size still reports the
  // coordinates the game expects: with a client 640 wide in a real window 1280 wide, x = 1000
  // becomes 1000 * 640 / 1280 = 500.
  detail::WindowInfo info;
  if (!detail::GetWindowInfo(top, &info)) return false;
  int cw = info.rect.right - info.rect.left, ch = info.rect.bottom - info.rect.top;
  int ww = cw, wh = ch;
  if (info.sdl) SDL_GetWindowSize(info.sdl, &ww, &wh);
  long long px = x, py = y;
  if (ww > 0 && ww != cw) px = px * cw / ww;
  if (wh > 0 && wh != ch) py = py * ch / wh;
  // Positions outside the window are pulled to its nearest edge pixel, so a client 640 wide yields
  // 0 to 639.
  pt->x = static_cast<LONG>(std::clamp<long long>(px, 0, cw - 1));
  pt->y = static_cast<LONG>(std::clamp<long long>(py, 0, ch - 1));
  return true;
}

// Packs x into the low and y into the high 16 bits, as mouse messages carry them.
LPARAM PointParam(const POINT& p) {
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Takes a position in the top window's client area and remembers it in that form; the message
// carries the position that WindowAtPoint leaves in local for the window it finds.
void PostMouseMove(HWND top, const POINT& client) {
  g_input.mouse = client;
  g_mousePacked =
      static_cast<uint32_t>(client.x & 0xFFFF) | (static_cast<uint32_t>(client.y) << 16);
  POINT local = client;
  HWND target = detail::WindowAtPoint(top, &local);
  if (!target) return;
  WPARAM flags = MouseFlags();
  {
    // Like the system, keep one pending move: a newer position replaces it.
    Queue& q = Q();
    // The lock is held only for this block, because Post below takes the same lock through
    // PostInternal and a std::mutex cannot be taken twice by one thread.
    std::lock_guard<std::mutex> g(q.lock);
    size_t n = q.messages.size();
    if (n >= 2) {
      MSG& last = q.messages[n - 1];
      MSG& before = q.messages[n - 2];
      // Only a cursor and move pair at the very end of the queue is updated. A click queued after
      // the move prevents it, and so does a change in the buttons or modifiers, so moves are never
      // carried across other input.
      if (last.message == WM_MOUSEMOVE && last.hwnd == target && last.wParam == flags &&
          before.message == WM_SETCURSOR && before.hwnd == target) {
        last.lParam = PointParam(local);
        // PostInternal is bypassed here, so the time and position have to be brought up to date by
        // hand.
        last.time = GetTime();
        last.pt = client;
        return;
      }
    }
  }
  // These two are posted in this order because the check above looks for exactly this pair.
  Post(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  Post(target, WM_MOUSEMOVE, flags, PointParam(local));
}

void OnMotion(HWND top, int x, int y) {
  POINT client;
  if (ToClient(top, x, y, &client)) PostMouseMove(top, client);
}

void OnButton(HWND top, const SDL_MouseButtonEvent& e) {
  POINT client;
  if (!ToClient(top, e.x, e.y, &client)) return;
  // When the press or release comes at a new place, a move is posted first, so that the game sees
  // the pointer arrive before the button changes.
  if (client.x != g_input.mouse.x || client.y != g_input.mouse.y) PostMouseMove(top, client);
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // Windows numbers a button's down, up and double-click messages in a row, so base + 1 is the
  // release and base + 2 the double click.
  UINT base;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      g_input.left = down;
      base = WM_LBUTTONDOWN;
      break;
    case SDL_BUTTON_RIGHT:
      g_input.right = down;
      base = WM_RBUTTONDOWN;
      break;
    case SDL_BUTTON_MIDDLE:
      g_input.middle = down;
      base = WM_MBUTTONDOWN;
      break;
    default:
      return;
  }
  POINT local = client;
  HWND target = detail::WindowAtPoint(top, &local);
  detail::WindowInfo info;
  if (!target || !detail::GetWindowInfo(target, &info)) return;
  UINT message = base + 1;  // the button's up message
  if (down) {
    // The system counts clicks; every second one of a series is the double click.
    bool dbl = e.clicks >= 2 && e.clicks % 2 == 0 && (info.classStyle & CS_DBLCLKS);
    // A quick series of four presses gives down, double, down, double. A window class without
    // CS_DBLCLKS gets four plain downs.
    message = dbl ? base + 2 : base;
    Post(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
         MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
  }
  // The button state was changed above, so the flags of a press include its own button and those
  // of a release do not.
  Post(target, message, MouseFlags(), PointParam(local));
}

void OnWheel(const SDL_MouseWheelEvent& e) {
  // The precise amount wins when SDL gives one, so that smooth wheels and touchpads scroll by
  // parts of a notch: 0.5 notches become a delta of 60.
  float notches = e.preciseY != 0.0f ? e.preciseY : static_cast<float>(e.y);
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  long delta = std::lround(static_cast<double>(notches) * WHEEL_DELTA);
  // The delta travels as a signed 16-bit number in the high word; without the limit a larger one
  // would wrap and change direction.
  delta = std::clamp<long>(delta, -32768, 32767);
  HWND target = FocusTarget();
  if (delta == 0 || !target) return;
  Post(target, WM_MOUSEWHEEL,
       MAKEWPARAM(static_cast<WORD>(MouseFlags()), static_cast<WORD>(static_cast<int16_t>(delta))),
       PointParam(g_input.mouse));
}

// Keys and buttons released while another window has the focus may never be reported here and
// would stay held. No release messages are posted; the lock states and the mouse position stay as
// they are.
void ClearHeldInput() {
  std::memset(g_input.keys, 0, sizeof g_input.keys);
  g_input.left = g_input.right = g_input.middle = false;
}

void OnWindowEvent(HWND top, const SDL_WindowEvent& e) {
  detail::WindowInfo info;
  if (!detail::GetWindowInfo(top, &info)) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
      // A window being shown keeps the minimized state already recorded for it, while the cases
      // below for minimized and restored set it outright.
      detail::OnSystemShowState(top, true, info.minimized);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      detail::OnSystemShowState(top, false, false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      detail::OnSystemShowState(top, true, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      detail::OnSystemShowState(top, true, false);
      break;
    case SDL_WINDOWEVENT_EXPOSED: {
      Queue& q = Q();
      {
        // At most one paint message waits for a window; a burst of exposures would otherwise queue
        // many. The block ends before Post, which needs the lock itself.
        std::lock_guard<std::mutex> g(q.lock);
        for (const MSG& m : q.messages)
          if (m.hwnd == top && m.message == WM_PAINT) return;
      }
      Post(top, WM_PAINT, 0, 0);
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      // Closing begins as a system command. DefWindowProc turns it into WM_CLOSE and that into
      // DestroyWindow, so a window's own procedure can step in at either message.
      Post(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ClearHeldInput();
      break;
    default:
      break;
  }
}

void Translate(const SDL_Event& e) {
  // Events whose window id is not known go to the main window. The result can still be null, so
  // the cases below test it.
  auto topOf = [](uint32_t windowId) {
    HWND h = detail::WindowFromSdlId(windowId);
    return h ? h : GetMainWindow();
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(e.key);
      break;
    case SDL_TEXTINPUT:
      OnText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (HWND top = topOf(e.motion.windowID)) OnMotion(top, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (HWND top = topOf(e.button.windowID)) OnButton(top, e.button);
      break;
    case SDL_MOUSEWHEEL:
      OnWheel(e.wheel);
      break;
    case SDL_WINDOWEVENT:
      if (HWND top = topOf(e.window.windowID)) OnWindowEvent(top, e.window);
      break;
    case SDL_QUIT:
      // Without a main window nobody could answer a close command, so the quit is set directly,
      // with exit code 0.
      if (HWND main = GetMainWindow())
        Post(main, WM_SYSCOMMAND, SC_CLOSE, 0);
      else
        PostQuitMessage(0);
      break;
    default:
      break;
  }
}

// Takes in the system's pending events.
void Pump() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
  }
  detail::AnimateCursor();
}

// Takes the oldest message that matches and leaves those it skips in their places. With remove
// false the message stays queued and the next call finds it again.
bool TakeQueued(MSG* msg, HWND hwnd, UINT minMsg, UINT maxMsg, bool remove) {
  Queue& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
    if (!Matches(*it, hwnd, minMsg, maxMsg)) continue;
    *msg = *it;
    if (remove) q.messages.erase(it);
    return true;
  }
  // Reached only when no queued message matches, so a quit does not overtake matching messages.
  // The window and range filters do not apply to it, and a peek without removal leaves it set.
  if (q.quit) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(q.quitCode);
    msg->time = GetTime();
    if (remove) q.quit = false;
    return true;
  }
  return false;
}

// A pending quit counts as work too, so that a waiting loop wakes up to end.
bool HasWork() {
  Queue& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  return q.quit || !q.messages.empty();
}

}  // namespace

namespace detail {

// Every post ends here. The time and position of the message passed in are overwritten; the other
// fields are kept.
void PostInternal(const MSG& msg) {
  MSG m = msg;
  m.time = GetTime();
  uint32_t packed = g_mousePacked;
  // Undoes the packing of PostMouseMove: 0x00C8012C is x = 300 and y = 200.
  m.pt = POINT{static_cast<LONG>(packed & 0xFFFF), static_cast<LONG>(packed >> 16)};
  Queue& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  q.messages.push_back(m);
}

// Removes what is queued for one window. A pending quit belongs to no window and stays.
void DropMessagesFor(HWND hwnd) {
  Queue& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  std::erase_if(q.messages, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

// Input can wait in three places: this queue, SDL's own queue and the held state. All three are
// emptied, or leftovers of one would show up after the reset. Accelerator tables have their own
// call.
void ResetInput() {
  {
    Queue& q = Q();
    std::lock_guard<std::mutex> g(q.lock);
    q.messages.clear();
    q.quit = false;
    q.quitCode = 0;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  g_input = Input{};
  g_mousePacked = 0;
}

void DestroyAllAcceleratorTables() { g_accelerators.clear(); }

}  // namespace detail

bool PeekMessage(MSG* msg, HWND hwnd, UINT minMsg, UINT maxMsg, UINT removeFlags) {
  if (!msg) return false;
  bool remove = (removeFlags & PM_REMOVE) != 0;
  // System events are taken in only when the queue has no match, so messages already waiting are
  // served first. After the pump the queue is searched once more for what the events brought.
  if (TakeQueued(msg, hwnd, minMsg, maxMsg, remove)) return true;
  Pump();
  return TakeQueued(msg, hwnd, minMsg, maxMsg, remove);
}

bool GetMessage(MSG* msg, HWND hwnd, UINT minMsg, UINT maxMsg) {
  while (!PeekMessage(msg, hwnd, minMsg, maxMsg, PM_REMOVE)) WaitMessage();
  // WM_QUIT is still written to msg, so the caller can read the exit code from its wParam.
  return msg->message != WM_QUIT;
}

void WaitMessage() {
  for (;;) {
    if (HasWork()) return;
    // Work is checked before and after the pump, because the pump itself may post what the caller
    // is waiting for.
    Pump();
    if (HasWork()) return;
    // Wake for the next cursor frame, and now and then for messages posted by other threads.
    uint32_t wait = std::min<uint32_t>(detail::MillisecondsToNextCursorFrame(), 50);
    // With a null event SDL only waits and leaves the event in its queue, so the next round's Pump
    // translates it. The minimum of 1 ms keeps the loop from spinning when a cursor frame is
    // already due.
    if (SDL_WasInit(SDL_INIT_VIDEO))
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<uint32_t>(wait, 1)));
    else
      SDL_Delay(std::max<uint32_t>(wait, 1));
  }
}

bool WaitMessageFor(uint32_t dwMilliseconds) {
  const uint64_t deadline = SDL_GetTicks64() + dwMilliseconds;
  for (;;) {
    if (HasWork()) return true;
    Pump();
    if (HasWork()) return true;
    const uint64_t now = SDL_GetTicks64();
    // Tested after the pump, so even a wait of 0 ms takes in the pending events once.
    if (now >= deadline) return false;
    uint32_t wait = std::min<uint32_t>(detail::MillisecondsToNextCursorFrame(), 50);
    // Cuts the last sleep to the time left: with no events and no cursor frame due, a wait of 120
    // ms sleeps about 50, 50 and 20.
    wait = static_cast<uint32_t>(std::min<uint64_t>(wait, deadline - now));
    if (SDL_WasInit(SDL_INIT_VIDEO))
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<uint32_t>(wait, 1)));
    else
      SDL_Delay(std::max<uint32_t>(wait, 1));
  }
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed; such a message can be read from the queue, but DispatchMessage calls
  // no procedure for it.
  if (hwnd && !IsWindow(hwnd)) return false;
  Post(hwnd, message, wParam, lParam);
  return true;
}

// Calls the window's procedure directly on the caller's thread, past the queue, and returns its
// answer. An unknown window or one without a procedure gives 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  detail::WindowInfo info;
  if (!detail::GetWindowInfo(hwnd, &info) || !info.proc) return 0;
  return info.proc(hwnd, message, wParam, lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd || msg->message == WM_QUIT) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Only reports whether this is a key message. OnKey and OnText have already queued the characters,
// so nothing is posted here.
bool TranslateMessage(const MSG* msg) {
  if (!msg) return false;
  UINT m = msg->message;
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// The quit stays set until a read with removal takes it; a second call before that replaces the
// exit code.
void PostQuitMessage(int exitCode) {
  Queue& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  q.quit = true;
  q.quitCode = exitCode;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // Windows keeps the low four bits of a system command for its own use, so they are masked
      // off before comparing.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Sent as a message instead of destroying the window here, so that the window's
          // procedure can ask or refuse first.
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        default:
          break;  // the window has a fixed size and place
      }
      return 0;
    case WM_SYSKEYDOWN:
      // F10 and other keys also arrive as WM_SYSKEYDOWN, so both the key and the Alt flag are
      // checked.
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_BIT))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETCURSOR: {
      detail::WindowInfo info;
      // Gives the class cursor only over the client area. A procedure that sets its own cursor
      // must handle the message before it gets here.
      if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT &&
          detail::GetWindowInfo(hwnd, &info) && info.classCursor) {
        SetCursor(info.classCursor);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Copies the entries, so the caller's array may go away afterwards. The handle is a number in
// pointer form, looked up in g_accelerators and never to be dereferenced.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  uintptr_t id = detail::NewHandleId();
  g_accelerators[id].assign(entries, entries + count);
  return reinterpret_cast<HACCEL>(id);
}

bool DestroyAcceleratorTable(HACCEL table) {
  return g_accelerators.erase(reinterpret_cast<uintptr_t>(table)) > 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
  auto it = g_accelerators.find(reinterpret_cast<uintptr_t>(table));
  if (it == g_accelerators.end() || !IsWindow(hwnd)) return 0;
  // The keys held when the key went down, not now: by the time a slow frame takes the message
  // its modifier may have been let go.
  const BYTE held = msg->modifiers;
  for (const ACCEL& a : it->second) {
    // Entries that name a character instead of a virtual key are skipped, since only key-down
    // messages get this far.
    if (!(a.fVirt & FVIRTKEY) || a.key != msg->wParam) continue;
    // The modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
    if ((a.fVirt & (FSHIFT | FCONTROL | FALT)) != held) continue;
    // The 1 in the high word marks the command as coming from an accelerator. The command runs
    // before this returns, and the table is not touched afterwards, so its handler may destroy it.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  bool down = g_input.keys[virtualKey];
  // Mouse buttons have virtual-key codes too, but their state is kept outside the key table.
  if (virtualKey == VK_LBUTTON) down = g_input.left;
  if (virtualKey == VK_RBUTTON) down = g_input.right;
  if (virtualKey == VK_MBUTTON) down = g_input.middle;
  bool toggled = (virtualKey == VK_CAPITAL && g_input.capsLock) ||
                 (virtualKey == VK_NUMLOCK && g_input.numLock) ||
                 (virtualKey == VK_SCROLL && g_input.scrollLock);
  // The top bit means held, which makes the result negative, and the lowest bit means that a lock
  // key is on.
  return static_cast<int16_t>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

// Pumps first to get the newest state. This can queue messages, which stay there for the next
// read.
int16_t GetAsyncKeyState(int virtualKey) {
  Pump();
  return GetKeyState(virtualKey);
}

// Gives the position of the last translated mouse event, in client coordinates and not in those of
// the screen.
bool GetCursorPos(POINT* pt) {
  if (!pt) return false;
  *pt = g_input.mouse;
  return true;
}

// ---- test hooks ----

namespace inject {

namespace {
// The field must point into the event itself, because the id is written before SDL copies the
// event into its queue. Without a real window the id stays 0. A null field suits events that carry
// none.
bool PushTo(SDL_Event& e, uint32_t* windowIdField) {
  if (!detail::EnsureVideo()) return false;
  detail::WindowInfo info;
  if (detail::GetWindowInfo(GetMainWindow(), &info) && info.sdl && windowIdField)
    *windowIdField = SDL_GetWindowID(info.sdl);
  return SDL_PushEvent(&e) == 1;
}
}  // namespace

bool Key(const char* key, bool down, bool repeat, bool numLock) {
  if (!detail::EnsureVideo()) return false;
  SDL_Keycode sym = SDL_GetKeyFromName(key);
  SDL_Scancode sc = SDL_GetScancodeFromName(key);
  // Some names are known only as a key symbol, so the place is then looked up from the symbol; a
  // name that gives neither is refused.
  if (sc == SDL_SCANCODE_UNKNOWN) sc = SDL_GetScancodeFromKey(sym);
  if (sym == SDLK_UNKNOWN && sc == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  // OnKey reads all the lock states from this field, so an injected key also reports Caps Lock and
  // Scroll Lock as off.
  e.key.keysym.mod = numLock ? KMOD_NUM : KMOD_NONE;
  return PushTo(e, &e.key.windowID);
}

bool Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed buffer, so longer text is cut to fit; null is sent as an empty string.
  SDL_strlcpy(e.text.text, utf8 ? utf8 : "", sizeof e.text.text);
  return PushTo(e, &e.text.windowID);
}

// The position is in pixels of the real window, and ToClient scales it as it would a real one.
bool MouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return PushTo(e, &e.motion.windowID);
}

bool MouseButton(int button, bool down, int clicks, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // OnButton reads the double click from this count: a press with 2 is one, for a class that has
  // CS_DBLCLKS.
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  return PushTo(e, &e.button.windowID);
}

bool MouseWheel(int notches, float precise) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  // OnWheel uses this whenever it is not zero; pass 0 to have the whole notches count.
  e.wheel.preciseY = precise;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return PushTo(e, &e.wheel.windowID);
}

bool Window(WindowEvent event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  switch (event) {
    case WindowEvent::Shown:
      e.window.event = SDL_WINDOWEVENT_SHOWN;
      break;
    case WindowEvent::Hidden:
      e.window.event = SDL_WINDOWEVENT_HIDDEN;
      break;
    case WindowEvent::Minimized:
      e.window.event = SDL_WINDOWEVENT_MINIMIZED;
      break;
    case WindowEvent::Restored:
      e.window.event = SDL_WINDOWEVENT_RESTORED;
      break;
    case WindowEvent::Exposed:
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      break;
    case WindowEvent::Close:
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      break;
    case WindowEvent::FocusLost:
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
  }
  return PushTo(e, &e.window.windowID);
}

bool Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return PushTo(e, nullptr);
}

// Resizes only the real window, so that the scaling in ToClient comes into play. The size is read
// back because the system may not grant the one asked for; false then tells the test so.
bool RealWindowSize(int width, int height) {
  detail::WindowInfo info;
  if (!detail::GetWindowInfo(GetMainWindow(), &info) || !info.sdl) return false;
  SDL_SetWindowSize(info.sdl, width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(info.sdl, &w, &h);
  return w == width && h == height;
}

}  // namespace inject

}  // namespace plat
