#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "battlesim/PlanRun.h"
#include "battlesim/StuckWatch.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// Long enough for two plan steps of each army and for the armies, started close, to meet.
constexpr int kFrames = 160;

class PlanRunTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  battlesim::SPlanRunResult Run(const std::string& name) {
    battlesim::SPlan plan;
    EXPECT_TRUE(battlesim::CPlanRun::FindPlan(name, &plan)) << name;
    battlesim::SPlanRunOptions options;
    options.strDataDir = m_dir.Path();
    options.nFrames = kFrames;
    options.nEvery = 40;
    return battlesim::CPlanRun::Run(plan, options);
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
};

TEST(PlanRunList, NamesEveryScriptedIdAndTheVariantPlansOnce) {
  std::set<std::string> names;
  std::set<int> scripted;
  for (const battlesim::SPlan& p : battlesim::CPlanRun::GetAllPlans()) {
    EXPECT_TRUE(names.insert(p.strName).second) << p.strName;
    if (p.eKind == battlesim::EPlanKind::Scripted) scripted.insert(p.nID);
  }
  std::set<int> expected;
  for (int id = -826; id <= -801; ++id) expected.insert(id);
  EXPECT_EQ(scripted, expected);
  for (const char* name : {"irda-3", "irda-7", "irda-10", "irda-other", "ulvo-1", "ulvo-32"})
    EXPECT_TRUE(names.count(name)) << name;
  EXPECT_FALSE(battlesim::CPlanRun::FindPlan("-800", nullptr));
  EXPECT_FALSE(battlesim::CPlanRun::FindPlan("irda-4", nullptr));
}

TEST_F(PlanRunTest, EachKindOfPlanRunsItsBodyInAShortBattle) {
  // A scripted plan of each army of the scripted battles (one with a body of its own), the Irda
  // plans by type and of the other ids, and an Ulvo plan under its variant.
  const struct {
    const char* name;
    int nArmy;
    bool bScriptedPass;  // the scripted plans' shared pass runs
  } cases[] = {{"-801", 0, true},     {"-819", 1, true},      {"irda-3", 0, false},
               {"irda-other", 0, true}, {"ulvo-32", 0, false}};
  for (const auto& c : cases) {
    const battlesim::SPlanRunResult r = Run(c.name);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(r.strError, "");
    EXPECT_EQ(r.nArmy, c.nArmy);
    EXPECT_EQ(r.nPlanSteps, 2);
    EXPECT_GT(r.nPlanOrders, 0);
    EXPECT_EQ(r.nBodyPasses > 0, c.bScriptedPass);
    EXPECT_EQ(r.nStuckArmy, -1);
    EXPECT_TRUE(r.Passed());
    EXPECT_NE(r.GetLine().find(" result=ok\n"), std::string::npos) << r.GetLine();
    // The build's variant is back once the run is over.
    EXPECT_EQ(GAME_GetVariant(), EGameVariant::Brask);
  }
}

TEST_F(PlanRunTest, PlansThatWaitForTheFrontsToCrossRunTheirBody) {
  // Types 10, 11 and 12 act only while the fronts overlap, type 5 once its target is near: their
  // battles start with the fronts across each other, so the first plan steps already give orders.
  for (const char* name : {"ulvo-5", "ulvo-10", "ulvo-11", "ulvo-12", "pemra-10"}) {
    const battlesim::SPlanRunResult r = Run(name);
    SCOPED_TRACE(name);
    ASSERT_EQ(r.strError, "");
    EXPECT_EQ(r.nPlanSteps, 2);
    EXPECT_GT(r.nPlanOrders, 0);
    EXPECT_TRUE(r.Passed()) << r.GetLine();
  }
}

TEST_F(PlanRunTest, APlanRunGivesTheSameDigestTwice) {
  const battlesim::SPlanRunResult a = Run("-824");
  const battlesim::SPlanRunResult b = Run("-824");
  EXPECT_EQ(a.GetLine(), b.GetLine());
  EXPECT_NE(a.qwDigest, 0u);
}

TEST_F(PlanRunTest, AMissingSetupRecordFailsTheRun) {
  std::filesystem::remove(m_dir.Path() + "/Brask/data/bttl/bttl_data_ScriptedBattle3.bsr");
  const battlesim::SPlanRunResult r = Run("-804");
  EXPECT_NE(r.strError, "");
  EXPECT_FALSE(r.Passed());
  EXPECT_NE(r.GetLine().find("result=failed"), std::string::npos);
}

TEST(PlanRunResult, FailsWhenTheBodyNeverRanOrAnArmyWasStuck) {
  battlesim::SPlanRunResult scripted;
  scripted.strPlan = "-810";
  scripted.bScripted = true;
  scripted.nPlanOrders = 12;  // the entry's advances alone are not the body
  EXPECT_FALSE(scripted.Passed());
  EXPECT_NE(scripted.GetLine().find("result=failed:body-not-run"), std::string::npos);
  scripted.nBodyPasses = 1;
  EXPECT_TRUE(scripted.Passed());
  scripted.nStuckArmy = 1;
  scripted.nStuckFrom = 64;
  EXPECT_FALSE(scripted.Passed());
  EXPECT_NE(scripted.GetLine().find("stuck=1@64 "), std::string::npos);
  EXPECT_NE(scripted.GetLine().find("result=failed:stuck"), std::string::npos);

  battlesim::SPlanRunResult variant;
  variant.strPlan = "ulvo-4";
  EXPECT_FALSE(variant.Passed());
  variant.nPlanOrders = 1;
  EXPECT_TRUE(variant.Passed());
}

TEST(StuckWatch, AnArmyIsStuckOnlyAfterTheWholeStretchWithoutOrdersOrMoves) {
  // Each case: frames 1..N of (orders, places, may fight); the frame it is first stuck (0: never).
  struct SFrame {
    int64_t nOrders;
    uint64_t qwPlaces;
    bool bMayFight;
  };
  const struct {
    const char* what;
    std::vector<SFrame> frames;
    int nFirstStuck;
  } cases[] = {
      {"still from the first frame", {{0, 7, true}, {0, 7, true}, {0, 7, true}, {0, 7, true}}, 4},
      {"a move restarts the stretch", {{0, 7, true}, {0, 7, true}, {0, 8, true}, {0, 8, true}}, 0},
      {"an order restarts it", {{0, 7, true}, {0, 7, true}, {1, 7, true}, {1, 7, true}}, 0},
      {"nothing left to fight with", {{0, 7, true}, {0, 7, false}, {0, 7, false}, {0, 7, false}},
       0},
      {"fighting again", {{0, 7, false}, {0, 7, true}, {0, 7, true}, {0, 7, true}, {0, 7, true}},
       4},
  };
  for (const auto& c : cases) {
    battlesim::CStuckWatch w;
    int first = 0;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const SFrame& s = c.frames[i];
      if (w.Observe(static_cast<int>(i) + 1, s.nOrders, s.qwPlaces, s.bMayFight, 3) && !first)
        first = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(first, c.nFirstStuck) << c.what;
  }
}

}  // namespace
