// A person's merit and battle record. Every person holds one, and the battle keeps one per
// battalion, division result and army result; after a battle those are summed into the persons'
// records. The battle tallies weigh into the merit value, which drives the reward levels.
#pragma once

#include <cstdint>

class CFileStream;
class CRecordDigest;

// The record version written, and the oldest read.
constexpr int32_t REWARD_RECORD_VERSION = 9;
constexpr int32_t REWARD_OLDEST_RECORD_VERSION = 1;
// What each version of the reward record brought.
constexpr int32_t REWARD_V3_TROOP_MERITS_4_7 = 3;
constexpr int32_t REWARD_V4_REWARD_LEVEL = 4;
constexpr int32_t REWARD_V5_VALUE_3 = 5;
constexpr int32_t REWARD_V6_BATTLES_WON_LOST = 6;
constexpr int32_t REWARD_V7_TROOP_MERIT_6 = 7;
constexpr int32_t REWARD_V8_MERIT_ADJUSTMENT = 8;
constexpr int32_t REWARD_V9_MERIT_BONUS = 9;
static_assert(REWARD_OLDEST_RECORD_VERSION < REWARD_V3_TROOP_MERITS_4_7 &&
                  REWARD_V9_MERIT_BONUS <= REWARD_RECORD_VERSION,
              "every gate of the reward record lies within the versions read");

class CReward {
 public:
  // Version 9 (116 bytes); sets the version to 9.
  virtual bool Write(CFileStream& fs);
  // Versions 1..9; fields a version does not store keep their values. Another version is logged
  // and answers false, as does a stream that ends inside the record (logged with the item it ends
  // in; then nothing changes).
  virtual bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The record's items after the version word, for one version, in either direction.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
  virtual ~CReward() = default;

  // Every field but the version to 0 again.
  void Clear();
  // The fourteen battle tallies, the reward level, the merit adjustment and the merit bonus; the
  // troop merits, the battles won and lost and the stored value stay.
  void CopyFrom(const CReward& other);
  // Adds the other record's battle tallies, troop merits, reward level, merit adjustment and
  // merit bonus to this one's (the battles won and lost and the stored value stay).
  void Add(const CReward& other);
  // (1.5 kills - lost - 2.5 lost after battle + 30 officers + 100 generals + 1000 commanders +
  // 300 flags + 200 first leader kill + 200 structures + 50 tally 3 + 200 tally 4) / 3 plus the
  // merit adjustment, truncated; with bWithBonus the merit bonus is added after. May be negative.
  int GetMeritValue(bool bWithBonus) const;
  // The positive terms of the merit value only, / 3, truncated: without the losses, the
  // adjustment and the bonus.
  int GetMeritBase() const;
  // Books merit under a battle unit type (0..4, 6, 7 have counters of their own) and always in
  // the total.
  void AddUnitTypeCount(int nUnitType, int nAmount);

  // The reward levels the after-battle screen has granted since it opened (not stored).
  int GetRewardsGranted() const { return m_nRewardsGranted; }
  void SetRewardsGranted(int n) { m_nRewardsGranted = n; }
  void AddRewardsGranted(int n) { m_nRewardsGranted += n; }

  int32_t m_nTroopMeritTotal = 0;
  int32_t m_nTroopMerit2 = 0;
  int32_t m_nTroopMerit1 = 0;
  int32_t m_nTroopMerit3 = 0;
  int32_t m_nTroopMerit4 = 0;
  int32_t m_nTroopMerit7 = 0;
  int32_t m_nTroopMerit0 = 0;
  int32_t m_nTroopMerit6 = 0;
  int32_t m_nFirstLeaderKill = 0;      // weight 200
  int32_t m_nStructuresDestroyed = 0;  // weight 200
  int32_t m_nTally3 = 0;               // weight 50
  int32_t m_nTally4 = 0;               // weight 200
  int32_t m_nTally5 = 0;
  int32_t m_nUnitsKilled = 0;           // weight 1.5
  int32_t m_nUnitsLost = 0;             // weight -1
  int32_t m_nUnitsLostAfterBattle = 0;  // weight -2.5
  int32_t m_nFlagsCut = 0;              // weight 300
  int32_t m_nOfficersKilled = 0;        // weight 30
  int32_t m_nTally11 = 0;
  int32_t m_nGeneralsKilled = 0;    // weight 100
  int32_t m_nCommandersKilled = 0;  // weight 1000
  int32_t m_nLeadersKilled = 0;
  int32_t m_nMeritBonus = 0;
  int32_t m_nBattlesWon = 0;
  int32_t m_nBattlesLost = 0;
  int32_t m_nValue3 = 0;
  int32_t m_nMeritAdjustment = 0;  // the base merit, added to the weighted sum
  int32_t m_nVersion = 9;          // the version last read, or 9 after a write
  int32_t m_nRewardLevel = 0;      // reward level 0..5 (gold stars)
  int32_t m_nRewardsGranted = 0;
};
