/*
 * Checks the store of precomputed cell paths: how a pair of cells becomes a key, how a stored path
 * is handed out in either direction, and which files are refused. Helpers build the bytes of a
 * database, and a test either puts them in a file for the constructor to open or reads them into
 * an existing database. Lookups go by the pair of end cells, so one record serves both directions
 * and the way points are turned round when needed.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "foundation/containers/Pt2iList.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathDB.h"
#include "foundation/path/PathMapInformation.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

using P = CPoint2i;

namespace {

// A path record: its cell count, then every cell.
std::string PathRecord(std::initializer_list<P> cells) {
  // The count and both coordinates take one byte each, so cells must lie within 0 to 255. Three
  // cells make a record of 7 bytes.
  ByteBuilder b;
  b.U8(static_cast<uint8_t>(cells.size()));
  for (const P& c : cells) b.U8(static_cast<uint8_t>(c.m_nX)).U8(static_cast<uint8_t>(c.m_nY));
  return b.Str();
}

// The count is given apart from the records so that a test can make the two disagree. The leading
// 2 is the file version.
std::string Database(uint32_t count, std::initializer_list<std::string> records) {
  ByteBuilder b;
  b.I32(2).U32(count);
  for (const std::string& r : records) b.Bytes(r);
  return b.Str();
}

std::list<P> Lookup(const CPathDB& db, const P& a, const P& b, int* flags = nullptr) {
  CPt2iList out;
  // The cell (-1, -1) marks a pair that is not stored, which keeps it apart from any list a lookup
  // delivers.
  if (!db.GetPath(a, b, &out, flags)) return {P(-1, -1)};
  return out.m_lstPoints;
}

class PathDBTest : public LogFileTest {
 protected:
  bool ReadBytes(CPathDB& db, const std::string& bytes) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return db.Read(fs); });
  }
};

}  // namespace

TEST_F(PathDBTest, KeyIsSharedByBothDirections) {
  CPathDB db("missing.pdb", CSize2i(4, 3));
  EXPECT_EQ(db.GetPathCount(), 0) << "a file that does not open leaves it empty";
  uint32_t key = 0;
  bool reversed = false;
  // A cell's index is x times the grid height plus y: 2 x 3 + 1 = 7 and 0 x 3 + 2 = 2. The larger
  // index goes first in the key, and 12 is the number of cells.
  db.GetKey(P(2, 1), P(0, 2), key, reversed);
  EXPECT_EQ(key, 86u) << "ia = 7, ib = 2, key = 7 * 12 + 2";
  EXPECT_TRUE(reversed);
  db.GetKey(P(0, 2), P(2, 1), key, reversed);
  EXPECT_EQ(key, 86u);
  EXPECT_FALSE(reversed);
}

TEST_F(PathDBTest, LookupsDeliverTheWayPointsInTravelOrder) {
  // Stored from the larger index to the smaller: (9, 9) -> (1, 1) over (8, 8), (5, 5).
  m_dir.WriteAll("paths.pdb", Database(2, {PathRecord({P(9, 9), P(8, 8), P(5, 5), P(1, 1)}),
                                           PathRecord({P(0, 0), P(3, 0), P(6, 0)})}));
  CPathDB db("paths.pdb", CSize2i(200, 133));
  ASSERT_EQ(db.GetPathCount(), 2);
  int flags = 0;
  // The list leaves out the start cell and ends with the goal. The flag follows the order of the
  // two indices and not the direction of storage: (1, 1) has the smaller index, so it stays 0
  // although the record runs the other way.
  EXPECT_EQ(Lookup(db, P(1, 1), P(9, 9), &flags), (std::list<P>{P(5, 5), P(8, 8), P(9, 9)}));
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(Lookup(db, P(9, 9), P(1, 1), &flags), (std::list<P>{P(8, 8), P(5, 5), P(1, 1)}));
  EXPECT_EQ(flags, PATHDB_FLAG_REVERSED);
  EXPECT_EQ(Lookup(db, P(0, 0), P(6, 0)), (std::list<P>{P(3, 0), P(6, 0)}))
      << "three cells: one way point";
  EXPECT_EQ(Lookup(db, P(6, 0), P(0, 0)), (std::list<P>{P(3, 0), P(0, 0)}));
  // The lookup from (9, 9) left the reversed flag set, so it is cleared to show that the failed
  // lookup sets it again.
  flags = 0;
  EXPECT_EQ(Lookup(db, P(7, 7), P(2, 2), &flags), std::list<P>{P(-1, -1)}) << "not stored";
  EXPECT_EQ(flags, PATHDB_FLAG_REVERSED) << "the reversed flag is set whether stored or not";
}

TEST_F(PathDBTest, CountLimitsTheRecordsRead) {
  CPathDB db("none", CSize2i(10, 10));
  ASSERT_TRUE(ReadBytes(db, Database(2, {PathRecord({P(0, 0), P(1, 1), P(2, 2)}),
                                         PathRecord({P(0, 1), P(1, 1), P(2, 1)}),
                                         PathRecord({P(0, 2), P(1, 2), P(2, 2)})})));
  // The third record is in the file but beyond the count of 2, so its pair must not be found.
  EXPECT_EQ(db.GetPathCount(), 2);
  EXPECT_EQ(Lookup(db, P(0, 2), P(2, 2)), std::list<P>{P(-1, -1)});
  // A later path of the same pair takes the index entry.
  ASSERT_TRUE(ReadBytes(db, Database(2, {PathRecord({P(0, 0), P(1, 1), P(2, 2)}),
                                         PathRecord({P(2, 2), P(1, 2), P(0, 0)})})));
  EXPECT_EQ(Lookup(db, P(0, 0), P(2, 2)), (std::list<P>{P(1, 2), P(2, 2)}));
  EXPECT_TRUE(ReadBytes(db, Database(0, {}))) << "count 0: an empty database";
  EXPECT_EQ(db.GetPathCount(), 0);
}

TEST_F(PathDBTest, BadFilesLeaveTheDatabaseEmpty) {
  g_nLogThreshold = 75;
  CPathDB db("none", CSize2i(10, 10));
  const std::string good = PathRecord({P(0, 0), P(1, 1), P(2, 2)});
  // A good database is loaded first, so the checks after the refusal show that the old path is
  // gone and not merely that no new one arrived.
  auto refused = [&](const std::string& bytes, const std::string& what) {
    ASSERT_TRUE(ReadBytes(db, Database(1, {good})));
    EXPECT_FALSE(ReadBytes(db, bytes)) << what;
    EXPECT_EQ(db.GetPathCount(), 0) << what;
    EXPECT_EQ(Lookup(db, P(0, 0), P(2, 2)), std::list<P>{P(-1, -1)}) << what;
  };
  refused(ByteBuilder().I32(1).U32(1).Bytes(good).Str(), "version 1");
  // Two records of three cells need 14 bytes, but these two hold 12. The eight extra bytes leave
  // room for the count, so the refusal comes from the cell count named in the log.
  refused(Database(2, {good, PathRecord({P(0, 0), P(5, 5)}), std::string(8, '\0')}), "two cells");
  // The two end cells are not way points, so 67 cells mean 65 way points, one above the limit.
  std::string big = ByteBuilder().U8(67).Str() + std::string(2 * 67, '\1');
  refused(Database(2, {good, big}), "65 way points");
  refused(Database(0x7FFFFFFF, {good}), "a count beyond the file");
  const std::string whole = Database(2, {good, PathRecord({P(3, 3), P(4, 4), P(5, 5), P(6, 6)})});
  // The whole file has 8 + 7 + 9 = 24 bytes, and each shorter beginning is tried, down to no bytes
  // at all.
  for (size_t n = 0; n < whole.size(); ++n)
    refused(whole.substr(0, n), "cut at " + std::to_string(n));

  std::string at64 = ByteBuilder().U8(66).Str();
  for (int i = 0; i < 66; ++i) at64 += ByteBuilder().U8(static_cast<uint8_t>(i)).U8(0).Str();
  EXPECT_TRUE(ReadBytes(db, Database(1, {at64}))) << "64 way points are allowed";
  // The 64 way points and the goal make 65 entries, as the start is left out.
  EXPECT_EQ(Lookup(db, P(0, 0), P(65, 0)).size(), 65u);

  const std::string log = Log();
  EXPECT_NE(log.find("CPathDB::Read() - path 1 has 2 cells (3 to 66 are allowed)\n"),
            std::string::npos);
  EXPECT_NE(log.find("CPathDB::Read() - path 1 has 67 cells (3 to 66 are allowed)\n"),
            std::string::npos);
  EXPECT_NE(log.find("CPathDB::Read() - 2147483647 paths do not fit the file\n"),
            std::string::npos);
}

TEST_F(PathDBTest, PathMapInitLoadsTheNamedDatabase) {
  // The file is written as Paths.PDB and asked for as paths.pdb, so the name must be found
  // whatever its case.
  m_dir.WriteAll("Paths.PDB", Database(1, {PathRecord({P(0, 0), P(1, 1), P(2, 2)})}));
  CPathMapInformation map;
  ASSERT_TRUE(map.Init(100, 100, 10, 10, 1, 1, 0, "paths.pdb", 0, 0));
  ASSERT_NE(map.m_pPathDB, nullptr);
  EXPECT_EQ(map.m_pPathDB->GetPathCount(), 1);
  // A map 100 units high with cells 10 high gives 10 rows, the height that the path keys are built
  // on.
  EXPECT_EQ(map.m_pPathDB->m_GridSize.m_nCY, 10);
  ASSERT_TRUE(map.Init(100, 100, 10, 10, 1, 1, 0, "", 0, 0));
  EXPECT_EQ(map.m_pPathDB, nullptr) << "no file name, no database";
}
