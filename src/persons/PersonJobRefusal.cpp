// A post holder offered another post: whether he refuses it and would rather rebel.
#include "persons/Person.h"

bool CPerson::RefusesJobChange(uint32_t dwNewJob, uint32_t dwOldJob, const CCastle* pCastle, bool bReadinessOnly,
                               int nThreshold) const {
  if (!MightRebel(nThreshold)) return false;
  if (dwNewJob & dwOldJob) {
    // The same post elsewhere: a larger castle is never refused.
    if (IsCastleLargerThanBase(pCastle)) return false;
  } else if (!IsJobDowngrade(dwNewJob, dwOldJob)) {
    return false;
  }
  if (bReadinessOnly) return true;
  // Only a government post holder of low loyalty and integrity whose rebellion has followers (the
  // same tests as a rebellion of his own at loyalty 59) refuses.
  if (!(m_dwJobFlag & PERSON_JOB_GOVERNMENT_MASK) || m_nLoyalty > 59 || m_nIntegrity > 90) return false;
  return ConsiderRebellion(nullptr, 59, false, true);
}
