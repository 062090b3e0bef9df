// What a person oversees and reports: the persons under him, how well his castle meets its
// goals, his standing in the player's campaign, and the problems he brings to his nation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
constexpr int kReportedProblemsLimit = 7;
}  // namespace

// The governor's post is tested first and excludes the army: a confirmed governor gets persons of
// his castle, and only someone else is looked up as commander of a world army. The list is emptied
// beforehand, so a person in neither post ends with no subordinates.
void CPerson::GetSubordinates(CPersonList& listOut) {
  listOut.Clear(false);
  if (ConfirmGovernorJob()) {
    CCastle* pCastle = GetBaseCastle();
    const int nRank = GetJobRank(m_dwJobFlag);
    for (CPerson* p : pCastle->m_personList.m_lstPersons) {
      if (!p) continue;
      // Reserve generals are listed whatever their rank; a world army commander must rank below
      // the governor.
      if (pCastle->IsReserveGeneral(p->m_nID, false) ||
          (p->IsWorldArmyCommander() && p->GetJobRank(p->m_dwJobFlag) < nRank))
        listOut.AddTail(p);
    }
    return;
  }
  if (const CWorldArmy* pArmy = FindCommandedWorldArmy())
    for (CPerson* p : pArmy->m_listPersons.m_lstPersons)
      if (p && p != this) listOut.AddTail(p);
}

// Squares the closeness of capacity to goal, so a shortfall weighs more than in proportion. Goal
// 200 and capacity 150 give 1 - 50/200 = 0.75, squared 0.5625. The order of the goals must match
// the kinds GetResourceCapacity takes.
float CPerson::GetGovernorTargetRatio(int nKind) {
  if (m_nBusyTurns != 0 || nKind < 0 || nKind > 5 || !ConfirmGovernorJob()) return 0.0f;
  const CCastle* pCastle = GetBaseCastle();
  const CCastleResource& r = pCastle->m_resource;
  const int32_t anGoals[6] = {r.m_nHeavyInfantryGoal, r.m_nLightInfantryGoal, r.m_nCavalryGoal,
                              r.m_nArchersGoal,       r.m_nRiflemenGoal,       r.m_nSuppliesGoal};
  const float g = static_cast<float>(anGoals[nKind]);
  // A castle without a goal for the kind has nothing to meet.
  if (g == 0.0f) return 0.0f;
  const float c = static_cast<float>(pCastle->GetResourceCapacity(nKind, true));
  const float d = 1.0f - std::fabs(c - g) / g;
  return d * d;
}

// A ratio of 0.5625 makes the limit 56. A ratio of 0 still succeeds on a draw of 0.
bool CPerson::RollGovernorTarget(int nKind) {
  const int nLimit = RoundFloatToInt(GetGovernorTargetRatio(nKind) * 100.0f);
  return RandomInt(0, 100, 0, __FILE__, __LINE__) <= nLimit;
}

int CPerson::GetBraveryRating() const { return std::clamp(m_reward.GetMeritValue(true) / 10, 1, 99); }

// Not const, because GetIntegrityTrend may store a new initial integrity. The sum is built in 64
// bits and clamped at the end, so large figures cannot overflow.
int CPerson::GetCampaignScore() {
  const CNation* pPlayer = m_pCampaignData ? m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID)
                                           : nullptr;
  const int m = GetBraveryRating();
  int64_t nScore =
      (int64_t{GetPopularity(true)} + GetIntegrityTrend() + GetNationRecordGain() + m) / 4 +
      2LL * m_reward.GetRewardsGranted() + CountSpecialItems() + (pPlayer ? pPlayer->GetArmyTroopCount() : 0);
  if (pPlayer)
    if (const CHistoryRecord* h = m_listHistoryIDs.FindLatest(pPlayer->m_nID)) {
      const int32_t* f = h->m_anFigures;
      nScore += 3LL * (int64_t{f[HISTORY_CASTLES_GAINED]} - f[HISTORY_ASSASSINATIONS]) + 2LL * f[HISTORY_CASTLES_TAKEN_BY_FORCE] +
                5LL * f[HISTORY_NATIONS_ELIMINATED] - f[HISTORY_BATTLES_LOST] + f[HISTORY_BATTLES_WON];
    }
  return static_cast<int>(std::clamp<int64_t>(nScore, INT32_MIN, INT32_MAX));
}

bool CPerson::ReportProblems() {
  const EGameVariant eVariant = GAME_GetVariant();
  if (eVariant != EGameVariant::Ulvo && eVariant != EGameVariant::Irda) return false;
  const int r = GetJobRank(m_dwJobFlag);
  if (r >= 1000) return false;
  // A higher rank number passes more easily: rank 500 needs a draw below 500, and then a 1 from
  // the second draw.
  if (RandomInt(1, 999, 0, __FILE__, __LINE__) >= r) return false;
  if (RandomInt(1, 12, 0, __FILE__, __LINE__) != 1) return false;
  CNation* pNation = GetNation();
  if (!pNation) return false;
  const int32_t c = static_cast<int32_t>(pNation->DiagnoseProblems(this, 0));
  CIntList& reported = pNation->m_listIntD;
  CIntList& reporters = pNation->m_listIntE;
  // A problem already on the nation's list is not reported again until the list has been emptied.
  if (reported.Contains(c)) return false;
  reported.AddTail(c);
  reporters.AddTail(m_nID);
  // Both lists grow and empty together, which keeps each problem level with its reporter. The
  // seventh report clears them but still returns true.
  if (reported.GetCount() >= kReportedProblemsLimit) {
    reported.RemoveAll();
    reporters.RemoveAll();
  }
  return true;
}
