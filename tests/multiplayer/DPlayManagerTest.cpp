// The session manager over the real session layer on the loopback interface.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "multiplayer/session/DPlayManager.h"
#include "support/PeerRecorder.h"
#include "support/SessionWire.h"
#include "support/ShellTestSupport.h"

using namespace plat;

namespace {

// The handlers of the two managers: record, and answer as the lobby does.
CDPlayManager* g_pJoiner = nullptr;
PeerRecorder* g_pHostRec = nullptr;
PeerRecorder* g_pJoinRec = nullptr;
std::mutex g_addrMutex;
DirectPlay8Address* g_pFoundHost = nullptr;  // duplicate of the first enumeration reply's address

HRESULT HostHandler(void*, DWORD id, void* msg) {
  return PeerRecorder::Handler(g_pHostRec, id, msg);
}

HRESULT JoinHandler(void*, DWORD id, void* msg) {
  if (id == DPN_MSGID_ENUM_HOSTS_RESPONSE) {
    std::lock_guard<std::mutex> g(g_addrMutex);
    if (!g_pFoundHost)
      static_cast<DPNMSG_ENUM_HOSTS_RESPONSE*>(msg)->pAddressSender->Duplicate(&g_pFoundHost);
  }
  const HRESULT hr = PeerRecorder::Handler(g_pJoinRec, id, msg);
  if (id == DPN_MSGID_CONNECT_COMPLETE && g_pJoiner)
    g_pJoiner->SetConnectResult(static_cast<DPNMSG_CONNECT_COMPLETE*>(msg)->hResultCode);
  return hr;
}

using wire::LoopbackAddress;

class DPlayManagerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_pHostRec = &m_hostRec;
    g_pJoinRec = &m_joinRec;
    g_pJoiner = &m_joiner;
  }
  void TearDown() override {
    m_joiner.Close();
    m_host.Close();
    g_pJoiner = nullptr;
    g_pHostRec = g_pJoinRec = nullptr;
    if (g_pFoundHost) g_pFoundHost->Release();
    g_pFoundHost = nullptr;
    ShellTest::TearDown();
  }

  // Hosts with the game's arguments on a free port; the port it got.
  uint32_t Host(bool bMigrate = true) {
    EXPECT_EQ(DPN_OK, m_host.InitDirectPlay(HostHandler));
    EXPECT_EQ(DPN_OK, m_host.HostSession(DPLAY_APPLICATION_GUID, u"Game", u"Hoster", 2, m_info,
                                         sizeof m_info, m_info, sizeof m_info, 0, bMigrate));
    return m_host.m_pDPPeer->GetHostPort();
  }

  PeerRecorder m_hostRec, m_joinRec;
  CDPlayManager m_host, m_joiner;
  const uint8_t m_info[6] = {'G', 'I', 'N', 'F', 'O', 0};
};

TEST_F(DPlayManagerTest, StartsReadyAndRestartsOnlyWhenStarted) {
  CDPlayManager fresh;
  EXPECT_EQ(E_FAIL, fresh.InitDirectPlayObj(JoinHandler));  // no peer yet, no log line
  EXPECT_EQ("", NewLog());
  ASSERT_EQ(DPN_OK, fresh.InitDirectPlay(JoinHandler));
  EXPECT_TRUE(fresh.m_bCOMInitialized);
  EXPECT_NE(nullptr, fresh.m_pDPPeer);
  EXPECT_NE(nullptr, fresh.m_pDeviceAddress);
  EXPECT_NE(nullptr, fresh.m_hConnectEvent);
  EXPECT_EQ(E_FAIL, fresh.m_hrConnectResult);
  ASSERT_EQ(DPNSUCCESS_PENDING, fresh.EnumHostsAt(DPLAY_APPLICATION_GUID, u"127.0.0.1", 1));
  EXPECT_NE(nullptr, fresh.m_pHostAddress);
  EXPECT_EQ(DPN_OK, fresh.InitDirectPlayObj(JoinHandler));
  EXPECT_EQ(nullptr, fresh.m_pHostAddress);
  EXPECT_NE(nullptr, fresh.m_pDeviceAddress);
  fresh.Close();
  EXPECT_EQ(nullptr, fresh.m_pDPPeer);
  EXPECT_EQ(nullptr, fresh.m_hConnectEvent);
  EXPECT_EQ(E_FAIL, fresh.InitDirectPlayObj(JoinHandler));
}

