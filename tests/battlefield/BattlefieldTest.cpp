#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine3d/FrameData.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "shell/GameFlags.h"
#include "support/TerrainFixtures.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"
#include "units/FireObj.h"
#include "units/WaterWaveObj.h"

using namespace sampledata;

namespace {

// The build writes both sample battlefields once; every test links them into its own working
// folder.
class BattlefieldTest : public WorkDirTest {
 protected:
  static void SetUpTestSuite() { s_strSampleDir = SharedSampleSetDir(); }
  void SetUp() override {
    std::filesystem::create_directory_symlink(s_strSampleDir + "/Brask", "Brask");
    g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_BRASK;
    SeedRandomStream(0, 12345);
  }
  ~BattlefieldTest() override { g_dwGameFlags = m_dwOldFlags; }

  std::unique_ptr<CBattlefield> Load(const char* name) {
    auto bf = std::make_unique<CBattlefield>();
    EXPECT_TRUE(bf->Init(name));
    return bf;
  }

  // The castle structures as the battle's castle set-up builds them from the placement records:
  // each record's rectangles are the ground and the structure rectangles.
  static void AddCastle(CBattlefield& bf) {
    for (const CTerrainObjRecord* rec : bf.m_Info.m_TerrainObjRecords.m_lstRecords) {
      if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || rec->m_lstRects.IsEmpty()) continue;
      auto* t = new CTerrain(rec->m_nTypeID, rec->m_nID, rec->m_Orientation, rec->m_ptPosition,
                             CPoint2i(-1000, -1000));
      t->m_dwType = rec->m_dwType;
      std::vector<CRect2i> rects(rec->m_lstRects.m_lstRects.begin(),
                                 rec->m_lstRects.m_lstRects.end());
      SetStateRects(t, 1, 0, rects);
      for (const CRect2i& r : rects) t->m_lstBlockedRects.AddTail(r);
      t->m_bRectFlag = true;
      bf.AddTerrainObject(t);
    }
    bf.FinalizeTerrain();
  }

  CUnit* NewUnit(int nArmyIndex, CPoint2i pos) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_nArmyIndex = nArmyIndex;
    u->m_ptPosition = pos;
    return u;
  }

  // Every cell entry of the unit, over the whole grid.
  static int CountEntries(const CBattlefield& bf, const CUnit* u) {
    int n = 0;
    for (int c = 0; c < bf.GetColumnCount(); ++c)
      for (int r = 0; r < bf.GetRowCount(); ++r) n += bf.GetCell(c, r)->CountUnit(u);
    return n;
  }
  static int CellsOf(const CBattlefield& bf, const CRect2i& rc) {
    const CBattlefieldCellRange range = bf.GetCellRange(rc);
    if (range.nLastColumn < range.nFirstColumn || range.nLastRow < range.nFirstRow) return 0;
    return (range.nLastColumn - range.nFirstColumn + 1) * (range.nLastRow - range.nFirstRow + 1);
  }

  uint32_t m_dwOldFlags = g_dwGameFlags;
  std::vector<std::unique_ptr<CUnit>> m_units;
  static std::string s_strSampleDir;
};
std::string BattlefieldTest::s_strSampleDir;

TEST_F(BattlefieldTest, InitLoadsDescriptionGridAndFreeZones) {
  // Each sample field reads every side file for what its description lacks: the battle logs no
  // file it could not load.
  for (const char* name : {kCastleFieldName, kOpenFieldName}) {
    SCOPED_TRACE(name);
    ScopedLogFile log(LOG_ERROR);
    auto field = Load(name);
    // The free zones are the open bands of the field's own grid.
    const CPathMapInformation& map = field->m_Info.m_PathController[0].m_PathMap;
    CRect2iList found;
    map.BuildOpenBands(found);
    ASSERT_FALSE(found.IsEmpty());
    ASSERT_EQ(map.m_OpenBands.GetCount(), found.GetCount());
    EXPECT_TRUE(std::equal(found.m_lstRects.begin(), found.m_lstRects.end(),
                           map.m_OpenBands.m_lstRects.begin(),
                           [](const CRect2i& a, const CRect2i& b) { return a.SameSides(b); }));
    EXPECT_EQ(log.Text().find("could not load"), std::string::npos) << log.Text();
  }
  auto bf = Load(kOpenFieldName);
  EXPECT_EQ(bf->m_nWidth, kFieldSize);
  EXPECT_EQ(bf->m_nHeight, kFieldSize);
  EXPECT_EQ(bf->m_nCellSide, 80);
  EXPECT_EQ(bf->GetColumnCount(), 100);
  EXPECT_EQ(bf->GetRowCount(), 100);
  EXPECT_TRUE(bf->GetBoundsRect().SameSides(CRect2i(0, 0, kFieldSize, kFieldSize)));
  EXPECT_EQ(bf->m_Info.m_nBattlefieldNumber, 16);
  EXPECT_EQ(bf->m_Info.m_PathController[0].m_PathMap.m_OpenBands.GetCount(), 2);
  EXPECT_TRUE(bf->m_Info.m_PathController[0].m_LineIsFreeDB.m_bPresent);
  // The four trees and the ford take their states from the terrain rectangle database.
  EXPECT_EQ(bf->m_Terrain.GetCount(), 5);
  for (const CTerrain* t : bf->m_Terrain.m_lstObjects) {
    EXPECT_EQ(t->m_dwType, TERRAIN_DB_OBJECT);
    ASSERT_NE(t->GetState(0), nullptr);
    EXPECT_EQ(t->GetState(0)->m_lstRects.GetCount(), t->m_nTerrainTypeID == 0 ? 1 : 0);
  }
}

TEST_F(BattlefieldTest, FailedInitLeavesAnEmptyUsableMap) {
  CBattlefield bf;
  EXPECT_FALSE(bf.Init("bttl_data_TerrainData_Brask_F99"));
  EXPECT_FALSE(bf.HasGrid());
  CUnit* u = NewUnit(0, CPoint2i(100, 100));
  bf.UpdateUnitRect(CRect2i(95, 95, 105, 105), u);
  const int draws = GetRandomDrawCount();
  EXPECT_EQ(bf.FindUnitAtPoint(CPoint2i(100, 100)), nullptr);
  EXPECT_EQ(GetRandomDrawCount(), draws);
  CUnitList friends, foes;
  bf.GetUnitsInRect(CRect2i(0, 0, 1000, 1000), &friends, &foes, 0);
  EXPECT_TRUE(friends.IsEmpty() && foes.IsEmpty());
  EXPECT_FALSE(bf.IsRectBlocked(CRect2i(0, 0, 10, 10), nullptr));
  EXPECT_EQ(bf.FindNearestFreePoint(CPoint2i(10, 10), nullptr, 10000, true),
            CPoint2i(-1000, -1000));
}

