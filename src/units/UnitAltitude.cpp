// The unit's altitude: it follows the ground and the walkable surfaces of the terrain objects
// under it (walls, roofs, bridges, stairs, the keep, ladders, water), and keeps the wall-top,
// roof, water and falling state and the slope that the speed reads.
#include <algorithm>
#include <cmath>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kAltOnLadder = 0x2;
constexpr uint32_t kAltFalling = 0x8;
constexpr uint32_t kAltWallTop = 0x10;
constexpr uint32_t kAltRoof = 0x20;
constexpr uint32_t kAltWallTopOrRoof = kAltWallTop | kAltRoof;
constexpr uint32_t kAltCellRaised = 0x10000;
constexpr uint32_t kAltCellBridge = 0x10000000;
constexpr uint32_t kAltCellStairs = 0x20000000;
constexpr uint32_t kAltCellStructure = 0x40000000;
constexpr uint32_t kAltGameFlagRoofLayers = 0x8000;
constexpr double kAltNoAltitude = -5000.0;
// The most a unit on the ground climbs onto a structure's top in one step.
constexpr double kAltClimb = 50.0;

CTerrain* FirstOf(const CTerrainList& list) {
  return list.m_lstObjects.empty() ? nullptr : list.m_lstObjects.front();
}
}  // namespace

