/*
 * Shows history records as a scrolling, sortable table, with a portrait and a description of the
 * selected row below it. The constructor keeps the usable records in m_listHeadsCut, and Init then
 * builds the buttons, the column headers and the rows. A row's sprites and texts are found again
 * by a base id plus the record's id, so scrolling and sorting only move, show or hide what exists.
 * SpecificHandleMessage turns clicks into a selection, a sort or a scroll; the last two end in
 * LayoutRows, which works from the list's order and m_nFirstVisibleRow.
 */
#include "campaigndlg/DlgHeadsCut.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "campaigndlg/CampaignDlgTypes.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"

namespace {

constexpr int32_t kTableX = 15;
constexpr int32_t kHeaderY = 20;
constexpr int32_t kRowLayer = 1;
constexpr int32_t kNameFont = 0;
constexpr int32_t kYearFont = 28;
constexpr int32_t kDescriptionWidth = 371;
constexpr int32_t kDescriptionHeight = 60;
// The large portrait below the table, the description beside it.
constexpr int32_t kLargePortraitX = 25;
constexpr int32_t kLargePortraitY = 232;
constexpr int32_t kDescriptionOffsetX = 110;
// The rows the layout places (beyond the shown eight, ready for the next scroll).
constexpr int32_t kPlacedRows = 12;

const char* const kHeaderKeys[4] = {
    "LOCALTEXT_Irda_HEADSCUT_COL_HEADER_NAME", "LOCALTEXT_Irda_HEADSCUT_COL_HEADER_YEAR",
    "LOCALTEXT_Irda_HEADSCUT_COL_HEADER_TITLE", "LOCALTEXT_Irda_HEADSCUT_COL_HEADER_NATION"};
// The image sets of headers 1 to 4: name 2, year 0, title and nation 1.
const int32_t kHeaderSets[4] = {2, 0, 1, 1};

// A record without a third text gets the description for fictional persons, so the text lookup is
// not made with an empty key.
const char* DescriptionKeyOf(const CHistoryRecord& record) {
  return record.m_strThirdText.m_strText.empty() ? "LOCALTEXT_Irda_PERSON_FICTIONAL_DESC"
                                                  : record.m_strThirdText.m_strText.c_str();
}

// The template with the width its copy is broken at (the copy breaks the text once, at that
// width); null stays null.
const CTextBlock* WrappedAt(const CTextBlock* pTemplate, int32_t nWidth, CTextBlock* pOut) {
  if (!pTemplate) return nullptr;
  pOut->CopyFrom(*pTemplate);
  pOut->m_nWidth = nWidth;
  return pOut;
}

}  // namespace

CDlgHeadsCut::CDlgHeadsCut(const CHistoryList& listHeadsCut)
    : CDDDialog("images\\wrld\\wrld_dlg_bkgnd_HeadsCut.bmp", CPoint2i(213, 171), 0,
                DIALOG_TYPE_HEADS_CUT, false) {
  m_bBlocking = false;
  // A row's ids derive from its record's id: a record outside the range, or a second record of
  // one id, would draw over another row or the table's own buttons. Such records stay out.
  std::set<int32_t> ids;
  for (CHistoryRecord* pRecord : listHeadsCut.m_lstRecords) {
    if (!pRecord) continue;
    // The first record of an id is kept; later ones with the same id are logged and dropped.
    if (!IsShown(pRecord) || !ids.insert(pRecord->m_nID).second) {
      LogMessage(LOG_WARNING, "CDlgHeadsCut: head record %d left out of the table\n",
                 pRecord->m_nID);
      continue;
    }
    m_listHeadsCut.AddTail(pRecord);
  }
  CDlgHeadsCut::Init();
}

// The list holds the same record pointers as the caller's list, so they must not be deleted here;
// false is passed for that.
CDlgHeadsCut::~CDlgHeadsCut() { m_listHeadsCut.Clear(false); }

bool CDlgHeadsCut::IsShown(const CHistoryRecord* pRecord) {
  return pRecord && pRecord->m_nID >= 0 && pRecord->m_nID <= HEADSCUT_MAX_RECORD_ID;
}

