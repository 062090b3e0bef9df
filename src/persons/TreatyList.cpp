/*
 * Loads, saves and empties a list of treaty pointers. Read builds the records aside and hands them
 * over only when all are complete; the list then holds plain pointers, which Clear deletes on
 * request.
 */
#include "persons/TreatyList.h"

#include <memory>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/MapRecord.h"
#include "persons/Treaty.h"

bool CTreatyList::Read(CFileStream& fs) {
  int32_t count = 0;
  // A treaty holds at least its version, kind and two old dates.
  if (!ReadMapHeader(fs, 28, count)) {
    LogMessage(LOG_ERROR, "CTreatyList::Read - unknown version or count beyond the file\n");
    return false;
  }
  // Owning pointers, so an early return deletes the treaties read so far and leaves the list
  // untouched.
  std::vector<std::unique_ptr<CTreaty>> treaties;
  for (int32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<CTreaty>();
    if (!p->Read(fs)) {
      LogMessage(LOG_ERROR, "CTreatyList::Read - treaty %d damaged or cut short\n", i);
      return false;
    }
    treaties.push_back(std::move(p));
  }
  for (auto& p : treaties) m_lstTreaties.push_back(p.release());
  return true;
}

bool CTreatyList::Write(CFileStream& fs) {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (CTreaty* p : m_lstTreaties) p->Write(fs);
  return true;
}

void CTreatyList::Clear(bool bDelete) {
  if (bDelete)
    for (CTreaty* p : m_lstTreaties) delete p;
  m_lstTreaties.clear();
}
