#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "platform/Clock.h"
#include "platform/SoundDevice.h"
#include "sampledata/MovieAvi.h"
#include "sampledata/SampleData.h"
#include "shell/AviPlayer.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

constexpr int32_t kIntroMovieId = 3;

class AviPlayerTest : public WorkDirTest {
 protected:
  void SetUp() override {
    GAME_SetBuildGameFlags();
    plat::SetTestClock(5000);
  }
  void TearDown() override { plat::ReleaseTestClock(); }
  void WriteIntroMovie() {
    const std::string path = sampledata::PrepareSamplePath(".", FILE_GetFileName(kIntroMovieId).c_str());
    ASSERT_TRUE(sampledata::WriteBarMovieAvi(path.c_str(), m_movie));
  }
  // 0x00RRGGBB of a pixel of a 24-bit buffer.
  static uint32_t At(const CMyImage& img, int x, int y) {
    const uint8_t* p = img.m_pPixels + static_cast<size_t>(y) * img.m_nPitch + x * 3;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
  static bool Near(uint32_t got, uint32_t want) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d =
          static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
      if (d < -8 || d > 8) return false;
    }
    return true;
  }

  sampledata::BarMovie m_movie;  // 160 x 120, 30 pictures at 10 a second: 3 seconds
  uint32_t m_dwFlags = 0;
  uint32_t m_dwFlags2 = 0;
};

TEST_F(AviPlayerTest, DrawsTheMovieCentredInTimeWithTheClockUntilItsEnd) {
  WriteIntroMovie();
  CMyImage buffer;
  ASSERT_TRUE(buffer.Create(768, 1024, 1024 * 3, IMGFMT_BGR24));
  // Leftovers of the last screen must not show around the film.
  for (int i = 0; i < 768 * 1024 * 3; ++i) buffer.m_pPixels[i] = 0x77;

  CAviPlayer player;
  ASSERT_TRUE(player.Play(kIntroMovieId));
  EXPECT_EQ(player.m_nLength, 3000);
  EXPECT_FALSE(player.IsFinished());

  const int left = (1024 - 160) / 2;
  const int top = (768 - 120) / 2;
  const int barW = sampledata::BarMovieBarWidth(m_movie);
  const int midY = top + 60;
  for (int frame : {0, 15, 29}) {
    plat::SetTestClock(5000 + static_cast<uint32_t>(frame) * 100 + 50);
    ASSERT_EQ(player.DrawFrame(&buffer), S_OK) << "frame " << frame;
    const int barX = left + sampledata::BarMovieBarLeft(m_movie, frame) + barW / 2;
    EXPECT_TRUE(Near(At(buffer, barX, midY), sampledata::kBarMovieBar)) << "frame " << frame;
    EXPECT_TRUE(Near(At(buffer, left + 2, top + 115), sampledata::kBarMovieGround));
    EXPECT_EQ(At(buffer, left - 1, midY), 0u) << "black left of the film";
    EXPECT_EQ(At(buffer, 0, 0), 0u);
    EXPECT_EQ(At(buffer, 1023, 767), 0u);
    EXPECT_FALSE(player.IsFinished());
  }
  plat::SetTestClock(5000 + 3000);
  EXPECT_TRUE(player.IsFinished());
}

TEST_F(AviPlayerTest, StopEndsTheMovieEarly) {
  WriteIntroMovie();
  CAviPlayer player;
  ASSERT_TRUE(player.Play(kIntroMovieId));
  plat::StepTestClock(500);
  player.Stop();
  EXPECT_TRUE(player.IsFinished());
  CMyImage buffer;
  ASSERT_TRUE(buffer.Create(768, 1024, 1024 * 3, IMGFMT_BGR24));
  EXPECT_EQ(player.DrawFrame(&buffer), E_FAIL);
  player.Stop();  // twice is harmless
}

