// The small records a nation is built from: int sets, cause/effect lists, history records and
// lists, the government and the joint-attack record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "nations/CauseEffectList.h"
#include "nations/Government.h"
#include "nations/HistoryList.h"
#include "nations/IntSet.h"
#include "nations/JointAttackInfo.h"
#include "nations/Nation.h"
#include "nations/NationalIntelligence.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

// The fixture supplies m_dir, the working directory that WrittenBytes and ReadFromBytes use. Tests
// that need no files use plain TEST under other suite names, since GoogleTest does not allow one
// suite to mix fixtures.
class NationRecordsTest : public WorkDirTest {};

// Appends a date as it is stored: six ints, 24 bytes, starting with a 2 ahead of the year.
// Returning the builder lets calls be chained.
ByteBuilder& Date(ByteBuilder& b, int32_t year, int32_t month) {
  return b.I32(2).I32(year).I32(month).I32(1).I32(0).I32(0);
}

TEST_F(NationRecordsTest, IntSetStoresAscendingAndReadsBothVersions) {
  CIntSet set;
  for (int32_t v : {7, 3, 5}) set.Insert(v);
  set.Insert(3);
  // The stored form is version 2, the count, then the values in ascending order. The second 3 left
  // no trace, so the count is 3.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { set.Write(fs); }), Ints({2, 3, 3, 5, 7}));

  // The first int is the version and the second the count. Version 2 input need not be sorted,
  // version 3 is refused, and a count is checked against the bytes that remain. 0x7fffffff matters
  // because multiplying it by four overflows 32 bits, so a careless size check could let it pass.
  struct Case {
    std::string bytes;
    bool ok;
    int count;
  } cases[] = {
      {Ints({1, 3, 7, 3, 7}), true, 2},  // a value stored twice is held once
      {Ints({2, 2, 4, 1}), true, 2},        {Ints({3, 1, 4}), false, 0},
      {Ints({2, 5, 4}), false, 0},  // count beyond the bytes left
      {Ints({2, 0x7fffffff, 4}), false, 0},
  };
  for (const Case& c : cases) {
    CIntSet read;
    read.Insert(99);  // reading first empties the set
    EXPECT_EQ(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return read.Read(fs); }), c.ok);
    // A failed read leaves the set empty; neither the old content nor a part of the new one
    // survives.
    EXPECT_EQ(read.GetCount(), c.count);
    EXPECT_FALSE(read.Contains(99));
  }
}

TEST_F(NationRecordsTest, CauseEffectIdsDatesAndRoundTrip) {
  CCauseEffectList list;
  // Months count from zero, so 2 is March.
  const CDate jan(1560, 0, 1, 0, 0), feb(1560, 1, 1, 0, 0), mar(1560, 2, 1, 0, 0);
  list.AddRecord(4, 9, 2, -5, jan, jan);
  EXPECT_EQ(list.m_lstRecords.back()->m_nID, 1);
  // Ids are overwritten to put the largest one away from the end of the list. With 4 and then 2
  // stored, the third record gets 5: the new id is the maximum plus one, not the last id plus one.
  list.m_lstRecords.back()->m_nID = 4;
  list.AddRecord(8, 9, 2, 3, feb, feb);
  list.m_lstRecords.back()->m_nID = 2;
  list.AddRecord(8, 10, 2, 7, mar, mar);
  EXPECT_EQ(list.m_lstRecords.back()->m_nID, 5);

  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  // Eight bytes of list head, then 72 a record: six ints and two dates of 24 bytes each.
  EXPECT_EQ(bytes.size(), 8u + 3 * 72);
  CCauseEffectList read;
  // Two records are present before the read, which appends its three to them, hence the count of
  // 5. This differs from the int set, which empties itself first.
  read.AddRecord(1, 1, 1, 1, jan, jan);
  read.AddRecord(1, 1, 1, 1, jan, jan);
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  ASSERT_EQ(read.GetCount(), 5);
  EXPECT_EQ(read.m_lstRecords.back()->m_nDelta, 7);
  EXPECT_EQ(read.m_lstRecords.back()->m_dateSecond.m_nMonth, 2);

  // A record of another version fails the list, which then appends nothing.
  std::string bad = bytes;
  // Skipping the list head and one record lands on the version of the second record. The first has
  // been read in full by then, so the empty result shows that records are handed to the list only
  // after all of them have succeeded.
  bad[8 + 72] = 3;
  CCauseEffectList refused;
  EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return refused.Read(fs); }));
  EXPECT_EQ(refused.GetCount(), 0);

  // The limit itself is excluded from removal: only the January record lies before February.
  list.RemoveRecordsBefore(feb);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.m_lstRecords.front()->m_date.m_nMonth, 1);  // the same date stays
}

