// The castle pieces the battle builds take the field's gate and defence points by the areas they
// guard, Irda's gate parts turn to the direction their mesh names, and the pieces get their
// standing points.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCastleSetup.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

struct PieceSpec {
  uint32_t kind;
  CRect2i rect;
  float heading;
  const char* mesh;
};

class CastlePointsTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
  }
  ~CastlePointsTest() override { g_dwGameFlags = m_dwOldFlags; }

  // The sample castle field without its own pieces, given the pieces and the field's gate and
  // defence points, built under the variant; the built pieces in the order given.
  std::vector<CTerrain*> Build(EGameVariant variant, const std::vector<PieceSpec>& pieces,
                               const std::vector<CPoint2i>& gatePoints,
                               const std::vector<CPoint2i>& defencePoints) {
    SetVariantFlag(EGameVariant::Brask);
    m_bf = std::make_unique<CBattlefield>();
    EXPECT_TRUE(m_bf->Init(sampledata::kCastleFieldName));
    SetVariantFlag(variant);
    CBattlefieldInfo& info = m_bf->m_Info;
    info.m_TerrainObjRecords.Clear(true);
    info.m_aPointLists[0].RemoveAll();
    info.m_aPointLists[1].RemoveAll();
    for (const CPoint2i& p : gatePoints) info.m_aPointLists[0].AddTail(p);
    for (const CPoint2i& p : defencePoints) info.m_aPointLists[1].AddTail(p);
    int id = 1;
    for (const PieceSpec& s : pieces) {
      auto* r = new CTerrainObjRecord();
      r->m_nID = id++;
      r->m_nTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
      r->m_dwType = s.kind;
      r->m_ptPosition = s.rect.GetCentre();
      r->m_Orientation.SetHeading(s.heading);
      r->m_lstRects.AddTail(s.rect);
      r->m_pMeshInfo = new CTerrainObjMeshInfo;
      r->m_pMeshInfo->m_strMesh = s.mesh;
      r->m_lstPoints.AddTail(CPoint2i(id, id));
      info.m_TerrainObjRecords.Append(r);
    }
    BATTLE_InitCastleObjects(*m_bf, nullptr);
    std::vector<CTerrain*> built;
    for (int i = 1; i < id; ++i) built.push_back(m_bf->m_Terrain.FindByObjectID(i + 100));
    return built;
  }

  std::unique_ptr<CBattlefield> m_bf;
  uint32_t m_dwOldFlags = g_dwGameFlags;
};

constexpr uint32_t kTopPart = TERRAIN_ARMY_FLAG;
constexpr uint32_t kBasePart = TERRAIN_POST_FLAG;

// A gate top in Irda (its footprint snapped to 992..1200 x 992..1104): the letter before the extension turns it and moves its guarded
// area onto the passage; the area then reaches out 200 by the letter and 200 more ahead.
TEST_F(CastlePointsTest, IrdaGatePartsFaceTheDirectionTheirMeshNames) {
  const CRect2i rect(1000, 1000, 1200, 1100);
  const struct {
    const char* mesh;
    int index;
    bool bGate;
    CPoint2i inside;   // in the moved and reaching area only
    CPoint2i outside;  // in the footprint, but not in the moved area
  } cases[] = {
      {"MeshObjGate_irdaE.obj", 1, true, {610, 960}, {1150, 1060}},
      {"MeshObjGate_irdaN.obj", 0, true, {910, 1490}, {1150, 1050}},
      {"MeshObjGate_irdaS.obj", 2, true, {1290, 610}, {1050, 1050}},
      {"MeshObjGate_irdaW.obj", 3, true, {1590, 1140}, {1100, 1020}},
      // No letter: the record's facing, no move, only the 200 ahead.
      {"MeshObjGate_irda.obj", 0, false, {1010, 1290}, {1010, 990}},
  };
  for (const auto& c : cases) {
    const std::vector<CTerrain*> built =
        Build(EGameVariant::Irda, {{kTopPart, rect, 0.0f, c.mesh}}, {}, {c.inside, c.outside});
    ASSERT_NE(built[0], nullptr) << c.mesh;
    const CTerrain& t = *built[0];
    EXPECT_EQ(t.m_Orientation.GetDirection4(false), c.index) << c.mesh;
    EXPECT_EQ((t.m_dwType & TERRAIN_GATE) != 0, c.bGate) << c.mesh;
    EXPECT_TRUE(t.m_aPointLists[1].Contains(c.inside)) << c.mesh;
    EXPECT_FALSE(t.m_aPointLists[1].Contains(c.outside)) << c.mesh;
    // Irda keeps no record points.
    EXPECT_TRUE(t.m_lstExtraPoints.IsEmpty()) << c.mesh;
  }
}

