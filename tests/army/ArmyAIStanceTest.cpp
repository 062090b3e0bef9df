#include <gtest/gtest.h>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 on the bare field, without a commander (aggression 0.5, so each zone share is
// F / (F + H) and the aggression chance is 0). With empty sector tables every zone share is 0.5
// and the advantage value is the army's engaged share.
class ArmyAIStanceTest : public ::testing::Test {
 protected:
  ArmyAIStanceTest() {
    for (int i = 0; i < 2; ++i) {
      m_f.Army(i).m_nLiveDivisionCount = 5;
      for (auto& row : m_f.Army(i).m_anSectorFriendly)
        for (int32_t& v : row) v = 0;
      for (auto& row : m_f.Army(i).m_anSectorHostile)
        for (int32_t& v : row) v = 0;
    }
    SeedRandomStream(0, 7);
  }
  CArmy& A() { return m_f.Army(0); }
  // A wing share of 0.7: zone sums 2 x 34 + 2 = 70 friendly against 2 x 14 + 2 = 30 hostile,
  // in a middle column so that the rear and forward zones stay empty.
  void StrongWing(int nRow) {
    A().m_anSectorFriendly[nRow][5] = 34;
    A().m_anSectorHostile[nRow][5] = 14;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  ArmyAIField m_f;
};

TEST_F(ArmyAIStanceTest, StanceByDecisionModeAndValues) {
  struct {
    int mode;
    uint32_t previous;
    float share;
    bool strongLeft, strongRight;
    int temperament;
    uint32_t expected;
  } cases[] = {
      // Equal strong wings with a value above 0.6 press the right wing.
      {1, ARMY_STANCE_NONE, 0.7f, true, true, 1, ARMY_STANCE_PRESS_RIGHT},
      // In mode 4 an attack on the left cools the value (0.7 x 0.8 = 0.56) and warms the left
      // wing, so the left attack goes on rather than a press.
      {4, ARMY_STANCE_ATTACK_LEFT, 0.7f, true, false, 1, ARMY_STANCE_ATTACK_LEFT},
      {1, ARMY_STANCE_NONE, 0.7f, true, false, 1, ARMY_STANCE_PRESS_LEFT},
      // Above the attack threshold of the mode: everybody attacks.
      {1, ARMY_STANCE_NONE, 0.87f, false, false, 1, ARMY_STANCE_ATTACK_ALL},
      {2, ARMY_STANCE_NONE, 0.87f, false, false, 1, ARMY_STANCE_ATTACK_RIGHT},
      {4, ARMY_STANCE_NONE, 0.89f, false, false, 1, ARMY_STANCE_ATTACK_RIGHT},
      // No strong wing, even centre: the right wing attacks.
      {1, ARMY_STANCE_NONE, 0.7f, false, false, 1, ARMY_STANCE_ATTACK_RIGHT},
      // At or below the defend threshold the temperament decides.
      {1, ARMY_STANCE_NONE, 0.55f, false, false, 1, ARMY_STANCE_ATTACK_ALL},
      {1, ARMY_STANCE_NONE, 0.5f, false, false, 2, ARMY_STANCE_ATTACK_CENTRE},
      {0, ARMY_STANCE_NONE, 0.5f, false, false, 3, ARMY_STANCE_PRESS_RIGHT},
      {1, ARMY_STANCE_NONE, 0.5f, false, false, 4, ARMY_STANCE_PRESS_LEFT},
      {1, ARMY_STANCE_NONE, 0.5f, false, false, 5, ARMY_STANCE_DEFEND},
      {3, ARMY_STANCE_NONE, 0.7f, false, false, 2, ARMY_STANCE_ATTACK_CENTRE},
      {4, ARMY_STANCE_NONE, 0.21f, false, false, 2, ARMY_STANCE_ATTACK_RIGHT},
      // Hysteresis: a defending army values its chances lower, an attacking one higher.
      {1, ARMY_STANCE_DEFEND, 0.7f, false, false, 2, ARMY_STANCE_ATTACK_CENTRE},
      {1, ARMY_STANCE_ATTACK_ALL, 0.72f, false, false, 2, ARMY_STANCE_ATTACK_ALL},
      {1, ARMY_STANCE_NONE, 0.72f, false, false, 2, ARMY_STANCE_ATTACK_RIGHT},
      {1, ARMY_STANCE_PRESS_LEFT, 0.55f, false, false, 2, ARMY_STANCE_ATTACK_LEFT},
  };
  for (const auto& c : cases) {
    for (auto& row : A().m_anSectorFriendly)
      for (int32_t& v : row) v = 0;
    for (auto& row : A().m_anSectorHostile)
      for (int32_t& v : row) v = 0;
    if (c.strongLeft) StrongWing(0);
    if (c.strongRight) StrongWing(5);
    A().m_nDecisionMode = c.mode;
    A().m_dwStance = c.previous;
    A().m_fEngagedShare = c.share;
    A().m_nTemperament = c.temperament;
    const uint32_t s = c.mode == 0 || c.mode == 2 ? A().DecideStanceEarly() : A().ComputeStance();
    EXPECT_EQ(s, c.expected) << "mode " << c.mode << " share " << c.share << " previous "
                             << c.previous;
  }
}

TEST_F(ArmyAIStanceTest, SideFlagDefendsWhenWeakAndNoTargetMeansMopUp) {
  A().m_nDecisionMode = 3;
  A().m_bSideA = true;
  A().m_fEngagedShare = 0.9f;  // x 0.8 = 0.72, below the side's defend threshold 0.8
  EXPECT_EQ(A().ComputeStance(), ARMY_STANCE_DEFEND);

  A().m_bSideA = false;
  A().m_nDecisionMode = 1;
  A().m_fEngagedShare = 0.7f;
  m_f.Army(1).m_bHasFlags = false;  // no enemy flag and no enemy lord in the far band
  EXPECT_EQ(A().ComputeStance(), ARMY_STANCE_MOP_UP);
  // One enemy division left: the hunt begins before anything is drawn.
  m_f.Army(1).m_bHasFlags = true;
  m_f.Army(1).m_nLiveDivisionCount = 1;
  const int32_t draws = GetRandomDrawCount();
  EXPECT_EQ(A().ComputeStance(), ARMY_STANCE_MOP_UP);
  EXPECT_EQ(GetRandomDrawCount(), draws);
}

TEST_F(ArmyAIStanceTest, DrawsOnceForTheTimerAndOnceMoreWhenWeak) {
  A().m_nDecisionMode = 1;
  struct {
    float share;
    int32_t frame;
    int draws;
  } cases[] = {
      {0.7f, 0, 1},     // strong: the timer draw only
      {0.5f, 0, 2},     // weak: the timer draw and the weak-branch draw
      {0.5f, 5401, 1},  // weak but past 15 x 360 frames: the timer makes it bold
  };
  for (const auto& c : cases) {
    A().m_fEngagedShare = c.share;
    g_nBattleFrameCounter = c.frame;
    const int32_t before = GetRandomDrawCount();
    (void)A().ComputeStance();
    EXPECT_EQ(GetRandomDrawCount() - before, c.draws) << c.share << " " << c.frame;
  }
}

TEST_F(ArmyAIStanceTest, WaitingPlansDefendEarly) {
  A().m_nDecisionMode = 2;
  A().m_fEngagedShare = 0.87f;  // the full decision gives ATTACK_RIGHT
  struct {
    int plan;
    int32_t frame;
    bool engaged;
    uint32_t expected;
  } cases[] = {
      {133, 3600, true, ARMY_STANCE_DEFEND},   {133, 3601, false, ARMY_STANCE_DEFEND},
      {134, 7200, false, ARMY_STANCE_DEFEND},  {7, 100, false, ARMY_STANCE_ATTACK_RIGHT},
      {133, 7201, false, ARMY_STANCE_ATTACK_RIGHT},
  };
  for (const auto& c : cases) {
    A().m_nAIPlanID = c.plan;
    g_nBattleFrameCounter = c.frame;
    A().m_bEngaged = c.engaged;
    // Plans 133 and 134 lower the value (x 0.7, x 0.5) in the full decision as well.
    const uint32_t s = A().DecideStanceEarly();
    if (c.expected == ARMY_STANCE_DEFEND)
      EXPECT_EQ(s, ARMY_STANCE_DEFEND) << c.plan << " " << c.frame;
    else
      EXPECT_NE(s, ARMY_STANCE_DEFEND) << c.plan << " " << c.frame;
  }
  // Engaged between frames 3601 and 7200 the full decision runs.
  A().m_nAIPlanID = 7;
  g_nBattleFrameCounter = 5000;
  A().m_bEngaged = true;
  EXPECT_EQ(A().DecideStanceEarly(), ARMY_STANCE_ATTACK_RIGHT);
}

TEST_F(ArmyAIStanceTest, SideModesTurnToTheEnemyCountModeWhenAllAttack) {
  CDivision* d = m_f.AddDivision(0, 1, {600, 1200}, 0, 1);
  d->m_dwOrderFlags = DIV_FLAG_HOLD;
  A().m_nDecisionMode = 3;
  A().m_dwStance = ARMY_STANCE_ATTACK_LEFT;
  // A strong rear and forward band lift the value to about 1.19; the left attack cools it to
  // about 0.95, still above the attack threshold 0.88.
  A().m_fEngagedShare = 0.99f;
  A().m_anSectorFriendly[2][11] = 2000;
  A().m_anSectorFriendly[2][0] = 2000;
  A().DecideStance();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(A().m_nDecisionMode, 1);
  EXPECT_EQ(d->m_dwOrderFlags & DIV_FLAG_HOLD, 0u);

  // Already attacking everywhere: no reconsideration, the mode stays.
  A().m_nDecisionMode = 3;
  A().DecideStance();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(A().m_nDecisionMode, 3);
}

TEST_F(ArmyAIStanceTest, StanceKeepsTheFormationMaskOfTheLastStanceThatHasOne) {
  A().m_nDecisionMode = 1;
  A().m_fEngagedShare = 0.7f;
  StrongWing(0);
  A().DecideStance();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_PRESS_LEFT);
  EXPECT_EQ(A().m_dwStanceFormationMask, 0x40000u);
  A().m_dwStance = ARMY_STANCE_NONE;
  A().m_fEngagedShare = 0.99f;
  A().m_anSectorFriendly[0][5] = 0;
  A().DecideStance();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(A().m_dwStanceFormationMask, 0x40000u);
}

