/*
 * Checks the unit type table that the sample data writer produces by reading it back through the
 * army's own loader. The fixture writes the battle files into a temporary directory under the
 * Brask flag. One test then proves that the records fill the file exactly, and the other looks up
 * chosen civilization and type pairs and copies their figures into a unit.
 */
#include <gtest/gtest.h>

#include "army/Army.h"
#include "foundation/io/FileStream.h"
#include "sampledata/BattleFiles.h"
#include "shell/GameFlags.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"
#include "units/UnitTypeData.h"

namespace {
class SampleUnitTypeFileTest : public WorkDirTest {
 protected:
  void SetUp() override {
    // The old flags are saved before anything can fail, since TearDown restores them even when the
    // assertion below ends SetUp early.
    m_dwFlags = g_dwGameFlags;
    g_dwGameFlags = GAMEFLAG_BRASK;
    std::string error;
    ASSERT_TRUE(sampledata::WriteBattleFiles(m_dir.Path(), &error)) << error;
  }
  void TearDown() override { g_dwGameFlags = m_dwFlags; }
  uint32_t m_dwFlags = 0;
};
}  // namespace

TEST_F(SampleUnitTypeFileTest, TheArmyReadsAllRecords) {
  CArmy army;
  ASSERT_TRUE(army.LoadUnitTypeTable());
  // The game's path, resolved as the game resolves it (any case, '\\' separators).
  std::string file;
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("Brask\\Data\\bttl\\civ_unittype_data.udb", "rb"));
    file.resize(fs.GetSize());
    ASSERT_TRUE(fs.Read(file.data(), file.size()));
  }
  // The records are written again in table order and joined. Equality with the file therefore
  // rules out a header, a gap, a trailing remainder and any field lost in reading.
  std::string rewritten;
  for (CUnitTypeData& d : army.m_aUnitTypeData)
    rewritten += WrittenBytes(m_dir, [&](CFileStream& fs) { d.Write(fs); });
  EXPECT_TRUE(rewritten == file) << "every record read back whole, nothing after them";
  // A record's id equals its place in the table, also for rows that hold no figures.
  for (int i = 0; i < UNIT_TYPE_TABLE_SIZE; ++i) EXPECT_EQ(army.m_aUnitTypeData[i].m_nID, i);
}

TEST_F(SampleUnitTypeFileTest, Civilizations6And9HoldTheBuiltInStatistics) {
  CArmy army;
  ASSERT_TRUE(army.LoadUnitTypeTable());
  // Several types appear under both civilizations with different figures, such as type 4 with
  // attack 30 for 9 and 75 for 6, so a lookup that ignored the civilization would fail.
  const struct {
    int civ, type;
    int attack, defence, maxStrength, range, reload;
    double flank, rear, morale;
  } cases[] = {
      {9, 4, 30, 40, 200, 90, 0, 0.05, 0.01, 900},  {6, 4, 75, 40, 200, 90, 0, 0.02, 0.01, 900},
      {6, 5, 75, 70, 200, 90, 0, 0.95, 0.75, 1200}, {9, 5, 75, 70, 200, 90, 0, 0.95, 0.6, 1200},
      {9, 9, 25, 1, 200, 180, 15, 0.05, 0.05, 600}, {6, 6, 25, 1, 200, 60, 40, 0.05, 0.05, 600},
      {9, 7, 75, 60, 240, 90, 0, 0.8, 0.5, 1200},   {6, 7, 65, 60, 240, 90, 0, 0.8, 0.5, 1200},
      {9, 0, 100, 95, 500, 90, 0, 1.0, 0.8, 1400},  {6, 2, 90, 90, 320, 90, 0, 1.0, 0.8, 1250},
  };
  for (const auto& c : cases) {
    const CUnitTypeData* d = CUnitTypeData::FindForUnit(army.m_aUnitTypeData, true, c.civ, c.type);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nAttack, c.attack) << c.civ << "/" << c.type;
    EXPECT_EQ(d->m_nDefence, c.defence) << c.civ << "/" << c.type;
    EXPECT_EQ(d->m_nMaxStrength, c.maxStrength) << c.civ << "/" << c.type;
    EXPECT_EQ(d->m_nRange, c.range) << c.civ << "/" << c.type;
    EXPECT_EQ(d->m_nReloadFrames, c.reload) << c.civ << "/" << c.type;
    // The comparison allows only a few units in the last place, so a fraction such as 0.05 that
    // had been narrowed to float on the way would not pass.
    EXPECT_DOUBLE_EQ(d->m_dFlankArmour, c.flank) << c.civ << "/" << c.type;
    EXPECT_DOUBLE_EQ(d->m_dRearArmour, c.rear) << c.civ << "/" << c.type;
    EXPECT_DOUBLE_EQ(d->m_dMorale, c.morale) << c.civ << "/" << c.type;
    CUnit unit;
    // Speed is not among the listed figures. It is checked on the unit after copying, because a
    // unit with base speed 0 could not move.
    unit.CopyUnitTypeStatistics(*d);
    EXPECT_GT(unit.m_dBaseSpeed, 0.0) << "units of the sample armies move";
    EXPECT_GT(unit.m_nMaxStrength, 0);
  }
  // The rows never looked up stay at zero.
  EXPECT_EQ(army.m_aUnitTypeData[CUnitTypeData::GetTableIndex(1, 0)].m_nMaxStrength, 0);
  EXPECT_EQ(army.m_aUnitTypeData[CUnitTypeData::GetTableIndex(7, 6)].m_dBaseSpeed, 0.0);
}
