/*
 * Supplies two lists for the treaty, war, covert mission and nation-joining dialogs: the pictures
 * they need and the text keys with sample wordings. The two functions do not call each other, and
 * both only add to what the caller already has. Pictures go straight onto the caller's vector,
 * with paths resolved through the shell's file functions. Text keys come partly from a written-out
 * table and partly from suffix lists joined to prefixes; both are kept in function statics, built
 * on the first call and copied from on later ones.
 */
#include "sampledata/TreatyDialogFiles.h"

#include <string>

#include "shell/FileDefs.h"

namespace sampledata {

// Appends twelve fixed entries and, where its name is known, the merchant's picture as a
// thirteenth. Nothing already in the list is cleared or compared, so a second call on the same
// vector adds the same entries again.
void AddTreatyDialogPictures(std::vector<DialogPicture>& out) {
  // Turns a path written relative to the game's folders into the one for the variant in use. The
  // result is made into a std::string of its own at once, so an entry does not hang on whatever
  // storage the file function returned, even though the next entry calls it again. The doubled
  // backslashes in the literals are C++ escapes for single ones.
  auto V = [](const char* pszRelative) { return std::string(FILE_AddVariantFolder(pszRelative)); };
  // The treaty question: the box behind both nations' panels.
  out.push_back({V("images\\cmn\\cmn_panel_nation_treaty_infobox.BMP"), 560, 200, 1, 1, true});
  // The choice of a joint attack's target.
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgnd.bmp"), 650, 350, 1, 1, false});
  // The covert missions' results, failed and succeeded (the Irda success is the fear tactic's).
  out.push_back({V("images\\wrld\\dlgAINinjaResults_bkgnd_failure.bmp"), 650, 300, 1, 1, false});
  // The four mission result pictures share the numbers 650 and 300, while the other 650-wide
  // entries here, the merchant's included, use 350. A new result picture belongs with the 300
  // group.
  out.push_back({V("images\\wrld\\dlgAINinjaResults_bkgnd_success.bmp"), 650, 300, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndNinjaDual.BMP"), 650, 300, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndFearTactic.bmp"), 650, 300, 1, 1, false});
  // The declaration of war: the nation's box and the reason's bubble.
  out.push_back({V("images\\cmn\\cmn_panel_nation_infobox.BMP"), 320, 90, 1, 1, true});
  // The last flag is true for three entries only: the two nation info boxes and this bubble, which
  // are pieces laid inside a dialog. The full backgrounds and the portrait pass false.
  out.push_back({V("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp"), 320, 220, 1, 1, true});
  // A nation asks to join the player; the merchant's offer.
  out.push_back({V("images\\wrld\\dlgConfirmNationJoinPlayer_bkgnd.bmp"), 650, 350, 1, 1, false});
  // A computer nation's treaty offer; a military one made by a prime minister.
  out.push_back({V("images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp"), 650, 350, 1, 1, false});
  out.push_back({V("images\\wrld\\wrld_dlg_bkgnd_treatyOfferMilitaryWithCoordAttk.bmp"), 650, 350, 1, 1, false});
  // The speaker's battle portrait beside his speech in the lettered builds' pop-ups.
  out.push_back({V("images\\cmn\\portraits\\cmn_icon_Portrait0Bttl.bmp"), 80, 100, 1, 1, false});
  // This name is looked up by number in the game's file table and used as it comes back, without
  // passing through V as the literal paths do.
  const std::string strMerchant = FILE_GetFileName(10022);
  // An empty name means there is no path to draw to, so the entry is left out rather than added
  // with a blank path. The list therefore holds twelve or thirteen new entries, and code that
  // reads it should not count on the merchant's being last.
  if (!strMerchant.empty()) out.push_back({strMerchant, 650, 350, 1, 1, false});
}

