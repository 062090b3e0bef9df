// The OpenGL renderer on a real GL context (Mesa under SDL's offscreen driver): the window and
// the display, frames read back from the GL frame buffer, textures and their tables.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine2d/render/TextureLevelMemo.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

LRESULT MainProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// Every test body starts with a renderer that has been constructed but has no window, display or
// GL context yet. Tests of the normal path call Start; tests that look at the state between steps
// call CreateAppWindow and InitDisplay themselves. The helpers below read GL directly, so they
// need the context that InitDisplay makes current.
class GLRendererTest : public LogFileTest {
 protected:
  void SetUp() override {
    // The windowing layer belongs to the process, not to the test, so it is taken down before it
    // is brought up again. Several tests expect the GL context count to be exactly 1 and would be
    // upset by one left from an earlier test.
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    g_nLogThreshold = 50;
    ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
    m_r = new CGLRenderer;
  }
  void TearDown() override {
    // The pointer is still null when SetUp stopped at a failed assertion, because googletest runs
    // TearDown even then. Release comes before delete, and both before the windowing layer goes
    // down, as window and context have to be given back while that layer still runs. A test may
    // have called Release already; a repeated call just returns FALSE.
    if (m_r) {
      m_r->Release();
      delete m_r;
    }
    plat::ShutdownWindowing();
  }

  // Window and display as the program sets them up: depths 24, 32, 16 at 1024 x 768.
  void Start(bool bFullScreen = false) {
    // The window has to exist first: InitDisplay returns E_FAIL without one, as the construction
    // test checks. The function returns void because the ASSERT macros leave it with a plain
    // return.
    ASSERT_EQ(m_r->CreateAppWindow(nullptr, 0, &MainProc, "Velmar 3", bFullScreen), S_OK);
    ASSERT_EQ(m_r->InitDisplay(&m_depths, 1024, 768, bFullScreen), S_OK);
  }

  std::string Log() {
    // The log is read through a second stream while the program may still have it open, so tests
    // can search it at any point. Binary mode keeps line ends as written, and the expected texts
    // can end in a bare newline.
    std::ifstream in(m_dir.Path() + "/result.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  CGLRenderer* m_r = nullptr;
  // The list can only be filled by calls, hence the lambda that is run on the spot. It is a member
  // because InitDisplay takes its address, and tests that set the display up again pass the same
  // list.
  CIntList m_depths = [] {
    CIntList l;
    for (int d : {24, 32, 16}) l.AddTail(d);
    return l;
  }();
};

// The frame as GL has it, bottom row first, 3 bytes a pixel (red, green, blue).
std::vector<uint8_t> ReadFrame(int w, int h) {
  // The cast comes first so that the whole product is computed as size_t.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  // By default GL pads the rows it writes to a multiple of 4 bytes. At a width of 1021 a row has
  // 3063 bytes and would take 3064, so each later row would land one more byte off and the last
  // ones would run past the end of the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// The frame shown after Present, bottom row first, 3 bytes a pixel (red, green, blue).
std::vector<uint8_t> ReadShownFrame(int w, int h) {
  // Present swaps the buffers, after which the content of the back buffer is undefined; the
  // picture on screen is in the front one. The read buffer stays set to the front for later reads
  // in the same context.
  glReadBuffer(GL_FRONT);
  return ReadFrame(w, h);
}

// Fills the image buffer with a pattern in which every pixel differs from its neighbours.
void FillPattern(CMyImage* b) {
  for (int y = 0; y < b->m_nHeight; ++y)
    for (int x = 0; x < b->m_nWidth; ++x) {
      uint8_t* p = b->m_pPixels + static_cast<size_t>(y) * b->m_nPitch + x * 3;
      // Blue follows the low byte of x, green steps by 3 per row, and red holds the higher bits of
      // x and y. Pixel (517, 300) gets blue 5, green 900 mod 256 = 132 and red 2 | 8 | 0x80 = 138.
      // The 0x80 keeps red at 128 or more, so no pixel can be mistaken for a cleared black one,
      // and a picture shifted by a row or column shows up as differences.
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y * 3);
      p[2] = static_cast<uint8_t>((x >> 8) | ((y >> 8) << 3) | 0x80);
    }
}

// Number of pixels of the shown frame that differ from the image buffer (top row first there).
int CountDifferences(const CMyImage* b) {
  const std::vector<uint8_t> f = ReadShownFrame(b->m_nWidth, b->m_nHeight);
  int bad = 0;
  for (int y = 0; y < b->m_nHeight; ++y)
    for (int x = 0; x < b->m_nWidth; ++x) {
      // The two buffers count rows from opposite ends: with 768 rows, image row 0 is compared with
      // GL row 767.
      const uint8_t* g = &f[(static_cast<size_t>(b->m_nHeight - 1 - y) * b->m_nWidth + x) * 3];
      const uint8_t* p = b->m_pPixels + static_cast<size_t>(y) * b->m_nPitch + x * 3;
      // The image buffer stores blue, green, red and the frame was read as red, green, blue, so
      // the outer two indices cross over. A pixel counts once however many of its channels differ.
      bad += g[0] != p[2] || g[1] != p[1] || g[2] != p[0];
    }
  return bad;
}

TEST_F(GLRendererTest, ConstructionTurnsTheQualitySwitchesOn) {
  // Nothing but the constructor has run at this point, so these are the values a renderer has
  // before any setting is applied to it.
  EXPECT_TRUE(m_r->m_bFog && m_r->m_bSortBillboardsByDepth && m_r->m_bAnisotropicFiltering &&
              m_r->m_bFullSizeTextures && m_r->m_bDustEffects && m_r->m_bFireEffects &&
              m_r->m_bPrecipitationEffects && m_r->m_bTextures && m_r->m_bDisplayLists);
  EXPECT_FALSE(m_r->m_bNoTextureCompression);
  EXPECT_TRUE(m_r->IsOpenGL());
  EXPECT_EQ(m_r->m_hGLRC, nullptr);
  // Nothing to draw on yet.
  EXPECT_EQ(m_r->ClearScreen(0), E_FAIL);
  EXPECT_EQ(m_r->Present(), E_FAIL);
  EXPECT_EQ(m_r->InitDisplay(&m_depths, 1024, 768, false), E_FAIL) << "no window";
}

TEST_F(GLRendererTest, WindowedDisplayShowsTheImageBufferTopRowFirst) {
  // The two set-up steps are called separately, not through Start, so that the hidden window can
  // be checked between them.
  ASSERT_EQ(m_r->CreateAppWindow(nullptr, 0, &MainProc, "Velmar 3", false), S_OK);
  ASSERT_NE(m_r->m_hWnd, nullptr);
  EXPECT_FALSE(plat::IsWindowVisible(m_r->m_hWnd)) << "shown by InitDisplay";
  EXPECT_EQ(plat::GetWindowText(m_r->m_hWnd), "Velmar 3");
  ASSERT_EQ(m_r->InitDisplay(&m_depths, 1024, 768, false), S_OK);
  EXPECT_TRUE(plat::IsWindowVisible(m_r->m_hWnd));
  EXPECT_FALSE(plat::IsFullScreen()) << "windowed set-up leaves the display mode alone";
  EXPECT_EQ(plat::GetGLContextCount(), 1);
  EXPECT_EQ(plat::GetCurrentContext(), m_r->m_hGLRC);
  EXPECT_EQ(m_r->GetBitsPerPixel(), 24);
  EXPECT_EQ(m_r->m_nImageFormat, IMGFMT_BGR24);
  EXPECT_EQ(m_r->m_nWidth, 1024);
  EXPECT_EQ(m_r->m_nHeight, 768);
  EXPECT_EQ(m_r->m_rcScreen.right, 1024);
  EXPECT_EQ(m_r->m_rcScreen.bottom, 768);
  CMyImage* b = m_r->m_pImageBuffer;
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(m_r->m_bOwnsImageBuffer);
  EXPECT_EQ(b->m_nWidth, 1024);
  EXPECT_EQ(b->m_nHeight, 768);
  EXPECT_EQ(b->m_nPitch, 3072);
  EXPECT_EQ(b->m_nFormat, IMGFMT_BGR24);
  EXPECT_TRUE(m_r->IsHardwareAccelerated()) << "Mesa names itself, not the generic GL 1.1";

  FillPattern(b);
  // Without a scene the call fails, yet it leaves the frame marked as 2D. That mark is what makes
  // the following Present draw the image buffer, so the pattern still reaches the screen.
  EXPECT_EQ(m_r->RenderScene(nullptr), E_FAIL);
  EXPECT_TRUE(m_r->m_b2DFrame);
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(b), 0);
  // GL keeps an error until it is asked for, so a check at the end of a test also covers the calls
  // made before it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A 24-bit picture of w x h whose pixels differ from their neighbours.
CMyImage* PatternPicture(int w, int h, int seed) {
  auto* p = new CMyImage;
  // Create takes the height before the width. The check is an EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  EXPECT_TRUE(p->Create(h, w, w * 3, IMGFMT_BGR24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p->SetPixel(x, y,
                  MakeColorValue((x * 7 + seed) & 0xFF, (y * 5) & 0xFF, (x + y + seed) & 0xFF));
  // The caller receives a new object. The tests here pass it on to a background or an image set
  // and do not delete it themselves.
  return p;
}

TEST_F(GLRendererTest, ComposedScenesReachTheFrameAsTheImageBufferHasThem) {
  Start();
  CDDStaticScene scene;
  // The seeds make the pictures tell apart at the same position. At (300, 200) the background with
  // seed 0 has red 52, green 232, blue 244, while the dialog's picture with seed 50 has red 102,
  // green 232, blue 38.
  scene.m_pBackground = new CDDBkgnd(PatternPicture(1024, 768, 0));
  CMyImage* pSprite = PatternPicture(40, 30, 99);
  auto* pSet = new CDDImageSet(1, 1, 1, 40, 30, false, false, pSprite, nullptr);
  scene.m_listImageSets.m_lstSets.push_back(pSet);
  // The sprite is 40 wide and starts at 1000 on a frame of 1024, so 24 columns are visible and 16
  // have to be clipped. Without clipping they would run into the start of the next rows of the
  // image buffer.
  scene.NewSprite2(pSet, 1, 1000, 10, 1);  // crosses the right edge
  // Mirroring puts the sprite's last column, 39, at its left edge, which is the pixel compared
  // below.
  scene.NewSprite2(pSet, 2, 300, 200, 2)->m_dwFlags |= RF_MIRRORED;
  // The diagonal passes near (300, 542) and (1000, 17), away from the two pixels that are read
  // back after rendering.
  scene.NewLine(3, {0, 767}, {1023, 0}, MakeColorValue(255, 255, 255), 3);
  scene.PrepareForRendering();
  ASSERT_EQ(m_r->RenderScene(&scene), S_OK);
  EXPECT_TRUE(m_r->m_b2DFrame);
  CMyImage* b = m_r->m_pImageBuffer;
  EXPECT_EQ(b->GetPixelColor(1000, 10), pSprite->GetPixelColor(0, 0));
  EXPECT_EQ(b->GetPixelColor(300, 200), pSprite->GetPixelColor(39, 0)) << "mirrored";
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(b), 0);

