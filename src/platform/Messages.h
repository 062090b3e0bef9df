// The message queue of the game's main thread, fed from SDL's events.
//
// Input becomes the window messages the game's modes and dialogs handle, packed as they expect:
// - WM_KEYDOWN / WM_KEYUP: the virtual-key code in wParam (VK_SHIFT and VK_CONTROL for either
//   side, letters 'A'..'Z', digits '0'..'9', numpad, F-keys, OEM keys); lParam holds a repeat
//   count of 1, the extended-key bit, bit 30 for a key that was already down (auto-repeat) and
//   bit 31 on release. While Alt (without Ctrl) is held, and for F10, they come as
//   WM_SYSKEYDOWN / WM_SYSKEYUP.
// - WM_CHAR: the typed character after the keyboard layout, in Windows-1252 ('?' for characters
//   it does not have), from the system's text input; Backspace (8), Tab (9), Enter (13, 10 with
//   Ctrl), Escape (27) and Ctrl+letter (1..26) give their control characters right after the
//   key-down. Text typed with the left Alt held comes as WM_SYSCHAR.
// - Mouse messages: x and y of the client area (the size the window was made with, scaled from
//   the real window) in the low and high words of lParam, MK_* flags in wParam; WM_SETCURSOR
//   (wParam the window, lParam HTCLIENT and the mouse message) before moves and presses. A double
//   click (two presses close in time and place, class style CS_DBLCLKS) comes as down, up,
//   double-click, up. WM_MOUSEWHEEL has the signed delta, WHEEL_DELTA (120) per notch, in the
//   high word of wParam.
// - WM_SIZE when the window is minimised, hidden or restored; WM_SYSCOMMAND SC_CLOSE when the
//   system asks the window to close; WM_PAINT when it needs drawing again.
// Keyboard messages go to the focus window, mouse messages to the window under the pointer.
// Messages that come from the system are posted, so a window procedure sees them in order from
// the message loop; SendMessage calls the procedure at once.
#pragma once

#include <cstdint>

#include "platform/WinMessages.h"

namespace plat {

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Looks for a message for `hwnd` (null: any) whose number lies in [minMsg, maxMsg] (both 0: any),
// after taking in the system's pending events. WM_QUIT is returned once the posted messages before
// it are gone. True when a message was found.
bool PeekMessage(MSG* msg, HWND hwnd, UINT minMsg, UINT maxMsg, UINT removeFlags);
// Waits for a message; false exactly when it is WM_QUIT (whose wParam is the exit code).
bool GetMessage(MSG* msg, HWND hwnd, UINT minMsg, UINT maxMsg);
// Blocks until a message or an event is waiting (an animated cursor keeps moving meanwhile).
void WaitMessage();
// The same for at most dwMilliseconds; true when a message or an event is waiting.
bool WaitMessageFor(uint32_t dwMilliseconds);
// Queues a message. Null hwnd: a message for the thread, returned by the loop but dispatched
// nowhere; such messages and PostQuitMessage may come from any thread, messages for a window
// from the main thread. False for an unknown window.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure now; 0 for an unknown window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hands a message to its window's procedure (not WM_QUIT, not thread messages).
LRESULT DispatchMessage(const MSG* msg);
// Characters are made from the text input as the events arrive, so this only reports whether the
// message is a key message.
bool TranslateMessage(const MSG* msg);
// Posts WM_QUIT with the exit code.
void PostQuitMessage(int exitCode);

// What a window procedure returns for the messages it leaves alone:
// - WM_CLOSE destroys the window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE, SC_MINIMIZE and
//   SC_RESTORE minimise and restore (wParam & 0xFFF0 is compared); Alt+F4 (WM_SYSKEYDOWN) sends
//   WM_SYSCOMMAND SC_CLOSE;
// - WM_SETCURSOR in the client area sets the class cursor and returns TRUE;
// - everything else returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Accelerator tables: a key-down (or Alt key-down) that matches an entry, with exactly its
// Shift, Ctrl and Alt state, is sent to the window as WM_COMMAND with the command in the low word
// and 1 in the high word of wParam; TranslateAccelerator then returns non-zero and the loop does
// not dispatch the key.
[[nodiscard]] HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
bool DestroyAcceleratorTable(HACCEL table);
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

// The keyboard and mouse-button state as the last events left it: bit 15 (the result is negative)
// while the key is down; bit 0 is the toggle state of Caps Lock, Num Lock and Scroll Lock.
// VK_SHIFT, VK_CONTROL and VK_MENU are down while either side is; VK_LBUTTON, VK_RBUTTON and
// VK_MBUTTON are the mouse buttons. Both functions answer from the same live state; the
// asynchronous one takes in pending events first. Main thread only.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
// The last mouse position in client coordinates of the top-level window.
bool GetCursorPos(POINT* pt);

// Test hooks: make the events a person would make, addressed to the top-level window. They go
// through SDL's event queue and are turned into messages by the next Peek/Get, as real input is.
namespace inject {
// `key` is SDL's key name: "A", "1", "Escape", "Return", "Left Shift", "Right Ctrl", "Left Alt",
// "F4", "Keypad +", "Keypad 7", "Pause", "PageUp", "=", "-", "Left", ... `numLock` is the
// Num Lock state carried by the event.
bool Key(const char* key, bool down, bool repeat = false, bool numLock = true);
// Text the keyboard layout made (UTF-8).
bool Text(const char* utf8);
// Pointer position in pixels of the real window.
bool MouseMove(int x, int y);
// button: 1 left, 2 middle, 3 right; clicks: 1 for a single press, 2 for the second of a double
// click (as the system counts them).
bool MouseButton(int button, bool down, int clicks, int x, int y);
// Notches away from the user are positive; `precise` (0: use notches) allows fractions.
bool MouseWheel(int notches, float precise = 0.0f);
enum class WindowEvent { Shown, Hidden, Minimized, Restored, Exposed, Close, FocusLost };
bool Window(WindowEvent event);
// The system's request to end the program (a signal, the session ending).
bool Quit();
// Gives the top-level window's real surface another size than its client area (as a desktop
// that scales the window would), so mouse coordinates must be scaled.
bool RealWindowSize(int width, int height);
}  // namespace inject

}  // namespace plat
