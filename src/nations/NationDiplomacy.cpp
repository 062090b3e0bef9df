// A nation's diplomacy: the chances and answers of its court, and the actions that change wars
// and treaties with their friendship, popularity and history side effects. A nation without a
// ruler, or a ruler without a reign record for the nation, simply skips the ruler's terms,
// counters and popularity.
#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationDiplomacyEffects.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "persons/Treaty.h"

namespace {

// Turns the chances of a court's decisions into draws and applies the results to the war and
// treaty sets of two nations. Breaks, signings and peace change their own nation's set first and
// then call the same action on the other nation; the entry already made or removed ends that
// recursion. The three treaty kinds share BreakTreaty and SignTreaty, which read their numbers
// from TreatyKind tables. War cuts the ties through those breaks, and a successful joint attack
// ends with the member's DeclareWar. A negative chance passed to a signing, peace or joint attack
// makes the action work the chance out itself.
constexpr uint32_t kCauseNegotiation = 1;
constexpr uint32_t kCauseOwnBreak = 2;
constexpr uint32_t kCauseWarOnFriend = 0x2000;
constexpr uint32_t kCauseTakingSides = 0x8000;
constexpr uint32_t kCausePeace = 0x10000;
constexpr uint32_t kCauseRefusedWar = 0x100000;

int Draw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }
// The campaign's own draw; a nation outside a campaign draws on the turn stream.
int CampaignDraw(CCampaignData* pCampaign, int nLo, int nHi) {
  return pCampaign ? pCampaign->GetRandomInt(nLo, nHi) : Draw(nLo, nHi);
}

CHistoryRecord* LatestReign(const CNation& nation) {
  const CPerson* pRuler = nation.GetRuler(false);
  return pRuler ? pRuler->m_listHistoryIDs.FindLatest(nation.m_nID) : nullptr;
}

void CountInReign(const CNation& nation, int nFigure) {
  if (CHistoryRecord* pReign = LatestReign(nation)) ++pReign->m_anFigures[nFigure];
}

// The aggression trait (the one that raises the aggression factor), kept in 1..99.
void AdjustAggressionTrait(CPerson* p, int nDelta) {
  if (p) p->m_nBoldness = std::clamp(p->m_nBoldness + nDelta, 1, 99);
}

// Points the person has earned to spend on his levels.
void AddPoints(CPerson* p, int nPoints) {
  // The sum is made in 64 bits, so a large balance stops at INT32_MAX instead of overflowing, and
  // a negative change stops at 0.
  if (p) p->m_nLevelPoints = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p->m_nLevelPoints} + nPoints, 0, INT32_MAX));
}

// The popularity gain is also paid out as level points, so nPopularity counts twice: a military
// treaty's 18 gives 18 popularity and 18 points.
void RewardPerson(CPerson* p, int nPopularity, int nTrait) {
  if (!p) return;
  p->AdjustPopularity(nPopularity, 0);
  AddPoints(p, nPopularity);
  AdjustAggressionTrait(p, nTrait);
}

// A failed negotiation: popularity by the factor, and now and then a point of aggression.
void PunishPerson(CPerson* p, double dFactor, int nDrawHi) {
  if (!p) return;
  p->AdjustPopularityByFactor(dFactor, 0);
  // The draw comes first in the condition, so it is used up even when boldness is 35 or less and
  // no point can be lost. With boldness 60 and nDrawHi 500 a point goes on draws 1 to 59; with
  // nDrawHi 100 that happens five times as often.
  if (Draw(1, nDrawHi) < p->m_nBoldness && p->m_nBoldness > 35) AdjustAggressionTrait(p, -1);
}

// Filter for the loops over nation lists: it drops null entries as well as special nations, so the
// loop bodies may dereference what passes.
bool IsOrdinaryNation(const CNation* p) { return p && !p->IsSpecialNation(); }

}  // namespace

namespace nation_effects {

// The helpers above have internal linkage; these three wrappers are what makes them callable from
// other translation units.
void CountInRulersReign(const CNation& nation, int nFigure) { CountInReign(nation, nFigure); }
void RewardNegotiator(CPerson* pPerson, int nPopularity, int nTrait) { RewardPerson(pPerson, nPopularity, nTrait); }
void PunishNegotiator(CPerson* pPerson, double dFactor, int nDrawHi) { PunishPerson(pPerson, dFactor, nDrawHi); }

}  // namespace nation_effects

