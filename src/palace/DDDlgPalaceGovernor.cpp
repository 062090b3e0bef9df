// The governor page: the nation's persons (or, in Ulvo, Irda and Ozul, the governor candidates)
// and cities, the drop of a person on a city, the decision that answers it with a notice or a
// question with the cost of the move, and the appointment itself with its rebellion warnings.
#include <algorithm>
#include <cmath>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgConfirmWithPersonInfo.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

using palace_text::DataFileName;

// Length of the scroll window. Layout, visibility and the clamp of m_nCandidateFirstRow all use
// it, so a taller or shorter box needs only this number changed along with the images.
constexpr int32_t kCandidateRows = 20;
// The two scroll buttons and the three headers (kCandidateHeader to kCandidateHeader + 2) take the
// five consecutive ids 9166800 to 9166804. The mouse handlers press and release them as one range,
// so another id put between them would be treated as a button too.
constexpr int32_t kCandidateUp = 9166800;
constexpr int32_t kCandidateDown = 9166801;
constexpr int32_t kCandidateHeader = 9166802;
// Base of the row ids: row = base + person id, and the mouse handlers accept offsets from 0 to
// 50000. The name cells begin at 9216806, exactly 50001 higher, so the two ranges touch without
// overlapping. The city, badge and detail bases keep the same spacing; a person id above 50000
// would run into the next range.
constexpr int32_t kCandidateRow = 9166805;
constexpr int32_t kCandidateTiny = 1170092;
constexpr int32_t kCandidateDrag = 668576;
constexpr int32_t kWarningRequest = 8318;
constexpr int32_t kUpperBox = 9166798;
constexpr int32_t kLowerBox = 9166799;
constexpr int32_t kGovernorRowSet = 204213;
constexpr int32_t kGovernorCellSet = 205734;
// Per candidate: base + person id.
constexpr int32_t kGovernorNameCell = 9216806;
constexpr int32_t kGovernorCityCell = 9266807;
constexpr int32_t kGovernorBadge = 9316808;
constexpr int32_t kGovernorIcon = 9766818;
constexpr int32_t kDetailPortrait = 1471166;
// The detail box's captions and values: caption base, value base, caption key, y.
struct DetailRow {
  // Both are bases to which the person id is added, so each candidate gets a caption sprite and a
  // value sprite of his own.
  int32_t nCaption, nValue;
  const char* pszKey;
  int32_t y;
};
// The order has to match anValues in ShowGovernorCandidateDetails, which pairs the two by index.
// Index 2, the loyalty, is also singled out there for rulers.
constexpr DetailRow kDetailRows[4] = {
    {9366809, 9566813, "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_POPULARITY", 50},
    {9416810, 9616814, "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_POL_SKILL", 85},
    {9466811, 9666815, "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_LOYALTY", 120},
    {9516812, 9716816, "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_AGE", 155},
};
struct CandidateHeader {
  int32_t nSet;
  const char* pszCell;
  const char* pszTip;
  const char* pszCaption;
};
// Listed from left to right. The index is at once the offset of the header's id, the offset of its
// caption's id and the sort key that a click on it passes to SortGovernorCandidates.
constexpr CandidateHeader kCandidateHeaders[3] = {
    {205731, "images\\cmn\\cmn_btn_362.bmp", "LOCALTEXT_Irda_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CANDIDATE_NAME",
     "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_NAME"},
    {205732, "images\\cmn\\cmn_btn_258.bmp", "LOCALTEXT_Irda_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CITY",
     "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_CITY"},
    {205733, "images\\cmn\\cmn_btn_104.bmp", "LOCALTEXT_Irda_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_STATUS",
     "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_STATUS"},
};

std::u16string CellText(const CTextBlock* p) { return p ? std::u16string(p->GetText()) : std::u16string(); }
// The options record's flag of the governor page's help.
constexpr int32_t kGovernorHelpShownIndex = 9;
constexpr int32_t kGovernorHelpContext = 8;

// The posts a displaced governor can take over, and the notice of a refusal from each.
struct FormerPostNotice {
  uint32_t dwPost;
  int32_t nNotice;
};
// AppointGovernor walks the whole table without stopping at a match, so if a job mask holds
// several of these posts the last matching entry gives the notice. The order is therefore a
// ranking, lowest first.
constexpr FormerPostNotice kRefusalNotices[] = {
    {PERSON_JOB_GOVERNOR, 5371},          {PERSON_JOB_PRIME_MINISTER, 5374},
    {PERSON_JOB_ECONOMIC_MINISTER, 5398}, {PERSON_JOB_MILITARY_MINISTER, 5397},
    {PERSON_JOB_CULTURE_MINISTER, 5399},  {PERSON_JOB_HIGH_OFFICER, 5400},
};

// A missing castle counts as empty, so comparing or pricing a move needs no null check of its own.
int32_t Population(const CCastle* p) { return p ? p->m_resource.m_nPopulation : 0; }

std::string NameOf(const CPerson* p) { return p ? std::string(p->m_szCommonName) : std::string(); }

// Whether the person, asked to change from the old post to the new one in the castle, is unwilling
// enough that the player should be warned.
bool PredictRefusal(const CPerson* pPerson, uint32_t dwNewJob, uint32_t dwOldJob, const CCastle* pCastle) {
  return pPerson && pPerson->RefusesJobChange(dwNewJob, dwOldJob, pCastle, true, 100);
}

}  // namespace

// Five per turn of travel plus 0.3 per inhabitant, half as much again for a ruler, rounded to the
// nearest hundred. With 4 turns and 1000 inhabitants: 20 + 300 = 320, 3.2 rounds to 3, cost 300;
// for a ruler 480, 4.8 rounds to 5, cost 500. A sum below 50 makes the move free.
int32_t CDDDlgPalace::GovernorMoveCostOf(int32_t nTurns, int32_t nPopulation, bool bRuler) {
  const double v = (nTurns * 5.0 + nPopulation * 0.3) * (bRuler ? 1.5 : 1.0) / 100.0;
  return 100 * static_cast<int32_t>(std::floor(v + 0.5));
}

