// The lists that pick a foreign nation and one of its castles or world armies: the strip of
// nation flags (six in view, paged by six), the castle rows of the selected nation (six in view,
// paged by six) and its world-army rows (six in view, stepped by one).
#include <algorithm>
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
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
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

using namespace palace_diplomacy;

namespace {

// Castle rows and army rows share this image set number: the first row created loads the bitmap
// under it, and later rows of either list find it through GetImageSet.
constexpr int32_t kRowSet = 23;
// Rows in view of the castle and army lists; flags in view of the strip.
constexpr int32_t kForeignRows = 6;
constexpr int32_t kStripFlags = 6;


}  // namespace

// Gives the sprite only if it exists, is visible and is hit, so a row scrolled out of view cannot
// be picked although it still has a position.
CDDSprite* CDDDlgPalace::HitSprite(int32_t nID, const CPoint2i& pt) const {
  CDDSprite* p = GetSprite(nID);
  return p && p->IsVisible() && p->HitTest(pt, true, false, false) ? p : nullptr;
}

// Both ends belong to the range, and the lowest number wins where sprites overlap. Numbers without
// a sprite are passed over, so the range may have gaps.
CDDSprite* CDDDlgPalace::HitSpriteIn(int32_t nFirst, int32_t nLast, const CPoint2i& pt) const {
  for (int32_t nID = nFirst; nID <= nLast; ++nID)
    if (CDDSprite* p = HitSprite(nID, pt)) return p;
  return nullptr;
}

// The visibility test keeps flags beyond the strip from being picked: UpdateNationStripVisibility
// hides them, but they stay in m_lstNationFlags with positions of their own.
CDDSprite* CDDDlgPalace::HitNationFlag(const CPoint2i& pt) const {
  for (CDDSprite* p : m_lstNationFlags)
    if (p && p->IsVisible() && p->HitTest(pt, true, false, false)) return p;
  return nullptr;
}

// Rows are looked up by number rather than by a kept pointer: castle 12 has the row kCastleRowBase
// + 12. Only castles now in m_lstCastleRows are tried, so that list has to match the rows on
// screen.
CDDSprite* CDDDlgPalace::HitCastleRow(const CPoint2i& pt) const {
  for (CCastle* pCastle : m_lstCastleRows.m_lstCastles)
    if (pCastle)
      if (CDDSprite* p = HitSprite(kCastleRowBase + pCastle->m_nID, pt)) return p;
  return nullptr;
}

// Works as HitCastleRow does, over m_lstArmyRows and the numbers from kArmyRowBase.
CDDSprite* CDDDlgPalace::HitArmyRow(const CPoint2i& pt) const {
  for (CWorldArmy* pArmy : m_lstArmyRows)
    if (pArmy)
      if (CDDSprite* p = HitSprite(kArmyRowBase + pArmy->m_nID, pt)) return p;
  return nullptr;
}

// Creates one hidden flag button per ordinary nation, in campaign order, and leaves showing them
// to ShowNationStrip. The sprite number is PALACE_BASE_NATION_FLAG plus the nation's number; the
// page handlers subtract the base again to learn which nation was picked, so the two must stay in
// step.
void CDDDlgPalace::InitNationStrip() {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  m_lstNationFlags.clear();
  int32_t x = m_rcNationStrip.m_nLeft + 15;
  const int32_t y = m_rcNationStrip.m_nTop;
  int32_t nIndex = 0;
  int32_t xSeventh = x;
  for (CNation* pNation : pCampaign->m_nationList.m_lstNations) {
    if (!pNation || pNation->IsSpecialNation()) continue;
    char szPath[96];
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  FlagNumber(pNation));
    // An image set already loaded for this nation is reused, so building the strip again does not
    // load the bitmap twice.
    const int32_t nSetID = 205758 + pNation->m_nID;
    CDDImageSet* pSet = GetImageSet(nSetID);
    if (!pSet) pSet = NewImageSet(FILE_AddVariantFolder(szPath).c_str(), nSetID, 1, 3, true);
    // The first six flags advance x, and xSeventh follows them, so later flags are all created on
    // the spot just after the sixth. With flags 51 wide the step is 74 and that spot lies 6 * 74 =
    // 444 to the right of the first flag.
    const int32_t xHere = nIndex < kStripFlags ? x : xSeventh;
    // Over the page's panel, as the castle and army rows are: at the panel's own depth the
    // strip showed no flag at all.
    CDDRolloverCmdBtn* pFlag =
        NewRolloverCmb1(pSet, PALACE_BASE_NATION_FLAG + pNation->m_nID, xHere, y, 1205, true, CPoint2i(0, 0));
    // A flag that could not be created is not counted in nIndex, so it leaves no gap in the strip.
    if (!pFlag) continue;
    pFlag->SetVisible(false);
    if (nIndex < kStripFlags) {
      x += pFlag->m_nWidth + 23;
      xSeventh = x;
    }
    if (const CTextBlock* pTip = TextOfIndex(7023)) SetSpriteTooltip(pFlag, pTip, 2, 744);
    m_lstNationFlags.push_back(pFlag);
    ++nIndex;
  }
  // Spreads out the flags stacked after the sixth and moves the whole strip from dialog
  // coordinates to screen coordinates.
  LayoutNationStrip(0);
}

