// Units sent with walk orders across the sample castle field: they get round the obstacles,
// arrive, and their altitude follows the ground and the heights of the pieces they cross.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/WallWalkMap.h"
#include "command/CommandTypes.h"
#include "command/Order.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

// Cell flags of the ground under a unit: a bridge deck, stairs.
constexpr uint32_t kRouteCellBridge = 0x10000000;
constexpr uint32_t kRouteCellStairs = 0x20000000;

class UnitRoutesTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 4711);
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
  }
  void TearDown() override {
    for (auto& u : m_units) m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
  }
  CUnit* Put(CPoint2i pos, uint32_t dwState = 0) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_nArmyIndex = 0;
    u->m_nUnitType = 4;
    u->m_nUnitID = u->m_nUnitNum = static_cast<int>(m_units.size());
    u->m_dBaseSpeed = 5.0;
    u->m_dMorale = 3000;
    u->m_dwStateFlags = dwState;
    u->m_hHeading = COrientation();
    u->SetPosition(CVector2d(pos), true, true);
    return u;
  }
  static void Send(CUnit* u, const std::vector<CPoint2i>& points) {
    for (const CPoint2i& p : points)
      u->m_OrderList.AddTail(
          std::make_unique<COrder>(__LINE__, __FILE__, 12, p, -1, COrientation(), ORDER_NEW, -1));
    u->m_Order.Set(__LINE__, __FILE__, 0, points.back(), -1, COrientation(), ORDER_NEW, -1, -1);
    u->m_bInPlace = false;
    u->m_bPathInvalid = false;
    (void)u->TakeNextOrder();
  }
  // The way a battalion hands a unit its order: the order is stored, the unit plans its path to
  // it and takes the first leg.
  static void Order(CUnit* u, int nType, CPoint2i target) {
    u->m_Order.Set(__LINE__, __FILE__, nType, target, -1, COrientation(), ORDER_NEW, -1, -1);
    u->m_bInPlace = false;
    (void)u->PlanOrderPath(nullptr);
    (void)u->TakeNextOrder();
  }
  // Runs the unit's frame step until it has taken its last leg and stands at the target (or the
  // frame limit); every frame its position must stay off the given rectangle. (A unit that is
  // stuck squeezes past as a point, so its rectangle may brush an obstacle's edge.)
  int WalkClearOf(CUnit* u, CPoint2i target, const CRect2i& forbidden, int nLimit) {
    int nFrames = 0;
    while (nFrames < nLimit && !(u->m_OrderList.IsEmpty() && u->IsNear(target, 16, false))) {
      ++nFrames;
      ++g_nBattleFrameCounter;
      (void)u->Action();
      EXPECT_FALSE(forbidden.Contains(u->m_ptPosition))
          << "frame " << nFrames << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
      if (forbidden.Contains(u->m_ptPosition)) break;
    }
    return nFrames;
  }
  CTerrain* FindKind(uint32_t dwKind, uint32_t dwWithout = 0) {
    for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
      if ((t->m_dwType & dwKind) && !(t->m_dwType & dwWithout)) return t;
    return nullptr;
  }
  double Ground(CPoint2i p) { return m_bf->GetAltitudeAt(p, true, false, nullptr, 1); }
  // The field again with its castle pieces filed as the variant files them (their wall-top
  // rectangles exist in the castle variants only); the variant reads the same sample folder.
  void ReloadFieldAs(EGameVariant v) {
    SetVariantFlag(v);
    if (v != EGameVariant::Brask)
      std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", VariantName(v));
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
  }
  // A unit on the wall top there, as a ladder leaves it: 148 above the ground, then the height
  // the variant gives it.
  CUnit* PutOnWallTop(CPoint2i p) {
    CUnit* u = Put(p, 0x10);
    u->m_dAltitude = Ground(p) + 148.0;
    u->m_dPrevAltitude = -5000.0;
    u->m_dwCellFlags = m_bf->GetBlockageFlags(u->m_rcMoveBody.Translated(p), u);
    u->UpdateAltitude();
    return u;
  }
  // Walks the unit along its orders; calls check after every frame.
  template <class F>
  int Walk(CUnit* u, int nMaxFrames, F check) {
    int nFrames = 0;
    while (u->m_Action.GetType() == 12 && nFrames < nMaxFrames) {
      ++nFrames;
      ++g_nBattleFrameCounter;
      (void)u->Action();
      check(nFrames);
    }
    return nFrames;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  std::unique_ptr<CBattlefield> m_bf;
  std::vector<std::unique_ptr<CUnit>> m_units;
};

