/*
 * Keeps an ordered run of castle pointers and answers questions about it: loading and saving,
 * adding and removing, stepping round, and searching by id, size, distance or threat. Read, Write
 * and Describe pass their own reader, writer or digest to the one Transfer template, so a single
 * routine handles the castle records for all three. Queries that yield several castles add them to
 * a destination list without emptying it first. Lists share the same castle pointers, so after
 * Clear(true) on one list, pointers to those castles held elsewhere dangle.
 */
#include "campaign/CastleList.h"

#include <algorithm>
#include <climits>

#include "campaign/Castle.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Nation.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"

namespace {
// The shortest castle record the reader accepts: the fixed part of version 45 alone is longer.
constexpr uint32_t kMinCastleRecordBytes = 64;
}  // namespace

template <class Io>
void CCastleList::Transfer(Io& io) {
  TransferOwnedRecords(
      io, m_lstCastles, kMinCastleRecordBytes, [] { return new CCastle; }, SRecordKeyByID{},
      "castle");
}

bool CCastleList::Read(CFileStream& fs) {
  // The version is consumed before the record reader starts, matching Write, which puts it ahead
  // of the records.
  if (!ReadListVersion(fs, "CCastleList")) return false;
  CRecordReader io(fs);
  Transfer(io);
  // The failure is logged only when Ok() is false, and the logging call then supplies the return
  // value.
  return io.Ok() || LogListFailure("CCastleList", io.Failed());
}

bool CCastleList::Write(CFileStream& fs) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

void CCastleList::Clear(bool bDeleteCastles) {
  // Null entries do no harm here, but a castle must stand in the list only once, since a second
  // entry would be deleted again.
  if (bDeleteCastles)
    for (CCastle*& p : m_lstCastles) {
      delete p;
      p = nullptr;
    }
  m_lstCastles.clear();
}

void CCastleList::AddIfAbsent(CCastle* pCastle) {
  // Compares pointers, not ids.
  if (pCastle && std::find(m_lstCastles.begin(), m_lstCastles.end(), pCastle) == m_lstCastles.end())
    m_lstCastles.push_back(pCastle);
}

void CCastleList::AddAll(const CCastleList& other) {
  // The other list must not be this one: appending to the list being walked would never reach its
  // end.
  for (CCastle* p : other.m_lstCastles) Add(p);
}

CCastleList& CCastleList::Assign(const CCastleList& other) {
  // Without this exit, Clear would empty the source before it is copied.
  if (&other == this) return *this;
  Clear(false);
  AddAll(other);
  return *this;
}

void CCastleList::CopyNonSpecialTo(CCastleList& dest) const {
  for (CCastle* p : m_lstCastles)
    if (p && !p->IsSpecialCastle()) dest.Add(p);
}

void CCastleList::Remove(const CCastle* pCastle) { m_lstCastles.remove(const_cast<CCastle*>(pCastle)); }

void CCastleList::RemoveCastlesOf(const CCastleList& other) {
  // Removing a list from itself would erase the nodes the loop below is walking, so it is emptied
  // directly.
  if (&other == this) {
    m_lstCastles.clear();
    return;
  }
  for (const CCastle* p : other.m_lstCastles) Remove(p);
}

void CCastleList::RemoveWorldArmy(const CWorldArmy* pArmy) {
  for (CCastle* p : m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    p->m_listArmies.Remove(pArmy);
    p->m_listNearbyArmiesA.Remove(pArmy);
    p->m_listNearbyArmiesB.Remove(pArmy);
  }
}

