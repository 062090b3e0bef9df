#include "sampledata/MapPanelFiles.h"

#include <string>
#include <utility>
#include <vector>

#include "sampledata/ArmyInfoPanelFiles.h"
#include "sampledata/DialogFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

std::string FileOfId(int32_t nFileID) { return FILE_GetFileName(nFileID); }

// The event pictures of the running variant's file table by data-file id, in the event frame;
// ids the table lacks are left out.
std::vector<DialogPicture> EventPictures() {
  std::vector<DialogPicture> out;
  auto add = [&out](int32_t nFileID) {
    std::string strPath = FileOfId(nFileID);
    if (!strPath.empty()) out.push_back({std::move(strPath), 600, 380, 1, 1, false});
  };
  // The leaving general, the plundering army's question and its two answers.
  for (int32_t nFileID : {10015, 10047, 10114, 10115})
    add(nFileID);
  // The clan questions of Irda and their answers.
  for (int32_t nFileID : {10027, 10028, 10031, 10032, 10034, 10036, 10037, 10038, 10039, 10040, 10043,
                          10044, 10045, 10046, 10061, 10062, 10063, 10064, 10066, 10067, 10068, 10069,
                          10070, 10071, 10072, 10074, 10075, 10076, 10077, 10078, 10079, 10080, 10081,
                          10082, 10083, 10085, 10086, 10095, 10096, 10097, 10098, 10112})
    add(nFileID);
  // The wider war's news, the courtier's suicide, the murdered converts, free trade and the army
  // that warrior monks fell on.
  for (int32_t nFileID : {10012, 10014, 10016, 10017, 10048, 10049, 10116, 10117, 10118, 10119, 10113})
    add(nFileID);
  // The religion's questions and answers, the sect war and the hungry peasants.
  for (int32_t nFileID : {10018, 10019, 10021, 10025, 10050, 10051, 10054, 10055, 10056, 10059, 10060})
    add(nFileID);
  return out;
}

}  // namespace

std::vector<DialogPicture> MapPanelPictures() {
  std::vector<DialogPicture> out;
  // Event questions and answer pictures share the event frame: 600 x 380 at (213, 171), the
  // Yes button at (333, 298) inside it. The complaint (10013) too; the advisor stands on the
  // default panel (3724).
  for (int32_t nFileID : {10030, 10035, 10084, 10087, 10093, 10104, 10013})
    out.push_back({FileOfId(nFileID), 600, 380, 1, 1, false});
  out.push_back({FileOfId(3724), kDefaultPanelWidth, kDefaultPanelHeight, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndBabyBorn.bmp"), 600, 380, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgEventWithoptions_bkgndAssassianBodyguard.bmp"), 600, 380, 1, 1, false});
  for (DialogPicture& pic : EventPictures()) out.push_back(std::move(pic));
  out.push_back({V("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp"), 320, 220, 1, 1, true});
  // The death and capture reports: the info box at (271, 148) (the stamp is the dialogs' one).
  out.push_back({V("images\\cmn\\dying_info_box.BMP"), 320, 150, 1, 1, false});
  // The city panel's cell plate: three cells, the value written on it.
  out.push_back({V("images\\options\\options_btn_MenuItem.bmp"), 64, 18, 3, 1, true});
  // Its label plates: wide for the labels, small for the separators; Irda's small menu plate.
  out.push_back({V("images\\cmn\\cmn_textsprite.bmp"), 100, 18, 1, 1, true});
  out.push_back({V("images\\cmn\\cmn_textsprite_sml.bmp"), 12, 18, 1, 1, true});
  out.push_back({V("images\\options\\options_btn_MenuItem_small.bmp"), 100, 18, 3, 1, true});
  AppendArmyInfoPanelPictures(out);
  return out;
}

bool WriteMapPanelFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = true;
  for (const DialogPicture& pic : MapPanelPictures())
    if (ok) ok = WritePicture(dir, pic, error);
  // Irda's table names the same event pictures without a variant folder. Ulvo's names none of
  // them: its events stand on its plain dialog background.
  g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  for (const DialogPicture& pic : EventPictures())
    if (ok) ok = WritePicture(dir, pic, error);
  // Irda's army information panel with the pictures of its menu named by path, which its saved
  // campaigns' armies raise (the file ids of the others name other pictures in Irda's table).
  std::vector<DialogPicture> armyPanel;
  AppendArmyInfoPanelPictures(armyPanel, false);
  for (const DialogPicture& pic : armyPanel)
    if (ok) ok = WritePicture(dir, pic, error);
  g_dwGameFlags |= GAMEFLAG_ULVO;
  if (ok) ok = WritePicture(dir, {V("images\\wrld\\dlg_bkgnd_default.bmp"), kDefaultPanelWidth, kDefaultPanelHeight, 1, 1, false}, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