TEST_F(NationRecordsTest, HistoryRecordVersions) {
  CHistoryRecord full;
  full.m_nID = 3;
  full.m_nNationID = 9;
  // The last cells of the figures and of the table are filled, where a wrong row or column count
  // would show first.
  full.m_anFigures[21] = 22;
  full.m_aanTable[36][2] = 111;
  full.m_wstrShortName.Assign(u"Kato");
  full.m_strPortrait = "kato.bmp";
  full.m_nFallenPersonID = 77;
  const std::string v7 = WrittenBytes(m_dir, [&](CFileStream& fs) { full.Write(fs); });
  CHistoryRecord back;
  ASSERT_TRUE(ReadFromBytes(m_dir, v7, [&](CFileStream& fs) { return back.Read(fs); }));
  // Comparing a second write with the first covers the fields that no line here names, as far as
  // they are stored.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), v7);

  // Builds the part the tested versions share: version, three ids, two dates and the figures 1, 2,
  // 3 and so on. The caller appends the table and whatever else its version holds.
  auto head = [](int32_t version) {
    ByteBuilder b;
    b.I32(version).I32(5).I32(6).I32(7);
    Date(b, 1555, 3);
    Date(b, 1560, 4);
    for (int i = 0; i < HISTORY_FIGURE_COUNT; ++i) b.I32(i + 1);
    return b;
  };
  ByteBuilder v3 = head(3);
  // Version 3 has 36 rows of three, one row fewer than the current table. Its last value, 1000 +
  // 107, must land in row 35, column 2, while row 36 and the short name keep their defaults.
  for (int i = 0; i < 108; ++i) v3.I32(1000 + i);
  CHistoryRecord r3;
  // Starting at 1 makes sure that the 0 checked below was put there by the read, which must use up
  // every byte.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, v3.Str(), [&](CFileStream& fs) { return r3.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r3.m_anFigures[21], 22);
  EXPECT_EQ(r3.m_aanTable[35][2], 1107);
  EXPECT_EQ(r3.m_aanTable[36][0], 0);
  EXPECT_EQ(r3.m_wstrShortName.GetLength(), 0);
  EXPECT_EQ(r3.m_dateEnd.m_nYear, 1560);

  ByteBuilder v5 = head(5);
  // Version 5 has all 37 rows, 111 values, followed by 224 further bytes that must be consumed
  // too.
  for (int i = 0; i < 111; ++i) v5.I32(i);
  v5.Bytes(std::string(224, 'z'));
  CHistoryRecord r5;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, v5.Str(), [&](CFileStream& fs) { return r5.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  // 46 is what the loop stored at row 15, column 1, so for this version the ranking value agrees
  // with a table cell and not with the trailing bytes.
  EXPECT_EQ(r5.m_nRankingValue, 46);

  // One version below and one above the accepted range; 7 is the version written today.
  for (int32_t version : {1, 8}) {
    CHistoryRecord r;
    EXPECT_FALSE(
        ReadFromBytes(m_dir, head(version).Str(), [&](CFileStream& fs) { return r.Read(fs); }));
  }
}

TEST_F(NationRecordsTest, HistoryListLooksUpSortsAndLinks) {
  CHistoryList list;
  const int32_t values[] = {5, -1, 7};
  for (int i = 0; i < 3; ++i) {
    auto* p = new CHistoryRecord;
    // Ids 0, 3 and 6 differ from the positions, so an index mistaken for an id would be noticed.
    p->m_nID = i * 3;
    p->m_nNationID = 4;
    p->m_nRankingValue = values[i];
    list.AddTail(p);
  }
  // No record has nation id -1, yet one is found: -1 stands for any nation. The 5 below matches no
  // nation id and finds nothing.
  EXPECT_EQ(list.FindLatest(-1), list.m_lstRecords.front());  // equal dates: the earlier
  EXPECT_EQ(list.FindLatest(5), nullptr);
  EXPECT_EQ(list.GetMaxID(), 6);
  list.SortByValueDescending();
  std::vector<int32_t> order;
  for (const CHistoryRecord* p : list.m_lstRecords) order.push_back(p->m_nRankingValue);
  EXPECT_EQ(order, (std::vector<int32_t>{7, 5, -1}));
  list.SortByValueAscending();
  EXPECT_EQ(list.m_lstRecords.front()->m_nRankingValue, -1);

  // Full round trip, then ids that link through a map lacking one id.
  const std::string full = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs, false); });
  // False stores whole records, true only their ids. Reading with the other setting would
  // misinterpret the bytes.
  CHistoryList copy;
  ASSERT_TRUE(ReadFromBytes(m_dir, full, [&](CFileStream& fs) { return copy.Read(fs, false); }));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { copy.Write(fs, false); }), full);
  copy.Clear(true);

  const std::string ids = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs, true); });
  // Version 1, a count of 3, then the ids of the values -1, 5 and 7.
  EXPECT_EQ(ids, Ints({1, 3, 3, 0, 6}));  // in the ascending order of their values
  CHistoryList refs;
  ASSERT_TRUE(ReadFromBytes(m_dir, ids, [&](CFileStream& fs) { return refs.Read(fs, true); }));
  CHistoryIDMap map;
  for (CHistoryRecord* p : list.m_lstRecords)
    if (p->m_nID != 3) map[p->m_nID] = p;
  // An id missing from the map becomes a null entry in its old place. The count stays 3, so
  // whoever walks a linked list must expect nulls.
  refs.ConvertLinkIDsToRealPointers(map);
  ASSERT_EQ(refs.GetCount(), 3);
  EXPECT_EQ(refs.m_lstRecords.front(), nullptr);
  EXPECT_EQ(refs.m_lstRecords.back()->m_nID, 6);
  // After linking, refs points at these same records, so only this list is cleared with true. An
  // empty list reports -1 as its largest id.
  list.Clear(true);
  EXPECT_EQ(list.GetMaxID(), -1);
}