namespace {

constexpr uint32_t kCauseStrongAggressor = 0x4000;
// How near (in travel cost) an army must stand to a castle to be at it.
constexpr int kArmyAtCastleCost = 67;

// An army of the nation stands at a non-special castle of the other.
bool ArmyStandsAtCastlesOf(const CNation& self, const CNation& other) {
  if (!self.m_pCampaignData) return false;
  for (const CCastle* c : other.m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    for (const CWorldArmy* a : self.m_pCampaignData->m_worldArmyList.m_lstArmies)
      if (a && a->GetNation() == &self && c->GetTravelCostTo(a->m_ptLocation) <= kArmyAtCastleCost) return true;
  }
  return false;
}

// The neighbours of a nation that attacks one far weaker than itself side with the victim's
// enemies or grow wary of it, and draw closer to one another.
void ReactToStrongAggressor(CNation& self, const CNation& target) {
  // Must run before the war is entered and the ties are cut, as DeclareWar does, because it judges
  // by the treaties and friendships that still stand.
  CNationList near;
  self.CollectNearbyNations(near, 95);
  for (CNation* n : near.m_lstNations) {
    if (!IsOrdinaryNation(n) || n == &target) continue;
    if (n->IsAtWarWith(&target)) {
      self.AdjustFriendship(n, 10, kCauseStrongAggressor);
    } else if (n != &self) {
      const int f = n->GetFriendship(&self);
      // The loss grows as friendship falls: 30 gives (30 - 74) / 4 = -11, 70 gives -1, and 71 to
      // 74 give 0 by integer division. Treaty partners of the aggressor are spared.
      if (f < 75 && !self.HasMilitaryTreatyWith(n)) self.AdjustFriendship(n, (f - 74) / 4, kCauseStrongAggressor);
    }
  }
  // Each neighbour x is taken once from this copy of the list, and the others that already like it
  // by more than 15 and are not at war with it move 15 closer.
  std::list<CNation*> queue(near.m_lstNations.begin(), near.m_lstNations.end());
  std::vector<const CNation*> drawn;
  while (!queue.empty()) {
    CNation* x = queue.front();
    queue.pop_front();
    if (!x || x == &self) continue;
    for (CNation* n : near.m_lstNations) {
      if (!IsOrdinaryNation(n) || n == x || std::find(drawn.begin(), drawn.end(), n) != drawn.end()) continue;
      if (n->GetFriendship(x) <= 15 || n->IsAtWarWith(x)) continue;
      n->AdjustFriendship(x, 15, kCauseStrongAggressor);
      // Once somebody has warmed to x, x no longer warms to others in later rounds. This keeps a
      // pair from being raised twice: after B moved towards A, the round for B skips A.
      drawn.push_back(x);
    }
  }
}

// Null for a nation outside a campaign; callers then skip the effects on third nations.
const CNationList* AllNations(const CNation& n) {
  return n.m_pCampaignData ? &n.m_pCampaignData->m_nationList : nullptr;
}

// One kind of treaty as the break and sign steps see it.
struct TreatyKind {
  // Pointers to members, so that the same steps work on either nation's set, as in (self.*k.set)
  // and (pOther->*k.set).
  CIntSet CNation::*set;
  CNationTreatyDates CNation::*dates;
  CIntSet CNation::*broken;
  // Third nations react only when friendship was above this value at the moment of the break.
  int nNotifyAbove;
  // The third nations' change is (friendship - nThirdBase) / nThirdDivisor. The divisor is
  // negative, so a closer friendship betrayed costs more: for a military treaty at 90, (90 - 50) /
  // -5 = -8.
  int nThirdBase;
  int nThirdDivisor;  // 0: the third nations' change is -1
  uint32_t dwThirdCause;
  // Friendship the breaking nation's side loses towards the former partner, whether or not third
  // nations are told.
  int nOwnLoss;
  int nBrokenCounter;
  // nGain to nTrait apply to a signing that succeeds, nLoss and the two factors to one that fails;
  // dFactorComputer is for nations under computer control.
  int nGain;
  int nReward;
  int nTrait;
  int nLoss;
  double dFactorComputer;
  double dFactorPlayer;
};

// The tables are filled by position, so a field added to or moved in TreatyKind must be added or
// moved in all three of them.
const TreatyKind kMilitary{&CNation::m_setMilitaryTreaties,
                           &CNation::m_mapMilitaryTreatyDates,
                           &CNation::m_setBrokenMilitaryTreaties,
                           75, 50, -5, 0x20000, -25, HISTORY_MILITARY_TREATIES_BROKEN,
                           10, 18, 2, -15, -0.008, -0.03};
const TreatyKind kPolitical{&CNation::m_setPoliticalTreaties,
                            &CNation::m_mapPoliticalTreatyDates,
                            &CNation::m_setBrokenPoliticalTreaties,
                            80, 70, -10, 0x40000, -15, HISTORY_POLITICAL_TREATIES_BROKEN,
                            5, 9, 1, -10, -0.006, -0.02};
const TreatyKind kTrade{&CNation::m_setTradeTreaties,
                        &CNation::m_mapTradeTreatyDates,
                        &CNation::m_setBrokenTradeTreaties,
                        90, 0, 0, 0x80000, -10, HISTORY_TRADE_TREATIES_BROKEN,
                        3, 3, 1, -3, -0.003, -0.01};

void BreakTreaty(CNation& self, CNation* pOther, const TreatyKind& k, bool bNotify,
                 const std::function<void(CNation&)>& breakBack) {
  // This check is also what ends the mutual break: the second nation breaks back, finds this entry
  // already erased and returns.
  if (!pOther || !(self.*k.set).Contains(pOther->m_nID)) return;
  (self.*k.broken).Insert(pOther->m_nID);
  // Kept besides the set of broken treaties, which TakeBrokenTreatiesWith and DeclareWar empty
  // again. The signing chance reads this list, so a broken military treaty still weighs after the
  // set has been cleared.
  if (k.set == &CNation::m_setMilitaryTreaties)
    self.m_history.m_listBrokenMilitaryTreaties.AddTail(pOther->m_nID);
  // Read before the own loss below, so that the threshold and the third nations' change go by the
  // friendship the treaty was broken at.
  const int f = self.GetFriendship(pOther);
  if (bNotify && f > k.nNotifyAbove) {
    if (const CNationList* pAll = AllNations(self)) {
      const int nChange = k.nThirdDivisor ? (f - k.nThirdBase) / k.nThirdDivisor : -1;
      for (CNation* n : pAll->m_lstNations) {
        if (!IsOrdinaryNation(n) || n == &self || n == pOther) continue;
        // Nations with a military treaty of their own with the breaker do not hold a broken
        // military treaty against it.
        if (k.set == &CNation::m_setMilitaryTreaties && self.HasMilitaryTreatyWith(n)) continue;
        n->AdjustFriendship(&self, nChange, k.dwThirdCause);
      }
    }
  }
  (self.*k.set).Erase(pOther->m_nID);
  (self.*k.dates).erase(pOther->m_nID);
  self.AdjustFriendship(pOther, k.nOwnLoss, kCauseOwnBreak);
  // Comes after the erase above, or the two nations would call each other without end. The partner
  // passes bNotify as false, so third nations react to one break only once, but it takes its own
  // friendship loss and its own count in the reign.
  if ((pOther->*k.set).Contains(self.m_nID)) breakBack(*pOther);
  CountInReign(self, k.nBrokenCounter);
}

}  // namespace

