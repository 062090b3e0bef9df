// The screen check over the shared sample set, as scripts/test.sh runs it for every variant: the
// build's landed screens open, come to rest and show nothing cut off or piled up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screens/ScreenSession.h"
#include "support/SampleSet.h"

TEST(ScreenSessionTest, TheBuildsScreensOfTheSampleSetShowWithoutFindings) {
  const std::filesystem::path before = std::filesystem::current_path();
  {
    screens::CScreenSession session;
    std::string error;
    ASSERT_TRUE(session.Start(SharedSampleSetDir(), "", &error)) << error;
    std::vector<screens::SScreenResult> results;
    ASSERT_TRUE(session.RunVariant(EGameVariant::Brask, "", {}, &results, &error)) << error;
    std::vector<std::string> notShown;
    for (const screens::SScreenResult& r : results) {
      if (!r.shown) notShown.push_back(r.name);
      for (const std::string& line : r.findings) ADD_FAILURE() << line;
    }
    // The build's table names no picture for these two.
    EXPECT_EQ(notShown, (std::vector<std::string>{"Brask small menu", "Brask dual screen"}));
  }
  EXPECT_EQ(std::filesystem::current_path(), before) << "the session leaves its scratch folder";
}
