// Replays end to end on the real battle mode (offscreen driver): a recorded battle with orders
// given through the order operations plays back alike in the mode and in the headless tool; a
// replay that cannot be played starts no battle and ends at the main menu; the replay loop; and
// the hand-over record the after-battle screen receives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afterbattle/records/AfbtInfo.h"
#include "battle/BattleDigest.h"
#include "battle/ReplayBttlData.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/CampaignData.h"
#include "command/Division.h"
#include "command/Order.h"
#include "engine2d/scene/DDDialog.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/FileSystem.h"
#include "platform/SoundDevice.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/DeploymentFiles.h"
#include "sampledata/ReplayFile.h"
#include "shell/FileDefs.h"
#include "shell/SoundX.h"
#include "BattleWindowTest.h"

namespace {

constexpr uint32_t kReplaySeed = 777;
constexpr int kReplayFrames = 600;
using ReplayDigests = std::map<int, std::string>;

class BattleReplayTest : public BattleWindowTest {
 protected:
  BattleReplayTest() : BattleWindowTest(kReplaySeed) {}

  static CDDModeBattle3D* Start(CBattleInfo* pInfo) {
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pInfo);
    EXPECT_EQ(GAME_InitMode(MODE_BTTL3D, pRecord), S_OK);
    return dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode);
  }
  static CBattleInfo* SampleSetup() {
    auto* pInfo = new CBattleInfo;
    CFileStream fs;
    EXPECT_TRUE(fs.Open(sampledata::kSampleBattleSetupFile, "rb") && pInfo->Read(fs));
    return pInfo;
  }
  static CBattleInfo* Playback(const char* pszName, bool bLoop) {
    auto* pInfo = new CBattleInfo;
    std::strncpy(pInfo->m_szReplayName, pszName, sizeof pInfo->m_szReplayName - 1);
    pInfo->m_bPlayReplay = true;
    pInfo->m_bLoopReplays = bLoop;
    return pInfo;
  }
  static std::string Digest(CDDModeBattle3D& mode) {
    CBattleDigest d(g_nBattleFrameCounter);
    d.AddBattle(*mode.m_pBattlefield);
    return d.GetText();
  }
  // Steps the mode 20 ms at a time to kReplayFrames; pOrders runs once on each frame it is first seen.
  template <class F>
  static ReplayDigests Run(CDDModeBattle3D& mode, F onFrame) {
    ReplayDigests out;
    out[0] = Digest(mode);
    int nLast = 0;
    for (int nPass = 0; nPass < 4 * kReplayFrames && g_nBattleFrameCounter < kReplayFrames; ++nPass) {
      plat::StepTestClock(20);
      EXPECT_GE(mode.Action(), 0);
      if (mode.m_bModeChangeSignalled) break;
      if (g_nBattleFrameCounter != nLast) {
        onFrame(g_nBattleFrameCounter);
        if (g_nBattleFrameCounter % 100 == 0) out[g_nBattleFrameCounter] = Digest(mode);
      }
      nLast = g_nBattleFrameCounter;
    }
    return out;
  }
  static std::string ReplayFile(const char* pszName) { return CDDModeBattle3D::GetReplayPath(pszName); }
  ReplayDigests HeadlessDigests(const std::string& strReplay) { return ToolReplayDigests(strReplay, kReplayFrames); }
  // The next mode the battle asked for (0: none).
  static int NextMode() {
    return g_pCurrentMode && g_pCurrentMode->m_pInterModeData ? g_pCurrentMode->m_pInterModeData->m_nNextMode : 0;
  }
};