// Undoes the sum of base and record id: sprite HEADSCUT_ROW_PORTRAIT + 7 gives 7. The bases are
// tried in turn, so their ranges must not overlap. The result is -1 for a sprite outside the rows.
int32_t CDlgHeadsCut::RecordOfRowSprite(int32_t nSpriteID) {
  for (int32_t nBase : {HEADSCUT_ROW_BACKGROUND, HEADSCUT_ROW_PORTRAIT, HEADSCUT_ROW_FLAG}) {
    const int32_t nID = nSpriteID - nBase;
    if (nID >= 0 && nID <= HEADSCUT_MAX_RECORD_ID) return nID;
  }
  return -1;
}

// Image sets 0 to 2 belong to the headers, 3 to the row background and 4 to 7 to the buttons made
// here; LayoutRows later reads set 3 by its number. The headers must come before the rows, which
// take their columns from them.
int CDlgHeadsCut::Init() {
  auto button = [&](const char* pszPath, int32_t nSet, int32_t nID, int32_t x, int32_t y,
                    bool bKeyed) {
    return NewCmb3(FILE_AddVariantFolder(pszPath).c_str(), nSet, nID, x, y, 1, bKeyed);
  };
  // The Return picture is the variant's one roll-over button picture, of three cells but in
  // Irda: cut into two elsewhere it would show a cell and a half.
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), 4, 1,
              GAME_IsIrda() ? 2 : 3, false);
  button("images\\cmn\\cmn_btn_Return.bmp", 4, HEADSCUT_RETURN, 496, 289, false);
  button("images\\cmn\\cmn_btn_uparrow.bmp", 5, HEADSCUT_UP, 500, 0, true);
  // Under the up arrow, at the foot of the eight rows.
  button("images\\cmn\\cmn_btn_dnarrow.bmp", 6, HEADSCUT_DOWN, 500, 196, true);
  if (CDDCmdBtn* pMore = button("images\\cmn\\cmn_btn_more.bmp", 7, HEADSCUT_MORE, 447, 291, false)) {
    pMore->SetVisible(false);
    SetSpriteTooltip(
        pMore,
        DLG_GetTextBlockByTag("LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_SEE_ENTIRE_DESCRIPTION"), 28,
        744);
  }
  InitColumnHeaders();
  InitRows();
  return 0;
}

// Places the headers side by side, each starting where the one before it ends: if the first is 150
// wide, the second starts at 15 + 150 = 165. The captions lie one layer above the buttons.
void CDlgHeadsCut::InitColumnHeaders() {
  const char* const kPaths[3] = {"images\\cmn\\cmn_btn_100.bmp", "images\\cmn\\cmn_btn_200.bmp",
                                 "images\\cmn\\cmn_btn_620.bmp"};
  for (int32_t i = 0; i < 3; ++i)
    NewImageSet(FILE_AddVariantFolder(kPaths[i]).c_str(), i, 1, 2, false);
  int32_t x = kTableX;
  for (int32_t h = 0; h < 4; ++h) {
    CDDCmdBtn* pHeader = NewCmb1(GetImageSet(kHeaderSets[h]), HEADSCUT_HEADER_NAME + h, x,
                                 kHeaderY, kRowLayer);
    CTextBlock* pCaption =
        NewTextBlockLike(h, DLG_GetTextBlockByTag(kHeaderKeys[h]), CPoint2i(x + 3, kHeaderY));
    pCaption->m_nZ = kRowLayer + 1;
    x += pHeader->m_nWidth;
  }
}

