/*
 * Files units and terrain objects under one grid square and answers the point, rectangle and
 * movement queries about them. Units live in one flat array cut into four army runs by m_aArmyEnd,
 * so adding or removing an entry also shifts the ends of that army and of the later ones. Queries
 * test the rectangle copied into the entry, so MoveUnit has to follow a change of a unit's
 * rectangle before the next query. Lists appended from several cells can repeat a unit;
 * KeepFirstOfEachUnit drops the repeats before AddFirstOfEachUnit hands them on.
 */
#include "battlefield/BattlefieldCell.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#include "battlefield/Terrain.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
bool ValidIndex(const CUnit* pUnit) { return pUnit->m_nArmyIndex >= 0 && pUnit->m_nArmyIndex < 4; }
}  // namespace

void CBattlefieldCell::AddUnit(CUnit* pUnit) {
  if (!pUnit || !ValidIndex(pUnit)) return;
  const int a = pUnit->m_nArmyIndex;
  // The entry goes in at the end of its army's run, which keeps the order of adding. With ends {2,
  // 3, 3, 5}, a unit of army 1 lands at place 3 and the ends become {2, 4, 4, 6}.
  m_Units.insert(m_Units.begin() + m_aArmyEnd[a], SCellUnit{pUnit, pUnit->m_rcUnit});
  for (int b = a; b < 4; ++b) ++m_aArmyEnd[b];
  // RemoveUnit and Reset leave this bit set, so a set bit may belong to an empty cell; only a
  // clear one says something.
  if (m_pHeldWord) *m_pHeldWord |= m_nHeldMask;
}

void CBattlefieldCell::MoveUnit(const CUnit* pUnit) {
  if (!pUnit || !ValidIndex(pUnit)) return;
  const int a = pUnit->m_nArmyIndex;
  // No stop at the first match, because a unit can be listed twice. Only the run of the unit's
  // present army index is searched, so that index must not change while the unit is filed.
  for (uint32_t i = ArmyBegin(a); i < m_aArmyEnd[a]; ++i)
    if (m_Units[i].pUnit == pUnit) m_Units[i].rc = pUnit->m_rcUnit;
}

void CBattlefieldCell::RemoveUnit(CUnit* pUnit) {
  if (!pUnit || !ValidIndex(pUnit)) return;
  const int a = pUnit->m_nArmyIndex;
  const auto first = m_Units.begin() + ArmyBegin(a);
  const auto last = m_Units.begin() + m_aArmyEnd[a];
  // Only this army's run is compacted, so the other runs keep their entries and order. With ends
  // {2, 5, 6, 6}, a unit listed twice in army 1 leaves {2, 3, 4, 4}.
  const auto kept =
      std::remove_if(first, last, [pUnit](const SCellUnit& e) { return e.pUnit == pUnit; });
  const auto nRemoved = static_cast<uint32_t>(last - kept);
  if (nRemoved == 0) return;
  m_Units.erase(kept, last);
  for (int b = a; b < 4; ++b) m_aArmyEnd[b] -= nRemoved;
}

void CBattlefieldCell::Reset() {
  m_CellTerrain.Clear(false);
  m_Units.clear();
  // The ends must fall to zero together with the array, or ArmyUnits would span entries that are
  // gone.
  std::fill(std::begin(m_aArmyEnd), std::end(m_aArmyEnd), 0u);
  m_BlockedSpaces.clear();
}

int CBattlefieldCell::CountUnit(const CUnit* pUnit) const {
  int n = 0;
  for (const SCellUnit& e : m_Units) n += (e.pUnit == pUnit);
  return n;
}

CUnit* CBattlefieldCell::FindUnitAtPoint(const CPoint2i& pt, bool bUpward) const {
  for (int i = 0; i < 4; ++i) {
    for (const SCellUnit& e : ArmyUnits(bUpward ? i : 3 - i))
      if (e.rc.Contains(pt)) return e.pUnit;
  }
  return nullptr;
}

// The asking unit never blocks itself. With a null unit every entry counts, and terrain is tested
// with its layer 1 rectangles.
bool CBattlefieldCell::IsRectOccupied(const CRect2i& rc, const CUnit* pUnit) const {
  for (const SCellUnit& e : m_Units)
    if (e.pUnit != pUnit && e.rc.Intersects(rc)) return true;
  const int nLayer = pUnit ? pUnit->GetLayer() : 1;
  for (const CTerrain* t : m_CellTerrain.m_lstObjects)
    for (const CRect2i& g : t->BlockedRects(-1, nLayer == 2 ? 2 : 1))
      if (g.Intersects(rc)) return true;
  for (const CRect2i& b : m_BlockedSpaces)
    if (b.Intersects(rc)) return true;
  return false;
}

void CBattlefieldCell::CollectUnitsInRect(const CRect2i& rc, CUnitList* pOut) const {
  for (const SCellUnit& e : m_Units)
    if (e.rc.Intersects(rc) && e.pUnit->m_bPresent) pOut->AddUnique(e.pUnit);
}

