// The sample campaign played by the computer alone, as the headless campaign plays it: the
// nations' armies march on the castles of their enemies, take them, wars end and treaties are
// signed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "foundation/math/RandStream.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WrldMapLoader.h"

namespace {

class ComputerCampaignTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  ScopedGameFlags m_flags;
};

using Pairs = std::set<std::pair<int32_t, int32_t>>;

// The pairs of nations at war, each pair once.
Pairs Wars(const CCampaignData& c) {
  Pairs wars;
  for (const CNation* a : c.m_nationList.m_lstNations)
    for (const CNation* b : c.m_nationList.m_lstNations)
      if (a && b && a->m_nID < b->m_nID && (a->IsAtWarWith(b) || b->IsAtWarWith(a)))
        wars.insert({a->m_nID, b->m_nID});
  return wars;
}

// The pairs of nations bound by a military treaty, each pair once.
Pairs Allies(const CCampaignData& c) {
  Pairs allies;
  for (const CNation* a : c.m_nationList.m_lstNations)
    for (const CNation* b : c.m_nationList.m_lstNations)
      if (a && b && a->m_nID < b->m_nID && a->HasMilitaryTreatyWith(b) && b->HasMilitaryTreatyWith(a))
        allies.insert({a->m_nID, b->m_nID});
  return allies;
}

TEST_F(ComputerCampaignTest, ArmiesTakeEnemyCastlesWarsEndAndTreatiesAreSigned) {
  GAME_SetBuildGameFlags();
  // Entered as the headless campaign enters it: a new campaign from the start list, whose
  // castles the entry moves from the start layout onto the map.
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_NEW_CAMPAIGN;
  pInfo->m_nCampaignID = sampledata::kSampleCampaignID;
  pInfo->m_ppNewCampaign = new CCampaignData*(CCampaignDataList::ReadOne(
      FILE_GetFileName(sampledata::kCampaignMasterListFileId), sampledata::kSampleCampaignID));
  CDDModeWrld world(pInfo);
  // As the shell does for a mode it ran, the hand-over record goes with the screen, whatever
  // the test's end.
  struct HandOver {
    CDDModeWrld& w;
    ~HandOver() {
      w.Release();
      delete w.m_pInterModeData;
      w.m_pInterModeData = nullptr;
    }
  } handOver{world};
  ASSERT_TRUE(world.InitCampaignData());
  CCampaignData& c = *world.m_pCampaignData;
  world.GetMapLoader().LoadMapData();
  world.m_bAllNationsByComputer = true;
  world.m_bAutoPlay = true;
  for (CNation* pNation : c.m_nationList.m_lstNations)
    if (pNation) pNation->m_bAIControlled = true;
  for (int n = 0; n < RANDOM_STREAM_COUNT; ++n) SeedRandomStream(n, static_cast<uint32_t>(c.m_nRandomSeed));

  // Every war that stood at some time; one has ended when its pair is no longer at war.
  Pairs seen = Wars(c);
  const Pairs alliesAtStart = Allies(c);
  bool bConquered = false, bWarEnded = false, bSigned = false;
  for (int nTurn = 1; nTurn <= 60 && !(bConquered && bWarEnded && bSigned); ++nTurn) {
    world.RunCampaignCycle();
    for (const std::string& s : world.m_notices)
      if (s.rfind("castle conquered", 0) == 0) bConquered = true;
    const Pairs now = Wars(c);
    for (const auto& war : seen)
      if (!now.count(war)) bWarEnded = true;
    seen.insert(now.begin(), now.end());
    // Both sides hold the treaty, as signing it writes it.
    for (const auto& pair : Allies(c))
      if (!alliesAtStart.count(pair)) bSigned = true;
  }
  EXPECT_TRUE(bConquered);
  EXPECT_TRUE(bWarEnded);
  EXPECT_TRUE(bSigned);
  EXPECT_GT(world.m_nEngagementCount, 0);
}

}  // namespace
