// A nation's log of friendship changes: why, towards whom, by how much and when. The AI sums it
// by cause and partner and drops what is older than six months.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/math/Date.h"

class CFileStream;
class CRecordDigest;

constexpr int32_t CAUSE_EFFECT_RECORD_VERSION = 2;

class CCauseEffect {
 public:
  // Version 2; sets the version word.
  bool Write(CFileStream& fs);
  // Only version 2 exists in stored data: another version, or a record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  void Describe(CRecordDigest& io);

  int32_t m_nVersion = -1;
  int32_t m_nID = -1;  // 1 and up, unique within the list
  int32_t m_nCause = 0;
  CDate m_date;
  CDate m_dateSecond;  // the same date, stored a second time
  int32_t m_nNationID = -1;
  int32_t m_nOtherNationID = -1;
  int32_t m_nDelta = -1;  // as requested, before the friendship value was clamped

 private:
  template <class Io>
  void Transfer(Io& io);
};

class CCauseEffectList {
 public:
  CCauseEffectList() = default;
  CCauseEffectList(const CCauseEffectList&) = delete;
  CCauseEffectList& operator=(const CCauseEffectList&) = delete;
  virtual ~CCauseEffectList() { Clear(true); }

  void Clear(bool bDelete);
  // Version 1, count, the records oldest first; true.
  virtual bool Write(CFileStream& fs);
  // Appends the records of the list record after those held. A list of another version, a
  // count beyond the bytes left or a damaged record answers false and appends nothing.
  virtual bool Read(CFileStream& fs);
  // The records by id.
  void Describe(CRecordDigest& io);
  // Appends a record with id = 1 + the largest id held (1 for an empty list).
  void AddRecord(int32_t nCause, int32_t nOtherNationID, int32_t nNationID, int32_t nDelta,
                 const CDate& date, const CDate& dateSecond);
  // Deletes every record dated earlier than the date; the others keep their order.
  void RemoveRecordsBefore(const CDate& date);
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  std::list<CCauseEffect*> m_lstRecords;  // owned, oldest first

 private:
  template <class Io>
  void Transfer(Io& io);
};
