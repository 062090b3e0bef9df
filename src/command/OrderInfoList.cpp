#include "command/OrderInfoList.h"

#include <algorithm>
#include <vector>

#include "command/OrderInfo.h"
#include "command/RecordRead.h"
#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"

namespace {
// The smallest record: its 16-byte head and a version-1 order (version, heading record, type,
// flag, formation id, target point).
constexpr uint32_t kMinOrderInfoBytes = 16 + 4 + 8 + 4 + 1 + 4 + 8;

bool Precedes(const COrderInfo& a, const COrderInfo& b) {
  if (a.m_nFrame != b.m_nFrame) return a.m_nFrame < b.m_nFrame;
  if (a.m_nArmyIndex != b.m_nArmyIndex) return a.m_nArmyIndex < b.m_nArmyIndex;
  return a.m_nDivisionNumber < b.m_nDivisionNumber;
}
}  // namespace

COrderInfoList::~COrderInfoList() { Clear(true); }

void COrderInfoList::Clear(bool bDeleteRecords) {
  ClearOwnedObjectList(m_lstRecords, bDeleteRecords);
}

bool COrderInfoList::Write(CFileStream& fs) const {
  // A record without its order is never written, so the count leaves it out too.
  const auto count = std::count_if(m_lstRecords.begin(), m_lstRecords.end(),
                                   [](const COrderInfo* p) { return p && p->m_pOrder; });
  fs.WriteInt(1);
  fs.WriteInt(static_cast<int32_t>(count));
  for (const COrderInfo* p : m_lstRecords)
    if (p && p->m_pOrder) p->Write(fs);
  return true;
}

bool COrderInfoList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  if (!fs.ReadInt(count) || !CMD_CountFits(fs, count, kMinOrderInfoBytes)) return false;
  std::vector<COrderInfo*> read;
  read.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    COrderInfo* p = new COrderInfo();
    if (!p->Read(fs)) {
      delete p;
      for (COrderInfo* q : read) delete q;
      return false;
    }
    read.push_back(p);
  }
  for (COrderInfo* p : read) InsertSorted(p);
  return true;
}

bool COrderInfoList::Contains(const COrderInfo* pRecord) const {
  return std::find(m_lstRecords.begin(), m_lstRecords.end(), pRecord) != m_lstRecords.end();
}

void COrderInfoList::InsertSorted(COrderInfo* pRecord) {
  if (!pRecord) return;
  auto it = std::find_if(m_lstRecords.begin(), m_lstRecords.end(),
                         [&](const COrderInfo* e) { return Precedes(*pRecord, *e); });
  m_lstRecords.insert(it, pRecord);
}
