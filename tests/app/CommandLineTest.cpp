/*
 * Checks how the command line is turned into the first mode and the inter-mode record that mode
 * starts from, and then the ownership rule of that record. Parse collects the parser's raw outputs
 * into one owning value, which the tables of accepted lines use. The rejected lines call the
 * parser directly, because what matters there is the log and a record that stays null. The last
 * test replaces, detaches and destroys payloads while counting how many die.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "foundation/io/Log.h"
#include "multiplayer/MultiGameInfo.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {
struct Parsed {
  bool ok = false;
  int mode = -1;
  std::unique_ptr<CDDInterModeData> record;
};
// The outputs start as null and -1, so a value the parser leaves unset shows up in the checks. The
// record it returns belongs to the caller and is taken into the unique_ptr at once.
Parsed Parse(const char* line) {
  Parsed p;
  CDDInterModeData* record = nullptr;
  p.ok = GAME_ParseCommandLine(line, &record, &p.mode);
  p.record.reset(record);
  return p;
}
}  // namespace

TEST(CommandLineTest, LogoForEmptyOrWindowed) {
  // The text -win is found anywhere in the line, even inside x-window, and wins over -host and
  // -join wherever it stands.
  for (const char* line : {"", "-win", "-win -host 2300", "x-window", "-join 1.2.3.4 -win"}) {
    Parsed p = Parse(line);
    EXPECT_TRUE(p.ok) << line;
    EXPECT_EQ(p.mode, MODE_LOGO) << line;
    ASSERT_NE(p.record, nullptr);
    EXPECT_EQ(p.record->m_pData, nullptr);
  }
}

TEST(CommandLineTest, HostForms) {
  struct Case {
    const char* line;
    std::u16string name, port;
  } cases[] = {
      {"-host", u"", u""},
      {"-host 2300 -playersName \"Aki\"", u"Aki", u"2300"},
      {"-host 12345678901", u"", u"12345678"},  // 9 digits taken, 8 fit the conversion
      {"-host 23a0", u"", u"23"},
      {"-playersName \"Twelve_chars\" -host 1", u"Twelve_ch", u"1"},  // 10 taken, 9 fit the field
      {"-host 2300 -join 1.2.3.4", u"", u"2300"},                     // host is tested first
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.line);
    ASSERT_TRUE(p.ok) << c.line;
    EXPECT_EQ(p.mode, MODE_MCREATEGAME) << c.line;
    auto* info = dynamic_cast<CMultiCreateGameInfo*>(p.record->m_pData);
    ASSERT_NE(info, nullptr) << c.line;
    EXPECT_EQ(std::u16string(info->m_szPlayerName), c.name) << c.line;
    EXPECT_EQ(std::u16string(info->m_szPort), c.port) << c.line;
  }
}

TEST(CommandLineTest, JoinForms) {
  struct Case {
    const char* line;
    std::u16string address, port;
  } cases[] = {
      {"-join 1.2.3.4:2300", u"1.2.3.4", u"2300"},
      {"-join abc:2300", u"", u"2300"},
      {"-join 10.0.0.1", u"10.0.0.1", u""},
      {"-join 1.2x3.4:99", u"1.2", u"99"},
      {"-join 111.222.333.444.555.666:1", u"111.222.333.444.555", u"1"},
      {"-join", u"", u""},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.line);
    ASSERT_TRUE(p.ok) << c.line;
    EXPECT_EQ(p.mode, MODE_MCONN) << c.line;
    auto* info = dynamic_cast<CMultiConnectGameInfo*>(p.record->m_pData);
    ASSERT_NE(info, nullptr) << c.line;
    EXPECT_EQ(std::u16string(info->m_szHostIP), c.address) << c.line;
    EXPECT_EQ(std::u16string(info->m_szPort), c.port) << c.line;
  }
}

class CommandLineLogTest : public LogFileTest {};

TEST_F(CommandLineLogTest, InvalidLineIsLoggedWithUsageAndCut) {
  CDDInterModeData* record = nullptr;
  int mode = -1;
  EXPECT_FALSE(GAME_ParseCommandLine("-fullscreen", &record, &mode));
  EXPECT_EQ(record, nullptr);
  std::string log = Log();
  EXPECT_EQ(log, std::string("The cmd line '-fullscreen' is invalid.\n") + GAME_COMMAND_LINE_USAGE);

  std::string huge = "-" + std::string(5000, 'z');
  EXPECT_FALSE(GAME_ParseCommandLine(huge.c_str(), &record, &mode));
  // The line is cut to fit the log's buffer, with one place left for the terminating zero.
  EXPECT_EQ(Log().size(), static_cast<size_t>(LOG_LINE_BUFFER - 1));
}

TEST(InterModeDataTest, RecordOwnsItsPayload) {
  struct Probe : CDDInterModeDataObj {
    explicit Probe(int* deaths) : m_pDeaths(deaths) {}
    ~Probe() override { ++*m_pDeaths; }
    int* m_pDeaths;
  };
  // The first probe dies when it is replaced, the second with taken, which owns it after the
  // detach, and the third with the record. That makes three deaths, so none is lost or deleted
  // twice.
  int deaths = 0;
  {
    CDDInterModeData record;
    record.SetData(new Probe(&deaths));
    record.SetData(new Probe(&deaths));
    EXPECT_EQ(deaths, 1) << "replacing deletes the old payload";
    std::unique_ptr<CDDInterModeDataObj> taken(record.DetachData());
    EXPECT_EQ(record.m_pData, nullptr);
    record.SetData(new Probe(&deaths));
  }
  EXPECT_EQ(deaths, 3);
  CMissionInfo mission;
  EXPECT_EQ(mission.m_nNationId, -1);
  EXPECT_EQ(mission.m_pCampaignData, nullptr);
  EXPECT_EQ(mission.m_nCampaignId, -1);
  EXPECT_EQ(CMenuInfo().m_nGameKind, -1);
  EXPECT_STREQ(GAME_GetModeName(MODE_BTTL3D), "bttl3D");
  EXPECT_STREQ(GAME_GetModeName(MODE_LOGO), "UnknownMode");
  EXPECT_STREQ(GAME_GetModeName(-4), "UnknownMode");
}
