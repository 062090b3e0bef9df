/*
 * Carries the campaign from the previous screen's record until it is handed on, and turns the
 * Escape key or a click on OK into a request for the battle. Both inputs end in SignalModeChange,
 * which is virtual, so a derived screen can act first. For a battle, HandleEngagementData must
 * succeed before the mode change is passed to the base class; otherwise the player is told why and
 * the screen stays.
 */
#include "menus/DDModeDebrief.h"

#include "campaign/CampaignData.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/ModeIds.h"

namespace {
// The debrief id of a screen that keeps the random streams as they are.
constexpr int32_t kDebriefKeepsRandomStreams = 2;
// Error boxes are shown to the player, so their log lines are always kept.
constexpr uint32_t kDebriefMessageBoxLogLevel = 101;
}  // namespace

CDDModeDebrief::CDDModeDebrief(CDDInterModeDataObj* pData) {
  // The cast gives null for a null pointer as well as for a record of another type; both are
  // logged and leave m_DebriefInfo at its defaults.
  if (auto* pInfo = dynamic_cast<CDebriefInfo*>(pData))
    m_DebriefInfo.CopyFrom(*pInfo);
  else
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
  delete pData;  // the campaign is the screen's now
  SetModeId(MODE_DEBRIEF);
  if (m_DebriefInfo.m_nDebriefID != kDebriefKeepsRandomStreams)
    SeedRandomStream(0, static_cast<uint32_t>(plat::GetLocalSeconds()));
}

CDDModeDebrief::~CDDModeDebrief() {
  DeleteScene();
  delete m_DebriefInfo.m_pCampaignData;  // still here only when no screen took it over
}

void CDDModeDebrief::Release() { DeleteScene(); }

void CDDModeDebrief::DeleteScene() {
  // m_pScene can be an alias of the owned scene, so it is cleared before the delete. The nulls
  // also let the destructor run this again after Release.
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

int32_t CDDModeDebrief::Mission() const { return GetCampaign() ? GetCampaign()->m_nMissionStep : -1; }

void CDDModeDebrief::StartBattle() { SignalModeChange(MODE_TCTC); }

LRESULT CDDModeDebrief::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeDebriefMenu::HandleMessage\n");
  if (nMessage == plat::WM_KEYDOWN && wParam == 27) {
    StartBattle();
  } else if (nMessage == plat::WM_LBUTTONUP && m_pScene) {
    if (CDDSprite* pOK = m_pScene->GetSprite(DEBRIEF_OK_BUTTON)) {
      // A release counts only if the button is still at column 1 and the point lies on it;
      // elsewhere it merely resets the button.
      if (pOK->GetColumn() == 1 && pOK->HitTest(DLG_MousePoint(lParam), false, false, false)) StartBattle();
      pOK->SetColumn(0);
    }
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

CDDInterModeData* CDDModeDebrief::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  // Both ways out below pop this cursor again; a new early return has to do the same.
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (nNextMode == MODE_TCTC) {
    std::string strReason;
    if (!HandleEngagementData(strReason)) {
      // Without this battle's record the deployment screen would start a stale saved one.
      LogMessage(LOG_ERROR, "CDDModeDebrief::SignalModeChange - %s: the debriefing stays\n", strReason.c_str());
      if (g_pRenderer) g_pRenderer->PopCursor();
      const std::string strText = "The battle cannot be set up: " + strReason + ".";
      plat::MessageBox(nullptr, strText.c_str(), "Dravolen - Error", plat::MB_OK, kDebriefMessageBoxLogLevel);
      return nullptr;
    }
  } else if (nNextMode == MODE_MENU) {
    // The null keeps the destructor from deleting the campaign a second time.
    delete m_DebriefInfo.m_pCampaignData;
    m_DebriefInfo.m_pCampaignData = nullptr;
  }
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}