  // A 3D scene shows a full-screen dialog in its chain alone, as a 2D frame.
  scene.m_nType = 2;
  auto* pDialog = new CDDDialog(CPoint2i(0, 0), 0, true);
  pDialog->m_pBackground = new CDDBkgnd(PatternPicture(1024, 768, 50));
  pDialog->m_rect = CRect2i(0, 0, 1024, 768);
  scene.SetDialog(pDialog);
  ASSERT_EQ(m_r->RenderScene(&scene), S_OK);
  EXPECT_TRUE(m_r->m_b2DFrame);
  // This position held the mirrored sprite in the previous frame, so a match with the dialog's
  // picture shows that the image buffer was composed anew.
  EXPECT_EQ(b->GetPixelColor(300, 200),
            pDialog->m_pBackground->m_pImageSet->m_pImage->GetPixelColor(300, 200));
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(b), 0);
  // Once the dialog is not full screen, the scene's type number decides again. Type 2 sends it
  // down the 3D path, which refuses this class of scene, and the 2D mark is cleared; type 4 is
  // refused too.
  pDialog->m_bFullScreen = false;
  EXPECT_EQ(m_r->RenderScene(&scene), E_FAIL) << "a 2D scene numbered as a 3D one";
  EXPECT_FALSE(m_r->m_b2DFrame);
  scene.m_nType = 4;
  EXPECT_EQ(m_r->RenderScene(&scene), E_FAIL);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLRendererTest, RowsOfAnyWidthArriveUnshifted) {
  ASSERT_EQ(m_r->CreateAppWindow(nullptr, 0, &MainProc, "Velmar 3", false), S_OK);
  // 3 bytes a pixel: 1021 pixels make rows of a length that is no multiple of 4.
  ASSERT_TRUE(plat::MoveWindow(m_r->m_hWnd, 0, 0, 1021, 767, false));
  // A row has 3063 bytes here, one short of a multiple of 4. If GL were left at its default row
  // alignment when the picture is handed over, it would start each row one byte further on than
  // the last and the picture would shear, which CountDifferences would report.
  ASSERT_EQ(m_r->InitDisplay(&m_depths, 1021, 767, false), S_OK);
  CMyImage* b = m_r->m_pImageBuffer;
  ASSERT_EQ(b->m_nPitch, 1021 * 3);
  FillPattern(b);
  // Setting the mark by hand replaces a RenderScene call: Present then takes whatever the image
  // buffer holds.
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(b), 0);
}

TEST_F(GLRendererTest, LoadingScreenKeepsTheLast2DFrameAndA3DFrameIsOnlyCleared) {
  Start();
  CMyImage* b = m_r->m_pImageBuffer;
  FillPattern(b);
  m_r->m_b2DFrame = true;
  EXPECT_EQ(m_r->ShowLoadingScreen(true), S_OK) << "no text, but the frame is shown";
  EXPECT_EQ(CountDifferences(b), 0);

  m_r->m_b2DFrame = false;
  EXPECT_EQ(m_r->ShowLoadingScreen(false), S_OK);
  const std::vector<uint8_t> f = ReadShownFrame(1024, 768);
  // Counting non-zero bytes is enough to prove the image buffer was not drawn: the pattern's red
  // is at least 128 in each of the 786432 pixels, so it would leave at least that many.
  size_t lit = 0;
  for (uint8_t v : f) lit += v != 0;
  EXPECT_EQ(lit, 0u);
}

