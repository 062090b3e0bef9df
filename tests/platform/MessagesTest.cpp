/*
 * Feeds keyboard, text, mouse and window events in through the inject calls and checks the
 * Win32-style messages that come out. Drain takes the waiting messages off the queue without
 * handing them to the window, and Only picks the kinds a test cares about. Log holds what reached
 * the window procedure itself, through a dispatch or a direct send. Keys, buttons and focus keep
 * their state from one step to the next, so a test lets go of a key before a step that must not
 * see it held.
 */
#include <string>

#include "platform/Cursor.h"
#include "support/WindowTestSupport.h"

using namespace plat;

namespace {

bool Press(const char* key) { return inject::Key(key, true); }
bool Release(const char* key) { return inject::Key(key, false); }

// The fields of a key message's lParam. Pressing an extended key gives 0x01000001 and releasing it
// 0xC1000001.
constexpr uint32_t kRepeatOne = 1;
constexpr uint32_t kExtended = 1u << 24;
constexpr uint32_t kAltDown = 1u << 29;
constexpr uint32_t kWasDown = 1u << 30;
constexpr uint32_t kUp = 1u << 31;

// A release sets bit 31, so the value is cut to 32 unsigned bits before it is compared; a
// sign-extended 64-bit LPARAM would not equal the masks.
uint32_t Bits(LPARAM lp) { return static_cast<uint32_t>(lp); }

}  // namespace

using MessagesTest = WindowTest;

TEST_F(MessagesTest, KeysGiveTheirVirtualKeyCodes) {
  MakeMainWindow();
  struct Case {
    const char* key;
    int vk;
    bool extended;
  };
  // Where two keys share a code, the extended flag can tell them apart: Return and Keypad Enter
  // both give VK_RETURN, the two Ctrl keys VK_CONTROL. The two Shift keys give the same code and
  // the same flag.
  const Case cases[] = {
      {"A", 'A', false},
      {"Z", 'Z', false},
      {"5", '5', false},
      {"0", '0', false},
      {"F1", VK_F1, false},
      {"F4", VK_F4, false},
      {"F12", VK_F12, false},
      {"Escape", VK_ESCAPE, false},
      {"Return", VK_RETURN, false},
      {"Keypad Enter", VK_RETURN, true},
      {"Space", VK_SPACE, false},
      {"Backspace", VK_BACK, false},
      {"Tab", VK_TAB, false},
      {"Left Shift", VK_SHIFT, false},
      {"Right Shift", VK_SHIFT, false},
      {"Left Ctrl", VK_CONTROL, false},
      {"Right Ctrl", VK_CONTROL, true},
      {"Pause", VK_PAUSE, false},
      {"PageUp", VK_PRIOR, true},
      {"PageDown", VK_NEXT, true},
      {"Home", VK_HOME, true},
      {"End", VK_END, true},
      {"Insert", VK_INSERT, true},
      {"Delete", VK_DELETE, true},
      {"Left", VK_LEFT, true},
      {"Up", VK_UP, true},
      {"Right", VK_RIGHT, true},
      {"Down", VK_DOWN, true},
      {"Keypad +", VK_ADD, false},
      {"Keypad -", VK_SUBTRACT, false},
      {"Keypad *", VK_MULTIPLY, false},
      {"Keypad /", VK_DIVIDE, true},
      {"Keypad 7", VK_NUMPAD0 + 7, false},
      {"Keypad 0", VK_NUMPAD0, false},
      {"=", VK_OEM_PLUS, false},
      {"-", VK_OEM_MINUS, false},
      {",", VK_OEM_COMMA, false},
      {"[", VK_OEM_4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(Press(c.key));
    ASSERT_TRUE(Release(c.key));
    // The filter is needed because keys such as Return, Tab and Escape also put a WM_CHAR between
    // their press and release.
    auto keys = Only(Drain(), {WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(c.vk));
    // The whole value is compared, not single bits, so a stray Alt or was-down flag on a fresh
    // press fails here.
    EXPECT_EQ(Bits(keys[0].lParam), kRepeatOne | (c.extended ? kExtended : 0));
    EXPECT_EQ(keys[1].message, WM_KEYUP);
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(c.vk));
    EXPECT_EQ(Bits(keys[1].lParam), kRepeatOne | (c.extended ? kExtended : 0) | kWasDown | kUp);
  }
}

// Num Lock travels with each injected event, so no press of the key itself is needed. With it off,
// Keypad 7 changes from VK_NUMPAD0 + 7 to VK_HOME, and the toggle read at the end follows the
// events.
TEST_F(MessagesTest, NumpadWithoutNumLockGivesNavigationKeys) {
  MakeMainWindow();
  inject::Key("Keypad 7", true, false, /*numLock=*/false);
  inject::Key("Keypad 9", true, false, false);
  inject::Key("Keypad .", true, false, false);
  auto keys = Only(Drain(), {WM_KEYDOWN});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_HOME));
  EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_PRIOR));
  EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>(VK_DELETE));
  EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 0);
}

