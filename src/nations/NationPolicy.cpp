// The smaller steps of a computer nation's turn: the policy word and the levy rate, the front
// line, the yearly visit to the emperor, and the steps of single variants (troop stock for the
// capital and trained generals in Brask, technology in Pemra).
#include <algorithm>
#include <climits>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

int DrawPolicy(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

bool IsBrask() { return GAME_GetVariant() == EGameVariant::Brask; }

// The castle the emperor holds court in.
constexpr int32_t kEmperorCastleID = 5;

// The war posture's policy words by the number of castles (below 5, 5..30, above 30).
constexpr uint32_t kOverwhelmingPolicy[3] = {0x9010598, 0x8010598, 0xA010598};
// The columns of both tables differ only in bits 0x1000000 (few castles) and 0x2000000 (many),
// which AI_SetNationPolicy reads back to set the levy rate.
constexpr uint32_t kDesperatePolicy[3] = {0x9004A1A, 0x8004A1A, 0xA004A1A};

}  // namespace

// The policy word is rebuilt from the preferences of the person in charge on each call, then
// adjusted for a joint attack or by his personality. With nobody in charge, both the word and the
// levy rate stay as they were.
void CNation::AI_SetNationPolicy(CCampaignData* pCampaign) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_SetNationPolicy:\n");
  const CPerson* P = GetPersonInCharge(true);
  if (P) {
    m_dwPolicyFlags = static_cast<uint32_t>(P->GetPolicyPreferenceMask());
    if (m_JointAttackInfo.m_nTargetNationID != -1) {
      const CNationList* pAll = pCampaign ? &pCampaign->m_nationList : nullptr;
      if (pAll && pAll->GetNationByID(m_JointAttackInfo.m_nTargetNationID)) {
        // These bits include 0x80000 and 0x100, either of which raises the share of agents sent
        // out by AI_HandleNinjaMissions from 0.4 to 0.6.
        m_dwPolicyFlags |= 0x90510;
      } else {
        m_dwPolicyFlags &= ~0x80000u;
        // The target nation no longer exists, so the joint attack is dropped and the next call
        // takes the personality branch.
        m_JointAttackInfo.m_nTargetNationID = -1;
        m_JointAttackInfo.m_nLeaderNationID = -1;
      }
    } else {
      m_dwPolicyFlags &= ~0x80000u;
      if (GetPersonalityValue(P, 5) < 25) {
        const double m = GetPublicOrderRating() * 100.0;
        const int nAmbition = GetPersonalityValue(P, 1);
        const double dThreshold = nAmbition > 75 ? 50.0 : nAmbition > 50 ? 65.0 : 75.0;
        // The rate moves by 5% of itself per call, so it builds on earlier turns. With a rating of
        // 0.7 and ambition 60, 70 is above 65 and a rate of 0.20 becomes 0.21.
        m_dLevyRate *= m > dThreshold ? 1.05 : 0.95;
      } else if (GetPersonalityValue(P, 6) > 50 && GetPersonalityValue(P, 2) < 90) {
        const int N = m_castleList.GetCount();
        const int nColumn = N < 5 ? 0 : N <= 30 ? 1 : 2;
        // The five low bits must be exactly 1 or 16 for a posture word to replace the preferences;
        // any other mix keeps them.
        const uint32_t dwPosture = m_intelligence.m_dwProblemFlags & 0x1F;
        if (dwPosture == 1)
          m_dwPolicyFlags = kOverwhelmingPolicy[nColumn];
        else if (dwPosture == 16)
          m_dwPolicyFlags = kDesperatePolicy[nColumn];
        // Read after the word may have been replaced: three castles in posture 1 get 0x9010598,
        // which holds 0x1000000, and so 0.35.
        m_dLevyRate = (m_dwPolicyFlags & 0x1000000) ? 0.35 : (m_dwPolicyFlags & 0x2000000) ? 0.05 : 0.15;
      } else {
        m_dLevyRate = (m_dwPolicyFlags & 0x1000000) ? 0.25 : (m_dwPolicyFlags & 0x2000000) ? 0.05 : 0.15;
      }
    }
    // Applies to the joint attack paths too, and keeps the repeated 5% steps from drifting out of
    // range.
    m_dLevyRate = std::clamp(m_dLevyRate, 0.05, 0.5);
  }
  LogMessage(LOG_TRACE, "Leaving CNation::AI_SetNationPolicy:\n");
}

