// A world army's troop value at full strength and its supplies: what a turn consumes, what it
// takes from castles and territories, what battles cost it and what its planned route will leave.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/MathLib.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

namespace {

constexpr int kSupplyKind = 5;
// Relationship flags: at war; military ally or the own nation.
constexpr int kSupplyAtWar = 1;
constexpr int kSupplyOwnOrAlly = 16 + 32;
// Nation flag word: its armies use a fifth less.
constexpr uint32_t kSupplyThriftBit = 0x40;
constexpr uint32_t kTerritoryOwn = 8;
// Most supplies an army may carry where the variant sets no cap of turns.
constexpr int kSupplyPlainCap = 99999;
// Cost factors of a route leg: threatened by enemies; into a foreign castle's reach.
constexpr double kLegThreatened = 9999.0;
constexpr double kLegForeign = 10.0;

int ClampToInt(double x) {
  if (!(x > INT_MIN)) return x != x ? 0 : INT_MIN;
  if (x >= INT_MAX) return INT_MAX;
  return static_cast<int>(x);
}

int64_t SupplyDistance2(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = int64_t{a.m_nX} - b.m_nX, dy = int64_t{a.m_nY} - b.m_nY;
  return dx * dx + dy * dy;
}

int SupplyRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  return RoundToInt(std::sqrt(static_cast<double>(SupplyDistance2(a, b))));
}

// Six turns' use caps the supplies in Pemra, Ulvo and Irda; the other variants only at 99999.
void CapSupplies(CWorldArmy& army) {
  const EGameVariant v = GAME_GetVariant();
  const bool bTurnCap = v == EGameVariant::Pemra || v == EGameVariant::Ulvo || v == EGameVariant::Irda;
  const int nCap = bTurnCap ? ClampToInt(6.0 * army.GetSupplyUse(true)) : kSupplyPlainCap;
  army.m_nSupplies = std::clamp(army.m_nSupplies, 0, nCap);
}

// The base cost of one route leg between two pixel points: the map's step cost between their
// cells, x 9999 where enemy armies threaten the end point.
double LegCost(const CWorldArmy& army, const CPoint2i& a, const CPoint2i& b, const CNationList& atWar) {
  double cost = army.m_pPathMap->GetMoveCost(army.m_pPathMap->PointToCell(a), army.m_pPathMap->PointToCell(b));
  if (army.IsThreatenedAt(b, atWar)) cost *= kLegThreatened;
  return cost;
}

// Calls leg(end point, base cost) for every leg of the planned route, in order.
template <class Leg>
void ForEachRouteLeg(const CWorldArmy& army, Leg leg) {
  const auto& points = army.m_listPath.m_lstPoints;
  if (points.size() < 2 || !army.m_pPathMap || !army.m_pPathMap->HasGrid()) return;
  CNationList atWar;
  const CNation* pNation = army.GetNation();
  if (army.m_pCampaignData && pNation)
    army.m_pCampaignData->m_nationList.GetNationsByRelationship(atWar, pNation, kSupplyAtWar);
  for (auto a = points.begin(), b = std::next(a); b != points.end(); ++a, ++b) leg(*b, LegCost(army, *a, *b, atWar));
}

}  // namespace

int CWorldArmy::GetTroopValue(bool b15, bool bCommander) const {
  double v = 0.0;
  for (const CPerson* p : m_listPersons.m_lstPersons)
    if (p) v += std::trunc(p->GetTroopValue(p->m_nTroopType, GetMaxTroopsOfUnitType(p->m_nTroopType)));
  if (b15) v *= 1.5;
  if (bCommander) {
    const CPerson* pCommander = GetCommander();
    v = pCommander ? v * (pCommander->GetLeadership() * 0.01f + 0.5f) : 0.0;
  }
  return ClampToInt(v);
}

double CWorldArmy::GetStrengthRatio() {
  const int nValue = GetTroopValue(true, true);
  if (nValue <= 0) return 0.0;
  return static_cast<double>(GetStrength(true, true)) / nValue;
}

