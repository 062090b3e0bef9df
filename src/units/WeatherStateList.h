// The weather states still to come, in the order of their frames. The list owns them.
#pragma once

#include <list>
#include <memory>

#include "units/WeatherState.h"

class CWeatherStateList {
 public:
  // Inserted before the first state of a later frame (after those of the same frame).
  void Insert(std::unique_ptr<CWeatherState> pState);
  bool IsEmpty() const { return m_lstStates.empty(); }
  // The first state, taken off the list; null when empty.
  std::unique_ptr<CWeatherState> TakeFirst();
  void Clear() { m_lstStates.clear(); }

  std::list<std::unique_ptr<CWeatherState>> m_lstStates;
};
