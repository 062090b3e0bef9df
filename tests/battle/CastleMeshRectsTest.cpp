// The rectangles the battle's castle pieces stand on come from their meshes, placed and turned as
// the battle screen places them, whether or not anything draws the battle: the set-up reads the
// meshes itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/BattleCastleSetup.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"

namespace fs = std::filesystem;

namespace {

// A box mesh 200 wide (x) and 60 deep (z), 50 high, centred on its origin.
constexpr int kHalfWidth = 100;
constexpr int kHalfDepth = 30;
constexpr const char* kFixtureMesh = "MeshObjFixture_Walk.obj";
// The grid the rules snap a piece's sides out to.
constexpr int kGrid = 16;

std::string BoxObj() {
  std::string s;
  for (int i = 0; i < 8; ++i)
    s += "v " + std::to_string(i & 1 ? kHalfWidth : -kHalfWidth) + " " +
         std::to_string(i & 2 ? 50 : 0) + " " + std::to_string(i & 4 ? kHalfDepth : -kHalfDepth) +
         "\n";
  // Two triangles per side.
  const int quads[6][4] = {{1, 2, 4, 3}, {5, 7, 8, 6}, {1, 5, 6, 2},
                           {3, 4, 8, 7}, {1, 3, 7, 5}, {2, 6, 8, 4}};
  for (const auto& q : quads) {
    s += "f " + std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) + "\n";
    s += "f " + std::to_string(q[0]) + " " + std::to_string(q[2]) + " " + std::to_string(q[3]) + "\n";
  }
  return s;
}

class CastleMeshRectsTest : public WorkDirTest {
 protected:
  // The sample set's Brask folder, its terrain folder a folder of links of its own so that the
  // fixture mesh can stand beside the sample's meshes without writing into the shared set.
  void SetUp() override {
    const fs::path shared = SharedSampleSetDir() + "/Brask";
    fs::create_directory("Brask");
    for (const auto& e : fs::directory_iterator(shared))
      if (e.path().filename() != "terrain")
        fs::create_directory_symlink(e.path(), fs::path("Brask") / e.path().filename());
    fs::create_directory("Brask/terrain");
    for (const auto& e : fs::directory_iterator(shared / "terrain"))
      fs::create_symlink(e.path(), fs::path("Brask/terrain") / e.path().filename());
    std::ofstream(std::string("Brask/terrain/") + kFixtureMesh) << BoxObj();
  }

  // The sample castle field with one more piece of the battle's own: a wall walk of the mesh at
  // the point, facing the heading, whose record gives it a small square elsewhere.
  CTerrain* BuildWithPiece(const char* pszMesh, CPoint2i at, float fHeading,
                           uint32_t dwKind = TERRAIN_WALL_WALK, uint32_t dwSub = 0) {
    m_bf = std::make_unique<CBattlefield>();
    EXPECT_TRUE(m_bf->Init(sampledata::kCastleFieldName));
    auto* r = new CTerrainObjRecord();
    r->m_nID = 900;
    r->m_nTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
    r->m_dwType = dwKind;
    r->m_dwSubType = dwSub;
    r->m_ptPosition = at;
    r->m_Orientation.SetHeading(fHeading);
    r->m_lstRects.AddTail(kRecordRect);
    r->m_pMeshInfo = new CTerrainObjMeshInfo;
    r->m_pMeshInfo->m_strMesh = pszMesh;
    m_bf->m_Info.m_TerrainObjRecords.Append(r);
    BATTLE_InitCastleObjects(*m_bf, nullptr);
    return m_bf->m_Terrain.FindByObjectID(1000);
  }

  const CRect2i kRecordRect{6000, 6000, 6032, 6032};
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
};

