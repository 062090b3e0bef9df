// Composition of static and scrolling scenes in the image buffer: exact pixels
// of small scenes made here, drawn through the shared renderer code.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/HeadlessRenderer.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/geometry/Rect2i.h"
#include "support/TempWorkDir.h"

namespace {

// Each test builds a small scene, dialog or text block from pictures spelled as rows of letters,
// renders it into an image buffer held in memory, and reads the buffer back as letters for an
// exact comparison. One colour table serves both directions, so a blended colour needs its own
// letter or shows up as '?'. A renderer subclass supplies the buffer and counts how often a
// finished frame is handed to the display. Scenes are prepared before they are rendered, and
// prepared again after an object is removed. The text tests add two small font files to the global
// font manager and clear it afterwards.
constexpr uint32_t kGrey = MakeColorValue(128, 128, 128);
constexpr uint32_t kRed = MakeColorValue(255, 0, 0);
constexpr uint32_t kBlue = MakeColorValue(0, 0, 255);
constexpr uint32_t kYellow = MakeColorValue(255, 255, 0);
constexpr uint32_t kCyan = MakeColorValue(0, 255, 255);
constexpr uint32_t kWhite = MakeColorValue(255, 255, 255);
constexpr uint32_t kKey = MakeColorValue(255, 0, 255);

// Letters of the pictures and golden grids. Per-pixel alpha weighs with (s a +
// d (255 - a)) >> 8, so an opaque blue pixel arrives as 254 ('b') and a
// transparent one over grey leaves 127 ('g').
const std::map<char, uint32_t> kColours = {{'.', 0},
                                           {'G', kGrey},
                                           {'R', kRed},
                                           {'B', kBlue},
                                           {'Y', kYellow},
                                           {'C', kCyan},
                                           {'#', kWhite},
                                           {'M', kKey},
                                           {'b', MakeColorValue(0, 0, 254)},
                                           {'g', MakeColorValue(127, 127, 127)}};

// A renderer with a buffer of a chosen size and format, whose display step only counts. The count
// tells a composed frame that was handed on from one that stayed in the buffer.
class ComposeRenderer : public CHeadlessRenderer {
 public:
  ComposeRenderer(int w, int h, int nFormat = IMGFMT_BGR24) {
    m_pImageBuffer = new CMyImage;
    const int bpp = CMyImage::GetBytesPerPixel(nFormat);
    // Create takes the height before the width, then the bytes per row. Rows carry no padding
    // here, so a 16 pixel wide BGR24 buffer has 48 bytes a row.
    EXPECT_TRUE(m_pImageBuffer->Create(h, w, w * bpp, nFormat));
    // RenderScene hands the frame on only while this flag is set, so m_nShown would stay 0 without
    // it.
    m_bOwnsImageBuffer = true;
    m_nImageFormat = nFormat;
    m_nWidth = w;
    m_nHeight = h;
    // Takes no arguments and so works from the renderer's own fields; it comes after the width and
    // height are set. Tests that widen m_rcScreen call it again to get back to the buffer's size.
    SetScreenRect();
  }
  HRESULT DrawImageBuffer() override {
    ++m_nShown;
    return S_OK;
  }
  int m_nShown = 0;
};

// A 24-bit picture from rows of letters.
CMyImage* Picture(const std::vector<std::string>& rows) {
  auto* p = new CMyImage;
  // The width comes from the first row, so there must be at least one row and all rows must be
  // equally long. A letter missing from kColours makes at() throw, which fails the test instead of
  // drawing a wrong colour.
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  EXPECT_TRUE(p->Create(h, w, w * 3, IMGFMT_BGR24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->SetPixel(x, y, kColours.at(rows[y][x]));
  return p;
}

// Looks the colour up backwards in kColours and fills every row with its letter, so kGrey becomes
// rows of 'G'. A colour that has no letter falls back to '.', which is black.
CMyImage* Solid(int w, int h, uint32_t c) {
  return Picture(std::vector<std::string>(h, std::string(w, [&] {
                                            for (auto& [k, v] : kColours)
                                              if (v == c) return k;
                                            return '.';
                                          }())));
}

// One cell the size of the picture; keyed sets take their key from pixel (0,
// 0).
CDDImageSet* Set(int id, const std::vector<std::string>& rows, bool bKey = false) {
  CMyImage* p = Picture(rows);
  // The cell size is read from the picture, so {"RYC"} gives one 3 x 1 cell. The set is given the
  // picture's pointer, and the tests delete or hand over only the set.
  return new CDDImageSet(id, 1, 1, p->m_nWidth, p->m_nHeight, bKey, false, p, nullptr);
}

// The buffer as rows of letters ('?' for a colour with no letter).
std::vector<std::string> Grid(const CMyImage* b) {
  std::vector<std::string> out;
  for (int y = 0; y < b->m_nHeight; ++y) {
    std::string row;
    for (int x = 0; x < b->m_nWidth; ++x) {
      char ch = '?';
      // The colours in the table all differ, so at most one letter fits. 'M' is left out on
      // purpose of the match: a key pixel that was drawn instead of skipped then appears as '?'
      // and spoils the comparison.
      for (auto& [k, v] : kColours)
        if (v == b->GetPixelColor(x, y) && k != 'M') ch = k;
      row += ch;
    }
    out.push_back(row);
  }
  return out;
}

// The scene takes the set into its own list and keeps it.
template <class S>
CDDImageSet* Own(S* pScene, CDDImageSet* pSet) {
  // Returns the same pointer, so that a set can be made, handed over and used for a sprite in one
  // expression.
  pScene->m_listImageSets.m_lstSets.push_back(pSet);
  return pSet;
}

TEST(ComposeClipTest, UnscaledBlitsAreCutToTheScreen) {
  ComposeRenderer r(16, 12);
  struct Case {
    int x, y;
    bool mirrored;
    bool kept;
    CRect2i after;
    int xAfter, yAfter;
  };
  // The source is 10 x 4 and the screen 16 x 12. At x = -3 the first three screen columns are
  // lost: source columns 0 to 2 when plain, 7 to 9 when mirrored, because the last source column
  // is drawn first. At x = 10 only six columns fit, which leaves 0 to 6 or, mirrored, 4 to 10.
  // Rows are cut the same way in both cases.
  const Case cases[] = {
      {-10, 0, false, true, {10, 0, 10, 4}, 0, 0},    // nothing left, still passes
      {-11, 0, false, false, {0, 0, 10, 4}, -11, 0},  // wholly off
      {16, 0, false, true, {0, 0, 0, 4}, 16, 0},      // at the right edge
      {17, 0, false, false, {0, 0, 10, 4}, 17, 0},
      {-3, 0, false, true, {3, 0, 10, 4}, 0, 0},
      {-3, 0, true, true, {0, 0, 7, 4}, 0, 0},  // mirrored: loses its right
                                                // columns
      {10, 0, false, true, {0, 0, 6, 4}, 10, 0},
      {10, 0, true, true, {4, 0, 10, 4}, 10, 0},
      {0, -1, false, true, {0, 1, 10, 4}, 0, 0},
      {0, 10, true, true, {0, 0, 10, 2}, 0, 10},
      {0, -5, false, false, {0, 0, 10, 4}, 0, -5},
      {0, 13, false, false, {0, 0, 10, 4}, 0, 13},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    CRect2i rc(0, 0, 10, 4);
    EXPECT_EQ(r.ClipBlit(x, y, rc, c.mirrored), c.kept) << c.x << "," << c.y;
    // For a refused blit only the return value is compared; the remaining columns of those table
    // rows are not looked at.
    if (!c.kept) continue;
    EXPECT_TRUE(rc.SameSides(c.after)) << c.x << "," << c.y << " " << rc.ToString();
    EXPECT_EQ(x, c.xAfter);
    EXPECT_EQ(y, c.yAfter);
  }
  // Left 5 lies beyond right 2, so the width is negative and the blit is refused even though its
  // position is on the screen.
  CRect2i inverted(5, 0, 2, 4);
  int x = 0, y = 0;
  EXPECT_FALSE(r.ClipBlit(x, y, inverted, false));
  // A source wider and higher than the screen, starting before it, loses both of its sides.
  const struct {
    bool mirrored;
    // The 20 x 18 source starts at (-3, -3). Three columns fall off the left and one off the
    // right, since 20 - 3 - 16 = 1, so columns 3 to 19 remain. Mirrored, the three come off the
    // source's right and the one off its left, leaving 1 to 17. Of the rows, 3 are lost above and
    // 18 - 3 - 12 = 3 below.
    CRect2i after;
  } wide[] = {{false, {3, 3, 19, 15}}, {true, {1, 3, 17, 15}}};
  for (const auto& c : wide) {
    x = -3;
    y = -3;
    CRect2i rc(0, 0, 20, 18);
    EXPECT_TRUE(r.ClipBlit(x, y, rc, c.mirrored));
    EXPECT_TRUE(rc.SameSides(c.after)) << c.mirrored << " " << rc.ToString();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

TEST(ComposeClipTest, ScaledBlitsLoseTheShareOfTheSourceTheyLoseOnTheScreen) {
  ComposeRenderer r(16, 12);
  struct Case {
    CRect2i dest;
    bool mirrored;
    bool kept;
    CRect2i src, destAfter;
  };
  // Source 4 x 4 drawn twice as large.
  const Case cases[] = {
      {{-4, 0, 4, 8}, false, true, {2, 0, 4, 4}, {0, 0, 4, 8}},
      {{-4, 0, 4, 8}, true, true, {0, 0, 2, 4}, {0, 0, 4, 8}},
      {{12, 6, 20, 14}, false, true, {0, 0, 2, 3}, {12, 6, 16, 12}},
      {{12, 0, 20, 8}, true, true, {2, 0, 4, 4}, {12, 0, 16, 8}},
      {{-9, 0, -1, 8}, false, false, {}, {}},
      {{17, 0, 25, 8}, false, false, {}, {}},
      {{0, 0, 0, 8}, false, false, {}, {}},   // no width: nothing to scale into
      {{-8, 0, 0, 8}, false, false, {}, {}},  // ends at the edge: nothing left
  };
  // Cuts on the screen are turned into source pixels by the scale. For {12, 6, 20, 14}, 4 of 8
  // columns and 2 of 8 rows lie outside, so the 4 x 4 source loses 2 columns and 1 row. Unlike the
  // unscaled blit, a destination that merely touches the edge, such as {-8, 0, 0, 8}, is refused.
  for (const Case& c : cases) {
    CRect2i dest = c.dest, src(0, 0, 4, 4);
    EXPECT_EQ(r.ClipStretchBlit(dest, src, c.mirrored), c.kept) << c.dest.ToString();
    if (!c.kept) continue;
    EXPECT_TRUE(src.SameSides(c.src)) << c.dest.ToString() << " " << src.ToString();
    EXPECT_TRUE(dest.SameSides(c.destAfter)) << c.dest.ToString() << " " << dest.ToString();
  }
}

TEST(ComposeBlitTest, CellsNeedASourceAndNeverReachOutsideTheBuffer) {
  ComposeRenderer r(4, 3);
  CDDImageSet* pSet = Set(1, {"RR", "RR"});
  // Without a source rectangle both cell functions return E_INVALIDARG, whether or not the
  // destination is given.
  EXPECT_EQ(r.DrawImageSetCell(0, 0, pSet, nullptr, 1.0f), E_INVALIDARG);
  EXPECT_EQ(r.StretchImageSetCell(nullptr, pSet, nullptr, 0, 1.0f), E_INVALIDARG);
  // A screen rectangle larger than the buffer still keeps the draws inside the
  // buffer.
  r.m_rcScreen.right = 100;
  r.m_rcScreen.bottom = 100;
  CRect2i cell(0, 0, 2, 2);
  // Only pixel (3, 2) of this 2 x 2 cell lies in the 4 x 3 buffer. The widened screen rectangle
  // would let the other three through, so the limit tested here is the buffer's own.
  EXPECT_EQ(r.BltIBuf(3, 2, pSet->m_pImage, &cell, DRAWSTYLE_COPY, 1.0f), S_OK);
  const CRect2i dest(2, 1, 6,
                     5);  // twice the size: the buffer keeps a quarter of it
  EXPECT_EQ(r.BltIBuf2(&dest, pSet->m_pImage, &cell, DRAWSTYLE_COPY, 0, 1.0f), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{"....", "..RR", "..RR"}));
  // The whole screen when no destination is given.
  r.SetScreenRect();
  // This draw replaces the whole earlier content: the 2 x 2 cell is stretched over the 4 x 3
  // screen.
  EXPECT_EQ(r.StretchImageSetCell(nullptr, pSet, &cell, 0, 1.0f), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{"RRRR", "RRRR", "RRRR"}));
  // This set was never given to a scene, so the test frees it itself.
  delete pSet;
}

TEST(ComposeSceneTest, StaticSceneSpritesInDepthOrderWithTheirTransparencyRules) {
  ComposeRenderer r(12, 6);
  CDDStaticScene scene;
  scene.m_pBackground = new CDDBkgnd(Solid(12, 6, kGrey));
  // The key is the magenta of pixel (0, 0). The same colour at the lower right is skipped as well,
  // so grey shows through at (0, 0) and (2, 1) of the result.
  CDDImageSet* keyed = Set(1, {"MRR", "RRM"}, true);
  // Pixel (0, 0) is red with alpha 0 and the other three are opaque blue. Over grey the first
  // becomes 128 x 255 >> 8 = 127 and the others 255 x 255 >> 8 = 254, which are the letters 'g'
  // and 'b' in the expected grid.
  CDDImageSet* alpha = new CDDImageSet(
      2, 1, 1, 2, 2, false, true,
      [] {
        auto* p = new CMyImage;
        EXPECT_TRUE(p->Create(2, 2, 8, IMGFMT_BGRA32));
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < 2; ++x) p->SetPixel(x, y, (x || y) ? (kBlue | 0xFF000000u) : kRed);
        return p;
      }(),
      nullptr);
  CDDImageSet* white = Set(3, {"##", "##"});
  CDDImageSet* red = Set(4, {"RR", "RR"});
  CDDImageSet* blue = Set(5, {"BB", "BB"});
  CDDImageSet* yellow = Set(6, {"YY", "YY"});
  CDDImageSet* ryc = Set(7, {"RYC"});
  CDDImageSet* rc = Set(8, {"RC"});
  for (CDDImageSet* s : {keyed, alpha, white, red, blue, yellow, ryc, rc}) Own(&scene, s);

  scene.NewSprite2(keyed, 1, 0, 0, 1);
  scene.NewSprite2(alpha, 2, 4, 0, 1);
  CDDSprite* pGhost = scene.NewSprite2(white, 3, 7, 0, 1);
  pGhost->SetTranslucent(true, false);
  pGhost->SetAlpha(0.5f);
  scene.NewSprite2(red, 4, 9, 0, 5);  // made first, drawn last: it lies higher
  // Overlaps the red sprite at (10, 1). Its depth is 3 against red's 5, so red must win there
  // although blue was added later.
  scene.NewSprite2(blue, 5, 10, 1, 3);
  // Mirrored within its own width: "RYC" placed at x = 0 arrives as "CYR" in the same three
  // columns.
  scene.NewSprite2(ryc, 6, 0, 3, 1)->m_dwFlags |= RF_MIRRORED;
  CDDSprite* pWide = scene.NewSprite2(rc, 7, 4, 3, 1);
  // A sprite size other than its cell's stretches the cell. The 2 x 1 "RC" becomes 4 x 2, which is
  // "RRCC" on two rows.
  pWide->m_nWidth = 4;
  pWide->m_nHeight = 2;
  scene.NewSprite2(yellow, 8, 9, 4, 9)->SetVisible(false);
  // Mirrored the sprite reads "CYR" from x = -1, so 'C' is lost and "YR" stays. Cutting before
  // mirroring would leave the wrong letters.
  scene.NewSprite2(ryc, 9, -1, 5, 1)->m_dwFlags |= RF_MIRRORED;  // crosses the left edge
  scene.NewSprite2(ryc, 10, 11, 5, 1);                           // crosses the right edge

  // Builds the array of objects that RenderScene goes through, so it has to follow the last
  // NewSprite2 call.
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  // The translucent white over grey: (255 x 127 + 128 x 128) >> 8.
  const uint32_t t = r.m_pImageBuffer->GetPixelColor(7, 0);
  EXPECT_EQ(t, MakeColorValue(190, 190, 190));
  EXPECT_EQ(r.m_pImageBuffer->GetPixelColor(8, 1), t);
  std::vector<std::string> g = Grid(r.m_pImageBuffer);
  // The blended value 190 has no letter and would read as '?'. Its number is compared above, and
  // 'T' marks the place of the 2 x 2 ghost in the grid below.
  for (int y : {0, 1}) g[y][7] = g[y][8] = 'T';
  EXPECT_EQ(g, (std::vector<std::string>{
                   "GRRGgbGTTRRG",
                   "RRGGbbGTTRRB",
                   "GGGGGGGGGGBB",
                   "CYRGRRCCGGGG",
                   "GGGGRRCCGGGG",
                   "YRGGGGGGGGGR",
               }));
  EXPECT_EQ(r.m_nShown, 1) << "the composed buffer goes to the display";
}

// With no background the rest of the buffer stays black. Both ends of a line are drawn, so (0, 0)
// to (3, 3) gives four pixels. The rectangle is an outline that includes its right and bottom
// sides, columns 5 to 8 and rows 0 to 2. The polygon is closed from its last point to its first
// and not filled.
TEST(ComposeSceneTest, LinesRectanglesAndPolygonsOverTheBackground) {
  ComposeRenderer r(10, 6);
  CDDStaticScene scene;
  scene.NewLine(1, {0, 0}, {3, 3}, kRed, 1);
  scene.NewRect(2, CRect2i(5, 0, 8, 2), kBlue, 1);
  CPt2iList pts;
  for (CPoint2i p : {CPoint2i{0, 5}, CPoint2i{2, 3}, CPoint2i{4, 5}}) pts.AddTail(p);
  CPolygon poly;
  poly.Set(pts, CPoint2i(0, 0));
  scene.NewPoly(3, poly, kYellow, 1);
  CPolygon one;
  CPt2iList single;
  single.AddTail(CPoint2i(9, 5));
  one.Set(single, CPoint2i(0, 0));
  scene.NewPoly(4, one, kCyan, 1);  // a single point draws nothing
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{
                                        "R....BBBB.",
                                        ".R...B..B.",
                                        "..R..BBBB.",
                                        "..YR......",
                                        ".Y.Y......",
                                        "YYYYY.....",
                                    }));
}

