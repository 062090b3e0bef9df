// The player's fire and execute answers on a person of the nation.
#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

// Refuses null, persons of other nations and the ruler, matched by ID; without a ruler, nobody of
// the nation is refused.
bool CanBeDismissed(const CNation& nation, const CPerson* pPerson) {
  if (!pPerson || pPerson->m_nNationID != nation.m_nID) return false;
  const CPerson* pRuler = nation.GetRuler(false);
  return !pRuler || pRuler->m_nID != pPerson->m_nID;
}

}  // namespace

// Returns 0 when done and -1, with nothing changed, when the person cannot be dismissed.
int CNation::FirePerson(CPerson* pPerson, CPerson* /*pRuler*/) {
  if (!CanBeDismissed(*this, pPerson)) return -1;
  LogMessage(LOG_ERROR, "CNation::FirePerson: person %d of nation %d dismissed\n", pPerson->m_nID,
             m_nID);
  pPerson->RemoveFromAllPosts(true);
  return 0;
}

// Logs before the removal call, so pPerson is not read once it has run.
int CNation::ExecutePerson(CPerson* pPerson, CPerson* /*pRuler*/) {
  if (!CanBeDismissed(*this, pPerson)) return -1;
  LogMessage(LOG_ERROR, "CNation::ExecutePerson: person %d of nation %d executed\n",
             pPerson->m_nID, m_nID);
  pPerson->RemoveFromCampaign(PERSON_KILLED_IN_BATTLE, -1, true);
  return 0;
}