// The walk lies along the mesh's footprint at the piece's position, turned with it: it reaches
// the footprint's ends along its length and stays between its faces across it (give or take the
// 16 grid its sides snap to); the record's own square carries nobody.
TEST_F(CastleMeshRectsTest, AWallWalkLiesAlongItsMeshTurnedAndPlaced) {
  const CPoint2i at(2000, 5000);
  for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
    CTerrain* t = BuildWithPiece(kFixtureMesh, at, heading);
    ASSERT_NE(t, nullptr) << heading;
    ASSERT_EQ(t->m_lstBlockedRects.GetCount(), 1) << heading;
    const CRect2i r = t->m_lstBlockedRects.m_lstRects.front();
    const bool bAlongX = heading == 0.0f || heading == 180.0f;
    const int len = bAlongX ? r.GetRight() - r.GetLeft() : r.GetBottom() - r.GetTop();
    const int across = bAlongX ? r.GetBottom() - r.GetTop() : r.GetRight() - r.GetLeft();
    EXPECT_GE(len, 2 * kHalfWidth) << heading;
    EXPECT_LE(len, 2 * kHalfWidth + 2 * kGrid) << heading;
    EXPECT_GT(across, 0) << heading;
    EXPECT_LE(across, 2 * kHalfDepth + 2 * kGrid) << heading;
    EXPECT_NEAR(r.GetCentre().m_nX, at.m_nX, 2) << heading;
    EXPECT_NEAR(r.GetCentre().m_nY, at.m_nY, 2) << heading;
    // Near either end of the walk, and just beyond a face across it.
    const CPoint2i along = bAlongX ? CPoint2i(kHalfWidth - 5, 0) : CPoint2i(0, kHalfWidth - 5);
    const CPoint2i beyond =
        bAlongX ? CPoint2i(0, kHalfDepth + kGrid + 5) : CPoint2i(kHalfDepth + kGrid + 5, 0);
    EXPECT_TRUE(t->StructureContains(at + along)) << heading;
    EXPECT_TRUE(t->StructureContains(at - along)) << heading;
    EXPECT_FALSE(t->StructureContains(at + beyond)) << heading;
    EXPECT_FALSE(t->StructureContains(kRecordRect.GetCentre())) << heading;
  }
}

// A piece the set-up builds no rectangles for from its mesh stands on its record's rectangles:
// one whose mesh is not there, and a bridge whose mesh the bridge rules do not know (they
// would take slices it does not have).
TEST_F(CastleMeshRectsTest, PiecesWithoutMeshRectanglesStandOnTheirRecords) {
  const struct {
    const char* mesh;
    uint32_t kind, sub;
  } cases[] = {{"MeshObjFixture_Missing.obj", TERRAIN_WALL_WALK, 0},
               {kFixtureMesh, TERRAIN_BRIDGE, 0x1}};
  for (const auto& c : cases) {
    CTerrain* t = BuildWithPiece(c.mesh, CPoint2i(2000, 5000), 0.0f, c.kind, c.sub);
    ASSERT_NE(t, nullptr) << c.mesh;
    EXPECT_TRUE(t->m_lstBlockedRects.IsEmpty()) << c.mesh;
    EXPECT_TRUE(t->StructureContains(kRecordRect.GetCentre())) << c.mesh;
    EXPECT_FALSE(t->StructureContains(CPoint2i(2000, 5000))) << c.mesh;
    EXPECT_FALSE(t->StructureContains(CPoint2i(1000, 5000))) << c.mesh;
  }
}

// The sample castle's walls: each walk is built from the wall mesh (2400 long, 80 deep) along
// the wall's line, whichever way the wall faces (give or take the snapping grid).
TEST_F(CastleMeshRectsTest, TheSampleCastlesWallsStandOnTheirMeshes) {
  m_bf = LoadSampleCastleField();
  ASSERT_NE(m_bf, nullptr);
  int nWalls = 0;
  for (const CTerrain* t : m_bf->m_Terrain.m_lstObjects) {
    if (!(t->m_dwType & TERRAIN_WALL_WALK)) continue;
    ++nWalls;
    ASSERT_FALSE(t->m_lstBlockedRects.IsEmpty()) << t->m_nObjectID;
    EXPECT_GE(t->m_nMeshIndex, 0) << t->m_nObjectID;
    const CRect2i r = t->m_lstBlockedRects.GetBoundingRect();
    const bool bAlongX = t->m_Orientation.GetDirection4(false) % 2 == 0;
    const int len = bAlongX ? r.GetRight() - r.GetLeft() : r.GetBottom() - r.GetTop();
    const int depth = bAlongX ? r.GetBottom() - r.GetTop() : r.GetRight() - r.GetLeft();
    EXPECT_GE(len, 2400) << t->m_nObjectID;
    EXPECT_LE(len, 2400 + 2 * kGrid + 2) << t->m_nObjectID;
    EXPECT_GE(depth, 80 - 2) << t->m_nObjectID;
    EXPECT_LE(depth, 80 + 2 * kGrid) << t->m_nObjectID;
    EXPECT_TRUE(r.ContainsInclusive(t->m_ptPosition)) << t->m_nObjectID;
  }
  EXPECT_EQ(nWalls, 4);
}

}  // namespace
