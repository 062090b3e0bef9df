/*
 * Checks a battalion list that refers to battalions without owning them: lookup by number and by
 * distance, totals over their units, and removal. The fixture keeps the battalions alive in its
 * own vector, and the tests put raw pointers to them into lists. The last test turns to a
 * battlefield, to see how the close-to-enemies flags of its units are recomputed and that a reset
 * leaves battalions and units alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/BattList.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "support/ScopedGlobals.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

namespace {
// Battalions without division, numbered and placed by hand, each with `nUnits` units.
class BattListTest : public ::testing::Test {
 protected:
  // The vector owns the battalion and the caller only borrows it. The pointer stays good when the
  // vector grows, since only the unique_ptr moves.
  CBattalion* Make(int nBattID, CPoint2i pos, int nUnits = 0, int nType = 0) {
    CBattalionInfo info;
    info.m_nUnitCount = nUnits;
    info.m_nBattType = nType;
    info.m_ptPosition = pos;
    m_batts.push_back(std::make_unique<CBattalion>(nBattID, nullptr, nullptr, info));
    return m_batts.back().get();
  }
  void TearDown() override {
    m_list.Clear(false);
    UNIT_ClearFiringTableLaunchValues();
  }

  // Members are destroyed in reverse order, so the flags, declared first, outlive the list and the
  // battalions.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::vector<std::unique_ptr<CBattalion>> m_batts;
  CBattList m_list;
};
}  // namespace

TEST_F(BattListTest, CountsAndNumbers) {
  for (int i = 0; i < 4; ++i) m_list.AddTail(Make(i, {0, 0}));
  CBattalion* b2 = m_batts[2].get();
  // Destruction only marks the battalion; it stays in the list and is skipped only where the first
  // argument is true, hence 4 and 3.
  m_batts[1]->m_bIsDestroyed = true;
  EXPECT_EQ(m_list.GetCount(false), 4);
  EXPECT_EQ(m_list.GetCount(true), 3);
  EXPECT_EQ(m_list.FindByNumber(1, true, true), nullptr);
  EXPECT_EQ(m_list.FindByNumber(1, false, true), m_batts[1].get());
  EXPECT_EQ(m_list.FindByNumber(2, true, true), b2);
  // With the last argument false, a battalion whose tactic is active does not count as found.
  b2->m_bTacticActive = true;
  EXPECT_EQ(m_list.FindByNumber(2, false, false), nullptr);
  EXPECT_EQ(m_list.FindByNumber(2, false, true), b2);
  // The first battalion of a number decides, even when a later one carries it too.
  CBattalion* again = Make(2, {0, 0});
  m_list.AddTail(again);
  EXPECT_EQ(m_list.FindByNumber(2, false, false), nullptr);
  EXPECT_EQ(m_list.FindByNumber(7, false, true), nullptr);
}

TEST_F(BattListTest, NearestIsStrictlyWithinTheRadius) {
  // From the origin a lies at exactly 100, while b and c both lie at sqrt(9841), about 99.2.
  // Radius 100 therefore reaches b and c, and radius 99 reaches none of them.
  CBattalion* a = Make(0, {0, 100});
  CBattalion* b = Make(1, {60, 79});
  CBattalion* c = Make(2, {-79, 60});
  for (CBattalion* x : {a, b, c}) m_list.AddTail(x);
  EXPECT_EQ(m_list.FindNearest({0, 0}, false, 100), b);  // the earlier of two at 99.0...
  EXPECT_EQ(m_list.FindNearest({0, 0}, false, 99), nullptr);
  EXPECT_EQ(m_list.FindNearest({0, 0}, false, 0), nullptr);
  EXPECT_EQ(m_list.FindNearest({0, 100}, false, 1), a);
  b->m_bIsDestroyed = true;
  EXPECT_EQ(m_list.FindNearest({0, 0}, true, 100), c);
  // b is as near as c and comes earlier in the list, but it is destroyed, so c is the one taken
  // out; a and b remain.
  EXPECT_EQ(m_list.PopNearest({0, 0}, 100), c);
  EXPECT_EQ(m_list.GetCount(false), 2);
  EXPECT_EQ(m_list.PopNearest({0, 0}, 1000), a);
  // Only a destroyed battalion left: nothing is taken.
  EXPECT_EQ(m_list.PopNearest({0, 0}, 1000), nullptr);
  EXPECT_EQ(m_list.GetCount(false), 1);
}

TEST_F(BattListTest, TotalsOverTheBattalions) {
  CBattList empty;
  EXPECT_EQ(empty.GetTotalAttack(), 0);
  EXPECT_EQ(empty.GetTotalDefence(), 0);
  EXPECT_EQ(empty.GetTotalCombatStrength(true, true), 0);
  EXPECT_EQ(empty.GetUnitCount(true), 0);
  EXPECT_EQ(empty.GetUnitCount(false), 0);
  EXPECT_EQ(empty.GetActiveUnitCount(true), 0);

  CBattalion* line = Make(0, {0, 0}, 3, 0);
  CBattalion* siege = Make(1, {0, 0}, 2, 3);
  m_list.AddTail(line);
  m_list.AddTail(siege);
  // The battalion of type 3 enters the attack and defence sums twice, the one of type 0 once.
  const int nAttack =
      line->m_UnitList.GetTotalBlowDamage(true) + 2 * siege->m_UnitList.GetTotalBlowDamage(true);
  EXPECT_EQ(m_list.GetTotalAttack(), nAttack);
  EXPECT_EQ(m_list.GetTotalDefence(),
            line->m_UnitList.GetTotalDefence(true) + 2 * siege->m_UnitList.GetTotalDefence(true));
  // Now the stored count differs from the units really held: true adds the stored counts, 3 + 1 =
  // 4, and false counts the units, 3 + 2 = 5.
  siege->m_nUnitCount = 1;
  EXPECT_EQ(m_list.GetUnitCount(true), 4);
  EXPECT_EQ(m_list.GetUnitCount(false), 5);
  // A unit with a recall cooldown still running is left out of the active count: 5 - 1 = 4.
  line->m_UnitList.m_lstUnits.front()->m_nRecallCooldown = 10;
  EXPECT_EQ(m_list.GetActiveUnitCount(false), 5);
  EXPECT_EQ(m_list.GetActiveUnitCount(true), 4);
  EXPECT_EQ(m_list.GetTotalCombatStrength(false, false),
            line->GetCombatStrength(false, false) + siege->GetCombatStrength(false, false));
}

TEST_F(BattListTest, ListNeverDeletesItsBattalions) {
  auto list = std::make_unique<CBattList>();
  CBattalion* a = Make(0, {0, 0}, 1);
  list->AddTail(a);
  CBattList other;
  other.AddTail(Make(1, {0, 0}));
  other.AddTail(a);
  // Appending keeps duplicates, giving a, the new battalion and a again. Remove then takes out
  // both entries of a, which leaves one.
  list->AppendAll(other);
  EXPECT_EQ(list->GetCount(false), 3);
  list->Remove(a);
  EXPECT_EQ(list->GetCount(false), 1);
  list.reset();
  EXPECT_EQ(a->m_UnitList.GetCount(false, false, -1), 1);
}

TEST_F(BattListTest, CloseToEnemiesFollowsFightingAndEngagement) {
  CBattlefield bf;
  CBattalion* b = Make(0, {0, 0}, 3);
  std::vector<CUnit*> units(b->m_UnitList.m_lstUnits.begin(), b->m_UnitList.m_lstUnits.end());
  for (CUnit* u : units) bf.m_Units.Add(u);
  units[1]->m_bFighting = true;
  // A leftover flag: the unit is not fighting, so the update has to clear it and not just set new
  // ones.
  units[2]->m_bCloseToEnemies = true;
  bf.UpdateUnitCloseToEnemiesFlags();
  EXPECT_FALSE(units[0]->m_bCloseToEnemies);
  EXPECT_TRUE(units[1]->m_bCloseToEnemies);
  EXPECT_FALSE(units[2]->m_bCloseToEnemies);
  // The limit is exclusive: at 0.01 the battalion does not count as engaged, while at 0.011 all
  // its units are flagged, fighting or not.
  b->m_dEngagement = 0.01;
  bf.UpdateUnitCloseToEnemiesFlags();
  EXPECT_FALSE(units[0]->m_bCloseToEnemies);
  b->m_dEngagement = 0.011;
  bf.UpdateUnitCloseToEnemiesFlags();
  EXPECT_TRUE(units[0]->m_bCloseToEnemies);
  EXPECT_TRUE(units[2]->m_bCloseToEnemies);
  bf.m_Battalions.AddTail(b);
  bf.Reset();
  EXPECT_TRUE(bf.m_Units.IsEmpty());
  EXPECT_TRUE(bf.m_Battalions.IsEmpty());
  EXPECT_EQ(b->m_UnitList.GetCount(false, false, -1), 3);
}