TEST_F(ArmyAIStanceTest, SideEdgeDriftHandsOverAtSixDivisions) {
  // Army 0 faces east: its side edges are the top and bottom of the field (y 0 and 2400).
  for (int n : {1, 2, 3, 4, 5}) m_f.AddDivision(0, n, {1000, 100}, 0, 0);
  m_f.AddDivision(0, 7, {1000, 2350}, 0, 0);   // slot 7 does not count
  m_f.AddDivision(0, 6, {1000, 1200}, 0, 0);   // in the middle
  A().m_nDecisionMode = 2;
  A().DetectSideEdgeDrift();
  EXPECT_EQ(A().m_nDecisionMode, 2);
  A().m_listDivisions.FindByNumber(6, false, false)->m_ptPosition = CPoint2i(1000, 2399);
  A().m_nDecisionMode = 1;
  A().DetectSideEdgeDrift();
  EXPECT_EQ(A().m_nDecisionMode, 1);
  A().m_nDecisionMode = 2;
  A().DetectSideEdgeDrift();
  EXPECT_EQ(A().m_nDecisionMode, 1);
}

TEST_F(ArmyAIStanceTest, ForwardBandRatioAndAdvanceTarget) {
  EXPECT_FLOAT_EQ(A().GetForwardBandRatio(), 99.0f);
  A().m_anSectorFriendly[3][9] = 100;  // 1.9 x 100
  A().m_anSectorHostile[4][10] = 95;
  EXPECT_FLOAT_EQ(A().GetForwardBandRatio(), 2.0f);
  // A weak forward band: the advance aims at the nearest enemy division of the strip.
  A().m_anSectorFriendly[3][9] = 0;
  m_f.Army(1).m_bHasFlags = false;
  m_f.AddDivision(1, 1, {2000, 300}, 0, 1);
  m_f.AddDivision(1, 2, {2000, 2000}, 0, 1);
  EXPECT_EQ(A().GetAdvanceTargetPoint(CPoint2i(400, 2100)), CPoint2i(2000, 2000));
  EXPECT_EQ(A().GetAdvanceTargetPoint(CPoint2i(400, 200)), CPoint2i(2000, 300));
  // No hostile strength ahead (ratio 99): the main target, here the enemy division nearest the
  // point.
  A().m_anSectorHostile[4][10] = 0;
  EXPECT_EQ(A().GetAdvanceTargetPoint(CPoint2i(400, 2100)), CPoint2i(2000, 2000));
  EXPECT_EQ(A().GetAdvanceTargetPoint(CPoint2i(1900, 600)), CPoint2i(2000, 300));
}

}  // namespace
