// The multiplayer set-up exchange of the deployment screen inside one process: messages as the
// session layer hands them to the network handler, checked before use; the wait for the peer,
// the merge with the host's seed and computer army, and a peer that leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <vector>

#include "deployment/DeployTestSupport.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "platform/Clock.h"
#include "platform/WinMessages.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "shell/ModeIds.h"

namespace {

class DeployExchangeTest : public DeployTest {
 protected:
  void SetUp() override {
    DeployTest::SetUp();
    g_pDPlayManager = &m_manager;  // no session: what is sent goes nowhere
    m_local.m_dwPlayerID = 0;
    m_local.m_nSlot = 2;
    m_local.m_nArmyIndex = 0;
    m_peer.m_dwPlayerID = 7;
    m_peer.m_nSlot = 0;
    m_peer.m_nArmyIndex = 1;
    m_peer.m_pPeerInfo = new plat::DPN_PLAYER_INFO;
    m_peer.m_pPeerInfo->pwszName = u"Rival";
    m_peer.m_pPeerInfo->dwPlayerFlags = 4;  // the host
    m_computer.m_nSlot = 1;
    m_computer.m_nArmyIndex = 2;
  }
  void TearDown() override {
    if (m_pMode) DropMode();
    g_pDPlayManager = nullptr;
    DeployTest::TearDown();
  }
  // The sample battle as a network battle: army 0 here, army 1 the peer's, army 2 the computer's.
  CDDModeTctcBrask& StartNetworkBattle() {
    CTctcInfo* p = SampleInfo();
    p->m_nBattleKind = TCTC_KIND_MULTIPLAYER;
    p->m_PlayerSet.m_aPlayers[1].m_nControlType = 0;
    p->m_nNationIDs[2] = 3;
    p->m_nLordIDs[2] = sampledata::kSampleTctcLords[1];
    p->m_nStartDirections[2] = 0;
    p->m_Facings[2].SetHeading(180.0f);
    p->m_PlayerSet.m_aPlayers[2].m_nControlType = 1;
    p->m_MultiSetupInfo.m_listHumanPlayers.m_lstRecords = {&m_local, &m_peer};
    p->m_MultiSetupInfo.m_listComputerPlayers.m_lstRecords = {&m_computer};
    CDDModeTctcBrask& m = Start(p, true);
    return m;
  }
  // The peer's set-up: its army 1, the computer's army 2 and its seed, as bytes of a message.
  static std::vector<uint8_t> PeerInfoMessage(int32_t seed, int nArmyNation = 2) {
    CBattleInfo info;
    info.m_nRandomSeed = seed;
    info.m_aArmyInfo[1].m_nNationID = nArmyNation;
    info.m_aArmyInfo[1].m_nArmyFormationID = 7;
    info.m_aArmyInfo[1].SetGeneralID(0, 555);
    info.m_aArmyInfo[2].m_nNationID = 3;
    info.m_aArmyInfo[2].m_nArmyFormationID = 9;
    info.m_aArmyInfo[2].SetGeneralID(0, 777);
    std::vector<uint8_t> bytes(static_cast<size_t>(info.GetSerializedSize()) + 1, 4);
    info.SaveToBuffer(bytes.data() + 1, static_cast<int>(bytes.size()) - 1);
    return bytes;
  }
  // Hands the bytes to the network handler as the session layer does; its answer.
  HRESULT Receive(CDDModeTctc& m, std::vector<uint8_t>& bytes, CMultiPlayerInfo* pSender) {
    plat::DPNMSG_RECEIVE msg;
    msg.dpnidSender = pSender ? static_cast<plat::DPNID>(pSender->m_dwPlayerID) : 99;
    msg.pvPlayerContext = pSender;
    msg.pReceiveData = bytes.data();
    msg.dwReceiveDataSize = static_cast<DWORD>(bytes.size());
    return m.HandleNetworkMessage(nullptr, plat::DPN_MSGID_RECEIVE, &msg);
  }

  CDPlayManager m_manager;
  CMultiPlayerInfo m_local, m_peer, m_computer;
};

}  // namespace