// Takes the list by value, so a caller's own vector stays as it was unless it is moved in. The
// result holds the caller's keys first, then the table's, then the composed ones, each group in
// its written order. Nothing is checked for duplicates: a key that the caller already had appears
// twice, and calling this on its own result adds the whole set again.
std::vector<TextKey> WithTreatyDialogKeys(std::vector<TextKey> keys) {
  // Built once, on the first call, and only copied from afterwards. Each row pairs a key with the
  // wording shown for it. The keys are spelled in full because the STD and Irda forms cannot be
  // had from each other by swapping the prefix: one has TREATYCONFIRM_NATION_ECO_STRENGTH where
  // the other has CONFIRMTREATY_NATION_ECO_STRENGTH, and DECLARE_WAR_CITYCOUNT stands against
  // DOW_CITYCOUNT. Some groups, such as the negotiation, have STD keys alone, so a missing Irda
  // partner is not filled in from anywhere.
  static const std::vector<TextKey> kTreatyKeys = {
      // The treaty question.
      {"LOCALTEXT_STD_TREATYCONFIRM_NATION_A", "Nation A"},
      {"LOCALTEXT_STD_TREATYCONFIRM_NATION_B", "Nation B"},
      {"LOCALTEXT_STD_TREATYCONFIRM_OFFERING_NATION", "Offering nation"},
      {"LOCALTEXT_STD_TREATYCONFIRM_RECEIVING_NATION", "Receiving nation"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_OFFERING_NATION", "Offering clan"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_RECEIVING_NATION", "Receiving clan"},
      {"LOCALTEXT_STD_TREATYCONFIRM_ACCEPT_OFFER", "Will you accept our offer?"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_ACCEPT_OFFER", "Will you accept our offer?"},
      {"LOCALTEXT_STD_TREATYCONFIRM_NATION_MILITARY_STRENGTH", "Military:"},
      {"LOCALTEXT_STD_TREATYCONFIRM_NATION_ECO_STRENGTH", "Economy:"},
      {"LOCALTEXT_STD_TREATYCONFIRM_TOP_3_STRONG_ALLIES", "Strongest allies:"},
      {"LOCALTEXT_STD_TREATYCONFIRM_TOP_3_STRONG_ENEMIES", "Strongest enemies:"},
      {"LOCALTEXT_STD_TREATYCONFIRM_NONE", "None"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_NATION_MILITARY_STRENGTH", "Military:"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_NATION_ECO_STRENGTH", "Economy:"},
      {"LOCALTEXT_Irda_TOP_3_STRONG_ALLIES", "Strongest allies:"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_TOP_3_STRONG_ENEMIES", "Strongest enemies:"},
      {"LOCALTEXT_Irda_CONFIRMTREATY_NONE", "None"},
      // The negotiation.
      {"LOCALTEXT_STD_TREATY_MAIN_MESSAGE", "What shall our messenger propose?"},
      {"LOCALTEXT_STD_TREATY_NATIONFRIENDLINESS", "Friendliness:"},
      {"LOCALTEXT_STD_TREATY_OPTION_MAKE_PEACE", "Make peace"},
      {"LOCALTEXT_STD_TREATY_OPTION_DECLARE_WAR", "Declare war"},
      {"LOCALTEXT_STD_TREATY_OPTION_BREAK_MILITARY", "Break the military treaty"},
      {"LOCALTEXT_STD_TREATY_OPTION_SIGN_MILITARY", "Sign a military treaty"},
      {"LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK", "Joint military attack"},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_PEACE_OFFERING", "Offer them peace?"},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_DECLARE_WAR", "Declare war on them?"},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_BREAK_MILIT", "Break the military treaty?"},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_MILITARY", "Offer them a military treaty?"},
      {"LOCALTEXT_STD_TREATY_DECLARE_WAR_WITH_TREATY_MADE",
       "We signed a military treaty with them not long ago. All nations will think less of us."},
      {"LOCALTEXT_STD_TREATY_DECLARE_WAR_WITH_FRIENDLY",
       "They are our friends. All nations will think less of us."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_REQUEST_GOLD", "They ask this much gold for peace:"},
      {"LOCALTEXT_STD_TREATY_DECLARE_WAR_RESULT", "We are at war with them."},
      {"LOCALTEXT_STD_TREATY_DECLARE_WAR_RESULT_MESSENGER_SPEECH", "I told them; they did not take it well."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_BREAK_MILIT_RESULT", "The military treaty is broken."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_BREAK_MILIT_RESULT_ADVISOR_SPEECH", "We will remember this."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_SUCC", "The military treaty is signed."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_SUCC_MESSENGER_SPEECH", "I will stay with our new allies."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_FAIL", "They refused the military treaty."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_FAIL_ADVISOR_SPEECH", "We do not need your treaty."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_SUCC", "Peace is made."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_SUCC_MESSENGER_SPEECH", "They accepted our gold and our peace."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL", "They refused peace."},
      {"LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL_ADVISOR_SPEECH", "There will be no peace."},
      {"LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD", "Our treasury cannot pay for peace."},
      {"LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD_SPEECH", "Come back when you can pay."},
      {"LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_FAIL", "We will not join your attack. Friendship lost:"},
      {"LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SUCC", "We march with you."},
      {"LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SIGNING_FAIL", "The joint attack could not be agreed."},
      // Broken treaties.
      {"LOCALTEXT_STD_WRLD_BREAK_TREATY", "A nation has broken its treaties with us:"},
      {"LOCALTEXT_STD_WRLD_BREAK_TREATY_MILITARY", "The military treaty"},
      {"LOCALTEXT_STD_WRLD_BREAK_TREATY_POLITICAL", "The political treaty"},
      {"LOCALTEXT_STD_WRLD_BREAK_TREATY_TRADE", "The trade treaty"},
      {"LOCALTEXT_Irda_WRLD_BREAK_TREATY", "A clan has broken its treaties with us:"},
      {"LOCALTEXT_Irda_WRLD_BREAK_TREATY_MILITARY", "The military treaty"},
      {"LOCALTEXT_Irda_WRLD_BREAK_TREATY_POLITICAL", "The political treaty"},
      {"LOCALTEXT_Irda_WRLD_BREAK_TREATY_TRADE", "The trade treaty"},
      // The declaration of war.
      {"LOCALTEXT_STD_DECLARE_WAR_MAINMESSAGE", "A nation has declared war on us!"},
      {"LOCALTEXT_STD_DECLARE_WAR_NATIONNAME_TITLE", "Nation:"},
      {"LOCALTEXT_STD_DECLARE_WAR_NATION_RULER_TITLE", "Ruler:"},
      {"LOCALTEXT_STD_DECLARE_WAR_CITYCOUNT", "Cities:"},
      {"LOCALTEXT_STD_DECLARE_WAR_ARMYCOUNT", "Armies:"},
      {"LOCALTEXT_STD_DECLARE_WAR_NATIONSTRENGTH", "Strength:"},
      {"LOCALTEXT_STD_DECLARE_WAR_NATIONECONOMY", "Economy:"},
      {"LOCALTEXT_Irda_DOW_MAINMESSAGE", "A clan has declared war on us!"},
      {"LOCALTEXT_Irda_DOW_NATIONNAME_TITLE", "Clan:"},
      {"LOCALTEXT_Irda_DOW_CITYCOUNT", "Castles:"},
      {"LOCALTEXT_Irda_DOW_ARMYCOUNT", "Armies:"},
      {"LOCALTEXT_Irda_DOW_NATIONSTRENGTH", "Strength:"},
      {"LOCALTEXT_Irda_DOW_NATIONECONOMY", "Economy:"},
      // Covert missions against the player.
      {"LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_TARGET_CASTLE_LABEL", "Target castle:"},
      {"LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_TARGET_ARMY_LABEL", "Target army:"},
      {"LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_TARGET_CASTLE_LABEL", "Target castle:"},
      {"LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_TARGET_ARMY_LABEL", "Target army:"},
      {"LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_KILLED_ONE_ENEMY_MESSENGER", "We killed the enemy agent."},
      {"LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_KILLED_ONE_ENEMY_NINJA", "We killed the enemy ninja."},
      {"LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_ONE_DEFENDING_MESSENGER_DIED", "One of our agents died."},
      {"LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_MULTIPLE_DEFENDING_MESSENGERS_DIED", "Several of our agents died."},
      {"LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_ONE_DEFENDING_NINJA_DIED", "One of our ninja died."},
      {"LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_MULTIPLE_DEFENDING_NINJA_DIED", "Several of our ninja died."},
      // Nations joining the player or one another; the merchant.
      {"LOCALTEXT_STD_WRLD_NATION_JOIN_PLAYERS_SURRENDER", "This nation surrenders and asks to join us."},
      {"LOCALTEXT_STD_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY", "This nation asks to join us in peace."},
      {"LOCALTEXT_Irda_WRLD_NATION_JOIN_PLAYERS_SURRENDER", "This clan surrenders and asks to join us."},
      {"LOCALTEXT_Irda_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY", "This clan asks to join us in peace."},
      {"LOCALTEXT_STD_WRLD_NATION_AI_NATIONS_JOINING", "A nation has joined another."},
      {"LOCALTEXT_Irda_WRLD_NATION_AI_NATIONS_JOINING", "A clan has joined another."},
      // An army of the player in another nation's land; the end of a joint attack.
      {"LOCALTEXT_STD_WRLD_IN_NATIONS_TERRITORY", "Our army stands in the land of this nation, which grows angry:"},
      {"LOCALTEXT_Irda_WRLD_IN_NATIONS_TERRITORY", "Our army stands in the land of this clan, which grows angry:"},
      {"LOCALTEXT_Irda_JOINT_MILITARY_ATTACK_DISCONTINUE", "ends the joint attack on"},
      {"LOCALTEXT_Irda_JOINT_MILITARY_ATTACK_DISCONTINUE_TARGET_NATION_ELIMINATED",
       "ends the joint attack: its target is no more."},
      // A ruler rises to a higher court title.
      {"LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_PLAYERS", "Our ruler has risen at court!"},
      {"LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_AI", "A ruler has risen at court."},
      {"LOCALTEXT_STD_WRLD_TITLE_NEW", "New title:"},
      {"LOCALTEXT_STD_WRLD_TITLE_OLD", "Old title:"},
      {"LOCALTEXT_STD_WRLD_TITLE_PROMOTION_PLAYERS",
       "The fame of our ruler and the standing of our nation have won him a higher title."},
      {"LOCALTEXT_STD_WRLD_TITLE_PROMOTION_AI", "The court has given this nation's ruler a higher title."},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_SPECIAL_ITEM", "A merchant offers us a rare item."},
      {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT", "A merchant offers us a rare item."},
  };
  // The mission results of both wordings and the war reasons of both prefixes.
  static const char* const kResults[][2] = {
      {"CASTLE_SPY_SUCCESS", "CASTLE_SPY_SUCCESS"},
      {"CASTLE_DAMAGE_SUCCESS_BUILDING", "CASTLE_DAMAGE_SUCCESS_BUILDING"},
      {"CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES", "CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES"},
      {"CASTLE_DAMAGE_SUCCESS_INVENTORY_HINF_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_KSAM"},
      {"CASTLE_DAMAGE_SUCCESS_INVENTORY_LINF_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_ASHI"},
      {"CASTLE_DAMAGE_SUCCESS_INVENTORY_ARCHER_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_YUMI"},
      {"CASTLE_DAMAGE_SUCCESS_INVENTORY_CAVALRY_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_KISHI"},
      {"CASTLE_DAMAGE_SUCCESS_INVENTORY_RIFLEMEN_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_TEPPO"},
      {"CASTLE_RUMOUR_SUCCESS", "CASTLE_RUMOUR_SUCCESS"},
      {"CASTLE_ASSASSINATION_SUCCESS_GENERAL", "CASTLE_ASSASSINATION_SUCCESS_GENERAL"},
      {"CASTLE_ASSASSINATION_SUCCESS_GOVERNOR", "CASTLE_ASSASSINATION_SUCCESS_GOVERNOR"},
      {"ARMY_DELAY_ARMY_SUCCESS", "ARMY_DELAY_ARMY_SUCCESS"},
      {"ARMY_RUMOUR_SUCCESS", "ARMY_RUMOUR_SUCCESS"},
      {"ARMY_BURN_SUPPLIES_SUCCESS", "ARMY_BURN_SUPPLIES_SUCCESS"},
      {"ARMY_ASSASSINATION_SUCCESS", "ARMY_ASSASSINATION_SUCCESS"},
      {"CASTLE_FAILURE", "CASTLE_FAILURE"},
      {"ARMY_FAILURE", "ARMY_FAILURE"}};
  // Suffixes shared by both wordings, so one entry here yields two keys. Mind the commas when
  // adding to the list: two string literals side by side join into one without an error, and
  // "REBEL" "YOU_ARE_WEAK" would turn two reasons into one key that matches neither.
  static const char* const kReasons[] = {
      "PERSONAL_REVENGE", "RELIGION", "SELF_DEFENSE", "ON_TO_TOKYO", "TRESPASSING", "PLAYER_ACTION",
      "FAILED_MARRIAGE", "ALLY_CALL", "CHOOSE_BETWEEN_ALLIES", "HELP_ALLY", "I_DONT_LIKE_YOU",
      "AGAINST_BIGGEST_NATION", "SHOGUN_CALL_JOINT_ATTACK", "ALLY_CALL_JOINT_ATTACK", "REBEL",
      "YOU_ARE_WEAK", "YOU_ARE_A_WEAK_ALLY"};
  // Filled completely before the first c_str() is taken below, and not touched again. That order
  // matters, because growing the vector later could move the strings and leave pointers taken by
  // an earlier call dangling.
  static std::vector<std::string> names;  // holds the composed keys for the program's life
  // The emptiness test makes this a first-call step. It composes 68 names: 17 result rows and 17
  // reasons, with two keys from each.
  if (names.empty()) {
    // Each row needs both columns. A row written with one string still compiles, but its second
    // pointer is null, and joining that to a std::string is undefined behaviour.
    for (const auto& r : kResults) {
      // Column 0 goes with the STD prefix and column 1 with the Irda one. Most rows repeat the
      // same suffix, but the five weapon rows differ: the archers' row gives
      // ..._RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_ARCHER_WEAPON here and ..._INVENTORY_YUMI on
      // the next line.
      names.push_back(std::string("LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_") + r[0]);
      names.push_back(std::string("LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_") + r[1]);
    }
    for (const char* pszReason : kReasons) {
      // The prefixes differ by more than the wording's tag: RELIGION becomes
      // LOCALTEXT_STD_DECLARE_WAR_REASON_RELIGION and LOCALTEXT_Irda_DOW_REASON_RELIGION.
      names.push_back(std::string("LOCALTEXT_STD_DECLARE_WAR_REASON_") + pszReason);
      names.push_back(std::string("LOCALTEXT_Irda_DOW_REASON_") + pszReason);
    }
  }
  // The table is copied, not moved, since the static must still be whole for the next call.
  keys.insert(keys.end(), kTreatyKeys.begin(), kTreatyKeys.end());
  // Composed keys are added with the key alone, unlike the table's rows, which bring a wording
  // too. A mission result or war reason that needs particular words has to be given them elsewhere
  // or moved into the table. The loop goes by reference so that c_str() points into the static
  // strings; a by-value loop variable would die at the end of each pass and take its characters
  // with it.
  for (const std::string& name : names) keys.push_back({name.c_str()});
  return keys;
}

}  // namespace sampledata
