// The world map shows a queued event's message, option texts, results and mandatory-action
// message through the name lookup file's event sections, by the event's id; the texts stored in
// the event database only say which of them an event has. An event the lookup file does not list
// shows "Unknown" in their place.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/EventRecord.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"

namespace {

constexpr int32_t kLocalTextFileId = 10009;

class SampleEventTextsTest : public LogFileTest {
 protected:
  void SetUp() override { g_nLogThreshold = 75; }

  // The stored English text of each message kind of the definition (0 main message, 1..3 option
  // texts, 4..6 option results, 7 mandatory action); empty where the event has none.
  static std::vector<std::string> StoredTexts(const CEventDefinition& d) {
    std::vector<std::string> texts(8);
    texts[0] = d.m_strMainMessage.GetString();
    for (int n = 0; n < 3; ++n) {
      texts[static_cast<size_t>(1 + n)] = d.m_astrOptionTexts[n].GetString();
      texts[static_cast<size_t>(4 + n)] = d.m_astrOptionResults[n].GetString();
    }
    texts[7] = d.m_strMandatoryMessage.GetString();
    return texts;
  }

  // The running variant's copy of a file of the shared set, placed in the working folder where
  // the game looks for it.
  void CopyVariantFile(int32_t nFileId) {
    const std::string relative = FILE_GetFileName(nFileId);
    const std::filesystem::path from =
        plat::ResolvePath((SharedSampleSetDir() + "/" + relative).c_str());
    const std::filesystem::path to = plat::ResolvePath((m_dir.Path() + "/" + relative).c_str());
    ASSERT_TRUE(std::filesystem::is_regular_file(from)) << from;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace

TEST_F(SampleEventTextsTest, EverySampleEventShowsItsEnglishTextsInBraskAndUlvo) {
  CEventRecord record;
  const std::string database =
      plat::ResolvePath((SharedSampleSetDir() + "/" + EVENT_DATABASE_FILE).c_str());
  ASSERT_TRUE(record.ReadDatabaseFile(database.c_str())) << database;
  std::set<int32_t> ids;
  for (const CEventDefinition* d : record.m_listDefinitions.m_lstRecords) ids.insert(d->m_nID);
  ASSERT_TRUE(ids.count(1) && ids.count(2)) << "the merchant's offer and the storm at sea";
  // What the world map asks for: the merchant's offer has a message and two options, the storm
  // no option but a mandatory action.
  struct {
    int kind;
    int32_t event;
  } const shown[] = {{0, 1}, {1, 1}, {2, 1}, {4, 1}, {0, 2}, {7, 2}};

  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    SCOPED_TRACE(VariantName(v));
    ScopedGameFlags flags;
    GAME_SetBuildGameFlags();
    SetVariantFlag(v);
    // The lookup file, and the texts its entries point at.
    CopyVariantFile(NAME_LOOKUP_FILE_ID);
    CopyVariantFile(kLocalTextFileId);
    ASSERT_FALSE(HasFatalFailure());
    CLocalTextManager manager(sampledata::kLocalTextBlocks);
    manager.m_FontNameMap.SetAt(u"Default", 0);
    ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
    manager.Read(FILE_GetFileName(kLocalTextFileId).c_str(), 0);

    for (const auto& s : shown)
      EXPECT_NE(std::u16string(GAME_GetEventMessageText(s.kind, s.event)), u"Unknown")
          << "kind " << s.kind << " of event " << s.event;
    for (const CEventDefinition* d : record.m_listDefinitions.m_lstRecords) {
      const std::vector<std::string> texts = StoredTexts(*d);
      for (int kind = 0; kind < 8; ++kind) {
        const std::string& text = texts[static_cast<size_t>(kind)];
        if (text.empty()) continue;
        EXPECT_EQ(std::u16string(GAME_GetEventMessageText(kind, d->m_nID)), plat::AnsiToWide(text))
            << "kind " << kind << " of event " << d->m_nID;
      }
    }
  }
}
