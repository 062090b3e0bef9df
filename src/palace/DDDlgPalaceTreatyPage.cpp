// The treaty page of Ulvo and Irda: a table of the campaign's nations (flag, name, ruler, cities,
// generals, armies) sorted by its five headers, and the card of the chosen nation (friendship,
// marriage ties, the emperor's favour, its three strongest allies and enemies, its troops). A
// press on a row chooses the card's nation; the make-treaty button sends the agent picked on the
// covert page (or nobody) to negotiate with it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

using namespace palace_diplomacy;

namespace {

constexpr int32_t kCaption = 1086;
constexpr int32_t kCount = 1087;
// Sprite IDs and text IDs are looked up separately (GetSprite and GetTextBlock), so a number has
// to be unique only among its own kind.
constexpr int32_t kTableFrame = 7808628;
constexpr int32_t kCardFrame = 9008749;
constexpr int32_t kFirstHeader = 8858739;
constexpr int32_t kPageUp = 304557;
constexpr int32_t kPageDown = 304558;
// Zero is a real sprite ID on this page, so it can't serve as a mark for "no sprite".
constexpr int32_t kMakeTreaty = 0;
constexpr int32_t kMakeTreatySet = 256293;
// A nation's row, flags and texts are found again as a base plus the nation's ID. The bases need
// room between them: rows start at 304056 and kPageUp is 304557, so nation IDs 0 to 500 keep clear
// of the button and 501 would land on it.
constexpr int32_t kRowBase = 304056;
constexpr int32_t kMiniFlagBase = 9009758;
// Unlike the bases around it, this one is added to a person's ID, the ruler's, and not to the
// nation's.
constexpr int32_t kRulerPortraitBase = 1019588;
constexpr int32_t kNameBase = 2487463;
constexpr int32_t kRulerNameBase = 2487964;
// Cities, generals, armies: the same order as headers 2 to 4 and as the figures FillTreatyRows
// puts in them.
constexpr int32_t kNumberBases[3] = {2488465, 2488966, 2489467};
constexpr int32_t kCardFlagBase = 9008750;
constexpr int32_t kFriendshipBase = 2120;
constexpr int32_t kTiesBase = 6629;
constexpr int32_t kFavourBase = 7130;
constexpr int32_t kAlliesBase = 2621;
constexpr int32_t kEnemiesBase = 3122;
// Each nation takes three IDs in a row here and in the enemies' range, one for each line of its
// list. The two bases are 1501 apart, so nation 499 ends at 9011758, still below the enemies'
// first ID.
constexpr int32_t kAllyFlagBase = 9010259;
constexpr int32_t kEnemyFlagBase = 9011760;
// The troop rows: light infantry, heavy infantry, archers, cavalry, riflemen (never shown) and
// the sixth kind; their unit types in the castle's stores.
constexpr int32_t kTroopBases[6] = {8633, 8132, 9134, 10136, 9635, 7631};
// Parallel to kTroopBases and kTroopRowsY by index, and not in numeric order: row 2, the archers,
// reads type 4, and row 3, the cavalry, reads type 2. Change the three arrays together.
constexpr int32_t kTroopTypes[6] = {0, 1, 4, 2, 3, 6};
constexpr int32_t kTroopRowsY[6] = {392, 413, 434, 452, 472, 493};
constexpr int32_t kRiflemenRow = 4;
constexpr int32_t kTableRows = 12;
constexpr int32_t kLayer = 1205;
// The allies' and enemies' lists on the card: right of their labels, room for three lines each.
constexpr int32_t kRelationsDx = 130;
constexpr int32_t kRelationsDy = 180;
// Three lines at 20 pixels each take 60, so the enemies' list begins just under a full list of
// allies.
constexpr int32_t kRelationsStep = 62;

constexpr const char* kHeaderKeys[5] = {"PALACE_TREATYMODE_NATION_NAME", "PALACE_TREATYMODE_RULERS_NAME",
                                        "PALACE_TREATYMODE_NUM_CITIES", "PALACE_TREATYMODE_NUM_GENS",
                                        "PALACE_TREATYMODE_NUM_ARMIES"};
constexpr const char* kHeaderTips[5] = {"NATION_NAME", "RULER_NAME", "NUM_CITIES", "NUM_GENS", "NUM_ARMIES"};

// Gives an empty string when the nation has no name text, so callers can measure, cut, compare or
// show the result without a check.
std::u16string NationTitle(const CNation* pNation) {
  const int32_t nText = CDDDlgPalace::NationNameTextID(pNation);
  const CTextBlock* p = nText > 0 ? CDDDlgPalace::TextOfIndex(nText) : nullptr;
  return p ? std::u16string(p->GetText()) : std::u16string();
}

// The table's figures of a nation: cities, generals and armies.
struct NationFigures {
  int32_t nCities = 0;
  int32_t nGenerals = 0;
  int32_t nArmies = 0;
};
// Counts afresh by walking all castles and all armies on the map; nothing is cached. Special
// castles count here, while the card's troop totals leave them out. An army is counted either
// through the castle that lists it or through the world list. pNation must not be null.
NationFigures FiguresOf(const CCampaignData& campaign, const CNation* pNation) {
  NationFigures f;
  for (CCastle* pCastle : campaign.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->GetNationID() != pNation->m_nID) continue;
    ++f.nCities;
    f.nGenerals += pCastle->m_personList.GetCount(false, true);
    f.nArmies += pCastle->m_listArmies.GetCount();
  }
  for (CWorldArmy* pArmy : campaign.m_worldArmyList.m_lstArmies)
    if (pArmy && pArmy->GetNationID() == pNation->m_nID) ++f.nArmies;
  return f;
}

