#include "IrdaPlanFixture.h"
#include "support/Variants.h"

namespace {

class IrdaPlanOtherTest : public IrdaPlanTest {
 protected:
  // Own division n at (1000 + 10 n, slot y of n): the same y as its slot, x growing with n.
  CDivision* OwnInColumn(int n) { return Own(n, {1000 + 10 * n, SlotY(n)}); }
  // The slot orders of this plan: sector 4, near 800, no enemy near the point.
  void ExpectSlot(int n, int nSlot, int nType, int nForward = 0) {
    ExpectMarch(n, nSlot, 800, nType, nForward);
  }
};

TEST_F(IrdaPlanOtherTest, AttackCentreSendsTheAssaultGroupAtTheTargetAndTheZoneGroupsToSlots) {
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10}) OwnInColumn(n);
  for (int n : {0, 7, 11, 12}) Own(n, {500, SlotY(n % 12)});
  Enemy(1, {9000, 1000});
  CDivision* middle = Enemy(2, {9000, 3000});
  Enemy(3, {9000, 5000});
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().ExecuteIrdaPlanOther();
  // 8, 4, 3, 5 and 1 by number; far from any enemy flag, so they attack the middle target.
  for (int n : {1, 3, 4, 5, 8}) ExpectAttack(n, middle, ORDER_ATTACK);
  // The free divisions go front, rear, front, rear by nearness to the zone enemies: the front
  // group is 10 then 9, the rear group 6 then 2 (front first along the facing).
  ExpectSlot(10, 6, ORDER_STAND_GROUND);
  ExpectSlot(9, 10, ORDER_DEFENSE);
  ExpectSlot(6, 2, ORDER_STAND_GROUND);
  ExpectSlot(2, 9, ORDER_DEFENSE);
  for (int n : {0, 7, 11, 12}) ExpectNone(n);
}

TEST_F(IrdaPlanOtherTest, DefendWithoutATargetSendsTheAssaultGroupToItsSlotsWithOffsets) {
  // The only enemy stands in the middle zone beyond the own half: no target, no enemy in the
  // search rectangle. The five nearest it form the middle group; the others stay in the assault
  // group, which goes by ascending y to slots 8, 6, 4, 8, 8, 300 and then 500 short of them.
  Enemy(2, {9000, 3000});
  const struct {
    int n;
    CPoint2i pt;
  } middleBound[] = {{4, {5000, 2900}}, {5, {4900, 3000}}, {6, {4800, 3100}},
                     {8, {4700, 3000}}, {9, {4600, 3000}}};
  for (const auto& m : middleBound) Own(m.n, m.pt);
  Own(1, {1000, 500});
  Own(2, {1010, 1500});
  Own(3, {1020, 2500});
  Own(10, {1030, 4500});
  Own(20, {1040, 5500});
  for (int n : {0, 7, 11, 12}) Own(n, {500, SlotY(n % 12)});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().ExecuteIrdaPlanOther();
  ExpectSlot(1, 8, ORDER_ATTACK, -300);
  ExpectSlot(2, 6, ORDER_ATTACK, -300);
  ExpectSlot(3, 4, ORDER_ATTACK, -300);
  ExpectSlot(10, 8, ORDER_ATTACK, -500);
  ExpectSlot(20, 8, ORDER_ATTACK, -500);
  // The middle group, front first: slots 4, 1, then 4 for the rest.
  ExpectSlot(4, 4, ORDER_STAND_GROUND);
  ExpectSlot(5, 1, ORDER_DEFENSE);
  for (int n : {6, 8, 9}) ExpectSlot(n, 4, ORDER_DEFENSE);
  for (int n : {0, 7, 11, 12}) ExpectNone(n);
}

