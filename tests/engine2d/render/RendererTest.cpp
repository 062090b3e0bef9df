// The renderer's shared services, on a renderer that draws nothing: cursors, display
// resolutions, tinting, the image buffer, the loading screen and frustum culling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MeshList.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"
#include "platform/Cursor.h"
#include "platform/Window.h"
#include "support/StubRenderer.h"
#include "support/TempWorkDir.h"

namespace {

// Records the calls the shared code makes to the renderer-specific operations.
class RecordingRenderer : public CStubRenderer {
 public:
  HRESULT ClearScreen(uint32_t dwColor) override {
    m_calls.push_back("ClearScreen " + std::to_string(dwColor));
    return S_OK;
  }
  // A null font handle leaves the word "font" out of the record, so the text also tells whether a
  // font was passed. The base DrawText is then called by its qualified name, which bypasses any
  // override in between and makes its result the returned one.
  HRESULT DrawText(const void* hFont, const char* pszText, int x, int y, uint32_t c) override {
    m_calls.push_back(std::string("DrawText ") + (hFont ? "font " : "") + pszText + " " +
                      std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(c));
    return CRenderer::DrawText(hFont, pszText, x, y, c);
  }
  HRESULT Present() override {
    m_calls.push_back("Present");
    return S_FALSE;  // a result of its own, to see that it is passed on
  }
  HRESULT FadePalette(uint32_t dwColor, float fFactor) override {
    m_calls.push_back("FadePalette " + std::to_string(dwColor) + " " + std::to_string(fFactor));
    return S_OK;
  }

  // One entry per recorded call, in call order. Tests that run several steps on one renderer clear
  // it between them, so that counts and comparisons cover a single step.
  std::vector<std::string> m_calls;
};

// Gives each test freshly initialised windowing, because the cursor shown is state outside the
// renderer and would otherwise carry over from one test to the next.
class RendererTest : public WorkDirTest {
 protected:
  void SetUp() override {
    // Shutting down first means the test does not depend on whether windowing was already up when
    // it began.
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
  }
  void TearDown() override { plat::ShutdownWindowing(); }