TEST_F(BattleReplayTest, ARecordedBattlePlaysBackAlikeInTheModeAndTheTool) {
  CBattleInfo* pSetup = SampleSetup();
  pSetup->m_bRecordReplay = true;
  std::strcpy(pSetup->m_szReplayName, "Recorded");
  CDDModeBattle3D* pMode = Start(pSetup);
  ASSERT_TRUE(pMode);
  const int nArmy = pMode->m_nLocalArmyID >= 0 ? pMode->m_nLocalArmyID : 0;
  const ReplayDigests live = Run(*pMode, [&](int f) {
    if (f == 40) pMode->QueueArmyOrder(nArmy, 3, CPoint2i(0, 10000));  // the army forward
    if (f == 120) {
      pMode->QueueOrderRecord(nArmy, 0,  // division 0 charges
                              std::make_unique<COrder>(__LINE__, __FILE__, 1, CPoint2i(4000, 4000),
                                                       -1, COrientation(), 512, -1));
    }
  });
  ASSERT_EQ(live.size(), size_t(kReplayFrames / 100 + 1));
  // The battle goes to the main menu: the replay is written first.
  pMode->SignalModeChange(MODE_MENU);
  DropMode();
  const std::string strFile = ReplayFile("Recorded");
  ASSERT_TRUE(std::filesystem::exists(strFile));
  {
    // Read and written again, the same bytes.
    CReplayBttlData replay;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(strFile.c_str(), "rb") && replay.Read(fs));
    fs.Close();
    EXPECT_EQ(replay.m_pCampaignData, nullptr);
    EXPECT_EQ(replay.m_nReplaySeed, int(kReplaySeed));
    EXPECT_EQ(replay.m_RecordedOrders.GetCount(), 2);
    ASSERT_TRUE(fs.Open("again.rpd", "wb") && replay.Write(fs));
    fs.Close();
    EXPECT_EQ(m_dir.ReadAll("again.rpd"), m_dir.ReadAll(std::filesystem::relative(strFile, m_dir.Path()).string()));
  }

  // The mode's playback: every digest as live, and the same lines in the replay dump.
  CDDModeBattle3D::SetSeedForTests(kReplaySeed + 1);  // the replay's own seed must win
  SetDumpEnabled(true);
  pMode = Start(Playback("Recorded", false));
  ASSERT_TRUE(pMode);
  EXPECT_FALSE(pMode->m_bStartFailed);
  EXPECT_EQ(GetDumpFileName(), "ReplayDump.txt");
  const ReplayDigests played = Run(*pMode, [](int) {});
  EXPECT_EQ(played, live);
  std::string strLive;
  for (const auto& [f, text] : live) strLive += text;
  EXPECT_EQ(m_dir.ReadAll("ReplayDump.txt"), strLive);
  // The end of a played replay writes nothing and goes to the main menu.
  pMode->RunEndOfBattle();
  EXPECT_EQ(NextMode(), MODE_MENU);
  DropMode();
  SetDumpFileName(nullptr);
  SetDumpEnabled(false);

  // The headless tool.
  EXPECT_EQ(HeadlessDigests(std::filesystem::relative(strFile, m_dir.Path()).string()), live);
  // The orders made a difference: the same battle without them differs by the last frame.
  battlesim::CHeadlessBattle plain;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  options.nSeed = kReplaySeed;
  std::string error;
  ASSERT_TRUE(plain.Load(options, &error)) << error;
  for (int f = 1; f <= kReplayFrames; ++f) plain.RunFrame();
  EXPECT_NE(plain.GetDigest(), live.at(kReplayFrames));
}

// The game's window has a sound object, the headless tool none: the battle music it starts
// when the armies engage must leave the battle's course alone.
TEST_F(BattleReplayTest, TheSampleReplayPlaysAsHeadlessWithTheGamesSoundObject) {
  plat::SoundDevice::SetAutomaticOutput(false);
  CSoundX sound;
  ASSERT_EQ(sound.Init(m_pRenderer->m_hWnd, true), S_OK);
  ScopedValue<CSoundX*> soundX{g_pSoundX, &sound};
  CDDModeBattle3D* pMode = Start(Playback("SampleReplay", false));
  ASSERT_TRUE(pMode);
  ASSERT_FALSE(pMode->m_bStartFailed);
  // Its generals, which its campaign does not hold, are the persons of the file its set-up
  // names, as a network battle's are, in the game and in the tool that plays it headless.
  ASSERT_TRUE(pMode->m_pBattlefield);
  int nNamed = 0;
  for (const CArmy* pArmy : pMode->m_pBattlefield->m_Armies.m_lstArmies)
    for (const CDivision* d : pArmy->m_listDivisions.m_lstDivisions) {
      ASSERT_TRUE(d->m_pGeneral);
      const int nSlot = d->m_pGeneral->m_nID - sampledata::kSampleTctcLords[pArmy->m_nArmyID];
      ASSERT_TRUE(nSlot >= 0 && nSlot < sampledata::kSampleBattleDivisions) << d->m_pGeneral->m_nID;
      EXPECT_STREQ(d->m_pGeneral->m_szFullName, sampledata::kSampleTctcNames[nSlot]);
      ++nNamed;
    }
  EXPECT_EQ(nNamed, 2 * sampledata::kSampleBattleDivisions);
  const ReplayDigests played = Run(*pMode, [](int) {});
  // The music started and its play lists were drawn within the frames compared.
  EXPECT_TRUE(pMode->m_bBattleMusicStarted);
  EXPECT_EQ(sound.m_aryPlayLists[4].GetCount(), 15);
  DropMode();
  sound.FreeAllSounds();
  plat::SoundDevice::SetAutomaticOutput(true);

  const ReplayDigests headless = HeadlessDigests(sampledata::kSampleReplayFile);
  ASSERT_EQ(played.size(), headless.size());
  for (const auto& [f, text] : headless) EXPECT_EQ(played.at(f), text) << "frame " << f;
}

