#include "persons/TreatyList.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "persons/Treaty.h"

namespace {
constexpr int32_t kTreatyListVersion = 1;
// The smallest treaty record: its version word.
constexpr uint32_t kMinTreatyBytes = 4;
}  // namespace

bool CTreatyList::Write(CFileStream& fs) {
  fs.WriteInt(kTreatyListVersion);
  fs.WriteInt(static_cast<int32_t>(m_lstTreaties.size()));
  for (CTreaty* p : m_lstTreaties) {
    if (p)
      p->Write(fs);
    else
      CTreaty().Write(fs);
  }
  return true;
}

bool CTreatyList::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion != kTreatyListVersion) return false;
  int32_t nCount = 0;
  if (!fs.ReadInt(nCount) || nCount < 0 ||
      static_cast<uint32_t>(nCount) > fs.GetRemaining() / kMinTreatyBytes) {
    LogMessage(LOG_ERROR, "CTreatyList::Read - the count %d does not fit the bytes left\n", nCount);
    return false;
  }
  std::list<CTreaty*> read;
  for (int32_t i = 0; i < nCount; ++i) {
    auto* p = new CTreaty();
    read.push_back(p);
    if (!p->Read(fs)) {
      LogMessage(LOG_ERROR, "CTreatyList::Read - treaty %d of %d could not be read (version %d)\n",
                 i + 1, nCount, p->m_nVersion);
      for (CTreaty* q : read) delete q;
      return false;
    }
  }
  m_lstTreaties.splice(m_lstTreaties.end(), read);
  return true;
}

void CTreatyList::Clear(bool bDelete) {
  if (bDelete)
    for (CTreaty*& p : m_lstTreaties) {
      delete p;
      p = nullptr;
    }
  m_lstTreaties.clear();
}

void CTreatyList::Describe(CRecordDigest& io) {
  long long nIndex = 0;
  for (CTreaty* p : m_lstTreaties)
    if (p) io.Element(*p, nIndex++);
}
