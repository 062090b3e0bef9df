// The executors of the side that assaults the castle, on the sample castle field.
#include <gtest/gtest.h>

#include "ArmyCastleFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"

namespace {

class ArmyAIAssaultTest : public ArmyCastleTest {
 protected:
  void SetUp() override {
    ArmyCastleTest::SetUp();
    // Past the first ten ticks (no hold-back draw), on a fourth tick.
    Attacker().m_nAITickCount = 12;
  }
  CArmy& Attacker() { return *m_armies[0]; }
};

TEST_F(ArmyAIAssaultTest, NearPostsAreStormedAndBesiegersKeepTheirPost) {
  Attacker().m_nTemperament = 2;
  CDivision* d1 = AddDivision(0, 1, {1600, 289});  // 1329 before the north-west tower's post
  CDivision* d2 = AddDivision(0, 2, {4000, 4360});  // 1840 before the gate's post
  CDivision* d3 = AddDivision(0, 3, {6500, 1360});  // besieges the east wall already
  d3->m_pSiegeTarget = m_pEast;
  CDivision* d4 = AddDivision(0, 4, {4000, 3600});  // on the line and holding
  d4->m_dwStateFlags |= 0x100;
  d4->m_dwOrderFlags = DIV_FLAG_HOLD;
  Attacker().ExecuteStanceGeneralMode4();
  // 30 short of each post, facing it.
  struct {
    CDivision* d;
    CTerrain* post;
    CPoint2i target;
    float facing;
  } expected[] = {{d1, m_pTower, {2950, 310}, 135.0f},
                  {d2, m_pGate, {4000, 2490}, 0.0f},
                  {d3, m_pEast, {5130, 1360}, 270.0f}};
  for (const auto& e : expected) {
    EXPECT_EQ(e.d->m_pSiegeTarget, e.post) << e.d->m_nDivID;
    EXPECT_EQ(e.d->m_Order.GetType(), ORDER_ATTACK) << e.d->m_nDivID;
    EXPECT_EQ(e.d->m_Order.GetTargetPoint(), e.target) << e.d->m_nDivID;
    EXPECT_FLOAT_EQ(e.d->m_Order.m_Orientation.GetHeading(), e.facing) << e.d->m_nDivID;
    EXPECT_EQ(e.d->m_Order.m_nFormationID, 17);
  }
  EXPECT_EQ(d4->m_Order.GetType(), -1);
  // Temperament 2 chooses no assault target.
  EXPECT_EQ(Attacker().m_pAssaultTarget, nullptr);
}

TEST_F(ArmyAIAssaultTest, AssaultTargetChosenOnceAndStormedByThree) {
  // Temperament 3: three go for the assault target on the left wing, the other two for the
  // remaining posts; the target stays the same on the next call.
  Attacker().m_nTemperament = 3;
  for (int n = 1; n <= 5; ++n) AddDivision(0, n, {1000 + 1500 * n, 5200});
  Attacker().ExecuteStanceGeneralMode4();
  CTerrain* target = Attacker().m_pAssaultTarget;
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->m_dwType & TERRAIN_ARMY_FLAG);
  int nAtTarget = 0, nAtOthers = 0;
  for (CDivision* d : Attacker().m_listDivisions.m_lstDivisions) {
    ASSERT_NE(d->m_pSiegeTarget, nullptr) << d->m_nDivID;
    (d->m_pSiegeTarget == target ? nAtTarget : nAtOthers)++;
  }
  EXPECT_EQ(nAtTarget, 3);
  EXPECT_EQ(nAtOthers, 2);
  Attacker().ExecuteStanceGeneralMode4();
  EXPECT_EQ(Attacker().m_pAssaultTarget, target);
}

TEST_F(ArmyAIAssaultTest, FarCandidatesAndFallenTargetsGoForTheEnemy) {
  // Farther than 10000 from every post, nobody is sent at one: all go for the enemy. A division
  // whose siege target has fallen is an ordinary candidate again.
  Attacker().m_nTemperament = 2;
  m_pNorth->m_nDamageState = 3;
  CDivision* d1 = AddDivision(0, 1, {4000, 4000});
  d1->m_pSiegeTarget = m_pNorth;
  d1->m_ptPosition = CPoint2i(-9000, -9000);
  Attacker().ExecuteStanceGeneralMode4();
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_EQ(d1->m_nHoldTime, 500);
  EXPECT_EQ(d1->m_pSiegeTarget, m_pNorth);
}

TEST_F(ArmyAIAssaultTest, VariantsChooseTheirExecutorRules) {
  // In Ulvo the posts facing the attackers' way (the north wall's) are left out, and
  // the breach counters are drawn with the target: 1..4, the side breaches half of them.
  ScopedGameFlags ulvo{GAMEFLAG_ULVO};
  Attacker().m_nTemperament = 3;
  CDivision* d1 = AddDivision(0, 1, {4000, 3500});
  Attacker().ExecuteStanceUlvoPemraMode4();
  CTerrain* target = Attacker().m_pAssaultTarget;
  ASSERT_NE(target, nullptr);
  EXPECT_NE(target, m_pNorth);
  EXPECT_NE(d1->m_pSiegeTarget, m_pNorth);
  EXPECT_GE(Attacker().m_nAssaultBreaches, 1);
  EXPECT_LE(Attacker().m_nAssaultBreaches, 4);
  EXPECT_EQ(Attacker().m_nSideBreaches, Attacker().m_nAssaultBreaches / 2);
  // With no enemy flag left the executors send nothing.
  Defender().m_bHasFlags = false;
  CDivision* d2 = AddDivision(0, 2, {4000, 3500});
  Attacker().ExecuteStanceUlvoPemraMode4();
  Attacker().ExecuteStanceGeneralMode4();
  EXPECT_EQ(d2->m_Order.GetType(), -1);
}

TEST_F(ArmyAIAssaultTest, GarrisonBehindItsWallsIsNoThreatToTheFlag) {
  // The attackers' flag 2080 before the gate; a holding division inside the walls stands 2300
  // from it, one that came out 1000. Only the one outside draws a defender off the siege.
  ScopedGameFlags ulvo{GAMEFLAG_ULVO};
  Defender().m_bIsCastleDefender = true;
  Attacker().m_nTemperament = 3;
  Attacker().CreateArmyFlag(0, 0, CPoint2i(4000, 4600));
  CDivision* d1 = AddDivision(0, 1, {4000, 4000});
  CDivision* holder = AddDivision(1, 1, {4000, 2300});
  struct {
    CPoint2i holder;
    bool bDefended;
  } cases[] = {{{4000, 2300}, false}, {{4000, 3600}, true}};
  for (const auto& c : cases) {
    holder->m_ptPosition = c.holder;
    d1->m_pTargetDivision = nullptr;
    d1->m_pSiegeTarget = nullptr;
    d1->m_dwOrderFlags = 0;
    Attacker().ExecuteStanceUlvoPemraMode4();
    EXPECT_EQ(d1->m_pTargetDivision == holder, c.bDefended) << c.holder.m_nY;
    EXPECT_EQ(d1->m_pSiegeTarget == nullptr, c.bDefended) << c.holder.m_nY;
  }
}

}  // namespace
