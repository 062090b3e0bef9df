#include <gtest/gtest.h>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormationList.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces east from (100, 1200) on its AI tick 4, with the own front in sector column c of
// row 5 and the enemy front in column 10: a front gap of 200 x (10 - c).
class ArmyAIPlanDispatchTest : public ::testing::Test {
 protected:
  ArmyAIPlanDispatchTest() {
    A().m_ptStart = CPoint2i(100, 1200);
    A().m_nAITickCount = 4;
    A().m_pArmyFormationList = &m_list;
    SetGap(1400);
  }
  ~ArmyAIPlanDispatchTest() override { m_list.Clear(true); }
  CArmy& A() { return m_f.Army(0); }

  void SetGap(int nGap) {
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r)
      for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
        A().m_anSectorFriendly[r][c] = 0;
        A().m_anSectorHostile[r][c] = 0;
      }
    A().m_anSectorFriendly[5][10 - nGap / 200] = 300;
    ASSERT_EQ(A().GetFrontGap(), nGap);
  }
  // A formation with slot s at (30 s, 20 s) for an army facing north.
  CArmyFormation* AddFormation(int32_t nID, int32_t nBaseLink, uint8_t nStage) {
    auto* f = new CArmyFormation(nID);
    f->m_nLinkedFromID = nBaseLink;
    f->m_bCustom = nStage;
    for (int s = 0; s < 12; ++s) f->m_aptSlotPos[s] = CPoint2i(30 * s, 20 * s);
    m_list.Add(f);
    return f;
  }
  CDivision* Own(int nNumber, const CPoint2i& pt = {300, 300}) {
    return m_f.AddDivision(0, nNumber, pt, 0, 1);
  }
  CDivision* Enemy(int nNumber, const CPoint2i& pt, int nType = 0) {
    return m_f.AddDivision(1, nNumber, pt, nType, 1);
  }
  CPoint2i SlotPoint(int nSlot) {
    return A().m_pArmyFormation->GetSlotPosition(nSlot, A().m_Facing, 1.0f) + A().m_ptStart +
           A().m_ptAdvanceOffset;
  }
  static bool Ordered(const CDivision* d) { return d->m_Order.GetType() != -1; }
  // The division is free again for the army: no order, no army marks.
  static void ClearOrder(CDivision* d) {
    d->m_Order = COrder();
    d->m_dwOrderFlags = 0;
    d->m_bOrderedByArmy = false;
    d->m_bOrdersDone = true;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CArmyFormationList m_list;
};

