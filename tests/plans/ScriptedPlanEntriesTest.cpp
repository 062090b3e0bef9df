#include <gtest/gtest.h>

#include <string>

#include "ScriptedPlanFixture.h"

namespace {

// Strips whose ratio test passes (friendly strength 200 in columns 8 and 9 of both rows: a ratio
// far above 2.0 even against the one hostile cell of the gap; empty strips give 0).
constexpr unsigned kF = 1, kR = 2, kM = 4;
constexpr uint32_t kIdle = ARMY_STANCE_NONE;
constexpr uint32_t kActive = ARMY_STANCE_ATTACK_CENTRE;

struct SEntryCase {
  int nID;
  // The enemy front: hostile 201 in column nEnemyCol of row 2, so with the own front on column 1
  // the gap is 200 x (nEnemyCol - 1); 11 puts it in column 11 of every row (gap 2000). Measured
  // from the start point (0, 0) (the army has no flags) the enemy front lies 200 x nEnemyCol + 99
  // away; two thirds of the width are 1600, an eighth 300.
  int nEnemyCol;
  unsigned dwStrips;
  uint32_t dwStance;
  int nTemperament;
  bool bReady;
  // Expected: formation after the call, advance step, whether the body ran.
  int nFormation;
  int nAdvance;
  bool bBody;
  // The own front moved to column 2 (friendly 201 in row 0): 499 from the start point.
  bool bOwnForward = false;
};

void Prepare(ScriptedPlanField& p, CDivision* d, const SEntryCase& c) {
  CArmy& a = p.A();
  a.m_pArmyFormation = a.m_pArmyFormationList->FindByID(c.nID);
  a.m_dwStance = c.dwStance;
  a.m_nTemperament = c.nTemperament;
  if (c.nEnemyCol == 11) {
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) a.m_anSectorHostile[r][11] = 201;
  } else {
    a.m_anSectorHostile[2][c.nEnemyCol] = 201;
  }
  if (c.bOwnForward) a.m_anSectorFriendly[0][2] = 201;
  const int firstRow[3] = {4, 0, 2};
  for (int z = 0; z < 3; ++z) {
    if (!(c.dwStrips & (1u << z))) continue;
    for (int r = firstRow[z]; r <= firstRow[z] + 1; ++r)
      for (int col : {8, 9}) a.m_anSectorFriendly[r][col] = 200;
  }
  // Ready: the wait count runs over; not ready: division 1 is still settling.
  if (c.bReady)
    a.m_nFormationWaitTicks = 100;
  else
    d->m_nFormationCooldown = 1;
}

void Run(CArmy& a, int nID) {
  switch (nID) {
    case -801:
      a.ExecuteFormationPlan801();
      break;
    case -802:
      a.ExecuteFormationPlan802();
      break;
    case -803:
      a.ExecuteFormationPlan803();
      break;
    case -804:
      a.ExecuteFormationPlan804();
      break;
    case -805:
      a.ExecuteFormationPlan805();
      break;
    case -806:
      a.ExecuteFormationPlan806();
      break;
    case -807:
      a.ExecuteFormationPlan807();
      break;
    case -808:
      a.ExecuteFormationPlan808();
      break;
    case -809:
      a.ExecuteFormationPlan809();
      break;
    case -810:
      a.ExecuteFormationPlan810();
      break;
    case -811:
      a.ExecuteFormationPlan811();
      break;
    case -812:
      a.ExecuteFormationPlan812();
      break;
    case -813:
      a.ExecuteFormationPlan813();
      break;
    case -814:
      a.ExecuteFormationPlan814();
      break;
    case -815:
      a.ExecuteFormationPlan815();
      break;
    case -816:
      a.ExecuteFormationPlan816();
      break;
    case -817:
      a.ExecuteFormationPlan817();
      break;
    case -818:
      a.ExecuteFormationPlan818();
      break;
    case -819:
      a.ExecuteFormationPlan819();
      break;
    case -820:
      a.ExecuteFormationPlan820();
      break;
    case -821:
      a.ExecuteFormationPlan821();
      break;
    case -822:
      a.ExecuteFormationPlan822();
      break;
    case -823:
      a.ExecuteFormationPlan823();
      break;
    case -824:
      a.ExecuteFormationPlan824();
      break;
    case -825:
      a.ExecuteFormationPlan825();
      break;
    case -826:
      a.ExecuteFormationPlan826();
      break;
    default:
      FAIL() << "no entry " << nID;
  }
}

