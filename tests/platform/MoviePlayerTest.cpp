#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MoviePlayer.h"
#include "sampledata/MovieAvi.h"
#include "support/TempWorkDir.h"

namespace {

using sampledata::BarMovie;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

std::string AsString(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A 32-bit blue-green-red-alpha picture read back as 0x00RRGGBB.
struct Picture {
  int width, height;
  std::vector<uint8_t> bytes;
  Picture(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4, 0) {}
  uint32_t At(int x, int y) const {
    const uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
};

::testing::AssertionResult Near(uint32_t got, uint32_t want, int x, int y, int tolerance = 6) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
    if (d < -tolerance || d > tolerance)
      return ::testing::AssertionFailure() << std::hex << "pixel (" << std::dec << x << ", " << y
                                           << ") is " << std::hex << got << ", expected " << want;
  }
  return ::testing::AssertionSuccess();
}

// Checks a full-screen picture of frame `frame` of the default bar movie (160 x 120, bar 20
// pixels wide moving 140 pixels over 29 steps), scaled by 6.4 in both directions.
void ExpectBarFrame(const Picture& pic, int frame) {
  const double scale = 6.4;
  const int left = static_cast<int>((frame * 140 / 29) * scale);
  const int right = static_cast<int>((frame * 140 / 29 + 20) * scale);
  const int middle = (left + right) / 2;
  auto expect = [&](int x, int y, uint32_t colour) {
    if (x >= 0 && x < kScreenW) {
      EXPECT_TRUE(Near(pic.At(x, y), colour, x, y));
    }
  };
  const int barY = 300;  // between rows 15 and 90 of the movie
  expect(middle, barY, sampledata::kBarMovieBar);
  expect(left + 8, barY, sampledata::kBarMovieBar);
  expect(right - 8, barY, sampledata::kBarMovieBar);
  expect(left - 10, barY, sampledata::kBarMovieSky);
  expect(right + 10, barY, sampledata::kBarMovieSky);
  // Above the bar is sky, below it ground: the picture is the right way up.
  expect(middle, 40, sampledata::kBarMovieSky);
  expect(middle, 720, sampledata::kBarMovieGround);
}

class MoviePlayerTest : public WorkDirTest {
 protected:
  void SetUp() override {
    m_movie = sampledata::MakeBarMovieAvi();
    ASSERT_FALSE(m_movie.empty());
    m_dir.WriteAll("Data/Avi/Bar.AVI", AsString(m_movie));
  }
  void TearDown() override { plat::ReleaseTestClock(); }

  // Offset of the first occurrence of a four-character code in the movie file.
  size_t Find(const char* id) const {
    for (size_t i = 0; i + 4 <= m_movie.size(); ++i)
      if (std::memcmp(&m_movie[i], id, 4) == 0) return i;
    ADD_FAILURE() << id << " not in the movie";
    return 0;
  }