  // The tests compare cursors by handle, so they rely on repeated loads of the same id giving
  // equal handles.
  static plat::HCURSOR Sys(uintptr_t id) { return plat::LoadSystemCursor(id); }
};

TEST_F(RendererTest, StartsWithTheSystemArrowAndTheBaseSwitches) {
  RecordingRenderer r;
  ASSERT_NE(r.m_pCursor, nullptr);
  EXPECT_EQ(r.m_pCursor->GetHandle(), Sys(plat::IDC_ARROW));
  // The name of a system cursor is a resource number carried in a pointer, not text. It has to be
  // told apart with IS_INTRESOURCE before anything reads it as a string.
  EXPECT_EQ(plat::RESOURCE_NUMBER(r.m_pCursor->GetName()), 0x7F00u);
  EXPECT_TRUE(plat::IS_INTRESOURCE(r.m_pCursor->GetName()));
  EXPECT_EQ(plat::GetCursor(), Sys(plat::IDC_ARROW));
  EXPECT_TRUE(r.m_CursorStack.IsEmpty());
  EXPECT_EQ(r.m_nImageFormat, IMGFMT_BGR24);
  EXPECT_EQ(r.m_dFieldOfView, 45.0);
  EXPECT_TRUE(r.m_bLighting);
  // The switches are joined into one check, so a failure says that at least one of them is on but
  // not which.
  EXPECT_FALSE(r.m_bFog || r.m_bSortBillboardsByDepth || r.m_bAnisotropicFiltering ||
               r.m_bFullSizeTextures || r.m_bNoTextureCompression || r.m_bDustEffects ||
               r.m_bFireEffects || r.m_bPrecipitationEffects || r.m_bFullScreen ||
               r.m_bOwnsImageBuffer || r.m_b2DFrame);
  EXPECT_EQ(r.m_pImageBuffer, nullptr);
  EXPECT_EQ(r.m_hWnd, nullptr);
  EXPECT_EQ(r.m_hAccel, nullptr);
  // What the base answers where a renderer has nothing of its own.
  EXPECT_EQ(r.GetBitsPerPixel(), 0);
  // EXPECT_STREQ tells a null pointer from an empty string, so this also requires a non-null
  // result that callers can print.
  EXPECT_STREQ(r.GetErrorString(E_FAIL), "");
  EXPECT_FALSE(r.IsOpenGL());
  EXPECT_TRUE(r.IsHardwareAccelerated());
  // The braces call all of these in the order written before the first result is compared, so a
  // failure here does not name the operation that caused it.
  for (HRESULT hr :
       {r.ChangeColourDepthDisplayMode(16, true), r.InitDisplay(nullptr, 1024, 768, false),
        r.CreateAppWindow(nullptr, 0, nullptr, "", false), r.RestoreSurfaces(),
        r.SetPalette(nullptr, true), r.DrawImageBuffer(), r.RenderScene(nullptr)})
    EXPECT_EQ(hr, E_FAIL);
}

TEST_F(RendererTest, PushedCursorsComeBackInReverseOrder) {
  RecordingRenderer r;
  const plat::HCURSOR arrow = Sys(plat::IDC_ARROW), wait = Sys(plat::IDC_WAIT),
                      cross = Sys(plat::IDC_CROSS);
  r.PopCursor();  // empty stack: nothing changes
  EXPECT_EQ(r.m_pCursor->GetHandle(), arrow);

  r.PushCursor(wait, nullptr, false);
  // The last argument ends up as flag 0x1 of the cursor object, while the wait cursor before it
  // was pushed with false and has flags 0.
  r.PushCursor(cross, nullptr, true);
  EXPECT_EQ(r.m_pCursor->GetHandle(), cross);
  EXPECT_EQ(r.m_pCursor->GetFlags(), 0x1);
  EXPECT_FALSE(r.m_pCursor->HasName());
  EXPECT_EQ(plat::GetCursor(), cross);
  // The current cursor is held in m_pCursor and not in the list. Two pushes therefore save two
  // objects, the arrow and then wait, with the most recently saved at the front.
  ASSERT_EQ(r.m_CursorStack.m_lstCursors.size(), 2u);
  EXPECT_EQ(r.m_CursorStack.m_lstCursors.front()->GetHandle(), wait);

  r.PopCursor();
  EXPECT_EQ(r.m_pCursor->GetHandle(), wait);
  // Flags belong to the saved cursor object, so the 0x1 of the cross goes away with it instead of
  // sticking to the restored one.
  EXPECT_EQ(r.m_pCursor->GetFlags(), 0);
  EXPECT_EQ(plat::GetCursor(), wait);
  r.PopCursor();
  EXPECT_EQ(r.m_pCursor->GetHandle(), arrow);
  // The arrow gets back its resource name as well as its handle, so a push must not reduce the
  // saved cursor to a bare handle.
  EXPECT_EQ(plat::RESOURCE_NUMBER(r.m_pCursor->GetName()), plat::IDC_ARROW);
  EXPECT_EQ(plat::GetCursor(), arrow);
  EXPECT_TRUE(r.m_CursorStack.IsEmpty());
  r.PopCursor();
  EXPECT_EQ(plat::GetCursor(), arrow);
}

TEST_F(RendererTest, SettingReplacesTheCurrentCursorAndKeepsTheStack) {
  RecordingRenderer r;
  r.PushCursorFromResource(plat::MAKEINTRESOURCEA(plat::IDC_CROSS), nullptr, false);
  EXPECT_EQ(r.m_pCursor->GetHandle(), Sys(plat::IDC_CROSS));
  EXPECT_FALSE(r.m_pCursor->HasName()) << "a pushed resource cursor carries no name";

  // Setting from a resource keeps the resource name in the new object, unlike the push above. Only
  // m_pCursor is replaced; the arrow saved by that push stays in the stack.
  r.SetCursorFromResource(plat::MAKEINTRESOURCEA(plat::IDC_WAIT), nullptr, true);
  EXPECT_EQ(r.m_pCursor->GetHandle(), Sys(plat::IDC_WAIT));
  EXPECT_EQ(plat::RESOURCE_NUMBER(r.m_pCursor->GetName()), plat::IDC_WAIT);
  EXPECT_EQ(r.m_pCursor->GetFlags(), 0x1);
  EXPECT_EQ(plat::GetCursor(), Sys(plat::IDC_WAIT));

  r.SetCursor(Sys(plat::IDC_IBEAM), nullptr, false);
  EXPECT_EQ(plat::GetCursor(), Sys(plat::IDC_IBEAM));
  EXPECT_FALSE(r.m_pCursor->HasName());
  // Two sets after one push still leave one saved entry, so a later pop goes back to the arrow and
  // not to a cursor that was replaced.
  EXPECT_EQ(r.m_CursorStack.m_lstCursors.size(), 1u);

  // A resource that cannot be loaded: the object holds null and no cursor is shown.
  r.SetCursorFromResource("NoSuchCursor", nullptr, false);
  EXPECT_EQ(r.m_pCursor->GetHandle(), nullptr);
  // The name is kept even though loading failed, so the object still tells which resource was
  // asked for.
  EXPECT_STREQ(r.m_pCursor->GetName(), "NoSuchCursor");
  EXPECT_EQ(plat::GetCursor(), nullptr);
  EXPECT_FALSE(plat::IsCursorShown());

  // The pushed-away arrow comes back.
  r.PopCursor();
  EXPECT_EQ(plat::GetCursor(), Sys(plat::IDC_ARROW));
}

TEST_F(RendererTest, ClearingTheStackKeepsTheCurrentCursor) {
  // The sanitizer build reports the saved cursor objects if they are lost instead of freed.
  auto* r = new RecordingRenderer;
  r->PushCursor(Sys(plat::IDC_WAIT), nullptr, false);
  r->PushCursor(Sys(plat::IDC_CROSS), nullptr, false);
  // At this point the stack holds the arrow and wait. Both are dropped, while the cross lives on
  // in m_pCursor, and the pop below finds nothing to restore.
  r->ClearCursorStack();
  EXPECT_TRUE(r->m_CursorStack.IsEmpty());
  EXPECT_EQ(r->m_pCursor->GetHandle(), Sys(plat::IDC_CROSS));
  r->PopCursor();
  EXPECT_EQ(plat::GetCursor(), Sys(plat::IDC_CROSS));
  r->PushCursor(Sys(plat::IDC_WAIT), nullptr, false);
  delete r;  // with one cursor still saved
}

// The expected lists show the rules: depths 8 and 15 are dropped, as are rates other than the
// current 60. Of several modes with one size the first usable one stays, so 1024x768 is kept at 16
// bits although a 32-bit mode follows. A rejected mode must not claim its size: 1280x1024 at 75 Hz
// comes first, yet the later 24-bit mode at 60 Hz is still kept.
TEST(RendererResolutionsTest, UsableModesAreFilteredAndEachSizeKeptOnce) {
  using M = plat::DisplayMode;
  const std::vector<M> modes = {
      {800, 600, 32, 60},   {1024, 768, 16, 60},  {1024, 768, 32, 60},
      {1280, 1024, 32, 75}, {1280, 1024, 24, 60}, {1152, 864, 8, 60},
      {1024, 600, 32, 60},  {1600, 1200, 15, 60}, {1280, 1024, 32, 50},
  };
  const M current{1024, 768, 32, 60};
  struct Case {
    bool largeOnly;
    std::vector<M> want;
  } cases[] = {
      {false, {{800, 600, 32, 60}, {1024, 768, 16, 60}, {1280, 1024, 24, 60}, {1024, 600, 32, 60}}},
      {true, {{1024, 768, 16, 60}, {1280, 1024, 24, 60}}},
  };
  for (const Case& c : cases) {
    std::vector<M> got = CRenderer::GetUsableResolutions(modes, current, c.largeOnly);
    // The sizes have to match before the loop, which indexes the expected list by the length of
    // the returned one.
    ASSERT_EQ(got.size(), c.want.size()) << "large only " << c.largeOnly;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.want[i]) << i;
  }
}