TEST_F(DPlayManagerTest, FindsJoinsAndExchangesWithAHostedGame) {
  const uint32_t port = Host();
  ASSERT_NE(0u, port);
  ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlay(JoinHandler));
  ASSERT_EQ(DPNSUCCESS_PENDING, m_joiner.EnumHostsAt(DPLAY_APPLICATION_GUID, u"127.0.0.1", port));
  ASSERT_TRUE(m_joinRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, 1));
  const RecordedMessage reply = m_joinRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[0];
  EXPECT_EQ(u"Game", reply.sessionName);
  EXPECT_EQ(std::vector<uint8_t>(m_info, m_info + sizeof m_info), reply.data);

  DirectPlay8Address* pAddr;
  {
    std::lock_guard<std::mutex> g(g_addrMutex);
    pAddr = g_pFoundHost;
  }
  ASSERT_NE(nullptr, pAddr);
  const HRESULT hr =
      m_joiner.JoinSession(DPLAY_APPLICATION_GUID, pAddr, u"Joiner", 5000, nullptr, 0);
  EXPECT_EQ(DPNSUCCESS_PENDING, hr);
  EXPECT_FALSE(m_joiner.m_bConnectTimedOut);
  EXPECT_EQ(DPN_OK, m_joiner.m_hrConnectResult);

  // Peer information of the host as the joiner sees it.
  const DPNID hostId = m_joinRec.Of(DPN_MSGID_CREATE_PLAYER)[0].player;
  DWORD size = 0;
  ASSERT_EQ(DPNERR_BUFFERTOOSMALL, m_joiner.GetPeerInfo(hostId, nullptr, &size, 0));
  std::vector<uint8_t> buf(size);
  auto* info = reinterpret_cast<DPN_PLAYER_INFO*>(buf.data());
  ASSERT_EQ(DPN_OK, m_joiner.GetPeerInfo(hostId, info, &size, 0));
  EXPECT_EQ(std::u16string(u"Hoster"), info->pwszName);
  EXPECT_EQ(sizeof m_info, info->dwDataSize);

  const BYTE a[3] = {1, 2, 3};
  const BYTE b[2] = {4, 5};
  DPN_BUFFER_DESC da{sizeof a, a}, db{sizeof b, b};
  const DPNID joinerId = m_joinRec.Of(DPN_MSGID_CREATE_PLAYER)[1].player;
  EXPECT_EQ(DPNSUCCESS_PENDING, m_joiner.SendDirectPlayMessageToAllPlayers(&da, nullptr, false));
  EXPECT_EQ(DPNSUCCESS_PENDING,
            m_host.SendDirectPlayMessageToThisPlayer(joinerId, &db, nullptr, false));
  ASSERT_TRUE(m_hostRec.WaitForCount(DPN_MSGID_RECEIVE, 1));
  ASSERT_TRUE(m_joinRec.WaitForCount(DPN_MSGID_RECEIVE, 1));
  EXPECT_EQ(std::vector<uint8_t>(a, a + 3), m_hostRec.Of(DPN_MSGID_RECEIVE)[0].data);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 2), m_joinRec.Of(DPN_MSGID_RECEIVE)[0].data);

  // A send to a player who is not there fails and is logged.
  EXPECT_EQ(DPNERR_INVALIDPLAYER,
            m_host.SendDirectPlayMessageToThisPlayer(4242, &db, nullptr, false));
  EXPECT_NE(std::string::npos,
            NewLog().find("CDPlayManager:SendDirectPlayMessageToThisPlayer(), SendTo- Failed "
                          "Sending Data\n"));

  // Restarting the host ends its session: the joiner's host leaves and the role migrates.
  EXPECT_EQ(DPN_OK, m_host.InitDirectPlayObj(HostHandler));
  ASSERT_TRUE(m_joinRec.WaitForCount(DPN_MSGID_HOST_MIGRATE, 1));
  EXPECT_EQ(hostId, m_joinRec.Of(DPN_MSGID_DESTROY_PLAYER)[0].player);
}

