// What the battle of a scripted mission tells the campaign about an event of the battle (an army
// beaten, a time limit reached, a point taken), for the campaign to decide what it means.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

class CMissionBattleEvent {
 public:
  int32_t m_nMissionNumber = -1;
  int32_t m_nEventSource = -1;  // -1: none
  CPoint2i m_ptMapPoint;
  int32_t m_nFirstIndex = -1;
  int32_t m_nArmyIndex = -1;
  int32_t m_nEventValue = -100;
  int32_t m_dwFlags = 0;
  uint8_t m_bFlag = 0;
  int16_t m_nValue16 = -1;
};
