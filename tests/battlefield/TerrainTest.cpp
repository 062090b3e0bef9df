// Terrain objects on the sample castle field: damage and damage states, blocked rectangles,
// surface heights, lists, army flags and the frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/BattleProcessFrame.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "battlefield/TerrainRectDB.h"
#include "engine3d/FrameData.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/BattleForces.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/Unit.h"

using namespace sampledata;

namespace {

// Gives each test the sample set under the name Brask, the Brask variant, a fixed random seed and
// frame counter 0. These are globals, so tests that switch the variant or count frames start from
// the same point whatever ran before.
class TerrainTest : public WorkDirTest {
 protected:
  // The link has a relative name because the tests load files such as
  // "Brask/terrain/MeshObjHouse_00.obj" from the working folder.
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SetVariantFlag(EGameVariant::Brask);
    SeedRandomStream(0, 4242);
    g_nBattleFrameCounter = 0;
  }
  // Puts back all the game flags at once, including the 0x80000 that the fire tests switch on, so
  // no test has to undo it, even when it stops at a failed ASSERT.
  ~TerrainTest() override { g_dwGameFlags = m_dwOldFlags; }

  // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one.
  std::unique_ptr<CBattlefield> LoadCastle() {
    auto bf = LoadSampleCastleField();
    EXPECT_NE(bf, nullptr);
    return bf;
  }

  // Tests bits, not equality, and answers the first match in list order. An object carrying both
  // TERRAIN_GATE and TERRAIN_BRIDGE is thus found for either kind, which matters to tests that
  // want a plain bridge. Null when no object has the bit.
  static CTerrain* Find(CBattlefield& bf, uint32_t kind) {
    for (CTerrain* t : bf.m_Terrain.m_lstObjects)
      if (t->m_dwType & kind) return t;
    return nullptr;
  }

  // Enters a unit into the field under a square of 10 units around its position: at (100, 200) it
  // covers 95 to 105 and 195 to 205. Setting the position alone would not tell the field. The army
  // index decides whether an object counts the unit as friendly or hostile.
  CUnit* PlaceUnit(CBattlefield& bf, int nArmyIndex, CPoint2i pos) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_nArmyIndex = nArmyIndex;
    u->m_ptPosition = pos;
    bf.UpdateUnitRect(CRect2i(pos.m_nX - 5, pos.m_nY - 5, pos.m_nX + 5, pos.m_nY + 5), u);
    return u;
  }

  // Initialised when the fixture is constructed, which is before SetUp selects the variant, so it
  // holds the flags as they were before the test.
  uint32_t m_dwOldFlags = g_dwGameFlags;
  // Owns the placed units. The field is a local of the test body and goes first, so the raw
  // pointers handed to it stay valid for as long as it lives.
  std::vector<std::unique_ptr<CUnit>> m_units;
};

// ---- The castle field and its database objects ----

TEST_F(TerrainTest, CastleFieldHasEveryWalkableKindAndItsDatabaseObject) {
  // The field is searched for each kind separately, since one object may carry several kind bits.
  auto bf = LoadCastle();
  for (uint32_t kind : {TERRAIN_WALL_WALK, TERRAIN_STAIRS, TERRAIN_LADDER, TERRAIN_BRIDGE,
                        TERRAIN_KEEP, TERRAIN_TOWER, TERRAIN_GATE, TERRAIN_ARMY_FLAG})
    EXPECT_NE(Find(*bf, kind), nullptr) << std::hex << kind;
  // The palisade comes from the rectangle database with its states placed at its position.
  CTerrain* palisade = Find(*bf, TERRAIN_DB_OBJECT);
  ASSERT_NE(palisade, nullptr);
  EXPECT_EQ(palisade->m_nHitPoints, 500) << "database objects stand 500 hit points";
  EXPECT_TRUE(palisade->m_bDestructible);
  ASSERT_NE(palisade->GetState(0), nullptr);
  // State rectangles are in field coordinates: an object at (1000, 500) blocks 880 to 1120 by 480
  // to 520. A rectangle left relative to the object would fail the comparison below.
  const CPoint2i p = palisade->m_ptPosition;
  EXPECT_TRUE(palisade->GetState(0)->m_lstRects.GetFront().SameSides(
      CRect2i(p.m_nX - 120, p.m_nY - 20, p.m_nX + 120, p.m_nY + 20)));
  EXPECT_EQ(bf->FindTerrainObjectAtPoint(p, false, TERRAIN_DB_OBJECT), palisade);
}

// The hamlet before the castle: houses of the rectangle database that block their ground, each
// drawn with the house mesh under a thatched roof over timber-framed plaster.
TEST_F(TerrainTest, CastleFieldHamletHousesStandOnBlockedGroundWithTheirMesh) {
  auto bf = LoadCastle();
  // The path map is asked as well as the object list: a house could be found at its point and
  // still not stop units if its ground were not entered here.
  const CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
  int houses = 0;
  for (const CTerrainObjRecord* rec : bf->m_Info.m_TerrainObjRecords.m_lstRecords) {
    if (!rec->m_pMeshInfo || std::string(rec->m_pMeshInfo->m_strMesh.GetString()) !=
                                 "MeshObjHouse_00.obj")
      continue;
    ++houses;
    const CPoint2i p = rec->m_ptPosition;
    CTerrain* t = bf->FindTerrainObjectAtPoint(p, false, TERRAIN_DB_OBJECT);
    ASSERT_NE(t, nullptr) << p.m_nX << "," << p.m_nY;
    EXPECT_EQ(t->m_ptPosition, p);
    EXPECT_FALSE(map.IsPointPassable(p)) << "units go round a house";
    // 160 from the centre is beyond half of either side of the 200 x 140 walls (100 and 70), so
    // only blocking that reaches well past the house fails here.
    EXPECT_TRUE(map.IsPointPassable(CPoint2i(p.m_nX, p.m_nY + 160))) << "but not round a block";
    EXPECT_STREQ(rec->m_pMeshInfo->m_strTexture.GetString(), "MeshTex_house.bmp");
  }
  // Without this count the loop would pass when no record names the house mesh.
  EXPECT_EQ(houses, 4);

  CMesh mesh;
  mesh.SetFrameCount(1);
  ASSERT_TRUE(mesh.LoadFrame("Brask/terrain/MeshObjHouse_00.obj", 0, 0));
  const CFrameData* frame = mesh.GetFrame(0);
  ASSERT_NE(frame, nullptr);
  // The roof's eaves overhang the 200 x 140 walls.
  EXPECT_GT(frame->m_vMax.x - frame->m_vMin.x, 200.0f);
  // Bounded on both sides: the eaves must stick out past the 200 of the walls, but by less than 20
  // in all.
  EXPECT_LT(frame->m_vMax.x - frame->m_vMin.x, 220.0f);
  EXPECT_GT(frame->m_vMax.z - frame->m_vMin.z, 140.0f);
  EXPECT_NEAR(frame->m_vMax.y, 190.0f, 1.0f);
  // The roof takes the texture's upper half, the walls its lower half.
  float roofV = 1.0f, wallV = 0.0f;
  // Collects the smallest and the largest v over all vertices; the start values 1 and 0 are the
  // opposite ends, so any vertex can move them. A v under 0.1 and one over 0.9 show that the mesh
  // reaches into both halves of the texture.
  for (const CVector2f& uv : mesh.m_pTexCoords) {
    roofV = std::min(roofV, uv.y);
    wallV = std::max(wallV, uv.y);
  }
  EXPECT_LT(roofV, 0.1f);
  EXPECT_GT(wallV, 0.9f);

  CMyImage tex;
  ASSERT_TRUE(SUCCEEDED(tex.Load("Brask/terrain/MeshTex_house.bmp", false)));
  // Pixels are sorted by rough colour: in the upper half red must exceed blue by more than 40 to
  // count as straw, in the lower half light pixels count as plaster and dark ones as timber, and
  // the rest count as neither.
  int straw = 0, plaster = 0, timber = 0;
  const int w = tex.m_nWidth, h = tex.m_nHeight;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = tex.GetPixelColor(x, y);
      const int r = static_cast<int>(ColorRed(c)), b = static_cast<int>(ColorBlue(c));
      if (y < h / 2) straw += r > b + 40;
      else if (r > 180 && b > 150) ++plaster;
      else if (r < 100) ++timber;
    }
  // The limits are shares of one half of the picture. At 100 x 100 a half has 5000 pixels, so more
  // than 4500 must be straw, 2500 plaster and 500 timber.
  EXPECT_GT(straw, w * h / 2 * 9 / 10) << "a straw-coloured roof";
  EXPECT_GT(plaster, w * h / 2 / 2) << "whitewashed walls";
  EXPECT_GT(timber, w * h / 2 / 10) << "between dark timbers";
}

