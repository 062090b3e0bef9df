/*
 * Runs the Esc menu: it slides in, offers save, load, options and the main menu, and leaves the
 * outcome in members for its opener. A choice is not carried out at once; the handler stores it in
 * m_nPendingAction, clears m_bOpening and restarts the clock. SpecificAction then advances the
 * slide step by step until CarryOutPendingAction opens a child dialog or asks to close.
 * HandleDialogClosing brings the menu back after a child, or keeps the loaded data. The Brask and
 * Ulvo menus share one column animation driven by a table, while the Irda menu moves its buttons
 * along with the pop-up.
 */
#include "dialogs/DDDlgEscMenu.h"

#include <string>

#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgOptionsBrask.h"
#include "dialogs/DDDlgOptionsIrda.h"
#include "dialogs/DDDlgOptionsUlvo.h"
#include "dialogs/DDDlgSaveGame.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/text/LocalTextManager.h"
#include "menus/records/WorldInfo.h"
#include "platform/Clock.h"
#include "shell/CursorStyles.h"
#include "shell/DDMode.h"
#include "shell/FileDefs.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

// The screen size the layout is made for. Outside a 3D battle the column menu works with this
// width, whatever the renderer has.
constexpr int32_t kEscScreenWidth = 1024;
constexpr int32_t kEscScreenHeight = 768;
// Serves as a time and as a distance: the pop-up moves one pixel a millisecond, so it starts 700
// pixels above its resting place.
constexpr uint32_t kEscSlideMs = 700;
constexpr int32_t kEscButtonStep = 75;  // pixels a frame the column buttons move
constexpr int32_t kEscButtonGap = 80;   // between two menu buttons
constexpr int32_t kEscGreyFont = 19;
constexpr int kEscFinishSound = 19;
constexpr uint32_t kEscQuestionStyle =
    CONFIRM_BUTTON1 | CONFIRM_BUTTON2 | CONFIRM_LABEL_YES | CONFIRM_LABEL_NO;
const CPoint2i kEscQuestionPlace(213, 171);

std::string EscV(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The flag guards the cast; a null sprite or one that is no command button gives null.
CDDCmdBtn* EscAsButton(CDDSprite* p) {
  return p && (p->m_dwFlags & RF_CMDBTN) ? static_cast<CDDCmdBtn*>(p) : nullptr;
}

// Picture and caption change together, so that the caption sinks with a pressed button: callers
// pass an offset two pixels further right and down for column 2.
void EscShowCell(CDDSprite* p, int32_t nColumn, const CPoint2i& ptCaption) {
  if (!p) return;
  p->SetColumn(nColumn);
  if (CDDCmdBtn* pButton = EscAsButton(p)) pButton->SetCaptionOffset(ptCaption);
}

// Gives -1 without a text manager or a key. The index serves as the identity of a question, see
// AskMainMenu.
int32_t EscTextIndexOf(const char* pszKey) {
  return g_pLocalTextManager && pszKey ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

}  // namespace

// ---- the base ----

CDDDlgEscMenu::CDDDlgEscMenu(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign)
    : CDDDialog(CPoint2i(0, 0), DIALOG_TYPE_ESC_MENU, false),
      m_pCampaignData(pCampaign),
      m_bSaveAllowed(bSaveAllowed),
      m_bLoadAllowed(bLoadAllowed) {}

CDDDlgEscMenu::~CDDDlgEscMenu() {
  // The menu owns loaded data until it is taken; what the opener leaves behind is freed here.
  delete m_pWorldLoadData;
  delete m_pMissionData;
}

// Hands ownership to the caller. The member is cleared so that the destructor doesn't free the
// object too; a second call gives null.
CDDInterModeDataObj* CDDDlgEscMenu::TakeWorldLoadData() {
  CDDInterModeDataObj* p = m_pWorldLoadData;
  m_pWorldLoadData = nullptr;
  return p;
}

// Passes on ownership in the same way as TakeWorldLoadData.
CDDInterModeDataObj* CDDDlgEscMenu::TakeMissionData() {
  CDDInterModeDataObj* p = m_pMissionData;
  m_pMissionData = nullptr;
  return p;
}

int CDDDlgEscMenu::SpecificAction() {
  // One call is one animation step. The column buttons move a fixed number of pixels per call,
  // while the pop-up follows the clock.
  PopupSlideAnimation();
  return CDDDialog::SpecificAction();
}

bool CDDDlgEscMenu::IsAllowed(int32_t nID) const {
  // Only saving and loading can be barred by the opener.
  if (nID == ESCMENU_SAVE) return m_bSaveAllowed;
  if (nID == ESCMENU_LOAD) return m_bLoadAllowed;
  return true;
}

void CDDDlgEscMenu::AddMenuButton(CDDImageSet* pSet, int32_t nID, int32_t x, int32_t y, int32_t z,
                                  const char* pszNormalKey, const char* pszPressedKey,
                                  const CPoint2i& ptCaption, bool bAllowed, bool bTranslucent) {
  CDDCmdBtn* pButton = NewCmb1(pSet, nID, x, y, z);
  if (!pButton) return;
  // Each state has its own caption block, since the font may be changed below. The two numbers of
  // one button are 5 apart, so neighbouring button ids don't collide. Without a pressed key both
  // states show the normal text.
  CTextBlock* pNormal = DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszNormalKey), 4 + nID);
  CTextBlock* pPressed = DLG_CopyTextBlock(
      DLG_GetTextBlockByTag(pszPressedKey ? pszPressedKey : pszNormalKey), nID - 1);
  // A barred button stays in place with a grey caption; the handlers ask IsAllowed again before
  // they act on it.
  if (!bAllowed) {
    pNormal->m_nFontID = kEscGreyFont;
    pPressed->m_nFontID = kEscGreyFont;
  }
  DLG_SetButtonCaptions(pButton, pPressed, pNormal, ptCaption);
  pButton->SetPressed(false);
  // The column menus also fade a barred button to half. Irda passes false and relies on the grey
  // caption.
  if (!bAllowed && bTranslucent) {
    pButton->SetTranslucent(true, true);
    pButton->SetAlpha(0.5f);
  }
}

