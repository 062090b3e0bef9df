// The general events of Irda and Ulvo: the new weapon's arrival and first battle, the late
// alliance of the Quelm, Teleth and Velmar clans, the general who leaves a ruler he no longer
// trusts, the new religion (conversion, missionaries, the sect war) and the religious name, the
// hungry peasants, the item visitors and the army that plunders when its supplies run out. The
// questions are answered through whoever asked the player.
#include <algorithm>
#include <vector>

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
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"

namespace {

constexpr int kDisloyalLoyalty = 30;
// The new religion, the nation of its enemies, and the once-only question bits.
constexpr int kNewReligion = CCampaignEvents::kNewReligion;
constexpr int32_t kReligiousLeague = 2;
constexpr uint32_t kGeneralConverted = CCampaignEvents::kGeneralConverted;
constexpr uint32_t kGeneralReligiousName = CCampaignEvents::kGeneralReligiousName;
constexpr uint32_t kGeneralSectWar = 0x40000;
constexpr uint32_t kAskedConversion = 0x1;
constexpr uint32_t kAskedReligiousName = 0x4;
const char* const kPeasantsQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS";
constexpr int kPlunderRollTop = 75;
constexpr int kPlunderChance = 25;
constexpr int32_t kGroupGeneral = CCampaignEvents::kGroupGeneral;

// The mean share of a religion in the nation's own castles (0 without castles).
double ReligionShare(const CNation& n, int nReligion) {
  double d = 0.0;
  int k = 0;
  for (const CCastle* p : n.m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle()) d += p->m_adPhilosophyWeights[nReligion], ++k;
  return k > 0 ? d / k : 0.0;
}

// The religion of the largest share, -1 when none has any.
int DominantReligion(const CNation& n) {
  int nBest = -1;
  double dBest = 0.0;
  for (int i = 0; i < 3; ++i)
    if (const double d = ReligionShare(n, i); d > dBest) dBest = d, nBest = i;
  return nBest;
}

}  // namespace