// Distance from one flag's left edge to the next, taken from the first flag's width on the
// assumption that the flags are equally wide. The gap of 23 must match the one in InitNationStrip;
// the fallback of 74 is what a flag 51 wide would give.
int32_t CDDDlgPalace::NationStripStep() const {
  if (m_lstNationFlags.empty() || !m_lstNationFlags.front()) return 74;
  return m_lstNationFlags.front()->m_nWidth + 23;
}

void CDDDlgPalace::LayoutNationStrip(int32_t nFirst) {
  const int32_t nCount = static_cast<int32_t>(m_lstNationFlags.size());
  // The highest index at which six flags still fill the strip: nine flags give 3, and six or fewer
  // give 0, which leaves nothing to scroll.
  const int32_t nMax = std::max(nCount - kStripFlags, 0);
  if (nFirst < 0 || nFirst > nMax) m_nStripFirstIndex = std::clamp(nFirst, 0, nMax);
  const int32_t nStep = NationStripStep();
  // Screen coordinates: the strip rectangle is the dialog's.
  int32_t x = m_rect.m_nLeft + m_rcNationStrip.m_nLeft + 15;
  const int32_t y = m_rect.m_nTop + m_rcNationStrip.m_nTop;
  for (CDDSprite* pFlag : m_lstNationFlags) {
    if (!pFlag) continue;
    pFlag->SetPosition(x, y, false);
    x += nStep;
  }
}

// Hiding turns off every flag, while showing lets the strip rectangle decide, so flags lying
// beyond its right edge stay hidden. The two arrows and the frame follow bShow even when there are
// no flags.
void CDDDlgPalace::ShowNationStrip(bool bShow) {
  ShowSprite(GetSprite(kStripBack), bShow);
  ShowSprite(GetSprite(kStripForward), bShow);
  ShowSprite(GetSprite(kStripFrame), bShow);
  if (m_lstNationFlags.empty()) return;
  if (bShow) {
    UpdateNationStripVisibility();
  } else {
    for (CDDSprite* p : m_lstNationFlags) ShowSprite(p, false);
  }
}

void CDDDlgPalace::UpdateNationStripVisibility() {
  // LayoutNationStrip places the flags in screen coordinates, so the dialog's origin is added to
  // the strip rectangle before the two are compared.
  const CRect2i rcStrip(m_rcNationStrip.m_nLeft + m_rect.m_nLeft, m_rcNationStrip.m_nTop + m_rect.m_nTop,
                        m_rcNationStrip.m_nRight + m_rect.m_nLeft, m_rcNationStrip.m_nBottom + m_rect.m_nTop);
  // Without a player nation the number is -1, which matches no flag, so none is dimmed.
  const int32_t nOwnFlag = m_pPlayerNation ? PALACE_BASE_NATION_FLAG + m_pPlayerNation->m_nID : -1;
  const bool bMessenger = GetActiveModeTab() == PALACE_TAB_MESSENGER;
  for (CDDSprite* pFlag : m_lstNationFlags) {
    if (!pFlag) continue;
    // Touching the strip is enough: a flag only partly inside it during a scroll is still shown.
    pFlag->SetVisible(pFlag->GetBounds().Intersects(rcStrip));
    if (pFlag->m_nID == nOwnFlag) {
      // The player's own flag cannot be picked on the messenger page.
      pFlag->SetTranslucent(bMessenger, false);
      pFlag->SetAlpha(bMessenger ? 0.25f : 1.0f);
    }
  }
}