// Along the road, over the arched bridge, to the point before the gate: the unit arrives and
// stands on the ground wherever it walks but on the bridge, where it walks on the deck.
TEST_F(UnitRoutesTest, OverTheArchedBridgeToTheGate) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    SetVariantFlag(v);
    CTerrain* bridge = FindKind(TERRAIN_BRIDGE, TERRAIN_GATE);
    ASSERT_NE(bridge, nullptr);
    const CPoint2i target(4000, 2860);
    CUnit* u = Put(CPoint2i(4000, 4360));
    Send(u, {target});
    int nOnDeck = 0, nRaised = 0, nFrames = 0;
    while (u->m_Action.GetType() == 12 && nFrames < 800) {
      ++nFrames;
      ++g_nBattleFrameCounter;
      (void)u->Action();
      const CPoint2i p = u->m_ptPosition;
      // The body reaches the bridge's cells before the unit's point reaches the deck.
      if ((u->m_dwCellFlags & kRouteCellBridge) && bridge->StructureContains(p)) {
        ++nOnDeck;
        ASSERT_DOUBLE_EQ(u->m_dAltitude, bridge->GetHeightAt(p)) << VariantName(v) << " " << nFrames;
        if (u->m_dAltitude > Ground(p) + 30.0) ++nRaised;
      } else {
        ASSERT_DOUBLE_EQ(u->m_dAltitude, Ground(p)) << VariantName(v) << " " << nFrames;
      }
    }
    EXPECT_EQ(u->m_Action.GetType(), 0) << VariantName(v) << ": holds at the end of its walk";
    EXPECT_TRUE(u->IsNear(target, 16, false)) << VariantName(v);
    EXPECT_GT(nOnDeck, 20) << VariantName(v) << ": the route crosses the bridge";
    EXPECT_GT(nRaised, 10) << VariantName(v) << ": the deck carries the unit above the ground";
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
    u->m_bOnField = false;
  }
}

// Up the stairs along the north wall (castle variants): on the steps the unit walks on their
// ramp, with the roof bit, and arrives at their top.
TEST_F(UnitRoutesTest, UpTheStairsOnTheirRamp) {
  SetVariantFlag(EGameVariant::Ulvo);
  CTerrain* stairs = FindKind(TERRAIN_STAIRS);
  ASSERT_NE(stairs, nullptr);
  const CPoint2i target(3400, 280);
  CUnit* u = Put(CPoint2i(3400, 560));
  Send(u, {target});
  int nOnSteps = 0, nFrames = 0;
  double dHighest = 0.0;
  while (u->m_Action.GetType() == 12 && nFrames < 400) {
    ++nFrames;
    ++g_nBattleFrameCounter;
    (void)u->Action();
    const CPoint2i p = u->m_ptPosition;
    // The body touches the steps' cells before the unit's point stands on them.
    if ((u->m_dwCellFlags & kRouteCellStairs) && stairs->StructureContains(p)) {
      ++nOnSteps;
      ASSERT_DOUBLE_EQ(u->m_dAltitude, stairs->GetHeightAt(p)) << nFrames;
      EXPECT_NE(u->m_dwStateFlags & 0x20, 0u) << nFrames;
      dHighest = std::max(dHighest, u->m_dAltitude - Ground(p));
    } else {
      ASSERT_DOUBLE_EQ(u->m_dAltitude, Ground(p)) << nFrames;
    }
  }
  EXPECT_EQ(u->m_Action.GetType(), 0);
  EXPECT_TRUE(u->IsNear(target, 16, false));
  EXPECT_GT(nOnSteps, 10);
  EXPECT_GT(dHighest, 50.0) << "the steps lift the unit well above the ground";
}

// From before the keep to a point behind it: the path leads round the keep, and the unit walks
// it to the end whether it is sent to move there or to hold there (a holding unit takes its next
// leg at each corner), or first walks straight at the keep and plans anew once it is stuck.
TEST_F(UnitRoutesTest, RoundTheKeepToAPointBehindIt) {
  SetVariantFlag(EGameVariant::Brask);
  CTerrain* keep = FindKind(TERRAIN_KEEP);
  ASSERT_NE(keep, nullptr);
  const CRect2i body = CTerrain::GetBoundingRect(keep->BlockedRects(-1, 1));
  const CPoint2i target(4000, 1860);
  struct Case {
    const char* name;
    int nType;
    bool bStraightLeg;
  };
  for (const Case& c : {Case{"move", 12, false}, Case{"hold", 0, false},
                        Case{"straight at it", 0, true}}) {
    CUnit* u = Put(CPoint2i(4000, 860));
    if (c.bStraightLeg)
      Send(u, {target});
    else
      Order(u, c.nType, target);
    const int nFrames = WalkClearOf(u, target, body, 1500);
    EXPECT_TRUE(u->m_OrderList.IsEmpty()) << c.name;
    EXPECT_TRUE(u->IsNear(target, 16, false))
        << c.name << ": ends at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY
        << " after " << nFrames << " frames";
    EXPECT_FALSE(u->IsInsideObject(keep)) << c.name;
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
    u->m_bOnField = false;
  }
}