TEST_F(CastlePointsTest, PiecesShareOutTheGateAndDefencePoints) {
  const std::vector<CTerrain*> built = Build(
      EGameVariant::Brask,
      {
          // Two walls over the same stretch: the first takes its defence points.
          {TERRAIN_WALL_SPAN, CRect2i(1008, 1008, 1392, 1104), 0.0f, "MeshObjWall.obj"},
          {TERRAIN_WALL_SPAN, CRect2i(1008, 1008, 1392, 1104), 0.0f, "MeshObjWall.obj"},
          // A gate base facing +y: gate points 200 against its facing, defence points ahead
          // (200 + 500) and 120 to each side.
          {kBasePart, CRect2i(1008, 2000, 1200, 2096), 0.0f, "MeshObjGate_Base.obj"},
          // A double gate 96 across: a defence point every 10 inside its span.
          {TERRAIN_GATE | TERRAIN_BRIDGE, CRect2i(1008, 3504, 1104, 3536), 0.0f,
           "MeshObjGate_Double.obj"},
      },
      {{1100, 1850}, {1100, 2150}}, {{1100, 1050}, {1300, 1050}, {1500, 1050}, {890, 2790},
                                      {1330, 2500}});
  for (const CTerrain* t : built) ASSERT_NE(t, nullptr);
  const CPt2iList& first = built[0]->m_aPointLists[1];
  EXPECT_EQ(first.GetCount(), 2);
  EXPECT_TRUE(first.Contains(CPoint2i(1100, 1050)));
  EXPECT_TRUE(first.Contains(CPoint2i(1300, 1050)));
  EXPECT_TRUE(built[1]->m_aPointLists[1].IsEmpty());

  const CTerrain& gate = *built[2];
  EXPECT_EQ(gate.m_aPointLists[0].GetCount(), 1);
  EXPECT_TRUE(gate.m_aPointLists[0].Contains(CPoint2i(1100, 1850)));
  EXPECT_EQ(gate.m_aPointLists[1].GetCount(), 1);
  EXPECT_TRUE(gate.m_aPointLists[1].Contains(CPoint2i(890, 2790)));

  const CPt2iList& leaves = built[3]->m_aPointLists[1];
  ASSERT_EQ(leaves.GetCount(), 8);
  EXPECT_EQ(leaves.GetFirst(), CPoint2i(1018, 3520));
  EXPECT_EQ(leaves.GetLast(), CPoint2i(1088, 3520));
  // Brask keeps no record points either; the castle variants keep them as the spots a ladder
  // bearer looks for a free one among, and a spot once taken is no longer free.
  EXPECT_TRUE(built[0]->m_aPointLists[2].IsEmpty());
  CPoint2i spot;
  EXPECT_FALSE(built[0]->FindFreeApproachPoint(CPoint2i(0, 0), &spot, 1000000,
                                               TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN));
  const std::vector<CTerrain*> pemra = Build(
      EGameVariant::Pemra,
      {{TERRAIN_WALL_SPAN, CRect2i(1008, 1008, 1392, 1104), 0.0f, "MeshObjWall.obj"}}, {}, {});
  ASSERT_NE(pemra[0], nullptr);
  EXPECT_TRUE(pemra[0]->m_lstExtraPoints.IsEmpty());
  ASSERT_TRUE(pemra[0]->FindFreeApproachPoint(CPoint2i(0, 0), &spot, 1000000,
                                              TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN));
  EXPECT_EQ(spot, CPoint2i(2, 2));
  pemra[0]->m_aPointLists[5].AddTail(spot);
  EXPECT_FALSE(pemra[0]->FindFreeApproachPoint(CPoint2i(0, 0), &spot, 1000000,
                                               TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN));
}

