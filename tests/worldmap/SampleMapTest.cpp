// The map data of the sample set, loaded as a start loads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "battlefield/Battlefield.h"
#include "campaign/CampaignDataList.h"
#include "campaignturn/CampaignRoutes.h"
#include "campaign/Castle.h"
#include "campaign/SavedGameSlotInfo.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/path/NearbyVertexChooser.h"
#include "nations/WrldInfluenceMap.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/WorldMapFiles.h"
#include "support/SampleSet.h"
#include "support/Variants.h"
#include "worldmap/WrldMapFixture.h"

namespace {

class SampleMapTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySampleSet(".", {"Brask"});
    // Castles on the sample land: on road crossings, inside the lattice, and far apart.
    CNation* n = m_small.AddNation(1);
    const CPoint2i cells[] = {{12, 12}, {13, 100}, {170, 95}, {330, 190}, {300, 20}};
    int id = 1;
    for (const CPoint2i& c : cells)
      m_small.AddCastle(id++, n)->m_ptPosition = CPoint2i(c.m_nX * 42 + 21, c.m_nY * 28 + 14);
  }
  // Campaign 0 of the start master list begun as a new campaign (its castles moved from the start
  // layout onto the map), or null.
  static std::unique_ptr<CCampaignData> NewStartCampaign() {
    std::unique_ptr<CCampaignData> p(CCampaignDataList::ReadOne(
        FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str(), sampledata::kSampleCampaignID));
    if (p) p->BeginNewCampaign();
    return p;
  }
  // The bytes of a cache the loader built (the player's copy), and of the one the set ships.
  static std::string Bytes(int32_t id) { return ReadDataFile(id); }
  static std::string Shipped(int32_t id) {
    std::ifstream in(plat::ResolvePath(FILE_GetFileName(id).c_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Remove(int32_t id) { std::remove(plat::ResolvePath(FILE_GetFileName(id).c_str()).c_str()); }
  SmallCampaign m_small;
};

TEST_F(SampleMapTest, StartReadsTheShippedCachesAndWritesTheMoveCosts) {
  const CSampleFilesSnapshot shipped(".");
  std::string costs;
  {
    CWrldMapLoader first(&m_small.m_campaign);
    first.LoadMapData();
    EXPECT_EQ(first.m_nGraphsBuilt + first.m_nTablesBuilt, 0);
    EXPECT_EQ(NewLog().find("Creating highway graph"), std::string::npos);
    // The shipped tables are those of the sample campaign's cities: these five are computed.
    EXPECT_EQ(first.m_nCostGridsComputed, 5);
    costs = Bytes(WRLD_FILE_MOVE_COSTS);
    ASSERT_FALSE(costs.empty());
  }
  const CWrldInfluenceMap& im = m_small.m_campaign.m_influenceMap;
  EXPECT_EQ(im.GetColumns(), sampledata::kMapColumns);
  EXPECT_EQ(im.GetRows(), sampledata::kMapRows);
  // Travel between the castles: every castle reaches every other, the costs are symmetric in
  // size and grow with the distance (a road lattice: at least one per cell).
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      const CCastle* a = m_small.m_campaign.m_castleList.FindByID(i);
      const CCastle* b = m_small.m_campaign.m_castleList.FindByID(j);
      const CPoint2i cell = m_small.m_campaign.m_landPathMap.PointToCell(b->m_ptPosition);
      const CPoint2i from = m_small.m_campaign.m_landPathMap.PointToCell(a->m_ptPosition);
      const uint16_t cost = im.GetMoveCost(i, cell);
      SCOPED_TRACE(testing::Message() << i << "->" << j);
      EXPECT_EQ(cost == 0, i == j);
      EXPECT_GE(cost, std::max(std::abs(cell.m_nX - from.m_nX), std::abs(cell.m_nY - from.m_nY)));
      EXPECT_LT(cost, 2000);
      // Along the roads the trade path's cells join the two castles.
      if (i <= j && i != j) {
        const std::vector<int32_t>& route = im.GetPairPath(i - 1, j - 1);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.back(), m_small.m_campaign.m_landPathMap.CellToIndex(cell));
      }
    }
  // The next start reads the whole file and writes it again to the same bytes.
  CWrldMapLoader second(&m_small.m_campaign);
  second.LoadMapData();
  EXPECT_TRUE(second.m_bMoveCostsRead);
  EXPECT_EQ(second.m_nCostGridsComputed, 0);
  CFileStream fs;
  ASSERT_TRUE(fs.Open(CachePath(WRLD_FILE_MOVE_COSTS).c_str(), "wb"));
  ASSERT_TRUE(m_small.m_campaign.m_influenceMap.WriteMoveCostTables(fs));
  fs.Close();
  EXPECT_EQ(Bytes(WRLD_FILE_MOVE_COSTS), costs);
  // The computed tables are the player's copies: the shipped ones, of a new campaign's cities,
  // stay as shipped and still serve a new campaign, after which these are read again.
  for (const std::string& rel : shipped.ChangedSince()) ADD_FAILURE() << rel << " was written";
  std::unique_ptr<CCampaignData> start = NewStartCampaign();
  ASSERT_NE(start, nullptr);
  CWrldMapLoader onStart(start.get());
  onStart.LoadMapData();
  EXPECT_TRUE(onStart.m_bMoveCostsRead);
  EXPECT_EQ(onStart.m_nCostGridsComputed, 0);
  m_small.m_campaign.m_influenceMap.Release();
  CWrldMapLoader third(&m_small.m_campaign);
  third.LoadMapData();
  EXPECT_TRUE(third.m_bMoveCostsRead);
  EXPECT_EQ(third.m_nCostGridsComputed, 0);
  for (const std::string& rel : shipped.ChangedSince()) ADD_FAILURE() << rel << " was written";
}

