// The computer's castle-level army decisions: the troops kept at home, whether a land army or a
// fleet can be raised, and whether the castle is ready for the nation's castle policy.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace {
// The least troop goal.
constexpr int kLeastTroopGoal = 768;
}  // namespace

int CCastle::GetTroopGoal(int nMode) const {
  if ((m_dwWorldArmyMissionAssignedByNation & 0x400) || nMode != 0) return 0;
  const int c = GetResourceCapacity(-2, true);
  int g = static_cast<int>(c * ((m_dwPolicyFlags & 0x10000) ? 0.1 : 0.25));
  g = std::max(g, kLeastTroopGoal);
  if (IsCapital() && m_pNation->m_listWorldArmies.GetCount() > 0) return g;
  const CPerson* pBest = GetBestGeneral();
  const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
  if (!pBest || !pRuler || pRuler->m_nIntelligence <= 35 || (m_dwFlags & 1)) return kLeastTroopGoal;
  return static_cast<int>((100 - pBest->m_nBoldness) * static_cast<double>(g) / 80 + kLeastTroopGoal);
}

bool CCastle::HasSpecialTroopsForComposition(int32_t nCode, double dShare, int nHeldBack) const {
  const int k = RoundToInt(GetCompositionFactor(nCode) * 24);
  return k * (1.0 - dShare) <= std::max(0, m_resource.m_nUnitType8 - nHeldBack);
}

bool CCastle::CanRaiseFleet(int /*nUnused*/) const {
  const double dShare = m_pGovernor ? m_pGovernor->GetAggressionFactor() / 1.5 : 0.25;
  if (GetBlockProgress(7) < 100) return false;
  return HasSpecialTroopsForComposition(m_nAIDesiredArmyComposition, dShare, 0);
}

bool CCastle::CanRaiseArmy(int32_t nCode, double dShare, int nKeep) const {
  const CCastleResource& r = m_resource;
  const uint32_t dwCode = static_cast<uint32_t>(nCode);
  if (((dwCode & 0x80000) && r.m_nHeavyInfantry < 10) || ((dwCode & 0x200000) && r.m_nCavalry < 5) ||
      ((dwCode & 0x100000) && r.m_nLightInfantry < 10) || ((dwCode & 0x400000) && r.m_nUnitType6 < 1) ||
      ((dwCode & 0x800000) && r.m_nArchers < 10) || ((dwCode & 0x1000000) && r.m_nRiflemen < 10))
    return false;
  const int64_t nPools = int64_t{r.m_nHeavyInfantry} + r.m_nCavalry + r.m_nLightInfantry + r.m_nUnitType6 +
                         r.m_nArchers + r.m_nRiflemen;
  const double dWanted = static_cast<int>(1920 * GetCompositionFactor(nCode)) * (1.0 - dShare);
  return dWanted <= static_cast<double>(nPools - nKeep);
}

bool CCastle::IsWellSupplied(double dRisk) const {
  const double M = std::max(0.1, 1.0 - dRisk);
  const int nCapacity = GetResourceCapacity(-2, true);
  const int nTroops = GetResourceAmount(-2, true, true, true, true);
  // No capacity: troops held count as full, none as empty.
  const double R = nCapacity > 0 ? static_cast<double>(nTroops) / nCapacity : (nTroops > 0 ? 1.0 : 0.0);
  const double W = GetArmiesWeightedAverage();
  const bool bReady = GetFillRatio(0, true, true) > 0.3 + 0.6 * M && GetFillRatio(1, true, true) > 0.6 + 0.3 * M &&
                      GetFillRatio(2, true, true) > 0.4 + 0.5 * M && GetFillRatio(3, true, true) > 0.2 + 0.3 * M &&
                      GetFillRatio(5, true, true) > 0.6 + 0.35 * M && W > 0.3 + 0.65 * M && R > 0.5 + 0.5 * M;
  if (bReady) return true;
  return (m_dwPolicyFlags & 0x10000) && R > 0.15 + 0.15 * M && W > 0.15 + 0.15 * M;
}
