/*
 * Checks which ground rectangles a placed mesh blocks, written as low x, low z, high x, high z.
 * Each test builds a box mesh, places it, lets the instance append rectangles to a list and
 * compares them, in order, with the expected ones. The instance holds a raw pointer to the mesh,
 * so the mesh has to outlive it. Wall strips come out snapped to 16-unit cells, while the
 * footprint keeps its exact sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/FrameData.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"

namespace {

// A flat box mesh of the given ground extents (x by z), centred on the origin.
std::unique_ptr<CMesh> BoxMesh(float sx, float sz) {
  auto mesh = std::make_unique<CMesh>();
  auto frame = std::make_unique<CFrameData>();
  for (float x : {-sx / 2, sx / 2})
    for (float z : {-sz / 2, sz / 2})
      for (float y : {0.0f, 50.0f}) frame->m_pVertices.push_back(CVector3f(x, y, z));
  frame->m_nVertexCount = static_cast<int32_t>(frame->m_pVertices.size());
  // The count has to be read before the next line moves the frame away, since the local pointer is
  // null afterwards.
  mesh->m_nVertexCount = frame->m_nVertexCount;
  mesh->m_apFrames.push_back(std::move(frame));
  mesh->m_nFrameCount = 1;
  return mesh;
}

CMeshInst Place(CMesh* mesh, float x, float z, int quarterTurns) {
  CMeshInst inst;
  inst.m_pMesh = mesh;
  inst.m_vPosition = CVector3f(x, 0.0f, z);
  // The turn is about the vertical axis, so an odd number of quarter turns swaps the ground
  // extents: 200 by 60 becomes 60 by 200.
  inst.m_qOrientation.FromAngleAxis(static_cast<float>(quarterTurns * M_PI / 2),
                                    CVector3f(0.0f, 1.0f, 0.0f));
  return inst;
}

std::vector<CRect2i> Rects(const CRect2iList& list) {
  return {list.m_lstRects.begin(), list.m_lstRects.end()};
}

void ExpectRects(const std::vector<CRect2i>& got, const std::vector<CRect2i>& want,
                 const char* what) {
  // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from indexing
  // past the end of the shorter vector.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i].SameSides(want[i]))
        << what << " #" << i << " got " << CRect2i(got[i]).ToString();
}

const char* const kSmallWall = "MeshObjWall_braskCastleWallwithBase1_Small.obj";

TEST(CastleBlockedRectsTest, FootprintFollowsThePlacedMesh) {
  auto mesh = BoxMesh(200.0f, 60.0f);
  for (int turn = 0; turn < 4; ++turn) {
    CRect2iList out;
    ASSERT_TRUE(Place(mesh.get(), 1000.0f, 2005.0f, turn).AppendFootprintRect(&out));
    const CRect2i want =
        turn % 2 == 0 ? CRect2i(900, 1975, 1100, 2035) : CRect2i(970, 1905, 1030, 2105);
    ExpectRects(Rects(out), {want}, "footprint");
  }
  // An instance that was never given a mesh reports false and must leave the list empty.
  CMeshInst empty;
  CRect2iList out;
  EXPECT_FALSE(empty.AppendFootprintRect(&out));
  EXPECT_TRUE(out.IsEmpty());
}

TEST(CastleBlockedRectsTest, WallStripInEveryDirection) {
  // Footprint 200 x 60 along the wall: W = 202, H = 62 once made odd-free; l = 101, d = 31.
  auto along = BoxMesh(200.0f, 60.0f);
  auto across = BoxMesh(60.0f, 200.0f);
  // Low sides drop to a multiple of 16 and high sides rise to the last unit of their cell. For
  // direction 0, x 899 to 1101 becomes 896 to 1103, and y 1973 becomes the strip 1968 to 1983.
  struct Case {
    int dir;
    CMesh* mesh;
    CRect2i want;
  } cases[] = {
      {0, along.get(), CRect2i(896, 1968, 1103, 1983)},    // y - 32, x - l .. x + l
      {1, across.get(), CRect2i(1024, 1904, 1039, 2111)},  // x + 32 = 1032
      {2, along.get(), CRect2i(896, 2032, 1103, 2047)},    // y + 32 = 2037
      {3, across.get(), CRect2i(960, 1904, 975, 2111)},    // x - 32 = 968
  };
  for (const Case& c : cases) {
    CRect2iList out;
    Place(c.mesh, 1000.0f, 2005.0f, 0).AppendCastleBlockedRects(c.dir, 0x4000000, kSmallWall, &out);
    ExpectRects(Rects(out), {c.want}, "wall");
  }
}

TEST(CastleBlockedRectsTest, FamiliesOrdersAndFallbacks) {
  auto box = BoxMesh(200.0f, 60.0f);
  const CMeshInst inst = Place(box.get(), 1000.0f, 2005.0f, 0);
  auto run = [&](int dir, uint32_t type, const char* name) {
    // Each call needs a fresh list, because the instance adds to whatever the list already holds.
    CRect2iList out;
    inst.AppendCastleBlockedRects(dir, type, name, &out);
    return Rects(out);
  };
  const CRect2i F(896, 1968, 1103, 1983);  // b = -31 -> y 1974
  const CRect2i B(896, 2032, 1103, 2047);  // b = +31 -> y 2036
  const CRect2i Em(896, 1968, 911, 2047);  // a = -101 -> x 899
  const CRect2i footprint(900, 1975, 1100, 2035);
  ExpectRects(run(0, 0x4000000, "MeshObjWall_other.obj"), {F, B}, "wall default 0");
  // Direction 2 appends B then F; turned half round, B lies on the low-y side.
  ExpectRects(run(2, 0x4, "MeshObjGate.obj"), {F, B}, "gate 2");
  ExpectRects(run(0, 0x8000000, "MeshObjWall_braskCastleWallwithBase3_Corner2.obj"), {F, Em},
              "no Base3 corner-2");
  ExpectRects(run(0, 0x8000000 | 0x4000000, "MeshObjWall_other.obj"), {F, B}, "wall bit first");
  // A recognised name may block nothing at all; it must not drop to the footprint as an
  // unrecognised one does.
  EXPECT_TRUE(run(0, 0x10000000, "MeshObjTower_Cross.obj").empty());
  ExpectRects(run(0, 0x10000000, "MeshObjTower_Short.obj"), {F}, "short");
  ExpectRects(run(0, 0x10000000, "MeshObjTower_Other.obj"), {footprint}, "family fallback");
  ExpectRects(run(0, 0x20000, "MeshObjKeep_PalaceBase1.obj"), {footprint},
              "keep name under the bridge bit");
  ExpectRects(run(7, 0x4000000, kSmallWall), {footprint}, "direction outside 0..3");
  ExpectRects(run(0, 0, kSmallWall), {footprint}, "no family bit");
  // Corner of Base1: the two legs from (-32, -32).
  ExpectRects(run(0, 0x8000000, "MeshObjWall_braskCastleWallwithBase1_Corner.obj"),
              {CRect2i(960, 1968, 975, 2079), CRect2i(960, 1968, 1071, 1983)}, "corner");
  // The keep's eight blocks are neither snapped nor rotated.
  const auto keep = run(1, 0x2, "MeshObjKeep_PalaceBase1.obj");
  ASSERT_EQ(keep.size(), 8u);
  EXPECT_TRUE(keep[0].SameSides(CRect2i(1000 - 530, 2005 - 628, 1000 - 230, 2005 - 590)));
  EXPECT_TRUE(keep[7].SameSides(CRect2i(1000 + 485, 2005 + 230, 1000 + 530, 2005 + 628)));
  // Deeper than long: the openings' strips come out with their ends exchanged, unnormalised.
  auto deep = BoxMesh(40.0f, 100.0f);
  CRect2iList out;
  Place(deep.get(), 1000.0f, 2005.0f, 0)
      .AppendCastleBlockedRects(0, 0x10000000, "MeshObjTower_Long.obj", &out);
  // Snapping rounds the first side down and the second up whatever their order: 979 gives 976 and
  // 949 gives 959, so left exceeds right.
  const auto g = Rects(out);
  ASSERT_EQ(g.size(), 3u);
  // G1: a from -21 to -51 -> x 979 .. 949 before snapping.
  EXPECT_TRUE(g[1].SameSides(CRect2i(976, 2048, 959, 2063)));
}

}  // namespace
