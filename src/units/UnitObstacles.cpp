// The unit's questions about the terrain objects around it and about sight lines: the nearest
// object, whether it stands inside one, and whether it may shoot at or see another unit.
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "foundation/containers/Rect2iList.h"
#include "units/Unit.h"

CTerrain* CUnit::FindNearestTerrainObject(int nTypeMask, int nMargin, CTerrainList* pCollect) {
  if (!m_pBattlefield) return nullptr;
  const CRect2i r(m_rcUnit.GetLeft() - nMargin, m_rcUnit.GetTop() - nMargin,
                  m_rcUnit.GetRight() + nMargin, m_rcUnit.GetBottom() + nMargin);
  CTerrainList found;
  m_pBattlefield->GetTerrainObjectsInRect(r, &found, static_cast<uint32_t>(nTypeMask));
  if (pCollect)
    for (CTerrain* t : found.m_lstObjects) pCollect->Add(t);
  return found.FindNearest(m_ptPosition, 1000000, 0);
}

bool CUnit::IsInsideObject(const CTerrain* pObject) const {
  if (!pObject) return false;
  CRect2iList rects;
  pObject->GetBlockedRects(&rects, -1, GetLayer());
  return rects.FindContaining(GetPosition(true), true);
}

bool CUnit::CanTarget(const CUnit* pOther, int nMode) const {
  if (nMode != 1 || !pOther || !(pOther->m_fVisibility > 0.0f)) return false;
  if (GetLayer() == 2 || pOther->GetLayer() == 2) return true;
  return !m_pBattlefield ||
         !m_pBattlefield->IsLineBlocked(m_ptPosition, pOther->m_ptPosition, 1, 1);
}

bool CUnit::HasLineOfSightTo(const CUnit* pOther) const {
  if (!pOther) return false;
  return !m_pBattlefield ||
         !m_pBattlefield->IsLineBlocked(m_ptPosition, pOther->m_ptPosition, GetLayer(), 1);
}
