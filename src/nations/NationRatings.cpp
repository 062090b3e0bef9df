// The ratings screens and the computer player read from a nation's castles and armies: economy
// and military standing, levies, the castles' shares, the gold it would demand, visitor chances,
// and the questions about its armies.
#include <algorithm>
#include <climits>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// Valid share indexes run from 0 to 3; the functions taking an index check it before reading the
// weights.
constexpr int kShareCount = 4;
constexpr int kGuestVisitor = 0x2000;
constexpr int kGuestHouseFacility = 10;

bool IsOrdinary(const CCastle* p) { return p && !p->IsSpecialCastle(); }

// The castle's gold income per head: its economy value.
double EconomyValue(const CCastle& c) {
  // A castle without people counts as 0, which avoids a division by zero.
  const int nPopulation = c.m_resource.m_nPopulation;
  return nPopulation > 0 ? static_cast<double>(c.m_nGoldIncome) / nPopulation : 0.0;
}

int32_t ClampToInt(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

}  // namespace

// The result runs from 0 to 1. Brask rates the total supply value; the other variants rate income
// per head, weighted by population so that a small rich castle cannot dominate. For example, 1000
// people with income 100 and 3000 with income 60 give 160 / 4000 = 0.04, which rates about 0.28.
double CNation::GetEconomyRating() const {
  if (GAME_GetVariant() == EGameVariant::Brask) {
    const double x = std::clamp(static_cast<double>(m_castleList.GetTotalSupplyValue()), 1.0, 50000.0);
    return (x - 1.0) / 49999.0;
  }
  double dWeighted = 0.0;
  double dPopulation = 0.0;
  for (const CCastle* p : m_castleList.m_lstCastles)
    if (IsOrdinary(p)) {
      dWeighted += EconomyValue(*p) * p->m_resource.m_nPopulation;
      dPopulation += p->m_resource.m_nPopulation;
    }
  const double x = std::clamp(dPopulation > 0 ? dWeighted / dPopulation : 0.0, 0.001, 0.14);
  return (x - 0.001) / 0.139;
}

// Special nations get -1, outside the normal range of 0 to 1, so callers must treat it as no
// rating. Strengths of 1 or less rate 0, and those of 100000 or more rate 1.
double CNation::GetMilitaryRating() const {
  if (IsSpecialNation()) return -1.0;
  const double x = std::clamp(static_cast<double>(GetMilitaryStrength()), 1.0, 100000.0);
  return (x - 1.0) / 99999.0;
}

// Each castle gives the smaller of the nation's levy and what its local tax leaves. With 2000
// people, income 1000, factor 1, local tax 0.5 and levy rate 0.75, the base is 1000, the levy 750
// and the remainder 500, so 500 is added.
int CNation::GetLevyTotal(int /*nIgnored*/, double dFactor) const {
  int64_t nTotal = 0;
  for (const CCastle* p : m_castleList.m_lstCastles) {
    if (!IsOrdinary(p)) continue;
    const double dBase = std::trunc(p->m_resource.m_nPopulation * EconomyValue(*p) * dFactor);
    // Clamp would let a NaN through, and converting that to an integer is undefined, so such a
    // castle is skipped.
    if (!std::isfinite(dBase)) continue;
    const int64_t b = static_cast<int64_t>(std::clamp(dBase, -1e15, 1e15));
    const int64_t c = static_cast<int64_t>(std::floor(b * p->m_dLocalTax));
    const int64_t d = static_cast<int64_t>(std::floor(m_dLevyRate * b));
    nTotal += std::min(d, b - c);
  }
  return ClampToInt(nTotal);
}

// Averages one share over the castles, weighted by their people: shares of 10 and 30 in castles of
// 1000 and 3000 give 25 when the total population is 4000. An index out of range gives -1.
double CNation::GetCastleShareAverage(int nIndex) const {
  if (nIndex < 0 || nIndex >= kShareCount) return -1.0;
  double dWeighted = 0.0;
  for (const CCastle* p : m_castleList.m_lstCastles)
    if (IsOrdinary(p)) dWeighted += p->m_adPolicyWeight[nIndex] * p->m_resource.m_nPopulation;
  const int nPopulation = m_castleList.GetTotalPopulation(-1);
  // Castles without people have no share to weigh.
  return nPopulation > 0 ? dWeighted / nPopulation : 0.0;
}

// Compares shares 0 to 2; share 3 takes no part. The strict comparison leaves a tie with the lower
// index, and -1 means that none of the three averages is above 0.
int CNation::GetDominantShareIndex() const {
  int nBest = -1;
  double dBest = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double d = GetCastleShareAverage(i);
    if (d > dBest) {
      dBest = d;
      nBest = i;
    }
  }
  return nBest;
}

// Matches are appended, so the caller empties the list first if it wants them alone. A share equal
// to the limit qualifies.
void CNation::CollectCastlesByShare(CCastleList& listOut, int nIndex, double dLimit) const {
  if (nIndex < 0 || nIndex >= kShareCount) return;
  for (CCastle* p : m_castleList.m_lstCastles)
    if (IsOrdinary(p) && p->m_adPolicyWeight[nIndex] >= dLimit) listOut.Add(p);
}

