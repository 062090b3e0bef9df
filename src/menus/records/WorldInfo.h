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

// Built by the after-battle screens; carried to the campaign maps: who fought on which side, who
// won, the engagement values handed into the battle and the fates of the captured persons.
class CWorldBattleOutcome {
 public:
  CWorldBattleOutcome() = default;
  CWorldBattleOutcome(const CWorldBattleOutcome&) = delete;
  CWorldBattleOutcome& operator=(const CWorldBattleOutcome&) = delete;
  void CopyFrom(const CWorldBattleOutcome& other);

  CUIntMap m_mapIDsA;
  CUIntMap m_mapIDsB;
  int32_t m_nLordID = -1;  // the lord of the player's army
  uint8_t m_bWon = 0;
  // The engagement file value, then engagement values A, B and the castle id fought over.
  int32_t m_anEngagement[4] = {-1, -1, -1, -1};
  int32_t m_nEngagementC = 0;
  CIntList m_listOwnSideLords;
  CIntList m_listEnemySideLords;
  CIntList m_listResultIDsA;  // captured persons the player chose to kill
  CIntList m_listResultIDsB;  // captured persons the player chose to hire
};

// Where each engagement value stands in m_anEngagement.
enum : int {
  OUTCOME_ENGAGEMENT_FILE = 0,
  OUTCOME_ENGAGEMENT_A = 1,
  OUTCOME_ENGAGEMENT_B = 2,
  OUTCOME_ENGAGEMENT_CASTLE = 3,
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
