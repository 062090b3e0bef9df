/*
 * Stores history records in versioned form and keeps ordered lists of them, saved either as full
 * records or as bare ids. A list read as ids holds them in m_listLinkIDs until
 * ConvertLinkIDsToRealPointers turns them into entries, so searches and sorts see nothing of them
 * before that. Entries may be null, and the searches and sorts allow for it. Whether a list owns
 * its records is known only to the caller, who says so through the flag of Clear.
 */
#include "nations/HistoryList.h"

#include <algorithm>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
// The shortest record: its version word and one more.
constexpr uint32_t kMinHistoryRecordBytes = 8;

constexpr size_t kVersion5SkippedBytes = 224;
// 108 ints, one row of three fewer than the present table. After reading version 3, the last row
// keeps the values it had.
constexpr int kTableIntsOfVersion3 = 36 * 3;

}  // namespace

// The items are cumulative, and each early return marks where an older version ends: version 2
// stops after the figures, version 3 after its shorter table, version 4 after the full one. New
// items belong at the end behind a new version check, or older records would be read out of place.
template <class Io>
void CHistoryRecord::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_nPersonID, "person");
  io.Value(m_nNationID, "nation");
  io.Record(m_dateStart, "start");
  io.Record(m_dateEnd, "end");
  io.Values(m_anFigures, HISTORY_FIGURE_COUNT, "figures");
  if (v < HISTORY_V3_SHORT_TABLE) return;
  if (v < HISTORY_V4_TABLE) {
    io.Values(&m_aanTable[0][0], kTableIntsOfVersion3, "table");
    return;
  }
  io.Values(&m_aanTable[0][0], HISTORY_TABLE_ROWS * 3, "table");
  if (v < HISTORY_V5_ONLY_DROPPED_BLOCK) return;
  if (v == HISTORY_V5_ONLY_DROPPED_BLOCK) {
    // The block is stepped over rather than kept, so that the stream stands at the end of the
    // record for whatever follows.
    io.Skip(kVersion5SkippedBytes, "dropped block");
    return;
  }
  io.Record(m_dateRecord, "record date");
  io.Value(m_nColour, "colour");
  io.Value(m_nFlagNumber, "flag");
  io.Value(m_nRankingValue, "ranking");
  io.String(m_strNationName, "nation name");
  io.String(m_strThirdText, "third text");
  io.String(m_strPortrait, "portrait");
  io.WideString(m_wstrShortName, "short name");
  io.WideString(m_wstrFullName, "full name");
  if (v < HISTORY_V7_FALLEN) return;
  io.Value(m_nFallenNationID, "fallen nation");
  io.Value(m_nFallenPersonID, "fallen person");
}

bool CHistoryRecord::Write(CFileStream& fs) {
  fs.WriteInt(HISTORY_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, HISTORY_RECORD_VERSION);
  return true;
}

bool CHistoryRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < HISTORY_OLDEST_RECORD_VERSION || version > HISTORY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CHistoryRecord::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  return io.Ok();
}

void CHistoryRecord::Describe(CRecordDigest& io) { Transfer(io, HISTORY_RECORD_VERSION); }

void CHistoryList::Clear(bool bDelete) {
  // Pass true only for a list that owns its records; otherwise their owner would be left with
  // dangling pointers.
  if (bDelete)
    for (CHistoryRecord* p : m_lstRecords) delete p;
  m_lstRecords.clear();
  m_listLinkIDs.RemoveAll();
}

template <class Io>
void CHistoryList::Transfer(Io& io, bool bIdsOnly) {
  if (bIdsOnly)
    TransferLinkIDs(io, m_lstRecords, m_listLinkIDs);
  else
    TransferOwnedRecords(
        io, m_lstRecords, kMinHistoryRecordBytes, [] { return new CHistoryRecord; },
        SRecordKeyByID{}, "history record");
}

bool CHistoryList::Write(CFileStream& fs, bool bIdsOnly) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io, bIdsOnly);
  return true;
}

bool CHistoryList::Read(CFileStream& fs, bool bIdsOnly) {
  if (!ReadListVersion(fs, "CHistoryList")) return false;
  CRecordReader io(fs);
  Transfer(io, bIdsOnly);
  // The failure is logged only when the reader is not Ok, since the right side is evaluated only
  // then.
  return io.Ok() || LogListFailure("CHistoryList", io.Failed());
}

void CHistoryList::ConvertLinkIDsToRealPointers(const CHistoryIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstRecords, "CHistoryList: record", true);
}

CHistoryRecord* CHistoryList::FindLatest(int32_t nNationID) const {
  CHistoryRecord* pBest = nullptr;
  for (CHistoryRecord* p : m_lstRecords) {
    if (!p || (nNationID != -1 && p->m_nNationID != nNationID)) continue;
    // The comparison is strict, so on equal start dates the record met first stays.
    if (!pBest || p->m_dateStart.IsLaterThan(pBest->m_dateStart)) pBest = p;
  }
  return pBest;
}

int32_t CHistoryList::GetMaxID() const {
  int32_t maxID = -1;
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
  // The swap leaves m_lstRecords empty, so it can be rebuilt while the old order is walked.
  old.swap(m_lstRecords);
  for (CHistoryRecord* p : old) {
    auto it = m_lstRecords.begin();
    if (p)
      it = std::find_if(m_lstRecords.begin(), m_lstRecords.end(),
                        [&](const CHistoryRecord* q) { return q && goesBefore(*p, *q); });
    else
      it = m_lstRecords.end();
    m_lstRecords.insert(it, p);
  }
}

void CHistoryList::SortByNameAscending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_wstrShortName.m_strText > a.m_wstrShortName.m_strText;
  });
}

void CHistoryList::SortByNameDescending() {
  InsertionSort([](const CHistoryRecord& a, const CHistoryRecord& b) {
    return b.m_wstrShortName.m_strText < a.m_wstrShortName.m_strText;
  });
}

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
    // The check makes the outcome depend on the starting order: values -1, 5, 9 become -1, 9, 5,
    // while 5, -1, 9 become 9, 5, -1.
    return b.m_nRankingValue != -1 && b.m_nRankingValue < a.m_nRankingValue;
  });
}

// The text compared is the nation name, not m_strThirdText.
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

void CHistoryList::Describe(CRecordDigest& io, bool bIdsOnly) { Transfer(io, bIdsOnly); }
