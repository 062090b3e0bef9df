/*
 * Runs an options dialog that drops in from above with three tabs, each opening one page of
 * settings at a time. Init creates every page's sprites and texts up front but hidden, and
 * m_nCurrentPage, with -1 for none, tells which page is open. SpecificHandleMessage picks the page
 * on a tab press and passes each message to that page's handler, which shows its own controls and
 * hides the rest. OK applies the page and Cancel drops its pending levels or video switches; both
 * return to the tabs through ClosePage.
 */
#include "dialogs/DDDlgOptionsIrda.h"

#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

namespace {

// Labels get a far higher z than the controls on the same page.
constexpr int32_t kLabelZ = 32667;
constexpr int32_t kControlZ = 3;
// These ids must stay inside the sprite ranges given to ShowRange, such as 6 to 17 for sound, or
// the buttons will not appear and vanish with their page.
constexpr int32_t kSoundOK = 16, kSoundCancel = 17;
constexpr int32_t kVideoOK = 24, kVideoCancel = 25;
constexpr int32_t kGameplayOK = 36, kGameplayCancel = 37;
constexpr int32_t kCheckSet = 7, kBarSet = 3, kKnobSet = 4, kOKSet = 5, kCancelSet = 6;

}  // namespace

CDDDlgOptionsIrda::CDDDlgOptionsIrda() {
  // Static because the base class keeps only the pointer to this array after the constructor
  // returns.
  static const int32_t kHover[] = {OPTIONS_BUTTON_RETURN};
  m_pHoverButtons = kHover;
  m_nHoverButtons = 1;
  m_nResolutionDisplay = -1;
  CDDDlgOptionsIrda::Init();
}

// Page methods run last because they fetch image sets by number and place everything from
// m_ptPopup and m_ptTabOrigin, which are set first.
int CDDDlgOptionsIrda::Init() {
  LogMessage(LOG_TRACE, "Entering CDDDlgOptionsIrda::Init\n");
  m_ptPopup = CPoint2i(304, 0);
  m_ptTabOrigin = CPoint2i(80, 169);
  LoadVariantImageSet("Images\\cmn\\dlgoptions_btn_checkbox.bmp", kCheckSet, 2, false);
  LoadVariantImageSet("images\\cmn\\cmn_Horizontal_sliding_bar.bmp", kBarSet, 1, false);
  LoadVariantImageSet("images\\cmn\\cmn_Horizontal_Slider.BMP", kKnobSet, 1, false);
  LoadVariantImageSet("images\\cmn\\cmn_btn_ok.bmp", kOKSet, 2, false);
  LoadVariantImageSet("images\\cmn\\cmn_btn_cancel.bmp", kCancelSet, 2, false);

  CDDImageSet* pPopupSet = LoadVariantImageSet("images\\options\\options_PopUp.bmp", 0, 1, true);
  CDDSprite* pPopup =
      NewSprite2(pPopupSet, OPTIONS_POPUP, m_ptPopup.m_nX, m_ptPopup.m_nY - OPTIONS_SLIDE_MS, 1);
  CDDImageSet* pReturnSet = LoadVariantImageSet("images\\cmn\\cmn_btn_Return.bmp", 1, 2, true);
  // Return is created as a child of the pop-up, with a position relative to it, while the tabs
  // below are separate sprites in screen coordinates.
  NewSprite2(pPopup, pReturnSet, OPTIONS_BUTTON_RETURN, 310, 619, 1);

  CDDImageSet* pTabSet =
      LoadVariantImageSet("images\\options\\options_btn_MenuItem.bmp", 2, 2, true);
  static const char* const kUp[] = {"LOCALTEXT_Irda_OPTIONMENU_SOUND_UP",
                                    "LOCALTEXT_Irda_OPTIONMENU_VIDEO_UP",
                                    "LOCALTEXT_Irda_OPTIONMENU_GAMEPLAY_UP"};
  static const char* const kDn[] = {"LOCALTEXT_Irda_OPTIONMENU_SOUND_DN",
                                    "LOCALTEXT_Irda_OPTIONMENU_VIDEO_DN",
                                    "LOCALTEXT_Irda_OPTIONMENU_GAMEPLAY_DN"};
  // The tabs start from the pop-up's raised position, so they are above the screen with it and
  // come down together.
  const int32_t yPopup = pPopup ? pPopup->m_nY : m_ptPopup.m_nY - OPTIONS_SLIDE_MS;
  for (int k = 0; k < 3; ++k) {
    CDDCmdBtn* pTab = NewCmb1(pTabSet, k, m_ptPopup.m_nX + m_ptTabOrigin.m_nX,
                              yPopup + m_ptTabOrigin.m_nY + 80 * k, 2);
    if (!pTab) continue;
    DLG_SetButtonCaptions(pTab, DLG_CopyTextBlock(DLG_GetTextBlockByTag(kDn[k]), 2 + k),
                          DLG_CopyTextBlock(DLG_GetTextBlockByTag(kUp[k]), 6 + k), CPoint2i(0, 5));
    pTab->SetPressed(false);
  }
  InitSoundPage();
  InitVideoPage();
  InitGameplayPage();
  m_dwStateTime = plat::GetTime();
  return 0;
}

