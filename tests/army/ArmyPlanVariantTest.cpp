#include <gtest/gtest.h>

#include <string>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"

namespace {

constexpr int kNoAdvance = -1;

// Army 0 faces east on the 2400 x 2400 field (left wing y 0..799, centre 800..1599, right wing
// 1600..2399; the rear half x 0..1199), its start point in the middle so that an advance moves
// the formation anchor by exactly its distance. Its formation is a plan root of the chosen
// type whose ready ratio can never be met: the readiness gate answers by its wait counter alone
// (Ready(n) is true once the counter passes n), so a test sets the answer and reads back how
// often the gate was asked.
class ArmyPlanVariantTest : public ::testing::Test {
 protected:
  ArmyPlanVariantTest() {
    A().m_nAITickCount = 8;
    A().m_ptStart = CPoint2i(1200, 1200);
    A().m_nLastAdvanceDistance = kNoAdvance;
    A().m_nReadyCountdown = 1000;
    A().m_nTemperament = 2;
    SetType(2);
  }
  ~ArmyPlanVariantTest() override {
    A().m_pArmyFormation = nullptr;
    m_list.Clear(true);
  }
  CArmy& A() { return m_f.Army(0); }
  void SetType(int nType) {
    A().m_pArmyFormation = nullptr;
    m_list.Clear(true);
    auto* f = new CArmyFormation(nType);
    f->m_fThresholdRatio = 2.0f;
    m_list.Add(f);
    A().m_pArmyFormationList = &m_list;
    A().m_pArmyFormation = f;
  }
  void SetGap(int nGap) { A().m_BattleConditionFormation.m_nMax1 = nGap; }
  void SetShares(float fLeft, float fCentre, float fRight) {
    A().m_BattleConditionFormation.m_fMin1 = fLeft;
    A().m_BattleConditionFormation.m_fMin2 = fCentre;
    A().m_BattleConditionFormation.m_fMin3 = fRight;
  }
  // The gate's wait counter: 100 passes Ready(100) and Ready(85), 90 only Ready(85), 0 neither.
  void SetWait(int nWait) { A().m_nFormationWaitTicks = nWait; }
  // The distance of the army's last advance (0: it halted), kNoAdvance when it did not move.
  int Advanced() { return A().m_nLastAdvanceDistance; }
  // The first draws of stream 0 for the seed: the advance distance and the next draw's range.
  static int DrawnDistance(uint32_t dwSeed) {
    SeedRandomStream(0, dwSeed);
    const int d = 100 * RandomInt(2, 8, 0, __FILE__, __LINE__);
    SeedRandomStream(0, dwSeed);
    return d;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CArmyFormationList m_list;
};

// The variant's selector, as the plan step picks it.
void RunSelector(CArmy& a, EGameVariant v) {
  SetVariantFlag(v);
  switch (v) {
    case EGameVariant::Ulvo:
    case EGameVariant::Pemra:
      a.SelectPlanByFormationTypeUlvoPemra();
      break;
    case EGameVariant::Brask:
    case EGameVariant::Ozul:
      a.DecideAdvanceByFormationType();
      break;
    case EGameVariant::Irda:
      a.SelectPlanByFormationTypeIrda();
      break;
  }
}

TEST_F(ArmyPlanVariantTest, CommonAdvanceDecisionByGapTemperamentStanceAndDelay) {
  // Type 2 has no plan in Ulvo, Pemra or Irda: all three take the common decision. D stands
  // for the drawn distance, -2 for the halt (advance by 0) with a new delay of 10..40.
  constexpr int D = 1000, kHalt = -2, kReconsider = -3;
  struct {
    int temperament;
    uint32_t stance;
    int gap, delay, wait;
    int expected;  // distance, D, kHalt, kReconsider or kNoAdvance
    int readyCalls;
  } cases[] = {
      // Overlapping fronts with the delay run out: the hand-over (a bold army to the stance
      // decision), no advance, no gate.
      {1, ARMY_STANCE_NONE, -10, 0, 100, kReconsider, 0},
      {2, ARMY_STANCE_NONE, -10, 0, 100, kNoAdvance, 0},
      // While the delay runs a bold army goes on to the advance when ready.
      {1, ARMY_STANCE_NONE, -10, 5, 100, D, 1},
      // Close fronts halt the army and start the delay (near 800; 1200 for temperament 1).
      {2, ARMY_STANCE_NONE, 700, 0, 100, kHalt, 0},
      {1, ARMY_STANCE_NONE, 1100, 0, 100, kHalt, 0},
      // Active stance: forward by the distance when ready.
      {2, ARMY_STANCE_ATTACK_CENTRE, 900, 0, 100, D, 1},
      {2, ARMY_STANCE_ATTACK_CENTRE, 900, 0, 0, kNoAdvance, 1},
      // Even temperament: only beyond far (1800).
      {2, ARMY_STANCE_NONE, 1800, 0, 100, kNoAdvance, 0},
      {4, ARMY_STANCE_NONE, 1801, 0, 100, D, 1},
      {4, ARMY_STANCE_NONE, 1801, 0, 0, kNoAdvance, 1},
      // Odd temperament above 1: 300 in the bands far..far+1000 and above far+500.
      {3, ARMY_STANCE_NONE, 2000, 0, 100, 300, 1},
      {5, ARMY_STANCE_NONE, 3000, 0, 100, 300, 1},
      {3, ARMY_STANCE_NONE, 1850, 0, 0, kNoAdvance, 1},
      {3, ARMY_STANCE_NONE, 2500, 0, 0, kNoAdvance, 2},
      {3, ARMY_STANCE_NONE, 1000, 0, 100, kNoAdvance, 0},
  };
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Pemra, EGameVariant::Irda}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(VariantName(v)) + " temperament " + std::to_string(c.temperament) +
                   " gap " + std::to_string(c.gap) + " delay " + std::to_string(c.delay));
      const int distance = DrawnDistance(31);
      A().m_nTemperament = c.temperament;
      A().m_dwStance = c.stance;
      A().m_nAdvanceDelay = c.delay;
      A().m_nLastAdvanceDistance = kNoAdvance;
      A().m_nDecisionMode = 2;
      A().m_ptAdvanceOffset = A().m_ptAdvanceKept = CPoint2i(0, 0);
      SetGap(c.gap);
      SetWait(c.wait);
      RunSelector(A(), v);
      const int expected = c.expected == D             ? distance
                           : c.expected == kHalt       ? 0
                           : c.expected == kReconsider ? kNoAdvance
                                                       : c.expected;
      EXPECT_EQ(Advanced(), expected);
      // Reconsidering the stance hands the army to decision mode 1 (and draws for it).
      EXPECT_EQ(A().m_nDecisionMode, c.expected == kReconsider ? 1 : 2);
      if (expected > 0) {
        EXPECT_EQ(A().m_ptAdvanceOffset, CPoint2i(expected, 0));
      }
      if (c.expected == kHalt) {
        EXPECT_GE(A().m_nAdvanceDelay, 10);
        EXPECT_LE(A().m_nAdvanceDelay, 40);
        EXPECT_EQ(GetRandomDrawCount(), 2);
      } else {
        EXPECT_EQ(A().m_nAdvanceDelay, c.delay);
        if (c.expected != kReconsider) {
          EXPECT_EQ(GetRandomDrawCount(), 1);
        }
      }
      // A gate that answered true resets its counter; one that refused counted each call.
      const int wait = A().m_nFormationWaitTicks;
      if (c.readyCalls == 0) {
        EXPECT_EQ(wait, c.wait);
      } else if (c.wait == 0) {
        EXPECT_EQ(wait, c.readyCalls);
      }
    }
  }
}