TEST_F(DPlayManagerTest, ASearchWithoutAnAddressAlsoAsksThisMachine) {
  SetLocalSearchBroadcast(false);  // keep the test's traffic on the loopback interface
  const uint32_t port = Host();
  ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlay(JoinHandler));
  ASSERT_EQ(DPNSUCCESS_PENDING, m_joiner.EnumHostsAt(DPLAY_APPLICATION_GUID, nullptr, port));
  EXPECT_EQ("", m_joiner.m_pHostAddress->HostName());
  ASSERT_TRUE(m_joinRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, 1));
  const RecordedMessage reply = m_joinRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[0];
  EXPECT_EQ("127.0.0.1", reply.host);
  EXPECT_EQ(port, reply.port);
  SetLocalSearchBroadcast(true);
}

TEST_F(DPlayManagerTest, ARefusedJoinReturnsTheHostsAnswerWithoutTimingOut) {
  m_hostRec.SetHook(
      [](DWORD id, void*) { return id == DPN_MSGID_INDICATE_CONNECT ? E_FAIL : DPN_OK; });
  const uint32_t port = Host();
  ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlay(JoinHandler));
  DirectPlay8Address* a = LoopbackAddress(port);
  EXPECT_EQ(DPNERR_HOSTREJECTEDCONNECTION,
            m_joiner.JoinSession(DPLAY_APPLICATION_GUID, a, u"J", 5000, nullptr, 0));
  a->Release();
  EXPECT_FALSE(m_joiner.m_bConnectTimedOut);
  EXPECT_NE(
      std::string::npos,
      NewLog().find("CDPlayManager:JoinSession(), ConnectToSession- Failed Connect to Host\n"));
}

TEST_F(DPlayManagerTest, AJoinToAHostThatDoesNotAnswerTimesOutAndStaysFailed) {
  Event release;
  m_hostRec.SetHook([&](DWORD id, void*) {
    if (id == DPN_MSGID_INDICATE_CONNECT) release.Wait(5000);
    return DPN_OK;
  });
  const uint32_t port = Host();
  ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlay(JoinHandler));
  DirectPlay8Address* a = LoopbackAddress(port);
  EXPECT_EQ(E_FAIL, m_joiner.JoinSession(DPLAY_APPLICATION_GUID, a, u"J", 150, nullptr, 0));
  a->Release();
  EXPECT_TRUE(m_joiner.m_bConnectTimedOut);
  release.Set();  // the host says yes now: too late
  EXPECT_EQ(E_FAIL, m_joiner.m_hrConnectResult);
  // The next attempt succeeds; the late answer to the first one never reached the joiner, and
  // the host holds no player of it.
  m_hostRec.SetHook(nullptr);
  a = LoopbackAddress(port);
  EXPECT_EQ(DPNSUCCESS_PENDING,
            m_joiner.JoinSession(DPLAY_APPLICATION_GUID, a, u"J", 5000, nullptr, 0));
  a->Release();
  EXPECT_FALSE(m_joiner.m_bConnectTimedOut);
  const auto done = m_joinRec.Of(DPN_MSGID_CONNECT_COMPLETE);
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ(DPN_OK, done[0].hr);
  const DPNID me = m_joiner.GetLocalPlayerId() ? m_joiner.GetLocalPlayerId()
                                               : m_joinRec.Of(DPN_MSGID_CREATE_PLAYER)[1].player;
  ASSERT_TRUE(m_hostRec.WaitFor([&](const std::vector<RecordedMessage>& v) {
    bool seen = false;
    int live = 0;
    for (const RecordedMessage& r : v) {
      if (r.id == DPN_MSGID_CREATE_PLAYER) ++live, seen |= r.player == me;
      if (r.id == DPN_MSGID_DESTROY_PLAYER) --live;
    }
    return seen && live == 2;
  }));
}

