#include "persons/Reward.h"

#include <array>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
// The weighted positive tallies; the integer products in 32 bits as the record keeps them,
// widened before they are summed so that no tally sum can overflow.
double RewardPositiveSum(const CReward& r) {
  return 1.5 * r.m_nUnitsKilled + 30.0 * r.m_nOfficersKilled + 100.0 * r.m_nGeneralsKilled +
         1000.0 * r.m_nCommandersKilled + 300.0 * r.m_nFlagsCut + 200.0 * r.m_nFirstLeaderKill +
         200.0 * r.m_nStructuresDestroyed + 50.0 * r.m_nTally3 + 200.0 * r.m_nTally4;
}

int RewardTruncate(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}
}  // namespace

namespace {
constexpr int32_t kRewardVersion = 9;

// The stored fields after the version word, in their stored order.
std::array<int32_t*, 28> StoredFields(CReward& r) {
  return {&r.m_nFirstLeaderKill, &r.m_nStructuresDestroyed,
          &r.m_nTally3,          &r.m_nTally4,
          &r.m_nTally5,          &r.m_nUnitsKilled,
          &r.m_nOfficersKilled,  &r.m_nTally11,
          &r.m_nGeneralsKilled,  &r.m_nCommandersKilled,
          &r.m_nTroopMeritTotal, &r.m_nLeadersKilled,
          &r.m_nTroopMerit2,     &r.m_nTroopMerit1,
          &r.m_nTroopMerit3,     &r.m_nTroopMerit4,
          &r.m_nTroopMerit7,     &r.m_nTroopMerit0,
          &r.m_nUnitsLost,       &r.m_nUnitsLostAfterBattle,
          &r.m_nFlagsCut,        &r.m_nRewardLevel,
          &r.m_nValue3,          &r.m_nBattlesWon,
          &r.m_nBattlesLost,     &r.m_nTroopMerit6,
          &r.m_nMeritAdjustment, &r.m_nMeritBonus};
}

// How many of the stored fields a version holds, from the first on (versions 3..9).
int StoredFieldCount(int32_t nVersion) {
  switch (nVersion) {
    case 3:
      return 21;
    case 4:
      return 22;
    case 5:
      return 23;
    case 6:
      return 25;
    case 7:
      return 26;
    case 8:
      return 27;
    default:
      return 28;
  }
}
}  // namespace

bool CReward::Write(CFileStream& fs) {
  m_nVersion = kRewardVersion;
  fs.WriteInt(m_nVersion);
  for (int32_t* p : StoredFields(*this)) fs.WriteInt(*p);
  return true;
}

bool CReward::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) return false;
  m_nVersion = nVersion;
  if (nVersion < 1 || nVersion > kRewardVersion) {
    LogMessage(LOG_WARNING, "CReward::Read - Error:  Invalid version of reward file used.\n");
    return false;
  }
  // Read into a copy so that a record cut short changes nothing.
  CReward r(*this);
  const auto fields = StoredFields(r);
  bool ok = true;
  if (nVersion <= 2) {
    // The counters of unit types 4 and 7 did not exist; one value stood in their place.
    for (int k = 0; k < 15; ++k) ok = ok && fs.ReadInt(*fields[k]);
    int32_t nDropped = 0;
    ok = ok && fs.ReadInt(nDropped);
    for (int k = 17; k < 21; ++k) ok = ok && fs.ReadInt(*fields[k]);
  } else {
    const int n = StoredFieldCount(nVersion);
    for (int k = 0; k < n; ++k) ok = ok && fs.ReadInt(*fields[k]);
  }
  if (!ok) return false;
  *this = r;
  return true;
}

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

int CReward::GetMeritValue(bool bWithBonus) const {
  const double s = RewardPositiveSum(*this) - m_nUnitsLost - 2.5 * m_nUnitsLostAfterBattle;
  int v = RewardTruncate(s / 3.0 + m_nMeritAdjustment);
  if (bWithBonus) v = RewardTruncate(static_cast<double>(v) + m_nMeritBonus);
  return v;
}

int CReward::GetMeritBase() const { return RewardTruncate(RewardPositiveSum(*this) / 3.0); }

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
