// The peers' comparison of their battles: a sample of the other peer waits until this peer has
// reached its frame, the draw count is compared on every frame and the digest on digest frames,
// and what the other peer sends cannot grow the waiting list without bound.
#include <gtest/gtest.h>

#include "battle/net/BattleSyncCheck.h"

namespace {

// Own samples for frames 0..nLast: draws = 3 * frame, digest = 1000 + frame on digest frames.
void RecordOwnUpTo(CBattleSyncCheck& check, int nLast) {
  for (int f = 0; f <= nLast; ++f) check.RecordOwn(f, 3 * f, 1000 + f);
}

TEST(BattleSyncCheck, TheFirstDifferenceNamesItsFrameAndField) {
  const struct {
    const char* pszCase;
    int32_t nFrame, nDraws, nDigest;
    bool bDiffers;
    EBattleSyncField eField;
    int32_t nReportedFrame;
  } cases[] = {
      {"equal on a digest frame", 10, 30, 1010, false, EBattleSyncField::kDrawCount, -1},
      {"equal between digest frames", 13, 39, 1010, false, EBattleSyncField::kDrawCount, -1},
      {"no digest sent", 13, 39, BATTLE_SYNC_NO_DIGEST, false, EBattleSyncField::kDrawCount, -1},
      {"one draw more", 13, 40, 1010, true, EBattleSyncField::kDrawCount, 13},
      {"digest of the digest frame differs", 13, 39, 1011, true, EBattleSyncField::kDigest, 10},
      {"draws differ before the digest is looked at", 15, 44, 7, true, EBattleSyncField::kDrawCount, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    CBattleSyncCheck check;
    RecordOwnUpTo(check, 20);
    check.AddPeerSample(c.nFrame, c.nDraws, c.nDigest);
    SBattleSyncDifference d;
    ASSERT_EQ(check.FindDifference(d), c.bDiffers);
    if (!c.bDiffers) continue;
    EXPECT_EQ(d.eField, c.eField);
    EXPECT_EQ(d.nFrame, c.nReportedFrame);
    // Each sample is compared once.
    EXPECT_FALSE(check.FindDifference(d));
  }
}

TEST(BattleSyncCheck, APeerAheadWaitsUntilThisPeerReachesItsFrame) {
  CBattleSyncCheck check;
  RecordOwnUpTo(check, 5);
  check.AddPeerSample(8, 99, BATTLE_SYNC_NO_DIGEST);
  SBattleSyncDifference d;
  EXPECT_FALSE(check.FindDifference(d));
  check.RecordOwn(6, 18, 0);
  check.RecordOwn(7, 21, 0);
  EXPECT_FALSE(check.FindDifference(d));
  check.RecordOwn(8, 24, 0);
  ASSERT_TRUE(check.FindDifference(d));
  EXPECT_EQ(d.nFrame, 8);
  EXPECT_EQ(d.nOwn, 24);
  EXPECT_EQ(d.nPeer, 99);
}

TEST(BattleSyncCheck, OldAndHostileSamplesStayBounded) {
  CBattleSyncCheck check;
  RecordOwnUpTo(check, 2 * CBattleSyncCheck::kKeptFrames);
  SBattleSyncDifference d;
  // A frame older than the kept samples, and a negative one, are dropped unchecked.
  check.AddPeerSample(0, 12345, 1);
  check.AddPeerSample(-5, 12345, 1);
  EXPECT_FALSE(check.FindDifference(d));
  // A flood of samples for frames far ahead keeps only the newest: the one that differs and was
  // sent first is gone.
  for (size_t i = 0; i <= CBattleSyncCheck::kMaxPendingPeerSamples; ++i)
    check.AddPeerSample(100000, i == 0 ? 1 : 3 * 100000, BATTLE_SYNC_NO_DIGEST);
  check.RecordOwn(100000, 3 * 100000, 0);
  EXPECT_FALSE(check.FindDifference(d));
  // The digest value a record carries is never the "no digest" mark.
  EXPECT_NE(CBattleSyncCheck::MakeDigestValue(0xFFFFFFFFu), BATTLE_SYNC_NO_DIGEST);
  EXPECT_EQ(CBattleSyncCheck::GetDigestFrame(14), 10);
  EXPECT_EQ(CBattleSyncCheck::GetDigestFrame(15), 15);
}

}  // namespace