TEST_F(BattleReplayTest, AReplayThatCannotBePlayedEndsAtTheMainMenu) {
  const std::string sample = m_dir.ReadAll(sampledata::kSampleReplayFile);
  ASSERT_GT(sample.size(), 100u);
  std::string wrongVersion = sample;
  wrongVersion[0] = 3;
  std::string hugeCount = sample;
  // The order list's count (behind version, seed, local army and the list's version word).
  for (int i = 16; i < 20; ++i) hugeCount[i] = '\x7f';
  const struct {
    const char* what;
    const char* name;
    std::string bytes;  // written under the name unless empty
  } cases[] = {
      {"missing", "Missing", ""},
      {"empty", "Empty", std::string()},
      {"cut after the version", "Cut4", sample.substr(0, 4)},
      {"cut in the orders", "Cut30", sample.substr(0, 30)},
      {"cut in half", "Half", sample.substr(0, sample.size() / 2)},
      {"one byte short", "Short", sample.substr(0, sample.size() - 1)},
      {"another version", "Version", wrongVersion},
      {"a huge order count", "Huge", hugeCount},
      {"a name with a folder", "../Escape", sample},
  };
  const std::string folder = std::filesystem::path(ReplayFile("x")).parent_path().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.name) == "Empty") {
      std::ofstream(folder + "/Empty.rpd", std::ios::binary);
    } else if (!c.bytes.empty()) {
      std::ofstream(folder + "/" + c.name + ".rpd", std::ios::binary) << c.bytes;
    }
    CDDModeBattle3D* pMode = Start(Playback(c.name, false));
    ASSERT_TRUE(pMode);
    EXPECT_TRUE(pMode->m_bStartFailed);
    EXPECT_EQ(pMode->m_pBattlefield, nullptr);
    ASSERT_TRUE(pMode->m_pCurrentDialog);
    EXPECT_EQ(pMode->m_pCurrentDialog->m_nType, BATTLE_DLG_TYPE_PICTURE);
    EXPECT_GE(pMode->Action(), 0);
    EXPECT_EQ(NextMode(), 0);  // the pop-up waits for the player
    pMode->m_pCurrentDialog->m_bCloseRequested = true;
    for (int i = 0; i < 3 && !pMode->m_bModeChangeSignalled; ++i) EXPECT_GE(pMode->Action(), 0);
    EXPECT_EQ(NextMode(), MODE_MENU);
    DropMode();
  }
}

TEST_F(BattleReplayTest, TheLoopPicksAStoredReplayOrStopsAtTheMainMenu) {
  CDDModeBattle3D* pMode = Start(Playback("SampleReplay", true));
  ASSERT_TRUE(pMode);
  ASSERT_FALSE(pMode->m_bStartFailed);
  // Whatever the battle asks for, the loop plays a stored replay next.
  pMode->SignalModeChange(BATTLE_NEXT_MODE_AFTER_BATTLE);
  EXPECT_EQ(NextMode(), MODE_BTTL3D);
  auto* pNext = dynamic_cast<CBattleInfo*>(g_pCurrentMode->m_pInterModeData->m_pData);
  ASSERT_TRUE(pNext);
  EXPECT_STREQ(pNext->m_szReplayName, "SampleReplay");
  EXPECT_TRUE(pNext->m_bPlayReplay && pNext->m_bLoopReplays);
  // A second call changes nothing.
  EXPECT_EQ(pMode->SignalModeChange(MODE_MENU), nullptr);
  EXPECT_EQ(NextMode(), MODE_BTTL3D);
  DropMode();

  pMode = Start(Playback("SampleReplay", true));
  ASSERT_TRUE(pMode);
  std::filesystem::remove(ReplayFile("SampleReplay"));
  pMode->SignalModeChange(BATTLE_NEXT_MODE_AFTER_BATTLE);
  EXPECT_EQ(NextMode(), MODE_MENU);
}

