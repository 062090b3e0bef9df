// The answers of the dialogs nested in the palace: the shared clean-up of a pending action, the
// help chain after the palace help, the notices that close the palace or refresh its lists, and
// the refresh after a person's information dialog.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {

constexpr int32_t kTypeConfirm = 2;
constexpr int32_t kTypePicturePopup = 3;
constexpr int32_t kTypeGeneralInfo = 70;

// The page help of the active tab: its help context and the options record's flag it sets.
struct PageHelp {
  int32_t nTab;
  int32_t nContext;
  int32_t nShownIndex;
};
// Flags [7] .. [13] are the palace pages' (the ranking page has none of its own and sets the
// foreign-information page's).
constexpr PageHelp kPageHelps[] = {
    {PALACE_TAB_MAIN, HELP_CONTEXT_PALACE_TRANSFER, 7},
    {PALACE_TAB_MESSENGER, HELP_CONTEXT_PALACE_DIPLOMACY, 8},
    {PALACE_TAB_GOVERNOR, HELP_CONTEXT_PALACE_GOVERNOR, 9},
    {PALACE_TAB_ITEMS, HELP_CONTEXT_PALACE_SPECIAL_ITEM, 10},
    {PALACE_TAB_MARRIAGE, HELP_CONTEXT_PALACE_MARRIAGE, 11},
    {PALACE_TAB_TECH, HELP_CONTEXT_PALACE_TECH_TREE, 12},
    {PALACE_TAB_FOREIGN, HELP_CONTEXT_PALACE_FOREIGN_INFO, 13},
    {PALACE_TAB_RANKING, HELP_CONTEXT_PALACE_RANKING, 13},
};

}  // namespace

void CDDDlgPalace::DeleteSprite(int32_t nSpriteID) {
  CDDSprite* pSprite = GetSprite(nSpriteID);
  if (!pSprite) return;
  if (m_pSelectedPortrait == pSprite) m_pSelectedPortrait = nullptr;
  if (m_pRightClickedSprite == pSprite) m_pRightClickedSprite = nullptr;
  if (m_pItemInfoButton == pSprite) m_pItemInfoButton = nullptr;
  if (m_pPendingTooltip && m_pPendingTooltip == pSprite->m_pTooltip) m_pPendingTooltip = nullptr;
  m_mapSpritePerson.erase(nSpriteID);
  m_listRollovers.Remove(pSprite);
  // The children stay in the map as sprites of their own; they only lose their parent.
  delete m_mapSprites.RemoveSprite(pSprite);
}

void CDDDlgPalace::OnPersonDied(CPerson* pPerson) {
  if (!pPerson) return;
  const int32_t nID = pPerson->m_nID;
  if (m_pSelectedPortrait && GetSpriteTag(m_pSelectedPortrait->m_nID) == nID) DropSelectedPortrait();
  m_lstPersons.RemovePerson(pPerson);
  m_lstTransferPersons.RemovePerson(pPerson);
  ForgetMarriagePerson(pPerson);
  m_lstSelectedPersonIDs.m_lstValues.remove(nID);
  // Row indices shift with the list: the row selection starts again.
  m_lstSelectedRows.RemoveAll();
  m_nFirstSelectedRow = -1;
  m_ptLButtonDown = CPoint2i(-1000, -1000);
  if (m_nSelectedPersonID == nID) m_nSelectedPersonID = -1;
  std::vector<int32_t> sprites;
  for (const auto& [nSpriteID, nPersonID] : m_mapSpritePerson)
    if (nPersonID == nID) sprites.push_back(nSpriteID);
  for (int32_t nSpriteID : sprites) {
    // Map portraits stay (a castle keeps its place); they only stop naming him.
    if (nSpriteID - PALACE_BASE_GOVERNOR_TINY >= 0 && nSpriteID - PALACE_BASE_GOVERNOR_TINY <= 500) {
      m_mapSpritePerson.erase(nSpriteID);
      continue;
    }
    m_lstHighlightedSprites.m_lstValues.remove(nSpriteID);
    DeleteSprite(nSpriteID);
  }
  RemovePersonSprites(nID);
  RefreshActivePage();
}

