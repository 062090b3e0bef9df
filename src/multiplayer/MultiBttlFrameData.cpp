/*
 * Stores and loads one frame's orders and keeps such records sorted by frame. Transfer lists the
 * items once and serves both directions, so Write and Read cannot drift apart in order. The buffer
 * functions go through a temporary file in the same format. The list relies on its ascending order
 * both to find duplicates and to hand out the lowest frame first, so records should enter it
 * through Insert.
 */
#include "multiplayer/MultiBttlFrameData.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/io/TempFileCopy.h"

namespace {
constexpr const char* kFrameDataTempPrefix = "FD";
constexpr int32_t kFrameDataVersion = 1;
}  // namespace

// The order of these calls is the file format; a change here needs a new version number. The names
// serve to report where a read failed.
template <class Io>
void CMultiBttlFrameData::Transfer(Io& io) {
  io.Value(m_nFrame, "frame");
  io.Value(m_nRandomDrawCount, "random draws");
  io.Record(m_Orders, "orders");
  io.Value(m_nTargetTicksBetweenFrames, "target ticks");
  io.Value(m_nFrameProcessingTime, "frame time");
  io.Value(m_nHostValue1, "host value 1");
  io.Value(m_nSenderFrame, "sender frame");
  io.Value(m_nHostValue2, "host value 2");
}

bool CMultiBttlFrameData::Write(CFileStream& fs) {
  m_nVersion = kFrameDataVersion;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return !fs.HasError();
}

bool CMultiBttlFrameData::Read(CFileStream& fs) {
  int32_t version = 0;
  // The version is read directly and not through Transfer, so a record of another version is
  // refused before its items are interpreted.
  if (!fs.ReadInt(version)) return false;
  if (version != kFrameDataVersion) {
    m_nVersion = 0;
    return false;
  }
  // Read into a record of its own, so that one cut short changes nothing here.
  CMultiBttlFrameData in;
  CRecordReader io(fs);
  in.Transfer(io);
  if (!io.Ok()) {
    LogMessage(LOG_WARNING,
               "CMultiBttlFrameData::Read - the record is cut short or damaged at %s\n",
               io.Failed());
    return false;
  }
  m_nFrame = in.m_nFrame;
  m_nRandomDrawCount = in.m_nRandomDrawCount;
  m_Orders.Clear();
  // The orders change owner instead of being copied, after the old ones are cleared; the local
  // record's end then does not delete them.
  m_Orders.TakeAll(in.m_Orders);
  m_nTargetTicksBetweenFrames = in.m_nTargetTicksBetweenFrames;
  m_nFrameProcessingTime = in.m_nFrameProcessingTime;
  m_nHostValue1 = in.m_nHostValue1;
  m_nSenderFrame = in.m_nSenderFrame;
  m_nHostValue2 = in.m_nHostValue2;
  m_nVersion = version;
  return true;
}

int CMultiBttlFrameData::GetSerializedSize() {
  return TempFile_GetSize(*this, kFrameDataTempPrefix);
}

void CMultiBttlFrameData::SaveToBuffer(void* pBuffer, int nBytes) {
  TempFile_SaveToBuffer(*this, kFrameDataTempPrefix, pBuffer, nBytes);
}

bool CMultiBttlFrameData::LoadFromBuffer(const void* pBuffer, int nBytes) {
  return TempFile_LoadFromBuffer(*this, kFrameDataTempPrefix, pBuffer, nBytes);
}

CMultiBttlFrameData* CMultiBttlFrameDataList::FindByFrame(int32_t nFrame) const {
  for (CMultiBttlFrameData* p : m_lstRecords)
    if (p->m_nFrame == nFrame) return p;
  return nullptr;
}

// Walks to the first record with a higher frame and inserts before it: with 3, 5 and 8 listed, 6
// goes before 8. An equal frame would be met before a higher one, so the walk also finds
// duplicates. Past the end it appends.
bool CMultiBttlFrameDataList::Insert(std::unique_ptr<CMultiBttlFrameData>& pRecord) {
  if (!pRecord) return false;
  auto it = m_lstRecords.begin();
  for (; it != m_lstRecords.end(); ++it) {
    if ((*it)->m_nFrame == pRecord->m_nFrame) return false;
    if ((*it)->m_nFrame > pRecord->m_nFrame) break;
  }
  m_lstRecords.insert(it, std::move(pRecord));
  return true;
}

void CMultiBttlFrameDataList::EraseFrame(int32_t nFrame) {
  for (auto it = m_lstRecords.begin(); it != m_lstRecords.end();) {
    if ((*it)->m_nFrame == nFrame)
      it = m_lstRecords.erase(it);
    else
      ++it;
  }
}
