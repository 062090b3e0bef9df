/*
 * Copies and frees the campaign map's entry record and the battle outcome it may carry. The entry
 * kind decides which owned piece is cloned, while the campaigns are passed on by pointer.
 */
#include "menus/records/WorldInfo.h"

void CWorldBattleOutcome::CopyFrom(const CWorldBattleOutcome& other) {
  m_nLordID = other.m_nLordID;
  m_bWon = other.m_bWon;
  for (int i = 0; i < 4; ++i) m_anEngagement[i] = other.m_anEngagement[i];
  m_nEngagementC = other.m_nEngagementC;
  // The lists are emptied before appending, so this record must not be its own source; the entry
  // records call it on a freshly created outcome.
  m_listOwnSideLords.RemoveAll();
  m_listOwnSideLords.Append(other.m_listOwnSideLords);
  m_listEnemySideLords.RemoveAll();
  m_listEnemySideLords.Append(other.m_listEnemySideLords);
  m_mapIDsA = other.m_mapIDsA;
  m_mapIDsB = other.m_mapIDsB;
  m_listResultIDsA = other.m_listResultIDsA;
  m_listResultIDsB = other.m_listResultIDsB;
}

void CWorldInfo::Release() {
  delete m_pBattleOutcome;
  m_pBattleOutcome = nullptr;
  // Frees the cell that holds the pointer, not the campaign it points to.
  delete m_ppNewCampaign;
  m_ppNewCampaign = nullptr;
  delete m_ppContinuedCampaign;
  m_ppContinuedCampaign = nullptr;
  delete m_pSavedGame;
  m_pSavedGame = nullptr;
  m_eEntryKind = 0;
}

void CWorldInfo::CopyFrom(const CWorldInfo& other) {
  if (&other == this) return;
  Release();
  m_eEntryKind = other.m_eEntryKind;
  m_nCampaignID = other.m_nCampaignID;
  m_pCampaignData = other.m_pCampaignData;
  switch (m_eEntryKind) {
    case WORLD_ENTRY_NEW_CAMPAIGN:
      // The new cell is this record's own but holds the same campaign pointer, so each record can
      // free its cell independently.
      if (other.m_ppNewCampaign) m_ppNewCampaign = new CCampaignData*(*other.m_ppNewCampaign);
      break;
    case WORLD_ENTRY_BATTLE_RETURN:
      if (other.m_pBattleOutcome) {
        m_pBattleOutcome = new CWorldBattleOutcome;
        m_pBattleOutcome->CopyFrom(*other.m_pBattleOutcome);
      }
      break;
    case WORLD_ENTRY_SAVED_GAME:
      if (other.m_pSavedGame) m_pSavedGame = new CSavedCampaignRef(*other.m_pSavedGame);
      break;
    case WORLD_ENTRY_CONTINUED:
      if (other.m_ppContinuedCampaign)
        m_ppContinuedCampaign = new CCampaignData*(*other.m_ppContinuedCampaign);
      break;
    default:
      break;
  }
}
