// The general events of Irda and Ulvo that are built so far: the new weapon's arrival and first
// battle, the late alliance of the Quelm, Teleth and Velmar clans, the general who leaves a ruler
// he no longer trusts, and the army that plunders when its supplies run out.
#include <string>
#include <vector>

#include "campaign/Castle.h"

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kIrdaEventAt(213, 171);
const char* const kPlunderingQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY";
constexpr int kDisloyalLoyalty = 30;
constexpr int kPlunderRollTop = 75;
constexpr int kPlunderChance = 25;
// A death with no report of its own.
constexpr int32_t kExecutionCause = 1;

}  // namespace

void CDDModeWrld::ShowGeneralNewsIrda(const char* pszPicture, const char* pszKey) {
  auto* pNews = new CDDDlgClickableImage(FILE_AddVariantFolder(pszPicture), kIrdaEventAt, false);
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
    pNews->NewTextBlockLike(0, p, CPoint2i(50, 50));
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  pNews->m_bOwnerFlag = true;
  ShowEventDialog(pNews);
}

void CDDModeWrld::CheckForGeneralEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForGeneralEventsIrda()\n");
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwGeneral = c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL];
  const bool bHeadless = m_bAutoPlay || m_bAllNationsByComputer;
  const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
  const int nYear = c.m_date.m_nYear;

  (void)CheckRulersChild();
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
    QueueNotice("general event", "three-clan alliance");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\quelm_alliance_result_y.bmp",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM");
  }
  if (!(dwGeneral & WRLD_GENERAL_RIFLE_INTRODUCED)) {
    dwGeneral |= WRLD_GENERAL_RIFLE_INTRODUCED;
    QueueNotice("general event", "rifle introduction");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION");
  }
  // The first battle with the new weapon reads the bit its arrival may just have set.
  if (!(dwGeneral & WRLD_GENERAL_RIFLE_FIRST_USED) && (dwGeneral & WRLD_GENERAL_RIFLE_INTRODUCED) &&
      nYear >= 1549) {
    dwGeneral |= WRLD_GENERAL_RIFLE_FIRST_USED;
    QueueNotice("general event", "rifle first used");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED");
  }
  if (nRoll >= 70) CheckDisloyalGeneralIrda();
  if (nRoll < 10 && !bHeadless) CheckPlunderingArmyIrda();
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForGeneralEventsIrda()\n");
}

void CDDModeWrld::CheckDisloyalGeneralIrda() {
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer) return;
  CPersonList persons;
  pPlayer->CollectPersons(persons, 1, 0, -1, 1, 0, 0);
  CPerson* pGeneral = nullptr;
  for (CPerson* p : persons.m_lstPersons)
    if (p && p->m_nLoyalty <= kDisloyalLoyalty && p->m_dwJobFlag == PERSON_JOB_GENERAL && p->m_bHistorical) {
      pGeneral = p;
      break;
    }
  CNationList enemies;
  c.m_nationList.GetNationsByRelationship(enemies, pPlayer, 1);
  CNation* pEnemy = enemies.GetStrongestOtherNation(-1);
  CCastle* pBase = pGeneral ? pGeneral->GetBaseCastle() : nullptr;
  CCastle* pTarget = pEnemy ? pEnemy->GetCapital() : nullptr;
  if (!pGeneral || !pBase || !pTarget) return;
  const uint32_t dwJob = pGeneral->m_dwJobFlag;
  pBase->SendPersonToCastle(pGeneral, pTarget, CPoint2i(-1000, -1000), true, false);
  pGeneral->m_dwJobFlag = dwJob;
  pGeneral->MarkChanged();
  QueueNotice("general event", "general leaving");
  if (m_bAutoPlay || m_bAllNationsByComputer) return;
  ShowEventDialog(new CDDDlgClickableImage(10015, kIrdaEventAt, CPoint2i(36, 65), pGeneral, 0,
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
    if (pArmy->GetSupplyDays() != 0.0 || nUnrest <= pCommander->m_nTraitB || pCommander == pRuler) continue;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= kPlunderChance) continue;
    const std::string strBackground = FILE_GetFileName(10047) ? FILE_GetFileName(10047) : "";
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
