/*
 * Holds a set of ratings and unit skills, fills them with fixed or drawn values, stores them as a
 * versioned record and combines them into a strength. GetRatingFactor turns one skill into a
 * factor, and GetStrength multiplies it with terms from the strength, battle and merit ratings.
 * Write and Read must name the fields in the same order, which differs from the order of the
 * draws.
 */
#include "persons/Table.h"

#include <cmath>

#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"

namespace {
constexpr int32_t kTableVersion = 7;

// One drawn rating: a normal deviate of deviation 7 within 1..max, truncated toward zero.
int8_t DrawRating(double dMean, double dMax) {
  // The largest maximum passed in is 100, so the result fits an int8_t, which ends at 127.
  return static_cast<int8_t>(RandomGaussian(dMean, 7.0, 0, __FILE__, __LINE__, true, 1.0, dMax));
}
}  // namespace

// Each table built this way takes eleven ratings from the random sequence, even if a record is
// read into it right after.
CTable::CTable() { Randomize(true); }

void CTable::Randomize(bool bRandom) {
  m_nRatingA = 10;
  m_nStrengthRating1 = 65;
  m_nStrengthRating2 = 35;
  m_nRatingB = 10;
  m_nMeritRating1 = 65;
  m_nBattleRating = 70;
  m_nMeritRating2 = 40;
  m_nRatingC = 100;
  if (!bRandom) {
    m_nValueA = 10;
    m_nRatingD = 60;
    m_nRatingE = 40;
    m_nUnitSkill0 = m_nUnitSkill1 = m_nUnitSkill2 = m_nUnitSkill3 = 65;
    m_nUnitSkill4 = m_nUnitSkill5 = m_nUnitSkill6 = m_nUnitSkill7 = 65;
    m_nRatingF = m_nRatingG = 65;
    return;
  }
  m_nValueA = 100;
  m_nRatingD = 80;
  // The order of the draws is part of the campaign's random sequence.
  m_nUnitSkill3 = DrawRating(25, 50);
  m_nUnitSkill0 = DrawRating(35, 60);
  m_nUnitSkill1 = DrawRating(25, 50);
  m_nUnitSkill2 = DrawRating(15, 50);
  m_nRatingE = DrawRating(40, 50);
  m_nUnitSkill4 = DrawRating(65, 100);
  m_nUnitSkill7 = DrawRating(65, 100);
  m_nRatingF = DrawRating(15, 50);
  m_nRatingG = DrawRating(65, 100);
  m_nUnitSkill5 = DrawRating(65, 100);
  m_nUnitSkill6 = DrawRating(15, 50);
}

bool CTable::Write(CFileStream& fs) {
  m_nVersion = kTableVersion;
  fs.WriteInt(m_nVersion);
  for (int8_t v : {m_nRatingA, m_nStrengthRating1, m_nStrengthRating2, m_nRatingB, m_nMeritRating1})
    fs.WriteValue(v);
  fs.WriteInt(m_nValueA);
  fs.WriteValue(m_nMeritRating2);
  fs.WriteValue(m_nRatingC);
  fs.WriteInt(m_nBattleRating);
  for (int8_t v :
       {m_nRatingD, m_nUnitSkill3, m_nUnitSkill2, m_nUnitSkill0, m_nUnitSkill1, m_nRatingE,
        m_nUnitSkill4, m_nUnitSkill7, m_nRatingF, m_nRatingG, m_nUnitSkill5, m_nUnitSkill6})
    fs.WriteValue(v);
  return true;
}

