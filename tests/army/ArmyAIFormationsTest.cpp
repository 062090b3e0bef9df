#include <gtest/gtest.h>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormationList.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces north from (1200, 2000) with formations 5 and 9 (each slot: behaviour DEFENSE
// and division formation 3 in 5, ATTACK and 4 in 9).
class ArmyAIFormationsTest : public ::testing::Test {
 protected:
  ArmyAIFormationsTest() : m_f(0.0f, 180.0f) {
    for (int id : {5, 9}) {
      auto* f = new CArmyFormation(id);
      for (int s = 0; s < 12; ++s) {
        f->m_aSlotInitBehaviour[s] = id == 5 ? ORDER_DEFENSE : ORDER_ATTACK;
        f->m_aSlotDivFormationID[s] = id == 5 ? 3 : 4;
      }
      m_list.Add(f);
    }
    A().m_pArmyFormationList = &m_list;
    A().m_ptStart = CPoint2i(1200, 2000);
  }
  ~ArmyAIFormationsTest() override { m_list.Clear(true); }
  CArmy& A() { return m_f.Army(0); }
  CArmyFormation* F(int id) { return m_list.FindByID(id); }
  CDivision* Add(int nDivID) { return m_f.AddDivision(0, nDivID, {1200, 1500}, 0, 1); }
  static bool Ordered(const CDivision* d) { return d->m_Order.GetType() != -1; }
  // The division was sent to start + offset + slot position with the slot's order.
  void ExpectSlotOrder(const CDivision* d, const CArmyFormation* f, const CPoint2i& base) {
    const int s = d->m_nDivID;
    EXPECT_EQ(d->m_Order.GetTargetPoint(), base + f->GetSlotPosition(s, A().m_Facing, 1.0f)) << s;
    EXPECT_EQ(d->m_Order.GetType(), f->m_aSlotInitBehaviour[s]);
    EXPECT_EQ(d->m_Order.m_nFormationID, f->m_aSlotDivFormationID[s]);
    EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(),
                    f->GetSlotOrientation(s, A().m_Facing).GetHeading());
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CArmyFormationList m_list;
};

TEST_F(ArmyAIFormationsTest, ChangeFormationOrdersTheSlotDivisions) {
  CDivision* lord = Add(0);
  CDivision* d2 = Add(2);
  CDivision* d7 = Add(7);
  CDivision* charging = Add(4);
  charging->m_dwOrderFlags = 0x1;
  CDivision* late = Add(12);
  d2->m_nFormationCooldown = 30;
  A().m_nFormationHoldTicks = 2;
  A().ChangeFormation(nullptr, true, true);
  EXPECT_EQ(A().m_nFormationHoldTicks, 2);
  EXPECT_EQ(A().m_pArmyFormation, nullptr);
  EXPECT_FALSE(Ordered(d2));

  // The advance offset across the facing (x for an army facing north) is kept and counts for
  // slots other than 0, 7 and 11; along the facing it is re-based on the reset anchor.
  A().m_ptAdvanceOffset = CPoint2i(250, -80);
  A().m_ptAdvanceKept = CPoint2i(0, -80);
  A().ChangeFormation(F(9), false, true);
  EXPECT_EQ(A().m_pArmyFormation, F(9));
  EXPECT_EQ(A().m_nFormationHoldTicks, 5);
  ExpectSlotOrder(lord, F(9), A().m_ptStart);
  ExpectSlotOrder(d7, F(9), A().m_ptStart);
  ExpectSlotOrder(d2, F(9), A().m_ptStart + CPoint2i(250, 0));
  EXPECT_EQ(A().m_ptAdvanceOffset, CPoint2i(250, 0));
  EXPECT_EQ(d2->m_nFormationCooldown, 0);
  EXPECT_TRUE(d2->m_bInFormation);
  EXPECT_FALSE(Ordered(charging)) << "a computer army leaves a charging division alone";
  EXPECT_FALSE(Ordered(late));
  A().ChangeFormation(F(5), true, true);
  ExpectSlotOrder(charging, F(5), A().m_ptStart + CPoint2i(250, 0));
  EXPECT_EQ(A().m_ptAdvanceKept, CPoint2i(0, 0)) << "anchor reset";
  EXPECT_EQ(A().m_ptPosition, A().m_ptStart);
}

