/*
 * Reset runs the base menu's reset, then marks the formation list closed.
 */
#include "battle/input/ArmyOrderMenu.h"

void CArmyOrderMenu::Reset() {
  CFriendArmyOrderMenu::Reset();
  m_bFormationMenuOpen = false;
}
