/*
 * Checks how unit type records are stored, found and loaded. CUnitTypeData::Write produces single
 * records in a temporary work folder, which are joined into a table file and read back by
 * CArmy::LoadUnitTypeTable, once whole and then damaged in several ways. Lookup is tested without
 * files: civilization and unit type give a table index, and FindForUnit turns that into a record
 * or null.
 */
#include <gtest/gtest.h>

#include <string>

#include "army/Army.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"
#include "units/UnitTypeData.h"
#include "units/records/UnitsDefine.h"

namespace {
class UnitTypeDataTest : public WorkDirTest {
 protected:
  // The Brask flag has to be set before a load, since WriteTable puts the table in the Brask
  // folder and the loader picks its folder by variant.
  void SetUp() override {
    m_dwFlags = g_dwGameFlags;
    g_dwGameFlags = GAMEFLAG_BRASK;
  }
  void TearDown() override {
    CloseLogFile();
    g_nLogThreshold = 101;
    g_dwGameFlags = m_dwFlags;
  }
  // A table file whose record i has id i and attack 1000 + i; `damage` may change its bytes.
  std::string TableBytes() {
    // Odd ids are named Spear and even ids have no name, so records alternate between 86 and 91
    // bytes. A reader that assumed one fixed size would lose its place at record 2.
    std::string bytes;
    for (int i = 0; i < UNIT_TYPE_TABLE_SIZE; ++i) {
      CUnitTypeData d;
      d.m_nID = i;
      d.m_nAttack = 1000 + i;
      d.m_strName.AssignText(i % 2 ? "Spear" : "");
      bytes += WrittenBytes(m_dir, [&](CFileStream& fs) { d.Write(fs); });
    }
    return bytes;
  }
  void WriteTable(const std::string& bytes) {
    m_dir.WriteAll("Brask/Data/bttl/civ_unittype_data.udb", bytes);
  }

  uint32_t m_dwFlags = 0;
};
}  // namespace

TEST_F(UnitTypeDataTest, RecordBytes) {
  CUnitTypeData d;
  // 12 bytes of integers, 1 for the NUL, 24 of doubles, 1 for the reach, 12 of integers, 24 of
  // doubles and 12 of integers make 86.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { d.Write(fs); }).size(), 86u)
      << "an empty name is its NUL alone";
  d.m_nID = 4;
  d.m_nSubID = 2;
  d.m_strName.AssignText("Archer");
  d.m_dFrontArmour = 1.0;
  d.m_dRearArmour = 0.05;
  d.m_dFlankArmour = 0.25;
  d.m_nReach = 20;
  d.m_nAttack = 25;
  d.m_nMissileDamage = 60;
  d.m_nDefence = 1;
  d.m_dMorale = 600;
  d.m_dBaseSpeed = 4;
  d.m_dSpeedScale = 200;
  d.m_nMaxStrength = 200;
  d.m_nRange = 60;
  d.m_nReloadFrames = 40;
  const std::string expected = ByteBuilder()
                                   .I32(1)
                                   .I32(4)
                                   .I32(2)
                                   .Text("Archer")
                                   .F64(1.0)
                                   .F64(0.05)
                                   .F64(0.25)
                                   .U8(20)
                                   .I32(25)
                                   .I32(60)
                                   .I32(1)
                                   .F64(600)
                                   .F64(4)
                                   .F64(200)
                                   .I32(200)
                                   .I32(60)
                                   .I32(40);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { d.Write(fs); });
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.size(), 86u + 6u);
  CUnitTypeData back;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), expected);
}