// Page controls start hidden, and only ShowRange brings them into view when a page opens.
CDDSprite* CDDDlgOptionsIrda::AddPageSprite(int32_t nSet, int32_t nID, int32_t x, int32_t y,
                                            int32_t z) {
  CDDSprite* p = NewSprite2(GetImageSet(nSet), nID, x, y, z);
  if (p) p->SetVisible(false);
  return p;
}

// Texts have no SetVisible call here; the RF_HIDDEN flag plays that part and is the same flag
// ShowRange clears.
void CDDDlgOptionsIrda::AddPageText(int32_t nID, const char* pszKey, int32_t x, int32_t y,
                                    int32_t z) {
  CTextBlock* pBlock = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszKey), CPoint2i(x, y));
  if (!pBlock) return;
  pBlock->m_nZ = z;
  pBlock->m_dwFlags |= RF_HIDDEN;
}

int CDDDlgOptionsIrda::InitSoundPage() {
  // A is the corner shared by the page rows: (304, 0) + (80, 169) = (384, 169). The label rows are
  // 40 pixels apart, at y = 166, 206, 246 and 286.
  const CPoint2i P = m_ptPopup, A = m_ptPopup + m_ptTabOrigin;
  AddPageText(10, "LOCALTEXT_Irda_SOUNDMENU_SOUNDTITLE", P.m_nX + 150, P.m_nY + 110, 1);
  static const char* const kLabels[] = {
      "LOCALTEXT_Irda_SOUNDMENU_MUSIC_ON", "LOCALTEXT_Irda_SOUNDMENU_SOUNDEFFECTS_ON",
      "LOCALTEXT_Irda_SOUNDMENU_MUSIC_VOL", "LOCALTEXT_Irda_SOUNDMENU_SOUNDEFFECTS_VOL"};
  for (int j = 0; j < 4; ++j)
    AddPageText(11 + j, kLabels[j], A.m_nX - 10, A.m_nY + 40 * j - 3, kLabelZ);
  AddPageSprite(kCheckSet, OPTIONS_CHECK_MUSIC, A.m_nX + 225, A.m_nY - 5, kControlZ);
  AddPageSprite(kCheckSet, OPTIONS_CHECK_EFFECTS, A.m_nX + 225, A.m_nY + 35, kControlZ);
  AddPageSprite(kBarSet, OPTIONS_BAR_MUSIC, A.m_nX + 175, A.m_nY + 85, kControlZ);
  // The knob sits 9 pixels higher than its bar and one z level above it.
  AddPageSprite(kKnobSet, OPTIONS_KNOB_MUSIC, A.m_nX + 175, A.m_nY + 76, kControlZ + 1);
  AddPageSprite(kBarSet, OPTIONS_BAR_EFFECTS, A.m_nX + 175, A.m_nY + 125, kControlZ);
  AddPageSprite(kKnobSet, OPTIONS_KNOB_EFFECTS, A.m_nX + 175, A.m_nY + 116, kControlZ + 1);
  AddPageSprite(kOKSet, kSoundOK, P.m_nX + 217, P.m_nY + 620, kControlZ);
  AddPageSprite(kCancelSet, kSoundCancel, P.m_nX + 311, P.m_nY + 620, kControlZ);
  // Levels come before PlaceKnob, which positions the knobs from them.
  ReadSoundLevels();
  SetChecked(OPTIONS_CHECK_MUSIC, Options().m_bMusicOn);
  SetChecked(OPTIONS_CHECK_EFFECTS, Options().m_bSoundEffectsOn);
  PlaceKnob(OPTIONS_KNOB_MUSIC);
  PlaceKnob(OPTIONS_KNOB_EFFECTS);
  return 0;
}

