// The quick battle of the main menu: the scenario number per variant, the two capitals' armies
// handed to the deployment screen, the entry sides, the colour of an ally, and a set-up that
// cannot be built leaving the menu where it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "deployment/BattleSides.h"
#include "menus/DDModeMenu.h"
#include "menus/records/DebriefInfo.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "nations/WorldArmy.h"
#include "persons/Territory.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct TestMenu : CDDModeMenuBrask {
  TestMenu() : CDDModeMenuBrask(nullptr) {}
  ~TestMenu() override { delete m_pInterModeData; m_pInterModeData = nullptr; }
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(plat::ResolvePath(path.c_str()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class QuickBattleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    CopySampleSet(m_dir.Path(), {"Brask"});
  }
  // The record the menu hands over for the number, or null (with the menu's reason).
  static std::unique_ptr<CTctcInfo> Build(int32_t nScenario, std::string* pReason = nullptr) {
    TestMenu menu;
    menu.m_nScenarioNumber = nScenario;
    std::string reason;
    std::unique_ptr<CTctcInfo> p(menu.BuildQuickBattle(reason));
    if (pReason) *pReason = reason;
    return p;
  }
  // The start list with the change made to its campaign 0.
  static void RewriteStartList(const std::function<void(CCampaignData&)>& change) {
    const std::string path = FILE_GetFileName(3739);
    std::unique_ptr<CCampaignData> p(CCampaignDataList::ReadOne(path.c_str(), 0));
    ASSERT_NE(p, nullptr);
    change(*p);
    CCampaignDataList list;
    list.Add(p.release());
    CFileStream fs;
    ASSERT_TRUE(fs.Open(path.c_str(), "wb"));
    ASSERT_TRUE(list.Write(fs));
  }
};

struct OwnedRecord {
  explicit OwnedRecord(std::unique_ptr<CTctcInfo> p) : pInfo(std::move(p)) {}
  ~OwnedRecord() {
    if (pInfo) delete pInfo->m_pCampaignData;
  }
  std::unique_ptr<CTctcInfo> pInfo;
};

TEST_F(QuickBattleTest, TwoCapitalsRaiseOneArmyEachForTheDeploymentScreen) {
  OwnedRecord r(Build(12));
  ASSERT_NE(r.pInfo, nullptr);
  const CTctcInfo& t = *r.pInfo;
  CCampaignData* c = t.m_pCampaignData;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_nPlayerNationID, 12);
  // The sample's five armies went home; the two new ones are the only ones left.
  EXPECT_EQ(c->m_worldArmyList.m_lstArmies.size(), 2u);
  EXPECT_EQ(t.m_nBattleKind, TCTC_KIND_QUICK);
  EXPECT_EQ(t.m_nNumArmies, 2);
  EXPECT_EQ(t.m_nPersonsFileID, -1);
  EXPECT_EQ(t.m_nEngagementValue, -1);
  EXPECT_EQ(t.m_bCastleBattle, 1);  // 12 is a castle battlefield
  EXPECT_STREQ(t.m_strTerrainDataName.GetString(), "bttl_data_TerrainData_Brask_C12");
  EXPECT_EQ(t.m_pBattlefield, nullptr);  // the deployment screen loads it by name
  EXPECT_EQ(t.m_nNationIDs[0], 12);
  EXPECT_EQ(t.m_nNationIDs[1], 9);
  EXPECT_EQ(t.m_nNationIDs[2], -1);
  for (int i = 0; i < 2; ++i) {
    const CWorldArmy* a = c->m_worldArmyList.FindByID(t.m_nTrailingIDs[i]);
    ASSERT_NE(a, nullptr) << i;
    EXPECT_GT(a->m_listPersons.GetCount(), 0) << i;
    EXPECT_EQ(t.m_nLordIDs[i], a->m_nCommanderID) << i;
    EXPECT_NE(t.m_nLordIDs[i], -1) << i;
    EXPECT_EQ(a->GetNationID(), t.m_nNationIDs[i]);
    uint32_t nTroops = 0;
    EXPECT_TRUE(t.m_mapArmyTroops.Find(static_cast<uint32_t>(a->m_nID), nTroops));
    EXPECT_EQ(nTroops, static_cast<uint32_t>(a->GetTroops(-1)));
    EXPECT_GT(a->GetTroops(-1), 0) << i;
  }
  // The ruler of the player's nation leads the player's army.
  EXPECT_EQ(t.m_nLordIDs[0], c->m_nationList.GetNationByID(12)->GetRulerID(false));
  const CPlayer& me = t.m_PlayerSet.m_aPlayers[0];
  const CPlayer& foe = t.m_PlayerSet.m_aPlayers[1];
  EXPECT_EQ(me.m_nControlType, 0);
  EXPECT_EQ(foe.m_nControlType, 1);
  EXPECT_EQ(me.m_nPlayerID, g_nLocalPlayerID);
  EXPECT_EQ(me.m_nRelations[0], 1);
  EXPECT_EQ(me.m_nRelations[1], 3);
  EXPECT_EQ(me.m_nRelations[2], 0);
  EXPECT_EQ(foe.m_nRelations[0], 3);
  EXPECT_EQ(foe.m_nRelations[1], 1);
  EXPECT_EQ(t.m_PlayerSet.m_aPlayers[2].m_nSlot, -1);
}

