// The marriage page of Pemra, Brask and Ozul: an own person from the person list, a nation from
// the flag strip and one of its marriageable persons from the candidate list, both compared in
// the marriage panel; the marriage button checks what stands in the way and offers the marriage.
// Also the ruler's family list the marriage answers keep, and the answer to the offer itself.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/DlgMarriageOffer.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"

namespace {

using palace_diplomacy::ShowSprite;
using palace_text::SetHidden;

// The page stacks its parts by adding small steps to these values: the info box goes to 1191, the
// candidate texts to 1207 and the two panel portraits to 1208. A new part has to fit between them.
constexpr int32_t kMarriagePanelLayer = 1190;
constexpr int32_t kMarriageButtonLayer = 1205;
constexpr int32_t kMarriageArrowLayer = 1211;
constexpr int32_t kMarriageRowSet = 22;
// The own side's and the candidate's side's first label block; each row a label and a value.
constexpr int32_t kOwnLabels = 3492375;
// A side takes eight ids in a row, so the own side runs from 3492375 to 3492382 and this one from
// 3492384 to 3492391. The next id, 3492392, is the label of the marriage button.
constexpr int32_t kCandidateLabels = 3492384;
// The six header tables run in parallel, and their index k also picks the flag in
// m_abMarriageSortDirection. Adding or moving a column means changing every one of them together,
// along with the loops that count to 6.
constexpr int32_t kMarriageHeaderIDs[6] = {PALACE_MARRIAGE_HEADER_NAME, 9828007, 9828008, 9828010, 9828011, 9828012};
constexpr int32_t kMarriageHeaderSets[6] = {203185, 203177, 203161, 203161, 203161, 203161};
constexpr int32_t kMarriageHeaderCaptions[6] = {3142173, 3142174, 3142175, 3142177, 3142178, 3142179};
constexpr int32_t kMarriageHeaderTexts[6] = {6714, 6715, 6716, 7942, 6726, 6724};
// Sort keys for BuildMarriageCandidateList, in column order and not in number order: the fourth
// column, sex, has key 8, while popularity and location have 6 and 7.
constexpr int32_t kMarriageHeaderKeys[6] = {2, 3, 4, 8, 6, 7};
// Per candidate: base + person id.
constexpr int32_t kMarriageTiny = 9878015;
// The sprite bases from kMarriageTiny on lie 50001 apart, so a person id must stay below that gap.
// Id 50001 on kMarriageTiny would give 9928016, which is already the drag portrait of person 0.
constexpr int32_t kMarriageDrag = 9928016;
constexpr int32_t kCandidateName = 3142181;
constexpr int32_t kCandidateStatus = 3192182;
constexpr int32_t kCandidateAge = 3242183;
constexpr int32_t kCandidateSex = 3342185;
constexpr int32_t kCandidatePopularity = 3392186;
constexpr int32_t kCandidateTurns = 9978017;
constexpr int32_t kCandidateArriving = 10028018;
constexpr int32_t kCandidateInArmy = 10078019;
constexpr int32_t kCandidateInCity = 10128020;
// The spouse cell of a person's set-5 row.
constexpr int32_t kSlotSpousePortrait = 1120091;
constexpr int32_t kSlotSpouseName = 2031779;
constexpr int32_t kSlotSpouseHeader = 7808701;
// Added to a person id, this gives the row UpdateMarriageSlots fills; person 12 has row 204064.
constexpr int32_t kSet5Row = 204052;
// The obstacle bits in the order the list names them, with their texts.
constexpr std::pair<int, int32_t> kObstacleTexts[] = {{0x2, 7364},  {0x4, 7365},  {0x8, 7366},
                                                      {0x10, 5868}, {0x20, 7363}, {0x40, 7362},
                                                      {0x80, 7367}, {0x100, 7368}};
constexpr uint32_t kMarriageCause = 0x400000;

constexpr const char* kMarriageOfferKey = "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_CONFIRM_MARRIAGE";

std::u16string MarriageNumber(int32_t n) { return palace_text::Format("%d", n); }
std::u16string MarriageTextOf(const CTextBlock* p) { return p ? std::u16string(p->GetText()) : std::u16string(); }
std::string MarriageSortName(const CPerson* p) { return p ? std::string(p->m_szCommonName) : std::string(); }

// Brask and Ozul are the variants that collect candidates and make rows for them. Pemra draws the
// panel and its headers but leaves the list unfilled, and Ulvo and Irda work with the ruler's
// family list instead.
bool MarriageRowsBuilt() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

}  // namespace

// Builds the fixed parts of the page once, all of them hidden; ShowMarriagePanel and
// ShowMarriagePanelSide bring them up later. The candidate rows are not made here but on demand in
// CreateMarriageRow.
void CDDDlgPalace::InitMarriageImagesAndSprites() {
  if (IsUlvoOrIrda()) {
    InitFamilyListSprites();
    return;
  }
  // True stands for ascending order. OnMarriageHeaderClick flips the flag before it sorts, so the
  // first click on a header gives the descending order.
  for (bool& b : m_abMarriageSortDirection) b = true;
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_marriage.BMP").c_str(), 205753,
                                PALACE_MARRIAGE_PANEL, 1, 1, 612, 390, kMarriagePanelLayer, true))
    p->SetVisible(false);
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgpalace_marriage_info_box.BMP").c_str(), 256288,
                                PALACE_MARRIAGE_INFO_BOX, 1, 1, 613, 566, kMarriagePanelLayer + 1, true))
    p->SetVisible(false);
  // Name, age, intelligence and popularity of each side: a label and a value a row.
  for (int32_t nSide = 0; nSide < 2; ++nSide) {
    // Label k has id nFirst + 2k and its value the id after it. For the own side's third row, k =
    // 2, that is 3492379 and 3492380 at y = 571 + 38 = 609. ShowMarriagePanelSide relies on this
    // even and odd pattern.
    const int32_t nFirst = nSide == 0 ? kOwnLabels : kCandidateLabels;
    const int32_t xLabel = nSide == 0 ? 683 : 810;
    for (int32_t k = 0; k < 4; ++k) {
      const CTextBlock* pTemplate = TextOfIndex(7754 + k);
      const int32_t y = 571 + 19 * k;
      if (CTextBlock* pLabel = NewTextBlockLike(nFirst + 2 * k, pTemplate, CPoint2i(xLabel, y))) {
        pLabel->m_nZ = 0x7FFF;
        SetHidden(pLabel, true);
      }
      // The name's value takes its look from the label template, while the three number values are
      // plain blocks. Whatever text the template brought along is emptied right below.
      CTextBlock* pValue = k == 0 ? NewTextBlockLike(nFirst + 2 * k + 1, pTemplate, CPoint2i(xLabel + 50, y))
                                  : NewTextBlock(nFirst + 2 * k + 1, 28, u"", CPoint2i(xLabel + 50, y));
      if (pValue) {
        pValue->SetText(u"");
        pValue->m_nZ = 0x7FFF;
        SetHidden(pValue, true);
      }
    }
  }
  // The candidate headers in a row, each at the previous one's right edge.
  int32_t x = 614;
  // A header that can't be made is skipped without moving x, so the next one closes the gap. The
  // rows read their column positions from these sprites later, which keeps texts and headers in
  // line.
  for (int32_t k = 0; k < 6; ++k) {
    CDDRolloverCmdBtn* p =
        NewRolloverCmb1(GetImageSet(kMarriageHeaderSets[k]), kMarriageHeaderIDs[k], x, 426, kMarriageButtonLayer, false,
                        CPoint2i(0, 0));
    if (!p) continue;
    p->SetVisible(false);
    // The header's own caption, so that it shows and hides with the header.
    CTextBlock* pCaption = DLG_CopyTextBlock(TextOfIndex(kMarriageHeaderTexts[k]), kMarriageHeaderCaptions[k]);
    // Kept on its plate: the last caption ran on over the panel's frame.
    if (pCaption) GAME_FitTextToWidth(pCaption, p->m_nWidth - 3, -1, 1);
    DLG_SetButtonCaptions(p, pCaption, pCaption, CPoint2i(3, 0));
    x += p->m_nWidth;
  }
  // Image sets are looked up before they are loaded, so a set that already exists under this id is
  // used again.
  if (!GetImageSet(256264))
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_uparrow_short.BMP").c_str(), 256264, 1, 3, true);
  if (!GetImageSet(256265))
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_dnarrow_short.BMP").c_str(), 256265, 1, 3, true);
  // The down arrow is made inside this branch because it stands directly below the up arrow and
  // needs its height.
  if (CDDRolloverCmdBtn* pUp =
          NewRolloverCmb1(GetImageSet(256264), PALACE_MARRIAGE_UP, 977, 445, kMarriageArrowLayer, false, CPoint2i(0, 0))) {
    pUp->SetVisible(false);
    if (CDDRolloverCmdBtn* pDown = NewRolloverCmb1(GetImageSet(256265), PALACE_MARRIAGE_DOWN, 977, 445 + pUp->m_nHeight,
                                                   kMarriageArrowLayer, false, CPoint2i(0, 0)))
      pDown->SetVisible(false);
  }
  if (!GetImageSet(kMarriageRowSet))
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_medium.BMP").c_str(), kMarriageRowSet, 1, 3, true);
  // Pemra offers no marriages from its page.
  if (GAME_GetVariant() == EGameVariant::Pemra) return;
  CDDImageSet* pOkCells = GetImageSet(15);
  if (!pOkCells) pOkCells = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), 15, 1, 3, true);
  // Without this button, as on Pemra, OnMarriagePageClick returns at its null test and no offer
  // can start from the page.
  if (CDDRolloverCmdBtn* pButton =
          NewRolloverCmb1(pOkCells, PALACE_MARRIAGE_BUTTON, 890, 655, kMarriageButtonLayer, false, CPoint2i(0, 0))) {
    DLG_SetButtonLabel(pButton, "LOCALTEXT_CMN_BTN_OK_LABEL", 3492392, CPoint2i(0, 3));
    pButton->SetVisible(false);
  }
}