// A 2D frame comes back after a 3D frame even when its picture is the one shown before it, a
// picture shown twice stays on screen, and a 32-bit buffer shows as the 24-bit one does.
TEST_F(GLRendererTest, FramesSeenAgainAfterA3DFrameAndUnchangedFrames) {
  Start();
  CMyImage* b = m_r->m_pImageBuffer;
  FillPattern(b);
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  ASSERT_EQ(CountDifferences(b), 0);
  // Nothing has changed since the last Present, so the renderer may save itself work, but with two
  // buffers being swapped it must not let an older one come to the front.
  ASSERT_EQ(m_r->Present(), S_OK) << "the same picture again";
  EXPECT_EQ(CountDifferences(b), 0);

  m_r->m_b2DFrame = false;
  ASSERT_EQ(m_r->ClearScreen(0), S_OK);
  ASSERT_EQ(m_r->Present(), S_OK);
  // The limit is far below what a cleared frame gives, since the pattern has no black pixel; it
  // only has to rule out that the old 2D picture is still there.
  EXPECT_GT(CountDifferences(b), 1000) << "the 3D frame (cleared) is shown";
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(b), 0) << "the unchanged 2D picture comes back";

  // Byte 3 * 517 is the blue of pixel (517, 0). Its value 5 becomes 250, the smallest kind of
  // change that a test for an unchanged picture has to notice.
  b->m_pPixels[3 * 517] ^= 0xFF;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(b), 0) << "one changed pixel reaches the screen";

  CMyImage wide;
  // At four bytes a pixel the rows are 4096 bytes long instead of 3072, so Present has to go by
  // the format and pitch of the buffer it is given.
  ASSERT_TRUE(wide.Create(768, 1024, 1024 * 4, IMGFMT_BGRA32));
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t* p = b->m_pPixels + static_cast<size_t>(y) * b->m_nPitch + x * 3;
      uint8_t* q = wide.m_pPixels + static_cast<size_t>(y) * wide.m_nPitch + x * 4;
      // The channels are rotated on purpose: blue takes red, green takes blue, red takes green.
      // Pixel bytes 5, 132, 138 become 138, 5, 132. A plain copy would look the same as the frame
      // already on screen and could not show whether the 32-bit buffer was really used.
      q[0] = p[2];
      q[1] = p[0];
      q[2] = p[1];
      q[3] = 0xFF;
    }
  // The renderer's own buffer is kept aside and put back right after the read. The wide picture
  // lives on the stack, so the renderer must not hold its address when the test ends, and its own
  // buffer would otherwise be lost.
  CMyImage* own = m_r->m_pImageBuffer;
  m_r->m_pImageBuffer = &wide;
  ASSERT_EQ(m_r->Present(), S_OK);
  const std::vector<uint8_t> f = ReadShownFrame(1024, 768);
  m_r->m_pImageBuffer = own;
  int bad = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      // CountDifferences is no use here because it steps 3 bytes a pixel; this is the same
      // comparison, rows reversed and red and blue crossed, at 4 bytes a pixel.
      const uint8_t* g = &f[(static_cast<size_t>(767 - y) * 1024 + x) * 3];
      const uint8_t* q = wide.m_pPixels + static_cast<size_t>(y) * wide.m_nPitch + x * 4;
      bad += g[0] != q[2] || g[1] != q[1] || g[2] != q[0];
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the heap's live bytes (its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Memory the process holds, in bytes: its resident pages; under the address sanitizer the heap's
// live bytes, since the sanitizer keeps freed blocks aside (up to hundreds of megabytes) before it
// reuses them, and its resident pages grow with them whatever the code frees.
int64_t ResidentBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  // The first two numbers of statm are the total and the resident size, both in pages, and the
  // second is the one wanted. If the file cannot be read both stay 0, and so does a growth worked
  // out from them.
  std::ifstream in("/proc/self/statm");
  int64_t size = 0;
  int64_t resident = 0;
  in >> size >> resident;
  return resident * 4096;
#endif
}

// A film of 15 seconds at 15 frames a second changes every frame: presenting them must not
// make the process grow.
TEST_F(GLRendererTest, MemoryStaysFlatWhileEveryFrameChanges) {
  Start();
  CMyImage* b = m_r->m_pImageBuffer;
  FillPattern(b);
  m_r->m_b2DFrame = true;
  int64_t settled = 0;
  // The changed column moves 4 pixels a frame and reaches 896 at the last of the 225 frames, still
  // inside the 1024 columns. XOR with 0xFF alters the byte whatever it held, so no two successive
  // pictures are equal and Present can never treat one as unchanged.
  for (int frame = 0; frame < 225; ++frame) {
    // A bar moves across the picture, as in a film.
    for (int y = 300; y < 340; ++y)
      b->m_pPixels[static_cast<size_t>(y) * b->m_nPitch + static_cast<size_t>(frame * 4) * 3] ^=
          0xFF;
    ASSERT_EQ(m_r->Present(), S_OK);
    // The starting figure is taken after 16 presented frames, when buffers and pools that are set
    // up once and then reused should be in place. Measuring from the first frame would count them
    // as growth.
    if (frame == 15) settled = ResidentBytes();
  }
  EXPECT_EQ(CountDifferences(b), 0);
  const int64_t grown = ResidentBytes() - settled;
  // One 24-bit frame is 1024 * 768 * 3 = 2359296 bytes, or 2.25 MB. Keeping a copy of each picture
  // would add some 470 MB by the end, while the limit of 24 MB leaves room for about ten, enough
  // for the ordinary wavering of the figure.
  EXPECT_LT(grown, int64_t{24} << 20) << "grew by " << (grown >> 20) << " MB over 210 frames";
}

TEST_F(GLRendererTest, FullScreenTakesTheDeepestModeAndGivesItBack) {
  Start(true);
  EXPECT_TRUE(m_r->m_bFullScreen);
  EXPECT_TRUE(plat::IsFullScreen());
  // The offscreen display offers 1024 x 768 at 32 bits and 60 Hz only.
  EXPECT_NE(Log().find("Changed Display to 1024 by 768 at 32 bpp and 60 hz\n"), std::string::npos)
      << Log();
  EXPECT_EQ(m_r->GetBitsPerPixel(), 24) << "the image buffer stays 24-bit on a 32-bit display";
  FillPattern(m_r->m_pImageBuffer);
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(m_r->m_pImageBuffer), 0);

  // No mode of the size and depths: refused before anything of the display is touched.
  const plat::HGLRC before = m_r->m_hGLRC;
  CIntList only16;
  only16.AddTail(16);
  // The two calls fail for different reasons: the first has the right size but a depth the display
  // does not offer, the second has usable depths but a size it does not offer. The unchanged
  // context handle shows that the mode is looked up before the old context is given up.
  EXPECT_EQ(m_r->InitDisplay(&only16, 1024, 768, true), E_FAIL);
  EXPECT_EQ(m_r->InitDisplay(&m_depths, 800, 600, true), E_FAIL);
  EXPECT_EQ(m_r->m_hGLRC, before);

  // Release has to restore the display mode as well as free the window; TearDown calls it once
  // more afterwards.
  EXPECT_EQ(m_r->Release(), TRUE);
  EXPECT_FALSE(plat::IsFullScreen());
}

TEST_F(GLRendererTest, SettingUpTheDisplayAgainLeavesNoOldContextOrTextureNames) {
  Start();
  CMyImage pic;
  ASSERT_TRUE(pic.Create(4, 4, 12, IMGFMT_BGR24));
  m_r->CreateTexture(&pic, 1);
  m_r->CreateTexture(&pic, 2);
  CDDImageSet* set = new CDDImageSet(9, 1, 1, 4, 4, false, false, new CMyImage, nullptr);
  ASSERT_TRUE(set->m_pImage->Create(4, 4, 16, IMGFMT_BGRA32));
  // Owners are told apart by address alone, so any object will do as one; its value is not used.
  int owner = 0;
  // The three calls fill three different tables: an owner's textures by image set, the table of
  // sprites without an owner, and an owner's single whole texture. All of them must be empty after
  // the display is set up again.
  EXPECT_NE(m_r->CreateImageSetTexture(set, &owner, false), 0u);
  EXPECT_NE(m_r->CreateImageSetTexture(set, nullptr, false), 0u);
  EXPECT_NE(m_r->CreateImageSetTexture(set, &owner, true), 0u);
  const plat::HGLRC first = m_r->m_hGLRC;

  // The battle's change of resolution: buffer freed, window sized, display set up again.
  m_r->FreeImageBuffer();
  ASSERT_TRUE(plat::MoveWindow(m_r->m_hWnd, 0, 0, 800, 600, false));
  ASSERT_EQ(m_r->InitDisplay(&m_depths, 800, 600, false), S_OK);
  EXPECT_NE(m_r->m_hGLRC, first);
  EXPECT_EQ(plat::GetGLContextCount(), 1);
  EXPECT_FALSE(plat::DeleteGLContext(first)) << "the old context is gone already";
  // Texture names mean something only within their context. A name kept from the old one could
  // match a new texture by number, and releasing the stale entry would then delete that texture.
  EXPECT_TRUE(m_r->m_Textures.m_mapValues.empty());
  EXPECT_TRUE(m_r->m_OwnerTextures.empty());
  EXPECT_TRUE(m_r->m_OwnerImageSetTextures.empty());
  EXPECT_TRUE(m_r->m_SceneImageSetTextures.m_mapValues.empty());
  // The remembered binding has to go for the same reason: if the new context gave out the same
  // number, the renderer would take the texture as bound already and skip the bind.
  EXPECT_EQ(m_r->m_nBoundTexture, 0u);
  EXPECT_EQ(m_r->m_pImageBuffer->m_nWidth, 800);

  // Textures made in the new context work.
  m_r->CreateTexture(&pic, 1);
  uint32_t name = 0;
  ASSERT_TRUE(m_r->m_Textures.Find(1, name));
  // GL reports a name as a texture once it has been bound for the first time, so this also proves
  // that the texture was really made, not just that a name was reserved.
  EXPECT_TRUE(glIsTexture(name));
  FillPattern(m_r->m_pImageBuffer);
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(m_r->m_pImageBuffer), 0);
  delete set;
}

