/*
 * Builds and runs an options dialog whose video, sound and gameplay panels are open together, with
 * positions, ids and text keys taken from a layout table. The constructor stores the layout and
 * runs Init, which loads the shared image sets, creates the panels and then has one method per
 * page fill them. PopupSlideAnimation moves the pop-up, panels and return button, while
 * SpecificHandleMessage turns mouse input into toggles, knob drags and screen mode steps. Check
 * box states stay in the sprites until the return button is released, when the three Apply methods
 * run and closing begins.
 */
#include "dialogs/DDDlgOptionsBrask.h"

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"

namespace {

// Pixels a panel moves per PopupSlideAnimation call, so panel speed follows the call rate, whereas
// the pop-up's position is computed from the clock.
constexpr int kPanelStep = 75;
constexpr int32_t kPopupZ = 1;
// The caption moves two pixels right and down while the button is held, and back when the mouse
// leaves it.
const CPoint2i kReturnCaption(50, 12);
const CPoint2i kReturnCaptionPressed(52, 14);
// From a check box to its label plate: a box at (262, 79) has its plate at (293, 83).
const CPoint2i kPlateOffset(31, 4);

}  // namespace

const COptionsBraskLayout& CDDDlgOptionsBrask::BraskLayout() {
  // Static because each dialog keeps a reference to the layout and hands out a pointer into one of
  // its vectors. In this table the left arrow picture carries id 55, which is the next arrow, so
  // the right picture gets 54, the previous one.
  static const COptionsBraskLayout layout = {
      "Entering CDDDlgOptionsBrask::Init\n",
      "Entering CDDDlgOptionsBrask::SpecificHandleMessage\n",
      "LOCALTEXT_Brask_BUTTON_LABEL_RETURN_TO_GAME",
      {"LOCALTEXT_Brask_OPTIONMENU_VIDEO_DN", "LOCALTEXT_Brask_OPTIONMENU_SOUND_DN",
       "LOCALTEXT_Brask_OPTIONMENU_GAMEPLAY_DN"},
      "LOCALTEXT_Brask_OPTIONMENU_OPTION_UNTOGGABLE",
      656,
      true,
      true,
      {{19, {262, 79}, 46, 18, "LOCALTEXT_Brask_VIDEOMENU_FOG", &COptionsInfo::m_bFog},
       {72, {42, 79}, 47, 37, "LOCALTEXT_Brask_VIDEOMENU_FIRE", &COptionsInfo::m_bFireEffects},
       {73, {42, 113}, 48, 38, "LOCALTEXT_Brask_VIDEOMENU_DUST", &COptionsInfo::m_bDustEffects},
       {74,
        {262, 45},
        49,
        39,
        "LOCALTEXT_Brask_VIDEOMENU_PRECIPITATION",
        &COptionsInfo::m_bPrecipitationEffects},
       {20,
        {262, 113},
        50,
        19,
        "LOCALTEXT_Brask_VIDEOMENU_HIGH_DETAIL_TEXTURES",
        &COptionsInfo::m_bHighDetailTextures},
       {21,
        {475, 45},
        51,
        20,
        "LOCALTEXT_Brask_VIDEOMENU_HIGH_DETAIL_UNITS",
        &COptionsInfo::m_bHighDetailUnits},
       {22,
        {42, 45},
        53,
        22,
        "LOCALTEXT_Brask_VIDEOMENU_HIGH_DETAIL_BASE_TEXTURE",
        &COptionsInfo::m_bHighDetailBaseTexture}},
      {8, 21, 22},
      54,
      55,
      56,
      {475, 10},
      {500, 10},
      {675, 10},
      55,
      {{28, {388, 58}, {388, 50}, 67, {388, 33}, 25, "LOCALTEXT_Brask_GAMEPLAYMENU_SCROLL_SPEED"},
       {27, {388, 126}, {388, 118}, 66, {388, 101}, 26, "LOCALTEXT_Brask_GAMEPLAYMENU_GAME_SPEED"}},
      {5, 33, 54, 55},
      {6, 7, 19, 20, 34, 35, 72, 73, 74},
  };
  return layout;
}

