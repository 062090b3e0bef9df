/*
 * Checks CWaveReader on RIFF images assembled chunk by chunk and opened from files or from
 * registered resources. A successful Open gives the format and the data size, Read then hands out
 * the sample bytes until it reports zero, and ResetToData goes back to the first one. A failed
 * Open leaves the reader closed, even if it held a good wave before. The tests run from plain
 * files through unusual but valid layouts and broken ones to the order in which sources are
 * searched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "sampledata/ToneWave.h"
#include "sound/WaveReader.h"
#include "support/RiffBuilder.h"
#include "support/TempWorkDir.h"

using Bytes = RiffBuilder::Bytes;
using RB = RiffBuilder;

namespace {

class WaveReaderTest : public WorkDirTest {
 protected:
  void Put(const std::string& name, const Bytes& bytes) {
    m_dir.WriteAll(name, RB::ToString(bytes));
  }
  // The end of the data is S_OK with zero bytes, not an error. The default chunk of 7 does not
  // line up with 2- or 4-byte sample frames, so reads also stop in the middle of a frame.
  Bytes ReadAllSamples(CWaveReader& r, DWORD chunk = 7) {
    Bytes out;
    for (;;) {
      Bytes part(chunk);
      // Reset on each turn, so a failing Read that leaves it untouched ends the loop instead of
      // repeating forever.
      DWORD got = 0;
      EXPECT_EQ(r.Read(part.data(), chunk, &got), S_OK);
      if (got == 0) return out;
      out.insert(out.end(), part.begin(), part.begin() + got);
    }
  }
};

}  // namespace

TEST_F(WaveReaderTest, ReadsToneFilesOfEveryFormat) {
  struct Case {
    uint32_t rate;
    uint16_t bits, channels;
  } cases[] = {{11025, 8, 1}, {22050, 16, 1}, {44100, 16, 2}, {8000, 8, 2}};
  ASSERT_TRUE(plat::CreateDirectories("Sound"));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.bits << " bit " << c.channels);
    sampledata::ToneSpec tone;
    tone.sampleRate = c.rate;
    tone.bitsPerSample = c.bits;
    tone.channels = c.channels;
    tone.milliseconds = 30;
    ASSERT_TRUE(sampledata::WriteToneWave("Sound\\tone.wav", tone));
    Bytes file = sampledata::MakeToneWave(tone);
    const DWORD align = c.channels * c.bits / 8u;
    // Whole frames only, since the division comes before the multiplication by the frame size:
    // 22050 x 30 / 1000 gives 661 frames, or 1322 bytes at 16-bit mono.
    const DWORD dataBytes = c.rate * 30 / 1000 * align;

    CWaveReader r;
    ASSERT_EQ(r.Open("sound\\TONE.WAV"), S_OK);
    const plat::WaveFormat* f = r.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(*f,
              (plat::WaveFormat{
                  1, c.channels, c.rate, c.rate * align, static_cast<WORD>(align), c.bits, {}}));
    EXPECT_EQ(r.GetSize(), dataBytes);
    Bytes samples = ReadAllSamples(r);
    // The samples start at byte 44: 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data
    // chunk header.
    EXPECT_EQ(samples, Bytes(file.begin() + 44, file.begin() + 44 + dataBytes));
    // Reading again from the start gives the same samples.
    ASSERT_EQ(r.ResetToData(), S_OK);
    // Another chunk size must give the same bytes. The 44100 Hz stereo case has 5292 of them, so
    // even 4096 takes more than one read.
    EXPECT_EQ(ReadAllSamples(r, 4096), samples);
  }
}

// Each layout wraps the same three samples, so one set of expectations serves the whole table: 6
// data bytes, whatever surrounds them.
TEST_F(WaveReaderTest, AcceptsWellFormedVariations) {
  Bytes fmt = RB::Format(1, 1, 22050, 16);
  Bytes fmt18 = fmt;
  fmt18.insert(fmt18.end(), {0, 0});  // a PCM record that carries an extra size of 0
  Bytes data = RB::Samples16({1, -1, 300});
  // RIFF pads a chunk of odd length to an even one without counting the pad byte in its size. A
  // reader that does not skip it would look for the next chunk one byte too early.
  Bytes odd = {1, 2, 3};
  Bytes extra = {0xAA, 0xBB, 0xCC};
  Bytes adpcm = RB::Format(2, 1, 22050, 4, &extra);
  struct Case {
    const char* name;
    Bytes file;
    Bytes extra;
  } cases[] = {
      {"odd chunks around",
       RB::Riff("WAVE", {RB::Chunk("LIST", odd), RB::Chunk("fmt ", fmt), RB::Chunk("fact", odd),
                         RB::Chunk("data", data), RB::Chunk("cue ", odd)}),
       {}},
      {"18-byte PCM format",
       RB::Riff("WAVE", {RB::Chunk("fmt ", fmt18), RB::Chunk("data", data)}),
       {}},
      {"data before format",
       RB::Riff("WAVE", {RB::Chunk("data", data), RB::Chunk("fmt ", fmt)}),
       {}},
      {"compressed with extra bytes",
       RB::Riff("WAVE", {RB::Chunk("fmt ", adpcm), RB::Chunk("data", data)}), extra},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("w.wav", c.file);
    CWaveReader r;
    ASSERT_EQ(r.Open("w.wav"), S_OK);
    EXPECT_EQ(r.GetSize(), 6u);
    EXPECT_EQ(r.GetFormat()->extra, c.extra);
    EXPECT_EQ(ReadAllSamples(r), data);
  }
}

TEST_F(WaveReaderTest, RefusesBrokenFilesAndStaysClosed) {
  Bytes fmt = RB::Format(1, 1, 22050, 16);
  Bytes data = RB::Samples16({1, 2, 3, 4});
  Bytes good = RB::Riff("WAVE", {RB::Chunk("fmt ", fmt), RB::Chunk("data", data)});
  // The sizes stored in the headers stay as they were, so the data chunk now promises three bytes
  // that the file lacks.
  Bytes truncated(good.begin(), good.end() - 3);
  Bytes longRiff = good;
  // Byte 4 is the low byte of the RIFF size. Here it goes from 44 to 46 without a carry.
  longRiff[4] += 2;  // the "RIFF" size runs past the file
  // The data chunk states 10 bytes but holds 8.
  Bytes dataPastRiff = RB::Riff("WAVE", {RB::Chunk("fmt ", fmt), RB::Chunk("data", data, 10)});
  dataPastRiff.insert(dataPastRiff.end(), {0, 0});  // the file has the bytes, the form does not
  Bytes big = {5, 0};
  Bytes tag2 = RB::Format(2, 1, 22050, 4);
  Bytes tag2TooMuch = RB::Format(2, 1, 22050, 4, &big);
  tag2TooMuch.resize(tag2TooMuch.size() - 4);  // claims 5 extra bytes, holds 1
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty file", {}},
      {"not RIFF",
       [&] {
         Bytes b = good;
         b[3] = 'X';
         return b;
       }()},
      {"not WAVE", RB::Riff("AVI ", {RB::Chunk("fmt ", fmt), RB::Chunk("data", data)})},
      {"format of 14 bytes",
       RB::Riff("WAVE", {RB::Chunk("fmt ", Bytes(fmt.begin(), fmt.begin() + 14)),
                         RB::Chunk("data", data)})},
      {"no format", RB::Riff("WAVE", {RB::Chunk("data", data)})},
      {"no data", RB::Riff("WAVE", {RB::Chunk("fmt ", fmt)})},
      {"truncated data", truncated},
      {"RIFF size beyond the file", longRiff},
      {"data size beyond RIFF", dataPastRiff},
      // A compressed format of 16 bytes would take its extra size from the next chunk.
      {"extra size outside format",
       RB::Riff("WAVE", {RB::Chunk("fmt ", tag2), RB::Chunk("data", data)})},
      {"extra bytes outside format",
       RB::Riff("WAVE", {RB::Chunk("fmt ", tag2TooMuch), RB::Chunk("data", data)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("bad.wav", c.file);
    CWaveReader r;
    EXPECT_EQ(r.Open("bad.wav"), E_FAIL);
    EXPECT_EQ(r.GetSize(), 0u);
    BYTE b[4];
    DWORD got = 9;
    // A closed reader answers with its own code, which tells it apart from a read that failed.
    EXPECT_EQ(r.Read(b, 4, &got), CO_E_NOTINITIALIZED);
    EXPECT_EQ(r.ResetToData(), CO_E_NOTINITIALIZED);
  }
  // A reader that opened a good file before and then fails is closed again.
  Put("good.wav", good);
  CWaveReader r;
  ASSERT_EQ(r.Open("good.wav"), S_OK);
  // The wave opened just before is given up although the new name leads nowhere, so the checks
  // that follow must not see its size.
  EXPECT_EQ(r.Open("missing.wav"), E_FAIL);
  EXPECT_EQ(r.GetSize(), 0u);
  EXPECT_EQ(r.ResetToData(), CO_E_NOTINITIALIZED);
  BYTE b[2];
  DWORD got = 0;
  // Opened again so that the null arguments are what gets refused, not a closed reader.
  ASSERT_EQ(r.Open("good.wav"), S_OK);
  EXPECT_EQ(r.Read(nullptr, 2, &got), E_INVALIDARG);
  EXPECT_EQ(r.Read(b, 2, nullptr), E_INVALIDARG);
}

// The three sources under one name hold 4, 2 and 5 data bytes, so the size alone tells which was
// opened. Each is added only after the lower-ranked one has been checked, since it would hide it.
TEST_F(WaveReaderTest, OpensWaveResourcesWhenThereIsNoFile) {
  Bytes data = RB::Samples16({7, 8});
  Bytes wave =
      RB::Riff("WAVE", {RB::Chunk("fmt ", RB::Format(1, 1, 22050, 16)), RB::Chunk("data", data)});
  // Only a "WAV" resource: found after looking for "WAVE".
  plat::RegisterResource("IDR_CLICK", "WAV", wave.data(), wave.size());
  CWaveReader r;
  ASSERT_EQ(r.Open("IDR_CLICK"), S_OK);
  EXPECT_EQ(ReadAllSamples(r), data);
  // A "WAVE" resource of the name comes first.
  Bytes other = RB::Riff("WAVE", {RB::Chunk("fmt ", RB::Format(1, 1, 22050, 16)),
                                  RB::Chunk("data", RB::Samples16({9}))});
  plat::RegisterResource("IDR_CLICK", "WAVE", other.data(), other.size());
  // The name also matches in lower case, and opening again replaces the wave the reader held.
  ASSERT_EQ(r.Open("idr_click"), S_OK);
  EXPECT_EQ(r.GetSize(), 2u);
  // A file of the name comes before both.
  Put("IDR_CLICK", RB::Riff("WAVE", {RB::Chunk("fmt ", RB::Format(1, 1, 22050, 8)),
                                     RB::Chunk("data", {1, 2, 3, 4, 5})}));
  ASSERT_EQ(r.Open("IDR_CLICK"), S_OK);
  EXPECT_EQ(r.GetSize(), 5u);
  // Registrations last beyond the test, so they are taken back here.
  plat::UnregisterResource("IDR_CLICK", "WAVE");
  plat::UnregisterResource("IDR_CLICK", "WAV");
  // An empty resource opens nothing.
  plat::RegisterResource("IDR_EMPTY", "WAVE", nullptr, 0);
  EXPECT_EQ(r.Open("IDR_EMPTY"), E_FAIL);
  plat::UnregisterResource("IDR_EMPTY", "WAVE");
}