// The palisade is closed but for the gate in its middle. A unit sent straight through the gate
// passes it; one sent across the fence beside it goes round or through the gate, never over the
// fence.
TEST_F(UnitRoutesTest, ThroughThePalisadesGateOrRoundIt) {
  // The palisade: the database object placed by the record that shows the palisade's mesh.
  CTerrain* palisade = nullptr;
  for (const CTerrainObjRecord* r : m_bf->m_Info.m_TerrainObjRecords.m_lstRecords)
    if (r->m_pMeshInfo && std::string(r->m_pMeshInfo->m_strMesh.GetString()) == "MeshObjPalisade_00.obj")
      for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
        if (t->IsDBObject() && t->m_ptPosition == r->m_ptPosition) palisade = t;
  ASSERT_NE(palisade, nullptr);
  const CPoint2i at = palisade->m_ptPosition;
  const CRect2i body = CTerrain::GetBoundingRect(palisade->BlockedRects(-1, 1));
  const CPathMapInformation& map = m_bf->m_Info.m_PathController[0].m_PathMap;
  // The fence: the cells of the palisade's band that units cannot enter.
  std::vector<CRect2i> fence;
  for (int x = body.GetLeft(); x < body.GetRight(); x += 16)
    if (!map.IsPointPassable(CPoint2i(x, palisade->m_ptPosition.m_nY))) {
      const CPoint2i c = map.PointToCell(CPoint2i(x, palisade->m_ptPosition.m_nY));
      const CPoint2i centre = map.CellCentre(c);
      fence.emplace_back(centre.m_nX - 40, body.GetTop(), centre.m_nX + 40, body.GetBottom());
    }
  ASSERT_FALSE(fence.empty());
  ASSERT_TRUE(map.IsPointPassable(palisade->m_ptPosition)) << "the gate in its middle is open";
  struct Case {
    const char* name;
    int x;
  };
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    SetVariantFlag(v);
    for (const Case& c : {Case{"through the gate", 0}, Case{"across the fence", -120}}) {
      const CPoint2i target(at.m_nX + c.x, at.m_nY - 300);
      CUnit* u = Put(CPoint2i(at.m_nX + c.x, at.m_nY + 300));
      Order(u, 12, target);
      bool bCrossed = false;
      int nFrames = 0;
      while (nFrames < 1500 && !(u->m_OrderList.IsEmpty() && u->IsNear(target, 16, false))) {
        ++nFrames;
        ++g_nBattleFrameCounter;
        (void)u->Action();
        const CPoint2i p = u->m_ptPosition;
        for (const CRect2i& f : fence) ASSERT_FALSE(f.Contains(p)) << c.name << " frame " << nFrames;
        bCrossed = bCrossed || body.Contains(p);
      }
      EXPECT_TRUE(u->IsNear(target, 16, false))
          << VariantName(v) << " " << c.name << ": ends at " << u->m_ptPosition.m_nX << ","
          << u->m_ptPosition.m_nY;
      if (c.x == 0) {
        EXPECT_TRUE(bCrossed) << VariantName(v) << ": through the gate";
      }
      m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
      u->m_bOnField = false;
    }
  }
}

// The north wall's walk runs between these edges (y).
constexpr int kNorthWallTop = 160;
constexpr int kNorthWallBottom = 240;

// From the ground up the stairs and onto the north wall, then along its walk to a point east of
// the stairs (Ulvo): on the steps the unit climbs their ramp; from their top end it steps onto
// the wall, gets the wall-top bit and keeps the wall's height all along, between its edges.
TEST_F(UnitRoutesTest, UpTheStairsOntoTheWallWalkAndAlongIt) {
  ReloadFieldAs(EGameVariant::Ulvo);
  CTerrain* stairs = FindKind(TERRAIN_STAIRS);
  CTerrain* wall = m_bf->FindTerrainObjectAtPoint(CPoint2i(4000, 200), false, TERRAIN_WALL_WALK);
  ASSERT_NE(stairs, nullptr);
  ASSERT_NE(wall, nullptr);
  const double dWallTop = wall->GetHeightAt(CPoint2i(4000, 200));
  const CPoint2i target(4400, 200);
  CUnit* u = Put(CPoint2i(3150, 280));
  Send(u, {CPoint2i(3560, 280), CPoint2i(3560, 200), target});
  int nOnSteps = 0, nOnWall = 0;
  bool bLeftWall = false;
  (void)Walk(u, 900, [&](int nFrame) {
    const CPoint2i p = u->m_ptPosition;
    if (u->m_dwStateFlags & 0x10) {
      ++nOnWall;
      EXPECT_DOUBLE_EQ(u->m_dAltitude, dWallTop) << nFrame;
      EXPECT_TRUE(wall->StructureContains(p)) << nFrame << " at " << p.m_nX << "," << p.m_nY;
      EXPECT_EQ(u->GetLayer(), 2);
    } else if (nOnWall > 0 && !(u->m_dwStateFlags & 0x20)) {
      // Back on the stairs' top end beside the wall is no fall; the ground below is.
      bLeftWall = true;
    } else if (stairs->StructureContains(p) && (u->m_dwStateFlags & 0x20)) {
      ++nOnSteps;
      EXPECT_DOUBLE_EQ(u->m_dAltitude, stairs->GetHeightAt(p)) << nFrame;
    }
  });
  EXPECT_EQ(u->m_Action.GetType(), 0) << "holds at the end of its walk";
  EXPECT_TRUE(u->IsNear(target, 16, false));
  EXPECT_GT(nOnSteps, 30) << "the route climbs the stairs";
  EXPECT_GT(nOnWall, 100) << "and goes along the wall walk";
  EXPECT_FALSE(bLeftWall) << "the unit never falls off the wall";
  EXPECT_DOUBLE_EQ(u->m_dAltitude, dWallTop);
}

