// Watches one army of a battle for being stuck: for a stretch of frames its divisions took no
// new order and none of its units moved, while it still had divisions to fight with and the
// battle was not over. A battle that is over, or an army that has nothing left to fight with,
// is never stuck: standing still is then the right thing.
#pragma once

#include <cstdint>

class CBattlefield;

namespace battlesim {

class CStuckWatch {
 public:
  // The army's state after the frame: the orders its divisions have taken so far, a fold of its
  // units' places, and whether it may still fight in a battle that goes on. True when the army
  // has now stood still for at least nStuckFrames frames.
  bool Observe(int nFrame, int64_t nOrders, uint64_t qwPlaces, bool bMayFight, int nStuckFrames);
  // A fold of the exact places of the army's units on the field: it changes when any of them
  // moves.
  static uint64_t GetPlaces(const CBattlefield& field, int nArmy);
  // The last frame the army took an order or moved (or the first frame watched).
  int GetLastActive() const { return m_nLastActive; }

 private:
  bool m_bStarted = false;
  int64_t m_nOrders = 0;
  uint64_t m_qwPlaces = 0;
  int m_nLastActive = 0;
};

}  // namespace battlesim