TEST_F(ArmyPlanVariantTest, IrdaTypesThreeSevenTenAdvanceOnlyBeyondTheNearGap) {
  SetVariantFlag(EGameVariant::Irda);
  struct {
    int type, temperament, gap, wait;
    bool advances;
  } cases[] = {
      {3, 2, 801, 100, true},   {7, 2, 801, 100, true},   {10, 2, 801, 100, true},
      {3, 2, 801, 0, false},    {7, 2, 800, 100, false},  {10, 1, 1200, 100, false},
      {10, 1, 1201, 100, true}, {3, 2, -500, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " gap " + std::to_string(c.gap));
    SetType(c.type);
    const int distance = DrawnDistance(5);
    A().m_nTemperament = c.temperament;
    A().m_nLastAdvanceDistance = kNoAdvance;
    A().m_nAdvanceDelay = 0;
    SetGap(c.gap);
    SetWait(c.wait);
    A().SelectPlanByFormationTypeIrda();
    EXPECT_EQ(Advanced(), c.advances ? distance : kNoAdvance);
    // The distance is drawn whatever follows; the close fronts never halt these types.
    EXPECT_EQ(GetRandomDrawCount(), 1);
    EXPECT_EQ(A().m_nAdvanceDelay, 0);
  }
}

TEST_F(ArmyPlanVariantTest, UlvoPemraPlansDrawNoDistance) {
  // A type with a plan of its own runs it without the draw of the common decision; the draw
  // is at least the last advance.
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Pemra}) {
    for (int type : {1, 4, 5, 10, 11, 12, 21, 22, 32}) {
      SCOPED_TRACE(std::string(VariantName(v)) + " type " + std::to_string(type));
      SetType(type);
      SeedRandomStream(0, 9);
      SetGap(100);
      RunSelector(A(), v);
      EXPECT_EQ(GetRandomDrawCount(), 0);
    }
  }
  SetType(2);
  SeedRandomStream(0, 9);
  A().m_nLastAdvanceDistance = 950;
  A().m_nTemperament = 1;
  A().m_dwStance = ARMY_STANCE_NONE;
  SetGap(3000);
  SetWait(100);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), 950);
}

