// The division order the player is preparing for the selected divisions: which order was chosen,
// whether it still waits for a target on the field or for a heading, and the target and heading
// given so far. The battle screen's input handlers fill it; sending the orders closes it.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

// The division order flags that the order buttons and keys choose.
constexpr int32_t DIV_ORDER_CHARGE = 1;
constexpr int32_t DIV_ORDER_ATTACK = 2;
constexpr int32_t DIV_ORDER_MOVE = 16;
constexpr int32_t DIV_ORDER_REGROUP = 64;
constexpr int32_t DIV_ORDER_STAND_GROUND = 128;
constexpr int32_t DIV_ORDER_RETREAT = 256;
constexpr int32_t DIV_ORDER_DEFENCE = 512;
constexpr int32_t DIV_ORDER_FORMATION = 0x10000;
constexpr int32_t DIV_ORDER_STOP = 0x40000000;

class CDivOrderMenu {
 public:
  CDivOrderMenu() { Reset(); }
  // Back to idle; the chosen order flag (m_nAction) stays.
  void Reset();

  bool m_bFormationMenuOpen = false;  // the formation list was opened from the formation button
  bool m_bDispatchOnRelease = false;  // no target: sent when the button is released
  bool m_bWaitingForTarget = false;   // waits for a target click on the field
  bool m_bInPlace = false;            // each division keeps its own place and heading
  bool m_bDraggingHeading = false;    // the target is fixed; the drag turns the heading
  COrientation m_Heading;
  // A heading was chosen by dragging: the divisions do not face their target by themselves.
  bool m_bHeadingChosen = false;
  int32_t m_nFormationID = -1;
  CPoint2i m_ptTarget{-1000, -1000};  // battle-field coordinates
  int32_t m_nAction = -1;
  int32_t m_nType = 0x20000000;  // the stance handed with the order (none)
  int32_t m_nTargetArmyID = -1;
  int32_t m_nTargetDivID = -1;
};
