// Movies for the sample data set: uncompressed AVI files of a simple animation, a coloured bar
// moving from the left edge to the right edge over a dark sky and a green ground strip.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sampledata {

struct BarMovie {
  int width = 160;
  int height = 120;
  int framesPerSecond = 10;
  int frameCount = 30;
  // A sound track: a tone of this pitch (Hz) as 16-bit mono PCM at 22050 Hz, as long as the
  // pictures, its samples interleaved with them frame by frame. 0: a silent movie.
  double toneFrequency = 440.0;
};

// Samples of the sound track that go with each picture.
constexpr uint32_t kBarMovieAudioRate = 22050;
uint32_t BarMovieAudioSamplesPerFrame(const BarMovie& movie);

// Colours of the animation as 0x00RRGGBB.
constexpr uint32_t kBarMovieSky = 0x101030;
constexpr uint32_t kBarMovieGround = 0x208020;
constexpr uint32_t kBarMovieBar = 0xE03030;

// The bar is width / 8 pixels wide (at least 1) and covers rows [height / 8, height * 3 / 4);
// the ground covers rows [height * 3 / 4, height), row 0 being the top of the picture.
// Frame f puts the bar's left edge at f * (width - bar width) / (frameCount - 1).
int BarMovieBarWidth(const BarMovie& movie);
int BarMovieBarLeft(const BarMovie& movie, int frame);

// The whole file: RIFF "AVI " with "hdrl" (avih, strl with strh and a BITMAPINFOHEADER strf),
// "movi" with one "00db" chunk of bottom-up 24-bit rows per frame (each followed by its "01wb"
// chunk of sound when the movie has a track, described by a second strl), and an "idx1" index.
// Empty when the movie's numbers are not positive.
std::vector<uint8_t> MakeBarMovieAvi(const BarMovie& movie = BarMovie());

// Writes the file at a game path; false when it cannot be written.
bool WriteBarMovieAvi(const char* path, const BarMovie& movie = BarMovie());

// Any movie in the same form: `frame(f)` answers frame f's bottom-up 24-bit rows (each padded
// to four bytes), `sound(f)` (when set) its 16-bit mono samples at kBarMovieAudioRate,
// kBarMovieAudioRate / framesPerSecond of them. Empty when a number is not positive or a frame
// or its sound has the wrong size.
struct MovieSource {
  int width = 160;
  int height = 120;
  int framesPerSecond = 10;
  int frameCount = 30;
  std::function<std::vector<uint8_t>(int)> frame;
  std::function<std::vector<uint8_t>(int)> sound;
};
std::vector<uint8_t> MakeMovieAvi(const MovieSource& movie);
bool WriteMovieAvi(const char* path, const MovieSource& movie);

}  // namespace sampledata