// ---- Damage states ----

TEST_F(TerrainTest, ObjectsTakeDamageChangeStateAndFall) {
  auto bf = LoadCastle();
  CTerrain* palisade = Find(*bf, TERRAIN_DB_OBJECT);
  ASSERT_NE(palisade, nullptr);
  // One point short of the 500 the palisade stands: the call answers 1 and the target state stays
  // 0. The single point that follows brings the answer 0, target state 3 and priority 0.
  EXPECT_EQ(palisade->ApplyDamage(499, nullptr), 1);
  EXPECT_EQ(palisade->GetTargetState(), 0);
  EXPECT_EQ(palisade->GetTargetPriority(), 50);
  EXPECT_EQ(palisade->ApplyDamage(1, nullptr), 0);
  EXPECT_EQ(palisade->GetTargetState(), 3);
  EXPECT_EQ(palisade->GetTargetPriority(), 0);
  palisade->SetDamageState(0);
  EXPECT_EQ(palisade->GetTargetState(), 3) << "a destroyed object only falls";
  // The frame step shows state 3 once its animation reaches its last frame, moving the object's
  // cells, then lets it fall; the fallen state blocks nothing.
  const CPoint2i p = palisade->m_ptPosition;
  // At most ten steps, so an object that never falls fails the check below and does not hang the
  // test. m_nState is the state shown; GetTargetState is the one the object is heading for, and it
  // takes frame steps for the first to catch up.
  for (int i = 0; i < 10 && palisade->m_nState != 4; ++i) palisade->Action();
  EXPECT_EQ(palisade->m_nState, 4);
  EXPECT_GT(palisade->m_nDestroyedFrames, 0);
  // The same lookup found the palisade while it stood; after the fall its point is free again.
  EXPECT_EQ(bf->FindTerrainObjectAtPoint(p, false, TERRAIN_DB_OBJECT), nullptr);
}

// Hit points and morale loss are looked up by variant and kind, and for Brask's army flags by
// sub-type too: 0x200000 gives 1800 and 180, 0x80000 gives 1000 and 100.
TEST_F(TerrainTest, KindStatesByVariant) {
  struct Case {
    EGameVariant variant;
    uint32_t type;
    uint32_t sub;
    int hp;
    int loss;
  };
  const Case cases[] = {
      {EGameVariant::Brask, TERRAIN_ARMY_FLAG, 0x200000, 1800, 180},
      {EGameVariant::Brask, TERRAIN_ARMY_FLAG, 0x80000, 1000, 100},
      {EGameVariant::Pemra, TERRAIN_POST_FLAG, 0, 3000, 100},
      {EGameVariant::Ulvo, TERRAIN_ARMY_FLAG, 0, 2000, 100},
      {EGameVariant::Irda, TERRAIN_ARMY_FLAG, 0, 350, 100},
      {EGameVariant::Ozul, TERRAIN_BANNER, 0, 250, 500},
      {EGameVariant::Irda, TERRAIN_BANNER, 0, 250, 500},
      {EGameVariant::Brask, TERRAIN_TOWER, 0, 250, 100},
      {EGameVariant::Brask, TERRAIN_KEEP, 0, 250, 1000},
  };
  // A default record brings no values of its own, so the expected numbers have to come from the
  // object's kind.
  const CTerrainRectRecord none;
  for (const Case& c : cases) {
    // Has to come before LoadStates, whose result depends on the variant: an army flag has 2000
    // hit points in Ulvo but 350 in Irda.
    SetVariantFlag(c.variant);
    CTerrain t(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 1, COrientation(), CPoint2i(100, 100),
               CPoint2i(-1000, -1000));
    t.m_dwType = c.type;
    t.m_dwSubType = c.sub;
    t.LoadStates(&none, nullptr);
    EXPECT_EQ(t.m_nHitPoints, c.hp) << VariantName(c.variant) << std::hex << " " << c.type;
    EXPECT_EQ(t.m_nMoraleLoss, c.loss) << VariantName(c.variant);
    EXPECT_TRUE(t.m_bDestructible);
    EXPECT_TRUE(t.m_bAnimated);
  }
}

TEST_F(TerrainTest, BannerStatesDrawInTheirOrderAndTopple) {
  const CTerrainRectRecord none;
  // Seeded right before the banner is made, so that its draws start at the beginning of stream 0
  // and can be repeated below from the same seed.
  SeedRandomStream(0, 99);
  CTerrain banner(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 1, COrientation(), CPoint2i(100, 100),
                  CPoint2i(-1000, -1000));
  banner.m_dwType = TERRAIN_BANNER;
  banner.LoadStates(&none, nullptr);
  // Seven draws: four discarded, the x angle, one discarded, the z side.
  SeedRandomStream(0, 99);
  // The discarded draws have to be made too: leaving one out would shift x and z to other numbers
  // of the stream. A draw added to or removed from LoadStates breaks this test for the same
  // reason.
  for (int i = 0; i < 4; ++i) (void)RandomInt(0, 1, 0, __FILE__, __LINE__);
  const int x = RandomInt(91, 179, 0, __FILE__, __LINE__);
  (void)RandomInt(1, 360, 0, __FILE__, __LINE__);
  const int z = RandomInt(0, 1, 0, __FILE__, __LINE__);
  ASSERT_NE(banner.GetState(4), nullptr);
  EXPECT_EQ(banner.GetState(4)->m_fAngleX, static_cast<float>(x));
  // The banner falls to one of two sides: 85 degrees, or 275, which is 85 the other way.
  EXPECT_EQ(banner.GetState(4)->m_fAngleZ, z == 1 ? 85.0f : 275.0f);
  // A toppled banner becomes fallen as soon as its last frame is shown.
  banner.SetDamageState(3);
  // Shown state and frame are set by hand to the end of the toppling, so a single Action has to
  // make the change to state 4.
  banner.m_nState = 3;
  banner.m_nFrame = banner.GetState(3)->m_nLastFrame;
  banner.Action();
  EXPECT_EQ(banner.GetTargetState(), 4);
  // The fallen state takes over the step of the toppling state, which is only known once the
  // banner has toppled.
  EXPECT_EQ(banner.GetState(4)->m_nStepX, banner.GetState(3)->m_nStepX);
}