TEST_F(AviPlayerTest, MissingUnreadableOrUnnamedMoviesFailPlay) {
  CAviPlayer player;
  EXPECT_FALSE(player.Play(kIntroMovieId)) << "missing file";
  EXPECT_TRUE(player.IsFinished());
  const std::string path = sampledata::PrepareSamplePath(".", FILE_GetFileName(kIntroMovieId).c_str());
  m_dir.WriteAll(path, "RIFF\x10\0\0\0AVI junk junk");
  EXPECT_FALSE(player.Play(kIntroMovieId)) << "damaged file";
  EXPECT_FALSE(player.Play(999999)) << "an id without a file";
}

TEST_F(AviPlayerTest, LargeMoviesAreShrunkToTheBufferAndPalettedBuffersOnlyCleared) {
  m_movie.width = 320;
  m_movie.height = 240;
  WriteIntroMovie();
  CAviPlayer player;
  ASSERT_TRUE(player.Play(kIntroMovieId));
  CMyImage small;
  ASSERT_TRUE(small.Create(120, 200, 200 * 3, IMGFMT_BGR24));
  ASSERT_EQ(player.DrawFrame(&small), S_OK);
  // 320 x 240 fits 200 x 120 as 160 x 120, centred from x = 20.
  EXPECT_EQ(At(small, 19, 60), 0u);
  EXPECT_TRUE(Near(At(small, 25, 117), sampledata::kBarMovieGround));
  EXPECT_TRUE(Near(At(small, 175, 117), sampledata::kBarMovieGround));
  EXPECT_EQ(At(small, 181, 60), 0u);

  CMyImage paletted;
  ASSERT_TRUE(paletted.Create(120, 200, 200, IMGFMT_PAL8));
  paletted.m_pPixels[0] = 9;
  EXPECT_EQ(player.DrawFrame(&paletted), E_FAIL);
  EXPECT_EQ(paletted.m_pPixels[0], 0);
}

// The film's sound track goes through the game's sound object, whose output the test mixes by
// hand with the dummy driver.
class AviPlayerSoundTest : public AviPlayerTest {
 protected:
  void SetUp() override {
    AviPlayerTest::SetUp();
    plat::SoundDevice::SetAutomaticOutput(false);
    ASSERT_EQ(m_sx.Init(&m_window, true), S_OK);
    ASSERT_NE(m_sx.m_pDS, nullptr);
    m_sx.m_bMusicOn = true;
    m_sx.m_nMusicVolume = 10000;
  }
  void TearDown() override {
    m_sx.FreeAllSounds();
    plat::SoundDevice::SetAutomaticOutput(true);
    AviPlayerTest::TearDown();
  }
  // The next 100 ms of output, left and right interleaved.
  std::vector<int16_t> Mix() {
    std::vector<int16_t> out(2 * 2205);
    m_sx.m_pDS->MixOutput(out.data(), 2205);
    return out;
  }
  static int Peak(const std::vector<int16_t>& v) {
    int peak = 0;
    for (int16_t s : v) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }
  // Sign changes of the left channel: twice the tone's pitch in 100 ms, give or take.
  static int Crossings(const std::vector<int16_t>& v) {
    int n = 0;
    for (size_t i = 2; i < v.size(); i += 2) n += (v[i] < 0) != (v[i - 2] < 0);
    return n;
  }

  int m_window = 0;
  CSoundX m_sx;
  ScopedValue<CSoundX*> m_global{g_pSoundX, &m_sx};
};

TEST_F(AviPlayerSoundTest, TheSoundTrackIsMixedWhileTheFilmPlaysAndStopsWithIt) {
  m_movie.toneFrequency = 440.0;
  WriteIntroMovie();
  CAviPlayer player;
  ASSERT_TRUE(player.Play(kIntroMovieId));
  EXPECT_EQ(player.m_nLength, 3000);
  Mix();  // the fade-in
  std::vector<int16_t> out = Mix();
  // A tone of half the full scale, the same on both sides (the track is mono).
  EXPECT_GT(Peak(out), 15000);
  EXPECT_LT(Peak(out), 17500);
  EXPECT_EQ(out[100], out[101]);
  EXPECT_NEAR(Crossings(out), 88, 3);
  // The picture and the sound start together: a second on, both are a second in.
  plat::StepTestClock(1000);
  for (int i = 0; i < 8; ++i) Mix();
  EXPECT_GT(Peak(Mix()), 15000);
  CMyImage buffer;
  ASSERT_TRUE(buffer.Create(768, 1024, 1024 * 3, IMGFMT_BGR24));
  ASSERT_EQ(player.DrawFrame(&buffer), S_OK);
  player.Stop();
  EXPECT_EQ(Peak(Mix()), 0) << "the sound stops with the film";
}

