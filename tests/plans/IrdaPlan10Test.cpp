#include "IrdaPlanFixture.h"

namespace {

// The army faces east (direction index 1): an approach offset (s, f) lands at (T.x - f, T.y + s).
CPoint2i Approach(const CPoint2i& T, int s, int f) { return CPoint2i(T.m_nX - f, T.m_nY + s); }

class IrdaPlan10Test : public IrdaPlanTest {
 protected:
  CDivision* OwnInColumn(int n) { return Own(n, {1000 + 10 * n, SlotY(n)}); }
  // A zone-group move that met no enemy: 800 east of the slot point moved by (a, b) (sideways a
  // is y, forward b is x for an army facing east).
  void ExpectSlot(int n, int nSlot, int nType, int a = 0, int b = 0) {
    ExpectMarch(n, nSlot, 800, nType, b, a);
  }
};

TEST_F(IrdaPlan10Test, PressRightSendsTheFiveAssaultDivisionsToTheirApproachPoints) {
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  for (int n : {0, 7, 11}) Own(n, {500, SlotY(n)});
  CDivision* front = Enemy(3, {6000, 5000});
  A().m_dwStance = ARMY_STANCE_PRESS_RIGHT;
  A().ExecuteIrdaPlanType10();
  const CPoint2i T = front->GetPosition();
  // Every assault division is 1000 or more from T: each slot's nearest division goes to the
  // approach point of that slot.
  ExpectStandNear(1, T);
  ExpectStandNear(3, Approach(T, 400, 350));
  ExpectStandNear(2, Approach(T, -150, 350));
  ExpectStandNear(4, Approach(T, -150, 200));
  ExpectStandNear(8, Approach(T, 150, 200));
  // Rear group 5, 9 and front group 6, 10, in ascending x.
  ExpectSlot(5, 2, ORDER_STAND_GROUND, -150, -150);
  ExpectSlot(9, 5, ORDER_STAND_GROUND, -100, -100);
  ExpectSlot(6, 6, ORDER_STAND_GROUND);
  ExpectSlot(10, 10, ORDER_DEFENSE);
  for (int n : {0, 7, 11}) ExpectNone(n);
}

TEST_F(IrdaPlan10Test, AssaultDistancesDecideBetweenChargeAttackAndApproach) {
  // Division 1 alone in the assault group of stance 4; T is the middle target at (6000, 3000).
  // Taken for slot 1 (active): below 1000 it is sent at T, charging from beyond 300. Inactive,
  // it is no slot's division and becomes the extra one: below 450, charging from beyond 200,
  // else to the approach point of slot 8.
  struct {
    bool bActive;
    int nDistance;
    int nType;  // -2: to the approach point
  } cases[] = {{true, 999, ORDER_CHARGE}, {true, 1000, -2}, {true, 301, ORDER_CHARGE},
               {true, 300, ORDER_ATTACK}, {false, 449, ORDER_CHARGE}, {false, 450, -2},
               {false, 201, ORDER_CHARGE}, {false, 200, ORDER_ATTACK}};
  for (const auto& c : cases) {
    IrdaPlanField f;
    CDivision* target = f.Enemy(2, {6000, 3000});
    CDivision* d = f.Own(1, {6000 - c.nDistance, 3000});
    d->m_bHasActiveUnits = c.bActive;
    f.A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
    f.A().ExecuteIrdaPlanType10();
    SCOPED_TRACE(testing::Message() << c.bActive << " " << c.nDistance);
    if (c.nType == -2)
      f.ExpectStandNear(1, c.bActive ? target->GetPosition() : Approach({6000, 3000}, 150, 200));
    else
      f.ExpectAttack(1, target, c.nType);
  }
}

TEST_F(IrdaPlan10Test, WithoutATargetOrAnAssaultGroupNothingIsOrdered) {
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  Enemy(1, {9000, 1000});
  Enemy(3, {9000, 5000});
  for (uint32_t stance : {ARMY_STANCE_NONE, ARMY_STANCE_ATTACK_CENTRE}) {
    A().m_dwStance = stance;
    A().ExecuteIrdaPlanType10();
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) ExpectNone(n);
  }
}

