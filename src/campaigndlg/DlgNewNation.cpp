/*
 * The constructor builds the whole pop-up: it sets the dialog's type and closing behaviour, then
 * InitContent loads the portrait icon sets and either hands over to InitIrdaContent or lays out
 * the other variants itself. Both layouts take their captions from tagged text blocks, and make a
 * figure by copying a caption's block and replacing its text. Both read the two nations while
 * building and call LoadFigureIconSets before they add the new ruler's portrait. Only the Irda
 * layout goes on to AddPersonStatusIcons, which relies on the sets loaded earlier.
 */
#include "campaigndlg/DlgNewNation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "campaign/Castle.h"
#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// These two captions serve both nations' rows, and their blocks are also the pattern for the
// figures beside them.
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
  // m_bStamp is set in every variant, but the icon is added only in those that use a stamp.
  if (DLG_IsStampVariant()) DLG_AddStampIcon(this, 14, 14);
  m_bCloseOnRightClick = true;
  // The member initialisers have already stored both nations, which InitContent reads.
  InitContent();
}

void CDlgNewNation::InitContent() {
  // The portrait's condition and family icons, in both layouts.
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_bigPortraitStatus.bmp").c_str(), 12, 20, 5, true);
  // The order matters: picture i becomes image set 8 + i, and AddPersonStatusIcons picks set 8 +
  // family status, so the ruler has to stay first (0, set 8).
  const char* const kFamily[] = {"images\\cmn\\cmn_icon_bigRuler.bmp", "images\\cmn\\cmn_icon_bigSpouse.bmp",
                                 "images\\cmn\\cmn_icon_bigChild.bmp", "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp"};
  for (int i = 0; i < 4; ++i) NewImageSet(FILE_AddVariantFolder(kFamily[i]).c_str(), 8 + i, 1, 1, true);
  // The sets above serve both layouts. Irda returns here, so anything added below does not reach
  // it.
  if (GAME_IsIrda()) {
    InitIrdaContent();
    return;
  }
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgNewNation_Rebel_Info_Box_Panel.BMP").c_str(), 13,
             3200013, 1, 1, 276, 62, 1, true);
  CTextBlock* pDescription = NewTextBlockLike(
      0, DLG_GetTextBlockByTag("LOCALTEXT_STD_WRLD_NEWNATIONDLG_MAINDESC"), CPoint2i(65, 27));
  // The former nation's name follows the sentence with a gap of 10: a description 200 pixels wide
  // puts it at x = 65 + 200 + 10 = 275. A missing block counts as width 0, which gives 75.
  const int32_t nDescription = pDescription ? GAME_GetTextWidth(pDescription, -1) : 0;
  CDLG_AddNationName(*this, m_pFormerNation, 1, CPoint2i(65 + nDescription + 10, 27), true);
  auto label = [this](int32_t nID, const char* pszTag, CPoint2i pt) {
    NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszTag), pt);
  };
  // A figure: a copy of its row's label block holding the text.
  auto figure = [this](int32_t nID, const char* pszLabel, const char16_t* pszText, CPoint2i pt) {
    // Copying the label gives the figure the same look; its text is then replaced, with null shown
    // as empty.
    if (CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszLabel), pt))
      p->SetText(pszText ? pszText : u"");
  };
  // One entry per nation: its text ids, its two captions of its own and the y of its first line.
  // The lines are 19 pixels apart, so the new nation's stand at 74, 93, 112 and 131 and the
  // former's start at 217. The ids must differ between the entries and stay within 0..30 for the
  // loop that raises the texts.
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
    // A missing nation keeps its four captions but gets no figures.
    if (!r.pNation) continue;
    CDLG_AddNationName(*this, r.pNation, r.nName, CPoint2i(451, r.y), true);
    CPerson* pRuler = r.pNation->GetRuler(false);
    figure(r.nRuler, r.pszRulerLabel, pRuler ? pRuler->GetDisplayName() : u"", CPoint2i(451, r.y + 19));
    figure(r.nCities, kNewNationCities, DLG_Decimal(r.pNation->m_castleList.GetCount()).c_str(),
           CPoint2i(451, r.y + 38));
    // A nation without a capital shows an empty capital.
    const CCastle* pCapital = r.pNation->GetCapital();
    // The capital's name is looked up as a text block. No capital, no block and a block without
    // text all end as an empty figure.
    const CTextBlock* pCity =
        pCapital ? DLG_GetTextBlock(GAME_GetCityDisplayName(pCapital->GetName())) : nullptr;
    figure(r.nCapital, kNewNationCapital, pCity && pCity->HasText() ? pCity->GetText() : u"",
           CPoint2i(451, r.y + 57));
  }
  // Raises the texts made so far; the highest id in use is 30, the former nation's capital. Unused
  // ids in between give null and are skipped. A new text with a higher id, or one created after
  // this loop, would not be raised.
  for (int32_t id = 0; id <= 30; ++id)
    if (CTextBlock* p = GetTextBlock(id)) p->m_nZ = DLG_TOP_Z;
  LoadFigureIconSets();
  if (CPerson* pRuler = m_pNewNation ? m_pNewNation->GetRuler(false) : nullptr) {
    // This layout shows the medium-sized portrait, while Irda uses the portrait file as it is.
    const std::string strMedium = DLG_PortraitOfSize(pRuler->GetPortraitFileName(), "%sMedium.bmp");
    NewSprite3WithText(strMedium.c_str(), pRuler->GetDisplayName(), 0, 0, 30, 1, 1, 36, 65, 1, false,
                       CPoint2i(-1, -1), true);
  }
  // The banners' y values, 74 and 217, match the first lines of the two entries in the table
  // above, so they have to move together.
  CDLG_AddNationBanner(*this, m_pNewNation, 4, 1, 5, 2, CPoint2i(286, 74), 32667);
  CDLG_AddNationBanner(*this, m_pFormerNation, 6, 3, 7, 4, CPoint2i(286, 217), 32667);
}

