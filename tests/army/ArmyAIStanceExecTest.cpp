#include <gtest/gtest.h>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces east (rows 0-1: y 0..799 the left wing, rows 4-5: y 1600..2399 the right wing)
// against army 1, on an AI tick of the movers.
class ArmyAIStanceExecTest : public ::testing::Test {
 protected:
  ArmyAIStanceExecTest() { A().m_nAITickCount = 4; }
  CArmy& A() { return m_f.Army(0); }
  // A division of army 0 at full strength (its start strength is its present one).
  CDivision* Own(int nNumber, const CPoint2i& pt, uint32_t dwFlags = 0) {
    CDivision* d = m_f.AddDivision(0, nNumber, pt, 0, 1);
    d->m_nInitialStrength = d->GetCombatStrength(true, true);
    d->m_dwOrderFlags = dwFlags;
    return d;
  }
  // Worn to a tenth of its start strength.
  static void Wear(CDivision* d) { d->m_nInitialStrength = 10 * d->GetCombatStrength(true, true); }
  CDivision* Enemy(int nNumber, const CPoint2i& pt) {
    return m_f.AddDivision(1, nNumber, pt, 0, 1);
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
};

TEST_F(ArmyAIStanceExecTest, OneEnemyLeftIsHuntedByEveryLivingDivision) {
  CDivision* lord = Own(0, {300, 1200});
  CDivision* reserve = Own(2, {300, 400}, DIV_FLAG_RESERVE);
  CDivision* weak = Own(3, {300, 2000});
  Wear(weak);
  CDivision* gone = Own(4, {300, 1000});
  gone->m_bWithdrawn = true;
  CDivision* last = Enemy(1, {2000, 1200});
  Enemy(2, {2000, 600})->m_bWithdrawn = true;  // destroyed: does not count
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().ResolveStanceByEnemyCount();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_MOP_UP);
  for (CDivision* d : {lord, reserve, weak}) EXPECT_EQ(d->m_pTargetDivision, last) << d->m_nDivID;
  EXPECT_EQ(gone->m_pTargetDivision, nullptr);
}

TEST_F(ArmyAIStanceExecTest, HuntWithSeveralEnemiesLeavesTheLordReserveAndWornBack) {
  CDivision* lord = Own(0, {300, 1200});
  CDivision* reserve = Own(2, {300, 400}, DIV_FLAG_RESERVE);
  CDivision* weak = Own(3, {300, 2000});
  Wear(weak);
  CDivision* fit = Own(5, {1500, 700});
  Enemy(1, {2000, 1200});
  CDivision* nearFit = Enemy(2, {1800, 700});
  A().ExecuteStance4096();
  EXPECT_EQ(fit->m_pTargetDivision, nearFit);
  for (CDivision* d : {lord, reserve, weak}) EXPECT_EQ(d->m_pTargetDivision, nullptr);
}

TEST_F(ArmyAIStanceExecTest, GeneralAttackByGroups) {
  CDivision* left = Own(2, {600, 400}, DIV_GROUP_LEFT);
  CDivision* right = Own(3, {600, 2000}, DIV_GROUP_RIGHT);
  CDivision* leftReserve = Own(5, {600, 500}, DIV_GROUP_LEFT | DIV_FLAG_RESERVE);
  CDivision* lord = Own(0, {600, 1200}, DIV_GROUP_CENTRE);
  CDivision* worn = Own(6, {600, 2100}, DIV_GROUP_RIGHT);
  Wear(worn);
  CDivision* enemyLeft = Enemy(1, {1800, 300});
  CDivision* enemyRight = Enemy(2, {1800, 2100});
  A().ResolveStanceByEnemyCount();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(left->m_pTargetDivision, enemyLeft);
  EXPECT_EQ(right->m_pTargetDivision, enemyRight);
  for (CDivision* d : {leftReserve, lord, worn}) {
    EXPECT_EQ(d->m_pTargetDivision, nullptr) << d->m_nDivID;
    EXPECT_EQ(d->m_Order.GetType(), -1) << d->m_nDivID;
  }
}

