#include <gtest/gtest.h>

#include "foundation/math/RandStream.h"
#include "shell/BattleAutoResolve.h"

namespace {
struct Outcome {
  int attacker = -1;
  int defender = -1;
  double ratio = 0;
  double inverse = 0;
  bool attackerWon = false;
};

Outcome Resolve(uint32_t seed, int a, int b, double qa, double qd, bool wipeOut) {
  SeedRandomStream(0, seed);
  Outcome o;
  GAME_ResolveBattleLosses(a, b, qa, qd, wipeOut, o.attacker, o.defender, o.ratio, o.inverse,
                           o.attackerWon);
  return o;
}
}  // namespace

// Outcomes for fixed seeds of stream 0, worked out independently from the square-law rules:
// the draw counter and the stream state afterwards show how many Gaussians (and pairs) were used.
TEST(BattleAutoResolveTest, FixedSeedOutcomes) {
  struct Case {
    uint32_t seed;
    int a, b;
    double qa, qd;
    bool wipeOut;
    int attacker, defender;
    double ratio;
    bool attackerWon;
    int draws;
    uint32_t state;
  };
  const Case cases[] = {
      // A > B, Q inside 0.1..9: two Gaussians; the loser keeps 381 (at least 615 / 15).
      {1, 1000, 800, 1.0, 1.0, false, 615, 381, 0.9695942205895163, true, 12, 1716587427u},
      {7, 500, 2000, 1.0, 0.5, false, 190, 1744, 1.073995287462373, false, 14, 1406057769u},
      // Q above 9: a third Gaussian; the defender's 0 stays 0.
      {42, 3000, 200, 1.2, 0.8, false, 2956, 0, 0.8090240530985404, true, 28, 140872233u},
      // A = B and the wipe-out flag: the losing attacker keeps nothing.
      {12345, 1000, 1000, 0.75, 0.75, true, 0, 682, 0.8877092043603596, false, 16, 287674040u},
      // Q below 0.1: a third Gaussian for the defender's estimate.
      {99, 150, 1400, 0.4, 1.0, false, 0, 1364, 0.7328642059082521, false, 18, 1936513603u},
      {2024, 5000, 300, 1.0, 1.0, false, 4951, 0, 1.2166370514268194, true, 18, 1730691111u},
  };
  for (const Case& c : cases) {
    Outcome o = Resolve(c.seed, c.a, c.b, c.qa, c.qd, c.wipeOut);
    EXPECT_EQ(o.attacker, c.attacker) << "seed " << c.seed;
    EXPECT_EQ(o.defender, c.defender) << "seed " << c.seed;
    EXPECT_DOUBLE_EQ(o.ratio, c.ratio) << "seed " << c.seed;
    EXPECT_DOUBLE_EQ(o.inverse, 1.0 / c.ratio) << "seed " << c.seed;
    EXPECT_EQ(o.attackerWon, c.attackerWon) << "seed " << c.seed;
    EXPECT_EQ(GetRandomDrawCount(), c.draws) << "seed " << c.seed;
    EXPECT_EQ(GetRandomStream(0).GetState(), c.state) << "seed " << c.seed;
  }
}

// The winner is decided on the raw survivor figures, which can fall below zero; only what is
// reported is clamped at 0. Raw figures (attacker, defender) are given for each case.
TEST(BattleAutoResolveTest, WinnerComesFromRawSurvivorsBeforeClamping) {
  struct Case {
    uint32_t seed;
    int a, b;
    double qa, qd;
    bool wipeOut;
    int attacker, defender;
    bool attackerWon;
  };
  const Case cases[] = {
      // Raw 0 against -12: the attacker's battle, though both report 0.
      {1, 1500, 250, 0.25, 1.75, false, 0, 0, true},
      {1, 1500, 250, 0.25, 1.75, true, 0, 0, true},
      // Raw 0 against -147 and 0 against -1.
      {20, 1500, 250, 0.25, 1.75, false, 0, 0, true},
      {66, 1500, 250, 0.25, 1.75, false, 0, 0, true},
      // Raw 366 against -69: the loser's negative figure is reported as 0.
      {8, 1500, 250, 0.25, 1.75, false, 366, 0, true},
      // Raw 100 against -36.
      {79, 1500, 250, 0.25, 1.75, false, 100, 0, true},
      // Raw -13 against 0: the defender's battle.
      {1760, 370, 1000, 5.0, 0.0, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    Outcome o = Resolve(c.seed, c.a, c.b, c.qa, c.qd, c.wipeOut);
    EXPECT_EQ(o.attacker, c.attacker) << "seed " << c.seed;
    EXPECT_EQ(o.defender, c.defender) << "seed " << c.seed;
    EXPECT_EQ(o.attackerWon, c.attackerWon) << "seed " << c.seed;
  }
  // Over many seeds the overwhelmed defender's raw figure is often negative; a 0-0 report must
  // then still be an attacker win (a reported tie from clamping first would be a defender win).
  int zeroZeroAttackerWins = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Outcome o = Resolve(seed, 1500, 250, 0.25, 1.75, false);
    ASSERT_GE(o.defender, 0) << seed;
    if (o.attacker == 0 && o.defender == 0) {
      ASSERT_TRUE(o.attackerWon) << seed;
      ++zeroZeroAttackerWins;
    }
  }
  EXPECT_GT(zeroZeroAttackerWins, 0);
}

