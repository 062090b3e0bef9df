/*
 * Fills a scroll scene with what a battlefield description holds: terrain, sky box, edge skirts,
 * fog and light, water quads, record meshes and object billboards. The scene is addressed by
 * number, each kind of thing starting from its own BATTLE_ base, so a later step finds an earlier
 * one's mesh, instance or atlas by its ID. An instance holds its own copies of a material, which
 * is why the mesh's material is finished first and then copied to m_Material and m_SavedMaterial.
 * Object pictures need their atlases loaded before the billboards that name them are made.
 */
#include "battle/BattleSceneParts.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "battlefield/BattlefieldInfo.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "engine2d/image/MyImage.h"
#include "engine3d/Billboard.h"
#include "shell/GameFlags.h"
#include "battlefield/TerrainObjRecordList.h"
#include "engine2d/render/Renderer.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/io/Log.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/WaterBoxList.h"

// Only the colours and the power go over; m_nWrap and whatever else the target's material holds
// stay as they were.
void BATTLE_CopyMaterialColours(CMaterial& target, const CMaterial& source) {
  target.m_Ambient = source.m_Ambient;
  target.m_Diffuse = source.m_Diffuse;
  target.m_Specular = source.m_Specular;
  target.m_fPower = source.m_fPower;
  target.m_Emissive = source.m_Emissive;
  target.m_Color = source.m_Color;
}

// Returns the terrain meshes that the scene now draws and owns; the caller must not delete them.
// The description's mesh list is emptied on the way, so a second call with the same description
// takes the single-mesh branch unless meshes were left over or added since.
std::list<CMesh*> BATTLE_BuildField(C3DScrollScene& scene, CBattlefieldInfo& info, const char* pszVariantFolder,
                                    bool bHighDetail, bool bColoured) {
  char szPath[512];
  scene.SetAltitudeMap(&info.m_AltitudeMap);
  BATTLE_SetSceneLook(scene, info);
  // The scene takes the terrain meshes over from the description.
  CMeshList terrain;
  terrain.m_lstMeshes = info.m_listBkgndMeshes.m_lstMeshes;
  info.m_listBkgndMeshes.m_lstMeshes.clear();
  // Copied before BuildTerrain, because afterwards the terrain list holds only the meshes that
  // were not taken.
  std::list<CMesh*> drawn = terrain.m_lstMeshes;
  if (terrain.m_lstMeshes.empty()) {
    LogMessage(LOG_PROGRESS, "CDDModeBattle3D::InitScene() - m_listBkgndMeshes.IsEmpty()\n");
    // Without ready meshes the ground is one mesh file with one texture, both named by the
    // description.
    std::snprintf(szPath, sizeof szPath, "%sterrain\\%s", pszVariantFolder, info.m_szBkgndMeshName);
    char szTexture[512];
    std::snprintf(szTexture, sizeof szTexture, "%sterrain\\%s", pszVariantFolder, info.m_szBkgndTextureName);
    scene.NewBackgroundWithTexture(szPath, szTexture, BATTLE_TERRAIN_MESHES, BATTLE_TERRAIN_MESHES,
                                   BATTLE_TERRAIN_TEXTURES);
    if (CMeshInst* pInst = scene.GetMeshInst(BATTLE_TERRAIN_MESHES))
      if (pInst->m_pMesh) drawn.push_back(pInst->m_pMesh);
  } else {
    CIntToStrMap textures;
    for (const auto& [number, file] : info.m_mapBkgndTextures.m_mapValues) {
      // Low detail changes only the file name: "grass.bmp" is looked for as "Lowgrass.bmp" in the
      // same folder.
      std::snprintf(szPath, sizeof szPath, bHighDetail ? "%sterrain\\%s" : "%sterrain\\Low%s", pszVariantFolder,
                    file.c_str());
      textures.SetAt(number, szPath);
    }
    scene.BuildTerrain(terrain, textures, BATTLE_TERRAIN_MESHES, BATTLE_TERRAIN_MESHES, BATTLE_TERRAIN_TEXTURES);
    // A mesh the scene did not take (no material) stays the description's.
    for (CMesh* pMesh : terrain.m_lstMeshes) {
      info.m_listBkgndMeshes.Append(pMesh);
      // Taken off the result too, so that the colouring and the edge skirts below leave it alone.
      drawn.remove(pMesh);
    }
  }
  if (bColoured)
    for (CMesh* pMesh : drawn) {
      // The instance is looked up by the mesh's own ID; a mesh without an instance or without
      // materials keeps its look.
      CMeshInst* pInst = pMesh ? scene.GetMeshInst(pMesh->m_nMeshID) : nullptr;
      if (!pInst || pMesh->GetMaterialCount() == 0) continue;
      BATTLE_CopyMaterialColours(pMesh->m_aMaterials[0], info.m_aMaterials[0]);
      pInst->m_Material = pMesh->m_aMaterials[0];
      pInst->m_SavedMaterial = pMesh->m_aMaterials[0];
    }
  std::snprintf(szPath, sizeof szPath, "%sterrain", pszVariantFolder);
  (void)scene.NewSkyBox(info.m_SkyBox, BATTLE_SKY_BOX, BATTLE_SKY_BOX, BATTLE_SKY_TEXTURES, szPath);
  if (bColoured)
    if (CMeshInst* pSky = scene.GetMeshInst(BATTLE_SKY_BOX); pSky && pSky->m_pMesh) {
      CMesh& mesh = *pSky->m_pMesh;
      // Material 1 is left out and keeps its own colours; the other five take the description's
      // material 4. The count check lets a sky mesh with fewer materials pass.
      for (int m : {0, 2, 3, 4, 5})
        if (m < mesh.GetMaterialCount())
          BATTLE_CopyMaterialColours(mesh.m_aMaterials[static_cast<size_t>(m)], info.m_aMaterials[4]);
      if (mesh.GetMaterialCount() > 0) {
        pSky->m_Material = mesh.m_aMaterials[0];
        pSky->m_SavedMaterial = mesh.m_aMaterials[0];
      }
    }
  CMeshList borders;
  borders.m_lstMeshes = drawn;
  scene.BuildEdgeSkirts(BATTLE_EDGE_SKIRTS, BATTLE_EDGE_SKIRTS, borders);
  borders.m_lstMeshes.clear();  // the scene owns them
  return drawn;
}