// Irda begins no campaign of a start list from the set: it ships the move-cost tables of its
// saved slots' campaign (its map has one city more), and a start on a slot reads them and
// computes none. Brask ships those of its new campaign, whose castles stand on the centres of
// the cells that the slots' castles stand in elsewhere: the first start on a slot computes every
// city into the player's copies, leaves the shipped tables as they are, and the next start on
// the slot reads its copies; a new campaign still reads the shipped ones.
TEST_F(SampleMapTest, ASavedSlotReadsTheShippedMoveCostsOrComputesItsOwnOnce) {
  CopySampleSet(".", {"data"});
  const CSampleFilesSnapshot shipped(".");
  const std::string slot =
      FILE_GetFileName(SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleSavedSlots[0]);
  auto load = [&](EGameVariant v, CWrldMapLoader& loader) {
    SetVariant(v);
    loader.LoadMapData();
    SetVariant(EGameVariant::Brask);
  };
  {
    SCOPED_TRACE("Irda");
    std::unique_ptr<CCampaignData> campaign(
        CCampaignDataList::ReadOne(slot.c_str(), sampledata::kSampleCampaignID));
    ASSERT_NE(campaign, nullptr);
    CWrldMapLoader loader(campaign.get());
    load(EGameVariant::Irda, loader);
    EXPECT_GT(campaign->m_influenceMap.GetCityCount(), 0);
    EXPECT_TRUE(loader.m_bMoveCostKeyMatched);
    EXPECT_TRUE(loader.m_bMoveCostsRead);
    EXPECT_EQ(loader.m_nCostGridsComputed, 0);
  }
  SCOPED_TRACE("Brask");
  const std::string key = plat::ResolvePath(FILE_GetPlayerCopy(CWrldMapLoader::MoveCostKeyPath()).c_str());
  int cities = 0;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::unique_ptr<CCampaignData> campaign(
        CCampaignDataList::ReadOne(slot.c_str(), sampledata::kSampleCampaignID));
    ASSERT_NE(campaign, nullptr);
    CWrldMapLoader loader(campaign.get());
    load(EGameVariant::Brask, loader);
    cities = campaign->m_influenceMap.GetCityCount();
    ASSERT_GT(cities, 0);
    EXPECT_EQ(loader.m_bMoveCostKeyMatched, run == 1);
    EXPECT_EQ(loader.m_bMoveCostsRead, run == 1);
    EXPECT_EQ(loader.m_nCostGridsComputed, run == 0 ? cities : 0);
    EXPECT_TRUE(plat::FileExists(key.c_str())) << key;
  }
  std::unique_ptr<CCampaignData> start = NewStartCampaign();
  ASSERT_NE(start, nullptr);
  CWrldMapLoader onStart(start.get());
  onStart.LoadMapData();
  EXPECT_EQ(start->m_influenceMap.GetCityCount(), cities);
  EXPECT_TRUE(onStart.m_bMoveCostsRead);
  EXPECT_EQ(onStart.m_nCostGridsComputed, 0);
  for (const std::string& rel : shipped.ChangedSince()) ADD_FAILURE() << rel << " was written";
}

