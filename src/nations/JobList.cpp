/*
 * Stores, merges and links lists of job pointers. Write, Read and Describe all go through
 * Transfer, so the three follow one layout, either bare ids or full records. Ids that were read
 * wait in m_listLinkIDs until ConvertLinkIDsToRealPointers turns them into pointers, so that pass
 * can only run once the jobs themselves exist.
 */
#include "nations/JobList.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Job.h"

namespace {
// Version, id, target, success and mission type of the oldest job record.
constexpr uint32_t kMinJobRecordBytes = 4 + 8 + 8 + 4;
}  // namespace

void CJobList::AddAll(const CJobList& other) {
  // Splicing empties its source, so a copy of the pointers is spliced; the other list keeps its
  // jobs, and a list may even be added to itself.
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
  // Lets the first job's id win whatever its value.
  bool any = false;
  for (const CJob* p : m_lstJobs)
    if (p && (!any || p->m_nID > maxID)) {
      maxID = p->m_nID;
      any = true;
    }
  return maxID;
}

template <class Io>
void CJobList::Transfer(Io& io, bool bIdsOnly) {
  if (bIdsOnly)
    TransferLinkIDs(io, m_lstJobs, m_listLinkIDs);
  else
    TransferOwnedRecords(
        io, m_lstJobs, kMinJobRecordBytes,
        [] { return new CJob(-1, static_cast<uint32_t>(-1), -1); }, SRecordKeyByID{}, "job");
}

bool CJobList::Write(CFileStream& fs, bool bIdsOnly) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io, bIdsOnly);
  return true;
}

bool CJobList::Read(CFileStream& fs, bool bIdsOnly) {
  if (!ReadListVersion(fs, "CJobList")) return false;
  CRecordReader io(fs);
  Transfer(io, bIdsOnly);
  return io.Ok() || LogListFailure("CJobList", io.Failed());
}

void CJobList::ConvertLinkIDsToRealPointers(const CJobIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstJobs, "CJobList: job", false);
}

void CJobList::Describe(CRecordDigest& io, bool bIdsOnly) { Transfer(io, bIdsOnly); }
