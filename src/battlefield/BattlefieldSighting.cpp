/*
 * Fades units of other nations in and out of the player's sight, one step per call. In poor
 * visibility each such unit is tested for a nearby observer and its value moves toward shown or
 * hidden; otherwise the units still faded come back gradually. A pending flag links the two cases,
 * so that the clear-weather pass costs nothing once all is restored.
 */
#include <algorithm>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/DivList.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Below this visibility percentage units out of sight fade.
constexpr int kPoorVisibility = 35;
}  // namespace

void CBattlefield::UpdateUnitSighting() {
  if (GAME_IsIrda() || !m_pPlayerArmy) return;
  const int v = m_Weather.GetVisibility();
  const int nPlayerNation = m_pPlayerArmy->m_nNationID;
  const auto eligible = [&](const CUnit& u) {
    return u.GetNationID() != nPlayerNation && u.m_bAlive && m_rcBounds.Contains(u.m_ptPosition);
  };
  if (v < kPoorVisibility) {
    // On the first frames a whole step settles the fade at once; later it takes about ten frames.
    const float step = g_nBattleFrameCounter <= 1 ? 1.0f : 0.1f;
    CDivList allied;
    m_pPlayerArmy->GetAlliedDivisions(&allied, true, true, true);
    // A visibility of 20 gives a radius of 1100.
    const int radius = 30 * v + 500;
    for (CUnit* u : m_Units.m_lstUnits) {
      if (!eligible(*u)) continue;
      float& vis = u->m_fVisibility;
      const bool bSeen =
          allied.FindNearest(u->m_ptPosition, COrientation(), true, true, radius, -1, 360) ||
          (u->IsEngaged() &&
           u->FindEnemyNear(u->m_ptPosition, radius, false, true, COrientation(), 0, 0));
      if (bSeen) {
        if (vis != 1.0f) {
          vis = std::min(vis + step, 1.0f);
          m_bSightingPending = true;
        }
      } else if (vis > 0.0f) {
        // A value may dip below 0 for one frame; the next sets it to 0.
        vis -= step;
        m_bSightingPending = true;
      } else if (vis < 0.0f) {
        vis = 0.0f;
        m_bSightingPending = true;
      }
    }
    return;
  }
  if (!m_bSightingPending) return;
  // Only units still short of 1 keep the flag set.
  int nStill = 0;
  for (CUnit* u : m_Units.m_lstUnits) {
    if (u->m_fVisibility >= 1.0f || !eligible(*u)) continue;
    u->m_fVisibility = std::min(u->m_fVisibility + 0.05f, 1.0f);
    if (u->m_fVisibility < 1.0f) ++nStill;
  }
  m_bSightingPending = nStill > 0;
}