TEST(ComposeSceneTest, DialogsOverTheSceneAndFullScreenDialogsAlone) {
  ComposeRenderer r(8, 4);
  CDDStaticScene scene;
  scene.m_pBackground = new CDDBkgnd(Solid(8, 4, kGrey));
  CDDImageSet* red = Own(&scene, Set(1, {"R"}));
  scene.NewSprite2(red, 1, 0, 0, 1);

  auto* pDialog = new CDDDialog(CPoint2i(2, 1), 0, false);
  pDialog->m_pBackground = new CDDBkgnd(Solid(4, 2, kBlue));
  // The dialog's screen area is set by hand to match its 4 x 2 background. Its sprite at (1, 1) is
  // counted from the corner (2, 1), and so lands on screen pixel (3, 2).
  pDialog->m_rect = CRect2i(2, 1, 6, 3);
  CDDImageSet* yellow = Set(2, {"Y"});
  pDialog->m_listImageSets.m_lstSets.push_back(yellow);
  pDialog->NewSprite2(yellow, 1, 1, 1, 1);  // relative to the dialog
  scene.SetDialog(pDialog);
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{
                                        "RGGGGGGG",
                                        "GGBBBBGG",
                                        "GGBYBBGG",
                                        "GGGGGGGG",
                                    }));

  // A nested child two levels down covers the screen: it is drawn alone, and
  // still shown.
  auto* pChild = new CDDDialog(CPoint2i(0, 0), 0, false);
  // The third argument marks this dialog as full screen. The parent two levels up is not, so the
  // renderer has to search the chain of children to find it.
  auto* pFull = new CDDDialog(CPoint2i(0, 0), 0, true);
  pFull->m_pBackground = new CDDBkgnd(Solid(8, 4, kCyan));
  pFull->m_rect = CRect2i(0, 0, 8, 4);
  pChild->SetChildDialog(pFull);
  pDialog->SetChildDialog(pChild);
  // Starts the count again so that the 1 expected below belongs to this frame alone.
  r.m_nShown = 0;
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), std::vector<std::string>(4, "CCCCCCCC"));
  EXPECT_EQ(r.m_nShown, 1);
  // Wipes the cyan of the last frame; what is compared next can only come from RenderDialog.
  r.m_pImageBuffer->ClearPixels();
  EXPECT_EQ(r.RenderDialog(pDialog), S_OK) << "a dialog with a full-screen descendant";
  EXPECT_EQ(Grid(r.m_pImageBuffer), std::vector<std::string>(4, "CCCCCCCC"));
}

