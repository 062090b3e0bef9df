// Answers to the event questions of the second map: the alliance of the three clans that the end
// of stage 1 offers, and its break at the end of stage 2.
#include "campaign/CampaignData.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "world2/DDModeWrld2.h"

namespace {

constexpr uint32_t kCauseAlliance = 0x400;
constexpr uint32_t kCauseBreak = 0x20000;

bool IsQuestion(const CDDDialog& dialog, const char* pszKey) {
  return g_pLocalTextManager && dialog.m_nID == g_pLocalTextManager->FindByTag(pszKey);
}

// Peace when at war, a military treaty when not allied, and friendship raised by 70.
void Ally(CNation& a, CNation& b) {
  // The order is peace first, then the treaty, each skipped when it already holds. The friendship
  // call has no such test, so a pair that is already allied still gets its 70.
  if (a.IsAtWarWith(&b)) a.MakePeace(&b, 1, nullptr, 1.0, 0.0);
  if (!a.IsMilitaryAlly(&b)) a.SignMilitaryTreaty(&b, 15, 1.0, nullptr, 0.0, false);
  a.AdjustFriendship(&b, 70, kCauseAlliance);
}

}  // namespace

void CDDModeWrld2::HandleEventAnswer(const CDDDialog& dialog, bool bYes) {
  LogMessage(25, bYes ? "Entering CDDModeWrld2::HandleEventDlgConfirmClosingAnwerWasYes()\n"
                      : "Entering CDDModeWrld2::HandleEventDlgConfirmClosingAnwerWasNo()\n");
  if (!m_pCampaignData) return;
  CNation* p7 = FindNation(WRLD2_GOAL_NATION);
  CNation* p5 = FindNation(5);
  CNation* p4 = FindNation(4);
  if (IsQuestion(dialog, "LOCALTEXT_Brask_EVENTS_QUES_SIGN_THREE_KINGDOMS_ALLIANCE")) {
    if (bYes) {
      if (!p7 || !p5 || !p4) return;
      Ally(*p5, *p4);
      Ally(*p5, *p7);
      Ally(*p4, *p7);
      Ally(*p4, *p5);
      Ally(*p7, *p4);
      Ally(*p7, *p5);
      Wrld2EventFlags1(*m_pCampaignData) |= 0x1;
      NewDialog(MakeEventPopup(10171, "LOCALTEXT_Brask_EVENTS_ANSWER_SIGN_THREE_KINGDOMS_ALLIANCE_YES"));
    } else {
      if (!p7) return;
      p7->m_aadValuePairs[1][0] = 1000.0;
      NewDialog(MakeEventPopup(10187, "LOCALTEXT_Brask_EVENTS_ANSWER_SIGN_THREE_KINGDOMS_ALLIANCE_NO"));
    }
    return;
  }
  if (IsQuestion(dialog, "LOCALTEXT_Brask_EVENTS_QUES_BREAK_THREE_KINGDOMS_ALLIANCE")) {
    if (bYes) {
      if (!p7 || !p5 || !p4) return;
      for (CNation* pFormer : {p5, p4}) {
        if (!p7->IsAtWarWith(pFormer)) p7->DeclareWar(pFormer, 27, 0, nullptr, nullptr);
        // Clan 7 falls out with each of its two former allies.
        p7->AdjustFriendship(pFormer, -70, kCauseBreak);
      }
      Wrld2EventFlags1(*m_pCampaignData) |= 0x20;
      NewDialog(MakeEventPopup(10172, "LOCALTEXT_Brask_EVENTS_ANSWER_BREAK_THREE_KINGDOMS_ALLIANCE_YES"));
    } else {
      NewDialog(MakeEventPopup(10188, "LOCALTEXT_Brask_EVENTS_ANSWER_BREAK_THREE_KINGDOMS_ALLIANCE_NO"));
    }
  }
}