TEST_F(MessagesTest, AutoRepeatMarksTheKeyAsAlreadyDown) {
  MakeMainWindow();
  inject::Key("Left", true);
  inject::Key("Left", true, /*repeat=*/true);
  auto keys = Only(Drain(), {WM_KEYDOWN});
  ASSERT_EQ(keys.size(), 2u);
  // A repeat is another WM_KEYDOWN with no WM_KEYUP before it; bit 30 is what lets a handler tell
  // it from the first press.
  EXPECT_EQ(Bits(keys[0].lParam) & kWasDown, 0u);
  EXPECT_EQ(Bits(keys[1].lParam) & kWasDown, kWasDown);
}

// Each character gives one message, not each UTF-8 byte: the four bytes of the character beyond 16
// bits become a single '?'.
TEST_F(MessagesTest, TypedTextBecomesWindows1252Characters) {
  MakeMainWindow();
  struct Case {
    const char* utf8;
    std::vector<WPARAM> chars;
  };
  // The broken case is written as two literals because a hex escape takes in every hex digit after
  // it, and the 'a' would be read as part of the number.
  const Case cases[] = {
      {"r", {'r'}},
      {"R", {'R'}},
      {"Yn", {'Y', 'n'}},
      {"\xC3\xA9", {0xE9}},         // e acute
      {"\xE2\x82\xAC", {0x80}},     // euro sign, 0x80 in the code page
      {"\xE4\xB8\xAD", {'?'}},      // a character the code page does not have
      {"\xF0\x9F\x98\x80", {'?'}},  // beyond 16 bits
      {"\xFF"
       "a",
       {'?', 'a'}},  // broken UTF-8 does not swallow what follows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    ASSERT_TRUE(inject::Text(c.utf8));
    auto chars = Only(Drain(), {WM_CHAR});
    ASSERT_EQ(chars.size(), c.chars.size());
    for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(chars[i].wParam, c.chars[i]);
  }
}

