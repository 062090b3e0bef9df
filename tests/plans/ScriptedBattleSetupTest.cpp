/*
 * Reads the formation lists once, then each scripted battle setup, and looks up in those lists the
 * formation that each of its two armies names. Stage, plan ID and general are checked per army,
 * while the plan IDs gather in one set that is compared after the last battle.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "army/ArmyInfo.h"
#include "battlefield/BattleInfo.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "sampledata/BattleSetupFile.h"
#include "support/SampleSet.h"

namespace {

TEST(ScriptedBattleSetupTest, TheSampleBattlesStartEveryScriptedPlanInItsLastStage) {
  CFormationSet formations;
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(
        (SharedSampleSetDir() + "/Brask/data/cmn/cmn_data_BraskDefaultFormationLists.fed").c_str(),
        "rb"));
    ASSERT_TRUE(formations.Read(fs));
  }
  std::set<int> plans;
  for (int n = 0; n < sampledata::kScriptedBattles; ++n) {
    char relative[128];
    std::snprintf(relative, sizeof relative, sampledata::kScriptedBattleSetupFormat, n);
    // A fresh object for each battle, so no army data carries over from the setup read before.
    CBattleInfo info;
    CFileStream fs;
    ASSERT_TRUE(fs.Open((SharedSampleSetDir() + "/" + relative).c_str(), "rb")) << relative;
    ASSERT_TRUE(info.Read(fs)) << relative;
    for (int a = 0; a < 2; ++a) {
      const CArmyInfo& army = info.m_aArmyInfo[a];
      const CArmyFormation* f = formations.m_ArmyFormations.FindByID(army.m_nArmyFormationID);
      // Must stop the test here, since the next check dereferences the formation.
      ASSERT_NE(f, nullptr) << relative;
      // The last stage: the plan's entry runs on the army's first ready AI step.
      EXPECT_EQ(f->GetStage(), 4) << relative;
      const int plan = formations.m_ArmyFormations.GetAIPlanID(f);
      EXPECT_EQ(plan, sampledata::ScriptedBattlePlanID(n, a)) << relative;
      plans.insert(plan);
      EXPECT_NE(army.m_nGeneralIDs[sampledata::kScriptedBattleDivisions - 1], -1) << relative;
    }
  }
  std::set<int> expected;
  // Both ends count, giving 26 IDs; at two armies per battle, at least 13 battles are needed to
  // cover them. The set hides repeats, so a plan used twice fails only if another is left out.
  for (int id = -826; id <= -801; ++id) expected.insert(id);
  EXPECT_EQ(plans, expected);
}

}  // namespace
