/*
 * Guards sole ownership of the hand-over payload.
 */
#include "shell/InterModeData.h"

CDDInterModeData::~CDDInterModeData() { delete m_pData; }

void CDDInterModeData::SetData(CDDInterModeDataObj* pData) {
  // Setting the held payload again must not delete it.
  if (pData == m_pData) return;
  delete m_pData;
  m_pData = pData;
}

CDDInterModeDataObj* CDDInterModeData::DetachData() {
  CDDInterModeDataObj* p = m_pData;
  m_pData = nullptr;
  return p;
}
