/*
 * Holds nations as a linked list of plain pointers and answers searches by walking it from the
 * front, so the first match wins and the order decides who follows whom. Null entries are legal,
 * and the searches and filters step over them. The filters drop pointers without freeing the
 * nations; DeleteAll also frees them. Reading, writing and digesting all go through one Transfer
 * template, so a change there alters all three together.
 */
#include "nations/NationList.h"

#include <algorithm>
#include <cstring>

#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Nation.h"
#include "nations/RecordIO.h"

namespace {
// The ids that new nations never get (see GetMaxID).
constexpr int32_t kSkippedNationID = 61;
constexpr int32_t kReportedAsHigher = 60;
constexpr int32_t kHigherReport = 62;
// A nation record is far larger; this only stops absurd counts before anything is built.
constexpr uint32_t kMinNationRecordBytes = 64;
}  // namespace

void CNationList::AddUnique(CNation* pNation) {
  // Pointers are compared, not ids, so two objects with the same id can both be held.
  if (std::find(m_lstNations.begin(), m_lstNations.end(), pNation) == m_lstNations.end())
    m_lstNations.push_back(pNation);
}

CNationList& CNationList::Assign(const CNationList& other) {
  if (this != &other) m_lstNations = other.m_lstNations;
  return *this;
}

void CNationList::AddList(const CNationList& other) {
  // Splice moves nodes out of its source, so a copy is spliced and the other list stays whole;
  // this also makes adding a list to itself work. Duplicates are kept.
  std::list<CNation*> copy = other.m_lstNations;
  m_lstNations.splice(m_lstNations.end(), copy);
}

CNation* CNationList::GetNationByID(int32_t nID) const {
  for (CNation* p : m_lstNations)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

CNation* CNationList::FindByName(const char* pszName) const {
  if (!pszName) return nullptr;
  for (CNation* p : m_lstNations)
    if (p && std::strcmp(p->m_strName.GetString(), pszName) == 0) return p;
  return nullptr;
}

CNation* CNationList::GetNextNation(int32_t nID) const {
  for (auto it = m_lstNations.begin(); it != m_lstNations.end(); ++it) {
    if (!*it || (*it)->m_nID != nID) continue;
    auto next = std::next(it);
    // A lone nation is followed by itself.
    return next == m_lstNations.end() ? m_lstNations.front() : *next;
  }
  return nullptr;
}

int32_t CNationList::GetMaxID(int32_t nFilterID) const {
  int32_t maxID = 0;
  for (const CNation* p : m_lstNations) {
    if (!p || (nFilterID != -1 && p->m_nID != nFilterID)) continue;
    if (p->m_nID > maxID && p->m_nID != kSkippedNationID) maxID = p->m_nID;
  }
  // With ids 7, 60 and 61, the loop passes over 61 and ends at 60, so 62 is returned and the next
  // id up is 63.
  return maxID == kReportedAsHigher ? kHigherReport : maxID;
}

void CNationList::RemoveWorldArmy(const CWorldArmy* pArmy) {
  for (CNation* p : m_lstNations) {
    if (!p) continue;
    p->m_intelligence.m_listAllArmies.Remove(pArmy);
    p->m_intelligence.m_listEnemyArmies.Remove(pArmy);
    p->m_intelligence.m_listAlliedArmies.Remove(pArmy);
    p->m_listWorldArmies.Remove(pArmy);
  }
}

void CNationList::RemoveSpecialNations() {
  m_lstNations.remove_if([](const CNation* p) { return p && p->IsSpecialNation(); });
}

void CNationList::RemoveNationsByID(const CIntList& ids) {
  m_lstNations.remove_if([&](const CNation* p) { return p && ids.Contains(p->m_nID); });
}

void CNationList::DeleteAll() {
  // Deleting a null entry is harmless, but a nation must not be listed twice or it would be
  // deleted twice.
  for (CNation* p : m_lstNations) delete p;
  m_lstNations.clear();
}

template <class Io>
void CNationList::Transfer(Io& io) {
  TransferOwnedRecords(
      io, m_lstNations, kMinNationRecordBytes, [] { return new CNation; }, SRecordKeyByID{},
      "nation");
}

bool CNationList::Read(CFileStream& fs) {
  if (!ReadListVersion(fs, "CNationList")) return false;
  CRecordReader io(fs);
  Transfer(io);
  // The failure is logged only when the reader is not Ok, and the logger's result is then the
  // answer.
  return io.Ok() || LogListFailure("CNationList", io.Failed());
}

bool CNationList::Write(CFileStream& fs) {
  // The version must come before the records because Read checks it first.
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

CNation* CNationList::RemoveTail() {
  if (m_lstNations.empty()) return nullptr;
  // This can itself be a null entry, so a null result does not prove that the list was empty.
  CNation* p = m_lstNations.back();
  m_lstNations.pop_back();
  return p;
}

void CNationList::Describe(CRecordDigest& io) { Transfer(io); }
