// The castle as the home of its persons: who lives here, joining and leaving.
#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"

bool CCastle::IsReserveGeneral(int32_t nPersonID, bool bAvailable) const {
  const CPerson* p = m_listReserveGenerals.FindById(nPersonID);
  return p && (!bAvailable || p->IsAvailable());
}

void CCastle::AddPerson(CPerson* pPerson) {
  if (!pPerson) return;
  CCampaignData* pCampaign = m_pCampaignData ? m_pCampaignData : pPerson->m_pCampaignData;
  const bool bInArmy = pPerson->m_nWorldArmyID != -1 ||
                       (pCampaign && pCampaign->m_worldArmyList.FindByPersonID(pPerson->m_nID));
  if (pPerson->m_dwJobFlag == PERSON_JOB_GENERAL && !m_listReserveGenerals.Contains(pPerson) &&
      !bInArmy)
    m_listReserveGenerals.AddHead(pPerson);
  if (pCampaign && !pCampaign->m_personList.Contains(pPerson))
    pCampaign->m_personList.AddTail(pPerson);
  if (!m_personList.Contains(pPerson)) m_personList.AddTail(pPerson);
  if (pPerson->m_nNationID != GetNationID()) pPerson->SetNationID(GetNationID());
  if (pPerson->m_nBaseCastleID != m_nID) pPerson->SetBaseCastle(m_nID, false, false, false);
}

int CCastle::RemovePerson(CPerson* pPerson, bool bRemove, bool bArmies) {
  if (!pPerson) return 0;
  if (pPerson->m_nBaseCastleID == m_nID) {
    const uint32_t dwJob = pPerson->m_dwJobFlag;
    CNation* pNation = pPerson->GetNation();
    const bool bRuler = pNation && CAMPAIGN_GetRulerID(pNation) == pPerson->m_nID;
    pPerson->RemoveFromAllPosts(bArmies);
    if (!bRemove) {
      if (bRuler)
        CAMPAIGN_SetRuler(*pNation, pPerson);
      else
        pPerson->m_dwJobFlag = dwJob;
      pPerson->MarkChanged();
    }
  }
  m_personList.RemovePerson(pPerson);
  // A person who no longer lives here is no reserve of this castle either.
  m_listReserveGenerals.RemovePerson(pPerson);
  return 0;
}