void CCampaignTurn::CheckForGeneralEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForGeneralEventsIrda()\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  const bool bHeadless = !AsksPlayer();
  const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
  const int nYear = c.m_date.m_nYear;

  (void)CheckRulersChild();
  CheckDorrimSuccession();
  if (CheckDorrimVictory(nRoll) && !bHeadless)
    m_pHooks->OnGeneralNewsOfFile(10012, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_DORRIM_VICTORY");
  // The alliance of the three clans, unless the player leads the Velmar clan.
  CNation* q = FindNation(CampaignIds::kQuelm);
  CNation* t = FindNation(CampaignIds::kTeleth);
  CNation* v = FindNation(CampaignIds::kVelmar);
  if (!(dwGeneral & CCampaignEvents::kGeneralThreeClanAlliance) && q && t && v &&
      c.m_nPlayerNationID != CampaignIds::kVelmar &&
      !(v->HasMilitaryTreatyWith(t) && v->HasMilitaryTreatyWith(q) &&
        q->HasMilitaryTreatyWith(t)) &&
      q->m_castleList.GetCount() > 1 && t->m_castleList.GetCount() > 1 && nYear >= 1550 &&
      nYear <= 1564 && nRoll >= 97) {
    dwGeneral |= CCampaignEvents::kGeneralThreeClanAlliance;
    (void)FormThreeClanAlliance();
    QueueNotice("general event", "three-clan alliance");
    if (!bHeadless)
      m_pHooks->OnEventNewsPicture("images\\wrld\\quelm_alliance_result_y.bmp",
                                   "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM");
  }
  if (!(dwGeneral & CCampaignEvents::kGeneralRifleIntroduced)) {
    dwGeneral |= CCampaignEvents::kGeneralRifleIntroduced;
    QueueNotice("general event", "rifle introduction");
    if (!bHeadless)
      m_pHooks->OnEventNewsPicture("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP",
                                   "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION");
  }
  // The first battle with the new weapon reads the bit its arrival may just have set.
  if (!(dwGeneral & CCampaignEvents::kGeneralRifleFirstUsed) &&
      (dwGeneral & CCampaignEvents::kGeneralRifleIntroduced) && nYear >= 1549) {
    dwGeneral |= CCampaignEvents::kGeneralRifleFirstUsed;
    QueueNotice("general event", "rifle first used");
    if (!bHeadless)
      m_pHooks->OnEventNewsPicture("images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP",
                                   "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED");
  }
  CheckCourtierSuicide(nRoll);
  if (nRoll >= 70) CheckDisloyalGeneralIrda();
  (void)CheckHostagesNewNation();
  if (CheckQuelmMarchBattle(nRoll) && !bHeadless)
    m_pHooks->OnGeneralNewsOfFile(10016, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_BATTLE_NEWS");
  if (CheckQuelmMarch() && !bHeadless)
    m_pHooks->OnGeneralNewsOfFile(10017, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_QUELM_MARCH");
  CheckReligionEventsIrda(nRoll, true);
  CheckReligionEventsIrda(nRoll, false);
  CheckItemVisitorsIrda(nRoll);
  // The religious name is asked after the visitors, so its question follows their dialogs.
  CheckReligiousNameIrda(nRoll);
  CountDownStoreCooldowns();
  if (nRoll < 10 && !bHeadless) CheckStoreEnlargement();
  if (nRoll < 10 && !bHeadless) CheckPlunderingArmyIrda();
  CheckConvertsMurder(nRoll);
  CheckFreeTradeQuestion();
  CheckHungryPeasantsIrda(nRoll);
  LogMessage(LOG_ERROR, "Exiting CCampaignTurn::CheckForGeneralEventsIrda()\n");
}

void CCampaignTurn::CheckDisloyalGeneralIrda() {
  CPerson* pGeneral = SendDisloyalGeneralAway(kDisloyalLoyalty);
  if (!pGeneral || !AsksPlayer()) return;
  m_pHooks->OnDisloyalGeneralLeft(*pGeneral);
}

void CCampaignTurn::CheckPlunderingArmyIrda() {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  const CPerson* pRuler = pPlayer->GetRuler(false);
  // A copy: nothing here changes the list, but the question is asked of one army only.
  const std::vector<CWorldArmy*> armies(c.m_worldArmyList.m_lstArmies.begin(),
                                        c.m_worldArmyList.m_lstArmies.end());
  for (CWorldArmy* pArmy : armies) {
    if (!pArmy || pArmy->GetNationID() != pPlayer->m_nID) continue;
    CPerson* pCommander = pArmy->GetCommander();
    if (!pCommander) continue;
    // One draw for every army with a commander, before its supplies are looked at.
    const int nUnrest = RandomInt(1, kPlunderRollTop, 0, __FILE__, __LINE__);
    if (pArmy->GetSupplyDays() != 0.0 || nUnrest <= pCommander->m_nIntegrity || pCommander == pRuler) continue;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= kPlunderChance) continue;
    m_pHooks->OnPlunderingArmyQuestion(
        MakeCampaignQuestion(ECampaignQuestion::PlunderingArmy, CCampaignEvents::kPlunderingQuestion, {pCommander->m_nID}), *pCommander);
    return;
  }
}

CNation* CCampaignTurn::ReligiousLeague() const { return FindNation(kReligiousLeague); }

bool CCampaignTurn::StartSectWar(CNation* pPlayer) {
  CNation* pLeague = ReligiousLeague();
  if (!pLeague || !pPlayer || pLeague == pPlayer) return false;
  bool bDeclared = false;
  if (!pLeague->IsAtWarWith(pPlayer)) {
    pLeague->DeclareWar(pPlayer, 23, 0, nullptr, nullptr);
    bDeclared = true;
  }
  if (!pPlayer->IsAtWarWith(pLeague)) {
    pPlayer->DeclareWar(pLeague, 24, 0, nullptr, nullptr);
    bDeclared = true;
  }
  return bDeclared;
}

void CCampaignTurn::CheckReligionEventsIrda(int nRoll, bool bBeforeLeaving) {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  uint32_t& dwAsked = c.m_dwEventFlags[CCampaignEvents::kEventWordQuestions];
  const bool bHeadless = !AsksPlayer();
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pPlayer) return;
  if (bBeforeLeaving) {
    // The sect war: the league makes war on a ruler of the new faith.
    if (!(dwGeneral & kGeneralSectWar) && (dwGeneral & kGeneralConverted) && pRuler &&
        pRuler->m_nReligion == kNewReligion && !pPlayer->IsAtWarWithID(kReligiousLeague)) {
      dwGeneral |= kGeneralSectWar;
      if (StartSectWar(pPlayer)) {
        QueueNotice("general event", "sect war");
        if (!bHeadless) m_pHooks->OnEventAnswerNews(10018, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SECT_WAR");
      }
    }
    return;
  }
  // The conversion question.
  const CCastle* pCapital = pPlayer->GetCapital();
  if (!(dwAsked & kAskedConversion) && !(dwGeneral & kGeneralReligiousName) && pRuler &&
      pRuler->m_nReligion != kNewReligion && pCapital &&
      pCapital->m_adPhilosophyWeights[kNewReligion] >= 0.09 && nRoll < 10 && !bHeadless) {
    dwAsked |= kAskedConversion;
    m_pHooks->OnEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kConversionQuestion, {}, kGroupGeneral), 10019);
  }
  // The missionaries (recurring): a larger following of the new faith asks less often.
  const double dShare = ReligionShare(*pPlayer, kNewReligion);
  const int nDominant = DominantReligion(*pPlayer);
  double dThreshold = -1.0;  // no threshold: no question
  if (nDominant == kNewReligion || (dwGeneral & kGeneralConverted))
    dThreshold = 0.25;
  else if (nDominant == 0 && !(dwGeneral & kGeneralReligiousName))
    dThreshold = 0.1;
  const int nChance = std::min(10, static_cast<int>(dShare * 0.41 * 100.0));
  if (dThreshold > 0.0 && nRoll < nChance && dShare < dThreshold && !bHeadless)
    m_pHooks->OnEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kMissionQuestion, {}, kGroupGeneral), 10021);
}

