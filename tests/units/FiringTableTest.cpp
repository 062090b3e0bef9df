#include <gtest/gtest.h>

#include <memory>

#include "units/FiringTable.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {

// A table built for launch value 100 only.
class FiringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UNIT_FreeFiringTable();
    UNIT_AddFiringTableLaunchValue(100);
    ASSERT_TRUE(UNIT_BuildFiringTable());
  }
  void TearDown() override { UNIT_FreeFiringTable(); }

  static FiringAngle Entry(int nLaunch, int nSlope, int nDistance) {
    return UNIT_GetFiringTableEntry(nLaunch - 70, nSlope + 45, nDistance - 10);
  }
  // A bow unit with launch value 100 at (1000, 1000) on the ground (height 0).
  static std::unique_ptr<CUnit> Archer() {
    auto u = std::make_unique<CUnit>();
    u->m_nUnitType = 6;
    u->m_nRange = 100;
    u->m_ptPosition = CPoint2i(1000, 1000);
    u->m_vPosition = CVector2d(1000.0, 1000.0);
    return u;
  }
  static std::unique_ptr<CUnit> Target(CPoint2i at, double dAltitude, uint32_t dwState = 0) {
    auto u = std::make_unique<CUnit>();
    u->m_ptPosition = at;
    u->m_dAltitude = dAltitude;
    u->m_dwStateFlags = dwState;
    return u;
  }
};

// The flight over a line of slope s from launch angle a with launch value 100 stops at the first
// step n with n - 1 > 33.979 x sin(a - s) / cos(s) (33.979 = 2 x 10 / 0.5886), at n x 50 x cos(a).
TEST(ProjectileRangeTest, RangesWorkedOutByHand) {
  struct Case {
    int angle, launch, slope, range;
  } cases[] = {
      {0, 100, 0, 100},   // the first step lies on the line and counts as above it
      {0, 230, 0, 230},   // the same for any launch value
      {4, 100, 0, 200},   // n = 4: 200 x cos 4 = 199.51
      {5, 100, 0, 199},   // n = 4: 200 x cos 5 = 199.24
      {6, 100, 0, 249},   // n = 5
      {-1, 100, 0, 50},   // below the ground line at once: one step
      {-9, 100, 0, 49},   // 50 x cos 9 = 49.38
      {12, 100, 10, 147}, // uphill: n = 3, 150 x cos 12 = 146.72
      {13, 100, 10, 146}, // n = 3, 150 x cos 13 = 146.16
      {14, 100, 10, 194}, // n = 4
  };
  for (const Case& c : cases)
    EXPECT_EQ(PROJECTILE_GetRange(c.angle, c.launch, c.slope), c.range)
        << c.angle << " " << c.launch << " " << c.slope;
}

