/*
 * Keeps the owned states sorted by frame on insertion, so that taking the first yields the
 * earliest; a null state is ignored.
 */
#include "units/WeatherStateList.h"

#include <algorithm>

void CWeatherStateList::Insert(std::unique_ptr<CWeatherState> pState) {
  if (!pState) return;
  const int frame = pState->m_nFrame;
  auto it = std::find_if(m_lstStates.begin(), m_lstStates.end(),
                         [frame](const auto& s) { return s->m_nFrame > frame; });
  m_lstStates.insert(it, std::move(pState));
}

std::unique_ptr<CWeatherState> CWeatherStateList::TakeFirst() {
  if (m_lstStates.empty()) return nullptr;
  // The pointer is moved out first, because pop_front destroys the list's element.
  std::unique_ptr<CWeatherState> first = std::move(m_lstStates.front());
  m_lstStates.pop_front();
  return first;
}