void CDDDlgPalace::DropSelectedPortrait() {
  if (!m_pSelectedPortrait) return;
  if (m_nSelectedPortraitLayer != -1) {
    m_pSelectedPortrait->SetZOrder(m_nSelectedPortraitLayer);
    m_nSelectedPortraitLayer = -1;
  }
  m_pSelectedPortrait->SetVisible(false);
  m_pSelectedPortrait = nullptr;
}

void CDDDlgPalace::EndPendingAction() {
  DropSelectedPortrait();
  for (int32_t nID : m_lstHighlightedSprites.m_lstValues)
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(false);
  m_lstHighlightedSprites.RemoveAll();
  m_lstTransferPersons.Clear(false);
}

void CDDDlgPalace::CancelPendingAction() {
  for (int32_t nID : m_lstHighlightedSprites.m_lstValues) {
    CDDSprite* p = GetSprite(nID);
    if (!p) continue;
    if (m_nSelectedPortraitLayer != -1) p->SetZOrder(m_nSelectedPortraitLayer);
    p->SetVisible(false);
    p->SetZOrder(12);
  }
  if (!m_lstHighlightedSprites.IsEmpty()) m_nSelectedPortraitLayer = -1;
  m_lstHighlightedSprites.RemoveAll();
  DropSelectedPortrait();
}

void CDDDlgPalace::RemovePersonSprites(int32_t nPersonID) {
  for (int k = 0; k < 6; ++k) DeleteSprite(nPersonID + 1715729 + k * 50001);
}

void CDDDlgPalace::OnPersonnelInfoClosed(const CDDDlgPersonnelInfo& info) {
  // Only a person who left the nation (dismissed, executed, or fled from his execution) changes
  // the palace; every sprite that still shows him goes.
  if (!info.m_bFired && !info.m_bExecuted && !info.m_bFled) return;
  const int32_t nID = info.m_nPersonID;
  RemovePersonSprites(nID);
  for (int32_t nSpriteID : {nID + 1615725, nID + 1220645, nID + 1270646}) {
    CDDSprite* pSprite = GetSprite(nSpriteID);
    if (!pSprite) continue;
    pSprite->SetVisible(false);
    for (CDDSprite* pChild : pSprite->m_listChildren.m_lstSprites)
      if (pChild) pChild->SetVisible(false);
  }
  if (m_pRightClickedSprite) {
    for (CDDSprite* pChild : m_pRightClickedSprite->m_listChildren.m_lstSprites)
      if (pChild) pChild->SetVisible(false);
    DeleteSprite(m_pRightClickedSprite->m_nID);
    m_pRightClickedSprite = nullptr;
  }
  switch (GetActiveModeTab()) {
    case PALACE_TAB_MARRIAGE:
      // The person who left is no one's spouse in the rows, no candidate and no side of the panel.
      if (CCampaignData* pCampaign = Campaign())
        if (const CPerson* pGone = pCampaign->m_personList.FindById(nID); pGone && pGone->m_nSpouseID != -1)
          UpdateMarriageSlots(nID, pGone->m_nSpouseID, true);
      m_lstCandidateSelection.m_lstValues.remove(nID);
      m_lstSelectedPersonIDs.m_lstValues.remove(nID);
      if (!IsUlvoOrIrda()) FillMarriageCandidateRows(true);
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      ShowMarriagePanelPerson();
      ShowMarriagePanelCandidate();
      break;
    case PALACE_TAB_MAIN:
    case PALACE_TAB_ITEMS:     // the items panel comes with its page
      // Built again so that the person who left has no row.
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      break;
    case PALACE_TAB_GOVERNOR:
      // The governor page shows its cities with their governors.
      ShowCityList(true);
      break;
    default:
      break;
  }
}

