// The general events of a ruler's court in Irda and Ulvo: a courtier who takes his life under an
// evil ruler, the holder of a special item who offers to enlarge his castle's store, the converts
// murdered by villagers and the merchants' free trade; with the answers to the last two.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"
#include "dialogs/DDDlgClickableImage.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kCourtEventAt(213, 171);
constexpr int32_t kCourtVarekLeader = 192;
constexpr int32_t kCourtVelmarFirstRuler = 312;
constexpr int32_t kCourtVarekCourtier = 529;
constexpr int32_t kCourtVelmarCourtier = 315;
constexpr int kCourtEvilVirtue = 20;
constexpr int kCourtNewReligion = 2;
constexpr double kCourtConvertsShare = 5.0;
constexpr uint32_t kCourtAskedConvertsMurder = 0x10;
constexpr uint32_t kCourtAskedFreeTrade = 0x8;
constexpr int kCourtFreeTradeCastles = 10;
// The nation's stored event word: bit of the free trade it allowed.
constexpr uint32_t kCourtNationFreeTrade = 0x1000;
constexpr int kCourtStoreCooldown = 6;
const char* const kCourtMurderQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHRISTIANS_MURDERED";
const char* const kCourtFreeTradeQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_FREE_TRADE";

// The effect bits of a special item that let its holder enlarge a store, with the store's kind.
struct SStoreBit {
  uint32_t dwBit;
  int32_t nKind;
};
constexpr SStoreBit kCourtStoreBits[] = {{0x1, 1}, {0x2, 0}, {0x4, 3}, {0x200, 2}, {0x400, 4}, {0x800, 5}};
constexpr uint32_t kCourtStoreMask = 0xe07;

}  // namespace

int32_t& CDDModeWrld::EvilFactorEvents(CCampaignData& c) { return c.m_aCounters[3]; }

CPerson* CDDModeWrld::PickSuicideVictim(CNation& player) {
  CCampaignData& c = *m_pCampaignData;
  const CPerson* pRuler = player.GetRuler(false);
  int32_t nCourtier = -1;
  const CPerson* pVarek = c.m_personList.FindById(kCourtVarekLeader);
  const CPerson* pVelmar = c.m_personList.FindById(kCourtVelmarFirstRuler);
  if (pVarek && pVarek->m_bAlive && pVarek == pRuler)
    nCourtier = kCourtVarekCourtier;
  else if (pVelmar && pVelmar->m_bAlive && pVelmar == pRuler)
    nCourtier = kCourtVelmarCourtier;
  if (CPerson* p = nCourtier != -1 ? c.m_personList.FindById(nCourtier) : nullptr) return p;
  // Else the most virtuous of the ten most popular, who hold no key post and do not rule.
  CPersonList popular;
  player.CollectMostPopular(popular, 10, 5, false, false);
  CPerson* pBest = nullptr;
  for (CPerson* p : popular.m_lstPersons)
    if (p && (!pBest || p->m_nVirtue > pBest->m_nVirtue)) pBest = p;
  return pBest;
}

void CDDModeWrld::CheckCourtierSuicide(int nRoll) {
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!EvilFactorEvents(c) || !pRuler || pRuler->m_nVirtue > kCourtEvilVirtue || nRoll < 80) return;
  CPerson* pVictim = PickSuicideVictim(*pPlayer);
  if (!pVictim) return;
  m_turn.QueueNotice("general event", "courtier's suicide");
  const bool bShow = !m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer;
  // The pop-up shows him as he was; it is built before he leaves.
  CDDDlgClickableImage* pNews = bShow ? new CDDDlgClickableImage(EventBackground(10014).c_str(), kCourtEventAt, CPoint2i(36, 65), pVictim, 0,
                                                      "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_EVIL_FACTOR_SUICIDE",
                                                      CPoint2i(165, 50), true, false)
                           : nullptr;
  (void)pVictim->RemoveFromCampaign(7, -1, true);
  if (pNews) {
    // The record is gone with him; the pop-up keeps only his picture and name.
    pNews->m_pPerson = nullptr;
    pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
    ShowEventDialog(pNews);
  }
}

bool CDDModeWrld::RollStoreRaise(const CPerson& holder, int32_t nKind) {
  return RandomInt(0, 100, 0, __FILE__, __LINE__) <= RoundToInt(StoreRaiseChance(holder, nKind) * 100.0);
}

double CDDModeWrld::StoreRaiseChance(const CPerson& holder, int32_t nKind) {
  // The holder's skill with the store's troops (his intelligence for supplies), as a chance.
  static constexpr int kUnitOfKind[] = {1, 0, 2, 4, 3};
  const int nRating = nKind >= 0 && nKind < 5 ? holder.GetUnitSkill(kUnitOfKind[nKind], true)
                                              : holder.GetIntelligence(true);
  return std::clamp(nRating, 0, 100) / 100.0;
}

int CDDModeWrld::GetStoreRaise(const CPerson& holder, int32_t nKind) {
  // A fifth of the store's present size, at least 100.
  const CCastle* pBase = holder.GetBaseCastle();
  const int nCapacity = pBase ? pBase->GetResourceCapacity(nKind, false) : 0;
  return std::max(100, nCapacity / 5);
}

