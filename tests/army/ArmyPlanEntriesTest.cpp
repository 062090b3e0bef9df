#include <gtest/gtest.h>

#include <vector>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormationList.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

using EStep = CArmy::EGenericPlanStep;
using SStep = CArmy::SGenericPlanStep;

// A strip's strength against the enemy there: strong enough for every threshold the entries
// test, or weak for all of them.
enum EStrip { Weak, Strong, Mid };

struct SScene {
  double level = 0.0;  // engagement level
  uint32_t stance = ARMY_STANCE_NONE;
  int ownFrontColumn = 1;  // the enemy front stands in column 10: gap 200 x (10 - column)
  EStrip left = Weak, centre = Weak, right = Weak;
  bool ready = false;
  float share = 0.5f;
  int temperament = 1;
};

SStep A1{EStep::TacticA1, 0}, A2{EStep::TacticA2, 0}, A3{EStep::TacticA3, 0};
SStep B1{EStep::TacticB1, 0}, B2{EStep::TacticB2, 0}, B3{EStep::TacticB3, 0};
SStep Adv(int d) { return {EStep::Advance, d}; }
SStep F(int id) { return {EStep::SwitchFormation, id}; }
SStep Own997{EStep::OwnPlan997, 0}, Own988{EStep::OwnPlan988, 0};

const char* StepName(EStep e) {
  static const char* kNames[] = {"A1", "A2", "A3", "B1", "B2", "B3", "Adv", "F", "997", "988"};
  return kNames[static_cast<int>(e)];
}

std::string Describe(const std::vector<SStep>& steps) {
  std::string s;
  for (const SStep& x : steps) {
    s += StepName(x.eStep);
    if (x.eStep == EStep::Advance || x.eStep == EStep::SwitchFormation)
      s += "(" + std::to_string(x.nValue) + ")";
    s += " ";
  }
  return s;
}

// Army 0 faces east on the bare field. The sector tables are written by hand: the own front is
// a friendly cell of row 5, the enemy front is column 10 (no hostile cell above 200), and each
// strip's ratio comes from cells of columns 2-9 that do not move the fronts.
class ArmyPlanEntriesTest : public ::testing::Test {
 protected:
  CArmy& A() { return m_f.Army(0); }

  void SetScene(const SScene& s) {
    CArmy& a = A();
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r)
      for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
        a.m_anSectorFriendly[r][c] = 0;
        a.m_anSectorHostile[r][c] = 0;
      }
    const EStrip strips[3] = {s.left, s.centre, s.right};
    for (int k = 0; k < 3; ++k) {
      for (int r = 2 * k; r <= 2 * k + 1; ++r) {
        if (strips[k] == Strong) {
          a.m_anSectorFriendly[r][2] = 200;  // 480 weighted over the strip: far above 7
        } else if (strips[k] == Mid) {
          a.m_anSectorFriendly[r][2] = 200;  // 480 against 273: 1.75
          a.m_anSectorHostile[r][3] = r % 2 ? 137 : 136;
        } else {
          for (int c = 2; c <= 9; ++c) a.m_anSectorHostile[r][c] = 200;
        }
      }
    }
    a.m_anSectorFriendly[5][s.ownFrontColumn] = 201;
    a.m_dEngagementLevel = s.level;
    a.m_bEngaged = s.level > 0.05;
    a.m_dwStance = s.stance;
    a.m_nFormationWaitTicks = s.ready ? 100 : 0;  // the wait limit answers on the next call
    a.m_fEngagedShare = s.share;
    a.m_nTemperament = s.temperament;
  }

  std::vector<SStep> Decide(int nPlanID, const SScene& s) {
    SetScene(s);
    std::vector<SStep> steps;
    A().DecideGenericPlan(nPlanID, steps);
    return steps;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
};

TEST_F(ArmyPlanEntriesTest, SceneGivesTheGapsAndRatios) {
  SScene s;
  s.ownFrontColumn = 4;
  s.left = Strong;
  s.centre = Mid;
  SetScene(s);
  EXPECT_EQ(A().GetFrontGap(), 1200);
  EXPECT_TRUE(A().IsLeftWingRatioAbove(7.0f));
  EXPECT_TRUE(A().IsCentreRatioAbove(1.5f));
  EXPECT_FALSE(A().IsCentreRatioAbove(2.0f));
  EXPECT_FALSE(A().IsRightWingRatioAbove(1.5f));
  s.ownFrontColumn = 10;
  SetScene(s);
  EXPECT_EQ(A().GetFrontGap(), 0);
}

