/*
 * Drives a battle's weather: it blends timed weather states into one current state and steps the
 * drops, fog patches and fading effects from it. Init must come first, since it builds the object
 * pools and seeds the start, destination and current states. After that, each Update settles the
 * current state, then the gust and the shared wind, and only then moves the objects that depend on
 * them. The weather owns every effect that the creation methods hand out, and an ended effect is
 * kept until the next Update. The light, visibility and sun queries read the colour tables, the
 * current state or a date and move nothing.
 */
#include "units/WeatherParams.h"

#include <algorithm>
#include <cmath>

#include "battlefield/BattleFrame.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/DustObj.h"
#include "units/FireObj.h"
#include "units/RainObj.h"
#include "units/SmokeObj.h"
#include "units/SnowObj.h"
#include "units/UnitSplashObj.h"
#include "units/WaterWaveObj.h"

// The weather that last ran Init or UpdateFog; the destructor clears it only if it still names the
// dying object, so a newer weather is left in place.
CWeatherParams* g_pFogWeather = nullptr;
// Copies of the current state's wind, refreshed in Update so that smoke can drift without a
// pointer to its weather.
int32_t g_nWeatherWindX = 0;
int32_t g_nWeatherWindY = 0;
bool g_bWeatherWantsFog = false;
int32_t g_nLastFogReactivationFrame = -1000;

namespace {

// Colours here hold red in the lowest byte, then green, then blue, as GetVisibility unpacks them:
// 0x403232 is red 50, green 50, blue 64.
constexpr uint32_t kNight = 0x403232;
constexpr uint32_t kWarmDay[13] = {0xBEDCDC, 0xBEDCDC, 0xC8E1E1, 0xBEDCDC, 0xC8E1E1,
                                   0xBEF0F0, 0xB4FFFF, 0xBEFFFF, 0xC8F0FF, 0xE6E6FF,
                                   0xE1E1FF, 0xDCDCDC, 0xBEDCDC};
constexpr uint32_t kGreyDay[13] = {0xD2D2D2, 0xD7D7D7, 0xDCDCDC, 0xE1E1E1, 0xE6E6E6,
                                   0xF0F0F0, 0xF5F5F5, 0xF0F0F0, 0xEBEBEB, 0xE6E6E6,
                                   0xE1E1E1, 0xDCDCDC, 0xD7D7D7};

// One row of the light table: the dawn colour (hour 5 and the hour before sunrise), the 13 day
// hours 6..18, sunrise and sunset.
void FillRow(uint32_t* row, uint32_t dawn, const uint32_t* day, uint32_t sunrise,
             uint32_t sunset) {
  // Night goes in first as the default, so the columns not overwritten below (0 to 4, 19 to 23,
  // and everything from 27 on) stay dark. GetColourColumn relies on this for columns 27 and 28.
  for (int h = 0; h < WEATHER_COLOUR_COLUMNS; ++h) row[h] = kNight;
  row[5] = dawn;
  for (int h = 6; h <= 18; ++h) row[h] = day[h - 6];
  row[24] = dawn;
  row[25] = sunrise;
  row[26] = sunset;
}

// The player's switches for looks; without options (a battle without a player) they are off.
bool PrecipitationShown() { return g_pOptions && g_pOptions->m_bPrecipitationEffects; }
bool FogShown() { return g_pOptions && g_pOptions->m_bFog; }

// Moves by one at most and stops exactly on the target: 3 towards 0 gives 2, and 0 towards 0 stays
// 0.
int StepTowards(int from, int to) { return from < to ? from + 1 : (from > to ? from - 1 : from); }

}  // namespace

// The colour tables and material sets are set up once here; Reset leaves both alone, so one
// weather can be reset and initialised again.
CWeatherParams::CWeatherParams() {
  LogMessage(LOG_ERROR, "Entering CWeatherParams::CWeatherParams()\n");
  for (auto& set : m_aMaterialSets) set.resize(WEATHER_MATERIALS);
  FillColourTables();
  Reset();
  LogMessage(LOG_ERROR, "Exiting CWeatherParams::CWeatherParams()\n");
}

