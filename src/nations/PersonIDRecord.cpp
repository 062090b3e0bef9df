#include "nations/PersonIDRecord.h"

#include "foundation/containers/IntList.h"
#include "nations/RecordIO.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

bool CPersonIDRecord::Write(CFileStream& fs) { return WritePersonIDs(fs, m_list, m_pending); }

bool CPersonIDRecord::Read(CFileStream& fs) { return ReadPersonIDs(fs, m_pending); }

std::string CPersonIDRecord::DescribeValue() const {
  std::string s;
  for (const CPerson* p : m_list.m_lstPersons) s += (s.empty() ? "" : ",") + std::to_string(p ? p->m_nID : -1);
  for (int32_t nID : m_pending.m_lstValues) s += (s.empty() ? "" : ",") + std::to_string(nID);
  return s;
}
