// The meshes of the battle's flags, banners, ladders, oil pots and camps. The army flags, the
// generals' motto banners, the flags on a castle's flag points, the attackers' ladders, the
// holders' oil pots and the camps are the battle's objects (the shared set-up makes them): the
// mode gives each its mesh, a waving one for the flags. Banners over the battalions of
// commanded divisions are drawn only: each pass a banner stands over its battalion's lead unit.
// The army flags have markers on the mini-map.
#include <algorithm>
#include <string>

#include "army/Army.h"
#include "battle/BattleSetup.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "battlefield/Flag.h"
#include "battlefield/TerrainObjRecordList.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Frames of a waving flag's mesh.
constexpr int kFlagFrames = 5;
// The ruler key of a flag texture when the army has no lord to name it.
constexpr const char* kDefaultRulerKey = "Velmar";
// Kind words of the drawn records.
constexpr uint32_t kArmyFlagKind = 0x1000;
constexpr uint32_t kBannerKind = 0x1000000;
constexpr uint32_t kCampKind = 0x800;
// The set-up's battle type of a mission battle, and the relation of hostile armies.
constexpr int32_t kMissionBattleType = 3;
constexpr int kHostile = 3;
// The flags' mini-map markers: sprite ids from the first (a flag's number is below 8), the
// flag-dot set of each colour, and their layer above the field's markers.
constexpr int32_t kFlagMarkers = 27300;
constexpr int32_t kFlagDotSets = 276;
constexpr int32_t kFlagMarkerZ = 25575;
constexpr int kColours = 19;

// An object the battle's set-up placed (not one of the field's own records) of the kind.
bool IsSetUpObject(const CTerrain& t, uint32_t dwKind) {
  return t.m_nTerrainTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE && t.m_nPlacementID < 0 &&
         (t.m_dwType & dwKind);
}

bool WavesBigFlag2() { return (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_PEMRA)) != 0; }
}  // namespace

int32_t CDDModeBattle3D::NextDrawnRecordID() {
  if (m_nNextDrawnRecordID < 0) {
    int32_t nHighest = -1;
    for (const CTerrainObjRecord* r : m_pBattlefield->m_Info.m_TerrainObjRecords.m_lstRecords)
      nHighest = std::max(nHighest, r->m_nID);
    m_nNextDrawnRecordID = nHighest + 1;
  }
  return m_nNextDrawnRecordID++;
}

CMeshInst* CDDModeBattle3D::CreateDrawnMeshInst(const CPoint2i& ptField, uint32_t dwKind,
                                                const char* pszMesh, const std::string& texture,
                                                int nFrames, bool bForce) {
  CTerrainObjRecord rec;
  rec.m_nID = NextDrawnRecordID();
  rec.m_nTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
  rec.m_dwType = dwKind;
  rec.m_dwSubType = 0;
  rec.m_ptPosition = ptField;
  rec.m_fHeightOffset = 0.0f;
  rec.m_pMeshInfo = new CTerrainObjMeshInfo;
  rec.m_pMeshInfo->m_strMesh = pszMesh;
  rec.m_pMeshInfo->m_strTexture = texture.c_str();
  rec.m_pMeshInfo->m_nFrameCount = nFrames;
  rec.m_pMeshInfo->m_bFlag = false;
  return CreateTerrainObjMeshInst(rec, bForce);
}

void CDDModeBattle3D::InitMottoBannerMeshes() {
  // Only Brask's generals carry mottos; elsewhere the style bits name other banners.
  if (!m_pBattlefield || !GetScene3D() || GAME_GetVariant() != EGameVariant::Brask) return;
  // The style word of a motto banner names its motto.
  static constexpr struct {
    uint32_t dwStyle;
    const char* pszTexture;
  } kMottoTextures[] = {{0x80000, "MeshTex_Flag_Fu.bmp"},
                        {0x100000, "MeshTex_Flag_Rin.bmp"},
                        {0x200000, "MeshTex_Flag_Ka.bmp"},
                        {0x400000, "MeshTex_Flag_Zan.bmp"}};
  for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (t->m_nTerrainTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || !(t->m_dwType & kBannerKind) ||
        m_mapTerrainMeshInsts.count(t))
      continue;
    for (const auto& m : kMottoTextures) {
      if (t->m_dwSubType != m.dwStyle) continue;
      if (CMeshInst* pInst = CreateDrawnMeshInst(t->m_ptPosition, kBannerKind,
                                                 "MeshObjFlag_FuRinKaZanFlag_00.obj",
                                                 m.pszTexture, kFlagFrames, true))
        m_mapTerrainMeshInsts[t] = pInst->m_nID;
    }
  }
}

