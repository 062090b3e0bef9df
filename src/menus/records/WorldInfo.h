// The hand-over records that carry a campaign into the campaign map: how the map is entered and
// the data of that entry, the outcome of a battle fought on the way, and the load reference of a
// saved-game slot.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "foundation/containers/UIntMap.h"
#include "shell/InterModeData.h"

class CCampaignData;

// Names a saved campaign: the campaign id (-1: the first of the file) and the data-file id of the
// slot's campaign list.
struct CSavedCampaignRef {
  int32_t m_nCampaignID = -1;
  int32_t m_nFileID = -1;
};

// Built by the after-battle screens; carried to the campaign maps.
class CWorldBattleOutcome {
 public:
  CWorldBattleOutcome() = default;
  CWorldBattleOutcome(const CWorldBattleOutcome&) = delete;
  CWorldBattleOutcome& operator=(const CWorldBattleOutcome&) = delete;
  void CopyFrom(const CWorldBattleOutcome& other);

  CUIntMap m_mapFirst;
  CUIntMap m_mapSecond;
  int32_t m_nValue = -1;
  uint8_t m_bFlag = 0;
  int32_t m_anValues[4] = {-1, -1, -1, -1};
  int32_t m_nCount = 0;
  CIntList m_lstFirst;
  CIntList m_lstSecond;
  CIntList m_lstThird;
  CIntList m_lstFourth;
};

// Entry kinds of the campaign map.
enum : int32_t {
  WORLD_ENTRY_NEW_CAMPAIGN = 1,
  WORLD_ENTRY_BATTLE_RETURN = 2,
  WORLD_ENTRY_SAVED_GAME = 3,
  WORLD_ENTRY_CONTINUED = 4,
};

// Owns its cells, the load reference and the outcome record; never the campaigns.
class CWorldInfo : public CDDInterModeDataObj {
 public:
  CWorldInfo() = default;
  CWorldInfo(const CWorldInfo&) = delete;
  CWorldInfo& operator=(const CWorldInfo&) = delete;
  ~CWorldInfo() override { Release(); }

  // Releases its own data, then copies the kind, the id, the campaign pointer and the data of
  // the kind (other kinds copy nothing more).
  void CopyFrom(const CWorldInfo& other);
  // Deletes what it owns; kind 0.
  void Release();

  int32_t m_eEntryKind = 0;
  int32_t m_nCampaignID = -1;
  CCampaignData** m_ppNewCampaign = nullptr;
  CWorldBattleOutcome* m_pBattleOutcome = nullptr;
  CSavedCampaignRef* m_pSavedGame = nullptr;
  CCampaignData** m_ppContinuedCampaign = nullptr;
  CCampaignData* m_pCampaignData = nullptr;
};