// The result -1 means that the variant has no cost; AppointGovernor charges only amounts above
// zero, so it passes through harmlessly. With either castle missing the distance counts as 0, but
// the population of the target is still charged.
int32_t CDDDlgPalace::GetGovernorMoveCost(CPerson* pPerson, CCastle* pFrom, CCastle* pTo) const {
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul) return -1;
  const int32_t nTurns = pFrom && pTo ? pFrom->GetTravelTurnsTo(pTo, pFrom->GetPosition()) : 0;
  return GovernorMoveCostOf(nTurns, Population(pTo), pPerson && pPerson->IsRuler());
}

// Without a predicted refusal there is a text only for someone who gives up a governor's post;
// otherwise the key is empty. The caller asks for a key only when it has found a refusal or a
// demotion.
const char* CDDDlgPalace::GovernorWarningKey(bool bRefuses, bool bDemotion, bool bMorePopulous,
                                             bool bGovernorsPost) {
  if (!bRefuses) return bGovernorsPost ? "LOCALTEXT_Irda_CMN_CASTLE_DEMOTION_WARNING" : "";
  if (bDemotion && bMorePopulous) return "LOCALTEXT_STD_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_ONLY";
  if (bDemotion || bMorePopulous) return "LOCALTEXT_STD_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_AND_DISLIKE_CITY";
  return "LOCALTEXT_STD_CMN_CASTLE_FORMER_GOVERNOR_MIGHT_REBEL_DISLIKE_CITY_ONLY";
}

// Scroll positions, the row anchor and both city selections are reset before any list is shown, so
// nothing from an earlier visit carries over. The panels must be shown before the nation figures
// are handled, because the figures are hidden according to whether the upper box is visible. Each
// path returns false.
bool CDDDlgPalace::ShowGovernorPage() {
  BeginPageOpening(1, true);
  BuildCityList(m_nCitySortKey);
  m_nFirstCityRow = 0;
  m_nCandidateFirstRow = 0;
  m_nCityAnchorRow = -1;
  m_lstSelectedCityRows.RemoveAll();
  m_lstSelectedCastleIDs.RemoveAll();
  ShowPersonList(true);
  ShowGovernorPanels(true);
  // The candidates' box stands where the nation figures' right-hand column is: the figures it
  // would cover stay hidden on this page, the others show.
  const CDDSprite* pUpper = GetSprite(kUpperBox);
  // A figure is hidden when its top left corner lies inside the visible box; the left and top
  // edges count as inside, the right and bottom ones do not. Where the box is missing or hidden,
  // the test fails for each of them and they all show.
  for (int32_t nID = 3091509; nID <= 3091524; ++nID)
    if (CTextBlock* p = GetTextBlock(nID)) {
      const bool bUnderBox = pUpper && pUpper->IsVisible() && p->m_nX >= pUpper->m_nX &&
                             p->m_nX < pUpper->m_nX + pUpper->m_nWidth && p->m_nY >= pUpper->m_nY &&
                             p->m_nY < pUpper->m_nY + pUpper->m_nHeight;
      palace_text::SetHidden(p, bUnderBox);
    }
  m_bShowInfoPopup = false;
  // Rows for candidates who joined since the palace opened are made as they come.
  BuildGovernorCandidateRows();
  RefreshPage(true, true);
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (!g_pOptions) return false;
  // One help at most per opening. The palace's own help takes precedence, and the governor page's
  // help appears on an opening that finds the palace flag already set. Its own flag is written to
  // the options at once, so it is not offered again.
  if (!g_pOptions->m_abHelpShown[PALACE_HELP_SHOWN_INDEX]) {
    OpenPalaceHelp();
  } else if (!g_pOptions->m_abHelpShown[kGovernorHelpShownIndex]) {
    auto* pHelp = new CDlgHelp(kGovernorHelpContext, true);
    pHelp->m_nID = kGovernorHelpContext;
    SetChildDialog(pHelp);
    g_pOptions->m_abHelpShown[kGovernorHelpShownIndex] = true;
    WriteOptions();
  }
  return false;
}

// Makes the two boxes, the scroll buttons and the headers, all hidden; ShowGovernorPanels decides
// when they appear. In Pemra and Brask nothing is made, and the other methods cope by testing what
// GetSprite returns. The lower box, buttons and headers are placed relative to the upper box, so
// without it the method stops.
void CDDDlgPalace::InitGovernorImagesAndSprites() {
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Pemra || v == EGameVariant::Brask) return;
  CDDSprite* pUpper = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_bkgnd_assign_governor_upper.BMP").c_str(),
                                 205729, kUpperBox, 1, 1, 623, 4, 10, true);
  if (!pUpper) return;
  pUpper->SetVisible(false);
  if (CDDSprite* pLower = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_bkgnd_assign_governor_lower.BMP").c_str(),
                                     205730, kLowerBox, 1, 1, 623, pUpper->m_nHeight + 13, 10, true))
    pLower->SetVisible(false);
  // Sprites are created with coordinates relative to the dialog but report their position on the
  // screen, so the dialog's corner is subtracted before a position is used for another sprite.
  const int32_t x0 = pUpper->m_nX - m_rect.m_nLeft, y0 = pUpper->m_nY - m_rect.m_nTop;
  if (CDDCmdBtn* pUp = NewCmb1(GetImageSet(201572), kCandidateUp, x0 + 100, y0 + 445, 11)) {
    pUp->SetVisible(false);
    if (CDDCmdBtn* pDown = NewCmb1(GetImageSet(201573), kCandidateDown, pUp->m_nX - m_rect.m_nLeft + pUp->m_nWidth + 10,
                                   y0 + 445, 11))
      pDown->SetVisible(false);
  }
  int32_t x = x0 + 15;
  for (int32_t k = 0; k < 3; ++k) {
    const CandidateHeader& h = kCandidateHeaders[k];
    CDDImageSet* pCells = NewImageSet(FILE_AddVariantFolder(h.pszCell).c_str(), h.nSet, 1, 2, true);
    CDDRolloverCmdBtn* pHeader = NewRolloverCmb1(pCells, kCandidateHeader + k, x, y0 + 17, 11, false, CPoint2i(0, 0));
    if (!pHeader) continue;
    pHeader->SetVisible(false);
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag(h.pszTip)) SetSpriteTooltip(pHeader, pTip, 2, 744);
    if (CTextBlock* pCaption = NewTextBlockLike(2541494 + k, DLG_GetTextBlockByTag(h.pszCaption), CPoint2i(x + 3, y0 + 17))) {
      pCaption->m_nZ = 12;
      palace_text::SetHidden(pCaption, true);
    }
    // Each header starts where the one before it ends, so the widths of the images set the
    // columns. A header that could not be made leaves x unchanged and the next one takes its
    // place.
    x = pHeader->m_nX - m_rect.m_nLeft + pHeader->m_nWidth;
  }
  if (!GetImageSet(kGovernorRowSet))
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_Specialitems.BMP").c_str(), kGovernorRowSet, 1, 2, true);
  BuildGovernorCandidateRows();
}

