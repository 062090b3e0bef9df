// One entry of the campaign's history: a reign of a ruler over a nation, with the nation's
// figures at both ends, or the head of an enemy general a person's troops took in battle.
#pragma once

#include <cstdint>

#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"

class CFileStream;

constexpr int HISTORY_FIGURES = 22;
constexpr int HISTORY_TABLE_VALUES = 37 * 3;

class CHistoryRecord {
 public:
  CHistoryRecord();

  // Version 7.
  void Write(CFileStream& fs);
  // Versions 2..7; fields a version does not store keep their values. False for another
  // version (nothing past the version word is read) and for a record cut short or holding a
  // text longer than its bound.
  [[nodiscard]] bool Read(CFileStream& fs);

  int32_t m_nID = -1;  // unique within its list
  int32_t m_nPersonID = -1;
  int32_t m_nNationID = -1;
  CDate m_dateStart;
  CDate m_dateEnd;
  int32_t m_anFigures[HISTORY_FIGURES] = {};
  int32_t m_anTable[HISTORY_TABLE_VALUES] = {};  // 37 triples
  CMyWideString m_wstrName;                      // head: the fallen person's short display name
  CMyWideString m_wstrFullName;                  // head: his full display name
  CDate m_dateRecord;                            // head: the date of the battle
  int32_t m_nRankingValue = 46;                  // head: his post number
  int32_t m_nValueB = -1;                        // head: his nation's flag
  int32_t m_nValueC = -1;                        // head: his nation's colour
  CMyString m_strText1;                          // head: his nation's name
  CMyString m_strText2;                          // head: his portrait
  CMyString m_strText3;
  int32_t m_nValueD = -1;  // head: his nation id
  int32_t m_nValueE = -1;  // head: his id
};
