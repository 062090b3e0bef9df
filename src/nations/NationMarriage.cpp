// Marriages between nations: the choice of a couple and the proposal with what its answer does to
// the two nations and to the persons who made it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationDiplomacyEffects.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {

constexpr uint32_t kCauseMarriageRefused = 1;
constexpr uint32_t kCauseMarriageTies = 0x400000;
constexpr int kMarriageFriendshipLoss = -15;
constexpr int kMarriageAllyFriendship = 30;
constexpr int kMarriageReward = 18;
constexpr int kMarriageTraitGain = 2;
constexpr int kPeaceByMarriage = 3;
constexpr int kTreatyByMarriage = 11;
// The treaty chance of a request judged by the envoy's standing.
constexpr int kMarriageRequest = 7;

// The relationship flags of CNation::GetRelationshipFlag.
constexpr int kFlagAtWar = 1;
constexpr int kFlagMilitaryAlly = 16;

bool MayMarry(const CPerson& person, const CPerson* pPartner) {
  return (person.GetMarriageObstacles(pPartner) & 0x1) != 0;
}

}  // namespace

CPerson* CNation::FindMarriageCandidate(bool bMale, const CPerson* pPartner, bool bRulersFamily) const {
  CPersonList persons;
  if (bRulersFamily)
    GetRulersFamily(true, 0, persons, false, false, false, 0);
  else
    CollectPersons(persons, 1, 1, -1, 1, false, 1);
  CPersonList candidates;
  for (CPerson* p : persons.m_lstPersons)
    if (p && (p->m_bMale != 0) == bMale && MayMarry(*p, pPartner)) candidates.AddTail(p);
  candidates.SortByMarriedLast();
  return candidates.GetFirst();
}

void CNation::FindMarriagePair(const CNation* pOther, CPersonList& listOut) const {
  CPerson* pBride = FindMarriageCandidate(false, nullptr, false);
  if (!pBride) return;
  listOut.AddTail(pBride);
  if (!pOther) return;
  if (CPerson* pGroom = pOther->FindMarriageCandidate(true, pBride, false)) listOut.AddTail(pGroom);
}

bool CNation::ProposeMarriage(CNation* pOther, double dChance, CPerson* pEnvoy, CPerson* pMan,
                              CPerson* pWoman, double dFactor) {
  if (!pOther || pOther == this) return false;
  // The chance in percent. A nation that wants an alliance with this one always agrees (a
  // certainty, like a passed chance of 1.0).
  double dPercent = dChance * 100.0;
  if (dChance < 0.0) {
    if (pOther->WantsMilitaryTreatyWith(this)) {
      dPercent = 100.0;
    } else if (pMan && pWoman) {
      // The other nation weighs the proposer's person against its own.
      CPerson* pOffered = pMan->m_nNationID == m_nID ? pMan : pWoman;
      CPerson* pTheirs = pOffered == pMan ? pWoman : pMan;
      dPercent = pOther->GetMarriageAcceptanceChance(pOffered, this, pTheirs);
    } else {
      dPercent = GetChanceOfSigningTreatySuccessfully(pOther, kMarriageRequest, pEnvoy, dFactor, pEnvoy) * 100.0;
    }
  }
  CPerson* pRuler = GetRuler(false);
  // Kept where the whole-number cut is defined (NaN counts as no chance).
  dPercent = std::isnan(dPercent) ? 0.0 : std::clamp(dPercent, -1.0, 100.0);
  if (static_cast<int>(dPercent) < RandomInt(1, 100, 0, __FILE__, __LINE__)) {
    AdjustFriendship(pOther, kMarriageFriendshipLoss, kCauseMarriageRefused);
    const double dLoss = IsAIControlled() ? -0.008 : -0.03;
    nation_effects::PunishNegotiator(pRuler, dLoss, 500);
    nation_effects::PunishNegotiator(pEnvoy, dLoss, 500);
    return false;
  }
  const int nFlag = GetRelationshipFlag(pOther);
  // Without a couple, or with two rulers (the marriage is undone), no marriage is made and
  // nothing follows from it.
  if (!pMan || !pWoman || pMan == pWoman || pMan->MarryPersons(pWoman) < 0) return false;
  if (nFlag == kFlagMilitaryAlly)
    AdjustFriendship(pOther, kMarriageAllyFriendship, kCauseMarriageTies);
  else if (nFlag == kFlagAtWar)
    pOther->MakePeace(this, kPeaceByMarriage, nullptr, 1.0, 0.0);
  else
    pOther->SignMilitaryTreaty(this, kTreatyByMarriage, 1.0, nullptr, 0.0, false);
  nation_effects::CountInRulersReign(*this, HISTORY_TREATIES_SIGNED);
  nation_effects::RewardNegotiator(pRuler, kMarriageReward, kMarriageTraitGain);
  nation_effects::RewardNegotiator(pEnvoy, kMarriageReward, kMarriageTraitGain);
  return true;
}
