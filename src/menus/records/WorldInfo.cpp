#include "menus/records/WorldInfo.h"

void CWorldBattleOutcome::CopyFrom(const CWorldBattleOutcome& other) {
  m_nValue = other.m_nValue;
  m_bFlag = other.m_bFlag;
  for (int i = 0; i < 4; ++i) m_anValues[i] = other.m_anValues[i];
  m_nCount = other.m_nCount;
  m_lstFirst.RemoveAll();
  m_lstFirst.Append(other.m_lstFirst);
  m_lstSecond.RemoveAll();
  m_lstSecond.Append(other.m_lstSecond);
  m_mapFirst = other.m_mapFirst;
  m_mapSecond = other.m_mapSecond;
  m_lstThird = other.m_lstThird;
  m_lstFourth = other.m_lstFourth;
}

void CWorldInfo::Release() {
  delete m_pBattleOutcome;
  m_pBattleOutcome = nullptr;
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