TEST_F(IrdaPlan10Test, MopUpHandsTheStepToTheHuntAndGivesNoPlanOrder) {
  // One enemy left: every division hunts it by its own order; the plan adds no army order.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  CDivision* last = Enemy(2, {9000, 3000});
  A().m_dwStance = ARMY_STANCE_MOP_UP;
  A().ExecuteIrdaPlanType10();
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
    EXPECT_EQ(m_own[n]->m_pTargetDivision, last) << n;
    EXPECT_FALSE(m_own[n]->m_bOrderedByArmy) << n;
  }
}

TEST_F(IrdaPlan10Test, ALoneAssaultDivisionTakesTwoFromTheOtherGroups) {
  // Stance 128 with 6 and 10 destroyed: 3 is alone, so 8 leaves the middle group and 5 the rear
  // group; the rear group keeps 2 and 9; the middle group gets nothing.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  m_own[6]->m_bWithdrawn = true;
  m_own[10]->m_bWithdrawn = true;
  CDivision* front = Enemy(3, {6000, 5000});
  A().m_dwStance = ARMY_STANCE_ATTACK_RIGHT;
  A().ExecuteIrdaPlanType10();
  const CPoint2i T = front->GetPosition();
  // 3, 5 and 8 are the assault group: slot 1 takes 3 (nearest), slot 3 takes 5, slot 2 takes 8.
  ExpectStandNear(3, T);
  ExpectStandNear(5, Approach(T, 250, 350));
  ExpectStandNear(8, Approach(T, -250, 350));
  ExpectSlot(2, 2, ORDER_STAND_GROUND, -150, -150);
  ExpectSlot(9, 5, ORDER_STAND_GROUND, -100, -100);
  for (int n : {1, 4, 6, 10}) ExpectNone(n);
}

TEST_F(IrdaPlan10Test, DefendSharesTheFreeDivisionsAndTheMiddleJoinsABegunAttack) {
  // The one enemy stands in the own half; the five nearest it form the middle group, the rest
  // stay in the assault group. Division 1, 450 from T, attacks; 2, far away, stands at T.
  CDivision* target = Enemy(2, {5000, 3000});
  const struct {
    int n, x;
  } near[] = {{4, 4600}, {5, 4650}, {6, 4700}, {8, 4750}, {9, 4800}, {1, 4550}};
  for (const auto& m : near) Own(m.n, {m.x, 3000});
  Own(2, {1000, 1600});
  for (int n : {0, 7, 11}) Own(n, {500, SlotY(n)});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().ExecuteIrdaPlanType10();
  ExpectAttack(1, target, ORDER_CHARGE);
  ExpectStandNear(2, target->GetPosition());
  // Middle group front first: 9 to slot 1 moved 300 back, 8 and 6 at the target, 5 and 4 none.
  ExpectSlot(9, 1, ORDER_STAND_GROUND, 0, -300);
  ExpectAttack(8, target, ORDER_CHARGE);
  ExpectAttack(6, target, ORDER_CHARGE);
  ExpectNone(5);
  ExpectNone(4);
  for (int n : {0, 7, 11}) ExpectNone(n);
}

TEST_F(IrdaPlan10Test, DefendWithoutABegunAttackKeepsTheMiddleOnItsSlots) {
  CDivision* target = Enemy(2, {5000, 3000});
  const struct {
    int n, x;
  } near[] = {{4, 4000}, {5, 4050}, {6, 4100}, {8, 4150}, {9, 4200}, {1, 3000}};
  for (const auto& m : near) Own(m.n, {m.x, 3000});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().ExecuteIrdaPlanType10();
  ExpectStandNear(1, target->GetPosition());
  ExpectSlot(9, 1, ORDER_STAND_GROUND, 0, -300);
  // The enemy is beyond the search range of every slot point: the middle group marches.
  ExpectSlot(8, 4, ORDER_DEFENSE, 0, 200);
  ExpectSlot(6, 8, ORDER_DEFENSE, 0, 200);
  ExpectNone(5);
}

}  // namespace