TEST_F(QuickBattleTest, TheScenarioNumberIsCheckedPerVariant) {
  struct Case {
    EGameVariant v;
    int32_t nTyped;
    int32_t nUsed;
    int32_t nCastle;  // -1: the set-up stops before it is known
  };
  const Case cases[] = {
      {EGameVariant::Brask, 0, 59, 0},    {EGameVariant::Brask, 61, 59, 0},
      {EGameVariant::Brask, 40, 40, 1},   {EGameVariant::Brask, 20, 20, 0},
      {EGameVariant::Brask, 15, 15, 1},   {EGameVariant::Brask, 33, 33, 1},
      // Pemra's player nation 1 attacks from side B the first nation, 2.
      {EGameVariant::Pemra, 85, 85, 0},  {EGameVariant::Pemra, 89, 1, 1},
      {EGameVariant::Pemra, 120, 120, 0}, {EGameVariant::Pemra, 0, 1, 1},
      {EGameVariant::Pemra, 40, 1, 1},   {EGameVariant::Pemra, 30, 30, 1},
  };
  constexpr int kSeconds = 37;
  plat::SetTestLocalSeconds(kSeconds);
  for (const Case& k : cases) {
    SetVariant(k.v);
    std::srand(1);
    if (k.v == EGameVariant::Pemra) {
      // Pemra reads its own folder: give it the Brask start list.
      fs::create_directories(plat::ResolvePath("Pemra/data/wrld"));
      fs::copy_file(plat::ResolvePath("Brask/data/wrld/wrld_data_CampaignStartMasterList.ste"),
                    plat::ResolvePath("Pemra/data/wrld/wrld_data_CampaignStartMasterList.ste"),
                    fs::copy_options::overwrite_existing);
    }
    TestMenu menu;
    menu.m_nScenarioNumber = k.nTyped;
    std::string reason;
    OwnedRecord r(std::unique_ptr<CTctcInfo>(menu.BuildQuickBattle(reason)));
    EXPECT_EQ(menu.m_nScenarioNumber, k.nUsed) << k.nTyped;
    if (k.nCastle < 0) {
      EXPECT_EQ(r.pInfo, nullptr) << k.nTyped;
      EXPECT_FALSE(reason.empty());
    } else {
      ASSERT_NE(r.pInfo, nullptr) << k.nTyped << ": " << reason;
      EXPECT_EQ(r.pInfo->m_bCastleBattle, k.nCastle) << k.nTyped;
      const bool bPemra = k.v == EGameVariant::Pemra;
      // Brask seeds the library generator with the local seconds.
      const int nNext = std::rand();
      std::srand(kSeconds);
      EXPECT_EQ(nNext == std::rand(), !bPemra) << k.nTyped;
      EXPECT_EQ(r.pInfo->m_nNationIDs[0], bPemra ? 2 : 12) << k.nTyped;
      EXPECT_EQ(r.pInfo->m_nNationIDs[1], bPemra ? 1 : 9) << k.nTyped;
      EXPECT_EQ(r.pInfo->m_PlayerSet.m_aPlayers[bPemra ? 1 : 0].m_nControlType, 0) << k.nTyped;
      // Only Brask reads its default formation lists into the campaign.
      const CCampaignData& c = *r.pInfo->m_pCampaignData;
      EXPECT_EQ(c.m_pFormationSet != nullptr, !bPemra) << k.nTyped;
      if (c.m_pFormationSet) {
        EXPECT_FALSE(c.m_pFormationSet->m_ArmyFormations.m_lstFormations.empty()) << k.nTyped;
      }
    }
  }
  plat::SetTestLocalSeconds(-1);
}

