/*
 * Returns a joint attack to idle, for new objects and finished attacks alike.
 */
#include "nations/JointAttackInfo.h"

void CJointAttackInfo::Reset() {
  m_date.SetMonth(0);
  m_date.SetYear(1);
  m_nLeaderNationID = -1;
  m_nTargetNationID = -1;
  m_listMemberNationIDs.RemoveAll();
  m_nRemainingDuration = -1;
}