TEST_F(CastlePointsTest, KeepsTowersAndGatesGetStandingPoints) {
  SeedRandomStream(0, 7);
  const CRect2i keepRect(1008, 4000, 1200, 4192);
  const CRect2i towerRect(1504, 4000, 1600, 4096);
  const CRect2i gateRect(2000, 992, 2208, 1104);
  const CRect2i postRect(1008, 2000, 1104, 2304);
  const std::vector<CTerrain*> built =
      Build(EGameVariant::Brask,
            {{TERRAIN_KEEP, keepRect, 0.0f, "MeshObjKeep.obj"},
             {TERRAIN_TOWER, towerRect, 0.0f, "MeshObjTwer_other.obj"},
             {kBasePart, gateRect, 0.0f, "MeshObjGate_Base.obj"},
             {TERRAIN_OBSTACLE, postRect, 90.0f, "MeshObjPost.obj"},
             {TERRAIN_WALL_SPAN, CRect2i(3008, 1008, 3104, 1104), 0.0f, "MeshObjWall.obj"}},
            {}, {});
  for (const CTerrain* t : built) ASSERT_NE(t, nullptr);
  auto inside = [](const CPt2iList& l, CRect2i area) {
    area.Deflate(5, 5);
    for (const CPoint2i& p : l.m_lstPoints)
      if (!area.ContainsInclusive(p)) return false;
    return true;
  };
  const CTerrain& keep = *built[0];
  EXPECT_GE(keep.m_aPointLists[2].GetCount(), 1);
  EXPECT_LE(keep.m_aPointLists[2].GetCount(), 3);
  EXPECT_GE(keep.m_aPointLists[3].GetCount(), 1);
  EXPECT_LE(keep.m_aPointLists[3].GetCount(), 3);
  EXPECT_TRUE(keep.m_aPointLists[4].IsEmpty());
  EXPECT_TRUE(inside(keep.m_aPointLists[2], keepRect));
  EXPECT_TRUE(inside(keep.m_aPointLists[3], keepRect));

  const CTerrain& tower = *built[1];
  EXPECT_GE(tower.m_aPointLists[4].GetCount(), 1);
  EXPECT_LE(tower.m_aPointLists[4].GetCount(), 3);
  EXPECT_TRUE(inside(tower.m_aPointLists[4], towerRect));

  // On the centre line across the facing: y fixed for a piece facing +y, x for one facing -x.
  const CTerrain& gate = *built[2];
  EXPECT_GE(gate.m_aPointLists[2].GetCount(), 1);
  EXPECT_LE(gate.m_aPointLists[2].GetCount(), 2);
  EXPECT_EQ(gate.m_aPointLists[3].GetCount(), 5);
  for (int l : {2, 3})
    for (const CPoint2i& p : gate.m_aPointLists[l].m_lstPoints) EXPECT_EQ(p.m_nY, 1048);
  EXPECT_TRUE(inside(gate.m_aPointLists[3], gateRect));
  const CTerrain& post = *built[3];
  EXPECT_EQ(post.m_aPointLists[3].GetCount(), 5);
  for (const CPoint2i& p : post.m_aPointLists[3].m_lstPoints) EXPECT_EQ(p.m_nX, 1056);
  EXPECT_TRUE(inside(post.m_aPointLists[3], postRect));

  // Walls stand no one on them here.
  for (int l : {2, 3, 4}) EXPECT_TRUE(built[4]->m_aPointLists[l].IsEmpty());
}

}  // namespace
