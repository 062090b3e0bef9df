// The small rating record of persons and castles. So far it holds the skill with each battle unit
// type, which the portraits' troop icons and the notable-person test read, and the ratings of the
// troop strength that the battle results read and raise; the other ratings, the random fill and
// the record join it with the rest of the persons subsystem.
#pragma once

#include <cstdint>

class CTable {
 public:
  virtual ~CTable() = default;

  // Troop strength.
  // The unit skill of a battle unit type 0..7 / 50 (1.0 for any other type).
  double GetRatingFactor(int nKind) const;
  // The troop strength of the table for a battle unit type, at least 1.
  int GetStrength(int nKind) const;
  // Adds the change to the battle rating, kept within 0..100.
  void AddToBattleRating(int nChange);

  int8_t m_nStrengthRating1 = 65;  // the mean of the two enters the strength
  int8_t m_nStrengthRating2 = 35;
  int8_t m_nMeritRating1 = 65;     // rises with the merit total
  int32_t m_nBattleRating = 70;    // 0..100: changed by battle outcomes

  int8_t m_nUnitSkill2 = 0;  // skill with battle unit type 2
  int8_t m_nUnitSkill0 = 0;
  int8_t m_nUnitSkill1 = 0;
  int8_t m_nUnitSkill3 = 0;
  int8_t m_nUnitSkill4 = 0;
  int8_t m_nUnitSkill7 = 0;
  int8_t m_nUnitSkill5 = 0;
  int8_t m_nUnitSkill6 = 0;
};
