#include "battle/BattleCastleSetup.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "battle/BattleSceneParts.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// Kinds of the pieces that the battlefield's cells index.
constexpr uint32_t kCastleCellKinds = 0x1EBA018E;

// Outward to the 16-unit grid: left and top down, right and bottom up.
int32_t SnapDown16(int32_t v) { return v >= 0 ? v / 16 * 16 : -((-v + 15) / 16 * 16); }
int32_t SnapUp16(int32_t v) { return -SnapDown16(-v); }

CRect2i SnapOutward16(CRect2i rc) {
  rc.Normalize();
  return CRect2i(SnapDown16(rc.GetLeft()), SnapDown16(rc.GetTop()), SnapUp16(rc.GetRight()),
                 SnapUp16(rc.GetBottom()));
}

// A double gate's leaves stand at either end of its span, each half the span less 56 wide, so
// that a passage of 112 stays open between them.
constexpr int32_t kGatePassageHalf = 56;

// What a castle piece with a top of its own stands on the ground with (its state 0), cut from its
// top (state 1): a double gate its two leaves, a wall or plain gate the whole of its top.
void AddGroundRects(CTerrain& t) {
  const CTerrainState* top = t.GetState(1);
  if (!top || top->m_lstRects.IsEmpty()) return;
  const CRect2i b = top->m_lstRects.GetBoundingRect();
  if (!t.IsGateRoof()) {
    t.AddBlockedRect(SnapOutward16(b), 0);
    return;
  }
  const bool bAcrossX = t.m_Orientation.GetDirection4(false) % 2 == 0;
  const int32_t leaf =
      (bAcrossX ? b.GetRight() - b.GetLeft() : b.GetBottom() - b.GetTop()) / 2 - kGatePassageHalf;
  if (leaf <= 0) return;  // a gate no wider than its passage: nothing of it stands in the way
  if (bAcrossX) {
    t.AddBlockedRect(
        SnapOutward16(CRect2i(b.GetLeft(), b.GetTop(), b.GetLeft() + leaf, b.GetBottom())), 0);
    t.AddBlockedRect(
        SnapOutward16(CRect2i(b.GetRight() - leaf, b.GetTop(), b.GetRight(), b.GetBottom())), 0);
  } else {
    t.AddBlockedRect(
        SnapOutward16(CRect2i(b.GetLeft(), b.GetTop(), b.GetRight(), b.GetTop() + leaf)), 0);
    t.AddBlockedRect(
        SnapOutward16(CRect2i(b.GetLeft(), b.GetBottom() - leaf, b.GetRight(), b.GetBottom())), 0);
  }
}

// The meshes of the castle's pieces, read from the variant's terrain folder once per file while
// the castle is built. Only their shapes are wanted here, so the headless battle and the battle
// screen derive the same rectangles whatever draws the pieces; the screen loads its own copies
// to draw.
class CPieceMeshes {
 public:
  // Null (logged once) when the file does not load.
  CMesh* Get(const std::string& name) {
    auto [it, bNew] = m_meshes.try_emplace(name);
    if (bNew) {
      auto pMesh = std::make_unique<CMesh>();
      pMesh->SetFrameCount(1);
      const std::string path = std::string(FILE_GetVariantFolder()) + "terrain\\" + name;
      if (pMesh->LoadFrame(path.c_str(), 0, 0))
        it->second = std::move(pMesh);
      else
        LogMessage(LOG_WARNING, "BATTLE_InitCastleObjects: cannot load %s\n", path.c_str());
    }
    return it->second.get();
  }

 private:
  std::map<std::string, std::unique_ptr<CMesh>> m_meshes;
};

// The rectangles a piece's top spans (where units on it walk), from its mesh placed as the
// battle screen places it, in field coordinates. A piece whose mesh does not load keeps the
// rectangles of its record for that, as it does for everything else.
void BuildFromMesh(CTerrain& t, const CTerrainObjRecord& rec, CPieceMeshes& meshes) {
  if (!rec.m_pMeshInfo) return;
  const std::string name = rec.m_pMeshInfo->m_strMesh.GetString();
  CMesh* pMesh = meshes.Get(name);
  if (!pMesh) return;
  CMeshInst inst;
  inst.m_pMesh = pMesh;
  inst.m_vPosition = CVector3f(static_cast<float>(rec.m_ptPosition.m_nX), 0.0f,
                               static_cast<float>(rec.m_ptPosition.m_nY));
  inst.m_qOrientation = BATTLE_RecordTurn(rec);
  t.BuildBlockedRects(&inst, name.c_str(), true);
  // The rules give the far side first for pieces facing south or west; what the piece spans is
  // the area between the sides either way.
  for (CRect2i& r : t.m_lstBlockedRects.m_lstRects) r.Normalize();
  t.m_nMeshIndex = rec.m_nID + BATTLE_RECORD_INSTANCES;
}

