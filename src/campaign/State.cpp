/*
 * Stores, reads and digests a castle record followed by the state's own block. TransferBlock is
 * the single list of the block's items, and writer, reader and digest all pass through it, so
 * their order cannot drift apart. The block's version is handled outside it, by Write and Read.
 */
#include "campaign/State.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

template <class Io>
void CState::TransferBlock(Io& io) {
  // This is the stored order, not the numeric one: 2, 1, 5, 6, 3, 4, 7, 8. Sorting it would swap
  // values of existing files without an error.
  for (int32_t* p : {&m_nStateValue2, &m_nStateValue1, &m_nStateValue5, &m_nStateValue6,
                     &m_nStateValue3, &m_nStateValue4, &m_nStateValue7, &m_nStateValue8})
    io.Value(*p, "state values");
  io.String(m_strStateTextB, "state text B");
  io.String(m_strStateTextA, "state text A");
}

bool CState::Write(CFileStream& fs) {
  CCastle::Write(fs);
  m_nStateVersion = STATE_BLOCK_VERSION;
  fs.WriteInt(m_nStateVersion);
  CRecordWriter io(fs);
  TransferBlock(io);
  return true;
}

bool CState::Read(CFileStream& fs) {
  if (!CCastle::Read(fs)) return false;
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CState::Read - state %d cut short\n", m_nID);
    return false;
  }
  // Set before the check, so after a refusal the member tells which version the file had.
  m_nStateVersion = nVersion;
  if (nVersion != STATE_BLOCK_VERSION) {
    LogMessage(LOG_ERROR, "CState::Read - state %d: unknown block version %d\n", m_nID, nVersion);
    return false;
  }
  CRecordReader io(fs);
  TransferBlock(io);
  if (!io.Ok()) LogMessage(LOG_ERROR, "CState::Read - state %d cut short at the %s\n", m_nID, io.Failed());
  return io.Ok();
}

void CState::Describe(CRecordDigest& io) {
  CCastle::Describe(io);
  TransferBlock(io);
}
