// Billboard atlases, the scene's billboard maps, culling into the fixed render array (never past
// its end) and the two sort orders.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine3d/3DScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Plane3f.h"
#include "foundation/io/Log.h"
#include "support/ImageFixtures.h"
#include "support/TempWorkDir.h"

namespace {

class BillboardTest : public WorkDirTest {};

TEST_F(BillboardTest, GridAtlasCutsEqualCells) {
  CMyImage image;
  // The height comes first: 128 rows of 256 pixels at three bytes each. Four columns and two rows
  // then give cells of 64 x 64.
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
      // Cell rectangles start at (0, 0) for each cell: they give its size, while the texture
      // rectangle says where it lies in the picture.
      EXPECT_EQ(rc->m_nLeft, 0);
      EXPECT_EQ(rc->m_nTop, 0);
      EXPECT_EQ(rc->m_nRight, 64);
      EXPECT_EQ(rc->m_nBottom, 64);
    }
  const CBillboardTexRect* t = atlas.GetCellTexRect(1, 3);
  ASSERT_NE(t, nullptr);
  // Column 3 of 4 runs from 3/4 to 4/4 and row 1 of 2 from 1/2 to 2/2.
  EXPECT_FLOAT_EQ(t->m_fLeft, 0.75f);
  EXPECT_FLOAT_EQ(t->m_fRight, 1.0f);
  EXPECT_FLOAT_EQ(t->m_fTop, 0.5f);
  EXPECT_FLOAT_EQ(t->m_fBottom, 1.0f);
  // Cells count row by row from the base key: 100 + 1 x 4 + 3 = 107.
  EXPECT_EQ(atlas.GetTextureKey(1, 3), 107);
  EXPECT_EQ(atlas.GetCellRect(2, 0), nullptr);
  atlas.m_nTextureCount = 1;
  EXPECT_EQ(atlas.GetTextureKey(1, 3), 100) << "one texture for every cell";
}

// Each rectangle in the data has a leading 1 and then its four sides, all as 32-bit little-endian
// numbers.
std::string IsdRect(int l, int t, int r, int b) { return fixtures::Le32({1, l, t, r, b}); }
std::vector<int> Sides(const CRect2i& rc) {
  return {rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom};
}

TEST_F(BillboardTest, ShrinkDataAtlasMeasuresTrimmedCellsFromTheFrameBottom) {
  CMyImage image;
  ASSERT_TRUE(image.Create(40, 100, 100 * 3, IMGFMT_BGR24));
  ASSERT_TRUE(SUCCEEDED(image.Save("sheet.bmp")));
  // One row of two cells: frame F, trimmed part T (y down, inside F) and its place P in the
  // packed picture.
  {
    std::ofstream out("sheet.isd", std::ios::binary);
    // The last two header numbers are the row and column counts. Each cell then gives its three
    // rectangles in the order F, T, P.
    out << fixtures::Le32({1, 1, 2}) << IsdRect(0, 0, 50, 40) << IsdRect(10, 5, 40, 30)
        << IsdRect(0, 0, 30, 25) << IsdRect(50, 0, 100, 40) << IsdRect(60, 0, 100, 40)
        << IsdRect(30, 0, 70, 40);
  }
  CBillboardAtlas atlas(2);
  ASSERT_EQ(atlas.BuildFromShrinkData("sheet.isd", "sheet.bmp"), 0);
  EXPECT_EQ(atlas.m_nColumns, 2);
  EXPECT_EQ(atlas.m_nRows, 1);
  struct Case {
    int col;
    CRect2i rc;  // y up from the frame's bottom
    float l, r, t, b;
  };
  // Cell 0: T starts 10 right of F and spans 5 to 30 downwards in a frame 40 high, so seen from
  // the bottom it spans 40 - 30 = 10 to 40 - 5 = 35. Its place P ends at 30 of 100 pixels across
  // and 25 of 40 down, giving 0.3 and 0.625. Cell 1 starts at 60 - 50 = 10, since T is measured
  // from its own frame.
  for (const Case& c : {Case{0, CRect2i(10, 10, 40, 35), 0.0f, 0.3f, 0.0f, 0.625f},
                        Case{1, CRect2i(10, 0, 50, 40), 0.3f, 0.7f, 0.0f, 1.0f}}) {
    SCOPED_TRACE(c.col);
    const CRect2i* rc = atlas.GetCellRect(0, c.col);
    const CBillboardTexRect* t = atlas.GetCellTexRect(0, c.col);
    ASSERT_TRUE(rc && t);
    EXPECT_EQ(Sides(*rc), Sides(c.rc));
    EXPECT_FLOAT_EQ(t->m_fLeft, c.l);
    EXPECT_FLOAT_EQ(t->m_fRight, c.r);
    EXPECT_FLOAT_EQ(t->m_fTop, c.t);
    EXPECT_FLOAT_EQ(t->m_fBottom, c.b);
  }

  // Data that cannot be read leaves the atlas as it was (and says so); a missing picture leaves
  // texture rectangles of 0 rather than dividing by its size.
  {
    // The header promises two cells, but a single rectangle follows. The unnamed stream closes at
    // the end of this statement, so the file is complete before it is read.
    std::ofstream("cut.isd", std::ios::binary) << fixtures::Le32({1, 1, 2}) << IsdRect(0, 0, 5, 5);
  }
  EXPECT_EQ(atlas.BuildFromShrinkData("cut.isd", "sheet.bmp"), -1);
  EXPECT_EQ(atlas.BuildFromShrinkData("none.isd", "sheet.bmp"), -1);
  EXPECT_EQ(atlas.m_nColumns, 2);
  ASSERT_EQ(atlas.BuildFromShrinkData("sheet.isd", "none.bmp"), 0);
  // The cell sizes come from the data file alone and stay right without the picture.
  EXPECT_EQ(Sides(*atlas.GetCellRect(0, 1)), Sides(CRect2i(10, 0, 50, 40)));
  EXPECT_FLOAT_EQ(atlas.GetCellTexRect(0, 1)->m_fRight, 0.0f);
}

