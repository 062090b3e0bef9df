/*
 * Holds the ground of a battle and answers questions about it. Init loads a description, its path
 * databases and its terrain objects, and lays a grid of square cells over the map. AddArmy then
 * places the units, and FinalizeTerrain sorts the objects into lists by kind. Units and objects
 * are filed in the cells their rectangles touch, so the area, point and shot queries look at a few
 * cells instead of the whole field. Walking depends on a second, separate grid, the path map of
 * path controller 0, which the placement, blocking and route methods read. Both grids must exist
 * before a unit is placed.
 */
#include "battlefield/Battlefield.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {

bool IsVariant(std::initializer_list<EGameVariant> variants) {
  const EGameVariant v = GAME_GetVariant();
  return std::find(variants.begin(), variants.end(), v) != variants.end();
}

// Switch for gate roofs and wall tops. Where it is false, GetGateRoofAt returns null,
// GetStructureAtPoint finds nothing and GetUnitPath skips its walk along the tops, so the callers
// need no variant test of their own.
bool HasUpperLayerRules() { return IsVariant({EGameVariant::Ulvo, EGameVariant::Pemra}); }

}  // namespace

// Finds the smallest side, from a hundredth of the width upward, that divides both width and
// height, so that whole cells cover the map. For 3200 x 2000 the search starts at 32, which does
// not divide 2000, and ends at 40, giving 80 x 50 cells. An empty map gives 0, which InitCellGrid
// takes as no grid.
int CBattlefield::ChooseCellSide(int nWidth, int nHeight) {
  if (nWidth <= 0 || nHeight <= 0) return 0;
  int s = std::max(1, nWidth / 100);
  const int nLimit = std::min(nWidth, nHeight);
  while (s <= nLimit && (nWidth % s != 0 || nHeight % s != 0)) ++s;
  // Reached when no common divisor lies between the starting side and the shorter edge. For 1000 x
  // 7 the start of 10 is already past 7, and the greatest common divisor, 1, is used. The grid may
  // then have more than 100 columns.
  if (s > nLimit) s = std::gcd(nWidth, nHeight);
  return s;
}

CBattlefield::CBattlefield() {
  LogMessage(LOG_ERROR, "Entering CBattlefield::CBattlefield()\n");
  Reset();
  m_rcUnitPad = CRect2i(-1, -1, 1, 1);
  // Distance in map points between two samples of a shot in TraceLine. It must stay above 0, as
  // TraceLine divides by it.
  m_nLineStep = 3;
  LogMessage(LOG_ERROR, "Exiting CBattlefield::CBattlefield()\n");
}

// Reset still walks the cells by m_nRows, so the columns and the row count are dropped after it.
CBattlefield::~CBattlefield() {
  Reset();
  m_apCellColumns.clear();
  m_nRows = 0;
  m_nWidth = m_nHeight = m_nCellSide = 0;
  m_rcBounds = CRect2i(0, 0, 0, 0);
  LogMessage(LOG_ERROR, "Exiting CBattlefield::~CBattlefield()\n");
}

// Empties the field but keeps the grid's dimensions: the cells are reset in place. The order
// matters, because projectiles and the shooting list refer to units, and the units go with their
// armies. The battalion, division and unit lists are filled from the armies by AddArmy, so they
// are emptied along with them.
void CBattlefield::Reset() {
  LogMessage(LOG_ERROR, "Entering CBattlefield::Reset()\n");
  // Shots in flight point at their shooters: they go before the units.
  m_Projectiles.Clear();
  // Writes into the units, so it has to run while the armies still hold them.
  for (CUnit* u : m_ShootingUnits.m_lstUnits) u->m_bShooting = false;
  m_ShootingUnits.Clear(false);
  FillProjectileIDs();
  m_Armies.DeleteAll(true);
  m_Battalions.Clear(false);
  m_Divisions.Clear(false);
  m_Units.Clear(false);
  CUnit::NoteFilingChange();
  m_Info.Reset();
  // The saved codes are keyed by cell number in the present path map; kept across a load, they
  // would put old codes into cells of another map.
  m_mapPassageCodes.clear();
  m_Terrain.Clear(true);
  for (int i : {3, 2, 0, 1, 4}) m_aTerrainByKind[i].Clear(false);
  m_BallisticUnits.Clear(false);
  m_aFreeFireIDs.clear();
  m_RoamingHazard = CRoamingHazard();
  for (int i : {5, 6, 8, 7, 9, 10, 11, 12}) m_aTerrainByKind[i].Clear(false);
  for (auto& column : m_apCellColumns)
    for (int r = 0; r < m_nRows; ++r) column[r].Reset();
  m_pPlayerArmy = nullptr;
  m_rcWaterArea = CRect2i(0, 0, 0, 0);
  m_dCachedHeight = 0.0;
  LogMessage(LOG_ERROR, "Exiting CBattlefield::Reset()\n");
}

// Files the army's whole tree, from divisions through battalions to units, in the field's flat
// lists and places each unit. Call it after Init: Init starts with Reset, which drops the armies,
// and PlaceUnit needs the loaded path map and the cell grid. If several armies are local human
// ones, the last added becomes the player's.
void CBattlefield::AddArmy(CArmy* pArmy) {
  if (!pArmy) return;
  if (pArmy->IsLocalHumanArmy()) m_pPlayerArmy = pArmy;
  m_Armies.Add(pArmy);
  for (CDivision* d : pArmy->m_listDivisions.m_lstDivisions) {
    m_Divisions.AddTail(d);
    for (CBattalion* b : d->m_BattList.m_lstBattalions) {
      m_Battalions.AddTail(b);
      for (CUnit* u : b->m_UnitList.m_lstUnits) PlaceUnit(u, b->GetPosition());
    }
  }
}

// False means there is no battlefield to fight on: the description was missing or refused. Missing
// side files, altitude map or terrain database are logged or passed over, and loading goes on.
bool CBattlefield::Init(const char* pszName) {
  LogMessage(LOG_TRACE, "Entering CBattlefield::Init()\n");
  LogMessage(LOG_ERROR, "BttlFieldName = %s\n", pszName);
  Reset();
  const std::string path = std::string(FILE_GetTerrainFolder()) + pszName + ".ted";
  LogMessage(LOG_ERROR, "CBattlefield::Init - load battlefieldinfo (%s)\n", pszName);
  {
    CFileStream fs;
    if (!fs.Open(path.c_str(), "rb")) {
      LogMessage(LOG_ERROR,
                 "CBattlefield::Init(%s) - Error: could not load battlefieldinfo (%s)!\n", pszName,
                 path.c_str());
      return false;
    }
    LogMessage(LOG_ERROR, "File found, Reading Batlle info from file\n");
    if (!m_Info.Read(fs)) {
      // A refused description is no battlefield: a battle must not run on what is left of it.
      LogMessage(LOG_ERROR,
                 "CBattlefield::Init(%s) - Error: the battlefieldinfo (%s) is cut short or "
                 "damaged!\n",
                 pszName, path.c_str());
      Reset();
      InitCellGrid(0, 0, 0);  // nor the cells of a battlefield loaded before
      return false;
    }
  }

  CBattlePathController& pc = m_Info.m_PathController[0];
  // Cuts the four characters of ".ted", so that each side file shares the description's path and
  // differs in its extension.
  const std::string stem = path.substr(0, path.size() - 4);
  // Opens a side file just where the description did not bring the table itself, so an embedded
  // table is not overwritten. The databases are optional, since the path controller can search
  // without them, and a file that does not open ends in a log line and not in a failed load.
  auto readSide = [&](const char* ext, bool bHeld, auto read, const char* message) {
    const std::string side = stem + ext;
    CFileStream fs;
    if (!bHeld && fs.Open(side.c_str(), "rb")) {
      read(fs);
      return;
    }
    LogMessage(LOG_ERROR, message, pszName, side.c_str());
  };
  readSide(
      ".tnf", pc.m_NodeFindingDB.m_bPresent, [&](CFileStream& fs) { m_Info.ReadNodeFindingDB(fs); },
      "CBattlefield::Init(%s) - Error: could not load file for node finding (%s)!\n");
  readSide(
      ".tlf", pc.m_LineIsFreeDB.m_bPresent, [&](CFileStream& fs) { m_Info.ReadLineIsFreeDB(fs); },
      "CBattlefield::Init(%s) - Error: could not load file for node line is free (%s)!\n");
  readSide(
      ".tnv", pc.m_VicinityDB.m_bPresent, [&](CFileStream& fs) { m_Info.ReadVicinityDB(fs); },
      "CBattlefield::Init(%s) - Error: could not load file for node vicinity finding (%s)!\n");
  // However many zones were read, the last two are kept: of five, the loop below drops the first
  // three.
  CRect2iList& zones = pc.m_PathMap.m_OpenBands;
  // A refused free-zone file leaves no zones.
  readSide(
      ".tfz", !zones.m_lstRects.empty(), [&](CFileStream& fs) { (void)zones.Read(fs); },
      "CBattlefield::Init(%s) - Error: could not load file name for free zone (%s)!\n");
  while (zones.m_lstRects.size() > 2) zones.m_lstRects.pop_front();
  pc.ForgetSearches();  // the bands free lines, and the databases came after the graph
  m_Info.SetTerrainNumber(-1, pszName);

  const CPathMapInformation& map = pc.m_PathMap;
  // The map's size in points comes from the path map: 200 columns of 16 points make 3200. The cell
  // grid has to be laid before InitTerrainObjects runs, because that files the objects in the
  // cells.
  const int nWidth = map.GetColumns() * map.m_CellSize.m_nCX;
  const int nHeight = map.GetRows() * map.m_CellSize.m_nCY;
  if (nWidth > 0 && nHeight > 0) {
    InitCellGrid(nHeight, nWidth, ChooseCellSide(nWidth, nHeight));
  } else {
    LogMessage(LOG_WARNING,
               "CBattlefield::Init(%s) - the path map is empty, the battlefield has no cell grid\n",
               pszName);
  }

  LogMessage(LOG_ERROR, "InitAltitudeMap()\n");
  InitAltitudeMap();
  LogMessage(LOG_ERROR, "InitTerrainObjects()\n");
  InitTerrainObjects();
  LogMessage(LOG_TRACE, "Exiting CBattlefield::Init()\n");
  return true;
}

