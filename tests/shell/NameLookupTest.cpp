#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/strings/MyString.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "support/RecordBytes.h"
#include "support/ShellTestSupport.h"

namespace {

// Writes a file at a game path, creating its folder.
void WriteGameFile(const char* pszGamePath, const std::string& bytes) {
  std::string real = plat::ResolvePath(pszGamePath);
  size_t slash = real.rfind('/');
  if (slash != std::string::npos) {
    EXPECT_TRUE(plat::CreateDirectories(real.substr(0, slash).c_str()));
  }
  CFileStream fs;
  ASSERT_TRUE(fs.Open(pszGamePath, "wb"));
  ASSERT_TRUE(fs.Write(bytes.data(), bytes.size()));
}

// A lookup file with every kind of section; letter case of section lines and keys varies, lines
// end in CR LF in places, and blank lines and blanks stand between entries.
const char kLookup[] =
    "1\n"
    "text outside any section\n"
    "---- NATION NAME SECTION BEGINS ----\n"
    "Velmaria\n  11\n\n\n"
    "Oskan Clans\n12\n"
    "---- NATION NAME SECTION ENDS ----\n"
    "---- Person Name Section Begins ----\r\n"
    "Aldo Brask\r\n101\r\n"
    "Velmaria\n102\n"
    "Aldo\n103\n"
    "---- PERSON NAME SECTION ENDS ----\n"
    "---- CITY NAME SECTION BEGINS ----\n"
    "Port Ilen\n201\n"
    "---- CITY NAME SECTION ENDS ----\n"
    "---- SPECIALITEM NAME SECTION BEGINS ----\n"
    "Golden Bell\n3\n"
    "---- SPECIALITEM NAME SECTION ENDS ----\n"
    "---- PERSON NAME SECTION BEGINS ----\n"
    "ALDO BRASK\n111\n"
    "Broken entry\nnot a number\n104\n"
    "Mira\n112\n"
    "---- PERSON NAME SECTION ENDS ----\n"
    "---- EVENT MESSAGE SECTION BEGINS ----\n"
    "---- MAIN MESSSAGE SECTION BEGINS ----\n"
    "40\n5\n"
    "41\n6\n"
    "---- MAIN MESSSAGE SECTION ENDS ----\n"
    "---- OPT3 TEXT SECTION BEGINS ----\n"
    "6\n7\n"
    "---- OPT3 TEXT SECTION ENDS ----\n"
    "---- MANATORY ACTION MESSSAGE SECTION BEGINS ----\n"
    "50\n10\n"
    "---- MANATORY ACTION MESSSAGE SECTION ENDS ----\n"
    "---- OPT3 TEXT SECTION BEGINS ----\n"
    "77\n8\n"
    "78\n99999\n"
    "---- OPT3 TEXT SECTION ENDS ----\n";

class NameLookupTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    m_pManager = std::make_unique<CLocalTextManager>(16);
    for (int i = 0; i < 16; ++i)
      m_pManager->GetTextBlock(i)->SetText((u"text " + std::u16string(1, u'A' + i)).c_str());
    m_pManager->GetTextBlock(9)->m_pszText.reset();  // a block without text
    g_pLocalTextManager = m_pManager.get();
  }
  void WriteLookup(const std::string& text) {
    WriteGameFile(FILE_GetFileName(NAME_LOOKUP_FILE_ID).c_str(), text);
  }

  // Builds the four name maps and the text-definition map and attaches them, as start-up does.
  void AttachMaps() {
    GAME_ReadTextDefs(&m_defs);
    GAME_BuildCityNameMap(&m_city);
    GAME_BuildNationNameMap(&m_nation);
    GAME_BuildPersonNameMap(&m_person);
    GAME_BuildSpecialItemNameMap(&m_item);
    m_pManager->SetTextDefsMap(&m_defs);
    m_pManager->SetCityNameMap(&m_city);
    m_pManager->SetNationNameMap(&m_nation);
    m_pManager->SetPersonNameMap(&m_person);
    m_pManager->SetSpecialItemNameMap(&m_item);
  }

  std::unique_ptr<CLocalTextManager> m_pManager;
  ScopedValue<CLocalTextManager*> m_textManager{g_pLocalTextManager};  // put back first
  CStrToIntMap m_defs, m_city, m_nation, m_person, m_item;
};

}  // namespace

TEST_F(NameLookupTest, BuildersReadEverySectionOfTheirKind) {
  WriteLookup(kLookup);
  AttachMaps();
  EXPECT_EQ(m_nation.m_mapValues,
            (std::map<std::string, int32_t>{{"Velmaria", 11}, {"Oskan Clans", 12}}));
  EXPECT_EQ(m_city.m_mapValues, (std::map<std::string, int32_t>{{"Port Ilen", 201}}));
  EXPECT_EQ(m_item.m_mapValues, (std::map<std::string, int32_t>{{"Golden Bell", 3}}));
  // Both person sections; keys keep their case in the map (two entries for Aldo Brask), the
  // broken entry is skipped and its index line read as the next key.
  EXPECT_EQ(m_person.m_mapValues, (std::map<std::string, int32_t>{{"Aldo Brask", 101},
                                                                  {"Velmaria", 102},
                                                                  {"Aldo", 103},
                                                                  {"ALDO BRASK", 111},
                                                                  {"not a number", 104},
                                                                  {"Mira", 112}}));
  EXPECT_EQ(NewLog(), "");
}

