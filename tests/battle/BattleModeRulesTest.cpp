// The battle mode's own rules on the sample battle, without a window: the dispatched orders and
// the army orders, the end of the battle, the dialogs it opens and closes, and the digest dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "army/Army.h"
#include "afterbattle/records/AfbtInfo.h"
#include "army/ArmyList.h"
#include "battle/BattleDigest.h"
#include "battle/BattleHandOver.h"
#include "battle/DDModeBattle3D.h"
#include "battle/FormationDatabase.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/BattFormation.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/RenderObj.h"
#include "foundation/io/DebugDump.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/SoundX.h"
#include "units/Unit.h"
#include "units/UnitList.h"
#include "battlefield/BattleResults.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"

namespace {

class BattleModeRulesTest : public LogFileTest {
 protected:
  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    plat::SetTestClock(5000);
    CDDModeBattle3D::SetSeedForTests(99);
    g_nLogThreshold = LOG_WARNING;
  }
  void TearDown() override {
    Drop();
    CDDModeBattle3D::SetSeedForTests(-1);
    SetDumpFileName(nullptr);
    SetDumpEnabled(false);
    plat::ReleaseTestClock();
  }

  // The sample battle (army 0 the local player's when bHumanArmy0); Init must succeed.
  CDDModeBattle3D& Start(bool bHumanArmy0 = false, int32_t nBattleType = 0,
                         const char* pszSetup = sampledata::kSampleBattleSetupFile) {
    auto* pInfo = new CBattleInfo;
    CFileStream fs;
    EXPECT_TRUE(fs.Open(pszSetup, "rb") && pInfo->Read(fs));
    if (bHumanArmy0) pInfo->m_aArmyInfo[0].m_Player.m_nControlType = 0;
    pInfo->m_nBattleType = nBattleType;
    Drop();
    m_pMode = std::make_unique<CDDModeBattle3D>(pInfo);
    EXPECT_EQ(m_pMode->Init(), S_OK);
    // The loading screen closes on the first dialog pass.
    EXPECT_GE(m_pMode->Action(), 0);
    return *m_pMode;
  }
  CArmy& Army(int nId) { return *m_pMode->FindArmy(nId); }
  // The mode goes as the shell deletes it: its hand-over record is the shell's to delete.
  void Drop() {
    if (!m_pMode) return;
    delete m_pMode->m_pInterModeData;
    m_pMode->m_pInterModeData = nullptr;
    m_pMode.reset();
  }

  static std::unique_ptr<COrderInfo> Record(int nArmy, int nDivision, int nFrame, int32_t nType,
                                            bool bArmyOrder, CPoint2i pt = CPoint2i(-1000, -1000)) {
    auto p = std::make_unique<COrderInfo>();
    p->m_nArmyIndex = nArmy;
    p->m_nDivisionNumber = nDivision;
    p->m_nFrame = nFrame;
    p->m_pOrder =
        std::make_unique<COrder>(__LINE__, __FILE__, nType, pt, -1, COrientation(), 0x20000000, -1);
    p->m_pOrder->m_bFlag = bArmyOrder ? 1 : 0;
    return p;
  }

