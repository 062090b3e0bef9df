/*
 * Decides when a battle is over, tells the player, and carries the battle out to the next mode.
 * CheckEndOfBattle reads the flags of the armies, records the result in m_Outcome, and either sets
 * m_bEndBattle or puts up an end dialog. Once m_bEndBattle is set, RunEndOfBattle agrees the last
 * frame with the other player in a network battle, takes beaten and withdrawn armies off the
 * field, settles and logs the outcome, saves the formations and signals the next mode. The rest
 * draws the count-down and the checkpoint markers for the local army's end conditions; the
 * count-down is hidden once an end has been seen.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleProcessFrame.h"
#include "battle/DDModeBattle3D.h"
#include "battle/FormationDatabase.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "command/Order.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// A network battle the player ends ends this many frames later for every player; the end frame
// is sent again this often (ms) until acknowledged.
constexpr int kEndFrameLead = 50;
constexpr uint32_t kEndFrameResendMs = 5000;
// The outcome stays on the field this long (ms) before its dialog opens.
constexpr uint32_t kEndDialogDelay = 15000;
// Relation of an enemy army.
constexpr int kRelationEnemy = 3;
// Data-file id of the local player's own formation set.
constexpr int32_t kPlayerFormationSetFile = 3727;
// Localised option texts of the end dialogs: go on fighting, leave the battle.
constexpr int32_t kOptionContinue = 5329;
constexpr int32_t kOptionLeave = 5328;
// The end-condition flag of a delay.
constexpr uint32_t kEndConditionDelay = 0x02;
// Pop-ups queued at dusk and at nightfall.
constexpr int kPopupDusk = 49;
constexpr int kPopupNightOwn = 50;
constexpr int kPopupNightOther = 51;

// Being off the field and being beaten are separate flags: an army without active divisions can
// still be on the field. The first kind ends the battle at once, the second leads to the end
// dialog.
bool IsOnField(const CArmy* pArmy) { return pArmy->m_bActive; }
bool IsBeaten(const CArmy* pArmy) { return pArmy->m_bNoActiveDivisions; }
// The army lost by its own battle-end conditions.
bool HasEndConditionMet(const CArmy* pArmy) { return pArmy->m_bDefeated; }

enum class EEndDialog { Victory, Defeat };

// The end dialog of the kind with the options; it does not pause the battle.
CDDDlgMessageWithOptions* MakeEndDialog(EEndDialog eKind, const CIntList& options, int32_t nDialogId,
                                        const CPoint2i& ptPosition, const CPoint2i& pt1,
                                        const CPoint2i& pt2, const CPoint2i& pt3,
                                        int32_t nOptionLayout, const CPoint2i& pt4) {
  // The kind picks the picture and the text together, so the two always agree. The caller receives
  // a new dialog and has to pass it to QueueDialog or to the pending list.
  const bool bVictory = eKind == EEndDialog::Victory;
  const std::string strBackground =
      std::string(FILE_GetVariantFolder()) +
      (bVictory ? "images\\bttl\\bttl_bkgnd_dlgEndBattleVictory.bmp"
                : "images\\bttl\\bttl_bkgnd_dlgEndBattleDefeat.bmp");
  auto* pDialog = new CDDDlgMessageWithOptions(
      ptPosition,
      bVictory ? "LOCALTEXT_Irda_GENDBATTLE_VICTORY" : "LOCALTEXT_Irda_GENDBATTLE_DEFEAT", options,
      strBackground.c_str(), pt1, 10, nullptr, 1, pt2, pt3, true, false, nOptionLayout, pt4, 1,
      6144);
  pDialog->m_nID = nDialogId;
  pDialog->m_bBlocking = false;
  return pDialog;
}
}  // namespace

// The army whose side the end tests take. Without a local army the first army of the list stands
// in, so the result is null only when the list is empty. Code that acts for the player himself has
// to use GetLocalArmy instead.
CArmy* CDDModeBattle3D::GetViewpointArmy() const {
  if (CArmy* pLocal = GetLocalArmy()) return pLocal;
  const auto& armies = m_pBattlefield->m_Armies.m_lstArmies;
  return armies.empty() ? nullptr : armies.front();
}

// True as well when the list holds no enemy at all, since nothing is then found that is still on
// the field. CheckEndOfBattle ends the battle on that answer.
bool CDDModeBattle3D::AreAllEnemiesOffField() const {
  const CArmy* pLocal = GetViewpointArmy();
  for (const CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    if (pLocal && pLocal->GetRelation(a->m_nArmyID) == kRelationEnemy && IsOnField(a)) return false;
  return true;
}

// Own, allied and neutral armies count together here: one of them still on the field is enough to
// keep the battle going, even if the local army has left.
bool CDDModeBattle3D::AreAllNonEnemiesOffField() const {
  const CArmy* pLocal = GetViewpointArmy();
  for (const CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    if ((!pLocal || pLocal->GetRelation(a->m_nArmyID) != kRelationEnemy) && IsOnField(a))
      return false;
  return true;
}

// Asks for armies without active divisions, not for armies off the field, so it can be true while
// enemies still stand there. With no enemy in the list it is true too.
bool CDDModeBattle3D::AreAllEnemiesBeaten() const {
  const CArmy* pLocal = GetViewpointArmy();
  for (const CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    if (pLocal && pLocal->GetRelation(a->m_nArmyID) == kRelationEnemy && !IsBeaten(a)) return false;
  return true;
}

// In the Irda variant the scripted end conditions play no part, so the flag is not even looked at
// and the gate in CheckEndOfBattle stays open.
bool CDDModeBattle3D::HasArmyWithEndConditionMet() const {
  if (GAME_IsIrda()) return false;
  for (const CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    if (HasEndConditionMet(a)) return true;
  return false;
}

// Leaves its answer in m_pStrongestArmy, which stays null if no army is both on the field and
// unbeaten. The comparison is strict, so of two armies with equal strength the one earlier in the
// list is kept.
void CDDModeBattle3D::FindStrongestArmyOnField() {
  for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies) {
    if (!IsOnField(a) || IsBeaten(a)) continue;
    if (!m_pStrongestArmy ||
        m_pStrongestArmy->GetTotalStrength(true, true) < a->GetTotalStrength(true, true))
      m_pStrongestArmy = a;
  }
}

// The record takes its arguments in another order than this method: the data pointer comes before
// the frame. The callers here pass -1 for a frame or value they do not use.
void CDDModeBattle3D::AddPopupMsg(int nPopupId, int nFrame, void* pData, int nValue) {
  m_listPopupMsgs.Add(new CPopupMsgDataSet(nPopupId, pData, 0, nFrame, -1, nValue));
}

// Keeps one dialog open at a time. A null dialog is ignored, and one that comes while another is
// open waits at the end of the pending list. The opening time is set here only for a dialog that
// opens at once.
void CDDModeBattle3D::QueueDialog(CDDDialog* pDialog) {
  if (!pDialog) return;
  if (m_pCurrentDialog) {
    m_listPendingDialogs.push_back(pDialog);
    return;
  }
  NewDialog(pDialog);
  m_dwDialogOpenTime = plat::GetTime();
}

// The campaign's mission events join with the campaign's missions; until then a battle reports
// none and nothing postpones its end.
bool CDDModeBattle3D::SendMissionStartEvent() { return true; }
// As this is false, RunEndOfBattle does not take back m_bEndBattle on its account.
bool CDDModeBattle3D::CheckMissionEndEvent() { return false; }
// The count behind the pointer is left untouched, so m_nPendingEndPopups keeps the value it had
// before the call.
bool CDDModeBattle3D::CheckEndConditionEvent(int /*nKind*/, int* /*pnCount*/) { return false; }