// The rows repeat one name, one year, one value and one nation name. Keeping ties in order means
// that a descending sort is not the ascending one reversed: by name they give 3, 0, 2, 1 and 1, 0,
// 2, 3.
TEST(HistoryList, HeadsCutSortsKeepEqualKeysInOrder) {
  // Records a..d: name, date (year), ranking value, nation name.
  struct Row {
    const char16_t* name;
    int32_t year, value;
    const char* text;
  } rows[] = {{u"Bo", 1560, 3, "West"},
              {u"Al", 1558, 9, "East"},
              {u"Bo", 1561, 3, "east"},
              {u"Cy", 1558, 1, "East"}};
  CHistoryList list;
  for (int i = 0; i < 4; ++i) {
    auto* p = new CHistoryRecord;
    p->m_nID = i;
    p->m_wstrShortName.Assign(rows[i].name);
    p->m_dateRecord = CDate(rows[i].year, 0, 1, 0, 0);
    p->m_nRankingValue = rows[i].value;
    p->m_strNationName = rows[i].text;
    list.AddTail(p);
  }
  struct Case {
    void (CHistoryList::*sort)();
    std::vector<int32_t> ids;
  } cases[] = {
      {&CHistoryList::SortByNameAscending, {1, 0, 2, 3}},
      {&CHistoryList::SortByNameDescending, {3, 0, 2, 1}},
      {&CHistoryList::SortByDateAscending, {1, 3, 0, 2}},
      {&CHistoryList::SortByDateDescending, {2, 0, 1, 3}},
      {&CHistoryList::SortByValueAscending, {3, 0, 2, 1}},
      {&CHistoryList::SortByValueDescending, {1, 0, 2, 3}},
      {&CHistoryList::SortByTextAscending, {1, 3, 0, 2}},  // byte order: capitals first
      {&CHistoryList::SortByTextDescending, {2, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    // Every sort starts from the id order, so equal keys show that they keep it.
    list.m_lstRecords.sort(
        [](const CHistoryRecord* a, const CHistoryRecord* b) { return a->m_nID < b->m_nID; });
    (list.*c.sort)();
    std::vector<int32_t> ids;
    for (const CHistoryRecord* p : list.m_lstRecords) ids.push_back(p->m_nID);
    EXPECT_EQ(ids, c.ids);
  }
  list.Clear(true);
}

TEST_F(NationRecordsTest, GovernmentRoundTripAndLink) {
  CNation nation(12), other(13);
  CGovernment gov;
  EXPECT_EQ(gov.m_anPosts[47], GOVERNMENT_POST_CLOSED);
  gov.SetNation(nullptr);
  EXPECT_EQ(gov.m_nNationID, -1);
  gov.SetNation(&nation);
  gov.m_anPosts[0] = 501;
  gov.m_anPosts[28] = GOVERNMENT_POST_OPEN;
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { gov.Write(fs); });
  // Version, nation id, pointer id and 48 posts make 51 ints.
  EXPECT_EQ(bytes.size(), 4u * 51);
  CGovernment read;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(read.m_anPosts[0], 501);
  EXPECT_EQ(read.m_anPosts[28], GOVERNMENT_POST_OPEN);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), bytes);
  // Reading restores only ids; the nation pointer is set here through the map.
  read.ConvertLinkIDsToRealPointers({{12, &nation}});
  EXPECT_EQ(read.m_pNation, &nation);
  // A stored pointer id that names a nation of another id links to nothing.
  CGovernment wrong;
  // Both 12 and 13 are in the map below, so the null pointer comes from the two ids disagreeing
  // and not from a failed lookup.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({1, 12, 13}) + std::string(48 * 4, '\0'),
                            [&](CFileStream& fs) { return wrong.Read(fs); }));
  wrong.ConvertLinkIDsToRealPointers({{12, &nation}, {13, &other}});
  EXPECT_EQ(wrong.m_pNation, nullptr);
  CGovernment unknown;
  EXPECT_FALSE(
      ReadFromBytes(m_dir, Ints({2, 12, 12}), [&](CFileStream& fs) { return unknown.Read(fs); }));
}