void CDlgNewNation::InitIrdaContent() {
  // Callers pass the tag without its common start: "WRLD_NEWNATIONDLG_MAINDESC" looks up
  // "LOCALTEXT_Irda_WRLD_NEWNATIONDLG_MAINDESC".
  auto block = [](const char* pszRest) { return DLG_GetTextBlockByTag((std::string("LOCALTEXT_Irda_") + pszRest).c_str()); };
  CTextBlock* pDescription = NewTextBlockLike(0, block("WRLD_NEWNATIONDLG_MAINDESC"), CPoint2i(72, 30));
  CDLG_AddNationName(*this, m_pFormerNation, 1,
                     CPoint2i(72 + (pDescription ? GAME_GetTextWidth(pDescription, -1) : 0) + 10, 30), true);
  // The block's own place in the dialog, as its figures are measured from it.
  auto local = [this](const CTextBlock* p) { return p ? CPoint2i(p->m_nX - m_rect.m_nLeft, p->m_nY - m_rect.m_nTop) : CPoint2i(); };
  auto width = [](CTextBlock* p) { return p ? GAME_GetTextWidth(p, -1) : 0; };
  // The new nation and its ruler under the description.
  const int32_t yName = 65 + (pDescription ? GAME_GetTextSize(pDescription, -1, true).m_nCY : 0);
  // The line's y depends on the height of the description, so a longer text pushes it down: a
  // height of 40 gives 65 + 40 = 105.
  CTextBlock* pNameLabel = NewTextBlockLike(4, block("WRLD_NEWNATIONDLG_REBELNATIONNAME_TITLE"), CPoint2i(172, yName));
  CTextBlock* pRulerLabel = nullptr;
  // The ruler's line is placed from this label. Without it pRulerLabel stays null, and the
  // nation's name and both parts of the ruler's line are left out.
  if (pNameLabel) {
    const CPoint2i at = local(pNameLabel);
    if (m_pNewNation) CDLG_AddNationName(*this, m_pNewNation, 5, CPoint2i(at.m_nX + width(pNameLabel) + 90, at.m_nY), true);
    pRulerLabel = NewTextBlockLike(2, block("WRLD_NEWNATIONDLG_REBELRULER_TITLE"),
                                   CPoint2i(172, at.m_nY + GAME_GetTextSize(pNameLabel, -1, true).m_nCY));
  }
  CPerson* pNewRuler = m_pNewNation ? m_pNewNation->GetRuler(false) : nullptr;
  if (pRulerLabel && pNewRuler) {
    char16_t szName[128] = {};
    GAME_GetPersonDisplayName(pNewRuler->GetNameTextKey(), pNewRuler, szName, 128);
    const CPoint2i at = local(pRulerLabel);
    if (CTextBlock* p = NewTextBlockLike(3, pRulerLabel, CPoint2i(at.m_nX + width(pRulerLabel) + 110, at.m_nY)))
      p->SetText(szName);
  }
  // The two columns of figures.
  NewTextBlockLike(6, block("WRLD_NEWNATIONDLG_REBELNATIONDATA_TITLE"), CPoint2i(58, 189));
  NewTextBlockLike(7, block("WRLD_NEWNATIONDLG_OLDNATIONDATA_TITLE"), CPoint2i(380, 189));
  // Turns a fraction into a whole percentage, rounding halves away from zero: 0.125 becomes 12.5
  // and shows as 13.
  auto percent = [](double d) { return DLG_Decimal(static_cast<int>(std::lround(100.0 * d))); };
  // The switch below chooses the figure by position in this table, so a row inserted or moved here
  // needs its case changed too. New-nation figures use ids 21 to 25, former-nation figures 26 to
  // 30.
  const struct {
    int32_t nLabel, nNew, nFormer, y;
    const char* pszKey;
  } rows[] = {{11, 21, 26, 213, "WRLD_NEWNATIONDLG_REBELNATIONDATA_MILITARY_TITLE"},
              {12, 22, 27, 231, "WRLD_NEWNATIONDLG_REBELNATIONDATA_ECONOMY_TITLE"},
              {13, 23, 28, 249, "WRLD_NEWNATIONDLG_REBELNATIONDATA_POPULATION_TITLE"},
              {14, 24, 29, 267, "WRLD_NEWNATIONDLG_REBELNATIONDATA_CITYCOUNT_TITLE"},
              {15, 25, 30, 285, "WRLD_NEWNATIONDLG_REBELNATIONDATA_CAPITALCITY_TITLE"}};
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const auto& r = rows[i];
    CTextBlock* pLabel = NewTextBlockLike(r.nLabel, block(r.pszKey), CPoint2i(58, r.y));
    for (const auto& [pNation, nID, x] : {std::tuple{m_pNewNation, r.nNew, 190}, std::tuple{m_pFormerNation, r.nFormer, 379}}) {
      // The label is the pattern for the figures, so without it the row stays empty; a missing
      // nation only leaves its own column blank.
      if (!pNation || !pLabel) continue;
      std::u16string text;
      switch (i) {
        case 0: text = percent(pNation->GetMilitaryRating()); break;
        case 1: text = percent(pNation->GetEconomyRating()); break;
        case 2: text = DLG_Decimal(pNation->GetPopulation()); break;
        case 3: text = DLG_Decimal(pNation->m_castleList.GetCount()); break;
        default: {
          // A nation without a capital shows an empty capital.
          const CCastle* pCapital = pNation->GetCapital();
          const CTextBlock* pCity = pCapital ? DLG_GetTextBlock(GAME_GetCityDisplayName(pCapital->GetName())) : nullptr;
          if (pCity && pCity->HasText()) text = pCity->GetText();
        }
      }
      if (CTextBlock* p = NewTextBlockLike(nID, pLabel, CPoint2i(x, r.y))) p->SetText(text.c_str());
    }
  }
  // The new ruler's portrait with his status icons, and the two banners.
  LoadFigureIconSets();
  // A ruler without a portrait file gets neither the portrait nor the icons on it.
  if (pNewRuler && pNewRuler->GetPortraitFileName()) {
    CDDSprite* pPortrait = NewSprite3WithText(pNewRuler->GetPortraitFileName(), pNewRuler->GetShortDisplayName(), 0, 0,
                                              30, 1, 1, 58, 92, 1, false, CPoint2i(-1, -1), true);
    AddPersonStatusIcons(pPortrait, *pNewRuler);
  }
  CDLG_AddNationBanner(*this, m_pNewNation, 4, 1, 5, 2, CPoint2i(170, 170), 100);
  CDLG_AddNationBanner(*this, m_pFormerNation, 6, 3, 7, 4, CPoint2i(475, 170), 200);
}