TEST_F(AviPlayerSoundTest, AFilmOpenedAheadPlaysFromItsStartWithItsSoundWhenPlayed) {
  m_movie.toneFrequency = 440.0;
  WriteIntroMovie();
  CAviPlayer::OpenAhead(FILE_GetFileName(kIntroMovieId));
  plat::StepTestClock(700);  // the window is being made
  CAviPlayer player;
  ASSERT_TRUE(player.Play(kIntroMovieId));
  EXPECT_EQ(player.m_nLength, 3000);
  EXPECT_EQ(player.m_nWidth, 160);
  Mix();  // the fade-in
  EXPECT_GT(Peak(Mix()), 15000) << "its sound track came along";
  // Its clock starts at the play, not at the open: the first picture first, the last near 3 s on.
  CMyImage buffer;
  ASSERT_TRUE(buffer.Create(768, 1024, 1024 * 3, IMGFMT_BGR24));
  const int left = (1024 - 160) / 2, midY = (768 - 120) / 2 + 60;
  const int barW = sampledata::BarMovieBarWidth(m_movie);
  for (int frame : {0, 29}) {
    if (frame) plat::StepTestClock(2950);
    ASSERT_EQ(player.DrawFrame(&buffer), S_OK) << "frame " << frame;
    const int barX = left + sampledata::BarMovieBarLeft(m_movie, frame) + barW / 2;
    EXPECT_TRUE(Near(At(buffer, barX, midY), sampledata::kBarMovieBar)) << "frame " << frame;
    EXPECT_FALSE(player.IsFinished()) << "frame " << frame;
  }
  player.Stop();

  // A film opened ahead is not played in place of another: the other opens itself, and the
  // one not taken is let go of.
  CAviPlayer::OpenAhead(FILE_GetFileName(kIntroMovieId));
  sampledata::BarMovie large = m_movie;
  large.width = 320;
  large.height = 240;
  ASSERT_TRUE(sampledata::WriteBarMovieAvi("other.avi", large));
  CAviPlayer other;
  ASSERT_TRUE(other.PlayFile("other.avi"));
  EXPECT_EQ(other.m_nWidth, 320);
  other.Stop();
  CAviPlayer::ForgetOpenedAhead();
  // Forgotten, it is not taken either: the file is gone and the play fails.
  const std::string path = sampledata::PrepareSamplePath(".", FILE_GetFileName(kIntroMovieId).c_str());
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(player.Play(kIntroMovieId));
}

TEST_F(AviPlayerSoundTest, SilentFilmsAndSwitchedOffMusicStaySilent) {
  struct Case {
    double tone;
    bool musicOn;
    int volume;
    int minPeak, maxPeak;
  } cases[] = {{0.0, true, 10000, 0, 0},
               {440.0, false, 10000, 0, 0},
               {440.0, true, 8000, 1200, 2000},  // -20 dB: a tenth of the amplitude
               {440.0, true, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tone);
    SCOPED_TRACE(c.volume);
    m_movie.toneFrequency = c.tone;
    WriteIntroMovie();
    m_sx.m_bMusicOn = c.musicOn;
    m_sx.m_nMusicVolume = c.volume;
    CAviPlayer player;
    ASSERT_TRUE(player.Play(kIntroMovieId));
    Mix();
    const int peak = Peak(Mix());
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
    player.Stop();
  }
}

}  // namespace