int CDDDlgOptionsIrda::InitVideoPage() {
  const CPoint2i P = m_ptPopup;
  AddPageText(17, "LOCALTEXT_Irda_VIDEOMENU_VIDEOTITLE", P.m_nX + 155, P.m_nY + 110, 1);
  // This page's labels and boxes use fixed screen coordinates, so they do not move if m_ptPopup
  // changes, unlike its title and buttons.
  AddPageText(18, "LOCALTEXT_Irda_VIDEOMENU_FOG", 412, 169, kLabelZ);
  AddPageText(19, "LOCALTEXT_Irda_VIDEOMENU_HIGH_DETAIL_TEXTURES", 412, 219, kLabelZ);
  AddPageSprite(kCheckSet, OPTIONS_CHECK_FOG, 612, 169, kControlZ);
  AddPageSprite(kCheckSet, OPTIONS_CHECK_TEXTURES, 612, 219, kControlZ);
  AddPageSprite(kOKSet, kVideoOK, P.m_nX + 217, P.m_nY + 620, kControlZ);
  AddPageSprite(kCancelSet, kVideoCancel, P.m_nX + 311, P.m_nY + 620, kControlZ);
  SetChecked(OPTIONS_CHECK_FOG, Options().m_bFog);
  SetChecked(OPTIONS_CHECK_TEXTURES, Options().m_bHighDetailTextures);
  return 0;
}

int CDDDlgOptionsIrda::InitGameplayPage() {
  const CPoint2i P = m_ptPopup, A = m_ptPopup + m_ptTabOrigin;
  AddPageText(24, "LOCALTEXT_Irda_GAMEPLAYMENU_GAMEPLAYTITLE", P.m_nX + 150, P.m_nY + 110, 1);
  AddPageText(25, "LOCALTEXT_Irda_GAMEPLAYMENU_SCROLL_SPEED", A.m_nX - 10, A.m_nY - 3, kLabelZ);
  AddPageText(26, "LOCALTEXT_Irda_GAMEPLAYMENU_GAME_SPEED", A.m_nX - 10, A.m_nY + 37, kLabelZ);
  AddPageSprite(kBarSet, OPTIONS_BAR_SCROLL_SPEED, A.m_nX + 175, A.m_nY + 5, kControlZ);
  AddPageSprite(kKnobSet, OPTIONS_KNOB_SCROLL_SPEED, A.m_nX + 175, A.m_nY - 4, kControlZ + 1);
  AddPageSprite(kBarSet, OPTIONS_BAR_GAME_SPEED, A.m_nX + 175, A.m_nY + 45, kControlZ);
  AddPageSprite(kKnobSet, OPTIONS_KNOB_GAME_SPEED, A.m_nX + 175, A.m_nY + 36, kControlZ + 1);
  AddPageSprite(kOKSet, kGameplayOK, P.m_nX + 217, P.m_nY + 620, kControlZ);
  AddPageSprite(kCancelSet, kGameplayCancel, P.m_nX + 311, P.m_nY + 620, kControlZ);
  // Both values are working copies: dragging changes them, OK applies them, and Cancel reads them
  // again from the options.
  m_nScrollSpeedLevel = Options().GetScrollSpeed();
  m_nGameSpeed = Options().m_nGameSpeed;
  PlaceKnob(OPTIONS_KNOB_SCROLL_SPEED);
  PlaceKnob(OPTIONS_KNOB_GAME_SPEED);
  return 0;
}