// ---- Chances and answers ----

int CNation::GetChanceToDeclareWar(const CNation* pTarget) const {
  // The result is a score and not a clean percentage: it can pass 100 or drop below 0, and callers
  // compare two scores or subtract them. Strength 3000 against 1000 with aggression 0.5,
  // friendship 60 and a trade treaty gives a share of 74, so 74 + 40 - 10 = 104.
  if (!pTarget) return 0;
  // What the target's ruler thinks of this ruler decides, unless a young treaty binds them.
  if (!HasRecentMilitaryTreaty(pTarget, 1)) {
    if (pTarget->RulerDislikesRulerOf(this)) return 100;
    if (pTarget->RulerHoldsDearRulerOf(this)) return 0;
  }
  // A peace with the target that is still on the list rules the war out, whatever the strengths
  // are.
  if (m_history.m_listPeace.Contains(pTarget->m_nID)) return 0;
  // The shortest span is tested first, so the youngest treaty takes the heaviest deduction. It
  // comes on top of the 60 for a military treaty that still stands.
  const int nRecent = HasRecentMilitaryTreaty(pTarget, 1)   ? -90
                      : HasRecentMilitaryTreaty(pTarget, 2) ? -40
                      : HasRecentMilitaryTreaty(pTarget, 3) ? -10
                                                            : 0;
  const int nByFriend = 100 - GetFriendship(pTarget);
  const int64_t nMine = GetStrength();
  const int64_t nTheirs = pTarget->GetStrength();
  // With no strength on either side there is nothing to compare, and friendship is not looked at
  // either.
  if (nMine + nTheirs == 0) return 0;
  // The added 1 keeps a nation facing no strength at all just under the full share: 1000 against 0
  // gives 99.
  const int nShare = static_cast<int>(static_cast<double>(nMine) * 100.0 /
                                      static_cast<double>(nMine + nTheirs + 1));
  // The ruler's aggression (0.5 without a ruler) scales the share of strength.
  const int nByStr = static_cast<int>((GetRulerAggression() + 0.5) * nShare);
  int nByTreaty = 0;
  if (HasMilitaryTreatyWith(pTarget)) nByTreaty -= 60;
  if (HasPoliticalTreatyWith(pTarget)) nByTreaty -= 25;
  if (HasTradeTreatyWith(pTarget)) nByTreaty -= 10;
  const int nTotal = nByStr + nByTreaty + nByFriend + nRecent;
  LogMessage(LOG_ERROR,
             "Getting Chance for nation %d to declare war on nation %d: (byFriend:%d, byStr:%d, "
             "byTreaty:%d) Total:%d\n",
             m_nID, pTarget->m_nID, nByFriend, nShare, nByTreaty, nTotal);
  return nTotal;
}

