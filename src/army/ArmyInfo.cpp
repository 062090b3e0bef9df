/*
 * Stores an army's set-up as a versioned binary record and restores it. Write and ReadFields walk
 * the same fields in the same order, with no tags in the stream, so a change to one must be
 * matched in the other. Read fills a scratch object through ReadFields and takes it over with
 * Assign only when the whole record was good. The person pointers are not stored: after a
 * successful Read, FindGeneral finds nobody until RelinkPersons has run.
 */
#include "army/ArmyInfo.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"

namespace {
// Both the version that Write stamps and the highest that ReadFields accepts. A new field needs a
// higher number here and a version test in ReadFields, or older records would be read out of step.
constexpr int32_t kArmyInfoVersion = 7;
}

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
  // The same value that GetDivInitBehaviour gives for a slot out of range.
  for (int32_t& b : m_aDivInitBehaviour) b = 128;
}

bool CArmyInfo::Write(CFileStream& fs) {
  m_nVersion = kArmyInfoVersion;
  fs.WriteInt(m_nVersion);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nVersion = %d\n", m_nVersion);
  fs.WriteInt(m_nNationID);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nNationID = %d\n", m_nNationID);
  fs.WriteInt(m_nLordID);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nLordID = %d\n", m_nLordID);
  fs.WriteInt(m_eCivilization);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_eCivilization = %d\n", m_eCivilization);
  fs.WriteInt(m_nArmyFormationID);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nArmyFormationID = %d\n", m_nArmyFormationID);
  m_Orientation.Write(fs);
  m_ptStartPosition.Write(fs);
  m_listGenerals.Write(fs);
  m_Player.Write(fs);
  fs.WriteInt(m_nNationColor);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nNationColor = %d\n", m_nNationColor);
  for (int i = 0; i < ARMY_GENERAL_SLOTS; ++i) {
    fs.WriteInt(m_nGeneralIDs[i]);
    LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nGeneralIDs[%d] = %d\n", i, m_nGeneralIDs[i]);
  }
  fs.WriteValue<uint8_t>(m_bShouldUseDefaultArmyFormList ? 1 : 0);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_bShouldUseDefaultArmyFormList = %d\n",
             m_bShouldUseDefaultArmyFormList ? 1 : 0);
  fs.WriteInt(mm_nNationFlagID);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote mm_nNationFlagID = %d\n", mm_nNationFlagID);
  fs.WriteInt(m_nMorale);
  LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_nMorale = %d\n", m_nMorale);
  fs.WriteInt(m_nFirstRecordedFormationID);
  for (int i = 0; i < ARMY_GENERAL_SLOTS; ++i) {
    fs.WriteInt(m_aDivInitBehaviour[i]);
    LogMessage(LOG_ERROR, "CArmyInfo::Wrote m_aDivInitBehaviour[%d] = %d\n", i,
               m_aDivInitBehaviour[i]);
  }
  m_BattleEndConditions.Write(fs);
  return true;
}

bool CArmyInfo::Read(CFileStream& fs) {
  // Read into a copy, so that a record refused half-way (a damaged list, a cut record, a name
  // too long) changes nothing but the version word.
  CArmyInfo in;
  // Starting from the present values matters for older records: a version 4 record has no first
  // recorded formation, initial behaviours or end conditions, so those keep what this object
  // already held.
  in.Assign(*this);
  if (!in.ReadFields(fs)) {
    m_nVersion = 0;
    return false;
  }
  Assign(in);
  // Assign leaves the version word out, so it is carried over separately.
  m_nVersion = in.m_nVersion;
  return true;
}

