/*
 * Turns the colour bitmaps of the campaign map into the tables the second map plays on: land and
 * sea cell codes, terrain, highway graphs, move costs, cell types and ports. LoadMapData runs the
 * stages in a fixed order, and each stage reads what earlier ones left in the shared campaign
 * data. Path codes come first because graphs and costs are searched over them, and ports come last
 * because they need cell types and costs. Slow results are kept as files in the player's copy; a
 * reader tries such a file, and a builder computes and writes it when the reader refuses.
 */
#include "campaignturn/WrldMapLoader.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/image/MyImage.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/path/NearbyVertexChooser.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldPort.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int U = -1;  // a colour the variant's table does not know

// The path map's colours: the land code per variant column (Pemra and Ozul; Brask; Irda and
// Ulvo), the sea code of the Irda column (255 elsewhere) and whether the Irda colour marks a
// mountain waypoint.
struct SPathColour {
  uint8_t r, g, b;
  // Indexed by PathColumn(). A U entry counts as an undefined colour for that variant, though the
  // colour is listed.
  int land[3];
  int seaIrda;
  bool waypointIrda;
};
// Example: (0, 64, 128) gives land code 255 in the first two columns and 2 in the third. (255,
// 162, 0) is undefined in the first two; in the third it gives land code 9 and sea code 3.
constexpr SPathColour kPathColours[] = {
    {0, 0, 0, {255, 255, 255}, 255, false}, {255, 0, 0, {1, 1, U}, 255, false},
    {117, 76, 36, {255, 9, 9}, 255, true},  {123, 127, 38, {255, U, U}, 255, false},
    {25, 123, 48, {3, 4, 2}, 255, false},   {230, 149, 71, {5, 7, 7}, 255, false},
    {153, 134, 117, {6, U, 6}, 255, false}, {0, 64, 128, {255, 255, 2}, 255, false},
    {102, 44, 145, {9, U, U}, 255, false},  {199, 178, 153, {5, U, 3}, 255, false},
    {163, 211, 156, {2, 4, 4}, 255, false}, {161, 161, 161, {255, U, U}, 255, false},
    {125, 167, 217, {6, 9, 3}, 255, false}, {0, 37, 73, {U, 255, 2}, 255, false},
    {0, 44, 88, {U, 255, 2}, 255, false},   {255, 0, 255, {U, 1, U}, 255, false},
    {130, 123, 0, {U, U, 9}, 255, true},    {255, 162, 0, {U, U, 9}, 3, false},
    {225, 225, 0, {U, U, 9}, 255, false},   {255, 255, 0, {U, U, 9}, 3, false},
    {237, 28, 36, {U, U, 1}, 255, false},   {0, 22, 44, {U, U, 2}, 255, false},
    {89, 89, 89, {U, U, 10}, 255, true},    {0, 84, 166, {U, U, 2}, 1, false},
    {230, 230, 230, {U, U, 8}, 255, true},
};

// The influence map's cell types per variant column (Pemra; Brask; the others). A type given
// by thirds of the map's height holds three values, a plain one the same value three times.
struct SThirds {
  // Index 0 is the top third of the map, 1 the middle and 2 the bottom.
  int v[3];
};
constexpr SThirds P(int v) { return {{v, v, v}}; }
constexpr SThirds T(int a, int b, int c) { return {{a, b, c}}; }
struct STypeColour {
  uint8_t r, g, b;
  SThirds type[3];
};
// Example: (25, 123, 48) is type 5 everywhere in the first two columns, but in the third it is 0,
// 1 or 2 from the top of the map to the bottom.
constexpr STypeColour kTypeColours[] = {
    {0, 0, 0, {P(59), P(59), P(59)}},
    {255, 0, 0, {P(20), P(20), P(U)}},
    {117, 76, 36, {P(59), P(13), T(12, 13, 14)}},
    {123, 127, 38, {P(13), P(13), P(U)}},
    {25, 123, 48, {P(5), P(5), T(0, 1, 2)}},
    {230, 149, 71, {P(9), P(9), T(8, 9, 10)}},
    {153, 134, 117, {P(11), P(11), P(11)}},
    {0, 64, 128, {P(64), P(59), P(61)}},
    {102, 44, 145, {P(18), P(18), P(U)}},
    {199, 178, 153, {P(3), P(3), P(3)}},
    {163, 211, 156, {P(1), P(1), T(8, 9, 10)}},
    {161, 161, 161, {P(59), P(59), P(U)}},
    {125, 167, 217, {P(34), P(34), P(34)}},
    {0, 37, 73, {P(U), P(59), P(63)}},
    {0, 44, 88, {P(U), P(59), P(62)}},
    {255, 0, 255, {P(U), P(20), P(U)}},
    {130, 123, 0, {P(U), P(U), P(17)}},
    {255, 162, 0, {P(U), P(U), T(55, 56, 57)}},
    {225, 225, 0, {P(U), P(U), T(47, 48, 49)}},
    {255, 255, 0, {P(U), P(U), T(51, 52, 53)}},
    {237, 28, 36, {P(U), P(U), P(20)}},
    {0, 22, 44, {P(U), P(U), P(64)}},
    {89, 89, 89, {P(U), P(U), P(16)}},
    {0, 84, 166, {P(U), P(U), P(60)}},
};

// The type a road cell takes over the terrain t found beside it; -1 keeps the road's type.
int RoadBase(int t) {
  // Indexed by terrain types 0 to 18. Types 4, 6 and 7 give -1, so a road beside them stays as it
  // is, and types 1, 5 and 18 all give 20.
  static const int kBase[19] = {19, 20, 21, 22, -1, 20, -1, -1, 23, 24,
                                25, 26, 27, 28, 29, 30, 31, 32, 20};
  return t >= 0 && t <= 18 ? kBase[t] : -1;
}

