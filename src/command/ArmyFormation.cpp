/*
 * Keeps an army formation as a fixed set of slots, each with a position, facing, division
 * formation, behaviour, rank, unit types and order, and saves and loads it as a versioned record.
 * Slot positions and facings are stored relative to the formation's base direction;
 * GetSlotPosition and GetSlotOrientation turn them to the army's heading, and FitsInsideRect tests
 * the turned positions against a map area. Which formation ids count as battle-type or special
 * depends on the game variant, and that answer also changes the slot spacing in one variant.
 */
#include "command/ArmyFormation.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"
#include "shell/GameFlags.h"

CArmyFormation::CArmyFormation(int32_t nFormationID) : CFormation(nFormationID) {
  m_bCustom = 0;
  m_bFlag2 = 0;
  m_fThresholdRatio = 1.0f;
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    // Side by side along x, alternating left and right of the centre in steps of 100.
    const int side = (i % 2) ? -1 : 1;
    // The integer division pairs the slots: 0 stands at x = 0, 1 at -100, 2 at 100, 3 at -200 and
    // 4 at 200.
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

// The order of the fields is the file format and must match Read. The order codes and values come
// after the recorded battlefield, not beside their slots, because Read takes them last and only
// from records of version 14 or 15.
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

// Accepts versions from 11 up to the current one. The base part is read straight into the object
// first; the fields of this class are assigned only after the last read has succeeded.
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
    // Start from the values the object already has, since records before version 14 hold no orders
    // and version 14 holds codes without values. What the record lacks therefore stays unchanged.
    s.orderCode = m_aSlotOrderCode[i];
    s.orderValue = m_aSlotOrderValue[i];
  }
  int32_t source = 0;
  if (!fs.ReadInt(source)) return false;
  COrientation recorded = m_RecordedOrientation;
  int32_t battlefield = m_nRecordedBattlefield;
  // Version 11 ends after the source id, 12 adds the recorded orientation and 13 the battlefield;
  // a field not in the record keeps its present value.
  if (version >= 12 && !CMD_ReadOrientation(fs, recorded)) return false;
  if (version >= 13 && !fs.ReadInt(battlefield)) return false;
  // The layouts differ: version 14 has one integer per slot, version 15 a code and value pair.
  // Both tests are for equality, so a further version number needs a branch of its own.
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

void CArmyFormation::SetSlotPosition(int nSlot, const CPoint2i& pt) {
  // The cast turns a negative slot into a huge number, so one comparison rejects both ends and the
  // call does nothing.
  if (static_cast<unsigned>(nSlot) < ARMY_FORMATION_SLOTS) m_aptSlotPos[nSlot] = pt;
}

void CArmyFormation::SetSlotOrientation(int nSlot, const COrientation& facing) {
  if (static_cast<unsigned>(nSlot) < ARMY_FORMATION_SLOTS) m_aSlotOrientation[nSlot] = facing;
}

// Returns the lowest matching slot, or -1. Slots start with rank 0, so a search for 0 finds the
// first one without a rank.
int CArmyFormation::FindSlotByCode(char cRank) const {
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i)
    if (static_cast<char>(m_aSlotRank[i]) == cRank) return i;
  return -1;
}

CPoint2i CArmyFormation::GetSlotPosition(int nSlot, const COrientation& armyFacing,
                                         float fScale) const {
  if (static_cast<unsigned>(nSlot) >= ARMY_FORMATION_SLOTS) return CPoint2i(0, 0);
  CPoint2i pt = m_aptSlotPos[nSlot];
  // Widens the formation along its own x axis, so it has to come before the rotation: x = 100
  // becomes 160, with fractions cut off. The argument -1 asks about this formation's own id.
  if (GAME_IsIrda() && !IsBattleTypeFormation(-1) && !IsSpecialFormation(-1))
    pt.m_nX = static_cast<int32_t>(pt.m_nX * 1.6);
  // The base direction counts quarter turns. An army heading of 180 with base direction 1 turns
  // the slot by 180 - 90 = 90 degrees, converted to radians below.
  const double dDegrees = static_cast<double>(armyFacing.GetHeading()) -
                          static_cast<double>(GetBaseDirection()) * 90.0;
  pt.Rotate(dDegrees * 0.017453292519943295, false);
  return pt * fScale;
}

COrientation CArmyFormation::GetSlotOrientation(int nSlot, const COrientation& armyFacing) const {
  COrientation facing;
  if (static_cast<unsigned>(nSlot) >= ARMY_FORMATION_SLOTS) return facing;
  // A slot facing of 10 in an army heading 180 with base direction 1 gives 10 + 180 - 90 = 100.
  facing.SetHeading(m_aSlotOrientation[nSlot].GetHeading() + armyFacing.GetHeading() -
                    static_cast<float>(GetBaseDirection()) * 90.0f);
  return facing;
}