TEST_F(BattlefieldTest, CellSideDividesBothExtents) {
  struct Case {
    int w, h, side;
  } cases[] = {{6400, 4800, 64}, {5000, 3000, 50}, {6300, 4900, 70},
               {8000, 8000, 80}, {50, 30, 1},  // width / 100 = 0 starts at 1
               {200, 101, 1},    {0, 100, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CBattlefield::ChooseCellSide(c.w, c.h), c.side) << c.w << "x" << c.h;
  CBattlefield bf;
  bf.InitCellGrid(4900, 6300, 70);
  EXPECT_EQ(bf.GetColumnCount(), 90);
  EXPECT_EQ(bf.GetRowCount(), 70);
}

TEST_F(BattlefieldTest, CellRangesCountEdgesAsInside) {
  CBattlefield bf;
  bf.InitCellGrid(4800, 6400, 64);
  struct Case {
    CRect2i rc;
    CBattlefieldCellRange range;
  } cases[] = {
      {CRect2i(0, 0, 64, 64), {0, 1, 0, 1}},         {CRect2i(0, 0, 0, 0), {0, -1, 0, -1}},
      {CRect2i(6300, 10, 7000, 20), {98, 99, 0, 0}}, {CRect2i(6500, 10, 7000, 20), {101, 99, 0, 0}},
      {CRect2i(-50, -50, -10, -10), {0, -1, 0, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(bf.GetCellRange(c.rc), c.range) << c.rc.ToString();
}

// The strength sums look only at the cells that may hold units: they must count what a walk
// over every unit counts while units come, go and leave cells empty behind them.
TEST_F(BattlefieldTest, StrengthSumsCountEveryUnitWhileCellsFillAndEmpty) {
  // 16 columns of 11 rows: the columns' bits run across the record's 64-bit words.
  CBattlefield bf;
  bf.InitCellGrid(700, 1000, 64);
  const CRect2i rects[] = {
      CRect2i(10, 10, 20, 20),       // inside one cell
      CRect2i(60, 300, 70, 310),     // across a column border
      CRect2i(315, 315, 325, 325),   // across a corner of four cells
      CRect2i(0, 0, 4, 4),           // the field's corner
      CRect2i(990, 690, 1010, 710),  // beyond the far corner
      CRect2i(383, 639, 384, 640),   // ends on a cell's border
      CRect2i(500, 500, 500, 500),   // a point
      CRect2i(700, 64, 705, 64),     // a line on a row border
  };
  std::vector<CUnit*> units;
  for (size_t i = 0; i < std::size(rects); ++i) {
    CUnit* u = NewUnit(static_cast<int>(i % 4), CPoint2i(0, 0));
    u->m_nStrength = 10 + static_cast<int>(i);
    units.push_back(u);
  }
  // The survey's tiling of the field (borders on and off the cells' borders), the whole field,
  // and small areas touching the units' edges.
  std::vector<CRect2i> areas = {CRect2i(0, 0, 1000, 700), CRect2i(64, 64, 64, 64),
                                CRect2i(384, 640, 400, 650)};
  for (int x = 0; x < 1000; x += 83)
    for (int y = 0; y < 700; y += 64) areas.emplace_back(x, y, x + 82, y + 63);
  const auto expectAsWalk = [&](const char* what) {
    for (const CRect2i& area : areas) {
      int nWantFriendly = 0, nWantHostile = 0;
      for (const CUnit* u : units)
        if (u->m_bPresent && u->m_rcUnit.Intersects(area))
          (u->m_nArmyIndex == 1 ? nWantFriendly : nWantHostile) += u->m_nStrength;
      int nFriendly = -1, nHostile = -1;
      (void)bf.GetStrengthRatioInRect(1, area, &nFriendly, nullptr, &nHostile, nullptr);
      EXPECT_EQ(nFriendly, nWantFriendly) << what << ", " << area.ToString();
      EXPECT_EQ(nHostile, nWantHostile) << what << ", " << area.ToString();
    }
  };
  for (size_t i = 0; i < units.size(); ++i) bf.UpdateUnitRect(rects[i], units[i]);
  expectAsWalk("placed");
  // Every unit moves on: the cells they leave are empty, and the sums clear their bits.
  for (size_t i = 0; i < units.size(); ++i)
    bf.UpdateUnitRect(rects[(i + 3) % std::size(rects)].Translated(CPoint2i(128, 64)), units[i]);
  expectAsWalk("moved on");
  // Back to the cells emptied before, one of them put there by the cell itself.
  for (size_t i = 0; i + 1 < units.size(); ++i) bf.UpdateUnitRect(rects[i], units[i]);
  CUnit* last = units.back();
  bf.UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), last);
  last->m_rcUnit = CRect2i(10, 10, 20, 20);
  bf.GetCellAt(CPoint2i(15, 15))->AddUnit(last);
  expectAsWalk("back in emptied cells");
  units[1]->m_bPresent = false;
  expectAsWalk("one absent");
}

TEST_F(BattlefieldTest, RegistrationAndRemovalKeepCellCounts) {
  auto bf = Load(kOpenFieldName);
  CUnit* u = NewUnit(1, CPoint2i(0, 0));
  u->m_pBattlefield = bf.get();
  const CPoint2i steps[] = {{400, 400}, {405, 402}, {479, 479},
                            {480, 480}, {7995, 10}, {4000, 4000}};
  for (const CPoint2i& p : steps) {
    u->SetPosition(p, true);
    EXPECT_EQ(CountEntries(*bf, u), CellsOf(*bf, u->m_rcUnit)) << p.m_nX << "," << p.m_nY;
    EXPECT_EQ(bf->GetCellAt(p)->CountUnit(u), 1);
  }
  bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
  EXPECT_EQ(CountEntries(*bf, u), 0);
  EXPECT_TRUE(u->m_rcUnit.SameSides(CRect2i(3995, 3995, 4005, 4005)));
  // A unit filed in a cell twice leaves it completely.
  bf->UpdateUnitRect(CRect2i(3995, 3995, 4005, 4005), u);
  bf->GetCellAt(CPoint2i(4000, 4000))->AddUnit(u);
  u->SetPosition(CPoint2i(6000, 6000), true);
  EXPECT_EQ(CountEntries(*bf, u), CellsOf(*bf, u->m_rcUnit));
  EXPECT_EQ(bf->GetCellAt(CPoint2i(4000, 4000))->CountUnit(u), 0);
}

TEST_F(BattlefieldTest, QueriesReturnExactlyTheUnitsAndObjectsInside) {
  auto bf = Load(kCastleFieldName);
  AddCastle(*bf);
  ASSERT_EQ(bf->m_Terrain.GetCount(), 34)
      << "18 castle pieces, the pond, 10 posts, the palisade and four houses";
  std::srand(7);
  for (int i = 0; i < 200; ++i) {
    CUnit* u = NewUnit(i % 4, CPoint2i(std::rand() % kFieldSize, std::rand() % kFieldSize));
    u->m_pBattlefield = bf.get();
    u->m_bPresent = (i % 13) != 0;
    u->m_nStrength = 1 + i * 7;
    u->SetPosition(u->m_ptPosition, true);
  }
  // The strength sums must count a unit listed in several cells once.
  int nSpanning = 0;
  for (auto& u : m_units) nSpanning += u->m_bPresent && CellsOf(*bf, u->m_rcUnit) > 1;
  ASSERT_GT(nSpanning, 0);
  const CRect2i areas[] = {CRect2i(2700, 2700, 3000, 3000), CRect2i(0, 0, 8000, 8000),
                           CRect2i(3839, 5100, 3841, 5119), CRect2i(4000, 4000, 4000, 4000),
                           CRect2i(7900, 7900, 9000, 9000), CRect2i(1000, 2000, 5000, 2600)};
  for (const CRect2i& area : areas) {
    CUnitList friends, foes;
    bf->GetUnitsInRect(area, &friends, &foes, 2);
    std::set<CUnit*> want, got;
    int nWantFriendly = 0, nWantHostile = 0;
    for (auto& u : m_units) {
      if (!u->m_bPresent || !u->m_rcUnit.Intersects(area)) continue;
      want.insert(u.get());
      (u->m_nArmyIndex == 2 ? nWantFriendly : nWantHostile) += u->m_nStrength;
    }
    int nFriendly = -1, nHostile = -1;
    (void)bf->GetStrengthRatioInRect(2, area, &nFriendly, nullptr, &nHostile, nullptr);
    EXPECT_EQ(nFriendly, nWantFriendly) << area.ToString();
    EXPECT_EQ(nHostile, nWantHostile) << area.ToString();
    for (CUnit* u : friends.m_lstUnits) {
      EXPECT_EQ(u->m_nArmyIndex, 2);
      EXPECT_TRUE(got.insert(u).second);
    }
    for (CUnit* u : foes.m_lstUnits) {
      EXPECT_NE(u->m_nArmyIndex, 2);
      EXPECT_TRUE(got.insert(u).second);
    }
    EXPECT_EQ(got, want) << area.ToString();

    CTerrainList objs;
    bf->GetTerrainObjectsInRect(area, &objs, 0x4000000 | 0x8000000);
    std::set<CTerrain*> wantT, gotT(objs.m_lstObjects.begin(), objs.m_lstObjects.end());
    for (CTerrain* t : bf->m_Terrain.m_lstObjects)
      if ((t->m_dwType & 0xC000000) && t->BlockedRects(-1, 1).front().Intersects(area))
        wantT.insert(t);
    EXPECT_EQ(gotT, wantT) << area.ToString();
    EXPECT_EQ(objs.GetCount(), static_cast<int>(gotT.size()));
  }
  // Point queries: the unit holding a point, and the objects whose boxes hold it (edges in).
  for (auto& u : m_units) {
    const CPoint2i p = u->m_ptPosition;
    CUnit* found = bf->PeekUnitAtPoint(p);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->m_rcUnit.Contains(p));
  }
  CTerrainList at;
  bf->CollectTerrainObjectsAtPoint(CPoint2i(2880, 240), &at, false, 0xFFFFFFFF, false);
  EXPECT_EQ(at.GetCount(), 3);  // two walls meeting in a corner tower
  EXPECT_EQ(bf->FindTerrainObjectAtPoint(CPoint2i(4000, 1360), false, 0x2)->m_dwType, 0x2u);
  EXPECT_EQ(bf->FindTerrainObjectAtPoint(CPoint2i(4000, 1360), false, 0x4), nullptr);
  EXPECT_EQ(bf->FindTerrainObjectAtPoint(CPoint2i(8000, 4000), false, 0xFFFFFFFF), nullptr);
}

TEST_F(BattlefieldTest, BlockageFlagsNameWhatMeetsARectangle) {
  auto bf = Load(kCastleFieldName);
  AddCastle(*bf);
  CUnit* mover = NewUnit(0, CPoint2i(2000, 2000));
  CUnit* friendUnit = NewUnit(0, CPoint2i(2008, 2000));
  CUnit* enemy = NewUnit(1, CPoint2i(2000, 2300));
  enemy->m_nUnitType = 0;
  CUnit* general = NewUnit(2, CPoint2i(2300, 2300));
  general->m_nUnitType = 8;
  general->m_nUnitNum = 0;
  general->m_nBattID = 0;
  general->m_nDivID = 3;
  for (CUnit* u : {mover, friendUnit, enemy, general}) {
    u->m_pBattlefield = bf.get();
    u->SetPosition(u->m_ptPosition, true);
  }
  struct Case {
    CRect2i rc;
    const CUnit* unit;
    uint32_t flags;
  } cases[] = {
      {CRect2i(1995, 1995, 2005, 2005), mover, 0x2 | 0x40},     // the friend overlaps
      {CRect2i(1995, 2290, 2005, 2300), mover, 0x24 | 0x10},    // an enemy of type 0
      {CRect2i(2290, 2290, 2300, 2300), mover, 0x1008 | 0x10},  // a division general
      // The north wall; the rectangle's bottom edge reaches the wall's impassable path cells.
      {CRect2i(3000, 150, 3010, 160), mover, 0x1 | 0x80000 | 0x40000000 | 0x1008000},
      {CRect2i(3000, 140, 3010, 159), nullptr, 0},
      {CRect2i(3000, 140, 3010, 160), nullptr, 0x1 | 0x80000 | 0x40000000 | 0x1008000},
      {CRect2i(1995, 2290, 2005, 2300), nullptr, 0},  // no unit: units ignored
      {CRect2i(4000, 1360, 4010, 1370), mover, 0x1 | 0x10000 | 0x1008000},  // the keep, impassable
      {CRect2i(1000, 1000, 1010, 1010), mover, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bf->GetBlockageFlags(c.rc, const_cast<CUnit*>(c.unit)), c.flags)
        << c.rc.ToString() << std::hex << " "
        << bf->GetBlockageFlags(c.rc, const_cast<CUnit*>(c.unit));
}

TEST_F(BattlefieldTest, SideAndStructureQueries) {
  auto bf = Load(kCastleFieldName);
  AddCastle(*bf);
  CUnit* own = NewUnit(0, CPoint2i(1500, 1500));
  CUnit* foe = NewUnit(1, CPoint2i(1340, 1660));  // south-west of (1500, 1500)
  own->m_nStrength = 300;
  foe->m_nStrength = 100;
  for (CUnit* u : {own, foe}) {
    u->m_pBattlefield = bf.get();
    u->SetPosition(u->m_ptPosition, true);
  }
  int f1 = 0, f2 = 0, h1 = 0, h2 = 0;
  EXPECT_FLOAT_EQ(
      bf->GetStrengthRatioInRect(0, CRect2i(1300, 1300, 1700, 1700), &f1, &f2, &h1, &h2), 0.75f);
  EXPECT_EQ(f1 + f2 + h1 + h2, 800);
  EXPECT_FLOAT_EQ(bf->GetStrengthRatioInRect(0, CRect2i(1450, 1450, 1550, 1550), nullptr, nullptr,
                                             nullptr, nullptr),
                  1.0f);
  EXPECT_FLOAT_EQ(bf->GetStrengthRatioInRect(0, CRect2i(100, 100, 200, 200), nullptr, nullptr,
                                             nullptr, nullptr),
                  0.5f);
  for (int dir = 0; dir < 8; ++dir) {
    CUnitList ahead;
    bf->GetEnemyUnitsAhead(COrientation(8, dir), 200, CPoint2i(1500, 1500), 0, &ahead);
    EXPECT_EQ(ahead.Contains(foe), dir == 5) << dir;  // box (x - b, y, x, y + b)
    EXPECT_FALSE(ahead.Contains(own));
  }
  CUnitList inCircle, hostile;
  bf->GetUnitsInCircle(CRect2i(1300, 1300, 1700, 1700), &inCircle, &hostile, 0, true, true);
  EXPECT_TRUE(inCircle.Contains(own));
  EXPECT_TRUE(hostile.Contains(foe));
  // The keep (kind 0x2) at its structure rectangle; walls by level 2, edges included.
  CTerrainList keep, walls, none;
  EXPECT_TRUE(bf->GetKind7StructureAtPoint(CPoint2i(4320, 1680), &keep));
  EXPECT_FALSE(bf->GetKind7StructureAtPoint(CPoint2i(4321, 1680), &none));
  bf->GetTerrainObjectsAtPoint(CPoint2i(2880, 240), &walls, false, false, 2);
  EXPECT_EQ(walls.GetCount(), 3);
  EXPECT_FALSE(bf->GetStructureAtPoint(CPoint2i(2880, 240), &none));  // Brask: no upper layer
}

TEST_F(BattlefieldTest, FindUnitAtPointDrawsOncePerCallPeekNever) {
  auto bf = Load(kOpenFieldName);
  CUnit* a = NewUnit(0, CPoint2i(1000, 1000));
  CUnit* b = NewUnit(3, CPoint2i(1002, 1002));
  for (CUnit* u : {a, b}) {
    u->m_pBattlefield = bf.get();
    u->SetPosition(u->m_ptPosition, true);
  }
  std::set<CUnit*> seen;
  for (int i = 0; i < 20; ++i) {
    const int before = GetRandomDrawCount();
    seen.insert(bf->FindUnitAtPoint(CPoint2i(1001, 1001)));
    EXPECT_EQ(GetRandomDrawCount(), before + 1);
  }
  EXPECT_EQ(seen, (std::set<CUnit*>{a, b}));
  const int before = GetRandomDrawCount();
  EXPECT_EQ(bf->PeekUnitAtPoint(CPoint2i(1001, 1001)), a);
  EXPECT_EQ(GetRandomDrawCount(), before);
}

TEST_F(BattlefieldTest, NearestFreePointIsTheNearestFreeCell) {
  auto bf = Load(kOpenFieldName);
  CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
  // Clear target: unchanged, also beyond the map over a clear edge cell.
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(100, 100), 10000), CPoint2i(100, 100));
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(-30, 100), 10000), CPoint2i(-30, 100));
  auto cellCentre = [](int x, int y) { return CPoint2i(x * 80 + 40, y * 80 + 40); };
  // Ring 1: the nearest free cell, though the top row is searched before the right column.
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y) map.SetCellCode(CPoint2i(x, y), PATHMAP_CODE_BLOCKED_A);
  map.SetCellCode(CPoint2i(11, 9), PATHMAP_CODE_CLEAR);
  map.SetCellCode(CPoint2i(11, 10), PATHMAP_CODE_CLEAR);
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(10 * 80 + 5, 10 * 80 + 5), 10000), cellCentre(11, 10));
  // Two cells equally near: the first in ring order.
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(10 * 80 + 40, 10 * 80), 10000), cellCentre(11, 9));
  // Passable but not clear does not count.
  map.SetCellCode(CPoint2i(11, 10), 5);
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(10 * 80 + 5, 10 * 80 + 5), 10000), cellCentre(11, 9));
  // A side cell of ring 2 lies nearer than the only free corner of ring 1.
  map.SetCellCode(CPoint2i(11, 9), PATHMAP_CODE_BLOCKED_A);
  map.SetCellCode(CPoint2i(11, 10), PATHMAP_CODE_BLOCKED_A);
  map.SetCellCode(CPoint2i(11, 11), PATHMAP_CODE_CLEAR);
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(10 * 80 + 5, 10 * 80 + 40), 10000), cellCentre(8, 10));
  for (int x = 8; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y) map.SetCellCode(CPoint2i(x, y), PATHMAP_CODE_CLEAR);
  // A point on a wall one cell thick goes to the side of the wall it lies nearer to, straight
  // across: above the middle of the cell to the cell above, below it to the cell below.
  for (int x = 5; x <= 15; ++x) map.SetCellCode(CPoint2i(x, 20), PATHMAP_CODE_BLOCKED_A);
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(10 * 80 + 40, 20 * 80 + 10), 10000), cellCentre(10, 19));
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(10 * 80 + 40, 20 * 80 + 70), 10000), cellCentre(10, 21));
  for (int x = 5; x <= 15; ++x) map.SetCellCode(CPoint2i(x, 20), PATHMAP_CODE_CLEAR);
  // Above the map, column inside: y kept, x moves to the nearest clear column of the edge row.
  map.SetCellCode(CPoint2i(30, 0), PATHMAP_CODE_BLOCKED_A);
  map.SetCellCode(CPoint2i(29, 0), PATHMAP_CODE_BLOCKED_A);
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(30 * 80 + 10, -100), 10000),
            CPoint2i(31 * 80 + 40, -100));
  // Inside the river: out to the nearest bank.
  const CPoint2i p = bf->GetNearestFreePoint(CPoint2i(1000, 4000), 10000);
  EXPECT_TRUE(map.IsRoadCell(map.PointToCell(p)));
  EXPECT_EQ(bf->GetNearestFreePoint(CPoint2i(1000, 4000), 50), CPoint2i(-1000, -1000));
}

