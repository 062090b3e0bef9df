// The after-battle screen's network notices: a player who leaves and a host that changes are
// noted by name, only for players the session knows; without a session manager nothing happens.
#include <gtest/gtest.h>

#include "afterbattle/AfterBattleTestSupport.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"

namespace {

// The player records are locals that the screen's list points to, so the screen is reset at the
// end of the test, before they go out of scope.
TEST_F(AfterBattleTest, NoticesNameKnownPlayersWhoLeaveAndTheNewHost) {
  CMultiPlayerInfo local, other;
  local.m_dwPlayerID = 7;
  other.m_dwPlayerID = 9;
  other.m_pPeerInfo = new plat::DPN_PLAYER_INFO;
  other.m_pPeerInfo->pwszName = u"Rurik";
  std::unique_ptr<CAfbtInfo> info = BareRecord(AFBT_BATTLE_MULTIPLAYER, true);
  info->m_multiSetupInfo.m_listHumanPlayers.m_lstRecords = {&local, &other};
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  CMultiPlayerInfoList& players = screen.m_pAfbtInfo->m_multiSetupInfo.m_listHumanPlayers;

  // No session manager is set yet, so the message is refused with E_FAIL and player 9 stays in the
  // list.
  plat::DPNMSG_DESTROY_PLAYER gone;
  gone.dpnidPlayer = 9;
  EXPECT_EQ(screen.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), E_FAIL);
  EXPECT_TRUE(screen.m_listNotices.empty());

  CDPlayManager manager;
  manager.m_dwLocalPlayerID = 7;
  // Declared after the manager, so the global pointer is restored before the manager itself is
  // destroyed.
  ScopedValue<CDPlayManager*> inUse(g_pDPlayManager, &manager);
  const std::u16string left = DLG_GetTextBlock(5808)->GetText();
  EXPECT_EQ(screen.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), 0);
  ASSERT_EQ(screen.m_listNotices.size(), 1u);
  EXPECT_EQ(screen.m_listNotices.back(), u"Rurik\n" + left + u"\n");
  // The leaver is also taken off the list, which leaves the local player alone.
  EXPECT_EQ(players.GetCount(), 1);
  // A player the session does not know, and the local player, leave no notice.
  gone.dpnidPlayer = 11;
  EXPECT_EQ(screen.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), 0);
  gone.dpnidPlayer = 7;
  EXPECT_EQ(screen.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), 0);
  EXPECT_EQ(screen.m_listNotices.size(), 1u);
  // The local player's own departure removes his record although it adds no notice, so the list is
  // now empty.
  EXPECT_EQ(players.GetCount(), 0);

  plat::DPNMSG_HOST_MIGRATE host;
  // Player 12 is not in the list, so the notice is the plain text 5800 without a name, and the
  // local player does not become host.
  host.dpnidNewHost = 12;
  EXPECT_EQ(screen.HandleNetworkMessage(nullptr, plat::DPN_MSGID_HOST_MIGRATE, &host), 0);
  EXPECT_EQ(screen.m_listNotices.back(), std::u16string(DLG_GetTextBlock(5800)->GetText()) + u"\n");
  EXPECT_FALSE(manager.m_bIsHost);
  // 7 is the local player's ID, so the manager becomes host and a different text is used, this one
  // without a line break at its end.
  host.dpnidNewHost = 7;
  EXPECT_EQ(screen.HandleNetworkMessage(nullptr, plat::DPN_MSGID_HOST_MIGRATE, &host), 0);
  EXPECT_TRUE(manager.m_bIsHost);
  EXPECT_EQ(screen.m_listNotices.back(), std::u16string(DLG_GetTextBlock(5801)->GetText()));
  // One notice for the leaver and two for the host changes.
  EXPECT_EQ(screen.m_listNotices.size(), 3u);
  m_pScreen.reset();
}

}  // namespace