// ---- Blocked rectangles ----

std::unique_ptr<CMesh> BoxMesh(float sx, float sz) {
  // Builds the eight corners of a box centred on the origin, from 0 to 50 high: 240 x 96 gives x
  // from -120 to 120 and z from -48 to 48. It has no faces or texture coordinates, just the points
  // a footprint is made from.
  auto mesh = std::make_unique<CMesh>();
  auto frame = std::make_unique<CFrameData>();
  for (float x : {-sx / 2, sx / 2})
    for (float z : {-sz / 2, sz / 2})
      for (float y : {0.0f, 50.0f}) frame->m_pVertices.push_back(CVector3f(x, y, z));
  // The vertices are pushed in directly, so the counts in frame and mesh have to be set by hand.
  // Both are set before the frame is moved into the mesh, as the local pointer is empty
  // afterwards.
  frame->m_nVertexCount = static_cast<int32_t>(frame->m_pVertices.size());
  mesh->m_nVertexCount = frame->m_nVertexCount;
  mesh->m_apFrames.push_back(std::move(frame));
  mesh->m_nFrameCount = 1;
  return mesh;
}

TEST_F(TerrainTest, ModesHandOutTheStatesRectangles) {
  SetVariantFlag(EGameVariant::Ulvo);
  CTerrain gate(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 1, COrientation(), CPoint2i(0, 0),
                CPoint2i(-1000, -1000));
  gate.m_dwType = TERRAIN_GATE;
  // Three rectangles whose extremes come from different members: left and top 0 from the first,
  // right 30 from the second, bottom 50 from the third. Mode 1 must join them into the one
  // rectangle (0, 0, 30, 50).
  SetStateRects(&gate, 1, 0, {CRect2i(0, 0, 10, 10), CRect2i(20, 5, 30, 40), CRect2i(5, 0, 6, 50)});
  SetStateRects(&gate, 1, 3, {CRect2i(1, 1, 2, 2)});
  CRect2iList out;
  gate.GetBlockedRects(&out, 0, 1);
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_TRUE(out.GetFront().SameSides(CRect2i(0, 0, 30, 50)));
  // The list still holds the rectangle from the call before, so finding it empty also shows that
  // each call clears it first.
  gate.GetBlockedRects(&out, 0, 2);
  EXPECT_TRUE(out.IsEmpty()) << "mode 2 hands out state 1's rectangles only";
  // A gate roof always hands out state 0's, also while state 3 is shown.
  gate.m_dwType = TERRAIN_GATE | TERRAIN_BRIDGE;
  gate.m_nState = 3;
  gate.GetShownBlockedRects(&out);
  EXPECT_EQ(out.GetCount(), 3);
  // The three rectangles just handed out must be gone as well: mode 7 gives none for state 3,
  // although that state has one.
  gate.GetBlockedRects(&out, 3, 7);
  EXPECT_TRUE(out.IsEmpty());
}

