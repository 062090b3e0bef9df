// The palace's keys and mouse: the active tab, the Tab rings of the variants, list scrolling,
// the dispatch of presses, releases and moves to the pages, the drags of person rows, the right
// click that opens a person's information, the advisor and the closing.
#include <cstdlib>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// Routes keys and mouse events to the page on view and carries the state of a drag between press,
// move and release. The page is known either by the tab button whose picture column is 2 or, for
// pages without a button, by m_nShownTablessPage; GetDispatchPage joins the two. Page changes hide
// the old page before the new one is entered through ShowPage. A press stores its point in
// m_ptLButtonDown, movement beyond a small distance turns it into a drag, and the release resets
// the point to (-1000, -1000).
constexpr int32_t kTabsInOrder[] = {PALACE_TAB_MAIN,      PALACE_TAB_MARRIAGE, PALACE_TAB_GOVERNOR,
                                    PALACE_TAB_ITEMS,     PALACE_TAB_MESSENGER, PALACE_TAB_RANKING,
                                    PALACE_TAB_TECH,      PALACE_TAB_FOREIGN};
// The buttons a left press may hit, in the order they are tried.
constexpr int32_t kPressable[] = {PALACE_TAB_MAIN,      PALACE_TAB_MARRIAGE, PALACE_TAB_GOVERNOR,
                                  PALACE_TAB_ITEMS,     PALACE_TAB_MESSENGER, PALACE_TAB_RANKING,
                                  PALACE_SPRITE_RETURN, PALACE_TAB_FOREIGN};

// The advice pop-up: its request id and the data file of its background.
constexpr int32_t kAdviceRequest = 38;
constexpr int32_t kAdviceBackgroundFile = 3724;

// What the advisor talks about on each page.
uint32_t AdviceTopicsOfTab(int32_t nTab) {
  // Messenger, ranking, tech and pages without a button, for which the caller passes -1, all share
  // the general value 0x2000.
  switch (nTab) {
    case PALACE_TAB_MAIN: return 0x8000;
    case PALACE_TAB_MARRIAGE: return 0x4000;
    case PALACE_TAB_GOVERNOR: return 0x10000;
    case PALACE_TAB_ITEMS: return 0x40000;
    case PALACE_TAB_FOREIGN: return 0x80000;
    default: return 0x2000;
  }
}

// The halves are cast to signed 16-bit values because mouse coordinates can be negative left of or
// above the window. An lParam of 0x0010FFF6 gives (-10, 16); without the cast x would be 65526.
CPoint2i PointOf(LPARAM lParam) {
  return CPoint2i(static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
}

}  // namespace

// The pressed look of the tab button is itself the record of the active page. Anything that sets a
// tab to column 2 therefore changes where input goes, and with two pressed tabs the earlier one in
// kTabsInOrder would win.
int32_t CDDDlgPalace::GetActiveModeTab() const {
  for (int32_t nTab : kTabsInOrder)
    if (const CDDSprite* p = GetSprite(nTab); p && p->GetColumn() == 2) return nTab;
  return -1;
}

// Gives the page that should get mouse input, including pages without a button. The result is -1
// when neither kind is on view.
int32_t CDDDlgPalace::GetDispatchPage() const {
  const int32_t nTab = GetActiveModeTab();
  return nTab != -1 ? nTab : m_nShownTablessPage;
}

