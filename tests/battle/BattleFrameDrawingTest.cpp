// The drawn battle frame of the four-army battle, read back from the real renderer: the ways the
// renderer saves work (sprites drawn again later left out, sprites sent in runs of one texture
// and regrouped where they cannot meet,
// figures drawn in batches of one look, moving meshes and sprite runs sent as arrays, the ground
// sent first, the frame flushed after the ground and after its opaque pass, the sky box cut to
// the rows above the field's edge, the field left out under the overlay's opaque pictures)
// draw the frame that drawing everything one by one in its order draws, and the things they
// touch are in that frame, so one lost would show.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BattleWindowTest.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/MeshInst.h"
#include "sampledata/BattleSetupFile.h"
#include "units/Unit.h"

namespace {

// Pixels whose colours differ by more than the tolerance in a channel.
int CountDifferentPixels(const CMyImage& a, const CMyImage& b, int nTolerance = 0) {
  int n = 0;
  for (int y = 0; y < a.m_nHeight; ++y)
    for (int x = 0; x < a.m_nWidth; ++x) {
      const uint8_t* pa = a.m_pPixels + static_cast<size_t>(y) * a.m_nPitch + 3 * x;
      const uint8_t* pb = b.m_pPixels + static_cast<size_t>(y) * b.m_nPitch + 3 * x;
      bool bDiffers = false;
      for (int c = 0; c < 3; ++c) bDiffers = bDiffers || std::abs(pa[c] - pb[c]) > nTolerance;
      n += bDiffers ? 1 : 0;
    }
  return n;
}

class BattleFrameDrawingTest : public BattleWindowTest {
 protected:
  BattleFrameDrawingTest() : BattleWindowTest(1) {}

  // The four-army battle past its loading screen, a step in, so that its units and their
  // mini-map dots stand where the battle put them.
  CDDModeBattle3D* StartFourArmies() {
    CDDModeBattle3D* pMode = StartMode(sampledata::kSampleFourArmySetupFile);
    if (!pMode) return nullptr;
    for (int f = 0; f < 20 && pMode->m_pCurrentDialog; ++f) {
      plat::SetTestClock(1000 + 100 * (f + 1));
      pMode->Action();
    }
    EXPECT_EQ(pMode->m_pCurrentDialog, nullptr) << "the loading screen is still up";
    pMode->ProcessFrame();
    return pMode;
  }

  void Draw(CDDModeBattle3D& mode, CMyImage* pFrame) {
    mode.PrepareScene();
    mode.DrawScene();
    ASSERT_TRUE(m_pRenderer->ReadFrame(pFrame));
  }
};

TEST_F(BattleFrameDrawingTest, MiniMapDotsDrawnAgainLaterAreLeftOutAndTheFrameStaysTheSame) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  CMyImage skipping, each, noDots;
  m_pRenderer->m_bSkipRedrawnSprites = true;
  Draw(*pMode, &skipping);
  // Units standing close share their dot's place: many dots are drawn again.
  EXPECT_GT(m_pRenderer->m_nOverlaySpritesSkipped, 100);
  m_pRenderer->m_bSkipRedrawnSprites = false;
  Draw(*pMode, &each);
  EXPECT_EQ(m_pRenderer->m_nOverlaySpritesSkipped, 0);
  EXPECT_EQ(CountDifferentPixels(skipping, each), 0);

  // The dots are in the frame, so a dot lost would show.
  std::vector<CDDSprite*> dots;
  for (CUnit* u : pMode->m_pBattlefield->m_Units.m_lstUnits)
    if (u->m_pMiniMapDot && !(u->m_pMiniMapDot->m_dwFlags & RF_HIDDEN)) dots.push_back(u->m_pMiniMapDot);
  ASSERT_GT(dots.size(), 1000u);
  for (CDDSprite* p : dots) p->SetVisible(false);
  Draw(*pMode, &noDots);
  for (CDDSprite* p : dots) p->SetVisible(true);
  EXPECT_GT(CountDifferentPixels(each, noDots), 300);
}

