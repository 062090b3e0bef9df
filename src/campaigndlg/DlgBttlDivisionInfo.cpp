/*
 * Fills the battle pop-up from one division, entirely within the constructor; the division pointer
 * is not stored, so later changes in the battle do not show. BuildContents places the portrait
 * first, loads the order pictures, hangs the bars or the order picture on the portrait and ends
 * with the value rows. BarLayoutOf decides by game variant which bars appear. The static functions
 * turn raw division numbers into cells and image set ids without touching the dialog.
 */
#include "campaigndlg/DlgBttlDivisionInfo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/TroopLimits.h"
#include "command/Division.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kIconSets = 510;
constexpr int32_t kIconSprites = 617;
constexpr int32_t kValueFont = 28;
constexpr int32_t kPortraitFont = 30;
// A general's unit at full health has this many hit points.
constexpr int32_t kFullHitPoints = 500;
constexpr int32_t kFullFatigue = 10000;

// Entry i is loaded as image set DIVINFO_FIRST_ORDER_SET + i, and GetOrderImageSet returns fixed
// offsets into this order, so a picture moved here must move there too. The loading loop in
// BuildContents counts to a literal 8.
const char* const kOrderPictures[] = {
    "MoveBig.bmp",       "ChargeBig.bmp", "AttackBig.bmp",  "StandGroundBig.bmp",
    "DefenseBig.bmp",    "RegroupBig.bmp", "RetreatBig.bmp", "FormationBig.bmp",
};

// Same order as anValues in AddValueRows, which pairs label and value by index.
const char* const kRowKeys[DIVINFO_ROWS] = {
    "LOCALTEXT_Irda_DLGBTTLDIVINFO_MORALE",    "LOCALTEXT_Irda_DLGBTTLDIVINFO_FATIGUE",
    "LOCALTEXT_Irda_DLGBTTLDIVINFO_READNESS",  "LOCALTEXT_Irda_DLGBTTLDIVINFO_NUM_UNITS",
    "LOCALTEXT_Irda_DLGBTTLDIVINFO_STRENGTH",  "LOCALTEXT_Irda_DLGBTTLDIVINFO_HP",
};

// The bars of a variant: rows of the morale-and-strength bar, its place relative to the portrait
// (the bottom taken from the portrait's height), whether its column shows the morale band, and
// whether the health and fatigue bars go with it (Brask: only while the general's unit lives).
struct BarLayout {
  int32_t nMoraleRows;
  int32_t nMoraleX, nMoraleUp;
  bool bMoraleBands;
  bool bHealthAndFatigue;
  bool bNeedsGeneralUnit;
};

// Returns false for Irda and leaves pOut untouched, so the layout may be read only after a true
// result.
bool BarLayoutOf(EGameVariant v, BarLayout* pOut) {
  switch (v) {
    case EGameVariant::Pemra:
      *pOut = {30, 25, 22, true, true, false};
      return true;
    case EGameVariant::Brask:
      *pOut = {29, 25, 22, true, true, true};
      return true;
    case EGameVariant::Ozul:
      *pOut = {20, 27, 22, false, false, false};
      return true;
    case EGameVariant::Ulvo:
      *pOut = {20, 2, 29, false, false, false};
      return true;
    case EGameVariant::Irda:
      break;
  }
  return false;
}

std::string InterfacePicture(const char* pszName) {
  return FILE_AddVariantFolder((std::string("images\\bttl\\interface\\") + pszName).c_str());
}

}  // namespace

CDlgBttlDivisionInfo::CDlgBttlDivisionInfo(CUnit* pUnit, const char* pszBackground,
                                           CPoint2i ptPosition)
    : CDDDlgClickableImage(pszBackground, ptPosition, true) {
  m_bCloseOnRightClick = true;
  if (pUnit && pUnit->m_pDivision) BuildContents(pUnit->m_pDivision);
}

std::string CDlgBttlDivisionInfo::GetBackground() {
  return GAME_IsIrda() ? std::string("images\\wrld\\dlg_bkgnd_default.bmp")
                       : FILE_AddVariantFolder("images\\cmn\\cmn_dlg_panel_medium.BMP");
}

// Outside Irda a 554 by 185 area is centred and then lifted by 100 pixels: a 1024 by 768 screen
// gives (235, 191). Heights below 385 give a negative y.
CPoint2i CDlgBttlDivisionInfo::GetPosition(int32_t nScreenWidth, int32_t nScreenHeight) {
  if (GAME_IsIrda()) return {213, 171};
  return {(nScreenWidth - 554) / 2, (nScreenHeight - 185) / 2 - 100};
}

