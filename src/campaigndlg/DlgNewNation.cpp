#include "campaigndlg/DlgNewNation.h"

#include <cstdio>
#include <string>

#include "campaign/Castle.h"
#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"

namespace {

constexpr const char* kNewNationCities = "LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELNATIONDATA_CITYCOUNT_TITLE";
constexpr const char* kNewNationCapital = "LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELNATIONDATA_CAPITALCITY_TITLE";

}  // namespace

CDlgNewNation::CDlgNewNation(CNation* pNewNation, CNation* pFormerNation)
    : CDDDlgClickableImage(FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgndCivilWar.bmp").c_str(),
                           CPoint2i(213, 171), false),
      m_pNewNation(pNewNation),
      m_pFormerNation(pFormerNation) {
  m_nType = DIALOG_TYPE_NEW_NATION;
  // The stamp takes ids of its own: the pop-up's usual stamp set is the former nation's banner.
  m_bStamp = true;
  if (DLG_IsStampVariant()) DLG_AddStampIcon(this, 14, 14);
  m_bCloseOnRightClick = true;
  InitContent();
}

void CDlgNewNation::InitContent() {
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgNewNation_Rebel_Info_Box_Panel.BMP").c_str(), 13,
             3200013, 1, 1, 276, 62, 1, true);
  CTextBlock* pDescription = NewTextBlockLike(
      0, DLG_GetTextBlockByTag("LOCALTEXT_STD_WRLD_NEWNATIONDLG_MAINDESC"), CPoint2i(65, 27));
  const int32_t nDescription = pDescription ? GAME_GetTextWidth(pDescription, -1) : 0;
  CDLG_AddNationName(*this, m_pFormerNation, 1, CPoint2i(65 + nDescription + 10, 27), true);
  auto label = [this](int32_t nID, const char* pszTag, CPoint2i pt) {
    NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszTag), pt);
  };
  // A figure: a copy of its row's label block holding the text.
  auto figure = [this](int32_t nID, const char* pszLabel, const char16_t* pszText, CPoint2i pt) {
    if (CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszLabel), pt))
      p->SetText(pszText ? pszText : u"");
  };
  const struct {
    CNation* pNation;
    int32_t nNameLabel, nName, nRulerLabel, nRuler, nCitiesLabel, nCities, nCapitalLabel, nCapital;
    const char *pszNameLabel, *pszRulerLabel;
    int32_t y;
  } rows[2] = {{m_pNewNation, 4, 5, 2, 3, 19, 24, 20, 25,
                "LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELNATIONNAME_TITLE",
                "LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELRULER_TITLE", 74},
               {m_pFormerNation, 7, 8, 9, 10, 14, 29, 15, 30,
                "LOCALTEXT_STD_WRLD_NEWNATIONDLG_OLDNATIONDATA_TITLE",
                "LOCALTEXT_STD_WRLD_NEWNATIONDLG_OLDNATION_RULER_TITLE", 217}};
  for (const auto& r : rows) {
    label(r.nNameLabel, r.pszNameLabel, CPoint2i(331, r.y));
    label(r.nRulerLabel, r.pszRulerLabel, CPoint2i(331, r.y + 19));
    label(r.nCitiesLabel, kNewNationCities, CPoint2i(291, r.y + 38));
    label(r.nCapitalLabel, kNewNationCapital, CPoint2i(291, r.y + 57));
    if (!r.pNation) continue;
    CDLG_AddNationName(*this, r.pNation, r.nName, CPoint2i(451, r.y), true);
    CPerson* pRuler = r.pNation->GetRuler(false);
    figure(r.nRuler, r.pszRulerLabel, pRuler ? pRuler->GetDisplayName() : u"", CPoint2i(451, r.y + 19));
    figure(r.nCities, kNewNationCities, DLG_Decimal(r.pNation->m_castleList.GetCount()).c_str(),
           CPoint2i(451, r.y + 38));
    // A nation without a capital shows an empty capital.
    const CCastle* pCapital = r.pNation->GetCapital();
    const CTextBlock* pCity =
        pCapital ? DLG_GetTextBlock(GAME_GetCityDisplayName(pCapital->GetName())) : nullptr;
    figure(r.nCapital, kNewNationCapital, pCity && pCity->HasText() ? pCity->GetText() : u"",
           CPoint2i(451, r.y + 57));
  }
  for (int32_t id = 0; id <= 30; ++id)
    if (CTextBlock* p = GetTextBlock(id)) p->m_nZ = DLG_TOP_Z;
  if (CPerson* pRuler = m_pNewNation ? m_pNewNation->GetRuler(false) : nullptr) {
    const std::string strMedium = DLG_PortraitOfSize(pRuler->GetPortraitFileName(), "%sMedium.bmp");
    NewSprite3WithText(strMedium.c_str(), pRuler->GetDisplayName(), 0, 0, 30, 1, 1, 36, 65, 1, false,
                       CPoint2i(-1, -1), true);
  }
  CDLG_AddNationBanner(*this, m_pNewNation, 4, 1, 5, 2, CPoint2i(286, 74), 32667);
  CDLG_AddNationBanner(*this, m_pFormerNation, 6, 3, 7, 4, CPoint2i(286, 217), 32667);
}
