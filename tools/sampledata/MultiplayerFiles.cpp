#include "sampledata/MultiplayerFiles.h"

#include <vector>

#include "sampledata/DialogFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string MultiV(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

bool WriteMultiplayerFilesOfBuild(const std::string& dir, std::string* error) {
  const std::vector<DialogPicture> pictures = {
      {MultiV("Images\\multi\\multiconnect_bkgnd.jpg"), 1024, 768, 1, 1, false},
      {MultiV("Images\\multi\\multicreategame_bkgnd.jpg"), 1024, 768, 1, 1, false},
      {MultiV("Images\\multi\\multisetup_bkgnd.jpg"), 1024, 768, 1, 1, false},
      {MultiV("Images\\multi\\multiconnect_btn_HostJoin.bmp"), 110, 26, 2, 1, true},
      {MultiV("Images\\multi\\dlg_bkgnd_default.bmp"), 600, 300, 1, 1, false},
      {MultiV("Images\\multi\\multiconnect_btn_arrow_right.bmp"), 18, 22, 2, 1, true},
      {MultiV("Images\\multi\\multiconnect_btn_arrow_left.bmp"), 18, 22, 2, 1, true},
      {MultiV("Images\\multi\\dlgCityMain_icon_PortraitHolder.bmp"), 100, 128, 1, 1, false},
  };
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

}  // namespace

bool WriteMultiplayerFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteMultiplayerFilesOfBuild(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
