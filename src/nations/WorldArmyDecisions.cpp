// The computer's move decisions for one world army: attack a castle, chase an enemy army, defend
// or relieve an own castle, quell unrest, fall back to a safe territory or castle, fortify or
// return home. The decisions only set the army's orders; the campaign screen carries them out.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"

namespace {
// Move-cost units of one turn of travel.
constexpr int kMoveTurnCost = 900;
// Relationship flags: at war, military ally, the own nation.
constexpr int kMoveAtWar = 1;
constexpr int kMoveAlly = 16;
constexpr int kMoveOwn = 32;
// The flags are separate bits, so the sum 16 + 32 = 48 works as a mask that matches either
// relation.
constexpr int kMoveOwnOrAlly = kMoveAlly + kMoveOwn;
constexpr int kMoveAtWarOrOwn = kMoveAtWar + kMoveOwn;
// Order bits: marching on an order; bits that hold a running order.
constexpr uint32_t kMoveOrderMarch = 2;
constexpr uint32_t kMoveOrderHoldA = 0x100;
// 0x82 contains the march bit 2, so an order given through a setter that marks the march is held
// by DecideMove while its turns run.
constexpr uint32_t kMoveOrderHoldB = 0x82;
// Territory kinds.
constexpr uint32_t kMoveTerritoryKindA = 2;
constexpr uint32_t kMoveTerritoryKindNear = 4;
constexpr uint32_t kMoveTerritoryKindOwn = 8;

// The line handed to the random stream is that of this helper, so draws from different callers
// carry the same source position.
int MoveDraw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

// Widened before subtracting: coordinates may reach 1,000,000 either way, so a squared difference
// can be 4,000,000,000,000, far beyond 32 bits.
int64_t MoveDistance2(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = int64_t{a.m_nX} - b.m_nX, dy = int64_t{a.m_nY} - b.m_nY;
  return dx * dx + dy * dy;
}

// Straight distance in pixels to the nearest whole number: offsets 3 and 4 give 5, offsets 1 and 1
// give 1.
int MoveRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  return static_cast<int>(std::lround(std::sqrt(static_cast<double>(MoveDistance2(a, b)))));
}

// A missing nation on either side counts as unrelated, so a castle without an owner drops out of a
// search instead of being dereferenced.
bool MoveIsRelated(const CNation* pFrom, const CNation* pOther, int nMask) {
  return pFrom && pOther && (pFrom->GetRelationshipFlag(pOther) & nMask) != 0;
}

// The travel cost between two points, read from the castle's move-cost table (any castle of the
// campaign serves: the table belongs to the city under the first point).
int MoveTravelCost(const CCastle* pAny, const CPoint2i& a, const CPoint2i& b) {
  // Without a castle there is no cost table to ask, and the pixel distance stands in for the cost;
  // callers compare it with the same limits.
  if (!pAny) return MoveRoundedDistance(a, b);
  return pAny->GetTravelCostBetween(a, b);
}

// Own (own nation) and hostile (at war) strength of the armies of the type within the cost of the
// point, other than the ones left out.
void MoveAddStrengthAround(const CWorldArmy& army, const CPoint2i& pt, const CWorldArmy* pSkip, int64_t& own,
                       int64_t& hostile) {
  // Adds to the two sums without clearing them. The caller seeds them with the strengths it has
  // already counted, and they keep those seeds when the campaign or the nation is missing.
  const CCampaignData* c = army.m_pCampaignData;
  const CNation* pNation = army.GetNation();
  if (!c || !pNation) return;
  for (CWorldArmy* p : c->m_worldArmyList.m_lstArmies) {
    // The deciding army and pSkip are left out because the caller has put their strength in the
    // seeds; counting them here would double them. Fleets and land armies do not count for each
    // other.
    if (!p || p == &army || p == pSkip || p->m_nType != army.m_nType) continue;
    // An ally's bit is not in the mask tested below, so allied armies weigh on neither side.
    const int nFlag = pNation->GetRelationshipFlag(p->GetNation());
    if (!(nFlag & kMoveAtWarOrOwn) || MoveTravelCost(army.m_pBaseCastle, pt, p->m_ptLocation) > kMoveTurnCost) continue;
    ((nFlag & kMoveOwn) ? own : hostile) += p->GetStrength(true, true);
  }
}

// Own strength over hostile strength of the land armies within range x 900 of the territory.
double MoveTerritoryThreatRatio(const CTerritory& t, const CWorldArmy& army, int nRange) {
  // The deciding army is not left out here: when it stands within the range, its own strength
  // counts towards the territory's safety.
  const CCampaignData* c = army.m_pCampaignData;
  const CNation* pNation = army.GetNation();
  int64_t own = 0, hostile = 0;
  if (c && pNation)
    for (CWorldArmy* p : c->m_worldArmyList.m_lstArmies) {
      if (!p || p->m_nType != WORLD_ARMY_TYPE_LAND) continue;
      // The range is in turns of travel: a range of 2 admits armies up to a cost of 1800 from the
      // territory.
      if (MoveTravelCost(army.m_pBaseCastle, t.m_ptLocation, p->m_ptLocation) > nRange * kMoveTurnCost) continue;
      const int nFlag = pNation->GetRelationshipFlag(p->GetNation());
      if (nFlag & kMoveOwn) own += p->GetStrength(true, true);
      if (nFlag & kMoveAtWar) hostile += p->GetStrength(true, true);
    }
  // A positive own strength against none exceeds every bound; none against none fails each test.
  if (hostile == 0) return own > 0 ? HUGE_VAL : NAN;
  // Both sums are 64-bit and converted before dividing, so 300 against 400 gives 0.75 rather than
  // 0. A zero divisor was dealt with above.
  return static_cast<double>(own) / static_cast<double>(hostile);
}

// The castle of the list (non-special) with the smallest move cost to the point; null when none.
CCastle* MoveCheapestCastle(const std::vector<CCastle*>& castles, const CPoint2i& pt) {
  // Equal costs keep the castle that comes first in the list, because a later one must be strictly
  // cheaper.
  CCastle* pBest = nullptr;
  int nBest = 0;
  for (CCastle* p : castles) {
    if (!p || p->IsSpecialCastle()) continue;
    const int n = p->GetTravelCostTo(pt);
    if (!pBest || n < nBest) {
      pBest = p;
      nBest = n;
    }
  }
  return pBest;
}

