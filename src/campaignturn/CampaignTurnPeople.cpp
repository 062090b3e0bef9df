// The persons' step of the campaign's turn: the dead leave the campaign, the living take their
// turn.
#include <cstdint>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {
// The mood marks of the player's notable persons (those with a statistic above 90): one who might
// turn against his nation at the rebellion's loyalty bound, and one whose satisfaction is low.
constexpr uint32_t kPersonMayRebel = 0x1;
constexpr uint32_t kPersonUnhappy = 0x2;
constexpr int kNotableMoodStat = 90;
constexpr int kRebelLoyalty = 59;
constexpr int kUnhappySatisfaction = 30;
}  // namespace

void CCampaignTurn::AI_MainPeople() {
  LogMessage(25, "Entering CCampaignTurn::AI_MainPeople():\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  // By id: taking one person out of the campaign may take others with him.
  std::vector<int32_t> dead;
  for (const CPerson* p : c.m_personList.m_lstPersons)
    if (p && !p->m_bAlive) dead.push_back(p->m_nID);
  for (int32_t nID : dead)
    if (CPerson* p = c.m_personList.FindById(nID); p && !p->m_bAlive)
      p->RemoveFromCampaign(PERSON_DIED_OF_OLD_AGE, -1, true);
  const std::vector<CCastle*> castles(c.m_castleList.m_lstCastles.begin(), c.m_castleList.m_lstCastles.end());
  for (const CCastle* pCastle : castles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    // In id order, by id: a step may make a person governor, which reorders the castle's list.
    CPersonList ordered(pCastle->m_personList);
    ordered.SortByIdAscending();
    std::vector<int32_t> ids;
    for (const CPerson* p : ordered.m_lstPersons) {
      if (!p) continue;
      if (!p->m_bAlive) {
        LogMessage(LOG_ERROR, "Found dead person in personlist: name:%s, id:%d, job:%d, cityname:%s\n",
                   p->GetPersonalName(), p->m_nID, static_cast<int>(p->m_dwJobFlag),
                   pCastle->m_strName.GetString());
        continue;
      }
      if (!(p->m_dwStatusFlags & PERSON_STATUS_GUEST)) ids.push_back(p->m_nID);
    }
    for (int32_t nID : ids)
      if (CPerson* p = c.m_personList.FindById(nID); p && p->m_bAlive) RunPersonTurn(*p);
  }
  LogMessage(25, "Leaving CCampaignTurn::AI_MainPeople()\n");
}

void CCampaignTurn::RunPersonTurn(CPerson& person) {
  person.DriftLoyaltyTowardSatisfaction();
  person.UpdateMemory();
  person.UpdatePopularityForTurn();
  (void)person.UpdateSatisfactionForTurn();
  person.ApplyLinkedPersonRoll();
  if (!m_pCampaign || person.m_nNationID != m_pCampaign->m_nPlayerNationID) return;
  // The player's notable persons carry their mood where his lists show it.
  person.m_dwStatusFlags &= ~(kPersonMayRebel | kPersonUnhappy);
  if (!person.HasAnyStatAbove(kNotableMoodStat)) return;
  if (person.MightRebel(kRebelLoyalty)) person.m_dwStatusFlags |= kPersonMayRebel;
  if (person.m_nSatisfaction < kUnhappySatisfaction) person.m_dwStatusFlags |= kPersonUnhappy;
}
