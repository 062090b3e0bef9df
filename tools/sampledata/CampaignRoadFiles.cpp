#include "sampledata/CampaignRoadFiles.h"

#include <cstdio>
#include <vector>

#include "campaign/CampaignData.h"
#include "engine2d/image/MyImage.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string RoadV(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The nation choice's background: the landscape of the screens with the campaign map drawn into
// the band (15, 15) .. (1007, 390) where the castle flags stand, its sea and land read from the
// campaign map's summer terrain (black cells are sea).
bool WriteNationChoiceBackground(const std::string& dir, std::string* error) {
  const std::string path = PrepareSamplePath(dir, RoadV("images\\mission\\mission_BkgndAllies.BMP"));
  CMyImage canvas;
  if (!MakeCanvas(canvas, 1024, 768)) {
    if (error) *error = path;
    return false;
  }
  CPaint paint(canvas);
  PaintScreen(paint, ScreenScene::Menu, SeedOfName("mission_BkgndAllies"));
  CMyImage terrain;
  const bool bTerrain =
      SUCCEEDED(terrain.Load(PrepareSamplePath(dir, RoadV("data\\wrld\\CampaignLong\\wrld_data_TerrainMap.bmp")).c_str(),
                             false));
  for (int y = 15; y < 390; ++y)
    for (int x = 15; x < 1007; ++x) {
      const int cx = (x - 15) * 20700 / 992 / CAMPAIGN_CELL_WIDTH;
      const int cy = (y - 15) * 8200 / 375 / CAMPAIGN_CELL_HEIGHT;
      bool bSea = true;
      if (bTerrain && cx < terrain.m_nWidth && cy < terrain.m_nHeight)
        bSea = (terrain.GetPixelColor(cx, cy) & 0xFFFFFF) == 0;
      const int shade = ((x / 7) + (y / 5)) % 3 * 6;
      (void)canvas.SetPixel(x, y, bSea ? MakeColorValue(40, 70 + shade, 120 + shade)
                                       : MakeColorValue(90 + shade, 120 + shade, 60));
    }
  if (FAILED(canvas.Save(path.c_str()))) {
    if (error) *error = path;
    return false;
  }
  return true;
}

// The campaign selection's three panels, each a framed picture of its campaign under its title:
// the layout gives them no text of their own, so what a player reads on a panel is in its
// picture. Cells: plain, under the mouse (lit), pressed (shaded).
bool WriteCampaignPanels(const std::string& dir, std::string* error) {
  static const char* const kTitles[3] = {"The Rise\nof the Houses", "The Years\nof War", "The Last\nCrown"};
  static const char* const kOrdinals[3] = {"First campaign", "Second campaign", "Third campaign"};
  constexpr int kWidth = 320, kHeight = 580;
  for (int i = 0; i < 3; ++i) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "images\\menu\\Menu_CampaignPopuppanel%d.bmp", i + 1);
    const std::string path = PrepareSamplePath(dir, RoadV(rel));
    CMyImage canvas;
    if (!MakeCanvas(canvas, kWidth * 3, kHeight)) {
      if (error) *error = path;
      return false;
    }
    CPaint paint(canvas);
    const uint32_t seed = SeedOfName(std::string("Menu_CampaignPopuppanel") + char('1' + i));
    for (int column = 0; column < 3; ++column) {
      const int left = column * kWidth;
      const CRect2i cell(left, 0, left + kWidth, kHeight);
      DrawInterfaceCell(paint, path, PictureKind::Panel, cell, column, 0, 3, seed, 0);
      TextStyle title;
      title.face = Face::SerifBold;
      title.size = 30;
      title.colour = palette::kGoldLight;
      title.shadow = true;
      paint.TextCentred(CRect2i(left + 20, 30, left + kWidth - 20, 120), kTitles[i], title);
      const CRect2i view(left + 30, 140, left + kWidth - 30, 440);
      PaintLandscape(paint, view, seed, i);
      paint.GoldFrame(view, 4);
      TextStyle ordinal;
      ordinal.face = Face::Serif;
      ordinal.size = 20;
      ordinal.colour = palette::kParchmentLight;
      paint.TextCentred(CRect2i(left + 20, 460, left + kWidth - 20, 500), kOrdinals[i], ordinal);
      if (column == 0) continue;
      const uint32_t veil = column == 1 ? palette::kGoldLight : palette::kShadow;
      const double weight = column == 1 ? 0.14 : 0.3;
      for (int y = 0; y < kHeight; ++y)
        for (int x = left; x < left + kWidth; ++x) paint.Blend(x, y, veil, weight);
    }
    if (FAILED(canvas.Save(path.c_str()))) {
      if (error) *error = path;
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteCampaignRoadPictures(const std::string& dir, std::string* error) {
  // Three panels 320 x 580 side by side with 10 pixels between them fit the screen's width; they
  // end above the description pop-up.
  if (!WriteCampaignPanels(dir, error)) return false;
  std::vector<DialogPicture> pictures = {
      // Ends left of the Return button at 880.
      {RoadV("images\\menu\\Menu_DescriptionPopup.BMP"), 820, 140, 1, 1, true},
      // Irda's panels, one cell each and side by side without a gap: they carry their OK buttons
      // at (218, 608) and end above the Return button's row.
      {RoadV("images\\menu\\Menu_ChampaginPopupVelmar.BMP"), 325, 660, 1, 1, false},
      {RoadV("images\\menu\\Menu_ChampaginPopupVarek.BMP"), 325, 660, 1, 1, false},
      {RoadV("images\\menu\\Menu_ChampaginPopupDorrim.BMP"), 325, 660, 1, 1, false},
  };
  for (int n : kSampleNationFlags) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dBig.bmp", n);
    pictures.push_back({RoadV(rel), 64, 48, 1, 1, false});
    if (n >= kSampleFlagCount) {
      std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", n);
      pictures.push_back({RoadV(rel), 20, 15, 3, 1, false});
    }
  }
  // The rulers' portraits in the size of the nation choice.
  for (const char* sex : {"male", "female"})
    for (int n = 1; n <= 2; ++n) {
      char rel[128];
      std::snprintf(rel, sizeof rel, "images\\cmn\\portraits\\varo\\%s\\happyFriendly\\cmn_portrait%dMedium.bmp",
                    sex, n);
      pictures.push_back({RoadV(rel), 128, 128, 1, 1, false});
    }
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return WriteNationChoiceBackground(dir, error);
}

