// The screen check over the shared sample set, as scripts/test.sh runs it for every variant: the
// build's landed screens open, come to rest and show nothing cut off or piled up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screens/ScreenSession.h"
#include "support/SampleSet.h"

TEST(ScreenSessionTest, TheScreensOfTheSampleSetShowWithoutFindings) {
  // A variant and the screens it does not have: the build's table names no picture for the
  // small and dual menus, and the Irda menu has no number prompt. The Irda build keeps its files
  // in the top folders, beside the "data" folder that every variant reads.
  // The palaces of both have no covert, treaty nor technology page (Irda reaches its visit page,
  // which has no button, by Tab; Brask has none). Brask has no campaign load screen (its menu's
  // load dialog stands for it). The sample set begins no Irda campaign (no mission screen) and
  // holds none of Irda's battlefields (no deployment), and Irda has no debriefing at all. Ulvo
  // goes from mission to mission without a campaign map: its debriefing leads to the deployment
  // of the next mission's battle. Only the personnel information of Irda and Ulvo opens the
  // heads-cut table. In Irda the engagement slot's first turn asks the player nothing.
  struct SCase {
    EGameVariant variant;
    std::vector<std::string> notShown;
    std::vector<std::string> skipped;
  };
  const SCase cases[] = {
      {EGameVariant::Brask,
       {"Brask small menu", "Brask dual screen", "Brask heads-cut table", "Brask campaign load screen", "Brask palace covert page",
        "Brask palace treaty page", "Brask palace visit page", "Brask palace tech page"},
       {}},
      {EGameVariant::Irda,
       {"Irda number prompt", "Irda deployment", "Irda deployment of twelve generals a side", "Irda deployment pause menu",
        "Irda deployment options", "Irda debriefing", "Irda debriefing of an unnamed mission",
        "Irda mission", "Irda campaign map after a battle", "Irda engagement dialog", "Irda engagement result",
        "Irda palace tech page"},
       {}},
      {EGameVariant::Ulvo,
       {"Ulvo small menu", "Ulvo dual screen", "Ulvo deployment of twelve generals a side", "Ulvo campaign load screen",
        "Ulvo campaign map", "Ulvo campaign map after two turns", "Ulvo civil rewards", "Ulvo civil rewards of a large fund",
        "Ulvo campaign map of a loaded save", "Ulvo campaign map after a battle", "Ulvo army information panel",
        "Ulvo engagement dialog", "Ulvo engagement result", "Ulvo rifle notice", "Ulvo city panel", "Ulvo city panel raised by C",
        "Ulvo map pause menu", "Ulvo map save", "Ulvo map options",
        "Ulvo palace main page", "Ulvo palace marriage page", "Ulvo palace covert page", "Ulvo palace governor page",
        "Ulvo palace items page", "Ulvo palace treaty page", "Ulvo palace visit page", "Ulvo palace messenger page",
        "Ulvo palace ranking page", "Ulvo palace tech page", "Ulvo palace foreign page", "Ulvo persons list",
        "Ulvo persons list raised by A over the city panel"},
       {}},
  };
  const std::filesystem::path before = std::filesystem::current_path();
  {
    screens::CScreenSession session;
    std::string error;
    ASSERT_TRUE(session.Start(SharedSampleSetDir(), "", &error)) << error;
    for (const SCase& c : cases) {
      std::vector<screens::SScreenResult> results;
      ASSERT_TRUE(session.RunVariant(c.variant, "", c.skipped, &results, &error)) << error;
      std::vector<std::string> notShown;
      for (const screens::SScreenResult& r : results) {
        if (!r.shown) notShown.push_back(r.name);
        for (const std::string& line : r.findings) ADD_FAILURE() << line;
      }
      EXPECT_EQ(notShown, c.notShown);
    }
  }
  EXPECT_EQ(std::filesystem::current_path(), before) << "the session leaves its scratch folder";
}

// The campaign the save dialog wrote is loaded back by the load dialog: a campaign that cannot be
// read (the file cut short after the save) is an error line that names the file, no crash; one
// that reads whole shows the map of the loaded save. The saved and loaded castle panels and
// campaign figures are compared by the state itself (no finding in the whole run above).
TEST(ScreenSessionTest, ASaveCutShortAfterTheSaveIsAnErrorNamingItsFile) {
  screens::CScreenSession session;
  std::string error;
  ASSERT_TRUE(session.Start(SharedSampleSetDir(), "", &error)) << error;
  std::string cut;
  screens::SetAfterSaveHook([&](const std::string& path) {
    cut = path;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    ASSERT_FALSE(ec) << path;
    std::filesystem::resize_file(path, size / 3, ec);
    ASSERT_FALSE(ec) << path;
  });
  std::vector<screens::SScreenResult> results;
  const bool bRan = session.RunVariant(EGameVariant::Brask, "campaign map of a loaded save", {}, &results, &error);
  screens::SetAfterSaveHook({});
  ASSERT_TRUE(bRan) << error;
  ASSERT_EQ(results.size(), 1u);
  ASSERT_FALSE(cut.empty());
  EXPECT_FALSE(results[0].shown);
  ASSERT_EQ(results[0].findings.size(), 1u);
  const std::string file = cut.substr(cut.find_last_of('/') + 1);
  EXPECT_NE(results[0].findings[0].find("cannot be read"), std::string::npos) << results[0].findings[0];
  EXPECT_NE(results[0].findings[0].find(file), std::string::npos) << results[0].findings[0];
  // The data folder keeps its slots: the save went into a scratch copy.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(SharedSampleSetDir()) / "Brask" / "data" / "cmn" / "profile1" / file))
      << "the save was written into the data folder";
}