// Safe to repeat: the candidate list is rebuilt each time, but sprites are made only for persons
// who have no row yet. Without the name header or the row images no rows can be made and only the
// layout runs. All new rows start at the same y; LayoutGovernorCandidateRows spreads them out at
// the end.
void CDDDlgPalace::BuildGovernorCandidateRows() {
  BuildGovernorCandidateList();
  const CDDSprite* pNameHeader = GetSprite(kCandidateHeader);
  const CDDSprite* pCityHeader = GetSprite(kCandidateHeader + 1);
  const CDDSprite* pStatusHeader = GetSprite(kCandidateHeader + 2);
  CDDImageSet* pRowSet = GetImageSet(kGovernorRowSet);
  if (!pNameHeader || !pRowSet) {
    LayoutGovernorCandidateRows();
    return;
  }
  const int32_t x = pNameHeader->m_nX - m_rect.m_nLeft;
  const int32_t y = pNameHeader->m_nY - m_rect.m_nTop + pNameHeader->m_nHeight;
  const bool bShortNames = GAME_GetVariant() == EGameVariant::Ozul;
  for (CPerson* pPerson : m_lstGovernorCandidates.m_lstPersons) {
    if (!pPerson || GetSprite(kCandidateRow + pPerson->m_nID)) continue;
    const int32_t nPerson = pPerson->m_nID;
    CDDRolloverCmdBtn* pRow = NewRolloverCmb1(pRowSet, kCandidateRow + nPerson, x, y, 11, false, CPoint2i(0, 0));
    if (!pRow) continue;
    pRow->SetVisible(false);
    TagSprite(pRow->m_nID, nPerson);
    if (CDDSprite* pName = NewSprite2(pRow, GetImageSet(kGovernorCellSet), kGovernorNameCell + nPerson, 20, 0, 1))
      pName->SetCaption(NewPortraitCaption(
          *pName, bShortNames ? pPerson->GetShortDisplayName() : pPerson->GetDisplayName(), 0, CPoint2i(0, 0)));
    if (CDDSprite* pTiny = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pPerson)), kCandidateTiny + nPerson, 2, 3, 1)) {
      TagSprite(pTiny->m_nID, nPerson);
      if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
        SetSpriteTooltip(pTiny, pTip, 2, 744);
    }
    const int32_t xCity = pCityHeader ? pCityHeader->m_nX - pNameHeader->m_nX : 0;
    // The cell starts empty because the city can change during the game;
    // UpdateGovernorCandidateRows writes the name.
    if (CDDSprite* pCity = NewSprite2(pRow, GetImageSet(kGovernorCellSet), kGovernorCityCell + nPerson, xCity, 0, 1))
      pCity->SetCaption(NewPortraitCaption(*pCity, u"", 0, CPoint2i(0, 0)));
    (void)pStatusHeader;
    // The portrait that follows the mouse is a sprite apart from the row, one layer above it and
    // hidden until DragGovernorCandidate picks it up by this id.
    if (CDDSprite* pDrag = NewSprite2(GetImageSet(LoadMiniPortrait(pPerson)), kCandidateDrag + nPerson, 0, 0, 12)) {
      TagSprite(pDrag->m_nID, nPerson);
      pDrag->SetVisible(false);
    }
  }
  LayoutGovernorCandidateRows();
}

// Call it after the row's visibility has been set, since the icon and the badge copy it. The icon
// is made once and then only changes its image set: one for arriving, one for in an army, one for
// everything else. The badge with the remaining turns is made the first time the person is seen
// arriving, and is hidden again once he has arrived.
void CDDDlgPalace::UpdateCandidateLocationIcon(CPerson* pPerson) {
  CDDSprite* pRow = pPerson ? GetSprite(kCandidateRow + pPerson->m_nID) : nullptr;
  if (!pRow) return;
  const int32_t nPerson = pPerson->m_nID;
  const EPersonLocation eWhere = LocationOfPerson(pPerson);
  const bool bArriving = eWhere == EPersonLocation::Arriving;
  const int32_t nSet = bArriving ? 205735 : eWhere == EPersonLocation::InArmy ? 205736 : 205737;
  CDDSprite* pIcon = GetSprite(kGovernorIcon + nPerson);
  if (!pIcon) pIcon = NewSprite2(pRow, GetImageSet(nSet), kGovernorIcon + nPerson, 311, 3, 1);
  else pIcon->m_pImageSet = GetImageSet(nSet);
  CDDSprite* pBadge = GetSprite(kGovernorBadge + nPerson);
  if (!pBadge && bArriving && (pBadge = NewSprite2(pRow, GetImageSet(kGovernorCellSet), kGovernorBadge + nPerson, 326, 3, 2)))
    pBadge->SetCaption(NewPortraitCaption(*pBadge, u"", 28, CPoint2i(0, 0)));
  if (pBadge) {
    if (CTextBlock* pDays = pBadge->GetCaption()) pDays->SetText(palace_text::Format("%d", pPerson->m_nBusyTurns).c_str());
    pBadge->SetVisible(bArriving && pRow->IsVisible());
  }
  if (pIcon) pIcon->SetVisible(pRow->IsVisible());
}

