// The persons list of the army panel: how many of the selected castle's persons may lead troops,
// the window of twelve rows that the arrows scroll, the five pages of columns behind the tabs, and
// the information dialog of a person with the persons it lets the player browse.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/render/Renderer.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/CursorStyles.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// Shows the selected castle's persons as a window of rows over m_castlePersons, under one of five
// pages of column headers. Tabs, page steps, scrolling and sorting each change a member (page,
// scroll position or list order) and then call LayoutPersonListPage, which clamps the state and
// sets what is visible. Sorting takes two steps: OnPersonListPress marks a header as pressed, and
// SortPersonListByHeader acts on the release only if the sprite under the pointer bears that mark.
// The temporary person lists only borrow their pointers and are emptied with Clear(false), since
// the same persons stay in use afterwards.
constexpr int kListRows = 12;
constexpr int32_t kListBackground = 104313;
constexpr int32_t kFirstTab = 104314;
constexpr int32_t kSetRow = 3130;
// Used when the row image set is absent or has no positive cell height, so that rows never fall on
// top of each other.
constexpr int32_t kDefaultRowHeight = 22;
// The column headers of each page, first and last id.
constexpr int32_t kPageHeaders[5][2] = {
    {104268, 104279}, {104280, 104289}, {104290, 104297}, {104298, 104305}, {104306, 104312}};
// The column headings that sort: id, page and sort key. The last heading of pages 2 to 4 sorts
// nothing.
struct PersonListHeading {
  int32_t nID;
  // The key selects the case in SortPersonsByKey and indexes m_abSortFlags. Flags belong to keys,
  // not to headings: 53 and 11 occur on all five pages, so a click on one page also changes the
  // direction the next click gives on another.
  int nPage, nKey;
};
constexpr PersonListHeading kHeadings[] = {
    {104268, 1, 53}, {104269, 1, 2},  {104270, 1, 4},  {104271, 1, 5},  {104272, 1, 12}, {104273, 1, 6},
    {104274, 1, 8},  {104275, 1, 9},  {104276, 1, 10}, {104277, 1, 50}, {104278, 1, 11}, {104280, 2, 53},
    {104281, 2, 18}, {104282, 2, 26}, {104283, 2, 14}, {104284, 2, 13}, {104285, 2, 15}, {104286, 2, 17},
    {104287, 2, 16}, {104288, 2, 11}, {104290, 3, 53}, {104291, 3, 19}, {104292, 3, 20}, {104293, 3, 21},
    {104294, 3, 22}, {104295, 3, 10}, {104296, 3, 11}, {104298, 4, 53}, {104299, 4, 36}, {104300, 4, 37},
    {104301, 4, 38}, {104302, 4, 39}, {104303, 4, 40}, {104304, 4, 11}, {104306, 5, 53}, {104307, 5, 50},
    {104308, 5, 51}, {104309, 5, 52}, {104310, 5, 27}, {104311, 5, 11},
};
constexpr int32_t kListUpArrow = 154321;
constexpr int32_t kListDownArrow = 154322;
constexpr int kListColumnPressed = 2;

