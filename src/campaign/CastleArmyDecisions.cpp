// The computer's castle-level army decisions: the troops kept at home, whether a land army or a
// fleet can be raised, whether the castle is ready for the nation's castle policy, the military
// plan and the orders of the castle's armies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The least troop goal.
constexpr int kLeastTroopGoal = 768;
}  // namespace

// The goal is 0 in a mode other than 0 or under assignment bit 0x400. Otherwise it starts from a
// tenth or a quarter of the capacity, raised to at least 768, and a capital whose nation has world
// armies stops there. Elsewhere a cautious best general keeps more: with capacity 8000 and no
// policy bit g is 2000, so boldness 60 gives 40 * 2000 / 80 + 768 = 1768 and boldness 20 gives
// 2768.
int CCastle::GetTroopGoal(int nMode) const {
  if ((m_dwWorldArmyMissionAssignedByNation & 0x400) || nMode != 0) return 0;
  const int c = GetResourceCapacity(-2, true);
  int g = static_cast<int>(c * ((m_dwPolicyFlags & 0x10000) ? 0.1 : 0.25));
  g = std::max(g, kLeastTroopGoal);
  if (IsCapital() && m_pNation->m_listWorldArmies.GetCount() > 0) return g;
  const CPerson* pBest = GetBestGeneral();
  const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
  // The boldness formula needs both a best general and a ruler of intelligence above 35; without
  // them, or with flag 1 set, the castle falls back to the bare minimum and g is dropped.
  if (!pBest || !pRuler || pRuler->m_nIntelligence <= 35 || (m_dwFlags & 1)) return kLeastTroopGoal;
  return static_cast<int>((100 - pBest->m_nBoldness) * static_cast<double>(g) / 80 + kLeastTroopGoal);
}

// The share is a discount on the need, not a part of the stock: factor 1.0 gives k = 24, and
// dShare 0.25 lowers that to 18. Holding back more than the stock counts as having none.
bool CCastle::HasSpecialTroopsForComposition(int32_t nCode, double dShare, int nHeldBack) const {
  const int k = RoundToInt(GetCompositionFactor(nCode) * 24);
  return k * (1.0 - dShare) <= std::max(0, m_resource.m_nUnitType8 - nHeldBack);
}

// A castle without a block of type 7 reports progress 0, so it fails the same test as one whose
// block is still being built. No troops are held back for the castle here.
bool CCastle::CanRaiseFleet(int /*nUnused*/) const {
  const double dShare = m_pGovernor ? m_pGovernor->GetAggressionFactor() / 1.5 : 0.25;
  if (GetBlockProgress(7) < 100) return false;
  return HasSpecialTroopsForComposition(m_dwAIDesiredArmyComposition, dShare, 0);
}

// Each kind named by a bit of the code needs its own small minimum, but the total is then taken
// over all six pools, whether named or not. With a composition factor of 1.0 and dShare 0.25 the
// army wants 1440 men; with nKeep 768 the pools must hold at least 2208.
bool CCastle::CanRaiseArmy(int32_t nCode, double dShare, int nKeep) const {
  const CCastleResource& r = m_resource;
  const uint32_t dwCode = static_cast<uint32_t>(nCode);
  if (((dwCode & 0x80000) && r.m_nHeavyInfantry < 10) || ((dwCode & 0x200000) && r.m_nCavalry < 5) ||
      ((dwCode & 0x100000) && r.m_nLightInfantry < 10) || ((dwCode & 0x400000) && r.m_nUnitType6 < 1) ||
      ((dwCode & 0x800000) && r.m_nArchers < 10) || ((dwCode & 0x1000000) && r.m_nRiflemen < 10))
    return false;
  // The sum is made in 64 bits so that large pools cannot overflow it; after nKeep is taken off it
  // may be negative, which simply fails the comparison.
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
  // Under policy bit 0x10000 the stocks are ignored, and troops and armies need far less: at M =
  // 0.5 both must be above 0.225.
  return (m_dwPolicyFlags & 0x10000) && R > 0.15 + 0.15 * M && W > 0.15 + 0.15 * M;
}