// The result is a fraction and is not limited to 0..1. Callers multiply it by 100 and compare it
// with a draw, so a negative result fails and one of 1 or more succeeds. The other ruler's
// feelings come before everything else, even before the kinds that otherwise always succeed.
double CNation::GetChanceOfSigningTreatySuccessfully(const CNation* pOther, int nKind,
                                                     const CPerson* pMessenger, double dBonus,
                                                     const CPerson* pPerson) const {
  LogMessage(LOG_TRACE, "Entering CNation::GetChanceOfSigningTreatySuccessfully():\n");
  if (!pOther) return 0.0;
  if (pOther->RulerDislikesRulerOf(this)) return 0.0;
  if (pOther->RulerHoldsDearRulerOf(this)) return 1.0;
  // A joint attack is judged by whom the other nation would rather fight. With 80 against the
  // target and 30 against this nation the chance is 0.5; with 40 and 70 it is -0.3. Bonus,
  // messenger and friendship play no direct part here. If the target's nation is not found, the
  // general formula below is used with the base of kind 6.
  if (nKind == 6 && m_intelligence.m_nTargetNationID > 0) {
    const CNationList* pAll = AllNations(*this);
    if (const CNation* pT = pAll ? pAll->GetNationByID(m_intelligence.m_nTargetNationID) : nullptr) {
      const int a = pOther->GetChanceToDeclareWar(this);
      const int b = pOther->GetChanceToDeclareWar(pT);
      return b <= 0 ? 0.0 : (b - a) / 100.0;
    }
  }
  double dBase = 0.1;
  switch (nKind) {
    case 0:
    case 5:
      return 1.0;
    case 1:
      dBase = 0.35;
      break;
    case 4: {
      const CPerson* pRuler = pOther->GetRuler(false);
      double dShare = 0.0;
      // A ruler with charisma below 50 weighs the defence of the castles, any other case the
      // strength of the nations. Either way the base is the other nation's share: 300 of 400 gives
      // 0.75.
      if (pRuler && pRuler->m_nCharisma < 50) {
        const int64_t nOther = pOther->m_castleList.GetTotalDefenceStrength();
        const int64_t nAll = int64_t{m_castleList.GetTotalDefenceStrength()} + nOther;
        // Two nations without castle defence stand even.
        dShare = nAll > 0 ? static_cast<double>(nOther) / static_cast<double>(nAll) : 0.5;
      } else {
        const int64_t nOther = pOther->GetStrength();
        const int64_t nAll = int64_t{GetStrength()} + nOther;
        dShare = nAll > 0 ? static_cast<double>(nOther) / static_cast<double>(nAll) : 0.5;
      }
      // Even an overwhelming share leaves the base at 0.95, so bonus, friendship and skill still
      // count.
      dBase = std::min(dShare, 0.95);
      break;
    }
    case 6:
      dBase = 0.05;
      break;
    case 7:
      if (!pPerson)
        dBase = 0.1;
      else if (GAME_GetVariant() == EGameVariant::Brask)
        dBase = std::min(pPerson->GetPopularity(false) / 1000.0, 1.0);
      else
        dBase = pPerson->m_nCharisma / 100.0;
      break;
    default:
      break;
  }
  double dValue = dBase + dBonus;
  if (HasMilitaryTreatyWith(pOther)) dValue += 0.25;
  // A military treaty broken by either side counts. The deduction comes before the friendship
  // factor and is scaled by it too.
  if (m_history.m_listBrokenMilitaryTreaties.Contains(pOther->m_nID) ||
      pOther->m_history.m_listBrokenMilitaryTreaties.Contains(m_nID))
    dValue -= 1.0;
  // Friendship 50 leaves the value as it is, 100 doubles it and 0 wipes it out. Kind 1 at
  // friendship 70 gives 0.35 * 70 / 50 = 0.49.
  dValue = dValue * GetFriendship(pOther) / 50.0;
  double m = pMessenger ? pMessenger->m_nPoliticalSkill / 100.0 : 0.0;
  if (pMessenger && pMessenger->m_dwJobFlag == PERSON_JOB_NINJA &&
      (pMessenger->GetSpecialAbilityFlags() & 0x800))
    m += 0.25;
  const CPerson* pOtherRuler = pOther->GetRuler(false);
  const double o = pOtherRuler ? pOtherRuler->m_nPoliticalSkill / 100.0 : 0.0;
  LogMessage(LOG_TRACE, "Leaving CNation::GetChanceOfSigningTreatySuccessfully()\n");
  // Skill is added after the friendship factor and so counts the same between friends and foes:
  // messenger 80 against ruler 60 adds (0.8 - 0.6) / 5 = 0.04.
  return dValue + (m - o) / 5.0;
}

// Both nations must be at war with the third, and the third may be neither of them; a null on
// either side gives false.
bool CNation::IsCommonEnemy(const CNation* pThird, const CNation* pOther) const {
  return pThird && pThird != this && IsAtWarWith(pThird) && pThird != pOther && pOther &&
         pOther->IsAtWarWith(pThird);
}

void CNation::GetCommonEnemies(const CNation* pOther, CNationList& listOut) const {
  if (const CNationList* pAll = AllNations(*this))
    for (CNation* n : pAll->m_lstNations)
      if (IsOrdinaryNation(n) && n != this && IsCommonEnemy(n, pOther)) listOut.Add(n);
}

// The first matching tie counts for each side, and the friendships are then set against each
// other. At war with the target (50), allied with the requester (25), friendship 20 and 60: 75 -
// 20 + 60 = 115, above every draw up to 100. A refusal costs the requester friendship at once, so
// asking is not free of effects.
bool CNation::AgreesToDeclareWarOn(CNation* pRequesting, const CNation* pTarget, int /*nIgnored*/,
                                   int* pFriendshipChange) {
  if (!pTarget) return false;
  int nBase = 0;
  if (m_intelligence.m_nTargetNationID == pTarget->m_nID)
    nBase = 100;
  else if (IsAtWarWith(pTarget))
    nBase = 50;
  else if (IsFriendOfEnemy(pTarget))
    nBase = 20;
  else if (HasMilitaryTreatyWith(pTarget))
    nBase = -50;
  if (pRequesting && pRequesting != this && IsAtWarWith(pRequesting))
    nBase -= 70;
  else if (IsFriendOfEnemy(pRequesting))
    nBase -= 50;
  else if (HasMilitaryTreatyWith(pRequesting))
    nBase += 25;
  const int nValue = nBase - GetFriendship(pTarget) + GetFriendship(pRequesting);
  if (nValue > Draw(1, 100)) return true;
  // Written only on refusal, so the caller must set a value beforehand if it reads it after a yes.
  if (pFriendshipChange) *pFriendshipChange = -10;
  AdjustFriendship(pRequesting, -10, kCauseRefusedWar);
  return false;
}

// Every item numbered 54 to 56 that is in the campaign must lie in a castle of this nation. If
// none of them is in the campaign the answer is no, which is what bAny is for.
bool CNation::HoldsKeyItems() const {
  if (!m_pCampaignData) return false;
  bool bAny = false;
  for (const CSpecialItem* p : m_pCampaignData->m_specialItemList.m_lstItems) {
    if (!p || p->m_nID < 54 || p->m_nID > 56) continue;
    bAny = true;
    if (!p->IsStoredInNationCastle(m_nID)) return false;
  }
  return bAny;
}

