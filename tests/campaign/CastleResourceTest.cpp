/*
 * Checks how a castle's resource block is stored in versions 1 to 22 and how its troops are
 * counted and scaled. The record tests build byte strings by hand, read them into a fresh block
 * and look at the fields, the unread byte count or the bytes written back. Write produces version
 * 22, 470 bytes including the version word at offset 0, whatever version was read before. The
 * offsets used here count from the start of that record. The last two tests need no files and work
 * on the fields alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "campaign/CastleResource.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"

namespace {
// A version-22 record whose every 32-bit word holds a distinct value, with the flag bytes 0 or
// 1 and the two copies of slot 4's in-progress counter equal, so that it reads back unchanged.
std::string PatternRecord22() {
  std::string s = Ints({22});
  for (int i = 0; s.size() < 470; ++i) s.push_back(static_cast<char>(i * 7 + 3));
  // The ten flag bytes must be 0 or 1, because a bool cannot carry another byte value through to
  // the output.
  for (int i = 0; i < 10; ++i) s[12 + i] = static_cast<char>(i % 2);
  // Slot 4's counter is stored at 350 and again at 414. Only one value stays in memory, so
  // differing copies could not be written back unchanged.
  std::memcpy(s.data() + 414, s.data() + 350, 4);
  return s;
}

int32_t IntAt(const std::string& s, size_t at) {
  int32_t v = 0;
  // Copying avoids an unaligned access: offsets such as 206 are not multiples of 4. The caller
  // must leave 4 bytes from the offset on.
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
double DoubleAt(const std::string& s, size_t at) {
  double v = 0;
  std::memcpy(&v, s.data() + at, 8);
  return v;
}
}  // namespace

class CastleResourceTest : public WorkDirTest {};

TEST_F(CastleResourceTest, FreshBlockWritesItsDefaults) {
  CCastleResource r;
  const std::string s = WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); });
  ASSERT_EQ(s.size(), 470u);
  EXPECT_EQ(IntAt(s, 0), 22);
  EXPECT_EQ(s[12], 1);          // flag 0
  EXPECT_EQ(IntAt(s, 170), 1);  // built 7
  EXPECT_EQ(IntAt(s, 206), 70);  // supplies
  // Six doubles, the base rates, fill offsets 222 to 269. They start where a version 13 record
  // ends and came with version 14.
  for (size_t at = 222; at < 270; at += 8) EXPECT_EQ(DoubleAt(s, at), 1.0) << at;
}

TEST_F(CastleResourceTest, Version22RoundTripsByteForByte) {
  const std::string good = PatternRecord22();
  CCastleResource r;
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(m_dir, good, [&](CFileStream& fs) { return r.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.m_nSupplies, IntAt(good, 206));
  EXPECT_EQ(r.m_anFacilitiesInProgress[23], IntAt(good, 446));
  // Slot 23 is the last word of the record: 466 + 4 = 470.
  EXPECT_EQ(r.m_anBuiltFacilities[23], IntAt(good, 466));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); }), good);
}

TEST_F(CastleResourceTest, SecondCopyOfSlot4InProgressStands) {
  std::string bytes = PatternRecord22();
  // The copies are made to differ so that the result tells which one was read last.
  std::memcpy(bytes.data() + 350, Ints({5}).data(), 4);
  std::memcpy(bytes.data() + 414, Ints({9}).data(), 4);
  CCastleResource r;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }));
  EXPECT_EQ(r.m_anFacilitiesInProgress[4], 9);
}

// Every version consumes exactly its record and keeps what it lacks.
TEST_F(CastleResourceTest, EveryVersionReadsItsOwnLength) {
  // The index is the version; entry 0 is a filler, as the loop starts at 1. Sizes include the
  // version word and shrink in places, for example from 262 to 214 at version 11. The four bytes
  // of "tail" after each record must remain unread.
  const int kSizes[23] = {0,   170, 178, 218, 226, 230, 234, 258, 262, 266, 262, 214,
                          210, 222, 270, 286, 310, 330, 334, 394, 430, 450, 470};
  for (int v = 1; v <= 22; ++v) {
    // The body is 0x7f bytes: any value read from it shows as 0x7f7f7f7f or a huge double.
    std::string bytes = Ints({v}) + std::string(kSizes[v] - 4, '\x7f') + "tail";
    CCastleResource r;
    uint32_t left = 0;
    EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }, &left))
        << v;
    EXPECT_EQ(left, 4u) << "version " << v;
    EXPECT_EQ(r.m_nVersion, v);
    // The core is in every version; supplies come with version 9.
    EXPECT_EQ(r.m_nRiflemen, 0x7f7f7f7f) << v;
    EXPECT_EQ(r.m_nSupplies, v >= 9 ? 0x7f7f7f7f : 70) << v;
    // The expected number is built from the same eight bytes, since it has no handy decimal form.
    EXPECT_EQ(r.m_dSuppliesBaseRate, v >= 14 ? DoubleAt(std::string(8, '\x7f'), 0) : 1.0) << v;
    EXPECT_EQ(r.m_nSuppliesGoal, v >= 16 ? 0x7f7f7f7f : 0) << v;
    EXPECT_EQ(r.m_anBuiltFacilities[23], v >= 22 ? 0x7f7f7f7f : 0) << v;
  }
}

TEST_F(CastleResourceTest, Version7DropsTheDiscardedValues) {
  // Zero everywhere but in the 56 discarded bytes: nothing of them may reach a field.
  ByteBuilder b;
  // 4 + 166 = 170 bytes is the whole of version 1. The pieces below add 88, which gives version
  // 7's 258.
  b.I32(7).Bytes(std::string(166, '\0'));
  b.Bytes(std::string(4, '\x55')).I32(0).I32(0);              // skip 4, B, C
  b.Bytes(std::string(40, '\x55')).Bytes(std::string(16, 0));  // skip 40, D
  b.Bytes(std::string(8, '\x55')).I32(0);                      // skip 8, E
  b.Bytes(std::string(4, '\x55')).I32(0);                      // skip 4, F
  ASSERT_EQ(b.Str().size(), 258u);
  CCastleResource r;
  EXPECT_TRUE(ReadFromBytes(m_dir, b.Str(), [&](CFileStream& fs) { return r.Read(fs); }));
  // Writing the block out again exposes its stored fields at once, so a discarded byte that had
  // slipped into one would turn up here.
  const std::string out = WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); });
  EXPECT_EQ(out.find('\x55'), std::string::npos);
  EXPECT_EQ(r.m_nSupplies, 70);
}

TEST_F(CastleResourceTest, Version1KeepsDefaultsAndWritesVersion22) {
  CCastleResource r;
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({1}) + std::string(166, '\0'),
                            [&](CFileStream& fs) { return r.Read(fs); }));
  EXPECT_EQ(r.m_nSupplies, 70);
  EXPECT_EQ(r.m_dLightInfantryBaseRate, 1.0);
  EXPECT_EQ(r.m_nHeavyInfantryGoal, 0);
  // An old record is upgraded on writing: the block read as version 1 comes out in full length and
  // takes on version 22.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); }).size(), 470u);
  EXPECT_EQ(r.m_nVersion, 22);
}

TEST_F(CastleResourceTest, UnknownVersionOrCutRecordFails) {
  // 0 and 23 lie just outside the known range. The 470 bytes after the version word must stay
  // untouched.
  for (int v : {0, 23, -1}) {
    CCastleResource r;
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(m_dir, Ints({v}) + std::string(470, '\0'),
                               [&](CFileStream& fs) { return r.Read(fs); }, &left));
    EXPECT_EQ(left, 470u) << v;
  }
  const std::string good = PatternRecord22();
  // The cuts leave nothing, part of the version word, part of the body, and one byte too few.
  for (size_t len : {size_t{0}, size_t{3}, size_t{100}, size_t{469}}) {
    CCastleResource r;
    EXPECT_FALSE(ReadFromBytes(m_dir, good.substr(0, len),
                               [&](CFileStream& fs) { return r.Read(fs); }))
        << len;
  }
}

TEST(CastleResource, PlainAndWeightedTroops) {
  CCastleResource r;
  r.m_nLightInfantry = 10;
  r.m_nHeavyInfantry = 20;
  r.m_nCavalry = 3;
  r.m_nRiflemen = 4;
  r.m_nArchers = 5;
  r.m_nUnitType5 = 100;
  r.m_nUnitType6 = 2;
  r.m_nUnitType7 = 1000;
  r.m_nUnitType8 = 7;
  // Type -1 asks for a total. The plain total leaves out types 5 and 7, giving 44, or 51 with type
  // 8, although type 5 asked for alone gives its 100. The weighted form has no entry for type 5
  // and falls back to light infantry, 10. Riflemen weigh 5, but 15 under culture 7: 4 x 15 = 60.
  struct Case {
    bool weighted, with8;
    int culture, type, expected;
  } cases[] = {
      {false, false, 0, -1, 10 + 20 + 2 + 3 + 5 + 4},
      {false, true, 0, -1, 10 + 20 + 2 + 3 + 5 + 4 + 7},
      {false, false, 0, 5, 100},
      {false, false, 0, 8, 10},  // not a plain type: light infantry
      // Weighted: light 1.0, heavy 1.5, cavalry 4, riflemen 5, archers 1, type 6 60, type 8 200.
      {true, false, 0, 3, 20},
      {true, false, 7, 3, 60},
      {true, false, 0, 5, 10},
      {true, false, 0, -1, 10 + 30 + 12 + 5 + 120},
      {true, true, 0, -1, 10 + 30 + 12 + 5 + 120 + 1400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.GetTroops(c.weighted, c.with8, c.culture, c.type), c.expected)
        << c.weighted << c.with8 << " culture " << c.culture << " type " << c.type;

  // The weighted total has no term for riflemen, so a garrison of nothing else counts as 0.
  CCastleResource riflemenOnly;
  riflemenOnly.m_nRiflemen = 9;
  EXPECT_EQ(riflemenOnly.GetTroops(true, true, 0, -1), 0);
}

TEST(CastleResource, ScaleTroopsAndResetFacilities) {
  CCastleResource r;
  r.m_nHeavyInfantry = 3;
  r.m_nGold = -7;
  r.m_nSupplies = 40;
  // Halves are cut towards zero: 3 becomes 1, and -7 becomes -3, where rounding down would give
  // -4. Gold scales with the troops, supplies do not.
  r.ScaleTroops(0.5);
  EXPECT_EQ(r.m_nHeavyInfantry, 1);
  EXPECT_EQ(r.m_nGold, -3);
  r.ScaleTroops(0.0);
  EXPECT_EQ(r.m_nHeavyInfantry, 0);
  EXPECT_EQ(r.m_nGold, 0);
  EXPECT_EQ(r.m_nSupplies, 40);
  r.m_anFacilitiesInProgress[3] = 2;
  r.ResetFacilityCounts();
  // Slot 7 starts at 1 in a fresh block, so 0 here shows a real reset.
  EXPECT_EQ(r.m_anBuiltFacilities[7], 0);
  EXPECT_EQ(r.m_anFacilitiesInProgress[3], 0);
}
