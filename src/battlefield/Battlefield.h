// The battle map of one battle: the loaded battlefield description, the terrain objects placed on
// it, a square cell grid that indexes units and terrain objects by position, and the queries the
// units, the battle AI and the battle screen ask of it (who and what is in an area, free points,
// unit placement, line tests).
//
// Queries that draw from random stream 0 (FindUnitAtPoint, PlaceUnit, FindFreeSpotNear) belong
// to the simulation: every peer and replay calls them in the same order. The interface uses the
// drawing-free PeekUnitAtPoint instead.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "army/ArmyList.h"
#include "battlefield/BattList.h"
#include "battlefield/BattlefieldCell.h"
#include "battlefield/BattlefieldInfo.h"
#include "battlefield/TerrainList.h"
#include "battlefield/WallWalkMap.h"
#include "command/DivList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/math/Date.h"
#include "foundation/path/PathFinder.h"
#include "units/UnitList.h"
#include "units/ProjectileList.h"
#include "units/WeatherParams.h"

class CArmy;
class CDivisionOrderHooks;
class CFireObj;
class CPerson;
class CTerrain;
class CUnit;
class CTerrainObjRecord;
class CTerrainRectDB;

constexpr int BATTLEFIELD_KIND_LISTS = 13;
// The ids of the battle's fires (also the ids of their pictures) and how many can burn at once.
constexpr int32_t BATTLEFIELD_FIRE_IDS = 153110;
constexpr int BATTLEFIELD_FIRE_POOL = 10000;
// The ids a projectile in flight carries (also the ids of their pictures) and how many can fly
// at once.
constexpr int32_t BATTLEFIELD_PROJECTILE_IDS = 150609;
constexpr int BATTLEFIELD_PROJECTILE_POOL = 2500;

// The roaming hazard (BattlefieldHazard.cpp): absent unless something places it.
struct CRoamingHazard {
  bool m_bPresent = false;
  CPoint2i m_ptPosition{0, 0};
  // True while no unit is near it (it then walks); false while it strikes.
  bool m_bRoaming = true;
  // The way it faces, in degrees about the vertical axis.
  float m_fHeading = 0.0f;
};

// How a fire starts: its opacity, fade, growth, size and end opacity, the first picture of its
// atlas range and its movement per frame.
struct CBattleFireLook {
  double m_dAlpha;
  double m_dFade;
  double m_dGrowth;
  double m_dScale;
  double m_dEndAlpha;
  int32_t m_nFirstAtlas;
  CVector3f m_vVelocity;
};

// The volley the projectile pass heard: its battle sound kind (1 to 4 arrows, 5 to 8 bullets; 0
// when nothing left this frame) and the last shooter's position, where it sounds.
struct CBattleVolley {
  int m_nSoundKind = 0;
  CPoint2i m_ptSource{0, 0};
};
// Data-file id of the terrain rectangle database.
constexpr int32_t BATTLEFIELD_TERRAIN_DB_FILE = 3725;
// The point that stands for "no position" (a missing checkpoint).
constexpr int32_t BATTLEFIELD_UNSET = -999999999;

// A cell range: columns and rows, first to last, both included; empty when last < first.
struct CBattlefieldCellRange {
  int nFirstColumn = 0;
  int nLastColumn = -1;
  int nFirstRow = 0;
  int nLastRow = -1;
  bool operator==(const CBattlefieldCellRange&) const = default;
};

class CBattlefield {
 public:
  CBattlefield();
  virtual ~CBattlefield();
  CBattlefield(const CBattlefield&) = delete;
  CBattlefield& operator=(const CBattlefield&) = delete;