  // Passes of the frame step until the mode signals a change (at most n); the next mode or 0.
  int StepUntilSignal(int n) {
    for (int i = 0; i < n && !m_pMode->m_bModeChangeSignalled; ++i) {
      plat::StepTestClock(20);
      EXPECT_GE(m_pMode->Action(), 0);
    }
    return m_pMode->m_bModeChangeSignalled ? m_pMode->m_pInterModeData->m_nNextMode : 0;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  std::unique_ptr<CDDModeBattle3D> m_pMode;
};

TEST_F(BattleModeRulesTest, DispatchedOrdersRunOnTheirFrameInKeyOrderAndBadRecordsAreDropped) {
  CDDModeBattle3D& mode = Start();
  g_nBattleFrameCounter = 55;
  auto& list = mode.m_listDispatchedOrders;
  // Same frame for armies 1 and 0: army 0's runs first; a late record (40) runs now; one for an
  // army the battle lacks and an unknown army order are dropped with a log line; frame 60 waits.
  list.InsertSorted(Record(1, -1, 55, 9, true));
  list.InsertSorted(Record(0, -1, 55, 12, true));
  list.InsertSorted(Record(0, 2, 40, 128, false, Army(0).m_ptPosition));
  list.InsertSorted(Record(3, -1, 50, 9, true));
  list.InsertSorted(Record(0, -1, 60, 9, true));
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.m_lstRecords.front()->m_nFrame, 40);
  EXPECT_EQ((*std::next(list.m_lstRecords.begin(), 2))->m_nArmyIndex, 0) << "army 0 before army 1";
  NewLog();
  mode.ProcessDispatchedOrders();
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.m_lstRecords.front()->m_nFrame, 60);
  const std::string log = NewLog();
  EXPECT_NE(log.find("no army 3, dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("Received Unknown order type"), std::string::npos) << log;
  g_nBattleFrameCounter = 60;
  mode.ProcessDispatchedOrders();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(BattleModeRulesTest, ArmyMoveOrdersTurnTheirOffsetByTheArmysHeading) {
  CDDModeBattle3D& mode = Start();
  CArmy& army = Army(0);
  const struct {
    float fHeading;  // index 0..3 in quarters
    int32_t nType;
    CPoint2i ptOffset;
    CPoint2i ptTurned;
  } cases[] = {
      {90.0f, 6, CPoint2i(300, 0), CPoint2i(0, -300)},
      {270.0f, 6, CPoint2i(300, 0), CPoint2i(0, 300)},
      {0.0f, 3, CPoint2i(0, 500), CPoint2i(0, -500)},
      {180.0f, 4, CPoint2i(0, -500), CPoint2i(0, -500)},
      {90.0f, 5, CPoint2i(-300, 20), CPoint2i(20, 300)},
  };
  for (const auto& c : cases) {
    army.m_Facing.SetHeading(c.fHeading);
    COrder order(__LINE__, __FILE__, c.nType, c.ptOffset, -1, COrientation(), 0x20000000, -1);
    mode.ExecuteArmyOrder(&army, &order);
    EXPECT_EQ(order.m_ptTarget, c.ptTurned) << "heading " << c.fHeading << " type " << c.nType;
  }
}

TEST_F(BattleModeRulesTest, UnknownArmyOrderTypesAndAnAbilityWithoutPlanChangeNothing) {
  CDDModeBattle3D& mode = Start();
  CArmy& army = Army(1);
  for (int32_t nType : {12, 20, 57, -1}) {
    NewLog();
    COrder order(__LINE__, __FILE__, nType, CPoint2i(5, 5), -1, COrientation(), 0x20000000, -1);
    mode.ExecuteArmyOrder(&army, &order);
    EXPECT_NE(NewLog().find("Received Unknown order type"), std::string::npos) << nType;
  }
  army.m_nFormationVariantSteps = -1;
  const uint32_t dwFlags = army.m_dwFlags;
  COrder ability(__LINE__, __FILE__, 11, CPoint2i(0, 0), -1, COrientation(), 0x20000000, -1);
  mode.ExecuteArmyOrder(&army, &ability);
  EXPECT_EQ(army.m_dwFlags, dwFlags);
}

TEST_F(BattleModeRulesTest, EnemiesOffTheFieldEndTheBattleAtOnceInTheAfterBattleScreen) {
  Start();
  std::filesystem::remove(plat::ResolvePath(FILE_GetFileName(3727).c_str()));
  Army(1).m_bActive = false;
  EXPECT_EQ(StepUntilSignal(10), BATTLE_NEXT_MODE_AFTER_BATTLE);
  EXPECT_EQ(m_pMode->m_pCurrentDialog, nullptr) << "no dialog";
  // The player's formation set was saved on the way out.
  EXPECT_TRUE(std::filesystem::is_regular_file(plat::ResolvePath(FILE_GetFileName(3727).c_str())));
}

TEST_F(BattleModeRulesTest, OutcomesOpenTheirDialogFifteenSecondsLater) {
  const struct {
    EGameVariant eVariant;
    bool bEnemiesBeaten;
    int32_t nDialog;
    int nOptions;
  } cases[] = {{EGameVariant::Brask, true, BATTLE_DLG_END, 2},
               {EGameVariant::Brask, false, BATTLE_DLG_END, 2},
               {EGameVariant::Ulvo, true, BATTLE_DLG_END_VICTORY_B, 2},
               {EGameVariant::Ulvo, false, BATTLE_DLG_END_DEFEAT_B, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.eVariant) << " " << c.bEnemiesBeaten);
    SetVariantFlag(EGameVariant::Brask);  // the sample set's data
    CDDModeBattle3D& mode = Start(true);
    SetVariantFlag(c.eVariant);
    if (c.bEnemiesBeaten)
      Army(1).m_bNoActiveDivisions = true;
    else
      Army(0).m_bNoActiveDivisions = true;
    mode.CheckEndOfBattle();
    EXPECT_NE(mode.m_dwEndDialogTime, 0u);
    EXPECT_FALSE(mode.m_bEndBattle);
    plat::StepTestClock(14000);
    mode.CheckEndOfBattle();
    EXPECT_EQ(mode.m_pCurrentDialog, nullptr) << "too early";
    plat::StepTestClock(1000);
    mode.CheckEndOfBattle();
    auto* pDialog = dynamic_cast<CDDDlgMessageWithOptions*>(mode.m_pCurrentDialog);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->m_nID, c.nDialog);
    EXPECT_EQ(pDialog->m_nOptionCount, c.nOptions);
    EXPECT_FALSE(pDialog->m_bBlocking) << "the battle goes on under it";
    EXPECT_TRUE(mode.m_bEndDialogShown);
    if (c.nOptions > 0) {
      // Leaving (option 2) ends the battle; the frame step then goes to the after-battle screen
      // (Ulvo's battles outside a campaign's deployment signal nothing).
      pDialog->m_nResultOption = 2;
      pDialog->m_bCloseRequested = true;
      EXPECT_EQ(StepUntilSignal(3),
                c.eVariant == EGameVariant::Ulvo ? 0 : BATTLE_NEXT_MODE_AFTER_BATTLE);
      EXPECT_TRUE(mode.m_bEndBattle);
    }
    Drop();
  }
}

