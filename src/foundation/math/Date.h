// The campaign and battle calendar: year (no year 0), month 0..11, day from 1, hour 0..23 and a
// finer step below the hour. The campaign steps it by months, a battle by hours.
#pragma once

#include <cstdint>

class CFileStream;
class CRecordDigest;

// The date record's version written and the oldest read; the second brought day, hour and the
// finer step.
constexpr int32_t DATE_RECORD_VERSION = 2;
constexpr int32_t DATE_OLDEST_RECORD_VERSION = 1;
constexpr int32_t DATE_V2_DAY_AND_HOUR = 2;
static_assert(DATE_OLDEST_RECORD_VERSION < DATE_V2_DAY_AND_HOUR);

class CDate {
 public:
  CDate() = default;
  CDate(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nSubHour)
      : m_nYear(nYear), m_nMonth(nMonth), m_nDay(nDay), m_nHour(nHour), m_nSubHour(nSubHour) {}
  CDate(const CDate& other) = default;
  // Copies the five calendar fields, not the record's version word.
  CDate& operator=(const CDate& other);

  // Version 2 and the five fields; sets the version word to 2. True when every byte was written.
  bool Write(CFileStream& fs);
  // Version 1 holds year and month, version 2 all five fields. Any other version, or a record cut
  // short, answers false and leaves every field (and the version word) as it was.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The record's items after the version word, for one version, in either direction.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  void NextHour();
  void NextDay();
  void NextMonth();
  void PrevMonth();

  void SetYear(int32_t nYear) { m_nYear = nYear == 0 ? -1 : nYear; }
  void SetMonth(int32_t nMonth) { m_nMonth = nMonth; }
  void SetDay(int32_t nDay) { m_nDay = nDay; }
  void SetHour(int32_t nHour) { m_nHour = nHour; }

  bool IsLaterThan(const CDate& other) const;
  bool IsEarlierThan(const CDate& other) const;
  // Whole months from the other date to this one (negative when the other is later).
  int32_t GetMonthsSince(const CDate& other) const;

  int GetSeason() const;
  int GetSunriseHour() const;
  int GetSunsetHour() const;
  // Percent chances of the weather kinds for this month, year and hour.
  double GetSnowChance() const;
  double GetRainChance() const;
  double GetWeather4Chance() const;
  double GetFogChance() const;

  int32_t m_nVersion = -1;
  int32_t m_nYear = 1;
  int32_t m_nMonth = 0;
  int32_t m_nDay = 1;
  int32_t m_nHour = 0;
  int32_t m_nSubHour = 0;
};
