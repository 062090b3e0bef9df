/*
 * Saves, loads and copies the conditions that end a battle. Write produces version 2 records; Read
 * also takes version 1, which lacks the recorded ids.
 */
#include "units/BattleEndConditions.h"

#include "foundation/FileStream.h"
#include "foundation/Log.h"

bool CBattleEndConditions::Write(CFileStream& fs) {
  bool ok = fs.WriteInt(2);
  // The write stands before "&& ok" so that later fields are still attempted after a failure.
  ok = fs.WriteValue(m_dwFlags) && ok;
  ok = fs.WriteInt(m_nFrameLimit) && ok;
  ok = m_lstIDs.Write(fs) && ok;
  ok = m_lstPoints.Write(fs) && ok;
  ok = m_lstRecordedIDs.Write(fs) && ok;
  return ok;
}

bool CBattleEndConditions::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(75, "CBattleEndConditions::Read - the record is cut short\n");
    return false;
  }
  if (version != 1 && version != 2) return true;
  // Everything is read into locals first, so a damaged record leaves the object unchanged.
  CIntList ids;
  CPt2iList points;
  CIntList recorded;
  uint32_t flags = 0;
  int32_t limit = 0;
  // The order must match Write, and reading stops at the first failure.
  const bool ok = fs.ReadValue(flags) && fs.ReadInt(limit) && ids.Read(fs) && points.Read(fs) &&
                  (version == 1 || recorded.Read(fs));
  if (!ok) {
    LogMessage(75, "CBattleEndConditions::Read - the record of version %d is cut short or damaged\n", version);
    return false;
  }
  m_dwFlags = flags;
  m_nFrameLimit = limit;
  m_lstIDs = ids;
  m_lstPoints.CopyFrom(points);
  // A version 1 record leaves the present recorded ids in place.
  if (version == 2) m_lstRecordedIDs = recorded;
  return true;
}

void CBattleEndConditions::Assign(const CBattleEndConditions& other) {
  m_dwFlags = other.m_dwFlags;
  m_lstRecordedIDs = other.m_lstRecordedIDs;
  m_nFrameLimit = other.m_nFrameLimit;
  m_lstIDs = other.m_lstIDs;
  m_lstPoints.CopyFrom(other.m_lstPoints);
}
