// An ordered list of treaty records. Each list owns the records it read or received and deletes
// them when it goes.
#pragma once

#include <list>

class CFileStream;
class CRecordDigest;
class CTreaty;

class CTreatyList {
 public:
  CTreatyList() = default;
  CTreatyList(const CTreatyList&) = delete;
  CTreatyList& operator=(const CTreatyList&) = delete;
  virtual ~CTreatyList() { Clear(true); }

  // Version 1, the count, every treaty.
  virtual bool Write(CFileStream& fs);
  // Appends the stored treaties, only when all of them were read. False, with the item logged,
  // for a version other than 1, a negative count or one beyond the bytes left, or a treaty that
  // cannot be read.
  virtual bool Read(CFileStream& fs);
  // Each treaty as lines of the digest, under its place in the list.
  void Describe(CRecordDigest& io);

  // Empties the list, deleting the treaties with bDelete.
  void Clear(bool bDelete);
  void AddTail(CTreaty* pTreaty) { m_lstTreaties.push_back(pTreaty); }
  int GetCount() const { return static_cast<int>(m_lstTreaties.size()); }

  std::list<CTreaty*> m_lstTreaties;

 private:
  // The one walk of the list behind its version word: the count and every treaty.
  template <class Io>
  void Transfer(Io& io);
};
