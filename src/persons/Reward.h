// A person's merit and battle record. So far it holds the reward level, which the portraits show
// as gold stars; the merit counters join it with the rest of the persons subsystem.
#pragma once

#include <cstdint>

class CReward {
 public:
  virtual ~CReward() = default;

  int32_t m_nRewardLevel = 0;  // reward level 0..5 (gold stars)
};
