// An ordered list of treaty records; each list holds its own records.
#pragma once

#include <list>

class CFileStream;
class CTreaty;

class CTreatyList {
 public:
  CTreatyList() = default;
  CTreatyList(const CTreatyList&) = delete;
  CTreatyList& operator=(const CTreatyList&) = delete;
  // Frees the nodes only: the holder clears the list with deletion.
  virtual ~CTreatyList() = default;

  // Appends the records of the list record. A list of another version, a count beyond the bytes
  // left or a damaged record answers false and appends nothing.
  virtual bool Read(CFileStream& fs);
  // Version 1, count, the records; true.
  virtual bool Write(CFileStream& fs);
  // Empties the list, deleting the records when asked.
  void Clear(bool bDelete);
  void AddTail(CTreaty* pTreaty) { m_lstTreaties.push_back(pTreaty); }
  int GetCount() const { return static_cast<int>(m_lstTreaties.size()); }

  std::list<CTreaty*> m_lstTreaties;
};