TEST_F(GLRendererTest, ColourDepthChangeKeepsTheWindow) {
  Start();
  const plat::HWND hwnd = m_r->m_hWnd;
  const plat::HGLRC first = m_r->m_hGLRC;
  EXPECT_EQ(m_r->ChangeColourDepthDisplayMode(24, true), S_OK);
  EXPECT_EQ(m_r->m_hGLRC, first) << "the image format's own depth changes nothing";

  // Another depth means another context: the handle differs, and a count of 1 shows the old one
  // was deleted. The image buffer keeps its 24 bits, so the pattern must still come back exactly.
  EXPECT_EQ(m_r->ChangeColourDepthDisplayMode(16, true), S_OK);
  EXPECT_EQ(m_r->m_hWnd, hwnd);
  EXPECT_TRUE(plat::IsWindow(hwnd));
  EXPECT_NE(m_r->m_hGLRC, first);
  EXPECT_EQ(plat::GetGLContextCount(), 1);
  EXPECT_EQ(m_r->GetBitsPerPixel(), 24);
  FillPattern(m_r->m_pImageBuffer);
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(m_r->m_pImageBuffer), 0);
}

TEST_F(GLRendererTest, ReleaseTakesEverythingAndTheWindowCanBeMadeAgain) {
  Start();
  const plat::HWND hwnd = m_r->m_hWnd;
  EXPECT_EQ(m_r->Release(), TRUE);
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_EQ(m_r->m_hWnd, nullptr);
  EXPECT_EQ(m_r->m_hGLRC, nullptr);
  EXPECT_EQ(m_r->m_hAccel, nullptr);
  EXPECT_EQ(plat::GetGLContextCount(), 0);
  EXPECT_EQ(m_r->InitDisplay(&m_depths, 1024, 768, false), E_FAIL) << "no window to draw on";
  // Release can be called again without a window; it then reports FALSE. TearDown depends on this
  // after tests that release the renderer themselves.
  EXPECT_EQ(m_r->Release(), FALSE) << "the class is gone already";
  // The window class has to be registered afresh for this, so it fails if Release left part of the
  // earlier registration behind.
  Start();
  EXPECT_EQ(m_r->Present(), S_OK);
}

TEST_F(GLRendererTest, AltXIsTheExitCommand) {
  // A window procedure is a plain function pointer and cannot capture anything, so it stores what
  // it sees in static data. The vector sits inside a function because a local class cannot have
  // static data members.
  struct Seen {
    static LRESULT Proc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
      // The command's number is in the low word of wParam; the high word says where the command
      // came from and must not be compared with it.
      if (message == plat::WM_COMMAND) Commands().push_back(plat::LOWORD(wParam));
      return plat::DefWindowProc(hwnd, message, wParam, lParam);
    }
    static std::vector<int>& Commands() {
      static std::vector<int> v;
      return v;
    }
  };
  // The vector outlives the test body, so a repeated run in the same process would otherwise begin
  // with the old command in it.
  Seen::Commands().clear();
  ASSERT_EQ(m_r->CreateAppWindow(nullptr, 0, &Seen::Proc, "Velmar 3", false), S_OK);
  ASSERT_EQ(m_r->InitDisplay(&m_depths, 1024, 768, false), S_OK);
  ASSERT_NE(m_r->m_hAccel, nullptr);
  plat::MSG msg;
  // Making and showing the window may queue messages of its own. They are thrown away so that the
  // second loop meets the injected keys and little else.
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
  // Alt has to be down before X arrives, because an accelerator is matched against the modifier
  // keys held at that moment.
  ASSERT_TRUE(plat::inject::Key("Left Alt", true));
  ASSERT_TRUE(plat::inject::Key("X", true));
  // TranslateAccelerator delivers the command to the window itself and returns non-zero. Such a
  // message must not be dispatched as well, or the key press would be handled twice.
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
    if (!plat::TranslateAccelerator(msg.hwnd, m_r->m_hAccel, &msg)) plat::DispatchMessage(&msg);
  EXPECT_EQ(Seen::Commands(), std::vector<int>{IDM_EXIT_ALT_X});
}

TEST(GLRendererDriverTest, OnlyTheGenericSoftwareGLIsNotAccelerated) {
  // The strings are compared whole, vendor and version together. A trailing blank, a shortened
  // version or a shortened vendor is enough to count as accelerated, and so is a driver that
  // returns no strings.
  struct Case {
    const char* vendor;
    const char* version;
    bool accelerated;
  } cases[] = {
      {"Microsoft Corporation", "1.1.0", false},
      {"Microsoft Corporation", "1.1.0 ", true},
      {"Microsoft Corporation", "1.1", true},
      {"Microsoft Corporation", "4.5", true},
      {"Microsoft", "1.1.0", true},
      {"Mesa/X.org", "4.5 (Compatibility Profile) Mesa 22.3.6", true},
      {nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CGLRenderer::IsAcceleratedDriver(c.vendor, c.version), c.accelerated)
        << (c.vendor ? c.vendor : "null") << " / " << (c.version ? c.version : "null");
}

// ---- textures ----

GLint LevelParameter(GLenum pname, int level = 0) {
  // The value starts at -1 because GL leaves it untouched when a query fails. A level that was
  // never made reports width 0, which is how the level loop further down finds its end. The answer
  // is about the texture bound at the time, so bind first.
  GLint v = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &v);
  return v;
}