void CDDModeBattle3D::InitCastlePointFlagMeshes() {
  const EGameVariant v = GAME_GetVariant();
  if (!m_pBattlefield || !GetScene3D() || (v != EGameVariant::Ulvo && v != EGameVariant::Irda))
    return;
  const CCampaignData* pCampaign = m_BattleInfo.m_pCampaignData;
  for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (t->m_nTerrainTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || !(t->m_dwType & kBannerKind) ||
        m_mapTerrainMeshInsts.count(t))
      continue;
    const CArmy* pArmy = m_pBattlefield->m_Armies.FindById(t->m_nArmyID);
    const bool bSmall = t->m_dwSubType == BATTLE_SMALL_CASTLE_FLAG;
    const CPt2iList& points = m_pBattlefield->m_Info.m_aPointLists[bSmall ? 5 : 4];
    if (!pArmy || !pArmy->IsOnSecondSide() || !points.Contains(t->m_ptPosition)) continue;
    // The colour of the lord's nation and its ruler's personal name; a part nobody names stays
    // empty.
    std::string colour, ruler;
    const CNation* pNation =
        pCampaign ? pCampaign->m_nationList.GetNationByID(pArmy->m_nNationID) : nullptr;
    if (pNation) {
      if (pNation->m_nColourID >= 0) colour = CNation::GetColorName(pNation->m_nColourID);
      if (const CPerson* pRuler = pNation->GetRuler(false)) ruler = pRuler->GetPersonalName();
    }
    const std::string texture = "MeshTex_FlagBig1_" + colour + "_" + ruler + "1.bmp";
    if (CMeshInst* pInst = CreateDrawnMeshInst(
            t->m_ptPosition, kBannerKind,
            bSmall ? "MeshObjFlag_CastleSmallFlag2_00.obj" : "MeshObjFlag_BigFlag1_04.obj",
            texture, kFlagFrames, true))
      m_mapTerrainMeshInsts[t] = pInst->m_nID;
  }
}

void CDDModeBattle3D::InitFlagMeshes() {
  if (!m_pBattlefield || !GetScene3D()) return;
  // The army flags the battle set up.
  for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    const CFlag* pFlag = dynamic_cast<const CFlag*>(t);
    if (!pFlag || !pFlag->m_pArmy) continue;
    const int nArmy = pFlag->m_pArmy->m_nArmyID;
    const int nNumber = pFlag->m_nObjectID - 2 * nArmy;
    const char* pszMesh = "MeshObjFlag_BigFlag2_00.obj";
    if (!WavesBigFlag2()) {
      if (nArmy == 0)
        pszMesh = nNumber == 0 ? "MeshObjFlag_BigFlag1_00.obj" : "MeshObjFlag_BigFlag1a_00.obj";
      else
        pszMesh = nNumber == 0 ? "MeshObjFlag_BigFlag1b_00.obj" : "MeshObjFlag_BigFlag1c_00.obj";
    }
    // Brask and Irda: no campaign names the lord's ruler here, so the flags carry the default
    // ruler key. The clan variants fly their clan's camp flag; in Ulvo's mission battles the
    // enemies of the player's army fly the mission's.
    std::string texture =
        std::string("MeshTex_FlagBig1_") + kDefaultRulerKey + (nNumber == 0 ? "1.bmp" : "2.bmp");
    const EGameVariant v = GAME_GetVariant();
    if (v == EGameVariant::Pemra || v == EGameVariant::Ozul) {
      texture = GetClanCampFlagTexture(pFlag->m_pArmy->m_nNationID).GetString();
    } else if (v == EGameVariant::Ulvo) {
      const CCampaignData* pCampaign = m_BattleInfo.m_pCampaignData;
      const CArmy* pLocal = m_pBattlefield->m_pPlayerArmy;
      if (m_BattleInfo.m_nBattleType == kMissionBattleType && pCampaign)
        texture = (pLocal && pLocal->GetRelation(nArmy) == kHostile
                       ? GetMissionCampFlagTexture(pCampaign->m_nMissionNumber)
                       : GetClanCampFlagTexture(pCampaign->m_nPlayerNationID))
                      .GetString();
      else
        texture = GetClanCampFlagTexture(pFlag->m_pArmy->m_nNationID).GetString();
    }
    if (CMeshInst* pInst =
            CreateDrawnMeshInst(t->m_ptPosition, kArmyFlagKind, pszMesh, texture, kFlagFrames, true))
      m_mapTerrainMeshInsts[t] = pInst->m_nID;
  }
  InitMottoBannerMeshes();
  InitCastlePointFlagMeshes();
  InitSiegeObjectMeshes();
  InitFlagMiniMapMarkers();
  // A banner over every battalion of a division with a general.
  for (CDivision* d : m_pBattlefield->m_Divisions.m_lstDivisions) {
    if (!d->m_pGeneral) continue;
    // A network battle shows each army in the colour its player chose; else the nation's, and a
    // general of no nation (a battle fought without a campaign) his army's.
    const bool bArmyColour = IsMultiplayerBattle() || !d->m_pGeneral->GetNation();
    const int nColour = bArmyColour && d->m_nArmyID >= 0 && d->m_nArmyID < 4
                            ? m_BattleInfo.m_aArmyInfo[d->m_nArmyID].m_nNationColor
                            : -1;
    for (CBattalion* b : d->m_BattList.m_lstBattalions) {
      const CUnit* pLead = b->GetLeadUnit(false, true, false);
      if (!pLead) continue;
      const bool bOwn = b->m_nBattID == 0;
      const char* pszMesh = bOwn ? "MeshObjFlag_BigFlag1_00.obj"
                                 : (WavesBigFlag2() ? "MeshObjFlag_CastleSmallFlag2_00.obj"
                                                    : "MeshObjFlag_General_A00.obj");
      const std::string texture = d->m_pGeneral->GetBannerTextureName(!bOwn, nColour);
      if (CMeshInst* pInst = CreateDrawnMeshInst(pLead->m_ptPosition, kBannerKind, pszMesh,
                                                 texture, kFlagFrames, true))
        m_mapBannerInsts[b] = pInst->m_nID;
    }
  }
}

