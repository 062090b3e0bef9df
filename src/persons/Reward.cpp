/*
 * Keeps a battle tally record, turns it into a merit value and moves it to and from a stream. One
 * Transfer lists the stored items for Write, Read and Describe, so the three share one order. Add
 * sums records field by field, and AddUnitTypeCount books troop merit as it is earned. The merit
 * value is not stored but worked out from the tallies at each call, through RewardPositiveSum and
 * RewardTruncate.
 */
#include "persons/Reward.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
// The weighted positive tallies; the integer products in 32 bits as the record keeps them,
// widened before they are summed so that no tally sum can overflow.
double RewardPositiveSum(const CReward& r) {
  // Tallies 5 and 11, the leaders killed and the troop merits carry no weight here, so changing
  // them leaves the merit value as it is.
  return 1.5 * r.m_nUnitsKilled + 30.0 * r.m_nOfficersKilled + 100.0 * r.m_nGeneralsKilled +
         1000.0 * r.m_nCommandersKilled + 300.0 * r.m_nFlagsCut + 200.0 * r.m_nFirstLeaderKill +
         200.0 * r.m_nStructuresDestroyed + 50.0 * r.m_nTally3 + 200.0 * r.m_nTally4;
}

// Cuts toward zero, so 17.9 gives 17 and -1.7 gives -1. The bounds are tested first because
// casting a double outside the int range is undefined in C++; such sums stop at the nearest limit.
int RewardTruncate(double d) {
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}
}  // namespace

// The order of these calls is the record's layout, so a new item needs a new version and a gate at
// the end. Versions 1 and 2 hold 20 values after the version word, version 3 holds 21 and version
// 9 holds 28.
template <class Io>
void CReward::Transfer(Io& io, int32_t v) {
  io.Value(m_nFirstLeaderKill, "first leader kill");
  io.Value(m_nStructuresDestroyed, "structures destroyed");
  io.Value(m_nTally3, "tally 3");
  io.Value(m_nTally4, "tally 4");
  io.Value(m_nTally5, "tally 5");
  io.Value(m_nUnitsKilled, "units killed");
  io.Value(m_nOfficersKilled, "officers killed");
  io.Value(m_nTally11, "tally 11");
  io.Value(m_nGeneralsKilled, "generals killed");
  io.Value(m_nCommandersKilled, "commanders killed");
  io.Value(m_nTroopMeritTotal, "troop merit total");
  io.Value(m_nLeadersKilled, "leaders killed");
  io.Value(m_nTroopMerit2, "troop merit 2");
  io.Value(m_nTroopMerit1, "troop merit 1");
  io.Value(m_nTroopMerit3, "troop merit 3");
  if (v >= REWARD_V3_TROOP_MERITS_4_7) {
    io.Value(m_nTroopMerit4, "troop merit 4");
    io.Value(m_nTroopMerit7, "troop merit 7");
  } else {
    // The counters of unit types 4 and 7 did not exist; one value stood in their place.
    io.Skip(4, "former troop merit");
  }
  io.Value(m_nTroopMerit0, "troop merit 0");
  io.Value(m_nUnitsLost, "units lost");
  io.Value(m_nUnitsLostAfterBattle, "units lost after battle");
  io.Value(m_nFlagsCut, "flags cut");
  // Each later version only appends. A version 5 record has the reward level and value 3 and ends
  // there, so the battles won and everything after them keep their former values.
  if (v >= REWARD_V4_REWARD_LEVEL) io.Value(m_nRewardLevel, "reward level");
  if (v >= REWARD_V5_VALUE_3) io.Value(m_nValue3, "value 3");
  if (v >= REWARD_V6_BATTLES_WON_LOST) {
    io.Value(m_nBattlesWon, "battles won");
    io.Value(m_nBattlesLost, "battles lost");
  }
  if (v >= REWARD_V7_TROOP_MERIT_6) io.Value(m_nTroopMerit6, "troop merit 6");
  if (v >= REWARD_V8_MERIT_ADJUSTMENT) io.Value(m_nMeritAdjustment, "merit adjustment");
  if (v >= REWARD_V9_MERIT_BONUS) io.Value(m_nMeritBonus, "merit bonus");
}

bool CReward::Write(CFileStream& fs) {
  m_nVersion = REWARD_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CReward::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CReward::Read - the reward record ends before its version\n");
    return false;
  }
  // Set before the range check, so a refused version is remembered too. The copy below is taken
  // afterwards and carries it along.
  m_nVersion = nVersion;
  if (nVersion < REWARD_OLDEST_RECORD_VERSION || nVersion > REWARD_RECORD_VERSION) {
    LogMessage(LOG_WARNING, "CReward::Read - Error:  Invalid version of reward file used.\n");
    return false;
  }
  // Read into a copy so that a record cut short changes nothing.
  CReward r(*this);
  CRecordReader io(fs);
  r.Transfer(io, nVersion);
  if (!io.Ok()) {
    LogMessage(LOG_ERROR, "CReward::Read - the reward record (version %d) ends in its %s\n",
               nVersion, io.Failed());
    return false;
  }
  *this = r;
  return true;
}

