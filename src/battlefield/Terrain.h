// One terrain object placed on a battlefield (trees, fords, walls, towers, gates, flags...).
// Only what the battlefield's grid and queries read is here so far: the kind and type word, the
// ground rectangles per layer and damage state, the structure rectangles and the line-blocking
// flag. The object's states, damage, meshes and frame step join this class later.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battlefield/WaterWaveList.h"
#include "command/AttackableObj.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"

// Kind bits of the type word that the battlefield tests.
constexpr uint32_t TERRAIN_TYPE_DATABASE = 0x40;
constexpr uint32_t TERRAIN_TYPE_GATE_ROOF = 0x20000;
constexpr uint32_t TERRAIN_TYPE_GATE = 0x4;
constexpr uint32_t TERRAIN_TYPE_FLAGS = 0x300000;
constexpr uint32_t TERRAIN_TYPE_CASTLE_STRUCTURE = 0x1C000000;

class CTerrain : public CAttackableObj {
 public:
  CTerrain(int32_t nKind, int32_t nID, const COrientation& facing, const CPoint2i& ptPosition,
           const CPoint2i& ptPrevPosition);
  ~CTerrain() override = default;

  // Ground rectangles of a layer (1 or 2) in a damage state; empty for any other layer or state.
  const std::vector<CRect2i>& GetGroundRects(int nLayer, int nState) const;
  const std::vector<CRect2i>& GetCurrentGroundRects(int nLayer) const {
    return GetGroundRects(nLayer, m_nState);
  }
  void SetGroundRects(int nLayer, int nState, std::vector<CRect2i> rects);
  // Bounding rectangle of a rectangle list; (0, 0, 0, 0) for an empty one.
  static CRect2i GetBoundingRect(const std::vector<CRect2i>& rects);
  CRect2i GetStructureBox() const { return GetBoundingRect(m_aStructureRects); }
  // Both 0x20000 and 0x4 set, in the Ulvo, Brask and Pemra variants only.
  bool IsGateRoof() const;

  int32_t m_nKind;
  int32_t m_nID;
  uint32_t m_dwType = 0;
  COrientation m_Facing;
  int32_t m_nState = 0;
  // The walk or top areas of walls, gates and similar objects.
  std::vector<CRect2i> m_aStructureRects;
  // Whether the object blocks lines of sight.
  bool m_bBlocksLines = false;
  // Where units stand to defend the object; the list's reference point is set with the anchor.
  CPt2iList m_lstDefensePoints;
  CPoint2i m_ptDefenseAnchor{-1000, -1000};
  CPoint2i m_ptDefenseCentre{-1000, -1000};
  // The object faces one way (its defence points lie behind it, blocked shots come from ahead).
  bool m_bDirectional = false;
  // The point units gather at to defend the object: its defence centre, or its position while
  // none is set.
  CPoint2i GetDefenseCentre() const {
    return m_ptDefenseCentre == CPoint2i(-1000, -1000) ? m_ptPosition : m_ptDefenseCentre;
  }
  // Bounding rectangle of the layer-1 ground rectangles (current state) and the structure ones.
  CRect2i GetBoundingBox() const;
  // The wave paths of a water object: the first two span the water area, waves run along the
  // third.
  CWaterWaveList m_aWavePaths[3];

  // Burning and swaying.
  int32_t m_nHitPoints = 100;
  int32_t m_nBurnValue = 0;
  int32_t m_nBurnLevel = 0;
  int32_t m_nBurnThreshold = 0;
  bool m_bBurning = false;
  int32_t m_nLastAttacker = -1;
  float m_fSwayX = 0.0f;
  float m_fSwayY = 0.0f;
  // A flag object that units may take.
  bool m_bCanBeTaken = false;
  // Chance in percent that a shot through the object stops in it, per damage state.
  std::vector<int32_t> m_anStopPercent;
  int GetStopPercent() const {
    return m_nState >= 0 && static_cast<size_t>(m_nState) < m_anStopPercent.size()
               ? m_anStopPercent[static_cast<size_t>(m_nState)]
               : 0;
  }
  // Damage state neither 3 nor 4.
  bool IsIntact() const { return m_nState != 3 && m_nState != 4; }
  // The burn value never drops below 0.
  void AddBurnValue(int n) { m_nBurnValue = std::max(0, m_nBurnValue + n); }

 private:
  // [layer - 1][state].
  std::vector<std::vector<CRect2i>> m_aGroundRects[2];
};
