#include "campaignturn/CampaignTurn.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/Date.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"

namespace {
// The log is started anew every ten years of play, except in this year.
constexpr int32_t kNoLogRotationYear = 1548;
// The warning waits until the campaign has run more than two years.
constexpr int32_t kOldAgeWarningMonths = 24;
}  // namespace

void CCampaignTurn::SetHooks(CCampaignTurnHooks* pHooks) { m_pHooks = pHooks; }

bool CCampaignTurn::IsLogRotationDue(const CDate& date, int32_t nStartYear) {
  const int32_t nYears = date.m_nYear - nStartYear;
  return nYears % 10 == 0 && date.m_nMonth == 0 && date.m_nYear != kNoLogRotationYear;
}

int32_t CCampaignTurn::GetActiveNationID() const {
  return m_pCampaign ? m_pCampaign->m_nCurrentNationID : -1;
}

CNation* CCampaignTurn::FindNation(int32_t nNationID) const {
  if (!m_pCampaign) return nullptr;
  for (CNation* pNation : m_pCampaign->m_nationList.m_lstNations)
    if (pNation && pNation->m_nID == nNationID) return pNation;
  return nullptr;
}

void CCampaignTurn::SetAllNationsByComputer(bool bOn) {
  m_bAllNationsByComputer = bOn;
  if (!m_pCampaign) return;
  if (CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID)) pPlayer->m_bAIControlled = bOn;
}

void CCampaignTurn::SetActiveNation(int32_t nNationID) {
  if (!m_pCampaign) return;
  const int32_t nBefore = m_pCampaign->m_nCurrentNationID;
  m_pCampaign->m_nCurrentNationID = nNationID;
  m_pHooks->OnActiveNationChanged(nBefore, nNationID);
}

void CCampaignTurn::QueueNotice(const std::string& strKey, const std::string& strDetail) {
  m_notices.push_back(strKey + (strDetail.empty() ? "" : ": " + strDetail));
  LogMessage(LOG_DETAIL, "World Mode: notice %s %s\n", strKey.c_str(), strDetail.c_str());
  m_pHooks->OnNotice(strKey, strDetail);
}

CWorldArmy* CCampaignTurn::GetNextArmyToMove(int32_t nNationID) {
  if (!m_pCampaign) return nullptr;
  for (CWorldArmy* pArmy : m_pCampaign->m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->m_bWasSelected || pArmy->GetNationID() != nNationID) continue;
    // An army without a way to go has had its move; the search goes on past it.
    if (pArmy->m_listPath.IsEmpty() || pArmy->m_bFortified) {
      pArmy->m_bWasSelected = true;
      continue;
    }
    return pArmy;
  }
  return nullptr;
}

// ---- One campaign cycle ----
// The steps of the computer's turn are called from these three functions only: the cycle-wide
// steps (AI_Main), each nation's own turn (RunNationTurn) and the end of the cycle (FinishCycle).
// ProcessEndTurn calls them in the turn order for the screen and for the headless cycle alike.

void CCampaignTurn::RunCampaignCycle() {
  if (!m_pCampaign) return;
  // The player ends the turn; then every piece of the computer's turn runs, each army move
  // stepped to its end where the screen animates it.
  m_bComputerTurn = false;
  ProcessEndTurn();
  FinishComputerTurns();
}

void CCampaignTurn::FinishComputerTurns() {
  while (m_bComputerTurn) {
    if (m_pMovingArmy) m_moves.MoveArmy(true);
    ProcessEndTurn();
  }
}

