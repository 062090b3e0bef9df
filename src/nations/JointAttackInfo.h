// A joint military attack that a nation leads or belongs to: the leader, the target, the member
// nations in the order they joined and the turns it still runs. So far it holds the fields that
// the palace's joint-attack request shows; its record and turn joins it with the nations
// subsystem.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"

class CJointAttackInfo {
 public:
  int32_t m_nLeaderNationID = -1;
  int32_t m_nTargetNationID = -1;
  CIntList m_listMemberNationIDs;  // in order
  int32_t m_nRemainingDuration = 0;
};