void CBattlefield::InitAltitudeMap() {
  LogMessage(LOG_TRACE, "Entering CBattlefield::InitAltitudeMap()\n");
  if (m_Info.m_szAltitudeMapName[0] == '\0') return;
  char path[300];
  std::snprintf(path, sizeof path, "terrain\\%s", m_Info.m_szAltitudeMapName);
  m_Info.m_AltitudeMap.LoadData(path);
}

void CBattlefield::InitTerrainObjects() {
  LogMessage(LOG_TRACE, "Entering CBattlefield::InitTerrainObjects\n");
  CFileStream fs;
  if (!FILE_Open(fs, BATTLEFIELD_TERRAIN_DB_FILE, "rb")) {
    LogMessage(LOG_WARNING, "CBattlefield::InitTerrainObjects - error opening terrainobjdb\n");
    return;
  }
  // The database lives only while the objects take their states from it. A database that fails
  // part-way keeps the records read before the failure; the objects of the others get the
  // records' constructed values.
  auto db = std::make_unique<CTerrainRectDB>();
  if (!db->Read(fs))
    LogMessage(LOG_WARNING, "CBattlefield::InitTerrainObjects - error reading terrainobjdb\n");
  fs.Close();
  // Records of the type built during battle make no object here. The list is filled first, and the
  // objects are filed in the cells in a second pass.
  for (const CTerrainObjRecord* rec : m_Info.m_TerrainObjRecords.m_lstRecords)
    if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) m_Terrain.Add(NewRecordObject(*rec, *db, this));
  for (CTerrain* obj : m_Terrain.m_lstObjects) AddTerrainObjectToCells(obj);
}

// Returns a new object that belongs to the caller; InitTerrainObjects hands it to m_Terrain. The
// object's number is the record's plus 100. A type the database does not know is logged and
// LoadStates is called with null, so the object still comes into being.
CTerrain* CBattlefield::NewRecordObject(const CTerrainObjRecord& rec, const CTerrainRectDB& db,
                                        CBattlefield* pField) {
  auto* obj = new CTerrain(rec.m_nTypeID, rec.m_nID + 100, rec.m_Orientation, rec.m_ptPosition,
                           CPoint2i(-1000, -1000));
  obj->m_dwType = TERRAIN_DB_OBJECT;
  const CTerrainRectRecord* record = db.GetRecord(rec.m_nTypeID);
  if (!record)
    LogMessage(LOG_WARNING, "CBattlefield::InitTerrainObjects - no terrain type %d\n", rec.m_nTypeID);
  obj->LoadStates(record, pField);
  return obj;
}

// Adds an object to the field and to the grid, but not to the lists by kind: FinalizeTerrain is
// what sorts objects into those, and queries that read them, such as GetGateRoofAt, do not see it
// before.
void CBattlefield::AddTerrainObject(CTerrain* pObj) {
  if (!pObj) return;
  pObj->m_pBattlefield = this;
  m_Terrain.Add(pObj);
  AddTerrainObjectToCells(pObj);
}

// Sorts the objects by the bits of their type word. An object may carry several bits and so stand
// in several lists. The lists are not emptied here; Reset does that. The water area is derived
// from list 5 and the checkpoint from list 9, so both follow the sorting.
void CBattlefield::FinalizeTerrain() {
  LogMessage(LOG_TRACE, "Entering CBattlefield::FinalizeTerrain\n");
  const bool bGateRoofVariant =
      IsVariant({EGameVariant::Ulvo, EGameVariant::Brask, EGameVariant::Pemra});
  for (CTerrain* t : m_Terrain.m_lstObjects) {
    const uint32_t w = t->m_dwType;
    if (w & 0x300000) m_aTerrainByKind[0].Add(t);
    if (w & 0x300000) m_aTerrainByKind[2].Add(t);
    if (w & 0x100) m_aTerrainByKind[10].Add(t);
    const bool bObstacle =
        (w & 0x1C080008) || (w & 0x10) || (w & 0x2) || (w & 0x80) || (w & 0x4) ||
        (bGateRoofVariant && (w & 0x4) && !(w & 0x300000) && (w & 0x20004) != 0x20004);
    if (bObstacle) {
      m_aTerrainByKind[2].Add(t);
      if (w & 0x1C000000) m_aTerrainByKind[8].Add(t);
    }
    if (w & 0x20) m_aTerrainByKind[5].Add(t);
    if (w & 0x20000) m_aTerrainByKind[3].Add(t);
    if (w & 0x40) m_aTerrainByKind[4].Add(t);
    // The game flag lets in one more bit than the rest of the test: 0xB00100 is 0x800000, 0x300000
    // and 0x100 together, and the last two are accepted without the flag as well. Bit 0x40 keeps
    // an object out whatever else it carries.
    if (!(w & 0x40) && (((g_dwGameFlags & 0x80000) && (w & 0xB00100)) || (w & 0x300000) ||
                        (w & 0x100) || (w & 0x2)))
      m_aTerrainByKind[11].Add(t);
    if (w & 0x2000000) m_aTerrainByKind[6].Add(t);
    if (w & 0x40000000) m_aTerrainByKind[1].Add(t);
    if (w & 0x2) m_aTerrainByKind[7].Add(t);
    if (w & 0x200) m_aTerrainByKind[9].Add(t);
  }
  UpdateWaterArea();
  // Armies whose goal is a checkpoint march on checkpoint 1; the first such army met that already
  // has a target ends the pass.
  for (CArmy* pArmy : m_Armies.m_lstArmies) {
    if (!(pArmy->GetBattleEndConditions().m_dwFlags & BATTLE_END_CHECKPOINT_GOAL)) continue;
    if (!pArmy->GetCheckpointTarget().IsUnset()) break;
    pArmy->SetCheckpointTarget(GetCheckpointPosition(1));
  }
}

// Derives one rectangle for the water, so that GetWaterAtPoint need not test the objects' own
// rectangles. It is set when there is exactly one water object; otherwise it stays all zero, which
// GetWaterAtPoint reads as "no area". Three variants take the whole map instead of measuring the
// waves.
void CBattlefield::UpdateWaterArea() {
  m_rcWaterArea = CRect2i(0, 0, 0, 0);
  if (m_aTerrainByKind[5].GetCount() != 1) return;
  if (IsVariant({EGameVariant::Brask, EGameVariant::Pemra, EGameVariant::Ozul})) {
    m_rcWaterArea = m_rcBounds;
    return;
  }
  const CTerrain* water = m_aTerrainByKind[5].m_lstObjects.front();
  CRect2i spans[2];
  for (int i = 0; i < 2; ++i) {
    const auto& path = water->m_aWavePaths[i].m_lstWaves;
    if (path.empty()) continue;
    const CPoint2i first = path.front()->m_ptPosition;
    // Starts as a single point and is widened wave by wave. Waves at (100, 50), (300, 20) and
    // (200, 80) give the box 100, 20, 300, 80.
    CRect2i r(first.m_nX, first.m_nY, first.m_nX, first.m_nY);
    for (const CWaterWave* w : path) {
      const CPoint2i& p = w->m_ptPosition;
      r.Set(std::min(r.GetLeft(), p.m_nX), std::min(r.GetTop(), p.m_nY),
            std::max(r.GetRight(), p.m_nX), std::max(r.GetBottom(), p.m_nY));
    }
    spans[i] = r;
  }
  m_rcWaterArea = spans[0].GetUnion(spans[1]);
}

// The same number can mean different things by variant: 33 counts for Brask and Irda but not for
// Pemra, Ozul or Ulvo. Irda's numbers do not form a run, so that case leaves the switch and is
// looked up in the table below.
bool CBattlefield::IsCastleBattlefield() const {
  const int n = m_nBattlefieldNumber;
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      return n >= 1 && n <= 28;
    case EGameVariant::Brask:
      return (n >= 1 && n <= 15) || (n >= 33 && n <= 54);
    case EGameVariant::Ulvo:
      return n >= 1 && n <= 8;
    case EGameVariant::Irda:
      break;
  }
  static const int kIrda[] = {1, 2, 10, 17, 18, 22, 23, 25, 33, 36, 42};
  return std::find(std::begin(kIrda), std::end(kIrda), n) != std::end(kIrda);
}

bool CBattlefield::IsSpecialBattlefield() const {
  const int n = m_nBattlefieldNumber;
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      return n == 24 || n == 25 || n == 26;
    case EGameVariant::Irda:
      return n == 43;
    default:
      return n == 20 || n == 21 || n == 28;
  }
}

// Finds a checkpoint through its mesh name, since the object itself carries no number. The label
// has eight characters with a two-digit number, such as "Chkpnt03", and is compared with the start
// of the name's last twelve, which leaves four characters for the ending. Upper and lower case
// must match. The first match in list 9 wins; without one both coordinates are BATTLEFIELD_UNSET,
// which callers must test for.
CPoint2i CBattlefield::GetCheckpointPosition(int nNumber) const {
  char label[32];
  std::snprintf(label, sizeof label, nNumber > 9 ? "Chkpnt%d" : "Chkpnt0%d", nNumber);
  for (const CTerrain* t : m_aTerrainByKind[9].m_lstObjects) {
    const CTerrainObjRecord* rec = m_Info.m_TerrainObjRecords.FindByID(t->m_nObjectID);
    if (!rec || !rec->m_pMeshInfo) continue;
    std::string name = rec->m_pMeshInfo->m_strMesh.GetString();
    if (name.size() > 12) name = name.substr(name.size() - 12);
    if (name.substr(0, 8) == label) return t->m_ptPosition;
  }
  return CPoint2i(BATTLEFIELD_UNSET, BATTLEFIELD_UNSET);
}

// Codes: 4 for an unknown army, 0 for an inactive one, then by engaged share 2 above 0.85, 3 below
// 0.3 and 1 between. Shares of 0.9, 0.5 and 0.2 give 2, 1 and 3; both limits themselves give 1.
int CBattlefield::GetArmyEngagementState(int nArmyID) const {
  const CArmy* pArmy = m_Armies.FindById(nArmyID);
  if (!pArmy) return 4;
  if (!pArmy->m_bActive) return 0;
  // The share is kept in single precision: compared in it, a share of exactly 0.85 is not above
  // 0.85.
  const float s = static_cast<float>(pArmy->GetEngagedShare());
  if (s > 0.85f) return 2;
  if (s < 0.3f) return 3;
  return 1;
}