TEST(ComposeSceneTest, SceneTypesAndFrames) {
  ComposeRenderer r(4, 2);
  EXPECT_EQ(r.RenderScene(nullptr), E_FAIL);
  CDDStaticScene scene;
  // Scene types the renderer does not compose are refused with E_FAIL, and nothing reaches the
  // display, as the count of 0 below confirms.
  for (int type : {2, 3, 4}) {
    scene.m_nType = type;
    EXPECT_EQ(r.RenderScene(&scene), E_FAIL) << type;
  }
  EXPECT_EQ(r.m_nShown, 0);
  // DrawScene builds the render array before drawing.
  scene.m_nType = SCENE_TYPE_STATIC;
  scene.NewSprite2(Own(&scene, Set(1, {"R"})), 1, 1, 1, 1);
  // The frame is composed before the presenting step fails, so the buffer holds the sprite in
  // spite of E_FAIL. The attempt also passes through DrawImageBuffer, which raises m_nShown to 1.
  EXPECT_EQ(r.DrawScene(&scene), E_FAIL) << "the base renderer has no display to present on";
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{"....", ".R.."}));
  // A buffer the renderer does not own is composed but not handed on.
  r.m_bOwnsImageBuffer = false;
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  // Ownership is restored before the renderer is destroyed, because the constructor allocated the
  // buffer for it.
  r.m_bOwnsImageBuffer = true;
  // The single count stems from DrawScene above; rendering with the unowned buffer added none.
  EXPECT_EQ(r.m_nShown, 1);
}

