/*
 * Puts sound buffers on top of a software mixer and plays the mix through an SDL audio device.
 * Buffer calls check their arguments and creation flags, then change the buffer's voice under the
 * mixer's lock, since SDL's audio thread mixes the same voices through AudioCallback. The device
 * and its buffers share one Core, so the mixer and its lock live as long as the last of them.
 * Creating or duplicating a secondary buffer registers its voice and destroying it takes the voice
 * out again; the primary buffer has no registered voice. Samples are written to a staging copy
 * between Lock and Unlock.
 */
#include "platform/SoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/SoundMixer.h"

namespace plat {

namespace {

// Switches for the whole process. The first two are read in Create, so changing them does not
// touch a device that already exists; the third is read when a device is destroyed.
std::atomic<bool> g_bAutomaticOutput{true};
std::atomic<bool> g_bCreateFailure{false};
std::atomic<bool> g_bEndingWithProcess{false};

// Starting cap on registered secondary buffers, duplicates included; SetBufferLimit replaces it
// for one device.
constexpr size_t kDefaultBufferLimit = 4096;

void AudioCallback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<SoundMixer*>(user);
  // SDL gives the length in bytes and the mixer wants frames: at 2 channels of 2 bytes, 4096 bytes
  // are 1024 frames.
  mixer->Mix(reinterpret_cast<int16_t*>(stream),
             static_cast<size_t>(len) / (SoundDevice::kOutputChannels * 2));
}

// Returns 0 on failure with the audio subsystem released again, so that OpenOutput can start it
// afresh with another driver. On success the subsystem's reference is kept, for the device's
// destructor to give back.
SDL_AudioDeviceID TryOpen(SoundMixer* mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(SoundDevice::kOutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = SoundDevice::kOutputChannels;
  // At 22050 Hz, 1024 frames are about 46 ms of sound for each callback.
  want.samples = 1024;
  want.callback = AudioCallback;
  want.userdata = mixer;
  // No changes allowed: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return id;
}

// Opens the audio output; without a usable device the game plays silently through the dummy
// driver rather than not at all.
SDL_AudioDeviceID OpenOutput(SoundMixer* mixer, std::string* driver) {
  SDL_AudioDeviceID id = TryOpen(mixer);
  if (id == 0) {
    // SDL picks its driver while the subsystem starts, so the hint has to be set before the second
    // TryOpen. Override priority makes it win over a driver named in the environment; the reset
    // afterwards keeps it from ruling later starts.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    id = TryOpen(mixer);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (id != 0) {
    const char* name = SDL_GetCurrentAudioDriver();
    *driver = name ? name : "";
    // SDL opens a device paused, so no callback runs until this call, by which time the driver's
    // name is stored.
    SDL_PauseAudioDevice(id, 0);
  }
  return id;
}

bool IsPcmSubFormat(const std::vector<BYTE>& extra) {
  // WAVEFORMATEXTENSIBLE: valid bits (2), channel mask (4), then the sub-format GUID, whose
  // first field is the format tag and the rest the fixed base of the audio formats.
  static const uint8_t kPcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  // The GUID starts at byte 6 (2 + 4) and takes 16 bytes, hence 22; the size test comes first so
  // that the compare cannot read past a shorter record.
  return extra.size() >= 22 && std::memcmp(extra.data() + 6, kPcm, 16) == 0;
}

// The formats a buffer can play: PCM (plain or in the extensible record), 8 or 16 bit, mono or
// stereo, at a rate within the frequency range, with consistent block size and byte rate.
bool IsPlayableFormat(const WaveFormat& f) {
  bool pcm = f.wFormatTag == WAVE_FORMAT_PCM ||
             (f.wFormatTag == WAVE_FORMAT_EXTENSIBLE && IsPcmSubFormat(f.extra));
  if (!pcm) return false;
  if (f.nChannels < 1 || f.nChannels > 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  // Lock offsets and play positions count in nBlockAlign while the mixer steps by channels and
  // bits, so the two must agree. Stereo at 16 bit gives 2 * 16 / 8 = 4, and at 22050 Hz the byte
  // rate must then be 88200.
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
  return f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

}  // namespace

// A volume of -600 gives 10^-0.3, about 0.501, and -2000 gives 0.1. The lower bound is cut to
// exactly 0, where the formula would leave 0.00001 at -10000.
float VolumeToGain(LONG lVolume) {
  if (lVolume <= DSBVOLUME_MIN) return 0.0f;
  if (lVolume >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, lVolume / 2000.0));
}

// State shared by the device and its buffers, each holding it through a shared_ptr. A buffer that
// outlives its device can therefore still lock the mixer and remove its voice.
struct SoundDevice::Core {
  SoundMixer mixer{kOutputRate};
  SDL_AudioDeviceID output = 0;
  std::string driver;
  DWORD coopLevel = 0;
  // Kept for the primary buffer's SetFormat and GetFormat; the mixer's own rate is the one set
  // above.
  WaveFormat primaryFormat{WAVE_FORMAT_PCM, 2, kOutputRate, kOutputRate * 4, 4, 16, {}};
  // 0 lets Restore succeed, a positive count is used up by refused calls, and a negative one
  // refuses for good.
  int restoreFailures = 0;
  size_t bufferLimit = kDefaultBufferLimit;
  size_t bufferCount = 0;
};

// The primary buffer never gets a sample store, so code that reaches voice.store, such as
// BlockAlign and UpdateRate, must rule out primary first.
struct SoundBuffer::Impl {
  std::shared_ptr<SoundDevice::Core> core;
  bool primary = false;
  DWORD flags = 0;
  LONG volume = 0;
  LONG pan = 0;
  DWORD frequency = DSBFREQUENCY_ORIGINAL;
  // The mixer keeps this member's address, so a registered Impl must stay where it was allocated;
  // moving the unique_ptr that owns it is fine.
  Voice voice;
  bool registered = false;  // the voice is in the mixer and counted
  // A lock hands out this copy; Unlock writes it back, so the mixer never reads half-written
  // samples.
  std::vector<uint8_t> staging;
  bool locked = false;
  DWORD lockOffset = 0;
  DWORD lockFirst = 0;
  DWORD lockSecond = 0;

  ~Impl() {
    // The primary buffer and a buffer refused during creation were never added or counted, so
    // there is nothing to undo.
    if (!registered) return;
    // Holding the lock keeps the voice from vanishing in the middle of a mix. The guard ends
    // before the members are destroyed, so the mutex still exists at unlock even if this was the
    // last owner of the core.
    std::lock_guard<std::mutex> guard(core->mixer.Lock());
    core->mixer.Remove(&voice);
    --core->bufferCount;
  }
  DWORD BlockAlign() const { return voice.store->format.nBlockAlign; }
  // Called with the mixer's lock held.
  void UpdateGains() {
    // Pan only ever lowers the far side. With volume -600 and pan 2000 the right gain is 0.501 and
    // the left 0.501 * 0.1, about 0.050; pan 10000 silences the left.
    float g = VolumeToGain(volume);
    voice.gainLeft = g * (pan > 0 ? VolumeToGain(-pan) : 1.0f);
    voice.gainRight = g * (pan < 0 ? VolumeToGain(pan) : 1.0f);
  }
  // DSBFREQUENCY_ORIGINAL is resolved here, so the mixer and GetFrequency see a real rate in
  // voice.rate and not 0.
  void UpdateRate() {
    voice.rate =
        frequency == DSBFREQUENCY_ORIGINAL ? voice.store->format.nSamplesPerSec : frequency;
  }
};

SoundBuffer::SoundBuffer(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
SoundBuffer::~SoundBuffer() = default;

HRESULT SoundBuffer::GetStatus(DWORD* pdwStatus) const {
  if (!pdwStatus) return DSERR_INVALIDPARAM;
  if (m->primary) {
    *pdwStatus = 0;
    return DS_OK;
  }
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  DWORD s = 0;
  if (m->voice.lost) s |= DSBSTATUS_BUFFERLOST;
  // Looping is reported only along with playing, because Stop leaves the voice's looping flag as
  // it was.
  if (m->voice.playing) s |= DSBSTATUS_PLAYING | (m->voice.looping ? DSBSTATUS_LOOPING : 0);
  *pdwStatus = s;
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* plVolume) const {
  if (!plVolume) return DSERR_INVALIDPARAM;
  if (!(m->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  *plVolume = m->volume;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG lVolume) {
  if (!(m->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  m->volume = lVolume;
  // For the primary buffer the value is only stored for GetVolume, as it has no voice in the
  // mixer.
  if (!m->primary) {
    std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
    m->UpdateGains();
  }
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* plPan) const {
  if (!plPan) return DSERR_INVALIDPARAM;
  if (!(m->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  *plPan = m->pan;
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG lPan) {
  if (!(m->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  m->pan = lPan;
  if (!m->primary) {
    // A mix holds the lock for its whole block, so it uses both old gains or both new ones.
    std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
    m->UpdateGains();
  }
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* pdwFrequency) const {
  if (!pdwFrequency) return DSERR_INVALIDPARAM;
  if (m->primary || !(m->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  *pdwFrequency = m->voice.rate;
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD dwFrequency) {
  if (m->primary || !(m->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // DSBFREQUENCY_ORIGINAL is 0, below the minimum of 100, and so needs its own exemption from the
  // range check.
  if (dwFrequency != DSBFREQUENCY_ORIGINAL &&
      (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX))
    return DSERR_INVALIDPARAM;
  m->frequency = dwFrequency;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  m->UpdateRate();
  return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD dwReserved, DWORD /*dwPriority*/, DWORD dwFlags) {
  if (dwReserved != 0) return DSERR_INVALIDPARAM;
  if (m->primary) return DS_OK;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  if (m->voice.lost) return DSERR_BUFFERLOST;
  m->voice.looping = (dwFlags & DSBPLAY_LOOPING) != 0;
  m->voice.playing = true;
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  if (m->primary) return DS_OK;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  m->voice.playing = false;
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD dwBytes) {
  if (m->primary) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  if (m->voice.lost) return DSERR_BUFFERLOST;
  if (dwBytes >= m->voice.store->bytes.size() && dwBytes != 0) return DSERR_INVALIDPARAM;
  // The position is fixed point with the frame in the upper 32 bits. The division rounds down to a
  // frame start: byte 10 at 4 bytes a frame becomes frame 2, which reads back as byte 8.
  m->voice.position = static_cast<uint64_t>(dwBytes / m->BlockAlign()) << 32;
  return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite) const {
  if (m->primary) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  if (m->voice.lost) return DSERR_BUFFERLOST;
  // The fraction between frames is dropped: a voice at frame 1.5 with 4 bytes a frame reports byte
  // 4.
  DWORD bytes = static_cast<DWORD>(m->voice.position >> 32) * m->BlockAlign();
  if (pdwPlay) *pdwPlay = bytes;
  if (pdwWrite) *pdwWrite = bytes;
  return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, void** ppv1, DWORD* pdw1, void** ppv2,
                          DWORD* pdw2, DWORD dwFlags) {
  if (!ppv1 || !pdw1) return DSERR_INVALIDPARAM;
  // There is one staging copy for each buffer, so a second lock before Unlock is refused.
  if (m->primary || m->locked) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  if (m->voice.lost) return DSERR_BUFFERLOST;
  const std::vector<uint8_t>& bytes = m->voice.store->bytes;
  const DWORD size = static_cast<DWORD>(bytes.size());
  if (dwFlags & DSBLOCK_ENTIREBUFFER) {
    dwOffset = 0;
    dwBytes = size;
  } else if (dwFlags & DSBLOCK_FROMWRITECURSOR) {
    dwOffset = static_cast<DWORD>(m->voice.position >> 32) * m->BlockAlign();
  }
  if (dwBytes == 0 || dwBytes > size || dwOffset >= size) return DSERR_INVALIDPARAM;
  // In a buffer of 1000 bytes, locking 300 from offset 900 gives a first part of 100 and a second
  // of 200 that starts at the buffer's byte 0.
  DWORD first = std::min(dwBytes, size - dwOffset);
  DWORD second = dwBytes - first;
  // Refused before any state changes, so the buffer stays unlocked when the caller has no room for
  // the wrapped part.
  if (second && (!ppv2 || !pdw2)) return DSERR_INVALIDPARAM;
  // Both parts lie back to back in the copy. It is filled with the present samples, so bytes the
  // caller leaves alone are written back unchanged.
  m->staging.resize(dwBytes);
  std::memcpy(m->staging.data(), bytes.data() + dwOffset, first);
  if (second) std::memcpy(m->staging.data() + first, bytes.data(), second);
  m->locked = true;
  m->lockOffset = dwOffset;
  m->lockFirst = first;
  m->lockSecond = second;
  *ppv1 = m->staging.data();
  *pdw1 = first;
  if (ppv2) *ppv2 = second ? m->staging.data() + first : nullptr;
  if (pdw2) *pdw2 = second;
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* pv1, DWORD dw1, void* pv2, DWORD dw2) {
  if (!m->locked) return DSERR_INVALIDCALL;
  // A mismatch leaves the lock in place, and the caller may try again. The second pointer is
  // checked only when bytes are claimed for it, since Lock hands out null when nothing wraps.
  if (pv1 != m->staging.data() || dw1 > m->lockFirst || dw2 > m->lockSecond ||
      (dw2 && pv2 != m->staging.data() + m->lockFirst))
    return DSERR_INVALIDPARAM;
  // Cleared before the test for loss, so a buffer lost while locked can be locked again once
  // restored.
  m->locked = false;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  // A buffer lost while locked keeps nothing of what was written.
  if (m->voice.lost) return DS_OK;
  std::vector<uint8_t>& bytes = m->voice.store->bytes;
  // Only the dw1 and dw2 bytes the caller reports are copied, which may be fewer than were locked.
  // Duplicates use the same store and play the new samples too.
  std::memcpy(bytes.data() + m->lockOffset, m->staging.data(), dw1);
  if (dw2) std::memcpy(bytes.data(), m->staging.data() + m->lockFirst, dw2);
  return DS_OK;
}

HRESULT SoundBuffer::Restore() {
  if (m->primary) return DS_OK;
  std::lock_guard<std::mutex> guard(m->core->mixer.Lock());
  if (!m->voice.lost) return DS_OK;
  int& failures = m->core->restoreFailures;
  if (failures != 0) {
    // With a count of 2, two calls are refused and the third restores the buffer.
    if (failures > 0) --failures;
    return DSERR_BUFFERLOST;
  }
  // Only this voice is revived; duplicates carry their own lost flag and need their own Restore.
  // The samples were already silenced by LoseBuffers.
  m->voice.lost = false;
  m->voice.position = 0;
  return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WaveFormat* pFormat) {
  if (!m->primary) return DSERR_INVALIDCALL;
  if (!pFormat) return DSERR_INVALIDPARAM;
  // The level starts at 0, so this also refuses a caller that has not yet set one.
  if (m->core->coopLevel < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!IsPlayableFormat(*pFormat)) return DSERR_BADFORMAT;
  m->core->primaryFormat = *pFormat;
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WaveFormat* pFormat) const {
  if (!pFormat) return DSERR_INVALIDPARAM;
  *pFormat = m->primary ? m->core->primaryFormat : m->voice.store->format;
  return DS_OK;
}

DWORD SoundBuffer::GetBufferBytes() const {
  return m->primary ? 0 : static_cast<DWORD>(m->voice.store->bytes.size());
}

DWORD SoundBuffer::GetFlags() const { return m->flags; }

SoundDevice::SoundDevice() : m_core(std::make_shared<Core>()) {}

SoundDevice::~SoundDevice() {
  if (m_core->output == 0) return;
  if (g_bEndingWithProcess.load()) {
    // Pausing takes the device's lock: once it returns, the callback has left the mixer and
    // a paused device never calls it again, so the mixer may go with the device.
    SDL_PauseAudioDevice(m_core->output, 1);
  } else {
    // Closing must come before the subsystem is shut down and before the core is let go, because
    // the callback holds a plain pointer to the mixer.
    SDL_CloseAudioDevice(m_core->output);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Buffers may keep the core alive after this, so it must not go on naming an output that is
  // finished with.
  m_core->output = 0;
}

HRESULT SoundDevice::Create(SoundDevice** ppDevice) {
  if (!ppDevice) return DSERR_INVALIDPARAM;
  *ppDevice = nullptr;
  if (g_bCreateFailure.load()) return DSERR_GENERIC;
  auto* device = new (std::nothrow) SoundDevice();
  if (!device) return DSERR_OUTOFMEMORY;
  // A failed output leaves the id at 0 and Create still succeeds. The callback's mixer pointer
  // stays valid because the core sits at a fixed place on the heap.
  if (g_bAutomaticOutput.load())
    device->m_core->output = OpenOutput(&device->m_core->mixer, &device->m_core->driver);
  *ppDevice = device;
  return DS_OK;
}

HRESULT SoundDevice::SetCooperativeLevel(void* /*hWnd*/, DWORD dwLevel) {
  if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  m_core->coopLevel = dwLevel;
  return DS_OK;
}

HRESULT SoundDevice::CreateSoundBuffer(const SoundBufferDesc* pDesc, SoundBuffer** ppBuffer) {
  if (!ppBuffer) return DSERR_INVALIDPARAM;
  *ppBuffer = nullptr;
  if (!pDesc || pDesc->dwSize != kSoundBufferDescSize || pDesc->dwReserved != 0)
    return DSERR_INVALIDPARAM;
  // Nothing is registered until every check has passed, so the early returns below simply drop
  // this object.
  auto impl = std::make_unique<SoundBuffer::Impl>();
  impl->core = m_core;
  impl->flags = pDesc->dwFlags;
  if (pDesc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    if (pDesc->dwBufferBytes != 0 || pDesc->lpwfxFormat) return DSERR_INVALIDPARAM;
    impl->primary = true;
    *ppBuffer = new SoundBuffer(std::move(impl));
    return DS_OK;
  }
  const WaveFormat* format = pDesc->lpwfxFormat;
  if (!format || pDesc->dwBufferBytes < DSBSIZE_MIN || pDesc->dwBufferBytes > DSBSIZE_MAX)
    return DSERR_INVALIDPARAM;
  if (!IsPlayableFormat(*format)) return DSERR_BADFORMAT;
  if (pDesc->dwBufferBytes < format->nBlockAlign) return DSERR_INVALIDPARAM;
  if (m_core->bufferCount >= m_core->bufferLimit) return DSERR_OUTOFMEMORY;

  auto store = std::make_shared<SampleStore>();
  store->format = *format;
  store->bytes.assign(pDesc->dwBufferBytes, store->SilenceByte());
  // Rounded down: 10 bytes at 4 a frame make 2 frames, and playback ends or wraps after the
  // second.
  store->frames = pDesc->dwBufferBytes / format->nBlockAlign;
  impl->voice.store = std::move(store);
  // The voice is not in the mixer yet, so these two can run without the lock.
  impl->UpdateRate();
  impl->UpdateGains();
  {
    std::lock_guard<std::mutex> guard(m_core->mixer.Lock());
    m_core->mixer.Add(&impl->voice);
    ++m_core->bufferCount;
    // Set together with the add and the count, since the destructor undoes both on the strength of
    // this flag.
    impl->registered = true;
  }
  *ppBuffer = new SoundBuffer(std::move(impl));
  // DS_NO_VIRTUALIZATION has its top bit clear and so is a success code: the buffer is delivered
  // either way.
  return pDesc->guid3DAlgorithm.IsNull() ? DS_OK : DS_NO_VIRTUALIZATION;
}

HRESULT SoundDevice::DuplicateSoundBuffer(SoundBuffer* pOriginal, SoundBuffer** ppDuplicate) {
  if (!pOriginal || !ppDuplicate) return DSERR_INVALIDPARAM;
  *ppDuplicate = nullptr;
  const SoundBuffer::Impl& from = *pOriginal->m;
  // A buffer of another device belongs to another mixer with its own lock and limit.
  if (from.primary || from.core != m_core) return DSERR_INVALIDCALL;
  if (m_core->bufferCount >= m_core->bufferLimit) return DSERR_OUTOFMEMORY;
  auto impl = std::make_unique<SoundBuffer::Impl>();
  impl->core = m_core;
  impl->flags = from.flags;
  impl->volume = from.volume;
  impl->pan = from.pan;
  impl->frequency = from.frequency;
  {
    // Reading the lost flag and adding the voice under one lock leaves no gap for LoseBuffers: the
    // duplicate either copies the loss or is marked along with the others.
    std::lock_guard<std::mutex> guard(m_core->mixer.Lock());
    impl->voice.store = from.voice.store;
    impl->voice.lost = from.voice.lost;
    impl->UpdateRate();
    impl->UpdateGains();
    m_core->mixer.Add(&impl->voice);
    ++m_core->bufferCount;
    impl->registered = true;
  }
  *ppDuplicate = new SoundBuffer(std::move(impl));
  return DS_OK;
}

void SoundDevice::MixOutput(int16_t* out, size_t frames) { m_core->mixer.Mix(out, frames); }

const char* SoundDevice::GetOutputDriver() const { return m_core->driver.c_str(); }

void SoundDevice::LoseBuffers() {
  std::lock_guard<std::mutex> guard(m_core->mixer.Lock());
  for (Voice* v : m_core->mixer.Voices()) {
    v->lost = true;
    v->playing = false;
    // Duplicates share a store, which is then filled more than once to the same effect. Positions
    // are left for Restore to reset.
    std::fill(v->store->bytes.begin(), v->store->bytes.end(), v->store->SilenceByte());
  }
}

void SoundDevice::SetRestoreFailures(int n) { m_core->restoreFailures = n; }

// Lowering the limit below the present count removes nothing; it only refuses new buffers until
// enough are destroyed.
void SoundDevice::SetBufferLimit(size_t n) { m_core->bufferLimit = n; }

void SoundDevice::SetAutomaticOutput(bool on) { g_bAutomaticOutput.store(on); }

void SoundDevice::SetCreateFailure(bool fail) { g_bCreateFailure.store(fail); }

void SoundDevice::SetEndingWithProcess(bool on) { g_bEndingWithProcess.store(on); }

}  // namespace plat
