#include "sampledata/AfterBattleFiles.h"

#include <cstdio>

#include "sampledata/SampleData.h"
#include "sampledata/ToneWave.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

bool WriteTrack(const std::string& dir, const char* pszRelative, double dFrequency,
                std::string* error) {
  ToneSpec tone;
  tone.frequency = dFrequency;
  tone.milliseconds = 500;
  tone.amplitude = 0.4;
  const std::string rel = V(pszRelative);
  if (WriteToneWave(PrepareSamplePath(dir, rel), tone)) return true;
  if (error) *error = dir + "/" + rel;
  return false;
}

}  // namespace

std::vector<DialogPicture> AfterBattlePictures() {
  std::vector<DialogPicture> out;
  // The screen's backgrounds and its reward medal (normal, roll-over and pressed cells).
  out.push_back({FILE_GetFileName(218), 1024, 768, 1, 1, false});
  out.push_back({FILE_GetFileName(219), 1024, 768, 1, 1, false});
  out.push_back({FILE_GetFileName(138), 40, 40, 3, 1, true});
  // A general's panel beside his portrait (panels stand 336 apart), with his level-up arrow.
  out.push_back({V("images\\afbt\\afbt_GeneralInfoPanel.bmp"), 250, 120, 1, 1, false});
  out.push_back({V("images\\cmn\\general_info_lvlUpArrow.bmp"), 20, 24, 8, 1, true});
  out.push_back({V("Images\\bttl\\interface\\bttl_icon_Ifc_general_capture.bmp"), 20, 20, 6, 1, true});
  out.push_back({V("images\\cmn\\avi_bkgrnd.bmp"), 1024, 768, 1, 1, false});
  // The side buttons' banners: normal, roll-over and pressed cells.
  for (int n = -1; n < kSampleFlagCount; ++n) {
    char rel[128];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\pemra_cmn_btn_NationBanner%.3d.bmp", n);
    out.push_back({V(rel), 80, 80, 3, 1, false});
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\brask_cmn_btn_NationBanner%.3d.bmp", n);
    out.push_back({V(rel), 80, 80, 3, 1, false});
  }
  return out;
}

bool WriteAfterBattleFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = true;
  for (const DialogPicture& pic : AfterBattlePictures())
    if (ok && !WritePicture(dir, pic, error)) ok = false;
  ok = ok && WriteTrack(dir, "sound\\bttl\\music\\bttl_bkgnd_trackAfbtVictory.wav", 392.0, error) &&
       WriteTrack(dir, "sound\\bttl\\music\\bttl_bkgnd_trackAfbtLost.wav", 196.0, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