// Ozul shares the first column with Pemra here, while TypeColumn sends it to the last one, so the
// two functions cannot stand in for each other.
int PathColumn() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      return 0;
    case EGameVariant::Brask:
      return 1;
    default:
      return 2;
  }
}

int TypeColumn() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
      return 0;
    case EGameVariant::Brask:
      return 1;
    default:
      return 2;
  }
}

// Red lies in the lowest byte of a colour value, then green, then blue: 0x00304C75 is (117, 76,
// 48).
uint8_t Red(uint32_t c) { return static_cast<uint8_t>(c & 0xFF); }
uint8_t Green(uint32_t c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
uint8_t Blue(uint32_t c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// Codes that cannot serve as the exit of a mountain waypoint. The blocked code 255 counts among
// them.
bool IsMountainCode(uint8_t c) { return c == 8 || c == 9 || c == 10 || c == 255; }

// The ring r around (x, y): j from -r to r - 1, each adding four points in this order. The
// callback answers true to stop.
template <class F>
bool VisitRing(int x, int y, int r, F&& f) {
  // Each of the four points walks along its own side of the square and stops short of the next
  // corner, so a ring holds 8r points, none twice. For r = 1 the corners come at j = -1 and the
  // side centres at j = 0. The order settles which of several equally near cells wins.
  for (int j = -r; j < r; ++j) {
    if (f(x + j, y - r) || f(x + r, y + j) || f(x - j, y + r) || f(x - r, y - j)) return true;
  }
  return false;
}

// The rings that can still hold a point of the rectangle [left, right) x [top, bottom).
int LastRing(int x, int y, const CRect2i& rc) {
  // The distance to the farthest edge, plus one. For x = 3 and y = 3 in a 10 by 10 rectangle
  // starting at 0 the farthest edge is 7 away, so the search ends at ring 8 even when nothing
  // matches.
  return std::max({x - rc.m_nLeft, rc.m_nRight - x, y - rc.m_nTop, rc.m_nBottom - y, 0}) + 1;
}

bool InBoundsRect(const CRect2i& rc, int px, int py) {
  return px >= rc.m_nLeft && px < rc.m_nRight && py >= rc.m_nTop && py < rc.m_nBottom;
}

}  // namespace

CWrldMapLoader::CWrldMapLoader(CCampaignData* pCampaign)
    : m_pCampaignData(pCampaign), m_pathFinder(WRLD_HIGHWAY_SEARCH_LIMIT) {}

void CWrldMapLoader::LoadMapData(const std::function<void(const char* pszTextKey)>& onStage) {
  if (!m_pCampaignData) return;
  auto stage = [&](const char* pszKey) {
    // The callback may be empty; loading then runs without reporting its stages.
    if (onStage) onStage(pszKey);
  };
  TEST_PrepareStatsFolder();
  m_pCampaignData->InitPathMaps();
  stage("LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_PATHFINDER_DATA");
  LogMessage(LOG_PROGRESS, "Loading path-finder data\n");
  InitPathFinderData();
  LogMessage(LOG_PROGRESS, "Loading terrain map\n");
  // A missing terrain map is only logged, and the later stages still run.
  if (FAILED(InitTerrainMapData()))
    LogMessage(LOG_WARNING, "CWrldMapLoader - the terrain map did not load\n");
  stage("LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_HIGHWAY_GRAPH");
  LogMessage(LOG_PROGRESS, "Loading highway graphs\n");
  // Needs the cell codes set by InitPathFinderData, since edges and nearby vertices are found by
  // searching over them.
  InitHighwayGraph(true);
  InitHighwayGraph(false);
  stage("LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_INFLUMAP");
  LogMessage(LOG_PROGRESS, "Loading influence maps\n");
  InitInfluenceMap();
  LogMessage(LOG_PROGRESS, "Loading ports\n");
  InitPorts();
  // Needs both the ports just made and the move costs built with the influence map.
  InitPortOwnership();
}

void CWrldMapLoader::InitInfluenceMap() {
  // Must come first: the steps below take the city list and the cell count from the influence map.
  m_pCampaignData->m_influenceMap.Init(&m_pCampaignData->m_landPathMap, m_pCampaignData->m_nationList,
                                       m_pCampaignData->m_castleList);
  BuildMoveCostTables();
  InitInfluenceMapTerrainTypes();
}

// ---- Path-finder data ----

void CWrldMapLoader::TEST_PrepareStatsFolder() {
  namespace fs = std::filesystem;
  // With an error code the lookup reports a failure instead of throwing. A missing entry does not
  // count as existing, so the folder is then made.
  std::error_code ec;
  const fs::path stats = fs::path(plat::ResolvePath("stats"));
  const fs::file_status status = fs::symlink_status(stats, ec);
  if (fs::exists(status)) return;  // a folder is kept, and a link or a file is not followed
  if (!plat::CreateDirectory("stats"))
    LogMessage(LOG_WARNING, "CWrldMapLoader - the folder \"stats\" cannot be made\n");
}

HRESULT CWrldMapLoader::InitPathFinderData() {
  CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  CPathMapInformation& sea = m_pCampaignData->m_seaPathMap;
  CMyImage image;
  if (FAILED(image.Load(FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str(), false))) {
    LogMessage(LOG_WARNING, "CWrldMapLoader::InitPathFinderData() - no path map\n");
    return E_FAIL;
  }
  const int column = PathColumn();
  // An undefined colour is logged as a warning in the third column and as an error in the other
  // two.
  const uint32_t level = column == 2 ? LOG_WARNING : LOG_ERROR;
  CPt2iList waypoints;
  for (int y = 0; y < image.m_nHeight; ++y) {
    for (int x = 0; x < image.m_nWidth; ++x) {
      const uint32_t c = image.GetPixelColor(x, y);
      int landCode = -1, seaCode = 255;
      for (const SPathColour& e : kPathColours) {
        if (e.r != Red(c) || e.g != Green(c) || e.b != Blue(c)) continue;
        landCode = e.land[column];
        // Sea codes and waypoints come from the table in the third column alone. In the other two
        // every sea cell gets 255 and the waypoint list stays empty.
        if (column == 2 && landCode >= 0) {
          seaCode = e.seaIrda;
          if (e.waypointIrda) waypoints.AddTail(CPoint2i(x, y));
        }
        // A listed colour ends the search even when its code is U; landCode then stays negative
        // and the fallback below applies.
        break;
      }
      if (landCode < 0) {
        LogMessage(level,
                   "CDDModeWrld::InitPathfinder Data() - undefined color found in color map at "
                   "pixel (%d, %d)\n",
                   x, y);
        // An undefined pixel becomes land code 1 and sea code 255. Pure red in the third column,
        // for example, is logged and takes this path.
        landCode = 1;
        seaCode = 255;
      }
      land.SetCellCode(CPoint2i(x, y), static_cast<uint8_t>(landCode));
      sea.SetCellCode(CPoint2i(x, y), static_cast<uint8_t>(seaCode));
    }
  }

  // The mountain waypoints' exits: the waypoint file when its two lists pair up, else a ring
  // search per waypoint and a new file.
  CFileStream fs;
  if (FILE_OpenPlayerCopyFirst(fs, WRLD_FILE_WAYPOINTS)) {
    CPt2iList cells, exits;
    // The cells are read before the exits, the order in which the end of this method writes them.
    const bool ok =
        cells.Read(fs) && exits.Read(fs) && cells.m_lstPoints.size() == exits.m_lstPoints.size();
    fs.Close();
    if (ok) {
      auto e = exits.m_lstPoints.begin();
      // Both lists are walked in step; the equal sizes checked above keep the second iterator
      // within its list. The waypoints gathered from the bitmap are not used on this path.
      for (const CPoint2i& w : cells.m_lstPoints) land.LinkCells(w, *e++);
      return S_OK;
    }
    LogMessage(LOG_WARNING,
               "CWrldMapLoader::InitPathFinderData() - the waypoint file does not pair up; "
               "computing the exits\n");
  }
  CPt2iList exits;
  CPt2iList linked;
  const CRect2i& rc = land.m_Bounds;
  for (const CPoint2i& w : waypoints.m_lstPoints) {
    CPoint2i exit;
    bool found = false;
    const int last = LastRing(w.m_nX, w.m_nY, rc);
    for (int r = 1; r <= last && !found; ++r) {
      // The first cell in ring order that lies in the bounds and has no mountain code becomes the
      // exit, so a nearer ring beats a farther one.
      found = VisitRing(w.m_nX, w.m_nY, r, [&](int px, int py) {
        if (!InBoundsRect(rc, px, py) || IsMountainCode(land.GetCellCode(CPoint2i(px, py))))
          return false;
        exit = CPoint2i(px, py);
        return true;
      });
    }
    if (!found) {
      LogMessage(LOG_WARNING, "CWrldMapLoader - waypoint (%d, %d) has no exit: none\n", w.m_nX,
                 w.m_nY);
      // A waypoint without an exit enters neither list, which keeps the two written lists equally
      // long and so acceptable to the size check on the next load.
      continue;
    }
    land.LinkCells(w, exit);
    linked.AddTail(w);
    exits.AddTail(exit);
  }
  if (FILE_OpenPlayerCopyForWriting(fs, WRLD_FILE_WAYPOINTS)) {
    linked.Write(fs);
    exits.Write(fs);
    fs.Close();
  }
  return S_OK;
}

HRESULT CWrldMapLoader::InitTerrainMapData() {
  const CDate date = m_pCampaignData ? m_pCampaignData->m_date : CDate();
  // Months 0, 1 and 2 select the winter bitmap, and with it the winter half of the colour table
  // below.
  const bool winter = date.m_nMonth >= 0 && date.m_nMonth <= 2;
  const char* name = winter ? "data\\wrld\\CampaignLong\\wrld_data_TerrainMapWinter.bmp"
                            : "data\\wrld\\CampaignLong\\wrld_data_TerrainMap.bmp";
  CMyImage image;
  if (FAILED(image.Load(FILE_AddVariantFolder(name).c_str(), false))) return E_FAIL;
  // The grid is set up on the first call only; a later call reuses it and relies on Clear to
  // remove the old codes.
  if (m_terrainMap.m_ppbyTerrain.empty())
    m_terrainMap.Init(CAMPAIGN_WORLD_WIDTH, CAMPAIGN_WORLD_HEIGHT, CAMPAIGN_CELL_WIDTH,
                      CAMPAIGN_CELL_HEIGHT);
  m_terrainMap.Clear();
  struct SEntry {
    uint8_t r, g, b, code;
    bool winter;
  };
  // Codes 1 to 3 belong to the normal bitmap and 4 to 6 to the winter one. A winter colour in the
  // normal bitmap counts as undefined.
  static const SEntry kColours[] = {{28, 238, 63, 1, false},  {226, 28, 238, 2, false},
                                    {239, 195, 42, 3, false}, {149, 184, 22, 4, true},
                                    {179, 87, 73, 5, true},   {222, 155, 0, 6, true}};
  for (int y = 0; y < image.m_nHeight; ++y) {
    for (int x = 0; x < image.m_nWidth; ++x) {
      const uint32_t c = image.GetPixelColor(x, y);
      uint8_t code = 0;
      // A colour value of exactly 0 means no special terrain and gives code 0 without a warning.
      // An undefined colour also ends as code 0, but is logged.
      bool known = c == 0;
      for (const SEntry& e : kColours)
        if (e.winter == winter && e.r == Red(c) && e.g == Green(c) && e.b == Blue(c)) {
          code = e.code;
          known = true;
        }
      if (!known)
        LogMessage(LOG_WARNING,
                   "CDDModeWrld::InitTerrainMapData() - undefined color found in color map at "
                   "pixel (%d, %d)\n",
                   x, y);
      m_terrainMap.SetTerrain(CPoint2i(x, y), code);
    }
  }
  return S_OK;
}

// ---- Highway graphs and nearby-vertex tables ----

void CWrldMapLoader::InitHighwayGraph(bool bLand) {
  CPathMapInformation& map = bLand ? m_pCampaignData->m_landPathMap : m_pCampaignData->m_seaPathMap;
  // The graph must be in place before the table, because ReadVertexTable checks its entries
  // against the graph's vertices and BuildVertexTable chooses among them.
  if (!ReadHighwayGraph(map, bLand)) BuildHighwayGraph(map, bLand);
  if (!ReadVertexTable(map, bLand)) BuildVertexTable(map, bLand);
}

bool CWrldMapLoader::ReadHighwayGraph(CPathMapInformation& map, bool bLand) {
  CFileStream fs;
  if (!FILE_OpenPlayerCopyFirst(fs, bLand ? WRLD_FILE_GRAPH_LAND : WRLD_FILE_GRAPH_SEA)) return false;
  if (!map.m_Graph.Read(fs)) {
    LogMessage(LOG_WARNING, "CWrldMapLoader - the highway graph cache (bLand?%s) is refused\n",
               bLand ? "true" : "false");
    // A refused read may leave part of a graph behind; it is emptied before the caller builds a
    // new one.
    map.m_Graph.Clear();
    return false;
  }
  // The table names vertices in 16 bits and every vertex must lie on the map: a graph that
  // does not fit is rebuilt.
  for (const auto& [id, pt] : map.m_Graph.m_mapPositions) {
    const CPoint2i cell = map.PointToCell(pt);
    // 0xFFFF stands for no vertex in the nearby-vertex table, so the highest id accepted is
    // 0xFFFE.
    if (id < 0 || id >= 0xFFFF || !map.IsCellInGrid(cell) || pt.m_nX < 0 || pt.m_nY < 0) {
      LogMessage(LOG_WARNING, "CWrldMapLoader - the highway graph cache (bLand?%s) is refused\n",
                 bLand ? "true" : "false");
      map.m_Graph.Clear();
      return false;
    }
  }
  return true;
}

void CWrldMapLoader::BuildHighwayGraph(CPathMapInformation& map, bool bLand) {
  ++m_nGraphsBuilt;
  map.m_Graph.Clear();
  CMyImage image;
  if (SUCCEEDED(image.Load(
          FILE_GetFileName(bLand ? WRLD_FILE_HIGHWAY_LAND_BMP : WRLD_FILE_HIGHWAY_SEA_BMP).c_str(),
          false)) &&
      image.m_nWidth > 0) {
    // The bitmap covers the map's width: one pixel stands for `scale` map units.
    const int scale = map.GetColumns() * map.m_CellSize.m_nCX / image.m_nWidth;
    std::vector<CPoint2i> vertices;
    for (int y = 0; y < image.m_nHeight; ++y)
      for (int x = 0; x < image.m_nWidth; ++x)
        if (image.GetPixel(x, y) != 0) vertices.emplace_back(x * scale, y * scale);
    // Vertex ids are 16-bit in the nearby-vertex table; 0xFFFF means none.
    if (vertices.size() >= 0xFFFF) vertices.resize(0xFFFE);
    const int n = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) map.m_Graph.AddVertex(i, vertices[static_cast<size_t>(i)]);
    const int64_t radius2 = int64_t{WRLD_HIGHWAY_RADIUS} * WRLD_HIGHWAY_RADIUS;
    for (int i = 0; i < n; ++i) {
      LogMessage(LOG_PROGRESS, "Creating highway graph (bLand?%s)- %.4f percent complete\n",
                 bLand ? "true" : "false", i * 100.0 / n);
      const CPoint2i& a = vertices[static_cast<size_t>(i)];
      // Runs over all ordered pairs, not half of them: the way from i to j and the way back are
      // searched separately, and each gets its own edge and cost.
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        const CPoint2i& b = vertices[static_cast<size_t>(j)];
        const int64_t dx = b.m_nX - a.m_nX, dy = b.m_nY - a.m_nY;
        // Compares squares in 64 bits, which avoids a square root and an overflow of the radius
        // product. A vertex at exactly the radius is left out. The test comes before the path
        // search because that is the costly step.
        if (dx * dx + dy * dy >= radius2) continue;
        CPt2iList path;
        // Two vertices that are close but have no path within the search limit get no edge.
        if (!m_pathFinder.FindPath(a, b, false, &path, &map, WRLD_HIGHWAY_SEARCH_LIMIT, nullptr))
          continue;
        map.m_Graph.AddEdge(i, j, map.GetPathCost(path), 0.0, false);
      }
    }
  }
  CFileStream fs;
  if (FILE_OpenPlayerCopyForWriting(fs, bLand ? WRLD_FILE_GRAPH_LAND : WRLD_FILE_GRAPH_SEA)) {
    map.m_Graph.Write(fs);
    fs.Close();
  }
}

