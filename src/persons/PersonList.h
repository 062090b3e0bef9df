// A list of persons in order. So far it offers the look-up by id that the shell's status lines
// need; the orderings, filters and the record join it with the rest of the persons subsystem.
#pragma once

#include <cstdint>
#include <list>

class CPerson;

class CPersonList {
 public:
  virtual ~CPersonList() = default;

  void AddTail(CPerson* pPerson) { m_lstPersons.push_back(pPerson); }
  // The first person with the id, or null.
  CPerson* FindById(int32_t nID) const;
  int GetCount() const { return static_cast<int>(m_lstPersons.size()); }
  // Null when empty.
  CPerson* GetFirst() const { return m_lstPersons.empty() ? nullptr : m_lstPersons.front(); }
  bool Contains(const CPerson* pPerson) const;
  // Takes every node holding the person out of the list; the person is not deleted.
  void RemovePerson(CPerson* pPerson);
  // Empties the list; with bDeletePersons the persons are deleted first (an owning list).
  void Clear(bool bDeletePersons);
  // Clears the chosen mark of every person of the list.
  void ClearChosenMarks();
  // Highest leadership first; persons of equal leadership keep their order and null entries are
  // dropped. The leadership is compared as a signed byte; the items' bonus joins with the items.
  void SortByLeadershipDescending(bool bWithItems);

  std::list<CPerson*> m_lstPersons;  // not owned
};