// Gives the neighbour of a page in the variant's Tab order, or -1 where there is none. In Brask
// the forward ring is main, messenger, governor, items, marriage, ranking, foreign and main again,
// and backward it runs the same way in reverse.
int32_t CDDDlgPalace::NextTabInRing(int32_t nTab, bool bForward) {
  const EGameVariant v = GAME_GetVariant();
  const bool bUlvoIrda = v == EGameVariant::Ulvo || v == EGameVariant::Irda;
  if (bForward) {
    switch (nTab) {
      // In Ulvo and Irda the two directions differ: forward passes through the treaty page between
      // main and messenger, while backward passes through the covert page between governor and
      // messenger.
      case PALACE_TAB_MAIN: return bUlvoIrda ? PALACE_TAB_TREATY : PALACE_TAB_MESSENGER;
      case PALACE_TAB_MESSENGER: return PALACE_TAB_GOVERNOR;
      case PALACE_TAB_GOVERNOR: return PALACE_TAB_ITEMS;
      case PALACE_TAB_ITEMS: return PALACE_TAB_MARRIAGE;
      case PALACE_TAB_MARRIAGE: return bUlvoIrda ? PALACE_TAB_VISIT : PALACE_TAB_RANKING;
      case PALACE_TAB_RANKING:
        if (v == EGameVariant::Pemra) return PALACE_TAB_TECH;
        return v == EGameVariant::Brask ? PALACE_TAB_FOREIGN : -1;
      case PALACE_TAB_FOREIGN: return PALACE_TAB_MAIN;
      // The pages without a button go on to the page after the one that leads to them, so that
      // Tab never leaves the player on a page he cannot leave by the keys.
      case PALACE_TAB_TREATY: return bUlvoIrda ? PALACE_TAB_MESSENGER : -1;
      case PALACE_TAB_COVERT: return bUlvoIrda ? PALACE_TAB_GOVERNOR : -1;
      case PALACE_TAB_VISIT: return bUlvoIrda ? PALACE_TAB_MAIN : -1;
      default: return -1;
    }
  }
  switch (nTab) {
    case PALACE_TAB_MAIN: return bUlvoIrda ? PALACE_TAB_VISIT : PALACE_TAB_FOREIGN;
    case PALACE_TAB_MESSENGER: return PALACE_TAB_MAIN;
    case PALACE_TAB_GOVERNOR: return bUlvoIrda ? PALACE_TAB_COVERT : PALACE_TAB_MESSENGER;
    case PALACE_TAB_ITEMS: return PALACE_TAB_GOVERNOR;
    case PALACE_TAB_MARRIAGE: return PALACE_TAB_ITEMS;
    case PALACE_TAB_RANKING: return PALACE_TAB_MARRIAGE;
    case PALACE_TAB_FOREIGN:
      if (v == EGameVariant::Pemra) return PALACE_TAB_TECH;
      return v == EGameVariant::Brask ? PALACE_TAB_RANKING : -1;
    case PALACE_TAB_TREATY: return bUlvoIrda ? PALACE_TAB_MAIN : -1;
    case PALACE_TAB_COVERT: return bUlvoIrda ? PALACE_TAB_MESSENGER : -1;
    case PALACE_TAB_VISIT: return bUlvoIrda ? PALACE_TAB_MARRIAGE : -1;
    default: return -1;
  }
}

// Marks the page as active and shows it. A page counts as having a button if its sprite exists, so
// the same id works in either case. The marking comes first, so GetDispatchPage already names the
// new page while ShowPage runs.
bool CDDDlgPalace::EnterPage(int32_t nTab) {
  m_nShownTablessPage = -1;
  if (CDDSprite* pTab = GetSprite(nTab))
    pTab->SetColumn(2);
  else
    m_nShownTablessPage = nTab;  // a page without a button
  return ShowPage(nTab);
}

void CDDDlgPalace::SelectTab(bool bForward) {
  // A page without a button takes its place in the ring while it is shown.
  const int32_t nActive = GetActiveModeTab() != -1 ? GetActiveModeTab() : m_nShownTablessPage;
  m_nSelectedNationFlagID = -1;
  m_nSelectedArmyRowID = -1;
  m_nSelectedCastleRowID = -1;
  HideCurrentPage(true, true);
  m_nShownTablessPage = -1;
  const int32_t nNext = NextTabInRing(nActive, bForward);
  if (nNext != -1) EnterPage(nNext);
  if (nNext != PALACE_TAB_RANKING) RefreshPage(true, true);
}

