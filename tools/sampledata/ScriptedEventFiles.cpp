#include "sampledata/ScriptedEventFiles.h"

#include "sampledata/SampleData.h"
#include "sampledata/ToneWave.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

constexpr int32_t kRaiseInventoryBackgroundFileId = 10026;

}  // namespace

std::vector<DialogPicture> ScriptedEventPictures() {
  std::vector<DialogPicture> out;
  // The rebellion notice (600 x 300 at (213, 171), as the rising's other picture): the box of the governor, city and nations at
  // (275, 148) holds the rows down to 263 and the new nation's banner at (507, 224).
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp"), 600, 300, 1, 1, false});
  out.push_back({V("images\\cmn\\cmn_governor_rebel_box.BMP"), 320, 145, 1, 1, true});
  // The larger-inventory offer: the buttons at (333, 298), the icons of cost and kind at 217.
  if (const std::string path = FILE_GetFileName(kRaiseInventoryBackgroundFileId); !path.empty())
    out.push_back({path, 600, 380, 1, 1, false});
  return out;
}

std::vector<std::string> RebellionSpokenLines() {
  return {"sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join_us.wav",
          "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_defect_to_enemy.wav",
          "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join.wav",
          "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_defect_to_new_nation.wav",
          "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg.wav"};
}

bool WriteScriptedEventFilesOfRunningVariant(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : ScriptedEventPictures())
    if (!WritePicture(dir, pic, error)) return false;
  double dFrequency = 300.0;
  for (const std::string& line : RebellionSpokenLines()) {
    ToneSpec tone;
    tone.frequency = dFrequency;
    tone.milliseconds = 300;
    dFrequency += 40.0;
    const std::string relative = V(line.c_str());
    if (!WriteToneWave(PrepareSamplePath(dir, relative), tone)) {
      if (error) *error = dir + "/" + relative;
      return false;
    }
  }
  return true;
}

bool WriteScriptedEventFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteScriptedEventFilesOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
