// The battle's pictures: image sets by data-file id, the team colours of dots and flags, the
// general portraits, the billboard atlases of weather, effects, terrain objects and units, the
// ground decals and water of the battlefield, and the interface sets of the running variant.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleSceneParts.h"
#include "battle/BillboardAtlasInfo.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "battlefield/TerrainObjRecordList.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {
constexpr const char* kColourTable = "data\\cmn\\cmn_data_PurpleToAll18.cdb";
constexpr int32_t kUnitDotFiles = 9741;
constexpr int32_t kFlagDotSets = 276;
// Texture key of the first ground decal. Further names follow in steps of 1500, so number 2 has
// the key 9828000.
constexpr int32_t kDetailTextureKeys = 9825000;

// The format must hold one %s for the variant folder, and a second one exactly when an argument is
// given. A result longer than 511 characters is cut.
std::string VariantPath(const char* pszFormat, const char* pszArg = nullptr) {
  char sz[512];
  if (pszArg)
    std::snprintf(sz, sizeof sz, pszFormat, FILE_GetVariantFolder(), pszArg);
  else
    std::snprintf(sz, sizeof sz, pszFormat, FILE_GetVariantFolder());
  return sz;
}

// The comparison respects case, so "Shadow.bmp" does not end with "shadow.bmp". The length test
// comes first and keeps the pointer from moving before the start of a short name.
bool EndsWith(const char* psz, const char* pszTail) {
  const size_t n = std::strlen(psz), m = std::strlen(pszTail);
  return n >= m && std::strcmp(psz + n - m, pszTail) == 0;
}

// The smallest number from 0 that the names do not use yet, or the name's own.
int NumberOfName(std::map<std::string, int>& names, const std::string& name, bool* pbNew) {
  auto it = names.find(name);
  if (it != names.end()) {
    *pbNew = false;
    return it->second;
  }
  // The values are gathered in a set so that the search can climb from 0 to the first gap: with 0
  // and 1 taken, a new name gets 2.
  std::set<int> used;
  for (const auto& [n, v] : names) used.insert(v);
  int k = 0;
  while (used.count(k)) ++k;
  names.emplace(name, k);
  *pbNew = true;
  return k;
}
}  // namespace

// Maps file ids to set ids by fixed offsets, and the results lie side by side: unit dots 9741 to
// 9759 become 295 to 313, the arrows 9785 to 9788 become 314 to 317, and files 328 to 1328 become
// 318 to 1318. The flag dots made in InitImageSets end at 294, just below. Changing an offset or a
// range can make two kinds of picture meet on one id. Other file ids keep the defaults of the
// structure.
CDDModeBattle3D::CImageSetInfo CDDModeBattle3D::GetImageSetInfo(int32_t nFileId) {
  CImageSetInfo info;
  if (nFileId >= 328 && nFileId <= 1328) {
    info.nImageSetID = nFileId - 10;
    info.bColorKey = false;
  } else if (nFileId >= kUnitDotFiles && nFileId <= kUnitDotFiles + 18) {
    info.nImageSetID = nFileId - 9446;
    info.nCols = 2;
    info.bColorKey = false;
    // The colour is the position in the file range, so file 9744 is the dot of colour 3.
    info.nTeamColour = nFileId - kUnitDotFiles;
  } else if (nFileId >= 9785 && nFileId <= 9788) {
    info.nImageSetID = nFileId - 9471;  // left, right, up, down: 314..317
    info.nCols = 2;
  }
  return info;
}

// Recolours the image in place with the conversion named "Purple to" and the colour's file name. A
// negative colour counts as 0. Without a table or a matching conversion it returns false and the
// image stays as it was. InitImageSets has to create the table first.
bool CDDModeBattle3D::ApplyTeamColour(CMyImage& image, int nColour) const {
  if (!m_pColourTable) return false;
  char szName[96];
  std::snprintf(szName, sizeof szName, "Purple to %s", GAME_GetColourFileName(nColour < 0 ? 0 : nColour));
  const int n = m_pColourTable->FindByName(szName);
  if (n < 0) return false;
  image.ReplaceColors(m_pColourTable->m_aConversions[static_cast<size_t>(n)].ToMap());
  return true;
}

