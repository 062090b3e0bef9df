// What a battle's outcome changes in a person: life, popularity, reward level and ratings.
#include <cmath>

#include "foundation/math/MathLib.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
constexpr int32_t kMaxPopularity = 10000;
constexpr int32_t kMaxRewardLevel = 5;
}  // namespace

void CPerson::SetAlive(bool bAlive, int32_t nYear) {
  m_bAlive = bAlive;
  m_nDeathYear = nYear;
  // A dead person gets -1 busy turns instead of 0, so code that reads the counter can tell the two
  // states apart.
  m_nBusyTurns = bAlive ? 0 : -1;
}

void CPerson::AdjustPopularity(int nAmount, int nCause) {
  // The raw amount goes into the memory, before charisma scaling and clamping.
  m_memory.RecordPopularity(nCause, nAmount);
  int64_t nChange = nAmount;
  // Charisma scales gains only; losses count in full. A gain of 100 becomes 75 at charisma 0, 100
  // at 50 and 125 at 100.
  if (nChange > 0) nChange = static_cast<int64_t>(nChange * (0.75 + m_nCharisma * 0.5 / 100.0));
  int64_t nNew = static_cast<int64_t>(m_nPopularity) + nChange;
  if (nNew > kMaxPopularity) nNew = kMaxPopularity;
  if (nNew < 0) nNew = 0;
  // The stored popularity ends in 1..10000, since a result of zero is raised to 1.
  m_nPopularity = nNew == 0 ? 1 : static_cast<int32_t>(nNew);
}

void CPerson::AdjustPopularityByFactor(double dFactor, int nCause) {
  // The popularity is kept within 0..10000, so the product stays far inside an int.
  AdjustPopularity(RoundToInt(m_nPopularity * dFactor), nCause);
}

void CPerson::AdjustRewardLevel(int nDelta) {
  const int32_t nOld = m_reward.m_nRewardLevel;
  int64_t nNew = static_cast<int64_t>(nOld) + nDelta;
  if (nNew < 0) nNew = 0;
  if (nNew > kMaxRewardLevel) nNew = kMaxRewardLevel;
  if (nNew == nOld) return;
  m_reward.m_nRewardLevel = static_cast<int32_t>(nNew);
  if (!GAME_IsIrda()) {
    m_reward.m_nMeritAdjustment += 300;
    const int64_t nWanted = static_cast<int64_t>(m_nLevel) * 300;
    const int nMerit = m_reward.GetMeritValue(true);
    if (nMerit < nWanted) m_reward.m_nMeritAdjustment += static_cast<int32_t>(nWanted - nMerit);
  } else {
    // The clamped step counts, not nDelta: at level 4 a delta of 3 moves one level and gives 500
    // popularity.
    AdjustPopularity(static_cast<int>((nNew - nOld) * 500), 1);
  }
  MarkChanged();
}

void CPerson::AdjustRating(int nAmount) {
  const int64_t nNew = static_cast<int64_t>(m_nRating) + nAmount;
  // The result stays in 0..99, so 95 plus 10 gives 99.
  m_nRating = static_cast<int32_t>(nNew >= 100 ? 99 : (nNew < 0 ? 0 : nNew));
}
