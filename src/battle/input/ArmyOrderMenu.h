// The army order the player is preparing for his own army (the army order panel); besides what
// the allied army's menu holds, whether the formation list was opened from the panel. The army
// order type chosen is kept beside it by the battle screen.
#pragma once

#include "battle/input/FriendArmyOrderMenu.h"

class CArmyOrderMenu : public CFriendArmyOrderMenu {
 public:
  CArmyOrderMenu() { CArmyOrderMenu::Reset(); }
  void Reset() override;

  bool m_bFormationMenuOpen = false;
};