// The sample set's end dialog, in the 1024 x 768 window and in the 1280 x 1024 one: its options,
// message and button stand on opaque pixels of its picture, and the picture is clear elsewhere
// (the battle and its mini-map show around the panel), with no key colour left opaque.
TEST_F(BattleModeRulesTest, EndDialogStandsOnItsPanelAndLeavesTheBattleInSight) {
  for (const CSize2i& size : {CSize2i(1024, 768), CSize2i(1280, 1024)}) {
    SCOPED_TRACE(testing::Message() << size.m_nCX << " x " << size.m_nCY);
    CDDModeBattle3D& mode = Start(true);
    mode.LayOut(size);
    Army(1).m_bNoActiveDivisions = true;
    mode.CheckEndOfBattle();
    plat::StepTestClock(15000);
    mode.CheckEndOfBattle();
    auto* pDialog = dynamic_cast<CDDDlgMessageWithOptions*>(mode.m_pCurrentDialog);
    ASSERT_NE(pDialog, nullptr);
    ASSERT_NE(pDialog->m_pBackground, nullptr);
    const CMyImage* pPicture = pDialog->m_pBackground->m_pImageSet->m_pImage;
    ASSERT_NE(pPicture, nullptr);
    ASSERT_EQ(pPicture->m_nFormat, IMGFMT_BGRA32) << "a dialog's background is clear only by its alpha";
    const auto alpha = [&](int x, int y) { return pPicture->GetPixel(x, y) >> 24; };
    // Its pieces stand on the screen; the picture's pixel under one is its place less the dialog's.
    const int x0 = pDialog->m_rect.m_nLeft, y0 = pDialog->m_rect.m_nTop;
    std::vector<const CRenderObj*> pieces = {pDialog->GetSprite(2), pDialog->GetSprite(3), pDialog->m_pOKButton,
                                             pDialog->GetTextBlock(0)};
    for (const CRenderObj* p : pieces) {
      ASSERT_NE(p, nullptr);
      const int w = std::max(p->m_nWidth, 60), h = std::max(p->m_nHeight, 16);
      for (int y = p->m_nY; y < p->m_nY + h; y += 3)
        for (int x = p->m_nX; x < p->m_nX + w; x += 3)
          ASSERT_EQ(alpha(x - x0, y - y0), 255u) << "a piece at (" << p->m_nX << ", " << p->m_nY << ") is off the panel at ("
                                       << x << ", " << y << ")";
    }
    int64_t opaque = 0;
    for (int y = 0; y < pPicture->m_nHeight; ++y)
      for (int x = 0; x < pPicture->m_nWidth; ++x) {
        const uint32_t px = pPicture->GetPixel(x, y);
        if (px >> 24 == 0) continue;
        ++opaque;
        ASSERT_NE(px & 0xFFFFFFu, 0xFF00FFu) << "key colour at (" << x << ", " << y << ")";
      }
    EXPECT_LT(opaque * 5, int64_t{pPicture->m_nWidth} * pPicture->m_nHeight) << "the panel covers the battle";
    for (const CPoint2i& pt : {CPoint2i(0, 0), CPoint2i(0, 500), CPoint2i(1023, 1023), CPoint2i(200, 300)})
      EXPECT_EQ(alpha(pt.m_nX, pt.m_nY), 0u) << pt.m_nX << ", " << pt.m_nY;
    Drop();
  }
}

TEST_F(BattleModeRulesTest, ContinuingAfterVictoryKeepsTheBattleGoing) {
  CDDModeBattle3D& mode = Start(true);
  Army(1).m_bNoActiveDivisions = true;
  mode.CheckEndOfBattle();
  plat::StepTestClock(15000);
  mode.CheckEndOfBattle();
  auto* pDialog = dynamic_cast<CDDDlgMessageWithOptions*>(mode.m_pCurrentDialog);
  ASSERT_NE(pDialog, nullptr);
  pDialog->m_nResultOption = 1;
  pDialog->m_bCloseRequested = true;
  const int nFrame = g_nBattleFrameCounter;
  EXPECT_EQ(StepUntilSignal(5), 0);
  EXPECT_FALSE(mode.m_bEndBattle);
  EXPECT_GT(g_nBattleFrameCounter, nFrame);
  // The End button then ends it.
  mode.EndBattleForAll();
  EXPECT_EQ(StepUntilSignal(2), BATTLE_NEXT_MODE_AFTER_BATTLE);
}

TEST_F(BattleModeRulesTest, AMetEndConditionGivesTheComputersVictoryOrTheHumansDefeat) {
  // The army's own end conditions (a delay, a pursuit, a target point) mark it defeated.
  const struct {
    uint32_t dwKind;
    bool bHuman;
    int32_t nDialog;
    int nOptions;
  } cases[] = {{0x02, false, BATTLE_DLG_END_VICTORY_B, 1}, {0x04, false, BATTLE_DLG_END_VICTORY_B, 1},
               {0x40, true, BATTLE_DLG_END_DEFEAT_B, 0}, {0x02, true, BATTLE_DLG_END_DEFEAT_B, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dwKind);
    CDDModeBattle3D& mode = Start(c.bHuman);
    CArmy& army = Army(c.bHuman ? 0 : 1);
    army.m_BattleEndConditions.m_dwFlags = c.dwKind;
    army.m_bDefeated = true;
    mode.CheckEndOfBattle();
    EXPECT_TRUE(mode.m_bEndDialogShown);
    ASSERT_EQ(mode.m_listPendingDialogs.size(), 1u) << "waits for the dialog queue";
    EXPECT_EQ(mode.m_pCurrentDialog, nullptr);
    mode.UpdateDialogQueue();
    auto* pDialog = dynamic_cast<CDDDlgMessageWithOptions*>(mode.m_pCurrentDialog);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->m_nID, c.nDialog);
    EXPECT_EQ(pDialog->m_nOptionCount, c.nOptions);
    Drop();
  }
}

