/*
 * Holds the interface texts of the sample data set and writes them as three files that belong
 * together: the numbered text blocks, a map from text key to block index, and a lookup from names
 * and events to block indices. The tables carry texts of several kinds: keys that take a free
 * index, keys pinned to an index, bare numbers, and names. While the program starts, the With...
 * functions lengthen the key tables. When the files are written, MakeLayout claims the fixed
 * indices first, hands out free ones for the rest, and the three writers then read that one
 * Layout, so their indices agree. The tables point at characters held in function-local static
 * lists, which must be complete before a pointer into them is taken.
 */
#include "sampledata/LocalTextFiles.h"

#include <cctype>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "battlefield/PersonOrderTexts.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "nations/EventRecord.h"
#include "persons/Person.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/EventFiles.h"
#include "sampledata/PersonFiles.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "sampledata/TreatyDialogFiles.h"
#include "sampledata/ArmyInfoPanelFiles.h"
#include "sampledata/BattleFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/NameLookupFile.h"

namespace sampledata {

namespace {

// What a general says in his talk bubble when his lasting order runs out: the battle shows a
// person's words only from the blocks of its speech, by their index (which also gives the
// bubble its mood), so these keys stand there. They are blocks a fallen general's bubble shows
// unchanged. Variant 0 is said by a general of our side, 1 by an enemy general.
constexpr PinnedTextKey kOrderEndSpeech[] = {
    {"LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_CONTROL_ENEMY_DIV_END_0",
     "My hold on the enemy division is broken: it fights for them again.", 5989},
    {"LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_CONTROL_ENEMY_DIV_END_1",
     "Their division has slipped from my command.", 5992},
    {"LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_END_0",
     "The enemy's messengers get through again.", 5995},
    {"LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_END_1",
     "Their messengers get through again: my riders have lost the roads.", 5998},
};

// Keeps the two routes into the key map apart. The keys of kOrderEndSpeech come in through the
// pinned table with an index of their own; WithSpecialOrderKeys asks here before it lists a key,
// because a key on both routes would be written to the map twice, with two different indices.
bool IsOrderEndSpeech(const std::string& key) {
  // The comparison is by characters, as the left side is a std::string, and it is exact in case
  // and length. The table is constexpr, so it can be searched while the program's globals are
  // still being built, which is when WithSpecialOrderKeys runs.
  for (const PinnedTextKey& k : kOrderEndSpeech)
    if (key == k.key) return true;
  // The answer for the rest of the special-order texts, the SUCCESS texts for instance: those stay
  // with the keys that take a free index.
  return false;
}

// The pinned keys with the generals' words at the end of their orders.
std::vector<PinnedTextKey> WithOrderEndSpeech(std::vector<PinnedTextKey> keys) {
  // The place of these entries in the list does not matter for their blocks, since each carries
  // its index with it. It only decides where their pairs stand in the key map: after the listed
  // pinned keys, and before the keys of kTextKeys, because MakeLayout goes through the pinned ones
  // first.
  keys.insert(keys.end(), std::begin(kOrderEndSpeech), std::end(kOrderEndSpeech));
  // The list came in by value, so the caller's braces are not kept anywhere else, and returning
  // the parameter by its name moves it out instead of copying it. The other With... functions here
  // pass their lists on in the same way, which keeps the nested calls of kTextKeys cheap.
  return keys;
}

// The keys of the special orders' pop-up texts, every one the battle can ask for that is not
// pinned among its speech, after the listed ones.
// The debriefing's one default line (a mission without a conversation of its own) is one of them,
// and has words of its own rather than the key's.
std::vector<TextKey> WithSpecialOrderKeys(std::vector<TextKey> keys) {
  // A TextKey holds bare character pointers, so the built strings need an owner that outlives the
  // returned list. Nothing empties this vector again: a second call would append every name once
  // more and return each of these keys twice, so the function is for one call, the one that builds
  // kTextKeys.
  static std::vector<std::string> names;  // holds the keys' characters for the program's life
  // Must match, character for character, a key that BATTLE_GetSpecialOrderTextKey produces. It
  // adds no entry by itself: it is only compared with the produced names further down, and if none
  // of them were equal the sentence would simply not be used.
  static const std::string kDebriefDefault = "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_SUCCESS_3";
  // The nesting order (order, kind, variant) is the order in which the keys are listed, and
  // MakeLayout hands out free indices in list order. A new order or kind in the middle therefore
  // moves the block indices of the keys after it; the files stay consistent because all of them
  // are written from one layout.
  for (int order : kSpecialOrderFlags)
    for (int kind = 0; kind < SPECIAL_ORDER_TEXT_KINDS; ++kind)
      for (int variant = 0; variant < SPECIAL_ORDER_TEXT_VARIANTS; ++variant) {
        // The battle's own function makes the key, so the spelling cannot drift away from what the
        // battle asks for. This call happens during the start of the program, before main, so the
        // function must not lean on a global of another file that needs run-time construction.
        std::string key = BATTLE_GetSpecialOrderTextKey(order, kind, variant);
        // An empty string stands for a combination that has no text and is passed over. The pinned
        // keys are left out as well, as their blocks are already spoken for. The string is moved
        // only after both tests have read it.
        if (!key.empty() && !IsOrderEndSpeech(key)) names.push_back(std::move(key));
      }
  // The pointers are taken in a second loop, when the vector has its final size. Taken while it
  // was still growing, they could dangle: growth moves the strings to new storage, and a short
  // string keeps its characters inside the string object itself. The one default line gets its
  // sentence here; the others get a null text, which TextOfKey later turns into words made from
  // the key, such as "Popup sporder ... success 3".
  for (const std::string& name : names)
    keys.push_back({name.c_str(), name == kDebriefDefault ? "Our riders have cut off the enemy's messengers." : nullptr});
  // The caller's keys come first and keep their order; the built ones follow them.
  return keys;
}

// The deployment screen's descriptions of every army formation it can show, after the listed
// keys: the offered ones a player steps through and the ones a battlefield sets for its armies
// (a castle's siege, a special field). The plans' stage formations are never shown.
std::vector<TextKey> WithFormationDescriptionKeys(std::vector<TextKey> keys) {
  // Owns the keys for which the returned list keeps only pointers. It runs in step with the vector
  // of texts: entry i of one belongs to entry i of the other, so both must receive exactly one
  // string for each key.
  static std::vector<std::string> names;  // holds the keys' characters for the program's life
  // Kept for as long as the keys, as the TextKey entries point at these characters too. Unlike the
  // special-order keys, the formations get a written text each, so none of these entries falls
  // back on words made from its key.
  static std::vector<std::string> texts;
  // One list of ids for both loops below, so that the two families of keys cover the same
  // formations.
  std::vector<int32_t> ids;
  // The offered formations are numbered from 1 without gaps up to kSampleOfferedArmyFormations; id
  // 0 gets no description.
  for (int32_t id = 1; id <= kSampleOfferedArmyFormations; ++id) ids.push_back(id);
  // The ids that battlefields use are added as they come. They are not compared with the range
  // above or with each other, so an id that is repeated, or that lies within the offered range,
  // would list the same key twice.
  for (int32_t id : SampleBattlefieldArmyFormationIDs()) ids.push_back(id);
  // First the whole run of the Brask keys, then the whole run of the Irda and Ulvo ones in the
  // next loop. The order has no meaning for the screens, but it fixes which free index each
  // description receives.
  for (int32_t id : ids) {
    // Plain decimal without leading zeros, so id 7 ends its key in "ID7", not "ID07". The
    // debriefing keys further down are different: they need two digits.
    const std::string n = std::to_string(id);
    // For id 1 this gives LOCALTEXT_Brask_TCTC_ARMY_FORMATION_DESC_FORMATION_ID1. The number is
    // part of the key, so the ids used by the data and the ids listed here must agree for a
    // description to be found.
    names.push_back("LOCALTEXT_Brask_TCTC_ARMY_FORMATION_DESC_FORMATION_ID" + n);
    // The wording tells the two sources apart by the id alone: up to kSampleOfferedArmyFormations
    // it reads like "Army formation 1: the divisions in their places.", above it like "Battle
    // formation 12: set by the battlefield." This works only while the battlefields' own ids lie
    // above the offered range.
    texts.push_back(id <= kSampleOfferedArmyFormations
                        ? "Army formation " + n + ": the divisions in their places."
                        : "Battle formation " + n + ": set by the battlefield.");
  }
  // The Irda and Ulvo screens' keys of the same descriptions.
  for (int32_t id : ids) {
    // The number is built again here, since the string of the first loop ended with that loop. The
    // two loops share nothing but the list of ids and the two static vectors, to which this one
    // adds a second run of the same length.
    const std::string n = std::to_string(id);
    // Only the layout's name in the prefix differs from the key of the first loop. With this
    // second run the vectors hold two entries for each id: for n ids the Brask keys lie at 0 to n
    // - 1 and these at n to 2n - 1.
    names.push_back("LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_FORMATION_ID" + n);
    // The same split by id as for the first family, in other words, so that a tester can tell from
    // the text on the screen which of the two keys a screen has asked for.
    texts.push_back(id <= kSampleOfferedArmyFormations ? "Formation " + n + " of the clans."
                                                       : "Battle formation " + n + " of the clans.");
  }
  // Only now are pointers into the two vectors taken, as nothing is added to them after this
  // point. Each key is joined to its text by their common position.
  for (size_t i = 0; i < names.size(); ++i) keys.push_back({names[i].c_str(), texts[i].c_str()});
  // The list grows by two keys for each formation id and otherwise passes through unchanged to the
  // next function of the chain.
  return keys;
}

// The texts that report a covert mission, in the messengers' wording of the lettered variants
// and the ninjas' wording, after the listed keys.
std::vector<TextKey> WithMissionResultKeys(std::vector<TextKey> keys) {
  // Endings of keys, not whole keys: each row is used twice, once behind the messenger prefix and
  // once behind the ninja prefix, with the same text. The 32 rows thus give 64 keys. An ending
  // that only one of the two kinds of agent knows belongs in one of the two smaller tables
  // instead.
  static const char* const kShared[][2] = {
      {"CASTLE_SPY_SUCCESS", "The castle has been spied out."},
      {"CASTLE_SPY_FAILURE", "The castle could not be spied out."},
      {"CASTLE_DAMAGE_ONE_GATE", "A gate of the castle was destroyed."},
      {"CASTLE_DAMAGE_INVENTORY_SUPPLIES", "The castle's supplies went up in flames."},
      {"CASTLE_DAMAGE_INVENTORY_ARCHERS", "The archers' stores were ruined."},
      {"CASTLE_DAMAGE_INVENTORY_CAVALRY", "The cavalry's stores were ruined."},
      {"CASTLE_DAMAGE_FAILURE", "The sabotage failed."},
      {"CASTLE_RUMOUR_GREAT_SUCCESS", "The rumours shook the castle's officers badly."},
      {"CASTLE_RUMOUR_SUCCESS", "The rumours unsettled the castle's officers."},
      {"CASTLE_RUMOUR_FAILURE", "Nobody believed the rumours."},
      {"ARMY_ARMY_DELAY_SUCCESS", "The army has been delayed."},
      {"ARMY_ARMY_DELAY_FAILURE", "The army could not be delayed."},
      {"ARMY_RUMOUR_GREAT_SUCCESS", "The false news threw the army into confusion."},
      {"ARMY_RUMOUR_SUCCESS", "The false news spread through the army."},
      {"ARMY_RUMOUR_FAILURE", "The army did not heed the false news."},
      {"ARMY_BURN_SUPPLIES_GREAT_SUCCESS", "Every supply wagon of the army burnt."},
      {"ARMY_BURN_SUPPLIES_SUCCESS", "The army's supplies were burnt."},
      {"ARMY_BURN_SUPPLIES_FAILURE", "The army's supplies could not be reached."},
      {"ARMY_ASSASSINATION_KILLED_MARSHALL", "The army's commander is dead."},
      {"ARMY_ASSASSINATION_FAILURE", "The army's commander survived the attempt."},
      {"CASTLE_ASSASSINATION_KILLED_RULER", "The ruler is dead."},
      {"CASTLE_ASSASSINATION_KILLED_GOVERNOR", "The governor is dead."},
      {"CASTLE_ASSASSINATION_KILLED_GENERAL", "A general of the castle is dead."},
      {"CASTLE_ASSASSINATION_FAILURE", "The attempt on the castle's lord failed."},
      {"ATTACKER_MALE_CAUGHT_AFTER_COMPLETION_OF_MISSION", "He was caught on his way back."},
      {"ATTACKER_FEMALE_CAUGHT_AFTER_COMPLETION_OF_MISSION", "She was caught on her way back."},
      {"ATTACKER_MALE_CAUGHT_BEFORE_COMPLETION_OF_MISSION", "He was caught before he could act."},
      {"ATTACKER_FEMALE_CAUGHT_BEFORE_COMPLETION_OF_MISSION", "She was caught before she could act."},
      {"ATTACKER_MALE_DEFENDER_FEMALE_SUCCESS", "A woman stood in his way, yet he prevailed."},
      {"ATTACKER_MALE_DEFENDER_FEMALE_FAILURE", "A woman stood in his way and he gave up."},
      {"ATTACKER_FEMALE_DEFENDER_MALE_SUCCESS", "The guards never suspected her."},
      {"ATTACKER_FEMALE_DEFENDER_MALE_FAILURE", "The guards saw through her."},
  };
  // Endings that get the messenger prefix only. Some of them differ just slightly from a shared
  // row: CASTLE_DAMAGE_INVENTORY_ARCHERS_WEAPONS stands here while CASTLE_DAMAGE_INVENTORY_ARCHERS
  // is shared, so the exact spelling decides which text is found.
  static const char* const kMessengerOnly[][2] = {
      {"CASTLE_DAMAGE_MULTIPLE_GATES", "Several gates of the castle were destroyed."},
      {"CASTLE_DAMAGE_INVENTORY_HINF_WEAPONS", "The heavy infantry's weapons were ruined."},
      {"CASTLE_DAMAGE_INVENTORY_LINF_WEAPONS", "The light infantry's weapons were ruined."},
      {"CASTLE_DAMAGE_INVENTORY_ARCHERS_WEAPONS", "The archers' weapons were ruined."},
      {"CASTLE_DAMAGE_INVENTORY_CAVALRY_WEAPONS", "The cavalry's weapons were ruined."},
      {"CASTLE_CORRUPTION_RULER", "The ruler has been bribed and disgraced."},
      {"CASTLE_CORRUPTION_GOVERNOR", "The governor has been bribed."},
      {"DEFENDING_GENERAL_KILLED_ONE", "A defending general was killed."},
      {"DEFENDING_GENERAL_KILLED_MULTIPLE", "Several defending generals were killed."},
  };
  // Endings that get the ninja prefix only. No ending may stand both here and in the shared table,
  // or the ninja key made from it would be listed twice and receive two blocks.
  static const char* const kNinjaOnly[][2] = {
      {"CASTLE_DAMAGE_ONE_TOWER", "A tower of the castle was destroyed."},
      {"CASTLE_DAMAGE_KEEP", "The keep was set on fire."},
      {"CASTLE_DAMAGE_INVENTORY_KSAM", "The samurai's stores were ruined."},
      {"CASTLE_DAMAGE_INVENTORY_ASHI", "The foot soldiers' stores were ruined."},
      {"CASTLE_DAMAGE_INVENTORY_RIFLEMEN", "The riflemen's powder was spoilt."},
      {"DEFENDING_NINJA_KILLED_ONE", "A defending ninja was killed."},
      {"DEFENDING_NINJA_KILLED_MULTIPLE", "Several defending ninjas were killed."},
  };
  // The owners of the characters that the returned keys point at. Both vectors are filled in step
  // by the one lambda below, and both only grow: a second call would list the whole set again.
  static std::vector<std::string> names, texts;  // hold the characters for the program's life
  // The prefix ends in an underscore and the table rows begin without one, so joining the two
  // needs no separator: prefix and CASTLE_SPY_SUCCESS make
  // LOCALTEXT_MESSENGER_MISSION_RESULT_CASTLE_SPY_SUCCESS.
  const std::string messenger = "LOCALTEXT_MESSENGER_MISSION_RESULT_";
  // This prefix names the layout, the messenger one does not. For keys with a written text that
  // makes no difference, as the words are not made from the key.
  const std::string ninja = "LOCALTEXT_Irda_NINJA_MISSION_RESULT_";
  // Takes a table as a pointer to its rows of two, a form that accepts tables of any length. The
  // length is lost on the way, so the caller has to pass the number of rows, and it must be the
  // number of that same table.
  auto add = [&](const std::string& prefix, const char* const (*rows)[2], size_t n) {
    // Goes by the count alone: the tables have no end mark.
    for (size_t i = 0; i < n; ++i) {
      // Column 0 of a row is the ending of the key. The joined string is a new one each time, so
      // the shared rows give two separate keys from one literal.
      names.push_back(prefix + rows[i][0]);
      // Column 1 is the sentence. It is copied into a string although the literal would live long
      // enough, which keeps the two vectors alike and lets the last loop treat all entries in one
      // way.
      texts.push_back(rows[i][1]);
    }
  };
  // The tables make 2 x 32 + 9 + 7 = 80 keys, so 100 places are enough without growing. This saves
  // work only; the pointers do not depend on it, because they are taken after the last string is
  // in.
  names.reserve(100);
  // The same number as for the keys, since each key has one text.
  texts.reserve(100);
  // Runs through the shared rows once for each prefix: the 32 messenger keys come first and the 32
  // ninja keys after them. The count is worked out from the size of the array, so a new row needs
  // no change here.
  for (const std::string& prefix : {messenger, ninja})
    add(prefix, kShared, sizeof kShared / sizeof kShared[0]);
  // The nine rows for messengers alone follow the shared ones, with the count again taken from the
  // table.
  add(messenger, kMessengerOnly, sizeof kMessengerOnly / sizeof kMessengerOnly[0]);
  // The seven rows for ninjas alone close the set. From here on the two vectors stay as they are.
  add(ninja, kNinjaOnly, sizeof kNinjaOnly / sizeof kNinjaOnly[0]);
  // Both vectors have their final contents here, so the character pointers handed to the list stay
  // good for the rest of the program.
  for (size_t i = 0; i < names.size(); ++i) keys.push_back({names[i].c_str(), texts[i].c_str()});
  // Eighty keys longer than it came in.
  return keys;
}

// The debriefing's texts: every mission's description and conversation lines (the text names the
// mission and the line), the default line and the special items' label; the campaign end's.
std::vector<TextKey> WithDebriefKeys(std::vector<TextKey> keys) {
  // Static for the same reason as in the functions above: the list leaves the function with
  // pointers only, and the strings behind them must stay. One call fills both vectors once.
  static std::vector<std::string> names, texts;  // hold the characters for the program's life
  // A first size, not a limit. Thirty missions with 13 texts each make 390 entries before the
  // campaign end's rows are added, so the vector grows on the way. That does no harm, because no
  // pointer into it exists until the last loop.
  names.reserve(300);
  // Grows together with the vector of keys and takes the same number of entries.
  texts.reserve(300);
  // The one way into the two vectors, so that a key can never be added without its text. The
  // strings are taken by reference and copied, which lets callers pass literals, sums of strings
  // and parts of tables alike.
  auto add = [&](const std::string& name, const std::string& text) {
    // Key and text are pushed one after the other; their common position is what joins them again
    // at the end.
    names.push_back(name);
    // Goes to the same position as the key just added.
    texts.push_back(text);
  };
  // The missions are numbered from 1 to 30, the same range as the MISSIONnn_NAME keys in the table
  // of fixed keys below. A further mission needs both its name there and a higher limit here.
  for (int m = 1; m <= 30; ++m) {
    // The built prefix has 25 characters and its end mark, so 40 leaves room even if a mission
    // number had three digits.
    char prefix[40];
    // Two digits with a leading zero: mission 7 gives LOCALTEXT_Ulvo_DEBRIEF07_. The keys are
    // looked up by their exact spelling, so the zero matters. The call is told the size of the
    // buffer and would cut the text rather than write past it.
    std::snprintf(prefix, sizeof prefix, "LOCALTEXT_Ulvo_DEBRIEF%02d_", m);
    // The number in the text is without the zero, "Mission 7", as it is meant for reading and not
    // for looking up.
    const std::string mission = "Mission " + std::to_string(m);
    // The first part of the orders has no number in its key: it is DESCRIPTION, and the numbered
    // parts start with 02. For mission 7 the text reads "Mission 7: the orders are given."
    add(std::string(prefix) + "DESCRIPTION", mission + ": the orders are given.");
    // Only parts 2 and 3, since part 1 is the unnumbered key just added. Together that makes three
    // description texts for each mission.
    for (int part : {2, 3}) {
      // Holds the ending alone, at most 16 characters with the end mark here and in the
      // conversation loop below.
      char suffix[32];
      // Part 2 gives DESCRIPTION_02, again in two digits because the key has to match by spelling.
      std::snprintf(suffix, sizeof suffix, "DESCRIPTION_%02d", part);
      // For mission 7 and part 2: key LOCALTEXT_Ulvo_DEBRIEF07_DESCRIPTION_02, text "Mission 7,
      // part 2 of the orders." Each text names its place, so a wrong line on the screen can be
      // recognised at once.
      add(std::string(prefix) + suffix, mission + ", part " + std::to_string(part) + " of the orders.");
    }
    // Ten lines of talk for each mission, whether or not a mission uses them all. With the three
    // descriptions this makes the 13 texts of a mission.
    for (int line = 1; line <= 10; ++line) {
      // A buffer of its own in each round; its contents are copied into the key before the round
      // ends.
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, "CONVERSATION_%02d", line);
      add(std::string(prefix) + suffix, mission + ", line " + std::to_string(line) + " of the talk.");
    }
  }
  // A single label that belongs to no mission, so it stands outside the loops and has its full key
  // written out.
  add("LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_DEFAULT", "Special items won");
  // The campaign end's report, its buttons and its last question.
  const char* const kCampaignEnd[][2] = {
      {"LOCALTEXT_STD_CMPGNEND_SCORE", "Score"},
      {"LOCALTEXT_STD_CMPGNEND_TOTAL_SCORE", "Total score:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_TITLE", "The ruler"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_NAME_TITLE", "Name:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_AGE_TITLE", "Age:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_NATIONNAME_TITLE", "Nation:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_YEARSINTHRONE_TITLE", "Years on the throne:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_BATTLES_TITLE", "Battles:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_BATTLESWONLOST_TITLE", "Won / lost:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_POPULARITY_TITLE", "Popularity:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_NOASSASSINATIONS_TITLE", "Assassinations:"},
      {"LOCALTEXT_STD_CMPGNEND_PERSONALINFO_SPECIALITEMS_TITLE", "Special items:"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_TITLE", "The army"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_TOTALMILITARY_TITLE", "Soldiers:"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_TOTALBATTLES_TITLE", "Battles:"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_BATTLESWONLOST_TITLE", "Won / lost:"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_NATIONSELIMINATED_TITLE", "Nations eliminated:"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_CITIESTAKEN_TITLE", "Cities taken:"},
      {"LOCALTEXT_STD_CMPGNEND_NATIONINFO_MIL_CITIESCONVERTED_TITLE", "Cities converted:"},
      {"LOCALTEXT_STD_CMPGNEND_DLGCONFIRMEXIT_MAIN", "Your line ends here. Leave the campaign?"},
      {"LOCALTEXT_STD_CMPGNEND_DLGCONFIRMEXIT_MAIN_NOCHILDREN", "No heir is left. Leave the campaign?"},
      {"LOCALTEXT_STD_CMPGNEND_DLGCONFIRMEXIT_NATION_TAKEN_OVER", "Your nation was taken over. Leave the campaign?"},
      {"LOCALTEXT_STD_CMPGNEND_DLGCONFIRMEXIT_EXIT", "Leave"},
      {"LOCALTEXT_STD_BUTTON_LABEL_TOGGLE_SCORE", "Score"},
      {"LOCALTEXT_STD_BUTTON_LABEL_NEXT", "Next"},
      {"LOCALTEXT_STD_BUTTON_LABEL_PREV", "Previous"},
      {"LOCALTEXT_STD_BUTTON_LABEL_RETURN_TO_GAME", "Return"},
      {"LOCALTEXT_Irda_CMPGNEND_SCORE", "The reign"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_TITLE", "The lord"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_NAME_TITLE", "Name:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_AGE_TITLE", "Age:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_NATIONNAME_TITLE", "Clan:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_YEARSINTHRONE_TITLE", "Years as lord:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_BATTLES_TITLE", "Battles:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_BATTLESWONLOST_TITLE", "Won / lost:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_POPULARITY_TITLE", "Popularity:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_NOASSASSINATIONS_TITLE", "Assassinations:"},
      {"LOCALTEXT_Irda_CMPGNEND_PERSONALINFO_SPECIALITEMS_TITLE", "Special items:"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_TITLE", "The army"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_TOTALMILITARY_TITLE", "Soldiers:"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_TOTALBATTLES_TITLE", "Battles:"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_BATTLESWONLOST_TITLE", "Won / lost:"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_NATIONSELIMINATED_TITLE", "Clans eliminated:"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_CITIESTAKEN_TITLE", "Castles taken:"},
      {"LOCALTEXT_Irda_CMPGNEND_NATIONINFO_MIL_CITIESCONVERTED_TITLE", "Castles converted:"},
      {"LOCALTEXT_Irda_CMPGNEND_DLGCONFIRMEXIT_MAIN", "Your line ends here. Leave the campaign?"},
      {"LOCALTEXT_Irda_CMPGNEND_DLGCONFIRMEXIT_MAIN_NOCHILDREN", "No heir is left. Leave the campaign?"},
      {"LOCALTEXT_Irda_CMPGNEND_DLGCONFIRMEXIT_NATION_TAKEN_OVER", "Your clan was taken over. Leave the campaign?"},
      {"LOCALTEXT_Irda_CMPGNEND_DLGCONFIRMEXIT_EXIT", "Leave"},
  };
  // The rows hold full keys, unlike the tables of the covert missions, because they belong to
  // several families: the STD and Irda reports and a few STD buttons. The table itself is local
  // and not static; that is enough, as the lambda copies both columns into the static vectors.
  for (const auto& row : kCampaignEnd) add(row[0], row[1]);
  // The ruler's description by his bravery, honour and achievement.
  const char* const kBands[] = {"LOW", "MED", "HI"};
  // Read by the same number as kBands: position 0 is the LOW wording, 1 the MED one and 2 the HI
  // one. The words include the article, because this part opens the sentence. The order within
  // each of the three word lists must follow that of the bands, or a key would get the text of
  // another band.
  const char* const kBravery[] = {"A timid", "A steady", "A bold"};
  // The middle part of the sentence, set between "and" and "ruler"; it carries no article and no
  // spaces, as the loop adds those.
  const char* const kHonour[] = {"faithless", "fair", "honourable"};
  // The last part, a verb phrase that follows "ruler who". The full stop is added in the loop.
  const char* const kAchievement[] = {"left the realm poorer", "kept the realm as it was", "made the realm great"};
  // All combinations of three bands in three qualities, 27 for each of the two layouts and 54 in
  // all. For bravery 0, honour 2 and achievement 1 the STD key is
  // LOCALTEXT_STD_CMPGNEND_RULER_DESC_LOW_BRV_HI_HNR_MED_ACH and its text "A timid and honourable
  // ruler who kept the realm as it was." The band stands before the name of its quality in the
  // key.
  for (const char* pszPrefix : {"LOCALTEXT_STD_CMPGNEND_RULER_DESC_", "LOCALTEXT_Irda_CMPGNEND_RULER_DESC_"})
    for (int b = 0; b < 3; ++b)
      for (int h = 0; h < 3; ++h)
        for (int a = 0; a < 3; ++a)
          add(std::string(pszPrefix) + kBands[b] + "_BRV_" + kBands[h] + "_HNR_" + kBands[a] + "_ACH",
              std::string(kBravery[b]) + " and " + kHonour[h] + " ruler who " + kAchievement[a] + ".");
  // The first moment at which pointers into the vectors are allowed, as both have stopped growing.
  // An earlier one would not have survived the growth past the reserved 300.
  for (size_t i = 0; i < names.size(); ++i) keys.push_back({names[i].c_str(), texts[i].c_str()});
  // The mission texts, the label, the campaign end's rows and the rulers' descriptions now follow
  // the keys of the functions that ran before.
  return keys;
}

// The technology tree's texts: each ability's question (before and after the nation chose its
// branch) and its result, the points label and the refusal, after the listed keys.
std::vector<TextKey> WithTechTreeKeys(std::vector<TextKey> keys) {
  // Hold what the returned keys point at. Being local to this function, they are separate from the
  // vectors of the same names in the functions above, so the sets do not mix.
  static std::vector<std::string> names, texts;  // hold the characters for the program's life
  // Each row has the ending of the question key, the ending of the result key, and the words that
  // name the ability inside a sentence. Both endings are spelled out because they do not follow
  // one pattern: most have _DLG_ in them, while LONGIVITY_CONFIRM and BATTLE_HEAL_CONFIRM do not.
  // The odd spelling LONGIVITY is part of the key and must stay. There are 18 rows, as many as the
  // button tips in the numbered texts from 7728 to 7745.
  static const char* const kAbilities[][3] = {
      {"WATCH_TOWER_DLG_CONFIRM", "WATCH_TOWER_DLG_RESULT_MSG", "watch towers"},
      {"CONSCRIPTION_DLG_CONFIRM", "CONSCRIPTION_DLG_RESULT_MSG", "conscription"},
      {"CITY_COMMERCE_DLG_CONFIRM", "CITY_COMMERCE_DLG_RESULT_MSG", "city commerce"},
      {"FOREIGN_POLICY_DLG_CONFIRM", "FOREIGN_POLICY_DLG_RESULT_MSG", "a foreign policy"},
      {"SOLDIERS_FARMERS_DLG_CONFIRM", "SOLDIERS_FARMERS_DLG_RESULT_MSG", "soldier farmers"},
      {"PRISONER_SOLDIER_DLG_CONFIRM", "PRISONER_SOLDIER_DLG_RESULT_MSG", "prisoner soldiers"},
      {"SUPPLY_WAGON_DLG_CONFIRM", "SUPPLY_WAGON_DLG_RESULT_MSG", "supply wagons"},
      {"AUTO_BOW_DLG_CONFIRM", "AUTO_BOW_DLG_RESULT_MSG", "repeating bows"},
      {"SIEGE_LADDER_DLG_CONFIRM", "SIEGE_LADDER_DLG_RESULT_MSG", "siege ladders"},
      {"FIX_MOUNTAIN_ROADS_DLG_CONFIRM", "FIX_MOUNTAIN_ROADS_DLG_RESULT_MSG", "mountain roads"},
      {"STEEL_MAKING_DLG_CONFIRM", "STEEL_MAKING_DLG_RESULT_MSG", "steel making"},
      {"BOILING_OIL_DLG_CONFIRM", "BOILING_OIL_DLG_RESULT_MSG", "boiling oil"},
      {"BATTLE_FORMATION_DLG_CONFIRM", "BATTLE_FORMATION_DLG_RESULT_MSG", "battle formations"},
      {"WEATHER_PREDICTION_DLG_CONFIRM", "WEATHER_PREDICTION_DLG_RESULT_MSG", "weather prediction"},
      {"LONGIVITY_CONFIRM", "LONGIVITY_RESULT_MSG", "long life"},
      {"7_STAR_TEMPLE_DLG_CONFIRM", "7_STAR_TEMPLE_DLG_RESULT_MSG", "the seven-star temple"},
      {"STONE_ARMY_DLG_CONFIRM", "STONE_ARMY_DLG_RESULT_MSG", "the stone army"},
      {"BATTLE_HEAL_CONFIRM", "BATTLE_HEAL_RESULT_MSG", "healing in battle"},
  };
  // Common to every key of this function. The keys of abilities add ABILITY_ after it, the two
  // general ones at the end do not.
  const std::string prefix = "LOCALTEXT_Pemra_PALACE_TECH_TREE_";
  // Takes its strings by value, so the sums built by the callers are moved in rather than copied
  // again.
  auto add = [&](std::string name, std::string text) {
    // After this move the parameter is spent; it is not read again.
    names.push_back(std::move(name));
    // One text for each key, at the same position.
    texts.push_back(std::move(text));
  };
  // Three keys come out of each row, in a fixed order: the question with a choice of branch, the
  // plain question, the result. The 18 rows give 54 keys.
  for (const auto& a : kAbilities) {
    // A std::string, so that the sentences below can be joined with +; two bare literals could not
    // be.
    const std::string what = a[2];
    // The question for a nation that has not yet chosen its branch; it has to warn that the other
    // branches close. For the first row the key is
    // LOCALTEXT_Pemra_PALACE_TECH_TREE_ABILITY_WATCH_TOWER_DLG_CONFIRM_PHILOSOPHY_MSG, and the
    // text begins "Choose this path for the nation and learn watch towers?"
    add(prefix + "ABILITY_" + a[0] + "_PHILOSOPHY_MSG",
        "Choose this path for the nation and learn " + what + "? The other paths close.");
    // The same ending with _MSG alone is the question once the branch is settled. The two keys
    // differ only in _PHILOSOPHY, so a mistake in the row would break both.
    add(prefix + "ABILITY_" + a[0] + "_MSG", "Learn " + what + "?");
    // The result key takes the second column as it stands, with nothing added behind it: its
    // _RESULT_MSG is already in the table. For the first row the text is "The nation has learnt
    // watch towers."
    add(prefix + "ABILITY_" + a[1], "The nation has learnt " + what + ".");
  }
  // Not tied to an ability, so it is added once, after the loop.
  add(prefix + "AVAILABLE_POINTS_LABEL", "Technology points:");
  // With this one the function has 18 x 3 + 2 = 56 keys.
  add(prefix + "NOT_ENOUGH_POINTS", "The nation has too few technology points.");
  // Both vectors are complete; the pointers taken here stay good, as only another call of this
  // function would change them.
  for (size_t i = 0; i < names.size(); ++i) keys.push_back({names[i].c_str(), texts[i].c_str()});
  // As the outermost call of the chain, this function returns the finished list of kTextKeys, with
  // its own 56 keys at the end.
  return keys;
}

}  // namespace

// Built before main, from the inside out: the braces, then the special orders, formations, mission
// results, debriefing, treaty dialog, army panel and technology tree. Functions of other files run
// during this, so they must not read globals that are themselves built at start-up, as the order
// between files is not fixed. A key without a text gets words made from the key. List order is
// index order in MakeLayout, so a key added in the middle shifts the free blocks behind it.
// Nothing merges doubles: a key listed twice gets two blocks.
const std::vector<TextKey> kTextKeys = WithTechTreeKeys(WithArmyPanelKeys(WithTreatyDialogKeys(WithDebriefKeys(WithMissionResultKeys(WithFormationDescriptionKeys(WithSpecialOrderKeys({
    {"LOCALTEXT_Irda_UNKNOWN_NAME", "Unknown"},
    // The dialog at the end of a battle and its two choices (numbered texts below).
    {"LOCALTEXT_Irda_GENDBATTLE_VICTORY", "Victory! The field is ours."},
    {"LOCALTEXT_Irda_GENDBATTLE_DEFEAT", "Defeat. The day is lost."},
    {"LOCALTEXT_Irda_CASTLENAME_UNKNOWN"},
    {"LOCALTEXT_STD_MAINMENU_CREDITS"},
    // The intro screen's caption and the title before its version line.
    {"LOCALTEXT_NTRO_CAPTION", "Press a key or click to go on"},
    {"LOCALTEXT_NTRO_VERSION_TITLE", "Version"},
    {"LOCALTEXT_Irda_BACKGROUND_NOBLE"},
    {"LOCALTEXT_Irda_BACKGROUND_GOVERNMENT_OFFICIAL"},
    {"LOCALTEXT_Irda_BACKGROUND_MINISTER"},
    {"LOCALTEXT_Irda_BACKGROUND_SAMURAI"},
    {"LOCALTEXT_Irda_BACKGROUND_PEASANT"},
    {"LOCALTEXT_Irda_BACKGROUND_MONK"},
    {"LOCALTEXT_Irda_BACKGROUND_GUARDIAN"},
    {"LOCALTEXT_Irda_BACKGROUND_NINJA"},
    {"LOCALTEXT_Irda_BACKGROUND_MERCHANT"},
    {"LOCALTEXT_Irda_BACKGROUND_MASTER_SWORDSMAN"},
    {"LOCALTEXT_Irda_BACKGROUND_MAGISTRATE"},
    {"LOCALTEXT_Irda_BACKGROUND_PIRATE"},
    // The court titles by rank, the highest first.
    {"LOCALTEXT_Pemra_PALACE_RANK_01_TITLE_NAME", "Chancellor"},
    {"LOCALTEXT_Pemra_PALACE_RANK_02_TITLE_NAME", "Grand Marshal"},
    {"LOCALTEXT_Pemra_PALACE_RANK_03_TITLE_NAME", "Grand Steward"},
    {"LOCALTEXT_Pemra_PALACE_RANK_04_TITLE_NAME", "Lord Protector"},
    {"LOCALTEXT_Pemra_PALACE_RANK_05_TITLE_NAME", "High Justiciar"},
    {"LOCALTEXT_Pemra_PALACE_RANK_06_TITLE_NAME", "Grand Admiral"},
    {"LOCALTEXT_Pemra_PALACE_RANK_07_TITLE_NAME", "Marshal of the North"},
    {"LOCALTEXT_Pemra_PALACE_RANK_08_TITLE_NAME", "Marshal of the South"},
    {"LOCALTEXT_Pemra_PALACE_RANK_09_TITLE_NAME", "Marshal of the East"},
    {"LOCALTEXT_Pemra_PALACE_RANK_10_TITLE_NAME", "Marshal of the West"},
    {"LOCALTEXT_Pemra_PALACE_RANK_11_TITLE_NAME", "Lord Treasurer"},
    {"LOCALTEXT_Pemra_PALACE_RANK_12_TITLE_NAME", "Lord Chamberlain"},
    {"LOCALTEXT_Pemra_PALACE_RANK_13_TITLE_NAME", "Master of Horse"},
    {"LOCALTEXT_Pemra_PALACE_RANK_14_TITLE_NAME", "Master of Arms"},
    {"LOCALTEXT_Pemra_PALACE_RANK_15_TITLE_NAME", "Keeper of the Seal"},
    {"LOCALTEXT_Pemra_PALACE_RANK_16_TITLE_NAME", "Warden of the Marches"},
    {"LOCALTEXT_Pemra_PALACE_RANK_17_TITLE_NAME", "Warden of the Coast"},
    {"LOCALTEXT_Pemra_PALACE_RANK_18_TITLE_NAME", "Warden of the Passes"},
    {"LOCALTEXT_Pemra_PALACE_RANK_19_TITLE_NAME", "Master of Works"},
    {"LOCALTEXT_Pemra_PALACE_RANK_20_TITLE_NAME", "Master of Roads"},
    {"LOCALTEXT_Pemra_PALACE_RANK_21_TITLE_NAME", "Master of Granaries"},
    {"LOCALTEXT_Pemra_PALACE_RANK_22_TITLE_NAME", "Captain of the Guard"},
    {"LOCALTEXT_Pemra_PALACE_RANK_23_TITLE_NAME", "Captain of Archers"},
    {"LOCALTEXT_Pemra_PALACE_RANK_24_TITLE_NAME", "Captain of Horse"},
    {"LOCALTEXT_Pemra_PALACE_RANK_25_TITLE_NAME", "Captain of Foot"},
    {"LOCALTEXT_Pemra_PALACE_RANK_26_TITLE_NAME", "High Envoy"},
    {"LOCALTEXT_Pemra_PALACE_RANK_27_TITLE_NAME", "Royal Herald"},
    {"LOCALTEXT_Pemra_PALACE_RANK_28_TITLE_NAME", "Royal Scribe"},
    {"LOCALTEXT_Pemra_PALACE_RANK_29_TITLE_NAME", "Royal Physician"},
    {"LOCALTEXT_Pemra_PALACE_RANK_30_TITLE_NAME", "Royal Falconer"},
    {"LOCALTEXT_Pemra_PALACE_RANK_31_TITLE_NAME", "Royal Huntsman"},
    {"LOCALTEXT_Pemra_PALACE_RANK_32_TITLE_NAME", "Keeper of the Armoury"},
    {"LOCALTEXT_Pemra_PALACE_RANK_33_TITLE_NAME", "Keeper of the Stables"},
    {"LOCALTEXT_Pemra_PALACE_RANK_34_TITLE_NAME", "Keeper of the Treasury"},
    {"LOCALTEXT_Pemra_PALACE_RANK_35_TITLE_NAME", "Keeper of the Archives"},
    {"LOCALTEXT_Pemra_PALACE_RANK_36_TITLE_NAME", "Castellan"},
    {"LOCALTEXT_Pemra_PALACE_RANK_37_TITLE_NAME", "Sheriff"},
    {"LOCALTEXT_Pemra_PALACE_RANK_38_TITLE_NAME", "Reeve"},
    {"LOCALTEXT_Pemra_PALACE_RANK_39_TITLE_NAME", "Bailiff"},
    {"LOCALTEXT_Pemra_PALACE_RANK_40_TITLE_NAME", "Knight Banneret"},
    {"LOCALTEXT_Pemra_PALACE_RANK_41_TITLE_NAME", "Knight"},
    {"LOCALTEXT_Pemra_PALACE_RANK_42_TITLE_NAME", "Squire"},
    {"LOCALTEXT_Pemra_PALACE_RANK_43_TITLE_NAME", "Standard Bearer"},
    {"LOCALTEXT_Pemra_PALACE_RANK_44_TITLE_NAME", "Sergeant"},
    {"LOCALTEXT_Pemra_PALACE_RANK_45_TITLE_NAME", "Man-at-arms"},
    {"LOCALTEXT_Pemra_PALACE_RANK_46_TITLE_NAME", "Sergeant of the Castle Watch"},
    // The campaign map's city panel, person rows, reports, event questions and advisor talk.
    {"LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT", "The person's portrait"},
    // What a person given a special item says, by the item's worth, and the ruler's words.
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH", "Such a treasure! I am honoured beyond words."},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH_RULER", "A treasure worthy of our house."},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM", "Thank you, my lord. I shall carry it well."},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM_RULER", "A fine piece. I shall keep it."},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW", "Thank you, my lord."},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW_RULER", "It will serve."},
    {"LOCALTEXT_STD_MALE_ABBREVIATION", "M"},
    {"LOCALTEXT_STD_FEMALE_ABBREVIATION", "F"},
    {"LOCALTEXT_EVENT_MESS_ETYPE_ID_4_MANATORY_ACT_TEXT", "A child is born to your ruler."},
    // The campaign map's loading stages, shown at its top left while it builds its data.
    {"LOCALTEXT_STD_WRLD_LOADING_TXT_CAMPAIGN_DATA", "Loading the campaign..."},
    {"LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_PATHFINDER_DATA", "Surveying the land..."},
    {"LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_HIGHWAY_GRAPH", "Charting the roads..."},
    {"LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_INFLUMAP", "Drawing the borders..."},
    {"LOCALTEXT_STD_WRLD_LOADING_TXT_IMGSP", "Placing the castles and armies..."},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_NAME", "A death in the realm"},
    {"LOCALTEXT_STD_WRLD_CAPTURED_DLG_NAME", "Taken prisoner"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_NAME_LABEL", "Name:"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_AGE", "Age:"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_CITY", "City:"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_NATION", "Nation:"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_JOB", "Job:"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_CAUSE_OF_DEATH_LABEL", "Cause of death:"},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_ASSASSIN", "Killed by an assassin."},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_DIED_NATURAL", "Died of old age."},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_BATTLE", "Fell in battle."},
    {"LOCALTEXT_STD_WRLD_DEATH_DLG_UNKNOWN", "Nobody knows how."},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_NAME", "A death in the realm"},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_AGE", "Age:"},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_CITY", "City:"},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_NATION", "Nation:"},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_JOB", "Job:"},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_SPOUSERULER", "The ruler mourns his spouse."},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_CHILDRULER", "The ruler mourns his child."},
    {"LOCALTEXT_Irda_WRLD_DEATH_DLG_DIED_NATURAL", "Died of old age."},
    {"LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE",
     "The Quelm and Teleth lords propose an alliance of three kingdoms. Will you join?"},
    {"LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE",
     "The Velmar and Teleth lords propose an alliance of three kingdoms. Will you join?"},
    {"LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE",
     "The Velmar and Quelm lords propose an alliance of three kingdoms. Will you join?"},
    {"LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_NO",
     "The three houses part in anger."},
    {"LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY",
     "Scouts warn of a Quelm army on the march. Will you heed them?"},
    {"LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNIING_OF_QUELM_ARMY_NO",
     "The warning goes unheeded; the men grumble."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_COMPLAIN_MAIN_MSG", "A complaint"},
    {"LOCALTEXT_STD_TALK_C_GENERIC_COMPLAIN", "I am not content, my lord."},
    {"LOCALTEXT_STD_TALK_C_NOT_ENOUGH_REWARD", "My service deserves a better reward."},
    {"LOCALTEXT_CMN_TALK_Q_CAPITAL_IN_DANGER", "Our capital is in danger!"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY", "Good day, my lord."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_CAPITAL_IN_DANGER",
     "Call the armies home to guard the capital."},
    {"LOCALTEXT_STD_TALK_A_GENERIC", "Rule wisely, my lord."},
    // The rest of a person's lines, advice and counsel, and the Dorrim refuge of the sample's
    // general 387.
    {"LOCALTEXT_CMN_TALK_A_ASK_CASTLES_TO_BUILD_MORE_ARMY"},
    {"LOCALTEXT_CMN_TALK_A_ASK_RULE_TO_LEAD_AN_ARMY"},
    {"LOCALTEXT_CMN_TALK_A_BUILD_MORE_IMPERIAL_ARMIES"},
    {"LOCALTEXT_CMN_TALK_A_CALL_LOCAL_ARMIES_TO_HELP_CAPITAL"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_CM"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_CM_FEMALE"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_EM"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_EM_FEMALE"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_PM"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_ASK_REPLACE_PM_FEMALE"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_ARENA"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_LIBRARY_FOR_CULTURE"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_LIBRARY_FOR_PRODUCTION"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_LIBRARY_FOR_SPIRITUAL"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_BUILD_MARKET"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_CHANGE_PHILOSOPHY_FOR_PRODUCTION"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_CHANGE_PHILOSOPHY_FOR_SPIRITUAL"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_ARENA_BUDGET"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_LIBRARY_BUDGET"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_LOCAL_TAX"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_RESERVE"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_SECURITY_ARMY"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_SUPPLY"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_INCREASE_TRADE"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_REDUCE_LOCAL_TAX"},
    {"LOCALTEXT_CMN_TALK_A_CASTLE_REDUCE_NATIONAL_TAX"},
    {"LOCALTEXT_CMN_TALK_A_CHANGE_TO_A_HAPPIER_PHILOSOPHY"},
    {"LOCALTEXT_CMN_TALK_A_EXECUTE_UNLOYAL_PALACE_PERSONNEL"},
    {"LOCALTEXT_CMN_TALK_A_EXECUTE_UNLOYAL_PERSONS"},
    {"LOCALTEXT_CMN_TALK_A_GENETIC"},
    {"LOCALTEXT_CMN_TALK_A_GIVE_GIFT_FOR_TEMP_LOYALTY"},
    {"LOCALTEXT_CMN_TALK_A_INCREASE_ARMY_SUPPLIES"},
    {"LOCALTEXT_CMN_TALK_A_INCREASE_BUDGET_IN_MARKET"},
    {"LOCALTEXT_CMN_TALK_A_LEAVE_GOLD_FOR_PEOPLE_TO_INVEST"},
    {"LOCALTEXT_CMN_TALK_A_MAKE_MORE_ARENA"},
    {"LOCALTEXT_CMN_TALK_A_RAISE_NATIONAL_TAX"},
    {"LOCALTEXT_CMN_TALK_A_REDUCE_NATIONAL_TAX"},
    {"LOCALTEXT_CMN_TALK_A_SEND_ARMIES_TO_STOP_REVOLTING"},
    {"LOCALTEXT_CMN_TALK_A_TRY_TO_SATISFY_PERSONNEL_DEMANDS"},
    {"LOCALTEXT_CMN_TALK_BABY_INFANT"},
    {"LOCALTEXT_CMN_TALK_BABY_NON_TEEN"},
    {"LOCALTEXT_CMN_TALK_BABY_TEEN"},
    {"LOCALTEXT_CMN_TALK_C_WEAK_RULER"},
    {"LOCALTEXT_CMN_TALK_GENERAL_CARTHAGE"},
    {"LOCALTEXT_CMN_TALK_GENERAL_CHINA"},
    {"LOCALTEXT_CMN_TALK_GENERAL_EGYPT"},
    {"LOCALTEXT_CMN_TALK_GENERAL_GAUL"},
    {"LOCALTEXT_CMN_TALK_GENERAL_INDIA"},
    {"LOCALTEXT_CMN_TALK_GENERAL_MONGOLIA"},
    {"LOCALTEXT_CMN_TALK_GENERAL_PERSIA"},
    {"LOCALTEXT_CMN_TALK_GENERAL_VARO"},
    {"LOCALTEXT_CMN_TALK_PHILOSOPHY_AGRAGARIANISM"},
    {"LOCALTEXT_CMN_TALK_PHILOSOPHY_CHRISTIAN"},
    {"LOCALTEXT_CMN_TALK_PHILOSOPHY_SHINTOISM"},
    {"LOCALTEXT_CMN_TALK_Q_ARMY_LOW_SUPPLY"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_RESERVE_TOO_LOW"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_SUPPLY_TOO_LOW"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_CULTURE_TOO_LOW"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_INCOME_TOO_LOW"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_NEED_TO_PAY_SALARY"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_ENTERTAINMENT"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_FOOD"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_SPIRITUAL"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_PERSONNEL_POOR_LOYALTY"},
    {"LOCALTEXT_CMN_TALK_Q_CASTLE_TRADE_TOO_LOW"},
    {"LOCALTEXT_CMN_TALK_Q_CENTRAL_ARMY_WEAK"},
    {"LOCALTEXT_CMN_TALK_Q_INCOME_TOO_LOW"},
    {"LOCALTEXT_CMN_TALK_Q_LOCAL_ARMY_WEAK"},
    {"LOCALTEXT_CMN_TALK_Q_MANY_RIOTS"},
    {"LOCALTEXT_CMN_TALK_Q_PARTY_HAS_CONFLICT"},
    {"LOCALTEXT_CMN_TALK_Q_PARTY_TOO_POWERFUL"},
    {"LOCALTEXT_CMN_TALK_Q_PEOPLE_UNHAPPY"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_AT_YOUR_SERVICE"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_BORING"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_FROWN"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_HAVING_FUN_BEING_SINGLE"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_HOST_FESTIVAL"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_NOTHING_NEW"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_POWERFUL"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_WATCH_THE_WEATHER"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL_YES"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK"},
    {"LOCALTEXT_CMN_TALK_Q_PERSONNEL_POOR_LOYALTY"},
    {"LOCALTEXT_CMN_TALK_Q_RULER_LOW_POPULARITY"},
    {"LOCALTEXT_CMN_TALK_Q_RULER_NO_SUCCESSOR"},
    {"LOCALTEXT_CMN_TALK_Q_RULER_SURROUNDED_BY_TRAITOR"},
    {"LOCALTEXT_CMN_TALK_SPOUSE_1"},
    {"LOCALTEXT_CMN_TALK_SPOUSE_2"},
    {"LOCALTEXT_CMN_TALK_SPOUSE_3"},
    {"LOCALTEXT_CMN_TALK_SPOUSE_4"},
    {"LOCALTEXT_CMN_TALK_SPOUSE_5"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_ASSASSIN"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_CHAIN_OF_COMMAND"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_DIVISION_TYPES"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_HQ"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_LAND"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_MORALE"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_NUMBERS"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_BTTL_TRICKY"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_DIPLOMACY"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_REBELS_SELF_GOVERNING"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_REBELS_STRONG_IMPERIAL_ARMY"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_HOST_FESTIVAL"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_REDUCE_TAXES"},
    {"LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_USE_ARMY"},
    {"LOCALTEXT_Irda_CMN_TALK_C_GENETIC_COMPLAIN"},
    {"LOCALTEXT_Irda_CMN_TALK_C_NOT_ENOUGH_REWARD"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN"},
    {"LOCALTEXT_STD_EVENTS_DORRIM_ANSWER_SAVE_RitterIngolf_NO"},
    {"LOCALTEXT_STD_EVENTS_DORRIM_ANSWER_SAVE_RitterIngolf_YES"},
    {"LOCALTEXT_STD_EVENTS_DORRIM_QUESTION_SAVE_RitterIngolf"},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN"},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_FRIENDLINESS_HOSTILE_RELATIONS",
     "Their court is hostile to us: a messenger will find closed doors there."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_FRIENDLINESS_OTHER",
     "Friendship between houses grows with gifts, marriages and kept treaties."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_FRIENDLINESS_YOU_KILL_PEOPLE",
     "Our agents' killings are remembered: the other courts trust us less."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_MESSENGER_BURN_SUPPLIES",
     "An agent can burn an enemy army's supplies and leave it hungry in the field."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_MESSENGER_DELAY_ARMY",
     "An agent can spread false news and hold an enemy army back for a while."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_MESSENGER_KILL_MARSHALL",
     "A skilled agent may strike down the marshal who leads an enemy army."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_A_ALLY_B",
     "Two of our neighbours stand allied: if we fight one, we fight both."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_A_WAR_B",
     "Two of our neighbours are at war with each other: a chance for us."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_BREAKING_ALLIANCE",
     "Breaking an alliance costs our good name at every court."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_DECLARE_WAR",
     "A declaration of war ends every treaty with that nation."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_JOINT_ATTACK",
     "A friendly nation may join us in an attack on a common enemy."},
    {"LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_MAKING_ALLIANCE",
     "An alliance with a strong neighbour would guard our borders."},
    {"LOCALTEXT_STD_TALK_A_GOVERNOR_DEMOTE",
     "A governor who loses his city may lose his loyalty with it."},
    {"LOCALTEXT_STD_TALK_A_GOVERNOR_GOVERNING_SKILL",
     "A governor of good political skill makes his city prosper."},
    {"LOCALTEXT_STD_TALK_A_GOVERNOR_MOVING_CAPITAL",
     "Moving the capital unsettles the court and costs gold."},
    {"LOCALTEXT_STD_TALK_A_GOVERNOR_REBEL",
     "One of our governors is discontent: he may rise against us."},
    {"LOCALTEXT_STD_TALK_A_GOVERNOR_REBEL2",
     "A discontent governor with a strong garrison is a danger to the realm."},
    {"LOCALTEXT_STD_TALK_A_GOVERNOR_REBEL3",
     "Reward or replace a governor of low loyalty before he rebels."},
    {"LOCALTEXT_STD_TALK_A_INFO_ENEMY_GENERAL_SKILL",
     "The enemy's generals are skilled: meet them with our best."},
    {"LOCALTEXT_STD_TALK_A_INFO_ENEMY_GOVERNOR_LOYALTY",
     "An enemy governor of low loyalty may be won over to our side."},
    {"LOCALTEXT_STD_TALK_A_ITEMS_OBTAIN",
     "Special items are won in battle, bought from merchants or given as gifts."},
    {"LOCALTEXT_STD_TALK_A_ITEMS_RUMOURS", "There are rumours of a rare item in a foreign city."},
    {"LOCALTEXT_STD_TALK_A_MARRIAGE_DIVORCE",
     "A divorce ends the friendship the marriage brought."},
    {"LOCALTEXT_STD_TALK_A_MARRIAGE_INCRASE_ABILITY",
     "A good marriage may give our house able children."},
    {"LOCALTEXT_STD_TALK_A_MARRIAGE_INCRASE_FRIENDSHIP",
     "A marriage between our houses would bring our nations closer."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_ARMY_SUPPLY_TOO_LOW",
     "One of our armies is short of supplies: bring it home or send it food."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_ALLIES_ALLIED_WITH_ENEMY",
     "Our enemy is much stronger than we are, and our allies are allied with him too."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_ALLIES",
     "Our enemy is much stronger than we are: let us call on our allies."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_MARRIAGE_CANDIDATE",
     "Our enemy is much stronger than we are: a marriage could win us a friend."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_ONLY_POTENTIAL_ALLIES",
     "Our enemy is much stronger than we are, and we have no allies yet, only nations that "
     "might become allies."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_POTENTIAL_COMMON_ENEMY",
     "Our enemy is much stronger than we are, but others fear him too: they may join us."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_PERSONNEL_POOR_LOYALTY",
     "Many of our persons are of poor loyalty: reward them before they leave."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_RULER_LOW_POPULARITY",
     "Your popularity is low, my lord: civil rewards and victories would raise it."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_01",
     "Keep your capital well garrisoned: its fall ends the realm."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_02",
     "Farms and granaries feed the armies; markets bring gold."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_03",
     "An army far from its castles lives on the supplies it carries."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_04",
     "A general fights best with the troops he knows."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_05",
     "Winter slows the armies and empties the granaries."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_06",
     "Spies tell us what the enemy's castles hold."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_07", "Loyal governors keep the cities quiet."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_08",
     "Court titles bind the great men of the realm to you."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_09",
     "Treaties keep the borders quiet while we grow."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_10",
     "Walls and towers hold a castle long against a siege."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_11",
     "Riflemen are dear, but few can stand against them."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_12",
     "Cavalry strikes fast; keep it from the spears."},
    {"LOCALTEXT_STD_TALK_A_NATION_SITUATION_TIPS_13",
     "A battle commanded in person can turn on one good order."},
    {"LOCALTEXT_STD_TALK_A_TECH_TREE_INTRO",
     "Each new ability strengthens the realm: choose the branch that serves us best."},
    {"LOCALTEXT_STD_TALK_A_TRANSFER_FRONTLINE_CITIES",
     "Send our best generals to the cities on the front line."},
    {"LOCALTEXT_STD_TALK_A_TRANSFER_LEADERSHIP",
     "A general of high leadership can lead more divisions."},
    {"LOCALTEXT_STD_TALK_A_TRANSFER_TRAVELLING_TIME",
     "Persons sent to a far city are on the road for several turns."},
    {"LOCALTEXT_STD_TALK_C_WEAK_RULER", "Our ruler is weak; the court whispers of another."},
    {"LOCALTEXT_Pemra_PALACE_RANK_47_TITLE_NAME", "Commoner"},
    {"LOCALTEXT_Pemra_PALACE_RANK_PEASANT_TITLE_NAME", "Peasant"},
    // The common dialogs.
    {"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES", "Yes"},
    {"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK", "OK"},
    {"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO", "No"},
    {"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_CANCEL", "Cancel"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_YES", "Yes"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK", "OK"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_NO", "No"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_CANCEL", "Cancel"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_FORWARD", "Forward"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_BACKWARD", "Back"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_LEFT", "Left"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_RIGHT", "Right"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_STOP", "Halt"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_MORALE", "Drum"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_FORMATION", "Formation"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_ARMY_FORMATION_ABILITY", "Ability"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_AGGRESSIVE", "Aggressive"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_HOLD", "Hold"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_DEFENSIVE", "Defensive"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_CHARGE", "Charge"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_DEFEND", "Defend"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_REGROUP", "Regroup"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_MOVE", "Move"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_ATTACK", "Attack"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_FORMATION", "Formation"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_STOP", "Stop"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_RETREAT", "Retreat"},
    {"LOCALTEXT_Brask_BTTL_ORDER_BUTTON_LABEL_DIV_SPECIAL_ABILITES", "Abilities"},
    {"LOCALTEXT_Brask_BTTL_BUTTON_LABEL_MENU", "Menu"},
    {"LOCALTEXT_Brask_BTTL_BUTTON_LABEL_HELP", "Help"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_FORWARD", "Forward"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_BACKWARD", "Back"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_LEFT", "Left"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_RIGHT", "Right"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_STOP", "Halt"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_MORALE", "Drum"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_FORMATION", "Formation"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_ARMY_FORMATION_ABILITY", "Ability"},
    // The order a division follows, under its general's big portrait.
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_CHARGE", "Charge"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_ATTACK", "Attack"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_MOVE", "Move"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_REGROUP", "Regroup"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_STAND_GROUND", "Stand"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_RETREAT", "Retreat"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_FORMATION", "Formation"},
    {"LOCALTEXT_Ulvo_BTTL_DIV_ORDER_DEFENSE", "Defend"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_AGGRESSIVE", "Aggressive"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_HOLD", "Hold"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_DEFENSIVE", "Defensive"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_CHARGE", "Charge"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_DEFEND", "Defend"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_REGROUP", "Regroup"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_MOVE", "Move"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_ATTACK", "Attack"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_FORMATION", "Formation"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_STOP", "Stop"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_RETREAT", "Retreat"},
    {"LOCALTEXT_Ulvo_BTTL_ORDER_BUTTON_LABEL_DIV_SPECIAL_ABILITES", "Abilities"},
    // The division's text menu: its icons and the entries of its two sub-menus.
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_ATTACK", "Attack"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_CHARGE", "Charge"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_MOVE", "Move"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_DEFENSE", "Defend"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_REGROUP", "Regroup"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STAND_GROUND", "Stand ground"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_RETREAT", "Retreat"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_FORMATIONS", "Formations"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITIES", "Abilities"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCES", "Stances"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_WIND", "Wind"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_FIRE", "Fire"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_WATER", "Water"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_ROCKS", "Rocks"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_MORALE", "Morale"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_FEAR", "Fear"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_GOD_OF_WAR", "God of war"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_FALSE_COMMAND", "False command"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_LURE_OUT", "Lure out"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_PARALYZE", "Paralyze"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_HEAL", "Heal"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCE_AGGRESSIVE", "Aggressive"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCE_DEFENSIVE", "Defensive"},
    {"LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCE_HOLD", "Hold"},
    {"LOCALTEXT_Ulvo_BTTL_BUTTON_LABEL_MENU", "Menu"},
    {"LOCALTEXT_Ulvo_BTTL_BUTTON_LABEL_HELP", "Help"},
    {"LOCALTEXT_Ulvo_BTTL_CONFIRM_RETREAT", "Sound the retreat?"},
    {"LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT", "Delete this saved game?"},
    {"LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT", "Name of the saved game:"},
    {"LOCALTEXT_Irda_TCTC_SAVE_TACTIC_FORM_QUESTION", "Save this formation?"},
    {"LOCALTEXT_Irda_BTTL_LOADING", "Loading"},
    {"LOCALTEXT_Irda_BTTLREPLAY_SEL_MSG", "Choose a replay"},
    {"LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_KILL", "Execute"},
    {"LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_HIRE", "Hire"},
    {"LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_RELEASE", "Release"},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_CHOOSE_TARGET",
     "Choose the nation to attack"},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_CHOOSE_TARGET", "Choose the nation to ally with"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_LEADING_NATION_LABEL", "Leading nation"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_NATION_LABEL", "Nation:"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_RULER_LABEL", "Ruler:"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_JOINING_NATIONS_LABEL", "Joining nations"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_TARGET_SEL_MSG", "Choose the target"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_NATION_REQUESTED_LABEL", "Nation asked"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_CURR_JOINT_ATK_DURATION", "Turns left:"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK",
     "Warrior monks attacked the army."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK_UNITS_LOST_LABEL", "Units lost:"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_CONFIRM_COST_LABEL", "Cost:"},
    {"LOCALTEXT_STD_CONFIRMINFO_SUPPORTER_TITLE", "Supporters"},
    {"LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_CITY_NAME_LABEL", "City:"},
    {"LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_FORCE_GOV_LABEL", "Governor:"},
    {"LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_FORCE_STRENGTH_LABEL", "Strength:"},
    {"LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_TITLE", "His side"},
    {"LOCALTEXT_STD_CONFIRMINFO_LOYALFORCES_TITLE", "Loyal forces"},
    {"LOCALTEXT_Irda_CMN_CASTLE_DEMOTION_WARNING", "Demote this governor?"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_MESSENGER_ACTION_CONFIRM_TARGET_LABEL", "Target"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_MESSENGER_ACTION_CONFIRM_TARGET_NAME_LABEL", "Name:"},
    {"LOCALTEXT_STD_PALACE_DIPLOMACYMODE_MESSENGER_ACTION_CONFIRM_TARGET_CASTLE_LABEL", "Castle:"},
    // The options dialog.
    {"LOCALTEXT_Brask_BUTTON_LABEL_RETURN_TO_GAME", "Return"},
    // The pages' headings stand in the 50 pixels left of their panels: short words.
    {"LOCALTEXT_Brask_OPTIONMENU_VIDEO_DN", "Video"},
    {"LOCALTEXT_Brask_OPTIONMENU_SOUND_DN", "Sound"},
    {"LOCALTEXT_Brask_OPTIONMENU_GAMEPLAY_DN", "Game"},
    {"LOCALTEXT_Brask_VIDEOMENU_FOG", "Fog"},
    {"LOCALTEXT_Brask_VIDEOMENU_FIRE", "Fire"},
    {"LOCALTEXT_Brask_VIDEOMENU_DUST", "Dust"},
    {"LOCALTEXT_Brask_VIDEOMENU_PRECIPITATION", "Rain and snow"},
    {"LOCALTEXT_Brask_VIDEOMENU_HIGH_DETAIL_TEXTURES", "Detailed textures"},
    {"LOCALTEXT_Brask_VIDEOMENU_HIGH_DETAIL_UNITS", "Detailed units"},
    {"LOCALTEXT_Brask_GAMEPLAYMENU_SCROLL_SPEED", "Scroll speed"},
    {"LOCALTEXT_Brask_GAMEPLAYMENU_GAME_SPEED", "Game speed"},
    {"LOCALTEXT_Brask_OPTIONMENU_OPTION_UNTOGGABLE", "This setting cannot change during a battle."},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME", "Return"},
    {"LOCALTEXT_Ulvo_OPTIONMENU_VIDEO_DN", "Video"},
    {"LOCALTEXT_Ulvo_OPTIONMENU_SOUND_DN", "Sound"},
    {"LOCALTEXT_Ulvo_OPTIONMENU_GAMEPLAY_DN", "Game"},
    {"LOCALTEXT_Ulvo_VIDEOMENU_FOG", "Fog"},
    {"LOCALTEXT_Ulvo_VIDEOMENU_FIRE", "Fire"},
    {"LOCALTEXT_Ulvo_VIDEOMENU_DUST", "Dust"},
    {"LOCALTEXT_Ulvo_VIDEOMENU_PRECIPITATION", "Rain and snow"},
    {"LOCALTEXT_Ulvo_VIDEOMENU_HIGH_DETAIL_TEXTURES", "Detailed textures"},
    {"LOCALTEXT_Ulvo_VIDEOMENU_HIGH_DETAIL_UNITS", "Detailed units"},
    {"LOCALTEXT_Ulvo_GAMEPLAYMENU_SCROLL_SPEED", "Scroll speed"},
    {"LOCALTEXT_Ulvo_GAMEPLAYMENU_GAME_SPEED", "Game speed"},
    {"LOCALTEXT_Ulvo_OPTIONMENU_OPTION_UNTOGGABLE", "This setting cannot change during a battle."},
    {"LOCALTEXT_Brask_VIDEOMENU_HIGH_DETAIL_BASE_TEXTURE", "Detailed ground"},
    {"LOCALTEXT_Brask_SOUNDMENU_MUSIC_ON", "Music"},
    {"LOCALTEXT_Brask_SOUNDMENU_HIGH_QUALITY_MUSIC_ON", "High-quality music"},
    {"LOCALTEXT_Brask_SOUNDMENU_SOUNDEFFECTS_ON", "Sound effects"},
    {"LOCALTEXT_Brask_SOUNDMENU_MUSIC_VOL", "Music volume"},
    {"LOCALTEXT_Brask_SOUNDMENU_SOUNDEFFECTS_VOL", "Effects volume"},
    {"LOCALTEXT_STD_GAMEPLAYMENU_RESET_HELP_MSG", "Show the help pages again"},
    {"LOCALTEXT_STD_GAMEPLAYMENU_SCROLL_SCREEN_ARMY_TO_ARMY_MSG", "Scroll from army to army"},
    {"LOCALTEXT_STD_GAMEPLAYMENU_AUTO_SAVE", "Auto save"},
    {"LOCALTEXT_Irda_OPTIONMENU_SOUND_UP", "Sound"},
    {"LOCALTEXT_Irda_OPTIONMENU_SOUND_DN", "Sound"},
    {"LOCALTEXT_Irda_OPTIONMENU_VIDEO_UP", "Video"},
    {"LOCALTEXT_Irda_OPTIONMENU_VIDEO_DN", "Video"},
    {"LOCALTEXT_Irda_OPTIONMENU_GAMEPLAY_UP", "Gameplay"},
    {"LOCALTEXT_Irda_OPTIONMENU_GAMEPLAY_DN", "Gameplay"},
    {"LOCALTEXT_Irda_SOUNDMENU_SOUNDTITLE", "Sound"},
    {"LOCALTEXT_Irda_SOUNDMENU_MUSIC_ON", "Music"},
    {"LOCALTEXT_Irda_SOUNDMENU_SOUNDEFFECTS_ON", "Sound effects"},
    {"LOCALTEXT_Irda_SOUNDMENU_MUSIC_VOL", "Music volume"},
    {"LOCALTEXT_Irda_SOUNDMENU_SOUNDEFFECTS_VOL", "Effects volume"},
    {"LOCALTEXT_Irda_VIDEOMENU_VIDEOTITLE", "Video"},
    {"LOCALTEXT_Irda_VIDEOMENU_FOG", "Fog"},
    {"LOCALTEXT_Irda_VIDEOMENU_HIGH_DETAIL_TEXTURES", "Detailed textures"},
    {"LOCALTEXT_Irda_GAMEPLAYMENU_GAMEPLAYTITLE", "Gameplay"},
    {"LOCALTEXT_Irda_GAMEPLAYMENU_SCROLL_SPEED", "Scroll speed"},
    {"LOCALTEXT_Irda_GAMEPLAYMENU_GAME_SPEED", "Game speed"},
    // The main menus and the load-game dialogs.
    {"LOCALTEXT_Ulvo_MENU_NEWCAMPAIGN_UP", "New campaign"},
    {"LOCALTEXT_Ulvo_MENU_LOAD_UP", "Load"},
    {"LOCALTEXT_Ulvo_MENU_REPLAYS_UP", "Replays"},
    {"LOCALTEXT_MENU_TOURNAMENT_UP", "Tournament"},
    {"LOCALTEXT_Ulvo_MENU_OPTIONS_UP", "Options"},
    {"LOCALTEXT_Ulvo_MENU_CREDITS_UP", "Credits"},
    {"LOCALTEXT_Ulvo_MENU_EXIT_UP", "Exit"},
    {"LOCALTEXT_Irda_MENU_NEWCAMPAIGN_UP", "New campaign"},
    {"LOCALTEXT_Irda_MENU_NEWCAMPAIGN_DN", "New campaign"},
    {"LOCALTEXT_Irda_MENU_LOAD_UP", "Load"},
    {"LOCALTEXT_Irda_MENU_LOAD_DN", "Load"},
    {"LOCALTEXT_Irda_MENU_REPLAYS_UP", "Replays"},
    {"LOCALTEXT_Irda_MENU_REPLAYS_DN", "Replays"},
    {"LOCALTEXT_Irda_MENU_OPTIONS_UP", "Options"},
    {"LOCALTEXT_Irda_MENU_OPTIONS_DN", "Options"},
    {"LOCALTEXT_Irda_MENU_CREDITS_UP", "Credits"},
    {"LOCALTEXT_Irda_MENU_CREDITS_DN", "Credits"},
    {"LOCALTEXT_Irda_MENU_EXIT_UP", "Exit"},
    {"LOCALTEXT_Irda_MENU_EXIT_DN", "Exit"},
    {"LOCALTEXT_Brask_COPYRIGHT", "Sample data for testing only"},
    {"LOCALTEXT_Irda_COPYRIGHT", "Sample data for testing only"},
    {"LOCALTEXT_Irda_OPTIONS_SAVE_SLOT_NAME_PROMPT", "Name of the saved game:"},
    {"LOCALTEXT_Brask_BUTTON_LABEL_SAVED_GAME_DELETE", "Delete"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_SAVED_GAME_DELETE", "Delete"},
    {"LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT", "Delete this saved game?"},
    {"LOCALTEXT_Brask_SAVEGAME_LATEST_SAVE_SLOT", "Latest"},
    {"LOCALTEXT_Irda_SAVEGAME_LATEST_SAVE_SLOT", "Latest"},
    {"LOCALTEXT_Brask_SAVEGAMEMENU_SAVE_SLOT_EMPTY", "Empty slot"},
    {"LOCALTEXT_Irda_SAVEGAMEMENU_SAVE_SLOT_EMPTY", "Empty slot"},
    {"LOCALTEXT_Brask_OPTIONS_SAVE_RULER_LABEL", "Ruler:"},
    {"LOCALTEXT_Irda_OPTIONS_SAVE_RULER_LABEL", "Ruler:"},
    {"LOCALTEXT_Brask_OPTIONS_SAVE_CMP_DATE_LABEL", "Date:"},
    {"LOCALTEXT_Irda_OPTIONS_SAVE_CMP_DATE_LABEL", "Date:"},
    {"LOCALTEXT_Irda_SAVEGAMEMENU_NATION_NAME_LABEL", "Nation:"},
    {"LOCALTEXT_Irda_LOADGAME_LOADGAMETITLE", "Load a saved game"},
    // The help viewer's hot-key line and page buttons.
    {"LOCALTEXT_Irda_HELP_HOTKEY", "F1: help"},
    {"LOCALTEXT_Irda_HELP_NEXT_PG_UP", "Next page"},
    {"LOCALTEXT_Irda_HELP_NEXT_PG_DN", "Next page"},
    {"LOCALTEXT_Irda_HELP_PREV_PG_UP", "Previous page"},
    {"LOCALTEXT_Irda_HELP_PREV_PG_DN", "Previous page"},
    // The division pop-up's rows.
    {"LOCALTEXT_Irda_DLGBTTLDIVINFO_MORALE", "Morale:"},
    {"LOCALTEXT_Irda_DLGBTTLDIVINFO_FATIGUE", "Fatigue:"},
    {"LOCALTEXT_Irda_DLGBTTLDIVINFO_READNESS", "Readiness:"},
    {"LOCALTEXT_Irda_DLGBTTLDIVINFO_NUM_UNITS", "Units:"},
    {"LOCALTEXT_Irda_DLGBTTLDIVINFO_STRENGTH", "Strength:"},
    {"LOCALTEXT_Irda_DLGBTTLDIVINFO_HP", "Hit points:"},
    // The persons strip's titles.
    {"LOCALTEXT_Ulvo_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US", "They join us"},
    {"LOCALTEXT_Brask_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US", "They join us"},
    {"LOCALTEXT_Ulvo_DIALOG_PERSON_LIST_LABEL_RECRUIT", "Newly recruited"},
    // The heads-cut table.
    {"LOCALTEXT_Irda_HEADSCUT_COL_HEADER_NAME", "Name"},
    {"LOCALTEXT_Irda_HEADSCUT_COL_HEADER_YEAR", "Year"},
    {"LOCALTEXT_Irda_HEADSCUT_COL_HEADER_TITLE", "Title"},
    {"LOCALTEXT_Irda_HEADSCUT_COL_HEADER_NATION", "Nation"},
    {"LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_SEE_ENTIRE_DESCRIPTION", "See the entire description"},
    {"LOCALTEXT_Irda_PERSON_FICTIONAL_DESC",
     "A person of this land whose deeds the chronicles do not record. What is known of him "
     "comes from the songs of the soldiers who fought beside him, and from the stones set up "
     "where he fell; the scribes of the court wrote down only his name and the year of his "
     "last battle."},
    // The personnel information, its recruitment, the special-items strip and pop-ups, the
    // visitor's question and the available generals.
    {"LOCALTEXT_Irda_PERSONNEL_INFO_FULL_NAME", "Full name:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_OTHER_NAME", "Other name:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_AGE", "Age:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_JOB", "Job:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_IDENTITY", "Identity:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_LOYALTY", "Loyalty:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_INFLUENCE", "Influence:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_BASE_CITY", "Base city:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_POLITICAL_SKILL", "Politics:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_LEADERSHIP", "Leadership:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_COMBAT_SKILL", "Combat:"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_UNIT_SKILL", "Skill with each troop type"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_SKILL", "Skill"},
    {"LOCALTEXT_Irda_PERSONNEL_INFO_BTTL_PERFORMANCE", "Battle record"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_CAVALRY", "Cavalry"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_ASHI", "Light infantry"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_KSAM", "Heavy infantry"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_ARCHERS", "Archers"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_RIFLEMEN", "Riflemen"},
    {"LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_NUM_BTTL", "Battles fought"},
    {"LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_BRAVERY", "Bravery"},
    {"LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_FLAGS_CUT", "Flags captured"},
    {"LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_HEAD_CUT", "Heads cut"},
    {"LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_SEE_HEADS_CUT_DETAILS", "See the heads cut"},
    {"LOCALTEXT_RECRUITMENT_COST_PER_UNIT", "Cost per unit"},
    {"LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_FROM_ENEMY", "Taken from the enemy"},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_MAIN_MSG", "A visitor has come to the castle."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_BASICQUESTION_NINJA", "Will you hear what he offers?"},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD", "Your gold:"},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_SUPPLIES", "Your supplies:"},
    {"LOCALTEXT_Irda_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD", "Your gold:"},
    {"LOCALTEXT_GOLD_REQUESTED", "He asks for gold."},
    {"LOCALTEXT_STD_WRLD_EVENTS_COST_LABEL", "Cost:"},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER", "Your daughter brings a treasure."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN", "A grateful citizen brings you a treasure."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_GENERAL_LEAVING", "A general who lost faith in you has gone over to the enemy."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_GENERAL_LEAVING_SPEECH", "I will serve a lord who values me."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER", "Your daughter brings a treasure."},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_MAIN_MSG", "Choose a general for your army."},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_NAME", "Name"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_COST_LABEL", "Cost"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_SPEARMEN_SKILL", "Spear"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_SWORDSMEN_SKILL", "Sword"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_ARCHERS_SKILL", "Bow"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_RIFLE_SKILL", "Rifle"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_CAVALRY_SKILL", "Horse"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_LEADERSHIP", "Lead"},
    // The multiplayer screens' buttons and pop-ups.
    {"LOCALTEXT_MULTISETUP_REFILL_ARMY", "Refill"},
    {"LOCALTEXT_MULTISETUP_DISBAND_ARMY", "Disband"},
    {"LOCALTEXT_MULTISETUP_CREATE_RAND_GENS", "Random generals"},
    {"LOCALTEXT_MULTISETUP_CREATE_PRESET_ARMY", "Preset army"},
    {"LOCALTEXT_MULTISETUP_SHOW_AVAILABLE_GENERALS", "Generals"},
    {"LOCALTEXT_MULTISETUP_EMPTY_ARMY", "Hire at least one general first."},
    {"LOCALTEXT_MULTISETUP_JOIN_ERR", "The game could not be joined."},
    {"LOCALTEXT_MULTISETUP_NOT_EVERYONE_IS_READY", "Not every player is ready."},
    {"LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER", "A battle needs a player on each side."},
    {"LOCALTEXT_MULTISETUP_TOO_MANY_ON_A_TEAM", "A side may have at most two players."},
    {"LOCALTEXT_MULTISETUP_REINT_DP_FAILED", "The network could not be started again."},
    {"LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD", "Your last battle earned you gold."},
    {"LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD_LABEL", "Gold:"},
    {"LOCALTEXT_MULTICREATEGAME_HOST_ERR", "The game could not be hosted."},
    {"LOCALTEXT_MULTICREATEGAME_NOT_ENOUGH_GOLD_MSG", "A game needs at least 500 gold."},
    {"LOCALTEXT_MULTICONNECT_BAD_PORT", "That is not a port number."},
    {"LOCALTEXT_MULTICONNECT_ENTER_PLAYER_NAME", "Enter your name first."},
    {"LOCALTEXT_MULTICONNECT_NO_DP", "The network is not available."},
    {"LOCALTEXT_MULTIPLAY_BAD_GAME_DESCRIPTION", "That game's description cannot be read."},
    {"LOCALTEXT_MULTIPLAY_GAME_ABORTED", "The game was ended."},
    {"LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN", "Waiting for the other player..."},
    {"LOCALTEXT_MULTIPLAY_NOT_SAME_VERSION", "That game runs another version."},
    {"LOCALTEXT_MULTIPLAY_NO_SUCH_BATTLEFIELD", "That game's battlefield is not installed here."},
    // The Irda deployment screen's question before a custom formation is deleted.
    {"LOCALTEXT_Irda_TCTC_DEL_CUST_ARMY_FORMATION", "Delete this formation of yours?"},
    // The general information dialog, the civil rewards, the successor choice and the notices
    // of a coming of age and of tactic abilities.
    {"LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_DESCRIPTION_RIFLE", "Riflemen fire from afar and break a charge before it lands."},
    {"LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_ARCHERS", "Archers at hand"},
    {"LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_CAVALRY", "Cavalry at hand"},
    {"LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_HEAVY_INF", "Heavy infantry at hand"},
    {"LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_LIGHT_INF", "Light infantry at hand"},
    {"LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_RIFLE", "Riflemen at hand"},
    {"LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_ARCHER", "Archers"},
    {"LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_CAVALRY", "Cavalry"},
    {"LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_HINF", "Heavy inf."},
    {"LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_LINF", "Light inf."},
    {"LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_RIFLE", "Riflemen"},
    {"LOCALTEXT_CIVILREWARD_TO_ONLY_ONE", "Each person may receive only one reward."},
    {"LOCALTEXT_CIVILREWARD_TO_SELF", "The ruler cannot reward himself."},
    {"LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_AGE", "Age:"},
    {"LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_MARRIED_STATUS", "Status:"},
    {"LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_MARRY", "Married"},
    {"LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_NUM_CHILDREN", "Children:"},
    {"LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_SINGLE", "Single"},
    {"LOCALTEXT_Irda_COMINGOFAGEDLG_DAUGHTER", "Your daughter has come of age."},
    {"LOCALTEXT_Irda_COMINGOFAGEDLG_GENERIC", "A child of your house has come of age."},
    {"LOCALTEXT_Irda_COMINGOFAGEDLG_PERSONNAME_CITY_TITLE", "City:"},
    {"LOCALTEXT_Irda_COMINGOFAGEDLG_PERSONNAME_TITLE", "Name:"},
    {"LOCALTEXT_Irda_COMINGOFAGEDLG_SON", "Your son has come of age."},
    {"LOCALTEXT_Irda_DLGCASTLETAKENTACTIC_SURRENDER", "The castle has surrendered:"},
    {"LOCALTEXT_Irda_DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK", "They opened the gates without a fight."},
    {"LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_MAIN_MSG", "The attempt on the castle has failed."},
    {"LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED", "The army was delayed."},
    {"LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_RESULT_DEATH", "The general did not return."},
    {"LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS", "Soldiers were lost."},
    {"LOCALTEXT_POP_REWARD_TITLE", "Civil rewards"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_DESCRIPTION_DIVISION_TYPE"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_DESCRIPTION_GENERALS_KILLED"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_DESCRIPTION_SPECIAL_ITEMS"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_BIOGRAPHY", "Life"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_DIVISION_TYPE", "Troops"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_GENERALS_KILLED", "Slain"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_LEVEL_UP", "Level"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_SPECIAL_ITEMS", "Items"},
    {"LOCALTEXT_Pemra_GENERAL_INFO_STATS_LABEL_BRAVERY_POINTS", "Bravery"},
    {"LOCALTEXT_STD_CMN_FLAGS_CUT", "Flags cut:"},
    {"LOCALTEXT_STD_CMN_HEADS_CUT", "Heads cut:"},
    {"LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_AGE_LABEL", "Age:"},
    {"LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_MARITAL_STATUS_LABEL", "Status:"},
    {"LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_MARRIED", "Married"},
    {"LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_NUM_CHILDREN_LABEL", "Children:"},
    {"LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_SINGLE", "Single"},
    {"LOCALTEXT_STD_GENERAL_INFO_CATEGORY_DESCRIPTION_RANK"},
    {"LOCALTEXT_STD_GENERAL_INFO_CATEGORY_LABEL_RANK", "Rank"},
    {"LOCALTEXT_STD_GENERAL_INFO_EXECUTE_GENERAL_LABEL", "Execute"},
    {"LOCALTEXT_STD_GENERAL_INFO_FIRE_GENERAL_LABEL", "Dismiss"},
    {"LOCALTEXT_STD_GENERAL_INFO_RETIRE_RULER_LABEL", "Retire"},
    {"LOCALTEXT_STD_NONE", "None"},
    {"LOCALTEXT_STD_PERSONNEL_EXECUTE_QUESTION", "Put this person to death?"},
    {"LOCALTEXT_STD_PERSONNEL_FIRE_QUESTION", "Dismiss this person from your service?"},
    {"LOCALTEXT_STD_PERSONNEL_RETIRE_QUESTION", "Step down and hand the rule to a successor?"},
    {"LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_DAUGHTER", "Your daughter has come of age and stands ready to serve."},
    {"LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_GENERIC", "A child of your house has come of age."},
    {"LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_SON", "Your son has come of age and stands ready to serve."},
    {"LOCALTEXT_STD_WRLD_DLGCASTLETAKENTACTIC_SURRENDER", "The castle has surrendered:"},
    {"LOCALTEXT_STD_WRLD_DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK", "They opened the gates without a fight."},
    {"LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_MAIN_MSG", "The attempt on the castle has failed."},
    {"LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED", "The army was delayed."},
    {"LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_DEATH", "The general did not return."},
    {"LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS", "Soldiers were lost."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_CATEGORY_DESCRIPTION_BIOGRAPHY"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_CATEGORY_DESCRIPTION_LEVEL_UP"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_CURRENT_DIV_SIZE_LABEL"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_ARCHER", "Archers shoot over the heads of the line and fear the horsemen."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_CAVALRY", "Cavalry rides fast around the flanks and runs down archers."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_HINF", "Heavy infantry holds the line and stands against a charge."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_LINF", "Light infantry marches fast and fights in any ground."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_GENERALS_KILLED_NONE"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_AVAILABLE_LEVEL_UP_POINTS_LABEL"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_COMBAT_SKILL_LABEL"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_INTELLIGENCE_LABEL"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_LEADERSHIP_LABEL"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED", "No more items of this kind can be carried."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES", "Only items of one kind can be swapped."},
    {"LOCALTEXT_Brask_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED", "No more items of this kind can be carried."},
    {"LOCALTEXT_Brask_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES", "Only items of one kind can be swapped."},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_SPECIAL_ABILITIES_NONE"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_AVAILABLE_POINTS"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_COMBAT_SKILL"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_INTELLIGENCE"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_LEADERSHIP"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_BATTLES_FOUGHT", "Battles"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_COMBAT_SKILL", "Combat"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_INTELLIGENCE", "Wits"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_LEADERSHIP", "Command"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_LEVEL", "Level"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_FALSE_COMMAND"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_FEAR"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_FIRE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_GOD_OF_WAR"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_HEAL"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_LURE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_MORALE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_PARALYZE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_TRAP"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_WIND"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_FALSE_COMMAND"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_FEAR"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_FIRE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_GOD_OF_WAR"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_HEAL"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_LURE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_MORALE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_PARALYZE"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_TRAP"},
    {"LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_WIND"},
    {"LOCALTEXT_STD_CMPGNEND_CONTINUE_WITH_SUCCESSOR", "Choose the successor to continue your rule."},
    {"LOCALTEXT_Irda_CMPGNEND_CONTINUE_WITH_SUCCESSOR", "Choose the successor to continue your rule."},
    // The marriage offer.
    {"LOCALTEXT_STD_WRLD_MARRIAGE_OFFER", "A neighbouring house offers a marriage between our families."},
    {"LOCALTEXT_Irda_WRLD_MARRIAGE_OFFER", "A neighbouring house offers a marriage between our families."},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_CONFIRM_MARRIAGE", "Arrange this marriage?"},
    {"LOCALTEXT_STD_PALACE_MARRIAGEMODE_MARRIAGE_NATION_NAME", "Nation:"},
    {"LOCALTEXT_STD_PALACE_MARRIAGEMODE_MARRIAGE_PERSON_NAME", "Person:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HUSBAND_NUM_CASTLES", "Cities:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_WIFE_NUM_CASTLES", "Cities:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HUSBAND_TOP_ALLIES", "Allies:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HUSBAND_TOP_ENEMIES", "Enemies:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_WIFE_TOP_ALLIES", "Allies:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_WIFE_TOP_ENEMIES", "Enemies:"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_FRIENDLINESS_LABEL", "Friendship: "},
    {"LOCALTEXT_STD_PALACE_CITYMODE_CITYNAME", "City"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_GOVERNOR", "Governor"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_NUM_GENS", "Generals"},
    {"LOCALTEXT_Pemra_PALACE_CITYMODE_NUM_FACILITIES", "Facilities"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HEADER_NAME", "Family"},
    {"LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HEADER_SPOUSE", "Spouse"},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_HEADER_NAME", "Item"},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_HEADER_HOLDER", "Holder"},
    // The notices of a nation's new colour and of an eliminated nation.
    {"LOCALTEXT_STD_WRLD_NATIONCOLORCHANGE_MSG", "A nation has taken new colours."},
    {"LOCALTEXT_STD_WRLD_NATIONCOLORCHANGE_NATIONNAME_TITLE", "Nation:"},
    {"LOCALTEXT_STD_WRLD_NATIONCOLORCHANGE_TOTALCITIES_TITLE", "Cities:"},
    {"LOCALTEXT_STD_WRLD_NATIONCOLORCHANGE_NATIONPOPULATION_TITLE", "Population:"},
    {"LOCALTEXT_STD_WRLD_NATIONCOLORCHANGE_NATIONBANNER_TITLE", "Banner:"},
    {"LOCALTEXT_STD_WRLD_NATIONELIM_MSG_PEACEFUL", "A nation has joined another in peace."},
    {"LOCALTEXT_STD_WRLD_NATIONELIM_MSG_MILITARY", "A nation has fallen to the sword."},
    {"LOCALTEXT_STD_WRLD_NATIONELIM_ELIMINATEDNATION_TITLE", "Fallen nation"},
    {"LOCALTEXT_STD_WRLD_NATIONELIM_TAKEOVERNATION_TITLE", "Victor"},
    {"LOCALTEXT_STD_WRLD_NATIONELIM_NATIONNAME_TITLE", "Nation:"},
    {"LOCALTEXT_STD_WRLD_NATIONELIM_RULER_TITLE", "Ruler:"},
    {"LOCALTEXT_Irda_WRLD_NATIONCOLORCHANGE_MSG", "A nation has taken new colours."},
    {"LOCALTEXT_Irda_WRLD_NATIONCOLORCHANGE_NATIONNAME_TITLE", "Nation:"},
    {"LOCALTEXT_Irda_WRLD_NATIONCOLORCHANGE_TOTALCITIES_TITLE", "Cities:"},
    {"LOCALTEXT_Irda_WRLD_NATIONCOLORCHANGE_NATIONPOPULATION_TITLE", "Population:"},
    {"LOCALTEXT_Irda_WRLD_NATIONCOLORCHANGE_NATIONBANNER_TITLE", "Banner:"},
    {"LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_PEACEFUL", "A nation has joined another in peace."},
    {"LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_MILITARY", "A nation has fallen to the sword."},
    {"LOCALTEXT_Irda_WRLD_NATIONELIM_ELIMINATEDNATION_TITLE", "Fallen nation"},
    {"LOCALTEXT_Irda_WRLD_NATIONELIM_TAKEOVERNATION_TITLE", "Victor"},
    {"LOCALTEXT_Irda_WRLD_NATIONELIM_NATIONNAME_TITLE", "Nation:"},
    {"LOCALTEXT_Irda_WRLD_NATIONELIM_RULER_TITLE", "Ruler:"},
    // The notice of a moved capital.
    {"LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_MSG_PLAYER", "Our capital has fallen; the court has moved."},
    {"LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_MSG", "A nation has lost its capital and moved its court."},
    {"LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_CONQUEREDNATION_TITLE", "Nation:"},
    {"LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_OLDCAPITAL_TITLE", "Old capital:"},
    {"LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_NEWCAPITAL_TITLE", "New capital:"},
    {"LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_CONQUERINGNATION_TITLE", "Conqueror:"},
    {"LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_MSG_PLAYER", "Our capital has fallen; the court has moved."},
    {"LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_MSG", "A nation has lost its capital and moved its court."},
    {"LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_CONQUEREDNATION_TITLE", "Nation:"},
    {"LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_OLDCAPITAL_TITLE", "Old capital:"},
    {"LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_NEWCAPITAL_TITLE", "New capital:"},
    {"LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_CONQUERINGNATION_TITLE", "Conqueror:"},
    // The notice of a new nation.
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_MAINDESC", "A new nation has risen in civil war against"},
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELNATIONNAME_TITLE", "New nation:"},
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELRULER_TITLE", "Ruler:"},
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELNATIONDATA_CITYCOUNT_TITLE", "Cities:"},
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_REBELNATIONDATA_CAPITALCITY_TITLE", "Capital:"},
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_OLDNATIONDATA_TITLE", "Former nation:"},
    {"LOCALTEXT_STD_WRLD_NEWNATIONDLG_OLDNATION_RULER_TITLE", "Ruler:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_MAINDESC", "A new clan has risen in civil war against"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONNAME_TITLE", "New clan:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELRULER_TITLE", "Lord:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONDATA_TITLE", "The new clan"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_OLDNATIONDATA_TITLE", "The former clan"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONDATA_MILITARY_TITLE", "Military:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONDATA_ECONOMY_TITLE", "Economy:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONDATA_POPULATION_TITLE", "Population:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONDATA_CITYCOUNT_TITLE", "Castles:"},
    {"LOCALTEXT_Irda_WRLD_NEWNATIONDLG_REBELNATIONDATA_CAPITALCITY_TITLE", "Capital:"},
    // The campaign date of a saved slot: era and, in the Irda layout, the month.
    {"LOCALTEXT_Brask_WRLD_GAMEMENU_BCE_PREFIX", "BC"},
    {"LOCALTEXT_Brask_WRLD_GAMEMENU_AD_PREFIX", "AD"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_BCE_PREFIX", "BC"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_AD_PREFIX", "AD"},
    // The campaign map's look: menus, city status area, tooltips.
    {"LOCALTEXT_STD_WRLD_GAMEMENU_BCE_PREFIX", "BC"},
    {"LOCALTEXT_STD_WRLD_GAMEMENU_AD_PREFIX", "AD"},
    {"LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_TURN", "Your turn"},
    {"LOCALTEXT_STD_WRLD_GAMEMENU_COMPUTER_TURN", "Computer's turn"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_PLAYERS_TURN", "Your turn"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN", "Computer's turn"},
    {"LOCALTEXT_Irda_WRLD_ARMYMENU_MONTHTAG", "months"},
    {"LOCALTEXT_CITY_INFO_NATION_LABEL", "Nation:"},
    {"LOCALTEXT_CITY_INFO_GOVERNOR_LABEL", "Governor:"},
    {"LOCALTEXT_CITY_INFO_GENERALS_LABEL", "Generals:"},
    {"LOCALTEXT_CITY_INFO_ARMIES_LABEL", "Armies:"},
    {"LOCALTEXT_CITY_INFO_SUPPLIES_LABEL", "Supplies:"},
    {"LOCALTEXT_CITY_INFO_LIGHT_INFANTRY_LABEL", "Light infantry:"},
    {"LOCALTEXT_CITY_INFO_HEAVY_INFANTRY_LABEL", "Heavy infantry:"},
    {"LOCALTEXT_CITY_INFO_ARCHER_LABEL", "Archers:"},
    {"LOCALTEXT_CITY_INFO_CAVALRY_LABEL", "Cavalry:"},
    {"LOCALTEXT_CITY_INFO_RIFLEMAN_LABEL", "Riflemen:"},
    // The city management panel's labels and their tooltips.
    {"LOCALTEXT_CITY_MANAGEMENT_LIGHT_INFANTRY_LABLE", "Spearmen"},
    {"LOCALTEXT_CITY_MANAGEMENT_HEAVY_INFANTRY_LABLE", "Swordsmen"},
    {"LOCALTEXT_CITY_MANAGEMENT_ARCHER_LABLE", "Archers"},
    {"LOCALTEXT_CITY_MANAGEMENT_CAVALRY_LABLE", "Cavalry"},
    {"LOCALTEXT_CITY_MANAGEMENT_RIFLEMEN_LABLE", "Riflemen"},
    {"LOCALTEXT_Irda_CITY_MANAGEMENT_TEPPO_LABEL", "Gunners"},
    {"LOCALTEXT_CITY_MANAGEMENT_ARMY_LABEL", "Army"},
    {"LOCALTEXT_CITY_MANAGEMENT_RESERVE_ARMY_LABEL", "Reserve"},
    {"LOCALTEXT_CITY_MANAGEMENT_MAX_ARMY_LABEL", "Maximum"},
    {"LOCALTEXT_CITY_MANAGEMENT_RECRUIT_RATE_LABEL", "Recruits"},
    {"LOCALTEXT_CITY_MANAGEMENT_MODIFIER_LABEL", "Modifier"},
    {"LOCALTEXT_CITY_MANAGEMENT_SUPPLIES_LABEL", "Supplies"},
    {"LOCALTEXT_CITY_MANAGEMENT_MAX_SUPPLIES_LABEL", "Maximum"},
    {"LOCALTEXT_CITY_MANAGEMENT_PRODUCTION_RATE_LABEL", "Production"},
    {"LOCALTEXT_CITY_MANAGEMENT_CASTLE_POLICY_LABEL", "Castle policy"},
    {"LOCALTEXT_CITY_MANAGEMENT_FARM_LABEL", "Farms"},
    {"LOCALTEXT_CITY_MANAGEMENT_GRANARY_LABEL", "Granaries"},
    {"LOCALTEXT_CITY_MANAGEMENT_TOWN_LABEL", "Towns"},
    {"LOCALTEXT_CITY_MANAGEMENT_BARRACK_LABEL", "Barracks"},
    {"LOCALTEXT_CITY_MANAGEMENT_MARKET_LABEL", "Markets"},
    {"LOCALTEXT_CITY_MANAGEMENT_RIFLE_HOUSE_LABEL", "Rifle houses"},
    {"LOCALTEXT_CITY_MANAGEMENT_STABLE_LABEL", "Stables"},
    {"LOCALTEXT_CITY_MANAGEMENT_REMOTE_TOWER_LABEL", "Remote towers"},
    {"LOCALTEXT_CITY_MANAGEMENT_CHURCH_LABEL", "Churches"},
    {"LOCALTEXT_CITY_MANAGEMENT_TEMPLE_LABEL", "Temples"},
    {"LOCALTEXT_CITY_MANAGEMENT_FOREIGN_DISTRICT_LABEL", "Foreign districts"},
    {"LOCALTEXT_CITY_MANAGEMENT_NINJA_HOUSE_LABEL", "Ninja houses"},
    {"LOCALTEXT_CITY_MANAGEMENT_RIVER_BANK_LABEL", "River banks"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SPEARMEN_LABEL", "Spearmen of the castle"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_ASHIGARU_LABEL", "Foot soldiers of the castle"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SWORDSMEN_LABEL", "Swordsmen of the castle"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_KSAMURAI_LABEL", "Sword warriors of the castle"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_ARCHERS_LABEL", "Archers of the castle"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_YUMI_LABEL", "Bowmen of the castle"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_CAVALRY_LABEL", "Cavalry of the castle"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_KISHI_LABEL", "Riders of the castle"},
    {"LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_TEPPO_LABEL", "Gunners of the castle"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_ARMY_LABEL", "Soldiers in the castle's armies"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RESERVE_ARMY_LABEL", "Soldiers in reserve"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MAX_ARMY_LABEL", "Most soldiers the castle holds"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RECRUIT_RATE_LABEL", "Recruits a turn"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MODIFIER_LABEL", "Production / facility bonus"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SUPPLIES_LABEL", "Supplies in store"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MAX_SUPPLIES_LABEL", "Most supplies the castle holds"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_PRODUCTION_RATE_LABEL", "Supplies a turn"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_FARM_LABEL", "Farms built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_GRANARY_LABEL", "Granaries built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_TOWN_LABEL", "Towns built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_BARRACK_LABEL", "Barracks built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MARKET_LABEL", "Markets built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RIFLE_HOUSE_LABEL", "Rifle houses built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_STABLE_LABEL", "Stables built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_REMOTE_TOWER_LABEL", "Remote towers built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_CHURCH_LABEL", "Churches built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_TEMPLE_LABEL", "Temples built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_FOREIGN_DISTRICT_LABEL", "Foreign districts built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_NINJA_HOUSE_LABEL", "Ninja houses built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RIVER_BANK_LABEL", "River banks built (in progress)"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_DELAY_ICON"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_BURNSUPPLY_ICON"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_FALSENEWS_ICON"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_RESUPPLY_ICON"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_RECRUIT_ICON"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CASTLE_SABOTAGE_ICON"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_GATE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_VILLAGE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_RELIC"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_INFLUENCE_ZONES"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_TREATY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_CITY_SUPPLY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_CITY_GOVERNMENT"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_CITY_ARMY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_WINTER"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_SPRING"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_SUMMER"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_FALL"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_AGGRESSIVE"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_AGGRESSIVE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_DEFENSIVE"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_DEFENSIVE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_MANUAL_CONTROL"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_MANUAL_CONTROL"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_CASTLE_DEVELOP_CASTLE_BLOCK"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CITY_MANAGEMENT_FLIP_UP"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_RAISE_CITY_MANAGEMENT_PANEL"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CITY_MANAGEMENT_FLIP_DN"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_LOWER_CITY_MANAGEMENT_PANEL"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_ARMY_MANAGEMENT_FLIP_UP"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_RAISE_ARMY_MANAGEMENT_PANEL"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_ARMY_MANAGEMENT_FLIP_DN"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_LOWER_ARMY_MANAGEMENT_PANEL"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_AUTO_CREATE_ARMY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_AUTO_SCROLL_CASTLE_PREV"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_AUTO_SCROLL_CASTLE_NEXT"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_FARM"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_GRANARY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_TOWN"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_BARRACK"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_MARKET"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_RIFLE_HOUSE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_STABLE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_REMOTE_TOWER"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_CHURCH"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_TEMPLE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_FOREIGN_DISTRICT"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_NINJA_HOUSE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_RIVER_BANK"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_DESTROY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_BARRACK"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_MARKET"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_STABLE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_FARM"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RESEARCH"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_NINJA_HOUSE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RIFLE_HOUSE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_TEMPLE"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_CHURCH"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_GRANARY"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_TOWN"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_REMOTE_TOWER"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RIVER_BANK"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_FOREIGN_DISTRICT"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH1", "January"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH2", "February"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH3", "March"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH4", "April"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH5", "May"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH6", "June"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH7", "July"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH8", "August"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH9", "September"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH10", "October"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH11", "November"},
    {"LOCALTEXT_Irda_WRLD_GAMEMENU_MONTH12", "December"},
    // The save dialog and the pause menu.
    {"LOCALTEXT_Irda_SAVEGAME_SAVEGAMETITLE", "Save the game"},
    {"LOCALTEXT_Brask_OPTIONS_SAVE_CONFIRM_OVERWRITE", "Save over this game?"},
    {"LOCALTEXT_Irda_OPTIONS_SAVE_CONFIRM_OVERWRITE", "Save over this game?"},
    {"LOCALTEXT_STD_SAVEGAME_FAILED",
     "The game could not be saved in slot %d. The slot keeps the game it held."},
    {"LOCALTEXT_STD_SAVEGAME_NO_NATION", "This campaign has no nation of yours: nothing was saved."},
    {"LOCALTEXT_Brask_ESCMENU_SAVE_GAME_UP", "Save game"},
    {"LOCALTEXT_Brask_ESCMENU_OPTIONS_UP", "Options"},
    {"LOCALTEXT_Brask_ESCMENU_MAIN_MENU_UP", "Main menu"},
    {"LOCALTEXT_Brask_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU", "Leave the game for the main menu?"},
    {"LOCALTEXT_Irda_ESCMENU_SAVE_GAME_UP", "Save game"},
    {"LOCALTEXT_Irda_ESCMENU_SAVE_GAME_DN", "Save game"},
    {"LOCALTEXT_Irda_ESCMENU_LOAD_GAME_UP", "Load game"},
    {"LOCALTEXT_Irda_ESCMENU_LOAD_GAME_DN", "Load game"},
    {"LOCALTEXT_Irda_ESCMENU_OPTIONS_UP", "Options"},
    {"LOCALTEXT_Irda_ESCMENU_OPTIONS_DN", "Options"},
    {"LOCALTEXT_Irda_ESCMENU_MAIN_MENU_UP", "Main menu"},
    {"LOCALTEXT_Irda_ESCMENU_MAIN_MENU_DN", "Main menu"},
    {"LOCALTEXT_Irda_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU", "Leave the game for the main menu?"},
    {"LOCALTEXT_Ulvo_MISSION01_NAME", "The river crossing"},
    {"LOCALTEXT_Ulvo_MISSION02_NAME", "The first siege"},
    {"LOCALTEXT_Ulvo_MISSION03_NAME", "Northern pass"},
    {"LOCALTEXT_Ulvo_MISSION04_NAME", "Harvest raid"},
    {"LOCALTEXT_Ulvo_MISSION05_NAME", "The old fort"},
    {"LOCALTEXT_Ulvo_MISSION06_NAME", "Winter camp"},
    {"LOCALTEXT_Ulvo_MISSION07_NAME", "The long march"},
    {"LOCALTEXT_Ulvo_MISSION08_NAME", "Two banners"},
    {"LOCALTEXT_Ulvo_MISSION09_NAME", "The marsh road"},
    {"LOCALTEXT_Ulvo_MISSION10_NAME", "Hill of crows"},
    {"LOCALTEXT_Ulvo_MISSION11_NAME", "The broken bridge"},
    {"LOCALTEXT_Ulvo_MISSION12_NAME", "Night attack"},
    {"LOCALTEXT_Ulvo_MISSION13_NAME", "The border keep"},
    {"LOCALTEXT_Ulvo_MISSION14_NAME", "Sea wind"},
    {"LOCALTEXT_Ulvo_MISSION15_NAME", "The iron gate"},
    {"LOCALTEXT_Ulvo_MISSION16_NAME", "Smoke on the hills"},
    {"LOCALTEXT_Ulvo_MISSION17_NAME", "The lord's return"},
    {"LOCALTEXT_Ulvo_MISSION18_NAME", "Red meadow"},
    {"LOCALTEXT_Ulvo_MISSION19_NAME", "The last ford"},
    {"LOCALTEXT_Ulvo_MISSION20_NAME", "High walls"},
    {"LOCALTEXT_Ulvo_MISSION21_NAME", "The silent valley"},
    {"LOCALTEXT_Ulvo_MISSION22_NAME", "Oath of the north"},
    {"LOCALTEXT_Ulvo_MISSION23_NAME", "The burning farms"},
    {"LOCALTEXT_Ulvo_MISSION24_NAME", "The king's road"},
    {"LOCALTEXT_Ulvo_MISSION25_NAME", "Storm at dawn"},
    {"LOCALTEXT_Ulvo_MISSION26_NAME", "The twin towers"},
    {"LOCALTEXT_Ulvo_MISSION27_NAME", "Salt flats"},
    {"LOCALTEXT_Ulvo_MISSION28_NAME", "The great host"},
    {"LOCALTEXT_Ulvo_MISSION29_NAME", "Ashes"},
    {"LOCALTEXT_Ulvo_MISSION30_NAME", "The crown"},
    // The Irda battle's order buttons and the Ulvo battle's end button.
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MOVE", "Move the whole army"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_HALT", "The whole army halts"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_FORMATION", "The army takes its formation"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MORALE", "Raise the army's morale"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_RETREAT", "The whole army retreats"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_ATTACK", "The division attacks"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_CHARGE", "The division charges"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_DEFEND", "The division defends its place"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_FORMATION", "The division changes its formation"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_MOVE", "Move the division"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_REGROUP", "The division regroups"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_RETREAT", "The division retreats"},
    {"LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_STAND_GUARD", "The division stands guard"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_END", "End"},
    // The deployment screen.
    {"LOCALTEXT_STD_TCTC_FORMATION_LABEL", "Army formation"},
    {"LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_NONE", "No formation"},
    {"LOCALTEXT_STD_TCTC_ARMY_FORMATION_UNIT_STANCE_LABEL", "Divisions"},
    {"LOCALTEXT_STD_TCTC_ATTACK_TIME_LABEL", "Attack"},
    {"LOCALTEXT_STD_TCTC_WEATHER_LABEL", "Weather report"},
    {"LOCALTEXT_Brask_TCTC_WEATHER_REPORT_SNOW_PERCENTAGE_LABEL", "Snow:"},
    {"LOCALTEXT_Brask_TCTC_WEATHER_REPORT_RAIN_PERCENTAGE_LABEL", "Rain:"},
    {"LOCALTEXT_Brask_TCTC_WEATHER_REPORT_FOG_PERCENTAGE_LABEL", "Fog:"},
    {"LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_DAWN", "At dawn"},
    {"LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_MORNING", "In the morning"},
    {"LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON", "In the afternoon"},
    {"LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_PREDEFINED", "As planned"},
    {"LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_AGGRESSIVE", "Aggressive"},
    {"LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_DEFENSIVE", "Defensive"},
    {"LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_STAND_GROUND", "Stand ground"},
    {"LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_CAVALRY", "By cavalry"},
    {"LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_RIFLE", "By rifles"},
    {"LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_BRAVERY", "By bravery"},
    {"LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_INFANTRY", "By strength"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_AUTODEPLOY", "Deploy"},
    {"LOCALTEXT_Brask_BUTTON_LABEL_REPLAY_SAVE", "Record"},
    {"LOCALTEXT_Brask_BTTL_BUTTON_LABEL_FORMATION_ABILITY", "Ability"},
    {"LOCALTEXT_Pemra_BUTTON_LABEL_CAST_FOG", "Cast fog"},
    {"LOCALTEXT_Irda_TCTC_MARSHAL_MUST_BE_HQ", "The lord must lead the headquarters."},
    {"LOCALTEXT_Irda_TCTC_NO_MORE_THAN_MAXGEN_DETACHMENT", "No more generals fit this field."},
    {"LOCALTEXT_Irda_TCTC_NO_MORE_THAN_3_DETACHMENT", "No more than three detachments."},
    {"LOCALTEXT_Irda_TCTC_LEFT_STRIKE_DETACH_NOT_ALLOWED"},
    {"LOCALTEXT_Irda_TCTC_RIGHT_STRIKE_DETACH_NOT_ALLOWED"},
    {"LOCALTEXT_Irda_TCTC_LEFT_DELAY_DETACH_NOT_ALLOWED"},
    {"LOCALTEXT_Irda_TCTC_RIGHT_DELAY_DETACH_NOT_ALLOWED"},
    {"LOCALTEXT_Irda_TCTC_NO_3D_SUPPORT", "This display cannot show the battle."},
    {"LOCALTEXT_Irda_TCTC_BATTLE_REPLAY_NAME_PROMPT", "Name of the recording:"},
    {"LOCALTEXT_Irda_TCTC_BATTLE_REPLAY_NAME_REFUSED", "A recording takes a plain file name."},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_RECORD_BATTLE", "Record the battle"},
    // The Ulvo after-battle screen's hover line.
    {"LOCALTEXT_Irda_TOOLTIP_AFBT_OK", "Leave the battlefield"},
    {"LOCALTEXT_Irda_TOOLTIP_AFBT_MY_NATION_FLAG", "Our side"},
    {"LOCALTEXT_Irda_TOOLTIP_AFBT_ENEMY_NATION_FLAG", "The enemy's side"},
    {"LOCALTEXT_Ulvo_TOOLTIP_AFBT_REWARD_MEDAL", "Give the medal to a general"},
    {"LOCALTEXT_Irda_TOOLTIP_AFBT_GENERALS", "A general of the battle"},
    {"LOCALTEXT_Ulvo_AFBT_BATTLE_STATISTICS", "Counted over every battle of the campaign"},
    {"LOCALTEXT_Ulvo_GENERAL_INFO_CURRENT_DIV_GENERALS_LEVEL", "Level"},
    // The Ulvo and Irda deployment screens' hover texts and tooltips.
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DELETE_CUSTOM_FORMATION", "Delete this formation"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_NEXT_FORMATION", "Next formation"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_PREV_FORMATION", "Previous formation"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_OK", "Start the battle"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_AUTODEPLOY", "Deploy the army"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY", "Change the formation"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_MOVE", "Move the division"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_ROTATE", "Turn the division"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_PREV_FORMATION", "Previous division formation"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_NEXT_FORMATION", "Next division formation"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_NEXT_GENERAL_PAGE", "Next generals"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_PREV_GENERAL_PAGE", "Previous generals"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_SAVE_FORMATION", "Custom formation"},
    {"LOCALTEXT_Ulvo_TOOLTIP_TCTC_SET_INIT_DIV_BEHAVIOUR", "How the divisions begin"},
    {"LOCALTEXT_Ulvo_TOOLTIP_TCTC_HELP", "Help"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL", "Headquarters of a siege"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL_NORMAL_BATTLE", "Headquarters"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE", "Reserve of a siege"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE_NORMAL_BATTLE", "Reserve"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_STANDARD", "Division of a siege"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_STANDARD_NORMAL_BATTLE", "Division"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DETACHMENT_STRIKE", "Strike detachment here"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_DETACHMENT_DELAY", "Delay detachment here"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS", "Drag a general into a slot"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS_MINI", "A placed general"},
    {"LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS_MINI_NORMAL_BATTLE", "A placed general of the field"},
    {"LOCALTEXT_BTTL_REPLAY_CANNOT_PLAY", "This recording cannot be played."},
    {"LOCALTEXT_BTTL_NETWORK_FAILED", "The connection to the other players was lost."},
    {"LOCALTEXT_BTTL_NETWORK_WAITING", "Waiting for the other player..."},
    {"LOCALTEXT_BTTL_NETWORK_PLAYER_LEFT", "The other player has left the battle: the computer commands his army."},
    {"LOCALTEXT_BTTL_NETWORK_DESYNC", "The two battles differ from frame %d on (%s): the network battle ends."},
    {"LOCALTEXT_BTTL_NETWORK_DESYNC_DRAWS", "random draws"},
    {"LOCALTEXT_BTTL_NETWORK_DESYNC_STATE", "battle state"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT_STRIKE", "Strike detachment"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT_DELAY", "Delay detachment"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT_HQ", "Headquarters"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT", "Division"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_OK", "Start the battle"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_NEXT_GENERAL_ARROW", "More generals"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_PREV_GENERAL_ARROW", "Earlier generals"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_AUTODEPLOY", "Fill the slots"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_NEXTFORMATION", "Next formation"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_PREVFORMATION", "Previous formation"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ICON_PORTRAIT", "Drag the general into a slot"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ICON_MINIPORTRAIT", "Drag the general"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTROTATE", "Turn the division"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTMOVE", "Move the division"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTPREVFORM", "Previous division formation"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTNEXTFORM", "Next division formation"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_DIV_BEHAVIOUR_BUTTON", "How the divisions start"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ATTACK_TIME_BUTTON", "When the attack starts"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ATTACK_TIME_BUTTON_DIMMED", "The enemy chose the hour"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_ATTACK_TIME_BUTTON_MULTIPLAY", "The game chose the hour"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_BTN_HELP", "Help"},
    {"LOCALTEXT_STD_TOOLTIP_TCTC_SORTING_BTN", "Order of the generals"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_RESET", "Reset"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_ATTACK", "Attack"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_REST", "Rest"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_NATION_NAME", "Clan"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_NATION_LEADER", "Leader"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_NATION_GENERALS", "Generals"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_NATION_SOLDIERS", "Soldiers"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_PLAYER_NATION", "Choose your clan."},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_OPPONENT_NATION", "Choose your opponent."},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_CLICK_TO_SELECT_NEW_OPPONENT", "Click to choose this opponent."},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_RETURN_TO_MAIN_MENU", "Back to the main menu"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_PROCEED_TO_BATTLE", "To battle"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_REST_ARMY", "Rest the armies once"},
    {"LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_RESET_TOURNAMENT", "Start the tournament again"},
    // The battle report of the campaign map.
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_VICTORY", "Victory!"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_DEFEAT", "Defeat."},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_DEFEAT_LABEL", "Result of the battle"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_EFFICIENCY", "Efficiency:"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH", "Strength before:"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH", "Strength after:"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_NATION_NAME_LABEL", "Nation:"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_TOTAL", "Soldiers:"},
    {"LOCALTEXT_STD_WRLD_BATTLE_RESULT_KILLED", "Lost:"},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_VICTORY", "Victory!"},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_DEFEAT", "Defeat."},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_EFFICIENCY", "Efficiency:"},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH", "Strength before:"},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH", "Strength after:"},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_TOTAL", "Soldiers:"},
    {"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_KILLED", "Lost:"},
    {"LOCALTEXT_STD_WRLD_CMMD_BTTL_MARSHALL", "Marshal:"},
    {"LOCALTEXT_Brask_WRLD_BATTLE_RESULT_VICTORY", "Victory!"},
    {"LOCALTEXT_Brask_WRLD_BATTLE_RESULT_DEFEAT", "Defeat."},
    {"LOCALTEXT_Brask_WRLD_BATTLE_RESULT_EFFICIENCY", "Efficiency:"},
    {"LOCALTEXT_Brask_WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH", "Strength before:"},
    {"LOCALTEXT_Brask_WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH", "Strength after:"},
    {"LOCALTEXT_Brask_WRLD_BATTLE_RESULT_TOTAL", "Soldiers:"},
    // The command-the-battle prompt.
    // One line: the prompt's box begins right under it.
    {"LOCALTEXT_STD_WRLD_COMMAND_BTTLE", "Our army meets the enemy. Command the battle?"},
    {"LOCALTEXT_Irda_WRLD_COMMAND_BTTLE", "Our army meets the enemy. Command the battle?"},
    {"LOCALTEXT_STD_WRLD_CMMD_BTTL_NATION", "Nation:"},
    {"LOCALTEXT_STD_WRLD_CMMD_BTTL_UNITS", "Soldiers:"},
    {"LOCALTEXT_STD_WRLD_CMMD_BTTL_LEADERSHIP_BONUS", "Leadership:"},
    {"LOCALTEXT_Irda_WRLD_CMMD_BTTL_LEADERSHIP_BONUS", "Leadership:"},
    {"LOCALTEXT_STD_WRLD_CMMD_BTTL_MORALE_EFF", "Morale:"},
    {"LOCALTEXT_Irda_WRLD_CMMD_BTTL_MORALE_EFF", "Morale:"},
    {"LOCALTEXT_STD_WRLD_CMMD_BTTL_OVERALL_STRENGTH", "Strength:"},
    {"LOCALTEXT_Irda_WRLD_CMMD_BTTL_OVERALL_STRENGTH", "Strength:"},
    // The campaign selection's panels and the nation choice.
    {"LOCALTEXT_Pemra_CAMPAIGN_NONE_DESCRIPTION", "Choose the campaign you want to play."},
    {"LOCALTEXT_Pemra_CAMPAIGN1_DESCRIPTION", "The first campaign: the rise of the houses."},
    {"LOCALTEXT_Pemra_CAMPAIGN2_DESCRIPTION", "The second campaign: the years of war."},
    {"LOCALTEXT_Pemra_CAMPAIGN3_DESCRIPTION", "The third campaign: the last crown."},
    {"LOCALTEXT_CMN_BTN_RETURN_LABEL", "Return"},
    {"LOCALTEXT_CMN_BTN_OK_LABEL", "OK"},
    {"LOCALTEXT_STD_TOOLTIP_MISSION_CHOOSE_NATION", "Start the campaign with the chosen nation"},
    {"LOCALTEXT_MISSION_CLAN_NAME_LABEL", "Nation:"},
    {"LOCALTEXT_MISSION_CLAN_NUM_CITY_LABEL", "Cities:"},
    {"LOCALTEXT_MISSION_CLAN_NUM_GENERALS_LABEL", "Generals:"},
    {"LOCALTEXT_MISSION_CLAN_NUM_SOLDIERS_LABEL", "Soldiers:"},
    {"LOCALTEXT_MISSION_CLAN_NUM_SUPPLIES_LABEL", "Supplies:"},
    {"LOCALTEXT_STD_CMENU_TITLE_DIFFICULTY_LABEL", "Difficulty"},
    {"LOCALTEXT_STD_CMENU_RADIO_BUTTON_DIFFICULTY_EASY_LABEL", "Easy"},
    {"LOCALTEXT_STD_CMENU_RADIO_BUTTON_DIFFICULTY_NORMAL_LABEL", "Normal"},
    {"LOCALTEXT_STD_CMENU_RADIO_BUTTON_DIFFICULTY_HARD_LABEL", "Hard"},
    // The campaign load screen.
    {"LOCALTEXT_CLOAD_TITLE", "Load a campaign"},
    {"LOCALTEXT_CMN_LATEST_SAVED_GAME_SLOT", "Latest"},
    {"LOCALTEXT_OPTIONS_SAVE_SLOT_EMPTY_UP", "Empty slot"},
    {"LOCALTEXT_TOOLTIP_DELETE", "Delete the chosen saved game"},
    {"LOCALTEXT_TOOLTIP_LOAD", "Load the chosen saved game"},
    {"LOCALTEXT_OPTIONS_SAVE_NATION_LABEL", "Nation:"},
    {"LOCALTEXT_OPTIONS_SAVE_RULER_LABEL", "Ruler:"},
    {"LOCALTEXT_OPTIONS_SAVE_CMP_DATE_LABEL", "Date:"},
    {"LOCALTEXT_CMN_DELETE_SAVED_SLOT", "Delete this saved game?"},
    // The story events of the mission campaign.
    {"LOCALTEXT_Ulvo_EVENT01_DESCRIPTION", "Event 1: the council must choose."},
    {"LOCALTEXT_Ulvo_EVENT01_OPTION_LEFT", "March"},
    {"LOCALTEXT_Ulvo_EVENT01_OPTION_RIGHT", "Wait"},
    {"LOCALTEXT_Ulvo_EVENT01_CONVERSATION_01", "Speaker 1 of event 1 has his say."},
    {"LOCALTEXT_Ulvo_EVENT01_CONVERSATION_02", "Speaker 2 of event 1 has his say."},
    {"LOCALTEXT_Ulvo_EVENT01_CONVERSATION_03", "Speaker 3 of event 1 has his say."},
    {"LOCALTEXT_Ulvo_EVENT01_CONVERSATION_04", "Speaker 4 of event 1 has his say."},
    {"LOCALTEXT_Ulvo_EVENT02_DESCRIPTION", "Event 2: the council must choose."},
    {"LOCALTEXT_Ulvo_EVENT02_OPTION_LEFT", "March"},
    {"LOCALTEXT_Ulvo_EVENT02_OPTION_RIGHT", "Wait"},
    {"LOCALTEXT_Ulvo_EVENT02_CONVERSATION_01", "Speaker 1 of event 2 has his say."},
    {"LOCALTEXT_Ulvo_EVENT02_CONVERSATION_02", "Speaker 2 of event 2 has his say."},
    {"LOCALTEXT_Ulvo_EVENT02_CONVERSATION_03", "Speaker 3 of event 2 has his say."},
    {"LOCALTEXT_Ulvo_EVENT02_CONVERSATION_04", "Speaker 4 of event 2 has his say."},
    {"LOCALTEXT_Ulvo_EVENT03_DESCRIPTION", "Event 3: the council must choose."},
    {"LOCALTEXT_Ulvo_EVENT03_OPTION_LEFT", "March"},
    {"LOCALTEXT_Ulvo_EVENT03_OPTION_RIGHT", "Wait"},
    {"LOCALTEXT_Ulvo_EVENT03_CONVERSATION_01", "Speaker 1 of event 3 has his say."},
    {"LOCALTEXT_Ulvo_EVENT03_CONVERSATION_02", "Speaker 2 of event 3 has his say."},
    {"LOCALTEXT_Ulvo_EVENT03_CONVERSATION_03", "Speaker 3 of event 3 has his say."},
    {"LOCALTEXT_Ulvo_EVENT03_CONVERSATION_04", "Speaker 4 of event 3 has his say."},
    {"LOCALTEXT_Ulvo_EVENT04_DESCRIPTION", "Event 4: the council must choose."},
    {"LOCALTEXT_Ulvo_EVENT04_OPTION_LEFT", "March"},
    {"LOCALTEXT_Ulvo_EVENT04_OPTION_RIGHT", "Wait"},
    {"LOCALTEXT_Ulvo_EVENT04_CONVERSATION_01", "Speaker 1 of event 4 has his say."},
    {"LOCALTEXT_Ulvo_EVENT04_CONVERSATION_02", "Speaker 2 of event 4 has his say."},
    {"LOCALTEXT_Ulvo_EVENT04_CONVERSATION_03", "Speaker 3 of event 4 has his say."},
    {"LOCALTEXT_Ulvo_EVENT04_CONVERSATION_04", "Speaker 4 of event 4 has his say."},
    {"LOCALTEXT_Ulvo_EVENT05_DESCRIPTION", "Event 5: the council must choose."},
    {"LOCALTEXT_Ulvo_EVENT05_OPTION_LEFT", "March"},
    {"LOCALTEXT_Ulvo_EVENT05_OPTION_RIGHT", "Wait"},
    {"LOCALTEXT_Ulvo_EVENT05_CONVERSATION_01", "Speaker 1 of event 5 has his say."},
    {"LOCALTEXT_Ulvo_EVENT05_CONVERSATION_02", "Speaker 2 of event 5 has his say."},
    {"LOCALTEXT_Ulvo_EVENT05_CONVERSATION_03", "Speaker 3 of event 5 has his say."},
    {"LOCALTEXT_Ulvo_EVENT05_CONVERSATION_04", "Speaker 4 of event 5 has his say."},
    {"LOCALTEXT_Ulvo_EVENT06_DESCRIPTION", "Event 6: the council must choose."},
    {"LOCALTEXT_Ulvo_EVENT06_OPTION_LEFT", "March"},
    {"LOCALTEXT_Ulvo_EVENT06_OPTION_RIGHT", "Wait"},
    {"LOCALTEXT_Ulvo_EVENT06_CONVERSATION_01", "Speaker 1 of event 6 has his say."},
    {"LOCALTEXT_Ulvo_EVENT06_CONVERSATION_02", "Speaker 2 of event 6 has his say."},
    {"LOCALTEXT_Ulvo_EVENT06_CONVERSATION_03", "Speaker 3 of event 6 has his say."},
    {"LOCALTEXT_Ulvo_EVENT06_CONVERSATION_04", "Speaker 4 of event 6 has his say."},
    {"LOCALTEXT_Ulvo_EVENT_DEFAULT_OPTION_LEFT", "Yes"},
    // The mission campaign's selection and briefing.
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_SAVE", "Save"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_LOAD", "Load"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_TOGGLE_MAP", "Map"},
    {"LOCALTEXT_Ulvo_CMENU_TITLE_DIFFICULTY_LABEL", "Difficulty"},
    {"LOCALTEXT_Ulvo_CMENU_RADIO_BUTTON_DIFFICULTY_HARD_LABEL", "Hard"},
    {"LOCALTEXT_Ulvo_CMENU_RADIO_BUTTON_DIFFICULTY_NORMAL_LABEL", "Normal"},
    // Long enough for several pages of the briefing's panel.
    {"LOCALTEXT_Ulvo_MISSION_START_DESCRIPTION", "The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border. The war begins at the border."},
    {"LOCALTEXT_Ulvo_MISSION07_DESCRIPTION", "The seventh battle is won."},
    {"LOCALTEXT_Ulvo_EVENT_DEFAULT_OPTION_RIGHT", "No"},
    // The campaign map's scripted events: rebellions, the special places' and the court's
    // questions, the larger-inventory offer, and the offers a closing answers.
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_JOIN_US", "A governor rises against his lord and brings his city to us."},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY", "A governor of ours rises and takes his city to the enemy."},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_JOIN", "A governor rises against his lord and takes his city to another clan."},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION", "A governor of ours rises and founds a clan of his own."},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG", "A governor rises against his lord and founds a clan of his own."},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_GOV_LABEL", "Governor:"},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_REBELLING_CASTLE_LABEL", "City:"},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_FORMER_CLAN_LABEL", "Former clan:"},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_NEW_CLAN_JOIN_LABEL", "Joins:"},
    {"LOCALTEXT_STD_WRLD_REBELLIONDLG_NEW_CLAN_LABEL", "New clan:"},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_MSG_JOIN_US", "A governor rises against his lord and brings his city to us."},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY", "A governor of ours rises and takes his city to the enemy."},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_MSG_JOIN", "A governor rises against his lord and takes his city to another clan."},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION", "A governor of ours rises and founds a clan of his own."},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_MSG", "A governor rises against his lord and founds a clan of his own."},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_GOV_LABEL", "Governor:"},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_REBELLING_CASTLE_LABEL", "City:"},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_FORMER_CLAN_LABEL", "Former clan:"},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_NEW_CLAN_JOIN_LABEL", "Joins:"},
    {"LOCALTEXT_Irda_WRLD_REBELLIONDLG_NEW_CLAN_LABEL", "New clan:"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJA_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJA_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJA_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJA_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJA_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_BATTLE_MODE_SUPER_NINJA_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_BATTLE_MODE_SUPER_NINJA_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_BATTLE_MODE_SUPER_NINJA_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_BATTLE_MODE_SUPER_NINJA_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_BATTLE_MODE_SUPER_NINJA_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_A_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_A_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_A_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_A_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_A_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_B_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_B_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_B_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_B_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_B_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_A_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_A_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_A_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_A_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_A_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_B_QUESTION ", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_B_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_B_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_B_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_B_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_C_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_C_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_C_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_C_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_C_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_NEVER_DIE_QUESTION", "A stranger at this place asks a riddle."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_NEVER_DIE_QUESTION_OPTION_1", "The first answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_NEVER_DIE_QUESTION_OPTION_2", "The second answer"},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_NEVER_DIE_QUESTION_RESULT_CORRECT", "The stranger is pleased and rewards you."},
    {"LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_NEVER_DIE_QUESTION_RESULT_WRONG", "The stranger shakes his head and leaves."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION", "Your court asks which of four masters you would call to your side."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION_OPTION_1", "Master 1"},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_RESULT_OPTION_1", "Master 1 has been sent for."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_1", "Master 1 arrives at the capital."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_1_TALK", "I have come to serve you."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION_OPTION_2", "Master 2"},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_RESULT_OPTION_2", "Master 2 has been sent for."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_2", "Master 2 arrives at the capital."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_2_TALK", "I have come to serve you."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION_OPTION_3", "Master 3"},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_RESULT_OPTION_3", "Master 3 has been sent for."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_3", "Master 3 arrives at the capital."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_3_TALK", "I have come to serve you."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION_OPTION_4", "Master 4"},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_RESULT_OPTION_4", "Master 4 has been sent for."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_4", "Master 4 arrives at the capital."},
    {"LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_4_TALK", "I have come to serve you."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_KSAM", "My lord, pay for larger stores and this castle can keep more."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_KSAM", "The castle cannot pay for larger stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_ASHI", "My lord, pay for larger stores and this castle can keep more."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_ASHI", "The castle cannot pay for larger stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_CAVALRY", "My lord, pay for larger stores and this castle can keep more."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_CAVALRY", "The castle cannot pay for larger stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_ARCHERS", "My lord, pay for larger stores and this castle can keep more."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_ARCHERS", "The castle cannot pay for larger stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_RIFLEMEN", "My lord, pay for larger stores and this castle can keep more."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_RIFLEMEN", "The castle cannot pay for larger stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_SUPPLIES", "My lord, pay for larger stores and this castle can keep more."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_SUPPLIES", "The castle cannot pay for larger stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL", "Cost: "},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_AMOUNT_INCREASE_LABEL", "Increase: "},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_YES", "The stores have been enlarged."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_YES_RULER", "I have enlarged the stores."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NO", "As you wish, my lord."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NO_RULER", "The stores stay as they are."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NOT_ENOUGH_MONEY", "We do not have the gold."},
    // The officials of a taken castle, the plundering army and the visitors' reactions.
    {"LOCALTEXT_STD_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION", "What becomes of this castle's officials?"},
    {"LOCALTEXT_STD_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL", "Put them to death"},
    {"LOCALTEXT_STD_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV", "Keep the governor"},
    {"LOCALTEXT_STD_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING", "Let them be"},
    {"LOCALTEXT_Irda_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION", "What becomes of this castle's officials?"},
    {"LOCALTEXT_Irda_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL", "Put them to death"},
    {"LOCALTEXT_Irda_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV", "Keep the governor"},
    {"LOCALTEXT_Irda_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING", "Let them be"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_GENERAL_LEAVING", "A general who lost faith in you has gone over to the enemy."},
    // The clan events of Irda.
    {"LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_USE_BODY_DOUBLE", "Your lord is dead. Hide it and let his double rule in his place?"},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_USE_BODY_DOUBLE_YES", "The double takes the lord's seat; nobody knows."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_USE_BODY_DOUBLE_NO", "The court mourns its lord openly."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_ALLIED_WITH_TELETH_AND_QUELM", "The Teleth and Quelm clans offer an alliance, sealed by your heir's marriage. Accept?"},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_ALLIED_WITH_TELETH_AND_QUELM_YES", "The three clans stand together."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_ALLIED_WITH_TELETH_AND_QUELM_NO", "The two clans leave in anger."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_DIETMAR_REBEL", "Your heir plots against you with his wife's kin. Have them put to death?"},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_DIETMAR_REBEL_YES", "The plotters are dead; the court trembles."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_DIETMAR_REBEL_NO", "The heir and his wife flee to the Quelm clan."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_BODY_DOUBLE", "A thief who looks like your lord was caught. Execute him?"},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_BODY_DOUBLE_YES", "The thief is executed."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_BODY_DOUBLE_NO", "The thief is spared; he may be useful one day."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_SICKNESS_RETURN_TO_CAPITAL", "Your lord has fallen ill in the field. Bring his army home?"},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_SICKNESS_RETURN_TO_CAPITAL_NO", "Your lord stays with his army."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_SICKNESS_RETURN_TO_CAPITAL_YES", "The army turns home with its sick lord."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_INFO_DEATH_NEWS", "The truth is out: your old lord has been dead these three years."},
    {"LOCALTEXT_Irda_EVENTS_VELMAR_INFO_HEIR_MARRIAGE", "Your heir has married the Quelm lord's daughter."},
    {"LOCALTEXT_Irda_EVENTS_VAREK_QUESTION_SECOND_WARNIING_OF_QUELM_ARMY", "Scouts warn that the Quelm army draws near again. Strike first?"},
    {"LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_SECOND_WARNIING_OF_QUELM_ARMY_YES", "The Quelm army is beaten and its lord has fallen."},
    {"LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_SECOND_WARNIING_OF_QUELM_ARMY_NO", "The men lose heart as the Quelm army comes on."},
    {"LOCALTEXT_Irda_EVENTS_VAREK_QUESTION_FIRST_WARNIING_OF_QUELM_ARMY", "Scouts report a Quelm army on the march. Prepare for it?"},
    {"LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_FIRST_WARNIING_OF_QUELM_ARMY_NO", "The men lose heart."},
    {"LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_FIRST_WARNIING_OF_QUELM_ARMY_YES", "Your men make ready; the Quelm gather their army."},
    {"LOCALTEXT_Irda_EVENTS_DORRIM_QUESTION_REVITALIZING_SEAPORT_EDRINSFELD", "Merchants offer to revive the sea port. Pay them?"},
    {"LOCALTEXT_Irda_EVENTS_DORRIM_ANSWER_REVITALIZING_SEAPORT_EDRINSFELD_NO", "The port stays as it is."},
    {"LOCALTEXT_Irda_EVENTS_DORRIM_QUESTION_ALLY_WITH_TELETH_AGAINTS_VELMAR", "The Teleth clan asks for an alliance against the Velmar clan. Accept?"},
    {"LOCALTEXT_Irda_EVENTS_DORRIM_ANSWER_ALLY_WITH_TELETH_AGAINTS_VELMAR_NO", "You keep out of their war."},
    {"LOCALTEXT_Irda_EVENTS_DORRIM_INFO_SUCCESSOR_CONFLICT", "The late lord's sons quarrel over the succession."},
    // The wider war's news and the court's events.
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_DORRIM_VICTORY", "The Dorrim clan has won its civil war and taken its rival's castles."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_BATTLE_NEWS", "The Quelm lord has fallen in battle, and his march is over."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_QUELM_MARCH", "The Quelm lord marches on the capital with his allies behind him."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_EVIL_FACTOR_SUICIDE", "A courtier has taken his own life in protest at your cruelty."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHRISTIANS_MURDERED", "Villagers have murdered converts to the new faith. Punish the villagers?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHRISTIANS_MURDERED_YES", "The villagers are punished; the governors grumble."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHRISTIANS_MURDERED_NO", "The murders go unpunished."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_FREE_TRADE", "The merchants ask you to open the markets to free trade. Allow it?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_FREE_TRADE_YES", "The markets are open to all; the governors lose their tolls."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_FREE_TRADE_NO", "The guilds keep their hold on the markets."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY", "An army without supplies plunders the villages. Put its commander to death?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_YES", "The commander has paid for his army's deeds."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_NO", "The commander keeps his head; the villages remember."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST_MAIN_MSG", "The visitor stays at your court."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST", "I thank you for your hospitality, my lord."},
    {"LOCALTEXT_Irda_VISITORDLG_REACTION_ACCEPTED_AS_GUEST", "I thank you for your hospitality, my lord."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_MAIN_MSG", "The visitor leaves."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY", "Then I shall go elsewhere."},
    {"LOCALTEXT_Irda_VISITORDLG_REACTION_TURNED_AWAY", "Then I shall go elsewhere."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS_MAIN_MSG", "The visitor leaves in anger."},
    {"LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS", "You will regret this insult!"},
    {"LOCALTEXT_Irda_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS", "You will regret this insult!"},
    // What came of a visitor's attempt on the ruler's life.
    {"LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_CHARM", "The visitor won your ruler's trust, and then took his life."},
    {"LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_FORCE", "The visitor struck your ruler down."},
    {"LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_GUARDS", "The guards stopped the visitor's blade."},
    {"LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_DOUBLE", "The visitor struck down your ruler's double."},
    {"LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_RULER", "Your ruler fought the visitor off himself."},
    // The new religion, the religious name and the hungry peasants of Irda.
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_BECOME_CHRISTIAN", "The missionaries ask you to take their faith. Will you?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES", "You have taken the new faith."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES_WAR", "You have taken the new faith; the league of the old faith makes war on you."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_NO", "You keep the faith of your fathers."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PROMOTE_CHRISTIAN", "The missionaries ask leave to preach in your lands. Grant it?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_YES", "The missionaries go to preach."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_NO", "The missionaries are sent away."},
    {"LOCALTEXT_Irda_DLGCONFIRMDEVABILITY_TARGET_CASTLE", "Castle:"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHANGE_BUDDIST_NAME", "Will you take a religious name?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_YES", "You are known by your religious name now."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_NO", "You keep your name."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SECT_WAR", "The league of the old faith makes war on you."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS", "The peasants are hungry. Will you give them gold?"},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN", "A grateful citizen brings you a treasure."},
    // The general events of Brask: the shogunate's call, the traders, the peasants, the merchant.
    {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_SHOGUN_JOIN_ATTACK", "The shogun calls the clans to attack the strongest. Will you join?"},
    {"LOCALTEXT_STD_EVENT_DLG_TARGET_NATION", "Target:"},
    {"LOCALTEXT_STD_EVENTS_ANSWER_SHOGUN_JOIN_ATTACK_YES", "Our armies march with the shogun."},
    {"LOCALTEXT_STD_EVENTS_ANSWER_SHOGUN_JOIN_ATTACK_NO", "We stay out of the shogun's war."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_BATTLE_NEWS", "News of a great battle reaches the court."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE", "A foreign trader offers rifles."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE_REDUCED_PRICE", "A foreign trader offers rifles at a lower price."},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE_TALK", "Fine weapons from across the sea."},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE_REDUCED_PRICE_TALK", "Your gunsmiths earn you a better price."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY", "A horse trader offers his herd."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY_TALK", "Strong horses for your riders."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS", "Hungry peasants beg for gold."},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS_TALK", "The harvest failed, my lord."},
    {"LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_YES", "The rifles are delivered."},
    {"LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_NO", "The trader leaves."},
    {"LOCALTEXT_STD_EVENTS_ANSWER_TRADE_HORSE_YES", "The horses are delivered."},
    {"LOCALTEXT_STD_EVENTS_ANSWER_TRADE_HORSE_NO", "The horse trader leaves."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD", "We do not have the gold."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_SUPPLY", "We do not have the supplies."},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_YES", "The peasants bless your name."},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_NO", "The peasants go away hungry."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_PEASANT_NOT_ENOUGH_GOLD", "We have no gold to give."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_YES", "The item is ours."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_NO", "The merchant moves on."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_YES", "The item is ours."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NO", "The merchant moves on."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD", "We do not have the gold."},
    {"LOCALTEXT_STD_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM", "The Velmar, Teleth and Quelm clans have allied."},
    {"LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_YES", "The three houses swear alliance."},
    {"LOCALTEXT_STD_EVENTS_INFO_THREE_KINGDOMS_ALLIANCE_MARRIGES", "Weddings seal the alliance of the three houses."},
    {"LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNING_OF_QUELM_ARMY_YES", "Warned in time, we beat the Quelm army."},
    {"LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_RIFLES_YES_TALK", "A pleasure to trade with you."},
    {"LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_RIFLES_NO_TALK", "Perhaps another time."},
    {"LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_HORSE_YES_TALK", "They will serve you well."},
    {"LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_HORSE_NO_TALK", "I will ride on, then."},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_YES_TALK", "Thank you, my lord!"},
    {"LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_NO_TALK", "Then we shall starve."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM", "The Velmar, Teleth and Quelm clans have allied."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION", "Foreign traders bring a new weapon: the rifle."},
    {"LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED", "Rifles decide a battle for the first time."},
    {"LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER", "A clan offers a military alliance."},
    {"LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER", "A prime minister offers a military alliance."},
    {"LOCALTEXT_STD_WRLD_POLITICAL_TREATY_OFFER", "A clan offers a political treaty."},
    {"LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER", "A clan offers a trade treaty."},
    {"LOCALTEXT_STD_WRLD_PEACE_TREATY_OFFER", "A clan offers peace."},
    {"LOCALTEXT_Irda_WRLD_MILITARY_TREATY_OFFER", "A clan offers a military alliance."},
    {"LOCALTEXT_Irda_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER", "A prime minister offers a military alliance."},
    {"LOCALTEXT_Irda_WRLD_POLITICAL_TREATY_OFFER", "A clan offers a political treaty."},
    {"LOCALTEXT_Irda_WRLD_TRADE_TREATY_OFFER", "A clan offers a trade treaty."},
    {"LOCALTEXT_Irda_WRLD_PEACE_TREATY_OFFER", "A clan offers peace."},
    {"LOCALTEXT_STD_PALACE_MARRIAGEMODE_OTHER_NATION_DECLARES_WAR", "Offended, the other house declares war."},
    // The palace's diplomacy pages: the messenger page's labels, the covert page's missions and
    // the spoken answers of a messenger's requests.
    {"LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_NATION_LABEL", "Action on nation:"},
    {"LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_CASTLE_LABEL", "Action on city:"},
    {"LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_WRLD_ARMY_LABEL", "Action on army:"},
    {"LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_CITY_NAME_LABEL", "City"},
    {"LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_ARMY_COMMANDER_NAME_LABEL", "Commander"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_AVAILABLE", "Available"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_SPY", "Spying"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_DAMAGE", "Sabotage"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_ASSASSINATION", "Assassination"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_RUMOUR", "Rumours"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_DELAY", "Delaying an army"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_FALSE_NEWS", "False news"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_ASSASSINATION", "Killing a commander"},
    {"LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_BURN_SUPPLIES", "Burning supplies"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_NATION_ACTION_MAIN_MSG", "What shall our messenger ask of this enemy?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_NATION_ACTION_MAIN_MSG_ALLY", "What shall our messenger ask of our ally?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_NATION_ACTION_MAIN_MSG_NEUTRAL", "What shall our messenger ask of this nation?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_CASTLE_ACTION_MAIN_MSG", "What shall our agent do in this enemy city?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_CASTLE_ACTION_MAIN_MSG_ALLY", "What shall our agent do in our ally's city?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_CASTLE_ACTION_MAIN_MSG_NEUTRAL", "What shall our agent do in this city?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_ARMY_ACTION_MAIN_MSG", "What shall our agent do to this enemy army?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_ARMY_ACTION_MAIN_MSG_ALLY", "What shall our agent do to this friendly army?"},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_ARMY_ACTION_MAIN_MSG_NEUTRAL", "What shall our agent do to this army?"},
    // The court titles page: the entitlement questions of titles 1 .. 46, the downgrade warnings
    // and the rebel notice.
    {"LOCALTEXT_Pemra_PALACE_RANK_02_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_03_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_04_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_05_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_06_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_07_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_08_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_09_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_10_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_11_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_12_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_13_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_14_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_15_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_16_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_17_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_18_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_19_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_20_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_21_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_22_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_23_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_24_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_25_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_26_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_27_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_28_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_29_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_30_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_31_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_32_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_33_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_34_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_35_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_36_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_37_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_38_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_39_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_40_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_41_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_42_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_43_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_44_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_45_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_46_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_Pemra_PALACE_RANK_47_ENTITLEMENT_CONFIRM_MSG", "Grant this person the title?"},
    {"LOCALTEXT_STD_CMN_RANK_OLD_TITLE_HOLDER_DOWNGRADE_WARNING_MSG", "The title's holder will lose it. Go on?"},
    {"LOCALTEXT_STD_CMN_RANK_NEW_TITLE_HOLDER_DOWNGRADE_WARNING_MSG", "This is a lower title than his own. Go on?"},
    {"LOCALTEXT_STD_CMN_RANK_DOWNGRADE_GENERAL_REBEL_MSG", "He will not bear the insult and rebels!"},
    // The imperial visit's questions by gift.
    {"LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_2ND", "Visit the emperor with a gift of 2000 gold?"},
    {"LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_3RD", "Visit the emperor with a gift of 3000 gold?"},
    {"LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_4TH", "Visit the emperor with a gift of 4000 gold?"},
    {"LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_5TH", "Visit the emperor with a gift of 5000 gold?"},
    // What the palace says after a person was dismissed or executed from his information.
    {"LOCALTEXT_STD_PERSONNEL_FIRE_SUCCESS", "He has left our service."},
    {"LOCALTEXT_STD_PERSONNEL_EXECUTION_SUCCESS", "The sentence has been carried out."},
    {"LOCALTEXT_STD_PERSONNEL_EXECUTION_FAIL_FLED", "He fled before the sentence could be carried out."},
    {"LOCALTEXT_STD_PERSONNEL_ACTION_FAIL_REBEL", "He refuses and rises against us!"},
    // The governor candidates' panel.
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_NAME", "Candidate"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_CITY", "City"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_STATUS", "Status"},
    {"LOCALTEXT_Irda_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CANDIDATE_NAME", "Sort by the candidates' names"},
    {"LOCALTEXT_Irda_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CITY", "Sort by the city each governs"},
    {"LOCALTEXT_Irda_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_STATUS", "Sort by who is busy"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_POPULARITY", "Popularity"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_POL_SKILL", "Politics"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_LOYALTY", "Loyalty"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_MODE_AGE", "Age"},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_SUCC_MESSENGER_SPEECH", "They will march against them."},
    {"LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SUCC_MESSENGER_SPEECH", "They will attack with us."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_SUCC_MESSENGER_SPEECH", "They have become allies."},
    {"LOCALTEXT_Irda_WRLD_OLDAGE_WARNING", "Your lord grows old. See that an heir is ready."},
    {"LOCALTEXT_Brask_MENU_BATTLE_NUMBER_PROMPT", "Number of the battle:"},
    {"LOCALTEXT_Ulvo_MENU_SCENARIO_NUMBER_PROMPT", "Number of the scenario:"},
    // The campaign map's bottom panel, its buttons' and army menu's tips and the army panel's
    // notices.
    {"LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_GOLD", "Treasury:"},
    {"LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_INCOMING_TAX_GOLD", "Income:"},
    {"LOCALTEXT_STD_TOOLTIP_ADVISOR_BUTTON", "Ask the advisor"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_HOME", "Show the capital"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_NINJA", "Show the agents on the map"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_NEXT_TURN", "End the turn"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_PALACE", "Go to the palace"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_NEXT_GENERAL_ARROW", "Next general"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_BTN_PREV_GENERAL_ARROW", "Previous general"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_BUILD_DELAY_TERRAIN", "Block the road to slow the enemy"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_CTRL_TYPE", "Who commands the army"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_CYCLE_BACK", "Previous army"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_CYCLE_FORWARD", "Next army"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_DISBAND", "Disband the army"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_MOVE", "Move the army"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_RETURN_HOME", "Send the army home"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_SHOW_ATTACKRADIUS", "Show how far the army can strike"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_SHOW_PATH", "Show the army's path"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_SHOW_SUPPLY", "Show the supply line"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_STOP", "Halt the army"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_ARCHERS", "Archers"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_CAVALRY", "Cavalry"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_HINF", "Heavy infantry"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_LINF", "Light infantry"},
    {"LOCALTEXT_Brask_TOOLTIP_WRLD_ARMY_SELECTION_BTN_RIFLEMEN", "Riflemen"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_CREATE_ARMY_SELECT_MARSHALL_BTN", "Choose the army's marshal"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_CASTLE_DEVELOP_BUILDING_BLOCK", "Build here"},
    {"LOCALTEXT_STD_TOOLTIP_WRLD_ICON_CASTLE_DEVELOP_BUILDING_BLOCK_DESTROY", "Pull the building down"},
    {"LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_ARMY_ICON", "The army"},
    {"LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL", "Do not form the army"},
    {"LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE", "Form a new army"},
    {"LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK", "Form the army"},
    {"LOCALTEXT_STD_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES", "The nation cannot raise any more armies."},
    {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_ARMY_SIZE_ABOVE_TITLE_ALLOWED",
     "The marshal's title does not allow so large an army."},
    {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_ASSIGN_MARSHALL", "Make this general the marshal?"},
    {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_GOVERNOR_MUST_BE_MARSHALL",
     "A governor who leaves his city must lead the army."},
    {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_RULER_MUST_BE_MARSHALL", "The ruler must lead any army he joins."},
    {"LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_SELECT_A_MARSHALL_TO_ASSIGN", "Choose a general to be the marshal."},
    {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_ASSIGN_MARSHALL", "Make this general the marshal?"},
    {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_GOVERNOR_MUST_BE_MARSHALL",
     "A governor who leaves his castle must lead the army."},
    {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_RULER_MUST_BE_MARSHALL", "The lord must lead any army he joins."},
    {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_SELECT_A_MARSHALL_TO_ASSIGN", "Choose a general to be the marshal."},
    {"LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_TOO_MANY_GENERALS_FOR_ARMY", "The army has no room for more generals."},
    {"LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_ASSIGN_MARSHALL", "Choose the army's marshal"},
    {"LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL", "Do not form the army"},
    {"LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE", "Form a new army"},
    {"LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK", "Form the army"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_ARMY_CTRL", "Who commands the army"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_ARMY_CYCLE", "Next army"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_ARMY_CYCLE_BACK", "Previous army"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_CURR_PATH", "Show the army's path"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_DEFENSE_RADIUS", "Show the ground the army guards"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_DISBAND", "Disband the army"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_FORTIFY", "Fortify the camp"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_GO_HOME", "Send the army home"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_MOVE", "Move the army"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_MOVEMENT_RADIUS", "Show how far the army can march"},
    {"LOCALTEXT_Irda_TOOLTIP_WRLD_SUPPLY_LINE", "Show the supply line"},
    {"LOCALTEXT_Pemra_WRLD_CITY_MANAGEMENT_NOT_ENOUGH_SUPPLIES_FOR_BUILDING_MSG",
     "The city lacks the supplies for this building."},
    // The treaty page's column headers.
    {"LOCALTEXT_STD_PALACE_TREATYMODE_NATION_NAME", "Nation"},
    {"LOCALTEXT_STD_PALACE_TREATYMODE_RULERS_NAME", "Ruler"},
    {"LOCALTEXT_STD_PALACE_TREATYMODE_NUM_CITIES", "Cities"},
    {"LOCALTEXT_STD_PALACE_TREATYMODE_NUM_GENS", "Generals"},
    {"LOCALTEXT_STD_PALACE_TREATYMODE_NUM_ARMIES", "Armies"},
    {"LOCALTEXT_Irda_PALACE_TREATYMODE_NATION_NAME", "Clan"},
    {"LOCALTEXT_Irda_PALACE_TREATYMODE_RULERS_NAME", "Lord"},
    {"LOCALTEXT_Irda_PALACE_TREATYMODE_NUM_CITIES", "Castles"},
    {"LOCALTEXT_Irda_PALACE_TREATYMODE_NUM_GENS", "Generals"},
    {"LOCALTEXT_Irda_PALACE_TREATYMODE_NUM_ARMIES", "Armies"},
    // The campaign selection's titles.
    {"LOCALTEXT_Irda_CMPG1TITLE", "The Northern Wars"},
    {"LOCALTEXT_Irda_CMPG2TITLE", "The Three Kingdoms"},
    {"LOCALTEXT_Irda_CMPG3TITLE", "The Last Crown"},
    // The campaign end's buttons in Ulvo.
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_NEXT", "Next"},
    {"LOCALTEXT_Ulvo_BUTTON_LABEL_PREV", "Previous"},
    // The palace: the main page's nation figures, the move and appointment questions, the
    // governors' warnings, the city panel's rows and tips, and the list rows' tips.
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_TITLE_LABEL", "Title:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GENS_LABEL", "Generals:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_CITIES_LABEL", "Cities:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_UNITS_LABEL", "Units:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_SUPPLY_LABEL", "Supplies:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_ARMY_LABEL", "Armies:"},
    {"LOCALTEXT_Irda_GPALACE_TRANSFERRING_CONFIRMATION", "Move this person to the castle?"},
    {"LOCALTEXT_STD_PALACEMODE_TRANSFER_CITY_LABEL", "Move to:"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_GOVERNOR", "Make this person the castle's governor?"},
    {"LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_RULER", "Move the lord to this castle?"},
    {"LOCALTEXT_STD_CMN_CASTLE_FORMER_GOVERNOR_MIGHT_REBEL_DISLIKE_CITY_ONLY",
     "The former governor dislikes his new city and might rebel."},
    {"LOCALTEXT_STD_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_AND_DISLIKE_CITY",
     "The governor feels demoted, dislikes the city and might rebel."},
    {"LOCALTEXT_STD_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_ONLY", "The governor feels demoted and might rebel."},
    {"LOCALTEXT_STD_PALACE_CITYMODE_HINF", "Heavy infantry"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_LINF", "Light infantry"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_ARC", "Archers"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_CAV", "Cavalry"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_RIFLE", "Riflemen"},
    {"LOCALTEXT_STD_PALACE_CITYMODE_FOOD", "Food"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_CITYNAME", "The city's name"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_GOVERNOR", "The city's governor"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_NUM_GENS", "Generals in the city"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_NUM_FACILITIES", "Buildings in the city"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_HINF", "Heavy infantry in store"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_LINF", "Light infantry in store"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_ARCHERS", "Archers in store"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_CAVALRY", "Cavalry in store"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_RIFLEMEN", "Riflemen in store"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_FOOD", "Food in store"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_HINF", "Heavy infantry raised each season"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_LINF", "Light infantry raised each season"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_ARCHERS", "Archers raised each season"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_CAVALRY", "Cavalry raised each season"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_RIFLE", "Riflemen raised each season"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_FOOD", "Food grown each season"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_CITY_MENUITEM", "Click to see the city"},
    {"LOCALTEXT_STD_TOOLTIP_PALACE_PERSON_MENUITEM", "Click to see the person; drag to give a post"},
    // The messenger's missions: what he says before he sets out and when he comes back.
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_SPY_MESSENGER_SPEECH",
     "I will find out what the castle holds."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_DAMAGE_MESSENGER_SPEECH",
     "I will see that its walls suffer."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_RUMOUR_MESSENGER_SPEECH",
     "Its officers will soon doubt their lord."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_ASSASSINATION_MESSENGER_SPEECH",
     "Its lord will not see the next season."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_CORRUPTION_MESSENGER_SPEECH",
     "Gold opens every door."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_DELAY_MESSENGER_SPEECH",
     "That army will march slowly."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_FALSE_NEWS_MESSENGER_SPEECH",
     "They will believe what I tell them."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_BURN_SUPPLIES_MESSENGER_SPEECH",
     "Their wagons will burn."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_ASSASSINATION_MESSENGER_SPEECH",
     "Their commander will not lead them long."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_NATION_ACTION_A_WAR_B_MAIN_MSG",
     "Ask this nation to declare war on another?"},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_NATION_ACTION_A_HELP_B_MAIN_MSG",
     "Ask this nation to help another?"},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_NATION_ACTION_A_ALLY_B_MAIN_MSG",
     "Ask this nation to ally with another?"},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_SPY_SUCC_MESSENGER_SPEECH",
     "I have seen all the castle holds."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_SPY_FAIL_MESSENGER_SPEECH",
     "They nearly caught me: I saw nothing."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_DAMAGE_SUCC_MESSENGER_SPEECH",
     "The castle's walls are damaged."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_DAMAGE_FAIL_MESSENGER_SPEECH",
     "The guards kept me from the walls."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_RUMOUR_SUCC_MESSENGER_SPEECH",
     "The castle's officers whisper against their lord."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_RUMOUR_FAIL_MESSENGER_SPEECH",
     "Nobody believed my rumours."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_CORRUPTION_SUCC_MESSENGER_SPEECH",
     "The gold did its work."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_CORRUPTION_FAIL_MESSENGER_SPEECH",
     "They would not take the gold."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_DELAY_SUCC_MESSENGER_SPEECH",
     "The army is held up."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_DELAY_FAIL_MESSENGER_SPEECH",
     "The army marched on."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_FALSE_NEWS_SUCC_MESSENGER_SPEECH",
     "The army believed the false news."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_FALSE_NEWS_FAIL_MESSENGER_SPEECH",
     "The army did not believe me."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_BURN_SUPPLIES_SUCC_MESSENGER_SPEECH",
     "The army's supplies have burnt."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_BURN_SUPPLIES_FAIL_MESSENGER_SPEECH",
     "I could not reach the wagons."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_ASSASSINATION_SUCC_MESSENGER_SPEECH",
     "The army's commander is dead."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_ASSASSINATION_FAIL_MESSENGER_SPEECH",
     "The commander survived."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_ASSASSINATION_SUCC_RULER_MESSENGER_SPEECH",
     "Their ruler is dead."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_ASSASSINATION_SUCC_GOV_MESSENGER_SPEECH",
     "Their governor is dead."},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_ASSASSINATION_FAIL_MESSENGER_SPEECH",
     "The lord's guards were too many."},
    // The treaty requests and the answers when they fail.
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY", "Ask for an alliance"},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR", "Ask them to declare war"},
    {"LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK_MAX_JOINED_NATIONS",
     "No more nations can join this attack."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_HARD_TARGET",
     "They will not ally against so strong a nation."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_LOW_INT_MESSENGER",
     "Our messenger was not clever enough to win them."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_NATION_FRIENDLINESS",
     "They are not friendly enough to ally with us."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_RULER_SPEECH_RULER_HATES_YOU",
     "Their ruler hates you and will not ally."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_HARD_TARGET",
     "They dare not make war on so strong a nation."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_LOW_INT_MESSENGER",
     "Our messenger was not clever enough to persuade them."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_NATION_FRIENDLINESS",
     "They are not friendly enough to go to war for us."},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_RULER_SPEECH_RULER_HATES_YOU",
     "Their ruler hates you and will not fight for you."},
})))))));

