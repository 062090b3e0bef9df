#include "battlefield/Terrain.h"

#include <algorithm>

#include "engine2d/scene/GameFlagsWords.h"
#include "shell/GameFlags.h"

CTerrain::CTerrain(int32_t nKind, int32_t nID, const COrientation& facing,
                   const CPoint2i& ptPosition, const CPoint2i& ptPrevPosition)
    : m_nKind(nKind), m_nID(nID), m_Facing(facing) {
  m_ptPosition = ptPosition;
  m_ptPrevPosition = ptPrevPosition;
}

const std::vector<CRect2i>& CTerrain::GetGroundRects(int nLayer, int nState) const {
  static const std::vector<CRect2i> kNone;
  if (nLayer < 1 || nLayer > 2 || nState < 0) return kNone;
  const auto& states = m_aGroundRects[nLayer - 1];
  if (static_cast<size_t>(nState) >= states.size()) return kNone;
  return states[static_cast<size_t>(nState)];
}

void CTerrain::SetGroundRects(int nLayer, int nState, std::vector<CRect2i> rects) {
  if (nLayer < 1 || nLayer > 2 || nState < 0) return;
  auto& states = m_aGroundRects[nLayer - 1];
  if (static_cast<size_t>(nState) >= states.size()) states.resize(static_cast<size_t>(nState) + 1);
  states[static_cast<size_t>(nState)] = std::move(rects);
}

CRect2i CTerrain::GetBoundingRect(const std::vector<CRect2i>& rects) {
  if (rects.empty()) return CRect2i(0, 0, 0, 0);
  CRect2i box = rects.front();
  for (const CRect2i& r : rects) {
    box.Set(std::min(box.GetLeft(), r.GetLeft()), std::min(box.GetTop(), r.GetTop()),
            std::max(box.GetRight(), r.GetRight()), std::max(box.GetBottom(), r.GetBottom()));
  }
  return box;
}

bool CTerrain::IsGateRoof() const {
  if ((m_dwType & (TERRAIN_TYPE_GATE_ROOF | TERRAIN_TYPE_GATE)) !=
      (TERRAIN_TYPE_GATE_ROOF | TERRAIN_TYPE_GATE))
    return false;
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Brask || v == EGameVariant::Pemra;
}

CRect2i CTerrain::GetBoundingBox() const {
  return GetBoundingRect(GetCurrentGroundRects(1)).GetUnion(GetStructureBox());
}
