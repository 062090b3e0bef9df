#include "sampledata/PalacePeopleFiles.h"

#include <cstdio>
#include <string>

#include "shell/FileDefs.h"

namespace sampledata {

void AppendPalacePeoplePictures(std::vector<DialogPicture>& out) {
  auto v = [](const char* psz) { return std::string(FILE_AddVariantFolder(psz)); };
  // The tabs of both lists, the person list's background and the city list's panel.
  out.push_back({v("images\\wrld\\dlgArmyManagement_tab_top.BMP"), 70, 20, 3, 1, true});
  out.push_back({v("images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP"), 560, 280, 1, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_panel_tranfer.BMP"), 380, 280, 1, 1, false});
  // The city list's arrows at 980 across: narrow enough to end inside its panel.
  out.push_back({v("images\\wrld\\dlgPalace_btn_uparrow_transfer.BMP"), 14, 20, 3, 1, true});
  out.push_back({v("images\\wrld\\dlgPalace_btn_dnarrow_transfer.BMP"), 14, 20, 3, 1, true});
  // Header cells: the number in the name is the width of the whole three-cell picture.
  for (int n : {93, 96, 108, 117, 120, 123, 132, 135, 138, 144, 147, 150, 159, 165, 189, 195, 210, 240,
                243, 273, 285, 303, 312, 336, 396, 522}) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "images\\cmn\\cmn_btn_%d.bmp", n);
    out.push_back({v(rel), n / 3, 20, 3, 1, true});
  }
  // The wide name header of the family list, the city list and the items list: narrow enough
  // that the family list's spouse header and arrows stand left of the advisor's button.
  out.push_back({v("images\\cmn\\cmn_btn_780.bmp"), 220, 20, 3, 1, true});
  // The governor candidates' headers have two cells; together they span the candidate row up
  // to its location icon, each wide enough for its caption.
  out.push_back({v("images\\cmn\\cmn_btn_362.bmp"), 150, 20, 2, 1, true});
  out.push_back({v("images\\cmn\\cmn_btn_258.bmp"), 100, 20, 2, 1, true});
  out.push_back({v("images\\cmn\\cmn_btn_104.bmp"), 60, 20, 2, 1, true});
  // A person's row in Brask and Ozul.
  out.push_back({v("images\\cmn\\cmn_info_slot.bmp"), 560, 20, 3, 1, true});
  // The governor candidates' panel of Irda, Ulvo and Ozul: the list box, the detail box below
  // it and a candidate's row (two cells).
  out.push_back({v("images\\wrld\\dlgPalace_bkgnd_assign_governor_upper.BMP"), 380, 470, 1, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_bkgnd_assign_governor_lower.BMP"), 380, 270, 1, 1, false});
  out.push_back({v("images\\wrld\\dlgPalace_btn_Specialitems.BMP"), 360, 20, 2, 1, true});
  // The special items page: its panel under the strip, and the strip's small item picture.
  out.push_back({v("images\\wrld\\dlgPalace_panel_spitems.BMP"), 385, 300, 1, 1, true});
  out.push_back({v("images\\cmn\\specialitems\\cmn_specialitems_Dummy001Tiny.bmp"), 28, 28, 3, 1, true});
}

}  // namespace sampledata
