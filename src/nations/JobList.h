// A list of covert missions: the campaign's list owns every job ever created (stored in full);
// a person's list and the world map's list of the turn only refer to them (stored as ids and
// linked after the campaign is read).
#pragma once

#include <cstdint>
#include <list>

#include "foundation/containers/IntList.h"
#include "nations/RecordIO.h"

class CFileStream;
class CRecordDigest;
class CJob;

class CJobList {
 public:
  CJobList() = default;
  CJobList(const CJobList&) = delete;
  CJobList& operator=(const CJobList&) = delete;
  // Frees the nodes only.
  ~CJobList() = default;

  void AddTail(CJob* pJob) { m_lstJobs.push_back(pJob); }
  // Appends the jobs of the other list (pointers only).
  void AddAll(const CJobList& other);
  // Empties the list (and the ids waiting for the link pass), deleting the jobs when asked.
  void Clear(bool bDelete);
  // The largest job id, -1 for an empty list.
  int32_t GetMaxID() const;
  int GetCount() const { return static_cast<int>(m_lstJobs.size()); }

  // Version 1, count, then the job ids (those of the jobs, then the ids waiting for the link
  // pass) or the full job records.
  bool Write(CFileStream& fs, bool bIdsOnly);
  // Appends what the list record holds: ids wait for the link pass, full records become new
  // jobs. A list of another version, a count beyond the bytes left or a damaged job answers
  // false, appends nothing and deletes the jobs the read made.
  [[nodiscard]] bool Read(CFileStream& fs, bool bIdsOnly);
  // Each job as lines of the digest, under its id (or the ids of a list stored as ids).
  void Describe(CRecordDigest& io, bool bIdsOnly);
  // Appends the job of each waiting id in order; ids the map does not hold are logged and
  // dropped.
  void ConvertLinkIDsToRealPointers(const CJobIDMap& map);

  std::list<CJob*> m_lstJobs;
  CIntList m_listLinkIDs;  // ids read and not yet linked

 private:
  template <class Io>
  void Transfer(Io& io, bool bIdsOnly);
};
