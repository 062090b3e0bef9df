// The debriefing of a scripted mission: the missions' tables (conversation, date, items, field,
// sides), the training of the persons, the conversation chain after the map's animation, the
// battle it hands to the deployment screen, and a battle that cannot be set up keeping the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ModeFactory.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgWithContinuedText.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/math/RandStream.h"
#include "menus/DDModeDebrief.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

namespace fs = std::filesystem;

// The screen as a test owns it: the record it hands over goes with it, campaign and all.
struct TestDebrief : CDDModeDebriefUlvo {
  explicit TestDebrief(CDDInterModeDataObj* p) : CDDModeDebriefUlvo(p) {}
  // The campaign inside a battle record is deleted by hand before the record itself. A record
  // holding any other data makes the cast null, and then only the record goes. Clearing the
  // pointer afterwards keeps the base destructor from meeting a freed record.
  ~TestDebrief() override {
    if (m_pInterModeData) {
      if (auto* t = dynamic_cast<CTctcInfo*>(m_pInterModeData->m_pData)) delete t->m_pCampaignData;
      delete m_pInterModeData; m_pInterModeData = nullptr;
    }
  }
};

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, which differs from the text a test has written there.
std::string SavedBytes(const std::string& path) {
  std::ifstream in(plat::ResolvePath(path.c_str()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The persons who speak in mission 2.
const int32_t kMissionTwoSpeakers[] = {10273, 10282, 10309, 10060, 10033, 10147};

// Fixture for a screen that runs without a window: texts and fonts come from a copied sample set,
// drawing goes to a test renderer, and time moves only when a test steps the clock.
class DebriefTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    // The sample files must be in the test's directory before the definitions, texts and fonts
    // below are read.
    CopySampleSet(m_dir.Path(), {"Brask"});
    m_pTexts = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    g_pLocalTextManager = m_pTexts.get();
    GAME_ReadTextDefs(&m_defs);
    // The manager keeps working with m_defs, so the map is a member of the fixture and not a local
    // of SetUp. It is filled and handed over before the text file is read.
    m_pTexts->SetTextDefsMap(&m_defs);
    GAME_RegisterFontNames();
    m_pTexts->Read(FILE_GetFileName(10009).c_str(), 0);
    GAME_LoadFonts();
    g_pRenderer = &m_renderer;
    plat::SetTestClock(1000);
    // 17 is also the seed of the bySeconds reference in the random stream test. Change both
    // together, or the re-seeding check there compares with the wrong numbers.
    plat::SetTestLocalSeconds(17);
  }
  void TearDown() override {
    plat::SetTestLocalSeconds(-1);
    plat::ReleaseTestClock();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    // The manager itself is destroyed later, with the fixture's members, so the global is cleared
    // here and does not outlive it.
    g_pLocalTextManager = nullptr;
    ShellTest::TearDown();
  }

  // Campaign 0 of the start list, with the speakers of mission 2 in it. The sample has every
  // nation the missions' sides name.
  static CCampaignData* Campaign(int32_t nMission, int32_t nLastMission) {
    // EXPECT with an explicit return is used because gtest's ASSERT macros work only in functions
    // returning void.
    CCampaignData* c = CCampaignDataList::ReadStartCampaign();
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    for (int32_t id : kMissionTwoSpeakers) c->CreatePerson(id)->m_nNationID = DEBRIEF_PLAYER_NATION;
    // The mission to be faced goes into the step and the one last fought into the number. A last
    // mission of -1 stands for a campaign entered from the main menu.
    c->m_nMissionStep = nMission;
    c->m_nMissionNumber = nLastMission;
    return c;
  }
  // Builds the debriefing record, hands it to the screen and runs Init. The campaign must be fully
  // prepared before the call, since the conversation is already chosen when this returns. A
  // failing Init marks the test as failed but still returns the screen.
  static std::unique_ptr<TestDebrief> Open(CCampaignData* c, int32_t nDebriefID = -1) {
    auto* pInfo = new CDebriefInfo;
    pInfo->m_pCampaignData = c;
    pInfo->m_nDebriefID = nDebriefID;
    auto screen = std::make_unique<TestDebrief>(pInfo);
    EXPECT_EQ(screen->Init(), 0);
    return screen;
  }
  // One frame: the clock is stepped by 34 before Action, so whatever the screen animates by time
  // sees progress in that same frame.
  static void Frame(CDDMode& m) {
    plat::StepTestClock(34);
    m.Action();
  }
  // Frames until the screen shows a dialog (at most 200).
  static CDDDlgWithContinuedText* NextDialog(CDDMode& m) {
    // A dialog that is already open ends the loop before its first frame, so calling this twice
    // without closing returns the same dialog. The result is null if none appears within the 200
    // frames.
    for (int i = 0; i < 200 && !m.m_pCurrentDialog; ++i) Frame(m);
    return dynamic_cast<CDDDlgWithContinuedText*>(m.m_pCurrentDialog);
  }
  static int NextMode(const CDDMode& m) {
    // The flag is tested first, so the record is read only once a change has been signalled. Until
    // then the answer is -1.
    return m.m_bModeChangeSignalled ? m.m_pInterModeData->m_nNextMode : -1;
  }
  // The text tags of the queued dialogs in their order of showing. The cast is unchecked and
  // relies on the debriefing queuing only dialogs with continued text.
  static std::vector<std::string> Keys(const CDDModeDebriefUlvo& m) {
    std::vector<std::string> out;
    for (const auto& d : m.m_Dialogs) out.push_back(static_cast<const CDDDlgWithContinuedText&>(*d).m_szTextTag);
    return out;
  }

  CTestRenderer m_renderer;
  // Declared after m_renderer and therefore destroyed before it, while the renderer that SetUp
  // puts into the global still exists.
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};
  std::unique_ptr<CLocalTextManager> m_pTexts;
  CStrToIntMap m_defs;
};