// A unit on the wall top walks along the walk, kept between its edges: in Ulvo on the wall's own
// top, in Brask (with the ladder and roof layer rules) 148 above the ground under it. A step over
// the edge is as impassable as the wall's cells are to a unit below; a unit on the ground is still
// kept out of the wall.
TEST_F(UnitRoutesTest, AlongTheWallWalkBetweenItsEdges) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    ScopedValue<uint32_t> flags{g_dwGameFlags, g_dwGameFlags | 0x8000};
    ReloadFieldAs(v);
    const bool bBrask = v == EGameVariant::Brask;
    CTerrain* wall = m_bf->FindTerrainObjectAtPoint(CPoint2i(4000, 200), false, TERRAIN_WALL_WALK);
    ASSERT_NE(wall, nullptr);
    auto top = [&](CPoint2i p) { return bBrask ? Ground(p) + 148.0 : wall->GetHeightAt(p); };
    const CPoint2i start(3600, 200), target(4400, 220);
    CUnit* u = PutOnWallTop(start);
    ASSERT_EQ(u->GetLayer(), 2) << VariantName(v);
    ASSERT_DOUBLE_EQ(u->m_dAltitude, top(start)) << VariantName(v);

    // The walk's own cells do not hold the unit; its edges do.
    const CRect2i body(-5, -5, 5, 5);
    EXPECT_EQ(m_bf->GetBlockageFlags(body.Translated(CPoint2i(3700, 200)), u) & 0x8000, 0u)
        << VariantName(v);
    for (CPoint2i over : {CPoint2i(3700, kNorthWallTop - 3), CPoint2i(3700, kNorthWallBottom + 3)})
      EXPECT_NE(m_bf->GetBlockageFlags(body.Translated(over), u) & 0x8000, 0u) << VariantName(v);
    CUnit* below = Put(CPoint2i(3700, 280));
    EXPECT_NE(m_bf->GetBlockageFlags(body.Translated(CPoint2i(3700, 230)), below) & 0x8000, 0u)
        << VariantName(v);
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), below);

    Send(u, {target});
    const int nFrames = Walk(u, 600, [&](int nFrame) {
      const CPoint2i p = u->m_ptPosition;
      ASSERT_EQ(u->GetLayer(), 2) << VariantName(v) << " " << nFrame;
      ASSERT_DOUBLE_EQ(u->m_dAltitude, top(p)) << VariantName(v) << " " << nFrame;
      ASSERT_TRUE(p.m_nY >= kNorthWallTop && p.m_nY <= kNorthWallBottom)
          << VariantName(v) << " " << nFrame << ": " << p.m_nY;
    });
    EXPECT_EQ(u->m_Action.GetType(), 0) << VariantName(v) << " after " << nFrames;
    EXPECT_TRUE(u->IsNear(target, 16, false)) << VariantName(v);
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
    u->m_bOnField = false;
    m_units.clear();
  }
}

// In the gateway under the south wall, whose piece spans it (Ulvo): a unit coming on the ground
// stays on the ground below the wall's top; one coming from a raised top (the stairs' bit) steps
// onto it, and so does a unit placed there before its first height.
TEST_F(UnitRoutesTest, UnderTheWallInTheGatewayOnItsTopFromAbove) {
  ReloadFieldAs(EGameVariant::Ulvo);
  CTerrain* south = m_bf->FindTerrainObjectAtPoint(CPoint2i(3000, 2520), false, TERRAIN_WALL_WALK);
  ASSERT_NE(south, nullptr);
  const CPoint2i from(4000, 2460), gateway(4000, 2510);
  struct Case {
    uint32_t dwState;
    bool bPlaced;
    bool bOnTop;
  };
  for (const Case& c : {Case{0, false, false}, Case{0x20, false, true}, Case{0, true, true}}) {
    CUnit* u = Put(from, c.dwState);
    u->m_dAltitude = c.dwState ? south->GetHeightAt(gateway) - 20.0 : Ground(from);
    u->m_dPrevAltitude = c.bPlaced ? -5000.0 : u->m_dAltitude;
    u->SetPosition(CVector2d(gateway), true, true);
    u->m_dwCellFlags = m_bf->GetBlockageFlags(u->m_rcBody.Translated(gateway), u);
    ASSERT_NE(u->m_dwCellFlags & 0x40000000, 0u) << "the wall's piece lies under the gateway";
    u->UpdateAltitude();
    EXPECT_EQ((u->m_dwStateFlags & 0x10) != 0, c.bOnTop) << c.dwState << " " << c.bPlaced;
    EXPECT_DOUBLE_EQ(u->m_dAltitude, c.bOnTop ? south->GetHeightAt(gateway) : Ground(gateway))
        << c.dwState << " " << c.bPlaced;
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
  }
}