TEST_F(BattleFrameDrawingTest, SpritesSentInRunsOfOneTextureGiveTheFrameOfOneDrawEach) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  std::vector<CDDSprite*> dots;
  for (CUnit* u : pMode->m_pBattlefield->m_Units.m_lstUnits)
    if (u->m_pMiniMapDot && !(u->m_pMiniMapDot->m_dwFlags & RF_HIDDEN)) dots.push_back(u->m_pMiniMapDot);
  ASSERT_GT(dots.size(), 1000u);
  // Facing the field square on, and turned: the mini-map and its dots turn with the view about
  // the mini-map's centre, a run of them in one turn.
  for (const int nDegrees : {0, 37}) {
    SCOPED_TRACE(nDegrees);
    pScene->SetHeading(COrientation(360, nDegrees));
    CMyImage runs, each, noDots;
    m_pRenderer->m_bSkipRedrawnSprites = false;
    m_pRenderer->m_bBatchSprites = true;
    Draw(*pMode, &runs);
    ASSERT_FLOAT_EQ(pScene->GetCameraHeading().GetHeading(), static_cast<float>(nDegrees));
    const int nRunDraws = m_pRenderer->m_nOverlaySpriteDraws;
    m_pRenderer->m_bBatchSprites = false;
    Draw(*pMode, &each);
    const int nEachDraws = m_pRenderer->m_nOverlaySpriteDraws;
    m_pRenderer->m_bBatchSprites = true;
    // The armies' dots drawn in turns: in their order, a run ends at every change of army.
    CMyImage runsInOrder;
    m_pRenderer->m_bSpriteRunsByOverlap = false;
    Draw(*pMode, &runsInOrder);
    const int nInOrderDraws = m_pRenderer->m_nOverlaySpriteDraws;
    m_pRenderer->m_bSpriteRunsByOverlap = true;
    m_pRenderer->m_bSkipRedrawnSprites = true;
    EXPECT_GT(nEachDraws, static_cast<int>(dots.size()));
    EXPECT_LT(nRunDraws * 10, nEachDraws) << nRunDraws << " draws against " << nEachDraws;
    EXPECT_LT(nRunDraws * 2, nInOrderDraws) << nRunDraws << " draws against " << nInOrderDraws;
    // The same triangles meet each pixel in the same order: the very same pixels.
    EXPECT_EQ(CountDifferentPixels(runs, each), 0);
    EXPECT_EQ(CountDifferentPixels(runsInOrder, each), 0);
    // The runs carry the dots, so a dot lost from a run would show.
    for (CDDSprite* p : dots) p->SetVisible(false);
    Draw(*pMode, &noDots);
    for (CDDSprite* p : dots) p->SetVisible(true);
    EXPECT_GT(CountDifferentPixels(runs, noDots), 300);
  }
}

TEST_F(BattleFrameDrawingTest, FiguresDrawnInBatchesOfOneLookGiveTheFrameDrawnInDepthOrder) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  // Some steps on, the figures walk: their sheets' cells, each a texture, differ man to man.
  for (int f = 0; f < 30; ++f) pMode->ProcessFrame();
  CMyImage batched, inOrder, noFigures;
  m_pRenderer->m_bBillboardBatchesByOverlap = true;
  Draw(*pMode, &batched);
  const int nBatched = m_pRenderer->m_nBillboardBatches;
  m_pRenderer->m_bBillboardBatchesByOverlap = false;
  Draw(*pMode, &inOrder);
  const int nInOrder = m_pRenderer->m_nBillboardBatches;
  EXPECT_LT(nBatched * 3, nInOrder * 2) << nBatched << " batches against " << nInOrder;
  // The same fragments meet each pixel in the same order; the rasteriser may round a colour
  // level differently at a pixel or two where a batch ends elsewhere.
  EXPECT_EQ(CountDifferentPixels(batched, inOrder, 1), 0);
  EXPECT_LE(CountDifferentPixels(batched, inOrder), 50);

  // The figures are in the frame, so a figure lost would show.
  C3DScrollScene* pScene = pMode->GetScene3D();
  std::vector<CBillboard*> shown;
  for (CUnit* u : pMode->m_pBattlefield->m_Units.m_lstUnits)
    if (CBillboard* b = pScene->GetBillboard(CDDModeBattle3D::GetUnitIndex(*u)); b && b->m_bVisible) {
      b->m_bVisible = false;
      shown.push_back(b);
    }
  ASSERT_GT(shown.size(), 1000u);
  Draw(*pMode, &noFigures);
  for (CBillboard* b : shown) b->m_bVisible = true;
  EXPECT_GT(CountDifferentPixels(inOrder, noFigures), 5000);
}

