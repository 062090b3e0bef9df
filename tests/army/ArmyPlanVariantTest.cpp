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
  constexpr int D = 1000, kHalt = -2;
  struct {
    int temperament;
    uint32_t stance;
    int gap, delay, wait;
    int expected;  // distance, D, kHalt or kNoAdvance
    int readyCalls;
  } cases[] = {
      // Overlapping fronts with the delay run out: the hand-over, no advance, no gate.
      {1, ARMY_STANCE_NONE, -10, 0, 100, kNoAdvance, 0},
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
      A().m_ptAdvanceOffset = A().m_ptAdvanceKept = CPoint2i(0, 0);
      SetGap(c.gap);
      SetWait(c.wait);
      RunSelector(A(), v);
      const int expected = c.expected == D ? distance : c.expected == kHalt ? 0 : c.expected;
      EXPECT_EQ(Advanced(), expected);
      if (expected > 0) {
        EXPECT_EQ(A().m_ptAdvanceOffset, CPoint2i(expected, 0));
      }
      if (c.expected == kHalt) {
        EXPECT_GE(A().m_nAdvanceDelay, 10);
        EXPECT_LE(A().m_nAdvanceDelay, 40);
        EXPECT_EQ(GetRandomDrawCount(), 2);
      } else {
        EXPECT_EQ(A().m_nAdvanceDelay, c.delay);
        EXPECT_EQ(GetRandomDrawCount(), 1);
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

}  // namespace
