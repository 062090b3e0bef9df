// Modes whose Init hosts or joins a session, changed to through GAME_ChangeModes: their network
// handler gets the session's callbacks while Init waits for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "app/ModeFactory.h"
#include "multiplayer/session/DPlayManager.h"
#include "shell/DDMode.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "support/PeerRecorder.h"
#include "support/SessionWire.h"
#include "support/ShellTestSupport.h"

using namespace plat;

namespace mode_session_test {

// A lobby reduced to its session work: Init hosts or joins; the handler notes the local player
// and the connect result as the lobby's handler does, and when they came.
class CSessionMode : public CDDMode {
 public:
  // The factory hands a mode only its id, so a test sets the role and port here before
  // GAME_ChangeModes creates the mode.
  enum class ERole { kHost, kJoin };
  static ERole s_role;
  static uint32_t s_joinPort;

  explicit CSessionMode(int nId) { SetModeId(nId); }
  ~CSessionMode() override { Release(); }
  HRESULT Init() override {
    // Set for the whole span of Init, so that the handler can note whether a callback came while
    // Init was still running.
    m_bInInit = true;
    if (s_role == ERole::kHost) {
      m_hrInit = g_pDPlayManager->HostSession(DPLAY_APPLICATION_GUID, u"Game", u"Host", 2, nullptr,
                                              0, nullptr, 0, 0, true);
    } else {
      DirectPlay8Address* a = wire::LoopbackAddress(s_joinPort);
      m_hrInit =
          g_pDPlayManager->JoinSession(DPLAY_APPLICATION_GUID, a, u"Joiner", 5000, nullptr, 0);
      // Gives back this function's own reference, whether or not the join succeeded.
      a->Release();
    }
    m_bInInit = false;
    // DPNSUCCESS_PENDING is a success code, so a pending join becomes 0 here; m_hrInit keeps the
    // exact result for the tests.
    return FAILED(m_hrInit) ? m_hrInit : 0;
  }
  void Release() override {}
  HRESULT HandleNetworkMessage(void*, uint32_t dwMessageId, void* pMessage) override {
    if (dwMessageId == DPN_MSGID_CREATE_PLAYER) {
      const DPNID id = static_cast<DPNMSG_CREATE_PLAYER*>(pMessage)->dpnidPlayer;
      DWORD size = 0;
      // The call without a buffer only asks for the size; if that stays 0, the second call is
      // skipped and the player is ignored.
      g_pDPlayManager->GetPeerInfo(id, nullptr, &size, 0);
      std::vector<uint8_t> buf(size);
      auto* pInfo = reinterpret_cast<DPN_PLAYER_INFO*>(buf.data());
      if (size && SUCCEEDED(g_pDPlayManager->GetPeerInfo(id, pInfo, &size, 0)) &&
          (pInfo->dwPlayerFlags & DPNPLAYER_LOCAL)) {
        // Only the player flagged local is stored. Each side also hears of the other's player,
        // whose id must not replace its own.
        g_pDPlayManager->m_dwLocalPlayerID = id;
        m_bLocalCreatedInInit = m_bInInit.load();
      }
    } else if (dwMessageId == DPN_MSGID_CONNECT_COMPLETE) {
      // Noted before the result is passed on, since that result can end the wait in JoinSession,
      // after which Init clears m_bInInit.
      m_bConnectCompleteInInit = m_bInInit.load();
      g_pDPlayManager->SetConnectResult(
          static_cast<DPNMSG_CONNECT_COMPLETE*>(pMessage)->hResultCode);
    }
    return 0;
  }