// Works in a fixed order: an emptied field, then dusk and night, then beaten armies, then scripted
// conditions. The first two also run during a replay and after the end dialog has been shown; the
// last two do not.
void CDDModeBattle3D::CheckEndOfBattle() {
  if (!m_pBattlefield) return;
  CArmy* pLocal = GetLocalArmy();
  // pLocal may be null when the machine has no army of its own, while pView then still gives the
  // tests a side to judge from.
  const CArmy* pView = GetViewpointArmy();
  // Annihilation, dusk and night.
  const bool bEnemiesGone = AreAllEnemiesOffField();
  // If both sides are off the field, bEnemiesGone is true and the viewpoint army is recorded as
  // the winner.
  if (bEnemiesGone || AreAllNonEnemiesOffField()) {
    m_bEndBattle = true;
    if (pView)
      m_Outcome.Decide(*m_pBattlefield, *pView, bEnemiesGone,
                       bEnemiesGone ? EBattleOutcomeCause::kEnemiesGone : EBattleOutcomeCause::kSideGone,
                       g_nBattleFrameCounter);
  } else {
    // Dusk is the hour equal to the sunset hour. With sunset at 19 the pop-up comes at the first
    // check during hour 19; later checks in that hour go on to the night test, because the flag is
    // then set.
    const int nHour = m_pBattlefield->m_DateA.m_nHour;
    const int nSunset = m_pBattlefield->m_DateB.GetSunsetHour();
    if (nHour == nSunset && !m_bDuskPopupShown) {
      AddPopupMsg(kPopupDusk, -1, nullptr, -1);
      m_bDuskPopupShown = true;
    } else if (BATTLE_IsNight(*m_pBattlefield) && !AreAllEnemiesBeaten()) {
      if (!m_bNightPopupShown) {
        // The own text is chosen when the local army is the first entry of its own m_apArmies.
        // Without a local army the other text is used.
        const bool bOwn = pLocal && pLocal->m_apArmies[0] == pLocal;
        AddPopupMsg(bOwn ? kPopupNightOwn : kPopupNightOther, -1, nullptr, -1);
        m_bNightPopupShown = true;
      }
      // In the dark the armies' divisions drift off the field, but the attackers'.
      BATTLE_SendDivisionsOffAtNight(*m_pBattlefield);
    }
  }
  if (m_bEndDialogShown || IsReplayPlayback()) return;

  // While some army has met its scripted condition, an ordinary victory or defeat is held back
  // until the event has been checked and no end pop-up is pending. The loop at the end of this
  // method does that check, so a closed gate can open on a later call.
  const bool bGate = !HasArmyWithEndConditionMet() ||
                     (m_bEndConditionEventChecked && m_nPendingEndPopups == 0);
  // Victory is tested first: if the enemies and the local army are beaten at the same time, the
  // player gets the victory.
  const bool bVictory = AreAllEnemiesBeaten() && bGate;
  const bool bDefeat = !bVictory && pLocal && IsBeaten(pLocal) && bGate;
  if (bVictory || bDefeat) {
    // Zero means that the outcome has not been seen yet. If it is first seen at 40000 ms, the
    // dialog is due at 55000 ms, and the battle goes on in between.
    if (m_dwEndDialogTime == 0) {
      // First sight of the outcome: it is decided here, on the simulated frame, for every screen
      // that tells it later.
      m_dwEndDialogTime = plat::GetTime() + kEndDialogDelay;
      if (pView)
        m_Outcome.Decide(*m_pBattlefield, *pView, bVictory,
                         bVictory ? EBattleOutcomeCause::kEnemiesBeaten : EBattleOutcomeCause::kSideBeaten,
                         g_nBattleFrameCounter);
      if (IsMultiplayerBattle()) {
        // Only one player is asked in a network battle, the one with the strongest army left. If
        // that army is not led by a human, nobody could answer the dialog, so the battle ends
        // without it.
        FindStrongestArmyOnField();
        // With no army left both on the field and unbeaten nobody can be asked: the battle ends.
        if (!m_pStrongestArmy || !m_pStrongestArmy->m_Player.IsHuman()) m_bEndBattle = true;
      }
      m_bEndConditionTimerShown = false;
      return;
    }
    const bool bShowsDialog =
        !IsMultiplayerBattle() || (m_pStrongestArmy && m_pStrongestArmy->m_nArmyID == m_nLocalArmyID);
    // The difference is read as a signed number so that the test also holds when the millisecond
    // clock wraps. Due at 0x00000100 and read at 0xFFFFFF00, it gives -512, which is still too
    // early.
    if (static_cast<int32_t>(plat::GetTime() - m_dwEndDialogTime) >= 0 && bShowsDialog) {
      // The dialog tells the outcome as it was decided at first sight.
      const bool bWon = m_Outcome.IsDecided() ? pView && m_Outcome.HasWon(pView->m_nArmyID) : bVictory;
      const EGameVariant v = GAME_GetVariant();
      CIntList options;
      bool bPushCursor = true;
      int32_t nDialogId = BATTLE_DLG_END;
      if (bWon) {
        // A winner whose end conditions carry the delay flag is not offered to fight on and can
        // only leave.
        if (!pLocal || !(pLocal->m_BattleEndConditions.m_dwFlags & kEndConditionDelay))
          options.AddTail(kOptionContinue);
        options.AddTail(kOptionLeave);
        if (v == EGameVariant::Ulvo) nDialogId = BATTLE_DLG_END_VICTORY_B;
      } else if (v == EGameVariant::Ulvo) {
        // After a defeat in Ulvo the dialog has no options and the cursor stays as it is, except
        // that battle type 4 adds both options.
        bPushCursor = false;
        nDialogId = BATTLE_DLG_END_DEFEAT_B;
        if (m_BattleInfo.m_nBattleType == 4) {
          options.AddTail(kOptionContinue);
          options.AddTail(kOptionLeave);
        }
      } else {
        options.AddTail(kOptionContinue);
        options.AddTail(kOptionLeave);
      }
      if (bPushCursor) GAME_SetCursorStyle(1, true);
      const EEndDialog eKind = bWon ? EEndDialog::Victory : EEndDialog::Defeat;
      LogMessage(LOG_ERROR, "end dialog: %s\n", bWon ? "victory" : "defeat");
      CDDDlgMessageWithOptions* pDialog = nullptr;
      if (v == EGameVariant::Irda) {
        pDialog = MakeEndDialog(eKind, options, nDialogId, CPoint2i(0, 0), CPoint2i(312, 409),
                                CPoint2i(470, 475), CPoint2i(550, 475), 150, CPoint2i(312, 380));
      } else if (v == EGameVariant::Ulvo) {
        pDialog = MakeEndDialog(eKind, options, nDialogId, m_ptEndBattleDlg, m_ptEndBattleDlgPosC,
                                m_ptEndBattleDlgPosA, m_ptEndBattleDlgPosB, 150, CPoint2i(56, 438));
      } else {
        pDialog = MakeEndDialog(eKind, options, nDialogId, m_ptEndBattleDlg, m_ptEndBattleDlgPosC,
                                m_ptEndBattleDlgPosA, m_ptEndBattleDlgPosB, 125,
                                g_ptEndBattleDlgOptions);
      }
      QueueDialog(pDialog);
      // Set even if the dialog still waits behind another one; otherwise each later call would
      // build a new one.
      m_bEndDialogShown = true;
    }
    m_bEndConditionTimerShown = false;
    return;
  }
  if (GAME_IsIrda()) return;
  // A scripted end condition met by an army.
  for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies) {
    if (!HasEndConditionMet(a)) continue;
    // The army that met its condition is passed with false, so its side is the one that loses,
    // whoever plays it.
    m_Outcome.Decide(*m_pBattlefield, *a, false, EBattleOutcomeCause::kEndCondition, g_nBattleFrameCounter);
    // The event is checked once per battle, not once per army, so the flag is set inside the loop.
    if (!m_bEndConditionEventChecked) {
      (void)CheckEndConditionEvent(0, &m_nPendingEndPopups);
      m_bEndConditionEventChecked = true;
    }
    // Pending pop-ups hold the dialog back. As m_bEndDialogShown then stays false, a later call
    // comes here again and builds it when the count has reached 0.
    if (m_nPendingEndPopups == 0) {
      // A human army that met its condition gives the defeat dialog without options; any other
      // army gives the victory dialog with leaving as its only option.
      const bool bHuman = a->m_Player.IsHuman();
      CIntList options;
      if (!bHuman) options.AddTail(kOptionLeave);
      m_listPendingDialogs.push_back(MakeEndDialog(
          bHuman ? EEndDialog::Defeat : EEndDialog::Victory, options,
          bHuman ? BATTLE_DLG_END_DEFEAT_B : BATTLE_DLG_END_VICTORY_B, m_ptEndBattleDlg,
          m_ptEndBattleDlgPosC, m_ptEndBattleDlgPosA, m_ptEndBattleDlgPosB, 150, CPoint2i(56, 438)));
      m_bEndDialogShown = true;
    }
    m_bEndConditionTimerShown = false;
  }
}