TEST_F(RendererTest, DisplaySizesFillTheListAndTheFile) {
  RecordingRenderer r;
  const std::vector<plat::DisplayMode> usable = CRenderer::GetUsableResolutions(
      plat::EnumDisplayModes(), plat::GetCurrentDisplayMode(), true);
  ASSERT_FALSE(usable.empty());
  EXPECT_EQ(r.DumpAvailableResolutions(true), static_cast<int>(usable.size()));
  // The file holds its header and nothing else, however many sizes there are.
  EXPECT_EQ(m_dir.ReadAll("Available resolutions.xls"),
            "Width:\tHeight:\tBits Per Pixel:\tDisplay Frequency\n");

  // Room for more entries than there are sizes: the rest stay (-1, -1).
  const int count = static_cast<int>(usable.size()) + 2;
  // The fill value 7 is neither a size nor -1, so a -1 found later proves that the call wrote the
  // unused entries itself.
  std::vector<int32_t> pairs(2 * count, 7);
  std::vector<int32_t*> entries;
  // The method takes an array of pointers, each to a width and height pair. These point into the
  // vector above, which must not be resized while they are in use.
  for (int i = 0; i < count; ++i) entries.push_back(&pairs[2 * i]);
  EXPECT_EQ(r.GetSupportedResolutions(entries.data(), count, true), S_OK);
  for (int i = 0; i < count; ++i) {
    const bool filled = i < static_cast<int>(usable.size());
    EXPECT_EQ(entries[i][0], filled ? usable[i].width : -1) << i;
    EXPECT_EQ(entries[i][1], filled ? usable[i].height : -1) << i;
  }
  // Fewer entries than sizes: nothing is written past the last one.
  int32_t only[3] = {0, 0, 99};
  int32_t* one[] = {only};
  EXPECT_EQ(r.GetSupportedResolutions(one, 1, true), S_OK);
  EXPECT_EQ(only[0], usable[0].width);
  // The count is in entries, not integers: one entry covers only[0] and only[1], and the 99 behind
  // them must survive.
  EXPECT_EQ(only[2], 99);
}

