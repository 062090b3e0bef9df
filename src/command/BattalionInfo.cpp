/*
 * Gives the set-up record its start values, which the constructor relies on.
 */
#include "command/BattalionInfo.h"

void CBattalionInfo::Reset() {
  m_Orientation = COrientation::GetConstant16(0);
  m_nFormationID = -1;
  m_pDivision = nullptr;
  m_nBattType = 0;
  m_nUnitCount = -1;
  m_pCommander = nullptr;
}