// The nation's castles in unrest that no army is aiming at.
std::vector<CCastle*> MoveUnrestWithoutHelp(const CNation& nation) {
  // Help is measured by the strength of the armies in the castle's m_listNearbyArmiesB.
  // SetDestination enters an army there, so once one with any strength sets out, the next army to
  // ask no longer sees this castle.
  std::vector<CCastle*> out;
  for (CCastle* p : nation.m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->m_bRevolt && p->m_listNearbyArmiesB.GetTotalStrength(true, true) == 0)
      out.push_back(p);
  return out;
}

// An army without a commander counts as leadership 0, which keeps it below each leadership bound
// used in this unit.
int MoveCommanderLeadership(const CPerson* p) { return p ? p->GetLeadership(true, false) : 0; }

}  // namespace

// ---- Order setters ----

void CWorldArmy::SetDestination(const CPoint2i& pt, CCastle* pCastle) {
  // Goal and target are set together. With a null castle nothing else changes: the target ids and
  // the castles' lists keep what an earlier order left there.
  m_ptGoal = m_ptTarget = pt;
  if (!pCastle) return;
  // Being in this list is what makes the army visible as help or as an attacker to the candidate
  // and unrest searches of other armies.
  pCastle->m_listNearbyArmiesB.AddHead(this);
  m_nTargetCastleID = pCastle->m_nID;
  // A castle target and an army target exclude each other, so setting one clears the other to -1.
  m_nTargetArmyID = -1;
  const CNation* pNation = GetNation();
  // The army joins the list of hostile armies closing in when its nation is at war with the
  // castle's, it is not listed yet, and it is at most two turns (cost 1800) away.
  if (pNation && pNation->IsAtWarWith(pCastle->m_pNation) && !pCastle->m_listNearbyArmiesA.Contains(this) &&
      pCastle->GetTravelCostTo(m_ptLocation) <= 2 * kMoveTurnCost)
    pCastle->m_listNearbyArmiesA.AddHead(this);
}

// Sets the same points and target ids as SetDestination but leaves the castle's lists alone, so
// the castle does not count this army as on its way.
void CWorldArmy::MarchTo(const CPoint2i& pt, const CCastle* pCastle) {
  m_ptGoal = m_ptTarget = pt;
  if (!pCastle) return;
  m_nTargetCastleID = pCastle->m_nID;
  m_nTargetArmyID = -1;
}

bool CWorldArmy::ReturnToBase() {
  // Breaking camp uses up the decision: no march is ordered in this call, and false tells the
  // caller so.
  if (Unfortify()) return false;
  m_dwOrderFlags |= kMoveOrderMarch;
  if (m_pCampaignData) m_nOrderTurns = m_pCampaignData->GetRandomInt(0, 4);
  if (m_pBaseCastle) MarchTo(m_pBaseCastle->m_ptPosition, m_pBaseCastle);
  return true;
}

// Differs from ReturnToBase in going through SetDestination, so the base castle lists the army as
// coming and counts its strength as help.
bool CWorldArmy::ReturnHome() {
  // False means that only the camp was broken; callers that pass this result on then report that
  // no order was given.
  if (Unfortify()) return false;
  m_dwOrderFlags |= kMoveOrderMarch;
  if (m_pCampaignData) m_nOrderTurns = m_pCampaignData->GetRandomInt(0, 4);
  if (m_pBaseCastle) SetDestination(m_pBaseCastle->m_ptPosition, m_pBaseCastle);
  return true;
}

// Unlike the homeward setters it does not set the march bit. Whether DecideMove holds the army to
// the wait of 3 to 5 turns depends on the order bits already set.
bool CWorldArmy::GoToCastle(CCastle* pCastle) {
  if (!pCastle || Unfortify()) return false;
  SetDestination(pCastle->m_ptPosition, pCastle);
  if (m_pCampaignData) m_nOrderTurns = m_pCampaignData->GetRandomInt(3, 5);
  return true;
}

// Does not break camp itself and passes no castle, so target ids of an earlier order stay in
// place.
bool CWorldArmy::MoveToTerritory(const CTerritory* pTerritory) {
  if (!pTerritory) return false;
  SetDestination(pTerritory->m_ptLocation, nullptr);
  m_dwOrderFlags |= kMoveOrderMarch;
  // Swaps mission bit 4 for bit 8 and keeps the rest: 6 becomes 10. MoveRangeOfMission looks at
  // bit 2 first, so bit 8 gives the wide range of 5000 turns only when bit 2 is clear.
  m_dwMissionFlags = (m_dwMissionFlags & ~4u) | 8u;
  if (m_pCampaignData) m_nOrderTurns = m_pCampaignData->GetRandomInt(0, 4);
  return true;
}

// ---- Figures ----

int CWorldArmy::GetSupplyUse(bool bStationary) const {
  // An army without a base castle borrows the culture of the campaign's first castle; with no
  // castle at all the culture is 0.
  const CCastle* pCastle = m_pBaseCastle;
  if (!pCastle && m_pCampaignData && !m_pCampaignData->m_castleList.m_lstCastles.empty())
    pCastle = m_pCampaignData->m_castleList.m_lstCastles.front();
  const int nCulture = pCastle ? pCastle->GetCulture() : 0;
  // Summed in 64 bits, and a negative troop count is taken as 0, so it cannot lower the use of the
  // others.
  int64_t nSum = 0;
  for (const CPerson* p : m_listPersons.m_lstPersons)
    if (p) nSum += int64_t{std::max(0, p->m_nTroopCount)} * GetUnitTypeFactorByKind(p->m_nTroopType, nCulture);
  // The reliefs apply to the figure on the move alone. GetSupplyDays asks for the stationary
  // figure and so gets the full use even for an army in camp.
  if (!bStationary) {
    if (GetNearbyOwnCastle(1) || GetNearbyOwnTerritory(0))
      nSum = 0;
    else if (m_bFortified)
      nSum /= 4;
  }
  // Cultures other than 7, 8 and 9 keep the factor 1.
  double dCulture = 1.0;
  if (nCulture == 7) dCulture = 0.05;
  if (nCulture == 8) dCulture = 0.25;
  if (nCulture == 9) dCulture = 1.15;
  // Dividing by the cost of unit kind 0 makes the result relative to that kind. With factor 1,
  // 1600 soldiers of kind 0 use 1600 * 9 / 80 = 180 supplies a turn, or 45 in camp on the move.
  // The minimum of 1 guards the division.
  const int nUnit = std::max(1, GetUnitTypeFactorByKind(0, nCulture));
  // The lower bound of 1 holds even when the sum was set to 0 beside an own castle, and
  // GetSupplyDays relies on it as its divisor.
  return std::max(1, RoundToInt(dCulture * static_cast<double>(nSum) * 9.0 / (nUnit * 80)));
}

