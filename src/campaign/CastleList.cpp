#include "campaign/CastleList.h"

#include "campaign/Castle.h"

CCastle* CCastleList::FindByID(int32_t nID) const {
  for (CCastle* p : m_lstCastles)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}
