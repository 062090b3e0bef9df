/*
 * Checks the reading of cursor files (animated, static and icon) and the timing that picks an
 * animation step for a given millisecond. The sampledata writers build most inputs in memory from
 * known frames, so pixels, hot spots and step lists can be compared exactly. The refusal tests
 * start from one good file and patch it at offsets found through its chunk tags. The last test
 * damages the bytes one by one and checks that whatever is still accepted is consistent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/CursorFile.h"
#include "sampledata/AniWriter.h"

using plat::CursorAnimation;
using plat::CursorImage;
using sampledata::CursorFrame;

namespace {

const uint8_t* BytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The hot spot is stored as given, so a test can place it outside the image and watch what the
// reader does with it.
CursorFrame SolidFrame(int w, int h, uint32_t argb, int hotX, int hotY) {
  CursorFrame f;
  f.width = w;
  f.height = h;
  f.hotX = hotX;
  f.hotY = hotY;
  f.argb.assign(static_cast<size_t>(w) * h, argb);
  return f;
}

// Overwrites four bytes in place and never grows the string, so at + 4 must not exceed its size.
void Put32(std::string& s, size_t at, uint32_t v) {
  plat::WriteLE32(reinterpret_cast<uint8_t*>(&s[at]), v);
}

// Returns the offset of the tag itself. A chunk's data begins 8 bytes later, after the tag and its
// 32-bit size, which is why callers add 8 to reach fields.
size_t Find(const std::string& s, const char* fourcc, size_t from = 0) {
  size_t at = s.find(std::string(fourcc, 4), from);
  EXPECT_NE(at, std::string::npos) << fourcc;
  return at;
}

}  // namespace

TEST(CursorFileTest, AnimatedCursorRoundTrip) {
  CursorFrame a = sampledata::MakeArrowFrame(0xFFFF0000u, 1, 2);
  CursorFrame b = SolidFrame(32, 32, 0xFF00FF00u, 31, 31);
  CursorFrame c = SolidFrame(16, 24, 0x8000000Fu, 40, 3);  // half-transparent, hot spot outside
  c.argb[5] = 0;                                           // one clear pixel
  // The header rate of 10 differs from each listed rate, so the expected step times can only come
  // from the rate list. Four steps over three frames also show that steps and frames are counted
  // separately.
  std::string file = sampledata::BuildAniBytes({a, b, c}, 10, {6, 12, 6, 30}, {0, 1, 2, 1});
  CursorAnimation anim;
  std::string error;
  ASSERT_TRUE(plat::ParseCursorFile(BytesOf(file), file.size(), &anim, &error)) << error;
  ASSERT_EQ(anim.frames.size(), 3u);
  EXPECT_EQ(anim.stepFrames, (std::vector<uint32_t>{0, 1, 2, 1}));
  EXPECT_EQ(anim.stepJiffies, (std::vector<uint32_t>{6, 12, 6, 30}));
  EXPECT_EQ(anim.frames[0].pixels, a.argb);
  EXPECT_EQ(anim.frames[0].hotX, 1);
  EXPECT_EQ(anim.frames[0].hotY, 2);
  EXPECT_EQ(anim.frames[1].pixels, b.argb);
  const CursorImage& img = anim.frames[2];
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 24);
  EXPECT_EQ(img.hotX, 15);  // kept inside the image
  EXPECT_EQ(img.pixels, c.argb);
}

TEST(CursorFileTest, StepsFollowTheClockAndRepeat) {
  CursorAnimation anim;
  // The frames stay blank: picking a step by time needs only the two step lists.
  anim.frames.resize(3);
  anim.stepFrames = {0, 1, 2};
  anim.stepJiffies = {6, 12, 6};  // 100 ms, 200 ms, 100 ms
  struct Case {
    uint32_t ms;
    size_t step;
    uint32_t toNext;
  };
  // The period is 400 ms. 850 lies 50 ms into the third pass, so step 0 has 50 ms left; 950 lies
  // 150 ms into it, in step 1, which ends at 300, so 150 ms remain.
  const Case cases[] = {
      {0, 0, 100},
      {99, 0, 1},
      {100, 1, 200},
      {299, 1, 1},
      {300, 2, 100},
      {399, 2, 1},
      {400, 0, 100},
      {850, 0, 50},
      {950, 1, 150},
      {0xFFFFFFFFu, anim.StepAt(0xFFFFFFFFu), anim.MillisecondsToNextStep(0xFFFFFFFFu)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(anim.StepAt(c.ms), c.step);
    EXPECT_EQ(anim.MillisecondsToNextStep(c.ms), c.toNext);
  }
  EXPECT_EQ(anim.TotalJiffies(), 24u);
  // Whatever the time, the next change lies ahead and is a change.
  for (uint32_t ms = 0; ms < 1000; ms += 7) {
    // ms + wait - 1 is the last millisecond of the current step and ms + wait the first of the
    // next. An answer too long fails the first comparison below, one too short fails the second.
    uint32_t wait = anim.MillisecondsToNextStep(ms);
    ASSERT_GE(wait, 1u);
    EXPECT_EQ(anim.StepAt(ms + wait - 1), anim.StepAt(ms));
    EXPECT_NE(anim.StepAt(ms + wait), anim.StepAt(ms));
  }
}

TEST(CursorFileTest, WithoutRateOrSequenceTheHeaderRateAndFrameOrderHold) {
  // No rate or sequence list is passed, only a header rate of 0. Without the raise to 1 jiffy per
  // step, the whole animation would last no time at all.
  std::string file = sampledata::BuildAniBytes(
      {SolidFrame(8, 8, 0xFF000000u, 0, 0), SolidFrame(8, 8, 0xFFFFFFFFu, 0, 0)}, 0);
  CursorAnimation anim;
  std::string error;
  ASSERT_TRUE(plat::ParseAnimatedCursor(BytesOf(file), file.size(), &anim, &error)) << error;
  EXPECT_EQ(anim.stepFrames, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(anim.stepJiffies, (std::vector<uint32_t>{1, 1}));  // a zero rate still advances
}

TEST(CursorFileTest, StaticCursorAndIconImages) {
  std::string cur = sampledata::BuildCurBytes(SolidFrame(32, 32, 0xFF123456u, 7, 9));
  CursorAnimation anim;
  std::string error;
  ASSERT_TRUE(plat::ParseCursorFile(BytesOf(cur), cur.size(), &anim, &error)) << error;
  ASSERT_EQ(anim.frames.size(), 1u);
  EXPECT_EQ(anim.stepFrames.size(), 1u);
  EXPECT_EQ(anim.frames[0].hotX, 7);
  EXPECT_EQ(anim.frames[0].pixels[0], 0xFF123456u);

  // A monochrome 8 x 2 icon drawn by hand: palette black/white, colour rows then mask rows,
  // bottom row first. The bottom row's left half is masked; the top row is all white.
  std::string ico;
  auto put16 = [&](uint16_t v) { plat::AppendLE16(ico, v); };
  auto put32 = [&](uint32_t v) { plat::AppendLE32(ico, v); };
  put16(0);
  put16(1);
  put16(1);  // icon, one image
  ico += static_cast<char>(8);
  ico += static_cast<char>(2);
  ico += '\0';
  ico += '\0';
  put16(1);
  put16(1);
  // Byte count of the image: 40 of header, 8 of palette (two entries of 4), 8 of colour rows and 8
  // of mask rows.
  put32(40 + 8 + 8 + 8);
  // The image starts after the 6-byte directory header and its one 16-byte entry.
  put32(22);
  put32(40);
  put32(8);
  // The height in the image header counts colour and mask rows together, so a 2-row icon says 4.
  put32(4);
  put16(1);
  put16(1);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  put32(2);
  put32(0);  // two palette entries used
  put32(0x00000000);
  put32(0x00FFFFFF);  // black, white
  // Eight one-bit pixels fill one byte and each row is padded to four. The little-endian write
  // puts the pixel byte first and the padding after it; the highest bit is the leftmost pixel.
  put32(0x00000054u);
  put32(0x000000FFu);  // colour rows: 0101 0100, 1111 1111
  put32(0x000000F0u);
  put32(0x00000000u);  // mask rows: 1111 0000, 0000 0000
  // The result of the static cursor is parsed over: a width of 8 instead of 32 shows that frame 0
  // was replaced, not added to.
  ASSERT_TRUE(plat::ParseCursorFile(BytesOf(ico), ico.size(), &anim, &error)) << error;
  const CursorImage& img = anim.frames[0];
  ASSERT_EQ(img.width, 8);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.hotX, 4);  // an icon's hot spot is its centre
  EXPECT_EQ(img.hotY, 1);
  const uint32_t* top = img.pixels.data();
  const uint32_t* bottom = img.pixels.data() + 8;
  for (int x = 0; x < 8; ++x) EXPECT_EQ(top[x], 0xFFFFFFFFu);
  EXPECT_EQ(bottom[0], 0u);           // masked black: clear
  EXPECT_EQ(bottom[1], 0xFFFFFFFFu);  // masked white: the inverting pixel stays visible
  EXPECT_EQ(bottom[4], 0xFF000000u);  // unmasked black
  EXPECT_EQ(bottom[5], 0xFFFFFFFFu);
}

TEST(CursorFileTest, BrokenFilesAreRefused) {
  const std::string good = sampledata::BuildAniBytes(
      {SolidFrame(8, 8, 0xFF00FF00u, 0, 0), SolidFrame(8, 8, 0xFFFF0000u, 0, 0)}, 5, {5, 5},
      {0, 1});
  // Offsets of the header data and the sequence data, past their tags and sizes; the rate, list
  // and icon offsets below stay at the tags.
  const size_t anih = Find(good, "anih") + 8;
  const size_t seq = Find(good, "seq ") + 8;
  const size_t rate = Find(good, "rate");
  const size_t list = Find(good, "LIST");
  const size_t icon = Find(good, "icon");
  // The image header follows the icon chunk's tag and size (8 bytes) and the icon directory with
  // one entry (22 bytes).
  const size_t dib = icon + 8 + 22;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Each case gets a fresh copy of the good file and a single change, so a refusal can be traced
  // to that change alone.
  auto with = [&](const char* what, auto change) {
    std::string b = good;
    change(b);
    cases.push_back({what, b});
  };
  // The size field counts the bytes after itself, which is the file size less 8; writing the full
  // size claims 8 bytes too many.
  with("RIFF size past the end",
       [&](std::string& b) { Put32(b, 4, static_cast<uint32_t>(b.size())); });
  with("cut short", [&](std::string& b) { b.resize(b.size() - 1); });
  with("not ACON", [&](std::string& b) { b[8] = 'X'; });
  with("chunk past the end", [&](std::string& b) { Put32(b, rate + 4, 0x7FFFFFF0u); });
  with("frame past its list", [&](std::string& b) { Put32(b, icon + 4, 0x10000u); });
  with("no header", [&](std::string& b) { b.replace(anih - 8, 4, "xxxx"); });
  with("short header", [&](std::string& b) { Put32(b, anih - 4, 8); });
  // Flag value 2 keeps the sequence bit but drops the low bit, which marks the frames as icon
  // images.
  with("raw frames", [&](std::string& b) { Put32(b, anih + 32, 2); });
  with("no frames", [&](std::string& b) { Put32(b, anih + 4, 0); });
  with("more frames than icons", [&](std::string& b) { Put32(b, anih + 4, 3); });
  with("huge frame count", [&](std::string& b) { Put32(b, anih + 4, 0xFFFFFFFFu); });
  // The header now claims three steps while the sequence chunk holds two entries.
  with("steps beyond seq", [&](std::string& b) { Put32(b, anih + 8, 3); });
  with("huge step count", [&](std::string& b) { Put32(b, anih + 8, 0x40000000u); });
  // Patches the second sequence entry. With two frames the valid numbers are 0 and 1, so 2 is the
  // first one out of range.
  with("sequence names a missing frame", [&](std::string& b) { Put32(b, seq + 4, 2); });
  with("no frame list", [&](std::string& b) { b.replace(list + 8, 4, "INFO"); });
  with("image width 0", [&](std::string& b) { Put32(b, dib + 4, 0); });
  with("image too wide", [&](std::string& b) { Put32(b, dib + 4, 300); });
  with("image taller than its data", [&](std::string& b) { Put32(b, dib + 8, 200); });
  with("image header size beyond", [&](std::string& b) { Put32(b, dib, 0x100000u); });
  with("image offset outside", [&](std::string& b) { Put32(b, icon + 8 + 18, 0xFFFFFFF0u); });
  with("PNG image", [&](std::string& b) { b.replace(dib, 8, "\x89PNG\r\n\x1A\n"); });
  with("bad depth", [&](std::string& b) { b[dib + 14] = 7; });
  with("compressed", [&](std::string& b) { Put32(b, dib + 16, 1); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CursorAnimation anim;
    std::string error;
    EXPECT_FALSE(plat::ParseCursorFile(BytesOf(c.bytes), c.bytes.size(), &anim, &error));
    EXPECT_FALSE(error.empty());
  }
  // A rate chunk shorter than the steps.
  std::string shortRate =
      sampledata::BuildAniBytes({SolidFrame(8, 8, 0xFF000000u, 0, 0)}, 5, {5}, {0, 0});
  // The error text is optional, so null is passed for it here; empty input and a null output must
  // lead to a refusal, not a crash.
  CursorAnimation anim;
  EXPECT_FALSE(plat::ParseAnimatedCursor(BytesOf(shortRate), shortRate.size(), &anim, nullptr));
  EXPECT_FALSE(plat::ParseCursorFile(nullptr, 0, &anim, nullptr));
  EXPECT_FALSE(plat::ParseCursorImage(BytesOf(good), good.size(), nullptr, nullptr));
}

TEST(CursorFileTest, NoDamagedByteMakesTheReaderStrayOutsideTheFile) {
  // Every byte set to extremes and every length cut: the reader may refuse or accept, but the
  // sanitizer build sees any read past the bytes.
  const std::string good = sampledata::BuildAniBytes(
      {SolidFrame(4, 4, 0xFF00FF00u, 1, 1), SolidFrame(3, 5, 0x00000000u, 0, 0)}, 5, {5, 7},
      {1, 0});
  for (size_t i = 0; i < good.size(); ++i) {
    // As the top byte of a 32-bit field these give a small value, a huge positive one, and one
    // that is negative when read as signed.
    for (char v : {'\0', '\x7F', '\xFF'}) {
      std::string b = good;
      b[i] = v;
      CursorAnimation anim;
      // A damaged file may still parse, for instance when only a colour changed. Then the rules
      // that drawing code indexes by must hold: at least one frame, each step naming an existing
      // frame, and width x height pixels.
      if (plat::ParseCursorFile(BytesOf(b), b.size(), &anim, nullptr)) {
        ASSERT_FALSE(anim.frames.empty());
        for (uint32_t f : anim.stepFrames) ASSERT_LT(f, anim.frames.size());
        for (const CursorImage& img : anim.frames)
          ASSERT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
      }
    }
    // Lengths run from 0 to one byte short of the file. Unlike a changed byte, a cut must be
    // refused each time, because part of the content is gone.
    std::string cut = good.substr(0, i);
    // The cut copy lives in a buffer of exactly its size.
    std::vector<uint8_t> exact(cut.begin(), cut.end());
    CursorAnimation anim;
    EXPECT_FALSE(plat::ParseCursorFile(exact.data(), exact.size(), &anim, nullptr));
  }
}
