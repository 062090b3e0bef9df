#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "battle/BattleSetup.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/FiringTable.h"
#include "units/Projectile.h"
#include "units/Unit.h"
#include "units/WeatherParams.h"

namespace {

// The sample battle with weather: rain or snow, fog, wind, and a change of weather at frame 150.
class BattleWeatherTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }

  void Load(battlesim::CHeadlessBattle& battle) {
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    std::string error;
    ASSERT_TRUE(battle.Load(options, &error)) << error;
  }
  static void StartWeather(CBattlefield& bf, int nPrecipType) {
    bf.m_Weather.Reset();
    CWeatherState start;
    start.m_nFrame = 0;
    start.m_ptWind = CPoint2i(40, -25);
    start.m_fPrecipAmount = 0.7f;
    start.m_fFogAmount = 0.6f;
    start.m_fFogDensity = 0.0006f;
    start.UpdateVisibility();
    bf.m_Weather.Init(nPrecipType, start, bf.GetBoundsRect(), nPrecipType == 1 ? 4 : 2);
    auto later = std::make_unique<CWeatherState>();
    later->m_nFrame = 150;
    later->m_ptWind = CPoint2i(-60, 10);
    later->m_fPrecipAmount = 1.0f;
    later->m_fFogAmount = 1.0f;
    later->m_fFogDensity = 0.001f;
    later->UpdateVisibility();
    bf.m_Weather.AddUpcomingState(std::move(later));
  }
  // The digests every 50 frames of 300, with the looks switched on or off.
  std::string Run(int nPrecipType, bool bLooks) {
    m_options.m_bPrecipitationEffects = bLooks;
    m_options.m_bFog = bLooks;
    battlesim::CHeadlessBattle battle;
    Load(battle);
    StartWeather(*battle.m_pBattlefield, nPrecipType);
    std::string text;
    for (int f = 1; f <= 300; ++f) {
      battle.RunFrame();
      if (f % 50 == 0) text += battle.GetDigest();
    }
    m_nLastActiveFog = battle.m_pBattlefield->m_Weather.m_nActiveFog;
    m_dwLastStream1 = GetRandomStream(1).GetState();
    return text;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsPtr{g_pOptions, &m_options};
  int m_nLastActiveFog = 0;
  uint32_t m_dwLastStream1 = 0;
};

// Rain, snow and fog are looks: with them shown the battle, stream 0 included, is the same battle
// as with them switched off. Only the looks' stream 1 differs, and the digest leaves it out.
TEST_F(BattleWeatherTest, ShownWeatherLeavesTheBattleAsWithoutIt) {
  for (int type : {1, 2}) {
    const std::string restShown = Run(type, true);
    const int fogShown = m_nLastActiveFog;
    const uint32_t s1Shown = m_dwLastStream1;
    const std::string restHidden = Run(type, false);
    EXPECT_EQ(restShown, restHidden) << "precipitation type " << type;
    EXPECT_EQ(restShown.find("random.stream[1]"), std::string::npos);
    EXPECT_NE(s1Shown, m_dwLastStream1) << "the looks ran on stream 1";
    EXPECT_NE(fogShown, m_nLastActiveFog) << "the fog ran only when shown";
    EXPECT_NE(restShown.find("frame=300 weather.wind=-60,10\n"), std::string::npos)
        << "the weather reached its second state at frame 150";
    EXPECT_NE(restShown.find("frame=100 weather.transition=0..150 upcoming=0\n"), std::string::npos);
  }
}

TEST_F(BattleWeatherTest, TheBattleBuildsTheFiringTableOnceAndFreesItAtItsEnd) {
  {
    battlesim::CHeadlessBattle battle;
    Load(battle);
    EXPECT_TRUE(UNIT_HasFiringTable());
    EXPECT_FALSE(UNIT_BuildFiringTable()) << "built once";
    battlesim::CHeadlessBattle second;
    Load(second);
    EXPECT_TRUE(UNIT_HasFiringTable()) << "the next battle builds its own";
  }
  EXPECT_FALSE(UNIT_HasFiringTable());
  EXPECT_EQ(UNIT_GetFiringTableLaunchValueCount(), 0);
}