// Moves the first visible row by n, on pages with a tab button only. The guards look at the row
// before the move, so a step may overshoot: a page up from row 1 gives 1 - PALACE_PERSON_ROWS, and
// the clamping afterwards brings it back into range.
void CDDDlgPalace::ScrollList(int32_t n, bool bDown) {
  const int32_t nTab = GetActiveModeTab();
  if (nTab == -1) return;
  const bool bCities = IsUlvoOrIrda() && nTab == PALACE_TAB_GOVERNOR;
  const int32_t nEntries = bCities ? m_listCities.GetCount() : m_lstPersons.GetCount();
  // The left side is the number of entries after the first visible one: with 30 entries and first
  // row 5 it is 24, and the list moves only if that is at least PALACE_PERSON_ROWS.
  if (bDown && nEntries - m_nFirstRow - 1 >= PALACE_PERSON_ROWS)
    m_nFirstRow += n;
  else if (!bDown && m_nFirstRow >= 1 && m_nFirstRow - nEntries + 1 < PALACE_PERSON_ROWS)
    m_nFirstRow -= n;
  // The refresh clamps the first row while the list's arrow shows pressed.
  if (nTab == PALACE_TAB_RANKING && !IsUlvoOrIrda()) {
    ClampListRows();
    FillPersonListRows(true);
  } else {
    RefreshPage(true, true);
  }
}

void CDDDlgPalace::NextColumnSet(int32_t nStep) {
  // Steps through 1, 2 and 3 in a circle. From 3 a step of 1 gives 1. From 1 a step of -1 gives a
  // remainder of -1, which the added 3 turns into 2 and the final 1 into 3; without that 3 the
  // result would be 0.
  auto wrap = [nStep](int32_t n) { return ((n - 1 + nStep) % 3 + 3) % 3 + 1; };
  // A value below 1 counts as set 1, so the first step forward leads to set 2. Both lists change
  // together, even on a page that shows only one of them.
  m_nColumnSet = wrap(m_nColumnSet < 1 ? 1 : m_nColumnSet);
  m_nCitySet = wrap(m_nCitySet < 1 ? 1 : m_nCitySet);
  switch (GetActiveModeTab()) {
    case PALACE_TAB_MAIN:
    case PALACE_TAB_GOVERNOR:
      ShowPersonList(true);
      ShowCityList(true);
      break;
    case PALACE_TAB_MARRIAGE:
    case PALACE_TAB_ITEMS:
    case PALACE_TAB_RANKING:
    case PALACE_TAB_FOREIGN:
    case PALACE_TAB_MESSENGER:
      ShowPersonList(true);
      break;
    default:
      break;
  }
}

// Only raises a flag and empties the list of changed persons; the dialog is not destroyed here, so
// the message handler that called this can still finish.
void CDDDlgPalace::RequestClose() {
  if (CCampaignData* pCampaign = Campaign()) pCampaign->m_listChangedPersons.Clear(false);
  m_bCloseRequested = true;
}

