#include <gtest/gtest.h>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"

namespace {

class ArmyAITargetsTest : public ::testing::Test {
 protected:
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CArmy& A() { return m_f.Army(0); }
  CArmy& E() { return m_f.Army(1); }
};

TEST_F(ArmyAITargetsTest, EnemyAndAlliedListsKeepArmyAndListOrderAndDropOnRequest) {
  CDivision* gone = m_f.AddDivision(1, 1, {2000, 500});
  gone->m_bWithdrawn = true;
  CDivision* late = m_f.AddDivision(1, 12, {2000, 700});
  late->m_nArrivalFrame = 500;
  CDivision* off = m_f.AddDivision(1, 2, {2000, 900});
  off->m_bInTheField = false;
  CDivision* ok = m_f.AddDivision(1, 3, {2000, 1100});
  CDivision* own = m_f.AddDivision(0, 4, {300, 1100});

  struct {
    bool notArrived, notInField, destroyed;
    std::vector<CDivision*> expected;
  } cases[] = {
      {false, false, false, {gone, late, off, ok}},
      {true, false, false, {gone, off, ok}},
      {false, true, false, {gone, late, ok}},
      {false, false, true, {late, off, ok}},
      {true, true, true, {ok}},
  };
  for (const auto& c : cases) {
    CDivList out;
    A().GetEnemyDivisions(&out, c.notArrived, c.notInField, c.destroyed);
    EXPECT_EQ(std::vector<CDivision*>(out.m_lstDivisions.begin(), out.m_lstDivisions.end()),
              c.expected);
  }
  // The allied list holds the army's own divisions (its relation to itself is 1); appending
  // leaves what the list held.
  CDivList allies;
  allies.AddTail(ok);
  A().GetAlliedDivisions(&allies, true, true, true);
  EXPECT_EQ(std::vector<CDivision*>(allies.m_lstDivisions.begin(), allies.m_lstDivisions.end()),
            (std::vector<CDivision*>{ok, own}));
}

TEST_F(ArmyAITargetsTest, RectangleQueriesPickNearestToCentreOrStrongestFirstOnTies) {
  // Rectangle centred on (1200, 1200).
  const CRect2i rc(800, 800, 1601, 1601);
  struct {
    int first, second;  // distances from the centre along x
    int expected;       // 0 first, 1 second
  } cases[] = {{-300, 0, 1}, {380, 250, 1}, {250, 380, 0}, {300, -300, 0}};
  for (const auto& c : cases) {
    ArmyAIField f;
    CDivision* d[2] = {f.AddDivision(1, 1, {1200 + c.first, 1200}),
                       f.AddDivision(1, 2, {1200 + c.second, 1200})};
    EXPECT_EQ(f.Army(0).FindNearestEnemyDivisionInRect(rc, false, false), d[c.expected])
        << c.first << " / " << c.second;
  }
  // Equal strength: the earlier one; a stronger later one wins.
  CDivision* a = m_f.AddDivision(1, 1, {900, 900}, 0, 2);
  CDivision* b = m_f.AddDivision(1, 2, {1500, 1500}, 0, 2);
  ASSERT_EQ(a->GetCombatStrength(true, true), b->GetCombatStrength(true, true));
  ASSERT_GT(a->GetCombatStrength(true, true), 0);
  EXPECT_EQ(A().FindStrongestEnemyDivisionInRect(rc, false, false), a);
  m_f.AddBattalion(b, 1, 1, {1500, 1500});
  EXPECT_EQ(A().FindStrongestEnemyDivisionInRect(rc, false, false), b);
  // Type 2 only; the right and bottom edges are outside.
  b->m_nDivType = 2;
  EXPECT_EQ(A().FindStrongestEnemyDivisionInRect(rc, true, false), b);
  EXPECT_EQ(A().FindNearestEnemyDivisionInRect(CRect2i(800, 800, 1500, 1500), true, false),
            nullptr);
  CDivList in;
  A().GetEnemyDivisionsInRect(rc, &in, false, false);
  EXPECT_EQ(std::vector<CDivision*>(in.m_lstDivisions.begin(), in.m_lstDivisions.end()),
            (std::vector<CDivision*>{a, b}));
}

TEST_F(ArmyAITargetsTest, LordCheckSkipsAnEnemyLordBesideHisStandingFlag) {
  const CRect2i rc(1000, 1000, 1400, 1400);
  CDivision* lord = m_f.AddDivision(1, 0, {1200, 1200});
  E().CreateArmyFlag(0, 0, CPoint2i(1200, 1450));  // 250 from the lord
  E().CreateArmyFlag(0, 1, CPoint2i(2300, 2300));
  EXPECT_EQ(A().FindNearestEnemyDivisionInRect(rc, false, true), nullptr);
  EXPECT_EQ(A().FindStrongestEnemyDivisionInRect(rc, false, true), nullptr);
  EXPECT_EQ(A().FindNearestEnemyDivisionInRect(rc, false, false), lord);
  // Other division numbers never take the check.
  CDivision* other = m_f.AddDivision(1, 3, {1390, 1390});
  EXPECT_EQ(A().FindStrongestEnemyDivisionInRect(rc, false, true), other);
  EXPECT_EQ(A().FindStrongestEnemyDivisionInRect(rc, false, false), lord);
  other->m_bWithdrawn = true;
  // Both flags fallen while the army still counts as having flags: no flag point is left, so
  // the lord is a target again.
  E().m_apFlags[0]->SetDamageState(3);
  E().m_apFlags[1]->SetDamageState(4);
  EXPECT_EQ(A().FindNearestEnemyDivisionInRect(rc, false, true), lord);
}

TEST_F(ArmyAITargetsTest, ZoneQueriesTryTheAreaThenTheZoneThenTheFallbacks) {
  // Right wing of army 0 (facing east): y 1600..2399.
  CDivision* inArea = m_f.AddDivision(1, 1, {2200, 2200});
  CDivision* nearCentre = m_f.AddDivision(1, 2, {1200, 2000});
  const CRect2i area(2000, 2000, 2400, 2400);
  EXPECT_EQ(A().FindNearestEnemyInRightWing(false, true, area), inArea);
  EXPECT_EQ(A().FindNearestEnemyInRightWing(false, true, CRect2i()), nearCentre);
  // Only a division in the left wing: found only with the fallbacks.
  inArea->m_bWithdrawn = nearCentre->m_bWithdrawn = true;
  CDivision* left = m_f.AddDivision(1, 3, {1200, 300});
  EXPECT_EQ(A().FindNearestEnemyInRightWing(false, true, area), nullptr);
  EXPECT_EQ(A().FindNearestEnemyInRightWing(false, false, area), left);
  EXPECT_EQ(A().FindNearestEnemyInCentre(false, false, area), left);
  EXPECT_EQ(A().FindNearestEnemyInLeftWing(false, true, area), left);
  // Strongest in a strip: the forward block first, then the zone, the rear half, the grid.
  CDivision* rear = m_f.AddDivision(1, 4, {300, 300}, 0, 5);
  EXPECT_EQ(A().FindStrongestEnemyInLeftWing(false, true), left) << "forward block (x >= 1000)";
  EXPECT_EQ(A().FindStrongestEnemyInLeftWing(false, false), rear) << "rear block (x < 1000)";
  EXPECT_EQ(A().FindStrongestEnemyInCentre(false, true), rear) << "rear half";
}

TEST_F(ArmyAITargetsTest, RearHalfFallsBackToAnyTypeInTheWholeRearHalf) {
  // Rear half of army 0: x 0..1199. The type-1 division stands outside the area.
  CDivision* d = m_f.AddDivision(1, 1, {600, 1200}, 1);
  const CRect2i area(0, 0, 400, 2400);
  EXPECT_EQ(A().FindNearestEnemyInRearHalf(true, false, area), d);
  EXPECT_EQ(A().FindNearestEnemyInRearHalf(true, true, area), nullptr);
  EXPECT_EQ(A().FindNearestEnemyInRearHalf(false, true, CRect2i(0, 0, 2400, 2400)), d);
}

TEST_F(ArmyAITargetsTest, StrongestTypeTwoAndNearFlag) {
  CDivision* strongLord = m_f.AddDivision(1, 0, {1800, 1200}, 2, 6);
  CDivision* weak = m_f.AddDivision(1, 1, {1800, 600}, 2, 1);
  m_f.AddDivision(1, 2, {1800, 1800}, 1, 9);
  // The lord's division counts only in the rear columns 0-4 (x < 1000) of army 0's grid.
  EXPECT_EQ(A().FindStrongestEnemyType2Division(), weak);
  strongLord->m_ptPosition = CPoint2i(800, 1200);
  EXPECT_EQ(A().FindStrongestEnemyType2Division(), strongLord);

  // Near a flag: the division must stand in front of a flag within 1000 (flags face 0, so in
  // front means north of it).
  EXPECT_EQ(A().FindStrongestEnemyDivisionNearFlag(false, false), nullptr);
  // The battle marks the army flags as flag objects and lists them with the terrain.
  E().CreateArmyFlag(0, 0, CPoint2i(1800, 1000))->m_dwType |= TERRAIN_ARMY_FLAG;
  m_f.Field().m_Terrain.Add(E().m_apFlags[0]);
  EXPECT_EQ(A().FindStrongestEnemyDivisionNearFlag(false, false), weak) << "north of the flag";
  E().CreateArmyFlag(0, 1, CPoint2i(800, 1700))->m_dwType |= TERRAIN_ARMY_FLAG;
  m_f.Field().m_Terrain.Add(E().m_apFlags[1]);
  EXPECT_EQ(A().FindStrongestEnemyDivisionNearFlag(false, false), strongLord);
  EXPECT_EQ(A().FindStrongestEnemyDivisionNearFlag(false, true), weak) << "lord 500 from flag 1";
  m_f.Field().m_Terrain.m_lstObjects.clear();
}

TEST_F(ArmyAITargetsTest, MainTargetByFlagsLordAndDivisions) {
  CDivision* lordDiv = m_f.AddDivision(1, 0, {1900, 1200}, 0, 3);  // column 9
  lordDiv->m_bWithdrawn = true;
  for (CUnit* u : lordDiv->m_BattList.GetFirst()->m_UnitList.m_lstUnits)
    u->SetPosition(CPoint2i(1900, 1200), false);
  E().m_bHasFlags = false;
  // No flags, the lord outside the far band, no division: the middle of the far edge.
  EXPECT_EQ(A().GetMainTargetPos(CPoint2i(100, 100)), A().GetSectorRect(2, 3, 10, 11).GetCentre());
  EXPECT_EQ(A().GetMainTargetPos(CPoint2i(100, 100)), CPoint2i(2199, 1199));
  // The lord's unit in column 10.
  for (CUnit* u : lordDiv->m_BattList.GetFirst()->m_UnitList.m_lstUnits)
    u->SetPosition(CPoint2i(2100, 1200), false);
  EXPECT_EQ(A().GetMainTargetPos(CPoint2i(100, 100)), CPoint2i(2100, 1200));
  // Flags standing: the nearest one. Fallen flags that still count give no point.
  E().m_bHasFlags = true;
  E().CreateArmyFlag(0, 0, CPoint2i(2000, 300));
  E().CreateArmyFlag(0, 1, CPoint2i(2000, 2000));
  EXPECT_EQ(A().GetMainTargetPos(CPoint2i(100, 100)), CPoint2i(2000, 300));
  E().m_apFlags[0]->SetDamageState(3);
  E().m_apFlags[1]->SetDamageState(3);
  EXPECT_EQ(A().GetMainTargetPos(CPoint2i(100, 100)), CPoint2i(2100, 1200));
}

TEST_F(ArmyAITargetsTest, LordDivisionInDanger) {
  CDivision* lord = m_f.AddDivision(0, 0, {300, 1200});
  EXPECT_FALSE(A().IsLordDivisionInDanger());
  CDivision* enemy = m_f.AddDivision(1, 1, {3300, 1200});
  EXPECT_FALSE(A().IsLordDivisionInDanger()) << "3000 away";
  enemy->m_ptPosition = CPoint2i(3299, 1200);
  EXPECT_TRUE(A().IsLordDivisionInDanger());
  enemy->m_bWithdrawn = true;
  lord->m_nStrengthBand = 2;
  EXPECT_TRUE(A().IsLordDivisionInDanger());
  lord->m_bOrderedByArmy = true;
  EXPECT_FALSE(A().IsLordDivisionInDanger());
}

TEST_F(ArmyAITargetsTest, ReserveCountByModeAndDivisions) {
  // A cautious army (temperament below 3, not engaged) never rolls.
  CArmy& a = A();
  a.m_nTemperament = 1;
  struct {
    int mode;
    uint32_t stance;
    bool pending;
    int n, expected;
  } cases[] = {
      {1, ARMY_STANCE_NONE, false, 5, 2},           {1, ARMY_STANCE_ATTACK_ALL, false, 5, 1},
      {1, ARMY_STANCE_NONE, false, 0, 0},           {1, ARMY_STANCE_NONE, false, 1, 1},
      {1, ARMY_STANCE_ATTACK_CENTRE, false, 1, 0},  {1, ARMY_STANCE_ATTACK_CENTRE, false, 2, 0},
      {1, ARMY_STANCE_ATTACK_CENTRE, true, 2, 1},   {1, ARMY_STANCE_ATTACK_CENTRE, false, 3, 1},
      {1, ARMY_STANCE_ATTACK_CENTRE, false, 10, 1}, {1, ARMY_STANCE_ATTACK_CENTRE, true, 10, 2},
      {1, ARMY_STANCE_ATTACK_CENTRE, false, 11, 2}, {1, ARMY_STANCE_MOP_UP, false, 11, 2},
      {2, ARMY_STANCE_DEFEND, false, 4, 2},         {4, ARMY_STANCE_DEFEND, false, 3, 1},
      {2, ARMY_STANCE_DEFEND, false, 2, 0},         {3, ARMY_STANCE_NONE, false, 9, 0},
      {0, ARMY_STANCE_NONE, false, 9, 0},
  };
  CDivision* late = m_f.AddDivision(0, 12, {0, 0});
  for (const auto& c : cases) {
    a.m_nDecisionMode = c.mode;
    late->m_nArrivalFrame = c.pending ? 900 : -1;
    const int draws = GetRandomDrawCount();
    EXPECT_EQ(a.GetReserveDivisionCount(c.stance, c.n), c.expected)
        << "mode " << c.mode << " stance " << c.stance << " n " << c.n;
    EXPECT_EQ(GetRandomDrawCount(), draws);
  }
  a.m_dwFlags = 0x2;
  EXPECT_EQ(a.GetReserveDivisionCount(ARMY_STANCE_NONE, 3), 1);
  EXPECT_EQ(a.GetReserveDivisionCount(ARMY_STANCE_NONE, 2), 0) << "decision mode 0";
}

TEST_F(ArmyAITargetsTest, ReleaseRollInModeTwoEndsTheReserveForGood) {
  CArmy& a = A();
  a.m_nTemperament = 3;  // not cautious
  a.m_nDecisionMode = 2;
  // Without a commander the chance is 50: find a seed whose first draw of 1..100 releases.
  uint32_t seed = 1;
  for (;; ++seed) {
    SeedRandomStream(0, seed);
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) <= 50) break;
  }
  SeedRandomStream(0, seed);
  EXPECT_EQ(a.GetReserveDivisionCount(ARMY_STANCE_ATTACK_ALL, 6), 0);
  EXPECT_EQ(a.m_dwFlags & 0x4, 0x4u);
  const int draws = GetRandomDrawCount();
  EXPECT_EQ(a.GetReserveDivisionCount(ARMY_STANCE_ATTACK_ALL, 6), 0);
  EXPECT_EQ(GetRandomDrawCount(), draws) << "no roll once released";

  // The same roll with the lord's division in danger keeps the reserve.
  CArmy& b = E();
  b.m_nTemperament = 3;
  b.m_nDecisionMode = 2;
  CDivision* lord = m_f.AddDivision(1, 0, {2000, 1200});
  lord->m_nStrengthBand = 3;
  SeedRandomStream(0, seed);
  EXPECT_EQ(b.GetReserveDivisionCount(ARMY_STANCE_ATTACK_ALL, 6), 2);
  EXPECT_EQ(b.m_dwFlags & 0x4, 0u);
}

TEST_F(ArmyAITargetsTest, ReleaseChanceFollowsTheCommandersBoldness) {
  // With a commander, a lord's unit and boldness 95 the chance is 30; with boldness 10 it is 1.
  CPerson commander;
  CArmy& a = A();
  a.m_pCommander = &commander;
  m_f.AddDivision(0, 0, {300, 1200}, 0, 1);
  a.m_nTemperament = 3;
  a.m_nDecisionMode = 4;
  uint32_t seed = 1;
  int roll = 0;
  for (;; ++seed) {
    SeedRandomStream(0, seed);
    roll = RandomInt(1, 100, 0, __FILE__, __LINE__);
    if (roll > 1 && roll <= 30) break;
  }
  commander.m_nBoldness = 10;
  SeedRandomStream(0, seed);
  EXPECT_EQ(a.GetReserveDivisionCount(ARMY_STANCE_ATTACK_ALL, 6), 2) << "roll " << roll;
  commander.m_nBoldness = 95;
  SeedRandomStream(0, seed);
  EXPECT_EQ(a.GetReserveDivisionCount(ARMY_STANCE_ATTACK_ALL, 6), 0) << "roll " << roll;
}

}  // namespace