TEST_F(BattleWeatherTest, ProjectilesFlyInTheBattleFrameUntilTheyLand) {
  battlesim::CHeadlessBattle battle;
  Load(battle);
  CBattlefield& bf = *battle.m_pBattlefield;
  CUnit* shooter = bf.m_Units.m_lstUnits.front();
  const CPoint2i start = shooter->m_ptPosition;
  // Steeply up and away from the armies, so that nothing is in its way.
  CProjectile* p = bf.m_Projectiles.Add(std::make_unique<CProjectile>(
      1, bf.GetAltitudeAt(start, true, false, nullptr, 1) + 1.5, 100.0, 40, 45, CPoint2i(1, 0),
      start, shooter, nullptr));
  // Already let go: a shot that waits for its shooter's release frame does not fly.
  p->m_bLaunched = true;
  const CPoint2i step = p->GetVelocity();
  battle.RunFrame();
  ASSERT_EQ(bf.m_Projectiles.GetCount(), 1);
  EXPECT_EQ(p->m_ptPosition, start + step);
  EXPECT_NE(battle.GetDigest().find("projectiles.count=1\n"), std::string::npos);
  int frames = 1;
  while (!bf.m_Projectiles.IsEmpty() && frames < 100) {
    battle.RunFrame();
    ++frames;
  }
  EXPECT_TRUE(bf.m_Projectiles.IsEmpty());
  // Launch value 100 at 40 degrees: about 22 steps over level ground.
  EXPECT_GT(frames, 15);
  EXPECT_LT(frames, 30);
}

