#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/containers/Pt2iList.h"
#include "nations/WrldInfluenceMap.h"
#include "worldmap/WrldMapFixture.h"

namespace {

using PathFinderDataTest = WrldMapFixture;

void WriteWaypoints(const std::vector<CPoint2i>& cells, const std::vector<CPoint2i>& exits) {
  CPt2iList a, b;
  for (const CPoint2i& p : cells) a.AddTail(p);
  for (const CPoint2i& p : exits) b.AddTail(p);
  CFileStream fs;
  ASSERT_TRUE(FILE_OpenPlayerCopyForWriting(fs, WRLD_FILE_WAYPOINTS));
  ASSERT_TRUE(a.Write(fs));
  ASSERT_TRUE(b.Write(fs));
}

// A waypoint file whose lists pair up gives the exits; one whose lists differ in length is
// refused and written anew (two empty lists: the Brask colours mark no waypoints).
TEST_F(PathFinderDataTest, WaypointFilePairsOrIsRecomputed) {
  CWrldMapLoader loader(&m_small.m_campaign);
  m_small.m_campaign.InitPathMaps();
  WriteWaypoints({{3, 1}}, {{3, 2}});
  ASSERT_EQ(loader.InitPathFinderData(), S_OK);
  uint32_t exit = 0;
  ASSERT_TRUE(m_small.m_campaign.m_landPathMap.m_CellLinks.Find(1 * kColumns + 3, exit));
  EXPECT_EQ(exit, static_cast<uint32_t>(2 * kColumns + 3));

  WriteWaypoints({{3, 1}, {4, 1}}, {{3, 2}});
  const std::string bad = ReadDataFile(WRLD_FILE_WAYPOINTS);
  ASSERT_EQ(loader.InitPathFinderData(), S_OK);
  const std::string rewritten = ReadDataFile(WRLD_FILE_WAYPOINTS);
  EXPECT_NE(rewritten, bad);
  CFileStream fs;
  ASSERT_TRUE(fs.Open(CachePath(WRLD_FILE_WAYPOINTS).c_str(), "rb"));
  CPt2iList a, b;
  ASSERT_TRUE(a.Read(fs));
  ASSERT_TRUE(b.Read(fs));
  EXPECT_TRUE(a.m_lstPoints.empty());
  EXPECT_TRUE(b.m_lstPoints.empty());
}

// The Pemra colours: its blue water is the coast type and impassable; an unknown colour is
// land code 1, sea 255, logged at level 99; a road beside water takes the terrain further on.
TEST_F(PathFinderDataTest, PemraColoursAndRoadsBesideWater) {
  SetVariant(EGameVariant::Pemra);
  ASSERT_TRUE(
      plat::CreateDirectories(plat::ResolvePath("Pemra\\data\\wrld\\CampaignLong").c_str()));
  CMyImage path;
  ASSERT_TRUE(path.Create(kRows, kColumns, kColumns * 3, IMGFMT_BGR24));
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) (void)path.SetPixel(x, y, MakeColorValue(0, 64, 128));
  (void)path.SetPixel(2, 1, MakeColorValue(255, 0, 0));      // a road
  (void)path.SetPixel(3, 1, MakeColorValue(0, 64, 128));     // water beside it
  (void)path.SetPixel(4, 2, MakeColorValue(153, 134, 117));  // terrain further along row 2
  (void)path.SetPixel(6, 2, MakeColorValue(1, 2, 3));        // not in the table
  ASSERT_EQ(path.Save(FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str()), S_OK);
  m_small.m_campaign.m_castleList.FindByID(38)->m_nID = 39;  // Pemra's special castle is 28
  CWrldMapLoader loader(&m_small.m_campaign);
  NewLog();
  ASSERT_EQ(loader.InitPathFinderData(), S_OK);
  const CPathMapInformation& land = m_small.m_campaign.m_landPathMap;
  EXPECT_EQ(land.GetCellCode(CPoint2i(0, 0)), 255);
  EXPECT_EQ(land.GetCellCode(CPoint2i(4, 2)), 6);
  EXPECT_EQ(land.GetCellCode(CPoint2i(6, 2)), 1);
  EXPECT_EQ(m_small.m_campaign.m_seaPathMap.GetCellCode(CPoint2i(6, 2)), 255);
  EXPECT_NE(NewLog().find("undefined color found in color map at pixel (6, 2)"), std::string::npos);
  CWrldInfluenceMap& im = m_small.m_campaign.m_influenceMap;
  im.Init(&m_small.m_campaign.m_landPathMap, m_small.m_campaign.m_nationList,
          m_small.m_campaign.m_castleList);
  loader.InitInfluenceMapTerrainTypes();
  EXPECT_EQ(im.GetCellType(CPoint2i(0, 0)), 64);
  EXPECT_TRUE(im.IsCoastCell(CPoint2i(0, 0)));
  EXPECT_FALSE(im.IsCoastCell(CPoint2i(4, 2)));
  // The road at (2, 1): rings 1 and 2 see only water; ring 3 reaches (4, 2) of type 11 -> 26.
  EXPECT_EQ(im.GetCellType(CPoint2i(2, 1)), 26);
}

// A map without any passable cell maps nothing and says so once; the search ends.
TEST_F(PathFinderDataTest, NearestPassableCellOfAMapWithoutOne) {
  CPathMapInformation& land = m_small.m_campaign.m_landPathMap;
  for (int x = 0; x < kColumns; ++x)
    for (int y = 0; y < kRows; ++y) land.SetCellCode(CPoint2i(x, y), 255);
  CWrldMapLoader loader(&m_small.m_campaign);
  NewLog();
  EXPECT_EQ(loader.BuildNearestPassableCellMap(), 0);
  EXPECT_TRUE(loader.m_mapNearestPassableCell.m_mapValues.empty());
  const std::string log = NewLog();
  const size_t first = log.find("no passable cell: none");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("no passable cell: none", first + 1), std::string::npos);
  // One passable cell: every impassable cell maps to it.
  land.SetCellCode(CPoint2i(5, 2), 4);
  loader.BuildNearestPassableCellMap();
  uint32_t to = 0;
  ASSERT_TRUE(loader.m_mapNearestPassableCell.Find(0, to));
  EXPECT_EQ(to, static_cast<uint32_t>(2 * kColumns + 5));
}

// The statistics folder is made when missing; nothing in it, and nothing a link leads to, goes.
TEST_F(PathFinderDataTest, StatsFolderIsMadeAndNothingIsDeleted) {
  namespace fs = std::filesystem;
  CWrldMapLoader loader(&m_small.m_campaign);
  loader.TEST_PrepareStatsFolder();
  ASSERT_TRUE(fs::is_directory("stats"));
  m_dir.WriteAll("stats/notes.txt", "kept");
  loader.TEST_PrepareStatsFolder();
  EXPECT_EQ(m_dir.ReadAll("stats/notes.txt"), "kept");
  fs::remove_all("stats");
  fs::create_directory("elsewhere");
  m_dir.WriteAll("elsewhere/precious.txt", "kept");
  fs::create_directory_symlink("elsewhere", "stats");
  loader.TEST_PrepareStatsFolder();
  EXPECT_EQ(m_dir.ReadAll("elsewhere/precious.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink("stats"));
}

}  // namespace