TEST_F(ArmyPlanEntriesTest, EntriesChooseTheirSteps) {
  const uint32_t kRight = ARMY_STANCE_ATTACK_RIGHT, kCentre = ARMY_STANCE_ATTACK_CENTRE;
  const uint32_t kNone = ARMY_STANCE_NONE;
  struct SCase {
    int plan;
    SScene scene;
    std::vector<SStep> expected;
  } cases[] = {
      // Plan 102 through its four cases.
      {102, {0.5, kRight, 1, Strong, Weak, Strong, true}, {Adv(200), A1, A2}},
      {102, {0.5, kRight, 1, Strong, Weak, Weak, false}, {A2, B3}},
      {102, {0.5, kRight, 1, Weak, Weak, Strong, true}, {Adv(200), A1, B1}},
      {102, {0.5, kRight, 1, Weak, Weak, Weak, true}, {Adv(200), B3, B1}},
      {102, {0.5, kNone, 1, Strong, Strong, Strong, true}, {B3, B1}},
      {102, {0.0, kRight, 4, Weak, Weak, Weak, true}, {Adv(300), B2, A1, A2}},
      {102, {0.0, kRight, 4, Weak, Weak, Weak, false}, {B2, A1, A2}},
      {102, {0.0, kRight, 3, Weak, Mid, Weak, true}, {F(-988)}},
      {102, {0.0, kRight, 3, Weak, Weak, Weak, true, 0.7f}, {F(-996)}},
      {102, {0.0, kRight, 3, Weak, Weak, Weak, true, 0.6f}, {F(-985)}},
      {102, {0.0, kNone, 4, Strong, Strong, Strong, true}, {}},
      // Exactly 0.05 is not engaged; a hair above is.
      {102, {0.05, kNone, 1, Weak, Weak, Weak, true}, {}},
      {102, {0.0500001, kNone, 1, Weak, Weak, Weak, true}, {B3, B1}},
      // Adv 300 without the gate, and Adv 200 by the centre.
      {-999, {0.0, kRight, 4, Weak, Weak, Weak, false}, {Adv(300), B3, B1}},
      {-999, {0.0, kRight, 3, Weak, Mid, Weak, false}, {Adv(200)}},
      // -998: the big advance, block WC, and the engaged holds after the wing attacks.
      {-998, {0.5, kRight, 1, Weak, Weak, Weak, true}, {Adv(1500), A3, B3, B1}},
      {-998, {0.5, kNone, 1, Strong, Weak, Strong, true}, {A1, A2, B2, B3, B1}},
      {-998, {0.5, kNone, 1, Weak, Weak, Weak, true}, {B2, B3, B1}},
      // Not engaged but attacking with the fronts close (even with no enemy inside the grid,
      // gap 0): the army closes in rather than standing idle.
      {-998, {0.0, kRight, 4, Strong, Strong, Strong, true}, {Adv(300), A3, A1, A2}},
      {-998, {0.0, kRight, 4, Weak, Weak, Weak, false}, {A3, A1, A2}},
      {-998, {0.0, ARMY_STANCE_PRESS_LEFT, 10, Weak, Weak, Weak, true}, {Adv(300), A3, A1, A2}},
      {-998, {0.0, kRight, 3, Weak, Mid, Weak, true}, {Adv(300), A3, A1, A2}},
      {-998, {0.0, kRight, 3, Weak, Mid, Weak, false}, {}},
      {-998, {0.0, kRight, 3, Weak, Weak, Weak, true}, {F(-985)}},
      {-998, {0.0, kNone, 10, Weak, Weak, Weak, true}, {B2, B3, B1}},
      {-998, {0.0, kNone, 9, Weak, Weak, Weak, true}, {}},
      // -997 and -988 with a calm temperament follow their rows.
      {-997, {0.5, kRight, 1, Weak, Weak, Weak, true}, {Adv(200), A3, A1, A2}},
      {-997, {0.0, kRight, 3, Weak, Strong, Weak, true}, {F(-988)}},
      {-997, {0.0, kRight, 3, Weak, Strong, Strong, true}, {}},
      {-996, {0.0, kRight, 3, Weak, Strong, Weak, true}, {F(-994)}},
      {-996, {0.0, kRight, 3, Weak, Mid, Weak, true}, {}},
      // Block WB: the centre holds first, the neither case starts with the centre attack.
      {-995, {0.5, kRight, 1, Weak, Weak, Strong, true}, {Adv(200), B2, A1, B1}},
      {-995, {0.5, kRight, 1, Weak, Weak, Weak, false}, {A3, B3, B1}},
      {-995, {0.5, kNone, 1, Weak, Weak, Weak, false}, {B3, B1, B2}},
      {-995, {0.0, kRight, 1, Weak, Weak, Weak, false}, {B2, A1, A2}},
      {-994, {0.0, kNone, 1, Weak, Weak, Weak, true}, {F(-985)}},
      {-994, {0.0, kRight, 4, Weak, Weak, Weak, false}, {B3, B1}},
      {-993, {0.5, kRight, 1, Weak, Weak, Weak, false}, {A3, A1, A2}},
      {-993, {0.0, kRight, 3, Weak, Weak, Strong, false}, {F(-997)}},
      {-992, {0.0, kRight, 3, Weak, Strong, Weak, false}, {F(-985)}},
      {-992, {0.5, kCentre, 1, Strong, Weak, Weak, true}, {Adv(200), B2, A2, B3}},
      // Block WD ends with the centre attack.
      {-991, {0.5, kRight, 1, Weak, Weak, Weak, false}, {B3, B1, A3}},
      {-991, {0.0, kRight, 4, Strong, Strong, Strong, true}, {Adv(700)}},
      {-991, {0.0, kRight, 3, Weak, Strong, Weak, true}, {F(-998)}},
      {-991, {0.0, kNone, 3, Weak, Weak, Weak, true}, {F(-985)}},
      {-991, {0.0, kNone, 10, Weak, Weak, Weak, true}, {B2, B3, B1}},
      // -989 fights by the stance; in ATTACK_ALL it only advances.
      {-989, {0.5, ARMY_STANCE_ATTACK_ALL, 1, Strong, Strong, Strong, true}, {Adv(200)}},
      {-989, {0.5, ARMY_STANCE_PRESS_RIGHT, 1, Weak, Weak, Weak, true}, {Adv(200), A1, B2, B1}},
      {-989, {0.5, ARMY_STANCE_PRESS_LEFT, 1, Weak, Weak, Weak, false}, {A2, B2, B3}},
      {-989, {0.5, kCentre, 1, Weak, Strong, Weak, false}, {B1, A3, B3}},
      {-989, {0.5, kNone, 1, Strong, Weak, Weak, false}, {B2, A2, B3}},
      {-989, {0.5, kNone, 1, Weak, Weak, Weak, false}, {B2, B3, B1}},
      {-989, {0.0, kRight, 4, Weak, Weak, Weak, false}, {Adv(300), B2, A1, A2}},
      {-989, {0.0, kRight, 4, Weak, Weak, Weak, false, 0.5f, 2}, {Adv(200)}},
      {-988, {0.0, kRight, 3, Weak, Weak, Strong, true}, {F(-997)}},
      {-988, {0.0, kRight, 4, Weak, Weak, Strong, true}, {Adv(300)}},
      {-987, {0.0, kRight, 3, Weak, Weak, Weak, false}, {Adv(300), B2, A1, A2}},
      {-987, {0.0, kRight, 4, Weak, Strong, Weak, true}, {}},
      {-986, {0.5, kRight, 1, Weak, Weak, Weak, true}, {Adv(300), A3, A1, A2}},
      {-986, {0.0, kRight, 3, Weak, Weak, Weak, false}, {Adv(300), A3, A1, A2}},
      {-985, {0.0, kRight, 4, Weak, Weak, Weak, false}, {Adv(300), B2, A1, A2}},
      {-985, {0.5, kNone, 1, Weak, Weak, Weak, false}, {B3, B1}},
      {-984, {0.0, kRight, 3, Weak, Weak, Weak, false}, {F(-985)}},
      {-984, {0.0, kNone, 3, Weak, Strong, Weak, false}, {F(-985)}},
      {-984, {0.0, kNone, 3, Weak, Weak, Weak, false}, {}},
      // The bold temperaments of -997, -988 and -985.
      {-997, {0.5, kNone, 1, Weak, Weak, Weak, true, 0.5f, 3}, {Own997}},
      {-988, {0.5, kRight, 1, Weak, Weak, Weak, true, 0.5f, 4}, {Own988}},
      {-985, {0.5, kRight, 1, Weak, Weak, Weak, true, 0.5f, 5}, {}},
      {-997, {0.0, kRight, 1, Strong, Strong, Strong, true, 0.5f, 3}, {Adv(300)}},
      {-997, {0.0, kNone, 10, Weak, Weak, Weak, true, 0.5f, 3}, {Own997}},
      {-997, {0.0, kNone, 9, Weak, Weak, Weak, true, 0.5f, 3}, {}},
      {-988, {0.0, kNone, 9, Weak, Weak, Weak, true, 0.5f, 3}, {Own988}},
      {-985, {0.0, kNone, 10, Weak, Weak, Weak, true, 0.5f, 3}, {}},
      // Not a generic plan.
      {-990, {0.5, kRight, 1, Strong, Strong, Strong, true}, {}},
  };
  for (const SCase& c : cases) {
    const std::vector<SStep> steps = Decide(c.plan, c.scene);
    EXPECT_EQ(Describe(steps), Describe(c.expected))
        << "plan " << c.plan << " level " << c.scene.level << " stance " << c.scene.stance
        << " front column " << c.scene.ownFrontColumn;
  }
}