void CNation::AI_DefineFrontLineAndInnerCities(CCampaignData* pCampaign) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_DefineFrontLineAndInnerCities:\n");
  // Emptied first because the castles are added anew on each call. List 0 takes the front line,
  // list 1 the other plain castles.
  for (CCastleList& list : m_aAICastleLists) list.Clear(false);
  std::vector<const CCastle*> enemyCastles;
  if (pCampaign) {
    for (const CNation* pOther : pCampaign->m_nationList.m_lstNations) {
      if (!pOther || pOther->m_nID < 0 || (IsBrask() && pOther->m_nID == 24)) continue;
      if (GetRelationship(pOther) != 0) continue;
      for (const CCastle* c : pOther->m_castleList.m_lstCastles)
        if (c && !c->IsSpecialCastle()) enemyCastles.push_back(c);
    }
  }
  for (CCastle* c : m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    // One enemy castle at a travel cost below 3600 is enough. Without enemy castles, or without a
    // campaign, everything lands in list 1.
    const bool bFront = std::any_of(enemyCastles.begin(), enemyCastles.end(), [&](const CCastle* e) {
      return c->GetTravelCostTo(e->GetPosition()) < 3600;
    });
    m_aAICastleLists[bFront ? 0 : 1].Add(c);
  }
  LogMessage(LOG_TRACE, "Leaving CNation::AI_DefineFrontLineAndInnerCities:\n");
}

void CNation::AI_VisitingEmperor() {
  LogMessage(LOG_TRACE, "Entering CNation::AI_VisitingEmperor:\n");
  const int nCost = GetEmperorVisitCost();
  // The 300 is a reserve that must be exceeded after paying: with favour 65 the visit costs 2000,
  // so 2300 is not enough and 2301 is. The sum is done in 64 bits.
  if (GetCapital() && !m_bVisitingEmperor && int64_t{m_nTreasury} > int64_t{nCost} + 300 &&
      GetCampaignDate().m_nMonth == 3)
    VisitEmperor(nCost);
  LogMessage(LOG_TRACE, "Leaving CNation::AI_VisitingEmperor:\n");
}

int CNation::GetEmperorVisitCost() const {
  const int f = m_nEmperorFavour;
  // Favour outside 60 to 100 takes the lowest price; within it, the price climbs with each ten
  // points, so 75 costs 3000.
  if (f < 60 || f > 100) return 1000;
  if (f < 70) return 2000;
  if (f < 80) return 3000;
  if (f < 90) return 4000;
  return 5000;
}

bool CNation::VisitEmperor(int nCost) {
  // The cost is paid before the outcome is known and isn't returned on failure.
  m_nTreasury = static_cast<int32_t>(std::max<int64_t>(0, int64_t{m_nTreasury} - nCost));
  const CCastle* pCapital = GetCapital();
  const CCastle* pEmperor =
      m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(kEmperorCastleID) : nullptr;
  const int t = pCapital && pEmperor ? pCapital->GetTravelTurnsTo(pEmperor, pCapital->GetPosition()) : 0;
  const int r = m_pCampaignData ? m_pCampaignData->GetRandomInt(-20, 250)
                                : RandomInt(-20, 250, 2, __FILE__, __LINE__);
  // The farther the capital, the higher the draw must be: 20 turns need more than 60. A draw of
  // 100 succeeds at any distance, and from 84 turns on it is the only one that does, since 3 * 84
  // exceeds 250.
  if (r > 3 * t || r == 100) {
    m_nEmperorFavour = std::min(100, m_nEmperorFavour + 3);
    m_bVisitingEmperor = true;
    return true;
  }
  return false;
}

int CNation::GetRemoteTradeValue() const {
  if (!IsBrask()) return -1;
  const CCastle* pCapital = GetCapital();
  const CCastle* p4 = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(4) : nullptr;
  const int c = p4 && pCapital ? p4->GetTravelCostTo(pCapital->GetPosition()) : 0;
  // Two facilities and a travel cost of 1000 give 40 + 5 = 45. An unknown castle or capital counts
  // as cost 0, which adds the full 10.
  return 20 * m_castleList.CountBuiltFacilities(23, 100) + 10000 / (c + 1000);
}

int CNation::GetFacility3Value() const {
  return IsBrask() ? 20 * m_castleList.CountBuiltFacilities(3, 100) : -1;
}

int CNation::GetTreasuryTierValue(int nKind) const {
  if (!IsBrask()) return -1;
  // The amount to buy, capped at 40: a treasury of 250 gives 25 of kind 2 but only 2 of kind 4.
  if (nKind == 2) return std::min(m_nTreasury / 10, 40);
  if (nKind == 4) return std::min(m_nTreasury / 100, 40);
  return -1;
}

