// The hand-back of the Brask after-battle screen: the payload of the screen that follows, which
// takes the campaign record over, and for the campaign map the outcome of the battle.
#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/WorldInfo.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

void CDDModeAfbtBrask::CollectCaptiveIDs() {
  for (CPerson* p : m_listKilledCaptives.m_lstPersons)
    if (p) m_listKilledCaptiveIDs.AddTail(p->m_nID);
  for (CPerson* p : m_listHiredCaptives.m_lstPersons)
    if (p) m_listHiredCaptiveIDs.AddTail(p->m_nID);
}

CDDInterModeData* CDDModeAfbtBrask::SignalModeChange(int nNextMode) {
  // Only the first change counts: a later one would hand the campaign record on twice.
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  CAfbtInfo& info = *m_pAfbtInfo;
  CDDInterModeDataObj* pPayload = nullptr;
  switch (nNextMode) {
    case MODE_MISSION: {
      auto* p = new CMissionInfo;
      p->m_pCampaignData = info.m_pCampaignData;
      p->m_nGameKind = info.m_nBattleKind;
      info.m_pCampaignData = nullptr;
      pPayload = p;
      break;
    }
    case MODE_TOURNAMENT: {
      auto* p = new CTournamentInfo;
      p->m_pCampaignData = info.m_pCampaignData;
      p->m_nOrigin = info.m_nBattleKind;
      info.m_pCampaignData = nullptr;
      pPayload = p;
      break;
    }
    case MODE_WRLD: {
      if (!info.IsMultiplayer()) CollectCaptiveIDs();
      auto* pWorld = new CWorldInfo;
      auto* pOutcome = new CWorldBattleOutcome;
      pWorld->m_eEntryKind = WORLD_ENTRY_BATTLE_RETURN;
      pWorld->m_pBattleOutcome = pOutcome;
      pOutcome->m_bWon = info.m_bPlayerWon;
      pOutcome->m_nLordID = info.m_nPlayerLordID;
      pOutcome->m_listOwnSideLords.AddTail(info.m_nPlayerLordID);
      pOutcome->m_mapIDsA = info.m_mapIDsA;
      pOutcome->m_mapIDsB = info.m_mapIDsB;
      pWorld->m_pCampaignData = info.m_pCampaignData;
      info.m_pCampaignData = nullptr;
      for (int k = 0; k < AFBT_SIDE_ARMIES; ++k) {
        const int32_t nAlly = info.m_anAllyLordIDs[k];
        if (nAlly != -1 && !pOutcome->m_listOwnSideLords.Contains(nAlly))
          pOutcome->m_listOwnSideLords.AddTail(nAlly);
        const int32_t nEnemy = info.m_anEnemyLordIDs[k];
        if (nEnemy != -1 && !pOutcome->m_listEnemySideLords.Contains(nEnemy))
          pOutcome->m_listEnemySideLords.AddTail(nEnemy);
      }
      pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_FILE] = info.m_nResultFileID;
      pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_A] = info.m_nEngagementA;
      pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_B] = info.m_nEngagementB;
      pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_CASTLE] = info.m_nEngagementCastleID;
      pOutcome->m_nEngagementC = info.m_nEngagementC;
      pOutcome->m_listResultIDsA = m_listKilledCaptiveIDs;
      pOutcome->m_listResultIDsB = m_listHiredCaptiveIDs;
      pPayload = pWorld;
      break;
    }
    default:
      break;
  }
  if (pPayload) {
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pPayload);
  }
  return CDDModeAfbt::SignalModeChange(nNextMode);
}
