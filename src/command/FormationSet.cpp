/*
 * Stores and restores one player's formations as a version word followed by the lists. Write and
 * Read both go through Transfer, so a single sequence of items fixes the layout for both
 * directions. The set owns the formations in its lists, and Clear is where they are deleted: on
 * destruction, before a read and after a failed one.
 */
#include "command/FormationSet.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/io/TempFileCopy.h"

namespace {
// What each version of the set added, and the oldest one still read.
constexpr int32_t FORMATION_SET_OLDEST_VERSION = 1;
constexpr int32_t FORMATION_SET_V2_EXTRA_ARMY_FORMATIONS = 2;
static_assert(FORMATION_SET_OLDEST_VERSION < FORMATION_SET_V2_EXTRA_ARMY_FORMATIONS &&
              FORMATION_SET_V2_EXTRA_ARMY_FORMATIONS <= FORMATION_SET_RECORD_VERSION);
}  // namespace

// Needed because the lists' own destructors free only their nodes, not the formations.
CFormationSet::~CFormationSet() { Clear(); }

void CFormationSet::Clear() {
  m_ArmyFormations.Clear(true);
  m_DivFormations.Clear(true);
  m_BattFormations.Clear(true);
  m_ExtraArmyFormations.Clear(true);
}

template <class Io>
void CFormationSet::Transfer(Io& io, int32_t nVersion) {
  // The order of these calls is the record's layout; swapping two would misread existing records.
  io.Record(m_BattFormations, "battalion formations");
  io.Record(m_DivFormations, "division formations");
  io.Record(m_ArmyFormations, "army formations");
  if (nVersion >= FORMATION_SET_V2_EXTRA_ARMY_FORMATIONS)
    io.Record(m_ExtraArmyFormations, "extra army formations");
}

bool CFormationSet::Write(CFileStream& fs) {
  fs.WriteInt(FORMATION_SET_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, FORMATION_SET_RECORD_VERSION);
  return true;
}

bool CFormationSet::Read(CFileStream& fs) {
  // Reading a list appends to it, so old formations must go first; this also leaves the extra army
  // list empty after a version 1 record.
  Clear();
  int32_t version = 0;
  if (!fs.ReadInt(version) || version < FORMATION_SET_OLDEST_VERSION ||
      version > FORMATION_SET_RECORD_VERSION) {
    LogMessage(LOG_WARNING, "CFormationSet::Read() - invalid version %d\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  if (!io.Ok()) {
    LogMessage(LOG_WARNING, "CFormationSet::Read() - the set's %s are damaged\n", io.Failed());
    // Lists read before the damaged one are already filled; dropping them avoids a half-loaded
    // set.
    Clear();
    return false;
  }
  return true;
}

int CFormationSet::GetSerializedSize() { return TempFile_GetSize(*this, "FS"); }

void CFormationSet::SaveToBuffer(void* pBuffer, int nSize) {
  TempFile_SaveToBuffer(*this, "FS", pBuffer, nSize);
}

bool CFormationSet::LoadFromBuffer(const void* pBuffer, int nSize) {
  return TempFile_LoadFromBuffer(*this, "FS", pBuffer, nSize);
}
