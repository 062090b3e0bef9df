// The root of the objects that show a battle's weather and effects: rain drops, snow flakes, fog
// patches and the fading effect objects (dust, smoke, fire, splashes, water waves). The weather
// (CWeatherParams) owns them and steps them every frame.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

// Kinds of weather and effect objects (m_nType).
constexpr int WEATHEROBJ_SNOW = 1;
constexpr int WEATHEROBJ_RAIN = 2;
constexpr int WEATHEROBJ_FOG = 3;
constexpr int WEATHEROBJ_DUST = 4;
constexpr int WEATHEROBJ_SMOKE = 5;
constexpr int WEATHEROBJ_DUST_CLOUD = 6;
constexpr int WEATHEROBJ_UNIT_SPLASH = 8;
constexpr int WEATHEROBJ_FIRE = 10;
constexpr int WEATHEROBJ_FALLING = 11;
constexpr int WEATHEROBJ_WAVE = 12;

// The point that asks a constructor for a random position.
constexpr int32_t WEATHEROBJ_NO_POSITION = -1000;

class CWeatherObj {
 public:
  CWeatherObj() = default;
  virtual ~CWeatherObj() = default;
  CWeatherObj(const CWeatherObj&) = delete;
  CWeatherObj& operator=(const CWeatherObj&) = delete;

  virtual void SetActive(bool bActive) { m_bActive = bActive; }
  // One frame of the object; every kind gives its own.
  virtual void Update() {}
  bool IsActive() const { return m_bActive; }

  CPoint2i m_ptPosition;
  bool m_bActive = false;
  int32_t m_nID = -1;
  int32_t m_nType = 0;
};