// Takes a null text block quietly, so the result of a lookup can be passed straight in. The
// formatted text must fit the 32 characters of palace_text::Format, and "%d / 100" does for any
// 32-bit number.
void SetNumber(CTextBlock* p, const char* pszFormat, int32_t n) {
  if (p) p->SetText(palace_text::Format(pszFormat, n).c_str());
}

}  // namespace

// Gathers the nations tied to pNation by military treaty or by war, strongest first, at most
// three. The list is emptied before the early return, so a caller that reuses one vector never
// sees the last nation's relations.
void CDDDlgPalace::StrongestRelations(const CNation* pNation, bool bAllies, std::vector<CNation*>& out) const {
  out.clear();
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign || !pNation) return;
  for (CNation* p : pCampaign->m_nationList.m_lstNations)
    if (p && p != pNation && !p->IsSpecialNation() &&
        (bAllies ? pNation->HasMilitaryTreatyWith(p) : pNation->IsAtWarWith(p)))
      out.push_back(p);
  // The stable sort keeps equal strengths in campaign order, so strengths 50, 80, 80, 20 give the
  // two 80s in their listed order and then the 50. FillTreatyCard and ShowTreatyNationCard call
  // this separately and rely on getting the same order.
  std::stable_sort(out.begin(), out.end(),
                   [](const CNation* a, const CNation* b) { return a->GetStrength() > b->GetStrength(); });
  if (out.size() > 3) out.resize(3);
}

// Fills m_lstTreatyNations, which the cards, the rows and the sorting all work from, and makes the
// card frame whose position the cards read. It therefore has to run before
// InitTreatyPageNationCards.
void CDDDlgPalace::InitTreatyPageTexts() {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  m_lstTreatyNations.clear();
  for (CNation* p : pCampaign->m_nationList.m_lstNations)
    if (p && !p->IsSpecialNation()) m_lstTreatyNations.push_back(p);
  if (CTextBlock* pCaption = NewTextBlockLike(kCaption, TextOfIndex(5601), CPoint2i(22, 385))) {
    pCaption->m_dwFlags |= RF_HIDDEN;
    pCaption->m_nZ = kLayer;
    // The count stands 10 pixels after the caption, whose width depends on the language, so it can
    // only be placed once the caption exists. Its number is written by FillTreatyRows.
    if (CTextBlock* pCount = NewTextBlock(kCount, 28, u"", CPoint2i(22 + pCaption->m_nWidth + 10, 385))) {
      pCount->m_dwFlags |= RF_HIDDEN;
      pCount->m_nZ = kLayer;
    }
  }
  if (CDDSprite* p = NewSprite2(GetImageSet(203146), kTableFrame, 15, 406, kLayer - 10)) p->SetVisible(false);
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_rankingInterface.bmp").c_str(), 203200,
                                kCardFrame, 1, 1, 624, 4, kLayer - 10, true))
    p->SetVisible(false);
}