namespace {
// Strength ratio thresholds of the military plan.
constexpr double kPlanStrengthRatio = 2.0;
constexpr double kPlanTargetlessRatio = 1.5;
// Threat ratio from which the castle's armies are no longer needed.
constexpr double kArmiesNotNeededRatio = 3.0;
// Governor boldness above which the castle's armies pursue enemies near it.
constexpr int kPursuitBoldness = 50;
// The scripted march: the marching person, nations and the castle it marches on.
constexpr int32_t kMarchCastleID = 5;
constexpr uint8_t kMarchScenarioBit = 0x10;
constexpr uint32_t kMarchArmyBit = 4;

// Own strength around the castle with the lists of range 2 over the enemies; a castle without
// enemies near it is never outnumbered.
double StrengthOverEnemies(const CCastle& c, int nGarrison) {
  // The two lists are read as the last ScanNearbyArmies left them, so the caller must scan with
  // range 2 first.
  const int64_t nEnemy = c.m_listNearbyArmiesA.GetTotalStrength(true, true);
  const int64_t nOwn = nGarrison + int64_t{c.m_listNearbyArmiesB.GetTotalStrength(true, true)};
  // The infinite ratio passes any "greater than" test without dividing by zero. With neither
  // enemies nor own strength the result is 0.0 and fails such a test.
  if (nEnemy == 0) return nOwn > 0 ? HUGE_VAL : 0.0;
  return static_cast<double>(nOwn) / static_cast<double>(nEnemy);
}
}  // namespace

// The threat ratio is tested first, so a threatened castle returns without planning. PlanMilitary
// can rescan the nearby armies, which is why this query is not const.
bool CCastle::IsSecure() { return m_dThreatRatio >= 1.5 && !PlanMilitary(true, false); }

// The answer is whether an army should be raised now. Without a target only the defence near the
// castle counts; with one, the castle's flags pick between the supply and cavalry tests of flag 1
// and the troop goal rule, and both end in CanRaiseArmy.
bool CCastle::PlanMilitary(bool bWithGoal, bool bNationArmy) {
  const int G = GetGarrisonSoldiers(0);
  if (m_nTargetCastleID <= 0) {
    ScanNearbyArmies(3);
    if (m_listNearbyArmiesA.GetCount() == 0) return false;
    bool bRaise;
    if (m_dThreatRatio > kPlanStrengthRatio) {
      // The garrison alone must be more than twice the enemy strength: against 1000 it needs at
      // least 2001 soldiers.
      bRaise = G > kPlanStrengthRatio * m_listNearbyArmiesA.GetTotalStrength(true, true);
    } else {
      // At a lower threat ratio the lists are scanned again with range 2, and own armies count
      // beside the garrison. The garrison must still pass its own test on the new list.
      ScanNearbyArmies(2);
      if (!(StrengthOverEnemies(*this, G) > kPlanStrengthRatio)) return false;
      bRaise = G > kPlanStrengthRatio * m_listNearbyArmiesA.GetTotalStrength(true, true);
    }
    // A castle without target sends its armies home from the threat ratio at which they are no
    // longer needed: an army raised there would be broken up in the same cycle.
    return bRaise && GetThreatRatio(3, nullptr, nullptr, nullptr) < kArmiesNotNeededRatio;
  }
  // t is the cavalry fill ratio asked for in the flag 1 branch. Bit 4 is tested before 2 and 2
  // before 1, so flags 4 and 1 together ask for 0.7, while 2 and 1 together ask for nothing.
  double t = 0.5;
  if (m_dwFlags & 4)
    t = 0.7;
  else if (m_dwFlags & 2)
    t = 0.0;
  else if (m_dwFlags & 1)
    t = 0.3;
  // The target ID is set but no such castle is in the campaign. The plan then goes on only if the
  // castle is at most 1.5 times as strong as the enemies near it.
  if ((m_dwFlags & 4) && m_pCampaignData && !m_pCampaignData->m_castleList.FindByID(m_nTargetCastleID)) {
    ScanNearbyArmies(2);
    if (StrengthOverEnemies(*this, G) > kPlanTargetlessRatio) return false;
  }
  const CPerson* pLeader = bNationArmy && m_pNation ? m_pNation->GetPersonInCharge(true) : GetBestGeneral();
  double dShare = pLeader ? pLeader->GetAggressionFactor() / 1.5 : 0.25;
  const double Lf = GetFillRatio(1, false, true);
  const double Cf = GetFillRatio(2, false, true);
  const double Sf = GetFillRatio(5, false, true);
  const int b = GetBaseProduction(5);
  // P is the production of resource 5 with the governor's skill added. It limits what may already
  // have been drawn this turn: half of it under flag 1, a fifth otherwise, so 500 or 200 at P =
  // 1000.
  const int P = RoundToInt(b + b * GetPersonSkillFactor(m_pGovernor, 5));
  const CCastleResource& r = m_resource;
  if (m_dwFlags & 1) {
    if (r.m_nSuppliesDrawnThisTurn > P / 2) return false;
    const int C5 = GetResourceCapacity(5, true);
    const int nArmies = m_listArmies.GetCount();
    // The smaller the capacity, the fuller the store must be and the fewer armies may exist: 80%
    // and none below 1000, 50% and one below 2000, 30% and two below 3000. From 3000 on there is
    // no such limit.
    if (C5 < 1000 && (Sf < 0.8 || nArmies > 0)) return false;
    if (C5 < 2000 && (Sf < 0.5 || nArmies > 1)) return false;
    if (C5 < 3000 && (Sf < 0.3 || nArmies > 2)) return false;
    // A low fill ratio is excused by enough cavalry in absolute numbers, so a castle with a large
    // capacity is not blocked by its percentage alone.
    if (Cf < t && r.m_nCavalry < 120) return false;
    if (Lf < 0.5 && r.m_nCavalry < 240) return false;
    return CanRaiseArmy(m_dwAIDesiredArmyComposition, dShare, 0);
  }
  if (r.m_nSuppliesDrawnThisTurn > P / 5) return false;
  int nKeep = bWithGoal ? GetTroopGoal(0) : 0;
  const int n = GetSupplyNeed();
  if (IsCapital() && m_pNation && bWithGoal && !bNationArmy) {
    if (const CPerson* pRuler = m_pNation->GetRuler(false)) {
      // A boldness of 0 or less takes the upper limit directly, which avoids a division by zero.
      const float q = pRuler->m_nBoldness > 0 ? std::clamp(75.0f / static_cast<float>(pRuler->m_nBoldness), 0.25f, 1.75f)
                                              : 1.75f;
      nKeep *= RoundFloatToInt(q);
    }
  }
  // This takes back the division by 1.5 above, so the leader's full aggression factor counts here;
  // the default 0.25 becomes 0.375.
  dShare *= 1.5;
  // Castles assigned by the nation replace the leader's share by one that shrinks with their land
  // armies: 0.75 with none, 0.5 with two, 0.25 with eight. Each further army therefore has to be
  // larger. A capital of a nation with five or more castles keeps the leader's share.
  if ((m_dwWorldArmyMissionAssignedByNation & 0x400) && !(IsCapital() && m_pNation->m_castleList.GetCount() >= 5))
    dShare = 3.0 / (m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND) + 4);
  if (r.m_nSupplies < n) return false;
  return CanRaiseArmy(m_dwAIDesiredArmyComposition, dShare, nKeep);
}

