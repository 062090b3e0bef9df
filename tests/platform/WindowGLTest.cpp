// The window, its display mode and a real GL context on the offscreen driver with Mesa.
#include <GL/gl.h>

#include <cstring>
#include <string>

#include "support/WindowTestSupport.h"

using namespace plat;

namespace {

struct Rgb {
  int r, g, b;
};

// Needs a current context. Rows count from the bottom of the window, as GL has them, so y = 0 is
// the lowest row.
Rgb ReadPixel(int x, int y) {
  unsigned char px[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return Rgb{px[0], px[1], px[2]};
}

// Compares the channels one by one, so a failure names the place and shows which channel is off.
void ExpectPixel(int x, int y, Rgb want) {
  Rgb got = ReadPixel(x, y);
  EXPECT_EQ(got.r, want.r) << "at " << x << "," << y;
  EXPECT_EQ(got.g, want.g) << "at " << x << "," << y;
  EXPECT_EQ(got.b, want.b) << "at " << x << "," << y;
}

}  // namespace

using WindowGLTest = WindowTest;

TEST_F(WindowGLTest, ContextClearsDrawsATexturedQuadAndReadsBack) {
  HWND hwnd = MakeMainWindow();
  HGLRC rc = CreateGLContext(hwnd, PixelFormat{});
  ASSERT_NE(rc, nullptr);
  // Must come before the first gl call, since those act on the current context.
  ASSERT_TRUE(MakeCurrent(hwnd, rc));
  EXPECT_EQ(GetCurrentContext(), rc);
  int w = 0, h = 0;
  ASSERT_TRUE(GetDrawableSize(hwnd, &w, &h));
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  GLint depthBits = 0, redBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_RED_BITS, &redBits);
  EXPECT_GE(depthBits, 24);
  EXPECT_EQ(redBits, 8);

  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Two opposite corners show that the clear reached the whole surface.
  ExpectPixel(0, 0, {0, 0, 255});
  ExpectPixel(1023, 767, {0, 0, 255});

  // A 2 x 2 texture (red, green / white, black), drawn on a quad over the right half only.
  const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255};
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The default minifying filter wants mipmaps, which this texture does not have, and it would
  // then be drawn as if there were none. Nearest sampling also keeps the four colours unmixed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glEnable(GL_TEXTURE_2D);
  // With both matrices at identity the vertices are already in GL's -1 to 1 range: x from 0 to 1
  // covers columns 512 to 1023, and y from -1 to 1 the full height.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  // The quad has been issued already, and GL keeps to the order of its commands, so the pixels
  // read below still show the texture.
  glDeleteTextures(1, &tex);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Column 600 lies (600 - 512) / 512 = 0.17 across the quad, in the left texel, and column 1000
  // at 0.95, in the right one. Row 100 falls in the lower texel row and row 700 in the upper.
  ExpectPixel(100, 100, {0, 0, 255});  // left half keeps the clear colour
  ExpectPixel(600, 100, {255, 0, 0});  // texel row 0 is at the bottom
  ExpectPixel(1000, 100, {0, 255, 0});
  ExpectPixel(600, 700, {255, 255, 255});
  ExpectPixel(1000, 700, {0, 0, 0});
  EXPECT_TRUE(SwapBuffers(hwnd));
}

TEST_F(WindowGLTest, SettingUpAgainReplacesTheContextInsteadOfLeakingIt) {
  HWND hwnd = MakeMainWindow();
  HGLRC first = CreateGLContext(hwnd, PixelFormat{});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetGLContextCount(), 1);
  // The window holds one context at a time: creating another deletes the first, so the count stays
  // at 1. The new handle must differ, or the old one could not be told to be stale.
  HGLRC second = CreateGLContext(hwnd, PixelFormat{32, 24, 0, true});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetGLContextCount(), 1);
  EXPECT_FALSE(DeleteGLContext(first));  // already gone
  EXPECT_FALSE(MakeCurrent(hwnd, first));
  ASSERT_TRUE(MakeCurrent(hwnd, second));
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ExpectPixel(5, 5, {0, 255, 0});

  EXPECT_TRUE(MakeCurrent(nullptr, nullptr));
  EXPECT_EQ(GetCurrentContext(), nullptr);
  EXPECT_FALSE(IsS3TCSupported());  // no context, no answer
  // Destroying the window takes its context along.
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(GetGLContextCount(), 0);
  // The handle of a destroyed window gets no new context.
  EXPECT_EQ(CreateGLContext(hwnd, PixelFormat{}), nullptr);
}

TEST_F(WindowGLTest, ExtensionQueryAgreesWithTheDriver) {
  HWND hwnd = MakeMainWindow();
  // MakeCurrent is not called here: creation leaves the new context current, and the query below
  // depends on it.
  ASSERT_NE(CreateGLContext(hwnd, PixelFormat{}), nullptr);
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(ext, nullptr);
  // Whether the extension is there depends on the driver, so its own list gives the expected
  // answer and either outcome can pass.
  bool listed = std::strstr(ext, "GL_EXT_texture_compression_s3tc") != nullptr;
  EXPECT_EQ(IsS3TCSupported(), listed);
  EXPECT_FALSE(IsGLExtensionSupported("GL_DRAVOLEN_no_such_extension"));
}

