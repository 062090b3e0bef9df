// The Irda main menu: one pop-up picture with six command buttons slides in from the left; an
// action waits until it has slid out again.
#include <string>

#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgOptionsIrda.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "menus/DDModeMenu.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

// The start lies 800 pixels left of the rest position, and AnimateMenu computes x as elapsed
// milliseconds minus 800, so this x, the slide time and that literal must change together.
const CPoint2i kIrdaPopupStart(-800, 12);
constexpr uint32_t kIrdaPopupSlideMs = 800;
constexpr int kIrdaPopupSound = 19;
constexpr int32_t kIrdaButtonOffsetX = 112;

// Row i belongs to the button with sprite id i, so the rows must keep the order of the button ids;
// column 0 is the raised caption, column 1 the pressed one.
const char* const kIrdaLabelKeys[MENU_BUTTON_COUNT][2] = {
    {"LOCALTEXT_Irda_MENU_NEWCAMPAIGN_UP", "LOCALTEXT_Irda_MENU_NEWCAMPAIGN_DN"},
    {"LOCALTEXT_Irda_MENU_LOAD_UP", "LOCALTEXT_Irda_MENU_LOAD_DN"},
    {"LOCALTEXT_Irda_MENU_REPLAYS_UP", "LOCALTEXT_Irda_MENU_REPLAYS_DN"},
    {"LOCALTEXT_Irda_MENU_OPTIONS_UP", "LOCALTEXT_Irda_MENU_OPTIONS_DN"},
    {"LOCALTEXT_Irda_MENU_CREDITS_UP", "LOCALTEXT_Irda_MENU_CREDITS_DN"},
    {"LOCALTEXT_Irda_MENU_EXIT_UP", "LOCALTEXT_Irda_MENU_EXIT_DN"},
};

}  // namespace

CDDModeMenuIrda::CDDModeMenuIrda(CDDInterModeDataObj* pData) : CDDModeMenu(pData) {}

HRESULT CDDModeMenuIrda::Init() {
  m_MenuInfo.m_nGameKind = LOADGAME_PURPOSE_CAMPAIGN;
  if (!CreateScene()) return E_FAIL;
  const auto V = [](const char* pszRel) { return std::string(FILE_AddVariantFolder(pszRel)); };
  CDDImageSet* pButtons = m_pStaticScene->NewImageSet(
      V("images\\menu\\Menu_btn_menuItem.bmp").c_str(), 1, 1, 2, nullptr, true);
  m_pStaticScene->NewImageSet(V("images\\cmn\\cmn_btn_ok.bmp").c_str(), 0, 1, 2, nullptr, true);
  CDDSprite* pPopup =
      m_pStaticScene->NewSprite3(V("images\\menu\\Menu_Main.bmp").c_str(), 2, MENU_POPUP, 1, 1,
                                 kIrdaPopupStart.m_nX, kIrdaPopupStart.m_nY, 1, true);
  const int32_t x = pPopup ? pPopup->m_nX : kIrdaPopupStart.m_nX;
  for (int32_t i = 0; i < MENU_BUTTON_COUNT; ++i) {
    CDDCmdBtn* pButton =
        m_pStaticScene->NewCmb1(pButtons, i, x + kIrdaButtonOffsetX, 12 + 100 + 70 * i, 2);
    if (!pButton) continue;
    // The captions are copies under ids of their own: button 2 has its raised caption under 9 and
    // its pressed one under 2. With six buttons the ranges 7 to 12 and 0 to 5 cannot collide.
    CTextBlock* pUp = DLG_CopyTextBlock(DLG_GetTextBlockByTag(kIrdaLabelKeys[i][0]), 7 + i);
    CTextBlock* pDown = DLG_CopyTextBlock(DLG_GetTextBlockByTag(kIrdaLabelKeys[i][1]), i);
    DLG_SetButtonCaptions(pButton, pDown, pUp, CPoint2i(0, 5));
    pButton->SetPressed(false);
  }
  if (g_pDPlayManager) (void)GAME_ReinitDirectPlay();  // logs a failure itself
  ClearHostList();
  ShowVersionLabel();
  RepairFormationDatabase();
  // The clock starts after the loading above, so time spent there does not eat into the slide.
  m_dwAnimStart = plat::GetTime();
  return 0;
}