// Looks through the armies that stand in the given relation to the player's army and compares the
// general of each numbered division by pointer, so it finds the same person object and not an
// equal one.
bool CBattlefield::IsPersonGeneralOfRelation(const CPerson* pPerson, int nRelation) const {
  // Without a player's army there is no relation table to read.
  if (!pPerson || !m_pPlayerArmy) return false;
  for (const CArmy* pArmy : m_Armies.m_lstArmies) {
    if (m_pPlayerArmy->GetRelation(pArmy->m_nArmyID) != nRelation) continue;
    for (int nSlot = 0; nSlot < ARMY_GENERAL_SLOTS; ++nSlot) {
      const CDivision* d = pArmy->m_listDivisions.FindByNumber(nSlot, false, false);
      if (d && d->m_pGeneral == pPerson) return true;
    }
  }
  return false;
}

// ---- Grid ----

void CBattlefield::InitCellGrid(int nHeight, int nWidth, int nSide) {
  // The old cells go before m_pCellsHeld is replaced below, because they hold pointers into that
  // array. Whatever was filed in them is gone too, so units and objects have to be filed again.
  // Sizes of 0 or less end here with no cells.
  m_apCellColumns.clear();
  m_nRows = 0;
  m_nHeight = nHeight;
  m_nWidth = nWidth;
  m_nCellSide = nSide;
  m_rcBounds = CRect2i(0, 0, nWidth, nHeight);
  if (nSide <= 0 || nWidth <= 0 || nHeight <= 0) return;
  // Rounds up, so a remainder gets a cell of its own: a width of 1010 with a side of 100 makes 11
  // columns, the last reaching past the map's edge.
  const int nColumns = (nWidth + nSide - 1) / nSide;
  m_nRows = (nHeight + nSide - 1) / nSide;
  m_apCellColumns.reserve(static_cast<size_t>(nColumns));
  for (int c = 0; c < nColumns; ++c)
    m_apCellColumns.push_back(std::make_unique<CBattlefieldCell[]>(static_cast<size_t>(m_nRows)));
  // One bit for each cell, 64 to a word, numbered column by column: with 75 rows, column 2 and row
  // 10 is cell 160, which is bit 32 of word 2. The cell is told its bit so that it can report
  // holding units. GetStrengthRatioInRect counts cells in the same way, so both must change
  // together.
  const size_t nCells = static_cast<size_t>(nColumns) * static_cast<size_t>(m_nRows);
  m_pCellsHeld = std::make_unique<uint64_t[]>((nCells + 63) / 64);
  for (size_t i = 0; i < nCells; ++i)
    m_apCellColumns[i / static_cast<size_t>(m_nRows)][i % static_cast<size_t>(m_nRows)].SetHeldBit(
        &m_pCellsHeld[i / 64], uint64_t{1} << (i % 64));
}

// Turns map points into an inclusive range of cells, cut to the map. With a side of 40, a
// rectangle from 30 to 85 reaches columns 0 to 2, and a right edge at exactly 80 still reaches
// column 2. An all-zero rectangle means "none" and gives the default range. One beyond the right
// or lower edge gets a first cell greater than its last, which is an empty range.
CBattlefieldCellRange CBattlefield::GetCellRange(const CRect2i& rc) const {
  CBattlefieldCellRange range;
  if (!HasGrid()) return range;
  if (rc.GetLeft() == 0 && rc.GetTop() == 0 && rc.GetRight() == 0 && rc.GetBottom() == 0)
    return range;
  const int s = m_nCellSide;
  // Integer division rounds toward zero, so a right edge at -5 would land in column 0; that is why
  // a rectangle ending below 0 gets -1 as its last cell further down.
  range.nFirstColumn = std::max(rc.GetLeft(), 0) / s;
  range.nLastColumn = std::min(rc.GetRight(), m_nWidth - 1) / s;
  range.nFirstRow = std::max(rc.GetTop(), 0) / s;
  range.nLastRow = std::min(rc.GetBottom(), m_nHeight - 1) / s;
  // A rectangle wholly left of or above the map reaches no cell either.
  if (rc.GetRight() < 0) range.nLastColumn = -1;
  if (rc.GetBottom() < 0) range.nLastRow = -1;
  return range;
}

// Keeps the cells in step with m_rcUnit, which is the record of where a unit is filed. Whoever
// changes that rectangle elsewhere must move the unit between cells as well, or a later call takes
// it out of the wrong ones. A rectangle of four times -1000 takes the unit out of its cells.
void CBattlefield::UpdateUnitRect(const CRect2i& rcNew, CUnit* pUnit) {
  if (!pUnit) return;
  const CRect2i marker(-1000, -1000, -1000, -1000);
  // Has to be worked out before m_rcUnit is overwritten; afterwards there would be no way to tell
  // which cells to leave.
  const CBattlefieldCellRange oldRange = GetCellRange(pUnit->m_rcUnit);
  if (rcNew.SameSides(marker)) {
    ForEachCell(oldRange, [&](CBattlefieldCell& c) { c.RemoveUnit(pUnit); });
    return;
  }
  const CBattlefieldCellRange newRange = GetCellRange(rcNew);
  pUnit->m_rcUnit = rcNew;
  // Most small steps stay within the same cells, where the unit need not be taken out and filed
  // again.
  if (newRange == oldRange) {
    ForEachCell(newRange, [&](CBattlefieldCell& c) { c.MoveUnit(pUnit); });
    return;
  }
  ForEachCell(oldRange, [&](CBattlefieldCell& c) { c.RemoveUnit(pUnit); });
  ForEachCell(newRange, [&](CBattlefieldCell& c) { c.AddUnit(pUnit); });
}

// Files the object in every cell under one box around its blocked rectangles. The box can cover
// cells that none of the rectangles touch, so being listed in a cell makes an object a candidate
// and does not prove that it blocks there. The wall walk is dropped, and GetUnitPath builds it
// anew when next needed.
bool CBattlefield::AddTerrainObjectToCells(CTerrain* pObj) {
  m_WallWalk.Invalidate();
  const int nLayer = pObj->IsGateRoof() ? 2 : 1;
  CRect2i u = CTerrain::GetBoundingRect(pObj->BlockedRects(-1, nLayer == 2 ? 2 : 1))
                  .GetUnion(pObj->m_lstBlockedRects.GetBoundingRect());
  u.SnapToGrid(16, true);
  ForEachCell(GetCellRange(u), [&](CBattlefieldCell& c) { c.AddTerrainObject(pObj); });
  return true;
}

void CBattlefield::UpdateTerrainRects(const CRect2iList& oldRects, const CRect2iList& newRects,
                                      CTerrain* pObj) {
  if (pObj && CWallWalkMap::IsTopKind(pObj->m_dwType)) m_WallWalk.Invalidate();
  // Removal comes first. Old and new rectangles often share cells, and removing after adding would
  // take the object out of the shared ones. Unlike AddTerrainObjectToCells, this files by single
  // rectangle and not by the box around them.
  for (const CRect2i& r : oldRects.m_lstRects)
    ForEachCell(GetCellRange(r), [&](CBattlefieldCell& c) { c.RemoveTerrainObject(pObj); });
  for (const CRect2i& r : newRects.m_lstRects)
    ForEachCell(GetCellRange(r), [&](CBattlefieldCell& c) { c.AddTerrainObject(pObj); });
}

// Opens or shuts the path-map cells under a passage. Opening saves a cell's code and makes it
// road; shutting puts the saved code back. A repeated call changes nothing: an open cell is
// already in the map of saved codes, so its road code is not saved over the real one, and a shut
// cell has no entry to restore.
void CBattlefield::SetPassageOpen(const CRect2iList& shutRects, bool bOpen) {
  m_WallWalk.Invalidate();
  CBattlePathController& pc = m_Info.m_PathController[0];
  CPathMapInformation& map = pc.m_PathMap;
  if (!map.HasGrid()) return;
  const CRect2i grid(0, 0, map.GetColumns(), map.GetRows());
  bool bChanged = false;
  for (CRect2i r : shutRects.m_lstRects) {
    r.Normalize();
    if (r.GetRight() <= r.GetLeft() || r.GetBottom() <= r.GetTop()) continue;
    const CPoint2i a = map.PointToCell(r.GetTopLeft());
    // Right and bottom lie outside the rectangle here. With cells of 16, a passage from 32 to 64
    // covers cells 2 and 3; without the -1 it would open cell 4 as well.
    const CPoint2i b = map.PointToCell(CPoint2i(r.GetRight() - 1, r.GetBottom() - 1));
    for (int x = std::max(a.m_nX, 0); x <= std::min(b.m_nX, grid.GetRight() - 1); ++x)
      for (int y = std::max(a.m_nY, 0); y <= std::min(b.m_nY, grid.GetBottom() - 1); ++y) {
        const CPoint2i c(x, y);
        // The key must be built alike for opening and shutting, and it holds for the loaded path
        // map alone, as the row count is part of it.
        const int32_t index = x * map.GetRows() + y;
        const auto it = m_mapPassageCodes.find(index);
        if (bOpen && it == m_mapPassageCodes.end()) {
          m_mapPassageCodes.emplace(index, map.GetCellCode(c));
          map.SetCellCode(c, PATHMAP_CODE_ROAD_B);
          bChanged = true;
        } else if (!bOpen && it != m_mapPassageCodes.end()) {
          map.SetCellCode(c, it->second);
          m_mapPassageCodes.erase(it);
          bChanged = true;
        }
      }
  }
  // Once, after the last rectangle: the rebuild makes nodes and edges anew and drops the
  // databases, so it is not done for each cell, nor when nothing changed.
  if (bChanged) pc.RebuildAfterCellChange();
}

