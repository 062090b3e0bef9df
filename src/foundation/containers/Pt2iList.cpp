/*
 * Implements a point list used both as a path and as a set ordered by distance. The sorted inserts
 * share InsertBefore, measuring either from the list's own reference point or from a centre given
 * by the caller, and they rely on the list already being ordered from that same point. Comparisons
 * use squared distances, while the path sums use GetPointDistance. Write, Read and Describe share
 * one Transfer walk, with the version word handled outside it.
 */
#include "foundation/containers/Pt2iList.h"

#include <algorithm>
#include <vector>

#include "foundation/geometry/Rect2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
constexpr int32_t PT2I_LIST_RECORD_VERSION = 1;
constexpr uint32_t kPointBytes = 8;

// In 64 bits: a far or unset point must not wrap into a near one.
int64_t SquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  // Widening one operand before the subtraction makes the whole calculation 64-bit. A difference
  // of 70000 already squares to 4900000000, beyond the 32-bit range.
  int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

// Finds the first point at least as far from ptFrom and inserts in front of it, or at the end if
// there is none. A new point therefore lands before older ones at the same distance: adding
// distance 4 to 1, 4, 9 gives 1, new 4, old 4, 9.
void InsertBefore(std::list<CPoint2i>& lst, const CPoint2i& pt, const CPoint2i& ptFrom) {
  const int64_t d = SquaredDistance(pt, ptFrom);
  auto it = std::find_if(lst.begin(), lst.end(),
                         [&](const CPoint2i& p) { return SquaredDistance(p, ptFrom) >= d; });
  lst.insert(it, pt);
}
}  // namespace

CPoint2i CPt2iList::GetFirst() const {
  return m_lstPoints.empty() ? CPoint2i(0, 0) : m_lstPoints.front();
}

CPoint2i CPt2iList::GetLast() const {
  return m_lstPoints.empty() ? CPoint2i(-1000, -1000) : m_lstPoints.back();
}

CPoint2i CPt2iList::PopFront() {
  if (m_lstPoints.empty()) return CPoint2i();
  CPoint2i pt = m_lstPoints.front();
  m_lstPoints.pop_front();
  return pt;
}

bool CPt2iList::GetAt(int nPosition, CPoint2i& pt) const {
  if (nPosition <= 0 || nPosition > GetCount()) return false;
  auto it = m_lstPoints.begin();
  std::advance(it, nPosition - 1);
  pt = *it;
  return true;
}

bool CPt2iList::Contains(const CPoint2i& pt) const {
  return std::find(m_lstPoints.begin(), m_lstPoints.end(), pt) != m_lstPoints.end();
}

void CPt2iList::Remove(const CPoint2i& pt) { m_lstPoints.remove(pt); }

void CPt2iList::Append(const CPt2iList& other) {
  // A copy first, so that appending a list to itself doubles it once.
  std::list<CPoint2i> copy = other.m_lstPoints;
  m_lstPoints.splice(m_lstPoints.end(), copy);
}

void CPt2iList::AppendReversed(const CPt2iList& other) {
  // Building the reversed copy first also lets a list be appended to itself.
  std::list<CPoint2i> copy(other.m_lstPoints.rbegin(), other.m_lstPoints.rend());
  m_lstPoints.splice(m_lstPoints.end(), copy);
}

void CPt2iList::Reverse() { m_lstPoints.reverse(); }

// Compares each kept point with all later ones, so the time grows with the square of the count.
// Erasing at jt leaves it valid, because list iterators survive the removal of other nodes.
bool CPt2iList::RemoveDuplicates() {
  bool removed = false;
  for (auto it = m_lstPoints.begin(); it != m_lstPoints.end(); ++it) {
    for (auto jt = std::next(it); jt != m_lstPoints.end();) {
      if (*jt == *it) {
        jt = m_lstPoints.erase(jt);
        removed = true;
      } else {
        ++jt;
      }
    }
  }
  return removed;
}

void CPt2iList::CopyFrom(const CPt2iList& other) {
  // Clearing first would lose the points if the source were this same list.
  if (this == &other) return;
  RemoveAll();
  m_ptReference = other.m_ptReference;
  Append(other);
}

CPoint2i CPt2iList::GetCentroid() const {
  if (m_lstPoints.empty()) return {0, 0};
  int64_t sx = 0;
  int64_t sy = 0;
  for (const CPoint2i& p : m_lstPoints) {
    sx += p.m_nX;
    sy += p.m_nY;
  }
  // A signed 64-bit count keeps the division signed, so negative sums truncate toward zero: (0, 0)
  // and (3, -3) give (1, -1).
  const int64_t n = GetCount();
  return {static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n)};
}

