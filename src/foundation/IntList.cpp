/*
 * Keeps int32 values in a linked list and moves them to and from a file as version 1, a count and
 * the values. The buffer methods hand the whole list to temporary file helpers under one prefix.
 * Lookup by position or value walks the list from the front, so its cost grows with the length.
 */
#include "foundation/IntList.h"

#include <algorithm>

#include "foundation/FileStream.h"
#include "foundation/TempFileCopy.h"

CIntList& CIntList::operator=(const CIntList& other) {
  // Clearing the list first would lose the values if it were assigned to itself.
  if (this != &other) {
    RemoveAll();
    Append(other);
  }
  return *this;
}

int32_t CIntList::PopFront() {
  // A stored -1 gives the same answer, so test for emptiness where -1 can be a value.
  if (m_lstValues.empty()) return -1;
  int32_t v = m_lstValues.front();
  m_lstValues.pop_front();
  return v;
}

bool CIntList::GetAt(int nPosition, int32_t& nValue) const {
  if (nPosition <= 0 || nPosition > GetCount()) return false;
  auto it = m_lstValues.begin();
  std::advance(it, nPosition - 1);
  nValue = *it;
  return true;
}

bool CIntList::Contains(int32_t nValue) const {
  return std::find(m_lstValues.begin(), m_lstValues.end(), nValue) != m_lstValues.end();
}

void CIntList::Append(const CIntList& other) {
  for (int32_t v : other.m_lstValues) m_lstValues.push_back(v);
}

bool CIntList::Write(CFileStream& fs) {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (int32_t v : m_lstValues) fs.WriteInt(v);
  return true;
}

bool CIntList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  if (!fs.ReadInt(count) || count < 0) return false;
  // Never trust a count beyond the bytes the file still holds.
  if (static_cast<uint32_t>(count) > fs.GetRemaining() / 4) return false;
  // Values go behind those already in the list, and the ones read before a failure stay there.
  for (int32_t i = 0; i < count; ++i) {
    int32_t v = 0;
    if (!fs.ReadInt(v)) return false;
    m_lstValues.push_back(v);
  }
  return true;
}

int CIntList::GetSerializedSize() { return TempFile_GetSize(*this, "LIS"); }

void CIntList::CopyToBuffer(void* pBuffer, int nSize) {
  TempFile_SaveToBuffer(*this, "LIS", pBuffer, nSize);
}

bool CIntList::CopyFromBuffer(const void* pBuffer, int nSize) {
  return TempFile_LoadFromBuffer(*this, "LIS", pBuffer, nSize);
}