// Runs the case on a fresh field: division 1 of army 0 at (200, 1200), an enemy at (2300, 1200).
// The body shows itself by the army's attack order to division 1.
void Check(const SEntryCase& c, bool bEngaged = false) {
  ScriptedPlanField p;
  CDivision* d = p.Own(1, 200, 1200);
  p.Enemy(1, 2300, 1200);
  Prepare(p, d, c);
  p.A().m_bEngaged = bEngaged;
  Run(p.A(), c.nID);
  const std::string what = "entry " + std::to_string(c.nID) + " enemy column " +
                           std::to_string(c.nEnemyCol) + " strips " + std::to_string(c.dwStrips) +
                           " stance " + std::to_string(c.dwStance) + " temperament " +
                           std::to_string(c.nTemperament) + (bEngaged ? " engaged" : "");
  EXPECT_EQ(p.FormationID(), c.nFormation) << what;
  EXPECT_EQ(p.A().m_nLastAdvanceDistance, c.nAdvance) << what;
  EXPECT_EQ(d->m_bOrderedByArmy, c.bBody) << what;
  if (c.bBody) {
    EXPECT_EQ(d->m_Order.GetType(), ORDER_ATTACK) << what;
    EXPECT_EQ(d->m_nHoldTime, 100) << what;
  }
}

TEST(ScriptedPlanEntriesTest, AnEngagedArmyOnlyFights) {
  // Far apart, every strip strong, set to attack and ready: every entry runs its body, nothing
  // else.
  for (int id = -826; id <= -801; ++id)
    Check({id, 10, kF | kR | kM, kActive, 5, true, id, 0, true}, true);
}