// Opens the page in a fixed order: the old rows are hidden while the old list still names them,
// the selection and scroll position are reset, and then ShowMarriagePanel builds the new list and
// shows it. The return value is false in every case.
bool CDDDlgPalace::ShowMarriagePage() {
  BeginPageOpening(0, true);
  FillMarriageCandidateRows(false);
  ShowForeignNationPanel(false, false);
  ShowPersonList(true);
  for (int32_t nID = 3091509; nID <= 3091524; ++nID) SetHidden(GetTextBlock(nID), true);
  m_nMarriageListTop = 0;
  ShowCityList(false);
  m_lstCandidateSelection.RemoveAll();
  // The old index is kept before the reset, so that the row chosen last is still known once
  // nothing is selected.
  m_nPreviousCandidateIndex = m_nCandidateIndex;
  m_nCandidateIndex = -1;
  if (IsUlvoOrIrda()) {
    // The family list has to be built and sorted before ShowMarriagePanel, which shows it through
    // ShowFamilyList on Ulvo and Irda.
    BuildRulersFamilyList(m_pPlayerNation);
    SortRulersFamily(m_nFamilySortKey);
  }
  ShowMarriagePanel(true);
  LayoutMarriageCandidateRows();
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  OpenPageHelpOnce(HELP_CONTEXT_PALACE_MARRIAGE, 11);
  return false;
}

// Shows or hides the whole page. Both directions scroll the list to its top and hide the marriage
// button. Hiding also gives up the picked flag, both portraits and the panel's labels.
void CDDDlgPalace::ShowMarriagePanel(bool bShow) {
  ShowSprite(GetSprite(PALACE_MARRIAGE_PANEL), bShow);
  ShowSprite(GetSprite(PALACE_MARRIAGE_UP), bShow);
  ShowSprite(GetSprite(PALACE_MARRIAGE_DOWN), bShow);
  for (int32_t nID : kMarriageHeaderIDs) ShowSprite(GetSprite(nID), bShow);
  ShowSprite(GetSprite(PALACE_MARRIAGE_INFO_BOX), bShow);
  m_nMarriageListTop = 0;
  if (!IsUlvoOrIrda()) ShowNationStrip(bShow);
  else ShowFamilyList(bShow);
  FillMarriageCandidateRows(bShow);
  if (!bShow) {
    m_nPreviousNationFlagID = m_nSelectedNationFlagID;
    // The flag is set back to its normal column while its id is still at hand; the next line gives
    // the id up. With -1 in place, the next list falls back on the player's own nation if that is
    // the selected one.
    if (CDDSprite* pFlag = GetSprite(m_nSelectedNationFlagID)) pFlag->SetColumn(0);
    m_nSelectedNationFlagID = -1;
    ShowSprite(GetSprite(PALACE_MARRIAGE_OWN_PORTRAIT), false);
    ShowSprite(GetSprite(PALACE_MARRIAGE_CANDIDATE_PORTRAIT), false);
    // 3492392 is left out because it is the button's label. ShowMarriagePanelSide brings back just
    // the ids of the two label blocks, so a label hidden here would not be shown again by it.
    for (int32_t nID = 3492374; nID <= 3492392; ++nID)
      if (nID != 3492392) SetHidden(GetTextBlock(nID), true);
    ShowSelectionHighlights(false);
  }
  // The button stays hidden even when the page opens. OnMarriagePageClick shows it once both sides
  // of the panel have a portrait.
  ShowSprite(GetSprite(PALACE_MARRIAGE_BUTTON), false);
}