TEST_F(BattleFrameDrawingTest, MeshesAndSpriteRunsSentAsArraysAndTheEarlyFlushGiveTheSameFrame) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  for (int f = 0; f < 30; ++f) pMode->ProcessFrame();
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  // Square on and turned: the mini-map's runs are turned with the view.
  for (const int nDegrees : {0, 37}) {
    SCOPED_TRACE(nDegrees);
    pScene->SetHeading(COrientation(360, nDegrees));
    CMyImage arrays, calls, flushedOnce, noMeshes;
    m_pRenderer->m_bVertexArrays = true;
    m_pRenderer->m_bFlushAfterOpaquePass = true;
    Draw(*pMode, &arrays);
    // The banners and the other meshes drawn from their frames each frame.
    EXPECT_GT(m_pRenderer->m_nArrayGroups, 50);
    m_pRenderer->m_bVertexArrays = false;
    Draw(*pMode, &calls);
    EXPECT_EQ(m_pRenderer->m_nArrayGroups, 0);
    m_pRenderer->m_bFlushAfterOpaquePass = false;
    Draw(*pMode, &flushedOnce);
    m_pRenderer->m_bVertexArrays = true;
    m_pRenderer->m_bFlushAfterOpaquePass = true;
    // The opaque pass in the scene's own order, the ground where it falls in it.
    CMyImage inOrder;
    m_pRenderer->m_bGroundFirst = false;
    Draw(*pMode, &inOrder);
    m_pRenderer->m_bGroundFirst = true;
    // The same corners in the same order, and the same fragments whenever they are filled; the
    // ground sent first keeps every nearest fragment.
    EXPECT_EQ(CountDifferentPixels(arrays, calls), 0);
    EXPECT_EQ(CountDifferentPixels(calls, flushedOnce), 0);
    EXPECT_EQ(CountDifferentPixels(arrays, inOrder), 0);

    // The meshes sent as arrays are in the frame, so one lost would show.
    std::vector<CMeshInst*> shown;
    for (CMeshInst* p : pScene->m_DynamicInsts0.m_lstInsts)
      if (p->m_bVisible) {
        p->m_bVisible = false;
        shown.push_back(p);
      }
    ASSERT_GT(shown.size(), 50u);
    Draw(*pMode, &noMeshes);
    for (CMeshInst* p : shown) p->m_bVisible = true;
    EXPECT_GT(CountDifferentPixels(arrays, noMeshes), 1000);
    // And so is the ground sent first.
    std::vector<CMeshInst*> ground;
    for (CMeshInst* p : pScene->m_StaticInsts0.m_lstInsts)
      if (p->m_bPickable && p->m_bVisible) {
        p->m_bVisible = false;
        ground.push_back(p);
      }
    ASSERT_FALSE(ground.empty());
    CMyImage noGround;
    Draw(*pMode, &noGround);
    for (CMeshInst* p : ground) p->m_bVisible = true;
    EXPECT_GT(CountDifferentPixels(arrays, noGround), 100000);
  }
}

TEST_F(BattleFrameDrawingTest, TheSkyBoxCutToTheRowsAboveTheFieldsEdgeGivesTheSameFrame) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  const CRect2i field = pScene->GetFieldRect();
  const CPoint2i start = pScene->GetCentre();
  const CPoint2i middle((field.m_nLeft + field.m_nRight) / 2, (field.m_nTop + field.m_nBottom) / 2);
  struct View {
    const char* name;
    CPoint2i centre;
    int nDegrees;
    int nZoom;  // -1: as the battle has it
    bool bCut;  // whether the view leaves rows of the window to the ground alone
  };
  const int32_t w = field.m_nRight - field.m_nLeft, d = field.m_nBottom - field.m_nTop;
  const View views[] = {
      // The battle's own view, from behind an edge of the field: the land beyond the field at
      // the foot of the window.
      {"the battle's view", start, 0, -1, false},
      {"over the middle", middle, 0, -1, true},
      {"turned", middle, 37, -1, true},
      {"turned about", middle, 200, -1, true},
      {"from far above", middle, 120, 80, true},
      // Near a corner, looking out over two edges: the sky and the land beyond come low.
      {"near a corner", CPoint2i(field.m_nLeft + w / 12, field.m_nTop + d / 12), 225, -1, false},
      {"near an edge", CPoint2i(field.m_nRight - w / 10, middle.m_nY), 90, -1, false},
  };
  int nCut = 0;
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    pScene->CentreOnFieldPoint(v.centre);
    pScene->SetHeading(COrientation(360, v.nDegrees));
    if (v.nZoom >= 0) pScene->SetZoom(v.nZoom, true);
    CMyImage cut, whole;
    m_pRenderer->m_bSkyAboveRim = true;
    Draw(*pMode, &cut);
    const int nRow = m_pRenderer->m_nSkyFloorRow;
    m_pRenderer->m_bSkyAboveRim = false;
    Draw(*pMode, &whole);
    m_pRenderer->m_bSkyAboveRim = true;
    EXPECT_EQ(m_pRenderer->m_nSkyFloorRow, 0);
    EXPECT_EQ(CountDifferentPixels(cut, whole), 0) << "sky rows from " << nRow;
    if (v.bCut) {
      EXPECT_GT(nRow, 0) << "the view leaves no rows to the ground alone";
    }
    nCut += nRow > 0 ? 1 : 0;
  }
  EXPECT_GE(nCut, 4);

  // With a piece of the ground hidden the sky may show anywhere: nothing is cut.
  pScene->CentreOnFieldPoint(middle);
  pScene->SetHeading(COrientation(360, 0));
  std::vector<CMeshInst*> ground;
  for (CMeshInst* p : pScene->m_StaticInsts0.m_lstInsts)
    if (p->m_bPickable && p->m_bVisible) ground.push_back(p);
  ASSERT_FALSE(ground.empty());
  ground.front()->m_bVisible = false;
  CMyImage holed;
  Draw(*pMode, &holed);
  ground.front()->m_bVisible = true;
  EXPECT_EQ(m_pRenderer->m_nSkyFloorRow, 0);
}