TEST_F(BillboardTest, InstListCountsFromOneAndOwnsItsBillboards) {
  CBillboardInstList list;
  EXPECT_EQ(list.GetAt(1), nullptr);
  auto* a = new CBillboard;
  auto* b = new CBillboard;
  list.Append(a);
  list.Append(b);
  // Position 0 stays empty even in a filled list; the first billboard appended is number 1.
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.GetAt(1), a);
  EXPECT_EQ(list.GetAt(2), b);
  EXPECT_EQ(list.GetAt(3), nullptr);
  list.DeleteAll(false);  // handed back: the caller deletes them
  EXPECT_EQ(list.GetCount(), 0);
  delete a;
  list.Append(b);  // deleted with the list (the sanitizer build sees a leak otherwise)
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
  // The three refused calls must leave nothing behind in the map.
  EXPECT_EQ(scene.m_Billboards.GetCount(), 1u);
  EXPECT_EQ(scene.m_Billboards.Remove(12345), nullptr);

  CBillboard* hidden = scene.NewBillboard(3, 1, false);
  hidden->m_bVisible = false;
  // Without planes there is no test of position, so visibility alone decides.
  scene.CullBillboards(nullptr);
  ASSERT_EQ(scene.GetBillboardRenderCount(), 1);
  EXPECT_EQ(scene.GetBillboardRenderArray()[0], a);

  // Six planes x > 0 (a box far larger than needed on the other sides).
  CPlane3f planes[6];
  planes[0] = CPlane3f(CVector3f(1, 0, 0), 0.0f);
  // These five planes lie so far off that they reject nothing here; the first plane decides each
  // case.
  for (int i = 1; i < 6; ++i) planes[i] = CPlane3f(CVector3f(0, 1, 0), -1e6f);
  struct Case {
    float x;
    bool drawn;
  };
  // A billboard is kept until it lies 150 or more behind the plane: -149 is drawn, while -150 is
  // already out.
  for (const Case& c :
       {Case{-149.0f, true}, Case{-150.0f, false}, Case{-400.0f, false}, Case{10.0f, true}}) {
    a->m_vPosition = CVector3f(c.x, 0, 0);
    scene.CullBillboards(planes);
    EXPECT_EQ(scene.GetBillboardRenderCount(), c.drawn ? 1 : 0) << c.x;
  }

  // Added in any order, they are found by id and culled in ascending ids.
  a->m_vPosition = CVector3f();
  CBillboard* b20 = scene.NewBillboard(20, 1, false);
  CBillboard* b15 = scene.NewBillboard(15, 1, false);
  CBillboard* b30 = scene.NewBillboard(30, 1, false);
  EXPECT_EQ(scene.NewBillboard(15, 1, false), nullptr);
  // Culls afresh and copies the result, because the render array is filled anew by each culling.
  const auto culled = [&] {
    scene.CullBillboards(nullptr);
    return std::vector<CBillboard*>(scene.GetBillboardRenderArray(),
                                    scene.GetBillboardRenderArray() + scene.GetBillboardRenderCount());
  };
  // The order is 7, 15, 20, 30. Id 3 would come first but is hidden.
  EXPECT_EQ(culled(), (std::vector<CBillboard*>{a, b15, b20, b30}));
  EXPECT_EQ(scene.GetBillboard(15), b15);
  EXPECT_EQ(scene.GetBillboard(3), hidden);
  EXPECT_EQ(scene.GetBillboard(16), nullptr);
  // Remove hands the billboard back without deleting it, so the caller has to.
  EXPECT_EQ(scene.m_Billboards.Remove(15), b15);
  delete b15;
  EXPECT_EQ(scene.GetBillboard(15), nullptr);
  EXPECT_EQ(scene.m_Billboards.Remove(15), nullptr);
  EXPECT_EQ(culled(), (std::vector<CBillboard*>{a, b20, b30}));
  // The hidden billboard still counts: ids 3, 7, 20 and 30.
  EXPECT_EQ(scene.m_Billboards.GetCount(), 4u);

  // An id given back and taken again (as the effects' pooled ids are) takes its old place; ids
  // taken out until most are gone leave the rest in order, and every one can come back.
  CBillboard* again = scene.NewBillboard(15, 1, false);
  EXPECT_EQ(scene.NewBillboard(15, 1, false), nullptr);
  EXPECT_EQ(culled(), (std::vector<CBillboard*>{a, again, b20, b30}));
  // Holds dangling pointers after the loop below, except for index 17, the one billboard with id
  // 117 that is kept.
  std::vector<CBillboard*> effects;
  for (int id = 100; id < 140; ++id) effects.push_back(scene.NewBillboard(id, 1, false));
  for (int id = 100; id < 140; ++id)
    if (id != 117) delete scene.m_Billboards.Remove(id);
  EXPECT_EQ(scene.m_Billboards.GetCount(), 6u);
  EXPECT_EQ(culled(), (std::vector<CBillboard*>{a, again, b20, b30, effects[17]}));
  EXPECT_EQ(scene.GetBillboard(116), nullptr);
  // Id 25 belongs between 20 and 30, and 116 just before the surviving 117, so both insertions
  // fall inside the existing order.
  CBillboard* b25 = scene.NewBillboard(25, 1, false);
  CBillboard* b116 = scene.NewBillboard(116, 1, false);
  EXPECT_EQ(culled(), (std::vector<CBillboard*>{a, again, b20, b25, b30, b116, effects[17]}));
  EXPECT_EQ(scene.GetBillboard(116), b116);
  EXPECT_EQ(scene.m_Billboards.GetCount(), 8u);
}

