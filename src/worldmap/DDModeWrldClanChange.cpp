// Castles changing hands on the campaign map: by conquest or by treaty (ChangeCityClan), whole
// nations merging into others (annexation and the nations that ask to join), and what the map
// and the computer's armies do about it.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignEntry.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgCapitalMoved.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "campaigndlg/DlgNewNation.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "menus/records/CmpgnEndInfo.h"
#include "worldmap/DDModeWrld.h"

namespace {
// The picture of the Dorrim clan's question whether to take in the fallen lord.
constexpr int32_t kRefugeQuestionPicture = 10041;
}  // namespace

void CDDModeWrld::OnCastleChanging(CCastle& castle, CNation* pOld, CNation& newNation, bool bMilitary, bool bOldNeutral,
                                   const std::string& strEndKey, const SCampaignQuestion* pRefuge) {
  SCastleChangeShown shown;
  // A fallen lord's refuge asks the player once the old nation has ended.
  if (pRefuge) {
    shown.pRescue = MakeEventQuestion(pRefuge->strKey.c_str(), kRefugeQuestionPicture, pRefuge->nGroup);
    AskQuestion(shown.pRescue, *pRefuge);
  }
  // The notice of the old nation's end, prepared while it still exists.
  const bool bQuiet = m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer;
  if (!bOldNeutral && !bQuiet) shown.pElimination = new CDlgNationEliminated(false, pOld, &newNation, strEndKey.c_str());
  shown.dwAlertBefore = m_dwAlertFlags;
  if (!bOldNeutral) {
    PlaceAlertOnMiniMap(&castle);
    m_dwAlertFlags |= bMilitary ? WRLD_ALERT_NATION_CONQUERED : WRLD_ALERT_PEACEFUL_CHANGE;
  }
  m_castleChangesShown.push_back(shown);
}

void CDDModeWrld::OnNationLostCastle(CCastle& castle, CNation& old, CNation& newNation, CCastle* pMovedCapital) {
  if (m_castleChangesShown.empty()) return;
  const SCastleChangeShown shown = m_castleChangesShown.back();
  m_castleChangesShown.pop_back();
  // The nation lives on: no end notice, a capital-moved notice when the capital moved.
  delete shown.pElimination;
  delete shown.pRescue;
  if (!(shown.dwAlertBefore & WRLD_ALERT_NATION_CONQUERED)) m_dwAlertFlags &= ~WRLD_ALERT_NATION_CONQUERED;
  if (!(shown.dwAlertBefore & WRLD_ALERT_PEACEFUL_CHANGE)) m_dwAlertFlags &= ~WRLD_ALERT_PEACEFUL_CHANGE;
  if (pMovedCapital && !m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer)
    m_pendingDialogs.AddTail(new CDlgCapitalMoved(&castle, pMovedCapital, &old, &newNation));
}

void CDDModeWrld::OnNationEndedWithCastle(bool bCampaignEnds) {
  if (m_castleChangesShown.empty()) return;
  const SCastleChangeShown shown = m_castleChangesShown.back();
  m_castleChangesShown.pop_back();
  // The old nation is gone: the notice must not reach back to it.
  if (shown.pElimination) shown.pElimination->m_pEliminatedNation = nullptr;
  if (bCampaignEnds) {
    delete shown.pElimination;
    delete shown.pRescue;
    LeaveWorldMode(MODE_CMPGNEND, false);
    return;
  }
  if (shown.pElimination) m_pendingDialogs.AddTail(shown.pElimination);
  if (shown.pRescue) {
    m_pCampaignData->m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] |= WRLD_CLAN2_REFUGE_GRANTED;
    m_pendingDialogs.AddTail(shown.pRescue);
  }
}

