// The lobby's protocol on the main thread: what a remote player may say, what malformed or
// unauthorised messages do (nothing), acknowledgements and resends on a stepped clock, the army id
// ranges, colour stepping, team checks and the start wait; and the multiplayer screens' input
// checks (battlefield names, ports, entry limits, gold, battlefield paging, attack hours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogTestSupport.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/DDModeMultiConnect.h"
#include "multiplayer/DDModeMultiCreateGame.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/MultiArmyRecord.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/records/MultiplayerGameInfo.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/Variants.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

std::vector<uint8_t> Message(uint8_t nType, const std::function<int(void*, int)>& save, int nSize) {
  std::vector<uint8_t> bytes(1 + static_cast<size_t>(nSize));
  bytes[0] = nType;
  save(bytes.data() + 1, nSize);
  return bytes;
}

std::vector<uint8_t> PlayersMessage(uint8_t nType, const std::vector<CMultiPlayerInfo*>& records) {
  CMultiPlayerInfoList list;
  for (CMultiPlayerInfo* r : records) list.m_lstRecords.push_back(r);
  const int n = list.GetSerializedSize();
  auto bytes = Message(nType, [&](void* p, int k) { list.SaveToBuffer(p, k); return 0; }, n);
  list.Clear(false);
  return bytes;
}

std::vector<uint8_t> ArmyMessage(const std::vector<int32_t>& ids) {
  CPersonList army;
  for (int32_t id : ids) {
    auto* p = new CPerson;
    p->m_nID = id;
    army.m_lstPersons.push_back(p);
  }
  const int n = army.GetSerializedSize();
  auto bytes = Message(LOBBY_MSG_ARMY, [&](void* p, int k) { army.SaveToBuffer(p, k); return 0; }, n);
  army.Clear(true);
  return bytes;
}

CMultiPlayerInfo* NewPlayer(int32_t id, int32_t slot, uint32_t flags, int32_t colour) {
  auto* r = new CMultiPlayerInfo;
  r->m_dwPlayerID = id;
  r->m_nSlot = slot;
  r->m_nColour = colour;
  r->m_pPeerInfo = new plat::DPN_PLAYER_INFO;
  r->m_pPeerInfo->dwPlayerFlags = flags;
  r->m_pPeerInfo->pwszName = u"Peer";
  return r;
}

// A lobby without a session: the local player (id 0, the session layer's "no manager" id) and one
// remote player, the lists and armies as the network would have left them.
struct TestLobby : CDDModeMultiSetup {
  explicit TestLobby(bool bHost) : CDDModeMultiSetup(nullptr) {
    m_setupInfo.m_bIsHost = bHost;
    m_setupInfo.m_GameInfo.m_nGold = 5000;
    m_nGold = 5000;
    m_pLocalPlayer = NewPlayer(0, bHost ? 0 : 1, plat::DPNPLAYER_LOCAL | (bHost ? plat::DPNPLAYER_HOST : 0), 4);
    m_pRemote = NewPlayer(7, bHost ? 1 : 0, bHost ? 0 : plat::DPNPLAYER_HOST, 0);
    m_pRemote->m_nTeam = 1;
    m_listHumanPlayers.m_lstRecords = {m_pLocalPlayer, m_pRemote};
    m_listUsedColours.AddTail(4);
    m_listUsedColours.AddTail(0);
  }
  ~TestLobby() override {
    m_listHumanPlayers.Clear(true);
    if (m_pInterModeData) {
      delete m_pInterModeData;
      m_pInterModeData = nullptr;
    }
  }
  // Everything a message may change, as text.
  std::string State() {
    std::string s;
    for (auto* pList : {&m_listHumanPlayers, &m_listComputerPlayers})
      for (const CMultiPlayerInfo* r : pList->m_lstRecords)
        s += std::to_string(r->m_dwPlayerID) + "/" + std::to_string(r->m_nSlot) + "/" + std::to_string(r->m_nColour) +
             "/" + std::to_string(r->m_nTeam) + "/" + std::to_string(r->m_bReady) + "/" +
             std::to_string(r->m_nNationID) + ";";
    for (int32_t v : m_listClosedSlots.m_lstValues) s += "c" + std::to_string(v);
    for (const CPersonList& a : m_aSlotArmies) s += "a" + std::to_string(a.m_lstPersons.size());
    for (int32_t v : m_listUsedColours.m_lstValues) s += "u" + std::to_string(v);
    s += m_bStartAgreed ? "S" : "-";
    s += std::string(m_strChat.begin(), m_strChat.end());
    return s;
  }
  bool Receive(const std::vector<uint8_t>& bytes, uint32_t from = 7) {
    return ProcessPendingMessage(bytes.data(), static_cast<uint32_t>(bytes.size()), from);
  }
  CMultiPlayerInfo* m_pRemote;
};

// A screen as a test owns it: the hand-over record is the shell's to delete.
template <class TMode>
struct Owned : TMode {
  Owned() : TMode(nullptr) {}
  ~Owned() override {
    delete this->m_pInterModeData;
    this->m_pInterModeData = nullptr;
  }
};

class LobbyTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    plat::SetTestClock(100000);
  }
  void TearDown() override { plat::ReleaseTestClock(); }
};

TEST_F(LobbyTest, ClientMayChangeOnlyItsOwnChoices) {
  TestLobby lobby(true);
  // The client readies itself, takes team 0, colour 8 and nation 3.
  CMultiPlayerInfo own, host;
  own.m_dwPlayerID = 7, own.m_nSlot = 1, own.m_bReady = true, own.m_nTeam = 0, own.m_nColour = 8,
  own.m_nNationID = 3;
  host.m_dwPlayerID = 0, host.m_nSlot = 0, host.m_nColour = 9, host.m_bReady = true;
  auto msg = PlayersMessage(LOBBY_MSG_HUMANS, {&own, &host});
  ASSERT_TRUE(lobby.Receive(msg));
  EXPECT_TRUE(lobby.m_pRemote->m_bReady);
  EXPECT_EQ(lobby.m_pRemote->m_nColour, 8);
  EXPECT_EQ(lobby.m_pRemote->m_nNationID, 3);
  // The host's record is not the client's to change.
  EXPECT_EQ(lobby.m_pLocalPlayer->m_nColour, 4);
  EXPECT_FALSE(lobby.m_pLocalPlayer->m_bReady);
  EXPECT_TRUE(lobby.m_listUsedColours.Contains(8));
  EXPECT_FALSE(lobby.m_listUsedColours.Contains(0));
  // Nor may it move itself to another slot.
  own.m_nSlot = 0;
  host.m_nSlot = 1;
  const std::string before = lobby.State();
  EXPECT_FALSE(lobby.Receive(PlayersMessage(LOBBY_MSG_HUMANS, {&own, &host})));
  EXPECT_EQ(lobby.State(), before);
}

TEST_F(LobbyTest, HostGivesTheClientItsSlotAndLists) {
  TestLobby lobby(false);
  lobby.m_pLocalPlayer->m_nSlot = -1;
  lobby.m_pLocalPlayer->m_nColour = -1;
  CMultiPlayerInfo host, client;
  host.m_dwPlayerID = 7, host.m_nSlot = 0, host.m_nColour = 4, host.m_nTeam = 0;
  client.m_dwPlayerID = 0, client.m_nSlot = 1, client.m_nColour = 0, client.m_nTeam = 0, client.m_nNationID = 5;
  ASSERT_TRUE(lobby.Receive(PlayersMessage(LOBBY_MSG_HUMANS, {&host, &client})));
  EXPECT_EQ(lobby.LocalSlot(), 1);
  EXPECT_EQ(lobby.m_pLocalPlayer->m_nColour, 0);
  EXPECT_EQ(lobby.m_pLocalPlayer->m_nNationID, 12);  // its own choice stays
  EXPECT_EQ(lobby.m_pRemote->m_nColour, 4);
  // A computer player and a closed slot from the host.
  CMultiPlayerInfo computer;
  computer.m_nSlot = 1, computer.m_nColour = 9, computer.m_bReady = true;
  lobby.m_listHumanPlayers.m_lstRecords.remove(lobby.m_pLocalPlayer);
  ASSERT_TRUE(lobby.Receive(PlayersMessage(LOBBY_MSG_COMPUTERS, {&computer})));
  lobby.m_listHumanPlayers.m_lstRecords.push_back(lobby.m_pLocalPlayer);
  ASSERT_EQ(lobby.m_listComputerPlayers.GetCount(), 1);
  EXPECT_TRUE(lobby.m_listUsedColours.Contains(9));
  CIntList closed;
  closed.AddTail(1);
  const int n = closed.GetSerializedSize();
  auto bytes = Message(LOBBY_MSG_CLOSED, [&](void* p, int k) { closed.CopyToBuffer(p, k); return 0; }, n);
  ASSERT_TRUE(lobby.Receive(bytes));
  EXPECT_TRUE(lobby.m_listClosedSlots.Contains(1));
}

TEST_F(LobbyTest, MalformedAndUnauthorisedMessagesChangeNothing) {
  CMultiPlayerInfo own;
  own.m_dwPlayerID = 7, own.m_nSlot = 1, own.m_bReady = true;
  const auto humans = PlayersMessage(LOBBY_MSG_HUMANS, {&own});
  CMultiPlayerInfo computer;
  computer.m_nSlot = 1;
  const auto computers = PlayersMessage(LOBBY_MSG_COMPUTERS, {&computer});
  CMultiPlayerInfo r1, r2, r3;
  r1.m_dwPlayerID = 7, r1.m_nSlot = 1;
  r2.m_dwPlayerID = 8, r3.m_dwPlayerID = 9;
  auto mutate = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
  };
  CMultiPlayerInfo badColour, badTeam, badNation, badSlot;
  for (CMultiPlayerInfo* p : {&badColour, &badTeam, &badNation, &badSlot}) p->CopyFrom(own);
  badColour.m_nColour = 18;
  badTeam.m_nTeam = 2;
  badNation.m_nNationID = 14;  // not in this variant's cycle
  badSlot.m_nSlot = 2;
  std::vector<uint8_t> chat(LOBBY_CHAT_BYTES, 'a');
  chat[0] = LOBBY_MSG_CHAT;
  struct Case {
    const char* pszName;
    std::vector<uint8_t> bytes;
    uint32_t from;
  };
  std::vector<Case> cases = {
      {"unknown type", {99}, 7},
      {"ack too long", {LOBBY_MSG_ACK, 1, 0}, 7},
      {"ack of no lobby type", {LOBBY_MSG_ACK, 5}, 7},
      {"start too long", {LOBBY_MSG_START, 0}, 7},
      {"start from a client", {LOBBY_MSG_START}, 7},
      {"computers from a client", computers, 7},
      {"humans from a stranger", humans, 42},
      {"humans from the local player", humans, 0},
      {"three humans", PlayersMessage(LOBBY_MSG_HUMANS, {&r1, &r2, &r3}), 7},
      {"colour 18", PlayersMessage(LOBBY_MSG_HUMANS, {&badColour}), 7},
      {"team 2", PlayersMessage(LOBBY_MSG_HUMANS, {&badTeam}), 7},
      {"unknown nation", PlayersMessage(LOBBY_MSG_HUMANS, {&badNation}), 7},
      {"slot 2", PlayersMessage(LOBBY_MSG_HUMANS, {&badSlot}), 7},
      {"count beyond the bytes", mutate(humans, 5, 0x40), 7},
      {"chat one byte short", std::vector<uint8_t>(chat.begin(), chat.end() - 1), 7},
      {"army of 13", ArmyMessage(std::vector<int32_t>(13, 150000)), 7},
      {"army in the other slot's ids", ArmyMessage({100001}), 7},
      {"army with one id twice", ArmyMessage({150001, 150001}), 7},
  };
  for (size_t cut = 1; cut < humans.size(); ++cut)
    cases.push_back({"humans cut", std::vector<uint8_t>(humans.begin(), humans.begin() + static_cast<long>(cut)), 7});
  const auto army = ArmyMessage({150000, 150001});
  for (size_t cut = 1; cut < army.size(); cut += 7)
    cases.push_back({"army cut", std::vector<uint8_t>(army.begin(), army.begin() + static_cast<long>(cut)), 7});
  for (const Case& c : cases) {
    TestLobby lobby(true);
    const std::string before = lobby.State();
    EXPECT_FALSE(lobby.Receive(c.bytes, c.from)) << c.pszName;
    EXPECT_EQ(lobby.State(), before) << c.pszName;
    EXPECT_EQ(lobby.m_nDroppedMessages, 1) << c.pszName;
  }
  // The whole army and a chat without terminator are taken; the chat is cut at 200 characters.
  TestLobby lobby(true);
  EXPECT_TRUE(lobby.Receive(army));
  EXPECT_EQ(lobby.m_aSlotArmies[1].m_lstPersons.size(), 2u);
  EXPECT_TRUE(lobby.Receive(chat));
  EXPECT_NE(lobby.m_strChat.find(u"\"" + std::u16string(200, u'\x6161') + u"\""), std::u16string::npos);
}