// Creates the rows of the whole list at once, also those below the table's foot, which
// UpdateRowVisibility then hides. Header positions are screen positions, so the dialog's left edge
// is subtracted to get positions inside the dialog.
void CDlgHeadsCut::InitRows() {
  const CDDSprite* pName = GetSprite(HEADSCUT_HEADER_NAME);
  const CDDSprite* pYear = GetSprite(HEADSCUT_HEADER_NAME + 1);
  const CDDSprite* pTitle = GetSprite(HEADSCUT_HEADER_NAME + 2);
  const CDDSprite* pNation = GetSprite(HEADSCUT_HEADER_NATION);
  const int32_t left = m_rect.m_nLeft;
  CDDImageSet* pRowSet =
      NewImageSet(FILE_AddVariantFolder("images\\wrld\\wrld_dlg_content_HeadsCut.bmp").c_str(), 3, 1, 2, false);
  int32_t y = kHeaderY + pName->m_nHeight;
  for (const CHistoryRecord* pRecord : m_listHeadsCut.m_lstRecords) {
    const int32_t r = pRecord->m_nID;
    CDDSprite* pRow = NewSprite2(pRowSet, r + HEADSCUT_ROW_BACKGROUND, kTableX, y, kRowLayer);
    const int32_t x1 = pName->m_nX - left + 3;
    // The small portrait, its set shared by the rows of one person.
    CDDImageSet* pSmall = GetImageSet(r + HEADSCUT_ROW_PORTRAIT_SET);
    if (!pSmall) {
      const std::string strTiny =
          DLG_PortraitOfSize(pRecord->m_strPortrait.m_strText.c_str(), "%sTiny.bmp");
      pSmall = NewImageSet(strTiny.c_str(), r + HEADSCUT_ROW_PORTRAIT_SET, 1, 2, false);
    }
    const CDDSprite* pPortrait =
        NewSprite2(pSmall, r + HEADSCUT_ROW_PORTRAIT, x1, y, kRowLayer + 1);
    CTextBlock* pText = NewTextBlock(r + HEADSCUT_ROW_NAME, kNameFont,
                                     pRecord->m_wstrShortName.m_strText.c_str(),
                                     CPoint2i(x1 + pPortrait->m_nWidth + 5, y));
    pText->m_nZ = kRowLayer + 1;
    pText = NewTextBlock(r + HEADSCUT_ROW_YEAR, kYearFont,
                         DLG_Decimal(pRecord->m_dateRecord.m_nYear).c_str(),
                         CPoint2i(pYear->m_nX - left, y));
    pText->m_nZ = kRowLayer + 1;
    pText = NewTextBlockLike(r + HEADSCUT_ROW_TITLE, GAME_GetPalaceRankTitle(pRecord->m_nRankingValue),
                             CPoint2i(pTitle->m_nX - left, y));
    pText->m_nZ = kRowLayer + 1;
    GAME_FitTextToWidth(pText, pTitle->m_nWidth, -1, 1);
    int32_t nFlagWidth = 0;
    if (pRecord->m_nFlagNumber >= 0) {
      // Flag sets are numbered by flag, not by record, so rows with the same flag share one set.
      // The file number is padded to three digits: flag 7 loads cmn_btn_NationFlag007Mini.bmp.
      CDDImageSet* pFlagSet = GetImageSet(pRecord->m_nFlagNumber + HEADSCUT_FLAG_SET);
      if (!pFlagSet) {
        char szPath[128];
        std::snprintf(szPath, sizeof szPath,
                      "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp",
                      pRecord->m_nFlagNumber);
        pFlagSet = NewImageSet(FILE_AddVariantFolder(szPath).c_str(),
                               pRecord->m_nFlagNumber + HEADSCUT_FLAG_SET, 1, 2, false);
      }
      const CDDSprite* pFlag = NewSprite2(pFlagSet, r + HEADSCUT_ROW_FLAG, pNation->m_nX - left, y,
                                          kRowLayer + 1);
      nFlagWidth = pFlag->m_nWidth;
    }
    pText = NewTextBlock(r + HEADSCUT_ROW_NATION, kNameFont, u"",
                         CPoint2i(pNation->m_nX - left + nFlagWidth + 5, y));
    pText->m_nZ = kRowLayer + 1;
    // The 10 covers the gap of 5 after the flag and 5 more at the right: a column of 120 with a
    // flag of 20 leaves 90. The max keeps a wide flag from giving a negative width.
    GAME_FitTextToWidth(pText, std::max(0, pNation->m_nWidth - nFlagWidth - 10), -1, 1);
    y += pRow->m_nHeight;
  }
  UpdateRowVisibility();
}

