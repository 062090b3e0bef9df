// The battle's orders are traced below the error level: the player's log (kept at the error
// level) must not fill with a line for every order a battle hands out and carries out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "battlesim/HeadlessBattle.h"
#include "foundation/io/Log.h"
#include "sampledata/ReplayFile.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

// The sample replay gives orders at frames 20, 40 and 60: the first falls into the frames played
// with the detail log, the others into those played with the log at the error level.
constexpr int kDetailFrames = 30;
constexpr int kOrderLogFrames = 100;

class OrderLogTest : public WorkDirTest {
 protected:
  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    SetVariantFlag(EGameVariant::Brask);  // the replay's battlefield is a Brask one
  }
  ScopedValue<decltype(g_dwGameFlags)> m_flags{g_dwGameFlags};

  // The log of the sample replay played headless: the first frames with the log at the detail
  // level, the rest at the error level.
  void ReplayLog(std::string* pDetail, std::string* pErrors) {
    ScopedLogFile log(LOG_DETAIL);
    battlesim::CHeadlessBattle tool;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strReplayFile = sampledata::kSampleReplayFile;
    std::string error;
    ASSERT_TRUE(tool.Load(options, &error)) << error;
    for (int f = 1; f <= kDetailFrames; ++f) tool.RunFrame();
    *pDetail = log.NewText();
    g_nLogThreshold = LOG_ERROR;
    for (int f = kDetailFrames + 1; f <= kOrderLogFrames; ++f) tool.RunFrame();
    *pErrors = log.NewText();
  }
};

// The lines of the text that name an order.
std::string LinesNamingAnOrder(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("order") != std::string::npos) out += line + "\n";
  }
  return out;
}

TEST_F(OrderLogTest, OrdersAreTracedInTheDetailLogAndNotAtTheErrorLevel) {
  std::string detail, errors;
  ReplayLog(&detail, &errors);
  detail = LinesNamingAnOrder(detail);
  EXPECT_NE(detail.find("process dispatched order"), std::string::npos)
      << "the replay's orders are carried out and traced:\n" << detail.substr(0, 1000);
  EXPECT_EQ(LinesNamingAnOrder(errors), "");
}

}  // namespace