TEST_F(MessagesTest, ControlKeysFollowTheirKeyDownWithTheirCharacter) {
  MakeMainWindow();
  struct Case {
    const char* key;
    bool ctrl;
    int ch;
  };
  // Ctrl with a letter gives the letter's place in the alphabet, S being 19 and E being 5. Ctrl
  // also turns Return's 13 into 10.
  const Case cases[] = {
      {"Backspace", false, 8}, {"Return", false, 13}, {"Keypad Enter", false, 13},
      {"Return", true, 10},    {"Escape", false, 27}, {"Tab", false, 9},
      {"S", true, 19},         {"E", true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.ctrl) Press("Left Ctrl");
    Press(c.key);
    Release(c.key);
    if (c.ctrl) Release("Left Ctrl");
    auto all = Drain();
    auto seq = Only(all, {WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // (Ctrl down) key down, character, key up (Ctrl up)
    size_t at = c.ctrl ? 1 : 0;
    // A lower bound, because Ctrl's own release follows: with Ctrl the sequence has five messages
    // and at + 3 is four.
    ASSERT_GE(seq.size(), at + 3);
    EXPECT_EQ(seq[at].message, WM_KEYDOWN);
    EXPECT_EQ(seq[at + 1].message, WM_CHAR);
    EXPECT_EQ(seq[at + 1].wParam, static_cast<WPARAM>(c.ch));
    EXPECT_EQ(seq[at + 2].message, WM_KEYUP);
  }
  // Plain letters get their characters from the text input only.
  Press("S");
  EXPECT_TRUE(Only(Drain(), {WM_CHAR}).empty());
}

// Covers both halves of a shortcut: which messages the keys become while Alt is held, and which of
// those the accelerator table accepts. Translation works on the message it is given, so the
// drained messages can be passed to it one by one.
TEST_F(MessagesTest, AltMakesSystemKeysAndTheAcceleratorSendsItsCommand) {
  HWND hwnd = MakeMainWindow();
  ACCEL alt_x{static_cast<BYTE>(FALT | FVIRTKEY), 'X', 40001};
  HACCEL table = CreateAcceleratorTable(&alt_x, 1);
  ASSERT_NE(table, nullptr);

  Press("Left Alt");
  Press("X");
  inject::Text("x");
  auto all = Drain();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(all[0].wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_EQ(all[1].message, WM_SYSKEYDOWN);
  EXPECT_EQ(all[1].wParam, static_cast<WPARAM>('X'));
  EXPECT_EQ(Bits(all[1].lParam) & kAltDown, kAltDown);
  EXPECT_EQ(all[2].message, WM_SYSCHAR);  // the mode never sees an 'x' typed with Alt

  EXPECT_EQ(TranslateAccelerator(hwnd, table, &all[0]), 0);
  // The command is sent straight to the window procedure, which is why it is in the log although
  // nothing was dispatched. The 1 in its high word marks an accelerator as the source.
  ASSERT_NE(TranslateAccelerator(hwnd, table, &all[1]), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].message, WM_COMMAND);
  EXPECT_EQ(LOWORD(Log()[0].wParam), 40001);
  EXPECT_EQ(HIWORD(Log()[0].wParam), 1);

  // A frame slow enough to take Alt+X only after both keys were let go still sees the Alt that
  // was held when X went down.
  Release("X");
  Release("Left Alt");
  (void)Drain();
  // Without this the command from the first half would still be counted in the size check below.
  Log().clear();
  Press("Left Alt");
  Press("X");
  Release("X");
  Release("Left Alt");
  auto late = Only(Drain(), {WM_SYSKEYDOWN});
  ASSERT_EQ(late.size(), 2u);
  ASSERT_NE(TranslateAccelerator(hwnd, table, &late[1]), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(LOWORD(Log()[0].wParam), 40001);

  // X without Alt, or with Ctrl as well, is no accelerator.
  Press("X");
  auto plain = Only(Drain(), {WM_KEYDOWN});
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(TranslateAccelerator(hwnd, table, &plain[0]), 0);
  Release("X");
  Press("Left Ctrl");
  Press("Left Alt");
  Press("X");
  auto ctrlAlt = Only(Drain(), {WM_KEYDOWN, WM_SYSKEYDOWN});
  // Ctrl, Alt and X each leave one key-down, so X is at index 2.
  ASSERT_EQ(ctrlAlt.size(), 3u);
  EXPECT_EQ(ctrlAlt[2].message, WM_KEYDOWN);  // Ctrl+Alt is not a system key
  EXPECT_EQ(TranslateAccelerator(hwnd, table, &ctrlAlt[2]), 0);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
}

// Runs a message loop so that the window procedure gets the F4 press. From there each step sets
// off the next: the system command leads to the close, the close to the destroy, and the destroy
// to the quit that ends the loop.
TEST_F(MessagesTest, AltF4ClosesTheWindowThroughTheDefaultProcedure) {
  HWND hwnd = MakeMainWindow();
  Press("Left Alt");
  Press("F4");
  MSG m;
  int quitCode = -1;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  // GetMessage returns false on WM_QUIT but still fills in the message, whose wParam is the exit
  // code.
  quitCode = static_cast<int>(m.wParam);
  EXPECT_EQ(quitCode, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  std::vector<UINT> seen;
  // The dispatched key messages are in the log as well, so only the closing steps are kept and
  // their order compared.
  for (const Received& r : Log())
    if (r.message == WM_SYSCOMMAND || r.message == WM_CLOSE || r.message == WM_DESTROY)
      seen.push_back(r.message);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(MessagesTest, KeyStateFollowsTheKeyboard) {
  MakeMainWindow();
  Press("Right Ctrl");
  Press("Left Shift");
  inject::MouseButton(1, true, 1, 10, 10);
  // A held key sets the top bit of the 16-bit result and so reads as negative; the lowest bit is
  // the toggle, which the Num Lock check masks for.
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);  // takes in the events itself
  EXPECT_LT(GetKeyState(VK_RCONTROL), 0);
  EXPECT_EQ(GetKeyState(VK_LCONTROL), 0);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(GetKeyState(VK_MENU), 0);
  EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 1);  // the injected events carry Num Lock on
  Release("Right Ctrl");
  inject::MouseButton(1, false, 1, 10, 10);
  // The async call comes first because it takes in the two releases; the GetKeyState calls after
  // it rely on that.
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  // Losing the focus lets go of everything held.
  inject::Window(inject::WindowEvent::FocusLost);
  Drain();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  // Key codes run from 0 to 255, and one step outside at either end reads as a key that is up.
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(256), 0);
}

TEST_F(MessagesTest, MouseMessagesPackClientCoordinatesAndFlags) {
  HWND hwnd = MakeMainWindow();
  inject::MouseMove(100, 200);
  auto all = Drain();
  // One move gives two messages, the cursor request ahead of the move itself. The request carries
  // the hit test in its low word and the message it announces in its high word.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].message, WM_SETCURSOR);
  EXPECT_EQ(all[0].wParam, reinterpret_cast<WPARAM>(hwnd));
  EXPECT_EQ(LOWORD(all[0].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(all[0].lParam), WM_MOUSEMOVE);
  EXPECT_EQ(all[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(LOWORD(all[1].lParam), 100);
  EXPECT_EQ(HIWORD(all[1].lParam), 200);
  EXPECT_EQ(all[1].wParam, 0u);

  Press("Left Shift");
  Press("Left Ctrl");
  inject::MouseButton(3, true, 1, 1023, 767);  // moved as well: a move comes first
  auto presses = Only(Drain(), {WM_MOUSEMOVE, WM_RBUTTONDOWN});
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(presses[1].message, WM_RBUTTONDOWN);
  // The flags describe the state after the event: a press already counts its own button, and the
  // release further down no longer does.
  EXPECT_EQ(presses[1].wParam, MK_RBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(GET_X_LPARAM(presses[1].lParam), 1023);
  EXPECT_EQ(GET_Y_LPARAM(presses[1].lParam), 767);
  POINT pt;
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt.x, 1023);
  EXPECT_EQ(pt.y, 767);

  // A press outside the client area (the system may report one while a button is held) is
  // kept inside it.
  inject::MouseButton(3, false, 1, -5, 900);
  auto up = Only(Drain(), {WM_RBUTTONUP});
  ASSERT_EQ(up.size(), 1u);
  // In a client area of 1024 by 768, x is raised from -5 to 0 and y lowered from 900 to 767, the
  // last row. The signed macros would show an unclamped x as -5, where LOWORD would give 65531.
  EXPECT_EQ(GET_X_LPARAM(up[0].lParam), 0);
  EXPECT_EQ(GET_Y_LPARAM(up[0].lParam), 767);
  EXPECT_EQ(up[0].wParam, MK_SHIFT | MK_CONTROL);
}

TEST_F(MessagesTest, MouseCoordinatesAreScaledToTheClientArea) {
  MakeMainWindow();
  // The real window is twice the client size each way, so 1000, 600 becomes 500, 300. The corner
  // 2047, 1535 scales to 1023.5, 767.5 and must round down, as rounding up would fall outside the
  // client area.
  ASSERT_TRUE(inject::RealWindowSize(2048, 1536));
  inject::MouseMove(1000, 600);
  auto moves = Only(Drain(), {WM_MOUSEMOVE});
  inject::MouseButton(1, true, 1, 2047, 1535);
  for (const MSG& m : Only(Drain(), {WM_MOUSEMOVE, WM_LBUTTONDOWN})) moves.push_back(m);
  // The first move, the move that the press brings with it, and the press at index 2.
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(LOWORD(moves[0].lParam), 500);
  EXPECT_EQ(HIWORD(moves[0].lParam), 300);
  EXPECT_EQ(LOWORD(moves[2].lParam), 1023);
  EXPECT_EQ(HIWORD(moves[2].lParam), 767);
}

TEST_F(MessagesTest, MovesWaitingInTheQueueAreMergedIntoTheLatest) {
  MakeMainWindow();
  inject::MouseMove(1, 1);
  inject::MouseMove(2, 2);
  inject::MouseMove(3, 4);
  auto moves = Only(Drain(), {WM_MOUSEMOVE, WM_SETCURSOR});
  // One cursor request and one move remain of three injected moves, as nothing was drained between
  // them. Only the last position survives.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(LOWORD(moves[1].lParam), 3);
  EXPECT_EQ(HIWORD(moves[1].lParam), 4);
}

TEST_F(MessagesTest, DoubleClicksComeAsDownUpDoubleClickUp) {
  struct Case {
    int button;
    UINT style;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {1,
       CS_DBLCLKS,
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
        WM_LBUTTONUP}},
      {3,
       CS_DBLCLKS,
       {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP, WM_RBUTTONDOWN,
        WM_RBUTTONUP}},
      {2,
       CS_DBLCLKS,
       {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP, WM_MBUTTONDOWN,
        WM_MBUTTONUP}},
      // A class without double clicks gets plain presses.
      {1,
       0,
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The double-click style belongs to the window class, so each case starts from fresh windowing
    // and makes its window with its own style.
    ShutdownWindowing();
    MakeMainWindow(c.style);
    for (int clicks = 1; clicks <= 3; ++clicks) {  // a triple click: the third is a press again
      // The click count comes with the event, so no timing is involved. A count of 2 gives the
      // double click if the class asks for it, and 3 is a plain press.
      inject::MouseButton(c.button, true, clicks, 50, 60);
      inject::MouseButton(c.button, false, clicks, 50, 60);
    }
    auto all = Drain();
    std::vector<UINT> got;
    // The down, up and double-click codes of the three buttons lie next to each other, so one
    // range takes them all and leaves out WM_MOUSEMOVE, which is just below it.
    for (const MSG& m : all)
      if (m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK) {
        got.push_back(m.message);
        EXPECT_EQ(LOWORD(m.lParam), 50);
        EXPECT_EQ(HIWORD(m.lParam), 60);
      }
    EXPECT_EQ(got, c.expected);
    // Each press is announced with WM_SETCURSOR naming it.
    auto cursors = Only(all, {WM_SETCURSOR});
    ASSERT_GE(cursors.size(), 3u);
    // Index 4 is the third press. That the last cursor request names it also shows that the
    // release after it adds none.
    EXPECT_EQ(HIWORD(cursors.back().lParam), c.expected[4]);
  }
}

TEST_F(MessagesTest, WheelDeltaIsSignedInTheHighWord) {
  MakeMainWindow();
  struct Case {
    int notches;
    float precise;
    int delta;
  };
  // A precise amount, when there is one, replaces the whole notches: -1 with -0.25 gives -0.25 *
  // 120 = -30, not -120 or -150.
  const Case cases[] = {{1, 0, 120}, {-2, 0, -240}, {0, 0.5f, 60}, {-1, -0.25f, -30}};
  for (const Case& c : cases) {
    inject::MouseWheel(c.notches, c.precise);
    auto wheel = Only(Drain(), {WM_MOUSEWHEEL});
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), c.delta);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[0].wParam), 0);
  }
  Press("Left Ctrl");
  inject::MouseWheel(1);
  auto wheel = Only(Drain(), {WM_MOUSEWHEEL});
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[0].wParam), MK_CONTROL);
  // No vertical movement, no message.
  inject::MouseWheel(0, 0.0f);
  EXPECT_TRUE(Only(Drain(), {WM_MOUSEWHEEL}).empty());
}

