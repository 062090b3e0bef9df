/*
 * Checks which orders plan type 7 gives each numbered division under each army stance. A field
 * holds own divisions 0 to 11 and one enemy in each of the rear, middle and front zones; a test
 * sets the stance, runs the plan once and reads back the orders. A division either attacks the
 * stance's target or marches to its own slot.
 */
#include "IrdaPlanFixture.h"

namespace {

// Kept apart from the gtest fixture so that a loop can build a fresh field for each case.
class Plan7Field : public IrdaPlanField {
 public:
  Plan7Field() {
    OwnAll();
    m_rear = Enemy(1, {9000, 1000});
    m_middle = Enemy(2, {9000, 3000});
    m_front = Enemy(3, {9000, 5000});
  }
  CDivision* m_rear = nullptr;
  CDivision* m_middle = nullptr;
  CDivision* m_front = nullptr;
};

class IrdaPlan7Test : public ::testing::Test, public Plan7Field {};

// 'A' attacks the stance's target; a number is the order type of the march to the slot.
struct SPlan7Case {
  uint32_t dwStance;
  int nTarget;  // 0 none, 1 rear, 2 middle, 3 front
  // Divisions 1 to 10 in number order (7 is never ordered).
  const char* cells[10];
};

TEST_F(IrdaPlan7Test, EachStanceAttacksWithItsColumnAndMarchesTheRestToTheirSlots) {
  const SPlan7Case cases[] = {
      {ARMY_STANCE_ATTACK_CENTRE, 2, {"A", "A", "A", "2", "2", "2", "-", "512", "512", "512"}},
      {ARMY_STANCE_ATTACK_LEFT, 1, {"A", "A", "2", "2", "A", "2", "-", "512", "A", "512"}},
      {ARMY_STANCE_PRESS_LEFT, 1, {"A", "A", "2", "2", "A", "2", "-", "512", "A", "512"}},
      {ARMY_STANCE_ATTACK_RIGHT, 3, {"2", "512", "A", "A", "512", "A", "-", "512", "128", "2"}},
      {ARMY_STANCE_PRESS_RIGHT, 3, {"2", "512", "A", "A", "512", "A", "-", "512", "128", "2"}},
      {ARMY_STANCE_DEFEND, 0, {"2", "2", "2", "2", "2", "2", "-", "2", "2", "2"}},
      {ARMY_STANCE_MOP_UP, 0, {"2", "2", "2", "2", "2", "2", "-", "2", "2", "2"}},
  };
  for (const SPlan7Case& c : cases) {
    // A new field for each row keeps orders from one stance out of the next.
    Plan7Field t;
    t.A().m_dwStance = c.dwStance;
    t.A().ExecuteIrdaPlanType7();
    // Rows with target 0 fall through to m_front, which does no harm because they contain no "A"
    // cell.
    const CDivision* target = c.nTarget == 1 ? t.m_rear : c.nTarget == 2 ? t.m_middle : t.m_front;
    SCOPED_TRACE(c.dwStance);
    // A march ends 1000 east of the division's own slot: division 3 goes to (2000 + 1000, 400 * 3
    // + 800) = (3000, 2000).
    for (int n = 1; n <= 10; ++n) {
      const std::string cell = c.cells[n - 1];
      if (cell == "-")
        t.ExpectNone(n);
      else if (cell == "A")
        t.ExpectAttack(n, target, ORDER_ATTACK);
      else
        t.ExpectMarch(n, n, 1000, std::stoi(cell));
    }
    for (int n : {0, 7, 11}) t.ExpectNone(n);
  }
}

TEST_F(IrdaPlan7Test, StanceNoneGivesNoOrders) {
  A().m_dwStance = ARMY_STANCE_NONE;
  A().ExecuteIrdaPlanType7();
  for (int n = 0; n < 12; ++n) ExpectNone(n);
}

TEST_F(IrdaPlan7Test, WithoutTheColumnTargetAttackCellsMarchToTheirSlots) {
  // No enemy in the middle zone: stance 4 moves all nine.
  m_middle->m_bWithdrawn = true;
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().ExecuteIrdaPlanType7();
  for (int n : {1, 2, 3, 4, 5, 6}) ExpectMarch(n, n, 1000, ORDER_ATTACK);
  for (int n : {8, 9, 10}) ExpectMarch(n, n, 1000, ORDER_DEFENSE);
}

TEST_F(IrdaPlan7Test, DestroyedOrMissingDivisionsAreSkipped) {
  m_own[5]->m_bWithdrawn = true;
  // Number 12 lies outside the range the plan orders, so this division stays without an order
  // although it is on the field.
  CDivision* late = Own(12, {1000, 5600});
  A().m_dwStance = ARMY_STANCE_ATTACK_LEFT;
  A().ExecuteIrdaPlanType7();
  ExpectNone(5);
  EXPECT_EQ(OrderOf(late).nType, -1);
  ExpectAttack(9, m_rear, ORDER_ATTACK);
  ExpectMarch(10, 10, 1000, ORDER_DEFENSE);
}

TEST(IrdaPlan7Reach, DivisionOneEngagesFromCloserWhileTheArmyPressesTheFrontZone) {
  // An enemy straight behind slot 1, 1500 from it: with the usual attack range of 1600 division 1
  // attacks it; with 1400 in the front stances it only moves 1000 toward it.
  for (uint32_t stance : {ARMY_STANCE_DEFEND, ARMY_STANCE_ATTACK_RIGHT, ARMY_STANCE_PRESS_RIGHT}) {
    IrdaPlanField t;
    t.Own(1, {1000, IrdaPlanField::SlotY(1)});
    t.Enemy(3, {9000, 5000});
    // Slot 1 is at (2000, 1200) and this enemy at (500, 1200), hence the distance of 1500, which
    // lies between the two ranges.
    CDivision* behind = t.Enemy(4, {500, IrdaPlanField::SlotY(1)}, 1);
    t.A().m_dwStance = stance;
    t.A().ExecuteIrdaPlanType7();
    if (stance == ARMY_STANCE_DEFEND) {
      t.ExpectAttack(1, behind, ORDER_ATTACK);
    } else {
      // Both outcomes have type ORDER_ATTACK, so the point and hold time tell them apart: 1000
      // from the slot toward the enemy gives x = 2000 - 1000 = 1000, held for 50 instead of 100.
      const SIrdaOrder o = t.OrderOf(1);
      EXPECT_EQ(o.nType, ORDER_ATTACK);
      EXPECT_EQ(o.ptTarget, CPoint2i(1000, IrdaPlanField::SlotY(1))) << stance;
      EXPECT_EQ(o.nHold, 50);
    }
  }
}

}  // namespace
