/*
 * Writes what the main menu shows, plays and loads: pictures, tones, saved games and the formation
 * database. WriteMenuFiles runs these steps under the build's own game flags and then restores the
 * caller's. The picture and slot writers can also be called alone, but they leave the flags
 * untouched, so their paths follow whatever variant is set at that moment. Each step returns false
 * on failure, which ends the run.
 */
#include "sampledata/MenuFiles.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "command/ArmyFormation.h"
#include "command/BattFormation.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "campaign/SavedGameSlotInfo.h"
#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "nations/Nation.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/DeploymentFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/ToneWave.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

// Always returns false, so a caller can report the path and fail in one expression. A null error
// is allowed.
bool MenuFail(const std::string& path, std::string* error) {
  if (error) *error = path;
  return false;
}

std::string MenuV(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

bool WriteMenuSounds(const std::string& dir, std::string* error) {
  struct Tone {
    const char* pszRel;
    double frequency;
    uint32_t milliseconds;
  };
  const Tone kTones[] = {
      {"Sound\\menu\\music\\menu_bkgnd_track1.wav", 262.0, 2000},
      {"sound\\cmn\\effects\\cmnl_sfx_ClickInMainMenu.wav", 880.0, 60},
      {"sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav", 660.0, 120},
      {"sound\\cmn\\effects\\cmnl_sfx_GameStart.wav", 440.0, 200},
  };
  for (const Tone& t : kTones) {
    // Only pitch and length differ between the sounds; the other settings keep the defaults of
    // ToneSpec.
    ToneSpec tone;
    tone.frequency = t.frequency;
    tone.milliseconds = t.milliseconds;
    const std::string path = PrepareSamplePath(dir, MenuV(t.pszRel));
    if (!WriteToneWave(path, tone)) return MenuFail(path, error);
  }
  return true;
}

// The formation database is the deployment's: its formations learned on the sample field.
bool WriteFormationDatabase(const std::string& dir, std::string* error) {
  return WriteSampleFormationDatabase(dir, error);
}

}  // namespace

// Slots without a name here get an empty string, not null. kSampleEngagementSlot must differ from
// 0, 1 and 3, or the switch has a duplicate case and doesn't compile.
const char* SampleSlotName(int nSlot) {
  switch (nSlot) {
    case 0:
      return "First campaign";
    case 1:
      return "Before the siege";
    case 3:
      return "AUTO-SAVE";
    case kSampleEngagementSlot:
      return "Before the battle";
    default:
      return "";
  }
}

namespace {

// The animation at (0, 60) beside the title: an opaque picture, so each of its 26 frames is the
// sky of the menu's background where it stands, with a light that passes along it frame by frame.
bool WriteTitleBackground(const std::string& dir, const CMyImage& background, std::string* error) {
  // The frames lie side by side in one strip, 26 * 120 = 3120 pixels wide and 40 high. kTop is the
  // row of the background where the strip's top edge stands, so it must match the place where the
  // menu draws the animation.
  constexpr int kW = 120, kH = 40, kFrames = 26, kTop = 60;
  const std::string path = PrepareSamplePath(dir, MenuV("Images\\menu\\Menu_game_title_bkgnd.JPG"));
  CMyImage img;
  if (!MakeCanvas(img, kW * kFrames, kH)) return MenuFail(path, error);
  CPaint paint(img);
  for (int f = 0; f < kFrames; ++f) {
    // The light's centre inside the frame: about 2.3 in the first frame and 117.7 in the last,
    // moving some 4.6 pixels a frame. The half step keeps it off both edges.
    const double cx = kW * (f + 0.5) / kFrames;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        (void)img.SetPixel(f * kW + x, y, background.GetPixelColor(x, kTop + y));
        const double dx = (x - cx) / 18.0, dy = (y - kH / 2.0) / 12.0;
        // The glow peaks at 0.35 in the centre and fades as an ellipse, wider than it is high.
        // Below 0.01 it is skipped, which happens about 34 pixels to either side of the centre.
        const double glow = 0.35 * std::exp(-(dx * dx + dy * dy));
        if (glow > 0.01) paint.Blend(f * kW + x, y, palette::kGoldLight, glow);
      }
  }
  return WriteJpeg(img, path) || MenuFail(path, error);
}

}  // namespace

bool WriteMenuPictures(const std::string& dir, std::string* error) {
  // The painted background stays in memory until the end, because the title animation copies its
  // pixels from it.
  CMyImage background;
  const std::string bkgnd = PrepareSamplePath(dir, MenuV("images\\menu\\Menu_Bkgnd.bmp"));
  if (!MakeCanvas(background, 1024, 768)) return MenuFail(bkgnd, error);
  CPaint paint(background);
  PaintScreen(paint, ScreenScene::Menu, SeedOfName("Menu_Bkgnd"));
  // Save returns an HRESULT, where success is not a nonzero value, hence FAILED and not a plain
  // truth test.
  if (FAILED(background.Save(bkgnd.c_str()))) return MenuFail(bkgnd, error);
  const DialogPicture kPictures[] = {
      {MenuV("Images\\menu\\Menu_button.bmp"), 300, 48, 3, 1, true},
      {MenuV("Images\\menu\\Menu_game_title.bmp"), 700, 80, 1, 1, true},
      {MenuV("Images\\menu\\menu_game_title_text1.BMP"), 40, 60, 20, 1, true},
      {MenuV("Images\\menu\\menu_game_title_text2.BMP"), 40, 60, 20, 1, true},
      {MenuV("Images\\menu\\menu_game_title_text3.BMP"), 40, 60, 20, 1, true},
      {MenuV("Images\\menu\\menu_game_title_text4.BMP"), 40, 60, 20, 1, true},
      {MenuV("images\\menu\\Menu_btn_menuItem.bmp"), 220, 50, 2, 1, true},
      {MenuV("images\\menu\\Menu_Main.bmp"), 440, 600, 1, 1, true},
  };
  for (const DialogPicture& pic : kPictures)
    if (!WritePicture(dir, pic, error)) return false;
  return WriteTitleBackground(dir, background, error);
}