bool CWrldMapLoader::ReadVertexTable(CPathMapInformation& map, bool bLand) {
  // The table must belong to a map before it is read. When it cannot be attached the read fails,
  // and BuildVertexTable tries again.
  if (!map.m_NearbyVertices.HasOwner() && !map.m_NearbyVertices.Attach(map)) return false;
  CFileStream fs;
  if (!FILE_OpenPlayerCopyFirst(fs, bLand ? WRLD_FILE_VERTEX_TABLE_LAND : WRLD_FILE_VERTEX_TABLE_SEA))
    return false;
  if (!map.m_NearbyVertices.Read(fs)) return false;
  // Every entry names a vertex of the graph or none.
  for (uint16_t v : map.m_NearbyVertices.m_pIndices) {
    // An entry the graph lacks refuses the whole table. What was read so far does no harm, because
    // BuildVertexTable sets each cell anew.
    if (v != 0xFFFF && !map.m_Graph.HasVertex(v)) {
      LogMessage(LOG_WARNING,
                 "CWrldMapLoader - the nearby-vertex cache (bLand?%s) names vertex %d that the "
                 "graph lacks\n",
                 bLand ? "true" : "false", v);
      return false;
    }
  }
  return true;
}

void CWrldMapLoader::BuildVertexTable(CPathMapInformation& map, bool bLand) {
  ++m_nTablesBuilt;
  if (!map.m_NearbyVertices.HasOwner() && !map.m_NearbyVertices.Attach(map)) return;
  const int columns = map.GetColumns();
  const int rows = map.GetRows();
  const int cells = columns * rows;
  // The picture of the result, one pixel per cell, saved only when a cell is detached.
  CMyImage picture;
  // One row per map row with three bytes per pixel. If the picture cannot be made the table is
  // still built, and paint does nothing.
  const bool havePicture = picture.Create(rows, columns, columns * 3, IMGFMT_BGR24);
  auto paint = [&](int c, int grey) {
    // A cell index counts row by row, so the remainder gives the column and the quotient the row.
    // The greys are 29 for impassable, 156 for a cell with a vertex and 9 for a detached one.
    if (havePicture)
      (void)picture.SetPixel(c % columns, c / columns, MakeColorValue(grey, grey, grey));
  };
  bool detached = false;
  // Of the 5 vertices nearest to a cell's centre and closer than the radius, the one the path
  // finder reaches at the smallest cost; the chooser gives that answer without searching the
  // candidates that cannot win.
  CNearbyVertexChooser chooser(map, 5, WRLD_HIGHWAY_RADIUS);
  for (int c = 0; c < cells; ++c) {
    if (c % 50 == 0)
      LogMessage(LOG_PROGRESS,
                 "computing closest highway vertices for all points on map (Land?%s): %.4f "
                 "percent complete\n",
                 bLand ? "true" : "false", c * 100.0 / cells);
    const CPoint2i cell = map.CellIndexToCell(c);
    // Impassable: codes 252 and 255, and the cells the strict bounds leave out.
    if (!map.IsCellPassable(cell)) {
      map.m_NearbyVertices.SetAt(c, 0xFFFF);
      paint(c, 29);
      continue;
    }
    const int best = chooser.Choose(c, m_pathFinder, WRLD_HIGHWAY_SEARCH_LIMIT);
    // A negative answer means that no candidate could be reached. The cell is passable and yet has
    // no vertex, which is why it is logged as an error, unlike an impassable cell.
    if (best >= 0) {
      map.m_NearbyVertices.SetAt(c, static_cast<uint16_t>(best));
      paint(c, 156);
    } else {
      map.m_NearbyVertices.SetAt(c, 0xFFFF);
      paint(c, 9);
      detached = true;
      LogMessage(LOG_ERROR,
                 "CDDModeWorld::InitHighwayGraph(bLand?%s) - found a detached map pos: (%d,%d).  "
                 "See 'highwaymapresult.bmp'\n",
                 bLand ? "true" : "false", cell.m_nX, cell.m_nY);
    }
  }
  // The inspection picture goes to the working folder, never into the data folder.
  if (detached && havePicture)
    (void)picture.Save(bLand ? "highwaymapresult_land.bmp" : "highwaymapresult_sea.bmp");
  CFileStream fs;
  if (FILE_OpenPlayerCopyForWriting(fs, bLand ? WRLD_FILE_VERTEX_TABLE_LAND : WRLD_FILE_VERTEX_TABLE_SEA)) {
    map.m_NearbyVertices.Write(fs);
    fs.Close();
  }
}

