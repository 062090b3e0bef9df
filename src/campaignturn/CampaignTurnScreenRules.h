// The cycle's rules that still live in the map screen: the turn calls them here, in its order,
// until they move below the screen beside it. Every one changes the campaign, so whoever runs a
// turn must provide all of them.
#pragma once

#include <cstdint>

class CNation;
class CWorldArmy;

class CCampaignTurnScreenRules {
 public:
  virtual ~CCampaignTurnScreenRules() = default;
  // The cycle-wide steps.
  virtual void AI_MainVisitors() = 0;
  virtual void AI_MainNationsWantingToJoinOthers() = 0;
  virtual void AI_MainPeople() = 0;
  virtual void AI_MainCastles() = 0;
  virtual void AI_MainCheckForEmperorVisit() = 0;
  // A nation's own turn and its reaction to foreign armies once its armies have moved.
  virtual void RunNationAI(CNation& nation) = 0;
  virtual void AI_CheckForArmiesInNationsTerritory(CNation& nation) = 0;
  // The army's route planned anew to its destination.
  virtual bool ReplanArmyRoute(CWorldArmy* pArmy) = 0;
  // The moving army's steps (all of them when bToEnd), its contacts and engagements.
  virtual void MoveArmy(bool bToEnd) = 0;
  // The end of the cycle: the nations' colours, the campaign's scripted events.
  virtual void RefreshNationColors() = 0;
  virtual void CheckForEvents() = 0;
};