double CNation::GetMarriageAcceptanceChance(const CPerson* pHis, const CNation* pOther,
                                            const CPerson* /*pMine*/) const {
  if (!pHis) return 0.0;
  // Popularity 400 and charisma 80 give 0.38 + 0.1 + 0.02 = 0.5, which is added to the chance of
  // signing a treaty of kind 1 with the other nation.
  const double p = pHis->GetPopularity(true) * 10 / 10000.0 * 0.95 + 0.1 +
                   (pHis->m_nCharisma / 2) / 100.0 * 0.05;
  double v = GetChanceOfSigningTreatySuccessfully(pOther, 1, nullptr, 0.0, nullptr) + p;
  // Must stand before the deduction for refusals, so that the result in this case is 0 or less.
  if (pHis->m_bMale != 0) v = 0.0;
  int n = 0;
  // Each remembered refusal by that nation takes 7.5 points off. RememberRefusal adds an entry
  // every time, so repeated refusals add up: 0.8 with two of them gives 65.
  if (pOther)
    for (int32_t id : m_history.m_listOffers.m_lstValues)
      if (id == pOther->m_nID) ++n;
  return (v - 0.075 * n) * 100.0;
}

bool CNation::AcceptsMarriage(const CNation* pOther, const CPerson* pHis,
                              const CPerson* pMine) const {
  if (pOther == this) return true;
  const int nChance = static_cast<int>(GetMarriageAcceptanceChance(pHis, pOther, pMine));
  return CampaignDraw(m_pCampaignData, 0, 100) <= nChance;
}

bool CNation::AcceptsEnvoyRequest(const CNation* pOther, const CPerson* pEnvoy) const {
  if (!pEnvoy || !pOther) return false;
  uint32_t nEntry = 0;
  // This is the other nation's friendship towards this one, not the reverse; a missing entry
  // counts as 0.
  const int f = pOther->m_mapFriendship.Find(static_cast<uint32_t>(m_nID), nEntry)
                    ? static_cast<int>(nEntry)
                    : 0;
  const CPerson* p = GetPersonInCharge(true);
  if (!p) return Draw(1, 100) < f + 50;
  // Friendship scaled by how the person in charge compares with the envoy. Friendship 60, twice
  // the popularity, equal intelligence of 60, charisma 50 and ambition 40 give 60 * 2 * 1 * 0.5 *
  // 1 = 60. The max calls keep the divisors at 1 or more, also for an envoy with intelligence of
  // 100 or above.
  const double v = f * (p->m_nPopularity / static_cast<double>(std::max(1, pEnvoy->m_nPopularity))) *
                   (p->m_nIntelligence / static_cast<double>(std::max(1, pEnvoy->m_nIntelligence))) *
                   ((100 - p->m_nCharisma) / 100.0) *
                   (p->m_nAmbition / static_cast<double>(std::max(1, 100 - pEnvoy->m_nIntelligence)));
  // The added 10 leaves a small chance, draws 1 to 9, even when the product is 0.
  return Draw(1, 100) < static_cast<int64_t>(v) + 10;
}

// ---- Actions ----

void CNation::BreakMilitaryTreaty(CNation* pOther, int nReason, int nIgnored, bool bNotify) {
  BreakTreaty(*this, pOther, kMilitary, bNotify, [&](CNation& other) {
    other.BreakMilitaryTreaty(this, nReason, nIgnored, false);
  });
}

void CNation::BreakPoliticalTreaty(CNation* pOther, int nIgnored, bool bNotify) {
  BreakTreaty(*this, pOther, kPolitical, bNotify,
              [&](CNation& other) { other.BreakPoliticalTreaty(this, nIgnored, false); });
}

void CNation::BreakTradeTreaty(CNation* pOther, int nIgnored, bool bNotify) {
  BreakTreaty(*this, pOther, kTrade, bNotify,
              [&](CNation& other) { other.BreakTradeTreaty(this, nIgnored, false); });
}

// Reports and forgets in one step: a second call for the same nation adds nothing. The kinds go
// out as 1 military, 2 political and 3 trade, the numbers SignTreaty also takes as nKind.
void CNation::TakeBrokenTreatiesWith(int32_t nOtherID, CIntList& listKinds) {
  CIntSet* const sets[] = {&m_setBrokenMilitaryTreaties, &m_setBrokenPoliticalTreaties, &m_setBrokenTradeTreaties};
  for (int i = 0; i < 3; ++i) {
    if (!sets[i]->Contains(nOtherID)) continue;
    listKinds.AddTail(i + 1);
    sets[i]->Erase(nOtherID);
  }
}

void CNation::RememberRefusal(const CNation* pRefusing) {
  if (pRefusing && pRefusing != this) m_history.m_listOffers.AddTail(pRefusing->m_nID);
}

bool CNation::WasRefusedBy(const CNation* pOther) const {
  return pOther && m_history.m_listOffers.Contains(pOther->m_nID);
}

