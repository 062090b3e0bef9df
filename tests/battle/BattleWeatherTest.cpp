#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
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
    return text;
  }
  // The lines of one random stream, and everything else.
  static void Split(const std::string& text, std::string* pStream1, std::string* pRest) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      (line.find("random.stream[1]") != std::string::npos ? *pStream1 : *pRest) += line + "\n";
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsPtr{g_pOptions, &m_options};
  int m_nLastActiveFog = 0;
};

// Rain, snow and fog are looks: with them shown the battle, stream 0 included, is the same battle
// as with them switched off. Only the looks' stream 1 differs.
TEST_F(BattleWeatherTest, ShownWeatherLeavesTheBattleAsWithoutIt) {
  for (int type : {1, 2}) {
    const std::string shown = Run(type, true);
    const int fogShown = m_nLastActiveFog;
    const std::string hidden = Run(type, false);
    std::string s1Shown, restShown, s1Hidden, restHidden;
    Split(shown, &s1Shown, &restShown);
    Split(hidden, &s1Hidden, &restHidden);
    EXPECT_EQ(restShown, restHidden) << "precipitation type " << type;
    EXPECT_NE(s1Shown, s1Hidden) << "the looks ran on stream 1";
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
  const CPoint2i step = p->GetStep();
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

}  // namespace
