// The terrain rectangle database, the terrain object's record and the terrain list's record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/io/FileStream.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// Builds terrain files byte by byte, feeds them through the readers and compares the resulting
// fields, the number of unread bytes and the log text. StateBytes makes one state, RecordBytes
// wraps five of them into a database record, and a version and count in front turn such records
// into a database. For the object and list records the path runs the other way first: FullObject
// is written, its bytes are checked or damaged, and ExpectSameRecordFields compares what comes
// back. The fixture adds nothing to its base but a name; its m_dir is the directory the byte
// helpers work in.
class TerrainRecordTest : public WorkDirTest {};

// Serialises one state: the version, three single bytes with the presence mark last, six words
// ending in the 7 that is read back as m_nModel, then ten rectangle slots. The length is the same
// for any list of up to ten rectangles, 4 + 3 + 24 + 160 = 191 bytes. A longer list would push
// everything after it out of place.
std::string StateBytes(int version, bool present, std::initializer_list<CRect2i> rects) {
  ByteBuilder b;
  b.I32(version).U8(1).U8(0).U8(present ? 1 : 0).I32(1).I32(3).I32(100).I32(0).I32(0).I32(7);
  int n = 0;
  for (const CRect2i& r : rects) {
    b.I32(r.GetLeft()).I32(r.GetTop()).I32(r.GetRight()).I32(r.GetBottom());
    ++n;
  }
  // Goes on from the rectangles already written: with one given, nine zero slots follow. The
  // reader is expected to drop those rather than place empty rectangles.
  for (; n < 10; ++n) b.I32(0).I32(0).I32(0).I32(0);
  return b.Str();
}

// Serialises one database record. The caller's hit points, the morale loss 25 and the reference
// point (100, 200) are what the tests look for later. badStateVersionAt is the index of a state to
// be written with version 2 instead of 3; the default -1 matches no index, so the record is then
// well formed.
std::string RecordBytes(int hitPoints, int badStateVersionAt = -1) {
  ByteBuilder b;
  b.I32(10).U8(0).U8(1).U8(1).I32(hitPoints).I32(1).I32(25).I32(100).I32(200).I32(-1000)
      .I32(-1000).I32(-1).I32(-1).I32(0);
  b.Bytes(std::string(256, '\0'));
  // States 0 and 3 are marked present, the others absent, yet each is written at full length,
  // since presence does not change the layout.
  for (int i = 0; i < 5; ++i)
    b.Bytes(StateBytes(i == badStateVersionAt ? 2 : 3, i == 0 || i == 3,
                       {CRect2i(10, 20, 30, 40)}));
  b.I32(-1).I32(-1);
  for (int i = 0; i < 3; ++i) b.I32(1).I32(0).I32(0).I32(0);  // three empty point lists
  return b.Str();
}

TEST_F(TerrainRecordTest, DatabaseReadsRecordsAndPlacesStates) {
  // The same bytes follow either version number, so versions 3 and 4 have to be read with one
  // layout.
  for (int version : {3, 4}) {
    // The two records differ in hit points alone. Finding 400 in record 1 therefore also shows
    // that record 0 consumed exactly its own length.
    const std::string bytes = Ints({version, 2}) + RecordBytes(300) + RecordBytes(400);
    CTerrainRectDB db;
    EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return db.Read(fs); }));
    EXPECT_EQ(db.m_nCount, 2);
    const CTerrainRectRecord* r = db.GetRecord(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nHitPoints, 400) << version;
    EXPECT_EQ(r->m_nMoraleLoss, 25);
    EXPECT_EQ(r->m_bDestructible, 1);
    EXPECT_EQ(r->m_aStates[3].m_nModel, 7);
    // Reference (100, 200), state rectangle (10, 20, 30, 40), object at (1100, 1200).
    CTerrainState s(0, CPoint2i(1100, 1200), r);
    // One rectangle out of ten slots: the nine zero slots must not show up in the placed list.
    ASSERT_EQ(s.m_lstRects.GetCount(), 1);
    // The shift is position minus reference, 1100 - 100 = 1000 and 1200 - 200 = 1000, added to
    // both corners.
    EXPECT_TRUE(s.m_lstRects.GetFront().SameSides(CRect2i(1010, 1020, 1030, 1040)));
    // State 0 counts as present even where the file says absent; the empty slots add nothing.
    EXPECT_EQ(db.GetRecord(0)->m_aStates[0].m_bPresent, 1);
    // Index 5 lies beyond the two records read, but GetRecord still answers with a table entry, so
    // a non-null result does not mean that the record came from the file.
    EXPECT_EQ(db.GetRecord(5)->m_nHitPoints, 50) << "unread slots keep their constructed values";
  }
}

