#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"

using namespace sampledata;

namespace {
// Units walking on the sample open field: 80-wide cells, a river across rows y 3840..4159 that
// only a ford (x 3600..4399) crosses.
class UnitMovementTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 12345);
    m_bf = std::make_unique<CBattlefield>();
    ASSERT_TRUE(m_bf->Init(kOpenFieldName));
  }
  // A unit of the army index, filed in the cells under its 7 x 7 body at the point.
  CUnit* Put(int nArmyIndex, CPoint2i pos, int nType = 4) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_nArmyIndex = nArmyIndex;
    u->m_nUnitType = nType;
    u->SetPosition(CVector2d(pos), true, true);
    return u;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  std::vector<std::unique_ptr<CUnit>> m_units;
};
}  // namespace

TEST_F(UnitMovementTest, SetPositionRecordsThePreviousPositionOnceAndMovesCells) {
  CUnit u;
  u.m_pBattlefield = m_bf.get();
  u.SetPosition(CVector2d(1000.4, 1000.0), true, true);
  // The first call after the reset has no old position to record.
  EXPECT_EQ(u.m_ptPrevPosition, CPoint2i(-1000, -1000));
  EXPECT_EQ(u.m_ptPosition, CPoint2i(1000, 1000));
  EXPECT_TRUE(u.GetRect().SameSides(CRect2i(997, 997, 1003, 1003)));
  EXPECT_EQ(m_bf->PeekUnitAtPoint(CPoint2i(1000, 1000)), &u);

  // The same integer position: the exact position changes, the cells stay.
  u.m_rcBody = CRect2i(-1, -1, 1, 1);
  u.SetPosition(CVector2d(999.6, 1000.2), true, true);
  EXPECT_EQ(u.m_ptPrevPosition, CPoint2i(1000, 1000));
  EXPECT_DOUBLE_EQ(u.m_vPosition.m_dX, 999.6);
  EXPECT_TRUE(u.GetRect().SameSides(CRect2i(997, 997, 1003, 1003)));

  // Across a cell border the registration follows; the old cells forget the unit.
  u.SetPosition(CVector2d(1200.0, 1000.0), true, false);
  EXPECT_EQ(u.m_ptPrevPosition, CPoint2i(1000, 1000));  // recorded once only
  EXPECT_TRUE(u.GetRect().SameSides(CRect2i(1197, 997, 1203, 1003)));
  EXPECT_EQ(m_bf->PeekUnitAtPoint(CPoint2i(1000, 1000)), nullptr);
  EXPECT_EQ(m_bf->PeekUnitAtPoint(CPoint2i(1200, 1000)), &u);

  // Without cell work only the position moves.
  u.SetPosition(CVector2d(3000.0, 3000.0), false, false);
  EXPECT_EQ(u.GetPosition(false), CPoint2i(3000, 3000));
  EXPECT_TRUE(u.GetRect().SameSides(CRect2i(1197, 997, 1203, 1003)));
  m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), &u);
}

TEST_F(UnitMovementTest, UsesBodyRectByBehaviourTypeAndStuckCount) {
  struct Case {
    int nBehaviour, nType, nStuck;
    bool bBody;
  } cases[] = {{1, 4, 0, true},  {2, 4, 0, true},  {4, 4, 0, true},   {6, 4, 0, true},
               {7, 4, 0, true},  {8, 4, 0, true},  {10, 4, 0, true},  {5, 4, 0, true},
               {5, 0, 0, false}, {5, 7, 0, false}, {0, 4, 0, false},  {3, 4, 0, false},
               {9, 4, 0, false}, {11, 4, 0, false}, {1, 4, 6, true},  {1, 4, 7, false}};
  for (const Case& c : cases) {
    CUnit u;
    u.m_Action.SetType(c.nBehaviour);
    u.m_nUnitType = c.nType;
    u.m_nStuckCount = static_cast<int8_t>(c.nStuck);
    EXPECT_EQ(u.UsesBodyRect(), c.bBody)
        << "behaviour " << c.nBehaviour << " type " << c.nType << " stuck " << c.nStuck;
  }
}

