// The Yes answers to the Brask clan questions the turn raises; the Velmar answer brings about the
// turn's alliance of the Quelm, Teleth and Velmar clans.
#include <algorithm>
#include <utility>
#include <vector>

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
#include "shell/GameFlags.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int32_t kQuelmClan = 10;
constexpr int32_t kQuelmRuler = 266;
// The couples wed when the Velmar ruler agrees to the alliance: heir and bride first.
constexpr int32_t kAllianceCouples[][2] = {{339, 528}, {271, 10002}, {290, 10003}};

}  // namespace

void CDDModeWrld::HandleEventBraskVelmarYes(CDDDialog* pDialog) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasYes()\n");
  // The Quelm and Teleth players are asked the same alliance in their own words, and their Yes
  // comes here too.
  const int32_t nID = pDialog->m_nID;
  if (!m_pCampaignData ||
      (nID != EventTextIndex("LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE") &&
       nID != EventTextIndex("LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE") &&
       nID != EventTextIndex("LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE")) ||
      nID <= 0)
    return;
  CCampaignData& c = *m_pCampaignData;
  if (FormThreeClanAlliance()) {
    c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] |= WRLD_CLAN2_THREE_CLAN_ALLIANCE;
    CPerson* apCouples[3][2] = {};
    bool bAll = true;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j)
        bAll = (apCouples[i][j] = c.m_personList.FindById(kAllianceCouples[i][j])) && bAll;
    if (bAll)
      for (auto& couple : apCouples) (void)couple[0]->MarryPersons(couple[1]);
  }
  ShowEventAnswer(10067, "LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_YES", false);
  // The weddings' news follows the answer.
  m_pendingDialogs.AddTail(
      MakeEventAnswer(10061, "LOCALTEXT_STD_EVENTS_INFO_THREE_KINGDOMS_ALLIANCE_MARRIGES", false));
}

void CDDModeWrld::HandleEventBraskVarekYes(CDDDialog* pDialog) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVarekClanAnwerWasYes()\n");
  if (!m_pCampaignData ||
      pDialog->m_nID != EventTextIndex("LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY"))
    return;
  CCampaignData& c = *m_pCampaignData;
  // The Varek clan takes heart; the warned army of the Quelm is beaten and its lord falls.
  AdjustNationSpirit(c, 9, 20);
  if (FindNation(kQuelmClan)) {
    std::vector<CWorldArmy*> quelm;
    for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
      if (p && p->GetNationID() == kQuelmClan) quelm.push_back(p);
    for (CWorldArmy* p : quelm) p->Disband(0.05, true, 9, false);
    if (CPerson* pLord = c.m_personList.FindById(kQuelmRuler)) (void)pLord->RemoveFromCampaign(10, -1, true);
  }
  ShowEventAnswer(10078, "LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNING_OF_QUELM_ARMY_YES", false);
}