CWeatherParams::~CWeatherParams() {
  // Reset runs while g_pFogWeather may still point here, so fog patches are deleted before the
  // pointer is cleared.
  Reset();
  LogMessage(LOG_ERROR, "Exiting CWeatherParams::~CWeatherParams()\n");
  if (g_pFogWeather == this) g_pFogWeather = nullptr;
}

void CWeatherParams::FillColourTables() {
  FillRow(m_aLightColours[0], 0x5A5050, kWarmDay, 0x5A8080, 0x7878E1);
  for (int r = 1; r <= 3; ++r) FillRow(m_aLightColours[r], 0x555050, kGreyDay, 0x808080, 0x807878);
  FillRow(m_aLightColours[4], 0x585050, kGreyDay, 0x808080, 0x807878);
  FillRow(m_aLightColours[5], 0x5A5050, kWarmDay, 0x808080, 0x7878FF);
  // Every ambient row is a copy of light row 0 with its own sunset colour, so row 0 has to be
  // filled before this loop.
  for (auto& row : m_aAmbientColours) {
    std::copy(std::begin(m_aLightColours[0]), std::end(m_aLightColours[0]), row);
    row[26] = 0x7878FF;
  }
}

// Empties every pool, state and effect list and returns the counters to zero. Pointers obtained
// from the effect creation methods are dead afterwards.
void CWeatherParams::Reset() {
  // Traces of each object, at detail level: thousands of lines at every battle's end otherwise.
  LogMessage(LOG_DETAIL, "Entering CWeatherParams::Reset()\n");
  m_nPrecipitationType = 2;
  m_nActivePrecip = 0;
  m_nActiveFog = 0;
  LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - m_nTotalObjs = %i\n", m_nTotalObjs);
  for (int i = 0; i < static_cast<int>(m_aryPrecipObjs.size()); ++i) {
    std::unique_ptr<CPrecipObj>& p = m_aryPrecipObjs[static_cast<size_t>(i)];
    // An object's ID is expected to equal its index. An empty or mismatched slot is only skipped
    // by this traced deletion; the clear() further down still frees whatever is left.
    if (!p || p->m_nID != i) {
      LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - m_aryPrecipObjs[%i]->m_nID != %i\n", i, i);
      continue;
    }
    LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - About to delete m_aryPrecipObjs[%i]\n", i);
    LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - m_aryPrecipObjs[%i]->m_nID = %i\n", i, p->m_nID);
    LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - m_aryPrecipObjs[%i]->m_nYPos = %i\n", i,
               p->m_nYPos);
    LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - m_aryPrecipObjs[%i]->m_nType = %i\n", i,
               p->m_nType);
    LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - m_aryPrecipObjs[%i]->m_ptPosition = (%i, %i)\n",
               i, p->m_ptPosition.m_nX, p->m_ptPosition.m_nY);
    p.reset();
    LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - Deleted m_aryPrecipObjs[%i]\n", i);
  }
  LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - deleted m_aryPrecipObjs[i]\n");
  m_aryFogObjs.clear();
  LogMessage(LOG_DETAIL, "CWeatherParams::Reset() - deleted m_aryFogObjs[i]\n");
  m_nFogObjs = 0;
  m_nTotalObjs = 0;
  m_aryPrecipObjs.clear();
  m_Current.Clear();
  m_Start.Clear();
  m_Destination.Clear();
  m_lstUpcomingStates.Clear();
  LogMessage(LOG_DETAIL,
             "CWeatherParams::Reset() - removed current, start, dest and upcoming weatherstates.\n");
  m_lstFadeObjs.clear();
  m_lstFinishedFadeObjs.clear();
  // Deleting the fog patches above may have counted them down; nothing is active now.
  m_nActiveFog = 0;
  LogMessage(LOG_DETAIL, "Exiting CWeatherParams::Reset()\n");
}