// Along the north wall's walk onto the north-east corner tower (Ulvo): the castle stands on level
// ground, the tower's top is level with the walls' tops, and the unit walks onto it at that height.
TEST_F(UnitRoutesTest, AlongTheWallWalkOntoTheCornerTower) {
  ReloadFieldAs(EGameVariant::Ulvo);
  const CPoint2i corner(5160, 200);
  CTerrain* wall = m_bf->FindTerrainObjectAtPoint(CPoint2i(4000, 200), false, TERRAIN_WALL_WALK);
  CTerrain* tower = m_bf->FindTerrainObjectAtPoint(corner, false, TERRAIN_WALL_STEP);
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(tower, nullptr);
  const double dWallTop = wall->GetHeightAt(corner);
  EXPECT_DOUBLE_EQ(Ground(corner) + 148.0, dWallTop) << "the corner's ground is the wall's";
  EXPECT_NEAR(tower->GetHeightAt(corner), dWallTop, 1.0);
  CUnit* u = PutOnWallTop(CPoint2i(4400, 200));
  Send(u, {corner});
  (void)Walk(u, 600, [&](int nFrame) {
    ASSERT_EQ(u->GetLayer(), 2) << nFrame;
    ASSERT_NEAR(u->m_dAltitude, dWallTop, 1.0) << nFrame;
  });
  EXPECT_EQ(u->m_Action.GetType(), 0);
  EXPECT_TRUE(u->IsNear(corner, 16, false));
  EXPECT_DOUBLE_EQ(u->m_dAltitude, tower->GetHeightAt(u->m_ptPosition));
}

// The south gateway under the wall (y) and the gate's span across it (x).
constexpr int kSouthWallTop = 2480;
constexpr int kSouthWallBottom = 2560;
constexpr int kGateLeft = 3840;
constexpr int kGateRight = 4160;

// The gate as the battle builds it (Ulvo): its top spans the gateway, on the ground only its two
// leaves stand, one at either end, and the passage between them is open. A unit on the ground in
// the passage is in the gate's passage zone and free; one whose body meets a leaf is held.
TEST_F(UnitRoutesTest, TheOpenGateHoldsAGroundUnitOnlyAtItsLeaves) {
  ReloadFieldAs(EGameVariant::Ulvo);
  CTerrain* gate = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if (!gate && t->IsGateRoof()) gate = t;
  ASSERT_NE(gate, nullptr);
  const CRect2i span(kGateLeft, kSouthWallTop, kGateRight, kSouthWallBottom);
  CRect2iList top, ground;
  gate->GetBlockedRects(&top, -1, 2);
  ASSERT_EQ(top.m_lstRects.size(), 1u);
  EXPECT_TRUE(top.m_lstRects.front().SameSides(span));
  gate->GetBlockedRects(&ground, -1, 1);
  const std::list<CRect2i>& leaves = ground.m_lstRects;
  ASSERT_EQ(leaves.size(), 2u);
  const CRect2i west = leaves.front(), east = leaves.back();
  EXPECT_EQ(west.GetLeft(), kGateLeft);
  EXPECT_EQ(east.GetRight(), kGateRight);
  for (const CRect2i& leaf : leaves) {
    EXPECT_EQ(leaf.GetTop(), kSouthWallTop);
    EXPECT_EQ(leaf.GetBottom(), kSouthWallBottom);
  }
  EXPECT_GE(east.GetLeft() - west.GetRight(), 80) << "an open passage between the leaves";

  CUnit* u = Put(CPoint2i(4000, 2860));
  const CRect2i body = u->m_rcMoveBody;
  struct Case {
    CPoint2i at;
    bool bZone, bHeld;
  };
  const int yMid = (kSouthWallTop + kSouthWallBottom) / 2;
  for (const Case& c : {Case{{4000, yMid}, true, false},
                        Case{{west.GetRight() + body.GetRight() + 2, yMid}, true, false},
                        Case{{west.GetRight(), yMid}, true, true},
                        Case{{east.GetLeft() + 1, yMid}, true, true},
                        Case{{kGateLeft + 20, yMid}, true, true},
                        Case{{4000, 2660}, false, false}}) {
    const uint32_t f = m_bf->GetBlockageFlags(body.Translated(c.at), u);
    EXPECT_EQ((f & 0x4000000) != 0, c.bZone) << c.at.m_nX << "," << c.at.m_nY;
    EXPECT_EQ((f & 0x8000) != 0, c.bHeld) << c.at.m_nX << "," << c.at.m_nY;
  }
}

