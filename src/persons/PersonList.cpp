#include "persons/PersonList.h"

#include <algorithm>
#include <vector>

#include "persons/Person.h"

CPerson* CPersonList::FindById(int32_t nID) const {
  for (CPerson* p : m_lstPersons)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

bool CPersonList::Contains(const CPerson* pPerson) const {
  return std::find(m_lstPersons.begin(), m_lstPersons.end(), pPerson) != m_lstPersons.end();
}

void CPersonList::RemovePerson(CPerson* pPerson) { m_lstPersons.remove(pPerson); }

void CPersonList::Clear(bool bDeletePersons) {
  if (bDeletePersons)
    for (CPerson*& p : m_lstPersons) {
      CPerson* q = p;
      p = nullptr;
      delete q;
    }
  m_lstPersons.clear();
}

void CPersonList::ClearChosenMarks() {
  for (CPerson* p : m_lstPersons)
    if (p) p->m_bChosen = false;
}

void CPersonList::SortByLeadershipDescending(bool /*bWithItems*/) {
  std::vector<CPerson*> persons;
  for (CPerson* p : m_lstPersons)
    if (p) persons.push_back(p);
  std::stable_sort(persons.begin(), persons.end(), [](const CPerson* a, const CPerson* b) {
    return static_cast<int8_t>(a->GetLeadership()) > static_cast<int8_t>(b->GetLeadership());
  });
  m_lstPersons.assign(persons.begin(), persons.end());
}
