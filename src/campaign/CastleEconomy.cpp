// The castle's goods and troops: capacities, production, supplies and gold, income, supply
// figures, garrison and defence, the best general and the troops given to generals.
#include <algorithm>
#include <climits>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/Date.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The least supply need used as a divisor, and the base need of every castle.
constexpr int kBaseSupplyNeed = 250;
// The capital's gold above which it turns gold into supplies (treasury rules).
constexpr int kCapitalGoldLimit = 100000;
// UpdateGoldIncome keeps m_nGoldIncome between 0 and this bound.
constexpr int kMaxGoldIncome = 5000000;
// Bit of the owner's variant word that raises the Pemra capacities.
constexpr uint32_t kNationBonusBit = 0x10;

bool IsEconomyVariant(EGameVariant v) { return GAME_GetVariant() == v; }

// Sums are built in 64 bits and narrowed here, so a result beyond the int range stops at its limit
// instead of wrapping round.
int32_t ClampToInt(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN is the one value unequal to itself and
// gives 0; the clamp comes before the cast because converting an out-of-range double to int is
// undefined.
int32_t TruncToInt(double d) {
  if (!(d == d)) return 0;
  return static_cast<int32_t>(std::clamp(d, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// The world-army unit class of a troop kind (0..4).
int ArmyClassOfKind(int nKind) {
  // Kinds 0 and 1 change places and kind 4 maps to class 6. The index is not checked, so callers
  // must pass 0..4.
  static const int kClass[5] = {1, 0, 2, 3, 6};
  return kClass[nKind];
}

int64_t ArmyTroops(const CWorldArmyList& list, int nClass) {
  int64_t n = 0;
  for (const CWorldArmy* a : list.m_lstArmies)
    if (a)
      for (const CPerson* p : a->m_listPersons.m_lstPersons)
        if (p) n += p->GetSoldiersOfClass(nClass);
  return n;
}

int64_t ArmySupplies(const CWorldArmyList& list) {
  int64_t n = 0;
  for (const CWorldArmy* a : list.m_lstArmies)
    if (a) n += a->m_nSupplies;
  return n;
}

// An army's supply need: the soldiers of its persons (each counts one unit), 0 without persons.
int64_t ArmySupplyNeed(const CWorldArmyList& list) {
  int64_t n = 0;
  for (const CWorldArmy* a : list.m_lstArmies)
    if (a)
      for (const CPerson* p : a->m_listPersons.m_lstPersons)
        if (p) n += std::max(0, p->m_nTroopCount) * GetUnitTypeFactorByKind(p->m_nTroopType);
  return n;
}

// An army's summed troop values, times its morale factor (when asked) and its commander's factor.
double OneArmyStrength(const CWorldArmy& a, bool bMorale) {
  double d = 0.0;
  const CPerson* pCommander = nullptr;
  for (const CPerson* p : a.m_listPersons.m_lstPersons) {
    if (!p) continue;
    d += p->GetTroopValue(p->m_nTroopType, -1);
    if (p->m_nID == a.m_nCommanderID) pCommander = p;
  }
  // Morale 50 is neutral: it gives 1.0, while morale 100 gives 1.5.
  if (bMorale) d *= a.m_nMorale * 0.01 + 0.5;
  // The commander must be among the army's own persons. With leadership 80 he multiplies the sum
  // by 1.3; if none matches m_nCommanderID the factor is 0.0 and the army has no strength, however
  // many troops it leads.
  return d * (pCommander ? pCommander->GetLeadership() * 0.01 + 0.5 : 0.0);
}

// Summed strength of the armies with morale and commander.
double ArmyStrength(const CWorldArmyList& list) {
  double dTotal = 0.0;
  for (const CWorldArmy* a : list.m_lstArmies)
    if (a) dTotal += OneArmyStrength(*a, true);
  return dTotal;
}

// The resource block's amount and capacity fields of a kind 0..5, null outside.
int32_t* AmountField(CCastleResource& r, int nKind) {
  // The pointer leads into the block passed in, so callers change the pool through it. Kinds are
  // numbered differently from unit types: heavy infantry is kind 0 but unit type 1, archers are
  // kind 3 but unit type 4.
  switch (nKind) {
    case 0: return &r.m_nHeavyInfantry;
    case 1: return &r.m_nLightInfantry;
    case 2: return &r.m_nCavalry;
    case 3: return &r.m_nArchers;
    case 4: return &r.m_nRiflemen;
    case 5: return &r.m_nSupplies;
    default: return nullptr;
  }
}

// Rates are per head of population; GetRawProduction multiplies them by it. An unknown kind yields
// 0.0 and so produces nothing.
double RateField(const CCastleResource& r, int nKind) {
  switch (nKind) {
    case 0: return r.m_dHeavyInfantryRate;
    case 1: return r.m_dLightInfantryRate;
    case 2: return r.m_dCavalryRate;
    case 3: return r.m_dArchersRate;
    case 4: return r.m_dRiflemenRate;
    case 5: return r.m_dSuppliesRate;
    default: return 0.0;
  }
}

// The unit type of the troops of a kind 0..4.
int UnitTypeOfKind(int nKind) {
  // The mapping swaps 0 with 1 and 3 with 4, so it is its own inverse and KindOfUnitType uses the
  // same numbers. The index is not checked here.
  static const int kType[5] = {1, 0, 2, 4, 3};
  return kType[nKind];
}

// The kind of a unit type 0..4, -1 for the others.
int KindOfUnitType(int nUnitType) {
  static const int kKind[5] = {1, 0, 2, 4, 3};
  return nUnitType >= 0 && nUnitType <= 4 ? kKind[nUnitType] : -1;
}

// 2 to the power n(22) x n(8) x 50 + n(3)^2 x 10: Brask's supply extra.
int BraskSupplyExtra(const CCastle& c) {
  const int n22 = c.CountBuiltFacilities(22, 100);
  const int n8 = c.CountBuiltFacilities(8, 100);
  const int n3 = c.CountBuiltFacilities(3, 100);
  // With n22 = 2, n8 = 3 and n3 = 2 this is 4 x 3 x 50 + 2 x 2 x 10 = 640. Without type 8
  // facilities those of type 22 add nothing.
  return TruncToInt(PowInt(2.0, n22) * n8 * 50) + n3 * n3 * 10;
}
// The nation's tax income: over its castles that are not special, the smaller of the nation's
// tax level and the castle's untaxed rest of its supply yield.
int NationTaxIncome(const CNation& nation, double dFactor) {
  int64_t n = 0;
  for (const CCastle* c : nation.m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    const int64_t b = TruncToInt(c->GetSupplyRate() * c->m_resource.m_nPopulation * dFactor);
    // With a yield of 1000 and a local tax of 0.05 at most 950 is left for the nation: a levy rate
    // of 0.3 takes 300, a rate of 0.98 takes 950 instead of 980.
    n += std::min<int64_t>(RoundToInt(nation.m_dLevyRate * static_cast<double>(b)),
                           b - RoundToInt(static_cast<double>(b) * c->m_dLocalTax));
  }
  return ClampToInt(n);
}
}  // namespace

double CCastle::GetCompositionFactor(int32_t nCode) {
  // Just the low four bits count, so 0x23 is read as 3 and gives 0.85. Codes without a case of
  // their own give the neutral 1.0, and 15 cancels whatever it is multiplied with.
  switch (nCode & 0xF) {
    case 1: return 0.95;
    case 3: return 0.85;
    case 5: return 1.0;
    case 7: return 0.75;
    case 11: return 0.65;
    case 15: return 0.0;
    default: return 1.0;
  }
}

int CCastle::GetResourceAmount(int nKind, bool bArmies, bool bReserve, bool bInCharge,
                               bool bArmySupplies) const {
  // Kind -2 adds up the five troop kinds with the same flags; supplies are not part of that total.
  if (nKind == -2) {
    int64_t n = 0;
    for (int k = 0; k <= 4; ++k) n += GetResourceAmount(k, bArmies, bReserve, bInCharge, bArmySupplies);
    return ClampToInt(n);
  }
  // The cast lets a const method use the shared accessor; the field is just read here.
  const int32_t* pAmount = AmountField(const_cast<CCastleResource&>(m_resource), nKind);
  if (!pAmount) return 0;
  int64_t n = *pAmount;
  // Supplies heed bArmySupplies alone, and troops heed the other three flags, so a flag of the
  // wrong sort has no effect.
  if (nKind == 5) {
    if (bArmySupplies) n += ArmySupplies(m_listArmies);
    return ClampToInt(n);
  }
  const int nType = UnitTypeOfKind(nKind);
  if (bArmies) n += ArmyTroops(m_listArmies, ArmyClassOfKind(nKind));
  if (bReserve) n += m_listReserveGenerals.SumTroopCountOfType(nType, false);
  if (bInCharge)
    if (const CPerson* p = GetPersonInCharge(false)) n += p->GetTroopCount(nType);
  return ClampToInt(n);
}

int CCastle::GetResourceCapacity(int nKind, bool bWithFacilities) const {
  const CCastleResource& r = m_resource;
  // The bonus needs the Pemra variant, a nation and its bonus bit together. It then raises heavy
  // infantry, cavalry and archers by 100 each, while light infantry and supplies have their own
  // additions below.
  const bool bPemraBonus = IsEconomyVariant(EGameVariant::Pemra) && m_pNation && (m_pNation->m_dwVariantBits & kNationBonusBit);
  const int nBonus = bPemraBonus ? 100 : 0;
  const bool bBrask = IsEconomyVariant(EGameVariant::Brask);
  int64_t n = 0;
  switch (nKind) {
    case 0: n = int64_t{r.m_nHeavyInfantryCapacity} + nBonus; break;
    case 1:
      n = r.m_nLightInfantryCapacity;
      if (bWithFacilities) {
        n += 200 * CountBuiltFacilities(13, 100);
        if (bBrask) n += 200 * CountBuiltFacilities(1, 100);
      }
      // This bonus counts facilities of type 8 even when bWithFacilities is false: two of them add
      // 100 + 200 = 300.
      if (bPemraBonus) n += 100 + 100 * CountBuiltFacilities(8, 100);
      break;
    case 2: n = int64_t{r.m_nCavalryCapacity} + nBonus; break;
    case 3: n = int64_t{r.m_nArchersCapacity} + nBonus; break;
    // Outside Brask riflemen have no capacity, so a clamped AddResource sets their pool to 0.
    case 4: n = bBrask ? r.m_nRiflemenCapacity : 0; break;
    case 5:
      n = r.m_nSuppliesCapacity;
      if (bPemraBonus) n += 1000;
      if (bWithFacilities)
        n += bBrask ? 200 * CountBuiltFacilities(19, 100) : 500 * CountBuiltFacilities(3, 100);
      break;
    case -2:
      // The total covers the five troop kinds; supplies have to be asked for separately.
      for (int k : {1, 0, 3, 2, 4}) n += GetResourceCapacity(k, bWithFacilities);
      break;
    default: return 0;
  }
  return ClampToInt(n);
}

// Returns the new amount of the pool, or 0 for a kind without a pool. Without bClamp neither
// capacity nor zero is a limit, so a large negative amount can leave the pool below zero.
int CCastle::AddResource(int nAmount, int nKind, bool bClamp) {
  int32_t* pAmount = AmountField(m_resource, nKind);
  if (!pAmount) return 0;
  int64_t n = int64_t{*pAmount} + nAmount;
  // The clamp acts on the whole pool and not just on the addition: 1200 held with a capacity of
  // 1000 becomes 1000 even when 50 is taken away. The inner max keeps the upper bound from falling
  // below the lower one, which std::clamp requires.
  if (bClamp) n = std::clamp<int64_t>(n, 0, std::max(0, GetResourceCapacity(nKind, true)));
  *pAmount = ClampToInt(n);
  return *pAmount;
}

// The two modes measure different things: the maximum is the capacity of the castle's pools, while
// the current figure also counts troops with the armies, the reserve generals and the person in
// charge.
int CCastle::GetTotalTroops(bool bMaximum) const {
  return bMaximum ? GetResourceCapacity(-2, true) : GetResourceAmount(-2, true, true, true, true);
}

double CCastle::GetRawProduction(int nKind) const {
  return RateField(m_resource, nKind) * m_resource.m_nPopulation;
}

int CCastle::GetBaseProduction(int nKind) const {
  int nTotal = RoundToInt(GetRawProduction(nKind));
  // A castle that is no capital, or has a hostile army at it, stops at its own production. The
  // capital loop below skips capitals, so the recursion goes one level deep.
  if (!IsCapital() || (m_dwFlags2 & CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE)) return nTotal;
  const double dExtra = IsEconomyVariant(EGameVariant::Brask) ? 0.0 : 1.0;
  for (const CCastle* c : m_pNation->m_castleList.m_lstCastles) {
    if (!c || c == this || c->IsCapital() || c->IsSpecialCastle()) continue;
    // Each castle adds 5% of its production, plus 1 outside Brask, and the total is cut to a whole
    // number at every step. With 100 of its own and two castles producing 50 each, the capital
    // gets 103 and then 106; in Brask 102 and then 104.
    nTotal = TruncToInt(nTotal + 0.05 * c->GetBaseProduction(nKind) + dExtra);
  }
  return nTotal;
}

// This is the share owed to the person in charge, without the base itself; ProduceSuppliesAndGold
// adds the two. A base of 100 under an available person of skill 80 gives 200 here, so 300
// together.
int CCastle::GetProduction(int nKind) const {
  return TruncToInt(GetBaseProduction(nKind) * GetPersonSkillFactor(GetPersonInCharge(false), nKind));
}

double CCastle::GetPersonSkillFactor(const CPerson* pPerson, int nKind) const {
  if (!pPerson) return 0.0;
  // A person who is not available still counts for a quarter. Skill 40 gives a factor of 1.0 when
  // he is available and 0.25 when he is not; without a person it is 0.0.
  const double w = pPerson->IsAvailable() ? 1.0 : 0.25;
  int nSkill = 0;
  if (nKind == 5)
    nSkill = pPerson->GetPoliticalSkill(false, false);
  else if (nKind >= 0 && nKind <= 4)
    nSkill = std::max(0, pPerson->GetUnitSkill(UnitTypeOfKind(nKind), false));
  return w * nSkill / 40.0;
}

double CCastle::GetGovernanceValue(int nKind, int nMode) const {
  const double g = m_pGovernor ? m_pGovernor->GetPoliticalSkill(false, false) * 0.01 : 0.0;
  if (nMode == CASTLE_GOVERNANCE_SKILL_ONLY) return g;
  const double c = 0.9 * g + 0.1;
  // The nation's policy value of a kind is its government's political rating.
  const double d = m_pNation ? m_pNation->GetPoliticalRating(nKind) : 0.01;
  // Governor and government each count a little alone, but most of the weight is on their product,
  // so both must be good for a high value. Skill 80 gives c = 0.82, and with d = 0.5 the result is
  // 0.075 + 0.123 + 0.287 = 0.485. Without a governor c is 0.1.
  return 0.15 * d + 0.15 * c + 0.7 * c * d;
}

double CCastle::GetTaxContentment() const {
  const double dLevel = m_pNation ? m_pNation->m_dLevyRate : 0.0;
  // Both taxes are felt as one sum. A levy rate of 0.3 with a local tax of 0.05 gives t = 0.35 and
  // a contentment of 0.8; the clamp keeps the result from falling below 0.15.
  const double t = std::clamp(dLevel + m_dLocalTax, 0.0, 1.0);
  // A light tax is not felt at all; above it every point of tax costs a point of contentment.
  return t <= 0.15 ? 1.0 : 1.15 - t;
}

double CCastle::GetYieldRate(int nKind) const {
  if (m_dwFlags2 & CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE) return 0.00001;
  const EGameVariant v = GAME_GetVariant();
  const bool bFullRate = v == EGameVariant::Pemra || v == EGameVariant::Brask;
  double f = bFullRate ? 1.0 : 0.3;
  const bool bPlayed = m_pNation && !m_pNation->IsAIControlled();
  // These flags replace the rate of the variant altogether. Flag 0x4 is tested first and applies
  // to a nation not controlled by the AI; otherwise flag 0x8 gives AI nations 0.45 and the rest,
  // castles without a nation included, 1.5.
  if ((g_dwGameFlags & 0x4) && bPlayed)
    f = 0.45;
  else if (g_dwGameFlags & 0x8)
    f = m_pNation && m_pNation->IsAIControlled() ? 0.45 : 1.5;
  if (!bFullRate) {
    const double w = m_nPhilosophy == 0 || m_nPhilosophy == 2 ? m_adPhilosophyWeights[0]
                     : m_nPhilosophy == 1                     ? m_adPhilosophyWeights[1]
                                                              : 0.5;
    // A weight of 0.5 leaves light infantry and archers unchanged (0.25 + 0.75 = 1.0), and a
    // weight of 1.0 raises them by a quarter.
    if (nKind == 1 || nKind == 3) f *= 0.5 * w + 0.75;
    if (nKind == 4) f *= m_adPhilosophyWeights[2] + 0.9;
  }
  // An unknown kind gets 1.0, but a hostile army at the castle has already returned its tiny rate
  // by then.
  if (nKind < 0 || nKind > 5) return 1.0;
  const double dBase = RateField(m_resource, nKind);
  if (IsEconomyVariant(EGameVariant::Brask)) {
    if (nKind == 2) return f * dBase / 2;
    if (nKind == 4) {
      const int nYear = m_pCampaignData ? m_pCampaignData->m_date.m_nYear : 1565;
      // Each year before 1565 takes a full point off the halved rate, so 1563 subtracts 2, and the
      // max stops the result at zero. From 1565 on nothing is taken off; without campaign data the
      // year counts as 1565.
      return std::max(0.0, f * dBase / 2 + (nYear <= 1565 ? nYear - 1565 : 0));
    }
  }
  return f * dBase;
}

int CCastle::GetFacilityBonus(int nKind) const {
  // The bonus depends on m_pGovernor itself, so a capital with a ruler but no governor gets none.
  if (!m_pGovernor) return 0;
  auto n = [this](int t) { return CountBuiltFacilities(t, 100); };
  const EGameVariant v = GAME_GetVariant();
  const bool bPemra = v == EGameVariant::Pemra, bBrask = v == EGameVariant::Brask;
  switch (nKind) {
    case 0: return 100 * n(9);
    case 1: return bPemra ? 200 * n(1) : bBrask ? 25 * n(20) : 0;
    case 2: return bPemra ? 50 * n(4) : bBrask ? 10 * n(4) : 0;
    case 3: return 200 * n(14);
    case 4:
      if (bPemra) return 100 * n(9);
      // One facility of type 17 is enough to double the yield of those of type 15: three of them
      // give 6 without it and 12 with it.
      if (bBrask) return n(15) * (n(17) > 0 ? 4 : 2);
      return 0;
    case 5:
      if (bPemra)
        return n(8) * ((m_pNation && (m_pNation->m_dwVariantBits & kNationBonusBit)) ? 300 : 200);
      if (bBrask) return BraskSupplyExtra(*this);
      return 0;
    default: return 0;
  }
}

void CCastle::ProduceSuppliesAndGold() {
  // Revolt or a hostile army ends the method before the local tax, the pools or the nation's funds
  // are touched.
  if (m_bRevolt || (m_dwFlags2 & CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE)) return;
  // The rate is set back to 5% on each producing call. The gold below is figured with it, and
  // GetExpectedIncome and GetTaxContentment read it afterwards.
  m_dLocalTax = 0.05;
  int64_t nTotal = int64_t{GetBaseProduction(5)} + GetProduction(5);
  if (m_pGovernor) {
    if (IsEconomyVariant(EGameVariant::Pemra))
      nTotal += CountBuiltFacilities(8, 100) *
                ((m_pNation && (m_pNation->m_dwVariantBits & kNationBonusBit)) ? 300 : 200);
    else if (IsEconomyVariant(EGameVariant::Brask))
      nTotal += BraskSupplyExtra(*this);
  }
  AddResource(ClampToInt(nTotal), 5, true);
  // Gold follows the full production and not the part that fitted into the store: 2000 produced
  // gives 100 gold even when the supplies are at capacity.
  const int nGold = RoundToInt(static_cast<double>(nTotal) * m_dLocalTax);
  CCastle* pCapital = m_pNation ? m_pNation->GetCapital() : nullptr;
  if (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) {
    m_resource.m_nGold = ClampToInt(int64_t{m_resource.m_nGold} + nGold);
    if (pCapital) pCapital->m_resource.m_nGold = ClampToInt(int64_t{pCapital->m_resource.m_nGold} + nGold);
    if (m_pNation) {
      m_pNation->m_nTreasury = ClampToInt(int64_t{m_pNation->m_nTreasury} + nGold);
      // A negative fund is replaced by the capital's gold instead of being added to. That gold
      // already contains nGold, so this order of steps matters.
      if (m_pNation->m_nCivilRewardFund < 0 && pCapital)
        m_pNation->m_nCivilRewardFund = pCapital->m_resource.m_nGold;
      else
        m_pNation->m_nCivilRewardFund = ClampToInt(int64_t{m_pNation->m_nCivilRewardFund} + nGold);
    }
    if (pCapital && pCapital->m_resource.m_nGold >= kCapitalGoldLimit) {
      const int nCapacity = GetResourceCapacity(5, true);
      if (m_resource.m_nSupplies < nCapacity) {
        // The capital keeps at least 99999 gold, and the castle takes no more than its free room.
        // With 100500 gold and room for 300 it moves 300; with room for 1000 it moves 501. Gold
        // turns into supplies one for one.
        const int nMove = std::min(pCapital->m_resource.m_nGold - (kCapitalGoldLimit - 1),
                                   nCapacity - m_resource.m_nSupplies);
        pCapital->m_resource.m_nGold -= nMove;
        m_resource.m_nSupplies += nMove;
      }
    }
  } else {
    // Without treasury rules the amount goes into the capital's supplies, not its gold, and is not
    // held to the capacity there.
    if (pCapital) pCapital->AddResource(nGold, 5, false);
    if (m_pNation) m_pNation->m_nTreasury = ClampToInt(int64_t{m_pNation->m_nTreasury} + nGold);
  }
}

// Integer division drops the remainder, so 250 loses 2 and becomes 248, and a store below 100
// loses nothing.
void CCastle::DecaySupplies() { m_resource.m_nSupplies += m_resource.m_nSupplies / -100; }

// Ulvo and Irda use a tenth of the popularity of the person in charge, cut to a whole number (85
// gives 8), or 1 when nobody is in charge. The other variants use the castle's gold income.
int CCastle::GetInfluence() const {
  if (IsEconomyVariant(EGameVariant::Ulvo) || IsEconomyVariant(EGameVariant::Irda)) {
    const CPerson* p = GetPersonInCharge(false);
    return p ? p->m_nPopularity / 10 : 1;
  }
  return m_nGoldIncome;
}

void CCastle::UpdateGoldIncome(double dFactor) {
  const int p = m_resource.m_nPopulation;
  const double dBase = dFactor * GetRawProduction(4) * GetBlockConditionFactor() *
                       GetReligionFactor(2) * 0.001 * p;
  // These two variants add the rounded change straight to the castle's income and do not report it
  // to the nation.
  if (IsEconomyVariant(EGameVariant::Ulvo) || IsEconomyVariant(EGameVariant::Irda)) {
    m_nGoldIncome = ClampToInt(std::clamp<int64_t>(int64_t{m_nGoldIncome} + RoundToInt(dBase), 0, kMaxGoldIncome));
    return;
  }
  const int64_t v = TruncToInt(200.0 * CountBuiltFacilities(12, 100) + dBase);
  // Large populations damp the change, with the divisor rising by one for every 500000 people.
  // With 1200000 people it is 3, so v = 300 gives 1200 / 3 = 400.
  const int64_t d = (4 * v) / (p / 500000 + 1);
  const int64_t nSum = int64_t{m_nGoldIncome} + d;
  if (nSum < 0) {
    // The nation hears just the part that fits: an income of 100 with a change of -250 is reported
    // as -100. The report must come before the field is overwritten, because the amount is read
    // from it.
    if (m_pNation) m_pNation->AddCastleGoldChange(-m_nGoldIncome);
    m_nGoldIncome = 0;
  } else if (nSum > kMaxGoldIncome) {
    if (m_pNation) m_pNation->AddCastleGoldChange(kMaxGoldIncome - m_nGoldIncome);
    m_nGoldIncome = kMaxGoldIncome;
  } else if (m_pNation) {
    m_pNation->AddCastleGoldChange(ClampToInt(d));
  }
}

int CCastle::GetExpectedIncome(bool bWithTrade, double dFactor) const {
  // For a capital both arguments are ignored: the result is the tax income of the whole nation at
  // factor 1.0, without trade.
  if (IsCapital()) return NationTaxIncome(*m_pNation, 1.0);
  const int64_t b = TruncToInt(GetSupplyRate() * m_resource.m_nPopulation * dFactor);
  int64_t n = RoundToInt(static_cast<double>(b + GetFacilityValue(3)) * m_dLocalTax);
  if (bWithTrade) n += GetTradeIncome();
  return ClampToInt(n);
}

int CCastle::GetTotalIncome() const {
  int64_t n = int64_t{GetExpectedIncome(false, 1.0)} + GetTradeIncome();
  // A capital counts the nation's tax income here a second time (its expected income is it).
  if (IsCapital()) n += NationTaxIncome(*m_pNation, 1.0);
  return ClampToInt(n);
}

int CCastle::GetSupplyNeed() const {
  const uint32_t w = m_dwWorldArmyMissionAssignedByNation;
  // This mission bit overrides the rest: the need depends on the number of land armies and not on
  // their soldiers. Three armies need 3 x 250 / 4 = 187.
  if (w & 0x400) return m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND) * kBaseSupplyNeed / 4;
  int64_t need = ArmySupplyNeed(m_listArmies);
  if (IsCapital()) {
    need += ArmySupplyNeed(m_pNation->m_listWorldArmies);
    if (const CPerson* pRuler = m_pNation->GetRuler(false)) {
      // A boldness of 75 is neutral and a bolder ruler asks for less. Zero or less takes 1.75
      // directly, which also avoids dividing by zero.
      const double q = pRuler->m_nBoldness > 0 ? 75.0 / pRuler->m_nBoldness : 1.75;
      need *= RoundFloatToInt(static_cast<float>(std::clamp(q, 0.25, 1.75)));
    }
  }
  // The mission bits are tested in order and the first match decides. A need of 1000 with both
  // 0x80 and 0x3 set gives 5 x 1000 + 250 = 5250. The base need is added after the multiplication.
  if (w & 0x80) return ClampToInt(need * 5 + kBaseSupplyNeed);
  if (w & 0xc) return ClampToInt(need * 3 + kBaseSupplyNeed);
  if (w & 0x4000) return ClampToInt(need * 2 + kBaseSupplyNeed);
  if (w & 0x3) return ClampToInt(TruncToInt(need * 1.5) + int64_t{kBaseSupplyNeed});
  return ClampToInt(need + kBaseSupplyNeed);
}

double CCastle::GetSupplyRatio() const {
  int64_t need = ArmySupplyNeed(m_listArmies);
  if (IsCapital()) need += ArmySupplyNeed(m_pNation->m_listWorldArmies);
  // The base need is a floor for the divisor, so a castle without armies does not divide by zero:
  // 500 supplies there give 2.0.
  return m_resource.m_nSupplies / static_cast<double>(std::max<int64_t>(need, kBaseSupplyNeed));
}

double CCastle::GetSupplyFactor() const {
  // A block condition of zero still leaves 15% of the supply; governance and religion then scale
  // the whole.
  return (GetBlockConditionFactor() * 0.85 + 0.15) * GetGovernanceValue(5, 0) * GetReligionFactor(1);
}

double CCastle::GetSupplyRate() const {
  // Under treasury rules a fixed rate takes the place of the castle's own supplies rate.
  if (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) return GetSupplyFactor() * 0.07;
  return GetSupplyFactor() * m_resource.m_dSuppliesRate;
}

int CCastle::GetSupplyValue() const {
  if (!IsEconomyVariant(EGameVariant::Brask)) return GetResourceCapacity(5, true) / 100;
  const double b = GetBaseProduction(5);
  double s = 0.0;
  if (const CPerson* p = GetPersonInCharge(false))
    s = p->GetPoliticalSkill(true, true) * (p->IsAvailable() ? 1.0 : 0.25) / 40.0;
  const int e = m_pGovernor ? BraskSupplyExtra(*this) : 0;
  // Brask counts the store plus three times the production. With 1000 in store, a base of 200, a
  // skill factor of 1.0 and no facility extra it is 1000 + 3 x 400 = 2200.
  return ClampToInt(int64_t{m_resource.m_nSupplies} + 3 * int64_t{TruncToInt(b + b * s + e)});
}

double CCastle::GetFillRatio(int nKind, bool bWithArmies, bool bWithReserve) const {
  if (nKind < 0 || nKind > 5) return 0.0;
  // For supplies bWithArmies has to be passed on as the army supplies flag, because
  // GetResourceAmount ignores the troop flags there. The person in charge is left out of the call,
  // since ruler and governor are added below and would be counted twice.
  double dAmount = GetResourceAmount(nKind, bWithArmies && nKind != 5, bWithReserve && nKind != 5,
                                     false, bWithArmies && nKind == 5);
  if (nKind != 5) {
    const int nType = UnitTypeOfKind(nKind);
    if (IsCapital())
      if (const CPerson* r = m_pNation->GetRuler(false)) dAmount += r->GetTroopCount(nType);
    if (m_pGovernor) dAmount += m_pGovernor->GetTroopCount(nType);
  }
  double dCapacity = 0.0;
  switch (nKind) {
    // Light infantry and supplies are the two kinds whose capacity depends on the facilities flag;
    // the others give the same figure either way.
    case 1:
    case 5: dCapacity = GetResourceCapacity(nKind, true); break;
    default: dCapacity = GetResourceCapacity(nKind, false); break;
  }
  // No capacity: an empty pool is empty, anything held fills it.
  if (dCapacity <= 0.0) return dAmount > 0.0 ? 1.0 : 0.0;
  return dAmount / dCapacity;
}

// Kind 0 values the five ordinary pools, kind 1 the pool of unit type 8, and other kinds give 0.
// The best general turns each head count into a troop value; without one the bare count stands.
int CCastle::GetGarrisonSoldiers(int nKind) const {
  const CPerson* pBest = GetBestGeneral();
  if (nKind == 1) {
    if (!pBest) return m_resource.m_nUnitType8;
    return TruncToInt(pBest->GetTroopValue(8, m_resource.m_nUnitType8));
  }
  if (nKind != 0) return 0;
  int64_t n = 0;
  for (int k = 0; k <= 4; ++k) {
    const int32_t nCount = *AmountField(const_cast<CCastleResource&>(m_resource), k);
    n += pBest ? TruncToInt(pBest->GetTroopValue(UnitTypeOfKind(k), nCount)) : nCount;
  }
  return ClampToInt(n);
}

int32_t CCastle::GetDefenceStrength() const {
  if (IsEconomyVariant(EGameVariant::Brask) && !g_bBuildClassicWorldMap) {
    // The persons' troops, and the soldiers the castle holds in its pools besides: a garrison
    // defends the walls whether or not a person leads it.
    double d = GetGarrisonSoldiers(0);
    for (const CPerson* p : m_personList.m_lstPersons)
      if (p) d += p->GetTroopValue(p->m_nTroopType, -1);
    return TruncToInt(d);
  }
  // A capital is defended by the nation's world armies in place of the castle's own list.
  const CWorldArmyList& armies = IsCapital() ? m_pNation->m_listWorldArmies : m_listArmies;
  // Short supplies can halve the defence at worst, and a surplus adds nothing. Armies of 600 and a
  // garrison of 400 at a ratio of 0.3 give 1000 x 0.5 = 500.
  const double r = std::clamp(GetSupplyRatio(), 0.5, 1.0);
  return RoundToInt((ArmyStrength(armies) + GetGarrisonSoldiers(0)) * r);
}

// A single pass in which each candidate is compared with the best so far, so the order of the list
// can decide between close rivals. The result is null when nobody passes the filter.
CPerson* CCastle::GetBestGeneral() const {
  CPerson* pBest = nullptr;
  const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p || p->m_nBaseCastleID != m_nID || !p->IsAvailableInCastle(m_nID, false) ||
        p->m_dwJobFlag == PERSON_JOB_NINJA || !p->IsLivingAdult())
      continue;
    if (!pBest) {
      pBest = p;
      continue;
    }
    const int rp = p->GetJobRank(p->m_dwJobFlag), rb = pBest->GetJobRank(pBest->m_dwJobFlag);
    // A lead of more than 10 ranks wins outright and a lower rank loses outright. A rank equal or
    // up to 10 higher goes on to the tests below.
    if (rp > rb + 10) {
      pBest = p;
      continue;
    }
    if (rp < rb) continue;
    const int sp = p->GetPoliticalSkill(false, false), sb = pBest->GetPoliticalSkill(false, false);
    // From here one met condition is enough to take the place: clearly higher popularity, high
    // integrity under a ruler of high integrity, more political skill, or ambition more than 10
    // points lower. A popularity of 230 beats 190, since 1.15 x 190 is 218.5.
    if (p->m_nPopularity > 200 && p->m_nPopularity > 1.15 * pBest->m_nPopularity)
      pBest = p;
    else if (pRuler && pRuler->m_nIntegrity > 90 && p->m_nIntegrity > 90)
      pBest = p;
    else if (sp > sb + 10 || p->m_nAmbition < pBest->m_nAmbition - 10 || sp > sb)
      pBest = p;
  }
  return pBest;
}