// The list in the key's order; bSet is the key's direction flag. Skills and figures are those the
// columns show (with the items' effects).
void SortPersonsByKey(CPersonList& list, int nKey, bool bSet, const CPerson* pPlayerRuler, int32_t nYear) {
  // The flag does not mean "ascending" throughout: for most figures true sorts upwards, but keys 9
  // and 36 and the default are the other way round, and 11, 27 and 50 choose which group comes
  // first. Keep each pair as it is when adding a key. Since a header click flips the flag before
  // sorting, a flag that stood at true gives the false branch: for key 5 that is the highest
  // political skill first.
  switch (nKey) {
    case 2: bSet ? list.SortByJobRankAscending() : list.SortByJobRankDescending(); break;
    case 4: bSet ? list.SortByAgeAscending() : list.SortByAgeInYearDescending(nYear); break;
    case 5: bSet ? list.SortByPoliticalSkillAscending() : list.SortByPoliticalSkillDescending(); break;
    case 6: bSet ? list.SortByPopularityAscending() : list.SortByPopularityDescending(); break;
    case 8: bSet ? list.SortByLoyaltyAscending() : list.SortByLoyaltyDescending(); break;
    case 9: bSet ? list.SortByBaseCastleNameDescending(false) : list.SortByBaseCastleNameAscending(false); break;
    // The only key that uses the player's ruler, which is null when there is no campaign data or
    // the player's nation is not found.
    case 10: list.SortByRulerFamily(pPlayerRuler, !bSet); break;
    case 11: bSet ? list.SortByDutyBusyFirst() : list.SortByDutyIdleFirst(); break;
    case 12: bSet ? list.SortByIntelligenceAscending(true) : list.SortByIntelligenceDescending(true); break;
    case 13: bSet ? list.SortByHeavyInfantrySkillAscending(true) : list.SortByHeavyInfantrySkillDescending(true); break;
    case 14: bSet ? list.SortByLightInfantrySkillAscending(true) : list.SortByLightInfantrySkillDescending(true); break;
    case 15: bSet ? list.SortByArcherSkillAscending(true) : list.SortByArcherSkillDescending(true); break;
    case 16: bSet ? list.SortByRiflemanSkillAscending(true) : list.SortByRiflemanSkillDescending(true); break;
    case 17: bSet ? list.SortByCavalrySkillAscending(true) : list.SortByCavalrySkillDescending(true); break;
    case 18: bSet ? list.SortByLeadershipAscending(true) : list.SortByLeadershipDescending(true); break;
    case 19: bSet ? list.SortByMeritAscending() : list.SortByMeritDescending(); break;
    case 20: bSet ? list.SortByBattleCountAscending() : list.SortByBattleCountDescending(); break;
    case 21: bSet ? list.SortByFlagsCapturedAscending() : list.SortByFlagsCapturedDescending(); break;
    case 22: bSet ? list.SortByHeadsTakenAscending() : list.SortByHeadsTakenDescending(); break;
    case 26: bSet ? list.SortByCombatSkillAscending(true) : list.SortByCombatSkillDescending(true); break;
    case 27: bSet ? list.SortByMarriedLast() : list.SortByMarriedFirst(); break;
    case 36: bSet ? list.SortByTitleDescending() : list.SortByTitleAscending(); break;
    case 37: bSet ? list.SortByMaxDivisionsAscending() : list.SortByMaxDivisionsDescending(); break;
    case 38: bSet ? list.SortByPoliticalSkillBonusAscending() : list.SortByPoliticalSkillBonusDescending(); break;
    case 39: bSet ? list.SortByLeadershipBonusAscending() : list.SortByLeadershipBonusDescending(); break;
    case 40: bSet ? list.SortByPopularityBonusAscending() : list.SortByPopularityBonusDescending(); break;
    case 50: bSet ? list.SortBySexFemaleFirst() : list.SortBySexMaleFirst(); break;
    case 51: list.SortBySpecialAgents(!bSet); break;
    case 52: list.SortBySpecialItemCount(!bSet); break;
    case 53: list.SortByDisplayName(!bSet); break;
    // Keys without a case sort by name. A negative key gets bSet true from SortPersonList and so
    // ends in SortByNameDescending.
    default: bSet ? list.SortByNameDescending() : list.SortByNameAscending(); break;
  }
}

constexpr uint32_t kJobNoTroops = 2;
constexpr uint32_t kJobIrdaNoTroops = 128;

}  // namespace

// Decides who counts towards the scroll range. The first test holds in every variant; the Irda
// variant also rules out a second job flag and the ruler of the person's nation. A person without
// a nation passes that last test.
bool CDDModeWrld::IsEligibleGeneral(const CPerson& person) {
  if (person.m_nTroopType < 0 || person.m_dwJobFlag == kJobNoTroops || !person.IsAdult()) return false;
  if (!GAME_IsIrda()) return true;
  if (person.m_dwJobFlag == kJobIrdaNoTroops) return false;
  const CNation* pNation = person.GetNation();
  return !pNation || pNation->GetRuler(false) != &person;
}

int CDDModeWrld::CountEligibleGenerals(const CCastle* pCastle) {
  if (!pCastle) return 0;
  CPersonList eligible;
  for (CPerson* pPerson : pCastle->m_personList.m_lstPersons)
    if (pPerson && IsEligibleGeneral(*pPerson)) eligible.m_lstPersons.push_back(pPerson);
  const int nCount = eligible.GetCount();
  eligible.Clear(false);
  return nCount;
}

