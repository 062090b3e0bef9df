/*
 * Exercises a file stream against real files in a scratch directory: each test plants bytes with
 * m_dir or writes them through the stream, then compares what the stream returns or what the file
 * holds. The stream is reopened several times within a test, so mode, position, error state and
 * file handle must all start afresh with each Open. The last two tests do the same for an integer
 * list that packs itself into a caller's buffer and appends from one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/TempFileCopy.h"
#include "support/TempWorkDir.h"

using FileStreamTest = WorkDirTest;

namespace {
// Takes ints so that values such as 0xFF need no cast, and pushes them singly so that zero bytes
// stay part of the string.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}
}  // namespace

TEST_F(FileStreamTest, OpenModes) {
  CFileStream fs;
  EXPECT_FALSE(fs.Open("missing.bin", "rb"));
  EXPECT_FALSE(fs.IsOpen());
  // Close on a stream that holds no file must do no harm.
  fs.Close();
  m_dir.WriteAll("data.bin", "content");
  EXPECT_FALSE(fs.Open("data.bin", "rb+")) << "only the four whole mode strings";
  EXPECT_FALSE(fs.IsOpen());
  EXPECT_FALSE(fs.Open("data.bin", "r"));
  // The file was written as data.bin, so this open succeeds only if the name is matched without
  // regard to case.
  ASSERT_TRUE(fs.Open("DATA.BIN", "trb"));
  EXPECT_EQ(fs.GetSize(), 7u);
  char c;
  EXPECT_FALSE(fs.Write("x", 1)) << "a reading stream cannot write";
  EXPECT_TRUE(fs.Read(&c, 1));
  fs.Close();
  ASSERT_TRUE(fs.Open("data.bin", "wb"));
  fs.Close();
  EXPECT_EQ(m_dir.ReadAll("data.bin"), "") << "wb truncates";
  ASSERT_TRUE(fs.Open("new.bin", "twb"));
  EXPECT_TRUE(fs.Write("ab", 2));
  EXPECT_FALSE(fs.Read(&c, 1)) << "a writing stream cannot read";
  // The refused read counts as an error of the stream, not just as a false result.
  EXPECT_TRUE(fs.HasError());
  fs.Close();
  EXPECT_EQ(m_dir.ReadAll("new.bin"), "ab") << "t only hints: the file stays";
}

// A stream's writes are held before they reach the file: asking for its error hands them on,
// so a record checked is in the file, and a write the file cannot take shows as an error there
// or at the close, never as written.
TEST_F(FileStreamTest, HeldWritesReachTheFileOrShowAsAnError) {
  CFileStream fs;
  ASSERT_TRUE(fs.Open("record.bin", "wb"));
  EXPECT_TRUE(fs.WriteInt(0x01020304));
  EXPECT_TRUE(fs.WriteString("ab"));
  EXPECT_FALSE(fs.HasError());
  // The file is read while the stream is still open, so the bytes can only be there because
  // HasError handed them on. The int is stored lowest byte first and the string with its closing
  // zero: 4 + 3 = 7 bytes.
  EXPECT_EQ(m_dir.ReadAll("record.bin"), Bytes({4, 3, 2, 1, 'a', 'b', 0}));
  fs.Close();
  EXPECT_FALSE(fs.HasError());

  // On Linux this device opens normally but fails every write for lack of space, so WriteInt still
  // succeeds while its bytes are merely held.
  ASSERT_TRUE(fs.Open("/dev/full", "wb"));
  EXPECT_TRUE(fs.WriteInt(7));
  EXPECT_TRUE(fs.HasError());
  // This round leaves out the HasError call before Close, making Close the first to hand the bytes
  // on; the error must outlive the closed file.
  ASSERT_TRUE(fs.Open("/dev/full", "wb"));
  EXPECT_TRUE(fs.WriteInt(7));
  fs.Close();
  EXPECT_TRUE(fs.HasError()) << "the close could not write the last bytes";
}

TEST_F(FileStreamTest, OpeningAnOpenStreamAgainClosesTheFileItHad) {
  // Listing the directory itself takes a descriptor, but each call counts it alike, so differences
  // between two counts are exact.
  const auto OpenFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  m_dir.WriteAll("first.bin", "first");
  m_dir.WriteAll("second.bin", "second");
  const auto nBefore = OpenFiles();
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("first.bin", "rb"));
    ASSERT_TRUE(fs.Open("second.bin", "rb"));
    // One more than before, not two: the second Open released the first handle.
    EXPECT_EQ(OpenFiles(), nBefore + 1);
    char c = 0;
    ASSERT_TRUE(fs.Read(&c, 1));
    EXPECT_EQ(c, 's');
    // A failed open leaves the stream closed, the file it had let go of.
    EXPECT_FALSE(fs.Open("missing.bin", "rb"));
    EXPECT_FALSE(fs.IsOpen());
    EXPECT_EQ(OpenFiles(), nBefore);
    ASSERT_TRUE(fs.Open("first.bin", "rb"));
    // A refused mode string also closes the file that was open, just as a missing file does.
    EXPECT_FALSE(fs.Open("first.bin", "rb+"));
    EXPECT_EQ(OpenFiles(), nBefore);
  }
  EXPECT_EQ(OpenFiles(), nBefore);
}

TEST_F(FileStreamTest, ShortReadsFailAndSeeksReportPositions) {
  m_dir.WriteAll("f.bin", "0123456789");
  CFileStream fs;
  ASSERT_TRUE(fs.Open("f.bin", "rb"));
  EXPECT_EQ(fs.Seek(8), 8u);
  char buf[4] = {};
  // Only 2 of the 4 bytes are left after offset 8; the call fails but still delivers them and
  // leaves the position at 10.
  EXPECT_FALSE(fs.Read(buf, 4));
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(fs.SeekRelative(-5), 5u);
  EXPECT_EQ(fs.GetRemaining(), 5u);
  // 5 - 50 lies before the start of the file, which is reported as all ones.
  EXPECT_EQ(fs.SeekRelative(-50), 0xFFFFFFFFu);
  FILETIME w;
  EXPECT_TRUE(fs.GetFileTime(nullptr, nullptr, &w));
  CFileStream closed;
  EXPECT_EQ(closed.GetSize(), 0xFFFFFFFFu);
  EXPECT_FALSE(closed.GetFileTime(nullptr, nullptr, &w));
}

TEST_F(FileStreamTest, ReadStringCases) {
  // empty, normal, over-long for an 8-byte buffer, then unterminated at the end of the file
  m_dir.WriteAll("s.bin", std::string("\0abc\0", 5) + std::string("0123456789\0", 11) + "tail");
  CFileStream fs;
  ASSERT_TRUE(fs.Open("s.bin", "rb"));
  char buf[8];
  // Filling with Z shows that the empty result comes from a terminator the call wrote.
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_TRUE(fs.ReadString(buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(fs.GetPosition(), 1u);
  EXPECT_TRUE(fs.ReadString(buf, sizeof buf));
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(fs.GetPosition(), 5u);
  // Seven characters and a terminator fill the buffer; the other characters are skipped, so the
  // next read starts at the next string: 5 + 11 = 16.
  EXPECT_FALSE(fs.ReadString(buf, sizeof buf)) << "does not fit";
  EXPECT_STREQ(buf, "0123456");
  EXPECT_EQ(fs.GetPosition(), 16u) << "the position still passes the whole string";
  // The text fits, but the file ends before a terminator, so the call fails while still returning
  // what it found.
  EXPECT_FALSE(fs.ReadString(buf, sizeof buf));
  EXPECT_STREQ(buf, "tail");
  EXPECT_EQ(fs.GetPosition(), 20u);
  EXPECT_FALSE(fs.ReadString(buf, sizeof buf));
  EXPECT_STREQ(buf, "");
}

TEST_F(FileStreamTest, WideStringsAndFormattedWrites) {
  CFileStream fs;
  ASSERT_TRUE(fs.Open("w.bin", "wb"));
  EXPECT_TRUE(fs.WriteWideString(u"ab"));
  EXPECT_TRUE(fs.WriteFormatted("%s", "hello"));
  // A percent sign inside an argument must come out as plain text and not be taken as a format
  // again.
  EXPECT_TRUE(fs.WriteFormatted("%s", "100%"));
  EXPECT_TRUE(fs.WriteFormattedW(u"%d%s", 7, u"x"));
  std::string big(3000, 'q');
  EXPECT_TRUE(fs.WriteFormatted("%s", big.c_str()));
  fs.Close();
  std::string bytes = m_dir.ReadAll("w.bin");
  // These 19 bytes end inside the wide "7x", whose units take two bytes each: 6 + 6 + 5 + 2.
  EXPECT_EQ(bytes.substr(0, 19), Bytes({'a', 0, 'b', 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, '1', '0',
                                        '0', '%', 0, '7', 0}));
  EXPECT_EQ(bytes.size(), 6u + 6u + 5u + 6u + 1024u)
      << "narrow formatting is cut to 1023 characters";

  ASSERT_TRUE(fs.Open("w.bin", "rb"));
  char16_t wbuf[2];
  // With its terminator "ab" needs three units; the position still moves past all 6 bytes.
  EXPECT_FALSE(fs.ReadWideString(wbuf, 2)) << "two characters do not fit two units";
  EXPECT_EQ(fs.GetPosition(), 6u);
  std::u16string w;
  fs.Seek(0);
  EXPECT_TRUE(fs.ReadWideString(w));
  EXPECT_EQ(w, u"ab");
  fs.Close();

  // A short file whose last read ends in half a unit: the position still ends past the terminator.
  m_dir.WriteAll("odd.bin", Bytes({'a', 0, 0, 0, 5, 6, 7}));
  ASSERT_TRUE(fs.Open("odd.bin", "rb"));
  EXPECT_TRUE(fs.ReadWideString(w));
  EXPECT_EQ(fs.GetPosition(), 4u);
  uint8_t next = 0;
  // Reading on proves that the real position, not just the reported one, is right behind the
  // terminator.
  EXPECT_TRUE(fs.ReadValue(next));
  EXPECT_EQ(next, 5);
}

TEST_F(FileStreamTest, IntListMarshallingBytesAndAppend) {
  CIntList list;
  for (int v : {7, 8, 9}) list.AddTail(v);
  // Two leading 4-byte words, a 1 and the count, then three values: 8 + 12 = 20.
  ASSERT_EQ(list.GetSerializedSize(), 20);
  char buf[20];
  list.CopyToBuffer(buf, sizeof buf);
  EXPECT_EQ(std::string(buf, 20),
            Bytes({1, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0}));
  CIntList other;
  other.AddTail(1);
  // Loading appends: the 1 already in the list stays in front.
  ASSERT_TRUE(other.CopyFromBuffer(buf, sizeof buf));
  EXPECT_EQ(other.m_lstValues, (std::list<int32_t>{1, 7, 8, 9}));
  EXPECT_EQ(m_dir.List(), std::vector<std::string>{}) << "no temporary file remains";
}

TEST_F(FileStreamTest, MarshallingNumbersRunOnAndBadRecordsAreRefused) {
  int n = TempFile_NextNumber();
  CIntList list;
  list.GetSerializedSize();
  list.GetSerializedSize();
  // The two size requests took n + 1 and n + 2, so this call gets n + 3.
  EXPECT_EQ(TempFile_NextNumber(), n + 3) << "each operation takes the next number";

  CIntList target;
  target.AddTail(5);
  // The first word is 2 where the accepted record above has 1; that alone must refuse it.
  std::string v2 = Bytes({2, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0});
  EXPECT_FALSE(target.CopyFromBuffer(v2.data(), static_cast<int>(v2.size())));
  // The count claims 0x7FFFFFFF values while only one follows.
  std::string huge = Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 9, 0, 0, 0});
  EXPECT_FALSE(target.CopyFromBuffer(huge.data(), static_cast<int>(huge.size())));
  EXPECT_EQ(target.m_lstValues, (std::list<int32_t>{5})) << "a refused record leaves the list";

  char small[6];
  // The whole record would take 12 bytes, so the 6-byte buffer ends halfway through the count.
  list.AddTail(1);
  list.CopyToBuffer(small, sizeof small);  // a short buffer is filled, never overrun
  EXPECT_EQ(std::string(small, 6), Bytes({1, 0, 0, 0, 1, 0}));
}