TEST_F(MessagesTest, WindowStateChangesPostSize) {
  HWND hwnd = MakeMainWindow();
  struct Step {
    inject::WindowEvent event;
    bool expectSize;
    WPARAM kind;
  };
  // The order matters, as each step starts from the state the one before left. Shown gives nothing
  // after Restored but a WM_SIZE after Hidden.
  const Step steps[] = {
      {inject::WindowEvent::Minimized, true, SIZE_MINIMIZED},
      {inject::WindowEvent::Minimized, false, 0},  // no change, no message
      {inject::WindowEvent::Restored, true, SIZE_RESTORED},
      {inject::WindowEvent::Shown, false, 0},
      {inject::WindowEvent::Hidden, true, SIZE_MAXHIDE},
      {inject::WindowEvent::Shown, true, SIZE_RESTORED},
  };
  for (const Step& s : steps) {
    inject::Window(s.event);
    auto sizes = Only(Drain(), {WM_SIZE});
    ASSERT_EQ(sizes.size(), s.expectSize ? 1u : 0u);
    if (!s.expectSize) continue;
    EXPECT_EQ(sizes[0].hwnd, hwnd);
    EXPECT_EQ(sizes[0].wParam, s.kind);
    if (s.kind == SIZE_RESTORED) {
      EXPECT_EQ(sizes[0].lParam, MAKELPARAM(1024, 768));
    }
  }
  EXPECT_FALSE(IsIconic(hwnd));
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  // ShowWindow changes what IsIconic answers at once, while the two size messages wait in the
  // queue and, unlike mouse moves, are not merged.
  auto sizes = Only(Drain(), {WM_SIZE});
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].wParam, SIZE_MINIMIZED);
  EXPECT_EQ(sizes[1].wParam, SIZE_RESTORED);

  // The system's close button asks through WM_SYSCOMMAND; the procedure decides.
  inject::Window(inject::WindowEvent::Close);
  inject::Window(inject::WindowEvent::Exposed);
  inject::Window(inject::WindowEvent::Exposed);
  auto rest = Drain();
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].message, WM_SYSCOMMAND);
  EXPECT_EQ(rest[0].wParam, SC_CLOSE);
  EXPECT_EQ(rest[1].message, WM_PAINT);  // one repaint however often it was asked for
  // Draining took the close request off the queue without dispatching it, so the default procedure
  // never acted on it and the window still stands.
  EXPECT_TRUE(IsWindow(hwnd));
  inject::Quit();
  auto quit = Drain();
  // A request to quit the program also arrives as a system command, not as WM_QUIT, so the window
  // procedure has its say first.
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(quit[0].message, WM_SYSCOMMAND);
}