bool CCastle::IsUnitTypeAvailable(int t) const {
  if (t == -1) return true;
  if (t == 8) return m_nSpecialUnitID != -1;
  if (t < 0 || t > 8) return false;
  // Types 0, 1, 2 and 4 exist in each listed culture. Type 3 is missing from the first two groups,
  // type 6 belongs to cultures 2 and 5, and types 5 and 7 are available in none.
  switch (GetCulture()) {
    case 1: case 4: case 7: return t == 0 || t == 1 || t == 2 || t == 4;
    case 2: case 5: return t == 0 || t == 1 || t == 2 || t == 4 || t == 6;
    case 3: case 6: case 8: case 9: return t >= 0 && t <= 4;
    default: return false;
  }
}

int CCastle::GetUnitTypeFactor(int t) const {
  if (IsEconomyVariant(EGameVariant::Brask) || IsEconomyVariant(EGameVariant::Pemra) || IsEconomyVariant(EGameVariant::Ozul)) return 0;
  return GetUnitTypeFactorByKind(t, GetCulture());
}

// Indexed by unit type and not by resource kind, so 3 means riflemen here and archers in
// AmountField. The pointer leads into the castle's own pool; outside 0..8 it is null and must be
// tested.
int32_t* CCastle::GetUnitTypePool(int nUnitType) {
  CCastleResource& r = m_resource;
  switch (nUnitType) {
    case 0: return &r.m_nLightInfantry;
    case 1: return &r.m_nHeavyInfantry;
    case 2: return &r.m_nCavalry;
    case 3: return &r.m_nRiflemen;
    case 4: return &r.m_nArchers;
    case 5: return &r.m_nUnitType5;
    case 6: return &r.m_nUnitType6;
    case 7: return &r.m_nUnitType7;
    case 8: return &r.m_nUnitType8;
    default: return nullptr;
  }
}

