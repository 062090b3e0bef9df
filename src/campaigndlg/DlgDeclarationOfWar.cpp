/*
 * Builds the notice of a declaration of war from a treaty record. The constructor looks up the
 * declaring nation by the record's first nation id and takes its ruler; the three Add methods then
 * place the nation's panel, the ruler's portrait and the reason. Nation and ruler may be null, and
 * the panel and the portrait then leave out what they cannot fill. Irda has its own text keys and
 * positions, chosen through GAME_IsIrda.
 */
#include "campaigndlg/DlgDeclarationOfWar.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "persons/Treaty.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kWarTextZ = 32767;
// The code of the first entry of kWarReasons, so the order of that table is tied to the stored
// codes: 22 is PERSONAL_REVENGE and 38, the last of the 17 entries, is YOU_ARE_A_WEAK_ALLY.
constexpr int32_t kFirstWarReason = 22;

const char* const kWarReasons[] = {
    "PERSONAL_REVENGE",  "RELIGION",        "SELF_DEFENSE",          "ON_TO_TOKYO",
    "TRESPASSING",       "PLAYER_ACTION",   "FAILED_MARRIAGE",       "ALLY_CALL",
    "CHOOSE_BETWEEN_ALLIES", "HELP_ALLY",   "I_DONT_LIKE_YOU",       "AGAINST_BIGGEST_NATION",
    "SHOGUN_CALL_JOINT_ATTACK", "ALLY_CALL_JOINT_ATTACK", "REBEL",   "YOU_ARE_WEAK",
    "YOU_ARE_A_WEAK_ALLY"};
constexpr int32_t kWarReasonCount = static_cast<int32_t>(sizeof kWarReasons / sizeof kWarReasons[0]);

}  // namespace

