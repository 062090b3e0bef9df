// The general events of Irda and Ulvo that are built so far: the new weapon's arrival and first
// battle, the late alliance of the Quelm, Teleth and Velmar clans, the general who leaves a ruler
// he no longer trusts, the new religion (conversion, missionaries, the sect war) and the
// religious name, the hungry peasants, and the army that plunders when its supplies run out;
// with the answers to their questions.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/Castle.h"

#include "campaign/CampaignData.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "campaigndlg/DlgSpecialItem.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kIrdaEventAt(213, 171);
const char* const kPlunderingQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY";
constexpr int kDisloyalLoyalty = 30;
// The gift pop-up's own text: a block id of its own beside the item's description.
constexpr int32_t kGiftTextID = 4;
// The new religion, the nation of its enemies, and the once-only question bits.
constexpr int kNewReligion = 2;
constexpr int32_t kReligiousLeague = 2;
constexpr uint32_t kGeneralConverted = 0x1;
constexpr uint32_t kGeneralReligiousName = 0x80;
constexpr uint32_t kGeneralSectWar = 0x40000;
constexpr uint32_t kAskedConversion = 0x1;
constexpr uint32_t kAskedReligiousName = 0x4;
const char* const kConversionQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_BECOME_CHRISTIAN";
const char* const kMissionQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PROMOTE_CHRISTIAN";
const char* const kNameQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHANGE_BUDDIST_NAME";
const char* const kPeasantsQuestionIrda = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS";

// The mean share of a religion in the nation's own castles (0 without castles).
double ReligionShare(const CNation& n, int nReligion) {
  double d = 0.0;
  int k = 0;
  for (const CCastle* p : n.m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle()) d += p->m_adReligionShare[nReligion], ++k;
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
constexpr int kPlunderRollTop = 75;
constexpr int kPlunderChance = 25;
// A death with no report of its own.
constexpr int32_t kExecutionCause = 1;

}  // namespace

void CDDModeWrld::ShowGeneralNewsIrda(const char* pszPicture, const char* pszKey) {
  auto* pNews = new CDDDlgClickableImage(FILE_AddVariantFolder(pszPicture).c_str(), kIrdaEventAt, false);
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
    pNews->NewTextBlockLike(0, p, CPoint2i(50, 50));
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  pNews->m_bOwnerFlag = true;
  ShowEventDialog(pNews);
}

void CDDModeWrld::ShowGeneralNewsOfFile(int32_t nFileID, const char* pszKey) {
  if (CDDDialog* pNews = ShowEventAnswer(nFileID, pszKey, false))
    pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
}