TEST_F(BattleModeRulesTest, DuskAndNightPopupsAreQueuedOnceAtSunset) {
  CDDModeBattle3D& mode = Start(true);
  CBattlefield& bf = *mode.m_pBattlefield;
  const int nSunset = bf.m_DateB.GetSunsetHour();
  bf.m_DateA.m_nHour = nSunset - 1;
  mode.CheckEndOfBattle();
  EXPECT_EQ(mode.m_listPopupMsgs.GetCount(), 0);
  bf.m_DateA.m_nHour = nSunset;
  mode.CheckEndOfBattle();
  mode.CheckEndOfBattle();
  ASSERT_EQ(mode.m_listPopupMsgs.GetCount(), 1);
  EXPECT_EQ(mode.m_listPopupMsgs.GetFirst()->m_nMsgID, 49);
  bf.m_DateA.m_nHour = nSunset + 1;
  mode.CheckEndOfBattle();
  mode.CheckEndOfBattle();
  ASSERT_EQ(mode.m_listPopupMsgs.GetCount(), 2);
  // The local army is the first army it knows of: pop-up 50 (51 would tell of another army's).
  EXPECT_EQ(mode.m_listPopupMsgs.m_lstMsgs.back()->m_nMsgID, 50);
}

TEST_F(BattleModeRulesTest, ConfirmedArmyRetreatIsQueuedForTheLocalArmyTwoFramesAhead) {
  CDDModeBattle3D& mode = Start(true);
  g_nBattleFrameCounter = 300;
  for (bool bYes : {false, true}) {
    CDDDlgConfirm confirm(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0),
                          CPoint2i(0, 0), "", false, 0, false);
    confirm.m_nID = BATTLE_DLG_ARMY_RETREAT;
    confirm.m_bYes = bYes;
    EXPECT_EQ(mode.HandleDialogClosing(&confirm), 0);
    EXPECT_EQ(mode.m_listDispatchedOrders.GetCount(), bYes ? 1 : 0);
  }
  const COrderInfo* pRecord = mode.m_listDispatchedOrders.m_lstRecords.front();
  EXPECT_EQ(pRecord->m_nArmyIndex, 0);
  EXPECT_EQ(pRecord->m_nDivisionNumber, -1);
  EXPECT_EQ(pRecord->m_nFrame, 302);
  ASSERT_NE(pRecord->m_pOrder, nullptr);
  EXPECT_EQ(pRecord->m_pOrder->m_nType, 8);
  EXPECT_TRUE(pRecord->m_pOrder->m_bFlag) << "an army order";
}

TEST_F(BattleModeRulesTest, DialogsWaitInTurnAndTheLastTalkBubbleEndsAPostponedBattle) {
  CDDModeBattle3D& mode = Start();
  auto* pFirst = new CDDDialog(CPoint2i(0, 0), BATTLE_DLG_TYPE_PICTURE, false);
  auto* pSecond = new CDDDialog(CPoint2i(0, 0), BATTLE_DLG_TYPE_PICTURE, false);
  pFirst->m_nID = BATTLE_DLG_TALK_BUBBLE;
  mode.QueueDialog(pFirst);
  mode.QueueDialog(pSecond);
  EXPECT_EQ(mode.m_pCurrentDialog, pFirst);
  ASSERT_EQ(mode.m_listPendingDialogs.size(), 1u);
  // The talk bubble closes with no pop-up left while a mission event held the end back.
  mode.m_bMissionEventPending = true;
  mode.CloseDialog();
  EXPECT_TRUE(mode.m_bEndBattle);
  EXPECT_TRUE(mode.m_bMissionEventDone);
  EXPECT_FALSE(mode.m_bMissionEventPending);
  // The next one opens on the next frame step.
  mode.UpdateDialogQueue();
  EXPECT_EQ(mode.m_pCurrentDialog, pSecond);
  EXPECT_TRUE(mode.m_listPendingDialogs.empty());
}

TEST_F(BattleModeRulesTest, ANetworkOutcomeWithNoArmyLeftStandingEndsAtOnce) {
  CDDModeBattle3D& mode = Start(false, BATTLE_TYPE_MULTIPLAYER);
  for (CArmy* a : mode.m_pBattlefield->m_Armies.m_lstArmies) a->m_bNoActiveDivisions = true;
  mode.CheckEndOfBattle();
  EXPECT_EQ(mode.m_pStrongestArmy, nullptr);
  EXPECT_TRUE(mode.m_bEndBattle);
}

