#include "battle/DDModeBattle3D.h"

#include <ctime>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleDigest.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgLoading.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/io/DebugDump.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"
#include "units/FiringTable.h"

CPoint2i g_ptEndBattleDlgOptions{706, 744};

namespace {
// Below 0: the calendar time seeds the battle.
int64_t s_nTestSeed = -1;
// Data-file id of the terrain-object rectangle database.
constexpr int32_t kTerrainRectDBFile = 3725;
// Localised text of the loading screen.
constexpr int kLoadingText = 5627;
// The loading screen stays at 100 percent this long (ms) once everything is built.
constexpr uint32_t kLoadingHold = 950;
// The default screen size the display returns to.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
// The ready handshake waits at most this long (ms) in all.
constexpr uint32_t kReadyWaitMs = 60000;
// The dump of a battle neither played back nor fought over the network, in the working folder.
constexpr const char* kSinglePlayerDumpName = "BattleDump.txt";
}  // namespace

void CDDModeBattle3D::SetSeedForTests(int64_t nSeed) { s_nTestSeed = nSeed; }

CDDModeBattle3D::CDDModeBattle3D(CDDInterModeDataObj* pData) {
  LogMessage(LOG_DETAIL, "Entering CDDModeBattle3D::CDDModeBattle3D\n");
  if (auto* pInfo = dynamic_cast<CBattleInfo*>(pData)) {
    m_BattleInfo.SetEqualTo(*pInfo);
  } else {
    LogMessage(LOG_WARNING, "Error: invalid prevmodedata passed in\n");
  }
  delete pData;
  SetModeId(MODE_BTTL3D);
  if (g_pOptions) {
    m_dwScrollInterval = static_cast<uint32_t>(g_pOptions->m_nScrollSpeed / 5);
    m_dwFrameInterval = static_cast<uint32_t>(g_pOptions->m_nGameSpeed);
  }
  ApplyVideoOptions();
  if (!IsReplayPlayback()) {
    for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
      const CPlayer& player = m_BattleInfo.m_aArmyInfo[i].m_Player;
      if (m_BattleInfo.m_aArmyInfo[i].m_nNationID == -1 || !player.IsHuman()) continue;
      // In a network battle the lobby numbers the players by their slots and notes which is
      // this machine's: the player's own id says whether he is the one at this machine.
      const bool bLocal = !IsMultiplayerBattle() || player.IsLocalPlayer();
      if (bLocal)
        m_nLocalArmyID = i;
      else
        m_nOtherHumanArmyID = i;
    }
  }
  g_nBattleFrameCounter = 0;
  for (int32_t id = 9; id <= 33; ++id) m_listFreeChatTextIds.AddTail(id);
  const bool bFlagged = !GAME_IsIrda();
  m_aFreeDustIDs.assign(BATTLE_EFFECT_POOL, -1);
  m_aFreeSmokeIDs.assign(BATTLE_EFFECT_POOL, -1);
  if (bFlagged) {
    m_aFreeFireIDs.assign(BATTLE_EFFECT_POOL, -1);
    m_aFreeWave1IDs.assign(BATTLE_EFFECT_POOL, -1);
    m_aFreeWave2IDs.assign(BATTLE_EFFECT_POOL, -1);
    m_aFreeWave3IDs.assign(BATTLE_EFFECT_POOL, -1);
  }
  m_aFreeGunSmokeIDs.assign(BATTLE_EFFECT_POOL, -1);
  m_bDivButtonsAttackEnabled = !bFlagged;
  m_bMiniMapShown = bFlagged;
  m_bPickPrecise = bFlagged;

  LayOut(GetLayoutSize());
}

CSize2i CDDModeBattle3D::GetLayoutSize() {
  // The window the battle draws in, which need not be as large as the screen mode: a mode that
  // keeps one side of 1024 x 768 does not switch the display, and a window may be given less
  // than it asked for.
  if (g_pRenderer && g_pRenderer->m_nWidth > 0 && g_pRenderer->m_nHeight > 0)
    return CSize2i(g_pRenderer->m_nWidth, g_pRenderer->m_nHeight);
  return GAME_GetScreenSize();
}

