// A plain list of narrow strings with a versioned record.
#pragma once

#include <list>
#include <string>

class CFileStream;
class CRecordDigest;

// Longest string a stored list holds (the reader's buffer is one byte larger).
constexpr int STRINGLIST_MAX_LEN = 515;

class CStringList {
 public:
  void AddTail(const char* psz) { m_lstStrings.emplace_back(psz ? psz : ""); }
  void RemoveAll() { m_lstStrings.clear(); }
  int GetCount() const { return static_cast<int>(m_lstStrings.size()); }
  // Copies the last string by the counted copy rule; false on an empty list.
  bool GetLast(char* pBuffer, int nLen) const;
  // 0-based index (0 or below: the first); the index equal to the count gives the last string
  // again; a larger index answers false.
  bool GetAt(int nIndex, char* pBuffer, int nLen) const;

  // Version 1, the count, each string and its 0 byte.
  bool Write(CFileStream& fs);
  // Appends the stored strings (each cut to STRINGLIST_MAX_LEN characters), only when all of
  // them were read: false (the item logged) and the list unchanged for another version, a
  // negative count or one beyond the bytes left, or a record cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The count and each string as lines of the digest.
  void Describe(CRecordDigest& io);

  std::list<std::string> m_lstStrings;

 private:
  // The one walk of the record behind its version word.
  template <class Io>
  void Transfer(Io& io);
};