// The gate of the south wall as the battle builds it (Brask) is a gate part that stands shut: its
// shut state holds one rectangle, the gateway's span, and every path cell under it is closed, so
// a step into it is refused and a unit sent from the road before the gate to a point inside goes
// up to the gate and never stands in it. Once the gate is broken its cells open, the ground leads
// through, and the unit walks in.
TEST_F(UnitRoutesTest, TheShutSouthGateKeepsAUnitOutUntilItIsBroken) {
  CTerrain* gate = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if (!gate && t->IsGate() && (t->m_dwType & TERRAIN_FLAGS)) gate = t;
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(gate->IsIntact());
  EXPECT_TRUE(gate->m_bDestructible);
  CRect2iList shut;
  gate->GetBlockedRects(&shut, 0, 1);
  ASSERT_EQ(shut.m_lstRects.size(), 1u);
  CRect2i span = shut.m_lstRects.front();
  span.Normalize();
  EXPECT_TRUE(span.SameSides(CRect2i(kGateLeft, kSouthWallTop, kGateRight, kSouthWallBottom)));
  const CPathMapInformation& map = m_bf->m_Info.m_PathController[0].m_PathMap;
  auto spanPassable = [&](bool bPassable) {
    for (int x = span.GetLeft(); x < span.GetRight(); x += 8)
      for (int y = span.GetTop(); y < span.GetBottom(); y += 8)
        ASSERT_EQ(map.IsPointPassable(CPoint2i(x, y)), bPassable) << x << "," << y;
  };
  ASSERT_NO_FATAL_FAILURE(spanPassable(false));
  EXPECT_TRUE(map.IsPointPassable(CPoint2i(4000, kSouthWallBottom + 20))) << "the road before it";
  EXPECT_TRUE(map.IsPointPassable(CPoint2i(4000, kSouthWallTop - 20))) << "the bailey behind it";

  CUnit* u = Put(CPoint2i(4000, 2860));
  const CRect2i body = u->m_rcMoveBody;
  const uint32_t f = m_bf->GetBlockageFlags(body.Translated(span.GetCentre()), u);
  EXPECT_EQ(f & 0x1008000, 0x1008000u) << "a step into the gate is a step onto closed ground";
  const CPoint2i inside(4000, 2260);
  Send(u, {inside});
  int nClosest = u->m_ptPosition.m_nY;
  for (int nFrame = 1; nFrame <= 600; ++nFrame) {
    ++g_nBattleFrameCounter;
    (void)u->Action();
    ASSERT_FALSE(span.Contains(u->m_ptPosition))
        << nFrame << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
    nClosest = std::min(nClosest, u->m_ptPosition.m_nY);
  }
  EXPECT_GE(u->m_ptPosition.m_nY, kSouthWallBottom) << "still outside the castle";
  EXPECT_LT(nClosest, kSouthWallBottom + 80) << "it went up to the gate";

  // Broken, the gate falls out of the way: its cells open once its broken look is shown.
  (void)gate->ApplyDamage(gate->m_nHitPoints, nullptr);
  for (int n = 0; n < 1000 && gate->m_nState == 0; ++n) {
    ++g_nBattleFrameCounter;
    gate->TurnTowardTargetAngles();
    gate->Action();
  }
  ASSERT_NE(gate->m_nState, 0);
  ASSERT_NO_FATAL_FAILURE(spanPassable(true));
  CPt2iList path;
  EXPECT_TRUE(m_bf->GetUnitPath(u->m_ptPosition, inside, &path, 1, false, false, nullptr));
  EXPECT_EQ(path.GetLast(), inside);
  Send(u, {inside});
  for (int nFrame = 1; nFrame <= 600 && u->m_ptPosition.m_nY >= kSouthWallTop; ++nFrame) {
    ++g_nBattleFrameCounter;
    (void)u->Action();
  }
  EXPECT_LT(u->m_ptPosition.m_nY, kSouthWallTop) << "in through the broken gate";
}