CDDDlgOptionsBrask::CDDDlgOptionsBrask(bool bSlideIn, int32_t nOpenerMode)
    : CDDDlgOptionsBrask(bSlideIn, nOpenerMode, BraskLayout()) {}

// The layout is held by reference and must outlive the dialog. Init already runs in here, before
// the constructor body of a derived class, so a derived class cannot pass a layout that is one of
// its own members.
CDDDlgOptionsBrask::CDDDlgOptionsBrask(bool bSlideIn, int32_t nOpenerMode,
                                       const COptionsBraskLayout& layout)
    : m_bSlideIn(bSlideIn), m_nOpenerMode(nOpenerMode), m_layout(layout) {
  // The base class receives a raw pointer and a count, so the vector must not change size while
  // the dialog exists.
  m_pHoverButtons = m_layout.hoverButtons.data();
  m_nHoverButtons = static_cast<int>(m_layout.hoverButtons.size());
  m_nResolutionDisplay = m_layout.nDisplay;
  CDDDlgOptionsBrask::Init();
}

// In the 3D battle the width follows the current screen mode; everywhere else the dialog is laid
// out for 1024 pixels.
int32_t CDDDlgOptionsBrask::ScreenWidth() const {
  return m_nOpenerMode == OPTIONS_OPENER_BATTLE3D ? GAME_GetCurrentScreenModeSize().m_nCX : 1024;
}

bool CDDDlgOptionsBrask::IsOneOf(int32_t nID, const std::vector<int32_t>& ids) const {
  for (int32_t n : ids)
    if (n == nID) return true;
  return false;
}

// Order matters here: the image sets come first because the page methods fetch them by number, and
// the panels come next because each page method looks up its panel by id and does nothing without
// it. Panels and return button are created at x = W, just past the right edge, and wait there for
// the animation.
int CDDDlgOptionsBrask::Init() {
  LogMessage(LOG_TRACE, m_layout.pszLogInit);
  const int32_t W = ScreenWidth();
  m_ptPopup = CPoint2i(0, 0);
  LoadVariantImageSet("Images\\cmn\\dlgoptions_btn_checkbox.bmp", 7, 2, false);
  LoadVariantImageSet("images\\cmn\\cmn_Horizontal_sliding_bar.bmp", 3, 1, false);
  LoadVariantImageSet("images\\cmn\\cmn_Horizontal_Slider.BMP", 4, 1, false);
  if (m_layout.bHelpControls)
    LoadVariantImageSet("images\\cmn\\dlgoptions_cmd_btn.jpg", 8, 3, false);
  CDDImageSet* pPanelSet =
      LoadVariantImageSet("images\\options\\options_options_bkgnd.bmp", 10, 1, false);

  CDDImageSet* pPopupSet = LoadVariantImageSet("images\\options\\options_PopUp.bmp", 0, 1, true);
  // The slide covers one pixel per millisecond, so the duration OPTIONS_SLIDE_MS also serves as
  // the starting height above the final position.
  CDDSprite* pPopup = NewSprite2(pPopupSet, OPTIONS_POPUP, m_ptPopup.m_nX,
                                 m_ptPopup.m_nY - (m_bSlideIn ? OPTIONS_SLIDE_MS : 0), kPopupZ);
  CDDImageSet* pReturnSet =
      LoadVariantImageSet("images\\options\\options_btn_default.bmp", 1, 3, false);
  CDDCmdBtn* pReturn =
      NewCmb1(pReturnSet, OPTIONS_BUTTON_RETURN, W, m_layout.nReturnY, kPopupZ + 2);
  if (pReturn) {
    // One block serves as both captions; the pressed look comes from the caption offset, not from
    // a second text.
    CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(m_layout.pszReturnKey), 36);
    DLG_SetButtonCaptions(pReturn, pCaption, pCaption, kReturnCaption);
  }

  CDDImageSet* pHeadingSet =
      LoadVariantImageSet("images\\options\\options_btn_MenuItem.bmp", 2, 2, true);
  const int32_t nPanelHeight = pPanelSet ? pPanelSet->m_nCellHeight : 0;
  for (int k = 0; k < 3; ++k) {
    // Panels are stacked with 17 pixels between them: a cell height of 150 would give y = 48, 215
    // and 382. The ids must stay consecutive from OPTIONS_PANEL_VIDEO, in the same order as the
    // heading keys.
    CDDSprite* pPanel = NewSprite2(pPanelSet, OPTIONS_PANEL_VIDEO + k, W,
                                   48 + k * (nPanelHeight + 17), kPopupZ + 1);
    if (!pPanel) continue;
    NewSprite2(pPanel, pHeadingSet, k, 9, 9, 1);
    CTextBlock* pCaption =
        DLG_CopyTextBlock(DLG_GetTextBlockByTag(m_layout.apszHeadingKeys[k]), 32 + k);
    pCaption->m_nX = -50;
    pCaption->m_nY = 14;
    pPanel->SetCaption(pCaption);
  }
  // Without the slide the pop-up is hidden but still needed, since PopupSlideAnimation reads its
  // position and height and gives up when it is absent.
  if (pPopup) pPopup->SetVisible(m_bSlideIn);

  InitSoundPage();
  InitVideoPage();
  InitGameplayPage();

  const CDDSprite* pGameplay = GetSprite(OPTIONS_PANEL_GAMEPLAY);
  // Panels stop where the gameplay panel would touch the right edge: with W = 1024 and a width of
  // 700 the target is 324. All three share this target.
  m_nPageTargetX = W - (pGameplay ? pGameplay->m_nWidth : 0);
  m_dwStateTime = m_dwInitTime = plat::GetTime();
  return 0;
}