// A seed whose second draw on stream 0 (after the advance distance) in 1..100 is r.
uint32_t SeedWithChanceDraw(int r) {
  for (uint32_t seed = 1;; ++seed) {
    SeedRandomStream(0, seed);
    (void)RandomInt(2, 8, 0, __FILE__, __LINE__);
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) == r) return seed;
  }
}

TEST_F(ArmyPlanVariantTest, BraskOzulDecisionByTheTypeTable) {
  // D: the drawn distance. r: the chance draw the seed gives (0: the seed's own).
  constexpr int D = 1000;
  struct {
    int type;
    bool engaged;
    int temperament, gap;
    float share;
    int delay, variantSteps, wait, r;
    int expected;  // distance, D or kNoAdvance
    int draws;
  } cases[] = {
      // The delay runs: nothing but the distance draw.
      {12, false, 1, 3000, 0.9f, 3, 0, 100, 0, kNoAdvance, 1},
      // Below the type's minimum gap (8: 1500): 500 forward and a delay of 10..20.
      {8, false, 2, 1499, 0.0f, 0, 0, 100, 0, 500, 2},
      {8, false, 3, 1499, 0.0f, 0, -1, 100, 0, 500, 2},
      // Type 13 and types outside the table: 800, 1200 for temperament 1; type 14 has 900.
      {13, false, 1, 1100, 0.0f, 0, 0, 100, 0, 500, 2},
      {30, false, 1, 1100, 0.0f, 0, 0, 100, 0, 500, 2},
      {1, false, 2, 799, 0.0f, 0, 0, 100, 0, 500, 2},
      {14, false, 1, 1100, 0.0f, 0, 0, 90, 100, D, 2},
      // A wing or the centre above 0.7: forward when Ready(85), no chance draw.
      {2, false, 2, 1000, 0.75f, 0, 0, 90, 0, D, 1},
      {2, false, 2, 1000, 0.75f, 0, 0, 0, 0, kNoAdvance, 1},
      // The chance: r below it passes (Ready(85)); 100 fails even a chance of 100.
      {12, false, 2, 0, 0.0f, 0, 0, 90, 99, D, 2},
      {12, true, 2, 0, 0.0f, 0, 0, 90, 100, kNoAdvance, 2},
      {5, false, 2, 1000, 0.0f, 0, 0, 90, 79, D, 2},
      {5, true, 2, 1000, 0.0f, 0, 0, 90, 79, kNoAdvance, 2},
      {7, true, 2, 1000, 0.0f, 0, 0, 90, 1, kNoAdvance, 2},
      {7, false, 2, 1000, 0.0f, 0, 0, 90, 1, kNoAdvance, 2},
      // The chance failed: temperament 1 goes with Ready(85), even ones beyond far with
      // Ready(100), odd ones by 300 in the bands beyond far.
      {3, false, 1, 1000, 0.0f, 0, 0, 90, 100, D, 2},
      {3, false, 4, 1801, 0.0f, 0, 0, 100, 100, D, 2},
      {3, false, 4, 1801, 0.0f, 0, 0, 90, 100, kNoAdvance, 2},
      {3, false, 5, 2500, 0.0f, 0, 0, 100, 100, 300, 2},
      {3, false, 5, 1800, 0.0f, 0, 0, 100, 100, kNoAdvance, 2},
  };
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ozul}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(VariantName(v)) + " type " + std::to_string(c.type) +
                   " temperament " + std::to_string(c.temperament) + " gap " +
                   std::to_string(c.gap) + " r " + std::to_string(c.r));
      SetType(c.type);
      const uint32_t seed = c.r > 0 ? SeedWithChanceDraw(c.r) : 17;
      const int distance = DrawnDistance(seed);
      A().m_bEngaged = c.engaged;
      A().m_nTemperament = c.temperament;
      A().m_nAdvanceDelay = c.delay;
      A().m_nFormationVariantSteps = c.variantSteps;
      A().m_dwFlags = 0;
      A().m_nLastAdvanceDistance = kNoAdvance;
      SetGap(c.gap);
      SetShares(0.5f, c.share, 0.5f);
      SetWait(c.wait);
      RunSelector(A(), v);
      EXPECT_EQ(Advanced(), c.expected == D ? distance : c.expected);
      EXPECT_EQ(GetRandomDrawCount(), c.draws);
      if (c.expected == 500) {
        EXPECT_GE(A().m_nAdvanceDelay, 10);
        EXPECT_LE(A().m_nAdvanceDelay, 20);
      } else {
        EXPECT_EQ(A().m_nAdvanceDelay, c.delay);
      }
      EXPECT_EQ(A().m_dwFlags & 0x10u, 0u);
    }
  }
}

