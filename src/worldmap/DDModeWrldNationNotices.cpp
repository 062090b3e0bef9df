// The map's notices about other nations and its questions to the player about them: war
// declarations, covert missions against the player and nations that ask to join him.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaigndlg/DlgAINinjaMissionResult.h"
#include "campaigndlg/DlgConfirmNationJoinPlayer.h"
#include "campaigndlg/DlgDeclarationOfWar.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "persons/Treaty.h"
#include "worldmap/DDModeWrld.h"

namespace {

constexpr int32_t kWarDeclarationKind = 5;

}  // namespace

void CDDModeWrld::QueueWarDeclarations(const CNation& nation) {
  if (!m_pCampaignData || m_bAutoPlay || m_bAllNationsByComputer) return;
  CCampaignData& c = *m_pCampaignData;
  std::vector<CTreaty*> shown;
  for (CTreaty* t : c.m_treatyList.m_lstTreaties)
    if (t && t->m_nKind == kWarDeclarationKind && t->m_nNationID1 == nation.m_nID &&
        t->m_nNationID2 == c.m_nPlayerNationID)
      shown.push_back(t);
  for (CTreaty* t : shown) {
    auto* pNotice = new CDlgDeclarationOfWar(*t, &c);
    pNotice->m_bBlocking = false;
    m_pendingDialogs.AddTail(pNotice);
    c.m_treatyList.m_lstTreaties.remove(t);
    delete t;
  }
}

void CDDModeWrld::ShowMissionResult(const CNation& nation) {
  if (!m_pCampaignData || m_bAutoPlay || m_bAllNationsByComputer) return;
  CJob* pJob = nation.m_pPendingMission;
  if (!pJob || pJob->GetTargetNationID() != m_pCampaignData->m_nPlayerNationID) return;
  ShowOrQueueDialog(new CDlgAINinjaMissionResult(pJob, m_pCampaignData, CDlgAINinjaMissionResult::GetBackground(*pJob)));
}

void CDDModeWrld::QueueNationJoinQuestion(CNation& nation) {
  CNation* pPlayer = m_pCampaignData ? FindNation(m_pCampaignData->m_nPlayerNationID) : nullptr;
  if (!pPlayer || m_bAutoPlay || m_bAllNationsByComputer) return;
  const char* pszKey = CDlgConfirmNationJoinPlayer::GetMessageKey(nation, *pPlayer);
  auto* pQuestion = new CDlgConfirmNationJoinPlayer(&nation, pszKey);
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
  pQuestion->m_anOwnerData[0] = nation.m_nID;
  m_pendingDialogs.AddTail(pQuestion);
}
