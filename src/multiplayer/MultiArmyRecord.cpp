/*
 * Moves a player's army between owners and to and from a file. The person list holds plain
 * pointers, so clearing or swapping it deletes nobody; TakeGenerals is where they gain an owner.
 * Write and Read must agree item by item, and Read fills local variables first and replaces the
 * members only once the whole record has been read.
 */
#include "multiplayer/MultiArmyRecord.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"

CMultiArmyRecord& CMultiArmyRecord::operator=(CMultiArmyRecord&& other) noexcept {
  // Moving a record onto itself would otherwise clear its own lists.
  if (&other == this) return *this;
  m_lstPersons.clear();
  m_lstPersons.swap(other.m_lstPersons);
  m_lstIDs.clear();
  m_lstIDs.swap(other.m_lstIDs);
  m_nNationID = other.m_nNationID;
  m_listIDs.m_lstValues.clear();
  m_listIDs.m_lstValues.swap(other.m_listIDs.m_lstValues);
  m_nTeam = other.m_nTeam;
  m_nColour = other.m_nColour;
  m_nGold = other.m_nGold;
  m_nBonusGold = other.m_nBonusGold;
  m_bBonusGoldPending = other.m_bBonusGoldPending;
  m_nWins = other.m_nWins;
  m_nLosses = other.m_nLosses;
  m_nLeaderID = other.m_nLeaderID;
  m_nMark2 = other.m_nMark2;
  return *this;
}

std::vector<std::unique_ptr<CPerson>> CMultiArmyRecord::TakeGenerals() {
  std::vector<std::unique_ptr<CPerson>> generals;
  for (CPerson* p : m_lstPersons)
    if (p) generals.emplace_back(p);
  // The pointers are now owned by the returned vector, so they must leave the list; a second call
  // then returns nothing.
  m_lstPersons.clear();
  return generals;
}

bool CMultiArmyRecord::Write(CFileStream& fs) {
  fs.WriteInt(kVersion);
  CPersonList::Write(fs, false);
  // This order is the file's order. Read takes the eight numbers as one array, so fields[6] is the
  // leader and fields[7] the bonus gold.
  for (int32_t v : {m_nNationID, m_nTeam, m_nColour, m_nGold, m_nWins, m_nLosses, m_nLeaderID,
                    m_nBonusGold})
    fs.WriteInt(v);
  fs.WriteValue(static_cast<uint8_t>(m_bBonusGoldPending ? 1 : 0));
  m_listIDs.Write(fs);
  fs.WriteInt(m_nMark2);
  return true;
}

bool CMultiArmyRecord::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_WARNING, "CMultiArmyRecord::Read - the record ends before its version\n");
    return false;
  }
  if (nVersion < 1 || nVersion > kVersion) {
    LogMessage(LOG_WARNING, "CMultiArmyRecord::Read - unknown version %d\n", nVersion);
    return false;
  }
  // Everything is read aside first, so that a record cut short changes nothing.
  CPersonList generals;
  int32_t fields[8] = {};
  uint8_t nPending = 0;
  CIntList ids;
  // Starts from the present value, so a record older than version 3 leaves it unchanged.
  int32_t nMark2 = m_nMark2;
  bool ok = generals.CPersonList::Read(fs, false) && fs.ReadValue(fields) &&
            fs.ReadValue(nPending);
  if (ok && nVersion >= 2) ok = ids.Read(fs);
  if (ok && nVersion >= 3) ok = fs.ReadInt(nMark2);
  if (!ok) {
    LogMessage(LOG_WARNING,
               "CMultiArmyRecord::Read - the version-%d record is cut short or damaged\n",
               nVersion);
    // The generals read so far belong to nobody else, so here they are deleted, unlike in the
    // Clear(false) below.
    generals.Clear(true);
    return false;
  }
  Clear(false);
  m_lstPersons.swap(generals.m_lstPersons);
  m_nNationID = fields[0];
  m_nTeam = fields[1];
  m_nColour = fields[2];
  m_nGold = fields[3];
  m_nWins = fields[4];
  m_nLosses = fields[5];
  m_nLeaderID = fields[6];
  m_nBonusGold = fields[7];
  m_bBonusGoldPending = nPending != 0;
  if (nVersion >= 2) m_listIDs.m_lstValues.swap(ids.m_lstValues);
  m_nMark2 = nMark2;
  return true;
}
