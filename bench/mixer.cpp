// Mixing cost: 32 looping voices of mixed formats (8/16 bit, mono/stereo, three rates, some
// resampled), one second of output per iteration, in the audio device's block size.
// "realtime_share" is the time spent mixing per second of sound, printed with SI prefixes
// (1.5m = 0.0015 = 0.15% of one core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/SoundDevice.h"

namespace {

std::unique_ptr<plat::SoundBuffer> MakeVoice(plat::SoundDevice& device, int i) {
  static const DWORD kRates[] = {11025, 22050, 44100};
  plat::WaveFormat f;
  f.wFormatTag = plat::WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(1 + i % 2);
  f.wBitsPerSample = static_cast<WORD>((i / 2) % 2 ? 8 : 16);
  f.nSamplesPerSec = kRates[i % 3];
  f.nBlockAlign = static_cast<WORD>(f.nChannels * f.wBitsPerSample / 8);
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  plat::SoundBufferDesc desc;
  desc.dwFlags = plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLFREQUENCY;
  desc.dwBufferBytes = f.nAvgBytesPerSec * 3 / 4;  // shorter than a second: every voice loops
  desc.lpwfxFormat = &f;
  plat::SoundBuffer* b = nullptr;
  if (FAILED(device.CreateSoundBuffer(&desc, &b))) return nullptr;
  std::unique_ptr<plat::SoundBuffer> buffer(b);
  void* p = nullptr;
  DWORD n = 0;
  buffer->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER);
  auto* bytes = static_cast<uint8_t*>(p);
  for (DWORD k = 0; k < n; ++k)
    bytes[k] = static_cast<uint8_t>(128 + 100 * std::sin(k * 0.05 * (i + 1)));
  buffer->Unlock(p, n, nullptr, 0);
  buffer->SetVolume(-100 * (i % 10));
  if (i % 5 == 0) buffer->SetFrequency(f.nSamplesPerSec + 1000);  // off the format's rate
  buffer->Play(0, 0, plat::DSBPLAY_LOOPING);
  return buffer;
}

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
  plat::SoundDevice::SetAutomaticOutput(false);
  plat::SoundDevice* d = nullptr;
  if (FAILED(plat::SoundDevice::Create(&d))) {
    state.SkipWithError("no sound device");
    return;
  }
  std::unique_ptr<plat::SoundDevice> device(d);
  std::vector<std::unique_ptr<plat::SoundBuffer>> voices;
  for (int i = 0; i < 32; ++i) voices.push_back(MakeVoice(*device, i));

  constexpr size_t kBlock = 1024;
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < plat::SoundDevice::kOutputRate; done += kBlock) {
      size_t n = std::min(kBlock, plat::SoundDevice::kOutputRate - done);
      device->MixOutput(out.data(), n);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Seconds of output per second of mixing, inverted: the share of real time.
  state.counters["realtime_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
