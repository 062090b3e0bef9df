/*
 * Copies, stores and loads an army's end conditions. Read takes the fields in the order Write puts
 * them, so a change to one needs the same change in the other and a new version number.
 */
#include "units/records/BattleEndConditions.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

void CBattleEndConditions::Assign(const CBattleEndConditions& other) {
  // Self-assignment stops here, so CopyFrom is not run with a list as its own source.
  if (this == &other) return;
  m_dwFlags = other.m_dwFlags;
  m_lstRecordedIDs = other.m_lstRecordedIDs;
  m_nFrameLimit = other.m_nFrameLimit;
  m_lstIDs = other.m_lstIDs;
  m_lstPoints.CopyFrom(other.m_lstPoints);
}

bool CBattleEndConditions::Write(CFileStream& fs) {
  fs.WriteInt(BATTLE_END_CONDITIONS_RECORD_VERSION);
  fs.WriteValue(m_dwFlags);
  fs.WriteInt(m_nFrameLimit);
  m_lstIDs.Write(fs);
  m_lstPoints.Write(fs);
  m_lstRecordedIDs.Write(fs);
  return true;
}

bool CBattleEndConditions::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_ERROR, "CBattleEndConditions::Read - record cut short\n");
    return false;
  }
  if (version != 1 && version != 2) {
    // Whatever follows is not this record: reading on would hand its bytes to the owner's fields.
    LogMessage(LOG_ERROR, "CBattleEndConditions::Read - unknown version (%d)\n", version);
    return false;
  }
  // Everything is read into locals and assigned only after the last list has succeeded, so a
  // record cut short midway leaves the object as it was.
  uint32_t flags = 0;
  int32_t frameLimit = 0;
  CIntList ids;
  CPt2iList points;
  CIntList recorded;
  bool ok = fs.ReadValue(flags) && fs.ReadInt(frameLimit) && ids.Read(fs) && points.Read(fs);
  // Version 1 ends after the points; reading on would consume bytes of whatever follows.
  if (ok && version == 2) ok = recorded.Read(fs);
  if (!ok) {
    LogMessage(LOG_ERROR, "CBattleEndConditions::Read - record damaged or cut short\n");
    return false;
  }
  m_dwFlags = flags;
  m_nFrameLimit = frameLimit;
  m_lstIDs = ids;
  m_lstPoints.CopyFrom(points);
  if (version == 2) m_lstRecordedIDs = recorded;
  return true;
}
