/*
 * Owns the campaign's states and moves them to or from a stream, or into a digest. Read, Write and
 * Describe share Transfer, so one call fixes the record layout for all three; the list version in
 * front is handled by Read and Write themselves.
 */
#include "campaign/StateList.h"

#include "campaign/State.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"

namespace {
// A state is a castle record and its block: far more than this.
constexpr uint32_t kMinStateRecordBytes = 64;
}  // namespace

CStateList::~CStateList() { Clear(); }

void CStateList::Clear() {
  // The list holds bare pointers, so clearing it alone would leak the states. Pointers to them
  // kept elsewhere dangle after this.
  for (CState* p : m_lstStates) delete p;
  m_lstStates.clear();
}

template <class Io>
void CStateList::Transfer(Io& io) {
  TransferOwnedRecords(
      io, m_lstStates, kMinStateRecordBytes, [] { return new CState; }, SRecordKeyByID{}, "state");
}

bool CStateList::Read(CFileStream& fs) {
  if (!ReadListVersion(fs, "CStateList")) return false;
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok() || LogListFailure("CStateList", io.Failed());
}

bool CStateList::Write(CFileStream& fs) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

void CStateList::Describe(CRecordDigest& io) { Transfer(io); }