void CCampaignTurn::CheckReligiousNameIrda(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  const uint32_t dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  uint32_t& dwAsked = c.m_dwEventFlags[CCampaignEvents::kEventWordQuestions];
  const bool bHeadless = !AsksPlayer();
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pPlayer) return;
  const int nYear = c.m_date.m_nYear;
  const int32_t nID = pPlayer->m_nID;
  if (!(dwAsked & kAskedReligiousName) && !(dwGeneral & kGeneralReligiousName) && pRuler &&
      ((nYear >= 1551 && (nID == 12 || nID == 22)) || (nYear >= 1570 && nID == 9)) &&
      pRuler->GetAge(nYear) >= 35 && nRoll < 5 && !bHeadless) {
    dwAsked |= kAskedReligiousName;
    m_pHooks->OnEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kNameQuestion, {}, kGroupGeneral), 10025);
  }
}

void CCampaignTurn::CheckHungryPeasantsIrda(int nRoll) {
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
  if (!pCapital || pCapital->m_resource.m_nGold < 1000 ||
      nRoll > std::min(pPlayer->m_castleList.GetCount(), 10) || !AsksPlayer())
    return;
  // Asked without a group: no answer of this build reacts to it.
  m_pHooks->OnKeyedEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Keyed, kPeasantsQuestion), 10050);
}

void CCampaignTurn::CheckItemVisitorsIrda(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  const bool bHeadless = !AsksPlayer();
  // Items given to the nation that nobody carries, and every item the nation holds.
  int nUnheld = 0;
  for (const CSpecialItem* p : c.m_specialItemList.m_lstItems)
    if (p && p->m_nNationID == pPlayer->m_nID && p->m_nOwnerID == -1) ++nUnheld;
  CSpecialItemList held;
  pPlayer->GetSpecialItems(held);
  const double dHeld = static_cast<double>(held.m_lstItems.size());
  // The treasure merchant: the more the nation holds, the rarer he comes; none from 37 items.
  if (dHeld * 100.0 / 37.0 < nRoll && nUnheld <= 5 && !bHeadless) {
    CSpecialItemList free;
    pPlayer->GetAvailableStoredItems(free);
    if (CSpecialItem* pItem = free.GetRandomItem()) {
      const double v = pItem->m_nValue;
      const int nPrice = std::clamp(
          RoundToInt(RandomGaussian(2.0 * v, 0.3 * v, 0, __FILE__, __LINE__, false, 0.0, 0.0)),
          pItem->m_nValue, 6 * pItem->m_nValue);
      m_pHooks->OnMerchantItemOffer(
          MakeCampaignQuestion(ECampaignQuestion::MerchantItem, CCampaignEvents::kMerchantItemQuestionIrda, {pItem->m_nID, nPrice}),
          *pItem, nPrice);
    }
  }
  // A citizen's gift, from a loyal nation.
  if (nRoll <= 5 && nUnheld <= 5) GiveCitizensGift(*pPlayer, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
  GiveDaughtersGift(*pPlayer, nRoll, static_cast<int>(held.m_lstItems.size()), nUnheld <= 5,
                    "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
}
