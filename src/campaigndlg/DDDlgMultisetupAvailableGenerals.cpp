/*
 * Shows the generals a player can still pick as a sortable, scrolling table. The constructor
 * copies the pool and the chosen generals, builds m_Offer from the pool less those already chosen,
 * and creates the objects of every row once, hidden. From then on sorting only reorders m_Offer
 * and scrolling only changes m_nFirstRow; RefreshRows then moves the rows of the current window
 * into place and hides the rest. Objects are found by ids derived from the general's id, so a row
 * follows its general through any reordering. The message handler acts around the confirmation
 * base, whose pressed button cells it reads and later resets.
 */
#include "campaigndlg/DDDlgMultisetupAvailableGenerals.h"

#include <algorithm>
#include <string>

#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// Set numbers must not meet: headers use 7 to 18, the row picture 20, the portraits 21 plus the
// general's id, at most 50020, and the arrows 50022 and 50023.
constexpr int32_t kAgRowSet = 20;
constexpr int32_t kAgUpSet = 50022;
constexpr int32_t kAgDownSet = 50023;
constexpr int32_t kAgHeaderLayer = 1;
constexpr int32_t kAgRowLayer = 10;
constexpr int32_t kAgTextFont = 28;
constexpr int32_t kAgDefaultRowHeight = 20;
constexpr float kAgDimmedAlpha = 0.5f;

enum AgEValue { kAgName, kAgCost, kAgLightInfantry, kAgHeavyInfantry, kAgArcher, kAgCavalry, kAgRifleman, kAgLeadership };