// Shows the rows whose place in the list lies in the window starting at m_nFirstVisibleRow: with a
// first row of 3 and eight shown, places 3 to 10. Places change with a sort or a scroll, so it has
// to run again after either. Parts a row lacks, such as a flag, are passed over.
void CDlgHeadsCut::UpdateRowVisibility() {
  int32_t i = 0;
  for (const CHistoryRecord* pRecord : m_listHeadsCut.m_lstRecords) {
    if (!IsShown(pRecord)) continue;
    const bool bShow = i >= m_nFirstVisibleRow && i < m_nFirstVisibleRow + HEADSCUT_VISIBLE_ROWS;
    const int32_t r = pRecord->m_nID;
    for (int32_t nID : {HEADSCUT_ROW_BACKGROUND, HEADSCUT_ROW_PORTRAIT, HEADSCUT_ROW_FLAG})
      if (CDDSprite* p = GetSprite(r + nID)) p->SetVisible(bShow);
    for (int32_t nID :
         {HEADSCUT_ROW_NAME, HEADSCUT_ROW_YEAR, HEADSCUT_ROW_TITLE, HEADSCUT_ROW_NATION})
      if (CTextBlock* p = GetTextBlock(r + nID)) {
        if (bShow)
          p->m_dwFlags &= ~RF_HIDDEN;
        else
          p->m_dwFlags |= RF_HIDDEN;
      }
    ++i;
  }
}

// Here y is a screen position, unlike the positions given at creation, so the caller adds the
// dialog's top.
void CDlgHeadsCut::SetRowY(const CHistoryRecord& record, int32_t y) {
  const int32_t r = record.m_nID;
  for (int32_t nID : {HEADSCUT_ROW_BACKGROUND, HEADSCUT_ROW_PORTRAIT, HEADSCUT_ROW_FLAG})
    if (CDDSprite* p = GetSprite(r + nID)) p->SetY(y);
  for (int32_t nID : {HEADSCUT_ROW_NAME, HEADSCUT_ROW_YEAR, HEADSCUT_ROW_TITLE, HEADSCUT_ROW_NATION})
    if (CTextBlock* p = GetTextBlock(r + nID)) p->m_nY = y;
}

// Moves the rows to the places that the list's order gives them. Callers may step
// m_nFirstVisibleRow out of range, because it is brought back first.
void CDlgHeadsCut::LayoutRows() {
  int32_t nRows = 0;
  for (const CHistoryRecord* pRecord : m_listHeadsCut.m_lstRecords) nRows += IsShown(pRecord);
  // Twelve rows with eight shown allow first rows 0 to 4. With eight or fewer only 0 is left,
  // since the inner max keeps clamp's upper limit from falling below its lower one.
  m_nFirstVisibleRow =
      std::clamp(m_nFirstVisibleRow, 0, std::max(0, nRows - HEADSCUT_VISIBLE_ROWS));
  const CDDSprite* pHeader = GetSprite(HEADSCUT_HEADER_NAME);
  const CDDImageSet* pRowSet = GetImageSet(3);
  const int32_t nRowHeight = pRowSet ? pRowSet->m_nCellHeight : 0;
  int32_t i = 0, k = 0;
  for (const CHistoryRecord* pRecord : m_listHeadsCut.m_lstRecords) {
    if (!IsShown(pRecord)) continue;
    // Here k counts places on the screen while i counts places in the list: with a first row of 3,
    // row 3 gets place 0 and row 5 place 2, two row heights lower. Rows outside the range keep
    // their old position and are hidden by the call below.
    if (i >= m_nFirstVisibleRow && i < m_nFirstVisibleRow + kPlacedRows)
      SetRowY(*pRecord, m_rect.m_nTop + kHeaderY + pHeader->m_nHeight + k++ * nRowHeight);
    ++i;
  }
  UpdateRowVisibility();
}

