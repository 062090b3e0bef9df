/*
 * Copies and frees the second map's hand-over record, cloning just the data that belongs to the
 * entry kind. The campaign itself is shared and never deleted here.
 */
#include "menus/records/World2Info.h"

void CWorld2Info::Release() {
  delete m_pBattleOutcome;
  m_pBattleOutcome = nullptr;
  delete m_pEntryCell;
  m_pEntryCell = nullptr;
  delete[] m_pExtra;
  m_pExtra = nullptr;
  delete m_pSavedGame;
  m_pSavedGame = nullptr;
  m_eEntryKind = WORLD2_ENTRY_RELEASED;
}

void CWorld2Info::CopyFrom(const CWorld2Info& other) {
  if (&other == this) return;
  // This sets the kind to WORLD2_ENTRY_RELEASED, so the other's kind must be taken afterwards. A
  // next-stage entry then clones no kind data.
  Release();
  m_eEntryKind = other.m_eEntryKind;
  m_pCampaignData = other.m_pCampaignData;
  if (m_eEntryKind == WORLD2_ENTRY_START && other.m_pEntryCell)
    m_pEntryCell = new int32_t(*other.m_pEntryCell);
  if (m_eEntryKind == WORLD2_ENTRY_RETURN && other.m_pBattleOutcome) {
    m_pBattleOutcome = new CWorldBattleOutcome;
    m_pBattleOutcome->CopyFrom(*other.m_pBattleOutcome);
  }
  if (m_eEntryKind == WORLD2_ENTRY_SAVED_GAME && other.m_pSavedGame)
    m_pSavedGame = new CSavedCampaignRef(*other.m_pSavedGame);
  m_nCarriedValue = other.m_nCarriedValue;
  m_nStageValue = other.m_nStageValue;
  m_listCarried1 = other.m_listCarried1;
  m_listCarried2 = other.m_listCarried2;
  m_bCarriedFlag = other.m_bCarriedFlag;
  m_nGoldSource = other.m_nGoldSource;
}
