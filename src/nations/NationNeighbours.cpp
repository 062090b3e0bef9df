// Which nations lie near a nation by the travel costs between their castles, and the alliance
// wishes that depend on those distances.
#include <climits>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"

namespace {

// Limits are compared with a strict less-than, so a caller that wants the limit itself to count
// passes it plus one.
constexpr int kNeighbourCost = 3600;
constexpr int kFarCost = 7200;

bool IsNeighbourCastle(const CCastle* c) { return c && !c->IsSpecialCastle(); }

// The travel cost from one castle to another's position.
int CostBetween(const CCastle* pFrom, const CCastle* pTo) {
  return pFrom->GetTravelCostTo(pTo->GetPosition());
}

// Whether some pair of plain castles of the two nations costs less than the limit.
bool AnyPairBelow(const CNation& a, const CNation* b, int nLimit) {
  // The cost is taken from a's castle to b's, and the walk ends at the first pair under the limit.
  // A nation without plain castles gives false.
  if (!b) return false;
  for (const CCastle* c : a.m_castleList.m_lstCastles) {
    if (!IsNeighbourCastle(c)) continue;
    for (const CCastle* d : b->m_castleList.m_lstCastles)
      if (IsNeighbourCastle(d) && CostBetween(c, d) < nLimit) return true;
  }
  return false;
}

const CNationList* NeighbourNations(const CNation& n) {
  // Without a campaign there are no nations to look at, and the collecting methods then leave
  // their output as it was.
  return n.m_pCampaignData ? &n.m_pCampaignData->m_nationList : nullptr;
}

bool IsCandidate(const CNation& self, const CNation* p, int nMask) {
  return p && p != &self && !p->IsSpecialNation() && (self.GetRelationshipFlag(p) & nMask);
}

}  // namespace

void CNation::CollectNearbyNations(CNationList& listOut, int nMask) const {
  const CNationList* pAll = NeighbourNations(*this);
  if (!pAll) return;
  for (CNation* pOther : pAll->m_lstNations) {
    if (!IsCandidate(*this, pOther, nMask)) continue;
    // A cost of exactly 3600 counts here, while IsNeighbourOf, and with it CollectNeighbours,
    // needs less. AddUnique keeps a nation already in the output from appearing twice.
    if (AnyPairBelow(*this, pOther, kNeighbourCost + 1)) listOut.AddUnique(pOther);
  }
}

void CNation::CollectNeighbours(CNationList& listOut, int nMask) const {
  const CNationList* pAll = NeighbourNations(*this);
  if (!pAll) return;
  for (CNation* pOther : pAll->m_lstNations)
    if (IsCandidate(*this, pOther, nMask) && IsNeighbourOf(pOther)) listOut.Add(pOther);
}

void CNation::CollectReachableNations(CNationList& listOut, int nMask, int nReach) const {
  const CNationList* pAll = NeighbourNations(*this);
  if (!pAll) return;
  for (CNation* pOther : pAll->m_lstNations)
    if (IsCandidate(*this, pOther, nMask) && IsBeyondButWithin(pOther, nReach)) listOut.Add(pOther);
}

bool CNation::IsNeighbourOf(const CNation* pOther) const {
  return AnyPairBelow(*this, pOther, kNeighbourCost);
}

int CNation::GetMinTravelCostTo(const CNation* pOther) const {
  // INT_MAX remains when the other nation is null or either side has no plain castle, so a "nearer
  // than" test on the result fails.
  int nMin = INT_MAX;
  if (!pOther) return nMin;
  for (const CCastle* c : m_castleList.m_lstCastles) {
    if (!IsNeighbourCastle(c)) continue;
    for (const CCastle* d : pOther->m_castleList.m_lstCastles)
      if (IsNeighbourCastle(d)) nMin = std::min(nMin, CostBetween(c, d));
  }
  return nMin;
}

bool CNation::IsBeyondButWithin(const CNation* pOther, int nReach) const {
  if (AnyPairBelow(*this, pOther, kFarCost)) return false;
  int nRunning = INT_MAX;
  for (const CCastle* c : m_castleList.m_lstCastles) {
    if (!IsNeighbourCastle(c)) continue;
    if (pOther)
      for (const CCastle* d : pOther->m_castleList.m_lstCastles)
        if (IsNeighbourCastle(d)) nRunning = std::min(nRunning, CostBetween(c, d));
    if (nRunning > nReach) return false;
  }
  return true;
}

bool CNation::IsMuchWeakerThanAndNear(const CNation* pOther, int nLimit) const {
  // Strengths 40 and 100 pass, as 80 is below 100, but 50 and 100 do not. The strength test comes
  // first and spares the walk over the castle pairs when it fails.
  return pOther && int64_t{GetStrength()} * 2 < pOther->GetStrength() &&
         GetMinTravelCostTo(pOther) < nLimit;
}

bool CNation::IsMuchStrongerThanAndNear(const CNation* pOther, int nLimit) const {
  // Strength 301 against 100 passes, 300 does not.
  return pOther && int64_t{pOther->GetStrength()} * 3 < GetStrength() &&
         GetMinTravelCostTo(pOther) < nLimit;
}

double CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies(const CNation* pOther,
                                                                CNationList& listDrop) const {
  LogMessage(LOG_TRACE, "Entering CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies():\n");
  // Cleared ahead of the early return, so the caller never sees nations from a previous call.
  listDrop.m_lstNations.clear();
  double dResult = 0.0;
  const CNationList* pAll = NeighbourNations(*this);
  if (!pOther || !pAll || m_setBrokenMilitaryTreaties.Contains(pOther->m_nID) ||
      pOther->m_setBrokenMilitaryTreaties.Contains(m_nID)) {
    LogMessage(LOG_TRACE, "Leaving CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies():\n");
    return dResult;
  }
  CNationList common;
  GetCommonEnemies(pOther, common);
  if (!common.IsEmpty()) {
    // Having a common enemy is worth 0.05. Those this nation is at war with, outmatches more than
    // three to one and has castles nearer than 2500 to are then struck off; if one is left, the
    // result becomes 1.05.
    dResult = 0.05;
    CNationList weak;
    common.GetMuchWeakerNationsWithin(weak, this, 1, 2500);
    for (CNation* p : weak.m_lstNations) common.m_lstNations.remove(p);
    if (!common.IsEmpty()) dResult += 1.0;
  }
  CNationList allies;
  pAll->GetNationsByRelationship(allies, this, 16);
  if (!allies.IsEmpty()) {
    // An ally at war with the other nation is listed for dropping when this nation is readier to
    // declare war on that ally than on the other nation.
    for (CNation* pAlly : allies.m_lstNations)
      if (pAlly && !pAlly->IsSpecialNation() && pAlly->IsAtWarWith(pOther) &&
          GetChanceToDeclareWar(pAlly) > GetChanceToDeclareWar(pOther))
        listDrop.Add(pAlly);
    const int64_t t = int64_t{GetFriendship(pOther)} * pOther->GetStrength();
    int64_t nSum = 0;
    for (const CNation* pDrop : listDrop.m_lstNations) {
      // Each listed ally that outweighs the other nation in friendship times strength costs 0.85,
      // and a combined strength above the other's costs 0.85 once more. So 1.05 can fall to 0.20
      // and then to -0.65: the result is a score, not bounded to 0 and 1.
      if (int64_t{GetFriendship(pDrop)} * pDrop->GetStrength() > t) dResult -= 0.85;
      nSum += pDrop->GetStrength();
    }
    if (!listDrop.IsEmpty() && nSum > pOther->GetStrength()) dResult -= 0.85;
  }
  LogMessage(LOG_TRACE, "Leaving CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies():\n");
  return dResult;
}

bool CNation::WantsMilitaryTreatyWith(const CNation* pAsking) const {
  if (!pAsking) return false;
  // The order decides: a disliked ruler is refused before anything else, while a dear ruler or a
  // full set of policy bits is accepted before the war check further down is reached.
  if (RulerDislikesRulerOf(pAsking)) return false;
  if (RulerHoldsDearRulerOf(pAsking)) return true;
  if ((m_dwPolicyFlags & 0xF) == 0xF) return true;
  const CNationList* pAll = NeighbourNations(*this);
  int nThreshold = 75;
  if (pAll && m_pCampaignData) {
    CNationList ranked;
    // A copy is ranked, because sorting the campaign's own list would change the turn order.
    ranked.Assign(*pAll);
    ranked.RemoveSpecialNations();
    ranked.SortByMilitaryStrength();
    const CNation* pFirst = ranked.IsEmpty() ? nullptr : ranked.m_lstNations.front();
    const int nAllCastles = m_pCampaignData->m_castleList.GetCount();
    // Of 200 castles the leading nation must hold more than 80, more than this nation has, and be
    // at war with it. The threshold then drops by one for each castle this nation is short of 45,
    // so 30 castles give 60.
    if (pFirst && pFirst != this && nAllCastles > 0 &&
        pFirst->m_castleList.GetCount() > 0.4 * nAllCastles && pFirst->IsAtWarWith(this) &&
        pFirst->m_castleList.GetCount() > m_castleList.GetCount())
      nThreshold = 75 + std::min(0, m_castleList.GetCount() - 45);
  }
  // Bit 1 stands for no castle pair within 7200, bit 2 for a pair within 3600, bit 8 for an asker
  // more than twice as strong, and bit 4 for an asker less than a third as strong. A lowest cost
  // between 3601 and 7200 sets neither of the first two.
  uint32_t dwReasons = 0;
  if (!AnyPairBelow(*this, pAsking, kFarCost + 1)) dwReasons |= 1;
  if (AnyPairBelow(*this, pAsking, kNeighbourCost + 1)) dwReasons |= 2;
  const int nCost = GetMinTravelCostTo(pAsking);
  if (int64_t{pAsking->GetStrength()} > 2 * int64_t{GetStrength()} && nCost < INT_MAX) dwReasons |= 8;
  if (int64_t{GetStrength()} > 3 * int64_t{pAsking->GetStrength()} && nCost < INT_MAX) dwReasons |= 4;
  // A reason whose bit is also set in the policy lowers the threshold by 15; reasons 2 and 8, both
  // in the policy, take 75 to 45.
  for (uint32_t bit = 1; bit <= 8; bit <<= 1)
    if ((dwReasons & bit) && (m_dwPolicyFlags & bit)) nThreshold -= 15;
  if (IsAtWarWith(pAsking)) return false;
  CNationList scratch;
  // The 1.0 is reached only if a common enemy remains after the weak ones are struck off and no
  // ally costs a deduction, since 1.05 less 0.85 falls short.
  if (GetFriendship(pAsking) > nThreshold &&
      GetChanceOfSigningMilitaryTreatyOverOtherAllies(pAsking, scratch) >= 1.0)
    return true;
  // Otherwise the answer is yes only if the policy covers each reason found. Reasons 2 and 8 with
  // just policy bit 2 leave 8 and refuse; no reason at all agrees.
  return (dwReasons & ~m_dwPolicyFlags & 0xF) == 0;
}