// Rebuilds the whole pool with inactive-count zero: type 1 makes snow and any other value makes
// rain. UpdatePrecipitation then switches objects on as the state asks for them.
void CWeatherParams::SetPrecipType(int nType) {
  LogMessage(LOG_ERROR, "Entering CWeatherParams::SetPrecipType()\n");
  m_nPrecipitationType = nType;
  LogMessage(LOG_ERROR, "CWeatherParams::SetPrecipType() - m_nPrecipitationType = %i\n", nType);
  // A second call replaces the objects instead of leaving the first ones behind.
  m_aryPrecipObjs.clear();
  // The active count must drop to zero together with the array, because UpdatePrecipitation uses
  // it as an index bound for the objects to switch off.
  m_nActivePrecip = 0;
  m_nTotalObjs = WEATHER_PRECIP_OBJECTS;
  LogMessage(LOG_ERROR, "CWeatherParams::SetPrecipType() - m_nTotalObjs = %i\n", m_nTotalObjs);
  m_aryPrecipObjs.reserve(WEATHER_PRECIP_OBJECTS);
  const CPoint2i random(WEATHEROBJ_NO_POSITION, WEATHEROBJ_NO_POSITION);
  // Each object's values are detail: a change of weather makes some thousands of them.
  for (int i = 0; i < WEATHER_PRECIP_OBJECTS; ++i) {
    LogMessage(LOG_DETAIL, "CWeatherParams::SetPrecipType() - About to create m_aryPrecipObjs[%i]\n", i);
    if (nType == 1)
      m_aryPrecipObjs.push_back(std::make_unique<CSnowObj>(i, random));
    else
      m_aryPrecipObjs.push_back(std::make_unique<CRainObj>(i, random));
    const CPrecipObj& p = *m_aryPrecipObjs.back();
    LogMessage(LOG_DETAIL, "CWeatherParams::SetPrecipType() - Created m_aryPrecipObjs[%i]\n", i);
    LogMessage(LOG_DETAIL, "CWeatherParams::SetPrecipType() - m_aryPrecipObjs[%i]->m_nID = %i\n", i,
               p.m_nID);
    LogMessage(LOG_DETAIL, "CWeatherParams::SetPrecipType() - m_aryPrecipObjs[%i]->m_nYPos = %i\n",
               i, p.m_nYPos);
    LogMessage(LOG_DETAIL, "CWeatherParams::SetPrecipType() - m_aryPrecipObjs[%i]->m_nType = %i\n",
               i, p.m_nType);
    LogMessage(LOG_DETAIL,
               "CWeatherParams::SetPrecipType() - m_aryPrecipObjs[%i]->m_ptPosition = (%i, %i)\n", i,
               p.m_ptPosition.m_nX, p.m_ptPosition.m_nY);
  }
  LogMessage(LOG_ERROR, "Exiting CWeatherParams::SetPrecipType()\n");
}

