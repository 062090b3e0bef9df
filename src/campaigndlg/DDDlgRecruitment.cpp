/*
 * Edits the troops of one person against a gold budget, on working copies: m_nUnits, m_nDivType
 * and m_nGold change with the mouse, and OK alone writes units and type to the person. The
 * constructor builds the sprites from the start values; then a press on a type button leads to
 * SelectDivisionType, and a drag of the knob goes through HorizSliderIsDraggedOutOfRange to
 * SetUnitCount. The units held count as gold already spent at the cost of the current type, so the
 * three fields must change together or later refunds come out wrong.
 */
#include "campaigndlg/DDDlgRecruitment.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kRcButtonLayer = 5;
constexpr int32_t kRcBarLayer = 15;
constexpr int32_t kRcKnobLayer = 16;
constexpr int32_t kRcCountFont = 28;
const CPoint2i kRcBar{185, 142};
constexpr int32_t kRcKnobY = 132;
constexpr int32_t kRcButtonsX = 115;
constexpr int32_t kRcButtonsY = 40;
constexpr int32_t kRcButtonGap = 20;

// The division type of each button, left to right (sprites 2..6), and its picture.
const int32_t kRcButtonTypes[5] = {1, 0, 4, 2, 3};
const char* const kRcButtonImages[5] = {
    "images\\multi\\dlgRecruit_btn_HInf.bmp", "images\\multi\\dlgRecruit_btn_LInf.bmp",
    "images\\multi\\dlgRecruit_btn_Arc.bmp", "images\\multi\\dlgRecruit_btn_Cav.bmp",
    "images\\multi\\dlgRecruit_btn_ACav.bmp"};

// Budgets are worked out in 64 bits; a refund that lifts the gold above INT32_MAX stops at that
// limit instead of wrapping to a negative amount.
int32_t RcClampToInt(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

}  // namespace

// Without a person the dialog starts with type 0 and 0 units, and a negative pool counts as 0. The
// fields are set before InitImagesAndSprites runs because it reads the culture, the units, the
// type and the gold.
CDDDlgRecruitment::CDDDlgRecruitment(const char* pszBackground, CPoint2i ptCorner, CPoint2i ptOk,
                                     CPoint2i ptCancel, CPerson* pPerson, bool bFlag,
                                     int32_t* pGold, int32_t nCulture, bool bRechargeOnCancel)
    : CDDDialog(ptCorner, DIALOG_TYPE_RECRUITMENT, false),
      m_pPerson(pPerson),
      m_nDivType(pPerson ? pPerson->m_nTroopType : 0),
      m_nUnits(pPerson ? pPerson->m_nTroopCount : 0),
      m_bFlag(bFlag),
      m_bRechargeOnCancel(bRechargeOnCancel),
      m_nCulture(nCulture),
      m_nGold(pGold ? std::max(0, *pGold) : 0),
      m_pGold(pGold) {
  m_bBlocking = false;
  InitImagesAndSprites(pszBackground, ptOk, ptCancel);
}

// Sprite 4 is k = 2 and so type 4; sprite 5 is k = 3 and so type 2. The table is not in type
// order, so the id can't be used as the type.
int32_t CDDDlgRecruitment::TypeOfButton(int32_t nSpriteID) {
  const int32_t k = nSpriteID - RECRUIT_TYPE_BUTTON;
  return k >= 0 && k < 5 ? kRcButtonTypes[k] : -1;
}

int32_t CDDDlgRecruitment::ButtonOfType(int32_t nType) {
  for (int32_t k = 0; k < 5; ++k)
    if (kRcButtonTypes[k] == nType) return RECRUIT_TYPE_BUTTON + k;
  return -1;
}

// This is the cost that is charged. The labels under the buttons get theirs from a CCastle of the
// same culture, so the two sources have to agree.
int32_t CDDDlgRecruitment::UnitCost(int32_t nType) const {
  return GetUnitTypeFactorByKind(nType, m_nCulture);
}

