#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OpenFieldUnits.h"
#include "command/CommandTypes.h"

namespace {
class UnitStepTest : public OpenFieldUnitsTest {};
}  // namespace

TEST_F(UnitStepTest, UnitsPlanOnTheirFrameSlotOnly) {
  // Three units far apart, each with its order still to plan.
  CUnit* a = Put(0, CPoint2i(1000, 1000), 3);
  CUnit* b = Put(0, CPoint2i(1200, 1000), 19);
  CUnit* c = Put(0, CPoint2i(1400, 1000), 20);  // no slot of its own
  std::vector<int> slotsA, slotsB, slotsC;
  int nFirstPlanA = -1;
  for (int f = 1; f <= 60; ++f) {
    RunFrames(1);
    if (a->m_bPlanSlot) slotsA.push_back(f);
    if (b->m_bPlanSlot) slotsB.push_back(f);
    if (c->m_bPlanSlot) slotsC.push_back(f);
    if (nFirstPlanA < 0 && a->m_Action.GetType() != -1) nFirstPlanA = f;
  }
  EXPECT_EQ(slotsA, (std::vector<int>{3, 23, 43}));
  EXPECT_EQ(slotsB, (std::vector<int>{19, 39, 59}));
  EXPECT_TRUE(slotsC.empty());
  // Planning the unset order makes it an attack-move to the unit's own place.
  EXPECT_EQ(nFirstPlanA, 3);
  EXPECT_EQ(a->m_Action.GetType(), 3);
  EXPECT_EQ(a->m_Order.GetTargetPoint(), CPoint2i(1000, 1000));
  EXPECT_EQ(c->m_Action.GetType(), -1);
  EXPECT_TRUE(c->m_bPathInvalid);
  // A re-plan request makes the slotless unit decide on the next frame, without planning.
  c->m_bReplanRequested = true;
  RunFrames(1);
  EXPECT_FALSE(c->m_bReplanRequested);
  EXPECT_TRUE(c->m_bPathInvalid);
}

TEST_F(UnitStepTest, UnitsOffTheFieldOrOfALateDivisionAreSkipped) {
  CUnit* off = Put(0, CPoint2i(1000, 1000), 1);
  off->m_bOnField = false;
  CUnit* late = Put(0, CPoint2i(1200, 1000), 1);
  late->m_pDivision = MakeDivision(CPoint2i(1200, 1000));
  late->m_pDivision->m_nArrivalFrame = 500;
  for (CUnit* u : {off, late}) u->m_nMomentum = 50;
  RunFrames(3);
  for (CUnit* u : {off, late}) {
    EXPECT_EQ(u->m_nMomentum, 50);  // no momentum decay
    EXPECT_EQ(u->m_Action.GetType(), -1);  // no planning
  }
  // Once the division has entered the unit steps again.
  late->m_pDivision->m_nArrivalFrame = -1;
  RunFrames(1);
  EXPECT_EQ(late->m_nMomentum, 36);
  RunFrames(17);  // to frame 21, the unit's planning slot
  EXPECT_EQ(late->m_nDistToDivision, 0);
}

TEST_F(UnitStepTest, MomentumDecaysStandingAndIsCappedByBehaviourAndType) {
  CUnit* still = Put(0, CPoint2i(1000, 1000), 30);
  still->m_nMomentum = 50;
  RunFrames(1);
  EXPECT_EQ(still->m_nMomentum, 36);  // (50 - 2) x 0.75
  RunFrames(1);
  EXPECT_EQ(still->m_nMomentum, 25);  // (36 - 2) x 0.75, truncated
  RunFrames(10);
  EXPECT_EQ(still->m_nMomentum, 0);

  struct Case {
    int nBehaviour, nType, nCap;
  } cases[] = {{12, 4, 10}, {2, 0, 100}, {2, 7, 100}, {2, 4, 60}, {3, 1, 10}};
  int x = 2500;
  for (const Case& c : cases) {
    // Slot 30: nothing plans or runs a behaviour; the unit only walks its move target.
    CUnit* u = Put(0, CPoint2i(x, 1000), 30, c.nType);
    x += 200;
    u->m_Action.SetType(c.nBehaviour);
    u->m_hHeading.SetHeading(180.0f);
    u->m_dSpeed = 8.0;
    u->m_nStepsSincePlan = 1000;
    u->MoveTo(0, 0, 0, CPoint2i(u->m_ptPosition.m_nX, 3000), 0);
    int nMax = 0;
    for (int i = 0; i < 40; ++i) {
      RunFrames(1);
      nMax = std::max(nMax, u->m_nMomentum);
    }
    EXPECT_EQ(nMax, c.nCap) << "behaviour " << c.nBehaviour << " type " << c.nType;
    EXPECT_GT(u->m_ptPosition.m_nY, 1200);
  }
}

TEST_F(UnitStepTest, DeadUnitsSlideOnlyWhileFalling) {
  CUnit* falling = Put(0, CPoint2i(1000, 1000), 30);
  CUnit* lying = Put(0, CPoint2i(1500, 1000), 30);
  for (CUnit* u : {falling, lying}) {
    u->m_nStrength = 0;
    u->m_vVelocity = CVector2d(10.0, 0.0);
  }
  falling->m_dwStateFlags |= 0x8;
  falling->m_dAltitude = 1000.0;  // high enough to fall for the whole test
  RunFrames(1);
  EXPECT_EQ(falling->m_ptPosition, CPoint2i(1010, 1000));
  EXPECT_DOUBLE_EQ(falling->m_vVelocity.m_dX, 9.0);
  RunFrames(1);
  EXPECT_EQ(falling->m_ptPosition, CPoint2i(1019, 1000));
  EXPECT_EQ(lying->m_ptPosition, CPoint2i(1500, 1000));
}