// Asks the cells for units and objects first and the path map last. The unit given is passed on to
// the cells' test, so that a unit can be tested against its own surroundings; null tests the bare
// rectangle.
bool CBattlefield::IsRectBlocked(const CRect2i& rc, CUnit* pUnit) {
  bool bOccupied = false;
  ForEachCell(GetCellRange(rc),
              [&](CBattlefieldCell& c) { bOccupied = bOccupied || c.IsRectOccupied(rc, pUnit); });
  if (bOccupied) return true;
  // A unit at a gate roof is not held by the path map's cells below it. The test uses the unit's
  // present point and not the rectangle asked about, and it applies only in the variants with
  // upper-layer rules, since GetGateRoofAt returns null in the others.
  if (pUnit && GetGateRoofAt(pUnit->m_ptPosition, false, 0, 0)) return false;
  return IsRectOnImpassableCell(rc);
}

// One impassable cell under the rectangle is enough, and both edges count, so a rectangle that
// touches a closed cell by a single point is blocked. Without a path map nothing is impassable.
bool CBattlefield::IsRectOnImpassableCell(const CRect2i& rc) const {
  const CPathMapInformation& map = PathMap();
  if (!map.HasGrid()) return false;
  const CPoint2i a = map.PointToCell(rc.GetTopLeft());
  const CPoint2i b = map.PointToCell(rc.GetBottomRight());
  for (int x = a.m_nX; x <= b.m_nX; ++x)
    for (int y = a.m_nY; y <= b.m_nY; ++y)
      if (!map.IsCellPassable(CPoint2i(x, y))) return true;
  return false;
}

// ---- Queries ----

CUnit* CBattlefield::FindUnitAtPoint(const CPoint2i& pt) const {
  CBattlefieldCell* cell = GetCellAt(pt);
  if (!cell) return nullptr;
  // Where units overlap, chance decides from which end the cell is searched. The draw advances the
  // random stream, but only for points that lie in a cell. Code that must leave the stream alone
  // uses PeekUnitAtPoint.
  const bool bUpward = RandomInt(0, 1, 0, __FILE__, __LINE__) == 1;
  return cell->FindUnitAtPoint(pt, bUpward);
}

CUnit* CBattlefield::PeekUnitAtPoint(const CPoint2i& pt) const {
  CBattlefieldCell* cell = GetCellAt(pt);
  // A fixed search direction: the same point gives the same unit as long as the cell does not
  // change, and no random number is drawn.
  return cell ? cell->FindUnitAtPoint(pt, true) : nullptr;
}

namespace {
// A unit of an army is a friend of the armies its army counts as friends (relation 1); a unit
// without one is a friend of the army whose index it has.
bool IsFriendOfArmy(const CUnit& u, int nArmyIndex) {
  return u.m_pArmy ? u.m_pArmy->GetRelation(nArmyIndex) == 1 : u.m_nArmyIndex == nArmyIndex;
}
}  // namespace

void CBattlefield::GetUnitsInRect(const CRect2i& rc, CUnitList* pFriendly, CUnitList* pHostile,
                                  int nArmyIndex) const {
  std::vector<CUnit*> found;
  ForEachCell(GetCellRange(rc), [&](CBattlefieldCell& c) { c.AppendUnitsInRect(rc, 0xF, &found); });
  // A unit is filed in each cell its rectangle touches; one standing on the corner of four cells
  // is found up to four times.
  KeepFirstOfEachUnit(&found);
  if (pFriendly == pHostile) {
    // One list takes both sides in the order found.
    AddFirstOfEachUnit(found, pFriendly);
    return;
  }
  // Split first and added afterwards, so each list keeps the order in which the units were found.
  // GetEnemyUnitsAhead passes null for the friendly list.
  std::vector<CUnit*> friendly, hostile;
  for (CUnit* u : found) (IsFriendOfArmy(*u, nArmyIndex) ? friendly : hostile).push_back(u);
  AddFirstOfEachUnit(friendly, pFriendly);
  AddFirstOfEachUnit(hostile, pHostile);
}

void CBattlefield::GetTerrainObjectsInRect(const CRect2i& rc, CTerrainList* pOut,
                                           uint32_t dwMask) const {
  ForEachCell(GetCellRange(rc),
              [&](CBattlefieldCell& c) { c.CollectTerrainInRect(rc, pOut, dwMask); });
}

void CBattlefield::GetBlockingTerrainInRect(const CRect2i& rc, CTerrainList* pOut) const {
  ForEachCell(GetCellRange(rc),
              [&](CBattlefieldCell& c) { c.CollectBlockingTerrainInRect(rc, pOut); });
}

void CBattlefield::CollectTerrainObjectsAtPoint(const CPoint2i& pt, CTerrainList* pOut,
                                                bool bStateRects, uint32_t dwMask,
                                                bool bGroundBoxOnly) const {
  if (CBattlefieldCell* cell = GetCellAt(pt))
    cell->CollectTerrainAtPoint(pt, pOut, bStateRects, dwMask, bGroundBoxOnly, false);
}

CTerrain* CBattlefield::FindTerrainObjectAtPoint(const CPoint2i& pt, bool bStateRects,
                                                 uint32_t dwMask) const {
  CBattlefieldCell* cell = GetCellAt(pt);
  return cell ? cell->FindTerrainAtPoint(pt, bStateRects, dwMask, false) : nullptr;
}

// Finds the gate roof near a point. The loose form returns the first roof whose upper-layer bounds
// meet the square of nMargin around the point: a margin of 16 at (100, 100) gives 84 to 116. In
// the precise form that first roof decides alone: if it fails the closer test, the answer is null
// and no further roof is tried.
CTerrain* CBattlefield::GetGateRoofAt(const CPoint2i& pt, bool bPrecise, int nMode,
                                      int nMargin) const {
  if (!HasUpperLayerRules()) return nullptr;
  const CRect2i r(pt.m_nX - nMargin, pt.m_nY - nMargin, pt.m_nX + nMargin, pt.m_nY + nMargin);
  for (CTerrain* t : m_aTerrainByKind[3].m_lstObjects) {
    if (!t->IsGateRoof()) continue;
    if (!t->GetBlockedBounds(false, 2).Intersects(r)) continue;
    if (!bPrecise) return t;
    // Mode 1 turns the roof down when the square also meets the gate's ground-layer rectangles.
    // These are first narrowed by the margin at two opposite sides, chosen by the gate's
    // direction: left and right for 0 and 2, otherwise top and bottom.
    if (nMode == 1) {
      const int d = t->m_Orientation.GetDirection4(false);
      for (CRect2i g : t->BlockedRects(-1, 1)) {
        if (d == 0 || d == 2)
          g.Set(g.GetLeft() + nMargin, g.GetTop(), g.GetRight() - nMargin, g.GetBottom());
        else
          g.Set(g.GetLeft(), g.GetTop() + nMargin, g.GetRight(), g.GetBottom() - nMargin);
        if (g.Intersects(r)) return nullptr;
      }
      return t;
    }
    return t->StructureContains(pt) ? t : nullptr;
  }
  return nullptr;
}

bool CBattlefield::GetWaterAtPoint(const CPoint2i& pt, CTerrainList* pOut) const {
  const CTerrainList& water = m_aTerrainByKind[5];
  // With a water area known, its rectangle decides alone, and a hit adds the water objects of list
  // 5. Without one, the objects' own rectangles are tested, and a hit adds just the object found.
  if (!(m_rcWaterArea.GetLeft() == 0 && m_rcWaterArea.GetTop() == 0 &&
        m_rcWaterArea.GetRight() == 0 && m_rcWaterArea.GetBottom() == 0)) {
    if (!m_rcWaterArea.ContainsInclusive(pt)) return false;
    for (CTerrain* t : water.m_lstObjects) pOut->AddUnique(t);
    return true;
  }
  for (CTerrain* t : water.m_lstObjects) {
    for (const CRect2i& g : t->BlockedRects(-1, 1)) {
      if (g.Contains(pt)) {
        pOut->AddUnique(t);
        return true;
      }
    }
  }
  return false;
}

// Cuts a rectangle into a left part A, a middle part B and a right part C as seen by someone
// looking along the facing. Direction 0 looks toward smaller y, so A is the strip with the
// smallest x; for direction 4 the strips swap ends.
void CBattlefield::GetDirectionalRect(const CRect2i& rc, const COrientation& facing, CRect2i* pA,
                                      CRect2i* pB, CRect2i* pC) {
  const int L = rc.GetLeft(), T = rc.GetTop(), R = rc.GetRight(), B = rc.GetBottom();
  const int w = std::abs(R - L) / 3, v = std::abs(B - T) / 3;
  const int cx = (L + R) >> 1, cy = (T + B) >> 1;
  switch (facing.GetDirectionIndex(8, false)) {
    case 0:
    case 4: {
      // Strips take a third of the width each and do not overlap. From 0 to 90 they are 0 to 30,
      // 31 to 60 and 61 to 89; what the rounding leaves at the far edge belongs to none.
      const CRect2i s0(L, T, L + w, B), s1(L + w + 1, T, L + 2 * w, B),
          s2(L + 2 * w + 1, T, L + 3 * w - 1, B);
      const bool bFirst = facing.GetDirectionIndex(8, false) == 0;
      *pA = bFirst ? s0 : s2;
      *pB = s1;
      *pC = bFirst ? s2 : s0;
      break;
    }
    case 2:
    case 6: {
      const CRect2i s0(L, T, R, T + v), s1(L, T + v + 1, R, T + 2 * v),
          s2(L, T + 2 * v + 1, R, T + 3 * v - 1);
      const bool bFirst = facing.GetDirectionIndex(8, false) == 2;
      *pA = bFirst ? s0 : s2;
      *pB = s1;
      *pC = bFirst ? s2 : s0;
      break;
    }
    // Diagonal facings use quarters: B is the corner looked at, A and C are the quarters to its
    // left and right, and the quarter behind is left out.
    case 1:
      *pA = CRect2i(L, T, cx, cy);
      *pB = CRect2i(cx + 1, T, R, cy);
      *pC = CRect2i(cx + 1, cy + 1, R, B);
      break;
    case 3:
      *pB = CRect2i(cx, cy, R, B);
      *pA = CRect2i(cx, T, R, cy - 1);
      *pC = CRect2i(L, cy, cx - 1, B);
      break;
    case 5:
      *pC = CRect2i(L, T, cx, cy);
      *pB = CRect2i(L, cy + 1, cx, B);
      *pA = CRect2i(cx + 1, cy + 1, R, B);
      break;
    default:
      *pB = CRect2i(L, T, cx, cy);
      *pA = CRect2i(L, cy + 1, cx, B);
      *pC = CRect2i(cx + 1, T, R, cy);
      break;
  }
}

