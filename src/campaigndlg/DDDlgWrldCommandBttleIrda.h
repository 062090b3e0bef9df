// The command-the-battle question as the campaign map raises it in every variant: the panels of
// a side share one place (stacked in Irda), the player's first army is chosen to begin with.
#pragma once

#include <cstdint>
#include <set>

#include "campaigndlg/DDDlgWrldCommandBttle.h"

// Ids inside the prompt (A an army's id, P its marshal's person id).
constexpr int32_t COMMAND_BATTLE_INFO_BOX_SET = 60029;
constexpr int32_t COMMAND_BATTLE_INFO_BOX = 70011;
constexpr int32_t COMMAND_BATTLE_COLOUR_SETS = 8;       // + colour 0..17
constexpr int32_t COMMAND_BATTLE_FLAG_SET = 27;         // A +
constexpr int32_t COMMAND_BATTLE_FLAG = 10009;          // A +
constexpr int32_t COMMAND_BATTLE_FLAG_BACK = 8;         // A +
constexpr int32_t COMMAND_BATTLE_NATION_LABEL = 100021;  // A +; the name A + 110022
constexpr int32_t COMMAND_BATTLE_NATION_NAME = 110022;
constexpr int32_t COMMAND_BATTLE_MARSHAL_LABEL = 10;    // A +; the name A + 10011
constexpr int32_t COMMAND_BATTLE_MARSHAL_NAME = 10011;
constexpr int32_t COMMAND_BATTLE_PORTRAIT_SET = 10028;  // P +
constexpr int32_t COMMAND_BATTLE_PORTRAIT = 20010;      // P +
constexpr int32_t COMMAND_BATTLE_UNITS = 30013;         // A +; label A + 20012
constexpr int32_t COMMAND_BATTLE_LEADERSHIP = 50015;    // A +; label A + 40014
constexpr int32_t COMMAND_BATTLE_MORALE = 70017;        // A +; label A + 60016
constexpr int32_t COMMAND_BATTLE_STRENGTH = 90019;      // A +; label A + 80018

class CDDDlgWrldCommandBttleIrda : public CDDDlgWrldCommandBttle {
 public:
  CDDDlgWrldCommandBttleIrda(CPoint2i ptPosition, CNation* pPlayerNation, CWorldArmyList* pFirst,
                             CWorldArmyList* pSecond, int32_t nTextIndex, CCastle* pCastle,
                             int32_t nDefendingGeneralID, uint32_t dwButtonFlags, bool bRollover);

  int Init() override;
  // Y answers yes, N no (both close); a press on a friendly army's flag chooses that army.
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void AddArmyPanel(CWorldArmy* pArmy, CPoint2i pt) override;

  // The army may be commanded by the player: his nation's or a friend's.
  bool IsPlayersSide(const CWorldArmy* pArmy) const;

  int32_t m_nDefendingGeneralID = 0;
  CNation* m_pPlayerNation = nullptr;  // not owned
  CCastle* m_pCastle = nullptr;        // null in the field; not owned

 private:
  // The army's flag shows the cell (its last one when the set has fewer), its background cell 1
  // when the cell is not 0, else both cell 0.
  void ShowChosen(int32_t nArmyID, int nFlagCell);
  void ChooseArmy(CWorldArmy* pArmy);
  CPoint2i m_ptPlayerSide;
  // The armies with a panel: an army listed again would number a second panel's flag, portrait
  // and texts with the ids of the first.
  std::set<int32_t> m_setArmiesShown;
};
