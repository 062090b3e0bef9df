/*
 * Puts a prepared division order back to idle, with (-1000, -1000) standing for a target point not
 * yet given.
 */
#include "battle/input/DivOrderMenu.h"

void CDivOrderMenu::Reset() {
  m_bFormationMenuOpen = false;
  m_bDispatchOnRelease = false;
  m_bWaitingForTarget = false;
  m_bInPlace = false;
  m_bDraggingHeading = false;
  m_Heading.SetHeading(0.0f);
  m_bHeadingChosen = false;
  m_nFormationID = -1;
  m_ptTarget = CPoint2i(-1000, -1000);
  m_nType = 0x20000000;
  m_nTargetArmyID = -1;
  m_nTargetDivID = -1;
}