  void Reset();
  // Loads the battlefield of that name from the variant's terrain folder. False when the
  // description does not open: the map then stays empty (no grid) and every query answers
  // nothing.
  bool Init(const char* pszName);
  void InitAltitudeMap();
  void InitTerrainObjects();
  // The battle's object of a placement record that is not left to the battle: under the record's
  // id plus 100, a database object taking its states from the type's record of the database
  // (constructed values without one); on the field when pField is given.
  static CTerrain* NewRecordObject(const CTerrainObjRecord& rec, const CTerrainRectDB& db,
                                   CBattlefield* pField);
  // Files the terrain objects into the kind lists and computes the water area.
  void FinalizeTerrain();
  void UpdateWaterArea();
  // Appends an object built by the battle (castle structures, flags) to the owned list and
  // registers it in the cells.
  void AddTerrainObject(CTerrain* pObj);
  // Adds an army to the battle's lists: m_Armies (which then owns it) and, with them, its
  // divisions, battalions and units, whose units it places on the map. The local human army
  // becomes m_pPlayerArmy.
  void AddArmy(CArmy* pArmy);

  CRect2i GetBoundsRect() const { return m_rcBounds; }
  CPoint2i GetOffsetPoint() const { return m_ptOffset; }
  bool IsCastleBattlefield() const;
  bool IsSpecialBattlefield() const;
  CPoint2i GetCheckpointPosition(int nNumber) const;
  // How the army with the id stands: 4 when there is none, 0 when it is not active, else by its
  // engaged share s: 2 above 0.85, 3 below 0.3, otherwise 1.
  int GetArmyEngagementState(int nArmyID) const;
  // Whether the person is the general of a division in one of the general slots 0..24 of an
  // army towards which the player's army has the relation (1 ally, 3 enemy).
  bool IsPersonGeneralOfRelation(const CPerson* pPerson, int nRelation) const;

  // Grid.
  // The cell side for a map: width / 100 (at least 1), grown until it divides both extents;
  // extents without a common divisor from there on take their greatest common divisor.
  static int ChooseCellSide(int nWidth, int nHeight);
  void InitCellGrid(int nHeight, int nWidth, int nSide);
  bool HasGrid() const { return !m_apCellColumns.empty(); }
  CBattlefieldCellRange GetCellRange(const CRect2i& rc) const;
  // The cell of a point inside the bounds, else null; inline, as the step looks cells up for
  // every unit it moves, files or aims.
  CBattlefieldCell* GetCellAt(const CPoint2i& pt) const {
    if (!HasGrid() || !m_rcBounds.Contains(pt)) return nullptr;
    return GetCell(pt.m_nX / m_nCellSide, pt.m_nY / m_nCellSide);
  }
  CBattlefieldCell* GetCell(int nColumn, int nRow) const {
    if (nColumn < 0 || nColumn >= GetColumnCount() || nRow < 0 || nRow >= m_nRows) return nullptr;
    return &m_apCellColumns[static_cast<size_t>(nColumn)][nRow];
  }
  int GetColumnCount() const { return static_cast<int>(m_apCellColumns.size()); }
  int GetRowCount() const { return m_nRows; }
  void UpdateUnitRect(const CRect2i& rcNew, CUnit* pUnit);
  bool AddTerrainObjectToCells(CTerrain* pObj);
  // Takes the object out of the cells of the old rectangles and puts it into those of the new.
  void UpdateTerrainRects(const CRect2iList& oldRects, const CRect2iList& newRects,
                          CTerrain* pObj);
  // A gate's passage follows the gate: the path cells under its shut leaves (the rectangles
  // given) open when it opens or breaks, and take back their own codes when it shuts again.
  void SetPassageOpen(const CRect2iList& shutRects, bool bOpen);
  bool IsRectBlocked(const CRect2i& rc, CUnit* pUnit);
  bool IsRectOnImpassableCell(const CRect2i& rc) const;
  uint32_t GetBlockageFlags(const CRect2i& rc, const CUnit* pUnit) const;

