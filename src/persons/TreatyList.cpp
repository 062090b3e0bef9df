/*
 * Saves, loads and digests a list of treaties through one templated walk that branches on the kind
 * of stream. Loading gathers the records aside and hands them to the list only at the end, so a
 * failed read leaves the list as it was.
 */
#include "persons/TreatyList.h"

#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "persons/Treaty.h"

namespace {
constexpr int32_t kTreatyListVersion = 1;
// The smallest treaty record: its version word.
constexpr uint32_t kMinTreatyBytes = 4;
}  // namespace

template <class Io>
void CTreatyList::Transfer(Io& io) {
  // Every entry is stored, a null one as a treaty of its defaults; the digest shows the treaties
  // the list holds, by their place among them.
  int32_t nCount = static_cast<int32_t>(m_lstTreaties.size());
  io.Count(nCount, kMinTreatyBytes, "count");
  if constexpr (!Io::kWriting) {
    // Holds the new treaties until all are read; the early return below then frees them.
    std::vector<std::unique_ptr<CTreaty>> read;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      auto p = std::make_unique<CTreaty>();
      io.Record(*p, "treaty");
      if (io.Ok())
        read.push_back(std::move(p));
      else
        LogMessage(LOG_ERROR, "CTreatyList::Read - treaty %d of %d could not be read (version %d)\n",
                   i + 1, nCount, p->m_nVersion);
    }
    if (!io.Ok()) return;
    for (auto& p : read) m_lstTreaties.push_back(p.release());
  } else if constexpr (std::is_same_v<Io, CRecordDigest>) {
    // Null entries take no number: a treaty, a null and a treaty are shown as 0 and 1.
    long long nIndex = 0;
    for (CTreaty* p : m_lstTreaties)
      if (p) io.Element(*p, nIndex++);
  } else {
    for (CTreaty* p : m_lstTreaties) {
      // Stands in for a null entry, because the count already written includes it; skipping it
      // would make the reader run past the last record.
      CTreaty defaults;
      io.Record(p ? *p : defaults, "treaty");
    }
  }
}

bool CTreatyList::Write(CFileStream& fs) {
  fs.WriteInt(kTreatyListVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CTreatyList::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion != kTreatyListVersion) {
    LogMessage(LOG_ERROR, "CTreatyList::Read - cut short or of another version\n");
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  if (io.Ok()) return true;
  LogMessage(LOG_ERROR, "CTreatyList::Read - list damaged or cut short at the %s; list refused\n",
             io.Failed());
  return false;
}

void CTreatyList::Clear(bool bDelete) {
  // A treaty must sit in one owning list only, since the destructor also deletes through here;
  // clear with false after handing the records on.
  if (bDelete)
    for (CTreaty*& p : m_lstTreaties) {
      delete p;
      p = nullptr;
    }
  m_lstTreaties.clear();
}

void CTreatyList::Describe(CRecordDigest& io) { Transfer(io); }
