// The army formation as a record of the formation files: per division slot its place, facing,
// division formation, initial behaviour, rank, unit types and standing manoeuvre. The army's
// placement and plan logic over these fields belongs to the army.
#pragma once

#include <cstdint>

#include "command/Formation.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

constexpr int ARMY_FORMATION_SLOTS = 12;
constexpr int32_t ARMY_FORMATION_RECORD_VERSION = 15;

class CArmyFormation : public CFormation {
 public:
  explicit CArmyFormation(int32_t nFormationID);

  bool Write(CFileStream& fs) override;
  // The formation part, then versions 11-15 of the slot part; fields an older version lacks keep
  // their values. False when either part is refused or cut short.
  bool Read(CFileStream& fs) override;

  int32_t m_aSlotUnitTypes[ARMY_FORMATION_SLOTS][4];
  uint8_t m_aSlotRank[ARMY_FORMATION_SLOTS];
  COrientation m_RecordedOrientation;
  int32_t m_nSourceFormationID = -1;
  CPoint2i m_aptSlotPos[ARMY_FORMATION_SLOTS];
  COrientation m_aSlotOrientation[ARMY_FORMATION_SLOTS];
  int32_t m_aSlotDivFormationID[ARMY_FORMATION_SLOTS];
  int32_t m_aSlotInitBehaviour[ARMY_FORMATION_SLOTS];
  int32_t m_aSlotOrderCode[ARMY_FORMATION_SLOTS];
  int32_t m_nRecordedBattlefield = -1;
  int32_t m_aSlotOrderValue[ARMY_FORMATION_SLOTS];
};
