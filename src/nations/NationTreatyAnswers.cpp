// A nation's answers when another nation's messenger negotiates with it: joining a joint attack,
// the price of peace, the messenger's fate, and whether an army stands in its territory.
#include <algorithm>
#include <cstdint>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace {

// The least gold a peace costs; it is also the whole price when the other nation is null or has no
// capital.
constexpr int kLeastPeaceGold = 3000;

}  // namespace

bool CNation::AgreesToJointAttack(CNation* pAsking, const CNation* pTarget, int* /*pGold*/,
                                  int* pFriendshipLoss) {
  // The court weighs a joint attack as it weighs joining a war; it names no price.
  return AgreesToDeclareWarOn(pAsking, pTarget, 0, pFriendshipLoss);
}

// The price is half the other nation's treasury, scaled by this nation's share of the two
// strengths. Strengths of 300 and 100 with a treasury of 20000 give 20000 * 0.5 * 0.75 = 7500; a
// treasury of 6000 gives 2250, which is raised to 3000.
int CNation::GetPeaceGoldDemand(const CNation* pOther) const {
  if (!pOther || !pOther->GetCapital()) return kLeastPeaceGold;
  const double dMine = std::max(0, GetStrength());
  const double dTheirs = std::max(0, pOther->GetStrength());
  // Two nations without strength would divide zero by zero; the share 0 leads to the least price
  // instead.
  const double dShare = dMine + dTheirs > 0.0 ? dMine / (dMine + dTheirs) : 0.0;
  const double dGold = std::max(0, pOther->m_nTreasury) * 0.5 * dShare;
  return std::max(kLeastPeaceGold, RoundToInt(dGold));
}

bool CNation::DecidesToExecuteMessenger(const CNation* pOther, const CPerson* pMessenger) const {
  if (!pMessenger) return false;
  uint32_t dwFriendship = 0;
  // This is the other nation's view: its map is searched under this nation's id, and a null nation
  // or a missing entry counts as 0.
  const int nFriendship =
      pOther && pOther->m_mapFriendship.Find(static_cast<uint32_t>(m_nID), dwFriendship)
          ? static_cast<int>(dwFriendship)
          : 0;
  const CPerson* pJudge = GetPersonInCharge(true);
  if (!pJudge) return RandomInt(1, 100, 0, __FILE__, __LINE__) < nFriendship + 50;
  const double dPopularity =
      static_cast<double>(pJudge->GetPopularity(false)) / std::max(1, pMessenger->GetPopularity(false));
  const double dWits = static_cast<double>(pJudge->m_nIntelligence) / std::max(1, pMessenger->m_nIntelligence);
  const double dTemper = (100 - GetPersonalityValue(pJudge, 3)) / 100.0;
  const double dAmbition = static_cast<double>(GetPersonalityValue(pJudge, 1)) /
                           std::max(1, 100 - pMessenger->m_nIntelligence);
  // The product is bounded while still a double, because converting a value outside the range of
  // int is undefined.
  const double x = std::clamp(nFriendship * dPopularity * dWits * dTemper * dAmbition, -1.0e6, 1.0e6);
  return RandomInt(1, 100, 0, __FILE__, __LINE__) < static_cast<int>(x) + 10;
}

// The influence map names the city that holds the army's cell, and the owner of that city decides.
// A cell without a city lies in nobody's territory.
bool CNation::IsArmyInTerritory(const CWorldArmy* pArmy) const {
  if (!pArmy || !m_pCampaignData || m_pCampaignData->m_influenceMap.GetCityCount() <= 0) return false;
  CPoint2i cell;
  pArmy->GetLocation(cell, false);
  const CCastle* pCity = m_pCampaignData->m_influenceMap.GetCityAt(cell);
  return pCity && pCity->m_pNation == this;
}