void CDDDlgPalace::OnGeneralInfoClosed(const CDDDlgUlvoGeneralInfo& info) {
  CCampaignData* pCampaign = Campaign();
  const int32_t nTab = GetActiveModeTab();
  // An executed person is no longer shown by the dialog: its words name him and his spouse.
  const int32_t nPersonID = info.m_pPerson ? info.m_pPerson->m_nID : info.m_anOwnerData[1];
  CPerson* pPerson = info.m_pPerson ? info.m_pPerson
                                    : (pCampaign && info.m_bExecuted ? pCampaign->m_personList.FindById(nPersonID)
                                                                     : nullptr);
  auto forgetCandidate = [&] {
    if (pPerson) m_lstGovernorCandidates.RemovePerson(pPerson, false);
  };
  // The person who left loses his rows; the pages with cities and marriage candidates rebuild them.
  auto refreshLists = [&](bool bWholeCityList) {
    FillPersonListRows(false);
    BuildPersonList(m_nPersonSortKey);
    FillPersonListRows(true);
    if (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_GOVERNOR) {
      if (bWholeCityList) ShowCityList(false);
      else FillCityListRows(false);
      BuildCityList(m_nCitySortKey);
      if (bWholeCityList) ShowCityList(true);
      else FillCityListRows(true);
      forgetCandidate();
    } else if (nTab == PALACE_TAB_MARRIAGE && !IsUlvoOrIrda()) {
      ShowMarriagePanel(false);
      ShowMarriagePanel(true);
    } else if (nTab == PALACE_TAB_FOREIGN && bWholeCityList) {
      ShowForeignNationPanel(true, false);
    }
    UpdateNationSummary();
  };
  auto queueNotice = [&](const char* pszKey, int32_t nRequest) {
    ShowNoticeText(DLG_GetTextBlockByTag(pszKey), nRequest, CPoint2i(50, 50), false, true);
  };
  if (info.m_bFired) {
    refreshLists(false);
    queueNotice("LOCALTEXT_STD_PERSONNEL_FIRE_SUCCESS", 7332);
  } else if (info.m_bExecuted) {
    if (info.m_anOwnerData[0] != -1) UpdateMarriageSlots(nPersonID, info.m_anOwnerData[0], true);
    refreshLists(true);
    queueNotice("LOCALTEXT_STD_PERSONNEL_EXECUTION_SUCCESS", 7333);
  } else if (info.m_bFled) {
    refreshLists(true);
    queueNotice("LOCALTEXT_STD_PERSONNEL_EXECUTION_FAIL_FLED", 7334);
  } else if (info.m_bRebelled) {
    if (!pPerson) return;
    forgetCandidate();
    MakeRebelNation(pPerson);
    UpdateNationSummary();
    queueNotice("LOCALTEXT_STD_PERSONNEL_ACTION_FAIL_REBEL", 7335);
  } else if (info.m_bRetireRequested) {
    // The ruler's retirement ends the campaign.
    forgetCandidate();
    if (m_pWorldMode) m_pWorldMode->LeaveWorldMode(MODE_CMPGNEND, true);
  }
}