void CCastle::AddTroopsOfUnitType(int nUnitType, int nCount) {
  // Types 5 to 8 have pools too but are ignored here. Capacity is not checked, and a negative
  // count takes troops out.
  if (nUnitType < 0 || nUnitType > 4) return;
  int32_t* pPool = GetUnitTypePool(nUnitType);
  *pPool = ClampToInt(int64_t{*pPool} + nCount);
}

// Returns false for a missing general or an invalid type. True does not prove that he received
// troops, because it is also returned when he just keeps his old ones.
bool CCastle::AssignTroops(CPerson* pGeneral, double dShare, int nUnitType, bool bStrict) {
  if (!pGeneral) return false;
  const int nOldType = pGeneral->m_nTroopType;
  if (nUnitType == -1) nUnitType = nOldType;
  if (nUnitType < 0 || nUnitType > 8) return false;
  const int nOldCount = pGeneral->m_nTroopCount;
  int32_t* pOldPool = GetUnitTypePool(nOldType);
  // The amount is remembered before his old troops go back, so that a failed assignment can be
  // undone.
  const int32_t nOldPoolBefore = pOldPool ? *pOldPool : 0;
  // The capacity a pool takes returned troops up to.
  auto poolCapacity = [this](int t) -> int64_t {
    const int k = KindOfUnitType(t);
    if (k >= 0) return GetResourceCapacity(k, false);
    switch (t) {
      case 5: return m_resource.m_nUnitType5Capacity;
      case 6: return m_resource.m_nUnitType6Capacity;
      case 7: return m_resource.m_nUnitType7Capacity;
      case 8: return m_resource.m_nUnitType8Capacity;
      default: return 0;
    }
  };
  int nCurrent = nOldCount;
  // On a change of type his old troops return first, up to the pool's capacity. A pool of 950 with
  // room for 1000 takes 50 of 100 returned and the rest are lost; one already above its capacity
  // stays as it is.
  if (nUnitType != nOldType) {
    if (pOldPool && nOldCount > 0)
      *pOldPool = ClampToInt(std::max<int64_t>(*pOldPool, std::min<int64_t>(int64_t{*pOldPool} + nOldCount, poolCapacity(nOldType))));
    pGeneral->m_nTroopCount = 0;
    nCurrent = 0;
  }
  int32_t* pPool = GetUnitTypePool(nUnitType);
  const int nMax = GetMaxTroopsOfUnitType(nUnitType);
  // The share is taken from the maximum, is at least one soldier, and is then cut to what he can
  // still lead. With a maximum of 200, a share of 0.5 and 150 already led, m is 100 and then 50.
  int m = std::max(1, TruncToInt(nMax * dShare));
  m = std::min(m, std::max(0, nMax - nCurrent));
  // The smallest useful unit is 5 cavalry, 10 of the other types up to 4, or 1 of the special
  // types, and less when he has room for less.
  const int nLeast = std::min(m, nUnitType == 2 ? 5 : nUnitType <= 4 ? 10 : 1);
  if (*pPool >= m) {
    *pPool -= m;
    pGeneral->m_nTroopCount = nCurrent + m;
  } else if (!bStrict || *pPool + nCurrent < nLeast) {
    // He keeps (or gets back) what he led; the pools keep their amounts.
    if (pOldPool) *pOldPool = nOldPoolBefore;
    pGeneral->m_nTroopCount = nOldCount;
    // This return comes before SetTroopType, so he keeps his old type as well as his old count.
    return true;
  } else {
    // Reached just with bStrict set: a pool too small for m is emptied for him. With 30 in the
    // pool, m = 50 and nobody led yet, he gets 30.
    pGeneral->m_nTroopCount = nCurrent + *pPool;
    *pPool = 0;
  }
  pGeneral->SetTroopType(nUnitType);
  return true;
}