// ---- Free points, placement, lines ----

bool CBattlefield::IsPathCellFree(const CPoint2i& cell, bool bClearOnly) const {
  return bClearOnly ? PathMap().IsRoadCell(cell) : PathMap().IsCellPassable(cell);
}

bool CBattlefield::IsPointOnPassableCell(const CPoint2i& pt) const {
  return PathMap().IsCellPassable(PathMap().PointToCell(pt));
}

// Returns the target itself when its cell is free, otherwise the centre of the nearest free cell
// within the radius. When nothing is found the answer is the unit's own position or, without a
// unit, (-1000, -1000), so callers that pass null must be ready for a point off the map. With
// bClearOnly the cell must be a road cell and not merely passable.
CPoint2i CBattlefield::FindNearestFreePoint(const CPoint2i& ptTarget, CUnit* pUnit, int nRadius,
                                            bool bClearOnly) const {
  const CPathMapInformation& map = PathMap();
  const int cw = map.m_CellSize.m_nCX, ch = map.m_CellSize.m_nCY;
  const CPoint2i ptMissing = pUnit ? pUnit->m_ptPosition : CPoint2i(-1000, -1000);
  if (!map.HasGrid() || cw <= 0 || ch <= 0) return ptMissing;
  // A unit on a wall top or roof stands where the top carries it: the closed cells of the ground
  // below (the wall's own) do not move it off.
  if (pUnit && (pUnit->m_dwStateFlags & 0x30) &&
      IsRectOnStructureTops(pUnit->m_rcBody.Translated(ptTarget), *pUnit))
    return ptTarget;
  // The default radius of 10000 is cut to the distance between unit and target when the unit
  // itself stands on a free cell, as looking farther out than that gains little. At 300 points and
  // cells 16 wide, 19 rings are searched.
  if (pUnit && nRadius == 10000 &&
      IsPathCellFree(map.PointToCell(pUnit->m_ptPosition), bClearOnly)) {
    const double dx = pUnit->m_ptPosition.m_nX - ptTarget.m_nX,
                 dy = pUnit->m_ptPosition.m_nY - ptTarget.m_nY;
    nRadius = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  }
  const CPoint2i c(ptTarget.m_nX / cw, ptTarget.m_nY / ch);
  const int n = nRadius / cw + 1;
  if (IsPathCellFree(c, bClearOnly)) return ptTarget;
  auto centre = [&](int x, int y) { return CPoint2i(x * cw + cw / 2, y * ch + ch / 2); };

  const int lastColumn = m_nWidth / cw - 1, lastRow = m_nHeight / ch - 1;
  if (c.m_nX < 0 || c.m_nX > lastColumn || c.m_nY < 0 || c.m_nY > lastRow) {
    if (c.m_nX > 0 && c.m_nX < lastColumn) {
      for (int k = 1; c.m_nX + k - 1 <= lastColumn; ++k) {
        if (IsPathCellFree(CPoint2i(c.m_nX - k, c.m_nY), bClearOnly))
          return {centre(c.m_nX - k, 0).m_nX, ptTarget.m_nY};
        if (IsPathCellFree(CPoint2i(c.m_nX + k, c.m_nY), bClearOnly))
          return {centre(c.m_nX + k, 0).m_nX, ptTarget.m_nY};
      }
    } else {
      const int row = std::clamp(c.m_nY, 0, std::max(lastRow, 0));
      if (row != 0) {
        for (int k = 1; row + k - 1 <= lastRow; ++k) {
          if (IsPathCellFree(CPoint2i(c.m_nX, row - k), bClearOnly))
            return {ptTarget.m_nX, centre(0, row - k).m_nY};
          if (IsPathCellFree(CPoint2i(c.m_nX, row + k), bClearOnly))
            return {ptTarget.m_nX, centre(0, row + k).m_nY};
        }
      }
    }
  }

  // Rings of cells around C, nearest ring first. The first free cell met is not always the
  // nearest one: a ring's corners lie farther out than its sides, and a ring's side may lie
  // nearer than the next ring's corner. So every free cell of a ring is weighed by the distance
  // from the target point to its centre, and the rings go on while one of them could still hold
  // a nearer cell; among cells equally near, the first in ring order wins. (Taking the first cell
  // in ring order sent a target on a wall to the cell diagonally above it, always on the same side.)
  auto squared = [&](const CPoint2i& p) {
    const int64_t dx = p.m_nX - ptTarget.m_nX, dy = p.m_nY - ptTarget.m_nY;
    return dx * dx + dy * dy;
  };
  // A cell of ring i lies at least i - 1/2 cells from the target along one axis.
  const int64_t step = std::min(cw, ch);
  bool bFound = false;
  CPoint2i best;
  int64_t nBest = 0;
  for (int i = 1; i <= n; ++i) {
    if (bFound) {
      // Worked example: with cells of 16, ring 3 can begin 48 - 8 = 40 points from the target,
      // 1600 squared. A best cell at 36 points, 1296 squared, cannot be beaten any more, and the
      // search ends.
      const int64_t near = step * i - step / 2;
      if (near * near >= nBest) break;
    }
    auto weigh = [&](int dx, int dy) {
      if (!IsPathCellFree(CPoint2i(c.m_nX + dx, c.m_nY + dy), bClearOnly)) return;
      const CPoint2i p = centre(c.m_nX + dx, c.m_nY + dy);
      const int64_t d = squared(p);
      if (!bFound || d < nBest) {
        bFound = true;
        best = p;
        nBest = d;
      }
    };
    // Each of the four runs stops one cell short of the corner where the next begins, so a corner
    // is weighed once: ring 1 has 2 cells in each run, 8 in all. Changing the order changes which
    // of two equally near cells wins.
    for (int x = -i; x <= i - 1; ++x) weigh(x, -i);
    for (int y = -i; y <= i - 1; ++y) weigh(i, y);
    for (int x = i; x >= -i + 1; --x) weigh(x, i);
    for (int y = i; y >= -i + 1; --y) weigh(-i, y);
  }
  return bFound ? best : ptMissing;
}

// Puts the unit on the grid at a point if footprint and ground allow it. Nothing is altered before
// the last test has passed, so a false answer leaves unit and cells as they were. On success just
// m_rcUnit and the cells change; setting the unit's position is left to the caller.
bool CBattlefield::TryPlaceUnit(const CRect2i& rcFootprint, const CPoint2i& pt, CUnit* pUnit) {
  const CRect2i r = rcFootprint.Translated(pt);
  if (IsRectBlocked(r, pUnit)) return false;
  // Centre and corners are tested against the path map here, because IsRectBlocked passes over
  // that map for a unit at a gate roof.
  for (const CPoint2i& p :
       {pt, CPoint2i(r.GetLeft(), r.GetTop()), CPoint2i(r.GetRight(), r.GetTop()),
        CPoint2i(r.GetLeft(), r.GetBottom()), CPoint2i(r.GetRight(), r.GetBottom())})
    if (!IsPointOnPassableCell(p)) return false;
  // FindNearestFreePoint returns the same point only if its cell is free under bClearOnly, so this
  // asks whether the centre lies on a road cell.
  if (FindNearestFreePoint(pt, nullptr, 10000, true) != pt) return false;
  // The unit leaves the cells of its earlier rectangle: a unit listed in cells it no longer
  // reaches would stay there after it is gone.
  ForEachCell(GetCellRange(pUnit->m_rcUnit), [&](CBattlefieldCell& c) { c.RemoveUnit(pUnit); });
  pUnit->m_rcUnit = r;
  ForEachCell(GetCellRange(r), [&](CBattlefieldCell& c) { c.AddUnit(pUnit); });
  return true;
}

// Finds a unit its place at the start in three stages: the free point nearest to where it stands,
// then up to 500 random steps, then a fixed search on rings. The unit joins the field's list even
// if all three fail.
void CBattlefield::PlaceUnit(CUnit* pUnit, const CPoint2i& ptBattalion) {
  m_Units.Add(pUnit);
  CUnit::NoteFilingChange();
  pUnit->m_pBattlefield = this;
  const CPoint2i p = FindNearestFreePoint(pUnit->m_ptPosition, pUnit, 10000, true);
  pUnit->SetPosition(p, true);
  CPoint2i trial = pUnit->m_ptPosition;
  bool bPlaced = TryPlaceUnit(pUnit->m_rcFootprint, trial, pUnit);
  const CRect2i jitter(-5, -5, 5, 5);
  for (int i = 0; i < 500 && !bPlaced; ++i) {
    // The steps add up, each starting from the last trial and going up to 5 points either way. A
    // walk that leaves the field starts again at the battalion's position.
    trial = trial + jitter.GetRandomPoint(0, __FILE__, __LINE__);
    if (!m_rcBounds.Contains(trial)) trial = ptBattalion;
    bPlaced = TryPlaceUnit(pUnit->m_rcFootprint, trial, pUnit);
  }
  // The random trials can wander off into water or a crowd; a unit they did not place takes the
  // first free spot on rings around its point (this search draws nothing).
  if (!bPlaced) {
    // The longer side of the footprint plus one, so that neighbouring trials do not overlap. A
    // footprint of 20 x 12 gives steps of 21, and 64 rings then reach 1344 points out.
    const int nStep = std::max(pUnit->m_rcFootprint.GetRight() - pUnit->m_rcFootprint.GetLeft(),
                               pUnit->m_rcFootprint.GetBottom() - pUnit->m_rcFootprint.GetTop()) +
                      1;
    for (int i = 1; i <= 64 && !bPlaced; ++i) {
      for (int dy = -i; dy <= i && !bPlaced; ++dy) {
        for (int dx = -i; dx <= i && !bPlaced; ++dx) {
          // Skips the inside of the square, which the smaller rings have already tried.
          if (std::max(std::abs(dx), std::abs(dy)) != i) continue;
          trial = CPoint2i(p.m_nX + dx * nStep, p.m_nY + dy * nStep);
          bPlaced = m_rcBounds.Contains(trial) &&
                    IsPathCellFree(PathMap().PointToCell(trial), true) &&
                    TryPlaceUnit(pUnit->m_rcFootprint, trial, pUnit);
        }
      }
    }
    if (!bPlaced)
      LogMessage(LOG_WARNING, "CBattlefield::PlaceUnit - no free spot near (%d, %d)\n", p.m_nX,
                 p.m_nY);
  }
  // A unit that found no spot at all stays where its cells have it.
  pUnit->SetPosition(bPlaced ? trial : p, false);
}