TEST_F(ArmyPlanEntriesTest, CentrePushNeedsTheFarBandAndAStrongCentre) {
  SScene s{0.3, ARMY_STANCE_ATTACK_RIGHT, 1, Weak, Strong, Weak, false};
  A().m_ptPosition = A().m_aZoneRects[4].GetCentre();
  EXPECT_EQ(Describe(Decide(102, s)), Describe({B3, B1, A3}));
  s.level = 0.2;  // not above 0.2
  EXPECT_EQ(Describe(Decide(102, s)), Describe({B3, B1}));
  s.level = 0.3;
  s.centre = Weak;
  EXPECT_EQ(Describe(Decide(102, s)), Describe({B3, B1}));
  s.centre = Strong;
  A().m_ptPosition = A().m_aZoneRects[1].GetCentre();
  EXPECT_EQ(Describe(Decide(102, s)), Describe({B3, B1}));
}

TEST_F(ArmyPlanEntriesTest, Plan103MovesThePlanStageOnWhenItFights) {
  struct {
    SScene scene;
    std::vector<SStep> expected;
    int stage;
  } cases[] = {
      {{0.5, ARMY_STANCE_ATTACK_RIGHT, 4, Weak, Weak, Weak}, {A1}, 1},
      {{0.5, ARMY_STANCE_PRESS_LEFT, 4, Weak, Weak, Weak}, {A2}, 1},
      {{0.5, ARMY_STANCE_ATTACK_ALL, 4, Weak, Weak, Weak}, {A1}, 1},
      {{0.5, ARMY_STANCE_ATTACK_CENTRE, 4, Weak, Strong, Weak}, {A3}, 1},
      {{0.5, ARMY_STANCE_NONE, 4, Weak, Weak, Weak}, {B2}, 0},
      // Gap 200 counts as fighting even when not engaged.
      {{0.0, ARMY_STANCE_ATTACK_LEFT, 9, Weak, Weak, Weak}, {A2}, 1},
      // Gap 1200: the advance needs no readiness.
      {{0.0, ARMY_STANCE_ATTACK_LEFT, 4, Weak, Weak, Weak}, {Adv(300)}, 0},
      {{0.0, ARMY_STANCE_NONE, 8, Weak, Weak, Weak}, {B2}, 0},
      {{0.0, ARMY_STANCE_NONE, 6, Weak, Weak, Weak}, {}, 0},
  };
  for (const auto& c : cases) {
    A().m_nPlanStage = 0;
    EXPECT_EQ(Describe(Decide(103, c.scene)), Describe(c.expected)) << c.scene.stance;
    EXPECT_EQ(A().m_nPlanStage, c.stage) << c.scene.stance;
  }
  // A later stage is kept.
  A().m_nPlanStage = 3;
  (void)Decide(103, cases[0].scene);
  EXPECT_EQ(A().m_nPlanStage, 3);
}