TEST_F(ArmyPlanVariantTest, BraskOzulAttackingArmyBetweenTheMinimumAndTheFarGapAdvances) {
  // Type 3 (minimum gap 900) with the chance draw failed: between 900 and the far gap (1800)
  // the temperament rules move no army, so two attacking armies would face each other there
  // for good. An attacking stance advances by the drawn distance once Ready(100); without one
  // the army keeps its place, and beyond the far gap the temperament rules decide as before.
  constexpr int D = 1000;
  struct {
    int temperament;
    uint32_t stance;
    int gap, wait;
    int expected;  // D or kNoAdvance
  } cases[] = {
      {2, ARMY_STANCE_ATTACK_CENTRE, 1332, 100, D},
      {5, ARMY_STANCE_ATTACK_CENTRE, 1332, 100, D},
      {2, ARMY_STANCE_ATTACK_CENTRE, 1800, 100, D},
      {2, ARMY_STANCE_ATTACK_CENTRE, 1332, 90, kNoAdvance},
      {2, ARMY_STANCE_NONE, 1332, 100, kNoAdvance},
      {5, ARMY_STANCE_NONE, 1332, 100, kNoAdvance},
      // Beyond the far gap a cautious attacking army still goes 300 at a time.
      {5, ARMY_STANCE_ATTACK_CENTRE, 2000, 100, 300},
  };
  SetType(3);
  const uint32_t seed = SeedWithChanceDraw(100);
  const int distance = DrawnDistance(seed);
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ozul}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(VariantName(v)) + " temperament " + std::to_string(c.temperament) +
                   " stance " + std::to_string(c.stance) + " gap " + std::to_string(c.gap) +
                   " wait " + std::to_string(c.wait));
      SeedRandomStream(0, seed);
      A().m_bEngaged = false;
      A().m_nTemperament = c.temperament;
      A().m_dwStance = c.stance;
      A().m_nAdvanceDelay = 0;
      A().m_dwFlags = 0;
      A().m_nLastAdvanceDistance = kNoAdvance;
      A().m_ptAdvanceOffset = A().m_ptAdvanceKept = CPoint2i(0, 0);
      SetGap(c.gap);
      SetShares(0.5f, 0.5f, 0.5f);
      SetWait(c.wait);
      RunSelector(A(), v);
      EXPECT_EQ(Advanced(), c.expected == D ? distance : c.expected);
    }
  }
}

TEST_F(ArmyPlanVariantTest, BraskCautiousArmyBelowTheMinimumGapWalksItsFormationVariants) {
  // Temperament 3 with variant stepping not ended: the walk through formation variants is
  // switched on instead of the 500 forward (the walk waits for its own readiness gate).
  SetVariantFlag(EGameVariant::Brask);
  SetType(8);
  SeedRandomStream(0, 3);
  A().m_nTemperament = 3;
  A().m_nFormationVariantSteps = 0;
  SetGap(1499);
  SetWait(0);
  A().DecideAdvanceByFormationType();
  EXPECT_EQ(Advanced(), kNoAdvance);
  EXPECT_EQ(A().m_dwFlags & 0x10u, 0x10u);
  EXPECT_EQ(A().m_nFormationWaitTicks, 1);
  EXPECT_GE(A().m_nAdvanceDelay, 10);
  EXPECT_LE(A().m_nAdvanceDelay, 20);
  // While the delay runs the decision does nothing at all.
  A().m_dwFlags = 0;
  A().DecideAdvanceByFormationType();
  EXPECT_EQ(A().m_dwFlags, 0u);
  EXPECT_EQ(A().m_nFormationWaitTicks, 1);
}