// Only records the scroll: direction, target index, distance in pixels and the running flag. It
// moves no flag itself. A negative n goes back; with a step of 74, six flags make a distance of
// 444.
void CDDDlgPalace::StartNationStripScroll(int32_t n) {
  m_bStripScrollBack = n < 0;
  const int32_t nCount = static_cast<int32_t>(m_lstNationFlags.size());
  const int32_t nMax = std::max(nCount - kStripFlags, 0);
  // Already at the start, so a step back leaves m_bStripScrolling unset and the strip stays where
  // it is.
  if (m_nStripFirstIndex == 0 && n < 0) {
    m_nStripTargetIndex = 0;
    return;
  }
  if (m_nStripFirstIndex < nMax || n < 0) {
    int32_t nTarget = m_nStripFirstIndex + n;
    if (nTarget < 0) nTarget = 0;
    m_nStripTargetIndex = nTarget;
    m_nStripScrollPixels = NationStripStep() * std::abs(n);
    m_bStripScrolling = true;
    return;
  }
  m_nStripTargetIndex = m_nStripFirstIndex;
}

// Makes the row hidden at 0, 0; ShowCastleRows gives it its place and visibility. It is called
// only when GetSprite finds no row for the castle, which keeps row and label numbers from being
// used twice.
CDDSprite* CDDDlgPalace::CreateCastleRow(CCastle* pCastle) {
  if (!pCastle) return nullptr;
  CDDImageSet* pSet = GetImageSet(kRowSet);
  if (!pSet)
    pSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_short.BMP").c_str(), kRowSet, 1, 3, true);
  const int32_t nID = kCastleRowBase + pCastle->m_nID;
  CDDRolloverCmdBtn* pRow = NewRolloverCmb1(pSet, nID, 0, 0, 1205, true, CPoint2i(0, 0));
  if (!pRow) return nullptr;
  pRow->SetVisible(false);
  // A castle whose name has no display text still gets a label, an empty one, so the row is
  // created and stays selectable.
  const int32_t nText = GAME_GetCityDisplayName(pCastle->GetName());
  const CTextBlock* pName = nText > 0 ? TextOfIndex(nText) : nullptr;
  CTextBlock* pLabel = pName ? NewTextBlockLike(kCastleLabelBase + pCastle->m_nID, pName, CPoint2i(3, 3))
                             : NewTextBlock(kCastleLabelBase + pCastle->m_nID, 13, u"", CPoint2i(3, 3));
  if (pLabel) {
    pRow->SetCaption(pLabel);
    pRow->SetCaptionOffset(CPoint2i(3, 3));
    GAME_FitTextToWidth(pLabel, pRow->m_nWidth, -1, 1);
  }
  if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_PALACE_CITY_MENUITEM"))
    SetSpriteTooltip(pRow, pTip, 2, 744);
  return pRow;
}