// Winners are joined by commas: armies 1 and 3 give won=1,3, and no winner gives won=none.
void CDDModeBattle3D::LogOutcome() const {
  std::string strWon;
  for (const CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    if (a && m_Outcome.HasWon(a->m_nArmyID)) strWon += (strWon.empty() ? "" : ",") + std::to_string(a->m_nArmyID);
  LogMessage(LOG_ERROR, "battle outcome: won=%s cause=%s frame=%d\n", strWon.empty() ? "none" : strWon.c_str(),
             CBattleOutcome::CauseName(m_Outcome.GetCause()), m_Outcome.GetFrame());
}

// An override set, if there is one, is written instead of the set held in the battle's setup.
bool CDDModeBattle3D::WriteLocalFormationSet() {
  CFormationSet* pSet =
      m_pLocalFormationSetOverride ? m_pLocalFormationSetOverride : &m_Setup.m_LocalHumanPlayerFormationSet;
  return BATTLE_WriteFormationSetFile(*pSet, kPlayerFormationSetFile);
}

// Reads the database, merges the local army's formations into it and writes it back. An empty path
// skips the reading, so the merge starts from an empty database. Without a local army or its
// formation list the database is written back unchanged.
bool CDDModeBattle3D::UpdateFormationSetAfterBattle() {
  const bool bWon = AreAllEnemiesBeaten();
  CFormationSet database;
  if (const std::string strPath = BATTLE_FormationDatabasePath(); !strPath.empty()) {
    // A database that is there but cannot be read is the player's record of every battle: it is
    // left for him to mend, not replaced by this battle's formations alone.
    if (!BATTLE_ReadFormationDatabase(database)) {
      LogMessage(LOG_WARNING, "The formation database \"%s\" cannot be read; it is left as it is.\n",
                 strPath.c_str());
      return false;
    }
  }
  if (CArmy* pLocal = GetLocalArmy(); pLocal && pLocal->m_pArmyFormationList)
    BATTLE_UpdateFormationDatabase(database, *pLocal->m_pArmyFormationList, bWon);
  return BATTLE_WriteFormationDatabase(database);
}

// May be called on many steps before the battle is really left: each early return means to try
// again later, apart from the replay, which goes straight to the main menu and saves nothing.
void CDDModeBattle3D::RunEndOfBattle() {
  if (!m_bMissionEventDone && CheckMissionEndEvent()) m_bEndBattle = false;
  if (m_bMissionEventPending) return;
  if (IsReplayPlayback()) {
    DumpDigest(true);
    SignalModeChange(BATTLE_NEXT_MODE_MAIN_MENU);
    return;
  }
  // On the first pass at frame 1200 the end frame becomes 1250. SpecificAction then clears
  // m_bEndBattle until frame 1250 is reached, so the battle runs on to the same frame everywhere,
  // and only then comes back here.
  if (IsMultiplayerBattle() && !m_listOpponentSlots.IsEmpty() && m_bEndBattleRequested) {
    // Every other player must have the frame the battle ends on before this one leaves.
    if (m_nEndBattleFrame == -1) m_nEndBattleFrame = g_nBattleFrameCounter + kEndFrameLead;
    bool bMayEnd = true;
    const uint32_t now = plat::GetTime();
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
      plat::DPNID id = 0;
      bool bRemote = false;
      {
        // The lock covers only the lookup. The id and the remote flag are copied out, so the
        // player record is not used after the lock is released and nothing is sent while it is
        // held.
        plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
        if (CMultiPlayerInfo* p = GetPlayerInfoBySlot(nSlot)) {
          id = static_cast<plat::DPNID>(p->m_dwPlayerID);
          bRemote = p != m_pLocalPlayerInfo;
        }
      }
      if (!bRemote || m_abEndFrameAcked[nSlot]) continue;
      bMayEnd = false;
      // 0xFFFFFFFF marks a slot to which nothing has been sent yet, so the first message goes out
      // at once. The unsigned difference stays right when the clock wraps.
      if (m_adwEndFrameSentTime[nSlot] == 0xFFFFFFFFu || now - m_adwEndFrameSentTime[nSlot] >= kEndFrameResendMs)
        MP_SendEndFrame(id, nSlot, m_nEndBattleFrame);
    }
    // While an acknowledgement is outstanding nothing below may run, since it changes the armies
    // and leaves the battle.
    if (!bMayEnd) return;
  }
  if (IsMultiplayerBattle())
    for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
      if (a && IsBeaten(a)) a->m_bActive = false;
  DumpDigest(true);
  // The armies a player ended the battle for leave the field on every peer alike.
  for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies) {
    if (!a) continue;
    // The range test has to come first, because shifting a 32-bit mask by a negative count or by
    // 32 and more is undefined. For army 3, a mask of 0x08 shifted right by 3 gives 1, so that
    // army leaves the field.
    const bool bForOther = a->m_nArmyID >= 0 && a->m_nArmyID < 32 && (m_dwArmiesWithdrawnForOthers >> a->m_nArmyID & 1u);
    if (bForOther || (m_bLocalArmyWithdrawn && a->m_nArmyID == m_nLocalArmyID)) a->m_bActive = false;
  }
  // Comes after the armies have been taken off the field and before LogOutcome, which prints what
  // was decided.
  m_Outcome.DecideFromField(*m_pBattlefield, g_nBattleFrameCounter);
  LogOutcome();
  // With a deployment in progress the battle's formations go into the player's database;
  // otherwise the formation set is saved as the player's own.
  if (g_dwGameFlags & 0x1)
    (void)UpdateFormationSetAfterBattle();
  else
    (void)WriteLocalFormationSet();
  // Ulvo signals a mode here only when the local army is beaten in battle type 3, and then goes
  // back to deployment. The other variants always go on to the after-battle mode.
  if (GAME_GetVariant() != EGameVariant::Ulvo) {
    SignalModeChange(BATTLE_NEXT_MODE_AFTER_BATTLE);
    return;
  }
  CArmy* pLocal = GetLocalArmy();
  if (pLocal && IsBeaten(pLocal) && m_BattleInfo.m_nBattleType == 3)
    SignalModeChange(BATTLE_NEXT_MODE_DEPLOYMENT);
}