// Brings the rows into line with the list, the scroll position and the box: a row shows only if
// the box does and its index lies in the window. With m_nCandidateFirstRow at 5, indexes 5 to 24
// show. The index also counts candidates without a row, so it stays equal to the position in the
// list.
void CDDDlgPalace::UpdateGovernorCandidateRows() {
  const CDDSprite* pBox = GetSprite(kUpperBox);
  const CDDSprite* pCityHeader = GetSprite(kCandidateHeader + 1);
  int32_t i = 0;
  for (CPerson* pPerson : m_lstGovernorCandidates.m_lstPersons) {
    const int32_t nIndex = i++;
    CDDSprite* pRow = pPerson ? GetSprite(kCandidateRow + pPerson->m_nID) : nullptr;
    CDDSprite* pCity = pPerson ? GetSprite(kGovernorCityCell + pPerson->m_nID) : nullptr;
    if (!pRow || !pCity) continue;
    const CCastle* pBase = pPerson->GetBaseCastle();
    // A city is named only for a ruler or for the person who governs his base castle. Others
    // merely stay there, and the city sort draws the same line.
    if (pBase && (pPerson->IsRuler() || pBase->m_pGovernor == pPerson))
      if (CTextBlock* pText = pCity->GetCaption()) {
        pText->SetText(CellText(TextOfIndex(GAME_GetCityDisplayName(pBase->GetName()))).c_str());
        if (pCityHeader) GAME_FitTextToWidth(pText, pCityHeader->m_nWidth, -1, 1);
      }
    pRow->SetVisible(pBox && pBox->IsVisible() && nIndex >= m_nCandidateFirstRow &&
                     nIndex < m_nCandidateFirstRow + kCandidateRows);
    UpdateCandidateLocationIcon(pPerson);
    const bool bArriving = LocationOfPerson(pPerson) == EPersonLocation::Arriving;
    // Someone still on his way is drawn half transparent, and DragGovernorCandidate passes over
    // translucent rows, so he cannot be dragged to a city before he arrives.
    pRow->SetTranslucent(bArriving, false);
    pRow->SetAlpha(bArriving ? 0.5f : 1.0f);
  }
}

// Shows or hides one person's portrait, captions and values in the lower box. Each person has his
// own set, made on first use and kept, so switching from one to another means hiding the old set
// and showing the new one. Nothing happens without a person or without the lower box.
void CDDDlgPalace::ShowGovernorCandidateDetails(CPerson* pPerson, bool bShow) {
  CDDSprite* pLower = GetSprite(kLowerBox);
  if (!pPerson || !pLower) return;
  const int32_t nPerson = pPerson->m_nID;
  const int32_t x0 = pLower->m_nX - m_rect.m_nLeft, y0 = pLower->m_nY - m_rect.m_nTop;
  CDDSprite* pPortrait = GetSprite(kDetailPortrait + nPerson);
  if (!pPortrait &&
      (pPortrait = NewSprite2(GetImageSet(LoadPortrait(pPerson)), kDetailPortrait + nPerson, x0 + 57, y0 + 64,
                              pLower->m_nZ + 1))) {
    pPortrait->SetCaption(NewPortraitCaption(*pPortrait, pPerson->GetDisplayName(), 30, CPoint2i(-1, -1)));
    DecorateRowPortrait(pPortrait, 250522 + nPerson, pPerson, false);
  }
  if (pPortrait) pPortrait->SetVisible(bShow);
  const int32_t anValues[4] = {pPerson->GetPopularity(false), pPerson->GetPoliticalSkill(false, false),
                               pPerson->m_nLoyalty, pPerson->GetAge(pPerson->GetCurrentYear())};
  for (int32_t k = 0; k < 4; ++k) {
    const DetailRow& r = kDetailRows[k];
    CDDSprite* pCaption = GetSprite(r.nCaption + nPerson);
    if (!pCaption && (pCaption = NewSprite2(GetImageSet(kGovernorCellSet), r.nCaption + nPerson, x0 + 167, y0 + r.y, pLower->m_nZ + 1)))
      pCaption->SetCaption(NewPortraitCaption(*pCaption, CellText(DLG_GetTextBlockByTag(r.pszKey)).c_str(), 28, CPoint2i(0, 0)));
    CDDSprite* pValue = GetSprite(r.nValue + nPerson);
    if (!pValue && (pValue = NewSprite2(GetImageSet(kGovernorCellSet), r.nValue + nPerson, x0 + 265, y0 + r.y, pLower->m_nZ + 1))) {
      // A ruler has no loyalty to show, so his value reads as two dashes instead of a number.
      const bool bRulersLoyalty = k == 2 && pPerson->IsRuler();
      pValue->SetCaption(NewPortraitCaption(
          *pValue, bRulersLoyalty ? u"--" : palace_text::Format("%d", anValues[k]).c_str(), 28, CPoint2i(0, 0)));
    }
    if (pCaption) pCaption->SetVisible(bShow);
    if (pValue) pValue->SetVisible(bShow);
  }
}

// The position -1000, -1000 means that no press is waiting. After a press, the drag starts once
// the mouse has moved more than 4 pixels: a move by 4 and 0 gives 16 and is not enough, 3 and 3
// gives 18 and is. The press is then cleared, so the search for the row runs once, and later calls
// only move the portrait.
void CDDDlgPalace::DragGovernorCandidate(const CPoint2i& pt) {
  if (m_ptLButtonDown.m_nX != -1000 || m_ptLButtonDown.m_nY != -1000) {
    const int32_t dx = pt.m_nX - m_ptLButtonDown.m_nX;
    const int32_t dy = pt.m_nY - m_ptLButtonDown.m_nY;
    if (dx * dx + dy * dy > 16) {
      m_ptLButtonDown = CPoint2i(-1000, -1000);
      for (CPerson* pPerson : m_lstGovernorCandidates.m_lstPersons) {
        const CDDSprite* pRow = pPerson ? GetSprite(kCandidateRow + pPerson->m_nID) : nullptr;
        // Column 2 marks the row pressed in OnGovernorPageLButtonDown, which releases all other
        // rows first; that is how the dragged person is recognised here.
        if (!pRow || pRow->GetColumn() != 2 || (pRow->m_dwFlags & RF_TRANSLUCENT)) continue;
        m_pSelectedPortrait = GetSprite(kCandidateDrag + pPerson->m_nID);
        break;
      }
    }
  }
  if (!m_pSelectedPortrait) return;
  // The original layer is saved only while the member still holds -1. Saving it on every move
  // would replace it with the raised 32766, and the portrait could not be put back where it was.
  if (m_nSelectedPortraitLayer == -1) m_nSelectedPortraitLayer = m_pSelectedPortrait->m_nZ;
  m_pSelectedPortrait->SetPosition(pt.m_nX - m_pSelectedPortrait->m_nWidth, pt.m_nY - m_pSelectedPortrait->m_nHeight, false);
  m_pSelectedPortrait->SetZOrder(32766);
  m_pSelectedPortrait->SetVisible(true);
}

