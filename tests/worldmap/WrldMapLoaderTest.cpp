#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "campaign/Castle.h"
#include "campaignturn/CampaignRoutes.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "worldmap/WrldMapFixture.h"

namespace {

using WrldMapLoaderTest = WrldMapFixture;

TEST_F(WrldMapLoaderTest, CodesTypesAndHandComputedCosts) {
  CWrldMapLoader loader(&m_small.m_campaign);
  loader.LoadMapData();
  const CCampaignData& c = m_small.m_campaign;
  EXPECT_EQ(c.m_landPathMap.GetCellCode(CPoint2i(3, 0)), 1);
  EXPECT_EQ(c.m_landPathMap.GetCellCode(CPoint2i(3, 1)), 4);
  EXPECT_EQ(c.m_landPathMap.GetCellCode(CPoint2i(4, 2)), 255);
  EXPECT_EQ(c.m_seaPathMap.GetCellCode(CPoint2i(3, 1)), 255);  // no sea routes in Brask

  const CWrldInfluenceMap& im = c.m_influenceMap;
  ASSERT_EQ(im.GetCityCount(), 2);  // castle 38 is the special castle
  EXPECT_EQ(im.GetCellType(CPoint2i(3, 1)), 1);
  EXPECT_EQ(im.GetCellType(CPoint2i(4, 2)), 59);
  EXPECT_EQ(im.GetCellType(CPoint2i(3, 0)), 20);  // a road over grassland (type 1) -> 20

  // Road steps cost 1, road to grass (1 + 4) / 2 = 2, diagonals times the square root of 2,
  // truncated: (1, 1) = 2.83, (2, 2) = 1 + 2.83 + 4 = 7.83.
  struct Case {
    int x, y;
    uint16_t fromFirst, fromSecond;
  } cases[] = {{0, 0, 0, 6},
               {3, 0, 3, 3},
               {6, 0, 6, 0},
               {0, 1, 2, 7},
               {1, 1, 2, 6},
               {2, 2, 7, 9},
               // The sea cell takes the cost of its nearest passable cell (3, 1): 2 + 2.83 = 4.83.
               {4, 2, 4, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
    EXPECT_EQ(im.GetMoveCost(1, CPoint2i(k.x, k.y)), k.fromFirst);
    EXPECT_EQ(im.GetMoveCost(2, CPoint2i(k.x, k.y)), k.fromSecond);
  }
  // The special castle is no city: unreachable, never an index of -1, and nothing is set.
  EXPECT_EQ(im.GetMoveCost(38, CPoint2i(1, 1)), INFLUENCE_COST_NONE);
  m_small.m_campaign.m_influenceMap.SetMoveCost(38, CPoint2i(1, 1), 5);
  EXPECT_EQ(im.GetMoveCost(1, CPoint2i(1, 1)), 2);
  // Nearest cities: the tie at (3, 0) goes to the lower index.
  EXPECT_EQ(im.GetCityAt(CPoint2i(3, 0))->m_nID, 1);
  EXPECT_EQ(im.GetCityAt(CPoint2i(5, 0))->m_nID, 2);
  EXPECT_EQ(im.GetCityAt(CPoint2i(-4, 100))->m_nID, 1);  // clamped to (0, 3)
  // The trade path: start excluded, end included.
  EXPECT_EQ(im.GetPairPath(0, 1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(im.GetPairPath(1, 0).empty());
  EXPECT_EQ(c.m_portList.GetCount(), 0);  // Brask has no ports
}

TEST_F(WrldMapLoaderTest, CachesAreWrittenOnceAndReadAfterwards) {
  std::string graph, table, costs, city1;
  {
    CWrldMapLoader first(&m_small.m_campaign);
    first.LoadMapData();
    EXPECT_EQ(first.m_nGraphsBuilt, 2);
    EXPECT_EQ(first.m_nTablesBuilt, 2);
    EXPECT_EQ(first.m_nCostGridsComputed, 2);
    graph = Bytes(WRLD_FILE_GRAPH_LAND);
    table = Bytes(WRLD_FILE_VERTEX_TABLE_LAND);
    costs = Bytes(WRLD_FILE_MOVE_COSTS);
    city1 = Bytes(WRLD_FILE_MOVE_COSTS + 2);
    ASSERT_FALSE(graph.empty());
    ASSERT_FALSE(costs.empty());
    ASSERT_FALSE(city1.empty());
    const CGraph& g = m_small.m_campaign.m_landPathMap.m_Graph;
    EXPECT_EQ(g.GetVertexCount(), 2);
    EXPECT_EQ(g.GetVertexPosition(1), CPoint2i(6 * 42, 0));  // pixel times scale, no centring
    ASSERT_NE(g.GetEdges(0), nullptr);
    EXPECT_EQ(g.GetEdges(0)->GetCount(), 1);
  }
  NewLog();
  CWrldMapLoader second(&m_small.m_campaign);
  second.LoadMapData();
  EXPECT_EQ(second.m_nGraphsBuilt + second.m_nTablesBuilt + second.m_nCostGridsComputed, 0);
  EXPECT_TRUE(second.m_bMoveCostsRead);
  EXPECT_EQ(NewLog().find("Creating highway graph"), std::string::npos);
  // Written again, the tables are the same bytes.
  CFileStream fs;
  ASSERT_TRUE(fs.Open(CachePath(WRLD_FILE_MOVE_COSTS).c_str(), "wb"));
  ASSERT_TRUE(m_small.m_campaign.m_influenceMap.WriteMoveCostTables(fs));
  fs.Close();
  EXPECT_EQ(Bytes(WRLD_FILE_MOVE_COSTS), costs);
  EXPECT_EQ(Bytes(WRLD_FILE_GRAPH_LAND), graph);
  EXPECT_EQ(Bytes(WRLD_FILE_VERTEX_TABLE_LAND), table);
}

// Cut and miscounted caches are refused and rebuilt to the same bytes; a city file still serves
// when the whole file is refused.
TEST_F(WrldMapLoaderTest, DamagedCachesAreRefusedAndRebuilt) {
  {
    CWrldMapLoader first(&m_small.m_campaign);
    first.LoadMapData();
  }
  const std::string costs = Bytes(WRLD_FILE_MOVE_COSTS);
  const std::string table = Bytes(WRLD_FILE_VERTEX_TABLE_LAND);
  const std::string graph = Bytes(WRLD_FILE_GRAPH_LAND);
  const size_t cells = kColumns * kRows;
  auto withInt = [](std::string s, size_t at, int32_t v) {
    std::memcpy(s.data() + at, &v, 4);
    return s;
  };
  struct Damage {
    const char* what;
    int32_t file;
    std::string bytes;
  } damages[] = {
      {"costs cut in the header", WRLD_FILE_MOVE_COSTS, costs.substr(0, 6)},
      {"costs cut in a grid", WRLD_FILE_MOVE_COSTS, costs.substr(0, 8 + 4 + cells)},
      {"costs cut in a route", WRLD_FILE_MOVE_COSTS, costs.substr(0, costs.size() - 2)},
      {"costs of three cities", WRLD_FILE_MOVE_COSTS, withInt(costs, 4, 3)},
      {"costs of a huge route", WRLD_FILE_MOVE_COSTS,
       withInt(costs, 12 + 2 * cells + 4, 0x7FFFFFF0)},
      {"costs with a cell off the map", WRLD_FILE_MOVE_COSTS,
       withInt(costs, 12 + 2 * cells + 12, static_cast<int32_t>(cells))},
      {"costs of version 5", WRLD_FILE_MOVE_COSTS, withInt(costs, 0, 5)},
      {"table cut", WRLD_FILE_VERTEX_TABLE_LAND, table.substr(0, table.size() - 1)},
      {"table of another map", WRLD_FILE_VERTEX_TABLE_LAND, withInt(table, 5, 7)},
      {"graph cut", WRLD_FILE_GRAPH_LAND, graph.substr(0, graph.size() / 2)},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Put(d.file, d.bytes);
    // Without city files the whole tables are computed again.
    std::remove(plat::ResolvePath(CachePath(WRLD_FILE_MOVE_COSTS + 1).c_str()).c_str());
    std::remove(plat::ResolvePath(CachePath(WRLD_FILE_MOVE_COSTS + 2).c_str()).c_str());
    m_small.m_campaign.m_influenceMap.Release();
    CWrldMapLoader again(&m_small.m_campaign);
    again.LoadMapData();
    EXPECT_EQ(again.m_bMoveCostsRead, d.file != WRLD_FILE_MOVE_COSTS);
    EXPECT_EQ(Bytes(d.file), d.file == WRLD_FILE_MOVE_COSTS   ? costs
                             : d.file == WRLD_FILE_GRAPH_LAND ? graph
                                                              : table);
    EXPECT_EQ(m_small.m_campaign.m_influenceMap.GetMoveCost(2, CPoint2i(0, 1)), 7);
  }
}

// The tables are read only for the map and the cities they were built from: a moved city, a
// missing key, the key of another map and a changed cell each make every city's costs computed
// again (from the city files too), and the costs then follow the change.
TEST_F(WrldMapLoaderTest, StaleMoveCostCachesAreRebuilt) {
  CCampaignData& c = m_small.m_campaign;
  // The key of the tables the loader computed, beside them in the player's folder.
  const std::string strKey = FILE_GetPlayerCopy(CWrldMapLoader::MoveCostKeyPath());
  const std::string keyPath = plat::ResolvePath(strKey.c_str());
  auto readKey = [&] {
    CFileStream fs;
    std::string s;
    if (fs.Open(strKey.c_str(), "rb")) {
      s.resize(fs.GetSize());
      if (!fs.Read(s.data(), s.size())) s.clear();
    }
    return s;
  };
  // The fixture's path map, with grass instead of road at (5, 0) when asked.
  auto paintPath = [&](bool bGrassAt5) {
    CMyImage path;
    ASSERT_TRUE(path.Create(kRows, kColumns, kColumns * 3, IMGFMT_BGR24));
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        (void)path.SetPixel(x, y, y == 0 && !(bGrassAt5 && x == 5) ? MakeColorValue(255, 0, 0)
                                                                     : MakeColorValue(163, 211, 156));
    (void)path.SetPixel(4, 2, MakeColorValue(0, 64, 128));
    ASSERT_EQ(path.Save(FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str()), S_OK);
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
    CPoint2i cell;  // a cell whose cost from castle 2 the change sets
    uint16_t cost;
  } changes[] = {
      {"castle 2 moved to (1, 0)", [&] { c.m_castleList.FindByID(2)->m_ptPosition = Centre(1, 0); },
       CPoint2i(1, 0), 0},
      {"the key removed", [&] { std::remove(keyPath.c_str()); }, CPoint2i(0, 1), 7},
      {"the key of another map",
       [&] {
         std::string key = readKey();
         ASSERT_EQ(key.size(), 12u);
         key[4] ^= 0x5A;
         CFileStream fs;
         ASSERT_TRUE(fs.Open(strKey.c_str(), "wb"));
         ASSERT_TRUE(fs.Write(key.data(), key.size()));
       },
       CPoint2i(0, 1), 7},
      // Grass instead of road at (5, 0): castle 2's step west costs (1 + 4) / 2 = 2.
      {"a cell of the path map changed", [&] { paintPath(true); },
       CPoint2i(5, 0), 2},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    c.m_castleList.FindByID(2)->m_ptPosition = Centre(6, 0);
    paintPath(false);
    c.m_influenceMap.Release();
    {
      CWrldMapLoader first(&c);
      first.LoadMapData();
    }
    const std::string key = readKey();
    ASSERT_EQ(key.size(), 12u);
    {
      // Unchanged, the next start reads the whole file.
      c.m_influenceMap.Release();
      CWrldMapLoader same(&c);
      same.LoadMapData();
      EXPECT_TRUE(same.m_bMoveCostsRead);
      EXPECT_EQ(same.m_nCostGridsComputed, 0);
    }
    change.apply();
    c.m_influenceMap.Release();
    CWrldMapLoader again(&c);
    again.LoadMapData();
    EXPECT_FALSE(again.m_bMoveCostKeyMatched);
    EXPECT_FALSE(again.m_bMoveCostsRead);
    EXPECT_EQ(again.m_nCostGridsComputed, 2);  // the city files were not read either
    EXPECT_EQ(c.m_influenceMap.GetMoveCost(2, change.cell), change.cost);
    // The new key vouches for the new tables, and only a real change gives a new key.
    const std::string rebuilt = readKey();
    ASSERT_EQ(rebuilt.size(), 12u);
    EXPECT_EQ(rebuilt == key, std::string(change.what).find("key") != std::string::npos);
    c.m_influenceMap.Release();
    CWrldMapLoader next(&c);
    next.LoadMapData();
    EXPECT_TRUE(next.m_bMoveCostsRead);
    EXPECT_EQ(c.m_influenceMap.GetMoveCost(2, change.cell), change.cost);
  }
}

TEST_F(WrldMapLoaderTest, MoveCostFileVersionsAndRoutes) {
  CWrldMapLoader loader(&m_small.m_campaign);
  loader.LoadMapData();
  CWrldInfluenceMap& im = m_small.m_campaign.m_influenceMap;
  // Version 3 holds grids only: every route is emptied.
  std::string v3;
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("v3.tbl", "wb"));
    fs.WriteInt(3);
    fs.WriteInt(2);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(im.WriteCityCostGrid(fs, i));
  }
  CFileStream in;
  ASSERT_TRUE(in.Open("v3.tbl", "rb"));
  ASSERT_TRUE(im.ReadMoveCostTables(in));
  EXPECT_TRUE(im.GetPairPath(0, 1).empty());
  EXPECT_EQ(im.GetMoveCost(2, CPoint2i(0, 1)), 7);
  // A route block of version 2 skips two bytes per lower-triangle entry.
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("v2.blk", "wb"));
    fs.WriteInt(2);
    fs.WriteInt(3);  // j = 0 < i: three 2-byte values
    int16_t skipped[3] = {9, 9, 9};
    fs.Write(skipped, sizeof skipped);
    fs.WriteInt(2);
    int32_t cells[2] = {5, 6};
    fs.Write(cells, sizeof cells);
  }
  in.Close();
  ASSERT_TRUE(in.Open("v2.blk", "rb"));
  ASSERT_TRUE(im.ReadCityPaths(in, 1));
  EXPECT_EQ(im.GetPairPath(1, 1), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(in.GetRemaining(), 0u);
  // Pairs below the diagonal store nothing.
  CPt2iList pts;
  pts.AddTail(Centre(1, 1));
  EXPECT_EQ(im.SetPairPath(1, 0, pts), 0);
  EXPECT_EQ(im.SetPairPath(0, 0, pts), 1);
  EXPECT_EQ(im.GetPairPath(0, 0), (std::vector<int32_t>{kColumns + 1}));
}

TEST_F(WrldMapLoaderTest, RoutesAndReroutes) {
  CWrldMapLoader loader(&m_small.m_campaign);
  loader.LoadMapData();
  CCampaignData* pCampaign = &m_small.m_campaign;
  CCampaignRoutes routes(pCampaign);
  CPt2iList route;
  ASSERT_TRUE(routes.FindRouteViaHighways(Centre(0, 0), Centre(6, 1), route));
  EXPECT_EQ(route.m_lstPoints.back(), Centre(6, 1));
  // The sea cell has no nearby vertex and no grid path leads onto it.
  CPt2iList none;
  EXPECT_FALSE(routes.FindRouteViaHighways(Centre(4, 2), Centre(0, 0), none));
  EXPECT_TRUE(none.m_lstPoints.empty());

  // Re-routing: the route's points beyond the reach stay, the head follows the predecessors.
  CWorldArmy army;
  army.m_pPathMap = &m_small.m_campaign.m_landPathMap;
  army.m_ptLocation = Centre(0, 0);
  loader.m_pathFinder.Search(army.m_ptLocation, 3.0, &army.m_mapReachableCells, army.m_pPathMap,
                             nullptr);
  for (int x = 0; x <= 6; x += 2) army.m_listPath.AddTail(Centre(x, 0));
  loader.RerouteArmyPathWithinReach(&army);
  std::vector<CPoint2i> got(army.m_listPath.m_lstPoints.begin(), army.m_listPath.m_lstPoints.end());
  EXPECT_EQ(got, (std::vector<CPoint2i>{Centre(1, 0), Centre(2, 0), Centre(4, 0), Centre(6, 0)}));
  // Two points are never re-routed.
  CWorldArmy two;
  two.m_pPathMap = army.m_pPathMap;
  two.m_listPath.AddTail(Centre(5, 0));
  two.m_listPath.AddTail(Centre(6, 0));
  loader.RerouteArmyPathWithinReach(&two);
  EXPECT_EQ(two.m_listPath.m_lstPoints.size(), 2u);
}

}  // namespace
