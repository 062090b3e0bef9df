/*
 * Builds the treaty question in one pass: the public constructor copies the background path and
 * delegates to the private one, which sets up the confirmation base, stores the nations, envoy and
 * world mode, and calls Init. Init places the two side headings, loads the colour and flag image
 * sets, then draws one panel per nation and finally the envoy with his offer, if there is one. The
 * sets must be loaded before the panels, because banners refer to them by number. Sprite and text
 * ids are a base plus a nation's or person's id, so the bases have to stay far enough apart.
 */
#include "campaigndlg/DDDlgConfirmTreaty.h"

#include <string>
#include <tuple>

#include "campaign/CampaignData.h"
#include "campaigndlg/NationTexts.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DialogParts.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "units/records/UnitsDefine.h"

namespace {

// Texts lie above the flags, and both lie above the info box picture, which Init puts at layer
// 32617.
constexpr int32_t kTreatyTextZ = 32717;
constexpr int32_t kTreatyFlagZ = 32666;  // the colour behind; the flag one above
// The 18 colour sets take numbers 8 to 25, so they end below the flag sets, which start at 27 plus
// the nation's id.
constexpr int32_t kTreatyColourSetBase = 8;
constexpr int32_t kTreatyFlagSetBase = 27;
constexpr int kTreatyShownPerRow = 3;
constexpr int kTreatyMaskAllies = 16;
constexpr int kTreatyMaskEnemies = 1;

// The sprite and text id bases of one side of the question.
struct TreatySideIds {
  // A nation's id is added to each base. Only the flag and background bases differ between the
  // sides, because the same third nation can appear in both panels: nation 5 gets sprites 514 and
  // 13 on the offering side, 1516 and 1015 on the receiving side. The figures and their labels
  // belong to the panel's own nation, so its id already keeps them apart.
  int32_t nFlag, nBack, nMilitaryLabel, nMilitary, nEconomyLabel, nEconomy;
};
constexpr TreatySideIds kOfferingIds{509, 8, 511, 2014, 1012, 2515};
constexpr TreatySideIds kReceivingIds{1511, 1010, 511, 2014, 1012, 2515};

const char* TreatyKey(const char* pszStd, const char* pszIrda) {
  return GAME_IsIrda() ? pszIrda : pszStd;
}

}  // namespace

// A null background becomes an empty string here, since a std::string must not be built from a
// null pointer.
CDDDlgConfirmTreaty::CDDDlgConfirmTreaty(CPerson* pEnvoy, CNation* pOffering, CNation* pReceiving,
                                         CWorldModeInterface* pWorldMode, CPoint2i ptPosition,
                                         const char* pszBackground, int32_t nButton1FileID,
                                         int32_t nButton2FileID, CPoint2i ptText,
                                         CPoint2i ptButton1, CPoint2i ptButton2,
                                         const char* pszOfferTextKey, bool bBlocking,
                                         bool bRollover, bool bNationLabelsAB, uint32_t dwStyle)
    : CDDDlgConfirmTreaty(std::string(pszBackground ? pszBackground : ""), pEnvoy, pOffering, pReceiving,
                          pWorldMode, ptPosition, nButton1FileID, nButton2FileID, ptText, ptButton1,
                          ptButton2, pszOfferTextKey, bBlocking, bRollover, bNationLabelsAB, dwStyle) {}

// Each button path is copied into its own string, so the second lookup cannot overwrite the first.
// These temporaries last until the base constructor returns, so the base must not be handed
// pointers it would keep beyond that.
CDDDlgConfirmTreaty::CDDDlgConfirmTreaty(const std::string& strBackground, CPerson* pEnvoy,
                                         CNation* pOffering, CNation* pReceiving,
                                         CWorldModeInterface* pWorldMode, CPoint2i ptPosition,
                                         int32_t nButton1FileID, int32_t nButton2FileID,
                                         CPoint2i ptText, CPoint2i ptButton1, CPoint2i ptButton2,
                                         const char* pszOfferTextKey, bool bBlocking,
                                         bool bRollover, bool bNationLabelsAB, uint32_t dwStyle)
    : CDDDlgConfirm(ptPosition, strBackground.c_str(), std::string(FILE_GetFileName(nButton1FileID)).c_str(),
                    std::string(FILE_GetFileName(nButton2FileID)).c_str(), ptText, ptButton1,
                    ptButton2, pszOfferTextKey, false, dwStyle, bRollover),
      m_pOfferingNation(pOffering),
      m_pReceivingNation(pReceiving),
      m_pEnvoy(pEnvoy),
      m_pWorldMode(pWorldMode),
      m_szOfferTextKey(pszOfferTextKey),
      m_bNationLabelsAB(bNationLabelsAB) {
  m_bBlocking = bBlocking;
  // Called here because a virtual call made while the base is being constructed would not reach
  // this class's Init. The members Init reads are all set by now.
  Init();
}

