/*
 * Checks what a unit works out when it is constructed: statistics by type and by its army's
 * civilization, links to battalion and army, body size and its place in the battlefield's cells. A
 * unit reaches the civilization through the fixture's empty battalion, so a test changes the army
 * before it makes the unit. Launch values go into one set outside the units, which the fixture
 * empties before and after a test to keep the counts independent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "support/ScopedGlobals.h"
#include "units/FiringTable.h"
#include "units/Unit.h"
#include "units/UnitTypeData.h"

namespace {
// A battalion without units of an army of the civilization: the owner the units are made for.
class UnitCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UNIT_ClearFiringTableLaunchValues();
    m_army.m_eCivilization = 9;
    m_army.m_nArmyID = 2;
    CBattalionInfo info;
    info.m_nUnitCount = 0;
    m_pBatt = std::make_unique<CBattalion>(1, nullptr, nullptr, info);
    m_pBatt->m_pArmy = &m_army;
  }
  void TearDown() override { UNIT_ClearFiringTableLaunchValues(); }

  std::unique_ptr<CUnit> Make(int nType, int nNumber = 0) {
    return std::make_unique<CUnit>(nNumber, nullptr, CPoint2i(100, 200), COrientation(8, 2), nType,
                                   m_pBatt.get());
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  CArmy m_army;
  // Declared after the army it points to, so it is destroyed first; the units are locals of the
  // tests and are gone before either.
  std::unique_ptr<CBattalion> m_pBatt;
};
}  // namespace

TEST_F(UnitCreationTest, BuiltInStatisticsAreScaledAtCreation) {
  auto u = Make(4);
  EXPECT_DOUBLE_EQ(u->m_dFlankArmour, 0.05 * 1.2);
  EXPECT_EQ(u->m_nReach, 79);
  EXPECT_EQ(u->m_nAttack, 42);
  EXPECT_EQ(u->m_nDefence, 80);
  EXPECT_DOUBLE_EQ(u->m_dMorale, 2250.0);
  EXPECT_EQ(u->m_nStrength, 200);
  EXPECT_EQ(u->m_nMaxStrength, 200);
  // Defence 80 is in the top guard band: 35 x 200, full at the start.
  EXPECT_DOUBLE_EQ(u->m_dMaxGuard, 7000.0);
  EXPECT_DOUBLE_EQ(u->m_dGuard, 7000.0);
  EXPECT_DOUBLE_EQ(u->m_dBaseSpeed, 4 * 0.85);
  EXPECT_DOUBLE_EQ(u->m_dMoraleFactor, 1.0);
  EXPECT_EQ(u->m_nLevel, 50);
  EXPECT_EQ(u->m_nCounterBase, 50);
}

TEST_F(UnitCreationTest, LaunchValuesByTypeJoinTheSharedSet) {
  struct Case {
    int nType;
    int nRange;
  } cases[] = {{9, 270}, {6, 90}, {0, 135}, {4, 135}, {7, 135}, {8, 135}};
  for (const Case& c : cases) {
    auto u = Make(c.nType);
    EXPECT_EQ(u->m_nRange, c.nRange) << "type " << c.nType;
    EXPECT_TRUE(UNIT_HasFiringTableLaunchValue(c.nRange));
  }
  // Six units but three distinct values, 270, 90 and 135, the last shared by four types. Each unit
  // is gone by the end of its pass, yet its value still counts.
  EXPECT_EQ(UNIT_GetFiringTableLaunchValueCount(), 3);
}

TEST_F(UnitCreationTest, DestroyingAUnitLeavesTheSharedLaunchValues) {
  auto archer = Make(6);
  auto other = Make(6, 1);
  archer.reset();
  // The next unit that fires still finds its launch value: a unit never releases the set.
  EXPECT_TRUE(UNIT_HasFiringTableLaunchValue(other->m_nRange));
  EXPECT_EQ(UNIT_GetFiringTableLaunchValueCount(), 1);
}

TEST_F(UnitCreationTest, TypeWithoutStatisticsStartsWithoutHitPoints) {
  auto u = Make(8);
  EXPECT_EQ(u->m_nMaxStrength, 0);
  EXPECT_EQ(u->m_nStrength, 0);
  EXPECT_EQ(u->m_nAttack, 0);
}

TEST_F(UnitCreationTest, CivilizationSixDiffersInFourPlaces) {
  m_army.m_eCivilization = 6;
  EXPECT_EQ(Make(4)->m_nAttack, 105);
  EXPECT_DOUBLE_EQ(Make(4)->m_dFlankArmour, 0.02 * 1.2);
  EXPECT_DOUBLE_EQ(Make(5)->m_dRearArmour, 0.75);
  EXPECT_EQ(Make(7)->m_nAttack, 91);
  EXPECT_EQ(Make(0)->m_nAttack, 140);
}

TEST_F(UnitCreationTest, OtherCivilizationsKeepTheResetValues) {
  m_army.m_eCivilization = 3;
  auto u = Make(0);
  EXPECT_EQ(u->m_nRange, 0);
  EXPECT_EQ(u->m_nAttack, 0);
  // Strength keeps its 200 here, unlike type 8 of civilization 9 above, which ends at 0; a range
  // of 0 adds no launch value.
  EXPECT_EQ(u->m_nStrength, 200);
  EXPECT_EQ(UNIT_GetFiringTableLaunchValueCount(), 0);
}

TEST_F(UnitCreationTest, LoadedTableGivesTheRecordOfItsColumn) {
  m_army.m_bUnitTypeDataLoaded = true;
  // A reference into the army's own table, so the record has to be filled before Make constructs
  // the unit from it.
  CUnitTypeData& rec = m_army.m_aUnitTypeData[CUnitTypeData::GetTableIndex(9, 1)];
  rec.m_nAttack = 50;
  rec.m_nRange = 100;
  rec.m_nMaxStrength = 321;
  rec.m_nReach = 10;
  auto u = Make(1);
  // Attack is scaled by 1.4 (50 to 70) and range by 1.5 (100 to 150), while the maximum strength
  // becomes the starting strength unscaled.
  EXPECT_EQ(u->m_nAttack, 70);
  EXPECT_EQ(u->m_nRange, 150);
  EXPECT_EQ(u->m_nStrength, 321);
  EXPECT_EQ(u->m_nReach, 19);
}

TEST_F(UnitCreationTest, RanksAndLinksComeFromTheBattalion) {
  auto lead = Make(1, 0);
  auto other = Make(4, 3);
  EXPECT_EQ(lead->m_pBattalion, m_pBatt.get());
  EXPECT_EQ(lead->m_pArmy, &m_army);
  EXPECT_EQ(lead->m_nArmyID, 2);
  EXPECT_EQ(lead->m_nBattID, 1);
  EXPECT_TRUE(lead->m_bFirstUnit);
  EXPECT_FALSE(other->m_bFirstUnit);
  EXPECT_EQ(other->m_nUnitID, 3);
  EXPECT_EQ(other->m_nUnitNum, 3);
  EXPECT_EQ(other->m_ptPosition, CPoint2i(100, 200));
  EXPECT_FLOAT_EQ(other->m_hHeading.GetHeading(), 90.0f);
  EXPECT_EQ(other->m_dwKindFlags & 0x1u, 0x1u);
}

TEST_F(UnitCreationTest, BodySizeFollowsTheVariant) {
  struct Case {
    uint32_t dwFlags;
    int nHalf;
  } cases[] = {
      {GAMEFLAG_BRASK, 5}, {GAMEFLAG_BRASK | GAMEFLAG_PEMRA, 3}, {0, 3}, {GAMEFLAG_ULVO, 3}};
  for (const Case& c : cases) {
    // Replaces the fixture's flags for one pass and must be in place before Make, as the size is
    // set at construction.
    ScopedGameFlags flags(c.dwFlags);
    auto u = Make(0);
    EXPECT_EQ(u->m_rcBody.GetRight(), c.nHalf) << std::hex << c.dwFlags;
    EXPECT_EQ(u->m_rcMoveBody.GetLeft(), -c.nHalf);
  }
}

TEST_F(UnitCreationTest, UnitLeavesTheCellsItStoodOn) {
  CBattlefield bf;
  bf.InitCellGrid(1000, 1000, 50);
  auto u = std::make_unique<CUnit>(0, &bf, CPoint2i(300, 300), COrientation(), 0, m_pBatt.get());
  CBattlefieldCell* cell = bf.GetCellAt(CPoint2i(300, 300));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->CountUnit(u.get()), 1);
  // Kept only as an address to look for: after the reset the unit no longer exists and p must not
  // be dereferenced. The battlefield is declared first, so it outlives the unit.
  const CUnit* p = u.get();
  u.reset();
  EXPECT_EQ(cell->CountUnit(p), 0);
}