  std::vector<uint8_t> m_movie;
  plat::MoviePlayer m_player;
};

TEST_F(MoviePlayerTest, OpensThroughAGamePathAndReportsTheMovie) {
  ASSERT_EQ(m_player.Open("DATA\\avi\\bar.avi"), S_OK) << m_player.GetError();
  EXPECT_TRUE(m_player.IsOpen());
  EXPECT_EQ(m_player.GetError(), "");
  EXPECT_EQ(m_player.GetWidth(), 160);
  EXPECT_EQ(m_player.GetHeight(), 120);
  EXPECT_EQ(m_player.GetDuration(), 3000u);
  EXPECT_DOUBLE_EQ(m_player.GetFrameRate(), 10.0);
  EXPECT_EQ(m_player.GetFrameTime(), 0u);
  EXPECT_FALSE(m_player.IsFinished());
  EXPECT_EQ(m_player.GetElapsed(), 0u) << "the clock runs only after Play";

  m_player.Close();
  EXPECT_FALSE(m_player.IsOpen());
  EXPECT_TRUE(m_player.IsFinished());
  EXPECT_EQ(m_player.GetWidth(), 0);
  Picture pic(kScreenW, kScreenH);
  EXPECT_EQ(m_player.DrawFrame(pic.bytes.data(), kScreenW, kScreenH, kScreenW * 4,
                               plat::MoviePixels::BGRA32),
            E_FAIL);
  EXPECT_EQ(m_player.UpdateTo(0), E_FAIL);
}

TEST_F(MoviePlayerTest, TheSoundTrackIsDecodedWholeIntoTheDevicesFormat) {
  ASSERT_EQ(m_player.Open("DATA\\avi\\bar.avi"), S_OK) << m_player.GetError();
  // 3 seconds of 440 Hz at half the full scale, mono, as 22050 Hz stereo.
  const std::vector<int16_t>& audio = m_player.GetAudio();
  ASSERT_EQ(audio.size(), 2u * 3 * 22050);
  int peak = 0, crossings = 0;
  for (size_t i = 0; i < audio.size(); i += 2) {
    EXPECT_EQ(audio[i], audio[i + 1]);
    peak = std::max(peak, std::abs(static_cast<int>(audio[i])));
    if (i >= 2) crossings += (audio[i] < 0) != (audio[i - 2] < 0);
  }
  EXPECT_NEAR(peak, 16384, 40);
  EXPECT_NEAR(crossings, 2 * 440 * 3, 6);
  m_player.Close();
  EXPECT_TRUE(m_player.GetAudio().empty());

  sampledata::BarMovie silent;
  silent.toneFrequency = 0.0;
  m_dir.WriteAll("Data/Avi/Silent.avi", AsString(sampledata::MakeBarMovieAvi(silent)));
  ASSERT_EQ(m_player.Open("Data\\Avi\\Silent.avi"), S_OK) << m_player.GetError();
  EXPECT_TRUE(m_player.GetAudio().empty());
  EXPECT_EQ(m_player.GetDuration(), 3000u);
}

TEST_F(MoviePlayerTest, ShowsThePictureDueAtEachTimeScaledToTheScreen) {
  ASSERT_EQ(m_player.Open("Data\\Avi\\Bar.avi"), S_OK) << m_player.GetError();
  struct Case {
    uint32_t elapsed;
    int frame;
  } cases[] = {{0, 0},
               {99, 0},
               {100, 1},
               {1550, 15},
               {2200, 22},
               {2999, 29},
               // earlier times read the movie again from its start
               {500, 5},
               {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(m_player.UpdateTo(c.elapsed), S_OK);
    EXPECT_EQ(m_player.GetFrameTime(), static_cast<uint32_t>(c.frame * 100));
    Picture pic(kScreenW, kScreenH);
    ASSERT_EQ(m_player.DrawFrame(pic.bytes.data(), kScreenW, kScreenH, kScreenW * 4,
                                 plat::MoviePixels::BGRA32),
              S_OK);
    ExpectBarFrame(pic, c.frame);
  }
}

TEST_F(MoviePlayerTest, FollowsTheGameClockAndEndsAfterItsLength) {
  // Start just before the clock wraps: the movie's time must run on across the wrap.
  plat::SetTestClock(0xFFFFFF00u);
  ASSERT_EQ(m_player.Open("data\\avi\\bar.avi"), S_OK) << m_player.GetError();
  m_player.Play();
  plat::StepTestClock(1550);
  EXPECT_EQ(m_player.GetElapsed(), 1550u);
  EXPECT_EQ(m_player.Update(), S_OK);
  EXPECT_EQ(m_player.GetFrameTime(), 1500u);
  Picture pic(kScreenW, kScreenH);
  ASSERT_EQ(m_player.DrawFrame(pic.bytes.data(), kScreenW, kScreenH, kScreenW * 4,
                               plat::MoviePixels::BGRA32),
            S_OK);
  ExpectBarFrame(pic, 15);

  plat::StepTestClock(1449);  // 2999 ms: the last picture is on show
  EXPECT_EQ(m_player.Update(), S_OK);
  EXPECT_FALSE(m_player.IsFinished());
  EXPECT_EQ(m_player.GetFrameTime(), 2900u);
  plat::StepTestClock(1);
  EXPECT_EQ(m_player.Update(), S_FALSE);
  EXPECT_TRUE(m_player.IsFinished());
  plat::StepTestClock(5000);
  EXPECT_EQ(m_player.Update(), S_FALSE);
  // The last picture stays drawable until the movie is closed.
  ASSERT_EQ(m_player.DrawFrame(pic.bytes.data(), kScreenW, kScreenH, kScreenW * 4,
                               plat::MoviePixels::BGRA32),
            S_OK);
  ExpectBarFrame(pic, 29);

  // Play restarts the clock.
  m_player.Play();
  EXPECT_EQ(m_player.Update(), S_OK);
  EXPECT_EQ(m_player.GetFrameTime(), 0u);
}

// The film at its own size in the middle of the screen buffer, in each pixel layout: the pixels
// around it keep what they held.
TEST_F(MoviePlayerTest, DrawsIntoPartOfALargerBufferInEachLayout) {
  ASSERT_EQ(m_player.Open("Data\\Avi\\Bar.avi"), S_OK) << m_player.GetError();
  ASSERT_EQ(m_player.UpdateTo(1000), S_OK);  // frame 10: bar at x 48..67
  struct Case {
    plat::MoviePixels layout;
    int bytesPerPixel;
    int tolerance;  // 16-bit pixels keep 5 or 6 bits a channel and are dithered
    uint32_t (*read)(const uint8_t* p);  // the stored pixel as 0x00RRGGBB
  } cases[] = {
      {plat::MoviePixels::BGRA32, 4, 0,
       [](const uint8_t* p) {
         return p[3] == 0xFF ? (uint32_t{p[2]} << 16) | (p[1] << 8) | p[0] : 0xBAD;
       }},
      {plat::MoviePixels::BGR24, 3, 0,
       [](const uint8_t* p) { return (uint32_t{p[2]} << 16) | (p[1] << 8) | p[0]; }},
      {plat::MoviePixels::RGB565, 2, 9,
       [](const uint8_t* p) {
         uint32_t v = p[0] | (p[1] << 8);
         return (((v >> 11) & 31) << 19) | (((v >> 5) & 63) << 10) | ((v & 31) << 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytesPerPixel);
    const int pitch = kScreenW * c.bytesPerPixel;
    std::vector<uint8_t> screen(static_cast<size_t>(pitch) * kScreenH, 0xAB);
    const int x0 = (kScreenW - 160) / 2, y0 = (kScreenH - 120) / 2;
    uint8_t* origin = screen.data() + static_cast<size_t>(y0) * pitch + x0 * c.bytesPerPixel;
    ASSERT_EQ(m_player.DrawFrame(origin, 160, 120, pitch, c.layout), S_OK);
    auto at = [&](int x, int y) {
      return &screen[static_cast<size_t>(y) * pitch + x * c.bytesPerPixel];
    };
    // Inside the movie, unscaled: the bar (x 48..67 of the film, rows 15..89), sky beside it and
    // above it, ground below.
    struct Spot {
      int x, y;
      uint32_t colour;
    } spots[] = {{48, 15, sampledata::kBarMovieBar}, {67, 89, sampledata::kBarMovieBar},
                 {47, 50, sampledata::kBarMovieSky}, {68, 50, sampledata::kBarMovieSky},
                 {55, 14, sampledata::kBarMovieSky}, {55, 90, sampledata::kBarMovieGround},
                 {0, 0, sampledata::kBarMovieSky},   {159, 119, sampledata::kBarMovieGround}};
    for (const Spot& s : spots)
      EXPECT_TRUE(Near(c.read(at(x0 + s.x, y0 + s.y)), s.colour, s.x, s.y, c.tolerance));
    // Every byte outside the movie's rectangle is untouched.
    size_t touched = 0;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        if (x >= x0 && x < x0 + 160 && y >= y0 && y < y0 + 120) continue;
        for (int b = 0; b < c.bytesPerPixel; ++b) touched += at(x, y)[b] != 0xAB;
      }
    EXPECT_EQ(touched, 0u);
  }
  // A buffer that cannot hold a row is refused.
  std::vector<uint8_t> small(160 * 4 * 120);
  const auto bgra = plat::MoviePixels::BGRA32;
  EXPECT_EQ(m_player.DrawFrame(small.data(), 160, 120, 160 * 4 - 1, bgra), E_INVALIDARG);
  EXPECT_EQ(m_player.DrawFrame(nullptr, 160, 120, 160 * 4, bgra), E_INVALIDARG);
  EXPECT_EQ(m_player.DrawFrame(small.data(), 0, 120, 160 * 4, bgra), E_INVALIDARG);
}

TEST_F(MoviePlayerTest, FilesThatCannotBeShownFailTheOpen) {
  m_dir.WriteAll("empty.avi", "");
  m_dir.WriteAll("text.avi", "this is not a movie at all, only words in a file\n");
  m_dir.WriteAll("header.avi", AsString({m_movie.begin(), m_movie.begin() + Find("movi") + 4}));
  std::vector<uint8_t> noWidth = m_movie;  // strf biWidth 0
  std::memset(&noWidth[Find("strf") + 12], 0, 4);
  m_dir.WriteAll("nowidth.avi", AsString(noWidth));
  ASSERT_TRUE(plat::CreateDirectories("folder.avi"));
  const char* names[] = {"missing.avi", "empty.avi",   "text.avi",
                         "header.avi",  "nowidth.avi", "folder.avi"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(m_player.Open(name), E_FAIL);
    EXPECT_FALSE(m_player.IsOpen());
    EXPECT_TRUE(m_player.IsFinished());
    EXPECT_NE(m_player.GetError().find(name), std::string::npos) << m_player.GetError();
    EXPECT_EQ(m_player.Update(), E_FAIL);
    uint32_t pixel = 0;
    EXPECT_EQ(m_player.DrawFrame(&pixel, 1, 1, 4, plat::MoviePixels::BGRA32), E_FAIL);
  }
  EXPECT_EQ(m_player.Open(nullptr), E_INVALIDARG);
  EXPECT_EQ(m_player.Open(""), E_INVALIDARG);
  // A failed open leaves the player usable.
  EXPECT_EQ(m_player.Open("data\\avi\\bar.avi"), S_OK) << m_player.GetError();
}

// A movie whose file holds fewer pictures than its header says ends after the last one it has.
TEST_F(MoviePlayerTest, MovieEndsAfterItsLastWholePicture) {
  // A silent movie, whose picture chunks follow one another; the file stops inside the eleventh
  // picture (its index is lost with the tail).
  sampledata::BarMovie silent;
  silent.toneFrequency = 0.0;
  m_movie = sampledata::MakeBarMovieAvi(silent);
  const size_t firstChunk = Find("movi") + 4;
  const size_t chunkBytes = 8 + 160 * 3 * 120;
  std::vector<uint8_t> cut(m_movie.begin(), m_movie.begin() + firstChunk + 10 * chunkBytes + 1000);
  m_dir.WriteAll("cut.avi", AsString(cut));
  // The header's length in pictures says far more than thirty.
  std::vector<uint8_t> longer = m_movie;
  std::memset(&longer[Find("strh") + 40], 0xFF, 4);
  m_dir.WriteAll("longer.avi", AsString(longer));

  struct Case {
    const char* name;
    int lastFrame;
  } cases[] = {{"cut.avi", 9}, {"longer.avi", 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(m_player.Open(c.name), S_OK) << m_player.GetError();
    const uint32_t last = static_cast<uint32_t>(c.lastFrame) * 100;
    EXPECT_EQ(m_player.UpdateTo(last + 50), S_OK);
    EXPECT_EQ(m_player.GetFrameTime(), last);
    EXPECT_EQ(m_player.UpdateTo(last + 99), S_OK);
    EXPECT_EQ(m_player.UpdateTo(last + 100), S_FALSE) << "no picture follows";
    EXPECT_TRUE(m_player.IsFinished());
    Picture pic(kScreenW, kScreenH);
    ASSERT_EQ(m_player.DrawFrame(pic.bytes.data(), kScreenW, kScreenH, kScreenW * 4,
                                 plat::MoviePixels::BGRA32),
              S_OK);
    ExpectBarFrame(pic, c.lastFrame);
  }
}

// Damaged headers and chunks: the open may fail or the movie play what it can, but it always
// comes to an end and never reads or writes out of bounds (the sanitizer build watches).
TEST_F(MoviePlayerTest, DamagedMoviesFailOrEndCleanly) {
  struct Damage {
    const char* name;
    const char* chunk;
    int offset;  // from the chunk's four-character code
    uint32_t value;
    bool mustFail = false;  // pictures of an impossible size or layout are never decoded
  } damages[] = {
      {"huge width", "strf", 12, 0x7FFFFFFF, true},
      {"huge height", "strf", 16, 0x7FFFFFFF, true},
      {"negative height", "strf", 16, 0x80000001, true},
      {"no bit count", "strf", 22, 0, true},
      {"compressed tag", "strf", 24, 0x44495658},
      {"no frame rate", "strh", 32, 0},
      {"no scale", "strh", 28, 0},
      {"huge first chunk", "00db", 4, 0xFFFFFFF0},
      {"short first chunk", "00db", 4, 17},
      {"huge movi list", "movi", -4, 0xFFFFFFF0},
      {"bad index offsets", "idx1", 16, 0x7FFFFFF0},
      {"huge index", "idx1", 4, 0xFFFFFFF0},
      {"huge stream count", "avih", 32, 0xFFFF},
  };
  struct File {
    std::string name;
    std::vector<uint8_t> bytes;
    bool mustFail;
  };
  std::vector<File> files;
  for (const Damage& d : damages) {
    std::vector<uint8_t> bytes = m_movie;
    size_t at = static_cast<size_t>(static_cast<int>(Find(d.chunk)) + d.offset);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(d.value >> (8 * i));
    files.push_back({d.name, bytes, d.mustFail});
  }
  // Bytes flipped all over the file, from a fixed seed.
  uint32_t seed = 12345;
  for (int n = 0; n < 6; ++n) {
    std::vector<uint8_t> bytes = m_movie;
    for (int k = 0; k < 40; ++k) {
      seed = seed * 1103515245u + 12345u;
      size_t at = (seed >> 8) % (n < 3 ? 0x200 : bytes.size());  // headers, then anywhere
      bytes[at] ^= static_cast<uint8_t>(seed >> 3) | 1;
    }
    files.push_back({"flipped " + std::to_string(n), bytes, false});
  }

  Picture pic(kScreenW, kScreenH);
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    m_dir.WriteAll("bad.avi", AsString(f.bytes));
    HRESULT hr = m_player.Open("bad.avi");
    if (f.mustFail) {
      EXPECT_EQ(hr, E_FAIL);
    }
    if (FAILED(hr)) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_TRUE(m_player.IsFinished());
      EXPECT_FALSE(m_player.GetError().empty());
      continue;
    }
    uint32_t t = 0;
    for (; t <= 20000 && m_player.UpdateTo(t) == S_OK; t += 250) {
      HRESULT draw = m_player.DrawFrame(pic.bytes.data(), kScreenW, kScreenH, kScreenW * 4,
                                        plat::MoviePixels::BGRA32);
      EXPECT_TRUE(draw == S_OK || draw == E_FAIL);
    }
    EXPECT_TRUE(m_player.IsFinished()) << "still playing at " << t << " ms";
  }
}

}  // namespace
