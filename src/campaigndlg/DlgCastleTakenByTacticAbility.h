// The notice that a castle surrendered to a tactic ability of one of the player's generals: the
// message with the castle's flag and name, the general's status icons and spoken line, and his
// nation's flag. It answers messages like the failure notice: a left press closes it.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CCastle;
class CPerson;

constexpr int32_t DIALOG_TYPE_CASTLE_TAKEN_BY_TACTIC = 60;

class CDlgCastleTakenByTacticAbility : public CDDDialog {
 public:
  CDlgCastleTakenByTacticAbility(CCastle* pCastle, CPerson* pPerformer);

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  bool m_bIgnoreInput = false;
  CPerson* m_pPerformer = nullptr;  // not owned
  CCastle* m_pCastle = nullptr;     // not owned
};
