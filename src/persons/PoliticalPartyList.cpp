/*
 * Rebuilds the party list from a stream: it clears the old parties, checks version and count, then
 * loads the records. A failure leaves the list empty.
 */
#include "persons/PoliticalPartyList.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/PoliticalParty.h"

namespace {
// The smallest party record: its version word.
constexpr uint32_t kMinPartyBytes = 4;
}  // namespace

bool CPoliticalPartyList::Read(CFileStream& fs) {
  Clear();
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion != 1) return false;
  int32_t nCount = 0;
  // Dividing the bytes left bounds the count before anything is allocated: 40 bytes allow at most
  // 10 parties.
  if (!fs.ReadInt(nCount) || nCount < 0 ||
      static_cast<uint32_t>(nCount) > fs.GetRemaining() / kMinPartyBytes) {
    LogMessage(LOG_ERROR, "CPoliticalPartyList::Read - the count %d does not fit the bytes left\n",
               nCount);
    return false;
  }
  for (int32_t i = 0; i < nCount; ++i) {
    auto* p = new CPoliticalParty(-1);
    // The list owns the party before it is read, so Clear also deletes one that fails.
    m_lstParties.push_back(p);
    if (!p->Read(fs)) {
      LogMessage(LOG_ERROR, "CPoliticalPartyList::Read - party %d of %d could not be read\n", i + 1,
                 nCount);
      Clear();
      return false;
    }
  }
  return true;
}

void CPoliticalPartyList::Clear() {
  for (CPoliticalParty*& p : m_lstParties) {
    delete p;
    p = nullptr;
  }
  m_lstParties.clear();
}
