// The notice that a person's tactic ability against a castle failed and what it cost: the
// person's portrait and name, his nation's banner, the main message and one result line (death
// before lost soldiers before a delayed army). A left press anywhere closes it.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CPerson;

constexpr int32_t DIALOG_TYPE_TACTIC_ABILITY_FAILURE = 67;

// Result flags of a failed attempt.
constexpr uint32_t TACTIC_RESULT_DEATH = 0x2;
constexpr uint32_t TACTIC_RESULT_LOST_SOLDIERS = 0x4;
constexpr uint32_t TACTIC_RESULT_ARMY_DELAYED = 0x8;

class CDlgTacticAbilityFailure : public CDDDialog {
 public:
  CDlgTacticAbilityFailure(CPerson* pPerson, uint32_t dwResultFlags);

  // The content is built by the constructor; Init builds nothing more.
  int Init() override { return 0; }
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  // The message handling both tactic-ability notices share: while the input is ignored nothing
  // reaches the dialog; otherwise a left press asks it to close.
  static int HandleNoticeMessage(CDDDialog& dialog, bool bIgnoreInput, plat::HWND hwnd,
                                 UINT nMessage, WPARAM wParam, LPARAM lParam, bool* pbPass);
  // The result line's key for the flags, or null for none.
  static const char* ResultKeyOf(uint32_t dwResultFlags);

  bool m_bIgnoreInput = false;
  CPerson* m_pPerson = nullptr;  // not owned
  uint32_t m_dwResultFlags = 0;
};
