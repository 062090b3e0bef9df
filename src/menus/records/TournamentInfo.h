// The hand-over record of the tournament: the campaign and battlefield it gets back after a
// battle, where it comes from, and the id lists handed into its battles.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "shell/InterModeData.h"

class CBattlefield;
class CCampaignData;

// Owns nothing: the tournament takes the pointers over and clears them in its source.
class CTournamentInfo : public CDDInterModeDataObj {
 public:
  void CopyFrom(const CTournamentInfo& other);

  CCampaignData* m_pCampaignData = nullptr;
  CBattlefield* m_pBattlefield = nullptr;
  int32_t m_nOrigin = -1;
  CIntList m_listRecruitIDs;
  CIntList m_listOutcomeIDs;
  uint8_t m_bNewTournament = 0;
};
