// The Yes answers to the Brask clan questions, and the alliance of the Quelm, Teleth and Velmar
// clans that the Velmar answer and the general events bring about.
#include <vector>

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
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
constexpr int32_t kTelethClan = 11;
constexpr int32_t kVelmarClan = 12;
constexpr int32_t kQuelmRuler = 266;
// The couples wed when the Velmar ruler agrees to the alliance: heir and bride first.
constexpr int32_t kAllianceCouples[][2] = {{339, 528}, {271, 10002}, {290, 10003}};

}  // namespace

bool CDDModeWrld::FormThreeClanAlliance() {
  CNation* q = FindNation(kQuelmClan);
  CNation* v = FindNation(kVelmarClan);
  CNation* t = FindNation(kTelethClan);
  if (!q || !v || !t) return false;
  const struct {
    CNation* x;
    CNation* y;
  } pairs[] = {{q, t}, {q, v}, {t, v}, {t, q}, {v, t}, {v, q}};
  for (const auto& p : pairs) {
    if (p.x->IsAtWarWith(p.y)) (void)p.x->MakePeace(p.y, 1, nullptr, 1.0, 0.0);
    if (!p.x->IsMilitaryAlly(p.y)) (void)p.x->SignMilitaryTreaty(p.y, 15, 1.0, nullptr, 0.0, false);
    p.x->AdjustFriendship(p.y, 70, 1024);
  }
  return true;
}

void CDDModeWrld::HandleEventBraskVelmarYes(CDDDialog* pDialog) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasYes()\n");
  if (!m_pCampaignData ||
      pDialog->m_nID != EventTextIndex("LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE"))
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
  // The Varek persons' heart rises with the persons' event rating, which the person record does
  // not keep yet. The warned army of the Quelm is beaten and its lord falls.
  if (FindNation(kQuelmClan)) {
    std::vector<CWorldArmy*> quelm;
    for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
      if (p && p->GetNationID() == kQuelmClan) quelm.push_back(p);
    for (CWorldArmy* p : quelm) p->Disband(0.05, true, 9, false);
    if (CPerson* pLord = c.m_personList.FindById(kQuelmRuler)) (void)pLord->RemoveFromCampaign(10, -1, true);
  }
  ShowEventAnswer(10078, "LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNING_OF_QUELM_ARMY_YES", false);
}
