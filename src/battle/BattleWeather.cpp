// The weather a battle starts with and its timed changes: the set-up record's weather kind (or a
// roll against the season's chances), a start state and a queue of upcoming states written into
// the battlefield's weather object, which blends them frame by frame. Every draw is on stream 0,
// so every peer of a network battle builds the same weather.
#include "battle/BattleSetup.h"

#include <memory>

#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "foundation/io/Log.h"
#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "units/WeatherParams.h"
#include "units/WeatherState.h"

namespace {
// Battle type of a network battle.
constexpr int32_t kWeatherNetworkBattle = 2;
// Weather kinds.
constexpr int kClear = 0;
constexpr int kFog = 1;
constexpr int kSnow = 2;
constexpr int kRain = 3;
constexpr int kOvercast = 4;
constexpr int kRolled = 5;
// Fog density of each weather kind 0..4, and the one a dry field's or an unknown ground's
// rolled weather keeps.
constexpr float kKindFogDensity[5] = {0.00007f, 0.0018f, 0.0003f, 0.00012f, 0.0005f};
constexpr float kDefaultFogDensity = 0.0001f;
// Share of the precipitation objects shown while it rains or snows.
constexpr float kPrecipShown = 0.8f;
// Frames between the hourly states.
constexpr int kFramesPerHour = 1200;
// Fog densities of the fog weather's hourly rule.
constexpr float kThickFog = 0.0005f;
constexpr float kFogReturns = 0.00216f;
constexpr float kFogLifts = 1.0f / 6000.0f;

int WeatherRoll(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

bool IsKnownKind(int nKind) { return nKind >= kClear && nKind <= kOvercast; }

// Fog density scaled by a draw from lo to hi, in hundredths.
float ScaledDensity(float fDensity, int nLo, int nHi) {
  return fDensity * static_cast<float>(WeatherRoll(nLo, nHi)) / 100.0f;
}

// The light of the hour: the weather tables' in the variants whose light follows the clock, the
// battlefield description's in the others.
void SetLight(CWeatherState& s, const CWeatherParams& weather, const CBattlefieldInfo& desc,
              bool bHourly, int nKind, const CDate& date) {
  if (bHourly) {
    s.m_dwLightColour = weather.GetLightColour(nKind, date);
    s.m_dwAmbientColour = weather.GetAmbientColour(nKind, date);
    s.m_vSunDirection = weather.GetSunDirection(date);
  } else {
    s.m_dwLightColour = desc.m_dwLightColor;
    s.m_dwAmbientColour = desc.m_dwFogColor;
    s.m_vSunDirection = desc.m_vLightDir;
  }
}

void Finish(CWeatherState& s, int nKind) {
  s.UpdateVisibility();
  s.UpdatePrecipDraw(nKind);
}
}  // namespace

void CBattleSetup::InitWeather(CBattlefield& battlefield, CBattleInfo& info) {
  LogMessage(LOG_TRACE, "Entering InitWeather()\n");
  const CBattlefieldInfo& desc = battlefield.m_Info;
  CWeatherParams& weather = battlefield.m_Weather;
  const bool bMultiplayer = info.m_nBattleType == kWeatherNetworkBattle;
  float fDensity = kDefaultFogDensity;

  // The season's chances, from the date the battle is fought on; a battle outside a campaign
  // and not on the network has none, so its rolled weather is clear.
  int nRain = 0, nOvercast = 0, nFogChance = 0, nSnow = 0;
  if (bMultiplayer || info.m_pCampaignData) {
    // The campaign keeps no calendar of its own: its battles carry its date in the set-up.
    const CDate& when = info.m_Date;
    nRain = static_cast<int>(when.GetRainChance());
    nOvercast = static_cast<int>(when.GetWeather4Chance());
    nFogChance = static_cast<int>(when.GetFogChance());
    nSnow = static_cast<int>(when.GetSnowChance());
  }

  int nKind = info.m_nWeather;
  if (nKind == kRolled || bMultiplayer) {
    const int r = WeatherRoll(1, 100);
    nKind = kClear;
    const int nGround = desc.m_nClimate;
    if (nGround == 2 || nGround == 4 || nGround == 8) {
      if (r < nRain)
        nKind = kRain;
      else if (r < nRain + nOvercast)
        nKind = kOvercast;
      else if (r < nRain + nOvercast + nFogChance)
        nKind = kFog;
      else if (r < nRain + nOvercast + nFogChance + nSnow)
        nKind = kSnow;
      fDensity = kKindFogDensity[nKind];
    }
    info.m_nWeather = nKind;
  } else {
    fDensity = IsKnownKind(nKind) ? kKindFogDensity[nKind] : desc.m_fFogDensity;
  }

  CDate date = battlefield.m_DateA;
  const bool bHourly = (g_dwGameFlags & (GAMEFLAG_BRASK | GAMEFLAG_PEMRA | GAMEFLAG_OZUL)) != 0;
  const float fBase = ScaledDensity(fDensity, 100, 125);

  CWeatherState start;
  start.m_fFogAmount = 0.0f;
  start.m_fFogDensity = fBase;
  start.m_fPrecipAmount = 0.0f;
  if (nKind == kSnow) {
    start.m_fPrecipAmount = kPrecipShown;
  } else if (nKind == kRain) {
    if (WeatherRoll(1, 100) < date.GetRainChance()) start.m_fPrecipAmount = kPrecipShown;
  }
  start.m_fReserved = 0.0f;
  start.m_nFrame = 0;
  start.m_ptWind.m_nY = WeatherRoll(-50, 50);
  start.m_ptWind.m_nX = WeatherRoll(-50, 50);
  SetLight(start, weather, desc, bHourly, nKind, date);
  Finish(start, nKind);
  const int nPrecipType = nKind == kSnow ? 1 : 2;
  weather.Init(nPrecipType, start, battlefield.GetBoundsRect(), nKind);

  // The first change, a few hundred frames in.
  auto first = std::make_unique<CWeatherState>();
  if (IsKnownKind(nKind)) {
    if (nKind == kRain) {
      if (WeatherRoll(1, 100) < date.GetRainChance()) {
        first->m_fPrecipAmount = kPrecipShown;
        first->m_fFogDensity = ScaledDensity(fBase, 75, 100);
      } else {
        first->m_fPrecipAmount = 0.0f;
        first->m_fFogDensity = ScaledDensity(fBase, 75, 125);
      }
    } else {
      first->m_fFogDensity = ScaledDensity(fBase, 75, 125);
      first->m_fPrecipAmount = nKind == kSnow ? kPrecipShown : 0.0f;
    }
    first->m_fFogAmount = 0.0f;
    first->m_fReserved = 0.0f;
    first->m_ptWind = start.m_ptWind;
    Finish(*first, nKind);
  }
  first->m_nFrame = WeatherRoll(100, 500);
  SetLight(*first, weather, desc, bHourly, nKind, date);
  const CWeatherState* pPrev = first.get();
  weather.AddUpcomingState(std::move(first));

  // Where the light follows the clock, the weather changes hour by hour until after sunset.
  if (bHourly) {
    bool bRained = false;
    while (date.m_nHour < date.GetSunsetHour() + 1) {
      auto next = std::make_unique<CWeatherState>();
      if (IsKnownKind(nKind)) {
        const CWeatherState& p = *pPrev;
        next->m_fFogAmount = p.m_fFogAmount;
        next->m_fPrecipAmount = p.m_fPrecipAmount;
        next->m_fReserved = p.m_fReserved;
        next->m_ptWind = p.m_ptWind;
        const bool bFoggier = WeatherRoll(1, 100) < date.GetFogChance();
        const float f = p.m_fFogDensity;
        if (nKind == kClear) {
          next->m_fFogDensity = f * (bFoggier ? 1.25f : 0.75f);
        } else if (nKind == kFog) {
          if (bFoggier)
            next->m_fFogDensity = f > kThickFog ? f * 1.25f : kFogReturns;
          else
            next->m_fFogDensity = f > kThickFog ? f * 0.5f : f > kFogLifts ? f * 0.75f : 0.0f;
        } else {
          next->m_fFogDensity = f * (bFoggier ? 1.5f : 0.5f);
        }
        // One shower at most: once it has begun it lasts the battle.
        if (nKind == kRain && !bRained && WeatherRoll(1, 100) < date.GetRainChance()) {
          next->m_fPrecipAmount = kPrecipShown;
          bRained = true;
        }
        Finish(*next, nKind);
      }
      next->m_nFrame = pPrev->m_nFrame + kFramesPerHour;
      date.NextHour();
      SetLight(*next, weather, desc, bHourly, nKind, date);
      pPrev = next.get();
      weather.AddUpcomingState(std::move(next));
    }
  }
  LogMessage(LOG_TRACE, "Exiting InitWeather()\n");
}
