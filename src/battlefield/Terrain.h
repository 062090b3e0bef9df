// One terrain object standing on the battlefield: castle walls and their pieces, towers, gates
// and gate roofs, the keep, bridges, stairs, water, camps, flags, banners, ladders, oil, fires,
// items and the obstacles placed from the battlefield's placement records. Units walk on it, are
// blocked by it, attack it or carry it.
//
// The class is split by concern: the data model and its record (Terrain.cpp), damage states
// (TerrainDamage.cpp), blocked rectangles (TerrainRects.cpp), surface heights
// (TerrainHeights.cpp), the frame step (TerrainStep.cpp) and the queries (TerrainQueries.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

#include "battlefield/TerrainRectRange.h"
#include "battlefield/WaterWaveList.h"
#include "command/AttackableObj.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"
#include "units/UnitList.h"

class CBattlefield;
class CFileStream;
class CMeshInst;
class CTerrainRectRecord;
class CTerrainState;
class CUnit;

// The launch value of the shots of towers and the keep (its row of the firing table).
constexpr int TERRAIN_SHOT_LAUNCH_VALUE = 90;

// Kind bits of the type word.
constexpr uint32_t TERRAIN_KEEP = 0x00000002;
constexpr uint32_t TERRAIN_GATE = 0x00000004;
constexpr uint32_t TERRAIN_WALL = 0x00000008;
constexpr uint32_t TERRAIN_BARRIER = 0x00000010;
constexpr uint32_t TERRAIN_WATER = 0x00000020;
constexpr uint32_t TERRAIN_DB_OBJECT = 0x00000040;
constexpr uint32_t TERRAIN_OBSTACLE = 0x00000080;
constexpr uint32_t TERRAIN_TOWER = 0x00000100;
constexpr uint32_t TERRAIN_SPECIAL_ITEM = 0x00000200;
constexpr uint32_t TERRAIN_CAMP = 0x00000800;
constexpr uint32_t TERRAIN_TOPPLING = 0x00001000;
constexpr uint32_t TERRAIN_AI_MARK = 0x00002000;
constexpr uint32_t TERRAIN_DEFENDED = 0x00008000;
constexpr uint32_t TERRAIN_CONTESTED = 0x00010000;
constexpr uint32_t TERRAIN_BRIDGE = 0x00020000;
constexpr uint32_t TERRAIN_WALL_BASE = 0x00080000;
constexpr uint32_t TERRAIN_ARMY_FLAG = 0x00100000;
constexpr uint32_t TERRAIN_POST_FLAG = 0x00200000;
constexpr uint32_t TERRAIN_OIL = 0x00400000;
constexpr uint32_t TERRAIN_FIRE = 0x00800000;
constexpr uint32_t TERRAIN_BANNER = 0x01000000;
constexpr uint32_t TERRAIN_STAIRS = 0x02000000;
constexpr uint32_t TERRAIN_WALL_WALK = 0x04000000;
constexpr uint32_t TERRAIN_WALL_STEP = 0x08000000;
constexpr uint32_t TERRAIN_WALL_SPAN = 0x10000000;
constexpr uint32_t TERRAIN_LOOSE = 0x20000000;
constexpr uint32_t TERRAIN_LADDER = 0x40000000;
// Groups.
constexpr uint32_t TERRAIN_FLAGS = 0x300000;
constexpr uint32_t TERRAIN_CASTLE_STRUCTURES = 0x1C000000;
constexpr uint32_t TERRAIN_BLOCKING_STRUCTURES = 0x1C080008;
constexpr uint32_t TERRAIN_BURNING_KINDS = 0xB00100;
constexpr uint32_t TERRAIN_TOPPLING_KINDS = 0x1001000;

class CTerrain : public CAttackableObj {
 public:
  CTerrain();
  // The record constructor: a placed object of a type of the rectangle database.
  CTerrain(int32_t nTerrainTypeID, int32_t nObjectID, const COrientation& facing,
           const CPoint2i& ptPosition, const CPoint2i& ptDefense);
  ~CTerrain() override;
  CTerrain(const CTerrain&) = delete;
  CTerrain& operator=(const CTerrain&) = delete;

  // 0 once destroyed or fallen, else 50.
  int GetTargetPriority() const override;
  int GetMaxAttackers() const override { return 50; }
  virtual int ApplyDamage(int nAmount, CUnit* pAttacker);
  // Version 17; the raw point's leading word is written as 0.
  virtual bool Write(CFileStream& fs) const;
  // Versions 7 to 17; another version is refused (logged) with the fields read so far kept.
  virtual bool Read(CFileStream& fs);

