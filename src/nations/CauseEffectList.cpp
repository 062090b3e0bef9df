/*
 * Stores, digests and maintains an owned list of dated records. Each type names its fields once,
 * in a private Transfer template that Read, Write and Describe run with a reader, a writer or a
 * digest, so the three agree on the fields and their order. Version words stay outside Transfer:
 * Read checks them before any field is taken, and Write puts the current one first. AddRecord
 * appends at the tail and RemoveRecordsBefore deletes by date.
 */
#include "nations/CauseEffectList.h"

#include <algorithm>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"

namespace {
// The version word, the id, the cause, two dates and three values.
constexpr uint32_t kCauseEffectBytes = 72;
}  // namespace

// The order of these calls is the stored layout. The version word and the four-byte values make 24
// of the 72 bytes, which leaves 24 for each date; a field added here changes that minimum too.
template <class Io>
void CCauseEffect::Transfer(Io& io) {
  io.Value(m_nID, "id");
  io.Value(m_nCause, "cause");
  io.Record(m_date, "date");
  io.Record(m_dateSecond, "second date");
  io.Value(m_nNationID, "nation");
  io.Value(m_nOtherNationID, "other nation");
  io.Value(m_nDelta, "delta");
}

bool CCauseEffect::Write(CFileStream& fs) {
  m_nVersion = CAUSE_EFFECT_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CCauseEffect::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version != CAUSE_EFFECT_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CCauseEffect::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  if (!io.Ok())
    LogMessage(LOG_ERROR, "CCauseEffect::Read - record cut short at the %s\n", io.Failed());
  return io.Ok();
}

void CCauseEffect::Describe(CRecordDigest& io) { Transfer(io); }

void CCauseEffectList::Clear(bool bDelete) {
  // Without bDelete the records are only forgotten, so the caller must already hold them
  // elsewhere.
  if (bDelete)
    for (CCauseEffect* p : m_lstRecords) delete p;
  m_lstRecords.clear();
}

template <class Io>
void CCauseEffectList::Transfer(Io& io) {
  TransferOwnedRecords(
      io, m_lstRecords, kCauseEffectBytes, [] { return new CCauseEffect; }, SRecordKeyByID{},
      "cause effect");
}

bool CCauseEffectList::Write(CFileStream& fs) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CCauseEffectList::Read(CFileStream& fs) {
  if (!ReadListVersion(fs, "CCauseEffectList")) return false;
  CRecordReader io(fs);
  Transfer(io);
  // The right side runs only after a failure; it logs the part that failed and supplies the false.
  return io.Ok() || LogListFailure("CCauseEffectList", io.Failed());
}

void CCauseEffectList::Describe(CRecordDigest& io) { Transfer(io); }

void CCauseEffectList::AddRecord(int32_t nCause, int32_t nOtherNationID, int32_t nNationID,
                                 int32_t nDelta, const CDate& date, const CDate& dateSecond) {
  // Starting from 0 gives an empty list the id 1; held ids 3 and 7 give 8. An id comes back into
  // use once the record with the largest id is removed.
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
    if ((*it)->m_date.IsEarlierThan(date)) {
      delete *it;
      // Erasing frees only the list node, hence the delete before it, and returns the next
      // position, as the old iterator is no longer valid.
      it = m_lstRecords.erase(it);
    } else {
      ++it;
    }
  }
}
