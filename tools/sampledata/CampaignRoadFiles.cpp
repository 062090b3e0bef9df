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

}  // namespace

bool WriteCampaignRoadPictures(const std::string& dir, std::string* error) {
  // Three panels side by side with 10 pixels between them fit the screen's width; they end above
  // the description pop-up. Their cells: plain, under the mouse, pressed.
  std::vector<DialogPicture> pictures = {
      {RoadV("images\\menu\\Menu_CampaignPopuppanel1.bmp"), 320, 580, 3, 1, false},
      {RoadV("images\\menu\\Menu_CampaignPopuppanel2.bmp"), 320, 580, 3, 1, false},
      {RoadV("images\\menu\\Menu_CampaignPopuppanel3.bmp"), 320, 580, 3, 1, false},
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