// ---- text ----

class ComposeTextTest : public WorkDirTest {
 protected:
  // Writes a font picture and its glyph table into the test's work directory and registers them as
  // font 7. The font itself is loaded when a test first needs it.
  void SetUp() override {
    // Glyphs: 'A' a solid 2 x 3 block, 'B' 3 x 3 with a keyed middle column, '
    // ' 1 keyed column.
    CMyImage* p = Picture({"M##M#M#M", "M##M#M#M", "M##M#M#M"});
    ASSERT_EQ(p->Save("font.bmp"), S_OK);
    delete p;
    // Each row starts with character code, x, y, width and height. The x values are one less than
    // the picture's columns: 'A' has x = 0 but its block fills columns 1 and 2, and 'B' has x = 3
    // for columns 4 to 6. Keep that step when adding a glyph.
    m_dir.WriteAll("font.luf", "65 0 0 2 3 0 0\n66 3 0 3 3 0 0\n32 6 0 1 3 0 0\n");
    g_FontManager.SetFontFiles(7, "font.bmp", "font.luf");
  }
  // The font manager is global, so both the loaded fonts and the registered files are removed lest
  // they carry over into the next test.
  void TearDown() override {
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
  }
  // A width of 0 means the text is broken only at its own line ends. The block belongs to the
  // caller, who deletes it or passes it to a sprite as its caption.
  CTextBlock* Block(const char16_t* text, int x, int y, int width, int align) {
    auto* p = new CTextBlock;
    p->m_nFontID = 7;
    p->SetText(text);
    p->m_nX = x;
    p->m_nY = y;
    p->m_nWidth = width;
    p->m_nAlignment = align;
    return p;
  }
};

