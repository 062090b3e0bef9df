// How the rulers regard one another, whether a nation submits to a stronger one, and how a court
// scores an envoy's request to make war, join an attack or ally with a third nation.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// Decides on submission and scores envoys' requests by weighing friendship, the rulers' likes and
// popularity, strength, distance and some random draws. WantsToJoinNation lets two shortcuts, a
// special pair of nations or an opponent holding nearly the whole map, skip its long chain of
// tests, but the monthly turn at its end applies to them too. EvaluateDiplomaticRequest turns
// differences between the asking and the target nation into one score and a reason code. The draws
// go through one helper and advance the random stream, so reordering tests changes later results.
int RequestDraw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

// Envoy ability that wins a court over.
constexpr uint32_t kEnvoyPersuasion = 0x1000;

// The ruler's memory holds person ids, so the answer changes when either nation gets a new ruler.
// It is one-sided, and false when either ruler is lacking.
bool RulerKeeps(const CNation& self, const CNation* pOther, const CIntList CPersonMemory::*pList) {
  const CPerson* pMine = self.GetRuler(false);
  const CPerson* pTheirs = pOther ? pOther->GetRuler(false) : nullptr;
  return pMine && pTheirs && (pMine->m_memory.*pList).Contains(pTheirs->m_nID);
}

// The whole months from year -50000, month 0, day 1 to the date.
int64_t MonthsSinceEpoch(const CDate& d) { return (int64_t{d.m_nYear} + 50000) * 12 + d.m_nMonth; }

// What a castle is worth when a nation weighs another's hold on the map: its population.
int64_t CastleWorth(const CCastle& c) { return std::max<int32_t>(0, c.m_resource.m_nPopulation); }

bool OverwhelmsTheMap(const CNation& self, const CNation& other, const CCampaignData& c) {
  int64_t nAll = 0, nTheirs = 0, worthAll = 0, worthTheirs = 0;
  for (const CCastle* p : c.m_castleList.m_lstCastles) {
    if (!p) continue;
    ++nAll;
    if (p->m_pNation == &other) ++nTheirs;
    if (p->IsSpecialCastle()) continue;
    worthAll += CastleWorth(*p);
    if (p->m_pNation == &other) worthTheirs += CastleWorth(*p);
  }
  // The percentages are whole numbers: 19 of 20 castles make 95 and pass, 18 of 19 make 94 and
  // fail. Special castles count in this number but not in the worth below, which is skipped when
  // nobody lives anywhere.
  if (nAll == 0 || nTheirs * 100 / nAll < 95) return false;
  if (worthAll > 0 && worthTheirs * 100 / worthAll < 95) return false;
  return self.m_castleList.GetCount() <= 3;
}

// Ulvo and Irda hold two small nations that may give themselves to nation 22.
bool IsSpecialSubmission(const CNation& self, const CNation& other) {
  const EGameVariant v = GAME_GetVariant();
  if (v != EGameVariant::Ulvo && v != EGameVariant::Irda) return false;
  if (other.m_nID != 22 || other.m_castleList.GetCount() <= 1 || self.m_castleList.GetCount() != 1) return false;
  // The draw starts at 60, so a friendship of 60 or less cannot pass.
  if (self.m_nID == 14) return RequestDraw(60, 80) < self.GetFriendship(&other);
  if (self.m_nID == 15 && other.IsAIControlled()) return RequestDraw(1, 100) < 25;
  return false;
}

int IntelligenceOf(const CPerson* p) { return p ? p->GetIntelligence(true) : 0; }

}  // namespace

bool CNation::RulerDislikesRulerOf(const CNation* pOther) const {
  return RulerKeeps(*this, pOther, &CPersonMemory::m_listDislikedIDs);
}

bool CNation::RulerHoldsDearRulerOf(const CNation* pOther) const {
  return RulerKeeps(*this, pOther, &CPersonMemory::m_listFavouredIDs);
}