TEST_F(ArmyPlanEntriesTest, Plan984EndsTheReFormingBeforeTheGate) {
  CDivision* d = m_f.AddDivision(0, 3, {600, 600}, 0, 1);
  d->m_nFormationCooldown = 20;
  const SScene s{0.5, ARMY_STANCE_ATTACK_RIGHT, 1, Weak, Weak, Weak, true};
  // Another plan asks the gate while the division re-forms: no advance.
  EXPECT_EQ(Describe(Decide(-985, s)), Describe({B3, B1}));
  EXPECT_EQ(Describe(Decide(-984, s)), Describe({Adv(200), A3, B3, B1}));
  EXPECT_EQ(d->m_nFormationCooldown, 0);
}

TEST_F(ArmyPlanEntriesTest, EntrySwitchesToTheChosenFormation) {
  CArmyFormationList list;
  for (int id : {-994, -985}) list.Add(new CArmyFormation(id));
  A().m_pArmyFormationList = &list;
  A().m_pArmyFormation = list.FindByID(-994);
  SetScene({0.0, ARMY_STANCE_NONE, 1, Weak, Weak, Weak, true});
  A().ExecuteFormationPlan994();
  EXPECT_EQ(A().m_pArmyFormation, list.FindByID(-985));
  list.Clear(true);
}

}  // namespace