// Collects the marriageable persons of one nation and sorts them by the given key. The nation
// comes from the picked flag, or without a flag from the player's own nation if that is selected;
// otherwise the list stays empty. Rows on screen must be hidden before the list changes, since
// they are found through its entries.
void CDDDlgPalace::BuildMarriageCandidateList(int32_t nSortKey) {
  if (!MarriageRowsBuilt()) return;
  CCampaignData* pCampaign = Campaign();
  const int32_t nPlayerID = m_pPlayerNation ? m_pPlayerNation->m_nID : -1;
  int32_t nNationID = -1;
  if (m_nSelectedNationFlagID == -1) {
    if (m_nSelectedNationID == nPlayerID && nPlayerID != -1) {
      // No flag picked: the player's own nation, whose flag becomes the selection.
      nNationID = nPlayerID;
      m_nPreviousNationFlagID = m_nSelectedNationFlagID;
      // A flag's sprite id is the base plus the nation id, and the branch below turns it back by
      // subtraction. Column 2 is the picked look.
      m_nSelectedNationFlagID = PALACE_BASE_NATION_FLAG + nPlayerID;
      if (CDDSprite* pFlag = GetSprite(m_nSelectedNationFlagID)) pFlag->SetColumn(2);
    }
  } else {
    nNationID = m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG;
  }
  m_lstMarriageCandidates.Clear(false);
  if (pCampaign && nNationID != -1)
    for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
      // Persons are reached through the castles of the nation, and special castles are left out.
      if (!pCastle || pCastle->GetNationID() != nNationID || pCastle->IsSpecialCastle()) continue;
      CPersonList found;
      pCastle->CollectPersons(found, false, true, 0, true, false, true, false);
      // The list found is new for every castle, so one person can turn up under two of them. The
      // Contains test keeps him from being listed twice, which would give two entries to one row
      // sprite.
      for (CPerson* p : found.m_lstPersons)
        if (p && p->IsMarriageable() && !m_lstMarriageCandidates.Contains(p)) m_lstMarriageCandidates.AddTail(p);
    }
  // The key's direction flag decides the order.
  int32_t nKeyIndex = 0;
  // A key that is in none of the columns leaves index 0, the direction of the name column.
  for (int32_t k = 0; k < 6; ++k)
    if (kMarriageHeaderKeys[k] == nSortKey) nKeyIndex = k;
  const bool bUp = m_abMarriageSortDirection[nKeyIndex];
  // Turns a column into a number for the comparison. An unknown key gives 0 for everybody, and as
  // the list's sort is stable, the persons then stay in the order they were collected.
  auto value = [nSortKey](const CPerson* p) -> int64_t {
    switch (nSortKey) {
      // The status column sorts by the job flag's number and not by the text shown, so the order
      // of the words on screen needn't be alphabetical.
      case 3: return p->m_dwJobFlag;
      case 4: return p->GetAge(p->GetCurrentYear());
      case 6: return p->GetPopularity(false);
      // Busy persons count as 0 and free ones as 1. Ascending order therefore puts someone with
      // three turns left before someone with none.
      case 7: return p->m_nBusyTurns > 0 ? 0 : 1;
      case 8: return p->m_bMale ? 1 : 0;
      default: return 0;
    }
  };
  // Both directions use a strict comparison. Negating the ascending test for the descending order
  // would call equal persons smaller than one another, which a sort must not be given.
  m_lstMarriageCandidates.m_lstPersons.sort([&](const CPerson* a, const CPerson* b) {
    if (nSortKey == 2) return bUp ? MarriageSortName(a) < MarriageSortName(b) : MarriageSortName(a) > MarriageSortName(b);
    return bUp ? value(a) < value(b) : value(a) > value(b);
  });
  m_nMarriageSortKey = nSortKey;
  // This places the rows that exist already. Rows for persons new to the list are made afterwards
  // by FillMarriageCandidateRows.
  LayoutMarriageCandidateRows();
}

// Limits the scroll position and stacks the six rows in view below the name header. A listed
// person without a row sprite still counts for the window but takes up no height.
void CDDDlgPalace::LayoutMarriageCandidateRows() {
  if (IsUlvoOrIrda()) {
    LayoutFamilyRows();
    return;
  }
  const int32_t nCount = m_lstMarriageCandidates.GetCount();
  // With ten candidates the top can be at most 4, which shows entries 4 to 9; a step down from 0
  // to 6 ends there and a step up from 4 to -2 ends at 0. The test for fewer than seven also keeps
  // the clamp's upper limit from falling below its lower one.
  m_nMarriageListTop = nCount < 7 ? 0 : std::clamp(m_nMarriageListTop, 0, nCount - 6);
  if (!GetImageSet(kMarriageRowSet))
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_medium.BMP").c_str(), kMarriageRowSet, 1, 3, true);
  const CDDSprite* pHeader = GetSprite(PALACE_MARRIAGE_HEADER_NAME);
  const int32_t x = pHeader ? pHeader->m_nX : 614;
  int32_t y = pHeader ? pHeader->m_nY + pHeader->m_nHeight : 446;
  int32_t i = 0;
  for (CPerson* p : m_lstMarriageCandidates.m_lstPersons) {
    if (i >= m_nMarriageListTop && i < m_nMarriageListTop + 6)
      if (CDDSprite* pRow = p ? GetSprite(PALACE_BASE_MARRIAGE_ROW + p->m_nID) : nullptr) {
        pRow->SetPosition(x, y, false);
        y += std::max(1, pRow->m_nHeight);
      }
    ++i;
  }
  UpdateMarriageCandidateVisibility();
}

// Shows the rows in the window and hides the rest, without touching their texts or icons.
void CDDDlgPalace::UpdateMarriageCandidateVisibility() {
  if (IsUlvoOrIrda()) {
    UpdateFamilyRowVisibility();
    return;
  }
  int32_t i = 0;
  // The list outlives the panel, so the rows depend on the panel being visible. A call after the
  // page has closed hides them and doesn't put them over another page.
  const bool bPanel = IsVisibleSprite(PALACE_MARRIAGE_PANEL);
  for (CPerson* p : m_lstMarriageCandidates.m_lstPersons) {
    // The index agrees with the one in FillMarriageCandidateRows because
    // BuildMarriageCandidateList adds no null entries; that method doesn't count them, while this
    // loop does.
    if (p) ShowSprite(GetSprite(PALACE_BASE_MARRIAGE_ROW + p->m_nID),
                      bPanel && i >= m_nMarriageListTop && i < m_nMarriageListTop + 6);
    ++i;
  }
}

// A sprite that doesn't exist counts as not visible, so callers need no null test of their own.
bool CDDDlgPalace::IsVisibleSprite(int32_t nID) const {
  const CDDSprite* p = GetSprite(nID);
  return p && p->IsVisible();
}

// Makes the sprites and text blocks for one candidate, all hidden and without text.
// FillMarriageCandidateRows fills in the figures and decides what is seen.
CDDSprite* CDDDlgPalace::CreateMarriageRow(CPerson* pPerson) {
  if (!pPerson || !MarriageRowsBuilt()) return nullptr;
  const int32_t nPerson = pPerson->m_nID;
  // A row is made once per person and found again by its id, so calling this for every refill
  // costs nothing and creates no second set of parts.
  if (CDDSprite* pRow = GetSprite(PALACE_BASE_MARRIAGE_ROW + nPerson)) return pRow;
  CDDImageSet* pSet = GetImageSet(kMarriageRowSet);
  CDDRolloverCmdBtn* pRow = NewRolloverCmb1(pSet, PALACE_BASE_MARRIAGE_ROW + nPerson, 0, 0, 20, true, CPoint2i(0, 0));
  if (!pRow) return nullptr;
  pRow->SetVisible(false);
  TagSprite(pRow->m_nID, nPerson);
  if (CDDSprite* pTiny = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pPerson)), kMarriageTiny + nPerson, 1, 1, 1)) {
    TagSprite(pTiny->m_nID, nPerson);
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
      SetSpriteTooltip(pTiny, pTip, 2, 744);
  }
  // Unlike the tiny portrait, this sprite has no row as its parent, so it doesn't move along with
  // the row.
  if (CDDSprite* pDrag = NewSprite2(GetImageSet(LoadMiniPortrait(pPerson)), kMarriageDrag + nPerson, 0, 0, 32667)) {
    TagSprite(pDrag->m_nID, nPerson);
    pDrag->SetVisible(false);
  }
  // The texts belong to the dialog and not to the row. Moving or hiding the row leaves them where
  // they are, so FillMarriageCandidateRows has to place and hide them one by one.
  for (int32_t nBase : {kCandidateName, kCandidateStatus, kCandidateAge, kCandidateSex, kCandidatePopularity})
    if (CTextBlock* p = NewTextBlock(nBase + nPerson, nBase == kCandidateName || nBase == kCandidateStatus ? 0 : 28,
                                     u"", CPoint2i(0, 0))) {
      p->m_nZ = kMarriageButtonLayer + 2;
      SetHidden(p, true);
    }
  const CDDSprite* pLocationHeader = GetSprite(9828012);
  // Children of a row are placed relative to it, and the rows start where the name header does, at
  // 614. Subtracting that turns the location header's position into one inside the row.
  const int32_t xIcon = pLocationHeader ? pLocationHeader->m_nX - 614 : 0;
  const int32_t anIconSets[3] = {203111, 203113, 203112};
  const int32_t anIcons[3] = {kCandidateArriving, kCandidateInArmy, kCandidateInCity};
  // All three icons are made at the same spot, since at most one is shown at a time. They wait at
  // depth -5 and are raised to 5 when needed.
  for (int32_t k = 0; k < 3; ++k)
    if (CDDSprite* pIcon = NewSprite2(pRow, GetImageSet(anIconSets[k]), anIcons[k] + nPerson, xIcon, 0, -5))
      pIcon->SetVisible(false);
  if (CDDSprite* pTurns = NewSprite2(pRow, GetImageSet(205734), kCandidateTurns + nPerson, xIcon + 15, 0, -5)) {
    // The caption starts out empty and gets the number of turns on each refill that shows it.
    pTurns->SetCaption(NewPortraitCaption(*pTurns, u"", 28, CPoint2i(0, 0)));
    pTurns->SetVisible(false);
  }
  return pRow;
}