// The blocked rectangles of castle pieces in every facing: none turned inside out, each between
// or beside the piece's strips as its kind asks, and the battlefield's cells under each one list
// the piece.
TEST_F(TerrainTest, PiecesBlockTheirCellsInEveryFacing) {
  auto bf = LoadCastle();
  // Switched only after the castle has been loaded from the Brask files. Wall walks count as
  // castle parts in Ulvo and Pemra but not in Brask.
  SetVariantFlag(EGameVariant::Ulvo);
  // One box serves all the pieces; the mesh instances below only point to it, so it has to outlive
  // the loops.
  auto mesh = BoxMesh(240.0f, 96.0f);
  // Type and sub-type do not settle the shape alone: the three spans and the three stairs differ
  // only in the mesh name passed to BuildBlockedRects. The field what is used in messages only.
  struct Shape {
    const char* what;
    uint32_t type;
    uint32_t sub;
    const char* name;
  };
  const Shape shapes[] = {
      {"wall walk", TERRAIN_WALL_WALK, 0, "MeshObjCastle_Wall_00.obj"},
      {"wall walk 0x20", TERRAIN_WALL_WALK, 0x20, "MeshObjCastle_Wall_00.obj"},
      {"wall walk 0x40", TERRAIN_WALL_WALK, 0x40, "MeshObjCastle_Wall_00.obj"},
      {"wall walk 0x100", TERRAIN_WALL_WALK, 0x100, "MeshObjCastle_Wall_00.obj"},
      {"wall walk 0x200", TERRAIN_WALL_WALK, 0x200, "MeshObjCastle_Wall_00.obj"},
      {"gate", TERRAIN_GATE, 0, "MeshObjCastle_Gate_00.obj"},
      {"span cross", TERRAIN_WALL_SPAN, 0, "MeshObjSpan_Cross.obj"},
      {"span long", TERRAIN_WALL_SPAN, 0, "MeshObjSpan_Long.obj"},
      {"span short", TERRAIN_WALL_SPAN, 0, "MeshObjSpan_Short.obj"},
      {"stairs left", TERRAIN_STAIRS, 0, "MeshObjStepLeft.obj"},
      {"stairs straight", TERRAIN_STAIRS, 0, "MeshObjStepStraight.obj"},
      {"stairs right", TERRAIN_STAIRS, 0, "MeshObjStepRight.obj"},
      {"step 0x4000", TERRAIN_WALL_STEP, 0x4000, "MeshObjCastle_Tower_00.obj"},
      {"step 0x8000", TERRAIN_WALL_STEP, 0x8000, "MeshObjCastle_Tower_00.obj"},
      {"step 0x10000", TERRAIN_WALL_STEP, 0x10000, "MeshObjCastle_Tower_00.obj"},
      {"step 0x20000", TERRAIN_WALL_STEP, 0x20000, "MeshObjCastle_Tower_00.obj"},
      {"step", TERRAIN_WALL_STEP, 0, "MeshObjCastle_Tower_00.obj"},
      {"keep", TERRAIN_KEEP, 0, "MeshObjKeep_PalaceBase1.obj"},
  };
  int id = 900;
  for (const Shape& s : shapes) {
    for (int k = 0; k < 4; ++k) {
      COrientation facing;
      // The facing is given twice, in degrees to the object and in radians to the mesh instance.
      // The two must agree: k = 1 is 90 degrees here and pi / 2 below, or the footprint would lie
      // across the piece.
      facing.SetHeading(90.0f * k);
      const CPoint2i at(2000, 6400);
      auto* t = new CTerrain(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, id++, facing, at,
                             CPoint2i(-1000, -1000));
      t->m_dwType = s.type;
      t->m_dwSubType = s.sub;
      CMeshInst inst;
      inst.m_pMesh = mesh.get();
      inst.m_vPosition = CVector3f(2000.0f, 0.0f, 6400.0f);
      inst.m_qOrientation.FromAngleAxis(static_cast<float>(k * M_PI / 2),
                                        CVector3f(0.0f, 1.0f, 0.0f));
      const int n = t->BuildBlockedRects(&inst, s.name, true);
      EXPECT_GT(n, 0) << s.what << " facing " << k;
      // The footprint of the turned mesh is the yardstick for the checks below. It comes from the
      // instance, not from the piece, so the piece is not measured against itself.
      const CRect2i F = [&] {
        CRect2iList f;
        (void)inst.GetFootprintRects(&f);
        return f.GetFront();
      }();
      // Works on copies: Normalize here must not change the piece's own list, which is used again
      // further down.
      for (CRect2i r : t->m_lstBlockedRects.m_lstRects) {
        r.Normalize();
        CRect2i nearF = F;
        // The strips may lie beside the piece, so the centre of each only has to be within 720
        // units of the footprint.
        nearF.Inflate(720, 720);
        EXPECT_TRUE(nearF.ContainsInclusive(r.GetCentre())) << s.what << " facing " << k;
      }
      if (s.type == TERRAIN_KEEP) {
        EXPECT_EQ(n, 9);
      }
      if (std::string(s.name) == "MeshObjSpan_Cross.obj") {
        CRect2i grown = F;
        // A cross span blocks its whole footprint and 16 units more on every side, not separate
        // strips.
        grown.Inflate(16, 16);
        EXPECT_TRUE(t->m_lstBlockedRects.GetFront().SameSides(grown));
      }
      const CTerrainRectRecord none;
      // The piece gets its states and then its rectangles before it joins the field; the lookups
      // that follow expect the field to know it under every one of them.
      t->LoadStates(&none, bf.get());
      for (const CRect2i& r : t->m_lstBlockedRects.m_lstRects) t->AddBlockedRect(r, -1);
      bf->AddTerrainObject(t);
      for (CRect2i r : t->m_lstBlockedRects.m_lstRects) {
        r.Normalize();
        CTerrainList found;
        // A rectangle shrunk to the centre point asks for that spot alone, so a hit on a
        // neighbouring strip cannot stand in for a missing one.
        bf->GetTerrainObjectsInRect(CRect2i(r.GetCentre(), r.GetCentre()), &found, s.type);
        EXPECT_TRUE(found.Contains(t)) << s.what << " facing " << k;
      }
      bf->m_Terrain.Remove(t, true);
      for (int c = 0; c < bf->GetColumnCount(); ++c)
        for (int row = 0; row < bf->GetRowCount(); ++row)
          bf->GetCell(c, row)->RemoveTerrainObject(t);
    }
  }
}

