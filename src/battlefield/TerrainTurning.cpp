// The turning of the battle's own terrain objects toward the angles of their target damage
// state, once per battle frame: toppling pieces and banners tilt over, flags turn as they are
// raised or lowered, loose pieces, ladders and oil pots swing into place. The damage-state step
// waits for these angles before it moves an object on to its target state, so the turning is a
// rule of the battle and runs with the battle's frames, never with the drawn ones.
#include <cmath>
#include <cstdlib>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/math/MathLib.h"
#include "units/Unit.h"

namespace {

float Normalised(float a) {
  while (a < 0.0f) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

// A moves by s toward a, the shorter way round (down when both ways are equally long), and keeps
// whole degrees.
void TurnBy(float& A, float a, int s) {
  int turn = 0;
  const bool up = GetShortestTurn(static_cast<int>(A), static_cast<int>(a), turn);
  A = static_cast<float>(static_cast<int>(Normalised(A + static_cast<float>(up ? s : -s))));
}

// Steps with the speed s while the whole-degree gap is larger than s, else lands on the target.
void TurnWithSpeed(float& A, float a, int s) {
  if (s < std::abs(static_cast<int>(A) - static_cast<int>(a)))
    TurnBy(A, a, s);
  else
    A = a;
}

// Steps s while the whole-degree gap is above the limit, else lands on the target.
void TurnAbove(float& A, float a, int s, int nLimit) {
  if (std::abs(static_cast<int>(A) - static_cast<int>(a)) > nLimit)
    TurnBy(A, a, s);
  else
    A = a;
}

// Within five degrees of a state's sideways tilt of 85 or 275.
bool LiesOnSide(const CTerrainState* S, float fAngleZ) {
  if (!S || (S->m_fAngleZ != 275.0f && S->m_fAngleZ != 85.0f)) return false;
  const int z = static_cast<int>(fAngleZ);
  return static_cast<int>(S->m_fAngleZ - 5.0f) <= z && z <= static_cast<int>(S->m_fAngleZ + 5.0f);
}

}  // namespace

float CTerrain::GetStateAngleX(int nState) const {
  const CTerrainState* s = GetState(nState);
  return s ? s->m_fAngleX : -1.0f;
}

float CTerrain::GetStateAngleY(int nState) const {
  const CTerrainState* s = GetState(nState);
  return s ? s->m_fAngleY : -1.0f;
}

float CTerrain::GetStateAngleZ(int nState) const {
  const CTerrainState* s = GetState(nState);
  return s ? s->m_fAngleZ : -1.0f;
}

void CTerrain::TurnTowardTargetAngles() {
  if (m_nTerrainTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) return;
  CTerrainState* T = GetState(m_nDamageState);
  // The target state's angles; a state without a record turns toward 359 (-1 normalised).
  const auto TargetAngleX = [this] { return Normalised(GetStateAngleX(m_nDamageState)); };
  const auto TargetAngleY = [this] { return Normalised(GetStateAngleY(m_nDamageState)); };
  const auto TargetAngleZ = [this] { return Normalised(GetStateAngleZ(m_nDamageState)); };
  const uint32_t w = m_dwType;
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  if (w & TERRAIN_TOPPLING_KINDS) {
    m_fRotZ = Normalised(m_fRotZ);
    // A banner whose carrier stands off the field is neither shown nor turned.
    if ((w & TERRAIN_BANNER) && m_pCarrier && m_pBattlefield &&
        !bounds.Contains(m_pCarrier->GetPosition(false)))
      return;
    // Fallen: it keeps the angles it fell with.
    if (m_nState == 4) return;
    const CTerrainState* S = GetState(m_nState);
    TurnWithSpeed(m_fRotX, TargetAngleX(), S ? S->m_nStepX : 0);
    TurnWithSpeed(m_fRotZ, TargetAngleZ(), S ? S->m_nStepZ : 0);
    // Once it lies on its side, the tilt about x stops where it is.
    if (T && (LiesOnSide(GetState(3), m_fRotZ) || LiesOnSide(GetState(4), m_fRotZ)))
      T->m_fAngleX = m_fRotX;
    TurnWithSpeed(m_fRotY, TargetAngleY(), S ? S->m_nStepY : 0);
    return;
  }
  if (w & TERRAIN_FLAGS) {
    // A flag is raised or lowered by turning about its pole, one degree a frame.
    float C = m_fRotY;
    float D = Normalised(GetStateAngleY(m_nDamageState));
    if (D - C > 180.0f)
      C += 360.0f;
    else if (D - C < -180.0f)
      D += 360.0f;
    if (static_cast<int>(D) < static_cast<int>(C))
      C -= 1.0f;
    else if (static_cast<int>(C) < static_cast<int>(D))
      C += 1.0f;
    m_fRotY = Normalised(static_cast<float>(static_cast<int>(C)));
    return;
  }
  if (w & TERRAIN_LOOSE) {
    // A loose piece swings only while it is being knocked loose (state 1).
    if (m_nState != 1 && m_nDamageState != 1) return;
    TurnAbove(m_fRotX, TargetAngleX(), 3, 5);
    TurnAbove(m_fRotZ, TargetAngleZ(), 3, 5);
    TurnAbove(m_fRotY, TargetAngleY(), 5, 5);
    return;
  }
  if (w & (TERRAIN_LADDER | TERRAIN_OIL)) {
    m_fRotZ = Normalised(m_fRotZ);
    const bool bLadder = (w & TERRAIN_LADDER) != 0;
    if (bLadder && m_pBattlefield && !bounds.Contains(m_ptPosition)) return;
    const int t = m_nDamageState;
    if (bLadder ? (t < 0 || t > 2) : (t != 0 && t != 3)) return;
    TurnAbove(m_fRotX, TargetAngleX(), 3, 5);
    TurnAbove(m_fRotZ, TargetAngleZ(), 3, 5);
    TurnAbove(m_fRotY, TargetAngleY(), 6, 6);
  }
}

void CBattlefield::TurnTerrainObjects() {
  for (CTerrain* t : m_Terrain.m_lstObjects) t->TurnTowardTargetAngles();
}