  // Accessors and predicates.
  int GetTargetState() const { return m_nDamageState; }
  bool IsIntact() const { return m_nDamageState != 3 && m_nDamageState != 4; }
  COrientation GetOrientation() const { return m_Orientation; }
  bool IsGateRoof() const;
  bool IsPlainGate() const;
  bool IsCastlePart() const;
  bool IsBridge() const { return (m_dwType & TERRAIN_BRIDGE) != 0; }
  bool IsGate() const { return (m_dwType & TERRAIN_GATE) != 0; }
  bool IsObstacle() const { return (m_dwType & TERRAIN_OBSTACLE) != 0; }
  bool IsKeep() const { return (m_dwType & TERRAIN_KEEP) != 0; }
  bool IsWater() const { return (m_dwType & TERRAIN_WATER) != 0; }
  bool IsDBObject() const { return (m_dwType & TERRAIN_DB_OBJECT) != 0; }
  bool IsSpecialItem() const { return (m_dwType & TERRAIN_SPECIAL_ITEM) != 0; }
  bool IsStairs() const { return (m_dwType & TERRAIN_STAIRS) != 0; }
  bool IsBlockingStructure() const { return (m_dwType & TERRAIN_BLOCKING_STRUCTURES) != 0; }
  bool IsCastleStructure() const { return (m_dwType & TERRAIN_CASTLE_STRUCTURES) != 0; }
  bool IsToppling() const { return (m_dwType & TERRAIN_TOPPLING_KINDS) != 0; }
  bool IsContested() const { return (m_dwType & TERRAIN_CONTESTED) != 0; }
  bool IsFlag() const { return (m_dwType & TERRAIN_FLAGS) != 0; }
  void SetBurning(bool b) { m_bBurning = b; }
  // The burn timer never drops below 0.
  int AddBurnTime(int nFrames) {
    m_nBurnTimer = std::max(0, m_nBurnTimer + nFrames);
    return nFrames;
  }
  int GetBurnTimer() const { return m_nBurnTimer; }
  void KeepFireBurning() {
    if (m_dwType & TERRAIN_FIRE) m_nBurnTimer = 18000;
  }
  void SetAltitude(double d) { m_dObjectAltitude = d; }
  double GetAltitude() const { return m_dObjectAltitude; }
  // Moves the object; only the shown state's rectangles move with it.
  void SetPosition(const CPoint2i& pt);
  void SetOrientation(const COrientation& facing);
  // The target y angle of a state; nothing without that state.
  void SetStateHeading(int nState, float fDegrees);
  CTerrainState* GetState(int nState) const {
    return nState >= 0 && nState < 5 ? m_apStates[nState] : nullptr;
  }
  // The angles a damage state turns the object to, in degrees; -1 for a state without a record.
  float GetStateAngleX(int nState) const;
  float GetStateAngleY(int nState) const;
  float GetStateAngleZ(int nState) const;

  // ---- Damage states ----
  void LoadStates(const CTerrainRectRecord* pRecord, CBattlefield* pBattlefield);
  void SetDamageState(int nState);
  void ComputeToppleSteps();
  int DestroyWhenEmpty();
  double GetStateBlend(bool bForward) const;
  bool IsMostlyLowered() const;
  // A flag (or gate part) that units may take or break: it has hit points left, is neither
  // raised nor falling, and stands mostly in its lowered look.
  bool CanBeTaken() const;