// Gives back the scene's set for the file, making it on first use. Null means that there is no
// scene, that the file id maps to no set, or that the set could not be made.
CDDImageSet* CDDModeBattle3D::LoadImageSet(int32_t nFileId) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return nullptr;
  const CImageSetInfo info = GetImageSetInfo(nFileId);
  if (info.nImageSetID == -1) {
    // No set of id -1 is made: nothing could find it again, and the next such id would meet it.
    LogMessage(LOG_WARNING, "CDDModeBattle3D::LoadImageSet - no image set for file id %d\n", nFileId);
    return nullptr;
  }
  // Returning the existing set also keeps the team colour from being applied twice to the same
  // picture.
  if (CDDImageSet* pSet = pScene->GetImageSet(info.nImageSetID)) return pSet;
  CDDImageSet* pSet = nullptr;
  if (info.nAlphaFileID == -1) {
    const std::string shrink = info.nShrinkFileID == -1 ? "" : FILE_GetFileName(info.nShrinkFileID);
    pSet = pScene->NewImageSet(FILE_GetFileName(nFileId).c_str(), info.nImageSetID, info.nRows, info.nCols,
                               shrink.empty() ? nullptr : shrink.c_str(), info.bColorKey);
  } else {
    pSet = pScene->NewAlphaImageSet(FILE_GetFileName(nFileId).c_str(), FILE_GetFileName(info.nAlphaFileID).c_str(),
                                    info.nImageSetID, info.nRows, info.nCols);
  }
  if (!pSet) return nullptr;
  // A failed recolouring is accepted: the set is still returned, in its original purple.
  if (info.nTeamColour != -1 && pSet->m_pImage) (void)ApplyTeamColour(*pSet->m_pImage, info.nTeamColour);
  return pSet;
}

void CDDModeBattle3D::GetBillboardAtlasInfo(int32_t nFileId, CBillboardAtlasInfo& info) {
  info.Describe(nFileId, GAME_IsIrda(), g_pOptions && g_pOptions->m_bHighDetailUnits);
}

// Builds an atlas in two stages: first the cells, from the layout file or a plain grid, then the
// textures, from the picture after masking and recolouring. Calls for an atlas the scene already
// has end early, so callers may ask for the same file as often as they like.
void CDDModeBattle3D::LoadBillboard(int32_t nFileId) {
  LogMessage(LOG_TRACE, "CDDModeBattle3D - LoadBillboard\n");
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  CBillboardAtlasInfo info;
  GetBillboardAtlasInfo(nFileId, info);
  if (info.m_nAtlasID == -1) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D::LoadBillboard - no atlas for file id %d\n", nFileId);
    return;
  }
  if (pScene->GetBillboardAtlas(info.m_nAtlasID)) return;
  const std::string image = FILE_GetFileName(nFileId);
  if (image.empty()) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D::LoadBillboard - file id %d names no file\n", nFileId);
    return;
  }
  CBillboardAtlas* pAtlas = pScene->NewBillboardAtlas(info.m_nAtlasID, info.m_nTextureKeyBase, 1);
  if (!pAtlas) return;
  pAtlas->m_ptOriginOffset = CPoint2i(info.m_nAnchorX, info.m_nAnchorY);
  // A layout file is optional. When there is none, or building from it reports anything but 0, the
  // atlas falls back to even columns and rows.
  const std::string layout = info.m_nLayoutFileID == -1 ? "" : FILE_GetFileName(info.m_nLayoutFileID);
  if (layout.empty() || pAtlas->BuildFromShrinkData(layout.c_str(), image.c_str()) != 0)
    (void)pAtlas->BuildGrid(info.m_nCols, info.m_nRows, image.c_str());
  // The cells keep their places in one texture of the whole picture, which the renderer draws
  // the billboards of one atlas from without switching textures.
  pAtlas->m_nTextureCount = 1;
  CMyImage picture;
  const std::string mask = info.m_nMaskFileID == -1 ? "" : FILE_GetFileName(info.m_nMaskFileID);
  const HRESULT hr = mask.empty() ? picture.Load(image.c_str(), false)
                                  : picture.LoadBmp(image.c_str(), mask.c_str(), false);
  // On a failed load the atlas stays in the scene with its cells, and only the textures are left
  // out.
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D::LoadBillboard - cannot load %s\n", image.c_str());
    return;
  }
  // Recolouring has to come before the textures are created, since they are made from the pixels
  // of this picture.
  if (info.m_nColourIndex != -1) (void)ApplyTeamColour(picture, info.m_nColourIndex);
  if (g_pRenderer) g_pRenderer->CreateBillboardTextures(pAtlas, &picture);
}

