#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/BattlefieldCell.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// Units by index; the tables below name them by their index.
class BattlefieldCellTest : public ::testing::Test {
 protected:
  CUnit* U(int i) {
    while (static_cast<int>(m_units.size()) <= i) m_units.push_back(std::make_unique<CUnit>());
    return m_units[static_cast<size_t>(i)].get();
  }
  std::vector<CUnit*> Units(const std::vector<int>& ids) {
    std::vector<CUnit*> v;
    for (int i : ids) v.push_back(U(i));
    return v;
  }
  static std::vector<CUnit*> ListOf(const CUnitList& l) {
    return std::vector<CUnit*>(l.m_lstUnits.begin(), l.m_lstUnits.end());
  }

  std::vector<std::unique_ptr<CUnit>> m_units;
};

// Dropping repeats keeps what AddUnique into an empty list keeps, in the same order: short lists
// and lists long enough to be sorted, repeats near and far apart.
TEST_F(BattlefieldCellTest, KeepFirstOfEachUnitKeepsTheFirstPlaces) {
  std::vector<int> longList;
  for (int i = 0; i < 40; ++i) longList.push_back((i * 7) % 23);
  const std::vector<std::vector<int>> cases = {
      {}, {3}, {2, 2, 2}, {0, 1, 0, 2, 1, 3}, {5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5},
      {9, 1, 9, 1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 12, 13, 14, 15, 16, 9, 17, 0}, longList};
  for (const std::vector<int>& ids : cases) {
    std::vector<CUnit*> v = Units(ids);
    CUnitList want;
    for (CUnit* u : v) want.AddUnique(u);
    KeepFirstOfEachUnit(&v);
    EXPECT_EQ(v, ListOf(want)) << "entries: " << ids.size();
  }
}

// An empty list takes the units as they are; a list that already holds some takes only the
// others, after its own.
TEST_F(BattlefieldCellTest, AddFirstOfEachUnitSkipsUnitsAlreadyListed) {
  CUnitList empty;
  AddFirstOfEachUnit(Units({4, 1, 3}), &empty);
  EXPECT_EQ(ListOf(empty), Units({4, 1, 3}));
  CUnitList held;
  held.Add(U(1));
  held.Add(U(7));
  AddFirstOfEachUnit(Units({4, 7, 3, 1, 5}), &held);
  EXPECT_EQ(ListOf(held), Units({1, 7, 4, 3, 5}));
  AddFirstOfEachUnit(Units({2}), nullptr);
}

// A cell hands out the present units of the masked armies that meet the rectangle, in army
// order, then in the order they were added; a unit added twice comes twice, and removing it
// takes out every entry.
TEST_F(BattlefieldCellTest, AppendUnitsInRectFollowsArmiesAndMask) {
  CBattlefieldCell cell;
  const struct {
    int army;
    CRect2i rc;
    bool present;
  } placed[] = {{2, CRect2i(0, 0, 10, 10), true},     {0, CRect2i(5, 5, 15, 15), true},
                {2, CRect2i(50, 50, 60, 60), true},   {1, CRect2i(8, 8, 9, 9), false},
                {3, CRect2i(-5, -5, 1, 1), true},     {0, CRect2i(12, 0, 20, 4), true}};
  for (int i = 0; i < 6; ++i) {
    CUnit* u = U(i);
    u->m_nArmyIndex = placed[i].army;
    u->m_rcUnit = placed[i].rc;
    u->m_bPresent = placed[i].present;
    cell.AddUnit(u);
  }
  cell.AddUnit(U(0));
  const CRect2i area(0, 0, 12, 12);
  std::vector<CUnit*> got;
  cell.AppendUnitsInRect(area, 0xF, &got);
  EXPECT_EQ(got, Units({1, 5, 0, 0, 4}));
  got.clear();
  cell.AppendUnitsInRect(area, 0x4 | 0x2, &got);
  EXPECT_EQ(got, Units({0, 0}));
  cell.RemoveUnit(U(0));
  EXPECT_EQ(cell.CountUnit(U(0)), 0);
  got.clear();
  cell.AppendUnitsInRect(area, 0xF, &got);
  EXPECT_EQ(got, Units({1, 5, 4}));

  // Armies' lists keep their bounds through removals and additions in the lists before them:
  // a unit added to the second army after the first army lost one comes after the second's
  // own, before the fourth army's.
  cell.RemoveUnit(U(1));
  U(6)->m_nArmyIndex = 1;
  U(6)->m_rcUnit = CRect2i(0, 0, 3, 3);
  U(6)->m_bPresent = true;
  cell.AddUnit(U(6));
  got.clear();
  cell.AppendUnitsInRect(area, 0xF, &got);
  EXPECT_EQ(got, Units({5, 6, 4}));
  got.clear();
  cell.AppendUnitsInRect(area, 0x8, &got);
  EXPECT_EQ(got, Units({4}));
  // The point (0, 0) lies in units 6 (second army) and 4 (fourth): the scan upward finds the
  // second army's first, downward the fourth's; a unit's new rectangle is taken by its entries.
  EXPECT_EQ(cell.FindUnitAtPoint(CPoint2i(0, 0), true), U(6));
  EXPECT_EQ(cell.FindUnitAtPoint(CPoint2i(0, 0), false), U(4));
  U(4)->m_rcUnit = CRect2i(30, 30, 31, 31);
  cell.MoveUnit(U(4));
  EXPECT_EQ(cell.FindUnitAtPoint(CPoint2i(0, 0), false), U(6));
  EXPECT_EQ(cell.FindUnitAtPoint(CPoint2i(30, 30), true), U(4));
  cell.Reset();
  EXPECT_TRUE(cell.HoldsNoUnit());
  cell.AddUnit(U(4));
  got.clear();
  cell.AppendUnitsInRect(CRect2i(0, 0, 40, 40), 0x8, &got);
  EXPECT_EQ(got, Units({4}));
}

}  // namespace
