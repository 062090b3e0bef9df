/*
 * Turns an army's set-up record into bytes and back, and looks after the general and division
 * values held in it. One template, Transfer, walks the record's items for both directions, so
 * Write and Read share a single layout; the version word stays outside it because Read must know
 * the version first. Read fills a scratch object and takes it over through Assign only when the
 * whole record went through. A successful read leaves the general list as bare ids, so
 * RelinkPersons has to run before FindGeneral can find anyone.
 */
#include "army/ArmyInfo.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "persons/Person.h"

namespace {
// What each version of the army record added, and the oldest one still read: older records hold
// whole persons in their general list and are refused.
constexpr int32_t ARMYINFO_OLDEST_VERSION = 4;
constexpr int32_t ARMYINFO_V5_FIRST_RECORDED_FORMATION = 5;
constexpr int32_t ARMYINFO_V6_DIVISION_BEHAVIOURS = 6;
constexpr int32_t ARMYINFO_V7_BATTLE_END_CONDITIONS = 7;
constexpr int32_t ARMYINFO_VERSION = ARMYINFO_V7_BATTLE_END_CONDITIONS;
// The versions whose bytes no reader knows how to take.
constexpr int32_t ARMYINFO_FIRST_KNOWN_VERSION = 1;
// Keeps the version gates in Transfer meaningful: were the oldest version raised to 5, the version
// 5 gate would always hold, and the build stops here until it is removed.
static_assert(ARMYINFO_FIRST_KNOWN_VERSION < ARMYINFO_OLDEST_VERSION &&
              ARMYINFO_OLDEST_VERSION < ARMYINFO_V5_FIRST_RECORDED_FORMATION &&
              ARMYINFO_OLDEST_VERSION < ARMYINFO_V6_DIVISION_BEHAVIOURS &&
              ARMYINFO_OLDEST_VERSION < ARMYINFO_V7_BATTLE_END_CONDITIONS);

// The army record logs each plain field as it goes, read or written.
template <class Io>
void LogArmyField(const Io& io, const char* pszName, int32_t nValue) {
  // Once an item has failed nothing more is logged, so a value that was never transferred does not
  // show up in the log.
  if (!io.Ok()) return;
  if constexpr (Io::kWriting)
    LogMessage(LOG_ERROR, "CArmyInfo::Wrote %s = %d\n", pszName, nValue);
  else
    LogMessage(LOG_ERROR, "CArmyInfo::Read %s = %d\n", pszName, nValue);
}

template <class Io>
void LogArmySlot(const Io& io, const char* pszName, int nSlot, int32_t nValue) {
  if (!io.Ok()) return;
  if constexpr (Io::kWriting)
    LogMessage(LOG_ERROR, "CArmyInfo::Wrote %s[%d] = %d\n", pszName, nSlot, nValue);
  else
    LogMessage(LOG_ERROR, "CArmyInfo::Read %s[%d] = %d\n", pszName, nSlot, nValue);
}

template <class Io>
void TransferLoggedArmyField(Io& io, int32_t& nValue, const char* pszName) {
  // The transfer comes before the logging, so that on reading the log shows the new value and not
  // the one held before.
  io.Value(nValue, pszName);
  LogArmyField(io, pszName, nValue);
}

// The heading record is 8 bytes in both its versions: fewer bytes left refuse it, whatever its
// version word says.
bool ReadArmyHeading(CFileStream& fs, COrientation& heading) {
  // The length test must stand first: the && then keeps heading.Read from starting on a heading
  // that is cut short.
  return fs.GetRemaining() >= 8 && heading.Read(fs);
}

// The limit itself is allowed on both sides: 65536 and -65536 pass, 65537 does not.
bool IsFarOffStart(int32_t v) {
  return v < -ARMY_MAX_START_COORDINATE || v > ARMY_MAX_START_COORDINATE;
}
}  // namespace

