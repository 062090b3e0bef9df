// A list of points (paths and point sets) in insertion order, with a reference point that the
// owner sets for distance-ordered insertion. Distances are squared unless said otherwise.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/geometry/Point2i.h"

class CFileStream;
class CRecordDigest;
class CRect2i;

class CPt2iList {
 public:
  CPt2iList() = default;
  CPt2iList(const CPt2iList& other) = default;
  CPt2iList& operator=(const CPt2iList& other) = default;
  ~CPt2iList() = default;

  void AddTail(const CPoint2i& pt) { m_lstPoints.push_back(pt); }
  void AddHead(const CPoint2i& pt) { m_lstPoints.push_front(pt); }
  // Empties; the reference point stays.
  void RemoveAll() { m_lstPoints.clear(); }
  int GetCount() const { return static_cast<int>(m_lstPoints.size()); }
  bool IsEmpty() const { return m_lstPoints.empty(); }

  // (0, 0) when empty.
  CPoint2i GetFirst() const;
  // (-1000, -1000) when empty.
  CPoint2i GetLast() const;
  // The unset point when empty.
  CPoint2i PopFront();
  // 1-based position; false when it is 0 or below or beyond the count.
  bool GetAt(int nPosition, CPoint2i& pt) const;
  bool Contains(const CPoint2i& pt) const;
  // Removes every equal point.
  void Remove(const CPoint2i& pt);
  void Append(const CPt2iList& other);
  void AppendReversed(const CPt2iList& other);
  void Reverse();
  // Keeps the first occurrence of each point; true when something was removed.
  bool RemoveDuplicates();
  // Empty, take the other's reference point, append its points.
  void CopyFrom(const CPt2iList& other);
  void Assign(const CPt2iList& other) { CopyFrom(other); }

  // Mean point, divisions truncated toward zero; (0, 0) when empty.
  CPoint2i GetCentroid() const;
  // Points inside the rectangle, right and bottom edges excluded.
  int CountInRect(const CRect2i& rect) const;
  // The first point with the smallest distance; (0, 0) when empty.
  CPoint2i GetNearest(const CPoint2i& pt) const;
  // Sum of the rounded distances between consecutive points, at most the largest int.
  int GetPathLength() const;
  // Sum of the rounded distances from the first point to every point; 0 when empty.
  int SumDistancesFromFirst() const;

  // Inserts before the first point at least as far from the reference point (the reference
  // point must be set).
  void InsertSorted(const CPoint2i& pt);
  void InsertAllSorted(const CPt2iList& other);
  // Inserts before the first point at least as far from the centre; a point farther than the
  // radius is not inserted (one exactly at the radius is).
  void InsertByDistance(const CPoint2i& pt, const CPoint2i& ptCentre, int nRadius);
  void InsertAllByDistance(const CPt2iList& other, const CPoint2i& ptCentre, int nRadius);

  // version 1, reference point, count, points.
  bool Write(CFileStream& fs) const;
  // Refuses other versions; reads the reference point and appends the points, both only when
  // the whole record could be read.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The reference point and the points, each by its place.
  void Describe(CRecordDigest& io);

  std::list<CPoint2i> m_lstPoints;
  CPoint2i m_ptReference;

 private:
  template <class Io>
  void Transfer(Io& io);
};
