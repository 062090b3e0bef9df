// The reserve divisions of a battle (general slots 12 to 19) meet the other side's reserves
// before the battle: the clash thins both, and decides which reserves come to the field and on
// which frame. Divisions of slots 20 to 24 are on the field from the start.
#include <climits>
#include <cmath>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleSetup.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// A division's arrival word: on the field, or never coming.
constexpr int32_t kPresent = -1;
constexpr int32_t kNeverArrives = -2;
// The general's skill that makes him report on the reserves' fate.
constexpr uint32_t kSkillReportsReserves = 0x4000000;
// A battalion of this type counts twice in a division's values.
constexpr int32_t kDoubleBattalionType = 3;
// A reserve left with at most this share of its units leaves the field.
constexpr double kLeaveShare = 0.3;

int Roll(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

// Combat value: the battalions' combat strength over their units still in the battle; rating:
// the units' levels; a battalion of the double type counts twice.
void DivisionValues(const CDivision& d, double& dCombat, double& dRating) {
  dCombat = 0.0;
  dRating = 0.0;
  for (const CBattalion* b : d.m_BattList.m_lstBattalions) {
    if (!b) continue;
    const int nFactor = b->m_nBattType == kDoubleBattalionType ? 2 : 1;
    dCombat += nFactor * b->GetCombatStrength(false, true);
    int nRating = 0;
    for (const CUnit* u : b->m_UnitList.m_lstUnits)
      if (u && !u->m_bLost) nRating += u->m_nLevel;
    dRating += nFactor * nRating;
  }
}

struct SReserveList {
  std::vector<CDivision*> divisions;
  double dWeight = 0.0;
  int nLeaders = 0;
  bool bLocalNonLeader = false;  // own lists: a non-leader of the local army itself
  bool bLocalLeader = false;     // own lists: a leader of the local army itself
  bool bNonLeader = false;       // enemy lists: any non-leader
  double LeaderFactor() const { return 1.0 + 0.5 * nLeaders; }
};

bool IsLeaderSlot(int nSlot) { return nSlot == 18 || nSlot == 19; }
// Group A: slots 12-14 and the leader 18; group B: 15-17 and the leader 19.
int GroupOf(int nSlot) { return (nSlot <= 14 || nSlot == 18) ? 0 : 1; }
}  // namespace

