// The question before an engagement on the campaign map: command the battle in person, or let
// it be decided without the 3D battle. One information panel per engaged army, the player's side
// on the left; a click on a friendly army's flag chooses the army to command. The variant
// classes build the panels.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgConfirm.h"
#include "nations/WorldArmyList.h"

class CCastle;
class CNation;
class CWorldArmy;

constexpr int32_t DIALOG_TYPE_COMMAND_BATTLE = 8;
// Background data files: the field and the castle form.
constexpr int32_t COMMAND_BATTLE_FIELD_BACKGROUND = 3457;
constexpr int32_t COMMAND_BATTLE_CASTLE_BACKGROUND = 3458;

class CDDDlgWrldCommandBttle : public CDDDlgConfirm {
 public:
  // The lists are filled by the variant class. The base uses the position, the message, the
  // castle (its background), the button flags and the roll-over choice.
  CDDDlgWrldCommandBttle(CPoint2i ptPosition, CNation* pPlayerNation, CWorldArmyList* pFirst,
                         CWorldArmyList* pSecond, int32_t nTextIndex, CCastle* pCastle,
                         int32_t nDefendingGeneralID, uint32_t dwButtonFlags, bool bRollover);
  ~CDDDlgWrldCommandBttle() override;

  int Init() override = 0;
  // One army's panel with its top-left corner at the point (dialog coordinates).
  virtual void AddArmyPanel(CWorldArmy* pArmy, CPoint2i pt) = 0;

  int32_t m_nSelectedArmyID = -1;
  CWorldArmyList m_listFirstArmies;   // referencing
  CWorldArmyList m_listSecondArmies;  // referencing
};
