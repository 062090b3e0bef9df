/*
 * Tells whether an army stands still by comparing its action count and a hash of its units'
 * positions with those of the previous call.
 */
#include "battlesim/StuckWatch.h"

#include "battlefield/Battlefield.h"
#include "units/Unit.h"

namespace battlesim {

uint64_t CStuckWatch::GetPlaces(const CBattlefield& field, int nArmy) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const CUnit* u : field.m_Units.m_lstUnits) {
    if (u->m_nArmyID != nArmy) continue;
    // The raw bytes of the coordinates are hashed, so even a tiny move counts.
    const double v[2] = {u->m_vPosition.m_dX, u->m_vPosition.m_dY};
    const auto* p = reinterpret_cast<const unsigned char*>(v);
    for (size_t i = 0; i < sizeof v; ++i) {
      h ^= p[i];
      h *= 0x100000001b3ULL;
    }
  }
  return h;
}

bool CStuckWatch::Observe(int nFrame, int64_t nOrders, uint64_t qwPlaces, bool bMayFight,
                          int nStuckFrames) {
  // Frames in which the army may not fight do not count as standing still.
  if (!m_bStarted || nOrders != m_nOrders || qwPlaces != m_qwPlaces || !bMayFight)
    m_nLastActive = nFrame;
  m_bStarted = true;
  m_nOrders = nOrders;
  m_qwPlaces = qwPlaces;
  // Last active at 200 with a limit of 1000, the army is stuck from frame 1200 on.
  return nFrame - m_nLastActive >= nStuckFrames;
}

}  // namespace battlesim
