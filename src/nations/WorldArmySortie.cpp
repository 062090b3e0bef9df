// A castle's sortie against a world army standing near it, resolved without a battle.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/BattleAutoResolve.h"
#include "shell/GameFlags.h"

namespace {
constexpr int32_t kSortieNationID = 2;
constexpr int32_t kSortieHomeCastleID = 3;
// A commander with this special skill is never surprised by a sortie.
constexpr uint32_t kSortieProofSkill = 0x4000000;
// Armies of nations at war with the castle's nation, within this travel cost of its point.
constexpr int kWarMask = 1;
constexpr int kSortieReach = 1125;

// What a castle's leader is worth in a sally beyond his leadership. The castle record keeps no
// value for it, so he weighs as much as the army's commander does.
constexpr double kCastleLeaderValue = 1.0;

// 0.25 plus three quarters of the leadership share, scaled by the leader's value.
double LeaderFactor(const CPerson* p, double dLeaderValue) {
  if (!p) return 0.25;
  return 0.25 + 0.75 * p->GetLeadership(false, false) / 100.0 * dLeaderValue;
}
}  // namespace

bool CWorldArmy::ResolveSortie(int& nTroopsLeft, double& dRatioLeft, double& dBattleRatio, bool& bArmyWon) {
  if (!GAME_IsIrda() || !m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  const CNation* pSortieNation = c.m_nationList.GetNationByID(kSortieNationID);
  if (!pSortieNation || !pSortieNation->IsAtWarWith(GetNation())) return false;
  const CPerson* pCommander = GetCommander();
  if (pCommander && (pCommander->m_dwSpecialSkills & kSortieProofSkill)) return false;
  const double dFactor = pSortieNation->m_nCapitalID == kSortieHomeCastleID ? 1.0 : 0.25;

  CCastle* pCastle = nullptr;
  CWorldArmyList around;
  for (CCastle* p : c.m_castleList.m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    // The castle's defence share (not its share of the second faith) weighs its chance.
    const int64_t nChance = static_cast<int64_t>(p->GetDefenceShare() * 100.0);
    if (RandomInt(1, 10000, 0, __FILE__, __LINE__) >= nChance * nChance) continue;
    around.Clear(false);
    p->CollectArmiesInRange(kWarMask, p->GetPosition(), around, -1, kSortieReach);
    if (around.Contains(this)) {
      pCastle = p;
      break;
    }
  }
  if (!pCastle) return false;

  const double dDefence = pCastle->GetDefenceShare();
  const int nArmyStrength = around.GetTotalStrength(true, false);
  const int nCastleStrength =
      static_cast<int>(std::clamp(pCastle->m_resource.m_nPopulation * 1.5 * dFactor * dDefence, 0.0, 2.0e9));
  // The castle's leader: its governor, else its nation's ruler.
  const CPerson* pLeader = pCastle->GetGovernor(false);
  if (!pLeader && pCastle->m_pNation) pLeader = pCastle->m_pNation->GetRuler(false);
  const double dArmyFactor = LeaderFactor(pCommander, 1.0);
  const double dCastleFactor = LeaderFactor(pLeader, kCastleLeaderValue);

  // The resolver wants both sides present; a side of no strength fights as one man.
  const int nA = std::max(nArmyStrength, 1);
  const int nC = std::max(nCastleStrength, 1);
  int nArmySurvivors = 0, nCastleSurvivors = 0;
  double dInverse = 0.0;
  GAME_ResolveBattleLosses(nA, nC, dArmyFactor, dCastleFactor, false, nArmySurvivors, nCastleSurvivors, dBattleRatio,
                           dInverse, bArmyWon);
  const int nArmyLeft = std::clamp(nArmySurvivors, 0, nA);
  nTroopsLeft = static_cast<int>(int64_t{nArmyLeft} * GetTroops(-1) / (int64_t{nA} + 1));
  dRatioLeft = static_cast<double>(nArmyLeft) / nA;
  const double dCastleLeft = static_cast<double>(std::clamp(nCastleSurvivors, 0, nC)) / nC;
  // The sally costs the castle some of its defence for the sieges to come.
  if (dCastleLeft > 0.0) pCastle->AdjustShare(1, -0.25 * dCastleLeft);
  return true;
}
