#include "multiplayer/records/MultiSetupInfo.h"

void CMultiSetupInfo::CopyFrom(const CMultiSetupInfo& other) {
  if (&other == this) return;
  plat::Lock lock(m_csLock);
  m_aPlayerIDs = other.m_aPlayerIDs;
}
