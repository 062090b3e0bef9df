/*
 * Loads and saves a fixed table of records and turns a record's states into runtime states placed
 * on the battlefield. Reading runs from the table through its records to their states, each level
 * checking its own version number and passing failure up as false. The fields carry no tags, so
 * every Write must keep exactly the order of its Read. Write calls ignore single results and ask
 * the stream for errors at the end. A CTerrainState copies what it needs from its record, so it
 * does not depend on the record afterwards.
 */
#include "battlefield/TerrainRectDB.h"

#include <cstring>

#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

// Order is left, top, right, bottom, as WriteRectRaw puts them. The rectangle changes only once
// all four values have been read.
bool ReadRectRaw(CFileStream& fs, CRect2i& rc) {
  int32_t v[4];
  for (int32_t& x : v)
    if (!fs.ReadInt(x)) return false;
  rc.Set(v[0], v[1], v[2], v[3]);
  return true;
}

void WriteRectRaw(CFileStream& fs, const CRect2i& rc) {
  fs.WriteInt(rc.GetLeft());
  fs.WriteInt(rc.GetTop());
  fs.WriteInt(rc.GetRight());
  fs.WriteInt(rc.GetBottom());
}

}  // namespace

// ---- State record ----

CTerrainStateRecord::CTerrainStateRecord()
    : m_nModel(100),
      m_bVisible(0),
      m_bLooping(0),
      m_bPresent(0),
      m_nFirstFrame(0),
      m_nLastFrame(0),
      m_nFrameDelay(1),
      m_nOpacity(15),
      m_nSound(0) {}

// The order in the file differs from the order of the members. A failure part way leaves the
// fields read so far changed.
bool CTerrainStateRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 3) {
    LogMessage(LOG_WARNING, "CTerrainStateRecord::Read() - error: read in invalid version: %d\n",
               version);
    return false;
  }
  if (!fs.ReadValue(m_bVisible) || !fs.ReadValue(m_bLooping) || !fs.ReadValue(m_bPresent) ||
      !fs.ReadInt(m_nFrameDelay) || !fs.ReadInt(m_nLastFrame) || !fs.ReadInt(m_nOpacity) ||
      !fs.ReadInt(m_nFirstFrame) || !fs.ReadInt(m_nSound) || !fs.ReadInt(m_nModel))
    return false;
  // All ten slots are stored, empty ones too, so no count precedes them.
  for (CRect2i& rc : m_aRects)
    if (!ReadRectRaw(fs, rc)) return false;
  return true;
}

bool CTerrainStateRecord::Write(CFileStream& fs) const {
  fs.WriteInt(3);
  fs.WriteValue(m_bVisible);
  fs.WriteValue(m_bLooping);
  fs.WriteValue(m_bPresent);
  fs.WriteInt(m_nFrameDelay);
  fs.WriteInt(m_nLastFrame);
  fs.WriteInt(m_nOpacity);
  fs.WriteInt(m_nFirstFrame);
  fs.WriteInt(m_nSound);
  fs.WriteInt(m_nModel);
  for (const CRect2i& rc : m_aRects) WriteRectRaw(fs, rc);
  return !fs.HasError();
}

// ---- Rectangle record ----

CTerrainRectRecord::CTerrainRectRecord()
    : m_nStored1(0),
      m_szName{},
      m_ptStored(-1000, -1000),
      m_ptReference(0, 0),
      m_nStored2(-1),
      m_nStored3(-1),
      m_nStored4(1),
      m_nMoraleLoss(0),
      m_nHitPoints(50),
      m_nStored5(-1),
      m_nStored6(-1),
      m_nIndex(0),
      m_bDestructible(0),
      m_bRectFlag(0),
      m_bStoredFlag(0) {}

// m_nIndex is not in the file: it keeps the slot number given by the database's constructor. A
// failed read leaves the record partly overwritten.
bool CTerrainRectRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 10) {
    LogMessage(LOG_ERROR, "CTerrainRectRecord::Read() - read in invalid version %d\n", version);
    return false;
  }
  if (!fs.ReadValue(m_bStoredFlag) || !fs.ReadValue(m_bDestructible) ||
      !fs.ReadValue(m_bRectFlag) || !fs.ReadInt(m_nHitPoints) || !fs.ReadInt(m_nStored4) ||
      !fs.ReadInt(m_nMoraleLoss) || !m_ptReference.Read(fs) || !m_ptStored.Read(fs) ||
      !fs.ReadInt(m_nStored5) || !fs.ReadInt(m_nStored6) || !fs.ReadInt(m_nStored1) ||
      !fs.Read(m_szName, sizeof m_szName))
    return false;
  // The name is kept NUL-terminated whatever the file holds.
  m_szName[sizeof m_szName - 1] = '\0';
  for (int i = 0; i < TERRAIN_STATE_COUNT; ++i) {
    if (!m_aStates[i].Read(fs)) {
      LogMessage(LOG_ERROR, "CTerrainRectRecord::Read() - error reading in state %d\n", i);
      return false;
    }
  }
  if (!fs.ReadInt(m_nStored2) || !fs.ReadInt(m_nStored3)) return false;
  // Three point lists close each record. Their contents are dropped, but they must be read
  // through, or the next record would start in the middle of this one.
  for (int i = 0; i < 3; ++i) {
    CPt2iList discarded;
    if (!discarded.Read(fs)) return false;
  }
  return true;
}