int32_t CDDDlgConfirmTreaty::MilitaryFigure(const CNation& nation) {
  // The cast keeps the fraction until the rounding: a strength of 2000 at a scale of 3 shows 667,
  // where whole-number division would give 666.
  return RoundFloatToInt(static_cast<float>(nation.GetMilitaryStrength()) / GetTroopCountScale());
}

int32_t CDDDlgConfirmTreaty::EconomyFigure(const CNation& nation) {
  return nation.m_intelligence.m_aanFigures[3][5];
}

// Null without a world mode or its campaign data. The callers then load no flag sets and leave
// their lists empty, so the panels show the "none" text for allies and enemies.
CNationList* CDDDlgConfirmTreaty::Nations() const {
  CCampaignData* pCampaign = m_pWorldMode ? m_pWorldMode->GetCampaignData() : nullptr;
  return pCampaign ? &pCampaign->m_nationList : nullptr;
}

int CDDDlgConfirmTreaty::Init() {
  const bool bIrda = GAME_IsIrda();
  const char* pszA = "LOCALTEXT_STD_TREATYCONFIRM_NATION_A";
  const char* pszB = "LOCALTEXT_STD_TREATYCONFIRM_NATION_B";
  int32_t nA = 55524, nB = 55525;
  if (!m_bNationLabelsAB) {
    pszA = TreatyKey("LOCALTEXT_STD_TREATYCONFIRM_OFFERING_NATION",
                     "LOCALTEXT_Irda_CONFIRMTREATY_OFFERING_NATION");
    pszB = TreatyKey("LOCALTEXT_STD_TREATYCONFIRM_RECEIVING_NATION",
                     "LOCALTEXT_Irda_CONFIRMTREATY_RECEIVING_NATION");
    nA = 55522;
    nB = 55523;
  }
  // Only the Irda headings for offering and receiving nation keep the layer they get from
  // NewTextBlockLike; the others are raised to the treaty text layer.
  const bool bOwnLayer = m_bNationLabelsAB || !bIrda;
  for (auto [nID, pszKey, x] : {std::tuple{nA, pszA, 40}, std::tuple{nB, pszB, 320}})
    if (CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszKey), CPoint2i(x, 80)))
      if (bOwnLayer) p->m_nZ = kTreatyTextZ;
  // Has to come before the panels, whose banners look up these sets by number.
  LoadNationImageSets();
  ShowNationPanel(m_pOfferingNation, CPoint2i(39, 100), true);
  ShowNationPanel(m_pReceivingNation, CPoint2i(315, 100), false);
  NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_panel_nation_treaty_infobox.BMP").c_str(), 50538,
             52022, 1, 1, 36, 77, 32617, true);
  if (m_pEnvoy) {
    // The opener's own text key wins; the variant's standard acceptance text is used when it is
    // null.
    const char* pszOffer = m_szOfferTextKey
                               ? m_szOfferTextKey
                               : TreatyKey("LOCALTEXT_STD_TREATYCONFIRM_ACCEPT_OFFER",
                                           "LOCALTEXT_Irda_CONFIRMTREATY_ACCEPT_OFFER");
    ShowEnvoy(DLG_GetTextBlockByTag(pszOffer));
    NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp").c_str(), 50537,
               52020, 1, 1, 70, 32, 1, true);
  }
  return 0;
}

void CDDDlgConfirmTreaty::LoadNationImageSets() {
  for (int32_t i = 0; i < 18; ++i) {
    const std::string strBack = CDLG_FlagBackgroundPath(i);
    // A set that already exists under this number is kept, so running this again loads nothing
    // twice.
    if (!GetImageSet(kTreatyColourSetBase + i))
      NewImageSet(strBack.c_str(), kTreatyColourSetBase + i, 1, 2, false);
  }
  CNationList* pAll = Nations();
  if (!pAll) return;
  // Flags are loaded for the whole nation list, as the allies and enemies to be shown are not
  // known yet. The set is numbered by nation id, while the picture is chosen by flag id.
  for (const CNation* p : pAll->m_lstNations)
    if (p && !p->IsSpecialNation() && !GetImageSet(p->m_nID + kTreatyFlagSetBase))
      NewButtonImageSet(CDLG_NationFlagPath(p->m_nFlagID).c_str(), p->m_nID + kTreatyFlagSetBase, -1,
                        true);
}

void CDDDlgConfirmTreaty::ListStrongest(const CNation* pNation, int nMask,
                                        CNationList& listOut) const {
  CNationList* pAll = Nations();
  if (!pAll || !pNation) return;
  // Sorting has to precede the trimming: the tail is cut until three are left, which keeps the
  // strongest only in a sorted list. Without nations or a nation to compare, listOut stays as it
  // was passed in.
  pAll->GetNationsByRelationship(listOut, pNation, nMask);
  listOut.SortByStrength();
  while (listOut.GetCount() > kTreatyShownPerRow) listOut.RemoveTail();
}

