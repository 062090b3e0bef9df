/*
 * Runs the campaign selection that has one picture, two difficulty buttons, OK and Return, where
 * sprites fade in instead of sliding. Init makes them fully transparent and SpecificAction raises
 * their alpha a step per call. Releasing OK sets m_bStartingMovie; SpecificAction then fades in
 * the backdrop, hides the controls and starts the intro film once. The end of the film leads
 * through OnVideoFinished to SignalModeChange, which writes the chosen difficulty into the
 * campaign being handed over. Return and Esc take no part in this and go through the pending
 * action.
 */
#include "campaign/CampaignData.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/DDModeCMenu.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

constexpr int kUlvoMenuMusic = 40;
constexpr int32_t kUlvoIntroFilm = 4;

// Raises the alpha by the step, at most to 1 (a button's caption follows it).
void UlvoFadeIn(CDDSprite* p, float fStep) {
  // A sprite at 1 is left alone, so this can be called on each frame without end. A null sprite is
  // accepted, which lets callers pass a lookup result straight in.
  if (!p || p->GetAlpha() >= 1.0f) return;
  const float f = p->GetAlpha() + fStep;
  p->SetAlpha(f > 1.0f ? 1.0f : f);
}

void UlvoStartInvisible(CDDSprite* p) {
  if (!p) return;
  p->SetTranslucent(true, true);
  p->SetAlpha(0.0f);
}

}  // namespace

HRESULT CDDModeCMenuUlvo::Init() {
  if (!CreateScene()) return E_FAIL;
  // Must agree with the button that is pressed at the start below: 2 is Normal, 3 is Hard.
  m_nDifficulty = 2;
  UlvoStartInvisible(m_pStaticScene->NewSprite3(FILE_AddVariantFolder("images\\menu\\CMenu_Bkgrnd.bmp").c_str(), 7,
                                                CMENU_ULVO_FRAME, 1, 1, 0, 0, 2, true));
  const bool bLettered = GAME_GetVariant() == EGameVariant::Pemra || GAME_GetVariant() == EGameVariant::Brask ||
                         GAME_GetVariant() == EGameVariant::Ozul;
  CDDRolloverCmdBtn* pReturn =
      m_pStaticScene->NewRolloverCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), 1, CMENU_RETURN_BUTTON,
                                      830, 708, 3, true, false, CPoint2i(0, 0));
  m_pReturnButton = pReturn;
  if (pReturn) {
    DLG_SetButtonLabel(pReturn, "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME", 12, CPoint2i(0, 3));
    UlvoStartInvisible(pReturn);
  }
  CDDRolloverCmdBtn* pOk = m_pStaticScene->NewRolloverCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp").c_str(), 0,
                                                           CMENU_FIRST_OK, 720, 708, 3, true, false, CPoint2i(0, 0));
  m_pOkButton = pOk;
  if (pOk) {
    DLG_SetButtonLabel(pOk, bLettered ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK" : "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
                       13, CPoint2i(0, 3));
    UlvoStartInvisible(pOk);
  }
  UlvoStartInvisible(m_pStaticScene->NewSprite3(FILE_AddVariantFolder("images\\menu\\avi_bkgrnd.bmp").c_str(), 8,
                                                CMENU_ULVO_MOVIE_BACKDROP, 1, 1, 0, 0, 4, false));
  // The Hard and Normal labels stand at x 80, beside their buttons at x 50, and 5 pixels below the
  // buttons' tops (85 to 80, 55 to 50). Move a label and its button together.
  struct Label {
    int32_t nID;
    CPoint2i pt;
    const char* pszKey;
  };
  const Label labels[] = {{18, {50, 30}, "LOCALTEXT_Ulvo_CMENU_TITLE_DIFFICULTY_LABEL"},
                          {16, {80, 85}, "LOCALTEXT_Ulvo_CMENU_RADIO_BUTTON_DIFFICULTY_HARD_LABEL"},
                          {17, {80, 55}, "LOCALTEXT_Ulvo_CMENU_RADIO_BUTTON_DIFFICULTY_NORMAL_LABEL"}};
  for (const Label& l : labels)
    if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(l.pszKey))
      if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(l.nID, pTemplate, l.pt)) p->m_nZ = 3;
  // One image set with two cells serves both difficulty buttons.
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("Images\\wrld\\wrld_btn_selection_button.BMP").c_str(), 9, 1, 2, nullptr,
                              true);
  for (int32_t id : {CMENU_ULVO_HARD, CMENU_ULVO_NORMAL})
    if (CDDCmdBtn* p = m_pStaticScene->NewCmb2(9, id, 50, id == CMENU_ULVO_HARD ? 80 : 50, 3)) {
      p->SetPressed(id == CMENU_ULVO_NORMAL);
      UlvoStartInvisible(p);
    }
  LoadArrivalSound();
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