// The outcome is decided once, on the frame the battle first sees it: what the end of the battle
// does to the armies afterwards (a network battle takes its beaten armies off the field, another
// player ended the battle for the local army) changes neither the end dialog nor the hand-over
// record, and exactly one side has won.
TEST_F(BattleModeRulesTest, TheHandOverTellsTheOutcomeTheBattleFirstSaw) {
  enum class EFirst { kEnemyBeaten, kOwnBeaten, kOwnLeftTheField, kNothing };
  const struct {
    const char* pszName;
    int32_t nType;
    EFirst eFirst;
    bool bLocalWithdrawnLater;
    bool bWon;
  } cases[] = {
      {"the enemy beaten", 0, EFirst::kEnemyBeaten, false, true},
      {"the own army beaten", 0, EFirst::kOwnBeaten, false, false},
      {"the own army gone from the field", 0, EFirst::kOwnLeftTheField, false, false},
      {"network: the enemy beaten, then the battle ended for the local army", BATTLE_TYPE_MULTIPLAYER,
       EFirst::kEnemyBeaten, true, true},
      {"network: the own army beaten", BATTLE_TYPE_MULTIPLAYER, EFirst::kOwnBeaten, false, false},
      // Ended with nothing decided: both sides hold the field, and nobody has won.
      {"ended undecided", 0, EFirst::kNothing, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CDDModeBattle3D& mode = Start(true, c.nType);
    // A network battle without a session: the local player's army is the first.
    mode.m_nLocalArmyID = 0;
    if (c.eFirst == EFirst::kEnemyBeaten) Army(1).m_bNoActiveDivisions = true;
    if (c.eFirst == EFirst::kOwnBeaten) Army(0).m_bNoActiveDivisions = true;
    if (c.eFirst == EFirst::kOwnLeftTheField) Army(0).m_bActive = false;
    mode.CheckEndOfBattle();
    EXPECT_EQ(mode.m_Outcome.IsDecided(), c.eFirst != EFirst::kNothing);
    if (c.eFirst == EFirst::kEnemyBeaten) {
      plat::StepTestClock(15000);
      mode.CheckEndOfBattle();
      ASSERT_NE(dynamic_cast<CDDDlgMessageWithOptions*>(mode.m_pCurrentDialog), nullptr);
      EXPECT_NE(NewLog().find("end dialog: victory"), std::string::npos);
    }
    mode.m_bLocalArmyWithdrawn = c.bLocalWithdrawnLater;
    mode.EndBattleForAll();
    ASSERT_EQ(StepUntilSignal(5), BATTLE_NEXT_MODE_AFTER_BATTLE);
    ASSERT_TRUE(mode.m_Outcome.IsDecided());
    EXPECT_EQ(mode.m_Outcome.HasWon(0), c.bWon);
    EXPECT_EQ(mode.m_Outcome.HasWon(1), c.eFirst != EFirst::kNothing && !c.bWon);
    auto* pInfo = dynamic_cast<CAfbtInfo*>(mode.m_pInterModeData->m_pData);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->m_bPlayerWon != 0, c.bWon);
    Drop();
  }
}