void CDDModeBattle3D::LayOut(const CSize2i& size) {
  const int W = size.m_nCX;
  const int H = size.m_nCY;
  const EGameVariant v = GAME_GetVariant();
  const bool bWidePopups =
      v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
  m_rcFieldView = CRect2i(0, 0, W, H - 159);
  m_ptPopupLeftA = CPoint2i(-25, H - 370);
  m_ptPopupRightA = CPoint2i(W - 227, H - 370);
  m_ptPopupLeftB = bWidePopups ? CPoint2i(191, H - 230) : CPoint2i(55, H - 230);
  m_ptPopupRightB = bWidePopups ? CPoint2i(W - 1027, H - 230) : CPoint2i(W - 807, H - 230);
  m_ptPopupLeftC = CPoint2i(m_ptPopupLeftB.m_nX + 100, m_ptPopupLeftB.m_nY + 15);
  m_ptPopupRightC = CPoint2i(m_ptPopupRightB.m_nX + 100, m_ptPopupRightB.m_nY + 15);
  const auto offset = [](const CPoint2i& p, int dx, int dy) { return CPoint2i(p.m_nX + dx, p.m_nY + dy); };
  if (v == EGameVariant::Brask) {
    m_ptEndBattleDlg = CPoint2i(W / 2 - 512, H / 2 - 512);
    m_ptEndBattleDlgPosA = offset(m_ptEndBattleDlg, 409, 787);
    m_ptEndBattleDlgPosB = offset(m_ptEndBattleDlg, 510, 787);
    m_ptEndBattleDlgPosC = offset(m_ptEndBattleDlg, 373, 621);
    g_ptEndBattleDlgOptions = offset(m_ptEndBattleDlg, 400, 712);
  } else if (v == EGameVariant::Pemra || v == EGameVariant::Ozul) {
    m_ptEndBattleDlg = CPoint2i(W / 2 - 256, H / 2 - 256);
    m_ptEndBattleDlgPosA = offset(m_ptEndBattleDlg, -103, 250);
    m_ptEndBattleDlgPosB = offset(m_ptEndBattleDlg, -2, 250);
    m_ptEndBattleDlgPosC = offset(m_ptEndBattleDlg, 102, 350);
    g_ptEndBattleDlgOptions = offset(m_ptEndBattleDlg, -112, 200);
  } else {
    m_ptEndBattleDlg = CPoint2i((W - 500) / 2, (H - 659) / 2);
    m_ptEndBattleDlgPosA = CPoint2i(425, 484);
    m_ptEndBattleDlgPosB = CPoint2i(545, 484);
    m_ptEndBattleDlgPosC = offset(m_ptEndBattleDlg, 59, 483);
  }
  m_ptTopRightAnchor = CPoint2i(W - 104, 100);
  m_nScrollEdgeLeft = 1;
  m_nScrollEdgeRight = W - 1;
  m_nScrollEdgeTop = 1;
  m_nScrollEdgeBottom = H - 1;
}

namespace {
// The battle runs in the screen mode the player chose, the other screens at 1024 x 768. A mode
// other than 1024 x 768 in both sizes switches the display (full screen) or the window to it, so
// that the interface laid out for that mode shows whole. False when the display could not be set
// up again: the program then ends.
bool SwitchDisplayTo(const CSize2i& size) {
  if (!g_pRenderer) return false;
  CIntList depths;
  depths.AddTail(24);
  depths.AddTail(32);
  depths.AddTail(16);
  g_pRenderer->FreeImageBuffer();
  plat::MoveWindow(g_pRenderer->m_hWnd, 0, 0, size.m_nCX, size.m_nCY, true);
  if (g_pRenderer->InitDisplay(&depths, size.m_nCX, size.m_nCY, g_pRenderer->m_bFullScreen) < 0) {
    LogMessage(LOG_ERROR, "Renderer init failed. \nExiting program.\n");
    return false;
  }
  plat::ShowWindow(g_pRenderer->m_hWnd, plat::SW_SHOW);
  plat::SetForegroundWindow(g_pRenderer->m_hWnd);
  plat::SetFocus(g_pRenderer->m_hWnd);
  return true;
}

bool SwitchesDisplay(const CSize2i& mode) {
  return !GAME_IsIrda() && mode.m_nCX != 1024 && mode.m_nCY != 768;
}
}  // namespace

CDDModeBattle3D::~CDDModeBattle3D() {
  LogMessage(LOG_ERROR, "Entering CDDModeBattle3D::~CDDModeBattle3D()\n");
  Release();
  if (SwitchesDisplay(GAME_GetCurrentScreenModeSize()) && !SwitchDisplayTo(CSize2i(1024, 768))) return;
  LogMessage(LOG_ERROR, "Exiting CDDModeBattle3D::~CDDModeBattle3D()\n");
}

