#include "sampledata/SoundFiles.h"

#include <cstdio>

#include "platform/FileSystem.h"
#include "sampledata/SampleData.h"
#include "sampledata/ToneWave.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

// Writes the tone at the game's relative path under `dir`, creating its folder.
bool WriteToneAt(const std::string& dir, const std::string& relative, const ToneSpec& tone,
                 std::string* error) {
  std::string real = PrepareSamplePath(dir, relative);
  if (!relative.empty() && WriteToneWave(real, tone)) return true;
  if (error) *error = dir + "/" + relative;
  return false;
}

bool WriteSoundFilesOfRunningVariant(const std::string& dir, std::string* error) {
  // Effects: a fifth of a second each, every id a pitch of its own.
  for (int id = kFirstBattleSoundFileId; id <= kLastBattleSoundFileId; ++id) {
    ToneSpec tone;
    tone.frequency = 220.0 + 15.0 * (id - kFirstBattleSoundFileId);
    tone.milliseconds = 200;
    if (!WriteToneAt(dir, FILE_GetFileName(id).c_str(), tone, error)) return false;
  }
  // The pop-up's arrival sound of the options dialog.
  {
    ToneSpec tone;
    tone.frequency = 660.0;
    tone.milliseconds = 150;
    if (!WriteToneAt(
            dir,
            FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
            tone, error))
      return false;
  }
  // Music: half a second per track; the low-quality tracks at half the rate in 8 bits.
  for (int t = 1; t <= kBattleMusicTracks; ++t) {
    for (bool bLow : {false, true}) {
      ToneSpec tone;
      tone.frequency = 130.0 + 20.0 * t;
      tone.milliseconds = 500;
      tone.amplitude = 0.4;
      if (bLow) {
        tone.sampleRate = 11025;
        tone.bitsPerSample = 8;
      }
      if (!WriteToneAt(dir, BattleMusicPath(t, bLow), tone, error)) return false;
    }
  }
  return true;
}

}  // namespace

std::string BattleMusicPath(int nTrack, bool bLow) {
  char path[128];
  std::snprintf(path, sizeof path,
                bLow ? "%ssound\\bttl\\music\\bttl_bkgnd_track_low_%d.wav"
                     : "%ssound\\bttl\\music\\bttl_bkgnd_track%d.wav",
                FILE_GetVariantFolder(), nTrack);
  return path;
}

bool WriteSoundFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = WriteSoundFilesOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
