#include <gtest/gtest.h>

#include <memory>

#include "foundation/math/RandStream.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

class TerritoryTest : public WorkDirTest {};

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
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({2, 7, 3, 5, 6}),
                            [&](CFileStream& fs) { return v2.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v2.m_nCastleID, 3);
  EXPECT_EQ(v2.m_ptAnchor, CPoint2i(5, 6));
  EXPECT_EQ(v2.m_nNationID, -1);

  // Version 6 stops after value I: the rest keeps its defaults.
  ByteBuilder b;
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
  EXPECT_FALSE(ReadFromBytes(m_dir, bytes.substr(0, bytes.size() - 1),
                             [&](CFileStream& fs) { return bad.Read(fs); }));
}

TEST_F(TerritoryTest, ListsStoreIdsOrRecords) {
  CTerritoryList owning;
  for (int32_t id : {3, 8}) {
    auto* t = new CTerritory;
    t->m_nID = id;
    owning.AddUnique(t);
  }
  EXPECT_EQ(owning.GetMaxID(), 8);
  const std::string full = WrittenBytes(m_dir, [&](CFileStream& fs) { owning.Write(fs, false); });
  const std::string ids = WrittenBytes(m_dir, [&](CFileStream& fs) { owning.Write(fs, true); });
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
  // Counts of 0 or below are empty lists.
  for (int32_t n : {0, -3}) {
    CTerritoryList list;
    EXPECT_TRUE(ReadFromBytes(m_dir, Ints({1, n}), [&](CFileStream& fs) { return list.Read(fs, true); }));
    EXPECT_EQ(list.m_listLinkIDs.GetCount(), 0);
  }

  CTerritoryList referring;
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({1, 3, 8, 5, 3}),
                            [&](CFileStream& fs) { return referring.Read(fs, true); }));
  CTerritoryIDMap map;
  for (CTerritory* t : owning.m_lstTerritories) map[t->m_nID] = t;
  referring.LinkIds(map);
  ASSERT_EQ(referring.GetCount(), 2);  // 5 is dropped
  EXPECT_EQ(referring.m_lstTerritories.back()->m_nID, 3);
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
  RandomInt(0, 0, 0, __FILE__, __LINE__);
  EXPECT_EQ(RandomInt(0, 1000000, 0, __FILE__, __LINE__), after);

  CTerritory a, b;
  CTerritoryList list;
  list.AddUnique(&a);
  list.AddUnique(&b);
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
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  struct Case {
    int32_t id, castle, second, nation;
    bool locked;
  } cases[] = {{1, 12, -1, 7, false}, {16, 26, -1, 2, false}, {38, -1, 11, 10, false},
               {46, -1, -1, -1, true}, {60, -1, 26, 3, false}, {17, -1, -1, -1, false}};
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
