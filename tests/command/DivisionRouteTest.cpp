#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "battlefield/Battlefield.h"
#include "command/DivisionOrderFixture.h"
#include "foundation/math/MathLib.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"

namespace {

// A division on the sample open field (8000 x 8000, 80-wide path cells; a river across
// y 3840..4159 crossed only by a ford at x 3600..4399, a copse at x and y 1600..1919).
class DivisionRouteTest : public DivisionOrderTest {
 protected:
  void SetUp() override {
    DivisionOrderTest::SetUp();
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    m_bf = std::make_unique<CBattlefield>();
    ASSERT_TRUE(m_bf->Init(sampledata::kOpenFieldName));
  }
  CDivision* MakeFieldDivision(CPoint2i pos, int nUnits = 10) {
    CDivision* d = MakeDivision(m_nNextDivID++, 2, nUnits);
    d->m_pBattlefield = m_bf.get();
    d->m_ptPosition = pos;
    return d;
  }
  static std::vector<COrder*> Steps(const CDivision* d) {
    return {d->m_StepList.m_lstOrders.begin(), d->m_StepList.m_lstOrders.end()};
  }

  std::unique_ptr<CBattlefield> m_bf;
  int m_nNextDivID = 1;
};

TEST_F(DivisionRouteTest, OpenGroundNeedsFreeCellsAroundAndMoreThanSixUnits) {
  EXPECT_TRUE(MakeFieldDivision(CPoint2i(2500, 6000))->IsOnOpenGround());
  EXPECT_FALSE(MakeFieldDivision(CPoint2i(1500, 1500))->IsOnOpenGround());  // by the copse
  EXPECT_FALSE(MakeFieldDivision(CPoint2i(2500, 6000), 3)->IsOnOpenGround());
  CDivision* atWall = MakeFieldDivision(CPoint2i(2500, 6000));
  atWall->m_dwStateFlags |= 0x10;
  EXPECT_FALSE(atWall->IsOnOpenGround());
}

// The next step from P (2500, 7000) toward a leg whose path passes Q, by the distance to Q, the
// turn it asks for and the command flag.
TEST_F(DivisionRouteTest, RouteStepsCutLongMarchesAndTurnInTwoStages) {
  const CPoint2i p(2500, 7000);
  const struct {
    const char* pszCase;
    int nQDistance;
    int nFacing;
    bool bCommand;
    int nWantType;
    CPoint2i wantTarget;
    int nWantHeading;
  } cases[] = {
      {"far: a move 200 toward Q", 2000, 0, false, ORDER_MOVE, CPoint2i(2500, 6800), 0},
      {"middle: the leg's own type", 800, 0, false, ORDER_ATTACK, CPoint2i(2500, 6800), 0},
      {"far, commanded: the leg's own type", 2000, 0, true, ORDER_ATTACK, CPoint2i(2500, 6800), 0},
      {"near, reversing: a quarter turn at Q", 300, 180, false, ORDER_ATTACK, CPoint2i(2500, 6700),
       270},
      {"far, reversing: a quarter turn on the spot", 2000, 180, false, ORDER_MOVE, p, 270},
  };
  for (const auto& c : cases) {
    CDivision* d = MakeFieldDivision(p);
    d->m_bCommandFlag = c.bCommand;
    const auto leg = NewOrder(ORDER_ATTACK, CPoint2i(2500, 4500));
    CPt2iList path;
    path.AddTail(CPoint2i(2500, 7000 - c.nQDistance));
    path.AddTail(CPoint2i(2500, 4500));
    const auto s = d->MakeRouteStep(p, COrientation(360, c.nFacing), *leg, path);
    ASSERT_NE(s, nullptr) << c.pszCase;
    EXPECT_EQ(s->GetType(), c.nWantType) << c.pszCase;
    EXPECT_EQ(s->GetTargetPoint(), c.wantTarget) << c.pszCase;
    EXPECT_EQ(s->m_Orientation.GetHeading(), c.nWantHeading) << c.pszCase;
    EXPECT_EQ(s->m_nFormationID, 5) << c.pszCase;
  }
  // A straight path finishes the leg in one step: the leg itself (no new step).
  CDivision* d = MakeFieldDivision(p);
  const auto leg = NewOrder(ORDER_ATTACK, CPoint2i(2500, 4500));
  CPt2iList path;
  EXPECT_EQ(d->MakeRouteStep(p, COrientation(), *leg, path), nullptr);
}

TEST_F(DivisionRouteTest, SingleStepOrders) {
  // A retreat is one step whatever the ground; so is any order on broken ground, and a straight
  // march on open ground.
  const struct {
    int nType;
    CPoint2i from;
    CPoint2i to;
  } cases[] = {{ORDER_RETREAT, CPoint2i(2000, 6000), CPoint2i(2000, 2000)},
               {ORDER_ATTACK, CPoint2i(1500, 1500), CPoint2i(6000, 1500)},
               {ORDER_ATTACK, CPoint2i(2500, 7000), CPoint2i(2500, 4500)}};
  for (const auto& c : cases) {
    CDivision* d = MakeFieldDivision(c.from);
    auto pOrder = NewOrder(c.nType, c.to);
    const COrder* o = pOrder.get();
    d->PlanRoute(std::move(pOrder));
    ASSERT_EQ(d->m_StepList.GetCount(), 1) << c.nType;
    EXPECT_EQ(d->m_StepList.GetFront(), o) << c.nType;
  }
}

// Across the river the route heads for the ford in short steps (200 toward the next path point
// while it is 600 or more away); the last leg, a straight path, is the order itself.
TEST_F(DivisionRouteTest, MarchAroundTheRiverIsCutIntoShortSteps) {
  CDivision* d = MakeFieldDivision(CPoint2i(2000, 6000));
  auto pOrder = NewOrder(ORDER_ATTACK, CPoint2i(2000, 2500));
  const COrder* o = pOrder.get();
  d->PlanRoute(std::move(pOrder));
  const std::vector<COrder*> steps = Steps(d);
  ASSERT_GT(steps.size(), 2u);
  EXPECT_EQ(steps.back(), o);
  CPoint2i prev = m_bf->GetNearestFreePoint(d->m_ptPosition, 10000);
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const CPoint2i t = steps[i]->GetTargetPoint();
    EXPECT_LE(GetPointDistance(prev, t), 600) << i;
    // Every step stands south of the river, on the way east to the ford.
    EXPECT_GT(t.m_nY, 4159) << i;
    EXPECT_GT(t.m_nX, prev.m_nX) << i;
    prev = t;
  }
  EXPECT_GE(prev.m_nX, 3400);
  // Carried out step by step: the first step becomes the action.
  const CPoint2i first = steps[0]->GetTargetPoint();
  (void)d->HandleOrder(nullptr, {});
  EXPECT_EQ(d->m_StepList.GetCount(), static_cast<int>(steps.size()) - 1);
  EXPECT_EQ(d->m_Action.GetTargetPoint(), first);
}

}  // namespace