double CWorldArmy::GetSupplyDays() const {
  // With a use of 90 a turn, 450 supplies last 5 turns, while 900 would last 10 and are capped at
  // 6.
  return std::min(6.0, static_cast<double>(m_nSupplies) / GetSupplyUse(true));
}

// ---- The decision ----

void CWorldArmy::DecideMove() {
  // Cleared before any early return, so a reserve from an earlier decision does not outlive it.
  m_dMoveReserve = 0.0;
  CCastle* pBase = m_pBaseCastle;
  CNation* pNation = pBase ? pBase->m_pNation : nullptr;
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  const CPerson* pCommander = GetCommander();
  // Without a nation, capital, commander or campaign the army keeps whatever orders it has; only
  // the reserve has been reset.
  if (!pNation || !pCapital || !pCommander || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;

  // A fleet decides afresh at each call, without regard to order turns, morale or mission flags.
  if (m_nType == WORLD_ARMY_TYPE_FLEET) {
    CWorldArmyList& all = c.m_worldArmyList;
    CWorldArmyList coast;
    all.CollectAtCoast(coast);
    // The searches run in order of preference and stop at the first hit: enemy fleets anywhere,
    // then land armies at the coast, first enemy, then own, then allied.
    CWorldArmy* pTarget = all.FindNearestTo(*this, kMoveAtWar, WORLD_ARMY_TYPE_FLEET);
    if (!pTarget) pTarget = coast.FindNearestTo(*this, kMoveAtWar, WORLD_ARMY_TYPE_LAND);
    if (!pTarget) pTarget = coast.FindNearestTo(*this, kMoveOwn, WORLD_ARMY_TYPE_LAND);
    if (!pTarget) pTarget = coast.FindNearestTo(*this, kMoveAlly, WORLD_ARMY_TYPE_LAND);
    if (pTarget) {
      m_nTargetArmyID = pTarget->m_nID;
      m_nTargetCastleID = -1;
      m_ptGoal = m_ptTarget = pTarget->m_ptLocation;
    } else {
      // Nothing to follow: the fleet heads for its base castle's point. The target ids are not
      // touched on this path.
      m_ptGoal = m_ptTarget = pBase->m_ptPosition;
    }
    return;
  }
  if (m_nType != WORLD_ARMY_TYPE_LAND) return;

  // Comes before the check of the running order, so an enemy close enough to be engaged can
  // interrupt a march that would otherwise be held.
  if (ConsiderEngagement(c.m_castleList, kMoveTurnCost, false, false)) return;
  // With a wait of 2 and a hold bit set, two calls count down to 1 and 0 and return; the third
  // clears the order bits and decides anew. Without a hold bit the count still falls, but the army
  // goes on to decide.
  if (m_nOrderTurns > 0) {
    --m_nOrderTurns;
    if ((m_dwOrderFlags & kMoveOrderHoldA) || (m_dwOrderFlags & kMoveOrderHoldB)) return;
  } else {
    m_dwOrderFlags = 0;
  }
  const double dRatio = GetStrengthRatio();
  const double dAggression = pCommander->GetAggressionFactor();
  const bool bRuler = pCommander == pNation->GetRuler(false);
  // Three grounds for falling back: a ruler below half strength, a very able leader below 0.3, or
  // morale under a bound that aggression lowers. The bound is 35 at aggression 0, 25 at 0.5 and 15
  // at 1.
  if ((bRuler && dRatio < 0.5) || (MoveCommanderLeadership(pCommander) > 85 && dRatio < 0.3) ||
      35.0 - 20.0 * dAggression > m_nMorale) {
    // ConsiderRetreat applies its own tests and may decline; the army then goes home anyway, so
    // this branch ends in a withdrawal or in broken camp.
    if (!ConsiderRetreat()) ReturnHome();
    return;
  }
  // In about one decision in ten the defence of castles is passed over and the army goes straight
  // to its move rule.
  if (MoveDraw(1, 100) > 10) {
    // Turns of travel to the base, rounded up past each full turn and capped at 2: a cost of 500
    // gives 1, and 900 or 5000 gives 2. A castle further off than 1800 therefore gets no help
    // through this call.
    const int nRange = std::min(pBase->GetTravelCostTo(m_ptLocation) / kMoveTurnCost + 1, 2);
    if (ConsiderDefendingCastle(pBase, nRange, 1.0)) return;
    // Skipped when the capital is the base, which has just been weighed.
    if (pCapital != pBase) {
      const int nCapitalRange = std::min(pCapital->GetTravelCostTo(m_ptLocation) / kMoveTurnCost + 1, 2);
      if (ConsiderDefendingCastle(pCapital, nCapitalRange, 1.0)) return;
    }
    if (ConsiderDefendingAllies(c.m_castleList, 2, 0.85)) return;
  }
  // nLimit is a percentage: a draw above it makes the army hold back movement points, so a higher
  // limit means a reserve less often. dFactor scales the size of that reserve.
  struct SRule {
    int nLimit;
    double dFactor;
    int nRule;  // 0 attack, 1 general, 2 defensive, 3 patrol
  };
  // The fallback when no test below matches. The tests run from the mission flag through the
  // national army to the base castle's flags, and the first match wins.
  SRule rule{50, 0.2, 1};
  if (m_dwMissionFlags & 0x400)
    rule = {90, 0.15, 0};
  else if (m_bNationalArmy)
    rule = {75, 0.15, 1};
  else if (pBase->m_dwFlags & 1)
    rule = {85, 0.15, 0};
  else if (pBase->m_dwFlags & 2)
    rule = {25, 0.25, 2};
  else if (pBase->m_dwFlags & 4)
    rule = {25, 0.25, 3};
  // At aggression 0.5, 15 points a turn and factor 0.2 the reserve is 0.5 * 15 * 0.2 = 1.5 points.
  // Full aggression keeps none.
  if (MoveDraw(1, 100) > rule.nLimit) m_dMoveReserve = (1.0 - dAggression) * m_dMovePointsPerTurn * rule.dFactor;
  switch (rule.nRule) {
    case 0: DecideAttackMove(); break;
    case 2: DecideDefensiveMove(); break;
    case 3: DecidePatrolMove(); break;
    default: DecideGeneralMove(); break;
  }
}

// Weighs the nearest known enemy army against the nearest enemy castle. True means that the
// decision is used up, which includes having only broken camp, fortified or turned to a territory;
// false lets the caller try its next rule.
bool CWorldArmy::ConsiderEngagement(const CCastleList& castles, int nMaxCost, bool bAlwaysCompare, bool bCastlesOnly) {
  if (castles.m_lstCastles.empty()) return false;
  CNation* pNation = GetNation();
  if (!pNation) return false;
  const CPerson* pCommander = GetCommander();
  const int nLeadership = MoveCommanderLeadership(pCommander);
  const bool bRuler = pCommander && pCommander == pNation->GetRuler(false);

  // The nearest enemy land army that a castle of the list reaches, from the nation's picture.
  CWorldArmy* pEnemy = nullptr;
  int nArmyCost = INT_MAX;
  const std::vector<CWorldArmy*> known(pNation->m_intelligence.m_listAllArmies.m_lstArmies.begin(),
                                       pNation->m_intelligence.m_listAllArmies.m_lstArmies.end());
  for (CWorldArmy* p : known) {
    if (!p || p == this || p->m_nType != WORLD_ARMY_TYPE_LAND || !pNation->IsAtWarWith(p->GetNation())) continue;
    // Two distances matter: an enemy counts when some listed castle has it within nMaxCost, but
    // the nearest one is then chosen by its cost from this army.
    bool bReached = false;
    for (const CCastle* c : castles.m_lstCastles)
      if (c && !c->IsSpecialCastle() && c->GetTravelCostTo(p->m_ptLocation) <= nMaxCost) bReached = true;
    if (!bReached) continue;
    const int n = MoveTravelCost(m_pBaseCastle, m_ptLocation, p->m_ptLocation);
    if (n < nArmyCost) {
      nArmyCost = n;
      pEnemy = p;
    }
  }
  // The nearest castle of a nation at war (the later of equal costs).
  CCastle* pCastle = nullptr;
  int nBest = INT_MAX;
  for (CCastle* c : castles.m_lstCastles) {
    if (!c || c->IsSpecialCastle() || !pNation->IsAtWarWith(c->m_pNation)) continue;
    const int n = c->GetTravelCostTo(m_ptLocation);
    if (!pCastle || n <= nBest) {
      pCastle = c;
      nBest = n;
    }
  }
  // A leader above 60 who finds the nearest castle's threat ratio above 1 looks for an easier one
  // nearby. The first listed enemy castle within two turns of that castle and with a ratio under
  // 0.25 replaces it.
  if (pCastle && nLeadership > 60 && pCastle->GetThreatRatio(2, this, nullptr, nullptr) > 1.0) {
    const CPoint2i ptCastle = pCastle->m_ptPosition;
    for (CCastle* c : castles.m_lstCastles) {
      if (!c || c->IsSpecialCastle() || !pNation->IsAtWarWith(c->m_pNation)) continue;
      if (c->GetTravelCostTo(ptCastle) > 2 * kMoveTurnCost) continue;
      if (c->GetThreatRatio(2, this, nullptr, nullptr) < 0.25) {
        pCastle = c;
        break;
      }
    }
  }
  // Asked again because the castle may have been exchanged above. Without a castle the cost is
  // INT_MAX, so an enemy army at any smaller cost is preferred.
  const int nCastleCost = pCastle ? pCastle->GetTravelCostTo(m_ptLocation) : INT_MAX;

  auto engage = [&](CWorldArmy& enemy) {
    // A fortified army spends this decision on breaking camp. It returns true with no target set,
    // so the caller does not go on to another rule.
    if (Unfortify()) return true;
    m_nTargetArmyID = enemy.m_nID;
    m_nTargetCastleID = -1;
    m_ptGoal = m_ptTarget = enemy.m_ptLocation;
    m_dwOrderFlags |= kMoveOrderMarch;
    if (m_pCampaignData) m_nOrderTurns = m_pCampaignData->GetRandomInt(0, 4);
    return true;
  };
  // Goes through SetDestination, so the castle's lists learn of the attack; engage sets its points
  // directly because its target is an army.
  auto approach = [&](CCastle& castle) {
    if (Unfortify()) return true;
    m_dwOrderFlags |= kMoveOrderMarch;
    if (m_pCampaignData) m_nOrderTurns = m_pCampaignData->GetRandomInt(0, 4);
    SetDestination(castle.m_ptPosition, &castle);
    return true;
  };

  // The enemy army must be strictly nearer than the castle; at equal cost the castle is weighed
  // instead.
  if (!bCastlesOnly && pEnemy && nArmyCost < nCastleCost && nArmyCost <= nMaxCost) {
    // 1350 is a turn and a half. Unless bAlwaysCompare is set, an enemy that far off is marched on
    // without comparing strength, as is any enemy when the army has no commander.
    if ((!bAlwaysCompare && nArmyCost >= 1350) || !pCommander) return engage(*pEnemy);
    // Each side starts with its own army; the helper then adds the others around the enemy and
    // leaves these two out.
    int64_t own = GetStrength(true, true), hostile = pEnemy->GetStrength(true, true);
    MoveAddStrengthAround(*this, pEnemy->m_ptLocation, pEnemy, own, hostile);
    double dFactor = bRuler ? 1.25 : 1.0;
    // Leadership above 75 demands better odds: 90 gives 1.2, or 1.5 for a ruler.
    if (nLeadership > 75) dFactor = dFactor * nLeadership / 75.0;
    // The added 1 keeps the division valid for an enemy of strength 0. An army at the coast
    // engages whatever the odds.
    if (static_cast<double>(own) / static_cast<double>(hostile + 1) >= dFactor || IsAtCoast()) return engage(*pEnemy);
    // This draw engages nobody (it would need a draw of 0), yet it moves the stream on.
    (void)MoveDraw(1, 100);
    // A refused field battle ends the call without weighing the castle. DecideAttackMove makes a
    // second call with bCastlesOnly to get past this point.
    return false;
  }

  if (!pCastle || nCastleCost > nMaxCost) return false;
  // Only a commander's own recklessness (or no commander) sets out at once. A far castle is
  // weighed as a near one: a march can end at the walls in the same move, and an army sent
  // unweighed against a garrison many times its strength was beaten there the cycle it was
  // raised in.
  if (!pCommander ||
      (CNation::GetPersonalityValue(pCommander, 2) >= 90 && CNation::GetPersonalityValue(pCommander, 5) <= 75))
    return approach(*pCastle);
  // The hostile sum starts at 0 because it covers field armies only; the garrison is compared
  // separately below.
  int64_t own = GetStrength(true, true), hostile = 0;
  MoveAddStrengthAround(*this, pCastle->m_ptPosition, nullptr, own, hostile);
  double dFactor = bRuler ? 1.25 : 1.0;
  if (nLeadership > 75) dFactor = dFactor * nLeadership / 70.0;
  // With less than half a turn of supplies left the army accepts worse odds: a bound of 1.0 falls
  // to 0.75.
  if (GetSupplyDays() < 0.5) dFactor *= 0.75;
  const double dOwnRatio = static_cast<double>(own) / static_cast<double>(hostile + 1);
  // At the coast the draw is not made, so that case leaves the random stream where it was.
  if (IsAtCoast() || MoveDraw(1, 100) <= 5) return approach(*pCastle);
  const int nGarrison = pCastle->GetGarrisonSoldiers(0);
  // No garrison: any strength of the army outweighs it.
  const bool bOverGarrison = nGarrison > 0 ? static_cast<double>(own) / nGarrison >= dFactor : own > 0;
  // Both tests must pass. With a factor of 1.0, strength 1000 against a garrison of 800 gives 1.25
  // and against 400 of field armies about 2.49, so the army attacks; a garrison of 1200 would stop
  // it.
  if (bOverGarrison && dOwnRatio >= dFactor) return approach(*pCastle);
  // Too weak for the walls, the army turns in about 70 of 100 cases to one of the castle's
  // territories instead.
  if (MoveDraw(1, 100) > 30 && m_pCampaignData) {
    const uint32_t dwKind = MoveDraw(1, 100) <= 30 ? kMoveTerritoryKindA : kMoveTerritoryKindOwn;
    CTerritoryList kind;
    for (CTerritory* t : m_pCampaignData->m_territoryList.m_lstTerritories)
      if (t && t->m_nCastleID == pCastle->m_nID && (t->m_dwKindFlags & dwKind)) kind.m_lstTerritories.push_back(t);
    const CTerritory* pChosen = nullptr;
    // The same odds again: usually the nearest territory of the chosen kind, otherwise a random
    // one. If the castle has none of that kind, pChosen stays null and the choices below apply.
    if (MoveDraw(1, 100) > 30) {
      int64_t nNear = 0;
      for (const CTerritory* t : kind.m_lstTerritories) {
        const int64_t d = MoveDistance2(t->m_ptLocation, m_ptLocation);
        if (!pChosen || d < nNear) {
          pChosen = t;
          nNear = d;
        }
      }
    } else {
      pChosen = kind.GetRandomTerritory();
    }
    if (pChosen) return MoveToTerritory(pChosen);
  }
  // ConsiderRetreat may still decline, for instance at morale 40 with a few supplies left and
  // enough strength; its false then goes back to the caller.
  if (m_nMorale <= 50 && GetSupplyDays() <= 0.1) return ConsiderRetreat();
  // Hostile field armies are too strong to move past, so the army digs in. The decision counts as
  // made whatever Fortify answers.
  if (dOwnRatio <= dFactor) {
    Fortify();
    return true;
  }
  // Reached only when the field armies are outweighed but the garrison is not, so the army stands
  // off near the walls. It marches on the castle itself if no cell around it is passable.
  if (TakePositionAtCastle(pCastle)) return true;
  return approach(*pCastle);
}

// True when the army fortified, was sent to help or only broke camp. False means that it was not
// in camp and the castle needs no help or is out of range.
bool CWorldArmy::ConsiderDefendingCastle(CCastle* pCastle, int nRange, double k) {
  if (!pCastle) return Unfortify();
  const int nCost = pCastle->GetTravelCostTo(m_ptLocation);
  // The castle gets help while its ratio is under this bound, so a larger bound helps sooner. With
  // k = 1, a capital gives 3; a commander of loyalty 40 halves that to 1.5, and one of loyalty 30
  // cuts it to 0.75.
  double dThreshold = k;
  if (pCastle->IsCapital()) dThreshold *= 3;
  if (const CPerson* pCommander = GetCommander()) {
    if (pCommander->m_nLoyalty < 35)
      dThreshold *= 0.25;
    else if (pCommander->m_nLoyalty < 50)
      dThreshold *= 0.5;
  }
  int nOwn = 0;
  const double dRatio = pCastle->GetThreatRatio(nRange, this, &nOwn, nullptr);
  if (dRatio < dThreshold && nOwn < 10000) {
    // The upper end follows k: 1.0 draws from 1 to 5, while 0.85 gives 4.25, cut to 4.
    const int r = MoveDraw(1, static_cast<int>(std::min(100.0, 5 * k)));
    const CPerson* pCommander = GetCommander();
    // Aggression 0.02 at ratio 0.5 gives 4, which beats draws of 1 to 3 only; aggression 0.5 at
    // ratio 1 gives 50 and beats them all. Without a commander the value is 0, so only a ratio of
    // 0 brings help.
    const double dAggression = pCommander ? pCommander->GetAggressionFactor() : 0.0;
    // A ratio of 0 (nobody of the own side) makes every aggression call for help.
    if (dRatio <= 0.0 || dAggression * 100 / dRatio > r) {
      // Practically at the castle already: camping there is the help, so no march is ordered.
      if (nCost < 40 && !IsAtCoast()) {
        Fortify();
        return true;
      }
      if (Unfortify()) return true;
      // Tested after the camp was considered, so a fortified army has already returned true above,
      // even when the castle is out of range.
      if (nCost > nRange * kMoveTurnCost) return false;
      if (pCastle == m_pBaseCastle)
        ReturnHome();
      else
        GoToCastle(pCastle);
      return true;
    }
  }
  // The castle needs no help. An army in camp breaks it here and returns true, which ends the
  // decision; otherwise the caller moves on.
  return Unfortify();
}

bool CWorldArmy::ConsiderDefendingAllies(const CCastleList& castles, int nRange, double k) {
  const CNation* pNation = GetNation();
  if (!pNation) return false;
  const std::vector<CCastle*> list(castles.m_lstCastles.begin(), castles.m_lstCastles.end());
  for (CCastle* c : list) {
    if (!c || c->IsSpecialCastle() || !c->m_pNation) continue;
    if (c->m_pNation != pNation && !pNation->HasMilitaryTreatyWith(c->m_pNation)) continue;
    if (c->GetTravelCostTo(m_ptLocation) > nRange * kMoveTurnCost) continue;
    // List order decides, not need or distance: the first castle that uses up the decision ends
    // the search.
    if (ConsiderDefendingCastle(c, nRange, k)) return true;
  }
  return false;
}

// False means that the army is fit to stay in the field. Past the first test the answer is true,
// even when going home only broke the camp.
bool CWorldArmy::ConsiderRetreat() {
  const CPerson* pCommander = GetCommander();
  const double dAggression = pCommander ? pCommander->GetAggressionFactor() : 0.0;
  // The bolder the commander, the weaker the army may be and still stay: at aggression 0.4 a
  // strength ratio of 0.2 is enough, at 0 it takes a third. Empty supplies or morale below 25
  // force the retreat regardless.
  if ((1.0 - dAggression) / 3.0 <= GetStrengthRatio() && m_nSupplies > 0 && m_nMorale >= 25) return false;
  // Within half a turn (cost below 450) the base is near enough that no other refuge is sought.
  if (m_pBaseCastle && m_pBaseCastle->GetTravelCostTo(m_ptLocation) < kMoveTurnCost / 2) {
    ReturnHome();
    return true;
  }
  if (!RetreatToSafeTerritory(3) && !RetreatToSafeCastle(3)) ReturnHome();
  return true;
}

bool CWorldArmy::RetreatToSafeTerritory(int nRange) {
  // An own territory is near enough already: the answer is true and the goal stays as it was.
  if (GetNearbyOwnTerritory(45)) return true;
  if (!m_pCampaignData) return false;
  const CTerritory* pBest = nullptr;
  int64_t nBest = 0;
  for (const CTerritory* t : m_pCampaignData->m_territoryList.m_lstTerritories) {
    if (!t || !(t->m_dwKindFlags & kMoveTerritoryKindOwn)) continue;
    // The range is a straight distance here, 2700 for a range of 3, not a travel cost as in the
    // search for castles.
    if (MoveRoundedDistance(t->m_ptLocation, m_ptLocation) > nRange * kMoveTurnCost) continue;
    // With no strength on either side the ratio is NAN, which is not below 1.25, so a territory
    // with no armies around stays a candidate.
    if (MoveTerritoryThreatRatio(*t, *this, 2) < 1.25) continue;
    const int64_t d = MoveDistance2(t->m_ptLocation, m_ptLocation);
    if (!pBest || d < nBest) {
      pBest = t;
      nBest = d;
    }
  }
  if (!pBest) return false;
  // Only the two points change; target ids, order bits and order turns stay as they were, and no
  // castle is told.
  m_ptGoal = m_ptTarget = pBest->m_ptLocation;
  return true;
}

bool CWorldArmy::RetreatToSafeCastle(int nRange) {
  const CNation* pNation = GetNation();
  if (!m_pCampaignData || !pNation) return false;
  std::vector<CCastle*> safe;
  for (CCastle* c : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle() || !MoveIsRelated(pNation, c->m_pNation, kMoveOwnOrAlly)) continue;
    if (c->GetTravelCostTo(m_ptLocation) > nRange * kMoveTurnCost) continue;
    // A refuge must have a threat ratio of at least 2.5, twice what RetreatToSafeTerritory asks of
    // a territory.
    if (c->GetThreatRatio(2, this, nullptr, nullptr) < 2.5) continue;
    safe.push_back(c);
  }
  // Filters the castles found above by stock, which must exceed nStock, and with bInner also by
  // castle flag 2, the one that selects the defensive rule in DecideMove.
  auto pick = [&](bool bInner, int nStock) {
    std::vector<CCastle*> out;
    for (CCastle* c : safe)
      if ((!bInner || (c->m_dwFlags & 2)) && c->m_resource.m_nSupplies > nStock) out.push_back(c);
    return out;
  };
  // The demands are relaxed step by step: flagged castles with more than 500 supplies, then with
  // more than 200, then any with more than 200. Distance decides only within the first group that
  // is not empty.
  std::vector<CCastle*> candidates = pick(true, 500);
  if (candidates.empty()) candidates = pick(true, 200);
  if (candidates.empty()) candidates = pick(false, 200);
  CCastle* pBest = MoveCheapestCastle(candidates, m_ptLocation);
  if (!pBest) return false;
  m_ptGoal = m_ptTarget = pBest->m_ptPosition;
  return true;
}