CDDSprite* CDDDlgOptionsBrask::AddCheckBox(CDDSprite* pPanel, int32_t nID, CPoint2i pt, int32_t z) {
  return NewSprite2(pPanel, GetImageSet(7), nID, pt.m_nX, pt.m_nY, z);
}

// Plates use image set 2, the same picture as the panel headings, so Init must have loaded it. The
// caption is a copy under its own id, moved to the plate's origin.
CDDSprite* CDDDlgOptionsBrask::AddPlate(CDDSprite* pPanel, int32_t nID, CPoint2i pt, int32_t z,
                                        int32_t nCaption, const char* pszKey) {
  CDDSprite* pPlate = NewSprite2(pPanel, GetImageSet(2), nID, pt.m_nX, pt.m_nY, z);
  if (pPlate) {
    CTextBlock* pBlock = DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszKey), nCaption);
    pBlock->m_nX = 0;
    pBlock->m_nY = 0;
    pPlate->SetCaption(pBlock);
  }
  return pPlate;
}

// The knob's id is derived from the bar's by adding OPTIONS_KNOB_OFFSET, so a new bar id needs
// that knob id free as well. The knob lies one level above the bar to stay visible on it.
void CDDDlgOptionsBrask::AddSlider(CDDSprite* pPanel, const COptionsBraskLayout::Slider& s,
                                   int32_t z) {
  AddPlate(pPanel, s.nPlate, s.ptPlate, z, s.nCaption, s.pszKey);
  NewSprite2(pPanel, GetImageSet(3), s.nBar, s.ptBar.m_nX, s.ptBar.m_nY, z);
  NewSprite2(pPanel, GetImageSet(4), s.nBar + OPTIONS_KNOB_OFFSET, s.ptKnob.m_nX, s.ptKnob.m_nY,
             z + 1);
}