const CHistoryRecord* CDlgHeadsCut::FindRecord(int32_t nID) const {
  for (const CHistoryRecord* pRecord : m_listHeadsCut.m_lstRecords)
    if (IsShown(pRecord) && pRecord->m_nID == nID) return pRecord;
  return nullptr;
}

void CDlgHeadsCut::SelectRow(int32_t nRecordID) {
  const CHistoryRecord* pRecord = FindRecord(nRecordID);
  if (!pRecord) return;
  for (const CHistoryRecord* p : m_listHeadsCut.m_lstRecords)
    if (IsShown(p))
      if (CDDSprite* pRow = GetSprite(p->m_nID + HEADSCUT_ROW_BACKGROUND))
        pRow->SetColumn(p->m_nID == nRecordID ? 1 : 0);
  // The old description and portrait are hidden before the new ones are shown. In the opposite
  // order a second click on the selected row would hide what it had just shown. A negative id
  // means there is no selection yet.
  if (m_nSelectedRecordID >= 0) {
    if (CTextBlock* p = GetTextBlock(m_nSelectedRecordID + HEADSCUT_DESCRIPTION))
      p->m_dwFlags |= RF_HIDDEN;
    if (CDDSprite* p = GetSprite(m_nSelectedRecordID + HEADSCUT_LARGE_PORTRAIT))
      p->SetVisible(false);
  }
  ShowDescription(*pRecord);
  ShowPortrait(*pRecord);
  m_nSelectedRecordID = nRecordID;
}

void CDlgHeadsCut::ShowDescription(const CHistoryRecord& record) {
  if (CTextBlock* p = GetTextBlock(record.m_nID + HEADSCUT_DESCRIPTION)) {
    p->m_dwFlags &= ~RF_HIDDEN;
    return;
  }
  CTextBlock wrapped;
  CTextBlock* pText = NewTextBlockLike(
      record.m_nID + HEADSCUT_DESCRIPTION,
      WrappedAt(DLG_GetTextBlockByTag(DescriptionKeyOf(record)), kDescriptionWidth, &wrapped),
      CPoint2i(kLargePortraitX + kDescriptionOffsetX, kLargePortraitY));
  // The text is measured before it is changed. One that fits 371 by 60 stays as it is; one of 371
  // by 75 is fitted into the box, and the More button gives access to the whole text.
  const CSize2i size = GAME_GetTextSize(pText, kDescriptionWidth, true);
  if (size.m_nCX <= kDescriptionWidth && size.m_nCY <= kDescriptionHeight) return;
  GAME_FitTextToWidth(pText, kDescriptionWidth, kDescriptionHeight, 3);
  if (CDDSprite* pMore = GetSprite(HEADSCUT_MORE)) pMore->SetVisible(true);
}

void CDlgHeadsCut::ShowPortrait(const CHistoryRecord& record) {
  if (CDDSprite* p = GetSprite(record.m_nID + HEADSCUT_LARGE_PORTRAIT)) {
    p->SetVisible(true);
    return;
  }
  CDDImageSet* pSet = NewImageSet(record.m_strPortrait.m_strText.c_str(),
                                  record.m_nID + HEADSCUT_LARGE_PORTRAIT_SET, 1, 1, false);
  NewSprite2WithText(pSet, record.m_nID + HEADSCUT_LARGE_PORTRAIT,
                     record.m_wstrShortName.m_strText.c_str(), kNameFont, kLargePortraitX,
                     kLargePortraitY, kRowLayer, CPoint2i(-1, -1), true);
}

// Starts again from the template, because the block in the dialog may have been fitted to its
// smaller box. Nothing opens while no row is selected.
void CDlgHeadsCut::ShowEntireDescription() {
  const CHistoryRecord* pRecord = FindRecord(m_nSelectedRecordID);
  if (!pRecord) return;
  auto* pPopup = new CDDDlgClickableImage("images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp",
                                          CPoint2i(213, 171), true);
  CTextBlock wrapped;
  pPopup->NewTextBlockLike(0, WrappedAt(DLG_GetTextBlockByTag(DescriptionKeyOf(*pRecord)), 550, &wrapped),
                           CPoint2i(25, 25));
  SetChildDialog(pPopup);
}

