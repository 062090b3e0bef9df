// The DirectDraw renderer on our DirectDraw and Direct3D stand-ins (Mesa under SDL's offscreen
// driver): its 2D frames against the OpenGL renderer's, the display modes it sets and gives
// back, palettes, lost surfaces and devices, and the error names.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/Display.h"
#include "engine2d/render/GLRenderer.h"
#include "engine2d/render/Surface.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "platform/DirectDraw.h"
#include "platform/Messages.h"
#include "platform/SystemFont.h"
#include "platform/Window.h"
#include "support/ScopedGlobals.h"

namespace {

LRESULT DisplayTestProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// The list keeps the order given, and InitDisplay tries the depths in that order: {12, 24} ends at
// 24 because 12 is refused first.
CIntList Depths(std::initializer_list<int> depths) {
  CIntList l;
  for (int d : depths) l.AddTail(d);
  return l;
}

// The frame on show after Present, bottom row first, red-green-blue.
std::vector<uint8_t> ShownFrame(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  // Present has put the frame in the front buffer, so that is the one to read; the back buffer no
  // longer has to hold it.
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// Create takes the height before the width. The seed shifts red alone: at (100, 0) with seed 0 the
// pixel is red 300 & 0xFF = 44, green 0, blue 100. The caller gets a heap object to hand on to a
// background or an image set.
CMyImage* Picture(int w, int h, int seed) {
  auto* p = new CMyImage;
  EXPECT_TRUE(p->Create(h, w, w * 3, IMGFMT_BGR24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p->SetPixel(x, y, MakeColorValue((x * 3 + seed) & 0xFF, (y * 7) & 0xFF, (x ^ y) & 0xFF));
  return p;
}

// The same 2D scene for both renderers: a background, sprites (one mirrored, one half
// transparent, one across the edge), a line and a dialog over part of it.
struct Scene2D {
  CDDStaticScene scene;
  Scene2D() {
    scene.m_pBackground = new CDDBkgnd(Picture(1024, 768, 0));
    auto* pSet = new CDDImageSet(1, 1, 1, 64, 48, false, false, Picture(64, 48, 77), nullptr);
    scene.m_listImageSets.m_lstSets.push_back(pSet);
    // The sprite is 64 wide, so at x = 990 its last 30 columns lie past the right edge of 1024 and
    // must be clipped alike by both renderers.
    scene.NewSprite2(pSet, 1, 990, 20, 1);
    scene.NewSprite2(pSet, 2, 300, 200, 2)->m_dwFlags |= RF_MIRRORED;
    scene.NewSprite2(pSet, 3, 500, 400, 3)->m_fAlpha = 0.5f;
    // The line crosses the dialog's rectangle (at x = 250 it is near y = 580), so the frame also
    // depends on which of the two is drawn last.
    scene.NewLine(4, {0, 767}, {1023, 0}, MakeColorValue(255, 255, 0), 4);
    auto* pDialog = new CDDDialog(CPoint2i(100, 500), 0, false);
    pDialog->m_pBackground = new CDDBkgnd(Picture(200, 120, 9));
    pDialog->m_rect = CRect2i(100, 500, 300, 620);
    scene.SetDialog(pDialog);
    scene.PrepareForRendering();
  }
};

// Each test starts on windowing set up afresh, with m_d still null until the test or Start makes
// the display. The log is opened by the base class and read back with Log().
class DisplayTest : public LogFileTest {
 protected:
  void SetUp() override {
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    g_nLogThreshold = 25;
    // Read before any display exists, so it is the mode that Release has to bring back.
    m_before = plat::GetDirectDrawDisplayMode();
  }
  void TearDown() override {
    // The display goes before windowing is shut down, since its window and surfaces live there.
    // Deleting null is fine for a test that made no display.
    delete m_d;
    plat::ShutdownWindowing();
  }

  // The window has to exist before InitDisplay, which draws on it. A caller that already has a
  // display must delete it first, because m_d is simply overwritten here.
  void Start(bool bFullScreen = false, std::initializer_list<int> depths = {24, 32, 16}) {
    m_d = new CDisplay;
    ASSERT_EQ(m_d->CreateAppWindow(nullptr, 0, &DisplayTestProc, "Velmar 3", bFullScreen), S_OK);
    CIntList l = Depths(depths);
    ASSERT_EQ(m_d->InitDisplay(&l, 1024, 768, bFullScreen), S_OK);
  }

  CDisplay* m_d = nullptr;
  plat::DirectDrawMode m_before;
};

TEST_F(DisplayTest, TwoDFramesMatchTheOpenGLRendererPixelForPixel) {
  std::vector<uint8_t> glFrame;
  {
    // The OpenGL renderer lives and is released inside this block, so its window and context are
    // gone before the DirectDraw display is made. Just the frame's bytes survive for the
    // comparison.
    CGLRenderer gl;
    ASSERT_EQ(gl.CreateAppWindow(nullptr, 0, &DisplayTestProc, "Velmar 3", false), S_OK);
    CIntList l = Depths({24, 32, 16});
    ASSERT_EQ(gl.InitDisplay(&l, 1024, 768, false), S_OK);
    Scene2D s;
    ASSERT_EQ(gl.RenderScene(&s.scene), S_OK);
    ASSERT_EQ(gl.Present(), S_OK);
    glFrame = ShownFrame(1024, 768);
    gl.Release();
  }
  for (bool bFullScreen : {false, true}) {
    SCOPED_TRACE(bFullScreen ? "full screen" : "windowed");
    delete m_d;
    m_d = nullptr;
    Start(bFullScreen);
    EXPECT_EQ(m_d->m_nImageFormat, IMGFMT_BGR24);
    EXPECT_EQ(m_d->GetBitsPerPixel(), 24);
    EXPECT_EQ(m_d->m_bWindowed, !bFullScreen);
    // A second scene built by the same constructor: the two renderers share no picture or sprite
    // state, yet their input is identical.
    Scene2D s;
    ASSERT_EQ(m_d->RenderScene(&s.scene), S_OK);
    ASSERT_EQ(m_d->Present(), S_OK);
    const std::vector<uint8_t> ddFrame = ShownFrame(1024, 768);
    ASSERT_EQ(ddFrame.size(), glFrame.size());
    // Differing bytes are counted, not checked one by one, so a mismatch gives one number instead
    // of up to 2359296 failures.
    size_t differing = 0;
    for (size_t i = 0; i < ddFrame.size(); ++i) differing += ddFrame[i] != glFrame[i];
    // Red at x = 500 is 1500 & 0xFF = 220, while the bottom left corner holds either the
    // background's 0 or the line's 255, so the two differ in a drawn frame.
    EXPECT_EQ(differing, 0u);
    // The frame is not a blank one: the background's pattern is there.
    EXPECT_NE(glFrame[0], glFrame[3 * 500]);
  }
}

// The loading screen's line is drawn with the platform's system font, white on the cleared frame,
// its cell's top left corner at (505, 384).
TEST_F(DisplayTest, TheLoadingScreenShowsItsLineInTheSystemFont) {
  for (int bits : {24, 16}) {
    SCOPED_TRACE(bits);
    delete m_d;
    m_d = nullptr;
    Start(false, {bits});
    m_d->m_b2DFrame = true;  // the loading screen follows a 2D screen
    ASSERT_EQ(m_d->ShowLoadingScreen(true), S_OK);
    const std::vector<uint8_t> frame = ShownFrame(1024, 768);
    const std::string text = "Loading...";
    int set = 0;
    // The scan goes two pixels beyond the text on every side, so ink that strays out of its cells
    // fails too.
    for (int gy = -2; gy < plat::SYSTEM_GLYPH_HEIGHT + 2; ++gy)
      for (int gx = -2; gx < static_cast<int>(text.size()) * plat::SYSTEM_GLYPH_ADVANCE + 2; ++gx) {
        const int x = 505 + gx, y = 384 + gy;
        // Screen rows count from the top and the frame's from the bottom: y = 384 is frame row
        // 383.
        const size_t i = (static_cast<size_t>(767 - y) * 1024 + x) * 3;
        // Integer division rounds toward zero, so gx = -1 would land in character 0. The explicit
        // -1 keeps the left margin out, and the short circuit below then neither indexes the text
        // nor takes a negative remainder.
        const int n = gx < 0 ? -1 : gx / plat::SYSTEM_GLYPH_ADVANCE;
        const bool bInk = n >= 0 && n < static_cast<int>(text.size()) &&
                          plat::IsSystemGlyphPixelSet(text[static_cast<size_t>(n)],
                                                      gx % plat::SYSTEM_GLYPH_ADVANCE, gy);
        // Full white and black are expected exactly at 16 bits as well as at 24, since 0 and 255
        // survive the narrower channels.
        const uint8_t want = bInk ? 255 : 0;
        ASSERT_EQ(frame[i], want) << x << "," << y;
        ASSERT_EQ(frame[i + 2], want) << x << "," << y;
        set += bInk;
      }
    EXPECT_GT(set, 40) << "the line has ink";
    EXPECT_EQ(m_d->ShowLoadingScreen(false), S_OK);
    // The pixel is (506, 390), inside the cell of the first letter, one right and six down from
    // its corner.
    EXPECT_EQ(ShownFrame(1024, 768)[(static_cast<size_t>(767 - 390) * 1024 + 506) * 3], 0)
        << "without the line the frame stays cleared";
  }
}

// A surface hands out one device context at a time, not while lost, and takes back only its own.
TEST_F(DisplayTest, DeviceContextsAreHandedOutOneAtATime) {
  Start();
  // The surface the 2D frame is composed on: the image surface where the display has an image
  // buffer of its own, else the back buffer.
  plat::IDirectDrawSurface7* pSurface =
      m_d->m_bOwnsImageBuffer ? m_d->m_pImageSurface->m_pdds : m_d->m_pBackBuffer;
  ASSERT_NE(pSurface, nullptr);
  plat::HDC hdc = nullptr, second = nullptr;
  ASSERT_EQ(pSurface->GetDC(&hdc), plat::DD_OK);
  EXPECT_EQ(pSurface->GetDC(&second), plat::DDERR_SURFACEBUSY);
  EXPECT_EQ(second, nullptr);
  // A refused release leaves the first context valid, as the drawing calls after it show.
  EXPECT_EQ(pSurface->ReleaseDC(nullptr), plat::DDERR_NODC);
  // As in GDI, the setters return the previous value, here the defaults of a new context: opaque
  // background and black text.
  EXPECT_EQ(plat::SetBkMode(hdc, plat::TRANSPARENT), plat::OPAQUE);
  EXPECT_EQ(plat::SetTextColor(hdc, 0x0000FF), 0u);
  // The text starts left of and above the surface, so the glyphs' hidden part has to be skipped,
  // not written before the first pixel. 21 is the length of the string.
  EXPECT_TRUE(plat::TextOutA(hdc, -3, -4, "clipped at the corner", 21));
  EXPECT_FALSE(plat::TextOutA(hdc, 0, 0, nullptr, 3));
  EXPECT_EQ(pSurface->ReleaseDC(hdc), plat::DD_OK);
  EXPECT_FALSE(plat::TextOutA(nullptr, 0, 0, "x", 1));
}

TEST_F(DisplayTest, AWindowedModeChangeIsGivenBackOnRelease) {
  Start(false, {16});
  plat::DirectDrawMode during = plat::GetDirectDrawDisplayMode();
  EXPECT_EQ(during.bitsPerPixel, 16);
  EXPECT_EQ(m_d->m_nImageFormat, IMGFMT_RGB565);
  // Two bytes a pixel at 16 bits: 1024 * 2 = 2048, with no padding.
  EXPECT_EQ(m_d->m_pImageBuffer->m_nPitch, 2048);
  EXPECT_NE(Log().find("CDisplay:CreateWindowedDisplay() - created display with height 768, "
                       "width 1024, and bpp 16\n"),
            std::string::npos);
  EXPECT_EQ(m_d->Release(), TRUE);
  const plat::DirectDrawMode after = plat::GetDirectDrawDisplayMode();
  EXPECT_EQ(after.width, m_before.width);
  EXPECT_EQ(after.height, m_before.height);
  EXPECT_EQ(after.bitsPerPixel, m_before.bitsPerPixel);
  EXPECT_EQ(m_d->m_pDD, nullptr);
  EXPECT_EQ(m_d->m_pImageBuffer, nullptr);
  // The deletion in TearDown follows yet another release, so releasing twice has to be harmless.
  EXPECT_EQ(m_d->Release(), TRUE) << "a second release finds nothing to do";
}

TEST_F(DisplayTest, FullScreenDisplaysHaveADeviceAndGiveTheDisplayBack) {
  Start(true);
  EXPECT_TRUE(plat::IsFullScreen());
  ASSERT_NE(m_d->m_pDevice, nullptr);
  ASSERT_NE(m_d->m_pVertexDecl, nullptr);
  plat::D3DXMATRIX proj;
  ASSERT_EQ(m_d->m_pDevice->GetTransform(plat::D3DTS_PROJECTION, &proj), plat::D3D_OK);
  // This element is -1 in a right-handed perspective matrix and 0 in the identity, so it tells
  // whether a projection was set at all.
  EXPECT_FLOAT_EQ(proj.m[2][3], -1.0f) << "the projection was set on the full-screen device";
  m_d->m_b2DFrame = false;
  EXPECT_EQ(m_d->Present(), S_OK) << "a 3D frame goes through the device";
  m_d->Release();
  EXPECT_FALSE(plat::IsFullScreen());
}

TEST_F(DisplayTest, CallsBeforeTheDisplayAndWithoutADevice) {
  m_d = new CDisplay;
  EXPECT_EQ(m_d->Present(), E_POINTER);
  EXPECT_EQ(m_d->ClearScreen(0), E_POINTER);
  EXPECT_EQ(m_d->DrawText(nullptr, "Loading...", 0, 0, 0), E_INVALIDARG);
  CSurface* pSurface = nullptr;
  EXPECT_EQ(m_d->CreateOffscreenSurface(&pSurface, 8, 8, false), E_POINTER);
  EXPECT_EQ(m_d->FadePalette(0, 0.5f), E_FAIL);
  EXPECT_FALSE(m_d->IsOpenGL());
  EXPECT_TRUE(m_d->IsHardwareAccelerated());
  ASSERT_EQ(m_d->CreateAppWindow(nullptr, 0, &DisplayTestProc, "Velmar 3", false), S_OK);
  CIntList none;
  // With no depth to try, set-up fails and the window stays hidden. The same window then serves
  // the next attempt.
  EXPECT_EQ(m_d->InitDisplay(&none, 1024, 768, false), E_FAIL);
  EXPECT_FALSE(plat::IsWindowVisible(m_d->m_hWnd));
  CIntList odd = Depths({12, 24});
  ASSERT_EQ(m_d->InitDisplay(&odd, 1024, 768, false), S_OK) << "12 bits fails, 24 is taken";
  EXPECT_EQ(m_d->GetBitsPerPixel(), 24);
  EXPECT_EQ(m_d->ChangeColourDepthDisplayMode(24, false), S_OK);
  EXPECT_EQ(m_d->DrawText(nullptr, nullptr, 0, 0, 0), E_INVALIDARG);
  // The pointer is cleared together with the release, so Present meets a null device and answers
  // E_FAIL instead of using a freed one.
  m_d->m_pDevice->Release();
  m_d->m_pDevice = nullptr;
  m_d->m_b2DFrame = false;
  EXPECT_EQ(m_d->Present(), E_FAIL);
}

TEST_F(DisplayTest, ErrorNames) {
  m_d = new CDisplay;
  // The trailing space belongs to the names; the fallback text has none.
  EXPECT_STREQ(m_d->GetErrorString(0), "DD_OK ");
  EXPECT_STREQ(m_d->GetErrorString(plat::DDERR_SURFACELOST), "DDERR_SURFACELOST ");
  EXPECT_STREQ(m_d->GetErrorString(plat::DDERR_WASSTILLDRAWING), "DDERR_WASSTILLDRAWING ");
  EXPECT_STREQ(m_d->GetErrorString(plat::DDERR_INVALIDPARAMS), "DDERR_INVALIDPARAMS ");
  EXPECT_STREQ(m_d->GetErrorString(plat::DDERR_WRONGMODE), "DDERR_WRONGMODE ");
  EXPECT_STREQ(m_d->GetErrorString(static_cast<HRESULT>(0x88769999u)), "UNKNOWN DD ERROR");
  EXPECT_STREQ(m_d->GetErrorString(plat::D3DERR_DEVICELOST), "UNKNOWN DD ERROR");
  EXPECT_EQ(plat::DirectDrawErrorNameCount(), 117);
  // Every name has a code of its own.
  std::vector<std::string> seen;
  // The sweep runs over all 16-bit codes and finds 113 names; the four general errors below make
  // 117. Two names sharing one code would leave the total short.
  for (uint32_t code = 0; code < 0x10000; ++code) {
    const char* name = plat::DirectDrawErrorName(plat::MakeDDResult(code));
    if (name) seen.emplace_back(name);
  }
  for (HRESULT hr : {E_FAIL, E_INVALIDARG, E_OUTOFMEMORY, E_NOTIMPL})
    seen.emplace_back(plat::DirectDrawErrorName(hr));
  EXPECT_EQ(seen.size(), 117u);
}

TEST_F(DisplayTest, PaletteFadesAndReachesTheShownFrame) {
  Start(false, {8});
  EXPECT_EQ(m_d->m_nImageFormat, IMGFMT_PAL8);
  uint32_t palette[256];
  // The low byte is red. Entry 200 is red 200, green 55, blue 100, and the top byte 0x5A marks
  // whether later fades leave it alone.
  for (uint32_t i = 0; i < 256; ++i) palette[i] = i | (255 - i) << 8 | (i / 2) << 16 | 0x5A000000u;
  ASSERT_EQ(m_d->SetPalette(palette, true), S_OK);
  EXPECT_EQ(m_d->m_dwTintColor, 0xFFFFFFu);
  CMyImage* b = m_d->m_pImageBuffer;
  // Every pixel becomes index 200, so any byte of the shown frame tells what that one entry looks
  // like.
  std::memset(b->m_pPixels, 200, static_cast<size_t>(b->m_nPitch) * b->m_nHeight);
  m_d->m_b2DFrame = true;
  ASSERT_EQ(m_d->DrawImageBuffer(), S_OK);
  ASSERT_EQ(m_d->Present(), S_OK);
  std::vector<uint8_t> f = ShownFrame(1024, 768);
  EXPECT_EQ(f[0], 200);
  EXPECT_EQ(f[1], 55);
  EXPECT_EQ(f[2], 100);

  ASSERT_EQ(m_d->FadePalette(0x00FF00FF, 0.0f), S_OK);
  EXPECT_EQ(std::memcmp(m_d->m_pDisplayPalette, palette, sizeof palette), 0);
  ASSERT_EQ(m_d->FadePalette(0x00FF00FF, 1.0f), S_OK);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(m_d->m_pDisplayPalette[i], 0x5AFF00FFu) << i;
  // Read with no Present since the fade: FadePalette itself has to update the screen.
  f = ShownFrame(1024, 768);
  EXPECT_EQ(f[0], 255) << "a palette change shows at once";
  EXPECT_EQ(f[1], 0);
  EXPECT_EQ(f[2], 255);
  ASSERT_EQ(m_d->FadePalette(0x00000000, 0.5f), S_OK);
  // The fade starts from the palette set, not from the last faded one: 200 * 128 / 255 = 100, 55
  // gives 27 and 100 gives 50. Starting from the previous magenta, red would be 128.
  EXPECT_EQ(m_d->m_pDisplayPalette[200], (200u * 128 / 255) | ((55u * 128 / 255) << 8) |
                                             ((100u * 128 / 255) << 16) | 0x5A000000u);
}

TEST_F(DisplayTest, LostSurfacesAreRestored) {
  Start();
  CMyImage* b = m_d->m_pImageBuffer;
  std::memset(b->m_pPixels, 0x40, static_cast<size_t>(b->m_nPitch) * b->m_nHeight);
  m_d->m_b2DFrame = true;
  m_d->m_pDD->LoseAllSurfaces();
  // DrawImageBuffer meets the lost image surface first, restores it, logs that and still completes
  // the copy.
  ASSERT_EQ(m_d->DrawImageBuffer(), S_OK);
  EXPECT_NE(Log().find("SurfaceLost error - trying to restore ... Surface restored.\n"),
            std::string::npos);
  // The primary is still lost: Present restores it, answers the loss, and the next one shows.
  EXPECT_EQ(m_d->Present(), plat::DDERR_SURFACELOST);
  ASSERT_EQ(m_d->Present(), S_OK);
  EXPECT_EQ(ShownFrame(1024, 768)[100], 0x40);
  m_d->m_pDD->LoseAllSurfaces();
  EXPECT_EQ(m_d->RestoreSurfaces(), S_OK);
  EXPECT_EQ(m_d->Present(), S_OK);

  // The image surface is filled, not the image buffer; the next copy overwrites it.
  ASSERT_EQ(m_d->ClearScreen(0x00102030), S_OK);
  ASSERT_EQ(m_d->Present(), S_OK);
  std::vector<uint8_t> f = ShownFrame(1024, 768);
  // Here red is the third byte from the bottom: 0x00102030 shows as red 0x10 and blue 0x30, the
  // reverse of the palette entries' order.
  EXPECT_EQ(f[0], 0x10);
  EXPECT_EQ(f[2], 0x30);
  EXPECT_EQ(b->m_pPixels[0], 0x40);
  ASSERT_EQ(m_d->DrawImageBuffer(), S_OK);
  ASSERT_EQ(m_d->Present(), S_OK);
  EXPECT_EQ(ShownFrame(1024, 768)[0], 0x40);
}

TEST_F(DisplayTest, ALostDeviceWaitsUntilItCanBeReset) {
  Start();
  plat::IDirect3DDevice9* pDevice = m_d->m_pDevice;
  m_d->m_b2DFrame = false;
  // False loses the device with no reset possible yet; true, further down, makes it ready to be
  // reset.
  pDevice->LoseDevice(false);
  EXPECT_EQ(m_d->Present(), plat::D3DERR_DEVICELOST);
  // The answer is S_OK even though nothing was reset, so the device's own level has to be asked to
  // learn whether it is back.
  EXPECT_EQ(m_d->ResetLostDevice(), S_OK);
  EXPECT_EQ(pDevice->TestCooperativeLevel(), plat::D3DERR_DEVICELOST) << "still lost";
  pDevice->LoseDevice(true);
  EXPECT_EQ(m_d->ResetLostDevice(), S_OK);
  EXPECT_EQ(pDevice->TestCooperativeLevel(), plat::D3D_OK);
  // Starts at 0, which is no Direct3D cull mode, so a query that writes nothing cannot pass.
  DWORD cull = 0;
  pDevice->GetRenderState(plat::D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, plat::D3DCULL_CCW) << "the display's states come back after the reset";
  EXPECT_EQ(m_d->Present(), S_OK);
}

}  // namespace
