// The general events of Brask: the news of the new weapon, the shogunate's call to a joint attack
// on the strongest nation, the treasure merchant, the travelling rifle and horse traders and the
// hungry peasants. The traders are paced by counters kept in the campaign record, so that one who
// came stays away for a while. What the player is shown or asked goes to whoever shows the turn;
// his answers come back through it.
#include <algorithm>
#include <cstdint>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kBraskShogunate = 4;
constexpr int kBraskShogunMinCastles = 11;
constexpr int kBraskTraderRifles = 4;
constexpr int kBraskTraderHorses = 2;
// The news of the battle that ended the great lord's march also tells of the shogunate's call.
const char* const kBraskBattleNews = "LOCALTEXT_STD_EVENTS_GENERAL_INFO_BATTLE_NEWS";

// The events' rolls draw on the turn stream; the traders' and peasants' own gates are the
// campaign's draws.
int BraskRoll() { return RandomInt(1, 100, 0, __FILE__, __LINE__); }

}  // namespace

int32_t& CCampaignTurn::RifleMerchantCounter(CCampaignData& c) { return c.m_aWordsB[0]; }
int32_t& CCampaignTurn::CavalryMerchantCounter(CCampaignData& c) { return c.m_aWordsB[1]; }
int32_t& CCampaignTurn::PeasantsCounter(CCampaignData& c) { return c.m_aWordsB[2]; }

void CCampaignTurn::CheckForGeneralEventsBrask() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForGeneralEventsBrask()\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  const bool bHeadless = !AsksPlayer();
  int nRoll = BraskRoll();
  const int nYear = c.m_date.m_nYear;

  (void)CheckRulersChild();
  if (!(dwGeneral & CCampaignEvents::kGeneralRifleIntroduced) && nYear <= 1543) {
    dwGeneral |= CCampaignEvents::kGeneralRifleIntroduced;
    QueueNotice("general event", "rifle introduction");
    if (!bHeadless) m_pHooks->OnRifleNewsBrask(false);
  }
  if (!(dwGeneral & CCampaignEvents::kGeneralRifleFirstUsed) && nYear == 1549) {
    dwGeneral |= CCampaignEvents::kGeneralRifleFirstUsed;
    QueueNotice("general event", "rifle first used");
    if (!bHeadless) m_pHooks->OnRifleNewsBrask(true);
  }
  CheckShogunateJointAttack();
  (void)CheckHostagesNewNation();
  CheckThreeClanAllianceBrask(nRoll);
  // The march and its battle, unless the player leads one of the two clans that fight it (the
  // Quelm clan fights the march: its player hears nothing of it).
  const int32_t nPlayer = c.m_nPlayerNationID;
  if (nPlayer != CampaignIds::kQuelm && CheckQuelmMarchBattle(nRoll) && !bHeadless)
    m_pHooks->OnGeneralNewsOfFile(10016, kBraskBattleNews);
  if (nPlayer != CampaignIds::kQuelm && CheckQuelmMarch() && !bHeadless)
    m_pHooks->OnGeneralNewsOfFile(10017, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_QUELM_MARCH");
  // Again after the march's battle, which may have taken the Quelm lord this very check.
  (void)CheckHostagesNewNation();
  // The visitors draw rolls of their own; each replaces the check's roll, and the peasants'
  // event reads the last one.
  OfferMerchantItemBrask(nRoll);
  AskBraskTrader(kBraskTraderRifles, nRoll);
  AskBraskTrader(kBraskTraderHorses, nRoll);
  AskHungryPeasantsBrask(nRoll);
}

void CCampaignTurn::CheckShogunateJointAttack() {
  CCampaignData& c = *m_pCampaign;
  CNation* pStrongest = c.m_nationList.GetStrongestOtherNation(-1);
  // The first strongest nation seen is only recorded: the call to arms answers a change of the
  // strongest, and without a first record no change could ever be seen.
  bool bChanged = false;
  if (pStrongest) {
    if (m_nStrongestNationID == -1)
      m_nStrongestNationID = pStrongest->m_nID;
    else if (pStrongest->m_nID != m_nStrongestNationID)
      m_nStrongestNationID = pStrongest->m_nID, bChanged = true;
  }
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CNation* pShogun = FindNation(kBraskShogunate);
  if ((dwGeneral & CCampaignEvents::kGeneralShogunJointAttack) || !pShogun || !pPlayer || pShogun == pPlayer ||
      !bChanged || pStrongest->m_castleList.GetCount() <= kBraskShogunMinCastles)
    return;
  const bool bHeadless = !AsksPlayer();
  auto joinsAgainst = [&](CNation* pTarget) {
    for (CNation* p : c.m_nationList.m_lstNations)
      if (p && !p->IsSpecialNation() && p != pShogun && p != pPlayer && p != pTarget &&
          !p->HasMilitaryTreatyWith(pPlayer))
        (void)pShogun->SignJointAttack(p, 1.0, nullptr, pTarget);
  };
  if (pStrongest == pPlayer) {
    dwGeneral |= CCampaignEvents::kGeneralShogunJointAttack;
    joinsAgainst(pPlayer);
    QueueNotice("general event", "shogunate joint attack on the player");
    if (!bHeadless)
      m_pHooks->OnShogunateJointAttack(
          MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kShogunQuestion, {pPlayer->m_nID}, CCampaignEvents::kGroupGeneral), *pPlayer,
          true);
    return;
  }
  if (pPlayer->m_JointAttackInfo.m_nTargetNationID != -1 || bHeadless) return;
  dwGeneral |= CCampaignEvents::kGeneralShogunJointAttack;
  joinsAgainst(pStrongest);
  m_pHooks->OnShogunateJointAttack(
      MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kShogunQuestion, {pStrongest->m_nID}, CCampaignEvents::kGroupGeneral), *pStrongest,
      false);
}

