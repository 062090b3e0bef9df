/*
 * Checks how CWorldArmy and CWorldArmyList are written, read back, linked and searched. Records
 * are compared as byte strings: an army or list is written, read into a fresh object and written
 * again, and equal bytes stand for equal stored contents. Fill gives an army content to store,
 * while OldArmy builds records of versions 1 to 20 by hand, so the reader is also held to layouts
 * that the writer no longer produces. A record names the castle and the persons by id, and
 * ConvertLinkIDsToRealPointers must run after reading before the pointers can be used.
 */
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "support/ByteBuilder.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class WorldArmyTest : public LogFileTest {
 protected:
  // Several tests search the log for a message by its text, so the threshold has to let error
  // messages through.
  void SetUp() override { g_nLogThreshold = LOG_ERROR; }
};

// The base castle and the persons are given as link ids, so an army can be written without any
// CCastle or CPerson existing. The waypoints get one point and the path two, so the two lists
// differ in length as well as in content.
void Fill(CWorldArmy& a, int32_t id) {
  a.m_nID = id;
  a.m_nType = WORLD_ARMY_TYPE_FLEET;
  a.m_nPlacementCode = 5;
  a.m_bWasSelected = a.m_bSelected = a.m_bPlacementClear = a.m_bNationalArmy = true;
  a.m_nSpecialLocationTurns = 11;
  a.m_nCommanderID = 101;
  a.m_bPlacementSet = a.m_bFortified = true;
  a.m_listWaypoints.AddTail(CPoint2i(1, 2));
  a.m_listPath.AddTail(CPoint2i(3, 4));
  a.m_listPath.AddTail(CPoint2i(5, 6));
  a.m_mapReachableCells.SetAt(77, 12);
  a.m_nRouteState = 2;
  a.m_dMovePointsLeft = 3.5;
  a.m_dMovePointsPerTurn = 12.25;
  a.m_dMoveReserve = 1.5;
  a.m_ptTarget = CPoint2i(7, 8);
  a.m_ptGoal = CPoint2i(9, 10);
  a.m_nStoredValue2 = 22;
  a.m_dwMissionFlags = 0x20000;
  a.m_battleEndConditions.m_nFrameLimit = 900;
  a.m_dwOrderFlags = 0x102;
  a.m_nTargetArmyID = 4;
  a.m_nTargetCastleID = 5;
  a.m_nBaseCastleLinkID = 31;
  a.m_dStoredValue3 = 0.5;
  a.m_bComputerControlled = false;
  a.m_bStoredFlag4 = a.m_bStoredFlag7 = true;
  a.m_nStoredValue5 = 55;
  a.m_ptStoredPoint6 = CPoint2i(66, 67);
  a.m_ptLastPosition = CPoint2i(13, 14);
  a.m_listPersonLinkIDs.AddTail(101);
  a.m_listPersonLinkIDs.AddTail(102);
  a.m_nMorale = 61;
  a.m_nSupplies = 900;
  a.m_nStrength = 1234;
  a.m_ptLocation = CPoint2i(15, 16);
  a.m_nDelayTurns = 1;
  a.m_nFalseNewsTurns = 2;
  a.m_nBurnedSuppliesTurns = 3;
  a.m_nResuppliedTurns = 4;
  a.m_nRecruitedTurns = 5;
  a.m_nOrderTurns = 6;
}

// Comparing these bytes covers all stored fields at once, without an equality operator on
// CWorldArmy.
std::string ArmyBytes(const TempWorkDir& dir, CWorldArmy& a) {
  return WrittenBytes(dir, [&](CFileStream& fs) { a.Write(fs); });
}