TEST_F(ComposeTextTest, LinesLeftCentredAndRightAligned) {
  struct Case {
    const char16_t* text;
    int width, align;
    std::vector<std::string> grid;
  };
  // 'A' is 2 pixels wide, 'B' 3 and the space 1, with no gap between glyphs, and each line is 3
  // rows high. Centred in 14 pixels from x = 1, "A" starts at 1 + (14 - 2) / 2 = 7 and "AB" at 1 +
  // (14 - 5) / 2 = 5. Right aligned they start at 15 - 2 = 13 and 15 - 5 = 10. "A A" needs 5
  // pixels and so breaks at a width of 4. Alignment 3 draws nothing, yet the result is S_OK.
  const Case cases[] = {
      {u"AB\nA",
       0,
       TEXTALIGN_LEFT,
       {"................", ".###.#..........", ".###.#..........", ".###.#..........",
        ".##.............", ".##.............", ".##.............", "................"}},
      // Each line centred by itself in the 14 pixels from x = 1.
      {u"A\nAB",
       14,
       TEXTALIGN_CENTRE,
       {"................", ".......##.......", ".......##.......", ".......##.......",
        ".....###.#......", ".....###.#......", ".....###.#......", "................"}},
      {u"A\nAB",
       14,
       TEXTALIGN_RIGHT,
       {"................", ".............##.", ".............##.", ".............##.",
        "..........###.#.", "..........###.#.", "..........###.#.", "................"}},
      // Broken to the width: "A A" does not fit 4 pixels.
      {u"A A",
       4,
       TEXTALIGN_LEFT,
       {"................", ".##.............", ".##.............", ".##.............",
        ".##.............", ".##.............", ".##.............", "................"}},
      {u"AB", 0, 3, std::vector<std::string>(8, "................")},
  };
  for (const Case& c : cases) {
    ComposeRenderer r(16, 8);
    CTextBlock* p = Block(c.text, 1, 1, c.width, c.align);
    EXPECT_EQ(r.RenderTextBlock(p), S_OK);
    EXPECT_EQ(Grid(r.m_pImageBuffer), c.grid) << c.align;
    delete p;
  }
}