// The sheets' cells must fit what AddPersonStatusIcons selects: it picks a star by row, a job by
// column and a troop type by both.
void CDlgNewNation::LoadFigureIconSets() {
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(), 1, 5, 1, true);
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_JobType.bmp").c_str(), 2, 1, 15, false);
  if (GAME_GetVariant() == EGameVariant::Pemra)
    NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_unit_types.bmp").c_str(), 3, 5, 4, true);
  else
    NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_DivType.bmp").c_str(), 3, 5, 5, true);
}

// Adds the icons to the ruler's portrait. Star, job and family icons each depend on a game flag;
// the troop icon depends only on the ruler having troops of his own.
void CDlgNewNation::AddPersonStatusIcons(CDDSprite* pPortrait, CPerson& ruler) {
  if (!pPortrait) return;
  // Sprite ids are the person's id plus an offset for each icon: for id 12 the star is 17, the job
  // 400018 and the troop type 800019.
  const int32_t R = ruler.m_nID;
  const int nLevel = ruler.m_reward.m_nRewardLevel;
  // The star sheet has five rows, so the level is capped: level 1 takes row 0, level 7 takes row
  // 4, and level 0 shows no star.
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0)
    if (CDDSprite* p = NewSprite2(pPortrait, GetImageSet(1), R + 5, 5, 53, 1)) p->SetRow(std::min(nLevel, 5) - 1);
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = NewSprite2(pPortrait, GetImageSet(2), R + 400006, 46, 3, 1))
      p->SetColumn(GAME_GetJobIconIndex(ruler.m_dwJobFlag));
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) {
    // The ruler, or his place in the ruling family.
    const int nFamily = ruler.m_dwJobFlag == PERSON_JOB_RULER ? 0 : GAME_GetFamilyStatus(&ruler);
    const int32_t kFamilySprites[] = {1600009, 2000010, 2400011, 2800012};
    // A status outside 0..3 adds no icon, which also keeps the array index in range. Status 2
    // takes set 10 and sprite id R + 2400011.
    if (nFamily >= 0 && nFamily <= 3) NewSprite2(pPortrait, GetImageSet(8 + nFamily), R + kFamilySprites[nFamily], 2, 2, 1);
  }
  if (ruler.HasOwnTroops())
    if (CDDSprite* p = NewSprite2(pPortrait, GetImageSet(3), R + 800007, -14, -27, 1)) {
      // The cell depends on the troop type and the ruler's skill with it; x is the column and y
      // the row. The icon starts hidden.
      const CPoint2i cell = GAME_GetAbilityIconCell(ruler.m_nTroopType, ruler.GetUnitSkill(ruler.m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
      p->SetVisible(false);
    }
}
