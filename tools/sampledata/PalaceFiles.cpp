#include "sampledata/PalaceFiles.h"
#include "sampledata/PalacePeopleFiles.h"
#include "sampledata/PalaceDiplomacyFiles.h"

#include <cstdio>

#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

}  // namespace

std::vector<DialogPicture> PalacePictures() {
  std::vector<DialogPicture> out;
  // The frame: the whole screen, the tabs' three cells, the action panel under the map, the
  // info pop-up and its row cell, the return button (the advisor's is the campaign map's).
  out.push_back({V("images\\wrld\\dlgPalace_bkgnd.bmp"), 1024, 768, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgPalace_actionpaneltab.BMP"), 130, 30, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_actionpanel.BMP"), 976, 300, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_info_popup.BMP"), 300, 120, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_info_popup_alpha.BMP"), 280, 18, 1, 1, true});
  // The return button has no caption: its picture carries the word.
  out.push_back({V("images\\wrld\\palace_return_button.BMP"), 80, 22, 3, 1, true, MakeColorValue(255, 0, 255), "Return"});
  out.push_back({V("images\\options\\options_btn_MenuItem.bmp"), 200, 24, 2, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_icon_PanelBoxFull.bmp"), 120, 80, 1, 1, true});
  // The map: the overlays' mask, the view and overlay buttons, the markers and highlights.
  out.push_back(
      {V("images\\wrld\\dlgPalace_icon_MapMask.bmp"), kPalaceMaskWidth, kPalaceMaskHeight, 1, 1, true});
  for (const char* pszView : {"Nation", "City", "Armies", "Influence", "Treaty", "Friendliness", "Trade"}) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\wrld\\dlgPalace_btn_MapView%s.bmp", pszView);
    out.push_back({V(rel), 70, 22, 3, 1, true});
  }
  out.push_back({V("images\\wrld\\dlgPalace_icon_CityNationFlagGeneric.bmp"), 16, 16, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_btn_ArmySmallGeneric.bmp"), 16, 16, 2, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_icon_castle_highlight.bmp"), 28, 28, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_icon_wrld_army_highlight.bmp"), 24, 24, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_icon_noGovernorPortraitTiny.bmp"), 18, 22, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_icon_noGovernorPortraitMini.bmp"), 40, 46, 1, 1, true});
  out.push_back({V("images\\cmn\\cmn_icon_miniPortraitStatus.bmp"), 40, 46, 5, 10, true});
  out.push_back({V("images\\cmn\\cmn_icon_tinyPortraitStatus.bmp"), 18, 22, 5, 10, true});
  // The lists: row bars, slots and arrows.
  out.push_back({V("images\\wrld\\dlgPalace_btn_MenuItemBar.bmp"), 540, 22, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_panel_info_slot_medium.BMP"), 360, 22, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_btn_uparrow.bmp"), 20, 20, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_btn_dnarrow.bmp"), 20, 20, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_icon_PortraitHolder.bmp"), 48, 54, 1, 1, false});
  // The big flags of the map's pop-up, and the tiny castle flags of the builds without Mini ones.
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 62}) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dBig.bmp", n);
    out.push_back({V(rel), 60, 45, 1, 1, true});
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dTiny.bmp", n);
    out.push_back({V(rel), 16, 12, 3, 1, false});
  }
  // The technology tree: the page over the map and the panel, and its 18 ability buttons.
  out.push_back({V("images\\wrld\\dlgPalace_bkgnd_Tech_Tree.bmp"), 976, 684, 1, 1, false});
  for (int n = 1; n <= 18; ++n) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\wrld\\dlgPalace_btn_tech_tree_upgrade_%d.jpg", n);
    out.push_back({V(rel), 120, 90, 3, 1, false});
  }
  AppendPalacePeoplePictures(out);
  AppendPalaceDiplomacyPictures(out);
  return out;
}

bool WritePalacePictures(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : PalacePictures())
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

bool WritePalaceFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = WritePalacePictures(dir, error);
  // Irda keeps the campaign screen's files in the top folders (the sample writes its map there
  // too): its palace and the map's army table read these pictures from there.
  g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  ok = ok && WritePalacePictures(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
