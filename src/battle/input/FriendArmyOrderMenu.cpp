/*
 * Holds the allied army's prepared order: storing a target point also ends the wait for one, and
 * Reset restores the unset point (-1000, -1000).
 */
#include "battle/input/FriendArmyOrderMenu.h"

void CFriendArmyOrderMenu::Reset() {
  m_bDispatchOnRelease = false;
  m_bWaitingForTarget = false;
  m_bDraggingHeading = false;
  m_Heading.SetHeading(0.0f);
  m_nFormationID = -1;
  m_ptTarget = CPoint2i(-1000, -1000);
}

void CFriendArmyOrderMenu::TakeTarget(const CPoint2i& ptTarget, const COrientation& heading, bool bDragHeading) {
  m_ptTarget = ptTarget;
  m_Heading = heading;
  m_bWaitingForTarget = false;
  m_bDraggingHeading = bDragHeading;
}
