// The division's sector rectangles: growth to the minimum size, the shifts by direction and
// scale, the table by division type, the split into thirds and the densest far-front point.
#include <gtest/gtest.h>

#include "battlefield/Battlefield.h"
#include "command/CommandTestSupport.h"
#include "support/BattleForces.h"

namespace {

class DivisionPerimetersTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    m_pDiv = m_forces.AddDivision(1, 0);
    m_pDiv->m_ptPosition = CPoint2i(0, 0);
    // The order's target is the division's own point: the sectors follow its facing.
    m_pDiv->m_Order.m_ptTarget = CPoint2i(0, 0);
  }
  BattleForces m_forces;
  CDivision* m_pDiv = nullptr;
};

TEST_F(DivisionPerimetersTest, SmallBaseGrowsAndFrontIsUnionOfBothShifts) {
  m_pDiv->m_Orientation = COrientation(8, 0);
  const CRect2i front = m_pDiv->GetSectorRect(COrientation(8, 0), 1.0, false, CRect2i(-50, -50, 50, 50));
  // 100 x 100 grows to 250 x 250 (one battalion at most); moved by (0, -250) and (0, -275).
  ExpectRect(front, -125, -400, 125, -125);
  const CRect2i shifted =
      m_pDiv->GetSectorRect(COrientation(8, 0), 1.0, true, CRect2i(-50, -50, 50, 50));
  ExpectRect(shifted, -125, -400, 125, -150);
}

TEST_F(DivisionPerimetersTest, ShiftFollowsTheHeadingToTheTarget) {
  // Facing north, but the order's target lies to the south-west: the rear lies north-east.
  m_pDiv->m_Orientation = COrientation(8, 0);
  m_pDiv->m_Order.m_ptTarget = CPoint2i(-1000, 1000);
  const CRect2i rear = m_pDiv->GetSectorRect(COrientation(8, 4), 1.0, true, CRect2i(0, 0, 300, 300));
  // 300 stays (below 250 only grows); direction 1: (0.7 w, -0.7 h) = (210, -210), x 1.1.
  ExpectRect(rear, 231, -231, 531, 69);
}

TEST_F(DivisionPerimetersTest, SeveralBattalionsGrowTheBaseTo600) {
  m_forces.AddBattalion(m_pDiv, 0, 0, 2);
  m_forces.AddBattalion(m_pDiv, 1, 0, 2);
  m_pDiv->m_Orientation = COrientation(8, 2);
  const CRect2i right = m_pDiv->GetSectorRect(COrientation(8, 0), 1.0, true, CRect2i(0, 0, 100, 100));
  ExpectRect(right, -250 + 660, -250, 350 + 660, 350);
}

TEST_F(DivisionPerimetersTest, OwnAreaGrowsOnlyShortSides) {
  ExpectRect(m_pDiv->GetOwnAreaRect(CRect2i(0, 0, 100, 400)), -50, 0, 150, 400);
  ExpectRect(m_pDiv->GetOwnAreaRect(CRect2i(0, 0, 160, 149)), 0, -25, 160, 174);
}

struct SFarFrontCase {
  int nDivType;
  int nOrderType;
  int nShift;  // far-front shift east of a 250-wide base facing east
};

class DivisionFarFrontTest : public DivisionPerimetersTest,
                             public ::testing::WithParamInterface<SFarFrontCase> {};

TEST_P(DivisionFarFrontTest, FarFrontLiesByTheTypesScale) {
  const SFarFrontCase& c = GetParam();
  m_pDiv->m_nDivType = c.nDivType;
  m_pDiv->m_Order.m_nType = c.nOrderType;
  m_pDiv->m_Orientation = COrientation(8, 2);
  // Facing east the thirds are horizontal strips; the union of the far front's three.
  m_pDiv->SetPerimeters(CRect2i(-50, -50, 50, 50));
  const CRect2i far = m_pDiv->GetFarFrontUnion();
  EXPECT_EQ(far.GetLeft(), -125 + c.nShift);
  EXPECT_EQ(far.GetRight(), 125 + c.nShift);
}