// Tries squares of 5 points around random centres, in an area that grows by 3 points with each
// try. The last reach is 399, so there are up to 133 random tries. On failure the point asked for
// comes back, and pbFound is the only sign that it is not free.
CPoint2i CBattlefield::FindFreeSpotNear(const CPoint2i& pt, bool* pbFound) {
  const CRect2i base = CRect2i(-5, -5, 5, 5).Translated(pt);
  CRect2i r = base;
  int k = 0;
  bool bFound = true;
  while (IsRectBlocked(r, nullptr)) {
    if (k + 3 >= 400) {
      LogMessage(LOG_WARNING, "CBattlefield::FindFreeSpotNear - no free spot near (%d, %d)\n",
                 pt.m_nX, pt.m_nY);
      bFound = false;
      r = base;
      break;
    }
    k += 3;
    r = base.Translated(CRect2i(-k, -k, k, k).GetRandomPoint(0, __FILE__, __LINE__));
  }
  if (pbFound) *pbFound = bFound;
  return r.GetCentre();
}

bool CBattlefield::IsLineBlocked(const CPoint2i& from, const CPoint2i& to, int nLayer,
                                 int nFlag) const {
  // On layer 1 a start within 16 points of a gate roof counts as blocked without looking at the
  // line.
  if (nLayer == 1 && GetGateRoofAt(from, false, 2, 16)) return true;
  return m_Info.m_PathController[0].IsLineBlocked(from, to, nFlag != 0);
}

bool CBattlefield::IsLineBlockedByTerrain(const CPoint2i& a, const CPoint2i& b) const {
  if (IsWithinDistance(a, b, 8)) return false;
  // The box merely picks candidates; the segment is then tested against each blocked rectangle.
  // Widening gives a level or upright segment, whose box would have no height or width, an area to
  // search.
  CRect2i r(std::min(a.m_nX, b.m_nX), std::min(a.m_nY, b.m_nY), std::max(a.m_nX, b.m_nX),
            std::max(a.m_nY, b.m_nY));
  r.Inflate(10, 10);
  CTerrainList found;
  GetBlockingTerrainInRect(r, &found);
  for (const CTerrain* t : found.m_lstObjects)
    for (const CRect2i& g : t->BlockedRects(-1, 1))
      if (SegmentIntersectsRect(a, b, g)) return true;
  return false;
}

// ---- Routes and defence points ----

namespace {

int RoundedFieldDistance(const CPoint2i& a, const CPoint2i& b) {
  return RoundToInt(GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY));
}

// Sum of the rounded distances from the first point to each later one.
int SumDistancesFromFirst(const CPt2iList& path) {
  if (path.IsEmpty()) return 0;
  const CPoint2i first = path.GetFirst();
  int sum = 0;
  bool bSkip = true;
  for (const CPoint2i& q : path.m_lstPoints) {
    if (bSkip) {
      bSkip = false;
      continue;
    }
    sum += RoundedFieldDistance(first, q);
  }
  return sum;
}

}  // namespace

// Appends a route and falls through several cases: roof to roof or ground on layer 1, along the
// castle's tops on layer 2, over the ground, then as near as the ground allows. If all fail it
// appends the two ends and returns false, so the list can be used either way.
bool CBattlefield::GetUnitPath(const CPoint2i& from, const CPoint2i& to, CPt2iList* pPath,
                               int nLayer, bool bStartOnRoof, bool bEndOnRoof,
                               const CPt2iList* pOption) {
  if (nLayer == 1 && (bStartOnRoof || bEndOnRoof)) {
    CTerrain* roofStart;
    CTerrain* roofEnd;
    // The end said to be on a roof is looked up loosely, within 16 points; the other must pass the
    // precise test of mode 1.
    if (bStartOnRoof) {
      roofStart = GetGateRoofAt(from, false, 2, 16);
      roofEnd = GetGateRoofAt(to, true, 1, 0);
    } else {
      roofStart = GetGateRoofAt(from, true, 1, 0);
      roofEnd = GetGateRoofAt(to, false, 2, 16);
    }
    const CPt2iList& entryA = m_Info.m_aCastleEntryPoints[0];
    const CPt2iList& entryB = m_Info.m_aCastleEntryPoints[1];
    if (roofStart && roofEnd) {
      pPath->AddTail(from);
      pPath->AddTail(to);
      return true;
    }
    if (roofStart || roofEnd) {
      // From here one end is on a roof and the other on the ground. The way leads through the
      // entry point nearest to the roof end, taken from each of the two castle entry sets, and
      // both routes are worked out to be compared.
      const CPoint2i end = roofStart ? from : to;
      const CPoint2i q1 = entryA.GetNearest(end), q2 = entryB.GetNearest(end);
      CPt2iList p1, p2;
      if (roofStart) {
        // Layer -1 meets none of the conditions for layers 1 and 2, so these inner calls search
        // over the ground alone and cannot come back to this branch.
        GetUnitPath(q1, to, &p1, -1, false, false, nullptr);
        GetUnitPath(q2, to, &p2, -1, false, false, nullptr);
      } else {
        GetUnitPath(from, q1, &p1, -1, false, false, nullptr);
        GetUnitPath(from, q2, &p2, -1, false, false, nullptr);
      }
      // Compares the stretch from roof to entry plus the score of the ground route. On a tie the
      // second set is taken.
      const bool bFirst = RoundedFieldDistance(end, q1) + SumDistancesFromFirst(p1) <
                          RoundedFieldDistance(end, q2) + SumDistancesFromFirst(p2);
      if (roofStart) pPath->AddTail(from);
      pPath->Append(bFirst ? p1 : p2);
      if (roofEnd) pPath->AddTail(to);
      return true;
    }
  }
  // On the castle's tops the ground's path map, which closes the walls' cells, leads nowhere: a
  // walk up there goes along the tops, and where it has to come down (the foot of the stairs) on
  // over the ground.
  if (nLayer == 2 && HasUpperLayerRules()) {
    // Built on first use and again after a change of terrain or passages has invalidated it.
    if (!m_WallWalk.IsBuilt()) m_WallWalk.Build(*this);
    CPt2iList walk;
    CPoint2i exit;
    bool bLeaves = false;
    if (m_WallWalk.FindWalk(from, to, &walk, &exit, &bLeaves)) {
      pPath->Append(walk);
      if (bLeaves) {
        // The ground part is asked for on layer 1, so it does not enter this branch again, and it
        // may still end before a shut gate.
        CPt2iList onGround;
        (void)GetUnitPath(exit, to, &onGround, 1, false, false, pOption);
        bool bFirst = true;
        for (const CPoint2i& p : onGround.m_lstPoints) {
          const bool bSkip = bFirst && p == exit;  // the walk ends where the ground's begins
          bFirst = false;
          if (!bSkip) pPath->AddTail(p);
        }
      }
      return true;
    }
  }
  CBattlePathController& pc = m_Info.m_PathController[0];
  if (pc.GetPath(from, to, true, pPath, 4, pOption)) return true;
  // Where the ground leads nowhere near the target (behind a shut gate, inside closed walls),
  // a walk on the ground goes as near to it as the ground lets it and from there straight on: whoever
  // walks it comes up against what stands in the way, a gate to break or a wall to climb.
  CPoint2i near;
  CPt2iList toNear;
  if (nLayer == 1 && pc.FindNearestReachable(from, to, &near) &&
      pc.GetPath(from, near, true, &toNear, 4, pOption)) {
    // The failed search may have touched the list, so it is emptied before the route to the near
    // point goes in.
    pPath->RemoveAll();
    pPath->Append(toNear);
    pPath->AddTail(to);
    return true;
  }
  pPath->AddTail(from);
  pPath->AddTail(to);
  return false;
}

// Scores the ground route with SumDistancesFromFirst. Without a route the two ends stand in for
// it, and the result is the rounded straight distance.
int CBattlefield::GetUnitPathLength(const CPoint2i& from, const CPoint2i& to) {
  CPt2iList path;
  if (!m_Info.m_PathController[0].GetPath(from, to, true, &path, 4, nullptr)) {
    path.RemoveAll();
    path.AddTail(from);
    path.AddTail(to);
  }
  return SumDistancesFromFirst(path);
}

bool CBattlefield::GetPathBetween(const CPoint2i& from, const CPoint2i& to, int nLayer,
                                  CPt2iList* pPath) {
  pPath->RemoveAll();
  // Both ends are moved to road cells before the search. The answer says that the list holds
  // points, which is also so for the straight line that GetUnitPath puts in when it finds no
  // route.
  const CPoint2i a = FindNearestFreePoint(from, nullptr, 10000, true);
  const CPoint2i b = FindNearestFreePoint(to, nullptr, 10000, true);
  GetUnitPath(a, b, pPath, nLayer, false, false, nullptr);
  return !pPath->IsEmpty();
}

// Moves a defence point off closed ground. For a directional object it first follows the object's
// own axis in steps of 5 points, up to 500 away; after that it tries eight headings 45 degrees
// apart at growing distance, up to 495. If nothing fits, the point is logged and returned
// unchanged, so the result may still be impassable.
CPoint2i CBattlefield::ValidateDefensePoint(const CPoint2i& pt, const CTerrain* pObj) const {
  if (IsPointOnPassableCell(pt)) return pt;
  CPoint2i v;
  v.SetFromPolar(pObj->m_Orientation, 5.0, true);
  if (pObj->m_bDirectional) {
    CPoint2i p = pt;
    for (int i = 0; i < 100; ++i) {
      p = p - v;
      if (!m_rcBounds.Contains(p)) break;
      if (IsPointOnPassableCell(p)) return p;
    }
  }
  CPoint2i last = pt;
  for (int i = 1; i <= 99; ++i) {
    if (!m_rcBounds.Contains(last)) break;
    for (int h = 0; h < 8; ++h) {
      COrientation heading;
      heading.SetHeading(45.0f * static_cast<float>(h));
      CPoint2i step;
      step.SetFromPolar(heading, 5.0, true);
      const CPoint2i p(pt.m_nX - i * step.m_nX, pt.m_nY - i * step.m_nY);
      last = p;
      if (m_rcBounds.Contains(p) && IsPointOnPassableCell(p)) return p;
    }
  }
  LogMessage(LOG_WARNING, "Invalid Pt at (%d, %d)\n", pt.m_nX, pt.m_nY);
  return pt;
}