CCastle* CCastleList::FindByID(int32_t nID) const {
  for (CCastle* p : m_lstCastles)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

CCastle* CCastleList::FindCapitalOfNation(const CNation* pNation) const {
  // The capital is sought in this list only, so a partial list can give null for a nation that has
  // one.
  return pNation ? FindByID(pNation->m_nCapitalID) : nullptr;
}

CCastle* CCastleList::GetAt(int n) const {
  if (n <= 0 || n > GetCount()) return nullptr;
  auto it = m_lstCastles.begin();
  std::advance(it, n - 1);
  return *it;
}

CCastle* CCastleList::GetNext(const CCastle* pCastle) const {
  auto it = std::find(m_lstCastles.begin(), m_lstCastles.end(), pCastle);
  // Null is refused separately because a null entry in the list would match it. A list of one
  // castle returns that same castle.
  if (!pCastle || it == m_lstCastles.end()) return nullptr;
  ++it;
  return it == m_lstCastles.end() ? m_lstCastles.front() : *it;
}

CCastle* CCastleList::GetPrevious(const CCastle* pCastle) const {
  auto it = std::find(m_lstCastles.begin(), m_lstCastles.end(), pCastle);
  if (!pCastle || it == m_lstCastles.end()) return nullptr;
  return it == m_lstCastles.begin() ? m_lstCastles.back() : *std::prev(it);
}

CCastle* CCastleList::GetLargestCastle(int32_t nNationID) const {
  CCastle* pBest = nullptr;
  for (CCastle* p : m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    if (nNationID != -1 && p->GetNationID() != nNationID) continue;
    if (!pBest || p->m_resource.m_nPopulation > pBest->m_resource.m_nPopulation) pBest = p;
  }
  return pBest;
}

CCastle* CCastleList::FindNearestCastle(const CPoint2i& pt, int nLimit, const CNation* pNation, int nMask,
                                        bool bByMoveCost) const {
  CCastle* pBest = nullptr;
  int nBest = nLimit;
  for (CCastle* p : m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    const int nDistance = bByMoveCost ? p->GetTravelCostTo(pt) : GetPointDistance(p->m_ptPosition, pt);
    if (nDistance > nBest) continue;
    // Tested before nBest is tightened, so a near castle with the wrong relationship does not shut
    // out a farther one that fits. With limit 10 and fitting castles at 7, 9 and 7, the third is
    // returned.
    if (pNation && !p->TestRelation(pNation, nMask, nullptr, nullptr)) continue;
    pBest = p;
    nBest = nDistance;
  }
  return pBest;
}

CCastle* CCastleList::FindCastleByMoveCost(const CPoint2i& pt, int nLimit) const {
  CCastle* pBest = nullptr;
  int nBest = nLimit;
  for (CCastle* p : m_lstCastles) {
    if (!p || p->IsSpecialCastle() || p->m_bFlagS) continue;
    const int nCost = p->GetTravelCostTo(pt);
    // A cost equal to the limit is accepted only while nothing is found yet; afterwards a castle
    // must be strictly cheaper.
    if (nCost > nBest || (pBest && nCost == nBest)) continue;
    pBest = p;
    nBest = nCost;
  }
  return pBest;
}

void CCastleList::GetCastlesByArmyStrength(CCastleList& dest, bool bOwn, int nUpper, int nLower) const {
  for (CCastle* p : m_lstCastles) {
    if (!p) continue;
    const int n = (bOwn ? p->m_listNearbyArmiesB : p->m_listNearbyArmiesA).GetTotalStrength(true, true);
    if (n > nLower && n < nUpper) dest.Add(p);
  }
}

void CCastleList::PickThreatenedCastles(CCastleList& dest, int nCount) const {
  for (CCastle* p : m_lstCastles) {
    if (nCount <= 0) break;
    if (!p) continue;
    const double e = p->m_listNearbyArmiesA.GetTotalStrength(true, true);
    // Castles with no hostile strength nearby are skipped, which also keeps the divisor below
    // above zero.
    if (e <= 0) continue;
    const double d = p->m_listNearbyArmiesB.GetTotalStrength(true, true);
    // With d = 300 and e = 100 the share is exactly 0.75, so the first test fails; a population of
    // 40000 still makes the castle threatened, since 300 < 400.
    if (d / (d + e) < 0.75 || d < p->GetPopulation() / 100) {
      dest.Add(p);
      --nCount;
    }
  }
}

CWorldArmy* CCastleList::FindNearestWorldArmy(const CPoint2i& pt, const CNation* pNation, int nMask,
                                              const CWorldArmyList& armies, int nCastleLimit, int nArmyLimit,
                                              int32_t nType) const {
  CWorldArmy* pBest = nullptr;
  int nBest = INT_MAX;
  for (CWorldArmy* a : armies.m_lstArmies) {
    if (!a || (nType != -1 && a->m_nType != nType)) continue;
    int nFlags = 0;
    // The relationship is tested only for an army that has a nation; one without passes straight
    // on.
    if (a->GetNation() && !a->GetRelationFlags(pNation, nMask, nFlags)) continue;
    CPoint2i ptArmy;
    a->GetLocation(ptArmy, false);
    for (const CCastle* c : m_lstCastles) {
      if (!c || c->IsSpecialCastle() || c->GetTravelCostTo(ptArmy) > nCastleLimit) continue;
      // The cost runs from the point, whichever castle brings the army within reach.
      const int nCost = c->GetTravelCostBetween(pt, ptArmy);
      if (nCost <= nArmyLimit && nCost < nBest) {
        pBest = a;
        nBest = nCost;
      }
      // The first castle within reach settles this army, whether or not its cost won, so each army
      // is weighed at most once.
      break;
    }
  }
  return pBest;
}

void CCastleList::GetCastlesOfNation(int32_t nNationID, CCastleList& dest) const {
  for (CCastle* p : m_lstCastles) {
    // The result is in order only if the destination was empty or already sorted by descending id.
    if (p && p->GetNationID() == nNationID) dest.InsertByIDDescending(p);
  }
}

void CCastleList::GetRevoltingCastles(CCastleList& dest) const {
  for (CCastle* p : m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->m_bRevolt) dest.Add(p);
}

int32_t CCastleList::GetTotalDefenceStrength() const {
  // Summed in 64 bits and clamped at the end, so large totals saturate instead of wrapping: two
  // castles of 1500000000 give 2147483647.
  int64_t nTotal = 0;
  for (const CCastle* p : m_lstCastles)
    if (p && !p->IsSpecialCastle()) nTotal += p->GetDefenceStrength();
  return static_cast<int32_t>(std::clamp<int64_t>(nTotal, INT32_MIN, INT32_MAX));
}

void CCastleList::SortDescending() { SortByKey(6); }

void CCastleList::Describe(CRecordDigest& io) { Transfer(io); }
