// The campaign's side of the events of the campaign event database: the actions an event runs
// on its subject (the screen fills the texts' names), a family member an event brings, and the
// technologies a nation was granted taking effect.
#include <algorithm>
#include <cstdint>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/EventQueue.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"

namespace {
constexpr uint32_t kEventFamilyJob = 128;
// A government person rebels by an event only when no more loyal than this.
constexpr int kEventRebelLoyalty = 59;
}  // namespace

void CCampaignTurn::ExecuteEventAction(CEventQueueEntry& e, int nAction) {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  CPerson* pSubject = c.m_personList.FindById(e.m_nSubjectID);
  const int32_t nAmount = e.m_anInts[0];
  switch (nAction) {
    case 1:
      if (!pSubject) {
        LogMessage(99, "Government Person rebel event triggered, but person not found!(id:%d)\n",
                   e.m_nSubjectID);
        LogMessage(99,
                   "Warning: Government Person rebel event triggered for personid%d, but no such "
                   "person found\n",
                   e.m_nSubjectID);
      } else {
        // Months since the calendar's first day, for reading the log against the campaign.
        const int nMonths = c.m_date.GetMonthsSince(CDate(CAMPAIGN_GetStartYear(), 0, 1, 0, 0));
        if (!pSubject->MightRebel(kEventRebelLoyalty)) {
          LogMessage(99,
                     "Warning: Government Person rebel event triggered, but person not able to do "
                     "so!(name:%s,id:%d,job:%u,monthssincestartoftime:%d)\n",
                     pSubject->GetPersonalName(), pSubject->m_nID, pSubject->m_dwJobFlag, nMonths);
          break;
        }
        LogMessage(99,
                   "Government Person rebel event triggered, for "
                   "person:(name:%s,id:%d,job:%u,monthssincestartoftime:%d)\n",
                   pSubject->GetPersonalName(), pSubject->m_nID, pSubject->m_dwJobFlag, nMonths);
        (void)CreateNewNationWithRuler(pSubject, SRebellionRecord{});
      }
      break;
    case 2:
      // A trait, like every rating of a person, stays within 1..99.
      if (pSubject) pSubject->m_nTraitA = std::clamp(pSubject->m_nTraitA + nAmount, 1, 99);
      break;
    case 3:
      if (pSubject) pSubject->m_nAmbition = std::clamp(pSubject->m_nAmbition + nAmount, 1, 99);
      break;
    case 4:
      if (pSubject) pSubject->AdjustPopularity(nAmount, 3);
      break;
    case 5:
      // The rating a rebel must keep at most 90.
      if (pSubject) pSubject->AdjustIntegrity(nAmount);
      break;
    case 6:
      if (const CCastle* pCastle = c.m_castleList.FindByID(e.m_anCastleIDs[0]))
        if (CNation* pNation = pCastle->m_pNation) pNation->m_nTreasury += nAmount;
      break;
    case 7:
      if (pSubject && !m_bAutoPlay)
        if (CPerson* pNew = CreateFamilyMember(*pSubject)) e.m_anPersonIDs[1] = pNew->m_nID;
      break;
    case 10:
      if (pSubject)
        if (CPerson* pChild = pSubject->CreateChild(0)) e.m_anPersonIDs[1] = pChild->m_nID;
      break;
    default:
      break;
  }
}

CPerson* CCampaignTurn::CreateFamilyMember(CPerson& subject) {
  if (!m_pCampaign) return nullptr;
  CCampaignData& c = *m_pCampaign;
  CNation* pNation = subject.GetNation();
  if (!pNation) return nullptr;
  CCastle* pCastle = nullptr;
  for (CCastle* p : pNation->m_castleList.m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    if (RandomInt(1, 1000, 0, __FILE__, __LINE__) <= 200) {
      pCastle = p;
      break;
    }
  }
  if (!pCastle) pCastle = pNation->GetCapital();
  if (!pCastle) return nullptr;
  CPerson* pNew = c.CreatePerson(-1);
  if (!pNew) return nullptr;
  const int nAge =
      static_cast<int>(RandomGaussian(22.0, 1.0, 0, __FILE__, __LINE__, true, 15.0, 30.0));
  pNew->CreateRandomCharacter(pNew->m_nID, FILE_AddVariantFolder("data\\cmn").c_str(), pCastle, &c,
                              -1, true, nullptr, subject.m_bMale != 0 ? 1 : 0, nAge, nullptr);
  pCastle->m_listReserveGenerals.RemovePerson(pNew, false);
  pNew->m_nNationID = pNation->m_nID;
  pNew->m_nBaseCastleID = pCastle->m_nID;
  if (RandomInt(1, 100, 0, __FILE__, __LINE__) < 70) {
    pNew->m_dwJobFlag = kEventFamilyJob;
    pNew->MarkChanged();
    pNew->m_nSpouseID = subject.m_nID;
  }
  return pNew;
}

void CCampaignTurn::ApplyNationTechnologyEffects() {
  if (!m_pCampaign) return;
  constexpr uint32_t kCavalry = 0x8, kRulersAbility = 0x8000;
  // The technologies with a lasting mark: 1 .. 0x8000 and 0x20000.
  constexpr uint32_t kMarked = 0xFFFF | 0x20000;
  for (CNation* pNation : m_pCampaign->m_nationList.m_lstNations) {
    if (!pNation || pNation->IsSpecialNation()) continue;
    const uint32_t dwNew = pNation->m_dwVariantBits & ~pNation->m_dwVariantWord2 & kMarked;
    if (!dwNew) continue;
    pNation->m_dwVariantWord2 |= dwNew;
    // Technology 2 raises the castles' growth, which the castle record does not keep: it is only
    // marked as in force.
    if (dwNew & kCavalry)
      if (CCastle* pCapital = pNation->GetCapital()) pCapital->AddResource(2000, 2, false);
    if (dwNew & kRulersAbility)
      if (CPerson* pRuler = pNation->GetRuler(false)) pRuler->m_dwSpecialAbilities = 1;
  }
}
