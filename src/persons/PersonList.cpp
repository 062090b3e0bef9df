/*
 * Keeps an ordered list of person pointers and stores it either as full records or as bare ids.
 * Reading and writing share one routine, so both directions keep the same layout. An ids-only read
 * fills just the list of pending ids, and persons appear from it once LinkIds has been given a map
 * to look them up in. Entries may be null, so the walks over the list test each pointer before
 * using it. The list cannot tell whether it owns its persons; deletion happens where the caller
 * asks for it, or to persons created by a read that then failed.
 */
#include "persons/PersonList.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/io/TempFileCopy.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"

namespace {
constexpr const char* kPersonListTempPrefix = "PL";
// The smallest stored entry (an id, or a person record's version word).
constexpr uint32_t kMinPersonEntryBytes = 4;
// Own troops count only for persons whose command rating exceeds this.
constexpr int32_t kOwnTroopsCommand = 200;

// The full-record form, as the temporary-file copies see a record.
struct FullRecordForm {
  CPersonList& list;
  bool Write(CFileStream& fs) { return list.Write(fs, false); }
  bool Read(CFileStream& fs) { return list.Read(fs, false); }
};

// The comparison is strict: a living person rated 200 is left out, one rated 201 counts.
bool LeadsOwnTroops(const CPerson* p) {
  return p->m_bAlive && p->m_nCommandRating > kOwnTroopsCommand;
}
}  // namespace

// The direction is fixed at compile time by Io::kWriting. The template is defined here, not in the
// header, so it can be instantiated implicitly only from this file, as Read and Write do.
template <class Io>
void CPersonList::Transfer(Io& io, bool bIdsOnly) {
  // The count is of the entries stored: a list of ids stores an empty entry as 0 and its ids not
  // linked yet after its persons; a list of full records leaves empty entries out.
  int32_t nCount = 0;
  if constexpr (Io::kWriting)
    nCount = static_cast<int32_t>(
        bIdsOnly ? m_lstPersons.size() + m_lstIDs.size()
                 : m_lstPersons.size() -
                       std::count(m_lstPersons.begin(), m_lstPersons.end(), nullptr));
  // When reading, this replaces the 0 in nCount. The minimum entry size lets an absurd count be
  // turned down before the loops run: 11 entries need at least 44 bytes.
  io.Count(nCount, kMinPersonEntryBytes, "count");
  if (bIdsOnly) {
    if constexpr (Io::kWriting) {
      // Persons 7, null, 9 with the pending id 12 are stored as count 4, then 7, 0, 9, 12. Reading
      // that back leaves 7, 9, 12 pending.
      for (CPerson* p : m_lstPersons) {
        int32_t nID = p ? p->m_nID : 0;
        io.Value(nID, "person id");
      }
      for (int32_t& nID : m_lstIDs) io.Value(nID, "person id");
    } else {
      // The ids are appended only once all of them could be read.
      std::list<int32_t> ids;
      for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
        int32_t nID = 0;
        io.Value(nID, "person id");
        // An id of 0 stands for no person.
        if (io.Ok() && nID != 0) ids.push_back(nID);
      }
      if (!io.Ok()) return;
      m_lstPersons.remove(nullptr);
      m_lstIDs.splice(m_lstIDs.end(), ids);
    }
    return;
  }
  if constexpr (Io::kWriting) {
    // Ids still pending are neither counted nor written in this form.
    for (CPerson* p : m_lstPersons)
      if (p) io.Record(*p, "person");
  } else {
    // The persons join the list only once all of them could be read; else they are deleted.
    std::list<CPerson*> read;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      // The person enters the list before his record is read, so one whose record fails is deleted
      // with the rest and can still be asked for his version below.
      read.push_back(new CPerson());
      io.Record(*read.back(), "person");
    }
    if (io.Ok()) {
      // The splice moves the nodes and leaves the local list empty; from here on the persons are
      // the holder's to delete.
      m_lstPersons.splice(m_lstPersons.end(), read);
      return;
    }
    // The list is empty when the count itself failed, and back() must not be called then.
    // Otherwise its size is the position of the failing record, as the loop stops there: 3 when
    // the third of 5 fails.
    if (!read.empty())
      LogMessage(LOG_ERROR, "CPersonList::Read - person %d of %d could not be read (version %d)\n",
                 static_cast<int>(read.size()), nCount, read.back()->m_nRecordVersion);
    for (CPerson* q : read) delete q;
  }
}

