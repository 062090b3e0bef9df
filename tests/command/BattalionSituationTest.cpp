#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/Army.h"
#include "command/Battalion.h"
#include "command/CommandTestSupport.h"
#include "command/Division.h"
#include "support/BattleForces.h"
#include "units/Unit.h"

namespace {
// A battalion of four steady units on (1000, 1000) whose order target is its own position, in
// a division that waits idle under an attack order (so the battalion may react), and a pool of
// enemy units to put into its sector lists.
class BattalionSituationTest : public CommandTest {
 protected:
  CBattalion* MakeBattalion(int nType, int nOrderType) {
    CDivision* d = m_forces.AddDivision(1);
    BattleForces::SetOrder(d, 2);
    CBattalion* b = m_forces.AddBattalion(d, 0, nType, 4);
    b->m_Order.m_nType = nOrderType;
    b->m_Order.SetTargetPoint(CPoint2i(1000, 1000), __LINE__, __FILE__);
    b->m_ptPosition = CPoint2i(1000, 1000);
    b->m_nEngageRange = 2000;
    for (CUnit* u : BattleForces::Units(b)) u->m_dMorale = 3000;
    m_pEnemies = m_enemy.AddBattalion(m_enemy.AddDivision(1), 0, 0, 12);
    return b;
  }
  // n enemies in band 1 of the sector.
  void Threaten(CBattalion* b, int nSector, int n = 2) {
    std::vector<CUnit*> pool = BattleForces::Units(m_pEnemies);
    for (int i = 0; i < n; ++i) b->m_aSectorUnits[nSector * 3 + 1].Add(pool[m_nUsed++ % 12]);
  }