// Copies values, so a later change to the description's fog or light reaches the scene only
// through another call.
void BATTLE_SetSceneLook(C3DScrollScene& scene, const CBattlefieldInfo& info) {
  scene.m_dwFogColor = info.m_dwFogColor;
  scene.m_fFogDensity = info.m_fFogDensity;
  scene.m_fFogStart = info.m_fFogStart;
  scene.m_fFogEnd = info.m_fFogEnd;
  scene.m_nFogMode = info.m_nFogMode;
  scene.m_dwLightColor = info.m_dwLightColor;
  scene.m_vLightDir = info.m_vLightDir;
}

// nID serves as both the mesh's and the instance's ID, so it must be free in both ranges. False
// means that the mesh or the instance could not be made.
bool BATTLE_NewWaterBox(C3DScrollScene& scene, const CWaterBox& box, int32_t nID, int32_t nTextureKey) {
  CMesh* pMesh = scene.NewMesh(nID);
  if (!pMesh) return false;
  // Slot 0 must exist before the texture is set on it and before it is referenced below.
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
  // Copied last, so that the instance gets the wrap mode and tints set just above.
  pInst->m_Material = m;
  pInst->m_SavedMaterial = m;
  return true;
}

void BATTLE_AddWaterBoxes(C3DScrollScene& scene, const CBattlefieldInfo& info, const char* pszVariantFolder,
                          CRenderer* pRenderer) {
  std::map<std::string, int32_t> keys;
  // Counts a box that could not be made as well, so a box's ID is BATTLE_WATER_BOXES plus its
  // place in the list.
  int32_t nBox = 0;
  for (const CWaterBox* pBox : info.m_WaterBoxes.m_lstBoxes) {
    auto it = keys.find(pBox->m_szTextureName);
    if (it == keys.end()) {
      // The map's size before the insertion numbers the texture: the first name gets
      // BATTLE_WATER_TEXTURES, the second 1500 more, the third 3000 more. Boxes with the same
      // texture name share one key and one load.
      const int32_t nKey = static_cast<int32_t>(keys.size()) * 1500 + BATTLE_WATER_TEXTURES;
      it = keys.emplace(pBox->m_szTextureName, nKey).first;
      // Without a renderer the keys are still given out, so the boxes are built with the same
      // numbers.
      if (pRenderer)
        (void)pRenderer->LoadTexture((std::string(pszVariantFolder) + "terrain\\" + pBox->m_szTextureName).c_str(),
                                     nKey, 0, nullptr, false);
    }
    (void)BATTLE_NewWaterBox(scene, *pBox, BATTLE_WATER_BOXES + nBox++, it->second);
  }
}

