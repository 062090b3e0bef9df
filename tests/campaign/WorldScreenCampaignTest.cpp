#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/DDScrollScene.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "support/DamagedCopies.h"
#include "support/SampleSet.h"
#include "support/SceneFixtures.h"
#include "support/ScopedGlobals.h"
#include "worldmap/DDModeWrld.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

// Deletes the screen and, as the shell does for a mode it ran, its hand-over record.
struct DeleteAsTheShell {
  void operator()(CDDModeWrld* p) const {
    delete p->m_pInterModeData;
    p->m_pInterModeData = nullptr;
    delete p;
  }
};
using WorldScreen = std::unique_ptr<CDDModeWrld, DeleteAsTheShell>;

// The campaign screen's campaign part, in a working folder holding the sample set's Brask folder.
class WorldScreenCampaignTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  // A screen entered for the save slot's campaign file, as the load dialogs build the entry.
  static WorldScreen Enter(int32_t nFileId, int32_t nCampaignID = -1) {
    auto* pInfo = new CWorldInfo;
    pInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
    pInfo->m_nCampaignID = nCampaignID;
    pInfo->m_pSavedGame = new CSavedCampaignRef{-1, nFileId};
    return WorldScreen(new CDDModeWrld(pInfo));
  }
  static int32_t SlotFile() { return SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleSavedSlots[0]; }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(WorldScreenCampaignTest, EntryOfASavedGameLoadsTheSlotsCampaign) {
  WorldScreen w = Enter(SlotFile());
  EXPECT_EQ(w->m_worldinfo.m_eEntryKind, WORLD_ENTRY_SAVED_GAME);
  EXPECT_EQ(w->m_nModeId, MODE_WRLD);
  EXPECT_EQ(w->m_bTurnEnded, true);
  EXPECT_EQ(w->m_nSelectedCastleID, -1);
  EXPECT_TRUE(w->InitCampaignData());
  ASSERT_NE(w->m_pCampaignData, nullptr);
  EXPECT_EQ(w->m_pCampaignData->m_nCampaignID, sampledata::kSampleCampaignID);
  EXPECT_EQ(w->m_pCampaignData->GetInstalledInterface(), w.get());
  EXPECT_EQ(w->GetActiveNationID(), sampledata::kSamplePlayerNationID);
  // Released twice: the second time finds nothing.
  w->Release();
  EXPECT_EQ(w->m_pCampaignData, nullptr);
  w->Release();
  EXPECT_EQ(w->GetActiveNationID(), -1);
}