  // ---- Blocked rectangles ----
  // Empties out, then fills it with the rectangles of a state (-1: the shown one) by mode: 1 the
  // state's own (one bounding rectangle for a plain gate, state 0's for a gate roof), 2 state 1's.
  void GetBlockedRects(CRect2iList* pOut, int nState, int nMode) const;
  void GetShownBlockedRects(CRect2iList* pOut) const;
  // The same rectangles to walk over in place (nothing copied; read it before the object's
  // states change).
  CTerrainRectRange BlockedRects(int nState, int nMode) const;
  static CRect2i GetBoundingRect(const CTerrainRectRange& rects) { return rects.GetBoundingRect(); }
  static CRect2i GetBoundingRect(const std::list<CRect2i>& rects) {
    CRect2i bound;
    for (const CRect2i& r : rects) bound.UnionWith(r);
    return bound;
  }
  CRect2i* GetBlockedBounds(CRect2i* pOut, bool bShown, int nMode) const;
  CRect2i GetBlockedBounds(bool bShown, int nMode) const {
    CRect2i r;
    GetBlockedBounds(&r, bShown, nMode);
    return r;
  }
  void AddBlockedRect(const CRect2i& rc, int nState);
  bool OverlapsTerrain(const CTerrain* pOther) const;
  // The rectangles of a castle piece from its placed mesh, appended to m_lstBlockedRects.
  int BuildBlockedRects(const CMeshInst* pMesh, const char* pszMeshName, bool bGrow);
  // The rule tables of BuildBlockedRects: from the footprint F, the ground point (X, Y), the
  // 4-direction index and the piece's slices (taken off the front), the rectangles appended.
  void AppendPieceRects(const CRect2i& F, const CPoint2i& ptGround, int k, const char* pszName,
                        bool bGrow, CRect2iList& slices, CRect2iList* pOut) const;
  // Whether a unit at the point stands on the piece: inside the rectangles built from its placed
  // mesh. A piece without built rectangles (its mesh did not load, or its kind takes its
  // rectangles from its record, as towers, keeps of other meshes and flags do) stands on the
  // rectangles of its shown state.
  bool StructureContains(const CPoint2i& pt) const;

  // ---- Surface heights ----
  double GetHeightAt(const CPoint2i& pt) const;
  double GetLocalHeight(const CPoint2i& pt) const;
  double GetWaterLevel() const;
  double GetRampHeight(const CPoint2i& pt) const;
  double GetBridgeHeight(const CPoint2i& pt) const;
  double GetPlatformHeight(const CPoint2i& pt) const;
  double GetWallHeight(const CPoint2i& pt) const;

  // ---- Frame step ----
  void Action();
  void UpdateFlag();
  void UpdateTower();
  void UpdateKeep();
  void UpdateStructure();
  void SettleOnFreeSpot();
  void UpdateLadder();
  void FollowCarrier();
  void AttachToCarrier(CUnit* pUnit, int nState);
  void DropFromCarrier();
  void UpdateDamageFade();
  int GetFireThreshold() const;
  int GetSmokeThreshold() const;
  int GetBurnLimit() const { return GetFireThreshold(); }
  int GetBurnLimitPlusOne() const { return GetFireThreshold() + 1; }
  int GetStateFrameTarget() const;
  bool IsStateBlocked() const;
  int GetNextFrame() const;
  static float TurnTowards(double dSpeed, float fTarget, float fCurrent);
  // Once per battle frame, for the battle's own objects (type 1001): turns the angles toward the
  // target state's (TerrainTurning.cpp). Toppling pieces and banners turn at their shown state's
  // speeds (about x, then z, then y) and stop tilting about x once they lie on their side; flags
  // turn about their pole one degree a frame; loose pieces (only while in state 1), ladders and
  // oil pots swing in steps of 3 (y: 5 or 6) until within a few degrees, then land.
  void TurnTowardTargetAngles();

  // ---- Queries ----
  CPoint2i* GetDefensePoint(CPoint2i* pOut);
  CPoint2i GetDefensePoint() {
    CPoint2i p;
    GetDefensePoint(&p);
    return p;
  }
  bool IsNearDefensePoint(const CPoint2i& pt, int nRange);
  bool FindFreeApproachPoint(const CPoint2i& pt, CPoint2i* pOut, int nMaxSq,
                             uint32_t dwMask) const;
  int GetEdgeDistance(const CPoint2i& pt, CPoint2i* pOut, int nMode) const;
  // The elevation of a shot from the object at the target (FIRING_NO_SOLUTION when none reaches
  // it); a thrown shot reads the firing table's row of TERRAIN_SHOT_LAUNCH_VALUE.
  int GetAimAngle(const CPoint2i& ptTarget, const CUnit* pTargetUnit, bool bDirect);
  // A shooting tower's garrison is its army's units around it (m_lstFriendlyUnits, which its
  // step refreshes every frame), its targets the hostile units there (m_lstHostileUnits) and its
  // firing points the places on its top where its defenders stand (its third standing-point
  // list, drawn once the castle stands). It shoots while both counts are above 0.
  const CPt2iList& GetFiringPoints() const { return m_aPointLists[4]; }
  // The tower's next target: the hostile units in turn, from the one after the last taken,
  // skipping those fallen, off the field or out of sight; null when none is left.
  CUnit* GetNextTarget();
  void AddGatePointsInRect(const CPt2iList& points, const CRect2i& rc);
  void AddDefencePointsInRect(const CPt2iList& points, const CRect2i& rc);
  int GetSpecialItemID() const;
  int GetFireHeight() const;