void CDDDlgEscMenu::AskMainMenu(const char* pszKey, int32_t nBackground, const CPoint2i& ptAt,
                                const CPoint2i& ptText, const CPoint2i& ptYes, const CPoint2i& ptNo,
                                bool bRollover) {
  const std::string strBackground = FILE_GetFileName(nBackground);
  const std::string strYes = FILE_GetFileName(215);
  const std::string strNo = FILE_GetFileName(216);
  auto* pQuestion =
      new CDDDlgConfirm(ptAt, strBackground.c_str(), strYes.c_str(), strNo.c_str(), ptText, ptYes,
                        ptNo, pszKey, false, kEscQuestionStyle, bRollover);
  // HandleDialogClosing accepts a yes only from a question with this id, so pszKey must be the key
  // held in m_pszQuestionKey.
  pQuestion->m_nID = EscTextIndexOf(pszKey);
  SetChildDialog(pQuestion);
}

// Puts the pop-up back above the screen and restarts the slide with no action pending. The buttons
// are not moved here; the next animation steps bring them back.
void CDDDlgEscMenu::Reopen() {
  if (CDDSprite* pPopup = GetSprite(ESCMENU_POPUP))
    pPopup->SetPosition(m_ptPopup.m_nX, m_ptPopup.m_nY - static_cast<int32_t>(kEscSlideMs), false);
  m_bOpening = true;
  m_nPendingAction = ESCMENU_ACTION_NONE;
  m_dwStateTime = m_dwInitTime = plat::GetTime();
}

int CDDDlgEscMenu::HandleDialogClosing(CDDDialog* pChild) {
  // Lets the sound play again when the next slide-in ends.
  m_bFinishSoundPlayed = false;
  if (!pChild) return 0;
  switch (pChild->m_nType) {
    case DIALOG_TYPE_OPTIONS:
    case DIALOG_TYPE_SAVE_GAME:
      Reopen();
      break;
    case DIALOG_TYPE_LOAD_GAME: {
      Reopen();
      auto* pLoad = dynamic_cast<CDDDlgLoadGame*>(pChild);
      // A load dialog that was left without choosing a slot just brings the menu back.
      if (!pLoad || !pLoad->m_bSlotChosen) break;
      // The opener's load target decides which of the two members receives the data. The earlier
      // object is deleted first because the menu owns it.
      if (m_nLoadTarget == ESCMENU_LOAD_TARGET_MISSION) {
        delete m_pMissionData;
        m_pMissionData = pLoad->GetMissionInfo();
      } else {
        delete m_pWorldLoadData;
        m_pWorldLoadData = pLoad->GetWorldInfo();
      }
      m_bCloseRequested = true;
      break;
    }
    case DIALOG_TYPE_CONFIRM: {
      auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pChild);
      // A no, or a yes to some other question, changes nothing: the menu stayed open behind the
      // question.
      if (!pConfirm || !pConfirm->m_bYes || pConfirm->m_nID != EscTextIndexOf(m_pszQuestionKey))
        break;
      // A yes starts the slide-out. The menu asks to close only when that slide has ended and the
      // pending action is carried out.
      m_bOpening = false;
      m_nPendingAction = ESCMENU_ACTION_MAIN_MENU;
      m_dwStateTime = m_dwInitTime = plat::GetTime();
      break;
    }
    default:
      break;
  }
  return 0;
}

