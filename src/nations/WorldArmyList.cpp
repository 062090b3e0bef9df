/*
 * Holds pointers to armies, looks them up by linear search, and saves or loads them either as full
 * records or as bare IDs. Writing, reading and digesting all run through the one Transfer
 * template, so a change there alters all three together. A list read as IDs needs a later
 * ConvertLinkIDsToRealPointers call, once the map holds the armies, before its pointers can be
 * used.
 */
#include "nations/WorldArmyList.h"

#include <algorithm>
#include <set>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/IntSet.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace {
// The fixed part of the oldest army record: version, four flags, two reals, a route state, and
// the empty headers of its lists.
constexpr uint32_t kMinArmyRecordBytes = 4 + 4 + 16 + 4;
}  // namespace

void CWorldArmyList::AddAll(const CWorldArmyList& other) {
  // Splice moves nodes out of its source, so a copy is spliced and the other list stays intact,
  // even when a list is added to itself.
  std::list<CWorldArmy*> copy = other.m_lstArmies;
  m_lstArmies.splice(m_lstArmies.end(), copy);
}

void CWorldArmyList::RemoveDuplicates() {
  std::set<const CWorldArmy*> seen;
  std::list<CWorldArmy*> kept;
  // The insert succeeds only on first sight of a pointer, so A, B, null, A becomes A, B with the
  // order kept.
  for (CWorldArmy* p : m_lstArmies)
    if (p && seen.insert(p).second) kept.push_back(p);
  m_lstArmies.swap(kept);
}

void CWorldArmyList::Remove(const CWorldArmy* pArmy) {
  m_lstArmies.remove(const_cast<CWorldArmy*>(pArmy));
}

// Pass true only for a list that owns its armies and holds each once; other lists with the same
// pointers are left dangling.
void CWorldArmyList::Clear(bool bDelete) {
  if (bDelete)
    for (CWorldArmy* p : m_lstArmies) delete p;
  m_lstArmies.clear();
  m_listLinkIDs.RemoveAll();
}

CWorldArmy* CWorldArmyList::FindByID(int32_t nID) const {
  for (CWorldArmy* p : m_lstArmies)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

CWorldArmy* CWorldArmyList::FindByPersonID(int32_t nPersonID) const {
  for (CWorldArmy* p : m_lstArmies)
    if (p && p->m_listPersons.FindById(nPersonID)) return p;
  return nullptr;
}

CWorldArmy* CWorldArmyList::FindByCommanderID(int32_t nPersonID) const {
  for (CWorldArmy* p : m_lstArmies)
    if (p && p->m_nCommanderID == nPersonID) return p;
  return nullptr;
}

// Positions count from 1: with three armies, 1 to 3 are valid, while 0 and 4 give null.
CWorldArmy* CWorldArmyList::GetByIndex(int n) const {
  if (n <= 0 || n > GetCount()) return nullptr;
  auto it = m_lstArmies.begin();
  std::advance(it, n - 1);
  return *it;
}

bool CWorldArmyList::Contains(const CWorldArmy* pArmy) const {
  return std::find(m_lstArmies.begin(), m_lstArmies.end(), pArmy) != m_lstArmies.end();
}

bool CWorldArmyList::ContainsID(int32_t nID) const { return FindByID(nID) != nullptr; }

int CWorldArmyList::CountByType(int32_t nType) const {
  int n = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p && p->m_nType == nType) ++n;
  return n;
}

// An empty list yields 10000, which is also the ceiling of the result.
int32_t CWorldArmyList::GetLowestID() const {
  int32_t lowest = 10000;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) lowest = std::min(lowest, p->m_nID);
  return lowest;
}

bool CWorldArmyList::HasDuplicateIDs() const {
  CIntSet ids;
  for (const CWorldArmy* p : m_lstArmies) {
    if (!p) continue;
    if (ids.Contains(p->m_nID)) return true;
    ids.Insert(p->m_nID);
  }
  return false;
}

template <class Io>
void CWorldArmyList::Transfer(Io& io, bool bIdsOnly) {
  if (bIdsOnly)
    TransferLinkIDs(io, m_lstArmies, m_listLinkIDs);
  else
    TransferOwnedRecords(
        io, m_lstArmies, kMinArmyRecordBytes, [] { return new CWorldArmy; }, SRecordKeyByID{},
        "world army");
}

bool CWorldArmyList::Write(CFileStream& fs, bool bIdsOnly) {
  // Read consumes this version before its Transfer, so it must stay first.
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io, bIdsOnly);
  return true;
}

bool CWorldArmyList::Read(CFileStream& fs, bool bIdsOnly) {
  if (!ReadListVersion(fs, "CWorldArmyList")) return false;
  CRecordReader io(fs);
  Transfer(io, bIdsOnly);
  return io.Ok() || LogListFailure("CWorldArmyList", io.Failed());
}

void CWorldArmyList::ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstArmies, "CWorldArmyList: world army", false);
}

void CWorldArmyList::Describe(CRecordDigest& io, bool bIdsOnly) { Transfer(io, bIdsOnly); }