// These indices are only kept free: MakeLayout puts them among the taken ones, so no key or name
// is given their block. The list carries no texts. An index that also stands in kNumberedTexts
// shows the text from there, as 5783 shows "Team 1"; one that does not, such as 5332, ends up as
// "#5332". Code that knows a text by its number would otherwise show whatever key happened to
// receive that block.
const std::vector<int32_t> kFixedTextIndices = {
    // Captions of the multiplayer settings.
    5332,
    5333,
    5334,
    5335,
    5434,
    5781,
    5782,
    5783,
    5784,
    5785,
    5786,
    5787,
    5788,
    5790,
    6555,
    6556,
    6557,
    6558,
    6589,
    6590,
    6591,
    6592,
    6593,
    8213,
    8214,
    8215,
    8216,
    8217,
    8218,
    8219,
    8220,
    8221,
    8222,
    8223,
    8224,
    8225,
    8226,
    8227,
    8228,
    8229,
    8230,
    // A name that is not found.
    5729,
    // Person status lines.
    7530,
    7531,
    7532,
    7533,
    7534,
    7535,
    7536,
    7537,
    7981,
    8123,
};

// Each entry has a key, a text and the index its block must have, because some caller knows the
// text by number as well as by key. The index must be below kLocalTextBlocks, since MakeLayout
// uses it unchecked to address the block, and it must not stand in kNumberedTexts too: the
// numbered text is stored later and would replace this one while the key still led there. The last
// words of the generals are appended by the function around the braces.
const std::vector<PinnedTextKey> kPinnedTextKeys = WithOrderEndSpeech({
    // The after-battle screen's questions: the reward medal, the captured item, the captive.
    {"LOCALTEXT_Irda_AFBT_CONFIRM_REWARD", "Award this general a medal?", 5331},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_ASSIGN_USER_TO_ITEM_CONFIRM",
     "Give this item to the general?", 5634},
    {"LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_QUESTION", "What shall become of this general?", 7514},
    // What the general says in the battle's talk bubble when the morale drum is beaten.
    {"BTTL_POPUP_DRUM_ROUSING", "The drum thunders: our men take heart!", 5360},
    {"BTTL_POPUP_DRUM_GOOD", "The drum is heard: the ranks stand firmer.", 5361},
    {"BTTL_POPUP_DRUM_WEAK", "The drum beats, but few take heart.", 5362},
    {"BTTL_POPUP_DRUM_NO_EFFECT_CLANS", "The drum beats in vain.", 5363},
    {"BTTL_POPUP_DRUM_NO_BEAT_LEFT", "The drummers are spent: no beat is left.", 5364},
    {"BTTL_POPUP_DRUM_FLAG_DOWN", "Our flag is down: the drum cannot rally the men.", 5365},
    {"BTTL_POPUP_DRUM_NO_EFFECT", "The drum beats in vain.", 7778},
    // The messenger's mission confirmations: the palace answers them by their index.
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_SPY_MAIN_MSG",
     "Shall our agent spy on this castle?", 6836},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_DAMAGE_MAIN_MSG",
     "Shall our agent damage this castle?", 6837},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_RUMOUR_MAIN_MSG",
     "Shall our agent spread rumours in this castle?", 6838},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_ASSASSINATION_MAIN_MSG",
     "Shall our agent kill the lord of this castle?", 6839},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_DELAY_MAIN_MSG",
     "Shall our agent delay this army?", 6841},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_FALSE_NEWS_MAIN_MSG",
     "Shall our agent bring this army false news?", 6842},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_BURN_SUPPLIES_MAIN_MSG",
     "Shall our agent burn this army's supplies?", 6843},
    {"LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_ASSASSINATION_MAIN_MSG",
     "Shall our agent kill this army's commander?", 6844},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_RULER", "Shall our agent corrupt this ruler?", 6824},
    {"LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_GOVERNOR", "Shall our agent corrupt this governor?", 6825},
    // The imperial visit's first question: the palace knows it by its index.
    {"LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD", "Visit the emperor with a gift of 1000 gold?", 5724},
    {"LOCALTEXT_Irda_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD", "Visit the emperor with a gift of 1000 gold?", 8295},
});