// With the second campaign map the number is a territory: its owner defends it, on its castle's
// field when it has a castle, and the record names the castle and the territory.
TEST_F(QuickBattleTest, OnTheSecondMapTheNumberIsATerritoryAndItsOwnerTheEnemy) {
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  struct Case {
    int32_t nTyped, nUsed;
    int32_t nEnemy;     // -1: no owner, the set-up stops
    int32_t nCastleID;  // the territory's castle (the sample lacks castle 10)
  };
  const Case cases[] = {{0, 1, 7, 12}, {34, 1, 7, 12}, {3, 3, 1, 9}, {4, 4, 9, 10}, {33, 33, -1, -1}};
  for (const Case& k : cases) {
    TestMenu menu;
    menu.m_nScenarioNumber = k.nTyped;
    std::string reason;
    OwnedRecord r(std::unique_ptr<CTctcInfo>(menu.BuildQuickBattle(reason)));
    EXPECT_EQ(menu.m_nScenarioNumber, k.nUsed) << k.nTyped;
    if (k.nEnemy == -1) {
      EXPECT_EQ(r.pInfo, nullptr) << k.nTyped;
      EXPECT_EQ(reason, "the quick battle's nations are missing") << k.nTyped;
      continue;
    }
    ASSERT_NE(r.pInfo, nullptr) << k.nTyped << ": " << reason;
    const CTctcInfo& t = *r.pInfo;
    EXPECT_EQ(t.m_nNationIDs[0], 12) << k.nTyped;
    EXPECT_EQ(t.m_nNationIDs[1], k.nEnemy) << k.nTyped;
    EXPECT_EQ(t.m_bCastleBattle, 1) << k.nTyped;
    EXPECT_EQ(t.m_nCastleID, k.nCastleID) << k.nTyped;
    EXPECT_EQ(t.m_nTrailingIDs[2], k.nUsed) << k.nTyped;
    EXPECT_EQ(std::string(t.m_strTerrainDataName.GetString()),
              "bttl_data_TerrainData_Brask_C" + std::to_string(k.nUsed))
        << k.nTyped;
    // The territory joined the campaign's list, pointing back to it.
    const CTerritory* pTerritory = nullptr;
    for (const CTerritory* p : t.m_pCampaignData->m_territoryList.m_lstTerritories)
      if (p->m_nID == k.nUsed && p->m_nNationID == k.nEnemy) pTerritory = p;
    ASSERT_NE(pTerritory, nullptr) << k.nTyped;
    EXPECT_EQ(pTerritory->m_pCampaignData, t.m_pCampaignData);
    EXPECT_EQ(pTerritory->m_nCastleID, k.nCastleID);
  }
}

TEST_F(QuickBattleTest, TheEntrySideGivesTheFacingsAndANoneSideIsDrawn) {
  struct Case {
    int nEntry;
    float fSlot1, fOthers;
    int nOthers;
  };
  const Case cases[] = {{0, 180, 0, 4}, {2, 270, 90, 6}, {4, 0, 180, 0},
                        {6, 90, 270, 2}, {3, 0, 0, -1},  {1, 0, 0, -1}};
  for (const Case& k : cases) {
    CTctcInfo t;
    EXPECT_EQ(CBattleSides::SetDirections(t, k.nEntry), k.nEntry);
    EXPECT_EQ(t.m_nStartDirections[1], k.nEntry);
    EXPECT_FLOAT_EQ(t.m_Facings[1].GetHeading(), k.fSlot1) << k.nEntry;
    for (int i : {0, 2, 3}) {
      EXPECT_EQ(t.m_nStartDirections[i], k.nOthers) << k.nEntry;
      EXPECT_FLOAT_EQ(t.m_Facings[i].GetHeading(), k.fOthers) << k.nEntry;
    }
  }
  // No side of its own: a roll of 1..49 enters from 4, 50..100 from 0; the seconds of the clock
  // seed the roll, so every second gives its own side again.
  std::set<int> seen;
  for (uint32_t s = 0; s < 60; ++s) {
    SeedRandomStream(0, s);
    const int roll = RandomInt(1, 100, 0, __FILE__, __LINE__);
    SeedRandomStream(0, s);
    CTctcInfo t;
    const int d = CBattleSides::SetDirections(t, -1);
    EXPECT_EQ(d, roll >= 50 ? 0 : 4) << roll;
    EXPECT_EQ(t.m_nStartDirections[0], d == 0 ? 4 : 0);
    seen.insert(d);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 4}));
}