int CDDModeWrld::GetStoreRaisePrice(const CPerson& holder, int nAmount, int32_t nKind) {
  (void)nAmount;
  const int32_t nNation = holder.m_nNationID;
  double dPrice = 0.0;
  switch (nKind) {
    case 0: dPrice = nNation == 22 ? 800 : 1600; break;
    case 1: {
      const CCastle* pBase = holder.GetBaseCastle();
      const int64_t nMissing =
          pBase ? int64_t{pBase->GetResourceCapacity(1, true)} - pBase->GetResourceAmount(1) : 0;
      dPrice = nMissing > 0 ? std::min<int64_t>(10 * nMissing, INT32_MAX / 2) : 1000;
      break;
    }
    case 2: dPrice = nNation == 12 ? 1100 : 2200; break;
    case 3: dPrice = 1400; break;
    case 4: dPrice = nNation == 9 ? 1500 : 3000; break;
    default: dPrice = 1000; break;
  }
  const int nRating = static_cast<int>(StoreRaiseChance(holder, nKind) * 100.0 + 0.5);
  if (nRating == 99)
    dPrice *= 0.65;
  else if (nRating >= 90)
    dPrice *= 0.8;
  else if (nRating >= 80)
    dPrice *= 0.9;
  return static_cast<int>(dPrice);
}

void CDDModeWrld::CheckStoreEnlargement() {
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  CPerson* pRuler = pPlayer->GetRuler(false);
  const std::vector<CCastle*> castles(pPlayer->m_castleList.m_lstCastles.begin(),
                                      pPlayer->m_castleList.m_lstCastles.end());
  for (CCastle* pCastle : castles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    CPerson* pHolder = pCastle->IsCapital() ? pRuler : pCastle->GetGovernor(false);
    if (!pHolder) continue;
    for (const CSpecialItem* pItem : c.m_specialItemList.m_lstItems) {
      if (!pItem || pItem->m_nOwnerID != pHolder->m_nID || !(pItem->m_dwEffects & kCourtStoreMask) ||
          pHolder->m_nAbilityCooldown != 0)
        continue;
      pHolder->m_nAbilityCooldown = kCourtStoreCooldown;
      int32_t nKind = 0;
      for (const SStoreBit& b : kCourtStoreBits)
        if (pItem->m_dwEffects & b.dwBit) {
          nKind = b.nKind;
          break;
        }
      if (!RollStoreRaise(*pHolder, nKind)) continue;
      const int nAmount = GetStoreRaise(*pHolder, nKind);
      (void)AskRaiseMaxInventory(pCastle, pHolder, nKind, nAmount, GetStoreRaisePrice(*pHolder, nAmount, nKind));
    }
  }
}

void CDDModeWrld::CountDownStoreCooldowns() {
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  if (!pPlayer) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_nNationID == pPlayer->m_nID && p->m_nAbilityCooldown > 0) --p->m_nAbilityCooldown;
}

void CDDModeWrld::CheckConvertsMurder(int nRoll) {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwAsked = c.m_dwEventFlags[WRLD_EVENT_WORD_QUESTIONS];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  // The first time it comes whatever the roll; later rarely, and only to a player.
  if ((dwAsked & kCourtAskedConvertsMurder) && (nRoll >= 5 || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer)) return;
  bool bConverts = false;
  for (const CCastle* p : pPlayer->m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->m_adReligionShare[kCourtNewReligion] >= kCourtConvertsShare) bConverts = true;
  if (!bConverts) return;
  dwAsked |= kCourtAskedConvertsMurder;
  m_turn.QueueNotice("general event", "converts murdered");
  if (m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  CDDDialog* pAsk = RaiseEventQuestion(kCourtMurderQuestion, 10048, 0);
  pAsk->m_bOwnerFlag = false;
}

void CDDModeWrld::CheckFreeTradeQuestion() {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwAsked = c.m_dwEventFlags[WRLD_EVENT_WORD_QUESTIONS];
  const CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if ((dwAsked & kCourtAskedFreeTrade) || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer || !pPlayer ||
      pPlayer->m_castleList.GetCount() < kCourtFreeTradeCastles)
    return;
  dwAsked |= kCourtAskedFreeTrade;
  CDDDialog* pAsk = RaiseEventQuestion(kCourtFreeTradeQuestion, 10049, 0);
  pAsk->m_bOwnerFlag = false;
}

bool CDDModeWrld::HandleCourtQuestionAnswer(CDDDialog* pDialog, bool bYes) {
  if (!GAME_IsIrda() || !pDialog || pDialog->m_nID <= 0 || !m_pCampaignData) return false;
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  if (pDialog->m_nID == EventTextIndex(kCourtMurderQuestion)) {
    // Punishing the villagers angers the governors of the castles where the converts live.
    if (pPlayer && bYes)
      for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
        if (CPerson* pGovernor = p && !p->IsSpecialCastle() && p->m_adReligionShare[kCourtNewReligion] >= kCourtConvertsShare
                                     ? p->GetGovernor(false)
                                     : nullptr)
          pGovernor->AdjustSatisfaction(-5, 12);
    ShowEventAnswer(bYes ? 10116 : 10117,
                    bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHRISTIANS_MURDERED_YES"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHRISTIANS_MURDERED_NO",
                    false);
    return true;
  }
  if (pDialog->m_nID == EventTextIndex(kCourtFreeTradeQuestion)) {
    // The guilds lose their hold on the markets, and the governors their share of it.
    if (pPlayer && bYes) {
      pPlayer->m_dwReservedFlags |= kCourtNationFreeTrade;
      for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
        if (CPerson* pGovernor = p && !p->IsSpecialCastle() ? p->GetGovernor(false) : nullptr)
          pGovernor->AdjustSatisfaction(-5, 12);
    }
    ShowEventAnswer(bYes ? 10118 : 10119,
                    bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_FREE_TRADE_YES"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_FREE_TRADE_NO",
                    false);
    return true;
  }
  return false;
}