TEST_F(TerrainTest, WallWalkOfFacingOneMirrorsItsOtherSide) {
  // The two end pieces of a wall walk facing 1 block the strip beside the walk A, from the end
  // of the short block B to A's far end: 0x1500 with B at A's top, 0x2A00 with B at its bottom.
  // Both come out the right way round and mirror each other.
  CTerrain t(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 1, COrientation(), CPoint2i(0, 0), CPoint2i(0, 0));
  t.m_dwType = TERRAIN_WALL_WALK;
  const CRect2i A(100, 100, 140, 300);
  struct Case {
    uint32_t sub;
    CRect2i B;
    CRect2i want;
  };
  // In the first case B ends at y 200 and A at 300, so the strip runs from 201 to 300; across, it
  // goes from B's left side, 40, to 99, just short of A at 100. In the second case B starts at
  // 200, which leaves 100 to 199.
  const Case cases[] = {{0x1500, CRect2i(40, 100, 90, 200), CRect2i(40, 201, 99, 300)},
                        {0x2A00, CRect2i(40, 200, 90, 300), CRect2i(40, 100, 99, 199)}};
  for (const Case& c : cases) {
    t.m_dwSubType = c.sub;
    CRect2iList slices, out;
    // The order counts: the walk A goes in first and the short block B second.
    slices.AddTail(A);
    slices.AddTail(c.B);
    t.AppendPieceRects(CRect2i(0, 0, 0, 0), CPoint2i(0, 0), 1, "", false, slices, &out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_TRUE(out.GetFront().SameSides(c.want))
        << std::hex << c.sub << " " << CRect2i(out.GetFront()).ToString();
  }
}

// ---- Heights ----

TEST_F(TerrainTest, HeightsOnWallsStairsLaddersBridgesAndTowers) {
  auto bf = LoadCastle();
  // The third argument is false, so this is the height of the bare field without objects, the base
  // for the sums below.
  auto ground = [&](CPoint2i p) { return bf->GetAltitudeAt(p, true, false, nullptr, 1); };
  CTerrain* wall = Find(*bf, TERRAIN_WALL_WALK);
  ASSERT_NE(wall, nullptr);
  const CPoint2i w = wall->m_ptPosition;
  // The points lie up to 900 units away, yet the expected height uses the ground at the wall's own
  // position: the top is level and does not follow the ground under the point asked for.
  for (CPoint2i q : {w, CPoint2i(w.m_nX + 300, w.m_nY), CPoint2i(w.m_nX - 900, w.m_nY + 20)})
    EXPECT_DOUBLE_EQ(wall->GetHeightAt(q), ground(w) + 148.0) << "a plain wall is 148 high";
  // Stairs facing index 0 rise along +x from P - 180: 92.5 at P, 148 from P + 108.
  CTerrain* stairs = Find(*bf, TERRAIN_STAIRS);
  ASSERT_NE(stairs, nullptr);
  const CPoint2i s = stairs->m_ptPosition;
  // The stairs climb 148 over the 288 units from P - 180 to P + 108. P is 180 along, so 148 x 180
  // / 288 = 92.5.
  EXPECT_DOUBLE_EQ(stairs->GetLocalHeight(s), 92.5);
  EXPECT_DOUBLE_EQ(stairs->GetLocalHeight(CPoint2i(s.m_nX + 108, s.m_nY)), 148.0);
  EXPECT_DOUBLE_EQ(stairs->GetLocalHeight(CPoint2i(s.m_nX - 181, s.m_nY)), 0.0);
  EXPECT_DOUBLE_EQ(stairs->GetLocalHeight(CPoint2i(s.m_nX + 181, s.m_nY)),
                   ground(CPoint2i(s.m_nX + 181, s.m_nY)))
      << "beyond the top: the ground in Brask";
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Pemra}) {
    // The variant is read at each call, so the same stairs answer differently past their ends: 0
    // beyond the top in Ulvo and Pemra, the ground in Brask. In Ozul the ground also answers
    // before the foot, where Brask gives 0.
    SetVariantFlag(v);
    EXPECT_DOUBLE_EQ(stairs->GetLocalHeight(CPoint2i(s.m_nX + 181, s.m_nY)), 0.0) << VariantName(v);
  }
  SetVariantFlag(EGameVariant::Ozul);
  EXPECT_DOUBLE_EQ(stairs->GetLocalHeight(CPoint2i(s.m_nX - 181, s.m_nY)),
                   ground(CPoint2i(s.m_nX - 181, s.m_nY)));
  // Back to Brask, because the ladder, bridge and tower heights below are those of that variant.
  SetVariantFlag(EGameVariant::Brask);
  // A ladder raised 90 or 270 degrees is 164 long; lowered flat it has no length.
  CTerrain* ladder = Find(*bf, TERRAIN_LADDER);
  ASSERT_NE(ladder, nullptr);
  const CPoint2i l = ladder->m_ptPosition;
  for (float tilt : {90.0f, 270.0f}) {
    ladder->m_fRotX = tilt;
    // Facing 180: the axis runs along -y from the foot.
    EXPECT_DOUBLE_EQ(ladder->GetLocalHeight(CPoint2i(l.m_nX, l.m_nY - 164)), 148.0) << tilt;
    // Halfway along the 164 units the ladder is at half of 148. Both tilts stand it upright and
    // must give the same heights.
    EXPECT_NEAR(ladder->GetLocalHeight(CPoint2i(l.m_nX, l.m_nY - 82)), 74.0, 1e-9) << tilt;
  }
  // The arched bridge: 50 on its centre line, 0 at 192 from it.
  CTerrain* bridge = nullptr;
  // Find could return a gate roof here, which carries the bridge bit as well but has a flat top,
  // so objects with the gate bit are skipped.
  for (CTerrain* t : bf->m_Terrain.m_lstObjects)
    if ((t->m_dwType & TERRAIN_BRIDGE) && !(t->m_dwType & TERRAIN_GATE)) bridge = t;
  ASSERT_NE(bridge, nullptr);
  const CPoint2i b = bridge->m_ptPosition;
  EXPECT_NEAR(bridge->GetLocalHeight(b), 50.0, 1e-9);
  // The height follows a sine across the bridge: 96 x 0.46875 = 45, 45 degrees from 90, so 50 x
  // sin 45 = 35.36. At 192 the product is 90 and the height 0. The 150 along x changes nothing.
  EXPECT_NEAR(bridge->GetLocalHeight(CPoint2i(b.m_nX + 150, b.m_nY + 96)),
              50.0 * std::sin(std::fabs(96 * 0.46875 - 90.0) * M_PI / 180.0), 1e-9);
  EXPECT_DOUBLE_EQ(bridge->GetLocalHeight(CPoint2i(b.m_nX, b.m_nY + 192)), 0.0);
  // Towers by sub-type (Brask counts them walkable).
  CTerrain* tower = Find(*bf, TERRAIN_TOWER);
  ASSERT_NE(tower, nullptr);
  EXPECT_DOUBLE_EQ(tower->GetHeightAt(tower->m_ptPosition), ground(tower->m_ptPosition) + 128.0);
  // The sub-type is read at each call: with this one the same tower is 168 high where it was 128.
  tower->m_dwSubType = 0x100000;
  EXPECT_DOUBLE_EQ(tower->GetLocalHeight(tower->m_ptPosition), 168.0);
  // In Irda every object reports its own ground.
  SetVariantFlag(EGameVariant::Irda);
  for (CTerrain* t : {wall, stairs, bridge, tower})
    EXPECT_DOUBLE_EQ(t->GetHeightAt(t->m_ptPosition), ground(t->m_ptPosition));
}

TEST_F(TerrainTest, AltitudeWithObjectsStandsOnTheWall) {
  auto bf = LoadCastle();
  CTerrain* wall = Find(*bf, TERRAIN_WALL_WALK);
  ASSERT_NE(wall, nullptr);
  const CPoint2i w = wall->m_ptPosition;
  const double g = bf->GetAltitudeAt(w, true, false, nullptr, 1);
  // The third argument, false in the line above, now lets objects count, and the wall's 148 is
  // added to the same ground.
  EXPECT_DOUBLE_EQ(bf->GetAltitudeAt(w, true, true, nullptr, 1), g + 148.0);
  // Open ground far from any object answers the ground either way.
  const CPoint2i open(1000, 1000);
  EXPECT_DOUBLE_EQ(bf->GetAltitudeAt(open, true, true, nullptr, 1),
                   bf->GetAltitudeAt(open, true, false, nullptr, 1));
}

TEST_F(TerrainTest, CastlePartsOnlyInUlvoAndPemra) {
  // These two pieces are made without a battlefield, so what they answer depends on type and
  // variant alone.
  CTerrain roof(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 1, COrientation(), CPoint2i(0, 0), CPoint2i(0, 0));
  roof.m_dwType = TERRAIN_GATE | TERRAIN_BRIDGE;
  CTerrain walk(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 2, COrientation(), CPoint2i(0, 0), CPoint2i(0, 0));
  walk.m_dwType = TERRAIN_WALL_WALK;
  for (EGameVariant v : kAllVariants) {
    SetVariantFlag(v);
    const bool castle = v == EGameVariant::Ulvo || v == EGameVariant::Pemra;
    // Brask counts a gate roof as a roof but not as a castle part, so the two questions need
    // separate expectations.
    const bool roofs = castle || v == EGameVariant::Brask;
    EXPECT_EQ(roof.IsCastlePart(), castle) << VariantName(v);
    EXPECT_EQ(walk.IsCastlePart(), castle) << VariantName(v);
    EXPECT_EQ(roof.IsGateRoof(), roofs) << VariantName(v);
    // Castle parts get their two states; elsewhere a gate roof is a plain bridge-like object.
    const CTerrainRectRecord none;
    // The same roof is loaded anew for each variant, so a state 1 left from a castle variant would
    // show in the next one that should have none.
    roof.LoadStates(&none, nullptr);
    EXPECT_EQ(roof.GetState(1) != nullptr, castle) << VariantName(v);
    EXPECT_DOUBLE_EQ(roof.GetLocalHeight(CPoint2i(0, 0)), roofs ? 148.0 : 0.0) << VariantName(v);
  }
}

// ---- Lists and flags ----

