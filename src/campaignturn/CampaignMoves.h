// The moving army's way along its route: its steps, what each step costs, the castle or the
// enemies it meets on the way (their engagements), and the end of its move of the cycle. Whoever
// shows the turn animates the steps through the turn's hooks; the steps' rules are the same with
// a screen and without one.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

class CCampaignData;
class CCampaignTurn;
class CWorldArmy;

// Game-flags bit of the map projection: armies stand on the centres of the land map's hexagon
// cells, and the hexagon grid is drawn over the map. The build clears it at start.
constexpr uint32_t WRLD_GAMEFLAG_MAP_PROJECTION = 0x800000;

class CCampaignMoves {
 public:
  // The campaign is the holder's: its pointer is read at each call.
  CCampaignMoves(CCampaignTurn& turn, CCampaignData*& rpCampaign) : m_turn(turn), m_pCampaign(rpCampaign) {}
  CCampaignMoves(const CCampaignMoves&) = delete;
  CCampaignMoves& operator=(const CCampaignMoves&) = delete;

  // Runs the moving army's steps of one map tick (all of them when bToEnd).
  void MoveArmy(bool bToEnd);
  // One step of the army along its path: a point closer than 23 pixels is stepped onto, a farther
  // one is approached in 15-pixel steps. bFinished when the army cannot or need not go on.
  void StepArmyMove(CWorldArmy* pArmy, bool& bFinished, bool& bInView, bool& bSplit);
  // The army's move of the cycle is over: it is marked moved, and its reach and its safe route
  // home are computed from where it stands.
  void FinishArmyMove(CWorldArmy* pArmy);
  // The cost of a step between two cells of the land map (Pemra: doubled for each territory of
  // another nation on the cell stepped onto).
  double GetStepCost(const CWorldArmy& army, const CPoint2i& fromCell, const CPoint2i& toCell) const;
  // A land army on land within 45 pixels of a castle of a nation at war with its own engages
  // the nearest such castle; the engagement's result (false without one).
  bool CheckArmyReachedCastle(CWorldArmy* pArmy);
  // Where a step to the point ends: under the map-projection flag the centre of its hexagon
  // cell, else (and outside every cell) the point itself.
  CPoint2i ProjectMapPoint(const CPoint2i& pt) const;

 private:
  CCampaignTurn& m_turn;
  CCampaignData*& m_pCampaign;
};
