// An army breaks up: its supplies go to a castle, its persons go home (or are lost), their troops
// beyond one go into the castle's garrison, and the army leaves the campaign.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace {
// The nation's own castle nearest to the point (straight distance; the first of equals).
CCastle* NearestOwnCastle(const CNation* pNation, const CPoint2i& pt) {
  if (!pNation) return nullptr;
  CCastle* pBest = nullptr;
  int64_t nBest = 0;
  for (CCastle* p : pNation->m_castleList.m_lstCastles) {
    if (!p) continue;
    const int64_t dx = p->m_ptPosition.m_nX - pt.m_nX, dy = p->m_ptPosition.m_nY - pt.m_nY;
    const int64_t d = dx * dx + dy * dy;
    if (!pBest || d < nBest) {
      pBest = p;
      nBest = d;
    }
  }
  return pBest;
}

// A governor confirmed in his base castle, or the person in charge of a capital.
bool IsResponsibleFor(const CCastle& castle, const CPerson* p) {
  if (castle.m_pGovernor == p) return true;
  return castle.IsCapital() && castle.m_pNation && castle.m_pNation->GetPersonInCharge(false) == p;
}
}  // namespace

void CWorldArmy::Disband(double dFraction, bool bApplyLoss, int nReason, bool bNearestCastle) {
  CCampaignData* pCampaign = m_pCampaignData;
  CCastle* pBase = m_pBaseCastle;
  CCastle* pTarget = pBase;
  if (bNearestCastle)
    if (CCastle* pNear = NearestOwnCastle(GetNation(), m_ptLocation); pNear && IsNearCastle(pNear, 1)) pTarget = pNear;
  const double dKeep = bApplyLoss ? 1.0 - dFraction : 1.0;
  if (pTarget)
    pTarget->AddResource(static_cast<int>(dKeep * m_nSupplies), 5, false);
  m_nSupplies = 0;

  std::vector<CPerson*> returned, lost;
  const std::vector<CPerson*> persons(m_listPersons.m_lstPersons.begin(), m_listPersons.m_lstPersons.end());
  for (CPerson* p : persons) {
    if (!p) continue;
    if (bApplyLoss) {
      p->m_nTroopCount = static_cast<int32_t>((1.0 - dFraction) * p->m_nTroopCount);
      if (p->m_nTroopCount <= 0) {
        if (p->RollDeath(2)) {
          lost.push_back(p);
          continue;
        }
        p->m_nTroopCount = 1;
        p->m_bAlive = true;
      }
    }
    if (!p->m_bAlive) {
      lost.push_back(p);
      continue;
    }
    CCastle* pFrom = p->GetBaseCastle();
    const bool bHome = p->IsRuler() || (pBase && pBase->m_pGovernor == p);
    CCastle* pDestination = bHome ? pBase : pTarget;
    const uint32_t dwJob = p->m_dwJobFlag;
    if (pFrom && pDestination) pFrom->SendPersonToCastle(p, pDestination, m_ptLocation, false, false);
    p->m_dwJobFlag = dwJob;
    const CNation* pNation = GetNation();
    if (pTarget && !(pBase && IsResponsibleFor(*pBase, p)) && !(pNation && pNation->IsGovernmentPerson(p->m_nID))) {
      if (!pTarget->m_personList.Contains(p)) pTarget->m_personList.AddTail(p);
      if (!pTarget->m_listReserveGenerals.Contains(p) && p->m_dwJobFlag == PERSON_JOB_GENERAL)
        pTarget->m_listReserveGenerals.AddTail(p);
      const CPerson* pSuperior = pTarget->m_pGovernor ? pTarget->m_pGovernor : pTarget->GetBestGeneral();
      if (pSuperior && pSuperior != p) p->m_nSuperiorID = pSuperior->m_nID;
    }
    returned.push_back(p);
    if (p->m_nTroopCount >= 2 && pTarget) {
      if (int32_t* pPool = pTarget->GetUnitTypePool(p->m_nTroopType)) *pPool += p->m_nTroopCount - 1;
      p->m_nTroopCount = 1;
    }
  }
  if (pBase)
    for (CPerson* p : pBase->m_personList.m_lstPersons)
      if (p && p->m_nWorldArmyID == m_nID && !m_listPersons.Contains(p)) p->m_nWorldArmyID = -1;

  // The lost persons leave the army first, then the campaign; the returned ones leave it last,
  // and the last of them takes the army with him. Nothing of the army is read once it is gone.
  for (CPerson* p : lost) {
    m_listPersons.RemovePerson(p);
    p->m_nWorldArmyID = -1;
  }
  const int32_t nID = m_nID;
  if (m_listPersons.m_lstPersons.empty()) {
    if (pCampaign) pCampaign->DeleteWorldArmy(this);
  } else {
    for (CPerson* p : returned)
      if (!RemovePerson(p, true)) break;
  }
  (void)nID;
  for (CPerson* p : lost) p->RemoveFromCampaign(nReason, -1, true);
}