// With true, this rebuilds the list, makes the rows it lacks and shows the six in view. With
// false, it hides all rows, texts and icons of the present list. Callers that change nation or
// order call it with false first, because a person dropped from the list can't be hidden through
// it any more.
void CDDDlgPalace::FillMarriageCandidateRows(bool bShow) {
  if (bShow) BuildMarriageCandidateList(m_nMarriageSortKey);
  CCampaignData* pCampaign = Campaign();
  const CDDSprite* pHeader = GetSprite(PALACE_MARRIAGE_HEADER_NAME);
  const int32_t x = pHeader ? pHeader->m_nX : 614;
  int32_t y = pHeader ? pHeader->m_nY + pHeader->m_nHeight : 446;
  // The list of selected candidates is used for its first entry alone, and front() may not be
  // called on an empty list. -1 then matches no row.
  const int32_t nSelected = m_lstCandidateSelection.IsEmpty() ? -1 : m_lstCandidateSelection.m_lstValues.front();
  int32_t i = 0;
  for (CPerson* pPerson : m_lstMarriageCandidates.m_lstPersons) {
    if (!pPerson) continue;
    const int32_t nPerson = pPerson->m_nID;
    CDDSprite* pRow = bShow ? CreateMarriageRow(pPerson) : GetSprite(PALACE_BASE_MARRIAGE_ROW + nPerson);
    // With the top at 4, entries 4 to 9 are visible. The index moves on before the null test
    // below, so a person without a row still takes a place in the window.
    const bool bVisible = bShow && pRow && i >= m_nMarriageListTop && i < m_nMarriageListTop + 6;
    ++i;
    if (!pRow) continue;
    const bool bMarried = pPerson->m_nSpouseID != -1;
    // Married persons stay in view but dimmed. The translucent flag does more than change the
    // look: OnMarriagePageMouseDown reads it to refuse the press.
    pRow->SetTranslucent(bMarried, false);
    pRow->SetAlpha(bMarried ? 0.5f : 1.0f);
    // This must come after the translucency is set, because the flag is read back here; a married
    // person isn't shown as selected even if his id still is.
    pRow->SetColumn(nPerson == nSelected && !(pRow->m_dwFlags & RF_TRANSLUCENT) ? 2 : 0);
    pRow->SetVisible(bVisible);
    // Everything is hidden first and the fitting parts are shown again below. Otherwise someone
    // who has gone from the army to a city would keep both icons.
    for (int32_t nBase : {kCandidateName, kCandidateStatus, kCandidateAge, kCandidateSex, kCandidatePopularity})
      SetHidden(GetTextBlock(nBase + nPerson), true);
    for (int32_t nBase : {kCandidateArriving, kCandidateInArmy, kCandidateInCity, kCandidateTurns})
      if (CDDSprite* p = GetSprite(nBase + nPerson)) {
        p->SetVisible(false);
        p->SetZOrder(-5);
      }
    if (!bVisible) continue;
    pRow->SetPosition(x, y, false);
    // The texts: each column under its header, fitted to the header's width.
    const int32_t nYear = pPerson->GetCurrentYear();
    // The texts, the id bases and the headers are matched by index, so the three arrays must stay
    // in the same order. The sixth column has no text here; it holds the location icons.
    const std::u16string aTexts[5] = {
        pPerson->GetDisplayName(),
        MarriageTextOf(TextOfIndex(GAME_GetPersonStatusTextId(pPerson, pCampaign))),
        MarriageNumber(pPerson->GetAge(nYear)),
        MarriageTextOf(DLG_GetTextBlockByTag(pPerson->m_bMale ? "LOCALTEXT_STD_MALE_ABBREVIATION"
                                                              : "LOCALTEXT_STD_FEMALE_ABBREVIATION")),
        MarriageNumber(pPerson->GetPopularity(false))};
    const int32_t anBases[5] = {kCandidateName, kCandidateStatus, kCandidateAge, kCandidateSex, kCandidatePopularity};
    const int32_t anHeaders[5] = {PALACE_MARRIAGE_HEADER_NAME, 9828007, 9828008, 9828010, 9828011};
    for (int32_t k = 0; k < 5; ++k) {
      CTextBlock* p = GetTextBlock(anBases[k] + nPerson);
      if (!p) continue;
      const CDDSprite* pColumn = GetSprite(anHeaders[k]);
      p->SetText(aTexts[k].c_str());
      // The name starts 20 to the right to clear the tiny portrait, the other texts 3. With the
      // name header at 614 the name stands at 634, and its width is cut by the same 20 below.
      p->m_nX = (pColumn ? pColumn->m_nX : x) + (k == 0 ? 20 : 3);
      p->m_nY = y + 3;
      // Name and status can be of any length and are shortened to their column. Age, sex and
      // popularity are short and are left as they are.
      if (k <= 1 && pColumn) GAME_FitTextToWidth(p, pColumn->m_nWidth - (k == 0 ? 20 : 0), -1, 1);
      SetHidden(p, false);
    }
    // Where the person is: only for the player's own persons and castles he spies on.
    CCastle* pBase = pPerson->GetBaseCastle();
    const bool bOwn = m_pPlayerNation && pPerson->m_nNationID == m_pPlayerNation->m_nID;
    // A person may have no base castle, hence the null test. A foreign person without one gets no
    // icon.
    if (bOwn || (pBase && pBase->IsSpiedOnByNation(m_pPlayerNation))) {
      const EPersonLocation eWhere = LocationOfPerson(pPerson);
      // Whoever is neither arriving nor with an army is shown as in a city.
      const int32_t nIcon = eWhere == EPersonLocation::Arriving ? kCandidateArriving
                            : eWhere == EPersonLocation::InArmy ? kCandidateInArmy
                                                                : kCandidateInCity;
      // The number of turns goes with the arriving icon alone, 15 to the right of it.
      if (eWhere == EPersonLocation::Arriving) {
        if (CDDSprite* pTurns = GetSprite(kCandidateTurns + nPerson)) {
          if (CTextBlock* pCaption = pTurns->GetCaption()) pCaption->SetText(MarriageNumber(pPerson->m_nBusyTurns).c_str());
          pTurns->SetZOrder(5);
          pTurns->SetVisible(true);
        }
      }
      if (CDDSprite* p = GetSprite(nIcon + nPerson)) {
        p->SetZOrder(5);
        p->SetVisible(true);
      }
    }
    // Visible rows alone reach this line, so the first one in the window stands right below the
    // header however far the list is scrolled. The minimum of 1 keeps rows moving down even with
    // an image of no height.
    y += std::max(1, pRow->m_nHeight);
  }
}