int CDDDlgOptionsBrask::InitVideoPage() {
  CDDSprite* pPanel = GetSprite(OPTIONS_PANEL_VIDEO);
  if (!pPanel) return 0;
  const COptionsInfo& o = Options();
  for (const auto& c : m_layout.videoChecks) {
    AddCheckBox(pPanel, c.nID, c.pt, 2);
    AddPlate(pPanel, c.nPlate, c.pt + kPlateOffset, 1, c.nCaption, c.pszKey);
    SetChecked(c.nID, o.*c.pMember);
  }
  // The layout names only the id under the left picture, and the right picture takes whichever of
  // the two arrow ids is left. Clicks are matched by id, so this choice decides which picture
  // steps forward.
  const bool bLeftIsPrev = m_layout.nLeftArrowID == m_layout.nPrevArrow;
  const int32_t nLeft = m_layout.nLeftArrowID;
  const int32_t nRight = bLeftIsPrev ? m_layout.nNextArrow : m_layout.nPrevArrow;
  CDDImageSet* pRightSet =
      LoadVariantImageSet("images\\options\\dlgoptions_btn_arrow_right.BMP", 11, 3, true);
  CDDImageSet* pLeftSet =
      LoadVariantImageSet("images\\options\\dlgoptions_btn_arrow_left.BMP", 12, 3, true);
  CDDImageSet* pDisplaySet =
      LoadVariantImageSet("images\\options\\dlgoptions_btn_resolution.BMP", 13, 1, true);
  CDDSprite* pLeft =
      NewSprite2(pPanel, pLeftSet, nLeft, m_layout.ptLeftArrow.m_nX, m_layout.ptLeftArrow.m_nY, 2);
  CDDSprite* pDisplay = NewSprite2(pPanel, pDisplaySet, m_layout.nDisplay, m_layout.ptDisplay.m_nX,
                                   m_layout.ptDisplay.m_nY, 2);
  CDDSprite* pRight = NewSprite2(pPanel, pRightSet, nRight, m_layout.ptRightArrow.m_nX,
                                 m_layout.ptRightArrow.m_nY, 2);
  if (m_nOpenerMode == OPTIONS_OPENER_BATTLE3D) {
    // The screen mode cannot change while a battle runs.
    if (pLeft) pLeft->SetVisible(false);
    if (pRight) pRight->SetVisible(false);
  }
  if (pDisplay) {
    CTextBlock* pBlock = DLG_CopyTextBlock(nullptr, 40);
    // The resolution text has no key of its own, so it borrows the font of the first check box
    // label. The layout's videoChecks must therefore not be empty.
    if (const CTextBlock* pAny = DLG_GetTextBlockByTag(m_layout.videoChecks.front().pszKey))
      pBlock->m_nFontID = pAny->m_nFontID;
    pBlock->m_nX = 41;
    pBlock->m_nY = 3;
    pBlock->SetText(u"0 x 0");
    pDisplay->SetCaption(pBlock);
  }
  UpdateResolutionText();
  return 0;
}

// A layout with bSoundPage off keeps the sound panel and its heading but gets no controls on it.
int CDDDlgOptionsBrask::InitSoundPage() {
  CDDSprite* pPanel = GetSprite(OPTIONS_PANEL_SOUND);
  if (!pPanel || !m_layout.bSoundPage) return 0;
  static const COptionsBraskLayout::CheckBox kChecks[] = {
      {OPTIONS_CHECK_MUSIC,
       {42, 45},
       59,
       11,
       "LOCALTEXT_Brask_SOUNDMENU_MUSIC_ON",
       &COptionsInfo::m_bMusicOn},
      {OPTIONS_CHECK_HQ_MUSIC,
       {42, 79},
       60,
       12,
       "LOCALTEXT_Brask_SOUNDMENU_HIGH_QUALITY_MUSIC_ON",
       &COptionsInfo::m_bHighQualityMusic},
      {OPTIONS_CHECK_EFFECTS,
       {42, 113},
       61,
       13,
       "LOCALTEXT_Brask_SOUNDMENU_SOUNDEFFECTS_ON",
       &COptionsInfo::m_bSoundEffectsOn}};
  static const COptionsBraskLayout::Slider kSliders[] = {
      {OPTIONS_BAR_MUSIC,
       {388, 58},
       {388, 50},
       62,
       {388, 33},
       14,
       "LOCALTEXT_Brask_SOUNDMENU_MUSIC_VOL"},
      {OPTIONS_BAR_EFFECTS,
       {388, 126},
       {388, 118},
       63,
       {388, 101},
       15,
       "LOCALTEXT_Brask_SOUNDMENU_SOUNDEFFECTS_VOL"}};
  const COptionsInfo& o = Options();
  for (const auto& c : kChecks) {
    AddPlate(pPanel, c.nPlate, c.pt + kPlateOffset, 1, c.nCaption, c.pszKey);
    AddCheckBox(pPanel, c.nID, c.pt, 1);
    SetChecked(c.nID, o.*c.pMember);
  }
  for (const auto& s : kSliders) AddSlider(pPanel, s, 1);
  // The levels must be read before the knobs are placed, because the knob positions depend on
  // them.
  ReadSoundLevels();
  PlaceKnob(OPTIONS_KNOB_MUSIC);
  PlaceKnob(OPTIONS_KNOB_EFFECTS);
  return 0;
}