void CDDModeBattle3D::Release() {
  LogMessage(LOG_ERROR, "Entering CDDModeBattle3D::Release()\n");
  g_b3DBattleSceneShown = false;
  GAME_SetCursorStyle(2, false);
  m_listAnimatedMaterials.clear();
  m_listMaterialsB.clear();
  if (m_pScene) {
    delete m_pScene;
    m_pScene = nullptr;
  } else {
    delete m_pCurrentDialog;
  }
  m_pCurrentDialog = nullptr;
  for (CDDDialog* p : m_listPendingDialogs) delete p;
  m_listPendingDialogs.clear();
  if (g_pSoundX) g_pSoundX->FreeAllSounds();
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (IsMultiplayerBattle()) {
    LogMessage(LOG_ERROR, "Inside CDDModeBattle3D::Release() for multiplayer\n");
    {
      plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
      for (CMultiPlayerInfo* p : m_vecDepartedRecords) {
        m_BattleInfo.m_MultiSetup.m_listComputerPlayers.m_lstRecords.remove(p);
        m_BattleInfo.m_MultiSetup.m_listHumanPlayers.m_lstRecords.remove(p);
        if (m_pHostPlayer == p) m_pHostPlayer = nullptr;
        if (m_pLocalPlayerInfo == p) m_pLocalPlayerInfo = nullptr;
        GAME_ReleasePlayerContext(p);
      }
      m_vecDepartedRecords.clear();
    }
    m_NetworkQueue.ReturnAll();
    LogMessage(LOG_ERROR, "Exiting CDDModeBattle3D::Release() for multiplayer\n");
  }
  // The campaign record is the battle's until the hand-over takes it, a network battle's too (its
  // lobby read one for it): a battle left before its end lets go of it here.
  if (m_BattleInfo.m_pCampaignData) {
    LogMessage(LOG_ERROR, "Inside CDDModeBattle3D::Release() for multiplayer (quickfix)\n");
    delete m_BattleInfo.m_pCampaignData;
    m_BattleInfo.m_pCampaignData = nullptr;
  }
  if (m_pBattlefield) {
    // The units' shared firing table goes with the battlefield.
    m_Setup.Clear();
    m_pBattlefield = nullptr;
    LogMessage(LOG_ERROR, "CDDModeBattle3D::Release() - Done deleting m_pBattlefield\n");
  }
  m_pLocalFormationSetOverride = nullptr;
  m_pComputerFormationSetOverride = nullptr;
  m_apOpponentFormationSetOverride[0] = nullptr;
  m_apOpponentFormationSetOverride[1] = nullptr;
  GAME_SetCursorStyle(0, false);
  LogMessage(LOG_ERROR, "Exiting CDDModeBattle3D::Release()\n");
}

void CDDModeBattle3D::DrawScene() {
  if (g_pRenderer && m_pScene) g_pRenderer->RenderScene(m_pScene);
}

CArmy* CDDModeBattle3D::FindArmy(int nArmyID) const {
  return m_pBattlefield ? m_pBattlefield->m_Armies.FindById(nArmyID) : nullptr;
}

CArmy* CDDModeBattle3D::GetLocalArmy() const { return FindArmy(m_nLocalArmyID); }

void CDDModeBattle3D::DrawNow() {
  if (g_pRenderer && m_pScene) (void)g_pRenderer->DrawScene(m_pScene);
}

void CDDModeBattle3D::ShowProgress(int nPercent) {
  if (auto* pLoading = dynamic_cast<CDDDlgLoading*>(m_pCurrentDialog))
    pLoading->SetProgress(0, nPercent);
  DrawNow();
}

void CDDModeBattle3D::ShowLoadingNotice() {
  CTextBlock* pText = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(kLoadingText) : nullptr;
  QueueDialog(new CDDDlgLoading(1, pText ? pText->GetText() : u"", CPoint2i(150, 300)));
}

bool CDDModeBattle3D::InitBattlefield() {
  LogMessage(LOG_TRACE, "Entering InitBattlefield()\n");
  // The battlefield itself is loaded by the battle's set-up, with the clock and the armies.
  LogMessage(LOG_TRACE, "Exiting InitBattlefield()\n");
  return true;
}

