/*
 * Checks how a nation is stored and how a list of nations is read, searched and trimmed. The round
 * trip fills a nation, writes it, reads the bytes into a new one and compares what that one
 * writes, so an item lost in reading shows as a difference. Records of older versions are built by
 * hand: OldNation gives the leading items, NewerItems appends those of later versions, and a read
 * must use up every byte. Nations made by a list's Read are freed with DeleteAll; the others
 * belong to unique_ptrs or are locals, and their lists only point to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Treaty.h"
#include "shell/GameFlags.h"
#include "support/ByteBuilder.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class NationTest : public LogFileTest {
 protected:
  // Errors have to reach the log, because the test of unknown versions looks for the message
  // there.
  void SetUp() override { g_nLogThreshold = LOG_ERROR; }
};

// A nation with every stored member away from its start value.
void Fill(CNation& n, int32_t id) {
  // A member left at its start value could be skipped in reading and still compare equal, so a new
  // stored member needs a line here too.
  n.m_nID = id;
  n.m_listIntA.AddTail(1);
  n.m_listIntB.AddTail(2);
  n.m_nColourID = 4;
  n.m_nMirrorNationID = id + 1;
  n.m_nPreferredColour = 5;
  n.m_nCapitalID = 30;
  n.m_nFallbackFlagID = 6;
  n.m_nFlagID = 7;
  n.m_nDesiredArmyComposition = 1234;
  n.m_listPersonLinkIDs.AddTail(501);
  n.m_strFurtherText = "further";
  n.m_dwPolicyFlags = 0x80000;
  n.m_nAIValue = 8;
  n.m_dLevyRate = 0.125;
  n.m_nReservedCounter = 9;
  n.m_nCastleMeanGold = 1800;
  n.m_nAICounter = 10;
  for (int i = 0; i < NATION_RESERVED_TABLE_SIZE; ++i) n.m_anReservedTable[i] = 100 + i;
  n.m_dwEventFlags = 0x11;
  n.m_setMilitaryTreaties.Insert(2);
  n.m_setTradeTreaties.Insert(3);
  n.m_setPoliticalTreaties.Insert(4);
  n.m_intelligence.m_nTargetNationID = 3;
  // Armies are stored by id, so link ids are enough here and no army object is needed.
  n.m_intelligence.m_listAllArmies.m_listLinkIDs.AddTail(71);
  n.m_setAtWar.Insert(5);
  n.m_listIntC.AddTail(3);
  n.m_listWorldArmies.m_listLinkIDs.AddTail(71);
  auto* treaty = new CTreaty;
  treaty->m_nKind = TREATY_KIND_DECLARATION_OF_WAR;
  treaty->m_nNationID1 = id;
  treaty->m_nNationID2 = 5;
  n.m_listTreaties.AddTail(treaty);
  n.m_mapFriendship.SetAt(5, 12);
  n.m_mapSecond.SetAt(6, 13);
  n.m_anReservedValues[1] = 14;
  n.m_anCastlePolicyValues[0] = 15;
  for (int i = 0; i < 4; ++i) n.m_anAIValues[i] = 16 + i;
  n.m_nJointAttackCountdown = 20;
  n.m_nReservedValue2 = 21;
  n.m_nTreasury = 22000;
  n.m_government.SetNation(&n);
  n.m_government.m_anPosts[3] = 501;
  n.m_bVisitingEmperor = true;
  n.m_nEmperorFavour = 60;
  n.m_nReserved31 = 31;
  n.m_nAbilityFlags = 32;
  n.m_dwVariantBits = 0x80000081;
  n.m_dwVariantWord2 = 0x80000002;
  n.m_nCastlePolicyMode = 4;
  n.m_mapMilitaryTreatyDates[2] = CDate(1560, 3, 1, 0, 0);
  n.m_mapTradeTreatyDates[3] = CDate(1561, 4, 1, 0, 0);
  n.m_strName = "Velmar";
  n.m_strPeopleName = "Velmarians";
  n.m_strAdjective = "Velmarian";
  n.m_setBrokenPoliticalTreaties.Insert(6);
  n.m_history.m_reign.m_nID = 2;
  n.m_history.m_listOffers.AddTail(5);
  n.m_nCivilRewardFund = 300;
  n.m_listIntD.AddTail(23);
  n.m_listIntE.AddTail(24);
  // This is the last cell of the table, so a table that is stored too short loses it.
  n.m_aadValuePairs[4][1] = 2.5;
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) n.m_anKeyPostLinkIDs[i] = 501 + i;
  // The start value is true, so false is the value that shows whether the switch is stored.
  n.m_bForeignPolicySwitch = false;
}

// Two nations are compared by what they write, so members outside the record play no part.
std::string NationBytes(const TempWorkDir& dir, CNation& n) {
  return WrittenBytes(dir, [&](CFileStream& fs) { n.Write(fs); });
}

TEST_F(NationTest, RecordRoundTripsByteForByte) {
  CNation nation;
  Fill(nation, 3);
  const std::string bytes = NationBytes(m_dir, nation);
  CNation read;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(NationBytes(m_dir, read), bytes);
  EXPECT_EQ(read.m_nVersion, NATION_RECORD_VERSION);
  EXPECT_STREQ(read.m_strName.GetString(), "Velmar");
  EXPECT_EQ(read.m_nMirrorNationID, 4);
  EXPECT_EQ(read.m_government.m_anPosts[3], 501);
  // The ids run from 501 in post order, so 506 belongs to the sixth and last post.
  EXPECT_EQ(read.m_anKeyPostLinkIDs[NATION_POST_CULTURE_MINISTER], 506);
  EXPECT_EQ(read.m_listTreaties.GetCount(), 1);
  EXPECT_EQ(read.m_mapTradeTreatyDates.at(3).m_nYear, 1561);
  EXPECT_EQ(read.m_aadValuePairs[4][1], 2.5);
  EXPECT_FALSE(read.m_bForeignPolicySwitch);
  EXPECT_EQ(read.m_nCapitalID, 30);

  // The reserved table is stored twice and the colour pair three times, all copies equal.
  const std::string table = Ints({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112});
  // find gives the first place and rfind the last. With a single copy both are the same and with
  // none both are npos, so the check fails in either case.
  EXPECT_NE(bytes.find(table), bytes.rfind(table));
  // The pair is the preferred colour 5 followed by the capital 30, three times in a row.
  const std::string pair = Ints({5, 30, 5, 30, 5, 30});
  EXPECT_NE(bytes.find(pair), std::string::npos);
}

// A nation record of an old version, built item by item.
std::string OldNation(int32_t v) {
  // The checks with <= cover items that later versions dropped, those with >= items that were
  // added among the old ones. The order of the calls is the order in the record, so moving one
  // changes the format under test.
  ByteBuilder b;
  auto intList = [&b](std::initializer_list<int32_t> values) {
    // A list is 1, the count and the values; a set starts with 2 instead. A list of 601 is thus 1,
    // 1, 601 and a set of 11 is 2, 1, 11.
    b.I32(1).I32(static_cast<int32_t>(values.size()));
    for (int32_t x : values) b.I32(x);
  };
  auto intSet = [&b](int32_t value) { b.I32(2).I32(1).I32(value); };
  b.I32(v).I32(7);
  intList({1});
  intList({2});
  b.I32(601).I32(602);
  // Keeping this id would push 603 and those after it one post too far.
  if (v <= 21) b.I32(699);
  b.I32(603).I32(604).I32(605).I32(606).I32(3);
  b.Text("Quelm").Text("Quelmites").Text("Quelmite").Text("");
  intSet(11);
  intSet(12);
  intSet(13);
  b.I32(0x40).I32(5).F64(0.5);
  if (v >= 36) b.I32(6);
  // The reader has to step over exactly seven values here; a wrong number would shift every item
  // that follows.
  if (v <= 22)
    for (int i = 0; i < 7; ++i) b.I32(-7);
  b.I32(0).I32(ARMY_COMP_STANDARD).I32(1);
  for (int i = 0; i < 13; ++i) b.I32(i);
  for (int i = 0; i < 3; ++i) b.I32(2).I32(40);
  // Intelligence, version 2, with empty army lists.
  b.I32(2);
  // The count must match exactly, 59 values in all, because a record carries no marks by which a
  // reader could find its place again.
  for (int i = 0; i < 1 + 9 + 14 + 35; ++i) b.I32(0);
  for (int i = 0; i < 3; ++i) b.I32(1).I32(0);
  intSet(14);
  intList({});
  b.I32(1).I32(0);                 // treaties
  b.I32(1).I32(1).I32(14).I32(0);  // friendship: at war with 14
  b.I32(1).I32(0);
  // The flag id comes before the fallback flag id: 8 and 9 in this order.
  b.I32(8).I32(9);
  if (v <= 22) b.I32(-3).I32(-3).I32(-3);
  b.I32(2);
  intList({71});
  if (v >= 17) intList({601});
  return b.Str();
}

TEST_F(NationTest, VersionSixteenKeepsTheStartValuesOfLaterMembers) {
  CNation n;
  // Starting from 1 makes the later 0 a real result of the read and not a leftover.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, OldNation(16), [&](CFileStream& fs) { return n.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(n.m_nID, 7);
  const int32_t posts[] = {601, 602, 603, 604, 605, 606};
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) EXPECT_EQ(n.m_anKeyPostLinkIDs[i], posts[i]);
  EXPECT_EQ(n.m_nColourID, 3);
  EXPECT_STREQ(n.m_strAdjective.GetString(), "Quelmite");
  EXPECT_TRUE(n.m_setPoliticalTreaties.Contains(13));
  EXPECT_EQ(n.m_nFlagID, 8);
  EXPECT_EQ(n.m_nFallbackFlagID, 9);
  EXPECT_EQ(n.m_nCastlePolicyMode, 2);
  EXPECT_EQ(n.m_listWorldArmies.m_listLinkIDs.GetFirst(), 71);
  // From here on the record holds no item for these members, so each must still have the value the
  // constructor gave it.
  EXPECT_TRUE(n.m_listPersonLinkIDs.IsEmpty());
  EXPECT_EQ(n.m_nTreasury, 0);
  EXPECT_EQ(n.m_nEmperorFavour, 50);
  EXPECT_EQ(n.m_dwVariantBits, 0x80000000u);
  EXPECT_EQ(n.m_dwVariantWord2, 0x80000000u);
  EXPECT_EQ(n.m_nJointAttackCountdown, -1);
  EXPECT_TRUE(n.m_mapMilitaryTreatyDates.empty());
  EXPECT_EQ(n.m_setBrokenMilitaryTreaties.GetCount(), 0);
  EXPECT_EQ(n.m_government.m_anPosts[0], -1);
  EXPECT_EQ(n.m_nMirrorNationID, -1);
}

// Items 42 to 64 of a record of version v (after OldNation's items).
std::string NewerItems(int32_t v) {
  // Every check is >=, so the blocks add up: version 25 has all those from 18 to 25, in this
  // order. Version 36 has no block, since its one item stands among the older ones in OldNation.
  ByteBuilder b;
  // The fourth value ends up as the last of the AI values and the ninth in m_nReservedValue2.
  if (v >= 18) b.I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8).I32(9);
  if (v >= 19)
    for (int i = 0; i < 6; ++i) b.I32(1).I32(0);
  if (v >= 20) {
    TempWorkDir scratch;
    CHistoryRecord reign;
    // The reign's bytes come from its own writer, so this test does not depend on their layout.
    b.Bytes(WrittenBytes(scratch, [&](CFileStream& fs) { reign.Write(fs); }));
    b.I32(7);
    for (int i = 0; i < 5; ++i) b.I32(1).I32(0);  // list A, offers, B, peace, broken treaties
    // The last three values, 1, 1, 14, are a list that holds 14: the war declarations.
    b.I32(0).I32(0).I32(0).I32(0).I32(1).I32(0).I32(1).I32(1).I32(14);
    b.I32(77);  // civil-reward fund
  }
  if (v >= 21) b.I32(1).I32(0).I32(1).I32(1).I32(21);
  // The order differs from that of the treaty sets in OldNation: the political one, with 13, is
  // third there but second here. Each entry is the other nation's id followed by its date.
  if (v >= 24)
    for (int32_t id : {11, 13, 12}) b.I32(1).I32(id).I32(2).I32(1550).I32(id).I32(1).I32(0).I32(0);
  if (v >= 25)
    for (int32_t id : {21, 22, 23}) b.I32(2).I32(1).I32(id);
  // The switch takes a single byte, unlike the numbers around it; four bytes would shift the rest
  // of the record.
  if (v >= 26) b.U8(1).I32(60);
  if (v >= 27) b.I32(27000);
  if (v >= 28) b.U8(0);
  if (v >= 29) {
    // This is the second copy of the thirteen values that OldNation has already written. The ten
    // doubles after it end with 9 * 0.5 = 4.5, the value expected in cell [4][1].
    for (int i = 0; i < 13; ++i) b.I32(i);
    for (int i = 0; i < 10; ++i) b.F64(i * 0.5);
  }
  if (v >= 30) b.I32(30).I32(31);
  if (v >= 31) b.I32(310);
  if (v >= 32) b.I32(320);
  if (v >= 33) b.U32(0x80000081u);
  if (v >= 34) b.U32(0x80000002u);
  if (v >= 35) b.I32(1800);
  if (v >= 37) {
    b.I32(8).I32(1).I32(7).I32(7);
    // Posts 0 to 28 are open and the rest closed, so the test's look at post 28 meets the last
    // open one.
    for (int i = 0; i < GOVERNMENT_POST_COUNT; ++i) b.I32(i < 29 ? -2 : -1);
  }
  return b.Str();
}

TEST_F(NationTest, EveryVersionReadsItsItemsAndKeepsTheStartValuesOfTheOthers) {
  // Each expectation below names the version that brought an item, with the stored value from then
  // on and the start value before it. A new version needs its items in NewerItems and a line here.
  for (int32_t v = NATION_OLDEST_RECORD_VERSION; v <= NATION_RECORD_VERSION; ++v) {
    SCOPED_TRACE(v);
    const std::string bytes = OldNation(v) + NewerItems(v);
    CNation n;
    uint32_t left = 1;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return n.Read(fs); }, &left));
    EXPECT_EQ(left, 0u);
    // The third of seven stored person ids (up to version 21) is dropped.
    EXPECT_EQ(n.m_anKeyPostLinkIDs[NATION_POST_PRIME_MINISTER], 603);
    EXPECT_EQ(n.m_nDesiredArmyComposition, ARMY_COMP_STANDARD);
    EXPECT_EQ(n.m_nCastlePolicyMode, 2);
    EXPECT_EQ(n.m_listPersonLinkIDs.GetCount(), v >= 17 ? 1 : 0);
    EXPECT_EQ(n.m_anAIValues[3], v >= 18 ? 4 : -1);
    EXPECT_EQ(n.m_nReservedValue2, v >= 18 ? 9 : -1);
    // An empty list gives -1 as its first value.
    EXPECT_EQ(n.m_history.m_listWarDeclarations.GetFirst(), v >= 20 ? 14 : -1);
    EXPECT_EQ(n.m_nCivilRewardFund, v >= 20 ? 77 : 0);
    EXPECT_EQ(n.m_listIntE.GetFirst(), v >= 21 ? 21 : -1);
    EXPECT_EQ(n.m_mapPoliticalTreatyDates.count(13), v >= 24 ? 1u : 0u);
    EXPECT_EQ(n.m_setBrokenTradeTreaties.Contains(23), v >= 25);
    EXPECT_EQ(n.m_nEmperorFavour, v >= 26 ? 60 : 50);
    EXPECT_EQ(n.m_nTreasury, v >= 27 ? 27000 : 0);
    EXPECT_EQ(n.m_bForeignPolicySwitch, v < 28);
    EXPECT_EQ(n.m_aadValuePairs[4][1], v >= 29 ? 4.5 : 0.0);
    EXPECT_EQ(n.m_anCastlePolicyValues[1], v >= 30 ? 31 : -1);
    EXPECT_EQ(n.m_nReserved31, v >= 31 ? 310 : 0);
    EXPECT_EQ(n.m_nAbilityFlags, v >= 32 ? 320 : 0);
    EXPECT_EQ(n.m_dwVariantBits, v >= 33 ? 0x80000081u : 0x80000000u);
    EXPECT_EQ(n.m_dwVariantWord2, v >= 34 ? 0x80000002u : 0x80000000u);
    EXPECT_EQ(n.m_nCastleMeanGold, v >= 35 ? 1800 : 0);
    EXPECT_EQ(n.m_nReservedCounter, v >= 36 ? 6 : 0);
    EXPECT_EQ(n.m_nMirrorNationID, v >= 37 ? 8 : -1);
    EXPECT_EQ(n.m_government.m_anPosts[28], v >= 37 ? GOVERNMENT_POST_OPEN : -1);
    // The newest version, built by hand, is what the writer writes.
    if (v == NATION_RECORD_VERSION) {
      // Comparing with the writer ties the layout built by hand to the real one. Older versions
      // cannot be compared this way, since Write gives the newest version only.
      EXPECT_EQ(NationBytes(m_dir, n), bytes);
    }
  }
}

TEST_F(NationTest, UnknownVersionsAndDamagedRecordsFailTheList) {
  CNationList list;
  std::vector<std::unique_ptr<CNation>> owned;
  for (int32_t id : {1, 2, 3}) {
    owned.push_back(std::make_unique<CNation>());
    Fill(*owned.back(), id);
    list.Add(owned.back().get());
  }
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  CNationList read;
  ASSERT_TRUE(ReadFromBytes(m_dir, good, [&](CFileStream& fs) { return read.Read(fs); }));
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), good);
  read.DeleteAll();

  // Versions 16 to 37 are known, so these are the nearest ones on either side.
  for (int32_t v : {15, 38}) {
    std::string bad = good;
    const int32_t version = v;
    // The first nation's version follows eight bytes of the list's own. memcpy avoids writing an
    // int through a char pointer that may not be aligned.
    std::memcpy(&bad[8], &version, 4);
    CNationList refused;
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return refused.Read(fs); }));
    EXPECT_EQ(refused.GetCount(), 0);
  }
  EXPECT_NE(Log().find("CNation::Read - unknown version (38)"), std::string::npos);

  // A copy cut short must fail. Another damaged copy may still read, as a changed byte can be just
  // another valid number, but a failed read must leave the list empty.
  for (const DamagedCopy& d : MakeDamagedCopies(good, 120)) {
    CNationList damaged;
    const bool ok =
        ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return damaged.Read(fs); });
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
    if (!ok) {
      EXPECT_EQ(damaged.GetCount(), 0);
    }
    // Copies that were read despite the damage have created nations, which have to be freed before
    // the next round.
    damaged.DeleteAll();
  }
}

TEST(NationList, QueriesAndOrder) {
  std::vector<std::unique_ptr<CNation>> nations;
  CNationList list;
  for (int32_t id = 1; id <= 60; ++id) {
    nations.push_back(std::make_unique<CNation>(id));
    list.Add(nations.back().get());
  }
  // The result is not simply the largest id: with 60 in the list it is 62, without it 59, and 61
  // alone gives 0. An argument of 7 comes back as 7 although larger ids are present.
  EXPECT_EQ(list.GetMaxID(-1), 62);
  list.m_lstNations.pop_back();
  EXPECT_EQ(list.GetMaxID(-1), 59);
  EXPECT_EQ(list.GetMaxID(7), 7);
  CNation n61(61);
  CNationList only61;
  only61.Add(&n61);
  EXPECT_EQ(only61.GetMaxID(-1), 0);
  // The search wraps round: after 59, the last, comes 1, and a sole nation follows itself. An id
  // that is not in the list gives null.
  EXPECT_EQ(only61.GetNextNation(61), &n61);
  EXPECT_EQ(only61.GetNextNation(5), nullptr);
  EXPECT_EQ(list.GetNextNation(59)->m_nID, 1);
  EXPECT_EQ(list.GetNextNation(3)->m_nID, 4);

  nations[2]->m_strName = "Dorrim";
  EXPECT_EQ(list.FindByName("Dorrim"), nations[2].get());
  EXPECT_EQ(list.FindByName("dorrim"), nullptr);

  // This nation is already in the list, so the count stays at 59.
  list.AddUnique(nations[0].get());
  EXPECT_EQ(list.GetCount(), 59);
  CIntList drop;
  drop.AddTail(1);
  drop.AddTail(2);
  list.RemoveNationsByID(drop);
  EXPECT_EQ(list.m_lstNations.front()->m_nID, 3);

  ScopedGameFlags flags(GAMEFLAG_BRASK, 0);
  CNation special(-2);
  list.Add(&special);
  // With these flags set, 24 goes as well as the negative id, while 25 stays.
  list.RemoveSpecialNations();
  EXPECT_EQ(list.GetNationByID(24), nullptr);
  EXPECT_EQ(list.GetNationByID(-2), nullptr);
  EXPECT_NE(list.GetNationByID(25), nullptr);

  CWorldArmy army;
  nations[4]->m_listWorldArmies.Add(&army);
  nations[4]->m_intelligence.m_listEnemyArmies.Add(&army);
  // The army sits in two lists of the same nation and must leave both, or a pointer to it would
  // outlive it. It is a local object, so the call may only unlink it, not delete it.
  list.RemoveWorldArmy(&army);
  EXPECT_EQ(nations[4]->m_listWorldArmies.GetCount(), 0);
  EXPECT_EQ(nations[4]->m_intelligence.m_listEnemyArmies.GetCount(), 0);
}

}  // namespace