bool CPersonList::Read(CFileStream& fs, bool bIdsOnly) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion != PERSON_LIST_RECORD_VERSION) return false;
  CRecordReader io(fs);
  Transfer(io, bIdsOnly);
  if (!io.Ok())
    LogMessage(LOG_ERROR, "CPersonList::Read - the list of %s cannot be read at its %s\n",
               bIdsOnly ? "ids" : "persons", io.Failed());
  return io.Ok();
}

bool CPersonList::Write(CFileStream& fs, bool bIdsOnly) {
  fs.WriteInt(PERSON_LIST_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, bIdsOnly);
  return true;
}

int CPersonList::GetSerializedSize() {
  FullRecordForm form{*this};
  return TempFile_GetSize(form, kPersonListTempPrefix);
}

void CPersonList::SaveToBuffer(void* pBuffer, int nSize) {
  FullRecordForm form{*this};
  TempFile_SaveToBuffer(form, kPersonListTempPrefix, pBuffer, nSize);
}

bool CPersonList::LoadFromBuffer(const void* pBuffer, int nSize) {
  FullRecordForm form{*this};
  return TempFile_LoadFromBuffer(form, kPersonListTempPrefix, pBuffer, nSize);
}

void CPersonList::Clear(bool bDeletePersons) {
  if (bDeletePersons)
    for (CPerson*& p : m_lstPersons) {
      // The entry is nulled before the delete, so anything that walks this list while the person
      // is being destroyed meets null and not a dying object.
      CPerson* q = p;
      p = nullptr;
      delete q;
    }
  m_lstPersons.clear();
  m_lstIDs.clear();
}

void CPersonList::AddTail(CPerson* pPerson) {
  if (pPerson)
    m_lstPersons.push_back(pPerson);
  else
    m_lstPersons.remove(nullptr);
}

void CPersonList::AddHead(CPerson* pPerson) {
  if (pPerson)
    m_lstPersons.push_front(pPerson);
  else
    m_lstPersons.remove(nullptr);
}

CPerson* CPersonList::PopFront() {
  // A null result does not prove the list empty: a null entry at the front is taken out and
  // returned as well.
  if (m_lstPersons.empty()) return nullptr;
  CPerson* p = m_lstPersons.front();
  m_lstPersons.pop_front();
  return p;
}

void CPersonList::RemovePerson(CPerson* pPerson, bool bDelete) {
  m_lstPersons.remove(pPerson);
  if (bDelete) delete pPerson;
}

void CPersonList::Assign(const CPersonList* pOther) {
  // Assigning the list to itself must not reach the clear below, which would empty the source too.
  if (pOther == this) {
    m_lstPersons.remove(nullptr);
    return;
  }
  // Pending ids are not touched, and a null source leaves the list without persons.
  m_lstPersons.clear();
  AppendList(pOther);
}

void CPersonList::AppendList(const CPersonList* pOther) {
  if (!pOther) return;
  // The entries are gathered apart first because the other list may be this one: appending to a
  // list while walking it would never reach the end.
  std::list<CPerson*> copy;
  for (CPerson* p : pOther->m_lstPersons)
    if (p) copy.push_back(p);
  m_lstPersons.splice(m_lstPersons.end(), copy);
}

