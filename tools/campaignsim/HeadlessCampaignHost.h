// Whoever shows the campaign turn, for the headless campaign: nothing is shown (every engagement
// is simulated, no battle comes back from a battle screen); the questions the turn puts to the
// player are kept, in the order asked, for the program to answer; and the campaign's own calls go
// to the turn, which keeps their notices and consequences as under the map screen.
#pragma once

#include <cstdint>
#include <vector>

#include "campaign/CampaignInterface.h"
#include "campaignturn/CampaignTurnHooks.h"

class CCampaignTurn;

namespace campaignsim {

class CHeadlessCampaignHost final : public CCampaignTurnHooks,
                                    public CCampaignInterface {
 public:
  explicit CHeadlessCampaignHost(CCampaignTurn& turn) : m_turn(turn) {}

  // ---- CCampaignInterface ----
  void OnPersonDied(CPerson* pPerson, int32_t nCause) override;
  void OnPersonCameOfAge(CPerson* pPerson) override;
  void OnBabyBorn(CPerson*) override {}
  // An army disbanded in an engagement is no longer the moving army.
  void OnWorldArmyRemoved(CWorldArmy* pArmy) override;
  void OnPersonCaptured(CPerson* pPerson) override;

  // ---- CCampaignTurnHooks ----
  void OnQuestionAsked(const SCampaignQuestion& question) override { m_questions.push_back(question); }
  // The questions asked and not yet answered.
  std::vector<SCampaignQuestion> m_questions;

 private:
  CCampaignTurn& m_turn;
};

}  // namespace campaignsim
