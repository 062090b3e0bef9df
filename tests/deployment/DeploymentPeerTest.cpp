// Two peers of a network battle, each a process with its own deployment screen, on 127.0.0.1:
// they exchange their set-ups over the session layer's real sockets and both hand their battle
// the same set-up bytes with the host's seed.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "command/FormationSet.h"
#include "deployment/DeployTestSupport.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/DirectPlay8Peer.h"

namespace {

constexpr plat::Guid kPeerApp{0x7C7C0DE5u, 0x4321, 0x8765, {1, 2, 3, 4, 5, 6, 7, 8}};
// How long a peer waits for the other before it fails with its message. Only a time-out: every
// wait ends as soon as the state it waits for comes, so a loaded machine makes the test slower,
// never wrong.
constexpr uint32_t kPeerWaitMs = 120000;

// What the session handler of this process knows: the two player records in the order the
// players appeared, and the screen the messages go to once it exists.
struct SPeerState {
  std::mutex mutex;
  CMultiPlayerInfo records[2];
  plat::DPNID ids[2] = {0, 0};
  int nCreated = 0;
  std::atomic<CDDModeTctc*> pMode{nullptr};
} g_peer;

HRESULT PeerHandler(void* pContext, DWORD id, void* pMsg) {
  if (id == plat::DPN_MSGID_CREATE_PLAYER) {
    std::lock_guard<std::mutex> lock(g_peer.mutex);
    auto* m = static_cast<plat::DPNMSG_CREATE_PLAYER*>(pMsg);
    if (g_peer.nCreated < 2) {
      g_peer.ids[g_peer.nCreated] = m->dpnidPlayer;
      m->pvPlayerContext = &g_peer.records[g_peer.nCreated];
      ++g_peer.nCreated;
    }
    return plat::DPN_OK;
  }
  if (CDDModeTctc* p = g_peer.pMode.load()) return p->HandleNetworkMessage(pContext, id, pMsg);
  return plat::DPN_OK;
}

plat::DirectPlay8Address* PeerAddress(uint32_t port) {
  plat::DirectPlay8Address* a = nullptr;
  plat::DirectPlay8Address::Create(&a);
  a->SetSP(plat::CLSID_DP8SP_TCPIP);
  const char16_t host[] = u"127.0.0.1";
  a->AddComponent(u"hostname", host, sizeof host, plat::DPNA_DATATYPE_STRING);
  a->AddComponent(u"port", &port, 4, plat::DPNA_DATATYPE_DWORD);
  return a;
}

class DeployPeerTest : public DeployTest {
 protected:
  // One peer: hosts (writing its port into the pipe) or joins, deploys its own army with its
  // lord at the headquarters, starts and waits for the battle; writes the set-up's bytes to the
  // file. 0 on success.
  // nDoneOut and nDoneIn are the ends of the pipes on which each tells the other it is done.
  int RunPeer(bool bHost, int nPortPipe, uint32_t port, const std::string& out, int nDoneOut, int nDoneIn) {
    // The real clock: a set-up the other peer missed is sent again 5000 ms later.
    plat::ReleaseTestClock();
    CDPlayManager manager;
    g_pDPlayManager = &manager;
    manager.m_pDPPeer = new plat::DirectPlay8Peer;
    plat::DirectPlay8Peer& peer = *manager.m_pDPPeer;
    if (FAILED(peer.Initialize(nullptr, PeerHandler, 0))) return 2;
    if (bHost) {
      plat::DPN_APPLICATION_DESC d;
      d.guidApplication = kPeerApp;
      d.dwMaxPlayers = 2;
      d.pwszSessionName = u"deploy";
      plat::DirectPlay8Address* dev = PeerAddress(0);
      const HRESULT hr = peer.Host(&d, &dev, 1, nullptr, 0);
      dev->Release();
      if (FAILED(hr)) return 3;
      const uint32_t hostPort = peer.GetHostPort();
      if (write(nPortPipe, &hostPort, sizeof hostPort) != sizeof hostPort) return 4;
      manager.m_bIsHost = true;
    } else {
      plat::DPN_APPLICATION_DESC d;
      d.guidApplication = kPeerApp;
      plat::DirectPlay8Address* a = PeerAddress(port);
      const HRESULT hr = peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
      a->Release();
      if (FAILED(hr)) return 5;
    }
    for (uint32_t waited = 0; waited < kPeerWaitMs; waited += 10) {
      {
        std::lock_guard<std::mutex> lock(g_peer.mutex);
        if (g_peer.nCreated == 2) break;
      }
      usleep(10000);
    }
    {
      std::lock_guard<std::mutex> lock(g_peer.mutex);
      if (g_peer.nCreated < 2) return 6;
    }
    // Which record is whose: the session layer tells the local player by its flags.
    CMultiPlayerInfo* pLocal = nullptr;
    CMultiPlayerInfo* pRemote = nullptr;
    for (int i = 0; i < 2; ++i) {
      plat::DPN_PLAYER_INFO probe;
      DWORD size = 0;
      peer.GetPeerInfo(g_peer.ids[i], nullptr, &size, 0);
      std::vector<uint8_t> buffer(size > sizeof probe ? size : sizeof probe);
      auto* pInfo = reinterpret_cast<plat::DPN_PLAYER_INFO*>(buffer.data());
      *pInfo = probe;
      if (FAILED(peer.GetPeerInfo(g_peer.ids[i], pInfo, &size, 0))) return 7;
      CMultiPlayerInfo& r = g_peer.records[i];
      r.m_dwPlayerID = static_cast<int32_t>(g_peer.ids[i]);
      r.m_pPeerInfo = new plat::DPN_PLAYER_INFO;
      r.m_pPeerInfo->pwszName = u"";
      r.m_pPeerInfo->dwPlayerFlags = pInfo->dwPlayerFlags;
      (pInfo->dwPlayerFlags & plat::DPNPLAYER_LOCAL ? pLocal : pRemote) = &r;
    }
    if (!pLocal || !pRemote) return 8;
    manager.m_dwLocalPlayerID = static_cast<plat::DPNID>(pLocal->m_dwPlayerID);
    // The host commands army 0, the other peer army 1; army 2 is the computer's.
    pLocal->m_nArmyIndex = bHost ? 0 : 1;
    pRemote->m_nArmyIndex = bHost ? 1 : 0;
    pLocal->m_nSlot = 2;
    pRemote->m_nSlot = 0;
    CMultiPlayerInfo computer;
    computer.m_nSlot = 1;
    computer.m_nArmyIndex = 2;
    CTctcInfo* pTctc = SampleInfo();
    pTctc->m_nBattleKind = TCTC_KIND_MULTIPLAYER;
    for (int a = 0; a < 2; ++a) {
      pTctc->m_PlayerSet.m_aPlayers[a].m_nControlType = 0;
      pTctc->m_PlayerSet.m_aPlayers[a].m_nPlayerID = a == pLocal->m_nArmyIndex ? g_nLocalPlayerID : 900 + a;
    }
    pTctc->m_nNationIDs[2] = 3;
    pTctc->m_nLordIDs[2] = sampledata::kSampleTctcLords[1];
    pTctc->m_nStartDirections[2] = 0;
    pTctc->m_Facings[2].SetHeading(180.0f);
    pTctc->m_PlayerSet.m_aPlayers[2].m_nControlType = 1;
    pTctc->m_MultiSetupInfo.m_listHumanPlayers.m_lstRecords = {pLocal, pRemote};
    pTctc->m_MultiSetupInfo.m_listComputerPlayers.m_lstRecords = {&computer};
    CDDModeTctcBrask& m = Start(pTctc, true);
    g_peer.pMode = &m;
    CTctcGeneralEntry& lord = m.m_aGeneralEntries[0];
    if (!lord.pPerson) return 9;
    m.PlaceGeneralInSlot(0, 0);
    // A chat line each way while both deploy. A chat line is sent once, and the other screen may
    // not be open yet when the first goes: the test types it again until the other's line has
    // come, and twice after that. The other sent its line from its open screen, so a line typed
    // after that one arrived reaches it.
    const char* pszLine = bHost ? "Hold the ford" : "At dawn then";
    const std::u16string other = bHost ? u"At dawn then" : u"Hold the ford";
    // The log starts again when it is full, so a line that came is remembered once seen.
    bool bHeard = false;
    auto listen = [&] {
      m.SpecificAction();
      bHeard = bHeard || m.m_strChatLog.find(u"\"" + other + u"\"") != std::u16string::npos;
    };
    int nAfterHeard = 0;
    for (uint32_t waited = 0; waited < kPeerWaitMs && nAfterHeard < 3; waited += 200) {
      if (bHeard) ++nAfterHeard;
      for (const char* c = pszLine; *c; ++c) SendTo(m, plat::WM_CHAR, static_cast<WPARAM>(*c), 0);
      SendTo(m, plat::WM_CHAR, 13, 0);
      for (int n = 0; n < 10; ++n) {
        listen();
        usleep(20000);
      }
    }
    listen();
    if (!bHeard) {
      std::fprintf(stderr, "peer %s never heard the other's chat line\n", bHost ? "host" : "join");
      return 11;
    }
    // The joining peer deploys with formation lists of its own: they go to the host too.
    if (!bHost) m.m_bUseDefaultFormationList = false;
    ClickAt(m, SpriteCentre(m, TCTC_SPRITE_OK));
    for (uint32_t waited = 0; waited < kPeerWaitMs && !m.m_bModeChangeSignalled; waited += 20) {
      m.SpecificAction();
      usleep(20000);
    }
    g_peer.pMode = nullptr;
    int rc = 0;
    auto* pInfo = m.m_pInterModeData ? dynamic_cast<CBattleInfo*>(m.m_pInterModeData->m_pData) : nullptr;
    if (!m.m_bModeChangeSignalled || !pInfo) {
      std::fprintf(stderr, "peer %s did not start: waiting=%d peers=%d acked=%d received=%d parked=%zu slot0=%d\n", bHost ? "host" : "join",
                   m.m_bWaitingForPeer, m.m_PeerSlots.GetCount(), (int)m.m_aPeerExchange[0].bInfoAcked,
                   (int)m.m_aPeerExchange[0].bInfoReceived, m.m_Parked.size(), m.m_aFormationSlots[0].nPersonID);
      rc = 10;
    } else {
      pInfo->m_MultiSetup.m_listHumanPlayers.m_lstRecords.clear();
      pInfo->m_MultiSetup.m_listComputerPlayers.m_lstRecords.clear();
      std::vector<uint8_t> bytes(static_cast<size_t>(pInfo->GetSerializedSize()));
      pInfo->SaveToBuffer(bytes.data(), static_cast<int>(bytes.size()));
      std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    }
    // Both stay until both are done: the other may still wait for an acknowledgement.
    if (write(nDoneOut, &rc, sizeof rc) != sizeof rc) rc = 12;
    for (uint32_t waited = 0; waited < kPeerWaitMs; waited += 20) {
      pollfd fd{nDoneIn, POLLIN, 0};
      if (poll(&fd, 1, 0) > 0) break;
      m.SpecificAction();
      usleep(20000);
    }
    // The records are this test's, standing for the session's player contexts: whether the
    // screen still lists them or set them aside when a peer left, it must not delete them.
    m.m_TctcInfo.m_MultiSetupInfo.m_listHumanPlayers.m_lstRecords.clear();
    m.m_TctcInfo.m_MultiSetupInfo.m_listComputerPlayers.m_lstRecords.clear();
    DropMode();
    peer.Close(0);
    g_pDPlayManager = nullptr;
    return rc;
  }
};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(DeployPeerTest, TwoPeersExchangeTheirSetUpsAndStartTheSameBattle) {
  int fds[2], toHost[2], toJoin[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(pipe(toHost), 0);
  ASSERT_EQ(pipe(toJoin), 0);
  // A peer that tells a peer which already ended gets an error, not the end of its process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string hostOut = Folder() + "/peer_host.bin", joinOut = Folder() + "/peer_join.bin";
  std::remove(hostOut.c_str());
  std::remove(joinOut.c_str());
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[1]);
    uint32_t port = 0;
    if (read(fds[0], &port, sizeof port) != sizeof port) _exit(20);
    // Each keeps only its own ends, so a peer that ended early shows as a closed pipe.
    close(toHost[0]);
    close(toJoin[1]);
    _exit(RunPeer(false, -1, port, joinOut, toHost[1], toJoin[0]));
  }
  close(fds[0]);
  close(toHost[1]);
  close(toJoin[0]);
  const int hostRc = RunPeer(true, fds[1], 0, hostOut, toJoin[1], toHost[0]);
  close(fds[1]);
  close(toJoin[1]);
  close(toHost[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(hostRc, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string a = Bytes(hostOut), b = Bytes(joinOut);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b) << "both battles start from the same set-up";
  CBattleInfo info;
  ASSERT_TRUE(info.LoadFromBuffer(a.data(), static_cast<int>(a.size())));
  EXPECT_NE(info.m_nRandomSeed, 0) << "the host's seed";
  EXPECT_EQ(info.m_aArmyInfo[0].m_nGeneralIDs[0], sampledata::kSampleTctcLords[0]);
  EXPECT_EQ(info.m_aArmyInfo[1].m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]);
  EXPECT_EQ(info.m_aArmyInfo[2].m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]) << "the host's computer army";
  EXPECT_FALSE(info.m_aArmyInfo[1].m_bShouldUseDefaultArmyFormList);
  CFormationSet received;
  CFileStream fs;
  EXPECT_TRUE(fs.Open("Brask\\data\\cmn\\cmn_data_Multiplay_OpponentWithArmyID1FormationLists.fed", "rb") &&
              received.Read(fs) && received.m_ArmyFormations.GetCount() > 0)
      << "the host stored the other peer's formation lists for the battle";
}