TEST_F(DeployExchangeTest, MessagesAreCheckedAgainstTheirSizeAndSenderBeforeUse) {
  CDDModeTctcBrask& m = StartNetworkBattle();
  ASSERT_EQ(m.m_pLocalPlayer, &m_local);
  ASSERT_EQ(m.m_PeerSlots.GetCount(), 1);
  EXPECT_TRUE(m.m_PeerSlots.Contains(0));
  // Acknowledgements: exactly two bytes.
  std::vector<uint8_t> shortAck = {10}, longAck = {10, 4, 0}, ack = {10, 4};
  EXPECT_EQ(Receive(m, shortAck, &m_peer), 0);
  EXPECT_EQ(Receive(m, longAck, &m_peer), 0);
  EXPECT_FALSE(m.m_aPeerExchange[0].bInfoAcked);
  EXPECT_EQ(Receive(m, ack, &m_peer), 0);
  EXPECT_TRUE(m.m_aPeerExchange[0].bInfoAcked);
  // Kept for the main thread: the session layer keeps their buffers meanwhile.
  std::vector<uint8_t> chatShort(102, 0), chat(103, 0);
  chatShort[0] = chat[0] = 13;
  for (int i = 0; i < 51; ++i) chat[1 + 2 * i] = static_cast<uint8_t>('a' + i % 26);
  std::vector<uint8_t> unknown = PeerInfoMessage(1), foreign = PeerInfoMessage(2, -1), good = PeerInfoMessage(4242);
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> again = PeerInfoMessage(99);
  EXPECT_EQ(Receive(m, chatShort, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, chat, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, unknown, nullptr), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, foreign, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, cut, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, good, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, again, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(m.m_Parked.size(), 7u) << "a second message before the first was taken is not lost";
  NewLog();
  m.ProcessParkedMessages();
  const std::string log = NewLog();
  EXPECT_TRUE(m.m_Parked.empty());
  EXPECT_NE(log.find("chat line of 102 bytes dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("from an unknown sender dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("battle info of slot 0 refused"), std::string::npos) << log;
  EXPECT_NE(m.m_strChatLog.find(u"Rival:\n\"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx\"\n"),
            std::u16string::npos)
      << "50 characters, the 51st forced to the end";
  ASSERT_TRUE(m.m_aPeerExchange[0].bInfoReceived);
  EXPECT_EQ(m.m_aReceivedInfo[0].m_nRandomSeed, 4242) << "the first whole one, not a later copy";
  // Beyond the queue's room a message is left to the session layer (the sender resends it).
  std::vector<uint8_t> filler = {13};
  for (size_t i = 0; i < TCTC_PARKED_LIMIT; ++i) EXPECT_EQ(Receive(m, filler, &m_peer), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(Receive(m, filler, &m_peer), 0);
  m.ProcessParkedMessages();
}

TEST_F(DeployExchangeTest, TheBattleStartsWithThePeersArmyAndTheHostsSeedAndComputerArmy) {
  CDDModeTctcBrask& m = StartNetworkBattle();
  m.m_aFormationSlots[0].nPersonID = sampledata::kSampleTctcLords[0];
  m.m_aGeneralEntries[0].nState = 2;
  Key(m, plat::VK_RETURN);  // Enter does not start a network battle
  EXPECT_FALSE(m.m_bWaitingForPeer);
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_OK));
  ASSERT_TRUE(m.m_bWaitingForPeer);
  // The waiting box shows, without stopping the frame step that runs the exchange.
  ASSERT_NE(m.m_pWaitDialog, nullptr);
  EXPECT_EQ(m.m_pCurrentDialog, m.m_pWaitDialog);
  EXPECT_FALSE(m.m_pWaitDialog->m_bBlocking);
  EXPECT_EQ(m.m_pWaitDialog->m_nTextIndex, g_pLocalTextManager->FindByTag("LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN"));
  EXPECT_TRUE(m.m_bBusyCursor);
  m.SpecificAction();
  EXPECT_FALSE(m.m_bModeChangeSignalled) << "the peer has neither answered nor sent";
  // Clicked away, the waiting box does not end the game.
  m.CloseDialog();
  EXPECT_EQ(m.m_pWaitDialog, nullptr);
  EXPECT_FALSE(m.m_bModeChangeSignalled);
  std::vector<uint8_t> ack = {10, 4}, info = PeerInfoMessage(4242);
  Receive(m, ack, &m_peer);
  Receive(m, info, &m_peer);
  m.SpecificAction();
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  EXPECT_FALSE(m.m_bBusyCursor);
  auto* pInfo = dynamic_cast<CBattleInfo*>(m.m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_nRandomSeed, 4242);
  EXPECT_EQ(pInfo->m_aArmyInfo[0].m_nGeneralIDs[0], sampledata::kSampleTctcLords[0]);
  EXPECT_EQ(pInfo->m_aArmyInfo[1].m_nArmyFormationID, 7);
  EXPECT_EQ(pInfo->m_aArmyInfo[1].m_nGeneralIDs[0], 555);
  EXPECT_EQ(pInfo->m_aArmyInfo[2].m_nArmyFormationID, 9) << "the host's computer army";
  EXPECT_EQ(pInfo->m_aArmyInfo[2].m_nGeneralIDs[0], 777);
  EXPECT_EQ(pInfo->m_MultiSetup.m_listHumanPlayers.GetCount(), 2);
  pInfo->m_MultiSetup.m_listHumanPlayers.m_lstRecords.clear();
  pInfo->m_MultiSetup.m_listComputerPlayers.m_lstRecords.clear();
}

TEST_F(DeployExchangeTest, APeerThatLeavesAbortsTheGameAndItsArmyGoesToTheComputer) {
  CDDModeTctcBrask& m = StartNetworkBattle();
  plat::DPNMSG_DESTROY_PLAYER msg;
  msg.dpnidPlayer = 7;
  msg.pvPlayerContext = &m_peer;
  EXPECT_EQ(m.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &msg), 0);
  EXPECT_EQ(m.m_TctcInfo.m_PlayerSet.m_aPlayers[1].m_nControlType, 1);
  EXPECT_TRUE(m.m_PeerSlots.IsEmpty());
  EXPECT_EQ(m.m_TctcInfo.m_MultiSetupInfo.m_listComputerPlayers.GetCount(), 2);
  m.SpecificAction();
  ASSERT_NE(dynamic_cast<CDDDlgClickableImage*>(m.m_pCurrentDialog), nullptr) << "the game-aborted box";
  EXPECT_EQ(m.m_pCurrentDialog->m_nTextIndex, g_pLocalTextManager->FindByTag("LOCALTEXT_MULTIPLAY_GAME_ABORTED"));
  // The player lists are emptied; their records wait for the session's end (they are the
  // fixture's here, and the screen goes at the end of the test without deleting them).
  EXPECT_EQ(m.m_TctcInfo.m_MultiSetupInfo.m_listHumanPlayers.GetCount(), 0);
  EXPECT_EQ(m.m_TctcInfo.m_MultiSetupInfo.m_listComputerPlayers.GetCount(), 0);
  EXPECT_EQ(m.m_DepartedPlayers.m_lstRecords, (std::list<CMultiPlayerInfo*>{&m_local, &m_peer, &m_computer}))
      << "the peer who left is a computer player now";
  m.CloseDialog();
  EXPECT_TRUE(m.m_bModeChangeSignalled) << "closed, it leads to the main menu";
  EXPECT_EQ(m.m_pInterModeData->m_nNextMode, MODE_MENU);
  m.SpecificAction();
  EXPECT_EQ(m.m_pCurrentDialog, nullptr) << "opened once";
}