// Switches the page's controls on or off together. In Ulvo and Irda these are the candidates'
// boxes, elsewhere the person list and the city list.
void CDDDlgPalace::ShowGovernorPanels(bool bShow) {
  // Where the page shows the city list (Ozul), a person is dragged from the person list onto it:
  // the candidates' boxes would stand over the list, its headers and rows, and stay hidden.
  const bool bBoxes = bShow && IsUlvoOrIrda();
  for (int32_t nID : {kUpperBox, kLowerBox, kCandidateUp, kCandidateDown, kCandidateHeader, kCandidateHeader + 1,
                      kCandidateHeader + 2})
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bBoxes);
  for (int32_t k = 0; k < 3; ++k) palace_text::SetHidden(GetTextBlock(2541494 + k), !(bBoxes && GetSprite(kCandidateHeader + k)));
  // The rows take their visibility from the upper box, so this has to follow the loop that shows
  // or hides it.
  if (GetSprite(kUpperBox)) UpdateGovernorCandidateRows();
  // The details are sprites of their own and do not vanish with the lower box, so those of the
  // selected person are hidden separately when the page closes.
  if (!bShow)
    if (CCampaignData* pCampaign = Campaign())
      ShowGovernorCandidateDetails(pCampaign->m_personList.FindById(m_nSelectedPersonID), false);
  if (!IsUlvoOrIrda()) ShowPersonList(bShow);
  // In Ulvo and Irda the candidates' boxes take the city list's place (as on the main page, the
  // cities are the map's): shown, it stood between the two boxes with its headers inside the
  // upper one.
  ShowCityList(bShow && !IsUlvoOrIrda());
}

// Collects the persons found in the player's castles, in the order of the castles, each person
// once. In Ulvo and Irda the list is filtered; elsewhere everyone collected is a candidate.
// Sorting is left to SortGovernorCandidates. Without a campaign or a player's nation the list ends
// up empty.
void CDDDlgPalace::BuildGovernorCandidateList() {
  m_lstGovernorCandidates.Clear(false);
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign || !m_pPlayerNation) return;
  const bool bFiltered = IsUlvoOrIrda();
  const CPerson* pRuler = m_pPlayerNation->GetRuler(false);
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->m_pNation != m_pPlayerNation) continue;
    CPersonList found;
    pCastle->CollectPersons(found, false, true, 0, true, false, true, false);
    for (CPerson* p : found.m_lstPersons) {
      if (!p || m_lstGovernorCandidates.Contains(p)) continue;
      if (bFiltered && p != pRuler) {
        // The ruler always; never a generic character; else an adult of some popularity who is
        // not the ruler's spouse.
        if (p->IsGenericCharacter(true) || !p->IsAdult() || p->m_nPopularity < 0) continue;
        if (pRuler && p->m_nID == pRuler->m_nSpouseID) continue;
      }
      m_lstGovernorCandidates.AddTail(p);
    }
  }
}

// Keys 1 and 2 mean city and status; any other value sorts by name. The direction is read from
// m_abCandidateSortDirection, where true means descending, and the caller flips it beforehand. The
// list's sort is stable, so candidates who compare equal keep their previous order.
void CDDDlgPalace::SortGovernorCandidates(int32_t nKey) {
  const int32_t nSortKey = nKey == 1 || nKey == 2 ? nKey : 0;
  const bool bFlag = m_abCandidateSortDirection[nSortKey];
  auto& list = m_lstGovernorCandidates.m_lstPersons;
  if (nSortKey == 0) {
    list.sort([bFlag](const CPerson* a, const CPerson* b) {
      return bFlag ? NameOf(a) > NameOf(b) : NameOf(a) < NameOf(b);
    });
  } else if (nSortKey == 1) {
    // Only rulers and castle governors have a city to sort by; the others follow in their order.
    auto city = [](const CPerson* p) -> std::string {
      const CCastle* c = p ? p->GetBaseCastle() : nullptr;
      const bool bHasCity = p && c && (p->IsRuler() || c->m_pGovernor == p);
      return bHasCity ? c->GetName().m_strText : std::string();
    };
    list.sort([&](const CPerson* a, const CPerson* b) {
      const std::string ca = city(a), cb = city(b);
      // Those without a city go last in both directions. Two of them compare as equal, which keeps
      // the ordering consistent as the sort requires.
      if (ca.empty() || cb.empty()) return !ca.empty() && cb.empty();
      return bFlag ? ca > cb : ca < cb;
    });
  } else {
    // With the flag set the busy ones come first, otherwise the free ones. The persons are used
    // here without a null check, which relies on BuildGovernorCandidateList adding no null
    // entries.
    list.sort([bFlag](const CPerson* a, const CPerson* b) {
      const bool ba = a->m_nBusyTurns != 0, bb = b->m_nBusyTurns != 0;
      return bFlag ? (ba && !bb) : (!ba && bb);
    });
  }
  m_nCandidateSortKey = nSortKey;
  LayoutGovernorCandidateRows();
}

