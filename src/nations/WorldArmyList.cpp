#include "nations/WorldArmyList.h"

#include <algorithm>
#include <set>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "nations/IntSet.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace {
// The fixed part of the oldest army record: version, four flags, two reals, a route state, and
// the empty headers of its lists.
constexpr uint32_t kMinArmyRecordBytes = 4 + 4 + 16 + 4;
}  // namespace

void CWorldArmyList::AddAll(const CWorldArmyList& other) {
  std::list<CWorldArmy*> copy = other.m_lstArmies;
  m_lstArmies.splice(m_lstArmies.end(), copy);
}

void CWorldArmyList::RemoveDuplicates() {
  std::set<const CWorldArmy*> seen;
  std::list<CWorldArmy*> kept;
  for (CWorldArmy* p : m_lstArmies)
    if (p && seen.insert(p).second) kept.push_back(p);
  m_lstArmies.swap(kept);
}

void CWorldArmyList::Remove(const CWorldArmy* pArmy) {
  m_lstArmies.remove(const_cast<CWorldArmy*>(pArmy));
}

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

bool CWorldArmyList::Write(CFileStream& fs, bool bIdsOnly) {
  if (bIdsOnly) {
    WriteLinkIDs(fs, m_lstArmies, m_listLinkIDs);
    return true;
  }
  int32_t count = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) ++count;
  fs.WriteInt(1);
  fs.WriteInt(count);
  for (CWorldArmy* p : m_lstArmies)
    if (p) p->Write(fs);
  return true;
}

bool CWorldArmyList::Read(CFileStream& fs, bool bIdsOnly) {
  int32_t count = 0;
  if (!ReadListHeader(fs, bIdsOnly ? 4 : kMinArmyRecordBytes, count, "CWorldArmyList"))
    return false;
  if (bIdsOnly) return ReadLinkIDs(fs, count, m_listLinkIDs);
  return ReadOwnedRecords(
      fs, count, m_lstArmies, [] { return new CWorldArmy; }, "CWorldArmyList");
}

void CWorldArmyList::ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstArmies, "CWorldArmyList: world army", false);
}

void CWorldArmyList::Describe(CRecordDigest& io, bool bIdsOnly) {
  std::string ids;
  for (CWorldArmy* p : m_lstArmies) {
    if (!bIdsOnly && p) io.Element(*p, p->m_nID);
    if (bIdsOnly) ids += (ids.empty() ? "" : ",") + std::to_string(p ? p->m_nID : -1);
  }
  if (!bIdsOnly) return;
  for (int32_t nID : m_listLinkIDs.m_lstValues) ids += (ids.empty() ? "" : ",") + std::to_string(nID);
  io.Line("ids", ids);
}