// Texts that are known by number only: they get a block but no entry in the key map, and the tag
// of the block is the number itself. Order in the list has no meaning; if a number appeared twice,
// the later text would win. The highest number here is 8312, so kLocalTextBlocks must be greater
// than that. Where a group is reached by counting, as with the ability tips at 7727 + n or the
// titles at 8032 + n, the numbers must stay without gaps.
const std::vector<NumberedText> kNumberedTexts = {
    // What a name lookup shows for a name it does not know.
    {5729, "Unknown"},
    // The after-battle notice on a medal dropped on a general who can take no more.
    {2704, "This general can receive no more medals."},
    // The palace's main page: its page tabs and their tips, the nation's figures, and the map
    // view buttons with their tips.
    {6703, "Nation"},
    {6704, "Messengers"},
    {6705, "Governors"},
    {6706, "Items"},
    {6707, "Marriage"},
    {6708, "Titles"},
    {6710, "Foreign"},
    {7024, "The nation at a glance"},
    {7025, "Send messengers to castles and armies"},
    {7026, "Appoint the castles' governors"},
    {7027, "Give the nation's special items to its people"},
    {7028, "Arrange marriages"},
    {7029, "Grant court titles"},
    {7031, "What is known of the foreign nations"},
    {5875, "Nation"},
    {5877, "Supply"},
    {5878, "Cities"},
    {5879, "Generals"},
    {5880, "Units"},
    {5881, "Armies"},
    {8185, "Nations"},
    {8186, "Cities"},
    {8187, "Armies"},
    {8188, "Influence"},
    {8189, "Treaties"},
    {8276, "Friends"},
    {8190, "Trade"},
    {6970, "The map by nation"},
    {6971, "The map's cities"},
    {6972, "The map's armies"},
    {6973, "The trade routes"},
    {6974, "Each nation's influence"},
    {6975, "The treaties between nations"},
    {8277, "How friendly each nation is"},
    // The lobby: its labels, the slot states and teams, the full army and the army buttons' tips.
    {5757, "That cannot be done."},  // also the palace's answer to a drop on a foreign city
    {5777, "Gold"},
    {5778, "Start"},
    {6634, "Back"},
    {5783, "Team 1"},
    {5784, "Team 2"},
    {5785, "Computer"},
    {5786, "Closed"},
    {5787, "Open"},
    {5896, "Dismiss every general and take back the gold"},
    {5897, "Fill up the troops of every general"},
    // The create-game screen: its buttons, its boxes' and sections' labels, and the word that
    // ends a new session's name.
    {7831, "Create"},
    {7832, "Back"},
    {5774, "Game name"},
    {5771, "Port"},
    {5775, "Gold"},
    {5776, "Game"},
    {5792, "Battlefield"},
    {7507, "Attack time"},
    {7508, "Weather"},
    // The palace's notices, shown by their index: the imperial visit, court titles, special
    // items, moves of persons between cities, and the obstacles to a marriage.
    {5722, "The treasury cannot afford the emperor's gift."},
    {5723, "The emperor has already received us this season."},
    {5725, "The emperor took the gift but showed us no favour."},
    {5726, "The emperor received us graciously."},
    {7285, "That title is not ours to grant."},
    {7286, "He already holds that title."},
    {5635, "This general already carries as many items as he can."},
    {5639, "This general cannot take the item."},
    {6640, "That city belongs to another nation."},
    {6641, "He already lives in that city."},
    {7360, "This marriage cannot be:"},
    {7362, "Their ages lie too far apart."},
    {7363, "One of them is too young."},
    {7364, "They are close relatives."},
    {7365, "They are of the same sex."},
    {7366, "A person cannot marry himself."},
    {7367, "One of them is too old."},
    {7368, "One of them is not free to marry."},
    {5868, "One of them is already married."},
    // The palace's lists: the person list's column-set tabs, the first set's headers, the
    // status words of its rows and the count under it; the city list's tabs and its count.
    {6711, "Persons"},
    {6712, "Skills"},
    {7442, "Abilities"},
    {8098, "Court"},
    {8288, "Family"},
    {6714, "Name"},
    {6715, "Status"},
    {6716, "Age"},
    {6722, "Pol."},
    {7445, "Int."},
    {6726, "Pop."},
    {6718, "Loy."},
    {6719, "City"},
    {7446, "Kin"},
    {7942, "Sex"},
    {6724, "Where"},
    // Status lines by job (a general is at home in his castle or away from it).
    {7530, "Away"},
    {7531, "Governor"},
    {7532, "Agent"},
    {7533, "At home"},
    {7534, "No post"},
    {7535, "Ruler"},
    {7536, "Free"},
    {7537, "Retainer"},
    {7981, "Common"},
    {8123, "Guest"},
    {8258, "Persons:"},
    {7054, "Cities"},
    {7055, "Economy"},
    {7056, "Defence"},
    {7863, "Cities:"},
    // The marriage answers and notices, and the couple panel's captions.
    {5677, "Two rulers cannot marry each other."},
    {5689, "His cities:"},
    {5690, "Her cities:"},
    {5691, "Friendship:"},
    {5839, "That nation arranges no marriages."},
    {5840, "The court will not give more of its family to that house."},
    {5841, "The marriage binds us to the imperial house."},
    {7356, "Both houses sign a military treaty."},
    {7357, "The two houses are joined by marriage."},
    {7358, "The bond brings the nations closer."},
    {7369, "The marriage is celebrated at court."},
    {7371, "The other house refused the marriage."},
    {7373, "The marriage ends the war between the houses."},
    // The technology tree's button tips (ability n at 7727 + n).
    {7728, "Watch towers"},
    {7729, "Conscription"},
    {7730, "City commerce"},
    {7731, "Foreign policy"},
    {7732, "Soldier farmers"},
    {7733, "Prisoner soldiers"},
    {7734, "Supply wagons"},
    {7735, "Repeating bows"},
    {7736, "Siege ladders"},
    {7737, "Mountain roads"},
    {7738, "Steel making"},
    {7739, "Boiling oil"},
    {7740, "Battle formations"},
    {7741, "Weather prediction"},
    {7742, "Long life"},
    {7743, "The seven-star temple"},
    {7744, "The stone army"},
    {7745, "Healing in battle"},
    // The special items page: the labels of the selected person's attributes.
    {7290, "Combat"},
    {7291, "Intelligence"},
    {7292, "Leadership"},
    {7293, "Light infantry"},
    {7294, "Heavy infantry"},
    {7295, "Archers"},
    {7296, "Cavalry"},
    {8279, "Riflemen"},
    {8280, "Politics"},
    {8281, "Popularity"},
    // The after-battle screen: the nation's tallies over the campaign's battles.
    {6021, "The nation's battles"},
    {6022, "Enemies lost"},
    {6023, "Our fallen"},
    {6024, "Our lost"},
    {6025, "Enemies fallen"},
    // The after-battle screen: the rows of a general and the labels of a side's panel.
    {7173, "Level"},
    {7174, "Troops"},
    {7175, "Merit"},
    {7176, "Lost"},
    {7177, "Flags taken"},
    {7178, "Generals slain"},
    {7179, "Fallen"},
    {7180, "Losses"},
    {7181, "Remaining"},
    // The Ulvo after-battle screen: a general's rows, their numbers, a side's panel and the
    // nation's tallies.
    {2675, "Fallen"},
    {2676, "Lost"},
    {2677, "Remaining"},
    {2846, "Merit"},
    {3773, "Losses"},
    {3774, "Flags taken"},
    {3775, "Generals slain"},
    {2678, "0"},
    {4307, "The nation's battles"},
    {4308, "Enemies lost"},
    {4309, "Our fallen"},
    {4310, "Our lost"},
    {4311, "Enemies fallen"},
    // The choices of the dialog at the end of a battle (short: their boxes stand 125 apart).
    {5328, "Leave"},
    {5329, "Watch on"},
    // What the battle's talk bubbles say: the colours.
    {5356, "Our colours have fallen!"},
    {5357, "The enemy's colours have fallen!"},
    {5358, "The enemy is at our colours!"},
    {5359, "We are at the enemy's colours!"},
    // A general about his own division.
    {5366, "I am pulling my division back to regroup."},
    {5367, "My men can take no more: we are leaving the field."},
    {5368, "The men see me among them and fight on with fresh heart."},
    {5369, "Stand, men! The division rallies."},
    // The race of the reserves to the field, on the first and the second road.
    {5336, "Our reserves have won the road: they are on their way."},
    {5337, "The enemy's reserves have won the road, but some of ours still come."},
    {5338, "The enemy's reserves have beaten ours on the road."},
    {5339, "No reserves will reach the field by this road."},
    {5340, "No reserves will reach the field by the other road."},
    {5341, "On the other road our reserves have won: they are on their way."},
    {5342, "On the other road the enemy's reserves come, and some of ours."},
    {5343, "On the other road the enemy's reserves have beaten ours."},
    {5344, "Our reserves come by the other road; few of the enemy's follow."},
    {5345, "Our reserves come by the other road, the enemy's close behind."},
    {5346, "Our reserves were beaten on the other road: the division turns back."},
    {5347, "My division has reached the field."},
    {5348, "My division has arrived on the field."},
    {5349, "Our reserves were beaten on the road: the division turns back."},
    {5350, "Our reserves are coming, but the enemy's are on the road too."},
    {5351, "Our reserves are coming; few of the enemy's follow."},
    {5352, "Enemy reserves appear on the field."},
    {5353, "Enemy troops arrive on the field."},
    {5354, "Our allies' reserves have reached the field."},
    {5678, "Our reserves will be here soon."},
    // Generals slain, the day's end and a long war.
    {5709, "We have slain an enemy general!"},
    {5710, "We have slain an enemy commander!"},
    {6536, "The sun is setting."},
    {6537, "Night falls: our men begin to leave the field."},
    {8310, "Night falls: the enemy begins to leave the field."},
    {6538, "So many battles of late: the men grow weary."},
    // The weather.
    {6539, "The wind rises."},
    {6540, "The wind falls."},
    {6541, "Heavy rain: the powder will be wet."},
    {6542, "The rain stops."},
    {6543, "Heavy snow is falling."},
    {6544, "The snow stops."},
    {6545, "We can hardly see the enemy."},
    {6546, "The air clears."},
    // The agents' work inside a castle: ours, our nation's other agents', another nation's.
    {6572, "Our agent has damaged the castle's walls!"},
    {7838, "Our nation's agents have damaged the castle's walls!"},
    {7930, "Agents have damaged the castle's walls!"},
    {6573, "Our agent failed to damage the castle."},
    {7839, "Our nation's agents failed to damage the castle."},
    {7929, "Agents failed to damage the castle."},
    {6574, "Our agent has done his work inside the castle!"},
    {7841, "Our nation's agents have done their work inside the castle!"},
    {7931, "Agents have done their work inside the castle!"},
    {6575, "Our agent's work inside the castle has failed."},
    {7840, "Our nation's agents failed inside the castle."},
    {7932, "Agents failed inside the castle."},
    {6577, "Our agent has opened a way into the castle!"},
    {7843, "Our nation's agents have opened a way into the castle!"},
    {7933, "Agents have opened a way into the castle!"},
    {6576, "Our agent could not open a way into the castle."},
    {7842, "Our nation's agents could not open a way into the castle."},
    {7934, "Agents could not open a way into the castle."},
    // The new weapon's news of the campaign map, and the rows of the traders' offers.
    {8290, "Merchants from across the sea have brought a new weapon: the rifle."},
    {6328, "Rifles were fired in battle for the first time this year."},
    {8206, "Price:"},
    {8207, "Quantity:"},
    {8208, "Discount:"},
    // The army table's tab tips, and the headings and tips of its battle-record and family pages.
    {7188, "The persons' main facts"},
    {7189, "Their skills"},
    {7473, "Their battle record"},
    {8099, "Their court titles"},
    {8289, "Their families and items"},
    {7474, "The person's name"},
    {7490, "Merit earned in battle"},
    {7491, "Battles fought"},
    {7492, "Flags captured"},
    {7493, "Heads taken"},
    {7482, "Of the ruler's family"},
    {7483, "Where the person is"},
    {8282, "Items"},
    {8283, "Chosen"},
    {7625, "Spouse"},
    {8284, "The person's name"},
    {7943, "Man or woman"},
    {8285, "One of the chosen four"},
    {8286, "Special items carried"},
    {7626, "The person's spouse"},
    {7297, "The spouse"},
    // The tip of a building block worn down to ruins.
    {8312, "Ruins: the building was destroyed."},
    // The court titles as the titles page names them (title 1, then 2 on at 8032 + n).
    {7431, "Chancellor"},
    {8034, "Grand Marshal"},
    {8035, "Grand Steward"},
    {8036, "Lord Protector"},
    {8037, "High Justiciar"},
    {8038, "Grand Admiral"},
    {8039, "Marshal of the North"},
    {8040, "Marshal of the South"},
    {8041, "Marshal of the East"},
    {8042, "Marshal of the West"},
    {8043, "Lord Treasurer"},
    {8044, "Lord Chamberlain"},
    {8045, "Master of Horse"},
    {8046, "Master of Arms"},
    {8047, "Keeper of the Seal"},
    {8048, "Warden of the Marches"},
    {8049, "Warden of the Coast"},
    {8050, "Warden of the Passes"},
    {8051, "Master of Works"},
    {8052, "Master of Roads"},
    {8053, "Master of Granaries"},
    {8054, "Captain of the Guard"},
    {8055, "Captain of Archers"},
    {8056, "Captain of Horse"},
    {8057, "Captain of Foot"},
    {8058, "High Envoy"},
    {8059, "Royal Herald"},
    {8060, "Royal Scribe"},
    {8061, "Royal Physician"},
    {8062, "Royal Falconer"},
    {8063, "Royal Huntsman"},
    {8064, "Keeper of the Armoury"},
    {8065, "Keeper of the Stables"},
    {8066, "Keeper of the Treasury"},
    {8067, "Keeper of the Archives"},
    {8068, "Castellan"},
    {8069, "Sheriff"},
    {8070, "Reeve"},
    {8071, "Bailiff"},
    {8072, "Knight Banneret"},
    {8073, "Knight"},
    {8074, "Squire"},
    {8075, "Standard Bearer"},
    {8076, "Sergeant"},
    {8077, "Man-at-arms"},
    {8078, "Sergeant of the Castle Watch"},
    // The headlines over what a messenger or a foreign lord says: the answers to our requests
    // and the outcomes of the covert missions.
    {7413, "They will not join the attack."},
    {7414, "The joint attack could not be agreed."},
    {7415, "They will attack with us."},
    {7539, "They will not make the alliance."},
    {7540, "They have made the alliance."},
    {7541, "They will not declare war."},
    {7542, "They have declared war."},
    {6846, "Ask them to declare war?"},
    {6847, "Ask them to help?"},
    {6848, "Ask them to ally?"},
    {7350, "Help against:"},
    {7354, "Ally with:"},
    {7538, "War against:"},
    {7806, "The spying failed."},
    {7807, "The sabotage succeeded."},
    {7808, "The sabotage failed."},
    {7809, "The rumours spread."},
    {7810, "The rumours came to nothing."},
    {7811, "The bribe was taken."},
    {7812, "The bribe was refused."},
    {7813, "The army was delayed."},
    {7814, "The army was not delayed."},
    {7815, "The false news was believed."},
    {7816, "The false news was not believed."},
    {7817, "The army's supplies burnt."},
    {7818, "The army's supplies were saved."},
    {7819, "The army's commander was killed."},
    {7820, "The army's commander survived."},
    {7821, "The ruler was killed."},
    {7822, "The governor was killed."},
    {7824, "The assassination failed."},
    // The palace's notices of a messenger executed abroad, of a castle already spied on, of an
    // army already delayed and of an envoy sent to his own nation; the after-battle reward label.
    {5325, "They executed our messenger!"},
    {5628, "Our agents already watch that castle."},
    {7962, "That army is already delayed."},
    {7648, "An envoy cannot be sent to our own nation."},
    {3756, "Rewards"},
    // The battle's loading message.
    {5627, "Preparing the battlefield..."},
    // The palace's city pop-up: the labels of its five rows.
    // The palace's city pop-up: owner, city, governor, supplies, troops.
    {6698, "Nation:"},
    {6699, "City:"},
    {6700, "Governor:"},
    {6701, "Supplies:"},
    {6702, "Troops:"},
    // The titles page: the treasury, the emperor's favour and the visit button; the slots' tips.
    {8273, "Treasury:"},
    {8274, "Emperor's favour:"},
    {8275, "Visit"},
    {8305, "An open title: drag a person here to grant it"},
    {8306, "A title held by another nation"},
    // The palace's return button, its notices of moves and appointments.
    {7051, "Back to the campaign map"},
    {5539, "Move this person to the city?"},
    {5837, "The treasury cannot pay for the governor's move."},
    {5719, "Make this person the city's governor?"},
    {5720, "Move the ruler to this city?"},
    {5727, "Only the ruler may govern the capital."},
    {5728, "This person already governs the city."},
    {5371, "The governor refused to give up the city and rebelled!"},
    {5372, "The new governor has taken up the post."},
    {5824, "The ruler now governs the city."},
    {5374, "The prime minister refused to give up the post and rebelled!"},
    {5397, "The military minister refused to give up the post and rebelled!"},
    {5398, "The economic minister refused to give up the post and rebelled!"},
    {5399, "The culture minister refused to give up the post and rebelled!"},
    {5400, "The high officer refused to give up the post and rebelled!"},
    {6745, "That castle is our own."},
    {6746, "That army is our own."},
    {5574, "No messenger is free for this mission."},
    {5581, "The messenger cannot reach that place."},
    // The messenger page's actions and its strip arrows.
    {7349, "Declare war"},
    {6747, "Ask for help"},
    {6748, "Offer alliance"},
    {6749, "Make peace"},
    {6738, "Spy"},
    {6739, "Sabotage"},
    {6741, "Rumours"},
    {6742, "Assassinate"},
    {6743, "Corrupt"},
    {6733, "Delay"},
    {6734, "False news"},
    {6735, "Burn supplies"},
    {6736, "Assassinate"},
    {7049, "Earlier messengers"},
    {7050, "Later messengers"},
    // The person list's other column headers and their tips.
    {7447, "Ldr."},
    {7448, "Pol."},
    {7449, "Int."},
    {7450, "Cha."},
    {7451, "Amb."},
    {7452, "Loy."},
    {7453, "Merit"},
    {7454, "Battles"},
    {7455, "Flags"},
    {7456, "Heads"},
    {7469, "Cmb."},
    {7513, "Family"},
    {8100, "Title"},
    {8101, "Rank"},
    {8102, "Post 1"},
    {8103, "Post 2"},
    {8104, "Post 3"},
    {7475, "What the person does"},
    {7476, "The person's age"},
    {7477, "Loyalty to the ruler"},
    {7478, "Skill in combat"},
    {7479, "The person's popularity"},
    {7480, "Skill in leading troops"},
    {7481, "How much the person wants"},
    {7484, "Skill in combat"},
    {7485, "Skill in leading troops"},
    {7486, "Skill in politics"},
    {7487, "Intelligence"},
    {7488, "Charisma"},
    {7489, "Ambition"},
    {8110, "Loyalty to the ruler"},
    {8105, "The person's court title"},
    {8106, "The title's rank"},
    {8107, "The first post held"},
    {8108, "The second post held"},
    {8109, "The third post held"},
    {8082, "Male"},
    {8083, "Female"},
    {5693, "The person's status"},
    {7023, "The nation's flag"},
    // The city list's tabs' tips.
    {7574, "The cities and their governors"},
    {7575, "The cities' troops"},
    {7576, "The cities' supplies"},
    {7057, "Troops"},
    {7058, "Supplies"},
    {7577, "Troops in the city"},
    {7578, "Supplies in the city"},
    // The foreign page: the reasons of a nation's opinion of another, and the opinion line.
    {7665, "Treaties"},
    {7666, "Wars"},
    {7667, "Trade"},
    {7668, "Borders"},
    {7669, "Gifts"},
    {7670, "Marriages"},
    {7671, "Agents"},
    {7672, "Battles"},
    {7673, "Rulers"},
    {7674, "Religion"},
    {7675, "History"},
    {7679, "Opinion"},
    {8296, "Nation"},
    {8297, "of"},
    {8298, "Opinion"},
    // The marriage page: each side's name, age, intelligence and popularity.
    {7754, "Name:"},
    {7755, "Age:"},
    {7756, "Intelligence:"},
    {7757, "Popularity:"},
    // The treaty card's labels and rows.
    {5305, "Nation:"},
    {5873, "Ruler:"},
    {5874, "Capital:"},
    {5306, "Cities:"},
    {5307, "Armies:"},
    {5601, "Treaties"},
    {5857, "Our side"},
    {5858, "Their side"},
    {5859, "Alliance"},
    {5860, "Peace"},
    {5861, "Trade"},
    {5862, "Passage"},
    {5863, "Joint attack"},
    {5864, "War"},
    // The messenger's reports of persons fired, executed, fled and rebelled.
    {7332, "The person has been dismissed."},
    {7333, "The person has been executed."},
    {7334, "The person fled before the execution."},
    {7335, "The person rebelled rather than obey!"},
    // The after-battle screen's tips, refusal and the network notices.
    {7032, "The medals this general earned"},
    {7033, "Our side"},
    {7034, "The enemy's side"},
    {7035, "The general's portrait"},
    {5264, "0"},
    {5285, "That cannot be done now."},
    {5800, "The host has left: another player now hosts the game."},
    {5801, "The host has left: you now host the game."},
    {5808, "A player has left the game."},
    // The lobby's question when a player's nation changes.
    {5791, "Change your nation?"},
    // The campaign map's zoom buttons' tips.
    {6925, "Zoom in"},
    {6926, "Zoom all the way in"},
    {6927, "Zoom all the way out"},
    {6928, "Normal zoom"},
    {6929, "Zoom out"},
};