// Tests only the slots' centre points, against the rectangle grown by 3000; a single slot outside
// makes the whole formation fail.
bool CArmyFormation::FitsInsideRect(const COrientation& armyFacing, float fScale,
                                    const CPoint2i& ptCentre, const CRect2i& rc) const {
  CRect2i grown = rc;
  grown.Inflate(3000, 3000);
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i)
    if (!grown.Contains(GetSlotPosition(i, armyFacing, fScale) + ptCentre)) return false;
  return true;
}

// With bSlotsOnly the id, name and other general settings stay, but the linked ids are still
// copied along with the slots. The source formation id, recorded orientation and recorded
// battlefield are copied in neither mode.
void CArmyFormation::Assign(const CArmyFormation& o, bool bSlotsOnly) {
  if (this == &o) return;
  if (!bSlotsOnly) {
    m_dwOrderTypes = o.m_dwOrderTypes;
    m_dwKindMask = o.m_dwKindMask;
    m_nFormationID = o.m_nFormationID;
    SetName(o.m_szName);
    m_nParam1 = o.m_nParam1;
    m_nParam2 = o.m_nParam2;
    m_fThresholdRatio = o.m_fThresholdRatio;
    m_bCustom = o.m_bCustom;
    m_nParam4 = o.m_nParam4;
    m_nLinkedFromID = o.m_nLinkedFromID;
    m_aTuningA = o.m_aTuningA;
    m_aTuningB = o.m_aTuningB;
    m_bFlag2 = o.m_bFlag2;
    m_nParam3 = o.m_nParam3;
  }
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    m_aSlotDivFormationID[i] = o.m_aSlotDivFormationID[i];
    m_aSlotInitBehaviour[i] = o.m_aSlotInitBehaviour[i];
    m_aSlotOrderCode[i] = o.m_aSlotOrderCode[i];
    m_aSlotRank[i] = o.m_aSlotRank[i];
    m_aSlotOrientation[i] = o.m_aSlotOrientation[i];
    m_aptSlotPos[i] = o.m_aptSlotPos[i];
    m_aSlotOrderValue[i] = o.m_aSlotOrderValue[i];
    for (int k = 0; k < 4; ++k) m_aSlotUnitTypes[i][k] = o.m_aSlotUnitTypes[i][k];
  }
  m_lstLinkedIDs = o.m_lstLinkedIDs;
}

namespace {
// Both ends of a range count, so a single id is written as a pair of equal numbers.
bool ArmyFormationIdInRanges(int32_t id, std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  for (const auto& r : ranges)
    if (id >= r.first && id <= r.second) return true;
  return false;
}
}  // namespace

// An nID of -1 stands for this formation's own id. The -1 range for Irda therefore matches only
// when m_nFormationID is itself -1.
bool CArmyFormation::IsBattleTypeFormation(int32_t nID) const {
  const int32_t id = nID == -1 ? m_nFormationID : nID;
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
      return ArmyFormationIdInRanges(id, {{2, 3}, {13, 15}, {17, 17}, {26, 26}, {31, 31}, {35, 54}, {57, 57}});
    case EGameVariant::Brask:
      return ArmyFormationIdInRanges(id, {{24, 39}, {73, 93}});
    case EGameVariant::Ozul:
      return ArmyFormationIdInRanges(id, {{24, 39}});
    case EGameVariant::Ulvo:
      return ArmyFormationIdInRanges(id, {{2, 3}, {13, 15}, {17, 17}, {26, 26}, {31, 31}});
    case EGameVariant::Irda:
      return ArmyFormationIdInRanges(id, {{-1, -1}, {38, 42}, {44, 49}});
  }
  return false;
}

// Not the opposite of IsBattleTypeFormation: for Ozul, id 27 lies in 24 to 39 there and in 27 to
// 28 here, so both answer true.
bool CArmyFormation::IsSpecialFormation(int32_t nID) const {
  const int32_t id = nID == -1 ? m_nFormationID : nID;
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      return ArmyFormationIdInRanges(id, {{40, 42}});
    case EGameVariant::Irda:
      return ArmyFormationIdInRanges(id, {{43, 43}, {133, 134}});
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
    case EGameVariant::Ulvo:
      return ArmyFormationIdInRanges(id, {{16, 16}, {27, 28}, {32, 34}});
  }
  return false;
}