TEST_F(ComposeTextTest, GlyphsAtTheEdgesAndMissingFonts) {
  ComposeRenderer r(4, 3);
  CGameFont* pFont = FindOrLoadFont(g_FontManager, 7);
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(r.DrawGlyph(pFont, -1, 0, u'B', 1.0f), 2) << "only the visible width";
  EXPECT_EQ(r.DrawGlyph(pFont, -5, 0, u'B', 1.0f), 3) << "wholly off: the whole width";
  EXPECT_EQ(r.DrawGlyph(pFont, 3, 0, u'A', 1.0f), 1);
  // Column 0 is the keyed middle of the cut 'B' and column 1 its last stroke. Column 3 is the one
  // column of 'A' that fits. The glyph at x = -5 leaves no trace.
  EXPECT_EQ(Grid(r.m_pImageBuffer), std::vector<std::string>(3, ".#.#"));

  CTextBlock* p = Block(u"A", 0, 0, 0, 0);
  p->m_nFontID = 99;
  // The value 1 is S_FALSE, a success code, so a missing font does not count as a failed draw.
  EXPECT_EQ(r.RenderTextBlock(p), 1) << "a font that cannot be had draws nothing";
  delete p;
}

// The same renderer drawing each glyph by itself, as it does where glyphs do not go into the
// image buffer: what a text block draws without a layout kept between frames.
class GlyphByGlyphRenderer : public ComposeRenderer {
 public:
  using ComposeRenderer::ComposeRenderer;
  bool DrawsGlyphsInImageBuffer() const override { return false; }
};

