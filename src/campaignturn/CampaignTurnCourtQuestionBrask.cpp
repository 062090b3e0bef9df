// The court's question of Brask: eight months into his reign the ruler's court asks the player
// one question of four options, and the person the answer chose arrives three months later. The
// answer comes back through whoever asked the player; it marks the chosen person's bit.
#include <string>

#include "campaign/CampaignData.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

// The arrivals, in the order their bits are looked at: the chosen option's bit and person.
const struct {
  uint32_t dwBit;
  int32_t nPersonID;
  int nArrival;  // the option's number
} kBraskArrivals[] = {{CCampaignEvents::kNationSpecialFirstChoice, 10020, 1},
                      {CCampaignEvents::kNationSpecialFirstChoice << 1, 10022, 2},
                      {CCampaignEvents::kNationSpecialFirstChoice << 2, 10021, 3},
                      {CCampaignEvents::kNationSpecialFirstChoice << 3, 10023, 4}};
constexpr int kBraskQuestionMonth = 8;
constexpr int kBraskArrivalMonth = 11;

// The ruler's first reign record: the start of his reign. A loaded campaign keeps the records in
// the campaign's list, the ruler's own list may still wait for its links.
const CHistoryRecord* FirstReignBrask(const CCampaignData& c, const CPerson* pRuler) {
  if (!pRuler) return nullptr;
  for (const CHistoryRecord* p : pRuler->m_listHistoryIDs.m_lstRecords)
    if (p) return p;
  for (const CHistoryRecord* p : c.m_historyList.m_lstRecords)
    if (p && p->m_nPersonID == pRuler->m_nID) return p;
  return nullptr;
}

}  // namespace

void CCampaignTurn::CheckForSpecialQuestionBrask() {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer || (pPlayer->m_dwEventFlags & CCampaignEvents::kNationSpecialArrived)) return;
  const CHistoryRecord* pReign = FirstReignBrask(c, pPlayer->GetRuler(false));
  if (!pReign) return;
  const int nMonths = c.m_date.GetMonthsSince(pReign->m_dateStart);
  if (nMonths == kBraskQuestionMonth) {
    QueueNotice("special question", "Brask");
    if (!AsksPlayer()) return;
    m_pHooks->OnSpecialQuestionBrask(
        MakeCampaignQuestion(ECampaignQuestion::SpecialBrask, CCampaignEvents::kBraskCourtQuestion, {}, 0, -1, 4), *pPlayer);
    return;
  }
  if (nMonths < kBraskArrivalMonth) return;
  for (const auto& a : kBraskArrivals) {
    if (!(pPlayer->m_dwEventFlags & a.dwBit)) continue;
    pPlayer->m_dwEventFlags &= ~a.dwBit;
    CPerson* pPerson = c.m_personList.FindById(a.nPersonID);
    if (!pPerson) return;
    CCampaignEvents::JoinCapital(pPerson, pPlayer);
    pPlayer->m_dwEventFlags |= CCampaignEvents::kNationSpecialArrived;
    QueueNotice("special arrival", std::to_string(a.nPersonID));
    if (!AsksPlayer()) return;
    m_pHooks->OnSpecialArrivalBrask(*pPerson, a.nArrival);
    return;
  }
}