// A new campaign is campaign 0 of the start master list, its castles moved from the start layout
// onto the map as the map screen's new-campaign entry and the headless campaign program begin
// it. The set ships the move-cost tables of those cities in every variant that has a start
// list: the start reads the whole file, computes no city and leaves no table and no key in the
// player's folder. The tables read are those the game's own computation gives these cities.
TEST_F(SampleMapTest, ANewCampaignOfTheStartListReadsTheShippedMoveCosts) {
  CopySampleSet(".", {"Pemra", "Ozul"});
  const CSampleFilesSnapshot shipped(".");
  for (const EGameVariant v : {EGameVariant::Brask, EGameVariant::Pemra, EGameVariant::Ozul}) {
    SCOPED_TRACE(VariantName(v));
    SetVariant(v);
    std::unique_ptr<CCampaignData> campaign = NewStartCampaign();
    ASSERT_NE(campaign, nullptr);
    CWrldMapLoader loader(campaign.get());
    loader.LoadMapData();
    const CWrldInfluenceMap& im = campaign->m_influenceMap;
    const int cities = im.GetCityCount();
    ASSERT_GT(cities, 0);
    EXPECT_TRUE(loader.m_bMoveCostKeyMatched);
    EXPECT_TRUE(loader.m_bMoveCostsRead);
    EXPECT_EQ(loader.m_nCostGridsComputed, 0);
    for (int32_t id = WRLD_FILE_MOVE_COSTS; id <= WRLD_FILE_MOVE_COSTS + cities; ++id)
      EXPECT_FALSE(plat::FileExists(plat::ResolvePath(CachePath(id).c_str()).c_str())) << CachePath(id);
    const std::string key = FILE_GetPlayerCopy(CWrldMapLoader::MoveCostKeyPath());
    EXPECT_FALSE(plat::FileExists(plat::ResolvePath(key.c_str()).c_str())) << key;
    if (v != EGameVariant::Brask) continue;
    // Every city's costs and trade paths as the loader computes them for these castles.
    std::vector<std::vector<uint16_t>> costs(static_cast<size_t>(cities));
    std::vector<std::vector<std::vector<int32_t>>> paths(static_cast<size_t>(cities));
    for (int k = 0; k < cities; ++k) {
      for (int c = 0; c < im.GetCellCount(); ++c) costs[k].push_back(im.GetMoveCostAt(k, c));
      for (int j = k; j < cities; ++j) paths[k].push_back(im.GetPairPath(k, j));
    }
    loader.BuildNearestPassableCellMap();
    for (int k = 0; k < cities; ++k) {
      SCOPED_TRACE(testing::Message() << "city " << k);
      loader.ComputeCityCosts(k);
      int differing = 0;
      for (int c = 0; c < im.GetCellCount(); ++c) differing += im.GetMoveCostAt(k, c) != costs[k][c];
      EXPECT_EQ(differing, 0);
      for (int j = k; j < cities; ++j) EXPECT_EQ(im.GetPairPath(k, j), paths[k][j - k]) << j;
    }
  }
  SetVariant(EGameVariant::Brask);
  for (const std::string& rel : shipped.ChangedSince()) ADD_FAILURE() << rel << " was written";
}

