/*
 * Exercises the searches, counts, sorts, ordered inserts and removals of a division list, mainly
 * by comparing the order of division numbers left in it. The fixture owns the divisions made
 * through Make, while the list merely points to them, so one division can be put into several
 * lists or twice into the same one. Tests change a division's fields directly and then ask the
 * list again, so the steps within a test build on each other and can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/DivInfo.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

namespace {
// Divisions without general (no battalions) placed by hand; `Ids` reads a list's order.
class DivListTest : public ::testing::Test {
 protected:
  // The returned pointer stays valid until the fixture goes, since growth of the vector moves the
  // owning pointers and not the divisions.
  CDivision* Make(int nDivID, CPoint2i pos) {
    CDivInfo info;
    info.m_ptPosition = pos;
    m_divisions.push_back(std::make_unique<CDivision>(nDivID, nullptr, nullptr, info, nullptr));
    return m_divisions.back().get();
  }
  // Clears with false because the divisions belong to m_divisions and are reused. The result is
  // m_list itself, so a later call also changes what an earlier reference shows.
  CDivList& List(std::initializer_list<CDivision*> divisions) {
    m_list.Clear(false);
    for (CDivision* d : divisions) m_list.AddTail(d);
    return m_list;
  }
  static std::vector<int> Ids(const CDivList& list) {
    std::vector<int> ids;
    for (const CDivision* d : list.m_lstDivisions) ids.push_back(d->m_nDivID);
    return ids;
  }
  void TearDown() override { UNIT_ClearFiringTableLaunchValues(); }

  // Members are destroyed in reverse order: the list goes before the divisions it points to, and
  // the flags are released last.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::vector<std::unique_ptr<CDivision>> m_divisions;
  CDivList m_list;
};
}  // namespace

TEST_F(DivListTest, FindByNumberStopsAtTheFirstMatch) {
  CDivision* a = Make(3, {0, 0});
  CDivision* b = Make(3, {5, 5});
  CDivList& list = List({a, b});
  EXPECT_EQ(list.FindByNumber(3, true, false), a);
  a->m_bWithdrawn = true;
  // The second argument rejects a withdrawn division. Although b has the same number and would
  // qualify, the search doesn't go on past a.
  EXPECT_EQ(list.FindByNumber(3, true, false), nullptr);
  EXPECT_EQ(list.FindByNumber(3, false, true), a);
  a->m_bSelfOrdered = true;
  // The third argument does the same for a self-ordered division.
  EXPECT_EQ(list.FindByNumber(3, false, true), nullptr);
  EXPECT_EQ(list.FindByNumber(4, false, false), nullptr);
}

TEST_F(DivListTest, PositionsCountsAndFirst) {
  CDivision* a = Make(1, {0, 0});
  CDivision* b = Make(2, {0, 0});
  CDivList& list = List({a, b});
  // Positions count from 1, so 0 and 3 are out of range for two divisions and give null.
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.GetAt(1), a);
  EXPECT_EQ(list.GetAt(2), b);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetLast(), b);
  b->m_bWithdrawn = true;
  a->m_nArrivalFrame = 400;
  EXPECT_EQ(list.GetCount(false, 0.0), 2);
  EXPECT_EQ(list.GetCount(true, 0.0), 1);
  // A division without units has the ratio 0.
  EXPECT_EQ(list.GetCount(true, 0.5), 0);
  // Neither counts as present: a has its arrival frame still ahead and b is withdrawn.
  EXPECT_EQ(list.GetPresentCount(), 0);
  EXPECT_EQ(list.GetFirst(false), a);
  // Passing true also takes the division out of the list, which leaves only number 2.
  EXPECT_EQ(list.GetFirst(true), a);
  EXPECT_EQ(Ids(list), std::vector<int>{2});
  EXPECT_EQ(CDivList().GetAt(1), nullptr);
}

TEST_F(DivListTest, NearestIsStrictlyWithinTheRadius) {
  CDivision* a = Make(1, {100, 0});
  CDivision* b = Make(2, {0, 99});
  CDivision* c = Make(3, {0, -99});
  CDivList& list = List({a, b, c});
  const COrientation any;
  // The division at exactly 100 is out of reach for radius 100, while b and c at 99 tie. With
  // radius 99 they drop out as well.
  EXPECT_EQ(list.FindNearest({0, 0}, any, false, false, 100, -1, 360), b);  // first of equals
  EXPECT_EQ(list.FindNearest({0, 0}, any, false, false, 99, -1, 360), nullptr);
  b->m_bWithdrawn = true;
  EXPECT_EQ(list.FindNearest({0, 0}, any, false, true, 100, -1, 360), c);
  c->m_bHasActiveUnits = false;
  // With both filters on, b falls out as withdrawn and c for lack of active units, so the farther
  // a is found.
  EXPECT_EQ(list.FindNearest({0, 0}, any, true, true, 1000, -1, 360), a);
  a->m_nDivType = 2;
  // Here b and c are nearer but have another type; the -1 in the other calls accepts any type.
  EXPECT_EQ(list.FindNearest({0, 0}, any, false, false, 1000, 2, 360), a);
  // The division that serves as the centre is not excluded, so it finds itself at distance 0.
  EXPECT_EQ(list.FindNearestTo(b, any, false, false, 1000, -1, 360), b);
  // RemoveNearest asks only divisions with active units that are not withdrawn.
  EXPECT_EQ(list.RemoveNearest({0, 0}, 1000), a);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 3}));
}

TEST_F(DivListTest, SortsAndOrderedInserts) {
  CDivision* a = Make(1, {50, 10});
  CDivision* b = Make(2, {50, 30});
  CDivision* c = Make(3, {10, 20});
  CDivList& list = List({a, b, c});
  // True sorts ascending and false descending, for y as for x. Code that relies on the order of
  // equal keys must allow for the reversal in the ascending case.
  list.SortByX(true);
  EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));  // equal x: reversed
  List({a, b, c}).SortByX(false);
  EXPECT_EQ(Ids(m_list), (std::vector<int>{1, 2, 3}));  // equal x: kept
  List({a, b, c}).SortByY(true);
  EXPECT_EQ(Ids(m_list), (std::vector<int>{1, 3, 2}));
  List({a, b, c}).SortByY(false);
  EXPECT_EQ(Ids(m_list), (std::vector<int>{2, 3, 1}));

  List({a, c});
  // The point is the reference for the distance: b lies on it, a is 20 away and c about 41, so b
  // goes to the front. A null division is ignored.
  m_list.InsertByDistance(b, {50, 30});
  EXPECT_EQ(Ids(m_list), (std::vector<int>{2, 1, 3}));
  m_list.InsertByDistance(nullptr, {0, 0});
  EXPECT_EQ(m_list.GetCount(false, 0.0), 3);

  a->m_nSortDistance = 5;
  b->m_nSortDistance = 5;
  c->m_nSortDistance = 1;
  List({a});
  m_list.InsertBySortDistance(b);  // equal key: before
  m_list.InsertBySortDistance(c);
  m_list.InsertBySortDistance(nullptr);
  EXPECT_EQ(Ids(m_list), (std::vector<int>{3, 2, 1}));
  a->m_nRandomKey = 700;
  b->m_nRandomKey = 10;
  c->m_nRandomKey = 900;
  List({});
  // Smaller keys come first, so inserting 700, 10 and 900 one by one gives 2, 1, 3.
  for (CDivision* d : {a, b, c}) m_list.InsertByRandomKey(d);
  EXPECT_EQ(Ids(m_list), (std::vector<int>{2, 1, 3}));
}

TEST_F(DivListTest, Removals) {
  CDivision* d7 = Make(7, {0, 0});
  CDivision* d11 = Make(11, {1, 1});
  CDivision* d12 = Make(12, {900, 50});
  CDivision* d18 = Make(18, {900, 40});
  CDivision* d3 = Make(3, {2, 2});
  List({d7, d11, d12, d18, d3, d7});
  EXPECT_EQ(m_list.Remove(d7), d7);  // every node
  EXPECT_EQ(Ids(m_list), (std::vector<int>{11, 12, 18, 3}));
  EXPECT_EQ(m_list.RemoveHighestX(), d18);  // the last of equal x
  // Of the remaining 11, 12 and 3 the y values are 1, 50 and 2.
  EXPECT_EQ(m_list.RemoveHighestY(), d12);
  EXPECT_EQ(m_list.RemoveByNumber(5), nullptr);
  EXPECT_EQ(m_list.RemoveByNumber(3), d3);

  List({d7, d11, d12, d18, d3});
  m_list.RemoveDivisions7And11();
  m_list.RemoveDivisions12To17();
  m_list.RemoveDivisions18And19();
  EXPECT_EQ(Ids(m_list), std::vector<int>{3});

  // Three divisions get one defect apiece, so a removal that tested the wrong field would leave a
  // different list.
  d11->m_nArrivalFrame = 50;
  d12->m_bHasActiveUnits = false;
  d18->m_bWithdrawn = true;
  List({d7, d11, d12, d18, d3});
  m_list.RemoveNotArrived();
  m_list.RemoveWithoutActiveUnits();
  m_list.RemoveWithdrawn();
  EXPECT_EQ(Ids(m_list), (std::vector<int>{7, 3}));

  CDivList other;
  other.AddTail(d3);
  m_list.RemoveList(other);
  EXPECT_EQ(Ids(m_list), std::vector<int>{7});
  other.AddTail(nullptr);
  // The null entry in the other list is skipped, so only division 3 comes back.
  m_list.AppendList(other);
  EXPECT_EQ(Ids(m_list), (std::vector<int>{7, 3}));
  d3->m_nFallBackRearm = 5;
  d7->m_nFallBackRearm = 6;
  m_list.ResetFallBackRearm();
  EXPECT_EQ(d3->m_nFallBackRearm, 0);
  EXPECT_EQ(d7->m_nFallBackRearm, 0);
}

TEST_F(DivListTest, PreferredDivisionAndExtremes) {
  CDivision* d7 = Make(7, {5000, 5000});
  CDivision* d11 = Make(11, {1, 1});
  CDivision* d2 = Make(2, {0, 0});
  List({d11, d7, d2});
  // Number decides before distance: 7 is about 7071 away and still beats 11, and 11 then beats 2,
  // which stands on the point itself.
  EXPECT_EQ(m_list.RemovePreferred({0, 0}), d7);  // over the nearer 11
  EXPECT_EQ(m_list.RemovePreferred({0, 0}), d11);
  EXPECT_EQ(m_list.RemovePreferred({0, 0}), d2);
  EXPECT_EQ(m_list.RemovePreferred({0, 0}), nullptr);
  CDivision* far = Make(4, {20000, 0});
  List({far});
  EXPECT_EQ(m_list.RemovePreferred({0, 0}), nullptr);  // not within 10000
  // A search without result leaves the list as it was.
  EXPECT_EQ(Ids(m_list), std::vector<int>{4});
  EXPECT_EQ(List({}).RemoveHighestX(), nullptr);

  d7->m_nStrengthBand = 2;
  d11->m_nStrengthBand = 2;
  // Division 2 keeps its initial band and is no candidate, as the null result for it alone shows
  // below. Of the two equal bands the first in the list wins, and a withdrawn division is passed
  // over.
  EXPECT_EQ(List({d2, d7, d11}).FindWeakest(), d7);
  d7->m_bWithdrawn = true;
  EXPECT_EQ(m_list.FindWeakest(), d11);
  EXPECT_EQ(List({d2}).FindWeakest(), nullptr);
  // Without battalions every sum is 0: the first division is the strongest.
  EXPECT_EQ(List({d2, d11}).FindStrongest(), d2);
  EXPECT_EQ(List({}).FindStrongest(), nullptr);
}

TEST_F(DivListTest, RectanglesUnitCountsAndGenerals) {
  // Declared ahead of the division that is built from its address, so it is destroyed after it.
  // Its troop count of 20 gives the division its 20 units.
  CPerson general;
  general.m_nTroopCount = 20;
  CDivInfo info;
  info.m_pGeneral = &general;
  info.m_ptPosition = CPoint2i(100, 100);
  auto withUnits = std::make_unique<CDivision>(12, nullptr, nullptr, info, nullptr);
  CDivision* empty = Make(1, {200, 100});
  CUnit* lead = withUnits->GetGeneralUnit(false, true, true);
  ASSERT_NE(lead, nullptr);
  CDivList& list = List({withUnits.get(), empty});

  CDivList out;
  list.CollectInRect(out, CRect2i(100, 100, 200, 200), false, 0);
  EXPECT_EQ(Ids(out), std::vector<int>{12});  // right edge outside
  out.Clear(false);
  // The last argument is a minimum number of units: exactly 20 is enough, while the division
  // without units is left out.
  list.CollectInRect(out, CRect2i(0, 0, 300, 300), false, 20);
  EXPECT_EQ(Ids(out), std::vector<int>{12});
  out.Clear(false);
  withUnits->m_bWithdrawn = true;
  list.CollectInRect(out, CRect2i(0, 0, 300, 300), true, 0);
  EXPECT_EQ(Ids(out), std::vector<int>{1});
  withUnits->m_bWithdrawn = false;

  EXPECT_EQ(list.GetUnitCount(false, false), 20);
  lead->m_bAlive = false;
  // With both arguments true the fallen general is no longer counted, hence 20 - 1 = 19.
  EXPECT_EQ(list.GetUnitCount(true, true), 19);
  lead->m_bAlive = true;

  CBattlefield bf;
  bf.InitCellGrid(50, 50, 10);
  withUnits->m_pBattlefield = &bf;
  // The field ends at 50, so the division at (100, 100) is outside and its 20 units count.
  EXPECT_EQ(list.GetLateUnitsOutsideField(), 20);
  withUnits->m_ptPosition = CPoint2i(50, 50);  // on the edge: inside
  EXPECT_EQ(list.GetLateUnitsOutsideField(), 0);
  // The battlefield is a local that is destroyed before the division's owner, so the link is cut
  // as soon as it is no longer needed.
  withUnits->m_pBattlefield = nullptr;

  lead->m_ptPosition = CPoint2i(30, 40);
  CUnitList units;
  EXPECT_EQ(list.CollectGeneralUnitsInRange({0, 0}, 50, units), lead);  // edge included
  // The sort key is the squared distance: 30 * 30 + 40 * 40 = 2500, equal to 50 * 50 and therefore
  // in range, but above 49 * 49 = 2401.
  EXPECT_EQ(lead->m_nSortKey, 2500);
  units.Clear(false);
  EXPECT_EQ(list.CollectGeneralUnitsInRange({0, 0}, 49, units), nullptr);
  withUnits.reset();
}
