// The foreign-nation page: the flag strip chooses any nation of the campaign, whose castles the
// castle list shows, whose territory the map shows and whose persons the person list shows. It
// opens on the player's own nation.
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DlgHelp.h"
#include "engine2d/render/Renderer.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "shell/CursorStyles.h"
#include "shell/OptionsInfo.h"

using namespace palace_diplomacy;

namespace {

// The options record's flag of the foreign-information help.
constexpr int32_t kForeignHelpShown = 13;


}  // namespace

// Opens at most one help per call. While the general palace help has not been shown, that one
// opens and the page's own flag stays unset, so the page's help can still come up on a later call.
void CDDDlgPalace::OpenPageHelpOnce(int32_t nContext, int32_t nShownIndex) {
  if (!g_pOptions) return;
  if (!g_pOptions->m_abHelpShown[PALACE_HELP_SHOWN_INDEX]) {
    OpenPalaceHelp();
    return;
  }
  if (g_pOptions->m_abHelpShown[nShownIndex]) return;
  auto* pHelp = new CDlgHelp(nContext, true);
  pHelp->m_nID = nContext;
  SetChildDialog(pHelp);
  // Marked and written out as soon as the help is opened, not when it is closed, so it does not
  // open again on the next visit.
  g_pOptions->m_abHelpShown[nShownIndex] = true;
  WriteOptions();
}

// Resets the selections, then rebuilds the person list and shows the panel, strip and header. The
// help comes last, after the cursor has been restored.
bool CDDDlgPalace::ShowForeignNationPage() {
  GAME_SetCursorStyle(2, true);
  // ShowCastleRows returns at once while this is -1, so castle rows need a flag to be picked
  // first.
  m_nSelectedNationFlagID = -1;
  m_nSelectedArmyRowID = -1;
  m_nSelectedCastleRowID = -1;
  // In the excepted variants, or without a player nation, the nation and castle selected earlier
  // are kept.
  if (!IsUlvoOrIrda() && m_pPlayerNation) {
    m_nSelectedNationID = m_pPlayerNation->m_nID;
    m_nSelectedCastleID = m_pCapitalCastle ? m_pCapitalCastle->m_nID : -1;
  }
  m_eMapViewMode = 0;
  BuildPersonList(m_nPersonSortKey);
  m_nFirstRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  ShowPersonList(true);
  ShowSprite(GetSprite(kPanel), true);
  ShowNationStrip(true);
  ShowCastleRows(true);
  ShowSprite(GetSprite(kCastleHeader), true);
  RefreshPage(true, true);
  UpdateNationSummary();
  for (int32_t nID = 3091509; nID <= 3091524; ++nID) palace_text::SetHidden(GetTextBlock(nID), false);
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  OpenPageHelpOnce(HELP_CONTEXT_PALACE_FOREIGN_INFO, kForeignHelpShown);
  return false;
}

// Shows or hides the page's parts together; hiding also drops the flag selection and the map
// highlights.
void CDDDlgPalace::ShowForeignNationPanel(bool bShow, bool bWithMapButtons) {
  ShowSprite(GetSprite(kPanel), bShow);
  ShowNationStrip(bShow);
  if (bShow && bWithMapButtons) {
    CDDSprite* pTreaty = GetSprite(PALACE_BTN_TREATY);
    ShowSprite(pTreaty, true);
    if (CDDSprite* pMask = GetSprite(PALACE_SPRITE_TREATY_MASK)) {
      // The mask is painted for the selected nation before it becomes visible, and it is shown
      // only while the treaty button is down.
      if (IsDown(pTreaty)) PaintTreatyMask(m_nSelectedNationID, false);
      pMask->SetVisible(IsDown(pTreaty));
    }
  }
  // Has to come before the flag number is set to -1 below, since ShowCastleRows does nothing
  // without a selected flag.
  ShowCastleRows(bShow);
  if (!bShow) {
    // The rows leave with their nation.
    for (CCastle* pCastle : m_lstCastleRows.m_lstCastles)
      if (pCastle) ShowSprite(GetSprite(kCastleRowBase + pCastle->m_nID), false);
    for (int32_t nID : {9817377, 9817378}) ShowSprite(GetSprite(nID), false);
    m_nPreviousNationFlagID = m_nSelectedNationFlagID;
    m_nSelectedNationFlagID = -1;
    if (CDDSprite* pFlag = GetSprite(m_nPreviousNationFlagID)) pFlag->SetColumn(0);
  }
  ShowSprite(GetSprite(kCastleHeader), bShow);
  if (!bShow) {
    ShowNationCastleHighlights(-1, false);
    ShowArmyHighlight(nullptr, false);
  }
}

