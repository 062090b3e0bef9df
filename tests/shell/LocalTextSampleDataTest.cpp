#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "battle/DDModeBattle3D.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "nations/EventRecord.h"
#include "platform/CodePage.h"
#include "sampledata/EventFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

class LocalTextSampleDataTest : public ShellTest {
 protected:
  // The sample tables hold byte strings while text blocks hold UTF-16, so expected texts pass
  // through here before they are compared.
  std::u16string Wide(const std::string& s) { return plat::AnsiToWide(s); }
};

}  // namespace

TEST(LocalTextSampleKeysTest, KeysReadAsEnglish) {
  // The prefix and the parts for variant and screen drop out; the words left are joined with
  // blanks and only the first letter stays a capital. So LOCALTEXT_Pemra_PALACE_RANK_10_TITLE_NAME
  // loses three parts and gives "Rank 10 title name".
  struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"LOCALTEXT_STD_MAINMENU_CREDITS", "Credits"},
      {"LOCALTEXT_Irda_BACKGROUND_MASTER_SWORDSMAN", "Master swordsman"},
      {"LOCALTEXT_Pemra_PALACE_RANK_10_TITLE_NAME", "Rank 10 title name"},
      {"LOCALTEXT_MAINMENU_EXIT", "Exit"},
      {"LOCALTEXT_CMN_OK", "Ok"},
      {"LOCALTEXT_Irda_CASTLENAME_UNKNOWN", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(sampledata::RenderTextKey(c.key), c.text) << c.key;

  // Every key once, and never on a fixed index: a later row would silently take a screen's block.
  std::set<std::string> keys;
  for (const auto& k : sampledata::kTextKeys) EXPECT_TRUE(keys.insert(k.key).second) << k.key;
}

// The person dialog's statistics and troop pages show these labels beside their numbers: a text
// made of the key's words ("Info stats label battles linf") tells the player nothing.
TEST(LocalTextSampleKeysTest, ThePersonDialogsLabelsHaveWords) {
  const char* const labels[] = {
      "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_LINF",
      "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_HINF",
      "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_ARCHER",
      "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_CAVALRY",
      "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_RIFLE",
      "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_LIGHT_INF",
      "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_HEAVY_INF",
      "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_ARCHERS",
      "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_CAVALRY",
      "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_RIFLE",
      "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_LINF",
      "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_HINF",
      "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_ARCHER",
      "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_CAVALRY",
      "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_DESCRIPTION_RIFLE",
  };
  for (const char* label : labels) {
    const auto it = std::find_if(sampledata::kTextKeys.begin(), sampledata::kTextKeys.end(),
                                 [&](const sampledata::TextKey& k) { return std::string(k.key) == label; });
    // Must be an ASSERT: the next line dereferences the iterator, which is not allowed for end().
    ASSERT_NE(it, sampledata::kTextKeys.end()) << label;
    // A label passes when its text differs from the one derived from its key, so a label without
    // wording of its own fails here.
    EXPECT_NE(sampledata::TextOfKey(*it), sampledata::RenderTextKey(label)) << label;
  }
}

