/*
 * Reads a counted run of parties from a campaign stream and owns them as raw pointers. Read
 * empties the list, and after a failure empties it again, so a half-read list never remains.
 */
#include "persons/PoliticalPartyList.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "persons/PoliticalParty.h"

namespace {
// The smallest party record: its version word.
constexpr uint32_t kMinPartyBytes = 4;
}  // namespace

template <class Io>
void CPoliticalPartyList::Transfer(Io& io) {
  static_assert(!Io::kWriting, "party lists are only read");
  int32_t nCount = 0;
  io.Count(nCount, kMinPartyBytes, "party count");
  for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
    // The party joins the list before it is read, so Clear also frees one that fails. The count
    // logged by Read then includes it: 3 means the third party failed.
    auto* p = new CPoliticalParty(-1);
    m_lstParties.push_back(p);
    io.Record(*p, "party");
  }
}

bool CPoliticalPartyList::Read(CFileStream& fs) {
  Clear();
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion != PARTY_LIST_RECORD_VERSION) return false;
  CRecordReader io(fs);
  Transfer(io);
  if (io.Ok()) return true;
  LogMessage(LOG_ERROR,
             "CPoliticalPartyList::Read - the list cannot be read at its %s (party %d)\n",
             io.Failed(), GetCount());
  Clear();
  return false;
}

void CPoliticalPartyList::Clear() {
  for (CPoliticalParty*& p : m_lstParties) {
    delete p;
    p = nullptr;
  }
  m_lstParties.clear();
}
