// The objectives of one army in a scripted mission battle, as the campaign sets them: objective
// flags (bits 2 and 4 need a time limit), the time limit in the battle's time units and the
// indexes of the armies the objectives name.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"

constexpr int32_t MISSION_OBJECTIVE_DEFAULT = 0x1;
constexpr int32_t MISSION_OBJECTIVE_HOLD = 0x2;
constexpr int32_t MISSION_OBJECTIVE_TIMED = 0x4;
constexpr int32_t MISSION_OBJECTIVE_SPECIAL = 0x40;

class CMissionObjectives {
 public:
  int32_t m_dwFlags = 0;
  int32_t m_nTimeLimit = -1;
  CIntList m_listArmyIndexes;
};