// Asks for half of the other's treasury, scaled by this nation's part of the combined strength,
// but at least 3000. Strengths 300 and 100 against a treasury of 40000 give 40000 * 0.5 * 0.75 =
// 15000; a treasury of 6000 would give 2250, so 3000 is returned.
int CNation::GetGoldDemandOn(const CNation* pOther) const {
  constexpr int kLeast = 3000;
  if (!pOther || !pOther->GetCapital()) return kLeast;
  const double dOwn = GetStrength();
  const double dTheirs = pOther->GetStrength();
  const double dSum = dOwn + dTheirs;
  // Two nations without strength stand even.
  const double dShare = dSum != 0.0 ? dOwn / dSum : 0.5;
  const double d = std::round(pOther->m_nTreasury * 0.5 * dShare);
  // Values that are not finite must be caught before the cast below.
  if (!std::isfinite(d) || d <= kLeast) return kLeast;
  return d >= INT32_MAX ? INT32_MAX : static_cast<int>(d);
}

int CNation::GetVisitorChance(uint32_t dwVisitorFlags, int /*nIgnored*/) const {
  const int nBase = GAME_GetVariant() == EGameVariant::Pemra ? 100 : 250;
  if (!(dwVisitorFlags & kGuestVisitor)) return nBase;
  // In Pemra two counted facilities give 100 + 200 = 300; elsewhere three give 550, which is cut
  // to 500.
  const int64_t n = nBase + 100LL * m_castleList.CountBuiltFacilities(kGuestHouseFacility, 100);
  return static_cast<int>(std::clamp<int64_t>(n, 0, 500));
}

// Returns 1 when the draw falls below the governor's threshold, otherwise 2. Integrity 60,
// ambition 50 and a best stat of 80 give 40 - 15 + 10 = 35, so draws of 1 to 34 answer 1. Without
// a castle or governor the threshold stays 0 and the answer is always 2.
int CNation::RollGovernorAnswer(const CCastle* pCastle) const {
  int a = 0;
  if (const CPerson* pGovernor = pCastle ? pCastle->m_pGovernor : nullptr) {
    a = 100 - pGovernor->m_nIntegrity;
    if (pGovernor->HasAnyStatAbove(90))
      a -= 30;
    else if (pGovernor->HasAnyStatAbove(70))
      a -= 15;
    a += pGovernor->m_nAmbition / 5;
  }
  return RandomInt(1, 100, 0, __FILE__, __LINE__) < a ? 1 : 2;
}

void CNation::SetAllPersonsValue(double dValue) {
  if (!m_pCampaignData) return;
  // NaN is replaced first because clamp would pass it on to the integer cast. Fractions are cut
  // off, so 0.5 becomes 0 and is then raised to 1.
  const double d = std::isnan(dValue) ? 1.0 : std::clamp(std::trunc(dValue), 1.0, 99.0);
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_nNationID == m_nID) p->m_nSpareValueF = static_cast<int32_t>(d);
}

// Goes through the campaign's army list and matches by nation id, not through the nation's own
// list. The sum is kept in 64 bits and limited on return.
int CNation::GetArmyTroopCount() const {
  if (!m_pCampaignData) return 0;
  int64_t n = 0;
  for (const CWorldArmy* p : m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (p && p->GetNationID() == m_nID) n += p->GetTroops(-1);
  return ClampToInt(n);
}

bool CNation::IsArmyOnOwnTerritory(const CWorldArmy* pArmy) const { return IsArmyInTerritory(pArmy); }

bool CNation::IsArmyNear(const CWorldArmy* pArmy, int nDistance, bool bByCastles, bool bByTerritory,
                         bool bByArmies) const {
  if (!pArmy) return false;
  // Standing on own territory is enough whatever the distance, so this is settled before the
  // location is needed.
  if (bByTerritory && IsArmyOnOwnTerritory(pArmy)) return true;
  CPoint2i pt;
  pArmy->GetLocation(pt, true);
  if (bByCastles)
    for (const CCastle* p : m_castleList.m_lstCastles)
      if (IsOrdinary(p) && IsWithinDistance(pt, p->GetPosition(), nDistance)) return true;
  if (bByArmies) {
    const auto near = [&](const CWorldArmy* pOther) {
      // The army may be in the lists searched below; without this test it would be found at
      // distance 0 from itself.
      if (!pOther || pOther == pArmy) return false;
      CPoint2i ptOther;
      pOther->GetLocation(ptOther, true);
      return IsWithinDistance(pt, ptOther, nDistance);
    };
    for (const CWorldArmy* p : m_listWorldArmies.m_lstArmies)
      if (near(p)) return true;
    // Armies listed at the castles count whatever their nation, and special castles are included
    // here, unlike in the castle test above.
    for (const CCastle* pCastle : m_castleList.m_lstCastles)
      if (pCastle)
        for (const CWorldArmy* p : pCastle->m_listArmies.m_lstArmies)
          if (near(p)) return true;
  }
  return false;
}

// Looks through the army lists of the ordinary castles and compares target ids, so an attacker
// that is in none of those lists is not counted.
int CNation::CountArmiesTargetingArmy(const CWorldArmy* pArmy) const {
  if (!pArmy) return 0;
  int n = 0;
  for (const CCastle* pCastle : m_castleList.m_lstCastles)
    if (IsOrdinary(pCastle))
      for (const CWorldArmy* p : pCastle->m_listArmies.m_lstArmies)
        if (p && p->m_nTargetArmyID == pArmy->m_nID) ++n;
  return n;
}