void CDDDlgPalace::InitTreatyTableHeaders() {
  // The headers: the two name headers share the city list's name cells.
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_303.BMP").c_str(), 203179, 1, 2, true);
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_303.BMP").c_str(), 203181, 1, 2, true);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_TreatyMode_numCities.bmp").c_str(), 203201, 1, 2, true);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_TreatyMode_numArmies.bmp").c_str(), 203202, 1, 2, true);
  // One image set for each header, left to right. The generals and armies headers share set
  // 203202.
  const int32_t anSets[5] = {203179, 203181, 203201, 203202, 203202};
  const bool bIrda = GAME_GetVariant() == EGameVariant::Irda;
  int32_t x = 22;
  for (int32_t k = 0; k < 5; ++k) {
    // When a header can't be made, x stays where it was and the next header takes its place.
    CDDRolloverCmdBtn* p = NewRolloverCmb1(GetImageSet(anSets[k]), kFirstHeader + k, x, 406, kLayer, false, CPoint2i(0, 0));
    if (!p) continue;
    p->SetVisible(false);
    const char* pszFullKey = GAME_GetLocalTextKey(kHeaderKeys[k], false);
    const std::string strKey = pszFullKey ? pszFullKey : "";
    // The button's own caption, shown and hidden with it: a command button takes no other one,
    // and a text of the page's beside it stayed on screen over the other pages' lists.
    if (CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(strKey.c_str()), 2487457 + k)) {
      GAME_FitTextToWidth(pCaption, p->m_nWidth, -1, 1);
      DLG_SetButtonCaptions(p, pCaption, pCaption, CPoint2i(3, 0));
    }
    const std::string strTip =
        std::string(bIrda ? "LOCALTEXT_Irda_TOOLTIP_" : "LOCALTEXT_STD_TOOLTIP_") + kHeaderTips[k];
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag(strTip.c_str())) SetSpriteTooltip(p, pTip, 2, 744);
    // Sprites hold screen coordinates while the New... calls take dialog ones, so the dialog's
    // left edge is taken off before the width is added. With the dialog at 100, a header at 122
    // that is 160 wide puts the next one at 182.
    x = p->m_nX - m_rect.m_nLeft + p->m_nWidth;
  }
  if (CDDCmdBtn* pUp = NewCmb1(GetImageSet(201572), kPageUp, 203, 669, kLayer)) {
    pUp->SetVisible(false);
    if (CDDCmdBtn* pDown = NewCmb1(GetImageSet(201573), kPageDown, 203 + pUp->m_nWidth, 669, kLayer))
      pDown->SetVisible(false);
  }
  if (CDDRolloverCmdBtn* p = NewRolloverCmb1(
          NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_makeTreaty.bmp").c_str(), kMakeTreatySet, 1, 2, true),
          kMakeTreaty, 874, 654, kLayer, false, CPoint2i(0, 0)))
    p->SetVisible(false);
}

