// The figures the loaded-save state compares: a changed figure, one gone and one new are each a
// line naming the figure with both values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "screens/CampaignFigures.h"

TEST(CampaignFiguresTest, ACampaignLoadedOtherwiseThanSavedNamesEachFigureThatDiffers) {
  CCampaignData saved(0);
  saved.m_date = CDate(1542, 0, 1, 8, 0);
  saved.m_nPlayerNationID = 1;
  CCampaignData loaded(0);
  loaded.m_date = saved.m_date;
  loaded.m_nPlayerNationID = 1;
  EXPECT_TRUE(screens::CCampaignFigures(loaded).DifferencesFrom(screens::CCampaignFigures(saved)).empty());

  loaded.m_date = CDate(1542, 1, 1, 8, 0);
  loaded.m_nPlayerNationID = 2;
  const std::vector<std::string> lines =
      screens::CCampaignFigures(loaded).DifferencesFrom(screens::CCampaignFigures(saved));
  const std::vector<std::string> expected = {"date reads 1542-1-1 8, was 1542-0-1 8",
                                             "player nation reads 2, was 1"};
  EXPECT_EQ(lines, expected);
}