// The position comes from the elapsed time, not from a step per call, so a slow frame only makes a
// bigger jump. The call that reaches the end merely places the sprites; the next one finds the
// picture at rest and passes the pending action to Dispatch.
void CDDModeMenuIrda::AnimateMenu() {
  CDDSprite* pPopup = m_pScene ? m_pScene->GetSprite(MENU_POPUP) : nullptr;
  if (!pPopup) return;
  if ((m_bShown && pPopup->m_nX >= 0) || (!m_bShown && pPopup->m_nX <= -pPopup->m_nWidth)) {
    Dispatch(m_nPendingAction);
    return;
  }
  const uint32_t dwElapsed = plat::GetTime() - m_dwAnimStart;
  int32_t x = 0;
  if (m_bShown) {
    // Entering runs from -800 at 0 ms over -500 at 300 ms to 0 at 800 ms; no earlier time gives 0,
    // so x == 0 marks the arrival.
    x = dwElapsed < kIrdaPopupSlideMs ? static_cast<int32_t>(dwElapsed) - 800 : 0;
    if (x == 0 && !m_bPopupSoundPlayed && g_pSoundX) {
      g_pSoundX->NewSound(
          FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
          kIrdaPopupSound);
      g_pSoundX->Play(kIrdaPopupSound, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
    }
    if (x == 0) m_bPopupSoundPlayed = true;
  } else {
    m_bPopupSoundPlayed = false;
    // The last step jumps to exactly minus the width, which meets the rest test above whatever the
    // picture's size.
    x = dwElapsed < kIrdaPopupSlideMs ? -static_cast<int32_t>(dwElapsed) : -pPopup->m_nWidth;
  }
  pPopup->SetX(x);
  for (int32_t i = 0; i < MENU_BUTTON_COUNT; ++i)
    if (CDDSprite* p = m_pScene->GetSprite(i)) p->SetX(x + kIrdaButtonOffsetX);
}

void CDDModeMenuIrda::Dispatch(int32_t nAction) {
  if (DispatchCommon(nAction)) return;
  switch (nAction) {
    case MENU_ACTION_LOAD: {
      auto* pLoad = new CDDDlgLoadGameIrda;
      pLoad->m_nPurpose = m_MenuInfo.m_nGameKind;
      NewDialog(pLoad);
      break;
    }
    case MENU_ACTION_OPTIONS:
      NewDialog(new CDDDlgOptionsIrda);
      break;
    case MENU_ACTION_REPLAYS:
      OpenReplayPicker();
      break;
    default:
      break;
  }
}

void CDDModeMenuIrda::ResetPopup() {
  if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(MENU_POPUP) : nullptr)
    p->SetPosition(kIrdaPopupStart, false);
}

// After a file selection the menu slides back only if HandleReplayPickerClosing returns false;
// options and load game bring it back in either case, the latter before HandleLoadClosing runs.
int CDDModeMenuIrda::HandleDialogClosing(CDDDialog* pDialog) {
  switch (pDialog->m_nType) {
    case DIALOG_TYPE_FILE_SELECTION:
      if (!HandleReplayPickerClosing(pDialog)) {
        ResetPopup();
        SlideIn();
      }
      break;
    case DIALOG_TYPE_OPTIONS:
      ResetPopup();
      SlideIn();
      break;
    case DIALOG_TYPE_LOAD_GAME:
      ResetPopup();
      SlideIn();
      HandleLoadClosing(pDialog, false);
      break;
    default:
      break;
  }
  return 0;
}
