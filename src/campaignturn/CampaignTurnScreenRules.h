// The cycle's rules that still live in the map screen: the turn calls them here, in its order,
// until they move below the screen beside it. Every one changes the campaign, so whoever runs a
// turn must provide all of them.
#pragma once

#include <cstdint>

#include "campaignturn/CampaignEvents.h"

class CCastle;
class CPerson;
class CWorldArmy;

class CCampaignTurnScreenRules {
 public:
  virtual ~CCampaignTurnScreenRules() = default;
  // The castle passes to the other nation, by conquest (bMilitary) or peacefully; the capital-
  // moved notice can be held back; the conqueror (or null) decides the fate of its personnel.
  virtual void ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bSuppressCapitalMoved,
                              CPerson* pConqueror) = 0;
  // A newly raised army's route to a castle of its own side out of danger (false: none found).
  virtual bool PlanArmySafeRoute(CWorldArmy* pArmy) = 0;
  // The army's route planned anew to its destination.
  virtual bool ReplanArmyRoute(CWorldArmy* pArmy) = 0;
  // The moving army's steps (all of them when bToEnd), its contacts and engagements.
  virtual void MoveArmy(bool bToEnd) = 0;
  // One of the campaign's scripted event checks of the end of the cycle.
  virtual void RunEventChecker(CCampaignEvents::EChecker eChecker) = 0;
};
