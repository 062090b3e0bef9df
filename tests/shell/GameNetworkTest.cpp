// The shell's network start-up, restart and acknowledgement, the host list of the mode base and
// the routing of enumeration messages.
#include <gtest/gtest.h>

#include "multiplayer/session/DPlayManager.h"
#include "shell/DDMode.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "support/PeerRecorder.h"
#include "support/ShellTestSupport.h"

using namespace plat;

namespace {

// A mode that does no work of its own: it records the message ids passed to it and lets a test
// choose its answer to enumeration queries.
class CNetMode : public CDDMode {
 public:
  explicit CNetMode(int nId) { SetModeId(nId); }
  ~CNetMode() override {
    Release();
    delete m_pInterModeData; m_pInterModeData = nullptr;  // the shell would pass it on
  }
  HRESULT Init() override { return 0; }
  void Release() override {}
  bool AnswersEnumQuery() override { return m_bAnswers; }
  HRESULT HandleNetworkMessage(void*, uint32_t dwId, void*) override {
    m_vIds.push_back(dwId);
    return 0;
  }
  size_t HostCount() {
    plat::Lock lock(m_csHostList);
    return m_pHostList->size();
  }

  bool m_bAnswers = false;
  std::vector<uint32_t> m_vIds;  // only touched under g_csCurrentMode or on the test thread
};

// An enumeration reply as the session layer hands it over.
struct Reply {
  // m_desc and m_msg point into this object's own name, bytes and address, so a Reply must stay in
  // place, uncopied, for as long as its message is in use.
  Reply(uint32_t nInstance, const char16_t* pszName, std::vector<uint8_t> info)
      : m_info(std::move(info)), m_name(pszName) {
    DirectPlay8Address::Create(&m_pAddress);
    const char16_t host[] = u"127.0.0.1";
    // The size is in bytes and includes the terminator: ten char16_t, 20 bytes.
    m_pAddress->AddComponent(u"hostname", host, sizeof host, DPNA_DATATYPE_STRING);
    m_desc.guidInstance.data1 = nInstance;
    m_desc.pwszSessionName = m_name.c_str();
    m_desc.pvApplicationReservedData = m_info.data();
    m_desc.dwApplicationReservedDataSize = static_cast<DWORD>(m_info.size());
    m_msg.pAddressSender = m_pAddress;
    m_msg.pApplicationDescription = &m_desc;
  }
  ~Reply() { m_pAddress->Release(); }

