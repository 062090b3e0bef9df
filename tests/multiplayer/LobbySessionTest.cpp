// One lobby hosting a real session on 127.0.0.1 against a scripted second peer of the session
// layer: the host's lists reach the joining peer, acknowledgements come back for what is valid and
// not for what is not, a chat of exactly 200 characters is taken, and a third peer is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine2d/text/FontManager.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "shell/GameNetwork.h"
#include "support/PeerRecorder.h"
#include "support/SampleSet.h"
#include "support/SessionWire.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

using plat::DirectPlay8Peer;

class LobbySessionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    CopySampleSet(m_dir.Path(), {"Brask"});
    g_pRenderer = &m_renderer;
  }
  void TearDown() override {
    GAME_FreeDirectPlay();
    {
      plat::Lock lock(g_csCurrentMode);
      g_pCurrentMode = nullptr;
    }
    if (m_pLobby) {
      delete m_pLobby->m_pInterModeData; m_pLobby->m_pInterModeData = nullptr;  // the shell's to delete
      m_pLobby->m_pInterModeData = nullptr;
    }
    m_pLobby.reset();  // after the session: no callback reaches it any more
    g_pRenderer = nullptr;
  }

  // Runs the lobby's frames until the predicate holds (at most 5 s).
  static bool Pump(CDDModeMultiSetup& lobby, const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      lobby.SpecificAction();
      if (done()) return true;
      plat::Sleep(10);
    }
    return false;
  }

  static bool HasMessage(PeerRecorder& rec, const std::vector<uint8_t>& prefix) {
    for (const RecordedMessage& m : rec.Of(plat::DPN_MSGID_RECEIVE))
      if (m.data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), m.data.begin())) return true;
    return false;
  }

  static HRESULT Connect(DirectPlay8Peer& peer, PeerRecorder& rec, uint32_t port) {
    EXPECT_EQ(plat::DPN_OK, peer.Initialize(&rec, PeerRecorder::Handler, 0));
    plat::DPN_APPLICATION_DESC d;
    d.guidApplication = DPLAY_APPLICATION_GUID;
    plat::DirectPlay8Address* a = wire::LoopbackAddress(port);
    const HRESULT hr = peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
    a->Release();
    return hr;
  }

  static void Send(DirectPlay8Peer& peer, const std::vector<uint8_t>& bytes) {
    plat::DPN_BUFFER_DESC b;
    b.dwBufferSize = static_cast<DWORD>(bytes.size());
    b.pBufferData = const_cast<BYTE*>(bytes.data());
    peer.SendTo(plat::DPNID_ALL_PLAYERS_GROUP, &b, 1, 0, nullptr, nullptr,
                plat::DPNSEND_GUARANTEED | plat::DPNSEND_NOLOOPBACK);
  }

  CTestRenderer m_renderer;
  std::unique_ptr<CDDModeMultiSetup> m_pLobby;
};

TEST_F(LobbySessionTest, HostLobbyAgainstAScriptedPeer) {
  ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
  auto* pSetup = new CMultiSetupInfo;
  pSetup->m_bIsHost = true;
  pSetup->m_GameInfo.m_nGold = 5000;
  std::u16string(u"Host").copy(pSetup->m_szPlayerName, 4);
  pSetup->m_szPort[0] = u'0';  // any free port
  m_pLobby = std::make_unique<CDDModeMultiSetup>(pSetup);
  CDDModeMultiSetup& lobby = *m_pLobby;
  {
    plat::Lock lock(g_csCurrentMode);
    g_pCurrentMode = &lobby;
  }
  ASSERT_EQ(lobby.Init(), 0);
  ASSERT_FALSE(lobby.m_bHostFailed);
  ASSERT_NE(lobby.m_pLocalPlayer, nullptr);
  EXPECT_EQ(lobby.LocalSlot(), 0);
  const uint32_t port = g_pDPlayManager->m_pDPPeer->GetHostPort();

  PeerRecorder rec;
  DirectPlay8Peer peer;
  ASSERT_EQ(Connect(peer, rec, port), plat::DPNSUCCESS_PENDING);
  ASSERT_TRUE(rec.WaitForCount(plat::DPN_MSGID_CONNECT_COMPLETE, 1));
  ASSERT_EQ(rec.Of(plat::DPN_MSGID_CONNECT_COMPLETE)[0].hr, plat::DPN_OK);
  // The host tells the newcomer the players, the computer players and the closed slots.
  ASSERT_TRUE(Pump(lobby, [&] {
    return HasMessage(rec, {LOBBY_MSG_HUMANS}) && HasMessage(rec, {LOBBY_MSG_COMPUTERS}) &&
           HasMessage(rec, {LOBBY_MSG_CLOSED});
  }));
  EXPECT_EQ(lobby.m_listHumanPlayers.GetCount(), 2);
  EXPECT_FALSE(lobby.AnswersEnumQuery());

  // A valid acknowledgement counts; a malformed one is dropped.
  Send(peer, {LOBBY_MSG_ACK, LOBBY_MSG_HUMANS});
  Send(peer, {LOBBY_MSG_ACK, LOBBY_MSG_COMPUTERS, 0});
  ASSERT_TRUE(Pump(lobby, [&] { return lobby.m_abAckReceived[1][1] && lobby.m_nDroppedMessages == 1; }));
  EXPECT_FALSE(lobby.m_abAckReceived[0][1]);

  // A chat line of exactly 200 characters is acknowledged and shown.
  std::vector<uint8_t> chat(LOBBY_CHAT_BYTES, 0);
  chat[0] = LOBBY_MSG_CHAT;
  for (int i = 0; i < 200; ++i) chat[1 + 2 * i] = 'z';
  Send(peer, chat);
  ASSERT_TRUE(Pump(lobby, [&] { return HasMessage(rec, {LOBBY_MSG_ACK, LOBBY_MSG_CHAT}); }));
  EXPECT_NE(lobby.m_strChat.find(std::u16string(200, u'z')), std::u16string::npos);
  // A start from a client is refused unacknowledged.
  Send(peer, {LOBBY_MSG_START});
  ASSERT_TRUE(Pump(lobby, [&] { return lobby.m_nDroppedMessages == 2; }));
  EXPECT_FALSE(lobby.m_bStartAgreed);
  EXPECT_FALSE(HasMessage(rec, {LOBBY_MSG_ACK, LOBBY_MSG_START}));

  // Both slots are taken: a third peer is turned away.
  PeerRecorder rec3;
  DirectPlay8Peer third;
  (void)Connect(third, rec3, port);
  ASSERT_TRUE(rec3.WaitForCount(plat::DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_NE(rec3.Of(plat::DPN_MSGID_CONNECT_COMPLETE)[0].hr, plat::DPN_OK);
  third.Close(0);
  peer.Close(0);
  // The departure reaches the lobby.
  ASSERT_TRUE(Pump(lobby, [&] { return lobby.m_listHumanPlayers.GetCount() == 1; }));
  // The session ends while the lobby is still current: its own player leaves through it.
  GAME_FreeDirectPlay();
  {
    plat::Lock lock(g_csCurrentMode);
    g_pCurrentMode = nullptr;
  }
  EXPECT_EQ(lobby.m_listHumanPlayers.GetCount(), 0);
}

}  // namespace
