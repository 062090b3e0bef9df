#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OpenFieldUnits.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/CommandTypes.h"

namespace {
class UnitSteeringTest : public OpenFieldUnitsTest {
 protected:
  // A unit for the neighbour rules alone: exact position, heading and speed.
  CUnit* Bare(double x, double y, float fHeading, double dSpeed) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_vPosition = CVector2d(x, y);
    u->m_ptPosition = CPoint2i(u->m_vPosition);
    u->m_hHeading.SetHeading(fHeading);
    u->m_dSpeed = dSpeed;
    u->m_dBaseSpeed = 5.0;
    return u;
  }
};

double Length(const CVector2d& v) { return std::hypot(v.m_dX, v.m_dY); }

double Distance(const CUnit* a, const CUnit* b) {
  return std::hypot(a->m_vPosition.m_dX - b->m_vPosition.m_dX,
                    a->m_vPosition.m_dY - b->m_vPosition.m_dY);
}
}  // namespace

TEST_F(UnitSteeringTest, ALoneUnitSteersStraightAtItsDestination) {
  CUnit* u = Bare(1000.0, 1000.0, 0.0f, 3.0);
  u->m_Action.m_ptWaypoint = CPoint2i(1300, 1400);
  const CVector2d v = u->ComputeSteering();
  EXPECT_NEAR(v.m_dX, 3.0 * 0.6, 1e-9);
  EXPECT_NEAR(v.m_dY, 3.0 * 0.8, 1e-9);
  // At rest it does not move.
  u->m_dSpeed = 0.0;
  const CVector2d still = u->ComputeSteering();
  EXPECT_EQ(still, CVector2d(0.0, 0.0));
}

TEST_F(UnitSteeringTest, NeighbourRulesKeepToTheirSectorsAndDistances) {
  // Heading 90 (bearing 0). A neighbour 15 degrees off the bearing is followed, one 25 degrees
  // off is not.
  CUnit* u = Bare(1000.0, 1000.0, 90.0f, 3.0);
  CUnit* near15 = Bare(1000.0 + 100.0, 1000.0 + 100.0 * std::tan(15.0 * M_PI / 180.0), 0.0f, 2.0);
  CUnit* off25 = Bare(1000.0 + 50.0, 1000.0 + 50.0 * std::tan(25.0 * M_PI / 180.0), 0.0f, 2.0);
  u->m_lstNearbyUnits.Add(off25);
  u->m_lstNearbyUnits.Add(near15);
  CVector2d f = u->SteerFollowAhead();
  EXPECT_NEAR(Length(f), 3.0, 1e-3);  // min(2 + 1, base speed 5)
  EXPECT_NEAR(std::atan2(f.m_dY, f.m_dX) * 180.0 / M_PI, 15.0, 0.01);
  u->m_lstNearbyUnits.Clear(false);
  u->m_lstNearbyUnits.Add(off25);
  EXPECT_EQ(u->SteerFollowAhead(), CVector2d(0.0, 0.0));

  // Alignment: neighbours heading within 10 degrees and nearer than 500 count.
  CUnit* w = Bare(3000.0, 3000.0, 90.0f, 2.0);
  w->m_lstNearbyUnits.Add(Bare(3100.0, 3000.0, 100.0f, 4.0));  // counts
  w->m_lstNearbyUnits.Add(Bare(3000.0, 3100.0, 80.0f, 2.0));   // counts
  w->m_lstNearbyUnits.Add(Bare(3050.0, 3000.0, 101.0f, 9.0));  // 11 degrees off
  w->m_lstNearbyUnits.Add(Bare(3600.0, 3000.0, 90.0f, 9.0));   // 600 away
  const CVector2d a = w->SteerAlign();
  EXPECT_NEAR(Length(a), 3.0, 1e-3);  // mean speed of the two
  EXPECT_NEAR(a.m_dX, 3.0, 1e-3);     // mean bearing 0

  // A neighbour exactly beside the unit (dy = 0) gives finite steering.
  CUnit* s = Bare(5000.0, 5000.0, 0.0f, 2.0);
  s->m_lstNearbyUnits.Add(Bare(5020.0, 5000.0, 0.0f, 3.0));
  s->m_Action.m_ptWaypoint = CPoint2i(5000, 4000);
  for (const CVector2d& v : {s->SteerFollowAhead(), s->SteerAlign(), s->SteerNearest(),
                             s->ComputeSteering()}) {
    EXPECT_TRUE(std::isfinite(v.m_dX) && std::isfinite(v.m_dY));
  }
  EXPECT_NEAR(Length(s->SteerNearest()), 1.0, 1e-3);  // the neighbour's speed less 2
  EXPECT_NEAR(Length(s->ComputeSteering()), 2.0, 1e-9);
}