HRESULT CDDModeCMenuUlvo::SpecificAction() {
  if (m_pScene) {
    for (int32_t id : {int32_t{CMENU_ULVO_FRAME}, CMENU_FIRST_OK, CMENU_RETURN_BUTTON}) UlvoFadeIn(m_pScene->GetSprite(id), 0.015f);
    if (m_bStartingMovie) {
      CDDSprite* pBackdrop = m_pScene->GetSprite(CMENU_ULVO_MOVIE_BACKDROP);
      // The film waits until the backdrop is opaque. Without a backdrop the other branch is taken
      // at once, so the film starts all the same.
      if (pBackdrop && pBackdrop->GetAlpha() < 1.0f) {
        UlvoFadeIn(pBackdrop, 0.03f);
      } else {
        // Hiding OK also stops further clicks on it, as the message handler asks for a visible
        // button. This branch runs again on later frames while the film is on, which is harmless
        // for the hiding.
        for (int32_t id : {CMENU_FIRST_OK, CMENU_RETURN_BUTTON, int32_t{CMENU_ULVO_HARD}, int32_t{CMENU_ULVO_NORMAL}})
          if (CDDSprite* p = m_pScene->GetSprite(id)) p->SetVisible(false);
        if (pBackdrop) pBackdrop->SetVisible(true);
        // Set before the call, so the film is started only once even though this branch is
        // repeated.
        if (!m_bMovieStarted) {
          m_bMovieStarted = true;
          PlayVideo(kUlvoIntroFilm, true);  // a film that cannot play ends at once
        }
      }
    }
    // A film that ends at once can bring the mode change about inside PlayVideo, so the scene
    // pointer is tested again before use.
    if (m_pScene)
      for (int32_t id : {CMENU_ULVO_HARD, CMENU_ULVO_NORMAL}) UlvoFadeIn(m_pScene->GetSprite(id), 0.015f);
  }
  return CDDModeCMenu::SpecificAction();
}

// Nothing slides here, so leaving for the main menu or the pause menu needs no waiting. The
// mission action is left out because the way to the mission is the end of the film.
void CDDModeCMenuUlvo::AnimatePanels() {
  if (m_nPendingAction == CMENU_ACTION_MAIN_MENU || m_nPendingAction == CMENU_ACTION_PAUSE_MENU) DispatchPending();
}

LRESULT CDDModeCMenuUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeCMenuUlvo::HandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  auto* pHard = m_pScene ? dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(CMENU_ULVO_HARD)) : nullptr;
  auto* pNormal = m_pScene ? dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(CMENU_ULVO_NORMAL)) : nullptr;
  if (nMessage == plat::WM_LBUTTONDOWN) {
    if (m_pReturnButton) m_pReturnButton->SetPressed(m_pReturnButton->HitTest(pt, true, false, false));
    if (m_pOkButton) m_pOkButton->SetPressed(m_pOkButton->HitTest(pt, true, false, false));
    // The two buttons work as a radio pair and act on the press, not the release. Both must exist,
    // so that one can be released when the other is pressed and m_nDifficulty matches what is
    // shown.
    if (pHard && pNormal && pHard->HitTest(pt, false, false, false)) {
      pHard->SetPressed(true);
      pNormal->SetPressed(false);
      m_nDifficulty = 3;
    }
    if (pHard && pNormal && pNormal->HitTest(pt, false, false, false)) {
      pNormal->SetPressed(true);
      pHard->SetPressed(false);
      m_nDifficulty = 2;
    }
  } else if (nMessage == plat::WM_LBUTTONUP && m_pOkButton && m_pOkButton->IsVisible() &&
             m_pOkButton->HitTest(pt, false, false, false)) {
    // The menu music is stopped here, at the release of OK, so it is already silent while the
    // backdrop fades in.
    if (g_pSoundX) g_pSoundX->StopSound(kUlvoMenuMusic, true);
    m_pOkButton->SetPressed(false);  // the base's panel test wants a pressed OK
    m_bStartingMovie = true;
    // There are no panels to choose from, so the nation is fixed.
    m_nChosenNation = 1;
  }
  return CDDModeCMenu::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// Runs for a film that played and for one that could not, so a missing film does not keep the
// player from the mission.
void CDDModeCMenuUlvo::OnVideoFinished() { SignalModeChange(MODE_MISSION); }

// The order matters: the payload, and with it the campaign, has to be built before the difficulty
// can be set, and ChangeMode comes last. Null means that the screen stays. For a next mode whose
// payload is not a CMissionInfo the cast gives null and the difficulty is not used.
CDDInterModeData* CDDModeCMenuUlvo::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed || !BuildNextModeData(nNextMode)) return nullptr;
  if (m_pInterModeData)
    if (auto* pInfo = dynamic_cast<CMissionInfo*>(m_pInterModeData->m_pData); pInfo && pInfo->m_pCampaignData)
      pInfo->m_pCampaignData->SetDifficulty(m_nDifficulty);
  return ChangeMode(nNextMode);
}
