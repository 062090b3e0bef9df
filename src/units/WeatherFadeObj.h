// A fading effect object: its opacity and size change by a factor every frame, and it ends once
// its opacity is at most its threshold. Fire and water waves are stepped by the battlefield's
// effect step instead (their own update leaves them alone).
#pragma once

#include <list>
#include <memory>

#include "engine3d/Vector3f.h"
#include "units/WeatherObj.h"

class CWeatherFadeObj : public CWeatherObj {
 public:
  CWeatherFadeObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag);
  // The fade rule.
  void Update() override;
  // The opacity is at most the threshold.
  bool IsSpent() const { return m_dAlpha <= m_dThreshold; }

  double m_dGrowth = 1.0;
  double m_dScale = 1.0;
  double m_dThreshold = 0.0;
  // Per-update movement: x, rise, z.
  CVector3f m_vDrift;
  double m_dRise = 0.0;
  double m_dFade = 0.0;
  double m_dAlpha = 1.0;
  int32_t m_nCreationFrame = 0;
  int32_t m_nUserValue = 0;
  bool m_bUserFlag = false;

 protected:
  // The values every effect kind starts with: opaque, fading to 5 % a frame, ending at 0.2.
  void SetEffectDefaults(int nType);
};

// The weather's owning list of fading objects.
using CWeatherFadeObjList = std::list<std::unique_ptr<CWeatherFadeObj>>;