TEST_F(DeployExchangeTest, BackLeavesTheSessionAndAFailedRestartKeepsItsBoxUntilClosed) {
  // Records the session would own: leaving deletes them.
  auto* pLocal = new CMultiPlayerInfo;
  auto* pPeer = new CMultiPlayerInfo;
  pLocal->m_nSlot = 2;
  pLocal->m_nArmyIndex = 0;
  pPeer->m_dwPlayerID = 7;
  pPeer->m_nSlot = 0;
  pPeer->m_nArmyIndex = 1;
  CDDModeTctcBrask& m = StartNetworkBattle();
  m.m_TctcInfo.m_MultiSetupInfo.m_listHumanPlayers.m_lstRecords = {pLocal, pPeer};
  m.m_TctcInfo.m_MultiSetupInfo.m_listComputerPlayers.m_lstRecords.clear();
  m.m_pLocalPlayer = pLocal;
  // The Brask layout has no back button; the other layouts' one is sprite 17.
  m.m_pCancelButton = m.GetStaticScene()->NewRolloverCmb2(4, 17, 700, 600, -1, false, CPoint2i(0, 0));
  ASSERT_NE(m.m_pCancelButton, nullptr);
  const CPoint2i ptBack = SpriteCentre(m, 17);
  SendTo(m, plat::WM_LBUTTONUP, 0, At(ptBack));
  EXPECT_FALSE(m.m_bModeChangeSignalled) << "an unpressed button does nothing";
  // This manager has no session layer, so its restart fails.
  m.m_pCancelButton->SetPressed(true);
  SendTo(m, plat::WM_LBUTTONUP, 0, At(ptBack));
  EXPECT_EQ(m.m_TctcInfo.m_MultiSetupInfo.m_listHumanPlayers.GetCount(), 0);
  EXPECT_TRUE(m.m_DepartedPlayers.m_lstRecords.empty()) << "the records are deleted";
  EXPECT_EQ(m.m_pLocalPlayer, nullptr);
  EXPECT_TRUE(m.m_bAbortDialogShown);
  ASSERT_NE(m.m_pCurrentDialog, nullptr);
  EXPECT_EQ(m.m_pCurrentDialog->m_nTextIndex, g_pLocalTextManager->FindByTag("LOCALTEXT_MULTISETUP_REINT_DP_FAILED"));
  EXPECT_FALSE(m.m_bModeChangeSignalled);
  m.CloseDialog();
  EXPECT_TRUE(m.m_bModeChangeSignalled);
  EXPECT_EQ(m.m_pInterModeData->m_nNextMode, MODE_MENU);
}