void CDDModeWrld::OnCastleChangedHands(CCastle& castle, CNation* pOld, CCastle* pNewCapital,
                                       const std::vector<int32_t>& oldCastleIDs) {
  if (!m_pCampaignData || !GetScrollScene()) return;
  CCampaignData& c = *m_pCampaignData;
  auto showCastle = [&](CCastle& k) {
    UpdateCastleClanDisplay(k);
    for (CWorldArmy* pArmy : k.m_listArmies.m_lstArmies)
      if (pArmy) UpdateArmySprite(pArmy, -1);
  };
  showCastle(castle);
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
    if (pArmy && (pArmy->GetNationID() == castle.GetNationID() || (pOld && pArmy->GetNationID() == pOld->m_nID)))
      UpdateArmySprite(pArmy, -1);
  if (pOld && pNewCapital) showCastle(*pNewCapital);
  // The old nation's castles, the ones it lost before and the ones it keeps.
  for (int32_t nID : oldCastleIDs)
    if (CCastle* k = c.m_castleList.FindByID(nID); k && k != &castle) showCastle(*k);
  UpdateCastleSprites(nullptr);
}

void CDDModeWrld::OnNationAsksToJoin(const SCampaignQuestion& q, CNation& joining, bool /*bSurrender*/) {
  if (!m_turn.AsksPlayer()) return;
  // Irda's question comes without the alert.
  if (!GAME_IsIrda()) {
    PlaceAlertOnMiniMap(joining.GetCapital());
    m_dwAlertFlags |= WRLD_ALERT_PEACEFUL_CHANGE;
  }
  QueueNationJoinQuestion(q, joining);
}

void CDDModeWrld::OnAskCapturedCityPersonnel(const SCampaignQuestion& q, CCastle& castle) {
  CCastle* pCastle = &castle;
  const std::string strPrefix = std::string(CCampaignTurn::ClanTextPrefix()) + "WRLD_CAPTURED_CITY_PERSONNEL_";
  CIntList options;
  for (const char* pszOption : {"OPTION_KILL", "OPTION_KEEP_GOV", "OPTION_DO_NOTHING"})
    options.AddTail(g_pLocalTextManager ? g_pLocalTextManager->FindByTag((strPrefix + pszOption).c_str()) : -1);
  const std::string strQuestion = strPrefix + "QUESTION";
  auto* pQuestion = new CDDDlgCapturedCityPersonnelChoice(strQuestion.c_str(), pCastle->GetGovernor(false),
                                                          options, false, CPoint2i(510, 295),
                                                          CPoint2i(488, 290), false, 2);
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(strQuestion.c_str()) : -1;
  pQuestion->m_anOwnerData[0] = pCastle->m_nID;
  AskQuestion(pQuestion, q);
  m_pendingDialogs.AddTail(pQuestion);
}

void CDDModeWrld::OnNewNation(CNation& nation, CNation* pFormer, bool bTellPlayer) {
  m_dwAlertFlags |= WRLD_ALERT_NEW_NATION;
  if (GetScrollScene()) {
    ReloadNationFlagImages(&nation);
    UpdateCastleSprites(nullptr);
    UpdateInfluenceMap();
    if (const CCastle* pCapital = nation.GetCapital()) PlaceAlertOnMiniMap(pCapital);
  }
  // The notice comes before what else waits.
  if (bTellPlayer) m_pendingDialogs.m_lstDialogs.push_front(new CDlgNewNation(&nation, pFormer));
}

void CDDModeWrld::LeaveWorldMode(int32_t nMode, bool bEndCode) {
  if (nMode != MODE_CMPGNEND || m_bCampaignOver || !m_bModeChangeAllowed) return;
  m_bCampaignOver = true;
  if (m_pCampaignData && !m_bCampaignHandedOver) {
    // The campaign-end screen takes the campaign over with its record: won when the player did
    // not give up, still holds a castle and no fallen ruler waits for his successor.
    CCampaignData& c = *m_pCampaignData;
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_bRulerRetired = bEndCode;
    pInfo->m_bVictory = !bEndCode && NationOwnsCastle(c.m_nPlayerNationID) && c.m_nFallenPlayerRulerID == -1;
    pInfo->m_pCampaignData = &c;
    CAMPAIGN_LetGo(c, this);
    m_bCampaignHandedOver = true;
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pInfo);
  }
  SignalModeChange(MODE_CMPGNEND);
}
