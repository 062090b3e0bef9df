// What the campaign tells the campaign screen of the changes it made on its own: a person died,
// came of age or was captured. The notices wait in the queue of dialogs; none opens over an open
// question.
#include <string>

#include "campaign/CampaignData.h"
#include "campaigndlg/DlgComingOfAge.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDDialog.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"

namespace {
constexpr const char* kRulerDeathQuestion = "LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_SICKNESS_RETURN_TO_CAPITAL";
constexpr int32_t kRulerDeathBackground = 3457;
constexpr int32_t kDeathQuestionOkFile = 215;
constexpr int32_t kDeathQuestionCancelFile = 216;
constexpr uint32_t kRulerDeathQuestionStyle = 1539;
}  // namespace

// The turn keeps the notices and the deaths' consequences; the screen shows what it is told to,
// while someone plays (under the computer every clan's reports go unread).
void CDDModeWrld::OnPersonDied(CPerson* pPerson, int32_t nCause) {
  // An open palace forgets the person before anything else.
  if (CDDDlgPalace* pPalace = GetOpenPalace(); pPalace && pPerson) pPalace->OnPersonDied(pPerson);
  if (!pPerson) return;
  const CCampaignTurn::SDeathNews news = m_turn.OnPersonDied(*pPerson, nCause);
  if (m_turn.m_bAutoPlay) return;
  if (news.bReport) ShowPersonDiedDialog(pPerson, nCause, news.bOwn);
  if (news.bAskAfterOldVelmarLord) AskAfterOldVelmarLordsDeath();
}

void CDDModeWrld::AskAfterOldVelmarLordsDeath() {
  const std::string strBackground = FILE_GetFileName(kRulerDeathBackground);
  const std::string strOk = FILE_GetFileName(kDeathQuestionOkFile);
  const std::string strCancel = FILE_GetFileName(kDeathQuestionCancelFile);
  auto* pAsk = new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strOk.c_str(), strCancel.c_str(),
                                 CPoint2i(50, 50), CPoint2i(333, 298), CPoint2i(433, 298), kRulerDeathQuestion,
                                 false, kRulerDeathQuestionStyle, true);
  pAsk->m_nID = EventTextIndex(kRulerDeathQuestion);
  m_pendingDialogs.AddTail(pAsk);
}

void CDDModeWrld::OnPersonCameOfAge(CPerson* pPerson) {
  if (pPerson && m_turn.OnPersonCameOfAge(*pPerson)) m_pendingDialogs.AddTail(new CDlgComingOfAge(pPerson));
}

void CDDModeWrld::OnPersonCaptured(CPerson* pPerson) {
  if (pPerson && m_turn.OnPersonCaptured(*pPerson) && !m_turn.m_bAutoPlay) ShowPersonCapturedDialog(pPerson);
}

void CDDModeWrld::OnBabyBorn(CPerson* pBaby) {
  if (!m_turn.m_bAutoPlay) ShowBabyBornDialog(pBaby);
}