  // Queries.
  // Draws RandomInt(0, 1) on stream 0 on every call (simulation only).
  CUnit* FindUnitAtPoint(const CPoint2i& pt) const;
  // The same search without a draw (army lists upward), for the interface.
  CUnit* PeekUnitAtPoint(const CPoint2i& pt) const;
  void GetUnitsInRect(const CRect2i& rc, CUnitList* pFriendly, CUnitList* pHostile,
                      int nArmyIndex) const;
  void GetFriendlyUnitsInRect(const CRect2i& rc, CUnitList* pOut, const CArmy* pArmy) const;
  void GetEnemyUnitsInRect(const CRect2i& rc, CUnitList* pOut, const CArmy* pArmy) const;
  // Hostile units in a box of side b beside the point, on the side the facing points to.
  void GetEnemyUnitsAhead(const COrientation& facing, int nSize, const CPoint2i& pt, int nArmyIndex,
                          CUnitList* pOut) const;
  void GetUnitsInCircle(const CRect2i& rc, CUnitList* pFriendly, CUnitList* pHostile,
                        int nArmyIndex, bool bFriendly, bool bHostile) const;
  float GetStrengthRatioInRect(int nArmyIndex, const CRect2i& rc, int* pF1, int* pF2, int* pH1,
                               int* pH2) const;
  void GetTerrainObjectsInRect(const CRect2i& rc, CTerrainList* pOut, uint32_t dwMask) const;
  // Objects of the castle kinds (mask 0x1E000004) at a point, by level (1 boxes, 2 kinds and
  // structure rectangles, else the structure rectangles of kind lists 3, 6, 8 and 7).
  void GetTerrainObjectsAtPoint(const CPoint2i& pt, CTerrainList* pOut, bool bFirstOnly,
                                bool bExtended, int nLevel) const;
  bool GetStructureAtPoint(const CPoint2i& pt, CTerrainList* pOut) const;
  bool GetKind6StructureAtPoint(const CPoint2i& pt, CTerrainList* pOut) const;
  bool GetKind7StructureAtPoint(const CPoint2i& pt, CTerrainList* pOut) const;
  bool GetOpenGateAtPoint(const CPoint2i& pt, CTerrainList* pOut) const;
  void GetBlockingTerrainInRect(const CRect2i& rc, CTerrainList* pOut) const;
  void CollectTerrainObjectsAtPoint(const CPoint2i& pt, CTerrainList* pOut, bool bStateRects,
                                    uint32_t dwMask, bool bGroundBoxOnly) const;
  CTerrain* FindTerrainObjectAtPoint(const CPoint2i& pt, bool bStateRects, uint32_t dwMask) const;
  CTerrain* GetGateRoofAt(const CPoint2i& pt, bool bPrecise, int nMode, int nMargin) const;
  bool GetWaterAtPoint(const CPoint2i& pt, CTerrainList* pOut) const;
  // Reads nothing of the map: a battalion without a battlefield splits its sectors with it too.
  static void GetDirectionalRect(const CRect2i& rc, const COrientation& facing, CRect2i* pA,
                                 CRect2i* pB, CRect2i* pC);

  // Free points, placement and lines.
  CPoint2i FindNearestFreePoint(const CPoint2i& ptTarget, CUnit* pUnit, int nRadius,
                                bool bClearOnly) const;
  CPoint2i GetNearestFreePoint(const CPoint2i& ptTarget, int nRadius) const {
    return FindNearestFreePoint(ptTarget, nullptr, nRadius, true);
  }
  // Files the unit in m_Units and places it on free ground near its position; the battalion
  // position is where trials that leave the map start again.
  void PlaceUnit(CUnit* pUnit, const CPoint2i& ptBattalion);
  bool TryPlaceUnit(const CRect2i& rcFootprint, const CPoint2i& pt, CUnit* pUnit);
  // Centre of a free 10 x 10 square near the point; the point itself (logged) when the search
  // half-width reaches 400 without one.
  CPoint2i FindFreeSpotNear(const CPoint2i& pt, bool* pbFound = nullptr);
  bool IsLineBlocked(const CPoint2i& from, const CPoint2i& to, int nLayer, int nFlag) const;
  bool IsLineBlockedByTerrain(const CPoint2i& a, const CPoint2i& b) const;
  // Turns a target blocked from the start point about it, 10 degrees at a time, until the line is
  // free; the target itself when one to nine turns either way do not free it.
  CPoint2i AdjustTargetForClearLine(const CPoint2i& ptTarget, const CPoint2i& ptStart,
                                    const COrientation& facing);
  // The projectile line march: the first unit or terrain object a shot from A to B meets. Draws
  // from stream 0 at every sample inside the map (simulation only).
  struct CTraceHit {
    CUnit* pUnit = nullptr;
    CTerrain* pTerrain = nullptr;
  };
  CTraceHit TraceLine(const CPoint2i& a, const CPoint2i& b, const CUnit* pShooter, double dHeight,
                      int* pnPassedTerrain, int nMode);

