#include "battlefield/TerrainList.h"

#include <algorithm>

#include "battlefield/Terrain.h"

bool CTerrainList::AddUnique(CTerrain* pObj) {
  if (Contains(pObj)) return false;
  m_lstObjects.push_back(pObj);
  return true;
}

void CTerrainList::Remove(CTerrain* pObj, bool bDelete) {
  const size_t before = m_lstObjects.size();
  m_lstObjects.remove(pObj);
  if (bDelete && m_lstObjects.size() != before) delete pObj;
}

bool CTerrainList::Contains(const CTerrain* pObj) const {
  return std::find(m_lstObjects.begin(), m_lstObjects.end(), pObj) != m_lstObjects.end();
}

void CTerrainList::Clear(bool bDeleteObjects) {
  if (bDeleteObjects)
    for (CTerrain* p : m_lstObjects) delete p;
  m_lstObjects.clear();
}

CTerrain* CTerrainList::FindNearest(const CPoint2i& pt, int nDistance, uint32_t dwSkipMask) const {
  CTerrain* best = nullptr;
  int64_t bestD2 = static_cast<int64_t>(nDistance) * nDistance;
  for (CTerrain* t : m_lstObjects) {
    if (t->m_dwType & dwSkipMask) continue;
    const int64_t dx = t->m_ptPosition.m_nX - pt.m_nX, dy = t->m_ptPosition.m_nY - pt.m_nY;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 < bestD2) {
      bestD2 = d2;
      best = t;
    }
  }
  return best;
}

bool CTerrainList::IsConnectedTo(const CTerrain* pObj) const {
  const CRect2i box = pObj->GetBoundingBox();
  for (const CTerrain* t : m_lstObjects)
    if (t != pObj && t->GetBoundingBox().Intersects(box)) return true;
  return false;
}

int CTerrainList::CountDefensePointsInRect(const CRect2i& rc) const {
  int n = 0;
  for (const CTerrain* t : m_lstObjects) n += t->m_aPointLists[1].CountInRect(rc);
  return n;
}