void CWeatherParams::Init(int nPrecipType, const CWeatherState& state, const CRect2i& area,
                          int nWeatherKind) {
  m_rcArea = area;
  // This sets m_nTotalObjs and zeroes the active count, both of which the precipitation step below
  // depends on.
  SetPrecipType(nPrecipType);
  // All three states start equal, so the weather holds this state until the frame passes its own
  // and an upcoming state is taken.
  m_Start.CopyFrom(state);
  m_Destination.CopyFrom(state);
  m_Current.CopyFrom(state);

  m_aryFogObjs.clear();
  m_nActiveFog = 0;
  m_nFogObjs = WEATHER_FOG_OBJECTS;
  g_pFogWeather = this;
  g_nLastFogReactivationFrame = -1000;
  const CPoint2i random(WEATHEROBJ_NO_POSITION, WEATHEROBJ_NO_POSITION);
  for (int i = 0; i < WEATHER_FOG_OBJECTS; ++i)
    m_aryFogObjs.push_back(std::make_unique<CFogObj>(i, random, 0, 2147483647, true));
  const int fog = std::clamp(static_cast<int>(state.m_fFogAmount * WEATHER_FOG_OBJECTS), 0,
                             WEATHER_FOG_OBJECTS);
  // The full pool of patches exists already; only the share given by the state's fog amount is
  // placed in the area and switched on.
  for (int i = 0; i < fog; ++i) {
    CFogObj& f = *m_aryFogObjs[static_cast<size_t>(i)];
    f.m_ptPosition = m_rcArea.GetRandomPoint(0, __FILE__, __LINE__);
    f.SetActive(true);
  }
  const int precip = std::clamp(static_cast<int>(m_nTotalObjs * state.m_fPrecipAmount), 0,
                                m_nTotalObjs);
  for (int i = m_nActivePrecip; i < precip; ++i) {
    CPrecipObj& p = *m_aryPrecipObjs[static_cast<size_t>(i)];
    p.SetActive(true);
    p.m_nYPos = RandomInt(-500, 500, 0, __FILE__, __LINE__);
    // Places in the box come from the looks stream like every other drop's, so the amount of
    // rain shown never shifts the battle's own draws.
    p.m_ptPosition = CPrecipObj::GetRandomBoxPoint();
  }
  m_nWeatherKind = nWeatherKind;
  m_nActivePrecip = std::max(precip, m_nActivePrecip);
  // No frame counts as cached now, so the next GetVisibility works from the new state.
  m_nVisibilityFrame = -1;
  m_nVisibility = -1;
}

void CWeatherParams::AddUpcomingState(std::unique_ptr<CWeatherState> pState) {
  m_lstUpcomingStates.Insert(std::move(pState));
}

// Slides a window of two states along the battle's frames. Before the start the start state holds,
// inside the window the two are blended, and past the end the next upcoming state becomes the
// destination. Each further pass takes one state from the list, so the loop ends when the list
// runs out.
void CWeatherParams::UpdateState() {
  const int frame = g_nBattleFrameCounter;
  for (;;) {
    if (m_Start.m_nFrame >= frame) {
      m_Current.CopyFrom(m_Start);
      return;
    }
    if (m_Destination.m_nFrame >= frame) {
      m_Current.CopyFrom(m_Start);
      // The divisor is above zero here, because the start lies before this frame and the
      // destination does not. With a start at 100 and a destination at 300, frame 150 gives t =
      // 0.25, and frame 300 gives exactly 1.
      const float t = static_cast<float>(frame - m_Start.m_nFrame) /
                      static_cast<float>(m_Destination.m_nFrame - m_Start.m_nFrame);
      m_Current.Interpolate(m_Destination, t);
      m_Current.UpdateVisibility();
      m_Current.UpdatePrecipDraw(m_nWeatherKind);
      return;
    }
    std::unique_ptr<CWeatherState> next = m_lstUpcomingStates.TakeFirst();
    if (!next) {
      // With nothing upcoming, the last destination holds indefinitely, and a state added later is
      // blended from it.
      m_Current.CopyFrom(m_Destination);
      return;
    }
    // The old destination becomes the start, so the blend continues without a jump. A state whose
    // frame has already passed is moved through the window in the same call.
    m_Start.CopyFrom(m_Destination);
    m_Destination.CopyFrom(*next);
  }
}