// The mission is passed on before any army decides its move. Pursuit of a near enemy comes before
// the target castle, and only a castle without a target sends armies home or breaks them up.
void CCastle::DirectArmies(int /*nUnused*/) {
  PassMissionToArmies();
  CCampaignData* c = m_pCampaignData;
  CCastle* pTarget = c && m_nTargetCastleID > 0 ? c->m_castleList.FindByID(m_nTargetCastleID) : nullptr;
  CWorldArmy* pMarching = nullptr;
  if (c && (GAME_GetVariant() == EGameVariant::Irda || GAME_GetVariant() == EGameVariant::Brask))
    pMarching = c->m_worldArmyList.FindByPersonID(CampaignIds::kQuelmLord);
  std::vector<int32_t> disband;
  // The loop runs over a copy because orders given to one army may change the castle's list; the
  // Contains test then skips an army that has left it.
  const std::vector<CWorldArmy*> armies(m_listArmies.m_lstArmies.begin(), m_listArmies.m_lstArmies.end());
  for (CWorldArmy* pArmy : armies) {
    if (!pArmy || !pArmy->m_bComputerControlled || !m_listArmies.Contains(pArmy)) continue;
    if (pMarching && c->m_personList.FindById(CampaignIds::kQuelmLord)) {
      pMarching->m_dwOrderFlags |= kMarchArmyBit;
      const CNation* pN10 = c->m_nationList.GetNationByID(CampaignIds::kQuelm);
      const CNation* pN9 = c->m_nationList.GetNationByID(CampaignIds::kVarek);
      const CCastle* p5 = c->m_castleList.FindByID(kMarchCastleID);
      if (pN10 && pN9 && p5 && p5->m_pNation && p5->m_pNation != pN10 && (c->m_bMarkerA & kMarchScenarioBit) &&
          pArmy->GetNation() == pN10 && (pArmy->m_dwOrderFlags & kMarchArmyBit)) {
        const CCastle* pCapital9 = pN9->GetCapital();
        // The march goes to castle 5, unless the player leads nation kVarek and that nation has a
        // capital, which then becomes the goal.
        const CCastle* pGoal =
            c->m_nPlayerNationID == CampaignIds::kVarek && pCapital9 ? pCapital9 : p5;
        pArmy->MarchTo(pGoal->m_ptPosition, pGoal);
      }
    }
    if (m_pGovernor && m_pGovernor->m_nBoldness > kPursuitBoldness && m_listNearbyArmiesA.GetCount() > 0) {
      CWorldArmy* e = m_listNearbyArmiesA.FindNearestTo(*pArmy, 1, WORLD_ARMY_TYPE_LAND);
      // The list may hold enemies but no land army to pursue; the army then keeps the orders it
      // has.
      if (!e) continue;
      pArmy->m_nTargetArmyID = e->m_nID;
      // Clearing the castle target leaves the enemy army as the only target.
      pArmy->m_nTargetCastleID = -1;
      e->GetLocation(pArmy->m_ptGoal, true);
      pArmy->m_ptTarget = pArmy->m_ptGoal;
      continue;
    }
    if (pTarget) {
      pArmy->DecideMove();
      continue;
    }
    if (GetThreatRatio(3, nullptr, nullptr, nullptr) < kArmiesNotNeededRatio) {
      pArmy->DecideMove();
    } else if (pArmy->m_bRaisedThisCycle) {
      // Raised this cycle under the castle's orders of the cycle before: the nation's new orders
      // no longer need it, yet an army is not raised and broken up in one cycle. It stands until
      // the next cycle's orders.
      continue;
    } else if (pArmy->IsNearCastle(this, 1)) {
      disband.push_back(pArmy->m_nID);
    } else {
      pArmy->ReturnToBase();
    }
  }
  // Disbanding waits for the end of the loop and goes by ID, so an army that is gone by then is
  // skipped.
  for (int32_t nID : disband)
    if (CWorldArmy* pArmy = m_listArmies.FindByID(nID)) pArmy->Disband(0.0, false, 9, false);
}

