/*
 * Checks a CTable from its construction to its stored record and its digest. Construction draws
 * from random stream 0, so seeding that stream first fixes the ratings a new table gets.
 * Distinct() supplies a table whose stored fields hold numbers that can be told apart, and the
 * write, cut and digest tests start from it. The record tests pass bytes through a file stream in
 * the fixture's directory and read back whole, older, unknown and shortened records. The byte
 * order spelled out in the write test explains the offsets and tails used after it.
 */
#include <gtest/gtest.h>

#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/math/RandStream.h"
#include "persons/Table.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {
// The one-byte fields a table stores.
constexpr int8_t CTable::*kStoredBytes[] = {
    &CTable::m_nRatingA,     &CTable::m_nStrengthRating1, &CTable::m_nStrengthRating2,
    &CTable::m_nRatingB,     &CTable::m_nMeritRating1,    &CTable::m_nMeritRating2,
    &CTable::m_nRatingC,     &CTable::m_nRatingD,         &CTable::m_nUnitSkill0,
    &CTable::m_nUnitSkill1,  &CTable::m_nUnitSkill2,      &CTable::m_nUnitSkill3,
    &CTable::m_nUnitSkill4,  &CTable::m_nUnitSkill5,      &CTable::m_nUnitSkill6,
    &CTable::m_nUnitSkill7,  &CTable::m_nRatingE,         &CTable::m_nRatingF,
    &CTable::m_nRatingG};

// A table whose every stored field holds a value of its own.
CTable Distinct() {
  // The constructor fills ratings from the random stream, so the stored fields are overwritten
  // here. The loop follows kStoredBytes, not the record: rating A gets 1, unit skill 0 gets 9 and
  // rating G gets 19. Two bytes swapped in a record therefore show up.
  CTable t;
  int8_t n = 1;
  for (int8_t CTable::*p : kStoredBytes) t.*p = n++;
  t.m_nValueA = 1234;
  t.m_nBattleRating = 56;
  return t;
}
}  // namespace

// The expected values come from the same generator. Eleven RandomGaussian calls are made by hand
// after the seed, the seed is set again, and the constructor has to repeat them. Deviation 7 and
// lower bound 1 are shared by the draws; mean and upper bound belong to each draw.
TEST(TableTest, BuildingDrawsElevenDeviatesInTheirOrder) {
  struct Draw {
    double mean, max;
  };
  // The entries pair by position with the fields in got: the second, mean 35 and maximum 60, is
  // unit skill 0, and the fifth, 40 and 50, is rating E. The two arrays must be changed together.
  const Draw draws[] = {{25, 50},  {35, 60}, {25, 50},  {15, 50},  {40, 50}, {65, 100},
                        {65, 100}, {15, 50}, {65, 100}, {65, 100}, {15, 50}};
  for (uint32_t seed : {1u, 77u, 123456u}) {
    SeedRandomStream(0, seed);
    int expected[11];
    for (int i = 0; i < 11; ++i)
      expected[i] = static_cast<int>(
          RandomGaussian(draws[i].mean, 7, 0, __FILE__, __LINE__, true, 1, draws[i].max));
    const uint32_t after = GetRandomStream(0).GetState();

    SeedRandomStream(0, seed);
    CTable t;
    // Equal states mean the constructor moved the stream exactly as far as the eleven calls did. A
    // twelfth draw would fail here even if the values below still matched.
    EXPECT_EQ(GetRandomStream(0).GetState(), after) << seed;
    const int got[11] = {t.m_nUnitSkill3, t.m_nUnitSkill0, t.m_nUnitSkill1, t.m_nUnitSkill2,
                         t.m_nRatingE,    t.m_nUnitSkill4, t.m_nUnitSkill7, t.m_nRatingF,
                         t.m_nRatingG,    t.m_nUnitSkill5, t.m_nUnitSkill6};
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(got[i], expected[i]) << "draw " << i + 1 << " seed " << seed;
      EXPECT_GE(got[i], 1);
      EXPECT_LE(got[i], draws[i].max);
    }
    // These three take no draw, so they are the same for each seed.
    EXPECT_EQ(t.m_nValueA, 100);
    EXPECT_EQ(t.m_nRatingD, 80);
    EXPECT_EQ(t.m_nBattleRating, 70);
  }
}

TEST(TableTest, FixedFillDrawsNothing) {
  SeedRandomStream(0, 5);
  CTable t;
  // Taken after the constructor, which draws itself, so that the comparison measures
  // Randomize(false) alone.
  const uint32_t before = GetRandomStream(0).GetState();
  t.m_nRetiredRating = 9;
  t.Randomize(false);
  EXPECT_EQ(GetRandomStream(0).GetState(), before);
  EXPECT_EQ(t.m_nValueA, 10);
  EXPECT_EQ(t.m_nRatingD, 60);
  EXPECT_EQ(t.m_nRatingE, 40);
  EXPECT_EQ(t.m_nRetiredRating, 9);  // the fill leaves it
  // The factor is a rating over 50, so a fixed skill of 65 gives 1.3. EXPECT_EQ compares doubles
  // exactly, hence the expected value is written as the division and not as a rounded decimal.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(t.GetRatingFactor(k), 65 / 50.0) << k;
  EXPECT_EQ(t.m_nRatingF, 65);
  EXPECT_EQ(t.m_nRatingG, 65);
}

