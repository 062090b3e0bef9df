/*
 * Lays out the unit slots of a battalion, turns and scales them for a heading, and stores them in
 * a versioned record. The extents are computed once in the constructor and afterwards come from
 * the record, so code that moves slots must refresh them through ComputeExtent.
 */
#include "command/BattFormation.h"

#include <cstdio>

#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"

CBattFormation::CBattFormation(int32_t nFormationID) : CFormation(nFormationID) {
  m_aSlotOffsets[0] = CPoint2i(0, -30);
  // Slot 1 stands at (0, 30), slot 2 at (30, 30), slot 3 at (-30, 30), and so on out to slot 19 at
  // (-270, 30). The width is therefore 270 + 270 + 10 = 550 and the depth 30 + 30 + 10 = 70.
  for (int i = 1; i < BATT_FORMATION_SLOTS; ++i) {
    const int side = (i % 2) ? -1 : 1;
    m_aSlotOffsets[i] = CPoint2i(side * (i / 2) * 30, 30);
  }
  m_nDepth = ComputeExtent(true);
  m_nWidth = ComputeExtent(false);
  m_nFormationID = nFormationID;
  char name[FORMATION_NAME_SIZE];
  std::snprintf(name, sizeof name, "Formation %d", nFormationID);
  SetName(name);
}

int32_t CBattFormation::ComputeExtent(bool bAlongY) const {
  int32_t largest = -1;
  int32_t smallest = 1000000;
  for (const CPoint2i& pt : m_aSlotOffsets) {
    const int32_t v = bAlongY ? pt.m_nY : pt.m_nX;
    if (v > largest) largest = v;
    if (v < smallest) smallest = v;
  }
  return largest - smallest + 10;
}

CPoint2i CBattFormation::GetSlotOffset(int nSlot, const COrientation& heading, float fScale) const {
  if (nSlot < 0 || nSlot >= BATT_FORMATION_SLOTS) return CPoint2i(0, 0);
  CPoint2i pt = m_aSlotOffsets[nSlot];
  // The factor is pi / 180, turning degrees into radians.
  pt.Rotate(static_cast<double>(heading.GetHeading()) * 0.017453292519943295, false);
  return pt * fScale;
}

COrientation CBattFormation::GetSlotHeading(int nSlot, const COrientation& heading) const {
  if (nSlot < 0 || nSlot >= BATT_FORMATION_SLOTS) return heading;
  return heading + m_aSlotHeadings[nSlot];
}

bool CBattFormation::Write(CFileStream& fs) {
  CFormation::Write(fs);
  fs.WriteInt(BATT_FORMATION_RECORD_VERSION);
  for (int i = 0; i < BATT_FORMATION_SLOTS; ++i) {
    m_aSlotOffsets[i].Write(fs);
    m_aSlotHeadings[i].Write(fs);
  }
  // Width goes before depth, and Read relies on that order.
  fs.WriteInt(m_nWidth);
  fs.WriteInt(m_nDepth);
  return true;
}

bool CBattFormation::Read(CFileStream& fs) {
  // A formation part that was refused leaves the stream inside it: what follows is not slots.
  if (!CFormation::Read(fs)) return false;
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != BATT_FORMATION_RECORD_VERSION) return false;
  // Slots are read into locals first, so a record cut short leaves the old slots and extents in
  // place, though the formation part has already been read.
  CPoint2i offsets[BATT_FORMATION_SLOTS];
  COrientation headings[BATT_FORMATION_SLOTS];
  for (int i = 0; i < BATT_FORMATION_SLOTS; ++i)
    if (!offsets[i].Read(fs) || !CMD_ReadOrientation(fs, headings[i])) return false;
  int32_t width = 0;
  int32_t depth = 0;
  if (!fs.ReadInt(width) || !fs.ReadInt(depth)) return false;
  for (int i = 0; i < BATT_FORMATION_SLOTS; ++i) {
    m_aSlotOffsets[i] = offsets[i];
    m_aSlotHeadings[i] = headings[i];
  }
  m_nWidth = width;
  m_nDepth = depth;
  return true;
}