void CBattlefield::ValidAllDefensePoints() {
  LogMessage(LOG_TRACE, "Entering CBattlefield::ValidAllDefensePoints\n");
  for (CTerrain* t : m_Terrain.m_lstObjects) {
    for (CPoint2i& p : t->m_aPointLists[1].m_lstPoints) p = ValidateDefensePoint(p, t);
    const CPoint2i v = ValidateDefensePoint(t->GetDefensePoint(), t);
    // The defence point and the reference point of the list are kept equal; change them together.
    t->m_ptDefense = v;
    t->m_aPointLists[1].m_ptReference = v;
  }
}

// Collects the defence points of nearby objects into pOut and returns the nearest main one, or pt
// itself when no object qualifies. Objects carrying a bit of dwMask are left out. With bConnected
// the objects come from one connected group instead.
CPoint2i CBattlefield::GetNearestDefensePoint(const CPoint2i& pt, const CTerrainList& objects,
                                              CPt2iList* pOut, int nRadius, uint32_t dwMask,
                                              bool bConnected, int nGroupSize) const {
  CTerrainList group;
  const CTerrainList* pList = &objects;
  if (bConnected) {
    if (CTerrain* e = objects.FindNearest(pt, nRadius * nRadius, 0x200C2)) {
      group.Add(e);
      // Repeats the pass because an object early in the list may touch the group only through one
      // added later. The number of passes is capped at the group size.
      for (int pass = 0; pass < nGroupSize && group.GetCount() < nGroupSize; ++pass) {
        for (CTerrain* t : objects.m_lstObjects) {
          if (group.GetCount() >= nGroupSize) break;
          if (!group.Contains(t) && group.IsConnectedTo(t)) group.Add(t);
        }
      }
      // A group of one or two objects is given up: the full list is used again, and with it the
      // radius. For a group of three or more the radius does not exclude its objects.
      if (group.GetCount() < 3)
        bConnected = false;
      else
        pList = &group;
    }
  }
  CPoint2i result = pt;
  int best = 50000;
  for (CTerrain* o : pList->m_lstObjects) {
    if (o->m_dwType & dwMask) continue;
    const CPoint2i c = o->GetDefensePoint();
    const int d = RoundedFieldDistance(pt, c);
    if (d > nRadius && !bConnected) continue;
    if (d < best) {
      result = c;
      best = d;
    }
    if (o->m_aPointLists[1].IsEmpty())
      pOut->InsertByDistance(c, pt, nRadius);
    else
      pOut->InsertAllByDistance(o->m_aPointLists[1], pt, nRadius);
  }
  pOut->RemoveDuplicates();
  return result;
}

// Tells whether a route comes within 16 points, along both axes, of an entry point from each of
// the two sets. The route's list is emptied on the way, so pass a copy if it is still needed.
bool CBattlefield::IsRouteThroughEntrySets(CPt2iList& points, bool* pbFlag) const {
  bool a = false, b = false;
  while (!points.IsEmpty()) {
    const CPoint2i p = points.PopFront();
    const CRect2i s(p.m_nX - 16, p.m_nY - 16, p.m_nX + 16, p.m_nY + 16);
    for (const CPoint2i& q : m_Info.m_aCastleEntryPoints[0].m_lstPoints) {
      if (!s.ContainsInclusive(q)) continue;
      a = true;
      // The flag gives the order: true when set 1 is met after set 0, false the other way round.
      // It is written again at each later meeting, so the last one decides, and it stays untouched
      // while only one set has been met.
      if (b && pbFlag) *pbFlag = false;
    }
    for (const CPoint2i& q : m_Info.m_aCastleEntryPoints[1].m_lstPoints) {
      if (!s.ContainsInclusive(q)) continue;
      b = true;
      if (a && pbFlag) *pbFlag = true;
    }
  }
  return a && b;
}

// Swings a blocked target around the start until the line to it is clear, first to one side and
// then to the other. If neither side helps, the target comes back unchanged, so the result may
// still be blocked.
CPoint2i CBattlefield::AdjustTargetForClearLine(const CPoint2i& ptTarget, const CPoint2i& ptStart,
                                                const COrientation& facing) {
  const CBattlePathController& pc = m_Info.m_PathController[0];
  if (!pc.IsLineBlocked(ptStart, ptTarget, true)) return ptTarget;
  const double w = GetAngleBetween(ptTarget.m_nX, ptTarget.m_nY, ptStart.m_nX, ptStart.m_nY, 0, 0);
  // The factor turns degrees into radians, the unit of the comparison with pi below.
  const float phi = facing.GetHeading() * 0.0174532924f;
  const double turn = std::fabs(phi - w) < M_PI ? -10.0 : 10.0;
  const int nLayer = HasUpperLayerRules() ? 2 : 1;
  auto pass = [&](double dTurn, CPoint2i& p) {
    int n = 0;
    p = ptTarget;
    while (IsLineBlocked(ptStart, p, nLayer, 1) && n < 10) {
      ++n;
      p.RotateAround(ptStart, dTurn, true);
      // Each turn starts from the snapped point and not from the unsnapped one, so the distance to
      // the start can drift a little.
      p = FindNearestFreePoint(p, nullptr, 10000, true);
    }
    return n;
  };
  CPoint2i p;
  int n = pass(turn, p);
  // Ten turns count as failure, even if the tenth happened to clear the line; the result is used
  // for 1 to 9 turns.
  if (n == 10) n = pass(-turn, p);
  return (n >= 1 && n <= 9) ? p : ptTarget;
}

// Follows a shot from a toward b and returns the first thing that stops it, terrain before a unit
// at the same sample. Both pointers null means nothing was hit. The chances drawn on the way
// depend on the course of the shot, so a change in their order or number changes what follows in
// the random stream.
CBattlefield::CTraceHit CBattlefield::TraceLine(const CPoint2i& a, const CPoint2i& b,
                                                const CUnit* pShooter, double dHeight,
                                                int* pnPassedTerrain, int nMode) {
  CTraceHit hit;
  const double d = GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY);
  if (d <= 0.0) return hit;
  const int steps = static_cast<int>(d / m_nLineStep);
  const double vx = (b.m_nX - a.m_nX) * m_nLineStep / d, vy = (b.m_nY - a.m_nY) * m_nLineStep / d;
  const COrientation shot(a, b);
  for (int k = 1; k <= steps; ++k) {
    // Samples start at a itself and end short of b: at a distance of 100 and a step of 3 there are
    // 33, the last one 96 points along.
    const CPoint2i p(RoundToInt(a.m_nX + (k - 1) * vx), RoundToInt(a.m_nY + (k - 1) * vy));
    CBattlefieldCell* cell = GetCellAt(p);
    if (!cell) continue;
    if (CTerrain* t = cell->FindTerrainAtPoint(p, false, 0xFFFFFFFF, false)) {
      // Mode 2 ignores height. Otherwise terrain counts within 150 of the shot's height, and a
      // unit further down within 300.
      bool bCandidate =
          nMode == 2 ||
          std::fabs(GetAltitudeAt(t->m_ptPosition, true, false, nullptr, 1) - dHeight) < 150.0;
      // A directional object lets a shot pass that runs within two of sixteen steps of its
      // orientation.
      if (bCandidate && t->m_bDirectional) bCandidate = t->m_Orientation.GetStepDifference16(shot) > 2;
      if (bCandidate) {
        // Drawn at each sample inside the object, so a thick object gets several chances to stop
        // the same shot.
        if (RandomInt(1, 100, 0, __FILE__, __LINE__) < t->GetStopPercent()) {
          hit.pTerrain = t;
          return hit;
        }
        if (pnPassedTerrain) *pnPassedTerrain = 1;
      }
    }
    // Drawn whether or not a unit stands there; testing for a unit first would shift the random
    // stream.
    const bool bUpward = RandomInt(0, 1, 0, __FILE__, __LINE__) == 1;
    CUnit* u = cell->FindUnitAtPoint(p, bUpward);
    if (u && u != pShooter && (nMode == 2 || std::fabs(u->m_dAltitude - dHeight) < 300.0)) {
      hit.pUnit = u;
      return hit;
    }
  }
  return hit;
}

uint32_t CBattlefield::GetBlockageFlags(const CRect2i& rc, const CUnit* pUnit) const {
  uint32_t f = 0;
  ForEachCell(GetCellRange(rc),
              [&](CBattlefieldCell& c) { f |= c.GetBlockageFlags(rc, rc, pUnit); });
  // A unit on a structure walks on its top, where the ground's impassable cells (the walls' own)
  // do not hold it; on the wall top the top's edges hold it instead.
  if (pUnit && (pUnit->m_dwStateFlags & 0x30)) {
    // A rectangle resting on structure tops is judged by the cells' flags alone. A layer 2 unit
    // whose rectangle leaves the tops gets 0x1008000 instead, the same bits that closed ground
    // gives, unless 0x8000 or 0x10 already report a blockage.
    if (IsRectOnStructureTops(rc, *pUnit)) return f;
    if (pUnit->GetLayer() == 2) {
      if (!(f & 0x8000) && !(f & 0x10)) f |= 0x1008000;
      return f;
    }
  }
  // The path map is asked last and only if it can add something. Flag 0x4000000 spares a unit that
  // is not on layer 2 from the ground test; without a unit it spares nothing.
  if ((!pUnit || pUnit->GetLayer() == 2 || !(f & 0x4000000)) && !(f & 0x8000) && !(f & 0x10) &&
      IsRectOnImpassableCell(rc))
    f |= 0x1008000;
  return f;
}

// ---- More area and point queries ----