bool CDDModeBattle3D::InitTime() {
  if (m_pBattlefield) CBattleSetup::InitTime(*m_pBattlefield, m_BattleInfo);
  return true;
}

void CDDModeBattle3D::OnSoundsChosen(int32_t nWindFileId, int32_t nRainFileId,
                                     int32_t nSnowFileId) {
  // The set-up is still building: its battlefield and armies exist from here on.
  m_pBattlefield = m_Setup.m_pBattlefield.get();
  InitSound(nWindFileId, nRainFileId, nSnowFileId);
}

HRESULT CDDModeBattle3D::Init() {
  LogMessage(LOG_TRACE, "CDDModeBattle3D::Init\n");
  LogMessage(LOG_ERROR, "CDDModeBattle3D::Init\n");
  const CSize2i mode = GAME_GetCurrentScreenModeSize();
  if (SwitchesDisplay(mode) && !SwitchDisplayTo(mode)) return E_FAIL;
  if (g_pRenderer && !GAME_IsIrda())
    plat::MoveWindow(g_pRenderer->m_hWnd, 0, 0, mode.m_nCX, mode.m_nCY, true);
  // The interface is laid out for the window it got, whatever the mode asked for.
  LayOut(GetLayoutSize());

  // Random seed and dump file. The streams are seeded by the battle's set-up below, before it
  // draws anything.
  uint32_t dwSeed = 0;
  if (IsReplayPlayback()) {
    SetDumpFileName("ReplayDump.txt");
    if (!LoadReplay()) {
      // Nothing of the battle is built: the pop-up, then the main menu.
      ShowReplayFailure();
      return S_OK;
    }
    dwSeed = static_cast<uint32_t>(m_ReplayData.m_nReplaySeed);
  } else if (IsMultiplayerBattle()) {
    InitMultiplayerPlayers();
    dwSeed = static_cast<uint32_t>(m_BattleInfo.m_nRandomSeed);
    char szName[DUMP_MAX_NAME + 1];
    std::snprintf(szName, sizeof szName, "multiplayDump-playerWithSlotIndex%d.txt", m_nLocalPlayerSlot);
    SetDumpFileName(szName);
  } else {
    dwSeed = s_nTestSeed >= 0 ? static_cast<uint32_t>(s_nTestSeed)
                              : static_cast<uint32_t>(std::time(nullptr));
    // With the dump switched on, a battle of one player is dumped too (for the tests that drive
    // it in the window), under its own name unless a test program named one; each such battle
    // starts the file afresh.
    if (IsDumpEnabled() && (GetDumpFileName().empty() || GetDumpFileName() == kSinglePlayerDumpName))
      SetDumpFileName(kSinglePlayerDumpName);
  }
  ChooseOrderSource();

  // Scene and loading screen.
  if (!m_pScene && g_pRenderer) m_pScene = new C3DScrollScene(g_pRenderer);
  DrawNow();
  if (!m_pCurrentDialog || m_pCurrentDialog->m_nType != DIALOG_TYPE_LOADING) {
    ShowLoadingNotice();
    DrawNow();
  }

  // "CDDMB3D::Init-Battlefield" to "CDDMB3D::Init-Sound": the battle's model, built by the
  // shared set-up in the battle's order; the sounds load from its hook.
  // A recorded battle keeps its set-up as it stands before the battle changes it (the weather
  // rolled, the hour, departed players), and its campaign's record before the battle changes the
  // generals (their culture, cooldowns, deaths).
  const bool bRecording = m_BattleInfo.m_bRecordReplay && !IsReplayPlayback();
  if (bRecording) {
    m_ReplayData.SetEqualTo(m_BattleInfo);
    (void)m_ReplayData.KeepCampaignRecord();
  }
  std::string strError;
  const bool bBuilt = m_Setup.Build(m_BattleInfo, dwSeed, m_nLocalArmyID, this, &strError);
  m_pBattlefield = m_Setup.m_pBattlefield.get();
  if (bRecording) {
    m_ReplayData.m_nReplaySeed = static_cast<int32_t>(dwSeed);
    m_ReplayData.m_nLocalArmy = m_nLocalArmyID;
    m_ReplayData.m_nSecondHumanArmy = m_nOtherHumanArmyID;
    for (int i = 0; i < 4; ++i) {
      CFormationSet& set = m_Setup.GetFormationSet(i, m_nLocalArmyID);
      const int n = set.GetSerializedSize();
      std::vector<uint8_t> bytes(static_cast<size_t>(n > 0 ? n : 0));
      if (n > 0) set.SaveToBuffer(bytes.data(), n);
      if (n <= 0 || !m_ReplayData.m_aFormationSets[i].LoadFromBuffer(bytes.data(), n))
        m_ReplayData.m_aFormationSets[i].Clear();
    }
  }
  if (!bBuilt) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D::Init - the battle cannot be set up: %s\n",
               strError.c_str());
    return E_FAIL;
  }
  InitBattlefield();
  ShowProgress(5);
  ShowProgress(10);
  ShowProgress(15);
  ShowProgress(20);

  // "CDDMB3D::Init-LoadTerrainObjDB"
  {
    CFileStream fs;
    if (!FILE_Open(fs, kTerrainRectDBFile, "rb")) {
      LogMessage(LOG_WARNING, "CDDModeBattle3D::InitFlags - error opening terrainobjdb\n");
      return E_FAIL;
    }
    (void)m_TerrainRectDB.Read(fs);
    fs.Close();
  }
  (void)InitScene();  // a scene without its mini-map still shows the battle
  (void)InitImageSets();
  DrawNow();
  (void)InitSprites();
  DrawNow();
  InitCastleMeshes();
  InitFlagMeshes();
  InitCamps();
  InitView();
  InitViewBookmarks();
  if (LoadDestMarkerTop()) (void)LoadDestMarkerBottom();
  if (LoadWindMarkerTop()) (void)LoadWindMarkerBottom();
  ShowDestinationMarkers(false);
  InitSpecialIcons();
  InitUnitEmotionBillboards();
  (void)InitKiBar();
  ShowProgress(90);
  ShowProgress(95);
  InitMiniMapReinforcementMarkers();
  // Nothing is selected yet: the army order panel shows.
  RefreshOrderPanels();
  UpdateCursorStyle();
  ShowProgress(100);

  // The loading screen stays at 100 for a moment, then closes on the next dialog pass.
  const uint32_t dwStart = plat::GetTime();
  while (plat::GetTime() - dwStart < kLoadingHold) plat::Sleep(1);
  if (m_pCurrentDialog && m_pCurrentDialog->m_nType == DIALOG_TYPE_LOADING)
    m_pCurrentDialog->m_bCloseRequested = true;

  // The ready handshake of a network battle, bounded in all: a peer that does not answer ends
  // the battle with the network failure notice.
  if (IsMultiplayerBattle() && !m_listOpponentSlots.IsEmpty() && !WaitForReadyPeers(kReadyWaitMs)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D::Init - the other players did not get ready in time\n");
    m_bStartFailed = true;
    QueueNetworkEndPopup();
  }
  OpenFirstBattleHelp();
  (void)SendMissionStartEvent();
  m_dwLastFrameTick = plat::GetTime();
  DumpDigest();
  return S_OK;
}

