/*
 * Resets, copies and blends weather states and derives two values from them. Interpolate
 * overwrites its own object, so a blend needs a fresh CopyFrom of the state it starts from.
 * UpdateVisibility and UpdatePrecipDraw must follow, since they work from the blended fog and
 * precipitation amounts.
 */
#include "units/WeatherState.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor keeps negative wind components rounding the same way as positive ones: from 0 to -3 at t =
// 0.5 gives -1.5 and so -2, where a plain cast would give -1.
int BlendFloor(double own, double other, double t) {
  return static_cast<int>(std::floor((1.0 - t) * own + t * other));
}

// Each of the three colour bytes blended; the top byte 0.
uint32_t BlendColour(uint32_t own, uint32_t other, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((own >> shift) & 0xFF), b = static_cast<int>((other >> shift) & 0xFF);
    // Blending byte by byte keeps one colour from carrying into the next: 0x40 to 0x80 at t = 0.5
    // gives 0x60.
    out |= static_cast<uint32_t>(BlendFloor(a, b, t) & 0xFF) << shift;
  }
  return out;
}

float BlendFloat(float own, float other, float t) { return (1.0f - t) * own + t * other; }

}  // namespace

CWeatherState::CWeatherState() { Clear(); }

void CWeatherState::Clear() {
  m_ptWind = CPoint2i(0, 0);
  m_ptGust = CPoint2i(0, 0);
  m_dwLightColour = 0xFFFFFF;
  m_dwAmbientColour = 0xC1C1C1;
  m_vSunDirection.Set(0.0f, -1.0f, -0.5f);
  m_fReserved = 0.0f;
  m_fFogDensity = 0.0f;
  m_fFogAmount = 0.0f;
  m_fPrecipAmount = 0.0f;
  m_nFrame = -1;
  m_fVisibility = 1.0f;
  m_fPrecipDraw = 0.0f;
  for (CMaterial& m : m_aMaterials) m.Init();
}

void CWeatherState::CopyFrom(const CWeatherState& o) {
  m_ptWind = o.m_ptWind;
  m_dwLightColour = o.m_dwLightColour;
  m_dwAmbientColour = o.m_dwAmbientColour;
  m_vSunDirection = o.m_vSunDirection;
  m_fReserved = o.m_fReserved;
  m_fFogDensity = o.m_fFogDensity;
  m_fFogAmount = o.m_fFogAmount;
  m_fPrecipAmount = o.m_fPrecipAmount;
  m_nFrame = o.m_nFrame;
  m_fVisibility = o.m_fVisibility;
  m_fPrecipDraw = o.m_fPrecipDraw;
}

// Repeated calls on one object compound: wind 0 towards 10 at t = 0.5 gives 5, and a second call
// gives 7, not 5 again.
void CWeatherState::Interpolate(const CWeatherState& to, float t) {
  m_fReserved = BlendFloat(m_fReserved, to.m_fReserved, t);
  m_fFogDensity = BlendFloat(m_fFogDensity, to.m_fFogDensity, t);
  m_fFogAmount = BlendFloat(m_fFogAmount, to.m_fFogAmount, t);
  m_fPrecipAmount = BlendFloat(m_fPrecipAmount, to.m_fPrecipAmount, t);
  m_ptWind = CPoint2i(BlendFloor(m_ptWind.m_nX, to.m_ptWind.m_nX, t),
                      BlendFloor(m_ptWind.m_nY, to.m_ptWind.m_nY, t));
  m_vSunDirection.Set(BlendFloat(m_vSunDirection.x, to.m_vSunDirection.x, t),
                      BlendFloat(m_vSunDirection.y, to.m_vSunDirection.y, t),
                      BlendFloat(m_vSunDirection.z, to.m_vSunDirection.z, t));
  m_dwLightColour = BlendColour(m_dwLightColour, to.m_dwLightColour, t);
  m_dwAmbientColour = BlendColour(m_dwAmbientColour, to.m_dwAmbientColour, t);
}

void CWeatherState::UpdateVisibility() {
  // Precipitation 0.5 and fog density 0.00042 give 1 - 0.15 - 0.2 = 0.65; with neither, the sum is
  // 1.01 and the clamp brings it to 1.
  const double v = 1.0 - m_fPrecipAmount * 0.3 - (m_fFogDensity - 0.00002) / 0.002;
  m_fVisibility = static_cast<float>(std::clamp(v, 0.25, 1.0));
}

void CWeatherState::UpdatePrecipDraw(int nWeatherKind) {
  // The cap comes before the kind's factor, so full precipitation in kind 2 draws 0.64, not 0.8.
  m_fPrecipDraw = std::min(m_fPrecipAmount, 0.8f);
  if (nWeatherKind == 2) m_fPrecipDraw *= 0.8f;
}