void CDDModeWrld::CheckForGeneralEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForGeneralEventsIrda()\n");
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwGeneral = c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL];
  const bool bHeadless = m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer;
  const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
  const int nYear = c.m_date.m_nYear;

  (void)CheckRulersChild();
  CheckDorrimSuccession();
  if (CheckDorrimVictory(nRoll) && !bHeadless)
    ShowGeneralNewsOfFile(10012, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_DORRIM_VICTORY");
  // The alliance of the three clans, unless the player leads the Velmar clan.
  CNation* q = FindNation(10);
  CNation* t = FindNation(11);
  CNation* v = FindNation(12);
  if (!(dwGeneral & WRLD_GENERAL_THREE_CLAN_ALLIANCE) && q && t && v && c.m_nPlayerNationID != 12 &&
      !(v->HasMilitaryTreatyWith(t) && v->HasMilitaryTreatyWith(q) && q->HasMilitaryTreatyWith(t)) &&
      q->m_castleList.GetCount() > 1 && t->m_castleList.GetCount() > 1 && nYear >= 1550 &&
      nYear <= 1564 && nRoll >= 97) {
    dwGeneral |= WRLD_GENERAL_THREE_CLAN_ALLIANCE;
    (void)FormThreeClanAlliance();
    m_turn.QueueNotice("general event", "three-clan alliance");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\quelm_alliance_result_y.bmp",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM");
  }
  if (!(dwGeneral & WRLD_GENERAL_RIFLE_INTRODUCED)) {
    dwGeneral |= WRLD_GENERAL_RIFLE_INTRODUCED;
    m_turn.QueueNotice("general event", "rifle introduction");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION");
  }
  // The first battle with the new weapon reads the bit its arrival may just have set.
  if (!(dwGeneral & WRLD_GENERAL_RIFLE_FIRST_USED) && (dwGeneral & WRLD_GENERAL_RIFLE_INTRODUCED) &&
      nYear >= 1549) {
    dwGeneral |= WRLD_GENERAL_RIFLE_FIRST_USED;
    m_turn.QueueNotice("general event", "rifle first used");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED");
  }
  CheckCourtierSuicide(nRoll);
  if (nRoll >= 70) CheckDisloyalGeneralIrda();
  (void)CheckHostagesNewNation();
  if (CheckQuelmMarchBattle(nRoll) && !bHeadless)
    ShowGeneralNewsOfFile(10016, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_BATTLE_NEWS");
  if (CheckQuelmMarch() && !bHeadless)
    ShowGeneralNewsOfFile(10017, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_QUELM_MARCH");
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
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForGeneralEventsIrda()\n");
}

void CDDModeWrld::CheckDisloyalGeneralIrda() {
  CPerson* pGeneral = SendDisloyalGeneralAway(kDisloyalLoyalty);
  if (!pGeneral || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  ShowEventDialog(new CDDDlgClickableImage(EventBackground(10015).c_str(), kIrdaEventAt, CPoint2i(36, 65), pGeneral, 0,
                                           "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_GENERAL_LEAVING",
                                           CPoint2i(165, 50), true, false));
}

void CDDModeWrld::CheckPlunderingArmyIrda() {
  CCampaignData& c = *m_pCampaignData;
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
    const std::string strBackground = EventBackground(10047);
    auto* pAsk = new CDDDlgConfirmWithPortrait(pCommander, kIrdaEventAt, CPoint2i(36, 65),
                                               strBackground.c_str(), CPoint2i(165, 50),
                                               CPoint2i(333, 298), CPoint2i(433, 298),
                                               kPlunderingQuestion, 0, 1539, false, true, false);
    pAsk->m_nID = EventTextIndex(kPlunderingQuestion);
    pAsk->m_anOwnerData[WRLD_DLG_VALUE1] = pCommander->m_nID;
    ShowEventDialog(pAsk);
    return;
  }
}

void CDDModeWrld::HandlePlunderingArmyAnswer(CDDDialog* pDialog, bool bYes) {
  if (!m_pCampaignData || !pDialog || pDialog->m_nID <= 0 || pDialog->m_nID != EventTextIndex(kPlunderingQuestion))
    return;
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  CPerson* pCommander = m_pCampaignData->m_personList.FindById(pDialog->m_anOwnerData[WRLD_DLG_VALUE1]);
  // The ruler is never put to death for his army; a commander gone since the question is spared.
  if (pPlayer && pCommander && !pCommander->IsRuler() && bYes) {
    // The answer's picture tells of his death; no second report of it.
    (void)pCommander->RemoveFromCampaign(kExecutionCause, -1, false);
  }
  ShowEventAnswer(bYes ? 10114 : 10115,
                  bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_YES"
                       : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_NO",
                  false);
}

CNation* CDDModeWrld::ReligiousLeague() { return FindNation(kReligiousLeague); }

bool CDDModeWrld::StartSectWar(CNation* pPlayer) {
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

void CDDModeWrld::CheckReligionEventsIrda(int nRoll, bool bBeforeLeaving) {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwGeneral = c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL];
  uint32_t& dwAsked = c.m_dwEventFlags[WRLD_EVENT_WORD_QUESTIONS];
  const bool bHeadless = m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pPlayer) return;
  if (bBeforeLeaving) {
    // The sect war: the league makes war on a ruler of the new faith.
    if (!(dwGeneral & kGeneralSectWar) && (dwGeneral & kGeneralConverted) && pRuler &&
        pRuler->m_nReligion == kNewReligion && !pPlayer->IsAtWarWithID(kReligiousLeague)) {
      dwGeneral |= kGeneralSectWar;
      if (StartSectWar(pPlayer)) {
        m_turn.QueueNotice("general event", "sect war");
        if (!bHeadless)
          ShowEventAnswer(10018, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SECT_WAR", false);
      }
    }
    return;
  }
  // The conversion question.
  const CCastle* pCapital = pPlayer->GetCapital();
  if (!(dwAsked & kAskedConversion) && !(dwGeneral & kGeneralReligiousName) && pRuler &&
      pRuler->m_nReligion != kNewReligion && pCapital &&
      pCapital->m_adReligionShare[kNewReligion] >= 0.09 && nRoll < 10 && !bHeadless) {
    dwAsked |= kAskedConversion;
    RaiseEventQuestion(kConversionQuestion, 10019, WRLD_EVENT_GENERAL);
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
    RaiseEventQuestion(kMissionQuestion, 10021, WRLD_EVENT_GENERAL);
}

void CDDModeWrld::CheckReligiousNameIrda(int nRoll) {
  CCampaignData& c = *m_pCampaignData;
  const uint32_t dwGeneral = c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL];
  uint32_t& dwAsked = c.m_dwEventFlags[WRLD_EVENT_WORD_QUESTIONS];
  const bool bHeadless = m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pPlayer) return;
  const int nYear = c.m_date.m_nYear;
  const int32_t nID = pPlayer->m_nID;
  if (!(dwAsked & kAskedReligiousName) && !(dwGeneral & kGeneralReligiousName) && pRuler &&
      ((nYear >= 1551 && (nID == 12 || nID == 22)) || (nYear >= 1570 && nID == 9)) &&
      pRuler->GetAge(nYear) >= 35 && nRoll < 5 && !bHeadless) {
    dwAsked |= kAskedReligiousName;
    RaiseEventQuestion(kNameQuestion, 10025, WRLD_EVENT_GENERAL);
  }
}