TEST_F(UnitMovementTest, ComputeStepTurnsAndSkipsTheTestInsideTheBlock) {
  CUnit* u = Put(0, CPoint2i(1000, 1000));
  Put(1, CPoint2i(1020, 1000));  // an enemy in the next 16-block to the right
  CVector2d step;
  uint32_t flags = 0xffffffff;
  // Length 4 to the right stays in block (62, 62): no test, even though the rectangle is not
  // free there either way.
  u->ComputeStep(CVector2d(5.0, 0.0), 0, 4.0, &step, &flags);
  EXPECT_DOUBLE_EQ(step.m_dX, 4.0);
  EXPECT_DOUBLE_EQ(step.m_dY, 0.0);
  EXPECT_EQ(flags, 0u);
  // Length 20 to the right ends on the enemy.
  u->ComputeStep(CVector2d(5.0, 0.0), 0, 20.0, &step, &flags);
  EXPECT_NE(flags & 0x10, 0u);
  EXPECT_EQ(u->m_ptPosition, CPoint2i(1000, 1000));  // nothing moved
  // Turned by 90 and 180 whole degrees (counter-clockwise in a y-up frame).
  u->ComputeStep(CVector2d(1.0, 0.0), 90, 20.0, &step, &flags);
  EXPECT_NEAR(step.m_dX, 0.0, 1e-9);
  EXPECT_NEAR(step.m_dY, 20.0, 1e-9);
  EXPECT_EQ(flags & 0x10, 0u);
  u->ComputeStep(CVector2d(1.0, 0.0), 180, 20.0, &step, &flags);
  EXPECT_NEAR(step.m_dX, -20.0, 1e-9);
}

TEST_F(UnitMovementTest, WalkingUnitStopsAtAnEnemyWithoutOverlapping) {
  CUnit* walker = Put(0, CPoint2i(900, 1000));
  CUnit* enemy = Put(1, CPoint2i(1000, 1000));
  CUnit* friendA = Put(0, CPoint2i(930, 1000));  // a friend on the way does not stop it
  (void)friendA;
  int nMoved = 0;
  for (int i = 0; i < 60; ++i) {
    // Planning clears the stuck count; a unit stuck long enough would be tested as a point.
    walker->m_nStuckCount = 0;
    if (walker->StepTo(walker->m_vPosition + CVector2d(2.0, 0.0), false)) ++nMoved;
    ASSERT_FALSE(walker->GetRect().Intersects(enemy->GetRect())) << "step " << i;
  }
  // 900 + 2k with the rectangle still clear of the enemy's (997..1003).
  EXPECT_EQ(walker->m_ptPosition.m_nX, 992);
  EXPECT_EQ(nMoved, 46);
  EXPECT_EQ(walker->m_nBlockedSteps, 60 - 46);
  EXPECT_EQ(walker->m_nStuckCount, 1);
  EXPECT_EQ(walker->m_nStepsSincePlan, 1000);
  EXPECT_NE(walker->m_dwCellFlags & 0x10, 0u);
  // A committed step clears the blocked run and stamps the frame.
  g_nBattleFrameCounter = 77;
  walker->m_nStuckCount = 0;
  ASSERT_TRUE(walker->StepTo(walker->m_vPosition + CVector2d(-2.0, 0.0), false));
  EXPECT_EQ(walker->m_nBlockedSteps, 0);
  EXPECT_EQ(walker->m_nLastMoveFrame, 77);
  g_nBattleFrameCounter = 0;
}

TEST_F(UnitMovementTest, StepOutcomesByGroundAndState) {
  struct Case {
    const char* pszName;
    CPoint2i from, to;
    int nType, nStuck, nMeleeTimer;
    bool bObstacleWork;
    bool bMoved;
  } cases[] = {
      {"open ground", {2000, 3700}, {2000, 3703}, 4, 0, 0, false, true},
      {"into the river", {2000, 3830}, {2000, 3842}, 4, 0, 0, false, false},
      {"across the ford", {4000, 3830}, {4000, 3842}, 4, 0, 0, false, true},
      {"into the river with obstacle work", {2000, 3830}, {2000, 3842}, 4, 0, 0, true, true},
      {"onto an enemy", {1000, 2000}, {1004, 2000}, 4, 0, 0, false, false},
      // A stuck unit counts as a point: the enemy's rectangle starts at 1007.
      {"stuck, as a point", {1000, 2000}, {1004, 2000}, 4, 7, 0, false, true},
      {"stuck but in melee contact", {1000, 2000}, {1004, 2000}, 4, 7, 1, false, false},
  };
  Put(1, CPoint2i(1010, 2000));
  for (const Case& c : cases) {
    CUnit* u = Put(0, c.from, c.nType);
    u->m_nStuckCount = static_cast<int8_t>(c.nStuck);
    u->m_nMeleeContactTimer = c.nMeleeTimer;
    const bool bMoved = u->StepTo(CVector2d(c.to), c.bObstacleWork);
    EXPECT_EQ(bMoved, c.bMoved) << c.pszName;
    EXPECT_EQ(u->m_ptPosition, bMoved ? c.to : c.from) << c.pszName;
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
  }
}

