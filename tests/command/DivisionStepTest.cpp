#include <gtest/gtest.h>

#include "army/Army.h"
#include "command/DivisionOrderFixture.h"

namespace {

// The step's action (type, target, heading, formation), as a started route step sets it.
void SetStep(CDivision* d, int nType, CPoint2i target, CDivFormation* f, int nHeading = 0) {
  d->m_Action.Set(__LINE__, __FILE__, nType, target, COrientation(360, nHeading));
  d->m_Action.m_pFormation = f;
}

// Open ground: every battalion to its slot around the step's target, with the battalion order
// type and attack permission of the step's type.
TEST_F(DivisionOrderTest, OpenGroundStepKeepsTheFormationSlots) {
  const struct {
    int nType;
    int nWantBattType;
    bool bWantCanAttack;
  } cases[] = {{ORDER_CHARGE, 4, true},          {ORDER_ATTACK, 2, true},
               {ORDER_MOVE, 256, true},          {ORDER_REGROUP, 32, true},
               {ORDER_STAND_GROUND, 2048, false}, {ORDER_RETREAT, 4096, false},
               {ORDER_DEFENSE, 8, true}};
  int nDivID = 1;
  for (const auto& c : cases) {
    CDivision* d = MakeDivision(nDivID++, 2, 10);
    d->m_Order.m_nType = c.nType;
    SetStep(d, c.nType, CPoint2i(3000, 3000), Formation(5));
    for (CBattalion* b : Battalions(d)) b->m_bCanAttack = !c.bWantCanAttack;
    EXPECT_TRUE(d->ExecuteStep(true));
    const CPoint2i slots[] = {CPoint2i(3000, 3000), CPoint2i(2875, 3000)};
    for (const CBattalion* b : Battalions(d)) {
      EXPECT_EQ(b->m_Order.GetType(), c.nWantBattType) << c.nType;
      EXPECT_EQ(b->m_Order.GetTargetPoint(), slots[b->m_nBattID]) << c.nType;
      EXPECT_EQ(b->m_bCanAttack, c.bWantCanAttack) << c.nType;
    }
  }
}

// A lone battalion goes to the step's target itself until it has finished on its slot point.
TEST_F(DivisionOrderTest, LoneBattalionGoesToTheTargetUntilItStandsInItsSlot) {
  Formation(5)->m_aSlotOffsets[0] = CPoint2i(0, 40);
  // Slot 0 at heading 90, x 1.25: (-50, 0).
  const CPoint2i slot(2950, 3000);
  const struct {
    bool bFinished;
    CPoint2i finishedAt;
    CPoint2i want;
  } cases[] = {{false, slot, CPoint2i(3000, 3000)},
               {true, CPoint2i(3000, 3000), CPoint2i(3000, 3000)},
               {true, slot, slot}};
  int nDivID = 1;
  for (const auto& c : cases) {
    CDivision* d = MakeDivision(nDivID++, 1, 10);
    CBattalion* b = Battalions(d)[0];
    b->m_bOrderComplete = c.bFinished;
    b->m_Action.SetTargetPoint(c.finishedAt, __LINE__, __FILE__);
    SetStep(d, ORDER_ATTACK, CPoint2i(3000, 3000), Formation(5), 90);
    (void)d->ExecuteStep(true);
    EXPECT_EQ(b->m_Order.GetTargetPoint(), c.want) << c.bFinished;
    EXPECT_EQ(b->m_Order.m_Orientation.GetHeading(), 90.0f);
  }
}

TEST_F(DivisionOrderTest, SmallBattalionsStandCloserToTheCentre) {
  Formation(6)->m_aSlotOffsets[1] = CPoint2i(100, 0);
  const struct {
    int nType;
    int nUnits;
    CPoint2i want;
  } cases[] = {{0, 4, CPoint2i(50, 0)}, {0, 8, CPoint2i(100, 0)}, {4, 4, CPoint2i(100, 0)}};
  int nDivID = 1;
  for (const auto& c : cases) {
    CDivision* d = m_forces.AddDivision(nDivID++);
    const CBattalion* b = m_forces.AddBattalion(d, 1, c.nType, c.nUnits);
    EXPECT_EQ(d->GetBattalionSlotOffset(b, COrientation(), Formation(6)), c.want) << c.nUnits;
  }
}

TEST_F(DivisionOrderTest, SideOffsetPoints) {
  const struct {
    int nSide;
    int nUnits;
    bool bBlocked;
    int nHeading;
    bool bFlip;
    CPoint2i want;
  } cases[] = {
      {2, 30, false, 0, false, CPoint2i(1140, 1000)}, {2, 30, true, 0, false, CPoint2i(1100, 1000)},
      {0, 10, false, 0, false, CPoint2i(1000, 930)},  {0, 10, false, 0, true, CPoint2i(1000, 1070)},
      {3, 10, false, 0, true, CPoint2i(1000, 930)},   {1, 10, false, 0, false, CPoint2i(930, 1000)},
      {0, 10, false, 90, false, CPoint2i(1070, 1000)},
  };
  CDivision* d = m_forces.AddDivision(1);
  for (const auto& c : cases) {
    d->m_bRouteBlocked = c.bBlocked;
    EXPECT_EQ(d->GetSideOffsetPoint(CPoint2i(1000, 1000), c.nSide, c.nUnits,
                                    COrientation(360, c.nHeading), c.bFlip),
              c.want)
        << c.nSide << " " << c.nHeading;
  }
}

// Broken ground (here: too few units to march in formation): the battalions go to the four
// side points of the target instead of formation slots; one that is nearer to its point for the
// next step goes there at once and is marked stuck.
TEST_F(DivisionOrderTest, BrokenGroundStepSendsBattalionsToTheSides) {
  CDivision* d = MakeDivision(1, 4, 1);
  ASSERT_FALSE(d->IsOnOpenGround());
  SetStep(d, ORDER_ATTACK, CPoint2i(3000, 3000), Formation(5));
  (void)d->ExecuteStep(true);
  // An attack gives its side points flipped: side 0 behind, side 3 ahead.
  const CPoint2i sides[] = {CPoint2i(3000, 3007), CPoint2i(2993, 3000), CPoint2i(3007, 3000),
                            CPoint2i(3000, 2993)};
  for (const CBattalion* b : Battalions(d)) {
    EXPECT_EQ(b->m_Order.GetType(), 2);
    EXPECT_EQ(b->m_Order.GetTargetPoint(), sides[b->m_nBattID]) << b->m_nBattID;
    EXPECT_TRUE(b->m_bCanAttack);
    EXPECT_FALSE(b->m_bStuck);
  }

  d->m_StepList.AddTail(NewOrder(ORDER_ATTACK, CPoint2i(3000, 2000)));
  Battalions(d)[2]->m_ptPosition = CPoint2i(3007, 2000);
  (void)d->ExecuteStep(true);
  for (const CBattalion* b : Battalions(d)) {
    const bool bAhead = b->m_nBattID == 2;
    EXPECT_EQ(b->m_Order.GetTargetPoint(),
              bAhead ? CPoint2i(3007, 2000) : sides[b->m_nBattID]);
    EXPECT_EQ(b->m_bStuck, bAhead);
  }
}

// A castle defender's division aiming at a structure sends every battalion to its own current
// target with the type word of the step.
TEST_F(DivisionOrderTest, DefenderAtAStructureAttacksWithAll) {
  CDivision* d = MakeDivision(1, 4, 10);
  m_forces.Army()->m_bIsCastleDefender = true;
  d->m_dwStateFlags |= 0x10;
  std::vector<CBattalion*> b = Battalions(d);
  for (CBattalion* x : b)
    x->m_Order.SetTargetPoint(CPoint2i(100 * x->m_nBattID, 500), __LINE__, __FILE__);
  SetStep(d, 4, CPoint2i(3000, 3000), Formation(5));
  (void)d->ExecuteStep(true);
  const int want[] = {8, 2, 2, 8};
  for (const CBattalion* x : b) {
    EXPECT_EQ(x->m_Order.GetType(), want[x->m_nBattID]);
    EXPECT_EQ(x->m_Order.GetTargetPoint(), CPoint2i(100 * x->m_nBattID, 500));
    EXPECT_TRUE(x->m_bCanAttack);
    EXPECT_TRUE(x->m_bStuck);
  }
}

}  // namespace