TEST_F(MessagesTest, QuitComesAfterThePostedMessagesWithItsExitCode) {
  HWND hwnd = MakeMainWindow();
  EXPECT_TRUE(PostMessage(hwnd, WM_USER, 1, 2));
  PostQuitMessage(3);
  // Posted after the quit yet delivered before it: the quit waits until the queue has run empty.
  // With no window given, it is a message for the thread.
  EXPECT_TRUE(PostMessage(nullptr, WM_USER + 1, 0, 0));
  MSG m;
  // PM_NOREMOVE leaves the message in place, so the GetMessage after it must return the same one.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 2);
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_EQ(DispatchMessage(&m), 0);  // a thread message goes to no window
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  // Taking WM_QUIT uses it up; a later peek does not find it again.
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  PostMessage(hwnd, WM_USER, 0, 0);
  WaitMessage();               // something is waiting: returns at once
  EXPECT_TRUE(Log().empty());  // nothing was dispatched to the window but what we asked
}

TEST_F(MessagesTest, PeekFiltersByWindowAndRange) {
  HWND hwnd = MakeMainWindow();
  inject::MouseMove(30, 40);
  // Sets the mouse position the later messages are stamped with, and clears the move's own
  // messages out of the way of the filters.
  Drain();
  SetTestClock(777);
  PostMessage(hwnd, WM_USER, 0, 0);
  PostMessage(hwnd, WM_KEYDOWN, 'A', 1);
  PostMessage(nullptr, WM_USER + 2, 0, 0);
  MSG m;
  // The range lets the key message overtake the WM_USER posted before it, which stays in the queue
  // for the next peek.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  ASSERT_TRUE(PeekMessage(&m, hwnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_EQ(m.time, 777u);  // stamped with the platform clock and the mouse position
  EXPECT_EQ(m.pt.x, 30);
  EXPECT_EQ(m.pt.y, 40);
  // The thread message is still waiting, but a peek for one window does not see it; only the null
  // filter below takes it.
  EXPECT_FALSE(PeekMessage(&m, hwnd, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2);
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x7), WM_USER, 0, 0));
}