namespace {
// The description's materials of water objects and of other objects.
constexpr int kRecordWaterMaterial = 2;
constexpr int kRecordObjectMaterial = 1;

// The pick flags that a record's kind bits give its instance.
uint32_t RecordInstanceFlags(uint32_t dwKind) {
  // The bits are translated independently and add up: kind 0x60 gives 0x8 | 0x20 = 0x28.
  uint32_t f = 0;
  if (dwKind & 0x20) f |= 0x8;
  if (dwKind & 0x40) f |= 0x20;
  if (dwKind & 0x1000) f |= 0x4;
  // One of these four bits is enough to set the flag.
  if (dwKind & 0x1C000008) f |= 0x1;
  if (dwKind & 0x80) f |= 0x2;
  if (dwKind & 0x2000000) f |= 0x40;
  if (dwKind & 0x4) f |= 0x100;
  if (dwKind & 0x20000) f |= 0x200;
  return f;
}

// One key per texture name: the known one, or the lowest free one loaded now.
int32_t RecordTextureKey(const std::string& texName, const char* pszVariant, CRenderer* pRenderer,
                         std::map<std::string, int32_t>& textureKeys) {
  if (const auto found = textureKeys.find(texName); found != textureKeys.end())
    return found->second;
  int32_t nKey = BATTLE_RECORD_TEXTURES;
  // The map is ordered by name, not by key, so the search starts over after each clash. With "a"
  // on base + 1 and "b" on base, one pass would stop at base + 1, which "a" already holds; the
  // second pass moves on to base + 2.
  for (bool bTaken = true; bTaken;) {
    bTaken = false;
    for (const auto& [n, k] : textureKeys)
      if (k == nKey) {
        bTaken = true;
        ++nKey;
        break;
      }
  }
  if (pRenderer) {
    const std::string texPath = std::string(pszVariant) + "terrain\\" + texName;
    if (!pRenderer->LoadTexture(texPath.c_str(), nKey, 0, nullptr, true)) {
      // Matches anywhere in the name, so "x_11.bmp" also falls back to the first flag picture.
      const bool bFirst = texName.find("1.bmp") != std::string::npos;
      const std::string fallback =
          std::string(pszVariant) + "terrain\\" +
          (bFirst ? "MeshTex_FlagBig1_Default1.bmp" : "MeshTex_FlagBig1_Default2.bmp");
      if (!pRenderer->LoadTexture(fallback.c_str(), nKey, 0, nullptr, false))
        LogMessage(LOG_WARNING, "BATTLE_NewRecordMeshInst: no texture %s\n", texPath.c_str());
    }
  }
  // Remembered even when both loads failed or there is no renderer, so the same name is not tried
  // again.
  textureKeys[texName] = nKey;
  return nKey;
}
}  // namespace