TEST_F(WindowGLTest, WindowIsCreatedHiddenAndShownOnRequest) {
  WNDCLASS wc;
  wc.lpfnWndProc = &RecordingProc;
  wc.lpszClassName = "OpenGL";
  ASSERT_NE(RegisterClass(wc), 0);
  EXPECT_EQ(RegisterClass(wc), 0);  // one class of a name
  wc.lpszClassName = "opengl";
  EXPECT_EQ(RegisterClass(wc), 0);  // names compare without case
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr),
            nullptr);
  HWND hwnd = CreateWindowEx(WS_EX_APPWINDOW, "OpenGL", "Velmar 3",
                             WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 1024, 768, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetMainWindow(), hwnd);
  // The window already has the focus while it is still hidden.
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Creation alone sends no size message; the first comes with ShowWindow.
  EXPECT_TRUE(Only(Drain(), {WM_SIZE}).empty());
  EXPECT_EQ(GetWindowText(hwnd), "Velmar 3");
  EXPECT_TRUE(SetWindowText(hwnd, "Ozul"));
  EXPECT_EQ(GetWindowText(hwnd), "Ozul");
  // Only one top-level window at a time.
  EXPECT_EQ(CreateWindowEx(0, "OpenGL", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr), nullptr);

  // The answer is whether the window was visible before the call, not whether the call worked.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(SetForegroundWindow(hwnd));
  // Drain takes the messages out of the queue, so the list after the move below holds that move's
  // message alone.
  auto sizes = Only(Drain(), {WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
  // The width is in the low word and the height in the high word: 1024 and 768 make 0x03000400.
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(1024, 768));

  EXPECT_TRUE(MoveWindow(hwnd, 0, 0, 800, 600, false));
  RECT rc;
  ASSERT_TRUE(GetClientRect(hwnd, &rc));
  EXPECT_EQ(rc.right, 800);
  EXPECT_EQ(rc.bottom, 600);
  sizes = Only(Drain(), {WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(800, 600));
  // A width of 0 is refused.
  EXPECT_FALSE(MoveWindow(hwnd, 0, 0, 0, 600, false));

  EXPECT_FALSE(UnregisterClass("OpenGL", nullptr));  // the class still has a window
  // The order matters: the class can go once its window is gone, and a second removal finds
  // nothing.
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_TRUE(UnregisterClass("OpenGL", nullptr));
  EXPECT_FALSE(UnregisterClass("OpenGL", nullptr));
}

TEST_F(WindowGLTest, DisplayModesNeverComeEmpty) {
  std::vector<DisplayMode> modes = EnumDisplayModes();
  ASSERT_FALSE(modes.empty());
  DisplayMode current = GetCurrentDisplayMode();
  EXPECT_GT(current.width, 0);
  EXPECT_GT(current.refreshRate, 0);
  if (std::string(GetVideoDriverName()) == "offscreen") {
    // The offscreen display lists no real mode: the game's own size stands in.
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, 1024);
    EXPECT_EQ(modes[0].height, 768);
  }
  HWND hwnd = MakeMainWindow();
  EXPECT_TRUE(ChangeDisplayMode(&modes[0]));
  EXPECT_TRUE(IsFullScreen());
  // One pixel short each way, so that it matches none of the display's modes.
  DisplayMode bogus{1023, 767, 8, 1};
  EXPECT_FALSE(ChangeDisplayMode(&bogus));
  // A null mode leaves full screen again, and the window outlives both changes.
  EXPECT_TRUE(ChangeDisplayMode(nullptr));
  EXPECT_FALSE(IsFullScreen());
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST(DisplayModeChoiceTest, HighestDepthWinsAndNoRateAboveTheCurrent) {
  const std::vector<DisplayMode> modes = {
      {1024, 768, 24, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, {1024, 768, 32, 50},
      {800, 600, 32, 60},  {1024, 768, 16, 60}, {1024, 768, 16, 56}, {1280, 1024, 32, 60},
  };
  // The display runs at 60 Hz, so the 75 Hz mode is out of the choice.
  const DisplayMode current{1280, 1024, 32, 60};
  struct Case {
    std::vector<int> depths;
    int width, height;
    bool found;
    DisplayMode best, lowest;
  };
  // In the first case 32 bits win although 24 come first in the list, and the lowest is the
  // smallest depth at its slowest rate, 16 bits at 56 Hz. With 32 bits alone the lowest is the 50
  // Hz mode. No mode has 8 bits or 1600 x 1200, so nothing is found.
  const Case cases[] = {
      {{24, 32, 16}, 1024, 768, true, {1024, 768, 32, 60}, {1024, 768, 16, 56}},
      {{24}, 1024, 768, true, {1024, 768, 24, 60}, {1024, 768, 24, 60}},
      {{32}, 1024, 768, true, {1024, 768, 32, 60}, {1024, 768, 32, 50}},
      {{8}, 1024, 768, false, {}, {}},
      {{24, 32, 16}, 1600, 1200, false, {}, {}},
  };
  for (const Case& c : cases) {
    DisplayMode best, lowest;
    bool found = ChooseFullScreenMode(modes, current, c.width, c.height, c.depths.data(),
                                      static_cast<int>(c.depths.size()), &best, &lowest);
    ASSERT_EQ(found, c.found);
    // Without a match the two results say nothing, so they are not compared.
    if (!found) continue;
    EXPECT_EQ(best, c.best);
    EXPECT_EQ(lowest, c.lowest);
  }
  // With the current rate at 50 Hz only the 50 Hz mode is left.
  DisplayMode best;
  const int depths[] = {32};
  // The lowest mode is optional: a caller that needs just the best passes null.
  ASSERT_TRUE(ChooseFullScreenMode(modes, DisplayMode{1024, 768, 32, 50}, 1024, 768, depths, 1,
                                   &best, nullptr));
  EXPECT_EQ(best.refreshRate, 50);
}