TEST_F(BattlefieldTest, PlacedUnitsStandOnFreeGroundApart) {
  for (const char* name : {kOpenFieldName, kCastleFieldName}) {
    auto bf = Load(name);
    AddCastle(*bf);
    const CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
    std::vector<CUnit*> placed;
    // An army crowded onto one spot by the river bank, one on the castle wall, one at the map edge.
    for (CPoint2i centre : {CPoint2i(2000, 3830), CPoint2i(4000, 200), CPoint2i(7995, 7995)}) {
      for (int i = 0; i < 25; ++i) {
        CUnit* u = NewUnit(i % 2, centre);
        u->m_rcFootprint = CRect2i(-6, -6, 6, 6);
        bf->PlaceUnit(u, centre);
        placed.push_back(u);
      }
    }
    EXPECT_EQ(bf->m_Units.m_lstUnits.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      const CUnit* u = placed[i];
      EXPECT_TRUE(u->m_rcUnit.SameSides(u->GetPlacedFootprint())) << name << " unit " << i;
      EXPECT_TRUE(map.IsRoadCell(map.PointToCell(u->m_ptPosition))) << name << " unit " << i;
      EXPECT_FALSE(bf->IsRectOnImpassableCell(u->m_rcUnit)) << name << " unit " << i;
      for (const CTerrain* t : bf->m_Terrain.m_lstObjects)
        for (const CRect2i& g : t->BlockedRects(-1, 1))
          EXPECT_FALSE(g.Intersects(u->m_rcUnit)) << name << " unit " << i;
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(placed[j]->m_rcUnit.Intersects(u->m_rcUnit)) << name << " " << i << "/" << j;
      EXPECT_EQ(CountEntries(*bf, u), CellsOf(*bf, u->m_rcUnit)) << name << " unit " << i;
    }
  }
}

