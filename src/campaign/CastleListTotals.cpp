// Campaign-wide figures over a list of castles (totals, population-weighted averages), the
// actions applied to every castle of a list, and the castles' turn. Special castles are passed
// over everywhere here.
#include <algorithm>
#include <cstdint>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The filter behind most loops here: false for null, so callers may dereference p once it has
// passed. The nation ID -1 matches every nation, but special castles stay excluded even then.
bool OfNation(const CCastle* p, int32_t nNationID) {
  return p && !p->IsSpecialCastle() && (nNationID == -1 || p->GetNationID() == nNationID);
}

// Clamping comes before the narrowing, which would otherwise wrap: 3000000000 becomes 2147483647
// instead of -1294967296.
int32_t TotalToInt(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

// Sums the value over the non-special castles.
template <class F>
int64_t SumOver(const CCastleList& list, F value) {
  // The sum runs in 64 bits, so the total of many castles cannot wrap before TotalToInt limits it.
  int64_t n = 0;
  for (const CCastle* p : list.m_lstCastles)
    if (OfNation(p, -1)) n += value(*p);
  return n;
}

// Sums value x population and the population over the castles of the nation; the weighted mean,
// or 0 when the castles hold no population at all.
template <class F>
double PopulationWeighted(const CCastleList& list, int32_t nNationID, F weighted) {
  double dSum = 0.0;
  int64_t nPopulation = 0;
  for (const CCastle* p : list.m_lstCastles)
    if (OfNation(p, nNationID)) {
      // The callback must return the figure already multiplied by the population; nothing is
      // multiplied here. Populations of 1000 and 3000 with values 80 and 40 give (80000 + 120000)
      // / 4000 = 50, where a plain mean would give 60.
      dSum += weighted(*p);
      nPopulation += p->m_resource.m_nPopulation;
    }
  return nPopulation > 0 ? dSum / static_cast<double>(nPopulation) : 0.0;
}

// With bAll false, castles without facilities are left out.
bool Counts(const CCastle& c, bool bAll) { return bAll || !c.HasNoFacilities(); }

// The castles' own troops of a kind plus what the persons of the counted castles add (generals
// picked for the field, the governor, and at a capital the government with the ruler), each
// person counted once.
template <class Own, class Persons>
int32_t TotalWithPersons(const CCastleList& list, bool bAll, Own own, Persons persons) {
  int64_t n = 0;
  // Persons are gathered over all castles and summed only after the loop, because one person can
  // turn up as a picked general, as governor and in the government.
  CPersonList collected;
  for (CCastle* p : list.m_lstCastles) {
    if (!OfNation(p, -1) || !Counts(*p, bAll)) continue;
    n += own(p->m_resource);
    CPersonList picked;
    // In the parameter order of CollectGenerals: available generals only, -1 as the wanted number,
    // neither home nor weakness rule, no excluded jobs and no preferred list.
    p->PickGenerals(&picked, true, -1, false, false, 0, nullptr);
    collected.AppendList(&picked);
    if (p->m_pGovernor) collected.AddTail(p->m_pGovernor);
    if (p->IsCapital()) p->m_pNation->GetGovernmentPersons(true, collected);
  }
  if (collected.GetCount() > 0) {
    // Duplicates have to go before persons() runs, or a governor who was also picked would add his
    // troops twice.
    if (collected.HasDuplicateIds()) collected.RemoveDuplicateIds();
    n += persons(collected);
  }
  return TotalToInt(n);
}
}  // namespace

int32_t CCastleList::GetTotalPopulation(int32_t nNationID) const {
  int64_t n = 0;
  for (const CCastle* p : m_lstCastles)
    if (OfNation(p, nNationID)) n += p->m_resource.m_nPopulation;
  return TotalToInt(n);
}

// Each castle counts for itself with the same type and minimum progress; this only adds the counts
// up.
int32_t CCastleList::CountBuiltFacilities(int nFacilityType, int nMinimumProgress) const {
  return TotalToInt(SumOver(*this, [&](const CCastle& c) { return c.CountBuiltFacilities(nFacilityType, nMinimumProgress); }));
}

int32_t CCastleList::GetTotalInfluence() const {
  return TotalToInt(SumOver(*this, [](const CCastle& c) { return c.GetInfluence(); }));
}

int32_t CCastleList::GetTotalSupplyValue() const {
  return TotalToInt(SumOver(*this, [](const CCastle& c) { return c.GetSupplyValue(); }));
}