// The army counterpart of CreateCastleRow, with the commander's name as its label and no tooltip.
// The label stays empty if the commander is not among the army's persons or has no name.
CDDSprite* CDDDlgPalace::CreateArmyRow(CWorldArmy* pArmy) {
  if (!pArmy) return nullptr;
  CDDImageSet* pSet = GetImageSet(kRowSet);
  if (!pSet)
    pSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_short.BMP").c_str(), kRowSet, 1, 3, true);
  const int32_t nID = kArmyRowBase + pArmy->m_nID;
  CDDRolloverCmdBtn* pRow = NewRolloverCmb1(pSet, nID, 0, 0, 1205, true, CPoint2i(0, 0));
  if (!pRow) return nullptr;
  pRow->SetVisible(false);
  std::u16string strName;
  if (CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID)) {
    // These two variants use the commander's short name; the others use the full display name.
    const EGameVariant v = GAME_GetVariant();
    const char16_t* psz = v == EGameVariant::Brask || v == EGameVariant::Ozul ? pCommander->GetShortDisplayName()
                                                                              : pCommander->GetDisplayName();
    if (psz) strName = psz;
  }
  if (CTextBlock* pLabel = NewTextBlock(kArmyLabelBase + pArmy->m_nID, 13, strName.c_str(), CPoint2i(3, 3))) {
    pRow->SetCaption(pLabel);
    pRow->SetCaptionOffset(CPoint2i(3, 3));
    GAME_FitTextToWidth(pLabel, pRow->m_nWidth, -1, 1);
  }
  return pRow;
}

