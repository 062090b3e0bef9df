// How many divisions of each unit type a castle's army gets from its composition code and the
// castle's culture.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"

namespace {
// Base division weights of the cultures 1..9 for unit types 0..7 (types 5 and 7 never weigh).
constexpr int kCultureWeights[10][8] = {
    {},                        // culture 0: no divisions
    {4, 8, 2, 0, 2, 0, 0, 0},  // 1
    {3, 5, 1, 0, 1, 0, 1, 0},  // 2
    {4, 2, 3, 0, 2, 0, 0, 0},  // 3
    {6, 3, 1, 0, 2, 0, 0, 0},  // 4
    {2, 2, 1, 0, 3, 0, 1, 0},  // 5
    {4, 4, 2, 0, 2, 0, 0, 0},  // 6
    {1, 1, 5, 0, 1, 0, 0, 0},  // 7
    {6, 3, 1, 0, 2, 0, 0, 0},  // 8
    {6, 3, 2, 5, 2, 0, 0, 0}};  // 9

// The code bit a unit type needs before it may be raised (types 0, 1 and 8 need none).
uint32_t AllowBit(int nUnitType) {
  switch (nUnitType) {
    case 2: return 0x400;
    case 3: return 0x4000;
    case 4: return 0x2000;
    case 5: return 0x8000;
    case 6: return 0x1000;
    case 7: return 0x800;
    default: return 0;
  }
}
}  // namespace

int CCastle::GetDivisionCount(int nUnitType, int32_t nCode) const {
  const double F = GetCompositionFactor(nCode);
  if (nUnitType == 8) return IsUnitTypeAvailable(8) ? static_cast<int>(F * 24) : 0;
  if (nUnitType < 0 || nUnitType > 7 || !IsUnitTypeAvailable(nUnitType)) return 0;
  const uint32_t dwCode = static_cast<uint32_t>(nCode);
  const uint32_t dwAllow = AllowBit(nUnitType);
  if (dwAllow && !(dwCode & dwAllow)) return 0;
  int w[8];
  std::copy(std::begin(kCultureWeights[GetCulture()]), std::end(kCultureWeights[GetCulture()]), w);
  if (dwCode & 0x10) w[1] *= 3;
  if (dwCode & 0x20) w[0] *= 5;
  if (dwCode & 0x40) w[2] *= GAME_GetVariant() == EGameVariant::Irda ? 3 : 20;
  if (dwCode & 0x80) w[4] *= 3;
  if (dwCode & 0x100) w[3] *= 3;
  if (dwCode & 0x200) w[5] = 0;
  int S = 0;
  for (int x : w) S += x;
  if (S <= 0) return 0;
  return RoundToInt(F * 24 * w[nUnitType] / S);
}

void CCastle::ComputeDivisionCounts(int32_t nCode, int nDivisions, bool bIncludeWeak, int anCounts[9]) const {
  std::fill(anCounts, anCounts + 9, 0);
  const double F = GetCompositionFactor(nCode);
  const EGameVariant v = GAME_GetVariant();
  // Summer armies of the weak in Irda and Ozul are riflemen only.
  if ((v == EGameVariant::Irda || v == EGameVariant::Ozul) && bIncludeWeak && m_pCampaignData &&
      m_pCampaignData->m_date.GetSeason() == 2) {
    anCounts[3] = nDivisions;
    return;
  }
  for (int t : {1, 0, 2, 4, 6, 3}) anCounts[t] = GetDivisionCount(t, nCode);
  // The riflemen take the whole rounding remainder, also where the culture has none.
  const int T = static_cast<int>(nDivisions * F);
  int nSum = anCounts[0] + anCounts[1] + anCounts[2] + anCounts[3] + anCounts[4] + anCounts[6];
  for (; nSum < T; ++nSum) ++anCounts[3];
}