void CDDDlgPalace::InitTreatyPageNationCards() {
  // The cards, one a nation, hidden.
  const CDDSprite* pCard = GetSprite(kCardFrame);
  // The card's origin is read from the frame, so moving the frame moves the cards with it. The
  // fallbacks repeat the frame's own 624 and 4, giving 674 and 44.
  const int32_t xCard = (pCard ? pCard->m_nX - m_rect.m_nLeft : 624) + 50;
  const int32_t yCard = (pCard ? pCard->m_nY - m_rect.m_nTop : 4) + 40;
  for (CNation* pNation : m_lstTreatyNations) {
    const int32_t n = pNation->m_nID;
    char szPath[96];
    // The flag number is padded to three digits: 7 becomes cmn_btn_NationFlag007Big.bmp.
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dBig.bmp", FlagNumber(pNation));
    // Stands in for the flag's height when its sprite can't be made, so that the texts below still
    // get a sensible place.
    int32_t nFlagHeight = 45;
    if (CDDSprite* pFlag = NewSprite3(FILE_AddVariantFolder(szPath).c_str(), 202595 + n, kCardFlagBase + n, 1, 1, xCard + 170,
                                      yCard + 40, kLayer - 3, true)) {
      pFlag->SetVisible(false);
      nFlagHeight = pFlag->m_nHeight;
    }
    // With a flag 45 high and yCard at 44 this gives 164, and the three figures stand at 164, 184
    // and 204. The shared labels, placed from yCard + 120, stand at the same heights.
    const int32_t yText = yCard + 40 + nFlagHeight + 35;
    int32_t nRow = 0;
    for (int32_t nBase : {kFriendshipBase, kTiesBase, kFavourBase})
      if (CTextBlock* p = NewTextBlock(nBase + n, 28, u"", CPoint2i(xCard + 273, yText + 20 * nRow++))) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = kLayer;
      }
    // The allies and the enemies, a line each (with its flag before it), beside their labels.
    for (int32_t k = 0; k < 2; ++k)
      if (CTextBlock* p = NewTextBlock((k == 0 ? kAlliesBase : kEnemiesBase) + n, 28, u"",
                                       CPoint2i(xCard + kRelationsDx, yCard + kRelationsDy + kRelationsStep * k))) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = kLayer;
      }
    for (int32_t k = 0; k < 6; ++k)
      if (CTextBlock* p = NewTextBlock(kTroopBases[k] + n, 28, u"", CPoint2i(900, kTroopRowsY[k]))) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = kLayer;
      }
    // Comes last because FillTreatyCard looks up the text blocks made above: it writes only into
    // those it finds, and places the small flags from the position of the allies' and enemies'
    // blocks.
    FillTreatyCard(pNation);
  }
  // The shared labels and the unit icons.
  const int32_t anLabelTexts[5] = {5305, 5873, 5874, 5306, 5307};
  // These labels get IDs 1098 to 1102 and the row texts below 1109 to 1116. ShowTreatyNationCard
  // walks both ranges by number, so a label added here needs its loop widened too.
  for (int32_t k = 0; k < 5; ++k)
    if (CTextBlock* p = NewTextBlockLike(1098 + k, TextOfIndex(anLabelTexts[k]),
                                         CPoint2i(xCard + 40, k < 3 ? yCard + 120 + 20 * k
                                                                    : yCard + kRelationsDy + kRelationsStep * (k - 3)))) {
      p->m_dwFlags |= RF_HIDDEN;
      p->m_nZ = kLayer;
    }
  const int32_t anRowTexts[8] = {5859, 5860, 5861, 5862, 5863, 5864, 5857, 5858};
  const CPoint2i aptRows[8] = {{680, 391}, {680, 411}, {680, 431}, {680, 451}, {680, 471}, {680, 491}, {644, 371}, {820, 371}};
  for (int32_t k = 0; k < 8; ++k)
    if (CTextBlock* p = NewTextBlockLike(1109 + k, TextOfIndex(anRowTexts[k]), aptRows[k])) {
      p->m_dwFlags |= RF_HIDDEN;
      p->m_nZ = kLayer;
    }
  struct Icon {
    int32_t nID, nSet, y;
    const char* pszPath;
  };
  // The IDs don't follow the rows from top to bottom, but together they fill 9009753 to 9009757
  // without a gap, which is the range ShowTreatyNationCard shows and hides.
  constexpr Icon kIcons[] = {{9009754, 203706, 391, "images\\wrld\\wrld_icon_symbol_Linfantry_tiny.BMP"},
                             {9009753, 203705, 411, "images\\wrld\\wrld_icon_symbol_Hinfantry_tiny.BMP"},
                             {9009755, 203707, 432, "images\\wrld\\wrld_icon_symbol_archer_tiny.BMP"},
                             {9009757, 203709, 451, "images\\wrld\\wrld_icon_symbol_cavalry_tiny.BMP"},
                             {9009756, 203708, 471, "images\\wrld\\wrld_icon_symbol_rifle_tiny.BMP"}};
  for (const Icon& icon : kIcons)
    if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder(icon.pszPath).c_str(), icon.nSet, icon.nID, 1, 1, 655, icon.y, kLayer, true))
      p->SetVisible(false);
}

// Rewrites the texts of one nation's card from the campaign as it stands now. It is called once
// when the card is built and again each time the card is shown. A null nation is ignored, so an ID
// that finds nobody does no harm.
void CDDDlgPalace::FillTreatyCard(CNation* pNation) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign || !pNation) return;
  const int32_t n = pNation->m_nID;
  // This is the nation's friendship towards the player, not the player's towards it. Without a
  // player nation it reads 0, as do the marriage ties.
  SetNumber(GetTextBlock(kFriendshipBase + n), "%d / 100", m_pPlayerNation ? pNation->GetFriendship(m_pPlayerNation) : 0);
  SetNumber(GetTextBlock(kTiesBase + n), "%d", m_pPlayerNation ? m_pPlayerNation->CountMarriageTiesWith(pNation) : 0);
  SetNumber(GetTextBlock(kFavourBase + n), "%d", pNation->m_nEmperorFavour);
  std::vector<CNation*> related;
  for (int32_t k = 0; k < 2; ++k) {
    StrongestRelations(pNation, k == 0, related);
    CTextBlock* pText = GetTextBlock((k == 0 ? kAlliesBase : kEnemiesBase) + n);
    std::u16string strLines;
    for (size_t i = 0; i < related.size(); ++i) {
      std::u16string strName = NationTitle(related[i]);
      if (strName.size() > 50) strName.resize(50);
      // The break depends on the position and not on the text before it, so a nation without a
      // name still takes up a line and line i stays level with flag i.
      if (i) strLines += u"\n";
      strLines += strName;
      // Three IDs for each nation, one for each line: the second enemy of nation 7 gets 9011760 +
      // 21 + 1 = 9011782. This holds only while StrongestRelations returns no more than three.
      const int32_t nFlagID = (k == 0 ? kAllyFlagBase : kEnemyFlagBase) + 3 * n + static_cast<int32_t>(i);
      if (!GetSprite(nFlagID) && pText) {
        char szPath[96];
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp",
                      FlagNumber(related[i]));
        if (CDDSprite* pFlag = NewSprite3(FILE_AddVariantFolder(szPath).c_str(), 203203 + related[i]->m_nID, nFlagID, 1, 3,
                                          pText->m_nX - m_rect.m_nLeft - 25,
                                          pText->m_nY - m_rect.m_nTop + 20 * static_cast<int32_t>(i), kLayer, true))
          pFlag->SetVisible(false);
      }
    }
    // Runs for an empty list too, which clears the names of allies or enemies that are no longer
    // there.
    if (pText) pText->SetText(strLines.c_str());
  }
  // Adds up what lies in the nation's ordinary castles. Troops of armies out on the map are not
  // part of these totals.
  int32_t anTotals[6] = {};
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles)
    if (pCastle && pCastle->GetNationID() == n && !pCastle->IsSpecialCastle())
      for (int32_t k = 0; k < 6; ++k) anTotals[k] += pCastle->m_resource.GetTroops(false, false, 0, kTroopTypes[k]);
  for (int32_t k = 0; k < 6; ++k) SetNumber(GetTextBlock(kTroopBases[k] + n), "%d", anTotals[k]);
}

