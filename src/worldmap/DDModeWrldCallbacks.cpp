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
// A person counts as notable above this rating.
constexpr int kNotableStat = 90;
// The value every person of a nation is set to when its ruler dies (the lowest the value takes).
constexpr double kRulerDeathValue = 0.25;
// The old Velmar lord serving the Teleth clan: his death while the Velmar clan wars on the
// Teleth asks the player once whether the army is to bring him home.
constexpr int32_t kDeathQuestionVelmar = 12;
constexpr int32_t kDeathQuestionTeleth = 11;
constexpr int32_t kOldVelmarLord = 312;
constexpr const char* kRulerDeathQuestion = "LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_SICKNESS_RETURN_TO_CAPITAL";
constexpr int32_t kRulerDeathBackground = 3457;
constexpr int32_t kDeathQuestionOkFile = 215;
constexpr int32_t kDeathQuestionCancelFile = 216;
constexpr uint32_t kRulerDeathQuestionStyle = 1539;
std::string PersonLabel(const CPerson& p) { return std::to_string(p.m_nID); }
}  // namespace

void CDDModeWrld::OnPersonDied(CPerson* pPerson, int32_t nCause) {
  // An open palace forgets the person before anything else; a death without cause is no news.
  if (CDDDlgPalace* pPalace = GetOpenPalace(); pPalace && pPerson) pPalace->OnPersonDied(pPerson);
  if (!pPerson || nCause == 0 || !m_pCampaignData) return;
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  const bool bNotable = pPerson->HasAnyStatAbove(kNotableStat);
  // The report of the player's own person waits at his castle; while the computer plays every
  // clan nobody reads reports, so only the notice is kept.
  if (pPerson->m_nNationID == nPlayer && nPlayer >= 0) {
    if (bNotable && pPerson->IsAdult()) {
      m_turn.QueueNotice("person died (own nation)", PersonLabel(*pPerson) + " cause " + std::to_string(nCause));
      if (!m_turn.m_bAutoPlay) ShowPersonDiedDialog(pPerson, nCause, true);
    }
  } else if (bNotable && pPerson->GetAge(PERSON_CURRENT_YEAR) > 0) {
    m_turn.QueueNotice("person died", PersonLabel(*pPerson) + " cause " + std::to_string(nCause));
    if (!m_turn.m_bAutoPlay) ShowPersonDiedDialog(pPerson, nCause, false);
  }
  if (pPerson->m_dwJobFlag == PERSON_JOB_RULER) {
    m_turn.QueueNotice("ruler died", PersonLabel(*pPerson) + " of nation " + std::to_string(pPerson->m_nNationID));
    // The ruler's death shakes every living person of his nation.
    if (CNation* pNation = FindNation(pPerson->m_nNationID)) pNation->SetAllPersonsValue(kRulerDeathValue);
  }
  AskAfterOldVelmarLordsDeath(*pPerson);
}

void CDDModeWrld::AskAfterOldVelmarLordsDeath(const CPerson& dead) {
  CCampaignData& c = *m_pCampaignData;
  if (dead.m_nID != kOldVelmarLord || dead.m_nNationID != kDeathQuestionTeleth) return;
  if (c.m_bMarkerB & WRLD_MARK_RULER_DEATH_ASKED) return;
  const CNation* pVelmar = FindNation(kDeathQuestionVelmar);
  const CNation* pTeleth = FindNation(kDeathQuestionTeleth);
  if (!pVelmar || !pTeleth || !pVelmar->IsAtWarWith(pTeleth)) return;
  // Asked once a campaign: the mark is saved with it.
  c.m_bMarkerB |= WRLD_MARK_RULER_DEATH_ASKED;
  m_turn.QueueNotice("old Velmar lord died", PersonLabel(dead));
  if (m_turn.m_bAutoPlay) return;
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
  if (!pPerson || !m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  if (pPerson->m_nNationID != m_pCampaignData->m_nPlayerNationID) return;
  const CNation* pNation = FindNation(pPerson->m_nNationID);
  const bool bRulersChild = pNation && pPerson->IsChildOf(pNation->GetRulerID(false));
  if (!bRulersChild && !pPerson->m_bHistorical) return;
  m_turn.QueueNotice("came of age", PersonLabel(*pPerson));
  m_pendingDialogs.AddTail(new CDlgComingOfAge(pPerson));
}

void CDDModeWrld::OnPersonCaptured(CPerson* pPerson) {
  if (!pPerson || !m_pCampaignData) return;
  if (pPerson->m_nNationID != m_pCampaignData->m_nPlayerNationID) return;
  if (!pPerson->HasAnyStatAbove(kNotableStat) || !pPerson->IsLivingAdult() || pPerson->HasNoPost()) return;
  m_turn.QueueNotice("person captured", PersonLabel(*pPerson));
  if (!m_turn.m_bAutoPlay) ShowPersonCapturedDialog(pPerson);
}

void CDDModeWrld::OnBabyBorn(CPerson* pBaby) {
  if (!m_turn.m_bAutoPlay) ShowBabyBornDialog(pBaby);
}