TEST_F(UnitTypeDataTest, TableIndexAndTheRecordAUnitTakes) {
  // The index fits (civilization - 1) x 9 + column: civilization 9 with type 7 in column 3 gives
  // 72 + 3 = 75, and civilization 6 with type 1 in column 0 gives 45. Type 8 has no column, so it
  // gives -1 like a type or civilization out of range.
  EXPECT_EQ(CUnitTypeData::GetTableIndex(9, 7), 75);
  EXPECT_EQ(CUnitTypeData::GetTableIndex(6, 1), 45);
  EXPECT_EQ(CUnitTypeData::GetTableIndex(6, 8), -1);
  EXPECT_EQ(CUnitTypeData::GetTableIndex(6, 10), -1);
  EXPECT_EQ(CUnitTypeData::GetTableIndex(0, 1), -1);
  const int expectedColumns[10] = {1, 0, 2, 4, 5, 6, 7, 3, -1, 8};
  for (int type = 0; type <= 9; ++type) {
    EXPECT_EQ(CUnitTypeData::GetColumn(type), expectedColumns[type]) << type;
    if (expectedColumns[type] >= 0) {
      EXPECT_EQ(CUnitTypeData::GetUnitTypeOfColumn(expectedColumns[type]), type);
    }
  }

  CArmy army;
  army.m_aUnitTypeData[75].m_nAttack = 75;
  EXPECT_EQ(CUnitTypeData::FindForUnit(army.m_aUnitTypeData, false, 9, 7), nullptr) << "not loaded";
  EXPECT_EQ(CUnitTypeData::FindForUnit(army.m_aUnitTypeData, true, 9, 7),
            &army.m_aUnitTypeData[75]);
  EXPECT_EQ(CUnitTypeData::FindForUnit(army.m_aUnitTypeData, true, 6, 1),
            &army.m_aUnitTypeData[45]);
  EXPECT_EQ(CUnitTypeData::FindForUnit(army.m_aUnitTypeData, true, 5, 1), nullptr)
      << "only civilizations 6 and 9 are looked up";
  // Without a column the index is -1, which must become null and not the address before the array.
  EXPECT_EQ(CUnitTypeData::FindForUnit(army.m_aUnitTypeData, true, 9, 8), nullptr);

  CUnit unit;
  unit.m_nAttack = 3;
  unit.CopyUnitTypeStatistics(army.m_aUnitTypeData[75]);
  EXPECT_EQ(unit.m_nAttack, 75);
  EXPECT_EQ(unit.m_nMaxStrength, 0);
}

TEST_F(UnitTypeDataTest, ArmyLoadsTheTableFromTheVariantFolder) {
  CArmy army;
  EXPECT_FALSE(army.LoadUnitTypeTable()) << "no file";
  EXPECT_EQ(army.m_aUnitTypeData[0].m_nID, -1);

  WriteTable(TableBytes());
  ASSERT_TRUE(army.LoadUnitTypeTable());
  // Record 80 is the last one; its id is right only if the varying lengths before it were read
  // correctly.
  for (int i : {0, 45, 75, 80}) {
    EXPECT_EQ(army.m_aUnitTypeData[i].m_nID, i);
    EXPECT_EQ(army.m_aUnitTypeData[i].m_nAttack, 1000 + i);
  }
  EXPECT_STREQ(army.m_aUnitTypeData[75].m_strName.GetString(), "Spear");
}

TEST_F(UnitTypeDataTest, ADamagedTableIsRefusedWhole) {
  g_nLogThreshold = 0;
  const std::string good = TableBytes();
  // The cut after 40 records falls exactly on a record boundary, 20 records of 86 bytes and 20 of
  // 91, so the loader meets the end of the file with no record half read.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"record 3 of version 2",
       good.substr(0, 3 * 86 + 6) + ByteBuilder().I32(2).Str() + good.substr(3 * 86 + 6 + 4)},
      {"cut inside record 80", good.substr(0, good.size() - 10)},
      {"cut after 40 records", good.substr(0, 40 * 86 + 20 * 5)},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    WriteTable(c.bytes);
    CArmy army;
    army.m_aUnitTypeData[0].m_nAttack = 5;
    EXPECT_FALSE(army.LoadUnitTypeTable()) << c.what;
    // Record 0 is intact in the first three files, so its -1 shows that records read before the
    // damage are dropped as well.
    for (int i : {0, 3, 45, 75})
      EXPECT_EQ(army.m_aUnitTypeData[i].m_nID, -1) << c.what << ": no record kept, none shifted";
  }
  CloseLogFile();
  EXPECT_NE(m_dir.ReadAll("result.txt").find("CArmy::LoadUnitTypeTable - record 3 of"),
            std::string::npos);
}

TEST(UnitsDefineTest, TroopWeights) {
  // The multiplier belongs to a pair of type and culture: type 2 counts double for culture 3 and
  // triple for culture 7. A type out of range gives a neutral 1.
  const struct {
    int type, culture;
    float multiplier;
  } cases[] = {{1, 1, 2.0f}, {2, 3, 2.0f}, {4, 5, 2.0f}, {2, 7, 3.0f}, {3, 7, 3.0f},
               {3, 8, 1.0f}, {1, 0, 1.0f}, {1, 2, 1.0f}, {9, 7, 1.0f}, {-1, 1, 1.0f}};
  for (const auto& c : cases)
    EXPECT_EQ(GetUnitTypeMultiplier(c.type, c.culture), c.multiplier) << c.type << " " << c.culture;
  const float values[] = {1.0f, 1.5f, 4.0f, 5.0f, 1.0f, 1.0f, 60.0f, 1.0f, 200.0f};
  for (int t = 0; t <= 8; ++t) EXPECT_EQ(GetUnitTypeValue(t), values[t]) << t;
  EXPECT_EQ(GetUnitTypeValue(9), 1.0f);
  EXPECT_EQ(GetUnitTypeValue(-3), 1.0f);
  EXPECT_EQ(GetTroopCountScale(), 1.0f);
}