// A battle of the campaign is fought by the campaign's own persons, so their names show and the
// after-battle screen credits its results to them; a general the campaign does not know (here
// the enemy's) is made for the battle alone.
TEST_F(BattleReplayTest, ACampaignBattleIsFoughtByTheCampaignsOwnPersons) {
  CBattleInfo* pSetup = SampleSetup();
  auto* pCampaign = new CCampaignData(1);
  const CArmyInfo& own = pSetup->m_aArmyInfo[0];
  ASSERT_GT(own.m_listGenerals.GetCount(), 0);
  for (int32_t id : own.m_listGenerals.m_lstValues) {
    CPerson* p = pCampaign->CreatePerson(id);
    p->m_nTroopType = 0;
    p->m_nTroopCount = 60;
  }
  pSetup->m_pCampaignData = pCampaign;  // the battle's from here on
  CDDModeBattle3D* pMode = Start(pSetup);
  ASSERT_TRUE(pMode);
  int nOwn = 0, nEnemy = 0;
  for (CArmy* pArmy : pMode->m_pBattlefield->m_Armies.m_lstArmies)
    for (CDivision* d : pArmy->m_listDivisions.m_lstDivisions) {
      ASSERT_NE(d->m_pGeneral, nullptr);
      CPerson* pKnown = pCampaign->m_personList.FindById(d->m_pGeneral->m_nID);
      if (pArmy->m_nArmyID == 0) {
        EXPECT_EQ(d->m_pGeneral, pKnown) << "division " << d->m_nDivID;
        ++nOwn;
      } else {
        EXPECT_EQ(pKnown, nullptr);
        ++nEnemy;
      }
    }
  EXPECT_GT(nOwn, 0);
  EXPECT_GT(nEnemy, 0);
  (void)Run(*pMode, [](int) {});
  pMode->m_nLocalArmyID = 0;
  pMode->SignalModeChange(BATTLE_NEXT_MODE_AFTER_BATTLE);
  ASSERT_EQ(NextMode(), MODE_AFBT);
  std::unique_ptr<CDDInterModeDataObj> pData(g_pCurrentMode->m_pInterModeData->DetachData());
  auto* pInfo = dynamic_cast<CAfbtInfo*>(pData.get());
  ASSERT_TRUE(pInfo);
  EXPECT_EQ(pInfo->m_pCampaignData, pCampaign);
  ASSERT_GT(pInfo->m_playerPersons.GetCount(), 0);
  for (CPerson* p : pInfo->m_playerPersons.m_lstPersons) EXPECT_EQ(p, pCampaign->m_personList.FindById(p->m_nID));
  DropMode();
  // The record hands the campaign on; nobody else takes it here.
  pInfo->m_pCampaignData = nullptr;
  delete pCampaign;
}

// The battle changes its generals as it runs (it sets their culture, a general may fall): the
// replay of a campaign battle starts from the campaign's persons as they stood when it began.
TEST_F(BattleReplayTest, ACampaignBattlesReplayStartsFromThePersonsAsTheBattleBegan) {
  CBattleInfo* pSetup = SampleSetup();
  pSetup->m_bRecordReplay = true;
  std::strcpy(pSetup->m_szReplayName, "CampaignBattle");
  auto* pCampaign = new CCampaignData(1);
  const auto& generals = pSetup->m_aArmyInfo[0].m_listGenerals.m_lstValues;
  const std::vector<int32_t> ids(generals.begin(), generals.end());
  ASSERT_FALSE(ids.empty());
  for (int32_t id : ids) {
    CPerson* p = pCampaign->CreatePerson(id);
    p->m_nTroopType = 0;
    p->m_nTroopCount = 60;
    p->m_nCulture = -1;
  }
  pSetup->m_pCampaignData = pCampaign;  // the battle's from here on
  CDDModeBattle3D* pMode = Start(pSetup);
  ASSERT_TRUE(pMode);
  CPerson* pFallen = pCampaign->m_personList.FindById(ids[0]);
  ASSERT_TRUE(pFallen);
  EXPECT_NE(pFallen->m_nCulture, -1);  // the battle gave its general the army's culture
  for (int nPass = 0; nPass < 200 && g_nBattleFrameCounter < 20; ++nPass) {
    plat::StepTestClock(20);
    ASSERT_GE(pMode->Action(), 0);
  }
  ASSERT_GE(g_nBattleFrameCounter, 20);
  pFallen->SetAlive(false, 0);
  pMode->SignalModeChange(MODE_MENU);  // writes the replay
  DropMode();  // and lets go of the campaign

  CReplayBttlData replay;
  CFileStream fs;
  ASSERT_TRUE(fs.Open(ReplayFile("CampaignBattle").c_str(), "rb") && replay.Read(fs));
  fs.Close();
  std::unique_ptr<CCampaignData> pRecorded(replay.m_pCampaignData);
  ASSERT_TRUE(pRecorded);
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    const CPerson* p = pRecorded->m_personList.FindById(id);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->m_bAlive);
    EXPECT_EQ(p->m_nCulture, -1);
  }

  pMode = Start(Playback("CampaignBattle", false));
  ASSERT_TRUE(pMode);
  ASSERT_FALSE(pMode->m_bStartFailed);
  bool bLed = false;
  for (CArmy* pArmy : pMode->m_pBattlefield->m_Armies.m_lstArmies)
    for (CDivision* d : pArmy->m_listDivisions.m_lstDivisions)
      if (d->m_pGeneral && d->m_pGeneral->m_nID == ids[0]) {
        EXPECT_TRUE(d->m_pGeneral->m_bAlive);
        bLed = true;
      }
  EXPECT_TRUE(bLed);
  DropMode();
}

