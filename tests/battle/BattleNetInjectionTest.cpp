// The receive path of a network battle on the real battle mode (offscreen driver), the host's side:
// a client's frame records arrive through the session layer's receive callback as they would from
// a peer. Malformed messages of every type and many lengths, orders for an army the sender does
// not command, and messages from senders without a player record change nothing of the battle;
// a client's own order in its frame record does.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "army/Army.h"
#include "battle/BattleDigest.h"
#include "battle/net/BattleMessage.h"
#include "command/CommandTypes.h"
#include "dialogs/DialogParts.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/math/RandStream.h"
#include "menus/records/Player.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/DirectPlay8Peer.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/FontTables.h"
#include "shell/GameNetwork.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"
#include "support/ScopedGlobals.h"
#include "BattleWindowTest.h"

namespace {

constexpr int kInjectFrames = 300;
constexpr plat::DPNID kHostId = 0x101;
constexpr plat::DPNID kClientId = 0x202;

class BattleNetInjectionTest : public BattleWindowTest {
 protected:
  BattleNetInjectionTest() : BattleWindowTest(1) {}

  void SetUp() override {
    BattleWindowTest::SetUp();
    m_manager.m_dwLocalPlayerID = kHostId;
    m_manager.m_bIsHost = true;
    g_pDPlayManager = &m_manager;
    for (int i = 0; i < 2; ++i) {
      m_records[i].m_dwPlayerID = static_cast<int32_t>(i == 0 ? kHostId : kClientId);
      m_records[i].m_nSlot = i;
      m_records[i].m_nArmyIndex = i;
    }
    // The records are the test's: what the battle lets go of is only noted.
    Released().clear();
    GAME_SetPlayerContextReleaser([](void* p) { Released().push_back(p); });
  }
  static std::vector<void*>& Released() {
    static std::vector<void*> released;
    return released;
  }
  void TearDown() override {
    GAME_SetPlayerContextReleaser(nullptr);
    g_pDPlayManager = nullptr;
    BattleWindowTest::TearDown();
  }

  // The host's battle of the sample set-up with the client; the handshake's messages come first.
  std::unique_ptr<CDDModeBattle3D> StartHost(const std::u16string& strPlayerName = u"") {
    auto* pInfo = new CBattleInfo;
    CFileStream fs;
    EXPECT_TRUE(fs.Open(sampledata::kSampleBattleSetupFile, "rb") && pInfo->Read(fs));
    strPlayerName.copy(pInfo->m_MultiSetup.m_szPlayerName, std::size(pInfo->m_MultiSetup.m_szPlayerName) - 1);
    pInfo->m_nBattleType = BATTLE_TYPE_MULTIPLAYER;
    pInfo->m_nRandomSeed = 99;
    for (CMultiPlayerInfo& r : m_records) {
      pInfo->m_aArmyInfo[r.m_nArmyIndex].m_Player.m_nControlType = 0;
      // The lobby numbers the players by slot and notes the local one's.
      pInfo->m_aArmyInfo[r.m_nArmyIndex].m_Player.m_nPlayerID = r.m_nSlot;
      pInfo->m_MultiSetup.m_listHumanPlayers.InsertBySlot(&r);
    }
    auto pMode = std::make_unique<CDDModeBattle3D>(pInfo);
    Inject(*pMode, CBattleMessage::MakeSignal(BATTLE_MSG_READY), &m_records[1]);
    Inject(*pMode, CBattleMessage::MakeByte(BATTLE_MSG_ACK, BATTLE_MSG_READY), &m_records[1]);
    EXPECT_EQ(pMode->Init(), S_OK);
    EXPECT_FALSE(pMode->m_bStartFailed);
    EXPECT_EQ(pMode->m_nLocalArmyID, 0);
    return pMode;
  }

  // Hands the bytes to the mode as the session layer does; they stay valid until the mode ran.
  void Inject(CDDModeBattle3D& mode, std::vector<uint8_t> bytes, CMultiPlayerInfo* pSender,
              plat::DPNID id = kClientId) {
    m_buffers.push_back(std::move(bytes));
    plat::DPNMSG_RECEIVE msg;
    msg.dpnidSender = id;
    msg.pvPlayerContext = pSender;
    msg.pReceiveData = m_buffers.back().empty() ? nullptr : m_buffers.back().data();
    msg.dwReceiveDataSize = static_cast<DWORD>(m_buffers.back().size());
    msg.hBufferHandle = static_cast<plat::DPNHANDLE>(m_buffers.size());
    (void)mode.HandleNetworkMessage(nullptr, plat::DPN_MSGID_RECEIVE, &msg);
  }

