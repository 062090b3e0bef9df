#include "app/LoopPacer.h"

#include <algorithm>

namespace {
// Milliseconds until the next frame is due (0 when it is due now). Unsigned differences: the
// clock may wrap.
uint32_t ToNextFrame(bool bDrawn, uint32_t dwLastDraw, uint32_t dwNow) {
  if (!bDrawn) return 0;
  const uint32_t dwSince = dwNow - dwLastDraw;
  return dwSince >= CLoopPacer::kDisplayPeriodMs ? 0 : CLoopPacer::kDisplayPeriodMs - dwSince;
}
}  // namespace

bool CLoopPacer::StepDue(bool bUnpaced, uint32_t dwNow) const {
  return !bUnpaced || ToNextFrame(m_bDrawn, m_dwLastDraw, dwNow) == 0;
}

bool CLoopPacer::DrawDue(bool bUnpaced, bool bStepped, uint32_t dwNow) const {
  return bUnpaced || bStepped || ToNextFrame(m_bDrawn, m_dwLastDraw, dwNow) == 0;
}

void CLoopPacer::Drawn(uint32_t dwNow) {
  m_dwLastDraw = dwNow;
  m_bDrawn = true;
}

uint32_t CLoopPacer::WaitMs(bool bUnpaced, uint32_t dwNow, uint32_t dwLastAction) const {
  const uint32_t dwToDraw = ToNextFrame(m_bDrawn, m_dwLastDraw, dwNow);
  if (bUnpaced) return dwToDraw;
  // GAME_Action steps once more than kFrameStepMs have passed.
  const uint32_t dwSinceStep = dwNow - dwLastAction;
  const uint32_t dwToStep = dwSinceStep > kFrameStepMs ? 0 : kFrameStepMs + 1 - dwSinceStep;
  return std::min(dwToStep, dwToDraw);
}
