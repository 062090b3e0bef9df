// The army formation: per division slot its place, facing, division formation, initial
// behaviour, rank, unit types and standing manoeuvre, and the geometry of the slots for an army of
// any facing. The formation fields keep the names of the shared formation record; the army reads
// them as: stage = m_bCustom, base link = m_nLinkedFromID, kind bits = m_dwOrderTypes, situation
// bits = m_dwKindMask, ready ratio = m_fThresholdRatio, base direction (a 4-direction index) =
// m_nParam3, variant field = m_nParam4.
#pragma once

#include <cstdint>

#include "command/Formation.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

constexpr int ARMY_FORMATION_SLOTS = 12;
constexpr int32_t ARMY_FORMATION_RECORD_VERSION = 15;

class CArmyFormation : public CFormation {
 public:
  explicit CArmyFormation(int32_t nFormationID);

  bool Write(CFileStream& fs) override;
  // The formation part, then versions 11-15 of the slot part; fields an older version lacks keep
  // their values. False when either part is refused or cut short.
  bool Read(CFileStream& fs) override;

  uint8_t GetStage() const { return m_bCustom; }
  int32_t GetBaseLink() const { return m_nLinkedFromID; }
  uint32_t GetKindBits() const { return m_dwOrderTypes; }
  uint32_t GetSituationBits() const { return m_dwKindMask; }
  int32_t GetBaseDirection() const { return m_nParam3; }
  int32_t GetVariantField() const { return m_nParam4; }
  bool HasKindBits(uint32_t dwMask) const { return (m_dwOrderTypes & dwMask) != 0; }

  // A slot outside 0..11 changes nothing.
  void SetSlotPosition(int nSlot, const CPoint2i& pt);
  void SetSlotOrientation(int nSlot, const COrientation& facing);
  // The first slot whose rank byte equals the value, else -1.
  int FindSlotByCode(char cRank) const;
  // Offset of the slot from the army centre for an army of that facing: turned by (army facing -
  // base direction), then scaled (truncated). Irda widens ordinary formations by 1.6 first. A
  // slot outside 0..11 gives (0, 0).
  CPoint2i GetSlotPosition(int nSlot, const COrientation& armyFacing, float fScale) const;
  // Slot facing + army facing - base direction; heading 0 for a slot outside 0..11.
  COrientation GetSlotOrientation(int nSlot, const COrientation& armyFacing) const;
  // Whether every slot, placed about the centre, lies inside the rectangle grown by 3000.
  bool FitsInsideRect(const COrientation& armyFacing, float fScale, const CPoint2i& ptCentre,
                      const CRect2i& rc) const;
  // The formation header unless bSlotsOnly, then always the slots and the linked ids; never the
  // condition entries, the recorded facing and battlefield, or the source id.
  void Assign(const CArmyFormation& other, bool bSlotsOnly);
  // The ids the running variant reserves for battle types and special battles (-1: own id).
  bool IsBattleTypeFormation(int32_t nID = -1) const;
  bool IsSpecialFormation(int32_t nID = -1) const;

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