TEST_F(WorldScreenCampaignTest, SavedCampaignReadsBackAndAFailedSaveKeepsTheOldFile) {
  WorldScreen w = Enter(SlotFile());
  ASSERT_TRUE(w->InitCampaignData());
  w->m_pCampaignData->m_nStoredValue = 4711;
  ASSERT_TRUE(w->SaveCampaignToPath("saved.ste"));
  for (const std::string& name : m_dir.List()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  const std::string saved = m_dir.ReadAll("saved.ste");
  // Read back with the id -1: the file's one campaign; the list keeps nothing.
  ASSERT_TRUE(w->LoadCampaignFromPath("saved.ste"));
  ASSERT_NE(w->m_pCampaignData, nullptr);
  EXPECT_EQ(w->m_pCampaignData->m_nCampaignID, sampledata::kSampleCampaignID);
  EXPECT_EQ(w->m_pCampaignData->m_nStoredValue, 4711);
  ASSERT_TRUE(w->SaveCampaignToPath("again.ste"));
  EXPECT_EQ(m_dir.ReadAll("again.ste"), saved);

  // A save that cannot be written (its folder is a file) fails and leaves nothing behind; a
  // screen without campaign saves nothing.
  m_dir.WriteAll("blocker", "x");
  EXPECT_FALSE(w->SaveCampaignToPath("blocker/saved.ste"));
  EXPECT_EQ(m_dir.ReadAll("blocker"), "x");
  std::filesystem::create_directories("taken.ste/inside");  // a folder where the file goes
  EXPECT_FALSE(w->SaveCampaignToPath("taken.ste"));
  EXPECT_TRUE(std::filesystem::exists("taken.ste/inside"));
  WorldScreen empty(new CDDModeWrld(nullptr));
  EXPECT_FALSE(empty->SaveCampaignToPath("none.ste"));
  EXPECT_FALSE(std::filesystem::exists("none.ste"));
  for (const std::string& name : m_dir.List()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A campaign loaded into a screen that has played another gets a map loader of its own: the one
// made for the campaign before would read the deleted campaign's path maps.
TEST_F(WorldScreenCampaignTest, ALoadedCampaignGetsAMapLoaderOfItsOwn) {
  WorldScreen w = Enter(SlotFile());
  ASSERT_TRUE(w->LoadCampaignFromFile(SlotFile()));
  ASSERT_EQ(w->GetMapLoader().m_pCampaignData, w->m_pCampaignData);
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(w->LoadCampaignFromFile(SlotFile()));
    ASSERT_NE(w->m_pCampaignData, nullptr);
    EXPECT_EQ(w->GetMapLoader().m_pCampaignData, w->m_pCampaignData);
    // A route over the campaign's own path maps (the sanitizer build watches what it reads).
    CPt2iList route;
    EXPECT_TRUE(w->m_turn.Routes().FindRouteViaHighways(CPoint2i(10, 10), CPoint2i(500, 500), route));
    EXPECT_FALSE(route.IsEmpty());
  }
  w->Release();
  EXPECT_EQ(w->GetMapLoader().m_pCampaignData, nullptr);
}

TEST_F(WorldScreenCampaignTest, ACampaignIsPickedByItsIdAndAMissingFileLeavesNone) {
  // A list of three campaigns.
  {
    CCampaignDataList list;
    for (int32_t id : {5, 0, 9}) {
      std::unique_ptr<CCampaignData> c = sampledata::BuildSampleCampaign();
      c->m_nCampaignID = id;
      list.Add(c.release());
    }
    CFileStream fs;
    ASSERT_TRUE(fs.Open("three.ste", "wb"));
    ASSERT_TRUE(list.Write(fs));
  }
  WorldScreen w = Enter(SlotFile(), 9);
  ASSERT_TRUE(w->LoadCampaignFromPath("three.ste"));
  ASSERT_NE(w->m_pCampaignData, nullptr);
  EXPECT_EQ(w->m_pCampaignData->m_nCampaignID, 9);
  // An id the file does not hold: opened, but no campaign.
  w->m_worldinfo.m_nCampaignID = 7;
  EXPECT_TRUE(w->LoadCampaignFromPath("three.ste"));
  EXPECT_EQ(w->m_pCampaignData, nullptr);
  // A missing file: false, and the campaign held before is gone.
  w->m_worldinfo.m_nCampaignID = -1;
  ASSERT_TRUE(w->LoadCampaignFromFile(SlotFile()));
  ASSERT_NE(w->m_pCampaignData, nullptr);
  EXPECT_FALSE(w->LoadCampaignFromPath("missing.ste"));
  EXPECT_EQ(w->m_pCampaignData, nullptr);
  // A list without campaign gives none.
  {
    CCampaignDataList list;
    CFileStream fs;
    ASSERT_TRUE(fs.Open("empty.ste", "wb"));
    ASSERT_TRUE(list.Write(fs));
  }
  EXPECT_TRUE(w->LoadCampaignFromPath("empty.ste"));
  EXPECT_EQ(w->m_pCampaignData, nullptr);
}

TEST_F(WorldScreenCampaignTest, ADamagedCampaignFileLeavesTheScreenWithoutCampaign) {
  const std::string good = m_dir.ReadAll(plat::ResolvePath(FILE_GetFileName(SlotFile()).c_str()));
  ASSERT_FALSE(good.empty());
  WorldScreen w = Enter(SlotFile());
  for (const DamagedCopy& copy : MakeDamagedCopies(good, 12)) {
    if (copy.kind != DamagedCopy::Truncated) continue;
    m_dir.WriteAll("cut.ste", copy.bytes);
    EXPECT_TRUE(w->LoadCampaignFromPath("cut.ste"));
    EXPECT_EQ(w->m_pCampaignData, nullptr) << "cut at " << copy.offset;
  }
  // The other damages may hit values that read fine; whatever is read, nothing reads outside
  // the file (the sanitizer build watches) and a campaign kept is a whole one.
  for (const DamagedCopy& copy : MakeDamagedCopies(good, 12)) {
    if (copy.kind == DamagedCopy::Truncated) continue;
    m_dir.WriteAll("bad.ste", copy.bytes);
    EXPECT_TRUE(w->LoadCampaignFromPath("bad.ste"));
    if (w->m_pCampaignData) {
      EXPECT_EQ(w->m_pCampaignData->GetInstalledInterface(), w.get());
    }
  }
}

TEST_F(WorldScreenCampaignTest, AnArmyGoneIsNeitherSelectedNorMoving) {
  WorldScreen w = Enter(SlotFile());
  ASSERT_TRUE(w->InitCampaignData());
  CWorldArmy* pArmy = w->m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  CWorldArmy* pOther = w->m_pCampaignData->m_worldArmyList.m_lstArmies.back();
  w->m_pSelectedArmy = pArmy;
  w->m_turn.m_pMovingArmy = pArmy;
  w->OnWorldArmyRemoved(pOther);
  EXPECT_EQ(w->m_pSelectedArmy, pArmy);
  w->OnWorldArmyRemoved(pArmy);
  EXPECT_EQ(w->m_pSelectedArmy, nullptr);
  EXPECT_EQ(w->m_turn.m_pMovingArmy, nullptr);
  // The campaign calls its screen back when it deletes an army.
  w->m_pSelectedArmy = pOther;
  for (CPerson* p : pOther->m_listPersons.m_lstPersons) p->m_nWorldArmyID = -1;
  pOther->m_listPersons.m_lstPersons.clear();
  ASSERT_TRUE(w->m_pCampaignData->DeleteWorldArmy(pOther));
  EXPECT_EQ(w->m_pSelectedArmy, nullptr);
}

// Two years of cycles: months pass, children are born, and the same seeds give the same
// campaign.
TEST_F(WorldScreenCampaignTest, CyclesAdvanceTheCalendarAndRepeatFromTheSameSeeds) {
  std::string saved[2];
  for (std::string& bytes : saved) {
    WorldScreen w = Enter(SlotFile());
    ASSERT_TRUE(w->InitCampaignData());
    for (int s = 0; s < RANDOM_STREAM_COUNT; ++s) SeedRandomStream(s, 1542);
    const size_t nPersons = w->m_pCampaignData->m_personList.m_lstPersons.size();
    for (int i = 0; i < 24; ++i) {
      w->m_turn.RunCampaignCycle();
      EXPECT_EQ(w->GetActiveNationID(), sampledata::kSamplePlayerNationID);
    }
    EXPECT_EQ(w->m_pCampaignData->m_date.m_nYear, sampledata::kSampleStartYear + 2);
    EXPECT_EQ(w->m_pCampaignData->m_date.m_nMonth, 0);
    EXPECT_GT(w->m_pCampaignData->m_personList.m_lstPersons.size(), nPersons);
    ASSERT_TRUE(w->SaveCampaignToPath("cycled.ste"));
    bytes = m_dir.ReadAll("cycled.ste");
  }
  EXPECT_EQ(saved[0], saved[1]);
}

// A new campaign taken from the start list is the player's from its first entry on, and keeps
// the date play started; a loaded game keeps what its save held.
TEST_F(WorldScreenCampaignTest, ANewCampaignsEntryMarksItsStart) {
  for (const bool bNew : {true, false}) {
    CCampaignData* pCampaign = CCampaignDataList::ReadOne(
        FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str(), sampledata::kSampleCampaignID);
    ASSERT_NE(pCampaign, nullptr);
    CNation* pPlayer = pCampaign->m_nationList.GetNationByID(sampledata::kSamplePlayerNationID);
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->m_bAIControlled = true;
    pCampaign->m_dateLast = CDate(1500, 0, 1, 0, 0);
    auto* pInfo = new CWorldInfo;
    pInfo->m_eEntryKind = bNew ? WORLD_ENTRY_NEW_CAMPAIGN : WORLD_ENTRY_CONTINUED;
    (bNew ? pInfo->m_ppNewCampaign : pInfo->m_ppContinuedCampaign) = new CCampaignData*(pCampaign);
    WorldScreen w(new CDDModeWrld(pInfo));
    ASSERT_TRUE(w->InitCampaignData());
    ASSERT_EQ(w->m_pCampaignData, pCampaign);
    EXPECT_EQ(pPlayer->m_bAIControlled, !bNew) << bNew;
    EXPECT_EQ(pCampaign->m_dateLast.m_nYear, bNew ? pCampaign->m_date.m_nYear : 1500) << bNew;
  }
}

// An army's sprites go with it on the scrolling map: only those that exist, children included;
// a fleet has no base sprite and its own icon.
TEST_F(WorldScreenCampaignTest, AnArmysSpritesGoWithIt) {
  WorldScreen w = Enter(SlotFile());
  auto* pScene = new CDDScrollScene;
  w->m_pScene = pScene;
  CDDImageSet* pSet = fixtures::MakeSet(1, 1, 1, 4, 4);
  pScene->m_listImageSets.m_lstSets.push_back(pSet);
  CWorldArmy land, fleet;
  land.m_nID = 5;
  fleet.m_nID = 6;
  fleet.m_nType = WORLD_ARMY_TYPE_FLEET;
  for (int32_t nBase : {80274, 192, 30233, 20194, 1604443, 1624445, 1784584, 1774499})
    pScene->NewFieldSprite2(pSet, land.m_nID + nBase, 0, 0, -1);
  pScene->NewFieldChildSprite2(pScene->GetSprite(land.m_nID + 30233), pSet, 999, 0, 0, -1);
  for (int32_t nBase : {80274, 50235, 20194})
    pScene->NewFieldSprite2(pSet, fleet.m_nID + nBase, 0, 0, -1);
  EXPECT_EQ(w->GetArmyIconSprite(&land), pScene->GetSprite(5 + 30233));
  EXPECT_EQ(w->GetArmyIconSprite(&fleet), pScene->GetSprite(6 + 50235));
  EXPECT_EQ(w->GetArmyIconSprite(nullptr), nullptr);

  w->OnWorldArmyRemoved(&land);
  for (int32_t nBase : {80274, 192, 30233, 20194, 1604443, 1624445, 1784584, 1774499})
    EXPECT_EQ(pScene->GetSprite(land.m_nID + nBase), nullptr) << nBase;
  EXPECT_EQ(pScene->GetSprite(999), nullptr);  // the icon's child
  EXPECT_NE(pScene->GetSprite(fleet.m_nID + 80274), nullptr);
  w->DeleteArmySprites(&fleet);
  EXPECT_EQ(pScene->m_mapSprites.GetCount(), 0);
}

TEST(WorldScreenMiniMapTest, SizeByVariant) {
  {
    ScopedGameFlags flags(GAMEFLAG_BRASK);
    EXPECT_EQ(CDDModeWrld::GetMiniMapSize(), CPoint2i(218, 156));
  }
  ScopedGameFlags flags(GAMEFLAG_OZUL);
  EXPECT_EQ(CDDModeWrld::GetMiniMapSize(), CPoint2i(521, 150));
}

}  // namespace