// The one line shown in place of a whole conversation that cannot be held.
constexpr const char* kDefaultLine = "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_SUCCESS_3";

// Calls the table methods directly, without Init, so neither pictures nor dialogs are involved.
// Every case gets a fresh campaign and screen, because the date and the item list are changed by
// the calls.
TEST_F(DebriefTest, EachMissionHasItsConversationDateItemsFieldAndSides) {
  struct Case {
    int32_t nMission, nLast;
    size_t nLines;
    int32_t nYear, nMonth;  // -1: the date stays
    std::vector<int32_t> items;
    const char* pszTerrain;
    bool bCastle;
    int32_t nSideA, nSideB, nEnemy;
  };
  // Mission 10 stands here twice to show that its items depend on the mission fought before: 30
  // after mission 9, but 12 and 4 after mission 8. Mission 31 lies past the last one and shows the
  // fallbacks: no lines, an untouched date, no items, and nation 1 on both sides.
  const Case cases[] = {
      {1, 3, 1, 184, 6, {}, "bttl_data_TerrainData_Ulvo_Field4", false, 1, 7, 7},
      {5, 4, 1, 199, 3, {}, "bttl_data_TerrainData_Ulvo_Field6", false, 1, 2, 2},
      {9, 8, 1, 199, 0, {12, 4}, "bttl_data_TerrainData_Ulvo_Field14", false, 1, 4, 4},
      {10, 9, 2, 199, 3, {30}, "bttl_data_TerrainData_Ulvo_Field6", false, 1, 2, 2},
      {10, 8, 2, 199, 3, {12, 4}, "bttl_data_TerrainData_Ulvo_Field6", false, 1, 2, 2},
      {30, 28, 1, 220, 6, {}, "bttl_data_TerrainData_Ulvo_Castle7", true, 1, 8, 8},
      {31, 30, 0, -1, -1, {}, "bttl_data_TerrainData_Ulvo_Field4", false, 1, 1, 2},
  };
  for (const Case& k : cases) {
    const std::string what = "mission " + std::to_string(k.nMission) + " after " + std::to_string(k.nLast);
    auto* c = new CCampaignData(0);
    c->m_nMissionStep = k.nMission;
    // Year 1 and month 2 occur in no case of the table, so a date left alone can be told from one
    // that was set.
    c->m_date = CDate(1, 2, 1, 0, 0);
    auto* pInfo = new CDebriefInfo;
    pInfo->m_pCampaignData = c;
    TestDebrief screen(pInfo);
    std::vector<SDebriefLine> lines;
    screen.GetConversation(k.nMission, lines);
    // Must stop the test on a mismatch, because the lines are indexed right below.
    ASSERT_EQ(lines.size(), k.nLines) << what;
    if (k.nLines) {
      char key[64];
      // The number is padded to two digits in the text key, so mission 5 gives DEBRIEF05. The
      // image name checked further down is not padded: mission5_name.bmp.
      std::snprintf(key, sizeof key, "LOCALTEXT_Ulvo_DEBRIEF%02d_DESCRIPTION", k.nMission);
      EXPECT_EQ(lines[0].strKey, key) << what;
      EXPECT_EQ(lines[0].nSpeakerID, DEBRIEF_SPEAKER_NONE);
    }
    if (k.nMission == 10) {
      EXPECT_EQ(lines[1].nSpeakerID, 10257);
      EXPECT_EQ(lines[1].ptPortrait, DEBRIEF_PORTRAIT_RIGHT);
    }
    screen.SetMissionDate(k.nMission);
    EXPECT_EQ(c->m_date.m_nYear, k.nYear == -1 ? 1 : k.nYear) << what;
    EXPECT_EQ(c->m_date.m_nMonth, k.nMonth == -1 ? 2 : k.nMonth) << what;
    screen.CollectSpecialItems(k.nMission, k.nLast);
    EXPECT_EQ(std::vector<int32_t>(screen.m_listSpecialItemIDs.m_lstValues.begin(),
                                   screen.m_listSpecialItemIDs.m_lstValues.end()),
              k.items)
        << what;
    EXPECT_STREQ(screen.m_szSpecialItemLabel,
                 k.items.empty() ? "" : "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_DEFAULT");
    EXPECT_STREQ(screen.GetTerrainDataName(k.nMission), k.pszTerrain) << what;
    EXPECT_EQ(screen.IsCastleMission(k.nMission), k.bCastle) << what;
    EXPECT_EQ(screen.GetSideNationID(k.nMission, true), k.nSideA) << what;
    EXPECT_EQ(screen.GetSideNationID(k.nMission, false), k.nSideB) << what;
    EXPECT_EQ(screen.GetEnemyNationID(k.nMission), k.nEnemy) << what;
    EXPECT_EQ(screen.GetMissionNameImage(k.nMission),
              k.nMission <= 30 ? "mission" + std::to_string(k.nMission) + "_name.bmp" : "");
  }
}

