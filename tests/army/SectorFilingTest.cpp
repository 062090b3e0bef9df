#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "army/SectorFiling.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

struct SPlaced {
  CUnit* pUnit;
  CPoint2i pt;
  bool bFriendly;
};

constexpr int kFilingArmy = 1;

// The filing only lists the units, so any distinct addresses stand for them.
class SectorFilingTest : public ::testing::Test {
 protected:
  // Room for every test's units, so that a unit keeps its address from one placing to the next.
  SectorFilingTest() { m_aStandIns.reserve(4096); }
  CUnit* UnitAt(size_t i) { return reinterpret_cast<CUnit*>(&m_aStandIns[i]); }

  // nOwnerShift turns the owners round (unit i belongs to army (i + nOwnerShift) % 3).
  void Place(const std::vector<CPoint2i>& points, size_t nOwnerShift = 0) {
    m_aStandIns.resize(std::max(m_aStandIns.size(), points.size()), 0);
    m_aPlaced.clear();
    m_Filing.Clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const size_t owner = (i + nOwnerShift) % 3;
      m_aPlaced.push_back({UnitAt(i), points[i], owner == 1});
      // Without an army: friendly to the army whose id is the unit's index.
      m_Filing.AddUnit(UnitAt(i), points[i], nullptr, static_cast<int>(owner));
    }
    m_Filing.Index();
  }

  // Files the units and compares every list with a walk over all units in their order.
  void ExpectAsWalk(const std::vector<CRect2i>& rects, const char* what) {
    const int n = static_cast<int>(rects.size());
    std::vector<CUnitList> lists(2 * rects.size());
    m_Filing.File(rects.data(), n, lists.data(), kFilingArmy);
    for (int i = 0; i < n; ++i) {
      std::vector<CUnit*> hostile, friendly;
      for (const SPlaced& p : m_aPlaced)
        if (rects[i].Contains(p.pt)) (p.bFriendly ? friendly : hostile).push_back(p.pUnit);
      EXPECT_EQ(lists[i].m_lstUnits, hostile) << what << ", rectangle " << i;
      EXPECT_EQ(lists[n + i].m_lstUnits, friendly) << what << ", rectangle " << i;
    }
  }

  std::vector<uint64_t> m_aStandIns;
  std::vector<SPlaced> m_aPlaced;
  CSectorFiling m_Filing;
};

TEST_F(SectorFilingTest, ListsMatchAWalkOverEveryUnit) {
  // A fixed pseudo-random spread over a large field, with units on the rectangles' edges and
  // several on one point.
  std::vector<CPoint2i> points;
  uint32_t s = 12345;
  const auto next = [&] {
    s = s * 1103515245u + 12345u;
    return static_cast<int32_t>((s >> 8) % 8000);
  };
  for (int i = 0; i < 3000; ++i) points.emplace_back(next(), next());
  for (int i = 0; i < 20; ++i) points.emplace_back(1000, 2000);
  points.emplace_back(3000, 500);
  points.emplace_back(4999, 500);
  points.emplace_back(5000, 500);
  Place(points);

  const struct {
    const char* what;
    std::vector<CRect2i> rects;
  } cases[] = {
      {"small and overlapping",
       {CRect2i(900, 1900, 1100, 2100), CRect2i(1000, 2000, 1001, 2001),
        CRect2i(950, 1950, 1500, 2500)}},
      {"edges on units (left and top in, right and bottom out)",
       {CRect2i(3000, 0, 5000, 501), CRect2i(4999, 500, 5000, 501), CRect2i(3000, 500, 3000, 600)}},
      {"far apart", {CRect2i(0, 0, 300, 300), CRect2i(7600, 7600, 8000, 8000)}},
      {"whole field and beyond", {CRect2i(-100000, -100000, 100000, 100000)}},
      {"outside the units", {CRect2i(9000, 9000, 9500, 9500), CRect2i(-500, -500, -1, -1)}},
      {"inverted and empty", {CRect2i(500, 500, 400, 400), CRect2i(), CRect2i(200, 200, 800, 800)}},
      {"32-bit extremes", {CRect2i(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)}},
      {"bands side by side, more than one group of three",
       {CRect2i(1000, 1000, 1400, 3000), CRect2i(1400, 1000, 1800, 3000),
        CRect2i(1800, 1000, 2200, 3000), CRect2i(1000, 3000, 2200, 3300),
        CRect2i(6000, 6000, 6100, 6100), CRect2i(9000, 0, 9100, 100),
        CRect2i(0, 7000, 8000, 7400)}},
  };
  for (const auto& c : cases) ExpectAsWalk(c.rects, c.what);
  // The candidates' marks are cleared after each filing: the first case again gives the same.
  ExpectAsWalk(cases[0].rects, "a filing repeated");
}

