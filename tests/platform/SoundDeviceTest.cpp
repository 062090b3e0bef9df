/*
 * Drives the software sound device by hand and compares the samples it mixes with values worked
 * out beforehand. The fixture turns automatic output off before it creates a device, so buffers
 * move on when a test asks for frames through Mix or MixOutput. A buffer is filled under a lock,
 * played, mixed for a few frames and then asked for its status and byte position. The output runs
 * at 22050 Hz in 16-bit stereo, which is why voices of that rate come out sample for sample. The
 * two tests at the end work without the fixture, because they need the driver choice and the
 * driver's own mixing thread. The device's switches are static, so whoever changes one must put it
 * back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/SoundDevice.h"

using namespace plat;

namespace {

// The block size and byte rate follow from the other three values: stereo, 44100 Hz and 16 bits
// give 2 * 16 / 8 = 4 bytes a frame and 176400 bytes a second. Depths the device refuses get
// matching sizes too (24-bit mono gives 3), so such a format is wrong in its depth alone.
WaveFormat Pcm(WORD channels, DWORD rate, WORD bits) {
  WORD align = static_cast<WORD>(channels * bits / 8);
  return WaveFormat{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, {}};
}

// Sets SDL_AUDIODRIVER for the devices a test creates and gives back the value it had.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* pszDriver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    m_bHad = old != nullptr;
    // Copied before setenv runs, because the pointer getenv gave may no longer hold the old value
    // afterwards.
    if (old) m_strOld = old;
    setenv("SDL_AUDIODRIVER", pszDriver, 1);
  }
  ~ScopedAudioDriver() {
    if (m_bHad)
      setenv("SDL_AUDIODRIVER", m_strOld.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  // A copy would put the variable back a second time, possibly while another guard has it set.
  ScopedAudioDriver(const ScopedAudioDriver&) = delete;
  ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

 private:
  // Kept beside the string so that a variable set to nothing is told from one that was not set:
  // the first is written back, the second removed.
  bool m_bHad = false;
  std::string m_strOld;
};

// A device whose output is mixed by the test, frame by frame.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Create. With a driver's thread mixing as well, buffers would move on
    // between two calls of Mix and no exact sample or position could be expected.
    SoundDevice::SetAutomaticOutput(false);
    SoundDevice* d = nullptr;
    ASSERT_EQ(SoundDevice::Create(&d), DS_OK);
    m_device.reset(d);
    EXPECT_STREQ(m_device->GetOutputDriver(), "");
  }
  // The switch is static and outlasts the fixture; the tests that expect a real driver rely on
  // finding it on again.
  void TearDown() override { SoundDevice::SetAutomaticOutput(true); }

  // Makes a filled, stopped buffer that the caller owns. The description points at the caller's
  // format, often a temporary such as Pcm(...), which lives until the call is over. Volume control
  // is asked for by default, so tests of other controls pass their own flags.
  std::unique_ptr<SoundBuffer> Make(const WaveFormat& f, const std::vector<uint8_t>& bytes,
                                    DWORD flags = DSBCAPS_CTRLVOLUME) {
    SoundBufferDesc desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
    desc.lpwfxFormat = &f;
    SoundBuffer* b = nullptr;
    EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &b), DS_OK);
    Write(b, bytes);
    return std::unique_ptr<SoundBuffer>(b);
  }
  // Keeps the machine's byte order, which is also how the samples are read back through a lock.
  static std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
  }
  std::unique_ptr<SoundBuffer> Make16(const std::vector<int16_t>& samples, WORD channels = 1,
                                      DWORD rate = 22050, DWORD flags = DSBCAPS_CTRLVOLUME) {
    return Make(Pcm(channels, rate, 16), Bytes16(samples), flags);
  }
  // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the test
  // that called it.
  static void Write(SoundBuffer* b, const std::vector<uint8_t>& bytes) {
    void* p = nullptr;
    DWORD n = 0;
    // With DSBLOCK_ENTIREBUFFER the size of 0 is not taken literally: the lock covers the whole
    // buffer, so n must equal the bytes given and no second part is asked for.
    ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n, bytes.size());
    std::memcpy(p, bytes.data(), n);
    ASSERT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
  }
  // Mixes n frames; returns the left channel (or right with right = true).
  std::vector<int> Mix(size_t n, bool right = false) {
    // Filled with a value no test expects, so frames the mixer left untouched cannot pass for
    // silence.
    std::vector<int16_t> out(n * 2, 12345);
    m_device->MixOutput(out.data(), n);
    std::vector<int> side;
    for (size_t i = 0; i < n; ++i) side.push_back(out[2 * i + (right ? 1 : 0)]);
    return side;
  }
  static DWORD Status(SoundBuffer* b) {
    // Starts at a value that is not a status expected here; 0 would read as a stopped buffer even
    // if GetStatus wrote nothing.
    DWORD s = 0xFF;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
  }
  // Answers in bytes, not frames: after one frame of 16-bit mono it is 2. The play and write
  // positions are expected to be the same.
  static DWORD Position(SoundBuffer* b) {
    DWORD play = 0, write = 0;
    EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, write);
    return play;
  }

  // A member, so it is freed after the test body has ended and the buffers held there are gone.
  std::unique_ptr<SoundDevice> m_device;
};

}  // namespace

TEST_F(SoundDeviceTest, MixesTwoVoicesOfDifferentFormatsIntoStereo) {
  // A 16-bit mono voice of 4 frames and an 8-bit stereo voice of 6 frames.
  auto a = Make16({1000, -2000, 3000, 32000});
  // 8-bit samples are unsigned with 128 as their zero: 129 counts as 1 * 256 = 256, 255 as 127 *
  // 256 = 32512 and 0 as -32768. Twelve bytes in stereo make six frames.
  auto b = Make(Pcm(2, 22050, 8), {128 + 1, 128 - 1, 128 + 2, 128 - 2, 128 + 3, 128 - 3, 128 + 4,
                                   128 - 4, 128 + 5, 128 - 5, 255, 0});
  EXPECT_EQ(Mix(3), (std::vector<int>{0, 0, 0})) << "nothing plays yet";
  ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Status(a.get()), DSBSTATUS_PLAYING);
  std::vector<int16_t> out(8 * 2);
  // Eight frames are mixed though the longer voice has six, so the last two show silence after
  // both ends. In the fourth frame the left side is 32000 + 1024 = 33024, cut to 32767, while the
  // right side, 30976, fits. From the fifth frame on only the 8-bit voice is left.
  m_device->MixOutput(out.data(), 8);
  // 8-bit samples count 256 per step; the sum is clipped to 16 bits.
  const int16_t expected[8][2] = {{1000 + 256, 1000 - 256},
                                  {-2000 + 512, -2000 - 512},
                                  {3000 + 768, 3000 - 768},
                                  {32767, 32000 - 1024},
                                  {1280, -1280},
                                  {127 * 256, -32768},
                                  {0, 0},
                                  {0, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[2 * i], expected[i][0]) << "frame " << i;
    EXPECT_EQ(out[2 * i + 1], expected[i][1]) << "frame " << i;
  }
  // Played once: both stopped at their ends and went back to the start.
  EXPECT_EQ(Status(a.get()), 0u);
  EXPECT_EQ(Status(b.get()), 0u);
  EXPECT_EQ(Position(a.get()), 0u);
}

TEST_F(SoundDeviceTest, VolumeInHundredthsOfADecibelIsAGain) {
  struct Case {
    LONG volume;
    float gain;
  } cases[] = {{0, 1.0f}, {-600, 0.501187f}, {-2000, 0.1f}, {-4000, 0.01f}, {-10000, 0.0f}};
  // The gain is 10 to the power of volume / 2000, so -600 gives 10^-0.3 = 0.501 and -2000 gives
  // 0.1. The lowest volume, -10000, stands for silence.
  for (const Case& c : cases) EXPECT_NEAR(VolumeToGain(c.volume), c.gain, 1e-5f) << c.volume;
  // One step above the lowest volume is still a sound, if a very faint one: about 0.00001.
  EXPECT_GT(VolumeToGain(-9999), 0.0f);

  auto a = Make16({10000, 10000, 10000});
  // Starts at a value that is not the answer, so the 0 read below must come from GetVolume.
  LONG v = 1;
  ASSERT_EQ(a->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(a->SetVolume(-2000), DS_OK);
  a->Play(0, 0, 0);
  EXPECT_EQ(Mix(1), std::vector<int>{1000});
  // Changed while the buffer plays: the next mixed frame already has the new gain.
  ASSERT_EQ(a->SetVolume(-10000), DS_OK);
  EXPECT_EQ(Mix(1), std::vector<int>{0});
  EXPECT_EQ(Status(a.get()), DSBSTATUS_PLAYING) << "a silent buffer still plays";
  // Volumes run from -10000 to 0. A refused value leaves the volume as it was, which the read
  // below confirms.
  EXPECT_EQ(a->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(a->SetVolume(-10001), DSERR_INVALIDPARAM);
  ASSERT_EQ(a->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -10000);
}

TEST_F(SoundDeviceTest, ControlsNotAskedForAreRefused) {
  // Made without any control flag. Both the setters and the getters are refused, even for a pan of
  // 0, which would change nothing.
  auto plain = Make16({1, 2}, 1, 22050, 0);
  LONG l = 0;
  DWORD f = 0;
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetVolume(&l), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetPan(&l), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetFrequency(&f), DSERR_CONTROLUNAVAIL);

  // With a pan control, the far side is attenuated by the pan's hundredths of a decibel.
  auto panned = Make16({10000, 10000}, 1, 22050, DSBCAPS_CTRLPAN);
  // A positive pan moves the sound to the right: the left side loses 20 dB, 10000 * 0.1 = 1000,
  // and the right side stays whole.
  ASSERT_EQ(panned->SetPan(2000), DS_OK);
  panned->Play(0, 0, 0);
  std::vector<int16_t> out(2);
  m_device->MixOutput(out.data(), 1);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], 10000);
  EXPECT_EQ(panned->SetPan(10001), DSERR_INVALIDPARAM);
}

TEST_F(SoundDeviceTest, LoopsAndResamples) {
  auto loop = Make16({100, 200, 300});
  ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(loop.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // Seven frames are two rounds of three and one more, which leaves the position at frame 1, byte
  // 2.
  EXPECT_EQ(Mix(7), (std::vector<int>{100, 200, 300, 100, 200, 300, 100}));
  EXPECT_EQ(Position(loop.get()), 2u) << "one frame into the third round";
  // Play on a playing buffer does not start it over: it goes on with 200 and 300, then ends
  // instead of wrapping.
  ASSERT_EQ(loop->Play(0, 0, 0), DS_OK) << "playing again only drops the looping";
  EXPECT_EQ(Mix(3), (std::vector<int>{200, 300, 0}));
  EXPECT_EQ(Status(loop.get()), 0u);
  // The buffer has already run out; stopping it again is no failure.
  ASSERT_EQ(loop->Stop(), DS_OK);

  // Half the output rate: every second output frame lies halfway between two samples.
  auto slow = Make16({0, 1000, 2000, 4000}, 1, 11025, DSBCAPS_CTRLFREQUENCY);
  // The buffer advances half a sample for each output frame, so four samples fill eight frames.
  // The value between 2000 and 4000 is 3000. The last sample has nothing after it to lead to and
  // is held, which gives 4000 twice before the silence.
  slow->Play(0, 0, 0);
  EXPECT_EQ(Mix(9), (std::vector<int>{0, 500, 1000, 1500, 2000, 3000, 4000, 4000, 0}));
  // Looping, the last sample leads back to the first.
  slow->Play(0, 0, DSBPLAY_LOOPING);
  // Byte 6 is frame 3, the last sample. Halfway from 4000 to the first sample, 0, lies 2000.
  ASSERT_EQ(slow->SetCurrentPosition(6), DS_OK);
  EXPECT_EQ(Mix(3), (std::vector<int>{4000, 2000, 0}));
  slow->Stop();
  // A frequency set by hand: twice the output rate skips every second sample.
  DWORD f = 0;
  ASSERT_EQ(slow->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 11025u);
  // Two samples are passed for each output frame: samples 0 and 2 are heard, and the third frame
  // is past the end.
  ASSERT_EQ(slow->SetFrequency(44100), DS_OK);
  ASSERT_EQ(slow->SetCurrentPosition(0), DS_OK);
  slow->Play(0, 0, 0);
  EXPECT_EQ(Mix(3), (std::vector<int>{0, 2000, 0}));
  // Just under DirectSound's lower limit of 100 Hz.
  EXPECT_EQ(slow->SetFrequency(99), DSERR_INVALIDPARAM);
  // Goes back to the rate of the buffer's format, and GetFrequency reports that rate rather than
  // the constant.
  ASSERT_EQ(slow->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(slow->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 11025u);
}

TEST_F(SoundDeviceTest, DuplicatesShareSamplesButNotPositionOrVolume) {
  auto a = Make16({100, 200, 300, 400});
  ASSERT_EQ(a->SetVolume(-2000), DS_OK);
  SoundBuffer* d = nullptr;
  ASSERT_EQ(m_device->DuplicateSoundBuffer(a.get(), &d), DS_OK);
  std::unique_ptr<SoundBuffer> dup(d);
  LONG v = 0;
  ASSERT_EQ(dup->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -2000) << "a duplicate starts with the original's volume";
  // The duplicate is now at full volume while the original stays at a tenth, so the sum below
  // shows whose gain was used on which samples.
  ASSERT_EQ(dup->SetVolume(0), DS_OK);
  EXPECT_EQ(dup->GetBufferBytes(), 8u);

  // Writing into the original changes what the duplicate plays.
  Write(a.get(), Bytes16({1000, 2000, 3000, 4000}));
  // Byte 4 is frame 2. The original adds 3000 and 4000 at a tenth, 300 and 400, while the
  // duplicate starts with 1000 and 2000 in full. Two frames bring the original exactly to its end,
  // so it stops, and leave the duplicate at byte 4.
  ASSERT_EQ(a->SetCurrentPosition(4), DS_OK);
  a->Play(0, 0, 0);
  dup->Play(0, 0, 0);
  EXPECT_EQ(Mix(2), (std::vector<int>{300 + 1000, 400 + 2000}));
  EXPECT_EQ(Status(a.get()), 0u);
  EXPECT_EQ(Position(dup.get()), 4u);
  dup.reset();  // releasing one leaves the other whole
  // The original went back to its start when it ended, so the first sample, 1000, comes out at a
  // tenth. The shared samples must outlive the duplicate for this.
  a->Play(0, 0, 0);
  EXPECT_EQ(Mix(1), std::vector<int>{100});
}

TEST_F(SoundDeviceTest, LostBuffersAreSilentUntilRestoredAndRefilled) {
  auto a = Make(Pcm(1, 22050, 8), {200, 200, 200, 200});
  SoundBuffer* d = nullptr;
  ASSERT_EQ(m_device->DuplicateSoundBuffer(a.get(), &d), DS_OK);
  std::unique_ptr<SoundBuffer> dup(d);
  a->Play(0, 0, DSBPLAY_LOOPING);
  m_device->LoseBuffers();
  // The loss reaches the original and its duplicate alike, and the looping buffer no longer
  // reports that it plays.
  for (SoundBuffer* b : {a.get(), dup.get()}) EXPECT_EQ(Status(b), DSBSTATUS_BUFFERLOST);
  void* p = nullptr;
  DWORD n = 0;
  EXPECT_EQ(a->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(a->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(Mix(1), std::vector<int>{0});

  // The device may hold on to lost buffers for a while.
  m_device->SetRestoreFailures(2);
  EXPECT_EQ(a->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(dup->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(a->Restore(), DS_OK);
  // A restored buffer is stopped, although it was looping when it was lost.
  EXPECT_EQ(Status(a.get()), 0u);
  EXPECT_EQ(Status(dup.get()), DSBSTATUS_BUFFERLOST) << "each buffer is restored on its own";
  EXPECT_EQ(a->Restore(), DS_OK) << "restoring a buffer that is not lost is no failure";
  // The samples were lost: silence (the 8-bit middle value) until written again.
  ASSERT_EQ(a->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n),
            std::vector<uint8_t>(4, 128));
  ASSERT_EQ(a->Unlock(p, n, nullptr, 0), DS_OK);
  // A negative count is not used up by failing tries. The duplicate is still lost here, since its
  // one earlier try failed.
  m_device->SetRestoreFailures(-1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dup->Restore(), DSERR_BUFFERLOST);
}

TEST_F(SoundDeviceTest, LocksWrapRoundTheEnd) {
  auto a = Make16({1, 2, 3, 4});
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // The buffer has 8 bytes, so 4 bytes from byte 6 come in two parts: the last sample through p1
  // and the first one through p2.
  ASSERT_EQ(a->Lock(6, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 2u);
  EXPECT_EQ(n2, 2u);
  int16_t last = 0, first = 0;
  std::memcpy(&last, p1, 2);
  std::memcpy(&first, p2, 2);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(first, 1);
  void* q = nullptr;
  DWORD m = 0;
  EXPECT_EQ(a->Lock(0, 2, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDCALL) << "already locked";
  int16_t v = 40;
  std::memcpy(p1, &v, 2);
  v = 10;
  std::memcpy(p2, &v, 2);
  // Both parts go back in one call. What was written through p1 is now sample 3 and what was
  // written through p2 is sample 0.
  ASSERT_EQ(a->Unlock(p1, n1, p2, n2), DS_OK);
  EXPECT_EQ(a->Unlock(p1, n1, p2, n2), DSERR_INVALIDCALL);
  a->Play(0, 0, 0);
  EXPECT_EQ(Mix(4), (std::vector<int>{10, 2, 3, 40}));
  // Tried after the unlock, because a lock still held would be refused with another error. Offsets
  // run from 0 to 7, and a length may not exceed the 8 bytes of the buffer.
  EXPECT_EQ(a->Lock(8, 2, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(a->Lock(0, 10, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(a->SetCurrentPosition(8), DSERR_INVALIDPARAM);
}

TEST_F(SoundDeviceTest, CreationChecksTheDescriptionAndFormat) {
  WaveFormat pcm = Pcm(2, 44100, 16);
  // Each bad format differs from a plain PCM one in a single respect, so a refusal can be put down
  // to it.
  WaveFormat adpcm = pcm;
  adpcm.wFormatTag = 2;
  WaveFormat deep = Pcm(1, 22050, 24);
  WaveFormat fast = Pcm(1, 400000, 8);
  WaveFormat badAlign = pcm;
  // Two channels of 16 bits need 4 bytes a frame.
  badAlign.nBlockAlign = 3;
  struct Case {
    const char* name;
    DWORD size, flags, bytes;
    const WaveFormat* format;
    HRESULT expected;
  } cases[] = {
      {"good", kSoundBufferDescSize, 0, 400, &pcm, DS_OK},
      {"description size", 20, 0, 400, &pcm, DSERR_INVALIDPARAM},
      {"no format", kSoundBufferDescSize, 0, 400, nullptr, DSERR_INVALIDPARAM},
      {"no bytes", kSoundBufferDescSize, 0, 0, &pcm, DSERR_INVALIDPARAM},
      {"one frame", kSoundBufferDescSize, 0, DSBSIZE_MIN, &pcm, DS_OK},
      {"too large", kSoundBufferDescSize, 0, DSBSIZE_MAX + 1, &pcm, DSERR_INVALIDPARAM},
      {"compressed", kSoundBufferDescSize, 0, 400, &adpcm, DSERR_BADFORMAT},
      {"24 bit", kSoundBufferDescSize, 0, 400, &deep, DSERR_BADFORMAT},
      {"rate", kSoundBufferDescSize, 0, 400, &fast, DSERR_BADFORMAT},
      {"block align", kSoundBufferDescSize, 0, 400, &badAlign, DSERR_BADFORMAT},
      {"primary with bytes", kSoundBufferDescSize, DSBCAPS_PRIMARYBUFFER, 400, nullptr,
       DSERR_INVALIDPARAM},
      {"primary", kSoundBufferDescSize, DSBCAPS_PRIMARYBUFFER, 0, nullptr, DS_OK},
  };
  for (const Case& c : cases) {
    SoundBufferDesc desc;
    desc.dwSize = c.size;
    desc.dwFlags = c.flags;
    desc.dwBufferBytes = c.bytes;
    desc.lpwfxFormat = c.format;
    // Starts as a pointer that is not null and is not followed, so the check below shows that a
    // refused creation clears it. That also makes the delete harmless after a refusal.
    SoundBuffer* b = reinterpret_cast<SoundBuffer*>(&desc);
    EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &b), c.expected) << c.name;
    EXPECT_EQ(b != nullptr, c.expected == DS_OK) << c.name;
    delete b;
  }
}

TEST_F(SoundDeviceTest, ExtensiblePcmKeepsItsExtraBytes) {
  WaveFormat ext = Pcm(1, 22050, 16);
  ext.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  ext.extra = {16,   0,    4,    0,    0,    0,    0x01, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  // The samples are written low byte first: 0x10, 0x27 is 0x2710, or 10000.
  auto a = Make(ext, {0x10, 0x27, 0x10, 0x27});
  WaveFormat got;
  // The comparison covers the extra bytes as well, so a device that kept just the basic fields
  // would not pass.
  ASSERT_EQ(a->GetFormat(&got), DS_OK);
  EXPECT_EQ(got, ext);
  a->Play(0, 0, 0);
  EXPECT_EQ(Mix(1), std::vector<int>{10000});
  // Any other sub-format is not PCM.
  ext.extra[6] = 2;
  SoundBufferDesc desc;
  desc.dwBufferBytes = 4;
  desc.lpwfxFormat = &ext;
  // The tag and all other fields are those accepted above; the changed byte alone causes the
  // refusal.
  SoundBuffer* b = nullptr;
  EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &b), DSERR_BADFORMAT);
}

TEST_F(SoundDeviceTest, AskedFor3DProcessingPlaysPlainAndSaysSo) {
  WaveFormat f = Pcm(1, 22050, 8);
  SoundBufferDesc desc;
  desc.dwFlags = DSBCAPS_CTRL3D;
  desc.dwBufferBytes = 4;
  desc.lpwfxFormat = &f;
  desc.guid3DAlgorithm.data1 = 0xC2413340;
  SoundBuffer* b = nullptr;
  // This is a success code other than DS_OK: the buffer exists and must be freed. A caller that
  // compares with DS_OK would take it for a failure.
  EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &b), DS_NO_VIRTUALIZATION);
  ASSERT_NE(b, nullptr);
  delete b;
}

TEST_F(SoundDeviceTest, BufferLimitRefusesCreationAndDuplication) {
  // Duplicates count like any other buffer: the original and one duplicate reach the limit of 2,
  // although they share their samples.
  m_device->SetBufferLimit(2);
  auto a = Make16({1, 2});
  SoundBuffer* d = nullptr;
  ASSERT_EQ(m_device->DuplicateSoundBuffer(a.get(), &d), DS_OK);
  std::unique_ptr<SoundBuffer> dup(d);
  SoundBuffer* e = nullptr;
  EXPECT_EQ(m_device->DuplicateSoundBuffer(a.get(), &e), DSERR_OUTOFMEMORY);
  EXPECT_EQ(e, nullptr);
  WaveFormat f = Pcm(1, 22050, 16);
  SoundBufferDesc desc;
  desc.dwBufferBytes = 4;
  desc.lpwfxFormat = &f;
  EXPECT_EQ(m_device->CreateSoundBuffer(&desc, &e), DSERR_OUTOFMEMORY);
  dup.reset();  // releasing one makes room again
  // The same description that was refused a moment ago, so the freed place is what made the
  // difference.
  ASSERT_EQ(m_device->CreateSoundBuffer(&desc, &e), DS_OK);
  delete e;
}

TEST_F(SoundDeviceTest, PrimaryFormatNeedsThePriorityLevel) {
  SoundBufferDesc desc;
  // A primary buffer is created without a size or a format; its format is set later.
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  SoundBuffer* p = nullptr;
  ASSERT_EQ(m_device->CreateSoundBuffer(&desc, &p), DS_OK);
  std::unique_ptr<SoundBuffer> primary(p);
  WaveFormat f = Pcm(2, 44100, 16);
  EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
  // The levels run from 1 to 4. A refused level changes nothing, and the normal level is still too
  // low to set the format.
  EXPECT_EQ(m_device->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(m_device->SetCooperativeLevel(nullptr, 5), DSERR_INVALIDPARAM);
  ASSERT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
  ASSERT_EQ(primary->SetFormat(&f), DS_OK);
  WaveFormat got;
  ASSERT_EQ(primary->GetFormat(&got), DS_OK);
  EXPECT_EQ(got, f);
  // Asked for when the level already suffices, so the error is about the six channels.
  WaveFormat bad = Pcm(6, 44100, 16);
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  // Secondary buffers keep the format they were made with.
  auto a = Make16({1, 2});
  EXPECT_EQ(a->SetFormat(&f), DSERR_INVALIDCALL);
  SoundBuffer* d = nullptr;
  EXPECT_EQ(m_device->DuplicateSoundBuffer(primary.get(), &d), DSERR_INVALIDCALL);
}

TEST(SoundDeviceStartTest, FallsBackToTheDummyDriverAndCanBeMadeToFail) {
  // A machine whose audio driver does not work still gets a device: a silent one.
  SoundDevice* d = nullptr;
  {
    // Declared before the device, so the variable is put back after the device is gone.
    ScopedAudioDriver driver("no-such-driver");
    ASSERT_EQ(SoundDevice::Create(&d), DS_OK);
    std::unique_ptr<SoundDevice> device(d);
    EXPECT_STREQ(device->GetOutputDriver(), "dummy");
  }

  SoundDevice::SetCreateFailure(true);
  int notADevice = 0;
  // Not null beforehand, so the check shows that a failed Create clears the pointer.
  d = reinterpret_cast<SoundDevice*>(&notADevice);
  EXPECT_EQ(SoundDevice::Create(&d), DSERR_GENERIC);
  EXPECT_EQ(d, nullptr);
  // The switch is static; left on, it would make later tests fail to get a device.
  SoundDevice::SetCreateFailure(false);
}

TEST(SoundDeviceStartTest, AnOutputLeftToTheProcessEndMixesNoMore) {
  // Buffers outlive their device; an output that went on mixing after the release would move
  // them on (and read a mixer that is gone once they are freed).
  using namespace std::chrono_literals;
  ScopedAudioDriver driver("dummy");
  SoundDevice* d = nullptr;
  ASSERT_EQ(SoundDevice::Create(&d), DS_OK);
  std::unique_ptr<SoundDevice> device(d);
  ASSERT_STREQ(device->GetOutputDriver(), "dummy");
  const WaveFormat format = Pcm(1, 22050, 16);
  SoundBufferDesc desc;
  desc.dwFlags = 0;
  // 4 * 22050 * 2 = 176400 bytes.
  desc.dwBufferBytes = 4 * 22050 * format.nBlockAlign;  // 4 s: no wrap while the test looks
  desc.lpwfxFormat = &format;
  SoundBuffer* b = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &b), DS_OK);
  std::unique_ptr<SoundBuffer> buffer(b);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto position = [&] {
    DWORD play = 0, write = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    return play;
  };
  // The driver's thread starts in its own time, so the test waits for the first movement, with a
  // limit of 10 s so that a dead thread fails instead of hanging.
  for (auto end = std::chrono::steady_clock::now() + 10s;
       position() == 0 && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(2ms);
  ASSERT_NE(position(), 0u) << "the driver's thread never mixed the buffer";

  // Set just round the release, so that this device alone is let go as at the process's end; later
  // tests release theirs in the usual way.
  SoundDevice::SetEndingWithProcess(true);
  device.reset();
  SoundDevice::SetEndingWithProcess(false);
  // Read after the release, so whatever was mixed up to then is already counted.
  const DWORD released = position();
  // Four of the output's 46 ms periods: a device still mixing moves the buffer in each.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(position(), released);
}
