#include "nations/HistoryList.h"

#include "foundation/io/FileStream.h"
#include "nations/HistoryRecord.h"

void CHistoryList::Clear(bool bDelete) {
  if (bDelete)
    for (CHistoryRecord*& p : m_lstRecords) {
      delete p;
      p = nullptr;
    }
  m_lstRecords.clear();
  m_lstIDs.clear();
}

void CHistoryList::Write(CFileStream& fs, bool bIdsOnly) {
  fs.WriteInt(1);
  if (bIdsOnly && m_lstRecords.empty()) {
    // Not linked yet: the ids read are what the list holds.
    fs.WriteInt(static_cast<int32_t>(m_lstIDs.size()));
    for (int32_t nID : m_lstIDs) fs.WriteInt(nID);
    return;
  }
  fs.WriteInt(static_cast<int32_t>(m_lstRecords.size()));
  for (CHistoryRecord* p : m_lstRecords) {
    if (bIdsOnly)
      fs.WriteInt(p ? p->m_nID : -1);
    else if (p)
      p->Write(fs);
    else
      CHistoryRecord().Write(fs);
  }
}

bool CHistoryList::Read(CFileStream& fs, bool bIdsOnly) {
  int32_t nVersion = 0;
  int32_t nCount = 0;
  if (!fs.ReadInt(nVersion) || nVersion != 1) return false;
  if (!fs.ReadInt(nCount) || nCount < 0) return false;
  // Every entry takes at least four bytes: a count beyond what is left cannot be true.
  if (static_cast<uint32_t>(nCount) > fs.GetRemaining() / 4) return false;
  if (bIdsOnly) {
    std::list<int32_t> ids;
    for (int32_t i = 0; i < nCount; ++i) {
      int32_t nID = 0;
      if (!fs.ReadInt(nID)) return false;
      ids.push_back(nID);
    }
    m_lstIDs.splice(m_lstIDs.end(), ids);
    return true;
  }
  std::list<CHistoryRecord*> read;
  for (int32_t i = 0; i < nCount; ++i) {
    auto* p = new CHistoryRecord();
    read.push_back(p);
    if (!p->Read(fs)) {
      for (CHistoryRecord* q : read) delete q;
      return false;
    }
  }
  m_lstRecords.splice(m_lstRecords.end(), read);
  return true;
}
