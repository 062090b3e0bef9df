#include "sampledata/PalaceDiplomacyFiles.h"

#include <string>

#include "shell/FileDefs.h"

namespace sampledata {

namespace {

// The palace's sorting headers: the picture's name and the word it carries.
struct SortingHeader {
  const char* pszName;
  const char* pszWord;
};
constexpr SortingHeader kSortingHeaders[] = {{"Name", "Name"}, {"Leadership", "Lead."}, {"Pop", "Pop."},
                                             {"Party", "Party"}, {"Job", "Job"},     {"Happiness", "Happy"},
                                             {"CtrlStatus", "Ctrl"}};

}  // namespace

void AppendPalaceDiplomacyPictures(std::vector<DialogPicture>& out) {
  auto v = [](const char* psz) { return std::string(FILE_AddVariantFolder(psz)); };
  // The messenger page: its panel, the strip's arrows, the short list rows and their arrows, the
  // action panel and the action buttons.
  out.push_back({v("images\\wrld\\dlgPalace_panel_messenger.BMP"), 390, 300, 1, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_btn_scroll_left.bmp"), 24, 36, 3, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_btn_scroll_right.bmp"), 24, 36, 3, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_btn_uparrow_short.BMP"), 20, 20, 3, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_btn_dnarrow_short.BMP"), 20, 20, 3, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_panel_info_slot_short.BMP"), 170, 20, 3, 1, true});
  out.push_back({v("images\\cmn\\cmn_btn_1140.bmp"), 380, 20, 1, 1, true});
  out.push_back({v("Images\\wrld\\wrld_btn_selection_button.BMP"), 30, 30, 2, 1, true});
  // The sorting headers the covert page's columns use, each with the word of its column.
  for (const SortingHeader& h : kSortingHeaders) {
    const std::string rel = std::string("images\\wrld\\dlgPalace_btn_sorting") + h.pszName + ".bmp";
    out.push_back({v(rel.c_str()), 80, 20, 2, 1, true, MakeColorValue(255, 0, 255), h.pszWord});
  }
  // The marriage page: its panel behind the strip and the candidate list, and the info box that
  // compares the two persons.
  out.push_back({v("images\\wrld\\dlgPalace_panel_marriage.BMP"), 390, 300, 1, 1, true});
  out.push_back({v("images\\wrld\\dlgpalace_marriage_info_box.BMP"), 385, 110, 1, 1, true});
  // The court titles page: its background, the two title slots, the imperial court panel and
  // the title questions' background.
  out.push_back({v("images\\wrld\\dlgPalace_bkgnd_Ranking.bmp"), 976, 352, 1, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_Ranking_Title_Available_slot.BMP"), 170, 18, 3, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_Ranking_Title_Occupied_slot.BMP"), 170, 18, 3, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_panel_See_Emperor.BMP"), 385, 270, 1, 1, true});
  out.push_back({v("Images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithTopBubble.BMP"), 560, 350, 1, 1, false});
  // The treaty page: the card, the header cells, the make-treaty button (with its word: it has no
  // caption) and the troop icons.
  out.push_back({v("images\\wrld\\dlgPalace_rankingInterface.bmp"), 390, 370, 1, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_btn_TreatyMode_numCities.bmp"), 60, 20, 2, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_btn_TreatyMode_numArmies.bmp"), 60, 20, 2, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_btn_makeTreaty.bmp"), 120, 30, 2, 1, true, MakeColorValue(255, 0, 255), "Treaty"});
  for (const char* psz : {"Linfantry", "Hinfantry", "archer", "cavalry", "rifle"}) {
    const std::string rel = std::string("images\\wrld\\wrld_icon_symbol_") + psz + "_tiny.BMP";
    out.push_back({v(rel.c_str()), 16, 16, 1, 1, true});
  }
  // The treaty and covert pages are Ulvo's and Irda's (whose pictures lie in the top folder):
  // their pictures in those builds' folders, two cells to a button.
  for (const char* pszFolder : {"", "Ulvo\\"}) {
    auto f = [pszFolder](const char* psz) { return std::string(pszFolder) + psz; };
    out.push_back({f("images\\wrld\\dlgPalace_rankingInterface.bmp"), 390, 370, 1, 1, true});
    out.push_back({f("images\\wrld\\dlgPalace_btn_TreatyMode_numCities.bmp"), 60, 20, 2, 1, true});
    out.push_back({f("images\\wrld\\dlgPalace_btn_TreatyMode_numArmies.bmp"), 60, 20, 2, 1, true});
    out.push_back({f("images\\wrld\\dlgPalace_btn_makeTreaty.bmp"), 120, 30, 2, 1, true, MakeColorValue(255, 0, 255), "Treaty"});
    out.push_back({f("images\\cmn\\cmn_info_slot.bmp"), 560, 20, 2, 1, true});
    out.push_back({f("images\\wrld\\dlgPalace_btn_MenuItemBar.bmp"), 560, 22, 3, 1, true});
    out.push_back({f("images\\wrld\\dlgpalace_btn_uparrow.bmp"), 20, 20, 3, 1, true});
    out.push_back({f("images\\wrld\\dlgpalace_btn_dnarrow.bmp"), 20, 20, 3, 1, true});
    for (const char* psz : {"arrivingPerson", "inArmy", "inCity"})
      out.push_back({f((std::string("images\\wrld\\dlgPalace_icon_") + psz + ".bmp").c_str()), 16, 16, 1, 1, true});
    for (const SortingHeader& h : kSortingHeaders)
      out.push_back({f((std::string("images\\wrld\\dlgPalace_btn_sorting") + h.pszName + ".bmp").c_str()), 80, 20, 2,
                     1, true, MakeColorValue(255, 0, 255), h.pszWord});
    for (const char* psz : {"Linfantry", "Hinfantry", "archer", "cavalry", "rifle"})
      out.push_back({f((std::string("images\\wrld\\wrld_icon_symbol_") + psz + "_tiny.BMP").c_str()), 16, 16, 1, 1, true});
  }
}

}  // namespace sampledata