void CDDDlgRecruitment::InitImagesAndSprites(const char* pszBackground, CPoint2i ptOk,
                                             CPoint2i ptCancel) {
  NewBackground(FILE_AddVariantFolder(pszBackground).c_str());
  m_pBtnOK = NewRolloverCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Ok.bmp").c_str(), RECRUIT_OK,
                             RECRUIT_OK, ptOk.m_nX, ptOk.m_nY, kRcButtonLayer, true, false, {});
  m_pBtnCancel =
      NewRolloverCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_cancel.bmp").c_str(), RECRUIT_CANCEL,
                      RECRUIT_CANCEL, ptCancel.m_nX, ptCancel.m_nY, kRcButtonLayer, true, false, {});
  CDDImageSet* pBarSet = NewImageSet(
      FILE_AddVariantFolder("images\\multi\\cmn_Horizontal_sliding_bar.bmp").c_str(), RECRUIT_BAR, 1, 1, true);
  CDDImageSet* pKnobSet = NewImageSet(
      FILE_AddVariantFolder("images\\multi\\cmn_Horizontal_Slider.BMP").c_str(), RECRUIT_KNOB, 1, 1, true);

  // The costs are those of a castle of the culture, which also says which types it can raise.
  CCastle castle;
  castle.m_nCulture = m_nCulture;
  const CTextBlock* pCostFont = DLG_GetTextBlockByTag("LOCALTEXT_RECRUITMENT_COST_PER_UNIT");
  const int32_t nCostFont = pCostFont ? pCostFont->m_nFontID : kRcCountFont;
  int32_t x = kRcButtonsX;
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t nID = RECRUIT_TYPE_BUTTON + k;
    CDDCmdBtn* pButton =
        NewCmb3(FILE_AddVariantFolder(kRcButtonImages[k]).c_str(), nID, nID, x, kRcButtonsY, kRcButtonLayer, true);
    // A button that could not be made takes no room: x stays, and the next one moves into its
    // place.
    if (!pButton) continue;
    const int32_t nType = kRcButtonTypes[k];
    CTextBlock* pCost =
        NewTextBlock(RECRUIT_TXT_COST + k, nCostFont, DLG_Decimal(castle.GetUnitTypeFactor(nType)).c_str(),
                     CPoint2i(x, kRcButtonsY + pButton->m_nHeight + 8));
    // A type the culture can't raise keeps its place in the row, dimmed and without a cost.
    if (!castle.IsUnitTypeAvailable(nType)) {
      if (pCost) pCost->m_dwFlags |= RF_HIDDEN;
      pButton->SetAlpha(0.5f);
      pButton->SetTranslucent(true, false);
    }
    x += pButton->m_nWidth + kRcButtonGap;
  }
  NewTextBlock(RECRUIT_TXT_GOLD, nCostFont, u"", CPoint2i(300, 10));
  NewSprite2(pBarSet, RECRUIT_BAR, kRcBar.m_nX, kRcBar.m_nY, kRcBarLayer);
  NewCmb1(pKnobSet, RECRUIT_KNOB, kRcBar.m_nX, kRcKnobY, kRcKnobLayer);
  NewTextBlock(RECRUIT_TXT_COUNT, kRcCountFont, u"", CPoint2i(185, 110));
  // These three look their sprites and text blocks up by id and skip those they don't find, so
  // they have to come after everything has been created.
  RefreshTexts();
  PlaceSliderKnob(m_nUnits);
  ShowSelectedType();
}

void CDDDlgRecruitment::ShowSelectedType() {
  for (int32_t k = 0; k < 5; ++k)
    if (CDDSprite* p = GetSprite(RECRUIT_TYPE_BUTTON + k))
      p->SetColumn(kRcButtonTypes[k] == m_nDivType ? 1 : 0);
}

void CDDDlgRecruitment::RefreshTexts() {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%9ld", static_cast<long>(m_nGold));
  if (CTextBlock* p = GetTextBlock(RECRUIT_TXT_GOLD)) p->SetTextFromNarrow(sz);
  if (CTextBlock* p = GetTextBlock(RECRUIT_TXT_COUNT)) p->SetText(DLG_Decimal(m_nUnits).c_str());
}

