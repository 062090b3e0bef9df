// The general events of a ruler's court in Irda and Ulvo: a courtier who takes his life under an
// evil ruler, the holder of a special item who offers to enlarge his castle's store, the converts
// murdered by villagers and the merchants' free trade. The answers come back through whoever
// asked the player.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"

namespace {

// Four checks on the player's nation: a suicide at an evil ruler's court, the enlargement of a
// store, the murder of converts and free trade. The store check goes through the castles' holders,
// rolls on the holder's rating, works out amount and price and passes them to AskStoreEnlargement.
// A cooldown on the person paces it, and CountDownStoreCooldowns must run for him to get another
// try. The other two questions remember in a shared word of campaign event flags that they have
// come up. The checks read m_pCampaign untested, so a campaign must be set.
constexpr int32_t kCourtVarekCourtier = 529;
constexpr int32_t kCourtVelmarCourtier = 315;
constexpr int kCourtEvilVirtue = 20;
constexpr int kCourtNewReligion = CCampaignEvents::kNewReligion;
constexpr double kCourtConvertsShare = CCampaignEvents::kConvertsShare;
// This bit and the next share the kEventWordQuestions word, so they must stay distinct from each
// other and from its other bits.
constexpr uint32_t kCourtAskedConvertsMurder = 0x10;
constexpr uint32_t kCourtAskedFreeTrade = 0x8;
constexpr int kCourtFreeTradeCastles = 10;
constexpr int kCourtStoreCooldown = 6;
// A suicide's cause of death.
constexpr int32_t kSuicideCause = 7;

// The effect bits of a special item that let its holder enlarge a store, with the store's kind.
struct SStoreBit {
  uint32_t dwBit;
  int32_t nKind;
};
// The order matters, as the first matching bit decides: an item with 0x1 and 0x2 both set counts
// as kind 1.
constexpr SStoreBit kCourtStoreBits[] = {{0x1, 1}, {0x2, 0}, {0x4, 3}, {0x200, 2}, {0x400, 4}, {0x800, 5}};
// All the table's bits together (0x7 + 0xe00). A bit added here but not to the table would be
// treated as kind 0.
constexpr uint32_t kCourtStoreMask = 0xe07;

}  // namespace

// CheckCourtierSuicide uses this counter as a switch: at zero no suicide happens.
int32_t& CCampaignTurn::EvilFactorEvents(CCampaignData& c) { return c.m_aCounters[3]; }

CPerson* CCampaignTurn::PickSuicideVictim(CNation& player) {
  CCampaignData& c = *m_pCampaign;
  const CPerson* pRuler = player.GetRuler(false);
  int32_t nCourtier = -1;
  const CPerson* pVarek = c.m_personList.FindById(CampaignIds::kVarekLeader);
  const CPerson* pVelmar = c.m_personList.FindById(CampaignIds::kVelmarRuler);
  if (pVarek && pVarek->m_bAlive && pVarek == pRuler)
    nCourtier = kCourtVarekCourtier;
  else if (pVelmar && pVelmar->m_bAlive && pVelmar == pRuler)
    nCourtier = kCourtVelmarCourtier;
  // If the courtier tied to this ruler is not found, the choice falls through to the popular
  // persons.
  if (CPerson* p = nCourtier != -1 ? c.m_personList.FindById(nCourtier) : nullptr) return p;
  // Else the most virtuous of the ten most popular, who hold no key post and do not rule.
  CPersonList popular;
  player.CollectMostPopular(popular, 10, 5, false, false);
  CPerson* pBest = nullptr;
  // Among equals in virtue the first in the list stays; an empty list gives null, and the caller
  // then drops the event.
  for (CPerson* p : popular.m_lstPersons)
    if (p && (!pBest || p->m_nVirtue > pBest->m_nVirtue)) pBest = p;
  return pBest;
}