TEST_F(LobbyTest, AcknowledgedMessagesStopAndOthersAreResentEveryFiveSeconds) {
  TestLobby lobby(true);
  lobby.SendHumanPlayers(-1);
  lobby.SendComputerPlayers(-1);
  const uint32_t t0 = plat::GetTime();
  EXPECT_EQ(lobby.m_adwSentTime[1][1], t0);
  EXPECT_EQ(lobby.m_adwSentTime[1][0], t0);  // both slots, though only slot 1 is remote
  ASSERT_TRUE(lobby.Receive({LOBBY_MSG_ACK, LOBBY_MSG_HUMANS}));
  EXPECT_TRUE(lobby.m_abAckReceived[1][1]);
  plat::StepTestClock(4999);
  lobby.Resend(plat::GetTime());
  EXPECT_EQ(lobby.m_adwSentTime[0][1], t0);
  plat::StepTestClock(1);
  lobby.Resend(plat::GetTime());
  EXPECT_EQ(lobby.m_adwSentTime[0][1], t0 + 5000);  // the unacknowledged list again
  EXPECT_EQ(lobby.m_adwSentTime[1][1], t0);         // the acknowledged one not
  EXPECT_EQ(lobby.m_adwSentTime[0][0], t0);         // nobody remote holds slot 0
  // Armies are resent only while the start is agreed, and an empty army is never sent.
  lobby.SendArmy(-1);
  EXPECT_EQ(lobby.m_adwSentTime[3][1], 0xFFFFFFFFu);
}

TEST_F(LobbyTest, ThirdPeerAndEnumerationAreRefusedWhenTheSlotsAreFull) {
  TestLobby lobby(true);
  EXPECT_FALSE(lobby.AnswersEnumQuery());
  lobby.m_listHumanPlayers.m_lstRecords.remove(lobby.m_pRemote);
  EXPECT_TRUE(lobby.AnswersEnumQuery());
  lobby.m_listClosedSlots.AddTail(1);
  EXPECT_FALSE(lobby.AnswersEnumQuery());
  lobby.m_listHumanPlayers.m_lstRecords.push_back(lobby.m_pRemote);
}

TEST_F(LobbyTest, ColoursSkipTheBraskSetAndNationsCycle) {
  TestLobby lobby(true);
  lobby.m_listUsedColours.m_lstValues = {0, 1};
  EXPECT_EQ(lobby.NextFreeColour(0), 3);  // 2 is stepped over
  EXPECT_EQ(lobby.PreviousFreeColour(1), 17);
  lobby.m_listUsedColours.m_lstValues.clear();
  for (int c = 0; c < 18; ++c) lobby.m_listUsedColours.AddTail(c);
  const int32_t c = lobby.NextFreeColour(5);
  EXPECT_TRUE(lobby.m_listUsedColours.Contains(c));  // all taken: one in use comes back
  EXPECT_EQ(CDDModeMultiSetup::NextNation(13), 25);
  EXPECT_EQ(CDDModeMultiSetup::NextNation(22), 1);
  EXPECT_EQ(CDDModeMultiSetup::PreviousNation(16), 25);
  EXPECT_EQ(CDDModeMultiSetup::PreviousNation(1), 22);
  EXPECT_EQ(CDDModeMultiSetup::NextNation(99), 1);
}

TEST_F(LobbyTest, StartNeedsTwoTeamsArmiesAndBothArmiesExchanged) {
  TestLobby lobby(true);
  // Both on team 0: no start.
  lobby.m_pRemote->m_nTeam = 0;
  EXPECT_TRUE(lobby.CheckTeams());
  lobby.m_pRemote->m_nTeam = 1;
  EXPECT_FALSE(lobby.CheckTeams());
  // Ready and Start are refused with an empty army.
  EXPECT_FALSE(lobby.SetLocalReady(true));
  lobby.PressStart();
  EXPECT_FALSE(lobby.m_bStartAgreed);
  // With an army the host starts and waits for the other's army and acknowledgement.
  lobby.m_listArmy.m_lstPersons.push_back(new CPerson);
  lobby.m_listArmy.m_lstPersons.back()->m_nID = CDDModeMultiSetup::ArmyIdBase(0);
  lobby.m_pLocalPlayer->m_bReady = lobby.m_pRemote->m_bReady = true;
  lobby.PressStart();
  ASSERT_TRUE(lobby.m_bStartAgreed);
  EXPECT_FALSE(lobby.AnswersEnumQuery());
  lobby.StartWait(plat::GetTime());
  EXPECT_FALSE(lobby.m_bModeChangeSignalled);
  ASSERT_TRUE(lobby.Receive(ArmyMessage({150000})));
  lobby.StartWait(plat::GetTime());
  EXPECT_FALSE(lobby.m_bModeChangeSignalled);
  ASSERT_TRUE(lobby.Receive({LOBBY_MSG_ACK, LOBBY_MSG_ARMY}));
  lobby.StartWait(plat::GetTime());
  EXPECT_TRUE(lobby.m_bModeChangeSignalled);
  lobby.m_listArmy.Clear(true);
}

TEST_F(LobbyTest, StartWaitRunsOut) {
  TestLobby lobby(true);
  lobby.m_listArmy.m_lstPersons.push_back(new CPerson);
  lobby.m_pLocalPlayer->m_bReady = lobby.m_pRemote->m_bReady = true;
  lobby.PressStart();
  ASSERT_TRUE(lobby.m_bStarting);
  plat::StepTestClock(LOBBY_START_WAIT_MS);
  // LeaveSession deletes the records it takes from the lists: the fixture must not again.
  lobby.StartWait(plat::GetTime());
  EXPECT_TRUE(lobby.m_bModeChangeSignalled);
  EXPECT_EQ(lobby.m_pInterModeData->m_nNextMode, 13);
  lobby.m_listArmy.Clear(true);
}