TEST(JointAttackInfo, ResetMakesItIdle) {
  CJointAttackInfo info;
  info.m_nLeaderNationID = 3;
  info.m_nTargetNationID = 4;
  info.m_listMemberNationIDs.AddTail(5);
  info.m_nRemainingDuration = 12;
  info.m_date = CDate(1560, 5, 3, 0, 0);
  // Reset writes -1 to the ids and the duration, empties the member list and moves the date back
  // to year 1, month 0, so nothing of the old attack can pass for a new one.
  info.Reset();
  EXPECT_FALSE(info.IsActive());
  EXPECT_EQ(info.m_nTargetNationID, -1);
  EXPECT_TRUE(info.m_listMemberNationIDs.IsEmpty());
  EXPECT_EQ(info.m_nRemainingDuration, -1);
  EXPECT_EQ(info.m_date.m_nMonth, 0);
  EXPECT_EQ(info.m_date.m_nYear, 1);
}

TEST_F(NationRecordsTest, IntelligenceKeepsOAndPOnResetAndStoresItsTable) {
  CNationalIntelligence intel;
  intel.m_nValueO = 8;
  intel.m_nValueP = 9;
  intel.m_nTargetNationID = 4;
  intel.m_nWeakestFigure = 3;
  intel.Reset();
  EXPECT_EQ(intel.m_nValueO, 8);
  EXPECT_EQ(intel.m_nValueP, 9);
  EXPECT_EQ(intel.m_nTargetNationID, -1);
  // Both weakest fields share this marker, unlike the target nation, which goes back to -1.
  EXPECT_EQ(intel.m_nWeakestFigure, INTELLIGENCE_NO_FIGURE);
  EXPECT_EQ(intel.m_nWeakestNationID, INTELLIGENCE_NO_FIGURE);

  // Row times ten plus column makes each cell tell its place: cell [4][6] holds 46, and swapped
  // indices would show at once.
  for (int row = 0; row < INTELLIGENCE_FIGURE_ROWS; ++row)
    for (int col = 0; col < INTELLIGENCE_FIGURE_COLUMNS; ++col)
      intel.m_aanFigures[row][col] = row * 10 + col;
  intel.m_nValueE = 6;
  intel.m_dwProblemFlags = 0x80000003u;
  // Only an id goes in, not an army: the current version stores army lists by id.
  intel.m_listEnemyArmies.m_listLinkIDs.AddTail(14);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { intel.Write(fs); });
  // The table is stored column by column: row 1 of column 5 is the 5th value of column 5.
  EXPECT_EQ(bytes.substr(4 * (1 + 1 + 9 + 14 + 5 * 5), 4), Ints({5}));
  CNationalIntelligence read;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(read.m_aanFigures[0][5], 5);
  EXPECT_EQ(read.m_aanFigures[4][6], 46);
  EXPECT_EQ(read.m_nValueO, 8);
  EXPECT_EQ(read.m_dwProblemFlags, 0x80000003u);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), bytes);

  // Version 1 carried copies of the armies: they are read and dropped.
  CWorldArmy army;
  army.m_nID = 3;
  // False writes the complete army, as version 1 had it, and not just its id.
  const std::string armyList = WrittenBytes(m_dir, [&](CFileStream& fs) {
    CWorldArmyList l;
    l.Add(&army);
    l.Write(fs, false);
  });
  // Version 1 equals the current layout up to the end of the table, whose 5 rows of 7 columns are
  // the 35. Three full army lists follow, and all must be read to leave no bytes over.
  std::string v1 =
      Ints({1}) + bytes.substr(4, 4 * (1 + 9 + 14 + 35)) + armyList + armyList + armyList;
  CNationalIntelligence old;
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, v1, [&](CFileStream& fs) { return old.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(old.m_listAllArmies.GetCount() + old.m_listAllArmies.m_listLinkIDs.GetCount(), 0);
}

