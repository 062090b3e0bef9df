/*
 * Checks a list of unit pointers: membership and order, filtered counts and searches, averages and
 * sums, and changes applied to the listed units. The fixture owns the units and the lists only
 * refer to them, so one unit can stand in several lists, or twice in one. Most tests give each
 * unit one differing state (dead, lost, off the field, on the other layer) and read from the
 * result which units a filter dropped. Tests that touch the random stream also compare its draw
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {
// A few units owned by the fixture, listed in `list` in creation order.
class UnitListTest : public ::testing::Test {
 protected:
  CUnit* Make(CPoint2i pos, int number = 0) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_ptPosition = pos;
    u->m_nUnitID = u->m_nUnitNum = number;
    // Non-zero battalion and division numbers make a plain unit; KillPercent treats a number 0
    // unit of battalion 0 differently.
    u->m_nBattID = 1;
    u->m_nDivID = 1;
    m_list.Add(u);
    return u;
  }
  void TearDown() override {
    // The units belong to m_units, so the list has to let go of them without deleting them.
    m_list.Clear(false);
    g_nBattleFrameCounter = 0;
  }

  std::vector<std::unique_ptr<CUnit>> m_units;
  CUnitList m_list;
};
}  // namespace

TEST_F(UnitListTest, MembershipOperations) {
  CUnit* a = Make({0, 0}, 0);
  CUnit* b = Make({1, 0}, 1);
  EXPECT_FALSE(m_list.AddUnique(a));
  m_list.Add(a);
  EXPECT_EQ(m_list.GetCount(false, false, -1), 3) << "duplicates are allowed through Add";
  m_list.Remove(a);
  EXPECT_EQ(m_list.m_lstUnits, (std::vector<CUnit*>{b, a})) << "only the first node is removed";

  CUnitList other;
  other.Append(m_list);
  // Appending a list to itself must end after the units it had at the start: {b, a} becomes {b, a,
  // b, a}.
  other.Append(other);
  EXPECT_EQ(other.GetCount(false, false, -1), 4);
  CUnitList unique;
  unique.AddUniqueFrom(other);
  EXPECT_EQ(unique.m_lstUnits, (std::vector<CUnit*>{b, a}));

  CUnitList sorted;
  a->m_nSortKey = 5;
  b->m_nSortKey = 5;
  CUnit* c = Make({2, 0}, 2);
  c->m_nSortKey = 1;
  sorted.InsertSorted(a);
  sorted.InsertSorted(b);
  sorted.InsertSorted(c);
  EXPECT_EQ(sorted.m_lstUnits, (std::vector<CUnit*>{c, a, b})) << "equal keys keep their order";
}

// Long lists take another way through AddUniqueFrom: the result must still be the list followed
// by the other list's units that are not in it, each once, in the other list's order.
TEST_F(UnitListTest, AddUniqueFromLongListsKeepsOrder) {
  std::vector<CUnit*> pool;
  for (int i = 0; i < 60; ++i) pool.push_back(Make({i, 0}, i));
  for (const int nHere : {0, 1, 20, 45}) {
    CUnitList here, other;
    std::vector<CUnit*> expected;
    // Every third unit of the first nHere, one twice.
    for (int i = 0; i < nHere; i += 3) here.Add(pool[i]);
    // A duplicate that is already in the list has to survive, since only the incoming units are
    // checked. With nHere = 20 the list holds units 0, 3, ... 18 and 0 again, 8 entries.
    if (nHere > 0) here.Add(pool[0]);
    expected = here.m_lstUnits;
    // Backwards, each unit twice at places far apart, so order and first places matter.
    for (int i = 59; i >= 0; --i) other.Add(pool[(i * 7) % 60]);
    // The loop above reaches each of the 60 units once, because 7 and 60 share no factor (i = 59
    // gives 413 % 60 = 53, then 46). This one repeats the 30 even ones, so the other list has 90
    // entries.
    for (int i = 0; i < 60; i += 2) other.Add(pool[i]);
    // The plain search over the growing result is the model to compare with; it also drops the
    // second copy of a unit just added.
    for (CUnit* u : other.m_lstUnits)
      if (std::find(expected.begin(), expected.end(), u) == expected.end()) expected.push_back(u);
    here.AddUniqueFrom(other);
    EXPECT_EQ(here.m_lstUnits, expected) << nHere << " units in the list before";
  }
}

TEST_F(UnitListTest, CountFilters) {
  CUnit* alive = Make({0, 0});
  CUnit* dead = Make({0, 0});
  dead->m_bAlive = false;
  CUnit* recalled = Make({0, 0});
  recalled->m_nRecallCooldown = 50;
  CUnit* lost = Make({0, 0});
  lost->m_bLost = true;
  CUnit* onWall = Make({0, 0});
  onWall->m_dwStateFlags = 0x10;
  (void)alive;
  const struct {
    bool notWithdrawn, activeOnly;
    int layer, expected;
  } cases[] = {
      {false, false, -1, 5}, {false, true, -1, 4}, {true, false, -1, 2}, {true, true, -1, 2},
      {false, false, 2, 1},  {false, true, 1, 3},  {true, true, 2, 1},
  };
  // Of the five units activeOnly drops one and notWithdrawn three. Layer -1 takes both layers, and
  // state bit 0x10 puts a unit on layer 2, so the active units split into 3 on layer 1 and 1 on
  // layer 2.
  for (const auto& c : cases)
    EXPECT_EQ(m_list.GetCount(c.notWithdrawn, c.activeOnly, c.layer), c.expected)
        << c.notWithdrawn << c.activeOnly << c.layer;
}

TEST_F(UnitListTest, FindByNumberFilter) {
  CUnit* offField = Make({0, 0}, 3);
  offField->m_bOnField = false;
  CUnit* later = Make({0, 0}, 3);
  later->m_bOnField = false;
  later->m_bAlive = false;
  EXPECT_EQ(m_list.FindByNumber(3, false, false), offField) << "alive and not excluded";
  EXPECT_EQ(m_list.FindByNumber(3, false, true), nullptr);
  // A true second argument lifts the filters: the unit is found although it is off the field, and
  // below even when it is dead. Of two units with the same number the first in the list is
  // returned.
  EXPECT_EQ(m_list.FindByNumber(3, true, true), offField);
  offField->m_bAlive = false;
  EXPECT_EQ(m_list.FindByNumber(3, false, false), nullptr);
  EXPECT_EQ(m_list.FindByUnitNum(3, true, false), offField);
  EXPECT_EQ(m_list.FindByUnitNum(4, true, false), nullptr);
}

TEST_F(UnitListTest, RandomPickDrawsOnlyWhenThereIsAUnit) {
  SeedRandomStream(0, 9);
  int32_t before = GetRandomDrawCount();
  EXPECT_EQ(m_list.PickRandom(), nullptr);
  EXPECT_EQ(GetRandomDrawCount(), before);
  CUnit* only = Make({0, 0});
  // A single unit still costs one draw although the result is certain; leaving it out would shift
  // all later draws of the stream.
  EXPECT_EQ(m_list.PickRandom(), only);
  EXPECT_EQ(GetRandomDrawCount(), before + 1);
}

TEST_F(UnitListTest, CollectionsByFilterAndRadius) {
  CUnit* near = Make({3, 4});
  CUnit* far = Make({30, 40});
  CUnit* edge = Make({6, 8});
  CUnit* lost = Make({0, 1});
  lost->m_bLost = true;
  CUnit* wall = Make({0, 0});
  wall->m_dwStateFlags = 0x10 | 0x100;
  wall->m_nUnitType = 6;

  CUnitList out;
  out.Add(far);
  // The lost unit at squared distance 1 is left out, while the one on the wall layer is taken. The
  // edge unit lies at exactly 10, as 36 + 64 = 100.
  m_list.CollectWithinRadiusSorted(CPoint2i(0, 0), 10, &out);
  EXPECT_EQ(out.m_lstUnits, (std::vector<CUnit*>{wall, near, edge}))
      << "emptied, nearest first, edge in";
  // The sort key left on the unit is the squared distance, so collecting overwrites any key set
  // before.
  EXPECT_EQ(edge->m_nSortKey, 100);
  EXPECT_EQ(near->m_nSortKey, 25);

  out.Clear(false);
  m_list.CollectFiltered(&out, 2, true, 0, 0, -1);
  EXPECT_EQ(out.m_lstUnits, (std::vector<CUnit*>{wall}));
  out.Clear(false);
  m_list.CollectFiltered(&out, 2, true, 0x100, 0, 6);
  EXPECT_EQ(out.GetCount(false, false, -1), 1);
  out.Clear(false);
  m_list.CollectFiltered(&out, 2, false, 0x1, 0, -1);
  EXPECT_TRUE(out.IsEmpty()) << "none of the required bits";
  m_list.CollectFiltered(&out, 2, false, 0, 0x100, -1);
  EXPECT_TRUE(out.IsEmpty()) << "an excluded bit";
  // The two calls before left the list empty, so it needs no clearing. Layer 1 has four units
  // here, and the lost one is among them because the third argument is false.
  m_list.CollectFiltered(&out, 1, false, 0, 0, 4);
  EXPECT_EQ(out.GetCount(false, false, -1), 4);

  // Counted are (3, 4), (0, 1) and (0, 0): the left and top edges belong to the rectangle, and a
  // lost unit counts as long as it is alive.
  EXPECT_EQ(m_list.CountInRect(CRect2i(0, 0, 6, 8)), 3) << "right and bottom edges excluded";
  lost->m_bAlive = false;
  EXPECT_EQ(m_list.CountInRect(CRect2i(0, 0, 6, 8)), 2);
}

TEST_F(UnitListTest, AveragesAndSums) {
  // An empty list gives 0 instead of dividing by its count.
  EXPECT_EQ(m_list.GetAverageMorale(), 0);
  EXPECT_EQ(m_list.GetAverageStrength(), 0);
  EXPECT_EQ(m_list.GetAverageMoraleFactor(), 0.0);
  CArmy army;
  army.m_dMoraleBonus = 100.6;
  CUnit* a = Make({0, 0});
  CUnit* b = Make({0, 0});
  CUnit* lost = Make({0, 0});
  lost->m_bLost = true;
  lost->m_nStrength = 9999;
  for (CUnit* u : {a, b, lost}) u->m_pArmy = &army;
  a->m_dMorale = 1000.5;
  b->m_dMorale = 501.0;
  a->m_nStrength = 10;
  b->m_nStrength = 15;
  a->m_nFatigue = 7;
  a->m_dMoraleFactor = 0.5;
  b->m_dMoraleFactor = 1.0;
  // 1000.5 + 100.6 gives 1101 and 501 + 100.6 gives 601. The lost unit is in neither the sum nor
  // the divisor, or its strength of 9999 would show in the next average.
  EXPECT_EQ(m_list.GetAverageMorale(), (1101 + 601) / 2) << "each unit's morale truncated first";
  EXPECT_EQ(m_list.GetAverageStrength(), 12);
  EXPECT_EQ(m_list.GetAverageFatigue(), 3);
  EXPECT_DOUBLE_EQ(m_list.GetAverageMoraleFactor(), 0.75);

  a->m_nMeleeContactTimer = 3;
  lost->m_nMeleeContactTimer = 3;
  EXPECT_EQ(m_list.CountInMeleeContact(), 1);

  a->m_nAttack = 100;
  a->m_dSkillFactor = 0.5;
  a->m_dMoraleFactor = 1.0;  // blow damage 50
  b->m_nAttack = 1;          // blow damage at least 14
  lost->m_nAttack = 0;
  a->m_nDefence = 20;
  b->m_nDefence = 30;
  lost->m_nDefence = 1000;
  EXPECT_EQ(m_list.GetTotalBlowDamage(true), 64);
  // The lost unit adds the minimum of 14 despite its attack of 0: 50 + 14 + 14.
  EXPECT_EQ(m_list.GetTotalBlowDamage(false), 78);
  EXPECT_EQ(m_list.GetTotalDefence(true), 50);
  EXPECT_EQ(m_list.GetTotalDefence(false), 1050);

  // Missile units weigh their missile damage: A += int(x / 4), D += int(x / 3).
  b->m_nUnitType = 9;
  b->m_nMissileDamage = 100;
  b->m_dSkillFactor = 0.5;  // x = 50: A 12, D 16
  lost->m_bAlive = false;
  EXPECT_EQ(m_list.GetCombatStrength(true, true), (50 + 12 + 20 + 16) / 2);
  lost->m_bAlive = true;
  // The lost unit now brings its 14 and 1000, so the sum is 1112 and the result 556, against 98 /
  // 2 = 49 before.
  EXPECT_EQ(m_list.GetCombatStrength(true, false), (50 + 12 + 14 + 20 + 16 + 1000) / 2);
  EXPECT_EQ(m_list.GetCombatStrength(false, false), m_list.GetCombatStrength(true, false));
}

TEST_F(UnitListTest, ChangesToTheUnits) {
  CUnit* a = Make({0, 0}, 0);
  CUnit* off = Make({0, 0}, 1);
  off->m_bOnField = false;
  CUnit* lost = Make({0, 0}, 2);
  lost->m_bLost = true;
  m_list.SetEmote(4, 30);
  EXPECT_EQ(a->m_nEmote, 4);
  EXPECT_EQ(a->m_nEmoteTimer, 30);
  EXPECT_EQ(off->m_nEmote, 0);
  EXPECT_EQ(lost->m_nEmote, 0);
  m_list.SetEmoteTimer(2);
  EXPECT_EQ(a->m_nEmoteTimer, 2);
  EXPECT_EQ(lost->m_nEmoteTimer, 0);

  a->m_nStrength = 190;
  lost->m_nStrength = 0;
  m_list.AddStrength(25.9);
  EXPECT_EQ(a->m_nStrength, 200) << "capped at the maximum";
  EXPECT_EQ(lost->m_nStrength, 0) << "no hit points, nothing added";
  a->m_nStrength = 100;
  // Well below the maximum, the sum 125.9 shows that the fraction is cut off, not rounded.
  m_list.AddStrength(25.9);
  EXPECT_EQ(a->m_nStrength, 125);

  a->m_dMorale = 300.0;
  off->m_dMorale = 300.0;
  m_list.UpdateMoraleFactors();
  // ln(1.65) is about 0.501, which makes the factor about 0.348. The unit off the field has the
  // same morale but keeps its 1.0.
  EXPECT_NEAR(a->m_dMoraleFactor, std::log(11.0 * 0.15) * 0.55 * 0.9 + 0.1, 1e-12);
  EXPECT_EQ(off->m_dMoraleFactor, 1.0);

  a->m_nTargetedBy = 3;
  m_list.ResetTargetedBy();
  EXPECT_EQ(a->m_nTargetedBy, 0);
}

TEST_F(UnitListTest, KillPercentSparesTheCommanders) {
  CUnit* commander = Make({0, 0}, 0);
  commander->m_nBattID = 0;
  commander->m_nDivID = 0;
  CUnit* general = Make({0, 0}, 0);
  general->m_nBattID = 0;
  general->m_nDivID = 4;
  CUnit* leader = Make({0, 0}, 0);
  CUnit* soldier = Make({0, 0}, 5);
  SeedRandomStream(0, 1);
  const int32_t before = GetRandomDrawCount();
  m_list.KillPercent(100);
  EXPECT_EQ(GetRandomDrawCount(), before) << "no draw at 100 percent";
  EXPECT_EQ(commander->m_nStrength, 200);
  EXPECT_EQ(general->m_nStrength, 200);
  // Unit number 0 alone does not spare a unit: the leader belongs to battalion 1 and dies like the
  // soldier.
  EXPECT_EQ(leader->m_nStrength, -10);
  EXPECT_EQ(soldier->m_nStrength, -10);
  // Restored so that the second call starts from living units and a survivor can be told from the
  // -10 of the first.
  leader->m_nStrength = soldier->m_nStrength = 200;
  m_list.KillPercent(0);
  EXPECT_EQ(GetRandomDrawCount(), before + 2) << "one draw per unit that can die";
  EXPECT_EQ(soldier->m_nStrength, 200);
}