GLint TextureParameter(GLenum pname) {
  GLint v = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

// The bound texture's level as blue, green, red, alpha bytes.
std::vector<uint8_t> LevelPixels(int level) {
  const int w = LevelParameter(GL_TEXTURE_WIDTH, level),
            h = LevelParameter(GL_TEXTURE_HEIGHT, level);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The request for BGRA holds for any storage: GL decodes compressed levels and fills in alpha
  // 255 where the format has none. Texel (x, y) starts at byte (y * w + x) * 4, with alpha at
  // offset 3.
  glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// This binds through GL directly and leaves the renderer's own record of the bound texture as it
// was; the two may differ afterwards.
void BindName(uint32_t name) { glBindTexture(GL_TEXTURE_2D, name); }

uint32_t KeyName(CGLRenderer* r, int key) {
  uint32_t name = 0;
  // A missing key is recorded as a failure and gives 0, which GL treats as no texture, so the
  // caller's later checks fail without crashing.
  EXPECT_TRUE(r->m_Textures.Find(static_cast<uint32_t>(key), name)) << "key " << key;
  return name;
}

// A 24-bit picture, each pixel its own colour.
void MakePicture(CMyImage& img, int w, int h) {
  ASSERT_TRUE(img.Create(h, w, w * 3, IMGFMT_BGR24));
  // Pixel (2, 1) gets red 90, green 55, blue 200. The constant blue keeps each pixel distinct from
  // black, and therefore from cleared or missing picture areas.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixel(x, y, MakeColorValue(40 * x + 10, 50 * y + 5, 200));
}

TEST_F(GLRendererTest, OpaqueAndKeyedPicturesBecomePowerOfTwoTextures) {
  Start();
  // Compression is lossy and changes the internal format. It is off here so that texels can be
  // compared exactly and the format is plain GL_RGB or GL_RGBA.
  m_r->m_bNoTextureCompression = true;
  CMyImage pic;
  MakePicture(pic, 4, 4);
  m_r->CreateTexture(&pic, 1);
  const uint32_t name = KeyName(m_r, 1);
  EXPECT_EQ(m_r->m_nBoundTexture, name);
  BindName(name);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH, 2), 1) << "mipmaps down to 1 x 1";
  // The chain is declared before its first level is stored, so that the driver keeps it in one
  // piece from the start, and the declared last level is the 1 x 1 one: none is cut off.
  EXPECT_EQ(TextureParameter(GL_TEXTURE_MAX_LEVEL), 2);
  const std::vector<uint8_t> px = LevelPixels(0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = &px[(y * 4 + x) * 4];
      EXPECT_EQ(MakeColorValue(p[2], p[1], p[0]), pic.GetPixelColor(x, y)) << x << "," << y;
    }

  // Sizes round up to powers of two, starting at 2.
  CMyImage odd;
  // 3 becomes 4 and 5 becomes 8: each side is rounded up on its own, and the texture need not be
  // square.
  MakePicture(odd, 3, 5);
  m_r->CreateTexture(&odd, 2);
  BindName(KeyName(m_r, 2));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 8);

  // A 1 x 1 keyed picture gives a 2 x 2 texture whose keyed pixels are fully transparent.
  CMyImage keyed;
  // This picture is 2 x 1: the width stays 2 and the height is raised to 2. The one row is
  // stretched over both, which is why the loop expects the same texels in row 0 and row 1: the
  // left one keyed, the right one opaque.
  MakePicture(keyed, 2, 1);
  keyed.m_bUsesColorKey = true;
  keyed.m_dwColorKey = keyed.GetPixel(0, 0);
  m_r->CreateTexture(&keyed, 3);
  BindName(KeyName(m_r, 3));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
  const std::vector<uint8_t> kp = LevelPixels(0);
  // 2 * 2 texels of 4 bytes. The check is an ASSERT because the loop below indexes into the
  // vector.
  ASSERT_EQ(kp.size(), 16u);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(kp[(y * 2 + 0) * 4 + 3], 0) << "keyed";
    EXPECT_EQ(kp[(y * 2 + 1) * 4 + 3], 255) << "opaque";
    EXPECT_EQ(MakeColorValue(kp[(y * 2 + 1) * 4 + 2], kp[(y * 2 + 1) * 4 + 1], kp[(y * 2 + 1) * 4]),
              keyed.GetPixelColor(1, 0));
  }
  CMyImage tiny;
  MakePicture(tiny, 1, 1);
  // With both sides at 1 the lower limit of 2 applies twice.
  tiny.m_bUsesColorKey = true;
  m_r->CreateTexture(&tiny, 4);
  BindName(KeyName(m_r, 4));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 2);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 2);

  // Half-size textures.
  m_r->m_bFullSizeTextures = false;
  // The same 4 x 4 picture as under key 1 now gives 2 x 2.
  m_r->CreateTexture(&pic, 5);
  BindName(KeyName(m_r, 5));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 2);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The same requests with compression: S3TC where the driver has it, else plain formats. The
// suite runs a second time with the extension switched off in Mesa (see tests/CMakeLists.txt).
TEST_F(GLRendererTest, CompressedTexturesFallBackWhenTheDriverHasNoS3TC) {
  Start();
  m_r->m_bStoreCompressedDecoded = false;  // the compressed storage itself
  const bool s3tc = plat::IsS3TCSupported();
  // In the run that switches the extension off, this makes sure the switch took effect; otherwise
  // the fallback would go untested while the test still passed.
  const char* override = std::getenv("MESA_EXTENSION_OVERRIDE");
  if (override && std::strstr(override, "-GL_EXT_texture_compression_s3tc")) {
    ASSERT_FALSE(s3tc) << "the run without S3TC must not have it";
  }
  // One colour: compression keeps it to within the rounding of its 5-6-5 end points.
  CMyImage pic;
  ASSERT_TRUE(pic.Create(8, 8, 24, IMGFMT_BGR24));
  for (int i = 0; i < 64; ++i) pic.SetPixel(i % 8, i / 8, MakeColorValue(200, 100, 40));
  m_r->CreateTexture(&pic, 1);
  CMyImage keyed;
  MakePicture(keyed, 8, 8);
  keyed.m_bUsesColorKey = true;
  // The key alone selects the format with alpha, even though no pixel matches it: the storage
  // follows the picture's flag, not its content.
  keyed.m_dwColorKey = 0x123456;  // no pixel has it
  m_r->CreateTexture(&keyed, 2);
  struct Case {
    int key;
    GLint compressed, plain;
  } cases[] = {{1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_RGB},
               {2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_RGBA}};
  for (const Case& c : cases) {
    BindName(KeyName(m_r, c.key));
    EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPRESSED), s3tc ? 1 : 0) << c.key;
    EXPECT_EQ(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT), s3tc ? c.compressed : c.plain) << c.key;
    EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 8);
    // 8, 4, 2, 1: level 3 is the last one.
    EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH, 3), 1) << "every level made";
  }
  BindName(KeyName(m_r, 1));
  const std::vector<uint8_t> px = LevelPixels(0);
  // Red and blue are kept in 5 bits, in steps of about 8, and green in 6 bits, in steps of about
  // 4, hence the two tolerances. Red 200 becomes 24 of 31 and comes back as about 197.
  EXPECT_NEAR(px[2], 200, 8);
  EXPECT_NEAR(px[1], 100, 4);
  EXPECT_NEAR(px[0], 40, 8);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR))
      << "the refused request leaves no error";
}