// Null when the record has no mesh info, its mesh cannot be loaded or the instance cannot be made.
// The caller keeps textureKeys from call to call, since both the sharing of textures and the
// choice of free keys rest on it.
CMeshInst* BATTLE_NewRecordMeshInst(C3DScrollScene& scene, const CBattlefieldInfo& info,
                                    const CTerrainObjRecord& rec, bool bForce, bool bStatic,
                                    bool bFlagged, double dGround,
                                    const char* pszVariantFolder, CRenderer* pRenderer,
                                    std::map<std::string, int32_t>& textureKeys) {
  if (!rec.m_pMeshInfo) return nullptr;
  const std::string meshPath =
      std::string(pszVariantFolder) + "terrain\\" + rec.m_pMeshInfo->m_strMesh.GetString();
  // Records with the same mesh file share one mesh; bForce gives this record a mesh of its own.
  CMesh* pMesh = bForce ? nullptr : scene.GetMeshByFileName(meshPath.c_str());
  if (!pMesh) {
    const int32_t nMeshID = rec.m_nID + BATTLE_RECORD_MESHES;
    // IDs follow the record's, so building a record again must first clear what its earlier build
    // left under that number.
    if (scene.m_Meshes.FindByID(nMeshID)) scene.DeleteMesh(nMeshID, true);
    pMesh = scene.NewMesh(nMeshID);
    if (!pMesh) return nullptr;
    pMesh->SetFrameCount(std::max(1, rec.m_pMeshInfo->m_nFrameCount));
    if (!scene.LoadMesh(pMesh, meshPath.c_str(), 0)) {
      LogMessage(LOG_WARNING, "BATTLE_NewRecordMeshInst: cannot load %s\n", meshPath.c_str());
      // Removed again, so that no empty mesh stays behind under this ID.
      scene.DeleteMesh(nMeshID, true);
      return nullptr;
    }
    // The numbered frames of an animated mesh (name_01.obj, ...); a missing one leaves the
    // frames before it.
    const int nFrames = rec.m_pMeshInfo->m_nFrameCount;
    if (nFrames > 1 && !pMesh->LoadNumberedFrames(meshPath.c_str(), nFrames))
      LogMessage(LOG_WARNING, "BATTLE_NewRecordMeshInst: frames of %s missing\n", meshPath.c_str());
  }
  const int32_t nInstID = rec.m_nID + BATTLE_RECORD_INSTANCES;
  if (scene.GetMeshInst(nInstID)) scene.DeleteMeshInst(nInstID, true);
  const bool bBuiltByBattle = rec.m_nTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
  const bool bWater = bFlagged && bBuiltByBattle && (rec.m_dwType & 0x20);
  CMeshInst* pInst = scene.NewMeshInst(nInstID, pMesh->m_nMeshID, bStatic, bWater);
  if (!pInst) return nullptr;
  const CRect2i rcField = scene.GetFieldRect();
  // Record positions count from the field's top left corner, and their Y becomes the scene's Z:
  // with the field's left at -500, a record at X 200 stands at -300.
  pInst->m_vPosition =
      CVector3f(static_cast<float>(rcField.m_nLeft + rec.m_ptPosition.m_nX),
                static_cast<float>(dGround + rec.m_fHeightOffset),
                static_cast<float>(rcField.m_nTop + rec.m_ptPosition.m_nY));
  const int32_t nKey =
      RecordTextureKey(rec.m_pMeshInfo->m_strTexture.GetString(), pszVariantFolder, pRenderer,
                       textureKeys);
  if (pMesh->GetMaterialCount() == 0) pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(nKey, 0);
  // This is the mesh's own material: on a shared mesh the latest record's texture and colours
  // replace the earlier ones, while earlier instances keep the copies they were given.
  CMaterial& first = pMesh->m_aMaterials[0];
  if (!bFlagged) {
    first.m_Diffuse = CColor4f{0.5f, 0.5f, 0.5f, first.m_Diffuse.a};
    first.m_Ambient = CColor4f{0.25f, 0.25f, 0.25f, first.m_Ambient.a};
  }
  // Comes after the grey above and overrides it, so the grey lasts only on records of other types.
  if (bBuiltByBattle)
    BATTLE_CopyMaterialColours(first, info.m_aMaterials[(rec.m_dwType & 0x20) ? kRecordWaterMaterial
                                                                               : kRecordObjectMaterial]);
  pInst->m_Material = first;
  pInst->m_SavedMaterial = first;
  pInst->m_qOrientation = BATTLE_RecordTurn(rec);
  // Added with OR, to keep the categories that the new instance already has.
  pInst->m_dwPickCategories |= RecordInstanceFlags(rec.m_dwType);
  return pInst;
}

CQuaternion BATTLE_RecordTurn(const CTerrainObjRecord& rec) {
  CQuaternion q;
  q.FromAngleAxis(static_cast<float>(-rec.m_Orientation.GetHeading() * 0.017453292519943295),
                  CVector3f(0.0f, 1.0f, 0.0f));
  return q;
}

