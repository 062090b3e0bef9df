#include "sampledata/PersonnelDialogFiles.h"

#include <string>

#include "dialogs/DialogParts.h"
#include "shell/FileDefs.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

}  // namespace

std::vector<DialogPicture> PersonnelDialogPictures() {
  std::vector<DialogPicture> out;
  const int nButtonCells = DLG_IsStampVariant() ? 3 : 2;
  // The personnel information: its panels (the record's values stand at 295, the more button at
  // 300 down), the unit and battle-record icons, the heads-cut button.
  out.push_back({V("images\\cmn\\dlgPersonalInfo_bkgnd.bmp"), 600, 340, 1, 1, false});
  out.push_back({V("Images\\multi\\dlgPersonalInfo_bkgnd.bmp"), 600, 340, 1, 1, false});
  for (const char* pszIcon : {"cavalry", "Linfantry", "Hinfantry", "archer", "rifle", "battlefield",
                              "bravery", "flag", "head"})
    out.push_back({V(("Images\\wrld\\wrld_icon_symbol_" + std::string(pszIcon) + ".BMP").c_str()),
                   32, 32, 1, 1, true});
  out.push_back({V("Images\\cmn\\dlgPersonalInfo_heads_cut_btn.bmp"), 60, 30, 2, 1, false});
  // The recruitment: its panel below the personnel information, the five division buttons (five
  // fit from 115 across), the 395-pixel bar (a count every 5 pixels) and its knob.
  out.push_back({V("Images\\multi\\dlgRecruit_bkgnd.bmp"), 700, 240, 1, 1, false});
  for (const char* pszType : {"LInf", "HInf", "Cav", "ACav", "Arc"})
    out.push_back({V(("images\\multi\\dlgRecruit_btn_" + std::string(pszType) + ".bmp").c_str()),
                   64, 48, 2, 1, true});
  out.push_back({V("images\\multi\\cmn_Horizontal_sliding_bar.bmp"), 395, 8, 1, 1, true});
  out.push_back({V("images\\multi\\cmn_Horizontal_Slider.BMP"), 12, 24, 1, 1, true});
  // The special-items strip's arrows and item box, the items' pictures and the bonus icon.
  out.push_back({V("Images\\cmn\\dlgSpecialItemList_sp_item_btn_next.BMP"), 30, 30, 3, 1, true});
  out.push_back({V("Images\\cmn\\dlgSpecialItemList_sp_item_btn_previous.BMP"), 30, 30, 3, 1, true});
  out.push_back({V("images\\cmn\\dlgSpecialIemList_SP_Item_Box_Panel.BMP"), 440, 120, 1, 1, false});
  out.push_back({V("images\\cmn\\specialitems\\cmn_specialitems_Dummy001.bmp"), 100, 100, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp"), 24, 24, 1, 1, true});
  // The item pop-ups' panels (data files 10023 and 10024): the picture, the bonus line and the
  // bringer's portrait from 180 down.
  out.push_back({V("images\\wrld\\dlgEvent_bkgnd_DlgReceiveSpecialItemFromCitizen.bmp"), 600, 340, 1,
                 1, false});
  out.push_back({V("images\\wrld\\dlgEvent_bkgnd_DlgReceiveSpecialItemFromDaughter.bmp"), 600, 340,
                 1, 1, false});
  // The available generals: the table's panel, its column headers by width, the row plate, the
  // arrows; ten rows of 20 fit from 105 down.
  out.push_back({V("Images\\multi\\multisetup_bkgnd_available_generals.bmp"), 700, 400, 1, 1, false});
  for (const char* pszWidth : {"104", "152", "264", "156", "228", "396", "354"}) {
    const int nWidth = std::stoi(pszWidth) / 3;
    out.push_back({V(("Images\\multi\\cmn_btn_" + std::string(pszWidth) + ".bmp").c_str()), nWidth,
                   19, nButtonCells, 1, false});
  }
  out.push_back({V("Images\\multi\\multisetup_info_slot.bmp"), 590, 20, 2, 1, false});
  out.push_back({V("Images\\multi\\wld_btn_arrowUp.bmp"), 24, 24, nButtonCells, 1, true});
  out.push_back({V("Images\\multi\\wld_btn_arrowDown.bmp"), 24, 24, nButtonCells, 1, true});
  return out;
}

}  // namespace sampledata