TEST_F(RendererTest, LoadingScreenClearsWritesAndPresents) {
  RecordingRenderer r;
  EXPECT_EQ(r.ShowLoadingScreen(true), S_FALSE);
  // Comparing the whole list fixes the order as well: clearing after the text would wipe it, and
  // presenting earlier would show an unfinished frame. The record has no "font", so the text is
  // drawn with a null font handle.
  EXPECT_EQ(r.m_calls, (std::vector<std::string>{
                           "ClearScreen 0", "DrawText Loading... 505 384 16777215", "Present"}));
  r.m_calls.clear();
  EXPECT_EQ(r.ShowLoadingScreen(false), S_FALSE);
  EXPECT_EQ(r.m_calls, (std::vector<std::string>{"ClearScreen 0", "Present"}));
}

TEST_F(RendererTest, PalettisedTintFadesOnlyWhenItMovedNoticeably) {
  RecordingRenderer r;
  // The palettised format is what sends SetTint to FadePalette; with the default 24-bit format it
  // works on the image buffer instead.
  r.m_nImageFormat = IMGFMT_PAL8;
  ASSERT_TRUE(r.IsPalettised());
  const uint32_t red = MakeColorValue(200, 0, 0);
  // The steps build on each other, since a new tint is compared with the last one applied and not
  // the last one requested. After 0.5 the request for 0.52 is skipped and not stored, so 0.53
  // differs by 0.03 and fades; measured from 0.52 it would be only 0.01. Likewise (204, 0, 0) is 4
  // away from the stored 200, squared 16, but would be just 1 + 1 = 2 from the skipped (203, 1,
  // 0).
  struct Step {
    uint32_t color;
    float factor;
    bool fades;
  } steps[] = {
      {0, 0.01f, false},                          // as good as the starting tint
      {red, 0.5f, true},                          // new colour
      {red, 0.52f, false},                        // factor moved by less than 0.025
      {red, 0.53f, true},                         // ... and by more
      {MakeColorValue(203, 1, 0), 0.53f, false},  // squared distance 10
      {MakeColorValue(204, 0, 0), 0.53f, true},   // squared distance 16 from the stored red
  };
  for (const Step& s : steps) {
    r.m_calls.clear();
    // A skipped fade still returns S_OK, so the result does not tell whether the palette was
    // changed.
    EXPECT_EQ(r.SetTint(s.color, s.factor, nullptr), S_OK);
    EXPECT_EQ(r.m_calls.size(), s.fades ? 1u : 0u) << s.color << " " << s.factor;
  }
  EXPECT_EQ(r.m_dwTintColor, MakeColorValue(204, 0, 0));
  EXPECT_FLOAT_EQ(r.m_fTintFactor, 0.53f);
}

