// A person leaves his posts, or the campaign.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignInterface.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"

namespace {

constexpr int32_t CAUSE_FIRST_DEATH = 1;
constexpr int32_t CAUSE_LAST_DEATH = 12;

// Takes the person out of every army of the list that holds him; an army left empty is deleted
// through its campaign.
void LeaveArmies(CPerson& person, CWorldArmyList& armies) {
  std::vector<CWorldArmy*> held;
  for (CWorldArmy* pArmy : armies.m_lstArmies)
    if (pArmy && pArmy->m_listPersons.Contains(&person)) held.push_back(pArmy);
  for (CWorldArmy* pArmy : held) {
    pArmy->m_listPersons.RemovePerson(&person);
    if (pArmy->m_nCommanderID == person.m_nID) pArmy->m_nCommanderID = -1;
    if (pArmy->m_listPersons.GetCount() == 0 && pArmy->m_pCampaignData)
      pArmy->m_pCampaignData->DeleteWorldArmy(pArmy);
  }
  if (!held.empty()) person.m_nWorldArmyID = -1;
}

// A person about to be deleted leaves whatever still holds him, wherever his ids point: a castle
// that took him in while he was based elsewhere, a government or a governor's seat he kept after
// changing sides, an army of another nation. Ordinarily his base castle and nation have let him
// go already and nothing is left to find.
void LeaveEveryHolder(CPerson& person, CCampaignData& campaign) {
  for (CCastle* pCastle : campaign.m_castleList.m_lstCastles) {
    if (!pCastle) continue;
    if (pCastle->m_pGovernor == &person) pCastle->SetGovernorByID(-1);
    pCastle->m_personList.RemovePerson(&person);
    pCastle->m_listReserveGenerals.RemovePerson(&person);
  }
  for (CNation* pNation : campaign.m_nationList.m_lstNations) {
    if (!pNation) continue;
    for (CPerson*& pHolder : pNation->m_apKeyPosts)
      if (pHolder == &person) pHolder = nullptr;
  }
  LeaveArmies(person, campaign.m_worldArmyList);
}

}  // namespace

void CPerson::RemoveFromAllPosts(bool bArmies) {
  if (m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER) return;
  if (CCastle* pCastle = GetBaseCastle()) {
    if (pCastle->m_pGovernor == this) pCastle->SetGovernorByID(-1);
    pCastle->m_listReserveGenerals.RemovePerson(this);
    if (bArmies) LeaveArmies(*this, pCastle->m_listArmies);
  }
  // The posts of his own nation, and those of a nation he served before he changed sides (the
  // officials of a conquered castle take the conqueror's nation before they are released).
  std::vector<CNation*> nations;
  if (CNation* pNation = GetNation()) nations.push_back(pNation);
  if (m_pCampaignData)
    for (CNation* pOther : m_pCampaignData->m_nationList.m_lstNations)
      if (pOther && pOther != GetNation())
        for (const CPerson* pHolder : pOther->m_apKeyPosts)
          if (pHolder == this) {
            nations.push_back(pOther);
            break;
          }
  for (CNation* pNation : nations) {
    const auto holds = [&](ENationKeyPost ePost) { return pNation->m_apKeyPosts[ePost] == this; };
    if (holds(NATION_POST_HIGH_OFFICER)) pNation->SetPost4000Holder(nullptr);
    if (holds(NATION_POST_RULER) || pNation->GetRuler(false) == this) pNation->SetRuler(nullptr, true);
    if (holds(NATION_POST_ECONOMIC_MINISTER)) pNation->SetEconomicMinister(nullptr);
    if (holds(NATION_POST_MILITARY_MINISTER)) pNation->SetMilitaryMinister(nullptr);
    if (holds(NATION_POST_CULTURE_MINISTER)) pNation->SetCultureMinister(nullptr);
    if (holds(NATION_POST_PRIME_MINISTER)) pNation->SetPrimeMinister(nullptr);
    LeaveArmies(*this, pNation->m_listWorldArmies);
  }
  m_dwJobFlag = PERSON_JOB_FREE;
  MarkChanged();
}