void CDDModeBattle3D::InitCamps() {
  if (!m_pBattlefield || !GetScene3D()) return;
  // The camps the battle set up behind its armies; the camp mesh opens north for an army facing
  // south, else south.
  for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (!IsSetUpObject(*t, TERRAIN_CAMP) || m_mapTerrainMeshInsts.count(t)) continue;
    const CArmy* pArmy = m_pBattlefield->m_Armies.FindById(t->m_nArmyID);
    const bool bNorth = pArmy && pArmy->m_Facing.GetDirectionIndex(8, true) == 4;
    if (CMeshInst* pInst = CreateDrawnMeshInst(
            t->m_ptPosition, kCampKind,
            bNorth ? "MeshObjCamp_CampN_00.obj" : "MeshObjCamp_CampS_00.obj", "MeshTex_camp.bmp",
            1, false))
      m_mapTerrainMeshInsts[t] = pInst->m_nID;
  }
}

void CDDModeBattle3D::InitSiegeObjectMeshes() {
  if (!m_pBattlefield || !GetScene3D()) return;
  for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (m_mapTerrainMeshInsts.count(t)) continue;
    CMeshInst* pInst = nullptr;
    if (IsSetUpObject(*t, TERRAIN_LADDER)) {
      const bool bBetter = (t->m_dwSubType & BATTLE_BETTER_LADDER) != 0;
      pInst = CreateDrawnMeshInst(t->m_ptPosition, TERRAIN_LADDER,
                                  bBetter ? "MeshObjLddr2.obj" : "MeshObjLddr1.obj",
                                  bBetter ? "MeshTex_Lddr2.bmp" : "MeshTex_Lddr1.bmp", 1, false);
    } else if (IsSetUpObject(*t, TERRAIN_OIL)) {
      pInst = CreateDrawnMeshInst(t->m_ptPosition, TERRAIN_OIL, "MeshObj_oil.obj",
                                  "MeshTex_oil.JPG", 1, true);
    }
    if (pInst) m_mapTerrainMeshInsts[t] = pInst->m_nID;
  }
}

void CDDModeBattle3D::InitFlagMiniMapMarkers() {
  C3DScrollScene* pScene = GetScene3D();
  if (!m_pBattlefield || !pScene) return;
  for (const CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    const CFlag* pFlag = dynamic_cast<const CFlag*>(t);
    if (!pFlag || !pFlag->m_pArmy || m_mapFlagMarkers.count(t)) continue;
    const int nArmy = pFlag->m_pArmy->m_nArmyID;
    if (nArmy < 0 || nArmy >= ARMY_MAX_ARMIES) continue;
    int c = m_BattleInfo.m_aArmyInfo[nArmy].m_nNationColor;
    if (c < 0 || c >= kColours) c = 0;
    const int32_t nID = kFlagMarkers + pFlag->m_nObjectID;
    if (pScene->GetSprite(nID)) continue;
    CDDSprite* p = pScene->NewFixedSprite1(kFlagDotSets + c, nID, -1, -1, -1);
    if (!p) continue;
    p->m_dwFlags |= RF_ROTATES_WITH_VIEW;
    p->SetVisible(false);
    m_mapFlagMarkers[t] = nID;
  }
  UpdateFlagMiniMapMarkers();
}

void CDDModeBattle3D::UpdateFlagMiniMapMarkers() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const CRect2i rcField = pScene->GetFieldRect();
  for (const auto& [pFlag, nID] : m_mapFlagMarkers) {
    CDDSprite* p = pScene->GetSprite(nID);
    if (!p) continue;
    const CPoint2i pt = pScene->MiniMapToScreen(pScene->FieldToMiniMap(CPoint2i(
        pFlag->m_ptPosition.m_nX + rcField.m_nLeft, pFlag->m_ptPosition.m_nY + rcField.m_nTop)));
    p->SetPosition(pt, true);
    p->SetZOrder(pt.m_nY + kFlagMarkerZ);
    p->SetVisible(m_bMiniMapShown && pFlag->IsIntact());
  }
}