TEST_F(LocalTextSampleDataTest, TheGameReadsTheFilesWithoutAnError) {
  std::string error;
  g_dwGameFlags = 0;
  ASSERT_TRUE(sampledata::WriteLocalTextFiles(m_dir.Path(), &error)) << error;
  EXPECT_EQ(g_dwGameFlags, 0u) << "the flags are put back";
  GAME_SetBuildGameFlags();
  g_nLogThreshold = 25;  // everything the readers may say
  NewLog();

  // Start-up's order: the maps, then the text file.
  CStrToIntMap defs, city, nation, person, item;
  GAME_ReadTextDefs(&defs);
  GAME_BuildCityNameMap(&city);
  GAME_BuildNationNameMap(&nation);
  GAME_BuildPersonNameMap(&person);
  GAME_BuildSpecialItemNameMap(&item);
  CLocalTextManager manager(sampledata::kLocalTextBlocks);
  manager.m_FontNameMap.SetAt(u"Default", 0);
  manager.SetTextDefsMap(&defs);
  manager.SetCityNameMap(&city);
  manager.SetNationNameMap(&nation);
  manager.SetPersonNameMap(&person);
  manager.SetSpecialItemNameMap(&item);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  manager.Read(FILE_GetFileName(10009).c_str(), 0);
  g_nLogThreshold = 75;  // past the file-name trace lines
  NewLog();

  EXPECT_EQ(defs.m_mapValues.size(),
            sampledata::kTextKeys.size() + sampledata::kPinnedTextKeys.size());
  for (const auto& k : sampledata::kPinnedTextKeys) EXPECT_EQ(manager.FindByTag(k.key), k.index);
  const std::set<int32_t> fixed(sampledata::kFixedTextIndices.begin(),
                                sampledata::kFixedTextIndices.end());
  for (const auto& k : sampledata::kTextKeys) {
    int32_t index = manager.FindByTag(k.key);
    EXPECT_GT(index, 0) << k.key;
    EXPECT_EQ(fixed.count(index), 0u) << k.key;
    CTextBlock* block = manager.GetTextBlockByTag(k.key);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::u16string(block->GetText()), Wide(sampledata::TextOfKey(k))) << k.key;
    EXPECT_EQ(std::u16string(block->GetTag()), Wide(k.key));
    EXPECT_EQ(block->m_nFontID, 0);
  }
  // Every index of the range resolves; those nobody named show their number.
  for (int32_t i = 0; i < sampledata::kLocalTextBlocks; ++i)
    EXPECT_GT(manager.GetTextBlock(i)->GetTextLength(), 0) << i;
  for (int32_t i : {0, 8230, 8317})
    EXPECT_EQ(std::u16string(manager.GetTextBlock(i)->GetText()), Wide("#" + std::to_string(i)));
  // An unknown name and the medal notice, which screens fetch by their numbers, read as words.
  EXPECT_EQ(std::u16string(manager.GetTextBlock(NAME_TEXT_NOT_FOUND)->GetText()), u"Unknown");
  EXPECT_NE(manager.GetTextBlock(2704)->GetText()[0], u'#');
  // What the battle's talk bubbles say: words, never a block's number.
  for (int32_t nPopup = 0; nPopup <= 78; ++nPopup) {
    int32_t nText = -1;
    const char* pszEmotion = nullptr;
    if (CDDModeBattle3D::GetPopupText(nPopup, nText, pszEmotion) != POPUP_KIND_TEXT) continue;
    EXPECT_NE(manager.GetTextBlock(nText)->GetText()[0], u'#') << "pop-up " << nPopup << ", text " << nText;
  }

  // The names, through the maps and through the file.
  int32_t lieutenant = GAME_GetNameTextId("Lieutenant");
  EXPECT_EQ(std::u16string(manager.GetTextBlock(lieutenant)->GetText()), u"Lieutenant");
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Lieutenant not found!\n");  // not a nation
  manager.SetNationNameMap(nullptr);
  EXPECT_EQ(GAME_GetNameTextId("LIEUTENANT"), lieutenant);
  // The event texts, always through the file: the sample event's message, and "Unknown" for the
  // third option it does not have.
  CEventRecord events;
  sampledata::FillSampleEventDatabase(events);
  const CEventDefinition* pOffer = events.m_listDefinitions.FindByID(1);
  ASSERT_NE(pOffer, nullptr);
  EXPECT_EQ(std::u16string(GAME_GetEventMessageText(0, 1)),
            Wide(pOffer->m_strMainMessage.GetString()));
  EXPECT_EQ(std::u16string(GAME_GetEventMessageText(3, 1)), u"Unknown");
  EXPECT_EQ(NewLog(), "");

  // The section lines as the game's data spells them.
  std::string lookup = m_dir.ReadAll("Brask/data/cmn/cmn_data_mgl_lookup.txt");
  for (const char* line :
       {"---- SPECIALITEM NAME SECTION BEGINS ----\n", "---- MAIN MESSSAGE SECTION ENDS ----\n",
        "---- OPT2 RESULT MESS SECTION BEGINS ----\n", "---- OPT3 RESULT MESS ENDS ----\n",
        "---- MANATORY ACTION MESSSAGE SECTION BEGINS ----\n"})
    EXPECT_NE(lookup.find(line), std::string::npos) << line;
  EXPECT_EQ(lookup.rfind("1\n", 0), 0u);
}

TEST_F(LocalTextSampleDataTest, TheWholeSetHoldsTheTextFiles) {
  CopySampleSet(m_dir.Path());
  EXPECT_FALSE(m_dir.ReadAll("Brask/data/cmn/fonts/cmn_data_EnglishTextDefs.txt").empty());
  EXPECT_FALSE(m_dir.ReadAll("Brask/data/cmn/cmn_data_EnglishTextDefs.map").empty());
  EXPECT_FALSE(m_dir.ReadAll("Brask/data/cmn/cmn_data_mgl_lookup.txt").empty());
}