TEST_F(WorldArmyTest, RecordRoundTripsAndLeavesRunTimeMembersAlone) {
  CWorldArmy army;
  Fill(army, 9);
  // These three members are set after Fill and must come back empty or false: they belong to the
  // running game and are not part of the record.
  army.m_listScratchPoints.AddTail(CPoint2i(1, 1));
  army.m_listSupplyForecast.AddTail(3);
  army.m_bMarker = true;
  const std::string bytes = ArmyBytes(m_dir, army);
  CWorldArmy read;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(ArmyBytes(m_dir, read), bytes);
  // Equal bytes alone would not reveal a field that Write leaves out, so a few members are also
  // checked by value.
  EXPECT_EQ(read.m_nType, WORLD_ARMY_TYPE_FLEET);
  EXPECT_EQ(read.m_nBaseCastleLinkID, 31);
  EXPECT_EQ(read.m_listPersonLinkIDs.GetCount(), 2);
  EXPECT_EQ(read.m_battleEndConditions.m_nFrameLimit, 900);
  EXPECT_TRUE(read.m_listScratchPoints.IsEmpty());
  EXPECT_TRUE(read.m_listSupplyForecast.IsEmpty());
  EXPECT_FALSE(read.m_bMarker);
}

// The record of an older version, built field by field.
std::string OldArmy(int32_t v) {
  // The order and width of the fields matter as much as their values, because the tests also
  // demand that Read leaves no byte over. A test with ">=" adds a field that came with that
  // version; one with "<=" keeps a field that later versions dropped.
  ByteBuilder b;
  b.I32(v).U8(1).U8(0).U8(1).U8(0).F64(15.0).F64(4.0).I32(1);
  // No member takes the 42, but Read still has to step over these twelve bytes, or the waypoints
  // would be read from the wrong place.
  if (v <= 8) b.I32(1).I32(1).I32(42);  // the obsolete int list
  b.I32(1).I32(0).I32(0).I32(0);        // waypoints: version, reference point, no points
  b.I32(1).I32(0);                      // reachable cells
  b.I32(31);                            // base castle id
  if (v <= 9) b.I32(43);                // the obsolete int
  b.I32(5).I32(8).I32(0).I32(7).I32(8).I32(15).I32(16);
  if (v >= 2) b.I32(101);
  if (v >= 3) b.I32(v == 3 ? 1 : 0);
  if (v >= 4) b.U8(1);
  if (v >= 5) b.I32(333).I32(44);
  // The path is a point list: version 1, reference point (0, 0), a count of 1, then the point (3,
  // 4). This is why the path holds one point from version 4 on.
  if (v >= 4) b.I32(1).I32(0).I32(0).I32(1).I32(3).I32(4);
  // The goal (9, 10), the mission flags, the order flags, then the target army 4 and the target
  // castle 5.
  if (v >= 6) b.I32(9).I32(10).U32(0x400).U32(0x100).I32(4).I32(5);
  if (v >= 7) b.U8(0);
  if (v >= 8) b.F64(0.75);
  if (v >= 11) b.U8(1);
  // The person ids: version 1, a count of 1, then the id 101.
  if (v >= 12) b.I32(1).I32(1).I32(101);
  if (v >= 13) b.U8(1);
  if (v >= 14) b.F64(2.5);
  if (v >= 15) b.I32(55);
  if (v >= 16) {  // battle end conditions, version 2: flags, frame limit, three lists
    // The conditions carry a version of their own, separate from v. The middle list has a
    // reference point between its version and its count, so it takes four ints where the other two
    // take two.
    b.I32(2).U32(4).I32(900).I32(1).I32(0);
    b.I32(1).I32(0).I32(0).I32(0).I32(1).I32(0);
  }
  if (v >= 17) b.U8(1).I32(66).I32(67);
  // The delay counter is stored last: the 1 at the end is what m_nDelayTurns must hold, and the 5
  // before it belongs to m_nRecruitedTurns.
  if (v >= 18) b.I32(2).I32(3).I32(4).I32(5).I32(1);
  if (v >= 19) b.I32(13).I32(14);
  if (v >= 20) b.I32(1234).I32(6).I32(22);
  return b.Str();
}