namespace {

// The common steps of the three signings; signBack makes the other nation sign in turn.
bool SignTreaty(CNation& self, CNation* pOther, const TreatyKind& k, int nKind, double dChance,
                CPerson* pMessenger, double dBonus, const std::function<void()>& signBack) {
  // War in either direction blocks a treaty, so peace has to come first. A treaty already in the
  // own set also ends here, which stops the second nation from signing back again.
  if (!pOther || pOther == &self || pOther->IsAtWarWith(&self) || self.IsAtWarWith(pOther) ||
      (self.*k.set).Contains(pOther->m_nID))
    return false;
  // A nation holding the key items gets its military treaty for certain, even over a chance the
  // caller passed in, and friendship rises on both sides before the draw.
  if (nKind == 1 && self.HoldsKeyItems()) {
    dChance = 1.0;
    self.AdjustFriendship(pOther, 100, kCauseNegotiation);
    pOther->AdjustFriendship(&self, 100, kCauseNegotiation);
  }
  if (dChance < 0.0)
    dChance = self.GetChanceOfSigningTreatySuccessfully(pOther, nKind, pMessenger, dBonus, nullptr);
  CPerson* pRuler = self.GetRuler(false);
  // The fraction is cut to whole percent. A chance of 1.0 gives 100 and beats every draw, which is
  // what signing back relies on.
  if (Draw(1, 100) <= static_cast<int>(dChance * 100)) {
    (self.*k.set).Insert(pOther->m_nID);
    (self.*k.dates)[pOther->m_nID] = self.GetCampaignDate();
    self.AdjustFriendship(pOther, k.nGain, kCauseNegotiation);
    // The own entry is made before this, so the other nation's signing does not come back here.
    // Through it the partner also gets its own treaty date, friendship gain, reign count and
    // ruler's reward.
    if (!(pOther->*k.set).Contains(self.m_nID)) signBack();
    CountInReign(self, HISTORY_TREATIES_SIGNED);
    RewardPerson(pRuler, k.nReward, k.nTrait);
    RewardPerson(pMessenger, k.nReward, k.nTrait);
    return true;
  }
  self.AdjustFriendship(pOther, k.nLoss, kCauseNegotiation);
  const double dFactor = self.IsAIControlled() ? k.dFactorComputer : k.dFactorPlayer;
  PunishPerson(pRuler, dFactor, 500);
  PunishPerson(pMessenger, dFactor, 500);
  return false;
}

}  // namespace

bool CNation::SignMilitaryTreaty(CNation* pOther, int nReason, double dChance,
                                 CPerson* pMessenger, double dBonus, bool bAlliesFollow) {
  const bool bSigned = SignTreaty(
      *this, pOther, kMilitary, 1, dChance, pMessenger, dBonus,
      [&] { pOther->SignMilitaryTreaty(this, nReason, 1.0, nullptr, 0.0, false); });
  if (bSigned && bAlliesFollow) {
    if (const CNationList* pAll = AllNations(*this)) {
      CNationList allies;
      for (CNation* n : pAll->m_lstNations)
        if (IsOrdinaryNation(n) && n != this && n != pOther && n->HasMilitaryTreatyWith(pOther))
          allies.Add(n);
      // The other nation's allies join at a certain chance. They pass bAlliesFollow as false, so
      // the chain stops after them and does not run on to allies of allies.
      for (CNation* n : allies.m_lstNations) {
        // Peace first, since SignTreaty turns away nations at war. The check is needed because
        // MakePeace adds friendship and a peace entry whenever it succeeds, without looking
        // whether there was a war.
        if (n->IsAtWarWith(this)) n->MakePeace(this, 4, nullptr, 1.0, 0.0);
        n->SignMilitaryTreaty(this, 12, 1.0, nullptr, 0.0, false);
      }
    }
  }
  return bSigned;
}

bool CNation::SignPoliticalTreaty(CNation* pOther, double dChance, CPerson* pMessenger) {
  return SignTreaty(*this, pOther, kPolitical, 2, dChance, pMessenger, 0.0,
                    [&] { pOther->SignPoliticalTreaty(this, 1.0, nullptr); });
}

bool CNation::SignTradeTreaty(CNation* pOther, double dChance, CPerson* pMessenger) {
  return SignTreaty(*this, pOther, kTrade, 3, dChance, pMessenger, 0.0,
                    [&] { pOther->SignTradeTreaty(this, 1.0, nullptr); });
}

bool CNation::MakePeace(CNation* pOther, int /*nReason*/, CPerson* pMessenger, double dChance,
                        double dBonus) {
  if (!pOther || pOther == this) return false;
  if (HoldsKeyItems()) {
    dChance = 1.0;
    AdjustFriendship(pOther, 100, kCauseNegotiation);
    pOther->AdjustFriendship(this, 100, kCauseNegotiation);
  } else if (dChance < 0.0) {
    dChance = GetChanceOfSigningTreatySuccessfully(pOther, 4, pMessenger, dBonus, nullptr);
  }
  CPerson* pRuler = GetRuler(false);
  // A chance of 1.0 gives 100 and meets any draw from 0 to 100, so the answering call below always
  // succeeds.
  if (dChance * 100 >= CampaignDraw(m_pCampaignData, 0, 100)) {
    m_setAtWar.Erase(pOther->m_nID);
    AdjustFriendship(pOther, 25, kCausePeace);
    // Runs after the own war entry is erased, so the other nation's call finds no war on this side
    // and does not call back. It gives that side its own friendship, peace entry and ruler's
    // reward.
    if (pOther->IsAtWarWith(this)) pOther->MakePeace(this, 8, nullptr, 1.0, 0.0);
    m_history.m_listPeace.AddTail(pOther->m_nID);
    if (pRuler) {
      LogMessage(LOG_ERROR, "Adjusting popularity of ruler %s by %d\n", pRuler->m_szFullName, 3);
      RewardPerson(pRuler, 3, 1);
    }
    RewardPerson(pMessenger, 3, 1);
    return true;
  }
  if (pRuler) {
    pRuler->AdjustPopularityByFactor(-0.05, 0);
    AdjustAggressionTrait(pRuler, -1);
  }
  if (pMessenger) {
    pMessenger->AdjustPopularityByFactor(-0.01, 0);
    AdjustAggressionTrait(pMessenger, -1);
  }
  return false;
}