std::string FileBytes(const char* pszPath) {
  std::ifstream in(pszPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(LobbyTest, PresetArmiesHaveDisjointIdsAndBothPeersWriteTheSamePersonsFile) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  TestLobby host(true), client(false);
  for (TestLobby* p : {&host, &client}) {
    p->ReadCampaign();
    ASSERT_NE(p->m_pCampaign, nullptr);
    p->RefillCapitalTroops();
    p->FillAvailableGenerals();
    ASSERT_FALSE(p->m_listAvailableGenerals.m_lstPersons.empty());
    p->CreatePresetArmy();
    ASSERT_FALSE(p->m_listArmy.m_lstPersons.empty());
    EXPECT_LE(p->m_listArmy.m_lstPersons.size(), 12u);
    int nPaid = 0;
    for (const auto& [id, cost] : p->m_mapGeneralCost) nPaid += cost;
    EXPECT_EQ(p->m_mapGeneralCost.size(), p->m_listArmy.m_lstPersons.size());
    EXPECT_EQ(p->m_nGold, std::max(0, 5000 - nPaid));
    // Every general serves under the leader, and the leader is one of them.
    const CPerson* pLeader = p->m_listArmy.FindById(p->m_nLeaderID);
    ASSERT_NE(pLeader, nullptr);
    EXPECT_EQ(pLeader->m_nSuperiorID, -1);
    // Historical generals are copies of distinct campaign persons of the nation and say which;
    // the rest are random characters of the nation.
    std::set<int32_t> sources;
    for (const CPerson* g : p->m_listArmy.m_lstPersons) {
      if (g != pLeader) {
        EXPECT_EQ(g->m_nSuperiorID, p->m_nLeaderID);
      }
      EXPECT_EQ(g->m_nNationID, p->m_pLocalPlayer->m_nNationID);
      if (g->m_nSourceID == -1) continue;
      const CPerson* pSource = p->m_pCampaign->m_personList.FindById(g->m_nSourceID);
      ASSERT_NE(pSource, nullptr) << g->m_nSourceID;
      EXPECT_NE(pSource, g);
      EXPECT_TRUE(sources.insert(g->m_nSourceID).second);
    }
    EXPECT_FALSE(sources.empty());
  }
  // The same nation's generals, yet no id is shared: each slot numbers from its own range.
  for (const CPerson* a : host.m_listArmy.m_lstPersons)
    for (const CPerson* b : client.m_listArmy.m_lstPersons) EXPECT_NE(a->m_nID, b->m_nID);
  ASSERT_TRUE(client.Receive(host.BuildMessage(LOBBY_MSG_ARMY)));
  ASSERT_TRUE(host.Receive(client.BuildMessage(LOBBY_MSG_ARMY)));
  const std::string strPath = plat::ResolvePath(FILE_GetFileName(3733).c_str());
  ASSERT_TRUE(host.WriteBattlePersons());
  const std::string hostBytes = FileBytes(strPath.c_str());
  ASSERT_TRUE(client.WriteBattlePersons());
  EXPECT_FALSE(hostBytes.empty());
  EXPECT_EQ(FileBytes(strPath.c_str()), hostBytes);
  // Disbanding gives back all the gold.
  host.DisbandArmy();
  EXPECT_EQ(host.m_nGold, 5000);
  EXPECT_EQ(host.m_nLeaderID, -1);
}

TEST_F(LobbyTest, LeavingGoesBackByRoleAndADepartureAbortsTheStart) {
  {
    TestLobby host(true);
    std::u16string(u"Anna").copy(host.m_setupInfo.m_szPlayerName, 4);
    host.LeaveSession(host.IsLocalHost() ? 17 : 16);
    ASSERT_NE(host.m_pInterModeData, nullptr);
    EXPECT_EQ(host.m_pInterModeData->m_nNextMode, 17);
    auto* pCreate = dynamic_cast<CMultiCreateGameInfo*>(host.m_pInterModeData->m_pData);
    ASSERT_NE(pCreate, nullptr);
    EXPECT_EQ(std::u16string(pCreate->m_szPlayerName), u"Anna");
  }
  {
    TestLobby client(false);
    client.LeaveSession(client.IsLocalHost() ? 17 : 16);
    EXPECT_EQ(client.m_pInterModeData->m_nNextMode, 16);
  }
  TestLobby host(true);
  host.m_bStarting = true;
  host.m_bPlayerLeft = true;
  host.SpecificAction();
  ASSERT_NE(host.m_pInterModeData, nullptr);
  EXPECT_EQ(host.m_pInterModeData->m_nNextMode, 13);
}

TEST_F(LobbyTest, ConnectScreenListsAtMostAHundredAndRefusesWhatItCannotJoin) {
  Owned<CDDModeMultiConnect> connect;
  auto describe = [](const char* pszField, const char16_t* pszVersion) {
    CMultiplayerGameInfo info;
    info.m_strBattlefield.AssignText(pszField);
    info.m_strVersion.Assign(pszVersion);
    std::vector<uint8_t> bytes(static_cast<size_t>(info.GetSerializedSize()));
    info.SaveToBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
  };
  for (int i = 0; i < 120; ++i) {
    auto* pEntry = new CEnumeratedHost;
    pEntry->m_strSessionName = u"Game";
    pEntry->m_GameInfoBytes = describe("no_such_field", u"");
    connect.m_pHostList->push_back(pEntry);
  }
  connect.m_pHostList->front()->m_GameInfoBytes = describe("..", u"");
  (*std::next(connect.m_pHostList->begin()))->m_GameInfoBytes = describe("x", u"9.99");
  (*std::next(connect.m_pHostList->begin(), 2))->m_GameInfoBytes = {1, 2, 3};
  connect.m_bSearching = true;
  connect.FinishSearch();
  EXPECT_FALSE(connect.m_bSearching);
  ASSERT_EQ(connect.m_nHostCount, 100);
  EXPECT_STREQ(connect.RefusalOf(0), "LOCALTEXT_MULTIPLAY_NO_SUCH_BATTLEFIELD");
  EXPECT_STREQ(connect.RefusalOf(1), "LOCALTEXT_MULTIPLAY_NOT_SAME_VERSION");
  EXPECT_STREQ(connect.RefusalOf(2), "LOCALTEXT_MULTIPLAY_BAD_GAME_DESCRIPTION");
  EXPECT_FALSE(connect.SelectRow(1));
  EXPECT_EQ(connect.m_nSelectedID, -1);
  // Seven and more rows scroll one at a time, not past the last.
  EXPECT_EQ(connect.m_nFirstVisibleID, MCONN_FIRST_ROW);
  connect.ScrollRows(1);
  EXPECT_EQ(connect.m_nFirstVisibleID, MCONN_FIRST_ROW + 1);
  connect.ScrollRows(-2);
  EXPECT_EQ(connect.m_nFirstVisibleID, MCONN_FIRST_ROW + 1);
}

TEST_F(LobbyTest, BattlefieldNamesPortsAndEntryLimits) {
  for (const char* psz : {"..", "a/b", "a\\b", "c:x", "", "a.b", "../../etc/passwd"})
    EXPECT_FALSE(MULTI_IsUsableBattlefieldName(psz)) << psz;
  EXPECT_FALSE(MULTI_IsUsableBattlefieldName(std::string(65, 'a').c_str()));
  EXPECT_TRUE(MULTI_IsPlainBattlefieldName("bttl_data_Terrain-01 b"));
  EXPECT_FALSE(MULTI_IsUsableBattlefieldName("no_such_field"));
  uint32_t port = 0;
  EXPECT_TRUE(MULTI_ParsePort(u"", &port));
  EXPECT_EQ(port, 8080u);
  EXPECT_TRUE(MULTI_ParsePort(u"2300", &port));
  EXPECT_EQ(port, 2300u);
  EXPECT_FALSE(MULTI_ParsePort(u"65536", &port));
  EXPECT_FALSE(MULTI_ParsePort(u"999999999", &port));
  // Entry limits of the connect screen.
  Owned<CDDModeMultiConnect> connect;
  for (int i = 0; i < 25; ++i) (void)connect.TypeChar(MCONN_HOST_BOX, '1');
  EXPECT_EQ(std::u16string(connect.m_szHostIP).size(), 20u);
  EXPECT_FALSE(connect.TypeChar(MCONN_HOST_BOX, 'a'));
  for (int i = 0; i < 12; ++i) (void)connect.TypeChar(MCONN_PORT_BOX, '9');
  EXPECT_EQ(std::u16string(connect.m_szPort).size(), 9u);
  for (int i = 0; i < 12; ++i) (void)connect.TypeChar(MCONN_NAME_BOX, 'N');
  EXPECT_EQ(std::u16string(connect.m_szPlayerName).size(), 10u);
  // A 9-digit port is refused at the search: no search starts.
  EXPECT_FALSE(connect.StartSearch(0));
  EXPECT_FALSE(connect.m_bSearching);
  // Leaving writes the name file.
  std::filesystem::create_directories("Brask/data/cmn");
  ASSERT_NE(connect.SignalModeChange(13), nullptr);
  EXPECT_EQ(MULTI_ReadPlayerName(), u"NNNNNNNNNN");
}

// The connect screen's three plates carry labels; a click on one makes it take the typed text,
// which shows on it with the caret after it; Enter ends the entry and hides the caret.
TEST_F(LobbyTest, TheConnectPlatesAreLabelledAndShowTheTypedTextWithACaret) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  Owned<CDDModeMultiConnect> connect;
  ASSERT_EQ(connect.Init(), 0);
  CScene& s = *connect.m_pScene;
  auto shown = [&](int32_t nBlock) {
    const CTextBlock* p = s.GetTextBlock(nBlock);
    return p && !(p->m_dwFlags & RF_HIDDEN) && p->GetText() && p->GetText()[0];
  };
  auto send = [&](UINT nMessage, WPARAM w, const CPoint2i& pt) {
    connect.HandleMessage(nullptr, nMessage, w,
                          plat::MAKELPARAM(static_cast<uint16_t>(pt.m_nX), static_cast<uint16_t>(pt.m_nY)));
  };
  const CTextBlock* pCaret = s.GetTextBlock(MCONN_CARET_TEXT);
  ASSERT_NE(pCaret, nullptr);
  EXPECT_TRUE(pCaret->m_dwFlags & RF_HIDDEN) << "no plate takes text yet";
  const struct {
    int32_t nPlate, nText;
    const char* pszTyped;
  } plates[] = {{MCONN_HOST_BOX, 7, "127.0.0.1"}, {MCONN_PORT_BOX, 8, "2300"}, {MCONN_NAME_BOX, 9, "Aldo"}};
  for (const auto& c : plates) {
    const CDDSprite* pPlate = s.GetSprite(c.nPlate);
    ASSERT_NE(pPlate, nullptr);
    EXPECT_TRUE(shown(MCONN_FIRST_LABEL + c.nPlate - MCONN_HOST_BOX)) << c.nPlate;
    const CPoint2i ptMiddle(pPlate->m_nX + pPlate->m_nWidth / 2, pPlate->m_nY + pPlate->m_nHeight / 2);
    send(plat::WM_LBUTTONDOWN, 0, ptMiddle);
    send(plat::WM_LBUTTONUP, 0, ptMiddle);
    EXPECT_EQ(pPlate->GetColumn(), 1) << "the plate taking text shows it";
    for (const char* p = c.pszTyped; *p; ++p) send(plat::WM_CHAR, static_cast<WPARAM>(*p), {});
    const CTextBlock* pText = s.GetTextBlock(c.nText);
    ASSERT_TRUE(shown(c.nText)) << c.nPlate;
    EXPECT_EQ(std::u16string(pText->GetText()), std::u16string(c.pszTyped, c.pszTyped + std::strlen(c.pszTyped)));
    // The text lies on its plate, the caret after it.
    EXPECT_TRUE(pPlate->HitTest(CPoint2i(pText->m_nX, pText->m_nY + 2), true, false, false)) << c.nPlate;
    EXPECT_FALSE(pCaret->m_dwFlags & RF_HIDDEN);
    EXPECT_EQ(pCaret->m_nY, pText->m_nY);
    EXPECT_EQ(pCaret->m_nX, pText->m_nX + GAME_GetStringSize(pText->GetText(), FindOrLoadFont(g_FontManager,
                                                                                                 pText->m_nFontID), 0).m_nCX);
  }
  // The caret blinks while the plate takes text.
  const bool bShownBefore = !(pCaret->m_dwFlags & RF_HIDDEN);
  plat::SetTestClock(100000 + 600);
  (void)connect.SpecificAction();
  EXPECT_NE(!(pCaret->m_dwFlags & RF_HIDDEN), bShownBefore);
  send(plat::WM_CHAR, 13, {});
  EXPECT_TRUE(pCaret->m_dwFlags & RF_HIDDEN);
  EXPECT_EQ(s.GetSprite(MCONN_NAME_BOX)->GetColumn(), 0);
}