namespace {
// A division ordered anew while it marches plans on from the point of its current step when its
// own area still holds that point (its battalions form up around it, their centre behind it); a
// step point outside the own area, or no step, leaves the route to start at the division's
// position.
TEST_F(DivisionRouteTest, ANewRouteStartsAtTheCurrentStepWhileTheOwnAreaHoldsIt) {
  CDivision* d = MakeFieldDivision(CPoint2i(2500, 6600));
  d->m_aSectorRects[3] = CRect2i(2300, 6300, 2500, 6700);
  d->m_aSectorRects[4] = CRect2i(2500, 6300, 2700, 6700);
  d->m_aSectorRects[5] = CRect2i(2400, 6300, 2600, 6700);
  EXPECT_EQ(d->GetRouteStart(), d->m_ptPosition);  // no step yet
  const CPoint2i step(2500, 6400);
  d->m_Action.SetTargetPoint(step, __LINE__, __FILE__);
  EXPECT_EQ(d->GetRouteStart(), step);
  // Across the river: planned as by a division standing at the step point.
  d->PlanRoute(NewOrder(ORDER_ATTACK, CPoint2i(2500, 2500)));
  CDivision* atStep = MakeFieldDivision(step);
  atStep->PlanRoute(NewOrder(ORDER_ATTACK, CPoint2i(2500, 2500)));
  const std::vector<COrder*> steps = Steps(d), fromStep = Steps(atStep);
  ASSERT_GT(steps.size(), 1u);
  ASSERT_EQ(steps.size(), fromStep.size());
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(steps[i]->GetTargetPoint(), fromStep[i]->GetTargetPoint()) << i;
  d->m_Action.SetTargetPoint(CPoint2i(2500, 6200), __LINE__, __FILE__);
  EXPECT_EQ(d->GetRouteStart(), d->m_ptPosition);
}
}  // namespace