// Each entry has the section of the lookup file, the key that is looked up, and the text to show.
// The sections used are 0 for nations, 1 for persons, 2 for cities and 3 for special items;
// WriteNameLookup writes just these four, so an entry with another number would appear in no
// section. Here key and text are the same word, because these names are looked up by themselves.
// The texts are literals and need no owner, unlike the names that the functions below collect.
const std::vector<LookupName> kLookupNames = {
    // The name generator's placeholder for a missing name.
    {1, "Lieutenant", "Lieutenant"},
    // The generals of the sample quick battle.
    {1, "Aldric", "Aldric"}, {1, "Brand", "Brand"}, {1, "Cador", "Cador"}, {1, "Dunmar", "Dunmar"},
    {1, "Edric", "Edric"},   {1, "Falk", "Falk"},   {1, "Garin", "Garin"}, {1, "Hale", "Hale"},
    {1, "Ivo", "Ivo"},       {1, "Jory", "Jory"},   {1, "Kell", "Kell"},   {1, "Loric", "Loric"},
    {1, "Madoc", "Madoc"},
    // A nation, as the dialogs that name nations show it.
    {0, "Northmark", "Northmark"},
    // The sample campaign's nations, as the nation choice names them.
    {0, "Brennmark", "Brennmark"}, {0, "Hadria", "Hadria"},   {0, "Varnholt", "Varnholt"},
    {0, "Oskelund", "Oskelund"},   {0, "Tamsk", "Tamsk"},     {0, "Ruvelsee", "Ruvelsee"},
    {0, "Edrinsfeld", "Edrinsfeld"},
    // A city, as the dialogs that name a person's castle show it.
    {2, "Northwatch", "Northwatch"},
    // The sample campaign's special items, as the item pop-ups name them.
    {3, "Crown of Brenn", "Crown of Brenn"}, {3, "Sword of Varn", "Sword of Varn"},
    {3, "Chalice of Hadria", "Chalice of Hadria"},
};