// Recounts the eligible persons, clamps the wanted position and moves the rows inside the window
// into place. With 30 eligible persons the limit is 18, so a wanted 25 becomes 18; with twelve or
// fewer it is 0. The clamped position is stored even when there is no scene to lay out. Rows
// outside the window are not moved or hidden here; LayoutPersonListPage sets their visibility.
void CDDModeWrld::SetPersonListScroll(int nWanted) {
  m_nEligibleGeneralCount = CountEligibleGenerals(m_pSelectedCastle);
  const int nMax = std::max(0, m_nEligibleGeneralCount - kListRows);
  m_nPersonListScroll = std::clamp(nWanted, 0, nMax);
  CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pBackground = pScene ? pScene->GetSprite(kListBackground) : nullptr;
  if (!pBackground) return;
  const CDDImageSet* pRowSet = pScene->GetImageSet(kSetRow);
  const int32_t nRowHeight = pRowSet && pRowSet->m_nCellHeight > 0 ? pRowSet->m_nCellHeight : kDefaultRowHeight;
  // The window's maximum comes from the eligible count, its rows from the whole list.
  const int nLast = std::min<int>(m_nPersonListScroll + kListRows, static_cast<int>(m_castlePersons.size()));
  for (int i = m_nPersonListScroll; i < nLast; ++i) {
    CPerson* pPerson = m_castlePersons[static_cast<size_t>(i)];
    if (!pPerson) continue;
    // Rows count from the top of the window, not of the list: at scroll 5 and a height of 22,
    // index 7 is the third row and lies 20 + 2 * 22 = 64 below the background's top.
    const int32_t y = pBackground->m_nY + 20 + (i - m_nPersonListScroll) * nRowHeight;
    PlacePersonRow(pPerson, y);
    // PlacePersonRow is given only a height, so the row's left edge is set here, against the
    // background.
    if (CDDSprite* pRow = pScene->GetSprite(WRLD_SPRITE_PERSON_ROW + pPerson->m_nID)) pRow->SetX(pBackground->m_nX + 3);
  }
}

// Brings tabs, headers, texts and rows into line with the current page and scroll position. It can
// be called at any time after a change, as it clamps both itself, but the order of its steps
// matters.
void CDDModeWrld::LayoutPersonListPage() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  m_nPersonListPage = std::clamp(m_nPersonListPage, 1, 5);
  for (int nPage = 1; nPage <= 5; ++nPage)
    if (CDDSprite* pTab = pScene->GetSprite(kFirstTab + nPage - 1)) pTab->SetColumn(nPage == m_nPersonListPage ? 2 : 0);
  // Must come before the window tests below, which rely on a clamped m_nPersonListScroll.
  SetPersonListScroll(m_nPersonListScroll);
  for (int nPage = 1; nPage <= 5; ++nPage) {
    const bool bShown = nPage == m_nPersonListPage;
    for (int32_t nID = kPageHeaders[nPage - 1][0]; nID <= kPageHeaders[nPage - 1][1]; ++nID)
      if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(bShown);
    if (m_pSelectedCastle && !bShown) ShowPersonRowTexts(nPage, false);
  }
  // Without a castle the tabs and headers still switch, but there are no rows to fill.
  if (!m_pSelectedCastle) return;
  ShowPersonRowTexts(m_nPersonListPage, true);
  const CNation* pPlayer = m_pCampaignData ? FindNation(m_pCampaignData->m_nPlayerNationID) : nullptr;
  // Row visibility is set only for a castle whose information the player's nation may see.
  if (m_pSelectedCastle->IsInfoVisibleToNation(pPlayer)) {
    CPersonList persons;
    CollectCastlePersons(m_pSelectedCastle, persons);
    for (CPerson* pPerson : persons.m_lstPersons) {
      if (!pPerson) continue;
      const auto it = std::find(m_castlePersons.begin(), m_castlePersons.end(), pPerson);
      // A person of the castle who is not in m_castlePersons gets -1. As the scroll position is
      // never below 0 here, that index fails the window test and the row is hidden.
      const int nIndex = it == m_castlePersons.end() ? -1 : static_cast<int>(it - m_castlePersons.begin());
      const bool bInWindow = nIndex >= m_nPersonListScroll && nIndex < m_nPersonListScroll + kListRows;
      if (CDDSprite* pRow = pScene->GetSprite(WRLD_SPRITE_PERSON_ROW + pPerson->m_nID)) pRow->SetVisible(bInWindow);
    }
    persons.Clear(false);
  }
  // The status column follows the page's status heading with the page's value block; last,
  // since showing a row shows all it carries.
  for (size_t i = 0; i < m_castlePersons.size(); ++i) {
    const int n = static_cast<int>(i);
    UpdatePersonStatusColumn(m_castlePersons[i], n >= m_nPersonListScroll && n < m_nPersonListScroll + kListRows);
  }
}