  std::vector<uint8_t> m_info;
  std::u16string m_name;
  DirectPlay8Address* m_pAddress = nullptr;
  DPN_APPLICATION_DESC m_desc;
  DPNMSG_ENUM_HOSTS_RESPONSE m_msg;
};

class GameNetworkTest : public ShellTest {
 protected:
  // Also runs when a failed ASSERT has left the test body early, so the globals are reset for the
  // next test. Tests that never start the network come through here too, so GAME_FreeDirectPlay
  // has to accept a missing manager.
  void TearDown() override {
    GAME_FreeDirectPlay();
    {
      plat::Lock lock(g_csCurrentMode);
      g_pCurrentMode = nullptr;
    }
    g_bShuttingDown = false;
    ShellTest::TearDown();
  }
};

TEST_F(GameNetworkTest, EnumerationRepliesFillTheHostListOnceEachNewestFirst) {
  CNetMode mode(MODE_MCONN);
  Reply a(1, u"First", {1, 2}), b(2, u"Second", {3}), again(1, u"Changed", {9});
  // Only this reply goes through the router; the next two are added directly, which is why m_vIds
  // ends with a single id.
  EXPECT_EQ(0, mode.RouteNetworkMessage(nullptr, DPN_MSGID_ENUM_HOSTS_RESPONSE, &a.m_msg));
  mode.AddEnumeratedHost(&b.m_msg);
  mode.AddEnumeratedHost(&again.m_msg);  // the same session: no change
  ASSERT_EQ(2u, mode.HostCount());
  // New sessions go in at the front, so First then Second reads Second, First. The repeat of
  // instance 1 neither moves First nor changes its name or bytes.
  const CEnumeratedHost* pNewest = mode.m_pHostList->front();
  const CEnumeratedHost* pOldest = mode.m_pHostList->back();
  EXPECT_EQ(u"Second", pNewest->m_strSessionName);
  EXPECT_EQ(u"First", pOldest->m_strSessionName);
  EXPECT_EQ((std::vector<uint8_t>{1, 2}), pOldest->m_GameInfoBytes);
  // The entry keeps the name and bytes in members of its own. The copied description must not keep
  // the reply's pointers, because those buffers belong to the sender of the message.
  EXPECT_EQ(nullptr, pOldest->m_AppDesc.pwszSessionName);
  EXPECT_EQ(nullptr, pOldest->m_AppDesc.pvApplicationReservedData);
  EXPECT_EQ(0u, pOldest->m_AppDesc.dwApplicationReservedDataSize);
  // The entry keeps its own address.
  ASSERT_NE(nullptr, pOldest->m_pHostAddress);
  EXPECT_NE(a.m_pAddress, pOldest->m_pHostAddress);
  EXPECT_EQ("127.0.0.1", pOldest->m_pHostAddress->HostName());
  // The reply also goes on to the mode.
  EXPECT_EQ((std::vector<uint32_t>{DPN_MSGID_ENUM_HOSTS_RESPONSE}), mode.m_vIds);
  mode.ClearHostList();
  EXPECT_EQ(0u, mode.HostCount());
  mode.AddEnumeratedHost(&a.m_msg);  // left for the destructor to free
}

TEST_F(GameNetworkTest, OnlyTheLobbyThatAnswersRepliesToEnumerationQueries) {
  struct Case {
    int nMode;
    bool bAnswers;
    HRESULT expected;
  } cases[] = {{18, true, 0}, {18, false, E_FAIL}, {MODE_MCONN, true, E_FAIL}};
  // A success result needs both mode 18 and a mode that agrees to answer; missing either one gives
  // E_FAIL, on which DirectPlay sends no reply.
  for (const Case& c : cases) {
    CNetMode mode(c.nMode);
    mode.m_bAnswers = c.bAnswers;
    EXPECT_EQ(c.expected, mode.RouteNetworkMessage(nullptr, DPN_MSGID_ENUM_HOSTS_QUERY, nullptr));
    // The router settles the query itself, so the mode's message handler is not called even when
    // the answer is yes.
    EXPECT_TRUE(mode.m_vIds.empty());
  }
}

TEST_F(GameNetworkTest, WithoutAManagerNothingIsSentOrSearched) {
  EXPECT_EQ(E_FAIL, GAME_ReinitDirectPlay());
  // A send without a manager reports 0, not an error; with a session running, the same call
  // returns DPNSUCCESS_PENDING.
  EXPECT_EQ(0, GAME_SendAcknowledgement(0xFFFFFFFFu, 3));
  CNetMode mode(MODE_MCONN);
  // A reply with no application bytes still makes an entry.
  Reply a(1, u"First", {});
  mode.AddEnumeratedHost(&a.m_msg);
  mode.EnumerateHosts(DPLAY_APPLICATION_GUID, u"127.0.0.1", 2300);
  EXPECT_EQ(1u, mode.HostCount());  // untouched without a manager
}

// Runs one session from start to end: host, be found by a second peer, let it join, acknowledge,
// restart under the lock, shut down.
TEST_F(GameNetworkTest, TheGameHostsFindsItselfAcknowledgesAndRestarts) {
  ASSERT_EQ(0, GAME_InitDirectPlay());
  ASSERT_NE(nullptr, g_pDPlayManager);
  CNetMode mode(18);
  mode.m_bAnswers = true;
  {
    // Network callbacks reach the mode through this pointer on other threads, so it is changed
    // only under the mode lock.
    plat::Lock lock(g_csCurrentMode);
    g_pCurrentMode = &mode;
  }
  // The four bytes of INFO, without a terminator, are what the search below must get back.
  ASSERT_EQ(DPN_OK, g_pDPlayManager->HostSession(DPLAY_APPLICATION_GUID, u"Game", u"Me", 2, nullptr,
                                                 0, "INFO", 4, 0, true));
  // Asks the peer which port it really uses, so that the search and the connection can address it
  // directly.
  const uint32_t port = g_pDPlayManager->m_pDPPeer->GetHostPort();

  // The lobby answers a search: a second mode's list gets the session.
  PeerRecorder rec;
  // Declared after rec and so destroyed before it, since its handler is given the recorder's
  // address.
  DirectPlay8Peer peer;
  ASSERT_EQ(DPN_OK, peer.Initialize(&rec, PeerRecorder::Handler, 0));
  DPN_APPLICATION_DESC d;
  d.guidApplication = DPLAY_APPLICATION_GUID;
  DirectPlay8Address* a = nullptr;
  DirectPlay8Address::Create(&a);
  const char16_t host[] = u"127.0.0.1";
  a->AddComponent(u"hostname", host, sizeof host, DPNA_DATATYPE_STRING);
  a->AddComponent(u"port", &port, 4, DPNA_DATATYPE_DWORD);
  // Pending means the search has only been started; its results arrive through the handler, hence
  // the waits on rec before anything is read.
  ASSERT_EQ(DPNSUCCESS_PENDING,
            peer.EnumHosts(&d, a, nullptr, nullptr, 0, 1, 20, 1000, nullptr, nullptr, 0));
  ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, 1));
  EXPECT_EQ((std::vector<uint8_t>{'I', 'N', 'F', 'O'}),
            rec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[0].data);

  // A peer joins; the acknowledgement reaches it, to all and to it alone.
  ASSERT_EQ(DPNSUCCESS_PENDING,
            peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  a->Release();
  ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  // The second player reported to the joiner is the joiner itself: the acknowledgement sent to
  // this id below comes back in the same recorder. Waiting for the connection to complete first
  // makes sure the entry is there.
  const DPNID peerId = rec.Of(DPN_MSGID_CREATE_PLAYER)[1].player;
  // 0xFFFFFFFF addresses everyone. The payload is the byte 10 followed by the argument, so 3
  // arrives as {10, 3}.
  EXPECT_EQ(DPNSUCCESS_PENDING, GAME_SendAcknowledgement(0xFFFFFFFFu, 3));
  EXPECT_EQ(DPNSUCCESS_PENDING, GAME_SendAcknowledgement(peerId, 4));
  ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_RECEIVE, 2));
  EXPECT_EQ((std::vector<uint8_t>{10, 3}), rec.Of(DPN_MSGID_RECEIVE)[0].data);
  EXPECT_EQ((std::vector<uint8_t>{10, 4}), rec.Of(DPN_MSGID_RECEIVE)[1].data);

  // The restart runs while the main thread holds the mode lock and a callback waits for it.
  {
    plat::Lock lock(g_csCurrentMode);
    const BYTE b = 1;
    DPN_BUFFER_DESC buf{1, &b};
    // Gives the host a message whose callback needs the mode lock held here. A restart that waited
    // for that callback without letting go of the lock would never return.
    ASSERT_EQ(DPNSUCCESS_PENDING, peer.SendTo(0, &buf, 1, 0, nullptr, nullptr, 0x28));
    EXPECT_EQ(DPN_OK, GAME_ReinitDirectPlay());
  }
  // The joiner stays connected through the restart and learns from this message that the old host
  // has gone.
  ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_HOST_MIGRATE, 1));
  // The mode saw the joiner arrive through the router.
  const std::vector<uint32_t> seen = [&] {
    plat::Lock lock(g_csCurrentMode);
    return mode.m_vIds;
  }();
  EXPECT_NE(std::find(seen.begin(), seen.end(), DPN_MSGID_CREATE_PLAYER), seen.end());
  peer.Close(0);
  NewLog();
  GAME_FreeDirectPlay();
  EXPECT_EQ(nullptr, g_pDPlayManager);
  {
    // mode is a local, so the global must let go of it before the test returns. The manager is
    // freed first, while the pointer is still valid for late callbacks.
    plat::Lock lock(g_csCurrentMode);
    g_pCurrentMode = nullptr;
  }
}

}  // namespace