// ---- The Ulvo/Pemra plans on fixtures ----

class ArmyUlvoPemraPlanTest : public ArmyPlanVariantTest {
 protected:
  ArmyUlvoPemraPlanTest() {
    SetVariantFlag(EGameVariant::Ulvo);
    SetShares(0.5f, 0.5f, 0.5f);
    SetGap(-100);
  }
  CDivision* Own(int n, const CPoint2i& pt) { return m_f.AddDivision(0, n, pt, 0, 1); }
  CDivision* Enemy(int n, const CPoint2i& pt) { return m_f.AddDivision(1, n, pt, 0, 1); }
  // The plan order toward the main target: order flags 8, hold time 50.
  static bool PlanOrdered(const CDivision* d, const CPoint2i& target) {
    return d->m_bOrderedByArmy && d->m_dwOrderFlags == DIV_FLAG_FREE_HUNT && d->m_nHoldTime == 50 &&
           d->m_Order.GetTargetPoint() == target;
  }
  static bool Attacks(const CDivision* d, const CDivision* e) {
    return d->m_pTargetDivision == e && !d->m_bOrderedByArmy;
  }
  static bool Untouched(const CDivision* d) {
    return !d->m_bOrderedByArmy && d->m_pTargetDivision == nullptr;
  }
};

TEST_F(ArmyUlvoPemraPlanTest, TypeFourGateAndCentreFirst) {
  SetType(4);
  CDivision* d1 = Own(1, {600, 1200});
  CDivision* d5 = Own(5, {200, 300});
  CDivision* d6 = Own(6, {200, 2000});
  CDivision* d9 = Own(9, {600, 600});
  CDivision* e = Enemy(2, {2200, 200});
  // Front gap 501 and not ready: no order at all; ready: 500 forward.
  SetGap(501);
  SetWait(0);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), kNoAdvance);
  for (const CDivision* d : {d1, d5, d6, d9}) EXPECT_TRUE(Untouched(d));
  SetWait(100);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), 500);
  for (const CDivision* d : {d1, d5, d6, d9}) EXPECT_TRUE(Untouched(d));
  // Within 500: a centre division without an enemy in the centre takes the plan order toward
  // the main target; the wing divisions take the enemy of their wing, or give no order.
  SetGap(500);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(PlanOrdered(d1, e->GetPosition()));
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_TRUE(Attacks(d5, e));
  EXPECT_TRUE(Attacks(d9, e));
  EXPECT_TRUE(Untouched(d6));
}

TEST_F(ArmyUlvoPemraPlanTest, TypeOneWingByShares) {
  // Division 1 stands in the centre beside the only enemy: it engages it when its step is in
  // the centre (cases A, D), looks in its wing and falls back to the plan order otherwise.
  struct {
    float left, centre, right;
    bool d1Attacks;
  } cases[] = {{0.7f, 0.5f, 0.7f, true},
               {0.7f, 0.5f, 0.5f, false},
               {0.5f, 0.5f, 0.7f, false},
               {0.5f, 0.7f, 0.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.centre) + " " +
                 std::to_string(c.right));
    ArmyAIField f;
    CArmy& a = f.Army(0);
    a.m_nAITickCount = 8;
    a.m_pArmyFormationList = &m_list;
    SetType(1);
    a.m_pArmyFormation = A().m_pArmyFormation;
    a.m_BattleConditionFormation.m_fMin1 = c.left;
    a.m_BattleConditionFormation.m_fMin2 = c.centre;
    a.m_BattleConditionFormation.m_fMin3 = c.right;
    a.m_BattleConditionFormation.m_nMax1 = 0;
    CDivision* d1 = f.AddDivision(0, 1, {600, 1200}, 0, 1);
    CDivision* e1 = f.AddDivision(1, 1, {1400, 1200}, 0, 1);
    a.SelectPlanByFormationTypeUlvoPemra();
    if (c.d1Attacks) {
      EXPECT_TRUE(Attacks(d1, e1));
    } else {
      EXPECT_TRUE(PlanOrdered(d1, e1->GetPosition()));
    }
    a.m_pArmyFormation = nullptr;
  }
}