// ---- Move-cost tables ----

int CWrldMapLoader::BuildNearestPassableCellMap() {
  m_mapNearestPassableCell.RemoveAll();
  const CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  const int columns = land.GetColumns();
  const int rows = land.GetRows();
  const CRect2i& rc = land.m_Bounds;
  bool loggedNone = false;
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      // Only cells with this one blocked code get an entry; ComputeCityCosts uses the entry to
      // lend them a neighbour's cost.
      if (land.GetCellCode(CPoint2i(x, y)) != PATHMAP_CODE_BLOCKED_B) continue;
      int found = -1;
      const int last = LastRing(x, y, rc);
      for (int r = 1; r <= last && found < 0; ++r) {
        // The result is taken from found, not from the return value. With 100 columns, blocked
        // cell (5, 2) first tries (4, 1); if that is not blocked, the entry is 205 to 104.
        VisitRing(x, y, r, [&](int px, int py) {
          if (!InBoundsRect(rc, px, py) ||
              land.GetCellCode(CPoint2i(px, py)) == PATHMAP_CODE_BLOCKED_B)
            return false;
          found = py * columns + px;
          return true;
        });
      }
      if (found < 0) {
        // The rings have left the bounds: the map holds no passable cell at all.
        if (!loggedNone)
          LogMessage(LOG_WARNING,
                     "CWrldMapLoader::BuildNearestPassableCellMap() - no passable cell: none\n");
        loggedNone = true;
        continue;
      }
      // The key is the blocked cell and the value the nearest cell without that code, both as
      // row-by-row indices.
      m_mapNearestPassableCell.SetAt(static_cast<uint32_t>(y * columns + x),
                                     static_cast<uint32_t>(found));
    }
  }
  return 0;
}