// Rebuilds m_lstCastleRows for the selected nation, then creates, places and shows or hides its
// rows. It needs m_nSelectedNationFlagID: at -1 it returns without touching a sprite, so a caller
// that wants the rows hidden must call it before clearing the selection. The early returns come
// before the cursor is changed, which keeps that change paired with PopCursor at the end.
void CDDDlgPalace::ShowCastleRows(bool bShow) {
  if (m_nSelectedNationFlagID == -1) return;
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  GAME_SetCursorStyle(2, true);
  const CDDSprite* pHeader = GetSprite(kCastleHeader);
  // Rows start directly under the header. The header's screen position is made relative to the
  // dialog here, like the fallback numbers, and m_rect is added back when a row is placed.
  const int32_t x = pHeader ? pHeader->m_nX - m_rect.m_nLeft : 615;
  const int32_t y = pHeader ? pHeader->m_nY - m_rect.m_nTop + pHeader->m_nHeight : 447;
  // Rows of the previous nation go out of view before the list takes the new one's castles.
  for (CCastle* pCastle : m_lstCastleRows.m_lstCastles)
    if (pCastle) ShowSprite(GetSprite(kCastleRowBase + pCastle->m_nID), false);
  m_lstCastleRows.m_lstCastles.clear();
  pCampaign->m_castleList.GetCastlesOfNation(m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG, m_lstCastleRows);
  m_lstCastleRows.m_lstCastles.remove_if([](const CCastle* c) { return !c || c->IsSpecialCastle(); });
  if (m_bCastleNamesDescending)
    m_lstCastleRows.SortByNameDescending();
  else
    m_lstCastleRows.SortByNameAscending();
  int32_t i = 0;
  for (CCastle* pCastle : m_lstCastleRows.m_lstCastles) {
    CDDSprite* pRow = GetSprite(kCastleRowBase + pCastle->m_nID);
    if (!pRow) pRow = CreateCastleRow(pCastle);
    if (!pRow) continue;
    const bool bSelected = pRow->m_nID == m_nSelectedCastleRowID && !(pRow->m_dwFlags & RF_TRANSLUCENT);
    pRow->SetColumn(bSelected ? 2 : 0);
    // Slot of the row within the view. With m_nCastleListTop at 6, the castle at index 7 gets slot
    // 1, the second line; index 5 gets -1 and is hidden, as is index 12 with slot 6.
    const int32_t nVisible = i - m_nCastleListTop;
    pRow->SetVisible(bShow && nVisible >= 0 && nVisible < kForeignRows);
    pRow->SetPosition(m_rect.m_nLeft + x, m_rect.m_nTop + y + nVisible * pRow->m_nHeight, false);
    ++i;
  }
  const int32_t nCount = m_lstCastleRows.GetCount();
  if (!bShow || nCount == 0) {
    ShowSprite(GetSprite(kCastleUp), false);
    ShowSprite(GetSprite(kCastleDown), false);
  } else if (nCount > kForeignRows) {
    ShowSprite(GetSprite(kCastleUp), true);
    ShowSprite(GetSprite(kCastleDown), true);
  }
  palace_text::SetHidden(GetTextBlock(1089), !bShow);
  if (CTextBlock* pNumber = GetTextBlock(1090)) {
    palace_text::SetHidden(pNumber, !bShow);
    if (bShow) pNumber->SetText(palace_text::Format("%d", m_listCities.GetCount()).c_str());
  }
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// Differs from ShowCastleRows in that the old rows are hidden and the list emptied before the
// selection is checked, so calling it with no nation selected clears the army list.
void CDDDlgPalace::ShowArmyRows(bool bShow) {
  for (CWorldArmy* pArmy : m_lstArmyRows)
    if (pArmy) ShowSprite(GetSprite(kArmyRowBase + pArmy->m_nID), false);
  m_lstArmyRows.clear();
  if (m_nSelectedNationFlagID == -1) return;
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  GAME_SetCursorStyle(2, true);
  const CDDSprite* pHeader = GetSprite(kArmyHeader);
  const int32_t x = pHeader ? pHeader->m_nX - m_rect.m_nLeft : 802;
  const int32_t y = pHeader ? pHeader->m_nY - m_rect.m_nTop + pHeader->m_nHeight : 440;
  for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies)
    if (pArmy && pArmy->GetNationID() + PALACE_BASE_NATION_FLAG == m_nSelectedNationFlagID)
      m_lstArmyRows.push_back(pArmy);
  int32_t i = 0;
  for (CWorldArmy* pArmy : m_lstArmyRows) {
    CDDSprite* pRow = GetSprite(kArmyRowBase + pArmy->m_nID);
    if (!pRow) pRow = CreateArmyRow(pArmy);
    if (!pRow) continue;
    const bool bSelected = pRow->m_nID == m_nSelectedArmyRowID && !(pRow->m_dwFlags & RF_TRANSLUCENT);
    pRow->SetColumn(bSelected ? 2 : 0);
    // Same slot arithmetic as for castles: the first army in view has slot 0, and only slots 0 to
    // 5 are shown.
    const int32_t nVisible = i - m_nArmyListTop;
    pRow->SetVisible(bShow && nVisible >= 0 && nVisible < kForeignRows);
    pRow->SetPosition(m_rect.m_nLeft + x, m_rect.m_nTop + y + nVisible * pRow->m_nHeight, false);
    ++i;
  }
  const bool bArrows = bShow && !m_lstArmyRows.empty();
  ShowSprite(GetSprite(kArmyUp), bArrows);
  ShowSprite(GetSprite(kArmyDown), bArrows);
  palace_text::SetHidden(GetTextBlock(1089), !bShow);
  if (CTextBlock* pNumber = GetTextBlock(1090)) {
    palace_text::SetHidden(pNumber, !bShow);
    if (bShow) pNumber->SetText(palace_text::Format("%d", pCampaign->m_worldArmyList.GetCount()).c_str());
  }
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// Sets visibility only, so ShowCastleRows must have placed the rows first. The range takes in both
// ends: a list top of 6 shows indices 6 to 11. Special castles do not advance the index.
void CDDDlgPalace::UpdateCastleRowVisibility() {
  int32_t i = 0;
  for (CCastle* pCastle : m_lstCastleRows.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    ShowSprite(GetSprite(kCastleRowBase + pCastle->m_nID), i >= m_nCastleListTop && i <= m_nCastleListTop + 5);
    ++i;
  }
}

// A list is clamped only while one of its own arrows is down, so the click handlers call this
// before they reset the arrow's column.
void CDDDlgPalace::ClampForeignListRows() {
  // Six rows show: the last page starts at most six rows before the end, so that every row of a
  // list of seven to twelve entries can be reached.
  if (IsDown(GetSprite(kCastleUp)) || IsDown(GetSprite(kCastleDown)))
    m_nCastleListTop = std::clamp(m_nCastleListTop, 0, std::max(0, m_lstCastleRows.GetCount() - kForeignRows));
  if (IsDown(GetSprite(kArmyUp)) || IsDown(GetSprite(kArmyDown)))
    m_nArmyListTop =
        std::clamp(m_nArmyListTop, 0, std::max(0, static_cast<int32_t>(m_lstArmyRows.size()) - kForeignRows));
}

// Handles the release of the list's arrows and header. The list is fetched again and filtered and
// sorted as in ShowCastleRows, so that the count used for paging agrees with the rows. If the
// nation is not found the list stays empty and the arrows are not looked at.
void CDDDlgPalace::OnCastleListClick(const CPoint2i& pt) {
  CCampaignData* pCampaign = Campaign();
  m_lstCastleRows.m_lstCastles.clear();
  const int32_t nNationID = m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG;
  const bool bNation = pCampaign && pCampaign->m_nationList.GetNationByID(nNationID);
  if (bNation) {
    pCampaign->m_castleList.GetCastlesOfNation(nNationID, m_lstCastleRows);
    m_lstCastleRows.m_lstCastles.remove_if([](const CCastle* c) { return !c || c->IsSpecialCastle(); });
    // In the order the rows show, so that the rows shown after a step are the list's.
    if (m_bCastleNamesDescending)
      m_lstCastleRows.SortByNameDescending();
    else
      m_lstCastleRows.SortByNameAscending();
    const int32_t nCount = m_lstCastleRows.GetCount();
    if (CDDSprite* pDown = GetSprite(kCastleDown); IsDown(pDown) && pDown->HitTest(pt, true, false, false)) {
      // True while more than six castles remain from the list top on. With eight castles and top
      // 0, 7 > 5 holds; the top goes to 6 and is clamped to 2, showing indices 2 to 7. There 5 > 5
      // fails and paging ends.
      if (nCount - m_nCastleListTop - 1 > 5) {
        m_nCastleListTop += kForeignRows;
        ClampForeignListRows();
        RefreshPage(true, true);
      }
      pDown->SetColumn(0);
    }
    if (CDDSprite* pUp = GetSprite(kCastleUp); IsDown(pUp) && pUp->HitTest(pt, true, false, false)) {
      if (m_nCastleListTop >= 1) {
        // This may go below zero, as from 2 to -4; the clamp brings it back to 0 before the page
        // is drawn.
        m_nCastleListTop -= kForeignRows;
        ClampForeignListRows();
        RefreshPage(true, true);
      }
      pUp->SetColumn(0);
    }
  }
  if (CDDSprite* pHeader = GetSprite(kCastleHeader); IsDown(pHeader)) {
    if (!m_lstCastleRows.m_lstCastles.empty()) {
      // The rows are hidden in the old order, then the second call sorts by the flipped flag and
      // gives them their new slots. The list top is kept.
      ShowCastleRows(false);
      m_bCastleNamesDescending = !m_bCastleNamesDescending;
      GAME_SetCursorStyle(2, true);
      ShowCastleRows(true);
      UpdateCastleRowVisibility();
      if (g_pRenderer) g_pRenderer->PopCursor();
    }
    pHeader->SetColumn(0);
  }
}

// Gathers the nation's armies with the same test as ShowArmyRows, then moves the view by one row
// per click. With nine armies the last top is 3, where 9 - 3 - 1 > 5 no longer holds.
void CDDDlgPalace::OnArmyListClick(const CPoint2i& pt) {
  m_lstArmyRows.clear();
  if (CCampaignData* pCampaign = Campaign())
    for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies)
      if (pArmy && pArmy->GetNationID() + PALACE_BASE_NATION_FLAG == m_nSelectedNationFlagID)
        m_lstArmyRows.push_back(pArmy);
  const int32_t nCount = static_cast<int32_t>(m_lstArmyRows.size());
  if (CDDSprite* pDown = GetSprite(kArmyDown); IsDown(pDown) && pDown->HitTest(pt, true, false, false)) {
    if (nCount - m_nArmyListTop - 1 > 5) {
      m_nArmyListTop += 1;
      ClampForeignListRows();
      RefreshPage(true, true);
    }
    pDown->SetColumn(0);
  }
  if (CDDSprite* pUp = GetSprite(kArmyUp); IsDown(pUp) && pUp->HitTest(pt, true, false, false)) {
    if (m_nArmyListTop >= 1) {
      m_nArmyListTop -= 1;
      ClampForeignListRows();
      RefreshPage(true, true);
    }
    pUp->SetColumn(0);
  }
}
