// A list of terrain objects. The battlefield's own list owns its objects (emptying it with
// deletion deletes them); its kind lists and the cells' lists only refer to them.
#pragma once

#include <list>

class CTerrain;

class CTerrainList {
 public:
  CTerrainList() = default;
  CTerrainList(const CTerrainList&) = delete;
  CTerrainList& operator=(const CTerrainList&) = delete;
  virtual ~CTerrainList() = default;

  void Add(CTerrain* pObj) { m_lstObjects.push_back(pObj); }
  // Appends when absent; true when appended.
  bool AddUnique(CTerrain* pObj);
  // Removes every entry of the object, deleting it once when asked.
  void Remove(CTerrain* pObj, bool bDelete);
  bool Contains(const CTerrain* pObj) const;
  void Clear(bool bDeleteObjects);
  int GetCount() const { return static_cast<int>(m_lstObjects.size()); }
  bool IsEmpty() const { return m_lstObjects.empty(); }

  std::list<CTerrain*> m_lstObjects;
};
