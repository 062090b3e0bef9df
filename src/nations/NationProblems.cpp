// A nation's problems seen through one person's eyes: the capital in danger, riots, disloyal
// personnel, income, the balance of the armies, unhappy people, the ruler's standing, and the
// alliance situation. Most problems are set above one threshold and cleared below another; in
// between a bit keeps the value the caller passed, as does every bit no test names.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// Turns the state of a nation into a word of problem bits in a single const pass, made of numbered
// sections that each touch their own bits. The filtered castle vector, the count N, the capital
// and the factor P are worked out first and shared by the later sections, and the government list
// built for section 3 is read again in section 8. Nothing is remembered between calls, so the
// caller has to hand the last result back in for the hold-over between thresholds to work.
// Sections 9 to 11 run for three game variants and need campaign data.
constexpr uint32_t kCapitalInDanger = 0x800;
constexpr uint32_t kManyRiots = 0x1000;
constexpr uint32_t kPoorLoyalty = 0x4000;
constexpr uint32_t kLowIncome = 0x8000;
constexpr uint32_t kLocalArmiesWeak = 0x10000;
constexpr uint32_t kCentralArmyWeak = 0x20000;
constexpr uint32_t kPeopleUnhappy = 0x100000;
constexpr uint32_t kRulerUnpopular = 0x200000;
constexpr uint32_t kSurroundedByTraitors = 0x400000;
constexpr uint32_t kHasAllies = 0x2000000;
constexpr uint32_t kHasNeutrals = 0x4000000;
constexpr uint32_t kMarriageCandidate = 0x8000000;
constexpr uint32_t kAllyAlliedWithEnemy = 0x10000000;
constexpr uint32_t kCommonEnemy = 0x20000000;
constexpr uint32_t kAllyAtWar = 0x40000000;

// The loyalty threshold a person of a post is tested against when he thinks of rising.
constexpr int kRebellionLoyalty = 59;

// Writes the bit both ways, so a section that uses it has no middle band and the value passed in
// by the caller is lost.
uint32_t Set(uint32_t w, uint32_t bit, bool b) { return b ? (w | bit) : (w & ~bit); }

}  // namespace

