// The sound device: sound buffers mixed in software into one output of 2 channels, 22050 Hz,
// 16 bit, played through the system's audio device. Buffers hold PCM samples of any rate, 8 or
// 16 bit, mono or stereo, resampled as they play; they play once or looped, have a volume in
// hundredths of a decibel, a pan and a frequency when created with those controls, can be locked
// and written, and duplicated (a duplicate shares the samples but has its own position, state
// and volume). When the device's buffers are lost their samples are gone: a buffer then answers
// DSERR_BUFFERLOST until it is restored, and must be filled again.
//
// Starting never fails for want of hardware: without a usable audio device the output goes to
// SDL's "dummy" driver and the game plays silently. The output can also be mixed by hand
// (MixOutput), which is what tests do after switching automatic output off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WinTypes.h"

namespace plat {

// Result codes of the device.
constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT DS_NO_VIRTUALIZATION = static_cast<HRESULT>(0x0878000Au);
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

// Cooperative levels.
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer creation flags. Flags not listed are accepted and change nothing.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_CTRL3D = 0x10;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

// Play flags, status bits and lock flags.
constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

// Value ranges.
constexpr LONG DSBVOLUME_MIN = -10000;  // silent
constexpr LONG DSBVOLUME_MAX = 0;       // full
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// A wave format record: the fixed fields and the extra bytes that follow them in a file.
struct WaveFormat {
  WORD wFormatTag = 0;
  WORD nChannels = 0;
  DWORD nSamplesPerSec = 0;
  DWORD nAvgBytesPerSec = 0;
  WORD nBlockAlign = 0;
  WORD wBitsPerSample = 0;
  std::vector<BYTE> extra;  // the extra-size field counts these bytes

  bool operator==(const WaveFormat&) const = default;
};

// Size of a buffer description record as the game's code fills it in.
constexpr DWORD kSoundBufferDescSize = 36;

struct SoundBufferDesc {
  DWORD dwSize = kSoundBufferDescSize;
  DWORD dwFlags = 0;
  DWORD dwBufferBytes = 0;  // 0 for the primary buffer
  DWORD dwReserved = 0;
  const WaveFormat* lpwfxFormat = nullptr;  // null for the primary buffer
  Guid guid3DAlgorithm;  // any 3D algorithm other than the null one is answered with
                         // DS_NO_VIRTUALIZATION: buffers always play unprocessed
};

class SoundDevice;

// One sound buffer. Deleting it releases it (a playing buffer falls silent).
class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  HRESULT GetStatus(DWORD* pdwStatus) const;
  // Volume in hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX (needs DSBCAPS_CTRLVOLUME).
  HRESULT GetVolume(LONG* plVolume) const;
  HRESULT SetVolume(LONG lVolume);
  // Pan DSBPAN_LEFT..DSBPAN_RIGHT: the far side is attenuated by its hundredths of a decibel
  // (needs DSBCAPS_CTRLPAN).
  HRESULT GetPan(LONG* plPan) const;
  HRESULT SetPan(LONG lPan);
  // Playback rate in Hz, or DSBFREQUENCY_ORIGINAL for the format's (needs DSBCAPS_CTRLFREQUENCY).
  HRESULT GetFrequency(DWORD* pdwFrequency) const;
  HRESULT SetFrequency(DWORD dwFrequency);

  // Plays from the current position; again on a playing buffer only changes the looping flag.
  // A buffer that plays once stops at its end and its position returns to 0.
  HRESULT Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags);
  HRESULT Stop();  // the position stays where it is
  HRESULT SetCurrentPosition(DWORD dwBytes);
  // The play position in bytes; the write position is the same place.
  HRESULT GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite) const;

  // Locks a range for writing (it may wrap round to the buffer's start: the second part). The
  // pointers stay valid until Unlock, which makes the written bytes the buffer's samples.
  HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppv1, DWORD* pdw1, void** ppv2, DWORD* pdw2,
               DWORD dwFlags);
  HRESULT Unlock(void* pv1, DWORD dw1, void* pv2, DWORD dw2);

  // Restores a lost buffer (its samples are silent until filled again); S_OK when not lost.
  HRESULT Restore();

  // The primary buffer alone takes a format (needs the priority cooperative level or above);
  // the output still mixes 2 channels, 22050 Hz, 16 bit.
  HRESULT SetFormat(const WaveFormat* pFormat);
  HRESULT GetFormat(WaveFormat* pFormat) const;
  DWORD GetBufferBytes() const;
  DWORD GetFlags() const;

 private:
  friend class SoundDevice;
  struct Impl;
  explicit SoundBuffer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m;
};

class SoundDevice {
 public:
  static constexpr int kOutputChannels = 2;
  static constexpr DWORD kOutputRate = 22050;
  static constexpr int kOutputBits = 16;

  // Starts a device on the default audio output (or the dummy driver, or none: see above).
  [[nodiscard]] static HRESULT Create(SoundDevice** ppDevice);
  // Releases the device and its output; its buffers stay valid objects but are heard no more.
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  HRESULT SetCooperativeLevel(void* hWnd, DWORD dwLevel);
  [[nodiscard]] HRESULT CreateSoundBuffer(const SoundBufferDesc* pDesc, SoundBuffer** ppBuffer);
  HRESULT DuplicateSoundBuffer(SoundBuffer* pOriginal, SoundBuffer** ppDuplicate);

  // Mixes the next `frames` frames of output (interleaved left, right) into `out`, advancing
  // every playing buffer. The audio device's thread calls this; with automatic output off,
  // tests and benchmarks call it instead.
  void MixOutput(int16_t* out, size_t frames);
  // The audio driver the output plays through ("dummy" when silent), "" without output.
  const char* GetOutputDriver() const;

  // What loses buffers: every buffer of the device loses its samples and stops.
  void LoseBuffers();

  // Test controls.
  // The next n calls of Restore on a lost buffer answer DSERR_BUFFERLOST (n < 0: every call).
  void SetRestoreFailures(int n);
  // Creating or duplicating beyond this many secondary buffers answers DSERR_OUTOFMEMORY.
  void SetBufferLimit(size_t n);
  // While off, devices created afterwards open no audio output (MixOutput drives them).
  static void SetAutomaticOutput(bool on);
  // While set, Create fails with DSERR_GENERIC (a machine whose sound cannot start).
  static void SetCreateFailure(bool fail);
  // While set, a device released silences its output at once and leaves it open for the
  // process's end to take. Closing an output waits for the driver to play out up to three of its
  // buffers (about 0.14 s), which a program that is about to end need not wait for.
  static void SetEndingWithProcess(bool on);

  struct Core;

 private:
  SoundDevice();
  std::shared_ptr<Core> m_core;
};

// Gain factor of a volume in hundredths of a decibel: 10^(volume / 2000); DSBVOLUME_MIN and
// below are silence (0).
float VolumeToGain(LONG lVolume);

}  // namespace plat