// The same gate swung open by its holders and shut again. Open, its shut rectangle blocks
// nothing: its cells are open and a step into it is free. Told to shut while a unit stands in
// its passage, it stays open until the unit is out; then it shuts, its cells close again, and a
// unit sent through from the road before it comes up to it and never stands in it.
TEST_F(UnitRoutesTest, TheSwungOpenGateLetsUnitsThroughOnlyWhileItIsOpen) {
  CTerrain* gate = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if (!gate && t->IsGate() && (t->m_dwType & TERRAIN_FLAGS)) gate = t;
  ASSERT_NE(gate, nullptr);
  const CRect2i span(kGateLeft, kSouthWallTop, kGateRight, kSouthWallBottom);
  const CPathMapInformation& map = m_bf->m_Info.m_PathController[0].m_PathMap;
  auto spanPassable = [&](bool bPassable) {
    for (int x = span.GetLeft(); x < span.GetRight(); x += 8)
      for (int y = span.GetTop(); y < span.GetBottom(); y += 8)
        ASSERT_EQ(map.IsPointPassable(CPoint2i(x, y)), bPassable) << x << "," << y;
  };
  auto stepGate = [&](int nFrames, int nUntilState) {
    for (int n = 0; n < nFrames && gate->m_nState != nUntilState; ++n) {
      ++g_nBattleFrameCounter;
      gate->TurnTowardTargetAngles();
      gate->Action();
    }
  };
  CUnit* u = Put(CPoint2i(4000, 2860));
  const CRect2i body = u->m_rcMoveBody;
  // In the passage beside the gate's post flag (a flag to take, which its middle holds).
  const CPoint2i passage(3900, 2520);
  constexpr uint32_t kStopsAStep = 0x4000 | 0x8000;  // a gate to strike, closed ground

  gate->SetDamageState(1);
  stepGate(1000, 1);
  ASSERT_EQ(gate->m_nState, 1);
  ASSERT_TRUE(gate->IsIntact());
  ASSERT_NO_FATAL_FAILURE(spanPassable(true));
  EXPECT_EQ(m_bf->GetBlockageFlags(body.Translated(passage), u) & kStopsAStep, 0u);

  u->SetPosition(CVector2d(passage), true, true);
  gate->SetDamageState(0);
  stepGate(300, 0);
  EXPECT_EQ(gate->m_nState, 1) << "it does not shut on the unit in its passage";
  ASSERT_NO_FATAL_FAILURE(spanPassable(true));

  u->SetPosition(CVector2d(CPoint2i(4000, 2860)), true, true);
  stepGate(1000, 0);
  ASSERT_EQ(gate->m_nState, 0);
  ASSERT_NO_FATAL_FAILURE(spanPassable(false));
  EXPECT_NE(m_bf->GetBlockageFlags(body.Translated(passage), u) & kStopsAStep, 0u);
  Send(u, {CPoint2i(4000, 2260)});
  for (int nFrame = 1; nFrame <= 600; ++nFrame) {
    ++g_nBattleFrameCounter;
    (void)u->Action();
    ASSERT_FALSE(span.Contains(u->m_ptPosition))
        << nFrame << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
  }
}

// The east wall's walk, which the set-up built from the wall's mesh, lies within what keeps a
// unit on the ground out: sent from outside at a point just inside the wall, the unit comes up to
// the wall's face and never stands on the walk's ground.
TEST_F(UnitRoutesTest, AGroundUnitStopsAtAWallsFaceNotOnItsWalk) {
  CTerrain* east = m_bf->FindTerrainObjectAtPoint(CPoint2i(5160, 1400), false, TERRAIN_WALL_WALK);
  ASSERT_NE(east, nullptr);
  ASSERT_FALSE(east->m_lstBlockedRects.IsEmpty());
  const CRect2i walk = east->m_lstBlockedRects.GetBoundingRect();
  CUnit* u = Put(CPoint2i(5440, 1400));
  Send(u, {CPoint2i(4900, 1400)});
  (void)Walk(u, 600, [&](int nFrame) {
    ASSERT_FALSE(walk.Contains(u->m_ptPosition))
        << nFrame << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
  });
  EXPECT_LE(u->m_ptPosition.m_nX, walk.GetRight() + 16) << "it came up to the wall";
  EXPECT_EQ(u->GetLayer(), 1);
}

// The west wall's top carries a unit as far as the wall piece stands (Ulvo): the shape taken
// from its mesh reaches a little past the piece on either side, where a unit would no longer keep
// the wall's height.
TEST_F(UnitRoutesTest, TheWallsTopEndsWhereThePieceStands) {
  ReloadFieldAs(EGameVariant::Ulvo);
  CTerrain* west = m_bf->FindTerrainObjectAtPoint(CPoint2i(2840, 1400), false, TERRAIN_WALL_WALK);
  ASSERT_NE(west, nullptr);
  CRect2i piece = CTerrain::GetBoundingRect(west->BlockedRects(-1, 2));
  piece.Normalize();
  ASSERT_TRUE(west->StructureContains(CPoint2i(piece.GetRight() + 8, 1400)))
      << "the mesh's shape reaches past the piece";
  double h = 0.0;
  EXPECT_TRUE(m_bf->GetStructureTopAt(CPoint2i(piece.GetRight() - 8, 1400), &h));
  EXPECT_DOUBLE_EQ(h, west->GetHeightAt(CPoint2i(piece.GetRight() - 8, 1400)));
  for (int x : {piece.GetLeft() - 8, piece.GetRight() + 8})
    EXPECT_FALSE(m_bf->GetStructureTopAt(CPoint2i(x, 1400), &h)) << x;
}