void CCampaignTurn::CheckThreeClanAllianceBrask(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  CNation* q = FindNation(CampaignIds::kQuelm);
  CNation* t = FindNation(CampaignIds::kTeleth);
  CNation* v = FindNation(CampaignIds::kVelmar);
  const int32_t nPlayer = c.m_nPlayerNationID;
  const int nYear = c.m_date.m_nYear;
  if ((dwGeneral & CCampaignEvents::kGeneralThreeClanAlliance) || !q || !t || !v ||
      nPlayer == CampaignIds::kQuelm || nPlayer == CampaignIds::kTeleth ||
      nPlayer == CampaignIds::kVelmar || nYear < 1550 || nYear > 1564 || nRoll < 97 ||
      q->m_castleList.GetCount() <= 1 || t->m_castleList.GetCount() <= 1)
    return;
  if (v->HasMilitaryTreatyWith(t) && v->HasMilitaryTreatyWith(q) && q->HasMilitaryTreatyWith(t)) return;
  dwGeneral |= CCampaignEvents::kGeneralThreeClanAlliance;
  (void)FormThreeClanAlliance();
  QueueNotice("general event", "three-clan alliance");
  if (!AsksPlayer()) return;
  m_pHooks->OnThreeClanAllianceNews();
}

void CCampaignTurn::OfferMerchantItemBrask(int& nRoll) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer || (c.m_date.m_nMonth != 0 && c.m_date.m_nMonth != 5)) return;
  nRoll = BraskRoll();
  if (nRoll > pPlayer->GetMerchantChance() || !AsksPlayer()) return;
  CSpecialItemList free;
  pPlayer->GetAvailableStoredItems(free);
  CSpecialItem* pItem = free.GetRandomItem();
  if (!pItem) return;
  const double v = pItem->m_nValue;
  const int nPrice =
      std::clamp(RoundToInt(RandomGaussian(2.0 * v, 0.3 * v, 0, __FILE__, __LINE__, false, 0.0, 0.0)),
                 pItem->m_nValue, 6 * pItem->m_nValue);
  m_pHooks->OnMerchantItemOffer(
      MakeCampaignQuestion(ECampaignQuestion::MerchantItem, CCampaignEvents::kMerchantItemQuestionBrask, {pItem->m_nID, nPrice}), *pItem,
      nPrice);
}

void CCampaignTurn::AskBraskTrader(int nKind, int& nRoll) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  const bool bRifles = nKind == kBraskTraderRifles;
  int32_t& nCounter = bRifles ? RifleMerchantCounter(c) : CavalryMerchantCounter(c);
  const int q = pPlayer->GetMerchantOfferAmount(nKind);
  if (bRifles) {
    if (q <= 0 || nCounter > 0 || c.GetRandomInt(1, 100) <= 80) {
      --nCounter;
      return;
    }
  } else if (q <= 0 || nCounter > 0 || c.GetRandomInt(1, 100) <= 70) {
    return;
  }
  if (nCounter < 0) nCounter = 0;
  const int nChance = bRifles ? pPlayer->GetRifleMerchantChance() : pPlayer->GetMerchantChance();
  nRoll = BraskRoll();
  if (nRoll >= nChance || !AsksPlayer()) return;
  int nTotal = pPlayer->GetMerchantUnitPrice(nKind) * q;
  int nDiscount = 0;
  if (bRifles) {
    const int f = pPlayer->m_castleList.CountBuiltFacilities(17, 100);
    if (f > 0) {
      nDiscount = (nTotal / 20) * f;
      nTotal = std::max(0, nTotal - nDiscount);
    }
  }
  m_pHooks->OnTraderOffer(MakeCampaignQuestion(ECampaignQuestion::Event,
                                               bRifles ? CCampaignEvents::kRifleQuestion : CCampaignEvents::kHorseQuestion,
                                               {q, nTotal, nKind}, CCampaignEvents::kGroupGeneral),
                          nKind, q, nTotal, nDiscount);
  nCounter += 2;
}

void CCampaignTurn::AskHungryPeasantsBrask(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  int32_t& nCounter = PeasantsCounter(c);
  if (nCounter > 0 || c.GetRandomInt(1, 100) <= 50) {
    --nCounter;
    return;
  }
  if (nCounter < 0) nCounter = 0;
  const int nCastles = pPlayer->m_castleList.GetCount();
  if (nRoll > std::min(5, nCastles / 2 + 1) || !AsksPlayer()) return;
  m_pHooks->OnHungryPeasantsQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kPeasantsQuestionBrask, {}, CCampaignEvents::kGroupGeneral));
}

int CCampaignTurn::PlayerMoney() const {
  const CNation* pPlayer = m_pCampaign ? FindNation(m_pCampaign->m_nPlayerNationID) : nullptr;
  if (!pPlayer) return 0;
  if (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) return pPlayer->m_nTreasury;
  const CCastle* pCapital = pPlayer->GetCapital();
  return pCapital ? pCapital->m_resource.m_nSupplies : 0;
}

bool CCampaignTurn::PayFromPlayerMoney(int nPrice) {
  CNation* pPlayer = m_pCampaign ? FindNation(m_pCampaign->m_nPlayerNationID) : nullptr;
  if (!pPlayer || nPrice < 0 || PlayerMoney() < nPrice) return false;
  if (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY)
    pPlayer->m_nTreasury -= nPrice;
  else if (CCastle* pCapital = pPlayer->GetCapital())
    pCapital->m_resource.m_nSupplies -= nPrice;
  return true;
}