void CDDModeWrld::CheckHungryPeasantsIrda(int nRoll) {
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
  if (!pCapital || pCapital->m_resource.m_nGold < 1000 ||
      nRoll > std::min(pPlayer->m_castleList.GetCount(), 10) || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer)
    return;
  // Asked without a group: no answer of this build reacts to it.
  CDDDialog* pAsk = RaiseEventQuestion(kPeasantsQuestionIrda, 10050, 0);
  pAsk->m_bOwnerFlag = false;
}

void CDDModeWrld::HandleEventIrdaGeneralAnswer(CDDDialog* pDialog, bool bYes) {
  if (!m_pCampaignData || !pDialog) return;
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  CNation* pLeague = ReligiousLeague();
  const int32_t nID = pDialog->m_nID;
  if (nID <= 0 || !pPlayer) return;
  if (nID == EventTextIndex(kConversionQuestion)) {
    if (!bYes) {
      ShowEventAnswer(10056, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_NO", false);
      return;
    }
    c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL] |= kGeneralConverted;
    if (pRuler) pRuler->m_nReligion = kNewReligion;
    bool bWar = false;
    if (pLeague && pLeague != pPlayer) {
      if (!pLeague->IsAtWarWith(pPlayer)) bWar = StartSectWar(pPlayer);
      pLeague->AdjustFriendship(pPlayer, -50, 128);
    }
    ShowEventAnswer(10051,
                    bWar ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES_WAR"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES",
                    false);
  } else if (nID == EventTextIndex(kMissionQuestion)) {
    if (!bYes) {
      ShowEventAnswer(10059, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_NO", false);
      return;
    }
    // The first castle by its rulers' religion, lowest first; equal ones in the nation's order.
    CCastle* pMission = nullptr;
    for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
      if (p && !p->IsSpecialCastle() && (!pMission || p->m_nReligion < pMission->m_nReligion)) pMission = p;
    if (pMission) {
      pMission->m_adReligionShare[kNewReligion] += 5.0;
      pMission->m_adReligionShare[0] -= 2.5;
      pMission->m_adReligionShare[1] -= 2.5;
    }
    CDDDialog* pAnswer =
        ShowEventAnswer(10054, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_YES", false);
    if (pAnswer && pMission && g_pLocalTextManager) {
      if (const CTextBlock* p =
              g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_Irda_DLGCONFIRMDEVABILITY_TARGET_CASTLE"))
        pAnswer->NewTextBlockLike(1, p, CPoint2i(50, 100));
      const int32_t nName = GAME_GetCityDisplayName(pMission->GetName());
      if (const CTextBlock* p = nName > 0 ? g_pLocalTextManager->GetTextBlock(nName) : nullptr)
        pAnswer->NewTextBlockLike(2, p, CPoint2i(150, 100));
    }
  } else if (nID == EventTextIndex(kNameQuestion)) {
    if (!bYes) {
      ShowEventAnswer(10060, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_NO", false);
      return;
    }
    c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL] |= kGeneralReligiousName;
    if (pRuler) {
      pRuler->PickBuddhistName(nullptr);
      pRuler->AdjustVirtue(20);
    }
    if (pLeague && pLeague != pPlayer) {
      pLeague->AdjustFriendship(pPlayer, 50, 1);
      pPlayer->AdjustFriendship(pLeague, 50, 1);
    }
    ShowEventAnswer(10055, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_YES", false);
  }
}

void CDDModeWrld::CheckItemVisitorsIrda(int nRoll) {
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  const bool bHeadless = m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer;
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
      auto* pOffer = new CDlgConfirmSpecialItem(pItem, nPrice);
      pOffer->m_nID = EventTextIndex("LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT");
      pOffer->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
      pOffer->m_anOwnerData[WRLD_DLG_VALUE1] = pItem->m_nID;
      pOffer->m_anOwnerData[WRLD_DLG_VALUE2] = nPrice;
      pOffer->m_bOwnerFlag = true;
      ShowEventDialog(pOffer);
    }
  }
  // A citizen's gift, from a loyal nation.
  if (nRoll <= 5 && nUnheld <= 5) GiveCitizensGift(*pPlayer, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
  GiveDaughtersGift(*pPlayer, nRoll, static_cast<int>(held.m_lstItems.size()), nUnheld <= 5,
                    "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
}

void CDDModeWrld::OnSpecialItemGift(CSpecialItem& item, CPerson* pDaughter, const char* pszKey) {
  CDlgSpecialItem* pGift = nullptr;
  if (pDaughter) {
    pGift = new CDlgSpecialItem(EventBackground(10024).c_str(), &item, pDaughter, 0, pszKey);
  } else {
    pGift = new CDlgSpecialItem(EventBackground(10023).c_str(), &item);
    if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
      pGift->NewTextBlockLike(kGiftTextID, p, CPoint2i(165, 50));
  }
  pGift->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  ShowEventDialog(pGift);
}
