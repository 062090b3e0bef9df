/*
 * Checks the battlefield name that ChooseEngagementBattlefield returns for a castle ID and, when
 * the ID is -1, for a fight in the open. Castle choices are compared with a fixed table, while
 * field choices are random and are checked over many seeds. Both tests set the variant before each
 * call, because the same ID or month leads to different names under different variants.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "support/ShellTestSupport.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

using EngagementBattlefieldTest = ShellTest;

// IDs at and past both ends of the tables are covered: Brask castle 37 has its own battlefield,
// while 0 and 38 fall back to C1. Ozul is expected to share Pemra's names and Ulvo Irda's.
TEST_F(EngagementBattlefieldTest, CastleTablesByVariant) {
  const CDate april(1548, 3, 1, 0, 0);
  struct Case {
    EGameVariant v;
    int castle;
    const char* name;
  } cases[] = {
      {EGameVariant::Brask, 1, "bttl_data_TerrainData_Brask_C17"},
      {EGameVariant::Brask, 21, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Brask, 37, "bttl_data_TerrainData_Brask_C37"},
      {EGameVariant::Brask, 38, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Brask, 0, "bttl_data_TerrainData_Brask_C1"},
      {EGameVariant::Pemra, 1, "bttl_data_TerrainData_Pemra_C1"},
      {EGameVariant::Pemra, 3, "bttl_data_TerrainData_Pemra_C28"},
      {EGameVariant::Ozul, 28, "bttl_data_TerrainData_Pemra_C28"},
      {EGameVariant::Ozul, 29, "bttl_data_TerrainData_Pemra_C27"},
      {EGameVariant::Pemra, 30, "bttl_data_TerrainData_Pemra_C1"},
      {EGameVariant::Irda, 1, "bttl_data_TerrainData_Irda_CastleHarnwick"},
      {EGameVariant::Irda, 37, "bttl_data_TerrainData_Irda_CastleTessmoor"},
      {EGameVariant::Irda, 2, "bttl_data_TerrainData_Irda_Castle_Genetic1"},
      {EGameVariant::Ulvo, 36, "bttl_data_TerrainData_Irda_Castle_Genetic2"},
      {EGameVariant::Irda, 0, "bttl_data_TerrainDataDefault"},
      {EGameVariant::Irda, 38, "bttl_data_TerrainDataDefault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.castle);
    SetVariant(c.v);
    EXPECT_STREQ(CWrldMapLoader::ChooseEngagementBattlefield(c.castle, CPoint2i(0, 0), april),
                 c.name);
  }
}

// Every field draw names one of the variant's field battlefields and takes one draw from
// stream 0; the Irda winter months draw from the winter table only.
TEST_F(EngagementBattlefieldTest, FieldDrawsBySeason) {
  struct Case {
    EGameVariant v;
    // Months count from zero, so 1 is February and 3 is April.
    int month;
    size_t names;
    const char* prefix;
  } cases[] = {
      {EGameVariant::Brask, 0, 15, "bttl_data_TerrainData_Brask_F"},
      {EGameVariant::Pemra, 5, 5, "bttl_data_TerrainData_Pemra_F"},
      {EGameVariant::Irda, 1, 11, "bttl_data_TerrainData_Irda_"},
      {EGameVariant::Irda, 3, 29, "bttl_data_TerrainData"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    SetVariant(c.v);
    const CDate date(1548, c.month, 1, 0, 0);
    std::set<std::string> seen;
    // The seeds are fixed, so a run is repeatable. If 29 names are equally likely, 600 draws miss
    // a given one with a chance of about 1 in a billion.
    for (int i = 0; i < 600; ++i) {
      SeedRandomStream(0, static_cast<uint32_t>(i));
      const std::string name = CWrldMapLoader::ChooseEngagementBattlefield(-1, CPoint2i(), date);
      // From the same seed, one draw is thrown away and the next kept; the choice must leave the
      // stream at that same point.
      SeedRandomStream(0, static_cast<uint32_t>(i));
      (void)RandomInt(1, 2, 0, __FILE__, __LINE__);
      const int after = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
      SeedRandomStream(0, static_cast<uint32_t>(i));
      (void)CWrldMapLoader::ChooseEngagementBattlefield(-1, CPoint2i(), date);
      EXPECT_EQ(RandomInt(1, 1000000, 0, __FILE__, __LINE__), after);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
      if (c.v == EGameVariant::Brask) {
        EXPECT_EQ(name.find("_F7"), std::string::npos);
      }
      // Only the Irda row uses month 1, so the variant is not tested here.
      if (c.month == 1) {
        EXPECT_TRUE(name.find("Winter") != std::string::npos ||
                    name.find("River") != std::string::npos)
            << name;
      }
      seen.insert(name);
    }
    EXPECT_EQ(seen.size(), c.names);
  }
}

}  // namespace