TEST_F(ComposeTextTest, AKeptLayoutDrawsWhatTheGlyphsDrawnOneByOneDrawAfterEachChange) {
  // A second font with the glyphs of 'A' and 'B' swapped over.
  m_dir.WriteAll("font8.luf", "65 3 0 3 3 0 0\n66 0 0 2 3 0 0\n32 6 0 1 3 0 0\n");
  g_FontManager.SetFontFiles(8, "font.bmp", "font8.luf");
  // This one block goes through all the steps, so a layout kept from one step is still there when
  // the next change arrives.
  CTextBlock* p = Block(u"AB A\nBA", 1, 1, 0, TEXTALIGN_LEFT);
  // The changes add up from step to step. Most write straight to the block's fields, and one even
  // into the text buffer, so no setter can announce them; a stale layout would show as a
  // difference. "A B A B" at width 7 breaks into two lines of "A B", 6 pixels each, and at width 4
  // into four lines of one letter.
  const struct {
    const char* what;
    void (*change)(CTextBlock*);
  } steps[] = {
      {"first frame", [](CTextBlock*) {}},
      {"the same again", [](CTextBlock*) {}},
      {"a letter written into the text", [](CTextBlock* b) { b->m_pszText[0] = u'B'; }},
      {"moved past the left edge", [](CTextBlock* b) { b->m_nX = -2; b->m_nY = 4; }},
      {"new text wrapped and centred",
       [](CTextBlock* b) {
         b->SetText(u"A B A B");
         b->m_nX = 1;
         b->m_nY = 0;
         b->m_nWidth = 7;
         b->m_nAlignment = TEXTALIGN_CENTRE;
       }},
      {"aligned right", [](CTextBlock* b) { b->m_nAlignment = TEXTALIGN_RIGHT; }},
      {"narrower", [](CTextBlock* b) { b->m_nWidth = 4; }},
      {"past the right and bottom edges", [](CTextBlock* b) { b->m_nX = 12; b->m_nY = 3; }},
      {"another font", [](CTextBlock* b) { b->m_nFontID = 8; }},
  };
  for (const auto& step : steps) {
    step.change(p);
    // Both renderers start each step with an empty buffer, so leftovers of an earlier step cannot
    // hide a missing glyph.
    ComposeRenderer kept(16, 8);
    GlyphByGlyphRenderer single(16, 8);
    ASSERT_EQ(kept.RenderTextBlock(p), S_OK) << step.what;
    ASSERT_EQ(single.RenderTextBlock(p), S_OK) << step.what;
    EXPECT_EQ(Grid(kept.m_pImageBuffer), Grid(single.m_pImageBuffer)) << step.what;
    // Guards against a hollow match: two buffers in which nothing was drawn would also be equal.
    EXPECT_NE(Grid(kept.m_pImageBuffer), Grid(ComposeRenderer(16, 8).m_pImageBuffer)) << step.what;
  }
  // A font picture drawn without its key goes glyph cell by glyph cell, from the layout too.
  FindOrLoadFont(g_FontManager, 8)->GetImage()->m_bUsesColorKey = false;
  // The block still uses font 8 after the last step, so the flag just cleared applies to both of
  // these draws.
  ComposeRenderer kept(16, 8);
  GlyphByGlyphRenderer single(16, 8);
  ASSERT_EQ(kept.RenderTextBlock(p), S_OK);
  ASSERT_EQ(single.RenderTextBlock(p), S_OK);
  EXPECT_EQ(Grid(kept.m_pImageBuffer), Grid(single.m_pImageBuffer));
  delete p;
}

TEST_F(ComposeTextTest, SpriteCaptionsFollowTheirSprite) {
  ComposeRenderer r(10, 4);
  CDDStaticScene scene;
  CDDSprite* pSprite = scene.NewSprite2(Own(&scene, Set(1, {"RR"})), 1, 2, 0, 1);
  // The caption's (1, 1) is an offset from the sprite. With the sprite at (2, 0), the 'A' is drawn
  // from (3, 1) and covers nothing of the sprite's single row.
  pSprite->SetCaption(Block(u"A", 1, 1, 0, 0));
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{
                                        "..RR......",
                                        "...##.....",
                                        "...##.....",
                                        "...##.....",
                                    }));
  EXPECT_EQ(pSprite->GetCaption()->m_nX, 1) << "the caption is moved back";
}

// ---- scrolling scenes ----

TEST(ComposeScrollTest, FieldObjectsThroughTheViewAndZoomAndFixedObjectsOnTheScreen) {
  ComposeRenderer r(10, 6);
  CDDScrollScene scene;
  scene.m_rectField = CRect2i(0, 0, 100, 100);
  // The 5 x 3 view at zoom 2 fills the 10 x 6 buffer. A field point p goes to (p - view corner) x
  // zoom, so the sprite at (11, 10) lands on (2, 0) and its 2 x 1 cell grows to 4 x 2. The zoomed
  // line runs from (0, 2) to (2, 2), both ends drawn. The fixed sprite ignores view and zoom and
  // stays at (0, 5).
  scene.m_rectView = CRect2i(10, 10, 15, 13);
  scene.m_dZoom = 2.0;
  CDDImageSet* rc = Own(&scene, Set(1, {"RC"}));
  CDDImageSet* blue = Own(&scene, Set(2, {"B"}));
  scene.NewFieldSprite2(rc, 1, 11, 10, -1);
  scene.NewFieldSprite2(rc, 2, 12, 12, -1)->m_dwFlags |= RF_MIRRORED;
  scene.NewFixedSprite2(blue, 3, 0, 5, -1);
  scene.NewLine(4, {10, 11}, {11, 11}, kYellow, 1)->SetZoomed(true);
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{
                                        "..RRCC....",
                                        "..RRCC....",
                                        "YYY.......",
                                        "..........",
                                        "....CCRR..",
                                        "B...CCRR..",
                                    }));
  EXPECT_EQ(r.m_nShown, 1);
}

TEST(ComposeScrollTest, ZoomedSpritesKeepAtLeastOnePixel) {
  ComposeRenderer r(6, 4);
  CDDScrollScene scene;
  scene.m_rectField = CRect2i(0, 0, 100, 100);
  scene.m_rectView = CRect2i(0, 0, 24, 16);
  scene.m_dZoom = 0.25;
  // Placed at (8 x 0.25, 4 x 0.25) = (2, 1). Its side would shrink to a quarter of a pixel, but
  // one whole pixel must remain.
  scene.NewFieldSprite2(Own(&scene, Set(1, {"R"})), 1, 8, 4, -1);
  CDDSprite* pOff = scene.NewFieldSprite2(Own(&scene, Set(2, {"B"})), 2, 12, 8, -1);
  pOff->SetZoomed(false);  // field placement, but its own size
  pOff->m_dwFlags |= RF_ZOOMED;
  // A fixed layer (here off the screen) spares the field the darkening.
  scene.NewFixedSprite2(Own(&scene, Set(3, {"Y"})), 3, -9, -9, 30000);
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{
                                        "......",
                                        "..R...",
                                        "...B..",
                                        "......",
                                    }));
}