// With a cost of 10, 20 units held and 50 gold, a refund makes the budget 250: 25 units leave 0
// gold and 26 are refused. A refusal changes nothing. The knob is not moved here; that is left to
// the caller.
bool CDDDlgRecruitment::SetUnitCount(int32_t n, bool bRefundPresent) {
  if (n < 1 || n > GetMaxTroopsOfUnitType(m_nDivType)) return false;
  const int64_t nCost = UnitCost(m_nDivType);
  const int64_t nBudget = (bRefundPresent ? nCost * m_nUnits : 0) + m_nGold;
  if (nBudget < n * nCost) return false;
  m_nGold = RcClampToInt(nBudget - n * nCost);
  m_nUnits = n;
  RefreshTexts();
  return true;
}

// Uses the same budget as SetUnitCount, so that a count found here is one it accepts.
int32_t CDDDlgRecruitment::GetMaxAffordableUnits(bool bRefundPresent) const {
  const int64_t nCost = UnitCost(m_nDivType);
  const int64_t nBudget = (bRefundPresent ? nCost * m_nUnits : 0) + m_nGold;
  const int32_t nMax = GetMaxTroopsOfUnitType(m_nDivType);
  // Units that cost nothing are limited by the type's maximum alone, and the division below is
  // avoided.
  if (nCost <= 0) return std::max(0, nMax);
  return static_cast<int32_t>(std::clamp<int64_t>(nBudget / nCost, 0, std::max(0, nMax)));
}

// For example, 30 units of a maximum of 60 become 20 where the new maximum is 40. At costs of 10
// and 20 the difference is 400 - 300 = 100 gold; with less, type and count stay as they were. A
// negative difference is a refund.
void CDDDlgRecruitment::SelectDivisionType(int32_t nType) {
  const int32_t nOldMax = GetMaxTroopsOfUnitType(m_nDivType);
  const int32_t nNewMax = GetMaxTroopsOfUnitType(nType);
  // A type without room keeps one unit rather than dividing by its maximum.
  int32_t n = nOldMax > 0 ? static_cast<int32_t>(std::floor(static_cast<double>(nNewMax) * m_nUnits /
                                                            nOldMax + 0.5))
                          : 1;
  // At least one unit is kept, so choosing a type with 0 units held buys one.
  n = std::max(1, std::min(n, std::max(1, nNewMax)));
  const int64_t nExtra = static_cast<int64_t>(n) * UnitCost(nType) -
                         static_cast<int64_t>(m_nUnits) * UnitCost(m_nDivType);
  if (nExtra <= m_nGold) {
    m_nUnits = n;
    m_nDivType = nType;
    PlaceSliderKnob(n);
    m_nGold = RcClampToInt(m_nGold - nExtra);
    RefreshTexts();
  }
  // Runs after a refusal too, so the highlight shows the type still held.
  ShowSelectedType();
}

// The bar's ends stand for 1 and 80, which leaves 79 steps: a bar 158 pixels wide moves 2 pixels
// per count.
double CDDDlgRecruitment::SliderStep() const {
  const CDDSprite* pBar = GetSprite(RECRUIT_BAR);
  return pBar ? pBar->m_nWidth / static_cast<double>(RECRUIT_SLIDER_MAX - 1) : 0.0;
}

// The scale runs to 80 for each type; the type's own maximum is enforced in SetUnitCount. At 2
// pixels per count, a point 5 pixels into the bar gives ceil(2.5) = 3.
int32_t CDDDlgRecruitment::GetUnitsAtSliderX(int32_t x) const {
  const CDDSprite* pBar = GetSprite(RECRUIT_BAR);
  if (!pBar) return 1;
  if (x >= pBar->m_nX + pBar->m_nWidth) return RECRUIT_SLIDER_MAX;
  if (x <= pBar->m_nX) return 1;
  // Here the bar has a width, so the step is above 0.
  const double dUnits = std::ceil((x - pBar->m_nX) / SliderStep());
  return static_cast<int32_t>(std::clamp(dUnits, 1.0, static_cast<double>(RECRUIT_SLIDER_MAX)));
}

// The knob's right edge marks the count, so its width is taken off at the end. Counts of 0 and 1
// both stand at the bar's left end, and those above 80 at its right end.
void CDDDlgRecruitment::PlaceSliderKnob(int32_t nCount) {
  const CDDSprite* pBar = GetSprite(RECRUIT_BAR);
  CDDSprite* pKnob = GetSprite(RECRUIT_KNOB);
  if (!pBar || !pKnob) return;
  int32_t nRight = pBar->m_nX;
  if (nCount >= RECRUIT_SLIDER_MAX)
    nRight = pBar->m_nX + pBar->m_nWidth;
  else if (nCount > 1)
    nRight = static_cast<int32_t>(std::floor((nCount - 1) * SliderStep() + pBar->m_nX + 0.5));
  pKnob->SetX(nRight - pKnob->m_nWidth);
}

