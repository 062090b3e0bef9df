/*
 * Checks how treaties, political parties and the lists that hold them are stored as bytes. The
 * tests build records by hand as 4-byte integers and doubles, pass them to Read through a file
 * stream, and compare the fields, the result and the number of bytes left unread. A record opens
 * with a version word that decides which fields follow it, and a list puts its item count after
 * its own version. Fields that an older version lacks must keep the values the object had before
 * the read.
 */
#include <gtest/gtest.h>

#include "foundation/io/Log.h"
#include "persons/PoliticalParty.h"
#include "persons/PoliticalPartyList.h"
#include "persons/Treaty.h"
#include "persons/TreatyList.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {
// A date takes six integers, 24 bytes, with the year second and the month third.
std::string Date(int32_t year, int32_t month) { return Ints({2, year, month, 1, 0, 0}); }
}  // namespace

class TreatyTest : public WorkDirTest {};

TEST_F(TreatyTest, ListRoundTripsByteForByte) {
  CTreatyList list;
  for (int32_t kind : {TREATY_KIND_DECLARATION_OF_WAR, 11}) {
    auto* t = new CTreaty();
    t->m_nKind = kind;
    t->m_nTreatyValueA = 3;
    t->m_dateA = CDate(1550, 4, 1, 0, 0);
    t->m_nNationID1 = 2;
    t->m_nNationID2 = 6;
    t->m_nTreatyValueG = -9;
    list.AddTail(t);
  }
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  // In order: list version 1, a count of 2, then version 3 of the first treaty and the start of
  // its data.
  EXPECT_EQ(bytes.substr(0, 16), Ints({1, 2, 3, 3}));
  CTreatyList back;
  // Starts at 99 so that the 0 expected below can only come from the read itself.
  uint32_t left = 99;
  EXPECT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  // Stops the test on a wrong count, because front() on an empty list is undefined.
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.m_lstTreaties.front()->m_dateA.m_nYear, 1550);
  // Writing the copy again also covers the fields that are not compared one by one, such as the
  // -9.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);
}

TEST_F(TreatyTest, OlderVersionsAndUnknownOnes) {
  // All seven differ, so a read shifted by one field shows up: 11, the second, must land in
  // m_nNationID1 and 16, the last, in m_nTreatyValueF.
  const std::string seven = Ints({10, 11, 12, 13, 14, 15, 16});
  // Version 1: kind, two dates, seven integers; the first and last value keep the creator's.
  {
    CTreaty t;
    t.m_nTreatyValueA = 77;
    t.m_nTreatyValueG = 88;
    uint32_t left = 99;
    EXPECT_TRUE(ReadFromBytes(
        m_dir, Ints({1, 5}) + Date(1551, 2) + Date(1552, 3) + seven + "tail",
        [&](CFileStream& fs) { return t.Read(fs); }, &left));
    EXPECT_EQ(left, 4u);
    EXPECT_EQ(t.m_nKind, 5);
    EXPECT_EQ(t.m_dateB.m_nYear, 1552);
    EXPECT_EQ(t.m_nNationID1, 11);
    EXPECT_EQ(t.m_nTreatyValueF, 16);
    EXPECT_EQ(t.m_nTreatyValueA, 77);
    EXPECT_EQ(t.m_nTreatyValueG, 88);
  }
  // Version 2 adds the last value.
  {
    CTreaty t;
    t.m_nTreatyValueA = 77;
    uint32_t left = 99;
    EXPECT_TRUE(ReadFromBytes(
        m_dir, Ints({2, 5}) + Date(1551, 2) + Date(1552, 3) + seven + Ints({17}),
        [&](CFileStream& fs) { return t.Read(fs); }, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(t.m_nTreatyValueG, 17);
    EXPECT_EQ(t.m_nTreatyValueA, 77);
  }
  // Version 4 reads its version word only; the list around it fails and keeps nothing.
  {
    CTreaty t;
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(
        m_dir, Ints({4, 5, 6}), [&](CFileStream& fs) { return t.Read(fs); }, &left));
    // Of the 12 bytes only the version word is consumed, and the treaty still stores that version
    // although the read fails.
    EXPECT_EQ(left, 8u);
    EXPECT_EQ(t.m_nVersion, 4);

    CTreatyList list;
    // Added before the failing read, so that the count must still be 1 afterwards.
    list.AddTail(new CTreaty());
    EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 2, 4, 5, 6}),
                               [&](CFileStream& fs) { return list.Read(fs); }));
    EXPECT_EQ(list.GetCount(), 1);
  }
  // A list of version 2 stops after 4 bytes; a count beyond the bytes left is refused.
  {
    CTreatyList list;
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(
        m_dir, Ints({2, 0}), [&](CFileStream& fs) { return list.Read(fs); }, &left));
    EXPECT_EQ(left, 4u);
    // The count claims 0x7fffffff treaties while only 4 bytes follow it.
    EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 0x7fffffff, 3}),
                               [&](CFileStream& fs) { return list.Read(fs); }));
    EXPECT_EQ(list.GetCount(), 0);
  }
}

class PoliticalPartyTest : public LogFileTest {};

