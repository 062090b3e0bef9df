#include "sampledata/DebriefFiles.h"

#include <cstdio>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {
constexpr int kDebriefMissions = 30;
}  // namespace

bool WriteDebriefPictures(const std::string& dir, std::string* error) {
  auto v = [](const std::string& rel) { return std::string(FILE_AddVariantFolder(rel.c_str())); };
  std::vector<DialogPicture> pictures;
  for (const char* n : {"01", "02", "03", "05"}) {
    pictures.push_back({v(std::string("images\\debrief\\debrief_Bkgnd") + n + ".bmp"), 1024, 768, 1, 1, false});
    pictures.push_back({v(std::string("images\\debrief\\debrief_Bkgnd") + n + "_blurred.bmp"), 1024, 768, 1, 1, false});
  }
  // The map stands at (202, 189) and is drawn in over five cells; the arrows beside it likewise.
  for (int m = 1; m <= kDebriefMissions; ++m) {
    const std::string nr = std::to_string(m);
    pictures.push_back({v("Images\\debrief\\debrief_map_mission" + nr + ".bmp"), 200, 150, 5, 1, false});
    // The names stand at (0, 25) and (0, 178), the symbol centred behind the first.
    pictures.push_back({v("images\\debrief\\mission" + nr + "_name.bmp"), 512, 64, 1, 1, true});
    pictures.push_back({v("images\\debrief\\mission" + nr + "_name_eng.bmp"), 512, 40, 1, 1, true});
  }
  pictures.push_back({v("Images\\Debrief\\debrief_arrow_green.bmp"), 60, 40, 5, 1, true});
  pictures.push_back({v("Images\\Debrief\\debrief_arrow_red.bmp"), 60, 40, 5, 1, true});
  pictures.push_back({v("images\\debrief\\debrief_bkgnd_symbol.bmp"), 160, 160, 1, 1, true});
  // The conversation's panel at (0, 568): its text rectangle (225, 641)-(800, 739) lies inside.
  pictures.push_back({v("images\\debrief\\debriefing_dialog_bkgnd.bmp"), 1024, 200, 1, 1, true});
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

bool WriteCampaignEndPictures(const std::string& dir, std::string* error) {
  auto v = [](const char* rel) { return std::string(FILE_AddVariantFolder(rel)); };
  const DialogPicture pictures[] = {
      {v("images\\cmpgnend\\cmpgnend_blk_bkgnd.bmp"), 1024, 768, 1, 1, false},
      {v("images\\cmpgnend\\cmpgnend_report_bkgnd.bmp"), 1024, 768, 1, 1, false},
      // The splash that the first click replaces has no variant folder.
      {"images\\cmpgnend\\cmpgnend_bkgnd.jpg", 1024, 768, 1, 1, false},
      // The cover over a 90 x 120 portrait.
      {v("images\\cmn\\cmn_portraits_cover.bmp"), 90, 120, 1, 1, true},
  };
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

// The Irda campaign end: its splashes, the report's backdrop behind the film, and one report
// background per playable clan (nation 12, nation 9, every other). Each names itself in a title,
// so that every ending and clan looks different.
bool WriteIrdaCampaignEndPictures(const std::string& dir, std::string* error) {
  const char* const kPictures[][2] = {
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_victory.bmp", "Victory"},
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_empirecollapsed.bmp", "The clan has fallen"},
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbynatural.bmp", "The lord has died"},
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbybattle.bmp", "The lord fell in battle"},
      {"images\\cmpgnend\\cmpgnend_bkgnd.bmp", "The end of the campaign"},
      {"images\\cmpgnend\\cmpgnend_report_bkgnd_clan12.bmp", "The reign of the twelfth clan"},
      {"images\\cmpgnend\\cmpgnend_report_bkgnd_clan09.bmp", "The reign of the ninth clan"},
      {"images\\cmpgnend\\cmpgnend_report_bkgnd_clan.bmp", "The reign"},
  };
  for (const auto& picture : kPictures) {
    TextStyle title;
    title.face = Face::SerifBold;
    title.size = 40;
    title.shadow = true;
    if (!WriteTitledScreen(dir, picture[0], picture[1], CRect2i(112, 8, 912, 56), title, error))
      return false;
  }
  return true;
}

bool WriteDebriefFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteDebriefPictures(dir, error) && WriteCampaignEndPictures(dir, error) &&
                  WriteIrdaCampaignEndPictures(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
