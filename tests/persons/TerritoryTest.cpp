/*
 * Checks territories on their own, in lists and inside a small campaign. A list is stored either
 * as whole records or as ids, and stored ids become pointers again through LinkIds once a map of
 * the loaded territories exists. The search tests place three territories on a line, so the
 * expected distances can be worked out by hand. Rules of the second map depend on global values
 * that scoped objects set for part of a test, which makes the place of their declaration matter.
 * Tests that count random draws seed stream 0 twice and compare the number that follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <memory>

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/math/RandStream.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

class TerritoryTest : public WorkDirTest {};

// The round trip compares the bytes of a second write, so it also covers the fields that have no
// check of their own. The handmade older records then show which fields a version lacks and what
// those fields hold instead.
TEST_F(TerritoryTest, RecordRoundTripsAndOldVersionsKeepDefaults) {
  CTerritory t;
  t.m_nID = 7;
  t.m_nCastleID = 3;
  t.m_nNationID = 2;
  t.m_ptAnchor = {5, 6};
  t.m_bLocked = true;
  t.m_nValueI = 9;
  t.m_bFlagB = true;
  t.m_listPoints.AddTail({1, 2});
  t.m_dwKindFlags = 0x30;
  t.m_date = CDate(1560, 4, 2, 1, 0);
  t.m_nSecondCastleID = 8;
  t.m_strName.AssignText("Ridge");
  t.m_ptLocation = {100, 200};
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { t.Write(fs); });
  CTerritory r;
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.m_ptLocation, CPoint2i(100, 200));
  EXPECT_STREQ(r.m_strName.GetString(), "Ridge");
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); }), bytes);

  // Version 2: id, castle id and the anchor; the nation stays -1.
  CTerritory v2;
  // The words are the version 2, id 7, castle 3 and the anchor (5, 6).
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({2, 7, 3, 5, 6}),
                            [&](CFileStream& fs) { return v2.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v2.m_nCastleID, 3);
  EXPECT_EQ(v2.m_ptAnchor, CPoint2i(5, 6));
  EXPECT_EQ(v2.m_nNationID, -1);

  // Version 6 stops after value I: the rest keeps its defaults.
  ByteBuilder b;
  // Most numbers only fill their places in the layout. The ones checked below are 12 and 13, which
  // become the location, and the closing 15, which becomes value I. With no byte left over, the
  // record must end exactly there.
  b.I32(6).I32(7).I32(3).I32(2).I32(5).I32(6).U8(1).I32(4);
  b.I32(1).I32(2).I32(3).I32(4).I32(5).U8(1).I32(6);
  b.I32(0).I32(10).I32(11).I32(0).I32(12).I32(13).I32(14).I32(15);
  CTerritory v6;
  EXPECT_TRUE(ReadFromBytes(m_dir, b.Str(), [&](CFileStream& fs) { return v6.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v6.m_ptLocation, CPoint2i(12, 13));
  EXPECT_EQ(v6.m_nValueI, 15);
  EXPECT_FALSE(v6.m_bFlagB);
  EXPECT_EQ(v6.m_dwKindFlags, 0u);
  EXPECT_EQ(v6.m_date.m_nYear, 1542);
  EXPECT_EQ(v6.m_nSecondCastleID, -1);
  EXPECT_STREQ(v6.m_strName.GetString(), "Unknown Territory");

  // Another version, or a record cut short, fails.
  CTerritory bad;
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({12, 1}), [&](CFileStream& fs) { return bad.Read(fs); }));
  // One missing byte at the very end is enough for the read to fail.
  EXPECT_FALSE(ReadFromBytes(m_dir, bytes.substr(0, bytes.size() - 1),
                             [&](CFileStream& fs) { return bad.Read(fs); }));
}

TEST_F(TerritoryTest, ListsStoreIdsOrRecords) {
  // This list holds the territories made with new; the map further down lends out its pointers, so
  // it has to stay filled until the linking checks are done.
  CTerritoryList owning;
  for (int32_t id : {3, 8}) {
    auto* t = new CTerritory;
    t->m_nID = id;
    owning.AddUnique(t);
  }
  EXPECT_EQ(owning.GetMaxID(), 8);
  const std::string full = WrittenBytes(m_dir, [&](CFileStream& fs) { owning.Write(fs, false); });
  const std::string ids = WrittenBytes(m_dir, [&](CFileStream& fs) { owning.Write(fs, true); });
  // The id form is a leading 1, the count 2 and the ids 3 and 8 in the order they were added.
  EXPECT_EQ(ids, Ints({1, 2, 3, 8}));

  CTerritoryList read;
  EXPECT_TRUE(ReadFromBytes(m_dir, full, [&](CFileStream& fs) { return read.Read(fs, false); }));
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.FindById(8)->m_nID, 8);
  EXPECT_FALSE(read.Contains(4));
  // A cut record or a count beyond the bytes fails and appends nothing.
  for (const std::string& bad : {full.substr(0, full.size() - 2), Ints({1, 1000})}) {
    CTerritoryList list;
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return list.Read(fs, false); }));
    EXPECT_EQ(list.GetCount(), 0);
  }
  // A count of 0 is an empty list; a negative one is refused.
  for (int32_t n : {0, -3}) {
    CTerritoryList list;
    // With true the entries are read as ids and wait in m_listLinkIDs; no territory is looked up
    // yet.
    EXPECT_EQ(ReadFromBytes(m_dir, Ints({1, n}), [&](CFileStream& fs) { return list.Read(fs, true); }),
              n == 0);
    EXPECT_EQ(list.m_listLinkIDs.GetCount(), 0);
  }

  CTerritoryList referring;
  // Three ids follow the count: 8, 5 and 3. The order differs from that in owning on purpose of
  // the last check, which expects 8 before 3.
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({1, 3, 8, 5, 3}),
                            [&](CFileStream& fs) { return referring.Read(fs, true); }));
  CTerritoryIDMap map;
  // LinkIds resolves ids through this map. It has keys 3 and 8, so id 5 finds nothing and leaves
  // no gap in the list.
  for (CTerritory* t : owning.m_lstTerritories) map[t->m_nID] = t;
  referring.LinkIds(map);
  ASSERT_EQ(referring.GetCount(), 2);  // 5 is dropped
  EXPECT_EQ(referring.m_lstTerritories.back()->m_nID, 3);
  // After linking, the count written is that of the territories found, 2, and the order read is
  // kept.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { referring.Write(fs, true); }),
            Ints({1, 2, 8, 3}));
  read.Clear(true);
  owning.Clear(true);
}

TEST(TerritoryList, RandomTerritoryDrawsOnceAndStaysInside) {
  CTerritoryList empty;
  SeedRandomStream(0, 5);
  EXPECT_EQ(empty.GetRandomTerritory(), nullptr);
  // The empty list still draws: the stream moved.
  const int after = RandomInt(0, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 5);
  // Stands in for the draw of the empty list. A range of a single value still moves the stream by
  // one step, so the next number must equal the one above.
  RandomInt(0, 0, 0, __FILE__, __LINE__);
  EXPECT_EQ(RandomInt(0, 1000000, 0, __FILE__, __LINE__), after);

  CTerritory a, b;
  CTerritoryList list;
  list.AddUnique(&a);
  list.AddUnique(&b);
  // Adding the same pointer again is ignored, which the count of 2 shows.
  list.AddUnique(&a);
  EXPECT_EQ(list.GetCount(), 2);
  for (int i = 0; i < 50; ++i) {
    CTerritory* p = list.GetRandomTerritory();
    EXPECT_TRUE(p == &a || p == &b);
  }
}

TEST(Territory, BraskAssignmentsOnlyOnTheSecondMap) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CTerritory t;
  t.m_nID = 7;
  t.AssignBraskCastle();
  t.AssignBraskNation();
  EXPECT_EQ(t.m_nCastleID, -1);  // the classic map runs in this build
  // Declared only after the checks above, which need the classic map to be in force. From here to
  // the end of the test the second map applies.
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  struct Case {
    int32_t id, castle, second, nation;
    bool locked;
  } cases[] = {{1, 12, -1, 7, false}, {16, 26, -1, 2, false}, {38, -1, 11, 10, false},
               {46, -1, -1, -1, true}, {60, -1, 26, 3, false}, {17, -1, -1, -1, false}};
  // Each id goes through the four assignments on a fresh territory, so what no rule touches shows
  // as -1 or unlocked. Id 16 gets castle 26 as its castle while id 60 gets the same number as its
  // second castle. Id 46 is only locked, and id 17 matches no rule.
  for (const Case& c : cases) {
    CTerritory x;
    x.m_nID = c.id;
    x.AssignBraskCastle();
    x.AssignBraskSecondCastle();
    x.AssignBraskNation();
    x.AssignBraskLock();
    EXPECT_EQ(x.m_nCastleID, c.castle) << c.id;
    EXPECT_EQ(x.m_nSecondCastleID, c.second) << c.id;
    EXPECT_EQ(x.m_nNationID, c.nation) << c.id;
    EXPECT_EQ(x.m_bLocked, c.locked) << c.id;
  }
}

// The searches by kind, distance and the castle owner's relation towards a nation (a territory
// without castle passes), and the owner change through the list.
TEST(TerritoryList, SearchesByKindDistanceAndRelation) {
  // Territory 1 has no castle and stands at x 0, territory 2 has castle 10 of nation 1 at x 100,
  // and territory 3 has castle 20 of nation 2 at x 50. Their kinds are 1, 2 and 1.
  SmallCampaign sc;
  CNation* n1 = sc.AddNation(1);
  CNation* n2 = sc.AddNation(2);
  sc.AddCastle(10, n1);
  sc.AddCastle(20, n2);
  CTerritory free, own, neutral;
  CTerritory* all[] = {&free, &own, &neutral};
  const int32_t castles[] = {-1, 10, 20};
  const uint32_t kinds[] = {1, 2, 1};
  const int xs[] = {0, 100, 50};
  CTerritoryList list;
  for (int i = 0; i < 3; ++i) {
    all[i]->m_nID = i + 1;
    all[i]->m_pCampaignData = &sc.m_campaign;
    all[i]->m_nCastleID = castles[i];
    all[i]->m_dwKindFlags = kinds[i];
    all[i]->m_ptLocation = {xs[i], 0};
    list.AddUnique(all[i]);
  }
  // Keeps the order of the list, so the comparisons check the order of the results as well as
  // their content.
  auto ids = [](const CTerritoryList& l) {
    std::vector<int32_t> v;
    for (const CTerritory* t : l.m_lstTerritories) v.push_back(t->m_nID);
    return v;
  };
  struct SKind {
    uint32_t kinds;
    const CNation* nation;
    int mask;
    std::vector<int32_t> want;
  };
  // Kinds are bits, so 3 accepts kinds 1 and 2. For nation 1, mask 32 lets its own castle through
  // and mask 4 the neutral one; territory 1 has no castle and passes both. Without a nation and
  // with mask 0 the owner does not matter.
  const SKind byKind[] = {{1, nullptr, 0, {1, 3}}, {3, n1, 32, {1, 2}}, {3, n1, 4, {1, 3}}, {4, nullptr, 0, {}}};
  for (const SKind& k : byKind) {
    CTerritoryList out;
    list.CopyAvailableTo(out, k.kinds, k.nation, k.mask);
    list.CopyAvailableTo(out, k.kinds, k.nation, k.mask);  // added once
    EXPECT_EQ(ids(out), k.want) << k.kinds << " " << k.mask;
  }
  CTerritoryList near, nearer;
  // The range includes its limit: territory 3 lies exactly 50 away, so it is found with 50 and
  // missed with 49.
  list.CollectInRange({0, 0}, near, 50, 3, nullptr, 0);
  list.CollectInRange({0, 0}, nearer, 49, 3, nullptr, 0);
  EXPECT_EQ(ids(near), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(ids(nearer), (std::vector<int32_t>{1}));
  // From x 60 the distances are 60, 40 and 10 for territories 1, 2 and 3. The maximum is exclusive
  // here, unlike in CollectInRange, so 10 finds nothing. Mask 32 rules out the neutral one, and 40
  // then beats 60.
  EXPECT_EQ(list.FindNearestTerritory({60, 0}, 3, 1000, nullptr, 0), &neutral);
  EXPECT_EQ(list.FindNearestTerritory({60, 0}, 3, 10, nullptr, 0), nullptr);  // less than the maximum
  EXPECT_EQ(list.FindNearestTerritory({60, 0}, 3, 1000, n1, 32), &own);
  EXPECT_EQ(list.FindNearestTerritory({25, 0}, 1, 1000, nullptr, 0), &free);  // the earlier of equals
  // Territory 1 lies at distance 0, which is not less than a maximum of 0.
  EXPECT_EQ(list.FindNearestTerritory({0, 0}, 3, 0, nullptr, 0), nullptr);
  list.SetOwnerNationById(1, 2);
  EXPECT_EQ(free.m_nNationID, 2);
  EXPECT_EQ(own.m_nNationID, -1);

  // On Brask's second map a computer nation's hostile neighbours are the player's.
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  // Nation 2 becomes the player's. Territory 1 was given to it by SetOwnerNationById above, so the
  // hostile search for nation 1 depends on that step; territory 2 still has nation -1 and is not
  // collected.
  sc.m_campaign.m_nPlayerNationID = 2;
  CTerritory border;
  border.m_listNeighbours.AddUnique(&free);
  border.m_listNeighbours.AddUnique(&own);
  CTerritoryList borders, hostile, none;
  borders.AddUnique(&border);
  borders.CollectHostileNeighbours(n1, hostile);
  EXPECT_EQ(ids(hostile), (std::vector<int32_t>{1}));
  borders.CollectHostileNeighbours(n2, none);  // the player's own: nobody is a friend of his enemies
  EXPECT_TRUE(none.m_lstTerritories.empty());
}

TEST(Territory, TerrainDataNamesAndForceRatio) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CTerritory t;
  struct SCase {
    int32_t id;
    int chance;
    const char* want;
  };
  // Ids 38 to 57 map to F with the id less 37, so 57 gives F20, and 58 to 60 map to S with the id
  // less 57. Ids 5 and 37 keep their number behind C, while 0 and 61 fall back to F1. A chance of
  // 0 is never met by a roll from 1 to 100 and 101 always is, which takes the luck out of the
  // cases.
  const SCase cases[] = {{38, 0, "F1"}, {57, 0, "F20"}, {61, 0, "F1"}, {5, 0, "C5"}, {37, 101, "C37"},
                         {58, 0, "S1"}, {60, 101, "S3"}, {0, 0, "F1"}};
  for (const SCase& c : cases) {
    t.m_nID = c.id;
    EXPECT_EQ(t.GetTerrainDataName(c.chance), std::string("bttl_data_TerrainData_Brask_") + c.want) << c.id;
  }
  // Below the chance the first sixteen go to the open fields; id -2 always does.
  for (int i = 0; i < 20; ++i) {
    t.m_nID = 5;
    const std::string low = t.GetTerrainDataName(101);
    EXPECT_TRUE(low == "bttl_data_TerrainData_Brask_F9" || low == "bttl_data_TerrainData_Brask_F10" ||
                low == "bttl_data_TerrainData_Brask_F11")
        << low;
    t.m_nID = 12;
    const std::string high = t.GetTerrainDataName(101);
    EXPECT_TRUE(high == "bttl_data_TerrainData_Brask_F12" || high == "bttl_data_TerrainData_Brask_F13" ||
                high == "bttl_data_TerrainData_Brask_F14")
        << high;
    t.m_nID = -2;
    const std::string any = t.GetTerrainDataName(0);
    // Skips the two characters of the match and reads the field number behind them.
    const int f = std::stoi(any.substr(any.find("_F") + 2));
    EXPECT_TRUE(f >= 1 && f <= 14) << any;
  }
  // Each call draws once, whatever it answers.
  SeedRandomStream(0, 9);
  // Id 40 has a fixed name and a chance of 0, so the roll cannot change the answer, yet it must
  // still be taken from the stream.
  t.m_nID = 40;
  (void)t.GetTerrainDataName(0);
  const int after = RandomInt(0, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 9);
  (void)RandomInt(1, 100, 0, __FILE__, __LINE__);
  EXPECT_EQ(RandomInt(0, 1000000, 0, __FILE__, __LINE__), after);

  // Without armies on either side the ratio is 0 / 0; both outputs are filled.
  SmallCampaign sc;
  CNation* n = sc.AddNation(1);
  t.m_pCampaignData = &sc.m_campaign;
  // Both start at -1, so a 0 afterwards shows that the call wrote them.
  int nEnemy = -1, nOwn = -1;
  EXPECT_TRUE(std::isnan(t.GetForceRatio(n, 3, &nEnemy, &nOwn)));
  EXPECT_EQ(nEnemy, 0);
  EXPECT_EQ(nOwn, 0);
  // An army of the nation at the territory's location gives a positive own strength against an
  // enemy strength of 0, so the ratio becomes infinite.
  sc.AddArmy(sc.AddCastle(10, n), 100, 500)->SetLocation(t.m_ptLocation);
  EXPECT_TRUE(std::isinf(t.GetForceRatio(n, 3, &nEnemy, &nOwn)));
  EXPECT_GT(nOwn, 0);
  EXPECT_EQ(nEnemy, 0);
}


// The second map's territory names and descriptions by id, through a text file that holds one
// block per key (a blank first block stands where a missing key falls back to).
TEST_F(TerritoryTest, NameAndDescriptionKeysById) {
  const std::vector<std::string> keys = {
      "LOCALTEXT_Brask_TERRITORY_NAME_SEZAWA",        "LOCALTEXT_Brask_TERRITORY_NAME_SHIOJIRITOUGE",
      "LOCALTEXT_Brask_TERRITORY_NAME_NAGAKUTE",      "LOCALTEXT_Brask_TERRITORY_NAME_RANDOM_01",
      "LOCALTEXT_Brask_TERRITORY_NAME_RANDOM_06",     "LOCALTEXT_Brask_TERRITORY_NAME_KAWANAKAJIMA",
      "LOCALTEXT_Brask_TERRITORY_NAME_NAGASHINO",     "LOCALTEXT_Brask_WRLD2_TERRITORY_DESC_ID1",
      "LOCALTEXT_Brask_WRLD2_TERRITORY_DESC_ID60",    "LOCALTEXT_Brask_WRLD2_TERRITORY_DESC_DEFAULT",
      "LOCALTEXT_Brask_WRLD2_TERRITORY_DESC_ID7"};
  // Block 0 is the fallback. The keys follow from 1 on, so the number in defs is also the position
  // of the key's block in the file.
  std::u16string text = u"LUID_0;400;30;Default\r\nfallback\r\n";
  CStrToIntMap defs;
  for (size_t i = 0; i < keys.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i) + 1;
    defs.SetAt(keys[i].c_str(), n);
    // The letter tells the blocks apart: the eighth key, the description of id 1, gets text h, and
    // the default description, the tenth, gets text j.
    std::u16string body = u"text " + std::u16string(1, static_cast<char16_t>(u'a' + i));
    if (keys[i].ends_with("ID7")) body.clear();  // a key whose block has no text
    text += u"LUID_" + std::u16string(keys[i].begin(), keys[i].end()) + u";400;30;Default\r\n" + body + u"\r\n";
  }
  std::string bytes;
  // Writes each UTF-16 unit low byte first, whatever the byte order of the machine.
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  m_dir.WriteAll("text.txt", bytes);
  CLocalTextManager mgr(32);
  mgr.Read("text.txt", 0);
  mgr.SetTextDefsMap(&defs);
  // Declared after defs and mgr, so the global pointer is put back before either of them is
  // destroyed.
  ScopedValue<CLocalTextManager*> scoped(g_pLocalTextManager, &mgr);

  // Gives the number defs holds for a key, its place in keys plus 1.
  auto index = [&](const char* key) { return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin()) + 1; };
  // Ids 46 to 51 take the numbered names, the id less 45, so 51 gives 06. Ids 38, 52 and -1 have
  // no name of their own here and share the first key.
  const std::pair<int32_t, const char*> names[] = {
      {39, "LOCALTEXT_Brask_TERRITORY_NAME_SHIOJIRITOUGE"}, {45, "LOCALTEXT_Brask_TERRITORY_NAME_NAGAKUTE"},
      {46, "LOCALTEXT_Brask_TERRITORY_NAME_RANDOM_01"},     {51, "LOCALTEXT_Brask_TERRITORY_NAME_RANDOM_06"},
      {58, "LOCALTEXT_Brask_TERRITORY_NAME_KAWANAKAJIMA"},  {60, "LOCALTEXT_Brask_TERRITORY_NAME_NAGASHINO"},
      {38, "LOCALTEXT_Brask_TERRITORY_NAME_SEZAWA"},        {52, "LOCALTEXT_Brask_TERRITORY_NAME_SEZAWA"},
      {-1, "LOCALTEXT_Brask_TERRITORY_NAME_SEZAWA"}};
  for (const auto& [id, key] : names) {
    CTerritory t;
    t.m_nID = id;
    EXPECT_EQ(t.GetNameTextID(), index(key)) << id;
  }
  // Ids 0 and 61 have no description key and get the default text. Id 7 does have a key, so its
  // empty block gives an empty text and not the default.
  const std::pair<int32_t, std::u16string> descriptions[] = {
      {1, u"text h"}, {60, u"text i"}, {0, u"text j"}, {61, u"text j"}, {7, u""}};
  for (const auto& [id, expected] : descriptions) {
    CTerritory t;
    t.m_nID = id;
    EXPECT_EQ(t.GetDescription(), expected) << id;
  }
  // Hides the manager set above for the rest of the test. Without one, the text id is 0 and the
  // description empty.
  ScopedValue<CLocalTextManager*> none(g_pLocalTextManager, nullptr);
  CTerritory t;
  t.m_nID = 1;
  EXPECT_EQ(t.GetNameTextID(), 0);
  EXPECT_EQ(t.GetDescription(), u"");
}
