/*
 * Keeps narrow strings in a std::list, copies single ones into caller buffers and stores the list
 * behind a version word. Transfer is the shared walk for reading, writing and digesting, chosen by
 * the Io type, so all three follow one order: the count, then each string. Reading appends, so a
 * caller that wants to replace the contents calls RemoveAll first.
 */
#include "foundation/strings/StringList.h"

#include <cstdint>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/strings/MyString.h"

namespace {
constexpr int32_t kStringListRecordVersion = 1;
}  // namespace

bool CStringList::GetLast(char* pBuffer, int nLen) const {
  if (m_lstStrings.empty()) return false;
  SafeStringCopy(pBuffer, m_lstStrings.back().c_str(), nLen);
  return true;
}

bool CStringList::GetAt(int nIndex, char* pBuffer, int nLen) const {
  int count = GetCount();
  if (nIndex > count) return false;
  // Index 0 on an empty list also lands here, since 0 equals the count, and gets false from
  // GetLast instead of dereferencing end().
  if (nIndex == count) return GetLast(pBuffer, nLen);
  auto it = m_lstStrings.begin();
  for (int i = 0; i < nIndex; ++i) ++it;
  SafeStringCopy(pBuffer, it->c_str(), nLen);
  return true;
}

template <class Io>
void CStringList::Transfer(Io& io) {
  int32_t nCount = GetCount();
  // Each string takes at least its 0 byte.
  io.Count(nCount, 1, "count");
  if constexpr (!Io::kWriting) {
    std::list<std::string> read;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      CMyString text;
      io.String(text, "string");
      if (text.m_strText.size() > STRINGLIST_MAX_LEN) text.m_strText.resize(STRINGLIST_MAX_LEN);
      read.push_back(std::move(text.m_strText));
    }
    // The strings gathered in the local list move over in one step; after a failure they are
    // dropped with it and m_lstStrings stays untouched.
    if (io.Ok()) m_lstStrings.splice(m_lstStrings.end(), read);
  } else {
    for (const std::string& s : m_lstStrings) {
      CMyString text(s);
      io.String(text, "string");
    }
  }
}

bool CStringList::Write(CFileStream& fs) {
  fs.WriteInt(kStringListRecordVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CStringList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != kStringListRecordVersion) {
    LogMessage(LOG_ERROR, "CStringList::Read - cut short or of another version\n");
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  if (io.Ok()) return true;
  LogMessage(LOG_ERROR, "CStringList::Read - list damaged or cut short at the %s; list refused\n",
             io.Failed());
  return false;
}

void CStringList::Describe(CRecordDigest& io) { Transfer(io); }