// The colour a 1 x 1 grey picture takes under the image's own tint or
// darkening.
uint32_t Tinted(uint32_t c, float f, bool bBlack, uint32_t colour = 0) {
  // Runs the image's own blending on a single pixel, so that expected values carry the same
  // rounding as the renderer's. The colour argument has no effect when darkening.
  CMyImage img;
  EXPECT_TRUE(img.Create(1, 1, 3, IMGFMT_BGR24));
  img.SetPixel(0, 0, c);
  if (bBlack)
    img.BlendBlack(f, CRect2i(0, 0, 1, 1));
  else
    img.Blend(colour, f, CRect2i(0, 0, 1, 1));
  return img.GetPixelColor(0, 0);
}

TEST(ComposeScrollTest, TheTintCoversTheFieldLayerOnly) {
  ComposeRenderer r(4, 2);
  CDDScrollScene scene;
  scene.m_pBackground = new CDDBkgnd(Solid(4, 2, kGrey));
  scene.m_rectField = CRect2i(0, 0, 100, 100);
  scene.m_rectView = CRect2i(0, 0, 4, 2);
  scene.m_dwTintColor = kBlue;
  scene.m_fTintFactor = 0.5f;
  scene.NewFieldSprite2(Own(&scene, Set(1, {"R"})), 1, 0, 0, -1);
  scene.NewFixedSprite2(Own(&scene, Set(2, {"Y"})), 2, 1, 0, -1);
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  // Later frames are composed in this same buffer, so the pointer serves for the whole test.
  const CMyImage* b = r.m_pImageBuffer;
  EXPECT_EQ(b->GetPixelColor(0, 0), Tinted(kRed, 0.5f, false, kBlue));
  EXPECT_EQ(b->GetPixelColor(1, 0), kYellow) << "the fixed layer lies above the tint";
  EXPECT_EQ(b->GetPixelColor(2, 1), Tinted(kGrey, 0.5f, false, kBlue));
  // Without this, a tint that changed nothing in either the renderer or the helper would pass.
  EXPECT_NE(b->GetPixelColor(2, 1), kGrey);

  // Without a fixed layer the whole frame is darkened by the factor.
  scene.DeleteSprite(2, true);
  // The render array was built with the deleted sprite in it, so it has to be built anew before
  // the next frame.
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  // With the fixed layer gone, the factor darkens towards black and the blue tint colour plays no
  // part.
  EXPECT_EQ(b->GetPixelColor(0, 0), Tinted(kRed, 0.5f, true));
  EXPECT_EQ(b->GetPixelColor(3, 1), Tinted(kGrey, 0.5f, true));
  EXPECT_NE(b->GetPixelColor(3, 1), kGrey);
  // Also with no tint at all: the darkening by 0 keeps the image's own
  // rounding.
  scene.m_fTintFactor = 0.0f;
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(b->GetPixelColor(3, 1), Tinted(kGrey, 0.0f, true));
}

TEST_F(ComposeTextTest, FieldCaptionsStayUnscaledAtTheirOffsetFromTheFieldPosition) {
  ComposeRenderer r(10, 6);
  CDDScrollScene scene;
  scene.m_rectField = CRect2i(0, 0, 100, 100);
  scene.m_rectView = CRect2i(2, 2, 12, 8);
  scene.m_dZoom = 2.0;
  // With the view at (2, 2) and zoom 2 the sprite covers 2 x 2 pixels from (0, 0) + (1 x 2, 0) =
  // (2, 0). Its caption instead adds its offset to the unconverted field position, (3 + 1, 2 + 0)
  // = (4, 2), and keeps its 2 x 3 size.
  CDDSprite* p = scene.NewFieldSprite2(Own(&scene, Set(1, {"R"})), 1, 3, 2, -1);
  p->SetCaption(Block(u"A", 1, 0, 0, 0));
  // Lies off the screen and serves only to keep a fixed layer in the scene, without which red and
  // white would be darkened.
  scene.NewFixedSprite2(Own(&scene, Set(2, {"Y"})), 2, -9, -9, 30000);
  scene.PrepareForRendering();
  EXPECT_EQ(r.RenderScene(&scene), S_OK);
  EXPECT_EQ(Grid(r.m_pImageBuffer), (std::vector<std::string>{
                                        "..RR......",
                                        "..RR......",
                                        "....##....",
                                        "....##....",
                                        "....##....",
                                        "..........",
                                    }));
}

}  // namespace
