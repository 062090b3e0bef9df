/*
 * Saves, loads, numbers and prunes a list that owns its records. New records go to the tail and
 * pruning by date keeps the others in order. List and record carry separate version words, 1 and
 * 2, each checked on reading.
 */
#include "nations/CauseEffectList.h"

#include <algorithm>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/RecordIO.h"

namespace {
constexpr int32_t kCauseEffectVersion = 2;
// The six ints take 24 of these bytes, which leaves 24 for each of the two dates; new record
// fields would change this size.
constexpr uint32_t kCauseEffectBytes = 72;
}  // namespace

bool CCauseEffect::Write(CFileStream& fs) {
  m_nVersion = kCauseEffectVersion;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nCause);
  m_date.Write(fs);
  m_dateSecond.Write(fs);
  fs.WriteInt(m_nNationID);
  fs.WriteInt(m_nOtherNationID);
  fs.WriteInt(m_nDelta);
  return true;
}

bool CCauseEffect::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version != kCauseEffectVersion) {
    LogMessage(LOG_ERROR, "CCauseEffect::Read - unknown version (%d)\n", version);
    return false;
  }
  return fs.ReadInt(m_nID) && fs.ReadInt(m_nCause) && m_date.Read(fs) && m_dateSecond.Read(fs) &&
         fs.ReadInt(m_nNationID) && fs.ReadInt(m_nOtherNationID) && fs.ReadInt(m_nDelta);
}

void CCauseEffectList::Clear(bool bDelete) {
  if (bDelete)
    for (CCauseEffect* p : m_lstRecords) delete p;
  m_lstRecords.clear();
}

bool CCauseEffectList::Write(CFileStream& fs) {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (CCauseEffect* p : m_lstRecords) p->Write(fs);
  return true;
}

bool CCauseEffectList::Read(CFileStream& fs) {
  int32_t count = 0;
  if (!ReadListHeader(fs, kCauseEffectBytes, count, "CCauseEffectList")) return false;
  return ReadOwnedRecords(
      fs, count, m_lstRecords, [] { return new CCauseEffect; }, "CCauseEffectList");
}

void CCauseEffectList::AddRecord(int32_t nCause, int32_t nOtherNationID, int32_t nNationID,
                                 int32_t nDelta, const CDate& date, const CDate& dateSecond) {
  // The count cannot give the id once old records are removed: with ids 1, 2, 3 and the first
  // removed, count plus one is 3, still in use, while this gives 4.
  int32_t maxID = 0;
  for (const CCauseEffect* p : m_lstRecords) maxID = std::max(maxID, p->m_nID);
  auto* p = new CCauseEffect;
  p->m_nID = maxID + 1;
  p->m_nCause = nCause;
  p->m_nOtherNationID = nOtherNationID;
  p->m_nNationID = nNationID;
  p->m_nDelta = nDelta;
  p->m_date = date;
  p->m_dateSecond = dateSecond;
  m_lstRecords.push_back(p);
}

void CCauseEffectList::RemoveRecordsBefore(const CDate& date) {
  // Exactly the records dated earlier go, also where a damaged save repeats an id.
  for (auto it = m_lstRecords.begin(); it != m_lstRecords.end();) {
    // A record of exactly this date stays. The position must come from erase, because the erased
    // iterator is no longer valid.
    if ((*it)->m_date.IsEarlierThan(date)) {
      delete *it;
      it = m_lstRecords.erase(it);
    } else {
      ++it;
    }
  }
}
