/*
 * Runs the screen on which a campaign starts: panels slide in, a click picks a campaign or a
 * nation, and the panels slide out before the choice takes effect. Clicks and Esc record
 * m_nPendingAction and start the slide; DispatchPending carries the action out. A mode change
 * first builds the next screen's record in BuildNextModeData and is refused when the mission
 * screen would get no campaign, in which case the panels slide back in.
 */
#include "menus/DDModeCMenu.h"

#include <set>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

// Boxes shown to the player are always logged.
constexpr uint32_t kCMenuMessageBoxLogLevel = 101;

// In these variants a whole panel is the button and stands for a campaign; in the others each
// panel has an OK button and stands for a nation.
bool IsCMenuChoiceByCampaign() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

}  // namespace

std::string CMENU_GetStartMasterListPath() {
  return FILE_AddVariantFolder("data\\wrld\\wrld_data_CampaignStartMasterList.ste");
}

// pszWhere goes to the log alone; the player sees only the reason, set into a sentence, so it must
// read on from "cannot be started: " and carry no full stop.
void CMENU_ReportNoCampaign(const char* pszWhere, const char* pszReason) {
  LogMessage(LOG_ERROR, "%s - %s: the screen stays\n", pszWhere, pszReason);
  const std::string strText = std::string("The campaign cannot be started: ") + pszReason + ".";
  plat::MessageBox(nullptr, strText.c_str(), "Dravolen - Error", plat::MB_OK, kCMenuMessageBoxLogLevel);
}

// Takes over pData and deletes it, keeping just the game kind; a record of another type leaves the
// default kind.
CDDModeCMenu::CDDModeCMenu(CDDInterModeDataObj* pData) {
  if (pData) {
    if (auto* pInfo = dynamic_cast<CCampaignInfo*>(pData)) m_CampaignInfo.m_nGameKind = pInfo->m_nGameKind;
    delete pData;
  } else {
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
  }
  m_bEscMenuAllowed = false;  // Esc slides the panels out first
  m_dwAnimStart = plat::GetTime();
  SetModeId(MODE_CMENU);
}

CDDModeCMenu::~CDDModeCMenu() { DeleteScene(); }

void CDDModeCMenu::Release() { DeleteScene(); }

bool CDDModeCMenu::CreateScene() {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  const std::string strPath = FILE_AddVariantFolder("images\\menu\\Menu_Bkgnd.bmp");
  return m_pStaticScene->NewBackground(strPath.c_str()) != nullptr;
}

void CDDModeCMenu::DeleteScene() {
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
  m_pReturnButton = nullptr;
}

void CDDModeCMenu::LoadArrivalSound() {
  if (g_pSoundX)
    g_pSoundX->NewSound(FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
                        CMENU_SOUND_ARRIVAL);
}

// The caller sets m_nPendingAction as well, since this only restarts the timing. Clearing m_bShown
// also blocks the Return button during the slide.
void CDDModeCMenu::StartSlideOut() {
  m_bShown = false;
  for (uint32_t& d : m_adwSlideMs) d = CMENU_SLIDE_OUT_MS;
  m_dwAnimStart = plat::GetTime();
}

HRESULT CDDModeCMenu::SpecificAction() {
  AnimatePanels();
  return CDDMode::SpecificAction();
}

// The mode changes leave the action pending; when one is refused, RefuseModeChange clears it
// through SlideIn.
void CDDModeCMenu::DispatchPending() {
  switch (m_nPendingAction) {
    case CMENU_ACTION_MAIN_MENU:
      SignalModeChange(MODE_MENU);
      break;
    case CMENU_ACTION_MISSION:
      SignalModeChange(MODE_MISSION);
      break;
    case CMENU_ACTION_PAUSE_MENU:
      m_nPendingAction = CMENU_ACTION_NONE;  // the menu opens once; its closing slides back in
      (void)OpenEscMenu(false, false, 1);
      break;
    default:
      break;
  }
}

