/*
 * Takes in, replaces, saves and gives up the campaign played on the map screen, and clears away
 * what the screen holds of an army that is removed. InitCampaignData picks the source by entry
 * kind, and each source ends in AdoptCampaign, the one place here that deletes a campaign.
 * AdoptCampaign also drops the selections, the moving army, the cloud map and the map loader,
 * because these refer to the campaign that goes. DetachCampaign uses the same reset but keeps the
 * campaign alive for its caller.
 */
#include "worldmap/DDModeWrld.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignEntry.h"
#include "campaign/CampaignSave.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "foundation/io/Log.h"
#include "menus/records/CmpgnEndInfo.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "campaignturn/WrldMapLoader.h"

// A payload of another type, or none, leaves m_worldinfo at its defaults.
CDDModeWrld::CDDModeWrld(CDDInterModeDataObj* pData) {
  if (auto* pInfo = dynamic_cast<CWorldInfo*>(pData)) m_worldinfo.CopyFrom(*pInfo);
  delete pData;
  SetModeId(MODE_WRLD);
  m_turn.SetHooks(this);
  m_ptMouse = CPoint2i(512, 512);
  std::fill(std::begin(m_abSortFlags), std::end(m_abSortFlags), true);
}

CDDModeWrld::~CDDModeWrld() { CDDModeWrld::Release(); }

void CDDModeWrld::Release() {
  // A dialog still open when the map ends goes unanswered.
  if (m_pCurrentDialog) {
    // The scene lets go of the dialog before it is deleted, but only if it is showing this one.
    if (m_pScene && m_pScene->GetDialog() == m_pCurrentDialog) m_pScene->ClearDialog();
    delete m_pCurrentDialog;
    m_pCurrentDialog = nullptr;
    m_bDialogOpen = false;
  }
  // News still waiting for its engagement's end is not shown.
  delete m_pPendingMoraleBoost;
  m_pPendingMoraleBoost = nullptr;
  // The scene goes before the campaign. With m_pScene null, DeleteArmySprites returns at once
  // should an army still be reported removed.
  delete m_pScene;
  m_pScene = nullptr;
  // This also deletes a map loader made for a campaign, so the delete below finds one only if its
  // campaign pointer was already null.
  AdoptCampaign(nullptr);
  DeletePendingDialogs();
  delete m_pMapLoader;
  m_pMapLoader = nullptr;
}

void CDDModeWrld::DeletePendingDialogs() {
  while (CDDDialog* p = m_pendingDialogs.PopFront()) delete p;
}

// Adopting the campaign already held deletes nothing and keeps its loader, but still clears the
// selections and the cloud map and calls CAMPAIGN_TakeUp again.
void CDDModeWrld::AdoptCampaign(CCampaignData* pCampaign) {
  if (m_pCampaignData && m_pCampaignData != pCampaign) {
    // The screen goes with it: the campaign must not call it back while it is deleted.
    CAMPAIGN_LetGo(*m_pCampaignData, this);
    // A campaign handed to the campaign-end screen is that screen's to delete once its record
    // has left this screen; a record still here was never taken, and the campaign comes back.
    bool bOwned = !m_bCampaignHandedOver;
    if (m_bCampaignHandedOver && m_pInterModeData) {
      auto* pInfo = dynamic_cast<CCmpgnEndInfo*>(m_pInterModeData->m_pData);
      if (pInfo && pInfo->m_pCampaignData == m_pCampaignData) {
        // The record must not keep a pointer to the campaign that is deleted just below.
        pInfo->m_pCampaignData = nullptr;
        bOwned = true;
      }
    }
    if (bOwned) delete m_pCampaignData;
    // The flag spoke of the old campaign; the one taken up next starts as the screen's own.
    m_bCampaignHandedOver = false;
  }
  // The map loader works on the campaign it was made for (its path maps and caches): a loader
  // kept past its campaign would read a deleted one.
  if (m_pMapLoader && m_pMapLoader->m_pCampaignData != pCampaign) {
    delete m_pMapLoader;
    m_pMapLoader = nullptr;
  }
  m_pCampaignData = pCampaign;
  // The keys of this map and the army and castle pointers below would dangle once their campaign
  // is deleted.
  m_mapCloudSprites.clear();
  m_pSelectedArmy = nullptr;
  m_turn.m_pMovingArmy = nullptr;
  m_pSelectedCastle = nullptr;
  m_nSelectedCastleID = -1;
  if (pCampaign) CAMPAIGN_TakeUp(*pCampaign, this);
}