int CPerson::RemoveFromCampaign(int32_t nCause, int32_t nBusyTurns, bool bNotify) {
  const bool bDeath = nCause >= CAUSE_FIRST_DEATH && nCause <= CAUSE_LAST_DEATH;
  CNation* pNation = GetNation();
  if (bDeath) {
    if (nCause == PERSON_KILLED_IN_BATTLE && m_nPopularity > 200 && pNation) {
      // A popular general's death costs his ruler some of his standing.
      if (CPerson* pRuler = pNation->GetRuler(false); pRuler && pRuler != this &&
          m_nPopularity / (pRuler->m_nPopularity + 1.0) > 0.5)
        pRuler->AdjustPopularity(-m_nPopularity / 10, 4);
    }
    // His court post falls open (titles beyond the court's 29 posts hold none).
    if (CCastle* pCastle = GetBaseCastle(); pCastle && pCastle->m_pNation && m_nTitle >= 0 &&
                                            m_nTitle < GOVERNMENT_GIVABLE_POSTS)
      pCastle->m_pNation->m_government.DismissPerson(m_nTitle);
    nBusyTurns = -1;
  }
  m_nBusyTurns = nBusyTurns;
  if (nBusyTurns != -1) return 0;

  const bool bWasRuler = pNation && CAMPAIGN_GetRulerID(pNation) == m_nID;
  CCampaignData* pCampaign = m_pCampaignData;
  if (bDeath) {
    CPerson* pSpouse =
        pCampaign && m_nSpouseID != -1 ? pCampaign->m_personList.FindById(m_nSpouseID) : nullptr;
    if (pSpouse && pSpouse != this) {
      if (pSpouse->m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER)
        pSpouse->RemoveFromCampaign(0, -1, bNotify);
      else
        pSpouse->m_nSpouseID = -1;
    }
    m_bAlive = false;
    m_nDeathYear = pCampaign ? pCampaign->m_date.m_nYear : m_nDeathYear;
    m_nBusyTurns = -1;
  }
  // His family is gathered only now: a spouse who was a mere family member has just been
  // removed and deleted, and must not be offered the succession.
  CPersonList family;
  if (bWasRuler) pNation->GetRulersFamily(family);
  // His special items: killed in battle, they stay in his castle; otherwise they are free.
  if (pCampaign)
    for (CSpecialItem* pItem : pCampaign->m_specialItemList.m_lstItems) {
      if (!pItem || pItem->m_nOwnerID != m_nID) continue;
      if (nCause == PERSON_KILLED_IN_BATTLE)
        pItem->PlaceInCastle(m_nBaseCastleID);
      else
        pItem->ReleaseFromOwner();
    }
  m_nRemovalCause = nCause;
  if (bNotify && pCampaign)
    if (CCampaignInterface* pInterface = pCampaign->GetCampaignInterface())
      pInterface->OnPersonDied(this, nCause);

  if (CCastle* pCastle = GetBaseCastle())
    pCastle->RemovePerson(this, true, true);
  else
    RemoveFromAllPosts(true);

  if (bWasRuler) {
    pNation->SetRuler(nullptr, true);
    ClearEventFlags();
    const bool bPlayers = pCampaign && pNation->m_nID == pCampaign->m_nPlayerNationID;
    if (bPlayers && pCampaign->m_nFallenPlayerRulerID == -1) {
      // The player chooses his successor on the campaign-end screen, which removes him then.
      pCampaign->m_nFallenPlayerRulerID = m_nID;
      return 0;
    }
    // A computer nation appoints its new ruler at once; he is never this person.
    if (!bPlayers) pNation->AppointSuccessor(family, m_nID);
  }
  if (pCampaign) {
    LeaveEveryHolder(*this, *pCampaign);
    pCampaign->m_deadPersonList.RemovePerson(this);
    pCampaign->m_listChangedPersons.RemovePerson(this);
    pCampaign->m_personList.RemovePerson(this, true);
  }
  return 0;
}