// The table holds the angle whose range overshoots distance + 3 by the least (the lowest of
// equals), when that is below 151.
TEST_F(FiringTableTest, LaunchAnglesForKnownDistancesAndSlopes) {
  struct Case {
    int slope, distance, angle;
  } cases[] = {
      {0, 47, -8},    // 50 is enough: -8 is the lowest angle that still reaches 50
      {0, 97, 0},     // 100 from angle 0 and 1: the lower wins
      {0, 100, 2},    // 150 from angles 2 and 3
      {0, 148, 5},    // 151 needed: angle 5 (199) overshoots less than angle 4 (200)
      {0, 196, 5},    // 199 needed: angle 5 exactly
      {0, 240, 6},    // 243 needed: angle 6 reaches 249, angle 7 298
      {10, 140, 13},  // 143 needed uphill: 146 (13) beats 147 (12)
      {10, 144, 12},  // 147 needed: angle 12 exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(Entry(100, c.slope, c.distance), c.angle) << c.slope << " " << c.distance;
  // Far beyond what launch value 100 reaches: no solution.
  EXPECT_EQ(Entry(100, 0, 999), FIRING_NO_SOLUTION);
}

// Every entry for two launch values against the rule read off the ranges: of the angles whose
// range reaches the distance with 3 to spare, the one that overshoots least, the lower among
// equals, and none where even that overshoots by 151 or more.
TEST(FiringTableWholeTest, EveryEntryIsTheAngleThatOvershootsLeast) {
  UNIT_FreeFiringTable();
  UNIT_AddFiringTableLaunchValue(100);
  UNIT_AddFiringTableLaunchValue(163);
  ASSERT_TRUE(UNIT_BuildFiringTable());
  for (const int launch : {100, 163}) {
    for (int slope = -45; slope < 45; ++slope) {
      int range[90];
      for (int a = 0; a < 90; ++a) range[a] = PROJECTILE_GetRange(a - 45, launch, slope);
      for (int distance = 10; distance < 1000; ++distance) {
        int best = -1;
        for (int a = 0; a < 90; ++a)
          if (range[a] >= distance + 3 && (best < 0 || range[a] < range[best])) best = a;
        const FiringAngle expected = best >= 0 && range[best] - distance - 3 < 151
                                         ? static_cast<FiringAngle>(best - 45)
                                         : FIRING_NO_SOLUTION;
        ASSERT_EQ(UNIT_GetFiringTableEntry(launch - 70, slope + 45, distance - 10), expected)
            << launch << " " << slope << " " << distance;
      }
    }
  }
  UNIT_FreeFiringTable();
}

TEST_F(FiringTableTest, UnusedValuesOutsideIndicesAndASecondBuildGiveNoNewAnswers) {
  EXPECT_EQ(Entry(150, 0, 100), FIRING_NO_SOLUTION) << "no unit uses 150: its row is not built";
  EXPECT_EQ(UNIT_GetFiringTableEntry(230, 0, 0), FIRING_NO_SOLUTION);
  EXPECT_EQ(UNIT_GetFiringTableEntry(30, -1, 0), FIRING_NO_SOLUTION);
  EXPECT_EQ(UNIT_GetFiringTableEntry(30, 45, 990), FIRING_NO_SOLUTION);
  UNIT_AddFiringTableLaunchValue(150);
  EXPECT_FALSE(UNIT_BuildFiringTable()) << "the first table stays";
  EXPECT_EQ(Entry(150, 0, 100), FIRING_NO_SOLUTION);
  EXPECT_TRUE(UNIT_FreeFiringTable());
  EXPECT_FALSE(UNIT_FreeFiringTable());
  EXPECT_EQ(UNIT_GetFiringTableLaunchValueCount(), 0);
  EXPECT_FALSE(UNIT_BuildFiringTable()) << "an empty set builds nothing";
  EXPECT_FALSE(UNIT_HasFiringTable());
  EXPECT_EQ(Entry(100, 0, 97), FIRING_NO_SOLUTION) << "no table: no solution";
}

TEST_F(FiringTableTest, UnitsAimByTheTableExceptAtWallTopsAndWhenFlat) {
  auto archer = Archer();
  auto level = Target(CPoint2i(1196, 1000), 0.0);
  EXPECT_EQ(archer->GetFiringAngle(level->m_ptPosition, level.get(), false), 5);
  // 4 x the slope angle at a wall top: 26.57 degrees up gives 106, capped at 45; down, no cap.
  auto wallUp = Target(CPoint2i(1100, 1000), 50.0, 0x10);
  auto wallDown = Target(CPoint2i(1100, 1000), -50.0, 0x10);
  EXPECT_EQ(archer->GetFiringAngle(wallUp->m_ptPosition, wallUp.get(), false), 45);
  EXPECT_EQ(archer->GetFiringAngle(wallDown->m_ptPosition, wallDown.get(), false), -106);
  auto low = Target(CPoint2i(1100, 1000), 10.0);
  EXPECT_EQ(archer->GetFiringAngle(low->m_ptPosition, low.get(), true), 22);  // 4 x 5.71
  // Closer than 1: no shot.
  EXPECT_EQ(archer->GetFiringAngle(CPoint2i(1000, 1000), level.get(), false), FIRING_NO_SOLUTION);
  // Outside the table (too far, too steep): the first entry, launch value 70, not built here.
  auto far = Target(CPoint2i(2200, 1000), 0.0);
  EXPECT_EQ(archer->GetFiringAngle(far->m_ptPosition, far.get(), false), FIRING_NO_SOLUTION);
  // A wall top or a flat shot takes 4 x its slope at any distance, the table's or beyond it.
  auto farWall = Target(CPoint2i(2200, 1000), 60.0, 0x10);
  EXPECT_EQ(archer->GetFiringAngle(farWall->m_ptPosition, farWall.get(), false), 11);  // 4 x 2.86
  EXPECT_EQ(archer->GetFiringAngle(farWall->m_ptPosition, nullptr, true), 0) << "level ground";
  // A launch value no unit registered answers nothing.
  archer->m_nRange = 150;
  EXPECT_EQ(archer->GetFiringAngle(level->m_ptPosition, level.get(), false), FIRING_NO_SOLUTION);
}

TEST_F(FiringTableTest, ShootingNeedsAMissileUnitInRangeWithASolution) {
  auto archer = Archer();
  auto level = Target(CPoint2i(1196, 1000), 0.0);
  EXPECT_TRUE(archer->CanShootAt(level->m_ptPosition, 196, level.get()));
  EXPECT_FALSE(archer->CanShootAt(level->m_ptPosition, 195, level.get())) << "beyond the limit";
  auto out = Target(CPoint2i(1990, 1000), 0.0);  // 990: beyond the best range, about 914
  EXPECT_FALSE(archer->CanShootAt(out->m_ptPosition, 2000, out.get())) << "no solution";
  archer->m_nUnitType = 4;
  EXPECT_FALSE(archer->CanShootAt(level->m_ptPosition, 196, level.get())) << "not a missile unit";
}

TEST_F(FiringTableTest, FlightTimeAndLead) {
  auto archer = Archer();
  // 300 x 0.002857 x 7 / (100 x 0.01111) = 5.4; 350 gives 6.3.
  EXPECT_EQ(archer->GetFlightFrames(CPoint2i(1300, 1000)), 5);
  EXPECT_EQ(archer->GetFlightFrames(CPoint2i(1000, 1350)), 6);
  archer->m_nRange = 0;
  EXPECT_EQ(archer->GetFlightFrames(CPoint2i(1300, 1000)), 0) << "no launch speed, no flight";
  archer->m_vPosition = CVector2d(10.2, 20.6);
  archer->m_vLastMove = CVector2d(1.5, -0.5);
  EXPECT_EQ(archer->PredictPosition(3), CPoint2i(15, 19));  // (14.7, 19.1)
  EXPECT_EQ(archer->PredictPosition(0), CPoint2i(10, 21));
}

}  // namespace