// Castle styles 1 to 4 of the sub-type word.
constexpr uint32_t kStyles[4] = {0x80000, 0x100000, 0x200000, 0x400000};
constexpr uint32_t kCastleSign = 0x400;

// The style a castle piece takes from its mesh file. Another file keeps the style its record
// names, and without one takes style 1.
uint32_t StyleByName(const std::string& name, const char* const (&names)[4][4], uint32_t dwSub) {
  for (int k = 0; k < 4; ++k)
    for (const char* n : names[k])
      if (n && name == n) return kStyles[k];
  for (uint32_t s : kStyles)
    if (dwSub & s) return s;
  return kStyles[0];
}

// Towers and gate parts show their castle's style by the mesh they are drawn from (their hit
// points and heights follow it); the castle sign is a kind of its own. A wall keeps its record's
// sub-type: there a sub-type of 0 is the plain wall of full height, which a style bit would undo.
void ApplyStyleByFileName(CTerrain& t, const CTerrainObjRecord& rec) {
  if (!rec.m_pMeshInfo) return;
  const std::string mesh = rec.m_pMeshInfo->m_strMesh.GetString();
  static const char* const kTowers[4][4] = {
      {"MeshObjTwer_braskCastleTowerType1.obj"}, {"MeshObjTwer_braskCastleTowerType2.obj"},
      {"MeshObjTwer_braskCastleTowerType3.obj"}, {"MeshObjTwer_braskCastleTowerType4.obj"}};
  static const char* const kGates[4][4] = {
      {"MeshObjGate_braskCastleGate1_Top.obj", "MeshObjGate_braskCastleGate1_Base_Right.obj"},
      {"MeshObjGate_braskCastleGate2_Top.obj", "MeshObjGate_braskCastleGate2_Base_Right.obj"},
      {"MeshObjGate_braskCastleGate3_Top.obj", "MeshObjGate_braskCastleGate3_Base_Right.obj"},
      {"MeshObjGate_braskCastleGateNijou_Top.obj",
       "MeshObjGate_braskCastleGateNijou_Base_Right.obj"}};
  const uint32_t w = t.m_dwType;
  if (w & TERRAIN_TOWER)
    t.m_dwSubType = StyleByName(mesh, kTowers, t.m_dwSubType);
  else if ((w & TERRAIN_GATE) && (w & TERRAIN_FLAGS))
    t.m_dwSubType = StyleByName(mesh, kGates, t.m_dwSubType);
  if (mesh == "MeshObj_CastleSign.obj") t.m_dwType |= kCastleSign;
}

// ---- The castle's gate, defence and standing points ----

// The pieces that guard a stretch: walls, gates and their parts, wall bases and the keep; Irda
// leaves plain gates (bit 0x4) out.
constexpr uint32_t kDefendedKinds = 0x1C38000E;
constexpr uint32_t kIrdaDefendedKinds = 0x1C38000A;
// Pieces whose guarded area reaches out in front of them.
constexpr uint32_t kFrontedKinds = 0x1C38000C;
// The castle pieces that get standing points.
constexpr uint32_t kStandingKinds = 0x1B211C2;
// Pieces whose standing points lie on their centre line.
constexpr uint32_t kCentreLineKinds = TERRAIN_OBSTACLE | TERRAIN_FIRE;
// How far a piece's guarded area reaches beyond its footprint, and a tower's all round.
constexpr int32_t kFrontReach = 200;
constexpr int32_t kTowerReach = 150;
// A gate's approach outside Irda: 120 to either side, 500 ahead.
constexpr int32_t kGateSideReach = 120;
constexpr int32_t kGateAheadReach = 500;
// Spacing of the defence points across a double gate.
constexpr int32_t kGateDefenceStep = 10;
// The first, second and third standing-point lists of a castle piece.
constexpr int kStandingLists[3] = {2, 3, 4};
constexpr int kMaxSecondStanding = 5;
// The list of the spots at a wall's foot that ladder bearers choose among (the first standing-point
// list of the pieces that have standing points; walls have none).
constexpr int kLadderSpotList = 2;