TEST_F(NameLookupTest, ALaterEntryOverwritesInTheMapWhileTheScanFindsTheFirst) {
  WriteLookup(
      "1\n---- PERSON NAME SECTION BEGINS ----\nMira\n4\n---- PERSON NAME SECTION ENDS ----\n"
      "---- PERSON NAME SECTION BEGINS ----\nMira\n5\n---- PERSON NAME SECTION ENDS ----\n");
  GAME_BuildPersonNameMap(&m_person);
  int32_t v = 0;
  EXPECT_TRUE(m_person.Lookup("Mira", v));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(GAME_GetNameTextId("mira"), 4);  // no maps attached: the file, case ignored
}

TEST_F(NameLookupTest, FileScansWithoutMaps) {
  WriteLookup(kLookup);
  EXPECT_EQ(GAME_GetNameTextId("velmaria"), 11);     // nation sections first
  EXPECT_EQ(GAME_GetNameTextId("Aldo Brask"), 101);  // the first person entry
  EXPECT_EQ(GAME_GetNameTextId("Nobody"), NAME_TEXT_NOT_FOUND);
  EXPECT_EQ(GAME_GetNameTextId("Port Ilen"), NAME_TEXT_NOT_FOUND);  // a city is no name
  EXPECT_EQ(GAME_GetSpecialItemNameTextId("golden bell"), m_pManager->GetTextBlock(3));
  EXPECT_EQ(GAME_GetSpecialItemNameTextId("Silver Bell"), nullptr);
  EXPECT_EQ(GAME_GetCityDisplayName("PORT ILEN"), 201);
  EXPECT_EQ(NewLog(), "");

  // An unknown city: the log names it and the answer is the unknown-castle text's index.
  m_defs.SetAt("LOCALTEXT_Irda_CASTLENAME_UNKNOWN", 14);
  m_pManager->SetTextDefsMap(&m_defs);
  EXPECT_EQ(GAME_GetCityDisplayName(CMyString("Atlantis")), 14);
  EXPECT_EQ(NewLog(), "city name Atlantis not found..\n");
}

TEST_F(NameLookupTest, MapsAttachedAreAskedInsteadOfTheFile) {
  WriteLookup(kLookup);
  AttachMaps();
  g_nLogThreshold = 99;
  NewLog();
  EXPECT_EQ(GAME_GetNameTextId("Velmaria"), 11);
  EXPECT_EQ(NewLog(), "");
  // A person's name first misses the nation map (with the text manager's warning).
  EXPECT_EQ(GAME_GetNameTextId("Mira"), 112);
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Mira not found!\n");
  // Maps compare exactly: another letter case misses both.
  EXPECT_EQ(GAME_GetNameTextId("mira"), 0);
  EXPECT_EQ(NewLog(),
            "Warning: Text Block with tag mira not found!\n"
            "Warning: Text Block with tag mira not found!\n");
  EXPECT_EQ(GAME_GetSpecialItemNameTextId("Golden Bell"), m_pManager->GetTextBlock(3));
  EXPECT_EQ(GAME_GetSpecialItemNameTextId("Silver Bell"), m_pManager->GetTextBlock(0));
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Silver Bell not found!\n");
  EXPECT_EQ(GAME_GetCityDisplayName("Port Ilen"), 201);
  EXPECT_EQ(GAME_GetCityDisplayName("Atlantis"), 0);
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Atlantis not found!\n");
  // Once attached, the maps answer even when the file is gone.
  plat::DeleteFile(FILE_GetFileName(NAME_LOOKUP_FILE_ID).c_str());
  EXPECT_EQ(GAME_GetCityDisplayName("Port Ilen"), 201);
}

