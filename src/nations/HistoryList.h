// Entries of the campaign's history: reign records (a ruler of a nation from a start to an end
// date with the nation's figures at both ends) and head records (an enemy general killed by a
// person's troops), and the lists that own or refer to them.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/containers/IntList.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"
#include "nations/RecordIO.h"

class CFileStream;
class CRecordDigest;

constexpr int HISTORY_FIGURE_COUNT = 22;
constexpr int HISTORY_TABLE_ROWS = 37;
constexpr int32_t HISTORY_RECORD_VERSION = 7;
constexpr int32_t HISTORY_OLDEST_RECORD_VERSION = 2;
// What each version of the history record brought (or, for the only one, held).
constexpr int32_t HISTORY_V3_SHORT_TABLE = 3;
constexpr int32_t HISTORY_V4_TABLE = 4;
constexpr int32_t HISTORY_V5_ONLY_DROPPED_BLOCK = 5;
constexpr int32_t HISTORY_V6_NAMES = 6;
constexpr int32_t HISTORY_V7_FALLEN = 7;
static_assert(HISTORY_OLDEST_RECORD_VERSION < HISTORY_V3_SHORT_TABLE &&
              HISTORY_V7_FALLEN <= HISTORY_RECORD_VERSION);
// The nation's figures a reign record keeps at the reign's start and end.
constexpr int HISTORY_START_POPULATION = 3;
constexpr int HISTORY_END_POPULATION = 4;
constexpr int HISTORY_START_GOLD_PER_POPULATION = 5;  // x 100
constexpr int HISTORY_END_GOLD_PER_POPULATION = 6;
constexpr int HISTORY_START_PUBLIC_ORDER = 7;  // x 100
constexpr int HISTORY_END_PUBLIC_ORDER = 8;
constexpr int HISTORY_START_ECONOMY = 9;  // x 100
constexpr int HISTORY_END_ECONOMY = 10;
// The counters a reign record keeps among its figures. The ruler's campaign score weighs the
// assassinations, battles, nations eliminated and castles at these places.
constexpr int HISTORY_ASSASSINATIONS = 1;
constexpr int HISTORY_MILITARY_TREATIES_BROKEN = 12;
constexpr int HISTORY_POLITICAL_TREATIES_BROKEN = 13;
constexpr int HISTORY_TRADE_TREATIES_BROKEN = 14;
constexpr int HISTORY_TREATIES_SIGNED = 15;  // also the marriages made
constexpr int HISTORY_PERSONS_REMOVED = 16;
constexpr int HISTORY_BATTLES_WON = 17;
constexpr int HISTORY_BATTLES_LOST = 18;
constexpr int HISTORY_NATIONS_ELIMINATED = 19;
constexpr int HISTORY_CASTLES_TAKEN_BY_FORCE = 20;  // the cities taken
constexpr int HISTORY_CASTLES_GAINED = 21;          // the cities converted: gained otherwise

class CHistoryRecord {
 public:
  // Version 7.
  bool Write(CFileStream& fs);
  // Versions 2 to 7; the fields an older version lacks keep their values. Another version, or a
  // record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  int32_t m_nID = -1;
  int32_t m_nPersonID = -1;  // the ruler of a reign
  int32_t m_nNationID = -1;
  CDate m_dateStart{0, 0, 1, 0, 0};  // year 0: not set
  CDate m_dateEnd{0, 0, 1, 0, 0};
  // A reign start sets the 4th (population), 6th (gold per population x 100), 8th (public order
  // x 100) and 10th (economy x 100).
  int32_t m_anFigures[HISTORY_FIGURE_COUNT] = {};
  int32_t m_aanTable[HISTORY_TABLE_ROWS][3] = {};
  // Head records: what is known of the fallen person.
  CMyWideString m_wstrShortName;
  CMyWideString m_wstrFullName;
  CDate m_dateRecord;            // the date of the battle
  int32_t m_nRankingValue = 46;  // his post number
  int32_t m_nFlagNumber = -1;    // his nation's flag
  int32_t m_nColour = -1;        // his nation's colour
  CMyString m_strNationName;
  CMyString m_strPortrait;
  CMyString m_strThirdText;
  int32_t m_nFallenNationID = -1;
  int32_t m_nFallenPersonID = -1;
};

// An ordered list of history records that owns them (the campaign's reigns, a person's heads) or
// refers to records owned elsewhere (a person's reigns, stored as ids until the link pass).
class CHistoryList {
 public:
  CHistoryList() = default;
  CHistoryList(const CHistoryList&) = delete;
  CHistoryList& operator=(const CHistoryList&) = delete;
  // Frees the nodes only: an owner clears its list with deletion first.
  virtual ~CHistoryList() = default;

  void AddTail(CHistoryRecord* pRecord) { m_lstRecords.push_back(pRecord); }
  // Removes every entry (and the ids waiting for the link pass), deleting the records when asked.
  void Clear(bool bDelete);
  // Version 1, count, then the ids (a null entry as -1, then the ids waiting for the link pass)
  // or the full records.
  bool Write(CFileStream& fs, bool bIdsOnly);
  // Appends what the list record holds: ids wait for the link pass, full records are created.
  // A list of another version, a count beyond the bytes left or a damaged record answers false
  // and appends nothing.
  [[nodiscard]] bool Read(CFileStream& fs, bool bIdsOnly);
  // Each record as lines of the digest, under its id (or the ids of a list stored as ids).
  void Describe(CRecordDigest& io, bool bIdsOnly);
  // Appends the record of each waiting id in order; an id the map does not hold gives a null
  // entry.
  void ConvertLinkIDsToRealPointers(const CHistoryIDMap& map);
  // Among the records of the nation (any nation for -1), the one with the latest start date; the
  // earlier in the list on equal dates; null for none.
  CHistoryRecord* FindLatest(int32_t nNationID) const;
  // The largest record id, -1 for an empty list.
  int32_t GetMaxID() const;
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  // The orders of the heads-cut list. Each takes the records out and inserts them again in list
  // order, so records of equal keys keep their order.
  void SortByNameAscending();
  void SortByNameDescending();
  void SortByDateAscending();
  void SortByDateDescending();
  void SortByValueAscending();
  void SortByValueDescending();
  void SortByTextAscending();
  void SortByTextDescending();

  std::list<CHistoryRecord*> m_lstRecords;
  CIntList m_listLinkIDs;  // ids read and not yet linked

 private:
  template <class Io>
  void Transfer(Io& io, bool bIdsOnly);
  // Rebuilds the list, inserting each record before the first one for which pGoesBefore
  // (new, held) answers true, else at the end.
  template <class F>
  void InsertionSort(F goesBefore);
};