bool CTerrainRectRecord::Write(CFileStream& fs) const {
  fs.WriteInt(10);
  fs.WriteValue(m_bStoredFlag);
  fs.WriteValue(m_bDestructible);
  fs.WriteValue(m_bRectFlag);
  fs.WriteInt(m_nHitPoints);
  fs.WriteInt(m_nStored4);
  fs.WriteInt(m_nMoraleLoss);
  m_ptReference.Write(fs);
  m_ptStored.Write(fs);
  fs.WriteInt(m_nStored5);
  fs.WriteInt(m_nStored6);
  fs.WriteInt(m_nStored1);
  fs.Write(m_szName, sizeof m_szName);
  for (const CTerrainStateRecord& s : m_aStates) s.Write(fs);
  fs.WriteInt(m_nStored2);
  fs.WriteInt(m_nStored3);
  // Stands in for the three lists that Read drops, so the layout of version 10 is kept.
  const CPt2iList empty;
  for (int i = 0; i < 3; ++i) empty.Write(fs);
  return !fs.HasError();
}

// ---- Database ----

CTerrainRectDB::CTerrainRectDB() {
  LogMessage(LOG_TRACE, "Entering CTerrainRectDB::CTerrainRectDB\n");
  // Every slot gets its record here, so the index check in GetRecord and the count check in Read
  // are enough to avoid a null record.
  for (int i = 0; i < TERRAIN_RECT_DB_SIZE; ++i) {
    m_apRecords[i] = std::make_unique<CTerrainRectRecord>();
    m_apRecords[i]->m_nIndex = i;
    m_apRecords[i]->m_aStates[0].m_bPresent = 1;
  }
}

CTerrainRectDB::~CTerrainRectDB() { LogMessage(LOG_TRACE, "ctERRAINRectDB::~CTerrainRectDB()\n"); }

// The database keeps ownership. The index is tested against the table size, not m_nCount, so a
// slot past the count yields a record too, with its default values (50 hit points) if nothing was
// read into it.
CTerrainRectRecord* CTerrainRectDB::GetRecord(int nIndex) const {
  if (nIndex < 0 || nIndex >= TERRAIN_RECT_DB_SIZE) return nullptr;
  return m_apRecords[nIndex].get();
}

// Versions 3 and 4 are read alike.
bool CTerrainRectDB::Read(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Entering CTerrainRectDB::Read\n");
  int32_t version = 0;
  if (!fs.ReadInt(version) || (version != 3 && version != 4)) {
    LogMessage(LOG_WARNING, "Unknown version of tom file. (version == %d)\n", version);
    return false;
  }
  int32_t count = 0;
  if (!fs.ReadInt(count)) return false;
  // The table holds 1000 records: a larger (or negative) count is refused rather than read past
  // the table's end.
  if (count < 0 || count > TERRAIN_RECT_DB_SIZE) {
    LogMessage(LOG_ERROR, "CTerrainRectDB::Read - record count %d outside 0..%d refused\n", count,
               TERRAIN_RECT_DB_SIZE);
    return false;
  }
  // Set before the records are read, so after a failure it still gives the count from the file,
  // not the number of records that were read.
  m_nCount = count;
  bool bOk = true;
  for (int i = 0; i < count; ++i) {
    if (!m_apRecords[i]->Read(fs)) {
      LogMessage(LOG_ERROR, "ERR_READ_TERR_FILE\n");
      bOk = false;
      break;
    }
  }
  // State 0 is marked present whatever the file says, and after a failed record as well.
  for (int i = 0; i < count; ++i) m_apRecords[i]->m_aStates[0].m_bPresent = 1;
  return bOk;
}

bool CTerrainRectDB::Write(CFileStream& fs) const {
  fs.WriteInt(4);
  // m_nCount is a public member, so it is brought into 0..1000 before it is used as an index
  // limit.
  const int n = m_nCount < 0 ? 0 : (m_nCount > TERRAIN_RECT_DB_SIZE ? TERRAIN_RECT_DB_SIZE : m_nCount);
  fs.WriteInt(n);
  for (int i = 0; i < n; ++i) m_apRecords[i]->Write(fs);
  return !fs.HasError();
}

// ---- Runtime state ----

CTerrainState::CTerrainState(int nIndex, const CPoint2i& ptObject,
                             const CTerrainRectRecord* pRecord)
    : m_nStateIndex(nIndex) {
  // A null record or a bad index leaves the defaults of the class (model 100, opacity 15, no
  // rectangles), though m_nStateIndex still holds nIndex.
  if (!pRecord || nIndex < 0 || nIndex >= TERRAIN_STATE_COUNT) return;
  const CTerrainStateRecord& s = pRecord->m_aStates[nIndex];
  m_nSound = s.m_nSound;
  m_nOpacity = s.m_nOpacity;
  m_bVisible = s.m_bVisible ? 1 : 0;
  m_nFrameDelay = s.m_nFrameDelay;
  m_bLooping = s.m_bLooping ? 1 : 0;
  m_nFirstFrame = s.m_nFirstFrame;
  m_nLastFrame = s.m_nLastFrame;
  m_nModel = s.m_nModel;
  // With the reference point at (100, 50) and the object at (400, 250) the shift is (300, 200), so
  // a stored rectangle (90, 40, 110, 60) becomes (390, 240, 410, 260).
  const int32_t dx = ptObject.m_nX - pRecord->m_ptReference.m_nX;
  const int32_t dy = ptObject.m_nY - pRecord->m_ptReference.m_nY;
  for (const CRect2i& r : s.m_aRects) {
    // An empty slot must be skipped before the shift; moved along, it would become a rectangle at
    // (300, 200) in the example above.
    if (r.SameSides(CRect2i(0, 0, 0, 0))) continue;
    m_lstRects.AddTail(CRect2i(r.GetLeft() + dx, r.GetTop() + dy, r.GetRight() + dx,
                               r.GetBottom() + dy));
  }
}
