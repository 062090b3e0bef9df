#include "command/OrderInfoList.h"

#include <algorithm>
#include <vector>

#include "command/OrderInfo.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
constexpr int32_t kOrderInfoListVersion = 1;
// The smallest record: its 16-byte head and a version-1 order (version, heading record, type,
// flag, formation id, target point).
constexpr uint32_t kMinOrderInfoBytes = 16 + 4 + 8 + 4 + 1 + 4 + 8;

bool Precedes(const COrderInfo& a, const COrderInfo& b) {
  if (a.m_nFrame != b.m_nFrame) return a.m_nFrame < b.m_nFrame;
  if (a.m_nArmyIndex != b.m_nArmyIndex) return a.m_nArmyIndex < b.m_nArmyIndex;
  return a.m_nDivisionNumber < b.m_nDivisionNumber;
}

// The list's head; the records follow it, each its own record.
template <class Io>
void TransferHead(Io& io, int32_t& nCount) {
  int32_t nVersion = kOrderInfoListVersion;
  io.Value(nVersion, "version");
  if (nVersion != kOrderInfoListVersion) io.Fail("version");
  io.Count(nCount, kMinOrderInfoBytes, "record count");
}
}  // namespace

bool COrderInfoList::Write(CFileStream& fs) const {
  // A record without its order is never written, so the count leaves it out too.
  int32_t nCount =
      static_cast<int32_t>(std::count_if(m_lstRecords.begin(), m_lstRecords.end(),
                                         [](const COrderInfo* p) { return p && p->m_pOrder; }));
  CRecordWriter io(fs);
  TransferHead(io, nCount);
  for (COrderInfo* p : m_lstRecords)
    if (p && p->m_pOrder) io.Record(*p, "record");
  return true;
}

bool COrderInfoList::Read(CFileStream& fs) {
  CRecordReader io(fs);
  int32_t nCount = 0;
  TransferHead(io, nCount);
  std::vector<std::unique_ptr<COrderInfo>> read;
  read.reserve(static_cast<size_t>(nCount));
  for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
    read.push_back(std::make_unique<COrderInfo>());
    io.Record(*read.back(), "record");
  }
  if (!io.Ok()) return false;
  // One stable sort, then one pass along the list: each record goes where InsertSorted would put
  // it (behind the equal keys already there), without walking the list again for every record.
  std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return Precedes(*a, *b); });
  auto it = m_lstRecords.begin();
  for (auto& p : read) {
    while (it != m_lstRecords.end() && !Precedes(*p, **it)) ++it;
    it = ++m_lstRecords.insert(it, std::move(p));
  }
  return true;
}

bool COrderInfoList::Contains(const COrderInfo* pRecord) const {
  return std::find(m_lstRecords.begin(), m_lstRecords.end(), pRecord) != m_lstRecords.end();
}

void COrderInfoList::InsertSorted(std::unique_ptr<COrderInfo> pRecord) {
  if (!pRecord) return;
  auto it = std::find_if(m_lstRecords.begin(), m_lstRecords.end(),
                         [&](const COrderInfo* e) { return Precedes(*pRecord, *e); });
  m_lstRecords.insert(it, std::move(pRecord));
}

void COrderInfoList::TakeAll(COrderInfoList& other) {
  if (&other == this) return;
  while (auto p = other.PopFront()) m_lstRecords.push_back(std::move(p));
}