TEST_F(SectorFilingTest, IndexKeptOnlyForTheSameUnits) {
  const std::vector<CRect2i> rects = {CRect2i(0, 0, 50, 50), CRect2i(40, 40, 200, 200)};
  std::vector<CPoint2i> points = {{10, 10}, {45, 45}, {100, 100}, {150, 20}, {199, 199}};
  Place(points);
  EXPECT_FALSE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "first index");
  Place(points);
  EXPECT_TRUE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "same units again");
  // One unit moved across a rectangle's edge: the index is built again and the lists follow.
  points[3] = CPoint2i(150, 150);
  Place(points);
  EXPECT_FALSE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "a unit moved");
  // Fewer units: built again.
  points.pop_back();
  Place(points);
  EXPECT_FALSE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "a unit gone");
  // The same units and one more after them: built again.
  points.emplace_back(30, 30);
  Place(points);
  EXPECT_FALSE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "a unit more");
  // The same units at the same points under other owners: built again, and friends change.
  Place(points, 1);
  EXPECT_FALSE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "owners changed");
  Place(points, 1);
  EXPECT_TRUE(m_Filing.WasIndexKept());
  ExpectAsWalk(rects, "the new owners again");
}

TEST_F(SectorFilingTest, DegenerateSpreads) {
  Place({});
  ExpectAsWalk({CRect2i(0, 0, 100, 100)}, "no unit");
  Place({CPoint2i(5, 5), CPoint2i(5, 5), CPoint2i(5, 5)});
  ExpectAsWalk({CRect2i(5, 5, 6, 6), CRect2i(0, 0, 5, 5)}, "all on one point");
  Place({CPoint2i(INT32_MIN, INT32_MIN), CPoint2i(INT32_MAX - 1, INT32_MAX - 1), CPoint2i(0, 0)});
  ExpectAsWalk({CRect2i(INT32_MIN, INT32_MIN, 1, 1), CRect2i(0, 0, INT32_MAX, INT32_MAX)},
               "points at the 32-bit extremes");
  // The index's rows are as long as the spread is wide: a band far wider than tall, and one far
  // taller than wide, each with rectangles across its cells.
  for (const bool bWide : {true, false}) {
    std::vector<CPoint2i> band;
    for (int i = 0; i < 600; ++i) {
      const int along = (i * 7919) % 9000, across = (i * 31) % 41;
      band.push_back(bWide ? CPoint2i(along, across) : CPoint2i(across, along));
    }
    Place(band);
    const auto rect = [&](int a0, int b0, int a1, int b1) {
      return bWide ? CRect2i(a0, b0, a1, b1) : CRect2i(b0, a0, b1, a1);
    };
    ExpectAsWalk({rect(0, 0, 150, 41), rect(4000, 10, 6500, 30), rect(8900, 0, 9000, 5),
                  rect(-10, 20, 9100, 21)},
                 bWide ? "a wide band" : "a tall band");
  }
}

