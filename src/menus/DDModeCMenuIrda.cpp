/*
 * Builds and drives the sliding form of the campaign selection: three panels come down from above
 * the screen and go back up once a choice is pending. Init places each panel off-screen at a
 * height taken from its slide time, and AnimatePanels then moves it one pixel per millisecond of
 * the clock started near the end of Init. m_bShown gives the direction, PanelFinished tells when a
 * panel has arrived, and DispatchPending runs only on a frame that finds them all finished. The
 * mouse handler changes just what is drawn and passes each message on to the base class.
 */
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/DDModeCMenu.h"
#include "platform/Clock.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"

namespace {

// Image set numbers of this scene. The panels use kCMenuFirstPanelSet + i, that is 2 to 4, so the
// pop-up starts at 5.
constexpr int32_t kCMenuReturnSet = 1;
constexpr int32_t kCMenuOkSet = 0;
constexpr int32_t kCMenuFirstPanelSet = 2;
constexpr int32_t kCMenuPopupSet = 5;

// Pemra, Brask and Ozul: panels with three cells and the description pop-up.
bool CMenuHasDescription() { return !GAME_IsIrda(); }
bool CMenuHasPanelOk() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Irda || v == EGameVariant::Pemra;
}

// Used while the mouse is over no panel. Init also takes the pop-up text's template from it, so
// the pop-up opens with this text.
const char* const kCMenuNoneKey = "LOCALTEXT_Pemra_CAMPAIGN_NONE_DESCRIPTION";

}  // namespace

HRESULT CDDModeCMenuIrda::Init() {
  if (!CreateScene()) return E_FAIL;
  const bool bIrda = GAME_IsIrda();
  const std::string strReturn = FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp");
  if (bIrda) {
    m_pReturnButton = m_pStaticScene->NewCmb3(strReturn.c_str(), kCMenuReturnSet, CMENU_RETURN_BUTTON, 880, 742, 1,
                                              true);
  } else {
    CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb3(strReturn.c_str(), kCMenuReturnSet, CMENU_RETURN_BUTTON,
                                                           880, 742, 1, true, false, CPoint2i(0, 0));
    m_pReturnButton = p;
    if (p) DLG_SetButtonLabel(p, "LOCALTEXT_CMN_BTN_RETURN_LABEL", 9, CPoint2i(0, 3));
  }
  if (CMenuHasDescription()) {
    CDDSprite* pPopup = m_pStaticScene->NewSprite3(
        FILE_AddVariantFolder("images\\menu\\Menu_DescriptionPopup.BMP").c_str(), kCMenuPopupSet,
        CMENU_DESCRIPTION_POPUP, 1, 1, 24, 612, 1, true);
    if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(kCMenuNoneKey))
      if (CTextBlock* pText = m_pStaticScene->NewTextBlockLike(CMENU_DESCRIPTION, pTemplate, CPoint2i(54, 642)))
        pText->m_nZ = (pPopup ? pPopup->m_nZ : 1) + 2;
  }
  static const char* const kPanels[CMENU_PANEL_COUNT] = {"images\\menu\\Menu_CampaignPopuppanel1.bmp",
                                                          "images\\menu\\Menu_CampaignPopuppanel2.bmp",
                                                          "images\\menu\\Menu_CampaignPopuppanel3.bmp"};
  static const char* const kIrdaPanels[CMENU_PANEL_COUNT] = {"images\\menu\\Menu_ChampaginPopupVelmar.BMP",
                                                              "images\\menu\\Menu_ChampaginPopupVarek.BMP",
                                                              "images\\menu\\Menu_ChampaginPopupDorrim.BMP"};
  // Irda's panels have a single cell. The others have three, and the mouse handler picks among
  // them: 0 at rest, 1 under the mouse, 2 pressed (Ozul).
  for (int i = 0; i < CMENU_PANEL_COUNT; ++i)
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(bIrda ? kIrdaPanels[i] : kPanels[i]).c_str(),
                                kCMenuFirstPanelSet + i, 1, bIrda ? 1 : 3, nullptr, true);
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp").c_str(), kCMenuOkSet, 1,
                              bIrda ? 2 : 3, nullptr, true);
  const EGameVariant v = GAME_GetVariant();
  const int32_t nGap = v == EGameVariant::Brask ? 10 : bIrda ? 0 : 15;
  int32_t nStep = 0;
  static const char* const kTitles[CMENU_PANEL_COUNT] = {"LOCALTEXT_Irda_CMPG1TITLE", "LOCALTEXT_Irda_CMPG2TITLE",
                                                          "LOCALTEXT_Irda_CMPG3TITLE"};
  for (int i = 0; i < CMENU_PANEL_COUNT; ++i) {
    // nStep is still 0 for the first panel, which rests at 24. The next ones use the width of the
    // last panel made: with panels 300 wide and a gap of 15 they rest at 339 and 654. The sum only
    // fits panels of equal width.
    m_anPanelX[i] = 24 + i * nStep;
    // A panel starts as many pixels above its rest line as its slide has milliseconds: -990, -1990
    // and -2990 with the default times, so the panels arrive one second apart. AnimatePanels uses
    // the same sum, so the first frame makes no jump.
    const int32_t y = CMENU_PANEL_REST_Y - static_cast<int32_t>(m_adwSlideMs[i]);
    CDDSprite* pPanel = m_pStaticScene->NewSprite1(kCMenuFirstPanelSet + i, CMENU_FIRST_PANEL + i, m_anPanelX[i], y, 3);
    if (!pPanel) continue;
    nStep = pPanel->m_nWidth + nGap;
    // At (218, 608) the OK button stood over the description pop-up's text (Pemra has both):
    // there it stands higher, clear of the pop-up.
    if (CMenuHasPanelOk())
      m_pStaticScene->NewSlaveRolloverCmb(pPanel, m_pStaticScene->GetImageSet(kCMenuOkSet), CMENU_FIRST_OK + i, 218,
                                          CMenuHasDescription() ? 540 : 608, 1, false, CPoint2i(0, 0));
    if (bIrda)
      if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(kTitles[i]))
        if (CTextBlock* pTitle =
                m_pStaticScene->NewTextBlockLike(i, pTemplate, CPoint2i(pPanel->m_nX + 30, pPanel->m_nY + 120)))
          pTitle->m_nZ = pPanel->m_nZ + 2;
  }
  // Read after the images are loaded, so that loading time does not use up part of the slide.
  m_dwAnimStart = plat::GetTime();
  LoadArrivalSound();
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

