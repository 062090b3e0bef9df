/*
 * Stores history records and keeps, searches and sorts lists of them. A list is saved either as
 * full records or as ids; ids that are read wait in m_listLinkIDs until the link pass turns them
 * into entries. A list may hold null entries, so the searches and sorts check for them. Sorting
 * moves pointers and leaves the records themselves alone.
 */
#include "nations/HistoryList.h"

#include <algorithm>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

// Version 5 ends in a block of this size, which is read and dropped.
constexpr size_t kVersion5SkippedBytes = 224;
// Version 3 had 36 table rows, 108 numbers, against today's 37 rows and 111 numbers; the last row
// keeps its values.
constexpr int kTableIntsOfVersion3 = 36 * 3;

}  // namespace

// The order of these calls is the format and must match Read. It differs from the declaration
// order: colour, flag number and ranking value are stored in reverse, and the third text comes
// before the portrait.
bool CHistoryRecord::Write(CFileStream& fs) {
  fs.WriteInt(HISTORY_RECORD_VERSION);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nPersonID);
  fs.WriteInt(m_nNationID);
  m_dateStart.Write(fs);
  m_dateEnd.Write(fs);
  fs.Write(m_anFigures, sizeof m_anFigures);
  fs.Write(m_aanTable, sizeof m_aanTable);
  m_dateRecord.Write(fs);
  fs.WriteInt(m_nColour);
  fs.WriteInt(m_nFlagNumber);
  fs.WriteInt(m_nRankingValue);
  WriteText(fs, m_strNationName);
  WriteText(fs, m_strThirdText);
  WriteText(fs, m_strPortrait);
  WriteWideText(fs, m_wstrShortName);
  WriteWideText(fs, m_wstrFullName);
  fs.WriteInt(m_nFallenNationID);
  fs.WriteInt(m_nFallenPersonID);
  return true;
}

// Reads straight into the members, so a failed read leaves a partly filled record. Use a fresh
// one, or fields missing from an older version keep stale values.
bool CHistoryRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < 2 || version > HISTORY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CHistoryRecord::Read - unknown version (%d)\n", version);
    return false;
  }
  if (!fs.ReadInt(m_nID) || !fs.ReadInt(m_nPersonID) || !fs.ReadInt(m_nNationID) ||
      !m_dateStart.Read(fs) || !m_dateEnd.Read(fs) ||
      !ReadInts(fs, m_anFigures, HISTORY_FIGURE_COUNT))
    return false;
  // Each return below stands where that version's data ends. Reading further would eat into the
  // next record.
  if (version == 2) return true;
  if (version == 3) return ReadInts(fs, &m_aanTable[0][0], kTableIntsOfVersion3);
  if (!ReadInts(fs, &m_aanTable[0][0], HISTORY_TABLE_ROWS * 3)) return false;
  if (version == 4) return true;
  if (version == 5) {
    // The bytes must be consumed although nothing uses them, so that the stream stands at the next
    // record.
    char skipped[kVersion5SkippedBytes];
    return fs.Read(skipped, sizeof skipped);
  }
  if (!m_dateRecord.Read(fs) || !fs.ReadInt(m_nColour) || !fs.ReadInt(m_nFlagNumber) ||
      !fs.ReadInt(m_nRankingValue) || !ReadText(fs, m_strNationName) ||
      !ReadText(fs, m_strThirdText) || !ReadText(fs, m_strPortrait) ||
      !ReadWideText(fs, m_wstrShortName) || !ReadWideText(fs, m_wstrFullName))
    return false;
  if (version == 6) return true;
  return fs.ReadInt(m_nFallenNationID) && fs.ReadInt(m_nFallenPersonID);
}

// Deletion is for a list that owns its records; in a referring list it would free records that the
// owner still points to.
void CHistoryList::Clear(bool bDelete) {
  if (bDelete)
    for (CHistoryRecord* p : m_lstRecords) delete p;
  m_lstRecords.clear();
  m_listLinkIDs.RemoveAll();
}

