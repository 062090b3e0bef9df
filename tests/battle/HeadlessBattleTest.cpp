#include <gtest/gtest.h>

#include <string>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class HeadlessBattleTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  std::string Run(int frames) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    if (!error.empty()) return error;
    EXPECT_EQ(battle.GetArmyCount(), 2);
    std::string text = battle.GetDigest();
    for (int f = 1; f <= frames; ++f) {
      battle.RunFrame();
      if (f % 100 == 0) text += battle.GetDigest();
    }
    return text + battle.GetResults();
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
};

TEST_F(HeadlessBattleTest, SampleBattleRunsTheSameTwice) {
  const std::string a = Run(300);
  const std::string b = Run(300);
  EXPECT_EQ(a, b);
  // The armies stand where the set-up record puts them, in the formations it names.
  EXPECT_NE(a.find("frame=0 army[0].start=4000,6500\n"), std::string::npos);
  EXPECT_NE(a.find("frame=0 army[1].formation=2\n"), std::string::npos);
  EXPECT_NE(a.find("frame=300 battle.frameCounter=300\n"), std::string::npos);
  // Eight divisions a side, each of four battalions of 20 units, stand in their slots: the
  // line's division 3 400 right of the centre (army 0 faces north).
  EXPECT_NE(a.find("frame=0 battle.units=1280\n"), std::string::npos);
  EXPECT_NE(a.find("frame=300 army[0].division[3].position=4400,6300\n"), std::string::npos);
  EXPECT_NE(a.find("frame=300 army[1].active=1\n"), std::string::npos);
  EXPECT_NE(a.find("frame=300 result.army[1].liveDivisions="), std::string::npos);
}

TEST_F(HeadlessBattleTest, MissingFilesAreReportedNotRun) {
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  options.strSetupFile = "no such record.bsr";
  std::string error;
  EXPECT_FALSE(battle.Load(options, &error));
  EXPECT_NE(error.find("no such record.bsr"), std::string::npos);
  options.strSetupFile = battlesim::SOptions().strSetupFile;
  options.strBattlefield = "bttl_data_TerrainData_None";
  error.clear();
  battlesim::CHeadlessBattle other;
  EXPECT_FALSE(other.Load(options, &error));
  EXPECT_NE(error.find("bttl_data_TerrainData_None"), std::string::npos);
}

}  // namespace
