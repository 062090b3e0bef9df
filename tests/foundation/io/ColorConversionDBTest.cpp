/*
 * Tests the reader of a table of named colour conversions, each a list of value pairs, and the
 * lookup by name. The helpers build the table byte by byte, so a test can put a wrong version or
 * count in a chosen place. The bytes then go through a real file into the database. A read either
 * fills the whole table or leaves it empty, whatever it held before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/io/ColorConversionDB.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// One conversion as the file holds it: version, n, the two names, then interleaved pairs.
std::string Entry(const std::string& from, const std::string& to,
                  std::vector<std::pair<int, int>> pairs, int32_t version = 1) {
  // The zero is appended as a character, because a string literal holding just a zero would add
  // nothing and the two names would run together.
  std::string s = Le32({version, static_cast<int64_t>(pairs.size())}) + from + '\0' + to + '\0';
  for (auto [a, b] : pairs) s += Le32({a, b});
  return s;
}

// The count in the header always matches the number of entries given; tests that need a false one
// write the header themselves.
std::string Table(std::initializer_list<std::string> entries) {
  std::string s = Le32({1, static_cast<int64_t>(entries.size())});
  for (const std::string& e : entries) s += e;
  return s;
}

class ColorConversionDBTest : public LogFileTest {
 protected:
  bool ReadBytes(CColorConversionDB& db, const std::string& bytes) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return db.Read(fs); });
  }
  // The second entry has no pairs, and the third name holds a byte outside ASCII for the
  // letter-case checks.
  const std::string m_strTable =
      Table({Entry("Purple", "red", {{13379990, 255}, {0x800080, 0x000080}}),
             Entry("Purple", "blue", {}), Entry("Gr\xC9y", "x", {{1, 2}})});
};

}  // namespace

TEST_F(ColorConversionDBTest, ReadsEntriesAndFindsThemByName) {
  CColorConversionDB db;
  ASSERT_TRUE(ReadBytes(db, m_strTable));
  ASSERT_EQ(db.m_nCount, 3);
  const CColorConversion& red = db.m_aConversions[0];
  EXPECT_EQ(red.m_nCount, 2);
  // The file alternates source and target values; reading splits them into two arrays in which
  // equal positions belong together.
  EXPECT_EQ(red.m_aFrom, (std::vector<int32_t>{13379990, 0x800080}));
  EXPECT_EQ(red.m_aTo, (std::vector<int32_t>{255, 0x000080}));
  EXPECT_STREQ(red.GetName().GetString(), "Purple to red");
  const CColorConversion& blue = db.m_aConversions[1];
  EXPECT_EQ(blue.m_nCount, 0);
  EXPECT_TRUE(blue.m_aFrom.empty() && blue.m_aTo.empty());

  struct Case {
    const char* name;
    // A name is found only if it matches the full "from to to" text, so a missing end or one
    // trailing space gives -1. Null and empty names are answered with -1 as well.
    int index;
  } cases[] = {{"PURPLE TO BLUE", 1},
               {"Purple To red", 0},
               {"purple to red", 0},
               {"Purple to green", -1},
               {"Purple to blue ", -1},
               {"Purple to", -1},
               {"gr\xC9Y to X", 2},
               {"Gr\xE9y to x", -1},  // only ASCII letters ignore case
               {"", -1},
               {nullptr, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(db.FindByName(c.name), c.index) << (c.name ? c.name : "null");
}

TEST_F(ColorConversionDBTest, ASecondReadReplacesTheTable) {
  CColorConversionDB db;
  ASSERT_TRUE(ReadBytes(db, m_strTable));
  ASSERT_TRUE(ReadBytes(db, Table({Entry("Purple", "green", {{7, 8}})})));
  ASSERT_EQ(db.m_nCount, 1);
  EXPECT_EQ(db.FindByName("Purple to green"), 0);
  EXPECT_EQ(db.FindByName("Purple to red"), -1);
  ASSERT_TRUE(ReadBytes(db, Le32({1, 0})));
  EXPECT_EQ(db.m_nCount, 0);
  ASSERT_TRUE(ReadBytes(db, m_strTable));
  // A negative count is accepted and still clears the three entries read just before.
  ASSERT_TRUE(ReadBytes(db, Le32({1, -2}))) << "a negative count is an empty table";
  EXPECT_EQ(db.m_nCount, 0);
  EXPECT_TRUE(db.m_aConversions.empty());
}

TEST_F(ColorConversionDBTest, LongNamesAreCutToTheNameBuffer) {
  CColorConversion entry;
  entry.m_strFrom.AssignText(std::string(400, 'a').c_str());
  entry.m_strTo.AssignText(std::string(400, 'b').c_str());
  std::string name = entry.GetName().GetString();
  // 400 + 4 + 107 = 511 characters, which leaves room for the terminator in 512 bytes; the cut
  // falls in the second name.
  EXPECT_EQ(name, std::string(400, 'a') + " to " + std::string(107, 'b'));
}

// A bad version, an absurd count or a cut anywhere: false, no entries, nothing read out of step.
TEST_F(ColorConversionDBTest, BadTablesAreRefusedWithNoEntries) {
  g_nLogThreshold = 75;
  CColorConversionDB db;
  // Each bad table is read over a good one, so the empty result proves that old entries are
  // dropped too. The ASSERT leaves just this lambda, and the test goes on with the next case.
  auto refused = [&](const std::string& bytes, const std::string& what) {
    ASSERT_TRUE(ReadBytes(db, m_strTable));
    EXPECT_FALSE(ReadBytes(db, bytes)) << what;
    EXPECT_EQ(db.m_nCount, 0) << what;
    EXPECT_TRUE(db.m_aConversions.empty()) << what;
  };
  refused(Le32({2, 0}), "file version 2");
  refused(Le32({1, 0x7FFFFFFF}) + Entry("a", "b", {}), "a count the file cannot hold");
  // One bad entry in the middle refuses the whole table, including the good entry before it. The
  // log counts from 0 and names it conversion 1.
  refused(Table({Entry("a", "b", {}), Entry("c", "d", {{1, 2}}, 2), Entry("e", "f", {})}),
          "an entry of another version");
  // The entry claims 2^28 pairs of 8 bytes, together 2^31, which is one more than a signed 32-bit
  // size can hold, so a check done in that width would overflow.
  refused(Table({Le32({1, 0x10000000}) + "a" + '\0' + "b" + '\0' + Le32({1, 2})}),
          "a pair count beyond the file");
  // Tries each shorter length, from an empty file to one byte missing, so the cut falls once in
  // every field.
  for (size_t n = 0; n < m_strTable.size(); ++n)
    refused(m_strTable.substr(0, n), "cut at " + std::to_string(n));

  std::string log = Log();
  EXPECT_NE(log.find("CColorConversionDB::Read() - cannot read conversion 1\n"), std::string::npos)
      << "the entry of another version is logged";
  EXPECT_NE(log.find("CColorConversionDB::Read() - 2147483647 conversions do not fit the file\n"),
            std::string::npos);
}

TEST_F(ColorConversionDBTest, AnEntryOfAnotherVersionIsLeftEmpty) {
  CColorConversion entry;
  // Two entries lie back to back, and the second read finds its version word only if the first
  // took exactly its own bytes.
  m_dir.WriteAll("e.bin", Entry("a", "b", {{1, 2}}) + Entry("c", "d", {{3, 4}}, 7));
  CFileStream fs;
  ASSERT_TRUE(fs.Open("e.bin", "rb"));
  ASSERT_TRUE(entry.Read(fs));
  EXPECT_EQ(entry.m_nCount, 1);
  EXPECT_FALSE(entry.Read(fs));
  EXPECT_EQ(entry.m_nCount, 0);
  EXPECT_TRUE(entry.m_aFrom.empty());
  // The names are cleared along with the pairs, so nothing of the first entry remains but the
  // joining word.
  EXPECT_STREQ(entry.GetName().GetString(), " to ");
}