  // A client in step with the host: built on the host's current frame with its draw count.
  static std::vector<uint8_t> ClientFrame(int nFrame, std::initializer_list<COrderInfo*> orders) {
    CMultiBttlFrameData record;
    record.m_nFrame = nFrame;
    record.m_nSenderFrame = g_nBattleFrameCounter;
    record.m_nRandomDrawCount = GetRandomDrawCount();
    for (COrderInfo* p : orders) record.m_Orders.InsertSorted(std::unique_ptr<COrderInfo>(p));
    return CBattleMessage::MakeFrameData(record);
  }
  static COrderInfo* Charge(int nArmy, int nDivision, int nFrame, int32_t nType = ORDER_CHARGE) {
    auto* p = new COrderInfo;
    p->m_nArmyIndex = nArmy;
    p->m_nDivisionNumber = nDivision;
    p->m_nFrame = nFrame;
    p->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, nType, CPoint2i(4000, 4000), -1,
                                           COrientation(), 512, -1);
    return p;
  }

  // Runs the host's battle to kInjectFrames with the client's empty record for every turn;
  // extra(mode, frame) may inject more before each pass. The digest at the end.
  std::string Run(const std::function<void(CDDModeBattle3D&, int)>& extra,
                  const std::function<std::vector<uint8_t>(int)>& clientFrame) {
    std::unique_ptr<CDDModeBattle3D> pMode = StartHost();
    int nSentFor = 0;
    for (int nPass = 0; nPass < 8 * kInjectFrames && g_nBattleFrameCounter < kInjectFrames; ++nPass) {
      const int f = g_nBattleFrameCounter;
      const int nNext = (f / 5 + 1) * 5;
      if (nNext > nSentFor) {
        Inject(*pMode, clientFrame(nNext), &m_records[1]);
        nSentFor = nNext;
      }
      extra(*pMode, f);
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
      EXPECT_FALSE(pMode->m_bModeChangeSignalled);
      m_buffers.clear();
    }
    EXPECT_EQ(g_nBattleFrameCounter, kInjectFrames);
    EXPECT_FALSE(pMode->m_bEndBattle);
    CBattleDigest digest(g_nBattleFrameCounter);
    digest.AddBattle(*pMode->m_pBattlefield);
    Drop(pMode);
    g_nBattleFrameCounter = 0;
    return digest.GetText();
  }

  // The mode goes as the shell deletes it: its hand-over record first.
  static void Drop(std::unique_ptr<CDDModeBattle3D>& pMode) {
    delete pMode->m_pInterModeData;
    pMode->m_pInterModeData = nullptr;
    pMode.reset();
  }

  CDPlayManager m_manager;
  // This machine's player is the host, in slot 0.
  ScopedValue<int32_t> m_localPlayer{g_nLocalPlayerID, 0};
  CMultiPlayerInfo m_records[2];
  std::deque<std::vector<uint8_t>> m_buffers;
};