CArmyInfo::CArmyInfo()
    : m_nMorale(50),
      m_nNationID(-1),
      mm_nNationFlagID(0),
      m_nLordID(-1),
      m_eCivilization(0),
      m_nArmyFormationID(-1),
      m_ptStartPosition(-1000, -1000),
      m_nNationColor(0),
      m_bShouldUseDefaultArmyFormList(true),
      m_nFirstRecordedFormationID(-1),
      m_nVersion(0) {
  for (int32_t& id : m_nGeneralIDs) id = -1;
  // The same value that GetDivInitBehaviour returns for a slot outside the array.
  for (int32_t& b : m_aDivInitBehaviour) b = 128;
}

// The order of the calls is the byte layout, so moving one breaks the records already stored. A
// new item goes at the end behind its own version test, together with a higher ARMYINFO_VERSION.
template <class Io>
void CArmyInfo::Transfer(Io& io, int32_t nVersion) {
  TransferLoggedArmyField(io, m_nNationID, "m_nNationID");
  TransferLoggedArmyField(io, m_nLordID, "m_nLordID");
  TransferLoggedArmyField(io, m_eCivilization, "m_eCivilization");
  TransferLoggedArmyField(io, m_nArmyFormationID, "m_nArmyFormationID");
  io.RecordReadBy(m_Orientation, ReadArmyHeading, "heading");
  io.Record(m_ptStartPosition, "start position");
  // Checked on reading only, and before the lists, so a wild position marks the record as failed
  // at this item.
  if constexpr (!Io::kWriting) {
    if (io.Ok() &&
        (IsFarOffStart(m_ptStartPosition.m_nX) || IsFarOffStart(m_ptStartPosition.m_nY))) {
      LogMessage(LOG_WARNING, "CArmyInfo::Read - start position (%d, %d) is far off any field\n",
                 m_ptStartPosition.m_nX, m_ptStartPosition.m_nY);
      io.Fail("start position");
    }
    // The list read replaces the one held, and its persons are linked anew.
    if (io.Ok()) {
      m_listGenerals.RemoveAll();
      m_apGenerals.clear();
    }
  }
  io.Record(m_listGenerals, "general list");
  io.Record(m_Player, "player");
  TransferLoggedArmyField(io, m_nNationColor, "m_nNationColor");
  for (int i = 0; i < ARMY_GENERAL_SLOTS; ++i) {
    io.Value(m_nGeneralIDs[i], "general ids");
    LogArmySlot(io, "m_nGeneralIDs", i, m_nGeneralIDs[i]);
  }
  io.Flag(m_bShouldUseDefaultArmyFormList, "default formation list flag");
  LogArmyField(io, "m_bShouldUseDefaultArmyFormList", m_bShouldUseDefaultArmyFormList ? 1 : 0);
  TransferLoggedArmyField(io, mm_nNationFlagID, "mm_nNationFlagID");
  TransferLoggedArmyField(io, m_nMorale, "m_nMorale");
  // Items newer than the record are skipped and keep their present values. A version 5 record, for
  // example, supplies the formation id here but neither the behaviours nor the end conditions.
  if (nVersion >= ARMYINFO_V5_FIRST_RECORDED_FORMATION)
    io.Value(m_nFirstRecordedFormationID, "first recorded formation id");
  if (nVersion >= ARMYINFO_V6_DIVISION_BEHAVIOURS)
    for (int i = 0; i < ARMY_GENERAL_SLOTS; ++i) {
      io.Value(m_aDivInitBehaviour[i], "division behaviours");
      LogArmySlot(io, "m_aDivInitBehaviour", i, m_aDivInitBehaviour[i]);
    }
  if (nVersion >= ARMYINFO_V7_BATTLE_END_CONDITIONS)
    io.Record(m_BattleEndConditions, "battle end conditions");
}