TEST_F(UnitStepTest, TurningStepsTowardsTheNearerSide) {
  struct Case {
    uint32_t dwFlags;
    float fFrom, fTo;
    std::vector<float> steps;
  } cases[] = {
      {GAMEFLAG_BRASK, 0.0f, 90.0f, {22.5f, 45.0f, 67.5f, 90.0f}},
      {GAMEFLAG_BRASK, 0.0f, 270.0f, {337.5f, 315.0f, 292.5f, 270.0f}},
      {GAMEFLAG_BRASK, 10.0f, 20.0f, {20.0f}},  // within one step: faces at once
      {GAMEFLAG_BRASK | 0x10000, 0.0f, 90.0f, {1.0f, 2.0f, 3.0f}},
      {GAMEFLAG_BRASK | 0x10000, 0.0f, 200.0f, {359.0f, 358.0f}},
  };
  for (const Case& c : cases) {
    ScopedGameFlags flags(c.dwFlags);
    CUnit u;
    u.m_hHeading.SetHeading(c.fFrom);
    u.m_hDesiredHeading.SetHeading(c.fTo);
    for (float f : c.steps) {
      const float fBefore = u.m_hHeading.GetHeading();
      u.TurnTowardsDesired(false);
      EXPECT_FLOAT_EQ(u.m_hHeading.GetHeading(), f) << c.fFrom << " to " << c.fTo;
      EXPECT_FLOAT_EQ(u.m_hPrevHeading.GetHeading(), fBefore);
    }
  }
}

TEST_F(UnitStepTest, SteeringTurnsAsideFromABlockedStepAndGivesUpWhenBoxedIn) {
  // An enemy straight ahead (north): the straight step is blocked, one of the 60-degree turns is
  // taken.
  CUnit* u = Put(0, CPoint2i(2008, 2008), 30);
  Put(1, CPoint2i(2008, 1994), 30);
  // Steps of 12 leave the unit's 16 x 16 block in every direction, so every try is tested.
  ASSERT_TRUE(u->SteerTowards(12.0, CPoint2i(2008, 1000), false));
  const double dAngle = std::atan2(u->m_vVelocity.m_dX, -u->m_vVelocity.m_dY) * 180.0 / M_PI;
  EXPECT_NEAR(std::fabs(dAngle), 60.0, 1e-4);  // six-decimal sine tables
  EXPECT_NEAR(std::hypot(u->m_vVelocity.m_dX, u->m_vVelocity.m_dY), 12.0, 1e-4);
  EXPECT_EQ(u->m_nStepsSincePlan, 0);

  // Enemies all round: no direction at any length; the next frame puts the unit on the nearest
  // free point.
  CUnit* boxed = Put(0, CPoint2i(5208, 1208), 30);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int k = 1; k <= 3; ++k)
        if (dx || dy) Put(1, CPoint2i(5208 + dx * 10 * k, 1208 + dy * 10 * k), 30);
  EXPECT_FALSE(boxed->SteerTowards(12.0, CPoint2i(5208, 100), false));
  EXPECT_EQ(boxed->m_vVelocity, CVector2d(0.0, 0.0));
  EXPECT_EQ(boxed->m_dwMiscFlags & 0x1000, 0x1000u);
  const CPoint2i free = m_bf->FindNearestFreePoint(boxed->m_ptPosition, boxed, 10000, true);
  RunFrames(1);
  EXPECT_EQ(boxed->m_dwMiscFlags & 0x1000, 0u);
  EXPECT_EQ(boxed->m_ptPosition, free);
}

TEST_F(UnitStepTest, WalkingSpeedFollowsTheHillsAndTheFord) {
  // The units' own altitude step keeps the altitude and the slope. The river's water box
  // (y 3840..4159) stands for water 480 high; the field has no water object, so the flag the
  // speed reads is fed here each frame.
  m_bf->m_dWaterLevel = 480.0;
  auto framesToWalk = [&](CPoint2i from, CPoint2i to) {
    CUnit* u = Put(0, from, 7);
    u->m_dBaseSpeed = 5.0;
    u->m_Order.Set(__LINE__, __FILE__, 12, to, -1, COrientation(), ORDER_NEW, -1, -1);
    u->m_bInPlace = false;
    int nFrames = 0;
    while (!u->IsNear(to, 16, false) && nFrames < 3000) {
      const bool bRiver = u->m_ptPosition.m_nY >= 3840 && u->m_ptPosition.m_nY < 4160;
      u->m_bInWater = bRiver;
      RunFrames(1);
      ++nFrames;
    }
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
    u->m_bOnField = false;
    return nFrames;
  };
  // Each walk starts on its planning slot's frame so that all wait alike for their first plan.
  auto atSlot = [&]() { RunFrames((27 - g_nBattleFrameCounter % 20) % 20); };
  atSlot();
  const int nFlat = framesToWalk(CPoint2i(6000, 3400), CPoint2i(6000, 2800));
  atSlot();
  const int nUphill = framesToWalk(CPoint2i(2200, 3600), CPoint2i(2200, 3000));
  atSlot();
  const int nDownhill = framesToWalk(CPoint2i(2200, 2600), CPoint2i(2200, 3200));
  atSlot();
  const int nFord = framesToWalk(CPoint2i(4000, 4500), CPoint2i(4000, 3500));
  atSlot();
  const int nDry = framesToWalk(CPoint2i(6000, 2500), CPoint2i(6000, 1500));
  EXPECT_GT(nUphill, nFlat + 20) << nUphill << " " << nFlat;
  EXPECT_LT(nDownhill, nFlat - 10) << nDownhill << " " << nFlat;
  EXPECT_GT(nFord, nDry + 200) << nFord << " " << nDry;
  EXPECT_LT(nFord, 3000);
}