// One column: the ids of its header button and caption, the caption's text tag, the base added to
// a general's id for his text in this column, and the value shown. The caption id does not follow
// from the header id: cavalry pairs 12 with 15, rifles 13 with 14.
struct AgSColumn {
  int32_t nHeader;
  int32_t nCaption;
  const char* pszTag;
  int32_t nTextBase;
  AgEValue value;
};
// Left to right.
const AgSColumn kAgColumns[8] = {
    {7, 9, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_NAME", AVAILGEN_TXT_NAME, kAgName},
    {8, 10, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_COST_LABEL", AVAILGEN_TXT_COST, kAgCost},
    {9, 11, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_SPEARMEN_SKILL", AVAILGEN_TXT_LIGHT_INFANTRY,
     kAgLightInfantry},
    {10, 12, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_SWORDSMEN_SKILL",
     AVAILGEN_TXT_HEAVY_INFANTRY, kAgHeavyInfantry},
    {11, 13, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_ARCHERS_SKILL", AVAILGEN_TXT_ARCHER, kAgArcher},
    {12, 15, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_CAVALRY_SKILL", AVAILGEN_TXT_CAVALRY, kAgCavalry},
    {13, 14, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_RIFLE_SKILL", AVAILGEN_TXT_RIFLEMAN, kAgRifleman},
    {14, 16, "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_LEADERSHIP", AVAILGEN_TXT_LEADERSHIP,
     kAgLeadership},
};

// The header image sets by the width of their picture.
const char* AgHeaderImage(int32_t nSet) {
  // Of the sets AgHeaderSetOf hands out, only 18 reaches the default picture.
  switch (nSet) {
    case 7: return "Images\\multi\\cmn_btn_104.bmp";
    case 11: return "Images\\multi\\cmn_btn_152.bmp";
    case 14: return "Images\\multi\\cmn_btn_264.bmp";
    case 15: return "Images\\multi\\cmn_btn_156.bmp";
    case 16: return "Images\\multi\\cmn_btn_228.bmp";
    case 17: return "Images\\multi\\cmn_btn_396.bmp";
    default: return "Images\\multi\\cmn_btn_354.bmp";
  }
}

// The header image set of a column in the running variant. The variants with riflemen but no
// rifle header of their own (Irda, Ozul) give it the image of the other unit columns.
int32_t AgHeaderSetOf(AgEValue value) {
  const EGameVariant v = GAME_GetVariant();
  const bool bWide = v == EGameVariant::Brask || v == EGameVariant::Pemra || v == EGameVariant::Ozul;
  // Several columns may get the same set, which InitTable then loads once. Cavalry, for example,
  // takes 15 in Brask, 16 in Pemra and Ozul, and 11 elsewhere.
  switch (value) {
    case kAgName: return bWide ? 17 : 14;
    case kAgCost: return bWide ? 15 : 7;
    case kAgCavalry: return v == EGameVariant::Brask ? 15 : bWide ? 16 : 11;
    case kAgLeadership: return v == EGameVariant::Brask ? 15 : bWide ? 18 : 7;
    default: return bWide ? 16 : 11;
  }
}

// The person is not const because asking for the cost writes to him: his stored value is replaced
// by -1 before it is read, so a figure left from earlier is not shown. The skill numbers follow
// neither the enum nor the column order; archers are 4 and cavalry 2. The name has no number and
// yields 0, so AddRow treats that column separately.
int32_t AgValueOf(CPerson& person, AgEValue value) {
  switch (value) {
    case kAgCost:
      person.SetGeneralValue(-1);
      return person.GetGeneralValue();
    case kAgLightInfantry: return person.GetUnitSkill(0, false);
    case kAgHeavyInfantry: return person.GetUnitSkill(1, false);
    case kAgCavalry: return person.GetUnitSkill(2, false);
    case kAgRifleman: return person.GetUnitSkill(3, false);
    case kAgArcher: return person.GetUnitSkill(4, false);
    case kAgLeadership: return person.GetLeadership(false, false);
    default: return 0;
  }
}

// The upper limit keeps the id ranges apart. Row sprites run from 17 to 50016 and portraits from
// 50018 to 100017, just below the up arrow at 100019; an id of 50001 would turn a row sprite into
// another general's portrait.
bool AgIsShown(const CPerson* pPerson) {
  return pPerson && pPerson->m_nID >= 0 && pPerson->m_nID <= AVAILGEN_MAX_PERSON_ID;
}

}  // namespace

CDDDlgMultisetupAvailableGenerals::CDDDlgMultisetupAvailableGenerals(const CPersonList* pPool,
                                                                     const CPersonList* pChosen,
                                                                     CNation* pNation,
                                                                     int32_t nBudget)
    : CDDDlgConfirm(CPoint2i(213, 171),
                    std::string(FILE_AddVariantFolder(
                                    "Images\\multi\\multisetup_bkgnd_available_generals.bmp"))
                        .c_str(),
                    std::string(FILE_GetFileName(215)).c_str(),
                    std::string(FILE_GetFileName(216)).c_str(), CPoint2i(65, 27),
                    CPoint2i(450, 342), CPoint2i(552, 342),
                    "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_MAIN_MSG", false, 0x1803, true),
      m_pNation(pNation),
      m_nBudget(nBudget),
      m_bRifleColumn(!(g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_PEMRA))) {
  m_nType = DIALOG_TYPE_AVAILABLE_GENERALS;
  m_bBlocking = false;
  // The lists are copied, so sorting and removing here do not reorder the lobby's lists; a null
  // list counts as empty.
  if (pPool) m_Pool = *pPool;
  if (pChosen) m_Chosen = *pChosen;
  // The offer comes first, because InitTable creates a row for each general in it.
  BuildOfferList();
  InitTable();
}

CDDDlgMultisetupAvailableGenerals::~CDDDlgMultisetupAvailableGenerals() {
  // A general on offer is also in m_Pool, so the lists are emptied with false: deleting through
  // both would destroy him twice.
  m_Offer.Clear(false);
  m_Chosen.Clear(false);
  m_Pool.Clear(false);
}

// Tries both id ranges in turn. Sprite 50023 less 17 is 50006, beyond the last id, so the portrait
// base applies and gives general 5. Header 12 is negative against both bases, and the up arrow
// 100019 is too large for both, so each gives -1.
int32_t CDDDlgMultisetupAvailableGenerals::PersonOfRowSprite(int32_t nSpriteID) {
  for (int32_t nBase : {AVAILGEN_ROW, AVAILGEN_ROW_PORTRAIT}) {
    const int32_t nID = nSpriteID - nBase;
    if (nID >= 0 && nID <= AVAILGEN_MAX_PERSON_ID) return nID;
  }
  return -1;
}

void CDDDlgMultisetupAvailableGenerals::BuildOfferList() {
  for (CPerson* pPerson : m_Pool.m_lstPersons) {
    // A row's ids derive from its general's id: one outside the range would draw over another
    // row or the table's own objects.
    if (!AgIsShown(pPerson) || m_Offer.Contains(pPerson)) {
      LogMessage(LOG_WARNING, "CDDDlgMultisetupAvailableGenerals: general %d left out\n",
                 pPerson ? pPerson->m_nID : -1);
      continue;
    }
    m_Offer.AddTail(pPerson);
  }
  for (const CPerson* pChosen : m_Chosen.m_lstPersons) {
    if (!pChosen) continue;
    // A chosen general may carry an id other than his pool entry's; m_nSourceID then names that
    // entry. One with id 900 and source 12 takes general 12 off the offer, while a source of -1
    // makes his own id the key.
    const int32_t nKey = pChosen->m_nSourceID != -1 ? pChosen->m_nSourceID : pChosen->m_nID;
    if (CPerson* pOffered = m_Offer.FindById(nKey)) m_Offer.RemovePerson(pOffered, false);
  }
}

// The height comes from the row picture, so that set has to be loaded before any row is placed;
// otherwise the default of 20 applies.
int32_t CDDDlgMultisetupAvailableGenerals::RowHeight() const {
  const CDDImageSet* pSet = GetImageSet(kAgRowSet);
  return pSet && pSet->m_nCellHeight > 0 ? pSet->m_nCellHeight : kAgDefaultRowHeight;
}

int32_t CDDDlgMultisetupAvailableGenerals::RowsTop() const {
  return DLG_IsStampVariant() ? 105 : 70;
}

void CDDDlgMultisetupAvailableGenerals::InitTable() {
  const bool bWide = DLG_IsStampVariant();
  CPoint2i pt = bWide ? CPoint2i(42, 86) : CPoint2i(25, 50);
  // Headers are laid side by side by the width each really got, so a left-out rifle column closes
  // up and the next header moves left.
  for (const AgSColumn& c : kAgColumns) {
    if (c.value == kAgRifleman && !m_bRifleColumn) continue;
    const int32_t nSet = AgHeaderSetOf(c.value);
    CDDImageSet* pSet = GetImageSet(nSet);
    if (!pSet) pSet = NewButtonImageSet(FILE_AddVariantFolder(AgHeaderImage(nSet)).c_str(), nSet, -1, false);
    CDDCmdBtn* pHeader = NewCmb1(pSet, c.nHeader, pt.m_nX, pt.m_nY, kAgHeaderLayer);
    if (CTextBlock* pCaption = NewTextBlockLike(c.nCaption, DLG_GetTextBlockByTag(c.pszTag), pt))
      pCaption->m_nZ = kAgHeaderLayer + 1;
    if (pHeader) pt.m_nX += pHeader->m_nWidth;
  }
  CDDImageSet* pUp = NewButtonImageSet(FILE_AddVariantFolder("Images\\multi\\wld_btn_arrowUp.bmp").c_str(),
                                       kAgUpSet, -1, true);
  CDDImageSet* pDown = NewButtonImageSet(
      FILE_AddVariantFolder("Images\\multi\\wld_btn_arrowDown.bmp").c_str(), kAgDownSet, -1, true);
  NewCmb1(pUp, AVAILGEN_UP, bWide ? 636 : 56, bWide ? 105 : 330, kAgHeaderLayer);
  NewCmb1(pDown, AVAILGEN_DOWN, bWide ? 636 : 175, bWide ? 204 : 330, kAgHeaderLayer);
  // Must precede the loop below, since RowHeight measures this set and AddRow draws with it.
  NewButtonImageSet(FILE_AddVariantFolder("Images\\multi\\multisetup_info_slot.bmp").c_str(), kAgRowSet, 2,
                    false);
  int32_t y = RowsTop();
  // Every general gets a row now, even those beyond the tenth, so scrolling later creates nothing.
  // RefreshRows then reveals the first window.
  for (CPerson* pPerson : m_Offer.m_lstPersons) {
    AddRow(pPerson, y);
    y += RowHeight();
  }
  RefreshRows();
}

// Creates one general's row, portrait and column texts. The headers must already exist, as the
// texts take their x from them; a column without a header gets no text. If the row sprite cannot
// be made, nothing else is added.
void CDDDlgMultisetupAvailableGenerals::AddRow(CPerson* pPerson, int32_t y) {
  const int32_t P = pPerson->m_nID;
  CDDSprite* pRow = NewSprite2(GetImageSet(kAgRowSet), P + AVAILGEN_ROW,
                               DLG_IsStampVariant() ? 42 : 25, y, kAgRowLayer);
  if (!pRow) return;
  // Starts hidden, like the texts below, until RefreshRows decides which rows fall inside the
  // window.
  pRow->SetVisible(false);
  const std::string strTiny = DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sTiny.bmp");
  CDDImageSet* pTiny = GetImageSet(P + AVAILGEN_ROW_PORTRAIT_SET);
  if (!pTiny) pTiny = NewImageSet(strTiny.c_str(), P + AVAILGEN_ROW_PORTRAIT_SET, 1, 1, false);
  // The portrait is attached to the row sprite at (1, 1). ForEachRowObject moves and shows only
  // the row itself, so the portrait depends on that attachment.
  NewSprite2(pRow, pTiny, P + AVAILGEN_ROW_PORTRAIT, 1, 1, kAgRowLayer + 1);
  // A general the budget does not pay for is dimmed, which also keeps him from being chosen.
  if (AgValueOf(*pPerson, kAgCost) > m_nBudget) {
    pRow->SetAlpha(kAgDimmedAlpha);
    pRow->SetTranslucent(true, false);
  }
  for (const AgSColumn& c : kAgColumns) {
    if (c.value == kAgRifleman && !m_bRifleColumn) continue;
    const CDDSprite* pHeader = GetSprite(c.nHeader);
    if (!pHeader) continue;
    const std::u16string text =
        c.value == kAgName ? std::u16string(pPerson->GetShortDisplayName())
                         : DLG_Decimal(AgValueOf(*pPerson, c.value));
    // Header positions include the dialog's own offset, while a new text block is placed relative
    // to the dialog, so the left edge is subtracted.
    CTextBlock* pText = NewTextBlock(P + c.nTextBase, kAgTextFont, text.c_str(),
                                     CPoint2i(pHeader->m_nX - m_rect.m_nLeft + 3, y + 2));
    if (!pText) continue;
    pText->m_nZ = kAgRowLayer + 1;
    pText->m_dwFlags |= RF_HIDDEN;
  }
}

// Shows or hides a general's row and texts and, unless y is INT32_MIN, moves them. Here y is
// relative to the dialog and the top edge is added, because existing objects hold positions that
// include it. Texts of a column left out are not found and are skipped.
void CDDDlgMultisetupAvailableGenerals::ForEachRowObject(const CPerson* pPerson, bool bVisible,
                                                         int32_t y) {
  const int32_t P = pPerson->m_nID;
  CDDSprite* pRow = GetSprite(P + AVAILGEN_ROW);
  if (!pRow) return;
  if (y != INT32_MIN) pRow->SetY(m_rect.m_nTop + y);
  pRow->SetVisible(bVisible);
  for (const AgSColumn& c : kAgColumns) {
    CTextBlock* pText = GetTextBlock(P + c.nTextBase);
    if (!pText) continue;
    if (y != INT32_MIN) pText->m_nY = m_rect.m_nTop + y + 2;
    if (bVisible)
      pText->m_dwFlags &= ~RF_HIDDEN;
    else
      pText->m_dwFlags |= RF_HIDDEN;
  }
}

void CDDDlgMultisetupAvailableGenerals::LayoutRows(int32_t nFirstRow) {
  // With 25 generals the last possible first row is 15, with 8 it is 0. The max also keeps the
  // upper bound from falling below the lower, which std::clamp does not allow.
  const int32_t nLastFirst = std::max(0, m_Offer.GetCount() - AVAILGEN_VISIBLE_ROWS);
  m_nFirstRow = std::clamp(nFirstRow, 0, nLastFirst);
  int32_t i = 0;
  for (CPerson* pPerson : m_Offer.m_lstPersons) {
    if (i >= m_nFirstRow && i < m_nFirstRow + AVAILGEN_VISIBLE_ROWS) {
      CDDSprite* pRow = GetSprite(pPerson->m_nID + AVAILGEN_ROW);
      // Passes each row's present visibility back unchanged, so this step only moves rows;
      // RefreshRows does the showing and hiding.
      ForEachRowObject(pPerson, pRow && pRow->IsVisible(),
                       RowsTop() + (i - m_nFirstRow) * RowHeight());
    }
    ++i;
  }
}

// Positions the window first, then sets visibility for the whole offer, because a sort can carry
// any general into or out of the window. Rows outside keep their old position but are hidden.
void CDDDlgMultisetupAvailableGenerals::RefreshRows() {
  LayoutRows(m_nFirstRow);
  int32_t i = 0;
  for (CPerson* pPerson : m_Offer.m_lstPersons) {
    ForEachRowObject(pPerson, i >= m_nFirstRow && i < m_nFirstRow + AVAILGEN_VISIBLE_ROWS,
                     INT32_MIN);
    ++i;
  }
}

// The header must be 7 to 14, which index the flags 0 to 7. The caller flips the flag first, so
// the first click arrives with it set: name and cost then use their descending sort, skills and
// leadership their ascending one. The next click on the same header reverses this.
void CDDDlgMultisetupAvailableGenerals::SortByColumn(int32_t nHeader) {
  const bool bSet = m_abSortFlags[nHeader - AVAILGEN_HEADER_NAME];
  switch (nHeader) {
    case 7:
      bSet ? m_Offer.SortByNameDescending() : m_Offer.SortByNameAscending();
      m_nSortKey = 0;
      break;
    case 8:
      bSet ? m_Offer.SortByGeneralValueDescending() : m_Offer.SortByGeneralValueAscending();
      m_nSortKey = 0;
      break;
    case 9:
      bSet ? m_Offer.SortByLightInfantrySkillAscending(true)
           : m_Offer.SortByLightInfantrySkillDescending(true);
      m_nSortKey = 14;
      break;
    case 10:
      bSet ? m_Offer.SortByHeavyInfantrySkillAscending(true)
           : m_Offer.SortByHeavyInfantrySkillDescending(true);
      m_nSortKey = 13;
      break;
    case 11:
      bSet ? m_Offer.SortByArcherSkillAscending(true) : m_Offer.SortByArcherSkillDescending(true);
      m_nSortKey = 15;
      break;
    case 12:
      bSet ? m_Offer.SortByCavalrySkillAscending(true) : m_Offer.SortByCavalrySkillDescending(true);
      m_nSortKey = 17;
      break;
    case 13:
      bSet ? m_Offer.SortByRiflemanSkillAscending(true)
           : m_Offer.SortByRiflemanSkillDescending(true);
      m_nSortKey = 16;
      break;
    default:
      bSet ? m_Offer.SortByLeadershipAscending(true) : m_Offer.SortByLeadershipDescending(true);
      m_nSortKey = 18;
      break;
  }
}

void CDDDlgMultisetupAvailableGenerals::OnColumnHeaderClick(CPoint2i pt) {
  if (m_Offer.GetCount() == 0) return;
  for (int32_t nHeader = AVAILGEN_HEADER_NAME; nHeader <= AVAILGEN_HEADER_LEADERSHIP; ++nHeader) {
    const CDDSprite* pHeader = GetSprite(nHeader);
    // Column 1 is the pressed cell, so a release sorts only if the press was on the same header. A
    // rifle header that was never created is passed over.
    if (!pHeader || !pHeader->HitTest(pt, false, false, false) || pHeader->GetColumn() != 1)
      continue;
    bool& bFlag = m_abSortFlags[nHeader - AVAILGEN_HEADER_NAME];
    bFlag = !bFlag;
    // The wait cursor is pushed for the sorting and popped once the rows are redrawn. The first
    // visible row stays the same number, and the selection stays with its general, as it is kept
    // by id.
    GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
    SortByColumn(nHeader);
    RefreshRows();
    if (g_pRenderer) g_pRenderer->PopCursor();
    return;
  }
}

void CDDDlgMultisetupAvailableGenerals::SetArrowCell(int32_t nArrowID, int32_t nCell) {
  if (CDDSprite* p = GetSprite(nArrowID)) p->SetColumn(nCell);
}

void CDDDlgMultisetupAvailableGenerals::ScrollBy(int32_t nRows) {
  // The sum may leave the valid range for a moment; LayoutRows clamps it and stores the result.
  // With 25 generals, going 12 down from row 10 gives 22, which becomes 15.
  m_nFirstRow += nRows;
  LayoutRows(m_nFirstRow);
  RefreshRows();
}

int CDDDlgMultisetupAvailableGenerals::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage,
                                                             WPARAM wParam, LPARAM lParam,
                                                             bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgMultisetupAvailableGenerals::HandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  const int nKey = static_cast<int>(wParam);
  if (nMessage == plat::WM_KEYDOWN) {
    int32_t nRows = 0;
    if (nKey == plat::VK_UP) nRows = -1;
    if (nKey == plat::VK_DOWN) nRows = 1;
    if (nKey == plat::VK_PRIOR) nRows = -12;
    if (nKey == plat::VK_NEXT) nRows = 12;
    if (nRows != 0) {
      // The arrow looks pressed while the key is held, and the matching key release below sets it
      // back.
      SetArrowCell(nRows < 0 ? AVAILGEN_UP : AVAILGEN_DOWN, 1);
      ScrollBy(nRows);
    }
  } else if (nMessage == plat::WM_KEYUP) {
    if (nKey == plat::VK_UP || nKey == plat::VK_PRIOR) SetArrowCell(AVAILGEN_UP, 0);
    if (nKey == plat::VK_DOWN || nKey == plat::VK_NEXT) SetArrowCell(AVAILGEN_DOWN, 0);
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    const CDDSprite* pHit = GetSpriteAtPoint(pt, false, false, false);
    const int32_t nPerson = pHit ? PersonOfRowSprite(pHit->m_nID) : -1;
    // A press anywhere but on a row leaves the selection as it is, so pressing a button or a
    // header does not lose it.
    if (nPerson >= 0) {
      // Clears the highlight of every row first, including rows scrolled out of view, so that at
      // most one stays marked.
      for (CPerson* pPerson : m_Offer.m_lstPersons)
        if (CDDSprite* pRow = GetSprite(pPerson->m_nID + AVAILGEN_ROW)) pRow->SetColumn(0);
      CDDSprite* pRow = GetSprite(nPerson + AVAILGEN_ROW);
      // Translucency is the mark AddRow puts on generals above the budget. Pressing such a row
      // also drops the earlier choice, leaving -1.
      if (!pRow || (pRow->m_dwFlags & RF_TRANSLUCENT)) {
        m_nSelectedID = -1;
      } else {
        m_nSelectedID = nPerson;
        pRow->SetColumn(1);
      }
    }
  } else if (nMessage == plat::WM_LBUTTONUP) {
    // Must run before the base class and the resets below, while the header still shows the
    // pressed cell this checks for.
    OnColumnHeaderClick(pt);
    const CDDSprite* pHit = GetSpriteAtPoint(pt, false, false, false);
    const int32_t nID = pHit ? pHit->m_nID : -1;
    if (nID == AVAILGEN_UP || nID == AVAILGEN_DOWN) ScrollBy(nID == AVAILGEN_UP ? -1 : 1);
  }
  // The confirmation answers the keys Y and N and its buttons, and presses the headers and
  // arrows under a click.
  const int nResult = CDDDlgConfirm::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
  // The pressed cells are released only after both the sorting check and the base class have
  // handled the click. Arrows and headers are all reset, wherever the button was let go, so none
  // stays pressed after the mouse was dragged off it.
  if (nMessage == plat::WM_LBUTTONUP) {
    SetArrowCell(AVAILGEN_UP, 0);
    SetArrowCell(AVAILGEN_DOWN, 0);
    for (int32_t nHeader = AVAILGEN_HEADER_NAME; nHeader <= AVAILGEN_HEADER_LEADERSHIP; ++nHeader)
      SetArrowCell(nHeader, 0);
  }
  return nResult;
}
