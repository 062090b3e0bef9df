#include "sampledata/WorldMapFiles.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "engine2d/image/MyImage.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/Date.h"
#include "platform/FileSystem.h"
#include "sampledata/MapLookFiles.h"
#include "sampledata/MapPanelFiles.h"
#include "sampledata/PalaceFiles.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleCampaignIds.h"
#include "sampledata/SampleData.h"
#include "sampledata/ToneWave.h"
#include "sampledata/WorldScreenFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "campaignturn/WrldMapLoader.h"

namespace sampledata {

namespace {

bool Fail(const std::string& what, std::string* error) {
  if (error) *error = what;
  return false;
}

bool IsSea(int x, int y) {
  return x < kMapSeaBorder || y < kMapSeaBorder || x >= kMapColumns - kMapSeaBorder ||
         y >= kMapRows - kMapSeaBorder;
}

bool IsRoad(int x, int y) { return !IsSea(x, y) && (x % kRoadStepX == 0 || y % kRoadStepY == 0); }

// The colour of a path-map cell: sea, road, or the terrain the noise puts there.
uint32_t PathColour(const CNoise& noise, int x, int y) {
  if (IsSea(x, y)) return MakeColorValue(0, 64, 128);
  if (IsRoad(x, y)) return MakeColorValue(255, 0, 0);
  const float v = noise.Fractal(x / 24.0f, y / 24.0f, 3);
  if (v > 0.74f) return MakeColorValue(117, 76, 36);   // mountains
  if (v > 0.62f) return MakeColorValue(230, 149, 71);  // hills
  if (v < 0.36f) return MakeColorValue(25, 123, 48);   // woods
  return MakeColorValue(163, 211, 156);                // grassland
}

bool SaveBitmap(CMyImage& image, const std::string& dir, const char* relative) {
  const std::string path = PrepareSamplePath(dir, relative);
  return SUCCEEDED(image.Save(path.c_str()));
}

}  // namespace

bool WriteWorldMapPictures(const std::string& dir, std::string* error) {
  const CNoise noise(0x5EA1A7D);
  CMyImage path, summer, winter;
  if (!path.Create(kMapRows, kMapColumns, kMapColumns * 3, IMGFMT_BGR24) ||
      !summer.Create(kMapRows, kMapColumns, kMapColumns * 3, IMGFMT_BGR24) ||
      !winter.Create(kMapRows, kMapColumns, kMapColumns * 3, IMGFMT_BGR24))
    return Fail("world map pictures", error);
  for (int y = 0; y < kMapRows; ++y)
    for (int x = 0; x < kMapColumns; ++x) {
      (void)path.SetPixel(x, y, PathColour(noise, x, y));
      // Terrain for the battles of an engagement: black (none) on the sea, three kinds on land.
      const int kind =
          IsSea(x, y) ? -1 : static_cast<int>(noise.Fractal(x / 9.0f, y / 9.0f, 2) * 3.0f) % 3;
      static const uint32_t kSummer[3] = {MakeColorValue(28, 238, 63), MakeColorValue(226, 28, 238),
                                          MakeColorValue(239, 195, 42)};
      static const uint32_t kWinter[3] = {MakeColorValue(149, 184, 22), MakeColorValue(179, 87, 73),
                                          MakeColorValue(222, 155, 0)};
      (void)summer.SetPixel(x, y, kind < 0 ? 0 : kSummer[kind]);
      (void)winter.SetPixel(x, y, kind < 0 ? 0 : kWinter[kind]);
    }
  // Three territories of the map, marked magenta on land cells off the roads.
  for (const auto& cell : kSampleTerritoryCells)
    (void)path.SetPixel(cell[0], cell[1], MakeColorValue(255, 0, 255));
  // The highway bitmaps span the map's width at one pixel per 42 map units: a vertex on the road
  // crossings of every other lattice line across, every third down.
  const int width = kMapColumns;
  const int height = CAMPAIGN_WORLD_HEIGHT / CAMPAIGN_CELL_WIDTH + 1;
  CMyImage land, sea;
  if (!land.Create(height, width, width * 3, IMGFMT_BGR24) ||
      !sea.Create(height, width, width * 3, IMGFMT_BGR24))
    return Fail("highway bitmaps", error);
  for (int cy = kRoadStepY; cy < kMapRows - kMapSeaBorder; cy += kRoadStepY)
    for (int cx = kRoadStepX; cx < kMapColumns - kMapSeaBorder; cx += kRoadStepX) {
      // The pixel whose scaled point lies in the crossing's cell.
      const int px = cx;
      const int py = (cy * CAMPAIGN_CELL_HEIGHT + CAMPAIGN_CELL_WIDTH - 1) / CAMPAIGN_CELL_WIDTH;
      if ((py * CAMPAIGN_CELL_WIDTH) / CAMPAIGN_CELL_HEIGHT != cy) continue;
      (void)land.SetPixel(px, py, MakeColorValue(255, 255, 255));
    }
  struct Out {
    CMyImage* image;
    int32_t id;
    const char* name;
  };
  const Out outs[] = {
      {&path, WRLD_FILE_PATH_MAP, nullptr},
      {&summer, 0, "data\\wrld\\CampaignLong\\wrld_data_TerrainMap.bmp"},
      {&winter, 0, "data\\wrld\\CampaignLong\\wrld_data_TerrainMapWinter.bmp"},
      {&land, WRLD_FILE_HIGHWAY_LAND_BMP, nullptr},
      {&sea, WRLD_FILE_HIGHWAY_SEA_BMP, nullptr},
  };
  for (const Out& o : outs) {
    const std::string relative = o.name ? FILE_AddVariantFolder(o.name) : FILE_GetFileName(o.id);
    if (!SaveBitmap(*o.image, dir, relative.c_str())) return Fail(dir + "/" + relative, error);
  }
  // The map music: Pemra and Ozul loop three battle pieces of their own folder; for the other
  // variants the Brask pieces are written (Irda's and Ulvo's lie outside the variant folders).
  const bool bBattleMusic =
      GAME_GetVariant() == EGameVariant::Pemra || GAME_GetVariant() == EGameVariant::Ozul;
  const std::vector<std::string> kMusic =
      bBattleMusic ? std::vector<std::string>{FILE_AddVariantFolder("sound\\cmn\\music\\bttl_bkgnd_track4.wav"),
                                              FILE_AddVariantFolder("sound\\cmn\\music\\bttl_bkgnd_track7.wav"),
                                              FILE_AddVariantFolder("sound\\cmn\\music\\bttl_bkgnd_track8.wav")}
                   : std::vector<std::string>{"Brask\\sound\\cmn\\music\\wrld2_bkgnd_track1.wav",
                                              "Brask\\sound\\cmn\\music\\wrld_bkgnd_track5.wav",
                                              "Brask\\sound\\cmn\\music\\bttl_bkgnd_track4.wav"};
  double frequency = 196.0;
  for (const std::string& music : kMusic) {
    ToneSpec tone;
    tone.frequency = frequency;
    tone.milliseconds = 1500;
    frequency *= 1.25;
    if (!WriteToneWave(PrepareSamplePath(dir, music), tone)) return Fail(music, error);
  }
  return true;
}

namespace {

// The campaign whose cities the shipped move-cost tables are built for. Where the variant has a
// start master list, its campaign 0 as a new campaign begins it: read from the list the set has
// written, its castles moved from the start layout onto the centres of their map cells. That is
// where every new campaign and every game saved from one keeps them; the saved slots' campaign
// holds its castles elsewhere in the same cells, and the tables' key tells the two apart, so
// only one of them can read the shipped tables. Without a start list (Irda), the saved slots'
// campaign.
std::unique_ptr<CCampaignData> CampaignOfTheCaches(bool bStartList) {
  if (!bStartList) {
    auto campaign = BuildSampleCampaign();
    campaign->InitPathMaps();
    return campaign;
  }
  std::unique_ptr<CCampaignData> start(CCampaignDataList::ReadOne(
      FILE_GetFileName(kCampaignMasterListFileId).c_str(), kSampleCampaignID));
  if (start) {
    start->InitPathMaps();
    start->BeginNewCampaign();
  }
  return start;
}

// The game's own builders make the waypoint file, the highway caches and the move-cost tables
// of the cities of CampaignOfTheCaches in the sample folder, so that such a start on the sample
// set computes none of them.
bool WriteCaches(const std::string& dir, bool bStartList, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path old = fs::current_path(ec);
  fs::current_path(fs::absolute(dir, ec), ec);
  if (ec) return Fail(dir, error);
  // Caches an earlier run left would be read instead of built, and the builders' counts would
  // then say nothing was made: a set written over an old one starts without them.
  for (const int32_t id : {WRLD_FILE_GRAPH_LAND, WRLD_FILE_GRAPH_SEA, WRLD_FILE_VERTEX_TABLE_LAND,
                           WRLD_FILE_VERTEX_TABLE_SEA})
    fs::remove(plat::ResolvePath(FILE_GetFileName(id).c_str()), ec);
  fs::remove(plat::ResolvePath(CWrldMapLoader::MoveCostKeyPath().c_str()), ec);
  // The game writes the caches it builds as the player's copies; the set ships them in their
  // own folder, and leaves the player's folder as a new player finds it.
  std::vector<std::string> tables;
  for (const int32_t id : {WRLD_FILE_WAYPOINTS, WRLD_FILE_GRAPH_LAND, WRLD_FILE_GRAPH_SEA,
                           WRLD_FILE_VERTEX_TABLE_LAND, WRLD_FILE_VERTEX_TABLE_SEA})
    tables.push_back(FILE_GetFileName(id));
  for (int32_t id = WRLD_FILE_MOVE_COSTS; id <= WRLD_FILE_MOVE_COSTS_LAST; ++id)
    tables.push_back(FILE_GetFileName(id));
  tables.push_back(CWrldMapLoader::MoveCostKeyPath());
  for (const std::string& table : tables)
    fs::remove(plat::ResolvePath(FILE_GetPlayerCopy(table).c_str()), ec);
  bool ok = false;
  if (const auto campaign = CampaignOfTheCaches(bStartList)) {
    CWrldMapLoader loader(campaign.get());
    if (SUCCEEDED(loader.InitPathFinderData())) {
      loader.InitHighwayGraph(true);
      loader.InitHighwayGraph(false);
      campaign->m_influenceMap.Init(&campaign->m_landPathMap, campaign->m_nationList,
                                    campaign->m_castleList);
      loader.BuildMoveCostTables();
      const int cities = campaign->m_influenceMap.GetCityCount();
      for (const std::string& table : tables) {
        const std::string copy = plat::ResolvePath(FILE_GetPlayerCopy(table).c_str());
        if (!plat::FileExists(copy.c_str())) continue;
        fs::rename(copy, plat::ResolvePath(table.c_str()), ec);
        if (ec) break;
      }
      ok = !ec && loader.m_nGraphsBuilt == 2 && loader.m_nTablesBuilt == 2 && cities > 0 &&
           loader.m_nCostGridsComputed == cities &&
           plat::FileExists(plat::ResolvePath(CWrldMapLoader::MoveCostKeyPath().c_str()).c_str());
    }
  }
  fs::current_path(old, ec);
  return ok || Fail("highway caches", error);
}

// The campaign screen's files of a variant (its folder word chosen by its game-flags bits, none
// for Irda's root folders), with the engagement battlefields when asked. With bStartList the
// variant's start master list must be written already: the move-cost tables are its campaign's.
bool WriteCampaignScreenFiles(const std::string& dir, uint32_t variantBits, bool bBattlefields,
                              bool bStartList, std::string* error) {
  struct QuietLog {
    uint32_t old = g_nLogThreshold;
    QuietLog() { g_nLogThreshold = 101; }
    ~QuietLog() { g_nLogThreshold = old; }
  } quiet;
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | variantBits;
  const bool ok = WriteWorldMapPictures(dir, error) && WriteCaches(dir, bStartList, error) &&
                  (!bBattlefields || WriteEngagementBattlefields(dir, error)) &&
                  WriteWorldScreenPictures(dir, error) && WriteMapLookPictures(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

uint32_t BuildVariantBits() {
  const uint32_t flags = g_dwGameFlags;
  g_dwGameFlags = 0;
  GAME_SetBuildGameFlags();
  const uint32_t bits = g_dwGameFlags & GAMEFLAG_ANY_VARIANT;
  g_dwGameFlags = flags;
  return bits;
}

}  // namespace

bool WriteWorldMapFiles(const std::string& dir, std::string* error) {
  // The build variant's start master list is written before (WriteCampaignFiles).
  return WriteCampaignScreenFiles(dir, BuildVariantBits(), true, true, error);
}

bool WriteIrdaWorldMapFiles(const std::string& dir, std::string* error) {
  // Irda begins no campaign of a start list from the set: its map serves the saved slots.
  return WriteCampaignScreenFiles(dir, 0, false, false, error);
}

bool WriteVariantCampaignMapFiles(const std::string& dir, uint32_t variantBits, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  g_dwGameFlags = (flags & ~GAMEFLAG_ANY_VARIANT) | variantBits;
  // The start campaign first: a new campaign and the first mission's debriefing begin from it,
  // and the map's move-cost tables are built for its cities.
  bool ok = WriteStartCampaignOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  if (!ok || !WriteCampaignScreenFiles(dir, variantBits, false, true, error)) return false;
  g_dwGameFlags = (flags & ~GAMEFLAG_ANY_VARIANT) | variantBits;
  ok = WritePalacePictures(dir, error);
  for (const DialogPicture& pic : MapPanelPictures())
    if (ok) ok = WritePicture(dir, pic, error);
  g_dwGameFlags = flags;
  return ok;
}

bool WriteOtherVariantsCampaignMapFiles(const std::string& dir, std::string* error) {
  // Ulvo has no campaign map: its campaign goes from mission to mission, and its file table
  // names none of the map's files.
  for (const uint32_t bits : {GAMEFLAG_PEMRA, GAMEFLAG_OZUL})
    if (!WriteVariantCampaignMapFiles(dir, bits, error)) return false;
  return true;
}

bool WriteEngagementBattlefields(const std::string& dir, std::string* error) {
  // Every name the Brask tables give: field draws 1..15 and castle ids 0..38 (all others give
  // the name of id 0).
  std::set<std::string> fields, castles;
  const CDate date(1548, 3, 1, 0, 0);
  for (int id = 0; id <= 38; ++id)
    castles.insert(CWrldMapLoader::ChooseEngagementBattlefield(id, CPoint2i(), date));
  for (int d : {1, 2, 3, 4, 5, 6, 11, 12, 14, 15, 16, 17, 18, 19, 20})
    fields.insert("bttl_data_TerrainData_Brask_F" + std::to_string(d));
  auto copyAs = [&](const char* from, const std::string& to) {
    return CopySampleBattlefield(dir, from, to, error);
  };
  for (const std::string& name : fields)
    if (!copyAs(kOpenFieldName, name)) return false;
  for (const std::string& name : castles)
    if (!copyAs(kCastleFieldName, name)) return false;
  return true;
}

bool CopySampleBattlefield(const std::string& dir, const char* from, const std::string& to,
                           std::string* error, const std::string& variant) {
  namespace fs = std::filesystem;
  if (to == from && variant == "Brask/") return true;
  auto copyFile = [&](const std::string& src, const std::string& dst) {
    const fs::path pathFrom = PrepareSamplePath(dir, src);
    const fs::path pathTo = PrepareSamplePath(dir, dst);
    std::error_code ec;
    fs::remove(pathTo, ec);
    // A link where the file system has them: the copies are the same bytes.
    fs::create_hard_link(pathFrom, pathTo, ec);
    if (ec && !fs::copy_file(pathFrom, pathTo, fs::copy_options::overwrite_existing, ec))
      return Fail(pathTo.string(), error);
    return true;
  };
  for (const char* e : {".ted", ".tnf", ".tlf", ".tnv", ".tfz"})
    if (!copyFile(std::string("Brask/terrain/") + from + e, variant + "terrain/" + to + e)) return false;
  // The Brask deployment screen's preview of the field (Pemra and Ozul show that screen too),
  // once the deployment's writer has drawn it: a field without one of its own shows the default
  // field's.
  const std::string preview = std::string("Brask/images/tctc/tctc_") + from + ".jpg";
  const bool bBraskScreen = variant == "Brask/" || variant == "Pemra/" || variant == "Ozul/";
  if (bBraskScreen && std::filesystem::exists(PrepareSamplePath(dir, preview)) &&
      !copyFile(preview, variant + "images/tctc/tctc_" + to + ".jpg"))
    return false;
  return copyFile(std::string("Brask/Images/bttl/mapdata/") + from + "Minimap.bmp",
                  variant + "Images/bttl/mapdata/" + to + "Minimap.bmp");
}

}  // namespace sampledata