  // Routes and defence points.
  bool GetUnitPath(const CPoint2i& from, const CPoint2i& to, CPt2iList* pPath, int nLayer,
                   bool bStartOnRoof, bool bEndOnRoof, const CPt2iList* pOption);
  int GetUnitPathLength(const CPoint2i& from, const CPoint2i& to);
  bool GetPathBetween(const CPoint2i& from, const CPoint2i& to, int nLayer, CPt2iList* pPath);
  CPoint2i ValidateDefensePoint(const CPoint2i& pt, const CTerrain* pObj) const;
  void ValidAllDefensePoints();
  CPoint2i GetNearestDefensePoint(const CPoint2i& pt, const CTerrainList& objects, CPt2iList* pOut,
                                  int nRadius, uint32_t dwMask, bool bConnected,
                                  int nGroupSize) const;
  bool IsRouteThroughEntrySets(CPt2iList& points, bool* pbFlag) const;
  // A division's route from its lead point to its action's target (BattlefieldRoutes.cpp): the
  // unit path on the wall-top layer for a castle defender, else on the ground; false (with the
  // straight two-point route) when none is found. The path search keeps its own limit.
  bool FindRoute(const CPoint2i& from, const CPoint2i& to, bool bCastleDefender, int nLimit,
                 CPt2iList* pRoute);
  // Whether a terrain object's blocked rectangle lies across one of the route's legs.
  bool IsRouteObstructed(const CPt2iList& route) const;

  // Per-frame effects of the weather's effect objects on the map (simulation; UpdateTreeSway
  // draws from stream 0 whenever it runs).
  void ProcessFires();
  void ProcessFallingObjects();
  void ProcessWaterWaves();
  void UpdateTreeSway();
  // Every terrain object's turning toward its target angles, in list order (TerrainTurning.cpp).
  void TurnTerrainObjects();

  // ---- Burning terrain and boiling oil (BattlefieldBurning.cpp) ----
  // On 34 frames of every 100: burnable objects whose burn time passed their burn threshold
  // light fires at their fire points (in Ulvo and Pemra the placed objects, and on three draws
  // in ten the towers and standing fires), or, in the other variants, objects in ruins and keeps
  // whose army has lost its flags. A fire point with a fire within 200 gets none (in Brask, Ozul
  // and Irda another one on half the draws). Each fire lit costs the object one of its fires to
  // light and sets it burning.
  void ProcessBurningTerrain();
  // Every frame in Pemra, Brask and Ozul: each tipped oil pot pours a fire from its spout, 25 at
  // most.
  void PourBoilingOil();
  // A fire at the point with an id from the battle's fire pool (null when every id burns), at
  // the height of the object it burns on; on an oil pot it follows its drift.
  CFireObj* LightFire(const CPoint2i& pt, const CBattleFireLook& look, int nFireKind,
                      CTerrain* pObject);
  // Whether a fire burns in the square of half-side 200 around the point.
  bool HasFireNear(const CPoint2i& pt) const;
  // The fire pool full (empty in Irda, where nothing is set alight), and the ids of the fires
  // that went out in the last weather step back into it.
  void FillFireIDs();
  void ReturnFireIDs();
  // The free fire ids; the last is taken first.
  std::vector<int32_t> m_aFreeFireIDs;

  // ---- The roaming hazard (BattlefieldHazard.cpp) ----
  // Once per frame, before the armies think: with no unit within 100 (300 once it has struck),
  // it walks 8 toward the nearest division within 10000 and turns that way; otherwise every
  // unit in that square but the generals falls on a draw of 5 or less of 100 (stream 0).
  void UpdateRoamingHazard();
  CRoamingHazard m_RoamingHazard;