// The weather the set-up gives a battle, by the record's weather kind, the kind of battle and the
// ground: the kind it ends with, the precipitation, and the start fog density, which is the
// kind's density raised by 0 to 25 %.
TEST_F(BattleWeatherTest, TheSetUpStartsTheWeatherOfTheRecordsKindOrRollsIt) {
  battlesim::CHeadlessBattle battle;
  Load(battle);
  CBattlefield& bf = *battle.m_pBattlefield;
  bf.m_Info.m_fFogDensity = 0.004f;
  struct Case {
    const char* name;
    int nKind;
    int nBattleType;
    int nGround;
    int nKindAfter;
    int nPrecipType;
    float fPrecip;
    float fDensity;
  } cases[] = {
      {"clear", 0, 0, 2, 0, 2, 0.0f, 0.00007f},
      {"fog", 1, 0, 2, 1, 2, 0.0f, 0.0018f},
      {"snow", 2, 0, 2, 2, 1, 0.8f, 0.0003f},
      {"overcast", 4, 0, 2, 4, 2, 0.0f, 0.0005f},
      // Without a campaign and off the network the season gives no chances: clear.
      {"rolled outside a campaign", 5, 0, 2, 0, 2, 0.0f, 0.00007f},
      // A network battle rolls whatever its record names; a dry field always rolls clear.
      {"network battle on a dry field", 3, 2, 1, 0, 2, 0.0f, 0.0001f},
      {"unknown kind: the battlefield's fog", 9, 0, 2, 9, 2, 0.0f, 0.004f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBattleInfo info;
    info.m_nWeather = c.nKind;
    info.m_nBattleType = c.nBattleType;
    info.m_pCampaignData = nullptr;
    bf.m_Info.m_nClimate = c.nGround;
    bf.m_Weather.Reset();
    CBattleSetup::InitWeather(bf, info);
    const CWeatherParams& w = bf.m_Weather;
    EXPECT_EQ(info.m_nWeather, c.nKindAfter);
    EXPECT_EQ(w.m_nWeatherKind, c.nKindAfter);
    EXPECT_EQ(w.m_nPrecipitationType, c.nPrecipType);
    EXPECT_FLOAT_EQ(w.m_Start.m_fPrecipAmount, c.fPrecip);
    EXPECT_GE(w.m_Start.m_fFogDensity, c.fDensity * 0.9999f);
    EXPECT_LE(w.m_Start.m_fFogDensity, c.fDensity * 1.2501f);
    EXPECT_EQ(w.m_Start.m_nFrame, 0);
    EXPECT_LT(w.m_Start.m_fVisibility, 1.0f) << "fog always lowers the visibility a little";
    EXPECT_GE(w.m_Start.m_ptWind.m_nX, -50);
    EXPECT_LE(w.m_Start.m_ptWind.m_nX, 50);
    ASSERT_FALSE(w.m_lstUpcomingStates.IsEmpty());
    const CWeatherState& first = *w.m_lstUpcomingStates.m_lstStates.front();
    EXPECT_GE(first.m_nFrame, 100);
    EXPECT_LE(first.m_nFrame, 500);
    if (c.nKind != 9) {
      EXPECT_EQ(first.m_ptWind, w.m_Start.m_ptWind) << "the wind holds";
    }
  }
}

// Where the light follows the clock the weather changes every hour until the hour after sunset,
// 1200 frames apart; elsewhere it changes once. Snow keeps falling in every state.
TEST_F(BattleWeatherTest, TheWeatherChangesHourlyUntilAfterSunsetWhereTheLightFollowsTheClock) {
  battlesim::CHeadlessBattle battle;
  Load(battle);
  CBattlefield& bf = *battle.m_pBattlefield;
  bf.m_DateA = CDate(2006, 7, 3, 10, 0);
  const int nSunset = bf.m_DateA.GetSunsetHour();
  ASSERT_GT(nSunset, 10);
  for (uint32_t variant : {GAMEFLAG_BRASK, GAMEFLAG_ULVO}) {
    SCOPED_TRACE(variant == GAMEFLAG_BRASK ? "hourly" : "once");
    ScopedGameFlags flags(variant);
    CBattleInfo info;
    info.m_nWeather = 2;
    info.m_nBattleType = 0;
    info.m_pCampaignData = nullptr;
    bf.m_Weather.Reset();
    CBattleSetup::InitWeather(bf, info);
    const auto& states = bf.m_Weather.m_lstUpcomingStates.m_lstStates;
    // Hours 11 .. sunset + 1 after the first change.
    const size_t expected = variant == GAMEFLAG_BRASK ? 1 + static_cast<size_t>(nSunset + 1 - 10) : 1;
    ASSERT_EQ(states.size(), expected);
    for (auto it = std::next(states.begin()); it != states.end(); ++it) {
      EXPECT_EQ((*it)->m_nFrame, (*std::prev(it))->m_nFrame + 1200);
      EXPECT_FLOAT_EQ((*it)->m_fPrecipAmount, 0.8f);
    }
    EXPECT_EQ(bf.m_DateA.m_nHour, 10) << "the battle clock itself stays";
  }
}

// The record's weather reaches the battle: in snow the drops fall and the battle's digests show
// a weather other than clear weather's from the first frame on.
TEST_F(BattleWeatherTest, ABattleInSnowDiffersFromOneInClearWeather) {
  std::string digests[2];
  for (int i = 0; i < 2; ++i) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.nWeather = i == 0 ? 0 : 2;
    std::string error;
    ASSERT_TRUE(battle.Load(options, &error)) << error;
    EXPECT_EQ(battle.m_pBattlefield->m_Weather.m_nPrecipitationType, i == 0 ? 2 : 1);
    for (int f = 1; f <= 100; ++f) battle.RunFrame();
    digests[i] = battle.GetDigest();
  }
  EXPECT_NE(digests[1].find("weather.state=precip=0x1.9999"), std::string::npos)
      << "snow shows 0.8 of its drops";
  EXPECT_EQ(digests[0].find("weather.state=precip=0x1.9999"), std::string::npos);
}

}  // namespace
