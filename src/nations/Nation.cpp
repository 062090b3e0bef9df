#include "nations/Nation.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

CCastle* CNation::GetCapital() const { return m_castleList.FindByID(m_nCapitalID); }

CPerson* CNation::GetRuler(bool /*bAvailableOnly*/) const {
  if (!m_pCampaignData) return nullptr;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_RULER && p->m_nNationID == m_nID) return p;
  return nullptr;
}

void CNation::GetRulersFamily(CPersonList& listOut) const {
  const CPerson* pRuler = GetRuler(false);
  if (!pRuler || !m_pCampaignData) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p != pRuler && p->m_bAlive && p->m_nNationID == m_nID &&
        (p->IsCloseRelativeOf(*pRuler) || pRuler->IsCloseRelativeOf(*p)))
      listOut.AddTail(p);
}
