/*
 * Checks how an army record is written to a stream and read back: byte layout, three format
 * versions, moves, ownership of its generals, and rejected input. The tests turn records into byte
 * strings through a fixture and compare those bytes, or read altered bytes into a record that
 * already holds values. Preset values show whether a read replaced a field or left it alone.
 * Ownership runs through it all: a record holds plain pointers, so generals listed by a test stay
 * with the test, while those made by a read must be cleared or taken.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "multiplayer/MultiArmyRecord.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "sampledata/MultiArmyFile.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"

namespace {

class MultiArmyRecordTest : public LogFileTest {
 protected:
  std::string BytesOf(CMultiArmyRecord& r) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); });
  }
  // When given, left receives the number of bytes still unread, so a caller can check that the
  // read stopped exactly at the end of the record.
  bool Read(CMultiArmyRecord& r, const std::string& bytes, uint32_t* left = nullptr) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }, left);
  }
};

// Generals owned by the test, listed in a record.
struct Generals {
  explicit Generals(int n) {
    for (int i = 0; i < n; ++i) {
      all.push_back(std::make_unique<CPerson>());
      // IDs start at 40, so in a set of two the second general has 41, the same ID that Fill uses
      // for the leader and in the ID list.
      all.back()->m_nID = 40 + i;
      all.back()->m_nInitialIntegrity = 50;  // in range: the reader keeps it
      std::snprintf(all.back()->m_szFullName, sizeof all.back()->m_szFullName, "General %d", i);
    }
  }
  // Only raw pointers are handed over, so this object must outlive any use of the record's list,
  // and such a record must not be cleared with true.
  void ListIn(CMultiArmyRecord& r) const {
    for (const auto& p : all) r.AddTail(p.get());
  }
  std::vector<std::unique_ptr<CPerson>> all;
};

void Fill(CMultiArmyRecord& r) {
  r.m_nNationID = 3;
  r.m_nTeam = 1;
  r.m_nColour = 17;
  r.m_nGold = 900;
  r.m_nWins = 4;
  r.m_nLosses = 2;
  r.m_nLeaderID = 41;
  r.m_nBonusGold = 120;
  r.m_bBonusGoldPending = true;
  r.m_listIDs.AddTail(41);
  r.m_listIDs.AddTail(7);
  r.m_nMark2 = 11;
}

// The fields after the person list, as versions 1, 2 and 3 write them.
std::string Tail(int version) {
  std::string s = Ints({3, 1, 17, 900, 4, 2, 41, 120}) + std::string(1, '\1');
  // The ID list is a leading 1, the count 2, then the two IDs.
  if (version >= 2) s += Ints({1, 2, 41, 7});
  if (version >= 3) s += Ints({11});
  return s;
}

// Copies the pointers, so a comparison tests that the very same objects are listed, not merely
// equal ones.
std::vector<CPerson*> Entries(const CMultiArmyRecord& r) {
  return {r.m_lstPersons.begin(), r.m_lstPersons.end()};
}

TEST_F(MultiArmyRecordTest, ANewRecordWritesItsDefaultsAndReadsThemBack) {
  CMultiArmyRecord fresh;
  const std::string bytes = BytesOf(fresh);
  // Version 3, an empty person list (1, 0), eight plain fields, the flag byte, an empty ID list
  // (1, 0) and the last mark.
  EXPECT_EQ(bytes, Ints({3, 1, 0, -1, -1, -1, -1, 0, 0, -1, 0}) + std::string(1, '\0') +
                       Ints({1, 0, -1}));

  CMultiArmyRecord r;
  // Filling the target first means the defaults checked below can only have come from the read.
  Fill(r);
  uint32_t left = 99;
  ASSERT_TRUE(Read(r, bytes, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.GetCount(), 0);
  EXPECT_TRUE(r.m_listIDs.IsEmpty());
  for (int32_t v : {r.m_nNationID, r.m_nTeam, r.m_nColour, r.m_nGold, r.m_nLeaderID, r.m_nMark2})
    EXPECT_EQ(v, -1);
  for (int32_t v : {r.m_nBonusGold, r.m_nWins, r.m_nLosses}) EXPECT_EQ(v, 0);
  EXPECT_FALSE(r.m_bBonusGoldPending);
}

TEST_F(MultiArmyRecordTest, ARecordWithGeneralsRoundTripsByteForByte) {
  Generals owned(2);
  CMultiArmyRecord r;
  Fill(r);
  owned.ListIn(r);
  const std::string bytes = BytesOf(r);
  EXPECT_EQ(bytes.substr(bytes.size() - Tail(3).size()), Tail(3));

  // The generals listed before the read are dropped, not deleted: the test still owns them and
  // reads them afterwards.
  Generals listed(1);
  CMultiArmyRecord back;
  listed.ListIn(back);
  back.m_listIDs.AddTail(99);
  ASSERT_TRUE(Read(back, bytes));
  ASSERT_EQ(back.GetCount(), 2);
  // GetNth counts from 1. The pointer differs from the original because the reader makes its own
  // generals.
  EXPECT_NE(back.GetNth(1), owned.all[0].get());
  EXPECT_STREQ(back.GetNth(2)->m_szFullName, "General 1");
  EXPECT_EQ(back.GetNth(2)->m_nID, 41);
  EXPECT_EQ(back.m_listIDs.m_lstValues, (std::list<int32_t>{41, 7}));  // replaced, not appended
  EXPECT_EQ(BytesOf(back), bytes);
  EXPECT_STREQ(listed.all[0]->m_szFullName, "General 0");
  // These generals came from the read and have no other owner, so the record has to dispose of
  // them.
  back.Clear(true);
}

// Two records listing the same generals would both hand them on: a record cannot be copied, only
// moved, and the record moved from lists nothing; the generals a reader takes are its own.
static_assert(!std::is_copy_constructible_v<CMultiArmyRecord> &&
              !std::is_copy_assignable_v<CMultiArmyRecord>);
TEST_F(MultiArmyRecordTest, ARecordIsMovedNotCopiedAndItsReaderTakesTheGenerals) {
  Generals owned(2);
  CMultiArmyRecord source;
  Fill(source);
  owned.ListIn(source);
  const std::string bytes = BytesOf(source);

  CMultiArmyRecord read;
  ASSERT_TRUE(Read(read, bytes));
  CMultiArmyRecord moved(std::move(read));
  EXPECT_EQ(read.GetCount(), 0);
  EXPECT_TRUE(read.m_listIDs.m_lstValues.empty());
  EXPECT_EQ(moved.GetCount(), 2);
  EXPECT_EQ(BytesOf(moved), bytes);
  CMultiArmyRecord assigned;
  assigned = std::move(moved);
  EXPECT_EQ(moved.GetCount(), 0);
  EXPECT_EQ(BytesOf(assigned), bytes);

  // Ownership passes to the vector, which frees the generals, so no Clear(true) is needed here.
  std::vector<std::unique_ptr<CPerson>> taken = assigned.TakeGenerals();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1]->m_nID, 41);
  EXPECT_EQ(assigned.GetCount(), 0);
}

TEST_F(MultiArmyRecordTest, OlderVersionsKeepTheFieldsTheyLack) {
  const std::string noGenerals = Ints({1, 0});
  for (int version : {1, 2, 3}) {
    CMultiArmyRecord r;
    // The 5 and the 8 below appear in no tail, so they reveal what a read left alone: version 1
    // keeps both, version 2 replaces only the list, version 3 replaces both.
    r.m_listIDs.AddTail(5);
    r.m_nMark2 = 8;
    uint32_t left = 99;
    ASSERT_TRUE(Read(r, Ints({version}) + noGenerals + Tail(version), &left)) << version;
    EXPECT_EQ(left, 0u) << version;
    EXPECT_EQ(r.m_nNationID, 3) << version;
    EXPECT_EQ(r.m_nBonusGold, 120) << version;
    EXPECT_TRUE(r.m_bBonusGoldPending) << version;
    const std::list<int32_t> ids = version == 1 ? std::list<int32_t>{5} : std::list<int32_t>{41, 7};
    EXPECT_EQ(r.m_listIDs.m_lstValues, ids) << version;
    EXPECT_EQ(r.m_nMark2, version == 3 ? 11 : 8) << version;
    // Written again, the record is version 3 with what it kept.
    EXPECT_EQ(BytesOf(r).substr(0, 4), Ints({3})) << version;
  }
}

TEST_F(MultiArmyRecordTest, UnknownVersionsAndDamagedRecordsChangeNothing) {
  g_nLogThreshold = 0;
  Generals owned(2);
  CMultiArmyRecord source;
  Fill(source);
  owned.ListIn(source);
  const std::string good = BytesOf(source);

  // Unknown versions and every cut must fail; a huge value in a plain field reads as that value,
  // so only where it is a count or version must it fail.
  std::vector<std::pair<std::string, bool>> cases;
  // Swaps the leading four-byte version for one just below the known range, one just above it and
  // a negative one.
  for (int32_t version : {0, 4, -1}) cases.push_back({Ints({version}) + good.substr(4), true});
  for (const DamagedCopy& d : MakeDamagedCopies(good, 60))
    if (d.kind != DamagedCopy::BitFlipped)
      cases.push_back({d.bytes, d.kind == DamagedCopy::Truncated});
  for (const auto& [bytes, mustFail] : cases) {
    Generals listed(1);
    CMultiArmyRecord r;
    listed.ListIn(r);
    r.m_nGold = 77;
    r.m_listIDs.AddTail(5);
    if (Read(r, bytes)) {
      EXPECT_FALSE(mustFail) << bytes.size();
      // A successful read has dropped the test's general and listed new ones, so clearing with
      // true does not touch the one owned by listed.
      r.Clear(true);
      continue;
    }
    // A failed read must leave the list, the gold and the IDs as they were, and log a message.
    EXPECT_EQ(Entries(r), std::vector<CPerson*>{listed.all[0].get()}) << bytes.size();
    EXPECT_EQ(r.m_nGold, 77) << bytes.size();
    EXPECT_EQ(r.m_listIDs.m_lstValues, std::list<int32_t>{5}) << bytes.size();
    EXPECT_NE(NewLog().find("Read - "), std::string::npos) << bytes.size();
  }
}

TEST_F(MultiArmyRecordTest, TheSampleRecordIsReadAndWrittenAgainUnchanged) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  ScopedGameFlags flags;
  GAME_SetBuildGameFlags();
  const std::string stored = m_dir.ReadAll(sampledata::kSampleMultiArmyFile);
  ASSERT_FALSE(stored.empty());
  CMultiArmyRecord r;
  {
    CFileStream fs;
    // Through the data file id the lobby and the after-battle screen open.
    ASSERT_TRUE(FILE_Open(fs, 3730, "rb"));
    ASSERT_TRUE(r.Read(fs));
    // Nothing may follow the record in the file, otherwise the byte comparison below could not
    // hold.
    EXPECT_EQ(fs.GetRemaining(), 0u);
  }
  ASSERT_EQ(r.GetCount(), sampledata::kSampleMultiArmyGenerals);
  EXPECT_EQ(r.FindById(r.m_nLeaderID), r.GetFirst());
  for (const CPerson* general : r.m_lstPersons) EXPECT_EQ(general->m_nNationID, r.m_nNationID);
  EXPECT_TRUE(r.m_bBonusGoldPending);
  EXPECT_EQ(BytesOf(r), stored);
  r.Clear(true);
}

}  // namespace