// On a rasteriser that runs on the processor a compressed texture is kept as the texels it
// decodes to: plain storage, every level, and texel for texel what the compressed texture gives.
TEST_F(GLRendererTest, CompressedTexturesAreKeptDecodedWhereTheProcessorRasterises) {
  struct Named {
    const char* renderer;
    bool processor;
  } names[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
               {"softpipe", true},
               {"Mesa X11 swrast", true},
               {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
               {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
               {nullptr, false}};
  for (const Named& n : names)
    EXPECT_EQ(CGLRenderer::IsProcessorRasteriser(n.renderer), n.processor) << (n.renderer ? n.renderer : "null");
  Start();
  // The setting is chosen from the name of the renderer in use, so the expected value is worked
  // out from the same name and the test holds on any driver.
  EXPECT_EQ(m_r->m_bStoreCompressedDecoded,
            CGLRenderer::IsProcessorRasteriser(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  if (!plat::IsS3TCSupported()) GTEST_SKIP() << "no compressed textures on this GL";
  CMyImage pic, keyed;
  MakePicture(pic, 16, 8);
  MakePicture(keyed, 16, 8);
  keyed.m_bUsesColorKey = true;
  keyed.m_dwColorKey = keyed.GetPixelColor(3, 2);
  struct Case {
    CMyImage* picture;
    GLint plain;
  } cases[] = {{&pic, GL_RGB}, {&keyed, GL_RGBA}};
  for (const Case& c : cases) {
    // The same picture is made twice, compressed under key 1 and decoded under key 2, and then
    // compared level by level. The second picture replaces both textures under the same keys.
    m_r->m_bStoreCompressedDecoded = false;
    m_r->CreateTexture(c.picture, 1);
    m_r->m_bStoreCompressedDecoded = true;
    m_r->CreateTexture(c.picture, 2);
    // 16 x 8 halves to 8 x 4, 4 x 2, 2 x 1 and 1 x 1: five levels, numbered 0 to 4.
    for (int level = 0; level < 5; ++level) {
      BindName(KeyName(m_r, 1));
      ASSERT_EQ(LevelParameter(GL_TEXTURE_COMPRESSED, level), 1) << level;
      const std::vector<uint8_t> compressed = LevelPixels(level);
      BindName(KeyName(m_r, 2));
      EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPRESSED, level), 0) << level;
      EXPECT_EQ(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT, level), c.plain) << level;
      // The match is exact, with no tolerance. The decoded copy must equal what GL itself decodes
      // from the compressed blocks, so that the choice of storage cannot change the look of a
      // frame.
      EXPECT_EQ(LevelPixels(level), compressed) << "level " << level;
    }
    BindName(KeyName(m_r, 2));
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MAX_LEVEL), 4) << "the decoded chain, declared whole";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A texture made again from the same pixels takes the levels remembered from the first: the same
// sizes, storage and texels as levels built anew; other pixels are never given those levels.
TEST_F(GLRendererTest, RememberedLevelsAreTheLevelsBuiltAnew) {
  Start();
  if (!plat::IsS3TCSupported() || !m_r->m_bStoreCompressedDecoded)
    GTEST_SKIP() << "levels are remembered only where compressed levels are kept decoded";
  CMyImage pic, other;
  MakePicture(pic, 16, 8);
  MakePicture(other, 16, 8);
  // One pixel of 128 differs, so a memo that compared just the sizes or a sample of the pixels
  // could hand out the wrong levels.
  other.SetPixel(5, 3, MakeColorValue(0, 0, 0));
  // Switching the memo off and on again empties it. It is shared by the whole process, and the
  // counts below assume that nothing from other tests is in it.
  CTextureLevelMemo::SetEnabled(false);
  CTextureLevelMemo::SetEnabled(true);
  m_r->CreateTexture(&pic, 1);
  EXPECT_EQ(CTextureLevelMemo::GetCount(), 1u);
  m_r->CreateTexture(&pic, 2);
  EXPECT_EQ(CTextureLevelMemo::GetCount(), 1u) << "the same pixels are remembered once";
  m_r->CreateTexture(&other, 3);
  EXPECT_EQ(CTextureLevelMemo::GetCount(), 2u);
  // Keys 4 and 5 are made with the memo off, so their levels are certainly built anew and can
  // serve as the reference. It is switched on again straight after, for the tests that follow.
  CTextureLevelMemo::SetEnabled(false);
  m_r->CreateTexture(&pic, 4);
  m_r->CreateTexture(&other, 5);
  CTextureLevelMemo::SetEnabled(true);
  // Each level of a texture: its size, storage and texels.
  const auto levels = [this](int key) {
    BindName(KeyName(m_r, key));
    std::vector<std::string> out;
    // The loop ends at the first level that does not exist, so chains of different length give
    // lists of different length and compare as unequal.
    for (int level = 0; LevelParameter(GL_TEXTURE_WIDTH, level) > 0; ++level) {
      const std::vector<uint8_t> px = LevelPixels(level);
      out.push_back(std::to_string(LevelParameter(GL_TEXTURE_WIDTH, level)) + "x" +
                    std::to_string(LevelParameter(GL_TEXTURE_HEIGHT, level)) + " format " +
                    std::to_string(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT, level)) +
                    " compressed " + std::to_string(LevelParameter(GL_TEXTURE_COMPRESSED, level)) +
                    " " + std::string(px.begin(), px.end()));
    }
    return out;
  };
  const std::vector<std::string> first = levels(1);
  EXPECT_EQ(first.size(), 5u) << "16 x 8 down to 1 x 1";
  EXPECT_EQ(levels(2), levels(4));
  // Key 1 filled the memo, key 2 was served from it and key 4 was built without it; all three must
  // be alike, which rules out that remembering alters the levels.
  EXPECT_EQ(levels(1), levels(4));
  EXPECT_EQ(levels(3), levels(5));
  BindName(KeyName(m_r, 2));
  const std::vector<uint8_t> same = LevelPixels(0);
  BindName(KeyName(m_r, 3));
  EXPECT_NE(LevelPixels(0), same) << "other pixels, other levels";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLRendererTest, ATextureMadeAgainUnderItsKeyReplacesTheOldOne) {
  Start();
  CMyImage pic;
  MakePicture(pic, 4, 4);
  m_r->CreateTexture(&pic, 7);
  const uint32_t first = KeyName(m_r, 7);
  ASSERT_TRUE(glIsTexture(first));
  m_r->CreateTexture(&pic, 7);
  const uint32_t second = KeyName(m_r, 7);
  // The names have to differ for the next two checks to tell the old texture from the new one.
  EXPECT_NE(second, first);
  EXPECT_FALSE(glIsTexture(first)) << "the old texture is released";
  EXPECT_TRUE(glIsTexture(second));
  EXPECT_EQ(m_r->m_Textures.m_mapValues.size(), 1u);

  m_r->DeleteTexture(7, 0);
  EXPECT_FALSE(glIsTexture(second));
  EXPECT_TRUE(m_r->m_Textures.m_mapValues.empty());
  EXPECT_EQ(m_r->m_nBoundTexture, 0u) << "a deleted texture is no longer taken as bound";
  m_r->DeleteTexture(7, 0);  // an unknown key does nothing

  // A new texture may get the deleted name again: it is made and bound all the same.
  m_r->CreateTexture(&pic, 8);
  BindName(KeyName(m_r, 8));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 4);
}

TEST_F(GLRendererTest, LoadedPicturesAndPicturesThatDoNotLoad) {
  Start();
  m_r->m_bNoTextureCompression = true;
  CMyImage pic;
  MakePicture(pic, 4, 2);
  // The file names carry no directory, so they refer to the current working directory.
  ASSERT_EQ(pic.Save("tex.bmp"), S_OK);
  EXPECT_TRUE(m_r->LoadTexture("tex.bmp", 1, 0, "", false));
  BindName(KeyName(m_r, 1));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 2);
  // Loaded with the forced flip: a bottom-up file (as pictures are saved) arrives top row first.
  const std::vector<uint8_t> px = LevelPixels(0);
  EXPECT_EQ(MakeColorValue(px[2], px[1], px[0]), pic.GetPixelColor(0, 0));
  // The texture is 4 wide, so its second row starts at byte 4 * 4. Checking one pixel from each of
  // the two rows shows the picture is not upside down.
  EXPECT_EQ(MakeColorValue(px[4 * 4 + 2], px[4 * 4 + 1], px[4 * 4]), pic.GetPixelColor(0, 1));

  // An alpha picture beside it gives a transparent texture.
  CMyImage alpha;
  ASSERT_TRUE(alpha.Create(2, 4, 4, IMGFMT_PAL8));
  // The palette is a grey ramp in which entry i has brightness i, so index 128 stands for a grey
  // of 128, and that becomes the alpha value. The flag set next passes the array to the image, so
  // the test does not free it.
  alpha.m_pPalette = new uint32_t[IMAGE_PALETTE_ENTRIES];
  alpha.m_bOwnsPalette = true;
  for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) alpha.m_pPalette[i] = MakeColorValue(i, i, i);
  // 4 x 2 pixels at one byte each.
  std::memset(alpha.m_pPixels, 128, 8);
  ASSERT_EQ(alpha.Save("tex_a.bmp"), S_OK);
  EXPECT_TRUE(m_r->LoadTexture("tex.bmp", 2, 0, "tex_a.bmp", false));
  BindName(KeyName(m_r, 2));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
  EXPECT_EQ(LevelPixels(0)[3], 128);

  // Quiet: no texture. Otherwise a black 32 x 32 texture and a log line.
  EXPECT_FALSE(m_r->LoadTexture("missing.bmp", 3, 0, "", true));
  uint32_t none = 0;
  EXPECT_FALSE(m_r->m_Textures.Find(3, none));
  // The call still returns false, but it leaves a texture under the key, so that whatever refers
  // to the key has something to bind.
  EXPECT_FALSE(m_r->LoadTexture("missing.bmp", 3, 0, "", false));
  BindName(KeyName(m_r, 3));
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 32);
  // In an opaque black texture the colour bytes are 0 and alpha is 255, so no other value may
  // occur; the next check makes sure that the colour is the 0.
  for (uint8_t v : LevelPixels(0)) ASSERT_TRUE(v == 0 || v == 255);
  EXPECT_EQ(LevelPixels(0)[0], 0);
  EXPECT_FALSE(m_r->LoadTexture("missing.bmp", 4, 0, "missing_a.bmp", false));
  const std::string log = Log();
  EXPECT_NE(log.find("Unable to load specified texture: (missing.bmp)\n"), std::string::npos);
  EXPECT_NE(log.find("Unable to load specified texture: (missing.bmp,missing_a.bmp)\n"),
            std::string::npos);
}