// Returns true when the press was on a tab or a sortable header. A tab changes the page at once, a
// header only takes its pressed look.
bool CDDModeWrld::OnPersonListPress(CDDSprite* pSprite) {
  if (!pSprite) return false;
  const int32_t nID = pSprite->m_nID;
  if (nID >= kFirstTab && nID < kFirstTab + 5) {
    // Tab ids run in page order, so 104316 gives page 3.
    m_nPersonListPage = nID - kFirstTab + 1;
    LayoutPersonListPage();
    return true;
  }
  // The headers show pressed; the order they give follows on the release. The last header of
  // pages 2 to 4 is no button.
  const bool bHeader = (nID >= 104268 && nID <= 104278) ||
                       (nID >= 104280 && nID <= 104311 && nID != 104289 && nID != 104297 && nID != 104305);
  if (!bHeader) return false;
  // Column 2 is the mark SortPersonListByHeader looks for on the release; change both together.
  pSprite->SetColumn(2);
  m_nPressedButtonID = nID;
  return true;
}

// Chooses the persons to browse from the first source that applies: the list on screen if the army
// or city panel is open, then the person's army, then his base castle, then himself alone. The
// first case keeps the list's current sort order and returns even if it adds nobody.
void CDDModeWrld::CollectPersonBrowseList(CPerson* pPerson, CPersonList& browse) {
  if (!pPerson || !m_pCampaignData) return;
  if (m_bArmyPanelOpen || m_bCityPanelOpen) {
    for (CPerson* p : m_castlePersons)
      if (p) browse.m_lstPersons.push_back(p);
    return;
  }
  if (const CWorldArmy* pArmy = m_pCampaignData->m_worldArmyList.FindByPersonID(pPerson->m_nID)) {
    for (CPerson* p : pArmy->m_listPersons.m_lstPersons)
      if (p) browse.m_lstPersons.push_back(p);
    return;
  }
  // A child, or an adult on his way somewhere, is shown alone.
  if (pPerson->IsLivingAdult() && pPerson->m_nBusyTurns == 0)
    if (const CCastle* pBase = m_pCampaignData->m_castleList.FindByID(pPerson->m_nBaseCastleID)) {
      pBase->CollectPersons(browse, false, true, 0, true, false, true, false);
      return;
    }
  // Also reached when an idle adult's base castle cannot be found, so outside the panel case the
  // list holds at least this person.
  browse.m_lstPersons.push_back(pPerson);
}

void CDDModeWrld::OpenPersonInfoDialog(CPerson* pPerson) {
  if (!pPerson || !m_pCampaignData) return;
  CPersonList browse;
  CollectPersonBrowseList(pPerson, browse);
  CDDDialog* pDialog = nullptr;
  // Only the other variants' dialog receives the browse list; the one for Irda shows just the
  // person given.
  if (GAME_IsIrda()) {
    pDialog = new CDDDlgPersonnelInfo("images\\cmn\\dlgPersonalInfo_bkgnd.bmp", CPoint2i(213, 171), pPerson,
                                      m_pCampaignData, this, false, false, false, nullptr,
                                      m_pSelectedCastle ? m_pSelectedCastle->GetCulture() : 1, false, false, false,
                                      true);
  } else {
    // One flag drives nearly all the dialog's switches, so a foreign person gets every one of them
    // off.
    const bool bOwn = pPerson->m_nNationID == m_pCampaignData->m_nPlayerNationID;
    pDialog = new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, browse, m_pCampaignData, bOwn, bOwn, bOwn, bOwn,
                                        bOwn, bOwn, bOwn, bOwn, bOwn, false, bOwn);
  }
  browse.Clear(false);
  NewDialog(pDialog);
}

