/*
 * Builds the maps that link passes look ids up in, and gives list records one shared check of
 * their version word and one wording for their failures. The maps point to the lists' objects
 * without owning them, so they must not outlive those objects.
 */
#include "nations/RecordIO.h"

#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

CPersonIDMap MakePersonIDMap(const CPersonList& list) {
  CPersonIDMap map;
  for (CPerson* p : list.m_lstPersons)
    if (p) map.emplace(p->m_nID, p);
  return map;
}

CCastleIDMap MakeCastleIDMap(const CCastleList& list) {
  CCastleIDMap map;
  for (CCastle* p : list.m_lstCastles)
    if (p) map.emplace(p->m_nID, p);
  return map;
}

bool WriteInts(CFileStream& fs, const int32_t* p, size_t n) {
  return fs.Write(p, n * sizeof(int32_t));
}

void LinkPersonIDs(CPersonList& list, CIntList& pending, const CPersonIDMap& map,
                   const char* pszOwner) {
  const std::string what = std::string(pszOwner) + ": person";
  // Passing false drops unknown ids, so linking adds no null persons to the list.
  LinkIDs(pending, map, list.m_lstPersons, what.c_str(), false);
}

void LogMissingLinkID(const char* pszWhat, int32_t nID) {
  LogMessage(LOG_ERROR, "%s id %d not found; dropped\n", pszWhat, nID);
}

bool ReadListVersion(CFileStream& fs, const char* pszOwner) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_ERROR, "%s::Read - list cut short\n", pszOwner);
    return false;
  }
  if (version != RECORD_LIST_VERSION) {
    LogMessage(LOG_ERROR, "%s::Read - unknown list version (%d)\n", pszOwner, version);
    return false;
  }
  return true;
}

// The constant false lets a reader log and fail in one return statement. A null pszWhat is logged
// as "end".
bool LogListFailure(const char* pszOwner, const char* pszWhat) {
  LogMessage(LOG_ERROR, "%s::Read - list damaged or cut short at the %s; list refused\n", pszOwner,
             pszWhat ? pszWhat : "end");
  return false;
}