TEST_F(BattleFrameDrawingTest, TheFieldLeftOutUnderTheOverlaysOpaquePicturesGivesTheSameFrame) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  // The mini-map's frame, a square of opaque wood, turns with the view about the mini-map's
  // centre: square on and turned, the pixels left out must be the ones it covers.
  const CRect2i& rcMiniMap = pScene->m_rcMiniMap;
  const int xUnder = (rcMiniMap.m_nLeft + rcMiniMap.m_nRight) / 2 + 70;
  const int yUnder = (rcMiniMap.m_nTop + rcMiniMap.m_nBottom) / 2;
  for (const int nDegrees : {0, 37}) {
    SCOPED_TRACE(nDegrees);
    pScene->SetHeading(COrientation(360, nDegrees));
    CMyImage hidden, whole;
    m_pRenderer->m_bOverlayHidesField = true;
    Draw(*pMode, &hidden);
    EXPECT_GE(m_pRenderer->m_nOverlayHidingSprites, 1);
    // The overlay writes no depth: under the frame the depth buffer still holds the near plane
    // the 3D pass found there, so nothing of the field was filled.
    GLfloat fDepth = -1.0f;
    glReadPixels(xUnder, m_pRenderer->m_nHeight - 1 - yUnder, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    EXPECT_EQ(fDepth, 0.0f);
    m_pRenderer->m_bOverlayHidesField = false;
    Draw(*pMode, &whole);
    m_pRenderer->m_bOverlayHidesField = true;
    EXPECT_EQ(m_pRenderer->m_nOverlayHidingSprites, 0);
    glReadPixels(xUnder, m_pRenderer->m_nHeight - 1 - yUnder, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    EXPECT_GT(fDepth, 0.0f) << "the field does not reach under the frame";
    EXPECT_EQ(CountDifferentPixels(hidden, whole), 0);
  }

  // A keyed picture over the middle of the field, as large as many a panel: a clear ring around
  // an opaque square. The field shows through the ring, so only the square may hide it.
  constexpr int kSide = 128, kRing = 32;
  auto* pImage = new CMyImage;
  ASSERT_TRUE(SUCCEEDED(pImage->Create(kSide, kSide, kSide * 3, IMGFMT_BGR24)));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool bRing = x < kRing || y < kRing || x >= kSide - kRing || y >= kSide - kRing;
      pImage->SetPixel(x, y, bRing ? 0xFF00FF : 0x806040);
    }
  // Keyed sets take their key from the picture's first pixel, one of the ring's.
  auto* pSet = new CDDImageSet(98765, 1, 1, kSide, kSide, true, false, pImage, nullptr);
  pScene->m_listImageSets.m_lstSets.push_back(pSet);
  const int x = m_pRenderer->m_nWidth / 2 - kSide / 2, y = m_pRenderer->m_nHeight / 3;
  CDDSprite* pRinged = pScene->NewSprite2(pSet, 98765, x, y, 1000000);
  ASSERT_NE(pRinged, nullptr);
  pScene->SetHeading(COrientation(360, 0));
  CMyImage hidden, whole;
  Draw(*pMode, &hidden);
  m_pRenderer->m_bOverlayHidesField = false;
  Draw(*pMode, &whole);
  m_pRenderer->m_bOverlayHidesField = true;
  EXPECT_EQ(CountDifferentPixels(hidden, whole), 0);
  // The ring shows the field, and the square covers it (in its colour, as far as the texture's
  // compression keeps it).
  const auto near = [&](int px, int py, int sx, int sy) {
    const uint8_t* p = whole.m_pPixels + static_cast<size_t>(py) * whole.m_nPitch + 3 * px;
    const uint8_t* q = pImage->m_pPixels + static_cast<size_t>(sy) * pImage->m_nPitch + 3 * sx;
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - q[c]) > 8) return false;
    return true;
  };
  EXPECT_FALSE(near(x + kRing / 2, y + kSide / 2, 0, 0));
  EXPECT_TRUE(near(x + kSide / 2, y + kSide / 2, kSide / 2, kSide / 2));
}

}  // namespace