bool IsGatePart(const CTerrain& t) { return (t.m_dwType & TERRAIN_FLAGS) != 0; }
bool IsWallPiece(const CTerrain& t) { return (t.m_dwType & TERRAIN_CASTLE_STRUCTURES) != 0; }

CRect2i CurrentBounds(const CTerrain& t) {
  const CTerrainState* s = t.GetState(t.m_nState);
  CRect2i r = s ? s->m_lstRects.GetBoundingRect() : CRect2i();
  r.Normalize();
  return r;
}

// Irda names a gate part's facing by the letter before its mesh file's extension ("...E.obj"):
// the part turns to it, becomes a gate, and its guarded area moves onto the passage and reaches
// out of the castle. Nothing changes without such a letter.
void ApplyIrdaGateDirection(CTerrain& t, const std::string& mesh, CRect2i& R) {
  if (mesh.size() < 5) return;
  const char c = mesh[mesh.size() - 5];
  static constexpr struct {
    char letter;
    int index;
  } kLetters[] = {{'E', 1}, {'N', 0}, {'S', 2}, {'W', 3}};
  int k = -1;
  for (const auto& l : kLetters)
    if (l.letter == c) k = l.index;
  if (k < 0) return;
  COrientation facing;
  facing.SetHeading(90.0f * static_cast<float>(k));
  t.SetOrientation(facing);
  t.m_dwType |= TERRAIN_GATE;
  const bool bTop = (t.m_dwType & TERRAIN_ARMY_FLAG) != 0;
  const bool bBase = (t.m_dwType & TERRAIN_POST_FLAG) != 0;
  const int32_t h2 = (R.GetBottom() - R.GetTop()) / 2;
  const int32_t w2 = (R.GetRight() - R.GetLeft()) / 2;
  switch (c) {
    case 'E':
      R = R.Translated(CPoint2i(0, bTop ? -h2 : bBase ? h2 : 0));
      R.InflateSides(kFrontReach, 0, 0, 0);
      break;
    case 'N':
      R = R.Translated(CPoint2i(bTop ? -w2 : bBase ? w2 : 0, 0));
      R.InflateSides(0, 0, 0, kFrontReach);
      break;
    case 'S':
      R = R.Translated(CPoint2i(bTop ? w2 : 0, 0));
      R.InflateSides(0, 0, kFrontReach, 0);
      break;
    default:  // 'W'
      R = R.Translated(CPoint2i(0, bBase ? -h2 : bTop ? h2 : 0));
      R.InflateSides(0, kFrontReach, 0, 0);
      break;
  }
}

