/*
 * Finds a unit's starting statistics by civilization and unit type, either in a flat table of
 * records or in built-in numbers. A lookup goes from unit type to column, from column to index,
 * and from index to record. Read and Write must keep the same field order, because a record
 * carries a version word but nothing that marks its single fields.
 */
#include "units/UnitTypeData.h"

#include <cmath>
#include <string>

#include "foundation/io/FileStream.h"

namespace {
// The position is the column and the value is the unit type, so this one array serves both
// directions of the lookup.
constexpr int kTypeOfColumn[UNIT_TYPE_TABLE_COLUMNS] = {1, 0, 2, 7, 3, 4, 5, 6, 9};
}

int CUnitTypeData::GetColumn(int nUnitType) {
  for (int c = 0; c < UNIT_TYPE_TABLE_COLUMNS; ++c)
    if (kTypeOfColumn[c] == nUnitType) return c;
  return -1;
}

int CUnitTypeData::GetUnitTypeOfColumn(int nColumn) {
  return nColumn >= 0 && nColumn < UNIT_TYPE_TABLE_COLUMNS ? kTypeOfColumn[nColumn] : -1;
}

// Civilization 6 with type 0 gives column 1 and index 5 x 9 + 1 = 46.
int CUnitTypeData::GetTableIndex(int nCivilization, int nUnitType) {
  const int column = GetColumn(nUnitType);
  if (column < 0 || nCivilization < 1 || nCivilization > UNIT_TYPE_TABLE_ROWS) return -1;
  return (nCivilization - 1) * UNIT_TYPE_TABLE_COLUMNS + column;
}

const CUnitTypeData* CUnitTypeData::FindForUnit(const CUnitTypeData* pTable, bool bLoaded,
                                                int nCivilization, int nUnitType) {
  // The table must hold all 81 records: civilization 9 with type 9 reaches index 80, and no size
  // is checked here.
  if (!pTable || !bLoaded || (nCivilization != 6 && nCivilization != 9)) return nullptr;
  const int index = GetTableIndex(nCivilization, nUnitType);
  return index < 0 ? nullptr : &pTable[index];
}

bool CUnitTypeData::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != UNIT_TYPE_RECORD_VERSION) return false;
  // The fields go into a temporary, so a failure part way through cannot leave this record half
  // filled.
  CUnitTypeData in;
  std::string name;
  // The chain stops at the first failed read, and its order has to match Write field for field.
  bool ok =
      fs.ReadInt(in.m_nID) && fs.ReadInt(in.m_nSubID) && fs.ReadString(name) &&
      fs.ReadValue(in.m_dFrontArmour) && fs.ReadValue(in.m_dRearArmour) &&
      fs.ReadValue(in.m_dFlankArmour) && fs.ReadValue(in.m_nReach) && fs.ReadInt(in.m_nAttack) &&
      fs.ReadInt(in.m_nMissileDamage) && fs.ReadInt(in.m_nDefence) && fs.ReadValue(in.m_dMorale) &&
      fs.ReadValue(in.m_dBaseSpeed) && fs.ReadValue(in.m_dSpeedScale) &&
      fs.ReadInt(in.m_nMaxStrength) && fs.ReadInt(in.m_nRange) && fs.ReadInt(in.m_nReloadFrames);
  if (!ok || !in.HasPlayableValues()) return false;
  in.m_strName.AssignText(name.c_str());
  *this = in;
  return true;
}

bool CUnitTypeData::HasPlayableValues() const {
  // A unit's launch distance is scaled by 1.5 and its attack by 1.4 when it is built, and its
  // strength is added to and summed: past 2^30 none of that fits an int any more.
  constexpr int32_t kMost = 1 << 30;
  for (int32_t v : {m_nAttack, m_nMissileDamage, m_nDefence, m_nMaxStrength, m_nRange,
                    m_nReloadFrames})
    if (v < 0 || v > kMost) return false;
  for (double v : {m_dFrontArmour, m_dRearArmour, m_dFlankArmour, m_dMorale, m_dBaseSpeed,
                   m_dSpeedScale})
    if (!std::isfinite(v)) return false;
  return true;
}