// From the west wall's top into the bailey (Ulvo): the ground's path map closes the walls' cells,
// so the route runs along the tops to the stairs against the north wall, down them and over the
// ground. Every turn of it up there lies on the walk; it comes down only at the stairs' foot.
// Between two points of the tops the route stays up there; from the ground there is none.
TEST_F(UnitRoutesTest, FromTheWallTopAlongTheWalkAndDownTheStairs) {
  ReloadFieldAs(EGameVariant::Ulvo);
  CTerrain* stairs = FindKind(TERRAIN_STAIRS);
  ASSERT_NE(stairs, nullptr);
  const CRect2i steps = stairs->m_lstBlockedRects.IsEmpty()
                            ? CTerrain::GetBoundingRect(stairs->BlockedRects(-1, 1))
                            : stairs->m_lstBlockedRects.GetBoundingRect();
  const CPoint2i west(2840, 1400), bailey(3400, 900), northWalk(4600, 200);
  CPt2iList route;
  ASSERT_TRUE(m_bf->GetUnitPath(west, bailey, &route, 2, false, false, nullptr));
  ASSERT_GE(route.GetCount(), 4);
  EXPECT_EQ(route.GetFirst(), west);
  EXPECT_EQ(route.GetLast(), bailey);
  bool bDown = false;
  CPoint2i foot;
  for (const CPoint2i& p : route.m_lstPoints) {
    if (p == west || m_bf->m_WallWalk.IsWalkable(p)) continue;
    bDown = true;
    foot = p;
    break;
  }
  ASSERT_TRUE(bDown);
  CRect2i beside = steps;
  beside.Normalize();
  beside.Inflate(4 * CWallWalkMap::kStep, 4 * CWallWalkMap::kStep);
  EXPECT_TRUE(beside.Contains(foot))
      << "comes down off the stairs: " << foot.m_nX << "," << foot.m_nY;
  EXPECT_LT(foot.m_nX, (steps.GetLeft() + steps.GetRight()) / 2) << "at their low end";
  EXPECT_TRUE(m_bf->m_Info.m_PathController[0].m_PathMap.IsPointPassable(foot));

  route.RemoveAll();
  ASSERT_TRUE(m_bf->GetUnitPath(west, northWalk, &route, 2, false, false, nullptr));
  for (const CPoint2i& p : route.m_lstPoints)
    EXPECT_TRUE(m_bf->m_WallWalk.IsWalkable(p) || p == west || p == northWalk)
        << p.m_nX << "," << p.m_nY;
  EXPECT_EQ(route.GetLast(), northWalk);

  CPt2iList walk;
  CPoint2i exit;
  bool bLeaves = true;
  EXPECT_FALSE(m_bf->m_WallWalk.FindWalk(bailey, west, &walk, &exit, &bLeaves))
      << "no walk on the tops starts on the ground";
}

// A unit on the west wall's top ordered into the bailey walks there: along the walk at the
// wall's height, onto the stairs and down them, and arrives on the ground without a fall.
TEST_F(UnitRoutesTest, AUnitOnTheWallTopWalksDownIntoTheBailey) {
  ReloadFieldAs(EGameVariant::Ulvo);
  const CPoint2i start(2840, 1400), target(3400, 900);
  CUnit* u = PutOnWallTop(start);
  ASSERT_EQ(u->GetLayer(), 2);
  Order(u, 1, target);
  ASSERT_FALSE(u->m_bPathInvalid) << "a route was found";
  int nOnWall = 0, nOnStairs = 0, nFrame = 0;
  double dPrev = u->m_dAltitude;
  while (nFrame < 3000 && !(u->m_OrderList.IsEmpty() && u->IsNear(target, 16, false))) {
    ++nFrame;
    ++g_nBattleFrameCounter;
    (void)u->Action();
    if (u->m_dwStateFlags & 0x10) ++nOnWall;
    if (u->m_dwStateFlags & 0x20) ++nOnStairs;
    ASSERT_EQ(u->m_dwStateFlags & 0x8, 0u) << "falling at frame " << nFrame;
    ASSERT_LE(std::fabs(u->m_dAltitude - dPrev), 50.0)
        << "frame " << nFrame << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
    dPrev = u->m_dAltitude;
  }
  EXPECT_TRUE(u->IsNear(target, 16, false))
      << "after " << nFrame << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
  EXPECT_GT(nOnWall, 100) << "along the walk";
  EXPECT_GT(nOnStairs, 10) << "down the stairs";
  EXPECT_EQ(u->GetLayer(), 1);
  EXPECT_DOUBLE_EQ(u->m_dAltitude, Ground(u->m_ptPosition));
}

}  // namespace
