// Who won a battle, decided once: on the frame the battle first sees an outcome (every enemy
// beaten or gone, the viewing army's side beaten or gone, an army's own end condition met), or,
// for a battle that ends with none seen, from the field as the battle leaves it. Everything that
// tells the outcome afterwards (the end dialog's kind, the after-battle screen, the campaign's
// result) reads it here, never from army flags the end of the battle changes later. Both peers of
// a network battle decide it on the same simulated frame from the same state, each from its own
// army's side, so the record is the same on both.
#pragma once

#include <cstdint>

class CArmy;
class CBattlefield;

enum class EBattleOutcomeCause : int32_t {
  kNone = 0,
  kEnemiesBeaten = 1,   // every enemy of the deciding army is beaten
  kSideBeaten = 2,      // the deciding army is beaten
  kEnemiesGone = 3,     // every enemy has left the field
  kSideGone = 4,        // every army of the deciding side has left the field
  kEndCondition = 5,    // an army lost by its own end condition
  kFieldAtEnd = 6,      // the battle ended with no outcome seen: who still holds the field
};

class CBattleOutcome {
 public:
  static constexpr int kArmies = 4;

  bool IsDecided() const { return m_bDecided; }
  // The deciding army's side (itself and its allies) won or lost; its enemies the other way;
  // an army of any other relation neither. Does nothing once decided.
  void Decide(const CBattlefield& battlefield, const CArmy& deciding, bool bWon, EBattleOutcomeCause eCause,
              int32_t nFrame);
  // A battle that ends undecided: a side won when one of its armies still holds the field
  // (on it and not beaten) and no enemy does; with armies of both sides holding it, nobody won.
  void DecideFromField(const CBattlefield& battlefield, int32_t nFrame);
  bool HasWon(int nArmyID) const { return nArmyID >= 0 && nArmyID < kArmies && m_abWon[nArmyID]; }
  EBattleOutcomeCause GetCause() const { return m_eCause; }
  int32_t GetFrame() const { return m_nFrame; }
  static const char* CauseName(EBattleOutcomeCause eCause);

 private:
  bool m_bDecided = false;
  EBattleOutcomeCause m_eCause = EBattleOutcomeCause::kNone;
  int32_t m_nFrame = -1;
  bool m_abWon[kArmies] = {false, false, false, false};
};
