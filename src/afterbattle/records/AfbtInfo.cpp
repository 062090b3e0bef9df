/*
 * Holds the record of a finished battle and lets the screens address it by side number: 0 the
 * player, 1 the first ally, 2 and 3 the first and second enemy. The getters share this numbering,
 * and any other number falls back to the player, so they never fail but also do not report a wrong
 * side.
 */
#include "afterbattle/records/AfbtInfo.h"

#include "persons/Person.h"

// Marks lords, leaders and generals as absent with -1, since 0 could be taken for a person's id.
CAfbtInfo::CAfbtInfo() {
  for (int k = 0; k < AFBT_SIDE_ARMIES; ++k) {
    m_anAllyLordIDs[k] = -1;
    m_anEnemyLordIDs[k] = -1;
    m_anArmyColor[k] = 0;
    m_anArmyLeaderID[k] = -1;
    for (int d = 0; d < AFBT_DIVISIONS; ++d) {
      m_aanAllyGeneralIDs[k][d] = -1;
      m_aanEnemyGeneralIDs[k][d] = -1;
    }
  }
  for (int d = 0; d < AFBT_DIVISIONS; ++d) m_anPlayerGeneralIDs[d] = -1;
}

CBattleResultsArmy& CAfbtInfo::GetSideResults(int nSide) {
  switch (nSide) {
    case 1: return m_aAllyResults[0];
    case 2: return m_aEnemyResults[0];
    case 3: return m_aEnemyResults[1];
    default: return m_playerResults;
  }
}

CPersonList& CAfbtInfo::GetSidePersons(int nSide) {
  switch (nSide) {
    case 1: return m_aAllyPersons[0];
    case 2: return m_aEnemyPersons[0];
    case 3: return m_aEnemyPersons[1];
    default: return m_playerPersons;
  }
}

// Points into the record itself, at AFBT_DIVISIONS entries; writing through it changes the record.
int32_t* CAfbtInfo::GetSideGeneralIDs(int nSide) {
  switch (nSide) {
    case 1: return m_aanAllyGeneralIDs[0];
    case 2: return m_aanEnemyGeneralIDs[0];
    case 3: return m_aanEnemyGeneralIDs[1];
    default: return m_anPlayerGeneralIDs;
  }
}

int32_t CAfbtInfo::GetSideDivisionCount(int nSide) const {
  switch (nSide) {
    case 1: return m_anAllyDivisionCounts[0];
    case 2: return m_anEnemyDivisionCounts[0];
    case 3: return m_anEnemyDivisionCounts[1];
    default: return m_nPlayerDivisionCount;
  }
}

int32_t CAfbtInfo::GetSideLordID(int nSide) const {
  switch (nSide) {
    case 1: return m_anAllyLordIDs[0];
    case 2: return m_anEnemyLordIDs[0];
    case 3: return m_anEnemyLordIDs[1];
    default: return m_nPlayerLordID;
  }
}

CPerson* CAfbtInfo::GetSideGeneral(int nSide, int nDivision) {
  if (nDivision < 0 || nDivision >= AFBT_DIVISIONS) return nullptr;
  // A division without results has no general, even if an id is still entered for it.
  if (!GetSideResults(nSide).m_apDivisions[nDivision]) return nullptr;
  const int32_t nID = GetSideGeneralIDs(nSide)[nDivision];
  return nID == -1 ? nullptr : GetSidePersons(nSide).FindById(nID);
}