// One side of the marriage panel: the person's small portrait and four figures, or none.
void CDDDlgPalace::ShowMarriagePanelSide(CPerson* pPerson, bool bCandidate, bool bKeepEmpty) {
  const int32_t nPortrait = bCandidate ? PALACE_MARRIAGE_CANDIDATE_PORTRAIT : PALACE_MARRIAGE_OWN_PORTRAIT;
  const int32_t nFirst = bCandidate ? kCandidateLabels : kOwnLabels;
  if (!pPerson) {
    ShowSprite(GetSprite(nPortrait), false);
    for (int32_t k = 0; k < 8; ++k) {
      CTextBlock* p = GetTextBlock(nFirst + k);
      // Two kinds of empty side: with bKeepEmpty the values, which have the odd indices, are
      // cleared and the labels stay as they were; without it all eight blocks are hidden.
      if (bKeepEmpty) {
        if (k % 2 == 1 && p) p->SetText(u"");
      } else {
        SetHidden(p, true);
      }
    }
    return;
  }
  // The portrait sprite shows this person's small portrait: made again for another person.
  CDDSprite* pPortrait = GetSprite(nPortrait);
  // The sprite's tag holds the id of the person it was made for. For the same person it is kept
  // and shown again; for another it is deleted, and the pointer is cleared so that the branch
  // below makes a new one.
  if (pPortrait && GetSpriteTag(nPortrait) != pPerson->m_nID) {
    DeleteSprite(nPortrait);
    pPortrait = nullptr;
  }
  if (!pPortrait) {
    pPortrait = NewSprite2WithText(GetImageSet(LoadSmallPortrait(pPerson)), nPortrait, pPerson->GetShortDisplayName(), 30,
                                   bCandidate ? 929 : 615, 575, kMarriageButtonLayer + 3, CPoint2i(0, 0), true);
    if (pPortrait) TagSprite(nPortrait, pPerson->m_nID);
  }
  ShowSprite(pPortrait, true);
  // The order must match the four label rows set up in InitMarriageImagesAndSprites: name, age,
  // intelligence, popularity.
  const std::u16string aValues[4] = {pPerson->GetDisplayName(), MarriageNumber(pPerson->GetAge(pPerson->GetCurrentYear())),
                                     MarriageNumber(pPerson->GetIntelligence(true)),
                                     MarriageNumber(pPerson->GetPopularity(false))};
  for (int32_t k = 0; k < 4; ++k) {
    if (CTextBlock* pValue = GetTextBlock(nFirst + 2 * k + 1)) {
      pValue->SetText(aValues[k].c_str());
      // The own name starts at 683 + 50 = 733, so a width of 65 ends it at 798, short of the
      // candidate's labels at 810.
      if (k == 0) GAME_FitTextToWidth(pValue, 65, -1, 1);
      SetHidden(pValue, false);
    }
    SetHidden(GetTextBlock(nFirst + 2 * k), false);
  }
}

// Shows the selected person of the person list on the own side. He must still be in m_lstPersons,
// and a negative first row means that no person is selected. Without a match the side is hidden,
// but m_nSelectedPersonID keeps its old value.
void CDDDlgPalace::ShowMarriagePanelPerson() {
  CPerson* pOwn = nullptr;
  if (!m_lstSelectedPersonIDs.IsEmpty() &&
      (m_lstSelectedRows.IsEmpty() || m_lstSelectedRows.m_lstValues.front() >= 0)) {
    const int32_t nID = m_lstSelectedPersonIDs.m_lstValues.front();
    for (CPerson* p : m_lstPersons.m_lstPersons)
      if (p && p->m_nID == nID) pOwn = p;
  }
  ShowMarriagePanelSide(pOwn, false, false);
  if (pOwn) m_nSelectedPersonID = pOwn->m_nID;
}

void CDDDlgPalace::ShowMarriagePanelCandidate() {
  // With nothing selected the labels go as well, unlike the case further down.
  if (m_lstCandidateSelection.IsEmpty()) {
    ShowMarriagePanelSide(nullptr, true, false);
    return;
  }
  CPerson* pCandidate = nullptr;
  const int32_t nID = m_lstCandidateSelection.m_lstValues.front();
  for (CPerson* p : m_lstMarriageCandidates.m_lstPersons)
    if (p && p->m_nID == nID) pCandidate = p;
  // A selected candidate who is no longer listed leaves the side's labels with empty figures.
  ShowMarriagePanelSide(pCandidate, true, true);
}

// Sorts by the header that is pressed, going by its column and not by the mouse position.
// OnMarriagePageMouseDown sets column 2, so this must run before the release puts the headers
// back.
void CDDDlgPalace::OnMarriageHeaderClick(const CPoint2i&) {
  if (!MarriageRowsBuilt()) return;
  for (int32_t k = 0; k < 6; ++k) {
    CDDSprite* pHeader = GetSprite(kMarriageHeaderIDs[k]);
    if (!pHeader || pHeader->GetColumn() != 2) continue;
    // The new direction is worked out before the reset, which would overwrite the old one. A
    // header clicked twice in a row goes to descending and back to ascending, while a click on
    // another header starts that one at descending.
    const bool bToggled = !m_abMarriageSortDirection[k];
    for (bool& b : m_abMarriageSortDirection) b = true;
    m_abMarriageSortDirection[k] = bToggled;
    // The wait is framed by this cursor and the PopCursor below; a return added between them would
    // leave the cursor in place.
    GAME_SetCursorStyle(2, true);
    FillMarriageCandidateRows(false);
    m_nMarriageSortKey = kMarriageHeaderKeys[k];
    FillMarriageCandidateRows(true);
    ShowMarriagePanelPerson();
    ShowMarriagePanelCandidate();
    if (g_pRenderer) g_pRenderer->PopCursor();
    return;
  }
}

// Handles the press: buttons and headers only take on their pressed look and act on release, while
// candidates and flags are selected at once.
void CDDDlgPalace::OnMarriagePageMouseDown(uint32_t dwKeyFlags, const CPoint2i& pt) {
  auto press = [&](int32_t nID) {
    if (CDDSprite* p = HitSprite(nID, pt)) {
      p->SetColumn(2);
      return true;
    }
    return false;
  };
  bool bPressed = false;
  // The press is written to the left of the or, so that it is tried for every sprite. The other
  // way round, the first hit would stop the remaining ones from being tested.
  for (int32_t nID : {PALACE_SPRITE_PERSON_UP, PALACE_SPRITE_PERSON_DOWN, PALACE_MARRIAGE_UP, PALACE_MARRIAGE_DOWN,
                      palace_diplomacy::kStripBack, palace_diplomacy::kStripForward, PALACE_MARRIAGE_BUTTON})
    bPressed = press(nID) || bPressed;
  for (int32_t nID : kMarriageHeaderIDs) bPressed = press(nID) || bPressed;
  // The rows are tested when no button or header took the press, so one that overlaps them wins.
  if (!bPressed) {
    int32_t nIndex = 0;
    for (CPerson* p : m_lstMarriageCandidates.m_lstPersons) {
      CDDSprite* pRow = p ? HitSprite(PALACE_BASE_MARRIAGE_ROW + p->m_nID, pt) : nullptr;
      // Dimmed rows, those of married persons, can't be selected.
      if (pRow && !(pRow->m_dwFlags & RF_TRANSLUCENT)) {
        if (m_nCandidateIndex == nIndex) m_nPreviousCandidateIndex = nIndex;
        m_nCandidateIndex = nIndex;
        m_lstCandidateSelection.RemoveAll();
        m_lstCandidateSelection.AddTail(p->m_nID);
        // This refill rebuilds the very list the loop runs over. Neither p nor the loop may be
        // used afterwards, which is why the id is stored before it and the break follows.
        FillMarriageCandidateRows(true);
        RefreshPage(true, false);
        break;
      }
      ++nIndex;
    }
  }
  // Pressing the flag already picked changes nothing. For a new flag the old rows are hidden
  // before the selection changes, then the candidate side is emptied and the new nation's list
  // starts at its top.
  if (CDDSprite* pFlag = HitNationFlag(pt); pFlag && pFlag->m_nID != m_nSelectedNationFlagID) {
    FillMarriageCandidateRows(false);
    m_nPreviousNationFlagID = m_nSelectedNationFlagID;
    if (CDDSprite* pOld = GetSprite(m_nSelectedNationFlagID)) pOld->SetColumn(0);
    m_nSelectedNationFlagID = pFlag->m_nID;
    pFlag->SetColumn(2);
    m_lstCandidateSelection.RemoveAll();
    m_nCandidateIndex = -1;
    ShowSprite(GetSprite(PALACE_MARRIAGE_CANDIDATE_PORTRAIT), false);
    ShowMarriagePanelCandidate();
    m_nMarriageListTop = 0;
    FillMarriageCandidateRows(true);
  }
  ShowSelectionHighlights(true);
  OnMainPageLButtonDown(dwKeyFlags, pt);
}