TEST_F(DebriefTest, PersonsAreTrainedForTheMissionTheyFaceNext) {
  auto* c = new CCampaignData(0);
  CPerson* p = c->CreatePerson(10400);
  // A nation other than the player's, so that the rule for the player's persons away from the
  // capital does not apply yet.
  p->m_nNationID = 5;
  auto* pInfo = new CDebriefInfo;
  pInfo->m_pCampaignData = c;
  TestDebrief screen(pInfo);
  // Mission 1 cuts the unit skills to 70 %, toward zero.
  p->m_tableSkills.m_nUnitSkill0 = 50;
  // 70 % of -3 is -2.1. Cutting toward zero gives -2, where rounding down would give -3.
  p->m_tableRatings.m_nUnitSkill2 = -3;
  screen.TrainPersonsForMission(1);
  EXPECT_EQ(p->m_tableSkills.m_nUnitSkill0, 35);
  EXPECT_EQ(p->m_tableRatings.m_nUnitSkill2, -2);
  // Mission 5 entered from the main menu: trained twice (missions 2 and 4), then 75 %.
  c->m_nMissionNumber = -1;
  p->m_tableSkills.m_nUnitSkill1 = 40;
  const int32_t nMerit = p->m_reward.m_nMeritAdjustment;
  const int32_t nLevel = p->m_nLevel, nPoints = p->m_nLevelPoints;
  // The rise in level checked below rests on this starting point: his merit is still under 300
  // times his level before the two trainings add 600.
  ASSERT_LT(p->m_reward.GetMeritValue(true), 300 * nLevel);
  screen.TrainPersonsForMission(5);
  // Each training is worth 300 merit, so missions 2 and 4 together give 600.
  EXPECT_EQ(p->m_reward.m_nMeritAdjustment, nMerit + 600);
  // The experience of the training brings his levels with it.
  EXPECT_GT(p->m_nLevel, nLevel);
  EXPECT_GT(p->m_nLevelPoints, nPoints);
  EXPECT_TRUE(p->m_bLevelUpPending);
  // The cut of mission 5 itself: 75 % of 40 is 30.
  EXPECT_EQ(p->m_tableSkills.m_nUnitSkill1, 30);
  // Later missions: a person of the player's nation away from the capital is trained only in the
  // listed missions; mission 9 is not one of them.
  c->m_nMissionNumber = 8;
  p->m_nNationID = DEBRIEF_PLAYER_NATION;
  // Taken after the earlier trainings, so the checks that follow measure only what missions 9, 10
  // and 31 add.
  const int32_t nBefore = p->m_reward.m_nMeritAdjustment;
  screen.TrainPersonsForMission(9);
  EXPECT_EQ(p->m_reward.m_nMeritAdjustment, nBefore);
  // Mission 10 trains him, and raises the unit skill of his own troops' class only.
  p->m_nTroopType = 2;
  // A reference, so the checks after the training read the person's own table and not a copy.
  CTable& t = p->m_tableSkills;
  t.m_nUnitSkill0 = t.m_nUnitSkill1 = t.m_nUnitSkill2 = t.m_nUnitSkill3 = 20;
  screen.TrainPersonsForMission(10);
  EXPECT_EQ(p->m_reward.m_nMeritAdjustment, nBefore + 300);
  // The skill's number matches the troop type set above: type 2 raises unit skill 2, from 20 to
  // 21.
  EXPECT_EQ(t.m_nUnitSkill2, 21);
  EXPECT_EQ(t.m_nUnitSkill0 + t.m_nUnitSkill1 + t.m_nUnitSkill3, 60) << "the other classes stay";
  // Numbers outside the campaign change nothing.
  screen.TrainPersonsForMission(31);
  EXPECT_EQ(p->m_reward.m_nMeritAdjustment, nBefore + 300);
}