int CPt2iList::CountInRect(const CRect2i& rect) const {
  return static_cast<int>(std::count_if(m_lstPoints.begin(), m_lstPoints.end(),
                                        [&](const CPoint2i& p) { return rect.Contains(p); }));
}

CPoint2i CPt2iList::GetNearest(const CPoint2i& pt) const {
  if (m_lstPoints.empty()) return {0, 0};
  const CPoint2i* best = &m_lstPoints.front();
  int64_t bestD = SquaredDistance(*best, pt);
  for (const CPoint2i& p : m_lstPoints) {
    int64_t d = SquaredDistance(p, pt);
    // The strict comparison keeps the earlier point on a tie.
    if (d < bestD) {
      bestD = d;
      best = &p;
    }
  }
  return *best;
}

int CPt2iList::GetPathLength() const {
  // Points may come from a file: the sum is taken in 64 bits and stops at the int range.
  int64_t total = 0;
  const CPoint2i* prev = nullptr;
  for (const CPoint2i& p : m_lstPoints) {
    // The first point has no predecessor and adds nothing: (0, 0), (3, 4), (3, 10) give 5 + 6 =
    // 11. Capping at each step keeps the final cast in range.
    if (prev) total = std::min<int64_t>(total + GetPointDistance(*prev, p), INT32_MAX);
    prev = &p;
  }
  return static_cast<int>(total);
}

int CPt2iList::SumDistancesFromFirst() const {
  int64_t total = 0;
  for (const CPoint2i& p : m_lstPoints)
    total = std::min<int64_t>(total + GetPointDistance(m_lstPoints.front(), p), INT32_MAX);
  return static_cast<int>(total);
}

void CPt2iList::InsertSorted(const CPoint2i& pt) { InsertBefore(m_lstPoints, pt, m_ptReference); }

void CPt2iList::InsertAllSorted(const CPt2iList& other) {
  // The copy keeps the loop fixed even when the source is this list, which grows during the
  // inserts. Points of the source at equal distance end up in reverse order, since each goes
  // before its equals.
  const std::list<CPoint2i> copy = other.m_lstPoints;
  for (const CPoint2i& p : copy) InsertSorted(p);
}

void CPt2iList::InsertByDistance(const CPoint2i& pt, const CPoint2i& ptCentre, int nRadius) {
  // Both sides are squared in 64 bits, so no root is needed. With radius 5, an offset of (3, 4)
  // gives 25 and is inserted, while (3, 5) gives 34 and is dropped.
  if (static_cast<int64_t>(nRadius) * nRadius < SquaredDistance(pt, ptCentre)) return;
  InsertBefore(m_lstPoints, pt, ptCentre);
}

void CPt2iList::InsertAllByDistance(const CPt2iList& other, const CPoint2i& ptCentre, int nRadius) {
  const std::list<CPoint2i> copy = other.m_lstPoints;
  for (const CPoint2i& p : copy) InsertByDistance(p, ptCentre, nRadius);
}

template <class Io>
void CPt2iList::Transfer(Io& io) {
  io.Record(m_ptReference, "reference");
  int32_t nCount = static_cast<int32_t>(m_lstPoints.size());
  io.Count(nCount, kPointBytes, "count");
  if constexpr (Io::kWriting) {
    for (CPoint2i& pt : m_lstPoints) io.Record(pt, "point");
  } else {
    // The count was checked against the bytes left before this allocation.
    std::vector<CPoint2i> points(static_cast<size_t>(nCount));
    for (CPoint2i& pt : points) io.Record(pt, "point");
    if (io.Ok()) m_lstPoints.insert(m_lstPoints.end(), points.begin(), points.end());
  }
}

bool CPt2iList::Write(CFileStream& fs) const {
  fs.WriteInt(PT2I_LIST_RECORD_VERSION);
  CRecordWriter io(fs);
  // The writing walk takes its items by reference but only reads them.
  const_cast<CPt2iList*>(this)->Transfer(io);
  return true;
}

bool CPt2iList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != PT2I_LIST_RECORD_VERSION) return false;
  // Transfer sets the reference point before the points are known to be readable, so it works on a
  // separate list. This one changes only after the whole record succeeded.
  CPt2iList read;
  CRecordReader io(fs);
  read.Transfer(io);
  if (!io.Ok()) return false;
  m_ptReference = read.m_ptReference;
  // Splicing moves the nodes over without copying the points.
  m_lstPoints.splice(m_lstPoints.end(), read.m_lstPoints);
  return true;
}

void CPt2iList::Describe(CRecordDigest& io) { Transfer(io); }