TEST_F(BillboardTest, SortsByLayerThenBiasTextureDepthAndId) {
  C3DScene scene;
  // Four columns let the second billboard use column 2, with key 10 + 2 = 12, while the others
  // keep key 10.
  scene.NewBillboardAtlas(1, 10, 4)->m_nColumns = 4;
  CBillboard* p[4];
  for (int i = 0; i < 4; ++i) p[i] = scene.NewBillboard(i + 1, 1, false);
  p[0]->m_nLayer = 1;                       // last: higher layer
  p[1]->m_nColumn = 2;                      // texture key 12
  p[2]->m_vPosition = CVector3f(0, 0, 50);  // depth 50 at heading 0
  p[3]->m_vPosition = CVector3f(0, 0, -50);
  scene.CullBillboards(nullptr);
  scene.SortBillboards();
  // Fetched once and used after both sorts, since they reorder the same array in place.
  const CBillboard* const* a = scene.GetBillboardRenderArray();
  // The last two billboards share layer 0 and key 10, so depth decides: -50 before 50. Key 12
  // comes after them despite its depth of 0, and layer 1 comes last.
  EXPECT_EQ(a[0], p[3]);
  EXPECT_EQ(a[1], p[2]);
  EXPECT_EQ(a[2], p[1]);
  EXPECT_EQ(a[3], p[0]);
  // Texture no longer counts, so depth 0 moves between -50 and 50. The layer still goes first: the
  // first billboard also has depth 0 and a lower id, yet stays last.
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
  // The log is opened for the one call that must be refused, after the map has been filled to
  // capacity.
  g_nLogThreshold = 50;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  EXPECT_EQ(scene.NewBillboard(BILLBOARD_RENDER_CAPACITY, 1, false), nullptr);
  // Closed before the file is read below, so that the message is there in full.
  CloseLogFile();
  g_nLogThreshold = 101;
  EXPECT_EQ(scene.m_Billboards.GetCount(), static_cast<size_t>(BILLBOARD_RENDER_CAPACITY));
  // The second map accepts a billboard although the first is full, and the count culled afterwards
  // stays at capacity.
  CBillboard* pKept = scene.NewBillboard(-5, 1, true);
  EXPECT_NE(pKept, nullptr) << "the second map is never drawn";
  scene.CullBillboards(nullptr);
  EXPECT_EQ(scene.GetBillboardRenderCount(), BILLBOARD_RENDER_CAPACITY);
  std::ifstream in(m_dir.Path() + "/result.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  // The number in the message is the refused id. Ids started at 0, so it equals the capacity.
  EXPECT_NE(log.find("C3DScene::NewBillboard - billboard 330240 refused"), std::string::npos)
      << log;
  scene.DeleteBillboard(-5, true, true);
}

}  // namespace