void CUnit::UpdateAltitude() {
  if (!(m_dwStateFlags & (kAltOnLadder | kAltFalling)) && m_ptPosition == m_ptPrevPosition &&
      m_dPrevAltitude != kAltNoAltitude && !m_bReachedWallTop)
    return;
  m_bReachedWallTop = false;
  if (!m_pBattlefield) return;
  CBattlefield& bf = *m_pBattlefield;
  const CPoint2i pt = m_ptPosition;
  const double G = bf.GetAltitudeAt(pt, true, false, nullptr, 1);
  const bool bFirstHeight = m_dPrevAltitude == kAltNoAltitude;
  m_dPrevAltitude = m_dAltitude;
  const EGameVariant v = GAME_GetVariant();
  const bool bCastleLayers = v == EGameVariant::Ulvo || v == EGameVariant::Pemra;
  const uint32_t f = m_dwCellFlags;

  if (m_pUsedObject && (m_pUsedObject->m_dwType & TERRAIN_LADDER) &&
      (m_dwStateFlags & kAltOnLadder)) {
    m_dwStateFlags &= ~kAltRoof;
    m_dAltitude = m_pUsedObject->GetHeightAt(pt) + 5.0;
  } else if (m_dwStateFlags & kAltFalling) {
    m_dwStateFlags &= ~kAltWallTopOrRoof;
    double dFloor = G;
    CTerrainList walls;
    if ((f & kAltCellStairs) && bf.GetKind6StructureAtPoint(pt, &walls) && FirstOf(walls))
      dFloor = FirstOf(walls)->GetHeightAt(pt);
    m_dVerticalSpeed -= 0.1 * 9.81 * 0.6;
    m_dAltitude = m_dPrevAltitude + m_dVerticalSpeed;
    if (dFloor >= m_dAltitude) {
      m_dwStateFlags &= ~(kAltFalling | kAltWallTopOrRoof);
      m_dAltitude = dFloor - 2.0;
    }
  } else {
    CTerrainList found;
    CTerrainList structures;
    bool bDone = true;
    const bool bNearStructure = bCastleLayers && (f & kAltCellStructure);
    // A unit comes onto a structure's top from the stairs, a roof or the wall top next to it (or
    // is placed there); one walking on the ground below passes under it, as through a gateway.
    const bool bOnStructure =
        bNearStructure && bf.GetStructureAtPoint(pt, &structures) && FirstOf(structures) &&
        ((m_dwStateFlags & kAltWallTopOrRoof) || bFirstHeight ||
         FirstOf(structures)->GetHeightAt(pt) - m_dAltitude <= kAltClimb);
    // The body already touches a structure whose top is not under the unit's point yet, as at the
    // top of the stairs beside the wall walk: the unit leaves the wall top, and the stairs, bridge
    // or platform under its point carry it; only with none of them does it stand on the ground.
    if (bNearStructure && !bOnStructure) m_dwStateFlags &= ~kAltWallTop;
    if (bOnStructure) {
      m_dwStateFlags &= ~kAltRoof;
      m_dAltitude = FirstOf(structures)->GetHeightAt(pt);
      m_dwStateFlags |= kAltWallTop;
    } else if (f & kAltCellBridge) {
      m_dwStateFlags &= ~kAltRoof;
      // The bridge's own height test tells a unit on the deck from one passing under it.
      m_dAltitude = bf.GetOpenGateAtPoint(pt, &found) && FirstOf(found)
                        ? FirstOf(found)->GetHeightAt(pt)
                        : G;
    } else if (bCastleLayers && (f & kAltCellStairs)) {
      m_dwStateFlags &= ~kAltWallTop;
      if (bf.GetKind6StructureAtPoint(pt, &found) && FirstOf(found)) {
        m_dAltitude = FirstOf(found)->GetHeightAt(pt);
        m_dwStateFlags |= kAltRoof;
      } else {
        m_dAltitude = G;
        m_dwStateFlags &= ~kAltWallTopOrRoof;
      }
    } else if (bCastleLayers && (f & kAltCellRaised) && bf.GetKind7StructureAtPoint(pt, &found) &&
               FirstOf(found)) {
      m_dwStateFlags &= ~kAltRoof;
      m_dAltitude = FirstOf(found)->GetHeightAt(pt);
    } else if (bNearStructure) {
      m_dwStateFlags &= ~kAltRoof;
      m_dAltitude = G;
    } else {
      bDone = false;
    }

    if (!bDone) {
      CTerrainList water;
      const CTerrainList* pCandidates = nullptr;
      if (v == EGameVariant::Brask || v == EGameVariant::Pemra) {
        pCandidates = &bf.m_aTerrainByKind[5];
        m_bInWater = true;
      } else if (v == EGameVariant::Ulvo || v == EGameVariant::Ozul) {
        m_bInWater = bf.GetWaterAtPoint(pt, &water);
        pCandidates = &water;
      } else {
        m_bInWater = true;
      }
      double S = G;
      if (const CTerrain* pWater = pCandidates ? FirstOf(*pCandidates) : nullptr) {
        if (bf.m_dWaterLevel == 0.0) bf.m_dWaterLevel = pWater->GetWaterLevel();
        S = pWater->GetHeightAt(pt);
      }
      // A level of 0 is one not measured yet (no water object has given it): no surface then,
      // or every hollow below the zero height of a dry field would count as flooded.
      if (m_bInWater && bf.m_dWaterLevel != 0.0 && bf.m_dWaterLevel >= G) {
        m_dAltitude = std::max(S, G);
      } else {
        m_bInWater = false;
        m_dAltitude = G;
        if (g_dwGameFlags & kAltGameFlagRoofLayers) {
          const int nLayer = (m_dwStateFlags & kAltWallTop) ? 2 : 1;
          if (CTerrain* pRoof = bf.GetGateRoofAt(pt, true, nLayer, 0)) {
            if (m_dwStateFlags & kAltWallTop)
              m_dAltitude = pRoof->GetHeightAt(pt);
            else
              m_dwStateFlags &= ~kAltRoof;
          } else if (m_dwStateFlags & kAltWallTopOrRoof) {
            if (m_dPrevAltitude > 0.0 && m_dPrevAltitude < G + 74.0) {
              m_dwStateFlags &= ~kAltWallTopOrRoof;
            } else {
              m_dAltitude = G + 148.0;
              m_dwStateFlags |= kAltWallTop;
            }
          } else {
            m_dwStateFlags &= ~kAltWallTop;
          }
        } else {
          m_dwStateFlags &= ~kAltWallTop;
        }
      }
    }
  }

  const bool bSameWhole = std::trunc(m_dPrevAltitude) == std::trunc(m_dAltitude);
  if (m_nSlopeHoldFrames > 0 && bSameWhole)
    --m_nSlopeHoldFrames;
  else
    m_dSlope = m_dAltitude - m_dPrevAltitude;
  if (m_dSlope != 0.0 && !bSameWhole) m_nSlopeHoldFrames = 24;
}

void CUnit::UpdateAltitudeAndMiniMapDot() {
  UpdateAltitude();
  UpdateMiniMapDot();
}