void CPersonList::PrependCopyOf(const CPersonList* pOther) {
  if (!pOther) return;
  std::list<CPerson*> copy;
  for (CPerson* p : pOther->m_lstPersons)
    if (p) copy.push_back(p);
  // One splice in front keeps the order; pushing the persons to the front one by one would reverse
  // it.
  m_lstPersons.splice(m_lstPersons.begin(), copy);
}

void CPersonList::LinkIds(const std::map<int32_t, CPerson*>& mapPersons) {
  // Linked persons go behind those already present, and the map's pointers are shared, not copied.
  for (int32_t nID : m_lstIDs) {
    auto it = mapPersons.find(nID);
    if (it != mapPersons.end() && it->second) m_lstPersons.push_back(it->second);
  }
  m_lstIDs.clear();
}

bool CPersonList::HasDuplicateIds() const {
  std::set<int32_t> seen;
  for (const CPerson* p : m_lstPersons)
    if (p && !seen.insert(p->m_nID).second) return true;
  return false;
}

void CPersonList::RemoveDuplicateIds() {
  std::set<int32_t> seen;
  std::list<CPerson*> kept;
  // Ids 1, 2, 1, 3 become 1, 2, 3. Dropped persons are only unlinked, not deleted, and null
  // entries go too.
  for (CPerson* p : m_lstPersons)
    if (p && seen.insert(p->m_nID).second) kept.push_back(p);
  m_lstPersons.swap(kept);
}