bool CWorldArmy::GoToUnrest(int nMaxCost) {
  const CNation* pNation = GetNation();
  if (!pNation) return false;
  std::vector<CCastle*> within;
  for (CCastle* c : MoveUnrestWithoutHelp(*pNation))
    if (c->GetTravelCostTo(m_ptLocation) <= nMaxCost) within.push_back(c);
  CCastle* pBest = MoveCheapestCastle(within, m_ptLocation);
  if (!pBest) return false;
  // Enters the army in the castle's list of those on their way, which keeps later armies from
  // choosing the same unrest.
  SetDestination(pBest->m_ptPosition, pBest);
  return true;
}

bool CWorldArmy::MoveToNearbyTerritory() {
  if (!m_pCampaignData) return false;
  const CTerritory* pBest = nullptr;
  int nBest = 0;
  for (const CTerritory* t : m_pCampaignData->m_territoryList.m_lstTerritories) {
    if (!t || !(t->m_dwKindFlags & kMoveTerritoryKindNear)) continue;
    const int d = MoveRoundedDistance(t->m_ptLocation, m_ptLocation);
    // The negated test also rejects NAN, so a territory with no strength around it is passed over
    // here, unlike in RetreatToSafeTerritory.
    if (d >= 45 || !(MoveTerritoryThreatRatio(*t, *this, 1) > 0.5)) continue;
    if (!pBest || d < nBest) {
      pBest = t;
      nBest = d;
    }
  }
  if (!pBest) return false;
  m_ptGoal = m_ptTarget = pBest->m_ptLocation;
  return true;
}

