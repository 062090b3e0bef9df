#include <gtest/gtest.h>

#include <string>

#include "engine2d/image/MyImage.h"
#include "platform/Clock.h"
#include "sampledata/MovieAvi.h"
#include "sampledata/SampleData.h"
#include "shell/AviPlayer.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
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
    const std::string path = sampledata::PrepareSamplePath(".", FILE_GetFileName(kIntroMovieId));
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
  const std::string path = sampledata::PrepareSamplePath(".", FILE_GetFileName(kIntroMovieId));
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

}  // namespace