// Puts the page in its opening state: no row marked and the table at its top. m_nMaskNationID is
// not reset, so the card shown is that of the nation it names, or none while it is -1.
bool CDDDlgPalace::ShowTreatyMapPage() {
  GAME_SetCursorStyle(2, true);
  m_nSelectedNationFlagID = -1;
  m_nSelectedArmyRowID = -1;
  m_nSelectedCastleRowID = -1;
  m_eMapViewMode = 0;
  UpdateNationSummary();
  // The window and the selection must be reset before ShowTreatyPanel, because its FillTreatyRows
  // places and marks the rows from them.
  m_nFirstRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  ShowTreatyPanel(true, false);
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  return false;
}

// Shows or hides the whole page. bNoMapReset leaves the treaty button and the map mask as they
// are: a press on a row passes true, opening the page passes false. Hiding the panel doesn't touch
// those two either.
void CDDDlgPalace::ShowTreatyPanel(bool bShow, bool bNoMapReset) {
  // The button needs a chosen nation. This reads m_nMaskNationID before FillTreatyRows below can
  // set it from the marked row, so a caller that changes the selection has to fill the rows first.
  ShowSprite(GetSprite(kMakeTreaty), bShow && m_nMaskNationID != -1);
  for (int32_t nID : {kCardFrame, kTableFrame, kPageUp, kPageDown}) ShowSprite(GetSprite(nID), bShow);
  for (int32_t k = 0; k < 5; ++k) ShowSprite(GetSprite(kFirstHeader + k), bShow);
  if (bShow && !bNoMapReset) {
    if (CDDSprite* pTreaty = GetSprite(PALACE_BTN_TREATY)) {
      pTreaty->SetVisible(true);
      pTreaty->SetColumn(2);
    }
    if (CDDSprite* pMask = GetSprite(PALACE_SPRITE_TREATY_MASK)) {
      PaintTreatyMask(m_nSelectedNationID, false);
      pMask->SetVisible(true);
    }
  }
  // The rows go before the card, since filling them sets m_nMaskNationID, which picks the card.
  FillTreatyRows(bShow);
  ShowTreatyNationCard(bShow);
}

void CDDDlgPalace::ShowTreatyNationCard(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  // Refreshes the figures before they appear, as friendship, treaties and troops may have changed
  // since the card was built.
  if (bShow && m_nMaskNationID != -1) FillTreatyCard(pCampaign->m_nationList.GetNationByID(m_nMaskNationID));
  // Goes through every listed nation, not just the chosen one, so the card shown before is hidden
  // in the same pass.
  for (CNation* pNation : m_lstTreatyNations) {
    const int32_t n = pNation->m_nID;
    const bool bThis = bShow && n == m_nMaskNationID;
    ShowSprite(GetSprite(kCardFlagBase + n), bThis);
    for (int32_t nBase : {kFriendshipBase, kTiesBase, kFavourBase, kAlliesBase, kEnemiesBase})
      palace_text::SetHidden(GetTextBlock(nBase + n), !bThis);
    std::vector<CNation*> related;
    for (int32_t k = 0; k < 2; ++k) {
      if (bThis) StrongestRelations(pNation, k == 0, related);
      // With two allies, flags 0 and 1 are shown and flag 2 is hidden. For the other nations bThis
      // is false and all three go.
      for (int32_t i = 0; i < 3; ++i)
        ShowSprite(GetSprite((k == 0 ? kAllyFlagBase : kEnemyFlagBase) + 3 * n + i),
                   bThis && i < static_cast<int32_t>(related.size()));
    }
    for (int32_t k = 0; k < 6; ++k)
      palace_text::SetHidden(GetTextBlock(kTroopBases[k] + n), !bThis || k == kRiflemenRow);
  }
  // The labels and icons belong to no single nation, so they follow bShow alone and are there even
  // before a nation is chosen.
  for (int32_t nID = 1098; nID <= 1102; ++nID) palace_text::SetHidden(GetTextBlock(nID), !bShow);
  for (int32_t nID = 1109; nID <= 1116; ++nID) palace_text::SetHidden(GetTextBlock(nID), !bShow);
  for (int32_t nID = 9009753; nID <= 9009757; ++nID) ShowSprite(GetSprite(nID), bShow);
}

