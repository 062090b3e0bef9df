/*
 * Turns the records of one army's battle into consequences for the persons who commanded. Numbers
 * climb the record tree: Aggregate sums battalions into a division, Finalize sums divisions into
 * the army, scales the total and hands out reward levels or rating, and the two apply methods then
 * credit persons, kill fallen commanders and shrink troops. The summing steps add onto what a
 * record already holds, so they belong on fresh totals and before the crediting, while the apply
 * steps guard themselves with a flag.
 */
#include "battlefield/BattleResults.h"

#include <algorithm>
#include <cmath>

#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"

namespace {
// Reward levels a commander may reach by his army's merit.
constexpr int kResultsMaxRewardLevel = 5;
// Merit per reward level handed out.
constexpr int kResultsMeritPerLevel = 300;
// A lost battle lowers a ruler's popularity by this share of it (a won one never does).
constexpr double kRulerPopularityLossFactor = -0.05;

// Converting a double outside the int range is undefined in C++, so both ends are pinned first and
// NaN, the one value unequal to itself, gives 0. Otherwise the fraction is cut toward zero.
int ResultsTruncate(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

int32_t ResultsClampSum(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void ResultsAdd(int32_t& nSum, int32_t nValue) {
  nSum = ResultsClampSum(static_cast<int64_t>(nSum) + nValue);
}

bool IsRulerOfOwnNation(const CPerson* pPerson) {
  const CNation* pNation = pPerson->GetNation();
  return pNation && pNation->GetRuler(false) == pPerson;
}

// The candidates of the division commanders (slots 1..24) that exist, were not killed and whose
// division merit is above the threshold (no threshold when bAny).
void CollectRewardCandidates(const CBattleResultsArmy& army, bool bAny, int nThreshold,
                             CPersonList& out) {
  // Slot 0 is left out because Finalize takes the army commander from it; he is served separately
  // before the candidates are asked.
  for (int i = 1; i < BATTLE_RESULTS_DIVISIONS; ++i) {
    const CBattleResultsDiv* pDiv = army.m_apDivisions[i];
    if (!pDiv || !pDiv->m_pCommander || pDiv->m_bCommanderKilled) continue;
    if (bAny || pDiv->m_nMerit > nThreshold) out.AddTail(pDiv->m_pCommander);
  }
}
}  // namespace

CBattleResults::CBattleResults() { m_Reward.Clear(); }

CBattleResultsDiv::~CBattleResultsDiv() {
  for (CBattleResults*& p : m_apBattalions) {
    delete p;
    p = nullptr;
  }
}

void CBattleResultsDiv::Aggregate() {
  if (const CBattleResults* pFirst = m_apBattalions[0]) {
    m_pCommander = pFirst->m_pCommander;
    if (pFirst->m_bCommanderKilled) m_bCommanderKilled = true;
  }
  for (const CBattleResults* p : m_apBattalions) {
    if (!p) continue;
    ResultsAdd(m_nMerit, p->m_nMerit);
    ResultsAdd(m_nLost, p->m_nLost);
    ResultsAdd(m_nDead, p->m_nDead);
    ResultsAdd(m_nRemaining, p->m_nRemaining);
    ResultsAdd(m_nRewardCount, p->m_nRewardCount);
  }
}

void CBattleResultsDiv::ApplyToPerson(int nDeathValue) {
  if (m_bApplied) return;
  m_bApplied = true;

  for (CBattleResults* p : m_apBattalions) {
    if (!p) continue;
    if (p->m_bCommanderKilled && p->m_pCommander) p->m_pCommander->SetAlive(false, nDeathValue);
    // Booking under the unit type has to precede the Add below, or the division's reward, and
    // through it the commander's, would lack the type counts.
    p->m_Reward.AddUnitTypeCount(p->m_nTroopType, p->m_Reward.GetMeritBase());
    m_Reward.Add(p->m_Reward);
  }

  CPerson* pPerson = m_pCommander;
  if (!pPerson) return;
  pPerson->m_reward.Add(m_Reward);

  const int nMerit = m_Reward.GetMeritValue(true);
  CTable& table = pPerson->m_tableSkills;
  // A merit of 1250 adds 12 to the rating, since integer division drops the remainder; 30 becomes
  // 42, and the result is held within 25..99.
  const int64_t v = static_cast<int64_t>(nMerit / 100) + table.m_nBattleRating;
  table.m_nBattleRating = static_cast<int32_t>(v >= 99 ? 99 : (v <= 25 ? 25 : v));

  // Strength 80 with merit 50 gives 4. One battle can therefore raise this rating by 5 at most but
  // lower it by up to 100.
  int64_t g = static_cast<int64_t>(table.GetStrength(pPerson->m_nTroopType)) * nMerit / 1000;
  // The rating keeps its range of 0..100 however often a general is credited: a change beyond
  // the whole range moves it no further than the range's end.
  g = std::clamp<int64_t>(g, -100, 5);
  pPerson->m_tableRatings.AddToBattleRating(static_cast<int>(g));

  if (m_bCommanderKilled) pPerson->SetAlive(false, nDeathValue);

  const int64_t nGone = static_cast<int64_t>(m_nDead) + m_nLost;
  const int64_t nKeep = m_bCommanderKilled ? 1 : 0;
  // A living commander keeps at least 1; a killed one gets one added back and a floor of 0. With
  // 50 troops, 30 dead and 25 lost, the first ends at 1 (from -5), the second at 0 (from -4).
  int64_t nTroops = pPerson->m_nTroopCount - nGone + nKeep;
  const bool bSecond = pPerson->m_nTroopType == 2;
  int64_t nSecond = pPerson->m_nCavalryLimit - nGone + nKeep;
  if (m_bCommanderKilled) {
    if (nTroops < 0) nTroops = 0;
    if (nSecond < 0) nSecond = 0;
  } else {
    if (nTroops < 1) nTroops = 1;
    if (nSecond < 1) nSecond = 1;
  }
  pPerson->SetTroopCount(ResultsClampSum(nTroops));
  if (bSecond) pPerson->SetCavalryLimit(ResultsClampSum(nSecond));
}

void CBattleResultsArmy::Reset(bool bDeleteDivisions) {
  m_nRewardCount = 0;
  m_nTroopType = 0;
  m_pCommander = nullptr;
  m_bCommanderKilled = false;
  m_nDead = 0;
  m_nLost = 0;
  m_nRemaining = 0;
  m_nMerit = 0;
  m_bFlag = false;
  m_Reward.Clear();
  // When the divisions stay, each keeps its own applied flag, so a later ApplyToPersons adds their
  // rewards to the army again but does not credit their persons twice.
  if (bDeleteDivisions)
    for (CBattleResultsDiv*& p : m_apDivisions) {
      delete p;
      p = nullptr;
    }
  m_bFlag2 = false;
  m_nScore = 0;
  for (int32_t& n : m_anLimits) n = 0;
  m_nDivisionCount = 0;
  m_bApplied = false;
}

void CBattleResultsArmy::Finalize(double dFactor, int nScore) {
  if (nScore < 0) nScore = ResultsTruncate(nScore * 1.25);
  m_nScore = nScore;

  for (int i = 0; i < BATTLE_RESULTS_DIVISIONS; ++i) {
    const CBattleResultsDiv* pDiv = m_apDivisions[i];
    if (!pDiv) continue;
    ResultsAdd(m_nMerit, pDiv->m_nMerit);
    ResultsAdd(m_nLost, pDiv->m_nLost);
    ResultsAdd(m_nDead, pDiv->m_nDead);
    ResultsAdd(m_nRemaining, pDiv->m_nRemaining);
    if (i == 0) {
      m_pCommander = pDiv->m_pCommander;
      if (pDiv->m_bCommanderKilled) m_bCommanderKilled = true;
    }
  }

  // Merit 500 with a score of -100, made -125 above, and factor 1.5 gives 562.5, stored as 562.
  m_nMerit = ResultsTruncate((static_cast<double>(m_nMerit) + nScore) * dFactor);
  const int nM = m_nMerit;
  CPerson* pCommander = m_pCommander;
  if (!pCommander) return;

  switch (GAME_GetVariant()) {
    case EGameVariant::Ulvo:
    case EGameVariant::Brask:
    case EGameVariant::Pemra: {
      if (IsRulerOfOwnNation(pCommander)) {
        if (nM >= 0) {
          CReward& reward = pCommander->m_reward;
          reward.m_nMeritAdjustment =
              ResultsTruncate(nM * 0.1 + static_cast<double>(reward.m_nMeritAdjustment));
        } else {
          pCommander->AdjustPopularityByFactor(kRulerPopularityLossFactor, 1);
        }
        break;
      }
      int k = nM / kResultsMeritPerLevel;
      if (k <= 0) break;
      // With merit 950, k is 3. A commander at level 1 reaches 4 in this test, so he rises by one
      // and two levels are left for the divisions; at level 2 the sum is 5 and all three go to
      // them.
      if (static_cast<int64_t>(pCommander->m_reward.m_nRewardLevel) + k <
          kResultsMaxRewardLevel) {
        pCommander->AdjustRewardLevel(1);
        --k;
        if (k == 0) break;
      }
      CPersonList candidates;
      CollectRewardCandidates(*this, false, 300, candidates);
      if (candidates.GetCount() == 0) CollectRewardCandidates(*this, false, 60, candidates);
      if (candidates.GetCount() == 0) CollectRewardCandidates(*this, true, 0, candidates);
      candidates.SortByLeadershipDescending(false);
      for (CPerson* p : candidates.m_lstPersons) {
        if (k-- <= 0) break;
        p->AdjustRewardLevel(1);
      }
      break;
    }
    case EGameVariant::Ozul:
    case EGameVariant::Irda: {
      // Integer division works in whole thousands: merit 2500 gives 6 steps, while -2500 gives -6
      // and then, divided by 10, 0. A loss first costs a point at -4000, where -12 / 10 is -1.
      const int nSteps = 3 * (nM / 1000);
      pCommander->AdjustRating(nM > 0 ? nSteps : nSteps / 10);
      break;
    }
  }
}

void CBattleResultsArmy::ApplyToPersons(int nDeathValue) {
  if (m_bApplied) {
    LogMessage(LOG_WARNING,
               "CBattleResultsArmy::ApplyToPersons - results already credited, call ignored\n");
    return;
  }
  m_bApplied = true;
  for (CBattleResultsDiv* pDiv : m_apDivisions) {
    if (!pDiv) continue;
    pDiv->ApplyToPerson(nDeathValue);
    m_Reward.Add(pDiv->m_Reward);
  }
  if (m_bCommanderKilled && m_pCommander) m_pCommander->SetAlive(false, nDeathValue);
}
