/*
 * Drives CSoundManager, CSound and CSoundList against the platform sound device, with the output
 * mixed by hand instead of in real time. Wave images built in memory are written to a fresh
 * working folder, loaded through CreateSound, and then checked by buffer contents, play positions
 * or mixed samples. Mixing is what moves a playing buffer forward, so the order of Play and Mix
 * calls determines the expected numbers. Automatic output, the test clock, the device creation
 * failure and registered resources are process-wide, so whatever switches one of them must also
 * switch it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/SoundDevice.h"
#include "sampledata/ToneWave.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"
#include "sound/SoundManager.h"
#include "sound/WaveReader.h"
#include "support/RiffBuilder.h"
#include "support/TempWorkDir.h"

using Bytes = RiffBuilder::Bytes;
using RB = RiffBuilder;

namespace {

int g_window;  // stands for the main window

// The rate equals the one the fixture passes to Init, so one sample of a mono wave becomes one
// output frame and Mix returns the very numbers given here.
Bytes Wave16(const std::vector<int16_t>& samples, WORD channels = 1) {
  return RB::Riff("WAVE", {RB::Chunk("fmt ", RB::Format(1, channels, 22050, 16)),
                           RB::Chunk("data", RB::Samples16(samples))});
}
// 8-bit samples are unsigned, so silence is 128, not 0.
Bytes Wave8(const Bytes& samples) {
  return RB::Riff("WAVE",
                  {RB::Chunk("fmt ", RB::Format(1, 1, 22050, 8)), RB::Chunk("data", samples)});
}

// A started manager whose output the test mixes by hand, in a fresh working folder.
class SoundTest : public WorkDirTest {
 protected:
  // Automatic output goes off before Init, because the exact positions and samples expected below
  // hold only while Mix is the sole consumer of the buffers.
  void SetUp() override {
    plat::SoundDevice::SetAutomaticOutput(false);
    ASSERT_EQ(m_mgr.Init(&g_window, plat::DSSCL_EXCLUSIVE, 2, 22050, 16), S_OK);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use m_pDS
    // without checking it first.
    ASSERT_NE(m_mgr.m_pDS, nullptr);
  }
  // Runs even when a test body stops at a failed assertion, so neither the manual output nor a
  // frozen clock reaches the next test.
  void TearDown() override {
    plat::SoundDevice::SetAutomaticOutput(true);
    plat::ReleaseTestClock();
  }
  // Writes the wave to the working folder and loads it from there. The caller owns the result. It
  // can be null after a failure, which is why callers assert on it before use.
  std::unique_ptr<CSound> Create(const std::string& name, const Bytes& wave, unsigned count = 1,
                                 int id = 7) {
    m_dir.WriteAll(name, RB::ToString(wave));
    CSound* s = nullptr;
    HRESULT hr =
        m_mgr.CreateSound(&s, id, name.c_str(), plat::DSBCAPS_CTRLVOLUME, plat::GUID_NULL, count);
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so the failure is only recorded here.
    EXPECT_EQ(hr, S_OK);
    return std::unique_ptr<CSound>(s);
  }
  // Left channel of the next n output frames.
  std::vector<int> Mix(size_t n) {
    // Init asked for two channels, so each frame takes two interleaved values and the left one
    // sits at the even index.
    std::vector<int16_t> out(2 * n);
    m_mgr.m_pDS->MixOutput(out.data(), n);
    std::vector<int> left;
    for (size_t i = 0; i < n; ++i) left.push_back(out[2 * i]);
    return left;
  }
  // Copies the bytes out before Unlock, since the locked pointer must not be used afterwards. A
  // failed lock leaves p null and n zero and gives an empty result.
  static Bytes Contents(plat::SoundBuffer* b) {
    void* p = nullptr;
    DWORD n = 0;
    EXPECT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER), S_OK);
    Bytes out(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    b->Unlock(p, n, nullptr, 0);
    return out;
  }
  // Positions are in bytes, so a 16-bit mono buffer stands at 10 after five samples.
  static DWORD Position(plat::SoundBuffer* b) {
    DWORD play = 0;
    EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), S_OK);
    return play;
  }
  static bool Playing(plat::SoundBuffer* b) {
    DWORD s = 0;
    b->GetStatus(&s);
    return (s & plat::DSBSTATUS_PLAYING) != 0;
  }

  // Belongs to the fixture, so it outlives the sounds that test bodies hold in local variables.
  CSoundManager m_mgr;
};

}  // namespace

// All steps use one manager, so each Init must cope with the state the previous one left,
// including a refused level.
TEST_F(SoundTest, InitStartsOrFailsAsTheDeviceAllows) {
  // Starting again replaces the device.
  ASSERT_EQ(m_mgr.Init(&g_window, plat::DSSCL_EXCLUSIVE, 2, 22050, 16), S_OK);
  EXPECT_NE(m_mgr.m_pDS, nullptr);
  // A cooperative level the device refuses.
  EXPECT_EQ(m_mgr.Init(&g_window, 0, 2, 22050, 16), E_FAIL);
  // The primary format needs more than the normal level; that failure does not fail Init.
  EXPECT_EQ(m_mgr.Init(&g_window, plat::DSSCL_NORMAL, 2, 22050, 16), S_OK);
  EXPECT_EQ(m_mgr.SetPrimaryFormat(2, 22050, 16), E_FAIL);
  ASSERT_EQ(m_mgr.Init(&g_window, plat::DSSCL_PRIORITY, 2, 22050, 16), S_OK);
  EXPECT_EQ(m_mgr.SetPrimaryFormat(2, 44100, 16), S_OK);
  EXPECT_EQ(m_mgr.SetPrimaryFormat(2, 22050, 12), E_FAIL);
  // No device at all.
  plat::SoundDevice::SetCreateFailure(true);
  EXPECT_EQ(m_mgr.Init(&g_window, plat::DSSCL_EXCLUSIVE, 2, 22050, 16), E_FAIL);
  // Cleared at once, since the switch is static and would make Init fail in the SetUp of the next
  // test.
  plat::SoundDevice::SetCreateFailure(false);
  // The previous successful Init had left a device. A failed one must not keep it.
  EXPECT_EQ(m_mgr.m_pDS, nullptr);
  CSound* s = nullptr;
  // The file is valid and present, so the error below can only come from the missing device.
  m_dir.WriteAll("a.wav", RB::ToString(Wave16({1, 2})));
  EXPECT_EQ(m_mgr.CreateSound(&s, 1, "a.wav", 0, plat::GUID_NULL, 1), CO_E_NOTINITIALIZED);
  EXPECT_EQ(m_mgr.SetPrimaryFormat(2, 22050, 16), CO_E_NOTINITIALIZED);
  // Releasing a manager that holds no device must do no harm.
  m_mgr.Release();
  EXPECT_EQ(m_mgr.m_pDS, nullptr);
}

TEST_F(SoundTest, CreatedSoundPlaysTheWave) {
  m_dir.WriteAll("Sounds/Hit.wav", RB::ToString(Wave16({100, -200, 300, -400})));
  CSound* pSound = nullptr;
  // The path differs from the written one in case and separator and must still find the file.
  ASSERT_EQ(m_mgr.CreateSound(&pSound, 42, "sounds\\HIT.WAV", plat::DSBCAPS_CTRLVOLUME,
                              plat::GUID_NULL, 3),
            S_OK);
  std::unique_ptr<CSound> s(pSound);
  EXPECT_EQ(s->GetSoundID(), 42);
  EXPECT_EQ(s->GetBufferCount(), 3u);
  // Four samples of two bytes each.
  EXPECT_EQ(s->m_dwBufferSize, 8u);
  ASSERT_NE(s->GetBuffer(2), nullptr);
  EXPECT_EQ(s->GetBuffer(3), nullptr);
  EXPECT_EQ(s->GetBuffer(0)->GetFlags(), plat::DSBCAPS_CTRLVOLUME);
  // Every duplicate holds the wave.
  for (unsigned i = 0; i < 3; ++i)
    EXPECT_EQ(Contents(s->GetBuffer(i)), RB::Samples16({100, -200, 300, -400}));
  EXPECT_FALSE(s->IsPlaying());
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_TRUE(s->IsPlaying());
  // One frame more than the wave holds: the fifth is silent, and by then the sound has stopped by
  // itself.
  EXPECT_EQ(Mix(5), (std::vector<int>{100, -200, 300, -400, 0}));
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundTest, CreateSoundRefusesWhatItCannotMake) {
  m_dir.WriteAll("good.wav", RB::ToString(Wave16({1, 2, 3})));
  m_dir.WriteAll("broken.wav", "RIFF\x04\0\0\0WAVE");
  Bytes extra = {1, 2};
  // The reader accepts a compressed format that carries its extra bytes, so this row gets past
  // loading and the device's own error code must come back instead of E_FAIL.
  m_dir.WriteAll("adpcm.wav", RB::ToString(RB::Riff(
                                  "WAVE", {RB::Chunk("fmt ", RB::Format(2, 1, 22050, 4, &extra)),
                                           RB::Chunk("data", Bytes(8, 0))})));
  struct Case {
    const char* name;
    // False passes a null result pointer to CreateSound.
    bool out;
    const char* path;
    unsigned count;
    HRESULT expected;
  } cases[] = {
      {"no out", false, "good.wav", 1, E_INVALIDARG},
      {"no path", true, nullptr, 1, E_INVALIDARG},
      {"no buffers", true, "good.wav", 0, E_INVALIDARG},
      {"missing file", true, "missing.wav", 1, E_FAIL},
      {"broken file", true, "broken.wav", 1, E_FAIL},
      {"format the device cannot play", true, "adpcm.wav", 1, plat::DSERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    CSound* s = nullptr;
    EXPECT_EQ(m_mgr.CreateSound(c.out ? &s : nullptr, 1, c.path, 0, plat::GUID_NULL, c.count),
              c.expected)
        << c.name;
    EXPECT_EQ(s, nullptr) << c.name;
  }
}

TEST_F(SoundTest, FailedDuplicationReleasesWhatWasMade) {
  m_dir.WriteAll("good.wav", RB::ToString(Wave16({1, 2, 3})));
  // With room for four buffers, the request for five fails on the last duplicate, and the device's
  // error is passed on unchanged.
  m_mgr.m_pDS->SetBufferLimit(4);
  CSound* s = nullptr;
  EXPECT_EQ(m_mgr.CreateSound(&s, 1, "good.wav", 0, plat::GUID_NULL, 5), plat::DSERR_OUTOFMEMORY);
  EXPECT_EQ(s, nullptr);
  // The four buffers made before the failure were released again: four fit.
  ASSERT_EQ(m_mgr.CreateSound(&s, 1, "good.wav", 0, plat::GUID_NULL, 4), S_OK);
  delete s;
}

// Success here is a code other than S_OK. A caller that compares with S_OK would take this for a
// failure and lose the sound it has been given.
TEST_F(SoundTest, A3DAlgorithmTheDeviceLacksStillMakesTheSound) {
  m_dir.WriteAll("good.wav", RB::ToString(Wave16({1, 2, 3})));
  plat::Guid algorithm;
  algorithm.data1 = 0xC241333F;
  CSound* s = nullptr;
  ASSERT_EQ(m_mgr.CreateSound(&s, 1, "good.wav", plat::DSBCAPS_CTRL3D, algorithm, 2),
            plat::DS_NO_VIRTUALIZATION);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetBufferCount(), 2u);
  delete s;
}

TEST_F(SoundTest, NonPcmFormatKeepsItsExtraBytesInTheBuffer) {
  // The extensible record: PCM samples described by 22 extra bytes.
  Bytes extra = {16,   0,    4,    0,    0,    0,    0x01, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  Bytes fmt = RB::Format(0xFFFE, 1, 22050, 16, &extra);
  auto s =
      Create("ext.wav",
             RB::Riff("WAVE", {RB::Chunk("fmt ", fmt), RB::Chunk("data", RB::Samples16({5, 6}))}));
  ASSERT_NE(s, nullptr);
  plat::WaveFormat f;
  ASSERT_EQ(s->GetBuffer(0)->GetFormat(&f), S_OK);
  EXPECT_EQ(f.wFormatTag, 0xFFFE);
  EXPECT_EQ(f.extra, extra);
}

// No file has this name, so the reader turns to the resources.
TEST_F(SoundTest, SoundFromAWavResource) {
  Bytes wave = Wave8({10, 20, 30, 40});
  plat::RegisterResource("IDR_BELL", "WAV", wave.data(), wave.size());
  CSound* s = nullptr;
  ASSERT_EQ(m_mgr.CreateSound(&s, 3, "IDR_BELL", 0, plat::GUID_NULL, 1), S_OK);
  std::unique_ptr<CSound> sound(s);
  plat::UnregisterResource("IDR_BELL", "WAV");
  EXPECT_EQ(Contents(s->GetBuffer(0)), Bytes({10, 20, 30, 40}));
  // The reader keeps its own copy: a refill after the resource is gone still has the wave.
  ASSERT_EQ(s->FillBuffer(s->GetBuffer(0), true), S_OK);
  EXPECT_EQ(Contents(s->GetBuffer(0)), Bytes({10, 20, 30, 40}));
}

// Padding is silence, which is 128 for 8-bit and 0 for 16-bit samples. Repeating restarts the wave
// until the buffer is full and cuts the last copy: 3 + 3 + 2 bytes fill 8, and 4 + 4 + 2 fill 10.
TEST_F(SoundTest, BuffersLongerThanTheWaveArePaddedOrRepeated) {
  struct Case {
    WORD bits;
    Bytes wave;
    Bytes padded;
    Bytes repeated;
  } cases[] = {
      {8, Wave8({1, 2, 3}), {1, 2, 3, 128, 128, 128, 128, 128}, {1, 2, 3, 1, 2, 3, 1, 2}},
      {16,
       Wave16({0x0201, 0x0403}),
       {1, 2, 3, 4, 0, 0, 0, 0, 0, 0},
       {1, 2, 3, 4, 1, 2, 3, 4, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    m_dir.WriteAll("w.wav", RB::ToString(c.wave));
    // The parts are put together by hand because CreateSound makes the buffer exactly as long as
    // the wave.
    auto reader = std::make_unique<CWaveReader>();
    ASSERT_EQ(reader->Open("w.wav"), S_OK);
    plat::SoundBufferDesc desc;
    desc.dwBufferBytes = static_cast<DWORD>(c.padded.size());
    desc.lpwfxFormat = reader->GetFormat();
    plat::SoundBuffer* b = nullptr;
    ASSERT_EQ(m_mgr.m_pDS->CreateSoundBuffer(&desc, &b), S_OK);
    // Garbage first, so that the padding is seen to be written.
    void* p = nullptr;
    DWORD n = 0;
    b->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER);
    std::memset(p, 0x55, n);
    b->Unlock(p, n, nullptr, 0);
    std::vector<std::unique_ptr<plat::SoundBuffer>> buffers;
    buffers.emplace_back(b);
    // The sound takes over both the buffers and the reader. The plain pointer b stays usable only
    // while s lives.
    CSound s(std::move(buffers), desc.dwBufferBytes, std::move(reader), 1);
    // No FillBuffer call has been made yet, so the constructor itself must have filled the buffer,
    // without repeating the wave.
    EXPECT_EQ(Contents(b), c.padded);
    ASSERT_EQ(s.FillBuffer(b, true), S_OK);
    EXPECT_EQ(Contents(b), c.repeated);
    EXPECT_EQ(s.FillBuffer(nullptr, false), CO_E_NOTINITIALIZED);
  }
}

TEST_F(SoundTest, PlayPercentOfTheFirstBuffer) {
  // A hundred bytes, so that a byte position reads directly as a percentage.
  auto s = Create("100.wav", Wave8(Bytes(100, 128)), 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetPlayPercent(), 0u);
  ASSERT_EQ(s->GetBuffer(0)->SetCurrentPosition(99), S_OK);
  EXPECT_EQ(s->GetPlayPercent(), 99u);
  ASSERT_EQ(s->GetBuffer(0)->SetCurrentPosition(50), S_OK);
  ASSERT_EQ(s->GetBuffer(1)->SetCurrentPosition(90), S_OK);
  EXPECT_EQ(s->GetPlayPercent(), 50u) << "only the first buffer counts";
  ASSERT_EQ(s->Reset(), S_OK);
  EXPECT_EQ(Position(s->GetBuffer(1)), 0u);
  EXPECT_EQ(s->GetPlayPercent(), 0u);
}

// At the last byte the product is 42,999,999 x 100 = 4,299,999,900. In 32 bits it would wrap to
// 5,032,604, and dividing by the size would give 0 instead of 99.
TEST_F(SoundTest, PlayPercentOfALongTrackDoesNotOverflow) {
  // Over 42,949,673 bytes, position x 100 no longer fits in 32 bits.
  const DWORD size = 43000000;
  // One byte is enough, since the constructor pads the rest of the buffer.
  m_dir.WriteAll("w.wav", RB::ToString(Wave8({1})));
  auto reader = std::make_unique<CWaveReader>();
  ASSERT_EQ(reader->Open("w.wav"), S_OK);
  plat::SoundBufferDesc desc;
  desc.dwBufferBytes = size;
  desc.lpwfxFormat = reader->GetFormat();
  plat::SoundBuffer* b = nullptr;
  ASSERT_EQ(m_mgr.m_pDS->CreateSoundBuffer(&desc, &b), S_OK);
  std::vector<std::unique_ptr<plat::SoundBuffer>> buffers;
  buffers.emplace_back(b);
  CSound s(std::move(buffers), size, std::move(reader), 1);
  ASSERT_EQ(b->SetCurrentPosition(size - 1), S_OK);
  EXPECT_EQ(s.GetPlayPercent(), 99u);
}

TEST_F(SoundTest, PlayUsesAFreeBufferThenAnyPlayingOne) {
  auto s = Create("w.wav", Wave16({1, 2, 3, 4, 5, 6, 7, 8}), 2);
  ASSERT_NE(s, nullptr);
  plat::SoundBuffer* b0 = s->GetBuffer(0);
  plat::SoundBuffer* b1 = s->GetBuffer(1);
  ASSERT_EQ(s->Play(0, plat::DSBPLAY_LOOPING), S_OK);
  EXPECT_TRUE(Playing(b0));
  EXPECT_FALSE(Playing(b1));
  Mix(3);
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_TRUE(Playing(b1));
  // Both buffers sound together and their samples add up: the first goes on from its fourth sample
  // while the second begins. Afterwards the first stands at five samples, or byte 10, and the
  // second at two samples, or byte 4.
  EXPECT_EQ(Mix(2), (std::vector<int>{4 + 1, 5 + 2}));
  // Both busy: one of them is played again and goes on where it is.
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_TRUE(Playing(b0));
  EXPECT_TRUE(Playing(b1));
  EXPECT_EQ(Position(b0), 10u);
  EXPECT_EQ(Position(b1), 4u);
  ASSERT_EQ(s->Stop(), S_OK);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Position(b0), 10u) << "stopping keeps the position";
}

// With its only buffer busy, Play does not start the sound over: samples 3 and 4 follow, not 1 and
// 2.
TEST_F(SoundTest, PlayingAOneBufferSoundAgainGoesOn) {
  auto s = Create("w.wav", Wave16({1, 2, 3, 4, 5, 6}));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_EQ(Mix(2), (std::vector<int>{1, 2}));
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_EQ(Mix(2), (std::vector<int>{3, 4}));
}

TEST_F(SoundTest, PlayRestoresRefillsAndRewindsALostSound) {
  auto s = Create("w.wav", Wave16({10, 20, 30, 40}), 2);
  ASSERT_NE(s, nullptr);
  s->Play(0, plat::DSBPLAY_LOOPING);
  Mix(1);
  // Starts as true to show that the call writes false when there is nothing to restore.
  bool restored = true;
  EXPECT_EQ(s->RestoreBuffer(s->GetBuffer(0), &restored), S_FALSE);
  EXPECT_FALSE(restored);
  EXPECT_EQ(s->RestoreBuffer(nullptr, &restored), CO_E_NOTINITIALIZED);

  m_mgr.m_pDS->LoseBuffers();
  EXPECT_FALSE(s->IsPlaying());
  ASSERT_EQ(s->Play(0, plat::DSBPLAY_LOOPING), S_OK);
  // Five frames of a looping four-sample wave leave the first buffer one sample in, so the rewind
  // checked next is a real change.
  EXPECT_EQ(Mix(5), (std::vector<int>{10, 20, 30, 40, 10}));
  // The duplicate is still lost: playing it restores and refills it and rewinds every buffer.
  plat::SoundBuffer* b0 = s->GetBuffer(0);
  plat::SoundBuffer* b1 = s->GetBuffer(1);
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_TRUE(Playing(b1));
  EXPECT_EQ(Position(b0), 0u);
  // Without the rewind of the first buffer, these sums would be 20 + 10 and 30 + 20.
  EXPECT_EQ(Mix(2), (std::vector<int>{10 + 10, 20 + 20}));
}

TEST_F(SoundTest, RestoreGivesUpOnABufferThatStaysLost) {
  auto s = Create("w.wav", Wave16({10, 20}));
  ASSERT_NE(s, nullptr);
  // With the clock held, time moves only through the waits inside RestoreBuffer, which makes them
  // countable.
  plat::SetTestClock(1000);
  m_mgr.m_pDS->LoseBuffers();
  // Lost for three attempts: the first round waits once, the second round succeeds.
  m_mgr.m_pDS->SetRestoreFailures(3);
  bool restored = false;
  EXPECT_EQ(s->RestoreBuffer(s->GetBuffer(0), &restored), S_OK);
  EXPECT_TRUE(restored);
  EXPECT_EQ(plat::GetTime(), 1020u) << "10 ms after each refusal of a round's first attempt";

  // Lost for good: a bounded number of rounds, then the failure.
  m_mgr.m_pDS->LoseBuffers();
  m_mgr.m_pDS->SetRestoreFailures(-1);
  plat::SetTestClock(1000);
  EXPECT_EQ(s->RestoreBuffer(s->GetBuffer(0), &restored), plat::DSERR_BUFFERLOST);
  EXPECT_FALSE(restored);
  // Five waits of 10 ms, so it gives up after five rounds.
  EXPECT_EQ(plat::GetTime(), 1050u);
  EXPECT_EQ(s->Play(0, 0), E_FAIL);
  EXPECT_EQ(s->FillBuffer(s->GetBuffer(0), false), E_FAIL);
  EXPECT_FALSE(s->IsPlaying());
  m_mgr.m_pDS->SetRestoreFailures(0);
  // A failed Play does not spoil the sound: once the device gives buffers back, the same object
  // restores and refills itself.
  ASSERT_EQ(s->Play(0, 0), S_OK);
  EXPECT_EQ(Mix(2), (std::vector<int>{10, 20}));
}

TEST_F(SoundTest, SoundListFindsByIdAndOwnsItsSounds) {
  auto list = std::make_unique<CSoundList>();
  // Holds the same pointers as the first list. It must be emptied without deleting before it goes
  // away, or the sounds would be deleted twice.
  CSoundList borrowed;
  for (int id : {5, 6, 5}) {
    CSound* s = Create("w.wav", Wave16({1, 2}), 1, id).release();
    ASSERT_NE(s, nullptr);
    list->AddTail(s);
    borrowed.AddTail(s);
  }
  CSound* first = list->GetFirst();
  // Two sounds share ID 5, and the one added first is found.
  EXPECT_EQ(list->FindByID(5), first);
  EXPECT_EQ(list->FindByID(6)->GetSoundID(), 6);
  EXPECT_EQ(list->FindByID(7), nullptr);
  EXPECT_EQ(list->GetCount(), 3);
  // Taking a sound out leaves it to the caller.
  ASSERT_TRUE(list->Remove(first));
  EXPECT_FALSE(list->Remove(first));
  EXPECT_NE(list->FindByID(5), first);
  delete first;
  borrowed.Remove(first);
  // The second list only refers to the sounds: it lets go without deleting.
  borrowed.RemoveAll(false);
  EXPECT_TRUE(borrowed.IsEmpty());
  EXPECT_EQ(list->FindByID(6)->GetSoundID(), 6);
  list.reset();  // deletes the other two (the sanitizer build sees a leak or a double delete)
  CSoundList empty;
  EXPECT_EQ(empty.GetFirst(), nullptr);
  EXPECT_EQ(empty.FindByID(5), nullptr);
}