TEST_F(TerrainTest, ListQueries) {
  // The objects stay with the unique_ptrs a, b and c; the list is only given their pointers. Their
  // places are chosen for the edges: a and c are both 9 from the origin, b exactly 10.
  auto make = [](int id, CPoint2i p, uint32_t type) {
    auto t = std::make_unique<CTerrain>(0, id, COrientation(), p, CPoint2i(-1000, -1000));
    t->m_dwType = type;
    return t;
  };
  auto a = make(-1, CPoint2i(9, 0), TERRAIN_ARMY_FLAG);
  auto b = make(-1, CPoint2i(10, 0), TERRAIN_POST_FLAG);
  auto c = make(-1, CPoint2i(9, 0), TERRAIN_TOWER);
  CTerrainList list;
  for (CTerrain* t : {a.get(), b.get(), c.get()}) list.Add(t);
  // All three ids are -1, yet the answer is 0, not -1.
  EXPECT_EQ(list.GetMaxObjectID(), 0);
  EXPECT_EQ(list.FindNearest(CPoint2i(0, 0), 0, 0), nullptr);
  // This limit is a squared distance: 9 x 9 = 81 is under 82. The flag and tower searches below
  // take a plain radius of 10.
  EXPECT_EQ(list.FindNearest(CPoint2i(0, 0), 82, 0), a.get()) << "the earlier of two at 81";
  EXPECT_EQ(list.FindNearestFlag(CPoint2i(0, 0), 10, 0), a.get());
  // The last argument names kinds to pass over. It rules out a, and b lies at exactly 10, so
  // nothing is left.
  EXPECT_EQ(list.FindNearestFlag(CPoint2i(0, 0), 10, TERRAIN_ARMY_FLAG), nullptr)
      << "a flag at exactly the radius is not found";
  EXPECT_EQ(list.FindNearestTower(CPoint2i(0, 0), 10, 0), c.get());
  list.SortByDistance(CPoint2i(100, 0), true);
  std::vector<CTerrain*> order(list.m_lstObjects.begin(), list.m_lstObjects.end());
  // From (100, 0) b is 90 away and a and c are both 91, so b comes first and the other two keep
  // the order they were added in.
  EXPECT_EQ(order, (std::vector<CTerrain*>{b.get(), a.get(), c.get()})) << "stable at ties";
  CTerrainList near;
  // The flags are thousands of units from (5000, 5000) and are still collected, so -1 sets no
  // distance limit; the tower is left out by its kind.
  list.CollectNear(TERRAIN_FLAGS, near, -1, CPoint2i(5000, 5000));
  EXPECT_EQ(near.GetCount(), 2);
  // Removing an object held twice removes both entries and deletes it once.
  CTerrainList twice;
  // Released from its unique_ptr because Remove with true deletes the object; otherwise it would
  // be deleted twice.
  CTerrain* d = make(5, CPoint2i(0, 0), 0).release();
  twice.Add(d);
  twice.Add(d);
  twice.Remove(d, true);
  EXPECT_TRUE(twice.IsEmpty());
}

TEST_F(TerrainTest, FlagsFallAndTheArmyLosesThemOnce) {
  // Declared before the flags so that it outlives them, as they are built with a pointer to it.
  CArmy army;
  army.m_nArmyID = 1;
  auto f0 = std::make_unique<CFlag>(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 2, CPoint2i(100, 100), &army);
  auto f1 = std::make_unique<CFlag>(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 3, CPoint2i(200, 100), &army);
  army.m_apFlags[0] = f0.get();
  army.m_apFlags[1] = f1.get();
  for (CFlag* f : {f0.get(), f1.get()}) {
    f->m_dwType = TERRAIN_ARMY_FLAG;
    f->m_bDestructible = true;
    f->m_nHitPoints = 100;
  }
  EXPECT_EQ(f0->m_nArmyID, 1);
  EXPECT_EQ(f0->m_ptDefense, CPoint2i(100, 100));
  g_nBattleFrameCounter = 50;
  EXPECT_EQ(f0->ApplyDamage(99, nullptr), 1);
  EXPECT_TRUE(f0->WasHitRecently());
  EXPECT_FALSE(f0->IsUnderSustainedAttack()) << "a single hit";
  // One hit point is left and the blow takes 100: the count stops at 0 and does not go negative.
  g_nBattleFrameCounter = 120;
  f0->ApplyDamage(100, nullptr);
  EXPECT_EQ(f0->m_nHitPoints, 0);
  EXPECT_EQ(f0->GetTargetState(), 3);
  EXPECT_FALSE(f0->WasHitRecently()) << "fallen";
  EXPECT_TRUE(army.m_bHasFlags) << "one flag still stands";
  f1->ApplyDamage(100, nullptr);
  EXPECT_FALSE(army.m_bHasFlags);
  // Later hits on fallen flags change nothing but their hit frames.
  army.m_bHasFlags = true;
  g_nBattleFrameCounter = 130;
  f1->ApplyDamage(100, nullptr);
  EXPECT_TRUE(army.m_bHasFlags) << "the loss of both flags is counted once";
  EXPECT_EQ(f1->m_nLastHitFrame, 130);
  // The flags are destroyed before the army, so its pointers to them are cleared first.
  army.m_apFlags[0] = army.m_apFlags[1] = nullptr;
}

TEST_F(TerrainTest, FallenFlagsAndTowersMoveMorale) {
  BattleForces attackers(0), defenders(1);
  CArmy* A = attackers.Army();
  CArmy* D = defenders.Army();
  // Each army gets the table of both, itself included, so that either side can find the other by
  // index.
  for (CArmy* a : {A, D}) {
    a->m_apArmies[0] = A;
    a->m_apArmies[1] = D;
  }
  A->m_Player.m_nRelations[1] = 3;
  D->m_Player.m_nRelations[0] = 3;
  CBattalion* raiders = attackers.AddBattalion(attackers.AddDivision(1), 1, 0, 1);
  CDivision* nearDiv = defenders.AddDivision(1);
  CBattalion* guards = defenders.AddBattalion(nearDiv, 1, 0, 1);
  CUnit* raider = BattleForces::Units(raiders).front();
  CUnit* guard = BattleForces::Units(guards).front();
  raider->m_pArmy = A;
  raider->m_ptPosition = CPoint2i(1000, 1000);  // the defending division stands there too
  // Both start from the same known morale, so any gain or loss can be read off directly.
  for (CUnit* u : {raider, guard}) u->m_dMorale = 1000.0;
  // A flag of the defenders felled by the raider: the raiders gain 300 and count a flag cut.
  CFlag flag(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 2, CPoint2i(1000, 1000), D);
  flag.m_dwType = TERRAIN_ARMY_FLAG;
  flag.m_nHitPoints = 10;
  // The flag is a local object, so the army holds it only for the one blow that fells it.
  D->m_apFlags[0] = &flag;
  flag.ApplyDamage(10, raider);
  D->m_apFlags[0] = nullptr;
  EXPECT_GT(raider->m_dMorale, 1000.0) << "the battalion's morale gain reaches its units";
  EXPECT_EQ(raiders->m_Reward.m_nFlagsCut, 1);
  // A tower destroyed by the castle's attacker costs the enemy divisions around him 100 morale;
  // the attacker of an open battle costs nobody anything.
  CTerrain tower(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 3, COrientation(), CPoint2i(1100, 1000),
                 CPoint2i(-1000, -1000));
  tower.m_dwType = TERRAIN_TOWER;
  tower.m_bDestructible = true;
  tower.m_nHitPoints = 5;
  tower.ApplyDamage(5, raider);
  EXPECT_DOUBLE_EQ(guard->m_dMorale, 1000.0);
  A->m_bIsCastleAttacker = true;
  // Stands the tower up again. Hit points alone are not enough: with the damage state still at
  // destroyed, the next blow would cost no morale, as the repeated hit further down shows.
  tower.m_nHitPoints = 5;
  tower.m_nDamageState = 0;
  tower.ApplyDamage(5, raider);
  const double after = guard->m_dMorale;
  EXPECT_LT(after, 1000.0);
  tower.ApplyDamage(5, raider);
  EXPECT_DOUBLE_EQ(guard->m_dMorale, after) << "a destroyed tower costs nothing more";
  // Moves the raider 400 units away from the division; the tower and the blow stay the same, so
  // only his place decides.
  raider->m_ptPosition = CPoint2i(1400, 1000);  // the division is outside his square now
  tower.m_nHitPoints = 5;
  tower.m_nDamageState = 0;
  tower.ApplyDamage(5, raider);
  EXPECT_DOUBLE_EQ(guard->m_dMorale, after);
}