void CCampaignTurn::CheckCourtierSuicide(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  // The ruler's virtue must be 20 or lower and the roll 80 or higher.
  if (!EvilFactorEvents(c) || !pRuler || pRuler->m_nVirtue > kCourtEvilVirtue || nRoll < 80) return;
  CPerson* pVictim = PickSuicideVictim(*pPlayer);
  if (!pVictim) return;
  QueueNotice("general event", "courtier's suicide");
  const bool bShow = AsksPlayer();
  // The news shows him as he was; it is made before he leaves.
  if (bShow) m_pHooks->OnCourtierSuicide(*pVictim);
  (void)pVictim->RemoveFromCampaign(kSuicideCause, -1, true);
  // bShow was read once before the removal, so this call always pairs with the one that showed the
  // news.
  if (bShow) m_pHooks->OnCourtierGone();
}

bool CCampaignTurn::RollStoreRaise(const CPerson& holder, int32_t nKind) {
  // The draw starts at 0 and equality passes, so even a rating of 0 can succeed, on a draw of 0.
  return RandomInt(0, 100, 0, __FILE__, __LINE__) <= RoundToInt(StoreRaiseChance(holder, nKind) * 100.0);
}

double CCampaignTurn::StoreRaiseChance(const CPerson& holder, int32_t nKind) {
  // The holder's skill with the store's troops (his intelligence for supplies), as a chance.
  static constexpr int kUnitOfKind[] = {1, 0, 2, 4, 3};
  // Kinds 0 to 4 index the table, so kind 3 reads unit skill 4; kind 5 lies outside it and goes by
  // intelligence.
  const int nRating = nKind >= 0 && nKind < 5 ? holder.GetUnitSkill(kUnitOfKind[nKind], true)
                                              : holder.GetIntelligence(true);
  return std::clamp(nRating, 0, 100) / 100.0;
}

int CCampaignTurn::GetStoreRaise(const CPerson& holder, int32_t nKind) {
  // A fifth of the store's present size, at least 100.
  const CCastle* pBase = holder.GetBaseCastle();
  const int nCapacity = pBase ? pBase->GetResourceCapacity(nKind, false) : 0;
  // A capacity of 1500 gives 300; one of 400 would give 80 and is lifted to 100, as is a holder
  // without a base castle.
  return std::max(100, nCapacity / 5);
}

// The base price hangs on the kind, and for kinds 0, 2 and 4 also on the holder's nation; a high
// rating then lowers it. The amount plays no part.
int CCampaignTurn::GetStoreRaisePrice(const CPerson& holder, int nAmount, int32_t nKind) {
  (void)nAmount;
  const int32_t nNation = holder.m_nNationID;
  double dPrice = 0.0;
  switch (nKind) {
    case 0: dPrice = nNation == 22 ? 800 : 1600; break;
    case 1: {
      const CCastle* pBase = holder.GetBaseCastle();
      const int64_t nMissing =
          pBase ? int64_t{pBase->GetResourceCapacity(1, true)} - pBase->GetResourceAmount(1) : 0;
      // Ten for each missing unit: 250 missing cost 2500. A full store or no base castle costs
      // 1000. The 64-bit product and the cap keep the result within int for the final cast.
      dPrice = nMissing > 0 ? std::min<int64_t>(10 * nMissing, INT32_MAX / 2) : 1000;
      break;
    }
    case 2: dPrice = nNation == 12 ? 1100 : 2200; break;
    case 3: dPrice = 1400; break;
    case 4: dPrice = nNation == 9 ? 1500 : 3000; break;
    default: dPrice = 1000; break;
  }
  // The half rounds to the nearest whole, since 0.29 * 100.0 comes out just under 29 and the cast
  // alone would give 28. At rating 85, kind 3 costs 1400 * 0.9 = 1260.
  const int nRating = static_cast<int>(StoreRaiseChance(holder, nKind) * 100.0 + 0.5);
  if (nRating == 99)
    dPrice *= 0.65;
  else if (nRating >= 90)
    dPrice *= 0.8;
  else if (nRating >= 80)
    dPrice *= 0.9;
  return static_cast<int>(dPrice);
}