TEST_F(TerrainRecordTest, DatabaseRefusesBadFilesWithoutOverrun) {
  ScopedLogFile log(LOG_TRACE);
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    const char* logged;
  };
  // A bad header leaves m_nCount at 0. A failure inside a record leaves the count from the header,
  // 3 in the last case, though the third record was not completed; the return value is what tells
  // success, not the count.
  const Case cases[] = {
      {"count above the table", Ints({3, 1001}) + RecordBytes(1), 0, "record count 1001"},
      {"negative count", Ints({3, -1}), 0, "record count -1"},
      {"unknown version", Ints({5, 1}) + RecordBytes(1), 0, "Unknown version of tom file"},
      {"third record's state of version 2",
       Ints({3, 3}) + RecordBytes(11) + RecordBytes(12) + RecordBytes(13, 2), 3,
       "ERR_READ_TERR_FILE"},
  };
  // One log serves the four cases, so each looks for a text of its own that an earlier case cannot
  // have supplied.
  for (const Case& c : cases) {
    CTerrainRectDB db;
    EXPECT_FALSE(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return db.Read(fs); }))
        << c.what;
    EXPECT_EQ(db.m_nCount, c.count) << c.what;
    EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.what;
  }
  // The records before the failing one stay usable.
  CTerrainRectDB db;
  (void)ReadFromBytes(m_dir, cases[3].bytes, [&](CFileStream& fs) { return db.Read(fs); });
  EXPECT_EQ(db.GetRecord(0)->m_nHitPoints, 11);
  EXPECT_EQ(db.GetRecord(1)->m_nHitPoints, 12);
  // The failure is logged from the inside out: first the state that found the wrong version, then
  // the record naming state 2, then the database.
  const std::string text = log.Text();
  const size_t a = text.find("CTerrainStateRecord::Read() - error: read in invalid version: 2");
  const size_t b = text.find("CTerrainRectRecord::Read() - error reading in state 2");
  const size_t c = text.find("ERR_READ_TERR_FILE");
  ASSERT_NE(a, std::string::npos);
  EXPECT_TRUE(a < b && b < c);
}

TEST_F(TerrainRecordTest, SampleDatabaseHoldsTheFieldsTypes) {
  CopySampleSet(".", {"Brask"});
  CFileStream fs;
  ASSERT_TRUE(fs.Open("Brask/data/bttl/bttl_data_TerrainObjDB.tom", "rb"));
  CTerrainRectDB db;
  ASSERT_TRUE(db.Read(fs));
  EXPECT_EQ(db.m_nCount, 7);
  EXPECT_STREQ(db.GetRecord(0)->m_szName, "Tree");
  EXPECT_STREQ(db.GetRecord(3)->m_szName, "House");
  EXPECT_EQ(db.GetRecord(2)->m_bDestructible, 1);
  EXPECT_TRUE(db.GetRecord(2)->m_aStates[4].m_bPresent) << "a destructible type has states 3, 4";
  // The castle's posts: an object built on a post's record takes its siege values and post
  // byte, whoever builds it; the other types carry none the armies act on.
  struct {
    int record;
    const char* name;
    int a, b, c;
    bool post;
  } posts[] = {{4, "GatePost", 80, 60, 80, true},
               {5, "TowerPost", 60, 40, 30, false},
               {6, "WallPost", 20, 20, 60, false}};
  for (const auto& p : posts) {
    EXPECT_STREQ(db.GetRecord(p.record)->m_szName, p.name);
    // The object is built once with the record's own index as its type and once with the type for
    // objects made by the battle. Equal results show that the values come from the record handed
    // to LoadStates, not from the type number.
    for (int type : {p.record, TERRAINOBJ_TYPE_BUILT_BY_BATTLE}) {
      CTerrain t(type, 100, COrientation(), CPoint2i(500, 500), CPoint2i(-1000, -1000));
      // The kind has to be set before LoadStates, which chooses what it fills in by m_dwType.
      t.m_dwType = TERRAIN_POST_FLAG;
      t.LoadStates(db.GetRecord(p.record), nullptr);
      EXPECT_EQ(t.m_nSiegeValueA, p.a) << p.name;
      EXPECT_EQ(t.m_nSiegeValueB, p.b) << p.name;
      EXPECT_EQ(t.m_nSiegeValueC, p.c) << p.name;
      EXPECT_EQ(t.m_bPost, p.post) << p.name;
    }
  }
  CTerrain tree(0, 100, COrientation(), CPoint2i(500, 500), CPoint2i(-1000, -1000));
  tree.LoadStates(db.GetRecord(0), nullptr);
  EXPECT_LT(tree.m_nSiegeValueB, 1);
  EXPECT_FALSE(tree.m_bPost);
}

