// The battle mode's meshes of the battle's own terrain objects (the castle's walls, towers, gates
// and the other pieces that the field's placement records leave to the battle): one mesh
// instance per piece, textured from the terrain folder, and every pass placed and turned as its
// object stands. The objects themselves, their states and angles, are the battle's; the mode
// keeps its instances beside them and never writes into an object.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleSceneParts.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "engine2d/render/Renderer.h"
#include "command/Battalion.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "units/Unit.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"

namespace {
constexpr double kDegToRad = 0.0174532924;
// The battle sound of a turning flag.
constexpr int kFlagTurnSound = 36;

float Normalised(float a) {
  while (a < 0.0f) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

CMeshInst* CDDModeBattle3D::CreateTerrainObjMeshInst(const CTerrainObjRecord& rec, bool bForce) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return nullptr;
  return BATTLE_NewRecordMeshInst(
      *pScene, m_pBattlefield->m_Info, rec, bForce, false, !GAME_IsIrda(),
      m_pBattlefield->GetAltitudeAt(rec.m_ptPosition, true, false, nullptr, 1),
      FILE_GetVariantFolder(), g_pRenderer, m_mapMeshTextureIDs);
}

void CDDModeBattle3D::InitCastleMeshes() {
  if (!m_pBattlefield || !GetScene3D()) return;
  m_mapTerrainMeshInsts.clear();
  for (const CTerrainObjRecord* rec : m_pBattlefield->m_Info.m_TerrainObjRecords.m_lstRecords) {
    if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
    CTerrain* pObject = nullptr;
    for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects)
      if (t->m_nTerrainTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE && t->m_nPlacementID == rec->m_nID &&
          t->m_nObjectID == rec->m_nID + 100) {
        pObject = t;
        break;
      }
    // A piece whose mesh does not load is not drawn; the battle keeps it all the same.
    CMeshInst* pInst = CreateTerrainObjMeshInst(*rec, false);
    // The castle's pieces are bodies the camera keeps out of and looks past; a water surface
    // is none.
    if (pInst && !(rec->m_dwType & TERRAIN_WATER)) pInst->m_bSolid = true;
    if (pObject && pInst) m_mapTerrainMeshInsts[pObject] = pInst->m_nID;
  }
  CreateMoatWaves();
}

void CDDModeBattle3D::AnimateTerrainMeshes() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  const CRect2i rcField = pScene->GetFieldRect();
  const CRect2i bounds = m_pBattlefield->GetBoundsRect();
  for (const auto& [pObject, nInstID] : m_mapTerrainMeshInsts) {
    CMeshInst* pInst = pScene->GetMeshInst(nInstID);
    if (!pInst) continue;
    const CTerrain& o = *pObject;
    const uint32_t c = plat::GetTime();
    const float blend = 1.0f - static_cast<float>(c % 1000) * 0.001f;
    const CPoint2i p = o.m_ptPosition;
    // A carried piece outside the field is not drawn.
    if (!bounds.Contains(p)) {
      pInst->m_vPosition.y = -50000.0f;
      continue;
    }
    pInst->m_vPosition.x = static_cast<float>(rcField.m_nLeft + p.m_nX);
    pInst->m_vPosition.z = static_cast<float>(rcField.m_nTop + p.m_nY);
    // An oil pot's height is its own (it sits on a structure's top); other pieces stand that
    // far above the ground.
    pInst->m_vPosition.y =
        (o.m_dwType & TERRAIN_OIL)
            ? static_cast<float>(o.m_nBaseHeight)
            : static_cast<float>(m_pBattlefield->GetAltitudeAt(p, true, false, nullptr, 1) +
                                 o.m_nBaseHeight);
    // The object's frame, and which frame it blends towards: a looping state picks the next one
    // now and then (a look: stream 1).
    pInst->m_nFrameA = o.m_nFrame;
    const CTerrainState* s = o.GetState(o.m_nDamageState);
    if (s && s->m_bLooping && s->m_nLastFrame > s->m_nFirstFrame) {
      const int r = RandomInt(1, 100, 1, __FILE__, __LINE__);
      const int next = o.m_nFrame >= s->m_nLastFrame ? s->m_nFirstFrame : o.m_nFrame + 1;
      pInst->m_nFrameB = r <= 75 ? o.m_nFrame : next;
    } else {
      pInst->m_nFrameB = o.m_nFrame;
    }
    pInst->m_fFrameBlend = blend;
    // As the battle turned it: tilt about x, heading, tilt about z.
    const CMatrix3f m = MakeEulerRotationMatrix(Normalised(o.m_fRotX) * kDegToRad,
                                               (360.0f - Normalised(o.m_fRotY)) * kDegToRad,
                                               Normalised(o.m_fRotZ) * kDegToRad);
    pInst->m_qOrientation.FromRotationMatrix(m);
    // A flag still turning on its pole creaks.
    if ((o.m_dwType & TERRAIN_FLAGS) && g_pSoundX) {
      if (o.m_fRotY != Normalised(o.GetStateAngleY(o.GetTargetState())))
        g_pSoundX->RequestBattleSound(kFlagTurnSound, p);
    }
  }
  // Banners stand over their battalion's lead unit, at the height its picture is drawn.
  for (const auto& [pBattalion, nInstID] : m_mapBannerInsts) {
    CMeshInst* pInst = pScene->GetMeshInst(nInstID);
    if (!pInst) continue;
    const CUnit* pLead = pBattalion->GetLeadUnit(false, true, false);
    if (!pLead || !bounds.Contains(pLead->m_ptPosition)) {
      pInst->m_vPosition.y = -50000.0f;
      continue;
    }
    const CPoint2i p = pLead->m_ptPosition;
    pInst->m_vPosition.x = static_cast<float>(rcField.m_nLeft + p.m_nX);
    pInst->m_vPosition.z = static_cast<float>(rcField.m_nTop + p.m_nY);
    const CBillboard* pPicture = pScene->GetBillboard(GetUnitIndex(*pLead));
    pInst->m_vPosition.y = pPicture && !GAME_IsIrda()
                               ? pPicture->m_vPosition.y
                               : static_cast<float>(
                                     m_pBattlefield->GetAltitudeAt(p, true, false, nullptr, 1));
    pInst->m_Material.m_Color.a = pLead->m_fVisibility;
  }
}

void CDDModeBattle3D::UpdateTerrainBillboards() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  for (const CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (t->m_nTerrainTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
    // The ids the sprites gave the object's picture.
    CBillboard* b = pScene->GetBillboard(BATTLE_ObjectPictureID(*t));
    if (!b) continue;
    // A frame beyond the picture's columns shows its last one.
    const int32_t cols = b->m_pAtlas ? std::max(1, b->m_pAtlas->m_nColumns) : 1;
    b->m_nColumn = std::clamp(t->m_nFrame, 0, cols - 1);
  }
}