  // ---- The projectile pass (BattlefieldProjectiles.cpp) ----
  // Once per frame: the units of the shooting-unit list aim and let their shots go (see
  // LaunchNewShots); when any left, the volley of the last of them sounds at its shooter
  // (requested from the battle's sound when there is one); then every projectile in flight
  // steps and the finished ones go. The volley's kind is a look: unless a single shooter fired
  // it is drawn from stream 1, so the sound never changes the battle.
  CBattleVolley ProcessProjectiles();
  // The first half of the pass; nothing flies yet. A unit whose frame left its firing ranges,
  // which fell or left the field, or whose shot is gone leaves the list, and a shot that never
  // left is deleted. At its release frame a unit holds its frame while its aim counter rises to
  // its aim time; a gun's counter falls instead on a draw (stream 0) of 50..100 below the rain's
  // intensity in percent. At the aim time the shot leaves with an id of the pool and the unit
  // leaves the list; with every id in use it keeps holding, aimed, until one is free. Then the
  // towers shoot (LaunchTowerShots); a tower's shot that left last sounds at the tower.
  CBattleVolley LaunchNewShots();
  // The towers' shots, after the units': a tower standing, with units of its army and hostile
  // units around it (see CTerrain::GetFiringPoints), draws (stream 0) a period of 8 to 32 less
  // its shooters, at most 10 bows and 10 guns of its garrison; on a frame the period divides, it
  // fires one shot a shooter, arrows first, each at its next target from a firing point (the
  // last possibly from the tower itself). A shot without target, elevation, firing point or free
  // id is used up. Returns the last shot made (null for none) and sets the shooters of the last
  // tower examined.
  const CProjectile* LaunchTowerShots(int* pnLastTowerShots);
  // Whether a unit of the tower's army about it is of its garrison: a castle wall or wall tower
  // standing between the two (one that the unit does not itself stand on) cuts it off, so that
  // the defenders behind a castle's wall do not shoot through a tower out before it.
  bool IsInTowerGarrison(const CTerrain& tower, const CUnit& unit) const;
  // The volley kind: a lone shooter (the only unit of its battalion on the field) gives 2 for
  // arrows and 5 for bullets; otherwise nDraw (1 to 20) picks one of four by fifths.
  static int GetVolleySoundKind(bool bBullets, bool bSingleShooter, int nDraw);
  // The projectile pool full: every id free, the lowest taken first (Reset does this).
  void FillProjectileIDs();
  // The free projectile ids; the last is taken first.
  std::vector<int32_t> m_aFreeProjectileIDs;
  CRect2i GetWindStretchedRect(const CPoint2i& pt, int nWindX, int nWindY) const;
  CWaterWave* FindNearestWave(const CPoint2i& pt, const CWaterWaveList& nodes,
                              const CWaterWave* pExcluded) const;
  // Present units of the armies whose index bit is in the mask, each once.
  void GetUnitsOfArmiesInRect(const CRect2i& rc, CUnitList* pOut, uint32_t dwArmyMask) const;
  // Height at a point (centred: measured from the map's centre): the ground, and with objects
  // the highest terrain object there (or the unit's structure).
  double GetAltitudeAt(const CPoint2i& pt, bool bCentred, bool bWithObjects, CUnit* pUnit,
                       int nLevel);
  // Once per frame: every unit of m_Units is close to enemies while it fights or its
  // battalion's engagement exceeds 0.01.
  void UpdateUnitCloseToEnemiesFlags();
  // Once per frame in the variants that show the mini-map: while the visibility is below 35 %,
  // units of other nations than the player army's fade out (0.1 a frame; at once on the first
  // two frames) unless an allied division or, while they fight, an enemy unit is within
  // 30 x visibility + 500; seen ones come back. Once it clears, faded units come back by 0.05 a
  // frame. A unit's visibility decides whether it can be targeted, so this is a rule of the
  // battle. A battle without a player army has no one to hide from: nothing fades.
  void UpdateUnitSighting();