// Passes the newest version so that every gate opens and the digest lists all stored items,
// whatever version the record was read from.
void CReward::Describe(CRecordDigest& io) { Transfer(io, REWARD_RECORD_VERSION); }

void CReward::CopyFrom(const CReward& o) {
  m_nFirstLeaderKill = o.m_nFirstLeaderKill;
  m_nStructuresDestroyed = o.m_nStructuresDestroyed;
  m_nTally3 = o.m_nTally3;
  m_nTally4 = o.m_nTally4;
  m_nTally5 = o.m_nTally5;
  m_nUnitsKilled = o.m_nUnitsKilled;
  m_nUnitsLost = o.m_nUnitsLost;
  m_nUnitsLostAfterBattle = o.m_nUnitsLostAfterBattle;
  m_nFlagsCut = o.m_nFlagsCut;
  m_nOfficersKilled = o.m_nOfficersKilled;
  m_nTally11 = o.m_nTally11;
  m_nGeneralsKilled = o.m_nGeneralsKilled;
  m_nCommandersKilled = o.m_nCommandersKilled;
  m_nLeadersKilled = o.m_nLeadersKilled;
  m_nRewardLevel = o.m_nRewardLevel;
  m_nMeritAdjustment = o.m_nMeritAdjustment;
  m_nMeritBonus = o.m_nMeritBonus;
}

void CReward::Clear() {
  // A fresh CReward has version 9, so the present version is put aside and restored. The rewards
  // granted, which are not stored, go back to 0 as well.
  const int32_t nVersion = m_nVersion;
  *this = CReward();
  m_nVersion = nVersion;
}

void CReward::Add(const CReward& o) {
  m_nFirstLeaderKill += o.m_nFirstLeaderKill;
  m_nStructuresDestroyed += o.m_nStructuresDestroyed;
  m_nTally3 += o.m_nTally3;
  m_nTally4 += o.m_nTally4;
  m_nTally5 += o.m_nTally5;
  m_nUnitsKilled += o.m_nUnitsKilled;
  m_nUnitsLost += o.m_nUnitsLost;
  m_nUnitsLostAfterBattle += o.m_nUnitsLostAfterBattle;
  m_nFlagsCut += o.m_nFlagsCut;
  m_nOfficersKilled += o.m_nOfficersKilled;
  m_nTally11 += o.m_nTally11;
  m_nGeneralsKilled += o.m_nGeneralsKilled;
  m_nCommandersKilled += o.m_nCommandersKilled;
  m_nLeadersKilled += o.m_nLeadersKilled;
  // The total is added as a value of its own and not rebuilt from the counters, because merit of
  // type 5 exists only in the total.
  m_nTroopMeritTotal += o.m_nTroopMeritTotal;
  m_nTroopMerit2 += o.m_nTroopMerit2;
  m_nTroopMerit1 += o.m_nTroopMerit1;
  m_nTroopMerit3 += o.m_nTroopMerit3;
  m_nTroopMerit0 += o.m_nTroopMerit0;
  m_nTroopMerit6 += o.m_nTroopMerit6;
  // The total already holds what was booked under types 4 and 7, and the unit skills of those
  // types grow from these counters: they are summed like the others.
  m_nTroopMerit4 += o.m_nTroopMerit4;
  m_nTroopMerit7 += o.m_nTroopMerit7;
  m_nRewardLevel += o.m_nRewardLevel;
  m_nMeritAdjustment += o.m_nMeritAdjustment;
  m_nMeritBonus += o.m_nMeritBonus;
}

// With 10 units and 1 officer killed, 3 lost and 2 lost after battle, the sum is 15 + 30 - 3 - 5 =
// 37; 37 / 3 plus an adjustment of 5 is 17.33, cut to 17. A bonus of 4 then gives 21. The bonus
// joins after the first cut, which matters around zero: -0.5 becomes 0, and a bonus of 2 gives 2,
// not 1.
int CReward::GetMeritValue(bool bWithBonus) const {
  const double s = RewardPositiveSum(*this) - m_nUnitsLost - 2.5 * m_nUnitsLostAfterBattle;
  int v = RewardTruncate(s / 3.0 + m_nMeritAdjustment);
  if (bWithBonus) v = RewardTruncate(static_cast<double>(v) + m_nMeritBonus);
  return v;
}

int CReward::GetMeritBase() const { return RewardTruncate(RewardPositiveSum(*this) / 3.0); }

// An amount of 12 for type 5 raises the total alone, so the total can differ from the sum of the
// counters.
void CReward::AddUnitTypeCount(int nUnitType, int nAmount) {
  switch (nUnitType) {
    case 0:
      m_nTroopMerit0 += nAmount;
      break;
    case 1:
      m_nTroopMerit1 += nAmount;
      break;
    case 2:
      m_nTroopMerit2 += nAmount;
      break;
    case 3:
      m_nTroopMerit3 += nAmount;
      break;
    case 4:
      m_nTroopMerit4 += nAmount;
      break;
    case 6:
      m_nTroopMerit6 += nAmount;
      break;
    case 7:
      m_nTroopMerit7 += nAmount;
      break;
    default:
      break;  // type 5 and unknown types have no counter of their own
  }
  m_nTroopMeritTotal += nAmount;
}