// The hand-over record of one battle built for each of its four armies as the local one: after
// soldiers of every army have fallen and the odd side is beaten (with an army of the winning side
// gone from the field first, or as a network battle), the records tell one winning side, and each
// army's figures in every record are the battle's own results for that army.
TEST_F(BattleModeRulesTest, EachArmysHandOverOfOneBattleTellsOneWinningSideAndTheBattlesFigures) {
  const struct {
    const char* pszName;
    int32_t nType;
    bool bArmy2Left;
  } cases[] = {{"fought out", 0, false},
               {"army 2 left the field first", 0, true},
               {"network", BATTLE_TYPE_MULTIPLAYER, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CDDModeBattle3D& mode = Start(true, c.nType, sampledata::kSampleFourArmySetupFile);
    mode.m_nLocalArmyID = 0;
    CBattlefield& field = *mode.m_pBattlefield;
    ASSERT_EQ(field.m_Armies.m_lstArmies.size(), 4u);
    // Army a loses a + 2 soldiers to a unit of an enemy army.
    int anStruck[4] = {};
    for (CUnit* u : field.m_Units.m_lstUnits) {
      const int a = u->m_nArmyID;
      if (a < 0 || a > 3 || u->IsCommandUnit() || anStruck[a] >= a + 2 || u->m_nStrength <= 0) continue;
      CUnit* pEnemy = nullptr;
      for (CUnit* v : field.m_Units.m_lstUnits)
        if (v->m_nArmyID == (a + 1) % 4 && v->IsCommandUnit()) pEnemy = v;
      ASSERT_NE(pEnemy, nullptr);
      (void)u->ApplyDamage(u->m_nStrength + 1000.0, pEnemy, true, true);
      ++anStruck[a];
    }
    // The battle's frames take the fallen off the field.
    for (int i = 0; i < 10; ++i) {
      plat::StepTestClock(20);
      ASSERT_GE(mode.Action(), 0);
    }
    if (c.bArmy2Left) {
      Army(2).m_bActive = false;
      mode.CheckEndOfBattle();
      EXPECT_FALSE(mode.m_Outcome.IsDecided());  // its ally still holds the field
    }
    Army(1).m_bNoActiveDivisions = true;
    Army(3).m_bNoActiveDivisions = true;
    mode.CheckEndOfBattle();
    ASSERT_TRUE(mode.m_Outcome.IsDecided());
    // Each army's results as the battle counts them.
    std::map<int32_t, std::tuple<int, int, int>> figures;
    for (int a = 0; a < 4; ++a) {
      CBattleResultsArmy r;
      Army(a).FillBattleResults(r);
      figures[mode.m_BattleInfo.m_aArmyInfo[a].m_nLordID] = {r.m_nDead, r.m_nLost, r.m_nRemaining};
      EXPECT_GE(r.m_nDead, a + 2) << a;
    }
    auto of = [](const CBattleResultsArmy& r) { return std::tuple{r.m_nDead, r.m_nLost, r.m_nRemaining}; };
    std::set<int> winners;
    for (int k = 0; k < 4; ++k) {
      std::unique_ptr<CAfbtInfo> p = CBattleHandOver::BuildAfbtInfo(field, mode.m_BattleInfo, k, mode.m_Outcome);
      if (p->m_bPlayerWon) winners.insert(k);
      EXPECT_EQ(of(p->m_playerResults), figures.at(p->m_nPlayerLordID)) << k;
      int nSides = 1;
      for (int j = 0; j < AFBT_SIDE_ARMIES; ++j) {
        if (p->m_anAllyLordIDs[j] != -1) {
          EXPECT_EQ(of(p->m_aAllyResults[j]), figures.at(p->m_anAllyLordIDs[j])) << k << " ally " << j;
          ++nSides;
        }
        if (p->m_anEnemyLordIDs[j] != -1) {
          EXPECT_EQ(of(p->m_aEnemyResults[j]), figures.at(p->m_anEnemyLordIDs[j])) << k << " enemy " << j;
          ++nSides;
        }
      }
      EXPECT_EQ(nSides, 4) << k;
    }
    EXPECT_EQ(winners, (std::set<int>{0, 2}));
    Drop();
  }
}

TEST_F(BattleModeRulesTest, AFailedFormationSetWriteKeepsTheOldFile) {
  CDDModeBattle3D& mode = Start();
  const std::string strPath = plat::ResolvePath(FILE_GetFileName(3727).c_str());
  ASSERT_TRUE(mode.WriteLocalFormationSet());
  const std::string strBefore = m_dir.ReadAll(strPath);
  ASSERT_FALSE(strBefore.empty());
  // A taken temporary name of the old fixed form is no hindrance.
  std::filesystem::create_directory(strPath + ".tmp");
  ASSERT_TRUE(mode.WriteLocalFormationSet());
  EXPECT_EQ(m_dir.ReadAll(strPath), strBefore);
  // The file cannot be put in place (a folder with a file in it stands there): the write fails,
  // is logged, and what stands there stays as it was. That the old bytes of a file stay is the
  // atomic write's own test.
  std::filesystem::remove(strPath);
  std::filesystem::create_directories(strPath + "/inside");
  NewLog();
  EXPECT_FALSE(mode.WriteLocalFormationSet());
  EXPECT_TRUE(std::filesystem::exists(strPath + "/inside"));
  EXPECT_NE(NewLog().find("cannot be written"), std::string::npos);
}

TEST_F(BattleModeRulesTest, ADeploymentsBattleCountsItsFormationsInTheDatabaseAndKeepsADamagedOne) {
  g_dwGameFlags |= 0x1;  // the battle came from the deployment screen
  // The database is the player's own copy; the one the data set ships is never written.
  const std::string strShipped = plat::ResolvePath(FILE_GetFileName(FORMATION_DATABASE_FILE_ID).c_str());
  const std::string strPath =
      plat::ResolvePath(FILE_GetPlayerCopy(FILE_GetFileName(FORMATION_DATABASE_FILE_ID)).c_str());
  std::filesystem::remove(strShipped);
  std::filesystem::remove(strPath);
  CDDModeBattle3D& mode = Start(true);
  CArmy* pLocal = mode.GetLocalArmy();
  ASSERT_NE(pLocal, nullptr);
  ASSERT_NE(pLocal->m_pArmyFormationList, nullptr);
  const int nFormations = pLocal->m_pArmyFormationList->GetCount();
  ASSERT_GT(nFormations, 0);
  Army(1).m_bActive = false;
  Army(1).m_bNoActiveDivisions = true;  // beaten: the player won
  EXPECT_EQ(StepUntilSignal(10), BATTLE_NEXT_MODE_AFTER_BATTLE);
  {
    CFormationSet database;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(strPath.c_str(), "rb") && database.Read(fs));
    ASSERT_EQ(database.m_ArmyFormations.GetCount(), nFormations);
    const CArmyFormation* pFirst = database.m_ArmyFormations.GetAt(0);
    EXPECT_EQ(pFirst->GetFormationID(), pLocal->m_pArmyFormationList->GetAt(0)->GetFormationID());
    EXPECT_EQ(pFirst->m_nParam1, pLocal->m_pArmyFormationList->GetAt(0)->m_nParam1 + 1) << "a win";
  }
  EXPECT_FALSE(std::filesystem::exists(strShipped));
  // A database that is there but cannot be read is left byte for byte.
  {
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << "not a formation set";
  }
  NewLog();
  EXPECT_FALSE(mode.UpdateFormationSetAfterBattle());
  EXPECT_EQ(m_dir.ReadAll(strPath), "not a formation set");
  EXPECT_NE(NewLog().find("cannot be read"), std::string::npos);
}

namespace {
// The ids of each of the set's four lists.
std::vector<std::vector<int32_t>> IdsOfLists(const CFormationSet& set) {
  std::vector<std::vector<int32_t>> ids;
  for (const CFormationList* l :
       {static_cast<const CFormationList*>(&set.m_ArmyFormations), static_cast<const CFormationList*>(&set.m_DivFormations),
        static_cast<const CFormationList*>(&set.m_BattFormations),
        static_cast<const CFormationList*>(&set.m_ExtraArmyFormations)}) {
    ids.emplace_back();
    for (const CFormation* f : l->m_lstFormations) ids.back().push_back(f->GetFormationID());
  }
  return ids;
}
bool AllApart(const std::vector<int32_t>& ids) { return std::set<int32_t>(ids.begin(), ids.end()).size() == ids.size(); }
}  // namespace

