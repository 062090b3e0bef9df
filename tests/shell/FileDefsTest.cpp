/*
 * Checks how numeric file ids become paths for each game variant, and the helpers that build
 * folders, player copies and minimap names on top of that. The expected id sets are written as
 * range text and expanded by Ids, then compared with what the running look-up admits to knowing.
 * An unknown id and a reserved one both give an empty path, so many tests also read the log, where
 * only the unknown id leaves a message. The variant, the world-map switch, the options record and
 * the log threshold are globals that steer the look-up, so they must be set before each call that
 * depends on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/strings/MyString.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "shell/tables/FileTable.h"
#include "support/ShellTestSupport.h"

namespace {

// "0-1, 3-5, 221" -> the ids.
std::set<int32_t> Ids(const std::string& text) {
  std::set<int32_t> ids;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    // The search starts behind the first character that is not a space, so a leading minus sign
    // would not be taken for the dash of a range. In " 3-5" it starts at index 2 and finds the
    // dash there.
    size_t dash = part.find('-', part.find_first_not_of(' ') + 1);
    // std::stoi skips the leading space and stops at the dash, so " 3-5" gives 3 here. A single id
    // such as " 221" has no dash and becomes a range of one.
    int32_t first = std::stoi(part);
    int32_t last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    // Both ends belong to the range: "3-5" adds 3, 4 and 5. Overlapping ranges do no harm, since
    // the set keeps each id once.
    for (int32_t id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

// The ids each table knows (ids beyond it give the unknown-id message).
const char* const kBraskIds =
    "0-1, 3-5, 123-140, 215-216, 218-219, 221, 246, 280, 282-295, 299-326, 328-2329, 2331-2845, "
    "2850,"
    "2855-2916, 2936-2956, 3457-3460, 3471-3730, 3733, 3738-3739, 3763-3765, 3776-3777, 3839-3940,"
    "7038-7083, 8991-9143, 9317-9485, 9595-9603, 9617-9659, 9661-9662, 9670-9693, 9695-9722,"
    "9731-9732, 9741-9767, 9782-9794, 9797-9800, 9804-9835, 9906-9936, 10007, 10009, 10012-10150,"
    "10153-10242";
// The Brask ids with g_bBuildClassicWorldMap off. Id 10242, the last of the list above, is missing
// here, and 10243-10254 come in addition.
const char* const kBraskSecondMapIds =
    "0-1, 3-5, 123-140, 215-216, 218-219, 221, 280, 282-295, 299-326, 3457, 3459-3460, 3724-3729,"
    "3733, 3839-3940, 7038-7083, 8991-9143, 9317-9485, 9595-9603, 9617-9659, 9661-9662, 9670-9693,"
    "9695-9722, 9731-9732, 9741-9767, 9782-9794, 9797-9800, 9804-9835, 9906-9936, 10007, 10009,"
    "10105-10108, 10123-10150, 10153-10241, 10243-10254";
// Each of these ids is also in the Brask list, but the unit sets 8991-9143 and 9317-9343 are left
// out.
const char* const kUlvoIds =
    "0-1, 3-5, 123-140, 215-216, 218-219, 221, 280, 282-295, 299-326, 3724-3729, 3733, 3839-3940,"
    "7038-7083, 9344-9485, 9644-9659, 9661-9662, 9670-9693, 9695-9722, 9731-9732, 9741-9767,"
    "9782-9794, 9797-9800, 9804-9835, 9906-9936, 10007, 10009, 10123-10150, 10153-10154";
// The derived shadow ids 5035-7036 are all known; those whose base is reserved give "".
const char* const kIrdaIds =
    "0-3, 5-219, 221-296, 298-2329, 2331-2916, 2936-2956, 3457, 3459-3740, 3751-3752, 3763-3765,"
    "3776-3777, 3788-5033, 5035-7036, 7037-7061, 7065-7079, 7085-9343, 9488-9643, 9661-9767,"
    "9781-9803, 9805-9835, 9906-9936, 10007-10135";

// The tests that do not choose a variant expect Brask paths with the classic world map.
class FileDefsTest : public ShellTest {
 protected:
  // The path, and whether the lookup logged the unknown-id message.
  std::string Path(int32_t id, bool* pbUnknown = nullptr) {
    std::string path = FILE_GetFileName(id);
    // NewLog hands out what was written since it was last asked, so it must be read right after
    // the look-up. Text left over from an earlier call would be counted against this id.
    std::string log = NewLog();
    bool unknown = log.find("Unknown fileid specified") != std::string::npos;
    if (pbUnknown) *pbUnknown = unknown;
    return path;
  }

  // Every id from -5 to 10400 that the running table knows, found through the log's size.
  std::set<int32_t> KnownIds() {
    // Higher than the usual 75 put back below, yet low enough for the unknown-id message to get
    // through. The growth of the log is the only sign used here, so a known id must write nothing
    // at this level.
    g_nLogThreshold = 99;
    std::set<int32_t> known;
    const std::string log = m_dir.Path() + "/result.txt";
    for (int32_t id = -5; id <= 10400; ++id) {
      // With an error code file_size does not throw. A log that does not exist yet counts as 0
      // bytes, so the first message shows as growth too.
      std::error_code ec;
      auto before = std::filesystem::file_size(log, ec);
      if (ec) before = 0;
      FILE_GetFileName(id).c_str();
      auto after = std::filesystem::file_size(log, ec);
      if (ec) after = 0;
      // Relies on a message being in the file before its size is read again. Reserved ids stay
      // silent and so count as known.
      if (after == before) known.insert(id);
    }
    g_nLogThreshold = 75;
    // Drops the messages of the sweep, which a later check of the log would otherwise find.
    NewLog();
    return known;
  }
};

TEST_F(FileDefsTest, EveryTableIsSortedAndEveryRunComplete) {
  using filetable::Rule;
  // Checks the runs as data, without a look-up: their order, and whether each holds as many names
  // as its rule needs.
  auto check = [](std::span<const filetable::Run> runs, const char* what) {
    // The lowest possible value, so the first run of a table passes the order check unless it
    // starts at INT32_MIN itself.
    int32_t previous = INT32_MIN;
    for (const filetable::Run& r : runs) {
      SCOPED_TRACE(std::string(what) + " run " + std::to_string(r.nFirst));
      EXPECT_LE(r.nFirst, r.nLast);
      // Compared with the last id of the run before, not its first, so a shared id fails too. Gaps
      // between runs are allowed.
      EXPECT_GT(r.nFirst, previous) << "runs overlap or are out of order";
      previous = r.nLast;
      // Both ends count: a run from 299 to 326 has 28 ids.
      size_t ids = static_cast<size_t>(r.nLast - r.nFirst + 1);
      switch (r.eRule) {
        case Rule::Names:
          EXPECT_EQ(r.names.size(), ids);
          break;
        case Rule::Colour:
          // 18 colours with the indices 0 to 17, then one id for the plain stem. The block from
          // 2879 thus ends at 2897.
          EXPECT_EQ(ids, 19u);
          EXPECT_EQ(r.names.size(), 2u);
          break;
        case Rule::Reserved:
        case Rule::Unknown:
          // These runs answer with an empty path, so a name in them could not be reached.
          EXPECT_EQ(r.names.size(), 0u);
          break;
        default:
          EXPECT_EQ(r.names.size(), 1u);
          break;
      }
      // Names for high detail are optional, but a run that has them needs one for each ordinary
      // name, as both lists stand for the same ids.
      if (r.highNames.size()) {
        EXPECT_EQ(r.highNames.size(), r.names.size());
      }
    }
  };
  check(filetable::MasterRuns(), "master");
  // The runs a variant has of its own are checked table by table; each table must be in order by
  // itself, whatever the master runs hold.
  for (const filetable::Table* t :
       {&filetable::BraskTable(), &filetable::BraskSecondMapTable(), &filetable::PemraTable(),
        &filetable::OzulTable(), &filetable::UlvoTable(), &filetable::IrdaTable()})
    check(t->own, t->pszFolderWord);
}

// One row for each table in use. Brask has two, told apart by classicMap.
struct IdSetCase {
  const char* name;
  EGameVariant variant;
  bool classicMap;
  std::set<int32_t> ids;
};

TEST_F(FileDefsTest, EachVariantKnowsExactlyItsIds) {
  std::set<int32_t> pemra = Ids(kBraskIds);
  // Pemra and Ozul know the Brask ids except these three.
  for (int32_t id : {2340, 3458, 3730}) pemra.erase(id);
  const IdSetCase cases[] = {
      {"Brask", EGameVariant::Brask, true, Ids(kBraskIds)},
      {"Brask second map", EGameVariant::Brask, false, Ids(kBraskSecondMapIds)},
      {"Pemra", EGameVariant::Pemra, true, pemra},
      {"Ozul", EGameVariant::Ozul, true, pemra},
      {"Ulvo", EGameVariant::Ulvo, true, Ids(kUlvoIds)},
      {"Irda", EGameVariant::Irda, true, Ids(kIrdaIds)},
  };
  // Checks the range texts themselves: a lost comma or a mistyped range changes the count and
  // shows up here, before the look-up is blamed. Index 4 is the Ulvo row.
  EXPECT_EQ(cases[0].ids.size(), 3861u);
  EXPECT_EQ(cases[1].ids.size(), 901u);
  EXPECT_EQ(cases[4].ids.size(), 579u);
  for (const IdSetCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetVariant(c.variant);
    g_bBuildClassicWorldMap = c.classicMap;
    // Compares whole sets, so an id too many fails as surely as one that is missing.
    EXPECT_EQ(KnownIds(), c.ids);
  }
}

struct PathCase {
  int32_t id;
  const char* path;
};

TEST_F(FileDefsTest, BraskRules) {
  // The numbered rows sit at the ends of their runs, where an offset error would show. Portrait n
  // is id 328 + n up to 1328, and the small ones start again at 1329. ArmyFlag n is 3480 + n,
  // padded to two digits. Saved games take five slots for each profile: 3888 is 49 past 3839, and
  // 49 = 9 * 5 + 4 gives profile 10, slot 5. The next id starts profile 11. The slot info files
  // repeat this from 3890.
  const PathCase cases[] = {
      // constant entries
      {0, "Brask\\data\\avi\\Ending Victory.mpg"},
      {4, "Brask\\data\\avi\\mission_mode_movie.avi"},
      {3726, "Brask\\data\\cmn\\cmn_data_BraskDefaultFormationLists.fed"},
      {3765, "data\\cmn\\Profile1\\wrld_data_LongSaved.gs"},
      {3777, "data\\cmn\\Profile1\\wrld_data_VaroAndEgyptSaved.gs"},
      {9805, "Brask\\data\\cmn\\fonts\\cmn_data_EnglishFontDefault.luf"},
      {9936, "Brask\\images\\cmn\\fonts\\cmn_anim_EnglishFontPortrait.bmp"},
      {10007, "Brask\\Data\\cmn\\cmn_data_InputParams.ini"},
      {10240, "Brask\\images\\wrld\\event\\dlgEvent_bkgnd_FoundSpecialItem"},
      {10027, "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgPeasantUnrest.bmp"},
      {10028, "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgPeasantUnrest.bmp"},
      {9759, "Brask\\images\\bttl\\interface\\bttl_anim_IfcUnitdotGeneric.bmp"},
      // running numbers
      {301, "Brask\\images\\tctc\\tctc_anim_UnitDot0.bmp"},
      {321, "Brask\\images\\tctc\\tctc_anim_UnitDot20.bmp"},
      {328, "Brask\\images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"},
      {1328, "Brask\\images\\cmn\\portraits\\cmn_icon_Portrait1000.bmp"},
      {1329, "Brask\\images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"},
      {2329, "Brask\\images\\cmn\\portraits\\cmn_icon_Portrait1000Mini.bmp"},
      {2841, "Brask\\data\\wrld\\CampaignLong\\wrld_data_MoveCostTable500.tbl"},
      {3481, "Brask\\images\\wrld\\dlgCityMain_btn_ArmyFlag01.bmp"},
      {3489, "Brask\\images\\wrld\\dlgCityMain_btn_ArmyFlag09.bmp"},
      {3490, "Brask\\images\\wrld\\dlgCityMain_btn_ArmyFlag10.bmp"},
      {3581, "Brask\\images\\wrld\\dlgCityMain_btn_ArmyFlag101.bmp"},
      {3582, "Brask\\images\\wrld\\dlgCityMain_btn_NavyFlag01.bmp"},
      {3682, "Brask\\images\\wrld\\dlgCityMain_btn_NavyFlag101.bmp"},
      {3839, "Brask\\data\\cmn\\profile1\\wrld_data_slot1_saved_game.ste"},
      {3888, "Brask\\data\\cmn\\profile10\\wrld_data_slot5_saved_game.ste"},
      {3889, "Brask\\data\\cmn\\profile11\\wrld_data_slot1_saved_game.ste"},
      {3894, "Brask\\data\\cmn\\profile1\\save_game_slot5_info.slt"},
      {3940, "Brask\\data\\cmn\\profile11\\save_game_slot1_info.slt"},
      {7064, "Brask\\sound\\bttl\\effects\\bttl_sfx_infantry_scream3.wav"},
      {7074, "Brask\\sound\\bttl\\effects\\bttl_sfx_RAIN5.wav"},
      {9696, "Brask\\images\\bttl\\effects\\bttl_anim_fire2.bmp"},
      {9706, "Brask\\images\\bttl\\effects\\bttl_anim_fire12.bmp"},
      {10135, "Brask\\images\\bttl\\effects\\bttl_anim_WaterwaveRight4.bmp"},
      {10169,
       "Brask\\images\\wrld\\event\\dlgEventWithOptions_bkgnd_AntiVarekAllianceRequestSoldier3."
       "bmp"},
      {10201, "Brask\\images\\wrld\\event\\dlgEvent_bkgnd_AntiVarekAllianceRequestSoldier3No.bmp"},
      // colour blocks: index 0 .. 17, then the plain stem
      {2879, "Brask\\images\\wrld\\wrld_anim_ArmyDotred.bmp"},
      {2896, "Brask\\images\\wrld\\wrld_anim_ArmyDotpale_blue.bmp"},
      {2897, "Brask\\images\\wrld\\wrld_anim_ArmyDot.bmp"},
      {2910, "Brask\\images\\wrld\\wrld_icon_ArmySymbolarmy_green.bmp"},
      {2954, "Brask\\images\\wrld\\wrld_anim_NavyShip.bmp"},
      // unit sets: every colour of a part gives the one generic sheet
      {8991, "Brask\\images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanHeavyInfantryGeneric.bmp"},
      {9000, "Brask\\images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanHeavyInfantryGeneric.bmp"},
      {9142, "Brask\\images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanGeneralGeneric.bmp"},
      {9323, "Brask\\images\\bttl\\unit sets\\JAPAN\\bttl_anim_VelmarGeneralGeneric.bmp"},
      {9350, "Brask\\images\\bttl\\unit sets\\China\\bttl_anim_BlueGeneralGeneric.bmp"},
      {9484, "Brask\\images\\bttl\\unit sets\\China\\bttl_anim_RedGeneralGeneric.bmp"},
      {9600, "Brask\\data\\bttl\\unit sets\\bttl_data_JapanGeneraGeneric.isd"},
      {9642, "Brask\\data\\bttl\\unit sets\\bttl_data_TelethRiflemanrGeneric.isd"},
      // reserved: end markers
      {9143, ""},
      {9325, ""},
      {9343, ""},
      {9351, ""},
      {9485, ""},
      {9603, ""},
      {9659, ""},
  };
  COptionsInfo options;
  // The unit-set rows expect the plain names; with the switch on they would carry "_High".
  options.m_bHighDetailUnits = false;
  g_pOptions = &options;
  for (const PathCase& c : cases) {
    // Starts as true, so the check below passes only if Path really cleared it.
    bool unknown = true;
    EXPECT_EQ(Path(c.id, &unknown), c.path) << c.id;
    // An empty path alone cannot tell a reserved id from an unknown one; the missing message does.
    EXPECT_FALSE(unknown) << c.id;
  }
}

TEST_F(FileDefsTest, UnknownIdsGiveTheEmptyStringAndAMessage) {
  // Mostly ids next to known ones: 2 lies between 1 and 3, 10008 between 10007 and 10009, 2846
  // follows 2845, and 9644 - 40 = 9604 follows the end marker 9603.
  for (int32_t id : {2, 10008, 12345, -1, 2846, 9644 - 40}) {
    EXPECT_EQ(FILE_GetFileName(id).c_str(), std::string()) << id;
    // NewLog must return this one line and nothing else, so each id is reported exactly once.
    EXPECT_EQ(NewLog(),
              "FILE_GetFileName(" + std::to_string(id) + ") - Unknown fileid specified\n");
  }
  // The first id past the end marker 9143 falls into the unit-set area, so a line about the unit
  // set comes before the usual message.
  EXPECT_EQ(FILE_GetFileName(9144).c_str(), std::string());
  EXPECT_EQ(NewLog(),
            "Unknown unitset specified\nFILE_GetFileName(9144) - Unknown fileid specified\n");
  EXPECT_EQ(FILE_GetFileName(9143).c_str(), std::string());
  EXPECT_EQ(NewLog(), "") << "an end marker is reserved, not unknown";
  // Asked only whether the variant has the file: no word in the log, and the same paths.
  for (int32_t id : {2, 9144, 12345}) {
    EXPECT_EQ(FILE_GetFileNameIfKnown(id), std::string()) << id;
    EXPECT_EQ(NewLog(), "") << id;
  }
  // For a known id both look-ups must agree; the next line makes sure they do not agree on an
  // empty path.
  EXPECT_EQ(FILE_GetFileNameIfKnown(3727), FILE_GetFileName(3727));
  EXPECT_FALSE(FILE_GetFileNameIfKnown(3727).empty());
  // The quiet look-up must not leave the messages switched off for the ordinary one.
  EXPECT_EQ(FILE_GetFileName(2).c_str(), std::string());
  EXPECT_NE(NewLog(), "") << "the ordinary look-up still tells";
}

TEST_F(FileDefsTest, UnknownUnitSetsPerVariant) {
  // The ranges are the holes around each variant's unit sets. Brask has sets from 8991 and from
  // 9317, so the ids before each are flagged, and so is 9486, just past the last set. Irda's sets
  // fill 7085-9343, which leaves 7084 and the ids from 9344 on.
  struct Case {
    EGameVariant variant;
    const char* ids;
  } cases[] = {
      {EGameVariant::Brask, "7084-8990, 9144-9316, 9486"},
      {EGameVariant::Pemra, "7084-8990, 9144-9316, 9486"},
      {EGameVariant::Ozul, "7084-8990, 9144-9316, 9486"},
      {EGameVariant::Ulvo, "7084-9343, 9486"},
      {EGameVariant::Irda, "7084, 9344-9486"},
  };
  for (const Case& c : cases) {
    SetVariant(c.variant);
    std::set<int32_t> flagged;
    for (int32_t id = 7000; id <= 9700; ++id) {
      // The path does not matter here. Reading the log after every single id ties the message to
      // the id that caused it.
      FILE_GetFileName(id);
      if (NewLog().find("Unknown unitset specified\n") != std::string::npos) flagged.insert(id);
    }
    EXPECT_EQ(flagged, Ids(c.ids)) << static_cast<int>(c.variant);
  }
}

TEST_F(FileDefsTest, EntryMessagesNameTheTableConsulted) {
  // Low enough to let the "Entering fn" lines through, which the usual threshold keeps out of the
  // log.
  g_nLogThreshold = 25;
  struct Case {
    EGameVariant variant;
    const char* table;
  } cases[] = {{EGameVariant::Brask, "FILE_GetBraskFileName"},
               {EGameVariant::Pemra, "FILE_GetBraskFileName"},
               {EGameVariant::Ozul, "FILE_GetBraskFileName"},
               {EGameVariant::Ulvo, "FILE_GetUlvoFileName"},
               {EGameVariant::Irda, nullptr}};
  // Clears what was logged before the first case, since each comparison below is with the whole
  // text.
  NewLog();
  for (const Case& c : cases) {
    SetVariant(c.variant);
    FILE_GetFileName(5).c_str();
    std::string expected = "Entering fn: FILE_GetFileName(5)\n";
    // Pemra and Ozul go through the Brask function. Irda has no line of its own, so only the outer
    // one is expected.
    if (c.table) expected += std::string("Entering fn: ") + c.table + "(5)\n";
    EXPECT_EQ(NewLog(), expected);
  }
}

// The high-detail switch adds "_High" to exactly the unit-set sheets and data files.
TEST_F(FileDefsTest, HighDetailUnitsChangeExactlyTheUnitSetFiles) {
  struct Case {
    EGameVariant variant;
    size_t changed;
  } cases[] = {{EGameVariant::Brask, 362},
               {EGameVariant::Pemra, 362},
               {EGameVariant::Ozul, 362},
               {EGameVariant::Ulvo, 154},
               {EGameVariant::Irda, 0}};
  COptionsInfo options;
  g_pOptions = &options;
  // Above the 99 at which KnownIds still counts on unknown-id messages; this sweep asks for many
  // ids that no table has.
  g_nLogThreshold = 101;
  for (const Case& c : cases) {
    SetVariant(c.variant);
    size_t changed = 0;
    for (int32_t id = 0; id <= 10300; ++id) {
      // The switch is turned between two look-ups of the same id, so the look-up has to read the
      // options on every call.
      options.m_bHighDetailUnits = false;
      std::string low = FILE_GetFileName(id);
      options.m_bHighDetailUnits = true;
      std::string high = FILE_GetFileName(id);
      // Unknown and reserved ids give two empty paths and drop out here as well.
      if (low == high) continue;
      ++changed;
      bool unitSet = (id >= 8991 && id <= 9485) || (id >= 9595 && id <= 9658);
      EXPECT_TRUE(unitSet) << id;
      // For these two the names differ in more than the suffix: 9601 is JapanGeneraGeneric in low
      // detail but JapanCavalryGeneric_High in high. They are checked by their full paths below.
      if (id != 9600 && id != 9601) {
        size_t dot = low.rfind('.');
        // The suffix goes in before the last dot, so "x.bmp" becomes "x_High.bmp".
        EXPECT_EQ(high, low.substr(0, dot) + "_High" + low.substr(dot)) << id;
      }
    }
    EXPECT_EQ(changed, c.changed) << static_cast<int>(c.variant);
  }
  SetVariant(EGameVariant::Brask);
  options.m_bHighDetailUnits = true;
  EXPECT_STREQ(
      FILE_GetFileName(9000).c_str(),
      "Brask\\images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanHeavyInfantryGeneric_High.bmp");
  EXPECT_STREQ(FILE_GetFileName(9601).c_str(),
               "Brask\\data\\bttl\\unit sets\\bttl_data_JapanCavalryGeneric_High.isd");
  options.m_bHighDetailUnits = false;
  EXPECT_STREQ(FILE_GetFileName(9601).c_str(),
               "Brask\\data\\bttl\\unit sets\\bttl_data_JapanGeneraGeneric.isd");
  // Without an options record the record's default holds.
  g_pOptions = nullptr;
  // The default is high detail, so a look-up made before any options exist gives the "_High"
  // sheet.
  EXPECT_STREQ(
      FILE_GetFileName(9000).c_str(),
      "Brask\\images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanHeavyInfantryGeneric_High.bmp");
}

// Pemra and Ozul are the Brask table under their own folder word but for a few ids; Ulvo and the
// second world map are parts of it with differences of their own.
TEST_F(FileDefsTest, LetteredVariantsFollowTheBraskTable) {
  COptionsInfo options;
  options.m_bHighDetailUnits = false;
  g_pOptions = &options;
  g_nLogThreshold = 101;
  struct Case {
    EGameVariant variant;
    bool classicMap;
    const char* word;
    // The ids whose path is more than the Brask path with another folder word. The comparison is
    // exact both ways: a listed id that turns out equal fails too.
    std::set<int32_t> different;
  } cases[] = {
      {EGameVariant::Pemra, true, "Pemra\\", {0, 3726, 9642}},
      {EGameVariant::Ozul, true, "Ozul\\", {0, 3726, 9642}},
      {EGameVariant::Ulvo, true, "Ulvo\\", {0, 3726}},
      {EGameVariant::Brask, false, "Brask\\",
       Ids("0, 215-216, 3457, 3459-3460, 3724, 9642, 10105-10108, 10155-10241")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::set<int32_t> different;
    for (int32_t id = 0; id <= 10300; ++id) {
      // Variant and map switch are shared by both look-ups, so each pass sets both of them twice,
      // once before either call.
      SetVariant(EGameVariant::Brask);
      g_bBuildClassicWorldMap = true;
      std::string brask = FILE_GetFileName(id);
      SetVariant(c.variant);
      g_bBuildClassicWorldMap = c.classicMap;
      std::string path = FILE_GetFileName(id);
      // Only ids with a path in both tables can be compared; which ids a variant knows is tested
      // in EachVariantKnowsExactlyItsIds.
      if (path.empty() || brask.empty()) continue;
      // "Brask\" is six characters long, so substr(6) leaves the path below the folder. Paths
      // without the word, such as the saved game of id 3765, must be the same in every variant
      // compared here.
      std::string expected = brask.rfind("Brask\\", 0) == 0 ? c.word + brask.substr(6) : brask;
      if (path != expected) different.insert(id);
    }
    EXPECT_EQ(different, c.different);
  }
  const PathCase pemra[] = {
      {0, "Pemra\\data\\avi\\Ending Victory.avi"},
      {328, "Pemra\\images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"},
      {3726, "Pemra\\data\\cmn\\cmn_data_PemraDefaultFormationLists.fed"},
      {3765, "data\\cmn\\Profile1\\wrld_data_LongSaved.gs"},
      {9642, "Pemra\\data\\bttl\\unit sets\\Japan\\bttl_data_TelethRiflemanrGeneric.isd"},
  };
  SetVariant(EGameVariant::Pemra);
  g_bBuildClassicWorldMap = true;
  for (const PathCase& p : pemra) EXPECT_STREQ(FILE_GetFileName(p.id).c_str(), p.path);
  SetVariant(EGameVariant::Ozul);
  EXPECT_STREQ(FILE_GetFileName(3726).c_str(), "Ozul\\data\\cmn\\cmn_data_OzulDefaultFormationLists.fed");
  SetVariant(EGameVariant::Ulvo);
  EXPECT_STREQ(FILE_GetFileName(301).c_str(), "Ulvo\\images\\tctc\\tctc_anim_UnitDot0.bmp");
  EXPECT_STREQ(FILE_GetFileName(3726).c_str(), "Ulvo\\data\\cmn\\cmn_data_UlvoDefaultFormationLists.fed");
  EXPECT_STREQ(FILE_GetFileName(0).c_str(), "Ulvo\\data\\avi\\Ending Victory.avi");
  SetVariant(EGameVariant::Brask);
  g_bBuildClassicWorldMap = false;
  // The second map takes some pictures from wrld2, while its additional ids from 10243 still point
  // into wrld. Id 10242 belongs to the classic map alone and gives an empty path here.
  const PathCase second[] = {
      {0, "Brask\\data\\avi\\Ending Victory.avi"},
      {215, "Brask\\images\\wrld2\\wrld_btn_ok_small.BMP"},
      {3724, "Brask\\images\\wrld2\\dlg_bkgnd_default.bmp"},
      {10155,
       "Brask\\images\\wrld2\\event\\dlgEventWithOptions_bkgnd_SignThreeKingdomsAlliance.bmp"},
      {10243, "Brask\\images\\wrld\\dlgEventWithOptions_bkgndTradeRifles.BMP"},
      {10254, "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgCeaseFireNo.bmp"},
      {10242, ""},
  };
  for (const PathCase& p : second) EXPECT_STREQ(FILE_GetFileName(p.id).c_str(), p.path) << p.id;
}

TEST_F(FileDefsTest, IrdaSharesTheBraskPathsButForItsOwnFiles) {
  COptionsInfo options;
  options.m_bHighDetailUnits = false;
  g_pOptions = &options;
  g_nLogThreshold = 101;
  // An upper bound, not the exact set: ids in these ranges may differ, and none outside may. The
  // loop after the next one names eight that must.
  const std::set<int32_t> allowed =
      Ids("0, 3726, 9086-9104, 9124-9142, 9317-9339, 9595-9642");
  std::set<int32_t> different;
  size_t shared = 0;
  for (int32_t id = 0; id <= 10300; ++id) {
    SetVariant(EGameVariant::Brask);
    std::string brask = FILE_GetFileName(id);
    SetVariant(EGameVariant::Irda);
    std::string irda = FILE_GetFileName(id);
    if (brask.empty() || irda.empty()) continue;
    ++shared;
    // Irda has no folder word, so its path is compared with the Brask path after the word is taken
    // off.
    std::string relative = brask.rfind("Brask\\", 0) == 0 ? brask.substr(6) : brask;
    if (irda != relative) different.insert(id);
  }
  // Without a lower bound the test would also pass if one table answered nothing and no id were
  // compared.
  EXPECT_GT(shared, 3500u);
  for (int32_t id : different) EXPECT_TRUE(allowed.count(id)) << id;
  for (int32_t id : {0, 3726, 9086, 9142, 9321, 9339, 9595, 9642})
    EXPECT_TRUE(different.count(id)) << id;

  SetVariant(EGameVariant::Irda);
  // The formation files count nine clans for each profile from id 7: 16 is 9 further on and starts
  // profile 2, and 97 = 7 + 10 * 9 starts profile 11. Both shadow rows come from one base, 5089 -
  // 1078 = 6090 - 2079 = 4011. Id 5035 has the base 3957, which is reserved, so it is empty as
  // well.
  const PathCase cases[] = {
      {0, "data\\avi\\Ending Victory.avi"},
      {2, "data\\avi\\Orvantel Logo.avi"},
      {6, "data\\cmn\\game_profile_list.gpl"},
      {7, "data\\cmn\\profile1\\customized_army_formation_clan1.frm"},
      {15, "data\\cmn\\profile1\\customized_army_formation_clan9.frm"},
      {16, "data\\cmn\\profile2\\customized_army_formation_clan1.frm"},
      {97, "data\\cmn\\profile11\\customized_army_formation_clan1.frm"},
      {3726, "data\\cmn\\cmn_data_DefaultFormationLists.fed"},
      // The multiplayer army record has an Irda path of its own.
      {3730, "data\\cmn\\cmn_saved_multisetup_player_profile.spp"},
      // A network battle's persons stay in Irda's own data folder: never written into another
      // variant's shipped set, and found where only Irda is installed.
      {3733, "data\\cmn\\cmn_data_MultiplayerBattle.per"},
      {3839, "data\\cmn\\profile1\\wrld_data_slot1_saved_game.ste"},
      {9086, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanCaptainGeneric.bmp"},
      {9321, "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JAPANCaptainGeneric.bmp"},
      {9597, "data\\bttl\\unit sets\\bttl_data_JAPANArcher.isd"},
      {7085, "images\\bttl\\unit sets\\varo\\bttl_anim_varoHeavyInfantryred.bmp"},
      {7103, "images\\bttl\\unit sets\\varo\\bttl_anim_varoHeavyInfantry.bmp"},
      {10008, "imgaes\\cmn\\cmn_anim_exclamation_45.bmp"},
      {10010, "images\\cmpgnend\\cmpgnend_bkgnd.bmp"},
      {10011, "images\\bttl\\bttl_loading_bkgrnd.bmp"},
      // derived shadows: the base path with its last four characters replaced
      {5089, "images\\bttl\\terrain objects\\bttl_anim_TreeShadow.bmp"},
      {6090, "images\\bttl\\terrain objects\\bttl_anim_TreeShadowAlpha.bmp"},
      {5035, ""},
      {9495, ""},
  };
  for (const PathCase& c : cases) EXPECT_STREQ(FILE_GetFileName(c.id).c_str(), c.path) << c.id;
  // The high-detail switch does not reach the Irda table.
  options.m_bHighDetailUnits = true;
  EXPECT_STREQ(FILE_GetFileName(9000).c_str(),
               "images\\bttl\\unit sets\\JAPAN\\bttl_anim_JapanHeavyInfantryGeneric.bmp");
}

TEST_F(FileDefsTest, DerivedShadowsExistExactlyWhereTheirBasesDo) {
  SetVariant(EGameVariant::Irda);
  g_nLogThreshold = 101;
  size_t derived = 0;
  for (int32_t id = 5035; id <= 7036; ++id) {
    // Both halves cover the same 1001 bases, 3957 to 4957: 5035 and 6036 both lead to 3957, 6035
    // and 7036 both to 4957.
    int32_t base = id <= 6035 ? id - 1078 : id - 2079;
    std::string basePath = FILE_GetFileName(base);
    std::string path = FILE_GetFileName(id);
    // A shadow of a base without a path must be empty, not a bare "Shadow.bmp".
    EXPECT_EQ(path.empty(), basePath.empty()) << id;
    if (path.empty()) continue;
    ++derived;
    const char* ending = id <= 6035 ? "Shadow.bmp" : "ShadowAlpha.bmp";
    // Takes off the four characters of ".bmp" before the ending is added.
    EXPECT_EQ(path, basePath.substr(0, basePath.size() - 4) + ending) << id;
  }
  // 40 bases with a path, each with one shadow and one alpha shadow.
  EXPECT_EQ(derived, 80u);
  // The derived lookup is composed from its base's name; the result is whole.
  EXPECT_EQ(FILE_GetFileName(5089), "images\\bttl\\terrain objects\\bttl_anim_TreeShadow.bmp");
}

// A caller may keep the names it was answered: a later answer of the same table, or of the
// variant-folder helper, leaves an earlier one saying what it said.
TEST_F(FileDefsTest, AnswersKeptAcrossCallsStayTheirOwn) {
  SetVariant(EGameVariant::Brask);
  const auto first = FILE_GetFileName(2341);
  // Copied before the next look-up, so there is something to compare with should the second call
  // change the first answer.
  const std::string firstSaid(first);
  const auto second = FILE_GetFileName(2341 + 1);
  EXPECT_EQ(std::string(first), firstSaid);
  // The two ids must have different paths, or the check above would prove nothing.
  EXPECT_NE(std::string(first), std::string(second));
  const auto folderA = FILE_AddVariantFolder("a.bmp");
  const auto folderB = FILE_AddVariantFolder("b.bmp");
  EXPECT_EQ(std::string(folderA), "Brask\\a.bmp");
  EXPECT_EQ(std::string(folderB), "Brask\\b.bmp");
}

TEST_F(FileDefsTest, TwoVariantBitsMayChooseDifferently) {
  // Set directly, as SetVariant chooses one variant. With both bits on, the file look-up settles
  // on Ozul while the folder helpers settle on Brask, so the order in which each tests the bits
  // matters.
  g_dwGameFlags = GAMEFLAG_BRASK | GAMEFLAG_OZUL;
  EXPECT_STREQ(FILE_GetFileName(3726).c_str(), "Ozul\\data\\cmn\\cmn_data_OzulDefaultFormationLists.fed");
  EXPECT_STREQ(FILE_GetVariantFolder(), "Brask\\");
  EXPECT_STREQ(FILE_GetTerrainFolder(), "Brask\\terrain\\");
}

TEST_F(FileDefsTest, PathBuilders) {
  struct Case {
    EGameVariant variant;
    const char* folder;
    const char* terrain;
    const char* replays;
  } cases[] = {
      {EGameVariant::Brask, "Brask\\", "Brask\\terrain\\", "Brask\\data\\bttl\\replays\\"},
      {EGameVariant::Pemra, "Pemra\\", "Pemra\\terrain\\", "Pemra\\data\\bttl\\replays\\"},
      {EGameVariant::Ozul, "Ozul\\", "Ozul\\terrain\\", "Ozul\\data\\bttl\\replays\\"},
      {EGameVariant::Ulvo, "Ulvo\\", "Ulvo\\terrain\\", "Ulvo\\data\\bttl\\replays\\"},
      {EGameVariant::Irda, "", "terrain\\", "data\\bttl3d\\replays\\"},
  };
  for (const Case& c : cases) {
    SetVariant(c.variant);
    std::string folder = c.folder;
    EXPECT_EQ(FILE_GetVariantFolder(), folder);
    EXPECT_STREQ(FILE_GetTerrainFolder(), c.terrain);
    EXPECT_STREQ(FILE_GetReplayFolder(), c.replays);
    EXPECT_EQ(FILE_GetProfilesFolder(), folder + "data\\cmn\\mp_profiles\\");
    EXPECT_EQ(FILE_GetOptionsFileName(), folder + "data\\cmn\\cmn_data_option_settings.opt");
    EXPECT_EQ(FILE_GetPlayerOptionsFileName(),
              folder + "data\\cmn\\profile1\\cmn_data_option_settings.opt");
    EXPECT_EQ(FILE_AddVariantFolder("images\\x.bmp").c_str(), folder + "images\\x.bmp");
  }
  // None of the builders may write to the log, for any of the variants.
  EXPECT_EQ(NewLog(), "");
}

// The player's copy of a shipped file lies in the current profile's folder beside his saved
// games; it is read in preference to the shipped file once there is one, and written in a folder
// made for it, the shipped file untouched.
TEST_F(FileDefsTest, ThePlayersCopyIsReadFirstAndWrittenBesideHisSavedGames) {
  for (const auto& [v, folder] : {std::pair{EGameVariant::Brask, "Brask\\data\\cmn\\profile1\\"},
                                  std::pair{EGameVariant::Irda, "data\\cmn\\profile1\\"}}) {
    SetVariant(v);
    EXPECT_EQ(FILE_GetPlayerFolder(), folder);
    // Only the file name of the shipped path is kept; its folders give way to the profile's.
    EXPECT_EQ(FILE_GetPlayerCopy(FILE_GetFileName(3728)),
              std::string(folder) + "cmn_data_DatabaseFormationLists.fed");
  }
  SetVariant(EGameVariant::Brask);
  // Either kind of slash ends a folder, so nothing before "c.bin" is left.
  EXPECT_EQ(FILE_GetPlayerCopy("a/b\\c.bin"), "Brask\\data\\cmn\\profile1\\c.bin");
  // An empty path stays empty. The bare profile folder in its place would look like a file that
  // could be opened.
  EXPECT_EQ(FILE_GetPlayerCopy(""), "");
  const std::string shipped = "Brask\\data\\cmn\\shipped.bin";
  m_dir.WriteAll("Brask/data/cmn/shipped.bin", "shipped");
  // Returns what a reader would get: the player's copy or the shipped file. The text is empty if
  // neither opens, and "<unread>" marks a file that opened but could not be read.
  const auto ReadFirst = [&] {
    CFileStream fs;
    std::string bytes;
    if (FILE_OpenPlayerCopyFirst(fs, shipped)) {
      bytes.resize(fs.GetSize());
      if (!fs.Read(bytes.data(), bytes.size())) bytes = "<unread>";
    }
    return bytes;
  };
  // There is no copy yet, so the shipped file answers.
  EXPECT_EQ(ReadFirst(), "shipped");
  {
    // The block ends the stream's life before the file is read back.
    CFileStream fs;
    ASSERT_TRUE(FILE_OpenPlayerCopyForWriting(fs, shipped));  // the profile folder is made
    ASSERT_TRUE(fs.Write("learned", 7));
  }
  EXPECT_EQ(ReadFirst(), "learned");
  EXPECT_EQ(m_dir.ReadAll("Brask/data/cmn/shipped.bin"), "shipped");
  EXPECT_EQ(m_dir.ReadAll("Brask/data/cmn/profile1/shipped.bin"), "learned");
  // A whole write replaces the copy; one that fails halfway keeps the old copy as it was and
  // leaves nothing beside it.
  EXPECT_TRUE(FILE_WritePlayerCopy(shipped, [](CFileStream& fs) { return fs.Write("relearned", 9); }));
  EXPECT_EQ(ReadFirst(), "relearned");
  // The false returned by the writer is what marks the failure. Four bytes have been written by
  // then, so the old copy survives only if they did not go straight into it.
  EXPECT_FALSE(FILE_WritePlayerCopy(shipped, [](CFileStream& fs) {
    (void)fs.Write("half", 4);
    return false;
  }));
  EXPECT_EQ(ReadFirst(), "relearned");
  const std::filesystem::directory_iterator profile(m_dir.Path() + "/Brask/data/cmn/profile1");
  // Only the copy itself is in the folder: the failed write left no partial file behind.
  EXPECT_EQ(std::distance(profile, std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(m_dir.ReadAll("Brask/data/cmn/shipped.bin"), "shipped");
  CFileStream none;
  // With neither a copy nor a shipped file the call reports failure.
  EXPECT_FALSE(FILE_OpenPlayerCopyFirst(none, "Brask\\data\\cmn\\missing.bin"));
}

TEST_F(FileDefsTest, AnOverlongPathIsEmptiedNotCut) {
  std::string longName(300, 'a');
  // 300 characters plus the folder word do not fit. The answer is empty because a cut path could
  // name some other file.
  EXPECT_STREQ(FILE_AddVariantFolder(longName.c_str()).c_str(), "");
  EXPECT_NE(NewLog().find("does not fit"), std::string::npos);
  // The six characters of "Brask\" bring this to 259 in all, a length that must still come back
  // whole.
  std::string fits(259 - 6, 'b');
  EXPECT_EQ(FILE_AddVariantFolder(fits.c_str()).c_str(), "Brask\\" + fits);
}

TEST_F(FileDefsTest, MinimapFallsBackToTheDefault) {
  CMyString out;
  // No minimap has been written for this map, so the default picture's path is returned.
  FILE_GetMinimapFileName("bttl_data_Plain", out);
  EXPECT_STREQ(out.GetString(),
               "Brask\\Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp");
  m_dir.WriteAll("Brask/images/bttl/mapdata/bttl_data_PlainMinimap.bmp", "BM");
  // The same question gives another answer once the file exists, so the check for it is made at
  // each call. The file was written under "images", while the returned path spells it "Images".
  FILE_GetMinimapFileName("bttl_data_Plain", out);
  EXPECT_STREQ(out.GetString(), "Brask\\Images\\bttl\\mapdata\\bttl_data_PlainMinimap.bmp");
}

TEST_F(FileDefsTest, OpenByIdAndColourWords) {
  // This is the path of id 5, so opening by id must find the file.
  m_dir.WriteAll("Brask/data/cmn/cmn_data_mgl_lookup.txt", "x");
  CFileStream fs;
  EXPECT_TRUE(FILE_Open(fs, 5, "rb"));
  fs.Close();
  EXPECT_FALSE(FILE_Open(fs, 2, "rb")) << "an unknown id opens nothing";
  // Even for writing, a reserved id must fail, as it has no path under which a file could be made.
  EXPECT_FALSE(FILE_Open(fs, 9143, "wb")) << "nor does a reserved one";
  EXPECT_STREQ(FILE_GetColourWord(0), "red");
  EXPECT_STREQ(FILE_GetColourWord(17), "pale_blue");
  // 17 is the last colour. Index 18 stands for the plain stem in a colour block, so it has no
  // word, and a negative index is answered in the same way.
  EXPECT_STREQ(FILE_GetColourWord(18), "");
  EXPECT_STREQ(FILE_GetColourWord(-1), "");
}

}  // namespace
