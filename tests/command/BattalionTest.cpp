/*
 * Builds battalions from small records and checks their methods one at a time against values
 * worked out by hand. A test makes a division first, then a battalion on top of it, writes the
 * public fields that the method under test reads, and compares the result; no battle frames are
 * run. Most tests walk a table with one shared battalion, so a row has to set whatever the method
 * reads, and state left by the last row carries into the checks after the loop. The battalion
 * keeps plain pointers to its division, army, formations and battlefield, so these have to outlive
 * it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/CommandTestSupport.h"
#include "command/DivFormation.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "command/FormationSet.h"
#include "support/ScopedGlobals.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

namespace {
// A division without general (so without battalions of its own) as the owner of the battalions
// a test builds, and a formation set with one battalion formation (id 7) whose slot i stands at
// (10 x i, 0).
class BattalionTest : public CommandTest {
 protected:
  // The offsets are kept in m_aSlots as well as in the formation, so a test can work out expected
  // positions without reading them back from the object it checks. The formation is handed to the
  // set and no test deletes it; TearDown clears the set.
  void SetUp() override {
    CommandTest::SetUp();
    m_army.m_eCivilization = 9;
    m_army.m_nArmyID = 1;
    auto* f = new CBattFormation(7);
    for (int i = 0; i < BATT_FORMATION_SLOTS; ++i) m_aSlots[i] = CPoint2i(10 * i, 0);
    for (int i = 0; i < BATT_FORMATION_SLOTS; ++i) f->m_aSlotOffsets[i] = m_aSlots[i];
    m_set.m_BattFormations.m_lstFormations.push_back(f);
  }
  // The local battalions and divisions of a test body are gone before this runs, so clearing the
  // set leaves no battalion pointing at a formation. The base class comes last, mirroring SetUp.
  void TearDown() override {
    m_set.Clear();
    UNIT_ClearFiringTableLaunchValues();
    CommandTest::TearDown();
  }

  // The division type is written after the constructor has run, so it affects only what reads it
  // later, such as the choice of unit types when a battalion is built on this division.
  std::unique_ptr<CDivision> MakeDivision(int nDivID, int nDivType) {
    CDivInfo info;
    info.m_pArmy = &m_army;
    info.m_ptPosition = CPoint2i(1000, 1000);
    auto d = std::make_unique<CDivision>(nDivID, nullptr, &m_set, info, nullptr);
    d->m_nDivType = nDivType;
    return d;
  }
  // The division must be declared before the battalion in a test, so that it is destroyed after
  // it. Formation id -1 leaves the battalion without a formation, for tests that place the units
  // themselves or need just the starting point (1000, 1000).
  std::unique_ptr<CBattalion> MakeBattalion(CDivision* pDiv, int nBattID, int nType, int nUnits,
                                            int nFormationID = 7) {
    CBattalionInfo info;
    info.m_pDivision = pDiv;
    info.m_nBattType = nType;
    info.m_nUnitCount = nUnits;
    info.m_nFormationID = nFormationID;
    info.m_ptPosition = CPoint2i(1000, 1000);
    info.m_Orientation = COrientation(8, 0);
    return std::make_unique<CBattalion>(nBattID, nullptr, &m_set, info);
  }
  // Copies the pointers in list order, so index 0 is the lead unit. The units still belong to the
  // battalion, and the pointers are dead once it is destroyed.
  static std::vector<CUnit*> Units(const CBattalion& b) {
    return {b.m_UnitList.m_lstUnits.begin(), b.m_UnitList.m_lstUnits.end()};
  }

  CArmy m_army;
  CFormationSet m_set;
  CPoint2i m_aSlots[BATT_FORMATION_SLOTS];
};
}  // namespace

// The record names neither army nor division number: both must come through the division, whose
// army got id 1 in SetUp. The present and initial counts start equal to the unit count, and a new
// battalion counts its order as complete.
TEST_F(BattalionTest, ConstructionTakesTheRecordAndTheDivision) {
  auto d = MakeDivision(3, 0);
  auto b = MakeBattalion(d.get(), 2, 1, 6);
  EXPECT_EQ(b->m_nBattID, 2);
  EXPECT_EQ(b->m_nDivID, 3);
  EXPECT_EQ(b->m_nArmyID, 1);
  EXPECT_EQ(b->m_pArmy, &m_army);
  EXPECT_EQ(b->m_nUnitCount, 6);
  EXPECT_EQ(b->m_nPresentUnitCount, 6);
  EXPECT_EQ(b->m_nInitialUnitCount, 6);
  EXPECT_EQ(b->m_UnitList.GetCount(false, false, -1), 6);
  EXPECT_EQ(b->m_pFormation, m_set.m_BattFormations.FindByID(7));
  EXPECT_EQ(b->m_nSoundLevel, 8000);
  EXPECT_TRUE(b->m_bOrderComplete);
  EXPECT_FALSE(b->m_bIsDestroyed);
}

// A default record holds -1 for both formation and unit count. The constructor must take -1 units
// as none and find no formation for id -1.
TEST_F(BattalionTest, RecordWithoutUnitCountMakesNoUnits) {
  CBattalionInfo info;
  EXPECT_EQ(info.m_nFormationID, -1);
  EXPECT_EQ(info.m_nUnitCount, -1);
  CBattalion b(0, nullptr, &m_set, info);
  EXPECT_TRUE(b.m_UnitList.IsEmpty());
  EXPECT_EQ(b.m_pFormation, nullptr);
}

TEST_F(BattalionTest, UnitsStandOnTheirSlotsOrOnThePoint) {
  struct Case {
    int nDivID;
    int nType;
    int nScaledStep;  // x of slot 1 (10 scaled)
    bool bOnPoint;
  } cases[] = {
      {3, 0, 15, false},  // 1.25 x 1.25
      {0, 0, 11, false},  // 0.9 x 1.25
      {3, 2, 30, false},  // 1.25 x 2.4
      {3, 4, 0, true},    // all on the point
      {3, 7, 0, true},
  };
  // Scale and unit placement are settled at construction, so a row needs a division and battalion
  // of its own instead of changing the type afterwards.
  for (const Case& c : cases) {
    auto d = MakeDivision(c.nDivID, 0);
    auto b = MakeBattalion(d.get(), 1, c.nType, 5);
    const std::vector<CUnit*> units = Units(*b);
    ASSERT_EQ(units.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const CPoint2i expected = c.bOnPoint ? CPoint2i(1000, 1000)
                                           : CPoint2i(1000, 1000) + m_aSlots[i] * b->GetSlotScale();
      EXPECT_EQ(units[i]->m_ptPosition, expected) << "type " << c.nType << " unit " << i;
    }
    // The expected positions above use GetSlotScale() itself and would agree with a wrong scale,
    // so this literal pins it. Slot 1 is 10 from the point: 10 x 1.5625 = 15.6 gives 15, 10 x
    // 1.125 = 11.25 gives 11, and 10 x 3.0 gives 30; fractions are cut off.
    EXPECT_EQ(units[1]->m_ptPosition.m_nX - 1000, c.nScaledStep) << "type " << c.nType;
  }
}

// Unit 0 is the lead and unit 1 stands for the followers, so two units are enough. Row {2, 2, 1,
// 2, 2, 7} reads: division 2 of type 2, battalion 1 of type 2, lead type 2, follower type 7.
// Battalion type 4 gives 8 and 8 in division 0 and in division 2 alike.
TEST_F(BattalionTest, LeadAndFollowerUnitTypes) {
  struct Case {
    int nDivID, nDivType, nBattID, nBattType;
    int nLead, nOther;
  } cases[] = {
      {0, 0, 0, 0, 0, 4}, {0, 6, 0, 4, 8, 8},  {2, 0, 0, 1, 1, 5}, {2, 6, 0, 4, 8, 8},
      {2, 2, 1, 2, 2, 7}, {2, 0, 3, 3, 3, 6},  {2, 3, 1, 6, 3, 9}, {2, 5, 2, 7, 3, 4},
      {2, 0, 1, 5, 3, 4}, {2, 0, 1, 11, 3, 4},
  };
  for (const Case& c : cases) {
    auto d = MakeDivision(c.nDivID, c.nDivType);
    auto b = MakeBattalion(d.get(), c.nBattID, c.nBattType, 2);
    const std::vector<CUnit*> units = Units(*b);
    EXPECT_EQ(units[0]->m_nUnitType, c.nLead) << c.nDivID << "/" << c.nDivType << "/" << c.nBattID;
    EXPECT_EQ(units[1]->m_nUnitType, c.nOther) << "battalion type " << c.nBattType;
  }
}

TEST_F(BattalionTest, DeletingDeletesOwnUnitsOnly) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 3);
  auto foreign = std::make_unique<CUnit>();
  foreign->m_nStrength = 77;
  // The sector and scratch lists merely refer to units, while m_UnitList owns its own. The two
  // orders below are handed over by unique_ptr and must be freed with the battalion.
  b->m_aSectorUnits[4].Add(foreign.get());
  b->m_ScratchUnits.Add(foreign.get());
  b->m_OrderList.AddTail(std::make_unique<COrder>());
  b->m_PendingOrders.AddTail(std::make_unique<COrder>());
  // Destroyed by hand so that the foreign unit can be read afterwards. At the end of the scope the
  // foreign unit would go first, being declared later, and the lists would hold a dead pointer.
  b.reset();
  // The sanitizer build sees a double free or a leak here; the foreign unit is untouched.
  EXPECT_EQ(foreign->m_nStrength, 77);
}

// The first argument admits a dead unit, the second demands one on the field, the third admits a
// lost one. The lead's states pile up: it is dead, then also off the field, then also lost, so
// later calls must pass the earlier flags. Unit 1 stays fit throughout, yet the answer is null
// when unit 0 fails: no other unit steps in.
TEST_F(BattalionTest, LeadUnitFilters) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 2);
  CUnit* lead = Units(*b)[0];
  EXPECT_EQ(b->GetLeadUnit(false, true, false), lead);
  lead->m_bAlive = false;
  EXPECT_EQ(b->GetLeadUnit(false, false, true), nullptr);
  EXPECT_EQ(b->GetLeadUnit(true, false, true), lead);
  lead->m_bOnField = false;
  EXPECT_EQ(b->GetLeadUnit(true, true, true), nullptr);
  lead->m_bLost = true;
  EXPECT_EQ(b->GetLeadUnit(true, false, false), nullptr);
  EXPECT_EQ(b->GetLeadUnit(true, false, true), lead);
}

TEST_F(BattalionTest, CentresAndRectangles) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 2, 4, -1);
  const CPoint2i pts[] = {{960, 1000}, {1040, 1000}, {1000, 980}, {1000, 1020}};
  std::vector<CUnit*> units = Units(*b);
  for (int i = 0; i < 4; ++i) units[i]->m_ptPosition = pts[i];
  // The mean of x is (960 + 1040 + 1000 + 1000) / 4 = 1000, and y works out alike. The square
  // around it spans 960 to 1040 both ways, and the occupied rectangle cuts its height to 980 to
  // 1020.
  EXPECT_EQ(b->GetUnitsCentre(false), CPoint2i(1000, 1000));
  EXPECT_TRUE(b->GetBattalionOccupiedRect().SameSides(CRect2i(960, 980, 1040, 1020)))
      << b->GetBattalionOccupiedRect().ToString();
  // The 80-wide square around the centre cut to the occupied rectangle.
  EXPECT_TRUE(b->GetBattalionConcentrationRect().SameSides(CRect2i(960, 980, 1040, 1020)))
      << b->GetBattalionConcentrationRect().ToString();

  // A lost unit and a recalled one stop counting; the mean truncates toward zero.
  units[0]->m_bLost = true;
  units[1]->m_nRecallCooldown = 5;
  units[3]->m_ptPosition = CPoint2i(1001, 1021);
  // Units 2 and 3 are left: (1000 + 1001) / 2 and (980 + 1021) / 2 are both 1000.5, cut to 1000.
  EXPECT_EQ(b->GetUnitsCentre(false), CPoint2i(1000, 1000));
  // With true the lost unit 0 counts again but the recalled unit 1 does not: x is (960 + 1000 +
  // 1001) / 3 = 987, y is 3001 / 3 = 1000. The lead's position below is likewise still given
  // although that unit is lost.
  EXPECT_EQ(b->GetUnitsCentre(true), CPoint2i(987, 1000));
  EXPECT_EQ(b->ComputeCentre(), CPoint2i(1000, 1000));
  EXPECT_EQ(b->GetLeadUnitPosition(), CPoint2i(960, 1000));

  // With nobody left the centre is the marker (-1000, -1000), which ComputeCentre replaces with
  // the battalion's stored position. The occupied rectangle keeps its starting sides, left greater
  // than right, so it must not be taken for an area.
  for (CUnit* u : units) u->m_bLost = true;
  EXPECT_EQ(b->GetUnitsCentre(false), CPoint2i(-1000, -1000));
  b->m_ptPosition = CPoint2i(5, 6);
  EXPECT_EQ(b->ComputeCentre(), CPoint2i(5, 6));
  EXPECT_TRUE(b->GetBattalionOccupiedRect().SameSides(CRect2i(INT_MAX, INT_MAX, 0, 0)))
      << b->GetBattalionOccupiedRect().ToString();
  {
    // All units lost while m_bIsDestroyed is still false is a contradiction, so the method logs it
    // with the army, division and battalion numbers besides returning an empty rectangle.
    ScopedLogFile log(75);
    EXPECT_TRUE(b->GetBattalionConcentrationRect().SameSides(CRect2i(0, 0, 0, 0)))
        << b->GetBattalionConcentrationRect().ToString();
    EXPECT_NE(log.Text().find(
                  "Battalion has no units left, but still in the battlefield. Army 1 Div 1 Batt 1"),
              std::string::npos);
  }
  b->m_bIsDestroyed = true;
  EXPECT_TRUE(b->GetBattalionConcentrationRect().SameSides(CRect2i(0, 0, 0, 0)))
      << b->GetBattalionConcentrationRect().ToString();
}

TEST_F(BattalionTest, PointTowardsAnArea) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 0);
  b->m_ptPosition = CPoint2i(0, 0);
  // The area has no height; its centre is (200, 200). The factor scales the way from the battalion
  // to that centre, so 1.3 overshoots to 260 and 0.8 stops short at 160.
  EXPECT_EQ(b->GetPointTowards(CRect2i(100, 200, 300, 200), 1.3), CPoint2i(260, 260));
  EXPECT_EQ(b->GetPointTowards(CRect2i(100, 200, 300, 200), 0.8), CPoint2i(160, 160));
}

TEST_F(BattalionTest, SectorThreatTests) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 0);
  // The pool owns the units and the sector lists borrow them, hence Clear(false). It is declared
  // after b and so destroyed before it, which is why the lists are emptied at the end of the test.
  std::vector<std::unique_ptr<CUnit>> pool;
  auto fill = [&](int nList, int n) {
    b->m_aSectorUnits[nList].Clear(false);
    for (int i = 0; i < n; ++i) {
      pool.push_back(std::make_unique<CUnit>());
      b->m_aSectorUnits[nList].Add(pool.back().get());
    }
  };
  // Enemies of a sector lie in lists 3 x sector + band, friends 18 further on: 15 and 35 are both
  // sector 5. Three enemies are a threat against 8 friends but not against 9, three to an enemy.
  // Against 10 enemies 21 friends are enough, although that is below 30. Two enemies under a
  // minimum of 3 are no threat even without friends.
  struct Case {
    int nEnemies, nFriends, nMin;
    bool bThreatened;
  } cases[] = {
      {3, 8, 3, true}, {3, 9, 3, false}, {10, 21, 1, false}, {2, 0, 3, false}, {1, 2, 1, true}};
  for (const Case& c : cases) {
    b->m_nSectorMinEnemies = c.nMin;
    // Front: enemies spread over the bands, friends in band 2.
    fill(0, c.nEnemies / 2);
    // Three enemies split into 1 and 2, so counting a single band would miss the minimum of 3.
    fill(1, c.nEnemies - c.nEnemies / 2);
    fill(20, c.nFriends);
    EXPECT_EQ(b->IsFrontThreatened(), c.bThreatened) << c.nEnemies << "/" << c.nFriends;
    fill(15, c.nEnemies);  // right
    fill(35, c.nFriends);
    EXPECT_EQ(b->IsRightThreatened(), c.bThreatened) << c.nEnemies << "/" << c.nFriends;
  }

  // Far front of a type-2 battalion: more than twice the least number, friends ignored.
  b->m_nBattType = 2;
  b->m_nSectorMinEnemies = 2;
  fill(27, 30);
  // Four is exactly twice the minimum of 2 and not enough; five is. The 30 friends in list 27
  // change nothing.
  fill(9, 4);
  EXPECT_FALSE(b->IsFarFrontThreatened());
  fill(9, 5);
  EXPECT_TRUE(b->IsFarFrontThreatened());

  // Own area: too few enemies answer whether a division general is among them.
  b->m_nSectorMinEnemies = 3;
  fill(4, 1);
  EXPECT_FALSE(b->IsOwnAreaThreatened());
  CUnit* general = b->m_aSectorUnits[4].m_lstUnits.front();
  general->m_nUnitNum = 0;
  general->m_nBattID = 0;
  general->m_nDivID = 4;
  EXPECT_TRUE(b->IsOwnAreaThreatened());
  // Enough enemies and a division holding on: threatened whatever the friends.
  fill(3, 3);
  // The general is still in list 4, so there are four enemies. That reaches the minimum of 3, and
  // the 30 friends then decide, general or not, until the division's order becomes 512.
  fill(22, 30);
  EXPECT_FALSE(b->IsOwnAreaThreatened());
  d->m_Order.m_nType = 512;
  EXPECT_TRUE(b->IsOwnAreaThreatened());
  for (CUnitList& list : b->m_aSectorUnits) list.Clear(false);
}

TEST_F(BattalionTest, EngageRangeByOrderType) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 0);
  struct Case {
    int nOrder, nBattType, nRange;
  } cases[] = {{1, 0, 625},    {4, 0, 562},       {4, 7, 1000}, {2, 2, 750},    {0x20000, 1, 562},
               {8, 0, 375},    {0x10000, 0, 375}, {64, 0, 125}, {4096, 3, 125}, {512, 0, 312},
               {2048, 0, 312}, {0x40000, 0, 0},   {-1, 0, 0}};
  // UpdateEngageRange stores its result in m_nEngageRange, so order and type must be set first.
  // The last two rows must give 0 right after a row that gave 312: an order without a range resets
  // the old value.
  for (const Case& c : cases) {
    b->m_nBattType = c.nBattType;
    b->m_Order.m_nType = c.nOrder;
    b->UpdateEngageRange();
    EXPECT_EQ(b->m_nEngageRange, c.nRange) << std::hex << c.nOrder << " type " << c.nBattType;
  }
}

TEST_F(BattalionTest, ArrivalDistancesAtTheirBoundaries) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 1, -1);
  b->m_ptPosition = CPoint2i(0, 0);
  // The limit includes 100 itself: 60² + 80² = 100², while 60² + 81² = 10161 is over 10000.
  b->m_Action.SetTargetPoint(CPoint2i(60, 80), __LINE__, __FILE__);  // exactly 100
  EXPECT_TRUE(b->HasArrived());
  b->m_Action.SetTargetPoint(CPoint2i(60, 81), __LINE__, __FILE__);
  EXPECT_FALSE(b->HasArrived());
  b->m_Action.SetTargetPoint(CPoint2i(0, 0), __LINE__, __FILE__);
  // Standing right on the target is not enough: an order to resume, or one still pending, means
  // the battalion has further to go.
  b->m_bResumeOrder = true;
  EXPECT_FALSE(b->HasArrived());
  b->m_bResumeOrder = false;
  b->m_PendingOrders.AddTail(std::make_unique<COrder>());
  EXPECT_FALSE(b->HasArrived());

  // The unit stands at (1000, 1000): exactly 200 away counts as away.
  b->m_Order.SetTargetPoint(CPoint2i(1120, 1160), __LINE__, __FILE__);
  EXPECT_TRUE(b->IsAwayFromOrderTarget());
  b->m_Order.SetTargetPoint(CPoint2i(1120, 1159), __LINE__, __FILE__);
  EXPECT_FALSE(b->IsAwayFromOrderTarget());
}

TEST_F(BattalionTest, SectorHeadingIgnoresSmallTurns) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 0);
  auto* f = new CDivFormation(3);
  m_set.m_DivFormations.m_lstFormations.push_back(f);
  d->m_Action.m_pFormation = f;
  b->m_bOrderComplete = false;
  b->m_ptPosition = CPoint2i(1000, 1000);
  b->m_Order.m_Orientation = COrientation(8, 5);
  struct Case {
    int nFacing;  // eight-way index of the battalion's facing
    CPoint2i ptTarget;
    int nExpected;  // eight-way index of the result
  } cases[] = {
      {0, {1000, 0}, 0},                           // straight on
      {0, {2000, 0}, 0},                           // one eighth right
      {0, {0, 0}, 0},                              // one eighth left, across north
      {7, {1000, 0}, 7},                           // from north-west to north
      {0, {2000, 1000}, 2},                        // a quarter turn is followed
      {6, {1000, 2000}, 4}, {3, {1000, 1030}, 5},  // within 50: the order's heading
  };
  // Indices run clockwise from north, with y growing southwards. A turn of one eighth keeps the
  // facing, also across the wrap from 7 to 0; a turn of two, such as west (6) to south (4), takes
  // the new direction.
  for (const Case& c : cases) {
    b->m_Orientation = COrientation(8, c.nFacing);
    b->m_Order.SetTargetPoint(c.ptTarget, __LINE__, __FILE__);
    EXPECT_EQ(b->GetSectorHeading().GetDirectionIndex(8, false), c.nExpected)
        << c.nFacing << " to " << c.ptTarget.m_nX << "," << c.ptTarget.m_nY;
  }
  // Without a target, or with the orders done, the facing stays.
  b->m_Order.SetTargetPoint(CPoint2i(-1000, -1000), __LINE__, __FILE__);
  // The facing 3 is the one set by the last row of the table.
  EXPECT_EQ(b->GetSectorHeading().GetDirectionIndex(8, false), 3);
  b->m_bOrderComplete = true;
  b->m_Order.SetTargetPoint(CPoint2i(2000, 1000), __LINE__, __FILE__);
  EXPECT_EQ(b->GetSectorHeading().GetDirectionIndex(8, false), 3);
}

TEST_F(BattalionTest, UnitsInPlaceCountsHalfOfTheLiving) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 6, -1);
  std::vector<CUnit*> units = Units(*b);
  for (CUnit* u : units) {
    u->m_bInPlace = false;
    u->m_Order.SetTargetPoint(CPoint2i(5000, 5000), __LINE__, __FILE__);
  }
  // Five units are living, and 5 / 2 is 2 in whole numbers. Unit 0 counts by its flag and unit 1
  // because its target is only (30, 30) away, so two are just enough.
  units[5]->m_bLost = true;
  units[0]->m_bInPlace = true;
  units[1]->m_Order.SetTargetPoint(CPoint2i(1030, 1030), __LINE__, __FILE__);  // near
  EXPECT_TRUE(b->AreUnitsInPlace());                                           // 2 >= 5 / 2
  EXPECT_FALSE(b->m_bAllUnitsLost);
  // Unit 1 is still near its target and two more units carry bit 0x2000, yet without a unit
  // flagged as in place the answer is false.
  units[0]->m_bInPlace = false;
  units[2]->m_dwStateFlags |= 0x2000;  // follows its guide
  units[3]->m_dwStateFlags |= 0x2000;
  EXPECT_FALSE(b->AreUnitsInPlace());  // nobody placed
  // With no living unit a plain comparison of 0 with 0 / 2 would pass, so this case has to be
  // refused separately. The call also sets m_bAllUnitsLost as a side effect.
  for (CUnit* u : units) u->m_bLost = true;
  EXPECT_FALSE(b->AreUnitsInPlace());
  EXPECT_TRUE(b->m_bAllUnitsLost);
}

TEST_F(BattalionTest, SmallTestsAndForwards) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 3, 4, -1);
  EXPECT_TRUE(b->IsSiegeType());
  EXPECT_TRUE(b->IsLineType());
  std::vector<CUnit*> units = Units(*b);
  EXPECT_EQ(b->GetTotalBlowDamage(true), 2 * b->m_UnitList.GetTotalBlowDamage(true));
  EXPECT_EQ(b->GetTotalDefence(true), 2 * b->m_UnitList.GetTotalDefence(true));
  units[1]->m_Action.SetType(7);
  units[2]->m_Action.SetType(10);
  units[3]->m_bLost = true;
  // Action types 7 and 10 both count as fighting. The lost unit 3 drops out of the divisor,
  // leaving 2 of 3.
  EXPECT_DOUBLE_EQ(b->GetFightingShare(), 2.0 / 3.0);
  units[2]->m_dwStateFlags |= 0x4;
  EXPECT_EQ(b->FindUnitLeavingLadder(), units[2]);
  EXPECT_EQ(b->FindUnitUsingObject(), nullptr);

  b->m_Action.SetType(0x4000);
  EXPECT_TRUE(b->IsStationaryAction());
  b->m_Action.SetType(4);
  EXPECT_FALSE(b->IsStationaryAction());

  EXPECT_TRUE(b->CanEngage());
  b->m_dwStateFlags = 0x10;
  EXPECT_TRUE(b->CanEngage());  // type 3 works on structures
  b->m_nBattType = 0;
  EXPECT_FALSE(b->CanEngage());
  // The flag is cleared again so that the waiting division alone explains the refusal. That wait
  // stays set through the table below.
  b->m_dwStateFlags = 0;
  d->m_bWaitForBattalions = true;
  EXPECT_FALSE(b->CanEngage());

  struct ReactCase {
    int nOrder;
    bool bHold, bIdle, bMay;
  } reacts[] = {{1, false, true, false}, {1, true, true, true},    {16, true, false, false},
                {16, true, true, true},  {16, false, true, false}, {0x40, true, true, false},
                {2, false, false, true}};
  // Order 16 needs both hold and idle: taking either away refuses. Order 0x40 refuses even with
  // both, and order 2 allows it with neither.
  for (const ReactCase& c : reacts) {
    d->m_Order.m_nType = c.nOrder;
    d->m_bIdle = c.bIdle;
    b->m_bHoldPosition = c.bHold;
    EXPECT_EQ(b->MayReact(), c.bMay) << c.nOrder << " " << c.bHold << " " << c.bIdle;
  }
}

TEST_F(BattalionTest, OpenGroundCountsNearbyDefencePoints) {
  CBattlefield bf;
  auto d = MakeDivision(2, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 4, -1);
  b->m_pBattlefield = &bf;
  // Units at the corners of (900, 900)..(1100, 1100): the concentration rectangle is the
  // square (940, 940, 1060, 1060).
  const CPoint2i corners[] = {{900, 900}, {1100, 900}, {900, 1100}, {1100, 1100}};
  int k = 0;
  for (CUnit* u : Units(*b)) u->m_ptPosition = corners[k++];
  CTerrain tower(0, 1, COrientation(), CPoint2i(1000, 1000), CPoint2i(-1000, -1000));
  bf.m_aTerrainByKind[BATTALION_OPEN_GROUND_KIND_LIST].Add(&tower);
  struct Case {
    int nDivID;
    bool bDefender;
    int nPoints;
    CPoint2i pt;
    bool bOpen;
  } cases[] = {
      {2, false, 3, {1150, 1150}, true},  {2, false, 4, {1150, 1150}, false},
      {2, false, 9, {1260, 1000}, true},  // the widened rectangle leaves its right edge out
      {0, true, 10, {1000, 1000}, true},  {0, true, 11, {1000, 1000}, false},
      {0, true, 11, {1150, 1150}, true},  // a defender's division 0 counts inside only
      {0, false, 4, {1000, 1100}, false},
  };
  // The concentration rectangle grows by 200 on the right, to 1260, and its edge is left out. Up
  // to 3 points inside the grown area still leave open ground. Side A's division 0 looks at the
  // ungrown square and tolerates 10, so 11 points at (1150, 1150) do not touch it; the same
  // division on the other side is held to the stricter limit.
  for (const Case& c : cases) {
    d->m_nDivID = c.nDivID;
    m_army.m_bSideA = c.bDefender;
    tower.m_aPointLists[1].RemoveAll();
    for (int i = 0; i < c.nPoints; ++i) tower.m_aPointLists[1].AddTail(c.pt);
    EXPECT_EQ(b->IsOnOpenGround(), c.bOpen) << c.nDivID << " " << c.nPoints;
  }
  m_army.m_bSideA = false;
  // The points are removed first, so the waiting division alone is the reason here. After that it
  // is the count of 3 units, where 4 had been enough.
  d->m_bWaitForBattalions = true;
  tower.m_aPointLists[1].RemoveAll();
  EXPECT_FALSE(b->IsOnOpenGround());
  d->m_bWaitForBattalions = false;
  b->m_nUnitCount = 3;
  EXPECT_FALSE(b->IsOnOpenGround());
  // The tower is a local object that the list only borrows, and it is destroyed before the
  // battlefield, so it is taken out without being deleted.
  bf.m_aTerrainByKind[BATTALION_OPEN_GROUND_KIND_LIST].Clear(false);
  b.reset();
}

TEST_F(BattalionTest, HoldingGroundByVariant) {
  auto d = MakeDivision(2, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 0);
  struct Case {
    uint32_t dwVariant;
    bool bWait, bStance, bSideA;
    int nOrder;
    bool bHolding;
  } cases[] = {
      {GAMEFLAG_BRASK, false, false, true, 128, false},
      {GAMEFLAG_BRASK, true, false, false, 1, true},
      {GAMEFLAG_ULVO, false, true, false, 1, true},
      {0, true, true, false, 128, false},
      {0, false, false, true, 128, true},
      {0, false, false, true, 512 | 4, true},
      {0, false, false, true, 4, false},
  };
  // With Brask the division's wait decides and with Ulvo its stance, whatever side and order say.
  // With no variant flag both are ignored: side A must hold an order with bit 128 or 512. The row
  // 512 | 4 shows that bits are tested, not the whole value.
  for (const Case& c : cases) {
    ScopedGameFlags flags(c.dwVariant);
    d->m_bWaitForBattalions = c.bWait;
    d->m_bHoldingStance = c.bStance;
    m_army.m_bSideA = c.bSideA;
    d->m_Order.m_nType = c.nOrder;
    EXPECT_EQ(b->IsHoldingGround(), c.bHolding) << std::hex << c.dwVariant << " " << c.nOrder;
  }
  m_army.m_bSideA = false;
}

TEST_F(BattalionTest, StructureFlagSoundAndFieldCount) {
  CBattlefield bf;
  bf.InitCellGrid(2000, 2000, 100);
  auto d = MakeDivision(2, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 3, -1);
  std::vector<CUnit*> units = Units(*b);
  b->SyncStructureFlag();  // without a battlefield nothing changes
  d->m_dwStateFlags = 0x10;
  b->SyncStructureFlag();
  EXPECT_EQ(b->m_dwStateFlags, 0u);
  b->m_pBattlefield = &bf;
  // The division's bit 0x10 is copied to the battalion and on to its units, which moves them to
  // path class and layer 2. Clearing it on the division takes effect at the next call, back to
  // class 1.
  b->SyncStructureFlag();
  EXPECT_EQ(b->GetPathClass(), 2);
  for (CUnit* u : units) EXPECT_EQ(u->GetLayer(), 2);
  d->m_dwStateFlags = 0;
  b->SyncStructureFlag();
  EXPECT_EQ(b->GetPathClass(), 1);
  EXPECT_EQ(units[2]->m_dwStateFlags & 0x10u, 0u);

  auto* sound = reinterpret_cast<CSoundX*>(&bf);  // any address: the units only keep it
  b->m_pSound = sound;
  // Besides storing the level this hands the battalion's m_pSound to the units, so the pointer has
  // to be set before the call.
  b->SetSoundLevel(6000);
  EXPECT_EQ(b->m_nSoundLevel, 6000);
  for (CUnit* u : units) EXPECT_EQ(u->m_pSound, sound);

  units[0]->m_ptPosition = CPoint2i(2500, 100);  // off the field
  EXPECT_EQ(b->CountUnitsOnField(), 2);
  b.reset();
}

// On open ground the battalion is at its action's target when its centre is within 100 of the
// centre its units take formed up in their slots: in a column standing behind the target point
// that centre lies behind the point, and it is measured from there, not from the point.
TEST_F(BattalionTest, ArrivalCountsFromTheCentreOfTheFormedUpSlots) {
  auto d = MakeDivision(1, 0);
  auto b = MakeBattalion(d.get(), 1, 0, 4);
  auto* column = new CBattFormation(9);
  // All slots are filled, but the centre is taken over the first four, one for each unit. The
  // action's formation is the one that counts; the battalion itself was built with formation 7.
  for (int i = 0; i < BATT_FORMATION_SLOTS; ++i) column->m_aSlotOffsets[i] = CPoint2i(0, 30 * i);
  m_set.m_BattFormations.m_lstFormations.push_back(column);
  const CPoint2i target(2000, 2000);
  b->m_Action.SetTargetPoint(target, __LINE__, __FILE__);
  b->m_Action.m_Orientation = COrientation(8, 0);
  b->m_Action.m_pFormation = column;
  // Slots 0..3 at 0, 30, 60 and 90 behind the point, scaled by 1.5625 for a type-0 battalion:
  // their centre lies (0, 69) from it.
  ASSERT_TRUE(b->IsOnOpenGround());
  // Slots are scaled and cut to whole numbers one by one: 0, 46, 93 and 140 add up to 279, and 279
  // / 4 gives 69. Scaling the mean of 45 instead would give 70.
  EXPECT_EQ(b->GetFormedCentre(), target + CPoint2i(0, 69));
  struct Case {
    int nBehind;
    bool bArrived;
  } cases[] = {{150, true}, {169, true}, {170, false}, {-31, true}, {-32, false}};
  // Measured from 69 behind the point, 169 and -31 are exactly 100 away and count as arrived; 170
  // and -32 are 101 away.
  for (const Case& c : cases) {
    b->m_ptPosition = target + CPoint2i(0, c.nBehind);
    EXPECT_EQ(b->HasArrived(), c.bArrived) << c.nBehind;
  }
  // Without a formation the point itself counts.
  b->m_Action.m_pFormation = nullptr;
  // The same 150 that counted as arrived with the column, 81 from its centre, is now 150 from the
  // point and too far.
  b->m_ptPosition = target + CPoint2i(0, 150);
  EXPECT_FALSE(b->HasArrived());
}