TEST_F(ArmyAIFormationsTest, HumanArmyKeepsItsFixedSlotsAndOutsideTargetsStayPut) {
  A().m_Player.m_nControlType = 0;  // human
  CDivision* lord = Add(0);
  CDivision* d11 = Add(11);
  CDivision* d1 = Add(1);
  A().ChangeFormation(F(5), false, true);
  EXPECT_FALSE(Ordered(lord));
  EXPECT_FALSE(Ordered(d11));
  ExpectSlotOrder(d1, F(5), A().m_ptStart);
  EXPECT_EQ(A().m_pArmyFormation, F(5));
  // A slot beyond the field's edge: the division stays where it is with the slot's order.
  A().m_ptStart =
      CPoint2i(2400, 2400) - F(9)->GetSlotPosition(1, A().m_Facing, 1.0f) + CPoint2i(1, 0);
  A().ChangeFormation(F(9), false, true);
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), d1->GetPosition());
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_EQ(d1->m_Order.m_nFormationID, 4);
  // A weakened division carrying out an army order keeps it.
  d1->m_BattList.GetFirst()->m_nUnitCount = 0;  // every unit lost
  d1->m_bOrderedByArmy = true;
  d1->m_bOrdersDone = false;
  d1->m_Order = COrder();
  A().ChangeFormation(F(5), true, true);
  EXPECT_FALSE(Ordered(d1));
}

TEST_F(ArmyAIFormationsTest, MoveToFormationPlacesWithoutChangingAndRefusesUnknownIds) {
  CDivision* lord = Add(0);
  CDivision* d3 = Add(3);
  A().m_pArmyFormation = F(5);
  EXPECT_FALSE(A().MoveToFormation(77, CPoint2i(800, 800), COrientation(), true));
  EXPECT_FALSE(Ordered(d3));
  // Facing 90 more than the army's: the slots turned east around the point.
  EXPECT_TRUE(A().MoveToFormation(9, CPoint2i(800, 800), COrientation(4, 1), false));
  const COrientation east(4, 1);
  EXPECT_EQ(d3->m_Order.GetTargetPoint(),
            CPoint2i(800, 800) + F(9)->GetSlotPosition(3, east, 1.0f));
  EXPECT_FLOAT_EQ(d3->m_Order.m_Orientation.GetHeading(),
                  F(9)->GetSlotOrientation(3, east).GetHeading());
  EXPECT_FALSE(Ordered(lord));
  EXPECT_EQ(A().m_pArmyFormation, F(5));
  EXPECT_TRUE(A().MoveToFormation(9, CPoint2i(800, 800), COrientation(), true));
  EXPECT_TRUE(Ordered(lord));
  CDivList picked;
  picked.AddIfNotNull(nullptr);
  picked.AddIfNotNull(d3);
  EXPECT_EQ(picked.m_lstDivisions.size(), 1u);
}

