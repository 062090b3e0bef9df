/*
 * Runs the battle mode's repeated step and the work of each simulated frame. SpecificAction first
 * deals with failures, lost connections and the end of the battle, any of which stops the step
 * early, and then lets ProcessFrame run when the frame interval has passed. ProcessFrame advances
 * the battlefield and brings weather, statistics, unit billboards, sound and the digest up to the
 * new state. Scrolling, cursor and count-down are updated even on steps without a new frame.
 */
#include <cstdio>
#include <string>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/Material.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"
#include "units/Unit.h"

namespace {
// Health of an unhurt unit.
constexpr int kFullHealth = 200;
}  // namespace

// Every way out passes through CDDMode::SpecificAction, and a new early return has to do so too.
HRESULT CDDModeBattle3D::SpecificAction() {
  LogMessage(LOG_TRACE, "CDDModeBattle3D::Action\n");
  UpdateDialogQueue();
  if (m_bStartFailed || m_bNetworkBroken) {
    // The failure pop-up closed: the main menu.
    if (!m_pCurrentDialog && m_listPendingDialogs.empty()) SignalModeChange(BATTLE_NEXT_MODE_MAIN_MENU);
    return CDDMode::SpecificAction();
  }
  if (IsMultiplayerBattle()) {
    NoteOwnStall();
    ApplyDepartedPlayers();
  }
  // Tested a second time because the network calls just above come after the first test; a
  // connection broken by then must not lead into the end of the battle or a new frame.
  if (m_bNetworkBroken) return CDDMode::SpecificAction();
  // A network battle ends only on the frame both peers agreed on.
  if (IsMultiplayerBattle() && m_nEndBattleFrame != -1) m_bEndBattle = g_nBattleFrameCounter >= m_nEndBattleFrame;
  // Returns before any frame is processed, so the battle stands still while RunEndOfBattle waits
  // for an acknowledgement.
  if (m_bEndBattle && !m_bMissionEventPending) {
    RunEndOfBattle();
    return CDDMode::SpecificAction();
  }
  bool bProcessFrame = true;
  LogMessage(LOG_WARNING,
             "SpecificAction(): just b4 \"SYS_GetTime < m_dwMPMinTickAllowedToProcessNextFrame\" "
             "frame == %d, SYS_GetTime == %u.\n",
             g_nBattleFrameCounter, plat::GetTime());
  // With an interval of 40 ms and a last frame at 1000, a step at 1030 processes nothing and one
  // at 1040 does. The last tick is taken after the work is done, so the interval counts from the
  // end of the previous frame step.
  if (plat::GetTime() - m_dwLastFrameTick < m_dwFrameInterval) bProcessFrame = false;
  if (IsMultiplayerBattle() && m_pBattlefield) MultiplayerChecks(bProcessFrame);
  if (m_pBattlefield) CheckWeatherPopups();
  (void)ShowNextPopup();
  if (bProcessFrame && m_pBattlefield) {
    const uint32_t dwFrameStart = plat::GetTime();
    // Several frames may be simulated in one step, while the looks, portraits and markers below
    // are refreshed once for all of them.
    for (int i = 0; i < m_nFramesPerStep; ++i) ProcessFrame();
    UpdateBattlefieldLooks();
    if (GAME_IsIrda()) {
      AdvanceMaterialAnimations();
    } else if (IsSpecialIconVariant()) {
      if (IsSpecialAbilitiesRadiusVisible()) UpdateSpecialAbilitiesBillboards();
      UpdateEndConditionMarker();
    }
    UpdatePortraitIcons();
    LogMessage(LOG_WARNING, "CDDModeBattle3D::SpecificAction:If m_bFriendArmyExists\n");
    if (m_bFriendArmyExists) {
      LogMessage(LOG_WARNING, "CDDModeBattle3D::SpecificAction:m_bFriendlyArmyExists == true\n");
      CDDSprite* pNotice = m_pScene ? m_pScene->GetSprite(20748) : nullptr;
      // The notice is hidden when no start time is set or when it has been up for 8 seconds.
      if (pNotice && (m_dwFriendArmyNoticeTick == 0 ||
                      plat::GetTime() - m_dwFriendArmyNoticeTick >= 8000)) {
        pNotice->SetVisible(false);
        m_dwFriendArmyNoticeTick = 0;
      }
      LogMessage(LOG_WARNING, "CDDModeBattle3D::SpecificAction:Leaving If m_bFriendArmyExists\n");
    }
    LogMessage(LOG_WARNING,
               "CDDModeBattle3D::SpecificAction:Create BackgroundMusic if armies engaged\n");
    if (!m_bBattleMusicStarted) {
      CArmy* pLocal = GetLocalArmy();
      // A network battle starts its music by frame count, from frame 501 on. Otherwise it waits
      // until the local army is engaged or carries flag 0x1, so without a local army it does not
      // start here.
      const bool bStart = IsMultiplayerBattle()
                              ? g_nBattleFrameCounter > 500
                              : pLocal && (pLocal->GetEngagementLevel() > 0.0 || (pLocal->m_dwFlags & 0x1));
      if (bStart) StartBattleMusic();
    }
    m_dwLastFrameTick = plat::GetTime();
    if (IsMultiplayerBattle() && !m_listOpponentSlots.IsEmpty()) UpdateMultiplayerPacing(dwFrameStart);
  }
  LogMessage(LOG_WARNING, "CDDModeBattle3D::SpecificAction:Leaving if bProcessFrame\n");
  ScrollViewStep();
  UpdateCursorFlags();
  if (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_BRASK | GAMEFLAG_PEMRA)) UpdateEndConditionTimer();
  return CDDMode::SpecificAction();
}

