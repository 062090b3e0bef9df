/*
 * Shows numbered help pictures one at a time: the constructor counts the page files, creates a
 * sprite for each and hides all but the first. SpecificAction then moves the current page towards
 * m_ptPageOrigin by the clock, while mouse and key messages turn pages or ask to close.
 * m_bIsInPlace links the two halves: the position update sets it on arrival, and the message
 * handler lets no click or Esc close the viewer before that. Pages use their index as sprite id,
 * so m_nCurrentPage alone finds the shown one.
 */
#include "campaigndlg/DlgHelp.h"

#include <algorithm>
#include <cstdio>

#include "campaigndlg/CampaignDlgTypes.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"

namespace {

constexpr int32_t kPageLayer = 10;
constexpr int32_t kTopLayer = 32667;
// The page starts this far to the left of its place and moves one pixel a millisecond.
constexpr int32_t kSlideDistance = 1000;
// Button offsets count from the page's top left corner: with the page at (128, 128) the next
// button stands at (928, 856).
const CPoint2i kNextButtonOffset{800, 728};
const CPoint2i kPrevButtonOffset{-11, 728};
const CPoint2i kCaptionOffset{0, 5};
const CPoint2i kHotKeyPosition{750, 3};
// The battle screen's pages are laid out for this height and centred in a taller screen.
constexpr int32_t kPageHeight = 768;

// Indexed directly by the help context, so the order must follow the HELP_CONTEXT values. No entry
// is the beginning of another, which keeps the wildcard in CountPages from counting a different
// context's files.
const char* const kPrefixes[HELP_CONTEXT_COUNT] = {
    "wrld_mode_pg",
    "palace_mode_pg",
    "city_mode_pg",
    "tctc_mode_pg",
    "bttl_mode_pg",
    "afbt_mode_pg",
    "palace_mode_transfer_pg",
    "palace_mode_diplomacy_pg",
    "palace_mode_governor_pg",
    "palace_mode_specialitem_pg",
    "palace_mode_marriage_pg",
    "palace_mode_techtree_pg",
    "palace_mode_foreign_info_pg",
    "palace_mode_ranking_pg",
};

}  // namespace

const char* CDlgHelp::GetPagePrefix(int32_t nHelpContext) {
  if (nHelpContext < 0 || nHelpContext >= HELP_CONTEXT_COUNT) return "";
  return kPrefixes[nHelpContext];
}

// Counts matching files without reading their numbers, while InitPages opens them by number. The
// files must therefore run from 1 without a gap: pg1, pg2 and pg4 count as three, and the viewer
// then asks for pg3 and not for pg4.
int32_t CDlgHelp::CountPages(int32_t nHelpContext) {
  const char* pszPrefix = GetPagePrefix(nHelpContext);
  // Without a prefix the pattern would match the pages of every context.
  if (!pszPrefix[0]) return 0;
  char szPattern[256];
  std::snprintf(szPattern, sizeof szPattern, "%simages\\help\\%s*.jpg", FILE_GetVariantFolder(),
                pszPrefix);
  int32_t n = 0;
  for (const plat::FindData& f : plat::FindFiles(szPattern))
    if (!f.isDirectory) ++n;
  // The cap keeps page ids within 0..99, below the button ids 101 and 102.
  return std::min(n, HELP_MAX_PAGES);
}

CDlgHelp::CDlgHelp(int32_t nHelpContext, bool bSlideIn)
    : CDDDialog(CPoint2i(0, 0), DIALOG_TYPE_HELP, false),
      m_eHelpContext(nHelpContext),
      m_bSlideIn(bSlideIn) {
  m_bBlocking = false;
  InitPages();
}

