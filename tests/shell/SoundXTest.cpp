/*
 * Tests the sound object CSoundX with wave files written on the spot and a device whose output is
 * mixed by hand. A fixture starts the object; a test loads tones under ids, plays or requests
 * them, moves time on with Mix, and reads volume and position back from the buffers. Volumes go in
 * on a scale up to 10000 and come back as that figure minus 10000, so 9000 reads as -1000 and
 * silence as -10000. The battle, position and music fixtures build on the first by adding loaded
 * kinds, map cells with a camera, or play lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "engine3d/Vector3f.h"
#include "foundation/math/RandStream.h"
#include "platform/FileSystem.h"
#include "platform/SoundDevice.h"
#include "sampledata/SoundFiles.h"
#include "sampledata/ToneWave.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"
#include "sound/Sound.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

int g_window;  // stands for the main window

// 100 ms at the output rate: 2205 frames of 16-bit mono, 4410 bytes. One output frame moves a
// buffer on by one sample.
constexpr size_t kToneFrames = 2205;

// A started sound object whose output the test mixes by hand, in a fresh working folder with
// the log open and the Brask build's flags.
class SoundXTest : public ShellTest {
 protected:
  // Automatic output goes off before Init so that play positions move by Mix alone; the exact
  // percentages and positions checked below depend on it.
  void SetUp() override {
    ShellTest::SetUp();
    plat::SoundDevice::SetAutomaticOutput(false);
    ASSERT_EQ(m_sx.Init(&g_window, true), S_OK);
  }
  void TearDown() override {
    m_sx.FreeAllSounds();
    plat::SoundDevice::SetAutomaticOutput(true);
    ShellTest::TearDown();
  }

  // Hands the path back so that a call can stand inside NewSound or SetAt.
  static std::string WriteTone(const std::string& path, double frequency = 440.0) {
    sampledata::ToneSpec tone;
    tone.frequency = frequency;
    tone.milliseconds = 100;
    EXPECT_TRUE(sampledata::WriteToneWave(path, tone)) << path;
    return path;
  }
  // A 100 ms tone loaded under the id.
  CSound* Load(int id) {
    std::string path = WriteTone("s" + std::to_string(id) + ".wav", 200.0 + id);
    CSound* s = m_sx.NewSound(path.c_str(), id);
    EXPECT_NE(s, nullptr) << id;
    return s;
  }
  void Mix(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    m_sx.m_pDS->MixOutput(out.data(), frames);
  }
  plat::SoundBuffer* Buffer(int id) {
    CSound* s = m_sx.FindSound(id);
    return s ? s->GetBuffer(0) : nullptr;
  }
  LONG Volume(int id) {
    // 1 lies above the loudest volume a buffer reports, 0, so a failed read cannot pass for a real
    // one.
    LONG v = 1;
    plat::SoundBuffer* b = Buffer(id);
    EXPECT_TRUE(b && b->GetVolume(&v) == S_OK) << id;
    return v;
  }
  bool Playing(int id) {
    CSound* s = m_sx.FindSound(id);
    return s && s->IsPlaying();
  }
  DWORD Position(int id) {
    DWORD play = 0;
    plat::SoundBuffer* b = Buffer(id);
    EXPECT_TRUE(b && b->GetCurrentPosition(&play, nullptr) == S_OK) << id;
    return play;
  }
  // The default point names no place, so the sound starts even when no cells are set up; a real
  // point is looked up in the cell map and can make Play fail.
  bool PlayNow(int id, int volume = SOUNDX_CURRENT_VOLUME, int flags = 0,
               CPoint2i pt = CPoint2i()) {
    return m_sx.Play(id, flags, volume, SOUNDX_CENTRE_PAN, pt);
  }

  CSoundX m_sx;
};

TEST(SoundXIds, ClassesOfIds) {
  struct Case {
    int id;
    bool music, looping, kept;
    // The index into the per-kind arrays such as m_aryRequests, or -1 for an id that is no battle
    // kind.
    int kind;
  };
  // The ids sit on both sides of changes of class: 52, for one, is a looping effect between the
  // music ids 51 and 53, and the music ends at 152. Kinds follow from the id: id - 1 for 1 to 14,
  // id - 18 for 32 to 36.
  const Case cases[] = {
      {0, false, false, true, -1},    {1, false, true, true, 0},     {14, false, true, true, 13},
      {15, false, false, true, -1},   {17, false, false, true, -1},  {18, false, false, false, -1},
      {19, false, false, true, -1},   {31, false, false, true, -1},  {32, false, true, false, 14},
      {34, false, true, false, 16},   {35, false, true, true, 17},   {36, false, true, true, 18},
      {37, false, false, true, -1},   {38, false, false, true, -1},  {39, true, true, false, -1},
      {40, true, false, false, -1},   {44, true, false, false, -1},  {45, true, true, false, -1},
      {48, true, true, false, -1},    {49, true, false, false, -1},  {51, true, false, false, -1},
      {52, false, true, false, -1},   {53, true, false, false, -1},  {152, true, false, false, -1},
      {153, false, false, false, -1}, {-1, false, false, false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSoundX::IsMusicID(c.id), c.music) << c.id;
    EXPECT_EQ(CSoundX::IsLoopingID(c.id), c.looping) << c.id;
    EXPECT_EQ(CSoundX::IsKeptID(c.id), c.kept) << c.id;
    EXPECT_EQ(CSoundX::GetBattleKindIndex(c.id), c.kind) << c.id;
  }
}

// The results fit 8000 + 200 * level: level 5 gives 9000 and 10 gives 10000. Levels outside 1 to
// 10 are pulled in, so music level 0 still gives 8200 and effects level 11 no more than 10000.
TEST(SoundXIds, LevelsToVolumes) {
  EXPECT_EQ(EffectsLevelToVolume(1), 8200);
  EXPECT_EQ(EffectsLevelToVolume(5), 9000);
  EXPECT_EQ(MusicLevelToVolume(10), 10000);
  EXPECT_EQ(MusicLevelToVolume(0), 8200);
  EXPECT_EQ(EffectsLevelToVolume(11), 10000);
}

TEST_F(SoundXTest, InitDecidesWhetherThereIsSound) {
  EXPECT_TRUE(m_sx.m_bSoundAvailable && m_sx.m_bEffectsOn && m_sx.m_bMusicOn);
  EXPECT_EQ(m_sx.m_hWnd, &g_window);
  EXPECT_EQ(m_sx.m_nPlayList, 4);
  EXPECT_EQ(m_sx.m_nEffectsVolume, 10000);

  CSoundX quiet;
  EXPECT_EQ(quiet.Init(&g_window, false), S_OK);
  EXPECT_FALSE(quiet.m_bSoundAvailable || quiet.m_bEffectsOn || quiet.m_bMusicOn);
  // Without a device nothing loads and nothing plays.
  EXPECT_EQ(quiet.NewSound(WriteTone("q.wav").c_str(), 19), nullptr);
  EXPECT_EQ(NewLog(), "CSoundX::NewSound - error creating sound q.wav\n");
  EXPECT_FALSE(quiet.Play(19, 0, 10000, 10000, CPoint2i()));
  quiet.SetVolumes(100, 100, 200);
  EXPECT_EQ(quiet.m_nEffectsVolume, 10000);
  EXPECT_EQ(quiet.m_nMusicVolume, 10000);
  EXPECT_TRUE(quiet.RequestBattleSound(9, CPoint2i()));
  quiet.UpdateBattleSounds();
  EXPECT_EQ(quiet.m_aryRequests[8], 1) << "no update without sound";

  // The failure switch belongs to the device class and would hit the Init of later tests too, so
  // it is put back straight after the one call it is meant for.
  plat::SoundDevice::SetCreateFailure(true);
  CSoundX broken;
  EXPECT_EQ(broken.Init(&g_window, true), E_FAIL);
  plat::SoundDevice::SetCreateFailure(false);
  EXPECT_FALSE(broken.m_bSoundAvailable || broken.m_bEffectsOn || broken.m_bMusicOn);
}

TEST_F(SoundXTest, NewSoundLoadsOnceAndFailsWithTheLogLine) {
  CSound* s = Load(19);
  EXPECT_EQ(s->GetSoundID(), 19);
  EXPECT_EQ(s->GetBufferCount(), 1u);
  // DirectSound refuses SetVolume on a buffer made without this flag, so the volume checks of the
  // other tests rest on it.
  EXPECT_EQ(s->GetBuffer(0)->GetFlags() & plat::DSBCAPS_CTRLVOLUME, plat::DSBCAPS_CTRLVOLUME);
  // Loading the id again (a screen that opens again) keeps the one sound.
  EXPECT_EQ(m_sx.NewSound("s19.wav", 19), s);
  EXPECT_EQ(m_sx.m_listSounds.GetCount(), 1);
  // Another wave under the same id is a new sound in the list (which owns it); the id still
  // finds the first.
  CSound* other = m_sx.NewSound(WriteTone("other19.wav").c_str(), 19);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, s);
  EXPECT_EQ(other->GetSoundID(), 19);
  EXPECT_EQ(m_sx.m_listSounds.GetCount(), 2);
  EXPECT_EQ(m_sx.m_listSounds.m_lstSounds.back(), other);
  EXPECT_EQ(m_sx.FindSound(19), s);
  // Id and file name together decide whether a sound is already loaded: the same pair gives back
  // the second sound, though FindSound by id alone answers with the first.
  EXPECT_EQ(m_sx.NewSound("other19.wav", 19), other);
  EXPECT_EQ(m_sx.m_listSounds.GetCount(), 2);

  EXPECT_EQ(m_sx.NewSound("missing.wav", 20), nullptr);
  EXPECT_EQ(m_sx.NewSound(nullptr, 21), nullptr);
  EXPECT_EQ(NewLog(),
            "CSoundX::NewSound - error creating sound missing.wav\n"
            "CSoundX::NewSound - error creating sound \n");
  EXPECT_EQ(m_sx.m_listSounds.GetCount(), 2);
}

TEST_F(SoundXTest, PathsOfAnyLengthLoad) {
  // Three folders of 120 characters: a path far beyond 260 characters.
  std::string dir =
      std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(120, 'c');
  ASSERT_TRUE(plat::CreateDirectories(dir.c_str()));
  std::string path = WriteTone(dir + "/long.wav");
  ASSERT_GT(path.size(), 360u);
  ASSERT_NE(m_sx.NewSound(path.c_str(), 40), nullptr);
  EXPECT_TRUE(PlayNow(40));
  // A music track under such a path plays through the play list too.
  m_sx.m_mapMusicFiles.SetAt(53, path.c_str());
  // UpdateMusic starts nothing while the general list is empty, so the track goes in there as well
  // as in list 0, from which it is played.
  m_sx.m_listGeneralMusic.AddTail(53);
  m_sx.m_aryPlayLists[0].AddTail(53);
  m_sx.UpdateMusic(0);
  EXPECT_TRUE(Playing(53));
  EXPECT_EQ(NewLog(), "");
}

TEST_F(SoundXTest, PlayUsesTheVolumeOfTheIdsClass) {
  Load(45);  // music
  Load(19);  // effect
  m_sx.m_nMusicVolume = 9000;
  m_sx.m_nEffectsVolume = 8000;
  struct Case {
    int id, volume;
    LONG expected;
  };
  // 10000 asks for the level of the id's class, so 45 gets 9000 and 19 gets 8000. Another figure
  // is taken as it stands: 5000 gives -5000, with no scaling by the effects volume.
  const Case cases[] = {{45, 10000, -1000}, {19, 10000, -2000}, {19, 5000, -5000}, {45, 0, -10000}};
  for (const Case& c : cases) {
    // Still playing at 8000, sound 19 would ignore the quieter 5000 of the next case. Both ids
    // survive the stop, 45 as looping and 19 as kept, so FindByID finds them.
    m_sx.StopSound(c.id, false);
    m_sx.m_listSounds.FindByID(c.id)->Reset();
    EXPECT_TRUE(PlayNow(c.id, c.volume)) << c.id;
    EXPECT_EQ(Volume(c.id), c.expected) << c.id << " " << c.volume;
    EXPECT_TRUE(Playing(c.id));
  }
}

TEST_F(SoundXTest, ASwitchedOffClassStartsSilent) {
  Load(45);
  Load(19);
  m_sx.SetSoundEffectsOn(false);
  EXPECT_TRUE(PlayNow(19));
  EXPECT_EQ(Volume(19), -10000);
  EXPECT_TRUE(Playing(19)) << "it still starts";
  EXPECT_TRUE(PlayNow(45));
  EXPECT_EQ(Volume(45), 0);

  m_sx.StopSound(19, false);
  m_sx.StopSound(45, false);
  m_sx.SetSoundEffectsOn(true);
  m_sx.SetMusicOn(false);
  EXPECT_TRUE(PlayNow(19));
  EXPECT_EQ(Volume(19), 0);
  EXPECT_TRUE(PlayNow(45));
  EXPECT_EQ(Volume(45), -10000);
  EXPECT_TRUE(Playing(45));
}

TEST_F(SoundXTest, PlayingAnUnknownIdOrARefusedVolumeIsLogged) {
  EXPECT_FALSE(PlayNow(77));
  EXPECT_EQ(NewLog(), "CSoundX::Play - unable to find sound #77\n");
  Load(19);
  // Above full volume the buffer refuses it; the sound starts all the same.
  EXPECT_TRUE(PlayNow(19, 20000));
  EXPECT_EQ(NewLog(), "Error setting buffer (ID:19) volume: DSERR_INVALIDPARAM\n");
  EXPECT_TRUE(Playing(19));
}

TEST_F(SoundXTest, PlayingAPlayingSoundRefreshesOnlyWhenLouderOrNearItsEnd) {
  Load(19);
  m_sx.m_nEffectsVolume = 8000;
  ASSERT_TRUE(PlayNow(19));
  // 1103 of 2205 frames is 50.02 percent; 1102 would be 49.98 and fall short of 50.
  Mix(kToneFrames / 2 + 1);  // 50 percent
  const DWORD half = Position(19);
  ASSERT_EQ(m_sx.FindSound(19)->GetPlayPercent(), 50u);

  // As loud or quieter: left as it is.
  EXPECT_TRUE(PlayNow(19, 8000));
  EXPECT_TRUE(PlayNow(19, 3000));
  EXPECT_EQ(Position(19), half);
  EXPECT_EQ(Volume(19), -2000);

  // Louder: starts over at the new volume.
  EXPECT_TRUE(PlayNow(19, 9000));
  EXPECT_EQ(Position(19), 0u);
  EXPECT_EQ(Volume(19), -1000);
  EXPECT_TRUE(Playing(19));

  // Past 86 percent even a quieter request starts it over.
  Mix(kToneFrames * 9 / 10 + 1);
  ASSERT_EQ(m_sx.FindSound(19)->GetPlayPercent(), 90u);
  EXPECT_TRUE(PlayNow(19, 1000));
  EXPECT_EQ(Position(19), 0u);
  EXPECT_EQ(Volume(19), -9000);
}

TEST_F(SoundXTest, ARestartedOneShotSoundIsHeardToItsEnd) {
  Load(18);  // neither looping nor kept
  ASSERT_TRUE(PlayNow(18, 5000));
  // 1102 frames leave it just under half way, short of the 86 percent that would restart it
  // anyway, so the restart below comes from the louder 9000 alone.
  Mix(kToneFrames / 2);
  ASSERT_TRUE(PlayNow(18, 9000));  // louder: restarts
  ASSERT_NE(m_sx.FindSound(18), nullptr) << "restarting must not release the sound";
  EXPECT_TRUE(Playing(18));
  // It is heard from its start: the mix carries its tone.
  std::vector<int16_t> out(2 * 200);
  m_sx.m_pDS->MixOutput(out.data(), 200);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t v) { return v != 0; }));
  Mix(kToneFrames);
  EXPECT_FALSE(Playing(18));
  // Stopping releases it, as for every one-shot sound.
  m_sx.StopSound(18, false);
  EXPECT_EQ(m_sx.FindSound(18), nullptr);
}

TEST_F(SoundXTest, ALoopingSoundAskedAgainGoesOn) {
  Load(9);
  ASSERT_TRUE(PlayNow(9, 10000, plat::DSBPLAY_LOOPING));
  // 1984 frames is more than 89 percent, where a sound without the looping flag would be
  // restarted; a looping one keeps its place, so its loop is not broken.
  Mix(kToneFrames * 9 / 10);
  const DWORD pos = Position(9);
  EXPECT_TRUE(PlayNow(9, 10000, plat::DSBPLAY_LOOPING));
  EXPECT_EQ(Position(9), pos);
  Mix(kToneFrames);
  EXPECT_TRUE(Playing(9));
}

TEST_F(SoundXTest, StopSoundReleasesOneShotsAndKeepsKeptAndLoopingIds) {
  struct Case {
    int id;
    bool release, staysLoaded;
  };
  // 18 and 40 are neither looping nor kept and go with a plain stop. 19 stays as kept, 52 as
  // looping, 1 as both; with release true, 19 and 1 go as well.
  const Case cases[] = {{18, false, false}, {19, false, true}, {1, false, true},  {52, false, true},
                        {40, false, false}, {18, true, false}, {19, true, false}, {1, true, false}};
  for (const Case& c : cases) {
    // 19 and 1 are still loaded when their second case comes round, whereas 18 was released and
    // has to be loaded again.
    if (!m_sx.FindSound(c.id)) Load(c.id);
    ASSERT_TRUE(PlayNow(c.id));
    m_sx.StopSound(c.id, c.release);
    EXPECT_EQ(m_sx.FindSound(c.id) != nullptr, c.staysLoaded) << c.id << " " << c.release;
    EXPECT_FALSE(Playing(c.id));
  }
  m_sx.StopSound(99, true);  // no such sound: nothing happens
  EXPECT_EQ(NewLog(), "");
}

// The options record's switches and volumes applied the way start-up applies them.
TEST_F(SoundXTest, TheOptionsVolumesAndSwitchesApplyToSoundsPlayedById) {
  COptionsInfo options;
  options.m_nSoundEffectsVolume = EffectsLevelToVolume(5);  // 9000
  options.m_nMusicVolume = MusicLevelToVolume(1);           // 8200
  struct Case {
    bool effectsOn, musicOn;
    LONG effect, music;
  };
  const Case cases[] = {
      {true, true, -1000, -1800},
      {false, true, -10000, -1800},
      {true, false, -1000, -10000},
      {false, false, -10000, -10000},
  };
  for (const Case& c : cases) {
    options.m_bSoundEffectsOn = c.effectsOn;
    options.m_bMusicOn = c.musicOn;
    CSoundX sx;
    ASSERT_EQ(sx.Init(&g_window, true), S_OK);
    sx.SetSoundEffectsOn(options.m_bSoundEffectsOn);
    sx.SetMusicOn(options.m_bMusicOn);
    // The arguments are the new effects volume, the previous one and the music volume. Passing the
    // same effects figure twice makes the scaling a factor of one.
    sx.SetVolumes(options.m_nSoundEffectsVolume, options.m_nSoundEffectsVolume,
                  options.m_nMusicVolume);
    EXPECT_EQ(sx.m_nEffectsVolume, 9000);
    EXPECT_EQ(sx.m_nMusicVolume, 8200);
    ASSERT_NE(sx.NewSound(WriteTone("fx.wav").c_str(), 19), nullptr);
    ASSERT_NE(sx.NewSound(WriteTone("music.wav").c_str(), 43), nullptr);
    EXPECT_TRUE(sx.Play(19, 0, 10000, 10000, CPoint2i()));
    EXPECT_TRUE(sx.Play(43, 1, 10000, 10000, CPoint2i()));
    LONG effect = 1, music = 1;
    sx.FindSound(19)->GetBuffer(0)->GetVolume(&effect);
    sx.FindSound(43)->GetBuffer(0)->GetVolume(&music);
    EXPECT_EQ(effect, c.effect) << c.effectsOn << c.musicOn;
    EXPECT_EQ(music, c.music) << c.effectsOn << c.musicOn;
  }
}

TEST_F(SoundXTest, SetVolumesRelevelsPlayingSounds) {
  Load(43);  // music
  Load(19);  // effect
  Load(52);  // looping, but no battle kind
  Load(20);  // effect, not playing
  m_sx.m_nEffectsVolume = 8000;
  ASSERT_TRUE(PlayNow(43));
  ASSERT_TRUE(PlayNow(19));  // -2000
  ASSERT_TRUE(PlayNow(52, 10000, plat::DSBPLAY_LOOPING));
  // Moves 52 off its start, so that the position of 0 checked below shows a rewind.
  Mix(100);
  // Music takes its new volume as it is, 6000. An effect keeps its own share: 19 plays at 8000,
  // and 8000 * 4000 / 8000 is 4000, read back as -6000.
  m_sx.SetVolumes(4000, 8000, 6000);
  EXPECT_EQ(m_sx.m_nEffectsVolume, 4000);
  EXPECT_EQ(m_sx.m_nMusicVolume, 6000);
  EXPECT_EQ(Volume(43), -4000);
  EXPECT_EQ(Volume(19), -6000) << "scaled from the previous effects volume";
  EXPECT_EQ(Volume(20), 0) << "not playing: untouched";
  // The looping id 52 has no share in the battle mix: it stops and rewinds.
  EXPECT_FALSE(Playing(52));
  EXPECT_EQ(Position(52), 0u);
  EXPECT_EQ(Volume(52), -10000);

  // Without a previous volume the new one is taken as it is.
  m_sx.SetVolumes(7000, 0, 6000);
  EXPECT_EQ(Volume(19), -3000);
}

TEST_F(SoundXTest, SwitchesSilencePlayingSoundsAndKeepTheVolumes) {
  Load(43);
  Load(19);
  // The starting levels are -1000 for the effect and -2000 for the music. The stored volumes
  // outlast the switches, and a class switched on again returns to them.
  m_sx.SetVolumes(9000, 9000, 8000);
  ASSERT_TRUE(PlayNow(43, 10000, plat::DSBPLAY_LOOPING));
  ASSERT_TRUE(PlayNow(19, 10000, plat::DSBPLAY_LOOPING));
  m_sx.SetMusicOn(false);
  EXPECT_EQ(Volume(43), -10000);
  EXPECT_EQ(Volume(19), -1000);
  EXPECT_EQ(m_sx.m_nMusicVolume, 8000);
  m_sx.SetSoundEffectsOn(false);
  EXPECT_EQ(Volume(19), -10000);
  EXPECT_EQ(Volume(43), -10000) << "switching the effects off keeps the music off";
  EXPECT_EQ(m_sx.m_nEffectsVolume, 9000);
  // Effects back on while the music stays off.
  m_sx.SetSoundEffectsOn(true);
  EXPECT_EQ(Volume(19), -1000);
  EXPECT_EQ(Volume(43), -10000);
  EXPECT_EQ(m_sx.m_nMusicVolume, 8000);
  m_sx.SetMusicOn(true);
  EXPECT_EQ(Volume(43), -2000);
  EXPECT_EQ(Volume(19), -1000);
  // Music back on while the effects are off.
  m_sx.SetSoundEffectsOn(false);
  m_sx.SetMusicOn(false);
  m_sx.SetMusicOn(true);
  EXPECT_EQ(Volume(43), -2000);
  EXPECT_EQ(Volume(19), -10000);
  EXPECT_EQ(m_sx.m_nEffectsVolume, 9000);
}

// With every battle kind loaded.
class SoundXBattleTest : public SoundXTest {
 protected:
  // One wave serves under all nineteen ids: the id is part of what tells sounds apart, so each
  // gets a CSound of its own, whose volume can be read separately.
  void SetUp() override {
    SoundXTest::SetUp();
    WriteTone("kind.wav");
    for (int id : kKinds) ASSERT_NE(m_sx.NewSound("kind.wav", id), nullptr);
  }
  // Buffer volumes of the kinds 1..8 after a frame's update.
  std::vector<LONG> Frame(std::initializer_list<int> ids = {1, 2, 3, 4, 5, 6, 7, 8}) {
    m_sx.UpdateBattleSounds();
    std::vector<LONG> v;
    for (int id : ids) v.push_back(Volume(id));
    return v;
  }
  static constexpr int kKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                   11, 12, 13, 14, 32, 33, 34, 35, 36};
};

TEST_F(SoundXBattleTest, ArrowRequestsFillTheFourVariantsInTheIdsOrder) {
  using V = std::vector<LONG>;
  const LONG S = -10000;
  // Each request for id 1 takes the next free kind, 1, 2, 3, then 4, so three requests leave 4
  // silent. A fifth finds no kind left and changes nothing.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m_sx.RequestBattleSound(1, CPoint2i()));
  EXPECT_EQ(Frame({1, 2, 3, 4}), (V{0, 0, 0, S}));
  EXPECT_TRUE(Playing(1) && Playing(2) && Playing(3));
  for (int i = 0; i < 4; ++i) m_sx.RequestBattleSound(1, CPoint2i());
  EXPECT_EQ(Frame({1, 2, 3, 4}), (V{0, 0, 0, 0}));
  for (int i = 0; i < 5; ++i) m_sx.RequestBattleSound(1, CPoint2i());
  EXPECT_EQ(Frame({1, 2, 3, 4}), (V{0, 0, 0, 0}));
  EXPECT_EQ(m_sx.m_aryRequests[0], 0) << "every arrow request is forgotten after the frame";
  // Two of id 4 reach kinds 4 and 1 only.
  m_sx.RequestBattleSound(4, CPoint2i());
  m_sx.RequestBattleSound(4, CPoint2i());
  EXPECT_EQ(Frame({1, 2, 3, 4}), (V{0, S, S, 0}));
  // A frame without requests silences them; the loops run on at no volume.
  EXPECT_EQ(Frame({1, 2, 3, 4}), (V{S, S, S, S}));
  EXPECT_TRUE(Playing(1));
}

TEST_F(SoundXBattleTest, AGunVolleyRingsOnForTenFrames) {
  const LONG S = -10000;
  // One request sets the slot to 10 rather than adding one to a count. The volume is full for five
  // frames, -500 for five more, and silent in the eleventh.
  EXPECT_TRUE(m_sx.RequestBattleSound(5, CPoint2i()));
  std::vector<LONG> kind5;
  for (int f = 0; f < 11; ++f) kind5.push_back(Frame({5, 6})[0]);
  EXPECT_EQ(kind5, (std::vector<LONG>{0, 0, 0, 0, 0, -500, -500, -500, -500, -500, S}));
  EXPECT_EQ(Volume(6), S);
  // Shared slots: the next volleys go to the first free kind of the id's order.
  m_sx.RequestBattleSound(7, CPoint2i());
  m_sx.RequestBattleSound(7, CPoint2i());
  m_sx.RequestBattleSound(7, CPoint2i());
  EXPECT_EQ(m_sx.m_aryRequests[6], 10);
  EXPECT_EQ(m_sx.m_aryRequests[5], 10);
  EXPECT_EQ(m_sx.m_aryRequests[4], 0) << "id 7 uses kinds 7 and 6 only";
}

TEST_F(SoundXBattleTest, HeldKindsNeedFewerRequests) {
  // Plays one frame with the given number of requests for id 11. The count starts again each
  // frame: if 11 and then 8 added up, 19 would be enough to be heard.
  auto frameOf11 = [&](int requests) {
    for (int i = 0; i < requests; ++i) m_sx.RequestBattleSound(11, CPoint2i());
    return Frame({11})[0];
  };
  EXPECT_EQ(frameOf11(8), -10000) << "silent before";
  EXPECT_EQ(frameOf11(11), -500);
  EXPECT_EQ(frameOf11(8), -10000) << "audible for only one frame";
  // Two audible frames in a row are what let the following 8 suffice; after a single one, 8 was
  // still too few.
  EXPECT_EQ(frameOf11(11), -500);
  EXPECT_EQ(frameOf11(11), -500);
  EXPECT_EQ(frameOf11(8), -500) << "audible for more than one frame";
  EXPECT_EQ(frameOf11(5), -10000);
}

TEST_F(SoundXBattleTest, KindPercentagesByRequestCount) {
  // At 10000 the result shows the kind's percentage alone: -500 is 95 percent, -1200 is 88.
  m_sx.m_nEffectsVolume = 10000;
  struct Case {
    int id, requests;
    bool held;
    LONG expected;
  };
  // More requests reach louder steps, and a held kind lasts below the count that started it. Id 14
  // starts at 26 with -1200, while 25 is too few; it has -800 at 51 and full level at 201. Once
  // held it goes on at 19 and falls silent at 18.
  const Case cases[] = {
      {32, 1, false, 0},       {35, 1, false, -2000},  {36, 0, false, -10000},
      {9, 9, false, 0},        {9, 3, false, -500},    {9, 2, false, -10000},
      {9, 1, true, -500},      {10, 26, false, 0},     {10, 16, false, -200},
      {10, 11, false, -500},   {10, 7, true, -500},    {10, 6, true, -10000},
      {11, 31, false, 0},      {11, 24, false, -200},  {11, 16, false, -300},
      {12, 101, false, 0},     {12, 51, false, -400},  {13, 26, false, -800},
      {13, 16, false, -1200},  {13, 11, true, -1200},  {13, 10, true, -10000},
      {14, 201, false, 0},     {14, 76, false, -400},  {14, 51, false, -800},
      {14, 26, false, -1200},  {14, 19, true, -1200},  {14, 18, true, -10000},
      {14, 25, false, -10000}, {20, 5, false, -10000},
  };
  for (const Case& c : cases) {
    // Id 20 has index -1, which must not be used on the arrays; its state goes to slot 0, and the
    // expected silence comes from the id.
    const int k = std::max(0, CSoundX::GetBattleKindIndex(c.id));
    // The state is written straight into the arrays instead of being built up over frames; held
    // stands for a kind audible for two frames.
    m_sx.m_aryRequests[k] = c.requests;
    m_sx.m_aryAudible[k] = c.held;
    m_sx.m_aryStateFrames[k] = c.held ? 2 : 1;
    EXPECT_EQ(m_sx.GetBattleSoundVolume(c.id), c.expected) << c.id << " " << c.requests;
  }
  m_sx.m_bEffectsOn = false;
  m_sx.m_aryRequests[0] = 1;
  EXPECT_EQ(m_sx.GetBattleSoundVolume(1), -10000);
}

TEST_F(SoundXBattleTest, AMissingKindIsLoggedAndTheOthersGoOn) {
  m_sx.StopSound(13, true);
  m_sx.RequestBattleSound(14, CPoint2i());
  // 31 requests in all, above the 26 that id 14 needs to start and below the 51 of a louder step.
  for (int i = 0; i < 30; ++i) m_sx.RequestBattleSound(14, CPoint2i());
  m_sx.UpdateBattleSounds();
  EXPECT_EQ(NewLog(), "Could not find sound (id:13)\n");
  EXPECT_EQ(Volume(14), -1200);
  EXPECT_FALSE(m_sx.RequestBattleSound(20, CPoint2i()));
  EXPECT_FALSE(m_sx.RequestBattleSound(0, CPoint2i()));
}

// One cell of 500 x 500 at the field's corner, its ground at height 100.
class SoundXPositionTest : public SoundXBattleTest {
 protected:
  void SetUp() override {
    SoundXBattleTest::SetUp();
    m_sx.m_mapCellRects[0] = CRect2i(0, 0, 500, 500);
    m_sx.m_mapCellHeights[0] = 100.0f;
    // Cell 1 shares the edge x = 500 with cell 0, so a point on it lies in both. Cell 2 serves as
    // the distant source, and no ground height is entered for it.
    m_sx.m_mapCellRects[1] = CRect2i(500, 0, 1000, 500);
    m_sx.m_mapCellHeights[1] = 100.0f;
    m_sx.m_mapCellRects[2] = CRect2i(20000, 0, 20500, 500);
    Load(19);
  }
  // m_sx holds a plain pointer to this eye; FreeAllSounds in TearDown clears it before the
  // fixture's members go.
  CVector3f m_eye;
};

TEST_F(SoundXPositionTest, BattleSoundsFollowTheCameraDistance) {
  m_sx.m_pCamera = &m_eye;
  ASSERT_TRUE(m_sx.m_ptCameraOffset.IsUnset());
  struct Case {
    float distance;
    LONG expected;
  };
  // Straight above the centre of cell 0: the distance is the height above its ground.
  const Case cases[] = {{175, 0},      {1000, 0},     {1001, -400},  {1500, -400}, {2000, -800},
                        {2500, -1200}, {3000, -1600}, {3001, -2000}, {8000, -2000}};
  // Up to 1000 the level is full; then every further 500 costs 400, with the upper bound still in
  // the nearer step, until it stays at -2000 beyond 3000.
  for (const Case& c : cases) {
    m_eye.Set(250, 100 + c.distance, 250);
    m_sx.StopSound(19, false);
    // The point (10, 10) only picks the cell; the distance is measured to its centre. From the
    // point itself an eye 1000 up would be about 1056 away and no longer at full level.
    EXPECT_TRUE(PlayNow(19, 10000, 0, CPoint2i(10, 10))) << c.distance;
    EXPECT_EQ(Volume(19), c.expected) << c.distance;
    // A battle kind at the same place follows the camera the same way.
    m_sx.RequestBattleSound(1, CPoint2i(10, 10));
    m_sx.UpdateBattleSounds();
    EXPECT_EQ(Volume(1), c.expected) << c.distance;
  }
}

TEST_F(SoundXPositionTest, TheNearestSourceCountsAndTheReferencePointShiftsTheCamera) {
  m_sx.m_pCamera = &m_eye;
  // Sources in cells 2 (far) and 0 (near): the nearer one sets the level.
  EXPECT_TRUE(m_sx.AddSoundSource(19, CPoint2i(20100, 100)));
  EXPECT_TRUE(m_sx.AddSoundSource(19, CPoint2i(0, 0)));
  // (500, 500) is on the edge of cells 0 and 1; the first one found is 0, which is already in the
  // list.
  EXPECT_TRUE(m_sx.AddSoundSource(19, CPoint2i(500, 500))) << "edges are inclusive";
  EXPECT_EQ(m_sx.m_mapSoundSources[19].m_lstValues, (std::list<int32_t>{2, 0}))
      << "the first cell holding the point, each cell once";
  m_eye.Set(250, 600, 250);
  EXPECT_FLOAT_EQ(m_sx.GetDistanceFactor(19), 1.0f);
  // The reference point is taken off the eye's x and z.
  m_sx.m_ptCameraOffset = CPoint2i(-20000, 0);
  EXPECT_FLOAT_EQ(m_sx.GetDistanceFactor(19), 1.0f) << "now over cell 2";
  // At x 10250 the eye is 10000 from either centre, so the lowest factor, 0.8, applies.
  m_sx.m_ptCameraOffset = CPoint2i(-10000, 0);
  EXPECT_FLOAT_EQ(m_sx.GetDistanceFactor(19), 0.8f);
  // A source cell without a rectangle ends the scan.
  m_sx.m_ptCameraOffset.SetUnset();
  // Cell 7 has no rectangle, so the scan stops before cell 0 and only cell 2, 20000 away, counts.
  // Had 0 been reached, the factor would be 1.
  m_sx.m_mapSoundSources[19].m_lstValues = {2, 7, 0};
  EXPECT_FLOAT_EQ(m_sx.GetDistanceFactor(19), 0.8f);
  // No camera or no sources: full level.
  m_sx.m_pCamera = nullptr;
  EXPECT_FLOAT_EQ(m_sx.GetDistanceFactor(19), 1.0f);
  m_sx.m_pCamera = &m_eye;
  EXPECT_FLOAT_EQ(m_sx.GetDistanceFactor(18), 1.0f);
}

TEST_F(SoundXPositionTest, APointInNoCellPlaysAndCountsNothing) {
  // Cell 1 ends at y 500, so (600, 600) is outside all three cells. A refused point also leaves no
  // empty source entry behind.
  EXPECT_FALSE(PlayNow(19, 10000, 0, CPoint2i(600, 600)));
  EXPECT_FALSE(Playing(19));
  EXPECT_FALSE(m_sx.RequestBattleSound(1, CPoint2i(-1, 0)));
  EXPECT_EQ(m_sx.m_aryRequests[0], 0);
  EXPECT_TRUE(m_sx.m_mapSoundSources.empty());
}

TEST_F(SoundXPositionTest, AKindFallingSilentForgetsItsSources) {
  m_sx.RequestBattleSound(1, CPoint2i(100, 100));
  m_sx.UpdateBattleSounds();
  EXPECT_EQ(Volume(1), 0);
  EXPECT_EQ(m_sx.m_mapSoundSources[1].GetCount(), 1);
  // No request came in this frame, so kind 1 goes silent and drops its cells. Kept, they would go
  // on counting as near sources for a later request from somewhere else.
  m_sx.UpdateBattleSounds();
  EXPECT_EQ(Volume(1), -10000);
  EXPECT_TRUE(m_sx.m_mapSoundSources[1].IsEmpty());
}

TEST_F(SoundXPositionTest, WeatherFollowsTheCameraHeight) {
  struct Case {
    float height;
    LONG rising, falling;
  };
  // Ids 32 and 34 grow louder as the eye rises, 33 fades. The height is the eye's y itself, with
  // the ground's 100 not taken off. At 3500 the eye is 3400 above cell 0, which would cost kind 1
  // 2000, yet 32 plays at full level: distance does not count here.
  const Case cases[] = {{175, -1500, 0},   {500, -1500, 0},     {501, -1300, -300},
                        {800, -900, -700}, {1000, -500, -1100}, {1100, -300, -1300},
                        {1101, 0, -1500},  {3500, 0, -1500}};
  m_sx.m_pCamera = &m_eye;
  for (const Case& c : cases) {
    m_eye.Set(250, c.height, 250);
    for (int id : {32, 33, 34}) m_sx.RequestBattleSound(id, CPoint2i(10, 10));
    m_sx.UpdateBattleSounds();
    EXPECT_EQ(Volume(32), c.rising) << c.height;
    EXPECT_EQ(Volume(34), c.rising) << c.height;
    EXPECT_EQ(Volume(33), c.falling) << c.height;
  }
  m_sx.m_pCamera = nullptr;
  EXPECT_FLOAT_EQ(m_sx.GetHeightFactor(33), 1.0f);
}

// The expected order of a shuffle: positions drawn on the looks' stream (1) from the same seed.
std::vector<int> Shuffled(std::vector<int> pool) {
  std::vector<int> out;
  while (!pool.empty()) {
    // Positions count from 1, hence the - 1 on each use. Even the last track, drawn from 1 to 1,
    // costs a draw, which keeps this in step with ShuffleMusic.
    int pos = RandomInt(1, static_cast<int>(pool.size()), 1, __FILE__, __LINE__);
    // Track numbers become sound ids by adding 52: track 11 is id 63.
    out.push_back(52 + pool[static_cast<size_t>(pos - 1)]);
    pool.erase(pool.begin() + (pos - 1));
  }
  return out;
}
std::vector<int> Values(const CIntList& list) {
  return std::vector<int>(list.m_lstValues.begin(), list.m_lstValues.end());
}

// Only a process with a sound object shuffles, so the shuffle leaves the battle's streams (0 and
// 2) and the draw count that peers compare alone.
TEST_F(SoundXTest, MusicIsShuffledOnTheLooksStream) {
  const uint32_t kSeed = 4711;
  SeedRandomStream(0, 17);
  SeedRandomStream(1, kSeed);
  SeedRandomStream(2, 23);
  // With the Brask build's flags, mode 0 fills the general list and mode 1 the five play lists.
  m_sx.ShuffleMusic(0);
  m_sx.ShuffleMusic(1);
  EXPECT_EQ(GetRandomDrawCount(), 0);
  EXPECT_EQ(GetRandomStream(0).GetState(), 17u);
  EXPECT_EQ(GetRandomStream(2).GetState(), 23u);
  const uint32_t stateAfter = GetRandomStream(1).GetState();
  EXPECT_NE(stateAfter, kSeed);

  // The same seed is played again through Shuffled. Its calls must come in the order in which the
  // lists were filled, since each takes up the stream where the last one left it.
  SeedRandomStream(1, kSeed);
  std::vector<int> all(15);
  for (int i = 0; i < 15; ++i) all[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(Values(m_sx.m_listGeneralMusic), Shuffled(all));
  EXPECT_EQ(Values(m_sx.m_aryPlayLists[0]), Shuffled({1, 15, 7, 10}));
  EXPECT_EQ(Values(m_sx.m_aryPlayLists[1]), Shuffled({12, 13, 5, 6, 14, 9, 4, 3, 2}));
  EXPECT_EQ(Values(m_sx.m_aryPlayLists[2]), (std::vector<int>{63}));
  // List 2 holds a single track, whose order needs no check, but its draw has to be taken before
  // the next shuffled list is compared.
  Shuffled({11});
  EXPECT_EQ(Values(m_sx.m_aryPlayLists[3]), (std::vector<int>{60}));
  Shuffled({8});
  EXPECT_EQ(Values(m_sx.m_aryPlayLists[4]), Shuffled(all));
  EXPECT_EQ(GetRandomStream(1).GetState(), stateAfter);

  std::vector<int> list4 = Values(m_sx.m_aryPlayLists[4]);
  std::sort(list4.begin(), list4.end());
  for (int i = 0; i < 15; ++i) EXPECT_EQ(list4[static_cast<size_t>(i)], 53 + i);

  // Shuffling again appends.
  m_sx.ShuffleMusic(1);
  EXPECT_EQ(m_sx.m_aryPlayLists[2].GetCount(), 2);
}

TEST_F(SoundXTest, MusicShufflingByVariantAndMode) {
  struct Case {
    EGameVariant variant;
    bool moodLists;
  };
  const Case cases[] = {{EGameVariant::Brask, true},
                        {EGameVariant::Ulvo, true},
                        {EGameVariant::Pemra, true},
                        {EGameVariant::Ozul, false},
                        {EGameVariant::Irda, false}};
  for (const Case& c : cases) {
    SetVariant(c.variant);
    // Shuffling appends, so the lists are emptied before each variant is counted.
    m_sx.FreeAllSounds();
    SeedRandomStream(1, 99);
    m_sx.ShuffleMusic(1);
    EXPECT_EQ(m_sx.m_listGeneralMusic.GetCount(), c.moodLists ? 0 : 15);
    EXPECT_EQ(m_sx.m_aryPlayLists[4].GetCount(), c.moodLists ? 15 : 0);
    const uint32_t after = GetRandomStream(1).GetState();
    CRandStream expected;  // one draw per track
    expected.Seed(99);
    // With mood lists the draws are 4 + 9 + 1 + 1 + 15 = 30, one for each entry of the five lists;
    // otherwise 15 for the general list.
    for (int i = 0; i < (c.moodLists ? 30 : 15); ++i) expected.Next();
    EXPECT_EQ(after, expected.GetState());
    m_sx.ShuffleMusic(2);
    m_sx.ShuffleMusic(-1);
    EXPECT_EQ(GetRandomStream(1).GetState(), after) << "other modes draw nothing";
  }
}

// Tracks 53, 54 (list 0) and 55 (list 2) with their files.
class SoundXMusicTest : public SoundXTest {
 protected:
  void SetUp() override {
    SoundXTest::SetUp();
    // Just the paths are entered here; a sound is loaded when UpdateMusic comes to its track, so
    // the list of sounds starts out empty.
    for (int id : {53, 54, 55})
      m_sx.m_mapMusicFiles.SetAt(id, WriteTone("track" + std::to_string(id) + ".wav").c_str());
    m_sx.m_listGeneralMusic.AddTail(53);
    m_sx.m_aryPlayLists[0].m_lstValues = {53, 54};
    m_sx.m_aryPlayLists[2].m_lstValues = {55};
  }
  // The track that plays (0 for none).
  int Current() {
    for (CSound* s : m_sx.m_listSounds.m_lstSounds)
      if (s->IsPlaying()) return s->GetSoundID();
    return 0;
  }
  void Finish() { Mix(kToneFrames + 10); }
};

TEST_F(SoundXMusicTest, TracksPlayOneAfterAnotherAndWrapRound) {
  m_sx.m_nMusicVolume = 9000;
  m_sx.UpdateMusic(0);
  EXPECT_EQ(Current(), 53);
  // The position names the next track, so it is already 1 while the first one plays.
  EXPECT_EQ(m_sx.m_nPlayListPos, 1);
  EXPECT_EQ(Volume(53), -1000);
  m_sx.UpdateMusic(0);
  EXPECT_EQ(m_sx.m_nPlayListPos, 1) << "still playing";
  Finish();
  m_sx.UpdateMusic(0);
  EXPECT_EQ(Current(), 54);
  EXPECT_EQ(m_sx.FindSound(53), nullptr) << "a finished track is released";
  Finish();
  // Position 2 is past the end of the two-track list, so playing starts over at 0, and 53 is
  // loaded a second time after its release.
  m_sx.UpdateMusic(0);
  EXPECT_EQ(Current(), 53);
  EXPECT_EQ(m_sx.m_nPlayListPos, 1);
  EXPECT_EQ(m_sx.m_listSounds.GetCount(), 1);
}

TEST_F(SoundXMusicTest, AChangeOfListWaitsForTheCurrentTrack) {
  m_sx.UpdateMusic(0);
  // 53 is still playing, so the wish for list 2 is not stored: m_nPlayList stays 0, and the caller
  // has to ask again once the track has ended.
  m_sx.UpdateMusic(2);
  EXPECT_EQ(Current(), 53);
  EXPECT_EQ(m_sx.m_nPlayList, 0);
  Finish();
  m_sx.UpdateMusic(2);
  EXPECT_EQ(Current(), 55);
  EXPECT_EQ(m_sx.m_nPlayList, 2);
  EXPECT_EQ(m_sx.m_nPlayListPos, 1);
}

TEST_F(SoundXMusicTest, HoldingTheLastTrackReplaysIt) {
  m_sx.m_bHoldLastTrack = 1;
  m_sx.UpdateMusic(2);
  EXPECT_EQ(Current(), 55);
  for (int i = 0; i < 3; ++i) {
    Finish();
    m_sx.UpdateMusic(2);
    EXPECT_EQ(Current(), 55);
    EXPECT_EQ(m_sx.m_nPlayListPos, 1);
  }
}

TEST_F(SoundXMusicTest, NothingPlaysWithoutGeneralMusicOrAFile) {
  // List 0 still has 53 and 54 with files, yet the empty general list keeps it quiet and the
  // position at 0.
  m_sx.m_listGeneralMusic.RemoveAll();
  m_sx.UpdateMusic(0);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(m_sx.m_nPlayListPos, 0);

  m_sx.m_listGeneralMusic.AddTail(60);
  m_sx.m_aryPlayLists[1].m_lstValues = {66, 55};  // no file for 66
  // 66 uses up its turn: the position moves on although nothing starts, and the next call reaches
  // 55. No line is logged for it.
  m_sx.UpdateMusic(1);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(m_sx.m_nPlayListPos, 1);
  m_sx.UpdateMusic(1);
  EXPECT_EQ(Current(), 55);
  // An empty list and a list number out of range play nothing.
  Finish();
  // List 3 is taken over although it is empty. 5 is beyond the five lists 0 to 4 and leaves
  // m_nPlayList at 3.
  m_sx.UpdateMusic(3);
  m_sx.UpdateMusic(3);
  m_sx.UpdateMusic(5);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(m_sx.m_nPlayList, 3);
  EXPECT_EQ(NewLog(), "");
}

TEST_F(SoundXMusicTest, FreeAllSoundsForgetsTheBattle) {
  CVector3f eye;
  m_sx.m_pCamera = &eye;
  m_sx.m_mapCellRects[0] = CRect2i(0, 0, 500, 500);
  m_sx.m_mapCellHeights[0] = 1.0f;
  m_sx.AddSoundSource(1, CPoint2i(1, 1));
  m_sx.RequestBattleSound(9, CPoint2i());
  m_sx.UpdateMusic(0);
  m_sx.m_bHoldLastTrack = 1;
  // This also clears the camera pointer, which must not outlive the local eye.
  m_sx.FreeAllSounds();
  EXPECT_TRUE(m_sx.m_listSounds.IsEmpty());
  EXPECT_TRUE(m_sx.m_mapCellRects.empty() && m_sx.m_mapCellHeights.empty() &&
              m_sx.m_mapSoundSources.empty() && m_sx.m_mapMusicFiles.m_mapValues.empty());
  EXPECT_TRUE(m_sx.m_listGeneralMusic.IsEmpty() && m_sx.m_aryPlayLists[0].IsEmpty() &&
              m_sx.m_aryPlayLists[2].IsEmpty());
  EXPECT_EQ(m_sx.m_pCamera, nullptr);
  // What the next battle takes over.
  EXPECT_EQ(m_sx.m_aryRequests[8], 1);
  EXPECT_EQ(m_sx.m_nPlayListPos, 1);
  EXPECT_EQ(m_sx.m_nPlayList, 0);
  EXPECT_EQ(m_sx.m_bHoldLastTrack, 1);
}

// The sample data set holds every sound the battle loads and every music track, and they load
// through the sound object without a complaint.
TEST_F(SoundXTest, TheSampleSoundsLoad) {
  CopySampleSet(m_dir.Path());
  // Sound id -> data-file id as the battle loads them; wind, rain and snow take one of five.
  const std::vector<std::pair<int, int>> fixed = {
      {0, 7052},  {1, 7042},  {2, 7043},  {3, 7044},  {4, 7045},  {5, 7039},
      {6, 7038},  {7, 7041},  {8, 7040},  {9, 7046},  {10, 7047}, {11, 7048},
      {12, 7049}, {13, 7050}, {14, 7051}, {15, 7062}, {16, 7063}, {17, 7064},
      {24, 7054}, {25, 7055}, {26, 7056}, {27, 7057}, {28, 7058}, {29, 7059},
      {30, 7060}, {31, 7061}, {35, 7080}, {36, 7081}, {37, 7083}, {38, 7082}};
  // The weather ids have five files each: 32 from 7065, 33 from 7070, 34 from 7075. Emptying the
  // list first keeps the count at 30 fixed sounds + 3.
  for (int weather = 0; weather < 5; ++weather) {
    m_sx.FreeAllSounds();
    for (auto [sound, file] : fixed) EXPECT_NE(m_sx.NewSoundFromFileID(file, sound), nullptr);
    EXPECT_NE(m_sx.NewSoundFromFileID(7065 + weather, 32), nullptr);
    EXPECT_NE(m_sx.NewSoundFromFileID(7070 + weather, 33), nullptr);
    EXPECT_NE(m_sx.NewSoundFromFileID(7075 + weather, 34), nullptr);
    EXPECT_EQ(m_sx.m_listSounds.GetCount(), 33);
  }
  EXPECT_TRUE(PlayNow(24));
  // Three requests are the fewest that start id 9 from silence, at -500.
  for (int i = 0; i < 3; ++i) m_sx.RequestBattleSound(9, CPoint2i());
  m_sx.UpdateBattleSounds();
  EXPECT_EQ(Volume(9), -500);
  EXPECT_TRUE(Playing(9));
  // Every id its own tone.
  EXPECT_NE(m_dir.ReadAll("Brask/sound/bttl/effects/bttl_sfx_ArrowMultiple.wav"),
            m_dir.ReadAll("Brask/sound/bttl/effects/bttl_sfx_ArrowSingle.wav"));

  for (bool low : {false, true}) {
    m_sx.FreeAllSounds();
    // Track t is sound id 52 + t, so the nine tracks take the ids 53 to 61, once from the normal
    // set and once from the low one.
    for (int t = 1; t <= sampledata::kBattleMusicTracks; ++t)
      m_sx.m_mapMusicFiles.SetAt(52 + t, sampledata::BattleMusicPath(t, low).c_str());
    for (const auto& [id, path] : m_sx.m_mapMusicFiles.m_mapValues)
      EXPECT_NE(m_sx.NewSound(path.c_str(), id), nullptr) << path;
    EXPECT_EQ(m_sx.m_listSounds.GetCount(), 9);
  }
  EXPECT_EQ(sampledata::BattleMusicPath(3, true),
            "Brask\\sound\\bttl\\music\\bttl_bkgnd_track_low_3.wav");
  EXPECT_EQ(NewLog(), "");

  uintmax_t total = 0;
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path() + "/Brask/sound"))
    if (entry.is_regular_file()) total += entry.file_size();
  EXPECT_LT(total, 2u * 1024 * 1024);
}

}  // namespace