bool CNation::WantsToJoinNation(const CNation* pOther, int /*nIgnored*/) const {
  if (!pOther || pOther == this || !m_pCampaignData) return false;
  const CCampaignData& c = *m_pCampaignData;
  const bool bSpecial = IsSpecialSubmission(*this, *pOther);
  if (!bSpecial && !OverwhelmsTheMap(*this, *pOther, c)) {
    double dFactor = 1.0;
    if (RulerDislikesRulerOf(pOther))
      dFactor = 20.0;
    else if (RulerHoldsDearRulerOf(pOther))
      dFactor = 0.75;
    // Raises the bar as friendship falls; the max avoids dividing by zero. A favoured ruler at
    // friendship 50 gives 0.75 * 100 / 50 = 1.5, and war makes it 2.25.
    dFactor = dFactor * 100.0 / std::max(1, GetFriendship(pOther));
    const bool bAtWar = IsAtWarWith(pOther);
    if (bAtWar) dFactor *= 1.5;
    if (HasMilitaryTreatyWith(pOther)) {
      // A treaty partner goes on when friendship beats the draw or the two are at war; without a
      // treaty, war is required. The draw comes before the war test and so is made in either case.
      if (!(GetFriendship(pOther) > RequestDraw(75, 100) || bAtWar)) return false;
    } else if (!bAtWar) {
      return false;
    }
    const CCastle* pCapital = GetCapital();
    if (!pCapital) return false;
    const CCastle* pNearest = nullptr;
    int nBest = INT_MAX;
    for (const CCastle* p : pOther->m_castleList.m_lstCastles) {
      if (!p) continue;
      const int nCost = pCapital->GetTravelCostTo(p->m_ptPosition);
      // The nearest castle is chosen by travel cost, and on a tie the first one stays. The limit
      // of 1000 below is measured as a straight line instead.
      if (!pNearest || nCost < nBest) pNearest = p, nBest = nCost;
    }
    if (!pNearest) return false;
    const double dx = static_cast<double>(pNearest->m_ptPosition.m_nX) - pCapital->m_ptPosition.m_nX;
    const double dy = static_cast<double>(pNearest->m_ptPosition.m_nY) - pCapital->m_ptPosition.m_nY;
    if (!(std::sqrt(dx * dx + dy * dy) < 1000.0)) return false;
    const double a = GetMilitaryStrength(), b = pOther->GetMilitaryStrength();
    const CPerson* pMine = GetRuler(false);
    const CPerson* pTheirs = pOther->GetRuler(false);
    // Whole hundreds are compared: a popularity of 599 gives 5 and fails the test for more than 5,
    // 600 passes it.
    const int pa = pMine ? pMine->GetPopularity(false) / 100 : 0;
    const int pb = pTheirs ? pTheirs->GetPopularity(false) / 100 : 0;
    // With dFactor 1.5 the other nation needs over 4.5 times the military strength and over 4.5
    // times the popularity. For a small dFactor the floors of 3 and 2 hold.
    if (!(b > a * std::max(3.0, 3.0 * dFactor) && pb > pa * std::max(2.0, 3.0 * dFactor) && pb > 5)) return false;
    // At war, only with the other nation's army at the capital's gates.
    if (bAtWar && std::none_of(c.m_worldArmyList.m_lstArmies.begin(), c.m_worldArmyList.m_lstArmies.end(),
                               [&](const CWorldArmy* p) {
                                 return p && p->GetNation() == pOther &&
                                        pCapital->GetTravelCostTo(p->m_ptLocation) < 75;
                               }))
      return false;
  }
  // Each nation makes up its mind once in five months.
  return MonthsSinceEpoch(c.m_date) % 5 == ((m_nID % 5) + 5) % 5;
}

int CNation::EvaluateDiplomaticRequest(CNation* pAsking, const CPerson* pEnvoy, const CNation* pTarget, int nKind,
                                       int* pReason, int nIgnored, int* pFriendshipChange) {
  // An unknown kind gives -1, and a request already fulfilled scores 100. These early exits leave
  // *pReason unwritten.
  if (nKind < 0 || nKind > 2) return -1;
  if (nKind == 0 && IsAtWarWith(pTarget)) return 100;
  if (nKind == 2 && HasMilitaryTreatyWith(pTarget)) return 100;
  const CPerson* pRuler = GetRuler(false);
  // With both arguments true this may make a random draw and return the ruler in place of the
  // cleverest person, so the score can vary between calls.
  const CPerson* pBest = GetBestCapitalPerson(true, true);
  const int dAttr =
      pRuler ? pRuler->GetAttractionToRuler(pAsking, nullptr) - pRuler->GetAttractionToRuler(pTarget, nullptr) : 0;
  int dInt = IntelligenceOf(pEnvoy) - IntelligenceOf(pBest);
  const int dFriend = GetFriendship(pAsking) - GetFriendship(pTarget);
  int w = 0;
  if (nKind == 0) {
    w = GetChanceToDeclareWar(pTarget);
  } else if (nKind == 1) {
    // The war asked for is on the asker's own joint-attack target when it has one.
    const CNation* pWarTarget = pTarget;
    const CNationList* pAll = m_pCampaignData ? &m_pCampaignData->m_nationList : nullptr;
    if (pAsking && pAll)
      if (const CNation* p = pAll->GetNationByID(pAsking->m_JointAttackInfo.m_nTargetNationID)) pWarTarget = p;
    if (AgreesToDeclareWarOn(pAsking, pWarTarget, nIgnored, pFriendshipChange)) {
      // Agreement lifts a negative intelligence gap to zero, which also rules out reason 0 below.
      // On refusal the gap stays and w remains 0.
      dInt = std::max(0, dInt);
      w = std::max(0, dFriend);
    }
  } else {
    w = pTarget && pTarget->WantsMilitaryTreatyWith(this) ? 1 : 0;
  }
  // A gap of 10, friendship difference 20, w = 15 and attraction 4 give (30 + 20 + 30 + 4) / 2 =
  // 42. The envoy's ability adds its 25 after the halving and makes 67.
  int nScore = (3 * dInt + dFriend + 2 * w + dAttr) / 2;
  if (pEnvoy && (pEnvoy->GetSpecialAbilityFlags() & kEnvoyPersuasion)) nScore += 25;
  // The first match wins, whatever the total: a weaker envoy, then lower friendship, then the sign
  // of w. For kinds 1 and 2 w is not negative, so reason 1 can arise for kind 0 alone.
  if (pReason) *pReason = dInt < 0 ? 0 : dFriend < 0 ? 3 : w >= 0 ? 2 : 1;
  return nScore;
}