// Clamps the scroll position, stacks the rows of the window below the headers and then refreshes
// them. With 27 candidates the first row can be 0 to 7; with 20 or fewer it is 0. Callers may
// therefore change m_nCandidateFirstRow freely and leave the limits to this method, as the scroll
// buttons do.
void CDDDlgPalace::LayoutGovernorCandidateRows() {
  m_nCandidateFirstRow =
      std::clamp(m_nCandidateFirstRow, 0, std::max(0, m_lstGovernorCandidates.GetCount() - kCandidateRows));
  const CDDSprite* pBox = GetSprite(kUpperBox);
  if (!pBox) return;
  int32_t i = 0, y = pBox->m_nY + 37;
  for (CPerson* p : m_lstGovernorCandidates.m_lstPersons) {
    CDDSprite* pRow = p ? GetSprite(kCandidateRow + p->m_nID) : nullptr;
    if (pRow && i >= m_nCandidateFirstRow && i < m_nCandidateFirstRow + kCandidateRows) {
      pRow->SetY(y);
      y += std::max(1, pRow->m_nHeight);
    }
    ++i;
  }
  UpdateGovernorCandidateRows();
}

void CDDDlgPalace::OnGovernorPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt) {
  bool bHandled = false;
  if (IsUlvoOrIrda())
    OnSelectLButtonDown(dwKeyFlags, pt, &bHandled, true);
  else
    OnMainPageLButtonDown(dwKeyFlags, pt);
  OnCityListLButtonDown(pt);
  if (bHandled) return;
  CDDSprite* pSprite = ListPanelSpriteAt(pt);
  if (!pSprite) return;
  const int32_t nID = pSprite->m_nID;
  if (nID >= kCandidateUp && nID <= kCandidateHeader + 2) pSprite->SetColumn(2);
  // All rows are released before the clicked one is pressed, so no more than one is in column 2.
  // The start of a drag depends on that.
  for (CPerson* p : m_lstGovernorCandidates.m_lstPersons)
    if (CDDSprite* pRow = p ? GetSprite(kCandidateRow + p->m_nID) : nullptr) pRow->SetColumn(0);
  // A pressed candidate may be dragged from here on (Irda and Ulvo).
  if (nID - kCandidateRow >= 0 && nID - kCandidateRow <= 50000) {
    pSprite->SetColumn(2);
    m_ptLButtonDown = pt;
  }
  // The tiny portrait lies on top of its row and receives the click itself, so it presses the row
  // and starts the drag on the row's behalf.
  if (nID - kCandidateTiny >= 0 && nID - kCandidateTiny <= 50000)
    if (CDDSprite* pRow = GetSprite(kCandidateRow + nID - kCandidateTiny)) {
      pRow->SetColumn(2);
      m_ptLButtonDown = pt;
    }
}

// The order matters: the sprite under the mouse and its pressed state are read before the buttons
// are released, and a drop is settled before the click selects a candidate. A header sorts only if
// it was pressed and the mouse is released over it.
void CDDDlgPalace::OnGovernorPageLButtonUp(const CPoint2i& pt) {
  if (!IsUlvoOrIrda()) OnPersonListLButtonUp(pt);
  OnCityPanelLButtonUp(pt);
  // The candidate headers sort; then every candidate button is released.
  CDDSprite* pSprite = ListPanelSpriteAt(pt);
  if (pSprite && pSprite->GetColumn() == 2 && m_lstGovernorCandidates.GetCount() > 0) {
    const int32_t nKey = pSprite->m_nID - kCandidateHeader;
    if (nKey >= 0 && nKey <= 2) {
      m_abCandidateSortDirection[nKey] = !m_abCandidateSortDirection[nKey];
      SortGovernorCandidates(nKey);
    }
  }
  for (int32_t nID = kCandidateUp; nID <= kCandidateHeader + 2; ++nID)
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  if (IsUlvoOrIrda() && (m_pSelectedPortrait || !m_lstHighlightedSprites.IsEmpty())) DropPersonOnGovernorCity(pt);
  // Unless the player is adding to the selection, it is reduced to the one selected person; -1
  // means that nobody is selected.
  if (m_nSelectedPersonID != -1 && !m_bAddToSelection) {
    m_lstSelectedPersonIDs.RemoveAll();
    m_lstSelectedPersonIDs.AddTail(m_nSelectedPersonID);
  }
  if (!pSprite) return;
  if (pSprite->m_nID == kCandidateUp || pSprite->m_nID == kCandidateDown) {
    m_nCandidateFirstRow += pSprite->m_nID == kCandidateUp ? -1 : 1;
    LayoutGovernorCandidateRows();
  } else if (pSprite->m_nID - kCandidateRow >= 0 && pSprite->m_nID - kCandidateRow <= 50000) {
    const int32_t nClicked = pSprite->m_nID - kCandidateRow;
    if (CCampaignData* pCampaign = Campaign()) {
      // The previous person's details are hidden first, while m_nSelectedPersonID still names him;
      // the member takes the new id only after that.
      if (m_nSelectedPersonID != nClicked)
        ShowGovernorCandidateDetails(pCampaign->m_personList.FindById(m_nSelectedPersonID), false);
      ShowGovernorCandidateDetails(pCampaign->m_personList.FindById(nClicked), true);
    }
    m_nSelectedPersonID = nClicked;
  }
}