void CCastle::ProduceTroops() {
  if (m_dwFlags2 & CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE) return;
  const CPerson* pInCharge = GetPersonInCharge(false);
  for (int k : {1, 3, 0, 2}) {
    // Troops out with the armies still take up room, so sending them away does not allow more to
    // be raised. The floor of zero means a pool above its capacity stops growing but is not cut
    // back.
    const int64_t nRoom = std::max<int64_t>(
        0, int64_t{GetResourceCapacity(k, true)} - *AmountField(m_resource, k) - ArmyTroops(m_listArmies, ArmyClassOfKind(k)));
    const double b = GetBaseProduction(k);
    const double f = GetPersonSkillFactor(pInCharge, k);
    // Production is the facility bonus, the base and the person's share of that base; with nobody
    // in charge f is 0.0 and the base remains.
    const int64_t nProduced = int64_t{GetFacilityBonus(k)} + TruncToInt(b + b * f);
    int32_t* pAmount = AmountField(m_resource, k);
    *pAmount = ClampToInt(*pAmount + std::clamp<int64_t>(nProduced, 0, nRoom));
  }
  if (!(IsEconomyVariant(EGameVariant::Ulvo) || IsEconomyVariant(EGameVariant::Brask) || IsEconomyVariant(EGameVariant::Irda))) return;
  CCastleResource& r = m_resource;
  // Below 1.0 the riflemen rate grows by 7% with each call that gets this far, so production
  // itself drives its spread.
  if (r.m_dRiflemenRate < 1.0) r.m_dRiflemenRate *= 1.07;
  // A rate still under 0.025 is lifted to a twentieth of the base rate, or to 0.025 if that is
  // more. Once it reaches 1.0 it jumps to the base rate: with a base rate of 3.0, 0.95 grows to
  // 1.0165 and then becomes 3.0.
  if (r.m_dRiflemenRate <= 0.0 || r.m_dRiflemenRate < 0.025)
    r.m_dRiflemenRate = std::max(r.m_dRiflemenBaseRate / 20.0, 0.025);
  else if (r.m_dRiflemenRate >= 1.0 && r.m_dRiflemenRate < r.m_dRiflemenBaseRate)
    r.m_dRiflemenRate = r.m_dRiflemenBaseRate;
  // This must follow the rate change, since the production of kind 4 reads the new rate.
  const double b = GetBaseProduction(4);
  const double f = GetPersonSkillFactor(pInCharge, 4);
  int64_t nProduced = int64_t{GetFacilityBonus(4)} + TruncToInt(b + b * f);
  const int64_t nRoom = int64_t{GetResourceCapacity(4, true)} - r.m_nRiflemen - ArmyTroops(m_listArmies, 6);
  // When pool and armies already exceed the capacity nRoom is negative, and the max turns that
  // into no production instead of a loss.
  nProduced = std::max<int64_t>(0, std::min(nProduced, nRoom));
  r.m_nRiflemen = ClampToInt(r.m_nRiflemen + nProduced);
}