void CWorldArmy::ConsumeSupplies() {
  int nUse = GetSupplyUse(false);
  const CNation* pNation = GetNation();
  if (pNation && (pNation->m_dwVariantBits & kSupplyThriftBit)) nUse = static_cast<int>(nUse * 0.8);
  m_nSupplies = std::max(0, m_nSupplies - nUse);
  if (m_pBaseCastle) m_pBaseCastle->m_nArmySuppliesConsumed += nUse;
  CapSupplies(*this);
}

void CWorldArmy::ResupplyFromCastle(CCastle* pCastle) {
  if (m_nFalseNewsTurns > 0 || !pCastle) return;
  const int nFirst = m_listSupplyForecast.m_lstValues.empty() ? -1 : m_listSupplyForecast.m_lstValues.front();
  const int64_t nRoom = 6 * int64_t{GetSupplyUse(true)} - m_nSupplies;
  const int64_t nWant = std::max<int64_t>(0, std::min<int64_t>(nFirst, nRoom));
  const int nStock = std::max(0, pCastle->GetResourceAmount(kSupplyKind));
  const int nTake = static_cast<int>(std::min<int64_t>(nStock, nWant));
  if (nTake <= 0) return;
  pCastle->AddResource(-nTake, kSupplyKind, false);
  m_nSupplies = std::max(0, m_nSupplies + nTake);
}

void CWorldArmy::ResupplyFromTerritory(double dFraction, bool bAnywhere) {
  const int nLimit = ClampToInt(GetSupplyUse(true) * dFraction);
  if (m_nSupplies < nLimit && GetNation()) {
    bool bNear = bAnywhere;
    if (!bNear && m_pCampaignData) {
      const CTerritory* pBest = nullptr;
      int64_t nBest = 0;
      for (const CTerritory* t : m_pCampaignData->m_territoryList.m_lstTerritories) {
        if (!t || !(t->m_dwKindFlags & kTerritoryOwn)) continue;
        const int64_t d = SupplyDistance2(t->m_ptLocation, m_ptLocation);
        if (!pBest || d < nBest) pBest = t, nBest = d;
      }
      bNear = pBest && SupplyRoundedDistance(pBest->m_ptLocation, m_ptLocation) < 45;
    }
    if (bNear) {
      const int nAdd = static_cast<int>(std::min<int64_t>(int64_t{nLimit} - m_nSupplies, 100));
      m_nSupplies += nAdd;
      if (nAdd > 0) m_nResuppliedTurns = 2;
    }
  }
  m_nSupplies = std::max(0, m_nSupplies);
}

void CWorldArmy::ResupplyFromCastleStock(double dFraction, CCastle* pCastle) {
  const int nUse = GetSupplyUse(true);
  const int nLimit = ClampToInt(nUse * dFraction);
  const CNation* pNation = GetNation();
  if (m_nSupplies < nLimit && pNation) {
    if (!pCastle && m_pCampaignData) {
      int64_t nBest = 0;
      for (CCastle* c : m_pCampaignData->m_castleList.m_lstCastles) {
        if (!c || !c->m_pNation || !(pNation->GetRelationshipFlag(c->m_pNation) & kSupplyOwnOrAlly)) continue;
        const int64_t d = SupplyDistance2(c->m_ptPosition, m_ptLocation);
        if (d > int64_t{135} * 135) continue;
        if (!pCastle || d < nBest) pCastle = c, nBest = d;
      }
      // An army that stands in its own nation's land, however far from the castle whose land it
      // is, draws on that castle: no army starves at home because it left its route.
      if (!pCastle && m_pCampaignData->m_influenceMap.GetCityCount() > 0) {
        CPoint2i cell;
        GetLocation(cell, false);
        CCastle* pCity = m_pCampaignData->m_influenceMap.GetCityAt(cell);
        if (pCity && pCity->m_pNation == pNation) pCastle = pCity;
      }
    }
    if (pCastle) {
      const int64_t nStock = std::max(0, pCastle->GetResourceAmount(kSupplyKind));
      const int nAdd = static_cast<int>(std::min({int64_t{nLimit} - m_nSupplies, int64_t{nUse}, nStock}));
      if (nAdd > 0) {
        pCastle->AddResource(-nAdd, kSupplyKind, false);
        m_nSupplies += nAdd;
        m_nResuppliedTurns = 2;
      }
    }
  }
  m_nSupplies = std::max(0, m_nSupplies);
}