TEST_F(DebriefTest, TheConversationFollowsTheMapAndItsLastDialogStartsTheBattle) {
  // With -1 as the last mission the campaign's step is taken as it is, so the screen shows mission
  // 2.
  std::unique_ptr<TestDebrief> screen = Open(Campaign(2, -1));
  EXPECT_EQ(screen->m_nModeId, MODE_DEBRIEF);
  std::vector<std::string> keys = Keys(*screen);
  // Stops here on a wrong count, since the loop below indexes keys up to 12.
  ASSERT_EQ(keys.size(), 13u);
  EXPECT_EQ(keys.front(), "LOCALTEXT_Ulvo_DEBRIEF02_DESCRIPTION");
  EXPECT_EQ(keys[1], "LOCALTEXT_Ulvo_DEBRIEF02_CONVERSATION_01");
  EXPECT_EQ(keys.back(), "LOCALTEXT_Ulvo_DEBRIEF02_DESCRIPTION_03");
  // The sharp picture fades, the name and the map come in; no dialog before the arrows rest.
  const CDDSprite* pMap = screen->m_pScene->GetSprite(DEBRIEF_MISSION_MAP);
  ASSERT_NE(pMap, nullptr);
  EXPECT_FALSE(pMap->IsVisible());
  // 25 frames of 34 move the clock by 850: enough for the sharp picture to be gone, too little for
  // the map to appear.
  for (int i = 0; i < 25; ++i) Frame(*screen);
  EXPECT_EQ(screen->m_pScene->GetSprite(DEBRIEF_SHARP_PICTURE)->GetAlpha(), 0.0f);
  EXPECT_EQ(screen->m_pCurrentDialog, nullptr);
  EXPECT_FALSE(pMap->IsVisible());
  // Each closing shows the next line; the last one's closing starts the battle.
  for (size_t i = 0; i < 13; ++i) {
    // The first call runs the frames of the remaining animation, so the sprites can be checked in
    // their final state once it returns.
    CDDDlgWithContinuedText* d = NextDialog(*screen);
    ASSERT_NE(d, nullptr) << i;
    if (i == 0) {
      EXPECT_TRUE(pMap->IsVisible());
      EXPECT_EQ(pMap->GetColumn(), 4);
      EXPECT_EQ(screen->m_pScene->GetSprite(DEBRIEF_MISSION_NAME)->GetAlpha(), 1.0f);
    }
    EXPECT_EQ(std::string(d->m_szTextTag), keys[i]);
    EXPECT_EQ(d->m_szExtraImage[0] != '\0', i != 0 && i != 6 && i != 12) << "a portrait with every speaker";
    // A frame with the dialog open must neither advance the conversation nor signal a mode change.
    Frame(*screen);
    EXPECT_EQ(screen->m_pCurrentDialog, d) << "the next waits for this one to close";
    EXPECT_EQ(NextMode(*screen), -1);
    // Closing the thirteenth dialog signals the battle at once; the check after the loop runs no
    // further frame.
    screen->CloseDialog();
  }
  ASSERT_EQ(NextMode(*screen), MODE_TCTC);
  auto* t = dynamic_cast<CTctcInfo*>(screen->m_pInterModeData->m_pData);
  ASSERT_NE(t, nullptr);
  // The campaign has one owner at a time. Once it has moved into the battle record the screen no
  // longer has it, and the destructor of TestDebrief frees it through the record.
  EXPECT_EQ(screen->GetCampaign(), nullptr) << "the record carries the campaign on";
  CCampaignData* c = t->m_pCampaignData;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(t->m_nBattleKind, TCTC_KIND_MISSION);
  EXPECT_EQ(t->m_nNumArmies, 2);
  EXPECT_EQ(t->m_bCastleBattle, 1);
  EXPECT_STREQ(t->m_strTerrainDataName.GetString(), "bttl_data_TerrainData_Ulvo_Castle3");
  EXPECT_EQ(t->m_nNationIDs[0], DEBRIEF_PLAYER_NATION) << "the player is side A in mission 2";
  EXPECT_EQ(t->m_nNationIDs[1], 3);
  EXPECT_EQ(t->m_nPersonsFileID, -1);
  EXPECT_EQ(t->m_nCastleID, -1);
  EXPECT_EQ(std::vector<int32_t>(t->m_listSpecialItemIDs.m_lstValues.begin(), t->m_listSpecialItemIDs.m_lstValues.end()),
            std::vector<int32_t>{27});
  EXPECT_STREQ(t->m_szSpecialItemLabel, "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_DEFAULT");
  EXPECT_EQ(c->m_nPlayerNationID, DEBRIEF_PLAYER_NATION);
  EXPECT_EQ(c->m_date.m_nYear, 189);
  EXPECT_EQ(c->m_worldArmyList.m_lstArmies.size(), 2u) << "only the two new armies";
}