TEST(BattleAutoResolveTest, AnOverwhelmedAttackerKeepsNoFewerThanZero) {
  // Seed 1760: R near 5 makes Q > 9, and the third Gaussian (0.85 of B) drives the attacker's
  // second estimate far below zero; averaged with the square law it would be -13 troops.
  Outcome o = Resolve(1760, 370, 1000, 5.0, 0.0, false);
  EXPECT_EQ(o.attacker, 0);
  EXPECT_EQ(o.defender, 0);
  EXPECT_FALSE(o.attackerWon) << "a tie is a defender win";
  EXPECT_DOUBLE_EQ(o.ratio, 4.934361601352357);
  EXPECT_EQ(GetRandomDrawCount(), 20);
}

TEST(BattleAutoResolveTest, RatioStaysInRangeAndWipeOutLeavesTheLoserNothing) {
  for (uint32_t seed = 1; seed < 400; ++seed) {
    const double qa = (seed % 7) * 0.8;
    const double qd = (seed % 5) * 0.9;
    Outcome o = Resolve(seed, 100 + static_cast<int>(seed * 37 % 3000),
                        100 + static_cast<int>(seed * 53 % 3000), qa, qd, seed % 2 == 0);
    ASSERT_GE(o.ratio, 0.1) << seed;
    ASSERT_LE(o.ratio, 5.0) << seed;
    ASSERT_GE(o.attacker, 0) << seed;
    ASSERT_GE(o.defender, 0) << seed;
    // A reported tie can only be 0-0, where the raw figures decided the winner.
    if (o.attacker != o.defender)
      ASSERT_EQ(o.attackerWon, o.attacker > o.defender) << seed;
    else
      ASSERT_EQ(o.attacker, 0) << seed;
    if (seed % 2 == 0) {
      ASSERT_EQ(o.attackerWon ? o.defender : o.attacker, 0) << seed;
    }
    // Two Gaussians, or three when the strength ratio is extreme: 4 or 6 each, 2 per rejected pair.
    ASSERT_GE(GetRandomDrawCount(), 8) << seed;
    ASSERT_EQ(GetRandomDrawCount() % 2, 0) << seed;
  }
}

TEST(BattleAutoResolveTest, LoserThreshold) {
  struct Case {
    int loser, winner;
    bool wipeOut;
    int kept;
  };
  for (Case c : {Case{99, 1500, false, 0}, Case{100, 1500, false, 100}, Case{100, 3000, false, 100},
                 Case{99, 1485, false, 99}, Case{98, 1485, false, 0}, Case{5, 80, false, 5},
                 Case{4, 80, false, 0}, Case{500, 600, true, 0}}) {
    EXPECT_EQ(AutoResolve_LoserSurvivors(c.loser, c.winner, c.wipeOut), c.kept)
        << c.loser << " vs " << c.winner;
  }
}

TEST(BattleAutoResolveTest, StrengthRatioOfAFoughtBattle) {
  struct Case {
    int a0, b0, a1, b1;
    double ratio;
  };
  for (Case c : {Case{100, 100, 70, 60, 6400.0 / 5100.0}, Case{100, 100, 100, 100, 1.0},
                 Case{100, 100, 100, 50, 5.0}, Case{100, 100, 50, 100, 0.2},
                 Case{100, 100, 120, 130, 1.0},  // more after than before counts as no loss
                 Case{100, 100, 99, 10, 5.0}, Case{100, 100, 10, 99, 0.2},
                 Case{60000, 60000, 30000, 40000, 20.0 / 27.0},  // squares beyond 32 bits
                 Case{100, 100, -100, 50, 7500.0 / 10000.0}}) {  // negative survivors count as 0
    double r = 0, inv = 0;
    GAME_ComputeStrengthRatio(c.a0, c.b0, c.a1, c.b1, r, inv);
    EXPECT_DOUBLE_EQ(r, c.ratio) << c.a1 << ", " << c.b1;
    EXPECT_DOUBLE_EQ(inv, 1.0 / c.ratio);
  }
}
