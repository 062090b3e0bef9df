// The nations' computer players in the campaign screen's turn.
#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "worldmap/DDModeWrld.h"

// Gives one nation its computer turn: it marks whether the computer plays the nation, lets it
// settle foreign policy on some random draws, then runs its main AI and logs what concerns the
// player.
void CDDModeWrld::RunNationAI(CNation& nation) {
  if (!m_pCampaignData || nation.IsSpecialNation()) return;
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  nation.m_bAIControlled = nation.m_nID != nPlayer;
  if (nation.m_bAIControlled || m_bAllNationsByComputer) {
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) < 25) {
      int nReason = 0;
      const int nResult = nation.AI_SetForeignPolicy(m_bAllNationsByComputer, &nReason);
      // The matters put to the player are asked by the screen's dialogs.
      if (nResult != CNation::FOREIGN_POLICY_NOTHING)
        LogMessage(LOG_DETAIL, "World Mode: nation %d puts matter %d (reason %d) to the player\n",
                   nation.m_nID, nResult, nReason);
    }
  }
  // Runs for the player's nation too and does not depend on the draw above. m_bAIControlled is
  // refreshed earlier in the method, so it is current here.
  nation.AI_Main(m_bAllNationsByComputer);
  if (const CJob* pJob = nation.m_pPendingMission)
    if (pJob->GetTargetNationID() == nPlayer)
      LogMessage(LOG_DETAIL, "World Mode: mission %d of nation %d reported to the player\n", pJob->m_nID,
                 nation.m_nID);
}
