/*
 * Stores one treaty as a version word and a field walk shared by writer, reader and digest.
 */
#include "persons/Treaty.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

template <class Io>
void CTreaty::Transfer(Io& io, int32_t v) {
  // Version 1 runs from the kind to value F; version 2 adds G at the end, version 3 puts A in
  // front.
  if (v >= TREATY_V3_VALUE_A) io.Value(m_nTreatyValueA, "value A");
  io.Value(m_nKind, "kind");
  io.Record(m_dateA, "date A");
  io.Record(m_dateB, "date B");
  io.Value(m_nTreatyValueB, "value B");
  io.Value(m_nNationID1, "nation id 1");
  io.Value(m_nNationID2, "nation id 2");
  io.Value(m_nTreatyValueC, "value C");
  io.Value(m_nTreatyValueD, "value D");
  io.Value(m_nTreatyValueE, "value E");
  io.Value(m_nTreatyValueF, "value F");
  if (v >= TREATY_V2_VALUE_G) io.Value(m_nTreatyValueG, "value G");
}

bool CTreaty::Write(CFileStream& fs) {
  m_nVersion = TREATY_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CTreaty::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  // Kept before the range check, so that CTreatyList can log the version of a refused record.
  m_nVersion = v;
  if (v < TREATY_OLDEST_RECORD_VERSION || v > TREATY_RECORD_VERSION) return false;
  CRecordReader io(fs);
  Transfer(io, v);
  return io.Ok();
}

void CTreaty::Describe(CRecordDigest& io) { Transfer(io, TREATY_RECORD_VERSION); }
