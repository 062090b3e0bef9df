#include "units/WeatherFadeObj.h"

#include <cmath>

#include "foundation/math/RandStream.h"
#include "units/WeatherParams.h"

CWeatherFadeObj::CWeatherFadeObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag)
    : m_nCreationFrame(nCreationFrame), m_nUserValue(nUserValue), m_bUserFlag(bUserFlag) {
  m_nID = nID;
}

void CWeatherFadeObj::SetEffectDefaults(int nType) {
  m_nType = nType;
  m_dAlpha = 1.0;
  m_dFade = 0.05;
  m_dThreshold = 0.2;
}

void CWeatherFadeObj::Update() {
  if (m_nType == WEATHEROBJ_FIRE || m_nType == WEATHEROBJ_FALLING || m_nType == WEATHEROBJ_WAVE)
    return;
  m_dAlpha *= m_dFade;
  m_dScale *= m_dGrowth;
  if (m_nType == WEATHEROBJ_SMOKE) {
    // Smoke only shows (it exists only while the fire effects are switched on), so its jitter
    // draws from the looks' stream 1 and leaves the battle's stream 0 alone.
    const int dx = static_cast<int>(std::floor(g_nWeatherWindX / 7.0)) +
                   RandomInt(-1, 1, 1, __FILE__, __LINE__);
    const int dy = static_cast<int>(std::floor(g_nWeatherWindY / 7.0)) +
                   RandomInt(-1, 1, 1, __FILE__, __LINE__);
    m_dRise += m_vDrift.y;
    m_ptPosition.m_nX += static_cast<int>(m_vDrift.x) + dx;
    m_ptPosition.m_nY += static_cast<int>(m_vDrift.z) + dy;
  }
  if (m_dAlpha <= m_dThreshold) SetActive(false);
}