TEST_F(BattleNetInjectionTest, MalformedAndForeignMessagesLeaveTheBattleAsItWas) {
  const auto emptyFrames = [](int f) { return ClientFrame(f, {}); };
  const std::string clean = Run([](CDDModeBattle3D&, int) {}, emptyFrames);

  // Every type with lengths 1..60 and around the chat's length, except the well-formed messages
  // that would rightly act (an end frame, the pause indicator, a chat line, a withdrawal, a desync
  // report).
  std::vector<std::vector<uint8_t>> malformed;
  for (int t = 0; t <= 20; ++t)
    for (uint32_t n : std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 9, 17, 21, 33, 40, 41, 42, 60, 512, 513, 514}) {
      const auto type = static_cast<uint8_t>(t);
      const uint32_t fixed = CBattleMessage::GetFixedLength(type);
      if (n == fixed && (type == BATTLE_MSG_END_FRAME || type == BATTLE_MSG_MENU_OPEN || type == BATTLE_MSG_CHAT ||
                         type == BATTLE_MSG_ARMY_WITHDRAWN || type == BATTLE_MSG_DESYNC))
        continue;
      std::vector<uint8_t> bytes(n, 0xAB);
      bytes[0] = type;
      if (type == BATTLE_MSG_FRAME_DATA && n >= 5) bytes[1] = 1;  // version 1, then nonsense
      malformed.push_back(bytes);
    }
  CMultiPlayerInfo stranger;
  stranger.m_nSlot = 1;
  stranger.m_nArmyIndex = 1;
  std::vector<std::pair<std::vector<uint8_t>, CMultiPlayerInfo*>> bad;
  for (const auto& m : malformed) bad.emplace_back(m, &m_records[1]);
  // A frame record cut at every length.
  const std::vector<uint8_t> frame = ClientFrame(60, {Charge(1, 0, 60)});
  for (size_t n = 1; n < frame.size(); ++n)
    bad.emplace_back(std::vector<uint8_t>(frame.begin(), frame.begin() + static_cast<long>(n)), &m_records[1]);
  // Well-formed messages from senders the battle does not know: no player record, or one that is
  // not in the battle's list.
  for (CMultiPlayerInfo* p : {static_cast<CMultiPlayerInfo*>(nullptr), &stranger}) {
    bad.emplace_back(CBattleMessage::MakeFrameNumber(BATTLE_MSG_END_FRAME, 50), p);
    bad.emplace_back(CBattleMessage::MakeSignal(BATTLE_MSG_ARMY_WITHDRAWN), p);
    bad.emplace_back(CBattleMessage::MakeByte(BATTLE_MSG_ACK, BATTLE_MSG_END_FRAME), p);
    bad.emplace_back(CBattleMessage::MakeByte(BATTLE_MSG_ACK, BATTLE_MSG_READY), p);
    bad.emplace_back(ClientFrame(95, {Charge(1, 0, 95)}), p);
  }
  // The client's own frame numbers ahead, with orders it may not give: the host's army, a division
  // its army lacks, an army order for a division, a type no division knows.
  bad.emplace_back(ClientFrame(70, {Charge(0, 0, 70)}), &m_records[1]);
  bad.emplace_back(ClientFrame(75, {Charge(1, 99, 75)}), &m_records[1]);
  COrderInfo* pArmyOrder = Charge(1, 2, 80, 7);
  pArmyOrder->m_pOrder->m_bFlag = 1;
  bad.emplace_back(ClientFrame(80, {pArmyOrder}), &m_records[1]);
  bad.emplace_back(ClientFrame(85, {Charge(1, 1, 85, 3)}), &m_records[1]);
  size_t nInjected = 0;
  const std::string injected = Run(
      [&](CDDModeBattle3D& mode, int f) {
        // From frame 20 on, a burst of 40 messages before every pass: more than the ten the
        // session's buffers hold, fewer than the queue keeps.
        for (int i = 0; i < 40 && f >= 20 && nInjected < bad.size(); ++i, ++nInjected)
          Inject(mode, bad[nInjected].first, bad[nInjected].second, bad[nInjected].second ? kClientId : 0x999);
        EXPECT_EQ(mode.m_NetworkQueue.GetDroppedCount(), 0);
      },
      emptyFrames);
  EXPECT_EQ(nInjected, bad.size());
  EXPECT_EQ(injected, clean);

  // The client's own order for its own army reaches the battle through the same path.
  const std::string ordered = Run([](CDDModeBattle3D&, int) {},
                                  [](int f) { return f == 100 ? ClientFrame(f, {Charge(1, 0, f)}) : ClientFrame(f, {}); });
  EXPECT_NE(ordered, clean);
}

