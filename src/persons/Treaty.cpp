/*
 * Stores one treaty as a version word and a fixed run of integers and dates. Read follows Write's
 * field order and skips what older versions lack.
 */
#include "persons/Treaty.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CTreaty::Write(CFileStream& fs) {
  m_nVersion = TREATY_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nTreatyValueA);
  fs.WriteInt(m_nKind);
  m_dateA.Write(fs);
  m_dateB.Write(fs);
  for (int32_t v : {m_nTreatyValueB, m_nNationID1, m_nNationID2, m_nTreatyValueC, m_nTreatyValueD,
                    m_nTreatyValueE, m_nTreatyValueF, m_nTreatyValueG})
    fs.WriteInt(v);
  return true;
}

bool CTreaty::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  // Kept before the range check, so a rejected version number remains in the member.
  m_nVersion = version;
  if (version < 1 || version > TREATY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CTreaty::Read - unknown version (%d)\n", version);
    return false;
  }
  // Value A stands ahead of the kind, so reading it from an older record would shift every later
  // field.
  if (version == 3 && !fs.ReadInt(m_nTreatyValueA)) return false;
  if (!fs.ReadInt(m_nKind) || !m_dateA.Read(fs) || !m_dateB.Read(fs)) return false;
  for (int32_t* p : {&m_nTreatyValueB, &m_nNationID1, &m_nNationID2, &m_nTreatyValueC,
                     &m_nTreatyValueD, &m_nTreatyValueE, &m_nTreatyValueF})
    if (!fs.ReadInt(*p)) return false;
  return version == 1 || fs.ReadInt(m_nTreatyValueG);
}
