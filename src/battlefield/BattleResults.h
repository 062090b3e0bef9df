// What the troops of one army achieved and lost in a battle, and how the campaign credits it to
// the persons who commanded. The records form a tree: one army record holds up to 25 division
// records by division number, each up to four battalion records by battalion slot. The army fills
// the tree at the end of the battle (each battalion and division fills its own record, the
// division record sums its battalions), then finalises it once, which settles the army's merit
// and hands out reward levels; the after-battle screen credits the persons once.
//
// The army's fill sets the flags: a division record's m_bFlag marks a destroyed division; the
// army record's m_bFlag marks an army of which a division survived in the field, m_bFlag2 an army
// that was routed (no active division left).
#pragma once

#include <cstdint>

#include "persons/Reward.h"

class CPerson;

constexpr int BATTLE_RESULTS_BATTALIONS = 4;
constexpr int BATTLE_RESULTS_DIVISIONS = 25;
constexpr int BATTLE_RESULTS_DIV_VALUES = 14;
constexpr int BATTLE_RESULTS_LIMITS = 3;

class CBattleResults {
 public:
  // Every member 0, false or null; the reward cleared.
  CBattleResults();
  virtual ~CBattleResults() = default;
  CBattleResults(const CBattleResults&) = delete;
  CBattleResults& operator=(const CBattleResults&) = delete;

  CReward m_Reward;             // merit counters earned by the troops of this record
  int32_t m_nRewardCount = 0;   // battalion: its enemy units killed; division: the sum
  int32_t m_nTroopType = 0;     // unit type of the troops
  CPerson* m_pCommander = nullptr;  // not owned
  bool m_bCommanderKilled = false;
  int32_t m_nDead = 0;       // units killed
  int32_t m_nLost = 0;       // units that lived but are lost to the commander
  int32_t m_nRemaining = 0;  // units that lived and stay
  int32_t m_nMerit = 0;
  bool m_bFlag = false;
};

class CBattleResultsDiv : public CBattleResults {
 public:
  CBattleResultsDiv() = default;
  // Deletes the battalion records.
  ~CBattleResultsDiv() override;

  // The commander and his death from battalion slot 0; the merit, losses, survivors and kill
  // counts of every battalion added to the division's.
  void Aggregate();
  // Credits the division's results to its persons: killed battalion commanders die, each
  // battalion's merit is booked under its unit type and its reward joins the division's; the
  // commander gets the reward, his battle rating (25..99) and troop ratings grow with the merit,
  // and his troops shrink by the dead and lost. Once per record: a later call changes nothing.
  void ApplyToPerson(int nDeathValue);
  bool IsApplied() const { return m_bApplied; }

  int32_t m_anValues[BATTLE_RESULTS_DIV_VALUES] = {};  // kept for the after-battle screen
  // Owned, by battalion slot; null = no battalion.
  CBattleResults* m_apBattalions[BATTLE_RESULTS_BATTALIONS] = {};

 private:
  bool m_bApplied = false;
};

class CBattleResultsArmy : public CBattleResults {
 public:
  CBattleResultsArmy() = default;
  ~CBattleResultsArmy() override { Reset(true); }

  // The base members and the army's own to 0, false or null, the reward cleared; the division
  // records deleted and their slots emptied when asked (else they stay where they are).
  void Reset(bool bDeleteDivisions);
  // Sums the divisions into the army, sets the merit to (merit + score) x factor (a negative
  // score counts 1.25 times) and settles the reward levels or the ratings by variant.
  void Finalize(double dFactor, int nScore);
  // Credits every division (ApplyToPerson), adds their rewards to the army's and lets a killed
  // army commander die. Once per record: a later call logs and changes nothing, so the persons are
  // credited once per battle.
  void ApplyToPersons(int nDeathValue);
  bool IsApplied() const { return m_bApplied; }

  int32_t m_nScore = 0;
  bool m_bFlag2 = false;
  // Owned, by division number; null = no division.
  CBattleResultsDiv* m_apDivisions[BATTLE_RESULTS_DIVISIONS] = {};
  int32_t m_anLimits[BATTLE_RESULTS_LIMITS] = {20, 20, 20};  // kept for the after-battle screen
  int32_t m_nDivisionCount = 0;

 private:
  bool m_bApplied = false;
};