int CCampaignTurn::ProcessEndTurn() {
  if (!m_pCampaign) return 0;
  CCampaignData& c = *m_pCampaign;
  m_pHooks->OnTurnEnded();
  if (!m_bComputerTurn) {
    // The player has just ended the turn: the cycle starts with its cycle-wide steps.
    m_bComputerTurn = true;
    m_pHooks->OnTurnStateChanged();
    SetActiveNation(-1);
    m_turnOrder.clear();
    for (const CNation* pNation : c.m_nationList.m_lstNations)
      if (pNation) m_turnOrder.push_back(pNation->m_nID);
    m_nTurnPos = 0;
    LogMessage(LOG_ERROR, "World Mode::ProceddEndTurn:Entering From AI_Main\n");
    AI_Main(false);
    LogMessage(LOG_ERROR, "World Mode::ProceddEndTurn:Exited From AI_Main\n");
  } else if (m_turnOrder.empty()) {
    // Entered in the middle of the computer's turns (a loaded game): the order goes on after
    // the active nation.
    m_nTurnPos = 0;
    for (const CNation* pNation : c.m_nationList.m_lstNations) {
      if (!pNation) continue;
      m_turnOrder.push_back(pNation->m_nID);
      if (pNation->m_nID == GetActiveNationID()) m_nTurnPos = m_turnOrder.size();
    }
  }
  for (;;) {
    const int32_t nActive = GetActiveNationID();
    if (nActive != -1) {
      if (CWorldArmy* pArmy = GetNextArmyToMove(nActive)) {
        m_pMovingArmy = pArmy;
        return 0;
      }
      // Its armies have all moved: the nations whose land they now stand in react to them.
      if (CNation* pActive = FindNation(nActive)) AI_CheckForArmiesInNationsTerritory(*pActive);
    }
    // The next nation of the order that still exists takes its turn.
    CNation* pNext = nullptr;
    while (!pNext && m_nTurnPos < m_turnOrder.size())
      pNext = FindNation(m_turnOrder[m_nTurnPos++]);
    if (!pNext) {
      FinishCycle();
      return 0;
    }
    SetActiveNation(pNext->m_nID);
    RunNationTurn(pNext->m_nID);
    // Its armies get ready to move: a computer nation's all of them, the player's only those
    // that carry a standing order.
    const bool bPlayer = pNext->m_nID == c.m_nPlayerNationID;
    bool bHasMove = false;
    for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) {
      if (!pArmy || pArmy->GetNationID() != pNext->m_nID) continue;
      if (!bPlayer || pArmy->m_bComputerControlled || m_bAutoPlay) {
        if (!bPlayer) pArmy->NewTurn();
        // A computer army also sets out for the goal its move decision gave it.
        const bool bNewGoal = pArmy->m_bComputerControlled && (pArmy->m_ptTarget.m_nX != pArmy->m_ptLocation.m_nX ||
                                                               pArmy->m_ptTarget.m_nY != pArmy->m_ptLocation.m_nY);
        if (!pArmy->m_listPath.IsEmpty() || bNewGoal) m_routes.ReplanArmyRoute(pArmy);
        pArmy->m_bWasSelected = false;
      }
      bHasMove = bHasMove || (!pArmy->m_bWasSelected && !pArmy->m_listPath.IsEmpty());
    }
    // Without an army to move the frame step calls again at its next tick for the next nation.
    if (!bHasMove) return 0;
  }
}

void CCampaignTurn::AI_Main(bool bAtCampaignStart) {
  if (!m_pCampaign) return;
  // At the campaign's start the castles produce and raise their first armies before anybody
  // acts; visitors, joins, titles and children wait for the first cycle.
  if (!bAtCampaignStart) m_pCampaign->UpdateTurnStatistics();
  m_pCampaign->AI_MainProductionAndSpending();
  if (!bAtCampaignStart) {
    AI_MainVisitors();
    AI_MainNationsWantingToJoinOthers();
  }
  AI_MainPeople();
  AI_MainCastles();
  if (bAtCampaignStart) return;
  AI_MainCheckForEmperorVisit();
  AI_MainRulerChildren();
}