bool CTable::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) return false;
  // The version read stays in m_nVersion even when the read then fails; the other fields change
  // only on success.
  m_nVersion = nVersion;
  if (nVersion < 2 || nVersion > kTableVersion) return false;
  // Read into a copy so that a record cut short changes nothing.
  CTable t(*this);
  bool ok = true;
  // After the first failure both helpers do nothing, so a single test of ok at the end is enough.
  auto b = [&](int8_t& v) { ok = ok && fs.ReadValue(v); };
  auto i = [&](int32_t& v) { ok = ok && fs.ReadInt(v); };
  b(t.m_nRatingA);
  b(t.m_nStrengthRating1);
  b(t.m_nStrengthRating2);
  b(t.m_nRatingB);
  b(t.m_nMeritRating1);
  i(t.m_nValueA);
  b(t.m_nMeritRating2);
  b(t.m_nRatingC);
  i(t.m_nBattleRating);
  b(t.m_nRatingD);
  b(t.m_nUnitSkill3);
  b(t.m_nUnitSkill2);
  // Fields that a version does not hold and that are not set here, such as m_nUnitSkill5, keep the
  // values copied from this table.
  if (nVersion <= 3) {
    // One byte served both infantry skills; the skills of types 4 and 7 did not exist.
    b(t.m_nUnitSkill0);
    t.m_nUnitSkill1 = t.m_nUnitSkill0;
    b(t.m_nRetiredRating);
    // This byte has no field any more but must be consumed, or m_nRatingE would be read from the
    // wrong place.
    int8_t nDropped = 0;
    b(nDropped);
    b(t.m_nRatingE);
    t.m_nUnitSkill4 = 0;
    t.m_nUnitSkill7 = 0;
  } else {
    b(t.m_nUnitSkill0);
    b(t.m_nUnitSkill1);
    b(t.m_nRatingE);
    b(t.m_nUnitSkill4);
    b(t.m_nUnitSkill7);
    if (nVersion >= 5) {
      b(t.m_nRatingF);
      b(t.m_nRatingG);
    }
    if (nVersion >= 6) b(t.m_nUnitSkill5);
    if (nVersion >= 7) b(t.m_nUnitSkill6);
  }
  if (!ok) return false;
  *this = t;
  return true;
}

// A skill of 50 is neutral: it gives 1.0, while 65 gives 1.3. An unknown kind counts as neutral
// too.
double CTable::GetRatingFactor(int nKind) const {
  int nSkill = 0;
  switch (nKind) {
    case 0:
      nSkill = m_nUnitSkill0;
      break;
    case 1:
      nSkill = m_nUnitSkill1;
      break;
    case 2:
      nSkill = m_nUnitSkill2;
      break;
    case 3:
      nSkill = m_nUnitSkill3;
      break;
    case 4:
      nSkill = m_nUnitSkill4;
      break;
    case 5:
      nSkill = m_nUnitSkill5;
      break;
    case 6:
      nSkill = m_nUnitSkill6;
      break;
    case 7:
      nSkill = m_nUnitSkill7;
      break;
    default:
      return 1.0;
  }
  return nSkill / 50.0;
}

// With the fixed values of Randomize(false) and kind 0, f is 1.3 and m is 50, so a is 32.5; b is
// 0.55 * ln(10.65), about 1.30, and c is 1.2 * 0.55 * ln(6.6), about 1.25. Half their product is
// about 26.3, which gives 26. The other kinds up to 7 square the merit term and get 27.
int CTable::GetStrength(int nKind) const {
  const double f = GetRatingFactor(nKind);
  const int m = (m_nStrengthRating1 + m_nStrengthRating2) / 2;
  const double a = f * m * 0.5;
  // A rating of -1 or below has no logarithm: it counts as the smallest factor.
  const double dBattle = 0.15 * (static_cast<double>(m_nBattleRating) + 1.0);
  double b = dBattle > 0.0 ? 0.55 * std::log(dBattle) : 0.01;
  // The logarithm is negative for a factor below 1, so battle ratings of 5 or less (0.15 * 6 =
  // 0.9) all end at this floor.
  if (b < 0.01) b = 0.01;
  const double dMerit = 0.1 * (m_nMeritRating1 + 1);
  double c = 0.01;
  if (dMerit > 0.0) {
    const double x = 0.55 * std::log(dMerit);
    c = nKind == 0 ? 1.2 * x : 1.2 * x * x;
  }
  if (c < 0.01) c = 0.01;
  const double s = 0.5 * a * b * c;
  // Written as a negation so that a value that is not a number also gives 1. Together with the
  // upper bound it keeps the cast within the range of int.
  if (!(s >= 1.0)) return 1;
  if (s >= 2147483647.0) return 2147483647;
  return static_cast<int>(s);
}

// The sum is formed in 64 bits so that a large change cannot wrap before it is limited to 0..100:
// 70 with a change of 50 gives 100.
void CTable::AddToBattleRating(int nChange) {
  const int64_t v = static_cast<int64_t>(m_nBattleRating) + nChange;
  m_nBattleRating = static_cast<int32_t>(v > 100 ? 100 : (v < 0 ? 0 : v));
}
