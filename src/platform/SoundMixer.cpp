/*
 * Sums the playing voices into one interleaved stereo stream of 16 bit samples. Mix holds the lock
 * for the whole block, picks the MixVoice that fits each voice's sample layout and lets it add to
 * a float accumulator, which is rounded and clamped at the end. A voice's position is 32.32 fixed
 * point and carries over from one block to the next.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

template <int Bits, int Channels>
inline void Decode(const uint8_t* base, uint32_t frame, float& left, float& right) {
  if constexpr (Bits == 8) {
    const uint8_t* p = base + static_cast<size_t>(frame) * Channels;
    // 8 bit samples are unsigned around 128 and are scaled to the 16 bit range: 0 gives -32768 and
    // 255 gives 32512.
    left = static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    right = Channels == 2 ? static_cast<float>((static_cast<int>(p[1]) - 128) * 256) : left;
  } else {
    const uint8_t* p = base + static_cast<size_t>(frame) * 2 * Channels;
    int16_t l;
    std::memcpy(&l, p, 2);
    left = static_cast<float>(l);
    if constexpr (Channels == 2) {
      int16_t r;
      std::memcpy(&r, p + 2, 2);
      right = static_cast<float>(r);
    } else {
      right = left;
    }
  }
}

// Adds one voice into the accumulator, reading between sample frames by linear interpolation.
template <int Bits, int Channels>
void MixVoice(Voice& v, float* acc, size_t frames, uint64_t step) {
  const SampleStore& s = *v.store;
  const uint8_t* base = s.bytes.data();
  const uint32_t count = s.frames;
  const uint64_t end = static_cast<uint64_t>(count) << 32;
  const float gl = v.gainLeft, gr = v.gainRight;
  constexpr float kFrac = 1.0f / 4294967296.0f;
  for (size_t i = 0; i < frames; ++i) {
    uint32_t idx = static_cast<uint32_t>(v.position >> 32);
    uint32_t next = idx + 1;
    // The last frame has no successor: a looping voice blends into frame 0, a single play holds
    // the last frame.
    if (next >= count) next = v.looping ? 0 : idx;
    float l0, r0, l1, r1;
    Decode<Bits, Channels>(base, idx, l0, r0);
    Decode<Bits, Channels>(base, next, l1, r1);
    float frac = static_cast<float>(static_cast<uint32_t>(v.position)) * kFrac;
    acc[2 * i] += (l0 + (l1 - l0) * frac) * gl;
    acc[2 * i + 1] += (r0 + (r1 - r0) * frac) * gr;
    v.position += step;
    if (v.position >= end) {
      if (v.looping) {
        // The remainder keeps the overshoot, so a loop stays in time even when one step is longer
        // than the buffer.
        v.position %= end;
      } else {
        // A buffer played once stops at its end, ready to play again from the start.
        v.playing = false;
        v.position = 0;
        return;
      }
    }
  }
}

}  // namespace

void SoundMixer::Add(Voice* v) { m_aVoices.push_back(v); }

void SoundMixer::Remove(Voice* v) {
  m_aVoices.erase(std::remove(m_aVoices.begin(), m_aVoices.end(), v), m_aVoices.end());
}

void SoundMixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_aAccum.assign(frames * 2, 0.0f);
  float* acc = m_aAccum.data();
  for (Voice* v : m_aVoices) {
    if (!v->playing || v->lost || !v->store || v->store->frames == 0) continue;
    // Source frames per output frame in 32.32: a 44100 Hz voice at an output rate of 22050 steps
    // by exactly 2.
    uint64_t step = (static_cast<uint64_t>(v->rate) << 32) / m_nOutputRate;
    int bits = v->store->format.wBitsPerSample;
    int channels = v->store->format.nChannels;
    if (bits == 8 && channels == 1)
      MixVoice<8, 1>(*v, acc, frames, step);
    else if (bits == 8)
      MixVoice<8, 2>(*v, acc, frames, step);
    else if (channels == 1)
      MixVoice<16, 1>(*v, acc, frames, step);
    else
      MixVoice<16, 2>(*v, acc, frames, step);
  }
  for (size_t i = 0; i < frames * 2; ++i) {
    // Clamping waits until all voices are summed, so a total of 40000 becomes 32767 instead of
    // wrapping to a negative sample.
    float f = std::nearbyint(acc[i]);
    out[i] = static_cast<int16_t>(std::clamp(f, -32768.0f, 32767.0f));
  }
}

}  // namespace plat