TEST_F(UnitSteeringTest, FollowersKeepTheirPlacesInTheColumnWhileTheBattalionWheels) {
  // The leader walks a quarter wheel to the right (radius 200); four followers start in a column
  // behind it, each guided by the unit ahead of it, all of them neighbours of one another.
  CUnit* leader = Put(0, CPoint2i(3000, 3000), 0);
  CPoint2i last;
  for (int k = 1; k <= 6; ++k) {
    const double a = k * 15.0 * M_PI / 180.0;
    last = CPoint2i(static_cast<int>(3200 - 200 * std::cos(a)),
                    static_cast<int>(3000 - 200 * std::sin(a)));
    leader->m_OrderList.AddTail(std::make_unique<COrder>(__LINE__, __FILE__, 12, last, -1,
                                                         COrientation(360, k * 15), ORDER_NEW, -1));
  }
  leader->m_Order.Set(__LINE__, __FILE__, 12, last, -1, COrientation(4, 1), ORDER_NEW, -1, -1);
  leader->m_bPathInvalid = false;
  leader->m_bInPlace = false;
  ASSERT_EQ(leader->TakeNextOrder(), 1);
  std::vector<CUnit*> column{leader};
  for (int i = 1; i <= 4; ++i) {
    CUnit* f = Put(0, CPoint2i(3000, 3000 + 25 * i), 30 + i);
    f->m_dwStateFlags |= 0x2000;
    f->m_pGuideUnit = column.back();
    f->m_Action.SetType(12);
    f->m_dSpeed = 3.0;
    f->m_nStepsSincePlan = 1000;
    f->MoveTo(0, 0, 0, CPoint2i(5000, 5000), 0);
    column.push_back(f);
  }
  for (auto& u : m_units)
    for (auto& v : m_units)
      if (u != v) u->m_lstNearbyUnits.Add(v.get());

  for (int frame = 1; frame <= 120; ++frame) {
    RunFrames(1);
    for (size_t i = 1; i < column.size(); ++i) {
      const double dGuide = Distance(column[i], column[i - 1]);
      EXPECT_GT(dGuide, 2.0) << "frame " << frame << " follower " << i;
      EXPECT_LT(dGuide, 80.0) << "frame " << frame << " follower " << i;
      // The column keeps its order: a unit two places further back is further from the leader.
      if (i + 2 < column.size()) {
        EXPECT_LT(Distance(column[i], leader), Distance(column[i + 2], leader))
            << "frame " << frame << " follower " << i;
      }
    }
  }
  // The whole column has wheeled: every unit has gone right, and none still heads north.
  for (CUnit* u : column) {
    EXPECT_GT(u->m_ptPosition.m_nX, 3100);
    EXPECT_NE(u->m_hHeading.GetHeading(), 0.0f);
  }
}

TEST_F(UnitSteeringTest, TheGuideIsTheNearestOtherUnitOfTheBattalion) {
  CBattalionInfo info;
  info.m_nUnitCount = 0;
  CBattalion batt(1, nullptr, nullptr, info);
  CUnit* a = Put(0, CPoint2i(4000, 3000), 3);
  CUnit* b = Put(0, CPoint2i(4300, 3000), 4);
  CUnit* c = Put(0, CPoint2i(4600, 3000), 5);
  for (CUnit* u : {a, b, c}) {
    u->m_bOnField = true;
    u->m_fVisibility = 1.0f;
    u->m_pBattalion = &batt;
    batt.m_UnitList.Add(u);
  }
  a->FindGuideUnit();
  EXPECT_EQ(a->m_pGuideUnit, b);
  c->FindGuideUnit();
  EXPECT_EQ(c->m_pGuideUnit, b);
  // Alone in its battalion a unit has no guide.
  batt.m_UnitList.Remove(b);
  batt.m_UnitList.Remove(c);
  a->FindGuideUnit();
  EXPECT_EQ(a->m_pGuideUnit, nullptr);
  batt.m_UnitList.Remove(a);
}