// An object with every field of the version-17 record set to something other than its default.
std::unique_ptr<CTerrain> FullObject() {
  COrientation facing;
  facing.SetHeading(90.0f);
  auto t = std::make_unique<CTerrain>(7, 123, facing, CPoint2i(500, 600), CPoint2i(510, 610));
  t->m_bAnimated = true;
  t->m_bDestructible = true;
  t->m_bRectFlag = true;
  // Neighbouring fields get different numbers, such as 4 hostile and 8 friendly units, so that a
  // reader swapping two words is caught by the comparison.
  t->m_nState = 1;
  t->m_dwType = TERRAIN_TOWER | TERRAIN_CONTESTED;
  t->m_nArmyID = 2;
  t->m_nLowerDelay = 5;
  t->m_nDestroyedFrames = 6;
  t->m_nFrame = 3;
  t->m_nHitPoints = 77;
  t->m_nMeshIndex = 9;
  t->m_nHostileUnits = 4;
  t->m_nFriendlyUnits = 8;
  t->m_nMoraleLoss = 33;
  t->m_nDamageState = 3;
  t->m_ptRecordPoint = CPoint2i(11, 12);
  t->m_fRotX = 1.5f;
  t->m_fRotZ = 2.5f;
  t->m_ptRaw = CPoint2i(13, 14);
  t->m_nBaseHeight = 20;
  t->m_lstBlockedRects.AddTail(CRect2i(1, 2, 3, 4));
  t->m_nPlacementID = 42;
  t->m_dwSubType = 0x400000;
  t->m_nEffectCount = 2;
  return t;
}

// Compares field by field with EXPECT, so one run reports each mismatch. Blocked rectangles are
// compared by number only, and position and version are left out; a test that cares about those
// has to check them itself.
void ExpectSameRecordFields(const CTerrain& a, const CTerrain& b) {
  EXPECT_EQ(a.m_bAnimated, b.m_bAnimated);
  EXPECT_EQ(a.m_bDestructible, b.m_bDestructible);
  EXPECT_EQ(a.m_bRectFlag, b.m_bRectFlag);
  EXPECT_EQ(a.m_bPlaced, b.m_bPlaced);
  EXPECT_EQ(a.m_nState, b.m_nState);
  EXPECT_EQ(a.m_dwType, b.m_dwType);
  EXPECT_FLOAT_EQ(a.m_Orientation.GetHeading(), b.m_Orientation.GetHeading());
  EXPECT_EQ(a.m_nArmyID, b.m_nArmyID);
  EXPECT_EQ(a.m_nLowerDelay, b.m_nLowerDelay);
  EXPECT_EQ(a.m_nDestroyedFrames, b.m_nDestroyedFrames);
  EXPECT_EQ(a.m_nFrame, b.m_nFrame);
  EXPECT_EQ(a.m_nHitPoints, b.m_nHitPoints);
  EXPECT_EQ(a.m_nObjectID, b.m_nObjectID);
  EXPECT_EQ(a.m_nMeshIndex, b.m_nMeshIndex);
  EXPECT_EQ(a.m_nHostileUnits, b.m_nHostileUnits);
  EXPECT_EQ(a.m_nFriendlyUnits, b.m_nFriendlyUnits);
  EXPECT_EQ(a.m_nTerrainTypeID, b.m_nTerrainTypeID);
  EXPECT_EQ(a.m_nMoraleLoss, b.m_nMoraleLoss);
  EXPECT_EQ(a.m_nDamageState, b.m_nDamageState);
  EXPECT_EQ(a.m_ptRecordPoint, b.m_ptRecordPoint);
  EXPECT_EQ(a.m_ptDefense, b.m_ptDefense);
  EXPECT_EQ(a.m_fRotX, b.m_fRotX);
  EXPECT_EQ(a.m_fRotY, b.m_fRotY);
  EXPECT_EQ(a.m_fRotZ, b.m_fRotZ);
  EXPECT_EQ(a.m_ptRaw, b.m_ptRaw);
  EXPECT_EQ(a.m_nBaseHeight, b.m_nBaseHeight);
  EXPECT_EQ(a.m_lstBlockedRects.GetCount(), b.m_lstBlockedRects.GetCount());
  EXPECT_EQ(a.m_nPlacementID, b.m_nPlacementID);
  EXPECT_EQ(a.m_dwSubType, b.m_dwSubType);
  EXPECT_EQ(a.m_nEffectCount, b.m_nEffectCount);
}