// A single missing speaker out of six is enough to drop all 13 lines of mission 2, not just his
// own.
TEST_F(DebriefTest, ADeadOrUnknownSpeakerLeavesOnlyTheDefaultLine) {
  struct Case {
    const char* what;
    std::function<void(CCampaignData&)> change;
    int32_t nMission;
  };
  const Case cases[] = {
      {"a dead speaker", [](CCampaignData& c) { c.m_personList.FindById(10309)->m_bAlive = false; }, 2},
      {"no such person", [](CCampaignData& c) { c.m_personList.FindById(10147)->m_nID = 10999; }, 2},
      {"a number outside the campaign", nullptr, 31},
  };
  for (const Case& k : cases) {
    CCampaignData* c = Campaign(k.nMission, -1);
    // The empty function of the last case counts as false and is skipped. The change has to come
    // before Open, because Init builds the conversation.
    if (k.change) k.change(*c);
    std::unique_ptr<TestDebrief> screen = Open(c);
    EXPECT_EQ(Keys(*screen), std::vector<std::string>{kDefaultLine}) << k.what;
    CDDDlgWithContinuedText* d = NextDialog(*screen);
    ASSERT_NE(d, nullptr) << k.what;
    EXPECT_STREQ(d->m_szExtraImage, "") << k.what;
    // The seal stands whole on the screen, with or without the mission's name behind it.
    const CDDSprite* pSeal = screen->m_pScene->GetSprite(DEBRIEF_NAME_SYMBOL);
    ASSERT_NE(pSeal, nullptr) << k.what;
    EXPECT_GE(pSeal->m_nX, 0) << k.what;
  }
  // The default line reads words of its own, not the key's made readable.
  const CTextBlock* pLine = m_pTexts->GetTextBlockByTag(kDefaultLine);
  ASSERT_NE(pLine, nullptr);
  const std::string line = plat::WideToAnsi(pLine->GetText());
  EXPECT_FALSE(line.empty());
  EXPECT_NE(line, sampledata::RenderTextKey(kDefaultLine));
}