namespace {
// The count-down sprite with its caption, and the checkpoint's markers on the field and the
// mini-map.
constexpr int32_t kTimerImageSet = 862;
// InitEndConditionTimer creates the sprite under this id and UpdateEndConditionTimer finds it
// again by the same id.
constexpr int32_t kTimerSprite = 22511;
constexpr int32_t kTimerCaption = 22;
constexpr int32_t kTimerUnderSprite = 302;
constexpr int32_t kCheckpointMarker = 213115;
constexpr int32_t kCheckpointAtlas = 6571;
constexpr int32_t kCheckpointMiniMapSprite = 22512;
constexpr int kCheckpointMarkerFrames = 10;
constexpr double kCheckpointMarkerHeight = 200.0;
}  // namespace

// Does nothing unless the local army has a delay or pursuit limit. The caption starts empty;
// UpdateEndConditionTimer fills it on each step.
void CDDModeBattle3D::InitEndConditionTimer() {
  C3DScrollScene* pScene = GetScene3D();
  const CArmy* pLocal = GetLocalArmy();
  if (!pScene || !pLocal ||
      !(pLocal->m_BattleEndConditions.m_dwFlags &
        (BATTLE_END_DELAY_LIMIT | BATTLE_END_PURSUIT_LIMIT)))
    return;
  m_bEndConditionTimerShown = true;
  (void)pScene->NewImageSet(
      FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_btn_timer_bkgrnd.bmp").c_str(),
      kTimerImageSet, 1, 1, nullptr, true);
  // The count-down is placed one step in z order past this sprite; if the sprite is absent, -1 is
  // passed instead.
  const CDDSprite* pUnder = pScene->GetSprite(kTimerUnderSprite);
  CDDSprite* p = pScene->NewFixedSprite1(kTimerImageSet, kTimerSprite, 16, 200,
                                         pUnder ? pUnder->m_nZ + 1 : -1);
  if (!p) return;
  auto* pCaption = new CTextBlock;
  pCaption->m_nID = kTimerCaption;
  pCaption->m_nFontID = 0;
  pCaption->m_nX = 50;
  pCaption->m_nY = 10;
  pCaption->SetText(u"");
  p->SetCaption(pCaption);
}