// Collects the name entries of the persons of the sample campaign: for historical persons the keys
// that stand for their names, for the others the names themselves. The work is done at the first
// call and the same list is returned afterwards. Callers keep pointers to its entries, so the list
// must not change once it has been returned.
const std::vector<LookupName>& SampleHistoricalNames() {
  // Kept for the program's life: the layout points at the texts.
  static std::deque<std::string> s_texts;
  // The entries hold pointers into the deque above. A deque is needed there: adding at its end
  // leaves the existing strings where they are, whereas a vector would move them when it grows and
  // the pointers already stored here would dangle.
  static std::vector<LookupName> s_names;
  // A list with entries counts as built. If the campaign had no names at all, the list would stay
  // empty and each call would build it again, with the same result.
  if (!s_names.empty()) return s_names;
  // Decides by key only, never by text.
  std::set<std::string> keys;  // one entry per key, whichever campaign ids the keys carry
  // The first text given for a key stays; a later call with the same key is dropped, even if its
  // text differs. So the order of the calls below matters wherever two persons share a key, for
  // example a common family name.
  auto add = [&](const char* pszKey, const char* pszText) {
    // The set takes its own copy of the key, so the test does not depend on how long the caller's
    // characters live. Nothing is stored for a key that is already known, which keeps the deque
    // free of unused strings.
    if (!keys.insert(pszKey).second) return;
    // Copied because the persons, and the characters of their names, go away with the campaign at
    // the end of the function. The pointer comes from the string in its final place in the deque.
    const char* pszKeptKey = s_texts.emplace_back(pszKey).c_str();
    // Section 1, the persons. The text gets a string of its own even when it equals the key; the
    // pointer to the kept key stays valid while this second string is added.
    s_names.push_back({1, pszKeptKey, s_texts.emplace_back(pszText).c_str()});
  };
  // A campaign made only to be read here. It is released when the function returns, which is why
  // everything taken from it is copied.
  std::unique_ptr<CCampaignData> pCampaign = BuildSampleCampaign();
  // One pass over all persons for each campaign of the master list, with ids starting at 0,
  // because a key may carry the id of the campaign it belongs to. Keys without an id come up again
  // in each pass and are dropped as doubles, so the further passes add only what really differs.
  for (int32_t nCampaign = 0; nCampaign < kSampleMasterListCampaigns; ++nCampaign) {
    // Set before the persons are asked for their keys, as the keys can depend on it. The people
    // themselves stay the same in each pass; the one campaign object is used again and not
    // rebuilt.
    pCampaign->m_nCampaignID = nCampaign;
    // List order decides which person's text is kept where two of them share a key.
    for (CPerson* p : pCampaign->m_personList.m_lstPersons) {
      // The list may have empty places; they are passed over.
      if (!p) continue;
      // The other persons are shown through their names themselves, which are their keys: the
      // full name, and the personal (common) and family names that the portraits and short
      // labels compose.
      if (!p->m_bHistorical) {
        // Up to four entries for a person, each with one string as both key and text. Names that
        // are not set are skipped, since an empty key would put an empty line into the lookup
        // file. Equal names, such as a personal name that is also the common name, end up as one
        // entry.
        for (const char* pszName : {p->m_szFullName, p->m_szCommonName, p->m_szPersonalName, p->m_szFamilyName})
          if (pszName[0]) add(pszName, pszName);
        // The name keys below are for historical persons alone, so the others are finished here.
        continue;
      }
      // The first of the keyed names: the key stands for the person and the text is the full name
      // to show.
      add(p->GetNameTextKey(), p->m_szFullName);
      // The Irda screens show a historical person through his full name itself.
      if (p->m_szFullName[0]) add(p->m_szFullName, p->m_szFullName);
      // The common name has its own key, so a screen can ask for the short form without taking the
      // full name apart.
      add(p->GetCommonNameTextKey(), p->m_szCommonName);
      // The short name is held in a string object and not in a character array like the others,
      // hence GetString. The characters are copied by the lambda, so the object may go away later.
      add(p->GetShortNameTextKey(), p->m_strShortName.GetString());
    }
  }
  // A reference to the static list. MakeLayout stores the addresses of its entries, and
  // SampleGeneratedNames reads it for the keys that are already in use.
  return s_names;
}

