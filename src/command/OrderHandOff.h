// How an order is handed to a division or a battalion: what the receiver drops first and how it
// takes the order. Every field is off unless named, so a hand-off reads as what it does.
#pragma once

// CArmy::SendOrderToDivision and CDivision::HandleOrder (which ignores bClearQueue).
struct SDivisionOrderOptions {
  // The division's queued orders are dropped before the order is looked at.
  bool bClearQueue = false;
  // The route steps of the current order give way to the new one.
  bool bClearSteps = false;
  // The division is marked as commanded by its army (kept until the next hand-off).
  bool bCommandFlag = false;
  // Taken even while the division's third ability runs.
  bool bForce = false;
};

// CDivision::GiveBattalionOrder.
struct SBattalionOrderOptions {
  // The battalion's pending orders are dropped first.
  bool bClearPending = false;
  // The legs in progress give way to the order (CBattalion::HandleOrder's bNewOrder).
  bool bNewOrder = false;
  // The order becomes the battalion's current order.
  bool bSetCurrent = false;
  // The battalion resumes its order afterwards.
  bool bResume = false;
};