TEST_F(BattlefieldTest, UnplaceableUnitKeepsItsCellsAndPosition) {
  auto bf = Load(kOpenFieldName);
  CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
  // Every cell passable but none clear: nothing can be placed.
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) map.SetCellCode(CPoint2i(x, y), 5);
  CUnit* u = NewUnit(0, CPoint2i(3000, 3000));
  const int before = GetRandomDrawCount();
  bf->PlaceUnit(u, CPoint2i(3000, 3000));
  EXPECT_EQ(GetRandomDrawCount(), before + 1000);  // 500 trials, two draws each
  EXPECT_EQ(u->m_ptPosition, CPoint2i(3000, 3000));
  EXPECT_TRUE(u->m_rcUnit.SameSides(u->GetPlacedFootprint()));
  EXPECT_EQ(CountEntries(*bf, u), CellsOf(*bf, u->m_rcUnit));
}

TEST_F(BattlefieldTest, FreeSpotSearchEnds) {
  auto bf = Load(kOpenFieldName);
  bool bFound = false;
  CPoint2i p = bf->FindFreeSpotNear(CPoint2i(1000, 1000), &bFound);
  EXPECT_TRUE(bFound);
  EXPECT_EQ(p, CPoint2i(1000, 1000));
  // Near the river's edge: a free square beside it.
  p = bf->FindFreeSpotNear(CPoint2i(1000, 3835), &bFound);
  EXPECT_TRUE(bFound);
  EXPECT_FALSE(bf->IsRectBlocked(CRect2i(p.m_nX - 5, p.m_nY - 5, p.m_nX + 5, p.m_nY + 5), nullptr));
  // In the middle of a wide lake there is none within reach: the search gives up.
  CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) map.SetCellCode(CPoint2i(x, y), PATHMAP_CODE_BLOCKED_B);
  const int before = GetRandomDrawCount();
  p = bf->FindFreeSpotNear(CPoint2i(1200, 1200), &bFound);
  EXPECT_FALSE(bFound);
  EXPECT_EQ(p, CPoint2i(1200, 1200));
  EXPECT_EQ(GetRandomDrawCount() - before, 2 * 133);  // half-widths 3 to 399
}

