/*
 * Fills, stores and evaluates a small set of ratings. One Transfer walk serves the writer, the
 * reader and the digest, so its order of items is the byte order of the record. Strength is
 * computed on demand from the unit skill, the strength ratings, the battle rating and the first
 * merit rating; no result is cached.
 */
#include "persons/Table.h"

#include <cmath>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/math/RandStream.h"

namespace {
// One drawn rating: a normal deviate of deviation 7 within 1..max, truncated toward zero.
int8_t DrawRating(double dMean, double dMax) {
  // The cast fits an int8_t because no caller passes a maximum above 100.
  return static_cast<int8_t>(RandomGaussian(dMean, 7.0, 0, __FILE__, __LINE__, true, 1.0, dMax));
}
}  // namespace

// Default construction consumes random numbers, so one more temporary table would shift all later
// draws on stream 0. Copying a table draws nothing.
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
  // The fixed fill returns before the first draw and leaves the random stream untouched.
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

template <class Io>
void CTable::Transfer(Io& io, int32_t v) {
  io.Value(m_nRatingA, "rating A");
  io.Value(m_nStrengthRating1, "strength rating 1");
  io.Value(m_nStrengthRating2, "strength rating 2");
  io.Value(m_nRatingB, "rating B");
  io.Value(m_nMeritRating1, "merit rating 1");
  io.Value(m_nValueA, "value A");
  io.Value(m_nMeritRating2, "merit rating 2");
  io.Value(m_nRatingC, "rating C");
  io.Value(m_nBattleRating, "battle rating");
  io.Value(m_nRatingD, "rating D");
  io.Value(m_nUnitSkill3, "unit skill 3");
  io.Value(m_nUnitSkill2, "unit skill 2");
  // Versions 2 and 3 end with this branch: 26 bytes with the version word, against 27 for version
  // 4, 29 for 5, 30 for 6 and 31 for 7.
  if (v < TABLE_V4_OWN_UNIT_SKILLS) {
    // One byte served both infantry skills; the skills of types 4 and 7 did not exist.
    io.Value(m_nUnitSkill0, "unit skill 0");
    io.Value(m_nRetiredRating, "retired rating");
    io.Skip(1, "former byte after the retired rating");
    io.Value(m_nRatingE, "rating E");
    // Only a reader may derive the missing skills; a writer must leave the table as it is.
    if constexpr (!Io::kWriting) {
      m_nUnitSkill1 = m_nUnitSkill0;
      m_nUnitSkill4 = 0;
      m_nUnitSkill7 = 0;
    }
    return;
  }
  io.Value(m_nUnitSkill0, "unit skill 0");
  io.Value(m_nUnitSkill1, "unit skill 1");
  io.Value(m_nRatingE, "rating E");
  io.Value(m_nUnitSkill4, "unit skill 4");
  io.Value(m_nUnitSkill7, "unit skill 7");
  if (v >= TABLE_V5_RATINGS_F_G) {
    io.Value(m_nRatingF, "rating F");
    io.Value(m_nRatingG, "rating G");
  }
  if (v >= TABLE_V6_UNIT_SKILL_5) io.Value(m_nUnitSkill5, "unit skill 5");
  if (v >= TABLE_V7_UNIT_SKILL_6) io.Value(m_nUnitSkill6, "unit skill 6");
}

bool CTable::Write(CFileStream& fs) {
  m_nVersion = TABLE_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CTable::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CTable::Read - the table ends before its version\n");
    return false;
  }
  // Set before the copy below is made, so that the copy carries the version back on success.
  m_nVersion = nVersion;
  if (nVersion < TABLE_OLDEST_RECORD_VERSION || nVersion > TABLE_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CTable::Read - unknown table version %d\n", nVersion);
    return false;
  }
  // Read into a copy so that a record cut short changes nothing.
  CTable t(*this);
  CRecordReader io(fs);
  // The target began as a copy rather than a fresh table, so fields the version lacks keep their
  // values and nothing is drawn from the random stream.
  t.Transfer(io, nVersion);
  if (!io.Ok()) {
    LogMessage(LOG_ERROR, "CTable::Read - the table (version %d) ends in its %s\n", nVersion,
               io.Failed());
    return false;
  }
  *this = t;
  return true;
}

void CTable::Describe(CRecordDigest& io) { Transfer(io, TABLE_RECORD_VERSION); }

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
  // A skill of 50 is neutral: 65 gives 1.3 and 25 gives 0.5.
  return nSkill / 50.0;
}

// Multiplies a linear skill part by two logarithmic parts, so high battle and merit ratings bring
// ever smaller gains. With the fixed starting values the mean is 50, a = 1.3 x 50 x 0.5 = 32.5 and
// b is about 1.30; c is about 1.25 for type 0 and 1.29 for the others, which gives 26 and 27.
int CTable::GetStrength(int nKind) const {
  const double f = GetRatingFactor(nKind);
  const int m = (m_nStrengthRating1 + m_nStrengthRating2) / 2;
  const double a = f * m * 0.5;
  // A rating of -1 or below has no logarithm: it counts as the smallest factor.
  const double dBattle = 0.15 * (static_cast<double>(m_nBattleRating) + 1.0);
  double b = dBattle > 0.0 ? 0.55 * std::log(dBattle) : 0.01;
  // Battle ratings 0 to 5 end here: 0.15 x 6 = 0.9 has a negative logarithm, which would turn the
  // product negative.
  if (b < 0.01) b = 0.01;
  const double dMerit = 0.1 * (m_nMeritRating1 + 1);
  double c = 0.01;
  if (dMerit > 0.0) {
    const double x = 0.55 * std::log(dMerit);
    c = nKind == 0 ? 1.2 * x : 1.2 * x * x;
  }
  if (c < 0.01) c = 0.01;
  const double s = 0.5 * a * b * c;
  // The negated test also sends NaN to 1. The upper bound below is needed because converting a
  // larger double to int is undefined.
  if (!(s >= 1.0)) return 1;
  if (s >= 2147483647.0) return 2147483647;
  return static_cast<int>(s);
}

void CTable::AddToBattleRating(int nChange) {
  // The sum is formed in 64 bits so that an extreme change cannot overflow before the clamp: 70 +
  // 45 gives 100, 70 - 90 gives 0.
  const int64_t nRating = static_cast<int64_t>(m_nBattleRating) + nChange;
  m_nBattleRating = static_cast<int32_t>(nRating > 100 ? 100 : (nRating < 0 ? 0 : nRating));
}