// A battle that holds a campaign record but whose generals the set-up made (a network battle:
// each peer holds a campaign record of its own) hands them over too: the after-battle screen
// reads them once the battle, and its set-up, are gone.
TEST_F(BattleReplayTest, GeneralsMadeForABattleWithACampaignRecordOutliveTheBattle) {
  CDDModeBattle3D* pMode = Start(SampleSetup());
  ASSERT_TRUE(pMode);
  (void)Run(*pMode, [](int) {});
  if (pMode->m_nLocalArmyID < 0) pMode->m_nLocalArmyID = 0;
  ASSERT_EQ(pMode->m_BattleInfo.m_pCampaignData, nullptr);
  pMode->m_BattleInfo.m_pCampaignData = new CCampaignData(1);
  pMode->SignalModeChange(BATTLE_NEXT_MODE_AFTER_BATTLE);
  ASSERT_EQ(NextMode(), MODE_AFBT);
  std::unique_ptr<CDDInterModeDataObj> pData(g_pCurrentMode->m_pInterModeData->DetachData());
  auto* pInfo = dynamic_cast<CAfbtInfo*>(pData.get());
  ASSERT_TRUE(pInfo);
  std::unique_ptr<CCampaignData> pCampaign(pInfo->m_pCampaignData);
  ASSERT_TRUE(pCampaign);
  ASSERT_GT(pInfo->m_playerPersons.GetCount(), 0);
  for (CPerson* p : pInfo->m_playerPersons.m_lstPersons) {
    bool bOwned = false;
    for (const auto& owned : pInfo->m_apBattlePersons) bOwned |= owned.get() == p;
    EXPECT_TRUE(bOwned) << "general " << (p ? p->m_nID : -1) << " goes with the battle";
  }
  DropMode();
}

TEST_F(BattleReplayTest, TheAfterBattleScreenGetsTheArmiesResultsAndTheirGenerals) {
  CDDModeBattle3D* pMode = Start(SampleSetup());
  ASSERT_TRUE(pMode);
  (void)Run(*pMode, [](int) {});
  const int nLocal = pMode->m_nLocalArmyID >= 0 ? pMode->m_nLocalArmyID : 0;
  pMode->m_nLocalArmyID = nLocal;
  const int32_t nLord = pMode->m_BattleInfo.m_aArmyInfo[nLocal].m_nLordID;
  pMode->SignalModeChange(BATTLE_NEXT_MODE_AFTER_BATTLE);
  ASSERT_EQ(NextMode(), MODE_AFBT);
  std::unique_ptr<CDDInterModeDataObj> pData(g_pCurrentMode->m_pInterModeData->DetachData());
  auto* pInfo = dynamic_cast<CAfbtInfo*>(pData.get());
  ASSERT_TRUE(pInfo);
  EXPECT_EQ(pInfo->m_nPlayerLordID, nLord);
  EXPECT_EQ(pInfo->m_nBattleKind, pMode->m_BattleInfo.m_nBattleType);
  EXPECT_GT(pInfo->m_nPlayerDivisionCount, 0);
  EXPECT_GT(pInfo->m_anEnemyDivisionCounts[0], 0);
  EXPECT_EQ(pInfo->m_anArmyLeaderID[nLocal], nLord);
  // A battle without a campaign hands its generals over with the record: they outlive the battle.
  EXPECT_EQ(pInfo->m_pCampaignData, nullptr);
  ASSERT_FALSE(pInfo->m_apBattlePersons.empty());
  ASSERT_GT(pInfo->m_playerPersons.GetCount(), 0);
  DropMode();
  int nListed = 0;
  for (CPerson* p : pInfo->m_playerPersons.m_lstPersons) nListed += p && p->m_nID != 0 ? 1 : 0;
  EXPECT_GT(nListed, 0);
  bool bGeneralNamed = false;
  for (int32_t id : pInfo->m_anPlayerGeneralIDs) bGeneralNamed |= id > 0;
  EXPECT_TRUE(bGeneralNamed);
}

}  // namespace
