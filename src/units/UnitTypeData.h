// One record of the unit-type table: the statistics a unit of one civilization and unit type
// starts from. Every army reads the 81 records (9 civilizations x 9 unit-type columns) of the
// unit-type data file; only the rows of civilizations 6 and 9 are ever looked up.
#pragma once

#include <cstdint>

#include "foundation/strings/MyString.h"

class CFileStream;

constexpr int UNIT_TYPE_TABLE_ROWS = 9;
constexpr int UNIT_TYPE_TABLE_COLUMNS = 9;
constexpr int UNIT_TYPE_TABLE_SIZE = UNIT_TYPE_TABLE_ROWS * UNIT_TYPE_TABLE_COLUMNS;
constexpr int32_t UNIT_TYPE_RECORD_VERSION = 1;

class CUnitTypeData {
 public:
  CUnitTypeData() = default;
  CUnitTypeData(const CUnitTypeData& other) = default;
  CUnitTypeData& operator=(const CUnitTypeData& other) = default;
  ~CUnitTypeData() = default;

  // Version 1 and the fields in order. False for another version (only its word consumed), a
  // record cut short or values no unit can take (HasPlayableValues); the record then keeps what
  // it held.
  bool Read(CFileStream& fs);
  // Whether the whole-number statistics lie in [0, 2^30] and the others are finite.
  bool HasPlayableValues() const;
  // The game only reads the file; the sample-data tool writes it with this.
  bool Write(CFileStream& fs);

  // The column of a unit type (type 1 -> 0, 0 -> 1, 2 -> 2, 7 -> 3, 3 -> 4, 4 -> 5, 5 -> 6,
  // 6 -> 7, 9 -> 8); -1 for type 8 and anything outside 0..9.
  static int GetColumn(int nUnitType);
  // The unit type of a column 0..8 (-1 outside).
  static int GetUnitTypeOfColumn(int nColumn);
  // (civilization - 1) x 9 + column; -1 when the civilization is outside 1..9 or the type has
  // no column.
  static int GetTableIndex(int nCivilization, int nUnitType);
  // The record a new unit copies from its army's table: only with a loaded table and for the
  // civilizations 6 and 9; null otherwise and for a type without a column.
  static const CUnitTypeData* FindForUnit(const CUnitTypeData* pTable, bool bLoaded,
                                          int nCivilization, int nUnitType);
  // The statistics a unit takes when its army has no loaded table (civilization 9's values;
  // civilization 6 differs in four places): false, and nothing changed, for another
  // civilization or a unit type without built-in values.
  bool SetBuiltInStatistics(int nCivilization, int nUnitType);

  int32_t m_nID = -1;
  int32_t m_nSubID = -1;
  CMyString m_strName;
  double m_dFrontArmour = 0.0;
  double m_dRearArmour = 0.0;
  double m_dFlankArmour = 0.0;
  int8_t m_nReach = 0;
  int32_t m_nAttack = 0;
  int32_t m_nMissileDamage = 0;
  int32_t m_nDefence = 0;
  double m_dMorale = 0.0;
  double m_dBaseSpeed = 0.0;
  double m_dSpeedScale = 0.0;
  int32_t m_nMaxStrength = 0;
  int32_t m_nRange = 0;
  int32_t m_nReloadFrames = 0;
};