// The names the person generator draws (the random characters' personal and family names).
const std::vector<LookupName>& SampleGeneratedNames() {
  // Kept for the program's life: the layout points at the texts.
  static std::deque<std::string> s_texts;
  // Points into the deque above it, which keeps its strings in place while it grows.
  static std::vector<LookupName> s_names;
  // After the first call the finished list is handed out at once, and the sets below are not built
  // again.
  if (!s_names.empty()) return s_names;
  // Starts with the keys of the other lists, so it holds more than this list will contain. All
  // sections go into one set: a generated name that equals a nation's or an item's key is left out
  // too.
  std::set<std::string> keys;
  // The keys of the fixed list come first. If the generator can draw "Falk", for example, that
  // name is not entered a second time, because the fixed list already has it.
  for (const LookupName& fixed : kLookupNames) keys.insert(fixed.key);
  // The sample campaign's persons name some of the same names.
  for (const LookupName& known : SampleHistoricalNames()) keys.insert(known.key);
  // The whole stock of names the generator can draw from, not a sample of it: a drawn name that is
  // missing from the lookup would be shown as unknown.
  for (const std::string& name : GeneratedPersonNames()) {
    // Drops names that one of the other lists has, and names that occur twice in the generator's
    // own stock, for instance as a personal and as a family name.
    if (!keys.insert(name).second) continue;
    // The string is copied because the loop's name belongs to the list that the function call gave
    // out.
    const char* pszKept = s_texts.emplace_back(name).c_str();
    // One kept string serves as key and as text, as these names are looked up by themselves. They
    // go into section 1 with the other persons.
    s_names.push_back({1, pszKept, pszKept});
  }
  // Holds only what the fixed and the historical list do not have, so the three can be written one
  // after the other without repeating a key between this list and the other two.
  return s_names;
}