// Finds the city under the mouse and, if it is one of the player's, passes person and city on to
// DecideGovernorAppointment. A foreign city brings a notice. Whatever the outcome, the dragged
// portrait is put down and the pending action cancelled at the end.
void CDDDlgPalace::DropPersonOnGovernorCity(const CPoint2i& pt) {
  CCampaignData* pCampaign = Campaign();
  const CDDSprite* pSprite = GetSpriteAtPoint(pt, true, false, false);
  // The dragged portrait itself lies under the mouse: look below it.
  if (pSprite && pSprite == m_pSelectedPortrait) {
    const bool bWasVisible = m_pSelectedPortrait->IsVisible();
    m_pSelectedPortrait->SetVisible(false);
    pSprite = GetSpriteAtPoint(pt, true, false, false);
    m_pSelectedPortrait->SetVisible(bWasVisible);
  }
  int32_t nCastleID = pSprite ? CastleOfCityRow(pSprite->m_nID) : -1;
  // A city can also be hit by its flag or by its governor's tiny portrait. Both have ids of base +
  // castle id, and an offset from 0 to 500 is accepted as a castle.
  if (pSprite && nCastleID == -1)
    for (int32_t nBase : {PALACE_BASE_CASTLE_FLAG, PALACE_BASE_GOVERNOR_TINY})
      if (pSprite->m_nID - nBase >= 0 && pSprite->m_nID - nBase <= 500) nCastleID = pSprite->m_nID - nBase;
  CCastle* pCastle = pCampaign && nCastleID != -1 ? pCampaign->m_castleList.FindByID(nCastleID) : nullptr;
  if (pCastle && pCastle->m_pNation != m_pPlayerNation) {
    ShowNotice(5757, CPoint2i(50, 50), false, false);
  } else if (pCastle && m_pSelectedPortrait) {
    const int32_t nTargetID = pSprite->m_nID;
    const bool bOwnTarget = nTargetID == CityRowBase() + pCastle->m_nID ||
                            nTargetID == PALACE_BASE_CASTLE_FLAG + pCastle->m_nID ||
                            nTargetID == PALACE_BASE_GOVERNOR_TINY + pCastle->m_nID;
    // In Ulvo and Irda the portrait is a candidate's drag sprite, whose id contains the person:
    // 668618 less 668576 is person 42. Elsewhere it comes from another list, and the person is
    // read from the sprite's tag.
    const int32_t nPersonID = IsUlvoOrIrda() ? m_pSelectedPortrait->m_nID - kCandidateDrag
                                             : GetSpriteTag(m_pSelectedPortrait->m_nID);
    CPerson* pPerson = pCampaign->m_personList.FindById(nPersonID);
    if (bOwnTarget && pPerson) DecideGovernorAppointment(pPerson, pCastle, true);
  }
  DropSelectedPortrait();
  CancelPendingAction();
}

// The cases are tested in a fixed order: a foreign city, a capital for someone other than the
// ruler, then a person who already holds the place. Each ends with a notice. What is left is a
// city of the player's nation that is not the capital, and for that the question is asked.
void CDDDlgPalace::DecideGovernorAppointment(CPerson* pPerson, CCastle* pCastle, bool bAfterDrop) {
  if (!pPerson || !pCastle) return;
  const bool bCapital = pCastle == m_pCapitalCastle || pCastle->IsCapital();
  const bool bRuler = pPerson->IsRuler();
  if (pCastle->m_pNation != m_pPlayerNation) {
    ShowNotice(5757, CPoint2i(50, 50), false, false);
    return;
  }
  if (bCapital && !bRuler) {
    ShowNotice(5727, CPoint2i(65, 27), false, false);
    return;
  }
  if (pCastle->m_pGovernor == pPerson || (bCapital && bRuler)) {
    ShowNotice(5728, bAfterDrop ? CPoint2i(50, 50) : CPoint2i(65, 30), false, false);
    return;
  }
  const bool bMoveRuler = bRuler || bCapital;
  const int32_t nCost = GetGovernorMoveCost(pPerson, pPerson->GetBaseCastle(), pCastle);
  auto* pConfirm = new CDDDlgConfirmWithPortrait(
      pPerson, CPoint2i(213, 171), CPoint2i(36, 65),
      FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(), CPoint2i(65, 27), CPoint2i(333, 298),
      CPoint2i(433, 298),
      bMoveRuler ? "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_RULER"
                 : "LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_GOVERNOR",
      1, nCost, 1539, true, true, false);
  pConfirm->m_nID = bMoveRuler ? 5720 : 5719;
  // Person, city and cost are stored along with the question, so the answer can be carried out
  // with exactly the values that the player was shown.
  m_nPendingGovernorID = pPerson->m_nID;
  m_nPendingGovernorCastleID = pCastle->m_nID;
  m_nPendingGovernorCost = nCost;
  SetChildDialog(pConfirm);
}

void CDDDlgPalace::MakeRebelNation(CPerson* pPerson) {
  if (!m_pWorldMode || !pPerson) return;
  // Through the map, which also announces the new nation.
  SRebellionRecord record;
  m_pWorldMode->CreateNewNationWithRuler(pPerson, record);
}

// Gives the displaced governor the post that his successor left. A governor's post is settled
// first and alone; otherwise each post in the mask is tested separately, so he can take over
// several. Both castles must exist, as they are used unchecked; AppointGovernor makes sure of
// that.
void CDDDlgPalace::GiveFormerPost(CPerson* pFormer, uint32_t dwPost, CCastle* pFormerCastle, CCastle* pCastle) {
  if (dwPost & PERSON_JOB_GOVERNOR) {
    pFormerCastle->SetGovernor(pFormer, PERSON_JOB_GOVERNOR, PERSON_JOB_GOVERNOR, pFormer->GetBaseCastle());
    return;
  }
  const int32_t nOrderer = m_pPlayerNation ? m_pPlayerNation->GetRulerID(false) : -1;
  if (m_pPlayerNation) {
    for (uint32_t dwMinister : {PERSON_JOB_ECONOMIC_MINISTER, PERSON_JOB_MILITARY_MINISTER, PERSON_JOB_CULTURE_MINISTER})
      if (dwPost & dwMinister) m_pPlayerNation->AppointMinister(pFormer, nOrderer, dwMinister);
    if (dwPost & PERSON_JOB_HIGH_OFFICER) m_pPlayerNation->AppointPost4000(pFormer, nOrderer);
    if (dwPost & PERSON_JOB_PRIME_MINISTER) m_pPlayerNation->AppointPrimeMinister(pFormer, nOrderer);
  }
  // A general has no post in the nation to hand over, so the displaced governor is moved to the
  // castle he used to govern, unless he is a ruler.
  if ((dwPost & PERSON_JOB_GENERAL) && !pFormer->IsRuler()) pCastle->TransferPerson(pFormer);
}

