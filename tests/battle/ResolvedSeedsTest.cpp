// The set-up's battle resolved as the campaign resolves an engagement it does not fight.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battlefield/BattleFrame.h"
#include "battlesim/ResolvedSeeds.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

struct SLine {
  int nSoldiers[2] = {0, 0};
  int nStrength[2] = {0, 0};
  double dQuality[2] = {0.0, 0.0};
};

class ResolvedSeedsTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  // The first seed's line and the summary of seeds 1..3.
  std::string Run(bool bCastle, int nHalved, SLine* pFirst) {
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strSetupFile = sampledata::kSampleCastleSetupFile;
    options.nHalvedArmy = nHalved;
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(battlesim::RunResolvedSeeds(options, bCastle, 1, 3, f));
    std::rewind(f);
    char line[512];
    std::string last;
    bool bFirst = true;
    while (std::fgets(line, sizeof line, f)) {
      if (bFirst) {
        const char* p = std::strstr(line, "soldiers=");
        EXPECT_NE(p, nullptr) << line;
        if (p) {
          EXPECT_EQ(std::sscanf(p, "soldiers=%d/%d strength=%d/%d quality=%lf/%lf", &pFirst->nSoldiers[0],
                                &pFirst->nSoldiers[1], &pFirst->nStrength[0], &pFirst->nStrength[1],
                                &pFirst->dQuality[0], &pFirst->dQuality[1]),
                    6)
              << line;
        }
        bFirst = false;
      }
      last = line;
    }
    std::fclose(f);
    return last;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
};

TEST_F(ResolvedSeedsTest, TheHoldersOfACastleFightWithTheCastleFactorAndHalvingHalvesAnArmy) {
  SLine plain, castle, halved;
  EXPECT_EQ(Run(false, -1, &plain).rfind("seeds=3 errors=0 wins=", 0), 0u);
  EXPECT_EQ(Run(true, -1, &castle).rfind("seeds=3 errors=0 wins=", 0), 0u);
  // The same armies: the holders' lead above the floor of 0.25 grows by the factor 1.25 of a
  // castle of default shares; the attackers' stays.
  EXPECT_EQ(castle.nStrength[1], plain.nStrength[1]);
  EXPECT_NEAR(castle.dQuality[0], plain.dQuality[0], 1e-4);
  EXPECT_NEAR(castle.dQuality[1] - 0.25, 1.25 * (plain.dQuality[1] - 0.25), 1e-4);
  EXPECT_GT(plain.dQuality[1], 0.25);
  // Halving the holders leaves them about half their soldiers and strength, under the same lord.
  Run(true, 1, &halved);
  EXPECT_EQ(halved.nSoldiers[0], castle.nSoldiers[0]);
  EXPECT_LT(halved.nSoldiers[1], castle.nSoldiers[1] * 2 / 3);
  EXPECT_LT(halved.nStrength[1], castle.nStrength[1] * 2 / 3);
  EXPECT_NEAR(halved.dQuality[1], castle.dQuality[1], 1e-4);
}

}  // namespace