bool CWorldArmy::TakePositionAtCastle(CCastle* pCastle) {
  if (!pCastle || !m_pCampaignData) return false;
  const CPathMapInformation& map = m_pCampaignData->m_landPathMap;
  if (!map.HasGrid()) return false;
  // Works in cells of the land map, while the goal and the distances are in pixels; CellCentre
  // converts back.
  const CPoint2i centre = map.PointToCell(pCastle->m_ptPosition);
  bool bFound = false;
  CPoint2i best;
  int64_t nBest = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const CPoint2i cell{centre.m_nX + dx, centre.m_nY + dy};
      // The grid test comes first, since a castle near the map's edge has cells of its 5 by 5
      // block outside the grid.
      if (!map.IsCellInGrid(cell) || !map.IsCellPassableOrRoad(cell, true)) continue;
      const CPoint2i pt = map.CellCentre(cell);
      // Measured from the army, so it stops on its own side of the castle. At equal distances the
      // first cell found, row by row, is kept.
      const int64_t d = MoveDistance2(pt, m_ptLocation);
      if (!bFound || d < nBest) {
        bFound = true;
        best = pt;
        nBest = d;
      }
    }
  if (!bFound) return false;
  // Before a garrison that outweighs it the army does not march on the walls: it stands off
  // and waits, for help (the armies around count with it), for a chance draw, or until its
  // supplies send it back.
  SetDestination(best, pCastle);
  return true;
}