// Moves the pop-up one pixel per millisecond, down on opening and up on closing, until it has
// landed or stands its own height above its place. After that, calls change no positions.
void CDDDlgOptionsIrda::PopupSlideAnimation() {
  CDDSprite* P = GetSprite(OPTIONS_POPUP);
  if (!P) return;
  const int32_t Y = m_ptPopup.m_nY, h = P->m_nHeight;
  if ((m_bOpening && P->m_nY >= Y) || (!m_bOpening && P->m_nY <= Y - h)) {
    if (m_nClosePhase == 0) m_bCloseRequested = true;
    return;
  }
  // The difference is taken as an unsigned 32-bit value before widening, so it stays right when
  // the clock wraps past zero.
  const int64_t t = static_cast<int64_t>(static_cast<uint32_t>(plat::GetTime() - m_dwStateTime));
  int32_t y;
  if (m_bOpening)
    y = t < OPTIONS_SLIDE_MS ? static_cast<int32_t>(Y + t - OPTIONS_SLIDE_MS) : Y;
  else
    y = t < OPTIONS_SLIDE_MS ? static_cast<int32_t>(Y - t) : Y - h;
  if (y == Y) PlayFinishSound();
  P->SetY(y);
  // The tabs are not children of the pop-up and would stay behind, so their y is set again from
  // the new pop-up position: with the pop-up at -100, tab 1 goes to 169 - 100 + 80 = 149.
  for (int k = 0; k < 3; ++k)
    if (CDDSprite* pTab = GetSprite(k)) pTab->SetY(m_ptTabOrigin.m_nY + P->m_nY + 80 * k);
}

// Both ranges include their last id, and ids without an object are skipped, so a range may have
// gaps. Sprites and texts are numbered separately: sprite 17 is the sound page's Cancel button,
// while text 17 is the video title.
void CDDDlgOptionsIrda::ShowRange(int32_t nFirstSprite, int32_t nLastSprite, int32_t nFirstText,
                                  int32_t nLastText, bool bShow) {
  for (int32_t id = nFirstSprite; id <= nLastSprite; ++id)
    if (CDDSprite* p = GetSprite(id)) p->SetVisible(bShow);
  for (int32_t id = nFirstText; id <= nLastText; ++id)
    if (CTextBlock* p = GetTextBlock(id)) {
      if (bShow)
        p->m_dwFlags &= ~RF_HIDDEN;
      else
        p->m_dwFlags |= RF_HIDDEN;
    }
}

// The ranges for sprites must not overlap between pages, because ShowOnly calls the three methods
// in turn and a later one would undo an earlier one.
void CDDDlgOptionsIrda::ShowSoundPage(bool bShow) { ShowRange(6, 17, 10, 15, bShow); }
void CDDDlgOptionsIrda::ShowVideoPage(bool bShow) { ShowRange(19, 25, 17, 22, bShow); }
void CDDDlgOptionsIrda::ShowGameplayPage(bool bShow) { ShowRange(27, 37, 24, 29, bShow); }

void CDDDlgOptionsIrda::ShowTabs(bool bShow) {
  ShowRange(0, 2, 1, 1, bShow);
  // Return has an id outside the tab range and is handled by itself. It must be hidden while a
  // page is open, since the page's Cancel button lies almost on the same spot.
  if (CDDSprite* p = GetSprite(OPTIONS_BUTTON_RETURN)) p->SetVisible(bShow);
}

