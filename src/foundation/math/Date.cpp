/*
 * Steps a calendar date, stores it and derives daylight and weather chances from it. A step
 * carries upward from hour to day, month and year, and passes over year 0. One Transfer walk
 * serves reading, writing and the digest, so all three share the same item order. Rain, fog and
 * the fourth weather kind multiply a base for the quarter by a factor for the time of day.
 */
#include "foundation/math/Date.h"

#include <tuple>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {

// Months count from 0, so case 1 is the short month. Every fourth year is a leap year, centuries
// included: 1900 gives 29.
int DaysInMonth(int32_t nMonth, int32_t nYear) {
  switch (nMonth) {
    case 1:
      return nYear % 4 == 0 ? 29 : 28;
    case 3:
    case 5:
    case 8:
    case 10:
      return 30;
    default:
      return 31;
  }
}

// Quarter of the year for daylight and weather; months outside 0..11 join the nearest quarter.
int Quarter(int32_t nMonth) {
  if (nMonth < 3) return 0;
  if (nMonth < 6) return 1;
  if (nMonth < 9) return 2;
  return 3;
}

// Years counted without the missing year 0: -1 and 1 are neighbours.
int64_t YearOrdinal(int32_t nYear) { return nYear > 0 ? int64_t{nYear} - 1 : int64_t{nYear}; }

// The values index the three-entry factor tables below, so their order must match those tables.
enum TimeOfDay { NIGHT, MORNING, AFTERNOON };

TimeOfDay GetTimeOfDay(int32_t nHour, int nSunrise) {
  if (nHour < nSunrise) return NIGHT;
  return nHour < 13 ? MORNING : AFTERNOON;
}

constexpr int kSunrise[4] = {8, 7, 6, 7};
constexpr int kSunset[4] = {17, 18, 19, 18};
constexpr double kRainBase[4] = {0, 35, 5, 10};
constexpr double kWeather4Base[4] = {5, 15, 5, 10};
constexpr double kFogBase[4] = {5, 20, 5, 10};

}  // namespace

CDate& CDate::operator=(const CDate& other) {
  m_nYear = other.m_nYear;
  m_nMonth = other.m_nMonth;
  m_nDay = other.m_nDay;
  m_nHour = other.m_nHour;
  m_nSubHour = other.m_nSubHour;
  return *this;
}

template <class Io>
void CDate::Transfer(Io& io, int32_t v) {
  io.Value(m_nYear, "year");
  io.Value(m_nMonth, "month");
  // Version 1 records end after the month, so reading on would take bytes that belong to whatever
  // follows.
  if (v < DATE_V2_DAY_AND_HOUR) return;
  io.Value(m_nDay, "day");
  io.Value(m_nHour, "hour");
  io.Value(m_nSubHour, "sub hour");
}

bool CDate::Write(CFileStream& fs) {
  m_nVersion = DATE_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return !fs.HasError();
}

bool CDate::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < DATE_OLDEST_RECORD_VERSION || version > DATE_RECORD_VERSION) return false;
  // Read aside: a record cut short leaves every field as it was.
  CDate read(*this);
  CRecordReader io(fs);
  // For version 1 the day, hour and sub hour keep the values copied from this date.
  read.Transfer(io, version);
  if (!io.Ok()) return false;
  *this = read;
  // The assignment above leaves out the version word, so it is set separately.
  m_nVersion = version;
  return true;
}

void CDate::Describe(CRecordDigest& io) { Transfer(io, DATE_RECORD_VERSION); }

void CDate::NextHour() {
  if (m_nHour < 23) {
    ++m_nHour;
  } else {
    NextDay();
    m_nHour = 0;
  }
}

void CDate::NextDay() {
  // The length is taken before the month changes. NextMonth does not clamp the day, so day 31 can
  // stand in month 1; >= then still rolls it over to day 1 of month 2.
  if (m_nDay >= DaysInMonth(m_nMonth, m_nYear)) {
    NextMonth();
    m_nDay = 1;
  } else {
    ++m_nDay;
  }
}

void CDate::NextMonth() {
  if (m_nMonth < 11) {
    ++m_nMonth;
  } else {
    m_nMonth = 0;
    ++m_nYear;
    if (m_nYear == 0) m_nYear = 1;
  }
}

void CDate::PrevMonth() {
  if (m_nMonth > 0) {
    --m_nMonth;
  } else {
    m_nMonth = 11;
    --m_nYear;
    if (m_nYear == 0) m_nYear = -1;
  }
}

bool CDate::IsLaterThan(const CDate& other) const {
  // Compares year first and sub hour last; equal dates are neither later nor earlier.
  return std::tie(m_nYear, m_nMonth, m_nDay, m_nHour, m_nSubHour) >
         std::tie(other.m_nYear, other.m_nMonth, other.m_nDay, other.m_nHour, other.m_nSubHour);
}

bool CDate::IsEarlierThan(const CDate& other) const { return other.IsLaterThan(*this); }

int32_t CDate::GetMonthsSince(const CDate& other) const {
  // From month 11 of year -1 to month 0 of year 1 the ordinals are -1 and 0, giving 12 + 0 - 11 =
  // 1 month.
  int64_t years = YearOrdinal(m_nYear) - YearOrdinal(other.m_nYear);
  return static_cast<int32_t>(12 * years + int64_t{m_nMonth} - other.m_nMonth);
}

int CDate::GetSeason() const {
  if (m_nMonth >= 0 && m_nMonth <= 11) return m_nMonth / 3;
  LogMessage(LOG_WARNING, "CDate::GetSeason() - Unknown month\n");
  return 3;
}

int CDate::GetSunriseHour() const { return kSunrise[Quarter(m_nMonth)]; }

int CDate::GetSunsetHour() const { return kSunset[Quarter(m_nMonth)]; }

double CDate::GetSnowChance() const {
  if (Quarter(m_nMonth) != 0) return 0.0;
  return m_nYear % 7 == 0 ? 60.0 : 30.0;
}

double CDate::GetRainChance() const {
  static constexpr double kEven[3] = {1, 2, 0.3};
  static constexpr double kOddSeventh[3] = {0.5, 2.5, 1.5};
  static constexpr double kOther[3] = {0.1, 0.3, 2};
  // The even test comes first, so year 14 uses kEven and year 21 kOddSeventh. Year 14, month 4,
  // hour 10 is morning in quarter 1: 35 * 2 = 70.
  const double* factors = m_nYear % 2 == 0 ? kEven : m_nYear % 7 == 0 ? kOddSeventh : kOther;
  return kRainBase[Quarter(m_nMonth)] * factors[GetTimeOfDay(m_nHour, GetSunriseHour())];
}

double CDate::GetWeather4Chance() const {
  static constexpr double kFactors[3] = {3, 0.75, 0.35};
  return kWeather4Base[Quarter(m_nMonth)] * kFactors[GetTimeOfDay(m_nHour, GetSunriseHour())];
}

double CDate::GetFogChance() const {
  static constexpr double kFactors[3] = {3, 0.5, 0.25};
  // In quarter 1 the sun rises at 7, so hour 3 gives 20 * 3 = 60 and hour 14 gives 20 * 0.25 = 5.
  return kFogBase[Quarter(m_nMonth)] * kFactors[GetTimeOfDay(m_nHour, GetSunriseHour())];
}
