/*
 * Sets up a terrain object, answers questions about its kind, moves it, and saves and loads its
 * record. Both constructors run Init and then Reset before taking their values, because Reset
 * wipes the type, object number and damage fields; the destructor runs Reset again to free the
 * owned states. The kind predicates combine the type word with the game variant, so one word can
 * give different answers. Write emits one fixed layout, while Read follows the stored version and
 * stops where that version's record ends, so their field orders must agree.
 */
#include "battlefield/Terrain.h"

#include "battlefield/RecordReading.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {

bool IsTerrainGateVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Brask || v == EGameVariant::Pemra;
}

template <class T>
void ReadTerrainField(CFileStream& fs, T& value) {
  // Reading into a local first means a failed read leaves the field at its earlier value, so a
  // record that ends early loads partly instead of zeroing the rest.
  T v{};
  if (fs.ReadValue(v)) value = v;
}

void ReadTerrainBool(CFileStream& fs, bool& value) {
  uint8_t b = 0;
  if (fs.ReadValue(b)) value = b != 0;
}

}  // namespace

CTerrain::CTerrain() {
  Init();
  Reset();
}

CTerrain::CTerrain(int32_t nTerrainTypeID, int32_t nObjectID, const COrientation& facing,
                   const CPoint2i& ptPosition, const CPoint2i& ptDefense) {
  Init();
  Reset();
  m_ptPosition = ptPosition;
  m_nTerrainTypeID = nTerrainTypeID;
  m_bPlaced = true;
  m_nObjectID = nObjectID;
  m_nPlacementID = nObjectID;
  m_Orientation = facing;
  m_ptDefense = ptDefense;
  m_fRotY = facing.GetHeading();
}

CTerrain::~CTerrain() { Reset(); }

void CTerrain::Init() {
  m_dwKindFlags |= 0x2;
  m_pBattlefield = nullptr;
  // Clears the pointers without deleting, so Init suits only an object under construction; on a
  // live one the states would leak. Reset frees them through DeleteStates.
  for (CTerrainState*& s : m_apStates) s = nullptr;
  m_fRotX = m_fRotY = m_fRotZ = 0.0f;
  m_nFriendlyUnits = m_nHostileUnits = 0;
  m_ptRaw = CPoint2i(0, 0);
  m_nBaseHeight = 0;
  m_nPlacementID = -1;
  m_pCarrier = nullptr;
  m_lstSmokePoints.RemoveAll();
  m_lstFireSpreadPoints.RemoveAll();
  m_lstExtraPoints.RemoveAll();
  m_nFireSpreadsLeft = m_nSmokePointCount = m_nEffectCount = 0;
}

void CTerrain::DeleteStates() {
  for (CTerrainState*& s : m_apStates) {
    delete s;
    s = nullptr;
  }
}

void CTerrain::Reset() {
  m_bDestructible = false;
  m_nHitPoints = -1;
  m_nTerrainTypeID = 0;
  m_bPlaced = false;
  m_nVersion = -1;
  m_bAnimated = false;
  m_nObjectID = 0;
  m_bRectFlag = false;
  m_nFrame = 0;
  m_nMoraleLoss = -1;
  m_nState = 0;
  m_nDamageState = 0;
  m_ptRecordPoint = CPoint2i(-1, -1);
  m_nFriendlyUnits = m_nHostileUnits = 0;
  m_nMeshIndex = -1;
  m_nArmyID = -1;
  m_dwType = 0;
  m_dwSubType = 0;
  m_Orientation.SetHeading(0.0f);
  DeleteStates();
  m_lstBlockedRects.RemoveAll();
  m_lstFriendlyUnits.Clear(false);
  m_lstHostileUnits.Clear(false);
}

int CTerrain::GetTargetPriority() const { return IsIntact() ? 50 : 0; }

bool CTerrain::IsGateRoof() const {
  return IsTerrainGateVariant() && (m_dwType & (TERRAIN_GATE | TERRAIN_BRIDGE)) ==
                                (TERRAIN_GATE | TERRAIN_BRIDGE);
}

bool CTerrain::IsPlainGate() const {
  return IsTerrainGateVariant() && (m_dwType & TERRAIN_GATE) && !(m_dwType & TERRAIN_FLAGS) &&
         !IsGateRoof();
}

bool CTerrain::IsCastlePart() const {
  const EGameVariant v = GAME_GetVariant();
  // Brask is left out here although the gate predicates accept it, so under Brask IsGateRoof or
  // IsPlainGate can hold while this is false.
  if (v != EGameVariant::Ulvo && v != EGameVariant::Pemra) return false;
  return IsGateRoof() || IsCastleStructure() || IsPlainGate();
}

void CTerrain::SetPosition(const CPoint2i& pt) {
  // Taken before m_ptPosition changes: a move from (100, 100) to (130, 90) shifts the rectangles
  // by (30, -10).
  const CPoint2i offset(pt.m_nX - m_ptPosition.m_nX, pt.m_nY - m_ptPosition.m_nY);
  if (CTerrainState* s = GetState(m_nState)) s->m_lstRects.Offset(offset);
  m_ptPosition = pt;
}

void CTerrain::SetOrientation(const COrientation& facing) {
  // A heading of -1000 or lower is taken as no facing, and the current one stays.
  if (facing.GetHeading() <= -1000.0f) return;
  m_Orientation.SetHeading(facing.GetHeading());
}

