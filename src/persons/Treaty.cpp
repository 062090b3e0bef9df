#include "persons/Treaty.h"

#include "foundation/io/FileStream.h"

namespace {
constexpr int32_t kTreatyVersion = 3;
}

bool CTreaty::Write(CFileStream& fs) {
  m_nVersion = kTreatyVersion;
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
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  m_nVersion = v;
  if (v < 1 || v > kTreatyVersion) return false;
  bool ok = true;
  if (v >= 3) ok = fs.ReadInt(m_nTreatyValueA);
  ok = ok && fs.ReadInt(m_nKind) && m_dateA.Read(fs) && m_dateB.Read(fs);
  for (int32_t* p : {&m_nTreatyValueB, &m_nNationID1, &m_nNationID2, &m_nTreatyValueC,
                     &m_nTreatyValueD, &m_nTreatyValueE, &m_nTreatyValueF})
    ok = ok && fs.ReadInt(*p);
  if (v >= 2) ok = ok && fs.ReadInt(m_nTreatyValueG);
  return ok;
}
