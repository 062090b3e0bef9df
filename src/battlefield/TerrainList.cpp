/*
 * Keeps terrain object pointers in a linked list and answers lookups by scanning it from the
 * front, so of several equal matches the earliest entry wins. The nearest-object searches share
 * one scan that compares squared distances and thus needs no roots. Deletion happens only where
 * the caller asks for it by flag; dropping the list itself frees no objects. Sorting by distance
 * is built on the ordered insertion.
 */
#include "battlefield/TerrainList.h"

#include <algorithm>

#include "battlefield/Terrain.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

// Widens before subtracting: a difference of 100000 squares to 10^10, which does not fit 32 bits.
int64_t SquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

// The smallest terrain object record: version, four flag bytes and the shortest old layout.
constexpr uint64_t kLeastObjectRecord = 4;

}  // namespace

void CTerrainList::Write(CFileStream& fs) const {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (const CTerrain* t : m_lstObjects) t->Write(fs);
}

// Appends to what the list already holds and does not clear it first. The new objects are
// allocated here, and the list's destructor does not delete them, so their owner has to.
void CTerrainList::Read(CFileStream& fs) {
  int32_t version = 0;
  int32_t count = 0;
  if (!fs.ReadInt(version) || !fs.ReadInt(count)) return;
  // The negative test comes first because the cast would turn such a count into a huge one.
  // Multiplying in 64 bits cannot wrap: a count of 1000 needs at least 4000 bytes left.
  if (count < 0 || static_cast<uint64_t>(count) * kLeastObjectRecord > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CTerrainList::Read - object count %d does not fit the record\n",
               count);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto* t = new CTerrain();
    if (!t->Read(fs)) {
      // The length of a record of unknown version is unknown too: reading on would take its
      // remaining bytes for the next objects. The objects read before it stay.
      LogMessage(LOG_WARNING,
                 "CTerrainList::Read - object %d of %d refused, the rest of the list is skipped\n",
                 i, count);
      // The object is not in the list yet, so nothing else would free it.
      delete t;
      return;
    }
    m_lstObjects.push_back(t);
  }
}

bool CTerrainList::AddUnique(CTerrain* pObj) {
  if (Contains(pObj)) return false;
  m_lstObjects.push_back(pObj);
  return true;
}

// Copies pointers without looking for duplicates; afterwards both lists refer to the same objects.
void CTerrainList::AppendAll(const CTerrainList& other) {
  for (CTerrain* t : other.m_lstObjects) m_lstObjects.push_back(t);
}

// Deletes the object even if it was not in this list. Other lists that still hold the pointer must
// drop it themselves.
void CTerrainList::Remove(CTerrain* pObj, bool bDelete) {
  m_lstObjects.remove(pObj);
  if (bDelete && pObj) delete pObj;
}

bool CTerrainList::Contains(const CTerrain* pObj) const {
  return std::find(m_lstObjects.begin(), m_lstObjects.end(), pObj) != m_lstObjects.end();
}

// With deletion, the list must hold each object only once, since every entry is deleted.
void CTerrainList::Clear(bool bDeleteObjects) {
  if (bDeleteObjects)
    for (CTerrain* p : m_lstObjects) delete p;
  m_lstObjects.clear();
}

// Starts from 0, so an empty list gives 0.
int CTerrainList::GetMaxObjectID() const {
  int best = 0;
  for (const CTerrain* t : m_lstObjects) best = std::max(best, t->m_nObjectID);
  return best;
}

CTerrain* CTerrainList::FindByObjectID(int nID) const {
  for (CTerrain* t : m_lstObjects)
    if (t->m_nObjectID == nID) return t;
  return nullptr;
}

CTerrain* CTerrainList::FindAtPosition(const CPoint2i& pt) const {
  for (CTerrain* t : m_lstObjects)
    if (t->m_ptPosition == pt) return t;
  return nullptr;
}

// The shared nearest search. The skip mask beats the kind, and a kind of 0 accepts every type. The
// bound is exclusive and shrinks with each hit: with 2500, an object 30 and 40 away (exactly 2500)
// is missed, one 30 and 39 away (2421) is found.
CTerrain* CTerrainList::FindNearestOfKind(const CPoint2i& pt, int64_t nBound, uint32_t dwKind,
                                          uint32_t dwSkipMask) const {
  CTerrain* best = nullptr;
  int64_t bestD2 = nBound;
  for (CTerrain* t : m_lstObjects) {
    if ((t->m_dwType & dwSkipMask) || (dwKind && !(t->m_dwType & dwKind))) continue;
    const int64_t d2 = SquaredDistance(t->m_ptPosition, pt);
    if (d2 < bestD2) {
      bestD2 = d2;
      best = t;
    }
  }
  return best;
}

// Takes a limit that is already squared, unlike the flag and tower searches, which take a radius
// and square it in 64 bits.
CTerrain* CTerrainList::FindNearest(const CPoint2i& pt, int nLimitSq, uint32_t dwSkipMask) const {
  return FindNearestOfKind(pt, nLimitSq, 0, dwSkipMask);
}