// Once ok turns false, every later step is skipped and nothing more is read from the stream.
// Fields read before that point stay changed in this object, which is why Read calls this on a
// copy.
bool CArmyInfo::ReadFields(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version < 1 || version > kArmyInfoVersion) {
    m_nVersion = 0;
    return false;
  }
  if (version < 4) {
    LogMessage(LOG_WARNING,
               "CArmyInfo::Read - a record of version %d stores whole persons and is refused\n",
               version);
    m_nVersion = 0;
    return false;
  }
  const bool log = version >= 2;
  auto readInt = [&](int32_t& v, const char* name) {
    if (!fs.ReadInt(v)) return false;
    if (log) LogMessage(LOG_ERROR, "CArmyInfo::Read %s = %d\n", name, v);
    return true;
  };
  bool ok = readInt(m_nNationID, "m_nNationID") && readInt(m_nLordID, "m_nLordID") &&
            readInt(m_eCivilization, "m_eCivilization") &&
            readInt(m_nArmyFormationID, "m_nArmyFormationID");
  if (ok) {
    // The heading record is 8 bytes in both its versions.
    ok = fs.GetRemaining() >= 8;
    if (ok) ok = m_Orientation.Read(fs);
  }
  if (ok) ok = m_ptStartPosition.Read(fs);
  // Comparing against both bounds avoids taking an absolute value, which would overflow for the
  // lowest int. The limit itself is allowed: 65536 passes and 65537 is refused.
  const auto farOff = [](int32_t v) {
    return v < -ARMY_MAX_START_COORDINATE || v > ARMY_MAX_START_COORDINATE;
  };
  if (ok && (farOff(m_ptStartPosition.m_nX) || farOff(m_ptStartPosition.m_nY))) {
    LogMessage(LOG_WARNING, "CArmyInfo::Read - start position (%d, %d) is far off any field\n",
               m_ptStartPosition.m_nX, m_ptStartPosition.m_nY);
    ok = false;
  }
  if (ok) {
    m_listGenerals.RemoveAll();
    // The old links belong to the old id list; kept, they would no longer match it entry by entry.
    m_apGenerals.clear();
    ok = m_listGenerals.Read(fs) && m_Player.Read(fs) && readInt(m_nNationColor, "m_nNationColor");
  }
  for (int i = 0; ok && i < ARMY_GENERAL_SLOTS; ++i) {
    ok = fs.ReadInt(m_nGeneralIDs[i]);
    if (ok) LogMessage(LOG_ERROR, "CArmyInfo::Read m_nGeneralIDs[%d] = %d\n", i, m_nGeneralIDs[i]);
  }
  if (ok) {
    uint8_t b = 0;
    ok = fs.ReadValue(b);
    m_bShouldUseDefaultArmyFormList = b != 0;
    if (ok)
      LogMessage(LOG_ERROR, "CArmyInfo::Read m_bShouldUseDefaultArmyFormList = %d\n",
                 b != 0 ? 1 : 0);
  }
  ok = ok && readInt(mm_nNationFlagID, "mm_nNationFlagID") && readInt(m_nMorale, "m_nMorale");
  // The fields from here on came with later versions, and each is read only if the record's
  // version has it. A version 5 record ends after this one.
  if (ok && version >= 5) ok = fs.ReadInt(m_nFirstRecordedFormationID);
  for (int i = 0; ok && version >= 6 && i < ARMY_GENERAL_SLOTS; ++i) {
    ok = fs.ReadInt(m_aDivInitBehaviour[i]);
    if (ok)
      LogMessage(LOG_ERROR, "CArmyInfo::Read m_aDivInitBehaviour[%d] = %d\n", i,
                 m_aDivInitBehaviour[i]);
  }
  if (ok && version >= 7) ok = m_BattleEndConditions.Read(fs);
  if (!ok) {
    LogMessage(LOG_WARNING, "CArmyInfo::Read - the record of version %d is cut short or damaged\n",
               version);
    m_nVersion = 0;
    return false;
  }
  m_nVersion = version;
  return true;
}

// Read publishes its result through this method, so a member added to the class but not here would
// be lost on every load. For m_apGenerals only the pointers are copied; both objects then refer to
// the same persons.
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
  // The cast turns a negative slot into a huge number, so one comparison covers both ends: -1
  // becomes 4294967295 and is ignored, as is 25.
  if (static_cast<unsigned>(nSlot) < ARMY_GENERAL_SLOTS) m_nGeneralIDs[nSlot] = nPersonID;
}

void CArmyInfo::SetDivInitBehaviour(int nSlot, int nBehaviour) {
  if (static_cast<unsigned>(nSlot) < ARMY_GENERAL_SLOTS) m_aDivInitBehaviour[nSlot] = nBehaviour;
}

int CArmyInfo::GetDivInitBehaviour(int nSlot) const {
  return static_cast<unsigned>(nSlot) < ARMY_GENERAL_SLOTS ? m_aDivInitBehaviour[nSlot] : 128;
}

// The links are rebuilt from scratch, so this can be repeated after the list or the map changes.
void CArmyInfo::RelinkPersons(const std::map<int32_t, CPerson*>& persons) {
  m_apGenerals.clear();
  for (int32_t id : m_listGenerals.m_lstValues) {
    auto it = persons.find(id);
    // An unknown id still adds a null entry, which keeps the indexes of both lists aligned;
    // FindGeneral skips such entries.
    m_apGenerals.push_back(it == persons.end() ? nullptr : it->second);
  }
}

CPerson* CArmyInfo::FindGeneral(int32_t nPersonID) const {
  for (CPerson* p : m_apGenerals)
    if (p && p->m_nID == nPersonID) return p;
  return nullptr;
}