// Handles the palace's own reaction to a message and then passes every message on to CDDDialog,
// whose result is returned. *pbPass is cleared first, so the base class has the last word on it.
int CDDDlgPalace::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                        LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  const int nKey = static_cast<int>(wParam & 0xFF);
  // The arrows of the page's list, shown pressed while their key is down.
  auto arrow = [this](bool bUp) -> CDDSprite* {
    const int32_t nTab = GetActiveModeTab();
    if (nTab == -1) return nullptr;
    if (IsUlvoOrIrda()) {
      if (nTab == PALACE_TAB_GOVERNOR)
        return GetSprite(bUp ? PALACE_SPRITE_CITY_UP : PALACE_SPRITE_CITY_DOWN);
      if (nTab != PALACE_TAB_MAIN && nTab != PALACE_TAB_MARRIAGE && nTab != PALACE_TAB_ITEMS &&
          nTab != PALACE_TAB_MESSENGER)
        return nullptr;
    } else if (nTab == PALACE_TAB_TECH) {
      return nullptr;
    }
    return GetSprite(bUp ? PALACE_SPRITE_PERSON_UP : PALACE_SPRITE_PERSON_DOWN);
  };
  auto pressArrow = [&](bool bUp, int32_t nColumn) {
    if (CDDSprite* p = arrow(bUp)) p->SetColumn(nColumn);
  };
  // In Ulvo and Irda the Up and Down keys move one row; elsewhere they move a whole page, just
  // like Page Up and Page Down.
  const int32_t nStep = IsUlvoOrIrda() ? 1 : PALACE_PERSON_ROWS;
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      switch (nKey) {
        case plat::VK_TAB:
          SelectTab(!m_bShiftDown);
          break;
        case plat::VK_SHIFT:
          // Shift is followed through its own key messages, and the Tab case reads the flag to
          // choose the direction.
          m_bShiftDown = true;
          break;
        case plat::VK_ESCAPE:
          RequestClose();
          break;
        case plat::VK_F1:
          SetChildDialog(new CDlgHelp(PALACE_HELP_CONTEXT, true));
          break;
        case plat::VK_PRIOR:
          // The arrow has to be pressed before ScrollList, because the refresh inside it clamps
          // the first row only while the arrow shows pressed. The other scrolling keys keep the
          // same order.
          pressArrow(true, 2);
          ScrollList(PALACE_PERSON_ROWS, false);
          break;
        case plat::VK_NEXT:
          pressArrow(false, 2);
          ScrollList(PALACE_PERSON_ROWS, true);
          break;
        case plat::VK_UP:
          pressArrow(true, 2);
          ScrollList(nStep, false);
          break;
        case plat::VK_DOWN:
          pressArrow(false, 2);
          ScrollList(nStep, true);
          break;
        case plat::VK_RIGHT:
          NextColumnSet(1);
          break;
        case plat::VK_LEFT:
          NextColumnSet(-1);
          break;
        default:
          break;
      }
      break;
    case plat::WM_KEYUP:
      if (nKey == plat::VK_SHIFT) m_bShiftDown = false;
      // Two keys share each arrow, so letting go of either one releases it.
      if (nKey == plat::VK_PRIOR || nKey == plat::VK_UP) pressArrow(true, 0);
      if (nKey == plat::VK_NEXT || nKey == plat::VK_DOWN) pressArrow(false, 0);
      break;
    case plat::WM_MOUSEMOVE:
      OnMouseMove(PointOf(lParam));
      break;
    case plat::WM_LBUTTONDOWN:
      OnLButtonDown(wParam, PointOf(lParam));
      break;
    case plat::WM_LBUTTONUP:
      OnLButtonUp(PointOf(lParam));
      break;
    case plat::WM_RBUTTONDOWN:
      OnRButtonDown(PointOf(lParam));
      break;
    default:
      break;
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// Tries the tabs and the return button first, then gives the same press to the page that is active
// by then. The order of the tests below matters: several pages have a handler in some variants
// only and otherwise reach the shared selection at the end.
void CDDDlgPalace::OnLButtonDown(WPARAM wParam, const CPoint2i& pt) {
  bool bAllowDeselect = true;
  for (int32_t nID : kPressable) {
    CDDSprite* pButton = GetSprite(nID);
    if (!pButton || !pButton->IsVisible() || !pButton->HitTest(pt, true, false, false)) continue;
    if (nID == PALACE_SPRITE_RETURN) {
      // The return button only shows pressed here; OnLButtonUp closes the palace if the mouse is
      // still over it.
      pButton->SetColumn(2);
      continue;
    }
    // A tab, also the active one: its page is entered again.
    HideCurrentPage(true, true);
    m_nShownTablessPage = -1;
    pButton->SetColumn(2);
    // The person list belongs to the page being left, so it is emptied before the new page is
    // refreshed and shown.
    m_lstPersons.Clear(false);
    RefreshPage(true, true);
    // The result of ShowPage decides whether this same press may clear a selection; it reaches the
    // foreign and items handlers and the shared selection.
    bAllowDeselect = ShowPage(nID);
  }
  // Every page's own press handler begins with the shared selection.
  const int32_t nPage = GetDispatchPage();
  if (nPage == -1) return;
  if (nPage == PALACE_TAB_MAIN) {
    // The main page has two lists, and both handlers get the press.
    OnMainPageLButtonDown(static_cast<uint32_t>(wParam), pt);
    OnCityListLButtonDown(pt);
    return;
  }
  if (nPage == PALACE_TAB_GOVERNOR) {
    OnGovernorPageLButtonDown(static_cast<uint32_t>(wParam), pt);
    return;
  }
  if (nPage == PALACE_TAB_MESSENGER && !IsUlvoOrIrda()) {
    OnMessengerPageMouseDown(static_cast<uint32_t>(wParam), pt);
    return;
  }
  if (nPage == PALACE_TAB_MARRIAGE && !IsUlvoOrIrda()) {
    OnMarriagePageMouseDown(static_cast<uint32_t>(wParam), pt);
    return;
  }
  if (nPage == PALACE_TAB_MARRIAGE) {
    // The family list and the couple panel lie over the map: a press there stays theirs.
    if (CDDSprite* pTop = GetSpriteAtPoint(pt, true, false, false); pTop && IsFamilyListSprite(pTop)) {
      OnFamilyListLButtonDown(pt, pTop);
      return;
    }
  }
  if (nPage == PALACE_TAB_RANKING && !IsUlvoOrIrda()) {
    // The visit button acts on its release.
    if (CDDSprite* pVisit = HitSprite(PALACE_SPRITE_VISIT, pt)) pVisit->SetColumn(2);
  }
  if (nPage == PALACE_TAB_FOREIGN) {
    OnForeignNationPageLButtonDown(static_cast<uint32_t>(wParam), pt, bAllowDeselect);
    return;
  }
  if (nPage == PALACE_TAB_ITEMS) {
    OnSpecialItemsLButtonDown(static_cast<uint32_t>(wParam), pt, bAllowDeselect);
    return;
  }
  if (nPage == PALACE_TAB_TREATY && IsUlvoOrIrda()) {
    OnTreatyPageLButtonDown(static_cast<uint32_t>(wParam), pt);
    return;
  }
  if (nPage == PALACE_TAB_COVERT && IsUlvoOrIrda()) {
    OnCovertPageLButtonDown(static_cast<uint32_t>(wParam), pt);
    return;
  }
  if (nPage == PALACE_TAB_TECH) {
    OnTechTreeLButtonDown(pt);
    return;
  }
  bool bHandled = false;
  OnSelectLButtonDown(static_cast<uint32_t>(wParam), pt, &bHandled, bAllowDeselect);
}

