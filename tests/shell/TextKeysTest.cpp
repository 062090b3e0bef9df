/*
 * Checks how text keys and data names depend on the game variant, and how a person's display name
 * is found from them. The fixture installs its own text manager in the global pointer, and the
 * tests fill numbered blocks and bind tags to them. Display names are tested in two states: with a
 * person map attached to the manager, and before that, when tags are resolved through a lookup
 * file on disk. Variant and flags are global state, so a test has to set them before the call they
 * should affect.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "support/CampaignLending.h"
#include "campaign/CampaignData.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "shell/TextKeys.h"
#include "support/ShellTestSupport.h"

namespace {

// For checks whose result must be the same in each variant; tables with differing results name the
// variant per row.
constexpr EGameVariant kVariants[] = {EGameVariant::Irda, EGameVariant::Ulvo, EGameVariant::Brask,
                                      EGameVariant::Pemra, EGameVariant::Ozul};

class TextKeysTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    m_pManager = std::make_unique<CLocalTextManager>(64);
    g_pLocalTextManager = m_pManager.get();
    // The manager sees tags added to m_defs after this call, which is what lets Text() bind them
    // later. The person map is deliberately not attached here, so a test starts in the lookup-file
    // state until it calls SetPersonNameMap.
    m_pManager->SetTextDefsMap(&m_defs);
  }
  // Block i holds the text and the tag maps to it.
  void Text(int i, const char16_t* text, const char* tag = nullptr) {
    m_pManager->GetTextBlock(i)->SetText(text);
    // Without a tag the block can be reached only by its number, which is how the person map and
    // the lookup file refer to it.
    if (tag) m_defs.SetAt(tag, i);
  }
  std::u16string DisplayName(const char* tag, const CPerson& p, int capacity = 257) {
    std::u16string buf(static_cast<size_t>(capacity), u'\0');
    GAME_GetPersonDisplayName(tag, &p, buf.data(), capacity);
    // Going through c_str() ends the result at the first terminator; returning buf itself would
    // keep the zero padding up to the capacity and break the comparisons.
    return buf.c_str();
  }
  void WriteLookup(const std::string& text) {
    // The path follows the current variant, so SetVariant has to come before this helper.
    const std::string path = FILE_GetFileName(NAME_LOOKUP_FILE_ID);
    std::string real = plat::ResolvePath(path.c_str());
    ASSERT_TRUE(plat::CreateDirectories(real.substr(0, real.rfind('/')).c_str()));
    CFileStream fs;
    // Mode "wb" empties an existing file, so a second call for the same variant replaces the
    // earlier table instead of adding to it.
    ASSERT_TRUE(fs.Open(path.c_str(), "wb"));
    ASSERT_TRUE(fs.Write(text.data(), text.size()));
  }

  // Members are destroyed in reverse order, so this must stay above m_textManager: the global
  // pointer is then restored while the manager still exists.
  std::unique_ptr<CLocalTextManager> m_pManager;
  ScopedValue<CLocalTextManager*> m_textManager{g_pLocalTextManager};  // put back first
  CStrToIntMap m_defs;
  CStrToIntMap m_persons;
};

// The three names serve as lookup keys, not as text to show: the full name is the tag of the whole
// name, the other two are the tags of its parts. snprintf cuts a name to its field and still
// terminates it.
struct NamedPerson : CPerson {
  NamedPerson(const char* full, const char* personal, const char* family) {
    std::snprintf(m_szFullName, sizeof m_szFullName, "%s", full);
    std::snprintf(m_szPersonalName, sizeof m_szPersonalName, "%s", personal);
    std::snprintf(m_szFamilyName, sizeof m_szFamilyName, "%s", family);
  }
};

}  // namespace

// With false as second argument the key gets a variant part, which is Irda for that variant and
// STD for the other four. With true the variant part is left out.
TEST_F(TextKeysTest, LocalTextKeysPerVariant) {
  struct Case {
    EGameVariant variant;
    const char* key;
  } cases[] = {{EGameVariant::Irda, "LOCALTEXT_Irda_PALACE_TREATYMODE_NATION_NAME"},
               {EGameVariant::Ulvo, "LOCALTEXT_STD_PALACE_TREATYMODE_NATION_NAME"},
               {EGameVariant::Brask, "LOCALTEXT_STD_PALACE_TREATYMODE_NATION_NAME"},
               {EGameVariant::Pemra, "LOCALTEXT_STD_PALACE_TREATYMODE_NATION_NAME"},
               {EGameVariant::Ozul, "LOCALTEXT_STD_PALACE_TREATYMODE_NATION_NAME"}};
  for (const Case& c : cases) {
    SetVariant(c.variant);
    EXPECT_STREQ(GAME_GetLocalTextKey("PALACE_TREATYMODE_NATION_NAME", false), c.key);
    EXPECT_STREQ(GAME_GetLocalTextKey("CMN_OK", true), "LOCALTEXT_CMN_OK");
  }
  // A key that does not fit is cut to 259 characters.
  std::string longKey(400, 'K');
  // The limit covers the whole key, prefix included. The loop ended on Ozul, so "LOCALTEXT_STD_"
  // takes 14 characters and 245 of the 400 Ks remain.
  EXPECT_EQ(std::strlen(GAME_GetLocalTextKey(longKey.c_str(), false)), 259u);
}

TEST_F(TextKeysTest, BackgroundKeysAndPalaceRankTitles) {
  EXPECT_STREQ(GAME_GetBackgroundTextKey(0), "LOCALTEXT_Irda_BACKGROUND_NOBLE");
  EXPECT_STREQ(GAME_GetBackgroundTextKey(9), "LOCALTEXT_Irda_BACKGROUND_MASTER_SWORDSMAN");
  EXPECT_STREQ(GAME_GetBackgroundTextKey(11), "LOCALTEXT_Irda_BACKGROUND_PIRATE");
  // Valid backgrounds are 0 to 11; a number on either side gives null rather than a key.
  EXPECT_EQ(GAME_GetBackgroundTextKey(12), nullptr);
  EXPECT_EQ(GAME_GetBackgroundTextKey(-1), nullptr);

  Text(1, u"Rank one", "LOCALTEXT_Pemra_PALACE_RANK_01_TITLE_NAME");
  Text(10, u"Rank ten", "LOCALTEXT_Pemra_PALACE_RANK_10_TITLE_NAME");
  Text(47, u"Rank 47", "LOCALTEXT_Pemra_PALACE_RANK_47_TITLE_NAME");
  Text(48, u"Peasant", "LOCALTEXT_Pemra_PALACE_RANK_PEASANT_TITLE_NAME");
  // The argument counts from 0 while the tags count from 01, so 9 finds RANK_10 and 46 finds
  // RANK_47. Argument 47 is the peasant title, and anything outside 0 to 47 gives null without a
  // log entry. The Pemra tags serve all five variants.
  for (EGameVariant v : kVariants) {
    SetVariant(v);
    EXPECT_EQ(GAME_GetPalaceRankTitle(0), m_pManager->GetTextBlock(1));
    EXPECT_EQ(GAME_GetPalaceRankTitle(9), m_pManager->GetTextBlock(10));
    EXPECT_EQ(GAME_GetPalaceRankTitle(46), m_pManager->GetTextBlock(47));
    EXPECT_EQ(GAME_GetPalaceRankTitle(47), m_pManager->GetTextBlock(48));
    EXPECT_EQ(GAME_GetPalaceRankTitle(48), nullptr);
    EXPECT_EQ(GAME_GetPalaceRankTitle(-1), nullptr);
  }
  EXPECT_EQ(NewLog(), "");
}

// The rows pin the ends of each number range. For Brask, 1-15 give C1-C15, 16-23 F1-F8, 24-26
// S1-S3, 27-32 F9-F14, 33-54 C16-C37 and 55-60 F15-F20; so 33 becomes C16 by taking off 17. Pemra
// and Ozul share names: C up to 30, then F from 51, where 64 - 50 gives F14. Numbers outside the
// ranges fall back to C1, except -1, which gives an empty name. Ulvo and Irda have no names.
TEST_F(TextKeysTest, TerrainDataNamesPerVariant) {
  struct Case {
    EGameVariant variant;
    int number;
    const char* name;
  } cases[] = {
      {EGameVariant::Brask, 2, "bttl_data_TerrainData_Brask_C2"},
      {EGameVariant::Brask, 15, "bttl_data_TerrainData_Brask_C15"},
      {EGameVariant::Brask, 16, "bttl_data_TerrainData_Brask_F1"},
      {EGameVariant::Brask, 23, "bttl_data_TerrainData_Brask_F8"},
      {EGameVariant::Brask, 24, "bttl_data_TerrainData_Brask_S1"},
      {EGameVariant::Brask, 26, "bttl_data_TerrainData_Brask_S3"},
      {EGameVariant::Brask, 27, "bttl_data_TerrainData_Brask_F9"},
      {EGameVariant::Brask, 32, "bttl_data_TerrainData_Brask_F14"},
      {EGameVariant::Brask, 33, "bttl_data_TerrainData_Brask_C16"},
      {EGameVariant::Brask, 54, "bttl_data_TerrainData_Brask_C37"},
      {EGameVariant::Brask, 55, "bttl_data_TerrainData_Brask_F15"},
      {EGameVariant::Brask, 60, "bttl_data_TerrainData_Brask_F20"},
      {EGameVariant::Brask, 0, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Brask, 1, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Brask, 61, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Brask, -2, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Brask, -1, ""},
      {EGameVariant::Pemra, 2, "bttl_data_TerrainData_Pemra_C2"},
      {EGameVariant::Pemra, 30, "bttl_data_TerrainData_Pemra_C30"},
      {EGameVariant::Pemra, 31, "bttl_data_TerrainData_Pemra_C1"},
      {EGameVariant::Pemra, 51, "bttl_data_TerrainData_Pemra_F1"},
      {EGameVariant::Pemra, 64, "bttl_data_TerrainData_Pemra_F14"},
      {EGameVariant::Pemra, 65, "bttl_data_TerrainData_Pemra_C1"},
      {EGameVariant::Pemra, -1, ""},
      {EGameVariant::Ozul, 52, "bttl_data_TerrainData_Pemra_F2"},
      {EGameVariant::Ozul, 0, "bttl_data_TerrainData_Pemra_C1"},
      {EGameVariant::Ulvo, 5, ""},
      {EGameVariant::Irda, 5, ""},
  };
  for (const Case& c : cases) {
    SetVariant(c.variant);
    EXPECT_STREQ(GAME_GetTerrainDataName(c.number), c.name)
        << static_cast<int>(c.variant) << " " << c.number;
  }
  // The names stay valid after later calls.
  SetVariant(EGameVariant::Brask);
  const char* first = GAME_GetTerrainDataName(24);
  GAME_GetTerrainDataName(27);
  // If the calls shared one rewritten buffer, this would read F9, the name for 27.
  EXPECT_STREQ(first, "bttl_data_TerrainData_Brask_S1");
  // With both the Brask and the Pemra bit, the Pemra names.
  g_dwGameFlags |= GAMEFLAG_PEMRA;
  EXPECT_STREQ(GAME_GetTerrainDataName(3), "bttl_data_TerrainData_Pemra_C3");
}

TEST_F(TextKeysTest, NameTextKeyOfAPerson) {
  // Cleared because a set GAMEFLAG2_NAME_KEY_CAMPAIGN_0 would force the last part of the key to 0
  // and hide the campaign number.
  g_dwGameFlags2 = 0;
  CCampaignData campaign(7);
  CLentToCampaign lent(campaign);
  CPerson p;
  p.m_nID = 1234;
  EXPECT_STREQ(p.GetNameTextKey(), "123401-1");  // no campaign data
  p.m_pCampaignData = &campaign;
  // The key is the person's number, then 01, then the campaign number: 1234, 01, 7. Without
  // campaign data the last part is -1. A text ID, once set, takes the place of the person's ID, as
  // the 55 below shows.
  EXPECT_STREQ(p.GetNameTextKey(), "1234017");
  p.m_nTextID = 55;
  EXPECT_STREQ(p.GetNameTextKey(), "55017");
  g_dwGameFlags2 |= GAMEFLAG2_NAME_KEY_CAMPAIGN_0;
  EXPECT_STREQ(p.GetNameTextKey(), "55010");
}

// Follows the fallbacks in order: the tag itself in the person map, then the personal and family
// parts if the tag is the person's full name, then the numeric key in place of a missing personal
// part, and last the unknown-name text.
TEST_F(TextKeysTest, DisplayNamesFromTheMaps) {
  m_pManager->SetPersonNameMap(&m_persons);
  Text(2, u"Unknown person", "LOCALTEXT_Irda_UNKNOWN_NAME");
  Text(3, u"Aldo");
  Text(4, u"Brask");
  Text(5, u"Sir Aldo of Brask");
  Text(6, u"Alduin");
  m_persons.SetAt("P_Aldo", 3);
  m_persons.SetAt("F_Brask", 4);
  m_persons.SetAt("Full_Aldo", 5);
  m_persons.SetAt("100010", 6);  // a numeric name text key (campaign 0 in this build)
  CCampaignData campaign(7);
  CLentToCampaign lent(campaign);

  // The tag found in the map: its text.
  NamedPerson aldo("Full_Aldo", "P_Aldo", "F_Brask");
  EXPECT_EQ(DisplayName("Full_Aldo", aldo), u"Sir Aldo of Brask");
  EXPECT_EQ(NewLog(), "");

  // A generic person: the name key is missing, the parts compose.
  g_nLogThreshold = 99;
  NamedPerson gen("Gen_1", "P_Aldo", "F_Brask");
  EXPECT_EQ(DisplayName("Gen_1", gen), u"Aldo Brask");
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Gen_1 not found!\n");
  // Joined without the blank when texts are cut at any character.
  g_dwGameFlags |= GAMEFLAG_CHAR_WRAP;
  EXPECT_EQ(DisplayName("Gen_1", gen), u"AldoBrask");
  g_dwGameFlags &= ~GAMEFLAG_CHAR_WRAP;
  // Cut to the caller's buffer.
  EXPECT_EQ(DisplayName("Gen_1", gen, 7), u"Aldo B");

  // Personal part only, no trailing blank.
  NamedPerson noFamily("Gen_2", "P_Aldo", "F_None");
  EXPECT_EQ(DisplayName("Gen_2", noFamily), u"Aldo");
  // Personal name missing: its numeric name text key stands in.
  NamedPerson numeric("Gen_3", "P_None", "F_Brask");
  // ID 100 builds the key 100010, which the map sends to block 6. ID 101 further down builds
  // 101010, which is not in the map.
  numeric.m_nID = 100;
  numeric.m_pCampaignData = &campaign;
  EXPECT_EQ(DisplayName("Gen_3", numeric), u"Alduin Brask");
  // ... and when that is missing too, only the family part counts.
  numeric.m_nID = 101;
  EXPECT_EQ(DisplayName("Gen_3", numeric), u"Brask");
  // Nothing found: the unknown-name text.
  NamedPerson nobody("Gen_4", "P_None", "F_None");
  EXPECT_EQ(DisplayName("Gen_4", nobody), u"Unknown person");
  // Drops the warnings of the lookups above, so that the next check sees only its own.
  NewLog();
  // A tag that is not the person's name key and not in the map: the unknown-name text.
  EXPECT_EQ(DisplayName("Other", gen), u"Unknown person");
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Other not found!\n");

  // Historical persons take the tag's block directly (block 0 when it is missing).
  Text(0, u"block zero");
  NamedPerson hist("Gen_5", "P_Aldo", "F_Brask");
  // The flag also turns off composing: Gen_5 gives block zero although both of its parts are in
  // the map.
  hist.m_bHistorical = true;
  EXPECT_EQ(DisplayName("Full_Aldo", hist), u"Sir Aldo of Brask");
  EXPECT_EQ(DisplayName("Gen_5", hist), u"block zero");
}

// No person map is attached here, so tags are resolved through the lookup file. Full_Aldo shows
// the difference between variants: the file maps it to block 5, yet Irda composes "Aldo Brask"
// from the parts when it is the person's own name key.
TEST_F(TextKeysTest, DisplayNamesFromTheFileBeforeTheMapsAreAttached) {
  Text(2, u"Unknown", "LOCALTEXT_Irda_UNKNOWN_NAME");
  Text(3, u"Aldo");
  Text(4, u"Brask");
  Text(5, u"Sir Aldo of Brask");
  Text(6, u"Lieutenant Ro");
  // A version line comes first, then sections of tag and block number on alternate lines. The data
  // covers three rules: tags match regardless of case, a second section is read too, and the first
  // entry wins, so P_Aldo means block 3 and not 9.
  const std::string lookup =
      "1\n---- PERSON NAME SECTION BEGINS ----\n"
      "p_aldo\n3\nFull_Aldo\n5\nLieutenant\n6\n"
      "---- PERSON NAME SECTION ENDS ----\n"
      "---- PERSON NAME SECTION BEGINS ----\n"
      "F_BRASK\n4\nP_Aldo\n9\n"
      "---- PERSON NAME SECTION ENDS ----\n";
  NamedPerson aldo("Full_Aldo", "P_Aldo", "F_Brask");
  NamedPerson gen("Gen_1", "P_Aldo", "F_Brask");
  // Neither part is in the file, so this name can come only from looking up the full tag. That is
  // what separates the Pemra row from the Irda one.
  NamedPerson lieutenant("Lieutenant", "P_None", "F_None");

  struct Case {
    EGameVariant variant;
    const char* tag;
    const CPerson* person;
    std::u16string name;
  } cases[] = {
      // Ulvo: the tag alone.
      {EGameVariant::Ulvo, "full_aldo", &aldo, u"Sir Aldo of Brask"},
      {EGameVariant::Ulvo, "Gen_1", &gen, u"Unknown"},
      // Others: a tag that is not the name key is looked up; the name key composes.
      {EGameVariant::Brask, "Full_Aldo", &gen, u"Sir Aldo of Brask"},
      {EGameVariant::Brask, "Nobody", &gen, u"Unknown"},
      {EGameVariant::Brask, "Gen_1", &gen, u"Aldo Brask"},      // first entries of both keys
      {EGameVariant::Irda, "Full_Aldo", &aldo, u"Aldo Brask"},  // the name key is not looked up
      // "Lieutenant" is looked up first in Brask, Pemra and Ozul.
      {EGameVariant::Pemra, "Lieutenant", &lieutenant, u"Lieutenant Ro"},
      {EGameVariant::Irda, "Lieutenant", &lieutenant, u"Unknown"},
  };
  for (const Case& c : cases) {
    SetVariant(c.variant);
    WriteLookup(lookup);  // in the variant's own folder
    EXPECT_EQ(DisplayName(c.tag, *c.person), c.name) << c.tag;
  }
  SetVariant(EGameVariant::Irda);
  WriteLookup(lookup);
  g_dwGameFlags |= GAMEFLAG_CHAR_WRAP;  // looks the name key up first
  // The same tag and person gave "Aldo Brask" in the Irda row of the table; only the flag differs.
  EXPECT_EQ(DisplayName("Full_Aldo", aldo), u"Sir Aldo of Brask");
  EXPECT_EQ(NewLog(), "");

  // The entry is valid and the flag is still set, so the name would be found if the version line
  // were 1. With 3 the table is not used, and the unknown-name text and a log message result.
  WriteLookup(
      "3\n---- PERSON NAME SECTION BEGINS ----\nFull_Aldo\n5\n---- PERSON NAME SECTION ENDS "
      "----\n");
  EXPECT_EQ(DisplayName("Full_Aldo", aldo), u"Unknown");
  EXPECT_EQ(NewLog(), "unknown state to mgl lookup file version number..\n");
}