int CCastle::GetCombinedStrength() const {
  return ClampToInt(int64_t{GetInfluence()} + GetDefenceStrength() + GetSupplyValue());
}

CPerson* CCastle::GetPersonInCharge(bool bAvailableOnly) const {
  // In a capital the ruler is returned whether available or not, and a governor there is passed
  // over. Either way the result may be null.
  if (IsCapital()) return m_pNation->GetRuler(false);
  if (!m_pGovernor) return nullptr;
  if (bAvailableOnly && !m_pGovernor->IsAvailable()) return nullptr;
  return m_pGovernor;
}

int CCastle::IsPersonInCharge(int32_t nPersonID) const {
  // -1 is refused first, so that it cannot match an ID field that holds -1 itself.
  if (nPersonID == -1) return 0;
  if (IsCapital()) return m_pNation->GetRulerID(false) == nPersonID ? 1 : 0;
  return m_pGovernor && m_pGovernor->m_nID == nPersonID ? 1 : 0;
}

void CCastle::MoveTroopsToCapital() {
  CCastle* pCapital = m_pNation ? m_pNation->GetCapital() : nullptr;
  // The capital must not move troops to itself: both pointers would name the same pool, which
  // would be doubled and then set to zero.
  if (!pCapital || pCapital == this) return;
  // Moves the five troop kinds and the supplies without regard to the capital's capacity. Gold and
  // the pools of unit types 5 to 8 stay behind.
  for (int k = 0; k <= 5; ++k) {
    int32_t* pMine = AmountField(m_resource, k);
    int32_t* pTheirs = AmountField(pCapital->m_resource, k);
    *pTheirs = ClampToInt(int64_t{*pTheirs} + *pMine);
    *pMine = 0;
  }
}

double CCastle::GetArmiesWeightedAverage() const {
  double dWeighted = 0.0, dStrength = 0.0;
  for (CWorldArmy* a : m_listArmies.m_lstArmies) {
    if (!a) continue;
    // A list of one army lets ArmySupplyNeed work out the consumption of this army alone.
    CWorldArmyList one;
    one.Add(a);
    // Turns of supplies: what it carries over what it consumes (at least 1 a turn), at most 6.
    const double dConsumption = static_cast<double>(std::max<int64_t>(1, ArmySupplyNeed(one)));
    const double dTurns = std::min(6.0, a->m_nSupplies / dConsumption);
    // The weight leaves morale out. An army without its commander has strength 0 and so does not
    // affect the average.
    const double s = OneArmyStrength(*a, false);
    dWeighted += s * dTurns;
    dStrength += s;
  }
  // The added 1.0 prevents a division by zero when there are no armies and pulls the average down
  // slightly: one army of strength 99 with 4 turns gives 396 / 100 = 3.96.
  return dWeighted / (dStrength + 1.0);
}
