// The cycle's rules that still live in the map screen: the turn calls them here, in its order,
// until they move below the screen beside it. Every one changes the campaign, so whoever runs a
// turn must provide all of them.
#pragma once

#include <cstdint>

class CCastle;
class CPerson;
class CTerritory;
class CWorldArmy;
class CWorldArmyList;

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
  // An engagement's consequences kept with the castles' changes of hands and the events: the
  // castle passes to the nation (a conquest with bMilitary); a battle between the rival clans
  // adds to their tally.
  virtual void ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bSuppressCapitalMoved,
                              CPerson* pConqueror) = 0;
  virtual void NoteRivalBattle(const CWorldArmyList& attackers, const CWorldArmyList& defenders) = 0;
  // The end of the cycle: the campaign's scripted events.
  virtual void CheckForEvents() = 0;
};