bool CHistoryList::Write(CFileStream& fs, bool bIdsOnly) {
  if (bIdsOnly) {
    WriteLinkIDs(fs, m_lstRecords, m_listLinkIDs);
    return true;
  }
  // Null entries are left out of the full form, so they must not be counted either: three entries
  // with one null store a count of 2. GetCount would give 3.
  int32_t count = 0;
  for (const CHistoryRecord* p : m_lstRecords)
    if (p) ++count;
  fs.WriteInt(1);
  fs.WriteInt(count);
  for (CHistoryRecord* p : m_lstRecords)
    if (p) p->Write(fs);
  return true;
}

bool CHistoryList::Read(CFileStream& fs, bool bIdsOnly) {
  int32_t count = 0;
  // The least size of an entry, 4 bytes for an id and 8 for a record, lets the header check weigh
  // the count against the bytes left.
  if (!ReadListHeader(fs, bIdsOnly ? 4 : 8, count, "CHistoryList")) return false;
  if (bIdsOnly) return ReadLinkIDs(fs, count, m_listLinkIDs);
  return ReadOwnedRecords(
      fs, count, m_lstRecords, [] { return new CHistoryRecord; }, "CHistoryList");
}

void CHistoryList::ConvertLinkIDsToRealPointers(const CHistoryIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstRecords, "CHistoryList: record", true);
}

CHistoryRecord* CHistoryList::FindLatest(int32_t nNationID) const {
  CHistoryRecord* pBest = nullptr;
  for (CHistoryRecord* p : m_lstRecords) {
    if (!p || (nNationID != -1 && p->m_nNationID != nNationID)) continue;
    // The strict comparison keeps the earlier entry when dates are equal.
    if (!pBest || p->m_dateStart.IsLaterThan(pBest->m_dateStart)) pBest = p;
  }
  return pBest;
}

int32_t CHistoryList::GetMaxID() const {
  int32_t maxID = -1;
  // The flag lets the first record count whatever its id, so a list holding just id -5 gives -5
  // and not -1.
  bool any = false;
  for (const CHistoryRecord* p : m_lstRecords)
    if (p && (!any || p->m_nID > maxID)) {
      maxID = p->m_nID;
      any = true;
    }
  return maxID;
}

template <class F>
void CHistoryList::InsertionSort(F goesBefore) {
  std::list<CHistoryRecord*> old;
  old.swap(m_lstRecords);
  // Values 5, 3, 5 in ascending order: 3 goes before the first 5, and the second 5 finds nothing
  // greater and goes to the end, so equal keys keep their order. This needs a strict comparison;
  // with "or equal" they would be reversed.
  for (CHistoryRecord* p : old) {
    auto it = m_lstRecords.begin();
    // A null record goes to the end, and a null one already held is never an insertion point.
    if (p)
      it = std::find_if(m_lstRecords.begin(), m_lstRecords.end(),
                        [&](const CHistoryRecord* q) { return q && goesBefore(*p, *q); });
    else
      it = m_lstRecords.end();
    m_lstRecords.insert(it, p);
  }
}

void CHistoryList::SortByNameAscending() {
  // In all these comparisons a is the record being inserted and b one already held, so "b greater
  // than a" gives ascending order.
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_wstrShortName.m_strText > a.m_wstrShortName.m_strText;
  });
}

void CHistoryList::SortByNameDescending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_wstrShortName.m_strText < a.m_wstrShortName.m_strText;
  });
}

// Compares the record date, not the start or end of a reign.
void CHistoryList::SortByDateAscending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_dateRecord.IsLaterThan(a.m_dateRecord);
  });
}

void CHistoryList::SortByDateDescending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_dateRecord.IsEarlierThan(a.m_dateRecord);
  });
}

void CHistoryList::SortByValueAscending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_nRankingValue > a.m_nRankingValue;
  });
}

void CHistoryList::SortByValueDescending() {
  // A record of value -1 never takes one in front of it.
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    // Values 3, -1, 5 become 5, 3, -1, but -1, 5, 3 stay as they are because nothing is put before
    // the -1.
    return b.m_nRankingValue != -1 && b.m_nRankingValue < a.m_nRankingValue;
  });
}

void CHistoryList::SortByTextAscending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_strNationName.m_strText > a.m_strNationName.m_strText;
  });
}

void CHistoryList::SortByTextDescending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_strNationName.m_strText < a.m_strNationName.m_strText;
  });
}