CPerson* CPersonList::FindById(int32_t nID) const {
  for (CPerson* p : m_lstPersons)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

CPerson* CPersonList::GetNth(int n) const {
  // The null and size tests come first because stepping past the end of a list is undefined. The
  // step itself walks the nodes, so its cost grows with n.
  if (n <= 0 || static_cast<size_t>(n) > m_lstPersons.size()) return nullptr;
  return *std::next(m_lstPersons.begin(), n - 1);
}

CPerson* CPersonList::GetRandomPerson() const {
  if (m_lstPersons.empty()) return nullptr;
  if (m_lstPersons.size() == 1) return m_lstPersons.front();
  // The draws below end only at a person whose id is not -1.
  if (std::none_of(m_lstPersons.begin(), m_lstPersons.end(),
                   [](const CPerson* p) { return p && p->m_nID != -1; }))
    return nullptr;
  const int nLast = static_cast<int>(m_lstPersons.size()) - 1;
  // Draws repeat until they hit an eligible entry, so the number taken from the random stream
  // depends on the list's contents. The + 1 turns 0..nLast into the 1..size that GetNth expects.
  for (;;) {
    CPerson* p = GetNth(RandomInt(0, nLast, 0, __FILE__, __LINE__) + 1);
    if (p && p->m_nID != -1) return p;
  }
}

int CPersonList::GetHighestPersonID(int32_t nNationID) const {
  int nHighest = 0;
  for (const CPerson* p : m_lstPersons)
    if (p && (nNationID == -1 || p->m_nNationID == nNationID))
      nHighest = std::max(nHighest, p->m_nID);
  return nHighest;
}

int CPersonList::GetCount(bool bLivingOnly, bool bAvailableOnly) const {
  // Null entries are counted here, and bAvailableOnly has no effect unless bLivingOnly is set.
  if (!bLivingOnly) return static_cast<int>(m_lstPersons.size());
  int n = 0;
  for (const CPerson* p : m_lstPersons) {
    if (!p || !p->m_bAlive) continue;
    if (bAvailableOnly && !(p->IsLivingAdult() && p->m_nBusyTurns == 0)) continue;
    ++n;
  }
  return n;
}

bool CPersonList::Contains(const CPerson* pPerson) const {
  // Compares pointers, not ids; a null argument asks whether the list has a null entry.
  return std::find(m_lstPersons.begin(), m_lstPersons.end(), pPerson) != m_lstPersons.end();
}

void CPersonList::ResetInitialIntegrity() {
  for (CPerson* p : m_lstPersons)
    if (p) p->m_nInitialIntegrity = p->m_nIntegrity;
}

void CPersonList::SaveRatingTables() {
  for (CPerson* p : m_lstPersons) {
    if (!p) continue;
    p->m_tableRatingsSaved.CopyFrom(p->m_tableRatings);
    p->m_tableSkillsSaved.CopyFrom(p->m_tableSkills);
  }
}

void CPersonList::UpdatePersonalityBits() {
  for (CPerson* p : m_lstPersons)
    if (p) p->UpdatePersonalityFromAmbition();
}

CPerson* CPersonList::MakeFollowersOf(CPerson* pLeader) {
  if (!pLeader) pLeader = GetFirst();
  if (!pLeader) return nullptr;
  // The leader need not be in the list himself. Id and pointer of the superior are set together so
  // that they agree.
  for (CPerson* p : m_lstPersons) {
    if (!p || p == pLeader) continue;
    p->m_nSuperiorID = pLeader->m_nID;
    p->m_pSuperior = pLeader;
    p->SetNationID(pLeader->m_nNationID);
    // Without this, two persons could be each other's superior: if A followed B and now leads him,
    // A's own link is cut.
    if (pLeader->m_nSuperiorID == p->m_nID || pLeader->m_pSuperior == p) {
      pLeader->m_nSuperiorID = -1;
      pLeader->m_pSuperior = nullptr;
    }
  }
  return pLeader;
}

int CPersonList::SumOwnTroopCounts(bool bAvailableOnly) const {
  // The sum is kept in 64 bits and clamped at the end: three counts of 1,000,000,000 give
  // 2,147,483,647 instead of overflowing an int.
  int64_t n = 0;
  for (const CPerson* p : m_lstPersons)
    if (p && LeadsOwnTroops(p) && (!bAvailableOnly || p->IsAvailable())) n += p->m_nTroopCount;
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

int CPersonList::SumTroopCountOfType(int nUnitType, bool bAvailableOnly) const {
  int64_t n = 0;
  for (const CPerson* p : m_lstPersons)
    if (p && LeadsOwnTroops(p) && (!bAvailableOnly || p->IsAvailable()))
      n += p->GetTroopCount(nUnitType);
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

int CPersonList::SumRiflemanLimits() const {
  int64_t n = 0;
  // Unlike the troop sums, this asks for a living adult, not for IsAvailable.
  for (const CPerson* p : m_lstPersons)
    if (p && LeadsOwnTroops(p) && p->IsLivingAdult()) n += p->m_nRiflemanLimit;
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

int CPersonList::SumCavalryLimits() const {
  int64_t n = 0;
  for (const CPerson* p : m_lstPersons)
    if (p && LeadsOwnTroops(p) && p->IsLivingAdult()) n += p->m_nCavalryLimit;
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

CPerson* CPersonList::FindMostVirtuous() const {
  CPerson* pBest = nullptr;
  // The strict comparison keeps the earlier person on a tie: virtues 70, 90, 90 give the second.
  for (CPerson* p : m_lstPersons)
    if (p && (!pBest || p->m_nVirtue > pBest->m_nVirtue)) pBest = p;
  return pBest;
}

void CPersonList::ClearChosenMarks() {
  for (CPerson* p : m_lstPersons)
    if (p) p->m_bChosen = false;
}


void CPersonList::Describe(CRecordDigest& io, bool bIdsOnly) {
  if (!bIdsOnly) {
    for (CPerson* p : m_lstPersons)
      if (p) io.Element(*p, p->m_nID);
    return;
  }
  std::string ids;
  // Follows the order of the stored form, with 0 for a null entry, for example "7,0,9,12".
  for (CPerson* p : m_lstPersons) ids += (ids.empty() ? "" : ",") + std::to_string(p ? p->m_nID : 0);
  for (int32_t nID : m_lstIDs) ids += (ids.empty() ? "" : ",") + std::to_string(nID);
  io.Line("ids", ids);
}
