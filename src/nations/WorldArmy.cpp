/*
 * Stores an army of the campaign, reads its older record versions and links it to its base castle
 * and persons. Transfer is the one walk that writer, reader and digest share. Read checks the
 * version, runs that walk and then refuses points far off the map. Castle and persons come back as
 * ids, which ConvertLinkIDsToRealPointers turns into pointers once the castles and persons are
 * there to be mapped; an army written before that still stores the waiting ids.
 */
#include "nations/WorldArmy.h"

#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/PersonIDRecord.h"

// The order of the calls is the file format. A new item needs a version of its own and a check
// against it, or older records would be read out of step.
template <class Io>
void CWorldArmy::Transfer(Io& io, int32_t v) {
  io.Flag(m_bWasSelected, "was selected");
  io.Flag(m_bSelected, "selected");
  io.Flag(m_bPlacementSet, "placement set");
  io.Flag(m_bPlacementClear, "placement clear");
  io.Value(m_dMovePointsPerTurn, "move points per turn");
  io.Value(m_dMovePointsLeft, "move points left");
  io.Value(m_nRouteState, "route state");
  // The list is read only to move the stream past it; its content is dropped.
  if constexpr (!Io::kWriting)
    if (v <= WORLD_ARMY_V8_LAST_FORMER_LIST) {
      CIntList dropped;
      io.Record(dropped, "former list");
    }
  io.Record(m_listWaypoints, "waypoints");
  io.Record(m_mapReachableCells, "reachable cells");
  // The linked castle's id goes first, and the waiting id stands in until the link pass has run. A
  // reader clears the pointer, so that a castle from before the read cannot outrank the id just
  // read.
  int32_t nCastleID = m_pBaseCastle ? m_pBaseCastle->m_nID : m_nBaseCastleLinkID;
  io.Value(nCastleID, "castle");
  if constexpr (!Io::kWriting) {
    m_nBaseCastleLinkID = nCastleID;
    m_pBaseCastle = nullptr;
  }
  if (v <= WORLD_ARMY_V9_LAST_FORMER_VALUE) io.Skip(4, "former value");
  io.Value(m_nPlacementCode, "placement code");
  io.Value(m_nID, "id");
  io.Value(m_nSpecialLocationTurns, "special location turns");
  io.Record(m_ptTarget, "target");
  io.Record(m_ptLocation, "location");
  if (v >= WORLD_ARMY_V2_COMMANDER) io.Value(m_nCommanderID, "commander");
  // Values older records lack take what those versions meant.
  if constexpr (!Io::kWriting) {
    // Each test matches one version alone: a V4 record gets supplies 500 and morale 75, while a V3
    // record only gets fortified cleared and keeps the supplies and morale the army already had.
    if (v == WORLD_ARMY_V2_COMMANDER) m_nType = WORLD_ARMY_TYPE_LAND;
    if (v == WORLD_ARMY_V3_TYPE) m_bFortified = false;
    if (v == WORLD_ARMY_V4_FORTIFIED_AND_PATH) {
      m_nSupplies = 500;
      m_nMorale = 75;
    }
  }
  if (v >= WORLD_ARMY_V3_TYPE) io.Value(m_nType, "type");
  if (v >= WORLD_ARMY_V4_FORTIFIED_AND_PATH) io.Flag(m_bFortified, "fortified");
  if (v >= WORLD_ARMY_V5_SUPPLIES_AND_MORALE) {
    io.Value(m_nSupplies, "supplies");
    io.Value(m_nMorale, "morale");
  }
  // The path came with V4 but is stored behind the V5 supplies and morale, so this check cannot be
  // merged with the one for the fortified flag.
  if (v >= WORLD_ARMY_V4_FORTIFIED_AND_PATH) io.Record(m_listPath, "path");
  if (v >= WORLD_ARMY_V6_GOAL_AND_ORDERS) {
    io.Record(m_ptGoal, "goal");
    io.Value(m_dwMissionFlags, "mission");
    io.Value(m_dwOrderFlags, "orders");
    io.Value(m_nTargetArmyID, "target army");
    io.Value(m_nTargetCastleID, "target castle");
  }
  if (v >= WORLD_ARMY_V7_NATIONAL) io.Flag(m_bNationalArmy, "national army");
  if (v >= WORLD_ARMY_V8_STORED_VALUE_3) io.Value(m_dStoredValue3, "stored value 3");
  if (v >= WORLD_ARMY_V11_COMPUTER) io.Flag(m_bComputerControlled, "computer controlled");
  if (v >= WORLD_ARMY_V12_PERSONS) {
    // The wrapper only refers to the two lists, so reading through this local object fills the
    // army's own waiting ids.
    CPersonIDRecord persons(m_listPersons, m_listPersonLinkIDs);
    io.Record(persons, "persons");
  }
  if (v >= WORLD_ARMY_V13_FLAG_4) io.Flag(m_bStoredFlag4, "stored flag 4");
  if (v >= WORLD_ARMY_V14_MOVE_RESERVE) io.Value(m_dMoveReserve, "move reserve");
  if (v >= WORLD_ARMY_V15_VALUE_5) io.Value(m_nStoredValue5, "stored value 5");
  if (v >= WORLD_ARMY_V16_END_CONDITIONS) io.Record(m_battleEndConditions, "battle end conditions");
  if (v >= WORLD_ARMY_V17_FLAG_7_AND_POINT_6) {
    io.Flag(m_bStoredFlag7, "stored flag 7");
    io.Record(m_ptStoredPoint6, "stored point 6");
  }
  if (v >= WORLD_ARMY_V18_TURN_COUNTS) {
    io.Value(m_nFalseNewsTurns, "false news turns");
    io.Value(m_nBurnedSuppliesTurns, "burned supplies turns");
    io.Value(m_nResuppliedTurns, "resupplied turns");
    io.Value(m_nRecruitedTurns, "recruited turns");
    io.Value(m_nDelayTurns, "delay turns");
  }
  if (v >= WORLD_ARMY_V19_LAST_POSITION) io.Record(m_ptLastPosition, "last position");
  if (v >= WORLD_ARMY_V20_STRENGTH) {
    io.Value(m_nStrength, "strength");
    io.Value(m_nOrderTurns, "order turns");
    io.Value(m_nStoredValue2, "stored value 2");
  }
}