TEST_F(UnitMovementTest, PassageCellsShrinkTheUnitAndLetFriendsThrough) {
  // A passage cell at the river bank of column 25 (path-map cells are 80 wide): its centre is
  // (2040, 3880).
  m_bf->m_lstPassageCells.AddTail(CPoint2i(25, 48));
  Put(0, CPoint2i(2043, 3876));  // a friend standing in the passage
  CUnit* u = Put(0, CPoint2i(2040, 3866));
  // Impassable river ground, a friend overlapping, within 20 of the passage centre: not blocked.
  ASSERT_TRUE(u->StepTo(CVector2d(2040.0, 3872.0), false));
  EXPECT_EQ(u->m_dwCellFlags & 0x8000002u, 0x8000002u);
  EXPECT_NE(u->m_dwCellFlags & 0x8000, 0u);
  EXPECT_TRUE(u->m_rcMoveBody.SameSides(CRect2i(0, 0, 0, 0)));

  // The same river ground without the friend blocks.
  CUnit* alone = Put(1, CPoint2i(2300, 3866));
  m_bf->m_lstPassageCells.AddTail(CPoint2i(28, 48));  // centre (2280, 3880)
  EXPECT_FALSE(alone->StepTo(CVector2d(2280.0, 3875.0), false));
  EXPECT_NE(alone->m_dwCellFlags & 0x8000000, 0u);

  // A passage on dry ground at (2440, 3800): the unit shrinks near it and, leaving it from
  // passable ground, gets its moving rectangle back.
  m_bf->m_lstPassageCells.AddTail(CPoint2i(30, 47));
  CUnit* w = Put(0, CPoint2i(2440, 3760));
  ASSERT_TRUE(w->StepTo(CVector2d(2440.0, 3790.0), false));
  EXPECT_TRUE(w->m_rcMoveBody.SameSides(CRect2i(0, 0, 0, 0)));
  ASSERT_TRUE(w->StepTo(CVector2d(2440.0, 3770.0), false));
  EXPECT_EQ(w->m_dwCellFlags & 0x8000000, 0u);
  EXPECT_TRUE(w->m_rcMoveBody.SameSides(CRect2i(-3, -3, 3, 3)));
}

