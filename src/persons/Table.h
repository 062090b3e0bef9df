// The small rating record of persons and castles: one-byte ratings, among them one skill per
// battle unit type (0..7), and two integers. A person holds four, a castle one. It is evaluated
// into a rating factor and a troop strength per unit type, and stored inside its owner's record.
#pragma once

#include <cstdint>

class CFileStream;
class CRecordDigest;

// The record version written, and the oldest read.
constexpr int32_t TABLE_RECORD_VERSION = 7;
constexpr int32_t TABLE_OLDEST_RECORD_VERSION = 2;
// What each version of the table record brought.
constexpr int32_t TABLE_V4_OWN_UNIT_SKILLS = 4;
constexpr int32_t TABLE_V5_RATINGS_F_G = 5;
constexpr int32_t TABLE_V6_UNIT_SKILL_5 = 6;
constexpr int32_t TABLE_V7_UNIT_SKILL_6 = 7;
static_assert(TABLE_OLDEST_RECORD_VERSION < TABLE_V4_OWN_UNIT_SKILLS &&
                  TABLE_V7_UNIT_SKILL_6 <= TABLE_RECORD_VERSION,
              "every gate of the table record lies within the versions read");

class CTable {
 public:
  // The random fill: eleven normal deviates from random stream 0.
  CTable();
  CTable(const CTable& other) = default;
  CTable& operator=(const CTable& other) = default;
  virtual ~CTable() = default;

  // Version 7 (31 bytes); sets the version to 7. The stream's own result is the caller's concern.
  virtual bool Write(CFileStream& fs);
  // Versions 2..7. False for any other version (nothing past the version word is read) and for a
  // stream that ends inside the record (logged with the item it ends in, and the table keeps its
  // values); fields a version does not store keep their values.
  virtual bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The record's items after the version word, for one version, in either direction.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  // Every field of the other table, the version included.
  void CopyFrom(const CTable& other) { *this = other; }
  // The starting values, fixed or drawn (all fields but the retired rating and the version).
  void Randomize(bool bRandom);

  // The unit skill of a battle unit type 0..7 / 50 (1.0 for any other type).
  double GetRatingFactor(int nKind) const;
  // The troop strength of the table for a battle unit type, at least 1.
  int GetStrength(int nKind) const;
  // Adds the change to the battle rating, kept within 0..100.
  void AddToBattleRating(int nChange);

  int8_t m_nRatingA = 10;
  int8_t m_nStrengthRating1 = 65;  // the mean of the two enters the strength
  int8_t m_nStrengthRating2 = 35;
  int8_t m_nRatingB = 10;
  int8_t m_nMeritRating1 = 65;  // rises with the merit total
  int32_t m_nValueA = 100;
  int8_t m_nMeritRating2 = 40;  // rises with the merit total
  int8_t m_nRatingC = 100;
  int32_t m_nBattleRating = 70;  // 0..100: changed by battle outcomes
  // Summed over a battalion's leaders, it keeps surviving units from being booked as lost.
  int8_t m_nRatingD = 80;
  int8_t m_nUnitSkill2 = 15;  // skill with battle unit type 2
  int8_t m_nUnitSkill0 = 35;
  int8_t m_nUnitSkill1 = 25;
  int8_t m_nUnitSkill3 = 25;
  int8_t m_nRatingE = 40;  // rises with the merit earned with unit type 0
  int8_t m_nUnitSkill4 = 65;
  int8_t m_nUnitSkill7 = 65;
  int8_t m_nRetiredRating = 0;  // read only from versions 2 and 3, never written
  int8_t m_nRatingF = 15;
  int8_t m_nRatingG = 65;
  int8_t m_nUnitSkill5 = 65;
  int8_t m_nUnitSkill6 = 15;
  int32_t m_nVersion = 7;  // the version last read, or 7 after a write
};
