// A castle changes hands: the conqueror's reign counts it, a fallen capital moves the court or
// ends the old government, armies leave or disband, troops and supplies are lost, every person
// of the castle defects, flees, is captured or leaves the campaign (each exactly once), and the
// lists, flags and stored items follow the new owner.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignInterface.h"
#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Government.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/GameFlags.h"

namespace {
constexpr int kCauseConquest = 8;
constexpr int kNeighbourCost = 2700;
constexpr int kMaxArmiesPerCastle = 3;
const CPoint2i kNoPoint(-1000, -1000);

int OwnerDraw() { return RandomInt(1, 100, 0, __FILE__, __LINE__); }

bool IsBraskSecondMap() { return GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap; }

bool IsPlayersNation(const CNation* pNation) {
  return pNation && pNation->m_pCampaignData && pNation->m_pCampaignData->m_nPlayerNationID == pNation->m_nID;
}

void TellCaptured(CCampaignData* pCampaign, CPerson* p) {
  if (pCampaign) pCampaign->GetCampaignInterface()->OnPersonCaptured(p);
}

// The posts whose holders cannot flee to another castle of a fallen government.
constexpr uint32_t kGovernmentPosts = 0x4750;
}  // namespace

void CCastle::SetGovernorByID(int32_t nPersonID) {
  if (nPersonID == -1) {
    m_pGovernor = nullptr;
    return;
  }
  CPerson* p = m_pCampaignData ? m_pCampaignData->m_personList.FindById(nPersonID) : nullptr;
  if (!p || !p->m_bAlive) return;
  // A nation's ruler rules in person and governs no castle: making him governor would take the
  // ruler's job from him while his nation still counts him its ruler.
  if (p->IsRuler()) return;
  // A governor lives in his castle: one based elsewhere travels here first.
  if (CCastle* pHome = p->GetBaseCastle(); pHome && pHome != this) pHome->SendPersonToCastle(p, this, kNoPoint, false, false);
  if (!m_personList.Contains(p)) AddPerson(p);
  m_listReserveGenerals.RemovePerson(p);
  m_pGovernor = p;
  if (p->m_dwJobFlag != PERSON_JOB_GOVERNOR) p->SetJobFlag(PERSON_JOB_GOVERNOR);
}

void CCastle::GatherGovernment() {
  CNation* pOld = m_pNation;
  if (!pOld) return;
  CPerson* pRuler = pOld->GetRuler(false);
  if (pRuler) {
    if (m_pGovernor && m_pGovernor != pRuler) TransferPerson(m_pGovernor);
    pRuler->RemoveFromAllPosts(true);
    pRuler->SetJobFlag(PERSON_JOB_GOVERNOR);
    SetGovernorByID(pRuler->m_nID);
  }
  for (CPerson* p : {pOld->GetMilitaryMinister(false), pOld->GetCultureMinister(false), pOld->GetEconomicMinister(false),
                     pOld->GetPrimeMinister(false), pOld->GetPost4000Holder(false)})
    if (p && p != pRuler) TransferPerson(p);
  if (!pRuler) return;
  const std::vector<CPerson*> persons(m_personList.m_lstPersons.begin(), m_personList.m_lstPersons.end());
  for (CPerson* p : persons)
    if (p && p->m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER && (p->m_nSpouseID == pRuler->m_nID || p->IsChildOf(pRuler->m_nID)) &&
        m_personList.Contains(p))
      p->RemoveFromCampaign(0, -1, true);
}

bool CCastle::MoveFirstArmyTo(CCastle* pDestination, CCastle* pRulerCastle) {
  if (m_listArmies.m_lstArmies.empty()) return false;
  CWorldArmy* pArmy = m_listArmies.m_lstArmies.front();
  const int nBefore = m_listArmies.GetCount();
  if (pArmy) MoveArmyToCastle(pDestination, pArmy, pRulerCastle);
  // An entry that did not leave (a null one) is dropped, so that the caller's loop ends.
  if (m_listArmies.GetCount() >= nBefore) m_listArmies.m_lstArmies.pop_front();
  return true;
}

