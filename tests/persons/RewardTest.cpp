/*
 * Checks how a reward's tallies turn into merit, how rewards are added, cleared and copied, and
 * how they are stored and read back in versions 1 to 9. The storage tests rest on one numbering:
 * Numbered() fills each stored field with its position and PositionsAfter() builds the matching
 * bytes, so a swapped or skipped field shows as a wrong number. Records pass through file streams
 * under m_dir. The tests for refused records set the log threshold first and then search the new
 * log text.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "persons/Reward.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

TEST(RewardTest, MeritValueWeighsTheTalliesAndTruncates) {
  struct Case {
    const char* name;
    void (*fill)(CReward&);
    int withoutBonus;
    int withBonus;
  };
  // The weighted sum is divided by three and truncated before adjustment and bonus are added. One
  // kill is worth 1.5, so 1.5 / 3 gives 0, and the bonus of 7 then counts in full, but only when
  // asked for. In the last row the result would be far above the int32 range and stops at its
  // maximum.
  const Case cases[] = {
      {"three lost", [](CReward& r) { r.m_nUnitsLost = 3; }, -1, -1},
      {"two kills", [](CReward& r) { r.m_nUnitsKilled = 2; }, 1, 1},
      {"one kill", [](CReward& r) { r.m_nUnitsKilled = 1; }, 0, 0},
      {"bonus after truncation",
       [](CReward& r) {
         r.m_nUnitsKilled = 1;
         r.m_nMeritBonus = 7;
       },
       0, 7},
      {"commander, flag, lost after battle, adjustment",
       [](CReward& r) {
         r.m_nCommandersKilled = 1;      // 1000
         r.m_nFlagsCut = 1;              // 300
         r.m_nUnitsLostAfterBattle = 2;  // -5
         // Unlike the bonus, the adjustment counts in both results: 1295 / 3 truncates to 431,
         // plus 10 makes 441.
         r.m_nMeritAdjustment = 10;
       },
       (1300 - 5) / 3 + 10, (1300 - 5) / 3 + 10},
      {"huge tallies stay in range", [](CReward& r) { r.m_nCommandersKilled = 2000000000; },
       2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    CReward r;
    c.fill(r);
    EXPECT_EQ(r.GetMeritValue(false), c.withoutBonus) << c.name;
    EXPECT_EQ(r.GetMeritValue(true), c.withBonus) << c.name;
  }
}

TEST(RewardTest, MeritBaseLeavesOutLossesAdjustmentAndBonus) {
  CReward r;
  r.m_nOfficersKilled = 1;  // 30
  r.m_nUnitsKilled = 4;     // 6
  r.m_nUnitsLost = 50;
  r.m_nUnitsLostAfterBattle = 10;
  r.m_nMeritAdjustment = 1000;
  r.m_nMeritBonus = 1000;
  // (30 + 6) / 3 = 12. The losses and the two values of 1000 are there to move the result if they
  // were counted.
  EXPECT_EQ(r.GetMeritBase(), 12);
}

TEST(RewardTest, UnitTypeCountsAndAddAndClear) {
  CReward r;
  // Types 5 and 9 have no tally of their own, so their counts reach only the total.
  r.AddUnitTypeCount(5, 40);
  r.AddUnitTypeCount(9, 40);
  EXPECT_EQ(r.m_nTroopMeritTotal, 80);
  EXPECT_EQ(r.m_nTroopMerit0 + r.m_nTroopMerit1 + r.m_nTroopMerit2 + r.m_nTroopMerit3 +
                r.m_nTroopMerit4 + r.m_nTroopMerit6 + r.m_nTroopMerit7,
            0);
  r.AddUnitTypeCount(4, 5);
  r.AddUnitTypeCount(6, 6);
  EXPECT_EQ(r.m_nTroopMerit4, 5);
  EXPECT_EQ(r.m_nTroopMerit6, 6);

  CReward sum;
  // Set to a value other than r's, so that the 1 found after both additions shows the field was
  // left alone and not overwritten.
  sum.m_nBattlesWon = 1;
  r.m_nUnitsKilled = 3;
  r.m_nRewardLevel = 2;
  r.m_nBattlesWon = 4;
  r.m_nValue3 = 9;
  sum.Add(r);
  sum.Add(r);
  EXPECT_EQ(sum.m_nUnitsKilled, 6);
  // The total in r is 40 + 40 + 5 + 6 = 91, added twice.
  EXPECT_EQ(sum.m_nTroopMeritTotal, 182);
  EXPECT_EQ(sum.m_nTroopMerit4, 10);
  EXPECT_EQ(sum.m_nRewardLevel, 4);
  EXPECT_EQ(sum.m_nBattlesWon, 1);  // not summed
  EXPECT_EQ(sum.m_nValue3, 0);

  sum.Clear();
  EXPECT_EQ(sum.m_nUnitsKilled, 0);
  // Clear resets this field too, although Add leaves it out.
  EXPECT_EQ(sum.m_nBattlesWon, 0);
  EXPECT_EQ(sum.GetMeritValue(true), 0);
}

namespace {
// A record whose every stored field holds its stored position (2..29).
CReward Numbered() {
  CReward r;
  int32_t n = 2;
  // The list must follow the stored order exactly, since its 28 entries receive 2 to 29 and
  // position 1 is the version word. A field put in the wrong place shifts the numbers that the
  // tests below expect.
  for (int32_t* p : {&r.m_nFirstLeaderKill, &r.m_nStructuresDestroyed,
                     &r.m_nTally3,          &r.m_nTally4,
                     &r.m_nTally5,          &r.m_nUnitsKilled,
                     &r.m_nOfficersKilled,  &r.m_nTally11,
                     &r.m_nGeneralsKilled,  &r.m_nCommandersKilled,
                     &r.m_nTroopMeritTotal, &r.m_nLeadersKilled,
                     &r.m_nTroopMerit2,     &r.m_nTroopMerit1,
                     &r.m_nTroopMerit3,     &r.m_nTroopMerit4,
                     &r.m_nTroopMerit7,     &r.m_nTroopMerit0,
                     &r.m_nUnitsLost,       &r.m_nUnitsLostAfterBattle,
                     &r.m_nFlagsCut,        &r.m_nRewardLevel,
                     &r.m_nValue3,          &r.m_nBattlesWon,
                     &r.m_nBattlesLost,     &r.m_nTroopMerit6,
                     &r.m_nMeritAdjustment, &r.m_nMeritBonus})
    *p = n++;
  return r;
}

// The values 2..n after a version word.
std::string PositionsAfter(int32_t version, int32_t first, int32_t last) {
  // Each integer takes four bytes, so version 9 with 2 to 29 makes 4 + 28 * 4 = 116 bytes.
  std::string s = Ints({version});
  for (int32_t n = first; n <= last; ++n) s += Ints({n});
  return s;
}
}  // namespace

class RewardRecordTest : public LogFileTest {};

TEST_F(RewardRecordTest, WritesVersionNineInStoredOrderAndReadsItBack) {
  CReward r = Numbered();
  r.m_nRewardsGranted = 5;  // not stored
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); });
  EXPECT_EQ(bytes, PositionsAfter(9, 2, 29));

  CReward back;
  // Starts at a value other than 0, so the check below proves that the reader set it.
  uint32_t left = 99;
  EXPECT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nRewardsGranted, 0);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);
}

TEST_F(RewardRecordTest, OlderVersionsStoreAPrefix) {
  // The last stored position each version reads (versions 3..8).
  const struct {
    int32_t version, last;
  } cases[] = {{3, 22}, {4, 23}, {5, 24}, {6, 26}, {7, 27}, {8, 28}};
  for (const auto& c : cases) {
    CReward r;
    uint32_t left = 99;
    // The four extra bytes must be left over, which shows that each version stops exactly at its
    // last field.
    const std::string bytes = PositionsAfter(c.version, 2, c.last) + "tail";
    EXPECT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }, &left));
    EXPECT_EQ(left, 4u) << c.version;
    EXPECT_EQ(r.m_nFlagsCut, 22) << c.version;
    // A field's value equals its position, so each line tells from the last stored position
    // whether the field was read or kept its 0.
    EXPECT_EQ(r.m_nRewardLevel, c.last >= 23 ? 23 : 0) << c.version;
    EXPECT_EQ(r.m_nBattlesLost, c.last >= 26 ? 26 : 0) << c.version;
    EXPECT_EQ(r.m_nTroopMerit6, c.last >= 27 ? 27 : 0) << c.version;
    EXPECT_EQ(r.m_nMeritAdjustment, c.last >= 28 ? 28 : 0) << c.version;
    EXPECT_EQ(r.m_nMeritBonus, 0) << c.version;
  }
  // Versions 1 and 2: 15 values, one dropped, then four: 80 bytes after the version word.
  for (int32_t version : {1, 2}) {
    CReward r;
    uint32_t left = 99;
    // Positions 17 and 18, troop merits 4 and 7, do not exist in these versions and stay 0. The -7
    // marks the value that is read and thrown away; it must not land in a field.
    const std::string bytes =
        PositionsAfter(version, 2, 16) + Ints({-7}) + Ints({19, 20, 21, 22}) + "tail";
    EXPECT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }, &left));
    EXPECT_EQ(bytes.size() - left, 4u + 80u);
    EXPECT_EQ(r.m_nTroopMerit3, 16);
    EXPECT_EQ(r.m_nTroopMerit4, 0);
    EXPECT_EQ(r.m_nTroopMerit7, 0);
    EXPECT_EQ(r.m_nTroopMerit0, 19);
    EXPECT_EQ(r.m_nFlagsCut, 22);
    EXPECT_EQ(r.m_nRewardLevel, 0);
  }
}

TEST_F(RewardRecordTest, UnknownVersionsAreLoggedAndRefused) {
  g_nLogThreshold = 0;
  for (int32_t version : {0, 10}) {
    CReward r = Numbered();
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(
        m_dir, PositionsAfter(version, 2, 29), [&](CFileStream& fs) { return r.Read(fs); }, &left));
    // Only the version word was consumed; the 28 values of four bytes are still unread.
    EXPECT_EQ(left, 112u) << version;
    // The refused version number remains in the record, even though the read fails.
    EXPECT_EQ(r.m_nVersion, version);
    EXPECT_NE(NewLog().find("CReward::Read - Error:  Invalid version of reward file used.\n"),
              std::string::npos);
  }
  // Cut short: refused, and the record keeps what it held.
  CReward r = Numbered();
  // Only 21 of the 28 values are there. The first one, 100, was complete, yet the record must
  // still hold its old 2.
  EXPECT_FALSE(ReadFromBytes(m_dir, PositionsAfter(9, 100, 120),
                             [&](CFileStream& fs) { return r.Read(fs); }));
  EXPECT_EQ(r.m_nFirstLeaderKill, 2);
}

TEST_F(RewardRecordTest, ACutShortRecordNamesTheItemItEndsIn) {
  g_nLogThreshold = LOG_ERROR;
  const std::string good = PositionsAfter(9, 2, 29);
  // The count gives the whole values before the cut, so the item named is the next one: after 15
  // values, 2 to 16, version 9 ends in position 17, troop merit 4, while version 2 ends in the
  // value it drops.
  const struct {
    int32_t version;
    size_t ints;  // after the version word
    const char* item;
  } cases[] = {{9, 0, "first leader kill"}, {9, 15, "troop merit 4"}, {9, 27, "merit bonus"},
               {2, 15, "former troop merit"}, {6, 24, "battles lost"}};
  for (const auto& c : cases) {
    CReward r = Numbered();
    // Skips the version word of the good record and puts the case's own in front.
    const std::string bytes = Ints({c.version}) + good.substr(4, 4 * c.ints);
    // Discards what earlier cases logged, so the search below sees only this read.
    NewLog();
    EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return r.Read(fs); }));
    EXPECT_NE(NewLog().find(std::string("ends in its ") + c.item + "\n"), std::string::npos)
        << c.item;
    EXPECT_EQ(r.m_nFirstLeaderKill, 2) << c.item;
  }
}

// The digest shows each stored field once, by name; the rewards granted are not stored.
TEST(RewardDigestTest, EveryStoredFieldShowsOnce) {
  CReward r = Numbered();
  // 77 lies outside 2 to 29, so it would show up as an additional value if the digest included it.
  r.m_nRewardsGranted = 77;
  std::string out;
  CRecordDigest io(out, "");
  r.Describe(io);
  std::map<std::string, int> values;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) ++values[line.substr(line.find('=') + 1)];
  // Must come before the loop, because looking up a missing value in the map would insert it and
  // change the size.
  EXPECT_EQ(values.size(), 28u) << out;
  for (int n = 2; n <= 29; ++n) EXPECT_EQ(values[std::to_string(n)], 1) << n << "\n" << out;
  EXPECT_NE(out.find("troopMerit4=17\n"), std::string::npos);
  EXPECT_NE(out.find("meritBonus=29\n"), std::string::npos);
}

TEST(RewardTest, CopyFromTakesTalliesAndLevelsButNotTheTroopMerits) {
  CReward source = Numbered();
  CReward r;
  // Negative markers differ both from the source's numbers and from a fresh record's 0, so a
  // copied field and a cleared one would each be noticed.
  r.m_nTroopMerit0 = -1;
  r.m_nBattlesWon = -2;
  r.m_nValue3 = -3;
  r.CopyFrom(source);
  EXPECT_EQ(r.m_nFirstLeaderKill, 2);
  // This field is stored among the troop merits but belongs to the tallies, so it is copied.
  EXPECT_EQ(r.m_nLeadersKilled, 13);
  EXPECT_EQ(r.m_nRewardLevel, 23);
  EXPECT_EQ(r.m_nMeritAdjustment, 28);
  EXPECT_EQ(r.m_nMeritBonus, 29);
  EXPECT_EQ(r.m_nTroopMerit0, -1);
  EXPECT_EQ(r.m_nTroopMeritTotal, 0);
  EXPECT_EQ(r.m_nBattlesWon, -2);
  EXPECT_EQ(r.m_nValue3, -3);
}
