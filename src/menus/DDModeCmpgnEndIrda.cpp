/*
 * Runs the campaign end as a chain of steps: splash picture, film, report, then a question or a
 * direct exit. Init shows the splash, the first left click starts the film, and its end or a
 * further click builds the report. Releasing the mouse on the continue button leads to
 * AskHowToContinue, which leaves at once after a victory or else opens a dialog.
 * HandleDialogClosing turns the answer into LeaveScreen. m_bReportOpened and m_bReportBuilt record
 * how far the chain has come.
 */
#include "menus/DDModeCmpgnEndIrda.h"

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"

namespace {

// Opens the successor choice and later identifies it when it closes, so both places must use the
// same key.
constexpr const char* kIrdaSuccessorKey = "LOCALTEXT_Irda_CMPGNEND_CONTINUE_WITH_SUCCESSOR";
constexpr int32_t kIrdaContinueSet = 6;
constexpr int32_t kIrdaRulerPortraitSet = 4;
constexpr int32_t kIrdaPortraitFont = 30;
constexpr int kIrdaAdultAge = 15;
// The recorded causes of a ruler's death that have a splash of their own.
constexpr int32_t kCauseNatural = 7;
constexpr int32_t kCauseBattle = 9;
constexpr int32_t kCauseBattleWounds = 10;

}  // namespace

CDDModeCmpgnEndIrda::CDDModeCmpgnEndIrda(CDDInterModeDataObj* pData) : CDDModeCmpgnEnd(pData) {}

// Victory wins over everything else. A defeat gets a death picture only with a recorded fallen
// ruler and a cause listed below: 9 and 10 share the battle picture, while 11, a nation taken
// over, falls to the collapsed one.
const char* CDDModeCmpgnEndIrda::GetSplashBackground() const {
  const char* const kCollapsed = "images\\cmpgnend\\cmpgnend_splash_bkgnd_empirecollapsed.bmp";
  if (m_bVictory) return "images\\cmpgnend\\cmpgnend_splash_bkgnd_victory.bmp";
  const CPerson* pRuler = GetEndRuler();
  if (!m_pCampaignData || m_pCampaignData->m_nFallenPlayerRulerID == -1 || !pRuler) return kCollapsed;
  switch (pRuler->m_nRemovalCause) {
    case kCauseNatural:
      return "images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbynatural.bmp";
    case kCauseBattle:
    case kCauseBattleWounds:
      return "images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbybattle.bmp";
    default:
      return kCollapsed;
  }
}

const char* CDDModeCmpgnEndIrda::GetReportBackground() const {
  const int32_t nNation = m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
  // The two clans with a report background of their own.
  if (nNation == CampaignIds::kVelmar) return "images\\cmpgnend\\cmpgnend_report_bkgnd_clan12.bmp";
  if (nNation == CampaignIds::kVarek) return "images\\cmpgnend\\cmpgnend_report_bkgnd_clan09.bmp";
  return "images\\cmpgnend\\cmpgnend_report_bkgnd_clan.bmp";
}

HRESULT CDDModeCmpgnEndIrda::Init() {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  m_pStaticScene->NewBackground(GetSplashBackground());
  // Closed here, ahead of ShowReport, because the report's military column shows the figures of
  // the reign.
  CloseReignRecord();
  return 0;
}

void CDDModeCmpgnEndIrda::OnVideoFinished() { ShowReport(); }

void CDDModeCmpgnEndIrda::ShowReport() {
  // Both the end of the film and a click can call this; the flag keeps the tables and sprites from
  // being created twice.
  if (m_bReportBuilt || !m_pStaticScene) return;
  m_pStaticScene->NewBackground(GetReportBackground());
  // Filled by position: 1075, 1076 and 1107 are the personal heading, first title and first value,
  // and 1100, 1101 and 1128 the same for the military column. The two -1 leave out the total
  // score.
  ShowReportTables(
      {"LOCALTEXT_Irda_CMPGNEND_", 1074, CPoint2i(136, 182), 0, 2135, -1, -1, 1075, 1076, 1107, 1100, 1101, 1128});
  CPerson* pRuler = GetEndRuler();
  if (pRuler && pRuler->GetPortraitFileName()) {
    if (CDDImageSet* pSet =
            m_pStaticScene->NewImageSet(pRuler->GetPortraitFileName(), kIrdaRulerPortraitSet, 1, 1, nullptr, false))
      m_pStaticScene->NewPortraitSprite(pSet, CMPGNEND_IRDA_RULER_PORTRAIT, pRuler->GetShortDisplayName(),
                                        kIrdaPortraitFont, 488, 51, 1, CPoint2i(-1, -1), true);
  }
  m_pStaticScene->NewSprite3(FILE_GetFileName(215).c_str(), kIrdaContinueSet, CMPGNEND_IRDA_CONTINUE, 1, 2, 900, 700, -1, true);
  m_bReportBuilt = true;
}

LRESULT CDDModeCmpgnEndIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                   LPARAM lParam) {
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pContinue = m_pScene ? m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE) : nullptr;
  if (nMessage == plat::WM_LBUTTONDOWN && m_pStaticScene) {
    // The first click anywhere starts the film. The flag is set before PlayVideo, so a later click
    // goes to ShowReport instead of starting it again.
    if (!m_bReportOpened) {
      m_pStaticScene->NewBackground("images\\cmpgnend\\cmpgnend_bkgnd.bmp");
      m_bReportOpened = true;
      PlayVideo(m_bVictory ? CMPGNEND_FILM_VICTORY : CMPGNEND_FILM_DEFEAT, true);
    } else if (!m_bReportBuilt) {
      ShowReport();
    }
    // Looked up again because ShowReport may have created the button just now; the pointer fetched
    // above would still be null.
    pContinue = m_pScene ? m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE) : nullptr;
    if (pContinue && pContinue->HitTest(pt, false, false, false)) pContinue->SetColumn(1);
  } else if (nMessage == plat::WM_LBUTTONUP && pContinue) {
    // Column 1 means the press began on the button, so a press elsewhere that is released over it
    // asks nothing.
    if (pContinue->GetColumn() == 1 && pContinue->HitTest(pt, false, false, false)) AskHowToContinue();
    // The question may have left the screen; the button is still the scene's.
    if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE) : nullptr) p->SetColumn(0);
  }
  return CDDModeCmpgnEnd::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeCmpgnEndIrda::AskHowToContinue() {
  if (m_bReportOpened && m_bVictory) {
    LeaveScreen(MODE_MENU, nullptr);
    return;
  }
  CCampaignData* c = m_pCampaignData;
  CPerson* pEndRuler = GetEndRuler();
  // The continue button can be used again after a dismissed question, so the previous offer is
  // dropped before a new one is gathered.
  ClearCandidates();
  const bool bTakenOver = pEndRuler && pEndRuler->m_nRemovalCause == CMPGNEND_CAUSE_NATION_TAKEN_OVER;
  CNation* pNation = c && pEndRuler ? c->m_nationList.GetNationByID(pEndRuler->m_nNationID) : nullptr;
  // A ruler who fell has left his post: his own family is then the one to choose from.
  CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  // With nobody in the post, the end ruler's own family is searched.
  if (!pRuler) pRuler = pEndRuler;
  if (pRuler && pNation && !bTakenOver) {
    // The ruler's close family and himself; no spouse, no children, nobody of another nation.
    CPersonList family, heirs;
    family.AddTail(pRuler);
    // Asked in both directions, so a relation found from either person is enough.
    for (CPerson* p : c->m_personList.m_lstPersons)
      if (p && p != pRuler && (p->IsCloseRelativeOf(*pRuler) || pRuler->IsCloseRelativeOf(*p))) family.AddTail(p);
    // The ruler is in the family list too but must pass the same tests, so a dead one drops out.
    // Age 15 qualifies, 14 does not.
    for (CPerson* p : family.m_lstPersons)
      if (p && p->m_bAlive && p->m_bMale && p->m_nNationID == pNation->m_nID && p->m_nID != pRuler->m_nSpouseID &&
          p->GetAge(c->m_date.m_nYear) >= kIrdaAdultAge)
        heirs.AddTail(p);
    // Taken from the full list, before SetCandidates cuts it to the number offered.
    m_bHasHeirs = heirs.GetCount() > 0;
    SetCandidates(heirs, CMPGNEND_IRDA_MAX_CANDIDATES);
  }
  if (m_listCandidates.GetCount() > 0) {
    OpenSuccessorChoice(kIrdaSuccessorKey, CMPGNEND_IRDA_FIRST_NAME_TEXT, true, 1);
    return;
  }
  // Reached when the nation was taken over, when no ruler or nation was found, or when no relative
  // qualified.
  CDDDialog* pDialog =
      AskToLeave("LOCALTEXT_Irda_CMPGNEND_", bTakenOver, {CPoint2i(453, 308), CPoint2i(533, 308), CPoint2i(-1, -1), 1});
  if (CTextBlock* pMessage = pDialog ? pDialog->GetTextBlock(0) : nullptr) {
    pMessage->m_nX = 263;
    pMessage->m_nY = 221;
  }
}

int CDDModeCmpgnEndIrda::HandleDialogClosing(CDDDialog* pDialog) {
  auto* pOptions = dynamic_cast<CDDDlgMessageWithOptions*>(pDialog);
  if (!pOptions) return 0;
  const int nSuccessorIndex = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kIrdaSuccessorKey) : -1;
  // The dialog carries the text index of its key as its id. Index 0 is excluded because 0 marks
  // the exit question handled below.
  if (pOptions->m_nID == nSuccessorIndex && nSuccessorIndex != 0) {
    // Declined, or an option without its candidate: the campaign ends.
    CPerson* pSuccessor = pOptions->m_bConfirmed ? CandidateAt(pOptions->m_nSelectedOption) : nullptr;
    // A chosen successor goes along to the campaign map; without one the way leads to the main
    // menu.
    LeaveScreen(pSuccessor ? MODE_WRLD : MODE_MENU, pSuccessor);
  } else if (pOptions->m_nID == 0 && pOptions->m_nSelectedOption == 1) {
    LeaveScreen(MODE_MENU, nullptr);
  }
  return 0;
}