TEST_F(NationRecordsTest, NationHistoryVersionThreeAndFriendshipSums) {
  ByteBuilder b;
  b.Bytes(WrittenBytes(m_dir, [&](CFileStream& fs) {
    CHistoryRecord r;
    r.Write(fs);
  }));
  // After the history record come version 3 and four int lists, each as version 1, count 1 and one
  // value. The distinct values 11 to 14 reveal the order in which the lists are read.
  b.I32(3).I32(1).I32(1).I32(11).I32(1).I32(1).I32(12).I32(1).I32(1).I32(13).I32(1).I32(1).I32(14);
  CNationHistoryRecord h;
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, b.Str(), [&](CFileStream& fs) { return h.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(h.m_listA.GetFirst(), 11);
  EXPECT_EQ(h.m_listOffers.GetFirst(), 12);
  EXPECT_EQ(h.m_listB.GetFirst(), 13);
  EXPECT_EQ(h.m_listPeace.GetFirst(), 14);
  EXPECT_TRUE(h.m_listBrokenMilitaryTreaties.IsEmpty());
  EXPECT_EQ(h.m_listCauseEffects.GetCount(), 0);
  EXPECT_TRUE(h.m_listWarDeclarations.IsEmpty());

  const CDate d(1560, 0, 1, 0, 0);
  h.m_listCauseEffects.AddRecord(4, 9, 1, -5, d, d);
  h.m_listCauseEffects.AddRecord(8, 9, 1, 3, d, d);
  h.m_listCauseEffects.AddRecord(4, 8, 1, 100, d, d);
  // The first argument is a mask of causes, the second the other nation: -5 + 3 = -2. The 100
  // belongs to nation 8 and stays out.
  EXPECT_EQ(h.SumFriendshipChanges(4 | 8, 9), -2);
  EXPECT_EQ(h.SumFriendshipChanges(4, 9), -5);
  // A filled list makes the round trip cover a field that version 3 leaves empty.
  h.m_listWarDeclarations.AddTail(9);
  const std::string v7 = WrittenBytes(m_dir, [&](CFileStream& fs) { h.Write(fs); });
  CNationHistoryRecord back;
  ASSERT_TRUE(ReadFromBytes(m_dir, v7, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), v7);
  // With three bytes gone everything up to the tail is intact, so the failure has to be noticed at
  // the very end.
  CNationHistoryRecord cut;
  EXPECT_FALSE(ReadFromBytes(m_dir, v7.substr(0, v7.size() - 3),
                             [&](CFileStream& fs) { return cut.Read(fs); }));
}

}  // namespace
