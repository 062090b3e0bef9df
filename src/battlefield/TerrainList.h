// A list of terrain objects. The battlefield's own list owns its objects (emptying it with
// deletion deletes them); its kind lists and the cells' lists only refer to them.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/geometry/Point2i.h"

class CRect2i;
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
  // The nearest object within the distance (strictly closer, by position) whose type word has no
  // bit of the mask; null when none.
  CTerrain* FindNearest(const CPoint2i& pt, int nDistance, uint32_t dwSkipMask) const;
  // True when the object touches one of the list's objects (their bounding boxes meet).
  bool IsConnectedTo(const CTerrain* pObj) const;
  // The defence points (second point list) of all objects that lie in the rectangle.
  int CountDefensePointsInRect(const CRect2i& rc) const;
  int GetCount() const { return static_cast<int>(m_lstObjects.size()); }
  bool IsEmpty() const { return m_lstObjects.empty(); }

  std::list<CTerrain*> m_lstObjects;
};