int CDDDlgOptionsBrask::InitGameplayPage() {
  CDDSprite* pPanel = GetSprite(OPTIONS_PANEL_GAMEPLAY);
  if (!pPanel) return 0;
  const COptionsInfo& o = Options();
  for (const auto& s : m_layout.gameplaySliders) AddSlider(pPanel, s, 1);
  m_nScrollSpeedLevel = o.GetScrollSpeed();
  m_nGameSpeed = o.m_nGameSpeed;
  PlaceKnob(OPTIONS_KNOB_SCROLL_SPEED);
  PlaceKnob(OPTIONS_KNOB_GAME_SPEED);
  if (m_layout.bHelpControls) {
    // These plates follow the same offset as elsewhere: the control at (42, 45) plus (31, 4) gives
    // (73, 49), and rows are 34 pixels apart.
    AddPlate(pPanel, 68, CPoint2i(73, 49), 1, 27, "LOCALTEXT_STD_GAMEPLAYMENU_RESET_HELP_MSG");
    AddPlate(pPanel, 69, CPoint2i(73, 83), 1, 28,
             "LOCALTEXT_STD_GAMEPLAYMENU_SCROLL_SCREEN_ARMY_TO_ARMY_MSG");
    AddPlate(pPanel, 70, CPoint2i(73, 117), 1, 29, "LOCALTEXT_STD_GAMEPLAYMENU_AUTO_SAVE");
    NewSlaveRolloverCmb(pPanel, GetImageSet(8), OPTIONS_BUTTON_RESET_HELP, 42, 45, 2, false,
                        CPoint2i(0, 0));
    AddCheckBox(pPanel, OPTIONS_CHECK_ARMY_TO_ARMY, CPoint2i(42, 79), 2);
    AddCheckBox(pPanel, OPTIONS_CHECK_AUTO_SAVE, CPoint2i(42, 113), 2);
    SetChecked(OPTIONS_CHECK_ARMY_TO_ARMY, o.m_bScrollArmyToArmy);
    SetChecked(OPTIONS_CHECK_AUTO_SAVE, o.m_bAutoSave);
  }
  return 0;
}

// A panel that was never created counts as off screen, so it cannot hold up closing.
bool CDDDlgOptionsBrask::AllPagesOffScreen() const {
  const int32_t W = ScreenWidth();
  for (int32_t id : {OPTIONS_PANEL_VIDEO, OPTIONS_PANEL_SOUND, OPTIONS_PANEL_GAMEPLAY})
    if (const CDDSprite* p = GetSprite(id); p && p->m_nX < W) return false;
  return true;
}

