// Films encoded with FFmpeg's own encoders: MPEG-4 pictures with an MPEG audio layer II sound
// track in an AVI file, or MPEG-1 pictures with the same sound in an MPEG program stream. The
// encoders run bit-exact on one thread, so the same pictures and sound give the same bytes on
// every run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"

namespace sampledata {

enum class FilmContainer { Avi, MpegProgram };

// The container a film's file name asks for: ".mpg" and ".mpeg" (any case) an MPEG program
// stream, anything else AVI.
FilmContainer FilmContainerOfPath(const std::string& path);

struct FilmFormat {
  FilmContainer container = FilmContainer::Avi;
  int width = 160;
  int height = 120;
  // An MPEG-1 program stream takes 24, 25, 30, 50 or 60.
  int framesPerSecond = 24;
  int frameCount = 24;
  // Paints picture f into a width x height 24- or 32-bit canvas it is handed (already made);
  // false stops the film (EncodeFilm then fails).
  std::function<bool(int frame, CMyImage& picture)> picture;
  // Mono 16-bit samples [first, first + count) of the sound track at `sampleRate`; unset: a
  // silent film. The track is as long as the pictures.
  std::function<void(uint32_t first, uint32_t count, int16_t* samples)> sound;
  int sampleRate = 22050;
};

// The film's bytes; empty (and `error` says why) when a number is out of range, a picture fails
// or the encoders refuse.
std::vector<uint8_t> EncodeFilm(const FilmFormat& format, std::string* error = nullptr);

}  // namespace sampledata
