/*
 * Stores a person list as ids and reads it back into the ids that wait for the link pass.
 */
#include "nations/PersonIDRecord.h"

#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

bool CPersonIDRecord::Write(CFileStream& fs) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  TransferLinkIDs(io, m_list.m_lstPersons, m_pending);
  return true;
}

bool CPersonIDRecord::Read(CFileStream& fs) {
  if (!ReadListVersion(fs, "CPersonIDRecord")) return false;
  // A local list is needed because TransferLinkIDs appends, which would keep ids already waiting
  // in m_pending.
  CIntList ids;
  CRecordReader io(fs);
  TransferLinkIDs(io, m_list.m_lstPersons, ids);
  if (!io.Ok()) return LogListFailure("CPersonIDRecord", io.Failed());
  m_pending = ids;
  return true;
}

// A null person shows as -1: persons 7 and null with 12 waiting give "7,-1,12".
std::string CPersonIDRecord::DescribeValue() const {
  std::string s;
  for (const CPerson* p : m_list.m_lstPersons) s += (s.empty() ? "" : ",") + std::to_string(p ? p->m_nID : -1);
  for (int32_t nID : m_pending.m_lstValues) s += (s.empty() ? "" : ",") + std::to_string(nID);
  return s;
}