LRESULT CDDModeCMenu::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                            LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeCMenu::HandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_KEYDOWN && wParam == plat::VK_ESCAPE) {
    StartSlideOut();
    m_nPendingAction = CMENU_ACTION_PAUSE_MENU;
  } else if (nMessage == plat::WM_LBUTTONUP && m_pScene) {
    const EGameVariant v = GAME_GetVariant();
    const bool bByPanel = IsCMenuChoiceByCampaign();
    for (int i = 0; i < CMENU_PANEL_COUNT; ++i) {
      bool bHit = false;
      if (bByPanel) {
        const CDDSprite* pPanel = m_pScene->GetSprite(CMENU_FIRST_PANEL + i);
        bHit = pPanel && pPanel->HitTest(pt, true, false, false);
        // Panel 0 means campaign 1 and panel 2 campaign 3; under Ozul each panel means campaign 0.
        if (bHit && m_CampaignInfo.m_nGameKind == 1)
          m_nChosenCampaign = v == EGameVariant::Ozul ? 0 : i + 1;
      } else {
        const CDDSprite* pOk = m_pScene->GetSprite(CMENU_FIRST_OK + i);
        // Pressed: the OK's press cell, or the roll-over's pressed cell once the press reached it.
        bHit = pOk && pOk->GetColumn() != 0 && pOk->HitTest(pt, true, false, false);
        // Nation ids in panel order: the second OK picks nation 9.
        static const int32_t kNations[CMENU_PANEL_COUNT] = {12, 9, 22};
        if (bHit && m_CampaignInfo.m_nGameKind == 1) m_nChosenNation = kNations[i];
      }
      if (bHit) {
        StartSlideOut();
        m_nPendingAction = CMENU_ACTION_MISSION;
        break;
      }
    }
    if (m_pReturnButton && m_pReturnButton->IsPressed() && m_pReturnButton->HitTest(pt, true, false, false) &&
        m_bShown) {
      StartSlideOut();
      m_nPendingAction = CMENU_ACTION_MAIN_MENU;
    }
    // Comes after the hit tests because they read the column as the pressed mark.
    for (int i = 0; i < CMENU_PANEL_COUNT; ++i)
      if (CDDSprite* p = m_pScene->GetSprite((bByPanel ? CMENU_FIRST_PANEL : CMENU_FIRST_OK) + i)) p->SetColumn(0);
    if (m_pReturnButton) m_pReturnButton->SetPressed(false);
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// The panels slid out before the menu opened, so they have to return once it closes.
void CDDModeCMenu::HandleEscMenuClosing(CDDDialog* pMenu) {
  CDDMode::HandleEscMenuClosing(pMenu);
  SlideIn();
}

// Staggers the arrivals by a second per panel and rearms the arrival sounds. Also drops the
// pending action, so a slide that is turned back leads nowhere.
void CDDModeCMenu::SlideIn() {
  m_adwSlideMs[0] = 1000;
  m_adwSlideMs[1] = 2000;
  m_adwSlideMs[2] = 3000;
  for (bool& b : m_abArrivalPlayed) b = false;
  m_bShown = true;
  m_nPendingAction = CMENU_ACTION_NONE;
  m_dwAnimStart = plat::GetTime();
}

// The order of the tests matters: no campaign is read when mode changes are barred, and the
// loading screen appears only once the record is complete.
CDDInterModeData* CDDModeCMenu::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed || !BuildNextModeData(nNextMode)) return nullptr;
  return ChangeMode(nNextMode);
}

CDDInterModeData* CDDModeCMenu::ChangeMode(int nNextMode) {
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  // The qualified call reaches the base class; an unqualified one would come back to the override
  // above and build the record again.
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}

CCampaignData* CDDModeCMenu::ReadStartCampaign(int32_t nCampaignId) {
  return CCampaignDataList::ReadOne(CMENU_GetStartMasterListPath().c_str(), nCampaignId);
}