CCastle* CCastle::ChangeOwner(CNation* pNew, double dFraction, bool bByForce) {
  CNation* pOld = m_pNation;
  if (!pNew || pNew == pOld || m_bChangingOwner) return nullptr;
  CCampaignData* pCampaign = m_pCampaignData;
  struct SChanging {
    bool& b;
    explicit SChanging(bool& flag) : b(flag) { b = true; }
    ~SChanging() { b = false; }
  } changing(m_bChangingOwner);

  // 1. The conqueror's reign counts the castle.
  if (const CPerson* pRuler = pNew->GetRuler(false))
    if (CHistoryRecord* pReign = pRuler->m_listHistoryIDs.FindLatest(pNew->m_nID))
      ++pReign->m_anFigures[bByForce ? HISTORY_CASTLES_TAKEN_BY_FORCE : HISTORY_CASTLES_GAINED];

  // 2. The fall of a capital.
  CCastle* pNewCapital = nullptr;
  const bool bWasCapital = pOld && IsCapital();
  if (bWasCapital) {
    pNewCapital = pOld->RelocateCapitalAfterLoss(nullptr, pNew);
    if (!pNewCapital) {
      if (pCampaign) pCampaign->DataLooksGood();
      if (IsPlayersNation(pOld)) {
        // The player's government ends with its ruler; the castle stays his nation's.
        if (CPerson* pRuler = pOld->GetRuler(false)) pRuler->RemoveFromCampaign(11, -1, true);
        return nullptr;
      }
      GatherGovernment();
      const std::vector<CWorldArmy*> armies(pOld->m_listWorldArmies.m_lstArmies.begin(),
                                            pOld->m_listWorldArmies.m_lstArmies.end());
      for (CWorldArmy* pArmy : armies)
        if (pArmy && pCampaign && pCampaign->m_worldArmyList.Contains(pArmy)) pArmy->Disband(0.05, true, 10, false);
    }
    if (pCampaign) {
      CTerritoryList free;
      pCampaign->m_territoryList.CollectByNation(pOld->m_nID, free);
      for (CTerritory* pTerritory : free.m_lstTerritories)
        if (pTerritory && pTerritory->GetCastle() != this) pTerritory->SetOwnerNation(pNew->m_nID);
    }
  }

  // 3. A conquest: enmity, armies disbanded or withdrawn.
  if (bByForce && pOld) {
    pOld->AdjustFriendship(pNew, -100, kCauseConquest);
    pOld->SwitchWarTarget(pNew);
    if (!(g_dwGameFlags & 0x2500000) && m_nID == 30 && pCampaign) {
      CNation* p12 = pCampaign->m_nationList.GetNationByID(12);
      CNation* p22 = pCampaign->m_nationList.GetNationByID(22);
      if (p12 && p22 && p12->IsAtWarWith(p22)) p12->SwitchWarTarget(p12);
    }
    const std::vector<CWorldArmy*> armies(m_listArmies.m_lstArmies.begin(), m_listArmies.m_lstArmies.end());
    for (CWorldArmy* pArmy : armies) {
      if (!pArmy || !(pArmy->m_dwMissionFlags & 0x10000) || !m_listArmies.Contains(pArmy)) continue;
      for (CPerson* p : pArmy->m_listPersons.m_lstPersons)
        if (p && !p->m_bHistorical) p->SetTroopCount(0);
      pArmy->Disband(0.95, true, 9, false);
    }
    if (pNewCapital)
      while (pNewCapital->m_listArmies.GetCount() < kMaxArmiesPerCastle && MoveFirstArmyTo(pNewCapital, pNewCapital)) {
      }
    if (pCampaign && m_listArmies.GetCount() > 0) {
      CCastleList neighbours;
      pCampaign->m_castleList.GetCastlesInRange(m_ptPosition, neighbours, 0x20, kNeighbourCost, pOld);
      for (CCastle* k : neighbours.m_lstCastles) {
        if (!k || k == this || k->IsSpecialCastle() || k->m_listArmies.GetCount() >= kMaxArmiesPerCastle) continue;
        while (k->m_listArmies.GetCount() < kMaxArmiesPerCastle && MoveFirstArmyTo(k, pNewCapital)) {
        }
      }
    }
  }

  // 4. Troops and supplies.
  if (dFraction > 0.0) {
    // A fraction beyond 1 loses everything, never more.
    const double a = std::min(dFraction, 1.0);
    m_resource.ScaleTroops(IsBraskSecondMap() ? 0.0 : 1.0 - a);
    m_resource.m_nSupplies += static_cast<int32_t>(-m_resource.m_nSupplies * a * 0.5);
  }

  // 5. The persons, each once: over a copy, those to be removed collected and removed at the end.
  std::vector<CPerson*> removal;
  auto remove = [&removal](CPerson* p) {
    for (const CPerson* q : removal)
      if (q == p) return;
    removal.push_back(p);
  };
  const std::vector<CPerson*> persons(m_personList.m_lstPersons.begin(), m_personList.m_lstPersons.end());
  for (CPerson* p : persons) {
    if (!p || !m_personList.Contains(p)) continue;
    if (p->m_dwJobFlag == PERSON_JOB_NINJA) {
      p->RemoveFromAllPosts(true);
      p->SetJobFlag(PERSON_JOB_FREE);
    }
    if (p->m_nTitle != -1 && pOld && pOld->m_nID != pNew->m_nID) pOld->m_government.DismissPerson(p->m_nTitle);
    if (!bByForce) {
      p->SetNationID(pNew->m_nID);
      p->AdjustSatisfaction(-5, kCauseConquest);
      continue;
    }
    if (IsBraskSecondMap() || (!p->HasAnyStatAbove(90) && !p->m_bHistorical)) {
      remove(p);
      continue;
    }
    const int s = p->GetSurvivalRating(true);
    const bool bCaptured = OwnerDraw() >= s || (OwnerDraw() >= 90 && s < 100);
    if (bCaptured) {
      if (OwnerDraw() >= p->GetAttractionToRuler(pNew, nullptr) && OwnerDraw() <= 10) {
        remove(p);
      } else {
        TellCaptured(pCampaign, p);
        p->SetNationID(pNew->m_nID);
        p->AdjustSatisfaction(-10, kCauseConquest);
      }
      continue;
    }
    CCastle* pRefuge = bWasCapital ? pNewCapital : (pOld ? pOld->GetCapital() : nullptr);
    if (pRefuge == this) pRefuge = nullptr;
    if (pRefuge) {
      if (p->m_dwJobFlag & (PERSON_JOB_GENERAL | PERSON_JOB_GOVERNOR))
        pRefuge->TransferPerson(p);
      else if (p->m_dwJobFlag & kGovernmentPosts)
        remove(p);
      else
        SendPersonToCastle(p, pRefuge, kNoPoint, true, false);
      continue;
    }
    TellCaptured(pCampaign, p);
    p->SetNationID(pNew->m_nID);
    p->AdjustSatisfaction(-10, kCauseConquest);
    p->m_memory.AddDislikedPerson(pNew->GetRulerID(false));
    p->m_memory.m_dwEventBits = 0;
    const EGameVariant v = GAME_GetVariant();
    bool bLoyal = true;
    if (v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul) {
      if (OwnerDraw() >= p->GetAttractionToRuler(pNew, nullptr)) {
        p->RemoveFromAllPosts(true);
        p->SetJobFlag(PERSON_JOB_FREE);
        bLoyal = false;
      }
    }
    if (bLoyal && (p->m_dwJobFlag & PERSON_JOB_RULER)) {
      p->SetJobFlag(PERSON_JOB_GOVERNOR);
      SetGovernorByID(p->m_nID);
    }
  }

  // 6. The new owner; the removed leave the campaign.
  m_pNation = pNew;
  for (CPerson* p : removal) p->RemoveFromCampaign(0, -1, true);
  // Persons still based here serve the new owner.
  for (CPerson* p : m_personList.m_lstPersons)
    if (p && p->m_nNationID != pNew->m_nID && p->GetBaseCastle() == this) p->SetNationID(pNew->m_nID);

  // 7. Flags.
  m_dwFlags &= ~(0x1u | 0x2u | 0x80000u | 0x100000u);
  if (!IsPlayersNation(pNew)) m_dwFlags |= 0x2;

  // 8. The old owner's list; a nation without castles ends.
  if (pOld) {
    pOld->m_castleList.Remove(this);
    if (pOld->m_castleList.GetCount() == 0 && pCampaign) pCampaign->RemoveNation(pOld, pNew);
  }

  // 9. Stored special items stay in the castle without owner.
  CSpecialItemList items;
  CollectStoredSpecialItems(items);
  for (CSpecialItem* pItem : items.m_lstItems)
    if (pItem) pItem->PlaceInCastle(m_nID);

  // 10. The new owner's list and the armies around.
  ScanNearbyArmies(2);
  pNew->m_castleList.Add(this);
  UpdateHostileArmyFlag();
  return pNewCapital;
}