// The header is given by its sprite id, 1 to 4. Titles are sorted by the record's value, and the
// default case serves the nation column.
void CDlgHeadsCut::SortByColumn(int32_t nHeader, bool bAscending) {
  switch (nHeader) {
    case 1:
      bAscending ? m_listHeadsCut.SortByNameAscending() : m_listHeadsCut.SortByNameDescending();
      break;
    case 2:
      bAscending ? m_listHeadsCut.SortByDateAscending() : m_listHeadsCut.SortByDateDescending();
      break;
    case 3:
      bAscending ? m_listHeadsCut.SortByValueAscending() : m_listHeadsCut.SortByValueDescending();
      break;
    default:
      bAscending ? m_listHeadsCut.SortByTextAscending() : m_listHeadsCut.SortByTextDescending();
      break;
  }
}

// Sorts only while the header is in its pressed column 1, so a release over a header that was not
// pressed does nothing.
void CDlgHeadsCut::HandleColumnHeaderClick(int32_t nHeader) {
  const CDDSprite* pHeader = GetSprite(nHeader);
  if (!pHeader || pHeader->GetColumn() != 1 || m_listHeadsCut.GetCount() == 0) return;
  bool* apFlags[4] = {&m_bSortNameAscending, &m_bSortYearAscending, &m_bSortTitleAscending,
                      &m_bSortNationAscending};
  bool& bAscending = *apFlags[nHeader - HEADSCUT_HEADER_NAME];
  // Flipped before the sort, so a column whose flag is false sorts ascending on this click and
  // descending on its next one.
  bAscending = !bAscending;
  // The wait cursor set here is taken off by PopCursor at the end, so a return added in between
  // would leave it on.
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  SortByColumn(nHeader, bAscending);
  LayoutRows();
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// Resets the buttons whichever was pressed, since the release may fall somewhere else. Ids 1 to 4
// are the column headers.
void CDlgHeadsCut::ReleaseButtons() {
  for (int32_t nID : {1, 2, 3, 4, HEADSCUT_UP, HEADSCUT_DOWN, HEADSCUT_MORE})
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
}

int CDlgHeadsCut::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                        LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  if (nMessage == plat::WM_LBUTTONDOWN) {
    if (const CDDSprite* pHit = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false)) {
      const int32_t nID = pHit->m_nID;
      if (nID == HEADSCUT_RETURN) {
        m_bCloseRequested = true;
      } else if ((nID >= HEADSCUT_HEADER_NAME && nID <= HEADSCUT_HEADER_NATION) ||
                 nID == HEADSCUT_UP || nID == HEADSCUT_DOWN || nID == HEADSCUT_MORE) {
        GetSprite(nID)->SetColumn(1);
      } else if (RecordOfRowSprite(nID) >= 0) {
        SelectRow(RecordOfRowSprite(nID));
      }
    }
  } else if (nMessage == plat::WM_LBUTTONUP) {
    const CDDSprite* pHit = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false);
    const int32_t nID = pHit ? pHit->m_nID : -1;
    // The sort has to come before ReleaseButtons, which sets the header back to column 0 and so
    // removes the sign that it was pressed.
    if (nID >= HEADSCUT_HEADER_NAME && nID <= HEADSCUT_HEADER_NATION) HandleColumnHeaderClick(nID);
    ReleaseButtons();
    if (nID == HEADSCUT_UP || nID == HEADSCUT_DOWN) {
      // The step is not checked here: at the top, Up gives -1 and LayoutRows brings it back to 0.
      m_nFirstVisibleRow += nID == HEADSCUT_UP ? -1 : 1;
      LayoutRows();
    } else if (nID == HEADSCUT_MORE) {
      ShowEntireDescription();
    }
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