void CNation::DeclareWar(CNation* pTarget, int nReason, int /*nIgnored*/, bool* pReacted,
                         CNation* pInstigator) {
  LogMessage(LOG_TRACE, "Entering CNation::DeclareWar():\n");
  if (!pTarget || pTarget == this || pTarget->IsAtWarWith(this) || IsAtWarWith(pTarget)) return;
  // The blame goes to the instigator if there is one, and is then measured by its ties with this
  // nation instead of those with the target.
  CNation* pBy = pInstigator ? pInstigator : this;
  CNation* pOtherSide = pBy == this ? pTarget : this;
  const bool bRecent = pBy->HasRecentMilitaryTreaty(pOtherSide, 2);
  const bool bFriendly = pBy->IsFriendlyWithID(pOtherSide->m_nID);
  // A recent treaty costs -35, mere friendship -10. The player's armies at the target's castles
  // add -25, so the worst case is -60. The penalty is used only if one of the two ties existed.
  int nPenalty = bRecent ? -35 : -10;
  // The player's armies already standing at the target's castles make the betrayal plain.
  if (m_pCampaignData && m_nID == m_pCampaignData->m_nPlayerNationID && ArmyStandsAtCastlesOf(*this, *pTarget))
    nPenalty -= 25;
  if (pReacted) *pReacted = false;
  const CNationList* pAll = AllNations(*this);
  if ((bRecent || bFriendly) && pAll) {
    for (CNation* n : pAll->m_lstNations)
      if (IsOrdinaryNation(n) && n != pBy) n->AdjustFriendship(pBy, nPenalty, kCauseWarOnFriend);
    if (pReacted) *pReacted = true;
  }
  // More than three times the target's strength is needed: 3001 against 1000 counts, 3000 does
  // not. The product is made in 64 bits so that it cannot overflow.
  if (GetMilitaryStrength() > 3 * int64_t{pTarget->GetMilitaryStrength()}) ReactToStrongAggressor(*this, *pTarget);
  auto cutTies = [](CNation& a, CNation& b) {
    a.BreakMilitaryTreaty(&b, 20, 0, true);
    a.BreakTradeTreaty(&b, 0, true);
    a.BreakPoliticalTreaty(&b, 0, true);
    // The breaks above have just marked these treaties as broken. War clears the marks, so
    // TakeBrokenTreatiesWith will not report them for this pair.
    a.m_setBrokenMilitaryTreaties.Erase(b.m_nID);
    a.m_setBrokenPoliticalTreaties.Erase(b.m_nID);
    a.m_setBrokenTradeTreaties.Erase(b.m_nID);
    // Set after the breaks because they still read and change this friendship.
    a.m_mapFriendship.SetAt(static_cast<uint32_t>(b.m_nID), 0);
  };
  cutTies(*this, *pTarget);
  // Needed as well as the first call: it catches treaties held only by the target, and clears the
  // marks that breaking back left on its side.
  cutTies(*pTarget, *this);
  // Both sets are filled here, so no second DeclareWar is needed from the target, and its early
  // return would stop one anyway.
  m_setAtWar.Insert(pTarget->m_nID);
  pTarget->m_setAtWar.Insert(m_nID);
  if (pAll) {
    // Nations allied with both take a side.
    CNationList allies;
    pAll->GetNationsByRelationshipLevel(allies, this, 4);
    for (CNation* a : allies.m_lstNations) {
      if (!a->HasMilitaryTreatyWith(pTarget) || !a->HasMilitaryTreatyWith(this)) continue;
      const int nOnTarget = a->GetChanceToDeclareWar(pTarget);
      const int nOnThis = a->GetChanceToDeclareWar(this);
      // The ally drops the nation it would sooner fight. On a tie it drops the one declaring war:
      // 40 against 40 is not greater, so pDropped is this nation.
      CNation* pDropped = nOnTarget > nOnThis ? pTarget : this;
      CNation* pKept = pDropped == pTarget ? this : pTarget;
      a->BreakMilitaryTreaty(pDropped, 20, 0, true);
      a->AdjustFriendship(pDropped, -10, kCauseTakingSides);
      a->AdjustFriendship(pKept, 25, kCauseTakingSides);
    }
  }
  // Only a war on the player's nation puts a declaration in the treaty list, and not for reason
  // 36. One that already names this nation is enough, so no duplicates pile up.
  if (nReason != 36 && m_pCampaignData && pTarget->m_nID == m_pCampaignData->m_nPlayerNationID) {
    bool bWaiting = false;
    for (const CTreaty* t : m_pCampaignData->m_treatyList.m_lstTreaties)
      if (t && t->m_nKind == TREATY_KIND_DECLARATION_OF_WAR && (t->m_nNationID1 == m_nID || t->m_nNationID2 == m_nID))
        bWaiting = true;
    if (!bWaiting) {
      auto* t = new CTreaty;
      t->m_nKind = TREATY_KIND_DECLARATION_OF_WAR;
      t->m_nNationID1 = m_nID;
      t->m_nNationID2 = pTarget->m_nID;
      t->m_nTreatyValueA = nReason;
      // The list holds the pointer from here on; nothing in this method deletes it.
      m_pCampaignData->m_treatyList.AddTail(t);
    }
  }
  CPerson* pMyRuler = GetRuler(false);
  CPerson* pTheirRuler = pTarget->GetRuler(false);
  if (pMyRuler && pTheirRuler) {
    pMyRuler->m_memory.m_listFavouredIDs.m_lstValues.remove(pTheirRuler->m_nID);
    pTheirRuler->m_memory.m_listFavouredIDs.m_lstValues.remove(pMyRuler->m_nID);
  }
  m_history.m_listWarDeclarations.AddTail(pTarget->m_nID);
  LogMessage(LOG_TRACE, "Leaving CNation::DeclareWar()\n");
}

