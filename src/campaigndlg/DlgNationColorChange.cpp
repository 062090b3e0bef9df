/*
 * Fills a picture pop-up with a column of labels and, beside it, the figures of one nation. All of
 * it happens in the constructor, so the numbers are those of the moment it opens. Without a nation
 * only the labels appear.
 */
#include "campaigndlg/DlgNationColorChange.h"

#include <cstdio>
#include <string>

#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "nations/Nation.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// The key of the layout: "LOCALTEXT_STD_" or, in Irda, "LOCALTEXT_Irda_" before the rest.
std::string ColorChangeKey(const char* pszRest) {
  return std::string(GAME_IsIrda() ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_") + pszRest;
}

}  // namespace

CDlgNationColorChange::CDlgNationColorChange(CNation* pNation)
    : CDDDlgClickableImage(FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp").c_str(),
                           CPoint2i(213, 171), true),
      m_pNation(pNation) {
  m_nType = DIALOG_TYPE_NATION_COLOR_CHANGE;
  m_bCloseOnAnyKey = false;
  m_bCloseOnRightClick = true;
  const bool bIrda = GAME_IsIrda();
  // Both layouts keep the values 100 pixels right of the labels; Irda shifts the two columns by 8.
  const int32_t xLabel = bIrda ? 58 : 50;
  const int32_t xValue = bIrda ? 158 : 150;
  auto label = [&](int32_t nID, const char* pszRest, int32_t y) {
    return NewTextBlockLike(nID, DLG_GetTextBlockByTag(ColorChangeKey(pszRest).c_str()),
                            CPoint2i(xLabel, y));
  };
  // A figure: a copy of its label's block holding the number.
  auto figure = [&](int32_t nID, const char* pszRest, int32_t y, int32_t n) {
    // Copying the label's block gives the number the label's look; only the text is then replaced.
    // The copy needs an id of its own: label 4 has figure 7, label 3 has figure 6.
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", n);
    if (CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(ColorChangeKey(pszRest).c_str()),
                                         CPoint2i(xValue, y)))
      p->SetTextFromNarrow(sz);
  };
  label(0, "WRLD_NATIONCOLORCHANGE_MSG", 22);
  label(1, "WRLD_NATIONCOLORCHANGE_NATIONNAME_TITLE", 100);
  label(4, "WRLD_NATIONCOLORCHANGE_TOTALCITIES_TITLE", 120);
  label(3, "WRLD_NATIONCOLORCHANGE_NATIONPOPULATION_TITLE", 140);
  label(2, "WRLD_NATIONCOLORCHANGE_NATIONBANNER_TITLE", 160);
  if (!pNation) return;
  CDLG_AddNationName(*this, pNation, 5, CPoint2i(xValue, 100), !bIrda);
  figure(7, "WRLD_NATIONCOLORCHANGE_TOTALCITIES_TITLE", 120, pNation->m_castleList.GetCount());
  figure(6, "WRLD_NATIONCOLORCHANGE_NATIONPOPULATION_TITLE", 140, pNation->GetPopulation());
  // The banner has no place in the value column: it stands 20 pixels below its title at y = 160.
  CDLG_AddNationBanner(*this, pNation, 0, 0, 1, 1, CPoint2i(58, 180), 180);
}