TEST_F(ArmyUlvoPemraPlanTest, TypeOneChainsStopAtTheFirstAttack) {
  SetType(1);
  SetGap(0);
  CDivision* d10 = Own(10, {600, 2000});
  CDivision* d6 = Own(6, {600, 1800});
  CDivision* d3 = Own(3, {600, 1700});
  CDivision* d9 = Own(9, {600, 400});
  CDivision* d5 = Own(5, {600, 600});
  CDivision* d2 = Own(2, {600, 700});
  CDivision* er = Enemy(1, {1400, 2000});
  A().SelectPlanByFormationTypeUlvoPemra();
  // Division 10 finds the enemy of rows 4-5: 6 and 3 get nothing. The left chain still runs;
  // its search goes beyond the left wing, so division 9 finds the same enemy.
  EXPECT_TRUE(Attacks(d10, er));
  EXPECT_TRUE(Untouched(d6));
  EXPECT_TRUE(Untouched(d3));
  EXPECT_TRUE(Attacks(d9, er));
  EXPECT_TRUE(Untouched(d5));
  EXPECT_TRUE(Untouched(d2));
}

TEST_F(ArmyUlvoPemraPlanTest, TypeOneChainEndsWithTheBackupOrder) {
  // No enemy anywhere: the chains run through and only their last divisions are ordered.
  SetType(1);
  SetGap(0);
  CDivision* d10 = Own(10, {600, 2000});
  CDivision* d3 = Own(3, {600, 1700});
  CDivision* d2 = Own(2, {600, 700});
  const CPoint2i target = A().GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(Untouched(d10));
  EXPECT_TRUE(PlanOrdered(d3, target));
  EXPECT_TRUE(PlanOrdered(d2, target));
}

TEST_F(ArmyUlvoPemraPlanTest, TypeTenActsOnlyWhileTheFrontsOverlap) {
  for (int type : {10, 21, 22}) {
    SCOPED_TRACE(type);
    ArmyAIField f;
    CArmy& a = f.Army(0);
    a.m_nAITickCount = 8;
    a.m_pArmyFormationList = &m_list;
    SetType(type);
    a.m_pArmyFormation = A().m_pArmyFormation;
    a.m_BattleConditionFormation.m_fMin1 = 0.5f;
    a.m_BattleConditionFormation.m_fMin3 = 0.5f;
    CDivision* d8 = f.AddDivision(0, 8, {600, 1200}, 0, 1);
    CDivision* e1 = f.AddDivision(1, 1, {1300, 1200}, 0, 1);
    a.m_BattleConditionFormation.m_nMax1 = 0;
    a.SelectPlanByFormationTypeUlvoPemra();
    EXPECT_TRUE(Untouched(d8));
    // No wing leads: the division holds its own ground in defence (the mover's order, held).
    a.m_BattleConditionFormation.m_nMax1 = -1;
    a.SelectPlanByFormationTypeUlvoPemra();
    EXPECT_TRUE(d8->m_bOrderedByArmy);
    EXPECT_EQ(d8->m_Order.GetType(), ORDER_DEFENSE);
    EXPECT_EQ(d8->m_dwOrderFlags, DIV_FLAG_HOLD);
    EXPECT_EQ(d8->m_pTargetDivision, nullptr);
    // Both wings lead: the division takes the enemy of the centre.
    d8->m_bOrderedByArmy = false;
    a.m_BattleConditionFormation.m_fMin1 = 0.7f;
    a.m_BattleConditionFormation.m_fMin3 = 0.7f;
    a.SelectPlanByFormationTypeUlvoPemra();
    EXPECT_TRUE(Attacks(d8, e1));
    a.m_pArmyFormation = nullptr;
  }
}

TEST_F(ArmyUlvoPemraPlanTest, TypeElevenTurnsTheCentreOnTheRearHalf) {
  SetType(11);
  // Gates: above 800 forward by 500 when ready; 0 to 800 nothing.
  SetWait(100);
  SetGap(801);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), 500);
  CDivision* d1 = Own(1, {600, 1500});
  CDivision* d4 = Own(4, {600, 300});
  CDivision* eh = Enemy(1, {1100, 200});   // rear half (columns 0-5)
  CDivision* ef = Enemy(2, {1400, 1500});  // centre, column 7
  SetGap(0);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(Untouched(d1));
  EXPECT_TRUE(Untouched(d4));
  // Overlapping fronts, no wing leads, the centre front gap above 800: divisions 1, 4 and 8
  // take only enemies of the rear half within 1000, without a backup order.
  SetGap(-1);
  A().m_BattleConditionFormation.m_nMin2 = 801;
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(Untouched(d1));
  EXPECT_TRUE(Attacks(d4, eh));
  // A leading left wing (the right below 0.41) marks the case: now the backup order follows.
  A().m_BattleConditionFormation.m_nMin2 = 0;
  SetShares(0.65f, 0.5f, 0.4f);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(PlanOrdered(d1, A().GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT))));
  EXPECT_NE(d1->m_Order.GetTargetPoint(), ef->GetPosition());
}