namespace {

// One saved slot holding the campaign: its campaign list and its descriptor, the descriptor's
// file time `nMinutes` after `base`.
bool WriteSavedSlot(const std::string& dir, int nSlot, std::unique_ptr<CCampaignData> campaign,
                    std::filesystem::file_time_type base, int nMinutes, std::string* error) {
  const std::string descriptorRel = SAVEDSLOT_GetDescriptorPath(nSlot);
  const std::string campaignRel = SAVEDSLOT_GetCampaignPath(nSlot);
  // A missing path counts as success, so a variant without slots doesn't stop the remaining steps.
  if (descriptorRel.empty() || campaignRel.empty()) return true;  // no slots in this table
  // The descriptor's nation fields and mission are the campaign's, as a save writes them.
  const CNation* pPlayer = campaign->m_nationList.GetNationByID(kSamplePlayerNationID);
  // These values are read before the campaign is moved away below. Without a player nation the
  // colour is -1; the flag falls back to 62 then, and also when the nation's own flag number is
  // negative.
  const int32_t nColour = pPlayer ? pPlayer->m_nColourID : -1;
  const int32_t nFlag = pPlayer && pPlayer->m_nFlagID >= 0 ? pPlayer->m_nFlagID : 62;
  const int32_t nMission = campaign->m_nMissionNumber;
  // This call takes the campaign over, so neither it nor pPlayer may be used from here on.
  if (!WriteSampleCampaignList(dir, campaignRel, std::move(campaign), error)) return false;
  CSavedGameSlotInfo info;
  info.m_strSlotName.AssignText(SampleSlotName(nSlot));
  info.m_strSaveDate.AssignText(nSlot == kSampleNewestSlot ? "03/28/07" : "03/27/07");
  info.m_strSaveTime.AssignText("14:05:09");
  char szFlag[128];
  // Flag 62 ends the path with cmn_btn_NationFlag062.bmp; unlike the tournament's flags, the name
  // carries no variant word.
  std::snprintf(szFlag, sizeof szFlag, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                FILE_GetVariantFolder(), static_cast<int>(nFlag));
  info.m_strNationFlagImage.AssignText(szFlag);
  info.m_strRulerPortraitImage.AssignText(
      MenuV("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp").c_str());
  // The descriptor names the campaign the slot holds: its player's nation, ruler and date.
  info.m_wstrCampaignDate.Assign(u"AD 1542");
  info.m_wstrNationName.Assign(u"Brennmark");
  info.m_wstrRulerName.Assign(u"Aldric Brenn");
  info.m_nNationColor = nColour;
  info.m_nNationID = kSamplePlayerNationID;
  info.m_nRulerID = kSamplePlayerRulerID;
  info.m_nMissionNumber = nMission;
  {
    // The inner block destroys the stream before the file time is set, since a write that came
    // later would replace that time.
    CFileStream fs;
    if (!OpenInDir(fs, dir, descriptorRel.c_str(), error)) return false;
    if (!info.Write(fs)) return MenuFail(descriptorRel, error);
  }
  std::error_code ec;
  std::filesystem::last_write_time(PrepareSamplePath(dir, descriptorRel),
                                   base + std::chrono::minutes(nMinutes), ec);
  // With an error code passed in, a failure to set the time is reported here and doesn't throw.
  if (ec) return MenuFail(descriptorRel, error);
  return true;
}

}  // namespace

bool WriteSampleSavedSlots(const std::string& dir, std::string* error) {
  // Starting an hour back keeps the times in the past: the newest slot, at 30 minutes, is still
  // half an hour old. The other slots use their own number as minutes, so those numbers must stay
  // below 30.
  const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // Each slot holds the sample campaign, one minute apart in slot order, the newest slot last
  // of all.
  for (int nSlot : kSampleSavedSlots)
    if (!WriteSavedSlot(dir, nSlot, BuildSampleCampaign(), base,
                        nSlot == kSampleNewestSlot ? 30 : nSlot, error))
      return false;
  return true;
}

// Takes its own base time, so its place among the other slots holds only when both writers run
// close together.
bool WriteSampleEngagementSlot(const std::string& dir, std::string* error) {
  const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  return WriteSavedSlot(dir, kSampleEngagementSlot, BuildSampleEngagementCampaign(), base,
                        kSampleEngagementSlot, error);
}

bool WriteMenuFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  // The chain stops at the first failure, and the result is held in ok so that the flags are
  // restored either way.
  const bool ok = WriteMenuPictures(dir, error) && WriteMenuSounds(dir, error) &&
                  WriteSampleSavedSlots(dir, error) && WriteSampleEngagementSlot(dir, error) &&
                  WriteFormationDatabase(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
