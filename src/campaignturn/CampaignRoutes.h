// The routes armies are given on the campaign's land map: along their reach maps, by a bounded
// grid search, or leg by leg through the highway graph the map data holds. The campaign's turn
// owns them, so the map screen and the headless campaign plan every route alike.
#pragma once

#include <cstdint>

#include "foundation/path/PathFinder.h"

class CCampaignData;
class CPoint2i;
class CPt2iList;
class CWorldArmy;

// The nodes one grid search of a route leg (or of the highway builders) may open.
constexpr int WRLD_HIGHWAY_SEARCH_LIMIT = 1000;

class CCampaignRoutes {
 public:
  // The campaign is the holder's: its pointer is read at each call.
  explicit CCampaignRoutes(CCampaignData*& rpCampaign)
      : m_pCampaign(rpCampaign), m_pathFinder(WRLD_HIGHWAY_SEARCH_LIMIT) {}
  CCampaignRoutes(const CCampaignRoutes&) = delete;
  CCampaignRoutes& operator=(const CCampaignRoutes&) = delete;

  // A route from start to end over the land map: directly when one bounded search finds it, else
  // through the highway graph leg by leg. False when no route is found, and also when any leg
  // of the graph route is not found (the route is then left as it was rather than with a gap).
  bool FindRouteViaHighways(const CPoint2i& ptStart, const CPoint2i& ptEnd, CPt2iList& route);
  // A route from the army to the target: along its reach map when that holds the target, else
  // a bounded grid search, else through the highway graph. With bSetDestination the target
  // becomes its destination; with an extra list the route is appended to it; without
  // bKeepRoute it replaces the army's route. False when no route was found.
  bool PlanArmyRoute(CWorldArmy* pArmy, const CPoint2i& ptTarget, bool bSetDestination,
                     bool bKeepRoute, CPt2iList* pExtra);
  // A route to the nearest refuge: a castle of a nation not at war with the army's within 2700,
  // reached without passing a hostile castle, and from there home again without passing one;
  // the shortest of those becomes the army's route (else the route home), and its way back is
  // that route reversed. True when a refuge was found.
  bool PlanArmySafeRoute(CWorldArmy* pArmy);
  // The route planned anew to the army's destination.
  bool ReplanArmyRoute(CWorldArmy* pArmy);

  // The grid search the armies' reach maps and routes are computed with.
  CPathFinder& PathFinder() { return m_pathFinder; }

 private:
  bool FindLeg(const CPoint2i& a, const CPoint2i& b, CPt2iList& leg);

  CCampaignData*& m_pCampaign;
  CPathFinder m_pathFinder;
};
