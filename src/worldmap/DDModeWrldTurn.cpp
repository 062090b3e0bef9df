// The campaign screen's end of turn and turn order: the player ends the turn, the cycle-wide
// steps run, every nation of the nation list takes its turn in list order (its armies move one
// after the other, animated by the frame step, after its own steps), then the month changes and
// the player's turn starts again. The headless campaign runs the same pieces (RunCampaignCycle).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "campaign/CampaignSave.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "foundation/math/Date.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {
// The log is started anew every ten years of play, except in this year.
constexpr int32_t kNoLogRotationYear = 1548;
// The nation whose turn ending the cycle leaves the nations' colours as they are.
constexpr int32_t kNoRecolourNationID = 22;
// The warning waits until the campaign has run more than two years.
constexpr int32_t kOldAgeWarningMonths = 24;

}  // namespace

bool CDDModeWrld::IsLogRotationDue(const CDate& date, int32_t nStartYear) {
  const int32_t nYears = date.m_nYear - nStartYear;
  return nYears % 10 == 0 && date.m_nMonth == 0 && date.m_nYear != kNoLogRotationYear;
}

CWorldArmy* CDDModeWrld::GetNextArmyToMove(int32_t nNationID) {
  if (!m_pCampaignData) return nullptr;
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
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

int CDDModeWrld::ProcessEndTurn() {
  if (!m_pCampaignData) return 0;
  CCampaignData& c = *m_pCampaignData;
  // The selection goes with the end of the turn.
  RefreshSelection(nullptr, false);
  m_nSelectedCastleID = -1;
  m_pSelectedCastle = nullptr;
  // While the computer plays, the mini-map's section stays covered and the castle's flag and
  // title hide.
  if (CDDScrollScene* pScene = GetScrollScene()) {
    if (CDDSprite* pCover = pScene->GetSprite(WRLD_SPRITE_MINIMAP_COVER); pCover && !pCover->IsVisible()) {
      pCover->SetVisible(true);
      m_bCoverShownForCycle = true;
    }
    ShowCastleNationFlag(nullptr);
    if (CDDSprite* pTitle = pScene->GetSprite(WRLD_SPRITE_INFO_TITLE)) pTitle->SetVisible(false);
  }
  if (!m_bComputerTurn) {
    // The player has just ended the turn: the cycle starts with its cycle-wide steps.
    m_bComputerTurn = true;
    UpdateGameMenuTexts();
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
        if (!pArmy->m_listPath.IsEmpty() || bNewGoal) ReplanArmyRoute(pArmy);
        pArmy->m_bWasSelected = false;
      }
      bHasMove = bHasMove || (!pArmy->m_bWasSelected && !pArmy->m_listPath.IsEmpty());
    }
    // Without an army to move the frame step calls again at its next tick for the next nation.
    if (!bHasMove) return 0;
  }
}

void CDDModeWrld::FinishCycle() {
  CCampaignData& c = *m_pCampaignData;
  m_nSelectedArmyID = -1;
  m_bComputerTurn = false;
  m_turnOrder.clear();
  m_nTurnPos = 0;
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
    if (pArmy) pArmy->m_bRaisedThisCycle = false;
  if (c.m_influenceMap.GetCityCount() > 0) c.m_influenceMap.ComputeNearestCityMap();
  if (GetActiveNationID() != kNoRecolourNationID) RefreshNationColors();
  c.AdvanceMonths(1);
  c.UpdateIntelligenceOfNations();
  CheckForEvents();
  UpdateGameMenuTexts();
  StartPlayersTurn(true, false);
  RemoveExpiredTerritories();
  // The log starts anew every ten years (only when the game keeps one).
  if (IsLogRotationDue(c.m_date, c.m_dateLast.m_nYear) && IsLogOpen()) {
    CloseLogFile();
    if (FAILED(OpenLogFile("result.txt")))
      std::fprintf(stderr, "The log file result.txt cannot be opened again\n");
  }
  if (g_pOptions && g_pOptions->m_bAutoSave) AutoSave();
  if (m_bCoverShownForCycle)
    if (CDDSprite* pCover = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_MINIMAP_COVER) : nullptr)
      pCover->SetVisible(false);
  m_bCoverShownForCycle = false;
}

void CDDModeWrld::RemoveTerritoryMarkers(const CTerritory& territory) {
  if (CDDScrollScene* pScene = GetScrollScene()) {
    pScene->DeleteSprite(WRLD_SPRITE_TERRITORY + territory.m_nID, true);
    pScene->DeleteSprite(WRLD_SPRITE_TERRITORY_FIRE + territory.m_nID, true);
  }
}

void CDDModeWrld::RemoveExpiredTerritories() {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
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
    RemoveTerritoryMarkers(*t);
    // The castle takes its block off its counts; a block it does not count is dropped here.
    if (CCastle* pCastle = c.m_castleList.FindByID(t->m_nCastleID)) {
      pCastle->DestroyBlock(t->m_nValueI);
      if (!held(t)) continue;
      pCastle->m_listBlocks.m_lstTerritories.remove(t);
    }
    if (!held(t)) continue;
    c.m_territoryList.m_lstTerritories.remove(t);
    delete t;
  }
}