// Each material runs through frames 0 to 9 and starts again; null entries are skipped.
void CDDModeBattle3D::AdvanceMaterialAnimations() {
  for (CMaterial* m : m_listAnimatedMaterials)
    if (m) m->m_nAnimFrame = (m->m_nAnimFrame + 1) % 10;
}

// The battlefield advances first, so that all that follows sees the new frame, and the digest
// comes last.
void CDDModeBattle3D::ProcessFrame() {
  if (!m_pBattlefield) return;
  BATTLE_ProcessFrame(*m_pBattlefield, this);
  ProcessWeather();
  UpdateTimerVars();
  UpdateUnitBillboards();
  if (g_pSoundX) {
    g_pSoundX->UpdateBattleSounds();
    g_pSoundX->UpdateMusic(GetMusicMood());
  }
  DumpDigest();
}

// Without a local army the mood is 4, and before it is engaged 0. After that the allied share of
// strength decides: 0.9 gives 2, 0.2 gives 3, and anything from 0.3 to 0.85, both included, gives
// 1.
int CDDModeBattle3D::GetMusicMood() const {
  CArmy* pLocal = GetLocalArmy();
  if (!pLocal) return 4;
  if (!pLocal->m_bEngaged) return 0;
  const double s = pLocal->GetAlliedStrengthShare();
  if (s > 0.85) return 2;
  if (s < 0.3) return 3;
  return 1;
}

// Refreshes the frame rates on every fifth frame only and does nothing if the timer statistic is
// not found.
void CDDModeBattle3D::UpdateTimerVars() {
  LogMessage(LOG_TRACE, "Entering CDDModeBattle3D::UpdateTimerVars()\n");
  if (g_nBattleFrameCounter % 5 != 0) return;
  CTimerStat* pStat = FindTimerStat("TimeBetweenBattleGameActions");
  if (!pStat) return;
  m_fCurrentFrameRate = pStat->GetRecentRate();
  m_fAverageFrameRate = pStat->GetAverageRate();
  // Frame 0 is left out of the minimum, so a rate read before the battle has run does not count.
  if (g_nBattleFrameCounter >= 1 && m_fCurrentFrameRate < m_fMinFrameRate)
    m_fMinFrameRate = m_fCurrentFrameRate;
  if (!m_pScene) return;
  const struct {
    int32_t nId;
    const char* pszFormat;
    float fValue;
  } lines[] = {{6, "Current FPS: %f", m_fCurrentFrameRate},
               {7, "Average FPS: %f", m_fAverageFrameRate},
               {8, "Min FPS: %f", m_fMinFrameRate}};
  for (const auto& line : lines) {
    CTextBlock* pBlock = m_pScene->GetTextBlock(line.nId);
    if (!pBlock) continue;
    char szText[64];
    std::snprintf(szText, sizeof szText, line.pszFormat, static_cast<double>(line.fValue));
    std::u16string strText(szText, szText + std::char_traits<char>::length(szText));
    pBlock->SetText(strText.c_str());
    // The text is written even while the lines are hidden; this flag only decides whether they are
    // seen, and a change of it takes effect at the next refresh.
    if (m_bShowFrameRate)
      pBlock->m_dwFlags &= ~RF_HIDDEN;
    else
      pBlock->m_dwFlags |= RF_HIDDEN;
  }
}

// Needs both a hurt general's unit and fighting around it: strength 180 in a battalion with
// engagement 0.2 gives true, while strength 200, or an engagement of 0, gives false. A missing
// division, unit or battalion gives false.
bool CDDModeBattle3D::IsDivisionGeneralUnderAttack(const CDivision* pDivision) const {
  const CUnit* pUnit = pDivision ? pDivision->GetGeneralUnit(true, false, true) : nullptr;
  if (!pUnit || pUnit->m_nStrength >= kFullHealth) return false;
  const CBattalion* pBattalion = pUnit->m_pBattalion;
  return pBattalion && pBattalion->m_dEngagement > 0.0;
}

// A missing division or general counts as lost, so a caller need not test for null first.
bool CDDModeBattle3D::IsDivisionGeneralLost(const CDivision* pDivision) const {
  return !pDivision || !pDivision->m_pGeneral || !pDivision->m_pGeneral->m_bAlive;
}