// Advances the animation by one step per call. On opening, the pop-up comes down first and the
// panels follow from the right; on closing, the panels leave while the pop-up, if it slid in,
// rises.
void CDDDlgOptionsBrask::PopupSlideAnimation() {
  CDDSprite* P = GetSprite(OPTIONS_POPUP);
  CDDSprite* B = GetSprite(OPTIONS_BUTTON_RETURN);
  CDDSprite* panels[3] = {GetSprite(OPTIONS_PANEL_VIDEO), GetSprite(OPTIONS_PANEL_SOUND),
                          GetSprite(OPTIONS_PANEL_GAMEPLAY)};
  if (!P) return;
  const int32_t W = ScreenWidth(), T = m_nPageTargetX, Y = m_ptPopup.m_nY, h = P->m_nHeight;
  // Both flags use the position left by the previous call, so the panels start no earlier than the
  // call after the pop-up has landed.
  const bool arrived = m_bOpening && P->m_nY >= Y;
  const bool gone = !m_bOpening && P->m_nY <= Y - h;
  bool panelsIn = true;
  for (CDDSprite* p : panels)
    if (p && p->m_nX > T) panelsIn = false;
  // Nothing is left to move in three cases: opened with every panel at its target, closed with the
  // pop-up above its place by its own height, or closed without a slide once all panels are out.
  // The last case is needed because that pop-up stays at its place.
  if ((arrived && panelsIn) || gone || (!m_bSlideIn && !m_bOpening && AllPagesOffScreen())) {
    if (m_nClosePhase == 0) m_bCloseRequested = true;
    return;
  }
  const uint32_t now = plat::GetTime();
  const int64_t t1 = static_cast<int64_t>(now - m_dwStateTime);
  const int64_t t2 = static_cast<int64_t>(now - m_dwInitTime);
  int32_t y = 0;
  if (m_bOpening) {
    // Elapsed time gives the height directly: 100 ms after the start the pop-up is 100 pixels
    // below its starting point.
    y = t1 < OPTIONS_SLIDE_MS && m_bSlideIn ? static_cast<int32_t>(Y + t1 - OPTIONS_SLIDE_MS) : Y;
    // Each panel starts 100 ms after the one before it. The step is clamped at the target: from x
    // = 350 with a target of 324, a full step would reach 275, so the panel is set to 324.
    if (arrived)
      for (int k = 0; k < 3; ++k)
        if (panels[k] && t1 >= OPTIONS_SLIDE_MS + 100 * k && panels[k]->m_nX > T)
          panels[k]->SetX(panels[k]->m_nX - kPanelStep > T ? panels[k]->m_nX - kPanelStep : T);
  } else {
    if (m_bSlideIn) {
      if (t1 < OPTIONS_SLIDE_MS) {
        y = static_cast<int32_t>(Y - t1);
      } else {
        y = Y - h;
        // When the time is up, panels still on their way are put past the edge at once, so none is
        // left behind when the pop-up is gone.
        for (CDDSprite* p : panels)
          if (p) p->SetX(W);
      }
    }
    for (CDDSprite* p : panels)
      if (p && p->m_nX < W) p->SetX(p->m_nX + kPanelStep < W ? p->m_nX + kPanelStep : W);
  }
  int32_t xReturn = W;
  // The return button does not slide: it jumps into view once the pop-up has landed, and back to
  // the edge on closing, when arrived is false.
  if (arrived && t2 >= OPTIONS_SLIDE_MS && B) xReturn = W - B->m_nWidth;
  if (y == Y) PlayFinishSound();
  P->SetY(y);
  if (B) B->SetX(xReturn);
}

void CDDDlgOptionsBrask::ShowUntoggleableNotice() {
  const CSize2i size = GAME_GetScreenSize();
  std::string background = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  // Centres a 554 by 139 box and raises it 100 pixels: on a 1024 by 768 screen it goes to (235,
  // 214).
  auto* pNotice = new CDDDlgClickableImage(
      CPoint2i((size.m_nCX - 554) / 2, (size.m_nCY - 139) / 2 - 100), m_layout.pszUntoggleableKey,
      background.c_str(), CPoint2i(65, 27), false);
  SetChildDialog(pNotice);
}

