#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/strings/MyString.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

using RecordReaderTest = WorkDirTest;

// A count is taken only when the bytes left can hold that many elements of the smallest size, so
// a damaged or hostile count never makes a reader allocate for or walk past what the file holds;
// a refused count fails the record and stops every later item.
TEST_F(RecordReaderTest, ACountBeyondTheBytesLeftFailsTheRecord) {
  const std::string eight(8, '\x5a');
  const struct {
    const char* what;
    std::string bytes;
    uint32_t nMinBytes;
    bool bOk;
    int32_t nCount;
  } cases[] = {
      {"fits exactly", Ints({2}) + eight, 4, true, 2},
      {"one element more than the bytes", Ints({3}) + eight, 4, false, 0},
      {"none, nothing after it", Ints({0}), 4, true, 0},
      {"negative", Ints({-1}) + eight, 4, false, 0},
      {"product wrapping 32 bits to 0", Ints({0x10000000}) + eight, 16, false, 0},
      {"size 0 counts bytes", Ints({8}) + eight, 0, true, 8},
      {"the count itself cut short", std::string("\x02\x00", 2), 4, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t nCount = -7;
    int32_t nAfter = -7;
    uint32_t nLeft = 0;
    const std::string failed = ReadFromBytes(
        m_dir, c.bytes,
        [&](CFileStream& fs) {
          CRecordReader io(fs);
          io.Count(nCount, c.nMinBytes, "count");
          io.Value(nAfter, "after");
          return std::string(io.Ok() ? "" : io.Failed());
        },
        &nLeft);
    EXPECT_EQ(failed == "count", !c.bOk) << failed;
    EXPECT_EQ(nCount, c.nCount);
    if (!c.bOk) {
      EXPECT_EQ(nAfter, -7) << "nothing is read after a refused count";
      EXPECT_EQ(nLeft, c.bytes.size() < 4 ? 0u : c.bytes.size() - 4);
    }
  }
}

TEST_F(RecordReaderTest, TheWriterStoresTheCountAsOneInt) {
  int32_t n = 3;
  m_dir.WriteAll("count.bin", "");
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("count.bin", "wb"));
    CRecordWriter io(fs);
    io.Count(n, 16, "count");
  }
  EXPECT_EQ(m_dir.ReadAll("count.bin"), Ints({3}));
}

// The steps for blocks, raw fields and texts of a bounded length: what the writer stores reads
// back whole, and bytes that cannot hold the item fail the record at that item, a block before
// anything is allocated for it.
TEST_F(RecordReaderTest, BlocksFieldsAndBoundedTextsFailAtTheirItem) {
  const std::string twoFloats = Floats({1.5f, -2.0f});
  const struct {
    const char* what;
    std::string bytes;
    size_t nBlock;         // floats in the block
    size_t nTextCapacity;  // bytes the text may take, its 0 byte included
    const char* pszFailed;
    size_t nBlockRead;
    const char* pszText;
  } cases[] = {
      {"all fit", twoFloats + std::string("abc\0", 4) + "XY", 2, 4, "", 2, "abc"},
      {"a block longer than the bytes", twoFloats, 3, 4, "block", 0, "-"},
      {"a text one byte too long", twoFloats + std::string("abcd\0", 5) + "XY", 2, 4, "text", 2,
       "-"},
      {"a text without its 0 byte", twoFloats + "abc", 2, 8, "text", 2, "-"},
      {"the field cut short", twoFloats + std::string("ab\0", 3) + "X", 2, 4, "field", 2, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> block;
    CMyString text;
    text.AssignText("-");
    char field[2] = {};
    const std::string failed = ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) {
      CRecordReader io(fs);
      io.ValueBlock(block, c.nBlock, "block");
      io.BoundedString(text, c.nTextCapacity, "text");
      io.Bytes(field, sizeof field, "field");
      return std::string(io.Ok() ? "" : io.Failed());
    });
    EXPECT_EQ(failed, c.pszFailed);
    EXPECT_EQ(block.size(), c.nBlockRead);
    EXPECT_STREQ(text.GetString(), c.pszText);
    if (failed.empty()) {
      EXPECT_EQ(block, (std::vector<float>{1.5f, -2.0f}));
      EXPECT_EQ(std::string(field, 2), "XY");
      const std::string written = WrittenBytes(m_dir, [&](CFileStream& fs) {
        CRecordWriter io(fs);
        io.ValueBlock(block, block.size(), "block");
        io.BoundedString(text, c.nTextCapacity, "text");
        io.Bytes(field, sizeof field, "field");
      });
      EXPECT_EQ(written, c.bytes);
    }
  }
}

// A hand-written step reads where the walk stands; when it cannot, the record fails under the
// step's name and no later item is read. After an earlier failure the step is not run at all.
TEST_F(RecordReaderTest, AHandWrittenStepFailsTheRecordUnderItsName) {
  const struct {
    const char* what;
    std::string bytes;
    std::string failed;
    int32_t nStepValue;
    int32_t nAfter;
  } cases[] = {
      {"step and item read", Ints({5, 9}), "", 5, 9},
      {"step cut short", std::string("\x05\x00", 2), "step", -7, -7},
      {"before cut short", std::string(), "before", -7, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t nStepValue = -7;
    int32_t nAfter = -7;
    bool bStepRun = false;
    const std::string failed = ReadFromBytes(m_dir, (c.bytes.empty() ? "" : std::string("\x01", 1)) + c.bytes,
                                             [&](CFileStream& fs) {
                                               CRecordReader io(fs);
                                               uint8_t nBefore = 0;
                                               io.Value(nBefore, "before");
                                               io.Step(
                                                   "step", [](CFileStream&) { return true; },
                                                   [&](CFileStream& s) {
                                                     bStepRun = true;
                                                     int32_t n = 0;
                                                     if (!s.ReadInt(n)) return false;
                                                     nStepValue = n;
                                                     return true;
                                                   });
                                               io.Value(nAfter, "after");
                                               return std::string(io.Ok() ? "" : io.Failed());
                                             });
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(nStepValue, c.nStepValue);
    EXPECT_EQ(nAfter, c.nAfter);
    EXPECT_EQ(bStepRun, c.failed != "before");
  }
}
