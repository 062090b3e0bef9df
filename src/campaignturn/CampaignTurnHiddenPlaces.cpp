// The hidden places of Irda's map: an army of the player's that stands at one of nine places for
// three checks is asked the place's question, once a campaign for each place. The answer, and
// the reward its right option brings, come back through whoever asked the player.
#include <string>

#include "campaign/CampaignData.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"

namespace {

// An army asks at the check after it has stood three.
constexpr int kChecksBeforeQuestion = 3;

CPoint2i PointOf(const CCampaignEvents::SSpecialPlace& place) { return CPoint2i(place.nX, place.nY); }

}  // namespace

void CCampaignTurn::CheckForSpecialLocationsIrda() {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  uint32_t& dwAsked = c.m_dwEventFlags[CCampaignEvents::kEventWordSpecialPlaces];
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->GetNationID() != pPlayer->m_nID) continue;
    int32_t& nTurns = pArmy->m_nSpecialLocationTurns;
    bool bNear = false;
    for (int k = 1; k <= CCampaignEvents::kSpecialPlaces; ++k)
      bNear = bNear || pArmy->IsWithinCloseReach(PointOf(CCampaignEvents::GetSpecialPlace(k)));
    if (!bNear || nTurns > kChecksBeforeQuestion) {
      nTurns = 0;
      continue;
    }
    for (int k = 1; k <= CCampaignEvents::kSpecialPlaces; ++k) {
      const uint32_t dwBit = 1u << (k - 1);
      if (!pArmy->IsWithinCloseReach(PointOf(CCampaignEvents::GetSpecialPlace(k))) || (dwAsked & dwBit)) continue;
      if (nTurns >= kChecksBeforeQuestion) {
        dwAsked |= dwBit;
        AskSpecialQuestionIrda(static_cast<int32_t>(dwBit), pArmy);
      } else {
        ++nTurns;
      }
    }
  }
}

void CCampaignTurn::AskSpecialQuestionIrda(int32_t nPlaceBit, const CWorldArmy* pArmy) {
  const int k = CCampaignEvents::GetSpecialPlaceIndex(nPlaceBit);
  if (!k || !pArmy) return;
  QueueNotice("special question", std::to_string(k));
  if (!AsksPlayer()) return;
  m_pHooks->OnSpecialPlaceQuestion(
      MakeCampaignQuestion(ECampaignQuestion::SpecialPlace, CCampaignEvents::GetSpecialPlace(k).pszQuestion, {pArmy->m_nID, nPlaceBit}),
      nPlaceBit, *pArmy);
}