// A missing panel counts as finished, so it cannot hold up the pending action. Going up, a panel
// is finished when its lower edge reaches the rest line: one 500 high at y = -490.
bool CDDModeCMenuIrda::PanelFinished(int i) const {
  const CDDSprite* p = m_pScene ? m_pScene->GetSprite(CMENU_FIRST_PANEL + i) : nullptr;
  if (!p) return true;
  return m_bShown ? p->m_nY >= CMENU_PANEL_REST_Y : p->m_nY <= CMENU_PANEL_REST_Y - p->m_nHeight;
}

void CDDModeCMenuIrda::AnimatePanels() {
  if (!m_pScene) return;
  bool bAllFinished = true;
  // Unsigned subtraction, so the elapsed time stays right when the clock wraps past zero.
  const uint32_t t = plat::GetTime() - m_dwAnimStart;
  for (int i = 0; i < CMENU_PANEL_COUNT; ++i) {
    CDDSprite* p = m_pScene->GetSprite(CMENU_FIRST_PANEL + i);
    if (!p) continue;
    if (!PanelFinished(i)) {
      bAllFinished = false;
      const uint32_t d = m_adwSlideMs[i];
      // After 400 of 1000 ms on the way down, y is 10 - 1000 + 400 = -590. On the way up it is 10
      // - 400 = -390, whatever the duration; a panel not yet out of view when its time is over is
      // put at its end position at once.
      int32_t y;
      if (m_bShown)
        y = t >= d ? CMENU_PANEL_REST_Y : CMENU_PANEL_REST_Y - static_cast<int32_t>(d) + static_cast<int32_t>(t);
      else
        y = t >= d ? CMENU_PANEL_REST_Y - p->m_nHeight : CMENU_PANEL_REST_Y - static_cast<int32_t>(t);
      p->SetY(y);
      // The title is a text block of its own, so it is moved by hand, with the offset of 120 that
      // Init gave it.
      if (GAME_IsIrda())
        if (CTextBlock* pTitle = m_pScene->GetTextBlock(i)) pTitle->m_nY = y + 120;
    }
    // Asked again because the move above may just have finished the panel. The flag keeps the
    // sound from repeating on later frames, where the answer stays true.
    if (PanelFinished(i) && !m_abArrivalPlayed[i]) {
      if (g_pSoundX)
        g_pSoundX->Play(CMENU_SOUND_ARRIVAL, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
      m_abArrivalPlayed[i] = true;
    }
  }
  // bAllFinished was judged before the moves, so the action comes one frame after the last panel
  // has reached its place.
  if (bAllFinished) DispatchPending();
}

// Takes a panel's scene id (1 to 3); other values select the text for no panel. A key without a
// text empties the pop-up rather than leaving the previous description. m_pScene must be set.
void CDDModeCMenuIrda::ShowDescription(int32_t nPanel) {
  CTextBlock* pText = m_pScene->GetTextBlock(CMENU_DESCRIPTION);
  if (!pText) return;
  static const char* const kKeys[CMENU_PANEL_COUNT] = {"LOCALTEXT_Pemra_CAMPAIGN1_DESCRIPTION",
                                                        "LOCALTEXT_Pemra_CAMPAIGN2_DESCRIPTION",
                                                        "LOCALTEXT_Pemra_CAMPAIGN3_DESCRIPTION"};
  const char* pszKey = nPanel >= 1 && nPanel <= CMENU_PANEL_COUNT ? kKeys[nPanel - 1] : kCMenuNoneKey;
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszKey);
  pText->SetText(pTemplate && pTemplate->GetText() ? pTemplate->GetText() : u"");
}

