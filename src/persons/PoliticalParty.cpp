/*
 * Loads one party record from a stream, starting from the defaults so that fields an older version
 * lacks keep them.
 */
#include "persons/PoliticalParty.h"

#include "foundation/io/FileStream.h"

CPoliticalParty::CPoliticalParty(int32_t nPartyID) {
  Reset();
  m_nPartyID = nPartyID;
}

void CPoliticalParty::Reset() {
  m_nPartyValueA = 1;
  m_dPartyValue = 0.01;
  m_platform = CPoliticalPlatform();
  m_listMemberIDs.RemoveAll();
  m_nPartyValueB = -1;
  m_nPartyID = -1;
  m_nSecondID = -1;
  m_nPartyValueC = -1;
}

bool CPoliticalParty::Read(CFileStream& fs) {
  Reset();
  int32_t v = 0;
  if (!fs.ReadInt(v) || v < 1 || v > 3) return false;
  if (!fs.ReadInt(m_nPartyID) || !fs.ReadInt(m_nSecondID) || !m_platform.Read(fs)) return false;
  // Version 1 ends here and version 2 after the member ids; reading further would eat into the
  // next record.
  if (v == 1) return true;
  if (!fs.ReadInt(m_nPartyValueB) || !fs.ReadInt(m_nPartyValueC) || !m_listMemberIDs.Read(fs))
    return false;
  if (v == 2) return true;
  return fs.ReadInt(m_nPartyValueA) && fs.ReadValue(m_dPartyValue);
}