void CBattleSetup::InitReserveDivisions(int nLocalArmyID, bool bMultiplayer,
                                        CBattleSetupHooks* pHooks) {
  CBattlefield& bf = *m_pBattlefield;
  const bool bBrask = GAME_GetVariant() == EGameVariant::Brask;
  const bool bCastle = bf.IsCastleBattlefield();
  // The base delay D and the extra delay E of the later arrivals.
  const int r = Roll(1, 100);
  static const int kDelays[2][2][5] = {
      {{5000, 1500, 1500, 300, 300}, {4800, 1200, 1200, 480, 480}},   // open field: other, Brask
      {{500, 8000, 1500, 1500, 4000}, {1200, 6000, 2400, 2400, 4800}}  // castle: other, Brask
  };
  const int nBand = r <= 5 ? 0 : r <= 10 ? 1 : r <= 20 ? 2 : r <= 30 ? 3 : 4;
  const int D = kDelays[bCastle ? 1 : 0][bBrask ? 1 : 0][nBand];
  int E = 0;
  if (!bCastle && r > 20 && Roll(1, 100) < 20) E = bBrask ? Roll(1800, 4800) : Roll(2000, 5000);

  const CArmy* pLocal = bf.m_Armies.FindById(nLocalArmyID);
  auto isOwn = [&](const CDivision* d) {
    return d->m_nArmyID == nLocalArmyID || (d->m_pArmy && d->m_pArmy->GetRelation(nLocalArmyID) == 1);
  };
  // Lists: [side 0 own / 1 enemy][group].
  SReserveList lists[2][2];
  CPerson* apReporter[2] = {nullptr, nullptr};
  int anReporterSlot[2] = {-1, -1};
  for (CDivision* d : bf.m_Divisions.m_lstDivisions) {
    const int nSlot = d->m_nDivID;
    const bool bLocalDiv = d->m_nArmyID == nLocalArmyID && pLocal;
    if (bLocalDiv && nSlot >= 12 && d->m_pGeneral &&
        (d->m_pGeneral->m_dwSpecialSkills & kSkillReportsReserves)) {
      const int g = nSlot >= 20 ? 0 : GroupOf(nSlot);
      apReporter[g] = d->m_pGeneral;
      anReporterSlot[g] = nSlot;
    }
    if (nSlot < 12 || nSlot > 19) continue;
    const int nSide = isOwn(d) ? 0 : 1;
    SReserveList& list = lists[nSide][GroupOf(nSlot)];
    list.divisions.push_back(d);
    double dCombat = 0.0;
    double dRating = 0.0;
    DivisionValues(*d, dCombat, dRating);
    if (IsLeaderSlot(nSlot)) {
      list.dWeight += 3.0 * dCombat + 7.0 * dRating;
      ++list.nLeaders;
      if (bLocalDiv) list.bLocalLeader = true;
    } else {
      list.dWeight += 0.9 * dCombat + 0.8 * dRating;
      if (bLocalDiv) list.bLocalNonLeader = true;
      if (nSide == 1) list.bNonLeader = true;
    }
  }

  // Pair 0: own A against enemy B; pair 1: own B against enemy A.
  bool abOwnWins[2] = {false, false};
  double adOwnShare[2] = {0.0, 0.0};
  double adEnemyShare[2] = {0.0, 0.0};
  std::vector<std::pair<CDivision*, double>> attrition;
  for (int p = 0; p < 2; ++p) {
    const SReserveList& own = lists[0][p];
    const SReserveList& enemy = lists[1][1 - p];
    const double P = own.dWeight;
    const double Q = enemy.dWeight;
    if (P + Q <= 0.0) continue;
    adOwnShare[p] = 95.0 * P / (P + Q);
    adEnemyShare[p] = 95.0 * Q / (P + Q);
    if (P > Q)
      abOwnWins[p] = true;
    else if (P == Q)
      abOwnWins[p] = pLocal && (pLocal->m_Player.m_nSlot == 0 || pLocal->GetRelation(0) == 1);
    for (CDivision* d : own.divisions) attrition.emplace_back(d, adEnemyShare[p] / 100.0);
    for (CDivision* d : enemy.divisions) attrition.emplace_back(d, adOwnShare[p] / 100.0);
  }
  // The clash's losses, army by army, each army's divisions in ascending slot order.
  for (const CArmy* a : bf.m_Armies.m_lstArmies) {
    for (int nSlot = 12; nSlot <= 19; ++nSlot) {
      for (auto& [d, dFraction] : attrition) {
        if (d->m_pArmy != a || d->m_nDivID != nSlot) continue;
        for (CBattalion* b : d->m_BattList.m_lstBattalions)
          if (b) b->ApplyCasualties(dFraction, 0.0);
        const int nAll = d->GetUnitCount(false, false, -1);
        if (nAll > 0 && d->GetUnitCount(true, true, -1) <= kLeaveShare * nAll)
          d->m_bWithdrawn = true;
      }
    }
  }

  // Arrival frames.
  int n = 0;
  int anEarliest[2][2] = {{INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}};  // [pair][own, enemy]
  bool bNotice = false;
  for (CDivision* d : bf.m_Divisions.m_lstDivisions) {
    const int nSlot = d->m_nDivID;
    if (nSlot >= 20 && nSlot <= 24) {
      d->m_nArrivalFrame = kPresent;
      continue;
    }
    if (nSlot < 12 || nSlot > 19) continue;
    const bool bOwn = isOwn(d);
    const int g = GroupOf(nSlot);
    const int p = bOwn ? g : 1 - g;  // the pair the division fights in
    const bool bArrives = !IsLeaderSlot(nSlot) && (bOwn ? abOwnWins[p] : !abOwnWins[p]);
    if (!bArrives) {
      d->m_nArrivalFrame = kNeverArrives;
      continue;
    }
    const SReserveList& opposing = bOwn ? lists[1][1 - p] : lists[0][p];
    int v = RoundToInt(opposing.LeaderFactor() * D);
    int s = bMultiplayer ? Roll(-100, 100) : Roll(-250, 250);
    ++n;
    if (n >= 2 && E > 0) v += E;
    if (!bMultiplayer && d->m_nArmyID == nLocalArmyID && pLocal && nSlot == anReporterSlot[g] &&
        apReporter[g]) {
      do {
        s = Roll(-100, 100);
      } while (v + s == kNeverArrives);
      bNotice = true;
    }
    d->m_nArrivalFrame = v + s;
    int& nKept = anEarliest[p][bOwn ? 0 : 1];
    if (d->m_nArrivalFrame < nKept) nKept = d->m_nArrivalFrame + 5;
    if (bNotice && !bMultiplayer && pHooks)
      pHooks->AddPopupMsg(36, d->m_nArrivalFrame, apReporter[g], -1);
  }

  // What the player is told of the clash.
  const int T = bMultiplayer ? Roll(D / 2, 3 * D / 4) : Roll(D / 3, D / 2);
  for (int p = 0; p < 2 && pHooks; ++p) {
    const SReserveList& own = lists[0][p];
    const SReserveList& enemy = lists[1][1 - p];
    if (own.dWeight + enemy.dWeight <= 0.0) continue;
    const double a = adOwnShare[p];
    const double b = adEnemyShare[p];
    int nPopup = -1;
    int nFrame = T;
    if (abOwnWins[p]) {
      if (own.bLocalNonLeader) {
        if (b > 10.0)
          nPopup = p == 0 ? 30 : 25;
        else if (b > 0.0)
          nPopup = p == 0 ? 31 : 24;
        nFrame = anEarliest[p][0];
      } else if (own.bLocalLeader) {
        nPopup = enemy.bNonLeader ? (p == 0 ? 16 : 21) : (p == 0 ? 19 : 20);
      }
    } else if (enemy.bNonLeader) {
      if (a > 5.0)
        nPopup = p == 0 ? 17 : 22;
      else if (own.bLocalNonLeader || own.bLocalLeader)
        nPopup = p == 0 ? 18 : 23;
      nFrame = anEarliest[p][1];
    } else if (own.bLocalNonLeader) {
      nPopup = p == 0 ? 29 : 26;
    } else if (own.bLocalLeader) {
      nPopup = p == 0 ? 19 : 20;
    }
    if (nPopup < 0 || own.divisions.empty()) continue;
    CDivision* pFirst = own.divisions.front();
    pHooks->AddPopupMsg(nPopup, nFrame, pFirst->m_pGeneral, pFirst->m_nDivID);
  }
}