// The create-game screen's plates too: labelled, the one taking text pressed, the caret after the
// typed text; a click elsewhere lets go.
TEST_F(LobbyTest, TheCreateGamePlatesAreLabelledAndShowTheTypedTextWithACaret) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  Owned<CDDModeMultiCreateGame> create;
  ASSERT_EQ(create.Init(), 0);
  CScene& s = *create.m_pScene;
  auto send = [&](UINT nMessage, WPARAM w, const CPoint2i& pt) {
    create.HandleMessage(nullptr, nMessage, w,
                         plat::MAKELPARAM(static_cast<uint16_t>(pt.m_nX), static_cast<uint16_t>(pt.m_nY)));
  };
  const CTextBlock* pCaret = s.GetTextBlock(MCREATE_CARET_TEXT);
  ASSERT_NE(pCaret, nullptr);
  EXPECT_TRUE(pCaret->m_dwFlags & RF_HIDDEN);
  for (int32_t nPlate : {MCREATE_NAME_BOX, MCREATE_PORT_BOX, MCREATE_GOLD_BOX}) {
    // Its words come from the text table, which this copy of the set leaves out (the whole set's
    // are checked with the screen's other captions).
    const CTextBlock* pLabel = s.GetTextBlock(CDDModeMultiCreateGame::LabelOfField(nPlate));
    ASSERT_TRUE(pLabel && !(pLabel->m_dwFlags & RF_HIDDEN)) << nPlate;
    const CDDSprite* pPlate = s.GetSprite(nPlate);
    ASSERT_NE(pPlate, nullptr);
    EXPECT_EQ(pLabel->m_nY, pPlate->m_nY + 2);
    EXPECT_LT(pLabel->m_nX, pPlate->m_nX);
  }
  const CDDSprite* pName = s.GetSprite(MCREATE_NAME_BOX);
  const CPoint2i ptName(pName->m_nX + 10, pName->m_nY + pName->m_nHeight / 2);
  send(plat::WM_LBUTTONDOWN, 0, ptName);
  send(plat::WM_LBUTTONUP, 0, ptName);
  EXPECT_EQ(pName->GetColumn(), 1);
  const int nBefore = static_cast<int>(std::u16string(create.m_szSessionName).size());
  for (char c : std::string("Dusk")) send(plat::WM_CHAR, static_cast<WPARAM>(c), {});
  const CTextBlock* pText = s.GetTextBlock(CDDModeMultiCreateGame::TextOfField(MCREATE_NAME_BOX));
  ASSERT_NE(pText, nullptr);
  const std::u16string shown(pText->GetText());
  EXPECT_EQ(shown.size(), static_cast<size_t>(nBefore + 4));
  EXPECT_EQ(shown.substr(shown.size() - 4), u"Dusk");
  EXPECT_FALSE(pCaret->m_dwFlags & RF_HIDDEN);
  EXPECT_EQ(pCaret->m_nX, pText->m_nX + GAME_GetStringSize(pText->GetText(), FindOrLoadFont(g_FontManager,
                                                                                              pText->m_nFontID), 0).m_nCX);
  send(plat::WM_LBUTTONDOWN, 0, {500, 600});
  send(plat::WM_LBUTTONUP, 0, {500, 600});
  EXPECT_TRUE(pCaret->m_dwFlags & RF_HIDDEN);
  EXPECT_EQ(pName->GetColumn(), 0);
}

TEST_F(LobbyTest, CreateGameGoldPagingAndAttackHours) {
  Owned<CDDModeMultiCreateGame> create;
  for (int i = 0; i < 7; ++i) create.m_Maps.push_back("m" + std::to_string(i));
  create.m_nFirstShownMap = create.m_nSelectedMap = MCREATE_FIRST_MAP;
  create.m_nLastMap = MCREATE_FIRST_MAP + 6;
  create.PageMaps(true);
  EXPECT_EQ(create.m_nFirstShownMap, 14);
  create.PageMaps(true);
  EXPECT_EQ(create.m_nFirstShownMap, 9);
  create.PageMaps(false);
  EXPECT_EQ(create.m_nFirstShownMap, 11);
  create.m_nAttackTime = 3;
  create.StepAttackTime();
  EXPECT_EQ(create.m_Date.m_nHour, 7);  // dawn: sunrise 8 minus 1
  create.StepAttackTime();
  EXPECT_EQ(create.m_Date.m_nHour, 9);
  create.StepAttackTime();
  EXPECT_EQ(create.m_Date.m_nHour, 13);
  std::strcpy(create.m_szGold, "");
  for (char c : std::string("1234567")) (void)create.TypeChar(MCREATE_GOLD_BOX, c);
  EXPECT_STREQ(create.m_szGold, "123456");
  for (int i = 0; i < 60; ++i) (void)create.TypeChar(MCREATE_NAME_BOX, 'x');
  EXPECT_EQ(std::u16string(create.m_szSessionName).size(), 51u);
}

}  // namespace

// A host alone in the lobby: the second slot is free for a computer player or to be closed.
struct LonelyHost : TestLobby {
  LonelyHost() : TestLobby(true) {
    m_listHumanPlayers.m_lstRecords.remove(m_pRemote);
    m_listUsedColours.m_lstValues.remove(m_pRemote->m_nColour);
    delete m_pRemote;
    m_pRemote = nullptr;
  }
};

TEST_F(LobbyTest, SlotArrowsActOnlyWhereTheLocalPeerMayChangeTheRow) {
  {
    LonelyHost host;
    // The host steps the free slot open -> closed -> computer -> open with the right arrow.
    ASSERT_TRUE(host.SlotArrow(3 + 1));
    EXPECT_TRUE(host.m_listClosedSlots.Contains(1));
    ASSERT_TRUE(host.SlotArrow(3 + 1));
    EXPECT_FALSE(host.m_listClosedSlots.Contains(1));
    CMultiPlayerInfo* pComputer = host.FindComputerPlayer(1);
    ASSERT_NE(pComputer, nullptr);
    EXPECT_TRUE(pComputer->m_bReady);
    EXPECT_EQ(pComputer->m_nColour, 0);  // the first free colour
    EXPECT_TRUE(host.m_listUsedColours.Contains(0));
    // The host edits the computer's row: nation, team, colour (Brask steps over 2).
    const int32_t nNation = pComputer->m_nNationID;
    ASSERT_TRUE(host.SlotArrow(9 + 1));
    EXPECT_EQ(pComputer->m_nNationID, CDDModeMultiSetup::NextNation(nNation));
    ASSERT_TRUE(host.SlotArrow(15 + 1));
    EXPECT_EQ(pComputer->m_nTeam, 1);
    ASSERT_TRUE(host.SlotArrow(21 + 1));
    EXPECT_EQ(pComputer->m_nColour, 1);
    ASSERT_TRUE(host.SlotArrow(21 + 1));
    EXPECT_EQ(pComputer->m_nColour, 3);
    EXPECT_FALSE(host.m_listUsedColours.Contains(1));
    ASSERT_TRUE(host.SlotArrow(24 + 1));
    EXPECT_EQ(pComputer->m_nColour, 1);
    // Right again: the computer goes, its colour is free again.
    ASSERT_TRUE(host.SlotArrow(3 + 1));
    EXPECT_EQ(host.FindComputerPlayer(1), nullptr);
    EXPECT_FALSE(host.m_listUsedColours.Contains(1));
    // The left arrow steps open -> computer; a closed row cannot be edited.
    ASSERT_TRUE(host.SlotArrow(6 + 1));
    EXPECT_NE(host.FindComputerPlayer(1), nullptr);
    ASSERT_TRUE(host.SlotArrow(6 + 1));
    EXPECT_TRUE(host.m_listClosedSlots.Contains(1));
    EXPECT_FALSE(host.SlotArrow(9 + 1));
    // The host's own slot is held by a human: no state change there.
    EXPECT_FALSE(host.SlotArrow(3 + 0));
  }
  TestLobby client(false);
  const std::string before = client.State();
  EXPECT_FALSE(client.SlotArrow(3 + 0));   // no state arrows for a client
  EXPECT_FALSE(client.SlotArrow(15 + 0));  // nor the host's row
  EXPECT_EQ(client.State(), before);
  // Its own row: the team toggles, the colour skips those in use (0 is the host's).
  ASSERT_TRUE(client.SlotArrow(18 + 1));
  EXPECT_EQ(client.m_pLocalPlayer->m_nTeam, 1);
  client.m_pLocalPlayer->m_nColour = 1;
  client.m_listUsedColours.m_lstValues = {1, 0};
  ASSERT_TRUE(client.SlotArrow(24 + 1));
  EXPECT_EQ(client.m_pLocalPlayer->m_nColour, 17);
  // With an empty army the nation changes at once; with generals it waits for a yes, and then
  // the army is disbanded and the gold given back.
  ASSERT_TRUE(client.SlotArrow(9 + 1));
  const int32_t nNation = client.m_pLocalPlayer->m_nNationID;
  EXPECT_TRUE(client.IsNationAllowed(nNation));
  client.m_listArmy.m_lstPersons.push_back(new CPerson);
  client.m_nGold = 10;
  ASSERT_TRUE(client.SlotArrow(12 + 1));
  EXPECT_EQ(client.m_pLocalPlayer->m_nNationID, nNation);
  EXPECT_TRUE(client.m_bNationStepBack);
  client.StepLocalNation(false);
  EXPECT_EQ(client.m_pLocalPlayer->m_nNationID, CDDModeMultiSetup::PreviousNation(nNation));
  EXPECT_TRUE(client.m_listArmy.m_lstPersons.empty());
  EXPECT_EQ(client.m_nGold, 5000);
}

// The lobby on the sample campaign, its capitals' reserves set.
struct CampaignLobby : LonelyHost {
  CampaignLobby() {
    ReadCampaign();
    RefillCapitalTroops();
    FillAvailableGenerals();
  }
  CCastle* LocalCapital() {
    const CNation* pNation = m_pCampaign ? m_pCampaign->m_nationList.GetNationByID(m_pLocalPlayer->m_nNationID) : nullptr;
    return pNation ? pNation->GetCapital() : nullptr;
  }
};

TEST_F(LobbyTest, HiringRemovingAndRefillingGenerals) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  CampaignLobby lobby;
  ASSERT_GE(lobby.m_listAvailableGenerals.m_lstPersons.size(), 2u);
  CPerson* pFirst = lobby.m_listAvailableGenerals.m_lstPersons.front();
  CPerson* pSecond = *std::next(lobby.m_listAvailableGenerals.m_lstPersons.begin());
  CPerson* a = lobby.HireGeneral(pFirst->m_nID);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(lobby.m_nLeaderID, a->m_nID);
  EXPECT_EQ(lobby.m_nGold, 5000 - lobby.m_mapGeneralCost[a->m_nID]);
  EXPECT_EQ(lobby.HireGeneral(pFirst->m_nID), nullptr);  // hired already
  EXPECT_EQ(lobby.HireGeneral(-5), nullptr);              // not for hire
  CPerson* b = lobby.HireGeneral(pSecond->m_nID);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_nSuperiorID, a->m_nID);
  EXPECT_EQ(b->m_nNationID, lobby.m_pLocalPlayer->m_nNationID);
  ASSERT_NE(lobby.LocalCapital(), nullptr);
  EXPECT_EQ(b->m_nBaseCastleID, lobby.LocalCapital()->m_nID);
  // The leader leaves: his price comes back and the next general leads.
  const int nGoldBefore = lobby.m_nGold;
  const int nPrice = lobby.m_mapGeneralCost[a->m_nID];
  lobby.RemoveGeneral(a);
  EXPECT_EQ(lobby.m_nGold, nGoldBefore + nPrice);
  EXPECT_EQ(lobby.m_nLeaderID, b->m_nID);
  EXPECT_EQ(b->m_nSuperiorID, -1);
  // Refill tops the troops up from the capital's reserve, a quarter of a full troop (80) a
  // press, as far as the reserve goes.
  int32_t* pPool = lobby.LocalCapital()->GetUnitTypePool(0);
  b->m_nTroopType = 0;
  b->m_nTroopCount = 10;
  *pPool = 30;
  lobby.RefillArmy();
  EXPECT_EQ(b->m_nTroopCount, 30);
  EXPECT_EQ(*pPool, 10);
  lobby.RefillArmy();
  EXPECT_EQ(b->m_nTroopCount, 40);
  EXPECT_EQ(*pPool, 0);
  const int nGold = lobby.m_nGold;
  lobby.RefillArmy();
  EXPECT_EQ(b->m_nTroopCount, 40);
  EXPECT_EQ(lobby.m_nGold, nGold) << "the reserve, not the gold, pays here";
  // An army of 12 takes no more.
  while (lobby.m_listArmy.m_lstPersons.size() < 12u) lobby.m_listArmy.m_lstPersons.push_back(new CPerson);
  EXPECT_EQ(lobby.HireGeneral(pFirst->m_nID), nullptr);
  EXPECT_EQ(lobby.m_listArmy.m_lstPersons.size(), 12u);
}