// The pages must exist before the later steps: AddButtons and CentreForBattleScreen both read
// sprite 0.
void CDlgHelp::InitPages() {
  m_nNumPages = CountPages(m_eHelpContext);
  const char* pszPrefix = GetPagePrefix(m_eHelpContext);
  for (int32_t i = 0; i < m_nNumPages; ++i) {
    char szPath[256];
    std::snprintf(szPath, sizeof szPath, "%simages\\help\\%s%d.jpg", FILE_GetVariantFolder(),
                  pszPrefix, i + 1);
    // The index serves as image set id and sprite id; the file number is one higher, so sprite 0
    // shows file 1.
    CDDImageSet* pSet = NewImageSet(szPath, i, 1, 1, false);
    CDDSprite* pPage =
        NewSprite2(pSet, i, m_ptPageOrigin.m_nX, m_ptPageOrigin.m_nY, kPageLayer);
    if (!pPage) continue;
    if (i > 0) {
      pPage->SetVisible(false);
      continue;
    }
    pPage->SetPosition(m_ptPageOrigin.m_nX - (m_bSlideIn ? kSlideDistance : 0),
                       m_ptPageOrigin.m_nY, false);
    // The hot-key line rides on the first page and shows only with it.
    if (CTextBlock* pLine = NewTextBlockLike(
            HELP_HOTKEY_TEXT, DLG_GetTextBlockByTag("LOCALTEXT_Irda_HELP_HOTKEY"), kHotKeyPosition)) {
      // The block leaves the dialog's own map before the page takes it as its caption, so the
      // dialog no longer lists it as a text of its own.
      m_mapTextBlocks.Remove(HELP_HOTKEY_TEXT);
      pLine->m_nX = kHotKeyPosition.m_nX;
      pLine->m_nY = kHotKeyPosition.m_nY;
      pLine->m_nZ = kTopLayer;
      pPage->SetCaption(pLine);
    }
  }
  m_nCurrentPage = 0;
  // A single page gets no buttons, which is why the other methods check the button sprites for
  // null.
  if (m_nNumPages > 1) AddButtons();
  // The clock starts after the pictures are loaded; otherwise the loading time would be cut from
  // the slide.
  m_dwOpenTime = plat::GetTime();
  if (m_eHelpContext == HELP_CONTEXT_BATTLE) CentreForBattleScreen();
}

void CDlgHelp::AddButtons() {
  const std::string strPath = FILE_AddVariantFolder("images\\menu\\menu_btn_ToCLoad.bmp");
  CDDImageSet* pSet = NewImageSet(strPath.c_str(), HELP_BUTTON_SET, 1, 2, false);
  auto captions = [](CDDCmdBtn* pButton, const char* pszNormal, int32_t nNormalID,
                     const char* pszPressed, int32_t nPressedID) {
    DLG_SetButtonCaptions(pButton,
                          DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszPressed), nPressedID),
                          DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszNormal), nNormalID),
                          kCaptionOffset);
    if (pButton) pButton->SetPressed(false);
  };
  CDDCmdBtn* pPrev =
      NewCmb1(pSet, HELP_PREV_BUTTON, m_ptPageOrigin.m_nX + kPrevButtonOffset.m_nX,
              m_ptPageOrigin.m_nY + kPrevButtonOffset.m_nY, kTopLayer);
  captions(pPrev, "LOCALTEXT_Irda_HELP_PREV_PG_UP", 2, "LOCALTEXT_Irda_HELP_PREV_PG_DN", 3);
  if (pPrev) pPrev->SetVisible(false);
  // The next button starts beside the first page wherever that stands, so at x = -200 when the
  // page slides in from -1000.
  const CDDSprite* pFirst = GetSprite(0);
  const CPoint2i ptFirst = pFirst ? pFirst->GetPosition() : m_ptPageOrigin;
  CDDCmdBtn* pNext = NewCmb1(pSet, HELP_NEXT_BUTTON, ptFirst.m_nX + kNextButtonOffset.m_nX,
                             ptFirst.m_nY + kNextButtonOffset.m_nY, kTopLayer);
  captions(pNext, "LOCALTEXT_Irda_HELP_NEXT_PG_UP", 0, "LOCALTEXT_Irda_HELP_NEXT_PG_DN", 1);
}

// Moves the resting place to the middle of the screen. A page 1024 wide on a 1280 x 1024 screen
// gets the origin (128, 128).
void CDlgHelp::CentreForBattleScreen() {
  const CDDSprite* pFirst = GetSprite(0);
  if (!pFirst) return;
  const CSize2i screen = GAME_GetScreenSize();
  m_ptPageOrigin = CPoint2i((screen.m_nCX - pFirst->m_nWidth) / 2, (screen.m_nCY - kPageHeight) / 2);
  // Only y is set here. A page still at x = 0 lies left of the new origin, and UpdatePagePosition
  // brings it there once it is the current page.
  for (int32_t i = 0; i < std::min(m_nNumPages, HELP_MAX_PAGES); ++i)
    if (CDDSprite* pPage = GetSprite(i)) pPage->SetY(m_ptPageOrigin.m_nY);
}

CDDCmdBtn* CDlgHelp::Button(int32_t nID) const {
  // Only the two buttons carry these ids, and both are command buttons.
  return static_cast<CDDCmdBtn*>(GetSprite(nID));
}

int CDlgHelp::SpecificAction() {
  UpdatePagePosition();
  return CDDDialog::SpecificAction();
}