// ---- Frame step ----

TEST_F(TerrainTest, FlagsAreRaisedAndLoweredByTheUnitsAround) {
  auto bf = LoadCastle();
  CTerrain* flag = Find(*bf, TERRAIN_ARMY_FLAG);
  ASSERT_NE(flag, nullptr);
  // The flag belongs to army 0, so units placed with index 0 are its friends and those with index
  // 1 its enemies.
  flag->m_nArmyID = 0;
  flag->m_nObjectID = 7;
  // Raised, with a friendly unit near: stays raised.
  flag->SetDamageState(1);
  flag->m_nState = 1;
  flag->m_nLowerDelay = 2;  // until the first counting frame
  CUnit* friendUnit = PlaceUnit(*bf, 0, CPoint2i(flag->m_ptPosition.m_nX + 50, flag->m_ptPosition.m_nY));
  for (int frame = 1; frame <= 8; ++frame) {
    g_nBattleFrameCounter = frame;
    flag->Action();
  }
  EXPECT_EQ(flag->m_nFriendlyUnits, 1) << "object id 7 counts on frames 3 and 7";
  EXPECT_EQ(flag->GetTargetState(), 1);
  // The unit leaves: on the next counting frame the flag is lowered.
  bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), friendUnit);
  // With object id 7 the flag counts on every fourth frame: 3, 7, 11, 15. On a frame in between it
  // would keep the old count and stay raised.
  g_nBattleFrameCounter = 11;
  flag->Action();
  EXPECT_EQ(flag->m_nFriendlyUnits, 0);
  EXPECT_EQ(flag->GetTargetState(), 0);
  // An enemy near marks the flag contested.
  PlaceUnit(*bf, 1, CPoint2i(flag->m_ptPosition.m_nX, flag->m_ptPosition.m_nY - 300));
  g_nBattleFrameCounter = 15;
  flag->Action();
  EXPECT_TRUE(flag->IsContested());
}

TEST_F(TerrainTest, FlagWaitsForItsRotationBeforeChangingState) {
  auto bf = LoadCastle();
  CTerrain* flag = Find(*bf, TERRAIN_ARMY_FLAG);
  ASSERT_NE(flag, nullptr);
  flag->SetDamageState(1);
  flag->m_fRotY = 0.0f;
  // The test needs a raised angle that differs from the 0 set above; otherwise the flag would
  // already be in place and would have nothing to wait for.
  ASSERT_NE(static_cast<int>(flag->GetState(1)->m_fAngleY), 0);
  g_nBattleFrameCounter = 1;
  flag->Action();
  EXPECT_EQ(flag->m_nState, 0) << "its rotation has not reached the raised angles";
  // All three angles are set to the target by hand, in place of the frames of turning, and the
  // next step may then show state 1.
  flag->m_fRotX = flag->GetState(1)->m_fAngleX;
  flag->m_fRotY = flag->GetState(1)->m_fAngleY;
  flag->m_fRotZ = flag->GetState(1)->m_fAngleZ;
  flag->Action();
  EXPECT_EQ(flag->m_nState, 1);
}

TEST_F(TerrainTest, StructuresCountUnitsEveryTenthFrame) {
  auto bf = LoadCastle();
  CTerrain* wall = Find(*bf, TERRAIN_WALL_WALK);
  ASSERT_NE(wall, nullptr);
  wall->m_nArmyID = 0;
  // The id fixes the counting frame: with 103 the wall counts on frames ending in 3, so frame 12
  // leaves the count at 0 and frame 13 finds the unit.
  wall->m_nObjectID = 103;
  PlaceUnit(*bf, 1, wall->m_ptPosition);
  g_nBattleFrameCounter = 12;
  wall->Action();
  EXPECT_EQ(wall->m_nHostileUnits, 0);
  g_nBattleFrameCounter = 13;
  wall->Action();
  EXPECT_EQ(wall->m_nHostileUnits, 1);
  EXPECT_TRUE(wall->IsContested());
  // Towers count every frame and keep the units they count.
  CTerrain* tower = Find(*bf, TERRAIN_TOWER);
  ASSERT_NE(tower, nullptr);
  // Army 1 on both sides makes this unit a friend of the tower, unlike the one at the wall. It
  // stands 400 units off and is still counted.
  tower->m_nArmyID = 1;
  PlaceUnit(*bf, 1, CPoint2i(tower->m_ptPosition.m_nX + 400, tower->m_ptPosition.m_nY));
  tower->Action();
  EXPECT_EQ(tower->m_nFriendlyUnits, 1);
  EXPECT_EQ(tower->m_lstFriendlyUnits.GetCount(false, false, -1), 1);
}

TEST_F(TerrainTest, BurningTowersLoseHitPointsOnlyWithTheSwitch) {
  auto bf = LoadCastle();
  CTerrain* tower = Find(*bf, TERRAIN_TOWER);
  ASSERT_NE(tower, nullptr);
  tower->m_nBurnTimer = 2000;
  tower->m_bBurning = true;
  tower->Action();
  EXPECT_EQ(tower->m_nBurnTimer, 2000) << "burning is switched off";
  // Bit 0x80000 of the game flags turns burning on; the step before, without it, left the timer
  // alone. The fixture's destructor restores the flags.
  g_dwGameFlags |= 0x80000;
  tower->Action();
  // 2000 - 1 = 1999 > 1000: hit points 250 - 0.1999 -> 249; the fire grows by 2 % of them.
  EXPECT_EQ(tower->m_nHitPoints, 249);
  // 249 x 0.02 = 4.98 is added to 1999 and the sum cut to a whole number, so the timer stands at
  // 2003. The share is taken from the hit points after the loss, not before.
  EXPECT_EQ(tower->m_nBurnTimer, static_cast<int>(249 * 0.02 + 1999));
  // Below the threshold the fire stops burning the object.
  tower->m_nBurnTimer = 500;
  tower->Action();
  EXPECT_FALSE(tower->m_bBurning);
  EXPECT_EQ(tower->m_nHitPoints, 249);
}