TEST_F(RendererTest, TintOfAnImageBufferBlendsTheAreaOrTheWholeScreen) {
  RecordingRenderer r;
  EXPECT_EQ(r.SetTint(0, 0.5f, nullptr), E_FAIL) << "no image buffer yet";
  auto* buffer = new CMyImage;
  // The arguments are height, width, bytes per row and format: 4 pixels of 3 bytes make 12 bytes a
  // row, and 4 rows make the 48 bytes filled with white below.
  ASSERT_TRUE(buffer->Create(4, 4, 12, IMGFMT_BGR24));
  std::memset(buffer->m_pPixels, 0xFF, 48);
  r.m_pImageBuffer = buffer;
  // With this flag set the renderer frees the buffer, so the test must not delete it and only
  // reads through its own pointer while the renderer exists.
  r.m_bOwnsImageBuffer = true;
  r.m_nWidth = r.m_nHeight = 4;
  // Has to follow the width and height, which it turns into the rectangle that a tint without an
  // area covers.
  r.SetScreenRect();
  const CRect2i area(0, 0, 2, 2);
  EXPECT_EQ(r.SetTint(MakeColorValue(255, 0, 0), 0.5f, &area), S_OK);
  EXPECT_TRUE(r.m_calls.empty());
  EXPECT_NE(buffer->GetPixelColor(1, 1), 0xFFFFFFu);
  EXPECT_EQ(buffer->GetPixelColor(1, 1), buffer->GetPixelColor(0, 0));
  // Right and bottom are exclusive: the area (0, 0, 2, 2) covers pixels 0 and 1 on both axes, so
  // (2, 2) and (1, 2) stay white.
  EXPECT_EQ(buffer->GetPixelColor(2, 2), 0xFFFFFFu);
  EXPECT_EQ(buffer->GetPixelColor(1, 2), 0xFFFFFFu);
  EXPECT_EQ(r.SetTint(MakeColorValue(255, 0, 0), 0.5f, nullptr), S_OK);
  // This pixel lay outside the first area, so its change can only come from the tint without an
  // area.
  EXPECT_NE(buffer->GetPixelColor(3, 3), 0xFFFFFFu);
}

TEST_F(RendererTest, FreeingTheImageBufferLeavesABorrowedOneAlone) {
  RecordingRenderer r;
  CMyImage borrowed;
  // The ownership flag is still false from construction, which is what marks this buffer as
  // borrowed. It lives on the stack, so freeing it would be an error.
  r.m_pImageBuffer = &borrowed;
  r.m_pDisplayPalette = new uint32_t[IMAGE_PALETTE_ENTRIES]();  // one copy without the other
  r.FreeImageBuffer();
  EXPECT_EQ(r.m_pImageBuffer, &borrowed);
  // The palettes are released whether or not the buffer is owned, and a missing original palette
  // must not stop the display palette from going.
  EXPECT_EQ(r.m_pDisplayPalette, nullptr);

  r.m_pImageBuffer = new CMyImage;
  r.m_bOwnsImageBuffer = true;
  r.m_pOriginalPalette = new uint32_t[IMAGE_PALETTE_ENTRIES]();
  r.m_pDisplayPalette = new uint32_t[IMAGE_PALETTE_ENTRIES]();
  r.FreeImageBuffer();
  EXPECT_EQ(r.m_pImageBuffer, nullptr);
  // The flag is reset along with the pointer. Left on, it would make a buffer that is lent
  // afterwards count as owned and be deleted.
  EXPECT_FALSE(r.m_bOwnsImageBuffer);
  EXPECT_EQ(r.m_pOriginalPalette, nullptr);
  EXPECT_EQ(r.m_pDisplayPalette, nullptr);
}

