// The notice that a nation lost its capital to another nation and moved it: the nation that
// moved with its old and new capital, and the conquering nation, each with its banner. A picture
// pop-up that closes on a click, Esc or a right click.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CCastle;
class CNation;

constexpr int32_t DIALOG_TYPE_CAPITAL_MOVED = 45;

class CDlgCapitalMoved : public CDDDlgClickableImage {
 public:
  CDlgCapitalMoved(CCastle* pOldCapital, CCastle* pNewCapital, CNation* pConquered,
                   CNation* pConquering);

  CNation* m_pConqueredNation = nullptr;   // not owned
  CNation* m_pConqueringNation = nullptr;  // not owned
  CCastle* m_pOldCapital = nullptr;        // not owned
  CCastle* m_pNewCapital = nullptr;        // not owned

 private:
  void BuildContents();
};
