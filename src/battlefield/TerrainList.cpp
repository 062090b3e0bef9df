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
