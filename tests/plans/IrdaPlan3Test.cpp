#include <cmath>

#include "IrdaPlanFixture.h"

namespace {

class IrdaPlan3Test : public IrdaPlanTest {
 protected:
  CDivision* OwnInColumn(int n) { return Own(n, {1000 + 10 * n, SlotY(n)}); }
  // A flank group's slot move that met no enemy within 400: from the slot point moved by (v, v),
  // `near` further along the army facing turned by the heading.
  void ExpectSlotMove(int n, int nSlot, int v, int nNear, int nHeading, int nType) {
    const double rad = (90.0 + nHeading) * M_PI / 180.0;
    const CPoint2i expected(kSlotX + v + static_cast<int>(std::lround(nNear * std::sin(rad))),
                            SlotY(nSlot) + v - static_cast<int>(std::lround(nNear * std::cos(rad))));
    const SIrdaOrder o = OrderOf(n);
    EXPECT_EQ(o.nType, nType) << "division " << n;
    EXPECT_LE(std::abs(o.ptTarget.m_nX - expected.m_nX), 1) << "division " << n;
    EXPECT_LE(std::abs(o.ptTarget.m_nY - expected.m_nY), 1) << "division " << n;
    EXPECT_EQ(o.nHold, 50) << "division " << n;
  }
};

TEST_F(IrdaPlan3Test, AttackCentreSendsTheAssaultAtTheTargetAndTheWingsToTheirSlots) {
  CDivision* target = Enemy(2, {6000, 3000});
  Own(1, {5600, 3000});  // 400 from the target: a charge
  Own(4, {5800, 3000});  // 200: an attack
  Own(8, {5500, 3000});  // 500: stands at the target
  for (int n : {2, 3, 5, 6, 9, 10}) OwnInColumn(n);
  for (int n : {0, 7, 11}) Own(n, {500, SlotY(n)});
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().ExecuteIrdaPlanType3();
  ExpectAttack(1, target, ORDER_CHARGE);
  ExpectAttack(4, target, ORDER_ATTACK);
  ExpectStandNear(8, target->GetPosition());
  // Front group 3, 6, 10 and rear group 2, 5, 9 in ascending x, the first offset by -150.
  ExpectSlotMove(3, 3, -150, 100, 1, ORDER_STAND_GROUND);
  ExpectSlotMove(6, 6, -100, 100, 2, ORDER_STAND_GROUND);
  ExpectSlotMove(10, 10, -100, 200, 0, ORDER_STAND_GROUND);
  ExpectSlotMove(2, 2, -150, 100, 7, ORDER_STAND_GROUND);
  ExpectSlotMove(5, 5, -100, 100, 6, ORDER_STAND_GROUND);
  ExpectSlotMove(9, 9, -100, 200, 0, ORDER_STAND_GROUND);
  for (int n : {0, 7, 11}) ExpectNone(n);
}

TEST_F(IrdaPlan3Test, StanceFourRuleByDistanceAndFitness) {
  struct {
    int nDistance;
    int nFatigue;
    int nType;  // -2: stands at the target
  } cases[] = {{500, 0, -2},    {499, 0, ORDER_CHARGE}, {201, 0, ORDER_CHARGE},
               {200, 0, ORDER_ATTACK}, {300, 6000, ORDER_ATTACK}};
  for (const auto& c : cases) {
    IrdaPlanField f;
    CDivision* target = f.Enemy(2, {6000, 3000});
    f.Own(1, {6000 - c.nDistance, 3000})->m_nFatigue = c.nFatigue;
    f.A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
    f.A().ExecuteIrdaPlanType3();
    SCOPED_TRACE(c.nDistance);
    if (c.nType == -2)
      f.ExpectStandNear(1, target->GetPosition());
    else
      f.ExpectAttack(1, target, c.nType);
  }
}

TEST_F(IrdaPlan3Test, ALoneAssaultDivisionTakesTwoAndTheWingsCloseUp) {
  // Stance 4 with only 4 of 1, 4, 8: 5 and 6 join it; the rear group 2, 9 takes slots 2 and 5,
  // the front group 3, 10 slots 3 and 6.
  for (int n : {2, 3, 4, 5, 6, 9, 10}) OwnInColumn(n);
  CDivision* target = Enemy(2, {6000, 3000});
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().ExecuteIrdaPlanType3();
  for (int n : {4, 5, 6}) ExpectStandNear(n, target->GetPosition());
  ExpectSlotMove(2, 2, -150, 100, 7, ORDER_STAND_GROUND);
  ExpectSlotMove(9, 5, -100, 100, 6, ORDER_STAND_GROUND);
  ExpectSlotMove(3, 3, -150, 100, 1, ORDER_STAND_GROUND);
  ExpectSlotMove(10, 6, -100, 100, 2, ORDER_STAND_GROUND);
}

TEST_F(IrdaPlan3Test, WithoutATargetNoDivisionIsOrdered) {
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  Enemy(1, {9000, 1000});
  Enemy(3, {9000, 5000});
  for (uint32_t stance : {ARMY_STANCE_NONE, ARMY_STANCE_ATTACK_CENTRE}) {
    A().m_dwStance = stance;
    A().ExecuteIrdaPlanType3();
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) ExpectNone(n);
  }
}