  BattleForces m_forces{0};
  BattleForces m_enemy{1};
  CBattalion* m_pEnemies = nullptr;
  int m_nUsed = 0;
};

// What the situation check started, read from the battalion's tactic fields: the charge runs
// 300 working calls with kind 5, the advance 80 and the move 100 with kind 4.
enum class EStarted { Nothing, Charge, Advance, Move };

EStarted StartedTactic(const CBattalion* b) {
  if (!b->m_bTacticActive) return EStarted::Nothing;
  if (b->m_nTacticKind == 5 && b->m_nTacticCountdown == 300) return EStarted::Charge;
  if (b->m_nTacticKind == 4 && b->m_nTacticCountdown == 80) return EStarted::Advance;
  if (b->m_nTacticKind == 4 && b->m_nTacticCountdown == 100) return EStarted::Move;
  ADD_FAILURE() << "unknown tactic kind " << int(b->m_nTacticKind) << " countdown "
                << b->m_nTacticCountdown;
  return EStarted::Nothing;
}

TEST_F(BattalionSituationTest, ReactionsByTypeOrderAndSectors) {
  struct Case {
    const char* name;
    int nBattType;
    int nOrderType;
    std::vector<int> sectors;
    EStarted expected;
  };
  const Case cases[] = {
      {"far front alone makes a line battalion charge", 0, 1, {3}, EStarted::Charge},
      {"a threatened front makes it charge too", 1, 2, {0}, EStarted::Charge},
      {"type 4 charges only at its far front", 4, 4, {3}, EStarted::Charge},
      {"type 4 engages a threatened front instead", 4, 4, {0}, EStarted::Nothing},
      {"type 0 marching to attack watches rear and flanks only", 0, 8, {0}, EStarted::Nothing},
      {"other types advance on a threatened front", 1, 8, {0}, EStarted::Advance},
      {"at the target a moving battalion advances", 2, 32, {0}, EStarted::Advance},
      {"under a formation order it backs off", 0, 0x10000, {4}, EStarted::Move},
      {"a quiet formation order does nothing", 0, 0x10000, {}, EStarted::Nothing},
      {"type 7 charges at its far front under 0x20000", 7, 0x20000, {3}, EStarted::Charge},
      {"without it a threatened own area holds the charge", 0, 0x20000, {0, 1}, EStarted::Nothing},
      {"without it the front alone starts one", 0, 0x20000, {0}, EStarted::Charge},
      {"siege types charge under 0x20000 at the far front alone", 3, 0x20000, {3},
       EStarted::Charge},
      {"but not with the front threatened", 6, 0x20000, {3, 0}, EStarted::Nothing},
      {"siege types engage under attack orders", 3, 2, {0, 3}, EStarted::Nothing},
      {"type 5 never reacts", 5, 1, {0, 1, 3}, EStarted::Nothing},
      {"unlisted order types do nothing", 0, 64, {0, 3}, EStarted::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBattalion* b = MakeBattalion(c.nBattType, c.nOrderType);
    for (int s : c.sectors) Threaten(b, s);
    b->CheckSituation();
    EXPECT_EQ(StartedTactic(b), c.expected);
  }
}

TEST_F(BattalionSituationTest, AwayFromItsTargetAMovingBattalionOnlyDefendsItself) {
  CBattalion* b = MakeBattalion(2, 32);
  b->m_Order.SetTargetPoint(CPoint2i(5000, 5000), __LINE__, __FILE__);
  Threaten(b, 0);
  b->CheckSituation();
  EXPECT_EQ(StartedTactic(b), EStarted::Nothing);
  // 199 from the target is no longer away.
  b->m_Order.SetTargetPoint(CPoint2i(1000, 1199), __LINE__, __FILE__);
  b->CheckSituation();
  EXPECT_EQ(StartedTactic(b), EStarted::Advance);
}

TEST_F(BattalionSituationTest, BackingOffTowardsTheEdgeFightsInPlace) {
  // An army facing east backs off west; a rear point that ends left of 350 keeps the battalion
  // fighting in its own area. The rear band's centre (300, 1000) is taken 0.8 of the way:
  // x = 440; the battalion has no field here, so the point lies past the bottom edge and is
  // pulled in, 200 more to the west: x = 240.
  CBattalion* b = MakeBattalion(0, 0x10000);
  m_forces.Army()->m_Facing = COrientation(8, 2);
  b->m_aSectorRects[7] = CRect2i(0, 900, 600, 1100);
  Threaten(b, 1);
  b->CheckSituation();
  EXPECT_EQ(StartedTactic(b), EStarted::Nothing);
  // Facing north there is no edge rule: it moves.
  m_forces.Army()->m_Facing = COrientation(8, 0);
  b->CheckSituation();
  EXPECT_EQ(StartedTactic(b), EStarted::Move);
}

TEST_F(BattalionSituationTest, ARunningTacticBlocksNewReactions) {
  CBattalion* b = MakeBattalion(1, 8);
  b->m_bTacticActive = true;
  b->m_nTacticKind = 1;
  b->m_nTacticCountdown = 7;
  Threaten(b, 0);
  b->CheckSituation();
  EXPECT_EQ(b->m_nTacticKind, 1);
  EXPECT_EQ(b->m_nTacticCountdown, 7);
}

TEST_F(BattalionSituationTest, HoldsOnceNearItsTargetWhenTheDivisionMoves) {
  CBattalion* b = MakeBattalion(0, 8);
  b->m_pDivision->m_bIdle = false;
  b->m_Order.SetTargetPoint(CPoint2i(1000, 1100), __LINE__, __FILE__);
  b->CheckSituation();
  EXPECT_FALSE(b->m_bHoldPosition);
  b->m_Order.SetTargetPoint(CPoint2i(1000, 1099), __LINE__, __FILE__);
  b->CheckSituation();
  EXPECT_TRUE(b->m_bHoldPosition);
}

TEST_F(BattalionSituationTest, StructureAndCellBitsFollowTheDivisionAndTheUnits) {
  CBattalion* b = MakeBattalion(0, 8);
  b->m_pDivision->m_dwStateFlags = 0x10;
  BattleForces::Units(b)[2]->m_dwCellFlags = 0x2000;
  b->m_dwStateFlags = 0;
  b->CheckSituation();
  EXPECT_EQ(b->m_dwStateFlags & 0x30, 0x30u);
  b->m_pDivision->m_dwStateFlags = 0;
  BattleForces::Units(b)[2]->m_dwCellFlags = 0;
  b->CheckSituation();
  EXPECT_EQ(b->m_dwStateFlags & 0x30, 0u);
}

TEST_F(BattalionSituationTest, ChargeRefusals) {
  struct Case {
    const char* name;
    double dMorale;
    int nFatigue;
    bool bCanAttack;
    bool bOwnAreaThreatened;
    int nBattType;
    bool bCharges;
  };
  const Case cases[] = {
      {"steady and fresh", 3000, 0, true, false, 0, true},
      {"average morale 699", 699, 0, true, false, 0, false},
      {"average morale 700", 700, 0, true, false, 0, true},
      {"too tired", 3000, 6001, true, false, 0, false},
      {"tired, but not too", 3000, 6000, true, false, 0, true},
      {"not allowed", 3000, 0, false, false, 0, false},
      {"own area threatened", 3000, 0, true, true, 0, false},
      {"type 2 ignores its own area", 3000, 0, true, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBattalion* b = MakeBattalion(c.nBattType, 2);
    for (CUnit* u : BattleForces::Units(b)) {
      u->m_dMorale = c.dMorale;
      u->m_nFatigue = c.nFatigue;
    }
    b->m_bCanAttack = c.bCanAttack;
    if (c.bOwnAreaThreatened) Threaten(b, 1);
    b->m_ptFrontEnemyCentre = CPoint2i(1000, 600);
    EXPECT_EQ(b->ChargeEnemyConcentration(), c.bCharges);
    EXPECT_EQ(StartedTactic(b), c.bCharges ? EStarted::Charge : EStarted::Nothing);
    if (c.bCharges) {
      EXPECT_TRUE(b->m_bResumeOrder);
    }
  }
}

TEST_F(BattalionSituationTest, ChargeWithoutAConcentrationPointIsLogged) {
  LogAll();
  CBattalion* b = MakeBattalion(0, 2);
  EXPECT_TRUE(b->ChargeEnemyConcentration());
  EXPECT_NE(Log().find("We see the enemy, but can't locate their concentration point.\n Army0, "
                       "Div1, Batt0"),
            std::string::npos);
  // A second charge while the first runs is refused.
  EXPECT_FALSE(b->ChargeEnemyConcentration());
}

TEST_F(BattalionSituationTest, SelfStartedMovesSetTheirCountdowns) {
  CBattalion* b = MakeBattalion(0, 2);
  b->m_PendingOrders.AddTail(std::make_unique<COrder>());
  b->MoveToPoint(CPoint2i(1500, 1500));
  EXPECT_EQ(StartedTactic(b), EStarted::Move);
  EXPECT_TRUE(b->m_bResumeOrder);
  EXPECT_TRUE(b->m_PendingOrders.IsEmpty());
  b->MoveToStructure(CPoint2i(1500, 1500));
  EXPECT_EQ(b->m_nTacticCountdown, 200);
  EXPECT_EQ(b->m_nTacticKind, 4);  // unchanged by the move to a wall
  EXPECT_FALSE(b->m_bResumeOrder);
  b->m_bTacticActive = false;
  b->m_dwStateFlags = 0x10;  // on the wall top no advance starts
  b->AdvanceOnFrontEnemies();
  EXPECT_FALSE(b->m_bTacticActive);
}
}  // namespace
