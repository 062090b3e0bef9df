// The nation-wide share policy: the ruler turns every castle's shares one way or the other and
// his popularity answers for it.
#include <algorithm>
#include <cmath>

#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

constexpr int kShareDefence = 1;
constexpr int kShareFavoured = 2;
constexpr int kPopularityMin = 1;
constexpr int kPopularityMax = 10000;

void MoveBasePopularity(CPerson* pRuler, int nDelta) {
  if (pRuler) pRuler->m_nPopularity = std::clamp(pRuler->m_nPopularity + nDelta, kPopularityMin, kPopularityMax);
}

}  // namespace

void CNation::ApplySharePolicy(bool bFavour) {
  // Favouring reaches the ordinary castles; giving way reaches every castle of the nation.
  for (CCastle* pCastle : m_castleList.m_lstCastles) {
    if (!pCastle || (bFavour && pCastle->IsSpecialCastle())) continue;
    if (bFavour) {
      pCastle->AdjustShare(kShareDefence, 10.0);
      pCastle->AdjustShare(kShareFavoured, 2.0);
    } else {
      pCastle->AdjustShare(kShareFavoured, -10.0);
      pCastle->AdjustShare(0, 5.0);
      pCastle->AdjustShare(kShareDefence, 5.0);
    }
  }
  if (bFavour)
    MoveBasePopularity(GetRuler(false), -static_cast<int>(std::floor(GetCastleShareAverage(0) * 5.0)));
  else
    MoveBasePopularity(GetRuler(false), 2);
}