TEST_F(IrdaPlan3Test, MopUpHandsTheStepToTheHuntAndGivesNoPlanOrder) {
  // One enemy left: every division hunts it by its own order; the plan adds no army order.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  CDivision* last = Enemy(2, {9000, 3000});
  A().m_dwStance = ARMY_STANCE_MOP_UP;
  A().ExecuteIrdaPlanType3();
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
    EXPECT_EQ(m_own[n]->m_pTargetDivision, last) << n;
    EXPECT_FALSE(m_own[n]->m_bOrderedByArmy) << n;
  }
}

TEST_F(IrdaPlan3Test, WingRuleStopsAtAWaypointBeyondTheFlankAndABegunAttackPullsTheMiddleIn) {
  // Stance 64 (rear target, c = 5000), the army facing east (index 1): a division with y above
  // 5000 and x more than 250 short of the target's stands at (target x, 4000).
  CDivision* target = Enemy(1, {6000, 1000});
  Own(2, {5000, 5500});  // beyond the flank: the waypoint
  Own(5, {5800, 1200});  // sent at the target, close enough to charge
  Own(9, {6500, 5500});  // not short of the target's x: sent at it, too far to charge
  for (int n : {1, 4, 8, 3, 6, 10}) OwnInColumn(n);
  A().m_dwStance = ARMY_STANCE_ATTACK_LEFT;
  A().ExecuteIrdaPlanType3();
  ExpectStandNear(2, {6000, 4000});
  ExpectAttack(5, target, ORDER_CHARGE);
  ExpectAttack(9, target, ORDER_ATTACK);
  // The attack has begun: the middle group's first takes slot 1, the other two go at the target.
  ExpectSlotMove(1, 1, -100, 100, 0, ORDER_STAND_GROUND);
  ExpectAttack(4, target, ORDER_ATTACK);
  ExpectAttack(8, target, ORDER_ATTACK);
  // The front group's first move is offset by -100 in this stance.
  ExpectSlotMove(3, 3, -100, 100, 1, ORDER_STAND_GROUND);
  ExpectSlotMove(6, 6, -100, 100, 2, ORDER_STAND_GROUND);
  ExpectSlotMove(10, 10, -100, 200, 0, ORDER_STAND_GROUND);
}

TEST_F(IrdaPlan3Test, WithoutABegunAttackTheMiddleGroupTakesItsSlots) {
  Enemy(1, {6000, 1000});
  for (int n : {2, 5, 9}) Own(n, {5000 - 10 * n, 5500});  // all beyond the flank
  for (int n : {1, 4, 8}) OwnInColumn(n);
  A().m_dwStance = ARMY_STANCE_PRESS_LEFT;
  A().ExecuteIrdaPlanType3();
  // Stance 256 (c = 6000): y 5500 is not above 6000, so every one is sent at the target.
  for (int n : {2, 5, 9}) EXPECT_EQ(OrderOf(n).nHold, 100);
  // Stance 64 (c = 5000): all stand at the waypoint and the middle group keeps its slots.
  IrdaPlanField f;
  f.Enemy(1, {6000, 1000});
  for (int n : {2, 5, 9}) f.Own(n, {5000 - 10 * n, 5500});
  for (int n : {1, 4, 8}) f.Own(n, {1000 + 10 * n, IrdaPlanField::SlotY(n)});
  f.A().m_dwStance = ARMY_STANCE_ATTACK_LEFT;
  f.A().ExecuteIrdaPlanType3();
  for (int n : {2, 5, 9}) f.ExpectStandNear(n, {6000, 4000});
  const int v = -100;
  for (const auto& m : {std::pair{1, 0}, std::pair{4, 1}, std::pair{8, 2}}) {
    const int n = m.first;
    const SIrdaOrder o = f.OrderOf(n);
    EXPECT_EQ(o.nHold, 50) << n;
    EXPECT_EQ(o.nType, n == 8 ? ORDER_ATTACK : ORDER_STAND_GROUND) << n;
    EXPECT_EQ(o.ptTarget,
              CPoint2i(kSlotX + v + (n == 8 ? 200 : 100), IrdaPlanField::SlotY(n) + v))
        << n;
  }
}

TEST_F(IrdaPlan3Test, DefendSharesTheFreeDivisionsAndTheMiddleJoinsABegunAttack) {
  CDivision* target = Enemy(2, {5000, 3000});
  const struct {
    int n, x;
  } near[] = {{4, 4600}, {5, 4650}, {6, 4700}, {8, 4750}, {9, 4800}, {1, 4550}};
  for (const auto& m : near) Own(m.n, {m.x, 3000});
  Own(2, {1000, 1600});
  for (int n : {0, 7, 11}) Own(n, {500, SlotY(n)});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().ExecuteIrdaPlanType3();
  ExpectAttack(1, target, ORDER_CHARGE);
  ExpectStandNear(2, target->GetPosition());
  ExpectSlotMove(9, 1, -100, 100, 0, ORDER_STAND_GROUND);
  ExpectAttack(8, target, ORDER_CHARGE);
  ExpectAttack(6, target, ORDER_CHARGE);
  for (int n : {5, 4, 0, 7, 11}) ExpectNone(n);
}

}  // namespace
