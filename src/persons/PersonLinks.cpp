// A person's move from one castle to another.

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "persons/Person.h"

void CPerson::SetBaseCastle(int32_t nCastleID, bool bLoading, bool /*bArg1*/, bool /*bArg2*/) {
  if (bLoading) {
    m_nBaseCastleID = nCastleID;
    m_pBaseCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
    return;
  }
  if (nCastleID == m_nBaseCastleID) return;
  m_nBaseCastleID = nCastleID;
  if (!m_pCampaignData) return;
  if (m_pBaseCastle) {
    m_pBaseCastle->m_personList.RemovePerson(this);
    m_pBaseCastle->m_listReserveGenerals.RemovePerson(this);
  }
  m_pBaseCastle = m_pCampaignData->m_castleList.FindByID(nCastleID);
  if (!m_pBaseCastle) return;
  if (!m_pBaseCastle->m_personList.Contains(this)) m_pBaseCastle->m_personList.AddTail(this);
  if (m_dwJobFlag == PERSON_JOB_GENERAL && !m_pBaseCastle->m_listReserveGenerals.Contains(this))
    m_pBaseCastle->m_listReserveGenerals.AddTail(this);
}