// Gives the further names that only the Ulvo variant needs: one more clan and the full-name keys
// of the persons in its starting campaign. MakeLayout adds this list only when the running variant
// is Ulvo. Like its sisters it builds once and then returns the same list.
const std::vector<LookupName>& SampleUlvoNames() {
  // Kept for the program's life: the layout points at the texts.
  static std::deque<std::string> s_texts;
  // Entries of two sections stand mixed in this list, nations and persons; the section number in
  // each entry sorts them out when the file is written.
  static std::vector<LookupName> s_names;
  // Spares building the campaign a second time.
  if (!s_names.empty()) return s_names;
  // Knows only the keys of this list. It is not compared with the other name lists, so an addition
  // here should be a key that those do not carry.
  std::set<std::string> keys;
  // Takes the section as well, unlike the lambda of the historical names, since this list serves
  // more than one. The strings come by reference and are copied only if the key is new.
  auto add = [&](int section, const std::string& key, const std::string& text) {
    // One key has one entry, whatever its section: the set does not look at the section number, so
    // a person with the key of a clan added earlier would be left out.
    if (!keys.insert(key).second) return;
    // The key is kept first and its pointer remembered, before the text goes into the same deque.
    const char* pszKey = s_texts.emplace_back(key).c_str();
    // The deque may grow here without moving the key that was just stored.
    s_names.push_back({section, pszKey, s_texts.emplace_back(text).c_str()});
  };
  // The Free Cities are a clan of their own here.
  add(0, "Free Cities", "Free Cities");
  // The tournament names every clan's leader through his full-name key.
  std::unique_ptr<CCampaignData> pCampaign = BuildSampleUlvoStartCampaign();
  // The campaign id goes through the same range as for the historical names, so that a full-name
  // key which carries the id exists for each campaign.
  for (int32_t nCampaign = 0; nCampaign < kSampleMasterListCampaigns; ++nCampaign) {
    // Needs to be set before GetFullNameTextKey is asked in the loop that follows.
    pCampaign->m_nCampaignID = nCampaign;
    // Here historical and other persons are treated alike: each one with a full name gets an
    // entry. Empty places in the list and persons without a full name are passed over.
    for (const CPerson* p : pCampaign->m_personList.m_lstPersons)
      if (p && p->m_szFullName[0]) add(1, p->GetFullNameTextKey(), p->m_szFullName);
  }
  // The strings behind the entries live in the static deque, so the list outlasts the campaign,
  // which is released on this return.
  return s_names;
}