// Returns the nation's row, making it with its flag and texts on the first call. Later calls find
// it by ID and create nothing, so FillTreatyRows can call this on every fill.
CDDSprite* CDDDlgPalace::CreateTreatyRow(CNation* pNation) {
  if (!pNation) return nullptr;
  const int32_t n = pNation->m_nID;
  if (CDDSprite* pRow = GetSprite(kRowBase + n)) return pRow;
  CDDImageSet* pRowSet = GetImageSet(20);
  if (!pRowSet)
    pRowSet = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_info_slot.bmp").c_str(), 20, 1, IsUlvoOrIrda() ? 2 : 3, true);
  const CDDSprite* pHeader = GetSprite(kFirstHeader);
  const int32_t x = pHeader ? pHeader->m_nX - m_rect.m_nLeft : 22;
  // Rows begin at the bottom edge of the headers. This place is only a start: FillTreatyRows moves
  // each row to its own line.
  const int32_t yTop = pHeader ? pHeader->m_nY - m_rect.m_nTop + pHeader->m_nHeight : 426;
  CDDSprite* pRow = NewRolloverCmb1(pRowSet, kRowBase + n, x, yTop, kLayer - 1, true, CPoint2i(0, 0));
  if (!pRow) return nullptr;
  pRow->SetVisible(false);
  CreateTreatyRowSprites(pNation);
  return pRow;
}

// Runs once for a nation, when its row is new, and expects a nation that isn't null. The ruler's
// portrait is not made here but in FillTreatyRows, when the row first comes into view.
void CDDDlgPalace::CreateTreatyRowSprites(CNation* pNation) {
  const int32_t n = pNation->m_nID;
  const CDDSprite* pHeader = GetSprite(kFirstHeader);
  const int32_t x = pHeader ? pHeader->m_nX - m_rect.m_nLeft : 22;
  const int32_t yTop = pHeader ? pHeader->m_nY - m_rect.m_nTop + pHeader->m_nHeight : 426;
  char szPath[96];
  std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", FlagNumber(pNation));
  if (CDDSprite* pFlag =
          NewSprite3(FILE_AddVariantFolder(szPath).c_str(), 203710 + n, kMiniFlagBase + n, 1, 3, x + 2, yTop, kLayer, true))
    pFlag->SetVisible(false);
  for (int32_t nBase : {kNameBase, kRulerNameBase, kNumberBases[0], kNumberBases[1], kNumberBases[2]})
    if (CTextBlock* p = NewTextBlock(nBase + n, 13, u"", CPoint2i(x, yTop))) {
      p->m_dwFlags |= RF_HIDDEN;
      p->m_nZ = kLayer;
    }
}

