/*
 * Places the battalions of a division: each slot has an offset, a heading and a battalion
 * formation ID, all relative to the division. Callers pass the division's heading to get the
 * turned offset or the summed heading; a slot number out of range gives no offset and the
 * unchanged heading. Write and Read must keep the same slot order.
 */
#include "command/DivFormation.h"

#include <cstdio>

#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

CDivFormation::CDivFormation(int32_t nFormationID) : CFormation(nFormationID) {
  for (int k = 0; k < DIV_FORMATION_SLOTS; ++k) {
    const int side = (k % 2) ? -1 : 1;
    // Slots alternate around the centre: 0, -100, 100, -200, 200 and so on.
    m_aSlotOffsets[k] = CPoint2i(side * ((k + 1) / 2) * 100, 0);
    m_anBattFormationIDs[k] = 1;
  }
  m_nFormationID = nFormationID;
  char name[FORMATION_NAME_SIZE];
  std::snprintf(name, sizeof name, "Formation %d", nFormationID);
  SetName(name);
}

CPoint2i CDivFormation::GetSlotOffset(int nSlot, const COrientation& heading, float fScale) const {
  if (nSlot < 0 || nSlot >= DIV_FORMATION_SLOTS) return CPoint2i(0, 0);
  // Only formation 5 can be stretched; the others ignore the caller's scale.
  if (m_nFormationID != 5) fScale = 1.0f;
  CPoint2i pt = m_aSlotOffsets[nSlot];
  // The factor turns degrees into radians: 90 becomes about 1.571.
  pt.Rotate(static_cast<double>(heading.GetHeading()) * 0.017453292519943295, false);
  return pt * fScale;
}

COrientation CDivFormation::GetSlotHeading(int nSlot, const COrientation& heading) const {
  if (nSlot < 0 || nSlot >= DIV_FORMATION_SLOTS) return heading;
  return m_aSlotHeadings[nSlot] + heading;
}

bool CDivFormation::Write(CFileStream& fs) {
  CFormation::Write(fs);
  fs.WriteInt(DIV_FORMATION_RECORD_VERSION);
  for (int k = 0; k < DIV_FORMATION_SLOTS; ++k) {
    m_aSlotOffsets[k].Write(fs);
    m_aSlotHeadings[k].Write(fs);
    fs.WriteInt(m_anBattFormationIDs[k]);
  }
  return true;
}

bool CDivFormation::Read(CFileStream& fs) {
  if (!CFormation::Read(fs)) return false;
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != DIV_FORMATION_RECORD_VERSION) {
    LogMessage(LOG_WARNING, "Unknown div formation format used\n");
    return false;
  }
  // Slots are read into local arrays first, so a record cut short leaves the current slots
  // unchanged.
  CPoint2i offsets[DIV_FORMATION_SLOTS];
  COrientation headings[DIV_FORMATION_SLOTS];
  int32_t ids[DIV_FORMATION_SLOTS] = {};
  for (int k = 0; k < DIV_FORMATION_SLOTS; ++k) {
    if (!offsets[k].Read(fs) || !CMD_ReadOrientation(fs, headings[k]) || !fs.ReadInt(ids[k])) {
      LogMessage(LOG_WARNING, "CDivFormation::Read - slots of formation %d cut short\n",
                 m_nFormationID);
      return false;
    }
  }
  for (int k = 0; k < DIV_FORMATION_SLOTS; ++k) {
    m_aSlotOffsets[k] = offsets[k];
    m_aSlotHeadings[k] = headings[k];
    m_anBattFormationIDs[k] = ids[k];
  }
  return true;
}