CCampaignData* CDDModeWrld::DetachCampaign() {
  CCampaignData* p = m_pCampaignData;
  if (p) CAMPAIGN_LetGo(*p, this);
  // With the pointer already null, AdoptCampaign skips its delete branch and only resets the rest.
  // That is why CAMPAIGN_LetGo is called here first.
  m_pCampaignData = nullptr;
  AdoptCampaign(nullptr);
  return p;
}

namespace {
// Bases of an army's sprite ids (plus the army's id).
constexpr int32_t SPRITE_ARMY_MARKER = 80274;
// The bases lie more than 10000 apart, so army ids 0..10000 never share a sprite id: the banner of
// army 10000 is 30194, still below the first land icon, 30233. Army 7 has land icon 30240 or fleet
// icon 50242.
constexpr int32_t SPRITE_ARMY_BASE = 192;
constexpr int32_t SPRITE_ARMY_LAND_ICON = 30233;
constexpr int32_t SPRITE_ARMY_FLEET_ICON = 50235;
constexpr int32_t SPRITE_ARMY_BANNER = 20194;
constexpr int32_t SPRITE_ARMY_MULTIPLE = 60270;
constexpr int32_t SPRITE_ARMY_COMPUTER = 70271;
constexpr int32_t SPRITE_ARMY_INDICATOR = 1774499;
constexpr int32_t SPRITE_ARMY_SUPPLY = 1784584;
// The sprites after the icon, in the order they are deleted: the morale-up layers, the delay,
// burn-supply, false-news, resupply and recruit icons, the selection animations and the
// warrior-monk attack layers.
constexpr int32_t kArmyEffectSprites[] = {1604443, 1614444, 1644485, 1654486, 1664487,
                                          1674488, 1684489, 1694490, 1704491, 1714492,
                                          1724493, 1734494, 1744495, 1754496, 1764497,
                                          1624445, 1634446};
}  // namespace

// The army must still be readable here, since its id and type are needed to find its sprites.
void CDDModeWrld::OnWorldArmyRemoved(CWorldArmy* pArmy) {
  if (CDDDlgPalace* pPalace = GetOpenPalace()) pPalace->OnWorldArmyRemoved(pArmy);
  m_turn.OnWorldArmyRemoved(pArmy);
  if (m_pSelectedArmy == pArmy) m_pSelectedArmy = nullptr;
  DeleteArmySprites(pArmy);
}

CDDSprite* CDDModeWrld::GetArmyIconSprite(const CWorldArmy* pArmy) const {
  if (!pArmy || !m_pScene || m_pScene->m_nType != SCENE_TYPE_SCROLL) return nullptr;
  if (pArmy->m_nType == WORLD_ARMY_TYPE_LAND)
    return m_pScene->GetSprite(pArmy->m_nID + SPRITE_ARMY_LAND_ICON);
  if (pArmy->m_nType == WORLD_ARMY_TYPE_FLEET)
    return m_pScene->GetSprite(pArmy->m_nID + SPRITE_ARMY_FLEET_ICON);
  return nullptr;
}

void CDDModeWrld::DeleteArmySprites(const CWorldArmy* pArmy) {
  if (!pArmy || !m_pScene || m_pScene->m_nType != SCENE_TYPE_SCROLL) return;
  const int32_t nID = pArmy->m_nID;
  auto erase = [this](int32_t nSpriteID) {
    // Few armies have every sprite, so each id is looked up first and a missing one is passed
    // over.
    if (m_pScene->GetSprite(nSpriteID)) m_pScene->DeleteSprite(nSpriteID, true);
  };
  erase(nID + SPRITE_ARMY_MARKER);
  if (pArmy->m_nType != WORLD_ARMY_TYPE_FLEET) erase(nID + SPRITE_ARMY_BASE);
  if (CDDSprite* pIcon = GetArmyIconSprite(pArmy)) erase(pIcon->m_nID);
  for (int32_t nBase : kArmyEffectSprites) erase(nID + nBase);
  erase(nID + SPRITE_ARMY_SUPPLY);
  erase(nID + SPRITE_ARMY_MULTIPLE);
  erase(nID + SPRITE_ARMY_COMPUTER);
  erase(nID + SPRITE_ARMY_INDICATOR);
  erase(nID + SPRITE_ARMY_BANNER);
}

