#include "battlefield/BattlefieldCell.h"

#include "battlefield/Terrain.h"
#include "units/Unit.h"

namespace {
bool ValidIndex(const CUnit* pUnit) { return pUnit->m_nArmyIndex >= 0 && pUnit->m_nArmyIndex < 4; }
}  // namespace

void CBattlefieldCell::AddUnit(CUnit* pUnit) {
  if (!pUnit || !ValidIndex(pUnit)) return;
  m_Units4[pUnit->m_nArmyIndex].Add(pUnit);
}

void CBattlefieldCell::RemoveUnit(CUnit* pUnit) {
  if (!pUnit || !ValidIndex(pUnit)) return;
  m_Units4[pUnit->m_nArmyIndex].m_lstUnits.remove(pUnit);
}

void CBattlefieldCell::Reset() {
  m_CellTerrain.Clear(false);
  for (CUnitList& l : m_Units4) l.Clear(false);
  m_BlockedSpaces.clear();
}

int CBattlefieldCell::CountUnit(const CUnit* pUnit) const {
  int n = 0;
  for (const CUnitList& l : m_Units4)
    for (const CUnit* u : l.m_lstUnits) n += (u == pUnit);
  return n;
}

CUnit* CBattlefieldCell::FindUnitAtPoint(const CPoint2i& pt, bool bUpward) const {
  for (int i = 0; i < 4; ++i) {
    const CUnitList& l = m_Units4[bUpward ? i : 3 - i];
    for (CUnit* u : l.m_lstUnits)
      if (u->m_rcUnit.Contains(pt)) return u;
  }
  return nullptr;
}

bool CBattlefieldCell::IsRectOccupied(const CRect2i& rc, const CUnit* pUnit) const {
  for (const CUnitList& l : m_Units4)
    for (const CUnit* u : l.m_lstUnits)
      if (u != pUnit && u->m_rcUnit.Intersects(rc)) return true;
  const int nLayer = pUnit ? pUnit->GetLayer() : 1;
  for (const CTerrain* t : m_CellTerrain.m_lstObjects)
    for (const CRect2i& g : t->GetCurrentGroundRects(nLayer))
      if (g.Intersects(rc)) return true;
  for (const CRect2i& b : m_BlockedSpaces)
    if (b.Intersects(rc)) return true;
  return false;
}

void CBattlefieldCell::CollectUnitsInRect(const CRect2i& rc, CUnitList* pOut) const {
  for (const CUnitList& l : m_Units4)
    for (CUnit* u : l.m_lstUnits)
      if (u->m_bPresent && u->m_rcUnit.Intersects(rc)) pOut->AddUnique(u);
}

void CBattlefieldCell::CollectTerrainInRect(const CRect2i& rc, CTerrainList* pOut, uint32_t dwMask) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects) {
    if (!(t->m_dwType & dwMask)) continue;
    for (const CRect2i& g : t->GetCurrentGroundRects(1)) {
      if (g.Intersects(rc)) {
        pOut->AddUnique(t);
        break;
      }
    }
  }
}

void CBattlefieldCell::CollectBlockingTerrainInRect(const CRect2i& rc, CTerrainList* pOut) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects) {
    if (!t->m_bBlocksLines) continue;
    for (const CRect2i& g : t->GetCurrentGroundRects(1))
      if (g.Intersects(rc)) pOut->Add(t);
  }
}

CRect2i GetTerrainQueryBox(const CTerrain& obj, bool bStateRects, bool bGroundBoxOnly) {
  const int nState = (bStateRects && (obj.m_dwType & TERRAIN_TYPE_GATE)) ? 0 : obj.m_nState;
  CRect2i box = CTerrain::GetBoundingRect(obj.GetGroundRects(1, nState));
  if (!bGroundBoxOnly) box = box.GetUnion(obj.GetStructureBox());
  return box;
}

void CBattlefieldCell::CollectTerrainAtPoint(const CPoint2i& pt, CTerrainList* pOut, bool bStateRects,
                                             uint32_t dwMask, bool bGroundBoxOnly, bool bFirstOnly) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects) {
    if (!(t->m_dwType & dwMask)) continue;
    if (!GetTerrainQueryBox(*t, bStateRects, bGroundBoxOnly).ContainsInclusive(pt)) continue;
    pOut->AddUnique(t);
    if (bFirstOnly) return;
  }
}

CTerrain* CBattlefieldCell::FindTerrainAtPoint(const CPoint2i& pt, bool bStateRects, uint32_t dwMask,
                                               bool bGroundBoxOnly) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects)
    if ((t->m_dwType & dwMask) && GetTerrainQueryBox(*t, bStateRects, bGroundBoxOnly).ContainsInclusive(pt)) return t;
  return nullptr;
}
