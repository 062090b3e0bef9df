#include "multiplayer/MultiBttlFrameData.h"

#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"

namespace {
constexpr const char* kFrameDataTempPrefix = "FD";
}  // namespace

CMultiBttlFrameData::~CMultiBttlFrameData() { m_Orders.Clear(true); }

bool CMultiBttlFrameData::Write(CFileStream& fs) {
  m_nVersion = 1;
  bool ok = fs.WriteInt(m_nVersion);
  ok = fs.WriteInt(m_nFrame) && ok;
  ok = fs.WriteInt(m_nRandomDrawCount) && ok;
  ok = m_Orders.Write(fs) && ok;
  for (int32_t v : {m_nTargetTicksBetweenFrames, m_nFrameProcessingTime, m_nHostValue1,
                    m_nSenderFrame, m_nHostValue2})
    ok = fs.WriteInt(v) && ok;
  return ok;
}

bool CMultiBttlFrameData::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1) {
    m_nVersion = 0;
    return false;
  }
  int32_t head[2] = {};
  int32_t tail[5] = {};
  COrderInfoList orders;
  const bool ok = fs.ReadValue(head) && orders.Read(fs) && fs.ReadValue(tail);
  if (!ok) {
    LogMessage(LOG_WARNING, "CMultiBttlFrameData::Read - the record is cut short or damaged\n");
    orders.Clear(true);
    return false;
  }
  m_nFrame = head[0];
  m_nRandomDrawCount = head[1];
  m_Orders.Clear(true);
  m_Orders.m_lstRecords.swap(orders.m_lstRecords);
  m_nTargetTicksBetweenFrames = tail[0];
  m_nFrameProcessingTime = tail[1];
  m_nHostValue1 = tail[2];
  m_nSenderFrame = tail[3];
  m_nHostValue2 = tail[4];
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

CMultiBttlFrameDataList::~CMultiBttlFrameDataList() { Clear(true); }

void CMultiBttlFrameDataList::Clear(bool bDeleteRecords) {
  ClearOwnedObjectList(m_lstRecords, bDeleteRecords);
}

CMultiBttlFrameData* CMultiBttlFrameDataList::FindByFrame(int32_t nFrame) const {
  for (CMultiBttlFrameData* p : m_lstRecords)
    if (p->m_nFrame == nFrame) return p;
  return nullptr;
}

bool CMultiBttlFrameDataList::Insert(CMultiBttlFrameData* pRecord) {
  if (!pRecord) return false;
  auto it = m_lstRecords.begin();
  for (; it != m_lstRecords.end(); ++it) {
    if ((*it)->m_nFrame == pRecord->m_nFrame) return false;
    if ((*it)->m_nFrame > pRecord->m_nFrame) break;
  }
  m_lstRecords.insert(it, pRecord);
  return true;
}

CMultiBttlFrameData* CMultiBttlFrameDataList::PopFront() {
  if (m_lstRecords.empty()) return nullptr;
  CMultiBttlFrameData* p = m_lstRecords.front();
  m_lstRecords.pop_front();
  return p;
}