// Lays out the whole table anew: creates missing rows, marks the selection, moves each row with
// its cells and writes the current figures. Scrolling, sorting and choosing all end here. Passing
// false hides the table by the same path.
void CDDDlgPalace::FillTreatyRows(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  const CDDSprite* pHeader = GetSprite(kFirstHeader);
  const int32_t x = pHeader ? pHeader->m_nX - m_rect.m_nLeft : 22;
  const int32_t yTop = pHeader ? pHeader->m_nY - m_rect.m_nTop + pHeader->m_nHeight : 426;
  int32_t i = 0;
  for (CNation* pNation : m_lstTreatyNations) {
    const int32_t n = pNation->m_nID;
    CDDSprite* pRow = CreateTreatyRow(pNation);
    if (!pRow) continue;
    // The selection holds places in m_lstTreatyNations, not nation IDs, so it is only good until
    // the list is sorted again. Marking a row also makes its nation the chosen one, which the card
    // and the make-treaty button then use.
    if (m_lstSelectedRows.Contains(i)) {
      pRow->SetColumn((pRow->m_dwFlags & RF_TRANSLUCENT) ? 0 : 2);
      m_nMaskNationID = n;
      m_nSelectedNationID = n;
    } else {
      pRow->SetColumn(0);
    }
    const int32_t nVisible = i - m_nFirstRow;
    const bool bVisible = bShow && nVisible >= 0 && nVisible < kTableRows;
    const int32_t y = yTop + nVisible * std::max(1, pRow->m_nHeight);
    pRow->SetPosition(m_rect.m_nLeft + x, m_rect.m_nTop + y, false);
    pRow->SetVisible(bVisible);
    if (CDDSprite* pFlag = GetSprite(kMiniFlagBase + n)) {
      pFlag->SetPosition(m_rect.m_nLeft + x + 2, m_rect.m_nTop + y + 2, false);
      pFlag->SetVisible(bVisible);
    }
    CPerson* pRuler = pNation->GetRuler(false);
    if (pRuler) {
      CDDSprite* pPortrait = GetSprite(kRulerPortraitBase + pRuler->m_nID);
      // Portraits are loaded only for rows in view, so nations that are never scrolled to cost no
      // image.
      if (!pPortrait && bVisible) {
        pPortrait = NewSprite2(GetImageSet(LoadTinyPortrait(pRuler)), kRulerPortraitBase + pRuler->m_nID, x, y, kLayer);
        if (pPortrait)
          if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
            SetSpriteTooltip(pPortrait, pTip, 2, 744);
      }
      if (pPortrait) {
        const CDDSprite* pRulerHeader = GetSprite(kFirstHeader + 1);
        pPortrait->SetPosition(pRulerHeader ? pRulerHeader->m_nX : m_rect.m_nLeft + x, m_rect.m_nTop + y, false);
        pPortrait->SetVisible(bVisible);
      }
    }
    const NationFigures f = FiguresOf(*pCampaign, pNation);
    const int32_t anNumbers[3] = {f.nCities, f.nGenerals, f.nArmies};
    // Moves one text cell under its header and returns it, or null when there is no such text. The
    // x comes from the header itself, so columns follow headers whose widths differ between
    // languages or variants.
    auto place = [&](int32_t nID, int32_t nHeader, int32_t dx) {
      CTextBlock* p = GetTextBlock(nID);
      if (!p) return p;
      const CDDSprite* pColumn = GetSprite(nHeader);
      p->m_nX = (pColumn ? pColumn->m_nX : m_rect.m_nLeft + x) + dx;
      p->m_nY = m_rect.m_nTop + y + 3;
      palace_text::SetHidden(p, !bVisible);
      return p;
    };
    if (CTextBlock* p = place(kNameBase + n, kFirstHeader, 26)) {
      p->SetText(NationTitle(pNation).c_str());
      // The name starts 26 pixels in, after the flag, so only the rest of the header's width is
      // left for it.
      if (pHeader) GAME_FitTextToWidth(p, pHeader->m_nWidth - 26, -1, 1);
    }
    if (CTextBlock* p = place(kRulerNameBase + n, kFirstHeader + 1, 20)) {
      const char16_t* psz = pRuler ? pRuler->GetDisplayName() : nullptr;
      p->SetText(psz ? psz : u"");
    }
    for (int32_t k = 0; k < 3; ++k) SetNumber(place(kNumberBases[k] + n, kFirstHeader + 2 + k, 5), "%d", anNumbers[k]);
    ++i;
  }
  palace_text::SetHidden(GetTextBlock(kCaption), !bShow);
  if (CTextBlock* pCount = GetTextBlock(kCount)) {
    palace_text::SetHidden(pCount, !bShow);
    // Counts all listed nations, not just the 12 in view.
    SetNumber(pCount, "%d", static_cast<int32_t>(m_lstTreatyNations.size()));
  }
}

// Gives the pressed button its pressed look and handles the choice of a row. The buttons act only
// on release, in OnTreatyPageLButtonUp, which knows a pressed one by its column not being 0.
void CDDDlgPalace::OnTreatyPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt) {
  bool bHandled = false;
  OnSelectLButtonDown(dwKeyFlags, pt, &bHandled, true);
  for (int32_t nID : {kFirstHeader, kFirstHeader + 1, kFirstHeader + 2, kFirstHeader + 3, kFirstHeader + 4, kMakeTreaty,
                      kPageUp, kPageDown})
    if (CDDSprite* p = HitSprite(nID, pt)) p->SetColumn(p->m_pImageSet && p->m_pImageSet->m_nCols >= 3 ? 2 : 1);
  // A row chooses the card's nation.
  int32_t i = 0;
  for (CNation* pNation : m_lstTreatyNations) {
    if (HitSprite(kRowBase + pNation->m_nID, pt)) {
      m_lstSelectedRows.RemoveAll();
      m_lstSelectedRows.AddTail(i);
      // This fill sets m_nMaskNationID from the new selection. ShowTreatyPanel decides about the
      // make-treaty button before its own fill, so without this call the first choice of a nation
      // would leave the button hidden.
      FillTreatyRows(true);
      ShowTreatyPanel(true, true);
      break;
    }
    ++i;
  }
}