TEST(SectorFilingUnits, OnlyUnitsAliveOnTheFieldAreFiled) {
  // Five units of army 0 at one point; only the one alive on the field may stand in the lists of
  // army 1: a fallen or fled unit pressing a division would keep it re-forming for good.
  std::vector<std::unique_ptr<CUnit>> units;
  for (int i = 0; i < 5; ++i) {
    units.push_back(std::make_unique<CUnit>());
    units.back()->m_ptPosition = CPoint2i(100, 100);
    units.back()->m_nArmyIndex = 0;
  }
  units[1]->m_bAlive = false;
  units[2]->m_bLost = true;
  units[3]->m_bOnField = false;
  units[4]->m_bPresent = false;
  std::vector<CUnit*> all;
  for (const auto& u : units) all.push_back(u.get());
  CSectorFiling filing;
  filing.AddPresentUnits(all);
  filing.Index();
  const CRect2i rect(0, 0, 200, 200);
  CUnitList lists[2];
  filing.File(&rect, 1, lists, kFilingArmy);
  EXPECT_EQ(lists[0].m_lstUnits, std::vector<CUnit*>{units[0].get()});
  EXPECT_TRUE(lists[1].m_lstUnits.empty());
}

}  // namespace

namespace {

// Checked builds look at every unit even when the change count says nothing changed.
#ifdef NDEBUG
constexpr bool kWalkSpared = true;
#else
constexpr bool kWalkSpared = false;
#endif

TEST(SectorFilingUnits, UnchangedUnitsAreKnownByTheChangeCount) {
  std::vector<std::unique_ptr<CUnit>> units;
  std::vector<CUnit*> all;
  for (int i = 0; i < 6; ++i) {
    units.push_back(std::make_unique<CUnit>());
    units.back()->SetPosition(CPoint2i(20 * i, 10), false);
    units.back()->m_nArmyIndex = i % 2;
    all.push_back(units.back().get());
  }
  CUnit::NoteFilingChange();  // the owners written above
  CSectorFiling filing;
  const CRect2i rect(0, 0, 50, 50);
  const auto file = [&](const std::vector<CUnit*>& list) {
    filing.Clear();
    filing.AddPresentUnits(list);
    filing.Index();
    CUnitList lists[2];
    filing.File(&rect, 1, lists, kFilingArmy);
    return lists[0].m_lstUnits.size() + 10 * lists[1].m_lstUnits.size();
  };
  // Units 0..2 lie inside: 0 and 2 of army 0 hostile, 1 friendly.
  EXPECT_EQ(file(all), 12u);
  EXPECT_FALSE(filing.WasWalkSpared());
  EXPECT_EQ(file(all), 12u);
  EXPECT_TRUE(filing.WasIndexKept());
  EXPECT_EQ(filing.WasWalkSpared(), kWalkSpared);
  // A unit moved in by its setter: the walk runs and sees it.
  all[4]->SetPosition(CPoint2i(30, 30), false);
  EXPECT_EQ(file(all), 13u);
  EXPECT_FALSE(filing.WasWalkSpared());
  EXPECT_FALSE(filing.WasIndexKept());
  // Moved to where it stands: nothing to note.
  all[4]->SetPosition(CPoint2i(30, 30), false);
  EXPECT_EQ(file(all), 13u);
  EXPECT_EQ(filing.WasWalkSpared(), kWalkSpared);
  // Another list of as many units, with no change counted: walked.
  std::vector<CUnit*> other(all.rbegin(), all.rend());
  EXPECT_EQ(file(other), 13u);
  EXPECT_FALSE(filing.WasWalkSpared());
  // Units added one by one before the list: the count does not speak for them.
  filing.Clear();
  filing.AddUnit(all[0], CPoint2i(1, 1), nullptr, 0);
  filing.AddPresentUnits(other);
  filing.Index();
  EXPECT_FALSE(filing.WasWalkSpared());
  // A unit that leaves the field by its own step is noted, and its lists follow.
  EXPECT_EQ(file(all), 13u);
  all[1]->RemoveFromField();
  EXPECT_EQ(file(all), 3u);
  EXPECT_FALSE(filing.WasWalkSpared());
}

}  // namespace