TEST_F(TerrainTest, RainAndSnowShortenTheFire) {
  // A tower whose fire is below its threshold only counts its burn timer down: 1 a frame when
  // dry, more under rain or snow by the weather's precipitation strength (capped at 0.8, and
  // four fifths of it for weather kind 2).
  struct Case {
    float fPrecipAmount;
    int nWeatherKind;
    int nLoss;
  };
  // The losses fit 1 + 12 x strength, cut to a whole number: 0.5 gives 7, and 1.0 is capped at 0.8
  // and gives 10.6, so 10. Kind 2 turns 0.5 into 0.4, which gives 5.8, so 5. At 0.004 the rain
  // adds too little to count.
  for (const Case& c : {Case{0.0f, 0, 1}, Case{0.5f, 0, 7}, Case{1.0f, 0, 10},
                        Case{0.5f, 2, 5}, Case{0.004f, 0, 1}}) {
    // Loaded afresh for each case, so that neither the tower's fire nor the weather carries over
    // from the one before.
    auto bf = LoadCastle();
    CTerrain* tower = Find(*bf, TERRAIN_TOWER);
    ASSERT_NE(tower, nullptr);
    g_dwGameFlags |= 0x80000;
    bf->m_Weather.m_Current.m_fPrecipAmount = c.fPrecipAmount;
    bf->m_Weather.m_Current.UpdatePrecipDraw(c.nWeatherKind);
    tower->m_nFireTimer = 0;
    // 800 is under the threshold of 1000, so the timer runs down but takes no hit points, and the
    // burning mark set next must be gone after one step.
    tower->m_nBurnTimer = 800;
    tower->m_bBurning = true;
    const int nHitPoints = tower->m_nHitPoints;
    tower->Action();
    EXPECT_EQ(tower->m_nBurnTimer, 800 - c.nLoss) << c.fPrecipAmount << " kind " << c.nWeatherKind;
    EXPECT_FALSE(tower->m_bBurning);
    EXPECT_EQ(tower->m_nHitPoints, nHitPoints);
  }
  // A fire timer still running feeds the fire; the rain does not reach it then.
  auto bf = LoadCastle();
  CTerrain* tower = Find(*bf, TERRAIN_TOWER);
  ASSERT_NE(tower, nullptr);
  g_dwGameFlags |= 0x80000;
  bf->m_Weather.m_Current.m_fPrecipAmount = 0.5f;
  bf->m_Weather.m_Current.UpdatePrecipDraw(0);
  tower->m_nFireTimer = 30;
  tower->m_nBurnTimer = 800;
  tower->Action();
  EXPECT_EQ(tower->m_nFireTimer, 29);
  // The running fire timer adds its 30, so the total is 824, higher than before. In the rain of
  // 0.5 the timer alone would have lost 7, as in the second case above.
  EXPECT_EQ(tower->m_nBurnTimer, 800 + 30 - 1 - 5);
}

TEST_F(TerrainTest, TowersThrowAtTheElevationOfTheFiringTable) {
  auto bf = LoadCastle();
  CTerrain* tower = Find(*bf, TERRAIN_TOWER);
  ASSERT_NE(tower, nullptr);
  const CPoint2i p = tower->m_ptPosition;
  const CPoint2i near(p.m_nX, p.m_nY + 200), far(p.m_nX, p.m_nY + 600);
  EXPECT_EQ(tower->GetAimAngle(p, nullptr, false), FIRING_NO_SOLUTION) << "no distance";
  // Without the row of the objects' launch value there is no solution.
  EXPECT_EQ(tower->GetAimAngle(far, nullptr, false), FIRING_NO_SOLUTION);

  // The launch value has to be added before the table is built. The same far shot asked just above
  // had no solution.
  UNIT_AddFiringTableLaunchValue(90);
  ASSERT_TRUE(UNIT_BuildFiringTable());
  const int nNear = tower->GetAimAngle(near, nullptr, false);
  const int nFar = tower->GetAimAngle(far, nullptr, false);
  ASSERT_NE(nNear, FIRING_NO_SOLUTION);
  ASSERT_NE(nFar, FIRING_NO_SOLUTION);
  EXPECT_GT(nFar, nNear) << "a farther target needs a higher throw";
  // The tower stands above the ground it shoots at.
  const double top = tower->GetHeightAt(p);
  const double ground = bf->GetAltitudeAt(far, true, true, nullptr, 1);
  ASSERT_GT(top, ground);
  // Negative, since the target lies below the tower's top; 600 is the distance to the far point.
  // From 128 above level ground it would be atan(-128 / 600), about -12.04 degrees.
  const double slope = std::atan((ground - top) / 600.0) * 180.0 / M_PI;
  // The slope is rounded down, not towards zero, and shifted by 45 so that downward shots have
  // valid indexes: -12.04 becomes -13 and then 32.
  EXPECT_EQ(nFar, UNIT_GetFiringTableEntry(20, static_cast<int>(std::floor(slope)) + 45, 590));
  // Direct fire aims along the line of sight (4 x the slope), as does any shot at a unit on a
  // wall top.
  EXPECT_EQ(tower->GetAimAngle(far, nullptr, true), static_cast<int>(4.0 * slope));
  CUnit onWall;
  onWall.m_dwStateFlags |= 0x10;
  // The unit gets the altitude of the ground there, so the slope is the same as before and only
  // its state flag can turn the thrown shot into a direct one.
  onWall.m_dAltitude = ground;
  EXPECT_EQ(tower->GetAimAngle(far, &onWall, false), static_cast<int>(4.0 * slope));
  // Beyond the table the first entry (launch value 70, not built here) answers.
  EXPECT_EQ(tower->GetAimAngle(CPoint2i(p.m_nX, p.m_nY + 1500), nullptr, false),
            FIRING_NO_SOLUTION);
  // The firing table is shared by the whole program, so it is freed here; a table left behind
  // would give an angle where the start of this test expects none.
  EXPECT_TRUE(UNIT_FreeFiringTable());
}

TEST_F(TerrainTest, BattleFrameStepsTheTerrain) {
  auto bf = LoadCastle();
  CTerrain* palisade = Find(*bf, TERRAIN_DB_OBJECT);
  ASSERT_NE(palisade, nullptr);
  (void)palisade->ApplyDamage(1000, nullptr);
  // Runs the whole battle step where the damage test calls Action itself, and so shows that the
  // step reaches the terrain. Ten frames are enough for the palisade to go through state 3 to
  // state 4.
  for (int i = 0; i < 10; ++i) BATTLE_ProcessFrame(*bf);
  EXPECT_EQ(palisade->m_nState, 4) << "destroyed, its animation run and fallen";
}

}  // namespace