// The table also fixes what Read fills in for fields an old record lacks. Version 4 holds neither
// supplies nor morale and must give 500 and 75, versions 1 and 2 give 0 and 50, and from version 5
// the record's own 333 and 44 count.
TEST_F(WorldArmyTest, OlderVersionsReadTheirFields) {
  struct Case {
    int32_t version;
    int32_t type, supplies, morale, commander, persons;
    bool fortified;
  } cases[] = {
      {1, 0, 0, 50, -1, 0, false},    {2, 0, 0, 50, 101, 0, false},  {4, 0, 500, 75, 101, 0, true},
      {5, 0, 333, 44, 101, 0, true},  {9, 0, 333, 44, 101, 0, true}, {10, 0, 333, 44, 101, 0, true},
      {12, 0, 333, 44, 101, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CWorldArmy a;
    // Starts at 1 so that the check for 0 below passes only if the read has really reported the
    // bytes left.
    uint32_t left = 1;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, OldArmy(c.version), [&](CFileStream& fs) { return a.Read(fs); }, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(a.m_nID, 8);
    EXPECT_EQ(a.m_nBaseCastleLinkID, 31);
    EXPECT_EQ(a.m_nType, c.type);
    EXPECT_EQ(a.m_nSupplies, c.supplies);
    EXPECT_EQ(a.m_nMorale, c.morale);
    EXPECT_EQ(a.m_nCommanderID, c.commander);
    EXPECT_EQ(a.m_listPersonLinkIDs.GetCount(), c.persons);
    EXPECT_EQ(a.m_bFortified, c.fortified);
    EXPECT_EQ(a.m_listPath.GetCount(), c.version >= 4 ? 1 : 0);
  }
}

TEST_F(WorldArmyTest, EveryVersionReadsItsRowsAndTheNewestIsWhatTheWriterWrites) {
  for (int32_t v = 1; v <= WORLD_ARMY_RECORD_VERSION; ++v) {
    SCOPED_TRACE(v);
    const std::string bytes = OldArmy(v);
    CWorldArmy a;
    uint32_t left = 1;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return a.Read(fs); }, &left));
    EXPECT_EQ(left, 0u);
    // Below version 6 the record has none of the next four fields, so the reader's defaults are
    // expected: no castle (-1), mission flags 2, order flags 16 and an unset goal.
    EXPECT_EQ(a.m_nTargetCastleID, v >= 6 ? 5 : -1);
    EXPECT_EQ(a.m_dwMissionFlags, v >= 6 ? 0x400u : 2u);
    EXPECT_EQ(a.m_dwOrderFlags, v >= 6 ? 0x100u : 16u);
    EXPECT_EQ(a.m_ptGoal, v >= 6 ? CPoint2i(9, 10) : CPoint2i());
    EXPECT_EQ(a.m_bNationalArmy, false);
    EXPECT_EQ(a.m_bComputerControlled, true);
    EXPECT_EQ(a.m_bStoredFlag4, v >= 13);
    EXPECT_EQ(a.m_dMoveReserve, v >= 14 ? 2.5 : 0.0);
    EXPECT_EQ(a.m_nStoredValue5, v >= 15 ? 55 : 0);
    EXPECT_EQ(a.m_battleEndConditions.m_nFrameLimit, v >= 16 ? 900 : -1);
    EXPECT_EQ(a.m_ptStoredPoint6, v >= 17 ? CPoint2i(66, 67) : CPoint2i());
    EXPECT_EQ(a.m_nDelayTurns, v >= 18 ? 1 : 0);
    EXPECT_EQ(a.m_nRecruitedTurns, v >= 18 ? 5 : 0);
    EXPECT_EQ(a.m_ptLastPosition, v >= 19 ? CPoint2i(13, 14) : CPoint2i(0, 0));
    EXPECT_EQ(a.m_nStrength, v >= 20 ? 1234 : 0);
    EXPECT_EQ(a.m_nStoredValue2, v >= 20 ? 22 : 0);
    // OldArmy must therefore match the writer byte for byte at the newest version. Raising
    // WORLD_ARMY_RECORD_VERSION means extending OldArmy too, and the unknown version 21 used
    // further down would then be a known one.
    if (v == WORLD_ARMY_RECORD_VERSION) {
      EXPECT_EQ(ArmyBytes(m_dir, a), bytes);
    }
  }
}