// Bands are 800 wide and include their lower limit: 799 is band 0, 800 is band 1, and 3200 or more
// is band 4. The result is used directly as a column of the morale bar, which is cut into five.
int32_t CDlgBttlDivisionInfo::GetMoraleBand(int32_t nMorale) {
  if (nMorale < 800) return 0;
  if (nMorale < 1600) return 1;
  if (nMorale < 2400) return 2;
  if (nMorale < 3200) return 3;
  return 4;
}

int32_t CDlgBttlDivisionInfo::GetFatigueRow(int32_t nFatigue, int32_t nRows) {
  // Without this return, zero rows would give std::clamp an upper bound below its lower one, which
  // it does not allow.
  if (nRows <= 0) return 0;
  // With 29 rows, a fatigue of 5000 gives 145000 / 10000 = row 14. Full fatigue gives 29, one past
  // the end, which the clamp brings back to 28.
  const int64_t nRow = static_cast<int64_t>(nRows) * nFatigue / kFullFatigue;
  return static_cast<int32_t>(std::clamp<int64_t>(nRow, 0, nRows - 1));
}

int32_t CDlgBttlDivisionInfo::GetHealthColumn(const CUnit* pGeneralUnit, int32_t nColumns) {
  // The last column; zero or negative column counts end up as column 0.
  const int32_t n = std::max(0, nColumns - 1);
  if (!pGeneralUnit) return n;
  // The column falls as m_nStrength rises. With 20 columns n is 19: a strength of 0 gives 19, 250
  // gives 19 - 9 = 10, and 500 gives 0; values above 500 are clamped to 0.
  const int64_t nColumn =
      n - static_cast<int64_t>(n) * pGeneralUnit->m_nStrength / kFullHitPoints;
  return static_cast<int32_t>(std::clamp<int64_t>(nColumn, 0, n));
}

// Order types are sparse values, so they are mapped one by one. An unlisted type gets the defence
// picture, which keeps the result within the eight sets that BuildContents loads.
int32_t CDlgBttlDivisionInfo::GetOrderImageSet(int32_t nOrderType) {
  switch (nOrderType) {
    case 1:
      return DIVINFO_FIRST_ORDER_SET + 1;  // charge
    case 2:
      return DIVINFO_FIRST_ORDER_SET + 2;  // attack
    case 16:
      return DIVINFO_FIRST_ORDER_SET;  // move
    case 64:
      return DIVINFO_FIRST_ORDER_SET + 5;  // regroup
    case 128:
      return DIVINFO_FIRST_ORDER_SET + 3;  // stand ground
    case 256:
      return DIVINFO_FIRST_ORDER_SET + 6;  // retreat
    case 65536:
      return DIVINFO_FIRST_ORDER_SET + 7;  // formation
    default:
      return DIVINFO_FIRST_ORDER_SET + 4;  // defence
  }
}

void CDlgBttlDivisionInfo::BuildContents(CDivision* pDivision) {
  const CPoint2i ptPortrait = GAME_IsIrda() ? CPoint2i(40, 40) : CPoint2i(60, 20);
  // The bars take the portrait as their parent sprite and their heights from it, so it has to
  // exist before them.
  CDDSprite* pPortrait = AddPortrait(pDivision, ptPortrait);
  // Must run before AddStatusBars, which fetches one of these sets by id in the Irda build. The
  // other variants load them as well.
  for (int i = 0; i < 8; ++i) {
    const std::string strPath =
        InterfacePicture((std::string("bttl_btn_IfcDivOrders") + kOrderPictures[i]).c_str());
    NewImageSet(strPath.c_str(), DIVINFO_FIRST_ORDER_SET + i, 1, 1, false);
  }
  // Without a portrait there is nothing to attach the bars to; the value rows do not depend on it
  // and are still added.
  if (pPortrait) AddStatusBars(pDivision, pPortrait);
  AddValueRows(pDivision);
}

CDDSprite* CDlgBttlDivisionInfo::AddPortrait(CDivision* pDivision, CPoint2i ptPortrait) {
  if (pDivision->m_pGeneral)
    return GAME_AddPersonStatusIcons(this, pDivision->m_pGeneral, ptPortrait, DIVINFO_PORTRAIT,
                                     nullptr, kIconSets, kIconSprites);
  return NewSprite3WithText("images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp", u"",
                            DIVINFO_PORTRAIT, DIVINFO_PORTRAIT, kPortraitFont, 1, 1,
                            ptPortrait.m_nX, ptPortrait.m_nY, -1, false, CPoint2i(-1, -1), true);
}