TEST_F(PoliticalPartyTest, EveryVersionOfPlatformPartyAndList) {
  // Platform version 1: the version word, then six small levels, 28 bytes in all.
  const std::string levels = Ints({1, 0, 1, 2, 3, 1, 0});
  // Platform version 2 stores the six weights directly as doubles, 4 + 48 = 52 bytes.
  std::string weights = Ints({2});
  for (double d : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}) weights += ByteBuilder().F64(d).Str();
  // Member list: version 1, a count of 2, then the ids 41 and 42.
  const std::string members = Ints({1, 2, 41, 42});
  const std::string parties = Ints({1, 3}) +              // list version, count
                              Ints({1, 5, 6}) + levels +  // version 1
                              Ints({2, 7, 8}) + weights + Ints({9, 10}) + members +  // version 2
                              Ints({3, 11, 12}) + levels + Ints({13, 14}) + members + Ints({15}) +
                              ByteBuilder().F64(2.5).Str();  // version 3
  CPoliticalPartyList list;
  uint32_t left = 99;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, parties + "tail", [&](CFileStream& fs) { return list.Read(fs); }, &left));
  EXPECT_EQ(left, 4u);
  // The iterator below is dereferenced three times, so a shorter list has to end the test here.
  ASSERT_EQ(list.GetCount(), 3);
  auto it = list.m_lstParties.begin();
  const CPoliticalParty& v1 = **it++;
  EXPECT_EQ(v1.m_nPartyID, 5);
  EXPECT_EQ(v1.m_nSecondID, 6);
  // Levels turn into weights: 0 gives 0.8, 1 gives 0.5, and both 2 and 3 give 0.2. The levels 0,
  // 1, 2, 3, 1, 0 therefore yield this row.
  const double expected[] = {0.8, 0.5, 0.2, 0.2, 0.5, 0.8};
  for (int k = 0; k < POLITICAL_WEIGHTS; ++k) EXPECT_EQ(v1.m_platform.m_adWeights[k], expected[k]);
  EXPECT_EQ(v1.m_nPartyValueB, -1);
  EXPECT_EQ(v1.m_nPartyValueC, -1);
  EXPECT_TRUE(v1.m_listMemberIDs.IsEmpty());
  const CPoliticalParty& v2 = **it++;
  EXPECT_EQ(v2.m_platform.m_adWeights[5], 0.6);
  EXPECT_EQ(v2.m_nPartyValueC, 10);
  EXPECT_EQ(v2.m_listMemberIDs.m_lstValues, (std::list<int32_t>{41, 42}));
  // Version 2 ends after the member ids, so this value and the next are the ones a party has
  // without reading them.
  EXPECT_EQ(v2.m_nPartyValueA, 1);
  EXPECT_EQ(v2.m_dPartyValue, 0.01);
  const CPoliticalParty& v3 = **it;
  EXPECT_EQ(v3.m_nPartyValueA, 15);
  EXPECT_EQ(v3.m_dPartyValue, 2.5);

  // Reading again empties the list first; a count of 0 leaves it empty.
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({1, 0}), [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetCount(), 0);
  // A list of version 2 stops after its version word; a bad party fails the list.
  EXPECT_FALSE(ReadFromBytes(
      m_dir, Ints({2, 1}), [&](CFileStream& fs) { return list.Read(fs); }, &left));
  EXPECT_EQ(left, 4u);
  // The first party is complete and the second has version 4; the good one must not stay in the
  // list either.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 2}) + Ints({1, 5, 6}) + levels + Ints({4, 0, 0}),
                             [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetCount(), 0);
  // Cuts start right after the list version and count. A step of 5 also ends the data inside a
  // 4-byte word: 8, 13, 18 and so on up to 208 of the 212 bytes.
  for (size_t cut = 8; cut < parties.size(); cut += 5)
    EXPECT_FALSE(ReadFromBytes(m_dir, parties.substr(0, cut), [&](CFileStream& fs) {
      return list.Read(fs);
    })) << cut;
}

TEST_F(PoliticalPartyTest, AListThatCannotBeReadNamesTheItem) {
  const std::string levels = Ints({1, 0, 1, 2, 3, 1, 0});
  const std::string members = Ints({1, 2, 41, 42});
  const std::string v3 = Ints({3, 11, 12}) + levels + Ints({13, 14}) + members + Ints({15}) +
                         ByteBuilder().F64(2.5).Str();
  const struct {
    std::string bytes;
    const char* logged;
  } cases[] = {
      {Ints({1, 0x40000000}) + v3, "at its party count (party 0)"},
      {Ints({1, 2}) + v3 + v3.substr(0, v3.size() - 1), "ends in its party value\n"},
      {Ints({1, 1}) + v3.substr(0, 30), "ends in its platform\n"},
      {Ints({1, 1}) + Ints({2, 7, 8}) + levels + Ints({9, 10, 1, 5}), "ends in its member ids\n"},
  };
  // The messages searched for must still reach the log at this threshold.
  g_nLogThreshold = LOG_ERROR;
  for (const auto& c : cases) {
    CPoliticalPartyList list;
    // The result is dropped on purpose: this call uses up earlier log text, so the search below
    // sees only what this case logged.
    NewLog();
    EXPECT_FALSE(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return list.Read(fs); }))
        << c.logged;
    EXPECT_NE(NewLog().find(c.logged), std::string::npos) << c.logged;
    EXPECT_EQ(list.GetCount(), 0);
  }
}