class TableRecordTest : public LogFileTest {};

TEST_F(TableRecordTest, WritesVersionSevenAndReadsItBackByteForByte) {
  // The stored order is not the order of the skill numbers. After rating D (8) come skills 3, 2, 0
  // and 1 (12, 11, 9, 10), rating E (17), skills 4 and 7, ratings F and G, then skills 5 and 6.
  // Version word, 19 single bytes and two 32-bit numbers make 31 bytes.
  CTable t = Distinct();
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { t.Write(fs); });
  const std::string expected = ByteBuilder()
                                   .I32(7)
                                   .U8(1)
                                   .U8(2)
                                   .U8(3)
                                   .U8(4)
                                   .U8(5)
                                   .I32(1234)
                                   .U8(6)
                                   .U8(7)
                                   .I32(56)
                                   .U8(8)
                                   .U8(12)
                                   .U8(11)
                                   .U8(9)
                                   .U8(10)
                                   .U8(17)
                                   .U8(13)
                                   .U8(16)
                                   .U8(18)
                                   .U8(19)
                                   .U8(14)
                                   .U8(15);
  EXPECT_EQ(bytes, expected);

  CTable back;
  // Starts at a value the read has to replace, so the check for 0 cannot pass on a leftover.
  uint32_t left = 99;
  EXPECT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  // Writing the table that was read compares its stored fields in one step.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);
}

TEST_F(TableRecordTest, OlderVersionsFillWhatTheyStore) {
  // Two built tables would differ in their random ratings. The cases copy this one, so the value
  // an unread field must keep is known.
  const CTable fresh;  // what unread fields keep
  const std::string head =
      ByteBuilder().U8(1).U8(2).U8(3).U8(4).U8(5).I32(1234).U8(6).U8(7).I32(56).U8(8);
  struct Case {
    int32_t version;
    std::string tail;
    bool newerRead[4];  // F, G, skill 5, skill 6
  };
  // Skills 3, 2, 0 and 1, rating E, then skills 4 and 7. Version 4 ends here, 5 adds ratings F and
  // G, and 6 adds skill 5.
  const std::string sevenTail = ByteBuilder().U8(12).U8(11).U8(9).U8(10).U8(17).U8(13).U8(16);
  const Case cases[] = {
      {4, sevenTail, {false, false, false, false}},
      {5, sevenTail + ByteBuilder().U8(18).U8(19).Str(), {true, true, false, false}},
      {6, sevenTail + ByteBuilder().U8(18).U8(19).U8(14).Str(), {true, true, true, false}},
  };
  for (const Case& c : cases) {
    CTable t(fresh);
    uint32_t left = 99;
    const std::string bytes = ByteBuilder().I32(c.version).Str() + head + c.tail + "rest";
    EXPECT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return t.Read(fs); }, &left));
    // The four bytes of the trailing word must be left over. A reader that expected newer fields
    // in an older record would eat into them.
    EXPECT_EQ(left, 4u) << c.version;
    EXPECT_EQ(t.m_nVersion, c.version);
    EXPECT_EQ(t.m_nUnitSkill0, 9);
    EXPECT_EQ(t.m_nUnitSkill7, 16);
    EXPECT_EQ(t.m_nRatingF, c.newerRead[0] ? 18 : fresh.m_nRatingF) << c.version;
    EXPECT_EQ(t.m_nRatingG, c.newerRead[1] ? 19 : fresh.m_nRatingG) << c.version;
    EXPECT_EQ(t.m_nUnitSkill5, c.newerRead[2] ? 14 : fresh.m_nUnitSkill5) << c.version;
    EXPECT_EQ(t.m_nUnitSkill6, fresh.m_nUnitSkill6) << c.version;
  }

  // Versions 2 and 3: one byte for both infantry skills, a retired rating, a dropped byte; the
  // skills of types 4 and 7 become 0. 22 bytes after the version word.
  for (int32_t version : {2, 3}) {
    CTable t(fresh);
    uint32_t left = 99;
    const std::string bytes = ByteBuilder().I32(version).Str() + head +
                              ByteBuilder().U8(12).U8(11).U8(33).U8(44).U8(55).U8(17).Str() +
                              "rest";
    EXPECT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return t.Read(fs); }, &left));
    // The 22 bytes are the 16 of head and six more, of which 55 is the dropped one.
    EXPECT_EQ(bytes.size() - left, 4u + 22u);
    EXPECT_EQ(t.m_nUnitSkill3, 12);
    EXPECT_EQ(t.m_nUnitSkill2, 11);
    EXPECT_EQ(t.m_nUnitSkill0, 33);
    EXPECT_EQ(t.m_nUnitSkill1, 33);
    EXPECT_EQ(t.m_nRetiredRating, 44);
    EXPECT_EQ(t.m_nRatingE, 17);
    EXPECT_EQ(t.m_nUnitSkill4, 0);
    EXPECT_EQ(t.m_nUnitSkill7, 0);
    EXPECT_EQ(t.m_nRatingF, fresh.m_nRatingF);
    EXPECT_EQ(t.m_nUnitSkill6, fresh.m_nUnitSkill6);
  }
}

