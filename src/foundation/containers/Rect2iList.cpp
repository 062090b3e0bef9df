/*
 * Answers geometric questions about a list of rectangles by walking it front to back, and saves
 * and loads it. The point tests and the clamping are left to CRect2i; the list combines the
 * results. Read appends to what is already there, so a caller wanting only the stored rectangles
 * empties the list first.
 */
#include "foundation/containers/Rect2iList.h"

#include <algorithm>

#include "foundation/io/FileStream.h"

void CRect2iList::Append(const CRect2iList& other) {
  // Copying first lets a list be appended to itself: two rectangles become four. The splice then
  // relinks the copied nodes.
  std::list<CRect2i> copy = other.m_lstRects;
  m_lstRects.splice(m_lstRects.end(), copy);
}

bool CRect2iList::Contains(const CRect2i& rect) const {
  return std::any_of(m_lstRects.begin(), m_lstRects.end(),
                     [&](const CRect2i& r) { return r.SameSides(rect); });
}

bool CRect2iList::FindContaining(const CPoint2i& pt, bool bInclusive) const {
  return std::any_of(m_lstRects.begin(), m_lstRects.end(), [&](const CRect2i& r) {
    return bInclusive ? r.ContainsInclusive(pt) : r.Contains(pt);
  });
}

CPoint2i CRect2iList::GetNearestPoint(const CPoint2i& pt) const {
  CPoint2i best;
  int bestD = 0;
  // Tells whether bestD holds a real distance yet, since its starting 0 could otherwise not be
  // undercut.
  bool found = false;
  for (const CRect2i& r : m_lstRects) {
    CPoint2i c = r.ClampPoint(pt);
    int d = GetPointDistance(c, pt);
    if (!found || d < bestD) {
      best = c;
      bestD = d;
      found = true;
    }
  }
  return best;
}

void CRect2iList::Offset(const CPoint2i& pt) {
  for (CRect2i& r : m_lstRects) r = r.Translated(pt);
}

CRect2i CRect2iList::GetBoundingRect() const {
  CRect2i bound;
  for (const CRect2i& r : m_lstRects) bound.UnionWith(r);
  return bound;
}

bool CRect2iList::Write(CFileStream& fs) const {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (const CRect2i& r : m_lstRects) r.Write(fs);
  return true;
}

bool CRect2iList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  if (!fs.ReadInt(count) || count < 0) return false;
  // Each rectangle record takes 20 bytes: a larger count than the file can hold is refused.
  if (static_cast<uint32_t>(count) > fs.GetRemaining() / 20) return false;
  for (int32_t i = 0; i < count; ++i) {
    CRect2i r;
    if (!r.Read(fs)) return false;
    m_lstRects.push_back(r);
  }
  return true;
}
