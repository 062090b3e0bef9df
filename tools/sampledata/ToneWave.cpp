/*
 * Synthesises a sine tone as a complete RIFF/WAVE image in memory and writes it to a file. The
 * maker works out the sizes first, because the header states them ahead of the samples, then
 * appends header, samples and padding in file order. An empty vector is its one sign of refusal,
 * and the writer then leaves the path unopened.
 */
#include "sampledata/ToneWave.h"

#include <algorithm>
#include <cmath>

#include "platform/ByteOrder.h"
#include "platform/FileSystem.h"

namespace sampledata {

namespace {

void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

}  // namespace

std::vector<uint8_t> MakeToneWave(const ToneSpec& tone) {
  if ((tone.bitsPerSample != 8 && tone.bitsPerSample != 16) ||
      (tone.channels != 1 && tone.channels != 2) || tone.sampleRate == 0)
    return {};
  // The product is taken in 64 bits and the fraction dropped: 22050 * 250 / 1000 gives 5512
  // frames.
  const uint32_t frames =
      static_cast<uint32_t>(static_cast<uint64_t>(tone.sampleRate) * tone.milliseconds / 1000);
  const uint32_t blockAlign = tone.channels * tone.bitsPerSample / 8u;
  const uint32_t dataBytes = frames * blockAlign;
  // Chunks are word-aligned, so an odd data size, possible only with 8-bit mono, gets one extra
  // byte that the RIFF size counts and the data size does not.
  const uint32_t pad = dataBytes & 1;

  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes + pad);
  PutId(out, "RIFF");
  plat::AppendLE32(out, 4 + (8 + 16) + (8 + dataBytes + pad));
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  plat::AppendLE32(out, 16);
  plat::AppendLE16(out, 1);  // PCM
  plat::AppendLE16(out, tone.channels);
  plat::AppendLE32(out, tone.sampleRate);
  plat::AppendLE32(out, tone.sampleRate * blockAlign);
  plat::AppendLE16(out, blockAlign);
  plat::AppendLE16(out, tone.bitsPerSample);
  PutId(out, "data");
  plat::AppendLE32(out, dataBytes);

  // A short fade at both ends keeps the tone from clicking.
  const double fadeFrames = std::max(1.0, tone.sampleRate * 0.005);
  const double amplitude = std::clamp(tone.amplitude, 0.0, 1.0);
  const double kTwoPi = 6.283185307179586;
  for (uint32_t i = 0; i < frames; ++i) {
    double fade = std::min({1.0, (i + 1) / fadeFrames, (frames - i) / fadeFrames});
    double v = amplitude * fade * std::sin(kTwoPi * tone.frequency * i / tone.sampleRate);
    for (uint16_t c = 0; c < tone.channels; ++c) {
      if (tone.bitsPerSample == 8) {
        // 8-bit PCM is unsigned with silence at 128, so samples stay within 1..255.
        out.push_back(static_cast<uint8_t>(std::lround(128.0 + v * 127.0)));
      } else {
        const auto sample = static_cast<int16_t>(std::lround(v * 32767.0));
        plat::AppendLE16(out, static_cast<uint16_t>(sample));
      }
    }
  }
  if (pad) out.push_back(0);
  return out;
}

bool WriteToneWave(const std::string& path, const ToneSpec& tone) {
  std::vector<uint8_t> bytes = MakeToneWave(tone);
  if (bytes.empty()) return false;
  plat::HFILE h = plat::OpenFile(path.c_str(), plat::OpenMode::Write);
  if (h == plat::InvalidFile()) return false;
  const bool ok = plat::WriteFile(h, bytes.data(), bytes.size()) == bytes.size();
  // The close comes first in the test so that a short write still releases the handle.
  return plat::CloseFile(h) && ok;
}

}  // namespace sampledata