TEST_F(TerrainRecordTest, ObjectRecordRoundTripsWithAZeroRawWord) {
  auto t = FullObject();
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { t->Write(fs); });
  // Fields 1-25 take 4 + 4 + 4 + 4 + 8 + 12 x 4 + 16 + 12 bytes; the raw point's leading word
  // follows and is 0, whatever the object's memory holds there.
  const size_t raw = 4 + 4 + 4 + 4 + 8 + 12 * 4 + 16 + 12;
  ASSERT_GT(bytes.size(), raw + 12);
  EXPECT_EQ(bytes.substr(raw, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(raw + 4, 8), Ints({13, 14}));
  CTerrain back;
  // Starts at 1 so that the later check for 0 cannot pass unless the helper stored the unread
  // count. Zero then means the reader consumed exactly what Write produced.
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nVersion, 17);
  ExpectSameRecordFields(*t, back);
  EXPECT_EQ(back.GetState(0), nullptr) << "states come back from LoadStates, not the record";
}

TEST_F(TerrainRecordTest, OldVersionsReadTheirOwnLayout) {
  // Version 13: no destroyed-frames field (the word after the lower delay is the frame) and the
  // rectangle list last.
  ByteBuilder v13;
  // The words that matter are 9, 4 and 55 in a row: lower delay, frame, hit points. A reader
  // expecting the newer field between the first two would take 4 for destroyed frames and 55 for
  // the frame. The 7 before the list is the base height.
  v13.I32(13).U8(1).U8(1).U8(0).U8(1).I32(0).U32(0x100).I32(2).F32(45.0f).I32(1).I32(9)
      .I32(4).I32(55).I32(100).I32(-1).I32(0).I32(0).I32(3).I32(10).I32(0)
      .I32(1).I32(2).I32(3).I32(4).F32(0).F32(0).F32(0).I32(0).I32(5).I32(6).I32(7)
      .I32(1).I32(1).Rect(1, 1, 2, 2);
  CTerrain a;
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(m_dir, v13.Str(), [&](CFileStream& fs) { return a.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(a.m_nLowerDelay, 9);
  EXPECT_EQ(a.m_nFrame, 4);
  EXPECT_EQ(a.m_nDestroyedFrames, 0);
  EXPECT_EQ(a.m_nHitPoints, 55);
  EXPECT_EQ(a.m_nBaseHeight, 7);
  EXPECT_EQ(a.m_lstBlockedRects.GetCount(), 1);
  EXPECT_EQ(a.m_nPlacementID, -1) << "not in version 13";
  // Version 8: type id, object id, position and a 16-direction index.
  CTerrain b;
  // Direction index 4 of 16 is 4 x 22.5 = 90 degrees.
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({8, 5, 6, 70, 80, 4}),
                            [&](CFileStream& fs) { return b.Read(fs); }));
  EXPECT_EQ(b.m_nTerrainTypeID, 5);
  EXPECT_EQ(b.m_nObjectID, 6);
  EXPECT_EQ(b.m_ptPosition, CPoint2i(70, 80));
  EXPECT_FLOAT_EQ(b.m_Orientation.GetHeading(), 90.0f);
}

TEST_F(TerrainRecordTest, ListRecordKeepsItsObjectsAndStopsAtAnUnknownVersion) {
  ScopedLogFile log(LOG_TRACE);
  CTerrainList list;
  auto a = FullObject();
  auto b = FullObject();
  b->m_nObjectID = 124;
  list.Add(a.get());
  list.Add(b.get());
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  CTerrainList back;
  ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { back.Read(fs); });
  ASSERT_EQ(back.GetCount(), 2);
  ExpectSameRecordFields(*b, *back.m_lstObjects.back());
  // The objects in this list were created by Read and have no other owner, unlike a and b, which
  // their unique_ptrs free.
  back.Clear(true);
  // The second object's record claims version 18: its bytes are not taken for a third object.
  std::string damaged = bytes;
  // The two records are equally long, since the objects differ only in their id, so the second
  // starts halfway through what follows the 8-byte header.
  const size_t second = 8 + (bytes.size() - 8) / 2;
  std::memcpy(&damaged[second], Ints({18}).data(), 4);
  // The new header claims three objects: a good one, the one marked 18, and a copy of the good
  // one. Ending with one object shows that reading stops at the refused record instead of skipping
  // it. The log counts from zero, hence object 1 of 3.
  damaged = Ints({1, 3}) + damaged.substr(8) + damaged.substr(8, (bytes.size() - 8) / 2);
  ReadFromBytes(m_dir, damaged, [&](CFileStream& fs) { back.Read(fs); });
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(back.m_lstObjects.front()->m_nObjectID, 123);
  EXPECT_NE(log.Text().find("Unknown version of terrain file used"), std::string::npos);
  EXPECT_NE(log.Text().find("object 1 of 3 refused"), std::string::npos);
  back.Clear(true);
}

}  // namespace