TEST_F(ArmyUlvoPemraPlanTest, TypeTwelveWithoutALeadingWingAdvancesAndSendsTheNear) {
  SetType(12);
  CDivision* e = Enemy(1, {1400, 1200});
  CDivision* d6 = Own(6, {1400, 2300});  // 1100 from the main target
  CDivision* d5 = Own(5, {200, 1200});   // 1200 from it
  SetWait(0);
  SetGap(-1);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), 500);  // without asking the gate
  EXPECT_EQ(A().m_nFormationWaitTicks, 0);
  EXPECT_TRUE(PlanOrdered(d6, e->GetPosition()));
  EXPECT_TRUE(Untouched(d5));
  // A leading right wing sends 10, 6 and 3 into the centre; no advance.
  A().m_nLastAdvanceDistance = kNoAdvance;
  d6->m_bOrderedByArmy = false;
  SetShares(0.2f, 0.5f, 0.7f);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), kNoAdvance);
  EXPECT_TRUE(Attacks(d6, e));
  EXPECT_TRUE(Untouched(d5));
}

TEST_F(ArmyUlvoPemraPlanTest, TypeFiveGoesForTheEnemyLordWhileHeHasFlags) {
  SetType(5);
  A().m_apFlags[0] = A().CreateArmyFlag(0, 0, CPoint2i(300, 1200));
  CDivision* d1 = Own(1, {600, 1200});
  CDivision* d9 = Own(9, {600, 300});
  CDivision* lord = Enemy(0, {1800, 1200});
  CDivision* ew = Enemy(1, {1000, 300});
  // The target depth gate: beyond 800 the formation moves 500 when ready.
  A().m_BattleConditionFormation.m_nMax2 = 801;
  SetWait(100);
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_EQ(Advanced(), 500);
  EXPECT_TRUE(Untouched(d1));
  A().m_BattleConditionFormation.m_nMax2 = 800;
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(Attacks(d1, lord));
  EXPECT_TRUE(Attacks(d9, ew));
  // No enemy flags left: the main target is charged (charge or, out of reach, attack).
  m_f.Army(1).m_bHasFlags = false;
  d1->m_pTargetDivision = nullptr;
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(PlanOrdered(d1, A().GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT))));
}

TEST_F(ArmyUlvoPemraPlanTest, TypeThirtyTwoGuardsTheFlagOrTheLordAndHunts) {
  SetType(32);
  CDivision* d3 = Own(3, {600, 1200});
  CDivision* d5 = Own(5, {600, 300});
  // No flag, no lord: the guard has nothing to hold and takes the plan order; no enemy: the
  // hunter too.
  const CPoint2i noEnemyTarget = A().GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(PlanOrdered(d3, noEnemyTarget));
  EXPECT_TRUE(PlanOrdered(d5, noEnemyTarget));
  // With the lord's division the guard holds by the lord (an order of the mover, held);
  // with an enemy within 2600 the hunter attacks it.
  d3->m_bOrderedByArmy = d5->m_bOrderedByArmy = false;
  Own(0, {300, 1000});
  CDivision* e = Enemy(1, {1800, 300});
  A().SelectPlanByFormationTypeUlvoPemra();
  EXPECT_TRUE(d3->m_bOrderedByArmy);
  EXPECT_EQ(d3->m_dwOrderFlags, DIV_FLAG_HOLD);
  EXPECT_TRUE(Attacks(d5, e));
}

// ---- The whole army's advance ----

