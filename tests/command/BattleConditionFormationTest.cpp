/*
 * Checks how a situation is matched against the bounds held in a condition, and how condition
 * records and lists of them survive a trip through a file. Both sides of a match are the same
 * type: the object Matches is called on carries the measured values, the argument carries the
 * bounds. The fixture sets the game flags to GAMEFLAG_BRASK before a test, and the matching rule
 * depends on them. The file tests compare raw bytes, so field order, initial values and older
 * layouts are pinned down too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "command/BattleConditionFormation.h"
#include "command/CommandTestSupport.h"
#include "support/ByteBuilder.h"

class BattleConditionFormationTest : public CommandTest {};

TEST_F(BattleConditionFormationTest, InitialConditionMatchesEverySituation) {
  CBattleConditionFormation condition;
  CBattleConditionFormation situation;
  situation.m_fMin1 = 0.9f;
  situation.m_nMin2 = 1000;
  situation.m_nMax7 = -50;
  situation.m_fMax3 = 50.0f;
  EXPECT_TRUE(situation.Matches(condition));
  EXPECT_STREQ(condition.m_strName.GetString(), "Unknown Battle Condition Formation");
}

TEST_F(BattleConditionFormationTest, EachThresholdHasItsSense) {
  using Field = std::function<void(CBattleConditionFormation&, double)>;
  // One setter serves both objects, since a field holds the bound in the condition and the
  // measured value in the situation. Bounds are inclusive: with m_nMin1 at 5, 4 fails and 5
  // passes; with m_nMax1 at 3, 4 fails and 3 passes.
  const struct {
    const char* name;
    Field set;
    double bound, fails, passes;
  } cases[] = {
      {"m_nMin1", [](auto& r, double v) { r.m_nMin1 = static_cast<int32_t>(v); }, 5, 4, 5},
      {"m_nMin2", [](auto& r, double v) { r.m_nMin2 = static_cast<int32_t>(v); }, 5, 4, 9},
      {"m_nMin3", [](auto& r, double v) { r.m_nMin3 = static_cast<int32_t>(v); }, 0, -1, 0},
      {"m_fMin1", [](auto& r, double v) { r.m_fMin1 = static_cast<float>(v); }, 0.5, 0.4, 0.5},
      {"m_fMin3", [](auto& r, double v) { r.m_fMin3 = static_cast<float>(v); }, -0.5, -0.6, 0.0},
      {"m_fMax1", [](auto& r, double v) { r.m_fMax1 = static_cast<float>(v); }, 0.5, 0.6, 0.5},
      {"m_fMax2", [](auto& r, double v) { r.m_fMax2 = static_cast<float>(v); }, 2.0, 2.5, -1.0},
      {"m_nMax1", [](auto& r, double v) { r.m_nMax1 = static_cast<int32_t>(v); }, 3, 4, 3},
      {"m_nMax4", [](auto& r, double v) { r.m_nMax4 = static_cast<int32_t>(v); }, 10, 11, -7},
      {"m_nMax7", [](auto& r, double v) { r.m_nMax7 = static_cast<int32_t>(v); }, 0, 1, 0},
  };
  // Fresh objects per row leave the other fields at their initial values, which let the match
  // through, so the result hangs on the field under test alone.
  for (const auto& c : cases) {
    CBattleConditionFormation condition;
    c.set(condition, c.bound);
    CBattleConditionFormation situation;
    c.set(situation, c.fails);
    EXPECT_FALSE(situation.Matches(condition)) << c.name;
    c.set(situation, c.passes);
    EXPECT_TRUE(situation.Matches(condition)) << c.name;
  }
}

TEST_F(BattleConditionFormationTest, IrdaTestsOnlyTheCountAsALowerBound) {
  // Replaces the flags the fixture has set, which switches Matches to its other rule; TearDown
  // restores the word.
  g_dwGameFlags = 0;
  CBattleConditionFormation condition;
  condition.m_nMax1 = 3;
  // The situation never sets m_nMin1, so a pass despite this bound of 100 shows that the field is
  // ignored here. m_nMax1 turns into a minimum: 3 and 7 pass against 3, while 2 fails.
  condition.m_nMin1 = 100;
  CBattleConditionFormation situation;
  for (int value : {3, 7}) {
    situation.m_nMax1 = value;
    EXPECT_TRUE(situation.Matches(condition)) << value;
  }
  situation.m_nMax1 = 2;
  EXPECT_FALSE(situation.Matches(condition));
  condition.m_nMax1 = -1;
  EXPECT_TRUE(situation.Matches(condition));
}

TEST_F(BattleConditionFormationTest, RecordVersions) {
  CBattleConditionFormation r;
  r.m_nNumber = 4;
  r.m_strName.AssignText("Press");
  r.m_nValue0 = 1;
  r.m_fMin2 = 0.6f;
  r.m_nMax1 = 7;
  r.m_nTargetFormationID = -2;
  r.m_nValue1 = 12;
  r.m_nMax5 = 800;
  r.m_fMax3 = 0.25f;
  r.m_bFlag = 1;
  // Fields not set above appear with their initial values, 0 for some and -1 for others, so a
  // changed default breaks this comparison as surely as a changed order.
  const std::string expected = ByteBuilder()
                                   .I32(3)
                                   .I32(4)
                                   .I32(1)
                                   .F32(0)
                                   .F32(0.6f)
                                   .F32(0)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(7)
                                   .Text("Press")
                                   .I32(-2)
                                   .I32(12)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(800)
                                   .F32(0)
                                   .I32(-1)
                                   .F32(0)
                                   .I32(-1)
                                   .F32(0.25f)
                                   .U8(1);
  EXPECT_EQ(BytesOf(r), expected);
  CBattleConditionFormation back;
  ASSERT_TRUE(ReadFromBytes(m_dir, expected, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(BytesOf(back), expected);

  // Skips the version and the number, four bytes each, and takes the eight four-byte values from
  // m_nValue0 to m_nMax1, a block the three versions share.
  const std::string eight = expected.substr(8, 32);
  const std::string tail = ByteBuilder().I32(-2).I32(12);
  // Version 1 has the name ahead of the shared block, version 2 behind it as in version 3. Both
  // end after m_nValue1, so the later fields must keep their initial values.
  const std::string v1 = ByteBuilder().I32(1).I32(4).Text("Press").Bytes(eight).Bytes(tail);
  const std::string v2 = ByteBuilder().I32(2).I32(4).Bytes(eight).Text("Press").Bytes(tail);
  for (const std::string& bytes : {v1, v2}) {
    CBattleConditionFormation old;
    // Starts at 1 so that the check for 0 can't pass unless the helper has stored a result.
    uint32_t remaining = 1;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return old.Read(fs); }, &remaining));
    EXPECT_EQ(remaining, 0u);
    EXPECT_STREQ(old.m_strName.GetString(), "Press");
    EXPECT_EQ(old.m_nMax1, 7);
    EXPECT_FLOAT_EQ(old.m_fMin2, 0.6f);
    EXPECT_EQ(old.m_nTargetFormationID, -2);
    EXPECT_EQ(old.m_nMax5, -1) << "upper bounds after m_nValue1 stay initial";
    EXPECT_EQ(old.m_bFlag, 0);
  }
  // Only the version number differs from the valid record, so it alone causes the refusal.
  CBattleConditionFormation v4;
  EXPECT_FALSE(ReadFromBytes(m_dir, ByteBuilder().I32(4).Bytes(expected.substr(4)),
                             [&](CFileStream& fs) { return v4.Read(fs); }));
}

TEST_F(BattleConditionFormationTest, ListRoundTripAssignAndDamage) {
  CBattleConditionFormationList list;
  for (int i = 0; i < 3; ++i) {
    auto* r = new CBattleConditionFormation();
    r->m_nNumber = i;
    r->m_nMin3 = 10 * i;
    list.AddTail(r);
  }
  const std::string bytes = BytesOf(list);
  CBattleConditionFormationList back;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(BytesOf(back), bytes);

  CBattleConditionFormationList copy;
  copy.Assign(list);
  ASSERT_EQ(copy.GetCount(), 3);
  // Different pointers show that Assign duplicates the records, which lets both lists be cleared
  // with true at the end.
  EXPECT_NE(copy.m_lstRecords.front(), list.m_lstRecords.front());
  EXPECT_EQ(copy.m_lstRecords.back()->m_nMin3, 20);

  // Must come before the refused reads, because the error text is looked up in the log further
  // down.
  LogAll();
  ExpectEveryTruncationRefused(m_dir, bytes, [](CFileStream& fs) {
    CBattleConditionFormationList l;
    const bool ok = l.Read(fs);
    // A read that breaks off must not leave the records it had already taken in the list.
    EXPECT_EQ(l.GetCount(), 0);
    l.Clear(true);
    return ok;
  });
  std::string v2 = bytes;
  // The first byte is the low byte of the list's version, as the number 2 in the expected message
  // confirms.
  v2[0] = 2;
  CBattleConditionFormationList refused;
  EXPECT_FALSE(ReadFromBytes(m_dir, v2, [&](CFileStream& fs) { return refused.Read(fs); }));
  EXPECT_NE(Log().find("Error in CBattleConditionFormationList::Read - unknown version (2)\n"),
            std::string::npos);
  list.Clear(true);
  back.Clear(true);
  copy.Clear(true);
}