TEST_F(GLRendererTest, DetailTextureLevelsHaveATransparentFrame) {
  Start();
  m_r->m_bNoTextureCompression = true;
  CMyImage pic;
  MakePicture(pic, 8, 8);
  ASSERT_EQ(pic.Save("detail.bmp"), S_OK);
  for (bool fullSize : {true, false}) {
    m_r->m_bFullSizeTextures = fullSize;
    m_r->CreateDetailTexture("detail.bmp", 1);
    BindName(KeyName(m_r, 1));
    const int first = fullSize ? 8 : 4;
    // The frame is one texel wide at each level, not scaled with it. At side 8 a 6 x 6 inside
    // stays opaque, at side 4 a 2 x 2 one, and at sides 2 and 1 each texel lies on the edge, so
    // those levels are fully transparent.
    for (int level = 0, side = first; side >= 1; ++level, side /= 2) {
      ASSERT_EQ(LevelParameter(GL_TEXTURE_WIDTH, level), side) << fullSize << " level " << level;
      ASSERT_EQ(LevelParameter(GL_TEXTURE_HEIGHT, level), side);
      const std::vector<uint8_t> px = LevelPixels(level);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
          EXPECT_EQ(px[(y * side + x) * 4 + 3], edge ? 0 : 255) << level << ": " << x << "," << y;
        }
    }
  }
  // Both passes used key 1, so the half-size texture took the place of the full-size one.
  EXPECT_EQ(m_r->m_Textures.m_mapValues.size(), 1u);
  m_r->CreateDetailTexture("nothing.bmp", 2);
  uint32_t none = 0;
  EXPECT_FALSE(m_r->m_Textures.Find(2, none));
  EXPECT_NE(Log().find("Error in CGLRenderer::CreateDetailTexture - loading image 'nothing.bmp' "
                       "failed\n"),
            std::string::npos);
}

TEST_F(GLRendererTest, ImageSetTexturesBelongToTheirOwners) {
  Start();
  m_r->m_bNoTextureCompression = true;
  auto makeSet = [](int id, bool keyed) {
    auto* img = new CMyImage;
    // A side of 3 is no power of two, so the texture has to be 4 x 4. The first pixel is black,
    // and it is the one expected to be transparent when the set is keyed.
    EXPECT_TRUE(img->Create(3, 3, 9, IMGFMT_BGR24));
    for (int i = 0; i < 9; ++i) img->SetPixel(i % 3, i / 3, MakeColorValue(i * 20, 0, 0));
    return new CDDImageSet(id, 1, 1, 3, 3, keyed, false, img, nullptr);
  };
  CDDImageSet* plain = makeSet(1, false);
  CDDImageSet* keyed = makeSet(2, true);
  int dialogA = 0, dialogB = 0;

  const uint32_t a1 = m_r->CreateImageSetTexture(plain, &dialogA, false);
  const uint32_t a2 = m_r->CreateImageSetTexture(keyed, &dialogA, false);
  // The last argument asks for the owner's whole texture. It is kept in a table with one entry an
  // owner, apart from the textures found by image set id, so it does not replace a1, which came
  // from the same set.
  const uint32_t aWhole = m_r->CreateImageSetTexture(plain, &dialogA, true);
  const uint32_t b1 = m_r->CreateImageSetTexture(plain, &dialogB, false);
  const uint32_t scene = m_r->CreateImageSetTexture(plain, nullptr, false);
  ASSERT_NE(m_r->GetImageSetTextureMap(&dialogA, false), nullptr);
  // The address of a local variable serves as an owner that has no textures: a plain lookup must
  // not create an empty table for it.
  EXPECT_EQ(m_r->GetImageSetTextureMap(&scene, false), nullptr) << "made only when asked";
  EXPECT_EQ(m_r->GetImageSetTextureMap(nullptr, false), &m_r->m_SceneImageSetTextures);
  uint32_t found = 0;
  EXPECT_TRUE(m_r->GetImageSetTextureMap(&dialogA, false)->Find(2, found));
  EXPECT_EQ(found, a2);
  EXPECT_EQ(m_r->m_OwnerTextures[&dialogA], aWhole);

  // Image-set textures are never halved and drawn into a cleared power-of-two picture.
  m_r->m_bFullSizeTextures = false;
  BindName(a2);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 4);
  const std::vector<uint8_t> px = LevelPixels(0);
  EXPECT_EQ(px[3], 0) << "the keyed corner";
  // Texel (3, 0) lies beyond the 3 columns of the picture and is opaque all the same, so the
  // picture was stretched over the texture. Billboard cells are treated the other way and leave
  // that part transparent.
  EXPECT_EQ(px[((0 * 4) + 3) * 4 + 3], 255);

  // The same id again for an owner replaces its texture.
  const uint32_t a1Again = m_r->CreateImageSetTexture(plain, &dialogA, false);
  EXPECT_FALSE(glIsTexture(a1));
  EXPECT_TRUE(glIsTexture(a1Again));

  m_r->ReleaseImageSetTextures(&dialogA);
  EXPECT_FALSE(glIsTexture(a1Again) || glIsTexture(a2) || glIsTexture(aWhole));
  EXPECT_EQ(m_r->GetImageSetTextureMap(&dialogA, false), nullptr);
  // count is used because the index operator would insert an entry for the owner, and the table is
  // expected to be empty further down.
  EXPECT_EQ(m_r->m_OwnerTextures.count(&dialogA), 0u);
  EXPECT_TRUE(glIsTexture(b1));

  // dialogA gets a whole texture again, so that the release without an owner has something to
  // remove from both owner tables.
  m_r->CreateImageSetTexture(plain, &dialogA, true);
  m_r->ReleaseImageSetTextures(nullptr);
  EXPECT_FALSE(glIsTexture(b1));
  EXPECT_TRUE(m_r->m_OwnerTextures.empty() && m_r->m_OwnerImageSetTextures.empty());
  EXPECT_TRUE(glIsTexture(scene)) << "sprites that belong to no dialog keep theirs";
  // The images made in makeSet are not deleted here; they belong to their sets.
  delete plain;
  delete keyed;
}

TEST_F(GLRendererTest, ReleasingAllTexturesSparesImageSetsUnlessAsked) {
  Start();
  CMyImage pic;
  MakePicture(pic, 2, 2);
  m_r->CreateTexture(&pic, 1);
  m_r->CreateTexture(&pic, 2);
  const uint32_t t1 = KeyName(m_r, 1), t2 = KeyName(m_r, 2);
  CDDImageSet* set = new CDDImageSet(5, 1, 1, 2, 2, false, false, new CMyImage, nullptr);
  ASSERT_TRUE(set->m_pImage->Create(2, 2, 6, IMGFMT_BGR24));
  int owner = 0;
  const uint32_t s = m_r->CreateImageSetTexture(set, &owner, false);
  const GLuint lists = glGenLists(3);
  for (GLuint n = lists; n < lists + 3; ++n) {
    glNewList(n, GL_COMPILE);
    glEndList();
  }
  // The second value is the first display list and the third is how many follow on from it: entry
  // 10 covers two lists and entry 11 the third. Deleting just the first list of an entry would
  // leave lists + 1 alive, which the loop below would find.
  m_r->m_DisplayLists[10] = {1, lists, 2};  // two material groups
  m_r->m_DisplayLists[11] = {2, lists + 2, 1};

  m_r->ReleaseAllTextures(false);
  EXPECT_FALSE(glIsTexture(t1) || glIsTexture(t2));
  EXPECT_TRUE(m_r->m_Textures.m_mapValues.empty());
  EXPECT_TRUE(glIsTexture(s));
  EXPECT_TRUE(m_r->m_DisplayLists.empty());
  for (GLuint n = lists; n < lists + 3; ++n) EXPECT_FALSE(glIsList(n)) << "every group's list";

  m_r->ReleaseAllTextures(true);
  EXPECT_FALSE(glIsTexture(s));
  delete set;
}