void CDDDlgPalace::OnLButtonUp(const CPoint2i& pt) {
  // Clearing the press point comes before every early return below. Otherwise the next mouse move
  // could start a drag with no button held.
  m_ptLButtonDown = CPoint2i(-1000, -1000);
  if (CDDSprite* pReturn = GetSprite(PALACE_SPRITE_RETURN);
      pReturn && pReturn->GetColumn() == 2 && pReturn->HitTest(pt, true, false, false)) {
    HideCurrentPage(true, true);
    m_lstPersons.Clear(false);
    RequestClose();
    return;
  }
  if (CDDSprite* pAdvisor = GetSprite(PALACE_SPRITE_ADVISOR);
      pAdvisor && pAdvisor->GetColumn() == 2 && pAdvisor->HitTest(pt, true, false, false))
  {
    ShowAdvisorAdvice();
    return;
  }
  // The item information button takes precedence over the page; a release it accepts goes no
  // further.
  if (ReleaseItemInfoButton(pt)) return;
  const int32_t nPage = GetDispatchPage();
  if (nPage == PALACE_TAB_MAIN) {
    OnMainPageLButtonUp(pt);
    return;
  }
  if (nPage == PALACE_TAB_GOVERNOR) {
    OnGovernorPageLButtonUp(pt);
    return;
  }
  if (nPage == PALACE_TAB_MESSENGER && !IsUlvoOrIrda()) {
    OnMessengerPageClick(pt);
    return;
  }
  if (nPage == PALACE_TAB_MARRIAGE && !IsUlvoOrIrda()) {
    OnMarriagePageClick(pt);
    return;
  }
  // In Ulvo and Irda this branch does not return: after both lists have had the release, the code
  // at the end still clears the drag.
  if (nPage == PALACE_TAB_MARRIAGE) {
    OnFamilyListLButtonUp(pt);
    OnPersonListLButtonUp(pt);
  }
  if (nPage == PALACE_TAB_RANKING && !IsUlvoOrIrda()) {
    OnRankingLButtonUp(pt);
    return;
  }
  if (nPage == PALACE_TAB_FOREIGN) {
    OnForeignInfoPageClick(pt);
    return;
  }
  if (nPage == PALACE_TAB_ITEMS) {
    OnSpecialItemsLButtonUp(pt);
    return;
  }
  if (nPage == PALACE_TAB_TREATY && IsUlvoOrIrda()) {
    OnTreatyPageLButtonUp(pt);
    return;
  }
  if (nPage == PALACE_TAB_COVERT && IsUlvoOrIrda()) {
    OnCovertPageLButtonUp(pt);
    return;
  }
  if (nPage == PALACE_TAB_TECH) {
    OnTechTreeLButtonUp(pt);
    return;
  }
  // A drop of dragged rows ends the drag; the drops themselves come with the pages.
  DropSelectedPortrait();
  for (int32_t nID : m_lstHighlightedSprites.m_lstValues)
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(false);
  m_lstHighlightedSprites.RemoveAll();
}