TEST_F(SampleMapTest, DeletedHighwayCachesAreComputedToTheSameBytes) {
  const int32_t ids[] = {WRLD_FILE_GRAPH_LAND, WRLD_FILE_GRAPH_SEA, WRLD_FILE_VERTEX_TABLE_LAND,
                         WRLD_FILE_VERTEX_TABLE_SEA};
  std::string shipped[4];
  for (int i = 0; i < 4; ++i) {
    shipped[i] = Shipped(ids[i]);
    ASSERT_FALSE(shipped[i].empty());
    Remove(ids[i]);
  }
  m_small.m_campaign.InitPathMaps();
  CWrldMapLoader loader(&m_small.m_campaign);
  ASSERT_EQ(loader.InitPathFinderData(), S_OK);
  loader.InitHighwayGraph(true);
  loader.InitHighwayGraph(false);
  EXPECT_EQ(loader.m_nGraphsBuilt, 2);
  EXPECT_EQ(loader.m_nTablesBuilt, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Bytes(ids[i]), shipped[i]) << ids[i];
  // Every land cell has a highway vertex; the picture of detached cells is not written.
  EXPECT_FALSE(plat::FileExists("highwaymapresult_land.bmp"));
  // The tables hold what searching every candidate of a cell gives, here checked on every 7th
  // cell (which meets every row and column): the builder skips only searches that cannot win.
  for (CPathMapInformation* map :
       {&m_small.m_campaign.m_landPathMap, &m_small.m_campaign.m_seaPathMap}) {
    int checked = 0;
    for (int c = 0; c < map->GetColumns() * map->GetRows(); c += 7) {
      const int32_t v = CNearbyVertexChooser::ChooseBySearchingEach(
          *map, c, loader.m_pathFinder, 5, WRLD_HIGHWAY_RADIUS, WRLD_HIGHWAY_SEARCH_LIMIT);
      ASSERT_EQ(map->m_NearbyVertices.GetAt(c), v < 0 ? 0xFFFF : v) << "cell " << c;
      checked += v >= 0;
    }
    if (map == &m_small.m_campaign.m_landPathMap) {
      EXPECT_GT(checked, 9000);
    }
  }
}

// A route through the highway graph joins every pair of castles, without gaps.
TEST_F(SampleMapTest, HighwayRoutesJoinEveryPairOfCastles) {
  CWrldMapLoader loader(&m_small.m_campaign);
  loader.LoadMapData();
  CCampaignData* pCampaign = &m_small.m_campaign;
  CCampaignRoutes routes(pCampaign);
  const CPathMapInformation& land = m_small.m_campaign.m_landPathMap;
  for (const CCastle* a : m_small.m_campaign.m_castleList.m_lstCastles)
    for (const CCastle* b : m_small.m_campaign.m_castleList.m_lstCastles) {
      if (a == b) continue;
      SCOPED_TRACE(testing::Message() << a->m_nID << "->" << b->m_nID);
      CPt2iList route;
      ASSERT_TRUE(routes.FindRouteViaHighways(a->m_ptPosition, b->m_ptPosition, route));
      EXPECT_EQ(route.m_lstPoints.back(), b->m_ptPosition);
      CPoint2i previous = land.PointToCell(a->m_ptPosition);
      for (const CPoint2i& pt : route.m_lstPoints) {
        const CPoint2i cell = land.PointToCell(pt);
        EXPECT_LE(std::abs(cell.m_nX - previous.m_nX), 1);
        EXPECT_LE(std::abs(cell.m_nY - previous.m_nY), 1);
        EXPECT_TRUE(land.IsCellPassable(cell));
        previous = cell;
      }
    }
}

// Every name the engagement choice can give in the sample variant loads as a battlefield.
TEST_F(SampleMapTest, EveryEngagementBattlefieldLoads) {
  std::set<std::string> names;
  const CDate date(1548, 3, 1, 0, 0);
  for (int id = -1; id <= 40; ++id) {
    if (id == -1) {
      for (int i = 0; i < 300; ++i)
        names.insert(CWrldMapLoader::ChooseEngagementBattlefield(-1, CPoint2i(), date));
    } else {
      names.insert(CWrldMapLoader::ChooseEngagementBattlefield(id, CPoint2i(), date));
    }
  }
  EXPECT_EQ(names.size(), 15u + 37u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto field = std::make_unique<CBattlefield>();
    EXPECT_TRUE(field->Init(name.c_str()));
  }
}

}  // namespace