// The player's database already holds the army's formations under their ids, as after the
// battles before: the battle appends its own copies under ids of their own, their links with
// them, and the file it writes reads back to the same formations, with nothing to repair.
TEST_F(BattleModeRulesTest, AfterABattleTheDatabaseHoldsEveryFormationUnderAnIdOfItsOwn) {
  g_dwGameFlags |= 0x1;  // the battle came from the deployment screen
  const std::string strPath =
      plat::ResolvePath(FILE_GetPlayerCopy(FILE_GetFileName(FORMATION_DATABASE_FILE_ID)).c_str());
  std::filesystem::remove(strPath);
  std::filesystem::remove(plat::ResolvePath(FILE_GetFileName(FORMATION_DATABASE_FILE_ID).c_str()));
  CDDModeBattle3D& mode = Start(true);
  CArmy* pLocal = mode.GetLocalArmy();
  ASSERT_TRUE(pLocal && pLocal->m_pArmyFormationList);
  const CArmyFormationList& army = *pLocal->m_pArmyFormationList;
  ASSERT_GT(army.GetCount(), 1);
  // The army's second formation comes after its first.
  auto* pSecond = static_cast<CArmyFormation*>(*std::next(army.m_lstFormations.begin()));
  const int32_t nFirstID = army.GetAt(0)->GetFormationID();
  pSecond->m_nLinkedFromID = nFirstID;
  {
    CFormationSet before;
    BATTLE_UpdateFormationDatabase(before, army, false);
    ASSERT_TRUE(BATTLE_WriteFormationDatabase(before));
  }
  Army(1).m_bActive = false;
  Army(1).m_bNoActiveDivisions = true;
  NewLog();
  EXPECT_EQ(StepUntilSignal(10), BATTLE_NEXT_MODE_AFTER_BATTLE);
  const std::string strWritten = m_dir.ReadAll(strPath);
  CFormationSet database;
  ASSERT_TRUE(BATTLE_ReadFormationDatabase(database));
  EXPECT_EQ(NewLog().find("twice"), std::string::npos) << "nothing to repair";
  for (const std::vector<int32_t>& ids : IdsOfLists(database)) EXPECT_TRUE(AllApart(ids));
  const int n = army.GetCount();
  ASSERT_EQ(database.m_ArmyFormations.GetCount(), 2 * n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const CArmyFormation* pOwn = army.GetAt(i);
    const CArmyFormation* pEarlier = database.m_ArmyFormations.GetAt(i);
    const CArmyFormation* pAppended = database.m_ArmyFormations.GetAt(n + i);
    EXPECT_EQ(pEarlier->GetFormationID(), pOwn->GetFormationID());
    EXPECT_NE(pAppended->GetFormationID(), pOwn->GetFormationID());
    EXPECT_GT(pAppended->GetFormationID(), pOwn->GetFormationID());
    // The same formation, counted once more: the earlier copy a loss, this one a win.
    EXPECT_EQ(pEarlier->m_nParam2, pOwn->m_nParam2 + 1);
    EXPECT_EQ(pAppended->m_nParam1, pOwn->m_nParam1 + 1);
    EXPECT_EQ(pAppended->m_nParam2, pOwn->m_nParam2);
    for (int slot = 0; slot < ARMY_FORMATION_SLOTS; ++slot) {
      EXPECT_EQ(pAppended->m_aptSlotPos[slot], pOwn->m_aptSlotPos[slot]);
      EXPECT_EQ(pAppended->m_aSlotDivFormationID[slot], pOwn->m_aSlotDivFormationID[slot]);
    }
  }
  EXPECT_EQ(database.m_ArmyFormations.GetAt(1)->m_nLinkedFromID, nFirstID);
  EXPECT_EQ(database.m_ArmyFormations.GetAt(n + 1)->m_nLinkedFromID, database.m_ArmyFormations.GetAt(n)->GetFormationID())
      << "the appended link follows the appended formation";
  // Read and written again, the database is the same file.
  ASSERT_TRUE(BATTLE_WriteFormationDatabase(database));
  EXPECT_EQ(m_dir.ReadAll(strPath), strWritten);
}

// A database written with an id twice in a list is read with the later formation under the next
// id free in its list, noted in the log; the first keeps the id, so what named it names it still.
TEST_F(BattleModeRulesTest, ADatabaseReadWithAnIdTwiceGivesTheLaterOneTheNextFreeId) {
  const std::string strPath =
      plat::ResolvePath(FILE_GetPlayerCopy(FILE_GetFileName(FORMATION_DATABASE_FILE_ID)).c_str());
  {
    CFormationSet set;
    for (int32_t nID : {1, 2, 1, 3, 2, 1}) set.m_ArmyFormations.m_lstFormations.push_back(new CArmyFormation(nID));
    for (int32_t nID : {5, 5}) set.m_DivFormations.m_lstFormations.push_back(new CDivFormation(nID));
    for (int32_t nID : {INT32_MAX, INT32_MAX, -2, -2})
      set.m_BattFormations.m_lstFormations.push_back(new CBattFormation(nID));
    set.m_ArmyFormations.GetAt(2)->m_nParam1 = 42;
    ASSERT_TRUE(BATTLE_WriteFormationDatabase(set));
  }
  NewLog();
  CFormationSet database;
  ASSERT_TRUE(BATTLE_ReadFormationDatabase(database));
  const std::string strLog = NewLog();
  EXPECT_EQ(IdsOfLists(database), (std::vector<std::vector<int32_t>>{{1, 2, 4, 3, 5, 6}, {5, 6}, {INT32_MAX, 1, -2, 2}, {}}))
      << "-1 and 0 stand for no formation: never given";
  EXPECT_EQ(database.m_ArmyFormations.GetAt(2)->m_nParam1, 42);
  EXPECT_EQ(database.m_ArmyFormations.FindByID(1), database.m_ArmyFormations.GetAt(0));
  EXPECT_NE(strLog.find("holds the id 1 twice in its army formations: the later one is now 4"), std::string::npos)
      << strLog;
  EXPECT_NE(strLog.find("holds the id 5 twice in its division formations: the later one is now 6"), std::string::npos);
}

