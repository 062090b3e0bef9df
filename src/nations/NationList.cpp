#include "nations/NationList.h"

#include "nations/Nation.h"

CNation* CNationList::GetNationByID(int32_t nID) const {
  for (CNation* p : m_lstNations)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}