INSTANTIATE_TEST_SUITE_P(Types, DivisionFarFrontTest,
                         ::testing::Values(SFarFrontCase{0, 2, 550},     // 2.0 x 1.1 x 250
                                           SFarFrontCase{5, 2, 550},     // 2.0
                                           SFarFrontCase{6, 2048, 192},  // 0.7: trunc(192.5)
                                           SFarFrontCase{3, 2, 825},     // 3.3 widths
                                           SFarFrontCase{4, 2, 825}));

TEST_F(DivisionPerimetersTest, ThirdsAreSplitAcrossTheFacing) {
  CBattlefield field;
  m_pDiv->m_pBattlefield = &field;
  m_pDiv->m_Orientation = COrientation(8, 0);
  m_pDiv->SetPerimeters(CRect2i(-50, -50, 50, 50));
  // Own area: 100 x 100 grows to 200 x 200, cut into three vertical strips, left first.
  ExpectRect(m_pDiv->m_aSectorRects[3], -100, -100, -34, 100);
  ExpectRect(m_pDiv->m_aSectorRects[4], -33, -100, 32, 100);
  ExpectRect(m_pDiv->m_aSectorRects[5], 33, -100, 97, 100);
  // The left sector (direction 6, scale 0.5) lies west of the base.
  EXPECT_LT(m_pDiv->m_aSectorRects[12].GetRight(), 0);
  EXPECT_GT(m_pDiv->m_aSectorRects[15].GetLeft(), 0);
}

TEST_F(DivisionPerimetersTest, UnknownTypeLogsAndKeepsRectangles) {
  LogAll();
  m_pDiv->m_nDivType = 7;
  m_pDiv->m_aSectorRects[0] = CRect2i(1, 2, 3, 4);
  CBattalion* b = m_forces.AddBattalion(m_pDiv, 0, 0, 1);
  m_pDiv->m_aSectorUnits[0].Add(BattleForces::Units(b)[0]);
  m_pDiv->SetPerimeters(CRect2i(-50, -50, 50, 50));
  ExpectRect(m_pDiv->m_aSectorRects[0], 1, 2, 3, 4);
  EXPECT_EQ(m_pDiv->m_aSectorUnits[0].m_lstUnits.size(), 0u) << "the lists are emptied first";
  EXPECT_NE(Log().find("CDivision::SetPerimeters - Err wrong batt type div\n"), std::string::npos);
}

TEST_F(DivisionPerimetersTest, SortingFillsListsAndDensestThirdWins) {
  CBattlefield field;
  m_pDiv->m_pBattlefield = &field;
  m_pDiv->m_Orientation = COrientation(8, 0);
  m_pDiv->SetPerimeters(CRect2i(-50, -50, 50, 50));
  // No enemy anywhere: the centre of the whole far front.
  EXPECT_EQ(m_pDiv->GetDensestFarFrontPoint(), m_pDiv->GetFarFrontUnion().GetCentre());

  CBattalion* b = m_forces.AddBattalion(m_pDiv, 0, 0, 3);
  const auto units = BattleForces::Units(b);
  const CPoint2i right = m_pDiv->m_aSectorRects[11].GetCentre();
  const CPoint2i middle = m_pDiv->m_aSectorRects[10].GetCentre();
  m_pDiv->FileUnitInSectors(units[0], right, false);
  m_pDiv->FileUnitInSectors(units[1], right, false);
  m_pDiv->FileUnitInSectors(units[2], middle, false);
  m_pDiv->FileUnitInSectors(units[2], CPoint2i(0, 0), true);
  EXPECT_EQ(m_pDiv->m_aSectorUnits[11].m_lstUnits.size(), 2u);
  EXPECT_EQ(m_pDiv->m_aSectorUnits[18 + 4].m_lstUnits.size(), 1u) << "own area, middle, friends";
  EXPECT_EQ(m_pDiv->GetDensestFarFrontPoint(), right);
}

}  // namespace