void CDDDlgPalace::OnTreatyPageLButtonUp(const CPoint2i& pt) {
  // Puts a pressed button back up and tells whether the mouse was let go over it. The column is
  // reset before the hit test, so dragging off a button cancels the press without leaving it down.
  auto released = [&](int32_t nID) {
    CDDSprite* p = GetSprite(nID);
    if (!p || p->GetColumn() == 0) return false;
    p->SetColumn(0);
    return p->HitTest(pt, true, false, false);
  };
  CCampaignData* pCampaign = Campaign();
  // released stands first in this and the later conditions, so the button goes back up even when
  // the rest forbids the action. The player's own nation is in the table too and can't be
  // negotiated with.
  if (released(kMakeTreaty) && pCampaign && m_nMaskNationID != -1 && m_pPlayerNation &&
      m_nMaskNationID != m_pPlayerNation->m_nID) {
    // The messenger is the agent last picked on the covert page, while he is free.
    CPerson* pMessenger = pCampaign->m_personList.FindById(m_nCovertAgentID);
    // The agent was picked on another page and may since have died, been given a task or changed
    // nations. Then the dialog opens without a messenger.
    if (pMessenger && (!pMessenger->IsLivingAdult() || pMessenger->m_nBusyTurns != 0 ||
                       pMessenger->m_nNationID != m_pPlayerNation->m_nID))
      pMessenger = nullptr;
    OpenTreatiesDialog(pCampaign->m_nationList.GetNationByID(m_nMaskNationID), pMessenger);
  }
  const int32_t nCount = static_cast<int32_t>(m_lstTreatyNations.size());
  if (released(kPageDown) && m_nFirstRow + kTableRows < nCount) {
    // The last page is kept full: with 30 nations the first row goes from 0 to 12 and then to 18,
    // not 24. Paging up from 18 gives 6 and then 0.
    m_nFirstRow = std::min(m_nFirstRow + kTableRows, std::max(0, nCount - kTableRows));
    FillTreatyRows(true);
  }
  if (released(kPageUp) && m_nFirstRow > 0) {
    m_nFirstRow = std::max(0, m_nFirstRow - kTableRows);
    FillTreatyRows(true);
  }
  for (int32_t k = 0; k < 5; ++k) {
    if (!released(kFirstHeader + k) || !pCampaign) continue;
    // The same header again turns the order.
    m_bTreatySortDescending = m_nTreatySortKey == k ? !m_bTreatySortDescending : false;
    // Must follow the line above, which compares the new header with the old key. A different
    // header always starts in ascending order.
    m_nTreatySortKey = k;
    // Names are compared by their UTF-16 code units, not by a language's alphabet. A nation
    // without a ruler has an empty name here and comes first in ascending order.
    auto key = [&](const CNation* p) -> std::u16string {
      if (k == 0) return NationTitle(p);
      CPerson* pRuler = p->GetRuler(false);
      const char16_t* psz = pRuler ? pRuler->GetDisplayName() : nullptr;
      return psz ? psz : u"";
    };
    auto number = [&](const CNation* p) {
      const NationFigures f = FiguresOf(*pCampaign, p);
      return k == 2 ? f.nCities : k == 3 ? f.nGenerals : f.nArmies;
    };
    const bool bDown = m_bTreatySortDescending;
    // Turning the order swaps the comparison instead of reversing the list, so ties keep their
    // earlier order both ways. Sorting by ruler and then by cities leaves nations with equally
    // many cities in ruler order.
    std::stable_sort(m_lstTreatyNations.begin(), m_lstTreatyNations.end(), [&](const CNation* a, const CNation* b) {
      if (k <= 1) return bDown ? key(a) > key(b) : key(a) < key(b);
      return bDown ? number(a) > number(b) : number(a) < number(b);
    });
    // The chosen nation keeps its selection in its new place.
    m_lstSelectedRows.RemoveAll();
    // Finds the chosen nation by its ID, since the old place now belongs to another one. While no
    // nation is chosen nothing matches and the selection stays empty. The window doesn't move, so
    // the marked row may end up out of view.
    for (size_t i = 0; i < m_lstTreatyNations.size(); ++i)
      if (m_lstTreatyNations[i]->m_nID == m_nMaskNationID) m_lstSelectedRows.AddTail(static_cast<int32_t>(i));
    FillTreatyRows(true);
  }
}