void CDDDlgPalace::OnMouseMove(const CPoint2i& pt) {
  // The info pop-up follows the mouse over the map: on the messenger and foreign pages in every
  // variant, on the pages with the person list only where it has its map view.
  const int32_t nPage = GetDispatchPage();
  const bool bMapHover = nPage == PALACE_TAB_MESSENGER || nPage == PALACE_TAB_FOREIGN ||
                         (!IsUlvoOrIrda() && (nPage == PALACE_TAB_MAIN || nPage == PALACE_TAB_MARRIAGE ||
                                              nPage == PALACE_TAB_GOVERNOR || nPage == PALACE_TAB_ITEMS));
  // The pages pass different flags to DragPersonRows: main and ranking keep the map limited to the
  // player's nation while dragging, whereas messenger and covert leave the map as it is, since
  // targets there may be foreign.
  switch (nPage) {
    case PALACE_TAB_MAIN:
    case PALACE_TAB_RANKING:
      DragPersonRows(pt, false);
      break;
    case PALACE_TAB_GOVERNOR:
      if (!IsUlvoOrIrda()) DragPersonRows(pt, false);
      else DragGovernorCandidate(pt);
      break;
    case PALACE_TAB_MESSENGER:
      DragPersonRows(pt, true);
      break;
    case PALACE_TAB_MARRIAGE:
      if (IsUlvoOrIrda()) DragFamilyMember(pt);
      break;
    case PALACE_TAB_ITEMS:
      DragItem(pt);
      break;
    case PALACE_TAB_COVERT:
      // The agent's portrait follows the mouse.
      if (m_pSelectedPortrait) DragPersonRows(pt, true);
      break;
    case PALACE_TAB_TECH:
      OnTechTreeMouseMove(pt);
      break;
    default:
      break;
  }
  if (bMapHover) OnMapMouseMove(0, pt);
  const CDDSprite* pHover = GetSpriteAtPoint(pt, true, false, false);
  const int32_t nHover = pHover ? pHover->m_nID : -1;
  // The children of a row portrait are switched on once, when the mouse enters it, and not again
  // for each movement over the same sprite.
  if (nHover != m_nHoverSprite && pHover) {
    const int32_t nRow = nHover - PALACE_BASE_ROW_PORTRAIT;
    if (nRow >= 0 && nRow <= 300523)
      for (CDDSprite* pChild : pHover->m_listChildren.m_lstSprites)
        if (pChild && pChild->m_bShowSeparately) pChild->SetVisible(true);
  }
  m_nHoverSprite = nHover;
}