TEST_F(ArmyAIPlanDispatchTest, FlankDivisionsTogetherByStanceGroup) {
  A().m_pArmyFormation = AddFormation(5, -1, 0);
  A().m_nTemperament = 2;
  CDivision* d7 = Own(7);
  CDivision* d11 = Own(11);
  // With no enemy near, each marches on 1000 past its point, along the army facing (east).
  struct {
    uint32_t stance;
    int slot7, a7, b7, slot11, a11, b11;
  } cases[] = {
      {ARMY_STANCE_ATTACK_RIGHT, 3, -600, 100, 3, 0, 600},
      {ARMY_STANCE_ATTACK_ALL, 3, -600, 100, 3, 0, 600},
      {ARMY_STANCE_PRESS_LEFT, 2, 600, 100, 2, 0, 600},
      {ARMY_STANCE_ATTACK_CENTRE, 4, 0, 600, 8, 0, 600},
      {ARMY_STANCE_DEFEND, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ClearOrder(d7);
    ClearOrder(d11);
    A().m_dwStance = c.stance;
    A().FinishPlanStep();
    const CPoint2i march(1000, 0);
    EXPECT_EQ(d7->m_Order.GetTargetPoint(),
              SlotPoint(c.slot7) + A().RotateOffsetToFacing(c.a7, c.b7) + march)
        << c.stance;
    EXPECT_EQ(d11->m_Order.GetTargetPoint(),
              SlotPoint(c.slot11) + A().RotateOffsetToFacing(c.a11, c.b11) + march)
        << c.stance;
    EXPECT_EQ(d7->m_Order.GetType(), ORDER_ATTACK);
    EXPECT_EQ(d11->m_Order.GetType(), ORDER_ATTACK);
  }
}

TEST_F(ArmyAIPlanDispatchTest, FlankStepGates) {
  A().m_pArmyFormation = AddFormation(5, -1, 0);
  CDivision* d7 = Own(7);
  CDivision* d11 = Own(11);
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  // A wide gap: nothing, whatever the temperament.
  A().m_nTemperament = 3;
  SetGap(1600);
  A().FinishPlanStep();
  EXPECT_FALSE(Ordered(d7));
  // A calm temperament waits for the battle to be joined.
  SetGap(1400);
  A().m_nTemperament = 1;
  A().m_dEngagementLevel = 0.04;
  A().FinishPlanStep();
  EXPECT_FALSE(Ordered(d7));
  A().m_dEngagementLevel = 0.05;
  A().FinishPlanStep();
  EXPECT_TRUE(Ordered(d7));
  EXPECT_TRUE(Ordered(d11));
  // A charging division counts as absent: the other one goes on alone (temperament 1: 1000
  // ahead of the centre's slot 1).
  ClearOrder(d7);
  ClearOrder(d11);
  d7->m_dwOrderFlags = 0x100 | DIV_FLAG_HOLD;
  A().FinishPlanStep();
  EXPECT_FALSE(Ordered(d7));
  EXPECT_EQ(d11->m_Order.GetTargetPoint(),
            SlotPoint(1) + A().RotateOffsetToFacing(0, 1000) + CPoint2i(1000, 0));
  // Off the AI tick of the movers nothing is ordered.
  ClearOrder(d11);
  A().m_nAITickCount = 5;
  A().FinishPlanStep();
  EXPECT_FALSE(Ordered(d11));
}

TEST_F(ArmyAIPlanDispatchTest, LoneFlankDivisionKeepsItsInterceptTarget) {
  A().m_pArmyFormation = AddFormation(5, -1, 0);
  A().m_nTemperament = 3;
  A().m_dwStance = ARMY_STANCE_ATTACK_RIGHT;
  CDivision* d7 = Own(7);
  d7->m_bWithdrawn = true;
  CDivision* d11 = Own(11, {1000, 1200});
  d11->m_dwOrderFlags = DIV_GROUP_RIGHT | DIV_FLAG_HOLD;
  CDivision* strong = Enemy(1, {1500, 1200}, 2);
  A().FinishPlanStep();
  ASSERT_EQ(A().m_apInterceptTargets[0], strong);
  // 500 away: a charge at it.
  EXPECT_EQ(d11->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(d11->m_Order.GetTargetPoint(), strong->GetPosition());
  // A stronger one appears: the kept target stays; from 1200 away an attack.
  m_f.AddDivision(1, 2, {1300, 1300}, 2, 6);
  ClearOrder(d11);
  strong->m_ptPosition = CPoint2i(2200, 1200);
  A().FinishPlanStep();
  EXPECT_EQ(A().m_apInterceptTargets[0], strong);
  EXPECT_EQ(d11->m_Order.GetType(), ORDER_ATTACK);
  // The target is destroyed: it is dropped with the hold flag, and nothing is ordered.
  ClearOrder(d11);
  d11->m_dwOrderFlags = DIV_FLAG_HOLD | DIV_GROUP_RIGHT;
  strong->m_bWithdrawn = true;
  A().FinishPlanStep();
  EXPECT_EQ(A().m_apInterceptTargets[0], nullptr);
  EXPECT_EQ(d11->m_dwOrderFlags, static_cast<uint32_t>(DIV_GROUP_RIGHT));
  EXPECT_FALSE(Ordered(d11));
}

TEST_F(ArmyAIPlanDispatchTest, LoneFlankDivisionOfTemperamentTwoAttacksTheWingsStrongest) {
  A().m_pArmyFormation = AddFormation(5, -1, 0);
  A().m_nTemperament = 2;
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  CDivision* d7 = Own(7, {1000, 1200});
  d7->m_dwOrderFlags = DIV_FLAG_HOLD;
  // An enemy in the centre strip (rows 2-3: y 800..1599), 400 away: a charge.
  CDivision* e = Enemy(1, {1400, 1200});
  A().FinishPlanStep();
  EXPECT_EQ(d7->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(d7->m_Order.GetTargetPoint(), e->GetPosition());
}

// The decision step on a side-A army, whose plans run whatever the numbers.
class ArmyAIFormationPlanTest : public ArmyAIPlanDispatchTest {
 protected:
  ArmyAIFormationPlanTest() {
    A().m_bSideA = true;
    A().m_dwStance = ARMY_STANCE_NONE;
    A().m_nTemperament = 2;
    A().m_dEngagementLevel = 0.0;
    m_d7 = Own(7);
    m_d11 = Own(11);
  }
  CDivision* m_d7 = nullptr;
  CDivision* m_d11 = nullptr;
};

TEST_F(ArmyAIFormationPlanTest, FinalStageFormationsRunTheEntryOfTheirPlan) {
  // Each plan root with a final-stage formation (stage 4) that varies it through a stage-1
  // formation (a positive base link reaches the final-stage path).
  struct {
    int32_t root;
    int32_t expectedFormation;  // after the step
    int expectedStage;
  } cases[] = {
      {-994, -985, 0},  // not engaged, not active: to -985
      {103, 0, 0},      // gap 1400, not active: nothing
      {-990, 0, 0},     // no entry: only the flank divisions
  };
  for (const auto& c : cases) {
    m_list.Clear(true);
    AddFormation(c.root, -1, 0);
    AddFormation(900, c.root, 1);
    CArmyFormation* final = AddFormation(1000, 900, 4);
    AddFormation(-985, -1, 0);
    A().m_pArmyFormation = final;
    A().m_nPlanStage = 0;
    A().m_nReadyCountdown = 0;  // the gate answers true on the first counted call
    ClearOrder(m_d7);
    A().ExecuteFormationPlan();
    const int32_t id = A().m_pArmyFormation->m_nFormationID;
    EXPECT_EQ(id, c.expectedFormation ? c.expectedFormation : 1000) << c.root;
    EXPECT_EQ(A().m_nPlanStage, c.expectedStage) << c.root;
    EXPECT_TRUE(Ordered(m_d7)) << "the flank step follows every entry: " << c.root;
  }
}

TEST_F(ArmyAIFormationPlanTest, Plan103EngagedMovesTheStageAndLaterTicksTakeTheOtherPath) {
  AddFormation(103, -1, 0);
  CArmyFormation* final = AddFormation(1000, 103, 4);
  A().m_pArmyFormation = final;
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().m_dEngagementLevel = 0.5;
  A().ExecuteFormationPlan();
  // The entry moves the stage to 1; the centre's staged advance then finds the formation without
  // its kind bits, falls back to the base formation and moves on to stage 2.
  EXPECT_EQ(A().m_nPlanStage, 2);
  EXPECT_EQ(A().m_pArmyFormation->m_nFormationID, 103);
  // A negative stage ends the step at once.
  ClearOrder(m_d7);
  A().m_pArmyFormation = final;
  A().m_nPlanStage = -1;
  A().ExecuteFormationPlan();
  EXPECT_FALSE(Ordered(m_d7));
}

TEST_F(ArmyAIFormationPlanTest, ANotReadyPlanFormationWaitsAndANextStageIsTaken) {
  AddFormation(20, -1, 0);
  CArmyFormation* stage1 = AddFormation(1001, 20, 1);
  stage1->m_dwOrderTypes = 0x20000;
  CArmyFormation* stage2 = AddFormation(1002, 1001, 2);
  stage2->m_dwOrderTypes = 0x20000;
  A().m_pArmyFormation = stage1;
  // A division re-forming: not ready, nothing else.
  m_d11->m_nFormationCooldown = 5;
  A().ExecuteFormationPlan();
  EXPECT_EQ(A().m_pArmyFormation, stage1);
  EXPECT_FALSE(Ordered(m_d7));
  m_d11->m_nFormationCooldown = 0;
  // Ready: the stage that suits the stance's action bits.
  A().ExecuteFormationPlan();
  EXPECT_EQ(A().m_pArmyFormation, stage2);
  EXPECT_EQ(A().m_nFormationHoldTicks, 5);
}

TEST_F(ArmyAIFormationPlanTest, HandOverWhenTheArmyIsTooSmallOrAttacksAll) {
  A().m_bSideA = false;
  A().m_pArmyFormation = AddFormation(5, -1, 0);
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  for (int n = 1; n <= 5; ++n) Own(n);  // 7 divisions
  for (int n = 1; n <= 6; ++n) Enemy(n, {2000, 200 + 300 * n});
  A().ExecuteFormationPlan();
  EXPECT_TRUE(A().m_bFormationAdvanceStopped);
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_ATTACK_ALL) << "six enemies left: the general attack";

  // In stance ATTACK_ALL the hand-over comes first, whatever the numbers; with one enemy left
  // the stance resolves to the hunt.
  Own(6);
  for (CDivision* e : m_f.Army(1).m_listDivisions.m_lstDivisions) e->m_bWithdrawn = true;
  m_f.Army(1).m_listDivisions.m_lstDivisions.front()->m_bWithdrawn = false;
  A().m_bFormationAdvanceStopped = false;
  A().ExecuteFormationPlan();
  EXPECT_TRUE(A().m_bFormationAdvanceStopped);
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_MOP_UP);
}

TEST_F(ArmyAIFormationPlanTest, BattleTypeFormationsByVariant) {
  // Formation 32 runs the variant's plan selector outside Irda; another reserved formation hands
  // over to the stance logic; in Irda a battle-type formation only ends the step.
  struct {
    uint32_t variant;
    int32_t id;
    bool handOver;
  } cases[] = {{0u, 40, false},
               {GAMEFLAG_BRASK, 32, false},
               {GAMEFLAG_BRASK, 40, true},
               {GAMEFLAG_ULVO, 32, false},
               {GAMEFLAG_ULVO, 27, true}};
  for (const auto& c : cases) {
    ScopedGameFlags flags(c.variant);
    m_list.Clear(true);
    A().m_pArmyFormation = AddFormation(c.id, -1, 0);
    ClearOrder(m_d7);
    A().m_bFormationAdvanceStopped = false;
    A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
    A().ExecuteFormationPlan();
    EXPECT_EQ(Ordered(m_d7), !c.handOver) << c.variant << " " << c.id;
    EXPECT_EQ(A().m_bFormationAdvanceStopped, c.handOver) << c.variant << " " << c.id;
    EXPECT_EQ(A().m_dwStance, c.handOver ? ARMY_STANCE_MOP_UP : ARMY_STANCE_ATTACK_CENTRE);
  }
}

TEST_F(ArmyAIFormationPlanTest, ConditionPathChangesFormationUnlessHeld) {
  CArmyFormation* from = AddFormation(5, -1, 0);
  CArmyFormation* to = AddFormation(6, -1, 0);
  auto* cond = new CBattleConditionFormation();
  cond->m_nTargetFormationID = 6;
  from->AddCondition(cond);
  A().m_pArmyFormation = from;
  A().m_nFormationHoldTicks = 2;
  A().ExecuteFormationPlan();
  EXPECT_EQ(A().m_pArmyFormation, from);
  EXPECT_TRUE(Ordered(m_d7)) << "the common end runs";
  A().m_nFormationHoldTicks = 0;
  A().ExecuteFormationPlan();
  EXPECT_EQ(A().m_pArmyFormation, to);
}

}  // namespace
