/*
 * Checks the saved form of a battle's end conditions by comparing bytes. A filled record is
 * written to a file in the test's folder and compared with bytes built by hand, then read back,
 * whole or altered, into records preset with other values. Those presets show what a read
 * replaces, keeps or leaves alone when it fails.
 */
#include <gtest/gtest.h>

#include "foundation/io/Log.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"
#include "units/records/BattleEndConditions.h"

namespace {
class BattleEndConditionsTest : public WorkDirTest {
 protected:
  void TearDown() override {
    // Runs before the fixture's folder is deleted, so the log is closed while its file still
    // exists.
    CloseLogFile();
    g_nLogThreshold = 101;
  }
  std::string BytesOf(CBattleEndConditions& c) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { c.Write(fs); });
  }
};

void Fill(CBattleEndConditions& c) {
  c.m_dwFlags = BATTLE_END_DELAY_LIMIT | BATTLE_END_CHECKPOINT_GOAL;
  c.m_nFrameLimit = 5400;
  c.m_lstIDs.AddTail(17);
  c.m_lstIDs.AddTail(18);
  c.m_lstPoints.AddTail(CPoint2i(300, -20));
  c.m_lstRecordedIDs.AddTail(42);
}
}  // namespace

TEST_F(BattleEndConditionsTest, RecordOfVersion2AndRoundTrip) {
  CBattleEndConditions c;
  EXPECT_EQ(c.m_nFrameLimit, -1);
  EXPECT_EQ(c.m_dwFlags, 0u);
  Fill(c);
  // The record takes 64 bytes: the version at 0, the flags at 4 (0x42 is the two flags set in
  // Fill), the frame limit at 8, the id count at 16 and the point count at 40. The cuts in the
  // other tests rely on these offsets.
  const std::string expected = ByteBuilder()
                                   .I32(2)
                                   .U32(0x42)
                                   .I32(5400)
                                   .I32(1)
                                   .I32(2)
                                   .I32(17)
                                   .I32(18)
                                   .I32(1)
                                   .I32(-999999999)
                                   .I32(-999999999)
                                   .I32(1)
                                   .I32(300)
                                   .I32(-20)
                                   .I32(1)
                                   .I32(1)
                                   .I32(42);
  EXPECT_EQ(BytesOf(c), expected);
  CBattleEndConditions back;
  // If Read appended instead of replacing, 99 would show up in the bytes written next.
  back.m_lstIDs.AddTail(99);
  ASSERT_TRUE(ReadFromBytes(m_dir, expected, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(BytesOf(back), expected) << "each list read replaces what the record held";

  CBattleEndConditions copy(back);
  EXPECT_EQ(BytesOf(copy), expected);
}

TEST_F(BattleEndConditionsTest, Version1KeepsTheRecordedIds) {
  CBattleEndConditions c;
  Fill(c);
  std::string bytes = BytesOf(c);
  // Swaps the version for 1 and drops the last 12 bytes, the three values that end with recorded
  // id 42: 4 + 48 = 52 bytes remain.
  bytes = ByteBuilder().I32(1).Bytes(bytes.substr(4, bytes.size() - 4 - 12)).Str();
  CBattleEndConditions back;
  back.m_lstRecordedIDs.AddTail(7);
  // Starts at 1 so that the 0 expected below must come from the read.
  uint32_t remaining = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &remaining));
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.m_lstRecordedIDs.m_lstValues, (std::list<int32_t>{7}));
  EXPECT_EQ(back.m_nFrameLimit, 5400);
  EXPECT_EQ(back.m_lstIDs.GetCount(), 2);
}

TEST_F(BattleEndConditionsTest, UnknownVersionsAndDamagedListsAreRefused) {
  g_nLogThreshold = 0;
  CBattleEndConditions c;
  Fill(c);
  const std::string good = BytesOf(c);
  // Each case spoils one field: the version at 0, the id count at 16 or the point count at 40.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 3", ByteBuilder().I32(3).Bytes(good.substr(4))},
      {"id count beyond the bytes",
       good.substr(0, 16) + ByteBuilder().I32(1000000).Str() + good.substr(20)},
      {"point count beyond the bytes",
       good.substr(0, 40) + ByteBuilder().I32(0x7fffffff).Str() + good.substr(44)},
  };
  for (const auto& x : cases) {
    CBattleEndConditions target;
    target.m_nFrameLimit = 12;
    EXPECT_FALSE(ReadFromBytes(m_dir, x.bytes, [&](CFileStream& fs) { return target.Read(fs); }))
        << x.what;
    EXPECT_EQ(target.m_nFrameLimit, 12) << x.what << ": the record is unchanged";
    EXPECT_TRUE(target.m_lstIDs.IsEmpty()) << x.what;
  }
  // Cuts the record at each length from 0 to 63, so a cut inside a value is tried as well as one
  // between values.
  for (size_t n = 0; n < good.size(); ++n) {
    CBattleEndConditions target;
    EXPECT_FALSE(
        ReadFromBytes(m_dir, good.substr(0, n), [&](CFileStream& fs) { return target.Read(fs); }))
        << "cut at " << n;
  }
  CloseLogFile();
  EXPECT_NE(m_dir.ReadAll("result.txt").find("CBattleEndConditions::Read - unknown version (3)\n"),
            std::string::npos);
}