// Handles the release. The pressed states live in the sprites' columns, so each is read before it
// is reset, and the panel is refreshed before the marriage button is judged.
void CDDDlgPalace::OnMarriagePageClick(const CPoint2i& pt) {
  OnMarriageHeaderClick(pt);
  // The arrows step the list on their release.
  const bool bUp = IsDownSprite(PALACE_MARRIAGE_UP);
  // Both arrows are read before the loop below sets them back to column 0; afterwards there would
  // be nothing left to tell that one was pressed.
  const bool bDown = IsDownSprite(PALACE_MARRIAGE_DOWN);
  for (int32_t nID : {PALACE_MARRIAGE_UP, PALACE_MARRIAGE_DOWN})
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  for (int32_t nID : kMarriageHeaderIDs)
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  if (bUp || bDown) {
    // The step may lead past either end of the list. LayoutMarriageCandidateRows brings the
    // position back into range before the rows are filled.
    m_nMarriageListTop += bUp ? -6 : 6;
    LayoutMarriageCandidateRows();
    FillMarriageCandidateRows(true);
  }
  for (int32_t nID : {palace_diplomacy::kStripBack, palace_diplomacy::kStripForward})
    if (CDDSprite* p = GetSprite(nID); p && p->GetColumn() == 2) {
      p->SetColumn(0);
      // A strip that is still moving isn't started again, but its button is released all the same.
      if (!m_bStripScrolling) StartNationStripScroll(nID == palace_diplomacy::kStripBack ? -6 : 6);
    }
  // The person list: the release finishes a row's selection and steps the page buttons.
  OnPersonListLButtonUp(pt);
  // Both sides are refreshed after the person list has finished its selection, and the visible
  // portraits then decide about the button.
  ShowMarriagePanelPerson();
  ShowMarriagePanelCandidate();
  for (int32_t nID = 7808658; nID <= 7808703; ++nID)
    if (CDDSprite* p = GetSprite(nID); p && p->GetColumn() == 2) p->SetColumn(0);
  const bool bBothShown =
      IsVisibleSprite(PALACE_MARRIAGE_OWN_PORTRAIT) && IsVisibleSprite(PALACE_MARRIAGE_CANDIDATE_PORTRAIT);
  CDDSprite* pButton = GetSprite(PALACE_MARRIAGE_BUTTON);
  ShowSprite(pButton, bBothShown);
  // Column 2 says that the press began on the button. A button shown just now still has its normal
  // column and so can't start an offer on the release that completed the pair.
  if (!pButton || pButton->GetColumn() != 2) return;
  pButton->SetColumn(0);
  // Letting go outside the button cancels the offer. The column is reset before this test, so the
  // button doesn't stay pressed.
  if (!bBothShown || !pButton->HitTest(pt, true, false, false)) return;
  CPerson* pCandidate = nullptr;
  CPerson* pOwn = nullptr;
  const int32_t nCandidateID = m_lstCandidateSelection.IsEmpty() ? -1 : m_lstCandidateSelection.m_lstValues.front();
  const int32_t nOwnID = m_lstSelectedPersonIDs.IsEmpty() ? -1 : m_lstSelectedPersonIDs.m_lstValues.front();
  // The ids are turned back into persons through the lists now in use. If either one has left his
  // list, nothing is offered.
  for (CPerson* p : m_lstMarriageCandidates.m_lstPersons)
    if (p && p->m_nID == nCandidateID) pCandidate = p;
  for (CPerson* p : m_lstPersons.m_lstPersons)
    if (p && p->m_nID == nOwnID) pOwn = p;
  // The limit on marriage ties is switched on for Irda and off for the others.
  if (pCandidate && pOwn) CheckAndOfferMarriage(pOwn, pCandidate, GAME_GetVariant() == EGameVariant::Irda);
}

bool CDDDlgPalace::IsDownSprite(int32_t nID) const {
  const CDDSprite* p = GetSprite(nID);
  return p && p->GetColumn() == 2;
}

// Turns the obstacle bits into the texts of the message: a heading, then one line per bit in the
// table's order. 0x24, which is 0x4 and 0x20, gives 7360, 7365 and 7363. An empty result means
// that nothing stands in the way.
std::vector<int32_t> CDDDlgPalace::MarriageObstacleTexts(int nObstacles) {
  std::vector<int32_t> texts;
  // 0x1FE covers exactly the eight bits of the table. A value with bit 0x1 alone counts as no
  // obstacle here, and a new bit needs both this mask and the table extended.
  if (!(nObstacles & 0x1FE)) return texts;
  texts.push_back(7360);
  for (const auto& [nBit, nText] : kObstacleTexts)
    if (nObstacles & nBit) texts.push_back(nText);
  return texts;
}

// Goes through the checks in order and stops at the first that fails, with its own message:
// personal obstacles, two rulers, the other nation's foreign policy switch, the ties limit. If all
// pass, the offer dialog opens and OnMarriageAnswered takes over with its answer.
void CDDDlgPalace::CheckAndOfferMarriage(CPerson* pOwn, CPerson* pCandidate, bool bTiesRule) {
  if (!pOwn || !pCandidate) return;
  const std::vector<int32_t> obstacles = MarriageObstacleTexts(pOwn->GetMarriageObstacles(pCandidate));
  if (!obstacles.empty()) {
    CIntList texts;
    for (int32_t n : obstacles) texts.AddTail(n);
    auto* pList = new CDDDlgClickableImage("images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(213, 171), texts,
                                          CPoint2i(65, 35));
    pList->m_nID = 7360;
    SetChildDialog(pList);
    return;
  }
  if (pOwn->IsRuler() && pCandidate->IsRuler()) {
    ShowNotice(5677, CPoint2i(50, 50), false, false);
    return;
  }
  CNation* pTheirs = pCandidate->GetNation();
  // A candidate without a nation passes this check and the next one; OnMarriageAnswered gives up
  // on such a pair later.
  if (pTheirs && !pTheirs->m_bForeignPolicySwitch) {
    ShowNotice(5839, CPoint2i(50, 50), false, false);
    return;
  }
  // Irda's court offers no more marriages to the fourth nation once six of its family are wed there.
  constexpr int32_t kTiesNation = 4;
  constexpr int kMostTies = 6;
  if (bTiesRule && pTheirs && pTheirs->m_nID == kTiesNation) {
    // Five ties still allow an offer and six don't. Without a player nation there is nothing to
    // count, and the offer is refused as well.
    if (!m_pPlayerNation || m_pPlayerNation->CountMarriageTiesWith(pTheirs) >= kMostTies) {
      ShowNotice(5840, CPoint2i(50, 50), false, false);
      return;
    }
  }
  // Only the own person's sex is looked at; the candidate takes the other place.
  CPerson* pMan = pOwn->m_bMale ? pOwn : pCandidate;
  CPerson* pWoman = pMan == pOwn ? pCandidate : pOwn;
  const std::string strPicture = FILE_AddVariantFolder("images\\wrld\\dlg_marriage_interface.BMP");
  auto* pOffer = new CDlgMarriageOffer(pMan, pWoman, 0, kMarriageOfferKey, strPicture.c_str(), m_pWorldMode);
  pOffer->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kMarriageOfferKey) : -1;
  // Entry 0 is the candidate and entry 1 the own person, and OnMarriageAnswered reads them in that
  // order. Ids are kept instead of pointers, so that both are looked up again when the answer
  // comes.
  m_anOwnerData[0] = pCandidate->m_nID;
  m_anOwnerData[1] = pOwn->m_nID;
  SetChildDialog(pOffer);
}