void CCampaignTurn::CheckStoreEnlargement() {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  CPerson* pRuler = pPlayer->GetRuler(false);
  // The loop walks a copy, so a change to the nation's castle list while a question is put cannot
  // upset it.
  const std::vector<CCastle*> castles(pPlayer->m_castleList.m_lstCastles.begin(),
                                      pPlayer->m_castleList.m_lstCastles.end());
  for (CCastle* pCastle : castles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    // The ruler answers for the capital, the governor for any other castle; a castle without one
    // is passed over.
    CPerson* pHolder = pCastle->IsCapital() ? pRuler : pCastle->GetGovernor(false);
    if (!pHolder) continue;
    for (const CSpecialItem* pItem : c.m_specialItemList.m_lstItems) {
      if (!pItem || pItem->m_nOwnerID != pHolder->m_nID || !(pItem->m_dwEffects & kCourtStoreMask) ||
          pHolder->m_nAbilityCooldown != 0)
        continue;
      // Set before the roll, so a failed try also costs the wait, and a holder of several fitting
      // items gets one try, with the first of them.
      pHolder->m_nAbilityCooldown = kCourtStoreCooldown;
      int32_t nKind = 0;
      for (const SStoreBit& b : kCourtStoreBits)
        if (pItem->m_dwEffects & b.dwBit) {
          nKind = b.nKind;
          break;
        }
      if (!RollStoreRaise(*pHolder, nKind)) continue;
      const int nAmount = GetStoreRaise(*pHolder, nKind);
      AskStoreEnlargement(*pCastle, *pHolder, nKind, nAmount, GetStoreRaisePrice(*pHolder, nAmount, nKind));
    }
  }
}

// Lowers the wait by one per call, so a fresh cooldown of 6 needs six calls to reach the 0 that
// CheckStoreEnlargement demands. Persons outside the player's nation keep theirs unchanged.
void CCampaignTurn::CountDownStoreCooldowns() {
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  if (!pPlayer) return;
  for (CPerson* p : m_pCampaign->m_personList.m_lstPersons)
    if (p && p->m_nNationID == pPlayer->m_nID && p->m_nAbilityCooldown > 0) --p->m_nAbilityCooldown;
}

void CCampaignTurn::CheckConvertsMurder(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwAsked = c.m_dwEventFlags[CCampaignEvents::kEventWordQuestions];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  // The first time it comes whatever the roll; later rarely, and only to a player.
  if ((dwAsked & kCourtAskedConvertsMurder) && (nRoll >= 5 || !AsksPlayer())) return;
  bool bConverts = false;
  // One ordinary castle at or above the share is enough.
  for (const CCastle* p : pPlayer->m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->m_adPhilosophyWeights[kCourtNewReligion] >= kCourtConvertsShare) bConverts = true;
  if (!bConverts) return;
  // Marked only once a castle qualifies, so until then the check keeps its first-time pass
  // whatever the roll.
  dwAsked |= kCourtAskedConvertsMurder;
  QueueNotice("general event", "converts murdered");
  if (!AsksPlayer()) return;
  m_pHooks->OnKeyedEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Keyed, CCampaignEvents::kConvertsMurderQuestion), 10048);
}

void CCampaignTurn::CheckFreeTradeQuestion() {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwAsked = c.m_dwEventFlags[CCampaignEvents::kEventWordQuestions];
  const CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  // Nothing is marked on this way out, so a nation with nine castles is looked at again on the
  // next call and asked once it holds ten.
  if ((dwAsked & kCourtAskedFreeTrade) || !AsksPlayer() || !pPlayer ||
      pPlayer->m_castleList.GetCount() < kCourtFreeTradeCastles)
    return;
  dwAsked |= kCourtAskedFreeTrade;
  m_pHooks->OnKeyedEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Keyed, CCampaignEvents::kFreeTradeQuestion), 10049);
}
