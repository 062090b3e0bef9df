/*
 * Keeps the state shared by the mission screens and moves the campaign on to the next screen. A
 * leaving screen goes through StartLeaving, which stores the action and restarts the clock;
 * SpecificAction calls AnimateBackground on each pass, and DispatchPending then carries the action
 * out through SignalModeChange. SignalModeChange first has BuildNextModeData pack the payload, so
 * a refused change leaves the screen running. The campaign has one owner at a time: the mission
 * record holds it until a payload takes it and the held pointer is nulled, and the destructor
 * deletes whatever is still held.
 */
#include "menus/DDModeMission.h"

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "command/FormationSet.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "menus/DDModeCMenu.h"
#include "menus/records/DebriefInfo.h"
#include "menus/records/WorldInfo.h"
#include "nations/EventQueue.h"
#include "nations/Nation.h"
#include "platform/Clock.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {

bool IsMissionClassicMapVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

}  // namespace

CDDModeMission::CDDModeMission(CDDInterModeDataObj* pData) {
  // A null or foreign record fails the cast: the screen then keeps a default mission record and
  // only logs the error.
  if (auto* pInfo = dynamic_cast<CMissionInfo*>(pData))
    m_MissionInfo = *pInfo;
  else
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
  delete pData;  // the campaign and the load request are the screen's now
  m_bEscMenuAllowed = false;  // Esc leaves the screen first
  m_dwAnimStart = plat::GetTime();
  SetModeId(MODE_MISSION);
}

CDDModeMission::~CDDModeMission() {
  CDDModeMission::Release();
  // A campaign the screen still holds went to no next screen (back to the campaign selection,
  // the game closed): it goes with the screen.
  delete m_MissionInfo.m_pCampaignData;
  m_MissionInfo.m_pCampaignData = nullptr;
}

// Both pointers are nulled after their delete, so a second call, such as the destructor's after an
// earlier Release, does nothing.
void CDDModeMission::Release() {
  DeleteScene();
  delete[] m_MissionInfo.m_pLoadRequest;
  m_MissionInfo.m_pLoadRequest = nullptr;
}

// Replaces any scene already there. When the background fails to load, the new scene object stays
// in place until DeleteScene or Release removes it.
bool CDDModeMission::CreateScene(const std::string& strBackground) {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  return m_pStaticScene->NewBackground(strBackground.c_str()) != nullptr;
}

void CDDModeMission::DeleteScene() {
  // The base's scene pointer is an alias of the static scene and must not outlive it; a different
  // scene set there is left alone. The hovered sprite is dropped too, since it may belong to the
  // deleted scene.
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

int32_t CDDModeMission::GetStartCampaignId() const {
  if (!IsMissionClassicMapVariant()) return 0;
  return m_MissionInfo.m_nCampaignId == -1 ? 1 : m_MissionInfo.m_nCampaignId;
}

void CDDModeMission::StartLeaving(int32_t nAction) {
  m_nPendingAction = nAction;
  m_dwAnimStart = plat::GetTime();
  m_bShown = false;
}

HRESULT CDDModeMission::SpecificAction() {
  AnimateBackground();
  // Runs after the animation on every pass, so the selected sprite returns to column 2 even if a
  // hover or another handler changed it in between; -1 means nothing is selected.
  if (m_pScene && m_nSelectedSprite != -1)
    if (CDDSprite* p = m_pScene->GetSprite(m_nSelectedSprite)) p->SetColumn(2);
  return CDDMode::SpecificAction();
}

LRESULT CDDModeMission::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeMission::HandleMessage\n");
  // Esc only starts the leaving; the menu opens from DispatchPending once the animation reports
  // that the screen has gone.
  if (nMessage == plat::WM_KEYDOWN && wParam == plat::VK_ESCAPE) StartLeaving(MISSION_ACTION_PAUSE_MENU);
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeMission::HandleEscMenuClosing(CDDDialog* pMenu) {
  CDDMode::HandleEscMenuClosing(pMenu);
  // The picture is put back above the screen, and the restarted clock with m_bShown set lets it
  // slide in again as on arrival.
  if (m_pScene)
    if (CDDSprite* p = m_pScene->GetSprite(MISSION_SLIDING_BACKGROUND)) p->SetPosition(0, -1000, false);
  m_bShown = true;
  m_nPendingAction = MISSION_ACTION_NONE;
  m_dwAnimStart = plat::GetTime();
}

void CDDModeMission::DispatchPending(int nStoryMode) {
  switch (m_nPendingAction) {
    case MISSION_ACTION_SELECTION:
      SignalModeChange(MODE_CMENU);
      break;
    case MISSION_ACTION_WORLD_MAP:
      SignalModeChange(MODE_WRLD);
      break;
    case MISSION_ACTION_PAUSE_MENU:
      m_nPendingAction = MISSION_ACTION_NONE;  // the menu opens once; its closing shows the screen
      (void)OpenEscMenu(GAME_GetVariant() == EGameVariant::Ulvo, false, true);
      break;
    case MISSION_ACTION_STORY:
      SignalModeChange(nStoryMode);
      break;
    default:
      break;
  }
}

CCampaignData* CDDModeMission::ReadStartCampaign(int32_t nCampaignId) {
  return CCampaignDataList::ReadOne(CMENU_GetStartMasterListPath().c_str(), nCampaignId);
}

CDDInterModeData* CDDModeMission::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  // The payload must be ready before the loading screen appears: when it is refused, null goes
  // back and nothing visible has changed.
  if (!BuildNextModeData(nNextMode)) return nullptr;
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}

