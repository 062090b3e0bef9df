// An ordered list of terrain objects. Lists refer to objects owned elsewhere (the battlefield's
// own list owns its objects: emptying it with deletion deletes them). Besides list handling it
// answers spatial questions over its objects, runs their frame steps and stores them as a record.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/geometry/Point2i.h"

class CFileStream;
class CRect2i;
class CTerrain;

class CTerrainList {
 public:
  CTerrainList() = default;
  CTerrainList(const CTerrainList&) = delete;
  CTerrainList& operator=(const CTerrainList&) = delete;
  virtual ~CTerrainList() = default;

  // Version 1, the count, each object's record.
  virtual void Write(CFileStream& fs) const;
  // Appends one new object per record. A record of unknown version is refused (logged) with the
  // rest of the list, whose records would no longer line up; a count that the bytes left cannot
  // hold is refused (logged).
  virtual void Read(CFileStream& fs);

  void Add(CTerrain* pObj) { m_lstObjects.push_back(pObj); }
  // Appends when absent; true when appended.
  bool AddUnique(CTerrain* pObj);
  void AppendAll(const CTerrainList& other);
  // Removes every entry of the object, then deletes it when asked.
  void Remove(CTerrain* pObj, bool bDelete);
  bool Contains(const CTerrain* pObj) const;
  void Clear(bool bDeleteObjects);
  int GetCount() const { return static_cast<int>(m_lstObjects.size()); }
  bool IsEmpty() const { return m_lstObjects.empty(); }

  int GetMaxObjectID() const;
  CTerrain* FindByObjectID(int nID) const;
  CTerrain* FindAtPosition(const CPoint2i& pt) const;
  // The nearest object (squared distance strictly below the limit, the earlier on ties) whose
  // type word has no bit of the skip mask; null when none.
  CTerrain* FindNearest(const CPoint2i& pt, int nLimitSq, uint32_t dwSkipMask) const;
  CTerrain* FindNearestFlag(const CPoint2i& pt, int nRadius, uint32_t dwSkipMask) const;
  CTerrain* FindNearestTower(const CPoint2i& pt, int nRadius, uint32_t dwSkipMask) const;
  int CountInRect(const CRect2i& rc) const;
  // The defence points (second point list) of all objects that lie in the rectangle.
  int CountDefensePointsInRect(const CRect2i& rc) const;
  void CollectNear(uint32_t dwMask, CTerrainList& out, int nLimitSq, const CPoint2i& pt) const;
  void CollectByKindAndState(CTerrainList& out, int nState, uint32_t dwMask) const;
  bool AnyOverlaps(const CTerrain* pOther) const;
  // True when the object touches one of the list's objects (their blocked bounds meet).
  bool IsConnectedTo(const CTerrain* pObj) const;
  void ActionAll();
  void ClearAIMarks();
  void InsertByDistance(CTerrain* pObj, const CPoint2i& pt, bool bNearestFirst);
  void SortByDistance(const CPoint2i& pt, bool bNearestFirst);

  std::list<CTerrain*> m_lstObjects;

 private:
  CTerrain* FindNearestOfKind(const CPoint2i& pt, int64_t nBound, uint32_t dwKind,
                              uint32_t dwSkipMask) const;
};