bool CWorldArmy::ApplyBattleLosses(double dFraction, bool bRemoveDead) {
  m_nSupplies = std::max(0, RoundToInt((1.0 - dFraction) * m_nSupplies));
  bool bChanged = false;
  std::vector<CPerson*> dead;
  const std::vector<CPerson*> persons(m_listPersons.m_lstPersons.begin(), m_listPersons.m_lstPersons.end());
  for (CPerson* p : persons) {
    if (!p) continue;
    const int nBefore = p->m_nTroopCount;
    // The dead are removed at the end: the last removal deletes the army.
    if (!p->ApplyTroopLosses(dFraction, false)) {
      bChanged = true;
      dead.push_back(p);
    } else if (p->m_nTroopCount != nBefore) {
      bChanged = true;
    }
  }
  const bool bArmyGoes = bRemoveDead && !persons.empty() && dead.size() == persons.size();
  if (bArmyGoes) {
    for (CPerson* p : dead) p->RemoveFromCampaign(PERSON_KILLED_IN_BATTLE, -1, true);
    return true;
  }
  if (bRemoveDead)
    for (CPerson* p : dead) p->RemoveFromCampaign(PERSON_KILLED_IN_BATTLE, -1, true);
  if (!bChanged) return false;
  CapSupplies(*this);
  GetStrength(true, true);
  return true;
}

double CWorldArmy::GetRouteSupplyCost() const {
  const CNation* pNation = GetNation();
  double sum = 0.0;
  ForEachRouteLeg(*this, [&](const CPoint2i& end, double cost) {
    if (m_pCampaignData) {
      const CCastle* pCity = m_pCampaignData->m_influenceMap.GetCityAt(m_pCampaignData->m_landPathMap.PointToCell(end));
      if (pCity && pCity->m_pNation && pCity->m_pNation != pNation) cost *= kLegForeign;
    }
    sum += cost;
  });
  return sum / 15.0 * 70.0;
}

int CWorldArmy::GetSupplyNeed() const {
  if (m_listPersons.m_lstPersons.empty()) return 0;
  return ClampToInt(std::floor(GetRouteSupplyCost()) + GetSupplyUse(true));
}

void CWorldArmy::ComputeSupplyForecast(CCastle* pCastle, double dFraction) {
  if (!pCastle) pCastle = m_pBaseCastle;
  m_listSupplyForecast.RemoveAll();
  double dStart = 0.0;
  if (pCastle) {
    const int64_t s = std::max(0, pCastle->GetResourceAmount(kSupplyKind));
    if (dFraction >= 0.0) {
      dStart = dFraction * static_cast<double>(s);
    } else {
      // The army's share among the castle's armies; the army counts even when the castle's list
      // does not hold it, so an empty list divides by one army.
      int64_t n = 0, u = 0;
      for (const CWorldArmy* p : pCastle->m_listArmies.m_lstArmies)
        if (p) ++n, u += p->GetSupplyUse(false);
      if (!pCastle->m_listArmies.Contains(this)) ++n, u += GetSupplyUse(false);
      const int64_t q = (s / n) / 4;
      u = std::max<int64_t>(1, u);
      dStart = static_cast<double>(q + int64_t{GetSupplyUse(false)} * (s - q) / u);
    }
  }
  const CNation* pNation = GetNation();
  double sum = 0.0;
  ForEachRouteLeg(*this, [&](const CPoint2i& end, double cost) {
    const CCastle* pNear = m_pCampaignData ? m_pCampaignData->m_castleList.FindNearestCastle(end, 55) : nullptr;
    const CNation* pOwner = pNear ? pNear->m_pNation : nullptr;
    if (pOwner && pNation) {
      if (pOwner->IsAtWarWith(pNation))
        cost *= kLegThreatened;
      else if (pOwner != pNation && !pOwner->HasMilitaryTreatyWith(pNation))
        cost *= kLegForeign;
    }
    sum += cost;
    const double left = dStart - sum / 15.0 * 70.0;
    m_listSupplyForecast.AddTail(left <= 0.0 ? 0 : RoundToInt(left));
  });
  if (m_listSupplyForecast.m_lstValues.empty()) m_listSupplyForecast.AddTail(0);
}
