/*
 * Drives CArmy's AI step through chosen tick counts and checks what it leaves behind on the
 * armies, their divisions and the field. The tick count picks the work: 1 sets an army up, 4, 8
 * and 12 reach the survey stages, and 5 stops before them. Most tests therefore write the state a
 * stage reads, set the tick and call RunAIMain; the front columns, the retreat decision and the
 * in-field share are called directly. Table-driven cases reuse one army, so each pass must rewrite
 * the fields the previous pass may have changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"

namespace {

// Two computer armies (0 faces east, 1 west) on the bare field with empty sector tables.
class ArmyAIMainTest : public ::testing::Test {
 protected:
  // Both armies get the same known start, so a test only writes what it varies. The popup flag is
  // a static of CArmy and outlives the fixture: left set by an earlier test, it would suppress the
  // popup here. Seeding stream 0 makes its draws repeatable.
  ArmyAIMainTest() {
    for (int i = 0; i < 2; ++i) {
      CArmy& a = m_f.Army(i);
      a.m_Player.m_nControlType = 1;
      a.m_nLiveDivisionCount = 3;
      a.m_MoraleDrum.Init(&a);
      for (auto& row : a.m_anSectorFriendly)
        for (int32_t& v : row) v = 0;
      for (auto& row : a.m_anSectorHostile)
        for (int32_t& v : row) v = 0;
    }
    SeedRandomStream(0, 11);
    CArmy::s_bBattleCountPopupShown = false;
  }
  CArmy& A() { return m_f.Army(0); }
  CArmy& E() { return m_f.Army(1); }
  int CountPopups(const CArmy& a, int nMsgID) const {
    int n = 0;
    for (const CPopupMsgDataSet* p : a.m_listPopupMsgs.m_lstMsgs) n += p->m_nMsgID == nMsgID;
    return n;
  }
  // Declaration order matters: the flags and the frame counter are in place before the field is
  // built, and are destroyed after it.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  ArmyAIField m_f;
};

TEST_F(ArmyAIMainTest, FirstTickSetsAComputerArmyUp) {
  CDivision* d = m_f.AddDivision(0, 2, {600, 1200}, 0, 1);
  CArmyFormation formation(5);
  // Every slot gets the same order, so the expected order does not depend on which slot the
  // division falls into.
  for (int s = 0; s < 12; ++s) formation.m_aSlotInitBehaviour[s] = ORDER_DEFENSE;
  A().m_pArmyFormation = &formation;
  A().m_nAITickCount = 1;
  // Starts above zero so that the reset to 0 checked below is visible.
  A().m_nFormationHoldTicks = 9;
  A().RunAIMain();
  EXPECT_GE(A().m_nEngageGapThreshold, 1200);
  EXPECT_LE(A().m_nEngageGapThreshold, 2200);
  EXPECT_GE(A().m_nAdvanceDelay, 10);
  EXPECT_LE(A().m_nAdvanceDelay, 30);
  EXPECT_EQ(A().m_nFormationHoldTicks, 0);
  EXPECT_EQ(A().m_nDecisionMode, 2);
  EXPECT_NE(A().m_dwStance, ARMY_STANCE_NONE);
  // The advance by distance 0 re-orders the division where it stands, with its slot's order.
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(600, 1200));
  EXPECT_EQ(d->m_Order.GetType(), ORDER_DEFENSE);
  // The formation is a local and dies before the fixture's army, so the pointer must not outlive
  // this test.
  A().m_pArmyFormation = nullptr;

  // With the formation-changes switch a computer army starts with formation changes.
  ScopedGameFlags flags{GAMEFLAG_BRASK | 0x2};
  E().m_nAITickCount = 1;
  E().RunAIMain();
  EXPECT_EQ(E().m_nDecisionMode, 0);
}

TEST_F(ArmyAIMainTest, BattleCountPopupOncePerRun) {
  m_f.Field().m_nBattleCountFirst = 16;
  m_f.Field().m_nBattleCountSecond = 10;
  for (int i = 0; i < 2; ++i) {
    m_f.Army(i).m_Player.m_nControlType = 0;  // human: only the survey stages run
    m_f.Army(i).m_nAITickCount = 4;
  }
  A().RunAIMain();
  EXPECT_EQ(CountPopups(A(), 52), 0);  // a lead of 6 is not enough
  // The lead is now 17 - 10 = 7, the smallest whole lead above the 6 that was refused.
  m_f.Field().m_nBattleCountFirst = 17;
  A().m_nAITickCount = 8;
  A().RunAIMain();
  EXPECT_EQ(CountPopups(A(), 52), 1);
  A().m_nAITickCount = 12;
  A().RunAIMain();
  E().RunAIMain();
  EXPECT_EQ(CountPopups(A(), 52), 1);
  EXPECT_EQ(CountPopups(E(), 52), 0);
  // Another battle in the same run does not show it again.
  ArmyAIField other;
  // A new field has new armies with their own message lists, so only the static flag carries over
  // from the first battle.
  other.Field().m_nBattleCountFirst = 100;
  other.Army(0).m_Player.m_nControlType = 0;
  other.Army(0).m_nAITickCount = 4;
  other.Army(0).RunAIMain();
  EXPECT_EQ(CountPopups(other.Army(0), 52), 0);
}

TEST_F(ArmyAIMainTest, DrumBeatsByModeAndDivisionValue) {
  CDivision* d = m_f.AddDivision(0, 2, {600, 1200}, 0, 3);
  struct {
    int mode;
    int value;
    bool engaged;
    int beats;
  } cases[] = {
      {0, 3000, true, 1}, {0, 1000, false, 0}, {1, 2100, true, 1}, {1, 2300, true, 0},
      {2, 1000, true, 2}, {2, 2000, true, 1},  {2, 1000, false, 0},
  };
  for (const auto& c : cases) {
    // The use count is compared exactly, so each case has to start from a fresh drum. The limit of
    // 10 stays above the highest expected count, 2, and so cannot cut a case short.
    A().m_MoraleDrum.Init(&A());
    A().m_MoraleDrum.m_nUseLimit = 10;
    A().m_MoraleDrum.m_nMode = c.mode;
    A().m_bEngaged = c.engaged;
    A().m_nDecisionMode = 1;
    A().m_nAITickCount = 4;
    d->m_nMorale = c.value;
    A().RunAIMain();
    EXPECT_EQ(A().m_MoraleDrum.m_nUseCount, c.beats) << c.mode << " " << c.value;
  }
}

TEST_F(ArmyAIMainTest, FrontColumns) {
  A().UpdateFrontColumns();
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) EXPECT_EQ(A().m_anFrontColumns[r], 2) << r;

  // Row 2 meets the enemy at column 6 and in strength at column 8; the friendly columns of
  // the rows are 0, 7, 5 (9 lies beyond the strong enemy), 3, 9 and 0.
  A().m_anSectorHostile[2][6] = 400;
  A().m_anSectorHostile[2][8] = 6000;
  A().m_anSectorFriendly[1][7] = 500;
  // Row 2 has friendly values in columns 3, 5 and 9; with 9 ruled out, the further forward of the
  // other two, 5, is expected.
  A().m_anSectorFriendly[2][3] = 500;
  A().m_anSectorFriendly[2][5] = 500;
  A().m_anSectorFriendly[2][9] = 500;
  A().m_anSectorFriendly[3][3] = 500;
  A().m_anSectorFriendly[4][9] = 500;
  struct {
    uint32_t stance;
    // Needs one entry for each sector row, because the loop below indexes it without a bounds
    // check.
    std::vector<int> front;
  } cases[] = {
      {ARMY_STANCE_ATTACK_ALL, {7, 7, 5, 7, 9, 9}},
      // Attacking one wing, a row keeps its own friendly column when it has one.
      {ARMY_STANCE_ATTACK_LEFT, {7, 7, 5, 3, 9, 9}},
      {ARMY_STANCE_ATTACK_RIGHT, {7, 7, 5, 3, 9, 9}},
  };
  for (const auto& c : cases) {
    A().m_dwStance = c.stance;
    A().UpdateFrontColumns();
    CRect2i line;
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
      EXPECT_EQ(A().m_anFrontColumns[r], c.front[r]) << c.stance << " row " << r;
      line = line.GetUnion(A().m_aSectorRects[r * ARMY_SECTOR_COLUMNS + c.front[r]]);
    }
    // Zone 9 must be the bounding box of the front line, one sector per row. Sector rects are
    // stored row by row, so row 2, column 5 is at 2 * ARMY_SECTOR_COLUMNS + 5.
    const CRect2i& z = A().m_aZoneRects[9];
    EXPECT_EQ(z.m_nLeft, line.m_nLeft);
    EXPECT_EQ(z.m_nTop, line.m_nTop);
    EXPECT_EQ(z.m_nRight, line.m_nRight);
    EXPECT_EQ(z.m_nBottom, line.m_nBottom);
  }
}

TEST_F(ArmyAIMainTest, DefeatByEndConditions) {
  CDivision* d = m_f.AddDivision(0, 1, {600, 1200}, 0, 1);
  CPerson general;
  // Must match the ID recorded in the end conditions below; that match ties the 0x40 cases to this
  // division.
  general.m_nID = 901;
  d->m_pGeneral = &general;
  struct {
    uint32_t flags;
    int live;
    bool generalsDivisionGone;
    int frameLimit;
    bool enemyRouted;
    bool defeated;
  } cases[] = {
      {0x2, 0, false, -1, false, true},
      {0x2, 1, false, -1, false, false},
      // The flag and division test alone applies when 0x40 is set too.
      {0x2 | 0x40, 1, true, -1, false, false},
      {0x40, 1, true, -1, false, true},
      {0x40, 1, false, -1, false, false},
      {0x4, 1, false, 3, false, true},
      {0x4, 1, false, 3, true, false},
      {0x4, 1, false, 5, false, false},
      {0x1 | 0x2, 0, false, -1, false, false},  // the conditions are off
  };
  for (const auto& c : cases) {
    A().m_bDefeated = false;
    A().m_nVictorArmyID = -1;
    // Replacing the whole object also empties the recorded IDs, so 901 is listed once per case
    // instead of piling up.
    A().m_BattleEndConditions = CBattleEndConditions();
    A().m_BattleEndConditions.m_dwFlags = c.flags;
    A().m_BattleEndConditions.m_nFrameLimit = c.frameLimit;
    A().m_BattleEndConditions.m_lstRecordedIDs.AddTail(901);
    A().m_nLiveDivisionCount = c.live;
    d->m_bWithdrawn = c.generalsDivisionGone;
    E().m_bNoActiveDivisions = c.enemyRouted;
    // With the tick at 5, a frame limit of 3 brings defeat and a limit of 5 does not.
    A().m_nAITickCount = 5;  // a tick that runs only the stages before the survey
    A().RunAIMain();
    EXPECT_EQ(A().m_bDefeated, c.defeated) << std::hex << c.flags << " " << c.live;
    EXPECT_EQ(A().m_nVictorArmyID, c.defeated ? 1 : -1) << std::hex << c.flags;
  }
}

TEST_F(ArmyAIMainTest, OwnWinSendsEveryEnemyIntoRetreat) {
  CDivision* e = m_f.AddDivision(1, 1, {1800, 1200}, 0, 1);
  A().m_BattleEndConditions.m_dwFlags = 0x40;
  A().m_bObjectiveReached = true;
  A().m_nAITickCount = 5;
  // Only army 0 runs, so the defeat, the victor and the retreat order found on army 1 are all
  // written from its opponent's step.
  A().RunAIMain();
  EXPECT_TRUE(A().m_bEnemyForcedToRetreat);
  EXPECT_FALSE(A().m_bDefeated);
  EXPECT_TRUE(E().m_bDefeated);
  EXPECT_EQ(E().m_nVictorArmyID, 0);
  EXPECT_TRUE(E().m_bRetreatOrdered);
  EXPECT_EQ(e->m_Order.GetType(), ORDER_RETREAT);
}

TEST_F(ArmyAIMainTest, RetreatDecision) {
  struct {
    int32_t frame;
    float share;
    double ratio;
    bool sideA;
    bool retreat;
    bool ordered;
  } cases[] = {
      {1500, 0.04f, 1.0, false, true, false},  // the main step orders it
      {1500, 0.2f, 1.0, false, true, true},
      {1500, 0.25f, 1.0, false, false, false},
      {1499, 0.04f, 1.0, false, false, false},
      {1500, 0.04f, 1.3, false, false, false},
      {1500, 0.04f, 1.0, true, false, false},
  };
  for (const auto& c : cases) {
    g_nBattleFrameCounter = c.frame;
    // ShouldRetreat sets this flag itself in the 0.2 case. Left set, it would make the later cases
    // answer false whatever their own values say.
    A().m_bRetreatOrdered = false;
    A().m_bEngaged = true;
    A().m_fEngagedShare = c.share;
    A().m_dTargetStrengthRatio = c.ratio;
    A().m_bSideA = c.sideA;
    EXPECT_EQ(A().ShouldRetreat(), c.retreat) << c.frame << " " << c.share;
    EXPECT_EQ(A().m_bRetreatOrdered, c.ordered) << c.frame << " " << c.share;
  }
  // Once ordered, the army does not decide again.
  g_nBattleFrameCounter = 2000;
  // Together with the ratio of 1.0 and the engaged flag left by the last case, these values would
  // give a retreat; the flag alone turns the answer to false.
  A().m_fEngagedShare = 0.04f;
  A().m_bSideA = false;
  A().m_bRetreatOrdered = true;
  EXPECT_FALSE(A().ShouldRetreat());
}

// The share is the in-field sum over the total plus 1, which keeps an army without divisions from
// dividing by zero. Two divisions of 3 give 6 / 7, and one out of the field gives 3 / 7. The
// comparison is strict: 3 / 7 is not below itself, but is below 0.43.
TEST_F(ArmyAIMainTest, InFieldShare) {
  EXPECT_TRUE(A().IsInFieldShareBelow(0.5));  // 0 / 1
  CDivision* a = m_f.AddDivision(0, 1, {600, 1200}, 0, 3);
  CDivision* b = m_f.AddDivision(0, 2, {600, 1400}, 0, 3);
  EXPECT_FALSE(A().IsInFieldShareBelow(0.5));  // 6 / 7
  b->m_bInTheField = false;
  EXPECT_FALSE(A().IsInFieldShareBelow(3.0 / 7.0));  // 3 / 7
  EXPECT_TRUE(A().IsInFieldShareBelow(0.43));
  a->m_bInTheField = false;
  EXPECT_TRUE(A().IsInFieldShareBelow(0.01));
}

}  // namespace
