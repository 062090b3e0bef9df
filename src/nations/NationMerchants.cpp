// The travelling traders' figures of a nation: how likely they come, how much they offer and at
// what price. Only Brask has traders.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "shell/GameFlags.h"

namespace {

constexpr int kMarketFacility = 3;
constexpr int kGunsmithFacility = 17;
constexpr int kHarbourFacility = 23;
constexpr int32_t kPortCastleID = 4;
constexpr int kMerchantHorses = 2;
constexpr int kMerchantRifles = 4;
constexpr int kMaxMerchantOffer = 40;

bool HasTraders() { return GAME_GetVariant() == EGameVariant::Brask; }

}  // namespace

int CNation::GetMerchantChance() const {
  if (!HasTraders()) return -1;
  // Each counted facility is worth 20 with no cap here, so three give 60 and six give 120; -1
  // marks a variant without traders.
  return 20 * m_castleList.CountBuiltFacilities(kMarketFacility, 100);
}

int CNation::GetRifleMerchantChance() const {
  if (!HasTraders()) return -1;
  int nChance = 20 * m_castleList.CountBuiltFacilities(kHarbourFacility, 100);
  const CCastle* pPort =
      m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(kPortCastleID) : nullptr;
  const CCastle* pCapital = GetCapital();
  // The nearer the port, the larger the bonus: a cost of 0 adds 10, 1000 adds 5, and above 9000
  // the division gives 0. The max keeps the divisor at 1000 or more.
  if (pPort && pCapital)
    nChance += 10000 / (1000 + std::max(0, pCapital->GetTravelCostTo(pPort->GetPosition())));
  else
    nChance += 10;
  return nChance;
}

int CNation::GetMerchantOfferAmount(int nKind) const {
  if (!HasTraders()) return -1;
  // A negative treasury counts as empty, which keeps the offer from going below 0. With 250 gold
  // the offer is 25 horses or 2 rifles.
  const int nGold = std::max(0, m_nTreasury);
  if (nKind == kMerchantHorses) return std::min(kMaxMerchantOffer, nGold / 10);
  if (nKind == kMerchantRifles) return std::min(kMaxMerchantOffer, nGold / 100);
  return -1;
}

int CNation::GetMerchantUnitPrice(int nKind) const {
  if (!HasTraders()) return -1;
  if (nKind == kMerchantHorses) return 10;
  // Three counted facilities bring the price to 85; from ten on it stays at 50.
  if (nKind == kMerchantRifles)
    return std::max(50, 100 - 5 * m_castleList.CountBuiltFacilities(kGunsmithFacility, 100));
  return -1;
}
