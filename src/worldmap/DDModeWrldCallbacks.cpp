// What the campaign tells the campaign screen of the changes it made on its own: a person died,
// came of age or was captured. The notices wait in the queue of dialogs; none opens over an open
// question.
#include <string>

#include "campaign/CampaignData.h"
#include "campaigndlg/DlgComingOfAge.h"
#include "engine2d/scene/DDDialog.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "worldmap/DDModeWrld.h"

namespace {
// A person counts as notable above this rating.
constexpr int kNotableStat = 90;
// The value every person of a nation is set to when its ruler dies (the lowest the value takes).
constexpr double kRulerDeathValue = 0.25;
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
      QueueNotice("person died (own nation)", PersonLabel(*pPerson) + " cause " + std::to_string(nCause));
      if (!m_bAutoPlay) ShowPersonDiedDialog(pPerson, nCause, true);
    }
  } else if (bNotable && pPerson->GetAge(PERSON_CURRENT_YEAR) > 0) {
    QueueNotice("person died", PersonLabel(*pPerson) + " cause " + std::to_string(nCause));
    if (!m_bAutoPlay) ShowPersonDiedDialog(pPerson, nCause, false);
  }
  if (pPerson->m_dwJobFlag == PERSON_JOB_RULER) {
    QueueNotice("ruler died", PersonLabel(*pPerson) + " of nation " + std::to_string(pPerson->m_nNationID));
    // The ruler's death shakes every living person of his nation.
    if (CNation* pNation = FindNation(pPerson->m_nNationID)) pNation->SetAllPersonsValue(kRulerDeathValue);
  }
}

void CDDModeWrld::OnPersonCameOfAge(CPerson* pPerson) {
  if (!pPerson || !m_pCampaignData || m_bAutoPlay || m_bAllNationsByComputer) return;
  if (pPerson->m_nNationID != m_pCampaignData->m_nPlayerNationID) return;
  const CNation* pNation = FindNation(pPerson->m_nNationID);
  const bool bRulersChild = pNation && pPerson->IsChildOf(pNation->GetRulerID(false));
  if (!bRulersChild && !pPerson->m_bHistorical) return;
  QueueNotice("came of age", PersonLabel(*pPerson));
  m_pendingDialogs.AddTail(new CDlgComingOfAge(pPerson));
}

void CDDModeWrld::OnPersonCaptured(CPerson* pPerson) {
  if (!pPerson || !m_pCampaignData) return;
  if (pPerson->m_nNationID != m_pCampaignData->m_nPlayerNationID) return;
  if (!pPerson->HasAnyStatAbove(kNotableStat) || !pPerson->IsLivingAdult() || pPerson->HasNoPost()) return;
  QueueNotice("person captured", PersonLabel(*pPerson));
  if (!m_bAutoPlay) ShowPersonCapturedDialog(pPerson);
}

void CDDModeWrld::OnBabyBorn(CPerson* pBaby) {
  if (!m_bAutoPlay) ShowBabyBornDialog(pBaby);
}