TEST_F(RendererTest, SavedPalettisedBufferCarriesTheDisplayPalette) {
  RecordingRenderer r;
  EXPECT_EQ(r.SaveImageBuffer("none.bmp"), E_FAIL);
  auto* buffer = new CMyImage;
  ASSERT_TRUE(buffer->Create(2, 4, 4, IMGFMT_PAL8));
  // Each pixel holds its own index, so pixel i must come back in exactly the colour of palette
  // entry i.
  for (int i = 0; i < 8; ++i) buffer->m_pPixels[i] = static_cast<uint8_t>(i);
  r.m_pImageBuffer = buffer;
  r.m_bOwnsImageBuffer = true;
  r.m_pDisplayPalette = new uint32_t[IMAGE_PALETTE_ENTRIES]();
  // The entries all differ, for example (0, 255, 7) for 0 and (210, 45, 7) for 7, so a shifted or
  // swapped index shows up.
  for (int i = 0; i < 8; ++i) r.m_pDisplayPalette[i] = MakeColorValue(30 * i, 255 - 30 * i, 7);
  ASSERT_EQ(r.SaveImageBuffer("shot.bmp"), S_OK);
  // The renderer keeps ownership of the display palette. If the image held on to the pointer, it
  // would dangle once the renderer frees the palette.
  EXPECT_EQ(buffer->m_pPalette, nullptr) << "the palette is only lent for the save";
  EXPECT_FALSE(buffer->m_bOwnsPalette);

  CMyImage back;
  ASSERT_EQ(back.Load("shot.bmp", false), S_OK);
  ASSERT_EQ(back.m_nWidth, 4);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(back.GetPixelColor(i % 4, i / 4), r.m_pDisplayPalette[i]) << i;
}

// An axis-aligned box from -1 to 1 on every axis as six inward planes.
void UnitCube(CPlane3f planes[FRUSTUM_PLANE_COUNT]) {
  // A point is on the inner side of a plane when its dot product with the normal is above the
  // second argument. For the right plane that is -x > -1, which gives x < 1.
  planes[0] = CPlane3f(CVector3f(1, 0, 0), -1);   // left: x > -1
  planes[1] = CPlane3f(CVector3f(-1, 0, 0), -1);  // right: x < 1
  planes[2] = CPlane3f(CVector3f(0, -1, 0), -1);  // top
  planes[3] = CPlane3f(CVector3f(0, 1, 0), -1);   // bottom
  planes[4] = CPlane3f(CVector3f(0, 0, 1), -1);   // near
  planes[5] = CPlane3f(CVector3f(0, 0, -1), -1);  // far
}

// The test may keep a box that is not visible but must not reject one that is. The box from -3 to
// 3 has no corner inside the frustum, yet every plane has some corner on its inner side, so it is
// kept. A corner exactly on a plane, such as x = 1, does not count as behind it.
TEST(RendererCullingTest, BoxIsOutsideOnlyWhenAllCornersAreBehindOnePlane) {
  CPlane3f planes[FRUSTUM_PLANE_COUNT];
  UnitCube(planes);
  struct Case {
    CVector3f a, b;
    bool inside;
    const char* what;
  } cases[] = {
      {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, "inside"},
      {{2, 0, 0}, {3, 1, 1}, false, "beyond the right plane"},
      {{0, 0, -5}, {0.5f, 0.5f, -3}, false, "beyond the far plane"},
      {{0.5f, 0, 0}, {3, 0.5f, 0.5f}, true, "across the right plane"},
      {{1, 0, 0}, {2, 0.5f, 0.5f}, true, "touching the right plane"},
      {{2, 2, 0}, {3, 3, 0.5f}, false, "beyond two planes at once"},
      {{-3, -3, -3}, {3, 3, 3}, true, "around the whole frustum"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CRenderer::IsBoxInFrustum(planes, c.a, c.b), c.inside) << c.what;
    // The two vectors are just opposite corners, so neither has to hold the smaller coordinates.
    EXPECT_EQ(CRenderer::IsBoxInFrustum(planes, c.b, c.a), c.inside)
        << c.what << ", corners swapped";
  }
}