// The gate points in front of a gate part and the defence points of the stretch the piece
// guards. A defence point belongs to one piece: what a piece takes leaves the shared list.
void TakeCastlePoints(CTerrain& t, const CTerrainObjRecord& rec, CPt2iList& gatePoints,
                      CPt2iList& defencePoints) {
  const bool bIrda = GAME_IsIrda();
  const bool bGatePart = IsGatePart(t);
  const bool bDoubleGate = t.IsGateRoof();
  CRect2i R = CurrentBounds(t);
  CRect2i A = R;
  if (bIrda && bGatePart && rec.m_pMeshInfo)
    ApplyIrdaGateDirection(t, rec.m_pMeshInfo->m_strMesh.GetString(), R);
  const int k = t.m_Orientation.GetDirection4(false);
  if ((t.m_dwType & kFrontedKinds) && !IsWallPiece(t) && !bDoubleGate) {
    // The side the piece faces: +y, -x, -y, +x by its 4-direction index.
    static constexpr int32_t kOut[4][4] = {{0, 0, 0, kFrontReach},
                                           {kFrontReach, 0, 0, 0},
                                           {0, 0, kFrontReach, 0},
                                           {0, kFrontReach, 0, 0}};
    R.InflateSides(kOut[k][0], kOut[k][1], kOut[k][2], kOut[k][3]);
    if (!bIrda && bGatePart) {
      static constexpr int32_t kApproach[4][4] = {
          {kGateSideReach, kGateSideReach, 0, kGateAheadReach},
          {kGateAheadReach, 0, kGateSideReach, kGateSideReach},
          {kGateSideReach, kGateSideReach, kGateAheadReach, 0},
          {0, kGateAheadReach, kGateSideReach, kGateSideReach}};
      R.InflateSides(kApproach[k][0], kApproach[k][1], kApproach[k][2], kApproach[k][3]);
    }
  }
  if (bGatePart) {
    // A gate's gathering area reaches the other way: -y, +x, +y, -x.
    static constexpr int32_t kGather[4][4] = {{0, 0, kFrontReach, 0},
                                              {0, kFrontReach, 0, 0},
                                              {0, 0, 0, kFrontReach},
                                              {kFrontReach, 0, 0, 0}};
    A.InflateSides(kGather[k][0], kGather[k][1], kGather[k][2], kGather[k][3]);
  }
  if (t.m_dwType & TERRAIN_KEEP) A.Inflate(kFrontReach, kFrontReach);
  if (t.m_dwType & TERRAIN_TOWER) {
    A.Inflate(kTowerReach, kTowerReach);
    R.Inflate(kTowerReach, kTowerReach);
  }
  if (bGatePart) t.AddGatePointsInRect(gatePoints, A);
  if (t.m_dwType & (bIrda ? kIrdaDefendedKinds : kDefendedKinds)) {
    t.AddDefencePointsInRect(defencePoints, R);
    if (bDoubleGate) {
      // Its top where it has one of its own, else its footprint.
      const CTerrainState* top = t.GetState(1);
      CRect2i b =
          top && !top->m_lstRects.IsEmpty() ? top->m_lstRects.GetBoundingRect() : CurrentBounds(t);
      b.Normalize();
      const bool bAcrossX = k % 2 == 0;
      const int32_t extent = bAcrossX ? b.GetRight() - b.GetLeft() : b.GetBottom() - b.GetTop();
      CPt2iList& own = t.m_aPointLists[1];
      for (int32_t d = kGateDefenceStep; d <= extent - kGateDefenceStep; d += kGateDefenceStep) {
        const CPoint2i p = bAcrossX ? CPoint2i(b.GetLeft() + d, t.m_ptPosition.m_nY)
                                    : CPoint2i(t.m_ptPosition.m_nX, b.GetTop() + d);
        if (!own.Contains(p)) own.AddTail(p);
      }
    }
    for (const CPoint2i& p : t.m_aPointLists[1].m_lstPoints) defencePoints.Remove(p);
  }
  // The castle variants keep the record's own points as the piece's further points: at a wall
  // they are where attackers stand their ladders, the points a ladder bearer looks for a free one
  // among.
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Ulvo || v == EGameVariant::Pemra)
    t.m_aPointLists[kLadderSpotList].Append(rec.m_lstPoints);
}

// Where defenders stand on and beside a castle piece, drawn on stream 0 once the castle stands.
void AddStandingPoints(CTerrain& t) {
  const CTerrainState* s = t.GetState(t.m_nState);
  if (!s || s->m_lstRects.IsEmpty()) return;
  CRect2i area = CurrentBounds(t);
  area.Deflate(5, 5);
  auto drawInto = [&](int nList, int nCount) {
    for (int i = 0; i < nCount; ++i)
      t.m_aPointLists[nList].AddTail(area.GetRandomPoint(0, __FILE__, __LINE__));
  };
  const bool bCentreLine = IsGatePart(t) || (t.m_dwType & kCentreLineKinds);
  if (!bCentreLine) {
    const bool bTower = (t.m_dwType & TERRAIN_TOWER) != 0;
    if (!(t.m_dwType & TERRAIN_KEEP) && !bTower) return;
    drawInto(kStandingLists[0], RandomInt(1, 3, 0, __FILE__, __LINE__));
    const int nSecond = RandomInt(1, 3, 0, __FILE__, __LINE__);
    drawInto(kStandingLists[1],
             std::min(nSecond, kMaxSecondStanding - t.m_aPointLists[kStandingLists[1]].GetCount()));
    if (bTower) drawInto(kStandingLists[2], RandomInt(1, 3, 0, __FILE__, __LINE__));
    return;
  }
  // Across the piece's facing, through its middle.
  const int k = t.m_Orientation.GetDirection4(false);
  const CPoint2i c = area.GetCentre();
  auto onCentreLine = [&]() {
    if (k % 2 == 1)
      return CPoint2i(c.m_nX, RandomInt(area.GetTop(), area.GetBottom(), 0, __FILE__, __LINE__));
    return CPoint2i(RandomInt(area.GetLeft(), area.GetRight(), 0, __FILE__, __LINE__), c.m_nY);
  };
  const int nFirst = RandomInt(1, 2, 0, __FILE__, __LINE__);
  for (int i = 0; i < nFirst; ++i) t.m_aPointLists[kStandingLists[0]].AddTail(onCentreLine());
  for (int i = 0; i < kMaxSecondStanding; ++i)
    t.m_aPointLists[kStandingLists[1]].AddTail(onCentreLine());
}

}  // namespace

