#include "persons/PersonList.h"

#include "persons/Person.h"

CPerson* CPersonList::FindById(int32_t nID) const {
  for (CPerson* p : m_lstPersons)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}