TEST_F(DebriefTest, TheMissionFollowsTheLastOneAndTheDebriefIdKeepsTheRandomStream) {
  // After mission 3 won with the first answer comes mission 8 (the mission campaign's order).
  CCampaignData* c = Campaign(3, 3);
  c->m_bMissionWon = 1;
  c->m_nMissionBranch = 1;
  // Set before the screen is built, since the order of the missions depends on the variant.
  SetVariant(EGameVariant::Ulvo);
  {
    auto* pInfo = new CDebriefInfo;
    pInfo->m_pCampaignData = c;
    TestDebrief screen(pInfo);
    (void)screen.Init();  // the sample set has no Ulvo pictures: the mission is chosen first
    EXPECT_EQ(screen.Mission(), 8);
  }
  SetVariant(EGameVariant::Brask);

  // Drawing moves the stream on, so it has to be seeded again before every comparison.
  auto rolls = [] {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(RandomInt(1, 1000, 0, __FILE__, __LINE__));
    return out;
  };
  SeedRandomStream(0, 17);
  const std::vector<int> bySeconds = rolls();
  SeedRandomStream(0, 4242);
  const std::vector<int> byOther = rolls();
  // If both seeds gave the same numbers, the two comparisons below would hold whether or not the
  // stream was re-seeded.
  ASSERT_NE(bySeconds, byOther);
  SeedRandomStream(0, 4242);
  {
    auto* pKeeping = new CDebriefInfo;
    pKeeping->m_nDebriefID = 2;
    // Building the screen is enough here: the choice between keeping and re-seeding the stream
    // falls in the constructor, without Init.
    TestDebrief kept(pKeeping);
  }
  EXPECT_EQ(rolls(), byOther) << "debrief id 2 keeps the stream";
  SeedRandomStream(0, 4242);
  { TestDebrief seeded(new CDebriefInfo()); }
  EXPECT_EQ(rolls(), bySeconds) << "re-seeded from the local seconds";
}

