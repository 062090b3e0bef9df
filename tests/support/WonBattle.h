// The battle a deployment screen handed over, fought through the shell to the player's win
// without a window: the shell starts the battle mode from the current mode's record, every army
// the player's faces is beaten at once, and the battle runs its end (its learning step and the
// hand-over to the after-battle screen) as the frame step drives it.
#pragma once

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/DDSprite.h"
#include "platform/Clock.h"
#include "platform/WinMessages.h"
#include "shell/DDMode.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

// The current mode (the deployment screen, its battle signalled) gives way to the battle, which
// ends in the player's win; the battle mode is then the shell's current mode. Whether the battle
// came to its end and asked for the after-battle screen.
inline bool WinHandedOverBattle() {
  if (GAME_ChangeModes(MODE_BTTL3D) != 0) return false;
  auto* pBattle = dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode);
  if (!pBattle || !pBattle->m_pBattlefield) return false;
  pBattle->Action();  // the loading screen closes on the first dialog pass
  const CArmy* pLocal = pBattle->GetLocalArmy();
  if (!pLocal) return false;
  for (CArmy* a : pBattle->m_pBattlefield->m_Armies.m_lstArmies)
    if (a != pLocal && pLocal->GetRelation(a->m_nArmyID) == 3 /* enemy */) {
      a->m_bActive = false;
      a->m_bNoActiveDivisions = true;
    }
  for (int i = 0; i < 20 && !pBattle->m_bModeChangeSignalled; ++i) {
    plat::StepTestClock(20);
    pBattle->Action();
  }
  return pBattle->m_bModeChangeSignalled && pBattle->m_pInterModeData &&
         pBattle->m_pInterModeData->m_nNextMode == BATTLE_NEXT_MODE_AFTER_BATTLE;
}

// The after-battle screen, the shell's current mode, is left as the player leaves it: its
// first-visit help closed, its OK button clicked. The mode it asks for, or 0.
inline int LeaveAfterBattle() {
  CDDMode* pAfter = g_pCurrentMode;
  if (!pAfter || !pAfter->m_pScene) return 0;
  for (int i = 0; i < 4 && pAfter->m_pCurrentDialog; ++i) pAfter->CloseDialog();
  const CDDSprite* pOk = pAfter->m_pScene->GetSprite(0);
  if (!pOk) return 0;
  const LPARAM lp = plat::MAKELPARAM(static_cast<WORD>(pOk->m_nX + pOk->m_nWidth / 2),
                                     static_cast<WORD>(pOk->m_nY + pOk->m_nHeight / 2));
  pAfter->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, lp);
  pAfter->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, lp);
  pAfter->HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, lp);
  return pAfter->m_bModeChangeSignalled && pAfter->m_pInterModeData
             ? pAfter->m_pInterModeData->m_nNextMode
             : 0;
}