TEST_F(NameLookupTest, AnotherVersionOrNoFileGivesTheNotFoundResults) {
  m_defs.SetAt("LOCALTEXT_Irda_CASTLENAME_UNKNOWN", 13);
  m_pManager->SetTextDefsMap(&m_defs);
  const std::string body = std::string(kLookup).substr(2);
  for (const char* version : {"2\n", "0\n", "-1\n"}) {
    WriteLookup(version + body);
    GAME_BuildPersonNameMap(&m_person);
    GAME_BuildNationNameMap(&m_nation);
    EXPECT_TRUE(m_person.m_mapValues.empty());
    EXPECT_TRUE(m_nation.m_mapValues.empty());
    EXPECT_EQ(GAME_GetNameTextId("Velmaria"), NAME_TEXT_NOT_FOUND);
    EXPECT_EQ(GAME_GetSpecialItemNameTextId("Golden Bell"), nullptr);
    EXPECT_EQ(GAME_GetCityDisplayName("Port Ilen"), 13);
    EXPECT_EQ(std::u16string(GAME_GetEventMessageText(0, 40)), u"Unknown");
    const std::string line = "unknown state to mgl lookup file version number..\n";
    EXPECT_EQ(NewLog(),
              line + line + line + line + line + "unknown mgl lookup file version number..\n");
  }
  // A first line that is no number counts as version 1 (and is then read as an ordinary line).
  WriteLookup(
      "version one\n---- CITY NAME SECTION BEGINS ----\nPort Ilen\n201\n---- CITY NAME SECTION "
      "ENDS ----\n");
  EXPECT_EQ(GAME_GetCityDisplayName("Port Ilen"), 201);

  plat::DeleteFile(FILE_GetFileName(NAME_LOOKUP_FILE_ID).c_str());
  GAME_BuildCityNameMap(&m_city);
  EXPECT_TRUE(m_city.m_mapValues.empty());
  EXPECT_EQ(GAME_GetNameTextId("Velmaria"), NAME_TEXT_NOT_FOUND);
  EXPECT_EQ(GAME_GetSpecialItemNameTextId("Golden Bell"), nullptr);
  EXPECT_EQ(GAME_GetCityDisplayName("Port Ilen"), 13);
  EXPECT_EQ(std::u16string(GAME_GetEventMessageText(0, 40)), u"Unknown");
  EXPECT_EQ(NewLog(), "city name Port Ilen not found..\n");
}

TEST_F(NameLookupTest, EventMessagesBySubSectionKind) {
  WriteLookup(kLookup);
  struct Case {
    int kind;
    int32_t event;
    std::u16string text;
  } cases[] = {
      {0, 40, u"text F"},   {0, 41, u"text G"},  {3, 6, u"text H"},
      {3, 77, u"text I"},                         // a later sub-section of the same kind
      {7, 50, u"text K"},   {3, 40, u"Unknown"},  // only in the main messages
      {0, 5, u"Unknown"},                         // an index is no event number
      {0, 6, u"Unknown"},   {1, 40, u"Unknown"}, {8, 40, u"Unknown"},
      {-1, 40, u"Unknown"}, {3, 78, u""},  // index out of range: no block
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(GAME_GetEventMessageText(c.kind, c.event)), c.text)
        << c.kind << "/" << c.event;
  WriteLookup(
      "1\n---- EVENT MESSAGE SECTION BEGINS ----\n---- MAIN MESSSAGE SECTION BEGINS ----\n"
      "\n 12 \n9\n");
  EXPECT_EQ(std::u16string(GAME_GetEventMessageText(0, 12)), u"");  // a block without text
  // Sub-sections outside the event-message section do not count.
  WriteLookup("1\n---- MAIN MESSSAGE SECTION BEGINS ----\n40\n5\n");
  EXPECT_EQ(std::u16string(GAME_GetEventMessageText(0, 40)), u"Unknown");
  EXPECT_EQ(NewLog(), "");
}

TEST_F(NameLookupTest, TextDefinitionMapReadsUpToTheFirstCutEntry) {
  EXPECT_EQ(GAME_GetTextDefsFileName(), "Brask\\data\\cmn\\cmn_data_EnglishTextDefs.map");
  std::string whole = Ints({3}) + "LOCALTEXT_STD_A" + std::string(1, '\0') + Ints({7}) +
                      "LOCALTEXT_STD_B" + std::string(1, '\0') + Ints({8});
  WriteGameFile(GAME_GetTextDefsFileName().c_str(),
                whole + "LOCALTEXT_STD_C" + std::string(1, '\0') + Ints({9}));
  GAME_ReadTextDefs(&m_defs);
  EXPECT_EQ(m_defs.m_mapValues,
            (std::map<std::string, int32_t>{
                {"LOCALTEXT_STD_A", 7}, {"LOCALTEXT_STD_B", 8}, {"LOCALTEXT_STD_C", 9}}));

  struct Case {
    std::string bytes;
    size_t entries;
  } cases[] = {
      {whole + "LOCALTEXT_STD_C" + std::string(1, '\0') + "\x09", 2},              // value cut
      {whole + "LOCALTEXT_STD_C", 2},                                              // tag cut
      {Ints({1000000000}) + "X" + std::string(1, '\0') + Ints({1}), 1},            // huge count
      {Ints({-4}) + "X" + std::string(1, '\0') + Ints({1}), 0},                    // negative count
      {Ints({1}) + std::string(2000, 'x') + std::string(1, '\0') + Ints({1}), 0},  // over-long tag
      {"\x01\x00", 0},                                                             // cut count
  };
  for (const Case& c : cases) {
    CStrToIntMap map;
    WriteGameFile(GAME_GetTextDefsFileName().c_str(), c.bytes);
    GAME_ReadTextDefs(&map);
    EXPECT_EQ(map.m_mapValues.size(), c.entries);
  }
  plat::DeleteFile(GAME_GetTextDefsFileName().c_str());
  CStrToIntMap none;
  GAME_ReadTextDefs(&none);
  EXPECT_TRUE(none.m_mapValues.empty());
  EXPECT_EQ(NewLog(), "");
}