// A point far off any campaign map refuses the record (the turn's travel costs and cell indexes
// would overflow); an unset point and one at the limit are read.
TEST_F(WorldArmyTest, APointFarOffTheMapRefusesTheRecord) {
  // The limit is inclusive in both directions, and one step beyond it is refused. INT32_MIN has no
  // positive counterpart in 32 bits, so that case also catches a range check that negates the
  // coordinate first.
  const struct {
    CPoint2i pt;
    bool bRead;
  } cases[] = {{CPoint2i(POINT2I_UNSET, POINT2I_UNSET), true},
               {CPoint2i(WORLD_ARMY_MAX_COORDINATE, -WORLD_ARMY_MAX_COORDINATE), true},
               {CPoint2i(INT32_MAX, INT32_MAX), false},
               {CPoint2i(0, WORLD_ARMY_MAX_COORDINATE + 1), false},
               {CPoint2i(INT32_MIN, 0), false}};
  for (const auto& c : cases) {
    // Each round puts the point into one member of a newly filled army, so a refusal can be traced
    // to that member alone.
    for (CPoint2i CWorldArmy::*pField : {&CWorldArmy::m_ptTarget, &CWorldArmy::m_ptLocation, &CWorldArmy::m_ptGoal}) {
      CWorldArmy army;
      Fill(army, 9);
      army.*pField = c.pt;
      const std::string bytes = ArmyBytes(m_dir, army);
      CWorldArmy read;
      EXPECT_EQ(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }), c.bRead)
          << c.pt.m_nX << ", " << c.pt.m_nY;
    }
    CWorldArmy army;
    Fill(army, 9);
    // The point goes in third, behind (3, 4) and (5, 6), so the check has to cover the whole path
    // and not just its start.
    army.m_listPath.AddTail(c.pt);
    const std::string bytes = ArmyBytes(m_dir, army);
    CWorldArmy read;
    EXPECT_EQ(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }), c.bRead);
  }
  EXPECT_NE(Log().find("far off the campaign map"), std::string::npos);
}

TEST_F(WorldArmyTest, UnknownVersionsAndCutRecordsFail) {
  for (int32_t v : {0, 21}) {
    CWorldArmy a;
    // The first four bytes are the version. Swapping them in front of an otherwise valid version
    // 12 record leaves the version as the sole reason to fail.
    EXPECT_FALSE(ReadFromBytes(m_dir, Ints({v}) + OldArmy(12).substr(4),
                               [&](CFileStream& fs) { return a.Read(fs); }));
  }
  EXPECT_NE(Log().find("CWorldArmy::Read - unknown version (21)"), std::string::npos);
}

TEST_F(WorldArmyTest, ListLooksUp) {
  CWorldArmy a, b, c;
  a.m_nID = 12000;
  b.m_nID = 15000;
  c.m_nID = 40;
  c.m_nCommanderID = 7;
  CPerson p;
  p.m_nID = 7;
  c.m_listPersons.AddTail(&p);
  c.m_nType = WORLD_ARMY_TYPE_FLEET;
  CWorldArmyList list;
  // 10000 is both the answer for an empty list and a ceiling: ids 12000 and 15000 do not change
  // it, while 40 does.
  EXPECT_EQ(list.GetLowestID(), 10000);
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(list.GetLowestID(), 10000);
  list.Add(&c);
  // The same army is added a second time, which makes four entries. RemoveDuplicates brings them
  // down to three, so index 4 is past the end below.
  list.Add(&a);
  EXPECT_EQ(list.GetLowestID(), 40);
  EXPECT_TRUE(list.HasDuplicateIDs());
  list.RemoveDuplicates();
  EXPECT_FALSE(list.HasDuplicateIDs());
  // Indexes start at 1; 0 and anything past the end give null.
  EXPECT_EQ(list.GetByIndex(0), nullptr);
  EXPECT_EQ(list.GetByIndex(1), &a);
  EXPECT_EQ(list.GetByIndex(4), nullptr);
  EXPECT_EQ(list.FindByPersonID(7), &c);
  EXPECT_EQ(list.FindByCommanderID(7), &c);
  EXPECT_EQ(list.CountByType(WORLD_ARMY_TYPE_FLEET), 1);
  EXPECT_TRUE(list.ContainsID(15000));
  // The armies live on the stack, so the list must let go of them without deleting them.
  list.Clear(false);
}