TEST_F(DebriefTest, EscDuringTheFadeStartsTheBattleAtOnce) {
  std::unique_ptr<TestDebrief> screen = Open(Campaign(1, -1));
  // One frame starts the fade, so the key arrives in the middle of the animation and before any
  // dialog.
  Frame(*screen);
  screen->HandleMessage(nullptr, plat::WM_KEYDOWN, 27, 0);
  // The change is signalled while the key message is handled, with no frame in between, and the
  // conversation is skipped.
  ASSERT_EQ(NextMode(*screen), MODE_TCTC);
  EXPECT_EQ(screen->m_pCurrentDialog, nullptr) << "no pause menu";
  auto* t = dynamic_cast<CTctcInfo*>(screen->m_pInterModeData->m_pData);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_nNationIDs[0], DEBRIEF_PLAYER_NATION);
  EXPECT_EQ(t->m_nNationIDs[1], 7);
  EXPECT_EQ(t->m_bCastleBattle, 0);
}

TEST_F(DebriefTest, ABattleThatCannotBeSetUpKeepsTheScreenAndTheSavedRecord) {
  const std::string tci = FILE_GetFileName(10153);
  // An output stream does not create missing directories, and without them the marker text would
  // never be written.
  fs::create_directories(fs::path(plat::ResolvePath(tci.c_str())).parent_path());
  {
    // The inner block closes the stream, so the text is on disk before a screen is opened.
    std::ofstream out(plat::ResolvePath(tci.c_str()), std::ios::binary);
    out << "an earlier battle";
  }
  struct Case {
    const char* what;
    int32_t nGone;  // the nation given a number no mission names
  };
  // Mission 1 needs nations 1 and 7.
  const Case cases[] = {{"no player's nation", DEBRIEF_PLAYER_NATION}, {"no enemy nation", 7}};
  for (const Case& k : cases) {
    CCampaignData* c = Campaign(1, -1);
    CNation* pGone = c->m_nationList.GetNationByID(k.nGone);
    ASSERT_NE(pGone, nullptr) << k.what;
    // Renumbering makes the lookup by 1 or 7 fail while the nation stays in the list. It is done
    // before the screen sees the campaign.
    pGone->m_nID = 91;
    std::unique_ptr<TestDebrief> screen = Open(c);
    // Discards what opening the screen has logged, so that the text read below comes from the key
    // press alone.
    NewLog();
    screen->HandleMessage(nullptr, plat::WM_KEYDOWN, 27, 0);
    EXPECT_FALSE(screen->m_bModeChangeSignalled) << k.what;
    // After a failed set-up the screen still owns the campaign, unlike after a successful one,
    // where GetCampaign gives null.
    EXPECT_NE(screen->GetCampaign(), nullptr) << k.what;
    const std::string log = NewLog();
    EXPECT_NE(log.find("the debriefing stays"), std::string::npos) << k.what;
    EXPECT_NE(log.find("The battle cannot be set up"), std::string::npos) << k.what;
    // The marker text must survive unchanged: a battle that fails to set up may not overwrite the
    // record saved before.
    EXPECT_EQ(SavedBytes(tci), "an earlier battle") << k.what;
  }
}

// The sample's start campaign, as the main menu and the event screen hand it over, sets up the
// battle of every mission, and of the number outside the campaign that follows a mission won in
// a variant without missions.
TEST_F(DebriefTest, TheSampleCampaignSetsUpTheBattleOfEveryMission) {
  struct Case {
    int32_t nMission, nLastMission;
  };
  std::vector<Case> cases;
  for (int32_t m = 1; m <= 30; ++m) cases.push_back({m, -1});
  // Outside Ulvo a mission won is followed by no mission: both sides are the player's nation.
  cases.push_back({7, 6});
  for (const Case& k : cases) {
    const std::string what = "mission " + std::to_string(k.nMission) + " after " + std::to_string(k.nLastMission);
    std::unique_ptr<TestDebrief> screen = Open(Campaign(k.nMission, k.nLastMission));
    NewLog();
    screen->HandleMessage(nullptr, plat::WM_KEYDOWN, 27, 0);
    const std::string log = NewLog();
    // Checked before the mode, so that a refused battle prints its log before the ASSERT ends the
    // test.
    EXPECT_EQ(log.find("cannot be set up"), std::string::npos) << what << ": " << log;
    ASSERT_EQ(NextMode(*screen), MODE_TCTC) << what;
    auto* t = dynamic_cast<CTctcInfo*>(screen->m_pInterModeData->m_pData);
    ASSERT_NE(t, nullptr) << what;
    // The screen is expected to have changed the mission by itself in the last case: 7 after 6
    // becomes no mission, so the sides are asked for with -1.
    const int32_t m = k.nLastMission == -1 ? k.nMission : -1;
    ASSERT_EQ(t->m_nNumArmies, 2) << what;
    EXPECT_EQ(t->m_nNationIDs[0], screen->GetSideNationID(m, true)) << what;
    EXPECT_EQ(t->m_nNationIDs[1], screen->GetSideNationID(m, false)) << what;
    EXPECT_EQ(t->m_pCampaignData->m_worldArmyList.m_lstArmies.size(), 2u) << what;
  }
}

