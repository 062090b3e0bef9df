#include "sampledata/PalaceFiles.h"

#include <cstdio>
#include <string>

#include "engine2d/image/MyImage.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/PalaceDiplomacyFiles.h"
#include "sampledata/PalacePeopleFiles.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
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
  // Brask gives the map's view buttons captions of their own; elsewhere the picture carries the
  // word.
  struct View {
    const char* pszFile;
    const char* pszWord;
  };
  const bool bCaptioned = GAME_GetVariant() == EGameVariant::Brask;
  for (const View& view : {View{"Nation", "Nations"}, View{"City", "Cities"}, View{"Armies", "Armies"},
                           View{"Influence", "Influence"}, View{"Treaty", "Treaties"},
                           View{"Friendliness", "Friends"}, View{"Trade", "Trade"}}) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\wrld\\dlgPalace_btn_MapView%s.bmp", view.pszFile);
    out.push_back({V(rel), 70, 22, 3, 1, true, MakeColorValue(255, 0, 255), bCaptioned ? nullptr : view.pszWord});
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
  out.push_back({V("images\\wrld\\dlgPalace_panel_info_slot_medium.BMP"), 360, 20, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_btn_uparrow.bmp"), 20, 20, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_btn_dnarrow.bmp"), 20, 20, 3, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_icon_PortraitHolder.bmp"), 48, 54, 1, 1, false});
  // The map view's full-width row bar, in its two states.
  out.push_back({V("images\\wrld\\dlgPalace_btn_FullMenuItemBar2.bmp"), 940, 22, 2, 1, true});
  // The rest of the row and icon sets the frame loads up front: where a person is (arriving, in
  // an army, in a city), the capital's mark, a row's action button, the radio button, the tiny
  // check box (drawn without a colour key) and the special items' upper layer (without one too).
  // The top folders have the three whereabouts icons with the treaty page's pictures already.
  if (!GAME_IsIrda())
    for (const char* psz : {"arrivingPerson", "inArmy", "inCity"})
      out.push_back({V((std::string("images\\wrld\\dlgPalace_icon_") + psz + ".bmp").c_str()), 16,
                     16, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_icon_capital.bmp"), 20, 20, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_btn_menuItemAction.bmp"), 90, 22, 2, 1, true});
  out.push_back({V("Images\\cmn\\dlgEventWithOptions_btn_radio.bmp"), 20, 20, 2, 1, true});
  out.push_back({V("Images\\wrld\\dlgPalace_btn_tinyCheckBox.bmp"), 12, 12, 2, 1, false});
  out.push_back({V("images\\cmn\\dlg_special_items_upper_layer.bmp"), kQuestionPanelWidth,
                 kQuestionPanelHeight, 1, 1, false});
  // The big flags of the map's pop-up, and the tiny castle flags of the builds without Mini ones.
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 62}) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dBig.bmp", n);
    out.push_back({V(rel), 60, 45, 1, 1, true});
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dTiny.bmp", n);
    out.push_back({V(rel), 16, 12, 3, 1, false});
  }
  // The technology tree: the page over the map and the panel (its ability buttons are drawn by
  // WriteTechTreeButtons).
  out.push_back({V("images\\wrld\\dlgPalace_bkgnd_Tech_Tree.bmp"), 976, 684, 1, 1, false});
  AppendPalacePeoplePictures(out);
  AppendPalaceDiplomacyPictures(out);
  return out;
}

bool WritePalacePictures(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : PalacePictures())
    if (!WritePicture(dir, pic, error)) return false;
  return WriteTechTreeButtons(dir, error);
}

const char* TechTreeAbilityName(int n) {
  for (const NumberedText& t : kNumberedTexts)
    if (t.index == kTechTreeTipIndex + n) return t.text;
  return nullptr;
}

bool WriteTechTreeButtons(const std::string& dir, std::string* error) {
  for (int n = 1; n <= kTechTreeButtons; ++n) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\wrld\\dlgPalace_btn_tech_tree_upgrade_%d.jpg", n);
    const std::string path = PrepareSamplePath(dir, V(rel));
    const char* pszName = TechTreeAbilityName(n);
    CMyImage img;
    if (!pszName || !MakeCanvas(img, 3 * kTechTreeButtonWidth, kTechTreeButtonHeight)) {
      if (error) *error = "cannot draw " + path;
      return false;
    }
    CPaint paint(img);
    // Each branch in its own hue; the cells are normal, lit and pressed.
    const uint32_t hues[3] = {MakeColorValue(70, 96, 60), MakeColorValue(92, 64, 48), MakeColorValue(56, 70, 104)};
    const uint32_t hue = hues[(n - 1) / 6];
    for (int c = 0; c < 3; ++c) {
      const CRect2i rc(c * kTechTreeButtonWidth, 0, (c + 1) * kTechTreeButtonWidth, kTechTreeButtonHeight);
      const double light = c == 1 ? 1.35 : c == 2 ? 0.75 : 1.0;
      paint.Mottle(rc, ShadeColour(hue, 0.6 * light), ShadeColour(hue, 1.1 * light), SeedOfName(rel), 18.0f);
      paint.Bevel(rc, 3, 0.5, c == 2);
      paint.GoldFrame(CRect2i(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1), 2);
      // A seal with the ability's number over its name, in up to two lines.
      const double cx = rc.m_nLeft + kTechTreeButtonWidth / 2.0, cy = 24.0;
      paint.Disc(cx, cy, 14.0, palette::kGoldDark);
      paint.Disc(cx, cy, 12.0, c == 2 ? palette::kGold : palette::kGoldLight);
      TextStyle number;
      number.face = Face::SerifBold;
      number.size = 13;
      paint.TextCentred(CRect2i(rc.m_nLeft, 12, rc.m_nRight, 37), std::to_string(n), number);
      std::string words = pszName;
      TextStyle style;
      style.face = Face::SansBold;
      style.size = 11;
      style.colour = palette::kParchmentLight;
      style.shadow = true;
      const int room = kTechTreeButtonWidth - 10;
      if (paint.MeasureText(words, style) > room)
        if (size_t cut = words.rfind(' ', words.size() / 2 + 4); cut != std::string::npos) words[cut] = '\n';
      paint.TextCentred(CRect2i(rc.m_nLeft + 4, 40, rc.m_nRight - 4, kTechTreeButtonHeight - 6), words, style);
    }
    if (!WriteJpeg(img, path)) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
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
