#include "battle/BattleSceneParts.h"

#include "battlefield/BattlefieldInfo.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/WaterBoxList.h"

void BATTLE_SetSceneLook(C3DScrollScene& scene, const CBattlefieldInfo& info) {
  scene.m_dwFogColor = info.m_dwFogColor;
  scene.m_fFogDensity = info.m_fFogDensity;
  scene.m_fFogStart = info.m_fFogStart;
  scene.m_fFogEnd = info.m_fFogEnd;
  scene.m_nFogMode = info.m_nFogMode;
  scene.m_dwLightColor = info.m_dwLightColor;
  scene.m_vLightDir = info.m_vLightDir;
}

bool BATTLE_NewWaterBox(C3DScrollScene& scene, const CWaterBox& box, int32_t nID, int32_t nTextureKey) {
  CMesh* pMesh = scene.NewMesh(nID);
  if (!pMesh) return false;
  if (pMesh->GetMaterialCount() == 0) pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(nTextureKey, 0);
  CMeshInst* pInst = scene.NewMeshInst(nID, nID, true, true);
  if (!pInst) return false;
  CGroundQuadInfo q;
  q.m_fLeft = box.m_rcArea.m_fLeft;
  q.m_fTop = box.m_rcArea.m_fTop;
  q.m_fRight = box.m_rcArea.m_fRight;
  q.m_fBottom = box.m_rcArea.m_fBottom;
  q.m_fBaseHeight = box.m_fHeight;
  q.m_fSlopeX = box.m_fSlopeX;
  q.m_fSlopeZ = box.m_fSlopeZ;
  q.m_fTexLeft = box.m_rcTexCoords.m_fLeft;
  q.m_fTexTop = box.m_rcTexCoords.m_fTop;
  q.m_fTexRight = box.m_rcTexCoords.m_fRight;
  q.m_fTexBottom = box.m_rcTexCoords.m_fBottom;
  scene.NewGroundQuad(q, pInst);
  CMaterial& m = pMesh->m_aMaterials[0];
  m.m_nWrap = 0;
  m.m_Color.Set(0.6f, 0.75f, 1.0f, 0.7f);
  m.m_Diffuse.Set(0.5f, 0.65f, 0.9f, 0.7f);
  m.m_Ambient.Set(0.5f, 0.65f, 0.9f, 0.7f);
  pInst->m_Material = m;
  pInst->m_SavedMaterial = m;
  return true;
}