// Lets the gust creep towards the wind on a lucky draw and sink back to zero otherwise, one unit
// per axis and update.
void CWeatherParams::UpdateGust() {
  const CPoint2i wind = m_Current.m_ptWind;
  const int s = static_cast<int>(
      std::sqrt(static_cast<double>(wind.m_nX) * wind.m_nX + static_cast<double>(wind.m_nY) * wind.m_nY));
  // Drawn before any test, so each update takes one number from stream 0 whatever the wind is.
  const int d = RandomInt(1, 1000, 0, __FILE__, __LINE__);
  CPoint2i& gust = m_Current.m_ptGust;
  // A wind of (30, 40) has strength 50, so draws 1 to 49 raise the gust. The cap of 75 keeps
  // growth rare in strong wind, at draws 1 to 74 of 1000.
  if (d < std::min(s, 75)) {
    gust.m_nX = StepTowards(gust.m_nX, wind.m_nX);
    gust.m_nY = StepTowards(gust.m_nY, wind.m_nY);
  } else {
    gust.m_nX = StepTowards(gust.m_nX, 0);
    gust.m_nY = StepTowards(gust.m_nY, 0);
  }
}

// The active objects are always the first n of the array, so only the difference from the last
// count is switched. With 2000 objects and an amount of 0.25, n is 500; if 300 were active,
// objects 300 to 499 are switched on. Clamping to the array size makes an empty pool give n = 0.
void CWeatherParams::UpdatePrecipitation() {
  const int n = std::clamp(static_cast<int>(m_nTotalObjs * m_Current.m_fPrecipAmount), 0,
                           static_cast<int>(m_aryPrecipObjs.size()));
  for (int i = m_nActivePrecip; i < n; ++i) m_aryPrecipObjs[static_cast<size_t>(i)]->SetActive(true);
  for (int i = n; i < m_nActivePrecip; ++i) m_aryPrecipObjs[static_cast<size_t>(i)]->SetActive(false);
  m_nActivePrecip = n;
  for (int i = 0; i < n; ++i) m_aryPrecipObjs[static_cast<size_t>(i)]->Update();
}

void CWeatherParams::UpdateFog() {
  // Both globals are set before the patches are stepped, so a patch that reads them finds this
  // weather and this update's demand for fog.
  g_bWeatherWantsFog = m_nActiveFog < static_cast<int>(m_Current.m_fFogAmount * m_nFogObjs);
  g_pFogWeather = this;
  for (auto& f : m_aryFogObjs) f->Update();
}

void CWeatherParams::Update(bool bRun) {
  // Effects that ended in the previous Update are destroyed only now, so pointers to them stay
  // valid for the time between the two calls.
  m_lstFinishedFadeObjs.clear();
  UpdateState();
  UpdateGust();
  // Must precede the effect loop, because smoke reads the wind in its own update: a wind X of 20
  // pushes it by floor(20 / 7) = 2, plus its jitter.
  g_nWeatherWindX = m_Current.m_ptWind.m_nX;
  g_nWeatherWindY = m_Current.m_ptWind.m_nY;
  // Outside the Irda variant the player's switches decide whether drops and fog move; in it bRun
  // alone decides. Effects below are stepped either way.
  if (!GAME_IsIrda()) {
    if (PrecipitationShown()) UpdatePrecipitation();
    if (FogShown()) UpdateFog();
  } else if (bRun) {
    UpdatePrecipitation();
    UpdateFog();
  }
  for (auto it = m_lstFadeObjs.begin(); it != m_lstFadeObjs.end();) {
    (*it)->Update();
    if ((*it)->IsActive()) {
      ++it;
    } else {
      // The successor is taken first, because after the splice the iterator belongs to the
      // finished list and would walk that one instead. Splicing moves the node itself, so the
      // object's address does not change.
      auto next = std::next(it);
      m_lstFinishedFadeObjs.splice(m_lstFinishedFadeObjs.end(), m_lstFadeObjs, it);
      it = next;
    }
  }
}