int CNation::GetRequestCostValue(int nKind) const {
  if (!IsBrask()) return -1;
  if (nKind == 2) return 10;
  // The price per unit falls by 5 for each facility: 100 with none, 70 with six, and no lower than
  // 50 from ten on.
  if (nKind == 4) return std::max(50, (20 - m_castleList.CountBuiltFacilities(17, 100)) * 5);
  return -1;
}

void CNation::AI_BuyCapitalStock(bool bAllNationsByComputer) {
  if (!m_bAIControlled && !bAllNationsByComputer) return;
  // The ruler's leaning decides how eagerly stock is bought; a nation without a ruler buys
  // nothing (its draws are still taken, so the streams stay in step).
  const CPerson* pRuler = GetRuler(false);
  const int t = pRuler && (pRuler->m_dwInitialPersonality & 0x40000) ? 85 : 65;
  CCastle* pCapital = GetCapital();
  auto buy = [&](int nKind) {
    const int k = GetTreasuryTierValue(nKind);
    const int p = GetRequestCostValue(nKind);
    const int64_t nPrice = int64_t{k} * p;
    // The treasury must exceed the price. At 100 per unit of kind 4, a treasury of 3000 asks for
    // 30 units costing 3000 and is refused, while 3050 buys them and keeps 50.
    if (!pRuler || !pCapital || k <= 0 || p <= 0 || m_nTreasury <= nPrice) return;
    m_nTreasury -= static_cast<int32_t>(nPrice);
    pCapital->AddResource(k, nKind, false);
  };
  // The second draw is taken only if the first succeeds. Outside Brask the value is -1, which no
  // draw can undercut. Kind 4 goes first, so kind 2 is measured against what is left.
  if (DrawPolicy(1, 100) < GetRemoteTradeValue() && DrawPolicy(1, 100) < t) buy(4);
  if (DrawPolicy(1, 100) < GetFacility3Value()) buy(2);
}

void CNation::AI_AdvanceTechnology() {
  if (IsBrask()) return;
  constexpr uint32_t kAll = 0x3FFFF;
  const int a = GetCastleGoldLevel(false) - GetVariantScore();
  if (a >= 3 && !(m_dwVariantBits & kAll)) {
    // The first bit opens one of three groups of six bits, at its first or fourth place. Further
    // bits wait for a later call.
    static const uint32_t kStart[6] = {0x1, 0x8, 0x40, 0x200, 0x1000, 0x8000};
    m_dwVariantBits |= kStart[DrawPolicy(1, 6) - 1];
    return;
  }
  if (a < 2) return;
  // Which bits of the first group each level may try (the other groups shift by 6 and 12).
  std::vector<uint32_t> bits;
  if (a >= 10)
    bits = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20};
  else if (a >= 7)
    bits = {0x1, 0x2, 0x4, 0x8, 0x10};
  else if (a == 6)
    bits = {0x1, 0x2, 0x4, 0x8};
  else if (a == 5)
    bits = {0x1, 0x2, 0x8};
  else if (a >= 3)
    bits = {0x1, 0x8};
  else
    bits = {0x1};
  // At level 2 a draw must be above 80, from 3 on above 70.
  const int nNeeded = a == 2 ? 80 : 70;
  for (int g = 0; g < 3; ++g) {
    const uint32_t dwGroup = 0x3Fu << (6 * g);
    // Only groups already opened grow, so level 2 without any bit gains nothing.
    if (!(m_dwVariantBits & dwGroup)) continue;
    for (uint32_t b : bits) {
      const uint32_t dwBit = b << (6 * g);
      if (m_dwVariantBits & dwBit) continue;
      // Each missing bit gets its own draw in list order, and the first success ends the group.
      // One call thus adds at most one bit per group; 0x8 in the second group becomes 0x200.
      if (DrawPolicy(1, 100) > nNeeded) {
        m_dwVariantBits |= dwBit;
        break;
      }
    }
  }
}

void CNation::AI_TrainGenerals() {
  // Each idle general picked gains as many points as the nation has such facilities, so three of
  // them add 3 per call. The sum stops at INT32_MAX instead of overflowing.
  const int n = m_castleList.CountBuiltFacilities(10, 100);
  if (!IsBrask() || n <= 0) return;
  for (CCastle* c : m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    CPersonList generals;
    c->PickGenerals(&generals, true, -1, false, false, 0, nullptr);
    for (CPerson* p : generals.m_lstPersons)
      if (p && p->m_nBusyTurns == 0)
        p->m_nSpareValueI = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{p->m_nSpareValueI} + n));
  }
}