TEST_F(WorldArmyTest, ListsStoreFullRecordsAndIdsAndLinkLeavingOutUnknownIds) {
  CWorldArmyList owning;
  for (int32_t id : {3, 5, 8}) {
    auto* a = new CWorldArmy;
    Fill(*a, id);
    owning.Add(a);
  }
  // The flag chooses the form: false stores whole records, true stores ids alone.
  const std::string full = WrittenBytes(m_dir, [&](CFileStream& fs) { owning.Write(fs, false); });
  CWorldArmyList copy;
  ASSERT_TRUE(ReadFromBytes(m_dir, full, [&](CFileStream& fs) { return copy.Read(fs, false); }));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { copy.Write(fs, false); }), full);
  copy.Clear(true);

  const std::string ids = WrittenBytes(m_dir, [&](CFileStream& fs) { owning.Write(fs, true); });
  // A leading 1, the count 3, then the ids 3, 5 and 8.
  EXPECT_EQ(ids, Ints({1, 3, 3, 5, 8}));
  CWorldArmyList refs;
  ASSERT_TRUE(ReadFromBytes(m_dir, ids, [&](CFileStream& fs) { return refs.Read(fs, true); }));
  // Before linking, the list holds just the ids it has read, and it must be able to write them out
  // again unchanged.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { refs.Write(fs, true); }), ids);
  // Id 5 is left out of the map. Linking drops it and closes the gap, so army 8 moves from index 3
  // to index 2.
  CWorldArmyIDMap map = {{3, owning.GetByIndex(1)}, {8, owning.GetByIndex(3)}};
  refs.ConvertLinkIDsToRealPointers(map);
  ASSERT_EQ(refs.GetCount(), 2);
  EXPECT_EQ(refs.GetByIndex(2)->m_nID, 8);
  EXPECT_NE(Log().find("world army id 5 not found"), std::string::npos);

  // Cut, flipped and over-counted copies of the full list fail or read, inside their buffers;
  // a failed read adds nothing.
  for (const DamagedCopy& d : MakeDamagedCopies(full, 80)) {
    CWorldArmyList damaged;
    const bool ok =
        ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return damaged.Read(fs, false); });
    // A flipped byte may still give a readable record, so failure is demanded of the cut copies
    // alone.
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
    if (!ok) {
      EXPECT_EQ(damaged.GetCount(), 0);
    }
    damaged.Clear(true);
  }
  // refs still points at two of these armies, so it must not be used after this.
  owning.Clear(true);
}

TEST_F(WorldArmyTest, LinkTakesTheCastleAndPersonsAndDropsUnknownIds) {
  CWorldArmy army;
  army.m_nID = 4;
  army.m_nBaseCastleLinkID = 31;
  // The unknown 999 stands between two known ids, so linking has to carry on after a miss to reach
  // 102.
  for (int32_t id : {101, 999, 102}) army.m_listPersonLinkIDs.AddTail(id);
  CCastle castle(31);
  CPerson p1, p2;
  p1.m_nID = 101;
  p2.m_nID = 102;
  army.ConvertLinkIDsToRealPointers({{31, &castle}}, {{101, &p1}, {102, &p2}});
  EXPECT_EQ(army.m_pBaseCastle, &castle);
  ASSERT_EQ(army.m_listPersons.GetCount(), 2);
  EXPECT_EQ(army.m_listPersons.m_lstPersons.back(), &p2);
  // Linking uses up the ids: afterwards the persons are held as pointers alone.
  EXPECT_TRUE(army.m_listPersonLinkIDs.IsEmpty());

  CWorldArmy lost;
  lost.m_nBaseCastleLinkID = 77;
  lost.ConvertLinkIDsToRealPointers({{31, &castle}}, {});
  EXPECT_EQ(lost.m_pBaseCastle, nullptr);
  const std::string log = Log();
  EXPECT_NE(log.find("person id 999 not found"), std::string::npos);
  EXPECT_NE(log.find("base castle id 77 not found"), std::string::npos);
}

}  // namespace
