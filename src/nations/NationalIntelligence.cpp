#include "nations/NationalIntelligence.h"

#include <cstdint>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

CNationalIntelligence::CNationalIntelligence() { Reset(); }

void CNationalIntelligence::Reset() {
  m_nValueA = 0;
  m_nValueB = m_nValueC = m_nValueD = m_nValueE = 0;
  m_nStrongestFigure = 0;
  m_nWeakestFigure = INTELLIGENCE_NO_FIGURE;
  m_nStrongestNationID = 0;
  m_nWeakestNationID = INTELLIGENCE_NO_FIGURE;
  m_nValueF = 0;
  m_nTargetNationID = -1;
  m_nValueG = -1;
  m_nValueH = 0;
  m_nValueI = -1;
  m_nValueJ = m_nValueK = m_nValueL = m_nValueM = m_nValueN = 0;
  m_dwProblemFlags = 0;
  for (auto& row : m_aanFigures)
    for (int32_t& v : row) v = 0;
  m_listAllArmies.Clear(false);
  m_listEnemyArmies.Clear(false);
  m_listAlliedArmies.Clear(false);
}

void CNationalIntelligence::ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& map) {
  m_listEnemyArmies.ConvertLinkIDsToRealPointers(map);
  m_listAlliedArmies.ConvertLinkIDsToRealPointers(map);
  m_listAllArmies.ConvertLinkIDsToRealPointers(map);
}

bool CNationalIntelligence::Write(CFileStream& fs) {
  m_nVersion = INTELLIGENCE_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nValueA);
  for (int32_t v : {m_nValueB, m_nValueC, m_nValueD, m_nValueE, m_nStrongestFigure,
                    m_nWeakestFigure, m_nStrongestNationID, m_nWeakestNationID, m_nValueF})
    fs.WriteInt(v);
  for (int32_t v : {m_nValueO, m_nValueE, m_nTargetNationID, m_nValueP, m_nValueG, m_nValueI,
                    m_nValueH, m_nValueO, m_nValueK, m_nValueJ, m_nValueL, m_nValueM, m_nValueN,
                    static_cast<int32_t>(m_dwProblemFlags)})
    fs.WriteInt(v);
  for (int col = 0; col < INTELLIGENCE_FIGURE_COLUMNS; ++col)
    for (int row = 0; row < INTELLIGENCE_FIGURE_ROWS; ++row) fs.WriteInt(m_aanFigures[row][col]);
  m_listEnemyArmies.Write(fs, true);
  m_listAlliedArmies.Write(fs, true);
  m_listAllArmies.Write(fs, true);
  return true;
}

bool CNationalIntelligence::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version != 1 && version != 2) {
    LogMessage(LOG_ERROR, "CNationalIntelligence::Read - unknown version (%d)\n", version);
    return false;
  }
  int32_t problemFlags = 0;
  bool ok = fs.ReadInt(m_nValueA);
  for (int32_t* p : {&m_nValueB, &m_nValueC, &m_nValueD, &m_nValueE, &m_nStrongestFigure,
                     &m_nWeakestFigure, &m_nStrongestNationID, &m_nWeakestNationID, &m_nValueF})
    ok = ok && fs.ReadInt(*p);
  // Values O and E stand twice; the later copy holds.
  for (int32_t* p :
       {&m_nValueO, &m_nValueE, &m_nTargetNationID, &m_nValueP, &m_nValueG, &m_nValueI, &m_nValueH,
        &m_nValueO, &m_nValueK, &m_nValueJ, &m_nValueL, &m_nValueM, &m_nValueN, &problemFlags})
    ok = ok && fs.ReadInt(*p);
  m_dwProblemFlags = static_cast<uint32_t>(problemFlags);
  for (int col = 0; ok && col < INTELLIGENCE_FIGURE_COLUMNS; ++col)
    for (int row = 0; ok && row < INTELLIGENCE_FIGURE_ROWS; ++row)
      ok = fs.ReadInt(m_aanFigures[row][col]);
  if (!ok) return false;
  if (version == 2)
    return m_listEnemyArmies.Read(fs, true) && m_listAlliedArmies.Read(fs, true) &&
           m_listAllArmies.Read(fs, true);
  // The oldest records carried copies of the armies, which the campaign's own list holds.
  for (int i = 0; i < 3; ++i) {
    CWorldArmyList copies;
    ok = copies.Read(fs, false);
    copies.Clear(true);
    if (!ok) return false;
  }
  return true;
}

bool CNationHistoryRecord::Write(CFileStream& fs) {
  m_reign.Write(fs);
  m_nVersion = NATION_HISTORY_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  m_listA.Write(fs);
  m_listOffers.Write(fs);
  m_listB.Write(fs);
  m_listPeace.Write(fs);
  m_listBrokenMilitaryTreaties.Write(fs);
  WriteInts(fs, m_anCounters, 4);
  m_listCauseEffects.Write(fs);
  m_listWarDeclarations.Write(fs);
  return true;
}

bool CNationHistoryRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!m_reign.Read(fs) || !fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version < 1 || version > NATION_HISTORY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CNationHistoryRecord::Read - unknown version (%d)\n", version);
    return false;
  }
  if (!m_listA.Read(fs)) return false;
  if (version >= 2 && (!m_listOffers.Read(fs) || !m_listB.Read(fs))) return false;
  if (version >= 3 && !m_listPeace.Read(fs)) return false;
  if (version >= 4 && !m_listBrokenMilitaryTreaties.Read(fs)) return false;
  if (version >= 5 && !ReadInts(fs, m_anCounters, 4)) return false;
  if (version >= 6 && !m_listCauseEffects.Read(fs)) return false;
  return version < 7 || m_listWarDeclarations.Read(fs);
}

int32_t CNationHistoryRecord::SumFriendshipChanges(uint32_t dwCauseMask, int32_t nNationID) const {
  int64_t sum = 0;
  for (const CCauseEffect* p : m_listCauseEffects.m_lstRecords)
    if ((static_cast<uint32_t>(p->m_nCause) & dwCauseMask) && p->m_nOtherNationID == nNationID)
      sum += p->m_nDelta;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}