TEST_F(LobbyTest, BoughtTroopsCostTheirPriceAndStopAtTheGoldAndTheGeneralsMaximum) {
  CPerson cavalry, infantry;
  cavalry.m_nTroopType = 2;  // at most 40
  cavalry.m_nTroopCount = 35;
  infantry.m_nTroopType = 0;  // at most 80
  infantry.m_nTroopCount = 0;
  CPersonList army;
  army.m_lstPersons = {&cavalry, &infantry};
  const int32_t nCavalry = std::max(1, GetUnitTypeFactorByKind(2, 9));
  const int32_t nInfantry = std::max(1, GetUnitTypeFactorByKind(0, 9));
  // Enough gold: the cavalry is full again, the infantry gets a quarter of its troop.
  int32_t nGold = 5 * nCavalry + 20 * nInfantry + 3;
  CCastle::BuyTroopsForGenerals(army, nGold, 25, 9);
  EXPECT_EQ(cavalry.m_nTroopCount, 40);
  EXPECT_EQ(infantry.m_nTroopCount, 20);
  EXPECT_EQ(nGold, 3);
  // Gold for a few soldiers only.
  nGold = 2 * nInfantry + nInfantry - 1;
  CCastle::BuyTroopsForGenerals(army, nGold, 25, 9);
  EXPECT_EQ(infantry.m_nTroopCount, 22);
  EXPECT_EQ(nGold, nInfantry - 1);
  army.m_lstPersons.clear();
}

TEST_F(LobbyTest, AComputerPlayerGetsItsArmyFromItsCapitalWhenTheBattleStarts) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  CampaignLobby lobby;
  lobby.CreatePresetArmy();
  ASSERT_FALSE(lobby.m_listArmy.m_lstPersons.empty());
  const int32_t nLeader = lobby.m_nLeaderID;
  // Every general got a full troop of one type, within the rolled composition.
  std::map<int32_t, int> perType;
  for (const CPerson* g : lobby.m_listArmy.m_lstPersons)
    if (g->m_nTroopCount == GetMaxTroopsOfUnitType(g->m_nTroopType)) ++perType[g->m_nTroopType];
  EXPECT_LE(perType[2], 3);  // no composition has more than 3 cavalry generals
  EXPECT_GT(perType[2] + perType[4] + perType[1] + perType[0], 0);
  ASSERT_TRUE(lobby.SlotArrow(3 + 1));
  ASSERT_TRUE(lobby.SlotArrow(3 + 1));
  CMultiPlayerInfo* pComputer = lobby.FindComputerPlayer(1);
  ASSERT_NE(pComputer, nullptr);
  ASSERT_TRUE(lobby.SlotArrow(15 + 1));  // the other team
  lobby.m_pLocalPlayer->m_bReady = true;
  lobby.PressStart();
  ASSERT_TRUE(lobby.m_bStartAgreed);
  // No army to wait for: the computer's is built as the battle is handed over.
  lobby.StartWait(plat::GetTime());
  ASSERT_TRUE(lobby.m_bModeChangeSignalled);
  const auto& army = lobby.m_aSlotArmies[1].m_lstPersons;
  ASSERT_FALSE(army.empty());
  EXPECT_LE(army.size(), 13u);
  int32_t nPrevious = INT32_MAX;
  for (const CPerson* g : army) {
    EXPECT_GE(g->m_nID, CDDModeMultiSetup::ArmyIdBase(1));
    EXPECT_LT(g->m_nID, CDDModeMultiSetup::ArmyIdBase(1) + LOBBY_ARMY_ID_SPAN);
    EXPECT_LT(g->m_nID, nPrevious);  // highest id first
    nPrevious = g->m_nID;
    EXPECT_EQ(g->m_nNationID, pComputer->m_nNationID);
  }
  EXPECT_EQ(lobby.LeaderIDOfSlot(1), army.back()->m_nID);  // the first one made leads
  EXPECT_EQ(lobby.m_nLeaderID, nLeader);                   // the player's leader stays his
  // Both armies are in the battle's persons file.
  CPersonList written;
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3733, "rb"));
    ASSERT_TRUE(written.Read(fs, false));
  }
  EXPECT_EQ(written.m_lstPersons.size(), army.size() + lobby.m_listArmy.m_lstPersons.size());
  written.Clear(true);
  auto* pInfo = dynamic_cast<CTctcInfo*>(lobby.m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_nLordIDs[1], army.back()->m_nID);
  EXPECT_EQ(pInfo->m_PlayerSet.m_aPlayers[1].m_nControlType, 1);
  // The campaign and the computer players' records went with the battle's set-up, whose screen
  // would own them.
  delete pInfo->m_pCampaignData;
  pInfo->m_pCampaignData = nullptr;
  lobby.m_setupInfo.m_listComputerPlayers.Clear(true);
}

TEST_F(LobbyTest, TheSavedArmyRecordIsUsedOnlyWithItsSwitch) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  CMultiArmyRecord record;
  for (int32_t id : {7, 9}) {
    auto* p = new CPerson;
    p->m_nID = id;
    record.m_lstPersons.push_back(p);
  }
  record.m_nLeaderID = 9;
  record.m_nGold = 1234;
  record.m_nBonusGold = 100;
  record.m_bBonusGoldPending = true;
  record.m_nTeam = 1;
  record.m_nColour = 7;
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3730, "wb"));
    ASSERT_TRUE(record.Write(fs));
  }
  record.Clear(true);
  {
    TestLobby lobby(true);
    lobby.ApplyArmyRecord();
    EXPECT_TRUE(lobby.m_bArmyRecordApplied);
    EXPECT_TRUE(lobby.m_listArmy.m_lstPersons.empty());
    EXPECT_EQ(lobby.m_nGold, 5000);  // no bonus credited either
    EXPECT_EQ(lobby.m_pLocalPlayer->m_nTeam, 0);
  }
  const uint32_t dwFlags2 = g_dwGameFlags2;
  g_dwGameFlags2 |= 0x100;
  TestLobby lobby(false);
  lobby.m_pRemote->m_nNationID = 5;
  lobby.ApplyArmyRecord();
  g_dwGameFlags2 = dwFlags2;
  ASSERT_EQ(lobby.m_listArmy.m_lstPersons.size(), 2u);
  for (const CPerson* p : lobby.m_listArmy.m_lstPersons) {
    EXPECT_GE(p->m_nID, CDDModeMultiSetup::ArmyIdBase(1));  // renumbered into the client's range
    EXPECT_LT(p->m_nID, CDDModeMultiSetup::ArmyIdBase(1) + LOBBY_ARMY_ID_SPAN);
  }
  const CPerson* pLeader = lobby.m_listArmy.m_lstPersons.back();  // he was 9
  EXPECT_EQ(lobby.m_nLeaderID, pLeader->m_nID);
  EXPECT_EQ(lobby.m_listArmy.m_lstPersons.front()->m_nSuperiorID, pLeader->m_nID);
  EXPECT_EQ(lobby.m_nGold, 1334);
  EXPECT_EQ(lobby.m_pLocalPlayer->m_nTeam, 1);
  EXPECT_EQ(lobby.m_pLocalPlayer->m_nColour, 7);
  EXPECT_TRUE(lobby.m_listUsedColours.Contains(7));
  EXPECT_FALSE(lobby.m_listUsedColours.Contains(4));
  // Written back on the way to the battle, with the opposing nation appended and the bonus spent.
  lobby.m_pRemote->m_nTeam = 0;
  ASSERT_TRUE(lobby.WriteBattlePersons());
  CMultiArmyRecord saved;
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3730, "rb"));
    ASSERT_TRUE(saved.Read(fs));
  }
  EXPECT_EQ(saved.m_lstPersons.size(), 2u);
  EXPECT_EQ(saved.m_nGold, 1334);
  EXPECT_EQ(saved.m_nBonusGold, 0);
  EXPECT_FALSE(saved.m_bBonusGoldPending);
  EXPECT_EQ(saved.m_listIDs.m_lstValues, std::list<int32_t>{5});
  saved.Clear(true);
}

TEST_F(LobbyTest, ADroppedPortraitChangesPlacesOnlyWithTheLeaderOrLeavesOnTheGeneralsButton) {
  TestLobby lobby(true);
  std::vector<CPerson*> g;
  for (int i = 0; i < 3; ++i) {
    g.push_back(new CPerson);
    g.back()->m_nID = CDDModeMultiSetup::ArmyIdBase(0) + i;
    lobby.m_listArmy.m_lstPersons.push_back(g.back());
  }
  lobby.SetLeader(g[0]);
  auto order = [&] {
    std::vector<CPerson*> v(lobby.m_listArmy.m_lstPersons.begin(), lobby.m_listArmy.m_lstPersons.end());
    return v;
  };
  EXPECT_EQ(lobby.GeneralOfPortrait(LOBBY_PORTRAIT_FIRST + 2), g[2]);
  EXPECT_EQ(lobby.GeneralOfPortrait(LOBBY_PORTRAIT_FIRST + 3), nullptr);
  // The third onto the leader's portrait: they change places and he leads.
  ASSERT_TRUE(lobby.DropGeneral(g[2], LOBBY_PORTRAIT_FIRST + 0));
  EXPECT_EQ(order(), (std::vector<CPerson*>{g[2], g[1], g[0]}));
  EXPECT_EQ(lobby.m_nLeaderID, g[2]->m_nID);
  EXPECT_EQ(g[0]->m_nSuperiorID, g[2]->m_nID);
  EXPECT_EQ(g[2]->m_nSuperiorID, -1);
  // Neither leads: nothing moves.
  EXPECT_FALSE(lobby.DropGeneral(g[1], LOBBY_PORTRAIT_FIRST + 2));
  EXPECT_FALSE(lobby.DropGeneral(g[1], LOBBY_PORTRAIT_FIRST + 1));  // onto himself
  EXPECT_EQ(order(), (std::vector<CPerson*>{g[2], g[1], g[0]}));
  // The leader onto another: the other leads.
  ASSERT_TRUE(lobby.DropGeneral(g[2], LOBBY_PORTRAIT_FIRST + 1));
  EXPECT_EQ(lobby.m_nLeaderID, g[1]->m_nID);
  EXPECT_EQ(order(), (std::vector<CPerson*>{g[1], g[2], g[0]}));
  // Onto the generals button he leaves, and the next in line leads when the leader goes.
  ASSERT_TRUE(lobby.DropGeneral(g[1], LOBBY_GENERALS_BUTTON));
  EXPECT_EQ(lobby.m_listArmy.m_lstPersons.size(), 2u);
  EXPECT_EQ(lobby.m_nLeaderID, g[2]->m_nID);
}

