#include "campaign/StateList.h"

#include "campaign/State.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "nations/RecordIO.h"

namespace {
// A state is a castle record and its block: far more than this.
constexpr uint32_t kMinStateRecordBytes = 64;
}  // namespace

CStateList::~CStateList() { Clear(); }

void CStateList::Clear() {
  for (CState* p : m_lstStates) delete p;
  m_lstStates.clear();
}

bool CStateList::Read(CFileStream& fs) {
  int32_t nCount = 0;
  if (!ReadListHeader(fs, kMinStateRecordBytes, nCount, "CStateList")) return false;
  return ReadOwnedRecords(fs, nCount, m_lstStates, [] { return new CState; }, "CStateList");
}

bool CStateList::Write(CFileStream& fs) {
  WriteLinkIDCount(fs, GetCount());
  for (CState* p : m_lstStates) p->Write(fs);
  return true;
}

void CStateList::Describe(CRecordDigest& io) {
  for (CState* p : m_lstStates)
    if (p) io.Element(*p, p->m_nID);
}