// Tells the offer from the other child dialogs of the page, such as the obstacle list, by its
// type. Without a child the answer is false.
bool CDDDlgPalace::IsMarriageOffer(const CDDDialog* pChild) {
  return pChild && dynamic_cast<const CDlgMarriageOffer*>(pChild) != nullptr;
}

void CDDDlgPalace::BuildRulersFamilyList(CNation* pNation) { CollectRulersFamily(pNation, m_lstRulersFamily); }

// Enters or clears the spouse in the rows of both persons. For 12 and 40, row 12 gets 40 and row
// 40 gets 12; a person without such a row is skipped. The cell's parts are filled but left hidden.
void CDDDlgPalace::UpdateMarriageSlots(int32_t nIDA, int32_t nIDB, bool bRemove) {
  CCampaignData* pCampaign = Campaign();
  const int32_t anRows[2][2] = {{nIDA, nIDB}, {nIDB, nIDA}};
  for (const auto& pair : anRows) {
    const int32_t nRowPerson = pair[0], nSpouseID = pair[1];
    CDDSprite* pRow = GetSprite(nRowPerson + kSet5Row);
    CPerson* pSpouse = pCampaign ? pCampaign->m_personList.FindById(nSpouseID) : nullptr;
    // Clearing needs no spouse, so it still works for one who is no longer in the person list.
    if (!pRow || (!pSpouse && !bRemove)) continue;
    if (bRemove) {
      if (CDDSprite* pPortrait = GetSprite(nRowPerson + kSlotSpousePortrait)) {
        pPortrait->SetVisible(false);
        DeleteSprite(pPortrait->m_nID);  // leaves the row's children as it goes
      }
      // The name block is emptied but kept, and a later marriage finds it again and fills it.
      if (CTextBlock* pName = GetTextBlock(nRowPerson + kSlotSpouseName)) pName->SetText(u"");
      continue;
    }
    CDDSprite* pPortrait = GetSprite(nRowPerson + kSlotSpousePortrait);
    // A portrait already in the cell is kept as it is. The cell must therefore be cleared with
    // bRemove before the row can show a different spouse.
    if (!pPortrait) {
      pPortrait = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pSpouse)), nRowPerson + kSlotSpousePortrait, 346, 1, 1);
      if (pPortrait) {
        TagSprite(pPortrait->m_nID, nSpouseID);
        if (const CTextBlock* pTip = TextOfIndex(7297)) SetSpriteTooltip(pPortrait, pTip, 2, 744);
        pPortrait->SetVisible(false);
      }
    }
    const CDDSprite* pHeader = GetSprite(kSlotSpouseHeader);
    // The name goes to the right of the portrait, measured from the dialog's edge: a header 350 in
    // and a portrait 18 wide give 350 + 18 + 5 = 373. It is used when the block is first made.
    const int32_t x = (pHeader ? pHeader->m_nX - m_rect.m_nLeft : 0) + (pPortrait ? pPortrait->m_nWidth : 0) + 5;
    CTextBlock* pName = GetTextBlock(nRowPerson + kSlotSpouseName);
    if (!pName) pName = NewTextBlock(nRowPerson + kSlotSpouseName, 0, u"", CPoint2i(x, pRow->m_nY - m_rect.m_nTop));
    if (pName) {
      pName->SetText(pSpouse->GetDisplayName());
      GAME_FitTextToWidth(pName, 90, -1, 1);
      SetHidden(pName, true);
    }
  }
}

// Carries out the answer to the offer. A yes from the player isn't enough: the other nation still
// has to accept, and a person or nation that can't be found ends the matter without a message.
void CDDDlgPalace::OnMarriageAnswered(bool bYes) {
  if (!bYes) {
    EndPendingAction();
    return;
  }
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  CPerson* pCandidate = pCampaign->m_personList.FindById(m_anOwnerData[0]);
  CPerson* pOwn = pCampaign->m_personList.FindById(m_anOwnerData[1]);
  if (!pCandidate || !pOwn) return;
  CNation* pTheirs = pCandidate->GetNation();
  CNation* pMine = pOwn->GetNation();
  if (!pTheirs || !pMine) return;
  // A reference, so that the entry added below lands in the other nation's own history.
  CIntList& refused = pTheirs->m_history.m_listOffers;
  if (!pTheirs->AcceptsMarriage(pMine, pOwn, pCandidate)) {
    pMine->AdjustFriendship(pTheirs, -10, kMarriageCause);  // both ways at once
    CIntList texts;
    texts.AddTail(7371);
    SetChildDialog(new CDDDlgClickableImage(palace_text::DataFileName(3724).c_str(), CPoint2i(213, 171), texts,
                                            CPoint2i(65, 27)));
    // Notes the player's side in the other nation's list. ApplyMarriage takes the entry out again
    // once a marriage comes about.
    refused.AddTail(pMine->m_nID);
    DropSelectedPortrait();
    return;
  }
  ApplyMarriage(pOwn, pCandidate);
}

