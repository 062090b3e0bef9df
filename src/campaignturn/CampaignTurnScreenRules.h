// The cycle's rules that still live in the map screen: the turn calls them here, in its order,
// until they move below the screen beside it. Every one changes the campaign, so whoever runs a
// turn must provide all of them.
#pragma once

#include <cstdint>

class CCastle;
class CTerritory;
class CWorldArmy;

class CCampaignTurnScreenRules {
 public:
  virtual ~CCampaignTurnScreenRules() = default;
  // The cycle-wide steps.
  virtual void AI_MainVisitors() = 0;
  virtual void AI_MainNationsWantingToJoinOthers() = 0;
  // A new land army of the castle's troops by the composition code (null when the castle can
  // give none), with its route out of danger.
  virtual CWorldArmy* CreateWorldArmyAtCastle(CCastle* pCastle, int32_t nCode, int nMaxArmies, int nDivisions) = 0;
  // Builds the facility on the castle's block when the supplies pay for it (free: at no cost);
  // null when they do not.
  virtual CTerritory* BuildFacility(CCastle* pCastle, int nFacilityType, int nBlock, bool bFree) = 0;
  // The army's route planned anew to its destination.
  virtual bool ReplanArmyRoute(CWorldArmy* pArmy) = 0;
  // The moving army's steps (all of them when bToEnd), its contacts and engagements.
  virtual void MoveArmy(bool bToEnd) = 0;
  // The end of the cycle: the campaign's scripted events.
  virtual void CheckForEvents() = 0;
};
