/*
 * Checks a calendar date built from year, month, day, hour and sub-hour: stepping, comparing,
 * season and daylight, weather chances, and its file record. Most tests run a table of cases
 * through one loop and compare dates as text, so a change to any of the five fields shows. Months
 * count from 0, days from 1, and year -1 is followed directly by year 1. The version word is not
 * part of that text and is checked on its own, since reading and writing a record change it.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/Date.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// Year, month, day, hour, sub-hour of a date.
struct Ymdhs {
  int32_t y, m, d, h, s;
};
CDate Make(Ymdhs v) { return CDate(v.y, v.m, v.d, v.h, v.s); }
// Prints the stored values as they are, so May appears as month 4.
std::string Show(const CDate& d) {
  return std::to_string(d.m_nYear) + "/" + std::to_string(d.m_nMonth) + "/" +
         std::to_string(d.m_nDay) + " " + std::to_string(d.m_nHour) + ":" +
         std::to_string(d.m_nSubHour);
}

class DateTest : public LogFileTest {
 protected:
  // Runs the bytes through a real file stream and returns what the date's own Read reported.
  bool ReadBytes(CDate& date, const std::string& bytes) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return date.Read(fs); });
  }
};

}  // namespace

TEST(DateStepTest, ConstructionAndSetters) {
  CDate d;
  EXPECT_EQ(Show(d), "1/0/1 0:0");
  // Stays -1 until a record has been read or written.
  EXPECT_EQ(d.m_nVersion, -1);
  CDate e(1560, 4, 9, 13, 7);
  EXPECT_EQ(Show(e), "1560/4/9 13:7");
  EXPECT_EQ(e.m_nVersion, -1);
  e.SetYear(0);
  EXPECT_EQ(e.m_nYear, -1) << "there is no year 0";
  e.SetYear(-3);
  e.SetMonth(14);
  e.SetDay(40);
  e.SetHour(-2);
  EXPECT_EQ(Show(e), "-3/14/40 -2:7") << "month, day and hour are stored unchanged";
}

TEST(DateStepTest, StepsAcrossHourDayMonthAndYearBoundaries) {
  enum Step { HOUR, DAY, MONTH, PREV_MONTH };
  // A row applies one step to the first date and must give the second. Stepping a day compares
  // with the month's length and so corrects day 45, while stepping a month keeps day 31 even where
  // the new or old month has only 30.
  struct Case {
    Step step;
    Ymdhs from, to;
  } cases[] = {
      {DAY, {1560, 0, 30, 5, 3}, {1560, 0, 31, 5, 3}},
      {DAY, {1560, 0, 31, 5, 3}, {1560, 1, 1, 5, 3}},
      {DAY, {1584, 1, 28, 0, 0}, {1584, 1, 29, 0, 0}},  // divisible by 4: 29 days
      {DAY, {1584, 1, 29, 0, 0}, {1584, 2, 1, 0, 0}},
      {DAY, {1585, 1, 28, 0, 0}, {1585, 2, 1, 0, 0}},
      {DAY, {-4, 1, 28, 0, 0}, {-4, 1, 29, 0, 0}},  // a negative leap year
      {DAY, {1560, 3, 30, 0, 0}, {1560, 4, 1, 0, 0}},
      {DAY, {1560, 7, 30, 0, 0}, {1560, 7, 31, 0, 0}},  // August has 31
      {DAY, {1560, 10, 30, 0, 0}, {1560, 11, 1, 0, 0}},
      {DAY, {-1, 11, 31, 0, 0}, {1, 0, 1, 0, 0}},
      {DAY, {1560, 5, 45, 0, 0}, {1560, 6, 1, 0, 0}},  // a day beyond its month rolls over
      {HOUR, {1560, 3, 30, 22, 9}, {1560, 3, 30, 23, 9}},
      {HOUR, {1560, 3, 30, 23, 9}, {1560, 4, 1, 0, 9}},
      {HOUR, {1560, 11, 31, 23, 0}, {1561, 0, 1, 0, 0}},
      {HOUR, {-1, 11, 31, 23, 0}, {1, 0, 1, 0, 0}},
      {MONTH, {1560, 10, 31, 2, 0}, {1560, 11, 31, 2, 0}},  // the day is left as it is
      {MONTH, {1560, 11, 5, 0, 0}, {1561, 0, 5, 0, 0}},
      {MONTH, {-1, 11, 5, 0, 0}, {1, 0, 5, 0, 0}},
      {MONTH, {-5, 11, 5, 0, 0}, {-4, 0, 5, 0, 0}},
      {PREV_MONTH, {1560, 3, 5, 0, 0}, {1560, 2, 5, 0, 0}},
      {PREV_MONTH, {1560, 0, 5, 0, 0}, {1559, 11, 5, 0, 0}},
      {PREV_MONTH, {1, 0, 1, 0, 0}, {-1, 11, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    CDate d = Make(c.from);
    switch (c.step) {
      case HOUR:
        d.NextHour();
        break;
      case DAY:
        d.NextDay();
        break;
      case MONTH:
        d.NextMonth();
        break;
      case PREV_MONTH:
        d.PrevMonth();
        break;
    }
    // Comparing the whole text also catches a step that disturbs a field it should leave alone,
    // such as the sub-hour.
    EXPECT_EQ(Show(d), Show(Make(c.to))) << "step " << c.step << " from " << Show(Make(c.from));
  }
}

TEST(DateStepTest, ADayOfHoursAndAYearOfDays) {
  // Starts at midnight on the last day of the year, so 24 hours must carry through day, month and
  // year at once.
  CDate d(1583, 11, 31, 0, 0);
  for (int i = 0; i < 24; ++i) d.NextHour();
  EXPECT_EQ(Show(d), "1584/0/1 0:0");
  for (int i = 0; i < 366; ++i) d.NextDay();
  EXPECT_EQ(Show(d), "1585/0/1 0:0") << "1584 has 366 days";
  // A wrong length for any month or for the leap year would leave this end date off by at least a
  // day.
  for (int i = 0; i < 365; ++i) d.NextDay();
  EXPECT_EQ(Show(d), "1586/0/1 0:0");
}

TEST(DateCompareTest, ComparisonsAndMonthDifferences) {
  // Both directions are listed because equal dates are neither later nor earlier; one result is
  // not the opposite of the other.
  struct Case {
    Ymdhs a, b;
    bool later, earlier;
  } order[] = {
      {{1560, 2, 1, 0, 0}, {1559, 10, 1, 0, 0}, true, false},
      {{1560, 2, 1, 0, 0}, {1560, 2, 1, 0, 0}, false, false},
      {{1560, 2, 1, 0, 1}, {1560, 2, 1, 0, 0}, true, false},  // sub-hour decides last
      {{1560, 2, 1, 1, 0}, {1560, 2, 1, 0, 9}, true, false},
      {{1560, 2, 1, 0, 0}, {1560, 2, 2, 0, 0}, false, true},
      {{1560, 1, 30, 0, 0}, {1560, 2, 1, 0, 0}, false, true},
      {{-1, 11, 31, 23, 0}, {1, 0, 1, 0, 0}, false, true},
  };
  for (const auto& c : order) {
    EXPECT_EQ(Make(c.a).IsLaterThan(Make(c.b)), c.later)
        << Show(Make(c.a)) << " vs " << Show(Make(c.b));
    EXPECT_EQ(Make(c.a).IsEarlierThan(Make(c.b)), c.earlier)
        << Show(Make(c.a)) << " vs " << Show(Make(c.b));
  }

  // The difference is 12 x years + months, with the missing year 0 taken out when the two years
  // differ in sign. From year -2 to year 2 is therefore 3 years, 36 months, and 1560/2 since
  // 1559/10 is 12 + 2 - 10 = 4.
  struct Months {
    Ymdhs self, other;
    int32_t months;
  } months[] = {
      {{1560, 2, 1, 0, 0}, {1559, 10, 1, 0, 0}, 4}, {{1559, 10, 1, 0, 0}, {1560, 2, 1, 0, 0}, -4},
      {{1560, 7, 30, 0, 0}, {1560, 2, 1, 0, 0}, 5},  // days and hours do not count
      {{1, 0, 1, 0, 0}, {-1, 11, 1, 0, 0}, 1},      {{-1, 11, 1, 0, 0}, {1, 0, 1, 0, 0}, -1},
      {{2, 0, 1, 0, 0}, {-2, 0, 1, 0, 0}, 36},      {{-3, 5, 1, 0, 0}, {-5, 2, 1, 0, 0}, 27},
  };
  for (const auto& c : months)
    EXPECT_EQ(Make(c.self).GetMonthsSince(Make(c.other)), c.months)
        << Show(Make(c.self)) << " since " << Show(Make(c.other));
}

TEST_F(DateTest, SeasonsAndDaylight) {
  // Within the year the season is the month divided by 3. Month -1 gets season 3 but the daylight
  // of the first quarter, 8 to 17, so the hours do not follow from the season number.
  struct Case {
    int32_t month;
    int season, sunrise, sunset;
  } cases[] = {{0, 0, 8, 17}, {2, 0, 8, 17}, {3, 1, 7, 18},  {5, 1, 7, 18},  {6, 2, 6, 19},
               {8, 2, 6, 19}, {9, 3, 7, 18}, {11, 3, 7, 18}, {-1, 3, 8, 17}, {12, 3, 7, 18}};
  // Set before the loop because a message below the threshold is dropped when it is sent, not
  // filtered later.
  g_nLogThreshold = 75;
  for (const Case& c : cases) {
    CDate d(1560, c.month, 1, 0, 0);
    EXPECT_EQ(d.GetSeason(), c.season) << c.month;
    EXPECT_EQ(d.GetSunriseHour(), c.sunrise) << c.month;
    EXPECT_EQ(d.GetSunsetHour(), c.sunset) << c.month;
  }
  std::string log = Log();
  const std::string line = "CDate::GetSeason() - Unknown month\n";
  size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos);
  // Only GetSeason may log: the hour calls run for the same two months, and any line from them
  // would raise the count above two.
  EXPECT_NE(log.find(line, first + 1), std::string::npos) << "both months out of range are logged";
  EXPECT_EQ(log.find(line, log.find(line, first + 1) + 1), std::string::npos) << "and only they";
}

TEST(DateWeatherTest, ChancesByMonthYearAndHour) {
  // Each chance is a base value of the month times a factor for the time of day. For rain the year
  // also picks the factor: in May, base 35, an even year's morning gives 35 x 2 = 70, an odd
  // year's 35 x 0.3 = 10.5, and an odd multiple of 7 gives 35 x 2.5 = 87.5. Weather-4 and fog
  // ignore the year: a May night triples them to 45 and 60. Snow ignores the hour and is 60, or 30
  // in odd years that are not multiples of 7.
  struct Case {
    int32_t year, month, hour;
    double rain, weather4, fog, snow;
  } cases[] = {
      // May: rain 35, weather-4 15, fog 20; sunrise 7.
      {1560, 4, 10, 70, 11.25, 10, 0},    // even year, morning
      {1563, 4, 10, 10.5, 11.25, 10, 0},  // odd, not a multiple of 7 (1563)
      {1563, 4, 5, 3.5, 45, 60, 0},       // night
      {1563, 4, 6, 3.5, 45, 60, 0},       // the hour before sunrise is still night
      {1563, 4, 7, 10.5, 11.25, 10, 0},   // sunrise starts the morning
      {1563, 4, 12, 10.5, 11.25, 10, 0},
      {1563, 4, 13, 70, 5.25, 5, 0},  // afternoon from 13
      {1560, 4, 23, 10.5, 5.25, 5, 0},
      {1561, 4, 10, 87.5, 11.25, 10, 0},  // 1561 = 7 x 223: the odd-multiple-of-7 factors
      {1561, 4, 5, 17.5, 45, 60, 0},
      // October: rain 10, weather-4 10, fog 10; 1575 is odd and a multiple of 7.
      {1575, 9, 6, 5, 30, 30, 0},
      {1575, 9, 7, 25, 7.5, 5, 0},
      {1575, 9, 20, 15, 3.5, 2.5, 0},
      {-21, 9, 7, 25, 7.5, 5, 0},  // negative multiples of 7 count too
      {-14, 9, 7, 20, 7.5, 5, 0},  // even before multiple of 7
      // August: rain 5, sunrise 6.
      {1560, 7, 6, 10, 3.75, 2.5, 0},
      {1560, 7, 5, 5, 15, 15, 0},
      // Winter: no rain; snow by the year; sunrise 8.
      {1554, 1, 9, 0, 3.75, 2.5, 60},
      {1555, 1, 9, 0, 3.75, 2.5, 30},
      {-7, 0, 2, 0, 15, 15, 60},
      {1555, -1, 2, 0, 15, 15, 30},      // a month below 0 counts as winter
      {1555, 3, 9, 10.5, 11.25, 10, 0},  // April: no snow
      {1555, 11, 9, 3, 7.5, 5, 0},       // December: autumn values, no snow
      {1555, 12, 9, 3, 7.5, 5, 0},       // beyond December: the last quarter
  };
  for (const Case& c : cases) {
    CDate d(c.year, c.month, 1, c.hour, 0);
    std::string where = Show(d);
    // The products are not exact in binary, so the comparison allows a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(d.GetRainChance(), c.rain) << where;
    EXPECT_DOUBLE_EQ(d.GetWeather4Chance(), c.weather4) << where;
    EXPECT_DOUBLE_EQ(d.GetFogChance(), c.fog) << where;
    EXPECT_DOUBLE_EQ(d.GetSnowChance(), c.snow) << where;
  }
}

TEST_F(DateTest, RecordRoundTripAndVersions) {
  CDate d(-1560, 7, 30, 22, 5);
  CFileStream fs;
  ASSERT_TRUE(fs.Open("date.bin", "wb"));
  EXPECT_TRUE(d.Write(fs));
  fs.Close();
  // The object had -1 before; writing stamps it with the version it stored.
  EXPECT_EQ(d.m_nVersion, 2);
  std::string bytes = m_dir.ReadAll("date.bin");
  // Six 32-bit words, version first, then the fields from year down to sub-hour.
  EXPECT_EQ(bytes, Le32({2, -1560, 7, 30, 22, 5}));

  CDate back;
  ASSERT_TRUE(ReadBytes(back, bytes));
  EXPECT_EQ(Show(back), Show(d));
  EXPECT_EQ(back.m_nVersion, 2);

  // Day, hour and sub-hour differ from a default date's, so it shows that the short record leaves
  // them alone.
  CDate old(1500, 3, 12, 8, 4);
  ASSERT_TRUE(ReadBytes(old, Le32({1, 1600, 9})));
  EXPECT_EQ(Show(old), "1600/9/12 8:4") << "a version-1 record holds only year and month";
  EXPECT_EQ(old.m_nVersion, 1);

  CDate copy;
  // Kept apart from the declaration: an initializer would run the copy constructor instead of the
  // assignment.
  copy = old;
  EXPECT_EQ(Show(copy), Show(old));
  EXPECT_EQ(copy.m_nVersion, -1) << "assignment leaves the version word";
}

TEST_F(DateTest, UnknownVersionsAndCutRecordsAreRefused) {
  // One date serves all attempts, so a refused read that changed anything would also fail the
  // checks after it.
  CDate d(1500, 3, 12, 8, 4);
  // The record has full length, so the version alone can cause the refusal.
  for (int32_t version : {0, 3, -1}) {
    EXPECT_FALSE(ReadBytes(d, Le32({version, 1600, 9, 1, 1, 1}))) << version;
    EXPECT_EQ(Show(d), "1500/3/12 8:4");
    EXPECT_EQ(d.m_nVersion, -1);
  }
  std::string v2 = Le32({2, 1600, 9, 1, 1, 1});
  std::string v1 = Le32({1, 1600, 9});
  for (const std::string* rec : {&v1, &v2})
    for (size_t n = 0; n < rec->size(); ++n) {
      // Cuts fall between fields as well as inside them. A version-2 record cut at 12 bytes is as
      // long as a whole version-1 record and must still fail, and no field may change before the
      // last one has been read.
      EXPECT_FALSE(ReadBytes(d, rec->substr(0, n))) << n;
      EXPECT_EQ(Show(d), "1500/3/12 8:4") << "cut at " << n;
      EXPECT_EQ(d.m_nVersion, -1);
    }
}
