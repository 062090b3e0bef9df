// The army's battle results: the division records, the score and the finalised merit.
#include <cmath>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleResults.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// After this many frames a battle counts as long: the bonuses shrink.
constexpr int32_t kLongBattleFrames = 8640;
constexpr double kPi = 3.14159265358979323846;

// The unit type under which a general's troop kind 0..4 earns merit (others count as kind 0).
int ResultsUnitTypeOfKind(int nKind) {
  // The order is not the plain one: kind 3 earns under type 6 and kind 4 under type 3.
  static const int kTypes[5] = {0, 1, 2, 6, 3};
  return nKind >= 0 && nKind < 5 ? kTypes[nKind] : kTypes[0];
}

// Halves go up, so 2.5 gives 3 and -2.5 gives -2. Values outside the int range are held at its
// ends, since casting them would be undefined.
int ResultsRound(double v) {
  const double r = std::floor(v + 0.5);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}
}  // namespace

void CArmy::FillBattleResults(CBattleResultsArmy& results) {
  m_nDivisionTally = 0;
  results.m_bFlag = false;
  results.m_nDivisionCount = 0;
  if (m_bNoActiveDivisions) results.m_bFlag2 = true;

  for (CDivision* pDivision : m_listDivisions.m_lstDivisions) {
    if (!pDivision) continue;
    // Set before the slot check, so a division without a results slot still counts here.
    if (!pDivision->m_bWithdrawn && m_bActive) results.m_bFlag = true;
    const int nSlot = pDivision->m_nDivID;
    if (nSlot < 0 || nSlot >= BATTLE_RESULTS_DIVISIONS) {
      LogMessage(LOG_WARNING, "CArmy::FillBattleResults - division number %d has no results slot\n",
                 nSlot);
      continue;
    }
    auto* pRecord = new CBattleResultsDiv;
    pDivision->FillBattleResults(*pRecord);
    ++results.m_nDivisionCount;
    pRecord->m_bFlag = pDivision->m_bWithdrawn;
    m_nDivisionTally += pDivision->m_nResultUnitCount;
    delete results.m_apDivisions[nSlot];  // a number met twice keeps the later record
    results.m_apDivisions[nSlot] = pRecord;
  }

  const int64_t v = GetAlliedUnitCount(false, false);
  const int64_t w = GetEnemyUnitCount(false, false);
  const int64_t x = m_bActive ? 0 : GetEnemyUnitCount(false, true);

  int64_t nEnemyStrength = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (m_apArmies[i] && GetRelation(i) == 3) nEnemyStrength += m_apArmies[i]->m_nInitialStrength;
  // The added ones keep the quotient defined when either side started with no strength: 3000
  // against 1000 gives 3001 / 1001, about 3.
  const double e = (static_cast<double>(nEnemyStrength) + 1.0) / (m_nInitialStrength + 1.0);

  int64_t d = 0;
  if (m_bActive) {
    d = (g_nBattleFrameCounter <= kLongBattleFrames ? 6 : 2) * w;
  } else if (g_nBattleFrameCounter <= kLongBattleFrames) {
    const int64_t k = w - x;  // enemy units lost
    static const struct {
      int nDivisor;
      int nBonus;
    } kSteps[] = {{10, -7000}, {9, -5000}, {8, -3000}, {7, -2000}, {6, -1000}};
    // The limits grow from step to step, so the first match is the heaviest penalty. With v = 1000
    // and e = 1 they are 100, 111, 125, 142 and 166: 120 enemy units lost miss the first two and
    // cost 3000. With e = 2 the limits halve and the same losses cost nothing.
    for (const auto& step : kSteps) {
      if (k < static_cast<int64_t>(static_cast<double>(v / step.nDivisor) / e)) {
        d = step.nBonus;
        break;
      }
    }
  }
  if (m_BattleEndConditions.m_dwFlags & BATTLE_END_DELAY_LIMIT) d = 0;
  if (d > INT32_MAX) d = INT32_MAX;

  // Clamping keeps the angle within a quarter turn, where the sine only rises: l runs from about
  // 0.51 at e = 0.1 to 1 at e = 10.
  const double eClamped = std::min(std::max(e, 0.1), 10.0);
  const double l = (std::sin(eClamped / 10.0 * kPi / 2.0) + 1.0) * 0.5;
  // The division records must be in place by now, and the merit is read only after this call.
  results.Finalize(l, static_cast<int>(d));
  const int nM = results.m_nMerit;

  for (CDivision* pDivision : m_listDivisions.m_lstDivisions) {
    CPerson* pGeneral = pDivision ? pDivision->m_pGeneral : nullptr;
    if (!pGeneral) continue;
    if (nM > 0)
      pGeneral->m_tableRatings.AddToBattleRating(nM / 5);
    else if (nM < 0)
      pGeneral->m_tableRatings.AddToBattleRating(nM / 20);
  }

  if (GAME_IsIrda() || nM <= 0) return;
  const int n = m_listDivisions.GetCount(false, 0.0);
  if (n <= 0) return;
  for (CDivision* pDivision : m_listDivisions.m_lstDivisions) {
    CPerson* pGeneral = pDivision ? pDivision->m_pGeneral : nullptr;
    if (!pGeneral) continue;
    // Division 0 gets five percent more: merit 1000 over 4 divisions gives it 262.5, rounded to
    // 263, and the others 250.
    const double dShare = pDivision->m_nDivID == 0 ? nM * 1.05 / n : static_cast<double>(nM) / n;
    pGeneral->m_reward.AddUnitTypeCount(ResultsUnitTypeOfKind(pGeneral->m_nTroopType),
                                        ResultsRound(dShare));
  }
}