void CDDModeBattle3D::LoadTerrainObjectIcons(const CTerrain& object) {
  if (C3DScrollScene* pScene = GetScene3D())
    BATTLE_LoadObjectPictures(*pScene, m_TerrainRectDB.GetRecord(object.m_nTerrainTypeID), object.m_nTerrainTypeID,
                              (object.m_dwType & TERRAIN_DB_OBJECT) && BATTLE_HasFoliageArt(),
                              FILE_GetVariantFolder(), g_pRenderer);
}

// Fills the scene with the pictures of the battle and moves the progress display from 40 to 70.
// The colour table is read first because the unit dots, flag dots and unit atlases are recoloured
// from it. The result is true on every path, also without a scene or battlefield, and a picture
// that fails to load does not stop the rest.
bool CDDModeBattle3D::InitImageSets() {
  LogMessage(LOG_DETAIL, "Entering CDDModeBattle3D::InitImageSets()\n");
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return true;
  {
    m_pColourTable = std::make_unique<CColorConversionDB>();
    CFileStream fs;
    if (!fs.Open(FILE_AddVariantFolder(kColourTable).c_str(), "rb") || !m_pColourTable->Read(fs))
      LogMessage(LOG_WARNING, "CDDModeBattle3D::InitImageSets - no colour table; the team colours stay purple\n");
  }
  // Team colours: unit dots by colour, and one flag-dot set per colour.
  std::set<int> coloursDone;
  for (const CArmy* pArmy : m_pBattlefield->m_Armies.m_lstArmies) {
    // The army id indexes the info array below, so ids outside it are passed over.
    if (pArmy->m_nArmyID < 0 || pArmy->m_nArmyID >= ARMY_MAX_ARMIES) continue;
    int c = m_BattleInfo.m_aArmyInfo[pArmy->m_nArmyID].m_nNationColor;
    // Colours run from 0 to 18, matching the 19 unit dot files. Anything else becomes colour 0 and
    // so cannot lead to a file outside that range.
    if (c < 0 || c > 18) c = 0;
    (void)LoadImageSet(kUnitDotFiles + c);
    // Two armies of one colour share a flag-dot set. The insertion succeeds only for the first of
    // them, so the set is made and recoloured once.
    if (coloursDone.insert(c).second) {
      CDDImageSet* pSet = pScene->NewImageSet(
          FILE_AddVariantFolder("images\\bttl\\interface\\bttl_anim_IfcFlagDotGeneric.bmp").c_str(),
          kFlagDotSets + c, 1, 2, nullptr, false);
      if (pSet && pSet->m_pImage) (void)ApplyTeamColour(*pSet->m_pImage, c);
    }
  }
  ShowProgress(40);
  // Portraits of the local army's generals.
  if (CArmy* pLocal = GetLocalArmy())
    for (CDivision* d : pLocal->m_listDivisions.m_lstDivisions) {
      if (!d->m_pGeneral) continue;
      const char* pszPortrait = d->m_pGeneral->GetPortraitFileName();
      // The set id follows from the portrait's index, so generals with the same index share one
      // set, and the test below loads it a single time.
      const int32_t nSet = BATTLE_PORTRAIT_SETS + GetPortraitIndex(pszPortrait);
      if (!pScene->GetImageSet(nSet)) (void)pScene->NewImageSet(pszPortrait, nSet, 1, 1, nullptr, true);
    }
  // Weather and effect billboards.
  const bool bIrda = GAME_IsIrda();
  const EGameVariant v = GAME_GetVariant();
  const bool bUlvoOrPemra = v == EGameVariant::Ulvo || v == EGameVariant::Pemra;
  // Just one of the two precipitation atlases is loaded: type 1 takes 9661 and every other value
  // 9662.
  LoadBillboard(m_pBattlefield->m_Weather.m_nPrecipitationType == 1 ? 9661 : 9662);
  ShowProgress(45);
  for (int32_t f : {9670, 9671, 9672, 9673, 9678, 9679, 9680, 9681, 9682, 9683, 9684, 9685}) LoadBillboard(f);
  if (bIrda) {
    LoadBillboard(9694);
  } else {
    for (int32_t f : {9695, 9696, 9697}) LoadBillboard(f);
  }
  if (!bUlvoOrPemra)
    for (int32_t f = 9707; f <= 9710; ++f) LoadBillboard(f);
  ShowProgress(50);
  for (int32_t f = 9715; f <= 9722; ++f) LoadBillboard(f);
  for (int32_t f : {9782, 9783, 9784, 9794, 9731, 9732}) LoadBillboard(f);
  // The pictures of the waves that lap at the battle's own water, on a field that has some.
  if (!m_pBattlefield->m_aTerrainByKind[5].IsEmpty())
    for (int32_t f = 10124; f <= 10135; ++f) LoadBillboard(f);
  for (int32_t f = 9785; f <= 9788; ++f) (void)LoadImageSet(f);

  // Ground decals (shadows, burn marks, painted ground) of the description.
  std::map<std::string, int> names;
  for (CDetailTextureObj* pObj : m_pBattlefield->m_Info.m_DetailTextures.m_lstObjects) {
    const bool bShadow = EndsWith(pObj->m_szTextureFile, "shadow.bmp");
    const bool bBurn = EndsWith(pObj->m_szTextureFile, "Burnmark.bmp");
    // Burn marks are used only with this game flag. They are skipped before numbering, so an
    // unused mark takes no texture key.
    if (bBurn && !(g_dwGameFlags & 0x80000)) continue;
    bool bNew = false;
    // Objects naming the same file get the same number and therefore the same key. The texture is
    // created for the first of them, and the others reuse it.
    const int n = NumberOfName(names, pObj->m_szTextureFile, &bNew);
    const int32_t nKey = n * 1500 + kDetailTextureKeys;
    if (bNew && g_pRenderer) {
      // Names starting with "bttl_icon" come from the battle image folder, all others from the
      // variant's terrain folder.
      const bool bIcon = std::strncmp(pObj->m_szTextureFile, "bttl_icon", 9) == 0;
      const std::string path = VariantPath(bIcon ? "%sImages\\bttl\\terrain\\%s" : "%sterrain\\%s",
                                           pObj->m_szTextureFile);
      g_pRenderer->CreateDetailTexture(path.c_str(), nKey);
    }
    CMesh* pMesh = nullptr;
    const bool bOwnMesh = pObj->m_pMesh != nullptr;
    if (bOwnMesh) {
      pMesh = pObj->m_pMesh;
      // The mesh moves from the description to the scene. Clearing the pointer leaves the scene's
      // list as its one holder here, and a second pass over the description would not append the
      // mesh again.
      pObj->m_pMesh = nullptr;
      pMesh->SetMeshID(pObj->m_nID);
      // Material 0 must exist before the texture key is set on it and before the colours are
      // copied into it further down.
      if (pMesh->GetMaterialCount() == 0) pMesh->m_aMaterials.emplace_back();
      pMesh->SetMaterialTextureID(nKey, 0);
      pScene->m_Meshes.Append(pMesh);
    } else {
      pMesh = pScene->NewMesh(pObj->m_nID);
      if (!pMesh) continue;
      if (pMesh->GetMaterialCount() == 0) pMesh->m_aMaterials.emplace_back();
      pMesh->SetMaterialTextureID(nKey, 0);
    }
    // Mesh and instance both carry the object's id, which is how the two are paired.
    CMeshInst* pInst = pScene->NewMeshInst(pObj->m_nID, pObj->m_nID, true, true);
    if (!pInst) continue;
    pInst->m_pMesh = pMesh;
    pInst->m_nOrderKey = pObj->m_nExtraValue;
    // Shadows and burn marks take the description's material 5, painted ground takes 0. This is a
    // copy, so clearing the alpha below does not touch the description.
    CMaterial source = m_pBattlefield->m_Info.m_aMaterials[(bShadow || bBurn) ? 5 : 0];
    if (bBurn && bUlvoOrPemra) source.m_Diffuse.a = 0.0f;
    CopyMaterialColours(pMesh->m_aMaterials[0], source);
    // Both copies are taken after the colours are final. A change to the mesh material after this
    // point would not reach the instance.
    pInst->m_Material = pMesh->m_aMaterials[0];
    pInst->m_SavedMaterial = pMesh->m_aMaterials[0];
    // Outside Irda, burn marks start hidden and are in the scene only to be shown later.
    if (bBurn && !bIrda) pInst->m_bVisible = false;
    // Shadows and burn marks lie at 3 and painted ground at 2, so a shadow over painted ground has
    // one unit of height between them.
    const CVector3f offset(0.0f, (bShadow || bBurn) ? 3.0f : 2.0f, 0.0f);
    if (bOwnMesh)
      pInst->m_vPosition = offset;
    else
      pScene->NewGroundDecal(*pObj, pInst, offset);
  }
  names.clear();
  ShowProgress(55);
  // Water boxes: a translucent quad of each box's surface.
  BATTLE_AddWaterBoxes(*pScene, m_pBattlefield->m_Info, FILE_GetVariantFolder(), g_pRenderer);
  ShowProgress(60);
  // Objects of the type the battle builds itself are passed over here, and no pictures are loaded
  // for them.
  for (const CTerrain* pObject : m_pBattlefield->m_Terrain.m_lstObjects)
    if (pObject->m_nTerrainTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) LoadTerrainObjectIcons(*pObject);
  ShowProgress(65);
  // Every unit asks for its atlas, but units that share an atlas cost one load, because
  // LoadBillboard returns as soon as it finds it.
  for (const CUnit* pUnit : m_pBattlefield->m_Units.m_lstUnits) LoadBillboard(GetUnitBillboardID(*pUnit));

  // The variant's interface sets.
  const auto set = [&](int32_t nId, const char* pszFile, int nRows, int nCols, bool bKey = true) {
    (void)pScene->NewImageSet(VariantPath(pszFile).c_str(), nId, nRows, nCols, nullptr, bKey);
  };
  // Each of these paths holds one %s, which the helper above fills with the variant folder.
  constexpr const char* kHurt = "%sImages\\bttl\\interface\\bttl_icon_Ifc_general_hurt.bmp";
  constexpr const char* kDead = "%sImages\\bttl\\interface\\bttl_icon_Ifc_general_dead.bmp";
  constexpr const char* kSubLeft = "%simages\\bttl\\interface\\bttl_submenu_button_left.bmp";
  constexpr const char* kSubRight = "%simages\\bttl\\interface\\bttl_submenu_button_right.bmp";
  // The emotion name is appended before the folder is filled in, so the joined text is itself a
  // format and the name must not contain a percent sign.
  constexpr const char* kEmotions = "%sImages\\bttl\\interface\\UnitEmotions\\UnitEmotion_";
  const auto emotion = [&](int32_t nId, const char* pszName) {
    set(nId, (std::string(kEmotions) + pszName + ".bmp").c_str(), 1, 8);
  };
  // The hurt and dead general icons have the ids 858 and 859 in Pemra and Ulvo, but 872 and 873 in
  // Brask and Ozul. Code that looks them up has to follow the variant too. The submenu buttons are
  // 854 and 855 in all four.
  switch (v) {
    case EGameVariant::Pemra:
      set(858, kHurt, 1, 6);
      set(859, kDead, 1, 6);
      set(854, kSubLeft, 1, 3);
      set(855, kSubRight, 1, 3);
      emotion(980, "Panic");
      emotion(979, "Heroic");
      emotion(977, "Hatred");
      emotion(976, "Confused");
      emotion(978, "Heal");
      emotion(981, "Paralyze");
      break;
    case EGameVariant::Brask:
    case EGameVariant::Ozul:
      set(872, kHurt, 1, 6);
      set(873, kDead, 1, 6);
      // Of the two variants sharing this case, only Brask gets an emotion set.
      if (v == EGameVariant::Brask) emotion(979, "Heroic");
      set(854, kSubLeft, 1, 3);
      set(855, kSubRight, 1, 3);
      break;
    case EGameVariant::Ulvo:
      set(858, kHurt, 1, 6);
      set(859, kDead, 1, 6);
      set(854, kSubLeft, 1, 3);
      set(855, kSubRight, 1, 3);
      break;
    case EGameVariant::Irda:
      break;
  }
  if (!bIrda) {
    CArmy* pLocal = GetLocalArmy();
    // The checkpoint pictures are loaded only if the local army's end conditions carry this flag,
    // so other battles have no set 863 from here.
    if (pLocal && (pLocal->GetBattleEndConditions().m_dwFlags & 0x40)) {
      LoadBillboard(9804);
      set(863, "%simages\\bttl\\interface\\bttl_icon_IfcMiniMapNextCheckpointMarker.bmp", 1, 8);
    }
    if ((v == EGameVariant::Brask || v == EGameVariant::Ozul) && (g_dwGameFlags2 & 0x80)) {
      set(864, "%simages\\bttl\\interface\\ki_indicator_bar.BMP", 1, 1);
      set(865, "%simages\\bttl\\interface\\ki_indicator_blue.BMP", 1, 1, false);
      set(866, "%simages\\bttl\\interface\\ki_indicator_red.BMP", 1, 1, false);
      set(867, "%simages\\bttl\\interface\\ki_indicator_white.BMP", 1, 1, false);
    }
  }
  LoadSpecialOrderAtlases();
  ShowProgress(70);
  LogMessage(LOG_DETAIL, "Exiting CDDModeBattle3D::InitImageSets()\n");
  return true;
}
