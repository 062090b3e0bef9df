// The campaign screen's side of the turn: what the map shows as the campaign's turn
// (CCampaignTurn) goes from the player to the computer and back, the automatic save, and the
// return from a battle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgPopularityReward.h"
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
#include "persons/PersonList.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

void CDDModeWrld::OnTurnEnded() {
  // The selection goes with the end of the turn; the castle comes back with the player's next.
  // The hook runs at every step of the cycle: only the player's own end of turn, the first,
  // holds his selection.
  if (!m_turn.m_bComputerTurn) {
    m_nCastleBeforeTurnEnd = m_nSelectedCastleID;
    m_bTurnEndedByPlayer = true;
  }
  RefreshSelection(nullptr, false);
  m_nSelectedCastleID = -1;
  m_pSelectedCastle = nullptr;
  // While the computer plays, the mini-map's section stays covered and the castle's flag, title
  // and information fields hide.
  if (CDDScrollScene* pScene = GetScrollScene()) {
    if (CDDSprite* pCover = pScene->GetSprite(WRLD_SPRITE_MINIMAP_COVER); pCover && !pCover->IsVisible()) {
      pCover->SetVisible(true);
      m_bCoverShownForCycle = true;
    }
    ShowCastleNationFlag(nullptr);
    if (CDDSprite* pTitle = pScene->GetSprite(WRLD_SPRITE_INFO_TITLE)) pTitle->SetVisible(false);
    ShowCastleInfoFields(false);
  }
}

void CDDModeWrld::OnTurnStateChanged() { UpdateGameMenuTexts(); }

void CDDModeWrld::OnActiveNationChanged(int32_t nBefore, int32_t nNow) { ShowActiveNationBanner(nBefore, nNow); }

void CDDModeWrld::OnPlayersTurnStarted() {
  if (CDDScrollScene* pScene = GetScrollScene()) pScene->CentreOn(m_ptTurnViewCentre);
  UpdateFacilitySymbols();
  // The computer turns may have taken castles or left notices at them.
  UpdateCastleMarkers(nullptr);
  // After the player's turn ended, the castle panel shows the campaign as the turns left it: the
  // castle selected before is selected again while it is his, else the panel shows his capital.
  if (!m_bTurnEndedByPlayer || !m_pCampaignData) return;
  m_bTurnEndedByPlayer = false;
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  const CCastle* pCastle = m_pCampaignData->m_castleList.FindByID(m_nCastleBeforeTurnEnd);
  m_nCastleBeforeTurnEnd = -1;
  if (!pCastle || pCastle->GetNationID() != nPlayer) {
    const CNation* pNation = m_pCampaignData->m_nationList.GetNationByID(nPlayer);
    pCastle = pNation ? pNation->GetCapital() : nullptr;
  }
  if (pCastle) SelectCastle(pCastle->m_nID, false);
}

void CDDModeWrld::OnTerritoryRemoved(const CTerritory& territory) { RemoveTerritoryMarkers(territory); }

void CDDModeWrld::OnRulerOldAgeWarning() {
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  ShowOrQueueDialog(new CDDDlgClickableImage(CPoint2i(213, 171), "LOCALTEXT_Irda_WRLD_OLDAGE_WARNING",
                                             strBackground.c_str(), CPoint2i(65, 27), false));
}

void CDDModeWrld::OnCycleFinished() {
  m_nSelectedArmyID = -1;
  if (m_bCoverShownForCycle)
    if (CDDSprite* pCover = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_MINIMAP_COVER) : nullptr)
      pCover->SetVisible(false);
  m_bCoverShownForCycle = false;
}

void CDDModeWrld::OnSaveRequested() { AutoSave(); }

void CDDModeWrld::OnCivilRewardsDue(CNation& nation) {
  const int32_t nRewards = nation.m_nCivilRewardFund / POPREWARD_AMOUNT;
  if (nRewards < 1) return;
  CPersonList persons;
  nation.GetGovernmentPersons(true, persons);
  nation.CollectGovernors(persons);
  m_pendingDialogs.AddTail(new CDDDlgPopularityReward(nRewards, &persons));
}

void CDDModeWrld::RemoveTerritoryMarkers(const CTerritory& territory) {
  if (CDDScrollScene* pScene = GetScrollScene()) {
    pScene->DeleteSprite(WRLD_SPRITE_TERRITORY + territory.m_nID, true);
    pScene->DeleteSprite(WRLD_SPRITE_TERRITORY_FIRE + territory.m_nID, true);
  }
}

bool CDDModeWrld::AutoSave() {
  if (CAMPAIGN_AutoSave(m_pCampaignData)) return true;
  LogMessage(LOG_ERROR, "World Mode: the automatic save failed; the campaign goes on\n");
  return false;
}



// ---- The return from a battle ----

std::string CDDModeWrld::OutcomeContradiction(const CWorldBattleOutcome& outcome, const CWorldArmyList& own,
                                              const CWorldArmyList& enemy) {
  if (own.GetCount() == 0 || enemy.GetCount() == 0)
    return own.GetCount() == 0 ? "no world army of its own side is left" : "no world army of the enemy side is left";
  for (const CWorldArmy* pArmy : own.m_lstArmies)
    if (enemy.Contains(pArmy)) return "army " + std::to_string(pArmy->m_nID) + " is listed on both sides";
  // A side with nobody left has not won against a side that still has soldiers.
  const int nOwn = own.GetTotalTroops(-1), nEnemy = enemy.GetTotalTroops(-1);
  const bool bWon = outcome.m_bWon != 0;
  if ((bWon ? nOwn : nEnemy) == 0 && (bWon ? nEnemy : nOwn) > 0)
    return std::string(bWon ? "its own side" : "the enemy side") + " won with no soldiers left against " +
           std::to_string(bWon ? nEnemy : nOwn);
  return {};
}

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
  const std::string strContradiction = OutcomeContradiction(*pOutcome, sideA, sideB);
  if (!strContradiction.empty()) {
    // Nothing of it is applied: the campaign goes on with its armies where the battle found them.
    LogMessage(LOG_ERROR, "CDDModeWrld: the battle's outcome is refused: %s\n", strContradiction.c_str());
    return;
  }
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
  CCampaignEngagements::ApplyBattleResultToArmies(sideA, sideB, pOutcome->m_bWon != 0, dLossA, dLossB, 1.0, 1.0,
                                                  dBeforeA, dBeforeB);
  FinishCommandedEngagement(sideA, sideB);
}