// Marries the two and brings everything that shows them up to date: rows, family, couple panel and
// treaties. The model is changed first and the lists are rebuilt from it afterwards.
void CDDDlgPalace::ApplyMarriage(CPerson* pOwn, CPerson* pCandidate) {
  CNation* pTheirs = pCandidate ? pCandidate->GetNation() : nullptr;
  CNation* pMine = pOwn ? pOwn->GetNation() : nullptr;
  if (!pTheirs || !pMine) return;
  // The relationship before the marriage decides the treaty step.
  const int nRelation = pMine->GetRelationshipFlag(pTheirs);
  const bool bRows = !IsUlvoOrIrda();
  // The rows are hidden before the marriage, because the list built after it may leave out one of
  // the couple, whose row could then no longer be reached.
  if (bRows) FillMarriageCandidateRows(false);
  // Two rulers are never wed (the model undoes it): nothing follows then.
  if (pOwn->MarryPersons(pCandidate) < 0) {
    if (bRows) FillMarriageCandidateRows(true);
    DropSelectedPortrait();
    return;
  }
  UpdateMarriageSlots(pOwn->m_nID, pCandidate->m_nID, false);
  if (bRows) FillMarriageCandidateRows(true);
  // A general marrying into the ruler's family becomes the ruler's child.
  if (CPerson* pRuler = pMine->GetRuler(false);
      pRuler && (pCandidate->m_dwJobFlag & PERSON_JOB_GENERAL) && pOwn->IsCloseRelativeOf(*pRuler)) {
    // The ruler's sex decides which parent is set. This happens before the family list is rebuilt
    // below, so that the list can take the new child into account.
    if (pRuler->m_bMale) pCandidate->m_nFatherID = pRuler->m_nID;
    else pCandidate->m_nMotherID = pRuler->m_nID;
    pCandidate->AdjustLoyalty(10);
  }
  // Ulvo and Irda list the newcomer in the family (he shows there once he belongs to it).
  if (!bRows && !GetSprite(PALACE_BASE_FAMILY_ROW + pCandidate->m_nID))
    if (const CDDSprite* pFrame = GetSprite(PALACE_FAMILY_FRAME); pFrame && GetSprite(PALACE_FAMILY_HEADER_NAME)) {
      // The new row is a child of the family frame, so its position is the header's less the
      // frame's.
      CPoint2i pt(GetSprite(PALACE_FAMILY_HEADER_NAME)->m_nX - pFrame->m_nX, 0);
      AddMarriagePersonRow(pCandidate, pt);
      HidePersonMiniPortrait(pCandidate);
    }
  BuildRulersFamilyList(m_pPlayerNation);
  if (!bRows) {
    SortRulersFamily(m_nFamilySortKey);
    LayoutMarriageCandidateRows();
  }
  UpdateMarriageCandidateVisibility();
  if (!bRows)
    if (CDDSprite* pOwnRow = GetSprite(PALACE_BASE_FAMILY_ROW + pOwn->m_nID)) {
      // The own person may not belong to the ruler's family, and his row must not appear in a list
      // he isn't part of.
      if (!m_lstRulersFamily.Contains(pOwn)) pOwnRow->SetVisible(false);
      pOwnRow->SetTranslucent(true, false);
      pOwnRow->SetAlpha(0.5f);
    }
  // The candidate may have a row in the person list too, in the set of columns now shown. It gets
  // the same dimmed look as other married persons.
  if (CDDSprite* pRow = GetSprite(PersonRowID(pCandidate->m_nID, m_nColumnSet))) {
    pRow->SetTranslucent(true, false);
    pRow->SetAlpha(0.5f);
  }
  if (CDDSprite* pOwnRow = bRows ? nullptr : GetSprite(PALACE_BASE_FAMILY_ROW + pOwn->m_nID)) {
    // The newcomer's portrait under the own person's row, and the couple in the panel.
    CDDSprite* pSpouse = GetSprite(PALACE_BASE_FAMILY_SPOUSE + pCandidate->m_nID);
    // The portrait's id is built from the spouse's id and not from the row's owner;
    // ForgetMarriagePerson depends on that to find it.
    if (!pSpouse)
      pSpouse = NewSprite2(pOwnRow, GetImageSet(LoadTinyPortrait(pCandidate)), PALACE_BASE_FAMILY_SPOUSE + pCandidate->m_nID,
                           342, 2, 1);
    if (pSpouse) {
      pSpouse->SetVisible(pOwnRow->IsVisible());
      pSpouse->SetTranslucent(true, false);
      pSpouse->SetAlpha(0.5f);
    }
  }
  if (!bRows) {
    // The panel of the former couple is closed while m_nCouplePersonID still names it; after the
    // next line it couldn't be found.
    if (CCampaignData* pCampaign = Campaign()) ShowCouplePanel(pCampaign->m_personList.FindById(m_nCouplePersonID), false);
    m_nCouplePersonID = pOwn->m_nID;
    ShowCouplePanel(pOwn, true);
  }
  CIntList texts;
  const bool bSame = pTheirs == pMine;
  // The fourth nation's text comes first, even for a marriage within that nation.
  texts.AddTail(pTheirs->m_nID == 4 ? 5841 : bSame ? 7369 : 7357);
  if (!bSame) {
    texts.AddTail(7358);
    // One of three steps follows, chosen by the relationship read at the start. Outside the fourth
    // nation, 1 shows 7357, 7358 and 7373, 16 shows the first two alone, and anything else shows
    // 7357, 7358 and 7356.
    if (nRelation == 1) {
      texts.AddTail(7373);
      pTheirs->MakePeace(pMine, 3, nullptr, 1.0, 0.0);
    } else if (nRelation == 16) {
      pMine->AdjustFriendship(pTheirs, 10, kMarriageCause);  // both ways at once
    } else {
      texts.AddTail(7356);
      // The treaty is signed once from each side, unlike the friendship above, where one call
      // serves both.
      pMine->SignMilitaryTreaty(pTheirs, 18, 1.0, nullptr, 0.0, false);
      pTheirs->SignMilitaryTreaty(pMine, 18, 1.0, nullptr, 0.0, false);
    }
  }
  auto* pPopup = new CDDDlgClickableImage(palace_text::DataFileName(3724).c_str(), CPoint2i(213, 171), texts,
                                          CPoint2i(65, 27));
  SetChildDialog(pPopup);
  // Takes out every entry with this id, so several earlier refusals are forgotten together.
  pTheirs->m_history.m_listOffers.m_lstValues.remove(pMine->m_nID);
  // Here too the rows are hidden by the old lists, then the person list is rebuilt and the
  // selection cleared, and the rows are shown last.
  if (bRows) FillMarriageCandidateRows(false);
  FillPersonListRows(false);
  BuildPersonList(m_nPersonSortKey);
  m_nPreviousCandidateIndex = m_nCandidateIndex;
  m_nCandidateIndex = -1;
  m_lstCandidateSelection.RemoveAll();
  // With no rows selected, ShowMarriagePanelPerson goes by m_lstSelectedPersonIDs alone, while the
  // emptied candidate selection clears the other side.
  m_lstSelectedRows.RemoveAll();
  ShowMarriagePanelCandidate();
  ShowMarriagePanelPerson();
  if (bRows) FillMarriageCandidateRows(true);
  FillPersonListRows(true);
  DropSelectedPortrait();
}

// Drops the pointers and ids the page holds for one person. He must still exist during the call,
// since his id and his spouse's id are read from him.
void CDDDlgPalace::ForgetMarriagePerson(const CPerson* pPerson) {
  if (!pPerson) return;
  const int32_t nID = pPerson->m_nID;
  // The cast merely fits the list's element type; the entry is found by comparing pointers and the
  // person isn't changed.
  m_lstMarriageCandidates.m_lstPersons.remove(const_cast<CPerson*>(pPerson));
  m_lstRulersFamily.m_lstPersons.remove(const_cast<CPerson*>(pPerson));
  // The front entry is compared before it is removed below; afterwards it couldn't be told whether
  // he was the selected one.
  if (!m_lstCandidateSelection.IsEmpty() && m_lstCandidateSelection.m_lstValues.front() == nID) m_nCandidateIndex = -1;
  m_lstCandidateSelection.m_lstValues.remove(nID);
  for (int32_t nBase : {kCandidateName, kCandidateStatus, kCandidateAge, kCandidateSex, kCandidatePopularity})
    SetHidden(GetTextBlock(nBase + nID), true);
  // Ulvo and Irda: he leaves the couple panel, and his row goes without leaving his spouse's
  // portrait behind on its own.
  if (m_nCouplePersonID == nID) {
    // The panel is closed before the id is given up, since it is closed for the person it shows.
    ShowCouplePanel(const_cast<CPerson*>(pPerson), false);
    m_nCouplePersonID = -1;
  }
  if (m_nFamilyPressedID == nID) m_nFamilyPressedID = -1;
  // The portrait is deleted if it hangs in this person's row; in another row it is left alone. The
  // test for a parent matters when both are null, as a portrait without a parent would otherwise
  // match a row that doesn't exist.
  if (CDDSprite* pSpouse = GetSprite(PALACE_BASE_FAMILY_SPOUSE + pPerson->m_nSpouseID);
      pSpouse && pSpouse->GetParent() && pSpouse->GetParent() == GetSprite(PALACE_BASE_FAMILY_ROW + nID))
    DeleteSprite(pSpouse->m_nID);
}
