// The general events that several variants share: a disloyal general goes over to the enemy, and
// the gifts of the citizens and of the ruler's daughters married abroad.
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"

// Three happenings for the player's nation, each ending early when someone it needs is missing. A
// general at or below the loyalty bound moves to the capital of the strongest nation the
// relationship query returns. The two gift methods draw a random item from a nation's available
// stored items, hand it over and mark it claimed. Each change is made and its notice queued before
// the hook is considered, so a gift stands even when AsksPlayer is false. The first and third
// methods read m_pCampaign untested, so the caller must have a campaign set.
CPerson* CCampaignTurn::SendDisloyalGeneralAway(int nLoyaltyBound) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return nullptr;
  CPersonList persons;
  pPlayer->CollectPersons(persons, 1, 0, -1, 1, 0, 0);
  CPerson* pGeneral = nullptr;
  // The first match in list order goes, not the least loyal one; a loyalty equal to the bound
  // counts.
  for (CPerson* p : persons.m_lstPersons)
    if (p && p->m_nLoyalty <= nLoyaltyBound && p->m_dwJobFlag == PERSON_JOB_GENERAL && p->m_bHistorical) {
      pGeneral = p;
      break;
    }
  CNationList enemies;
  c.m_nationList.GetNationsByRelationship(enemies, pPlayer, 1);
  CNation* pEnemy = enemies.GetStrongestOtherNation(-1);
  CCastle* pBase = pGeneral ? pGeneral->GetBaseCastle() : nullptr;
  CCastle* pTarget = pEnemy ? pEnemy->GetCapital() : nullptr;
  // Checked before anything is changed, so a null result means that nobody moved.
  if (!pGeneral || !pBase || !pTarget) return nullptr;
  // Kept across the move and put back, so he arrives with the job he left with.
  const uint32_t dwJob = pGeneral->m_dwJobFlag;
  pBase->SendPersonToCastle(pGeneral, pTarget, CPoint2i(-1000, -1000), true, false);
  pGeneral->m_dwJobFlag = dwJob;
  pGeneral->MarkChanged();
  QueueNotice("general event", "general leaving");
  return pGeneral;
}

void CCampaignTurn::GiveCitizensGift(CNation& player, const char* pszKey) {
  // An average loyalty of 60 lets the gift through on rolls up to 59; a roll of 60 or more ends
  // it.
  if (player.GetAverageLoyalty(true, false, false) <= RandomInt(1, 100, 0, __FILE__, __LINE__)) return;
  CSpecialItemList free;
  player.GetAvailableStoredItems(free);
  CSpecialItem* pItem = free.GetRandomItem();
  if (!pItem) return;
  pItem->GiveToNation(player.m_nID);
  pItem->m_bClaimed = true;
  QueueNotice("general event", "citizen's gift");
  if (!AsksPlayer()) return;
  m_pHooks->OnSpecialItemGift(*pItem, nullptr, pszKey);
}

void CCampaignTurn::GiveDaughtersGift(CNation& player, int nRoll, int nHeld, bool bMayReceive, const char* pszKey) {
  CCampaignData& c = *m_pCampaign;
  // A daughter married abroad sends a gift from her nation's castles; the friendlier her nation,
  // the rarer (the nation's own items count once it holds 37 or more).
  const CPerson* pRuler = player.GetRuler(false);
  if (!pRuler) return;
  // Whole division: 0 up to 36 held, 1 from 37 to 73, 2 from 74.
  const int q = nHeld / 37;
  CPersonList daughters;
  for (CPerson* p : c.m_personList.m_lstPersons) {
    if (!p || !p->IsChildOf(pRuler->m_nID) || p->m_bMale || !p->m_bAlive || p->m_nSpouseID == -1 ||
        p->m_nNationID == player.m_nID)
      continue;
    const CNation* pHers = FindNation(p->m_nNationID);
    if (!pHers || pHers->IsAtWarWithID(player.m_nID)) continue;
    // With friendship 60 and 10 held the bound is 51 + 15 = 66, so a roll of 67 qualifies her;
    // with 40 held it is 51, and with 74 held 51 - 15 = 36.
    if (0.85 * pHers->GetFriendship(&player) + 0.15 * 100.0 * (1 - q) < nRoll) daughters.AddTail(p);
  }
  CPerson* pDaughter = daughters.GetRandomPerson();
  CNation* pHers = pDaughter ? FindNation(pDaughter->m_nNationID) : nullptr;
  if (!pHers || !bMayReceive) return;
  CSpecialItemList hers;
  pHers->GetAvailableStoredItems(hers);
  CSpecialItem* pItem = hers.GetRandomItem();
  if (!pItem) return;
  pItem->GiveToNation(player.m_nID);
  pItem->m_bClaimed = true;
  QueueNotice("general event", "daughter's gift");
  if (!AsksPlayer()) return;
  m_pHooks->OnSpecialItemGift(*pItem, pDaughter, pszKey);
}