// An army left with nothing but its lord's division and worn ones, against several enemy
// divisions, would give no order at all: then every division it has goes for the nearest enemy.
// While one division is fit, the general attack leaves the lord's and the worn ones back.
TEST_F(ArmyAIStanceExecTest, GeneralAttackWithOnlyTheLordsAndWornDivisionsLeftSendsThemAll) {
  CDivision* lord = Own(0, {300, 1200}, DIV_FLAG_HELD_BACK);
  CDivision* worn = Own(3, {300, 2000}, DIV_GROUP_RIGHT);
  Wear(worn);
  CDivision* gone = Own(4, {300, 1000}, DIV_GROUP_CENTRE);
  gone->m_bWithdrawn = true;
  CDivision* nearLord = Enemy(1, {1500, 1200});
  CDivision* nearWorn = Enemy(2, {1500, 2100});
  A().ResolveStanceByEnemyCount();
  EXPECT_EQ(A().m_dwStance, ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(lord->m_pTargetDivision, nearLord);
  EXPECT_EQ(worn->m_pTargetDivision, nearWorn);
  EXPECT_EQ(gone->m_pTargetDivision, nullptr);

  lord->m_pTargetDivision = worn->m_pTargetDivision = nullptr;
  lord->m_Order = COrder();
  worn->m_Order = COrder();
  CDivision* fit = Own(5, {300, 400}, DIV_FLAG_RESERVE);
  A().ExecuteStance2();
  EXPECT_EQ(fit->m_pTargetDivision, nullptr) << "a reserve stays back";
  for (CDivision* d : {lord, worn}) EXPECT_EQ(d->m_pTargetDivision, nullptr) << d->m_nDivID;
}

TEST_F(ArmyAIStanceExecTest, GeneralAttackWithoutEnemiesHeadsForTheMainTarget) {
  CDivision* centre = Own(1, {600, 1200}, DIV_GROUP_CENTRE);
  A().ExecuteStance2();
  EXPECT_EQ(centre->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_EQ(centre->m_dwOrderFlags, DIV_FLAG_FREE_HUNT);
  EXPECT_EQ(centre->m_nHoldTime, 50);
  EXPECT_TRUE(centre->m_bOrderedByArmy);
}

// The fronts of army 0 (facing east, columns 200 wide) nGap apart by its sector survey.
void SetFrontGap(CArmy& a, int nGap) {
  for (auto& row : a.m_anSectorFriendly)
    for (int& v : row) v = 0;
  for (auto& row : a.m_anSectorHostile)
    for (int& v : row) v = 0;
  a.m_anSectorFriendly[2][10 - nGap / 200] = 300;
  ASSERT_EQ(a.GetFrontGap(), nGap);
}

// On the way in the horse (division type 2) keeps level with the foremost division on foot while
// the fronts are farther apart than a missile unit shoots (1000), and charges once they are within
// it; after that it goes at once, also when the fronts draw apart again. Horse without a line on
// foot goes at once.
TEST_F(ArmyAIStanceExecTest, GeneralAttackKeepsTheHorseWithTheLineUntilTheFrontsAreInReach) {
  CDivision* riflesBack = Own(1, {500, 1300}, DIV_GROUP_CENTRE);
  riflesBack->m_nDivType = 3;
  CDivision* rifles = Own(2, {700, 1100}, DIV_GROUP_CENTRE);
  rifles->m_nDivType = 3;
  CDivision* behind = Own(4, {300, 400}, DIV_GROUP_LEFT);
  behind->m_nDivType = 2;
  CDivision* ahead = Own(5, {1100, 2000}, DIV_GROUP_RIGHT);
  ahead->m_nDivType = 2;
  CDivision* enemyLeft = Enemy(1, {2000, 400});
  CDivision* enemyCentre = Enemy(2, {2000, 1200});
  CDivision* enemyRight = Enemy(3, {2000, 2000});
  CArmy& a = A();
  SetFrontGap(a, 1200);
  a.ExecuteStance2();
  EXPECT_EQ(rifles->m_pTargetDivision, enemyCentre);
  for (CDivision* d : {behind, ahead}) {
    EXPECT_EQ(d->m_pTargetDivision, nullptr) << d->m_nDivID;
    EXPECT_EQ(d->m_Order.GetType(), ORDER_ATTACK) << d->m_nDivID;
    EXPECT_EQ(d->m_Order.GetTargetPoint().m_nX, 700) << d->m_nDivID << ": level with the line";
  }
  EXPECT_EQ(behind->m_Order.GetTargetPoint().m_nY, 400);
  EXPECT_EQ(ahead->m_Order.GetTargetPoint().m_nY, 2000);
  EXPECT_EQ(behind->m_dwOrderFlags, DIV_GROUP_LEFT) << "it stays in its group";

  SetFrontGap(a, 1000);
  a.ExecuteStance2();
  EXPECT_EQ(behind->m_pTargetDivision, enemyLeft);
  EXPECT_EQ(ahead->m_pTargetDivision, enemyRight);

  behind->m_pTargetDivision = ahead->m_pTargetDivision = nullptr;
  SetFrontGap(a, 1400);
  a.ExecuteStance2();
  EXPECT_EQ(behind->m_pTargetDivision, enemyLeft) << "the fronts were in reach once";
  EXPECT_EQ(ahead->m_pTargetDivision, enemyRight);
}

// Fronts that came within reach while the army still kept its formation (the battle conditions
// of an AI tick saw them) end the way in as well: a general attack begun later, with the enemy
// drawn back, sends the horse at once.
TEST_F(ArmyAIStanceExecTest, FrontsInReachBeforeTheGeneralAttackEndTheWayIn) {
  CDivision* rifles = Own(2, {700, 1100}, DIV_GROUP_CENTRE);
  rifles->m_nDivType = 3;
  CDivision* horse = Own(4, {300, 1200}, DIV_GROUP_CENTRE);
  horse->m_nDivType = 2;
  CDivision* enemy = Enemy(1, {2000, 1200});
  Enemy(2, {2000, 400});
  SetFrontGap(A(), 1200);
  A().UpdateBattleConditions();
  SetFrontGap(A(), 1000);
  A().UpdateBattleConditions();
  SetFrontGap(A(), 1400);
  A().ExecuteStance2();
  EXPECT_EQ(horse->m_pTargetDivision, enemy);
}

TEST_F(ArmyAIStanceExecTest, GeneralAttackSendsHorseWithoutALineOnFootAtOnce) {
  CDivision* horse = Own(4, {300, 1200}, DIV_GROUP_CENTRE);
  horse->m_nDivType = 2;
  CDivision* rifles = Own(2, {700, 1100}, DIV_GROUP_CENTRE | DIV_FLAG_RESERVE);
  rifles->m_nDivType = 3;  // in no group: no line
  CDivision* enemy = Enemy(1, {2000, 1200});
  Enemy(2, {2000, 400});
  SetFrontGap(A(), 1200);
  A().ExecuteStance2();
  EXPECT_EQ(horse->m_pTargetDivision, enemy);
  EXPECT_EQ(rifles->m_pTargetDivision, nullptr);
}

// Army 0's formation: slot s at the army's start point, facing the army's way; each test sets
// the slots' manoeuvre codes and values.
class ArmyAISlotManoeuvreTest : public ArmyAIStanceExecTest {
 protected:
  ArmyAISlotManoeuvreTest() : m_formation(1) {
    A().m_pArmyFormation = &m_formation;
    A().m_ptStart = CPoint2i(1000, 1200);
    for (CPoint2i& pt : m_formation.m_aptSlotPos) pt = CPoint2i(0, 0);
  }
  void SetSlot(int nSlot, int nCode, int nValue) {
    m_formation.m_aSlotOrderCode[nSlot] = nCode;
    m_formation.m_aSlotOrderValue[nSlot] = nValue;
  }
  CArmyFormation m_formation;
};

TEST_F(ArmyAISlotManoeuvreTest, SlotMovesEngageInTheSlotsSector) {
  // Code 3: the left-hand sector (mode 2), near V / 5, attack V, search V + 600.
  SetSlot(2, 3, 1000);
  CDivision* d = Own(2, {300, 300});
  d->m_Order.m_nType = ORDER_DEFENSE;
  CDivision* e = Enemy(1, {1000, -100});  // 1300 north of the slot: on the army's left
  A().SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(1000, 1000)) << "200 toward the enemy";
  EXPECT_EQ(d->m_Order.GetType(), ORDER_DEFENSE) << "the division's own order type";
  // 1700 away: beyond the search, the division marches 200 past its slot along the facing.
  e->m_ptPosition = CPoint2i(1000, -500);
  d->m_Order = COrder();
  d->m_Order.m_nType = ORDER_DEFENSE;
  A().SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(1200, 1200));
  // Code 1 (any sector) with the enemy 500 away: an attack on it.
  SetSlot(2, 1, 1000);
  e->m_ptPosition = CPoint2i(1500, 1200);
  d->m_Order = COrder();
  d->m_Order.m_nType = ORDER_DEFENSE;
  A().SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(1500, 1200));
  EXPECT_EQ(d->m_dwOrderFlags, DIV_FLAG_HOLD);
}