namespace {

// Bit i stands for army index i, from 0 to 3: armies 1 and 2 in the wanted relation give 6. A null
// army gives 0, which selects no army.
uint32_t ArmiesOfRelation(const CArmy* pArmy, int nRelation) {
  uint32_t mask = 0;
  for (int i = 0; pArmy && i < 4; ++i)
    if (pArmy->GetRelation(i) == nRelation) mask |= 1u << i;
  return mask;
}

bool StructureHolds(const CTerrain* t, const CPoint2i& pt, bool bExtended) {
  if (t->StructureContains(pt)) return true;
  if (!bExtended) return false;
  for (int layer = 1; layer <= 2; ++layer)
    for (const CRect2i& r : t->BlockedRects(-1, layer == 2 ? 2 : 1))
      if (r.ContainsInclusive(pt)) return true;
  return false;
}

bool FirstStructureOf(const CTerrainList& list, const CPoint2i& pt, CTerrainList* pOut,
                      bool bSkipRoofs) {
  for (CTerrain* t : list.m_lstObjects) {
    if (bSkipRoofs && t->IsGateRoof()) continue;
    if (StructureHolds(t, pt, false)) {
      pOut->AddUnique(t);
      return true;
    }
  }
  return false;
}

}  // namespace

void CBattlefield::GetFriendlyUnitsInRect(const CRect2i& rc, CUnitList* pOut,
                                          const CArmy* pArmy) const {
  GetUnitsOfArmiesInRect(rc, pOut, ArmiesOfRelation(pArmy, 1));
}

void CBattlefield::GetEnemyUnitsInRect(const CRect2i& rc, CUnitList* pOut,
                                       const CArmy* pArmy) const {
  GetUnitsOfArmiesInRect(rc, pOut, ArmiesOfRelation(pArmy, 3));
}

// Searches a square of side b that lies ahead of the point. With b = 100 at (500, 500), direction
// 0 covers x 450 to 550 and y 400 to 500, and direction 1 covers x 500 to 600 over the same y.
void CBattlefield::GetEnemyUnitsAhead(const COrientation& facing, int b, const CPoint2i& pt,
                                      int nArmyIndex, CUnitList* pOut) const {
  const int x = pt.m_nX, y = pt.m_nY, d = b / 2;
  static const int kBox[8][4] = {{-1, -2, 1, 0}, {0, -2, 2, 0}, {0, -1, 2, 1},  {0, 0, 2, 2},
                                 {-1, 0, 1, 2},  {-2, 0, 0, 2}, {-2, -1, 0, 1}, {-2, -2, 0, 0}};
  // Entries count half sides: 1 is d, 2 is b.
  auto side = [&](int k) { return k == 0 ? 0 : (std::abs(k) == 1 ? d : b) * (k < 0 ? -1 : 1); };
  const int* e = kBox[facing.GetDirectionIndex(8, false) & 7];
  GetUnitsInRect(CRect2i(x + side(e[0]), y + side(e[1]), x + side(e[2]), y + side(e[3])), nullptr,
                 pOut, nArmyIndex);
}

void CBattlefield::GetUnitsInCircle(const CRect2i& rc, CUnitList* pFriendly, CUnitList* pHostile,
                                    int nArmyIndex, bool bFriendly, bool bHostile) const {
  CUnitList f, h;
  GetUnitsInRect(rc, &f, &h, nArmyIndex);
  const CPoint2i c = rc.GetCentre();
  const int64_t r = std::min(rc.GetRight() - rc.GetLeft(), rc.GetBottom() - rc.GetTop());
  auto copy = [&](const CUnitList& from, CUnitList* to) {
    for (CUnit* u : from.m_lstUnits) {
      const int64_t dx = u->m_ptPosition.m_nX - c.m_nX, dy = u->m_ptPosition.m_nY - c.m_nY;
      if (dx * dx + dy * dy < r * r) to->AddUnique(u);
    }
  };
  if (bFriendly && pFriendly) copy(f, pFriendly);
  if (bHostile && pHostile) copy(h, pHostile);
}

float CBattlefield::GetStrengthRatioInRect(int nArmyIndex, const CRect2i& rc, int* pF1, int* pF2,
                                           int* pH1, int* pH2) const {
  // The units GetUnitsInRect finds, each once; only their sums are wanted, and a sum does not
  // depend on the order of its terms, so the units are told apart by address and no list is
  // made. An army's sector survey asks it for each of its 72 sectors.
  static thread_local std::vector<CUnit*> found;
  // The buffer keeps its memory from call to call, so it has to be emptied first; being
  // thread-local, it is not shared between threads.
  found.clear();
  // The survey's sectors cover the whole field, most of whose cells hold no unit: only the cells
  // whose bit says they may hold one are looked at, and one found empty has its bit cleared.
  const CBattlefieldCellRange range = GetCellRange(rc);
  // Guards the unsigned arithmetic below: a last row of -1 would become a huge cell number.
  if (range.nFirstRow <= range.nLastRow) {
    const size_t nRows = static_cast<size_t>(m_nRows);
    for (int c = range.nFirstColumn; c <= range.nLastColumn; ++c) {
      const size_t first = static_cast<size_t>(c) * nRows + static_cast<size_t>(range.nFirstRow);
      const size_t last = static_cast<size_t>(c) * nRows + static_cast<size_t>(range.nLastRow);
      for (size_t w = first / 64; w <= last / 64; ++w) {
        uint64_t bits = m_pCellsHeld[w];
        // Cuts the first and last word to the rows asked for. For cells 70 to 130, word 1 loses
        // its lowest 6 bits and word 2 keeps its lowest 3.
        if (w == first / 64) bits &= ~uint64_t{0} << (first % 64);
        if (w == last / 64) bits &= ~uint64_t{0} >> (63 - last % 64);
        // Visits the set bits from the lowest up; bits & (bits - 1) strikes out the one just
        // handled.
        for (; bits != 0; bits &= bits - 1) {
          const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
          const CBattlefieldCell& cell = m_apCellColumns[i / nRows][i % nRows];
          // A set bit means "may hold units" and is corrected here when out of date. The reverse
          // must not happen: a cell with units and a clear bit would be left out of the sums.
          if (cell.HoldsNoUnit())
            m_pCellsHeld[w] &= ~(uint64_t{1} << (i % 64));
          else
            cell.AppendUnitsInRect(rc, 0xF, &found);
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // Summed in 64 bits and handed out clamped: however strong the units, the sums do not wrap.
  int64_t F = 0, H = 0;
  for (const CUnit* u : found) (IsFriendOfArmy(*u, nArmyIndex) ? F : H) += u->m_nStrength;
  for (int* p : {pF1, pF2})
    if (p) *p = static_cast<int>(std::clamp<int64_t>(F, INT32_MIN, INT32_MAX));
  for (int* p : {pH1, pH2})
    if (p) *p = static_cast<int>(std::clamp<int64_t>(H, INT32_MIN, INT32_MAX));
  // An empty area counts as even. Otherwise the result is the friendly share: 300 against 100
  // gives 0.75.
  if (F == 0 && H == 0) return 0.5f;
  return static_cast<float>(F) / static_cast<float>(F + H);
}

// Levels 1 and 2 look in the cell under the point, while other levels go through the lists by kind
// without the grid. Level 2 keeps objects of four kinds and tests their structure, and bExtended
// also accepts the blocked rectangles of both layers.
void CBattlefield::GetTerrainObjectsAtPoint(const CPoint2i& pt, CTerrainList* pOut, bool bFirstOnly,
                                            bool bExtended, int nLevel) const {
  constexpr uint32_t kMask = 0x1E000004;
  if (nLevel == 1 || nLevel == 2) {
    CBattlefieldCell* cell = GetCellAt(pt);
    if (!cell) return;
    if (nLevel == 1) {
      cell->CollectTerrainAtPoint(pt, pOut, false, kMask, false, bFirstOnly);
      return;
    }
    CTerrainList candidates;
    cell->CollectTerrainAtPoint(pt, &candidates, false, kMask, false, false);
    for (CTerrain* t : candidates.m_lstObjects) {
      const uint32_t w = t->m_dwType;
      if (!(w & (0x20000 | 0x2000000 | 0x2 | 0x1C000000))) continue;
      if (!StructureHolds(t, pt, bExtended)) continue;
      pOut->AddUnique(t);
      if (bFirstOnly) return;
    }
    return;
  }
  // The order of the lists decides which object is returned when bFirstOnly is set.
  for (int k : {3, 6, 8, 7}) {
    for (CTerrain* t : m_aTerrainByKind[k].m_lstObjects) {
      if (!StructureHolds(t, pt, bExtended)) continue;
      pOut->AddUnique(t);
      if (bFirstOnly) return;
    }
  }
}

bool CBattlefield::GetStructureAtPoint(const CPoint2i& pt, CTerrainList* pOut) const {
  if (!HasUpperLayerRules()) return false;
  CTerrainList candidates;
  // The ground box picks the candidates in the cell; FirstStructureOf then tests the structure
  // itself and adds at most one object.
  CollectTerrainObjectsAtPoint(pt, &candidates, false, TERRAIN_CASTLE_STRUCTURES, true);
  return FirstStructureOf(candidates, pt, pOut, false);
}

bool CBattlefield::GetKind6StructureAtPoint(const CPoint2i& pt, CTerrainList* pOut) const {
  return FirstStructureOf(m_aTerrainByKind[6], pt, pOut, false);
}

bool CBattlefield::GetKind7StructureAtPoint(const CPoint2i& pt, CTerrainList* pOut) const {
  return FirstStructureOf(m_aTerrainByKind[7], pt, pOut, false);
}

bool CBattlefield::GetOpenGateAtPoint(const CPoint2i& pt, CTerrainList* pOut) const {
  return FirstStructureOf(m_aTerrainByKind[3], pt, pOut, true);
}

void CBattlefield::UpdateUnitCloseToEnemiesFlags() {
  // The flag follows from the unit's own fight or from its battalion's engagement, so idle units
  // of an engaged battalion are marked too. It is worked out afresh on each call and is only as
  // current as the engagement values.
  for (CUnit* u : m_Units.m_lstUnits)
    u->m_bCloseToEnemies =
        u->m_bFighting || (u->m_pBattalion && u->m_pBattalion->m_dEngagement > 0.01);
}