TEST_F(BattlefieldTest, LineTestsAgreeWithThePathFiles) {
  for (const char* name : {kOpenFieldName, kCastleFieldName}) {
    auto bf = Load(name);
    const CBattlePathController& pc = bf->m_Info.m_PathController[0];
    ASSERT_TRUE(pc.m_LineIsFreeDB.m_bPresent);
    int checked = 0;
    for (int node = 1; node <= pc.GetNodeCount(); node += 3) {
      const CPoint2i from = pc.m_PathMap.CellCentre(pc.m_Graph.GetVertexPosition(node));
      for (int x = 0; x < 100; x += 7) {
        for (int y = 0; y < 100; y += 7) {
          const CPoint2i to = pc.m_PathMap.CellCentre(CPoint2i(x, y));
          EXPECT_EQ(bf->IsLineBlocked(from, to, 2, 1), !pc.IsLineFreeFromNode(node, CPoint2i(x, y)))
              << name << " node " << node << " to " << x << "," << y;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 100);
  }
}

TEST_F(BattlefieldTest, TerrainLineOfSight) {
  auto bf = Load(kCastleFieldName);
  AddCastle(*bf);
  // Across the south wall from outside, up to it, and within its box.
  EXPECT_TRUE(bf->IsLineBlockedByTerrain(CPoint2i(3000, 3360), CPoint2i(3000, 2360)));
  EXPECT_FALSE(bf->IsLineBlockedByTerrain(CPoint2i(3000, 3360), CPoint2i(3000, 2660)));
  EXPECT_FALSE(bf->IsLineBlockedByTerrain(CPoint2i(3000, 2525), CPoint2i(3000, 2518)));  // 7 apart
}

TEST_F(BattlefieldTest, TurnedTargetsFindAClearLine) {
  auto bf = Load(kOpenFieldName);
  const CPoint2i start(1000, 3000);
  COrientation south;
  south.SetHeading(180.0f);
  // A free line keeps its target.
  EXPECT_EQ(bf->AdjustTargetForClearLine(CPoint2i(1500, 2000), start, south), CPoint2i(1500, 2000));
  // Across the river: turned until the line stays on this bank, and the new line is free.
  const CPoint2i target(1000, 5000);
  const CPoint2i turned = bf->AdjustTargetForClearLine(target, start, south);
  EXPECT_NE(turned, target);
  EXPECT_FALSE(bf->IsLineBlocked(start, turned, 1, 1));
  EXPECT_LT(turned.m_nY, 3840);
  // Walled in on every side (a ring of cells two around the start): no turn either way helps,
  // the target stays.
  CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
  for (int x = 73; x <= 77; ++x)
    for (int y = 23; y <= 27; ++y)
      if (x == 73 || x == 77 || y == 23 || y == 27)
        map.SetCellCode(CPoint2i(x, y), PATHMAP_CODE_BLOCKED_A);
  EXPECT_EQ(bf->AdjustTargetForClearLine(CPoint2i(6040, 3640), CPoint2i(6040, 2040), south),
            CPoint2i(6040, 3640));
}

TEST_F(BattlefieldTest, TraceLineMeetsWallsAndUnitsDrawingAsItGoes) {
  auto bf = Load(kCastleFieldName);
  AddCastle(*bf);
  for (CTerrain* t : bf->m_Terrain.m_lstObjects) t->m_anStopPercent = {101};
  // Up to the south wall from outside (its box ends at y 2560): 267 samples with one unit draw each, then
  // the wall's stop roll.
  int before = GetRandomDrawCount();
  CBattlefield::CTraceHit hit =
      bf->TraceLine(CPoint2i(3000, 3360), CPoint2i(3000, 1860), nullptr, 0.0, nullptr, 2);
  ASSERT_NE(hit.pTerrain, nullptr);
  EXPECT_TRUE(hit.pTerrain->m_dwType & 0x4000000);
  EXPECT_EQ(hit.pUnit, nullptr);
  EXPECT_EQ(GetRandomDrawCount() - before, 268);
  // A unit in the way is hit first; the shooter itself is not.
  CUnit* shooter = NewUnit(0, CPoint2i(3000, 3360));
  CUnit* target = NewUnit(1, CPoint2i(3000, 2960));
  for (CUnit* u : {shooter, target}) {
    u->m_pBattlefield = bf.get();
    u->SetPosition(u->m_ptPosition, true);
  }
  hit = bf->TraceLine(CPoint2i(3000, 3360), CPoint2i(3000, 1860), shooter, 0.0, nullptr, 2);
  EXPECT_EQ(hit.pUnit, target);
  // Too high above the unit outside mode 2: the shot passes over it.
  hit = bf->TraceLine(CPoint2i(3000, 3360), CPoint2i(3000, 2760), shooter, 400.0, nullptr, 0);
  EXPECT_EQ(hit.pUnit, nullptr);
  // A wall that stops nothing lets the shot through and says so.
  for (CTerrain* t : bf->m_Terrain.m_lstObjects) t->m_anStopPercent = {0};
  int passed = 0;
  hit = bf->TraceLine(CPoint2i(3000, 2620), CPoint2i(3000, 2320), nullptr, 0.0, &passed, 2);
  EXPECT_EQ(hit.pTerrain, nullptr);
  EXPECT_EQ(passed, 1);
  // Shorter than one step: no sample, no draw.
  before = GetRandomDrawCount();
  hit = bf->TraceLine(CPoint2i(3000, 3360), CPoint2i(3000, 3358), nullptr, 0.0, nullptr, 2);
  EXPECT_EQ(hit.pUnit, nullptr);
  EXPECT_EQ(GetRandomDrawCount(), before);
}

TEST_F(BattlefieldTest, GateRoofsExistOnlyWhereTheVariantHasThem) {
  auto bf = Load(kCastleFieldName);
  auto* roof = new CTerrain(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 50, COrientation(),
                            CPoint2i(4000, 2520), CPoint2i(-1000, -1000));
  roof->m_dwType = TERRAIN_BRIDGE | TERRAIN_GATE;
  SetStateRects(roof, 1, 0, {CRect2i(3840, 2480, 4160, 2560)});
  SetStateRects(roof, 2, 0, {CRect2i(3840, 2480, 4160, 2560)});
  roof->m_lstBlockedRects.AddTail(CRect2i(3840, 2480, 4160, 2560));
  bf->AddTerrainObject(roof);
  bf->FinalizeTerrain();
  EXPECT_EQ(bf->GetGateRoofAt(CPoint2i(4000, 2520), false, 2, 16), nullptr);  // Brask
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO;
  EXPECT_EQ(bf->GetGateRoofAt(CPoint2i(4000, 2520), false, 2, 16), roof);
  EXPECT_EQ(bf->GetGateRoofAt(CPoint2i(4000, 2520), true, 2, 16), roof);
  EXPECT_EQ(bf->GetGateRoofAt(CPoint2i(4000, 2660), true, 2, 16), nullptr);
  // Just outside the shut gate, within the roof's margin: on the ground the roof blocks the line,
  // on the wall-top layer only the path grid does, and it leaves the road before the gate free.
  EXPECT_EQ(bf->GetGateRoofAt(CPoint2i(4000, 2570), false, 2, 16), roof);
  EXPECT_TRUE(bf->IsLineBlocked(CPoint2i(4000, 2570), CPoint2i(4000, 3360), 1, 1));
  EXPECT_FALSE(bf->IsLineBlocked(CPoint2i(4000, 2570), CPoint2i(4000, 3360), 2, 1));
  EXPECT_TRUE(bf->IsLineBlocked(CPoint2i(4000, 2520), CPoint2i(4000, 3360), 2, 1))
      << "the shut gate's cells are closed";
}

TEST_F(BattlefieldTest, RoutesAcrossAGateRoof) {
  auto bf = Load(kCastleFieldName);
  // Gate roofs are of the Ulvo and Pemra castles (the sample files lie in the Brask folder).
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO;
  auto* roof = new CTerrain(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 50, COrientation(),
                            CPoint2i(4000, 2520), CPoint2i(-1000, -1000));
  roof->m_dwType = TERRAIN_BRIDGE | TERRAIN_GATE;
  // On the ground the gate's two pillars block; the roof spans the passage between them.
  SetStateRects(roof, 1, 0, {CRect2i(3840, 2480, 3900, 2560), CRect2i(4100, 2480, 4160, 2560)});
  SetStateRects(roof, 2, 0, {CRect2i(3840, 2480, 4160, 2560)});
  roof->m_lstBlockedRects.AddTail(CRect2i(3840, 2480, 4160, 2560));
  bf->AddTerrainObject(roof);
  bf->FinalizeTerrain();
  const CPoint2i onRoof(4000, 2520), outside(4000, 4360), inside(4000, 2000);
  // From the roof out: through the outer entry point (4000, 2860), the shorter way.
  CPt2iList path;
  EXPECT_TRUE(bf->GetUnitPath(onRoof, outside, &path, 1, true, false, nullptr));
  ASSERT_GE(path.GetCount(), 3);
  EXPECT_EQ(path.GetFirst(), onRoof);
  EXPECT_EQ(*std::next(path.m_lstPoints.begin()), CPoint2i(4000, 2860));
  EXPECT_EQ(path.GetLast(), outside);
  // From inside the castle onto the roof: through the inner entry point (4000, 2260).
  path.RemoveAll();
  EXPECT_TRUE(bf->GetUnitPath(inside, onRoof, &path, 1, false, true, nullptr));
  ASSERT_GE(path.GetCount(), 3);
  EXPECT_EQ(path.GetLast(), onRoof);
  EXPECT_EQ(*std::prev(path.m_lstPoints.end(), 2), CPoint2i(4000, 2260));
  // Both ends on the roof: straight.
  path.RemoveAll();
  EXPECT_TRUE(bf->GetUnitPath(onRoof, CPoint2i(3950, 2510), &path, 1, true, false, nullptr));
  EXPECT_EQ(path.GetCount(), 2);
  // Layer 2 goes straight to the path controller, which finds no way through the shut gate: the
  // path is the straight line.
  path.RemoveAll();
  const bool bFound = bf->GetUnitPath(inside, outside, &path, 2, true, false, nullptr);
  EXPECT_FALSE(bFound);
  EXPECT_EQ(path.GetCount(), 2);
  EXPECT_EQ(path.GetLast(), outside);
  // On the ground the walk goes as near as the ground leads, before the shut gate inside the
  // walls, and from there straight on to the target.
  path.RemoveAll();
  EXPECT_TRUE(bf->GetUnitPath(inside, outside, &path, 1, false, false, nullptr));
  ASSERT_GE(path.GetCount(), 3);
  EXPECT_EQ(path.GetLast(), outside);
  const CPoint2i before = *std::prev(path.m_lstPoints.end(), 2);
  EXPECT_LT(before.m_nY, 2480);
  EXPECT_NEAR(before.m_nX, 4000, 80);
  // The route measure from the controller: the distances from the first point add up.
  EXPECT_GE(bf->GetUnitPathLength(CPoint2i(4000, 360), outside), 4000);
  bool bOrder = false;
  CPt2iList through;
  through.AddTail(CPoint2i(4000, 2260));
  through.AddTail(CPoint2i(4000, 2860));
  EXPECT_TRUE(bf->IsRouteThroughEntrySets(through, &bOrder));
  EXPECT_TRUE(bOrder);
  EXPECT_TRUE(through.IsEmpty());
}

TEST_F(BattlefieldTest, DefencePointsLandOnPassableGround) {
  for (const char* name : {kCastleFieldName, kOpenFieldName}) {
    auto bf = Load(name);
    const CPathMapInformation& map = bf->m_Info.m_PathController[0].m_PathMap;
    // Walls, towers, gate, keep and camp as the battle sets them up, their defence points on their
    // own rectangles' corners and centre lines (mostly inside the walls).
    for (const CTerrainObjRecord* rec : bf->m_Info.m_TerrainObjRecords.m_lstRecords) {
      if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
      auto* t = new CTerrain(rec->m_nTypeID, rec->m_nID, rec->m_Orientation, rec->m_ptPosition,
                             CPoint2i(-1000, -1000));
      t->m_dwType = rec->m_dwType;
      t->m_bDirectional = (rec->m_dwType & 0x4000000) != 0;
      const CRect2i r = rec->m_lstRects.IsEmpty()
                            ? CRect2i(rec->m_ptPosition.m_nX - 150, rec->m_ptPosition.m_nY - 150,
                                      rec->m_ptPosition.m_nX + 150, rec->m_ptPosition.m_nY + 150)
                            : rec->m_lstRects.m_lstRects.front();
      for (const CPoint2i& p : {r.GetTopLeft(), r.GetBottomRight(), r.GetCentre(),
                                CPoint2i(r.GetLeft(), r.GetBottom())})
        t->m_aPointLists[1].AddTail(p);
      t->m_ptDefense = r.GetCentre();
      bf->AddTerrainObject(t);
    }
    ASSERT_FALSE(bf->m_Terrain.IsEmpty()) << name;
    bf->ValidAllDefensePoints();
    for (const CTerrain* t : bf->m_Terrain.m_lstObjects) {
      for (const CPoint2i& p : t->m_aPointLists[1].m_lstPoints)
        EXPECT_TRUE(map.IsPointPassable(p) && bf->GetBoundsRect().Contains(p))
            << name << " " << t->m_nObjectID << " " << p.m_nX << "," << p.m_nY;
      EXPECT_TRUE(map.IsPointPassable(t->m_ptDefense)) << name << " " << t->m_nObjectID;
      EXPECT_EQ(t->m_aPointLists[1].m_ptReference, t->m_ptDefense);
    }
    // The nearest defence point of the group, and the points within reach ordered by distance.
    CPt2iList near;
    const CPoint2i from(4000, 1500);
    const CPoint2i best = bf->GetNearestDefensePoint(from, bf->m_Terrain, &near, 3000, 0, false, 4);
    int bestD = 1 << 30;
    for (CTerrain* t : bf->m_Terrain.m_lstObjects) {
      const double dx = t->GetDefensePoint().m_nX - from.m_nX,
                   dy = t->GetDefensePoint().m_nY - from.m_nY;
      const int d = static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
      if (d <= 3000 && d < bestD) bestD = d;
    }
    if (bestD == 1 << 30) {
      EXPECT_EQ(best, from);
      EXPECT_TRUE(near.IsEmpty());
    } else {
      EXPECT_FALSE(near.IsEmpty());
      double last = -1;
      for (const CPoint2i& p : near.m_lstPoints) {
        const double d = std::hypot(p.m_nX - from.m_nX, p.m_nY - from.m_nY);
        EXPECT_LE(d, 3000.0);
        EXPECT_GE(d, last);
        last = d;
      }
    }
  }
}

TEST_F(BattlefieldTest, SampleCastleFootprintsMatchTheirMeshes) {
  auto bf = Load(kCastleFieldName);
  int pieces = 0;
  for (const CTerrainObjRecord* rec : bf->m_Info.m_TerrainObjRecords.m_lstRecords) {
    if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || !rec->m_pMeshInfo) continue;
    const std::string meshName = rec->m_pMeshInfo->m_strMesh.GetString();
    // The curtain walls, corner towers, gate and keep; the other pieces have shapes of their own.
    if (meshName.rfind("MeshObjCastle_", 0) != 0) continue;
    CMesh mesh;
    mesh.SetFrameCount(1);
    ASSERT_TRUE(mesh.LoadFrame(("Brask/terrain/" + meshName).c_str(), 0, 0)) << meshName;
    const CFrameData* frame = mesh.GetFrame(0);
    ASSERT_NE(frame, nullptr);
    // The pieces stand centred on their place, a wall or a gate longer than it is thick.
    const int halfX = static_cast<int>(std::lround((frame->m_vMax.x - frame->m_vMin.x) / 2));
    const int halfZ = static_cast<int>(std::lround((frame->m_vMax.z - frame->m_vMin.z) / 2));
    ++pieces;
    for (int k = 0; k < 4; ++k) {
      CMeshInst inst;
      inst.m_pMesh = &mesh;
      inst.m_vPosition = CVector3f(static_cast<float>(rec->m_ptPosition.m_nX), 0.0f,
                                   static_cast<float>(rec->m_ptPosition.m_nY));
      inst.m_qOrientation.FromAngleAxis(static_cast<float>(k * M_PI / 2),
                                        CVector3f(0.0f, 1.0f, 0.0f));
      CRect2iList foot;
      ASSERT_TRUE(inst.GetFootprintRects(&foot));
      const CRect2i f = foot.m_lstRects.front();
      const CPoint2i c = inst.GetGroundPoint();
      // A quarter turn swaps the extents.
      const int hx = k % 2 ? halfZ : halfX, hz = k % 2 ? halfX : halfZ;
      EXPECT_TRUE(f.SameSides(CRect2i(c.m_nX - hx, c.m_nY - hz, c.m_nX + hx, c.m_nY + hz)))
          << meshName << " " << k;
      CRect2iList slices;
      inst.GetPieceSlices(k, rec->m_dwType, 0, meshName.c_str(), &slices, 0);
      // The sample pieces carry no named castle mesh: walls, towers and gates take their
      // families' default strips along the footprint's faces, the keep its footprint.
      const size_t want = (rec->m_dwType & 0x2) ? 1u : 2u;
      ASSERT_EQ(slices.m_lstRects.size(), want) << meshName << " " << k;
      // Strips lie on the faces of the footprint widened by one (made even) and snapped to 16.
      CRect2i grid = f;
      grid.Inflate(16, 16);
      for (const CRect2i& r : slices.m_lstRects) {
        EXPECT_TRUE(grid.ContainsInclusive(r.GetTopLeft()) &&
                    grid.ContainsInclusive(r.GetBottomRight()))
            << meshName << " " << k << " " << CRect2i(r).ToString();
        const bool bOnEdge = r.GetLeft() <= f.GetLeft() || r.GetRight() >= f.GetRight() ||
                             r.GetTop() <= f.GetTop() || r.GetBottom() >= f.GetBottom();
        EXPECT_TRUE(bOnEdge) << meshName << " " << k;
      }
      if (want == 1) {
        EXPECT_TRUE(slices.m_lstRects.front().SameSides(f));
      }
    }
  }
  EXPECT_EQ(pieces, 10);
}

TEST_F(BattlefieldTest, KindListsWaterAndCheckpoints) {
  auto bf = Load(kOpenFieldName);
  auto make = [&](uint32_t type, CRect2i rc) {
    auto* t = new CTerrain(1, 0, COrientation(), rc.GetCentre(), CPoint2i(-1000, -1000));
    t->m_dwType = type;
    SetStateRects(t, 1, 0, {rc});
    bf->AddTerrainObject(t);
    return t;
  };
  CTerrain* flag = make(0x100010, CRect2i(100, 100, 120, 120));
  CTerrain* water = make(0x20, CRect2i(0, 3840, 8000, 4160));
  CTerrain* castle = make(0x4000000, CRect2i(500, 500, 600, 520));
  bf->FinalizeTerrain();
  EXPECT_EQ(bf->m_aTerrainByKind[0].GetCount(), 1);
  EXPECT_EQ(bf->m_aTerrainByKind[2].GetCount(), 3);  // the flag twice, the wall once
  EXPECT_TRUE(bf->m_aTerrainByKind[8].Contains(castle));
  EXPECT_TRUE(bf->m_aTerrainByKind[11].Contains(flag));
  EXPECT_TRUE(bf->m_aTerrainByKind[5].Contains(water));
  // One water object in Brask: the whole field is the water area.
  EXPECT_TRUE(bf->m_rcWaterArea.SameSides(bf->GetBoundsRect()));
  CTerrainList found;
  EXPECT_TRUE(bf->GetWaterAtPoint(CPoint2i(8000, 100), &found));
  EXPECT_EQ(found.GetCount(), 1);
  // In Irda the area comes from the wave paths; without any, the object's own rectangles decide.
  g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  bf->UpdateWaterArea();
  EXPECT_TRUE(bf->m_rcWaterArea.SameSides(CRect2i(0, 0, 0, 0)));
  CTerrainList none;
  EXPECT_FALSE(bf->GetWaterAtPoint(CPoint2i(100, 100), &none));
  EXPECT_TRUE(bf->GetWaterAtPoint(CPoint2i(100, 4000), &none));
  EXPECT_EQ(bf->GetCheckpointPosition(3), CPoint2i(BATTLEFIELD_UNSET, BATTLEFIELD_UNSET));
}

CTerrain* AddBurnable(CBattlefield& bf, CRect2i rc, int burnValue) {
  auto* t = new CTerrain(2, 0, COrientation(), rc.GetCentre(), CPoint2i(-1000, -1000));
  // Fires: they burn from a burn time above 500 on.
  t->m_dwType = TERRAIN_FIRE;
  SetStateRects(t, 1, 0, {rc});
  t->m_nHitPoints = 500;
  t->m_nBurnTimer = burnValue;
  t->m_bBurning = burnValue > 0;
  bf.AddTerrainObject(t);
  return t;
}

TEST_F(BattlefieldTest, FiresBurnObjectsAndUnitsAndDieOut) {
  auto bf = Load(kOpenFieldName);
  AddBurnable(*bf, CRect2i(1000, 1000, 1010, 1010), 1000);
  AddBurnable(*bf, CRect2i(1020, 1000, 1030, 1010), 800);
  AddBurnable(*bf, CRect2i(1040, 1000, 1050, 1010), 700);
  CTerrain* downwind =
      AddBurnable(*bf, CRect2i(1220, 1000, 1230, 1010), 0);  // beyond the 200 box, in the wind
  CTerrain* far = AddBurnable(*bf, CRect2i(3000, 3000, 3010, 3010), 0);
  CUnit* inFire = NewUnit(1, CPoint2i(1050, 1050));
  CUnit* outside = NewUnit(2, CPoint2i(1300, 1300));
  // A unit already burning: the fire burns it further and pushes it away from its centre.
  CUnit* aflame = NewUnit(1, CPoint2i(1060, 1040));
  for (CUnit* u : {inFire, outside, aflame}) {
    u->m_pBattlefield = bf.get();
    u->m_nStrength = 250;
    u->SetPosition(u->m_ptPosition, true);
  }
  aflame->m_nBurnTimer = 100;
  bf->m_Weather.m_Current.m_ptWind = CPoint2i(10, 0);  // stretches the wind box 150 to the right
  auto fire = std::make_unique<CFireObj>(0, 0, 0, false);
  fire->SetActive(true);
  fire->m_ptPosition = CPoint2i(1100, 1000);
  fire->m_nOwner = 3;
  CFireObj* f = fire.get();
  bf->m_Weather.m_lstFadeObjs.push_back(std::move(fire));
  auto lonely = std::make_unique<CFireObj>(1, 0, 0, false);
  lonely->SetActive(true);
  lonely->m_ptPosition = CPoint2i(6000, 6000);
  CFireObj* l = lonely.get();
  bf->m_Weather.m_lstFadeObjs.push_back(std::move(lonely));

  bf->ProcessFires();
  EXPECT_NEAR(f->m_dStrength, 0.775, 1e-9);  // S = 2500
  EXPECT_NEAR(f->m_dBrightness, 0.775, 1e-9);
  EXPECT_TRUE(f->IsActive());
  EXPECT_FALSE(l->IsActive());  // no burning object near it
  EXPECT_EQ(downwind->m_nBurnTimer, 10);
  EXPECT_EQ(downwind->m_nLastAttacker, 3);
  EXPECT_EQ(far->m_nBurnTimer, 0);
  EXPECT_EQ(inFire->m_nStrength, 245);
  EXPECT_TRUE(inFire->m_bBurning);
  EXPECT_EQ(outside->m_nStrength, 250);
  EXPECT_FALSE(outside->m_bBurning);
  // Without burn time of its own a unit only loses its share to the fire.
  EXPECT_EQ(inFire->m_nBurnTimer, -1);
  EXPECT_EQ(inFire->m_nStepCooldown, 0);
  // aflame: 2 % (5) off, then its burn: the timer 100 -> 99 costs 0.03 x 99 hit points, and the
  // timer grows by a fifth of what is left; the push puts it on step cooldown.
  EXPECT_LT(aflame->m_nStrength, 245);
  EXPECT_GE(aflame->m_nStrength, 245 - 3);
  EXPECT_EQ(aflame->m_nBurnTimer, 99 + static_cast<int>(std::lround(aflame->m_nStrength * 0.2)));
  EXPECT_EQ(aflame->m_nStepCooldown, 8);
}

TEST_F(BattlefieldTest, FallingObjectsSinkSlowAndBurn) {
  auto bf = Load(kOpenFieldName);
  const CPoint2i at(2000, 2000);
  const double g = bf->GetAltitudeAt(at, true, false, nullptr, 1) + 50.0;
  CUnit* below = NewUnit(0, at);
  CUnit* onWall = NewUnit(1, at + CPoint2i(20, 0));
  onWall->m_dwStateFlags = 0x10;
  for (CUnit* u : {below, onWall}) {
    u->m_pBattlefield = bf.get();
    u->m_nStrength = 100;
    u->SetPosition(u->m_ptPosition, true);
  }
  auto make = [&](double height) {
    auto o = std::make_unique<CFireObj>(0, 0, 0, false);
    o->m_nType = WEATHEROBJ_FALLING;
    o->SetActive(true);
    o->m_ptPosition = at;
    o->m_dFallHeight = height;
    o->m_dFallSpeed = 5.0;
    o->m_dDriftX = 3.7;
    o->m_dDriftY = -2.2;
    o->m_dAlpha = 10.0;
    o->m_dThreshold = 1.0;
    CFireObj* p = o.get();
    bf->m_Weather.m_lstFadeObjs.push_back(std::move(o));
    return p;
  };
  CFireObj* nearGround = make(g + 15.0);  // 10 above after the fall step
  CFireObj* high = make(g + 500.0);
  CFireObj* landed = make(g + 2.0);
  landed->m_fSlowDown = 0.5f;
  bf->ProcessFallingObjects();
  EXPECT_FLOAT_EQ(nearGround->m_fSlowDown, 0.9f);
  EXPECT_EQ(nearGround->m_ptPosition, at);
  EXPECT_EQ(high->m_ptPosition, CPoint2i(2003, 1997));
  EXPECT_DOUBLE_EQ(landed->m_dFallHeight, g);
  EXPECT_DOUBLE_EQ(landed->m_dAlpha, 5.0);
  EXPECT_EQ(below->m_nStrength, 96);  // three objects: 2 of 100, then 1 of 98 and 1 of 97
  EXPECT_EQ(onWall->m_nStrength, 100);
  landed->m_dAlpha = 0.5;
  bf->ProcessFallingObjects();
  EXPECT_FALSE(landed->IsActive());
}

TEST_F(BattlefieldTest, WavesRunAlongTheWavePath) {
  auto bf = Load(kOpenFieldName);
  auto* water = new CTerrain(3, 0, COrientation(), CPoint2i(4000, 4000), CPoint2i(-1000, -1000));
  water->m_dwType = 0x20;
  SetStateRects(water, 1, 0, {CRect2i(0, 3840, 8000, 4160)});
  for (int x : {1000, 2000, 3000}) {
    auto* w = new CWaterWave();
    w->m_ptPosition = CPoint2i(x, 4000);
    w->m_Orientation.SetHeading(90.0f);
    water->m_aWavePaths[2].m_lstWaves.push_back(w);
  }
  bf->AddTerrainObject(water);
  bf->FinalizeTerrain();
  auto o = std::make_unique<CWaterWaveObj>(0, 0, 0, false, 1, COrientation(), 0, 0);
  o->SetActive(true);
  o->m_ptPosition = CPoint2i(1100, 4000);
  o->m_dSpeed = 30.0;
  o->m_dAlpha = 100.0;
  o->m_dFade = 0.5;
  o->m_dThreshold = 1.0;
  o->m_Facing.SetHeading(90.0f);
  CWaterWaveObj* v = o.get();
  bf->m_Weather.m_lstFadeObjs.push_back(std::move(o));
  const CWaterWave* second = *std::next(water->m_aWavePaths[2].m_lstWaves.begin());
  bf->ProcessWaterWaves();
  EXPECT_EQ(v->m_pCurrentNode, second);  // nearest is the first node; it heads for the next
  EXPECT_EQ(v->m_ptPosition, CPoint2i(1130, 4000));
  EXPECT_DOUBLE_EQ(v->m_dAlpha, 50.0);
  for (int i = 0; i < 6; ++i) bf->ProcessWaterWaves();
  EXPECT_FALSE(v->IsActive());  // life 100 halves each frame: 0.78 after the seventh
}

TEST_F(BattlefieldTest, TreesSwayWithTheWindOnlyWhenSwitchedOn) {
  auto bf = Load(kOpenFieldName);
  auto* tree = new CTerrain(0, 0, COrientation(), CPoint2i(500, 500), CPoint2i(-1000, -1000));
  tree->m_dwType = 0x40;
  bf->AddTerrainObject(tree);
  bf->FinalizeTerrain();
  tree->m_fSwayX = 0.5f;
  int before = GetRandomDrawCount();
  bf->UpdateTreeSway();
  EXPECT_EQ(GetRandomDrawCount(), before);
  EXPECT_FLOAT_EQ(tree->m_fSwayX, 0.5f);
  g_dwGameFlags |= 0x80000;
  int acted = 0;
  float last = tree->m_fSwayX;
  for (int i = 0; i < 200 && acted < 3; ++i) {
    before = GetRandomDrawCount();
    bf->UpdateTreeSway();
    // One draw per database object (the field's trees and ford and this one).
    EXPECT_EQ(GetRandomDrawCount(), before + bf->m_aTerrainByKind[4].GetCount());
    if (tree->m_fSwayX != last || (last == 0.0f && acted == 2)) ++acted;
    last = tree->m_fSwayX;
  }
  EXPECT_FLOAT_EQ(tree->m_fSwayX, 0.0f);  // wind (0, 0): back to rest in two acting frames
  bf->m_Weather.m_Current.m_ptWind = CPoint2i(0, -3);
  for (int i = 0; i < 400; ++i) bf->UpdateTreeSway();
  EXPECT_LT(tree->m_fSwayY, -5.0f);
  EXPECT_GE(tree->m_fSwayY, -30.0f);
  EXPECT_FLOAT_EQ(tree->m_fSwayX, 0.0f);
}

TEST_F(BattlefieldTest, BattlefieldNumberTables) {
  CBattlefield bf;
  struct Case {
    uint32_t variant;
    int number;
    bool castle, special;
  } cases[] = {{GAMEFLAG_BRASK, 15, true, false},
               {GAMEFLAG_BRASK, 16, false, false},
               {GAMEFLAG_BRASK, 33, true, false},
               {GAMEFLAG_BRASK, 25, false, true},
               {GAMEFLAG_PEMRA, 28, true, true},
               {GAMEFLAG_ULVO, 9, false, false},
               {0, 42, true, false},
               {0, 43, false, true},
               {GAMEFLAG_OZUL, 20, true, true}};
  for (const Case& c : cases) {
    g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | c.variant;
    bf.m_nBattlefieldNumber = c.number;
    EXPECT_EQ(bf.IsCastleBattlefield(), c.castle) << c.variant << "/" << c.number;
    EXPECT_EQ(bf.IsSpecialBattlefield(), c.special) << c.variant << "/" << c.number;
  }
}

TEST_F(BattlefieldTest, DirectionalRectParts) {
  CBattlefield bf;
  CRect2i a, b, c;
  COrientation north;
  north.SetHeading(0.0f);
  bf.GetDirectionalRect(CRect2i(0, 0, 90, 60), north, &a, &b, &c);
  EXPECT_TRUE(a.SameSides(CRect2i(0, 0, 30, 60)));
  EXPECT_TRUE(b.SameSides(CRect2i(31, 0, 60, 60)));
  EXPECT_TRUE(c.SameSides(CRect2i(61, 0, 89, 60)));
}

}  // namespace
