// Whether a holder of a government post refuses a change of job and rebels instead.
#include "persons/Person.h"

bool CPerson::RefusesJobChange(uint32_t dwNewJob, uint32_t dwOldJob, const CCastle* pCastle, bool bReadinessOnly,
                               int nThreshold) const {
  if (!MightRebel(nThreshold)) return false;
  if (dwNewJob & dwOldJob) {
    // The same post in another castle: a larger castle is welcome.
    if (IsCastleLargerThanBase(pCastle)) return false;
  } else if (!IsJobDowngrade(dwNewJob, dwOldJob)) {
    return false;
  }
  if (bReadinessOnly) return true;
  // The loyalty test of a post holder at 59, then whether enough would follow him.
  return ConsiderRebellion(nullptr, 59, false, true);
}
