// A person's move from one castle to another.

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "persons/Person.h"

void CPerson::SetBaseCastle(int32_t nCastleID, bool bLoading, bool bDropJob, bool bArmies) {
  if (bLoading) {
    m_nBaseCastleID = nCastleID;
    m_pBaseCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
    return;
  }
  if (nCastleID == m_nBaseCastleID) return;
  // The old castle lets him go while it is still his base castle, so his posts there go too.
  if (CCastle* pOld = GetBaseCastle()) pOld->RemovePerson(this, bDropJob, bArmies);
  m_nBaseCastleID = nCastleID;
  m_pBaseCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
  if (m_pBaseCastle) m_pBaseCastle->AddPerson(this);
}
