/*
 * Moves fog patches with the wind, ends those that have gone too far out and brings ended ones
 * back at the edges. The area's size is read from the running weather, so without one it counts as
 * 0 by 0. Update starts and ends patches through SetActive, which keeps the weather's count right,
 * and then runs the shared fade rule.
 */
#include "units/FogObj.h"

#include "battlefield/BattleFrame.h"
#include "foundation/math/RandStream.h"
#include "units/WeatherParams.h"

namespace {
int FogDraw(int nLo, int nHi, int nLine) { return RandomInt(nLo, nHi, 1, __FILE__, nLine); }

int AreaWidth() { return g_pFogWeather ? g_pFogWeather->m_rcArea.GetRight() - g_pFogWeather->m_rcArea.GetLeft() : 0; }
int AreaHeight() { return g_pFogWeather ? g_pFogWeather->m_rcArea.GetBottom() - g_pFogWeather->m_rcArea.GetTop() : 0; }
}  // namespace

CFogObj::CFogObj(int nID, const CPoint2i& position, int nCreationFrame, int nUserValue,
                 bool bUserFlag)
    : CWeatherFadeObj(nID, nCreationFrame, nUserValue, bUserFlag) {
  m_nType = WEATHEROBJ_FOG;
  if (position.m_nX == WEATHEROBJ_NO_POSITION && position.m_nY == WEATHEROBJ_NO_POSITION)
    m_ptPosition = CRect2i(0, 0, AreaWidth(), AreaHeight()).GetRandomPoint(1, __FILE__, __LINE__);
  else
    m_ptPosition = position;
}

void CFogObj::SetActive(bool bActive) {
  // Only a change counts: the fade rule ends an ended patch again on every update, and the count
  // must not run below the patches that are really active.
  if (bActive == m_bActive) return;
  m_bActive = bActive;
  if (g_pFogWeather) g_pFogWeather->m_nActiveFog += bActive ? 1 : -1;
}

void CFogObj::Update() {
  const int w = AreaWidth(), h = AreaHeight();
  if (m_bActive) {
    const CPoint2i& p = m_ptPosition;
    const bool bInside = p.m_nX >= -350 && p.m_nX < w + 350 && p.m_nY >= -350 && p.m_nY < h + 350;
    if (!bInside) {
      SetActive(false);
    } else {
      // Whole-number division drops the remainder: wind 25 moves the patch by 2, and wind 9 not at
      // all.
      m_ptPosition.m_nX += g_nWeatherWindX / 10;
      m_ptPosition.m_nY += g_nWeatherWindY / 10;
    }
  } else if (g_bWeatherWantsFog && g_nBattleFrameCounter - g_nLastFogReactivationFrame > 10) {
    int x = 0, y = 0;
    // Every return point lies at most 300 beyond an edge, short of the 350 limit tested above, so
    // a patch is not put back where that test would end it.
    switch (FogDraw(0, 3, __LINE__)) {
      case 0:
        y = FogDraw(-300, -100, __LINE__);
        x = FogDraw(-300, w + 300, __LINE__);
        break;
      case 1:
        y = FogDraw(-300, h + 300, __LINE__);
        x = FogDraw(w + 100, w + 300, __LINE__);
        break;
      case 2:
        y = FogDraw(h + 100, h + 300, __LINE__);
        x = FogDraw(-300, w + 300, __LINE__);
        break;
      default:
        y = FogDraw(-300, h + 300, __LINE__);
        x = FogDraw(-300, -100, __LINE__);
        break;
    }
    m_ptPosition = CPoint2i(x, y);
    // Shared by all patches: after one returns, the others wait more than 10 frames.
    g_nLastFogReactivationFrame = g_nBattleFrameCounter;
    SetActive(true);
  }
  CWeatherFadeObj::Update();
}
