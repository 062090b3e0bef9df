// The films of the sample data set: a drawn title sequence (the camera pans over a landscape at
// dawn as it brightens, then the game's name fades in; a gold frame round it all) with a music-like
// track (a chord each second, A minor, F, C and G, under a plucked melody), written as an
// uncompressed AVI (MovieAvi.h) that the game's FFmpeg player reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct TitleFilm {
  int width = 320;
  int height = 240;
  int framesPerSecond = 12;
  int seconds = 3;
};

// The samples of the track from sample `first` on (16-bit mono at kBarMovieAudioRate, little
// endian), `count` of them; the film fades in and out over its first and last tenth of a second.
std::vector<uint8_t> TitleFilmSamples(const TitleFilm& film, uint32_t first, uint32_t count);

// The film's bytes (empty when its numbers are not positive).
std::vector<uint8_t> MakeTitleFilm(const TitleFilm& film);
// Writes the film at the path; false when it cannot be written.
bool WriteTitleFilm(const std::string& path, const TitleFilm& film);

}  // namespace sampledata