// The castle list gets the press first, while its rows still belong to the old nation. A press on
// a new flag then switches nation; a press on the flag already selected changes nothing here. The
// summary is updated last, after the main page has handled the press.
void CDDDlgPalace::OnForeignNationPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt, bool) {
  if (m_nSelectedNationFlagID != -1) OnForeignCastleListLButtonDown(pt);
  for (int32_t nID : {kStripBack, kStripForward})
    if (CDDSprite* p = HitSprite(nID, pt)) p->SetColumn(2);
  if (CDDSprite* pFlag = HitNationFlag(pt); pFlag && pFlag->m_nID != m_nSelectedNationFlagID) {
    for (CCastle* pCastle : m_lstCastleRows.m_lstCastles)
      if (pCastle) ShowSprite(GetSprite(kCastleRowBase + pCastle->m_nID), false);
    m_nPreviousNationFlagID = m_nSelectedNationFlagID;
    if (CDDSprite* pOld = GetSprite(m_nSelectedNationFlagID)) pOld->SetColumn(0);
    // Flag, row selection and list top are set before ShowCastleRows, which reads all three; a
    // list top kept from a longer list could leave the new nation's rows out of view.
    m_nSelectedNationFlagID = pFlag->m_nID;
    pFlag->SetColumn(2);
    m_nSelectedNationID = pFlag->m_nID - PALACE_BASE_NATION_FLAG;
    m_nSelectedCastleRowID = -1;
    m_nCastleListTop = 0;
    if (CCampaignData* pCampaign = Campaign())
      if (CNation* pNation = pCampaign->m_nationList.GetNationByID(m_nSelectedNationID))
        m_nSelectedCastleID = pNation->m_nCapitalID;
    ShowCastleRows(true);
    SetMapViewNation();
  }
  ShowSelectionHighlights(true);
  OnMainPageLButtonDown(dwKeyFlags, pt);
  UpdateNationSummary();
}

// Tries arrows, header and rows in turn and stops at the first hit. Selecting a castle row also
// releases the action buttons and clears m_nSelectedActionID.
void CDDDlgPalace::OnForeignCastleListLButtonDown(const CPoint2i& pt) {
  for (int32_t nID : {9817377, 9817378})
    if (CDDSprite* p = HitSprite(nID, pt)) {
      p->SetColumn(2);
      return;
    }
  if (CDDSprite* pHeader = HitSprite(kCastleHeader, pt)) {
    pHeader->SetColumn(2);
    return;
  }
  auto releaseActions = [this]() {
    for (int32_t nID = 9827885; nID < 9827983; ++nID)
      if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
    m_nSelectedActionID = -1;
  };
  if (CDDSprite* pRow = HitCastleRow(pt)) {
    if (pRow->m_nID != m_nSelectedCastleRowID) {
      if (CDDSprite* pOld = GetSprite(m_nSelectedCastleRowID)) pOld->SetColumn(0);
      m_nSelectedCastleRowID = pRow->m_nID;
    }
    pRow->SetColumn(2);
    releaseActions();
    return;
  }
  // A press on one of these sprites leaves the castle row selected, so an action can be applied to
  // it. A press elsewhere clears the row, and so does any press that gets this far while an army
  // row is selected.
  const bool bKeeps = HitSpriteIn(9827885, 9827983, pt) || HitSpriteIn(PALACE_BASE_PERSON_ROW, 254054, pt) ||
                      HitSpriteIn(7808612, 7808617, pt) || HitSpriteIn(7808658, 7808704, pt) || HitSprite(9827883, pt);
  if (!bKeeps || m_nSelectedArmyRowID != -1) {
    if (CDDSprite* pOld = GetSprite(m_nSelectedCastleRowID)) pOld->SetColumn(0);
    m_nSelectedCastleRowID = -1;
  }
}

// Completes on release what the press handlers marked. The castle rows are hidden and shown again
// after OnCastleListClick, so they follow a changed list top or sort order.
void CDDDlgPalace::OnForeignInfoPageClick(const CPoint2i& pt) {
  OnPersonListLButtonUp(pt);
  if (m_nSelectedNationFlagID != -1) {
    OnCastleListClick(pt);
    ShowCastleRows(false);
    ShowCastleRows(true);
  }
  for (int32_t nID : {kStripBack, kStripForward}) {
    CDDSprite* p = GetSprite(nID);
    if (!IsDown(p) || !p->HitTest(pt, true, false, false)) continue;
    // While a scroll is running a further click only releases the arrow, so the target and the
    // remaining distance are not overwritten.
    if (!m_bStripScrolling) {
      UpdateNationStripVisibility();
      StartNationStripScroll(nID == kStripBack ? -6 : 6);
    }
    p->SetColumn(0);
  }
  if (m_nSelectedPersonID != -1) {
    // Without adding, the clicked person replaces the whole selection; m_nSelectedPersonID is
    // cleared after the refresh so that the same click is not handled twice.
    if (!m_bAddToSelection) {
      m_lstSelectedPersonIDs.RemoveAll();
      m_lstSelectedPersonIDs.AddTail(m_nSelectedPersonID);
    }
    RefreshPage(true, true);
    m_nSelectedPersonID = -1;
  }
}