// ---- The move rules ----

namespace {
// Castle candidates of the attack and general rules: castles at war that are not yet besieged
// beyond the limit, and own castles that hostile armies press harder than the help on its way.
std::vector<CCastle*> MoveCollectCandidates(const CWorldArmy& army, const std::vector<CCastle*>& source, bool bGeneral) {
  std::vector<CCastle*> out;
  const CNation* pNation = army.GetNation();
  const CPerson* pCommander = army.GetCommander();
  // Without a commander the loyalty is 0, which makes the army least willing to relieve own
  // castles below.
  const int nLoyalty = pCommander ? pCommander->m_nLoyalty : 0;
  if (!pNation) return out;
  for (CCastle* c : source) {
    if (!c || c->IsSpecialCastle()) continue;
    const int64_t nAiming = c->m_listNearbyArmiesB.GetTotalStrength(true, true);
    if (pNation->IsAtWarWith(c->m_pNation)) {
      // The list may hold armies that have since taken another target, so only those whose target
      // id is still this castle count.
      int64_t nAimingHostile = 0;
      for (CWorldArmy* p : c->m_listNearbyArmiesA.m_lstArmies)
        if (p && p->m_nTargetCastleID == c->m_nID) nAimingHostile += p->GetStrength(true, true);
      // Under the attack rule a garrison of 500 allows up to 1500 of strength already aiming at
      // the castle; beyond that it is left to those armies.
      const int64_t nLimit = bGeneral ? 3 * nAiming : 3 * int64_t{c->GetGarrisonSoldiers(0)};
      if (nAimingHostile <= nLimit) out.push_back(c);
    } else if (c->m_pNation == pNation) {
      const int64_t nHostile = c->m_listNearbyArmiesA.GetTotalStrength(true, true);
      // Loyalty sets how much help on its way is enough. At loyalty 49 hostile strength must at
      // least equal it, at 99 half of it will do, at 24 it must be double. Threats of 250 or less
      // are ignored.
      if (nHostile > 250 && nHostile >= nAiming * 50 / (nLoyalty + 1)) out.push_back(c);
    }
  }
  return out;
}

void MoveFillList(CCastleList& list, const std::vector<CCastle*>& castles) {
  for (CCastle* c : castles) list.Add(c);
}

// The range in turns; the first matching bit wins, so mission 3 gives 4 and not 1. The largest,
// 5000, makes a cost of 4,500,000, which still fits an int.
int MoveRangeOfMission(uint32_t dw, bool bAttack) {
  if (dw & 2) return 4;
  if (dw & (bAttack ? 0x40Cu : 0xCu)) return 5000;
  if (dw & 0x4000) return 6;
  if (dw & 1) return 1;
  return 12;
}
}  // namespace