void BATTLE_InitCastleObjects(CBattlefield& battlefield, const CTerrainRectDB* pDB) {
  LogMessage(LOG_TRACE, "Entering BATTLE_InitCastleObjects\n");
  const CTerrainRectRecord none;
  // The field's gate and defence points, handed out to the pieces that stand by them.
  CPt2iList gatePoints = battlefield.m_Info.m_aPointLists[0];
  CPt2iList defencePoints = battlefield.m_Info.m_aPointLists[1];
  CPieceMeshes meshes;
  for (CTerrainObjRecord* rec : battlefield.m_Info.m_TerrainObjRecords.m_lstRecords) {
    if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
    auto* t = new CTerrain(rec->m_nTypeID, rec->m_nID + 100, rec->m_Orientation,
                           rec->m_ptPosition, CPoint2i(-1000, -1000));
    t->m_pBattlefield = &battlefield;
    t->m_dwType = rec->m_dwType | ((rec->m_dwType & TERRAIN_WALL_BASE) ? TERRAIN_WALL : 0u);
    t->m_dwSubType = rec->m_dwSubType;
    ApplyStyleByFileName(*t, *rec);
    t->m_nPlacementID = rec->m_nID;
    if (rec->m_bSecondFacing) {
      t->SetOrientation(rec->m_SecondFacing);
      t->m_bPlaced = true;
    }
    t->m_nBaseHeight = static_cast<int32_t>(rec->m_fHeightOffset);
    // The record's stored value names the rectangle record that describes the piece, when it
    // has one; a value outside the database's records means none.
    const CTerrainRectRecord* pRect = &none;
    if (pDB && rec->m_nValue >= 0 && rec->m_nValue < pDB->m_nCount)
      if (const CTerrainRectRecord* r = pDB->GetRecord(rec->m_nValue)) pRect = r;
    t->LoadStates(pRect, &battlefield);
    BuildFromMesh(*t, *rec, meshes);
    t->m_nArmyID = BATTLE_CASTLE_OWNER_ARMY;
    // The record's wave lists become the object's own wave paths (a water object's first two
    // span the water, its waves run along the third).
    for (int i = 0; i < 3; ++i)
      for (const CWaterWave* w : rec->m_lstWaves[i].m_lstWaves)
        t->m_aWavePaths[i].m_lstWaves.push_back(new CWaterWave(*w));
    rec->MoveRectToList();
    // In the castle variants the record gives a castle piece's top, where units on the walls
    // walk; what of it stands on the ground follows from the top. Other pieces stand alike in
    // every state.
    // A gate part stands in the passage only while it is shut: swung open or broken, its leaves
    // are out of the way.
    const bool bHasTop = t->IsCastlePart();
    const bool bGateLeaves = IsGatePart(*t) && t->IsGate();
    for (const CRect2i& r : rec->m_lstRects.m_lstRects)
      t->AddBlockedRect(SnapOutward16(r), bHasTop ? 1 : bGateLeaves ? 0 : -1);
    if (bHasTop) AddGroundRects(*t);
    TakeCastlePoints(*t, *rec, gatePoints, defencePoints);
    battlefield.m_Terrain.Add(t);
    if (t->m_dwType & kCastleCellKinds) battlefield.AddTerrainObjectToCells(t);
  }
  battlefield.ValidAllDefensePoints();
  battlefield.FinalizeTerrain();
  for (CTerrain* t : battlefield.m_Terrain.m_lstObjects)
    if (t->m_nTerrainTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE && (t->m_dwType & kStandingKinds))
      AddStandingPoints(*t);
}

bool BATTLE_ReadTerrainRectDB(CTerrainRectDB& db) {
  CFileStream fs;
  return fs.Open(FILE_GetFileName(BATTLEFIELD_TERRAIN_DB_FILE).c_str(), "rb") && db.Read(fs);
}
