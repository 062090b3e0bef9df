// A person's own troops lost in battle, and his death of those losses.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"

bool CPerson::ApplyTroopLosses(double dFraction, bool bRemove) {
  if (m_pCampaignData && GetBaseCastle() && GetMaxTroopsOfUnitType(m_nTroopType) > 1) {
    m_nTroopCount = std::max(0, RoundToInt(m_nTroopCount * (1.0 - dFraction)));
  } else {
    const int nDraw = RandomInt(1, 100, 0, __FILE__, __LINE__);
    if (dFraction * 100 > nDraw && m_nTroopCount > 0) --m_nTroopCount;
  }
  m_bAlive = m_nTroopCount > 0;
  if (!m_bAlive && m_bHistorical && !RollDeath(3)) {
    m_bAlive = true;
    m_nTroopCount = 1;
  }
  if (m_bAlive) return true;
  LogMessage(LOG_ERROR, "CPerson::ApplyTroopLosses(%f, %s) - person %d is set to dead\n", dFraction,
             bRemove ? "true" : "false", m_nID);
  // The removal deletes him: nothing of him is read after it.
  if (bRemove) RemoveFromCampaign(PERSON_KILLED_IN_BATTLE, -1, true);
  return false;
}