TEST_F(LobbyTest, TheArmyShowsAsPortraitsAndARightClickOpensAGeneralsInformation) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  LonelyHost lobby;
  ASSERT_EQ(lobby.Init(), 0);   // the scene; hosting fails without a session layer
  lobby.m_bHostFailed = false;  // the failure's pop-up is not what this looks at
  lobby.RefillCapitalTroops();
  lobby.FillAvailableGenerals();
  lobby.CreatePresetArmy();
  lobby.RefreshAllPortraits();
  const size_t n = lobby.m_listArmy.m_lstPersons.size();
  ASSERT_GE(n, 2u);
  // One portrait per general on the holders in army order, none beyond.
  for (size_t k = 0; k < 12; ++k) {
    const CDDSprite* p = lobby.m_pScene->GetSprite(LOBBY_PORTRAIT_FIRST + static_cast<int32_t>(k));
    EXPECT_EQ(p != nullptr, k < n) << k;
  }
  const CDDSprite* pSecond = lobby.m_pScene->GetSprite(LOBBY_PORTRAIT_FIRST + 1);
  ASSERT_NE(pSecond, nullptr);
  const CPoint2i pt(pSecond->GetPosition().m_nX + 10, pSecond->GetPosition().m_nY + 10);
  lobby.SpecificHandleMessage(nullptr, plat::WM_RBUTTONDOWN, 0, plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY)));
  auto* pInfo = dynamic_cast<CDDDlgUlvoGeneralInfo*>(lobby.m_pCurrentDialog);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_pPerson, *std::next(lobby.m_listArmy.m_lstPersons.begin()));
  lobby.CloseDialog();
  // Ulvo (and Irda) show the personal information, where a player not yet ready may recruit
  // troops with the game's gold.
  const uint32_t dwFlags = g_dwGameFlags;
  for (EGameVariant v : {EGameVariant::Ulvo}) {
    SetVariantFlag(v);
    const CDDSprite* pPortrait = lobby.m_pScene->GetSprite(LOBBY_PORTRAIT_FIRST + 1);
    ASSERT_NE(pPortrait, nullptr);
    const CPoint2i at(pPortrait->GetPosition().m_nX + 10, pPortrait->GetPosition().m_nY + 10);
    lobby.SpecificHandleMessage(nullptr, plat::WM_RBUTTONDOWN, 0, plat::MAKELPARAM(static_cast<WORD>(at.m_nX), static_cast<WORD>(at.m_nY)));
    auto* pPersonnel = dynamic_cast<CDDDlgPersonnelInfo*>(lobby.m_pCurrentDialog);
    ASSERT_NE(pPersonnel, nullptr) << VariantName(v);
    EXPECT_TRUE(pPersonnel->m_bNoCampaign);
    EXPECT_TRUE(pPersonnel->m_bOpenRecruitmentAtStart) << "the player is not ready";
    lobby.CloseDialog();
  }
  g_dwGameFlags = dwFlags;
}

TEST_F(LobbyTest, APlayerWhoLeftInTheLastFrameOfTheStartIsNotHandedToTheBattle) {
  LonelyHost host;
  host.m_listArmy.m_lstPersons.push_back(new CPerson);
  ASSERT_TRUE(host.SlotArrow(3 + 1));
  ASSERT_TRUE(host.SlotArrow(3 + 1));  // a computer player in slot 1
  ASSERT_TRUE(host.SlotArrow(15 + 1));
  host.m_pLocalPlayer->m_bReady = true;
  host.PressStart();
  ASSERT_TRUE(host.m_bStartAgreed);
  host.m_bPlayerLeft = true;  // as the session layer's thread sets it
  host.StartWait(plat::GetTime());
  ASSERT_NE(host.m_pInterModeData, nullptr);
  EXPECT_EQ(host.m_pInterModeData->m_nNextMode, 13);
}

TEST_F(LobbyTest, TheChatBoxWrapsItsLinesAndStartsAgainWhenItIsFull) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  LonelyHost lobby;
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  CTextBlock* pBox = lobby.m_pScene->GetTextBlock(LOBBY_CHAT_BOX);
  ASSERT_NE(pBox, nullptr);
  const std::u16string longLine(120, u'w');
  bool bStartedAgain = false;
  for (int i = 0; i < 20; ++i) {
    const std::u16string text = longLine.substr(0, 100) + u" " + std::u16string(1, static_cast<char16_t>(u'a' + i));
    const size_t nBefore = lobby.m_strChat.size();
    lobby.AddChatLine(u"Anna", text.c_str());
    if (lobby.m_strChat.size() < nBefore) bStartedAgain = true;
    lobby.SpecificAction();
    // The box never holds more than fits, and the newest line is always in it.
    EXPECT_LE(GAME_GetTextSize(pBox, LOBBY_CHAT_WIDTH, true).m_nCY, LOBBY_CHAT_HEIGHT) << i;
    EXPECT_NE(lobby.m_strChat.find(text), std::u16string::npos) << i;
  }
  EXPECT_TRUE(bStartedAgain);
  // The shown text is wrapped to the box's width: 100 characters do not fit one line of 289 pixels.
  EXPECT_NE(std::u16string(pBox->GetText()).find(u'\n'), std::u16string::npos);
  EXPECT_LE(GAME_GetTextSize(pBox, 0, false).m_nCX, LOBBY_CHAT_WIDTH);
}

namespace {

std::u16string TextOf(const CScene& scene, int32_t nID) {
  const CTextBlock* p = scene.GetTextBlock(nID);
  return p ? std::u16string(p->GetText()) : u"<none>";
}

bool TextShown(const CScene& scene, int32_t nID) {
  const CTextBlockState state = scene.GetTextBlockState(nID);
  return state.bExists && !state.bHidden;
}

bool Shown(const CScene& scene, int32_t nID) {
  const CDDSprite* p = scene.GetSprite(nID);
  return p && p->IsVisible();
}

LPARAM LParamAt(int x, int y) { return plat::MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The lobby as a player sees it: the whole sample set with its localised texts and fonts.
using LobbyScreenTest = WholeSampleSetTest;

}  // namespace

TEST_F(LobbyScreenTest, TheSlotRowsShowLocalisedStatesTintedColoursReadyIconsAndTheMinimap) {
  LonelyHost lobby;
  lobby.m_setupInfo.m_GameInfo.m_strBattlefield.AssignText(sampledata::kOpenFieldName);
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  const CScene& scene = *lobby.m_pScene;
  ASSERT_TRUE(lobby.SlotArrow(3 + 1));
  ASSERT_TRUE(lobby.SlotArrow(3 + 1));  // a computer player in slot 1
  lobby.RebuildSlotDisplay();
  const CMultiPlayerInfo* pComputer = lobby.FindComputerPlayer(1);
  ASSERT_NE(pComputer, nullptr);
  // The host's name, the computer's localised state; the team names of the records' teams.
  EXPECT_EQ(TextOf(scene, LOBBY_SLOT_TEXT + 0), u"Peer");
  EXPECT_EQ(TextOf(scene, LOBBY_SLOT_TEXT + 1), DLG_GetTextBlock(5785)->GetText());
  EXPECT_EQ(TextOf(scene, LOBBY_TEAM_TEXT + 0), DLG_GetTextBlock(5783)->GetText());
  EXPECT_NE(TextOf(scene, LOBBY_NATION_TEXT + 1)[0], u'#');
  EXPECT_NE(TextOf(scene, LOBBY_NATION_TEXT + 1), u"");
  // Exactly the record's colour icon shows in each row.
  for (int32_t c = 0; c < 18; ++c) {
    EXPECT_EQ(Shown(scene, LOBBY_COLOUR_ICON + c), c == lobby.m_pLocalPlayer->m_nColour) << c;
    EXPECT_EQ(Shown(scene, LOBBY_COLOUR_ICON + 18 + c), c == pComputer->m_nColour) << c;
  }
  // The icons are tinted: each colour's icon shows its own colour in the middle.
  std::set<uint32_t> middles;
  for (int32_t c = 0; c < 18; ++c) {
    const CDDSprite* pIcon = scene.GetSprite(LOBBY_COLOUR_ICON + c);
    ASSERT_TRUE(pIcon && pIcon->m_pImageSet && pIcon->m_pImageSet->m_pImage) << c;
    const CDDImageSet& set = *pIcon->m_pImageSet;
    middles.insert(set.m_pImage->GetPixel(set.m_nCellWidth / 2, set.m_nCellHeight / 2));
  }
  EXPECT_EQ(middles.size(), 18u);
  // The buttons keep image sets of their own.
  for (int32_t nID : {LOBBY_READY_BUTTON, LOBBY_START_BUTTON, LOBBY_BACK_BUTTON})
    EXPECT_EQ(scene.GetSprite(nID)->m_pImageSet->m_nID, nID);
  // The computer is ready, the host not; the ready toggle's icon follows the local player.
  EXPECT_TRUE(Shown(scene, LOBBY_NOT_READY_ICON + 0));
  EXPECT_FALSE(Shown(scene, LOBBY_READY_ICON + 0));
  EXPECT_TRUE(Shown(scene, LOBBY_READY_ICON + 1));
  EXPECT_TRUE(Shown(scene, LOBBY_BUTTON_NOT_READY_ICON));
  lobby.m_listArmy.m_lstPersons.push_back(new CPerson);
  ASSERT_TRUE(lobby.SetLocalReady(true));
  lobby.RebuildSlotDisplay();
  EXPECT_TRUE(Shown(scene, LOBBY_BUTTON_READY_ICON));
  EXPECT_FALSE(Shown(scene, LOBBY_BUTTON_NOT_READY_ICON));
  EXPECT_TRUE(Shown(scene, LOBBY_READY_ICON + 0));
  // A closed slot: its state, no nation, team or colour, and ready.
  lobby.m_pLocalPlayer->m_bReady = false;
  ASSERT_TRUE(lobby.SlotArrow(6 + 1));  // computer -> closed
  lobby.RebuildSlotDisplay();
  EXPECT_EQ(TextOf(scene, LOBBY_SLOT_TEXT + 1), DLG_GetTextBlock(5786)->GetText());
  EXPECT_FALSE(TextShown(scene, LOBBY_NATION_TEXT + 1));
  for (int32_t c = 0; c < 18; ++c) EXPECT_FALSE(Shown(scene, LOBBY_COLOUR_ICON + 18 + c)) << c;
  EXPECT_TRUE(Shown(scene, LOBBY_READY_ICON + 1));
  // The battlefield's minimap, loaded from its file.
  const CDDSprite* pMinimap = scene.GetSprite(LOBBY_MINIMAP);
  ASSERT_NE(pMinimap, nullptr);
  EXPECT_EQ(pMinimap->GetPosition(), CPoint2i(831, 99));
  ASSERT_NE(pMinimap->m_pImageSet, nullptr);
  EXPECT_GT(pMinimap->m_pImageSet->m_nCellWidth, 4);
  // Another game description: its battlefield's minimap and its gold take their places.
  const uint32_t dwOpenField = pMinimap->m_pImageSet->m_pImage->GetPixel(20, 20);
  lobby.m_setupInfo.m_GameInfo.m_strBattlefield.AssignText(sampledata::kCastleFieldName);
  lobby.m_setupInfo.m_GameInfo.m_nGold = 1234;
  lobby.ShowGameDescription();
  ASSERT_EQ(scene.GetSprite(LOBBY_MINIMAP), pMinimap);
  ASSERT_NE(pMinimap->m_pImageSet, nullptr);
  EXPECT_NE(pMinimap->m_pImageSet->m_pImage->GetPixel(20, 20), dwOpenField);
  EXPECT_EQ(lobby.m_nGold, 1234);
  EXPECT_NE(TextOf(scene, LOBBY_GOLD_TEXT).find(u"1234"), std::u16string::npos);
}

TEST_F(LobbyScreenTest, TheChatEntryScrollsToItsEndStopsAtTwoHundredAndItsCursorBlinksAndFollows) {
  LonelyHost lobby;
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  const CScene& scene = *lobby.m_pScene;
  auto type = [&](char c) { lobby.SpecificHandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>(c), 0); };
  auto cursorX = [&] { return scene.GetTextBlock(LOBBY_CHAT_CURSOR)->m_nX; };
  EXPECT_FALSE(TextShown(scene, LOBBY_CHAT_ENTRY_TEXT));
  const int32_t x0 = cursorX();
  type('H');
  type('i');
  EXPECT_TRUE(TextShown(scene, LOBBY_CHAT_ENTRY_TEXT));
  EXPECT_EQ(TextOf(scene, LOBBY_CHAT_ENTRY_TEXT), u"Hi");
  const int32_t x2 = cursorX();
  EXPECT_GT(x2, x0);
  type(8);
  EXPECT_EQ(TextOf(scene, LOBBY_CHAT_ENTRY_TEXT), u"H");
  EXPECT_LT(cursorX(), x2);
  // A long line shows its end within the box; the entry stops at 200 characters.
  for (int i = 0; i < 250; ++i) type(static_cast<char>('a' + i % 26));
  EXPECT_EQ(std::u16string(lobby.m_szChatEntry).size(), 200u);
  const std::u16string shown = TextOf(scene, LOBBY_CHAT_ENTRY_TEXT);
  EXPECT_LT(shown.size(), 200u);
  EXPECT_EQ(shown.back(), lobby.m_szChatEntry[199]);
  const CDDSprite* pBox = scene.GetSprite(LOBBY_CHAT_ENTRY_BOX);
  ASSERT_TRUE(pBox && pBox->m_pImageSet);
  EXPECT_LE(cursorX(), pBox->GetPosition().m_nX + pBox->m_pImageSet->m_nCellWidth - 15);
  EXPECT_GT(cursorX(), x2);
  // Enter sends the line and empties the entry; the cursor goes back to the start.
  type(13);
  EXPECT_EQ(lobby.m_szChatEntry[0], u'\0');
  EXPECT_EQ(cursorX(), x0);
  EXPECT_NE(lobby.m_strChat.find(u"abc"), std::u16string::npos);
  // A click hides the cursor until its next blink, 500 ms on.
  lobby.SpecificAction();
  lobby.SpecificHandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, LParamAt(500, 500));
  EXPECT_FALSE(TextShown(scene, LOBBY_CHAT_CURSOR));
  plat::StepTestClock(400);
  lobby.SpecificAction();
  EXPECT_FALSE(TextShown(scene, LOBBY_CHAT_CURSOR));
  plat::StepTestClock(200);
  lobby.SpecificAction();
  EXPECT_TRUE(TextShown(scene, LOBBY_CHAT_CURSOR));
}