TEST_F(BattleNetInjectionTest, TheHostWaitsForEachTurnsRecordAndGoesOnAloneWhenTheClientLeaves) {
  COptionsInfo options;
  options.m_nGameSpeed = 20;
  ScopedValue<COptionsInfo*> optionsInUse(g_pOptions, &options);
  std::unique_ptr<CDDModeBattle3D> pMode = StartHost();
  pMode->m_dwFrameInterval = 20;
  const auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      plat::StepTestClock(40);
      EXPECT_GE(pMode->Action(), 0);
    }
  };
  // Frames 0 to 4 run on the timer; frame 5 waits for the client's record.
  step(30);
  EXPECT_EQ(g_nBattleFrameCounter, 5);
  EXPECT_EQ(pMode->m_nMPMissedFrames, -1);
  Inject(*pMode, ClientFrame(5, {}), &m_records[1]);
  step(1);
  EXPECT_EQ(g_nBattleFrameCounter, 6);
  // The first merged record never slows the battle.
  EXPECT_EQ(pMode->m_dwFrameInterval, 20u);
  EXPECT_EQ(pMode->m_nMPMissedFrames, 0);
  step(20);
  EXPECT_EQ(g_nBattleFrameCounter, 10);
  EXPECT_GE(pMode->m_nMPMissedFrames, 2);
  // A record received twice is taken once; a turn that waited slows the battle by 5 ms.
  Inject(*pMode, ClientFrame(10, {}), &m_records[1]);
  Inject(*pMode, ClientFrame(10, {}), &m_records[1]);
  step(1);
  EXPECT_EQ(g_nBattleFrameCounter, 11);
  EXPECT_EQ(pMode->m_dwFrameInterval, 25u);
  EXPECT_EQ(options.m_nGameSpeed, 20) << "the lockstep's pace is not the player's game speed";
  m_buffers.clear();

  // The client leaves: flagged on the network thread, applied at the next frame step; its army
  // turns to the computer and the battle no longer waits at frame 15.
  plat::DPNMSG_DESTROY_PLAYER gone;
  gone.dpnidPlayer = kClientId;
  gone.pvPlayerContext = &m_records[1];
  EXPECT_EQ(pMode->HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), 0);
  EXPECT_FALSE(pMode->m_listOpponentSlots.IsEmpty());
  step(20);
  EXPECT_TRUE(pMode->m_listOpponentSlots.IsEmpty());
  EXPECT_FALSE(pMode->FindArmy(1)->m_Player.IsHuman());
  EXPECT_FALSE(pMode->m_BattleInfo.m_aArmyInfo[1].m_Player.IsHuman());
  EXPECT_GT(g_nBattleFrameCounter, 15);
  // The host's player is told, on the battle screen's line of network news.
  const CTextBlock* pNotice = pMode->m_pScene ? pMode->m_pScene->GetTextBlock(34) : nullptr;
  ASSERT_TRUE(pNotice);
  EXPECT_FALSE(pNotice->m_dwFlags & RF_HIDDEN);
  const std::u16string strNotice = pNotice->GetText();
  EXPECT_TRUE(strNotice.find(u"PLAYER_LEFT") != std::u16string::npos ||
              strNotice.find(u"left the battle") != std::u16string::npos);
  // The session let go of the client's record; the battle, the last to hold it, lets go of it once
  // it goes, and of nobody else's.
  EXPECT_TRUE(Released().empty());
  Drop(pMode);
  EXPECT_EQ(Released(), std::vector<void*>{&m_records[1]});
}