// Fills the cost grid and the paths of city k from a single search that starts at its castle.
// Blocked cells take their cost from the nearest-passable map, so BuildNearestPassableCellMap must
// have run before.
void CWrldMapLoader::ComputeCityCosts(int k) {
  CWrldInfluenceMap& influence = m_pCampaignData->m_influenceMap;
  CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  CCastle* pCastle = influence.GetCity(k);
  if (!pCastle) return;
  ++m_nCostGridsComputed;
  const int columns = land.GetColumns();
  const int cells = influence.GetCellCount();
  LogMessage(LOG_TRACE, "Finding paths for castle #%d .. ", k);
  CUIntMap reached;
  // Each reached cell index maps to a packed value: the cost in the low bits and the index of the
  // cell it was reached from in the bits above.
  m_pathFinder.Search(pCastle->m_ptPosition, 10000000.0, &reached, &land, nullptr);
  LogMessage(LOG_TRACE, "Done\n");
  std::vector<uint8_t> visited(static_cast<size_t>(cells), 0);
  for (int c = 0; c < cells; ++c) influence.SetMoveCostAt(k, c, INFLUENCE_COST_NONE);
  const CPoint2i ownCell = land.PointToCell(pCastle->m_ptPosition);
  // Stays -1 when the castle lies off the grid; no cell index matches it, so the walk back below
  // then ends by its other conditions.
  const int own = land.IsCellInGrid(ownCell) ? land.CellToIndex(ownCell) : -1;
  for (const auto& [key, value] : reached.m_mapValues) {
    // Keys beyond the influence map's cells are skipped, since they would index past the end of
    // visited.
    if (key >= static_cast<uint32_t>(cells)) continue;
    visited[key] = 1;
    influence.SetMoveCostAt(k, static_cast<int>(key),
                            static_cast<uint16_t>(value & PATHFINDER_MAX_COST));
  }
  // Trade paths to the cities standing on reached cells, walked back along the predecessors.
  for (int j = k; j < influence.GetCityCount(); ++j) {
    const CPoint2i cell = land.PointToCell(influence.GetCity(j)->m_ptPosition);
    if (!land.IsCellInGrid(cell)) continue;
    const int target = land.CellToIndex(cell);
    if (!visited[static_cast<size_t>(target)]) continue;
    std::vector<int32_t> route;
    int current = target;
    // Example: own cell 10, target 12, reached through 11. The walk collects 12 and 11, and
    // reversing gives 11, 12: the path leaves out the start and includes the target. The step
    // limit ends the walk even if the predecessors formed a loop.
    for (int steps = 0; current != own && steps < cells; ++steps) {
      route.push_back(current);
      uint32_t value = 0;
      if (!reached.Find(static_cast<uint32_t>(current), value)) break;
      current = static_cast<int>(value >> PATHFINDER_COST_BITS);
    }
    std::reverse(route.begin(), route.end());
    influence.SetPairPathCells(k, j, std::move(route));
  }
  // Cells no search reached: the cost of their nearest passable cell, else a straight estimate.
  for (int c = 0; c < cells; ++c) {
    if (visited[static_cast<size_t>(c)]) continue;
    uint32_t passable = 0;
    // The neighbour must itself have been reached, otherwise its cost is not a search result. A
    // blocked cell beside land this city cannot reach therefore gets the straight estimate.
    if (m_mapNearestPassableCell.Find(static_cast<uint32_t>(c), passable) && visited[passable]) {
      influence.SetMoveCostAt(k, c, influence.GetMoveCostAt(k, static_cast<int>(passable)));
      continue;
    }
    const CPoint2i centre = land.CellIndexToCentre(c);
    const int d = ApproxDistance(centre.m_nX - pCastle->m_ptPosition.m_nX,
                                 centre.m_nY - pCastle->m_ptPosition.m_nY);
    // Clamped before narrowing to 16 bits: a distance of 70000 becomes 65534 instead of wrapping
    // round to 4464.
    influence.SetMoveCostAt(k, c, static_cast<uint16_t>(std::clamp(d, 0, 0xFFFE)));
  }
  (void)columns;
}

