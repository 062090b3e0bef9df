/*
 * Keeps narrow strings in order and stores them as a version number 1, a count and the strings.
 * Lookups copy into a caller's buffer through SafeStringCopy, whose length rules apply. Read
 * appends to what the list already holds, and strings added before a failure stay.
 */
#include "foundation/strings/StringList.h"

#include "foundation/io/FileStream.h"
#include "foundation/strings/MyString.h"

bool CStringList::GetLast(char* pBuffer, int nLen) const {
  if (m_lstStrings.empty()) return false;
  SafeStringCopy(pBuffer, m_lstStrings.back().c_str(), nLen);
  return true;
}

bool CStringList::GetAt(int nIndex, char* pBuffer, int nLen) const {
  int count = GetCount();
  if (nIndex > count) return false;
  // Also covers index 0 of an empty list, where GetLast answers false.
  if (nIndex == count) return GetLast(pBuffer, nLen);
  auto it = m_lstStrings.begin();
  for (int i = 0; i < nIndex; ++i) ++it;
  SafeStringCopy(pBuffer, it->c_str(), nLen);
  return true;
}

bool CStringList::Write(CFileStream& fs) {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (const std::string& s : m_lstStrings) fs.WriteString(s.c_str());
  return true;
}

bool CStringList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  if (!fs.ReadInt(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string text;
    bool terminated = fs.ReadString(text);
    // A stored string holds at most STRINGLIST_MAX_LEN characters; longer ones are cut.
    if (text.size() > STRINGLIST_MAX_LEN) text.resize(STRINGLIST_MAX_LEN);
    if (!terminated && text.empty()) return false;  // the file ended before the count did
    AddTail(text.c_str());
    // The cut-off last string is kept, yet the read counts as failed.
    if (!terminated) return false;
  }
  return true;
}