void CCampaignTurn::CheckForEvents() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForEvents()\n");
  if (m_pCampaign) {
    for (CCampaignEvents::EChecker e :
         CCampaignEvents::GetCheckers(GAME_GetVariant(), m_pCampaign->m_nPlayerNationID))
      RunEventChecker(e);
  }
  LogMessage(LOG_ERROR, "Exiting CCampaignTurn::CheckForEvents()\n");
}

void CCampaignTurn::RunEventChecker(CCampaignEvents::EChecker e) {
  using E = CCampaignEvents::EChecker;
  switch (e) {
    case E::Rebellions:
      CheckForRebellions();
      break;
    case E::VelmarClanBrask:
      LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForVelmarClanEventsBrask()\n");
      CheckForThreeKingdomQuestionBrask("LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE",
                                        CCampaignEvents::kGroupVelmar);
      break;
    case E::QuelmClanBrask:
      LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForQuelmClanEventsBrask()\n");
      CheckForThreeKingdomQuestionBrask("LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE",
                                        CCampaignEvents::kGroupQuelm);
      break;
    case E::TelethClanBrask:
      LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForTelethClanEventsBrask()\n");
      CheckForThreeKingdomQuestionBrask("LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE",
                                        CCampaignEvents::kGroupTeleth);
      break;
    case E::VarekClanBrask:
      CheckForVarekClanEventsBrask();
      break;
    case E::GeneralPemra:
      CheckForGeneralEventsPemra();
      break;
    // The clan events of Irda and Ulvo.
    case E::VelmarClanIrda:
      CheckForVelmarClanEventsIrda();
      break;
    case E::VarekClanIrda:
      CheckForVarekClanEventsIrda();
      break;
    case E::DorrimClanIrda:
      CheckForDorrimClanEventsIrda();
      break;
    // The general events of Irda and Ulvo, and their special places.
    case E::GeneralIrda:
      CheckForGeneralEventsIrda();
      break;
    case E::SpecialLocationsIrda:
      CheckForSpecialLocationsIrda();
      break;
    // The general events of Brask and the court's question.
    case E::GeneralBrask:
      CheckForGeneralEventsBrask();
      break;
    case E::SpecialQuestionBrask:
      CheckForSpecialQuestionBrask();
      break;
  }
}

void CCampaignTurn::AI_MainRulerChildren() {
  std::vector<CPerson*> rulers;
  for (const CNation* pNation : m_pCampaign->m_nationList.m_lstNations)
    if (pNation && !pNation->IsSpecialNation())
      if (CPerson* pRuler = pNation->GetRuler(false)) rulers.push_back(pRuler);
  for (CPerson* pRuler : rulers)
    if (pRuler->m_bAlive && pRuler->RollChildBirth()) pRuler->CreateChild(0);
}

void CCampaignTurn::RunNationTurn(int32_t nNationID) {
  if (!m_pCampaign) return;
  m_pCampaign->RunNationTurn(nNationID);
  if (CNation* pNation = m_pCampaign->m_nationList.GetNationByID(nNationID)) AI_MainNations(*pNation);
}

void CCampaignTurn::RefreshNationColors() {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  std::map<const CNation*, int32_t> before;
  for (const CNation* pNation : c.m_nationList.m_lstNations)
    if (pNation && !pNation->IsSpecialNation()) before[pNation] = pNation->m_nColourID;
  c.AssignNationColors();
  std::vector<CNation*> changed;
  for (CNation* pNation : c.m_nationList.m_lstNations) {
    const auto it = before.find(pNation);
    if (it != before.end() && it->second != pNation->m_nColourID) changed.push_back(pNation);
  }
  if (!changed.empty()) m_pHooks->OnNationColorsChanged(changed);
}