// Runs for each mouse move while the knob is held, within the bar as well as beyond it.
void CDDDlgRecruitment::HorizSliderIsDraggedOutOfRange(int32_t nKnobID, CPoint2i pt) {
  const CDDSprite* pBar = GetSprite(RECRUIT_BAR);
  CDDSprite* pKnob = GetSprite(nKnobID);
  if (!pBar || !pKnob) {
    LogMessage(LOG_ERROR,
               "CDDDlgRecruitment::HorizSliderIsDraggedOutOfRange- Slider bar number %d sprite "
               "does not exist.\n",
               nKnobID - RECRUIT_KNOB);
    return;
  }
  const int32_t nRight = std::clamp(pt.m_nX, pBar->m_nX, pBar->m_nX + pBar->m_nWidth);
  pKnob->SetX(nRight - pKnob->m_nWidth);
  const int32_t n = GetUnitsAtSliderX(pt.m_nX);
  if (n == m_nUnits || SetUnitCount(n, true)) return;
  // Beyond the budget or the type's maximum: the most that can be had.
  const int32_t nAffordable = GetMaxAffordableUnits(true);
  // The knob has already followed the pointer, so it is set back to the count that was really
  // bought.
  if (nAffordable > 0 && SetUnitCount(nAffordable, true)) PlaceSliderKnob(nAffordable);
}

// OK and Cancel act on release, and only if the press began on the same button; type buttons act
// on the press itself.
int CDDDlgRecruitment::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgRecruitment::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  // A pressed button may show a cell its picture lacks: its place counts, not its pixels.
  auto under = [&](const CDDSprite* p) { return p && p->HitTest(pt, true, false, false); };
  if (nMessage == plat::WM_LBUTTONDOWN) {
    const CDDSprite* pHit = GetSpriteAtPoint(pt, false, false, false);
    if (under(GetSprite(RECRUIT_KNOB))) m_nDraggedSlider = RECRUIT_KNOB;
    // The id test comes first because the cast holds only for the type buttons, which NewCmb3 made
    // as CDDCmdBtn.
    if (pHit && TypeOfButton(pHit->m_nID) >= 0 && !static_cast<const CDDCmdBtn*>(pHit)->IsDisabled())
      SelectDivisionType(TypeOfButton(pHit->m_nID));
    for (CDDCmdBtn* p : {m_pBtnOK, m_pBtnCancel})
      if (p) p->SetPressed(under(p));
  } else if (nMessage == plat::WM_MOUSEMOVE) {
    if (m_nDraggedSlider != -1) HorizSliderIsDraggedOutOfRange(m_nDraggedSlider, pt);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    if (m_pBtnOK && m_pBtnOK->IsPressed() && under(m_pBtnOK)) {
      m_bAccepted = true;
      m_bCloseRequested = true;
      if (m_pPerson) {
        m_pPerson->SetTroopCount(m_nUnits);
        m_pPerson->SetTroopType(m_nDivType);
      }
      if (m_pGold) *m_pGold = m_nGold;
    } else if (m_pBtnCancel && m_pBtnCancel->IsPressed() && under(m_pBtnCancel)) {
      m_bAccepted = false;
      m_bCloseRequested = true;
      // m_nGold holds the outcome of the edits, so it is loaded again from the pool. Passing false
      // makes the pool pay for the person's whole count; if it can't, SetUnitCount refuses and no
      // gold is taken.
      if (m_bRechargeOnCancel && m_pGold && m_pPerson) {
        m_nGold = std::max(0, *m_pGold);
        SetUnitCount(m_pPerson->m_nTroopCount, false);
        *m_pGold = m_nGold;
      }
    }
    // Must follow the tests above, which read the pressed state. Any release ends the drag,
    // wherever the pointer is.
    for (CDDCmdBtn* p : {m_pBtnOK, m_pBtnCancel})
      if (p) p->SetPressed(false);
    m_nDraggedSlider = -1;
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
