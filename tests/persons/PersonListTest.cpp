/*
 * Checks that a person list survives being written and read back, and that its operations in
 * memory leave the expected entries and values. The record tests turn a list into bytes in the
 * fixture's directory and read them again, either as ids that wait to be linked to persons or as
 * full records from which the read creates persons. The remaining tests run on lists built by
 * hand. Ownership differs between them: a list made from Persons only points at persons the test
 * holds, while a list filled with new persons, or by reading full records, has to be emptied with
 * Clear(true).
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/io/TempFileCopy.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {
// Persons owned by the test, with ids and nations.
struct Persons {
  explicit Persons(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      all.push_back(std::make_unique<CPerson>());
      all.back()->m_nID = id;
    }
  }
  // The index starts at 0, unlike CPersonList::GetNth, which counts from 1.
  CPerson* operator[](size_t i) const { return all[i].get(); }
  // The list gets plain pointers in id-argument order and the persons stay owned by `all`, so it
  // must not be cleared with the delete flag or used after this object is gone.
  CPersonList List() const {
    CPersonList list;
    for (const auto& p : all) list.AddTail(p.get());
    return list;
  }
  std::vector<std::unique_ptr<CPerson>> all;
};

std::vector<CPerson*> Entries(const CPersonList& list) {
  return {list.m_lstPersons.begin(), list.m_lstPersons.end()};
}

// An owning list of full persons, each with a head taken.
void FillOwning(CPersonList& list, int n) {
  for (int i = 0; i < n; ++i) {
    auto* p = new CPerson();
    p->m_nID = 10 + i;
    // Nations alternate 0, 1, 0 and so on, and the ids run from 10, so neighbouring records differ
    // in their bytes.
    p->m_nNationID = i % 2;
    p->m_nInitialIntegrity = 50;  // in range: the reader keeps it
    std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Person %d", i);
    p->m_listHeadsTaken.AddTail(new CHistoryRecord());
    list.AddTail(p);
  }
}
}  // namespace

class PersonListRecordTest : public LogFileTest {
 protected:
  std::string Written(CPersonList& list, bool bIdsOnly) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs, bIdsOnly); });
  }
  // When given, `left` receives the number of bytes the read did not consume.
  bool Read(CPersonList& list, const std::string& bytes, bool bIdsOnly, uint32_t* left = nullptr) {
    return ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs, bIdsOnly); }, left);
  }
};

TEST_F(PersonListRecordTest, EmptyListsAndRefusedVersions) {
  CPersonList empty;
  for (bool ids : {true, false}) {
    // Both forms begin with two four-byte integers, the version 1 and the entry count, so an empty
    // list takes the same 8 bytes either way.
    EXPECT_EQ(Written(empty, ids), Ints({1, 0}));
    CPersonList back;
    EXPECT_TRUE(Read(back, Ints({1, 0}), ids));
    EXPECT_EQ(back.GetCount(), 0);
    EXPECT_EQ(back.GetUnresolvedCount(), 0);

    Persons one({4});
    CPersonList list = one.List();
    uint32_t left = 0;
    // Version 2 is refused as soon as it is read: 4 of the 12 bytes are consumed, 8 are left, and
    // the person already in the list stays.
    EXPECT_FALSE(Read(list, Ints({2, 1, 5}), ids, &left));
    EXPECT_EQ(left, 8u);
    EXPECT_EQ(Entries(list), std::vector<CPerson*>{one[0]});
  }
}

TEST_F(PersonListRecordTest, IdsOnlyListsLinkToTheOwningListInOrder) {
  CPersonList ids;
  EXPECT_TRUE(Read(ids, Ints({1, 3, 5, 0, 7}), true));  // 0 stands for no person
  EXPECT_EQ(ids.GetCount(), 0);
  // Of the three entries read, the 0 is dropped. Ids 5 and 7 are kept apart as unresolved, which
  // is why GetCount still gives 0.
  EXPECT_EQ(ids.GetUnresolvedCount(), 2);
  // Ids not yet linked are written too, with the count corrected to 2, so saving before linking
  // loses nobody.
  EXPECT_EQ(Written(ids, true), Ints({1, 2, 5, 7}));

  Persons owned({7, 6, 5});
  std::map<int32_t, CPerson*> byId;
  for (const auto& p : owned.all) byId[p->m_nID] = p.get();
  ids.LinkIds(byId);
  // The order comes from the ids read (5, then 7), not from the owning list (7, 6, 5), and person
  // 6 is not taken in because no id names him.
  EXPECT_EQ(Entries(ids), (std::vector<CPerson*>{owned[2], owned[0]}));
  EXPECT_EQ(ids.GetUnresolvedCount(), 0);
  EXPECT_EQ(Written(ids, true), Ints({1, 2, 5, 7}));
}

TEST_F(PersonListRecordTest, FullRecordListsRoundTripAndReadsAppend) {
  CPersonList owning;
  FillOwning(owning, 3);
  const std::string bytes = Written(owning, false);
  CPersonList back;
  // Starts at a value other than 0, so that the 0 expected below must have been set by the read.
  uint32_t left = 99;
  ASSERT_TRUE(Read(back, bytes, false, &left));
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_STREQ(back.GetNth(3)->m_szFullName, "Person 2");
  EXPECT_EQ(back.GetNth(1)->m_listHeadsTaken.GetCount(), 1);
  EXPECT_EQ(Written(back, false), bytes);
  // A second read of the same stream appends distinct persons.
  ASSERT_TRUE(Read(back, bytes, false));
  EXPECT_EQ(back.GetCount(), 6);
  // Equal ids do not make the read reuse a person: entries 1 and 4 both have id 10 but are
  // separate objects, so Clear(true) can delete each of them.
  EXPECT_NE(back.GetNth(1), back.GetNth(4));
  EXPECT_EQ(back.GetNth(4)->m_nID, 10);
  back.Clear(true);
  owning.Clear(true);
}

TEST_F(PersonListRecordTest, DamagedListsFailAndKeepNothingHalfRead) {
  // Set before the reads, because the loop below looks for their messages in the log.
  g_nLogThreshold = 0;
  CPersonList owning;
  FillOwning(owning, 2);
  const std::string good = Written(owning, false);
  owning.Clear(true);

  // Cut points over the list and its two records, a count beyond the bytes, a bad record.
  std::vector<std::string> bad;
  // The first cut at 4 leaves the version alone. The step is always larger than a 97th of the
  // size, so there are at most 97 cuts however long the records grow: 970 bytes give a step of 11.
  for (size_t cut = 4; cut < good.size(); cut += good.size() / 97 + 1)
    bad.push_back(good.substr(0, cut));
  // The steps above may miss the last byte, so the cut just before it is added by itself.
  bad.push_back(good.substr(0, good.size() - 1));
  std::string hugeCount = good;
  // Offset 4 is the count, after the version at 0. Offset 8, changed further down, is the version
  // of the first person's record.
  hugeCount.replace(4, 4, Ints({0x7fffffff}));
  bad.push_back(hugeCount);
  std::string badVersion = good;
  badVersion.replace(8, 4, Ints({PERSON_EARLIER_BUILD_RECORD_VERSION + 1}));
  bad.push_back(badVersion);
  for (const std::string& bytes : bad) {
    Persons kept({1});
    // The list starts with one person, so a failed read has to show both that it added nothing and
    // that it removed nothing.
    CPersonList list = kept.List();
    EXPECT_FALSE(Read(list, bytes, false)) << bytes.size();
    EXPECT_EQ(Entries(list), std::vector<CPerson*>{kept[0]}) << bytes.size();
    EXPECT_NE(NewLog().find("CPersonList::Read - "), std::string::npos) << bytes.size();
  }
  CPersonList ids;
  // The count promises three ids but only two follow, and not even those two may stay behind as
  // unresolved.
  EXPECT_FALSE(Read(ids, Ints({1, 3, 5, 6}), true));
  EXPECT_EQ(ids.GetUnresolvedCount(), 0);
}

TEST_F(PersonListRecordTest, AListThatCannotBeReadNamesTheItem) {
  g_nLogThreshold = 0;
  const struct {
    std::string bytes;
    bool ids;
    const char* logged;
  } cases[] = {
      // Ids are as long as the least an entry takes: a list of ids cut short fails at its count.
      {Ints({1, 3, 5, 6}), true, "list of ids cannot be read at its count\n"},
      {Ints({1, -1}), false, "list of persons cannot be read at its count\n"},
      {Ints({1, 1, PERSON_RECORD_VERSION, 7}), false,
       "list of persons cannot be read at its person\n"},
  };
  for (const auto& c : cases) {
    Persons kept({1});
    CPersonList list = kept.List();
    // The result is dropped on purpose: it takes away what was logged earlier, so the search below
    // sees this read's messages only.
    NewLog();
    EXPECT_FALSE(Read(list, c.bytes, c.ids)) << c.logged;
    EXPECT_NE(NewLog().find(c.logged), std::string::npos) << c.logged;
    EXPECT_EQ(Entries(list), std::vector<CPerson*>{kept[0]}) << c.logged;
    EXPECT_EQ(list.GetUnresolvedCount(), 0) << c.logged;
  }
}

TEST_F(PersonListRecordTest, CopiesThroughTemporaryFilesLeaveNoFileBehind) {
  CPersonList owning;
  FillOwning(owning, 2);
  // Taken before the size, save and load calls, whose temporary files advance the counter. Another
  // such call placed before the later check would change the difference it expects.
  const int before = TempFile_NextNumber();
  const int size = owning.GetSerializedSize();
  // The buffer is allocated from this size, so it has to match the written bytes exactly.
  EXPECT_EQ(size, static_cast<int>(Written(owning, false).size()));
  std::vector<char> buffer(static_cast<size_t>(size));
  owning.SaveToBuffer(buffer.data(), size);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), Written(owning, false));

  CPersonList copy;
  EXPECT_TRUE(copy.LoadFromBuffer(buffer.data(), size));
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(Written(copy, false), Written(owning, false));
  // Each copy took a number of its own from the one counter.
  EXPECT_EQ(TempFile_NextNumber(), before + 4);
  // Only the files the test wrote itself are left.
  for (const std::string& name : m_dir.List())
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

  // A damaged buffer adds nothing.
  EXPECT_FALSE(copy.LoadFromBuffer(buffer.data(), size / 2));
  // Half of the buffer could hold a whole first person, yet none is added: loading is all or
  // nothing.
  EXPECT_EQ(copy.GetCount(), 2);
  copy.Clear(true);
  owning.Clear(true);
}

TEST(PersonListTest, AddingRemovingAndCombining) {
  Persons p({1, 2, 3});
  CPersonList list;
  list.AddTail(p[1]);
  list.AddHead(p[0]);
  list.AddTail(nullptr);
  EXPECT_EQ(Entries(list), (std::vector<CPerson*>{p[0], p[1]}));
  list.m_lstPersons.push_back(nullptr);  // a null entry left by someone else
  list.AddHead(nullptr);                 // takes it out and adds nothing
  EXPECT_EQ(Entries(list), (std::vector<CPerson*>{p[0], p[1]}));

  // The source is the list being changed, so its two entries must be taken as they stood at the
  // call. The result is four entries, with the copy in its original order.
  list.PrependCopyOf(&list);
  EXPECT_EQ(Entries(list), (std::vector<CPerson*>{p[0], p[1], p[0], p[1]}));
  EXPECT_TRUE(list.HasDuplicateIds());
  list.RemoveDuplicateIds();
  EXPECT_EQ(Entries(list), (std::vector<CPerson*>{p[0], p[1]}));
  EXPECT_FALSE(list.HasDuplicateIds());

  CPersonList other;
  other.AddTail(p[2]);
  list.AppendList(&other);
  list.AppendList(nullptr);
  EXPECT_EQ(Entries(list), (std::vector<CPerson*>{p[0], p[1], p[2]}));
  // Assign replaces the content, so the p[2] that `other` held does not appear twice, and
  // assigning null empties the list. AppendList with null, by contrast, changes nothing.
  other.Assign(&list);
  EXPECT_EQ(Entries(other), Entries(list));
  other.Assign(nullptr);
  EXPECT_EQ(other.GetCount(), 0);

  EXPECT_EQ(list.PopFront(), p[0]);
  EXPECT_EQ(other.PopFront(), nullptr);

  // Removing with the delete flag a person held twice: both entries go, the person once.
  auto* owned = new CPerson();
  list.AddTail(owned);
  list.AddHead(owned);
  // The test has no delete of its own for this person, since the flag makes the list free him.
  list.RemovePerson(owned, true);
  EXPECT_EQ(Entries(list), (std::vector<CPerson*>{p[1], p[2]}));
}

TEST(PersonListTest, LookUpsAndCounts) {
  Persons p({5, 9, 3});
  p[0]->m_nNationID = 1;
  p[1]->m_nNationID = 2;
  p[2]->m_nNationID = 1;
  p[2]->m_bAlive = false;
  p[1]->m_nBusyTurns = 2;
  CPersonList list = p.List();
  EXPECT_EQ(list.FindById(9), p[1]);
  EXPECT_EQ(list.FindById(4), nullptr);
  EXPECT_EQ(list.GetNth(1), p[0]);
  EXPECT_EQ(list.GetNth(3), p[2]);
  EXPECT_EQ(list.GetNth(4), nullptr);
  EXPECT_EQ(list.GetNth(0), nullptr);
  // A nation of -1 means persons of any nation. Nation 1 has ids 5 and 3, so 5 is the highest, and
  // a nation without persons gives 0.
  EXPECT_EQ(list.GetHighestPersonID(-1), 9);
  EXPECT_EQ(list.GetHighestPersonID(1), 5);
  EXPECT_EQ(list.GetHighestPersonID(7), 0);
  EXPECT_EQ(CPersonList().GetHighestPersonID(-1), 0);
  // The second flag has no effect alone: all 3 are counted although p[1] is busy. The first flag
  // leaves out the dead p[2], giving 2, and with both set the busy p[1] goes as well, leaving
  // p[0].
  EXPECT_EQ(list.GetCount(false, true), 3);
  EXPECT_EQ(list.GetCount(true, false), 2);
  EXPECT_EQ(list.GetCount(true, true), 1);

  p[1]->m_nVirtue = 80;
  p[2]->m_nVirtue = 80;
  // p[1] and p[2] tie at 80, and the one returned is both the earlier entry and the living one.
  EXPECT_EQ(list.FindMostVirtuous(), p[1]);
  EXPECT_EQ(CPersonList().FindMostVirtuous(), nullptr);
}

TEST(PersonListTest, RandomPersonsAmongValidIds) {
  CPersonList empty;
  EXPECT_EQ(empty.GetRandomPerson(), nullptr);

  Persons lone({-1});
  CPersonList one = lone.List();
  EXPECT_EQ(one.GetRandomPerson(), lone[0]);  // a list of one, whatever its id

  // No valid id: null, and no draw is made.
  Persons invalid({-1, -1, -1});
  CPersonList none = invalid.List();
  SeedRandomStream(0, 31);
  EXPECT_EQ(none.GetRandomPerson(), nullptr);
  // The state is still the seed, so the missing valid id was noticed before drawing. Redrawing at
  // each -1 would otherwise never end here.
  EXPECT_EQ(GetRandomStream(0).GetState(), 31u);

  // One valid person among invalid ones is always the one drawn; the draws are uniform indexes
  // on stream 0, drawn again at an id of -1.
  Persons mixed({-1, 8, -1});
  CPersonList list = mixed.List();
  // The loop replays the expected draws from the same seed until index 1, the valid person, comes
  // up. Comparing the stream states afterwards reveals an extra draw, a missing one or another
  // stream.
  SeedRandomStream(0, 99);
  int drawsNeeded = 0;
  for (;;) {
    ++drawsNeeded;
    if (RandomInt(0, 2, 0, __FILE__, __LINE__) == 1) break;
  }
  const uint32_t after = GetRandomStream(0).GetState();
  SeedRandomStream(0, 99);
  EXPECT_EQ(list.GetRandomPerson(), mixed[1]);
  EXPECT_EQ(GetRandomStream(0).GetState(), after) << drawsNeeded;
}

TEST(PersonListTest, EveryMemberOperations) {
  Persons p({1, 2, 3});
  CPersonList list = p.List();
  p[0]->m_nIntegrity = 33;
  list.ResetInitialIntegrity();
  EXPECT_EQ(p[0]->m_nInitialIntegrity, 33);

  p[1]->m_tableRatings.m_nRatingA = 77;
  p[1]->m_tableSkills.m_nUnitSkill5 = 66;
  list.SaveRatingTables();
  EXPECT_EQ(p[1]->m_tableRatingsSaved.m_nRatingA, 77);
  EXPECT_EQ(p[1]->m_tableSkillsSaved.m_nUnitSkill5, 66);

  p[0]->m_nAmbition = 80;
  p[0]->m_nBoldness = 30;
  p[1]->m_nAmbition = 20;
  p[2]->m_nAmbition = 50;
  p[2]->m_dwPersonality = 0x200;
  // Ambition 80 sets bit 0x100 and 20 sets 0x200, while 50 sets neither, so p[2] shows whether an
  // old bit survives. The boldness factor is the boldness divided by 100.
  list.UpdatePersonalityBits();
  EXPECT_EQ(p[0]->m_dwPersonality, 0x100u);
  EXPECT_FLOAT_EQ(p[0]->m_fBoldnessFactor, 0.3f);
  EXPECT_EQ(p[1]->m_dwPersonality, 0x200u);
  EXPECT_EQ(p[2]->m_dwPersonality, 0x200u);  // no bit is cleared

  // Followers: the leader who followed one of them follows no one any more.
  p[1]->m_nNationID = 4;
  p[1]->m_nSuperiorID = 3;
  // p[1] has id 2 and begins as a follower of id 3. Afterwards the others carry his id, pointer
  // and nation, and his own superior becomes -1, so no circle of superiors remains.
  EXPECT_EQ(list.MakeFollowersOf(p[1]), p[1]);
  EXPECT_EQ(p[0]->m_nSuperiorID, 2);
  EXPECT_EQ(p[2]->m_pSuperior, p[1]);
  EXPECT_EQ(p[2]->m_nNationID, 4);
  EXPECT_EQ(p[1]->m_nSuperiorID, -1);
  EXPECT_EQ(CPersonList().MakeFollowersOf(nullptr), nullptr);
  // Without a given leader the first entry is chosen, and an empty list has none to offer.
  EXPECT_EQ(list.MakeFollowersOf(nullptr), p[0]);

  // Own troops of those who may lead them.
  const int32_t troops[] = {10, 20, 40};
  for (int i = 0; i < 3; ++i) {
    p[i]->m_nTroopCount = troops[i];
    p[i]->m_nTroopType = 2;
    p[i]->m_nRiflemanLimit = i + 1;
    p[i]->m_nCavalryLimit = 10 * (i + 1);
  }
  p[1]->m_nCommandRating = 200;  // not above 200
  p[2]->m_nBusyTurns = 1;
  // p[1] is left out because of his rating of 200, so the sum is 10 + 40. The flag also leaves out
  // the busy p[2], which leaves 10.
  EXPECT_EQ(list.SumOwnTroopCounts(false), 50);
  EXPECT_EQ(list.SumOwnTroopCounts(true), 10);
  EXPECT_EQ(list.SumTroopCountOfType(2, false), 50);
  EXPECT_EQ(list.SumTroopCountOfType(1, false), 0);
  // The limits count the busy p[2] but not p[1]: 1 + 3 here, and 10 + 30 for the cavalry.
  EXPECT_EQ(list.SumRiflemanLimits(), 4);
  EXPECT_EQ(list.SumCavalryLimits(), 40);
}