// Runs in stages. If a check finds something to warn about, a warning is queued and the call
// returns with nothing changed; the warning carries all that is needed to call again with fewer
// checks. Only a call that gets past both checks changes the governor. Appointing the present
// governor again does nothing.
void CDDDlgPalace::AppointGovernor(CCastle* pCastle, CPerson* pPerson, bool bCheckNew, bool bCheckFormer,
                                   uint32_t dwFormerJob, CCastle* pFormerCastle, int32_t nCost) {
  CCampaignData* pCampaign = Campaign();
  if (!pCastle || !pPerson || !pCampaign || pCastle->m_pGovernor == pPerson) return;
  // Taken before SetGovernor replaces him, since the warnings, the rebellion and the handing over
  // of the old post all need the former holder.
  CPerson* pPresent = pCastle->m_pGovernor;
  // The warnings: about the new governor first, then about the present one.
  auto warn = [&](CPerson* pWarned, bool bRefuses, bool bDemotion, const CCastle* pTarget, bool bGovernorsPost,
                  bool bNextCheckNew, bool bNextCheckFormer) {
    const bool bMorePopulous = Population(pTarget) > Population(pWarned->GetBaseCastle());
    const char* pszKey = GovernorWarningKey(bRefuses, bDemotion, bMorePopulous, bGovernorsPost);
    CCastleList castles;
    if (CNation* pNation = pWarned->GetNation()) pCampaign->m_castleList.GetCastlesOfNation(pNation->m_nID, castles);
    const std::string strButton1 = DataFileName(215);
    const std::string strButton2 = DataFileName(216);
    auto* pWarning = new CDDDlgConfirmWithPersonInfo(
        pWarned, castles, CPoint2i(213, 171),
        FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgnd.bmp").c_str(), strButton1.c_str(),
        strButton2.c_str(), CPoint2i(65, 30), CPoint2i(333, 298), CPoint2i(433, 298), pszKey, false, 1539,
        true, false);
    // This removes only the pointers from the local list; the castles themselves remain in the
    // campaign.
    castles.m_lstCastles.clear();
    pWarning->m_nID = kWarningRequest;
    // The stored call: castle, person, former job and former castle (-1 for none), then the cost
    // and the checks still to be made, as bits: 1 for the new governor, 2 for the present one. A
    // warning about the new governor with the other check outstanding stores 2, so he is not asked
    // about twice.
    pWarning->m_anOwnerData[0] = pCastle->m_nID;
    pWarning->m_anOwnerData[1] = pPerson->m_nID;
    pWarning->m_anOwnerData[2] = static_cast<int32_t>(dwFormerJob);
    pWarning->m_anOwnerData[3] = pFormerCastle ? pFormerCastle->m_nID : -1;
    pWarning->m_anOwnerData2[0] = nCost;
    pWarning->m_anOwnerData2[1] = (bNextCheckNew ? 1 : 0) | (bNextCheckFormer ? 2 : 0);
    // Put at the front of the queue, ahead of the dialogs already waiting, because the appointment
    // hangs on the answer.
    m_qPendingDialogs.m_lstDialogs.push_front(pWarning);
  };
  if (bCheckNew) {
    const bool bRefuses = PredictRefusal(pPerson, PERSON_JOB_GOVERNOR, dwFormerJob, pCastle);
    const bool bDemotion = pPerson->IsJobDowngrade(PERSON_JOB_GOVERNOR, dwFormerJob);
    if (bRefuses || bDemotion) {
      warn(pPerson, bRefuses, bDemotion, pCastle, (dwFormerJob & PERSON_JOB_GOVERNOR) != 0, false, bCheckFormer);
      return;
    }
  }
  if (bCheckFormer && pPresent) {
    // The roles are reversed here: the present governor is judged on exchanging his post for the
    // newcomer's former job and castle.
    const bool bRefuses = PredictRefusal(pPresent, dwFormerJob, PERSON_JOB_GOVERNOR, pFormerCastle);
    const bool bDemotion = pPresent->IsJobDowngrade(dwFormerJob, PERSON_JOB_GOVERNOR);
    if (bRefuses || bDemotion) {
      warn(pPresent, bRefuses, bDemotion, pFormerCastle, true, bCheckNew, false);
      return;
    }
  }
  // The change itself: a refusal rebels and costs nothing; only a done appointment is paid.
  switch (pCastle->SetGovernor(pPerson, dwFormerJob, dwFormerJob, pFormerCastle)) {
    case 2:
      MakeRebelNation(pPresent);
      ShowNotice(5371, CPoint2i(65, 27), true, false);
      break;
    case 4: {
      MakeRebelNation(pPerson);
      int32_t nNotice = -1;
      for (const FormerPostNotice& n : kRefusalNotices)
        if (dwFormerJob & n.dwPost) nNotice = n.nNotice;
      if (nNotice != -1) ShowNotice(nNotice, CPoint2i(65, 27), true, false);
      break;
    }
    case 1:
      // The treasury stops at zero: with 300 left and a cost of 500 it becomes 0, not -200. A cost
      // of -1, from variants without one, takes nothing.
      if (nCost > 0 && m_pPlayerNation) m_pPlayerNation->m_nTreasury = std::max(0, m_pPlayerNation->m_nTreasury - nCost);
      ShowNotice(pPerson->IsRuler() ? 5824 : 5372, CPoint2i(65, 27), false, true);
      // An exchange needs a displaced governor who is alive and a former castle other than this
      // one; otherwise there is no post to pass on.
      if (pPresent && pFormerCastle && pFormerCastle != pCastle && pPresent->m_bAlive)
        GiveFormerPost(pPresent, dwFormerJob, pFormerCastle, pCastle);
      break;
    default:
      break;
  }
  // Done after every outcome, since a rebellion as well as an appointment can change who belongs
  // to the nation. The selections are cleared because the rebuilt person list may have other
  // persons in the same rows.
  BuildGovernorCandidateList();
  LayoutGovernorCandidateRows();
  GAME_SetCursorStyle(2, true);
  BuildPersonList(m_nPersonSortKey);
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  RefreshPage(true, true);
  if (g_pRenderer) g_pRenderer->PopCursor();
}
