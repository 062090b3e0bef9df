// The cycle's rules that still live in the map screen: the turn calls them here, in its order,
// until they move below the screen beside it. Every one changes the campaign, so whoever runs a
// turn must provide all of them.
#pragma once

#include <cstdint>

#include "campaignturn/CampaignEvents.h"

class CCastle;
class CPerson;
class CWorldArmy;
class CWorldArmyList;

class CCampaignTurnScreenRules {
 public:
  virtual ~CCampaignTurnScreenRules() = default;
  // One of the campaign's scripted event checks of the end of the cycle.
  virtual void RunEventChecker(CCampaignEvents::EChecker eChecker) = 0;
};
