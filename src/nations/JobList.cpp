#include "nations/JobList.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "nations/Job.h"

namespace {
// Version, id, target, success and mission type of the oldest job record.
constexpr uint32_t kMinJobRecordBytes = 4 + 8 + 8 + 4;
}  // namespace

void CJobList::AddAll(const CJobList& other) {
  std::list<CJob*> copy = other.m_lstJobs;
  m_lstJobs.splice(m_lstJobs.end(), copy);
}

void CJobList::Clear(bool bDelete) {
  if (bDelete)
    for (CJob* p : m_lstJobs) delete p;
  m_lstJobs.clear();
  m_listLinkIDs.RemoveAll();
}

int32_t CJobList::GetMaxID() const {
  int32_t maxID = -1;
  bool any = false;
  for (const CJob* p : m_lstJobs)
    if (p && (!any || p->m_nID > maxID)) {
      maxID = p->m_nID;
      any = true;
    }
  return maxID;
}

bool CJobList::Write(CFileStream& fs, bool bIdsOnly) {
  if (bIdsOnly) {
    WriteLinkIDs(fs, m_lstJobs, m_listLinkIDs);
    return true;
  }
  int32_t count = 0;
  for (const CJob* p : m_lstJobs)
    if (p) ++count;
  fs.WriteInt(1);
  fs.WriteInt(count);
  for (CJob* p : m_lstJobs)
    if (p) p->Write(fs);
  return true;
}

bool CJobList::Read(CFileStream& fs, bool bIdsOnly) {
  int32_t count = 0;
  if (!ReadListHeader(fs, bIdsOnly ? 4 : kMinJobRecordBytes, count, "CJobList")) return false;
  if (bIdsOnly) return ReadLinkIDs(fs, count, m_listLinkIDs);
  return ReadOwnedRecords(
      fs, count, m_lstJobs, [] { return new CJob(-1, static_cast<uint32_t>(-1), -1); }, "CJobList");
}

void CJobList::ConvertLinkIDsToRealPointers(const CJobIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstJobs, "CJobList: job", false);
}

void CJobList::Describe(CRecordDigest& io, bool bIdsOnly) {
  std::string ids;
  for (CJob* p : m_lstJobs) {
    if (!bIdsOnly && p) io.Element(*p, p->m_nID);
    if (bIdsOnly) ids += (ids.empty() ? "" : ",") + std::to_string(p ? p->m_nID : -1);
  }
  if (!bIdsOnly) return;
  for (int32_t nID : m_listLinkIDs.m_lstValues) ids += (ids.empty() ? "" : ",") + std::to_string(nID);
  io.Line("ids", ids);
}