void CDDDlgOptionsIrda::ShowOnly(int nPage) {
  ShowTabs(false);
  ShowSoundPage(nPage == 0);
  ShowVideoPage(nPage == 1);
  ShowGameplayPage(nPage == 2);
}

// Clears the page number first of all, so the next message goes to no page handler and the tabs
// stay in view.
void CDDDlgOptionsIrda::ClosePage() {
  m_nCurrentPage = -1;
  ShowSoundPage(false);
  ShowVideoPage(false);
  ShowGameplayPage(false);
  ShowTabs(true);
}

void CDDDlgOptionsIrda::PressButtons(CDDSprite* pTop, int32_t nOK, int32_t nCancel) {
  if (pTop && (pTop->m_nID == nOK || pTop->m_nID == nCancel)) pTop->SetColumn(1);
}

// Counts as a click only if the button was pressed earlier, which PressButtons marks with column
// 1, and the mouse is on it now. The test for p keeps two null pointers from comparing as a match.
bool CDDDlgOptionsIrda::Released(CDDSprite* pTop, int32_t nID) const {
  const CDDSprite* p = GetSprite(nID);
  return p && pTop == p && p->GetColumn() == 1;
}

int CDDDlgOptionsIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "Entering CDDDlgOptionsIrda::SpecificHandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pReturn = GetSprite(OPTIONS_BUTTON_RETURN);
  // A tab answers over its whole cell: its picture may show no more than its caption until it
  // is pressed.
  const auto OnTab = [this, &pt](int k) {
    // The visibility test is what disables the tabs while a page covers them.
    const CDDSprite* p = GetSprite(k);
    return p && p->IsVisible() && p->HitTest(pt, true, false, false);
  };
  if (nMessage == plat::WM_MOUSEMOVE) {
    // A tab shows its pressed look while the mouse is merely over it.
    for (int k = 0; k < 3; ++k)
      if (CDDCmdBtn* pTab = AsButton(GetSprite(k))) pTab->SetPressed(OnTab(k));
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    if (OnTab(0)) {
      m_nCurrentPage = 0;
      // Knobs are placed again on each opening, because Cancel resets the levels without moving
      // the knobs.
      PlaceKnob(OPTIONS_KNOB_MUSIC);
      PlaceKnob(OPTIONS_KNOB_EFFECTS);
    } else if (OnTab(1)) {
      m_nCurrentPage = 1;
    } else if (OnTab(2)) {
      m_nCurrentPage = 2;
      PlaceKnob(OPTIONS_KNOB_GAME_SPEED);
      PlaceKnob(OPTIONS_KNOB_SCROLL_SPEED);
    }
    if (pTop && pTop == pReturn) pReturn->SetColumn(1);
  } else if (nMessage == plat::WM_LBUTTONUP && pReturn) {
    // This is settled before the page handler runs, while a page that is about to close still
    // counts as open. A release on Cancel therefore cannot also act on the Return button that
    // reappears beneath it.
    if (pReturn->GetColumn() == 1 && GetSpriteAtPoint(pt, false, false, false) == pReturn)
      BeginClosing();
    pReturn->SetColumn(0);
  }
  // The press that chose a tab reaches its page handler in this same call, and it is that handler
  // which makes the page visible.
  switch (m_nCurrentPage) {
    case 0:
      HandleSoundPageMessage(hwnd, nMessage, wParam, lParam);
      break;
    case 1:
      HandleVideoPageMessage(hwnd, nMessage, wParam, lParam);
      break;
    case 2:
      HandleGameplayPageMessage(hwnd, nMessage, wParam, lParam);
      break;
    default:
      break;
  }
  return CDDDlgOptions::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int CDDDlgOptionsIrda::HandleSoundPageMessage(plat::HWND, UINT nMessage, WPARAM, LPARAM lParam) {
  // Visibility is set again on every message, before any hit test, so the tests below work on this
  // page's controls.
  ShowOnly(0);
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_MOUSEMOVE) {
    DragKnob(pt);
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    static const int32_t kBars[] = {OPTIONS_BAR_MUSIC, OPTIONS_BAR_EFFECTS};
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    if (pTop && (pTop->m_nID == OPTIONS_CHECK_MUSIC || pTop->m_nID == OPTIONS_CHECK_EFFECTS))
      Toggle(pTop->m_nID);
    PressSliders(pt, kBars, 2);
    PressButtons(pTop, kSoundOK, kSoundCancel);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    if (Released(pTop, kSoundOK)) {
      ApplySoundSettings();
      ClosePage();
    } else if (Released(pTop, kSoundCancel)) {
      // Back to the levels the sound object plays at; the switches keep what was clicked.
      for (int level = 1; level <= 10 && g_pSoundX; ++level) {
        // Volumes are turned back into levels by trying all ten. If two levels gave the same
        // volume, the higher would win, and without a match or a sound object the level stays as
        // it was dragged.
        if (MusicLevelToVolume(level) == g_pSoundX->m_nMusicVolume) m_nMusicLevel = level;
        if (EffectsLevelToVolume(level) == g_pSoundX->m_nEffectsVolume)
          m_nSoundEffectsLevel = level;
      }
      ClosePage();
    }
    // Runs after the click test, which needs column 1, and for a release anywhere, so a press that
    // ended off the button is forgotten.
    for (int32_t id : {kSoundOK, kSoundCancel})
      if (CDDSprite* p = GetSprite(id)) p->SetColumn(0);
    m_nDragKnob = -1;
  }
  return 0;
}