void CDDModeMission::ReadCampaignFormationSet(CCampaignData& c) {
  auto pSet = std::make_shared<CFormationSet>();
  CFileStream fs;
  // A missing or broken file leaves the campaign with an empty set, and the log says so.
  if (!FILE_Open(fs, 3726, "rb") || !pSet->Read(fs))
    LogMessage(LOG_ERROR, "CDDModeMission - the default formation lists could not be read\n");
  c.m_pFormationSet = std::move(pSet);
}

bool CDDModeMission::BuildWorldMapData() {
  // A reference to the record's own pointer, so that nulling it here also keeps the destructor
  // from deleting a campaign that was given away.
  CCampaignData*& pHeld = m_MissionInfo.m_pCampaignData;
  const int32_t nStartId = GetStartCampaignId();
  // The held campaign goes on unless the player chose another one of the list.
  if (pHeld && pHeld->m_nCampaignID != m_MissionInfo.m_nCampaignId && m_MissionInfo.m_nCampaignId != -1) {
    delete pHeld;
    pHeld = nullptr;
  }
  if (!pHeld) pHeld = ReadStartCampaign(nStartId);
  if (!pHeld) {
    RefuseModeChange("the start master list holds no such campaign");
    return false;
  }
  CCampaignData& c = *pHeld;
  ReadCampaignFormationSet(c);
  const int32_t nDifficulty = GetChosenDifficulty();
  // -1 means the screen offers no choice, and the campaign keeps the difficulty it was read with.
  if (IsMissionClassicMapVariant() && nDifficulty != -1) c.SetDifficulty(nDifficulty);
  c.m_nPlayerNationID = m_MissionInfo.m_nNationId;
  c.m_nCurrentNationID = m_MissionInfo.m_nNationId;
  // The nation records come with their own control flag; the chosen one must be taken from the
  // computer.
  if (CNation* pNation = c.m_nationList.GetNationByID(m_MissionInfo.m_nNationId)) pNation->m_bAIControlled = false;
  // Every castle starts the campaign half content in each respect, its order drawn anew.
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    // Special castles keep the values they were read with.
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    pCastle->m_dTaxContentment = 0.5;
    pCastle->m_dOrderSafety = 0.5;
    pCastle->m_dOrderFaith = 0.5;
    pCastle->m_nPublicOrder = RandomInt(60, 100, 0, __FILE__, __LINE__);
  }
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_NEW_CAMPAIGN;
  pInfo->m_nCampaignID = nStartId;
  // The record gets a heap cell with a copy of the pointer, so clearing pHeld on the next line
  // does not empty it. The cell has to be filled before that.
  pInfo->m_ppNewCampaign = new CCampaignData*(pHeld);
  pHeld = nullptr;  // the campaign map owns it now
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  return true;
}

// Decides per mode who gets the campaign: the world map, event and debriefing payloads take it,
// the main menu has it deleted here, and for the selection it stays held until the destructor.
// Only the world map can refuse; a mode without a payload still returns true.
bool CDDModeMission::BuildNextModeData(int nNextMode) {
  CDDInterModeDataObj* pPayload = nullptr;
  CCampaignData*& pHeld = m_MissionInfo.m_pCampaignData;
  switch (nNextMode) {
    case MODE_WRLD:
      return BuildWorldMapData();
    case MODE_CMENU: {
      auto* pInfo = new CCampaignInfo;
      pInfo->m_nGameKind = m_MissionInfo.m_nGameKind;
      pPayload = pInfo;
      break;
    }
    case MODE_MENU:
      delete pHeld;
      pHeld = nullptr;
      break;
    case MODE_EVENT: {
      // An event without a held campaign starts from campaign 0 of the start list.
      if (!pHeld) pHeld = ReadStartCampaign(0);
      auto* pInfo = new CEventInfo;
      pInfo->m_pCampaignData = pHeld;
      pHeld = nullptr;
      pPayload = pInfo;
      break;
    }
    case MODE_DEBRIEF:
      // Without a campaign the debriefing gets no payload, yet the mode change goes ahead.
      if (pHeld) {
        auto* pInfo = new CDebriefInfo;
        pInfo->m_pCampaignData = pHeld;
        pHeld = nullptr;
        pPayload = pInfo;
      }
      break;
    default:
      break;
  }
  if (pPayload) {
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pPayload);
  }
  return true;
}

// Clearing the action keeps the next pass from trying the same change again, and m_bShown with a
// fresh clock brings the screen back.
void CDDModeMission::RefuseModeChange(const char* pszReason) {
  CMENU_ReportNoCampaign("CDDModeMission::SignalModeChange", pszReason);
  m_bShown = true;
  m_nPendingAction = MISSION_ACTION_NONE;
  m_dwAnimStart = plat::GetTime();
}
