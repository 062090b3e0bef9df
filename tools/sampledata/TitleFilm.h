// The films of the sample data set: a drawn title sequence (the camera pans over a landscape at
// dawn as it brightens, then the game's name fades in; a gold frame round it all) with a music-like
// track (a chord each second, A minor, F, C and G, under a plucked melody), encoded with FFmpeg
// (FilmEncoder.h): an AVI, or an MPEG program stream where the file name ends in ".mpg".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sampledata/FilmEncoder.h"

namespace sampledata {

// The sound track's rate: the game's sound device's.
constexpr uint32_t kTitleFilmAudioRate = 22050;

struct TitleFilm {
  int width = 320;
  int height = 240;
  int framesPerSecond = 24;
  int seconds = 3;
};

// The film's bytes (empty when its numbers are not positive or it cannot be encoded).
std::vector<uint8_t> MakeTitleFilm(const TitleFilm& film,
                                   FilmContainer container = FilmContainer::Avi);
// Writes the film at the path, in the container its name asks for; false when it cannot be
// written.
bool WriteTitleFilm(const std::string& path, const TitleFilm& film);

}  // namespace sampledata