TEST_F(TableRecordTest, UnknownVersionsAndShortRecordsAreRefused) {
  for (int32_t version : {1, 8, 0, -1}) {
    CTable t = Distinct();
    uint32_t left = 0;
    // 27 bytes is the length of a version 7 record after its version word, so the refusal comes
    // from the version and not from a lack of data.
    const std::string bytes = ByteBuilder().I32(version).Str() + std::string(27, '\x05');
    EXPECT_FALSE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return t.Read(fs); }, &left));
    EXPECT_EQ(left, 27u) << version;  // nothing past the version word
    EXPECT_EQ(t.m_nVersion, version);
  }
  CTable source = Distinct();
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { source.Write(fs); });
  // Runs from the bare version word to one byte short of the record, so the break falls before or
  // inside each field in turn.
  for (size_t cut = 4; cut < good.size(); ++cut) {
    CTable t;
    const CTable before(t);
    EXPECT_FALSE(ReadFromBytes(m_dir, good.substr(0, cut), [&](CFileStream& fs) {
      return t.Read(fs);
    })) << cut;
    // Rating A is the first byte after the version and unit skill 6 the last. With a cut at 30,
    // rating A is present in the bytes and must still keep its old value, so fields may be set
    // only once the whole record has been read.
    EXPECT_EQ(t.m_nUnitSkill6, before.m_nUnitSkill6) << cut;  // a short record changes nothing
    EXPECT_EQ(t.m_nRatingA, before.m_nRatingA) << cut;
  }
}

TEST_F(TableRecordTest, ACutShortRecordNamesTheItemItEndsIn) {
  CTable source = Distinct();
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { source.Write(fs); });
  ASSERT_EQ(good.size(), 31u);
  // Value A fills bytes 9 to 12 and the battle rating bytes 15 to 18, so cuts at 10 and 16 leave
  // one byte of the number. Cuts at 4, 19 and 30 end just before a one-byte field.
  const struct {
    size_t cut;
    const char* item;
  } cases[] = {{4, "rating A"}, {10, "value A"}, {16, "battle rating"}, {19, "rating D"},
               {30, "unit skill 6"}};
  g_nLogThreshold = LOG_ERROR;
  // Called once before the loop so that text logged earlier does not reach the searches below.
  NewLog();
  for (const auto& c : cases) {
    CTable t;
    EXPECT_FALSE(ReadFromBytes(m_dir, good.substr(0, c.cut), [&](CFileStream& fs) {
      return t.Read(fs);
    })) << c.cut;
    EXPECT_NE(NewLog().find(std::string("ends in its ") + c.item + "\n"), std::string::npos)
        << c.cut;
  }
}

// The digest shows every stored field: a table that differs from another in any one of them
// describes itself otherwise. The retired rating is never stored and shows nowhere.
TEST(TableDigestTest, EveryStoredFieldShows) {
  auto digest = [](CTable t) {
    std::string out;
    CRecordDigest io(out, "");
    t.Describe(io);
    return out;
  };
  const CTable base = Distinct();
  const std::string baseDigest = digest(base);
  EXPECT_NE(baseDigest.find("valueA=1234\n"), std::string::npos) << baseDigest;
  EXPECT_NE(baseDigest.find("unitSkill6=15\n"), std::string::npos) << baseDigest;
  for (size_t i = 0; i < std::size(kStoredBytes); ++i) {
    CTable t = base;
    // Distinct() gives these fields 1 to 19, so 99 is a change for each of them.
    t.*kStoredBytes[i] = 99;
    EXPECT_NE(digest(t), baseDigest) << "field " << i;
  }
  for (int32_t CTable::*p : {&CTable::m_nValueA, &CTable::m_nBattleRating}) {
    CTable t = base;
    t.*p = -7;
    EXPECT_NE(digest(t), baseDigest);
  }
  CTable retired = base;
  retired.m_nRetiredRating = 42;
  // The version is changed along with the retired rating, so the digest must depend on neither.
  retired.m_nVersion = 3;
  EXPECT_EQ(digest(retired), baseDigest);
}