  // ---- Walking on the castle's structures (BattlefieldWallWalk.cpp) ----
  // The highest walkable top (wall walks, wall steps and spans, stairs, gate roofs) under a
  // point, or false with none.
  bool GetStructureTopAt(const CPoint2i& pt, double* pdHeight) const;
  // Whether a unit standing on a structure (wall top or stairs) may put the rectangle there:
  // every corner on a walkable top, and the top under its centre within a climb of the unit.
  bool IsRectOnStructureTops(const CRect2i& rc, const CUnit& unit) const;

  CBattlefieldInfo m_Info;
  CWeatherParams m_Weather;
  // The projectiles in flight.
  CProjectileList m_Projectiles;
  CArmy* m_pPlayerArmy = nullptr;
  // Every army of the battle; Reset deletes them.
  CArmyList m_Armies;
  // Whoever shows the battle, while a frame runs (null outside the frame and for a battle
  // without a screen): told of the orders the divisions take.
  CDivisionOrderHooks* m_pOrderHooks = nullptr;
  CTerrainList m_aTerrainByKind[BATTLEFIELD_KIND_LISTS];
  CRect2i m_rcWaterArea{0, 0, 0, 0};
  // Height of the water surface; 0 until the first unit in water measures it.
  double m_dWaterLevel = 0.0;
  // Path-map cells near which moving units shrink to a point (narrow passages).
  CPt2iList m_lstPassageCells;
  double m_dCachedHeight = 0.0;
  // Every division, battalion and unit of the battle; not owning.
  CDivList m_Divisions;
  CBattList m_Battalions;
  CUnitList m_Units;
  CTerrainList m_Terrain;
  CUnitList m_BallisticUnits;
  // The units whose prepared shot waits for its release frame (the projectile pass); a unit
  // takes itself out when it is deleted.
  CUnitList m_ShootingUnits;
  CPathFinder m_PathFinder{500};
  int32_t m_nBattlefieldNumber = 0;
  // Two battle counters; the armies tell the player once per run when the first runs more than 6
  // ahead of the second.
  int32_t m_nBattleCountFirst = 0;
  int32_t m_nBattleCountSecond = 0;
  int32_t m_nHeight = 0;
  int32_t m_nWidth = 0;
  CPoint2i m_ptOffset{0, 0};
  CRect2i m_rcUnitPad{-1, -1, 1, 1};
  int32_t m_nLineStep = 3;
  CRect2i m_rcBounds{0, 0, 0, 0};
  CDate m_DateA;
  // Set while the sighting changed a unit's visibility that may still have to be restored.
  bool m_bSightingPending = false;
  CDate m_DateB;
  int32_t m_nCellSide = 0;
  std::vector<std::unique_ptr<CBattlefieldCell[]>> m_apCellColumns;
  // One bit per cell (column after column, row within column), set by the cell whenever a unit
  // is added to it and cleared by a query that finds the cell empty: a clear bit means the cell
  // holds no unit. Sized with the grid only, since every cell points into it.
  mutable std::unique_ptr<uint64_t[]> m_pCellsHeld;
  // The own codes of the path cells an open gate's passage holds open, by cell index.
  std::map<int32_t, uint8_t> m_mapPassageCodes;
  // The walks on the castle's tops, sampled when a route up there is first asked for and again
  // after the terrain's cells or the open passages changed.
  CWallWalkMap m_WallWalk;

 private:
  // Fires at every fire point of the object that has none within 200 (bAnotherOnDraw: on half
  // the draws one beside it all the same); each point costs one fire to light.
  void LightFiresAt(CTerrain& t, const CBattleFireLook& look, CTerrain* pObject,
                    bool bAnotherOnDraw);
  bool IsPathCellFree(const CPoint2i& cell, bool bClearOnly) const;
  bool IsPointOnPassableCell(const CPoint2i& pt) const;
  const CPathMapInformation& PathMap() const { return m_Info.m_PathController[0].m_PathMap; }
  template <class F>
  void ForEachCell(const CBattlefieldCellRange& range, F f) const {
    for (int c = range.nFirstColumn; c <= range.nLastColumn; ++c)
      for (int r = range.nFirstRow; r <= range.nLastRow; ++r)
        f(m_apCellColumns[static_cast<size_t>(c)][r]);
  }

  int m_nRows = 0;
};
