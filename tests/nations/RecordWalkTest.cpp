// The stored records that are read, written and described by one walk over their items: each
// round-trips into a fresh object byte for byte, refuses every cut-short copy of itself, and
// (where its reader promises it) leaves the caller's object as it was when it refuses one.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "campaign/State.h"
#include "campaign/StateList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/MapRecord.h"
#include "foundation/strings/StringList.h"
#include "nations/CauseEffectList.h"
#include "nations/EventRecord.h"
#include "nations/EventRegistry.h"
#include "nations/HistoryList.h"
#include "nations/IntSet.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/PersonIDRecord.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "nations/WrldAnimatedObj.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "persons/Treaty.h"
#include "persons/TreatyList.h"
#include "sampledata/EventFiles.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/records/BattleEndConditions.h"

namespace {

// What the fixture needs of a record kind: a filled record, an empty one, and its reader and
// writer. kKeepsOnFailure: a refused read leaves the record as it was (lists append only whole).
template <class T>
struct SWalkCase;

// Each specialisation supplies what the typed tests use: Fresh, Filled, Read, Write and
// kKeepsOnFailure. Records are handed out by unique_ptr, so a case needs no copyable or movable
// type.
template <>
struct SWalkCase<CEventDefinition> {
  using Record = CEventDefinition;
  // With false, the cut-short and huge-count tests still demand a refusal but do not compare the
  // target's bytes afterwards.
  static constexpr bool kKeepsOnFailure = false;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    p->m_nID = 12;
    p->m_nSecondWord = 3;
    p->m_strName.AssignText("offer");
    // Ten different values, 100 to 109, so a reader that shifts or swaps words writes other bytes
    // when the record is stored again.
    for (int i = 0; i < 10; ++i) p->m_anWords[i] = 100 + i;
    p->m_anTriggerActions[0] = 7;
    p->m_nOptionCount = 2;
    p->m_aanOptionActions[1][2] = 9;
    p->m_strMainMessage.AssignText("[N1] offers a treaty.");
    p->m_strMandatoryMessage.AssignText("must");
    p->m_astrOptionTexts[1].AssignText("No.");
    p->m_astrOptionResults[2].AssignText("Refused.");
    p->m_anMoreWords[4] = 44;
    p->m_astrMoreTexts[3].AssignText("more");
    p->m_bHasOptions = true;
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CEventDataRecord> {
  using Record = CEventDataRecord;
  static constexpr bool kKeepsOnFailure = false;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    p->m_nID = 4;
    p->m_strFirstText.AssignText("first");
    // The tests compare stored bytes, not numbers with a tolerance, so the three reals must come
    // back bit for bit. 1.25 and -2.5 are exact in binary and 1e-3 is not, which also catches a
    // trip through a narrower type.
    p->m_dFirstReal = 1.25;
    p->m_anWords[9] = 19;
    p->m_dSecondReal = -2.5;
    p->m_dThirdReal = 1e-3;
    for (int i = 0; i < 4; ++i) p->m_anMoreWords[i] = 30 + i;
    p->m_strSecondText.AssignText("second");
    p->m_nWord5 = 55;
    p->m_nWord6 = 66;
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CEventRecord> {
  using Record = CEventRecord;
  // The database reader empties the database on a refusal instead.
  static constexpr bool kKeepsOnFailure = false;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    sampledata::FillSampleEventDatabase(*p);
    // Set after the sample fill, so the definition list's own word holds 17 whatever the sample
    // data left there.
    p->m_listDefinitions.m_nListWord = 17;
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CLongToActionFnInfoMap> {
  using Record = CLongToActionFnInfoMap;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    CActionFnInfo info;
    info.m_nID = 31;
    info.m_strName.AssignText("GiveCastle");
    info.m_abyFlags[0] = 1;
    // The first and the last flag are set, so a walk that stops one short of EVENT_FN_FLAG_COUNT
    // loses the 2.
    info.m_abyFlags[EVENT_FN_FLAG_COUNT - 1] = 2;
    info.m_strDescription.AssignText("hands a castle over");
    p->Add(31, info);
    info.m_nSecondWord = 5;
    // The same info goes in again under key -4 while its m_nID is still 31, so the key passed in
    // differs from the id, and a negative key is stored too.
    p->Add(-4, info);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CCauseEffectList> {
  using Record = CCauseEffectList;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    // The first record has two different dates and the second two equal ones, so a reader that
    // swaps the dates is caught by the first.
    p->AddRecord(4, 9, 2, -5, CDate(1560, 0, 1, 0, 0), CDate(1560, 0, 2, 0, 0));
    p->AddRecord(6, 3, 2, 12, CDate(1561, 5, 1, 0, 0), CDate(1561, 5, 1, 0, 0));
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CIntSet> {
  using Record = CIntSet;
  // The set is emptied before it is read.
  static constexpr bool kKeepsOnFailure = false;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    // The values go in unsorted and one is negative. The round trip compares bytes, so the set
    // must write its values in the same order after it has been read back.
    for (int32_t v : {9, -4, 12}) p->Insert(v);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

// A person list stored as ids: the linked persons and the ids still waiting.
struct SPersonIDs {
  // The record is declared after both lists because members are constructed in declaration order:
  // the lists exist when its constructor receives them, and they outlive it on destruction.
  SPersonIDs() : record(persons, pending) {}
  // Filled makes its person with new and keeps no other owner for it, so the list is cleared with
  // true here.
  ~SPersonIDs() { persons.Clear(true); }
  CPersonList persons;
  CIntList pending;
  CPersonIDRecord record;
};

template <>
struct SWalkCase<SPersonIDs> {
  using Record = SPersonIDs;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    auto* pPerson = new CPerson;
    pPerson->m_nID = 10005;
    // One id comes from a linked person and two wait in the pending list. The tests compare the
    // stored form, so they do not care which of the two lists an id lands in after a read, as long
    // as the same bytes are written again.
    p->persons.AddTail(pPerson);
    p->pending.AddTail(10007);
    p->pending.AddTail(10002);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.record.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.record.Write(fs); }
};

template <>
struct SWalkCase<CIntList> {
  using Record = CIntList;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    // A list, unlike a set, must keep its duplicates and its order, hence 5 twice. The -1 tests
    // the sign, and 70000 does not fit in 16 bits.
    for (int32_t v : {5, 5, -1, 70000}) p->AddTail(v);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CPoint2i> {
  using Record = CPoint2i;
  static constexpr bool kKeepsOnFailure = true;
  // The huge-count test asks whether this member exists, not what it holds, so setting it to false
  // would still skip the test. A type that stores a count must leave it out.
  static constexpr bool kHoldsNoCount = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() { return std::make_unique<Record>(-7, 1200); }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CPt2iList> {
  using Record = CPt2iList;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    p->m_ptReference = CPoint2i(4, 5);
    // The first point comes again at the end: the list has to keep both copies and their places.
    p->m_lstPoints = {CPoint2i(1, 2), CPoint2i(-3, 9), CPoint2i(1, 2)};
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CUIntMap> {
  using Record = CUIntMap;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    // 0xfffffff0 and 0x80000000 have their top bit set and would be negative as signed 32-bit
    // numbers. One stands as a key and the other as a value, so both sides are tested beyond the
    // signed range.
    p->SetAt(0xfffffff0u, 3);
    p->SetAt(12, 0x80000000u);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CBattleEndConditions> {
  using Record = CBattleEndConditions;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    p->m_dwFlags = BATTLE_END_DELAY_LIMIT | BATTLE_END_CHECKPOINT_GOAL;
    p->m_nFrameLimit = 9000;
    p->m_lstIDs.AddTail(4);
    p->m_lstPoints.m_lstPoints.push_back(CPoint2i(100, 200));
    // The recorded ids are two, in falling order, against one id in m_lstIDs: a reader that mixes
    // up the two lists or sorts the ids writes other bytes.
    p->m_lstRecordedIDs.AddTail(6);
    p->m_lstRecordedIDs.AddTail(2);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CStrToIdMap> {
  using Record = CStrToIdMap;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    p->SetAt("GiveCastle", 31);
    // An empty text is a valid key, so the reader may not take it for the end of the map.
    p->SetAt("", -4);
    // The longest text a record carries.
    p->SetAt(std::string(MAP_TEXT_MAX, 'x').c_str(), 0x7fffffff);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CIdToStrMap> {
  using Record = CIdToStrMap;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    p->SetAt(-2, "march.ogg");
    p->SetAt(9, "");
    // The bytes above 0x7f are negative where char is signed and must come back unchanged. A hex
    // escape runs on as long as hex digits follow; t is none, so this is three characters: 0xe9,
    // t, 0xe9.
    p->SetAt(10, "\xe9t\xe9");
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

template <>
struct SWalkCase<CStringList> {
  using Record = CStringList;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    for (const char* psz : {"first", "", "first"}) p->AddTail(psz);
    // This is the greatest length that survives a round trip. One character more would be written
    // whole but cut by the reader, so the second writing would be shorter than the first.
    p->AddTail(std::string(STRINGLIST_MAX_LEN, 'y').c_str());
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) { return r.Read(fs); }
  static void Write(Record& r, CFileStream& fs) { r.Write(fs); }
};

// Works for element types with a default constructor; others need a specialisation. That has to
// stand before the first use that instantiates it, which is why these helpers come before the
// owned-list case.
template <class E>
E* MakeElement() {
  return new E;
}
template <>
CJob* MakeElement<CJob>() {
  // The cast turns -1 into 0xffffffff, the largest uint32_t.
  return new CJob(-1, static_cast<uint32_t>(-1), -1);
}
// Gives an element a number that tells it from its neighbours. The field chosen must be one the
// element stores, or the mark would not reach the bytes; types that are marked in another field
// have their own specialisation.
template <class E>
void Mark(E& e, int32_t n) {
  e.m_nID = n;
}
template <>
void Mark<CWrldAnimatedObj>(CWrldAnimatedObj& e, int32_t n) {
  // 3 and 8, the numbers Filled passes, are exact as floats, so nothing is rounded.
  e.m_fX = static_cast<float>(n);
}
template <>
void Mark<CTreaty>(CTreaty& e, int32_t n) {
  e.m_nKind = n;
}

// How a list is stored: as its records, as the records of a list that also stores ids, or as ids.
enum class EListForm { Records, RecordsOfIdList, Ids };

// A list of owned records (the wrapper deletes them): filled with two records of their defaults
// but their ids, or, stored as ids, one linked record and one id still waiting.
template <class L, class E, std::list<E*> L::*kMember, EListForm kForm>
struct SOwnedList {
  // This body runs before the member list is destroyed, so the list's own destructor finds no
  // pointers to deleted elements. An empty entry does no harm, since deleting a null pointer does
  // nothing.
  ~SOwnedList() {
    for (E* p : list.*kMember) delete p;
    (list.*kMember).clear();
  }
  L list;
};

// One case serves every list type: kMember points to the member that holds the elements, and kForm
// picks both the fill and the Read and Write signatures.
template <class L, class E, std::list<E*> L::*kMember, EListForm kForm>
struct SWalkCase<SOwnedList<L, E, kMember, kForm>> {
  using Record = SOwnedList<L, E, kMember, kForm>;
  static constexpr bool kKeepsOnFailure = true;
  static std::unique_ptr<Record> Fresh() { return std::make_unique<Record>(); }
  static std::unique_ptr<Record> Filled() {
    auto p = Fresh();
    for (int32_t n : {3, 8}) {
      // Stored as ids, the list gets element 3 alone; the id 11 added below stands for an element
      // not linked yet. In the other forms both 3 and 8 are made.
      if (kForm == EListForm::Ids && n == 8) break;
      E* pElement = MakeElement<E>();
      Mark(*pElement, n);
      (p->list.*kMember).push_back(pElement);
    }
    // This has to be if constexpr: the branch is dropped for the other forms, so their list types
    // need no m_listLinkIDs.
    if constexpr (kForm == EListForm::Ids) p->list.m_listLinkIDs.AddTail(11);
    return p;
  }
  static bool Read(Record& r, CFileStream& fs) {
    // Plain lists are read without a flag, and lists that can also store ids take one: true for
    // ids, false for records. With if constexpr a list type needs just the signature that its form
    // uses.
    if constexpr (kForm == EListForm::Records)
      return r.list.Read(fs);
    else
      return r.list.Read(fs, kForm == EListForm::Ids);
  }
  static void Write(Record& r, CFileStream& fs) {
    if constexpr (kForm == EListForm::Records)
      r.list.Write(fs);
    else
      r.list.Write(fs, kForm == EListForm::Ids);
  }
};

using NationListCase =
    SOwnedList<CNationList, CNation, &CNationList::m_lstNations, EListForm::Records>;
using ArmyListCase = SOwnedList<CWorldArmyList, CWorldArmy, &CWorldArmyList::m_lstArmies,
                                EListForm::RecordsOfIdList>;
using ArmyIdsCase =
    SOwnedList<CWorldArmyList, CWorldArmy, &CWorldArmyList::m_lstArmies, EListForm::Ids>;
using JobListCase = SOwnedList<CJobList, CJob, &CJobList::m_lstJobs, EListForm::RecordsOfIdList>;
using JobIdsCase = SOwnedList<CJobList, CJob, &CJobList::m_lstJobs, EListForm::Ids>;
using HistoryListCase = SOwnedList<CHistoryList, CHistoryRecord, &CHistoryList::m_lstRecords,
                                   EListForm::RecordsOfIdList>;
using HistoryIdsCase =
    SOwnedList<CHistoryList, CHistoryRecord, &CHistoryList::m_lstRecords, EListForm::Ids>;
using AnimatedListCase = SOwnedList<CWrldAnimatedObjList, CWrldAnimatedObj,
                                    &CWrldAnimatedObjList::m_lstObjects, EListForm::Records>;
using CastleListCase =
    SOwnedList<CCastleList, CCastle, &CCastleList::m_lstCastles, EListForm::Records>;
using StateListCase = SOwnedList<CStateList, CState, &CStateList::m_lstStates, EListForm::Records>;
using TerritoryListCase = SOwnedList<CTerritoryList, CTerritory, &CTerritoryList::m_lstTerritories,
                                     EListForm::RecordsOfIdList>;
using TerritoryIdsCase =
    SOwnedList<CTerritoryList, CTerritory, &CTerritoryList::m_lstTerritories, EListForm::Ids>;
using SpecialItemListCase = SOwnedList<CSpecialItemList, CSpecialItem, &CSpecialItemList::m_lstItems,
                                       EListForm::RecordsOfIdList>;
using SpecialItemIdsCase =
    SOwnedList<CSpecialItemList, CSpecialItem, &CSpecialItemList::m_lstItems, EListForm::Ids>;
using TreatyListCase =
    SOwnedList<CTreatyList, CTreaty, &CTreatyList::m_lstTreaties, EListForm::Records>;

// Writes and reads a record through a file in the test's own directory, using the Write and Read
// of its case. The tests thus name no record type and compare records by their stored bytes, so a
// record needs no equality operator.
template <class T>
class RecordWalkTest : public LogFileTest {
 protected:
  using Case = SWalkCase<T>;
  std::string Bytes(T& r) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { Case::Write(r, fs); });
  }
  // When pRemaining is given, it receives the number of bytes the read left over.
  bool ReadInto(T& r, const std::string& bytes, uint32_t* pRemaining = nullptr) {
    return ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return Case::Read(r, fs); }, pRemaining);
  }
};

using WalkedRecords =
    ::testing::Types<CEventDefinition, CEventDataRecord, CEventRecord, CLongToActionFnInfoMap,
                     CCauseEffectList, CIntSet, SPersonIDs, CIntList, NationListCase, ArmyListCase,
                     ArmyIdsCase, JobListCase, JobIdsCase, HistoryListCase, HistoryIdsCase,
                     AnimatedListCase, CastleListCase, StateListCase, CPoint2i, CPt2iList, CUIntMap,
                     CBattleEndConditions, TerritoryListCase, TerritoryIdsCase,
                     SpecialItemListCase, SpecialItemIdsCase, TreatyListCase, CStrToIdMap,
                     CIdToStrMap, CStringList>;
// To cover another record, specialise SWalkCase for it and add the type to WalkedRecords; every
// typed test below then runs for it.
TYPED_TEST_SUITE(RecordWalkTest, WalkedRecords);

TYPED_TEST(RecordWalkTest, ReadsBackIntoAFreshRecordThatWritesTheSameBytes) {
  using Case = typename TestFixture::Case;
  auto pFilled = Case::Filled();
  // The this-> is required: the fixture is a dependent base inside a typed test, so its members
  // are not found by their bare names.
  const std::string bytes = this->Bytes(*pFilled);
  auto pFresh = Case::Fresh();
  // A record that stores nothing of its fill would round-trip just as well.
  EXPECT_NE(this->Bytes(*pFresh), bytes);
  // Starts at 1 so that a value never filled in fails the check for 0 below.
  uint32_t nRemaining = 1;
  ASSERT_TRUE(this->ReadInto(*pFresh, bytes, &nRemaining));
  EXPECT_EQ(nRemaining, 0u);
  EXPECT_EQ(this->Bytes(*pFresh), bytes);
}

TYPED_TEST(RecordWalkTest, EveryCutShortCopyIsRefused) {
  using Case = typename TestFixture::Case;
  auto pFilled = Case::Filled();
  const std::string bytes = this->Bytes(*pFilled);
  // Every length of a short record; of a long one, lengths spread over it and the last byte.
  std::vector<size_t> lengths;
  // A 300-byte record asks for 300 copies and a 5000-byte one for 400, which bounds the running
  // time. The copies serve just for their lengths; the loop below cuts the bytes itself.
  for (const DamagedCopy& copy : MakeDamagedCopies(bytes, bytes.size() < 1000 ? bytes.size() : 400))
    if (copy.kind == DamagedCopy::Truncated) lengths.push_back(copy.bytes.size());
  for (size_t n : lengths) {
    // The target is a filled record, not a fresh one: a refused read that emptied it would go
    // unnoticed on a record that was empty before.
    auto pTarget = Case::Filled();
    const std::string before = this->Bytes(*pTarget);
    EXPECT_FALSE(this->ReadInto(*pTarget, bytes.substr(0, n))) << "cut at " << n;
    if (Case::kKeepsOnFailure) {
      EXPECT_EQ(this->Bytes(*pTarget), before) << "cut at " << n;
    }
  }
}

TYPED_TEST(RecordWalkTest, LyingCountsAreRefusedWithoutReadingPastTheBytes) {
  using Case = typename TestFixture::Case;
  // GTEST_SKIP returns from the test, so nothing below runs for such a type, though it must still
  // compile.
  if constexpr (requires { Case::kHoldsNoCount; }) GTEST_SKIP() << "no count, no version";
  auto pFilled = Case::Filled();
  const std::string bytes = this->Bytes(*pFilled);
  int nRefused = 0;
  for (const DamagedCopy& copy : MakeDamagedCopies(bytes)) {
    if (copy.kind != DamagedCopy::HugeCount) continue;
    auto pTarget = Case::Filled();
    const std::string before = this->Bytes(*pTarget);
    // The copies put a huge value into words without knowing their meaning. In a plain number it
    // is valid data and the read may succeed, so success is no failure here; nRefused makes sure
    // that at least one copy was refused.
    if (this->ReadInto(*pTarget, copy.bytes)) continue;  // the word was no count
    ++nRefused;
    if (Case::kKeepsOnFailure) {
      EXPECT_EQ(this->Bytes(*pTarget), before) << "at " << copy.offset;
    }
  }
  // Every one of these records holds a count or a version that a huge value makes a lie.
  EXPECT_GT(nRefused, 0);
}

class RecordWalkLogTest : public LogFileTest {
 protected:
  // The tests below search the log for the errors of refused reads, so the threshold has to let
  // errors through.
  void SetUp() override { g_nLogThreshold = LOG_ERROR; }
};

TEST_F(RecordWalkLogTest, ARefusedRecordNamesTheItemItWasCutAt) {
  auto pList = SWalkCase<CCauseEffectList>::Filled();
  CCauseEffect& first = *pList->m_lstRecords.front();
  const std::string record = WrittenBytes(m_dir, [&](CFileStream& fs) { first.Write(fs); });
  // The version, id and cause, and half of the first date.
  CCauseEffect read;
  // Keeps 22 bytes: 12 for three four-byte words and 10 of the date that follows. The message must
  // name the date, which shows that the items before it were accepted.
  EXPECT_FALSE(ReadFromBytes(m_dir, record.substr(0, 12 + 10),
                             [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_NE(Log().find("CCauseEffect::Read - record cut short at the date"), std::string::npos);

  // A list whose count promises more records than the bytes hold fails at its count.
  const std::string list = WrittenBytes(m_dir, [&](CFileStream& fs) { pList->Write(fs); });
  CCauseEffectList readList;
  // One missing byte damages the second record, yet the expected message names the count: the
  // reader has to see that the remaining bytes cannot hold two records before it takes the first.
  EXPECT_FALSE(ReadFromBytes(m_dir, list.substr(0, list.size() - 1),
                             [&](CFileStream& fs) { return readList.Read(fs); }));
  EXPECT_NE(Log().find("CCauseEffectList::Read - list damaged or cut short at the count"),
            std::string::npos);
  EXPECT_EQ(readList.GetCount(), 0);
}

TEST_F(RecordWalkLogTest, TheLastListsNameTheItemTheyWereCutAtAndRefuseANegativeCount) {
  // A map cut inside its last text.
  auto pMap = SWalkCase<CIdToStrMap>::Filled();
  const std::string map = WrittenBytes(m_dir, [&](CFileStream& fs) { pMap->Write(fs); });
  CIdToStrMap readMap;
  EXPECT_FALSE(ReadFromBytes(m_dir, map.substr(0, map.size() - 2),
                             [&](CFileStream& fs) { return readMap.Read(fs); }));
  EXPECT_NE(Log().find("CIdToStrMap::Read - record damaged or cut short at the text"),
            std::string::npos);
  // The entries before the cut were complete, but none may stay: the map takes over all of them or
  // nothing.
  EXPECT_TRUE(readMap.m_mapValues.empty());

  // A territory list whose second record is cut short.
  SWalkCase<TerritoryListCase>::Record territories;
  // The wrapper owns what is pushed into its list and deletes both territories when the test ends.
  territories.list.m_lstTerritories.push_back(new CTerritory);
  territories.list.m_lstTerritories.push_back(new CTerritory);
  const std::string list =
      WrittenBytes(m_dir, [&](CFileStream& fs) { territories.list.Write(fs, false); });
  CTerritoryList readList;
  // Here the count passes and the second record fails, unlike the cause and effect list above,
  // which is refused at its count. The first territory is whole in the file and still must not
  // appear in the list.
  EXPECT_FALSE(ReadFromBytes(m_dir, list.substr(0, list.size() - 3),
                             [&](CFileStream& fs) { return readList.Read(fs, false); }));
  EXPECT_NE(Log().find("CTerritoryList::Read - list damaged or cut short at the territory"),
            std::string::npos);
  EXPECT_EQ(readList.GetCount(), 0);

  // Version 1 and a count of -1: no list holds a negative number of strings.
  const std::string negative("\x01\x00\x00\x00\xff\xff\xff\xff", 8);
  CStringList strings;
  strings.AddTail("kept");
  // The four ff bytes are -1 as a signed number but 4294967295 as an unsigned one. The string
  // added beforehand shows that the refusal leaves the list's contents alone.
  EXPECT_FALSE(ReadFromBytes(m_dir, negative, [&](CFileStream& fs) { return strings.Read(fs); }));
  EXPECT_NE(Log().find("CStringList::Read - list damaged or cut short at the count"),
            std::string::npos);
  EXPECT_EQ(strings.m_lstStrings, std::list<std::string>{"kept"});
}

// What the lists store beyond a plain round trip: texts cut to what a record carries, and a
// treaty list's empty entries stored as treaties of their defaults.
TEST_F(RecordWalkLogTest, LongTextsAreCutAndEmptyTreatiesStoredAsDefaults) {
  CStrToIdMap map;
  map.SetAt(std::string(MAP_TEXT_MAX + 5, 'k').c_str(), 7);
  const std::string mapBytes = WrittenBytes(m_dir, [&](CFileStream& fs) { map.Write(fs); });
  // 8 bytes for the version and the count, the text cut to MAP_TEXT_MAX, its closing zero and 4
  // bytes for the value. The five extra characters are missing from the file, so it is the writer
  // that cuts.
  EXPECT_EQ(mapBytes.size(), 8 + MAP_TEXT_MAX + 1 + 4);
  CStrToIdMap readMap;
  ASSERT_TRUE(ReadFromBytes(m_dir, mapBytes, [&](CFileStream& fs) { return readMap.Read(fs); }));
  int32_t nValue = 0;
  EXPECT_TRUE(readMap.Lookup(std::string(MAP_TEXT_MAX, 'k').c_str(), nValue));
  EXPECT_EQ(nValue, 7);

  // A stored string longer than a list holds is kept whole in the file and cut when read.
  CStringList strings;
  strings.AddTail(std::string(STRINGLIST_MAX_LEN + 3, 's').c_str());
  const std::string stringBytes =
      WrittenBytes(m_dir, [&](CFileStream& fs) { strings.Write(fs); });
  // All STRINGLIST_MAX_LEN + 3 characters and a closing zero follow the 8 bytes of version and
  // count, so for this list the cut falls to the reader.
  EXPECT_EQ(stringBytes.size(), 8 + STRINGLIST_MAX_LEN + 3 + 1);
  CStringList readStrings;
  ASSERT_TRUE(
      ReadFromBytes(m_dir, stringBytes, [&](CFileStream& fs) { return readStrings.Read(fs); }));
  EXPECT_EQ(readStrings.m_lstStrings,
            std::list<std::string>{std::string(STRINGLIST_MAX_LEN, 's')});

  SWalkCase<TreatyListCase>::Record treaties;
  auto* pTreaty = new CTreaty;
  pTreaty->m_nKind = 5;
  treaties.list.AddTail(pTreaty);
  // The null entry counts as an entry: the stored count below is 2.
  treaties.list.AddTail(nullptr);
  const std::string treatyBytes =
      WrittenBytes(m_dir, [&](CFileStream& fs) { treaties.list.Write(fs); });
  CTreaty defaults;
  const std::string defaultBytes = WrittenBytes(m_dir, [&](CFileStream& fs) { defaults.Write(fs); });
  // Must hold before the last check: the sizes are unsigned, so a shorter list would make the
  // subtraction wrap round and substr throw.
  ASSERT_GT(treatyBytes.size(), defaultBytes.size());
  // Bytes 4 to 7 hold the count, lowest byte first. The length 4 is given because the literal
  // contains zero bytes, and without it the string would end after the first character.
  EXPECT_EQ(treatyBytes.substr(4, 4), std::string("\x02\x00\x00\x00", 4));
  EXPECT_EQ(treatyBytes.substr(treatyBytes.size() - defaultBytes.size()), defaultBytes);
}

}  // namespace