void CDDModeWrld::StartPlayersTurn(bool bResetArmies, bool bSkipWarnings) {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->GetNationID() != c.m_nPlayerNationID) continue;
    if (bResetArmies) pArmy->NewTurn();
    pArmy->m_bWasSelected = false;
  }
  if (CDDScrollScene* pScene = GetScrollScene()) pScene->CentreOn(m_ptTurnViewCentre);
  UpdateFacilitySymbols();
  // The computer turns may have taken castles or left notices at them.
  UpdateCastleMarkers(nullptr);
  SetActiveNation(c.m_nPlayerNationID);
  UpdateGameMenuTexts();
  if (!bSkipWarnings) WarnOfRulersOldAge();
}

void CDDModeWrld::WarnOfRulersOldAge() {
  CCampaignData& c = *m_pCampaignData;
  if (c.m_bMarkerB & WRLD_MARK_OLD_AGE_WARNED) return;
  const CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pRuler || c.m_date.GetMonthsSince(c.m_dateLast) <= kOldAgeWarningMonths ||
      pRuler->GetAge(c.m_date.m_nYear) <= CAMPAIGN_GetLifeExpectancy(*pRuler))
    return;
  c.m_bMarkerB |= WRLD_MARK_OLD_AGE_WARNED;
  if (m_bAutoPlay) return;
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  ShowOrQueueDialog(new CDDDlgClickableImage(CPoint2i(213, 171), "LOCALTEXT_Irda_WRLD_OLDAGE_WARNING",
                                             strBackground.c_str(), CPoint2i(65, 27), false));
}

bool CDDModeWrld::AutoSave() {
  if (CAMPAIGN_AutoSave(m_pCampaignData)) return true;
  LogMessage(LOG_ERROR, "World Mode: the automatic save failed; the campaign goes on\n");
  return false;
}



// ---- The return from a battle ----

void CDDModeWrld::ApplyBattleOutcome() {
  const CWorldBattleOutcome* pOutcome = m_worldinfo.m_pBattleOutcome;
  if (!pOutcome || !m_pCampaignData) return;
  CWorldArmyList& armies = m_pCampaignData->m_worldArmyList;
  if (!armies.FindByPersonID(pOutcome->m_nLordID))
    LogMessage(LOG_ERROR, "CDDModeWrld: the battle's engaging person %d leads no world army\n",
               pOutcome->m_nLordID);
  // One army per listed person; a person without a world army is logged and left out.
  auto collect = [&](const CIntList& ids, CWorldArmyList& side) {
    for (int32_t nPersonID : ids.m_lstValues) {
      CWorldArmy* pArmy = armies.FindByPersonID(nPersonID);
      if (!pArmy) {
        LogMessage(LOG_ERROR, "CDDModeWrld: person %d of the battle leads no world army\n", nPersonID);
        continue;
      }
      if (!side.Contains(pArmy)) side.Add(pArmy);
    }
  };
  CWorldArmyList sideA, sideB;
  collect(pOutcome->m_listOwnSideLords, sideA);
  collect(pOutcome->m_listEnemySideLords, sideB);
  // The battle's generals were the campaign's persons: the after-battle screen has already
  // taken each one's fallen and lost soldiers from his troops, which the report counts.
  // Soldiers before the battle by the outcome's map, strength after by the armies now.
  auto before = [&](const CWorldArmyList& side) {
    int64_t n = 0;
    for (const CWorldArmy* pArmy : side.m_lstArmies) {
      uint32_t v = 0;
      if (pOutcome->m_mapIDsA.Find(static_cast<uint32_t>(pArmy->m_nID), v)) n += v;
    }
    return static_cast<double>(n);
  };
  const double dBeforeA = before(sideA), dBeforeB = before(sideB);
  const double dAfterA = sideA.GetTotalStrength(true, true);
  const double dAfterB = sideB.GetTotalStrength(true, true);
  // A side that had no soldiers lost nothing.
  const double dLossA = dBeforeA > 0 ? (dBeforeA - dAfterA) / dBeforeA : 0.0;
  const double dLossB = dBeforeB > 0 ? (dBeforeB - dAfterB) / dBeforeB : 0.0;
  ApplyBattleResultToArmies(sideA, sideB, pOutcome->m_bWon != 0, dLossA, dLossB, 1.0, 1.0, dBeforeA,
                            dBeforeB);
  FinishCommandedEngagement(sideA, sideB);
}

double CDDModeWrld::BattleMoraleChange(double dOwnSoldiers, double dOtherSoldiers) {
  // Without soldiers of its own a side takes the smallest ratio's loss.
  const double dRatio = dOwnSoldiers > 0 ? dOtherSoldiers / dOwnSoldiers : 0.0;
  return -1.5 - 15.0 * std::max(dRatio, 0.2);
}

void CDDModeWrld::ApplyBattleResultToArmies(CWorldArmyList& sideA, CWorldArmyList& sideB,
                                            bool /*bFirstWon*/, double /*dLossA*/,
                                            double /*dLossB*/, double /*dFactorA*/,
                                            double /*dFactorB*/, double dSoldiersA,
                                            double dSoldiersB) {
  const int nChangeA = static_cast<int>(std::lround(BattleMoraleChange(dSoldiersA, dSoldiersB)));
  const int nChangeB = static_cast<int>(std::lround(BattleMoraleChange(dSoldiersB, dSoldiersA)));
  for (CWorldArmy* pArmy : sideA.m_lstArmies)
    if (pArmy) pArmy->AdjustMorale(nChangeA);
  for (CWorldArmy* pArmy : sideB.m_lstArmies)
    if (pArmy) pArmy->AdjustMorale(nChangeB);
}