TEST_F(DPlayManagerTest, AJoinCompletingAroundItsTimeOutIsReportedOnceAndConsistently) {
  // The joiner's handler holds the completion (at its first CREATE_PLAYER, after the layer has
  // decided) for the delay. The time-outs leave the layer time to decide on a loaded machine: a
  // connect it has not decided by then is cancelled, and the host never admits it.
  struct Case {
    const char* what;
    uint32_t timeOutMs, graceMs, delayMs;
    bool joined;
  } cases[] = {
      {"in time", 5000, 1000, 0, true},
      {"just after the time-out, within the grace", 1500, 3000, 1800, true},
      {"after the grace too", 1500, 100, 2500, false},
  };
  const uint32_t port = Host();
  ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlay(JoinHandler));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PeerRecorder rec;
    g_pJoinRec = &rec;
    std::atomic<bool> held{false};
    rec.SetHook([&](DWORD id, void*) {
      if (id == DPN_MSGID_CREATE_PLAYER && !held.exchange(true)) Event().Wait(c.delayMs);
      return DPN_OK;
    });
    m_joiner.m_dwConnectGraceMs = c.graceMs;
    DirectPlay8Address* a = LoopbackAddress(port);
    const HRESULT hr =
        m_joiner.JoinSession(DPLAY_APPLICATION_GUID, a, u"J", c.timeOutMs, nullptr, 0);
    a->Release();
    // The host admitted the joiner every time; a late completion reaches the handler too.
    ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
    EXPECT_EQ(DPN_OK, rec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
    if (c.joined) {
      EXPECT_EQ(DPNSUCCESS_PENDING, hr);
      EXPECT_FALSE(m_joiner.m_bConnectTimedOut);
      EXPECT_EQ(DPN_OK, m_joiner.m_hrConnectResult);
    } else {
      EXPECT_EQ(E_FAIL, hr);
      EXPECT_TRUE(m_joiner.m_bConnectTimedOut);
      EXPECT_EQ(E_FAIL, m_joiner.m_hrConnectResult) << "the late completion was taken";
    }
    // The reinit after the join (as the screens do on leaving or failing) closes the session
    // either way, and the host sees the joiner leave.
    const DPNID me = rec.Of(DPN_MSGID_CREATE_PLAYER).at(1).player;
    ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlayObj(JoinHandler));
    EXPECT_TRUE(m_hostRec.WaitFor([me](const std::vector<RecordedMessage>& v) {
      for (const RecordedMessage& r : v)
        if (r.id == DPN_MSGID_DESTROY_PLAYER && r.player == me) return true;
      return false;
    }));
    g_pJoinRec = &m_joinRec;
  }
}

TEST_F(DPlayManagerTest, AJoinToAPortNobodyListensOnFailsAtOnce) {
  const uint32_t port = Host();
  m_host.Close();  // the port is free again
  ASSERT_EQ(DPN_OK, m_joiner.InitDirectPlay(JoinHandler));
  DirectPlay8Address* a = LoopbackAddress(port);
  EXPECT_EQ(DPNERR_NOCONNECTION,
            m_joiner.JoinSession(DPLAY_APPLICATION_GUID, a, u"J", 5000, nullptr, 0));
  a->Release();
  EXPECT_FALSE(m_joiner.m_bConnectTimedOut);
}

TEST_F(DPlayManagerTest, AFailedHostLogsTheNameOfTheCode) {
  Host();
  NewLog();
  EXPECT_EQ(DPNERR_ALREADYCONNECTED, m_host.HostSession(DPLAY_APPLICATION_GUID, u"Game", u"H", 2,
                                                        nullptr, 0, nullptr, 0, 0, true));
  EXPECT_EQ("CDPlayManager:HostSession(), Host- Failed hosting: hr == DPNERR_ALREADYCONNECTED\n",
            NewLog());
  EXPECT_STREQ("DPNERR_USERCANCEL", CDPlayManager::ErrorName(DPNERR_USERCANCEL));
  EXPECT_EQ(nullptr, CDPlayManager::ErrorName(static_cast<HRESULT>(0x80001234u)));
}

}  // namespace
