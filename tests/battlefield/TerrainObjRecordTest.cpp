/*
 * Feeds hand-built bytes and filled-in records through the reading and writing code of terrain
 * object records and their list, in a working folder of the test's own. ReadFromBytes hands a file
 * stream over given bytes to a lambda that calls Read, and WrittenBytes collects what Write puts
 * out, so each check compares bytes with fields or bytes with bytes. RecordV1 spells out the
 * oldest layout by hand, while FullRecord sets the optional parts too, so that the round trip and
 * the damaged copies have something to lose. The tests run from old layouts over id handling to
 * the newest layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "battlefield/TerrainObjRecordList.h"
#include "foundation/io/FileStream.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class TerrainObjRecordTest : public WorkDirTest {};

// The length is strlen + 1, so the closing zero goes into the bytes as well: "m.obj" gives six.
// Without it the next field would be read as part of the name.
std::string Str(const char* s) { return std::string(s, std::strlen(s) + 1); }

// A version-1 record: id, type id, position, heading record.
std::string RecordV1(int id) { return Ints({1, id, 5, 100, 200, 2}) + Floats({90.0f}); }

// Allocated with new and not deleted by the tests: Append takes it over. The float values (12.5,
// 45, 90) and the double 1.5 are exact in binary, so they can be compared for equality after a
// round trip.
CTerrainObjRecord* FullRecord(int id) {
  auto* r = new CTerrainObjRecord();
  r->m_nID = id;
  r->m_nTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
  r->m_dwType = 0x4000000;
  r->m_dwSubType = 7;
  r->m_ptPosition = CPoint2i(300, 400);
  r->m_Orientation.SetHeading(45.0f);
  r->m_bSecondFacing = true;
  r->m_SecondFacing.SetHeading(90.0f);
  r->m_rcPending = CRect2i(1, 2, 3, 4);
  r->m_lstRects.AddTail(CRect2i(10, 20, 30, 40));
  r->m_lstRects2.AddTail(CRect2i(5, 6, 7, 8));
  r->m_fHeightOffset = 12.5f;
  r->m_bFlag = true;
  r->m_nValue = 9;
  r->m_pMeshInfo = new CTerrainObjMeshInfo();
  r->m_pMeshInfo->m_strMesh.AssignText("MeshObjCastle_Wall_00.obj");
  r->m_pMeshInfo->m_strTexture.AssignText("MeshTex_castle.bmp");
  r->m_pMeshInfo->m_nFrameCount = 3;
  auto* w = new CWaterWave();
  w->m_nID = 4;
  w->m_dParamA = 1.5;
  // The wave sits at index 2, not 0, so a wave read back into the wrong list shows.
  r->m_lstWaves[2].m_lstWaves.push_back(w);
  r->m_lstPoints.AddTail(CPoint2i(1, 1));
  r->m_lstPoints2.AddTail(CPoint2i(2, 2));
  return r;
}

// One record is read twice. The version 1 read must leave the fields it lacks at their defaults,
// and the version 6 read must then replace what the first one set.
TEST_F(TerrainObjRecordTest, OldVersionsAndPendingRectangle) {
  CTerrainObjRecord r;
  ASSERT_TRUE(ReadFromBytes(m_dir, RecordV1(3), [&](CFileStream& fs) { return r.Read(fs); }));
  EXPECT_EQ(r.m_nID, 3);
  EXPECT_EQ(r.m_ptPosition, CPoint2i(100, 200));
  EXPECT_EQ(r.m_Orientation.GetHeading(), 90.0f);
  EXPECT_EQ(r.m_pMeshInfo, nullptr);
  EXPECT_EQ(r.m_dwType, 0u);
  EXPECT_EQ(r.m_fHeightOffset, 0.0f);
  // Version 6: height, mesh description (version 1: names only), type, flag, value, second
  // facing, then the rectangle image (unused, bottom, top, right, left).
  const std::string v6 = Ints({6, 4, 5, 0, 0, 2}) + Floats({0.0f, 3.0f}) + std::string(1, '\1') +
                         Ints({1}) + Str("t.bmp") + Str("m.obj") + Ints({0x40}) +
                         std::string(1, '\1') + Ints({8, 2}) + Floats({180.0f}) +
                         std::string(1, '\0') + Ints({0, 40, 20, 30, 10});
  // Starts at 1 so that the 0 expected below has to come from the read: it shows that no byte of
  // the record was left over.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, v6, [&](CFileStream& fs) { return r.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  ASSERT_NE(r.m_pMeshInfo, nullptr);
  EXPECT_STREQ(r.m_pMeshInfo->m_strMesh.GetString(), "m.obj");
  EXPECT_TRUE(r.m_pMeshInfo->m_bFlag);
  EXPECT_EQ(r.m_dwType, 0x40u);
  EXPECT_EQ(r.m_nValue, 8);
  EXPECT_EQ(r.m_SecondFacing.GetHeading(), 180.0f);
  // The image holds 0, 40, 20, 30, 10; after the unused 0 come bottom, top, right and left. Four
  // different numbers make any swapped pair show.
  EXPECT_EQ(r.m_rcPending.m_nLeft, 10);
  EXPECT_EQ(r.m_rcPending.m_nTop, 20);
  EXPECT_EQ(r.m_rcPending.m_nRight, 30);
  EXPECT_EQ(r.m_rcPending.m_nBottom, 40);
  // Moved twice on purpose: the count of 1 shows that a second call adds no further copy of the
  // rectangle.
  r.MoveRectToList();
  r.MoveRectToList();
  EXPECT_EQ(r.m_lstRects.GetCount(), 1);
  EXPECT_TRUE(r.m_lstRects.Contains(CRect2i(10, 20, 30, 40)));
}

TEST_F(TerrainObjRecordTest, ListRenumbersDuplicatesAndFindsFreeIds) {
  CTerrainObjRecordList list;
  // After the leading 1 comes the count, 3. The ids are 4, 4 and 9, so one of the two 4s has to
  // change; it becomes 5, the first free number from 4 upwards.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({1, 3}) + RecordV1(4) + RecordV1(4) + RecordV1(9),
                            [&](CFileStream& fs) { return list.Read(fs); }));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_NE(list.FindByID(9), nullptr);
  EXPECT_NE(list.FindByID(4), nullptr);
  EXPECT_NE(list.FindByID(5), nullptr);

  // The search for a free id starts at the smallest id held, not at 0: {5, 6, 8} gives 7, and {3,
  // 3, 4} gives 5 because a duplicate counts once. An empty list gives 0.
  struct Case {
    std::vector<int> ids;
    int expected;
  };
  for (const Case& c : {Case{{}, 0}, Case{{0, 1, 2}, 3}, Case{{5, 6, 8}, 7}, Case{{5, 6, 7}, 8},
                        Case{{3, 3, 4}, 5}}) {
    CTerrainObjRecordList l;
    for (int id : c.ids) {
      auto* r = new CTerrainObjRecord();
      r->m_nID = id;
      l.Append(r);
    }
    EXPECT_EQ(l.GetFirstUnusedID(), c.expected) << c.ids.size();
  }
}

TEST_F(TerrainObjRecordTest, NewestVersionRoundTrip) {
  CTerrainObjRecordList list;
  list.Append(FullRecord(8));
  list.Append(FullRecord(2));
  // Kept as the reference: writing the list that was read back must give these same bytes, which
  // also covers the fields not compared one by one below.
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  CTerrainObjRecordList back;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  ASSERT_EQ(back.GetCount(), 2);
  const CTerrainObjRecord* r = back.FindByID(8);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_dwSubType, 7u);
  EXPECT_EQ(r->m_fHeightOffset, 12.5f);
  EXPECT_TRUE(r->m_bSecondFacing);
  EXPECT_EQ(r->m_pMeshInfo->m_nFrameCount, 3);
  EXPECT_EQ(r->m_lstWaves[2].GetCount(), 1);
  EXPECT_EQ(r->m_lstWaves[2].m_lstWaves.front()->m_dParamA, 1.5);
  EXPECT_EQ(r->m_lstPoints2.GetCount(), 1);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);

  // Damaged copies: refused ones leave the list empty.
  for (const DamagedCopy& d : MakeDamagedCopies(bytes)) {
    // The same list is read into again for each copy and may still hold records from the read
    // before, so a refused read has to empty it and not merely stop.
    const bool ok = ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return back.Read(fs); });
    // Only a truncated copy must fail. Other damage may hit a plain value and still read as a
    // valid record, so there the result is left open.
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
    if (!ok) {
      EXPECT_EQ(back.GetCount(), 0) << d.offset;
    }
  }
  // Over-long names are refused.
  const std::string longName(300, 'x');
  CTerrainObjMeshInfo info;
  // A second, short name follows the long one, so the refusal comes from the length of 300 and not
  // from running out of bytes.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1}) + Str(longName.c_str()) + Str("m"),
                             [&](CFileStream& fs) { return info.Read(fs); }));
}

}  // namespace