void CDDModeWrld::SortPersonList(int nKey) {
  // The range check keeps a key outside the flag array from being read; such a key counts as set.
  const bool bSet = nKey >= 0 && nKey < kPersonSortKeys ? m_abSortFlags[nKey] : true;
  const CNation* pPlayer = m_pCampaignData ? FindNation(m_pCampaignData->m_nPlayerNationID) : nullptr;
  CPersonList list;
  for (CPerson* p : m_castlePersons)
    if (p) list.m_lstPersons.push_back(p);
  SortPersonsByKey(list, nKey, bSet, pPlayer ? pPlayer->GetRuler(false) : nullptr,
                   m_pCampaignData ? m_pCampaignData->m_date.m_nYear : 0);
  // Writes the new order back without null entries, which the copy above left out. Everything that
  // works by row index, such as the scroll window, follows this order.
  m_castlePersons.assign(list.m_lstPersons.begin(), list.m_lstPersons.end());
  list.Clear(false);
  m_nPersonListSortKey = nKey;
  // The scroll position is kept, so the same window of rows now shows whoever the new order puts
  // there.
  LayoutPersonListPage();
}

void CDDModeWrld::SortPersonListByHeader(const CPoint2i& pt) {
  const CDDSprite* pSprite = GetSpriteAtPointBelowOverlay(pt);
  // Releasing over a header other than the pressed one finds a sprite in another column and sorts
  // nothing.
  if (!pSprite || pSprite->GetColumn() != kListColumnPressed || m_castlePersons.empty()) return;
  const PersonListHeading* pHeading = nullptr;
  for (const PersonListHeading& h : kHeadings)
    if (h.nID == pSprite->m_nID) pHeading = &h;
  // The column test alone is not enough: the current page's tab also stands in column 2, but its
  // id is not in kHeadings.
  if (!pHeading) return;
  auto resetOthers = [&] {
    // Returns the page's other keys to true, so that their next click starts with the false
    // direction again. Keys shared with other pages are reset for those pages as well.
    for (const PersonListHeading& h : kHeadings)
      if (h.nPage == pHeading->nPage && h.nKey != pHeading->nKey) m_abSortFlags[h.nKey] = true;
  };
  bool& bFlag = m_abSortFlags[pHeading->nKey];
  // Flipped before the sort, which reads the flag from the array: from true, the first click sorts
  // with false and the second with true.
  bFlag = !bFlag;
  // A column turned to its second direction sets the page's other columns back to their first;
  // on the last page they go back after every click.
  if (pHeading->nPage != 5 && !bFlag) resetOthers();
  // The cursor set here stays for the length of the sort and is taken off again by PopCursor; a
  // return added in between would leave it in place.
  GAME_SetCursorStyle(2, true);
  SortPersonList(pHeading->nKey);
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (pHeading->nPage == 5) resetOthers();
}

// The last page that stepping reaches. OnPersonListPress does not consult it and accepts all five
// tabs.
int CDDModeWrld::GetLastPersonListPage() { return GAME_IsIrda() ? 3 : 5; }

void CDDModeWrld::NextPersonListPage() {
  // Wraps round: after page 5, or page 3 in the Irda variant, comes page 1.
  m_nPersonListPage = m_nPersonListPage + 1 > GetLastPersonListPage() ? 1 : m_nPersonListPage + 1;
  LayoutPersonListPage();
}

void CDDModeWrld::PreviousPersonListPage() {
  // Steps back from page 1 to the last page of the variant.
  m_nPersonListPage = m_nPersonListPage - 1 < 1 ? GetLastPersonListPage() : m_nPersonListPage - 1;
  LayoutPersonListPage();
}

// Scrolls by a signed number of rows and shows the matching arrow pressed; zero counts as down.
// The sum may overshoot either end, as it is clamped before use: at 17 with a limit of 18, three
// rows more give 18.
void CDDModeWrld::ScrollPersonListBy(int nRows) {
  if (CDDScrollScene* pScene = GetScrollScene())
    if (CDDSprite* p = pScene->GetSprite(nRows < 0 ? kListUpArrow : kListDownArrow)) p->SetColumn(kListColumnPressed);
  m_nPersonListScroll += nRows;
  SetPersonListScroll(m_nPersonListScroll);
  LayoutPersonListPage();
}
