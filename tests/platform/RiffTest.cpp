#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/Riff.h"
#include "support/RiffBuilder.h"
#include "support/TempWorkDir.h"

using Bytes = RiffBuilder::Bytes;
using Find = plat::RiffReader::Find;

namespace {

constexpr uint32_t kWave = plat::MakeFourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFmt = plat::MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t kData = plat::MakeFourCC('d', 'a', 't', 'a');

// The same bytes read from a file and from memory must walk the same way.
class RiffTest : public WorkDirTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Open(const Bytes& bytes) {
    if (!GetParam()) return m_riff.OpenMemory(bytes.data(), bytes.size());
    m_dir.WriteAll("Sounds/t.wav", RiffBuilder::ToString(bytes));
    return m_riff.OpenFile("SOUNDS\\T.WAV");
  }
  plat::RiffReader m_riff;
};

}  // namespace

TEST_P(RiffTest, WalksChunksSkippingOddSizedOnesWithTheirPad) {
  Bytes data = {1, 2, 3, 4, 5};
  Bytes file = RiffBuilder::Riff(
      "WAVE", {RiffBuilder::Chunk("junk", {9, 9, 9}), RiffBuilder::Chunk("fmt ", Bytes(16, 7)),
               RiffBuilder::Chunk("data", data), RiffBuilder::Chunk("tail", {1})});
  ASSERT_TRUE(Open(file));
  EXPECT_EQ(m_riff.GetSize(), file.size());

  plat::RiffChunk riff, fmt, ck;
  ASSERT_TRUE(m_riff.Descend(riff, nullptr, Find::Riff, kWave));
  EXPECT_EQ(riff.dwDataOffset, 8u);
  EXPECT_EQ(riff.cksize, file.size() - 8);
  ASSERT_TRUE(m_riff.Descend(fmt, &riff, Find::Chunk, kFmt));
  EXPECT_EQ(fmt.cksize, 16u);
  EXPECT_EQ(fmt.dwDataOffset, 12u + 12u + 8u);  // after "junk" (8 + 3 + pad)
  ASSERT_TRUE(m_riff.Ascend(fmt));
  ASSERT_TRUE(m_riff.Descend(ck, &riff, Find::Chunk, kData));
  Bytes got(8);
  EXPECT_EQ(m_riff.Read(got.data(), got.size()), 8u) << "Read is bounded by the file only";
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 5), data);
  // Ascending skips the odd chunk's pad byte: the next header is "tail".
  ASSERT_TRUE(m_riff.Ascend(ck));
  ASSERT_TRUE(m_riff.Descend(ck, &riff, Find::Next));
  EXPECT_EQ(ck.ckid, plat::MakeFourCC('t', 'a', 'i', 'l'));
  // The last chunk's pad is its parent's last byte: nothing follows.
  ASSERT_TRUE(m_riff.Ascend(ck));
  EXPECT_EQ(m_riff.Tell(), file.size());
  EXPECT_FALSE(m_riff.Descend(ck, &riff, Find::Next));
  // Searching again from the start of the form finds nothing that is not there.
  ASSERT_TRUE(m_riff.Seek(riff.dwDataOffset + 4));
  EXPECT_FALSE(m_riff.Descend(ck, &riff, Find::Chunk, plat::MakeFourCC('L', 'I', 'S', 'T')));
}

TEST_P(RiffTest, RefusesSizesBeyondTheParentOrTheFile) {
  struct Case {
    const char* name;
    Bytes file;
    bool riffOk;
  } cases[] = {
      // The "RIFF" chunk claims more than the file holds (a truncated file).
      {"riff beyond file", RiffBuilder::Riff("WAVE", {RiffBuilder::Chunk("data", {1, 2})}, 100),
       false},
      // The size field itself is cut off.
      {"cut header", Bytes{'R', 'I', 'F', 'F', 4, 0}, false},
      // A "RIFF" too small to hold its form type.
      {"riff of 2", Bytes{'R', 'I', 'F', 'F', 2, 0, 0, 0, 'W', 'A'}, false},
      // The inner chunk claims more than the "RIFF" chunk holds (but the file has it).
      {"data beyond riff",
       [] {
         Bytes f = RiffBuilder::Riff("WAVE", {RiffBuilder::Chunk("data", {1, 2, 3, 4}, 6)}, 12);
         f.insert(f.end(), {0, 0, 0, 0});
         return f;
       }(),
       true},
      // The largest size there is must not wrap round.
      {"size 0xFFFFFFFF", RiffBuilder::Riff("WAVE", {RiffBuilder::Chunk("data", {1}, 0xFFFFFFFF)}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.file));
    plat::RiffChunk riff, ck;
    bool riffOk = m_riff.Descend(riff, nullptr, Find::Riff, kWave);
    EXPECT_EQ(riffOk, c.riffOk);
    if (riffOk) {
      EXPECT_FALSE(m_riff.Descend(ck, &riff, Find::Chunk, kData));
    }
  }
}

TEST_P(RiffTest, ForgivesTheMissingPadOfTheLastChunk) {
  Bytes file = RiffBuilder::Riff("WAVE", {RiffBuilder::Chunk("data", {1, 2, 3})});
  file.pop_back();  // the pad byte
  file[4] = static_cast<uint8_t>(file.size() - 8);
  ASSERT_TRUE(Open(file));
  plat::RiffChunk riff, ck;
  ASSERT_TRUE(m_riff.Descend(riff, nullptr, Find::Next));
  ASSERT_TRUE(m_riff.Descend(ck, &riff, Find::Chunk, kData));
  EXPECT_EQ(ck.cksize, 3u);
  EXPECT_TRUE(m_riff.Ascend(ck));
  EXPECT_EQ(m_riff.Tell(), file.size());
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, RiffTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(RiffReaderTest, MissingFileAndClosedReader) {
  plat::RiffReader r;
  EXPECT_FALSE(r.OpenFile("no\\such\\file.wav"));
  EXPECT_FALSE(r.IsOpen());
  uint8_t b[4];
  EXPECT_EQ(r.Read(b, 4), 0u);
  plat::RiffChunk ck;
  EXPECT_FALSE(r.Descend(ck, nullptr, Find::Next));
}

TEST(ResourcesTest, FoundByNameAndTypeIgnoringCase) {
  const uint8_t bytes[] = {1, 2, 3};
  plat::RegisterResource("Click", "WAV", bytes, sizeof bytes);
  plat::ResourceData res;
  ASSERT_TRUE(plat::FindResource("CLICK", "wav", &res));
  EXPECT_EQ(Bytes(res.data, res.data + res.size), Bytes({1, 2, 3}));
  EXPECT_FALSE(plat::FindResource("Click", "WAVE", &res));
  plat::UnregisterResource("click", "Wav");
  EXPECT_FALSE(plat::FindResource("Click", "WAV", &res));
}
