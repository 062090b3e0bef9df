/*
 * Answers the campaign's questions about the current screen and life expectancy, and reads or
 * changes a nation's ruler, where the nation's post and the person's job flag and nation id change
 * together.
 */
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
  // Fetched before the post is overwritten, since afterwards the old ruler could no longer be
  // found and demoted.
  CPerson* pOld = nation.GetRuler(false);
  if (pOld && pOld != pPerson) pOld->m_dwJobFlag = PERSON_JOB_GENERAL;
  nation.m_apKeyPosts[NATION_POST_RULER] = pPerson;
  if (!pPerson) return;
  pPerson->m_dwJobFlag = PERSON_JOB_RULER;
  pPerson->SetNationID(nation.m_nID);
}

// The person's life expectancy is drawn once, when the person is made, and kept in his record.
int CAMPAIGN_GetLifeExpectancy(const CPerson& person) { return person.m_nSpareRollF; }