void CDlgBttlDivisionInfo::AddStatusBars(CDivision* pDivision, CDDSprite* pPortrait) {
  BarLayout bars;
  if (!BarLayoutOf(GAME_GetVariant(), &bars)) {
    // The Irda build shows what the division is doing instead.
    NewSprite2(pPortrait, GetImageSet(GetOrderImageSet(pDivision->GetOrderType())), DIVINFO_ORDER,
               46, 46, 1);
    return;
  }
  // Bars near the bottom edge are placed upward from it: with a portrait 80 high, an offset of 22
  // gives y = 58.
  const int32_t h = pPortrait->m_nHeight;
  CDDImageSet* pMoraleSet =
      NewImageSet(InterfacePicture("bttl_icon_IfcMoraleStrengthBar.bmp").c_str(),
                  DIVINFO_MORALE_SET, bars.nMoraleRows, 5, false);
  if (CDDSprite* pBar = NewSprite2(pPortrait, pMoraleSet, DIVINFO_MORALE_BAR, bars.nMoraleX,
                                   h - bars.nMoraleUp, 2)) {
    // A division without a general has no troop type of its own, so -1 goes into the limit lookup.
    const int32_t nTroopType = pDivision->m_pGeneral ? pDivision->m_pGeneral->m_nTroopType : -1;
    // The row shows how full the division is, its unit count against the limit for the troop type,
    // scaled to the rows the set really has.
    pBar->SetRow(GAME_GetFractionFrame(pDivision->GetUnitCount(false, true, -1),
                                       GetMaxTroopsOfUnitType(nTroopType), pMoraleSet->m_nRows));
    // Variants without bands stay on column 0, although their set is cut into five columns as
    // well.
    pBar->SetColumn(bars.bMoraleBands ? GetMoraleBand(pDivision->m_nMorale) : 0);
  }
  if (!bars.bHealthAndFatigue) return;
  const CUnit* pGeneralUnit = pDivision->GetGeneralUnit(false, false, false);
  // Brask stops here with only the morale bar. Pemra goes on without the unit, and GetHealthColumn
  // then gives the last column.
  if (bars.bNeedsGeneralUnit && !pGeneralUnit) return;
  CDDImageSet* pHealthSet = NewImageSet(InterfacePicture("bttl_icon_IfcHealthBar.bmp").c_str(),
                                        DIVINFO_HEALTH_SET, 1, 20, false);
  if (CDDSprite* pBar = NewSprite2(pPortrait, pHealthSet, DIVINFO_HEALTH_BAR, 1, 24, 1))
    pBar->SetColumn(GetHealthColumn(pGeneralUnit, pHealthSet->m_nCols));
  CDDImageSet* pFatigueSet = NewImageSet(InterfacePicture("bttl_icon_IfcFatigueBar.BMP").c_str(),
                                         DIVINFO_FATIGUE_SET, 29, 1, false);
  if (CDDSprite* pBar =
          NewSprite2(pPortrait, pFatigueSet, DIVINFO_FATIGUE_BAR, 25, h - 19, 2))
    pBar->SetRow(GetFatigueRow(pDivision->m_nFatigue, pFatigueSet->m_nRows));
}

void CDlgBttlDivisionInfo::AddValueRows(CDivision* pDivision) {
  const CDivision::SStatusAverages avg = pDivision->ComputeStatusAverages();
  // Integer division drops the remainder: an average morale of 2999 shows as 99 and 3000 as 100,
  // while an average fatigue of 2500 shows as 50. The strength ratio becomes a percentage, also
  // cut to a whole number.
  const int32_t anValues[DIVINFO_ROWS] = {
      avg.nMorale / 30,
      avg.nFatigue / 50,
      static_cast<int32_t>(pDivision->GetStrengthRatio(true) * 100),
      pDivision->GetUnitCount(false, true, -1),
      pDivision->GetCombatStrength(true, true),
      avg.nHitPoints,
  };
  const int32_t x = GAME_GetVariant() == EGameVariant::Pemra ||
                            GAME_GetVariant() == EGameVariant::Brask ||
                            GAME_GetVariant() == EGameVariant::Ozul
                        ? 165
                        : 135;
  int32_t y = GAME_IsIrda() ? 40 : 20;
  for (int i = 0; i < DIVINFO_ROWS; ++i) {
    // Labels take the odd ids 1001 to 1011 and values the even ids 1002 to 1012.
    const int32_t k = DIVINFO_FIRST_ROW_TEXT + 2 * i;
    CTextBlock* pLabel = NewTextBlockLike(k, DLG_GetTextBlockByTag(kRowKeys[i]), CPoint2i(x, y));
    // Measured per label, since the value starts 10 pixels after the label's own width; the values
    // therefore do not line up in a column.
    const CSize2i size = GAME_GetTextSize(pLabel, 0, false);
    NewTextBlock(k + 1, kValueFont, DLG_Decimal(anValues[i]).c_str(),
                 CPoint2i(x + size.m_nCX + 10, y));
    // The label's height sets the row step: with labels 18 high and a start at 20, the rows begin
    // at 20, 43 and 66.
    y += size.m_nCY + 5;
  }
}