// Works in two stages: the first movement far enough from the press collects the portraits to
// drag, and every call then places them at the mouse. One portrait goes to m_pSelectedPortrait,
// several go to m_lstHighlightedSprites.
void CDDDlgPalace::DragPersonRows(const CPoint2i& pt, bool bMessenger) {
  if (m_ptLButtonDown.m_nX != -1000 || m_ptLButtonDown.m_nY != -1000) {
    const int32_t dx = pt.m_nX - m_ptLButtonDown.m_nX;
    const int32_t dy = pt.m_nY - m_ptLButtonDown.m_nY;
    // The limit is 4 pixels, squared: a move of (3, 2) gives 13 and is still a click, while (3, 3)
    // gives 18 and starts the drag. A set m_nFirstSelectedRow starts it at once.
    if (dx * dx + dy * dy >= 16 || m_nFirstSelectedRow != -1) {
      // Setting the point back to the marker value makes this block run once for each press; later
      // moves go straight to the placing below.
      m_ptLButtonDown = CPoint2i(-1000, -1000);
      m_lstHighlightedSprites.RemoveAll();
      std::vector<int32_t> portraits;
      for (CPerson* pPerson : m_lstPersons.m_lstPersons) {
        if (!pPerson || !m_lstSelectedPersonIDs.Contains(pPerson->m_nID)) continue;
        const CDDSprite* pRow = GetSprite(PersonRowID(pPerson->m_nID, m_nColumnSet));
        // Dimmed rows stay out of the drag, and so do persons who fail the IsPlayerRowPerson test,
        // even if they are selected.
        if (pRow && (pRow->m_dwFlags & RF_TRANSLUCENT) && pRow->GetAlpha() < 1.0f) continue;
        if (!IsPlayerRowPerson(pPerson)) continue;
        const int32_t nSet = m_nColumnSet >= 1 && m_nColumnSet <= 4 ? m_nColumnSet : 5;
        // Each column set has its own range of portrait sprites, 50001 apart. Person 120 in set 2
        // is 317567 + 50001 + 120 = 367688. Values outside 1 to 4 use the fifth range.
        const int32_t nBase = 317567 + (nSet - 1) * 50001;
        portraits.push_back(pPerson->m_nID + nBase);
      }
      if (portraits.size() == 1) {
        m_pSelectedPortrait = GetSprite(portraits.front());
        if (m_pSelectedPortrait && bMessenger) {
          m_pSelectedPortrait->SetTranslucent(true, false);
          m_pSelectedPortrait->SetAlpha(0.7f);
        }
      } else {
        for (int32_t nID : portraits) m_lstHighlightedSprites.AddTail(nID);
      }
      // The map is narrowed only when something is really dragged, so a drag that ends up with no
      // portraits leaves it alone.
      if (!bMessenger && m_pPlayerNation && !portraits.empty())
        ShowOnlyNationOnMap(m_pPlayerNation->m_nID);
      m_nFirstSelectedRow = -1;
    }
  }
  // Follow: the bottom-right corner of the dragged portrait stays at the mouse.
  auto place = [&](CDDSprite* p, int32_t x, int32_t y, int32_t z) {
    // A portrait of 40 by 50 pixels with the mouse at (300, 200) is placed at (260, 150).
    p->SetPosition(x - p->m_nWidth, y - p->m_nHeight, false);
    p->SetZOrder(z);
    p->SetVisible(true);
    p->SetTranslucent(true, false);
    p->SetAlpha(0.7f);
  };
  if (m_pSelectedPortrait) {
    // The layer is stored only while it is still -1. Later moves would otherwise overwrite the
    // original layer with the raised 32766.
    if (m_nSelectedPortraitLayer == -1) m_nSelectedPortraitLayer = m_pSelectedPortrait->m_nZ;
    place(m_pSelectedPortrait, pt.m_nX, pt.m_nY, 32766);
  } else {
    // Several portraits form a fan: with the mouse at (300, 200) their corners lie at (300, 200),
    // (305, 195) and (310, 190), each one layer lower, so the first stays in front.
    int32_t x = pt.m_nX, y = pt.m_nY, z = 32766;
    for (int32_t nID : m_lstHighlightedSprites.m_lstValues) {
      if (CDDSprite* p = GetSprite(nID)) place(p, x, y, z);
      x += 5;
      y -= 5;
      --z;
    }
  }
}

