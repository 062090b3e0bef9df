#include "battlesim/StuckWatch.h"

namespace battlesim {

bool CStuckWatch::Observe(int nFrame, int64_t nOrders, uint64_t qwPlaces, bool bMayFight,
                          int nStuckFrames) {
  // Frames in which the army may not fight do not count as standing still.
  if (!m_bStarted || nOrders != m_nOrders || qwPlaces != m_qwPlaces || !bMayFight)
    m_nLastActive = nFrame;
  m_bStarted = true;
  m_nOrders = nOrders;
  m_qwPlaces = qwPlaces;
  return nFrame - m_nLastActive >= nStuckFrames;
}

}  // namespace battlesim
