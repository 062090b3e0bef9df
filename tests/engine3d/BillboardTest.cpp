// Billboard atlases, the scene's billboard maps, culling into the fixed render array (never past
// its end) and the two sort orders.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine3d/3DScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Plane3f.h"
#include "foundation/io/Log.h"
#include "support/TempWorkDir.h"

namespace {

class BillboardTest : public WorkDirTest {};

TEST_F(BillboardTest, GridAtlasCutsEqualCells) {
  CMyImage image;
  ASSERT_TRUE(image.Create(128, 256, 256 * 3, IMGFMT_BGR24));
  ASSERT_TRUE(SUCCEEDED(image.Save("atlas.bmp")));
  CBillboardAtlas atlas(5);
  atlas.m_nTextureKeyBase = 100;
  atlas.m_nTextureCount = 8;
  EXPECT_EQ(atlas.BuildGrid(4, 2, "atlas.bmp"), 0);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      const CRect2i* rc = atlas.GetCellRect(r, c);
      ASSERT_NE(rc, nullptr);
      EXPECT_EQ(rc->m_nLeft, 0);
      EXPECT_EQ(rc->m_nTop, 0);
      EXPECT_EQ(rc->m_nRight, 64);
      EXPECT_EQ(rc->m_nBottom, 64);
    }
  const CBillboardTexRect* t = atlas.GetCellTexRect(1, 3);
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->m_fLeft, 0.75f);
  EXPECT_FLOAT_EQ(t->m_fRight, 1.0f);
  EXPECT_FLOAT_EQ(t->m_fTop, 0.5f);
  EXPECT_FLOAT_EQ(t->m_fBottom, 1.0f);
  EXPECT_EQ(atlas.GetTextureKey(1, 3), 107);
  EXPECT_EQ(atlas.GetCellRect(2, 0), nullptr);
  atlas.m_nTextureCount = 1;
  EXPECT_EQ(atlas.GetTextureKey(1, 3), 100) << "one texture for every cell";
}

TEST_F(BillboardTest, MapsRefuseTakenIdsAndCullingKeepsVisibleNearBillboards) {
  C3DScene scene;
  scene.NewBillboardAtlas(1, 10, 1);
  CBillboard* a = scene.NewBillboard(7, 1, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(scene.NewBillboard(7, 1, false), nullptr);
  EXPECT_EQ(scene.NewBillboard(7, 1, true), nullptr)
      << "the first map is asked also for the second";
  EXPECT_EQ(scene.NewBillboard(8, 99, false), nullptr) << "no such atlas";
  EXPECT_EQ(scene.m_Billboards.GetCount(), 1u);
  EXPECT_EQ(scene.m_Billboards.Remove(12345), nullptr);

  CBillboard* hidden = scene.NewBillboard(3, 1, false);
  hidden->m_bVisible = false;
  scene.CullBillboards(nullptr);
  ASSERT_EQ(scene.GetBillboardRenderCount(), 1);
  EXPECT_EQ(scene.GetBillboardRenderArray()[0], a);

  // Six planes x > 0 (a box far larger than needed on the other sides).
  CPlane3f planes[6];
  planes[0] = CPlane3f(CVector3f(1, 0, 0), 0.0f);
  for (int i = 1; i < 6; ++i) planes[i] = CPlane3f(CVector3f(0, 1, 0), -1e6f);
  struct Case {
    float x;
    bool drawn;
  };
  for (const Case& c :
       {Case{-149.0f, true}, Case{-150.0f, false}, Case{-400.0f, false}, Case{10.0f, true}}) {
    a->m_vPosition = CVector3f(c.x, 0, 0);
    scene.CullBillboards(planes);
    EXPECT_EQ(scene.GetBillboardRenderCount(), c.drawn ? 1 : 0) << c.x;
  }
}

TEST_F(BillboardTest, SortsByLayerThenBiasTextureDepthAndId) {
  C3DScene scene;
  scene.NewBillboardAtlas(1, 10, 4)->m_nColumns = 4;
  CBillboard* p[4];
  for (int i = 0; i < 4; ++i) p[i] = scene.NewBillboard(i + 1, 1, false);
  p[0]->m_nLayer = 1;                       // last: higher layer
  p[1]->m_nColumn = 2;                      // texture key 12
  p[2]->m_vPosition = CVector3f(0, 0, 50);  // depth 50 at heading 0
  p[3]->m_vPosition = CVector3f(0, 0, -50);
  scene.CullBillboards(nullptr);
  scene.SortBillboards();
  const CBillboard* const* a = scene.GetBillboardRenderArray();
  EXPECT_EQ(a[0], p[3]);
  EXPECT_EQ(a[1], p[2]);
  EXPECT_EQ(a[2], p[1]);
  EXPECT_EQ(a[3], p[0]);
  scene.SortBillboardsByDepth();
  EXPECT_EQ(a[0], p[3]);
  EXPECT_EQ(a[1], p[1]) << "depth 0, id 2";
  EXPECT_EQ(a[2], p[2]);
  EXPECT_EQ(a[3], p[0]);
}

TEST_F(BillboardTest, TheFirstMapNeverOutgrowsTheRenderArray) {
  C3DScene scene;
  scene.NewBillboardAtlas(1, 10, 1);
  for (int i = 0; i < BILLBOARD_RENDER_CAPACITY; ++i)
    ASSERT_NE(scene.NewBillboard(i, 1, false), nullptr) << i;
  g_nLogThreshold = 50;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  EXPECT_EQ(scene.NewBillboard(BILLBOARD_RENDER_CAPACITY, 1, false), nullptr);
  CloseLogFile();
  g_nLogThreshold = 101;
  EXPECT_EQ(scene.m_Billboards.GetCount(), static_cast<size_t>(BILLBOARD_RENDER_CAPACITY));
  CBillboard* pKept = scene.NewBillboard(-5, 1, true);
  EXPECT_NE(pKept, nullptr) << "the second map is never drawn";
  scene.CullBillboards(nullptr);
  EXPECT_EQ(scene.GetBillboardRenderCount(), BILLBOARD_RENDER_CAPACITY);
  std::ifstream in(m_dir.Path() + "/result.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("C3DScene::NewBillboard - billboard 330240 refused"), std::string::npos)
      << log;
  scene.DeleteBillboard(-5, true, true);
}

}  // namespace
