/*
 * Supplies sample data for the army information panel in two independent parts: entries for its
 * pictures and the texts for its keys. The picture part appends descriptions to a list the caller
 * owns, and the text part takes a list of keys and gives it back with the missing ones added.
 * Neither part writes a file; they only build lists in memory. File names are looked up while the
 * picture list is being built, so the game variant must be set before that call. The two parts
 * share no state and can be called in either order.
 */
#include "sampledata/ArmyInfoPanelFiles.h"

#include <string>

#include "shell/FileDefs.h"

namespace sampledata {

namespace {

// The folder comes from the variant running at the moment of the call, and the finished path is
// stored in the entry. A list built under one variant therefore keeps that variant's paths, and
// has to be built again after the game flags change.
std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// Magenta, the key colour of the button pictures. The entries are filled by position, so a button
// has to state its key colour in order to reach the word that follows it. The panel's own entry
// has no word and stops before both.
constexpr uint32_t kKey = MakeColorValue(255, 0, 255);

}  // namespace

// Adds to the end of the list and leaves what is already there alone, without looking for
// duplicates: a second call on the same list adds the same pictures again. With bTableButtons set
// it adds 16 entries: the panel, eight order buttons named through the file table and seven
// buttons named by path. Without it the eight are left out and 8 entries remain.
void AppendArmyInfoPanelPictures(std::vector<DialogPicture>& out, bool bTableButtons) {
  // Keyed: the panel covers the castle information below it, so its ground must not be the key.
  out.push_back({V("images\\wrld\\wrld_icon_armyinterface1.bmp"), 600, 170, 1, 1, true});
  // The menu's buttons: normal, lit and pressed cells, each with the word of its order (they
  // have no caption of their own).
  const struct {
    // The ids are listed one by one because they do not run on without a gap: 2859 is followed by
    // 2861, so counting up from 2856 would give the last four words the wrong files.
    int32_t nFileID;
    // Points to a string literal, which lives as long as the program, so the pointer stays valid
    // after this local array is gone.
    const char* pszWord;
  } orders[] = {{2856, "Move"},  {2857, "Hold"}, {2858, "Reach"}, {2859, "Range"},
                {2861, "Home"},  {2862, "Food"}, {2863, "Path"},  {2864, "Disband"}};
  // The flag holds for all eight or for none. The looked-up name is not tested here: an id for
  // which the running table has no name still gives an entry, with an empty path, so leaving it
  // out falls to the code that goes through the list.
  for (const auto& o : orders)
    if (bTableButtons) out.push_back({FILE_GetFileName(o.nFileID), 40, 30, 3, 1, true, kKey, o.pszWord});
  // This button and the ones after it are named by path and not by file id, so they are added
  // whatever bTableButtons says.
  out.push_back({V("images\\wrld\\wrld_btn_ArmyMenuArmyCtrlType.bmp"), 40, 30, 3, 1, true, kKey, "Auto"});
  out.push_back({V("images\\wrld\\wrld_btn_ArmyMenuSetStone.BMP"), 40, 30, 3, 1, true, kKey, "Stone"});
  out.push_back({V("images\\wrld\\wrld_btn_ArmyMenuEditArmy.bmp"), 40, 30, 3, 1, true, kKey, "Edit"});
  // The words "<" and ">" are used by two pairs of buttons, this one for stepping through armies
  // and the lower one for generals. Only path and size tell them apart, 30 by 30 here against 20
  // by 22 there.
  out.push_back({V("images\\wrld\\wrld_btn_MultipleArmiesCycleBack.bmp"), 30, 30, 3, 1, true, kKey, "<"});
  out.push_back({V("images\\wrld\\wrld_btn_MultipleArmiesCycle.bmp"), 30, 30, 3, 1, true, kKey, ">"});
  // The general arrows stand beside the portrait strip along the panel's foot: as low as the
  // strip's portraits, each with its arrow.
  out.push_back({V("images\\wrld\\wrld_btn_ArmyMenu_prev.bmp"), 20, 22, 3, 1, true, kKey, "<"});
  out.push_back({V("images\\wrld\\wrld_btn_ArmyMenu_next.bmp"), 20, 22, 3, 1, true, kKey, ">"});
}

// The caller's entries come first and win: if the list already has LOCALTEXT_ARMY_INFO_CITY_LABEL
// with the text "Town", that entry stays and "City" is not added. An empty list comes back as the
// whole table in its own order. Passing the result in again adds nothing.
std::vector<TextKey> WithArmyPanelKeys(std::vector<TextKey> keys) {
  // Built once, on the first call, and only read after that. STD and Irda keys stand side by side
  // with no test of the variant, so one list serves both, even where the wording differs, as in
  // the question about disbanding an army.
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
      // The army table's column headings and their tips.
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_NAME_LABEL", "Name"},
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_JOB_LABEL", "Job"},
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_AGE_LABEL", "Age"},
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_POLICAL_SKILL_LABEL", "Pol."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_INTELLIGENCE_LABEL", "Int."},
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_POPULARITY_LABEL", "Pop."},
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_LOYALTY_LABEL", "Loy."},
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_LOCATION_LABEL", "Where"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_RULER_FAMILY_LABEL", "Kin"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_SEX", "Sex"},
      // The last column of the army table is an icon's width: its heading is cut short as the
      // others are, or it would reach past the rows.
      {"LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_STATUS_LABEL", "St."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_LEADERSHIP_LABEL", "Lead."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_COMBAT_SKILL_LABEL", "Cmb."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_LINF_SKILL_LABEL", "L.inf."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_HINF_SKILL_LABEL", "H.inf."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_ARC_SKILL_LABEL", "Arch."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_CAV_SKILL_LABEL", "Cav."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_RIFLE_SKILL_LABEL", "Rifle"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_BRAVERY_LABEL", "Merit"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_NUM_BATTLES_LABEL", "Battles"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_NUM_FLAGS_LABEL", "Flags"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_NUM_HEADS_LABEL", "Heads"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_TITLE_LABEL", "Title"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MAX_DIV_LABEL", "Div."},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_GOV_SKILL_MOD_LABEL", "Gov.+"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_LEADERSHIP_MOD_LABEL", "Lead.+"},
      {"LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_POPULARITY_MOD_LABEL", "Pop.+"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_NAME", "The person's name"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_JOB", "The person's post"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_AGE", "Age in years"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_POLITIC", "Political skill"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_INTELLIGENCE", "Intelligence"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_POPULARITY", "Popularity"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_LOYALTY", "Loyalty to the ruler"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_LOCATION", "Where the person is"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_RULER_FAMILY", "Of the ruler's family"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_SEX", "Man or woman"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_STATUS", "Busy, idle or in an army"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_LEADERSHIP", "Leadership"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_COMBAT_SKILL", "Combat skill"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_LINF_SKILL", "Skill with light infantry"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_HINF_SKILL", "Skill with heavy infantry"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_ARC_SKILL", "Skill with archers"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_CAV_SKILL", "Skill with cavalry"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_RIFLE_SKILL", "Skill with riflemen"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_TITLE_TITLE", "Court title"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_TITLE_MAX_DIVS", "Divisions the title allows"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_TITLE_GOV_SKILL_MOD", "Political skill the title adds"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_TITLE_LEADERSHIP_MOD", "Leadership the title adds"},
      {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_TITLE_POPULARITY_MOD", "Popularity the title adds"},
  };
  for (const TextKey& k : kArmyPanelKeys) {
    bool bKnown = false;
    // Making a std::string of one side compares the characters, not the addresses, so upper and
    // lower case count. The scan also covers entries added in earlier rounds, so a key entered
    // twice in the table would be added once, with its first text.
    for (const TextKey& have : keys) bKnown = bKnown || std::string(have.key) == k.key;
    // The append has to wait until the scan has ended: push_back may move the vector's storage,
    // which would invalidate the iterators of the inner loop.
    if (!bKnown) keys.push_back(k);
  }
  // The parameter is the function's own copy, so returning it moves the vector out and does not
  // copy the entries again.
  return keys;
}

}  // namespace sampledata