TEST_F(MessagesTest, ChildWindowsTakeFocusAndTheMouseOverThem) {
  HWND main = MakeMainWindow();
  HWND child =
      CreateWindowEx(0, "OpenGL", "", WS_CHILD | WS_VISIBLE, 100, 50, 200, 100, main, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), main);
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(SetFocus(child), main);
  Press("Escape");
  // The child's corner is at 100, 50, so this point is 50, 10 in its own coordinates. Keys follow
  // the focus, but mouse messages go to the window under the pointer, and the press does not tie
  // the release to the child.
  inject::MouseButton(1, true, 1, 150, 60);  // over the child
  inject::MouseButton(1, false, 1, 10, 10);  // over the main window
  auto all = Only(Drain(), {WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].hwnd, child);
  EXPECT_EQ(all[1].hwnd, child);
  EXPECT_EQ(LOWORD(all[1].lParam), 50);  // child coordinates
  EXPECT_EQ(HIWORD(all[1].lParam), 10);
  EXPECT_EQ(all[2].hwnd, main);

  PostMessage(child, WM_USER, 0, 0);
  EXPECT_TRUE(DestroyWindow(child));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetFocus(), main);
  EXPECT_TRUE(Drain().empty());  // what was queued for the child went with it
  // WM_DESTROY is sent straight to the procedure and not queued, so it is logged although the
  // queue was empty.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].message, WM_DESTROY);
  EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
  EXPECT_FALSE(DestroyWindow(child));
}

TEST_F(MessagesTest, DefaultProcedureHandlesCursorAndSystemCommands) {
  HCURSOR arrow = LoadSystemCursor(IDC_ARROW);
  HWND hwnd = MakeMainWindow(CS_DBLCLKS, arrow);
  // Clears the cursor first, so that finding the arrow afterwards proves the default procedure set
  // it from the window class.
  SetCursor(nullptr);
  // The 1 says the request was handled.
  EXPECT_EQ(DefWindowProc(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            1);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(DefWindowProc(hwnd, WM_SYSCOMMAND, SC_MINIMIZE | 2, 0), 0);  // low bits ignored
  EXPECT_TRUE(IsIconic(hwnd));
  DefWindowProc(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hwnd));
  // Of the maximize and monitor power commands only one thing is asked: the window outlives them.
  DefWindowProc(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  DefWindowProc(hwnd, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  EXPECT_TRUE(IsWindow(hwnd));
  DefWindowProc(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  MSG m;
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));  // the recording procedure quit on WM_DESTROY
}