TEST_F(QuickBattleTest, AnAllyInThePlayersColourTakesAnUnusedColour) {
  OwnedRecord r(Build(20));
  ASSERT_NE(r.pInfo, nullptr);
  CCampaignData& c = *r.pInfo->m_pCampaignData;
  // A second army of the player's nation on his side.
  CCastle* pCastle = c.m_nationList.GetNationByID(12)->GetCapital();
  CWorldArmy* pAlly = c.CreateWorldArmy();
  pAlly->m_pBaseCastle = pCastle;
  CBattleSides sides;
  sides.Add(true, c.m_worldArmyList.FindByID(r.pInfo->m_nTrailingIDs[0]));
  sides.Add(false, c.m_worldArmyList.FindByID(r.pInfo->m_nTrailingIDs[1]));
  sides.Add(true, pAlly);
  for (uint32_t seed : {1u, 7u, 33u}) {
    SeedRandomStream(0, seed);
    CTctcInfo t;
    sides.FillRecord(t, c, -1);
    EXPECT_EQ(t.m_nNumArmies, 3);
    EXPECT_EQ(t.m_PlayerSet.m_aPlayers[0].m_nRelations[2], 1);
    EXPECT_EQ(t.m_PlayerSet.m_aPlayers[2].m_nRelations[1], 3);
    const int32_t own = c.m_nationList.GetNationByID(12)->m_nColourID;
    EXPECT_EQ(t.m_nNationColors[0], own);
    EXPECT_NE(t.m_nNationColors[2], own) << seed;
    EXPECT_NE(t.m_nNationColors[2], t.m_nNationColors[1]) << seed;
    EXPECT_GE(t.m_nNationColors[2], 0);
    EXPECT_LE(t.m_nNationColors[2], 17);
  }
}

TEST_F(QuickBattleTest, ASetUpThatStopsLeavesTheMenuAndTheSavedRecord) {
  // The deployment screen's saved record of an earlier battle.
  const std::string tci = FILE_GetFileName(10153);
  fs::create_directories(fs::path(plat::ResolvePath(tci.c_str())).parent_path());
  {
    std::ofstream out(plat::ResolvePath(tci.c_str()), std::ios::binary);
    out << "an earlier battle";
  }
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const std::string list = FILE_GetFileName(3739);
  const Case cases[] = {
      {"no campaign 0", [&] { RewriteStartList([](CCampaignData& c) { c.m_nCampaignID = 5; }); }},
      {"no nation 9",
       [&] {
         RewriteStartList([](CCampaignData& c) { c.m_nationList.GetNationByID(9)->m_nID = 19; });
       }},
      {"a capital that raises no army",
       [&] {
         RewriteStartList([](CCampaignData& c) {
           CCastle* k = c.m_nationList.GetNationByID(9)->GetCapital();
           // Everybody of the capital is away: nobody can lead a division.
           for (CPerson* p : k->m_personList.m_lstPersons) p->m_nBusyTurns = 9;
         });
       }},
      {"no list", [&] { fs::remove(plat::ResolvePath(list.c_str())); }},
  };
  const std::string pristine = FileBytes(list);
  for (const Case& k : cases) {
    {
      std::ofstream out(plat::ResolvePath(list.c_str()), std::ios::binary);
      out << pristine;
    }
    k.spoil();
    TestMenu menu;
    menu.m_nScenarioNumber = 12;
    menu.m_bShown = false;
    menu.m_nPendingAction = 5;
    EXPECT_EQ(menu.SignalModeChange(MODE_TCTC), nullptr) << k.what;
    EXPECT_FALSE(menu.m_bModeChangeSignalled) << k.what;
    EXPECT_TRUE(menu.m_bShown) << k.what;  // the buttons slide back in
    EXPECT_EQ(menu.m_nPendingAction, MENU_ACTION_NONE);
    EXPECT_EQ(FileBytes(tci), "an earlier battle") << k.what;
    const std::string log = NewLog();
    EXPECT_NE(log.find("the menu stays"), std::string::npos) << k.what;
    EXPECT_NE(log.find("The battle cannot be set up"), std::string::npos) << k.what;
  }
}

TEST_F(QuickBattleTest, TheDebriefingOfANumberGetsCampaignZeroWithThatMission) {
  TestMenu menu;
  menu.m_nScenarioNumber = 9;
  menu.SignalModeChange(MODE_DEBRIEF);
  ASSERT_TRUE(menu.m_bModeChangeSignalled);
  auto* p = dynamic_cast<CDebriefInfo*>(menu.m_pInterModeData->m_pData);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pCampaignData, nullptr);
  EXPECT_EQ(p->m_pCampaignData->m_nCampaignID, 0);
  EXPECT_EQ(p->m_pCampaignData->m_nMissionStep, 9) << "the mission to fight";
  EXPECT_EQ(p->m_pCampaignData->m_nMissionNumber, -1) << "no mission before it";
  delete p->m_pCampaignData;
}

}  // namespace