void CBattlefieldCell::AppendUnitsInRect(const CRect2i& rc, uint32_t dwArmyMask,
                                         std::vector<CUnit*>* pOut) const {
  for (int a = 0; a < 4; ++a) {
    if (!(dwArmyMask & (1u << a))) continue;
    for (const SCellUnit& e : ArmyUnits(a))
      if (e.rc.Intersects(rc) && e.pUnit->m_bPresent) pOut->push_back(e.pUnit);
  }
}

void KeepFirstOfEachUnit(std::vector<CUnit*>* pUnits) {
  std::vector<CUnit*>& v = *pUnits;
  const size_t n = v.size();
  if (n < 2) return;
  std::vector<bool> keep(n, false);
  // Up to 16 entries, looking back through the earlier ones takes at most 120 comparisons and
  // needs no second array.
  if (n <= 16) {
    for (size_t i = 0; i < n; ++i)
      keep[i] = std::find(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v[i]) ==
                v.begin() + static_cast<std::ptrdiff_t>(i);
  } else {
    // Sorted by unit, then by place: the first entry of each run is the unit's first place. The
    // addresses only group the entries; the order kept is the places'.
    std::vector<std::pair<CUnit*, size_t>> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = {v[i], i};
    // std::less orders pointers to unrelated objects, which a plain < does not guarantee.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return std::less<CUnit*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
    // For {A, B, A, C, B} the runs begin at places 0, 1 and 3, so the result is {A, B, C} whatever
    // the addresses are.
    for (size_t i = 0; i < n; ++i)
      if (i == 0 || sorted[i].first != sorted[i - 1].first) keep[sorted[i].second] = true;
  }
  // k never passes i, so no entry is overwritten before it has been read.
  size_t k = 0;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) v[k++] = v[i];
  v.resize(k);
}

void AddFirstOfEachUnit(const std::vector<CUnit*>& units, CUnitList* pOut) {
  if (!pOut) return;
  if (pOut->IsEmpty()) {
    for (CUnit* u : units) pOut->Add(u);
    return;
  }
  for (CUnit* u : units) pOut->AddUnique(u);
}

void CBattlefieldCell::CollectTerrainInRect(const CRect2i& rc, CTerrainList* pOut,
                                            uint32_t dwMask) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects) {
    if (!(t->m_dwType & dwMask)) continue;
    for (const CRect2i& g : t->BlockedRects(-1, 1)) {
      if (g.Intersects(rc)) {
        pOut->AddUnique(t);
        break;
      }
    }
  }
}

void CBattlefieldCell::CollectBlockingTerrainInRect(const CRect2i& rc, CTerrainList* pOut) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects) {
    if (!t->m_bRectFlag) continue;
    for (const CRect2i& g : t->BlockedRects(-1, 1))
      if (g.Intersects(rc)) pOut->Add(t);
  }
}

CRect2i GetTerrainQueryBox(const CTerrain& obj, bool bStateRects, bool bGroundBoxOnly) {
  // With bStateRects a gate is measured in state 0 whatever its current state; other objects use
  // the state they are in.
  const int nState = (bStateRects && (obj.m_dwType & TERRAIN_GATE)) ? 0 : obj.m_nState;
  CRect2i box = CTerrain::GetBoundingRect(obj.BlockedRects(nState, 1));
  if (!bGroundBoxOnly) box = box.GetUnion(obj.m_lstBlockedRects.GetBoundingRect());
  return box;
}

void CBattlefieldCell::CollectTerrainAtPoint(const CPoint2i& pt, CTerrainList* pOut,
                                             bool bStateRects, uint32_t dwMask, bool bGroundBoxOnly,
                                             bool bFirstOnly) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects) {
    if (!(t->m_dwType & dwMask)) continue;
    if (!GetTerrainQueryBox(*t, bStateRects, bGroundBoxOnly).ContainsInclusive(pt)) continue;
    pOut->AddUnique(t);
    if (bFirstOnly) return;
  }
}

CTerrain* CBattlefieldCell::FindTerrainAtPoint(const CPoint2i& pt, bool bStateRects,
                                               uint32_t dwMask, bool bGroundBoxOnly) const {
  for (CTerrain* t : m_CellTerrain.m_lstObjects)
    if ((t->m_dwType & dwMask) &&
        GetTerrainQueryBox(*t, bStateRects, bGroundBoxOnly).ContainsInclusive(pt))
      return t;
  return nullptr;
}

