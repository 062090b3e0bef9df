/*
 * Checks that a person's memory survives storage and that its turn-by-turn rules hold. Fill and
 * OldMemory build the inputs: the first marks a live memory with distinct values, the second
 * composes the raw bytes of the versions 1 to 12. The storage tests send such bytes through Read
 * and Write and compare bytes, unread remainder and log text, while the digest test changes one
 * item at a time and compares the output of Describe. The rules tests need no files: they call the
 * memory's methods directly, or let UpdateMemory close turns in a small campaign.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "persons/Person.h"
#include "persons/PersonMemory.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {
// Stored form of one list: the list version 1, the count, then the values, all int32. List({17})
// is thus the three words 1, 1, 17, and an empty list would still take two words.
std::string List(std::initializer_list<int32_t> values) {
  std::string s = Ints({1, static_cast<int32_t>(values.size())});
  for (int32_t v : values) s += Ints({v});
  return s;
}

// The lists a memory stores besides those kept per cause.
std::vector<CIntList*> StoredLists(CPersonMemory& m) {
  // The pointers lead into m, so they last only as long as m does. The order is fixed, so index i
  // means the same member in two memories; the digest test relies on this to change one list of a
  // copy.
  return {&m.m_listJobHistory,
                      &m.m_listPopularityHistory,
                      &m.m_listFavouredIDs,
                      &m.m_listDislikedIDs,
                      &m.m_listToldEventBits,
                      &m.m_listSpokenTextIDs,
                      &m.m_listSpareA,
                      &m.m_listEventBitsHistory,
                      &m.m_listBaseCastleHistory,
                      &m.m_listFavouredGeneralsHistory,
                      &m.m_listSpareB,
                      &m.m_listCastleTroopsHistory,
                      &m.m_listSpareC,
                      &m.m_listSpareD,
                      &m.m_listSpareE,
                      &m.m_listPopularityRatioHistory,
                      &m.m_listSpareF,
                      &m.m_listSpareG,
                      &m.m_listSpareH,
                      &m.m_listFormerNations};
}

// A memory whose stored lists each hold a value of their own.
void Fill(CPersonMemory& m) {
  // The 20 lists take 100 to 119 in the order of StoredLists, so the job history holds 100. The
  // popularity lists go on from 120, which leaves no two lists with the same value and makes a
  // swap of two lists visible.
  int32_t n = 100;
  for (CIntList* p : StoredLists(m)) p->AddTail(n++);
  // This runs over all 16 causes, the last one included, so that the tests can show that cause 15
  // is dropped on writing rather than merely empty.
  for (int k = 0; k < PERSON_SATISFACTION_CAUSES; ++k) {
    m.m_alistSatisfactionByCause[k].AddTail(200 + k);
    m.m_anSatisfactionTotalByCause[k] = 300 + k;
  }
  for (CIntList& l : m.m_alistPopularityByCause) l.AddTail(n++);
  m.m_nSpareValue = 7;
  m.m_dwEventBits = 0x81;
  m.m_nSpareValue2 = 9;
  m.m_dwMarkFlags = 1;
}

// The bytes of a memory of the given version: the spare value, the 16 lists of orders 3 to 5
// holding 1..16, then what the version stores, each list holding one marked value.
std::string OldMemory(int32_t version, int nPairs, bool bExtraPair, int nPopularity,
                      bool bFormerNations, bool bTalk, bool bMarks) {
  // Each return below ends the layout of one early version, so the order of these appends is the
  // stored order. The first list starts at byte 8, after version and spare value, which puts its
  // count at bytes 12 to 15; two tests overwrite exactly those bytes.
  std::string s = Ints({version, 7});
  for (int32_t k = 1; k <= 16; ++k) s += List({k});
  if (version == 1) return s;
  s += Ints({0x81});
  if (version == 2) return s;
  s += Ints({9}) + List({17});
  for (int k = 0; k < nPairs; ++k) s += List({200 + k}) + Ints({300 + k});
  // The versions 4 to 6 carry one more pair after their nine. Its negative values appear nowhere
  // else in these bytes, so a reader that kept them would be noticed, and one that did not consume
  // them would misread the popularity lists that follow.
  if (bExtraPair) s += List({-1, -2}) + Ints({-3});
  for (int k = 0; k < nPopularity; ++k) s += List({400 + k});
  if (bFormerNations) s += List({500});
  if (bTalk) s += List({600}) + List({601});
  if (bMarks) s += Ints({1});
  return s;
}
}  // namespace

// Gives the storage tests m_dir for their files and NewLog() for the log text; the digest and
// rules tests do without it.
class PersonMemoryTest : public LogFileTest {};

TEST_F(PersonMemoryTest, RoundTripsByteForByte) {
  CPersonMemory m;
  Fill(m);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { m.Write(fs); });
  CPersonMemory back;
  // Starts at a value the check below rejects, so a count that was never filled in cannot pass as
  // 0.
  uint32_t left = 99;
  EXPECT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  // Comparing the rewritten bytes covers all stored items at once. It cannot speak for cause 15,
  // which is absent from both byte strings, hence the separate checks on the memory itself.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);
  // The sixteenth cause is never stored.
  EXPECT_TRUE(back.m_alistSatisfactionByCause[15].IsEmpty());
  EXPECT_EQ(back.m_anSatisfactionTotalByCause[15], 0);
  EXPECT_EQ(back.m_anSatisfactionTotalByCause[14], 314);
  EXPECT_EQ(back.m_dwMarkFlags, 1u);
}

TEST_F(PersonMemoryTest, ReadsEveryOlderVersion) {
  // One row per version, telling which optional parts its bytes hold. The same row drives the
  // expectations: what a version lacks must come out as 0 or as an empty list.
  const struct {
    int32_t version;
    int pairs;
    bool extraPair;
    int popularity;
    bool formerNations, talk, marks;
  } cases[] = {
      {1, 0, false, 0, false, false, false}, {2, 0, false, 0, false, false, false},
      {3, 0, false, 0, false, false, false}, {4, 9, true, 0, false, false, false},
      {5, 9, true, 8, false, false, false},  {6, 9, true, 8, false, false, false},
      {7, 9, false, 8, false, false, false}, {8, 10, false, 8, false, false, false},
      {9, 10, false, 8, true, false, false}, {10, 15, false, 9, true, false, false},
      {11, 15, false, 9, true, true, false}, {12, 15, false, 9, true, true, true},
  };
  for (const auto& c : cases) {
    CPersonMemory m;
    uint32_t left = 99;
    // The four bytes of the tail stand for whatever follows the record in a file. Exactly 4 bytes
    // left proves that the read neither stopped early nor ran past its own items.
    const std::string bytes =
        OldMemory(c.version, c.pairs, c.extraPair, c.popularity, c.formerNations, c.talk, c.marks) +
        "tail";
    ASSERT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return m.Read(fs); }, &left))
        << c.version;
    EXPECT_EQ(left, 4u) << c.version;
    EXPECT_EQ(m.m_nSpareValue, 7);
    // The last of the 16 leading lists holds 16, so a reader that skipped or doubled one of them
    // would show another value here.
    EXPECT_EQ(m.m_listSpareH.GetFirst(), 16) << c.version;
    EXPECT_EQ(m.m_dwEventBits, c.version >= 2 ? 0x81u : 0u) << c.version;
    // GetFirst gives -1 for an empty list, which is why the marked values are all positive.
    EXPECT_EQ(m.m_listEventBitsHistory.GetFirst(), c.version >= 3 ? 17 : -1) << c.version;
    // For version 4, k = 8 expects 308, while k = 9 expects 0 although the bytes hold an extra
    // pair with the total -3: that pair must be read and discarded.
    for (int k = 0; k < PERSON_SATISFACTION_CAUSES; ++k)
      EXPECT_EQ(m.m_anSatisfactionTotalByCause[k], k < c.pairs ? 300 + k : 0) << c.version;
    for (int k = 0; k < PERSON_POPULARITY_CAUSES; ++k)
      EXPECT_EQ(m.m_alistPopularityByCause[k].GetFirst(), k < c.popularity ? 400 + k : -1)
          << c.version;
    EXPECT_EQ(m.m_listFormerNations.GetFirst(), c.formerNations ? 500 : -1) << c.version;
    EXPECT_EQ(m.m_listSpareA.GetFirst(), c.talk ? 601 : -1) << c.version;
    EXPECT_EQ(m.m_dwMarkFlags, c.marks ? 1u : 0u) << c.version;
  }
}

TEST_F(PersonMemoryTest, UnknownVersionsAndDamagedListsAreReported) {
  // The nearest values outside the known range of 1 to 12. The rest of the bytes is a sound
  // version 12 record, so only the version word can cause the failure.
  for (int32_t version : {0, 13}) {
    CPersonMemory m;
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(
        m_dir, OldMemory(12, 15, false, 9, true, true, true).replace(0, 4, Ints({version})),
        [&](CFileStream& fs) { return m.Read(fs); }, &left));
    // Only the four bytes of the version word may have been consumed: the reader must refuse
    // before it touches any item.
    EXPECT_EQ(left, OldMemory(12, 15, false, 9, true, true, true).size() - 4) << version;
  }
  CPersonMemory source;
  Fill(source);
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { source.Write(fs); });
  // Steps of 3 against items of 4 bytes make the cuts fall between items as well as at each offset
  // inside one. Cut 0 is the empty file.
  for (size_t cut = 0; cut < good.size(); cut += 3) {
    CPersonMemory m;
    EXPECT_FALSE(ReadFromBytes(m_dir, good.substr(0, cut), [&](CFileStream& fs) {
      return m.Read(fs);
    })) << cut;
  }
  // A list count far beyond the bytes left.
  std::string huge = OldMemory(1, 0, false, 0, false, false, false);
  huge.replace(12, 4, Ints({0x7fffffff}));
  CPersonMemory m;
  EXPECT_FALSE(ReadFromBytes(m_dir, huge, [&](CFileStream& fs) { return m.Read(fs); }));
}

TEST_F(PersonMemoryTest, AFailedReadKeepsTheMemoryAndNamesTheItem) {
  CPersonMemory source;
  Fill(source);
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { source.Write(fs); });
  // A list count far beyond the bytes left, in the first list; the last item cut off.
  std::string lying = good;
  lying.replace(12, 4, Ints({0x7fffffff}));
  const struct {
    std::string bytes;
    // The name expected in the log for the item where the read stops.
    const char* item;
  } cases[] = {{lying, "job history"}, {good.substr(0, good.size() - 1), "mark flags"}};
  g_nLogThreshold = LOG_ERROR;
  for (const auto& c : cases) {
    CPersonMemory m;
    Fill(m);
    // Makes this memory differ from the source. In the second case all but the last item reads
    // well, so a reader that stored items as it went would have replaced 100, -5 by 100 before
    // failing.
    m.m_listJobHistory.AddTail(-5);
    const std::string before = WrittenBytes(m_dir, [&](CFileStream& fs) { m.Write(fs); });
    // The text returned here is dropped, so that the search below sees what the read itself
    // logged.
    NewLog();
    EXPECT_FALSE(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return m.Read(fs); }));
    // The line break belongs to the search: the item's name must end the message.
    EXPECT_NE(NewLog().find(std::string("in its ") + c.item + "\n"), std::string::npos) << c.item;
    EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { m.Write(fs); }), before) << c.item;
  }
}

// The digest shows every stored item: a memory that differs from another in any one of them
// describes itself otherwise; the sixteenth cause, never stored, shows nowhere.
TEST(PersonMemoryDigestTest, EveryStoredItemShows) {
  auto digest = [](CPersonMemory& m) {
    std::string out;
    CRecordDigest io(out, "");
    m.Describe(io);
    return out;
  };
  CPersonMemory base;
  Fill(base);
  const std::string baseDigest = digest(base);
  EXPECT_NE(baseDigest.find("jobHistory=100\n"), std::string::npos) << baseDigest;
  // The digest counts causes from 1, so its cause 15 is index 14 here, whose total is 300 + 14.
  EXPECT_NE(baseDigest.find("satisfactionTotalByCause.15=314\n"), std::string::npos);
  const size_t nLists = StoredLists(base).size();
  for (size_t i = 0; i < nLists; ++i) {
    // A fresh copy for each change keeps the changes from adding up, so a difference can come only
    // from the item just altered.
    CPersonMemory m(base);
    StoredLists(m)[i]->AddTail(-1);
    EXPECT_NE(digest(m), baseDigest) << "list " << i;
  }
  for (int k = 0; k < PERSON_SATISFACTION_CAUSES; ++k) {
    CPersonMemory m(base);
    m.m_alistSatisfactionByCause[k].AddTail(-1);
    CPersonMemory total(base);
    total.m_anSatisfactionTotalByCause[k] = -1;
    const bool bStored = k < PERSON_SATISFACTION_CAUSES - 1;
    // Both directions are checked: causes 0 to 14 must change the digest, and cause 15 must leave
    // it equal.
    EXPECT_EQ(digest(m) != baseDigest, bStored) << "cause " << k;
    EXPECT_EQ(digest(total) != baseDigest, bStored) << "cause " << k;
  }
  for (int k = 0; k < PERSON_POPULARITY_CAUSES; ++k) {
    CPersonMemory m(base);
    m.m_alistPopularityByCause[k].AddTail(-1);
    EXPECT_NE(digest(m), baseDigest) << "popularity cause " << k;
  }
  for (uint32_t CPersonMemory::*p :
       {&CPersonMemory::m_dwEventBits, &CPersonMemory::m_dwMarkFlags}) {
    CPersonMemory m(base);
    // Bit 0x10 is clear in both filled values, so this sets it: 0x81 becomes 0x91, and 1 becomes
    // 0x11.
    m.*p ^= 0x10;
    EXPECT_NE(digest(m), baseDigest);
  }
  for (int32_t CPersonMemory::*p :
       {&CPersonMemory::m_nSpareValue, &CPersonMemory::m_nSpareValue2}) {
    CPersonMemory m(base);
    m.*p += 1;
    EXPECT_NE(digest(m), baseDigest);
  }
}

TEST(PersonMemoryRulesTest, ResetKeepsTheFavouredTheCausesAndTheNations) {
  CPersonMemory m;
  Fill(m);
  m.Reset();
  for (const CIntList* p :
       {&m.m_listJobHistory, &m.m_listPopularityHistory, &m.m_listToldEventBits,
        &m.m_listSpokenTextIDs, &m.m_listSpareA, &m.m_listBaseCastleHistory,
        &m.m_listFavouredGeneralsHistory, &m.m_listSpareB, &m.m_listCastleTroopsHistory,
        &m.m_listSpareC, &m.m_listSpareD, &m.m_listSpareE, &m.m_listPopularityRatioHistory,
        &m.m_listSpareF, &m.m_listSpareG})
    EXPECT_TRUE(p->IsEmpty());
  // Together with the 15 lists above, the first five here make up all 20 of StoredLists, so a list
  // added there needs a place in one of the two loops. The causes are only sampled.
  for (const CIntList* p :
       {&m.m_listFavouredIDs, &m.m_listDislikedIDs, &m.m_listEventBitsHistory, &m.m_listSpareH,
        &m.m_listFormerNations, &m.m_alistSatisfactionByCause[3], &m.m_alistPopularityByCause[8]})
    EXPECT_EQ(p->GetCount(), 1);
  // The current event bits are cleared although their history is kept.
  EXPECT_EQ(m.m_dwEventBits, 0u);
  EXPECT_EQ(m.m_dwMarkFlags, 0u);
  EXPECT_EQ(m.m_anSatisfactionTotalByCause[2], 302);
  EXPECT_EQ(m.m_nSpareValue, 7);
  EXPECT_EQ(m.m_nSpareValue2, 9);
}

TEST(PersonMemoryRulesTest, DislikedPersonsAndUntoldEventBits) {
  CPersonMemory m;
  // The second 2 is ignored and does not move the person to the back, so five entries remain in
  // the order of their first arrival.
  for (int32_t id : {1, 2, 3, 2, 4, 5}) m.AddDislikedPerson(id);
  EXPECT_EQ(m.m_listDislikedIDs.m_lstValues, (std::list<int32_t>{1, 2, 3, 4, 5}));
  m.AddDislikedPerson(6);  // a sixth drops the oldest
  EXPECT_EQ(m.m_listDislikedIDs.m_lstValues, (std::list<int32_t>{2, 3, 4, 5, 6}));

  m.m_dwEventBits = 0x0f;
  m.AddToldEventBits(0x01);
  m.AddToldEventBits(0x02);
  m.AddToldEventBits(0x04);
  // The argument counts told entries back from the newest. One entry removes 0x04 from 0x0f and
  // leaves 0x0b; two also remove 0x02 and leave 0x09; 10 is more than the three kept and simply
  // takes them all.
  EXPECT_EQ(m.GetUntoldEventBits(1), 0x0bu);
  EXPECT_EQ(m.GetUntoldEventBits(2), 0x09u);
  EXPECT_EQ(m.GetUntoldEventBits(10), 0x08u);
  EXPECT_EQ(m.GetUntoldEventBits(0), 0x0fu);
}

TEST(PersonMemoryRulesTest, BestRecentJobAndTurnsSinceIt) {
  constexpr uint32_t G = PERSON_JOB_GENERAL, V = PERSON_JOB_GOVERNOR, R = PERSON_JOB_RULER,
                     F = PERSON_JOB_FREE, M = PERSON_JOB_MILITARY_MINISTER;
  // The two results differ in what they accept. The best job may rank below the current one but is
  // never the current one, save that an empty history returns the current job. The turns count
  // only towards a higher job, 1 being the newest entry: in G, V, G, G the governor is 3 turns
  // back.
  const struct {
    const char* name;
    uint32_t current;
    std::list<int32_t> history;  // oldest first
    int turns;
    uint32_t best;
    int since;
  } cases[] = {
      {"empty history", G, {}, 3, G, 0},
      {"governor two turns ago", G, {G, V, G, G}, 3, V, 3},
      {"governor beyond the turns asked", G, {V, G, G, G}, 3, 0, 4},
      {"only the current job", G, {G, G, G}, 3, 0, 0},
      {"a lower job is no better for the turns since", V, {G, G}, 3, G, 0},
      {"the highest rank wins", F, {R, M, G, M}, 12, R, 4},
      {"jobs without rank count for nothing", G, {F, 4, 128}, 12, 0, 0},
  };
  for (const auto& c : cases) {
    CPerson p;
    p.m_dwJobFlag = c.current;
    p.m_memory.m_listJobHistory.m_lstValues = c.history;
    EXPECT_EQ(p.m_memory.GetBestRecentJob(c.turns), c.best) << c.name;
    // Always looks back 12 turns, whatever the row asks of the best job. So V, G, G, G gives no
    // best job within 3 turns, yet 4 turns since it.
    EXPECT_EQ(p.m_memory.GetTurnsSinceBestJob(12), c.since) << c.name;
  }
}

// A turn of memory: the histories of a person serving a nation, a governor's castle figures, the
// causes by variant, and twelve turns kept.
TEST(PersonMemoryRulesTest, RememberClosesTheTurn) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign sc;
  CCastle* pCastle = sc.AddCastle(3, sc.AddNation(2));
  CPerson* pGovernor = sc.AddPerson(1, pCastle, PERSON_JOB_GOVERNOR);
  CPerson* pFriend = sc.AddPerson(2, pCastle);
  CPerson* pOther = sc.AddPerson(4, pCastle);
  pCastle->m_pGovernor = pGovernor;
  pCastle->m_resource.m_nLightInfantry = 300;
  pGovernor->m_nTroopCount = 10;
  pFriend->m_nTroopCount = 20;
  pOther->m_nTroopCount = 30;
  pGovernor->m_memory.m_listFavouredIDs.AddTail(2);
  pGovernor->m_memory.m_listSpokenTextIDs.AddTail(77);
  CPerson stray;  // no nation: nothing is remembered
  stray.UpdateMemory();
  EXPECT_EQ(stray.m_memory.m_listJobHistory.GetCount(), 0);

  CPersonMemory& m = pGovernor->m_memory;
  // One turn more than the histories keep, so the entry of turn 1 must have dropped out and that
  // of turn 2 must be the oldest.
  for (int turn = 1; turn <= 13; ++turn) {
    pGovernor->m_nPopularity = turn == 13 ? 1000 : turn;
    m.m_dwEventBits = static_cast<uint32_t>(turn);
    pGovernor->UpdateMemory();
  }
  EXPECT_EQ(m.m_listJobHistory.GetCount(), 12);
  EXPECT_EQ(m.m_listJobHistory.GetLast(), static_cast<int32_t>(PERSON_JOB_GOVERNOR));
  // GetPopularity may add to the base value, so the expectation takes off the present base of 1000
  // and puts back the 2 of the oldest kept turn.
  EXPECT_EQ(m.m_listPopularityHistory.GetFirst(), pGovernor->GetPopularity(false) - 1000 + 2);
  EXPECT_EQ(m.m_listBaseCastleHistory.GetLast(), 3);
  // Popularity under 250 counts 100; else popularity x 100 / (reputation + 1), at most 100.
  EXPECT_EQ(m.m_listPopularityRatioHistory.GetFirst(), 100);
  pGovernor->m_nReputation = 2000;
  // A fourteenth turn, run with the reputation raised first because the ratio is taken during the
  // update. A popularity of exactly 1000 would give 100000 / 2001, cut to 49.
  pGovernor->UpdateMemory();
  EXPECT_EQ(m.m_listPopularityRatioHistory.GetLast(), pGovernor->GetPopularity(false) * 100 / 2001);
  // The castle's own 300 and the troops of all three persons in it, the governor included: 360.
  EXPECT_EQ(m.m_listCastleTroopsHistory.GetLast(), 300 + 10 + 20 + 30);
  // Only person 2 is on the governor's favoured list; person 4 is in the same castle and does not
  // count.
  EXPECT_EQ(m.m_listFavouredGeneralsHistory.GetLast(), 1);
  EXPECT_EQ(m.m_listEventBitsHistory.GetCount(), 12);
  // The fourteenth turn did not set the event bits anew, so they still held the 13 of the turn
  // before.
  EXPECT_EQ(m.m_listEventBitsHistory.GetLast(), 13);
  EXPECT_EQ(m.m_listSpokenTextIDs.GetCount(), 0);  // went with the oldest event bits
  EXPECT_EQ(m.m_alistSatisfactionByCause[14].GetCount(), 12);
  EXPECT_EQ(m.m_alistSatisfactionByCause[15].GetCount(), 0);  // never stored, never opened
  EXPECT_EQ(m.m_alistPopularityByCause[8].GetCount(), 12);
  // A general keeps no castle figures; Ulvo opens only nine satisfaction causes.
  ScopedGameFlags ulvo(GAMEFLAG_ULVO);
  // The first and only turn of this person, so an opened cause has exactly one entry: index 8 is
  // the last of the nine, and index 9 stays empty.
  pFriend->UpdateMemory();
  EXPECT_EQ(pFriend->m_memory.m_listCastleTroopsHistory.GetCount(), 0);
  EXPECT_EQ(pFriend->m_memory.m_alistSatisfactionByCause[8].GetCount(), 1);
  EXPECT_EQ(pFriend->m_memory.m_alistSatisfactionByCause[9].GetCount(), 0);
}
