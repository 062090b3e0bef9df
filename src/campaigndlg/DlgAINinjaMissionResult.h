// The notice that a computer nation's covert mission against the player has ended: what the agent
// did to which castle or army, whether he died, and how many defending agents died.
#pragma once

#include <string>
#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CCampaignData;
class CJob;

class CDlgAINinjaMissionResult : public CDDDlgClickableImage {
 public:
  // Without a job or a campaign the notice shows only its background.
  CDlgAINinjaMissionResult(CJob* pJob, CCampaignData* pCampaign, const char* pszBackground);

  // The background the map shows the result on: failure or success of the running build.
  static std::string GetBackground(const CJob& job);

  CJob* m_pJob = nullptr;                  // not owned
  CCampaignData* m_pCampaign = nullptr;    // not owned

 private:
  void BuildTexts();
  void AddTargetTexts();
  void AddResultText();
  // Returns whether the agent-killed line is shown.
  bool AddAgentKilledText();
  void AddDefendersDiedText(bool bBelowAgentLine);
};