TEST_F(LobbyScreenTest, PortraitBadgesShowOnRolloverAndAFullArmyGetsItsPopup) {
  LonelyHost lobby;
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  lobby.RefillCapitalTroops();
  lobby.FillAvailableGenerals();
  lobby.CreatePresetArmy();
  lobby.RefreshAllPortraits();
  const CScene& scene = *lobby.m_pScene;
  const CDDSprite* pFirst = scene.GetSprite(LOBBY_PORTRAIT_FIRST);
  const CDDSprite* pSecond = scene.GetSprite(LOBBY_PORTRAIT_FIRST + 1);
  ASSERT_TRUE(pFirst && pSecond);
  const int32_t kBadges[] = {200107, 250108, 300109};
  for (int32_t nOffset : kBadges) {
    ASSERT_NE(scene.GetSprite(LOBBY_PORTRAIT_FIRST + nOffset), nullptr) << nOffset;
    EXPECT_FALSE(Shown(scene, LOBBY_PORTRAIT_FIRST + nOffset)) << nOffset;
  }
  auto move = [&](const CDDSprite* p) {
    lobby.SpecificHandleMessage(nullptr, plat::WM_MOUSEMOVE, 0,
                                LParamAt(p->GetPosition().m_nX + p->m_nWidth / 2, p->GetPosition().m_nY + 10));
  };
  move(pFirst);
  for (int32_t nOffset : kBadges) {
    EXPECT_TRUE(Shown(scene, LOBBY_PORTRAIT_FIRST + nOffset)) << nOffset;
    EXPECT_FALSE(Shown(scene, LOBBY_PORTRAIT_FIRST + 1 + nOffset)) << nOffset;
  }
  move(pSecond);
  for (int32_t nOffset : kBadges) {
    EXPECT_FALSE(Shown(scene, LOBBY_PORTRAIT_FIRST + nOffset)) << nOffset;
    EXPECT_TRUE(Shown(scene, LOBBY_PORTRAIT_FIRST + 1 + nOffset)) << nOffset;
  }
  lobby.SpecificHandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, LParamAt(1000, 20));
  for (int32_t nOffset : kBadges) EXPECT_FALSE(Shown(scene, LOBBY_PORTRAIT_FIRST + 1 + nOffset)) << nOffset;
  // Twelve generals: the next hire is refused with text 5757 on the pop-up background.
  while (lobby.m_listArmy.m_lstPersons.size() < 12) lobby.m_listArmy.m_lstPersons.push_back(new CPerson);
  ASSERT_FALSE(lobby.m_listAvailableGenerals.m_lstPersons.empty());
  EXPECT_EQ(lobby.HireGeneral(lobby.m_listAvailableGenerals.m_lstPersons.front()->m_nID), nullptr);
  auto* pPopup = dynamic_cast<CDDDlgClickableImage*>(lobby.m_pCurrentDialog);
  ASSERT_NE(pPopup, nullptr);
  ASSERT_NE(pPopup->GetTextBlock(0), nullptr);
  EXPECT_EQ(std::u16string(pPopup->GetTextBlock(0)->GetText()), DLG_GetTextBlock(5757)->GetText());
}

TEST_F(LobbyScreenTest, PresetGeneralsShowTheirNames) {
  LonelyHost lobby;
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  lobby.RefillCapitalTroops();
  lobby.FillAvailableGenerals();
  lobby.CreatePresetArmy();
  ASSERT_FALSE(lobby.m_listArmy.m_lstPersons.empty());
  bool bHistorical = false, bGenerated = false;
  for (CPerson* p : lobby.m_listArmy.m_lstPersons) {
    (p->m_bHistorical ? bHistorical : bGenerated) = true;
    // Copies of the campaign's persons keep their names; generated ones are made of the lists'.
    for (const std::u16string& name : {std::u16string(p->GetDisplayName()), std::u16string(p->GetShortDisplayName())}) {
      EXPECT_FALSE(name.empty()) << p->m_szFullName;
      EXPECT_EQ(name.find(u"Unknown"), std::u16string::npos) << p->m_szFullName;
      EXPECT_NE(name.substr(0, 1), u"#") << p->m_szFullName;
    }
  }
  EXPECT_TRUE(bHistorical && bGenerated) << "both kinds of preset general";
}

// Before any general is hired the twelve holders stand empty: their picture shows no one, each row
// inside its frame one colour. A general placed on a holder carries his short name in the
// portraits' font.
TEST_F(LobbyScreenTest, EmptyHoldersShowNoOneAndAPlacedGeneralCarriesHisName) {
  LonelyHost lobby;
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  const CScene& s = *lobby.m_pScene;
  for (int32_t k = 0; k < LOBBY_MAX_GENERALS; ++k) {
    EXPECT_TRUE(Shown(s, LOBBY_HOLDER_FIRST + k)) << k;
    EXPECT_EQ(s.GetSprite(LOBBY_PORTRAIT_FIRST + k), nullptr) << k;
  }
  const CDDSprite* pHolder = s.GetSprite(LOBBY_HOLDER_FIRST);
  ASSERT_TRUE(pHolder && pHolder->m_pImageSet && pHolder->m_pImageSet->m_pImage);
  const CMyImage& holder = *pHolder->m_pImageSet->m_pImage;
  const int nFrame = std::min(holder.m_nWidth, holder.m_nHeight) / 8;
  int nFigureRows = 0;
  for (int y = nFrame; y < holder.m_nHeight - nFrame; ++y)
    for (int x = nFrame; x < holder.m_nWidth - nFrame; ++x)
      if (holder.GetPixel(x, y) != holder.GetPixel(nFrame, y)) {
        ++nFigureRows;
        break;
      }
  EXPECT_EQ(nFigureRows, 0) << "an empty holder shows a figure";

  lobby.RefillCapitalTroops();
  lobby.FillAvailableGenerals();
  lobby.CreatePresetArmy();
  lobby.RefreshAllPortraits();
  ASSERT_FALSE(lobby.m_listArmy.m_lstPersons.empty());
  int32_t k = 0;
  for (CPerson* p : lobby.m_listArmy.m_lstPersons) {
    const CDDSprite* pPortrait = s.GetSprite(LOBBY_PORTRAIT_FIRST + k++);
    ASSERT_NE(pPortrait, nullptr) << k;
    const CTextBlock* pCaption = pPortrait->GetCaption();
    ASSERT_NE(pCaption, nullptr) << k;
    EXPECT_EQ(std::u16string(pCaption->GetText()), std::u16string(p->GetShortDisplayName())) << k;
    EXPECT_EQ(pCaption->m_nFontID, 30) << k;
  }
}

