/*
 * Tells the player that one nation has fallen and which one takes over, with both names, rulers,
 * portraits and banners. The constructor does all the work in a fixed order: panel and texts, then
 * the icon pictures, then the portraits that use them. Sprite and image set ids are built from the
 * ruler's person id plus offsets, which limits the person ids that can be shown. Irda has its own
 * positions and alone adds status icons to the portraits.
 */
#include "campaigndlg/DlgNationEliminated.h"

#include <algorithm>
#include <string>

#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

std::string EliminatedKey(const char* pszRest) {
  return std::string(GAME_IsIrda() ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_") + pszRest;
}

// Runs before the dialog's members exist, as its result goes to the base constructor, so it takes
// the flag as a parameter and reads no member.
std::string EliminatedBackground(bool bWarning) {
  return FILE_AddVariantFolder(bWarning ? "images\\wrld\\dlgWarning_bkgnd.bmp"
                                        : "images\\wrld\\dlgEventWithOptions_BkgndElimination.bmp");
}

}  // namespace

CDlgNationEliminated::CDlgNationEliminated(bool bWarningBackground, CNation* pEliminated,
                                           CNation* pTakeOver, const char* pszMessageKey)
    : CDDDlgClickableImage(EliminatedBackground(bWarningBackground).c_str(), CPoint2i(213, 171), false),
      m_pEliminatedNation(pEliminated),
      m_pTakeOverNation(pTakeOver),
      m_bWarningBackground(bWarningBackground) {
  m_nType = DIALOG_TYPE_NATION_ELIMINATED;
  m_bStamp = true;
  m_bCloseOnRightClick = true;
  const bool bIrda = GAME_IsIrda();
  // The fixed ids lie above the ranges reserved for the rulers: image sets end at 399999 + 114 =
  // 400113, sprites at 399999 + 1200007 = 1600006.
  NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp").c_str(), 400115, 1600008, 1, 1, 30,
             25, 1, true);
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgNationEliminated_Panel_NationInfo.BMP").c_str(),
             400116, 1600009, 1, 1, 18, 27, 1, true);
  NewTextBlockLike(0, DLG_GetTextBlockByTag(pszMessageKey), bIrda ? CPoint2i(58, 22) : CPoint2i(65, 27));
  auto label = [&](int32_t nID, const char* pszRest, CPoint2i pt) {
    NewTextBlockLike(nID, DLG_GetTextBlockByTag(EliminatedKey(pszRest).c_str()), pt);
  };
  label(1, "WRLD_NATIONELIM_ELIMINATEDNATION_TITLE", bIrda ? CPoint2i(58, 80) : CPoint2i(52, 159));
  label(2, "WRLD_NATIONELIM_TAKEOVERNATION_TITLE", bIrda ? CPoint2i(337, 80) : CPoint2i(340, 159));
  label(3, "WRLD_NATIONELIM_NATIONNAME_TITLE", bIrda ? CPoint2i(58, 112) : CPoint2i(90, 178));
  label(4, "WRLD_NATIONELIM_RULER_TITLE", bIrda ? CPoint2i(58, 130) : CPoint2i(90, 197));
  // In Irda the right column has no labels of its own; its values stand at the x of its heading,
  // 337.
  if (!bIrda) {
    label(5, "WRLD_NATIONELIM_NATIONNAME_TITLE", CPoint2i(380, 178));
    label(6, "WRLD_NATIONELIM_RULER_TITLE", CPoint2i(380, 197));
  }
  const struct {
    CNation* pNation;
    int32_t nName, nRuler;
    CPoint2i ptName, ptRuler;
  } sides[2] = {{pEliminated, 7, 8, bIrda ? CPoint2i(150, 112) : CPoint2i(185, 178),
                 bIrda ? CPoint2i(150, 130) : CPoint2i(185, 197)},
                {pTakeOver, 9, 10, bIrda ? CPoint2i(337, 112) : CPoint2i(475, 178),
                 bIrda ? CPoint2i(337, 130) : CPoint2i(475, 197)}};
  // A missing nation leaves its side without values. A nation without a ruler still gets a ruler
  // block, with empty text.
  for (const auto& s : sides) {
    if (!s.pNation) continue;
    CTextBlock* pName = CDLG_AddNationName(*this, s.pNation, s.nName, s.ptName, !bIrda);
    CPerson* pRuler = s.pNation->GetRuler(false);
    CTextBlock* pRulerName = NewTextBlock(s.nRuler, 0, pRuler ? pRuler->GetDisplayName() : u"", s.ptRuler);
    // Only the eliminated nation's ruler, block 8, is fitted to 90 pixels.
    if (bIrda && pRulerName && s.nRuler == 8) GAME_FitTextToWidth(pRulerName, 90, 1, 1);
    if (!bIrda)
      for (CTextBlock* p : {pName, pRulerName})
        if (p) p->m_nZ = DLG_TOP_Z;
  }
  // The status icons' pictures.
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(), 107, 5, 1, true);
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_JobType.bmp").c_str(), 108, 1, 15, false);
  if (GAME_GetVariant() == EGameVariant::Pemra)
    NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_unit_types.bmp").c_str(), 109, 5, 4, true);
  else
    NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_DivType.bmp").c_str(), 109, 5, 5, true);
  InitRulerPortraits();
  CDLG_AddNationBanner(*this, pEliminated, 110, 0, 112, 2, bIrda ? CPoint2i(200, 70) : CPoint2i(44, 177), 105);
  CDLG_AddNationBanner(*this, pTakeOver, 111, 1, 113, 3, bIrda ? CPoint2i(480, 70) : CPoint2i(330, 177), 105);
}

