/*
 * Checks the saved form of a campaign by writing it to bytes, reading those into a second
 * CCampaignData and comparing links, values and a further save. BytesOf and ReadInto carry that
 * round trip for the tests, and FirstDifference turns a mismatch into a short message. Damaged and
 * refused records test what a failed read leaves behind. For older versions OldRecord writes each
 * layout by hand, and the expectations state from which version a field is read and what it holds
 * before that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/strings/StringList.h"
#include "nations/EventRecord.h"
#include "nations/HistoryList.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldAnimatedObj.h"
#include "persons/Person.h"
#include "persons/TreatyList.h"
#include "support/CampaignFixture.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {

// The ids of a list's entries in its order.
template <class T>
std::string IdsOf(const std::list<T*>& list) {
  std::string ids;
  // A null entry shows as 0 instead of being dereferenced, so a broken list gives a readable
  // mismatch.
  for (const T* p : list) ids += std::to_string(p ? p->m_nID : 0) + " ";
  return ids;
}

// Holds the round trip shared by the tests. m_flags is built anew for each test, which matters
// here because reading a record can change the game flags.
class CampaignRecordTest : public LogFileTest {
 protected:
  std::string BytesOf(CCampaignData& c) {
    // The check inside the callback does not stop the test: a failed write is reported and the
    // bytes written so far are still returned.
    return WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(c.Write(fs)); });
  }
  // The result is that of the campaign's own Read. pRemaining, when given, receives the number of
  // bytes left unread.
  bool ReadInto(CCampaignData& c, const std::string& bytes, uint32_t* pRemaining = nullptr) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return c.Read(fs); }, pRemaining);
  }
  // Byte records compared by size and first difference (the records are long).
  static std::string FirstDifference(const std::string& a, const std::string& b) {
    // Walks to the first unequal byte or the end of the shorter record. For abcd and abxd the
    // answer is sizes 4 and 4, first difference at 2; if one record is the start of the other, the
    // position is the shorter size.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "same";
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(i);
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: aa occurs
    // twice in aaa.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(CampaignRecordTest, TheFixtureIsWrittenReadAndWrittenAgainToTheSameBytes) {
  auto original = fixture::MakeCampaign();
  const std::string bytes = BytesOf(*original);
  // A record opens with two 32-bit integers, the version and the campaign id.
  EXPECT_EQ(bytes.substr(0, 8), Ints({CAMPAIGN_RECORD_VERSION, fixture::kCampaignID}));

  // Built with the id -1, so the right id can only have come from the record.
  CCampaignData back(-1);
  // Starts at a value that is not the expected one, so a 0 afterwards was really set by the read.
  uint32_t remaining = 99;
  ASSERT_TRUE(ReadInto(back, bytes, &remaining));
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(FirstDifference(BytesOf(back), bytes), "same");
  // The reader resets first: a second read into the same object gives the same campaign.
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_EQ(back.m_personList.GetCount(), original->m_personList.GetCount());
  EXPECT_EQ(FirstDifference(BytesOf(back), bytes), "same");

  EXPECT_EQ(back.m_nRandomSeed, 4242);
  // This is the last of the 40 texts, ten groups of four: 9 * 4 + 3 = 39. A text lost or added on
  // the way would shift it.
  EXPECT_EQ(back.m_aTextGroups[9][3].GetString(), std::string("the last text"));
  EXPECT_EQ(back.m_listShuffledOrder.GetCount(), 14);
  EXPECT_EQ(back.m_dateLast.m_nMonth, 3);
  EXPECT_EQ(back.m_territoryList.GetCount(), 1);
}

TEST_F(CampaignRecordTest, ASaveChangesNothingAndALoadGivesBackTheListsItRebuildsAndTheSameBytes) {
  // What a load rebuilds, put as play leaves it: a castle's person list and a nation's castle list
  // in another order than the campaign's lists (a person who moved in or a castle taken later
  // stands last), and a nation's intelligence gathered in play. Saving changes none of it; the
  // load gives it all back, and the loaded campaign saves to the same bytes.
  auto original = fixture::MakeCampaign();
  CCastle* pCapital = original->m_castleList.FindByID(fixture::kCapital);
  CNation* pNation = original->m_nationList.GetNationByID(fixture::kPlayerNation);
  CPerson* pForeigner = original->m_personList.FindById(fixture::kOtherRuler);
  CPerson* pSpouse = original->m_personList.FindById(fixture::kRulerSpouse);
  ASSERT_TRUE(pCapital && pNation && pForeigner && pSpouse);
  auto& persons = pCapital->m_personList.m_lstPersons;
  ASSERT_GE(persons.size(), 3u);
  // Moves the first person to the end, so 1 2 3 becomes 2 3 1. At least three persons are required
  // above, so the new order is neither the old one nor simply its reverse.
  persons.splice(persons.end(), persons, persons.begin());
  const std::string castleOrder = IdsOf(persons);
  auto& castles = pNation->m_castleList.m_lstCastles;
  castles.reverse();
  const std::string nationOrder = IdsOf(castles);
  // The nation holds two castles, so the reversal puts the border castle first. This is stated
  // outright because the comparison after the load means nothing if the order did not change.
  ASSERT_EQ(nationOrder, std::to_string(fixture::kBorderCastle) + " " + std::to_string(fixture::kCapital) + " ");
  pNation->m_intelligence.m_aanFigures[0][2] = 43038;
  pNation->m_intelligence.m_nTargetNationID = fixture::kOtherNation;
  const std::string personOrder = IdsOf(original->m_personList.m_lstPersons);
  const std::string bytes = BytesOf(*original);
  // persons and castles are references to the live lists, so these checks see any sorting or
  // relinking that the save might do.
  EXPECT_EQ(IdsOf(persons), castleOrder);
  EXPECT_EQ(IdsOf(castles), nationOrder);
  EXPECT_EQ(IdsOf(original->m_personList.m_lstPersons), personOrder);
  EXPECT_EQ(pNation->m_intelligence.m_aanFigures[0][2], 43038);
  // Equal bytes also mean that the first save left no trace in fields that the checks above do not
  // look at.
  EXPECT_EQ(BytesOf(*original), bytes) << "a second save of the same campaign";

  CCampaignData back(-1);
  ASSERT_TRUE(ReadInto(back, bytes));
  const CNation* pBack = back.m_nationList.GetNationByID(fixture::kPlayerNation);
  ASSERT_NE(pBack, nullptr);
  EXPECT_EQ(IdsOf(back.m_castleList.FindByID(fixture::kCapital)->m_personList.m_lstPersons), castleOrder);
  EXPECT_EQ(IdsOf(pBack->m_castleList.m_lstCastles), nationOrder);
  // The campaign's own person list is a third order, independent of the castle's and the nation's,
  // and comes back as well.
  EXPECT_EQ(IdsOf(back.m_personList.m_lstPersons), personOrder);
  EXPECT_EQ(pBack->m_intelligence.m_aanFigures[0][2], 43038);
  EXPECT_EQ(pBack->m_intelligence.m_nTargetNationID, fixture::kOtherNation);
  EXPECT_EQ(FirstDifference(BytesOf(back), bytes), "same");

  // The posts a load links: one held by a person of another nation is left empty, a holder
  // without the post's job gets it. The save itself leaves both as play left them.
  pNation->m_apKeyPosts[NATION_POST_ECONOMIC_MINISTER] = pForeigner;
  pNation->m_apKeyPosts[NATION_POST_MILITARY_MINISTER] = pSpouse;
  const uint32_t dwMinister = g_adwNationKeyPostJobFlags[NATION_POST_MILITARY_MINISTER];
  const uint32_t dwSpouseJob = pSpouse->m_dwJobFlag;
  // If the wife already had the minister's job, the load could not be seen giving it to her.
  ASSERT_NE(dwSpouseJob, dwMinister);
  const std::string withPosts = BytesOf(*original);
  // Checked on the original after the save: the correction belongs to the load, and writing must
  // not apply it.
  EXPECT_EQ(pNation->m_apKeyPosts[NATION_POST_ECONOMIC_MINISTER], pForeigner);
  EXPECT_EQ(pSpouse->m_dwJobFlag, dwSpouseJob);
  CCampaignData posts(-1);
  ASSERT_TRUE(ReadInto(posts, withPosts));
  const CNation* pPosts = posts.m_nationList.GetNationByID(fixture::kPlayerNation);
  ASSERT_NE(pPosts, nullptr);
  EXPECT_EQ(pPosts->m_apKeyPosts[NATION_POST_ECONOMIC_MINISTER], nullptr);
  const CPerson* pMinister = pPosts->m_apKeyPosts[NATION_POST_MILITARY_MINISTER];
  ASSERT_NE(pMinister, nullptr);
  // She is compared by id because the loaded campaign holds its own person objects.
  EXPECT_EQ(pMinister->m_nID, fixture::kRulerSpouse);
  EXPECT_EQ(pMinister->m_dwJobFlag, dwMinister);
}

TEST_F(CampaignRecordTest, AfterALoadEveryStoredIdIsLinked) {
  auto original = fixture::MakeCampaign();
  CCampaignData back(-1);
  ASSERT_TRUE(ReadInto(back, BytesOf(*original)));

  // Each link is checked from both ends: the person finds his castle, that castle lists him, and
  // he points to the campaign that was loaded and not to the one that was saved.
  for (CPerson* p : back.m_personList.m_lstPersons) {
    ASSERT_NE(p->GetBaseCastle(), nullptr) << p->m_nID;
    EXPECT_TRUE(p->GetBaseCastle()->m_personList.Contains(p)) << p->m_nID;
    EXPECT_EQ(p->m_pCampaignData, &back);
  }
  CWorldArmy* pArmy = back.m_worldArmyList.FindByID(fixture::kArmy);
  ASSERT_NE(pArmy, nullptr);
  CCastle* pCapital = back.m_castleList.FindByID(fixture::kCapital);
  EXPECT_EQ(pArmy->m_pBaseCastle, pCapital);
  EXPECT_TRUE(pCapital->m_listArmies.Contains(pArmy));
  EXPECT_EQ(pArmy->m_pPathMap, &back.m_landPathMap);
  CWorldArmyList onCell;
  // The cell is worked out from the army itself, so the map by cells has to agree with the army's
  // position.
  EXPECT_TRUE(back.GetArmiesAtCell(back.GetArmyCellIndex(pArmy), onCell));
  EXPECT_TRUE(onCell.Contains(pArmy));
  EXPECT_TRUE(pArmy->m_listPersons.Contains(back.m_personList.FindById(fixture::kGeneral)));

  CNation* pPlayer = back.m_nationList.GetNationByID(fixture::kPlayerNation);
  EXPECT_EQ(pPlayer->GetRuler(false), back.m_personList.FindById(fixture::kRuler));
  // Only the player's nation is left to the player after a load; the other one is run by the
  // computer.
  EXPECT_FALSE(pPlayer->m_bAIControlled);
  EXPECT_TRUE(back.m_nationList.GetNationByID(fixture::kOtherNation)->m_bAIControlled);
  CCastle* pBorder = back.m_castleList.FindByID(fixture::kBorderCastle);
  CPerson* pReserve = back.m_personList.FindById(fixture::kReserve);
  EXPECT_TRUE(pBorder->m_listReserveGenerals.Contains(pReserve));
  // A person's reigns and missions are the campaign's records again.
  const CPerson* pRuler = back.m_personList.FindById(fixture::kRuler);
  ASSERT_EQ(back.m_historyList.GetCount(), 1);
  // Compares pointers, not contents: the person's list must refer to the campaign's own record and
  // not to a copy of it.
  EXPECT_EQ(pRuler->m_listHistoryIDs.FindLatest(fixture::kPlayerNation), back.m_historyList.m_lstRecords.front());
  // The ids kept for linking are used up once the records are attached.
  EXPECT_EQ(pRuler->m_listHistoryIDs.m_listLinkIDs.GetCount(), 0);
  ASSERT_EQ(back.m_jobList.GetCount(), 1);
  ASSERT_EQ(pReserve->m_listMissions.GetCount(), 1);
  EXPECT_EQ(pReserve->m_listMissions.m_lstJobs.front(), back.m_jobList.m_lstJobs.front());
}

TEST_F(CampaignRecordTest, ARulerWithAnotherJobIsMadeRulerWithOneLinePerNation) {
  auto original = fixture::MakeCampaign();
  // A file whose rulers carry another job while their posts still name them: the game gives a
  // post's holder its job before it saves, so their records are changed in the saved bytes.
  std::string bytes = BytesOf(*original);
  for (int32_t id : {fixture::kRuler, fixture::kOtherRuler}) {
    CPerson* p = original->m_personList.FindById(id);
    // Writes this one person alone, first as ruler and then as general. The first result serves to
    // find his record within the whole save, the second to replace it.
    const std::string asRuler = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(p->Write(fs)); });
    p->m_dwJobFlag = PERSON_JOB_GENERAL;
    const std::string asGeneral = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(p->Write(fs)); });
    const size_t at = bytes.find(asRuler);
    ASSERT_NE(at, std::string::npos) << id;
    // The replacement must have the same length, otherwise everything behind it would move and the
    // read would fail for another reason.
    ASSERT_EQ(asRuler.size(), asGeneral.size());
    bytes.replace(at, asRuler.size(), asGeneral);
  }
  // Set before the read, because the lines counted below are written while it links the posts.
  g_nLogThreshold = 0;
  CCampaignData back(-1);
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_EQ(back.m_personList.FindById(fixture::kRuler)->m_dwJobFlag, PERSON_JOB_RULER);
  EXPECT_EQ(back.m_personList.FindById(fixture::kOtherRuler)->m_dwJobFlag, PERSON_JOB_RULER);
  const std::string log = Log();
  // One line for each of the two nations. A load that corrected the same ruler twice would give
  // more.
  EXPECT_EQ(Count(log, "is the ruler but his job id was set to something else (1)"), 2u) << log;
  EXPECT_NE(log.find("Person(id10001, campaignid:21) Aldric is the ruler"), std::string::npos);
}

TEST_F(CampaignRecordTest, UnknownVersionsAndTheOldEventStoreAreRefusedAndLeaveAFreshCampaign) {
  // 99 lies below the oldest version that can be read and the next one above the newest, 102 and
  // 103 are refused though they lie between readable versions, and -1 is no version.
  for (int32_t v : {99, CAMPAIGN_RECORD_VERSION + 1, 102, 103, -1}) {
    // Starts from a filled campaign, so the empty lists below show that even a refused read clears
    // what was there.
    auto c = fixture::MakeCampaign();
    // The record offers 8 as its id. Finding -1 afterwards shows that a refused record does not
    // hand over its id.
    c->m_nCampaignID = -1;
    EXPECT_FALSE(ReadInto(*c, Ints({v, 8, 1, 0}))) << v;
    EXPECT_EQ(c->m_nCampaignID, -1) << v;
    EXPECT_EQ(c->m_nNextPersonID, CAMPAIGN_FIRST_PERSON_ID);
    EXPECT_EQ(c->m_personList.GetCount(), 0);
    EXPECT_EQ(c->m_castleList.GetCount(), 0);
  }
}

TEST_F(CampaignRecordTest, DamagedCopiesOfTheFixtureAreRefusedOrReadWithinTheFile) {
  auto original = fixture::MakeCampaign();
  const std::string good = BytesOf(*original);
  for (const DamagedCopy& copy : MakeDamagedCopies(good, 120)) {
    CCampaignData c(-1);
    const bool ok = ReadInto(c, copy.bytes);
    // A shortened copy must always be refused. The other kinds of damage may hit a value that is
    // still valid when changed, so either result is accepted for them.
    if (copy.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << copy.offset;
    }
    if (!ok) {
      EXPECT_EQ(c.m_personList.GetCount(), 0) << "a failed read keeps nothing";
    }
  }
}

// ---- Older versions ----

// What the old-layout writer stores in every field, so that a field read shows its value and a
// field a version lacks keeps its default.
struct OldRecord {
  // Writes one record as version v laid it out. The order of the statements is the order of the
  // file, so a new field has to go exactly where its version put it. Early returns mark versions
  // that end there, and double limits mark fields that later versions dropped.
  static void Write(CFileStream& fs, int32_t v) {
    // An empty list is two integers, 1 and then a count of 0.
    auto emptyList = [&] { fs.WriteInt(1), fs.WriteInt(0); };
    fs.WriteInt(v);
    fs.WriteInt(5);  // campaign id
    emptyList();     // castles
    emptyList();     // persons
    emptyList();     // nations
    emptyList();     // states
    if (v >= 126) emptyList();  // jobs
    // Version 100 ends after the first lists; 101 adds the two ids, the date and the armies and
    // ends before the event record.
    if (v == 100) return;
    fs.WriteInt(3);
    fs.WriteInt(4);
    CDate(1550, 7, 1, 0, 0).Write(fs);
    emptyList();  // world armies
    if (v == 101) return;
    // A list that came with 105 and was gone by 115. A reader that expects it outside that range
    // loses its place in the file.
    if (v >= 105 && v <= 114) emptyList();  // political parties
    if (v >= 106) emptyList();              // history
    CEventRecord().Write(fs);
    CMyString("one").Write(fs);
    CMyString("two").Write(fs);
    if (v == 107) CStringList().Write(fs);
    if (v >= 108)
      for (int i = 0; i < 40; ++i) CMyString(i == 39 ? "last" : "").Write(fs);
    if (v >= 109) {
      CUIntMap freed;
      // Entry 4 with month 100 is the one the test looks for from version 109 on.
      freed.SetAt(4, 100);
      freed.Write(fs);
    }
    if (v == 110 || v == 111) emptyList();  // the further persons
    if (v >= 111) fs.WriteInt(500);
    if (v >= 113) fs.WriteInt(7);
    if (v >= 114) fs.WriteInt(8);
    if (v >= 116) fs.WriteValue(uint8_t{1});
    if (v >= 117) {
      CIntList order;
      // Stored from 13 down to 0, an order easily told from a freshly shuffled one by its first
      // number.
      for (int32_t i = 13; i >= 0; --i) order.AddTail(i);
      order.Write(fs);
    }
    if (v >= 118) fs.WriteValue(uint8_t{2});
    if (v >= 119) WriteInts(fs, kCounters, 4);
    // Versions 120 to 128 carry a block whose length changes with nearly every version. At 125 it
    // is 88 bytes, the year 1570 and 14 more bytes, 106 in all. The filler is not zero, so a
    // reader that skips a wrong length takes a plainly wrong year or loses its place in what
    // follows.
    if (v >= 120 && v <= 128) {
      const size_t lead = v == 120 ? 78 : v == 121 ? 86 : v >= 127 ? 92 : 88;
      fs.Write(std::string(lead, '\x5a').data(), lead);
      if (v >= 122) {
        fs.WriteInt(1570);
        const size_t tail = v == 122 ? 7 : v == 123 ? 8 : v == 124 ? 11 : 14;
        fs.Write(std::string(tail, '\x5a').data(), tail);
      }
      if (v == 128) CDate(1549, 2, 1, 0, 0).Write(fs);
      // These versions end with the block; what comes below belongs to 129 and later.
      return;
    }
    // Versions up to 119 end here, after the counters if they have them.
    if (v < 129) return;
    fs.WriteInt(1570);
    emptyList();  // special items
    CDate(1549, 2, 1, 0, 0).Write(fs);
    if (v >= 130) fs.WriteInt(9990);
    // Four words only. The fifth, with index 4, came with 135 and stands further down.
    for (uint32_t w : {0x11u, 0x22u, 0x33u, 0x44u}) fs.WriteValue(w);
    if (v >= 131) {
      CPoint2i(3, 4).Write(fs);
      fs.WriteValue(0.5f);
      CWrldAnimatedObjList().Write(fs);
    }
    if (v >= 132) fs.WriteInt(31337);
    if (v >= 133) fs.WriteInt(66);
    if (v >= 134) CTreatyList().Write(fs);
    if (v >= 135) fs.WriteValue(0x55u);
    if (v >= 136) fs.WriteInt(6);
    if (v >= 137) WriteInts(fs, kTotals, 4);
    if (v >= 138) {
      fs.WriteInt(12);
      fs.WriteValue(uint8_t{1});
      fs.WriteInt(2);
    }
    if (v >= 140) fs.WriteInt(3);
    if (v >= 141) {
      CIntList chosen;
      chosen.AddTail(10001);
      chosen.Write(fs);
    }
    if (v >= 142) {
      fs.WriteInt(17);
      emptyList();
      fs.WriteValue(9u);
    }
    // These words stand in the file in the order in which versions added them, not by index: 2 and
    // 3 from 143, 4 from 144, and 0 and 1 from 145. The values 100 to 104 show the index each
    // belongs to.
    if (v >= 143) fs.WriteValue(102u), fs.WriteValue(103u);
    if (v >= 144) fs.WriteValue(104u);
    if (v >= 145) fs.WriteValue(100u), fs.WriteValue(101u);
    if (v >= 146) emptyList();
    if (v >= 147) emptyList();
    if (v >= 148) WriteInts(fs, kWordsB, 4);
  }
  // Each value differs from its neighbours, so a reader that is one place off shows a wrong
  // number.
  static constexpr int32_t kCounters[4] = {1, 2, 3, 4};
  static constexpr int32_t kTotals[4] = {5, 6, 7, 8};
  static constexpr int32_t kWordsB[4] = {9, 10, 11, 12};
  // p must point to at least n integers.
  static bool WriteInts(CFileStream& fs, const int32_t* p, int n) {
    for (int i = 0; i < n; ++i) fs.WriteInt(p[i]);
    return true;
  }
};

TEST_F(CampaignRecordTest, EveryOlderVersionReadsItsFieldsAndKeepsTheDefaultsOfTheRest) {
  for (int32_t v = 100; v <= 148; ++v) {
    // These two are refused by the reader, which the test of unknown versions covers.
    if (v == 102 || v == 103) continue;
    // Adds the version to each failure message in this round, since all rounds share the same
    // checks.
    SCOPED_TRACE(v);
    const std::string bytes =
        WrittenBytes(m_dir, [&](CFileStream& fs) { OldRecord::Write(fs, v); });
    // Set again in every round, because a read of 146 or later may have changed the flags in the
    // round before.
    g_dwGameFlags = GAMEFLAG_BRASK | GAMEFLAG_DIFFICULTY_HARD;
    CCampaignData c(-1);
    uint32_t remaining = 99;
    ASSERT_TRUE(ReadInto(c, bytes, &remaining));
    EXPECT_EQ(remaining, 0u) << "every byte of the record is consumed";
    EXPECT_EQ(c.m_nCampaignID, 5);
    // Two values for each field: what OldRecord stored if the version has it, otherwise the
    // default of a new campaign, here -1 for the nation and 1542 for the year.
    EXPECT_EQ(c.m_nPlayerNationID, v >= 101 ? 3 : -1);
    EXPECT_EQ(c.m_date.m_nYear, v >= 101 ? 1550 : 1542);
    EXPECT_EQ(c.m_strText1.GetString(), std::string(v >= 104 ? "one" : ""));
    EXPECT_EQ(c.m_aTextGroups[9][3].GetString(), std::string(v >= 108 ? "last" : ""));
    uint32_t freedMonth = 0;
    EXPECT_EQ(c.m_mapFreedNationColors.Find(4, freedMonth), v >= 109);
    // The next person id: read from 111, raised to 10000 from 135.
    EXPECT_EQ(c.m_nNextPersonID, v >= 135 ? 10000 : v >= 111 ? 500 : 10000);
    EXPECT_EQ(c.m_nNextNationID, v >= 113 ? 7 : -1);
    EXPECT_EQ(c.m_nFallenPlayerRulerID, v >= 114 ? 8 : -1);
    EXPECT_EQ(c.m_bMarkerA, v >= 116 ? 1 : 0);
    // An order is always there after a load; a stored one is kept as it was.
    EXPECT_EQ(c.m_listShuffledOrder.GetFirst(), v >= 117 ? 13 : c.m_listShuffledOrder.GetFirst());
    // Before 117 the record has no order, so the load has to make a full one of 14 numbers itself.
    EXPECT_EQ(c.m_listShuffledOrder.GetCount(), 14);
    EXPECT_EQ(c.m_aCounters[3], v >= 119 ? 4 : 0);
    // The year is taken out of the middle of the block for 122 to 128 and is a field of its own
    // from 129 on, and it has to arrive either way.
    EXPECT_EQ(c.m_nBodyDoubleUntilYear, v >= 122 ? 1570 : -1);
    EXPECT_EQ(c.m_dateEvent.m_nYear, v >= 128 ? 1549 : 1);
    EXPECT_EQ(c.m_nWatchedArmyID, v >= 130 ? 9990 : -1);
    EXPECT_EQ(c.m_dwEventFlags[3], v >= 129 ? 0x44u : 0u);
    EXPECT_EQ(c.m_fDriftingChance, v >= 131 ? 0.5f : 0.0f);
    EXPECT_EQ(c.m_nRandomSeed, v >= 132 ? 31337 : 0);
    EXPECT_EQ(c.m_nStoredValue, v >= 133 ? 66 : 0);
    // Apart from its four neighbours, which come with 129, this word exists only from 135 on.
    EXPECT_EQ(c.m_dwEventFlags[4], v >= 135 ? 0x55u : 0u);
    EXPECT_EQ(c.m_nMissionStep, v >= 136 ? 6 : 1);
    EXPECT_EQ(c.m_aTotals[0], v >= 137 ? 5 : 0);
    EXPECT_EQ(c.m_nMissionNumber, v >= 138 ? 12 : -1);
    EXPECT_EQ(c.m_nMissionBranch, v >= 138 ? 2 : -1);
    EXPECT_EQ(c.m_nDifficulty, v >= 140 ? 3 : 0);
    EXPECT_EQ(c.m_listChosenPersonIDs.GetCount(), v >= 141 ? 1 : 0);
    EXPECT_EQ(c.m_nNextTerritoryID, v >= 142 ? 17 : -1);
    EXPECT_EQ(c.m_dwOptionFlags, v >= 142 ? 9u : 1u);
    EXPECT_EQ(c.m_aWordsA[2], v >= 143 ? 102u : 0u);
    EXPECT_EQ(c.m_aWordsA[4], v >= 144 ? 104u : 0u);
    EXPECT_EQ(c.m_aWordsA[0], v >= 145 ? 100u : 0u);
    EXPECT_EQ(c.m_aWordsB[3], v >= 148 ? 12 : 0);
    // The difficulty reaches the game flags from 146 on (3 sets the hard bit, which the test
    // set beforehand; 146.. keep it).
    EXPECT_NE(g_dwGameFlags & GAMEFLAG_DIFFICULTY_HARD, 0u);
  }
}

TEST_F(CampaignRecordTest, Version139IsReadAsVersion138AndTheDifficultyReachesTheFlagsFrom146) {
  const std::string b138 = WrittenBytes(m_dir, [&](CFileStream& fs) { OldRecord::Write(fs, 138); });
  std::string b139 = b138;
  // The version is stored with its lowest byte first and both numbers fit into one byte, so
  // changing that byte turns 138 into 139 and leaves the rest alone.
  b139[0] = static_cast<char>(139);
  CCampaignData a(-1), b(-1);
  ASSERT_TRUE(ReadInto(a, b138));
  ASSERT_TRUE(ReadInto(b, b139));
  // Both campaigns are saved again and compared as whole records, which covers every saved field
  // and not a chosen few.
  EXPECT_EQ(FirstDifference(BytesOf(a), BytesOf(b)), "same");

  // Difficulty 2 clears the hard bit from 146 on; 145 leaves the flags alone.
  for (int32_t v : {145, 146}) {
    std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { OldRecord::Write(fs, v); });
    g_dwGameFlags = GAMEFLAG_BRASK | GAMEFLAG_DIFFICULTY_HARD;
    // The difficulty field (3) becomes 2: it follows the mission fields 12, 1, 2.
    const std::string mission = Ints({12}) + std::string(1, '\1') + Ints({2, 3});
    // The pattern is 13 bytes long: 12 in four bytes, 1 in one byte, then 2 and 3 in four bytes
    // each. All of it is searched for because a lone 3 would turn up in many places.
    const size_t at = bytes.find(mission);
    ASSERT_NE(at, std::string::npos);
    // The difficulty is the last integer of the pattern, so its lowest byte is at offset 13 - 4 =
    // 9, and changing that byte makes it 2.
    bytes[at + mission.size() - 4] = 2;
    CCampaignData c(-1);
    ASSERT_TRUE(ReadInto(c, bytes));
    EXPECT_EQ(c.m_nDifficulty, 2);
    // The difficulty itself is read as 2 in both versions. With 145 the hard bit set above
    // survives, with 146 it is cleared.
    EXPECT_EQ((g_dwGameFlags & GAMEFLAG_DIFFICULTY_HARD) != 0, v == 145) << v;
  }
}

}  // namespace