// The connect and create-game screens show their buttons' captions and what the player types into
// their boxes: every text that stands on a button lies above it.
TEST_F(LobbyScreenTest, TheConnectAndCreateGameScreensShowTheirTextsOverTheirButtons) {
  // The create-game screen's battlefield arrows show their own arrows and carry no text.
  const auto expectTextsOverButtons = [](const CScene& scene, const char* pszScreen, int nLeast = 6) {
    int nOnButtons = 0;
    for (const auto& [nText, pText] : scene.m_mapTextBlocks.m_mapBlocks) {
      if (!pText || std::u16string(pText->GetText()).empty()) continue;
      const CPoint2i pt(pText->m_nX + 2, pText->m_nY + 2);
      for (const auto& [nSprite, pSprite] : scene.m_mapSprites.m_mapSprites) {
        if (!pSprite || !pSprite->IsVisible() || !pSprite->HitTest(pt, true, false, false)) continue;
        ++nOnButtons;
        EXPECT_GT(pText->m_nZ, pSprite->m_nZ) << pszScreen << ": text " << nText << " under sprite " << nSprite;
      }
    }
    EXPECT_GE(nOnButtons, nLeast) << pszScreen;
  };
  Owned<CDDModeMultiConnect> connect;
  ASSERT_EQ(connect.Init(), S_OK);
  for (char c : std::string("127.0.0.1")) (void)connect.TypeChar(MCONN_HOST_BOX, c);
  for (char c : std::string("2300")) (void)connect.TypeChar(MCONN_PORT_BOX, c);
  for (char c : std::string("Anna")) (void)connect.TypeChar(MCONN_NAME_BOX, c);
  expectTextsOverButtons(*connect.m_pScene, "connect");
  Owned<CDDModeMultiCreateGame> create;
  ASSERT_EQ(create.Init(), S_OK);
  for (char c : std::string("Game")) (void)create.TypeChar(MCREATE_NAME_BOX, c);
  expectTextsOverButtons(*create.m_pScene, "create game", 5);
}

// The attack time's caption stands on its plate and names the hour each click steps to; the
// weather beside it shows the snow chance of the January date and the fog chance, each a label
// and a percentage.
TEST_F(LobbyScreenTest, TheCreateGameAttackTimeIsCaptionedOnItsPlateAndTheWeatherByItsLabels) {
  Owned<CDDModeMultiCreateGame> create;
  ASSERT_EQ(create.Init(), S_OK);
  const CScene& s = *create.m_pScene;
  auto* pTime = dynamic_cast<const CDDCmdBtn*>(s.GetSprite(MCREATE_ATTACK_TIME));
  ASSERT_NE(pTime, nullptr);
  const auto caption = [&]() -> std::u16string {
    const CTextBlock* p = pTime->m_pNormalCaption;
    return p && p->GetText() ? p->GetText() : u"";
  };
  const auto text = [](const char* pszTag) {
    const CTextBlock* p = DLG_GetTextBlockByTag(pszTag);
    return p && p->GetText() ? std::u16string(p->GetText()) : std::u16string();
  };
  ASSERT_NE(pTime->m_pNormalCaption, nullptr);
  // The caption's place is relative to the plate: inside it.
  EXPECT_LT(pTime->m_pNormalCaption->m_nX, pTime->m_nWidth);
  EXPECT_LT(pTime->m_pNormalCaption->m_nY, pTime->m_nHeight);
  const char* const kHours[] = {"LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON",
                                "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_DAWN",
                                "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_MORNING",
                                "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON"};
  for (const char* pszTag : kHours) {
    EXPECT_FALSE(text(pszTag).empty()) << pszTag;
    EXPECT_EQ(caption(), text(pszTag));
    create.StepAttackTime();
  }
  const auto shown = [&](int32_t nID) {
    const CTextBlock* p = s.GetTextBlock(nID);
    return p && !(p->m_dwFlags & RF_HIDDEN) ? std::u16string(p->GetText()) : std::u16string();
  };
  EXPECT_EQ(shown(24), text("LOCALTEXT_Brask_TCTC_WEATHER_REPORT_SNOW_PERCENTAGE_LABEL"));
  EXPECT_EQ(shown(20), text("LOCALTEXT_Brask_TCTC_WEATHER_REPORT_FOG_PERCENTAGE_LABEL"));
  EXPECT_EQ(shown(22), u"") << "no rain in January";
  EXPECT_EQ(shown(25), u"30%");
  EXPECT_NE(shown(21).find(u'%'), std::u16string::npos);
}

// Each battlefield of the terrain folder shows as its own mini-map under its file name; the first
// stands whole in the large slot, the others translucent in a row after it, until one is chosen.
TEST_F(LobbyScreenTest, TheCreateGameShowsEachBattlefieldByItsMinimapUnderItsName) {
  Owned<CDDModeMultiCreateGame> create;
  ASSERT_EQ(create.Init(), S_OK);
  const CScene& s = *create.m_pScene;
  const auto& maps = create.m_Maps;
  const auto at = [&](const char* pszName) {
    const auto it = std::find(maps.begin(), maps.end(), pszName);
    return it == maps.end() ? -1 : MCREATE_FIRST_MAP + static_cast<int32_t>(it - maps.begin());
  };
  const int32_t nOpen = at(sampledata::kOpenFieldName), nCastle = at(sampledata::kCastleFieldName);
  ASSERT_NE(nOpen, -1);
  ASSERT_NE(nCastle, -1);
  const auto picture = [&](int32_t nID) -> const CMyImage* {
    const CDDSprite* p = s.GetSprite(nID);
    return p && p->m_pImageSet ? p->m_pImageSet->m_pImage : nullptr;
  };
  const CMyImage* pOpen = picture(nOpen);
  const CMyImage* pCastle = picture(nCastle);
  ASSERT_TRUE(pOpen && pCastle);
  ASSERT_EQ(pOpen->m_nWidth, pCastle->m_nWidth);
  ASSERT_EQ(pOpen->m_nHeight, pCastle->m_nHeight);
  int nDiffering = 0;
  for (int y = 0; y < pOpen->m_nHeight; ++y)
    for (int x = 0; x < pOpen->m_nWidth; ++x) nDiffering += pOpen->GetPixel(x, y) != pCastle->GetPixel(x, y);
  EXPECT_GT(nDiffering, pOpen->m_nWidth * pOpen->m_nHeight / 20) << "the two fields' previews differ";

  const auto alpha = [&](int32_t nID) {
    const CDDSprite* p = s.GetSprite(nID);
    return p && (p->m_dwFlags & RF_TRANSLUCENT) ? p->m_fAlpha : 1.0f;
  };
  ASSERT_GE(maps.size(), 3U);
  const CDDSprite* pFirst = s.GetSprite(MCREATE_FIRST_MAP);
  ASSERT_NE(pFirst, nullptr);
  const int32_t w = pFirst->m_nWidth;
  const int32_t kExpectedX[] = {120, 280, 280 + w + 40};
  for (int k = 0; k < 3; ++k) {
    const CDDSprite* p = s.GetSprite(MCREATE_FIRST_MAP + k);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nX, kExpectedX[k]) << k;
    EXPECT_EQ(p->m_nY, 170) << k;
    EXPECT_TRUE(p->IsVisible()) << k;
    EXPECT_FLOAT_EQ(alpha(MCREATE_FIRST_MAP + k), k == 0 ? 1.0f : 0.5f) << k;
  }
  EXPECT_EQ(TextOf(s, 10), std::u16string(maps[0].begin(), maps[0].end()));
  EXPECT_EQ(maps[0].find('.'), std::string::npos) << "shown without its extension";
  create.ChooseMap(MCREATE_FIRST_MAP + 2);
  EXPECT_FLOAT_EQ(alpha(MCREATE_FIRST_MAP), 0.5f);
  EXPECT_FLOAT_EQ(alpha(MCREATE_FIRST_MAP + 2), 1.0f);
  EXPECT_EQ(TextOf(s, 10), std::u16string(maps[2].begin(), maps[2].end()));
}

// The create-game screen's captions and labels are the localised texts of their indices, words of
// the set's text file; the session name ends in the word for a game.
TEST_F(LobbyScreenTest, TheCreateGameCaptionsAndLabelsAreTheirLocalisedTexts) {
  Owned<CDDModeMultiCreateGame> create;
  ASSERT_EQ(create.Init(), S_OK);
  const CScene& s = *create.m_pScene;
  const struct {
    int32_t nBlock, nIndex;
  } kTexts[] = {{29, 7831}, {30, 7832}, {2, 5774}, {0, 5771}, {4, 5775}, {8, 5792}, {27, 7507}, {28, 7508}};
  for (const auto& t : kTexts) {
    const CTextBlock* pText = DLG_GetTextBlock(t.nIndex);
    ASSERT_NE(pText, nullptr) << t.nIndex;
    const std::u16string word = pText->GetText();
    EXPECT_FALSE(word.empty() || word[0] == u'#') << t.nIndex << " has words in the set";
    EXPECT_EQ(TextOf(s, t.nBlock), word) << "block " << t.nBlock;
  }
  const std::u16string session = create.m_szSessionName;
  const std::u16string word = DLG_GetTextBlock(5776)->GetText();
  ASSERT_FALSE(word.empty() || word[0] == u'#');
  ASSERT_GE(session.size(), word.size() + 2);
  EXPECT_EQ(session.substr(session.size() - word.size() - 2), u"--" + word);
}

// The Start and Back buttons show the lobby's button picture side by side, and the host leaves his
// lobby with a click on Back's first pixels: the click goes back to the create-game screen and
// starts nothing.
TEST_F(LobbyScreenTest, TheHostsBackButtonBesideStartLeavesTheLobby) {
  LonelyHost lobby;
  lobby.m_setupInfo.m_GameInfo.m_strBattlefield.AssignText(sampledata::kOpenFieldName);
  ASSERT_EQ(lobby.Init(), 0);
  lobby.m_bHostFailed = false;
  const CDDSprite* pBack = lobby.m_pScene->GetSprite(LOBBY_BACK_BUTTON);
  const CDDSprite* pStart = lobby.m_pScene->GetSprite(LOBBY_START_BUTTON);
  const CDDSprite* pReady = lobby.m_pScene->GetSprite(LOBBY_READY_BUTTON);
  ASSERT_TRUE(pBack && pStart && pReady && pStart->IsVisible());
  // All three show the same button picture.
  for (const CDDSprite* p : {pStart, pBack}) {
    EXPECT_EQ(p->m_nWidth, pReady->m_nWidth);
    EXPECT_EQ(p->m_nHeight, pReady->m_nHeight);
  }
  EXPECT_GE(pBack->m_nX, pStart->m_nX + pStart->m_nWidth) << "Back covers no part of Start";
  EXPECT_LE(pBack->m_nX + pBack->m_nWidth, 1024);
  const CPoint2i pt(pBack->m_nX + 10, pBack->m_nY + pBack->m_nHeight / 2);
  lobby.SpecificHandleMessage(nullptr, plat::WM_LBUTTONUP, 0, LParamAt(pt.m_nX, pt.m_nY));
  EXPECT_EQ(lobby.m_pCurrentDialog, nullptr) << "no pop-up of the start";
  ASSERT_NE(lobby.m_pInterModeData, nullptr);
  EXPECT_EQ(lobby.m_pInterModeData->m_nNextMode, MODE_MCREATEGAME);
}