CPoint2i CDDModeWrld::GetMiniMapSize() {
  return GAME_GetVariant() == EGameVariant::Ozul ? CPoint2i(521, 150) : CPoint2i(218, 156);
}

bool CDDModeWrld::InitCampaignData() {
  switch (m_worldinfo.m_eEntryKind) {
    case WORLD_ENTRY_SAVED_GAME:
      if (m_worldinfo.m_pSavedGame) LoadCampaignFromFile(m_worldinfo.m_pSavedGame->m_nFileID);
      break;
    case WORLD_ENTRY_NEW_CAMPAIGN:
      if (m_worldinfo.m_ppNewCampaign) AdoptCampaign(*m_worldinfo.m_ppNewCampaign);
      // The slot handed over may hold null, so the campaign is tested again after adoption.
      if (m_pCampaignData) m_pCampaignData->BeginNewCampaign();
      break;
    case WORLD_ENTRY_CONTINUED:
      if (m_worldinfo.m_ppContinuedCampaign) AdoptCampaign(*m_worldinfo.m_ppContinuedCampaign);
      break;
    case WORLD_ENTRY_BATTLE_RETURN:
      AdoptCampaign(m_worldinfo.m_pCampaignData);
      break;
    default:
      break;
  }
  // The pointer decides, not the load's result, which is true even for a file that opened but held
  // no usable campaign. When nothing was adopted, the answer tells of a campaign held before.
  return m_pCampaignData != nullptr;
}

bool CDDModeWrld::LoadCampaignFromFile(int32_t nFileId) {
  return LoadCampaignFromPath(FILE_GetFileName(nFileId).c_str());
}

bool CDDModeWrld::LoadCampaignFromPath(const char* pszPath) {
  // The old campaign goes before the read, so a failed load leaves the screen with none.
  AdoptCampaign(nullptr);
  CCampaignData* pCampaign = nullptr;
  const bool bOpened = CAMPAIGN_ReadCampaignFile(pszPath, m_worldinfo.m_nCampaignID, &pCampaign);
  if (pCampaign) AdoptCampaign(pCampaign);
  return bOpened;
}

bool CDDModeWrld::SaveCampaignToFile(int32_t nFileId) {
  return SaveCampaignToPath(FILE_GetFileName(nFileId).c_str());
}

bool CDDModeWrld::SaveCampaignToPath(const char* pszPath) {
  return m_pCampaignData && pszPath && CAMPAIGN_WriteCampaignFile(*m_pCampaignData, pszPath);
}

int32_t CDDModeWrld::GetActiveNationID() const {
  return m_pCampaignData ? m_pCampaignData->m_nCurrentNationID : -1;
}

CNation* CDDModeWrld::FindNation(int32_t nNationID) const {
  if (!m_pCampaignData) return nullptr;
  for (CNation* pNation : m_pCampaignData->m_nationList.m_lstNations)
    if (pNation && pNation->m_nID == nNationID) return pNation;
  return nullptr;
}

CWrldInfluenceMap* CDDModeWrld::GetInfluenceMap() const {
  // The address points into the campaign and is valid only until another is adopted or this one is
  // deleted.
  return m_pCampaignData ? &m_pCampaignData->m_influenceMap : nullptr;
}

CPathMapInformation* CDDModeWrld::GetPathTable() const {
  return m_pCampaignData ? &m_pCampaignData->m_landPathMap : nullptr;
}

int32_t CDDModeWrld::GetPlayerNationID() const {
  return m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
}