// The dump holds the digest of every hundredth frame and of the frame the battle ends on, once,
// however often the end is run; a hundredth frame the end changed (an army leaving the field) is
// written again as it ends.
TEST_F(BattleModeRulesTest, TheDumpHoldsTheDigestEveryHundredFramesAndOnTheLastOne) {
  for (const auto& [nLastFrame, bEndChanges] :
       {std::pair{250, false}, std::pair{200, false}, std::pair{200, true}}) {
    SCOPED_TRACE(testing::Message() << nLastFrame << (bEndChanges ? " changed" : ""));
    const std::string strDump =
        "BattleDump" + std::to_string(nLastFrame) + (bEndChanges ? "c" : "") + ".txt";
    SetDumpEnabled(true);
    SetDumpFileName(strDump.c_str());
    CDDModeBattle3D& mode = Start();
    std::string expected;
    const auto add = [&](int f) {
      CBattleDigest d(f);
      d.AddBattle(*mode.m_pBattlefield);
      expected += d.GetText();
    };
    add(0);
    for (int f = 1; f <= nLastFrame; ++f) {
      mode.ProcessFrame();
      if (f % 100 == 0) add(f);
    }
    EXPECT_EQ(m_dir.ReadAll(strDump), expected);
    if (bEndChanges) mode.m_pBattlefield->m_Armies.m_lstArmies.front()->m_bActive = false;
    if (nLastFrame % 100 != 0 || bEndChanges) add(nLastFrame);
    mode.m_bEndBattle = true;
    mode.RunEndOfBattle();
    mode.RunEndOfBattle();
    EXPECT_EQ(m_dir.ReadAll(strDump), expected);
  }
}

// The dump is off by default: a battle with a dump name (as every network battle and replay sets
// one) writes nothing into the working folder.
TEST_F(BattleModeRulesTest, NoDumpIsWrittenWhileTheSwitchIsOff) {
  SetDumpEnabled(false);
  SetDumpFileName("BattleDumpOff.txt");
  CDDModeBattle3D& mode = Start();
  for (int f = 1; f <= 100; ++f) mode.ProcessFrame();
  mode.m_bEndBattle = true;
  mode.RunEndOfBattle();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_dir.Path()) / "BattleDumpOff.txt"));
}

// With the switch on and no name set, a battle of one player dumps under its own name, each
// battle into a fresh file; a name a test program set stays.
TEST_F(BattleModeRulesTest, ASinglePlayerBattleIsDumpedUnderItsOwnNameWhileTheSwitchIsOn) {
  SetDumpEnabled(true);
  SetDumpFileName(nullptr);
  for (int nBattle = 0; nBattle < 2; ++nBattle) {
    SCOPED_TRACE(nBattle);
    CDDModeBattle3D& mode = Start(true);
    EXPECT_EQ(GetDumpFileName(), "BattleDump.txt");
    std::string expected;
    for (int f = 0; f <= 100; ++f) {
      if (f > 0) mode.ProcessFrame();
      if (f % 100 == 0) {
        CBattleDigest d(f);
        d.AddBattle(*mode.m_pBattlefield);
        expected += d.GetText();
      }
    }
    EXPECT_EQ(m_dir.ReadAll("BattleDump.txt"), expected);
  }
  SetDumpFileName("Named.txt");
  Start(true);
  EXPECT_EQ(GetDumpFileName(), "Named.txt");
}

TEST_F(BattleModeRulesTest, SoundCellsCoverTheFieldByRoundedRowsAndColumnsAndMusicIsSetUpOnce) {
  CSoundX sound;
  ScopedValue<CSoundX*> global{g_pSoundX, &sound};
  CDDModeBattle3D& mode = Start();
  // The battle's sounds were loaded under their ids when the battle was set up (what a file the
  // dummy device cannot play leaves out is the sound object's business): the cells are there.
  EXPECT_FALSE(sound.m_mapCellRects.empty());
  // 1249 wide and 1251 high: 2 columns and 3 rows, numbered row by row.
  CBattlefield& bf = *mode.m_pBattlefield;
  bf.m_nWidth = 1249;
  bf.m_nHeight = 1251;
  sound.m_mapCellRects.clear();
  sound.m_mapCellHeights.clear();
  mode.InitSoundSourceCells();
  ASSERT_EQ(sound.m_mapCellRects.size(), 6u);
  auto edges = [&](int n) {
    const CRect2i& r = sound.m_mapCellRects[n];
    return std::vector<int>{r.m_nLeft, r.m_nTop, r.m_nRight, r.m_nBottom};
  };
  EXPECT_EQ(edges(1), (std::vector<int>{500, 0, 1000, 500}));
  EXPECT_EQ(edges(5), (std::vector<int>{500, 1000, 1000, 1500}));
  EXPECT_EQ(sound.m_mapCellHeights.size(), 6u);
  // The nine tracks are registered and shuffled once.
  mode.StartBattleMusic();
  EXPECT_EQ(sound.m_mapMusicFiles.m_mapValues.size(), 9u);
  EXPECT_EQ(sound.m_mapMusicFiles.m_mapValues.begin()->first, 53);
  EXPECT_EQ(sound.m_mapMusicFiles.m_mapValues.rbegin()->first, 61);
  sound.m_mapMusicFiles.m_mapValues.clear();
  mode.StartBattleMusic();
  EXPECT_TRUE(sound.m_mapMusicFiles.m_mapValues.empty());
  Drop();  // before the sound object goes
}

}  // namespace
