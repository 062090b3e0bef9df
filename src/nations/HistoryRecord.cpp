/*
 * Loads and saves a history record as one versioned run of fields. Writing uses version 7, while
 * reading accepts 2 to 7 and stops where the older layout ends, leaving the remaining members as
 * they were. Texts pass through bounded local buffers before they reach the members.
 */
#include "nations/HistoryRecord.h"

#include <string>

#include "foundation/io/FileStream.h"

namespace {
constexpr int32_t kHistoryVersion = 7;
constexpr int kVersion5Block = 224;
// Bounds of the stored texts, terminator included.
constexpr size_t kHistoryTextBound = 1025;
constexpr size_t kHistoryWideTextBound = 771;

bool ReadBoundedText(CFileStream& fs, CMyString& str) {
  // The target string changes after a successful read, so a failure leaves its old text.
  char sz[kHistoryTextBound];
  if (!fs.ReadString(sz, sizeof sz)) return false;
  str.AssignText(sz);
  return true;
}

bool ReadBoundedWideText(CFileStream& fs, CMyWideString& str) {
  char16_t sz[kHistoryWideTextBound];
  // The bound counts char16_t units. Passing sizeof would give 1542 for an array of 771.
  if (!fs.ReadWideString(sz, kHistoryWideTextBound)) return false;
  str.Assign(sz);
  return true;
}
}  // namespace

CHistoryRecord::CHistoryRecord() {
  m_dateStart.m_nYear = 0;  // unset
  m_dateEnd.m_nYear = 0;
}

void CHistoryRecord::Write(CFileStream& fs) {
  fs.WriteInt(kHistoryVersion);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nPersonID);
  fs.WriteInt(m_nNationID);
  m_dateStart.Write(fs);
  m_dateEnd.Write(fs);
  fs.Write(m_anFigures, sizeof m_anFigures);
  fs.Write(m_anTable, sizeof m_anTable);
  m_dateRecord.Write(fs);
  fs.WriteInt(m_nValueC);
  fs.WriteInt(m_nValueB);
  fs.WriteInt(m_nRankingValue);
  // The texts go out in the order 1, 3, 2, and value C before B; Read must follow the same order.
  fs.WriteString(m_strText1.GetString());
  fs.WriteString(m_strText3.GetString());
  fs.WriteString(m_strText2.GetString());
  fs.WriteWideString(m_wstrName.GetString());
  fs.WriteWideString(m_wstrFullName.GetString());
  fs.WriteInt(m_nValueD);
  fs.WriteInt(m_nValueE);
}

bool CHistoryRecord::Read(CFileStream& fs) {
  int32_t v = 0;
  // A refused version leaves the members untouched, while a later failure leaves those already
  // read changed.
  if (!fs.ReadInt(v) || v < 2 || v > kHistoryVersion) return false;
  bool ok = fs.ReadInt(m_nID) && fs.ReadInt(m_nPersonID) && fs.ReadInt(m_nNationID) &&
            m_dateStart.Read(fs) && m_dateEnd.Read(fs) && fs.Read(m_anFigures, sizeof m_anFigures);
  if (!ok) return false;
  if (v == 2) return true;
  // Version 3 lacks the last three table values, so these keep what they held.
  if (v == 3) return fs.Read(m_anTable, (HISTORY_TABLE_VALUES - 3) * sizeof(int32_t));
  if (!fs.Read(m_anTable, sizeof m_anTable)) return false;
  if (v == 4) return true;
  if (v == 5) {
    // Read to move past the block; its content is dropped.
    char block[kVersion5Block];
    return fs.Read(block, sizeof block);
  }
  ok = m_dateRecord.Read(fs) && fs.ReadInt(m_nValueC) && fs.ReadInt(m_nValueB) &&
       fs.ReadInt(m_nRankingValue) && ReadBoundedText(fs, m_strText1) &&
       ReadBoundedText(fs, m_strText3) && ReadBoundedText(fs, m_strText2) &&
       ReadBoundedWideText(fs, m_wstrName) && ReadBoundedWideText(fs, m_wstrFullName);
  if (!ok) return false;
  if (v == 6) return true;
  return fs.ReadInt(m_nValueD) && fs.ReadInt(m_nValueE);
}
