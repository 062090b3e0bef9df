// One nation's strategic turn: its short-term history, the computer player's decisions in their
// fixed order, the diagnosis of its problems and the deployment of its armies.
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "shell/GameFlags.h"

namespace {

// The four recent-event lists of the history with the entries each keeps.
void TickRecentLists(CNationHistoryRecord& h) {
  struct Window {
    CIntList* pList;
    int nKeep;
  };
  const Window windows[] = {{&h.m_listA, 8}, {&h.m_listOffers, 8}, {&h.m_listPeace, 6}, {&h.m_listB, 6}};
  for (const Window& w : windows) {
    w.pList->AddTail(-1);
    while (w.pList->GetCount() > w.nKeep) w.pList->PopFront();
  }
}

}  // namespace

void CNation::AI_Main(bool bAllNationsByComputer) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_Main:\n");
  // 2. The history keeps the recent events and the last six months of friendship changes.
  TickRecentLists(m_history);
  CDate limit = GetCampaignDate();
  for (int i = 0; i < 6; ++i) limit.PrevMonth();
  m_history.m_listCauseEffects.RemoveRecordsBefore(limit);
  // 3. A joint attack counts down.
  if (m_nJointAttackCountdown > 0) --m_nJointAttackCountdown;
  // 4. Every nation knows its front line.
  AI_DefineFrontLineAndInnerCities(m_pCampaignData);
  // 5. The computer player's decisions.
  if (m_bAIControlled || bAllNationsByComputer) {
    AI_VisitingEmperor();
    // Empty governor posts filled, the ruler's post kept, generals spread over the castles.
    AI_Check_GovernmentPersonnel(nullptr);
    const EGameVariant eVariant = GAME_GetVariant();
    if (eVariant == EGameVariant::Pemra) AI_AdvanceTechnology();
    AI_BuyCapitalStock(bAllNationsByComputer);
    AI_SetNationPolicy(m_pCampaignData);
    AI_TrainGenerals();
    m_pPendingMission = nullptr;
    if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul) {
      for (CCastle* c : m_castleList.m_lstCastles) {
        if (!c || c->IsSpecialCastle()) continue;
        m_pPendingMission = AI_HandleNinjaMissions(c->m_nID);
        if (m_pPendingMission) break;
      }
    } else {
      m_pPendingMission = AI_HandleNinjaMissions(-1);
    }
  }
  // 6.-8. Every nation.
  m_intelligence.m_dwProblemFlags = DiagnoseProblems(GetPersonInCharge(true), m_intelligence.m_dwProblemFlags);
  AI_SetCastlePolicy(bAllNationsByComputer);
  AI_DeployArmies(m_pCampaignData);
  LogMessage(LOG_TRACE, "Leaving CNation::AI_Main\n");
}