CDlgDeclarationOfWar::CDlgDeclarationOfWar(const CTreaty& declaration, CCampaignData* pCampaign)
    : CDDDlgClickableImage(std::string(FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_bkgnd.bmp")).c_str(),
                           CPoint2i(213, 171), false) {
  m_bStamp = true;
  m_bCloseOnRightClick = true;
  // When this ends up null, the notice still shows its main message and the reason.
  m_pNation = pCampaign ? pCampaign->m_nationList.GetNationByID(declaration.m_nNationID1) : nullptr;
  CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
  AddNationPanel(pRuler);
  AddRulerPortrait(pRuler);
  AddReason(declaration.m_nTreatyValueA);
}

std::string CDlgDeclarationOfWar::GetReasonKey(int32_t nReason) {
  const int64_t i = int64_t{nReason} - kFirstWarReason;  // any stored code, without overflow
  const char* pszReason = i >= 0 && i < kWarReasonCount ? kWarReasons[i] : "I_DONT_LIKE_YOU";
  // Code 24 is index 2 and gives LOCALTEXT_STD_DECLARE_WAR_REASON_SELF_DEFENSE outside Irda; codes
  // 21 and 39 lie just outside the table and end in I_DONT_LIKE_YOU.
  return std::string(GAME_IsIrda() ? "LOCALTEXT_Irda_DOW_REASON_" : "LOCALTEXT_STD_DECLARE_WAR_REASON_") +
         pszReason;
}

// Three armies in the field, two in an ordinary castle and four in a special one make five. Null
// castle entries are skipped.
int32_t CDlgDeclarationOfWar::CountArmies(const CNation& nation) {
  int32_t n = nation.m_listWorldArmies.GetCount();
  for (const CCastle* p : nation.m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle()) n += p->m_listArmies.GetCount();
  return n;
}

void CDlgDeclarationOfWar::AddNationPanel(CPerson* pRuler) {
  const bool bIrda = GAME_IsIrda();
  // Places a caption with the key of the running build and lifts it to kWarTextZ, far above the
  // layers of the info box and the flag. The block is returned so that a value can borrow its
  // font.
  auto label = [&](int32_t nID, const char* pszStd, const char* pszIrda, CPoint2i pt) {
    CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(bIrda ? pszIrda : pszStd), pt);
    if (p) p->m_nZ = kWarTextZ;
    return p;
  };
  auto value = [&](int32_t nID, int32_t nValue, CPoint2i pt) {
    if (CTextBlock* p = NewTextBlock(nID, 28, DLG_Decimal(nValue).c_str(), pt)) p->m_nZ = kWarTextZ;
  };
  auto at = [bIrda](CPoint2i ptStd, CPoint2i ptIrda) { return bIrda ? ptIrda : ptStd; };
  if (!bIrda) {
    NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp").c_str(), 11, 11, 1, 1, 30, 25, 1, true);
    NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_panel_nation_infobox.BMP").c_str(), 12, 12, 1, 1, 276, 200, 1,
               true);
  }
  label(0, "LOCALTEXT_STD_DECLARE_WAR_MAINMESSAGE", "LOCALTEXT_Irda_DOW_MAINMESSAGE", at({65, 27}, {57, 50}));
  if (!m_pNation) return;
  // The flag (62 for a nation without one) over its colour; the flag has 2 cells in Irda.
  CDLG_AddNationBanner(*this, m_pNation, 8, 8, 9, 9, at({286, 210}, {57, 80}), 100);
  if (CDDSprite* pFlag = GetSprite(9)) pFlag->m_nZ = 110;
  label(1, "LOCALTEXT_STD_DECLARE_WAR_NATIONNAME_TITLE", "LOCALTEXT_Irda_DOW_NATIONNAME_TITLE",
        at({326, 212}, {102, 75}));
  if (CTextBlock* p = CDLG_AddNationName(*this, m_pNation, 2, at({436, 212}, {212, 75}), true)) p->m_nZ = kWarTextZ;
  if (!bIrda) {
    // Irda has no ruler line, so the empty Irda key is never looked up. The name takes the title's
    // font, or font 0 without a title, and is empty for a nation without a ruler.
    const CTextBlock* pTitle = label(3, "LOCALTEXT_STD_DECLARE_WAR_NATION_RULER_TITLE", "", CPoint2i(326, 230));
    if (CTextBlock* p = NewTextBlock(4, pTitle ? pTitle->m_nFontID : 0, pRuler ? pRuler->GetDisplayName() : u"",
                                     CPoint2i(436, 230)))
      p->m_nZ = kWarTextZ;
  }
  label(5, "LOCALTEXT_STD_DECLARE_WAR_CITYCOUNT", "LOCALTEXT_Irda_DOW_CITYCOUNT", at({291, 248}, {102, 95}));
  value(6, m_pNation->m_castleList.GetCount(), at({381, 248}, {212, 95}));
  label(7, "LOCALTEXT_STD_DECLARE_WAR_ARMYCOUNT", "LOCALTEXT_Irda_DOW_ARMYCOUNT", at({291, 266}, {102, 115}));
  value(8, CountArmies(*m_pNation), at({381, 266}, {212, 115}));
  label(9, "LOCALTEXT_STD_DECLARE_WAR_NATIONSTRENGTH", "LOCALTEXT_Irda_DOW_NATIONSTRENGTH", at({431, 248}, {347, 75}));
  value(10, CDDDlgConfirmTreaty::MilitaryFigure(*m_pNation), at({521, 248}, {457, 75}));
  label(11, "LOCALTEXT_STD_DECLARE_WAR_NATIONECONOMY", "LOCALTEXT_Irda_DOW_NATIONECONOMY", at({431, 266}, {347, 95}));
  value(12, CDDDlgConfirmTreaty::EconomyFigure(*m_pNation), at({521, 266}, {457, 95}));
}

// Irda shows the portrait file as it is, with the short name; otherwise the Medium picture and the
// display name are used.
void CDlgDeclarationOfWar::AddRulerPortrait(CPerson* pRuler) {
  if (!pRuler) return;
  if (GAME_IsIrda()) {
    NewSprite3WithText(pRuler->GetPortraitFileName(), pRuler->GetShortDisplayName(), 0, 0, 30, 1, 1, 86, 140,
                       100, false, CPoint2i(-1, -1), true);
    return;
  }
  const std::string strPortrait = DLG_PortraitOfSize(pRuler->GetPortraitFileName(), "%sMedium.bmp");
  NewSprite3WithText(strPortrait.c_str(), pRuler->GetDisplayName(), 0, 0, 30, 1, 1, 36, 65, -1, false,
                     CPoint2i(-1, -1), true);
}

void CDlgDeclarationOfWar::AddReason(int32_t nReason) {
  CDDSprite* pBubble = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp").c_str(),
                                  10, 10, 1, 1, 245, 60, 100, true);
  // The text goes one layer above its bubble so that the bubble does not cover it; without a
  // bubble it goes to layer 101.
  if (CTextBlock* p = NewTextBlockLike(13, DLG_GetTextBlockByTag(GetReasonKey(nReason).c_str()), CPoint2i(281, 70)))
    p->m_nZ = (pBubble ? pBubble->m_nZ : 100) + 1;
}
