#include "command/ArmyFormation.h"

#include <cstdio>

#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"

CArmyFormation::CArmyFormation(int32_t nFormationID) : CFormation(nFormationID) {
  m_bCustom = 0;
  m_bFlag2 = 0;
  m_fThresholdRatio = 1.0f;
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    // Side by side along x, alternating left and right of the centre in steps of 100.
    const int side = (i % 2) ? -1 : 1;
    m_aptSlotPos[i] = CPoint2i(side * ((i + 1) / 2) * 100, 0);
    m_aSlotDivFormationID[i] = 1;
    m_aSlotInitBehaviour[i] = 512;
    m_aSlotOrderCode[i] = 0;
    m_aSlotOrderValue[i] = -1;
    // Not set by the game; no unit types and rank 0 until edited or read.
    for (int32_t& t : m_aSlotUnitTypes[i]) t = -1;
    m_aSlotRank[i] = 0;
  }
  m_nFormationID = nFormationID;
  char name[FORMATION_NAME_SIZE];
  std::snprintf(name, sizeof name, "Formation %d", nFormationID);
  SetName(name);
}

bool CArmyFormation::Write(CFileStream& fs) {
  CFormation::Write(fs);
  fs.WriteInt(ARMY_FORMATION_RECORD_VERSION);
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    m_aptSlotPos[i].Write(fs);
    m_aSlotOrientation[i].Write(fs);
    fs.WriteInt(m_aSlotDivFormationID[i]);
    fs.WriteInt(m_aSlotInitBehaviour[i]);
    fs.WriteValue(m_aSlotRank[i]);
    for (int32_t t : m_aSlotUnitTypes[i]) fs.WriteInt(t);
  }
  fs.WriteInt(m_nSourceFormationID);
  m_RecordedOrientation.Write(fs);
  fs.WriteInt(m_nRecordedBattlefield);
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    fs.WriteInt(m_aSlotOrderCode[i]);
    fs.WriteInt(m_aSlotOrderValue[i]);
  }
  return true;
}

bool CArmyFormation::Read(CFileStream& fs) {
  if (!CFormation::Read(fs)) return false;
  int32_t version = 0;
  if (!fs.ReadInt(version) || version < 11 || version > ARMY_FORMATION_RECORD_VERSION) return false;
  // Read into a copy of the slot part, so that a record cut short changes nothing.
  struct SSlot {
    CPoint2i pos;
    COrientation facing;
    int32_t divFormation = 0;
    int32_t behaviour = 0;
    uint8_t rank = 0;
    int32_t unitTypes[4] = {};
    int32_t orderCode = 0;
    int32_t orderValue = 0;
  } slots[ARMY_FORMATION_SLOTS];
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    SSlot& s = slots[i];
    if (!s.pos.Read(fs) || !CMD_ReadOrientation(fs, s.facing) || !fs.ReadInt(s.divFormation) ||
        !fs.ReadInt(s.behaviour) || !fs.ReadValue(s.rank) ||
        !fs.Read(s.unitTypes, sizeof s.unitTypes))
      return false;
    s.orderCode = m_aSlotOrderCode[i];
    s.orderValue = m_aSlotOrderValue[i];
  }
  int32_t source = 0;
  if (!fs.ReadInt(source)) return false;
  COrientation recorded = m_RecordedOrientation;
  int32_t battlefield = m_nRecordedBattlefield;
  if (version >= 12 && !CMD_ReadOrientation(fs, recorded)) return false;
  if (version >= 13 && !fs.ReadInt(battlefield)) return false;
  if (version == 14) {
    for (SSlot& s : slots)
      if (!fs.ReadInt(s.orderCode)) return false;
  } else if (version == 15) {
    for (SSlot& s : slots)
      if (!fs.ReadInt(s.orderCode) || !fs.ReadInt(s.orderValue)) return false;
  }
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    const SSlot& s = slots[i];
    m_aptSlotPos[i] = s.pos;
    m_aSlotOrientation[i] = s.facing;
    m_aSlotDivFormationID[i] = s.divFormation;
    m_aSlotInitBehaviour[i] = s.behaviour;
    m_aSlotRank[i] = s.rank;
    for (int k = 0; k < 4; ++k) m_aSlotUnitTypes[i][k] = s.unitTypes[k];
    m_aSlotOrderCode[i] = s.orderCode;
    m_aSlotOrderValue[i] = s.orderValue;
  }
  m_nSourceFormationID = source;
  m_RecordedOrientation = recorded;
  m_nRecordedBattlefield = battlefield;
  return true;
}
