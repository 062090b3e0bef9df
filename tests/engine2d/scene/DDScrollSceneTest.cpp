/*
 * Checks a scene whose field is larger than the viewport it is seen through. NewBackground fixes
 * the field size, the zoom limits and a view centred on the field; Scroll, CentreOn, Zoom and
 * SetZoom then move or resize that view and hold it inside the field, and the buffer follows.
 * Screen and field points are converted through the view and viewport rectangles, and the view
 * also decides which zoomed objects enter the render list. The tests start from the same scene,
 * made in SetUp.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDScrollScene.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/io/Log.h"
#include "support/SceneFixtures.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using fixtures::MakeSet;

namespace {

// A 200 x 150 field seen through a 100 x 60 viewport at (10, 20) of the screen: the smallest
// zoom is max(100 / 200, 60 / 150) = 0.5. Pixel colours code the field position.
class ScrollSceneTest : public LogFileTest {
 protected:
  // Each pixel holds x in its low byte and y in the next, which works because 200 and 150 both fit
  // in a byte: field point (50, 45) is stored as 0x2D32, and BufferPixel splits it again.
  void SetUp() override {
    ASSERT_TRUE(fixtures::WriteBmp("field.bmp", 200, 150, [](int x, int y) {
      return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 8);
    }));
    // The third argument is the buffer's row length in bytes: 100 pixels of 3 bytes.
    ASSERT_NE(scene.NewBackground("field.bmp", &viewport, 100 * 3, IMGFMT_BGR24), nullptr);
  }
  CDDImageSet* AddSet(int id, int w, int h) {
    CDDImageSet* p = MakeSet(id, 1, 1, w, h);
    scene.m_listImageSets.m_lstSets.push_back(p);
    return p;
  }
  std::string View() const { return scene.GetView().ToString(); }
  // The field pixel shown at the buffer's point.
  CPoint2i BufferPixel(int x, int y) const {
    const uint32_t c = scene.GetBackground()->m_pBufferSet->m_pImage->GetPixelColor(x, y);
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF)};
  }

  const CRect2i viewport{10, 20, 110, 80};
  CDDScrollScene scene;
};

}  // namespace

TEST_F(ScrollSceneTest, BackgroundSetsFieldLimitsViewAndBuffer) {
  EXPECT_EQ(scene.m_nType, SCENE_TYPE_SCROLL);
  EXPECT_EQ(scene.m_rectField.ToString(), std::string("(l:0,t:0,r:200,b:150)"));
  EXPECT_DOUBLE_EQ(scene.m_dMinZoom, 0.5);
  EXPECT_DOUBLE_EQ(scene.m_dMaxZoom, 1.0);
  EXPECT_DOUBLE_EQ(scene.GetZoom(), 1.0);
  EXPECT_EQ(View(), "(l:50,t:45,r:150,b:105)");  // centred on the field
  ASSERT_TRUE(scene.GetBackground()->HasBuffer());
  EXPECT_EQ(BufferPixel(0, 0), CPoint2i(50, 45));
  EXPECT_EQ(BufferPixel(99, 59), CPoint2i(149, 104));

  g_nLogThreshold = 99;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  CDDBkgnd* before = scene.GetBackground();
  // A failed load leaves the old background and view in place, unlike the plain dialog, which ends
  // up with none.
  EXPECT_EQ(scene.NewBackground("none.bmp", &viewport, 300, IMGFMT_BGR24), nullptr);
  EXPECT_EQ(scene.GetBackground(), before);
  EXPECT_EQ(View(), "(l:50,t:45,r:150,b:105)");
  EXPECT_NE(Log().find("Failed to image from file none.bmp.\n"), std::string::npos);
}

TEST_F(ScrollSceneTest, ScrollingStaysInsideTheField) {
  // The left edge can go no further than 200 - 100 = 100, and the top no further than 150 - 60 =
  // 90; larger steps stop there instead of being refused.
  scene.Scroll({500, 0});
  EXPECT_EQ(View(), "(l:100,t:45,r:200,b:105)");
  scene.Scroll({-30, -500});
  EXPECT_EQ(View(), "(l:70,t:0,r:170,b:60)");
  EXPECT_EQ(BufferPixel(0, 0), CPoint2i(70, 0));
  scene.Scroll({-500, 500});
  EXPECT_EQ(View(), "(l:0,t:90,r:100,b:150)");
  scene.CentreOn({0, 0});
  EXPECT_EQ(View(), "(l:0,t:0,r:100,b:60)");
  scene.CentreOn({1000, 1000});
  EXPECT_EQ(View(), "(l:100,t:90,r:200,b:150)");
  scene.CentreOn({101, 77});  // halves rounded toward zero
  EXPECT_EQ(View(), "(l:51,t:47,r:151,b:107)");
}

TEST_F(ScrollSceneTest, ZoomIsClampedAndKeepsTheCentre) {
  scene.Zoom(-10.0);
  EXPECT_EQ(scene.GetZoom(), 0.5);
  // At the smallest zoom the view is 200 x 120: it can still scroll vertically only.
  EXPECT_EQ(View(), "(l:0,t:15,r:200,b:135)");
  // The view is as wide as the field, so x stays at 0, and y stops at 150 - 120 = 30.
  scene.Scroll({40, 40});
  EXPECT_EQ(View(), "(l:0,t:30,r:200,b:150)");
  EXPECT_EQ(BufferPixel(0, 0), CPoint2i(0, 30));
  EXPECT_NEAR(BufferPixel(50, 30).m_nX, 100, 1);  // shrunk by half
  EXPECT_NEAR(BufferPixel(50, 30).m_nY, 90, 1);
  scene.Zoom(10.0);
  EXPECT_EQ(scene.GetZoom(), 1.0);
  EXPECT_EQ(View(), "(l:50,t:60,r:150,b:120)");

  // Three negative values act as commands: -3 picks the smallest zoom, -2 the largest and -1 the
  // midpoint, (0.5 + 1.0) / 2 = 0.75.
  scene.SetZoom(-3.0);
  EXPECT_EQ(scene.GetZoom(), 0.5);
  scene.SetZoom(-2.0);
  EXPECT_EQ(scene.GetZoom(), 1.0);
  scene.SetZoom(-1.0);
  EXPECT_EQ(scene.GetZoom(), 0.75);
  // 100 / 0.75 = 133.3 is cut to 133, and the left edge is 100 - 66 = 34.
  EXPECT_EQ(View(), "(l:34,t:50,r:167,b:130)");  // 133 x 80 around the same centre
  scene.SetZoom(0.2);
  EXPECT_EQ(scene.GetZoom(), 0.5);
}

TEST_F(ScrollSceneTest, ScreenToFieldInRangeLargeAndNegative) {
  scene.m_rectViewport.Set(0, 0, 1000, 600);
  scene.m_rectView.Set(200, 100, 1200, 700);
  EXPECT_EQ(scene.ScreenToField({500, 300}), CPoint2i(700, 400));
  EXPECT_EQ(scene.ScreenToField({0, 0}), CPoint2i(200, 100));
  // Far outside the old 16-bit range the mapping stays exact.
  EXPECT_EQ(scene.ScreenToField({100000, 70000}), CPoint2i(100200, 70100));
  // INT_MAX + 200 does not fit an int; the result is held at INT_MAX instead of wrapping to a
  // negative number.
  EXPECT_EQ(scene.ScreenToField({INT_MAX, INT_MIN}).m_nX, INT_MAX);
  // Left of and above the viewport: left of and above the view.
  EXPECT_EQ(scene.ScreenToField({-10, -1}), CPoint2i(190, 99));
  // Zoomed out, a screen pixel is two field pixels either side of the origin.
  scene.m_rectView.Set(0, 0, 2000, 1200);
  EXPECT_EQ(scene.ScreenToField({3, 3}), CPoint2i(6, 6));
  EXPECT_EQ(scene.ScreenToField({-3, -1}), CPoint2i(-6, -2));
  // Zoomed in (three screen pixels to two field pixels): rounding is toward minus infinity.
  scene.m_rectView.Set(0, 0, 666, 400);
  EXPECT_EQ(scene.ScreenToField({4, 4}), CPoint2i(2, 2));
  // -1 * 666 / 1000 is -0.67 and gives -1; -2 * 400 / 600 is -1.33 and gives -2. Cutting toward
  // zero would give 0 and -1, so pixels on both sides of the origin would share a field point.
  EXPECT_EQ(scene.ScreenToField({-1, -2}), CPoint2i(-1, -2));
}

TEST_F(ScrollSceneTest, MiniMapFrameAndCentring) {
  ASSERT_TRUE(fixtures::WriteBmp("mini.bmp", 40, 30));
  ASSERT_TRUE(fixtures::WriteBmp("over.bmp", 50, 40));
  const CRect2i rcMini(800, 600, 840, 630);
  ASSERT_TRUE(scene.NewMiniMap("mini.bmp", "over.bmp", 50, 51, 60, 61, 795, 595, &rcMini));
  EXPECT_TRUE(scene.m_bHasMiniMap);
  const CSpriteState mini = scene.GetSpriteState(60);
  EXPECT_EQ(mini.nZ, 600 + 25075);
  EXPECT_TRUE(mini.dwFlags & RF_FIXED);
  EXPECT_TRUE(scene.GetSpriteState(61).dwFlags & RF_FIXED);
  EXPECT_EQ(scene.GetSpriteState(61).nZ, 595 + 25075);
  EXPECT_EQ(scene.GetImageSet(51)->m_dwFlags, IMGSET_COLORKEY);
  ASSERT_NE(scene.m_pMiniMapFrame, nullptr);
  EXPECT_EQ(scene.m_pMiniMapFrame->m_nID, 0x7FFFFFFE);
  EXPECT_EQ(scene.m_pMiniMapFrame->m_dwColor, 0xFFFFFFu);
  EXPECT_EQ(scene.m_pMiniMapFrame->m_nZ, mini.nZ + 100);
  EXPECT_FALSE(scene.m_pMiniMapFrame->m_dwFlags & (RF_HIDDEN | RF_ZOOMED | RF_FIXED));
  // View (50, 45)-(150, 105) on a 40 x 30 map of the 200 x 150 field: 20 x 12 at (811, 610).
  EXPECT_EQ(scene.m_pMiniMapFrame->GetRect().ToString(), std::string("(l:811,t:610,r:831,b:622)"));

  // 199 * 40 / 200 = 39.8 and 149 * 30 / 150 = 29.8 are cut, so the last field point stays on the
  // map's last pixel.
  EXPECT_EQ(scene.FieldToMiniMap({199, 149}), CPoint2i(39, 29));
  EXPECT_EQ(scene.MiniMapToField({10, 15}), CPoint2i(50, 75));
  EXPECT_EQ(scene.MiniMapToScreen({1, 2}), CPoint2i(801, 602));
  EXPECT_EQ(scene.ScreenToMiniMap({801, 602}), CPoint2i(1, 2));

  scene.CentreOnMiniMapPoint({0, 0});
  EXPECT_EQ(View(), "(l:0,t:0,r:100,b:60)");
  // The frame stands one pixel right of and below the mapped corner: field (0, 0) maps to screen
  // (800, 600), and the frame starts at (801, 601).
  EXPECT_EQ(scene.m_pMiniMapFrame->GetRect().ToString(), std::string("(l:801,t:601,r:821,b:613)"));

  g_nLogThreshold = 75;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  scene.CentreOnMiniMapPoint({40, 10});  // one past the last column
  scene.CentreOnMiniMapPoint({-1, 10});
  EXPECT_EQ(View(), "(l:0,t:0,r:100,b:60)");
  const std::string log = Log();
  const std::string line =
      "Error Centering field at mini map point:  Point given was not on mini map\n";
  EXPECT_NE(log.find(line), std::string::npos);
  EXPECT_NE(log.find(line, log.find(line) + 1), std::string::npos);
}

TEST_F(ScrollSceneTest, MiniMapWithoutPictureGivesNoFrame) {
  const CRect2i rcMini(800, 600, 840, 630);
  // A missing picture leaves no sprite and no frame, yet set id 50 is now taken by a blank set.
  EXPECT_FALSE(scene.NewMiniMap("gone.bmp", "", 50, 51, 60, 61, 0, 0, &rcMini));
  EXPECT_FALSE(scene.m_bHasMiniMap);
  EXPECT_EQ(scene.m_pMiniMapFrame, nullptr);
  EXPECT_EQ(scene.GetSprite(60), nullptr);
  ASSERT_NE(scene.GetImageSet(50), nullptr);  // the blank set
  EXPECT_EQ(scene.GetImageSet(50)->m_nCellWidth, 4);
  scene.Scroll({10, 10});  // nothing to update on the mini-map
  EXPECT_EQ(View(), "(l:60,t:55,r:160,b:115)");
}

TEST_F(ScrollSceneTest, FactoriesFlagAndLayer) {
  CDDImageSet* set = AddSet(1, 10, 10);
  CDDSprite* field = scene.NewFieldSprite2(set, 1, 5, 7, -1);
  EXPECT_TRUE(field->m_bZoomed);
  EXPECT_EQ(field->m_dwFlags & (RF_ZOOMED | RF_FIXED), RF_ZOOMED);
  // Depth -1 means y plus a layer base, 16383 for field objects and 25075 for fixed ones, so fixed
  // objects lie over a field object while its y stays under 8692.
  EXPECT_EQ(field->m_nZ, 7 + 16383);
  CDDSprite* child = scene.NewFieldChildSprite1(field, 1, 2, 1, 2, -1);
  // The base counts once for the child and once through the parent, 32775 in all. Creation does
  // not hold depths to the 32767 at which SetZOrder caps them.
  EXPECT_EQ(child->m_nZ, 7 + 16383 + 2 + 16383);
  EXPECT_TRUE(child->m_dwFlags & RF_ZOOMED);
  EXPECT_EQ(scene.NewFieldSprite1(1, 3, 0, 0, 9)->m_nZ, 9);
  EXPECT_EQ(scene.NewFieldChildSprite2(field, set, 4, 0, 0, 1)->m_nZ, field->m_nZ + 1);

  CDDSprite* fixed = scene.NewFixedSprite2(set, 10, 0, 100, -1);
  EXPECT_EQ(fixed->m_dwFlags & (RF_ZOOMED | RF_FIXED), RF_FIXED);
  EXPECT_EQ(fixed->m_nZ, 100 + 25075);
  EXPECT_EQ(scene.NewFixedChildSprite1(fixed, 1, 11, 0, 3, -1)->m_nZ, fixed->m_nZ + 3 + 25075);
  EXPECT_EQ(scene.NewFixedCmb1(set, 12, 0, 1, -1)->m_nZ, 1 + 25075);
  CDDRolloverCmdBtn* roll = scene.NewFixedRolloverCmb1(set, 13, 0, 2, -1, false, {0, 0});
  EXPECT_TRUE(roll->m_dwFlags & RF_FIXED);
  EXPECT_EQ(scene.m_listRollovers.GetCount(), 1);
  CDDSprite* slave = scene.NewFixedSlaveRolloverCmb(fixed, set, 14, 0, 0, -1, false, {0, 0});
  EXPECT_TRUE(slave->m_dwFlags & RF_FIXED);
  EXPECT_EQ(scene.m_listRollovers.GetCount(), 2);
  ASSERT_TRUE(fixtures::WriteBmp("btn.bmp", 30, 10));
  EXPECT_EQ(scene.NewFixedRolloverCmb3("btn.bmp", 2, 15, 0, 0, -1, false, false, {0, 0})
                ->m_pImageSet->m_nCols,
            3);
  EXPECT_TRUE(
      scene.NewFixedChildSprite3(fixed, "btn.bmp", 3, 16, 1, 3, 0, 0, -1, false)->m_dwFlags &
      RF_FIXED);
  EXPECT_EQ(scene.NewFixedChildSprite3(nullptr, "btn.bmp", 3, 17, 1, 3, 0, 0, -1, false), nullptr);
}

TEST_F(ScrollSceneTest, RenderListCullsFieldObjectsOutsideTheView) {
  CDDImageSet* set = AddSet(1, 10, 10);
  scene.NewFieldSprite2(set, 1, 60, 50, -1);  // inside the view (50, 45)-(150, 105)
  scene.NewFieldSprite2(set, 2, 0, 0, -1);    // outside
  scene.NewFieldSprite2(set, 3, 40, 50, -1);  // touches the left edge: counts
  scene.NewFixedSprite2(set, 4, 0, 0, -1);    // fixed: always
  scene.NewSprite2(set, 5, 0, 0, 0);          // neither: always
  auto* text = new CTextBlock;
  text->m_nID = 6;
  text->SetZoomed(true);
  scene.m_mapTextBlocks.Add(text);  // a zoomed text block at (0, 0), no size: culled
  CRenderRect* rect = scene.NewRect(7, CRect2i(70, 60, 80, 70), 0, -1);
  // Marking the rectangle zoomed makes the view test apply to it; the line below is left unzoomed
  // and is listed wherever it lies.
  rect->SetZoomed(true);
  scene.NewRect(8, CRect2i(0, 0, 1, 1), 0, 0)->SetZoomed(true);
  CPt2iList pts;
  pts.AddTail(CPoint2i(60, 60));
  CPolygon poly;
  poly.Set(pts, CPoint2i(0, 0));
  scene.NewPoly(9, poly, 0, 0);  // polygons are not drawn here
  scene.NewLine(10, {0, 0}, {1, 1}, 0, 0);
  scene.PrepareForRendering();
  std::vector<int> ids;
  for (int i = 0; i < scene.GetRenderCount(); ++i) ids.push_back(scene.GetRenderObj(i)->m_nID);
  // The list is in depth order; sorting by id makes the comparison independent of it.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 5, 7, 10}));
  scene.Scroll({-100, -100});  // view (0, 0)-(100, 60)
  scene.BuildRenderList();
  // All but the polygon are in now. Rectangle 7 starts at y 60 and so just touches the view's
  // bottom edge, and the text without size lies on the view's corner.
  EXPECT_EQ(scene.GetRenderCount(), 9);
}

TEST_F(ScrollSceneTest, HitTestUsesEachSpritesCoordinates) {
  CDDImageSet* set = AddSet(1, 20, 20);
  // The view's top-left (50, 45) is at the viewport's top-left.
  CDDSprite* field = scene.NewFieldSprite2(set, 1, 55, 50, -1);
  // These points count from the viewport's corner: (10, 10) is field (60, 55), inside the sprite,
  // while (60, 55) becomes (110, 100) and misses it.
  EXPECT_EQ(scene.GetSpriteAtPoint(CPoint2i(10, 10), false, false, false), field);
  EXPECT_EQ(scene.GetSpriteAtPoint(CPoint2i(60, 55), false, false, false), nullptr);
  // A fixed sprite is tested at the point as given, and depth 25075 puts this one over the field
  // sprite at 50 + 16383.
  CDDCmdBtn* button = scene.NewFixedCmb1(set, 2, 0, 0, -1);
  EXPECT_EQ(scene.GetSpriteAtPoint(CPoint2i(10, 10), false, false, false), button);
  // The scene's own form tests everything at the point given.
  EXPECT_EQ(scene.GetSpriteAtPoint(CPoint2i(60, 55), false, nullptr, false, false), field);
}