int32_t CCastleList::GetTotalCombinedStrength() const {
  return TotalToInt(SumOver(*this, [](const CCastle& c) { return c.GetCombinedStrength(); }));
}

// Rates are added as doubles and cut to a whole number once at the end: three castles of 0.4 give
// 1, whereas cutting each would give 0. The clamp is needed because converting an out-of-range
// double to int32_t is undefined in C++.
int32_t CCastleList::GetTotalRiflemenRate(bool bAll) const {
  double d = 0.0;
  for (const CCastle* p : m_lstCastles)
    if (OfNation(p, -1) && Counts(*p, bAll)) d += p->m_resource.m_dRiflemenRate;
  return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

int32_t CCastleList::GetTotalCavalryRate(bool bAll) const {
  double d = 0.0;
  for (const CCastle* p : m_lstCastles)
    if (OfNation(p, -1) && Counts(*p, bAll)) d += p->m_resource.m_dCavalryRate;
  return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

int32_t CCastleList::GetTotalInfantryArcherRate(bool bAll) const {
  double d = 0.0;
  for (const CCastle* p : m_lstCastles)
    if (OfNation(p, -1) && Counts(*p, bAll))
      d += p->m_resource.m_dArchersRate + p->m_resource.m_dHeavyInfantryRate + p->m_resource.m_dLightInfantryRate;
  return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

int32_t CCastleList::GetTotalRiflemenWithPersons(bool bAll) const {
  return TotalWithPersons(
      *this, bAll, [](const CCastleResource& r) { return int64_t{r.m_nRiflemen}; },
      [](const CPersonList& l) { return int64_t{l.SumRiflemanLimits()}; });
}

int32_t CCastleList::GetTotalCavalryWithPersons(bool bAll) const {
  return TotalWithPersons(
      *this, bAll, [](const CCastleResource& r) { return int64_t{r.m_nCavalry}; },
      [](const CPersonList& l) { return int64_t{l.SumCavalryLimits()}; });
}

// The first stock is widened to 64 bits, so the addition of the three kinds cannot overflow.
int32_t CCastleList::GetTotalInfantryArchersWithPersons(bool bAll) const {
  return TotalWithPersons(
      *this, bAll,
      [](const CCastleResource& r) { return int64_t{r.m_nLightInfantry} + r.m_nHeavyInfantry + r.m_nArchers; },
      [](const CPersonList& l) { return int64_t{l.SumOwnTroopCounts(false)}; });
}

double CCastleList::GetAveragePublicOrder(int32_t nNationID) const {
  return PopulationWeighted(*this, nNationID, [](const CCastle& c) {
    return static_cast<double>(c.m_resource.m_nPopulation) * c.m_nPublicOrder;
  });
}

// The income is not multiplied by the population, so the result is total gold over total
// population: 300 and 100 gold over 1000 and 3000 people give 0.1.
double CCastleList::GetGoldIncomePerPopulation(int32_t nNationID) const {
  return PopulationWeighted(*this, nNationID, [](const CCastle& c) { return static_cast<double>(c.m_nGoldIncome); });
}

double CCastleList::GetAverageSupplyRate(int32_t nNationID) const {
  return PopulationWeighted(*this, nNationID, [](const CCastle& c) {
    // The product is cut to a whole number for each castle before summing: a rate of 0.35 with 10
    // people adds 3, not 3.5.
    return std::trunc(c.GetSupplyRate() * c.m_resource.m_nPopulation);
  });
}

int CCastleList::GetAverageUnrest(int32_t nNationID) const {
  int64_t nSum = 0;
  for (const CCastle* p : m_lstCastles)
    if (OfNation(p, nNationID)) nSum += int64_t{p->m_resource.m_nPopulation} * p->m_nUnrest;
  const int64_t nPopulation = GetTotalPopulation(nNationID);
  // Returns 0 for a sum of 0 or less and guards the division. Otherwise 1000 people at unrest 3
  // and 3000 at 4 give 3.75, rounded to 4.
  if (nSum <= 0 || nPopulation <= 0) return 0;
  return RoundToInt(static_cast<double>(nSum) / static_cast<double>(nPopulation));
}

void CCastleList::ProduceSuppliesAndGold(int32_t nNationID, double /*dFactor*/) {
  for (CCastle* p : m_lstCastles)
    if (OfNation(p, nNationID)) p->ProduceSuppliesAndGold();
}

// Only persons strictly below nPopularity are touched. The loop walks the castle's own person
// list, so AdjustSatisfaction must not add or remove persons there.
void CCastleList::AdjustSatisfactionBelowPopularity(int nAmount, int nPopularity, int nCause) {
  for (CCastle* p : m_lstCastles)
    if (OfNation(p, -1))
      for (CPerson* pPerson : p->m_personList.m_lstPersons)
        if (pPerson && pPerson->GetPopularity(false) < nPopularity) pPerson->AdjustSatisfaction(nAmount, nCause);
}

void CCastleList::AdjustSatisfaction(int nAmount, int nCause) {
  for (CCastle* p : m_lstCastles)
    if (OfNation(p, -1))
      for (CPerson* pPerson : p->m_personList.m_lstPersons)
        if (pPerson) pPerson->AdjustSatisfaction(nAmount, nCause);
}

void CCastleList::ReducePublicOrder(int nAmount) {
  // The inner minimum keeps the order from falling below 0: 30 less 50 gives 0. The outer one
  // limits a negative amount, which raises the order: 95 with -10 gives 100.
  for (CCastle* p : m_lstCastles)
    if (OfNation(p, -1)) p->m_nPublicOrder = std::min(100, p->m_nPublicOrder - std::min(nAmount, p->m_nPublicOrder));
}

void CCastleList::RescanNearbyArmies() {
  for (CCastle* p : m_lstCastles)
    if (OfNation(p, -1)) p->ScanNearbyArmies(2);
}

void CCastleList::CollectGenerals(CPersonList& dest, bool bAvailableOnly, int nWanted, bool bKeepStrongHome,
                                  bool bSkipWeak, uint32_t dwExcludedJobs, const CIntList* pPreferred) const {
  for (CCastle* p : m_lstCastles) {
    if (!OfNation(p, -1)) continue;
    CPersonList picked;
    // nWanted goes to each castle's own pick, so dest can receive more than that in total. Persons
    // already in dest stay and are not added again.
    p->PickGenerals(&picked, bAvailableOnly, nWanted, bKeepStrongHome, bSkipWeak, dwExcludedJobs, pPreferred);
    for (CPerson* pPerson : picked.m_lstPersons)
      if (pPerson && !dest.Contains(pPerson)) dest.AddTail(pPerson);
  }
}

void CCastleList::GetCastlesInRange(const CPoint2i& pt, CCastleList& dest, int nMask, int nMaxCost,
                                    const CNation* pNation) const {
  for (CCastle* p : m_lstCastles) {
    if (!p) continue;
    // A negative nMaxCost switches the range test off, and a null pNation the relation test below.
    // A cost equal to the limit still counts as in range. Special castles are not filtered here;
    // CCastle::ChangeOwner skips them itself.
    if (nMaxCost >= 0 && p->GetTravelCostTo(pt) > nMaxCost) continue;
    if (pNation && !p->TestRelation(pNation, nMask, nullptr, nullptr)) continue;
    dest.Add(p);
  }
}

void CCastleList::ProcessTurn(int32_t nNationID, double dFactor) {
  CCastleList capitals;
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bBrask = eVariant == EGameVariant::Brask;
  for (CCastle* p : m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    // A castle with 2 suspended turns sits out two calls and acts in the third. The countdown
    // comes before the nation test, so it also runs for castles of other nations.
    if (p->m_nSuspendedTurns > 0) {
      --p->m_nSuspendedTurns;
      continue;
    }
    if (nNationID != -1 && p->GetNationID() != nNationID) continue;
    if (bBrask && !g_bBuildClassicWorldMap) {
      // The second map: castles with facilities produce and send their stock to the capital.
      if (p->HasNoFacilities()) continue;
      p->ProduceTroops();
      // Capitals are only noted here; their recruiting waits until the loop has let the other
      // castles send their troops.
      if (p->IsCapital())
        capitals.Add(p);
      else
        p->MoveTroopsToCapital();
      continue;
    }
    // These variants update only the gold income before population and production; the others also
    // run unrest, religion, public order and the population roll.
    if (bBrask || eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul) {
      p->UpdateGoldIncome(dFactor);
    } else {
      p->UpdateUnrest();
      p->UpdateReligionShares();
      p->UpdatePublicOrder();
      p->UpdateGoldIncome(dFactor);
      p->ProcessPopulationRoll();
    }
    p->UpdatePopulation();
    p->ProduceTroops();
  }
  // Filled only on the second Brask map, so the loop does nothing otherwise.
  for (CCastle* p : capitals.m_lstCastles)
    if (!p->IsSpecialCastle()) p->RecruitGenerals(false);
  capitals.Clear(false);
}