// Derives x from the elapsed time and not from the number of calls, so the speed does not depend
// on the frame rate. With the origin at 0 the page stands at -750 after 250 ms and at 0 from 1000
// ms on.
void CDlgHelp::UpdatePagePosition() {
  if (m_nNumPages == 0) {
    // Nothing would ever arrive and no click could close the viewer: it closes at once.
    if (!m_bCloseRequested)
      LogMessage(LOG_WARNING, "CDlgHelp: no help pages for context %d (prefix \"%s\")\n",
                 m_eHelpContext, GetPagePrefix(m_eHelpContext));
    m_bCloseRequested = true;
    return;
  }
  CDDSprite* pPage = GetSprite(m_nCurrentPage);
  if (!pPage) return;
  // Tested before the move, so the page counts as in place one call after it reached the origin. A
  // page that starts at its origin passes at once, without the sound.
  if (pPage->m_nX >= m_ptPageOrigin.m_nX) {
    m_bIsInPlace = true;
    return;
  }
  // The unsigned difference stays right even if the clock wraps around after the viewer opened.
  const uint32_t dwElapsed = plat::GetTime() - m_dwOpenTime;
  const int32_t x = dwElapsed < static_cast<uint32_t>(kSlideDistance)
                        ? m_ptPageOrigin.m_nX - kSlideDistance + static_cast<int32_t>(dwElapsed)
                        : m_ptPageOrigin.m_nX;
  if (x == m_ptPageOrigin.m_nX && !m_bArrivalSoundPlayed) {
    if (g_pSoundX) {
      g_pSoundX->NewSound(
          FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
          HELP_ARRIVAL_SOUND);
      g_pSoundX->Play(HELP_ARRIVAL_SOUND, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
    }
    m_bArrivalSoundPlayed = true;
  }
  pPage->SetX(x);
  if (CDDSprite* pNext = GetSprite(HELP_NEXT_BUTTON))
    pNext->SetPosition(x + kNextButtonOffset.m_nX, pPage->m_nY + kNextButtonOffset.m_nY, false);
  if (CDDSprite* pPrev = GetSprite(HELP_PREV_BUTTON))
    pPrev->SetPosition(x + kPrevButtonOffset.m_nX, pPage->m_nY + kPrevButtonOffset.m_nY, false);
}

// A step beyond either end changes nothing. The caller sets the buttons' visibility.
void CDlgHelp::TurnPage(int32_t nStep) {
  const int32_t nNew = m_nCurrentPage + nStep;
  if (nNew < 0 || nNew >= m_nNumPages) return;
  if (CDDSprite* pOld = GetSprite(m_nCurrentPage)) pOld->SetVisible(false);
  m_nCurrentPage = nNew;
  if (CDDSprite* pNew = GetSprite(m_nCurrentPage)) pNew->SetVisible(true);
}

int CDlgHelp::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                    bool* pbPass) {
  LogMessage(LOG_TRACE, "CDlgHelp::HandleMessage\n");
  if (pbPass) *pbPass = false;
  if (nMessage == plat::WM_MOUSEMOVE) {
    const CPoint2i pt = DLG_MousePoint(lParam);
    // The pressed picture follows the pointer: a visible button shows it while the mouse is over
    // it.
    for (int32_t nID : {HELP_NEXT_BUTTON, HELP_PREV_BUTTON}) {
      CDDCmdBtn* pButton = Button(nID);
      if (pButton && pButton->IsVisible())
        pButton->SetPressed(pButton->HitTest(pt, false, false, false));
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    const CDDSprite* pHit = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false);
    const int32_t nHit = pHit ? pHit->m_nID : -1;
    // Both branches test m_nCurrentPage before TurnPage changes it. With three pages, a click on
    // next at index 1 gives 1 + 2 >= 3 and hides the button, then index 2 is shown.
    if (nHit == HELP_NEXT_BUTTON) {
      // The page about to show is the last: nothing lies beyond it.
      if (m_nCurrentPage + 2 >= m_nNumPages) Button(HELP_NEXT_BUTTON)->SetVisible(false);
      TurnPage(1);
      if (CDDCmdBtn* pPrev = Button(HELP_PREV_BUTTON)) pPrev->SetVisible(true);
    } else if (nHit == HELP_PREV_BUTTON) {
      if (m_nCurrentPage <= 1) Button(HELP_PREV_BUTTON)->SetVisible(false);
      TurnPage(-1);
      if (CDDCmdBtn* pNext = Button(HELP_NEXT_BUTTON)) pNext->SetVisible(true);
    } else if (m_bIsInPlace) {
      m_bCloseRequested = true;
    }
  } else if (nMessage == plat::WM_KEYDOWN && wParam == plat::VK_ESCAPE && m_bIsInPlace) {
    // Esc leaves the help as a click beside its buttons does: a player reaches for it first.
    m_bCloseRequested = true;
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