TEST_F(ArmyPlanVariantTest, AdvanceInFormationMovesTheAnchorAndReformsTheFreeDivisions) {
  A().m_ptStart = CPoint2i(1000, 1200);
  A().m_ptAdvanceOffset = CPoint2i(50, 70);
  A().m_ptAdvanceKept = CPoint2i(50, 0);
  CDivision* d1 = m_f.AddDivision(0, 1, {1100, 1200}, 0, 1);
  CDivision* d0 = m_f.AddDivision(0, 0, {900, 1200}, 0, 1);
  // Facing east: the army stands within 100 of its anchor on x, so the anchor keeps its kept x,
  // drops its y and moves 2000 east; the kept x follows. The anchor is kept 250 inside the field.
  A().Advance(true, true, 2000, CPoint2i(0, 0));
  EXPECT_EQ(A().m_nLastAdvanceDistance, 2000);
  EXPECT_EQ(A().m_ptAdvanceOffset, CPoint2i(2050, 0));
  EXPECT_EQ(A().m_ptAdvanceKept, CPoint2i(2050, 0));
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_DEFENSE);  // the slot's initial behaviour
  EXPECT_EQ(d1->m_Order.GetTargetPoint().m_nX, 2150);
  EXPECT_EQ(d1->m_Order.m_nFormationID, 1);
  EXPECT_EQ(d0->m_Order.GetType(), -1);

  // Held, army-ordered and regrouping divisions stay out.
  CDivision* held = m_f.AddDivision(0, 3, {1100, 1000}, 0, 1);
  CDivision* ordered = m_f.AddDivision(0, 4, {1100, 1400}, 0, 1);
  CDivision* regrouping = m_f.AddDivision(0, 5, {1100, 1600}, 0, 1);
  held->m_dwOrderFlags = DIV_FLAG_HOLD;
  ordered->m_bOrderedByArmy = true;
  regrouping->m_Order.m_nType = ORDER_REGROUP;
  d1->m_Order = COrder();
  A().Advance(true, true, 300, CPoint2i(0, 0));
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_DEFENSE);
  EXPECT_EQ(held->m_Order.GetType(), -1);
  EXPECT_EQ(ordered->m_Order.GetType(), -1);
  EXPECT_EQ(regrouping->m_Order.GetType(), ORDER_REGROUP);
  EXPECT_EQ(regrouping->m_Order.GetTargetPoint(), CPoint2i(-1000, -1000));

  // Stopped for the battle: the distance is still recorded, nothing moves.
  A().m_bFormationAdvanceStopped = true;
  d1->m_Order = COrder();
  A().Advance(true, true, 400, CPoint2i(0, 0));
  EXPECT_EQ(A().m_nLastAdvanceDistance, 400);
  EXPECT_EQ(d1->m_Order.GetType(), -1);
}

TEST_F(ArmyPlanVariantTest, AdvanceKeepingOrdersStepsArrivedDivisionsByTheOffset) {
  CDivision* d1 = m_f.AddDivision(0, 1, {1100, 1200}, 0, 1);
  CDivision* late = m_f.AddDivision(0, 2, {1100, 1000}, 0, 1);
  late->m_nArrivalFrame = 500;
  d1->m_Order.m_nType = ORDER_CHARGE;
  const COrientation facing = d1->GetOrientation();
  A().m_nLastAdvanceDistance = 700;
  A().Advance(false, true, 3000, CPoint2i(300, -100));
  // No enemy ahead: the charge goes on as an attack, to the point moved by the offset.
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), CPoint2i(1400, 1100));
  EXPECT_FLOAT_EQ(d1->m_Order.m_Orientation.GetHeading(), facing.GetHeading());
  EXPECT_EQ(late->m_Order.GetType(), -1);
  // An offset of its own leaves the recorded distance and the anchor alone.
  EXPECT_EQ(A().m_nLastAdvanceDistance, 700);
  EXPECT_EQ(A().m_ptAdvanceOffset, CPoint2i(0, 0));
}

TEST_F(ArmyPlanVariantTest, StopAdvanceHoldsTheFreeDivisionsWhereTheyStand) {
  A().m_nLastAdvanceDistance = 600;
  CDivision* d1 = m_f.AddDivision(0, 1, {1500, 1300}, 0, 1);
  CDivision* d0 = m_f.AddDivision(0, 0, {900, 1200}, 0, 1);
  CDivision* d7 = m_f.AddDivision(0, 7, {900, 1400}, 0, 1);
  d1->m_Order.m_nType = ORDER_ATTACK;
  A().StopAdvance();
  EXPECT_EQ(A().m_nLastAdvanceDistance, 0);
  // Slot 1 stays where it stands with its slot's order type and formation; 0 and 7 are left.
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_DEFENSE);
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), CPoint2i(1500, 1300));
  EXPECT_EQ(d1->m_Order.m_nFormationID, 1);
  EXPECT_EQ(d0->m_Order.GetType(), -1);
  EXPECT_EQ(d7->m_Order.GetType(), -1);
}

}  // namespace
