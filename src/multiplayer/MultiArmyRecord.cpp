/*
 * Moves, saves and loads a player's army record. Write and Read both run the one Transfer
 * template, so the order of fields in the file is set in a single place. Read fills a temporary
 * record and moves it into this one only after the whole transfer has succeeded. The generals are
 * listed by plain pointer, so each path must leave them with exactly one holder.
 */
#include "multiplayer/MultiArmyRecord.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "persons/Person.h"

namespace {
// What each version of the army record added, and the oldest one still read.
constexpr int32_t MULTIARMY_OLDEST_VERSION = 1;
constexpr int32_t MULTIARMY_V2_ID_LIST = 2;
constexpr int32_t MULTIARMY_V3_NATION_MARK = 3;
static_assert(MULTIARMY_OLDEST_VERSION < MULTIARMY_V2_ID_LIST &&
              MULTIARMY_OLDEST_VERSION < MULTIARMY_V3_NATION_MARK &&
              MULTIARMY_V3_NATION_MARK <= CMultiArmyRecord::kVersion);
}  // namespace

// Clearing drops the old pointers without deleting the generals, and each swap then leaves the
// source's list empty, so two records never list the same general.
CMultiArmyRecord& CMultiArmyRecord::operator=(CMultiArmyRecord&& other) noexcept {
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
  // The vector owns the generals now; pointers left here would be handed out a second time.
  m_lstPersons.clear();
  return generals;
}

template <class Io>
void CMultiArmyRecord::Transfer(Io& io, int32_t nVersion) {
  // The generals as whole person records.
  io.Record(static_cast<CPersonList&>(*this), false, "generals");
  io.Value(m_nNationID, "nation id");
  io.Value(m_nTeam, "team");
  io.Value(m_nColour, "colour");
  io.Value(m_nGold, "gold");
  io.Value(m_nWins, "wins");
  io.Value(m_nLosses, "losses");
  io.Value(m_nLeaderID, "leader id");
  io.Value(m_nBonusGold, "bonus gold");
  io.Flag(m_bBonusGoldPending, "bonus gold pending");
  // Later additions stay at the end behind their version: with nVersion 2 the id list is
  // transferred and the nation mark is not.
  if (nVersion >= MULTIARMY_V2_ID_LIST) io.Record(m_listIDs, "id list");
  if (nVersion >= MULTIARMY_V3_NATION_MARK) io.Value(m_nMark2, "nation mark");
}

bool CMultiArmyRecord::Write(CFileStream& fs) {
  fs.WriteInt(kVersion);
  CRecordWriter io(fs);
  Transfer(io, kVersion);
  return true;
}

bool CMultiArmyRecord::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_WARNING, "CMultiArmyRecord::Read - the record ends before its version\n");
    return false;
  }
  if (nVersion < MULTIARMY_OLDEST_VERSION || nVersion > kVersion) {
    LogMessage(LOG_WARNING, "CMultiArmyRecord::Read - unknown version %d\n", nVersion);
    return false;
  }
  // Everything is read aside first, so that a record cut short changes nothing.
  CMultiArmyRecord in;
  CRecordReader io(fs);
  in.Transfer(io, nVersion);
  if (!io.Ok()) {
    LogMessage(LOG_WARNING,
               "CMultiArmyRecord::Read - the version-%d record is cut short or damaged at its %s\n",
               nVersion, io.Failed());
    // Generals read before the failure are listed only here, so they are deleted with the failed
    // read.
    in.Clear(true);
    return false;
  }
  // The fields an older version lacks keep their values here.
  if (nVersion < MULTIARMY_V2_ID_LIST) in.m_listIDs.m_lstValues.swap(m_listIDs.m_lstValues);
  // The move below overwrites every field, so kept values must go into the temporary first:
  // version 1 carries over both, version 2 only this one, version 3 neither.
  if (nVersion < MULTIARMY_V3_NATION_MARK) in.m_nMark2 = m_nMark2;
  *this = std::move(in);
  return true;
}