CTerrain* CTerrainList::FindNearestFlag(const CPoint2i& pt, int nRadius,
                                        uint32_t dwSkipMask) const {
  return FindNearestOfKind(pt, static_cast<int64_t>(nRadius) * nRadius, TERRAIN_FLAGS,
                           dwSkipMask);
}

CTerrain* CTerrainList::FindNearestTower(const CPoint2i& pt, int nRadius,
                                         uint32_t dwSkipMask) const {
  return FindNearestOfKind(pt, static_cast<int64_t>(nRadius) * nRadius, TERRAIN_TOWER,
                           dwSkipMask);
}

// Goes by position alone; an object standing outside is not counted even if its blocked area
// reaches in.
int CTerrainList::CountInRect(const CRect2i& rc) const {
  int n = 0;
  for (const CTerrain* t : m_lstObjects) n += rc.Contains(t->m_ptPosition) ? 1 : 0;
  return n;
}

int CTerrainList::CountDefensePointsInRect(const CRect2i& rc) const {
  int n = 0;
  for (const CTerrain* t : m_lstObjects) n += t->m_aPointLists[1].CountInRect(rc);
  return n;
}

// Appends to `out` without clearing it or checking for duplicates. A negative limit takes every
// object that matches the mask; otherwise the limit is inclusive, unlike in FindNearest.
void CTerrainList::CollectNear(uint32_t dwMask, CTerrainList& out, int nLimitSq,
                               const CPoint2i& pt) const {
  for (CTerrain* t : m_lstObjects) {
    if (!(t->m_dwType & dwMask)) continue;
    if (nLimitSq < 0) {
      out.Add(t);
      continue;
    }
    const CRect2i B = t->GetBlockedBounds(false, 1);
    const bool point = B.GetLeft() == B.GetRight() && B.GetTop() == B.GetBottom();
    // Bounds shrunk to a single point give no area to clamp to, so the object's position stands
    // in. Otherwise a long wall counts as near when its closest edge is, even if its centre is far
    // off.
    const CPoint2i near = point ? t->m_ptPosition : B.ClampPoint(pt);
    if (SquaredDistance(near, pt) <= nLimitSq || SquaredDistance(B.GetCentre(), pt) <= nLimitSq)
      out.Add(t);
  }
}

// A mask of 0 matches nothing here, whereas the nearest search treats a kind of 0 as any.
void CTerrainList::CollectByKindAndState(CTerrainList& out, int nState, uint32_t dwMask) const {
  for (CTerrain* t : m_lstObjects)
    if ((t->m_dwType & dwMask) && t->m_nState == nState) out.Add(t);
}

bool CTerrainList::AnyOverlaps(const CTerrain* pOther) const {
  for (const CTerrain* t : m_lstObjects)
    if (t->OverlapsTerrain(pOther)) return true;
  return false;
}

// Compares whole bounding boxes, not the single blocked rectangles, so a gap inside an object's
// box counts as part of it. The object itself is skipped, as it would always meet its own box.
bool CTerrainList::IsConnectedTo(const CTerrain* pObj) const {
  const CRect2i box = pObj->GetBlockedBounds(true, 1).GetUnion(pObj->m_lstBlockedRects.GetBoundingRect());
  for (const CTerrain* t : m_lstObjects) {
    if (t == pObj) continue;
    const CRect2i other =
        t->GetBlockedBounds(true, 1).GetUnion(t->m_lstBlockedRects.GetBoundingRect());
    if (other.Intersects(box)) return true;
  }
  return false;
}

// Action must not take its own object out of this list, because the loop still needs that entry to
// step on.
void CTerrainList::ActionAll() {
  for (CTerrain* t : m_lstObjects) t->Action();
}

void CTerrainList::ClearAIMarks() {
  for (CTerrain* t : m_lstObjects) t->m_dwType &= ~TERRAIN_AI_MARK;
}

// Expects the list to be sorted already for the same point and direction. Stopping only at a
// strictly worse distance puts the object behind its equals: 400 into 100, 400, 900 goes just
// before 900.
void CTerrainList::InsertByDistance(CTerrain* pObj, const CPoint2i& pt, bool bNearestFirst) {
  const int64_t d = SquaredDistance(pObj->m_ptPosition, pt);
  auto it = m_lstObjects.begin();
  for (; it != m_lstObjects.end(); ++it) {
    const int64_t e = SquaredDistance((*it)->m_ptPosition, pt);
    if (bNearestFirst ? e > d : e < d) break;
  }
  m_lstObjects.insert(it, pObj);
}

// Empties the list and inserts each entry again, which keeps ties in their old order. The time
// grows with the square of the count.
void CTerrainList::SortByDistance(const CPoint2i& pt, bool bNearestFirst) {
  std::list<CTerrain*> old;
  old.swap(m_lstObjects);
  for (CTerrain* t : old) InsertByDistance(t, pt, bNearestFirst);
}