TEST_F(UnitMovementTest, SpeedFollowsThrottleSlopeWaterGroundAndFatigue) {
  struct Case {
    const char* pszName;
    double dThrottle, dSlope;
    bool bInWater;
    double dDepth;
    uint32_t dwCellFlags;
    int nFatigue;
    double dExpected;
  } cases[] = {
      {"flat", 1.0, 0.0, false, 0, 0, 0, 10.0},
      {"walk throttle", 0.825, 0.0, false, 0, 0, 0, 8.25},
      {"uphill", 1.0, 0.6, false, 0, 0, 0, 9.0},
      {"gentle uphill", 1.0, 0.5, false, 0, 0, 0, 10.0},
      {"downhill", 1.0, -0.6, false, 0, 0, 0, 11.0},
      {"deep water", 1.0, 0.0, true, 30, 0, 0, 1.0},
      {"water above 12", 1.0, 0.0, true, 15, 0, 0, 2.5},
      {"water above 6", 1.0, 0.0, true, 10, 0, 0, 5.0},
      {"shallow water", 1.0, 0.0, true, 3, 0, 0, 7.0},
      {"standing above the water level", 1.0, 0.0, true, -5, 0, 0, 10.0},
      {"very slow ground", 1.0, 0.0, false, 0, 0x20000, 0, 0.75},
      {"water rules over slow ground", 1.0, 0.0, true, 3, 0x20000, 0, 7.0},
      {"tired", 1.0, 0.0, false, 0, 0, 8000, 5.0},
      {"fatigue at the limit", 1.0, 0.0, false, 0, 0, 4000, 10.0},
      {"uphill in water", 1.0, 0.6, true, 10, 0, 0, 4.5},
      {"halt", 0.0, 0.0, false, 0, 0, 0, 0.6666},
  };
  m_bf->m_dWaterLevel = 480.0;
  for (const Case& c : cases) {
    CUnit u;
    u.m_pBattlefield = m_bf.get();
    u.m_dBaseSpeed = 10.0;
    u.m_dSpeed = 100.0;  // falls to the target at once
    u.m_dSlope = c.dSlope;
    u.m_bInWater = c.bInWater;
    u.m_dAltitude = 480.0 - c.dDepth;
    u.m_dwCellFlags = c.dwCellFlags;
    u.m_nFatigue = c.nFatigue;
    u.UpdateSpeed(c.dThrottle);
    EXPECT_NEAR(u.m_dSpeed, c.dExpected, 1e-12) << c.pszName;
  }
}

TEST_F(UnitMovementTest, SpeedRisesByStepsAndNeverStops) {
  CUnit u;
  u.m_dBaseSpeed = 10.0;
  u.m_dSpeed = 3.0;
  std::vector<double> seen;
  for (int i = 0; i < 5; ++i) {
    u.UpdateSpeed(1.0);
    seen.push_back(u.m_dSpeed);
  }
  EXPECT_EQ(seen, (std::vector<double>{4.5, 6.0, 7.5, 9.0, 10.0}));
  // On a slight rise it climbs by 0.5 a frame.
  u.m_dSpeed = 3.0;
  u.m_dSlope = 0.3;
  u.UpdateSpeed(1.0);
  EXPECT_DOUBLE_EQ(u.m_dSpeed, 3.5);
  // Halting never reaches 0: the crawl speed, 1.0 in Irda.
  u.UpdateSpeed(0.0);
  EXPECT_DOUBLE_EQ(u.m_dSpeed, 0.6666);
  {
    ScopedGameFlags irda{0};
    u.UpdateSpeed(0.0);
    EXPECT_DOUBLE_EQ(u.m_dSpeed, 1.0);
  }
}

TEST_F(UnitMovementTest, BattalionLeaderKeepsToTheSpeedOfItsMen) {
  CBattalionInfo info;
  info.m_nUnitCount = 0;
  CBattalion batt(1, nullptr, nullptr, info);
  auto* leader = new CUnit();
  auto* man = new CUnit();
  auto* second = new CUnit();
  leader->m_nUnitNum = 0;
  man->m_nUnitNum = 1;
  second->m_nUnitNum = 2;
  for (CUnit* u : {leader, man, second}) {
    u->m_pBattalion = &batt;
    batt.m_UnitList.m_lstUnits.push_back(u);
  }
  leader->m_dBaseSpeed = 10.0;
  man->m_dBaseSpeed = 6.0;
  second->m_dBaseSpeed = 2.0;  // only the first other unit counts
  leader->m_dSpeed = 100.0;
  leader->UpdateSpeed(1.0);
  EXPECT_DOUBLE_EQ(leader->m_dSpeed, 6.0);
  // A man is not held back by anyone.
  man->m_dBaseSpeed = 12.0;
  man->m_dSpeed = 100.0;
  man->UpdateSpeed(1.0);
  EXPECT_DOUBLE_EQ(man->m_dSpeed, 12.0);
}