// Reads the nations from the members, which the constructor has set before its body runs. A side
// without a nation or a ruler gets no portrait.
void CDlgNationEliminated::InitRulerPortraits() {
  const bool bIrda = GAME_IsIrda();
  const struct {
    CNation* pNation;
    CPoint2i ptStd, ptIrda;
  } sides[2] = {{m_pEliminatedNation, {35, 70}, {142, 150}},
                {m_pTakeOverNation, {530, 70}, {337, 150}}};
  for (const auto& s : sides) {
    CPerson* pRuler = s.pNation ? s.pNation->GetRuler(false) : nullptr;
    // Each kind of sprite has a range of 400000 ids: portraits start at 4, stars at 400005, job
    // icons at 800006, troop icons at 1200007. A person id outside 0..399999 would run into the
    // neighbouring range, so that ruler is skipped.
    if (!pRuler || pRuler->m_nID < 0 || pRuler->m_nID >= 400000) continue;
    const int32_t R = pRuler->m_nID;
    if (!bIrda) {
      const std::string strSmall = DLG_PortraitOfSize(pRuler->GetPortraitFileName(), "%sSmall.bmp");
      NewSprite3(strSmall.c_str(), R + 114, R + 4, 1, 1, s.ptStd.m_nX, s.ptStd.m_nY, 10, false);
      continue;
    }
    CDDSprite* pPortrait = NewSprite3WithText(pRuler->GetPortraitFileName(), pRuler->GetShortDisplayName(),
                                              R + 114, R + 4, 30, 1, 1, s.ptIrda.m_nX, s.ptIrda.m_nY,
                                              s.ptIrda.m_nY, false, CPoint2i(-1, -1), true);
    AddPersonStatusIcons(pPortrait, pRuler);
  }
}

// Attaches the icons to the portrait sprite, so the same small offsets serve both rulers. The game
// flags switch the star and the job icon separately; the troop icon depends only on the person
// having own troops.
void CDlgNationEliminated::AddPersonStatusIcons(CDDSprite* pPortrait, CPerson* pPerson) {
  if (!pPortrait || !pPerson) return;
  const int32_t R = pPerson->m_nID;
  const int32_t nLevel = pPerson->m_reward.m_nRewardLevel;
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0)
    if (CDDSprite* p = NewSprite2(pPortrait, GetImageSet(107), R + 400005, 5, 53, 1))
      p->SetRow(std::min(nLevel, 5) - 1);
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = NewSprite2(pPortrait, GetImageSet(108), R + 800006, 46, 3, 1))
      p->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  if (pPerson->HasOwnTroops()) {
    const EGameVariant v = GAME_GetVariant();
    // The offset depends on the variant; negative values place the icon partly outside the
    // portrait's left or top edge.
    const CPoint2i at = v == EGameVariant::Pemra || v == EGameVariant::Ozul ? CPoint2i(-4, 104)
                        : v == EGameVariant::Brask                         ? CPoint2i(1, 105)
                                                                           : CPoint2i(-10, -23);
    if (CDDSprite* p = NewSprite2(pPortrait, GetImageSet(109), R + 1200007, at.m_nX, at.m_nY, 1)) {
      // The troop type and the person's skill with it choose the cell: x is the column, y the row.
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
      p->SetVisible(false);
    }
  }
}