namespace {

// Stored in front of the key. A key file with another number is refused, so raise it when the way
// the tables or the key are computed changes.
constexpr int32_t kMoveCostKeyVersion = 1;

// 64-bit FNV-1a over the bytes handed to it.
class CKeyHash {
 public:
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) m_nValue = (m_nValue ^ b[i]) * 0x100000001B3ull;
  }
  // Hashes the four bytes as they lie in memory, so the value depends on the byte order of the
  // machine.
  void AddInt(int32_t v) { Add(&v, sizeof v); }
  uint64_t Value() const { return m_nValue; }

 private:
  uint64_t m_nValue = 0xCBF29CE484222325ull;
};

// The key the file holds; false when it is missing, cut or of another version.
bool ReadMoveCostKey(const std::string& strPath, uint64_t& nKey) {
  CFileStream fs;
  if (strPath.empty() || !fs.Open(strPath.c_str(), "rb")) return false;
  int32_t nVersion = 0;
  // The exact size, 4 + 8 = 12 bytes, rejects cut and overlong files before anything is read. The
  // key may be used only when the result is true.
  return fs.GetSize() == sizeof nVersion + sizeof nKey && fs.ReadInt(nVersion) &&
         nVersion == kMoveCostKeyVersion && fs.ReadValue(nKey);
}

}  // namespace

// Hashes what the costs are computed from: the grid's size, its cell codes and links, and the
// cities' positions. Anything new that changes a search result has to be added here, or old tables
// would still match.
uint64_t CWrldMapLoader::MoveCostKey() const {
  const CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  const CWrldInfluenceMap& influence = m_pCampaignData->m_influenceMap;
  CKeyHash hash;
  hash.AddInt(land.GetColumns());
  hash.AddInt(land.GetRows());
  hash.AddInt(land.m_CellSize.m_nCX);
  hash.AddInt(land.m_CellSize.m_nCY);
  hash.Add(land.m_ppCodes.data(), land.m_ppCodes.size());
  hash.AddInt(static_cast<int32_t>(land.m_CellLinks.m_mapValues.size()));
  for (const auto& [from, to] : land.m_CellLinks.m_mapValues) {
    hash.AddInt(static_cast<int32_t>(from));
    hash.AddInt(static_cast<int32_t>(to));
  }
  hash.AddInt(influence.GetCityCount());
  // The order of the cities counts, because the tables are indexed by k. A missing city is hashed
  // as (-1, -1) and so keeps its place.
  for (int k = 0; k < influence.GetCityCount(); ++k) {
    const CCastle* pCity = influence.GetCity(k);
    hash.AddInt(pCity ? pCity->m_ptPosition.m_nX : -1);
    hash.AddInt(pCity ? pCity->m_ptPosition.m_nY : -1);
  }
  return hash.Value();
}

