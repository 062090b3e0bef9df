// The hand-over record of the second campaign map: the sub-campaign, the values carried from one
// entry to the next, and the data of the entry kind.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "menus/records/WorldInfo.h"
#include "shell/InterModeData.h"

class CCampaignData;

// Entry kinds of the second campaign map; a released record reads as WORLD2_ENTRY_RELEASED.
enum : int32_t {
  WORLD2_ENTRY_RELEASED = 1,
  WORLD2_ENTRY_START = 2,
  WORLD2_ENTRY_RETURN = 3,
  WORLD2_ENTRY_SAVED_GAME = 4,
  WORLD2_ENTRY_NEXT_STAGE = 5,
};

// Owns the entry cell, the outcome record, the load reference and the extra block.
class CWorld2Info : public CDDInterModeDataObj {
 public:
  CWorld2Info() = default;
  CWorld2Info(const CWorld2Info&) = delete;
  CWorld2Info& operator=(const CWorld2Info&) = delete;
  ~CWorld2Info() override { Release(); }

  // Releases its own data; copies the kind, the campaign pointer, the kind's data when the other
  // has it, and the carried values, lists, flag and gold source.
  void CopyFrom(const CWorld2Info& other);
  // Deletes what it owns; kind WORLD2_ENTRY_RELEASED.
  void Release();

  CCampaignData* m_pCampaignData = nullptr;
  int32_t m_nCarriedValue = 0;
  int32_t m_nStageValue = -1;
  CIntList m_listCarried1;
  CIntList m_listCarried2;
  uint8_t m_bCarriedFlag = 0;
  int32_t m_nGoldSource = 0;
  int32_t m_eEntryKind = 0;
  int32_t* m_pEntryCell = nullptr;
  CWorldBattleOutcome* m_pBattleOutcome = nullptr;
  CSavedCampaignRef* m_pSavedGame = nullptr;
  uint8_t* m_pExtra = nullptr;  // a block of bytes (new[]); never copied
};
