/*
 * Holds what the story-event screens share: taking over the campaign, storing the player's answer
 * in it and passing it on. The constructor copies the incoming record, after which m_EventInfo
 * holds the campaign. SignalModeChange either deletes it on the way to the menu or moves it into a
 * CDebriefInfo, and clears the pointer both times so that the destructor cannot delete it again.
 */
#include "menus/DDModeEvent.h"

#include "campaign/CampaignData.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/records/DebriefInfo.h"
#include "platform/WinMessages.h"
#include "dialogs/DialogParts.h"
#include "shell/CursorStyles.h"
#include "shell/ModeIds.h"

CDDModeEvent::CDDModeEvent(CDDInterModeDataObj* pData) {
  // The cast gives null for a record of another kind and for no record at all; both are logged and
  // leave m_EventInfo as it was constructed.
  if (auto* pInfo = dynamic_cast<CEventInfo*>(pData))
    m_EventInfo = *pInfo;
  else
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
  delete pData;  // the campaign is the screen's now
  SetModeId(MODE_EVENT);
}

CDDModeEvent::~CDDModeEvent() {
  DeleteScene();
  delete m_EventInfo.m_pCampaignData;  // still here only when no screen took it over
}

void CDDModeEvent::Release() { DeleteScene(); }

// m_pScene is the same object and m_pHoveredSprite may point into it, so both are cleared along
// with the scene. Repeated calls do no harm, as when Release is followed by the destructor.
void CDDModeEvent::DeleteScene() {
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

int32_t CDDModeEvent::LastMission() const { return GetCampaign() ? GetCampaign()->m_nMissionNumber : -1; }

LRESULT CDDModeEvent::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                            LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeEvent::SpecificHandleMessage\n");
  if (nMessage == plat::WM_LBUTTONUP && m_pScene && GetCampaign()) {
    const CPoint2i pt = DLG_MousePoint(lParam);
    const CDDSprite* pLeft = m_pScene->GetSprite(EVENT_LEFT_ANSWER);
    const CDDSprite* pRight = m_pScene->GetSprite(EVENT_RIGHT_ANSWER);
    // The branch is 1 for the left answer and 2 for the right; a click elsewhere leaves it alone.
    // The debriefing passes it to MISSION_GetNextMission.
    if (pLeft && pLeft->HitTest(pt, false, false, false)) GetCampaign()->m_nMissionBranch = 1;
    if (pRight && pRight->HitTest(pt, false, false, false)) GetCampaign()->m_nMissionBranch = 2;
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

CDDInterModeData* CDDModeEvent::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (nNextMode == MODE_MENU) {
    delete m_EventInfo.m_pCampaignData;
    m_EventInfo.m_pCampaignData = nullptr;
  } else if (nNextMode == MODE_DEBRIEF) {
    auto* pInfo = new CDebriefInfo;
    pInfo->m_pCampaignData = m_EventInfo.m_pCampaignData;
    m_EventInfo.m_pCampaignData = nullptr;  // the debriefing's now
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pInfo);
  }
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}