// Works out which person the clicked sprite stands for and opens his information. Nothing happens
// while a single portrait is being dragged, as the sprite under the mouse would then be the
// portrait itself.
void CDDDlgPalace::OnRButtonDown(const CPoint2i& pt) {
  CDDSprite* pSprite = GetSpriteAtPoint(pt, true, false, false);
  if (!pSprite || !pSprite->m_pImageSet || m_pSelectedPortrait) return;
  CDDSprite* pPortrait = pSprite;
  int32_t nSet = pSprite->m_pImageSet->m_nID;
  // Sprites with these two image sets are attached to another sprite, so the search goes on with
  // their parent, which identifies the person.
  if ((nSet == 203116 || nSet == 203126) && pSprite->GetParent()) {
    pPortrait = pSprite->GetParent();
    nSet = pPortrait->m_pImageSet ? pPortrait->m_pImageSet->m_nID : -1;
  }
  int32_t nPersonID = -1;
  // A portrait's image set number is a base plus the person's id, so subtracting the base gives
  // the id if it falls within 0 to 50000. Sprites outside all three ranges, such as row buttons,
  // are looked up by their tag instead.
  for (int32_t nBase : {PALACE_PORTRAIT_FULL, PALACE_PORTRAIT_MINI, PALACE_PORTRAIT_TINY})
    if (nSet - nBase >= 0 && nSet - nBase <= 50000) {
      nPersonID = nSet - nBase;
      break;
    }
  if (nPersonID == -1) nPersonID = GetSpriteTag(pPortrait->m_nID);
  CCampaignData* pCampaign = Campaign();
  CPerson* pPerson = pCampaign ? pCampaign->m_personList.FindById(nPersonID) : nullptr;
  if (!pPerson) return;
  m_pRightClickedSprite = pPortrait;
  if (IsUlvoOrIrda()) {
    SetChildDialog(new CDDDlgPersonnelInfo("images\\cmn\\dlgPersonalInfo_bkgnd.bmp",
                                           CPoint2i(213, 171), pPerson, pCampaign, m_pWorldMode,
                                           false, false, false, nullptr, 1, false, false, false,
                                           true));
    return;
  }
  CPersonList browse;
  // No test of pCampaign is needed from here on, because pPerson could only be found through it.
  // The base castle may still be missing, and the browse list then stays empty unless the foreign
  // nation fills it.
  CCastle* pBase = pCampaign->m_castleList.FindByID(pPerson->m_nBaseCastleID);
  const CNation* pNation = pPerson->GetNation();
  if (GetActiveModeTab() == PALACE_TAB_FOREIGN && m_nSelectedNationFlagID != -1 && pNation)
    pNation->CollectPersons(browse, false, true, 0, true, false, true);  // the foreign nation's browse list
  else if (pBase)
    pBase->CollectPersons(browse, false, true, 0, true, false, true, false);
  // Ownership is passed on as a whole series of permissions, while bSpied also opens the details
  // of foreign persons.
  const bool bOwn = m_pPlayerNation && pNation == m_pPlayerNation;
  // A foreign person's details show only where the player's nation spies on his castle.
  const bool bSpied = bOwn || (pBase && m_pPlayerNation && pBase->IsSpiedOnByNation(m_pPlayerNation));
  auto* pInfo = new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, browse, pCampaign, bSpied,
                                          bOwn, bOwn, bOwn, bOwn, bOwn, bOwn, bOwn, bOwn, false,
                                          bOwn);
  SetChildDialog(pInfo);
}

// Builds the advice in a chain: the best person in the capital is chosen as advisor, he examines
// the nation's problems, and the topic is picked from these and the current page. Without a nation
// or a suitable person no dialog opens.
void CDDDlgPalace::ShowAdvisorAdvice() {
  if (!m_pPlayerNation) return;
  CPerson* pAdvisor = m_pPlayerNation->GetBestCapitalPerson(false, false);
  if (!pAdvisor) return;
  const uint32_t dwProblems = m_pPlayerNation->DiagnoseProblems(pAdvisor, 0);
  const uint32_t dwMode = AdviceTopicsOfTab(GetActiveModeTab());
  const uint32_t dwTopic = pAdvisor->PickTalkTopic(dwProblems, dwMode);
  CIntList question;
  // The question uses only the low 24 bits of the topic, while the answer gets the whole value: a
  // topic of 0x02000010 is asked as 0x000010.
  question.AddTail(pAdvisor->GetTalkQuestionText(dwTopic & 0xFFFFFF, dwMode));
  const int32_t nAnswer = pAdvisor->GetAdvisorAnswerText(dwTopic, dwMode);
  const std::string strBackground = FILE_GetFileName(kAdviceBackgroundFile);
  const std::string strSide =
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp");
  auto* pAdvice = new CDDDlgClickableImage(strBackground.c_str(), strSide.c_str(),
                                           CPoint2i(213, 171), question, CPoint2i(65, 27),
                                           CPoint2i(245, 60), CPoint2i(36, 65), CPoint2i(281, 70),
                                           nAnswer, pAdvisor, 0, true, false);
  // The request id and the owner data are filled in before the dialog is handed over as the child
  // dialog.
  pAdvice->m_nID = kAdviceRequest;
  pAdvice->m_anOwnerData[0] = -1;
  SetChildDialog(pAdvice);
}
