#include "sampledata/AfterBattleFiles.h"

#include <cstdio>

#include "engine2d/image/MyImage.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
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

// The screen's two backgrounds, one for a won battle (data file 218) and one for a lost one
// (219): a landscape that names the outcome at the bottom, below the screen's panels and left of
// its OK button. A build whose table has no such file writes nothing.
bool WriteOutcomeBackgrounds(const std::string& dir, std::string* error) {
  const struct {
    int32_t nFileID;
    const char* pszTitle;
    uint32_t colour;
  } kOutcomes[] = {{218, "Victory", palette::kGoldLight}, {219, "Defeat", MakeColorValue(236, 120, 104)}};
  for (const auto& outcome : kOutcomes) {
    const std::string rel = FILE_GetFileName(outcome.nFileID);
    if (rel.empty()) continue;
    TextStyle title;
    title.face = Face::SerifBold;
    title.size = 32;
    title.colour = outcome.colour;
    title.shadow = true;
    if (!WriteTitledScreen(dir, rel, outcome.pszTitle, OutcomeTitleBox(), title, error))
      return false;
  }
  return true;
}

}  // namespace

CRect2i OutcomeTitleBox() { return CRect2i(262, 704, 762, 736); }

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
  // The side buttons' banners: normal, roll-over and pressed cells; the sides show the banners
  // of the campaign's nations too.
  const auto banners = [&out](int n, bool bBrask) {
    char rel[128];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\pemra_cmn_btn_NationBanner%.3d.bmp", n);
    out.push_back({V(rel), 80, 80, 3, 1, false});
    if (!bBrask) return;
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\brask_cmn_btn_NationBanner%.3d.bmp", n);
    out.push_back({V(rel), 80, 80, 3, 1, false});
  };
  for (int n = -1; n < kSampleFlagCount; ++n) banners(n, true);
  // The tournament's flags give the Brask banners from kSampleFlagCount on.
  for (int n : kSampleNationFlags)
    if (n >= kSampleFlagCount) banners(n, false);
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
  ok = ok && WriteOutcomeBackgrounds(dir, error);
  ok = ok && WriteTrack(dir, "sound\\bttl\\music\\bttl_bkgnd_trackAfbtVictory.wav", 392.0, error) &&
       WriteTrack(dir, "sound\\bttl\\music\\bttl_bkgnd_trackAfbtLost.wav", 196.0, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

namespace {
// What the Ulvo and Irda screens read beyond the shared pictures: the data files of their
// tables (a file id a table has no name for is left out), the unit icons of ten, the nation flags
// of the side buttons, and the Ulvo clan panels and banners.
std::vector<DialogPicture> VariantAfterBattlePictures() {
  std::vector<DialogPicture> out = AfterBattlePictures();
  // The OK button stands at y 747: 20 high, it ends on the screen.
  out.push_back({FILE_GetFileName(215), 60, 20, 3, 1, true});
  out.push_back({FILE_GetFileName(216), 60, 20, 3, 1, true});
  out.push_back({FILE_GetFileName(140), 200, 80, 1, 1, false});
  // The engagement dialog's background is a file of the Irda table only.
  if (GAME_IsIrda()) out.push_back({FILE_GetFileName(3457), kEngagementPanelWidth, kQuestionPanelHeight, 1, 1, false});
  for (int id = 123; id <= 130; ++id) out.push_back({FILE_GetFileName(id), 45, 20, 1, 1, true});
  // The crosses and marks; the statistic lines (135 vertical, 136 horizontal) are thin.
  for (int id = 131; id <= 137; ++id)
    out.push_back({FILE_GetFileName(id), id == 136 ? 40 : id == 135 ? 3 : 12, id == 135 ? 23 : id == 136 ? 3 : 12, 1,
                   1, true});
  for (const char* name : {"LInfantry", "HInfantry", "Cavalry", "Archer_Cavalry", "Archer", "Chariot", "Elephant",
                           "Catapult"})
    out.push_back({V((std::string("images\\afbt\\units\\afbt_icon_unit_type_") + name + "10.bmp").c_str()), 50,
                   24, 1, 1, true});
  for (int n = 0; n < kSampleFlagCount; ++n) {
    char rel[128];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", n);
    out.push_back({V(rel), 80, 80, 2, 1, false});
  }
  if (GAME_GetVariant() == EGameVariant::Ulvo) {
    for (int m = 1; m <= 30; ++m) {
      char rel[128];
      std::snprintf(rel, sizeof rel, "images\\afbt\\afbt_ClanInfoPanel_mission%denemy.BMP", m);
      out.push_back({V(rel), 90, 90, 3, 1, false});
    }
    for (int n = 0; n < 8; ++n) {
      char rel[128];
      std::snprintf(rel, sizeof rel, "images\\cmn\\ulvo_cmn_btn_NationBanner%.3d.bmp", n);
      out.push_back({V(rel), 90, 90, 3, 1, false});
      std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\ulvo_cmn_btn_NationBanner%.3d.bmp", n);
      out.push_back({V(rel), 90, 90, 3, 1, false});
    }
  }
  return out;
}
}  // namespace

bool WriteAfterBattlePictures(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : VariantAfterBattlePictures())
    if (!pic.path.empty() && !WritePicture(dir, pic, error)) return false;
  return WriteOutcomeBackgrounds(dir, error);
}

bool WriteVariantAfterBattleFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  bool ok = true;
  for (uint32_t bit : {GAMEFLAG_ULVO, 0u}) {
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    GAME_SetBuildGameFlags();
    g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | bit;
    for (const DialogPicture& pic : VariantAfterBattlePictures())
      if (ok && !pic.path.empty() && !WritePicture(dir, pic, error)) ok = false;
    ok = ok && WriteOutcomeBackgrounds(dir, error);
    // The Irda build's sound lies in the top folders, which then stand for a whole Irda set:
    // its result music is left out.
    if (bit != 0)
      ok = ok && WriteTrack(dir, "sound\\bttl\\music\\bttl_bkgnd_trackAfbtVictory.wav", 392.0, error) &&
           WriteTrack(dir, "sound\\bttl\\music\\bttl_bkgnd_trackAfbtLost.wav", 196.0, error);
  }
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