  // Members.
  bool m_bDestructible = false;
  int32_t m_nHitPoints = -1;
  int32_t m_nFireSpreadsLeft = 0;
  int32_t m_nSmokePointCount = 0;
  int32_t m_nTerrainTypeID = 0;
  bool m_bPlaced = false;
  int32_t m_nFireTimer = 0;
  // The intact and damaged looks of a database obstacle; not owned (the battle scene's).
  CMeshInst* m_pIntactMesh = nullptr;
  CMeshInst* m_pDamagedMesh = nullptr;
  int32_t m_nClimberRoom = 10;
  int32_t m_nVersion = -1;
  bool m_bAnimated = false;
  int32_t m_nObjectID = 0;
  // The second flag byte of the rectangle record: the object blocks lines of sight.
  bool m_bRectFlag = false;
  COrientation m_Orientation;
  int32_t m_nFrame = 0;
  int32_t m_nMoraleLoss = -1;
  int32_t m_nState = 0;
  int32_t m_nDamageState = 0;
  // Owned; null when absent.
  CTerrainState* m_apStates[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  int32_t m_nBurnTimer = -1;
  bool m_bBurning = false;
  CPt2iList m_lstSmokePoints;
  CPt2iList m_lstFireSpreadPoints;
  CPt2iList m_lstExtraPoints;
  int32_t m_nPlacementID = -1;
  CPoint2i m_ptRecordPoint{-1, -1};
  int32_t m_nFriendlyUnits = 0;
  int32_t m_nHostileUnits = 0;
  CUnitList m_lstFriendlyUnits;
  CUnitList m_lstHostileUnits;
  int32_t m_nLowerDelay = 0;
  int32_t m_nDestroyedFrames = 0;
  int32_t m_nMeshIndex = -1;
  CUnit* m_pCarrier = nullptr;
  int32_t m_nArmyID = -1;
  uint32_t m_dwType = 0;
  uint32_t m_dwSubType = 0;
  CPoint2i m_ptDefense{-1000, -1000};
  CPt2iList m_lstOldPoints;
  float m_fRotX = 0.0f;
  float m_fRotY = 0.0f;
  float m_fRotZ = 0.0f;
  CPoint2i m_ptRaw{0, 0};
  int32_t m_nBaseHeight = 0;
  std::list<CPoint2i> m_lstShoreA;
  std::list<CPoint2i> m_lstShoreB;
  std::list<CPoint2i> m_lstShoreC;
  CRect2iList m_lstBlockedRects;
  float m_fScale = 1.0f;
  int32_t m_nEffectCount = 0;
  // Where GetNextTarget looks first in the hostile list.
  int32_t m_nNextTarget = 0;

  // What the battlefield's own steps keep on an object besides the above.
  // The object faces one way (its defence points lie behind it, blocked shots come from ahead).
  bool m_bDirectional = false;
  // The wave paths of a water object: the first two span the water area, waves run along the
  // third.
  CWaterWaveList m_aWavePaths[3];
  int32_t m_nLastAttacker = -1;
  float m_fSwayX = 0.0f;
  float m_fSwayY = 0.0f;
  // What the army AI reads of a castle post: three siege values (above 50: the post is too strong
  // to storm and an attacker breaks through a castle piece beside it; 1 and more: a defender mans
  // it first, and an attacker turns away from a defended piece beside it on that percentage of
  // draws; 50 and more: still worth manning once it has fallen) and the post byte of a gate post.
  // CTerrain::LoadStates takes them from the object's rectangle record.
  int32_t m_nSiegeValueA = 0;
  int32_t m_nSiegeValueB = 0;
  int32_t m_nSiegeValueC = 0;
  bool m_bPost = false;
  // Chance in percent that a shot through the object stops in it, per damage state.
  std::vector<int32_t> m_anStopPercent;
  int GetStopPercent() const {
    return m_nState >= 0 && static_cast<size_t>(m_nState) < m_anStopPercent.size()
               ? m_anStopPercent[static_cast<size_t>(m_nState)]
               : 0;
  }

 private:
  void Init();
  void Reset();
  void DeleteStates();
  // Morale lost by the enemies around the attacker when a flag or tower falls.
  void ApplyDestructionMorale(CUnit* pAttacker, int nLoss) const;
  void CountUnitsIn(const CRect2i& rc, bool bNotWithdrawn, int nLayer, bool bKeepLists);
  void SetStatusBits();
};