CQuaternion BATTLE_GroundTilt() {
  CQuaternion q;
  q.Set(1.0f, 0.0f, 0.0f, 0.0f);
  // Minus 45 degrees around the X axis, in radians.
  q.FromAngleAxis(-0.7853981852531433f, CVector3f(1.0f, 0.0f, 0.0f));
  return q;
}

bool BATTLE_HasFoliageArt() { return (g_dwGameFlags & 0x80000) != 0; }

void BATTLE_LoadObjectPictures(C3DScrollScene& scene, const CTerrainRectRecord* pRecord, int32_t nTypeID,
                               bool bFoliage, const char* pszVariantFolder, CRenderer* pRenderer) {
  // The plain picture's atlas stands for the whole type: once it exists, later calls load nothing,
  // so bFoliage counts only in the call that creates it.
  if (!pRecord || scene.GetBillboardAtlas(nTypeID + BATTLE_OBJECT_PICTURES)) return;
  static const char* const kSuffixes[4] = {"", "_branch", "_leave1", "_leave2"};
  for (int k = 0; k < (bFoliage ? 4 : 1); ++k) {
    // The step of 1001 per variant must match the one in BATTLE_NewObjectPictures, which finds the
    // atlases by the same sum.
    const int32_t nAtlas = nTypeID + BATTLE_OBJECT_PICTURES + 1001 * k;
    char szPath[512];
    std::snprintf(szPath, sizeof szPath, "%simages\\bttl\\terrain\\bttl_icon_%s%s.bmp", pszVariantFolder,
                  pRecord->m_szName, kSuffixes[k]);
    CMyImage picture;
    // The picture is read here for its height, needed for the offset below; a missing file skips
    // only its own variant.
    if (FAILED(picture.Load(szPath, false))) continue;
    if (pRenderer) (void)pRenderer->LoadTexture(szPath, nAtlas * 1500, 0, nullptr, true);
    CBillboardAtlas* pAtlas = scene.NewBillboardAtlas(nAtlas, nAtlas * 1500, 1);
    if (!pAtlas) continue;
    const int32_t nCells = pRecord->m_nStored1 > 0 ? pRecord->m_nStored1 : 1;
    (void)pAtlas->BuildGrid(nCells, 1, szPath);
    // The stored point is measured from the top, the offset from the bottom: point (40, 100) in a
    // picture 120 high gives (-40, -20).
    pAtlas->m_ptOriginOffset =
        CPoint2i(-pRecord->m_ptStored.m_nX, pRecord->m_ptStored.m_nY - picture.m_nHeight);
  }
}

// Object 7 gets 150607 if it is of a toppling kind and 40010 otherwise.
int32_t BATTLE_ObjectPictureID(const CTerrain& object) {
  return object.m_nObjectID + ((object.m_dwType & TERRAIN_TOPPLING_KINDS) ? 150600 : 40003);
}

void BATTLE_NewObjectPictures(C3DScrollScene& scene, const CTerrain& object, bool bFoliage,
                              const CVector3f& vPosition, const CMaterial& foliageColours) {
  const int32_t n = object.m_nObjectID, type = object.m_nTerrainTypeID + BATTLE_OBJECT_PICTURES;
  const CQuaternion q = BATTLE_GroundTilt();
  if (bFoliage && (object.m_dwType & TERRAIN_DB_OBJECT)) {
    // The four layers' IDs lie 10001 apart, so they stay distinct between objects while object IDs
    // stay below 10001.
    const int32_t ids[4] = {n + 40003, n + 50004, n + 60005, n + 70006};
    for (int k = 0; k < 4; ++k) {
      CBillboard* b = scene.NewBillboard(ids[k], type + 1001 * k, false);
      if (!b) continue;
      BATTLE_CopyMaterialColours(b->m_Material, foliageColours);
      b->m_vPosition = vPosition;
      // Only the two leaf layers are tilted and get the extra rotation axes; the base and branch
      // layers keep the orientation they were created with.
      if (k >= 2) {
        b->m_nRotationAxes |= 7;
        b->m_qOrientation = q;
      }
    }
    return;
  }
  // The single picture is tilted as well, but keeps its own material colours.
  if (CBillboard* b = scene.NewBillboard(BATTLE_ObjectPictureID(object), type, false)) {
    b->m_vPosition = vPosition;
    b->m_qOrientation = q;
  }
}
