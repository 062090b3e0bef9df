/*
 * Steps bare battles frame by frame without a window and checks that they repeat exactly, then
 * checks the army records of two sample set-up files. The battle tests go through MakeBattle,
 * which resets the random streams and the global frame counter before it builds two opposed
 * armies. Run plays such a battle and joins its periodic digests into one text, so two runs can be
 * compared as strings. The set-up tests build no battle: they write the sample files into the
 * test's work directory and read them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "battle/BattleDigest.h"
#include "battle/BattleProcessFrame.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class BattleFrameTest : public WorkDirTest {
 protected:
  // Each army is given the address of m_set, so it must outlive the battles; those are locals of
  // the test bodies or of Run and are gone by now.
  ~BattleFrameTest() override { m_set.Clear(); }
  // Two armies facing each other on a bare 8000 x 8000 grid, built in the battle's order.
  std::unique_ptr<CBattlefield> MakeBattle(uint32_t seed) {
    // Without this reset a second Run in the same test would carry on from the random state and
    // frame count the first one left.
    for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) SeedRandomStream(i, seed);
    g_nBattleFrameCounter = 0;
    auto bf = std::make_unique<CBattlefield>();
    bf->InitCellGrid(8000, 8000, 80);
    // Run can be called several times in one test on the same m_set; the check keeps formation 1
    // from being added twice.
    if (m_set.m_ArmyFormations.GetCount() == 0) m_set.m_ArmyFormations.Add(new CArmyFormation(1));
    CArmy* armies[2] = {};
    for (int i = 0; i < 2; ++i) {
      CArmyInfo info;
      info.m_nNationID = i + 1;
      info.m_nArmyFormationID = 1;
      info.m_Orientation.SetHeading(i ? 180.0f : 0.0f);
      info.m_ptStartPosition = CPoint2i(4000, i ? 1500 : 6500);
      info.m_Player.m_nControlType = 1;
      // An army has relation 1 to itself and 3 to its opponent: for i = 1, entry 1 becomes 1 and
      // entry 0 becomes 3.
      info.m_Player.m_nRelations[i] = 1;
      info.m_Player.m_nRelations[1 - i] = 3;
      armies[i] = new CArmy(i, bf.get(), &m_set, info, nullptr, false);
      bf->AddArmy(armies[i]);
    }
    // A second loop, because both armies must exist before either can be given pointers to the
    // pair.
    for (CArmy* a : armies) {
      a->m_apArmies[0] = armies[0];
      a->m_apArmies[1] = armies[1];
      a->PrepareForBattle(1.0);
      a->ChooseDecisionMode();
    }
    return bf;
  }
  // Takes a digest after every 50th frame, so 200 frames give four, labelled 50, 100, 150 and 200.
  std::string Run(uint32_t seed, int frames) {
    auto bf = MakeBattle(seed);
    std::string text;
    for (int f = 1; f <= frames; ++f) {
      BATTLE_ProcessFrame(*bf);
      if (f % 50 == 0) {
        CBattleDigest d(g_nBattleFrameCounter);
        d.AddBattle(*bf);
        text += d.GetText();
      }
    }
    return text;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  CFormationSet m_set;
};

TEST_F(BattleFrameTest, FrameAdvancesClockCounterAndArmies) {
  auto bf = MakeBattle(3);
  bf->m_DateA = CDate(1561, 3, 4, 10, 0);
  BATTLE_ProcessFrame(*bf);  // frame 0 also advances the clock
  EXPECT_EQ(g_nBattleFrameCounter, 1);
  EXPECT_EQ(bf->m_DateA.m_nHour, 11);
  CArmy* a1 = bf->m_Armies.FindById(1);
  EXPECT_EQ(a1->m_nAITickCount, 1) << "army 1 thinks on frame 1";
  // These 1199 calls take the counter from 1 to 1200 and leave the hour alone; the clock moves
  // only in the call that starts at 1200.
  for (int f = 1; f < 1200; ++f) BATTLE_ProcessFrame(*bf);
  EXPECT_EQ(bf->m_DateA.m_nHour, 11);
  BATTLE_ProcessFrame(*bf);  // the frame that starts with counter 1200
  EXPECT_EQ(bf->m_DateA.m_nHour, 12);
  EXPECT_EQ(g_nBattleFrameCounter, 1201);
}

TEST_F(BattleFrameTest, SameSeedSameDigestsAndADifferenceIsNamed) {
  const std::string a = Run(77, 200);
  const std::string b = Run(77, 200);
  EXPECT_EQ(a, b);
  // The count was already 1 after the first frame, so the army has not thought again by frame 200.
  EXPECT_NE(a.find("frame=200 army[1].aiTicks=1\n"), std::string::npos) << a.substr(0, 400);
  EXPECT_NE(a.find("frame=50 random.stream[0]="), std::string::npos);
  // Another seed changes the stream states and the army's draws; each line names its field.
  const std::string c = Run(78, 200);
  EXPECT_NE(a, c);
  // If c is the shorter text, c[i] at its end is the null character, which ends the loop before it
  // reads further.
  size_t i = 0;
  while (i < a.size() && a[i] == c[i]) ++i;
  // Steps back to the start of the differing line, or to 0 when the first line differs. Its label
  // must be frame 50, so the seeds already part in the first digest.
  const size_t start = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
  EXPECT_EQ(a.compare(start, 9, "frame=50 "), 0) << a.substr(start, 80);
}

TEST_F(BattleFrameTest, SampleSetUpRecordNamesTwoComputerArmiesOnTheOpenField) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteBattleSetupFile(m_dir.Path(), &error)) << error;
  CBattleInfo info;
  CFileStream fs;
  ASSERT_TRUE(fs.Open(sampledata::kSampleBattleSetupFile, "rb"));
  ASSERT_TRUE(info.Read(fs));
  EXPECT_STREQ(info.m_strBattlefieldName.GetString(), sampledata::kOpenFieldName);
  int armies = 0;
  for (const CArmyInfo& a : info.m_aArmyInfo) {
    if (a.m_nNationID == -1) continue;
    ++armies;
    EXPECT_FALSE(a.m_Player.IsHuman());
    // Looks at the last used slot only: its ID is the list's first plus the number of divisions
    // less one. The slot after it must hold -1.
    EXPECT_EQ(a.m_nGeneralIDs[sampledata::kSampleBattleDivisions - 1], a.m_listGenerals.GetFirst() +
                                                                         sampledata::kSampleBattleDivisions - 1);
    EXPECT_EQ(a.m_nGeneralIDs[sampledata::kSampleBattleDivisions], -1);
  }
  EXPECT_EQ(armies, 2);
  EXPECT_EQ(info.m_aArmyInfo[0].m_Player.m_nRelations[1], 3);
  EXPECT_EQ(info.m_aArmyInfo[1].m_Player.m_nRelations[1], 1);
}

TEST_F(BattleFrameTest, FourArmySetUpRecordPairsTheArmiesTwoAgainstTwo) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteBattleSetupFile(m_dir.Path(), &error)) << error;
  CBattleInfo info;
  CFileStream fs;
  ASSERT_TRUE(fs.Open(sampledata::kSampleFourArmySetupFile, "rb"));
  ASSERT_TRUE(info.Read(fs));
  for (int a = 0; a < 4; ++a) {
    const CArmyInfo& army = info.m_aArmyInfo[a];
    ASSERT_NE(army.m_nNationID, -1) << a;
    EXPECT_FALSE(army.m_Player.IsHuman());
    // Sides go by parity, armies 0 and 2 against 1 and 3: 0 to 2 gives 1, 0 to 3 gives 3, and an
    // army to itself gives 1.
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(army.m_Player.m_nRelations[b], a % 2 == b % 2 ? 1 : 3) << a << " to " << b;
  }
  // Allies stand side by side on their own half, the two sides at opposite ends.
  EXPECT_EQ(info.m_aArmyInfo[0].m_ptStartPosition.m_nY, info.m_aArmyInfo[2].m_ptStartPosition.m_nY);
  EXPECT_LT(info.m_aArmyInfo[0].m_ptStartPosition.m_nX, info.m_aArmyInfo[2].m_ptStartPosition.m_nX);
  EXPECT_LT(info.m_aArmyInfo[1].m_ptStartPosition.m_nY, info.m_aArmyInfo[0].m_ptStartPosition.m_nY);
}

}  // namespace