// The host compares the client's draw count and digest with its own for the frame the record was
// built on: a record one draw ahead, a digest that is not the host's, or the client's report of a
// desync ends the network battle with the frame and what differed shown, by the pop-up that ends
// it; nothing more runs.
TEST_F(BattleNetInjectionTest, ADifferenceWithTheClientsBattleEndsTheNetworkBattle) {
  GAME_LoadFonts();  // the pop-up's text is broken into lines
  const struct {
    const char* pszCase;
    int nDrawsAhead;
    bool bWrongDigest;
    bool bReport;
    EBattleSyncField eField;
  } cases[] = {{"one draw more", 1, false, false, EBattleSyncField::kDrawCount},
               {"another digest", 0, true, false, EBattleSyncField::kDigest},
               {"the client's report", 0, false, true, EBattleSyncField::kDigest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    std::unique_ptr<CDDModeBattle3D> pMode = StartHost();
    bool bSent = false;
    for (int nPass = 0; nPass < 400 && !pMode->m_bNetworkBroken; ++nPass) {
      const int f = g_nBattleFrameCounter;
      if (f >= 30 && !bSent) {
        if (c.bReport) {
          Inject(*pMode, CBattleMessage::MakeDesync(25, 1), &m_records[1]);
        } else {
          CMultiBttlFrameData record;
          record.m_nFrame = f + 5;
          record.m_nSenderFrame = f;
          record.m_nRandomDrawCount = GetRandomDrawCount() + c.nDrawsAhead;
          record.m_nHostValue2 = c.bWrongDigest ? pMode->m_SyncCheck.GetOwnDigestFor(f) + 1 : BATTLE_SYNC_NO_DIGEST;
          Inject(*pMode, CBattleMessage::MakeFrameData(record), &m_records[1]);
        }
        bSent = true;
      } else if (f % 5 == 0) {
        Inject(*pMode, ClientFrame(f + 5, {}), &m_records[1]);
      }
      plat::StepTestClock(40);
      EXPECT_GE(pMode->Action(), 0);
      m_buffers.clear();
    }
    ASSERT_TRUE(pMode->m_bNetworkBroken);
    EXPECT_EQ(pMode->m_Desync.eField, c.eField);
    EXPECT_EQ(pMode->m_Desync.nFrame, c.bReport ? 25 : c.bWrongDigest ? 30 : 30);
    EXPECT_TRUE(pMode->m_listOpponentSlots.IsEmpty());
    // The frame shows on screen, and the battle stands still behind the pop-up.
    EXPECT_NE(pMode->m_strNetworkNotice.find(c.bReport ? u"25" : u"30"), std::u16string::npos);
    // The last pop-up to come (the first battle's help may be before it) tells the same, not that
    // the connection was lost.
    const CDDDialog* pPopup =
        pMode->m_listPendingDialogs.empty() ? pMode->m_pCurrentDialog : pMode->m_listPendingDialogs.back();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
    const CTextBlockState told = pPopup->GetTextBlockState(0);
    ASSERT_TRUE(told.bExists);
    EXPECT_FALSE(told.bHidden);
    std::u16string strTold = told.strText;
    std::replace(strTold.begin(), strTold.end(), u'\n', u' ');
    EXPECT_EQ(strTold, pMode->m_strNetworkNotice);
    const int nStopped = g_nBattleFrameCounter;
    for (int i = 0; i < 10; ++i) {
      plat::StepTestClock(40);
      EXPECT_GE(pMode->Action(), 0);
    }
    EXPECT_EQ(g_nBattleFrameCounter, nStopped);
    Drop(pMode);
  }
}

// The client leaves once the host has merged its record of turn 100, with an order in it, but
// before the host ran that turn: the client's battle ran it, so the host's does too, and the
// client's army turns to the computer only at turn 105, which the client never had. Up to that
// frame the host's battle is the one in which the client stayed.
TEST_F(BattleNetInjectionTest, AClientsAgreedTurnRunsAfterItLeaves) {
  std::string digests[2];
  for (const bool bLeaves : {false, true}) {
    SCOPED_TRACE(bLeaves ? "the client leaves" : "the client stays");
    std::unique_ptr<CDDModeBattle3D> pMode = StartHost();
    int nSentFor = 0;
    bool bGone = false;
    for (int nPass = 0; nPass < 2000 && g_nBattleFrameCounter < 105; ++nPass) {
      const int nNext = (g_nBattleFrameCounter / 5 + 1) * 5;
      if (nNext > nSentFor && !bGone) {
        Inject(*pMode, nNext == 100 ? ClientFrame(nNext, {Charge(1, 0, nNext)}) : ClientFrame(nNext, {}),
               &m_records[1]);
        nSentFor = nNext;
      }
      if (bLeaves && !bGone && pMode->m_listSentFrames.FindByFrame(100)) {
        ASSERT_LT(g_nBattleFrameCounter, 100);
        plat::DPNMSG_DESTROY_PLAYER gone;
        gone.dpnidPlayer = kClientId;
        gone.pvPlayerContext = &m_records[1];
        EXPECT_EQ(pMode->HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), 0);
        bGone = true;
      }
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
      m_buffers.clear();
    }
    ASSERT_EQ(g_nBattleFrameCounter, 105);
    EXPECT_EQ(pMode->m_listOpponentSlots.IsEmpty(), bLeaves);
    EXPECT_TRUE(pMode->FindArmy(1)->m_Player.IsHuman());
    CBattleDigest digest(g_nBattleFrameCounter);
    digest.AddBattle(*pMode->m_pBattlefield);
    digests[bLeaves ? 1 : 0] = digest.GetText();
    if (bLeaves) {
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
      EXPECT_FALSE(pMode->FindArmy(1)->m_Player.IsHuman());
      EXPECT_FALSE(pMode->m_BattleInfo.m_aArmyInfo[1].m_Player.IsHuman());
    }
    Drop(pMode);
    g_nBattleFrameCounter = 0;
    m_records[1].m_nSlot = 1;
  }
  EXPECT_EQ(digests[1], digests[0]);
}