bool CNation::SignJointAttack(CNation* pMember, double dChance, CPerson* pMessenger,
                              CNation* pTarget) {
  LogMessage(LOG_TRACE, "Entering CNation::SignJointAttack():\n");
  // A member already bound to the same target is turned down before any draw, so asking again
  // neither rewards nor punishes anyone.
  if (!pMember || !pTarget || pMember->m_JointAttackInfo.m_nTargetNationID == pTarget->m_nID) {
    LogMessage(LOG_TRACE, "Leaving CNation::SignJointAttack()\n");
    return false;
  }
  if (dChance < 0.0)
    dChance = GetChanceOfSigningTreatySuccessfully(pMember, 6, pMessenger, 0.0, nullptr);
  CPerson* pRuler = GetRuler(false);
  if (Draw(1, 100) <= static_cast<int>(dChance * 100)) {
    const CDate today = GetCampaignDate();
    m_setTradeTreaties.Insert(pMember->m_nID);
    m_mapTradeTreatyDates[pMember->m_nID] = today;
    AdjustFriendship(pMember, 10, kCauseNegotiation);
    RewardPerson(pRuler, 30, 1);
    RewardPerson(pMessenger, 30, 1);
    CJointAttackInfo& mine = m_JointAttackInfo;
    mine.m_date = today;
    mine.m_nLeaderNationID = m_nID;
    mine.m_nTargetNationID = pTarget->m_nID;
    mine.m_nRemainingDuration = 12;
    // A nation is listed once, and the list takes at most three members besides the leader.
    if (!mine.m_listMemberNationIDs.Contains(pMember->m_nID) &&
        mine.m_listMemberNationIDs.GetCount() < 3)
      mine.m_listMemberNationIDs.AddTail(pMember->m_nID);
    const CNationList* pAll = AllNations(*this);
    // The member must leave its earlier attack before the new data is written, because
    // EndJointAttack resets m_JointAttackInfo and would wipe it. If the member led that attack, it
    // ends for all its members.
    if (pMember->m_JointAttackInfo.IsActive() && pAll)
      if (CNation* pLeader = pAll->GetNationByID(pMember->m_JointAttackInfo.m_nLeaderNationID))
        pMember->EndJointAttack(pLeader, 0);
    CJointAttackInfo& theirs = pMember->m_JointAttackInfo;
    theirs.m_date = today;
    theirs.m_nLeaderNationID = m_nID;
    theirs.m_nTargetNationID = pTarget->m_nID;
    theirs.m_nRemainingDuration = mine.m_nRemainingDuration;
    // Copied by value; members added later do not appear in this copy by themselves.
    theirs.m_listMemberNationIDs = mine.m_listMemberNationIDs;
    if (pMember->IsAIControlled()) {
      // EndJointAttack clears this flag and the target again when the attack is disbanded; the two
      // places must stay in step.
      pMember->m_dwPolicyFlags |= 0x80000;
      pMember->m_intelligence.m_nTargetNationID = pTarget->m_nID;
    }
    pMember->DeclareWar(pTarget, pRuler && pRuler->m_nTitle == 1 ? 34 : 35, 0, nullptr, nullptr);
    LogMessage(LOG_TRACE, "Leaving CNation::SignJointAttack()\n");
    return true;
  }
  AdjustFriendship(pMember, -5, kCauseNegotiation);
  const double dFactor = IsAIControlled() ? -0.01 : -0.05;
  // The ruler's draw goes to 100 and the messenger's to 500, so the ruler risks losing a point of
  // aggression five times as often.
  PunishPerson(pRuler, dFactor, 100);
  PunishPerson(pMessenger, dFactor, 500);
  LogMessage(LOG_TRACE, "Leaving CNation::SignJointAttack(), return false\n");
  return false;
}

// If the leader calls this for itself, the whole attack is disbanded; any other nation merely
// leaves, and the rest carry on.
void CNation::EndJointAttack(CNation* pLeader, int /*nIgnored*/) {
  if (!pLeader) return;
  const CNationList* pAll = AllNations(*this);
  auto stop = [](CNation& n) {
    n.m_JointAttackInfo.Reset();
    if (n.IsAIControlled()) {
      n.m_dwPolicyFlags &= ~0x80000u;
      n.m_nJointAttackCountdown = -1;
      // No target: the signing chance only looks at target numbers above 0.
      n.m_intelligence.m_nTargetNationID = -1;
    }
  };
  if (pLeader == this) {
    // stop resets a nation's joint attack data, so the loop walks a copy that no reset can empty
    // under it.
    const CIntList members = m_JointAttackInfo.m_listMemberNationIDs;
    for (int32_t id : members.m_lstValues)
      if (CNation* n = pAll ? pAll->GetNationByID(id) : nullptr) stop(*n);
    stop(*this);
    return;
  }
  pLeader->m_JointAttackInfo.m_listMemberNationIDs.m_lstValues.remove(m_nID);
  for (int32_t id : m_JointAttackInfo.m_listMemberNationIDs.m_lstValues)
    if (CNation* n = pAll ? pAll->GetNationByID(id) : nullptr)
      if (n != this) n->m_JointAttackInfo.m_listMemberNationIDs.m_lstValues.remove(m_nID);
  m_JointAttackInfo.Reset();
}
