#include "units/records/BattleEndConditions.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

void CBattleEndConditions::Assign(const CBattleEndConditions& other) {
  // Self-assignment stops here, so CopyFrom is not run with a list as its own source.
  if (this == &other) return;
  m_dwFlags = other.m_dwFlags;
  m_lstRecordedIDs = other.m_lstRecordedIDs;
  m_nFrameLimit = other.m_nFrameLimit;
  m_lstIDs = other.m_lstIDs;
  m_lstPoints.CopyFrom(other.m_lstPoints);
}

template <class Io>
void CBattleEndConditions::Transfer(Io& io, int32_t v) {
  io.Value(m_dwFlags, "flags");
  io.Value(m_nFrameLimit, "frame limit");
  io.Record(m_lstIDs, "ids");
  io.Record(m_lstPoints, "points");
  if (v >= BATTLE_END_CONDITIONS_V2_RECORDED_IDS) io.Record(m_lstRecordedIDs, "recorded ids");
}

bool CBattleEndConditions::Write(CFileStream& fs) {
  fs.WriteInt(BATTLE_END_CONDITIONS_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, BATTLE_END_CONDITIONS_RECORD_VERSION);
  return true;
}

bool CBattleEndConditions::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_ERROR, "CBattleEndConditions::Read - record cut short\n");
    return false;
  }
  if (version < BATTLE_END_CONDITIONS_OLDEST_RECORD_VERSION ||
      version > BATTLE_END_CONDITIONS_RECORD_VERSION) {
    // Whatever follows is not this record: reading on would hand its bytes to the owner's fields.
    LogMessage(LOG_ERROR, "CBattleEndConditions::Read - unknown version (%d)\n", version);
    return false;
  }
  // Read aside, so that a damaged record changes nothing; the lists read replace the lists held,
  // and a record without the recorded ids keeps those held.
  CBattleEndConditions read;
  if (version < BATTLE_END_CONDITIONS_V2_RECORDED_IDS) read.m_lstRecordedIDs = m_lstRecordedIDs;
  CRecordReader io(fs);
  read.Transfer(io, version);
  if (!io.Ok()) {
    LogMessage(LOG_ERROR, "CBattleEndConditions::Read - record damaged or cut short at the %s\n",
               io.Failed());
    return false;
  }
  Assign(read);
  return true;
}

void CBattleEndConditions::Describe(CRecordDigest& io) {
  Transfer(io, BATTLE_END_CONDITIONS_RECORD_VERSION);
}