bool CWorldArmy::DecideAttackMove() {
  CNation* pNation = GetNation();
  if (!m_pCampaignData || !pNation) return false;
  CCampaignData& c = *m_pCampaignData;
  const int nRange = MoveRangeOfMission(m_dwMissionFlags, true);
  // Near chances come first, in this order; the wider search below runs only when none of them
  // used up the decision.
  if (ConsiderEngagement(c.m_castleList, 2 * kMoveTurnCost, false, false) || MoveToNearbyTerritory() ||
      GoToUnrest(kMoveTurnCost))
    return true;
  std::vector<CCastle*> source;
  // During a joint attack only castles of its target nation are looked at; -1 admits every castle.
  const int32_t nTargetNation = pNation->m_JointAttackInfo.IsActive() ? pNation->m_JointAttackInfo.m_nTargetNationID : -1;
  for (CCastle* p : c.m_castleList.m_lstCastles)
    if (p && (nTargetNation < 0 || p->GetNationID() == nTargetNation)) source.push_back(p);
  std::vector<CCastle*> candidates = MoveCollectCandidates(*this, source, false);
  // All castles were filtered out, for instance because enough armies aim at them. The nearest one
  // at war is then taken after all, so the army still has an aim.
  if (candidates.empty()) {
    std::vector<CCastle*> atWar;
    for (CCastle* p : source)
      if (p && pNation->IsAtWarWith(p->m_pNation)) atWar.push_back(p);
    if (CCastle* pNearest = MoveCheapestCastle(atWar, m_ptLocation)) candidates.push_back(pNearest);
  }
  if (candidates.empty()) return ReturnHome();
  CCastleList list;
  MoveFillList(list, candidates);
  // Both calls compare strength even with distant armies. The second looks at castles only and
  // matters when the first gave up over an enemy army.
  return ConsiderEngagement(list, nRange * kMoveTurnCost, true, false) ||
         ConsiderEngagement(list, nRange * kMoveTurnCost, true, true);
}