uint32_t CNation::DiagnoseProblems(CPerson* pPersonInCharge, uint32_t dwFlags) const {
  LogMessage(LOG_TRACE, "Entering CNation::DiagnoseProblems():\n");
  // Without a person there is no factor to judge by, so the flags go back untouched.
  if (!pPersonInCharge) {
    LogMessage(LOG_TRACE, "Leaving CNation::DiagnoseProblems() (1)\n");
    return dwFlags;
  }
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bLettered = eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Brask ||
                         eVariant == EGameVariant::Ozul;
  // P scales most thresholds. At 1.0 the limits built on (1 - P) fall to zero, which gives section
  // 6 a single cut: below 50 sets the bit, 50 and above clears it.
  const double P = bLettered ? 1.0 : pPersonInCharge->GetAggressionFactor();
  const int R = bLettered ? 300 : 1350;
  uint32_t w = dwFlags;
  std::vector<CCastle*> castles;
  for (CCastle* c : m_castleList.m_lstCastles)
    if (c && !c->IsSpecialCastle()) castles.push_back(c);
  // N is taken from the list itself and not from the filtered vector. It is the divisor for riots
  // and the yardstick for poor castles.
  const int N = m_castleList.GetCount();
  CCastle* pCapital = GetCapital();

  // 1. The capital in danger.
  bool bDanger = false;
  // With no capital or no campaign data bDanger stays false, and the bit is then cleared rather
  // than kept.
  if (pCapital && m_pCampaignData) {
    CWorldArmyList near;
    for (CWorldArmy* a : m_pCampaignData->m_worldArmyList.m_lstArmies) {
      if (!a) continue;
      const CNation* pArmyNation = a->GetNation();
      // The war set asked is that of the army's owner. A nation is never at war with itself, so
      // its own armies drop out here, while an army without a nation counts as a threat.
      if (pArmyNation && !pArmyNation->IsAtWarWith(this)) continue;
      CPoint2i pt;
      a->GetLocation(pt, true);
      if (pCapital->GetTravelCostBetween(pCapital->GetPosition(), pt) < R) near.Add(a);
    }
    // With P = 0.8 an army strength of 1000 counts as 800: a garrison of 700 is in danger, one of
    // 800 is not.
    bDanger = near.GetTotalStrength(true, true) * P > pCapital->GetGarrisonSoldiers(0);
  }
  w = Set(w, kCapitalInDanger, bDanger);

  // 2. Riots.
  if (N > 0) {
    const auto nRiots = std::count_if(castles.begin(), castles.end(), [](const CCastle* c) { return c->m_bRevolt; });
    const double r = static_cast<double>(nRiots) / N;
    // With P = 0.5 the limits are 0.15 and 0.05. Of ten castles, two in revolt set the bit, one
    // leaves it as it was and none clears it.
    if (r > 0.3 * P)
      w |= kManyRiots;
    else if (r < 0.1 * P)
      w &= ~kManyRiots;
  }

  // 3. Loyalty of the government persons and of the other castles' best generals.
  CPersonList government;
  GetGovernmentPersons(false, government);
  int nExamined = 0, nRebels = 0;
  auto examine = [&](const CPerson* p) {
    ++nExamined;
    int nShare = 0;
    if (p->ConsiderRebellion(&nShare, kRebellionLoyalty, false, true)) ++nRebels;
  };
  // The government stands in for the capital's general; another castle gives its best general, if
  // it has one. A capital left out of the filtered vector means that no government person is
  // examined.
  for (const CCastle* c : castles) {
    if (c == pCapital) {
      for (const CPerson* p : government.m_lstPersons)
        if (p) examine(p);
    } else if (const CPerson* g = c->GetBestGeneral()) {
      examine(g);
    }
  }
  // Three rebels among ten do not exceed 0.3, four do. With nobody examined the bit is cleared and
  // the division is not reached.
  w = Set(w, kPoorLoyalty, nExamined > 0 && static_cast<double>(nRebels) / nExamined > 0.3);

  // 4. Income.
  const auto nPoor = std::count_if(castles.begin(), castles.end(), [](const CCastle* c) {
    return c->m_nGoldIncome < c->GetUpkeep() && c->m_resource.m_nGold < 500;
  });
  // The division N / 3 drops the remainder: 8 castles give 2, so three poor ones are needed. The
  // second test keeps one poor castle from being enough in a nation of one or two.
  w = Set(w, kLowIncome, nPoor > N / 3 && nPoor >= 2);

  // 5. Balance of the castles' armies and the nation's own.
  if (N <= 5) {
    w &= ~(kLocalArmiesWeak | kCentralArmyWeak);
  } else {
    double L = 0.0;
    for (const CCastle* c : castles) L += c->m_listArmies.GetTotalStrength(true, true);
    const double C = m_listWorldArmies.GetTotalStrength(true, true);
    if (C > 2000 || L > 2000) {
      // With P = 0.5 the bit is set when C exceeds 1.5 L and cleared when C is below L. For L =
      // 4000, C = 7000 sets it, 5000 keeps it and 3000 clears it. The next pair swaps the roles
      // with the factor 5.
      if (3 * L * P < C)
        w |= kLocalArmiesWeak;
      else if (C < (1 - P) * 2 * L)
        w &= ~kLocalArmiesWeak;
      if (5 * C * P < L)
        w |= kCentralArmyWeak;
      else if (L < (1 - P) * 2 * C)
        w &= ~kCentralArmyWeak;
    }
  }

  // 6. Contentment of the people.
  double dWeighted = 0.0, dPopulation = 0.0;
  for (const CCastle* c : castles) {
    // Order is weighted by heads, and the cast comes before the product so that it is not formed
    // in integers. 1000 people at 80 and 3000 at 40 give 50.
    dWeighted += static_cast<double>(c->m_resource.m_nPopulation) * c->m_nPublicOrder;
    dPopulation += c->m_resource.m_nPopulation;
  }
  if (dPopulation > 0) {
    const double h = dWeighted / dPopulation;
    if (50 * P > h)
      w |= kPeopleUnhappy;
    else if (h > (1 - P) * 60)
      w &= ~kPeopleUnhappy;
  }

  // 7. The ruler's popularity against the most popular persons.
  if (const CPerson* pRuler = GetRuler(false)) {
    CPersonList popular;
    CollectMostPopular(popular, 5, 5, true, true);
    if (popular.GetCount() > 0) {
      int64_t nSum = 0;
      for (const CPerson* p : popular.m_lstPersons) nSum += p->GetPopularity(false);
      // The average is cut to a whole number before the cast: a sum of 1234 over five persons
      // gives 246. The ruler may be among those five himself.
      const double a = static_cast<double>(nSum / popular.GetCount());
      const int p = pRuler->GetPopularity(false);
      if (p < P * a)
        w |= kRulerUnpopular;
      else if (p > (1.5 - P) * a)
        w &= ~kRulerUnpopular;
    }
  }

  // 8. Traitors around the ruler.
  if (government.GetCount() > 3) {
    int64_t nSum = 0;
    int nLow = 0;
    for (const CPerson* p : government.m_lstPersons) {
      nSum += p->m_nLoyalty;
      if (p->m_nLoyalty < 50) ++nLow;
    }
    const double a = static_cast<double>(nSum / government.GetCount());
    const double f = static_cast<double>(nLow) / government.GetCount();
    // The setting test goes first and wins. With P = 0.5, loyalties of 90, 90, 40 and 40 average
    // 65, above the clearing limit of 35, yet half are low, above 0.35, so the bit is set.
    if (a < (1 - P) * 50 || f > (1 - P) * 0.7)
      w |= kSurroundedByTraitors;
    else if (a > (1 - P) * 70 || f < (1 - P) * 0.5)
      w &= ~kSurroundedByTraitors;
  }

  if (bLettered && m_pCampaignData) {
    const CNationList& all = m_pCampaignData->m_nationList;
    // 9. Alliances.
    CNationList allies, neutrals, enemies;
    // The masks are the flags of GetRelationshipFlagOfLevel: 16 is level 4, a military treaty, 4
    // is level 2, neutral, and 1 is level 0, war. Renumbering the levels means changing these too.
    all.GetNationsByRelationship(allies, this, 16);
    all.GetNationsByRelationship(neutrals, this, 4);
    all.GetNationsByRelationship(enemies, this, 1);
    if (!allies.IsEmpty())
      w = (w | kHasAllies) & ~kAllyAlliedWithEnemy;
    else
      w &= ~(kHasAllies | kAllyAlliedWithEnemy);
    w = Set(w, kHasNeutrals, !neutrals.IsEmpty());
    // With no enemies the common-enemy bit keeps the value passed in.
    if (!enemies.IsEmpty()) {
      const CNation* pEnemy = enemies.GetStrongestOtherNation(-1);
      const bool bCommon = pEnemy && std::any_of(neutrals.m_lstNations.begin(), neutrals.m_lstNations.end(),
                                                 [&](const CNation* n) { return (n->GetRelationshipFlag(pEnemy) & 2) != 0; });
      w = Set(w, kCommonEnemy, bCommon);
    }
    // 10. An ally at war.
    w &= ~kAllyAtWar;
    for (const CNation* n : all.m_lstNations) {
      if (!n || n->m_nID < 0 || (eVariant == EGameVariant::Brask && n->m_nID == 24)) continue;
      // GetRelationship returns 0 for war alone, and it is asked from the ally's side. One such
      // pair settles the matter, so the outer loop stops.
      if (std::any_of(allies.m_lstNations.begin(), allies.m_lstNations.end(),
                      [&](const CNation* a) { return a->GetRelationship(n) == 0; })) {
        w |= kAllyAtWar;
        break;
      }
    }
    // 11. A marriage candidate.
    w &= ~kMarriageCandidate;
    CPersonList persons;
    CollectPersons(persons, 0, 1, -1, 1, false, 0);
    const int32_t nYear = GetCampaignDate().m_nYear;
    for (const CPerson* p : persons.m_lstPersons)
      if (p && !p->m_bMale && p->m_nSpouseID == -1 && p->GetAge(nYear) < 45) {
        w |= kMarriageCandidate;
        break;
      }
  }
  LogMessage(LOG_TRACE, "Leaving CNation::DiagnoseProblems() (2)\n");
  return w;
}