TEST_F(IrdaPlanOtherTest, ALoneAssaultDivisionTakesTheFreeDivisionNearestTheTarget) {
  // Stance 128 with 3 and 6 destroyed: 10 alone, so 9 (nearest the front target) joins it.
  for (int n : {3, 6, 10, 2, 1}) OwnInColumn(n);
  Own(9, {7000, 5000});
  m_own[3]->m_bWithdrawn = true;
  m_own[6]->m_bWithdrawn = true;
  CDivision* front = Enemy(3, {9000, 5000});
  A().m_dwStance = ARMY_STANCE_ATTACK_RIGHT;
  A().ExecuteIrdaPlanOther();
  ExpectAttack(10, front, ORDER_ATTACK);
  ExpectAttack(9, front, ORDER_ATTACK);
  ExpectNone(3);
  ExpectNone(6);
}

TEST_F(IrdaPlanOtherTest, TheAssaultGroupChargesOnlyWhenItsCentreIsNearTheEnemyFlag) {
  // Stance 1: every free division joins the assault group (here 1 and 2, centre (3000, 3000)).
  // The enemy flag 999 away counts as near: a charge toward it from each division; 1000 does
  // not: an attack on the nearest enemy division.
  struct {
    int nFlagDistance;
    bool bOwnSettings;  // else: by x and a threshold of 800
    bool bNear;
  } cases[] = {{999, true, true}, {1000, true, false}, {799, false, true}, {800, false, false}};
  for (const auto& c : cases) {
    IrdaPlanField f;
    f.Own(1, {2900, 3000});
    f.Own(2, {3100, 3000});
    CDivision* enemy = f.Enemy(2, {9000, 3000});
    const CPoint2i flag(3000 + c.nFlagDistance, 3000);
    ASSERT_NE(f.m_f.Army(1).CreateArmyFlag(7, 0, flag), nullptr);
    f.A().m_dwStance = ARMY_STANCE_NONE;
    if (c.bOwnSettings)
      f.A().ExecuteIrdaPlanOther();
    else
      f.A().RunIrdaPlanOtherSteps(false, 800);
    SCOPED_TRACE(c.nFlagDistance);
    for (int n : {1, 2}) {
      if (c.bNear) {
        // A fit division closer than 1200 keeps the charge.
        f.ExpectScattered(n, ORDER_CHARGE, flag, 50);
      } else {
        f.ExpectAttack(n, enemy, ORDER_ATTACK);
      }
    }
  }
}

}  // namespace

namespace {

TEST(IrdaPlanOtherVariants, SlotPointsAreWidenedOnlyInTheIrdaVariant) {
  // The plan also serves the Ulvo and Pemra selector. Slot 6 lies 500 ahead in the formation:
  // Irda widens that to 800, the others keep 500. Division 10 is the front group's first.
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo, EGameVariant::Pemra}) {
    IrdaPlanField f;
    SetVariantFlag(v);
    f.m_formation.SetSlotPosition(6, CPoint2i(500, IrdaPlanField::SlotY(6) - 3000));
    f.Own(10, {1100, IrdaPlanField::SlotY(10)});
    f.Own(8, {1080, IrdaPlanField::SlotY(8)});  // with 4: the assault group
    f.Own(4, {1040, IrdaPlanField::SlotY(4)});
    f.Enemy(2, {9000, 3000});
    f.Enemy(3, {9000, 5000});
    f.A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
    f.A().ExecuteIrdaPlanOther();
    SCOPED_TRACE(VariantName(v));
    f.ExpectMarch(10, 6, 800, ORDER_STAND_GROUND, v == EGameVariant::Irda ? 800 : 500);
  }
}

}  // namespace

namespace {

TEST_F(IrdaPlanOtherTest, MopUpRunsTheHuntAndThenSendsTheFreeDivisionsAtTheNearestEnemy) {
  for (int n : {1, 2, 3}) OwnInColumn(n);
  CDivision* enemy = Enemy(2, {9000, 3000});
  A().m_dwStance = ARMY_STANCE_MOP_UP;
  A().ExecuteIrdaPlanOther();
  // The hunt's own attack marks each division; the army's attack order follows it.
  for (int n : {1, 2, 3}) {
    EXPECT_TRUE(m_own[n]->m_bSelfOrdered) << n;
    ExpectAttack(n, enemy, ORDER_ATTACK);
  }
}

}  // namespace