  // Atomic, because callbacks may run on another thread than the one inside Init.
  std::atomic<bool> m_bInInit{false};
  std::atomic<bool> m_bLocalCreatedInInit{false};
  std::atomic<bool> m_bConnectCompleteInInit{false};
  // Starts as a failure, so a mode whose Init never ran cannot pass for one that hosted or joined.
  HRESULT m_hrInit = E_FAIL;
};
CSessionMode::ERole CSessionMode::s_role = CSessionMode::ERole::kHost;
uint32_t CSessionMode::s_joinPort = 0;

// Takes ownership of the record and deletes it, as this mode has no use for its data.
CDDMode* CreateSessionMode(int nId, const char*, CDDInterModeData* pRecord) {
  delete pRecord;
  return new CSessionMode(nId);
}

// HostHandler ignores its context argument and finds the recorder here, so this must be set before
// the host can receive its first message.
PeerRecorder* g_pHostRecorder = nullptr;
HRESULT HostHandler(void*, DWORD dwId, void* pMsg) {
  return PeerRecorder::Handler(g_pHostRecorder, dwId, pMsg);
}

// The steady clock never goes back, so a change of the system time cannot distort the measured
// wait.
int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

class ModeSessionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_bShuttingDown = false;
    GAME_SetModeCreatorForTests(CreateSessionMode);
    ASSERT_EQ(0, GAME_InitDirectPlay());
  }
  void TearDown() override {
    GAME_FreeDirectPlay();  // no callback comes after this
    // The current mode receives the callbacks, so it is deleted only after the network has been
    // shut down.
    if (g_pCurrentMode) {
      delete g_pCurrentMode->m_pInterModeData; g_pCurrentMode->m_pInterModeData = nullptr;
      delete g_pCurrentMode;
      g_pCurrentMode = nullptr;
    }
    GAME_SetModeCreatorForTests(nullptr);
    ShellTest::TearDown();
  }
  // Gives null when the current mode is of another class, which the tests' ASSERT_NE catches
  // before using it.
  CSessionMode* Current() { return dynamic_cast<CSessionMode*>(g_pCurrentMode); }
};

TEST_F(ModeSessionTest, AModeWhoseInitHostsHasItsLocalPlayerWhenInitReturns) {
  CSessionMode::s_role = CSessionMode::ERole::kHost;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(0, GAME_ChangeModes(MODE_MSETUP));
  EXPECT_LT(MsSince(start), 5000);
  ASSERT_NE(nullptr, Current());
  EXPECT_EQ(DPN_OK, Current()->m_hrInit);
  EXPECT_TRUE(Current()->m_bLocalCreatedInInit);
  // This id was filled in by the mode's handler, so it also shows that the callback reached the
  // new mode.
  EXPECT_NE(0u, g_pDPlayManager->GetLocalPlayerId());
  EXPECT_NE(0u, g_pDPlayManager->m_pDPPeer->GetHostPort());
}

TEST_F(ModeSessionTest, AModeWhoseInitJoinsALocalHostIsConnectedWhenInitReturns) {
  // Declared before the host and so destroyed after it, even when a failed ASSERT leaves the test
  // early.
  PeerRecorder hostRec;
  g_pHostRecorder = &hostRec;
  CDPlayManager host;
  ASSERT_EQ(DPN_OK, host.InitDirectPlay(HostHandler));
  ASSERT_EQ(DPN_OK, host.HostSession(DPLAY_APPLICATION_GUID, u"Game", u"Host", 2, nullptr, 0,
                                     nullptr, 0, 0, true));
  CSessionMode::s_role = CSessionMode::ERole::kJoin;
  // Read after HostSession, so that the joiner gets the port of the running session.
  CSessionMode::s_joinPort = host.m_pDPPeer->GetHostPort();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(0, GAME_ChangeModes(MODE_MSETUP));
  EXPECT_LT(MsSince(start), 5000) << "the connect time-out";
  ASSERT_NE(nullptr, Current());
  // The join still reports pending although its completion arrived during Init; the connect flags
  // below show the outcome.
  EXPECT_EQ(DPNSUCCESS_PENDING, Current()->m_hrInit);
  EXPECT_FALSE(g_pDPlayManager->m_bConnectTimedOut);
  EXPECT_TRUE(Current()->m_bLocalCreatedInInit);
  EXPECT_TRUE(Current()->m_bConnectCompleteInInit);
  // One message is for the host's own player and one for the joiner's; the second may reach the
  // host after the joiner's Init has returned, hence the wait.
  EXPECT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
  host.Close();  // before its recorder goes
  g_pHostRecorder = nullptr;
}

}  // namespace mode_session_test