void CDDDlgConfirmTreaty::ShowNationPanel(const CNation* pNation, CPoint2i pt, bool bOffering) {
  if (!pNation) return;
  const TreatySideIds& ids = bOffering ? kOfferingIds : kReceivingIds;
  const int32_t n = pNation->m_nID;
  CNationList allies, enemies;
  ListStrongest(pNation, kTreatyMaskAllies, allies);
  ListStrongest(pNation, kTreatyMaskEnemies, enemies);
  // Draws the panel's own flag as well as those of allies and enemies. The nation's colour id must
  // lie in 0 to 17 to hit one of the loaded colour sets.
  auto banner = [&](const CNation* p, CPoint2i at) {
    return CDLG_AddNationBanner(*this, p, p->m_nColourID + kTreatyColourSetBase, p->m_nID + ids.nBack,
                                p->m_nID + kTreatyFlagSetBase, p->m_nID + ids.nFlag, at, kTreatyFlagZ);
  };
  const CDDSprite* pFlag = banner(pNation, pt);
  // The banner's width positions the labels beside it and spaces the rows below; it counts as 0 if
  // no banner was made.
  const int32_t W = pFlag ? pFlag->m_nWidth : 0;
  const bool bIrda = GAME_IsIrda();
  auto label = [&](int32_t nID, const char* pszStd, const char* pszIrda, CPoint2i at) {
    if (CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(bIrda ? pszIrda : pszStd), at))
      p->m_nZ = kTreatyTextZ;
  };
  auto value = [&](int32_t nID, int32_t nValue, CPoint2i at) {
    if (CTextBlock* p = NewTextBlock(nID, 28, DLG_Decimal(nValue).c_str(), at)) p->m_nZ = kTreatyTextZ;
  };
  if (CTextBlock* p = CDLG_AddNationName(*this, pNation, n + 10, CPoint2i(pt.m_nX + 165, pt.m_nY - 20), true))
    p->m_nZ = kTreatyTextZ;
  CPoint2i N(pt.m_nX + W + 10, pt.m_nY);
  label(n + ids.nMilitaryLabel, "LOCALTEXT_STD_TREATYCONFIRM_NATION_MILITARY_STRENGTH",
        "LOCALTEXT_Irda_CONFIRMTREATY_NATION_MILITARY_STRENGTH", N);
  value(n + ids.nMilitary, MilitaryFigure(*pNation), CPoint2i(pt.m_nX + 165, N.m_nY));
  N.m_nY += 20;
  label(n + ids.nEconomyLabel, "LOCALTEXT_STD_TREATYCONFIRM_NATION_ECO_STRENGTH",
        "LOCALTEXT_Irda_CONFIRMTREATY_NATION_ECO_STRENGTH", N);
  value(n + ids.nEconomy, EconomyFigure(*pNation), CPoint2i(pt.m_nX + 165, N.m_nY));
  // Writes a heading and the banners below it. k counts only banners asked for, so a skipped
  // nation leaves no gap: at a width of 40 they stand at offsets 0, 52 and 104. If k stays 0, the
  // "none" text takes their place.
  auto row = [&](const CNationList& list, CPoint2i at, int32_t nLabelID, int32_t nNoneID,
                 const char* pszStd, const char* pszIrda) {
    label(nLabelID, pszStd, pszIrda, at);
    int k = 0;
    for (const CNation* p : list.m_lstNations) {
      if (!p || p->IsSpecialNation()) continue;
      banner(p, CPoint2i(at.m_nX + (W + 12) * k, at.m_nY + 25));
      ++k;
    }
    if (k == 0)
      label(nNoneID, "LOCALTEXT_STD_TREATYCONFIRM_NONE", "LOCALTEXT_Irda_CONFIRMTREATY_NONE",
            CPoint2i(at.m_nX, at.m_nY + 20));
  };
  // For the offering panel the allies' heading comes to (44, 150) and the enemies' to (44, 225),
  // each with its banners 25 lower.
  const CPoint2i A(pt.m_nX + 5, pt.m_nY + 50);
  row(allies, A, n + 3517, n + 54520, "LOCALTEXT_STD_TREATYCONFIRM_TOP_3_STRONG_ALLIES",
      "LOCALTEXT_Irda_TOP_3_STRONG_ALLIES");
  row(enemies, CPoint2i(A.m_nX, A.m_nY + 75), n + 4018, n + 55021,
      "LOCALTEXT_STD_TREATYCONFIRM_TOP_3_STRONG_ENEMIES", "LOCALTEXT_Irda_CONFIRMTREATY_TOP_3_STRONG_ENEMIES");
  // The lists hold pointers only.
  allies.m_lstNations.clear();
  enemies.m_lstNations.clear();
}

// Needs an envoy, as m_pEnvoy is used unchecked; Init calls this only when there is one.
void CDDDlgConfirmTreaty::ShowEnvoy(const CTextBlock* pOffer) {
  const int32_t e = m_pEnvoy->m_nID;
  GAME_AddPersonStatusIcons(this, m_pEnvoy, CPoint2i(10, 32), e + 528, nullptr, 50529, 52013);
  if (CTextBlock* p = NewTextBlockLike(e + 4519, pOffer, CPoint2i(145, 50))) p->m_nZ = 32667;
}