namespace {
// One troop kind of the distribution: the castle's pool, the person's counter and its maximum.
struct STroopKind {
  // The member pointers let the same loops serve all three kinds; pool and counter of an entry
  // must belong to the same kind.
  int32_t CCastleResource::*pPool;
  int32_t CPerson::*pCounter;
  int nMaximum;
};

// Below a rating of 500 the person gets the share of the one before in the sweep, so the result
// depends on the sort order.
double CommandShare(const CPerson& p, double dLast) {
  if (p.m_nCommandRating >= 1000) return 0.9;
  if (p.m_nCommandRating >= 700) return 0.7;
  if (p.m_nCommandRating >= 500) return 0.5;
  return dLast;
}
}  // namespace

// A list passed in is used without the filter applied to the castle's own persons. Troops move
// from the castle's pools to the persons' counters: first by merit, then by command rating, then
// whatever is left.
void CCastle::DistributeTroops(const CPersonList* pList) {
  CPersonList L;
  if (pList) {
    L.Assign(pList);
  } else {
    for (CPerson* p : m_personList.m_lstPersons)
      if (p && p->IsLivingAdult() && p->m_nBusyTurns == 0 && p->m_nLoyalty >= 0 && !p->HasNoPost() &&
          p->m_dwJobFlag != PERSON_JOB_NINJA)
        L.AddTail(p);
  }
  CCastleResource& r = m_resource;
  r.m_nCavalry = std::max(0, r.m_nCavalry);
  r.m_nRiflemen = std::max(0, r.m_nRiflemen);
  r.m_nLightInfantry = std::max(0, r.m_nLightInfantry);
  int d = 1;
  // This variant divides merit by 3, so a merit of 2400 counts as 800 and earns 2% instead of 4%.
  if (GAME_GetVariant() == EGameVariant::Brask) {
    if (CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr) pRuler->m_nCommandRating = 2000;
    d = 3;
  }
  const STroopKind kinds[3] = {{&CCastleResource::m_nCavalry, &CPerson::m_nCavalryLimit, GetMaxTroopsOfUnitType(2)},
                               {&CCastleResource::m_nRiflemen, &CPerson::m_nRiflemanLimit, GetMaxTroopsOfUnitType(3)},
                               {&CCastleResource::m_nLightInfantry, &CPerson::m_nTroopCount, GetMaxTroopsOfUnitType(0)}};
  double s = 0.02;
  L.SortByCombinedMeritDescending();
  // First pass: a share of each pool by merit, with a least amount for the better persons.
  for (CPerson* p : L.m_lstPersons) {
    if (!p) continue;
    p->m_nRiflemanLimit = std::max(0, p->m_nRiflemanLimit);
    p->m_nSpareTroopCounter = std::max(0, p->m_nSpareTroopCounter);
    const int nMerit = p->GetCombinedMerit() / d;
    int nLeastC = 0, nLeastL = 1;
    if (nMerit >= 2000) {
      s = 0.04, nLeastC = 2, nLeastL = 20;
    } else if (nMerit >= 1000) {
      s = 0.03, nLeastC = 1, nLeastL = 3;
    } else if (nMerit >= 700) {
      s = 0.02, nLeastL = 2;
    } else {
      s = 0.01;
    }
    const int anLeast[3] = {nLeastC, 0, nLeastL};
    int anAmount[3];
    for (int k = 0; k < 3; ++k)
      anAmount[k] = std::max(anLeast[k], static_cast<int>(r.*kinds[k].pPool * s));
    for (int k = 0; k < 3; ++k) {
      int32_t& pool = r.*kinds[k].pPool;
      int32_t& counter = p->*kinds[k].pCounter;
      int x = std::min(anAmount[k], pool);
      // A counter already above its maximum makes x negative, and the surplus returns to the pool:
      // counter 130 with maximum 100 gives x = -30.
      if (counter + x >= kinds[k].nMaximum) x = kinds[k].nMaximum - counter;
      counter += x;
      pool -= x;
      if (pool < 0) {
        counter += pool;
        pool = 0;
      }
    }
    if (r.m_nCavalry == 0 && r.m_nRiflemen == 0 && r.m_nLightInfantry == 0) break;
  }
  const int nCount = L.GetCount();
  auto sortFor = [&L](int k) {
    if (k == 0)
      L.SortByTroopValueDescending(2);
    else if (k == 1)
      L.SortByTroopValueDescending(3);
    else
      L.SortByTroopCountDescending();
  };
  // Sweeps by command rating, then sweeps that hand out what is left; each kind in turn.
  for (int k = 0; k < 3; ++k) {
    sortFor(k);
    int32_t& pool = r.*kinds[k].pPool;
    const int m = kinds[k].nMaximum;
    int nFull = 0;
    // With a pool of 100 and ratings 1000, 700 and 100, the first person takes 91, the second 7 of
    // the remaining 9, and the third, inheriting 0.7, the last 2. The added 1 makes a small pool
    // run out instead of rounding to nothing.
    while (pool > 0) {
      nFull = 0;
      for (CPerson* p : L.m_lstPersons) {
        if (!p) continue;
        int32_t& counter = p->*kinds[k].pCounter;
        // Cavalry has no early skip: a full person takes 0 below and still counts as full, but
        // sets the share for those who follow.
        if (k > 0 && counter >= m) {
          ++nFull;
          continue;
        }
        s = CommandShare(*p, s);
        // Never a negative share: a counter already beyond its maximum takes nothing.
        int x = std::min(static_cast<int>(pool * s) + 1, static_cast<int>(pool));
        if (counter + x >= m) {
          x = std::max(0, m - counter);
          ++nFull;
        }
        counter += x;
        pool = std::max(0, pool - x);
        if (pool == 0) break;
      }
      // Without this the loop would not end once everyone is full and troops remain. An empty list
      // also stops here after one sweep.
      if (nFull >= nCount) break;
    }
  }
  for (int k = 0; k < 3; ++k) {
    sortFor(k);
    int32_t& pool = r.*kinds[k].pPool;
    const int m = kinds[k].nMaximum;
    while (pool > 0) {
      int nFull = 0;
      for (CPerson* p : L.m_lstPersons) {
        if (!p) continue;
        int32_t& counter = p->*kinds[k].pCounter;
        const int32_t nPassTest = k == 0 ? p->m_nRiflemanLimit : counter;
        if (nPassTest >= m) {
          ++nFull;
          continue;
        }
        // Each person now takes all that is left up to the maximum, so those first in the sort
        // order fill up first.
        int x = pool;
        if (counter + x >= m) {
          x = std::max(0, m - counter);
          ++nFull;
        }
        counter += x;
        pool = std::max(0, pool - x);
        if (pool == 0) break;
      }
      if (nFull >= nCount) break;
    }
  }
}