// Gives the castle names of the sample campaign as entries of section 2, each name being its own
// key. Unlike the persons, castles need just one pass: their names are used directly and carry no
// campaign id.
const std::vector<LookupName>& SampleCastleNames() {
  // Kept for the program's life: the layout points at the texts.
  static std::deque<std::string> s_texts;
  // Filled once; its entries are addressed by pointer from the layout, so nothing may be added to
  // it later.
  static std::vector<LookupName> s_names;
  // The same mark as in the other lists: having entries means being built.
  if (!s_names.empty()) return s_names;
  // Two castles of one name share an entry, which is enough, as the lookup goes by the name.
  std::set<std::string> keys;
  // Built apart from the campaign that SampleHistoricalNames makes; the two functions share no
  // object and can be called in either order.
  std::unique_ptr<CCampaignData> pCampaign = BuildSampleCampaign();
  // The order of the castles in the campaign is the order in which their names receive blocks.
  for (const CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
    // An empty place in the list becomes a null pointer here, so the line below needs only one
    // test for both cases.
    const char* pszName = pCastle ? pCastle->m_strName.GetString() : nullptr;
    // The order of the tests matters: null first, as the others read through the pointer; then the
    // empty name, so that it never enters the set; the insertion last, because it changes the set.
    if (!pszName || !*pszName || !keys.insert(pszName).second) continue;
    // The name belongs to a castle that is released together with the campaign, so the list needs
    // its own copy.
    const char* pszKept = s_texts.emplace_back(pszName).c_str();
    // The same pointer is key and text.
    s_names.push_back({2, pszKept, pszKept});
  }
  // The list stays as it is from now on, so the addresses of its entries can be kept.
  return s_names;
}

namespace {

// The id under which the shell's file table knows the text file. The name is asked from
// FILE_GetFileName when the file is written, so the writer and the game's own table cannot come to
// differ.
constexpr int32_t kLocalTextFileId = 10009;

// Sets the game-flags words to the Brask build's for as long as it lives.
class BraskFlags {
 public:
  // Both words are saved in the initialisers, which run before the body clears them. The words are
  // global, so from here until the destructor the whole program sees the Brask build; nothing else
  // that depends on the variant should run in that time.
  BraskFlags() : m_dwFlags(g_dwGameFlags), m_dwFlags2(g_dwGameFlags2) {
    // Cleared first, so that no bit of the running variant is left when the build's flags are set.
    g_dwGameFlags = 0;
    // The second word is cleared too: the two together describe the variant, and an old half would
    // mix two builds.
    g_dwGameFlags2 = 0;
    // Must come after both words are cleared, or the clearing would wipe out what it has just set.
    GAME_SetBuildGameFlags();
  }
  // Puts the saved words back on each way out of the scope, including an early return after a
  // failed write. Objects of this class may be nested: the inner one gives back what the outer one
  // had set.
  ~BraskFlags() {
    // The value from before the constructor, not a default, so a program started as another
    // variant goes on as that variant.
    g_dwGameFlags = m_dwFlags;
    g_dwGameFlags2 = m_dwFlags2;
  }

 private:
  // The words as they were when the object was made; they are not changed afterwards.
  uint32_t m_dwFlags, m_dwFlags2;
};

// One text of the file with the name in its header line. An empty tag means that nobody has
// claimed the block yet, and MakeLayout uses this mark to find the blocks it has to fill up. A
// text in use must therefore always have a tag.
struct Block {
  // Written behind LUID_ in the header line. For keyed texts it is the key, for numbered ones the
  // number, for names NAME_ and the key, for events a name made from event and kind. The size
  // fields of the block are chosen by it as well.
  std::string tag;
  std::string text;
};

// One entry of the lookup file's event sections: the block holding a text of an event.
struct EventTextEntry {
  // Also the position in the arrays of AddSampleEventTexts and in the event marks of the lookup
  // file, so a change of this numbering has to be made in all of them together.
  int kind;  // the sub-section: 0 main message, 1..3 option texts, 4..6 results, 7 mandatory action
  // The id that the world map looks up, not the place of the event in its list.
  int32_t event;
  // The block that holds the text; it has been handed out by the same allocator as the blocks of
  // keys and names.
  int32_t index;
};

// The blocks of the file by index, and the key -> index pairs of the map.
struct Layout {
  // The position in this vector is the block index. It has kLocalTextBlocks entries from the start
  // and keeps that size, so each index used in the other three members must be below that number.
  std::vector<Block> blocks;
  // Goes to the key map in this order: the pinned keys first, then those with free indices.
  // Numbered texts, names and events are not in it, as they are not asked for by key.
  std::vector<std::pair<std::string, int32_t>> keys;
  // Points at entries of the global and static name lists and owns nothing. It relies on those
  // lists not changing after they have been returned.
  std::vector<std::pair<const LookupName*, int32_t>> names;
  // Filled for the kinds that have a text; the lookup file sorts the entries by kind when it is
  // written.
  std::vector<EventTextEntry> events;
};

// The world map shows an event's texts only through the lookup file, by the event's id: the
// sample database's English texts, each in a block of its own, under the kind that shows it.
// A kind the event stores no text for gets no entry (the map asks only for the kinds it has).
void AddSampleEventTexts(Layout& layout, const std::function<int32_t()>& allocate) {
  // Only names for the tags of the blocks, so that a person reading the file can tell what a block
  // is for; the lookup itself goes by kind and id. The eight names stand in the order of the kind
  // numbers 0 to 7, and NAMELOOKUP_EVENT_KINDS has to fit them.
  static const char* const kKindTags[NAMELOOKUP_EVENT_KINDS] = {
      "MAIN_MESSAGE",    "OPTION_1_TEXT",   "OPTION_2_TEXT",   "OPTION_3_TEXT",
      "OPTION_1_RESULT", "OPTION_2_RESULT", "OPTION_3_RESULT", "MANDATORY_ACTION"};
  // A local database that is read once. The blocks copy its texts, so it may go away at the end of
  // the function.
  CEventRecord record;
  // The same filling function serves the sample set's event database, so the texts in the blocks
  // are the ones the sample events really have.
  FillSampleEventDatabase(record);
  // Events in the order of the database; that order decides their block indices, while the entries
  // carry the event's id.
  for (const CEventDefinition* d : record.m_listDefinitions.m_lstRecords) {
    // Brings the members of an event into the order of the kind numbers: message, three options,
    // three results, mandatory action. The order must be the same as in kKindTags, or a text would
    // be filed under the wrong kind. The pointers refer to the event itself and are used only
    // within this round.
    const CMyString* texts[NAMELOOKUP_EVENT_KINDS] = {
        &d->m_strMainMessage,       &d->m_astrOptionTexts[0],   &d->m_astrOptionTexts[1],
        &d->m_astrOptionTexts[2],   &d->m_astrOptionResults[0], &d->m_astrOptionResults[1],
        &d->m_astrOptionResults[2], &d->m_strMandatoryMessage};
    // One round for each kind, so an event adds between none and eight blocks.
    for (int kind = 0; kind < NAMELOOKUP_EVENT_KINDS; ++kind) {
      // Tested before an index is asked for, so an empty text uses up no block. No entry is made
      // either, which means that the file says nothing at all about this kind of this event.
      if (texts[kind]->GetLength() == 0) continue;
      // Comes from the allocator of MakeLayout. By the time events are handled the fixed indices
      // and those of keys and names are taken, so no other text can be overwritten.
      const int32_t index = allocate();
      // For an event whose name is FLOOD, the main message would get the tag
      // EVENT_FLOOD_MAIN_MESSAGE. The text is copied into the block, so it does not depend on the
      // database any more.
      layout.blocks[static_cast<size_t>(index)] = {
          std::string("EVENT_") + d->m_strName.GetString() + "_" + kKindTags[kind],
          texts[kind]->GetString()};
      // Joins the kind and the event's id to the block just filled.
      layout.events.push_back({kind, d->m_nID, index});
    }
  }
}

// Gives each text its block. The order of the steps is the rule here: first all indices that
// others know by number are claimed, then the keys, names and events take what is free, and last
// the blocks left over are filled. If free indices were handed out earlier, a key could sit on a
// number that a screen asks for directly.
Layout MakeLayout() {
  Layout layout;
  // The full number of blocks from the start, each with an empty tag. All later steps write by
  // index, so the vector must have its size before the first of them, and it is not resized again.
  layout.blocks.resize(static_cast<size_t>(kLocalTextBlocks));
  // Starts with the indices that are only to be kept free. It is a set, so an index that the
  // numbered texts name as well does no harm.
  std::set<int32_t> taken(kFixedTextIndices.begin(), kFixedTextIndices.end());
  // Goes first, so the pinned keys head the key map and their blocks are known before the
  // allocator starts.
  for (const PinnedTextKey& key : kPinnedTextKeys) {
    // From now on the allocator passes over this index.
    taken.insert(key.index);
    // The block is addressed by the index from the table without a check of its range; the tables
    // have to keep below kLocalTextBlocks.
    layout.blocks[static_cast<size_t>(key.index)] = {key.key, key.text};
    // A pinned text can be reached in two ways: through this pair by its key, and directly by its
    // number.
    layout.keys.emplace_back(key.key, key.index);
  }
  // Runs after the pinned keys and writes by index just as they do, so if a number stood in both
  // tables, this text would be the one in the block.
  for (const NumberedText& t : kNumberedTexts) {
    // Many of these numbers are not in kFixedTextIndices, so the texts have to reserve their own
    // places; a new numbered text needs no entry in that other list.
    taken.insert(t.index);
    // The tag is the number in decimal, 5328 for the text "Leave". No pair goes into the key map.
    // The tag is not empty, so the filling loop at the end leaves the block alone.
    layout.blocks[static_cast<size_t>(t.index)] = {std::to_string(t.index), t.text};
  }
  // Nothing is stored at index 0, so the last loop gives it the text "#0".
  taken.insert(0);  // the block a missing key falls back to: its placeholder shows the fault
  // The counter begins behind the reserved block 0. It only ever goes up, so the indices handed
  // out rise in the order of the requests.
  int32_t next = 1;
  // Hands out the lowest index that is still free. The counter stays on the index it returned; the
  // next call finds it taken and moves on. With 2675 to 2678 reserved by numbered texts, the index
  // after 2674 is 2679. There is no upper limit in here: the number of keys, names and event texts
  // must leave the counter below kLocalTextBlocks.
  auto allocate = [&]() {
    while (taken.count(next)) ++next;
    // Marking the index at once is what makes the next call move on.
    taken.insert(next);
    // The caller has to fill this block with a tag, as otherwise the last loop would treat it as
    // unused.
    return next;
  };
  // The first key of the list gets index 1, since the lowest reserved number after 0 is far above
  // it. The rest follow in list order, with jumps over the reserved ones.
  for (const TextKey& key : kTextKeys) {
    // A separate index for each entry of the list, without a look at whether the key has been
    // there before.
    int32_t index = allocate();
    // TextOfKey gives the written text or, where the table has none, words made from the key; so
    // the block of a listed key tells what is missing instead of being a bare number.
    layout.blocks[static_cast<size_t>(index)] = {key.key, TextOfKey(key)};
    // The pair points at the block just filled, so key map and text file cannot disagree.
    layout.keys.emplace_back(key.key, index);
  }
  // Pointers to the lists, so no names are copied. Calling the functions here builds the lists if
  // this is the first layout; SampleGeneratedNames also needs the historical names, which it asks
  // for itself. The order is the order of the blocks and, within a section, of the entries in the
  // lookup file.
  std::vector<const std::vector<LookupName>*> lists = {&kLookupNames, &SampleHistoricalNames(),
                                                       &SampleGeneratedNames(), &SampleCastleNames()};
  // Asked anew for each layout, so the same program can make files with and without these names,
  // depending on the variant at that moment. They come last, so the indices of the other names are
  // the same in both cases; only the events behind them move.
  if (GAME_GetVariant() == EGameVariant::Ulvo) lists.push_back(&SampleUlvoNames());
  // All sections of a list are taken together here. They are separated again in WriteNameLookup.
  for (const std::vector<LookupName>* pNames : lists)
    for (const LookupName& name : *pNames) {
      // Each entry of each list has its own block, even if two lists should show the same text.
      int32_t index = allocate();
      // The prefix keeps the tags of names apart from text keys and numbers. It stands only in the
      // text file: the lookup file has the plain key, as that is what the game searches for.
      layout.blocks[static_cast<size_t>(index)] = {std::string("NAME_") + name.key, name.text};
      // The address of the entry in its list is kept, not a copy. That is why the loop variable is
      // a reference; the address of a copy would be useless after the round.
      layout.names.emplace_back(&name, index);
    }
  // Events come after the names and use the same allocator, which is passed as a function so that
  // it goes on from the same counter.
  AddSampleEventTexts(layout, allocate);
  // Fills the gaps once all texts have their places. Any step that claims blocks has to come
  // before this loop, because afterwards there is no empty tag left to tell a free block from a
  // used one.
  for (int32_t i = 0; i < kLocalTextBlocks; ++i) {
    // A reference, so the assignment below changes the block in the layout itself.
    Block& b = layout.blocks[static_cast<size_t>(i)];
    // The tag decides, not the text: a block with a tag and an empty text counts as used and stays
    // as it is.
    if (b.tag.empty()) {
      // Appended rather than "#" + number: that form makes g++ 12 at -O3 warn falsely.
      std::string text = "#";
      // Block 5332, for example, which is reserved but has no text of its own, becomes "#5332". If
      // such a text shows up on a screen, the number says which block was asked for.
      text += std::to_string(i);
      // Tag and text differ only in the sign in front; the tag has the same form as that of a
      // numbered text.
      b = {std::to_string(i), text};
    }
  }
  // Now each block has a tag and a text, and all indices in keys, names and events point at filled
  // blocks. The writers only read the layout.
  return layout;
}

// The labels that the questions copy onto their ok, yes, no and cancel buttons at the buttons'
// left edge: as wide as the buttons' cells and centred, the word stands in the middle of its
// button. (Irda's narrower buttons share the file: there it stands a little right of the middle.)
bool IsButtonLabel(const std::string& tag) {
  // Built once at the first call, as this is asked for each block of the file. The names are
  // compared exactly, so a label renamed in the table of keys has to be renamed here too;
  // otherwise it would silently fall back to the usual wide block.
  static const std::set<std::string> kLabels = {
      "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES",  "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK",
      "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO",   "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_CANCEL",
      "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_YES", "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
      "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_NO",  "LOCALTEXT_Ulvo_BUTTON_LABEL_CANCEL"};
  // The tags of numbered texts, names and events are not in the set, so they get the usual fields.
  return kLabels.count(tag) != 0;
}

// The palace's nation-figure captions, whose figure follows a gap after the caption's block and
// whose second row starts below the first one's block: a block as wide as the longest caption
// (the title's figure, the nation's name, takes its width too) and a line high keeps each figure
// in its own column and both rows above the lists.
constexpr int kFigureCaptionWidth = 90;
// The usual block is 30 high. As the second row starts below the block of the first, that height
// would push the second row 14 further down than this one does.
constexpr int kFigureCaptionHeight = 16;

// Picks out the six captions by their tags. WriteTextFile uses the answer to choose the narrow,
// low fields instead of the usual 400 by 30.
bool IsFigureCaption(const std::string& tag) {
  // The same six keys stand in the table of keys with their texts. A seventh caption would have to
  // be added in both places, and the width above would have to suit its text.
  static const std::set<std::string> kCaptions = {
      "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_TITLE_LABEL",  "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GENS_LABEL",
      "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_CITIES_LABEL", "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_UNITS_LABEL",
      "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_SUPPLY_LABEL", "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_ARMY_LABEL"};
  // None of these tags is a button label, so the order in which WriteTextFile asks the two
  // questions does not change the result.
  return kCaptions.count(tag) != 0;
}

// Writes each block as two lines, a header with tag and fields and then the text, in the order of
// the indices. The whole file is put together in memory first and written in one go. Returns
// false, with the file named in `error` if the caller wants it, when the file cannot be written.
bool WriteTextFile(const Layout& layout, const std::string& dir, std::string* error) {
  // The byte order mark. With the low byte written first, as below, the file starts with the bytes
  // FF FE, which mark it as UTF-16 little endian.
  std::u16string text = u"\uFEFF";
  // The fields behind the tag are width, height, the style and, for these labels alone, the
  // alignment. The width comes from the constant of the question buttons, so label and button
  // change together.
  const std::string labelFields =
      std::string(";").append(std::to_string(kQuestionButtonWidth)).append(";30;Default;CENTRE");
  // Works out to ";90;16;Default". There is no alignment field at the end, so the captions stay at
  // the usual left edge, with their figures to the right of them.
  const std::string captionFields = std::string(";")
                                        .append(std::to_string(kFigureCaptionWidth))
                                        .append(";")
                                        .append(std::to_string(kFigureCaptionHeight))
                                        .append(";Default");
  // The position of a block in the file follows from this order, so no block may be left out, not
  // even an unused one: each later text would move up by one and all indices behind it would be
  // wrong.
  for (const Block& b : layout.blocks) {
    // The tag alone decides the fields. For block 5332 the result is the header
    // "LUID_5332;400;30;Default", followed by the line "#5332".
    const std::string fields = IsButtonLabel(b.tag)     ? labelFields
                               : IsFigureCaption(b.tag) ? captionFields
                                                        : std::string(";400;30;Default");
    // The tables are in the program's own narrow encoding and the file is UTF-16, so both lines go
    // through the code page conversion. Lines end with CR and LF, unlike those of the name lookup
    // file.
    text += plat::AnsiToWide("LUID_" + b.tag + fields + "\r\n");
    // One line for the text: a line break inside a text would make the rest of it look like
    // another line of the file.
    text += plat::AnsiToWide(b.text + "\r\n");
  }
  // The bare name of the file; the folder is added by OpenInDir and, for the message, further
  // down.
  const std::string path = FILE_GetFileName(kLocalTextFileId);
  // Opened only now, after the text has been put together, so the file is open for the short time
  // of the writing. The stream is local and goes away on every return.
  CFileStream fs;
  // `error` is passed along, so a failed opening is reported there and needs no second message
  // here.
  if (!OpenInDir(fs, dir, path.c_str(), error)) return false;
  // A string used as a byte buffer; zero bytes in it are normal, as the upper half of a plain
  // letter is zero. So its size has to be used, never a search for an end mark.
  std::string bytes;
  // Two bytes for each UTF-16 unit, the exact final size.
  bytes.reserve(text.size() * 2);
  // The bytes are split by hand, so the file is little endian whatever the byte order of the
  // machine that runs the tool.
  for (char16_t c : text) {
    // The low half first: "A", which is 0x0041, becomes 41 00, and the mark at the start becomes
    // FF FE.
    bytes.push_back(static_cast<char>(c & 0xFF));
    // The high half second. The shift needs no mask, as the unit has just 16 bits.
    bytes.push_back(static_cast<char>(c >> 8));
  }
  // One call for the whole file, with the length in bytes and not in characters.
  if (fs.Write(bytes.data(), bytes.size())) return true;
  // The caller may pass null if only the result matters. The message is the path of the file that
  // failed.
  if (error) *error = dir + "/" + path;
  // What was written before the failure stays on the disk; nothing is cleaned up here.
  return false;
}

// Writes the map from key to block index in binary form: the number of pairs, then for each pair
// the key as a string and the index as an integer. The pairs come from the same layout as the text
// file, so the two files must always be written together; a map from an older run could point at
// the wrong blocks.
bool WriteTextDefs(const Layout& layout, const std::string& dir, std::string* error) {
  // The name comes from the game's own function and not from the file table by id, so it can
  // follow the running variant.
  const std::string path = GAME_GetTextDefsFileName();
  // Wrapped stream calls write the counts and strings in the form the game's stream class reads
  // back.
  CFileStream fs;
  // Nothing has been written if this fails, and the files written before it in the same run
  // remain.
  if (!OpenInDir(fs, dir, path.c_str(), error)) return false;
  // The number of pairs goes first, so a reader knows how many follow. Only pinned and listed keys
  // count: numbered texts, names and events have no pair here.
  bool ok = fs.WriteInt(static_cast<int32_t>(layout.keys.size()));
  // Each round writes one pair, key before index. `ok` stands last, so the writes go on after a
  // failure while one failed write is enough to keep it false to the end; if it stood first, the
  // loop would stop writing instead. If a key fails, its index is not written.
  for (const auto& [key, index] : layout.keys)
    ok = fs.WriteString(key.c_str()) && fs.WriteInt(index) && ok;
  // Looked at once, after all pairs.
  if (ok) return true;
  // The same form of message as for the text file, folder and name, and only if the caller gave a
  // string for it.
  if (error) *error = dir + "/" + path;
  // The caller stops here and does not write the name lookup.
  return false;
}

// Writes the lookup that leads from a name or an event to its block: a first line, four sections
// of names, then the events sorted by kind. Each entry takes two lines, the key or event id and
// then the index. Sections and kinds are enclosed by the marks of the shell's own header, so the
// reader and this writer use the same strings.
bool WriteNameLookup(const Layout& layout, const std::string& dir, std::string* error) {
  // The file is plain text with LF line ends and one byte for each character, unlike the UTF-16
  // text file. This first line is written in front of the first section mark.
  std::string text = "1\n";
  // Sections 0 to 3 as in the `section` member of the names. A section without names still gets
  // its two marks, so the file has the same frame for each variant.
  for (int section = 0; section < 4; ++section) {
    // Taken from the shared header as it stands; no line end is added here.
    text += NAMELOOKUP_SECTION_BEGINS[section];
    // The full list of names is gone through once for each section, and only the fitting entries
    // are written. Within a section the entries keep the order in which MakeLayout placed them.
    // The plain key is written, without the NAME_ that the tag of the block has. Northmark, for
    // example, gives the line "Northmark" and below it the index of its block.
    for (const auto& [name, index] : layout.names)
      if (name->section == section)
        text += std::string(name->key) + "\n" + std::to_string(index) + "\n";
    // Closes the section even if it was empty.
    text += NAMELOOKUP_SECTION_ENDS[section];
  }
  // The events have one opening mark for all kinds together; inside it each kind has a pair of
  // marks of its own.
  text += NAMELOOKUP_EVENT_BEGINS;
  // The kinds go from 0 up, in the numbering that AddSampleEventTexts used when it filled the
  // entries.
  for (int kind = 0; kind < NAMELOOKUP_EVENT_KINDS; ++kind) {
    // Written also for a kind that no event has a text for, so the following kinds keep their
    // places.
    text += NAMELOOKUP_EVENT_KIND_BEGINS[kind];
    // Picks the entries of this kind from the common list. An event turns up under several kinds,
    // with the same id and another block each time; a kind for which it has no text does not
    // mention it.
    for (const EventTextEntry& e : layout.events)
      if (e.kind == kind) text += std::to_string(e.event) + "\n" + std::to_string(e.index) + "\n";
    // Each opened kind is closed before the next one starts.
    text += NAMELOOKUP_EVENT_KIND_ENDS[kind];
  }
  // The id is the shell's constant for this file, so the name is the one the game opens.
  const std::string path = FILE_GetFileName(NAME_LOOKUP_FILE_ID);
  // As with the text file, the contents are complete before the file is opened.
  CFileStream fs;
  // A failure to open is reported through the same `error` string.
  if (!OpenInDir(fs, dir, path.c_str(), error)) return false;
  // The size is passed on its own, so the characters are written without an end mark.
  if (fs.Write(text.data(), text.size())) return true;
  // Names this file, so the caller can tell which of the three could not be written.
  if (error) *error = dir + "/" + path;
  // The text file and the key map are already on the disk at this point.
  return false;
}

}  // namespace

// Makes readable words from a key that has no text of its own. It cuts the fixed start, splits the
// rest at the underscores, drops the name of the layout and then the word for the screen, and
// joins what is left in small letters with a capital at the front. LOCALTEXT_STD_MAINMENU_CREDITS
// becomes "Credits" and LOCALTEXT_Irda_BACKGROUND_MASTER_SWORDSMAN becomes "Master swordsman". An
// empty key or null gives an empty text.
std::string RenderTextKey(const char* pszKey) {
  // Null is taken as an empty key, since a std::string must not be made from a null pointer.
  std::string key = pszKey ? pszKey : "";
  // Tests for the start of the key only, with a search that may match nowhere but at position 0.
  // The number 10 is the length of "LOCALTEXT_". Keys without that start, such as
  // BTTL_POPUP_DRUM_GOOD, are taken whole.
  if (key.rfind("LOCALTEXT_", 0) == 0) key = key.substr(10);
  // Words in the order of the key; the steps below take at most two of them from the front.
  std::vector<std::string> words;
  // The beginning of the word that is being looked for.
  size_t start = 0;
  // For "A_B" the rounds begin at 0 and 2, and then at 4, which is past the size of 3 and ends the
  // loop. An empty key takes one round that finds no word.
  while (start <= key.size()) {
    // Looks for the underscore that ends the current word.
    size_t end = key.find('_', start);
    // The last word has no underscore behind it and runs to the end of the key.
    if (end == std::string::npos) end = key.size();
    // Two underscores in a row, or one at the end, enclose nothing and add no word. So
    // LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK gives "Q personal back to work" with single
    // spaces.
    if (end > start) words.push_back(key.substr(start, end - start));
    // Steps over the underscore. After the last word this goes beyond the size of the key, which
    // is what stops the loop.
    start = end + 1;
  }
  // The first words that name a layout or a common group and say nothing about the text. They are
  // compared exactly, capitals included, so a key that began with ULVO would keep that word at
  // this step.
  static const char* const kPrefixes[] = {"STD", "CMN", "Ulvo", "Brask", "Pemra", "Ozul", "Irda"};
  // A key with one word keeps it, even if it is one of the prefixes, because otherwise no text
  // would be left.
  if (words.size() > 1)
    for (const char* prefix : kPrefixes)
      if (words.front() == prefix) {
        // At most one prefix goes; the loop ends right after it.
        // LOCALTEXT_Irda_CMN_TALK_C_GENETIC_COMPLAIN loses Irda here and CMN only in the next
        // step, as the screen's word, so its text is "Talk c genetic complain".
        words.erase(words.begin());
        // Erasing changes what the front word is, so the search must not go on with the new one.
        break;
      }
  // Tested again, because the step before may have left a single word. LOCALTEXT_STD_NONE loses
  // STD and then has only NONE, which is kept and gives "None"; without the test the text would be
  // empty.
  if (words.size() > 1) words.erase(words.begin());  // the screen the key belongs to
  // Empty at first, which the loop uses to tell the first word from the others.
  std::string text;
  // Digits go through unchanged, so LOCALTEXT_CMN_TALK_SPOUSE_1 gives "Spouse 1".
  for (const std::string& w : words) {
    // A space goes before each word but the first, so none is left over at the end.
    if (!text.empty()) text += ' ';
    // The cast to unsigned char is required: std::tolower must not be given a negative value,
    // which a plain char above 127 can be.
    for (char c : w) text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Guarded, because a key made of underscores or an empty one leaves no first letter to change.
  // Only the first word gets a capital, so the result reads like a short sentence and not like a
  // title.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  // The result depends on the key alone, so the same key has the same words in each run.
  return text;
}

// The one place that decides between a written text and words made from the key. Only a null text
// leads to the made words; an empty string in the table would be used as it is and show nothing.
std::string TextOfKey(const TextKey& key) { return key.text ? key.text : RenderTextKey(key.key); }

// Makes the layout once and gives it to all three writers, which is what keeps the indices in the
// three files the same. Uses the game flags as they are, so the variant must be set before the
// call. Fails with the file named in `error`.
bool WriteLocalTextFilesOfRunningVariant(const std::string& dir, std::string* error) {
  // Constant from here on. The names in it point into static lists, so they stay valid for all
  // three writers.
  const Layout layout = MakeLayout();
  // Stops at the first writer that fails, so `error` names the first file that went wrong. The
  // files before it are already written, and a set left in that state should not be used with
  // older versions of the other files.
  return WriteTextFile(layout, dir, error) && WriteTextDefs(layout, dir, error) &&
         WriteNameLookup(layout, dir, error);
}

// The same files for the Brask build, whatever variant the program runs as. The flags are changed
// only for the length of this call.
bool WriteLocalTextFiles(const std::string& dir, std::string* error) {
  // Has to be a named object: a temporary would be destroyed at the end of its own statement, and
  // the flags would be back before the writing starts.
  BraskFlags brask;
  // The result is worked out while the object above still lives, and its destructor puts the flags
  // back afterwards. Layout, file names and writing therefore all see the Brask flags, and a
  // failed write restores them as well.
  return WriteLocalTextFilesOfRunningVariant(dir, error);
}

}  // namespace sampledata
