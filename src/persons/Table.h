// The small rating record of persons and castles. So far it holds the skill with each battle unit
// type, which the portraits' troop icons and the notable-person test read; the other ratings and
// the record join it with the rest of the persons subsystem.
#pragma once

#include <cstdint>

class CTable {
 public:
  virtual ~CTable() = default;

  int8_t m_nUnitSkill2 = 0;  // skill with battle unit type 2
  int8_t m_nUnitSkill0 = 0;
  int8_t m_nUnitSkill1 = 0;
  int8_t m_nUnitSkill3 = 0;
  int8_t m_nUnitSkill4 = 0;
  int8_t m_nUnitSkill7 = 0;
  int8_t m_nUnitSkill5 = 0;
  int8_t m_nUnitSkill6 = 0;
};
