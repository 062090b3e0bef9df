#include "sampledata/MultiplayerFiles.h"

#include <vector>

#include "foundation/geometry/Rect2i.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/UnitSheets.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string MultiV(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The mark a lobby icon carries: none, a tick (ready) or a cross (not ready).
enum class IconMark { None, Tick, Cross };

// A small square icon in a dark frame: the lobby's colour icon is purple, which the lobby turns
// into each nation colour with the colour table; the ready icons are green with a tick and red
// with a cross, so that they read as ready and not ready, beside a player and on the toggle.
bool WriteSquareIcon(const std::string& dir, const char* pszRelative, uint32_t fill, uint32_t light, IconMark mark,
                     std::string* error) {
  const std::string rel = MultiV(pszRelative);
  CMyImage img;
  const uint32_t key = MakeColorValue(255, 0, 255);
  if (!MakeCanvas(img, 24, 20)) return false;
  FillRect(img, CRect2i(0, 0, 24, 20), key);
  FillRect(img, CRect2i(1, 1, 23, 19), MakeColorValue(30, 20, 20));
  FillRect(img, CRect2i(3, 3, 21, 17), fill);
  FillRect(img, CRect2i(3, 3, 21, 6), light);
  CPaint p(img);
  const uint32_t white = MakeColorValue(250, 250, 250);
  if (mark == IconMark::Tick) {
    p.Line(7, 10, 10, 14, 2.2, white);
    p.Line(10, 14, 17, 6, 2.2, white);
  } else if (mark == IconMark::Cross) {
    p.Line(8, 6, 16, 14, 2.2, white);
    p.Line(16, 6, 8, 14, 2.2, white);
  }
  const std::string path = PrepareSamplePath(dir, rel);
  if (SUCCEEDED(img.Save(path.c_str()))) return true;
  if (error) *error = path;
  return false;
}

bool WriteMultiplayerFilesOfBuild(const std::string& dir, std::string* error) {
  const std::vector<DialogPicture> pictures = {
      {MultiV("Images\\multi\\multiconnect_bkgnd.jpg"), 1024, 768, 1, 1, false},
      {MultiV("Images\\multi\\multicreategame_bkgnd.jpg"), 1024, 768, 1, 1, false},
      {MultiV("Images\\multi\\multisetup_bkgnd.jpg"), 1024, 768, 1, 1, false},
      {MultiV("Images\\multi\\multiconnect_btn_HostJoin.bmp"), 110, 26, 2, 1, true},
      // The connect and create-game screens' entry boxes, their rows 20 and 22 apart; the game's
      // name (the player's name, "--" and more) wide.
      {MultiV("Images\\multi\\multiconnect_btn_players_name_entry_box.bmp"), 110, 20, 2, 1, true},
      {MultiV("Images\\multi\\multiconnect_btn_port_entry_box.bmp"), 110, 20, 2, 1, true},
      {MultiV("Images\\multi\\multiconnect_btn_ip_entry_box.bmp"), 300, 20, 2, 1, true},
      // The create-game screen's battlefield arrows, the forward one at x 930.
      {MultiV("Images\\multi\\multicreategame_btn_uparrow.bmp"), 40, 26, 2, 1, true},
      {MultiV("Images\\multi\\multicreategame_btn_dnarrow.bmp"), 40, 26, 2, 1, true},
      {MultiV("Images\\multi\\dlg_bkgnd_default.bmp"), kQuestionPanelWidth, kQuestionPanelHeight, 1, 1, false},
      {MultiV("Images\\multi\\multiconnect_btn_arrow_right.bmp"), 18, 22, 2, 1, true},
      {MultiV("Images\\multi\\multiconnect_btn_arrow_left.bmp"), 18, 22, 2, 1, true},
      {MultiV("Images\\multi\\dlgCityMain_icon_PortraitHolder.bmp"), 100, 128, 1, 1, false},
      {MultiV("Images\\multi\\multisetup_box1.bmp"), 146, 28, 1, 1, false},
      {MultiV("Images\\multi\\multisetup_box2.bmp"), 146, 28, 1, 1, false},
      {MultiV("Images\\multi\\multisetup_btn_ChatMessEntry_box.bmp"), 300, 26, 2, 1, true},
      {MultiV("Images\\multi\\dlgCityMain_btn_ArmyReFill.bmp"), 150, 22, 3, 1, true},
  };
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return WriteSquareIcon(dir, "Images\\multi\\multisetup_icon_CivColorGeneric.bmp", kUnitPurple, kUnitPurpleLight,
                         IconMark::None, error) &&
         WriteSquareIcon(dir, "Images\\multi\\multisetup_icon_ready.bmp", MakeColorValue(40, 170, 60),
                         MakeColorValue(120, 220, 130), IconMark::Tick, error) &&
         WriteSquareIcon(dir, "Images\\multi\\multisetup_icon_NotReady.bmp", MakeColorValue(170, 40, 40),
                         MakeColorValue(220, 120, 120), IconMark::Cross, error);
}

}  // namespace

bool WriteMultiplayerPictures(const std::string& dir, std::string* error) {
  return WriteMultiplayerFilesOfBuild(dir, error);
}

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
