#include "nations/JobList.h"

#include <memory>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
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
  int32_t count = 0;
  for (const CJob* p : m_lstJobs)
    if (p) ++count;
  fs.WriteInt(1);
  if (bIdsOnly) {
    fs.WriteInt(count + m_listLinkIDs.GetCount());
    for (const CJob* p : m_lstJobs)
      if (p) fs.WriteInt(p->m_nID);
    for (int32_t id : m_listLinkIDs.m_lstValues) fs.WriteInt(id);
    return true;
  }
  fs.WriteInt(count);
  for (CJob* p : m_lstJobs)
    if (p) p->Write(fs);
  return true;
}

bool CJobList::Read(CFileStream& fs, bool bIdsOnly) {
  int32_t count = 0;
  if (!ReadListHeader(fs, bIdsOnly ? 4 : kMinJobRecordBytes, count, "CJobList")) return false;
  if (bIdsOnly) {
    CIntList ids;
    for (int32_t i = 0; i < count; ++i) {
      int32_t id = 0;
      if (!fs.ReadInt(id)) return false;
      ids.AddTail(id);
    }
    m_listLinkIDs.Append(ids);
    return true;
  }
  std::vector<std::unique_ptr<CJob>> jobs;
  for (int32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<CJob>(-1, static_cast<uint32_t>(-1), -1);
    if (!p->Read(fs)) {
      LogMessage(LOG_ERROR, "CJobList::Read - job %d damaged or cut short\n", i);
      return false;
    }
    jobs.push_back(std::move(p));
  }
  for (auto& p : jobs) m_lstJobs.push_back(p.release());
  return true;
}

void CJobList::ConvertLinkIDsToRealPointers(const CJobIDMap& map) {
  for (int32_t id : m_listLinkIDs.m_lstValues) {
    auto it = map.find(id);
    if (it == map.end() || !it->second) {
      LogMessage(LOG_ERROR, "CJobList: job id %d not found; dropped\n", id);
      continue;
    }
    m_lstJobs.push_back(it->second);
  }
  m_listLinkIDs.RemoveAll();
}
