// The hand-over record of the campaign-end screen: why the campaign ended, the campaign itself
// and which screen ended it.
#pragma once

#include <cstdint>

#include "shell/InterModeData.h"

class CCampaignData;

// Owns nothing: the campaign-end screen takes the campaign over.
class CCmpgnEndInfo : public CDDInterModeDataObj {
 public:
  bool m_bRulerRetired = false;
  bool m_bVictory = false;
  CCampaignData* m_pCampaignData = nullptr;
  // The screen that ended the campaign: the battle kind after a battle, 4 the tournament, 1 the
  // second map, 0 the campaign map.
  int32_t m_nOrigin = 0;
};

// The origin value of a campaign ended by the tournament.
constexpr int32_t CMPGNEND_ORIGIN_TOURNAMENT = 4;
