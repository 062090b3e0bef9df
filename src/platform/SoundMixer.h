// The software mixer behind the sound device: voices (one per sound buffer) that read shared
// PCM samples at their own rate, position and gain, summed into 16-bit stereo output.
// Voices are changed and mixed only while the mixer's lock is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/SoundDevice.h"

namespace plat {

// Samples shared by a buffer and its duplicates.
struct SampleStore {
  WaveFormat format;  // PCM, 8 or 16 bit, 1 or 2 channels
  std::vector<uint8_t> bytes;
  uint32_t frames = 0;  // whole frames in the bytes

  BYTE SilenceByte() const { return format.wBitsPerSample == 8 ? 0x80 : 0x00; }
};

struct Voice {
  std::shared_ptr<SampleStore> store;
  uint64_t position = 0;  // frame position, 32.32 fixed point
  uint32_t rate = 0;      // frames per second it plays at
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  bool playing = false;
  bool looping = false;
  bool lost = false;
};

class SoundMixer {
 public:
  explicit SoundMixer(uint32_t outputRate) : m_nOutputRate(outputRate) {}

  std::mutex& Lock() { return m_lock; }
  // Both need the lock held.
  void Add(Voice* v);
  void Remove(Voice* v);
  const std::vector<Voice*>& Voices() const { return m_aVoices; }

  // Takes the lock and writes `frames` interleaved stereo frames.
  void Mix(int16_t* out, size_t frames);

 private:
  std::mutex m_lock;
  std::vector<Voice*> m_aVoices;
  std::vector<float> m_aAccum;
  uint32_t m_nOutputRate;
};

}  // namespace plat
