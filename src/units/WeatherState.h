// One state of a battle's weather: wind, light, sun, fog and precipitation at a battle frame.
// The weather moves from state to state by interpolating between them frame by frame.
#pragma once

#include <cstdint>

#include "engine3d/Material.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Point2i.h"

class CWeatherState {
 public:
  CWeatherState();
  virtual ~CWeatherState() = default;
  CWeatherState(const CWeatherState&) = delete;
  CWeatherState& operator=(const CWeatherState&) = delete;

  // The defaults.
  void Clear();
  // Everything but the gust and the materials.
  void CopyFrom(const CWeatherState& other);
  // Moves the blended values a share t (0..1) of the way to the other state; the frame, the
  // visibility and the drawn precipitation stay.
  void Interpolate(const CWeatherState& to, float t);
  // 1 - precipitation x 0.3 - (fog density - 0.00002) / 0.002, kept within 0.25..1.
  void UpdateVisibility();
  // min(precipitation, 0.8), times 0.8 for weather kind 2.
  void UpdatePrecipDraw(int nWeatherKind);

  CPoint2i m_ptWind{0, 0};
  // The wind that is felt: it follows m_ptWind one unit at a time.
  CPoint2i m_ptGust{0, 0};
  // Colours 0x00BBGGRR.
  uint32_t m_dwLightColour = 0xFFFFFF;
  uint32_t m_dwAmbientColour = 0xC1C1C1;
  CVector3f m_vSunDirection;
  float m_fReserved = 0.0f;
  float m_fFogDensity = 0.0f;
  // Shares 0..1 of the fog patches and of the precipitation objects that are shown.
  float m_fFogAmount = 0.0f;
  float m_fPrecipAmount = 0.0f;
  // The battle frame at which the state holds.
  int32_t m_nFrame = -1;
  // 0.25..1.
  float m_fVisibility = 1.0f;
  float m_fPrecipDraw = 0.0f;
  CMaterial m_aMaterials[4];
};
