/*
 * Lets snow flakes fall, drift and jitter, with the sideways moves staggered by id so that the
 * flakes do not all shift in the same frame.
 */
#include "units/SnowObj.h"

#include "battlefield/BattleFrame.h"
#include "foundation/math/RandStream.h"
#include "units/WeatherParams.h"

namespace {
int SignOf(int n) { return (n > 0) - (n < 0); }
}  // namespace

CSnowObj::CSnowObj(int nID, const CPoint2i& position) {
  m_nID = nID;
  m_nType = WEATHEROBJ_SNOW;
  m_nYPos = RandomInt(0, 500, 1, __FILE__, __LINE__);
  PlaceAt(position);
}

void CSnowObj::Update() {
  const int frame = g_nBattleFrameCounter;
  // A flake at -505 restarts at 495, keeping the overshoot.
  if (m_nYPos < -500) {
    m_nYPos += 1000;
    m_ptPosition = GetRandomBoxPoint();
  } else {
    if (m_nID % 5 == frame % 5) {
      // Only the wind's direction counts here: any strength shifts the flake by one.
      m_ptPosition.m_nX += SignOf(g_nWeatherWindX);
      m_ptPosition.m_nY += SignOf(g_nWeatherWindY);
    }
    m_nYPos -= 5;
  }
  // Ids 20..24 never match (the frame's remainder by 20 stays below 20).
  if (m_nID % 25 == frame % 20) {
    m_ptPosition.m_nX += RandomInt(-3, 3, 1, __FILE__, __LINE__);
    m_ptPosition.m_nY += RandomInt(-3, 3, 1, __FILE__, __LINE__);
  }
}