TEST_F(ArmyAISlotManoeuvreTest, SlotStrikesAttackWithinTheValue) {
  SetSlot(3, 6, 1500);
  CDivision* d = Own(3, {500, 1200});
  CDivision* e = Enemy(1, {1900, 1200});
  A().SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_pTargetDivision, e);
  d->m_pTargetDivision = nullptr;
  d->m_Order = COrder();
  e->m_ptPosition = CPoint2i(2100, 1200);  // 1600 away
  A().SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_pTargetDivision, nullptr);
  // Code 0: no manoeuvre.
  SetSlot(3, 0, 1500);
  e->m_ptPosition = CPoint2i(900, 1200);
  A().SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_pTargetDivision, nullptr);
  EXPECT_EQ(d->m_Order.GetType(), -1);
}

TEST_F(ArmyAISlotManoeuvreTest, WhichDivisionsGoToTheirSlots) {
  for (int s = 0; s < 12; ++s) SetSlot(s, 6, 3000);
  CDivision* e = Enemy(1, {1500, 1200});
  CDivision* fit = Own(1, {1000, 1200});
  CDivision* reserve = Own(2, {1000, 1200}, DIV_FLAG_RESERVE);
  CDivision* worn = Own(3, {1000, 1200});
  Wear(worn);
  CDivision* gone = Own(5, {1000, 1200});
  gone->m_bWithdrawn = true;
  CDivision* late = Own(14, {1000, 1200});  // a reinforcement: no slot of the formation
  A().SendDivisionsToFormationSlots(-1);
  EXPECT_EQ(fit->m_pTargetDivision, e);
  for (CDivision* d : {reserve, worn, gone, late})
    EXPECT_EQ(d->m_pTargetDivision, nullptr) << d->m_nDivID;
  // By number: the reserve and the worn go, the destroyed one does not.
  A().SendDivisionsToFormationSlots(2);
  A().SendDivisionsToFormationSlots(3);
  A().SendDivisionsToFormationSlots(5);
  A().SendDivisionsToFormationSlots(14);
  EXPECT_EQ(reserve->m_pTargetDivision, e);
  EXPECT_EQ(worn->m_pTargetDivision, e);
  EXPECT_EQ(gone->m_pTargetDivision, nullptr);
  EXPECT_EQ(late->m_pTargetDivision, nullptr);
}

TEST(ArmyAISlotStrikeSectorTest, TheSideSectorIsPassedUnwrapped) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  // Heading 300 and code 8: the sector value 390 searches every direction, so an enemy behind
  // the division is struck.
  ArmyAIField f(300.0f, 120.0f);
  CArmyFormation formation(1);
  formation.m_aSlotOrderCode[4] = 8;
  formation.m_aSlotOrderValue[4] = 1000;
  f.Army(0).m_pArmyFormation = &formation;
  CDivision* d = f.AddDivision(0, 4, {1200, 1200}, 0, 1);
  CDivision* behind = f.AddDivision(1, 1, {1600, 1400}, 0, 1);
  f.Army(0).SendDivisionToFormationSlot(d);
  EXPECT_EQ(d->m_pTargetDivision, behind);
}

}  // namespace