int CDDDlgOptionsIrda::HandleVideoPageMessage(plat::HWND, UINT nMessage, WPARAM, LPARAM lParam) {
  ShowOnly(1);
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_LBUTTONDOWN) {
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    if (pTop && (pTop->m_nID == OPTIONS_CHECK_FOG || pTop->m_nID == OPTIONS_CHECK_TEXTURES))
      Toggle(pTop->m_nID);
    PressButtons(pTop, kVideoOK, kVideoCancel);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    if (Released(pTop, kVideoOK)) {
      ApplyVideoSettings();
      ClosePage();
    } else if (Released(pTop, kVideoCancel)) {
      // Toggling changes only the check boxes, so the stored options still hold the values to
      // return to.
      SetChecked(OPTIONS_CHECK_FOG, Options().m_bFog);
      SetChecked(OPTIONS_CHECK_TEXTURES, Options().m_bHighDetailTextures);
      ClosePage();
    }
    for (int32_t id : {kVideoOK, kVideoCancel})
      if (CDDSprite* p = GetSprite(id)) p->SetColumn(0);
    m_nDragKnob = -1;
  }
  return 0;
}

// Follows the same pattern as the sound page, but has only sliders, so a press goes to the bars or
// to the two buttons.
int CDDDlgOptionsIrda::HandleGameplayPageMessage(plat::HWND, UINT nMessage, WPARAM, LPARAM lParam) {
  ShowOnly(2);
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_MOUSEMOVE) {
    DragKnob(pt);
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    static const int32_t kBars[] = {OPTIONS_BAR_GAME_SPEED, OPTIONS_BAR_SCROLL_SPEED};
    PressSliders(pt, kBars, 2);
    PressButtons(GetSpriteAtPoint(pt, false, false, false), kGameplayOK, kGameplayCancel);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    if (Released(pTop, kGameplayOK)) {
      ApplyGameplaySettings();
      ClosePage();
    } else if (Released(pTop, kGameplayCancel)) {
      // Only the levels are restored here; the knobs catch up when the gameplay tab is pressed
      // again.
      m_nScrollSpeedLevel = Options().GetScrollSpeed();
      m_nGameSpeed = Options().m_nGameSpeed;
      ClosePage();
    }
    for (int32_t id : {kGameplayOK, kGameplayCancel})
      if (CDDSprite* p = GetSprite(id)) p->SetColumn(0);
    m_nDragKnob = -1;
  }
  return 0;
}