TEST_F(DebriefTest, TheModeFactoryMakesTheDebriefingWhereTheVariantHasOne) {
  struct Case {
    EGameVariant v;
    bool bMade;
  };
  for (const Case& k : {Case{EGameVariant::Brask, true}, Case{EGameVariant::Ulvo, true},
                        Case{EGameVariant::Pemra, true}, Case{EGameVariant::Irda, false}}) {
    auto* pInfo = new CDebriefInfo;
    // Read before the variant is switched, so every round starts from the same Brask sample
    // campaign.
    pInfo->m_pCampaignData = Campaign(1, -1);
    SetVariant(k.v);
    auto* pRecord = new CDDInterModeData;
    // Kept aside because the record is handed over below: the pointer serves to compare with the
    // mode's campaign, or to free it where no mode was made.
    CCampaignData* c = pInfo->m_pCampaignData;
    pRecord->SetData(pInfo);
    (void)GAME_InitMode(MODE_DEBRIEF, pRecord);
    auto* pMode = dynamic_cast<CDDModeDebriefUlvo*>(g_pCurrentMode);
    EXPECT_EQ(pMode != nullptr, k.bMade);
    if (pMode) {
      EXPECT_EQ(pMode->GetCampaign(), c);
      if (k.v == EGameVariant::Brask) {
        EXPECT_NE(pMode->m_pScene, nullptr) << "the program's own pictures";
      }
      delete pMode->m_pInterModeData; pMode->m_pInterModeData = nullptr;  // the shell's to free when the mode changes
      pMode->m_pInterModeData = nullptr;
      delete pMode;  // with the campaign
    } else {
      delete c;  // nobody took it over
    }
    // The mode is deleted by now, so the global must not keep pointing at it into the next round
    // or into TearDown.
    g_pCurrentMode = nullptr;
    SetVariant(EGameVariant::Brask);
  }
}

}  // namespace

// The Ulvo set's own start campaign, in its missions' calendar, raises both armies of every
// mission: its persons are of age in the missions' years.
TEST_F(DebriefTest, TheUlvoStartCampaignSetsUpTheBattleOfEveryMission) {
  CopySampleSet(m_dir.Path(), {"Ulvo"});
  SetVariant(EGameVariant::Ulvo);
  for (int32_t m = 1; m <= 30; ++m) {
    CCampaignData* c = CCampaignDataList::ReadStartCampaign();
    ASSERT_NE(c, nullptr);
    c->m_nMissionStep = m;
    c->m_nMissionNumber = -1;
    std::unique_ptr<TestDebrief> screen = Open(c);
    NewLog();
    screen->HandleMessage(nullptr, plat::WM_KEYDOWN, 27, 0);
    const std::string log = NewLog();
    EXPECT_EQ(log.find("cannot be set up"), std::string::npos) << "mission " << m << ": " << log;
    EXPECT_EQ(NextMode(*screen), MODE_TCTC) << "mission " << m;
  }
}