bool CWorldArmy::Write(CFileStream& fs) {
  // The version word stays outside Transfer because Read must know it before the walk can start.
  fs.WriteInt(WORLD_ARMY_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, WORLD_ARMY_RECORD_VERSION);
  return true;
}

void CWorldArmy::Describe(CRecordDigest& io) { Transfer(io, WORLD_ARMY_RECORD_VERSION); }

bool CWorldArmy::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  if (v < WORLD_ARMY_OLDEST_RECORD_VERSION || v > WORLD_ARMY_RECORD_VERSION) {
    // The bytes that follow are no army record this reader knows: the campaign is refused.
    LogMessage(LOG_ERROR, "CWorldArmy::Read - unknown version (%d)\n", v);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, v);
  if (!io.Ok()) {
    // If the record breaks off before the id, the number logged is the one the army had before the
    // read.
    LogMessage(LOG_ERROR, "CWorldArmy::Read - army %d cut short at the %s\n", m_nID, io.Failed());
    return false;
  }
  // Every point of the army is unset or lies on or near a campaign map: one far off it is no
  // army's, and the travel costs and cell indexes the turn works out from it would overflow.
  const auto onMap = [](const CPoint2i& pt) {
    // A point counts as unset only when both coordinates are; with one unset, the other test
    // decides. The limits themselves are allowed.
    if (pt.m_nX == POINT2I_UNSET && pt.m_nY == POINT2I_UNSET) return true;
    return pt.m_nX >= -WORLD_ARMY_MAX_COORDINATE && pt.m_nX <= WORLD_ARMY_MAX_COORDINATE &&
           pt.m_nY >= -WORLD_ARMY_MAX_COORDINATE && pt.m_nY <= WORLD_ARMY_MAX_COORDINATE;
  };
  // Points that an older record lacks are tested too, with the values the army had before the
  // read.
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

// Run this once after a read. A second run would look up -1 and, finding no castle under it, clear
// the base castle.
void CWorldArmy::ConvertLinkIDsToRealPointers(const CCastleIDMap& castleMap,
                                              const CPersonIDMap& personMap) {
  auto it = castleMap.find(m_nBaseCastleLinkID);
  m_pBaseCastle = it == castleMap.end() ? nullptr : it->second;
  // An id of -1 means the army has no base castle, so that case is not logged.
  if (!m_pBaseCastle && m_nBaseCastleLinkID != -1)
    LogMessage(LOG_ERROR, "CWorldArmy %d: base castle id %d not found; dropped\n", m_nID,
               m_nBaseCastleLinkID);
  // With the id cleared, Transfer stores -1 rather than an outdated id if the pointer is null
  // later.
  m_nBaseCastleLinkID = -1;
  // Persons are appended, so any already in m_listPersons stay ahead of the linked ones.
  LinkPersonIDs(m_listPersons, m_listPersonLinkIDs, personMap, "CWorldArmy");
}
