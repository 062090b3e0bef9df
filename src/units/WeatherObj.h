// One weather or effect object of a battle (rain, fire, a falling burning object, a water wave...).
// Only what the battlefield's effect step reads and writes is here so far; the weather's own
// update, drawing and the other kinds join this class later.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CWaterWave;

constexpr int WEATHEROBJ_FIRE = 10;
constexpr int WEATHEROBJ_FALLING = 11;
constexpr int WEATHEROBJ_WAVE = 12;

// A value that decays by a factor each frame.
struct CDecayingPair {
  double m_dValue = 0.0;
  double m_dFactor = 1.0;
  void Apply() { m_dValue *= m_dFactor; }
};

class CWeatherObj {
 public:
  CWeatherObj() = default;
  virtual ~CWeatherObj() = default;

  // With null the object ends (inactive); with a source it becomes active again.
  void SetActive(const void* pSource) { m_bActive = pSource != nullptr; }
  bool IsActive() const { return m_bActive; }
  // The object ends when its life value is at most the threshold.
  bool IsSpent() const { return m_Life.m_dValue <= m_dLifeThreshold; }

  int32_t m_nType = 0;
  bool m_bActive = true;
  CPoint2i m_ptPosition;
  int32_t m_nOwner = 0;
  // The life value decays with the first pair; the second decays alongside.
  CDecayingPair m_Life;
  CDecayingPair m_Second;
  double m_dLifeThreshold = 0.0;
  // Fire.
  double m_dStrength = 0.0;
  double m_dBrightness = 0.0;
  // Falling object.
  double m_dFallHeight = 0.0;
  double m_dFallSpeed = 0.0;
  double m_dDriftX = 0.0;
  double m_dDriftY = 0.0;
  float m_fSlowDown = 1.0f;
  // Water wave.
  double m_dSpeed = 0.0;
  int32_t m_nPathMode = 1;
  CWaterWave* m_pCurrentNode = nullptr;
  COrientation m_Facing;
  COrientation m_TargetFacing;
};
