// The castle's governor: appointing and replacing him (and what a refusal costs), filling an
// empty post, the officials of a taken castle; and the castle's free persons and agents.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace {
// Satisfaction cause of the castle's fall.
constexpr int kCauseGovernorsCastleFell = 8;
const CPoint2i kGovernorFromHere(-1000, -1000);

void LoseOrder(CCastle* pCastle, int nAmount) {
  if (pCastle) pCastle->m_nPublicOrder = std::max(0, pCastle->m_nPublicOrder - nAmount);
}

// The person comes to the castle from where he is: from his army's position, leaving the army,
// or from his base castle, leaving its reserve.
void BringToCastle(CPerson* p, CCastle& castle) {
  CCastle* pBase = p->GetBaseCastle() ? p->GetBaseCastle() : &castle;
  CCampaignData* pCampaign = castle.m_pCampaignData ? castle.m_pCampaignData : p->m_pCampaignData;
  CWorldArmy* pArmy = pCampaign ? pCampaign->m_worldArmyList.FindByPersonID(p->m_nID) : nullptr;
  if (pArmy) {
    CPoint2i pt;
    pArmy->GetLocation(pt, true);
    pBase->SendPersonToCastle(p, &castle, pt, false, false);
    pArmy->RemovePerson(p, true);
  } else {
    pBase->SendPersonToCastle(p, &castle, kGovernorFromHere, false, false);
    pBase->m_listReserveGenerals.RemovePerson(p);
  }
}
}  // namespace

int CCastle::SetGovernor(CPerson* pNew, uint32_t dwNewJob, uint32_t dwOldNextJob, CCastle* pDestination) {
  CPerson* pOld = m_pGovernor;
  if (pNew == pOld) return 0;
  // The dead govern nothing.
  if (pNew && !pNew->m_bAlive) return 0;
  // The ruler of another nation never governs here (his capital cannot move to our castle).
  if (pNew && pNew->IsRuler() && pNew->m_nNationID != GetNationID()) return 0;
  if (pNew && pNew->RefusesJobChange(PERSON_JOB_GOVERNOR, dwNewJob, this, false, 100)) {
    LoseOrder(pNew->GetBaseCastle(), 25);
    return 4;
  }
  if (pOld && pOld->RefusesJobChange(dwOldNextJob, PERSON_JOB_GOVERNOR, pDestination, false, 100)) {
    LoseOrder(this, 25);
    return 2;
  }
  if (pOld) {
    if (pOld->IsRuler()) {
      if (CCastle* pBase = pOld->GetBaseCastle()) pBase->m_listReserveGenerals.RemovePerson(pOld);
      if (m_pNation) m_pNation->MoveCapital(this);
      m_pGovernor = nullptr;
    } else {
      if (m_pGovernor == pOld) pOld->RemoveFromAllPosts(true);
      m_pGovernor = nullptr;
      if (pDestination == this && (dwOldNextJob & PERSON_JOB_GENERAL)) TransferPerson(pOld);
    }
  }
  if (pNew) {
    if (pNew->IsRuler()) {
      // The ruler rules his capital in person: it moves here, and the castle has no governor.
      BringToCastle(pNew, *this);
      if (m_pNation) m_pNation->MoveCapital(this);
      m_pGovernor = nullptr;
    } else {
      if (CCastle* pBase = pNew->GetBaseCastle(); pBase != this) {
        if (pBase && pBase->m_pGovernor == pNew) pNew->RemoveFromAllPosts(true);
        BringToCastle(pNew, *this);
        AddPerson(pNew);
      }
      pNew->RemoveFromAllPosts(true);
      pNew->SetJobFlag(PERSON_JOB_GOVERNOR);
      SetGovernorByID(pNew->m_nID);
    }
  }
  LoseOrder(this, 5);
  return 1;
}

void CCastle::AppointGovernorIfNone() {
  if (m_pGovernor || IsCapital()) return;
  CPerson* pCandidate = GetBestGeneral();
  if (!pCandidate) {
    CPersonList picked;
    PickGenerals(&picked, true, 5, false, false, 0, nullptr);
    const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
    if (!pRuler)
      picked.SortByPopularityDescending();
    else if (pRuler->m_nIntelligence > 70 && (m_dwFlags & 1))
      picked.SortByLeadershipDescending(false);
    else if (pRuler->m_nCharisma >= 50)
      picked.SortByPopularityDescending();
    else
      picked.SortByPoliticalSkillDescending();
    pCandidate = picked.m_lstPersons.empty() ? nullptr : picked.m_lstPersons.front();
  }
  if (pCandidate) SetGovernor(pCandidate, pCandidate->m_dwJobFlag, pCandidate->m_dwJobFlag, this);
}

void CCastle::LowerPersonnelSatisfaction() {
  const CPersonList copy(m_personList);
  for (CPerson* p : copy.m_lstPersons) {
    if (!p) continue;
    if (p->m_dwJobFlag & PERSON_JOB_GOVERNMENT_OR_RULER_MASK) {
      if (p->IsRuler()) SetGovernor(p, PERSON_JOB_RULER, PERSON_JOB_GENERAL, this);
      p->AdjustSatisfaction(-10, kCauseGovernorsCastleFell);
    } else {
      p->AdjustSatisfaction(-5, kCauseGovernorsCastleFell);
    }
  }
}

void CCastle::TransferPersonByID(int32_t nPersonID) {
  if (!m_pCampaignData) return;
  TransferPerson(m_pCampaignData->m_personList.FindById(nPersonID));
}

void CCastle::CollectFreePersons(CPersonList& list, uint32_t dwAbilityMask) const {
  for (CPerson* p : m_personList.m_lstPersons)
    if (p && p->HasNoPost() && p->IsLivingAdult() && p->m_nBusyTurns == 0 &&
        (p->GetSpecialAbilityFlags() & dwAbilityMask))
      list.AddTail(p);
}

void CCastle::GetNinjas(CPersonList& list, uint32_t dwAbilityMask) const {
  // An agent is ready for a mission while he lives and is grown up.
  for (CPerson* p : m_personList.m_lstPersons)
    if (p && (p->m_dwJobFlag & PERSON_JOB_NINJA) && p->IsLivingAdult() &&
        (p->GetSpecialAbilityFlags() & dwAbilityMask))
      list.AddTail(p);
}
