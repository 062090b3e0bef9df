/*
 * Forwards the campaign's calls to the turn and ignores any result; calls about a null person are
 * dropped.
 */
#include "campaignsim/HeadlessCampaignHost.h"

#include "campaignturn/CampaignTurn.h"

namespace campaignsim {

void CHeadlessCampaignHost::OnPersonDied(CPerson* pPerson, int32_t nCause) {
  if (pPerson) (void)m_turn.OnPersonDied(*pPerson, nCause);
}

void CHeadlessCampaignHost::OnPersonCameOfAge(CPerson* pPerson) {
  if (pPerson) (void)m_turn.OnPersonCameOfAge(*pPerson);
}

// Unlike the person calls, this one passes a null pointer on as well.
void CHeadlessCampaignHost::OnWorldArmyRemoved(CWorldArmy* pArmy) { m_turn.OnWorldArmyRemoved(pArmy); }

void CHeadlessCampaignHost::OnPersonCaptured(CPerson* pPerson) {
  if (pPerson) (void)m_turn.OnPersonCaptured(*pPerson);
}

}  // namespace campaignsim