std::string CWrldMapLoader::MoveCostKeyPath() {
  std::string path = FILE_GetFileName(WRLD_FILE_MOVE_COSTS);
  const size_t slash = path.find_last_of("\\/");
  // Keeps the folder with its trailing slash, so the key sits beside the tables: "a\\b\\costs.dat"
  // leaves "a\\b\\". A path without a slash leaves nothing, and the bare key name is returned.
  path.resize(slash == std::string::npos ? 0 : slash + 1);
  return path + "wrld_data_MoveCostTables.key";
}

void CWrldMapLoader::BuildMoveCostTables() {
  CWrldInfluenceMap& influence = m_pCampaignData->m_influenceMap;
  m_bMoveCostsRead = false;
  const uint64_t nKey = MoveCostKey();
  // The tables play rebuilt are the player's copies; the data set's own are never written. The
  // player's copies serve when their key names this map and these cities, else the shipped ones
  // when theirs does.
  const std::string strPlayerKey = FILE_GetPlayerCopy(MoveCostKeyPath());
  uint64_t nStored = 0;
  const bool bPlayerCopies = ReadMoveCostKey(strPlayerKey, nStored) && nStored == nKey;
  // The shipped key is read only when the player's did not match. Without a match in either place
  // no stored table is opened.
  m_bMoveCostKeyMatched =
      bPlayerCopies || (ReadMoveCostKey(MoveCostKeyPath(), nStored) && nStored == nKey);
  // The choice is made once and holds for the whole file and the city files alike, so tables from
  // the two places are not mixed.
  const auto SourcePath = [bPlayerCopies](int32_t nFileId) {
    const std::string strShipped = FILE_GetFileName(nFileId);
    return bPlayerCopies ? FILE_GetPlayerCopy(strShipped) : strShipped;
  };
  if (!m_bMoveCostKeyMatched)
    LogMessage(LOG_WARNING,
               "CWrldMapLoader - the move-cost tables were not built for this map and its cities; "
               "computing them\n");
  CFileStream fs;
  if (m_bMoveCostKeyMatched && fs.Open(SourcePath(WRLD_FILE_MOVE_COSTS).c_str(), "rb")) {
    m_bMoveCostsRead = influence.ReadMoveCostTables(fs);
    fs.Close();
    if (!m_bMoveCostsRead)
      LogMessage(LOG_WARNING, "CWrldMapLoader - the move-cost file is refused and rebuilt\n");
  }
  // Also reached when the key matches but the whole file is missing or refused; the separate city
  // files can then still save their searches.
  if (!m_bMoveCostsRead) {
    // Until every table is written again the player's old key must not vouch for a mix of old
    // and new city files.
    if (!strPlayerKey.empty()) std::remove(plat::ResolvePath(strPlayerKey.c_str()).c_str());
    // Must come before the loop, since ComputeCityCosts looks up blocked cells in it.
    BuildNearestPassableCellMap();
    const int count = influence.GetCityCount();
    for (int k = 0; k < count; ++k) {
      // City files exist for the ids the file table names; a map with more cities keeps only
      // the whole file.
      const int32_t nCityFile = WRLD_FILE_MOVE_COSTS + k + 1;
      const bool named = nCityFile <= WRLD_FILE_MOVE_COSTS_LAST;
      bool read = false;
      if (m_bMoveCostKeyMatched && named && fs.Open(SourcePath(nCityFile).c_str(), "rb")) {
        LogMessage(LOG_TRACE, "Reading cost table, at castle #%d out of %d\n", k, count);
        // The grid comes before the paths, as in the writing below. If either is refused the city
        // is computed, which sets its whole grid again.
        read = influence.ReadCityCostGrid(fs, k) && influence.ReadCityPaths(fs, k);
        fs.Close();
        LogMessage(LOG_TRACE, "Done reading cost table, for castle #%d out of %d\n", k, count);
      }
      if (read) continue;
      LogMessage(LOG_TRACE, "Computing cost table, at castle #%d out of %d\n", k, count);
      ComputeCityCosts(k);
      LogMessage(LOG_TRACE, "Writing city move costs\n");
      if (named && FILE_OpenPlayerCopyForWriting(fs, nCityFile)) {
        influence.WriteCityCostGrid(fs, k);
        influence.WriteCityPaths(fs, k);
        fs.Close();
      }
      LogMessage(LOG_TRACE, "Done Computing cost table for castle #%d out of %d\n", k, count);
    }
    bool written = false;
    if (FILE_OpenPlayerCopyForWriting(fs, WRLD_FILE_MOVE_COSTS)) {
      written = influence.WriteMoveCostTables(fs);
      fs.Close();
      // Asked after closing, so that an error met while the last data goes out also counts.
      written = written && !fs.HasError();
    }
    // The key is written last, and only after the whole file succeeded. A run that stops earlier
    // leaves no player's key, and the next load does not trust the half-written tables.
    if (written && FILE_OpenPlayerCopyForWriting(fs, MoveCostKeyPath())) {
      fs.WriteInt(kMoveCostKeyVersion);
      fs.WriteValue(nKey);
      fs.Close();
    }
  }
  // Runs on both paths, because the nearest city follows from the costs whether they were read or
  // computed.
  influence.ComputeNearestCityMap();
}