TEST_F(DeployExchangeTest, ANoticeClosedInANetworkBattleLeavesThePlayerOnTheScreen) {
  CDDModeTctcBrask& m = StartNetworkBattle();
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_OK));  // no general in the headquarters
  ASSERT_NE(dynamic_cast<CDDDlgClickableImage*>(m.m_pCurrentDialog), nullptr);
  m.CloseDialog();
  EXPECT_FALSE(m.m_bModeChangeSignalled);
  EXPECT_FALSE(m.m_bWaitingForPeer);
}

TEST_F(DeployExchangeTest, TheChatLineScrollsToItsEndUnderABlinkingCaretAndTheLogKeepsTheNewestLine) {
  CDDModeTctcBrask& m = StartNetworkBattle();
  m_local.m_pPeerInfo = new plat::DPN_PLAYER_INFO;
  m_local.m_pPeerInfo->pwszName = u"Me";
  const CTextBlock* pLine = m.m_pScene->GetTextBlock(2);
  const CTextBlock* pCaret = m.m_pScene->GetTextBlock(3);
  const CDDSprite* pBox = m.m_pScene->GetSprite(54140);
  ASSERT_TRUE(pLine && pCaret);
  const int32_t x0 = pLine->m_nX;
  auto type = [&](char16_t c) { SendTo(m, plat::WM_CHAR, static_cast<WPARAM>(c), 0); };
  type(u'H');
  type(u'i');
  EXPECT_EQ(std::u16string(pLine->GetText()), u"Hi");
  EXPECT_FALSE(pLine->m_dwFlags & RF_HIDDEN);
  EXPECT_GT(pCaret->m_nX, x0);
  const int32_t xHi = pCaret->m_nX;
  type(8);
  EXPECT_EQ(m.m_strChatLine, u"H");
  EXPECT_LT(pCaret->m_nX, xHi);
  // At most 50 characters; the shown part is the line's end and stays inside the entry box.
  for (int i = 0; i < 60; ++i) type(static_cast<char16_t>(u'a' + i % 26));
  EXPECT_LE(m.m_strChatLine.size(), 50u);
  const std::u16string shown = pLine->GetText();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), m.m_strChatLine.back());
  if (pBox) {
    EXPECT_LE(pCaret->m_nX, pBox->GetPosition().m_nX + pBox->m_nWidth - 15);
  }
  // Enter: the line joins the log under the local name, the entry empties, the caret goes back.
  const std::u16string sent = m.m_strChatLine;
  type(13);
  EXPECT_TRUE(m.m_strChatLine.empty());
  EXPECT_EQ(pCaret->m_nX, x0);
  EXPECT_NE(m.m_strChatLog.find(u"Me:\n\"" + sent.substr(0, 50) + u"\"\n"), std::u16string::npos);
  // A log that would grow past its box keeps the newest line alone.
  for (int k = 0; k < 6; ++k) m.AppendChatLog(u"Rival", std::u16string(40, static_cast<char16_t>(u'k' + k)));
  EXPECT_EQ(m.m_strChatLog.rfind(u"Rival:", 0), 0u);
  EXPECT_NE(m.m_strChatLog.find(std::u16string(40, u'p')), std::u16string::npos);
  EXPECT_LE(m.m_strChatLog.size(), 149u);
  // The caret blinks every 500 ms; a click hides it until the next blink.
  m.SpecificAction();
  const bool bShown = !(pCaret->m_dwFlags & RF_HIDDEN);
  plat::StepTestClock(500);
  m.SpecificAction();
  EXPECT_NE(!(pCaret->m_dwFlags & RF_HIDDEN), bShown);
  SendTo(m, plat::WM_LBUTTONDOWN, 0, At(CPoint2i(5, 5)));
  EXPECT_TRUE(pCaret->m_dwFlags & RF_HIDDEN);
  delete m_local.m_pPeerInfo;
  m_local.m_pPeerInfo = nullptr;
}
