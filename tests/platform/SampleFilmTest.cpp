// The sample set's films as a person sees them: the game's film player opens the FFmpeg-encoded
// title sequence, shows a detailed picture that changes as the camera pans and the title fades
// in, and plays a tonal sound track beside it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/MoviePlayer.h"
#include "sampledata/TitleFilm.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"

namespace {

struct FilmPicture {
  int width, height;
  std::vector<uint8_t> bytes;
  FilmPicture(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4, 0) {}
  int R(int x, int y) const { return bytes[(static_cast<size_t>(y) * width + x) * 4 + 2]; }
  int G(int x, int y) const { return bytes[(static_cast<size_t>(y) * width + x) * 4 + 1]; }
  int B(int x, int y) const { return bytes[(static_cast<size_t>(y) * width + x) * 4 + 0]; }
  double Brightness() const {
    double sum = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) sum += R(x, y) + G(x, y) + B(x, y);
    return sum / (3.0 * width * height);
  }
  // Colours after dropping the lowest two bits of each channel (codec noise).
  size_t DistinctColours() const {
    std::set<uint32_t> seen;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        seen.insert(static_cast<uint32_t>((R(x, y) >> 2) << 12 | (G(x, y) >> 2) << 6 | B(x, y) >> 2));
    return seen.size();
  }
};

FilmPicture Show(plat::MoviePlayer& player, uint32_t ms) {
  FilmPicture pic(player.GetWidth(), player.GetHeight());
  EXPECT_GE(player.UpdateTo(ms), 0);
  EXPECT_EQ(player.DrawFrame(pic.bytes.data(), pic.width, pic.height, pic.width * 4,
                             plat::MoviePixels::BGRA32),
            S_OK);
  return pic;
}

class SampleFilmTest : public WorkDirTest {};

TEST_F(SampleFilmTest, TitleFilmsPlayWithAPanningDetailedPictureAndAChordTrack) {
  struct Case {
    const char* file;
    int width, height;
    const char magic[5];
  };
  const Case cases[] = {
      {"Intro.avi", 320, 240, "RIFF"},
      {"mission_mode_movie.avi", 160, 120, "RIFF"},
      {"Ending Victory.mpg", 160, 120, "\x00\x00\x01\xBA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = SharedSampleSetDir() + "/Brask/data/avi/" + c.file;
    // An AVI, or an MPEG program stream (its pack header) where the name says ".mpg".
    char head[4] = {};
    std::ifstream(path, std::ios::binary).read(head, 4);
    EXPECT_EQ(std::memcmp(head, c.magic, 4), 0);

    plat::MoviePlayer player;
    ASSERT_EQ(player.Open(path.c_str()), S_OK) << player.GetError();
    EXPECT_EQ(player.GetWidth(), c.width);
    EXPECT_EQ(player.GetHeight(), c.height);
    // A program stream's length is estimated from its time stamps.
    EXPECT_NEAR(player.GetDuration(), 3000.0, c.magic[0] == 'R' ? 120.0 : 400.0);
    EXPECT_NEAR(player.GetFrameRate(), 24.0, 0.01);

    const FilmPicture first = Show(player, 0);
    const FilmPicture early = Show(player, 500);
    const FilmPicture middle = Show(player, 1500);
    const FilmPicture last = Show(player, 2950);
    // A drawn landscape, not a flat panel; dusk brightening into day.
    EXPECT_GT(last.DistinctColours(), 400u);
    EXPECT_GT(last.Brightness(), first.Brightness() + 15.0);
    // The camera pans: in full light, a second later the landscape has moved left. The shift
    // that lines the two pictures up best is well away from none.
    auto mismatch = [&](int shift) {
      double sum = 0;
      int n = 0;
      for (int y = middle.height / 3; y < middle.height * 9 / 10; y += 2)
        for (int x = 8; x + shift < middle.width - 8; ++x, ++n)
          sum += std::abs(early.G(x + shift, y) - middle.G(x, y)) +
                 std::abs(early.R(x + shift, y) - middle.R(x, y));
      return n ? sum / n : 1e9;
    };
    int best = 0;
    for (int shift = 1; shift < middle.width / 2; ++shift)
      if (mismatch(shift) < mismatch(best)) best = shift;
    EXPECT_GT(best, middle.width / 20);
    EXPECT_LT(mismatch(best), mismatch(0) * 0.7);
    // The gold frame round the picture: warm, light in the moulding's band.
    int gold = 0;
    for (int x = 0; x < last.width; ++x)
      for (int y = 0; y < 3; ++y) gold += last.R(x, y) > last.B(x, y) + 40 && last.R(x, y) > 110;
    EXPECT_GT(gold, last.width);

    // The sound track: 3 seconds at the device's rate, loud enough to hear, tonal (the chords'
    // notes lie between 110 and 880 Hz), fading in from silence.
    const std::vector<int16_t>& audio = player.GetAudio();
    ASSERT_NEAR(static_cast<double>(audio.size()), 2.0 * 3 * 22050, 2.0 * 2 * 1152);
    double energy = 0;
    int crossings = 0;
    for (size_t i = 2; i < audio.size(); i += 2) {
      energy += static_cast<double>(audio[i]) * audio[i];
      crossings += (audio[i] < 0) != (audio[i - 2] < 0);
    }
    const double rms = std::sqrt(energy / (audio.size() / 2));
    EXPECT_GT(rms, 1500.0);
    EXPECT_GT(crossings, 2 * 110 * 3);
    EXPECT_LT(crossings, 2 * 2000 * 3);
    EXPECT_LT(std::abs(audio[0]), 600) << "the track fades in";
  }
}

TEST_F(SampleFilmTest, TheSameFilmEncodesToTheSameBytes) {
  sampledata::TitleFilm film;
  film.width = 96;
  film.height = 64;
  film.seconds = 1;
  for (auto container : {sampledata::FilmContainer::Avi, sampledata::FilmContainer::MpegProgram}) {
    const std::vector<uint8_t> a = sampledata::MakeTitleFilm(film, container);
    const std::vector<uint8_t> b = sampledata::MakeTitleFilm(film, container);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
  }
  film.seconds = 0;
  EXPECT_TRUE(sampledata::MakeTitleFilm(film).empty());
}

}  // namespace