void CTerrain::SetStateHeading(int nState, float fDegrees) {
  if (CTerrainState* s = GetState(nState)) s->m_fAngleY = fDegrees;
}

// ---- Record ----

bool CTerrain::Write(CFileStream& fs) const {
  // The object is stamped with the layout it is saved in, hence the cast in a const method.
  const_cast<CTerrain*>(this)->m_nVersion = 17;
  fs.WriteInt(17);
  for (bool b : {m_bAnimated, m_bDestructible, m_bRectFlag, m_bPlaced}) {
    const uint8_t v = b ? 1 : 0;
    fs.WriteValue(v);
  }
  fs.WriteInt(m_nState);
  fs.WriteValue(m_dwType);
  m_Orientation.Write(fs);
  // Read takes these twelve in the same order, so a field moved or inserted here needs a new
  // version number and a matching branch there.
  for (int32_t v : {m_nArmyID, m_nLowerDelay, m_nDestroyedFrames, m_nFrame, m_nHitPoints,
                    m_nObjectID, m_nMeshIndex, m_nHostileUnits, m_nFriendlyUnits,
                    m_nTerrainTypeID, m_nMoraleLoss, m_nDamageState})
    fs.WriteInt(v);
  m_ptRecordPoint.Write(fs);
  m_ptDefense.Write(fs);
  fs.WriteValue(m_fRotX);
  fs.WriteValue(m_fRotY);
  fs.WriteValue(m_fRotZ);
  // The raw point's leading word carries nothing; it is written as 0, never from memory.
  fs.WriteInt(0);
  fs.WriteInt(m_ptRaw.m_nX);
  fs.WriteInt(m_ptRaw.m_nY);
  fs.WriteInt(m_nBaseHeight);
  m_lstBlockedRects.Write(fs);
  fs.WriteInt(m_nPlacementID);
  fs.WriteValue(m_dwSubType);
  fs.WriteInt(m_nEffectCount);
  return true;
}

bool CTerrain::Read(CFileStream& fs) {
  int32_t version = m_nVersion;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  // This short layout stores the facing as a step of 22.5 degrees: index 4 becomes 90.
  if (version >= 7 && version <= 9) {
    ReadTerrainField(fs, m_nTerrainTypeID);
    ReadTerrainField(fs, m_nObjectID);
    (void)m_ptPosition.Read(fs);  // a cut record keeps the position
    int32_t index = 0;
    if (fs.ReadInt(index)) m_Orientation.SetHeading(static_cast<float>(index * 22.5));
    return true;
  }
  if (version < 10 || version > 17) {
    LogMessage(LOG_WARNING, "CTerrain::Read - Unknown version of terrain file used\n");
    return false;
  }
  // Fields 2..10.
  ReadTerrainBool(fs, m_bAnimated);
  ReadTerrainBool(fs, m_bDestructible);
  ReadTerrainBool(fs, m_bRectFlag);
  ReadTerrainBool(fs, m_bPlaced);
  ReadTerrainField(fs, m_nState);
  ReadTerrainField(fs, m_dwType);
  (void)ReadOrientationRecord(fs, m_Orientation);  // a cut record keeps the facing
  ReadTerrainField(fs, m_nArmyID);
  ReadTerrainField(fs, m_nLowerDelay);
  if (version >= 14) ReadTerrainField(fs, m_nDestroyedFrames);
  ReadTerrainField(fs, m_nFrame);
  ReadTerrainField(fs, m_nHitPoints);
  ReadTerrainField(fs, m_nObjectID);
  ReadTerrainField(fs, m_nMeshIndex);
  ReadTerrainField(fs, m_nHostileUnits);
  ReadTerrainField(fs, m_nFriendlyUnits);
  ReadTerrainField(fs, m_nTerrainTypeID);
  ReadTerrainField(fs, m_nMoraleLoss);
  ReadTerrainField(fs, m_nDamageState);
  (void)m_ptRecordPoint.Read(fs);  // a cut record leaves the point as it was
  (void)m_ptDefense.Read(fs);
  // Versions 10 and 11 carry a point list here that must be consumed to keep the following fields
  // aligned; version 10 ends with it.
  if (version <= 11) {
    CPt2iList old;
    if (old.Read(fs)) m_lstOldPoints = old;
    if (version == 10) return true;
  }
  ReadTerrainField(fs, m_fRotX);
  ReadTerrainField(fs, m_fRotY);
  ReadTerrainField(fs, m_fRotZ);
  {
    // All three words must arrive before the point changes; the first is read only to step over
    // it.
    int32_t ignored = 0, x = 0, y = 0;
    if (fs.ReadInt(ignored) && fs.ReadInt(x) && fs.ReadInt(y)) m_ptRaw = CPoint2i(x, y);
  }
  ReadTerrainField(fs, m_nBaseHeight);
  // From here each early return is the end of an older layout: 13 added the rectangles, 15 the
  // placement number, 16 the subtype and 17 the effect count. Fields past the end keep the values
  // they had.
  if (version <= 12) return true;
  {
    CRect2iList rects;
    if (rects.Read(fs)) m_lstBlockedRects = rects;
  }
  if (version <= 14) return true;
  ReadTerrainField(fs, m_nPlacementID);
  if (version <= 15) return true;
  ReadTerrainField(fs, m_dwSubType);
  if (version <= 16) return true;
  ReadTerrainField(fs, m_nEffectCount);
  return true;
}
