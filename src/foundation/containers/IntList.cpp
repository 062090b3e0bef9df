/*
 * Implements lookup, editing and storage for a list of ints in insertion order. Write and Read
 * handle the version word themselves and leave the rest to the header's Transfer, so both
 * directions share one layout. The buffer copies and the size query pass the list to the
 * temporary-file helpers instead of laying out bytes a second time. Lookups that find nothing
 * answer -1, a value the list may also hold.
 */
#include "foundation/containers/IntList.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/io/TempFileCopy.h"
#include "foundation/math/RandStream.h"

namespace {
constexpr int32_t INT_LIST_RECORD_VERSION = 1;
}  // namespace

CIntList& CIntList::operator=(const CIntList& other) {
  // Without this test, assigning a list to itself would clear the source before Append could copy
  // it.
  if (this != &other) {
    RemoveAll();
    Append(other);
  }
  return *this;
}

int32_t CIntList::PopFront() {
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

int32_t CIntList::GetNextAfter(int32_t nValue) const {
  auto it = std::find(m_lstValues.begin(), m_lstValues.end(), nValue);
  if (it == m_lstValues.end() || ++it == m_lstValues.end()) return -1;
  return *it;
}

int32_t CIntList::GetRandom() const {
  if (m_lstValues.empty()) return -1;
  int index = RandomInt(0, GetCount() - 1, 0, __FILE__, __LINE__);
  auto it = m_lstValues.begin();
  std::advance(it, index);
  return *it;
}

// Marks which of the window's slots are taken and answers the first free one. With start 5 and
// values 5, 6, 9 the window is 5 to 7: slots 0 and 1 are taken, 9 falls in slot 4 and is ignored,
// so the answer is 7. If every slot is taken, i ends at count and the answer is the value just
// past the window.
int32_t CIntList::GetFirstUnusedValue(int32_t nStart) const {
  // Only the window start .. start + count - 1 matters: count values cannot fill more slots.
  const int64_t count = GetCount();
  std::vector<bool> free(static_cast<size_t>(count), true);
  for (int32_t v : m_lstValues) {
    // Subtracting in 64 bits keeps a value far from the start from wrapping into the window.
    const int64_t slot = static_cast<int64_t>(v) - nStart;
    if (slot >= 0 && slot < count) free[static_cast<size_t>(slot)] = false;
  }
  int64_t i = 0;
  while (i < count && !free[static_cast<size_t>(i)]) ++i;
  return static_cast<int32_t>(nStart + i);
}

void CIntList::Append(const CIntList& other) {
  // A copy first, so that appending a list to itself doubles it once.
  std::list<int32_t> copy = other.m_lstValues;
  m_lstValues.splice(m_lstValues.end(), copy);
}

bool CIntList::RemoveDuplicates() {
  std::set<int32_t> seen;
  bool removed = false;
  for (auto it = m_lstValues.begin(); it != m_lstValues.end();) {
    if (seen.insert(*it).second) {
      ++it;
    } else {
      // Erasing gives the next position, so the loop advances only when it keeps an element.
      it = m_lstValues.erase(it);
      removed = true;
    }
  }
  return removed;
}

bool CIntList::Write(CFileStream& fs) {
  fs.WriteInt(INT_LIST_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CIntList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != INT_LIST_RECORD_VERSION) return false;
  CRecordReader io(fs);
  // Reading straight into this list is fine because Transfer appends nothing unless all values
  // arrived.
  Transfer(io);
  return io.Ok();
}

int CIntList::GetSerializedSize() { return TempFile_GetSize(*this, "LIS"); }

void CIntList::CopyToBuffer(void* pBuffer, int nSize) {
  TempFile_SaveToBuffer(*this, "LIS", pBuffer, nSize);
}

bool CIntList::CopyFromBuffer(const void* pBuffer, int nSize) {
  return TempFile_LoadFromBuffer(*this, "LIS", pBuffer, nSize);
}

std::string CIntList::DescribeValue() const {
  std::string s;
  for (int32_t n : m_lstValues) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}
