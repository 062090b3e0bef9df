/*
 * Checks the battle weather without a battle: states are built by hand, fed to a CWeatherParams,
 * and the global frame counter is moved on so that updates interpolate, gust, fade or reactivate
 * objects. The tests share global state, namely the frame counter, the options pointer, the game
 * flags and the random streams, which the fixture sets up before each of its tests. Tests on
 * single states or single objects skip CWeatherParams and call the update methods directly.
 * Several expectations rest on exact random draws, so the seeding and the number of draws on
 * stream 0 matter as much as the visible values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battlefield/BattleFrame.h"
#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"
#include "units/DustObj.h"
#include "units/FireObj.h"
#include "units/FogObj.h"
#include "units/RainObj.h"
#include "units/SmokeObj.h"
#include "units/SnowObj.h"
#include "units/WaterWaveObj.h"
#include "units/WeatherParams.h"

namespace {

// Builds a state ready to hand over: AddUpcomingState takes the pointer itself, while Init is
// given the dereferenced state. Light colour and gust keep their defaults unless a test sets them
// afterwards.
std::unique_ptr<CWeatherState> State(int nFrame, CPoint2i wind, float fPrecip, float fFog,
                                     float fFogDensity = 0.0f) {
  auto s = std::make_unique<CWeatherState>();
  s->m_nFrame = nFrame;
  s->m_ptWind = wind;
  s->m_fPrecipAmount = fPrecip;
  s->m_fFogAmount = fFog;
  s->m_fFogDensity = fFogDensity;
  // Must follow the assignments, since visibility is derived from precipitation and fog density. A
  // field changed later leaves it as it was, which some tests use to plant a visibility of their
  // own.
  s->UpdateVisibility();
  return s;
}

// A running battle frame counter, the Brask variant, seeded streams and the player's options.
class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every stream restarts from the same seed, so a test's draws do not depend on which tests ran
    // before it.
    for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) SeedRandomStream(i, 1234);
    g_pOptions = &m_options;
  }
  // Runs frames 1..n of the weather's updates.
  void RunTo(CWeatherParams& w, int nFrame, bool bRun = true) {
    // Continues from the current counter, so successive calls with rising frames form one run, and
    // a frame already reached does nothing. The counter moves before the update, so the first
    // update sees frame 1, not 0.
    while (g_nBattleFrameCounter < nFrame) {
      ++g_nBattleFrameCounter;
      w.Update(bRun);
    }
  }

  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  COptionsInfo m_options;
  // Declared after m_options on purpose of order: members are destroyed in reverse, so this one
  // goes while the options that g_pOptions points at still exist.
  ScopedValue<COptionsInfo*> m_optionsPtr{g_pOptions};
  ScopedLogThreshold m_quiet{LOG_QUIET};
};

TEST(WeatherStateTest, VisibilityFromFogAndPrecipitation) {
  struct Case {
    float precip, density, expected;
  } cases[] = {{0.0f, 0.0f, 1.0f},         // 1.01 computed, kept at 1
               {0.0f, 0.0018f, 0.25f},     // 0.11 computed, kept at 0.25
               {0.5f, 0.0f, 0.86f},        // 1 - 0.15 + 0.01
               {0.0f, 0.00082f, 0.6f}};    // 1 - 0.4
  for (const Case& c : cases) {
    CWeatherState s;
    s.m_fPrecipAmount = c.precip;
    s.m_fFogDensity = c.density;
    s.UpdateVisibility();
    EXPECT_NEAR(s.m_fVisibility, c.expected, 1e-5) << c.precip << " " << c.density;
  }
  CWeatherState s;
  s.m_fPrecipAmount = 1.0f;
  s.UpdatePrecipDraw(0);
  EXPECT_FLOAT_EQ(s.m_fPrecipDraw, 0.8f);
  s.UpdatePrecipDraw(2);
  EXPECT_FLOAT_EQ(s.m_fPrecipDraw, 0.64f);
}

TEST(WeatherStateTest, InterpolationFloorsWindAndColourBytesAndKeepsFrame) {
  CWeatherState a, b;
  a.m_ptWind = CPoint2i(0, 0);
  b.m_ptWind = CPoint2i(5, -5);
  a.m_dwLightColour = 0x000000;
  b.m_dwLightColour = 0x0301FF;
  a.m_fPrecipAmount = 0.0f;
  b.m_fPrecipAmount = 1.0f;
  a.m_nFrame = 7;
  b.m_nFrame = 99;
  a.m_fVisibility = 0.5f;
  a.Interpolate(b, 0.5f);
  EXPECT_EQ(a.m_ptWind, CPoint2i(2, -3));  // 2.5 and -2.5 floored
  // Each colour byte is halved and floored on its own: 03 gives 1, 01 gives 0 and FF gives 127, or
  // 7F. Interpolating the whole number instead would carry between the bytes.
  EXPECT_EQ(a.m_dwLightColour, 0x01007Fu);
  EXPECT_FLOAT_EQ(a.m_fPrecipAmount, 0.5f);
  // Frame and visibility stay those of the state being changed; whoever needs a visibility
  // matching the new amounts has to recompute it.
  EXPECT_EQ(a.m_nFrame, 7);
  EXPECT_FLOAT_EQ(a.m_fVisibility, 0.5f);
}

TEST(WeatherStateTest, UpcomingStatesKeepFrameOrderEqualFramesAfterEarlierOnes) {
  CWeatherStateList list;
  for (int frame : {300, 100, 200, 100}) {
    auto s = std::make_unique<CWeatherState>();
    s->m_nFrame = frame;
    // The size is read before the insertion, so the tags run 0, 1, 2, 3. The two states of frame
    // 100 carry 1 and 3 and must come out in that order.
    s->m_fReserved = static_cast<float>(list.m_lstStates.size());  // insertion order
    list.Insert(std::move(s));
  }
  std::vector<std::pair<int, float>> got;
  while (auto s = list.TakeFirst()) got.emplace_back(s->m_nFrame, s->m_fReserved);
  const std::vector<std::pair<int, float>> want = {{100, 1.0f}, {100, 3.0f}, {200, 2.0f}, {300, 0.0f}};
  EXPECT_EQ(got, want);
}

TEST_F(WeatherTest, WeatherMovesBetweenItsStatesOnSchedule) {
  CWeatherParams w;
  auto start = State(0, CPoint2i(0, 0), 0.0f, 0.0f);
  start->m_dwLightColour = 0x000000;
  start->m_fVisibility = 0.9f;  // kept as given until a transition recomputes it
  w.Init(2, *start, CRect2i(0, 0, 4000, 4000), 0);
  // The later state is added first, so the schedule only works if the list sorts by frame.
  w.AddUpcomingState(State(200, CPoint2i(40, 0), 0.8f, 0.0f));
  w.AddUpcomingState(State(100, CPoint2i(20, 0), 0.4f, 0.0f));

  struct Step {
    int frame, wind;
    // Visibility follows the interpolated precipitation: at frame 50 it is 1.01 - 0.3 x 0.2 =
    // 0.95, so the 0.9 planted in the start state is gone.
    float precip, visibility;
  } steps[] = {{50, 10, 0.2f, 0.95f},   // half way to the frame-100 state
               {100, 20, 0.4f, 0.89f},  // reached
               {150, 30, 0.6f, 0.83f},  // half way to the frame-200 state
               {200, 40, 0.8f, 0.77f},
               {260, 40, 0.8f, 0.77f}};  // nothing more to come: the last state stays
  for (const Step& s : steps) {
    RunTo(w, s.frame);
    EXPECT_EQ(w.GetWindVector(), CPoint2i(s.wind, 0)) << s.frame;
    EXPECT_NEAR(w.m_Current.m_fPrecipAmount, s.precip, 1e-5) << s.frame;
    EXPECT_NEAR(w.m_Current.m_fVisibility, s.visibility, 1e-4) << s.frame;
    EXPECT_NEAR(w.GetRainAmount(), s.precip, 1e-5) << s.frame;
  }
  EXPECT_TRUE(w.m_lstUpcomingStates.IsEmpty());
}

TEST_F(WeatherTest, BeforeTheStartFrameTheStartStateHoldsAndDueStatesAreConsumedAtOnce) {
  CWeatherParams w;
  // The start lies ahead of the frames run first, 1 to 5. Recomputing from no rain and no fog
  // would give visibility 1, so the planted 0.5 shows whether the state was merely copied.
  auto start = State(10, CPoint2i(6, 0), 0.0f, 0.0f);
  start->m_fVisibility = 0.5f;
  w.Init(2, *start, CRect2i(0, 0, 1000, 1000), 0);
  RunTo(w, 5);
  EXPECT_EQ(w.GetWindVector(), CPoint2i(6, 0));
  EXPECT_FLOAT_EQ(w.m_Current.m_fVisibility, 0.5f) << "a copy is not recomputed";

  // Two states both due by frame 30: one update takes both, then runs from the first to the second.
  w.AddUpcomingState(State(20, CPoint2i(10, 0), 0.0f, 0.0f));
  w.AddUpcomingState(State(25, CPoint2i(20, 0), 0.0f, 0.0f));
  w.AddUpcomingState(State(35, CPoint2i(40, 0), 0.0f, 0.0f));
  // The counter jumps instead of using RunTo, because stepping frame by frame would consume the
  // two due states in separate updates.
  g_nBattleFrameCounter = 30;
  w.Update(true);
  EXPECT_EQ(w.m_Start.m_nFrame, 25);
  EXPECT_EQ(w.m_Destination.m_nFrame, 35);
  // Frame 30 is half way from 25 to 35, so the wind is half way from 20 to 40.
  EXPECT_EQ(w.GetWindVector(), CPoint2i(30, 0));
}

TEST_F(WeatherTest, GustFollowsTheWindOneStepAtATimeAndStaysWithoutWind) {
  CWeatherParams w;
  // The temporary state is gone at the end of this statement, so Init cannot rely on it staying
  // alive.
  w.Init(2, *State(0, CPoint2i(0, 0), 0.0f, 0.0f), CRect2i(0, 0, 1000, 1000), 0);
  // Taken after Init, so that only the draws of the updates are counted. The draw is made even in
  // still air, which keeps the stream in step whatever the wind.
  const int before = GetRandomDrawCount();
  RunTo(w, 300);
  EXPECT_EQ(GetRandomDrawCount(), before + 300) << "one stream-0 draw per update";
  EXPECT_EQ(w.m_Current.m_ptGust, CPoint2i(0, 0));

  CWeatherParams windy;
  windy.Init(2, *State(0, CPoint2i(3, -2), 0.0f, 0.0f), CRect2i(0, 0, 1000, 1000), 0);
  // Length 3: the gust steps towards the wind on a draw below 3 (2 in 1000), else back to 0.
  bool bReached = false;
  // At 2 chances in 1000 per update, 20000 updates are ample for one step. The seed is fixed, so
  // the outcome is the same on each run.
  for (int i = 0; i < 20000 && !bReached; ++i) {
    ++g_nBattleFrameCounter;
    windy.Update(true);
    const CPoint2i g = windy.m_Current.m_ptGust;
    // The gust must stay between zero and the wind on each axis, whatever the sign. An ASSERT
    // stops at the first bad frame instead of reporting thousands.
    ASSERT_TRUE(g.m_nX >= 0 && g.m_nX <= 3 && g.m_nY <= 0 && g.m_nY >= -2) << g.m_nX << "," << g.m_nY;
    bReached = g.m_nX > 0;
  }
  EXPECT_TRUE(bReached);
}

TEST_F(WeatherTest, VisibilityIsTheFactorByDayAndLimitedByDarkLight) {
  CWeatherParams w;
  auto s = State(0, CPoint2i(0, 0), 0.0f, 0.0f);
  s->m_fVisibility = 0.8f;
  s->m_dwLightColour = 0x80FFFF;  // one byte at 128
  w.Init(2, *s, CRect2i(0, 0, 1000, 1000), 0);
  g_nBattleFrameCounter = 1;
  EXPECT_EQ(w.GetVisibility(), 80);
  // Still frame 1, yet the answer changes from 80 to 42: the daylight result was not held for the
  // frame, while the dark one below is.
  w.m_Current.m_dwLightColour = 0x403232;  // night: (50 + 50 + 64) x 100 / 384 = 42
  EXPECT_EQ(w.GetVisibility(), 42);
  w.m_Current.m_fVisibility = 0.3f;
  EXPECT_EQ(w.GetVisibility(), 42) << "cached for the frame";
  g_nBattleFrameCounter = 2;
  // In a new frame the lower of the two limits counts: 100 x 0.3 = 30 is under the 42 that the
  // light allows.
  EXPECT_EQ(w.GetVisibility(), 30);
}

TEST_F(WeatherTest, InitActivatesItsShareOfPrecipitationAndFog) {
  CWeatherParams w;
  w.Init(1, *State(0, CPoint2i(0, 0), 0.5f, 0.3f), CRect2i(0, 0, 2000, 1000), 3);
  // The shares are taken of fixed pools: 0.5 x 2500 drops = 1250, and 0.3 x 50 fog patches = 15.
  // Active objects fill the front of each array, so index 1250 is the first idle one.
  EXPECT_EQ(w.m_nTotalObjs, 2500);
  EXPECT_EQ(w.m_nActivePrecip, 1250);
  EXPECT_EQ(w.m_nActiveFog, 15);
  EXPECT_EQ(w.m_nWeatherKind, 3);
  EXPECT_EQ(w.m_aryPrecipObjs[0]->m_nType, WEATHEROBJ_SNOW);
  EXPECT_TRUE(w.m_aryPrecipObjs[1249]->IsActive());
  EXPECT_FALSE(w.m_aryPrecipObjs[1250]->IsActive());
  // Runs over the whole pool, so idle objects too must have a valid place and height before they
  // are ever activated.
  for (const auto& p : w.m_aryPrecipObjs) {
    ASSERT_TRUE(CPrecipObj::GetBox().ContainsInclusive(p->m_ptPosition));
    ASSERT_GE(p->m_nYPos, -500);
    ASSERT_LE(p->m_nYPos, 500);
  }
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(w.m_rcArea.ContainsInclusive(w.m_aryFogObjs[static_cast<size_t>(i)]->m_ptPosition));
  // Less precipitation later: the objects beyond the new share stop.
  w.AddUpcomingState(State(10, CPoint2i(0, 0), 0.1f, 0.3f));
  RunTo(w, 10);
  // 0.1 x 2500 = 250, so index 250 is the first object that has to stop.
  EXPECT_EQ(w.m_nActivePrecip, 250);
  EXPECT_FALSE(w.m_aryPrecipObjs[250]->IsActive());
  w.Reset();
  EXPECT_EQ(w.m_nTotalObjs, 0);
  EXPECT_TRUE(w.m_aryPrecipObjs.empty());
  // Init was given type 1; Reset goes back to 2 rather than keeping it.
  EXPECT_EQ(w.m_nPrecipitationType, 2);
}

TEST_F(WeatherTest, InitDrawsOnlyTheDropHeightsFromTheBattleStream) {
  CWeatherParams w;
  w.Init(2, *State(0, CPoint2i(0, 0), 0.2f, 0.0f), CRect2i(0, 0, 1000, 1000), 0);
  // The replay below makes exactly 500 draws, so it means nothing unless 500 drops are active.
  ASSERT_EQ(w.m_nActivePrecip, 500);
  const int nAfterInit = RandomInt(0, 1000000, 0, __FILE__, __LINE__);
  // Replays the stream from the fixture's seed with one height draw per active drop. The next
  // number matches only if Init consumed the stream equally; one extra draw for looks would shift
  // every later battle result.
  SeedRandomStream(0, 1234);
  for (int i = 0; i < 500; ++i) (void)RandomInt(-500, 500, 0, __FILE__, __LINE__);
  EXPECT_EQ(nAfterInit, RandomInt(0, 1000000, 0, __FILE__, __LINE__));
}

// The player's looks switches change what is shown, never the battle: stream 0 runs the same
// draws with rain, snow and fog shown as with them switched off.
TEST_F(WeatherTest, LooksSwitchesLeaveStreamZeroAlone) {
  struct Run {
    uint32_t stream0, stream1;
    int draws, activeFog;
    CPoint2i firstDrop;
  };
  auto run = [&](bool bShown, int nPrecipType) {
    // Streams and frame counter are put back for each run, so the switches are the only difference
    // between the two runs being compared.
    for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) SeedRandomStream(i, 99);
    g_nBattleFrameCounter = 0;
    m_options.m_bPrecipitationEffects = bShown;
    m_options.m_bFog = bShown;
    CWeatherParams w;
    w.Init(nPrecipType, *State(0, CPoint2i(30, -20), 0.6f, 0.5f, 0.0005f), CRect2i(0, 0, 3000, 3000), 0);
    w.AddUpcomingState(State(150, CPoint2i(-50, 10), 1.0f, 1.0f, 0.001f));
    // Adds a fading object in both runs, so its updates are covered by the comparison along with
    // the drops and the fog.
    w.NewSmoke(1, CPoint2i(100, 100), 1.0, 0.99, 0, 0, 1.01, 1.0, 0.1, CVector3f());
    RunTo(w, 300);
    return Run{GetRandomStream(0).GetState(), GetRandomStream(1).GetState(), GetRandomDrawCount(),
               w.m_nActiveFog, w.m_aryPrecipObjs[0]->m_ptPosition};
  };
  for (int type : {1, 2}) {
    const Run shown = run(true, type), hidden = run(false, type);
    EXPECT_EQ(shown.stream0, hidden.stream0) << type;
    EXPECT_EQ(shown.draws, hidden.draws) << type;
    EXPECT_NE(shown.stream1, hidden.stream1) << "the shown looks did draw on stream 1";
    EXPECT_NE(shown.firstDrop, hidden.firstDrop) << "the drops moved only when shown";
  }
}

TEST_F(WeatherTest, IrdaRunsItsObjectsOnlyWhenAskedWhateverTheSwitches) {
  SetVariantFlag(EGameVariant::Irda);
  m_options.m_bPrecipitationEffects = false;
  m_options.m_bFog = false;
  CWeatherParams w;
  w.Init(2, *State(0, CPoint2i(0, 0), 0.5f, 0.0f), CRect2i(0, 0, 1000, 1000), 0);
  // Drop 0 is active, as half the pool is, so an unchanged height can only mean that the update
  // did not run it.
  const int y = w.m_aryPrecipObjs[0]->m_nYPos;
  RunTo(w, 1, false);
  EXPECT_EQ(w.m_aryPrecipObjs[0]->m_nYPos, y);
  RunTo(w, 2, true);
  EXPECT_NE(w.m_aryPrecipObjs[0]->m_nYPos, y);
}

TEST_F(WeatherTest, RainFallsAndStartsAgainAtTheTop) {
  CRainObj drop(0, CPoint2i(10, 20));
  EXPECT_EQ(drop.m_ptPosition, CPoint2i(10, 20));
  drop.m_nYPos = -500;
  drop.Update();
  // From -500 the drop still falls its 50; only the following update, finding it below the range,
  // brings it back near the top.
  EXPECT_EQ(drop.m_nYPos, -550);
  drop.Update();
  EXPECT_EQ(drop.m_nYPos, 450);
  EXPECT_TRUE(CPrecipObj::GetBox().ContainsInclusive(drop.m_ptPosition));
}

TEST_F(WeatherTest, SnowDriftsWithTheWindOnItsFramesAndSomeFlakesNeverJitter) {
  ScopedValue<int32_t> windX(g_nWeatherWindX, 7), windY(g_nWeatherWindY, -2);
  // Jitter needs id mod 25 to equal frame mod 20. For id 22 the first is 22 and the second never
  // exceeds 19, so the drift below is exact and free of chance.
  CSnowObj flake(22, CPoint2i(0, 0));
  flake.m_nYPos = 100;
  for (int f = 1; f <= 100; ++f) {
    g_nBattleFrameCounter = f;
    flake.Update();
  }
  // 22 mod 5 = 2: frames 2, 7, ... 97 move it; ids 20..24 never jitter.
  EXPECT_EQ(flake.m_ptPosition, CPoint2i(20, -20));
  // Down 500 in 100 frames. It ends above the bottom at -500, so no restart at the top disturbs
  // the position checked above.
  EXPECT_EQ(flake.m_nYPos, -400);
  CSnowObj jittery(3, CPoint2i(0, 0));
  const uint32_t s1 = GetRandomStream(1).GetState();
  g_nBattleFrameCounter = 3;  // 3 mod 25 = 3 mod 20
  jittery.Update();
  EXPECT_NE(GetRandomStream(1).GetState(), s1);
}

TEST_F(WeatherTest, FadingObjectsFadeOutButFireAndWavesDoNot) {
  CDustObj dust(1, 0, 0, false);
  dust.SetActive(true);
  dust.Update();
  EXPECT_FALSE(dust.IsActive()) << "alpha 0.05 is below the threshold 0.2 after one update";
  CDustObj slow(2, 0, 0, false);
  slow.SetActive(true);
  // Alpha is multiplied by the fade each update: 1.0 x 0.9 stays well above the threshold, whereas
  // the default fade ended the first dust at once.
  slow.m_dFade = 0.9;
  slow.m_dGrowth = 2.0;
  slow.Update();
  EXPECT_TRUE(slow.IsActive());
  EXPECT_DOUBLE_EQ(slow.m_dScale, 2.0);
  CFireObj fire(3, 0, 0, false);
  CWaterWaveObj wave(4, 0, 0, false, 1, COrientation(), 0, 0);
  for (CWeatherFadeObj* o : std::initializer_list<CWeatherFadeObj*>{&fire, &wave}) {
    o->SetActive(true);
    for (int i = 0; i < 10; ++i) o->Update();
    EXPECT_TRUE(o->IsActive());
    EXPECT_DOUBLE_EQ(o->m_dAlpha, 1.0);
  }
}

TEST_F(WeatherTest, CreatorsSetTheirValuesAndFinishedObjectsLeaveTheList) {
  CWeatherParams w;
  g_nBattleFrameCounter = 40;
  CWeatherFadeObj* cloud = w.NewDust(5, CPoint2i(1, 2), 0.9, 0.5, 7, 1, 1.1, 0.3, 0.2, true);
  EXPECT_EQ(cloud->m_nType, WEATHEROBJ_DUST_CLOUD);
  EXPECT_EQ(cloud->m_nCreationFrame, 40);
  EXPECT_EQ(cloud->m_nUserValue, 7);
  EXPECT_TRUE(cloud->m_bUserFlag);
  EXPECT_TRUE(cloud->IsActive());
  EXPECT_EQ(cloud->m_ptPosition, CPoint2i(1, 2));
  CWeatherFadeObj* splash = w.NewUnitSplash(6, CPoint2i(0, 0), 1.0, 0.5, 0, 0, 1.0, 1.0);
  // The call passes no threshold for a splash, so this value comes from the creator.
  EXPECT_DOUBLE_EQ(splash->m_dThreshold, 0.2);
  CWaterWaveObj* wave = w.CreateWaterWave(7, CPoint2i(0, 0), 1.0, 0.9, 0, 0, 1.0, 1.0, 0.1,
                                          CVector3f(), 2, COrientation(4, 1), 3, 4);
  EXPECT_EQ(wave->m_nWaveValue, 2);
  EXPECT_FLOAT_EQ(wave->m_TargetFacing.GetHeading(), 90.0f);
  EXPECT_EQ(wave->m_WavePair[1], 4);
  ASSERT_EQ(w.m_lstFadeObjs.size(), 3u);
  w.Update(true);  // the dust reaches 0.45 > 0.2; the splash 0.5 > 0.2
  w.Update(true);  // 0.225 and 0.25 still above
  // The third update takes the dust to 0.1125 and the splash to 0.125, both below 0.2. The wave
  // does not fade, so it alone stays in the list.
  w.Update(true);
  EXPECT_EQ(w.m_lstFadeObjs.size(), 1u);
  EXPECT_EQ(w.m_lstFinishedFadeObjs.size(), 2u);
  w.Update(true);
  EXPECT_TRUE(w.m_lstFinishedFadeObjs.empty()) << "finished objects are kept for one update";
}

TEST_F(WeatherTest, FogLeavesTheAreaAtItsMarginAndComesBackWhenWanted) {
  CWeatherParams w;
  w.Init(2, *State(0, CPoint2i(0, 0), 0.0f, 0.02f), CRect2i(0, 0, 1000, 800), 0);
  ASSERT_EQ(w.m_nActiveFog, 1);
  CFogObj& fog = *w.m_aryFogObjs[0];
  // 350 beyond the right edge of 1000 is the first position that counts as outside. Updating the
  // patch alone must also lower the active count kept by w.
  fog.m_ptPosition = CPoint2i(1000 + 350, 100);  // the right margin is outside
  g_nBattleFrameCounter = 1;
  fog.Update();
  EXPECT_FALSE(fog.IsActive());
  EXPECT_EQ(w.m_nActiveFog, 0);
  // With fog wanted it comes back from a side after more than 10 frames since the last one.
  g_bWeatherWantsFog = true;
  g_nLastFogReactivationFrame = 0;
  // 10 - 0 is not more than 10, so the patch still waits; frame 11 is the first that allows the
  // return.
  g_nBattleFrameCounter = 10;
  fog.Update();
  EXPECT_FALSE(fog.IsActive());
  g_nBattleFrameCounter = 11;
  fog.Update();
  EXPECT_FALSE(fog.IsActive()) << "fade 0 and threshold 0: faded out in the same update";
  // The patch is inactive again by now, so the recorded frame and the new position are the only
  // signs that it came back.
  EXPECT_EQ(g_nLastFogReactivationFrame, 11);
  const CPoint2i p = fog.m_ptPosition;
  // In whole numbers this means at least 100 outside the 1000 x 800 area on at least one axis.
  EXPECT_TRUE(p.m_nX < -99 || p.m_nX > 1099 || p.m_nY < -99 || p.m_nY > 899) << p.m_nX << "," << p.m_nY;
  EXPECT_EQ(w.m_nActiveFog, 0) << "an ended patch ended again is not counted twice";
}

TEST_F(WeatherTest, ColoursBySunriseAndSunsetAndTheSunDirection) {
  // Left without Init, as the colours and the sun direction are asked for by kind and date alone.
  CWeatherParams w;
  CDate date;
  date.SetMonth(6);
  // The hours are read from the date and the cases are written relative to them, so the table does
  // not depend on the actual sunrise and sunset of the month.
  const int rise = date.GetSunriseHour(), set = date.GetSunsetHour();
  struct Case {
    int hour, kind;
    uint32_t light, ambient;
  } cases[] = {{rise - 2, 0, 0x403232, 0x403232}, {rise - 1, 4, 0x585050, 0x5A5050},
               {rise, 0, 0x5A8080, 0x5A8080},     {set, 5, 0x7878FF, 0x7878FF},
               {set, 1, 0x807878, 0x7878FF},      {set + 1, 2, 0x403232, 0x403232},
               {12, 0, 0xB4FFFF, 0xB4FFFF},       {12, 3, 0xF5F5F5, 0xB4FFFF}};
  for (const Case& c : cases) {
    date.SetHour(c.hour);
    EXPECT_EQ(w.GetLightColour(c.kind, date), c.light) << c.hour << " " << c.kind;
    EXPECT_EQ(w.GetAmbientColour(c.kind, date), c.ambient) << c.hour << " " << c.kind;
  }
  date.SetHour(rise - 1);  // angle 0
  const CVector3f sun = w.GetSunDirection(date);
  EXPECT_FLOAT_EQ(sun.x, 500.0f);
  EXPECT_NEAR(sun.y, 0.0f, 1e-3);
  EXPECT_FLOAT_EQ(sun.z, 200.0f);
}

}  // namespace
