// Persons appended to a world army by the castle that raises or reinforces it.
#include "nations/WorldArmy.h"

void CWorldArmy::AppendPerson(CPerson* pPerson) {
  if (pPerson)
    m_listPersons.AddTail(pPerson);
  else
    m_listPersons.m_lstPersons.remove(nullptr);
}

bool CWorldArmy::RemovePersonByID(int32_t nPersonID, bool bRemoveEmptyArmy) {
  CPerson* p = m_listPersons.FindById(nPersonID);
  if (!p) return !m_listPersons.m_lstPersons.empty();
  return RemovePerson(p, bRemoveEmptyArmy);
}