TEST(RendererCullingTest, InstancesOutsideTheViewAreCulledAsTheyAreDrawn) {
  CPlane3f planes[FRUSTUM_PLANE_COUNT];
  UnitCube(planes);
  // A thin wall along x, 4 long, around its own origin.
  CMesh wall;
  auto frame = std::make_unique<CFrameData>(2, 1);
  frame->m_pVertices = {{-2.0f, -0.1f, -0.1f}, {2.0f, 0.1f, 0.1f}};
  // Two slots are made but only slot 0 is filled. The empty slot 1 serves the last check, and the
  // count has to be set before a slot can be assigned.
  wall.SetFrameCount(2);
  wall.m_apFrames[0] = std::move(frame);
  CStubRenderer r;
  CMeshInst inst;
  inst.m_pMesh = &wall;
  // The wall reaches 2 to either side of its position. At x = 2.5 it spans 0.5 to 4.5 and enters
  // the box, but at half scale it spans 1.5 to 3.5 and stays out. At z = 2.5 it covers only 2.4 to
  // 2.6 until the quarter turn makes it span 0.5 to 4.5 along z. Scale and orientation must
  // therefore be applied before the planes are tested.
  struct Case {
    CVector3f pos;
    float turnDegrees, scale;
    bool culled;
    const char* what;
  } cases[] = {
      {{0, 0, 0}, 0, 1, false, "in the middle"},
      {{0, 0, -4}, 0, 1, true, "beyond the far plane"},
      {{2.5f, 0, 0}, 0, 1, false, "its west end reaches in"},
      {{2.5f, 0, 0}, 0, 0.5f, true, "scaled down it does not"},
      {{0, 0, 2.5f}, 0, 1, true, "in front of the near plane, along x"},
      {{0, 0, 2.5f}, 90, 1, false, "turned about y it reaches in along z"},
  };
  for (const Case& c : cases) {
    inst.m_vPosition = c.pos;
    inst.m_fScale = c.scale;
    inst.m_qOrientation.FromAngleAxis(c.turnDegrees * 3.14159265f / 180.0f, CVector3f(0, 1, 0));
    EXPECT_EQ(r.IsMeshInstCulled(&inst, planes), c.culled) << c.what;
  }
  // This placement was culled in the table and the scale is 1 again from the last case, so each
  // false below comes from the frames or the missing planes and not from the position.
  inst.m_vPosition = CVector3f(0, 0, -4);
  inst.m_qOrientation.FromAngleAxis(0.0f, CVector3f(0, 1, 0));
  inst.m_nFrameB = 1;
  EXPECT_FALSE(r.IsMeshInstCulled(&inst, planes)) << "blending two frames: always drawn";
  inst.m_nFrameB = 0;
  EXPECT_FALSE(r.IsMeshInstCulled(&inst, nullptr)) << "no planes";
  // Equal frame numbers rule out blending, so what is tested is slot 1 having no vertices to build
  // a box from; such an instance is kept, not culled.
  inst.m_nFrameA = inst.m_nFrameB = 1;
  EXPECT_FALSE(r.IsMeshInstCulled(&inst, planes)) << "an empty frame slot";
}

}  // namespace

TEST(RendererWalkTest, MovingAndStaticListsAreDrawnAsOneSequenceInInstanceOrder) {
  CMeshInst insts[6];
  // Ids equal the array index, so the numbers in the cases serve both to pick instances and to
  // check the result.
  for (int i = 0; i < 6; ++i) insts[i].m_nID = i;
  struct Case {
    std::vector<int> first, second, expected;
  };
  // Each input list is already in ascending order, as a merge needs. The first two cases swap the
  // lists and expect the same result, so neither list takes precedence, and the last two leave one
  // side empty.
  const Case cases[] = {
      {{1, 5}, {2, 3}, {1, 2, 3, 5}},
      {{2, 3}, {1, 5}, {1, 2, 3, 5}},
      {{}, {0, 4}, {0, 4}},
      {{0, 4}, {}, {0, 4}},
  };
  for (const Case& c : cases) {
    CMeshInstList first, second;
    for (int id : c.first) first.Append(&insts[id]);
    for (int id : c.second) second.Append(&insts[id]);
    std::vector<CMeshInst*> out;
    CRenderer::MergeInInstanceOrder(first, second, out);
    std::vector<int> ids;
    for (CMeshInst* p : out) ids.push_back(p->m_nID);
    EXPECT_EQ(ids, c.expected);
  }
  // The order key comes first: a higher key goes after a lower id.
  insts[1].m_nOrderKey = 2;
  CMeshInstList first, second;
  first.Append(&insts[1]);
  second.Append(&insts[3]);
  std::vector<CMeshInst*> out;
  CRenderer::MergeInInstanceOrder(first, second, out);
  // Guards the access to out[0]. Instance 1 has the lower id but the raised key, so instance 3,
  // whose key was left alone, has to come first.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], &insts[3]);
}
