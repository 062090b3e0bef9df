// The weather of a battle: a small state machine over weather states (a start state, a
// destination reached at a given frame and a queue of states to come), the state in force this
// frame interpolated between them, and the objects that show it: rain or snow, fog patches and
// fading effect objects. The battlefield owns one.
//
// Random streams: the state machine's gust draws from stream 0 on every update, as do the start
// positions that Init gives; the rain, snow and fog objects draw only from stream 1, so the
// player's precipitation and fog switches leave the battle itself (stream 0) unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/Material.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/math/Date.h"
#include "units/FogObj.h"
#include "units/PrecipObj.h"
#include "units/WeatherFadeObj.h"
#include "units/WeatherState.h"
#include "units/WeatherStateList.h"

class CWaterWaveObj;

constexpr int WEATHER_PRECIP_OBJECTS = 2500;
constexpr int WEATHER_FOG_OBJECTS = 50;
constexpr int WEATHER_KINDS = 6;
constexpr int WEATHER_COLOUR_COLUMNS = 29;
constexpr int WEATHER_MATERIALS = 174;

class CWeatherParams {
 public:
  CWeatherParams();
  virtual ~CWeatherParams();
  CWeatherParams(const CWeatherParams&) = delete;
  CWeatherParams& operator=(const CWeatherParams&) = delete;

  // Deletes every object and state; rain, no objects.
  void Reset();
  // 1 snow, anything else rain: 2500 inactive objects of that kind at random points.
  void SetPrecipType(int nType);
  // The battle's start weather over the area; the weather kind 0..5 is the battle mode's.
  void Init(int nPrecipType, const CWeatherState& state, const CRect2i& area, int nWeatherKind);
  // The list takes the state.
  void AddUpcomingState(std::unique_ptr<CWeatherState> pState);
  // Once per battle frame. bRun matters in Irda only (its fog switch): without it only the state
  // and the gust move. Elsewhere the options' precipitation and fog switches decide whether the
  // rain, snow and fog objects run.
  void Update(bool bRun);
  // Visibility percentage of the current weather, cached per frame at night.
  int GetVisibility();
  CPoint2i GetWindVector() const { return m_Current.m_ptWind; }
  // The precipitation amount when it rains, else 0.
  float GetRainAmount() const;
  uint32_t GetLightColour(int nWeatherKind, const CDate& date) const;
  uint32_t GetAmbientColour(int nWeatherKind, const CDate& date) const;
  CVector3f GetSunDirection(const CDate& date) const;

  // The fading effect objects, active and appended to m_lstFadeObjs; each returns its object.
  CWeatherFadeObj* NewDust(int nID, const CPoint2i& position, double dAlpha, double dFade,
                           int nA, int nB, double dGrowth, double dScale, double dThreshold,
                           bool bCloud);
  CWeatherFadeObj* NewSmoke(int nID, const CPoint2i& position, double dAlpha, double dFade,
                            int nA, int nB, double dGrowth, double dScale, double dThreshold,
                            const CVector3f& drift);
  CWeatherFadeObj* NewFire(int nID, const CPoint2i& position, double dAlpha, double dFade,
                           int nA, int nB, double dGrowth, double dScale, double dThreshold,
                           const CVector3f& drift, int nFireValue);
  CWeatherFadeObj* NewUnitSplash(int nID, const CPoint2i& position, double dAlpha,
                                 double dFade, int nA, int nB, double dGrowth, double dScale);
  CWaterWaveObj* CreateWaterWave(int nID, const CPoint2i& position, double dAlpha, double dFade,
                                 int nA, int nB, double dGrowth, double dScale, double dThreshold,
                                 const CVector3f& drift, int nWaveValue,
                                 const COrientation& heading, int nPairA, int nPairB);

  int32_t m_nTotalObjs = 0;
  int32_t m_nFogObjs = 0;
  std::vector<std::unique_ptr<CPrecipObj>> m_aryPrecipObjs;
  std::vector<std::unique_ptr<CFogObj>> m_aryFogObjs;
  CWeatherFadeObjList m_lstFadeObjs;
  // Fading objects that ended in the last update; emptied at the start of the next one (only the
  // battle mode looks at them, to take back their pictures).
  CWeatherFadeObjList m_lstFinishedFadeObjs;
  CRect2i m_rcArea{0, 0, 0, 0};
  int32_t m_nVisibilityFrame = -1;
  int32_t m_nVisibility = -1;
  CWeatherStateList m_lstUpcomingStates;
  CWeatherState m_Current;
  CWeatherState m_Start;
  CWeatherState m_Destination;
  uint32_t m_aLightColours[WEATHER_KINDS][WEATHER_COLOUR_COLUMNS] = {};
  uint32_t m_aAmbientColours[WEATHER_KINDS][WEATHER_COLOUR_COLUMNS] = {};
  int32_t m_nWeatherKind = 0;
  int32_t m_nActivePrecip = 0;
  int32_t m_nActiveFog = 0;
  int32_t m_nPrecipitationType = 2;
  std::vector<CMaterial> m_aMaterialSets[4];

 private:
  void UpdateState();
  void UpdateGust();
  void UpdatePrecipitation();
  void UpdateFog();
  void FillColourTables();
  CWeatherFadeObj* AddFadeObj(std::unique_ptr<CWeatherFadeObj> pObj, const CPoint2i& position);
  int GetColourColumn(const CDate& date) const;
};

// The weather whose fog patches run (set by Init); they read its area and keep its count.
extern CWeatherParams* g_pFogWeather;
// Refreshed by every update for the weather objects: the current wind, whether more fog is
// wanted, and the frame of the last fog patch that came back.
extern int32_t g_nWeatherWindX;
extern int32_t g_nWeatherWindY;
extern bool g_bWeatherWantsFog;
extern int32_t g_nLastFogReactivationFrame;