// Visibility in percent, lowered by darkness when all three light channels are below 128.
int CWeatherParams::GetVisibility() {
  if (m_nVisibilityFrame == g_nBattleFrameCounter) return m_nVisibility;
  const uint32_t c = m_Current.m_dwLightColour;
  const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
            b = static_cast<int>((c >> 16) & 0xFF);
  int result;
  if (r < 128 && g < 128 && b < 128) {
    // 384 is 3 x 128, so the result stays below 100. Night colour 0x403232 gives (50 + 50 + 64) *
    // 100 / 384 = 42, which wins over a state visibility of 0.9.
    const int bright = (r + g + b) * 100 / 384;
    result = std::min(bright, static_cast<int>(m_Current.m_fVisibility * 100));
    // Only the dark case marks the frame as cached; in bright light each call works the value out
    // again from the current state.
    m_nVisibilityFrame = g_nBattleFrameCounter;
  } else {
    result = static_cast<int>(m_Current.m_fVisibility * 100);
  }
  m_nVisibility = result;
  return result;
}

float CWeatherParams::GetRainAmount() const {
  // Type 2 is rain; during snow the callers get 0 even though the state carries a precipitation
  // amount.
  return m_nPrecipitationType == 2 ? m_Current.m_fPrecipAmount : 0.0f;
}

// Maps an hour to a table column, with the hours around sunrise and sunset sent to special
// columns. For sunrise 6 and sunset 19, hour 4 gives 28, 5 gives 24, 6 gives 25, 12 gives 12, 19
// gives 26, 20 gives 27 and 21 gives 28.
int CWeatherParams::GetColourColumn(const CDate& date) const {
  const int rise = date.GetSunriseHour(), set = date.GetSunsetHour(), h = date.m_nHour;
  if (h < rise - 1 || h > set + 1) return 28;
  if (h == rise - 1) return 24;
  if (h == rise) return 25;
  if (h == set) return 26;
  if (h == set + 1) return 27;
  return std::clamp(h, 0, 23);
}

uint32_t CWeatherParams::GetLightColour(int nWeatherKind, const CDate& date) const {
  // The kind is clamped, so an out-of-range kind takes the nearest row instead of reading outside
  // the table.
  return m_aLightColours[std::clamp(nWeatherKind, 0, WEATHER_KINDS - 1)][GetColourColumn(date)];
}

uint32_t CWeatherParams::GetAmbientColour(int nWeatherKind, const CDate& date) const {
  return m_aAmbientColours[std::clamp(nWeatherKind, 0, WEATHER_KINDS - 1)][GetColourColumn(date)];
}

// The sun moves on an arc of radius 500 with a constant third component of 200; the vector is not
// normalised.
CVector3f CWeatherParams::GetSunDirection(const CDate& date) const {
  const int rise = date.GetSunriseHour(), set = date.GetSunsetHour();
  const int span = set - rise + 2;
  // The angle is 0 in the hour before sunrise and grows by a whole number of degrees per hour,
  // since 180 / span is an integer division. Sunrise 6 and sunset 18 give span 14 and 12 degrees,
  // so hour 12 stands at 7 * 12 = 84 degrees. A span of 0 yields angle 0 instead of a division by
  // zero.
  const double a = (date.m_nHour - rise + 1) * (span != 0 ? 180 / span : 0) * M_PI / 180.0;
  CVector3f v;
  v.Set(static_cast<float>(500.0 * std::cos(a)), static_cast<float>(500.0 * std::sin(a)), 200.0f);
  return v;
}

// Takes ownership and returns a plain pointer for the caller to adjust. It stays valid until the
// Update after the one in which the effect ends, or until Reset.
CWeatherFadeObj* CWeatherParams::AddFadeObj(std::unique_ptr<CWeatherFadeObj> pObj,
                                            const CPoint2i& position) {
  pObj->m_ptPosition = position;
  // Objects start inactive, and Update would move an inactive one to the finished list on its
  // first pass.
  pObj->SetActive(true);
  m_lstFadeObjs.push_back(std::move(pObj));
  return m_lstFadeObjs.back().get();
}