// Answers false only when the mission screen lacks its campaign. Other targets may get a record
// with a null campaign. A game kind other than 1 or 3, or a missing campaign choice in the last
// branch, builds no record yet still answers true.
bool CDDModeCMenu::BuildNextModeData(int nNextMode) {
  CDDInterModeDataObj* pPayload = nullptr;
  const EGameVariant v = GAME_GetVariant();
  // Only the mission screen needs the campaign; the main menu deletes what it is given.
  const bool bNeedsCampaign = nNextMode == MODE_MISSION;
  if (m_CampaignInfo.m_nGameKind == 3) {
    CCampaignData* pCampaign = ReadStartCampaign(0);
    if (!pCampaign && bNeedsCampaign) {
      RefuseModeChange("the start master list holds no campaign 0");
      return false;
    }
    auto* pInfo = new CMissionInfo;
    pInfo->m_nGameKind = 3;
    pInfo->m_nNationId = m_nChosenNation;
    pInfo->m_pCampaignData = pCampaign;
    if (pCampaign) pCampaign->m_nPlayerNationID = m_nChosenNation;
    pPayload = pInfo;
  } else if (m_CampaignInfo.m_nGameKind == 1) {
    const bool bSecondMap = v == EGameVariant::Brask && !g_bBuildClassicWorldMap;
    if (bSecondMap) {
      // The second campaign map takes the campaign on the way past the nation choice.
      CCampaignData* pCampaign = ReadStartCampaign(0);
      if (!pCampaign && bNeedsCampaign) {
        RefuseModeChange("the start master list holds no campaign 0");
        return false;
      }
      auto* pInfo = new CWorldInfo;
      pInfo->m_eEntryKind = WORLD_ENTRY_NEW_CAMPAIGN;
      pInfo->m_pCampaignData = pCampaign;
      if (pCampaign) {
        pCampaign->m_nPlayerNationID = m_nChosenNation;
        // The player's nation must leave computer control; the lookup may find no such nation.
        if (CNation* pNation = pCampaign->m_nationList.GetNationByID(m_nChosenNation))
          pNation->m_bAIControlled = false;
      }
      pPayload = pInfo;
    } else if (v == EGameVariant::Irda || v == EGameVariant::Ulvo) {
      // The nation choice works on a campaign: the panels' nations all play campaign 0.
      CCampaignData* pCampaign = ReadStartCampaign(0);
      if (!pCampaign && bNeedsCampaign) {
        RefuseModeChange("the start master list holds no campaign 0");
        return false;
      }
      auto* pInfo = new CMissionInfo;
      pInfo->m_nGameKind = 1;
      pInfo->m_nNationId = m_nChosenNation;
      pInfo->m_nSecondId = 0;
      pInfo->m_pCampaignData = pCampaign;
      // -1 tells that no campaign came along, which happens only on the way to a mode other than
      // the mission.
      pInfo->m_nCampaignId = pCampaign ? 0 : -1;
      pPayload = pInfo;
    } else if (m_nChosenCampaign != -1) {
      // The remaining variants read the campaign of the clicked panel itself, so the choice
      // doubles as the id for the next screen.
      CCampaignData* pCampaign = ReadStartCampaign(m_nChosenCampaign);
      if (!pCampaign && bNeedsCampaign) {
        RefuseModeChange("the start master list holds no such campaign");
        return false;
      }
      auto* pInfo = new CMissionInfo;
      pInfo->m_nGameKind = 1;
      pInfo->m_pCampaignData = pCampaign;
      pInfo->m_nCampaignId = m_nChosenCampaign;
      pPayload = pInfo;
    }
  }
  if (pPayload) {
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pPayload);
  }
  return true;
}

// A refusal comes after the slide-out, so without SlideIn the screen would stay bare.
void CDDModeCMenu::RefuseModeChange(const char* pszReason) {
  CMENU_ReportNoCampaign("CDDModeCMenu::BuildNextModeData", pszReason);
  SlideIn();
}
