// The army order the player is preparing for the allied army, when the battle names one: whether
// it waits for a target or a heading, and the target, heading and formation given so far. The
// order menu of the player's own army adds the formation list to it.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CFriendArmyOrderMenu {
 public:
  CFriendArmyOrderMenu() { Reset(); }
  virtual ~CFriendArmyOrderMenu() = default;
  virtual void Reset();
  // The target given (battle-field coordinates) with the army's heading; the menu then waits for
  // the heading drag or for nothing.
  void TakeTarget(const CPoint2i& ptTarget, const COrientation& heading, bool bDragHeading);

  bool m_bDispatchOnRelease = false;
  bool m_bWaitingForTarget = false;
  bool m_bDraggingHeading = false;
  COrientation m_Heading;
  int32_t m_nFormationID = -1;
  CPoint2i m_ptTarget{-1000, -1000};  // battle-field coordinates
};