TEST(ScriptedPlanEntriesTest, EachEntryFollowsItsRules) {
  const SEntryCase cases[] = {
      // Far rules that go on: a switch, then the stance step may advance in the same call.
      {-801, 10, kF, kIdle, 1, true, -822, 0, false},
      {-801, 10, 0, kIdle, 4, true, -820, 0, false},
      {-801, 10, 0, kIdle, 3, true, -801, 0, false},
      {-801, 10, kF, kActive, 1, true, -822, 300, false},
      {-801, 7, kF, kIdle, 1, true, -801, 0, false},  // a gap of 1200 is not far
      {-801, 2, 0, kIdle, 1, true, -801, 0, true},
      {-802, 10, kR, kIdle, 1, true, -821, 0, false},
      {-802, 10, kF | kR, kIdle, 1, true, -822, 0, false},
      // Middle band by the temperament, only below 800.
      {-803, 10, kM, kIdle, 1, true, -806, 0, false},
      {-803, 3, 0, kIdle, 4, true, -809, 0, false},
      {-803, 3, 0, kIdle, 3, true, -810, 0, false},
      {-803, 3, 0, kIdle, 2, true, -803, 0, false},
      {-803, 5, 0, kIdle, 4, true, -803, 0, false},
      {-803, 2, 0, kIdle, 4, true, -803, 0, true},
      {-804, 10, kR, kIdle, 1, true, -807, 0, false},
      {-804, 10, 0, kIdle, 5, true, -806, 0, false},
      {-804, 11, kF, kIdle, 1, true, -804, 0, false},  // a gap of 2000 is beyond its far rule
      {-804, 3, 0, kIdle, 3, true, -810, 0, false},
      // The far rule only in an active stance and ending the call; the close step before the
      // stance step.
      {-805, 10, kF, kIdle, 1, true, -805, 0, false},
      {-805, 10, kF, kActive, 1, true, -808, 0, false},
      {-805, 10, 0, kActive, 1, true, -806, 0, false},
      {-805, 6, 0, kActive, 1, true, -805, 300, false},
      {-805, 2, 0, kActive, 1, true, -805, 0, true},
      {-806, 10, kF, kIdle, 1, true, -809, 0, false},
      {-806, 10, kF, kActive, 1, true, -808, 0, false},
      {-806, 10, kR, kActive, 1, true, -807, 0, false},
      {-806, 10, 0, kActive, 1, true, -810, 0, false},
      {-806, 10, kM, kActive, 1, true, -806, 300, false},
      // Far rules that end the call, close rules, then the depth step.
      {-807, 10, kF, kIdle, 1, true, -808, 0, false},
      {-807, 10, kM, kIdle, 1, true, -806, 0, false},
      {-807, 8, kR, kActive, 1, true, -807, 300, false},
      {-807, 2, kR, kIdle, 1, true, -807, 0, true},
      {-807, 2, kF, kIdle, 1, true, -808, 0, false},
      {-807, 2, kM, kIdle, 1, true, -806, 0, false},
      {-807, 6, 0, kIdle, 1, true, -807, 300, false},
      {-807, 6, 0, kIdle, 1, false, -807, 0, false},
      {-808, 10, kR, kIdle, 1, true, -807, 0, false},
      {-808, 10, kM, kIdle, 1, true, -806, 0, false},
      {-808, 10, kF, kActive, 1, true, -808, 300, false},
      {-808, 2, kR, kIdle, 1, true, -808, 0, true},
      {-808, 2, kM, kIdle, 1, true, -806, 0, false},
      {-809, 4, kF, kIdle, 1, true, -808, 0, false},
      {-809, 4, kR, kIdle, 1, true, -807, 0, false},
      {-809, 5, kF, kIdle, 1, true, -809, 300, false},  // 800 is outside its close rule
      {-809, 4, 0, kIdle, 1, true, -809, 300, false},
      {-810, 2, kM, kIdle, 1, true, -806, 0, false},
      {-810, 3, kM, kIdle, 1, true, -810, 300, false},
      {-811, 2, kF, kIdle, 1, true, -817, 0, false},
      {-811, 2, kR, kIdle, 1, true, -818, 0, false},
      {-811, 2, 0, kIdle, 1, true, -811, 300, false},
      // Depth step: advance while the enemy front is nearer than two thirds of the width (or
      // the stance is active); pull back when it is beyond that by 500 and the own front is
      // beyond an eighth.
      {-812, 2, 0, kIdle, 1, true, -812, 0, true},
      {-812, 10, 0, kIdle, 1, true, -812, 0, false},
      {-812, 10, 0, kActive, 1, true, -812, 300, false},
      {-812, 11, 0, kIdle, 1, true, -812, -300, false, true},
      {-812, 11, 0, kIdle, 1, false, -812, 0, false, true},
      {-812, 11, 0, kIdle, 1, true, -812, 0, false},  // own front only 299 from the flag
      {-813, 4, 0, kIdle, 1, true, -813, 0, true},
      {-813, 5, 0, kIdle, 1, true, -813, 300, false},
      {-814, 4, 0, kIdle, 1, true, -814, 0, true},
      {-814, 8, 0, kIdle, 1, true, -814, 0, false},
      {-815, 4, 0, kIdle, 1, true, -815, 0, true},
      {-815, 5, 0, kIdle, 1, true, -815, 300, false},
      // Only the stance step.
      {-816, 10, kF | kR | kM, kIdle, 1, true, -816, 0, false},
      {-816, 2, 0, kIdle, 1, true, -816, 0, false},
      {-816, 10, 0, kActive, 1, true, -816, 300, false},
      {-816, 10, 0, kActive, 1, false, -816, 0, false},
      {-817, 10, kF, kIdle, 1, true, -817, 0, false},
      {-817, 10, kR, kIdle, 1, true, -818, 0, false},
      {-817, 10, 0, kIdle, 1, true, -811, 0, false},
      {-817, 10, kF, kActive, 1, true, -817, 300, false},
      {-818, 10, kF, kIdle, 1, true, -817, 0, false},
      {-818, 10, kR, kIdle, 1, true, -818, 0, false},
      {-818, 10, 0, kIdle, 1, true, -811, 0, false},
      {-819, 3, 0, kIdle, 1, true, -819, 0, false},
      {-819, 2, 0, kIdle, 1, true, -819, 0, true},
      {-819, 10, 0, kActive, 1, true, -819, 300, false},
      {-820, 10, kF, kIdle, 1, true, -822, 0, false},
      {-820, 10, kR, kIdle, 1, true, -821, 0, false},
      {-820, 10, 0, kIdle, 1, true, -820, 0, false},
      {-821, 10, kF, kIdle, 1, true, -822, 0, false},
      {-821, 10, kR, kIdle, 1, true, -821, 0, false},
      {-821, 10, 0, kIdle, 1, true, -820, 0, false},
      {-822, 10, kF, kIdle, 1, true, -822, 0, false},
      {-822, 10, kR, kIdle, 1, true, -821, 0, false},
      {-822, 10, 0, kIdle, 1, true, -820, 0, false},
      // Below a quarter of the width (600) it advances without waiting for the formation.
      {-823, 3, 0, kIdle, 1, false, -823, 300, false},
      {-823, 4, 0, kIdle, 1, true, -823, 0, false},
      {-823, 3, 0, kActive, 1, false, -823, 0, false},
      {-823, 2, 0, kIdle, 1, false, -823, 0, true},
      {-824, 2, 0, kIdle, 1, true, -824, 0, true},
      {-824, 3, 0, kIdle, 1, true, -824, 0, false},
      {-825, 2, 0, kIdle, 1, true, -825, 0, true},
      {-825, 3, 0, kIdle, 1, true, -825, 0, false},
      {-826, 2, 0, kIdle, 1, true, -826, 0, true},
      {-826, 10, 0, kActive, 1, true, -826, 300, false},
  };
  for (const SEntryCase& c : cases) Check(c);
}

