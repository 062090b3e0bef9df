/*
 * Keeps lobby player records as plain pointers in a list and turns the whole list into bytes and
 * back. The buffer methods go through the TempFile helpers, with this object as the thing to be
 * stored or loaded. Reading builds the new records apart from the list and hands them over
 * together.
 */
#include "multiplayer/records/MultiPlayerInfoList.h"

#include <memory>
#include <vector>

#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"
#include "multiplayer/records/MultiPlayerInfo.h"

namespace {
constexpr const char* kPlayerListTempPrefix = "LIS";
// The shortest player record: version 1.
constexpr uint32_t kMinRecordBytes = 33;
}  // namespace

CMultiPlayerInfoList::~CMultiPlayerInfoList() { Clear(true); }

void CMultiPlayerInfoList::Clear(bool bDeleteRecords) {
  ClearOwnedObjectList(m_lstRecords, bDeleteRecords);
}

bool CMultiPlayerInfoList::Write(CFileStream& fs) {
  m_nVersion = 1;
  bool ok = fs.WriteInt(m_nVersion);
  ok = fs.WriteInt(GetCount()) && ok;
  for (CMultiPlayerInfo* p : m_lstRecords) ok = p->Write(fs) && ok;
  return ok;
}

bool CMultiPlayerInfoList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1) {
    m_nVersion = 0;
    return false;
  }
  int32_t count = 0;
  // Checked before the reserve below, so that a false count cannot demand a huge allocation. A
  // count of 3 needs at least 99 bytes left; the 64-bit product keeps a large count from wrapping
  // round to a small one.
  if (!fs.ReadInt(count) || count < 0 ||
      static_cast<uint64_t>(count) * kMinRecordBytes > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CMultiPlayerInfoList::Read - a count of %d does not fit the record\n",
               count);
    return false;
  }
  // The unique pointers free the records read so far when a later one fails.
  std::vector<std::unique_ptr<CMultiPlayerInfo>> read;
  read.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<CMultiPlayerInfo>();
    // A record of an unknown version has no known length: what follows it cannot be found.
    if (!p->Read(fs)) {
      LogMessage(LOG_WARNING, "CMultiPlayerInfoList::Read - player %d cannot be read\n", i);
      return false;
    }
    read.push_back(std::move(p));
  }
  for (auto& p : read) m_lstRecords.push_back(p.release());
  m_nVersion = version;
  return true;
}

// Equal slots keep their order of arrival: a second record of slot 3 put into 1, 3, 5 lands
// between 3 and 5. The result is sorted only if the list was sorted before.
void CMultiPlayerInfoList::InsertBySlot(CMultiPlayerInfo* pRecord) {
  if (!pRecord) return;
  auto it = m_lstRecords.begin();
  while (it != m_lstRecords.end() && (*it)->m_nSlot <= pRecord->m_nSlot) ++it;
  m_lstRecords.insert(it, pRecord);
}

void CMultiPlayerInfoList::AppendAll(const CMultiPlayerInfoList& other) {
  if (&other == this) {
    // A list may not be given its own range to insert, so the pointers are copied first: A, B
    // becomes A, B, A, B.
    const auto copy = m_lstRecords;
    m_lstRecords.insert(m_lstRecords.end(), copy.begin(), copy.end());
    return;
  }
  m_lstRecords.insert(m_lstRecords.end(), other.m_lstRecords.begin(), other.m_lstRecords.end());
}

int CMultiPlayerInfoList::GetSerializedSize() { return TempFile_GetSize(*this, kPlayerListTempPrefix); }

void CMultiPlayerInfoList::SaveToBuffer(void* pBuffer, int nBytes) {
  TempFile_SaveToBuffer(*this, kPlayerListTempPrefix, pBuffer, nBytes);
}

bool CMultiPlayerInfoList::LoadFromBuffer(const void* pBuffer, int nBytes) {
  return TempFile_LoadFromBuffer(*this, kPlayerListTempPrefix, pBuffer, nBytes);
}