LRESULT CDDModeCMenuIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeCMenuIrda::HandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (m_pScene && nMessage == plat::WM_MOUSEMOVE && CMenuHasDescription()) {
    const CDDSprite* pTop = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
    const int32_t nPanel = pTop && pTop->m_nID >= CMENU_FIRST_PANEL && pTop->m_nID < CMENU_FIRST_PANEL + CMENU_PANEL_COUNT
                               ? pTop->m_nID
                               : -1;
    // All panels go back to cell 0 first, so at most one is highlighted, and moving the mouse also
    // ends the pressed look of an Ozul panel.
    for (int i = 0; i < CMENU_PANEL_COUNT; ++i)
      if (CDDSprite* p = m_pScene->GetSprite(CMENU_FIRST_PANEL + i)) p->SetColumn(0);
    if (nPanel != -1) m_pScene->GetSprite(nPanel)->SetColumn(1);
    ShowDescription(nPanel);
  } else if (m_pScene && nMessage == plat::WM_LBUTTONDOWN) {
    if (m_pReturnButton) m_pReturnButton->SetPressed(m_pReturnButton->HitTest(pt, true, false, false));
    const EGameVariant v = GAME_GetVariant();
    for (int j = 1; j <= CMENU_PANEL_COUNT; ++j) {
      if (v == EGameVariant::Ozul) {
        CDDSprite* pPanel = m_pScene->GetSprite(j);
        if (pPanel && pPanel->HitTest(pt, true, false, false)) {
          pPanel->SetColumn(2);
          break;
        }
      } else if (CMenuHasPanelOk()) {
        // Panel j has its OK button at CMENU_FIRST_OK + j - 1, so panels 1 to 3 go with ids 5 to
        // 7.
        CDDSprite* pOk = m_pScene->GetSprite(j + 4);
        if (pOk && pOk->HitTest(pt, true, false, false)) {
          pOk->SetColumn(1);
          break;
        }
      }
    }
  }
  return CDDModeCMenu::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}
