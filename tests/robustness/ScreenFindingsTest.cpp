// What a peer once did to the screens that take its messages: a player record lost to the lobby.
// Each is kept with what must happen to it now.

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "robustness/Damage.h"
#include "support/TempWorkDir.h"

namespace {

CMultiPlayerInfo* NewPlayer(int32_t id, int32_t slot, uint32_t flags) {
  auto* r = new CMultiPlayerInfo;
  r->m_dwPlayerID = id;
  r->m_nSlot = slot;
  r->m_pPeerInfo = new plat::DPN_PLAYER_INFO;
  r->m_pPeerInfo->dwPlayerFlags = flags;
  r->m_pPeerInfo->pwszName = u"Peer";
  return r;
}

// A lobby message with the army of one general of the slot's id range.
std::vector<uint8_t> ArmyMessage(int32_t nSlot) {
  CPersonList army;
  auto* p = new CPerson;
  p->m_nID = CDDModeMultiSetup::ArmyIdBase(nSlot);
  army.m_lstPersons.push_back(p);
  const int n = army.GetSerializedSize();
  std::vector<uint8_t> bytes(1 + static_cast<size_t>(n));
  bytes[0] = LOBBY_MSG_ARMY;
  army.SaveToBuffer(bytes.data() + 1, n);
  army.Clear(true);
  return bytes;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    plat::Sleep(10);
  }
  return false;
}

// A host's lobby without a session: its own record and the record of the peer in slot 1. A
// session manager without a session takes its acknowledgements (and sends nothing).
struct HostLobby {
  HostLobby() {
    g_pDPlayManager = &manager;
    lobby.m_setupInfo.m_bIsHost = true;
    lobby.m_pLocalPlayer = NewPlayer(0, 0, plat::DPNPLAYER_LOCAL | plat::DPNPLAYER_HOST);
    pPeer = NewPlayer(7, 1, 0);
    lobby.m_listHumanPlayers.m_lstRecords = {lobby.m_pLocalPlayer, pPeer};
  }
  ~HostLobby() {
    lobby.m_listHumanPlayers.Clear(true);
    delete lobby.m_pInterModeData;
    lobby.m_pInterModeData = nullptr;
    g_pDPlayManager = nullptr;
  }
  // The session layer reports that the peer left.
  void PeerLeaves() {
    plat::DPNMSG_DESTROY_PLAYER msg;
    msg.pvPlayerContext = pPeer;
    lobby.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &msg);
  }
  int32_t Holds() {
    plat::Lock lock(lobby.m_csPlayers);
    return pPeer->m_nRefCount;
  }

  CDPlayManager manager;
  CDDModeMultiSetup lobby{nullptr};
  CMultiPlayerInfo* pPeer;
};

class ScreenFindingsTest : public WorkDirTest {};

// A peer that left while the lobby handled one of its messages kept its record (88 bytes) for
// good: the message let go of its hold without deleting, and the leave deleted only when its own
// release was the last. Whoever lets go last deletes the record now, once.
TEST_F(ScreenFindingsTest, APlayerWhoLeavesWhileHisMessageIsHandledIsDeletedOnce) {
  const std::vector<uint8_t> army = ArmyMessage(1);
  {
    HostLobby host;
    robustness::WatchBlock(host.pPeer);
    std::thread handling;
    {
      // The message stops at the armies' lock, holding the sender's record.
      plat::Lock armies(host.lobby.m_csArmies);
      handling = std::thread([&] {
        EXPECT_TRUE(host.lobby.ProcessMessage(army.data(), static_cast<uint32_t>(army.size()), 7));
      });
      ASSERT_TRUE(WaitFor([&] { return host.Holds() == 2; }));
      host.PeerLeaves();
      EXPECT_EQ(host.lobby.m_listHumanPlayers.GetCount(), 1);
      EXPECT_FALSE(robustness::BlockReleased()) << "the message still holds the record";
    }
    handling.join();
    EXPECT_TRUE(robustness::BlockReleased()) << "the message let go last";
  }
  {
    // The message is handled before the peer leaves: the leave lets go last.
    HostLobby host;
    robustness::WatchBlock(host.pPeer);
    EXPECT_TRUE(host.lobby.ProcessMessage(army.data(), static_cast<uint32_t>(army.size()), 7));
    EXPECT_EQ(host.Holds(), 1);
    EXPECT_FALSE(robustness::BlockReleased());
    host.PeerLeaves();
    EXPECT_TRUE(robustness::BlockReleased());
  }
}

}  // namespace