bool CUnitTypeData::Write(CFileStream& fs) {
  fs.WriteInt(UNIT_TYPE_RECORD_VERSION);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nSubID);
  m_strName.Write(fs);
  fs.WriteValue(m_dFrontArmour);
  fs.WriteValue(m_dRearArmour);
  fs.WriteValue(m_dFlankArmour);
  fs.WriteValue(m_nReach);
  fs.WriteInt(m_nAttack);
  fs.WriteInt(m_nMissileDamage);
  fs.WriteInt(m_nDefence);
  fs.WriteValue(m_dMorale);
  fs.WriteValue(m_dBaseSpeed);
  fs.WriteValue(m_dSpeedScale);
  fs.WriteInt(m_nMaxStrength);
  fs.WriteInt(m_nRange);
  fs.WriteInt(m_nReloadFrames);
  // The single writes are not checked; the stream's error state, asked once at the end, decides
  // the result.
  return !fs.HasError();
}

namespace {
// Civilization 9's built-in statistics by unit type.
struct SBuiltInUnitType {
  int nType;
  int nReach;
  double dFront, dRear, dFlank;
  int nAttack, nMissileDamage, nReloadFrames, nLaunch, nDefence;
  double dMorale, dBaseSpeed, dSpeedScale;
  int nMaxStrength;
};
// The values stand in the order of the struct's fields; type 8 has no row, so SetBuiltInStatistics
// refuses it.
constexpr SBuiltInUnitType kBuiltInUnitTypes[] = {
    {0, 35, 1.0, 0.8, 1.0, 100, 0, 0, 90, 95, 1400, 7.2, 650, 500},
    {1, 35, 1.0, 0.8, 1.0, 100, 0, 0, 90, 90, 1300, 7.2, 650, 500},
    {2, 35, 1.0, 0.8, 1.0, 90, 0, 0, 90, 90, 1250, 7.2, 650, 320},
    {3, 25, 1.0, 0.6, 0.9, 80, 0, 0, 90, 80, 1300, 4, 200, 250},
    {4, 42, 1.0, 0.01, 0.05, 30, 0, 0, 90, 40, 900, 4, 200, 200},
    {5, 25, 1.0, 0.6, 0.95, 75, 0, 0, 90, 70, 1200, 4, 200, 200},
    {6, 20, 1.0, 0.05, 0.05, 25, 60, 40, 60, 1, 600, 4, 200, 200},
    {7, 35, 1.0, 0.5, 0.8, 75, 0, 0, 90, 60, 1200, 7.2, 650, 240},
    {9, 20, 1.0, 0.05, 0.05, 25, 280, 15, 180, 1, 600, 4, 200, 200},
};
}  // namespace

// Only the statistics are set; the two ids and the name keep what they held.
bool CUnitTypeData::SetBuiltInStatistics(int nCivilization, int nUnitType) {
  if (nCivilization != 6 && nCivilization != 9) return false;
  const SBuiltInUnitType* pRow = nullptr;
  for (const SBuiltInUnitType& row : kBuiltInUnitTypes)
    if (row.nType == nUnitType) pRow = &row;
  if (!pRow) return false;
  const bool bCiv6 = nCivilization == 6;
  // The cast to eight bits loses nothing, as the largest reach in the rows is 42.
  m_nReach = static_cast<int8_t>(pRow->nReach);
  m_dFrontArmour = pRow->dFront;
  // Civilization 6 shares the rows and replaces single values: here type 5 gets rear armour 0.75
  // instead of 0.6.
  m_dRearArmour = (bCiv6 && nUnitType == 5) ? 0.75 : pRow->dRear;
  m_dFlankArmour = (bCiv6 && nUnitType == 4) ? 0.02 : pRow->dFlank;
  m_nAttack = pRow->nAttack;
  // For civilization 6 the attack of type 4 rises from 30 to 75, and that of type 7 falls from 75
  // to 65.
  if (bCiv6 && nUnitType == 4) m_nAttack = 75;
  if (bCiv6 && nUnitType == 7) m_nAttack = 65;
  m_nMissileDamage = pRow->nMissileDamage;
  m_nReloadFrames = pRow->nReloadFrames;
  m_nRange = pRow->nLaunch;
  m_nDefence = pRow->nDefence;
  m_dMorale = pRow->dMorale;
  m_dBaseSpeed = pRow->dBaseSpeed;
  m_dSpeedScale = pRow->dSpeedScale;
  m_nMaxStrength = pRow->nMaxStrength;
  return true;
}
