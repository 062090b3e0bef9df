// The weather of a battle and its list of weather and effect objects. Only the list and the wind
// that the battlefield's effect step reads are here so far.
#pragma once

#include <cmath>
#include <list>
#include <memory>

#include "foundation/geometry/Point2i.h"
#include "units/WeatherObj.h"

class CWeatherParams {
 public:
  CWeatherParams() = default;
  CWeatherParams(const CWeatherParams&) = delete;
  CWeatherParams& operator=(const CWeatherParams&) = delete;

  CWeatherObj* Add(std::unique_ptr<CWeatherObj> pObj) {
    m_lstObjects.push_back(std::move(pObj));
    return m_lstObjects.back().get();
  }
  void Clear() { m_lstObjects.clear(); }
  // The wind as an integer point (components truncated toward zero).
  CPoint2i GetWindPoint() const {
    return CPoint2i(static_cast<int>(m_dWindX), static_cast<int>(m_dWindY));
  }

  std::list<std::unique_ptr<CWeatherObj>> m_lstObjects;
  double m_dWindX = 0.0;
  double m_dWindY = 0.0;
};
