#include "nations/WorldArmy.h"

#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CWorldArmy::Write(CFileStream& fs) {
  fs.WriteInt(WORLD_ARMY_RECORD_VERSION);
  WriteByteFlag(fs, m_bWasSelected);
  WriteByteFlag(fs, m_bSelected);
  WriteByteFlag(fs, m_bPlacementSet);
  WriteByteFlag(fs, m_bPlacementClear);
  fs.WriteValue(m_dMovePointsPerTurn);
  fs.WriteValue(m_dMovePointsLeft);
  fs.WriteInt(m_nRouteState);
  m_listWaypoints.Write(fs);
  m_mapReachableCells.Write(fs);
  fs.WriteInt(m_pBaseCastle ? m_pBaseCastle->m_nID : m_nBaseCastleLinkID);
  fs.WriteInt(m_nPlacementCode);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nSpecialLocationTurns);
  m_ptTarget.Write(fs);
  m_ptLocation.Write(fs);
  fs.WriteInt(m_nCommanderID);
  fs.WriteInt(m_nType);
  WriteByteFlag(fs, m_bFortified);
  fs.WriteInt(m_nSupplies);
  fs.WriteInt(m_nMorale);
  m_listPath.Write(fs);
  m_ptGoal.Write(fs);
  fs.WriteValue(m_dwMissionFlags);
  fs.WriteValue(m_dwOrderFlags);
  fs.WriteInt(m_nTargetArmyID);
  fs.WriteInt(m_nTargetCastleID);
  WriteByteFlag(fs, m_bNationalArmy);
  fs.WriteValue(m_dStoredValue3);
  WriteByteFlag(fs, m_bComputerControlled);
  WritePersonIDs(fs, m_listPersons, m_listPersonLinkIDs);
  WriteByteFlag(fs, m_bStoredFlag4);
  fs.WriteValue(m_dMoveReserve);
  fs.WriteInt(m_nStoredValue5);
  m_battleEndConditions.Write(fs);
  WriteByteFlag(fs, m_bStoredFlag7);
  m_ptStoredPoint6.Write(fs);
  fs.WriteInt(m_nFalseNewsTurns);
  fs.WriteInt(m_nBurnedSuppliesTurns);
  fs.WriteInt(m_nResuppliedTurns);
  fs.WriteInt(m_nRecruitedTurns);
  fs.WriteInt(m_nDelayTurns);
  m_ptLastPosition.Write(fs);
  fs.WriteInt(m_nStrength);
  fs.WriteInt(m_nOrderTurns);
  fs.WriteInt(m_nStoredValue2);
  return true;
}