TEST(ScriptedPlanEntriesTest, ASwitchToAFormationTheListLacksStillEndsTheEntry) {
  // Entry -807 far apart with a strong front switches to -808 and ends; without -808 in the
  // list the army keeps its formation and still ends, so the depth step does not advance it.
  for (bool bListed : {true, false}) {
    ScriptedPlanField p;
    CDivision* d = p.Own(1, 200, 1200);
    if (!bListed) p.DropFormation(-808);
    Prepare(p, d, {-807, 8, kF, kActive, 1, true, 0, 0, false});
    p.A().ExecuteFormationPlan807();
    EXPECT_EQ(p.FormationID(), bListed ? -808 : -807);
    EXPECT_EQ(p.A().m_nLastAdvanceDistance, 0) << bListed;
  }
}

TEST(ScriptedPlanEntriesTest, FlagDepthsMeasureAlongTheFacingFromTheFlag) {
  // Army 0 faces east with a flag at (500, 2000): the enemy front in column 6 (x 1299) lies 799
  // ahead of it, the own front in column 1 (x 299) 201 behind it.
  ScriptedPlanField p;
  p.A().m_anSectorHostile[2][6] = 201;
  p.A().m_bHasFlags = true;
  ASSERT_NE(p.A().CreateArmyFlag(7, 0, CPoint2i(500, 2000)), nullptr);
  EXPECT_EQ(p.A().GetFlagToEnemyFrontDepth(), 799);
  EXPECT_EQ(p.A().GetFlagToOwnFrontDepth(), 201);
  // Without a standing flag or a lord's unit the start point stands in.
  ScriptedPlanField q;
  q.A().m_anSectorHostile[2][6] = 201;
  q.A().m_ptStart = CPoint2i(100, 0);
  EXPECT_EQ(q.A().GetFlagToEnemyFrontDepth(), 1199);
  EXPECT_EQ(q.A().GetFlagToOwnFrontDepth(), 199);
}

}  // namespace
