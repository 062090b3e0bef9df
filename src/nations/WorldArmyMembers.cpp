// Persons appended to a world army by the castle that raises or reinforces it.
#include "nations/WorldArmy.h"

void CWorldArmy::AppendPerson(CPerson* pPerson) {
  if (pPerson)
    m_listPersons.AddTail(pPerson);
  else
    m_listPersons.m_lstPersons.remove(nullptr);
}
