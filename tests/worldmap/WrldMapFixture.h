// A campaign on a small hand-painted map (8 x 4 cells of 42 x 28 in the Brask colours): row 0 a
// road, the rest grassland, one sea cell at (4, 2). Castle 1 stands on cell (0, 0), castle 2 on
// (6, 0), castle 38 (the special castle, no city) on (2, 1). A highway vertex stands at pixel
// (1, 0) and (6, 0) of the land highway bitmap.
#pragma once

#include <string>

#include "campaign/CampaignData.h"
#include "engine2d/image/MyImage.h"
#include "foundation/io/FileStream.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "support/ShellTestSupport.h"
#include "support/SmallCampaign.h"
#include "campaignturn/WrldMapLoader.h"

// Where the loader keeps a cache it builds: the player's copy of the file (the fixture ships
// none); any other data file lies where the file table puts it.
inline std::string CachePath(int32_t nFileId) {
  const std::string strPath = FILE_GetFileName(nFileId);
  const bool bCache = (nFileId >= WRLD_FILE_MOVE_COSTS && nFileId <= WRLD_FILE_MOVE_COSTS_LAST) ||
                      nFileId == WRLD_FILE_WAYPOINTS || nFileId == WRLD_FILE_GRAPH_LAND ||
                      nFileId == WRLD_FILE_GRAPH_SEA || nFileId == WRLD_FILE_VERTEX_TABLE_LAND ||
                      nFileId == WRLD_FILE_VERTEX_TABLE_SEA;
  return bCache ? FILE_GetPlayerCopy(strPath) : strPath;
}

// The bytes of a data file as the loader keeps it; "" when it does not open.
inline std::string ReadDataFile(int32_t nFileId) {
  CFileStream fs;
  if (!fs.Open(CachePath(nFileId).c_str(), "rb")) return {};
  std::string s(fs.GetSize(), '\0');
  if (!s.empty() && !fs.Read(s.data(), s.size())) return {};
  return s;
}

class WrldMapFixture : public ShellTest {
 protected:
  static constexpr int kColumns = 8;
  static constexpr int kRows = 4;

  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(
        plat::CreateDirectories(plat::ResolvePath("Brask\\data\\wrld\\CampaignLong").c_str()));
    CMyImage path;
    ASSERT_TRUE(path.Create(kRows, kColumns, kColumns * 3, IMGFMT_BGR24));
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        (void)path.SetPixel(x, y,
                            y == 0 ? MakeColorValue(255, 0, 0) : MakeColorValue(163, 211, 156));
    (void)path.SetPixel(4, 2, MakeColorValue(0, 64, 128));
    ASSERT_EQ(path.Save(FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str()), S_OK);
    CMyImage highway;
    ASSERT_TRUE(highway.Create(kRows, kColumns, kColumns * 3, IMGFMT_BGR24));
    (void)highway.SetPixel(1, 0, MakeColorValue(255, 255, 255));
    (void)highway.SetPixel(6, 0, MakeColorValue(255, 255, 255));
    ASSERT_EQ(highway.Save(FILE_GetFileName(WRLD_FILE_HIGHWAY_LAND_BMP).c_str()), S_OK);
    CMyImage sea;
    ASSERT_TRUE(sea.Create(kRows, kColumns, kColumns * 3, IMGFMT_BGR24));
    ASSERT_EQ(sea.Save(FILE_GetFileName(WRLD_FILE_HIGHWAY_SEA_BMP).c_str()), S_OK);

    CCampaignData& c = m_small.m_campaign;
    CNation* n = m_small.AddNation(1);
    m_small.AddCastle(1, n)->m_ptPosition = Centre(0, 0);
    m_small.AddCastle(38, n)->m_ptPosition = Centre(2, 1);
    m_small.AddCastle(2, n)->m_ptPosition = Centre(6, 0);
    ASSERT_TRUE(c.m_landPathMap.Init(kColumns * 42, kRows * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    ASSERT_TRUE(c.m_seaPathMap.Init(kColumns * 42, kRows * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
  }

  static CPoint2i Centre(int x, int y) { return CPoint2i(x * 42 + 21, y * 28 + 14); }
  static std::string Bytes(int32_t nFileId) { return ReadDataFile(nFileId); }
  static void Put(int32_t nFileId, const std::string& bytes) {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(CachePath(nFileId).c_str(), "wb"));
    ASSERT_TRUE(fs.Write(bytes.data(), bytes.size()));
  }

  SmallCampaign m_small;
};
