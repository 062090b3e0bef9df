#include "sampledata/ArmyInfoPanelFiles.h"

#include <string>

#include "shell/FileDefs.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

}  // namespace

void AppendArmyInfoPanelPictures(std::vector<DialogPicture>& out) {
  out.push_back({V("images\\wrld\\wrld_icon_armyinterface1.bmp"), 600, 170, 1, 1, false});
  // The menu's buttons: normal, lit and pressed cells.
  for (int32_t nFileID : {2856, 2857, 2858, 2859, 2861, 2862, 2863, 2864})
    out.push_back({FILE_GetFileName(nFileID), 40, 30, 3, 1, true});
  for (const char* psz : {"images\\wrld\\wrld_btn_ArmyMenuArmyCtrlType.bmp", "images\\wrld\\wrld_btn_ArmyMenuSetStone.BMP",
                          "images\\wrld\\wrld_btn_ArmyMenuEditArmy.bmp"})
    out.push_back({V(psz), 40, 30, 3, 1, true});
  for (const char* psz : {"images\\wrld\\wrld_btn_MultipleArmiesCycleBack.bmp", "images\\wrld\\wrld_btn_MultipleArmiesCycle.bmp"})
    out.push_back({V(psz), 30, 30, 3, 1, true});
  for (const char* psz : {"images\\wrld\\wrld_btn_ArmyMenu_prev.bmp", "images\\wrld\\wrld_btn_ArmyMenu_next.bmp"})
    out.push_back({V(psz), 20, 30, 3, 1, true});
}

std::vector<TextKey> WithArmyPanelKeys(std::vector<TextKey> keys) {
  static const std::vector<TextKey> kArmyPanelKeys = {
      {"LOCALTEXT_ARMY_INFO_NATION_LABEL", "Nation"},
      {"LOCALTEXT_ARMY_INFO_SOLDIERS_LABEL", "Soldiers"},
      {"LOCALTEXT_ARMY_INFO_MORALE_LABEL", "Morale"},
      {"LOCALTEXT_ARMY_INFO_SUPPLY_LABEL", "Supply"},
      {"LOCALTEXT_ARMY_INFO_CITY_LABEL", "City"},
      {"LOCALTEXT_STD_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY", "An army that has moved this turn cannot fortify."},
      {"LOCALTEXT_Irda_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY", "An army that has moved this turn cannot fortify."},
      {"LOCALTEXT_STD_WRLD_CONFIRM_DISBAND_ARMY", "Disband this army in its home city?"},
      {"LOCALTEXT_STD_WRLD_CONFIRM_DISBAND_ARMY_OTHER_CASTLE", "Disband this army in the city nearby?"},
      {"LOCALTEXT_Irda_WRLD_CONFIRM_DISBAND_ARMY", "Disband this army?"},
      // The army management panel's refusals.
      {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY", "This person cannot join the army:"},
      {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST", "a guest of the nation"},
      {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE", "away on a task"},
      {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH", "not old enough"},
      {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY", "not in this city"},
      {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY", "This person cannot join the army:"},
      {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST", "a guest of the nation"},
      {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE", "away on a task"},
      {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH", "not old enough"},
      {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY", "not in this city"},
      {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_TOO_MANY_GENERALS_FOR_ARMY", "An army has 24 generals at most."},
      {"LOCALTEXT_STD_ARMY_MANAGEMENT_TITLE_CANNOT_ADD_MORE_GENERALS", "The marshal's title allows no more generals."},
      {"LOCALTEXT_STD_WRLD_CONFIRM_BUILD_DELAY_TERRAIN", "Lay stones here to slow the armies passing by?"},
      {"LOCALTEXT_STD_WRLD_CANNOT_BUILD_DELAY_TERRAIN", "Too close to a city or to other terrain."},
      // The army panel's captions and the unit-type box's grid.
      {"LOCALTEXT_STD_ARMY_MANAGEMENT_ARMY_SUPPLIES", "Army supplies"},
      {"LOCALTEXT_STD_ARMY_MANAGEMENT_CREATE_ARMY", "Create army"},
      {"LOCALTEXT_ARMY_SELECTION_UNIT_TYPE", "Unit type"},
      {"LOCALTEXT_ARMY_SELECTION_NAME", "Name"},
      {"LOCALTEXT_ARMY_SELECTION_CAVALRY_SKILL", "Cavalry"},
      {"LOCALTEXT_ARMY_SELECTION_SWORDMEN_SKILL", "Swordmen"},
      {"LOCALTEXT_ARMY_SELECTION_SPEARMEN_SKILL", "Spearmen"},
      {"LOCALTEXT_ARMY_SELECTION_ARCHERS_SKILL", "Archers"},
      {"LOCALTEXT_ARMY_SELECTION_RIFLEMEN_SKILL", "Riflemen"},
      {"LOCALTEXT_ARMY_SELECTION_LEADERSHIP_SKILL", "Leadership"},
      {"LOCALTEXT_ARMY_SELECTION_NO_OF_SOLDIER", "Soldiers"},
  };
  for (const TextKey& k : kArmyPanelKeys) {
    bool bKnown = false;
    for (const TextKey& have : keys) bKnown = bKnown || std::string(have.key) == k.key;
    if (!bKnown) keys.push_back(k);
  }
  return keys;
}

}  // namespace sampledata
