#include "units/UnitTypeData.h"

#include <string>

#include "foundation/io/FileStream.h"

namespace {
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

int CUnitTypeData::GetTableIndex(int nCivilization, int nUnitType) {
  const int column = GetColumn(nUnitType);
  if (column < 0 || nCivilization < 1 || nCivilization > UNIT_TYPE_TABLE_ROWS) return -1;
  return (nCivilization - 1) * UNIT_TYPE_TABLE_COLUMNS + column;
}

const CUnitTypeData* CUnitTypeData::FindForUnit(const CUnitTypeData* pTable, bool bLoaded,
                                                int nCivilization, int nUnitType) {
  if (!pTable || !bLoaded || (nCivilization != 6 && nCivilization != 9)) return nullptr;
  const int index = GetTableIndex(nCivilization, nUnitType);
  return index < 0 ? nullptr : &pTable[index];
}

bool CUnitTypeData::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != UNIT_TYPE_RECORD_VERSION) return false;
  CUnitTypeData in;
  std::string name;
  bool ok =
      fs.ReadInt(in.m_nID) && fs.ReadInt(in.m_nSubID) && fs.ReadString(name) &&
      fs.ReadValue(in.m_dFrontArmour) && fs.ReadValue(in.m_dRearArmour) &&
      fs.ReadValue(in.m_dFlankArmour) && fs.ReadValue(in.m_nReach) && fs.ReadInt(in.m_nAttack) &&
      fs.ReadInt(in.m_nMissileDamage) && fs.ReadInt(in.m_nDefence) && fs.ReadValue(in.m_dMorale) &&
      fs.ReadValue(in.m_dBaseSpeed) && fs.ReadValue(in.m_dSpeedScale) &&
      fs.ReadInt(in.m_nMaxStrength) && fs.ReadInt(in.m_nRange) && fs.ReadInt(in.m_nReloadFrames);
  if (!ok) return false;
  in.m_strName.AssignText(name.c_str());
  *this = in;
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
  return !fs.HasError();
}
