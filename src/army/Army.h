// One side of a battle. Only what the units read of their army is here so far: the unit-type
// table the army loads at initialisation, its civilization and the morale bonus its units add to
// their own morale. The army's command, AI and records join this class later.
#pragma once

#include <cstdint>

#include "units/UnitTypeData.h"

class CPerson;

class CArmy {
 public:
  CArmy() = default;
  CArmy(const CArmy&) = delete;
  CArmy& operator=(const CArmy&) = delete;

  // Reads the 81 records of "%sData\bttl\civ_unittype_data.udb" in table order. False when the
  // file does not open, and when a record is of another version or cut short: then the whole
  // table is refused (logged) and every record keeps its defaults, so that no later record is
  // read from the wrong bytes and units fall back to their built-in values.
  bool LoadUnitTypeTable();

  // Row-major: record (civilization - 1) x 9 + column.
  CUnitTypeData m_aUnitTypeData[UNIT_TYPE_TABLE_SIZE];
  bool m_bUnitTypeDataLoaded = false;
  int32_t m_eCivilization = 0;
  // 0..3000: morale every unit of the army adds to its own.
  double m_dMoraleBonus = 0.0;
  // Relation towards each army index: 1 friendly (an army is friendly to itself), 3 hostile.
  int32_t m_anRelation[4] = {3, 3, 3, 3};
  int GetRelation(int nArmyIndex) const {
    return nArmyIndex >= 0 && nArmyIndex < 4 ? m_anRelation[nArmyIndex] : 0;
  }
  // Army id 0..3.
  int32_t m_nArmyID = -1;
  // Side flags of a two-sided battlefield (armies 1 and 3 side A, 0 and 2 side B).
  bool m_bSideA = false;
  bool m_bSideB = false;
  // The general of division 0, set when that division builds its battalions; not owned.
  CPerson* m_pCommander = nullptr;
};