TEST_F(UnitMovementTest, ArrivalNeedsTheToleranceTheHeadingAndTheGround) {
  struct TolCase {
    int nType, nStuck, nExpected;
  } tolerances[] = {{0, 0, 10}, {7, 5, 10}, {4, 0, 6}, {4, 7, 12}, {0, 30, 60}, {9, 100, 56}};
  for (const TolCase& c : tolerances) {
    CUnit u;
    u.m_nUnitType = c.nType;
    u.m_nStuckCount = static_cast<int8_t>(c.nStuck);
    u.UpdateArrivalTolerance();
    EXPECT_EQ(u.m_nArrivalTolerance, c.nExpected) << c.nType << "/" << c.nStuck;
  }

  CUnit* u = Put(0, CPoint2i(2000, 2000), 0);
  u->UpdateArrivalTolerance();  // 10
  u->MoveTo(3, 9, 1, CPoint2i(2009, 2000), 0);
  EXPECT_TRUE(u->m_Action.m_bMoving);
  EXPECT_EQ(u->m_Action.m_nAnimFirst, 3);
  EXPECT_EQ(u->m_Action.m_nAnimLast, 9);
  EXPECT_EQ(u->m_Action.m_nMoveValue, 1);
  u->m_dAltitude = m_bf->GetAltitudeAt(CPoint2i(2009, 2000), true, true, u, 0);
  EXPECT_TRUE(u->HasArrived(false, false));
  u->MoveTo(3, 9, 1, CPoint2i(2010, 2000), 0);
  EXPECT_FALSE(u->HasArrived(true, false));  // strictly within the tolerance
  // Standing on the point arrives even with no tolerance at all.
  u->MoveTo(3, 9, 1, CPoint2i(2000, 2000), 0);
  u->m_nArrivalTolerance = 0;
  EXPECT_TRUE(u->HasArrived(false, false));
  u->m_nArrivalTolerance = 10;
  // The heading: within one 16-step of the desired one.
  u->m_hHeading.SetHeading(0.0f);
  u->SetDesiredHeading(COrientation(16, 1));
  EXPECT_TRUE(u->HasArrived(true, true));
  u->SetDesiredHeading(COrientation(16, 2));
  EXPECT_FALSE(u->HasArrived(true, true));
  // The ground: a unit far above the point has not arrived unless the height is ignored.
  u->MoveTo(3, 9, 1, CPoint2i(2005, 2000), 0);
  u->m_dAltitude = m_bf->GetAltitudeAt(CPoint2i(2005, 2000), true, true, u, 0) + 50.0;
  EXPECT_FALSE(u->HasArrived(false, false));
  EXPECT_TRUE(u->HasArrived(true, false));

  // On the hill's flank the height of the point counts from the map's centre, as the unit's own.
  const CPoint2i slope(2200, 3200);
  u->SetPosition(CVector2d(slope + CPoint2i(4, 0)), true, true);
  u->MoveTo(3, 9, 1, slope, 0);
  const double dCentred = m_bf->GetAltitudeAt(slope, true, true, u, 0);
  ASSERT_GE(std::fabs(m_bf->GetAltitudeAt(slope, false, true, u, 0) - dCentred), 10.0)
      << "the fixture must tell the two measures apart";
  u->m_dAltitude = dCentred + 5.0;
  EXPECT_TRUE(u->HasArrived(false, false));
  u->m_dAltitude = dCentred + 12.0;
  EXPECT_FALSE(u->HasArrived(false, false));
}

// A walk ends at the field's edge: a point beyond it is taken in to the edge, on each axis
// alone; only a withdrawing unit (behaviour 5) walks on off the field.
TEST_F(UnitMovementTest, OnlyAWithdrawingUnitWalksOffTheField) {
  const int w = m_bf->GetBoundsRect().GetRight(), h = m_bf->GetBoundsRect().GetBottom();
  CUnit* u = Put(0, CPoint2i(300, 300), 0);
  struct Case {
    int nBehaviour;
    CPoint2i to, expected;
  } cases[] = {
      {0, {-40, 500}, {0, 500}},           {11, {250, -33}, {250, 0}},
      {1, {w + 5, h + 900}, {w - 1, h - 1}}, {12, {w - 1, 0}, {w - 1, 0}},
      {5, {-40, -33}, {-40, -33}},         {5, {w + 5, 700}, {w + 5, 700}},
  };
  for (const Case& c : cases) {
    u->m_Action.SetType(c.nBehaviour);
    u->MoveTo(0, 0, 0, c.to, 0);
    EXPECT_EQ(u->m_Action.m_ptWaypoint, c.expected) << c.nBehaviour << " to " << c.to.m_nX << ","
                                                    << c.to.m_nY;
  }
}