void CDDDlgEscMenu::CarryOutPendingAction() {
  // The column animation also calls this on each step while the menu rests open, so a pending
  // ESCMENU_ACTION_NONE has to do nothing.
  const int32_t nAction = m_nPendingAction;
  switch (nAction) {
    case ESCMENU_ACTION_SAVE:
      SetChildDialog(NewSaveDialog());
      break;
    case ESCMENU_ACTION_LOAD:
      SetChildDialog(NewLoadDialog());
      break;
    case ESCMENU_ACTION_OPTIONS:
      SetChildDialog(NewOptionsDialog());
      break;
    case ESCMENU_ACTION_CLOSE:
    case ESCMENU_ACTION_RETURN:
      m_bCloseRequested = true;
      break;
    case ESCMENU_ACTION_MAIN_MENU:
      // Set together with the close request, so the opener can tell leaving for the main menu from
      // a plain return to the game.
      m_bReturnToMainMenu = true;
      m_bCloseRequested = true;
      break;
    default:
      break;
  }
  // A nested dialog runs once: its closing opens the menu again.
  if (nAction >= ESCMENU_ACTION_SAVE && nAction <= ESCMENU_ACTION_OPTIONS)
    m_nPendingAction = ESCMENU_ACTION_NONE;
}

void CDDDlgEscMenu::PlayFinishSound() {
  // The slide can reach its resting place on many steps, so the flag keeps the sound to one play
  // until a child dialog closes.
  if (m_bFinishSoundPlayed) return;
  m_bFinishSoundPlayed = true;
  if (!g_pSoundX) return;
  g_pSoundX->NewSound(
      FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
      kEscFinishSound);
  g_pSoundX->Play(kEscFinishSound, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
}

// ---- Brask (also Pemra and Ozul) and Ulvo ----

struct CDDDlgEscMenuBrask::SColumnMenu {
  const char* pszReturnKey;
  const char* pszQuestionKey;
  // A file number that AskMainMenu resolves through FILE_GetFileName.
  int32_t nQuestionBackground;
  CPoint2i ptQuestionText, ptQuestionYes, ptQuestionNo;
  // The buttons of the column with their keys and the time each starts to slide in.
  struct SButton {
    int32_t nID;
    const char* pszKey;
    uint32_t dwStartMs;
  };
  SButton aButtons[3];
  // How many entries of aButtons are in use; the loops stop here, so entries beyond it may be
  // fillers.
  int nButtons;
};

namespace {

// Declared ahead because the constructor below passes a table that is defined further down.
const CDDDlgEscMenuBrask::SColumnMenu& EscBraskMenu();
const CDDDlgEscMenuBrask::SColumnMenu& EscUlvoMenu();

}  // namespace

CDDDlgEscMenuBrask::CDDDlgEscMenuBrask(bool bSaveAllowed, bool bLoadAllowed,
                                       CCampaignData* pCampaign, int32_t nOpenerMode)
    : CDDDlgEscMenuBrask(bSaveAllowed, bLoadAllowed, pCampaign, nOpenerMode, EscBraskMenu()) {}

CDDDlgEscMenuBrask::CDDDlgEscMenuBrask(bool bSaveAllowed, bool bLoadAllowed,
                                       CCampaignData* pCampaign, int32_t nOpenerMode,
                                       const SColumnMenu& layout)
    : CDDDlgEscMenu(bSaveAllowed, bLoadAllowed, pCampaign),
      m_nOpenerMode(nOpenerMode),
      m_layout(layout) {
  // The same table field goes to AskMainMenu, which keeps the answer check in HandleDialogClosing
  // working.
  m_pszQuestionKey = layout.pszQuestionKey;
  // Named with its class because a constructor can't reach an override of a derived class. What
  // differs for Ulvo at this point must therefore come in through the table.
  CDDDlgEscMenuBrask::Init();
}

CDDDlgEscMenuBrask::~CDDDlgEscMenuBrask() {
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// The x just past the right edge, where the buttons wait. The renderer's real width counts only in
// a 3D battle; otherwise, or without a valid width, it is 1024.
int32_t CDDDlgEscMenuBrask::ScreenWidth() const {
  return m_nOpenerMode == MODE_BTTL3D && g_pRenderer && g_pRenderer->m_nWidth > 0
             ? g_pRenderer->m_nWidth
             : kEscScreenWidth;
}

int CDDDlgEscMenuBrask::Init() {
  m_bSlideOnClose = m_bSlideOnOpen = m_bOpening = true;
  m_ptPopup = CPoint2i(0, 0);
  m_ptButtons = CPoint2i(362, 189);
  const int32_t w = ScreenWidth();
  // In a 3D battle at another screen size the menu has no pop-up.
  const bool bOtherSize = g_pRenderer && (g_pRenderer->m_nWidth != kEscScreenWidth ||
                                          g_pRenderer->m_nHeight != kEscScreenHeight);
  // The menu also works without this sprite: a missing pop-up counts as arrived while opening, and
  // as gone once the column buttons are off the screen.
  if (m_nOpenerMode != MODE_BTTL3D || !bOtherSize)
    NewSprite3(EscV("Images\\options\\options_PopUp.bmp").c_str(), 0, ESCMENU_POPUP, 1, 1,
               m_ptPopup.m_nX, m_ptPopup.m_nY - static_cast<int32_t>(kEscSlideMs), 1, true);
  CDDImageSet* pReturnSet =
      NewImageSet(EscV("images\\options\\options_btn_default.bmp").c_str(), 1, 1, 3, true);
  // Starts just off the right edge, as the column buttons do, and is brought in by the animation.
  if (CDDCmdBtn* pReturn = NewCmb1(pReturnSet, ESCMENU_RETURN, w, 528, 2)) {
    CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(m_layout.pszReturnKey), 0);
    DLG_SetButtonCaptions(pReturn, pCaption, pCaption, CPoint2i(50, 12));
  }
  CDDImageSet* pSet =
      NewImageSet(EscV("images\\options\\options_options_slots.bmp").c_str(), 3, 1, 3, true);
  // The table's order is the order on screen: with the first button at y 189 and a gap of 80, the
  // next ones stand at 269 and 349.
  for (int k = 0; k < m_layout.nButtons; ++k) {
    const int32_t nID = m_layout.aButtons[k].nID;
    AddMenuButton(pSet, nID, w, m_ptButtons.m_nY + kEscButtonGap * k, 2,
                  m_layout.aButtons[k].pszKey, nullptr, CPoint2i(184, 11), IsAllowed(nID), true);
  }
  // The column comes to rest with its right edge on the screen's edge, measured by the options
  // button. On a 1024 wide screen a button 300 wide rests at x 724.
  const CDDSprite* pOptions = GetSprite(ESCMENU_OPTIONS);
  m_nButtonTargetX =
      (m_nOpenerMode == MODE_BTTL3D ? w : kEscScreenWidth) - (pOptions ? pOptions->m_nWidth : 0);
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_1, true);
  // The clock starts after the pictures are loaded, so loading takes nothing off the slide.
  m_dwStateTime = m_dwInitTime = plat::GetTime();
  return 0;
}