TEST_F(GLRendererTest, BillboardCellsAreCopiedUnscaledIntoTheirOwnTextures) {
  Start();
  m_r->m_bNoTextureCompression = true;
  CMyImage atlas;
  MakePicture(atlas, 5, 4);
  float right = 0, bottom = 0;
  // The rectangle runs from (2, 1) up to but not including (3, 2), so the cell is a single pixel.
  const uint32_t one =
      m_r->CreateBillboardCellTexture(100, &atlas, CRect2i(2, 1, 3, 2), &right, &bottom);
  EXPECT_EQ(KeyName(m_r, 100), one);
  BindName(one);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 1) << "cells start at 1, not 2";
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 1);
  EXPECT_FLOAT_EQ(right, 1.0f);
  EXPECT_FLOAT_EQ(bottom, 1.0f);
  const std::vector<uint8_t> px = LevelPixels(0);
  EXPECT_EQ(MakeColorValue(px[2], px[1], px[0]), atlas.GetPixelColor(2, 1));

  const uint32_t wide =
      m_r->CreateBillboardCellTexture(101, &atlas, CRect2i(0, 0, 3, 2), &right, &bottom);
  BindName(wide);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 2);
  // The cell is 3 wide in a texture 4 wide, so it ends at 3 / 4 = 0.75; its 2 rows fill the
  // height. These are the texture coordinates a billboard must stop at to leave out the empty
  // column.
  EXPECT_FLOAT_EQ(right, 0.75f);
  EXPECT_FLOAT_EQ(bottom, 1.0f);
  const std::vector<uint8_t> wp = LevelPixels(0);
  // Index 4 + 2 is row 1, column 2 of the 4-wide texture: the pixel sits where it was in the cell,
  // which shows that nothing was scaled.
  EXPECT_EQ(MakeColorValue(wp[(4 + 2) * 4 + 2], wp[(4 + 2) * 4 + 1], wp[(4 + 2) * 4]),
            atlas.GetPixelColor(2, 1));
  EXPECT_EQ(wp[3 * 4 + 3], 0) << "right of the cell stays transparent";
}

// ---- view ----

TEST_F(GLRendererTest, FrustumPlanesComeFromTheProjectionAndTheView) {
  Start();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  CPlane3f planes[FRUSTUM_PLANE_COUNT];
  m_r->GetViewFrustum(planes);
  // Identity matrices: the cube from -1 to 1, normals pointing inward, unit length.
  const float want[FRUSTUM_PLANE_COUNT][4] = {{1, 0, 0, -1}, {-1, 0, 0, -1}, {0, -1, 0, -1},
                                              {0, 1, 0, -1}, {0, 0, 1, -1},  {0, 0, -1, -1}};
  // The order is left, right, top, bottom, near, far. A point is inside when its dot product with
  // the normal is not below the constant: the origin gives 0 against -1, while x = -2 gives -2 on
  // the left plane and is outside.
  for (int p = 0; p < FRUSTUM_PLANE_COUNT; ++p) {
    EXPECT_FLOAT_EQ(planes[p].normal.x, want[p][0]) << p;
    EXPECT_FLOAT_EQ(planes[p].normal.y, want[p][1]) << p;
    EXPECT_FLOAT_EQ(planes[p].normal.z, want[p][2]) << p;
    EXPECT_FLOAT_EQ(planes[p].constant, want[p][3]) << p;
  }

  // A camera at z = 500 looking at the origin with the renderer's perspective.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 4.0 / 3.0, 50.0, 250000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_r->SetLookAt(0, 0, 500, 0, 0, 0, 0, 1, 0);
  m_r->GetViewFrustum(planes);
  auto inside = [&](CVector3f a, CVector3f b) { return CRenderer::IsBoxInFrustum(planes, a, b); };
  EXPECT_TRUE(inside({-10, -10, -10}, {10, 10, 10}));
  // The box is 10 to 20 units in front of the camera at 500, and the near plane is at 50.
  EXPECT_FALSE(inside({-10, -10, 480}, {10, 10, 490})) << "closer than the near plane";
  EXPECT_FALSE(inside({-10, -10, 600}, {10, 10, 700})) << "behind the camera";
  // At a distance of 500 the view reaches about 276 to either side: 500 * tan(22.5 degrees) * 4 /
  // 3. A box starting at 1000 is well outside it.
  EXPECT_FALSE(inside({1000, -10, -10}, {1100, 10, 10})) << "right of the view";
  // From 1400 units away the view reaches about 773 to either side, so x = 300 to 400 is inside,
  // though it would be outside at the distance of the origin.
  EXPECT_TRUE(inside({300, -10, -1000}, {400, 10, -900})) << "far away the view is wider";
  for (const CPlane3f& p : planes) EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-5f);
}

TEST_F(GLRendererTest, ScreenPointsUnprojectAlongTheView) {
  Start();
  const CVector3f eye(0, 0, 1000), target(0, 0, 0), up(0, 1, 0);
  CVector3f nearPt, farPt, corner;
  ASSERT_EQ(m_r->UnprojectScreenPoint(&nearPt, CPoint2i(512, 383), 0.0, eye, target, up), &nearPt);
  // Depth 0 is the near plane, 50 in front of the eye at 1000.
  EXPECT_NEAR(nearPt.z, 950.0f, 0.01f);
  // The near plane is about 41.4 high over 768 rows, or 0.054 a pixel, so the tolerance allows
  // less than two pixels around the centre.
  EXPECT_NEAR(nearPt.x, 0.0f, 0.1f);
  EXPECT_NEAR(nearPt.y, 0.0f, 0.1f);
  m_r->UnprojectScreenPoint(&farPt, CPoint2i(512, 383), 1.0, eye, target, up);
  // Depth 1 is the far plane, 250000 from the eye. The tolerance is wide because precision is poor
  // at that end of the depth range.
  EXPECT_NEAR(farPt.z, 1000.0f - 250000.0f, 500.0f);
  // The top-left pixel is up and to the left, with the frame's 4:3 aspect.
  m_r->UnprojectScreenPoint(&corner, CPoint2i(0, 0), 0.0, eye, target, up);
  EXPECT_LT(corner.x, 0.0f);
  EXPECT_GT(corner.y, 0.0f);
  EXPECT_NEAR(-corner.x / corner.y, 1024.0 / 768.0, 0.01);
  // The matrices in use are left as they were.
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // Element 14 is the z translation. A view matrix left over from the call would hold -1000 there,
  // from the eye's position.
  EXPECT_FLOAT_EQ(m[14], 0.0f);
  EXPECT_EQ(m_r->UnprojectScreenPoint(nullptr, CPoint2i(0, 0), 0.0, eye, target, up), nullptr);
}

TEST_F(GLRendererTest, StateFor3DAndBackFor2D) {
  Start();
  ASSERT_TRUE(m_r->Begin3D());
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint cull = 0, viewport[4] = {};
  glGetIntegerv(GL_CULL_FACE_MODE, &cull);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(cull, GL_BACK);
  EXPECT_EQ(viewport[2], 1024);
  EXPECT_EQ(viewport[3], 768);
  // These are switched on by hand so that End3D has something to undo, whatever Begin3D itself
  // enables.
  for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND, GL_FOG, GL_LIGHTING}) glEnable(cap);
  glMatrixMode(GL_PROJECTION);
  // The shift goes into the projection matrix and would show in its element 12, so the 0 expected
  // below means that End3D loaded a fresh projection.
  glTranslatef(1, 2, 3);
  m_r->End3D();
  for (GLenum cap : {GL_CULL_FACE, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_BLEND, GL_FOG,
                     GL_SCISSOR_TEST, GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE})
    EXPECT_FALSE(glIsEnabled(cap)) << cap;
  GLfloat proj[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  EXPECT_FLOAT_EQ(proj[12], 0.0f);
  // Back in 2D, a frame presents exactly again.
  FillPattern(m_r->m_pImageBuffer);
  // A leftover of lighting, blending, fog or a matrix would alter the colours or move the picture,
  // so an exact match is the full check that the 2D state is back.
  m_r->m_b2DFrame = true;
  ASSERT_EQ(m_r->Present(), S_OK);
  EXPECT_EQ(CountDifferences(m_r->m_pImageBuffer), 0);
}

}  // namespace