int CDDDlgPalace::HandleDialogClosing(CDDDialog* pChild) {
  if (!pChild) return 0;
  const int32_t nRequest = pChild->m_nID;
  if (IsMarriageOffer(pChild)) {
    const auto* pOffer = dynamic_cast<const CDDDlgConfirm*>(pChild);
    OnMarriageAnswered(pOffer && pOffer->m_bYes);
    return 0;
  }
  if (OnDiplomacyDialogClosed(pChild)) return 0;
  switch (pChild->m_nType) {
    case kTypeConfirm:
    case DIALOG_TYPE_CONFIRM_WITH_PORTRAIT: {
      if (pChild->m_nType == DIALOG_TYPE_CONFIRM_WITH_PORTRAIT && IsCourtTitleRequest(nRequest)) {
        const auto* pPortrait = dynamic_cast<const CDDDlgConfirmWithPortrait*>(pChild);
        OnCourtTitleAnswered(pChild, pPortrait && pPortrait->m_bYes);
        break;
      }
      if (IsUlvoOrIrda() && nRequest != -1 && nRequest == ItemListConfirmRequest()) {
        const auto* pPlain = dynamic_cast<const CDDDlgConfirm*>(pChild);
        OnItemGiftAnswered(pPlain && pPlain->m_bYes);
        break;
      }
      if (IsTechRequest(nRequest)) {
        const auto* pPlain = dynamic_cast<const CDDDlgConfirm*>(pChild);
        OnTechQuestionAnswered(pChild, pPlain && pPlain->m_bYes);
        break;
      }
      if (IsImperialVisitRequest(nRequest)) {
        const auto* pPlain = dynamic_cast<const CDDDlgConfirm*>(pChild);
        if (pPlain && pPlain->m_bYes) DoImperialVisit();
        else EndPendingAction();
        break;
      }
      if (nRequest == 5539 || nRequest == 5719 || nRequest == 5720 || nRequest == 8318) {
        const auto* pPlain = dynamic_cast<const CDDDlgConfirm*>(pChild);
        const auto* pPortrait = dynamic_cast<const CDDDlgConfirmWithPortrait*>(pChild);
        const bool bYes = (pPlain && pPlain->m_bYes) || (pPortrait && pPortrait->m_bYes);
        DropSelectedPortrait();
        OnPeopleQuestionAnswered(pChild, bYes);
        if (!bYes) EndPendingAction();
        break;
      }
      const auto* pConfirm = dynamic_cast<const CDDDlgConfirm*>(pChild);
      if (pConfirm && pConfirm->m_bYes)
        DropSelectedPortrait();  // the answers of the pages' questions come with their pages
      else
        EndPendingAction();
      break;
    }
    case kTypePicturePopup:
      switch (nRequest) {
        case 5371: case 5374: case 5397: case 5398: case 5399: case 5400: case 7335:
          // A rebellion followed: the palace closes and the map shows again.
          RequestClose();
          break;
        case 7332: case 7333: case 7334: {
          const int32_t nTab = GetActiveModeTab();
          if (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_GOVERNOR) {
            FillCityListRows(false);
            BuildCityList(m_nCitySortKey);
            FillCityListRows(true);
          } else if (nTab == PALACE_TAB_MARRIAGE) {
            FillCityListRows(false);
          }
          BuildPersonList(m_nPersonSortKey);
          FillPersonListRows(true);
          break;
        }
        default:
          break;
      }
      break;
    case DIALOG_TYPE_PERSONNEL_INFO:
      if (const auto* pInfo = dynamic_cast<const CDDDlgPersonnelInfo*>(pChild))
        OnPersonnelInfoClosed(*pInfo);
      m_pRightClickedSprite = nullptr;
      break;
    case kTypeGeneralInfo:
      m_pRightClickedSprite = nullptr;
      if (const auto* pInfo = dynamic_cast<const CDDDlgUlvoGeneralInfo*>(pChild)) OnGeneralInfoClosed(*pInfo);
      break;
    case DIALOG_TYPE_HELP:
      if (nRequest != -1) break;
      // After the palace help: the help of the page shown, opened whether seen or not.
      for (const PageHelp& h : kPageHelps) {
        if (h.nTab != GetActiveModeTab()) continue;
        auto* pHelp = new CDlgHelp(h.nContext, false);
        pHelp->m_nID = h.nContext;
        SetChildDialog(pHelp);
        if (g_pOptions) g_pOptions->m_abHelpShown[h.nShownIndex] = true;
        break;
      }
      WriteOptions();
      break;
    default:
      break;
  }
  LogMessage(LOG_ERROR, "Exiting CDDDlgPalace::HandleDialogClosing\n");
  return 0;
}