// Handles the mouse for all three pages at once, then passes every message on to the base class.
int CDDDlgOptionsBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, m_layout.pszLogMessage);
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_MOUSEMOVE) {
    CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
    for (int32_t id : m_layout.hoverButtons) {
      CDDSprite* p = GetSprite(id);
      if (!p || p == pTop) continue;
      // Leaving a button also drops its pressed column. Return is thus cancelled by moving off it,
      // and coming back only gives the hover column, which the release does not accept.
      p->SetColumn(0);
      if (CDDCmdBtn* pButton = AsButton(p); pButton && pButton->m_pNormalCaption)
        pButton->SetCaptionOffset(kReturnCaption);
    }
    // A held button keeps column 2 while the mouse moves over it; otherwise the first movement
    // would undo the press.
    if (pTop && IsOneOf(pTop->m_nID, m_layout.hoverButtons) && pTop->GetColumn() != 2)
      pTop->SetColumn(1);
    DragKnob(pt);
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    static const int32_t kBars[] = {OPTIONS_BAR_GAME_SPEED, OPTIONS_BAR_SCROLL_SPEED,
                                    OPTIONS_BAR_MUSIC, OPTIONS_BAR_EFFECTS};
    PressSliders(pt, kBars, 4);
    if (CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false)) {
      const int32_t id = pTop->m_nID;
      if (id == OPTIONS_BUTTON_RETURN) {
        pTop->SetColumn(2);
        if (CDDCmdBtn* pButton = AsButton(pTop)) pButton->SetCaptionOffset(kReturnCaptionPressed);
      } else if (IsOneOf(id, m_layout.toggles)) {
        Toggle(id);
      } else if (IsOneOf(id, m_layout.untoggleable)) {
        // Ids in this list can be toggled from other openers, but during a battle the click only
        // brings up the notice.
        if (m_nOpenerMode == OPTIONS_OPENER_BATTLE3D)
          ShowUntoggleableNotice();
        else
          Toggle(id);
      } else if (id == m_layout.nPrevArrow || id == m_layout.nNextArrow) {
        pTop->SetColumn(2);
      }
    }
  } else if (nMessage == plat::WM_LBUTTONUP) {
    if (CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false)) {
      const int32_t id = pTop->m_nID;
      if (id == OPTIONS_BUTTON_RETURN) {
        // Column 2 shows that the press began on this button and the mouse has not left it since.
        if (pTop->GetColumn() == 2) {
          ApplySoundSettings();
          ApplyVideoSettings();
          ApplyGameplaySettings();
          BeginClosing();
        }
      } else if (id == OPTIONS_BUTTON_RESET_HELP && m_layout.bHelpControls) {
        pTop->SetColumn(0);
        Options().ClearGivenAdvice();
      } else if ((id == m_layout.nPrevArrow || id == m_layout.nNextArrow) &&
                 g_nScreenModeCount > 0) {
        pTop->SetColumn(0);
        // Stepping back is written as count - 1 so that the sum never goes negative: with 5 modes,
        // mode 0 becomes (0 + 4) % 5 = 4, and mode 4 steps forward to 0.
        const int step = id == m_layout.nPrevArrow ? g_nScreenModeCount - 1 : 1;
        g_nCurrentScreenMode =
            ((g_nCurrentScreenMode % g_nScreenModeCount) + step) % g_nScreenModeCount;
        UpdateResolutionText();
      }
    }
    // Runs for a release anywhere, so no button stays pressed and no knob keeps following the
    // mouse.
    ResetButtonStates();
    m_nDragKnob = -1;
  }
  return CDDDlgOptions::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// Copies the boxes through their member pointers, leaving out fog and textures, and stores the
// chosen screen mode before the base method runs.
void CDDDlgOptionsBrask::ApplyVideoSettings() {
  COptionsInfo& o = Options();
  for (const auto& c : m_layout.videoChecks)
    if (c.nID != OPTIONS_CHECK_FOG && c.nID != OPTIONS_CHECK_TEXTURES)
      o.*c.pMember = IsChecked(c.nID, true);
  o.m_nScreenModeIndex = g_nCurrentScreenMode;
  CDDDlgOptions::ApplyVideoSettings();
}

void CDDDlgOptionsBrask::ApplySoundSettings() {
  Options().m_bHighQualityMusic = IsChecked(OPTIONS_CHECK_HQ_MUSIC, true);
  CDDDlgOptions::ApplySoundSettings();
}