bool CWorldArmy::DecideGeneralMove() {
  CNation* pNation = GetNation();
  if (!m_pCampaignData || !pNation) return false;
  CCampaignData& c = *m_pCampaignData;
  const uint32_t dw = m_dwMissionFlags;
  const int nRange = MoveRangeOfMission(dw, false);
  CCastle* pCapital = pNation->GetCapital();
  std::vector<CCastle*> source;
  const std::list<CCastle*>* pFrom = &c.m_castleList.m_lstCastles;
  // Bit 2 is looked at first. Bit 0x4000 counts only when 4 and 8 are clear, and otherwise the
  // castles of the whole campaign are the source.
  if (dw & 2)
    pFrom = &pNation->m_aAICastleLists[0].m_lstCastles;
  else if (!(dw & 0xC) && (dw & 0x4000))
    pFrom = &pNation->m_aAICastleLists[1].m_lstCastles;
  // 0x400E joins the bits 2, 4, 8 and 0x4000: with none of them set and bit 1 set, the capital is
  // the only castle looked at.
  if (!(dw & 0x400E) && (dw & 1)) {
    if (pCapital) source.push_back(pCapital);
  } else {
    source.assign(pFrom->begin(), pFrom->end());
  }
  const std::vector<CCastle*> candidates = MoveCollectCandidates(*this, source, true);
  CCastleList list;
  MoveFillList(list, candidates);
  if (ConsiderEngagement(list, nRange * kMoveTurnCost, false, false)) return true;

  std::vector<CCastle*> needing;
  for (CCastle* p : candidates) {
    const int64_t nHostile = p->m_listNearbyArmiesA.GetTotalStrength(true, true);
    const int64_t nAiming = p->m_listNearbyArmiesB.GetTotalStrength(true, true);
    // The first test amounts to help below three times the hostile strength: against 100 hostile,
    // 250 is too little (250 < 262.5) and 300 is enough. Help below a hundredth of the population
    // is too little as well.
    if (nHostile > 0 && (static_cast<double>(nAiming) < 0.75 * static_cast<double>(nHostile + nAiming) ||
                         nAiming < p->m_resource.m_nPopulation / 100))
      needing.push_back(p);
  }
  if (CCastle* p = MoveCheapestCastle(needing, m_ptLocation)) {
    SetDestination(p->m_ptPosition, p);
    return true;
  }
  const std::vector<CCastle*> unrest = MoveUnrestWithoutHelp(*pNation);
  std::vector<CCastle*> near;
  // Unrest almost on the way, at a cost of 200 or less, is dealt with whatever the mission; only
  // mission bit 2 goes on to look further afield.
  for (CCastle* p : unrest)
    if (p->GetTravelCostTo(m_ptLocation) <= 200) near.push_back(p);
  if (CCastle* p = MoveCheapestCastle(near, m_ptLocation)) {
    SetDestination(p->m_ptPosition, p);
    return true;
  }
  if (dw & 2) {
    CCastle* p = MoveCheapestCastle(unrest, m_ptLocation);
    if (!p) p = MoveCheapestCastle(candidates, m_ptLocation);
    if (!p) return ReturnHome();
    SetDestination(p->m_ptPosition, p);
    return true;
  }
  if (dw & 0xC) return ReturnHome();
  if (dw & 0x4000) {
    // Sorted in a local list, so the order of the nation's own castle list is not disturbed.
    CCastleList biggest;
    biggest.AddAll(pNation->m_castleList);
    biggest.SortByPopulationDescending();
    // A fifth, rounded down: 12 castles keep the 2 most populous. A nation with fewer than 5 keeps
    // none, and the army returns home.
    const size_t nKeep = static_cast<size_t>(pNation->m_castleList.GetCount() / 5);
    std::vector<CCastle*> kept(biggest.m_lstCastles.begin(), biggest.m_lstCastles.end());
    if (kept.size() > nKeep) kept.resize(nKeep);
    CCastle* p = MoveCheapestCastle(kept, m_ptLocation);
    if (!p) return ReturnHome();
    SetDestination(p->m_ptPosition, p);
    return true;
  }
  if ((dw & 1) && pCapital) {
    SetDestination(pCapital->m_ptPosition, pCapital);
    return true;
  }
  // No rule applied: the orders stay as they were, and DecideMove does not look at the answer.
  return false;
}

bool CWorldArmy::DecideDefensiveMove() {
  const CNation* pNation = GetNation();
  if (!pNation) return false;
  const CCastleList& own = pNation->m_castleList;
  // Each step runs only if those before it answered false. The second engagement call differs in
  // comparing strength with distant armies too. Going home comes last, and its false means that
  // only the camp was broken.
  return ConsiderEngagement(own, 2 * kMoveTurnCost, false, false) || ConsiderEngagement(own, 2 * kMoveTurnCost, true, false) ||
         GoToUnrest(800) || ConsiderRetreat() || ReturnHome();
}

bool CWorldArmy::DecidePatrolMove() {
  const CNation* pNation = GetNation();
  if (!pNation) return false;
  // Ranges wider for unrest than the defensive rule does, up to four turns (cost 3600) instead of
  // 800, and weighs engagements once.
  return ConsiderEngagement(pNation->m_castleList, 2 * kMoveTurnCost, false, false) || GoToUnrest(4 * kMoveTurnCost) ||
         ConsiderRetreat() || ReturnHome();
}