void CDDModeBattle3D::UpdateEndConditionTimer() {
  C3DScrollScene* pScene = GetScene3D();
  const CArmy* pLocal = GetLocalArmy();
  if (!pScene || !pLocal) return;
  const CBattleEndConditions& c = pLocal->m_BattleEndConditions;
  // A limit of 3000 with 1200 ticks counted leaves 1800, shown padded to seven places. A remainder
  // of 0 is still written; below that the text is no longer changed.
  const int32_t nRemaining = c.m_nFrameLimit - pLocal->m_nAITickCount;
  if (nRemaining < 0) return;
  CDDSprite* p = pScene->GetSprite(kTimerSprite);
  if (!p) return;
  if (CTextBlock* pCaption = p->GetCaption()) {
    // If both limits are set, the delay label wins. Without a text manager or a matching text
    // block only the number is shown.
    const char* pszTag =
        (c.m_dwFlags & BATTLE_END_DELAY_LIMIT)     ? "LOCALTEXT_Ulvo_BTTL_TIMER_LABEL_DELAY"
        : (c.m_dwFlags & BATTLE_END_PURSUIT_LIMIT) ? "LOCALTEXT_Ulvo_BTTL_TIMER_LABEL_PURSUIT"
                                                   : "LOCALTEXT_Ulvo_BTTL_TIMER_LABEL";
    const CTextBlock* pLabel =
        g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszTag) : nullptr;
    char szCount[16];
    // Two blanks and at most eleven characters for a 32-bit number fit into the buffer with its
    // closing zero.
    std::snprintf(szCount, sizeof szCount, "  %7d", nRemaining);
    std::u16string strText = pLabel ? std::u16string(pLabel->GetText()) : std::u16string();
    strText.append(szCount, szCount + std::char_traits<char>::length(szCount));
    pCaption->SetText(strText.c_str());
  }
  // CheckEndOfBattle clears the flag when it sees an end, and the sprite disappears here.
  if (!m_bEndConditionTimerShown) p->SetVisible(false);
}

