#include "campaign/CampaignSupport.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/DDMode.h"

namespace {

constexpr int32_t MODE_CAMPAIGN_SCREEN = 6;

}  // namespace

bool CAMPAIGN_IsScreenCurrent() { return g_nCurrentModeId == MODE_CAMPAIGN_SCREEN; }

int32_t CAMPAIGN_GetRulerID(const CNation* pNation) {
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return pRuler ? pRuler->m_nID : -1;
}

void CAMPAIGN_SetRuler(CNation& nation, CPerson* pPerson) {
  CPerson* pOld = nation.GetRuler(false);
  if (pOld && pOld != pPerson) pOld->m_dwJobFlag = PERSON_JOB_GENERAL;
  nation.m_apKeyPosts[NATION_POST_RULER] = pPerson;
  if (!pPerson) return;
  pPerson->m_dwJobFlag = PERSON_JOB_RULER;
  pPerson->SetNationID(nation.m_nID);
}

void CAMPAIGN_RebasePerson(CPerson& person, CCastle& castle) {
  if (CCastle* pOld = person.GetBaseCastle(); pOld && pOld != &castle)
    pOld->m_personList.RemovePerson(&person);
  person.m_nBaseCastleID = castle.m_nID;
  person.m_pBaseCastle = &castle;
  if (!castle.m_personList.Contains(&person)) castle.m_personList.AddTail(&person);
}

void CAMPAIGN_TransferPerson(CCastle& castle, CPerson& person) {
  if (castle.m_listReserveGenerals.Contains(&person)) return;
  CAMPAIGN_RebasePerson(person, castle);
  person.RemoveFromAllPosts(true);
  person.m_dwJobFlag = PERSON_JOB_GENERAL;
  castle.m_listReserveGenerals.AddHead(&person);
}

// The person's life expectancy is drawn once, when the person is made, and kept in his record.
int CAMPAIGN_GetLifeExpectancy(const CPerson& person) { return person.m_nSpareRollF; }