bool CDDDlgEscMenuBrask::AllButtonsOffScreen() const {
  const int32_t w = ScreenWidth();
  // Ids the table doesn't list have no sprite and are passed over.
  for (int32_t nID = ESCMENU_SAVE; nID <= ESCMENU_MAIN_MENU; ++nID)
    if (const CDDSprite* p = GetSprite(nID); p && p->m_nX < w) return false;
  return true;
}

void CDDDlgEscMenuBrask::PopupSlideAnimation() {
  const int32_t w = ScreenWidth();
  CDDSprite* pPopup = GetSprite(ESCMENU_POPUP);
  CDDSprite* pReturn = GetSprite(ESCMENU_RETURN);
  const int32_t nRestY = m_ptPopup.m_nY;
  const int32_t h = pPopup ? pPopup->m_nHeight : 0;
  // Both start true and any button out of place clears them, so a menu without buttons doesn't
  // block the animation.
  bool bButtonsIn = true, bButtonsOut = true;
  for (int k = 0; k < m_layout.nButtons; ++k)
    if (const CDDSprite* p = GetSprite(m_layout.aButtons[k].nID)) {
      bButtonsIn = bButtonsIn && p->m_nX <= m_nButtonTargetX;
      bButtonsOut = bButtonsOut && p->m_nX >= w;
    }
  const bool bArrived = m_bOpening && (!pPopup || pPopup->m_nY >= nRestY);
  // With a pop-up, gone means that its whole height is above the resting line; the buttons decide
  // only when there is none.
  const bool bGone = !m_bOpening && (pPopup ? pPopup->m_nY <= nRestY - h : bButtonsOut);
  // Three ways to be finished: open with the column in place, slid away, or, when the pop-up stays
  // for a child dialog, with the buttons off the screen. Nothing is moved after that until a
  // choice or a closing child changes the state.
  if ((bArrived && bButtonsIn) || bGone ||
      (!m_bSlideOnClose && !m_bOpening && AllButtonsOffScreen())) {
    CarryOutPendingAction();
    return;
  }
  const uint32_t now = plat::GetTime();
  const uint32_t t1 = now - m_dwStateTime, t2 = now - m_dwInitTime;
  m_bButtonsArrived = bArrived;
  int32_t y = nRestY;
  // From a resting place of 0, the pop-up stands at 300 - 700 = -400 after 300 ms. Without
  // m_bSlideOnOpen it is put at rest in one step.
  if (m_bOpening) {
    if (m_bSlideOnOpen && t1 < kEscSlideMs)
      y = nRestY + static_cast<int32_t>(t1) - static_cast<int32_t>(kEscSlideMs);
  } else if (m_bSlideOnClose) {
    // The way out mirrors the way in, then jumps to a full height above rest, because that is the
    // position the bGone test waits for. A pop-up 768 high is at -699 after 699 ms and at -768 one
    // later.
    y = t1 < kEscSlideMs ? nRestY - static_cast<int32_t>(t1) : nRestY - h;
    if (t1 >= kEscSlideMs)
      for (int k = 0; k < m_layout.nButtons; ++k)
        if (CDDSprite* p = GetSprite(m_layout.aButtons[k].nID)) p->SetX(w);
  }
  int32_t nReturnX = pReturn ? pReturn->m_nX : w;
  if (!bArrived && !m_bOpening) {
    // Leaving buttons step to the right and stop exactly at the edge, where the off-screen tests
    // count them as out.
    for (int k = 0; k < m_layout.nButtons; ++k)
      if (CDDSprite* p = GetSprite(m_layout.aButtons[k].nID))
        p->SetX(p->m_nX + kEscButtonStep < w ? p->m_nX + kEscButtonStep : w);
    nReturnX += kEscButtonStep;
  }
  if (bArrived) {
    for (int k = 0; k < m_layout.nButtons; ++k) {
      CDDSprite* p = GetSprite(m_layout.aButtons[k].nID);
      // The buttons come in one after another, each waiting for its own start time since the clock
      // was restarted. This delay also holds when the pop-up is already at rest.
      if (!p || t1 < m_layout.aButtons[k].dwStartMs || p->m_nX <= m_nButtonTargetX) continue;
      // The last step is cut so that a button can't overshoot. From 1024 to a target of 724 it
      // goes 949, 874, 799, 724.
      p->SetX(p->m_nX - kEscButtonStep > m_nButtonTargetX ? p->m_nX - kEscButtonStep
                                                          : m_nButtonTargetX);
    }
    // The Return button doesn't slide in; it appears in place once the slide time is over.
    nReturnX = t2 >= kEscSlideMs && pReturn ? w - pReturn->m_nWidth : w;
  }
  if (y == nRestY) PlayFinishSound();
  if (pPopup) pPopup->SetY(y);
  if (pReturn) pReturn->SetX(nReturnX);
}

int CDDDlgEscMenuBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pReturn = GetSprite(ESCMENU_RETURN);
  const auto Hit = [&pt](const CDDSprite* p) { return p && p->HitTest(pt, false, false, false); };
  switch (nMessage) {
    case plat::WM_MOUSEMOVE:
      // Column 0 is the resting picture, 1 the hover and 2 the pressed one. Hovering doesn't
      // replace a pressed picture, but moving off the button resets it along with its caption.
      if (pReturn) {
        if (!Hit(pReturn))
          EscShowCell(pReturn, 0, CPoint2i(50, 12));
        else if (pReturn->GetColumn() != 2)
          pReturn->SetColumn(1);
      }
      for (int32_t nID = ESCMENU_SAVE; nID <= ESCMENU_MAIN_MENU; ++nID) {
        CDDSprite* p = GetSprite(nID);
        if (!p) continue;
        if (!Hit(p))
          EscShowCell(p, 0, CPoint2i(184, 11));
        else if (IsAllowed(nID) && p->GetColumn() != 2)
          p->SetColumn(1);
      }
      break;
    case plat::WM_LBUTTONDOWN: {
      // The button must be the topmost sprite at the point. Pressing only changes its look; the
      // release makes the choice.
      CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
      if (pTop && pTop->m_nID >= ESCMENU_SAVE && pTop->m_nID <= ESCMENU_MAIN_MENU &&
          IsAllowed(pTop->m_nID))
        EscShowCell(pTop, 2, CPoint2i(186, 13));
      if (Hit(pReturn)) EscShowCell(pReturn, 2, CPoint2i(52, 14));
      break;
    }
    case plat::WM_KEYDOWN:
      // Esc closes the menu as its Return button does (a nested dialog takes the key first).
      if (wParam == static_cast<WPARAM>(plat::VK_ESCAPE) && m_bOpening && !GetChildDialog()) {
        // The pop-up leaves as well when the menu is closed for good, and both clocks restart so
        // that the slide is timed from now.
        m_bSlideOnClose = true;
        m_bOpening = false;
        m_dwStateTime = m_dwInitTime = plat::GetTime();
        m_nPendingAction = ESCMENU_ACTION_RETURN;
      }
      break;
    case plat::WM_LBUTTONUP: {
      if (pReturn) pReturn->SetColumn(0);
      if (Hit(pReturn)) {
        m_bSlideOnClose = true;
        m_bOpening = false;
        m_dwStateTime = m_dwInitTime = plat::GetTime();
        m_nPendingAction = ESCMENU_ACTION_RETURN;
        EscShowCell(pReturn, 0, CPoint2i(50, 12));
        break;
      }
      CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
      const int32_t nID = pTop ? pTop->m_nID : -1;
      // Clicks on the menu buttons are ignored while the menu is on its way out, so a pending
      // action can't be replaced by them.
      if (nID < ESCMENU_SAVE || nID > ESCMENU_MAIN_MENU || !m_bOpening) break;
      if (nID == ESCMENU_MAIN_MENU) {
        // The question opens at once over the resting menu. In a 3D battle it is centred for a
        // width of 550 and set a fifth of the way down: at 1280 by 1024 that is (365, 204).
        AskMainMenu(m_layout.pszQuestionKey, m_layout.nQuestionBackground,
                    m_nOpenerMode == MODE_BTTL3D && g_pRenderer
                        ? CPoint2i((g_pRenderer->m_nWidth - 550) / 2,
                                   static_cast<int32_t>(g_pRenderer->m_nHeight * 0.2))
                        : kEscQuestionPlace,
                    m_layout.ptQuestionText, m_layout.ptQuestionYes, m_layout.ptQuestionNo, true);
      } else if (IsAllowed(nID)) {
        m_nPendingAction = nID == ESCMENU_SAVE   ? ESCMENU_ACTION_SAVE
                           : nID == ESCMENU_LOAD ? ESCMENU_ACTION_LOAD
                                                 : ESCMENU_ACTION_OPTIONS;
        // The pop-up stays for the child dialog and only the buttons leave; the dialog opens when
        // the last of them is off the screen.
        m_bSlideOnClose = false;
        m_bOpening = false;
        m_dwStateTime = m_dwInitTime = plat::GetTime();
      }
      EscShowCell(pTop, 0, CPoint2i(184, 11));
      break;
    }
    default:
      break;
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int CDDDlgEscMenuBrask::HandleDialogClosing(CDDDialog* pChild) {
  if (pChild &&
      (pChild->m_nType == DIALOG_TYPE_OPTIONS || pChild->m_nType == DIALOG_TYPE_SAVE_GAME ||
       pChild->m_nType == DIALOG_TYPE_LOAD_GAME))
    m_bSlideOnOpen = false;
  return CDDDlgEscMenu::HandleDialogClosing(pChild);
}

// CarryOutPendingAction opens the child dialogs through these virtual methods, so a derived menu
// can supply its own without touching the animation.
CDDDialog* CDDDlgEscMenuBrask::NewSaveDialog() {
  return new CDDDlgSaveGameBrask(m_pCampaignData, false);
}
CDDDialog* CDDDlgEscMenuBrask::NewLoadDialog() { return new CDDDlgLoadGameBrask(false); }
CDDDialog* CDDDlgEscMenuBrask::NewOptionsDialog() {
  return new CDDDlgOptionsBrask(false, m_nOpenerMode);
}

// Differs from the Brask menu in its table and in the dialogs it creates; animation and input are
// inherited.
CDDDlgEscMenuUlvo::CDDDlgEscMenuUlvo(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign,
                                     int32_t nOpenerMode)
    : CDDDlgEscMenuBrask(bSaveAllowed, bLoadAllowed, pCampaign, nOpenerMode, EscUlvoMenu()) {}

CDDDialog* CDDDlgEscMenuUlvo::NewSaveDialog() {
  return new CDDDlgSaveGameUlvo(m_pCampaignData, false);
}
CDDDialog* CDDDlgEscMenuUlvo::NewLoadDialog() { return new CDDDlgLoadGameUlvo(false); }
CDDDialog* CDDDlgEscMenuUlvo::NewOptionsDialog() {
  return new CDDDlgOptionsUlvo(false, m_nOpenerMode);
}

namespace {

const CDDDlgEscMenuBrask::SColumnMenu& EscBraskMenu() {
  // A function static lives until the program ends, so a menu can rely on its table for its whole
  // life. The first start time equals the slide time, so that button sets off as the pop-up
  // arrives, and the others follow at 900 and 1000 ms.
  static const CDDDlgEscMenuBrask::SColumnMenu kMenu = {
      "LOCALTEXT_Brask_BUTTON_LABEL_RETURN_TO_GAME",
      "LOCALTEXT_Brask_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU",
      3457,
      {65, 27},
      {333, 298},
      {433, 298},
      {{ESCMENU_SAVE, "LOCALTEXT_Brask_ESCMENU_SAVE_GAME_UP", 700},
       {ESCMENU_OPTIONS, "LOCALTEXT_Brask_ESCMENU_OPTIONS_UP", 900},
       {ESCMENU_MAIN_MENU, "LOCALTEXT_Brask_ESCMENU_MAIN_MENU_UP", 1000}},
      3};
  return kMenu;
}

const CDDDlgEscMenuBrask::SColumnMenu& EscUlvoMenu() {
  // Two buttons are in use; the third entry just fills the array and is not reached by the loops.
  static const CDDDlgEscMenuBrask::SColumnMenu kMenu = {
      "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME",
      "LOCALTEXT_Irda_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU",
      3724,
      {50, 30},
      {330, 100},
      {440, 100},
      {{ESCMENU_OPTIONS, "LOCALTEXT_Irda_ESCMENU_OPTIONS_UP", 700},
       {ESCMENU_MAIN_MENU, "LOCALTEXT_Irda_ESCMENU_MAIN_MENU_UP", 1000},
       {-1, nullptr, 0}},
      2};
  return kMenu;
}

}  // namespace

// ---- Irda ----

namespace {

const CPoint2i kEscIrdaPopup(304, 0);
// Counted from the pop-up's corner: at rest the column stands at x 304 + 80 = 384, with its first
// button at y 169.
const CPoint2i kEscIrdaButtons(80, 169);
// Used for the question and for checking its answer, which have to agree.
const char* const kEscIrdaQuestionKey = "LOCALTEXT_Irda_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU";
struct SEscIrdaButton {
  int32_t nID;
  const char* pszUp;
  const char* pszDown;
};
// The order here is the order on screen. Init and PopupSlideAnimation both count through this
// array to place the buttons 80 pixels apart, so a new row gets its place in both.
const SEscIrdaButton kEscIrdaButtonKeys[] = {
    {ESCMENU_SAVE, "LOCALTEXT_Irda_ESCMENU_SAVE_GAME_UP", "LOCALTEXT_Irda_ESCMENU_SAVE_GAME_DN"},
    {ESCMENU_LOAD, "LOCALTEXT_Irda_ESCMENU_LOAD_GAME_UP", "LOCALTEXT_Irda_ESCMENU_LOAD_GAME_DN"},
    {ESCMENU_OPTIONS, "LOCALTEXT_Irda_ESCMENU_OPTIONS_UP", "LOCALTEXT_Irda_ESCMENU_OPTIONS_DN"},
    {ESCMENU_MAIN_MENU, "LOCALTEXT_Irda_ESCMENU_MAIN_MENU_UP",
     "LOCALTEXT_Irda_ESCMENU_MAIN_MENU_DN"},
};

}  // namespace

CDDDlgEscMenuIrda::CDDDlgEscMenuIrda(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign)
    : CDDDlgEscMenu(bSaveAllowed, bLoadAllowed, pCampaign) {
  m_pszQuestionKey = kEscIrdaQuestionKey;
  CDDDlgEscMenuIrda::Init();
}

int CDDDlgEscMenuIrda::Init() {
  m_ptPopup = kEscIrdaPopup;
  m_ptButtons = kEscIrdaButtons;
  CDDSprite* pPopup =
      NewSprite3(EscV("Images\\options\\options_PopUp.bmp").c_str(), 0, ESCMENU_POPUP, 1, 1,
                 m_ptPopup.m_nX, m_ptPopup.m_nY - static_cast<int32_t>(kEscSlideMs), 1, true);
  if (pPopup)
    NewChildSprite3(pPopup, EscV("images\\cmn\\cmn_btn_Return.bmp").c_str(), 1, ESCMENU_RETURN, 1,
                    2, 310, 619, 2, true);
  CDDImageSet* pSet =
      NewImageSet(EscV("images\\options\\options_btn_MenuItem.bmp").c_str(), 2, 1, 2, true);
  // The buttons start from the pop-up's present position above the screen, the first at -700 + 169
  // = -531. If the pop-up could not be made they stand at their resting places from the start.
  const int32_t yPopup = pPopup ? pPopup->m_nY : m_ptPopup.m_nY;
  int k = 0;
  for (const SEscIrdaButton& b : kEscIrdaButtonKeys) {
    AddMenuButton(pSet, b.nID, m_ptPopup.m_nX + m_ptButtons.m_nX,
                  yPopup + m_ptButtons.m_nY + kEscButtonGap * k, 2, b.pszUp, b.pszDown,
                  CPoint2i(0, 5), IsAllowed(b.nID), false);
    ++k;
  }
  m_dwStateTime = plat::GetTime();
  return 0;
}

void CDDDlgEscMenuIrda::PopupSlideAnimation() {
  CDDSprite* pPopup = GetSprite(ESCMENU_POPUP);
  // Without a pop-up there is no slide to wait for, so a choice is carried out on the next step.
  if (!pPopup) {
    if (!m_bOpening) CarryOutPendingAction();
    return;
  }
  const int32_t nRestY = m_ptPopup.m_nY, h = pPopup->m_nHeight;
  // At either end of the slide nothing moves any more. Resting open with no pending action there
  // is nothing to do; having left, the menu carries out its choice.
  if ((m_bOpening && pPopup->m_nY >= nRestY) || (!m_bOpening && pPopup->m_nY <= nRestY - h)) {
    if (!m_bOpening || m_nPendingAction != ESCMENU_ACTION_NONE) CarryOutPendingAction();
    return;
  }
  const uint32_t t = plat::GetTime() - m_dwStateTime;
  const int32_t nT = static_cast<int32_t>(t < kEscSlideMs ? t : kEscSlideMs);
  // Opening, the pop-up is at 250 - 700 = -450 after 250 ms; closing, it is at -250. After the
  // slide time it jumps a full height above rest, which is where the test above sees it as gone.
  const int32_t y = m_bOpening ? nRestY + nT - static_cast<int32_t>(kEscSlideMs)
                               : (t < kEscSlideMs ? nRestY - nT : nRestY - h);
  if (y == nRestY) PlayFinishSound();
  pPopup->SetY(y);
  int k = 0;
  for (const SEscIrdaButton& b : kEscIrdaButtonKeys) {
    // The menu buttons are sprites of their own, so they are moved along here; with the pop-up at
    // -450 the first one is at -281.
    if (CDDSprite* p = GetSprite(b.nID)) p->SetY(y + m_ptButtons.m_nY + kEscButtonGap * k);
    ++k;
  }
}

int CDDDlgEscMenuIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pReturn = GetSprite(ESCMENU_RETURN);
  // A menu button answers over its whole cell: its picture may show no more than its caption
  // until it is pressed.
  const auto OnButton = [&pt](const CDDSprite* p) {
    return p && p->IsVisible() && p->HitTest(pt, true, false, false);
  };
  switch (nMessage) {
    case plat::WM_MOUSEMOVE:
      // The pressed look serves as the hover highlight here, and a barred button doesn't get it.
      for (const SEscIrdaButton& b : kEscIrdaButtonKeys)
        if (CDDCmdBtn* p = EscAsButton(GetSprite(b.nID)))
          p->SetPressed(IsAllowed(b.nID) && OnButton(p));
      break;
    case plat::WM_LBUTTONDOWN: {
      // The Return button acts on release, and column 1 records that it was pressed. The menu
      // buttons below act on the press itself.
      if (pReturn && pReturn->HitTest(pt, false, false, false)) pReturn->SetColumn(1);
      // While the menu is leaving, its choice is already made and further presses are ignored.
      if (!m_bOpening) break;
      for (const SEscIrdaButton& b : kEscIrdaButtonKeys) {
        if (!OnButton(GetSprite(b.nID))) continue;
        if (b.nID == ESCMENU_MAIN_MENU) {
          // The pop-up stays where it is behind the question; it slides out only after a yes.
          AskMainMenu(kEscIrdaQuestionKey, 3724, kEscQuestionPlace, CPoint2i(50, 50),
                      CPoint2i(430, 273), CPoint2i(505, 273), false);
        } else if (IsAllowed(b.nID)) {
          // For these choices the whole pop-up slides away first, and the child dialog opens at
          // the end of that slide.
          m_nPendingAction = b.nID == ESCMENU_SAVE   ? ESCMENU_ACTION_SAVE
                             : b.nID == ESCMENU_LOAD ? ESCMENU_ACTION_LOAD
                                                     : ESCMENU_ACTION_OPTIONS;
          m_bOpening = false;
          m_dwStateTime = plat::GetTime();
        }
        break;
      }
      break;
    }
    case plat::WM_KEYDOWN:
      // Esc closes the menu as its Return button does (a nested dialog takes the key first).
      if (wParam == static_cast<WPARAM>(plat::VK_ESCAPE) && m_bOpening && !GetChildDialog()) {
        m_nPendingAction = ESCMENU_ACTION_RETURN;
        m_bOpening = false;
        m_dwStateTime = plat::GetTime();
      }
      break;
    case plat::WM_LBUTTONUP:
      // Return counts only when the press and the release were both on it and the menu isn't
      // already leaving.
      if (pReturn && pReturn->GetColumn() == 1 && pReturn->HitTest(pt, false, false, false) &&
          m_bOpening) {
        m_nPendingAction = ESCMENU_ACTION_RETURN;
        m_bOpening = false;
        m_dwStateTime = plat::GetTime();
      }
      // Lifted after the test above, which still needs the pressed column, and wherever the
      // pointer was released.
      if (pReturn) pReturn->SetColumn(0);
      break;
    default:
      break;
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// The Irda versions of the child dialogs, created when the pop-up has slid out.
CDDDialog* CDDDlgEscMenuIrda::NewSaveDialog() { return new CDDDlgSaveGameIrda(m_pCampaignData); }
CDDDialog* CDDDlgEscMenuIrda::NewLoadDialog() { return new CDDDlgLoadGameIrda(); }
CDDDialog* CDDDlgEscMenuIrda::NewOptionsDialog() { return new CDDDlgOptionsIrda(); }