// ---- Influence-map cell types and ports ----

void CWrldMapLoader::InitInfluenceMapTerrainTypes() {
  CWrldInfluenceMap& influence = m_pCampaignData->m_influenceMap;
  CMyImage image;
  if (FAILED(image.Load(FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str(), false))) return;
  const int h = image.m_nHeight;
  const int column = TypeColumn();
  for (int y = 0; y < h; ++y) {
    // Example: for a height of 100 the limits are 33 and 66, so the thirds are rows 0 to 32, 33 to
    // 65 and 66 to 99; the last one takes the remainder.
    const int third = y < h / 3 ? 0 : y < 2 * h / 3 ? 1 : 2;
    for (int x = 0; x < image.m_nWidth; ++x) {
      const uint32_t c = image.GetPixelColor(x, y);
      int type = -1;
      for (const STypeColour& e : kTypeColours)
        if (e.r == Red(c) && e.g == Green(c) && e.b == Blue(c)) {
          type = e.type[column].v[third];
          break;
        }
      if (type < 0) {
        LogMessage(LOG_WARNING,
                   "CDDModeWrld::InitPathfinder Data() - undefined color found in color map at "
                   "pixel (%d, %d)\n",
                   x, y);
        type = 1;
      }
      influence.SetCellType(CPoint2i(x, y), type);
    }
  }
  // Road cells take the terrain beside them.
  const int columns = influence.GetColumns();
  const int rows = influence.GetRows();
  if (columns <= 0 || rows <= 0) return;
  // A coordinate beyond the edge is moved to the nearest edge cell, so roads on the border need no
  // case of their own.
  auto at = [&](int px, int py) {
    return influence.GetCellType(
        CPoint2i(std::clamp(px, 0, columns - 1), std::clamp(py, 0, rows - 1)));
  };
  // Beyond this ring every coordinate is clamped: later rings see the same cells again.
  const int lastRing = std::min(5001, std::max(columns, rows) + 1);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const int own = influence.GetCellType(CPoint2i(x, y));
      // Types 20 and 34 are the two road kinds as painted. Each is replaced by the variant that
      // matches the terrain beside it.
      if (own != 20 && own != 34) continue;
      int t = -1;
      for (int r = 1; r <= lastRing && t < 0; ++r) {
        auto take = [&](int v) {
          // Types 19 to 64 do not count as terrain. The replaced roads get 19 to 46, which lie in
          // that range, so a road changed earlier in this pass is never taken for terrain and the
          // scan order does not affect the result.
          if (v >= 19 && v <= 64) return false;
          t = v;
          return true;
        };
        bool done = false;
        // The four lines are the rows directly above and below and the columns directly left and
        // right. A larger r makes them longer but does not move them away. The row above is tried
        // first and wins when several lines hold terrain.
        for (int j = -r; j < r && !done; ++j) done = take(at(x + j, y - 1));
        for (int j = -r; j < r && !done; ++j) done = take(at(x + j, y + 1));
        for (int j = -r; j < r && !done; ++j) done = take(at(x - 1, y + j));
        for (int j = -r; j < r && !done; ++j) done = take(at(x + 1, y + j));
      }
      const int base = RoadBase(t);
      // Example: beside terrain 3 the base is 22, so a type 20 road becomes 22 and a type 34 road
      // 36. If no terrain was found, or it has no road variant, the painted type stays.
      if (base >= 0) influence.SetCellType(CPoint2i(x, y), own == 20 ? base : base + 14);
    }
  }
}

void CWrldMapLoader::InitPorts() {
  CWrldInfluenceMap& influence = m_pCampaignData->m_influenceMap;
  CWrldPortList& ports = m_pCampaignData->m_portList;
  // Emptied first, so a second load does not add the same ports again.
  ports.Clear(true);
  const CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  for (int y = 0; y < influence.GetRows(); ++y)
    for (int x = 0; x < influence.GetColumns(); ++x) {
      const int type = influence.GetCellType(CPoint2i(x, y));
      if (!CWrldInfluenceMap::IsPortCellType(type)) continue;
      CWrldPort* pPort = new CWrldPort;
      // Taken before the port is added, so ids follow the row-by-row scan of the map, and a
      // changed bitmap can renumber them.
      pPort->m_nID = ports.GetCount();
      pPort->m_nCellType = type;
      pPort->m_ptPosition = land.CellCentre(CPoint2i(x, y));
      ports.Add(pPort);
    }
}

void CWrldMapLoader::InitPortOwnership() {
  CWrldInfluenceMap& influence = m_pCampaignData->m_influenceMap;
  const CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  for (CWrldPort* pPort : m_pCampaignData->m_portList.m_lstPorts) {
    // Only cell types 55 to 58 get an owning castle; other ports keep the values they were made
    // with.
    if (pPort->m_nCellType < 55 || pPort->m_nCellType > 58) continue;
    const CPoint2i cell = land.PointToCell(pPort->m_ptPosition);
    CCastle* pBest = nullptr;
    uint16_t bestCost = 0;
    for (int k = 0; k < influence.GetCityCount(); ++k) {
      const uint16_t cost = influence.GetMoveCost(influence.GetCity(k)->m_nID, cell);
      // The first city is taken whatever its cost, and later ones must be strictly cheaper. With
      // costs 40, 25 and 25 the second city wins, so a tie goes to the lower index.
      if (!pBest || cost < bestCost) {
        pBest = influence.GetCity(k);
        bestCost = cost;
      }
    }
    if (!pBest) continue;
    pPort->m_nReserved1 = pBest->m_nID;
    // The link is stored on both sides. A castle that is cheapest for two such ports is named by
    // both, but keeps the id of the later one.
    pBest->m_nPortID = pPort->m_nID;
  }
}
