/*
 * Walks the stored pointers front to back, so the first of two ports with equal ids wins.
 */
#include "nations/WrldPortList.h"

#include "nations/WrldPort.h"

CWrldPort* CWrldPortList::FindByID(int32_t nID) const {
  for (CWrldPort* pPort : m_lstPorts)
    if (pPort->m_nID == nID) return pPort;
  return nullptr;
}

void CWrldPortList::Clear(bool bDelete) {
  if (bDelete)
    for (CWrldPort* pPort : m_lstPorts) delete pPort;
  m_lstPorts.clear();
}
