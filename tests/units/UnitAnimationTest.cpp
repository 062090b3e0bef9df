/*
 * Checks how a unit picks its animation frames and steps through them. SetupAnimationRanges fills
 * a flat table of first and last frames from the unit's type, its army's civilization and the
 * global variant flag; StepAnimation then moves the current frame within the range its caller
 * passes. A hold count can delay a step, and a falling unit's frames also depend on its height
 * above the ground. Variant flags and the random stream are global, so the tests set them before
 * stepping.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

using Pair = std::pair<int, int>;

// The table keeps two entries per animation, first frame then last. A first frame above the last,
// such as 28 to 23, is a range played downwards.
Pair RangeOf(const CUnit& u, int nAnim) {
  return {u.m_aAnimRanges[nAnim * 2], u.m_aAnimRanges[nAnim * 2 + 1]};
}

}  // namespace

TEST(UnitAnimationTest, RangesByTypeCivilizationAndVariant) {
  struct Case {
    int type, civ;
    EGameVariant variant;
    int anim;
    Pair range;
    int step;
    bool large;
  };
  const EGameVariant B = EGameVariant::Brask;
  // The rows for type 4, civilization 6 differ in variant and animation: the fall is 55 to 64 in
  // Ulvo but 41 to 50 in Brask and Irda.
  const Case cases[] = {
      {0, 3, B, UNIT_ANIM_ATTACK_SHOOT, {23, 28}, 16, true},
      {7, 9, B, UNIT_ANIM_MOVE_A, {10, 1}, 16, true},
      {3, 8, B, UNIT_ANIM_MARCH, {1, 10}, 8, false},
      {3, 9, B, UNIT_ANIM_ATTACK_SIDE, {23, 28}, 8, false},
      {3, 1, B, UNIT_ANIM_ATTACK_SHOOT, {28, 23}, 8, false},
      {3, 6, B, UNIT_ANIM_CLIMB, {51, 54}, 8, false},
      {3, 2, B, UNIT_ANIM_RUN, {35, 44}, 8, false},
      {3, 2, B, UNIT_ANIM_ATTACK_SHOOT, {32, 25}, 8, false},
      {4, 6, EGameVariant::Ulvo, UNIT_ANIM_FALL, {55, 64}, 8, false},
      {4, 6, EGameVariant::Pemra, UNIT_ANIM_CLIMB, {51, 54}, 8, false},
      {4, 6, EGameVariant::Brask, UNIT_ANIM_FALL, {41, 50}, 8, false},
      {4, 6, EGameVariant::Ozul, UNIT_ANIM_CLIMB, {1, 10}, 8, false},
      {4, 6, EGameVariant::Irda, UNIT_ANIM_FALL, {41, 50}, 8, false},
      {5, 8, B, UNIT_ANIM_ATTACK_SHOOT, {30, 21}, 8, false},
      {5, 1, B, UNIT_ANIM_ATTACK_SHOOT, {25, 31}, 8, false},
      {5, 4, B, UNIT_ANIM_FALL, {55, 64}, 8, false},
      {6, 6, EGameVariant::Pemra, UNIT_ANIM_FALL, {35, 44}, 8, false},
      {6, 6, EGameVariant::Irda, UNIT_ANIM_FALL, {21, 32}, 8, false},
      {6, 2, EGameVariant::Ulvo, UNIT_ANIM_CLIMB, {1, 10}, 8, false},
      {8, 1, B, UNIT_ANIM_DIE, {10, 19}, 16, true},
      {8, 1, B, UNIT_ANIM_WALK, {0, 9}, 16, true},
      {9, 5, B, UNIT_ANIM_ATTACK_FRONT, {11, 40}, 8, false},
  };
  for (const Case& c : cases) {
    ScopedGameFlags flags;
    SetVariantFlag(c.variant);
    CArmy army;
    army.m_eCivilization = c.civ;
    CUnit u;
    u.m_pArmy = &army;
    u.m_nUnitType = c.type;
    // Start from the opposite of the expected value, so the check below fails unless the setup
    // writes the flag, whether to true or to false.
    u.m_bLargeSprite = !c.large;
    u.SetupAnimationRanges();
    const std::string where = "type " + std::to_string(c.type) + " civ " +
                              std::to_string(c.civ) + " " + VariantName(c.variant);
    EXPECT_EQ(RangeOf(u, c.anim), c.range) << where;
    EXPECT_EQ(RangeOf(u, UNIT_ANIM_STAND), Pair(0, 0)) << where;
    EXPECT_EQ(u.m_nAnimFrameStep, c.step) << where;
    EXPECT_EQ(u.m_bLargeSprite, c.large) << where;
  }

  // A type outside 0..9 keeps its ranges but never the large sheet.
  CUnit u;
  u.m_nUnitType = 0;
  // This first call supplies the ranges that the second call, with type 10, has to leave alone.
  u.SetupAnimationRanges();
  u.m_nUnitType = 10;
  u.SetupAnimationRanges();
  EXPECT_EQ(RangeOf(u, UNIT_ANIM_DIE), Pair(31, 40));
  EXPECT_FALSE(u.m_bLargeSprite);
}

TEST(UnitAnimationTest, StepsLoopForwardRangesAndPlayDownwardRangesOnce) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CUnit u;
  // Frame 50 lies outside 1 to 10. The first call moves it to 1 and lowers the hold from 2 to 1,
  // the second uses up the hold, and the third is the first to advance.
  u.m_nAnimFrame = 50;
  u.m_nAnimHold = 2;
  u.StepAnimation(1, 10);
  EXPECT_EQ(u.m_nAnimFrame, 1) << "moved into the range before the hold runs";
  EXPECT_EQ(u.m_nAnimHold, 1);
  u.StepAnimation(1, 10);
  EXPECT_EQ(u.m_nAnimFrame, 1);
  EXPECT_EQ(u.m_nAnimHold, 0);

  std::vector<int> frames;
  for (int i = 0; i < 11; ++i) {
    u.StepAnimation(1, 10);
    frames.push_back(u.m_nAnimFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));

  u.m_nAnimFrame = 7;
  u.StepAnimation(0, 0);
  EXPECT_EQ(u.m_nAnimFrame, 0);
  u.StepAnimation(0, 0);
  EXPECT_EQ(u.m_nAnimFrame, 0);

  // Downwards: from the first frame to the last, then held there.
  frames.clear();
  // Frame 30 is outside the range, and with no hold left one call both enters at 25 and steps on,
  // so the first frame recorded is 24.
  u.m_nAnimFrame = 30;
  for (int i = 0; i < 6; ++i) {
    u.StepAnimation(25, 21);
    frames.push_back(u.m_nAnimFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{24, 23, 22, 21, 21, 21}));
  u.m_nAnimFrame = 23;  // a frame between the ends is kept
  u.StepAnimation(25, 21);
  EXPECT_EQ(u.m_nAnimFrame, 22);

  u.m_nAnimFrame = 5;
  EXPECT_TRUE(u.IsFrameInRange(1, 10));
  EXPECT_TRUE(u.IsFrameInRange(5, 5));
  EXPECT_FALSE(u.IsFrameInRange(6, 10));
  // The ends must be given in ascending order: frame 5 is not found in 10 to 1.
  EXPECT_FALSE(u.IsFrameInRange(10, 1));
}

TEST(UnitAnimationTest, OnlyIrdaDrawsAndHoldsFrames) {
  for (EGameVariant v : kAllVariants) {
    ScopedGameFlags flags;
    SetVariantFlag(v);
    SeedRandomStream(0, 12345);
    CUnit u;
    u.m_nUnitType = 0;
    u.SetupAnimationRanges();
    const int32_t nDraws = GetRandomDrawCount();
    int nHeld = 0;
    int nSteps = 0;
    for (int i = 0; i < 400; ++i) {
      const int nBefore = u.m_nAnimFrame;
      // Read before the call, because a call that finds a hold running makes no draw and does not
      // count as a step.
      const bool bHolding = u.m_nAnimHold > 0;
      u.StepAnimation(1, 10);
      if (!bHolding) ++nSteps;
      if (u.m_nAnimFrame == nBefore) ++nHeld;
    }
    if (v == EGameVariant::Irda) {
      EXPECT_EQ(GetRandomDrawCount() - nDraws, nSteps) << "one draw per step without a hold";
      EXPECT_GT(nHeld, 0);
      EXPECT_LT(nSteps, 400);
    } else {
      EXPECT_EQ(GetRandomDrawCount(), nDraws) << VariantName(v);
      EXPECT_EQ(nHeld, 0) << VariantName(v);
    }
  }
}

TEST(UnitAnimationTest, AFallingUnitPlaysItsFallFrames) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CBattlefield bf;
  bf.InitCellGrid(1000, 1000, 80);
  CUnit u;
  u.m_nUnitType = 0;  // fall frames 31..40
  u.SetupAnimationRanges();
  u.m_pBattlefield = &bf;
  u.m_ptPosition = CPoint2i(500, 500);
  const double g = bf.GetAltitudeAt(u.m_ptPosition, false, true, &u, 1);
  u.m_dwStateFlags |= UNIT_STATE_FALLING;
  // The height is set by hand and stays put between steps. At 50 above the ground the fall runs up
  // to frame 38 and waits there; 39 comes at 2.5 above it and 40 on reaching it.
  u.m_dAltitude = g + 50.0;
  u.m_nAnimFrame = 31;
  std::vector<int> frames;
  for (int i = 0; i < 9; ++i) {
    u.StepAnimation(31, 40);
    frames.push_back(u.m_nAnimFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 38, 38}));
  u.m_dAltitude = g + 2.5;
  u.StepAnimation(31, 40);
  EXPECT_EQ(u.m_nAnimFrame, 39);
  u.m_dAltitude = g;
  u.StepAnimation(31, 40);
  EXPECT_EQ(u.m_nAnimFrame, 40);
  // Below the ground the last frame stays, without looping back to 31.
  u.m_dAltitude = g - 1.0;
  u.StepAnimation(31, 40);
  EXPECT_EQ(u.m_nAnimFrame, 40);
}