void CDDModeBattle3D::OpenFirstBattleHelp() {
  if (!g_pOptions || g_pOptions->m_abHelpShown[BATTLE_HELP_SHOWN_INDEX]) return;
  QueueDialog(new CDlgHelp(BATTLE_HELP_CONTEXT, true));
  // The flag stays set for this run even when the file cannot be written.
  g_pOptions->m_abHelpShown[BATTLE_HELP_SHOWN_INDEX] = true;
  if (!GAME_WriteOptionsFile(*g_pOptions))
    LogMessage(LOG_ERROR, "CDDModeBattle3D::Init - the options file could not be written\n");
}

void CDDModeBattle3D::DumpDigest(bool bLastFrame) {
  if (!IsDumpEnabled() || GetDumpFileName().empty() || !m_pBattlefield) return;
  // Every hundredth frame, and the frame the battle ends on.
  if (!bLastFrame && g_nBattleFrameCounter % BATTLE_DUMP_EVERY != 0) return;
  CBattleDigest digest(g_nBattleFrameCounter);
  digest.AddBattle(*m_pBattlefield);
  std::string text = digest.GetText();
  // The end can change a frame after its regular digest (beaten armies leave the field then):
  // a frame is written again only when its digest differs from the one already written.
  if (m_nLastDumpedFrame == g_nBattleFrameCounter && text == m_strLastDump) return;
  (void)AppendToDumpFile(text);
  m_nLastDumpedFrame = g_nBattleFrameCounter;
  m_strLastDump = std::move(text);
}