bool CWorldArmy::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  if (v < 1 || v > WORLD_ARMY_RECORD_VERSION) {
    // The bytes that follow are no army record this reader knows: the campaign is refused.
    LogMessage(LOG_ERROR, "CWorldArmy::Read - unknown version (%d)\n", v);
    return false;
  }
  bool ok = ReadByteFlag(fs, m_bWasSelected) && ReadByteFlag(fs, m_bSelected) &&
            ReadByteFlag(fs, m_bPlacementSet) && ReadByteFlag(fs, m_bPlacementClear) &&
            fs.ReadValue(m_dMovePointsPerTurn) && fs.ReadValue(m_dMovePointsLeft) &&
            fs.ReadInt(m_nRouteState);
  if (ok && v <= 8) {
    CIntList obsolete;
    ok = obsolete.Read(fs);
  }
  ok = ok && m_listWaypoints.Read(fs) && m_mapReachableCells.Read(fs) &&
       fs.ReadInt(m_nBaseCastleLinkID);
  if (ok && v <= 9) {
    int32_t obsolete = 0;
    ok = fs.ReadInt(obsolete);
  }
  ok = ok && fs.ReadInt(m_nPlacementCode) && fs.ReadInt(m_nID) && fs.ReadInt(m_nSpecialLocationTurns) &&
       m_ptTarget.Read(fs) && m_ptLocation.Read(fs);
  if (!ok) return false;
  m_pBaseCastle = nullptr;
  if (v >= 2 && !fs.ReadInt(m_nCommanderID)) return false;
  if (v == 2) m_nType = WORLD_ARMY_TYPE_LAND;
  if (v >= 3 && !fs.ReadInt(m_nType)) return false;
  if (v == 3) m_bFortified = false;
  if (v >= 4 && !ReadByteFlag(fs, m_bFortified)) return false;
  if (v == 4) {
    m_nSupplies = 500;
    m_nMorale = 75;
  }
  if (v >= 5 && (!fs.ReadInt(m_nSupplies) || !fs.ReadInt(m_nMorale))) return false;
  if (v >= 4 && !m_listPath.Read(fs)) return false;
  if (v >= 6 &&
      (!m_ptGoal.Read(fs) || !fs.ReadValue(m_dwMissionFlags) || !fs.ReadValue(m_dwOrderFlags) ||
       !fs.ReadInt(m_nTargetArmyID) || !fs.ReadInt(m_nTargetCastleID)))
    return false;
  if (v >= 7 && !ReadByteFlag(fs, m_bNationalArmy)) return false;
  if (v >= 8 && !fs.ReadValue(m_dStoredValue3)) return false;
  if (v >= 11 && !ReadByteFlag(fs, m_bComputerControlled)) return false;
  if (v >= 12 && !ReadPersonIDs(fs, m_listPersonLinkIDs)) return false;
  if (v >= 13 && !ReadByteFlag(fs, m_bStoredFlag4)) return false;
  if (v >= 14 && !fs.ReadValue(m_dMoveReserve)) return false;
  if (v >= 15 && !fs.ReadInt(m_nStoredValue5)) return false;
  if (v >= 16 && !m_battleEndConditions.Read(fs)) return false;
  if (v >= 17 && (!ReadByteFlag(fs, m_bStoredFlag7) || !m_ptStoredPoint6.Read(fs))) return false;
  if (v >= 18 && (!fs.ReadInt(m_nFalseNewsTurns) || !fs.ReadInt(m_nBurnedSuppliesTurns) ||
                  !fs.ReadInt(m_nResuppliedTurns) || !fs.ReadInt(m_nRecruitedTurns) ||
                  !fs.ReadInt(m_nDelayTurns)))
    return false;
  if (v >= 19 && !m_ptLastPosition.Read(fs)) return false;
  if (v >= 20 &&
      (!fs.ReadInt(m_nStrength) || !fs.ReadInt(m_nOrderTurns) || !fs.ReadInt(m_nStoredValue2)))
    return false;
  // Every point of the army is unset or lies on or near a campaign map: one far off it is no
  // army's, and the travel costs and cell indexes the turn works out from it would overflow.
  const auto onMap = [](const CPoint2i& pt) {
    if (pt.m_nX == POINT2I_UNSET && pt.m_nY == POINT2I_UNSET) return true;
    return pt.m_nX >= -WORLD_ARMY_MAX_COORDINATE && pt.m_nX <= WORLD_ARMY_MAX_COORDINATE &&
           pt.m_nY >= -WORLD_ARMY_MAX_COORDINATE && pt.m_nY <= WORLD_ARMY_MAX_COORDINATE;
  };
  bool bOnMap = onMap(m_ptTarget) && onMap(m_ptLocation) && onMap(m_ptGoal) && onMap(m_ptStoredPoint6) &&
                onMap(m_ptLastPosition);
  for (const CPt2iList* pList : {&m_listWaypoints, &m_listPath})
    for (const CPoint2i& pt : pList->m_lstPoints) bOnMap = bOnMap && onMap(pt);
  if (!bOnMap) {
    LogMessage(LOG_ERROR, "CWorldArmy::Read - army %d has a point far off the campaign map (location (%d, %d), "
               "target (%d, %d)): the campaign is refused\n", m_nID, m_ptLocation.m_nX, m_ptLocation.m_nY,
               m_ptTarget.m_nX, m_ptTarget.m_nY);
    return false;
  }
  return true;
}

void CWorldArmy::ConvertLinkIDsToRealPointers(const CCastleIDMap& castleMap,
                                              const CPersonIDMap& personMap) {
  auto it = castleMap.find(m_nBaseCastleLinkID);
  m_pBaseCastle = it == castleMap.end() ? nullptr : it->second;
  if (!m_pBaseCastle && m_nBaseCastleLinkID != -1)
    LogMessage(LOG_ERROR, "CWorldArmy %d: base castle id %d not found; dropped\n", m_nID,
               m_nBaseCastleLinkID);
  m_nBaseCastleLinkID = -1;
  LinkPersonIDs(m_listPersons, m_listPersonLinkIDs, personMap, "CWorldArmy");
}