CWeatherFadeObj* CWeatherParams::NewDust(int nID, const CPoint2i& position, double dAlpha,
                                         double dFade, int nA, int nB, double dGrowth,
                                         double dScale, double dThreshold, bool bCloud) {
  auto o = std::make_unique<CDustObj>(nID, g_nBattleFrameCounter, nA, nB != 0);
  // Replaces the kind given by the constructor; CWeatherFadeObj::Update fades both kinds of dust
  // by the same rule.
  if (bCloud) o->m_nType = WEATHEROBJ_DUST_CLOUD;
  o->m_dAlpha = dAlpha;
  o->m_dFade = dFade;
  o->m_dGrowth = dGrowth;
  o->m_dScale = dScale;
  o->m_dThreshold = dThreshold;
  return AddFadeObj(std::move(o), position);
}

CWeatherFadeObj* CWeatherParams::NewSmoke(int nID, const CPoint2i& position, double dAlpha,
                                          double dFade, int nA, int nB, double dGrowth,
                                          double dScale, double dThreshold,
                                          const CVector3f& drift) {
  auto o = std::make_unique<CSmokeObj>(nID, g_nBattleFrameCounter, nA, nB != 0);
  // Opacity is multiplied by the fade on each update until it is at most the threshold: 1.0 with
  // fade 0.9 and threshold 0.2 lasts 16 updates, as 0.9^15 is about 0.206 and 0.9^16 about 0.185.
  o->m_dAlpha = dAlpha;
  o->m_dFade = dFade;
  o->m_dGrowth = dGrowth;
  o->m_dScale = dScale;
  o->m_dThreshold = dThreshold;
  o->m_vDrift = drift;
  return AddFadeObj(std::move(o), position);
}

CWeatherFadeObj* CWeatherParams::NewFire(int nID, const CPoint2i& position, double dAlpha,
                                         double dFade, int nA, int nB, double dGrowth,
                                         double dScale, double dThreshold,
                                         const CVector3f& drift, int nFireValue) {
  auto o = std::make_unique<CFireObj>(nID, g_nBattleFrameCounter, nA, nB != 0);
  // CWeatherFadeObj::Update returns at once for WEATHEROBJ_FIRE, so that rule does not apply the
  // fade and growth stored here.
  o->m_dAlpha = dAlpha;
  o->m_dFade = dFade;
  o->m_dGrowth = dGrowth;
  o->m_dScale = dScale;
  o->m_dThreshold = dThreshold;
  o->m_vDrift = drift;
  o->m_nFireValue = nFireValue;
  return AddFadeObj(std::move(o), position);
}

// Takes no threshold, so the one set during construction decides when the splash ends.
CWeatherFadeObj* CWeatherParams::NewUnitSplash(int nID, const CPoint2i& position, double dAlpha,
                                               double dFade, int nA, int nB, double dGrowth,
                                               double dScale) {
  auto o = std::make_unique<CUnitSplashObj>(nID, g_nBattleFrameCounter, nA, nB != 0);
  o->m_dAlpha = dAlpha;
  o->m_dFade = dFade;
  o->m_dGrowth = dGrowth;
  o->m_dScale = dScale;
  return AddFadeObj(std::move(o), position);
}

CWaterWaveObj* CWeatherParams::CreateWaterWave(int nID, const CPoint2i& position, double dAlpha,
                                               double dFade, int nA, int nB, double dGrowth,
                                               double dScale, double dThreshold,
                                               const CVector3f& drift, int nWaveValue,
                                               const COrientation& heading, int nPairA,
                                               int nPairB) {
  auto o = std::make_unique<CWaterWaveObj>(nID, g_nBattleFrameCounter, nA, nB != 0, nWaveValue,
                                           heading, nPairA, nPairB);
  o->m_dAlpha = dAlpha;
  o->m_dFade = dFade;
  o->m_dGrowth = dGrowth;
  o->m_dScale = dScale;
  o->m_dThreshold = dThreshold;
  o->m_vDrift = drift;
  // The typed pointer is kept before ownership moves, because AddFadeObj returns only the base
  // type; moving the unique_ptr leaves the object where it is.
  CWaterWaveObj* p = o.get();
  AddFadeObj(std::move(o), position);
  return p;
}