// The zone decides what is noticed at all; the rectangle only adds bits for things that also meet
// the zone. A null unit skips the unit scan and is treated as layer 1 against terrain.
uint32_t CBattlefieldCell::GetBlockageFlags(const CRect2i& rc, const CRect2i& zone,
                                            const CUnit* pUnit) const {
  uint32_t f = 0;
  if (pUnit) {
    const int nLayer = pUnit->GetLayer();
    for (int a = 0; a < 4; ++a) {
      bool bFriendMet = false;
      for (const SCellUnit& e : ArmyUnits(a)) {
        // The rectangle first: it rejects most entries without a read of the unit.
        if (!e.rc.Intersects(zone) || e.pUnit == pUnit) continue;
        const CUnit* u = e.pUnit;
        if (u->GetLayer() != nLayer) continue;
        const bool bSameArmy =
            (u->m_pArmy && u->m_pArmy == pUnit->m_pArmy) || u->m_nArmyIndex == pUnit->m_nArmyIndex;
        // One friend settles the rest of this army's run: later entries count as friendly without
        // being asked.
        if (bFriendMet || bSameArmy || u->IsFriendlyTo(pUnit)) {
          bFriendMet = true;
          f |= 0x2;
          if ((u->m_dwStateFlags & 0x4000000) || e.rc.Intersects(rc)) f |= 0x40;
          // Once 0x2 and 0x40 are both set, the remaining friends of this run could add nothing.
          if ((f & 0x42) == 0x42) break;
          continue;
        }
        // The bits combine: 0x24 is 0x20 with 0x4 and 0x28 is 0x20 with 0x8. Type 8 reuses 0x4 for
        // an army commander and 0x8 for a division general, beside its own 0x1000.
        switch (u->m_nUnitType) {
          case 0:
            f |= 0x24;
            break;
          case 1:
            f |= 0x28;
            break;
          case 2:
          case 7:
            f |= 0x20;
            break;
          case 6:
            f |= 0x400;
            break;
          case 8:
            f |= u->IsArmyCommander() ? 0x1004 : u->IsDivisionGeneral() ? 0x1008 : 0x1000;
            break;
          case 9:
            f |= 0x200;
            break;
          case 3:
          case 4:
          case 5:
            f |= 0x100;
            break;
          default:
            break;
        }
        if (e.rc.Intersects(rc)) f |= 0x10;
      }
    }
  }
  // The game variant only matters where the cell holds objects: most cells hold none.
  const bool bUlvoPemra =
      !m_CellTerrain.m_lstObjects.empty() &&
      (GAME_GetVariant() == EGameVariant::Ulvo || GAME_GetVariant() == EGameVariant::Pemra);
  const int nLayer = pUnit ? pUnit->GetLayer() : 1;
  for (const CTerrain* t : m_CellTerrain.m_lstObjects) {
    const uint32_t w = t->m_dwType;
    // Both bits are required, hence the comparison with the whole mask; 0x4 alone does not make a
    // roof.
    const bool bRoof = (w & 0x20004) == 0x20004;
    const bool bUpper = bUlvoPemra && (bRoof || (w & 0x1C000000) || ((w & 0x4) && !(w & 0x300000)));
    const CTerrainRectRange ground = t->BlockedRects(-1, bUpper && nLayer == 2 ? 2 : 1);
    // This looks at the rectangle's centre against the box around all ground rectangles, so it
    // also holds in gaps between them and does not depend on the zone.
    if (bRoof && bUlvoPemra && nLayer == 1 &&
        CTerrain::GetBoundingRect(ground).ContainsInclusive(rc.GetCentre()))
      f |= 0x4000000;
    for (const CRect2i& g : ground) {
      if (!g.Intersects(zone)) continue;
      f |= 0x1;
      if ((w & 0x300000) && nLayer == 1) {
        f |= 0x2000;
        // Stricter than 0x2000: the rectangle itself must touch an object that can be taken, and a
        // division general with m_bGeneralMarker set does not qualify.
        if (g.Intersects(rc) && t->CanBeTaken() && pUnit &&
            !(pUnit->m_bGeneralMarker && pUnit->IsDivisionGeneral()))
          f |= 0x4000;
      }
      if (bRoof && (f & 0x4000000)) f |= 0x1008000;
      if (w & 0x100) f |= 0x100000;
      if (w & 0x1001000) f |= 0x40000;
      if (w & 0x1C080008) f |= 0x80000;
      if (w & 0x40) f |= 0x20000;
    }
    // This box also takes in the object's own blocked rectangles, so these bits can appear without
    // 0x1, when the zone touches no single ground rectangle.
    if (CTerrain::GetBoundingRect(ground)
            .GetUnion(t->m_lstBlockedRects.GetBoundingRect())
            .Intersects(zone)) {
      if (w & 0x20000) f |= 0x10000000;
      if (w & 0x2000000) f |= 0x20000000;
      if (w & 0x2) f |= 0x10000;
      if (w & 0x1C000000) f |= 0x40000000;
    }
  }
  if (f & 0x4000000) {
    const EGameVariant v = GAME_GetVariant();
    if (v != EGameVariant::Ulvo && v != EGameVariant::Brask && v != EGameVariant::Pemra)
      f &= ~0x4000000u;
  }
  if (f & 0x4000000) return f;
  for (const CRect2i& b : m_BlockedSpaces)
    if (b.Intersects(rc)) f |= 0x8000;
  return f;
}
