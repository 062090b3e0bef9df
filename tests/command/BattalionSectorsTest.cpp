#include <gtest/gtest.h>

#include <string>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/CommandTestSupport.h"
#include "command/DivFormation.h"
#include "command/Division.h"
#include "support/BattleForces.h"
#include "units/Unit.h"

namespace {

class BattalionSectorsTest : public CommandTest {
 protected:
  // A battalion of the type with 4 units on (1000, 1000), facing the eighth-turn index.
  CBattalion* MakeBattalion(int nType, int nOrderType, int nFacing8) {
    CDivision* d = m_forces.AddDivision(1);
    CBattalion* b = m_forces.AddBattalion(d, 0, nType, 4);
    b->m_Orientation = COrientation(8, nFacing8);
    b->m_Order.m_nType = nOrderType;
    return b;
  }
  BattleForces m_forces{0};
};

TEST_F(BattalionSectorsTest, NarrowRectanglesGrowBeforeTheyMove) {
  CBattalion* b = MakeBattalion(0, 8, 0);
  // 100 x 100 grows to 200 x 200, then moves one step (its height) ahead: no far part beyond
  // scale 0 (1.1 x 0 steps), so the union is the grown base and the step.
  ExpectRect(b->GetSectorRect(CRect2i(1000, 1000, 1100, 1100), b->GetSectorHeading(), 0, 0.0, false), 950, 750, 1150,
             1150);
  ExpectRect(b->GetSectorRect(CRect2i(1000, 1000, 1100, 1100), b->GetSectorHeading(), 0, 0.0, true), 950, 950, 1150,
             1150);
  // The own area widens only an axis below 150: 140 x 180 becomes 200 x 180.
  ExpectRect(b->GetOwnAreaRect(CRect2i(1000, 1000, 1140, 1180)), 970, 1000, 1170, 1180);
  ExpectRect(b->GetOwnAreaRect(CRect2i(1000, 1000, 1150, 1180)), 1000, 1000, 1150, 1180);
}

TEST_F(BattalionSectorsTest, StepsFollowTheSectorHeading) {
  CBattalion* b = MakeBattalion(0, 8, 0);
  const CRect2i base(1000, 1000, 1200, 1200);
  // Relative direction d on a battalion facing north: with scale 0 the far rectangle is the base
  // itself, so the union shows the one-step move (0.7 of the side on the diagonals).
  struct {
    int nDirection;
    int l, t, r, b;
  } const cases[] = {
      {0, 1000, 800, 1200, 1200},  {1, 1000, 1000 - 140, 1340, 1200},
      {2, 1000, 1000, 1400, 1200}, {3, 1000, 1000, 1340, 1340},
      {4, 1000, 1000, 1200, 1400}, {5, 860, 1000, 1200, 1340},
      {6, 800, 1000, 1200, 1200},  {7, 860, 860, 1200, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nDirection);
    ExpectRect(b->GetSectorRect(base, b->GetSectorHeading(), c.nDirection, 0.0, false), c.l, c.t, c.r, c.b);
  }
}

TEST_F(BattalionSectorsTest, FarFrontUnderAnAttackOrderStandsAlone) {
  // Order type 8 for a type-0 battalion facing east: the far front is moved by
  // 1.1 x 1.25 x 200 = 275 and not united with the one-step rectangle.
  CBattalion* b = MakeBattalion(0, 8, 2);
  b->UpdateIntelligence(CRect2i(1000, 1000, 1200, 1200));
  ExpectRect(b->GetSectorArea(3), 1275, 1000, 1475, 1197);
  // Facing east the bands are horizontal strips, the left one (north) first.
  ExpectRect(b->m_aSectorRects[9], 1275, 1000, 1475, 1066);
  ExpectRect(b->m_aSectorRects[10], 1275, 1067, 1475, 1132);
  ExpectRect(b->m_aSectorRects[11], 1275, 1133, 1475, 1197);
  // Front 1.0: the step (200) and 1.1 steps (220) united.
  ExpectRect(b->GetSectorArea(0), 1200, 1000, 1420, 1197);
  // The own area is the base itself; the left flank lies north with scale 2.0 (440).
  ExpectRect(b->GetSectorArea(1), 1000, 1000, 1200, 1197);
  ExpectRect(b->GetSectorArea(4), 1000, 560, 1200, 997);
}

TEST_F(BattalionSectorsTest, VisibilityScalesTheReaches) {
  // Visibility 0.4: v = 0.5, so under order type 2 the far front scale is 0.8 (1.1 x 0.8 x 200 =
  // 176) and the rear 0.3 (66).
  CBattalion* b = MakeBattalion(0, 2, 0);
  m_forces.Army()->m_dVisibility = 0.4;
  b->UpdateIntelligence(CRect2i(1000, 1000, 1200, 1200));
  // The far front unites the step (to 800) with the move by 176 (down to 1024).
  EXPECT_EQ(b->GetSectorArea(3).GetTop(), 800);
  EXPECT_EQ(b->GetSectorArea(3).GetBottom(), 1024);
  ExpectRect(b->GetSectorRect(CRect2i(1000, 1000, 1200, 1200), b->GetSectorHeading(), 0, 0.8, true), 1000, 824, 1200,
             1024);
  ExpectRect(b->GetSectorRect(CRect2i(1000, 1000, 1200, 1200), b->GetSectorHeading(), 4, 0.3, true), 1000, 1066, 1200,
             1266);
  // A division formation with id 19 cuts the rear to 0.8 v: 0.6 x 0.4 x 1.1 x 200 = 52.
  CDivFormation formation(19);
  b->m_pDivision->m_pFormation = &formation;
  b->UpdateIntelligence(CRect2i(1000, 1000, 1200, 1200));
  EXPECT_EQ(b->GetSectorArea(2).GetTop(), 1052);
  b->m_pDivision->m_pFormation = nullptr;
}

TEST_F(BattalionSectorsTest, WrongTypeLogsAndKeepsItsRectangles) {
  LogAll();
  CBattalion* b = MakeBattalion(0, 8, 0);
  b->UpdateIntelligence(CRect2i(1000, 1000, 1200, 1200));
  const CRect2i before = b->m_aSectorRects[4];
  CUnit* someone = BattleForces::Units(b).front();
  b->m_aSectorUnits[4].Add(someone);
  b->m_aSectorUnits[22].Add(someone);
  b->m_nBattType = 5;
  b->UpdateIntelligence(CRect2i(2000, 2000, 2200, 2200));
  EXPECT_TRUE(b->m_aSectorRects[4].SameSides(before));
  EXPECT_TRUE(b->m_aSectorUnits[4].IsEmpty());
  EXPECT_TRUE(b->m_aSectorUnits[22].IsEmpty());
  EXPECT_NE(Log().find("ERR_WRONG_BATT_TYPE_BATT"), std::string::npos);
}

TEST_F(BattalionSectorsTest, DestroyedBattalionKeepsItsLists) {
  CBattalion* b = MakeBattalion(0, 8, 0);
  CUnit* someone = BattleForces::Units(b).front();
  b->m_aSectorUnits[4].Add(someone);
  b->m_bIsDestroyed = true;
  b->UpdateIntelligence(CRect2i(1000, 1000, 1200, 1200));
  EXPECT_EQ(b->m_aSectorUnits[4].GetCount(false, false, -1), 1);
  EXPECT_TRUE(b->m_aSectorRects[4].SameSides(CRect2i()));
}

// The army's intelligence step lays every battalion's sectors out from its concentration
// rectangle and files the units of both armies into the enemy and friend lists.
TEST_F(BattalionSectorsTest, ArmyFillsTheSectorListsOfItsBattalions) {
  BattleForces enemies(1);
  CArmy* a = m_forces.Army();
  CArmy* e = enemies.Army();
  for (int i = 0; i < 4; ++i) a->m_Player.m_nRelations[i] = e->m_Player.m_nRelations[i] = 0;
  a->m_Player.m_nRelations[0] = e->m_Player.m_nRelations[1] = 1;
  a->m_Player.m_nRelations[1] = e->m_Player.m_nRelations[0] = 3;

  // Four units on (1000, 1000): the base grows to (900, 900, 1100, 1100). Facing north under an
  // order of no listed type: front 1.0 = (900, 680, 1100, 900) united, far front 1.25 alone =
  // (900, 625, 1100, 825), rear 0.8 = (900, 1076, 1100, 1300).
  CBattalion* b = MakeBattalion(0, -1, 0);
  CBattalion* foes = enemies.AddBattalion(enemies.AddDivision(1), 0, 0, 2);
  CUnit* ahead = BattleForces::Units(foes)[0];
  CUnit* behind = BattleForces::Units(foes)[1];
  ahead->SetPosition(CPoint2i(1000, 800), false);
  behind->SetPosition(CPoint2i(1000, 1250), false);

  CBattlefield field;
  for (CBattalion* x : {b, foes})
    for (CUnit* u : x->m_UnitList.m_lstUnits) field.m_Units.Add(u);
  a->m_pBattlefield = &field;
  b->m_aSectorUnits[17].Add(ahead);  // stale from an earlier step
  a->UpdateIntelligence(-1);
  a->m_pBattlefield = nullptr;

  ExpectRect(b->GetSectorArea(0), 900, 680, 1097, 900);
  // Middle bands (index 1) hold the units in line with the battalion.
  EXPECT_TRUE(b->m_aSectorUnits[0 * 3 + 1].Contains(ahead));
  EXPECT_TRUE(b->m_aSectorUnits[3 * 3 + 1].Contains(ahead));
  EXPECT_TRUE(b->m_aSectorUnits[2 * 3 + 1].Contains(behind));
  EXPECT_EQ(b->m_aSectorUnits[18 + 1 * 3 + 1].GetCount(false, false, -1), 4);
  EXPECT_TRUE(b->m_aSectorUnits[17].IsEmpty());
  int nEnemyEntries = 0;
  for (int i = 0; i < 18; ++i) nEnemyEntries += b->m_aSectorUnits[i].GetCount(false, false, -1);
  EXPECT_EQ(nEnemyEntries, 3);
  b->m_nSectorMinEnemies = 1;
  EXPECT_TRUE(b->IsFrontThreatened());
  EXPECT_TRUE(b->IsRearThreatened());
  EXPECT_FALSE(b->IsLeftThreatened());
  // The enemy battalion sees the army's units through its own step only: not filed here.
  for (const CUnitList& list : foes->m_aSectorUnits) EXPECT_TRUE(list.IsEmpty());
}
}  // namespace