void CCampaignTurn::FinishCycle() {
  CCampaignData& c = *m_pCampaign;
  m_bComputerTurn = false;
  m_turnOrder.clear();
  m_nTurnPos = 0;
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
    if (pArmy) pArmy->m_bRaisedThisCycle = false;
  if (c.m_influenceMap.GetCityCount() > 0) c.m_influenceMap.ComputeNearestCityMap();
  // The Dorrim clan's turn ending leaves the nations' colours as they are.
  if (GetActiveNationID() != CampaignIds::kDorrim) RefreshNationColors();
  ApplyNationTechnologyEffects();
  c.AdvanceMonths(1);
  c.UpdateIntelligenceOfNations();
  CheckForEvents();
  m_pHooks->OnTurnStateChanged();
  StartPlayersTurn(true, false);
  RemoveExpiredTerritories();
  // The log starts anew every ten years (only when the game keeps one).
  if (IsLogRotationDue(c.m_date, c.m_dateLast.m_nYear) && IsLogOpen()) {
    CloseLogFile();
    if (FAILED(OpenLogFile("result.txt")))
      std::fprintf(stderr, "The log file result.txt cannot be opened again\n");
  }
  if (g_pOptions && g_pOptions->m_bAutoSave) m_pHooks->OnSaveRequested();
  // What the player's turn opens with, for reading a played campaign against another.
  if (const CNation* pPlayer = FindNation(c.m_nPlayerNationID))
    LogMessage(LOG_ERROR, "player's turn: date=%04d-%02d treasury=%d castles=%d\n", c.m_date.m_nYear,
               c.m_date.m_nMonth + 1, pPlayer->m_nTreasury, pPlayer->m_castleList.GetCount());
  m_pHooks->OnCycleFinished();
}

void CCampaignTurn::RemoveExpiredTerritories() {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  constexpr uint32_t kBuildingBlock = 2;
  std::vector<CTerritory*> expired;
  for (CTerritory* t : c.m_territoryList.m_lstTerritories)
    if (t && (t->m_dwKindFlags & kBuildingBlock) && t->m_nAmount <= 0 && t->m_nValueJ <= 0) expired.push_back(t);
  auto held = [&c](const CTerritory* t) {
    const auto& lst = c.m_territoryList.m_lstTerritories;
    return std::find(lst.begin(), lst.end(), t) != lst.end();
  };
  for (CTerritory* t : expired) {
    if (!held(t)) continue;  // gone with an earlier block of its castle
    m_pHooks->OnTerritoryRemoved(*t);
    // The castle takes its block off its counts; a block it does not count is dropped here.
    if (CCastle* pCastle = c.m_castleList.FindByID(t->m_nCastleID)) {
      pCastle->DestroyBlock(t->m_nValueI);
      if (!held(t)) continue;
      pCastle->m_listFacilities.m_lstTerritories.remove(t);
    }
    if (!held(t)) continue;
    c.m_territoryList.m_lstTerritories.remove(t);
    delete t;
  }
}

void CCampaignTurn::StartPlayersTurn(bool bResetArmies, bool bSkipWarnings) {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->GetNationID() != c.m_nPlayerNationID) continue;
    if (bResetArmies) pArmy->NewTurn();
    pArmy->m_bWasSelected = false;
  }
  m_pHooks->OnPlayersTurnStarted();
  SetActiveNation(c.m_nPlayerNationID);
  m_pHooks->OnTurnStateChanged();
  if (!bSkipWarnings) WarnOfRulersOldAge();
}

void CCampaignTurn::WarnOfRulersOldAge() {
  CCampaignData& c = *m_pCampaign;
  if (c.m_bMarkerB & WRLD_MARK_OLD_AGE_WARNED) return;
  const CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pRuler || c.m_date.GetMonthsSince(c.m_dateLast) <= kOldAgeWarningMonths ||
      pRuler->GetAge(c.m_date.m_nYear) <= CAMPAIGN_GetLifeExpectancy(*pRuler))
    return;
  c.m_bMarkerB |= WRLD_MARK_OLD_AGE_WARNED;
  if (m_bAutoPlay) return;
  m_pHooks->OnRulerOldAgeWarning();
}