// A departure that follows this peer's own long pause (past half the session's limit of silence)
// is the other peer dropping this one: he plays on with this army under the computer, so this
// battle ends as a lost connection instead of going on as a second one. After a short pause the
// departure is an ordinary one.
TEST_F(BattleNetInjectionTest, DroppedAfterItsOwnStallThePeerEndsItsBattle) {
  const uint32_t dwLimit = plat::GetSessionLimits().idleLimitMs;
  for (const bool bLongPause : {true, false}) {
    SCOPED_TRACE(bLongPause ? "long pause" : "short pause");
    std::unique_ptr<CDDModeBattle3D> pMode = StartHost();
    for (int i = 0; i < 3; ++i) {
      plat::StepTestClock(40);
      EXPECT_GE(pMode->Action(), 0);
    }
    plat::StepTestClock(bLongPause ? dwLimit : dwLimit / 4);
    plat::DPNMSG_DESTROY_PLAYER gone;
    gone.dpnidPlayer = kClientId;
    gone.pvPlayerContext = &m_records[1];
    EXPECT_EQ(pMode->HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &gone), 0);
    EXPECT_GE(pMode->Action(), 0);
    EXPECT_EQ(pMode->m_bNetworkBroken, bLongPause);
    EXPECT_EQ(pMode->m_bDroppedAfterStall, bLongPause);
    EXPECT_TRUE(pMode->m_listOpponentSlots.IsEmpty());
    // Only the battle that goes on hands the other army to the computer, at the first turn the
    // other had no record of (frame 5).
    for (int i = 0; i < 10; ++i) {
      plat::StepTestClock(40);
      EXPECT_GE(pMode->Action(), 0);
    }
    EXPECT_EQ(g_nBattleFrameCounter > 5, !bLongPause);
    EXPECT_EQ(pMode->FindArmy(1)->m_Player.IsHuman(), bLongPause);
    Drop(pMode);
    // The record went to the departed list: back for the next case.
    m_records[1].m_nSlot = 1;
  }
}

// A beaten army leaves the field on the frame the battle ends on, the same on both peers: when the
// host leaves the battle (the frame it names lies ahead, and the client acknowledges it) and when
// the client's end frame arrives. Before that frame the army stays on the field, as it does on
// the peer that has not yet heard of the end.
TEST_F(BattleNetInjectionTest, ArmiesLeaveTheFieldOnTheFrameBothPeersEndOn) {
  for (bool bHostLeaves : {true, false}) {
    SCOPED_TRACE(bHostLeaves ? "the host leaves" : "the client's end frame");
    std::unique_ptr<CDDModeBattle3D> pMode = StartHost();
    int nSentFor = 0;
    const auto pass = [&] {
      const int nNext = (g_nBattleFrameCounter / 5 + 1) * 5;
      if (nNext > nSentFor) {
        Inject(*pMode, ClientFrame(nNext, {}), &m_records[1]);
        nSentFor = nNext;
      }
      // The buffers stay until the case ends: a pass that runs the end of the battle leaves the
      // received messages for the next.
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
    };
    for (int i = 0; i < 400 && g_nBattleFrameCounter < 20; ++i) pass();
    ASSERT_EQ(g_nBattleFrameCounter, 20);
    CArmy* pBeaten = pMode->FindArmy(1);
    ASSERT_NE(pBeaten, nullptr);
    pBeaten->m_bNoActiveDivisions = true;
    if (bHostLeaves) {
      pMode->EndBattleForAll();
      EXPECT_TRUE(pBeaten->m_bActive) << "not on the host's own frame";
      pass();
      ASSERT_NE(pMode->m_nEndBattleFrame, -1);
      Inject(*pMode, CBattleMessage::MakeByte(BATTLE_MSG_ACK, BATTLE_MSG_END_FRAME), &m_records[1]);
    } else {
      Inject(*pMode, CBattleMessage::MakeFrameNumber(BATTLE_MSG_END_FRAME, 50), &m_records[1]);
    }
    for (int i = 0; i < 2000 && !pMode->m_bModeChangeSignalled; ++i) {
      EXPECT_TRUE(pBeaten->m_bActive) << "frame " << g_nBattleFrameCounter;
      pass();
    }
    ASSERT_TRUE(pMode->m_bModeChangeSignalled);
    EXPECT_EQ(g_nBattleFrameCounter, pMode->m_nEndBattleFrame);
    EXPECT_EQ(pMode->m_nEndBattleFrame, bHostLeaves ? 70 : 50);
    EXPECT_FALSE(pBeaten->m_bActive);
    EXPECT_TRUE(pMode->FindArmy(0)->m_bActive);
    Drop(pMode);
    m_buffers.clear();
    g_nBattleFrameCounter = 0;
  }
}