// The marker starts hidden because it has no position yet; UpdateEndConditionMarker shows it after
// placing it. Null comes back if there is no scene or no billboard.
CBillboard* CDDModeBattle3D::CreateEndConditionMarker() {
  C3DScrollScene* pScene = GetScene3D();
  CBillboard* b =
      pScene ? pScene->NewBillboard(kCheckpointMarker, kCheckpointAtlas, false) : nullptr;
  if (b) b->m_bVisible = false;
  return b;
}

// Keeps two markers on the local army's checkpoint, a billboard on the field and a sprite on the
// mini-map, and moves each one picture on per call. The billboard is created on first use.
void CDDModeBattle3D::UpdateEndConditionMarker() {
  C3DScrollScene* pScene = GetScene3D();
  const CArmy* pLocal = GetLocalArmy();
  if (!pScene || !pLocal || !m_pBattlefield ||
      !(pLocal->m_BattleEndConditions.m_dwFlags & BATTLE_END_CHECKPOINT_GOAL))
    return;
  const CPoint2i pt = pLocal->GetCheckpointTarget();
  const CRect2i rc = pScene->GetFieldRect();
  CBillboard* b = pScene->GetBillboard(kCheckpointMarker);
  if (!b) b = CreateEndConditionMarker();
  if (b) {
    if (pt.IsUnset()) {
      b->m_bVisible = false;
      return;
    }
    // The column runs from 0 to 9 and then starts again, and only while the marker can be seen.
    if (b->m_bVisible) b->m_nColumn = (b->m_nColumn + 1) % kCheckpointMarkerFrames;
    const float x = static_cast<float>(rc.m_nLeft + pt.m_nX);
    const float z = static_cast<float>(rc.m_nTop + pt.m_nY);
    // The altitude is looked up only when the target has moved, not on every call. The marker
    // hangs 200 above the ground at that point.
    if (x != b->m_vPosition.x || z != b->m_vPosition.z) {
      const double h =
          m_pBattlefield->GetAltitudeAt(pt, true, false, nullptr, 1) + kCheckpointMarkerHeight;
      b->m_vPosition = CVector3f(x, static_cast<float>(h), z);
      b->m_bVisible = true;
    }
  }
  // Still needed for the case without a billboard, where the unset target has not been caught
  // above.
  if (pt.IsUnset()) return;
  CDDSprite* p = pScene->GetSprite(kCheckpointMiniMapSprite);
  if (!p) return;
  if (p->IsVisible()) {
    // At least 1, so that an image set without columns cannot lead to a division by zero in the
    // remainder below.
    const int32_t nFrames = p->m_pImageSet ? std::max(1, p->m_pImageSet->m_nCols) : 1;
    p->SetColumn((p->GetColumn() + 1) % nFrames);
  }
  // The target counts from the corner of the field rectangle, so that corner is added before the
  // point is turned into mini-map and then screen coordinates.
  p->SetPosition(pScene->MiniMapToScreen(
                     pScene->FieldToMiniMap(CPoint2i(pt.m_nX + rc.m_nLeft, pt.m_nY + rc.m_nTop))),
                 true);
  p->SetVisible(true);
}
