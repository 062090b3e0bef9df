// Two processes, each with its own lobby and its own copy of the sample data, agree on a battle over
// 127.0.0.1: the joiner learns its slot, both buy preset armies and get ready on opposite teams, the
// host starts, the armies cross, and both hand the battle to the deployment screen with the same
// persons file and the same two sides.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Address.h"
#include "platform/FileSystem.h"
#include "sampledata/BattlefieldFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/SessionWire.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

namespace fs = std::filesystem;

std::string StartFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs frames until the predicate holds; false after the time limit.
bool StartPump(CDDModeMultiSetup& lobby, const std::function<bool()>& done, int nMs = 20000) {
  for (int waited = 0; waited < nMs; waited += 10) {
    lobby.SpecificAction();
    if (done()) return true;
    plat::Sleep(10);
  }
  return false;
}

// One side of the start: hosts (port 0: a free one, written to the port file) or joins, buys a
// preset army, takes its team, gets ready; the host starts once the joiner is ready. Returns 0
// when the lobby handed the battle on, else the step that failed.
int RunSide(bool bHost, const std::string& portFile) {
  CTestRenderer renderer;
  g_pRenderer = &renderer;
  if (FAILED(GAME_InitDirectPlay())) return 2;
  auto* pSetup = new CMultiSetupInfo;
  pSetup->m_bIsHost = bHost;
  pSetup->m_GameInfo.m_nGold = 5000;
  pSetup->m_GameInfo.m_strBattlefield.AssignText(sampledata::kOpenFieldName);
  std::u16string(bHost ? u"Anna" : u"Bert").copy(pSetup->m_szPlayerName, 4);
  if (bHost) {
    pSetup->m_szPort[0] = u'0';
  } else {
    uint32_t port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
      std::ifstream in(portFile);
      in >> port;
      if (port == 0) plat::Sleep(10);
    }
    if (port == 0) return 3;
    // The lobby lets go of the address once it has joined, as it does of the connect screen's.
    pSetup->m_pHostAddress = wire::LoopbackAddress(port);
  }
  auto* pLobby = new CDDModeMultiSetup(pSetup);
  CDDModeMultiSetup& lobby = *pLobby;
  {
    plat::Lock lock(g_csCurrentMode);
    g_pCurrentMode = pLobby;
  }
  int rc = 0;
  if (lobby.Init() != 0 || lobby.m_bHostFailed || lobby.m_bJoinFailed) rc = 4;
  if (rc == 0 && bHost) {
    std::ofstream(portFile + ".part") << g_pDPlayManager->m_pDPPeer->GetHostPort() << "\n";
    fs::rename(portFile + ".part", portFile);
  }
  if (rc == 0 && !StartPump(lobby, [&] { return lobby.LocalSlot() != -1 && lobby.m_listHumanPlayers.GetCount() == 2; }))
    rc = 5;
  if (rc == 0) {
    lobby.CreatePresetArmy();
    lobby.m_pLocalPlayer->m_nTeam = bHost ? 0 : 1;
    if (lobby.m_listArmy.m_lstPersons.empty() || !lobby.SetLocalReady(true)) rc = 6;
  }
  if (rc == 0 && bHost) {
    const bool bOtherReady = StartPump(lobby, [&] {
      for (const CMultiPlayerInfo* h : lobby.m_listHumanPlayers.m_lstRecords)
        if (!h->m_bReady || h->m_nTeam != (h == lobby.m_pLocalPlayer ? 0 : 1)) return false;
      return true;
    });
    if (!bOtherReady) rc = 7;
    if (rc == 0) lobby.PressStart();
    if (rc == 0 && !lobby.m_bStartAgreed) rc = 8;
  }
  if (rc == 0 && !StartPump(lobby, [&] { return lobby.m_bModeChangeSignalled; })) rc = 9;
  if (rc == 0) {
    auto* pInfo = lobby.m_pInterModeData ? dynamic_cast<CTctcInfo*>(lobby.m_pInterModeData->m_pData) : nullptr;
    if (lobby.m_pInterModeData->m_nNextMode != MODE_TCTC || !pInfo) {
      std::fprintf(stderr, "%s: went to mode %d\n", bHost ? "host" : "joiner", lobby.m_pInterModeData->m_nNextMode);
      rc = 10;
    }
    // Army 0 is the host's (team 0), army 1 the joiner's; each led by its slot's leader.
    else if (pInfo->m_nBattleKind != TCTC_KIND_MULTIPLAYER || pInfo->m_nNumArmies != 2 || pInfo->m_nPersonsFileID != 3733)
      rc = 11;
    else if (pInfo->m_PlayerSet.m_aPlayers[0].m_nPlayerID != 0 || pInfo->m_PlayerSet.m_aPlayers[1].m_nPlayerID != 1)
      rc = 12;
    else if (pInfo->m_nLordIDs[0] != CDDModeMultiSetup::ArmyIdBase(0) ||
             pInfo->m_nLordIDs[1] != CDDModeMultiSetup::ArmyIdBase(1))
      rc = 13;
    else if (pInfo->m_nStartDirections[0] != 0 || pInfo->m_nStartDirections[1] != 4)
      rc = 14;
    else if (g_nLocalPlayerID != (bHost ? 0 : 1))
      rc = 15;
    if (pInfo) {
      delete pInfo->m_pCampaignData;
      pInfo->m_pCampaignData = nullptr;
    }
  }
  // Each stays in the session until the other has handed its battle on too: one leaving earlier
  // would be a departure during the other's start.
  std::ofstream(portFile + (bHost ? ".hostdone" : ".done")) << rc << "\n";
  for (int i = 0; i < 2000 && !fs::exists(portFile + (bHost ? ".done" : ".hostdone")); ++i) plat::Sleep(10);
  GAME_FreeDirectPlay();
  {
    plat::Lock lock(g_csCurrentMode);
    g_pCurrentMode = nullptr;
  }
  delete lobby.m_pInterModeData;
  lobby.m_pInterModeData = nullptr;
  // The records went on with the battle's set-up, which this test does not run.
  lobby.m_listHumanPlayers.Clear(true);
  delete pLobby;
  g_pRenderer = nullptr;
  return rc;
}

class LobbyStartTest : public ShellTest {};

TEST_F(LobbyStartTest, TwoProcessesAgreeOnTheBattle) {
  const std::string root = m_dir.Path();
  for (const char* side : {"host", "join"}) {
    fs::create_directories(root + "/" + side);
    CopySampleSet(root + "/" + side, {"Brask"});
  }
  const std::string portFile = root + "/port";
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(60);  // never outlives the test
    fs::current_path(root + "/join");
    _exit(RunSide(false, portFile));
  }
  fs::current_path(root + "/host");
  const int hostRc = RunSide(true, portFile);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::current_path(root);
  EXPECT_EQ(hostRc, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string rel = FILE_GetFileName(3733);
  for (char& c : rel)
    if (c == '\\') c = '/';
  const std::string hostBytes = StartFileBytes(root + "/host/" + rel);
  EXPECT_FALSE(hostBytes.empty());
  EXPECT_TRUE(StartFileBytes(root + "/join/" + rel) == hostBytes) << "the persons files differ";
}

}  // namespace
