// The hand-over record of the debriefing: the campaign whose mission is debriefed and the values
// and id lists that go on to its battle.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "shell/InterModeData.h"

class CCampaignData;

// Owns nothing: the debriefing takes the campaign over.
class CDebriefInfo : public CDDInterModeDataObj {
 public:
  void CopyFrom(const CDebriefInfo& other);

  CCampaignData* m_pCampaignData = nullptr;
  int32_t m_nDebriefID = -1;  // 2 keeps the random streams; anything else re-seeds stream 0
  int32_t m_nCarriedValue = 0;
  CIntList m_listRecruitIDs;
  CIntList m_listOutcomeIDs;
};
