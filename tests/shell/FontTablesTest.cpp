/*
 * Checks the shell's font and colour tables: names registered in a text manager, colour words by
 * index, and each font's picture and look-up paths. The registering functions fill the objects
 * behind g_pLocalTextManager and g_FontManager, so a test prepares that global, makes the call,
 * then reads the maps directly. The name and path tests both expect 31 entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "support/FontFixtures.h"
#include "support/ShellTestSupport.h"

namespace {

class FontTablesTest : public ShellTest {
 protected:
  ScopedFontManager m_fonts;
};

}  // namespace

TEST_F(FontTablesTest, FontNamesAreRegisteredWithTheirIds) {
  GAME_RegisterFontNames();  // no text manager yet: nothing happens

  // Declared ahead of textManager, so it is destroyed after it; the global holds its address in
  // between.
  CLocalTextManager manager(4);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  GAME_RegisterFontNames();
  EXPECT_EQ(manager.m_FontNameMap.m_mapValues.size(), 31u);
  const struct {
    const char16_t* name;
    int32_t id;
  } cases[] = {
      {u"Default", 0},           {u"MenuUp", 1},        {u"ExitTitle", 5},
      {u"CMenuOKCancel", 9},     {u"Tooltip", 20},      {u"New_FontDef", 22},
      {u"MultiplayChatRed", 25}, {u"DialogText11", 27}, {u"BookAntiqua_italic", 28},
      {u"CmpgnEnd", 29},         {u"Portrait", 30},
  };
  for (const auto& c : cases) {
    // Real ids start at 0, so -1 exposes a Lookup that returns true without writing the id.
    int32_t id = -1;
    EXPECT_TRUE(manager.m_FontNameMap.Lookup(c.name, id));
    EXPECT_EQ(id, c.id);
  }
  int32_t id = -1;
  EXPECT_FALSE(manager.m_FontNameMap.Lookup(u"default", id)) << "names are case-sensitive";
}

TEST_F(FontTablesTest, NationColourWords) {
  const struct {
    int colour;
    const char* word;
  } cases[] = {
      {0, "red"},        {3, "green_cyan"}, {5, "purple"}, {12, "army_green"},
      {14, "rusty_red"}, {17, "pale_blue"}, {18, ""},      {-1, ""},
  };
  // Indexes 18 and -1 lie just outside the named colours and must give an empty string, since
  // EXPECT_STREQ fails on null against "".
  for (const auto& c : cases) EXPECT_STREQ(GAME_GetColourFileName(c.colour), c.word) << c.colour;
}

TEST_F(FontTablesTest, EveryFontIsRegisteredWithItsPictureAndLookUpFile) {
  const struct {
    EGameVariant variant;
    const char* folder;
  } variants[] = {{EGameVariant::Brask, "Brask\\"}, {EGameVariant::Irda, ""}};
  for (const auto& v : variants) {
    SetVariant(v.variant);
    // Without this, the first variant's 31 entries would satisfy the size checks of the second
    // pass even if nothing were registered.
    g_FontManager.RemoveAllFontFiles();
    GAME_LoadFonts();
    ASSERT_EQ(g_FontManager.m_mapImageFiles.m_mapValues.size(), 31u);
    ASSERT_EQ(g_FontManager.m_mapLookUpFiles.m_mapValues.size(), 31u);
    for (int32_t i = 0; i < GAME_NUM_FONTS; ++i) {
      // Narrows each char16_t to one char, which keeps the name intact only while it is plain
      // ASCII.
      const std::string name(
          g_aszFontNames[i],
          g_aszFontNames[i] + std::char_traits<char16_t>::length(g_aszFontNames[i]));
      EXPECT_EQ(g_FontManager.m_mapImageFiles.m_mapValues[i],
                std::string(v.folder) + "images\\cmn\\fonts\\cmn_anim_EnglishFont" + name + ".bmp");
      EXPECT_EQ(g_FontManager.m_mapLookUpFiles.m_mapValues[i],
                std::string(v.folder) + "data\\cmn\\fonts\\cmn_data_EnglishFont" + name + ".luf");
    }
  }
  EXPECT_EQ(NewLog(), "");
}