bool WriteCampaignLoadPictures(const std::string& dir, std::string* error) {
  // Five panels 90 high and 15 apart from 92 down end at 617; the buttons stand under them.
  const DialogPicture pictures[] = {
      {FILE_GetFileName(222), 1024, 768, 1, 1, false},
      {FILE_GetFileName(141), 600, 90, 2, 1, true},
      {FILE_GetFileName(245), 100, 32, 2, 1, true},
      {RoadV("images\\cmn\\cmn_btn_deleteSavedSlot.bmp"), 100, 32, 2, 1, true},
      {RoadV("images\\cmn\\cmn_btn_loadSavedSlot.bmp"), 100, 32, 2, 1, true},
  };
  for (const DialogPicture& pic : pictures) {
    if (pic.path.empty()) continue;  // a build whose table has no such file
    if (!WritePicture(dir, pic, error)) return false;
  }
  return true;
}

bool WriteStoryEventPictures(const std::string& dir, std::string* error) {
  // The balloons leave room for their words at (67, 11) or (28, 15), 580 x 68.
  const DialogPicture pictures[] = {
      {RoadV("Images\\event\\event_Bkgnd01.bmp"), 1024, 768, 1, 1, false},
      {RoadV("images\\event\\event_text_Bkgnd.bmp"), 1024, 330, 1, 1, true},
      {RoadV("images\\cmn\\cmn_btn_ok_large.bmp"), 220, 36, 3, 1, true},
      {RoadV("images\\event\\event_word_balloon_left.bmp"), 660, 92, 1, 1, true},
      {RoadV("images\\event\\event_word_balloon_right.bmp"), 620, 92, 1, 1, true},
  };
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

bool WriteMissionCampaignPictures(const std::string& dir, std::string* error) {
  const DialogPicture pictures[] = {
      {RoadV("images\\menu\\CMenu_Bkgrnd.bmp"), 1024, 768, 1, 1, true},
      {RoadV("images\\menu\\avi_bkgrnd.bmp"), 1024, 768, 1, 1, false},
      {RoadV("Images\\wrld\\wrld_btn_selection_button.BMP"), 30, 30, 2, 1, true},
      {RoadV("images\\mission\\mission_Bkgnd_start.BMP"), 1024, 768, 1, 1, false},
      {RoadV("images\\mission\\mission_dialog_bkgnd.bmp"), 1024, 200, 1, 1, true},
      {RoadV("images\\mission\\dummy.bmp"), 160, 120, 1, 1, false},
      {RoadV("images\\cmn\\cmn_dialog_jump.bmp"), 24, 24, 6, 1, true},
      {RoadV("images\\mission\\Mission_border_map_Layer.BMP"), 1024, 560, 1, 1, true},
      {RoadV("images\\mission\\Mission_army_movement_layer_start.BMP"), 200, 150, 1, 1, true},
      {RoadV("images\\mission\\Mission_army_movement_layer_07.BMP"), 200, 150, 1, 1, true},
  };
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

bool WriteCampaignRoadFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteCampaignRoadPictures(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

bool WriteIrdaCampaignLoadFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  const bool ok = WriteCampaignLoadPictures(dir, error) && WriteSampleSavedSlots(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
