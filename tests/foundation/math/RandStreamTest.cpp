/*
 * Pins the exact numbers the random streams produce: first the states and values of a single
 * CRandStream, then the integer and Gaussian draws taken from the shared numbered streams. The
 * expected figures fix the arithmetic, so a changed product, remainder or order of draws fails
 * here. The shared streams and the draw counter outlive a test, so the fixture seeds the streams
 * before each one, and tests that need a certain sequence seed again just before they draw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/math/RandStream.h"

TEST(RandStreamTest, SeedOneSequenceUsesWrapping32BitProducts) {
  CRandStream s;
  s.Seed(1);
  // Each state is the previous one times 48271, cut to 32 bits, modulo 0x7FFFFFFF. The value is
  // that state modulo 32767: 48271 - 32767 = 15504.
  const uint32_t states[] = {48271, 182605794, 1291390782, 1716587427, 735130638};
  const int values[] = {15504, 28070, 10545, 22598, 2993};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.Next(), values[i]) << i;
    EXPECT_EQ(s.GetState(), states[i]) << i;
    EXPECT_NE(s.GetState(), 1291394886u) << "a 64-bit product would give this third state";
  }
}

TEST(RandStreamTest, SeedsZeroAndOneAreTheSameStreamAndSeedTwoStartsElsewhere) {
  CRandStream a, b, c;
  a.Seed(0);
  b.Seed(1);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Next(), b.Next());
  c.Seed(2);
  c.Next();
  EXPECT_EQ(c.GetState(), 96542u);
  CRandStream fresh;
  EXPECT_EQ(fresh.Next(), 15504) << "a stream starts at state 1";
}

TEST(RandStreamTest, TheTwoStatesThatWouldStickAtZeroRestartAtOne) {
  // 1622613393 x 48271 wraps to 0x7FFFFFFF and 3245226786 (reachable only as a seed) to
  // 0xFFFFFFFE: both would give state 0 and then 0 for ever.
  for (uint32_t seed : {1622613393u, 3245226786u}) {
    CRandStream s;
    s.Seed(seed);
    EXPECT_EQ(s.Next(), 1) << seed;
    EXPECT_EQ(s.GetState(), 1u);
    EXPECT_EQ(s.Next(), 15504) << "then the seed-1 sequence";
  }
  // Their neighbours keep the plain arithmetic.
  CRandStream n;
  n.Seed(1622613394u);
  n.Next();
  // The product wraps to 0x7FFFFFFF + 48271, so the state becomes 48271, the same as after seed 1.
  EXPECT_EQ(n.GetState(), static_cast<uint32_t>(1622613394u * 48271u) % 0x7FFFFFFFu);
}

TEST(RandStreamTest, NextNeverReturns32767) {
  CRandStream s;
  s.Seed(123456789);
  for (int i = 0; i < 100000; ++i) {
    int v = s.Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32766);
  }
}

class RandomIntTest : public ::testing::Test {
 protected:
  // Seeding stream 0 also sets the draw counter back to 0, so a test starts with both the
  // sequences and the count known.
  void SetUp() override {
    for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) SeedRandomStream(i, 1);
  }
};

TEST_F(RandomIntTest, DiceFromSeedOne) {
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(RandomInt(1, 6, 0, __FILE__, __LINE__));
  // The rolls agree with scaling the draw to the range: 15504 x 6 / 32767 is 2.84, cut to 2, plus
  // the lower bound 1 gives 3.
  EXPECT_EQ(got, (std::vector<int>{3, 6, 2, 5, 1}));
}

TEST_F(RandomIntTest, SwappedBoundsAndSingleValueRanges) {
  SeedRandomStream(1, 77);
  SeedRandomStream(2, 77);
  // Streams 1 and 2 carry the same seed, so both calls see the same draw and could differ only
  // through the order of the bounds.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(RandomInt(6, 1, 1, "", 0), RandomInt(1, 6, 2, "", 0));
  const uint32_t before = GetRandomStream(0).GetState();
  EXPECT_EQ(RandomInt(5, 5, 0, "", 0), 5);
  EXPECT_NE(GetRandomStream(0).GetState(), before) << "a one-value range still draws";
}

TEST_F(RandomIntTest, ResultsStayInRangeForWideAndNegativeRanges) {
  struct Range {
    int lo, hi;
  };
  // The last range holds 2^32 values, more than hi - lo + 1 can express in 32 bits. Its lower
  // bound is a subtraction because 2147483648 does not fit an int.
  for (Range r : {Range{-10, -3}, Range{0, 0x7FFFFFFE}, Range{-2147483647 - 1, 2147483647}}) {
    for (int i = 0; i < 2000; ++i) {
      int v = RandomInt(r.lo, r.hi, 1, "", 0);
      ASSERT_GE(v, r.lo);
      ASSERT_LE(v, r.hi);
    }
  }
}

TEST_F(RandomIntTest, DrawCounterCountsStreamZeroOnly) {
  SeedRandomStream(0, 5);
  EXPECT_EQ(GetRandomDrawCount(), 0);
  RandomInt(0, 9, 1, "", 0);
  RandomInt(0, 9, 2, "", 0);
  EXPECT_EQ(GetRandomDrawCount(), 0);
  RandomInt(0, 9, 0, "", 0);
  EXPECT_EQ(GetRandomDrawCount(), 1);
  // Any other stream number draws from stream 0, and so counts.
  const uint32_t before = GetRandomStream(0).GetState();
  RandomInt(0, 9, 7, "", 0);
  EXPECT_NE(GetRandomStream(0).GetState(), before);
  EXPECT_EQ(GetRandomDrawCount(), 2);
  SeedRandomStream(1, 9);
  EXPECT_EQ(GetRandomDrawCount(), 2) << "only seeding stream 0 resets the counter";
  SeedRandomStream(0, 9);
  EXPECT_EQ(GetRandomDrawCount(), 0);
}

TEST_F(RandomIntTest, SeedingAnUnknownStreamChangesNothing) {
  RandomInt(0, 9, 0, "", 0);
  const uint32_t states[] = {GetRandomStream(0).GetState(), GetRandomStream(1).GetState(),
                             GetRandomStream(2).GetState()};
  SeedRandomStream(3, 99);
  SeedRandomStream(-1, 99);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetRandomStream(i).GetState(), states[i]);
  EXPECT_EQ(GetRandomDrawCount(), 1);
  SeedRandomStream(2, 0);
  EXPECT_EQ(GetRandomStream(2).GetState(), 1u) << "seed 0 becomes 1";
}

TEST_F(RandomIntTest, GaussianValuesAndCounterSteps) {
  // From seed 1 the first pair (15504, 28070) is accepted.
  SeedRandomStream(0, 1);
  // The result agrees with the polar method: the pair maps to about (-0.054, 0.713), whose squares
  // sum to 0.512. The factor sqrt(-2 ln s / s) is then 1.618, and 10 + 2 x (-0.054 x 1.618) is
  // about 9.826.
  EXPECT_DOUBLE_EQ(RandomGaussian(10.0, 2.0, 0, "", 0, false, 0.0, 0.0), 9.826252689082951);
  // The counter runs ahead of the stream: it shows 6 although the state has moved by two draws.
  EXPECT_EQ(GetRandomDrawCount(), 6);
  EXPECT_EQ(GetRandomStream(0).GetState(), 182605794u) << "one pair drawn";

  // The same draws clamped to a bound return at once: 2 less on the counter.
  SeedRandomStream(0, 1);
  EXPECT_EQ(RandomGaussian(10.0, 2.0, 0, "", 0, true, 0.0, 9.5), 9.5);
  EXPECT_EQ(GetRandomDrawCount(), 4);
  SeedRandomStream(0, 1);
  EXPECT_EQ(RandomGaussian(10.0, 2.0, 0, "", 0, true, 9.9, 20.0), 9.9);
  EXPECT_EQ(GetRandomDrawCount(), 4);

  // Seed 7's first pair lies outside the unit circle: one rejected pair adds 2 more.
  SeedRandomStream(0, 7);
  // Seed 7 draws 10227 and 32649, which map to about (-0.376, 0.993). Their squares sum to 1.13,
  // so a second pair is needed.
  EXPECT_DOUBLE_EQ(RandomGaussian(0.0, 1.0, 0, "", 0, false, 0.0, 0.0), -0.7885848929646485);
  EXPECT_EQ(GetRandomDrawCount(), 8);
}

TEST_F(RandomIntTest, GaussianOnOtherStreamsUsesStreamOneAndLeavesTheCounter) {
  SeedRandomStream(1, 1);
  const uint32_t s0 = GetRandomStream(0).GetState();
  const uint32_t s2 = GetRandomStream(2).GetState();
  EXPECT_DOUBLE_EQ(RandomGaussian(10.0, 2.0, 2, "", 0, false, 0.0, 0.0), 9.826252689082951);
  EXPECT_EQ(GetRandomStream(1).GetState(), 182605794u);
  EXPECT_EQ(GetRandomStream(0).GetState(), s0);
  EXPECT_EQ(GetRandomStream(2).GetState(), s2);
  EXPECT_EQ(GetRandomDrawCount(), 0);
}