bool CArmyInfo::Write(CFileStream& fs) {
  // An object read from an older record takes on the current version here, since it is written
  // with all items.
  m_nVersion = ARMYINFO_VERSION;
  fs.WriteInt(m_nVersion);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nVersion = %d\n", m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CArmyInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  // Versions such as 0 or 8 stop here without a log line; 1 to 3 pass this test and are refused
  // with a warning by the next one.
  if (!fs.ReadInt(version) || version < ARMYINFO_FIRST_KNOWN_VERSION ||
      version > ARMYINFO_VERSION) {
    m_nVersion = 0;
    return false;
  }
  if (version < ARMYINFO_OLDEST_VERSION) {
    LogMessage(LOG_WARNING,
               "CArmyInfo::Read - a record of version %d stores whole persons and is refused\n",
               version);
    m_nVersion = 0;
    return false;
  }
  // Read into a copy, so that a record refused half-way (a damaged list, a cut record, a name
  // too long) changes nothing but the version word.
  CArmyInfo in;
  // Starting from the present values matters for older records: whatever they lack comes back
  // unchanged in the final Assign, instead of falling to the constructor's defaults.
  in.Assign(*this);
  CRecordReader io(fs);
  in.Transfer(io, version);
  if (!io.Ok()) {
    LogMessage(LOG_WARNING,
               "CArmyInfo::Read - the record of version %d is cut short or damaged at its %s\n",
               version, io.Failed());
    m_nVersion = 0;
    return false;
  }
  Assign(in);
  m_nVersion = version;
  return true;
}

// Read passes through here twice, so a new member left out of this list would be lost on every
// read. The general pointers are copied as they are, and both objects then point to the same
// persons.
void CArmyInfo::Assign(const CArmyInfo& o) {
  m_nMorale = o.m_nMorale;
  m_nNationID = o.m_nNationID;
  mm_nNationFlagID = o.mm_nNationFlagID;
  m_nLordID = o.m_nLordID;
  m_eCivilization = o.m_eCivilization;
  m_nArmyFormationID = o.m_nArmyFormationID;
  m_Orientation = o.m_Orientation;
  m_ptStartPosition = o.m_ptStartPosition;
  m_listGenerals = o.m_listGenerals;
  m_apGenerals = o.m_apGenerals;
  m_Player = o.m_Player;
  m_nNationColor = o.m_nNationColor;
  m_bShouldUseDefaultArmyFormList = o.m_bShouldUseDefaultArmyFormList;
  m_nFirstRecordedFormationID = o.m_nFirstRecordedFormationID;
  m_BattleEndConditions.Assign(o.m_BattleEndConditions);
  for (int i = 0; i < ARMY_GENERAL_SLOTS; ++i) {
    m_nGeneralIDs[i] = o.m_nGeneralIDs[i];
    m_aDivInitBehaviour[i] = o.m_aDivInitBehaviour[i];
  }
}

void CArmyInfo::SetGeneralID(int nSlot, int nPersonID) {
  // The cast makes a negative slot a huge number, so one comparison covers both ends: slots 0 to
  // 24 are set, others are ignored.
  if (static_cast<unsigned>(nSlot) < ARMY_GENERAL_SLOTS) m_nGeneralIDs[nSlot] = nPersonID;
}

void CArmyInfo::SetDivInitBehaviour(int nSlot, int nBehaviour) {
  if (static_cast<unsigned>(nSlot) < ARMY_GENERAL_SLOTS) m_aDivInitBehaviour[nSlot] = nBehaviour;
}

int CArmyInfo::GetDivInitBehaviour(int nSlot) const {
  return static_cast<unsigned>(nSlot) < ARMY_GENERAL_SLOTS ? m_aDivInitBehaviour[nSlot] : 128;
}

// Must run again whenever the list changes, or the entries no longer match by index. Ids 7, 9, 7
// with only 7 in the map give its person, null, and the same person again.
void CArmyInfo::RelinkPersons(const std::map<int32_t, CPerson*>& persons) {
  m_apGenerals.clear();
  for (int32_t id : m_listGenerals.m_lstValues) {
    auto it = persons.find(id);
    m_apGenerals.push_back(it == persons.end() ? nullptr : it->second);
  }
}

CPerson* CArmyInfo::FindGeneral(int32_t nPersonID) const {
  // Compares the person's own id, not the one in the list, and skips the null entries of ids that
  // found nobody.
  for (CPerson* p : m_apGenerals)
    if (p && p->m_nID == nPersonID) return p;
  return nullptr;
}
