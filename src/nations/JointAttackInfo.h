// A joint military attack that a nation leads or belongs to: when it was signed, the leader, the
// target, the member nations in the order they joined and the turns it still runs. Run-time state
// of the nation, not stored; every member holds a copy of the leader's record.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "foundation/math/Date.h"

class CJointAttackInfo {
 public:
  CJointAttackInfo() { Reset(); }

  // Idle: month 0 of year 1, no leader (-1), no target, no members, turns -1.
  void Reset();
  bool IsActive() const { return m_nLeaderNationID != -1; }

  CDate m_date;  // the day it was signed
  int32_t m_nLeaderNationID = -1;
  int32_t m_nTargetNationID = -1;
  CIntList m_listMemberNationIDs;     // in order; the leader takes at most 3
  int32_t m_nRemainingDuration = -1;  // turns: 12 when signed
};
