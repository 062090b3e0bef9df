#include "battle/BattleCastleSetup.h"

#include <cstdint>
#include <string>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"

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
    t.AddRectToStates(SnapOutward16(b), 0);
    return;
  }
  const bool bAcrossX = t.m_Orientation.GetDirection4(false) % 2 == 0;
  const int32_t leaf =
      (bAcrossX ? b.GetRight() - b.GetLeft() : b.GetBottom() - b.GetTop()) / 2 - kGatePassageHalf;
  if (leaf <= 0) return;  // a gate no wider than its passage: nothing of it stands in the way
  if (bAcrossX) {
    t.AddRectToStates(
        SnapOutward16(CRect2i(b.GetLeft(), b.GetTop(), b.GetLeft() + leaf, b.GetBottom())), 0);
    t.AddRectToStates(
        SnapOutward16(CRect2i(b.GetRight() - leaf, b.GetTop(), b.GetRight(), b.GetBottom())), 0);
  } else {
    t.AddRectToStates(
        SnapOutward16(CRect2i(b.GetLeft(), b.GetTop(), b.GetRight(), b.GetTop() + leaf)), 0);
    t.AddRectToStates(
        SnapOutward16(CRect2i(b.GetLeft(), b.GetBottom() - leaf, b.GetRight(), b.GetBottom())), 0);
  }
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

}  // namespace

void BATTLE_InitCastleObjects(CBattlefield& battlefield, const CTerrainRectDB* pDB) {
  LogMessage(LOG_TRACE, "Entering BATTLE_InitCastleObjects\n");
  const CTerrainRectRecord none;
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
    t->m_nArmyID = BATTLE_CASTLE_OWNER_ARMY;
    // The record's wave lists become the object's own wave paths (a water object's first two
    // span the water, its waves run along the third).
    for (int i = 0; i < 3; ++i)
      for (const CWaterWave* w : rec->m_lstWaves[i].m_lstWaves)
        t->m_aWavePaths[i].m_lstWaves.push_back(new CWaterWave(*w));
    rec->CommitPendingRect();
    // In the castle variants the record gives a castle piece's top, where units on the walls
    // walk; what of it stands on the ground follows from the top. Other pieces stand alike in
    // every state.
    const bool bHasTop = t->IsCastlePart();
    for (const CRect2i& r : rec->m_lstRects.m_lstRects)
      t->AddRectToStates(SnapOutward16(r), bHasTop ? 1 : -1);
    if (bHasTop) AddGroundRects(*t);
    battlefield.m_Terrain.Add(t);
    if (t->m_dwType & kCastleCellKinds) battlefield.AddTerrainObjectToCells(t);
  }
  battlefield.ValidAllDefensePoints();
  battlefield.FinalizeTerrain();
}

bool BATTLE_ReadTerrainRectDB(CTerrainRectDB& db) {
  CFileStream fs;
  return fs.Open(FILE_GetFileName(BATTLEFIELD_TERRAIN_DB_FILE), "rb") && db.Read(fs);
}