// T starts a chat line that opens with the name the player gave; the characters typed then go
// into the line, not to the battle's commands, and Enter sends it and shows it as a chat line.
TEST_F(BattleNetInjectionTest, TTypesAChatLineUnderThePlayersNameAndEnterSendsIt) {
  GAME_LoadFonts();  // the line is measured
  std::unique_ptr<CDDModeBattle3D> pMode = StartHost(u"Anna");
  auto type = [&](std::u16string_view text) {
    for (char16_t c : text) pMode->HandleMessage(nullptr, plat::WM_CHAR, c, 0);
  };
  // The first battle's help pages go first.
  for (int i = 0; i < 20 && pMode->m_pCurrentDialog; ++i) pMode->CloseDialog();
  ASSERT_EQ(pMode->m_pCurrentDialog, nullptr);
  type(u"t");
  ASSERT_TRUE(pMode->m_bChatTyping);
  const int nSpeed = pMode->m_nFramesPerStep;
  type(u"hold pPrR");
  type(u"\b\b\b\b!");
  EXPECT_EQ(std::u16string(pMode->m_szChatInput), u"Anna: hold !");
  EXPECT_EQ(pMode->m_nFramesPerStep, nSpeed);
  EXPECT_FALSE(pMode->m_bRecordScreenshots);
  // The caret stands behind the line.
  const CTextBlock* pInput = pMode->m_pScene->GetTextBlock(36);
  const CTextBlock* pCaret = pMode->m_pScene->GetTextBlock(35);
  ASSERT_TRUE(pInput && pCaret);
  EXPECT_GT(pCaret->m_nX, pInput->m_nX);
  EXPECT_TRUE(pMode->m_bChatTyping);
  type(u"\r");
  EXPECT_FALSE(pMode->m_bChatTyping);
  EXPECT_EQ(std::u16string(pMode->m_szChatMessage), u"Anna: hold !");
  ASSERT_EQ(pMode->m_listChatLines.size(), 1u);
  const CTextBlock* pLine = pMode->m_pScene->GetTextBlock(pMode->m_listChatLines.front());
  ASSERT_NE(pLine, nullptr);
  EXPECT_EQ(std::u16string(pLine->GetText()), u"Anna: hold !");
  // Typing is over: the next T starts a new line.
  type(u"T");
  EXPECT_TRUE(pMode->m_bChatTyping);
  EXPECT_EQ(std::u16string(pMode->m_szChatInput), u"Anna: ");
  Drop(pMode);
}

// A line may grow only as far as the screen is wide; rubbing it out shows its end.
TEST_F(BattleNetInjectionTest, AChatLineStopsAtTheScreensEdge) {
  GAME_LoadFonts();
  std::unique_ptr<CDDModeBattle3D> pMode = StartHost(u"Bo");
  for (int i = 0; i < 20 && pMode->m_pCurrentDialog; ++i) pMode->CloseDialog();
  auto type = [&](char16_t c) { pMode->HandleMessage(nullptr, plat::WM_CHAR, c, 0); };
  type(u'T');
  ASSERT_TRUE(pMode->m_bChatTyping);
  for (int i = 0; i < 300; ++i) type(u'W');
  const std::u16string full(pMode->m_szChatInput);
  ASSERT_GT(full.size(), 10u);
  EXPECT_LT(full.size(), 255u) << "wide letters must fill the screen before the line's limit";
  const CTextBlock* pCaret = pMode->m_pScene->GetTextBlock(35);
  ASSERT_NE(pCaret, nullptr);
  EXPECT_LE(pCaret->m_nX, GAME_GetScreenSize().m_nCX);
  type(u'\b');
  EXPECT_EQ(std::u16string(pMode->m_szChatInput), full.substr(0, full.size() - 1));
  Drop(pMode);
}

}  // namespace
