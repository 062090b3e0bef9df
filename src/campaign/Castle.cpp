#include "campaign/Castle.h"

#include "nations/Nation.h"

int32_t CCastle::GetNationID() const { return m_pNation ? m_pNation->m_nID : -1; }

bool CCastle::IsCapital() const { return m_pNation && m_pNation->m_nCapitalID == m_nID; }