TEST_F(ArmyAIFormationsTest, ReadinessGate) {
  // All divisions charging: nothing counts, so only the wait limit answers (after 5 calls).
  CDivision* ds[6];
  for (int i = 0; i < 6; ++i) {
    ds[i] = Add(i + 1);
    ds[i]->m_dwOrderFlags = DIV_FLAG_CHARGING;
    ds[i]->m_nInitialStrength = ds[i]->GetCombatStrength(true, true);
  }
  A().m_pArmyFormation = F(5);
  for (int call = 1; call <= 5; ++call) EXPECT_FALSE(A().IsFormationReady(5)) << call;
  EXPECT_TRUE(A().IsFormationReady(5));
  EXPECT_EQ(A().m_nFormationWaitTicks, 0);
  EXPECT_EQ(A().m_nReadyCountdown, 0) << "no division counted";

  // A division of any number re-forming: false, and the call does not count.
  CDivision* late = Add(15);
  late->m_nFormationCooldown = 3;
  EXPECT_FALSE(A().IsFormationReady(0));
  EXPECT_EQ(A().m_nFormationWaitTicks, 0);
  // A division that is gone, has left the field or has no fighting battalion left counts its
  // cooldown down no more: it does not hold the army back, and the call counts.
  for (int gone = 0; gone < 3; ++gone) {
    late->m_bWithdrawn = gone == 0;
    late->m_bInTheField = gone != 1;
    late->m_bHasActiveUnits = gone != 2;
    A().m_nFormationWaitTicks = 0;
    EXPECT_TRUE(A().IsFormationReady(0)) << "gone case " << gone;
  }
  late->m_bWithdrawn = false;
  late->m_bInTheField = late->m_bHasActiveUnits = true;
  late->m_nFormationCooldown = 0;

  // The first call that counts divisions answers true (the countdown starts at 0) and arms
  // the countdown.
  for (CDivision* d : ds) {
    d->m_dwOrderFlags = 0;
    d->m_bIdle = false;
  }
  EXPECT_TRUE(A().IsFormationReady(100));
  EXPECT_EQ(A().m_nReadyCountdown, 200);
  // Ratio 0.8 of a recorded formation: 4 of 5 in place fall short (0.8 in double precision lies
  // below the single-precision 0.8); 5 of 6 reach it.
  F(5)->m_fThresholdRatio = 0.8f;
  ds[5]->m_bWithdrawn = true;
  for (int i = 0; i < 4; ++i) ds[i]->m_bIdle = true;
  EXPECT_FALSE(A().IsFormationReady(100));
  EXPECT_EQ(A().m_nReadyCountdown, 199);
  EXPECT_EQ(A().m_nFormationWaitTicks, 1);
  ds[5]->m_bWithdrawn = false;
  ds[4]->m_bIdle = true;
  EXPECT_TRUE(A().IsFormationReady(100));
  EXPECT_EQ(A().m_nFormationWaitTicks, 0);
}

TEST_F(ArmyAIFormationsTest, VariantWalkEndsWithoutAVariant) {
  CDivision* d = Add(1);
  A().m_pArmyFormation = F(5);
  A().m_nFormationVariantSteps = 0;
  // Switched off: nothing.
  A().StepFormationVariant(true);
  EXPECT_EQ(A().m_nFormationVariantSteps, 0);
  // Switched on without a variant of formation 5: the walk ends.
  A().m_dwFlags |= 0x10;
  A().StepFormationVariant(true);
  EXPECT_EQ(A().m_dwFlags & 0x10, 0u);
  EXPECT_EQ(A().m_nFormationVariantSteps, -1);
  EXPECT_EQ(A().m_pArmyFormation, F(5));
  // and the army halts in it: the free division is held where it stands.
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(1200, 1500));
  EXPECT_EQ(A().m_nLastAdvanceDistance, 0);
}

TEST_F(ArmyAIFormationsTest, FormationChangesEndOnceTheBattleIsOn) {
  CDivision* d = Add(1);
  A().m_pArmyFormation = F(5);
  struct {
    bool sideA, sideB;
    int tick;
    double engagement;
    int expectedMode;
    bool stopped;
  } cases[] = {
      {false, true, 36, -1.0, 4, false}, {true, false, 36, -1.0, 3, false},
      // The hand-over reconsiders the stance, which puts the army in the enemy-count mode.
      {false, false, 36, -1.0, 1, true}, {false, true, 3, 0.5, 4, false},
      {false, false, 3, -1.0, 1, true},  // fewer than six divisions
  };
  for (const auto& c : cases) {
    A().m_bSideA = c.sideA;
    A().m_bSideB = c.sideB;
    A().m_nAITickCount = c.tick;
    A().m_dEngagementLevel = c.engagement;
    A().m_nDecisionMode = 2;
    A().m_bFormationAdvanceStopped = false;
    A().ExecuteFormationChanges();
    EXPECT_EQ(A().m_nDecisionMode, c.expectedMode) << c.tick;
    EXPECT_EQ(A().m_bFormationAdvanceStopped, c.stopped) << c.tick;
    EXPECT_FALSE(Ordered(d));
  }
}

}  // namespace
