// The campaign map's grid data, loaded without a window: the colour path map turned into the
// land and sea path maps and the influence map's cell types, the seasonal terrain grid, the
// highway graphs with their nearby-vertex tables, the move-cost tables and the ports. Each cache
// (graph, table, move costs) is read when its file exists and fits, otherwise computed with the
// game's own path finder and written. The campaign screen and the headless campaign program run
// the same steps through LoadMapData; routing through the highway graph and re-routing an army
// within its reach live here too, so every caller plans with one path finder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "campaignturn/CampaignRoutes.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/path/PathFinder.h"
#include "nations/WrldTerrainMapInfo.h"
#include "platform/WinTypes.h"

class CCampaignData;
class CDate;
class CPathMapInformation;
class CPt2iList;
class CWorldArmy;

// Data-file ids of the map data.
constexpr int32_t WRLD_FILE_PATH_MAP = 2333;
constexpr int32_t WRLD_FILE_HIGHWAY_LAND_BMP = 2334;
constexpr int32_t WRLD_FILE_HIGHWAY_SEA_BMP = 2335;
constexpr int32_t WRLD_FILE_VERTEX_TABLE_LAND = 2336;
constexpr int32_t WRLD_FILE_VERTEX_TABLE_SEA = 2337;
constexpr int32_t WRLD_FILE_GRAPH_LAND = 2338;
constexpr int32_t WRLD_FILE_GRAPH_SEA = 2339;
constexpr int32_t WRLD_FILE_WAYPOINTS = 2340;
constexpr int32_t WRLD_FILE_MOVE_COSTS = 2341;       // + n: 0 all cities, k + 1 city k alone
constexpr int32_t WRLD_FILE_MOVE_COSTS_LAST = 2841;  // the last id that names a city file

// The highway builders' neighbourhood (map pixels, strict); their search limit is the routes'
// (WRLD_HIGHWAY_SEARCH_LIMIT).
constexpr int WRLD_HIGHWAY_RADIUS = 1000;

class CWrldMapLoader {
 public:
  explicit CWrldMapLoader(CCampaignData* pCampaign);
  CWrldMapLoader(const CWrldMapLoader&) = delete;
  CWrldMapLoader& operator=(const CWrldMapLoader&) = delete;

  // Every step in the screen's order: path-finder data, terrain grid, the land then the sea
  // highway graph, the influence map with its move-cost tables and cell types, the ports and
  // their owners. Each step logs a progress line.
  // Builds the map data in stages; onStage, when given, hears the text key of each stage before
  // it starts (the screen shows it while the player waits).
  void LoadMapData(const std::function<void(const char* pszTextKey)>& onStage = {});

  // Makes the statistics folder "stats" in the working folder. The game writes no file there
  // yet, so nothing in it is deleted; a "stats" that is a link or a file is left alone.
  void TEST_PrepareStatsFolder();
  // Codes of the colour path map into the land and sea path maps; the mountain waypoints' exits
  // from the waypoint file, or computed and written. Returns 0 (E_FAIL without a path map).
  HRESULT InitPathFinderData();
  // The season's terrain bitmap into the terrain grid; E_FAIL (grid untouched) when it does not
  // load.
  HRESULT InitTerrainMapData();
  // The highway graph and the nearby-vertex table of the land (true) or sea map: read from their
  // caches when they fit, else built from the highway bitmap and written.
  void InitHighwayGraph(bool bLand);
  // For every impassable land cell (code 255), the nearest cell of another code inside the
  // bounds; a map without one logs "none" once and maps nothing.
  int BuildNearestPassableCellMap();
  // The influence map sized on the land path map with the nations and castles, its move-cost
  // tables, then its terrain types.
  void InitInfluenceMap();
  // The influence map's move-cost tables: the whole file, or city by city read or computed (and
  // written), then the whole file written. Finishes with the nearest-city map. The tables are
  // read only when the key file beside them holds MoveCostKey(): caches built for another map or
  // other city positions are computed again, and the key is written after the whole file.
  void BuildMoveCostTables();
  // A hash of what the move-cost tables are built from: the land map's size, cell codes and cell
  // links, and every city's position in city order.
  uint64_t MoveCostKey() const;
  // The key file of the move-cost tables, in their folder.
  static std::string MoveCostKeyPath();
  // One city's cost grid and trade paths, computed on the land map.
  void ComputeCityCosts(int nCityIndex);
  // Cell types of the colour path map into the influence map, then the road cells resolved.
  void InitInfluenceMapTerrainTypes();
  // One port per port cell of the influence map, numbered in cell order; then their owners.
  void InitPorts();
  void InitPortOwnership();

  // Rewrites the army's route from its reachable-cells map (see the campaign screen's moves).
  void RerouteArmyPathWithinReach(CWorldArmy* pArmy);

  // The battle terrain name of an engagement: castle id (-1 in the open field), the campaign's
  // date for the seasonal tables. Takes one draw from random stream 0 for a field engagement.
  static const char* ChooseEngagementBattlefield(int32_t nCastleID, const CPoint2i& pt,
                                                 const CDate& date);

  // How many caches this loader computed instead of reading (progress lines go to the log).
  int m_nGraphsBuilt = 0;
  int m_nTablesBuilt = 0;
  int m_nCostGridsComputed = 0;
  bool m_bMoveCostsRead = false;  // the whole move-cost file was read
  bool m_bMoveCostKeyMatched = false;  // the key file named the tables' map and cities

  CCampaignData* m_pCampaignData;
  CUIntMap m_mapNearestPassableCell;  // impassable land cell index -> passable cell index
  CPathFinder m_pathFinder;
  CWrldTerrainMapInfo m_terrainMap;

  // The steps of InitHighwayGraph: a read answers false when the cache is missing or refused
  // (logged); a build writes its cache.
  bool ReadHighwayGraph(CPathMapInformation& map, bool bLand);
  void BuildHighwayGraph(CPathMapInformation& map, bool bLand);
  bool ReadVertexTable(CPathMapInformation& map, bool bLand);
  void BuildVertexTable(CPathMapInformation& map, bool bLand);
};
