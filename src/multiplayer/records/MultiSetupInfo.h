// The multiplayer set-up a battle carries: the players of a network game, guarded by a
// re-entrant lock because the network threads read and write it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Sync.h"

class CMultiSetupInfo {
 public:
  CMultiSetupInfo() = default;
  CMultiSetupInfo(const CMultiSetupInfo&) = delete;
  CMultiSetupInfo& operator=(const CMultiSetupInfo&) = delete;

  // Copies the other set-up's lists, holding this set-up's lock.
  void CopyFrom(const CMultiSetupInfo& other);

  plat::CriticalSection m_csLock;
  // Network ids of the players of the game, in joining order.
  std::vector<uint32_t> m_aPlayerIDs;
};
