// Short tones as PCM wave files: the sounds and music of the sample data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct ToneSpec {
  double frequency = 440.0;  // Hz
  uint32_t milliseconds = 250;
  uint32_t sampleRate = 22050;
  uint16_t bitsPerSample = 16;  // 8 or 16
  uint16_t channels = 1;        // 1 or 2 (the same tone on both)
  double amplitude = 0.5;       // of full scale, 0..1
};

// The bytes of a RIFF/WAVE file ("fmt " of 16 bytes, then "data") holding a sine tone that
// fades in and out over its first and last few milliseconds. Empty for an unsupported tone.
std::vector<uint8_t> MakeToneWave(const ToneSpec& tone);
// Writes it to a game path. False when the file could not be written.
bool WriteToneWave(const std::string& path, const ToneSpec& tone);

}  // namespace sampledata
