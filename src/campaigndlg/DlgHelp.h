// The paged help viewer every main screen opens: the full-screen help pictures of one context,
// shown one at a time with a next-page and a previous-page button, sliding in from the left when
// asked to. The pages are JPEG files of the data folder, counted when the viewer opens, so the
// data alone decides how many a context has. A click that is not on a button closes the viewer
// once the shown page has arrived; a context without pages closes it on its first frame.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/geometry/Point2i.h"

class CDDCmdBtn;

// Pages a viewer loads at most; further files of a context are neither counted nor shown.
constexpr int32_t HELP_MAX_PAGES = 100;
// Sprite and image-set ids: pages 0 .. n-1, the shared button picture, the two buttons.
constexpr int32_t HELP_BUTTON_SET = 101;
constexpr int32_t HELP_NEXT_BUTTON = 101;
constexpr int32_t HELP_PREV_BUTTON = 102;
// The hot-key line, the first page's caption.
constexpr int32_t HELP_HOTKEY_TEXT = 5;
// The sound of the first page arriving.
constexpr int32_t HELP_ARRIVAL_SOUND = 19;

class CDlgHelp : public CDDDialog {
 public:
  // Builds the whole viewer for the context (0..13); with bSlideIn the first page starts 1000
  // pixels to the left and arrives one second later.
  CDlgHelp(int32_t nHelpContext, bool bSlideIn);

  int Init() override { return 0; }
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // The page-file prefix of the context; empty for a value outside 0..13.
  static const char* GetPagePrefix(int32_t nHelpContext);
  // The number of page files the data folder holds for the context, at most HELP_MAX_PAGES.
  static int32_t CountPages(int32_t nHelpContext);

  bool m_bIsInPlace = false;       // the shown page has arrived: a click may close the viewer
  uint32_t m_dwOpenTime = 0;       // platform clock when the viewer was built
  int32_t m_nCurrentPage = 0;      // the shown page, from 0
  int32_t m_nNumPages = 0;         // page files found
  int32_t m_eHelpContext = 0;      // the context it was opened with
  bool m_bArrivalSoundPlayed = false;
  bool m_bSlideIn = false;
  CPoint2i m_ptPageOrigin{0, 0};   // where the shown page rests

 private:
  void InitPages();
  void AddButtons();
  void CentreForBattleScreen();
  void UpdatePagePosition();
  void TurnPage(int32_t nStep);
  CDDCmdBtn* Button(int32_t nID) const;
};
