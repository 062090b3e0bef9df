// An engagement the player's clan fights on the second map: the two clans' capitals raise their
// armies, the tactics record is filled and the deployment screen takes the battle (and the
// campaign) over; a defending clan that cannot raise an army surrenders instead. A battle
// decided on the map is the turn's (CWrld2Turn::SimulateBattleResult).
#include <memory>

#include "battlefield/TctcInfo.h"
#include "campaignturn/WrldMapLoader.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "deployment/BattleSides.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Territory.h"
#include "shell/ModeIds.h"
#include "world2/DDModeWrld2.h"

namespace {

// Composition codes of the raised armies: the player's own, and the computer's in the field or
// at a castle.
constexpr int32_t kPlayerArmyCode = 5;
constexpr int32_t kFieldArmyCode = 9221;
constexpr int32_t kCastleArmyCode = 9349;

// Both sides' armies are raised with the same arguments apart from the composition code and the
// player flag, which fills two parameters. The result can be null, and the caller treats that
// differently for each side.
CWorldArmy* RaiseArmy(CCastle& capital, CNation& nation, int32_t nCode, bool bPlayer) {
  return capital.ComputeArmyComposition(0, nCode, 4, 24, false, 0, true, nation.GetRulerID(false), 0, bPlayer,
                                        bPlayer, nullptr);
}

}  // namespace

bool CDDModeWrld2::HandleEngagementData() {
  if (!m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  // Everything the battle needs is looked up first: a stop leaves the campaign as it was.
  CTerritory* pTerritory = c.m_territoryList.FindById(m_turn.m_nEventTerritoryId);
  CNation* pAttacker = FindNation(m_nAttackerNationId);
  CNation* pDefender = pTerritory ? pTerritory->GetOwnerNation() : nullptr;
  CNation* pPlayer = GetPlayerClan();
  CCastle* pPlayerCapital = GetPlayerCapital();
  const bool bPlayerAttacks = pAttacker && pAttacker == pPlayer;
  CNation* pOther = bPlayerAttacks ? pDefender : pAttacker;
  CCastle* pOtherCapital = pOther ? pOther->GetCapital() : nullptr;
  if (!pTerritory || !pAttacker || !pDefender || !pPlayer || !pPlayerCapital || !pOtherCapital) {
    LogMessage(LOG_ERROR,
               "CDDModeWrld2::HandleEngagementData - territory %d, attacker %d, its opponent or a capital missing\n",
               m_turn.m_nEventTerritoryId, m_nAttackerNationId);
    return false;
  }
  c.m_worldArmyList.DisbandAll();
  auto pInfo = std::make_unique<CTctcInfo>();
  if (m_dwNinjaMissionFlags != 0 && m_nNinjaMissionTerritoryId == pTerritory->m_nID) {
    pInfo->m_dwBattleFlags |= m_dwNinjaMissionFlags;
    pInfo->m_nBattleFlagValue = m_nNinjaMissionPersonId;
    pInfo->m_bBattleSwitch = m_bNinjaMissionResult ? 1 : 0;
    pTerritory->m_nValueJ = 0;
  }
  const bool bCastle = m_turn.m_nSelectedCastleId != -1;
  pInfo->m_strTerrainDataName.AssignText(CWrldMapLoader::ChooseEngagementBattlefield(
      bCastle ? m_turn.m_nSelectedCastleId : -1, pTerritory->m_ptLocation, c.m_date));
  bool bCastleField = false;
  const int nEntry = CBattleSides::ReadBattlefieldValues(*pInfo, &bCastleField);
  CWorldArmy* pMine = RaiseArmy(*pPlayerCapital, *pPlayer, kPlayerArmyCode, true);
  CWorldArmy* pTheirs = RaiseArmy(*pOtherCapital, *pOther, bCastleField ? kCastleArmyCode : kFieldArmyCode, false);
  if (!pMine) {
    LogMessage(LOG_ERROR, "CDDModeWrld2::HandleEngagementData - the player's capital raised no army\n");
    return false;
  }
  if (!pTheirs) {
    if (bPlayerAttacks) {
      // The defender cannot fight: it surrenders, and the player's army goes home.
      const bool bAtCapital = bCastle && pOtherCapital->m_nID == m_turn.m_nSelectedCastleId && bCastleField;
      CDDDialog* pPopup = MakeEventPopup(3724, bAtCapital ? "LOCALTEXT_Brask_WRLD2_DLG_SURRENDER_CAPITAL"
                                                          : "LOCALTEXT_Brask_WRLD2_DLG_SURRENDER_CASTLE");
      pPopup->m_nID =
          g_pLocalTextManager ? g_pLocalTextManager->FindByTag("LOCALTEXT_Brask_WRLD2_DLG_SURRENDER_CASTLE") : -1;
      m_listPendingDialogs.AddTail(pPopup);
    }
    pMine->Disband(0.0, false, 9, false);
    return false;
  }
  CBattleSides sides;
  sides.Add(true, bPlayerAttacks ? pMine : pTheirs);
  sides.Add(false, bPlayerAttacks ? pTheirs : pMine);
  sides.m_nPlayerSide = bPlayerAttacks ? 0 : 1;
  pInfo->m_nPersonsFileID = -1;
  pInfo->m_nBattleKind = 1;
  pInfo->m_nEngagementValue = -1;
  pInfo->m_bCastleBattle = bCastle ? 1 : 0;
  pInfo->m_nCastleID = bCastle ? m_turn.m_nSelectedCastleId : -1;
  pInfo->m_pCampaignData = m_pCampaignData;
  pInfo->m_listRecruitIDs = m_info.m_listCarried1;
  pInfo->m_listOutcomeIDs = m_info.m_listCarried2;
  pInfo->m_nTrailingIDs[0] = sides.GetSlotArmy(0)->m_nID;
  pInfo->m_nTrailingIDs[1] = sides.GetSlotArmy(1)->m_nID;
  pInfo->m_nTrailingIDs[2] = m_turn.m_nEventTerritoryId;
  CBattleSides::SetDirections(*pInfo, nEntry);
  sides.FillRecord(*pInfo, c, c.m_nMissionNumber);
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo.release());
  SignalModeChange(MODE_TCTC);
  LogMessage(LOG_ERROR, "%s", BATTLE_SIDES_HANDED_OVER);
  return true;
}
