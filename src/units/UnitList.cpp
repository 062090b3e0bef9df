/*
 * Keeps an ordered list of raw unit pointers and answers questions about it: searches, filtered
 * copies, counts, sums and averages, along with a few changes made to a whole group. The units
 * belong to others unless Clear is told to delete them. Most loops use each pointer unchecked, so
 * the list must hold no null. Sorting by distance stores its key in the units themselves, so
 * collecting around another centre overwrites the keys of an earlier result. Which units count
 * differs by method: some go by the alive flag, others by being on the field or not lost.
 */
#include "units/UnitList.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/math/RandStream.h"
#include "units/Unit.h"

namespace {
int64_t SquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  // Widened before subtracting, so neither the difference nor its square overflows 32 bits.
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

bool PassesFind(const CUnit& u, bool bAny, bool bExcludeOffField) {
  // A unit on the field passes whether or not it is alive; one off the field must be alive, and
  // bExcludeOffField bars even that.
  return bAny || u.m_bOnField || (u.m_bAlive && !bExcludeOffField);
}
}  // namespace

void CUnitList::Clear(bool bDeleteUnits) {
  if (bDeleteUnits)
    for (CUnit*& u : m_lstUnits) {
      // The slot is emptied before the delete, so a unit's destructor that searches this list
      // cannot find itself. It must not add or remove entries, as the loop is still walking the
      // vector.
      CUnit* p = u;
      u = nullptr;
      delete p;
    }
  m_lstUnits.clear();
}

bool CUnitList::Contains(const CUnit* pUnit) const {
  return std::find(m_lstUnits.begin(), m_lstUnits.end(), pUnit) != m_lstUnits.end();
}

bool CUnitList::AddUnique(CUnit* pUnit) {
  if (Contains(pUnit)) return false;
  m_lstUnits.push_back(pUnit);
  return true;
}

void CUnitList::Remove(CUnit* pUnit) {
  // Takes out the first match only; a second copy of the same unit stays, and the others keep
  // their order.
  auto it = std::find(m_lstUnits.begin(), m_lstUnits.end(), pUnit);
  if (it != m_lstUnits.end()) m_lstUnits.erase(it);
}

void CUnitList::Append(const CUnitList& other) {
  // Appending a list to itself doubles it once: its first half is copied after it.
  const size_t n = other.m_lstUnits.size();
  m_lstUnits.reserve(m_lstUnits.size() + n);
  // Goes by index up to the length taken beforehand. When a list is appended to itself, a live end
  // would keep moving away as the list grows.
  for (size_t i = 0; i < n; ++i) m_lstUnits.push_back(other.m_lstUnits[i]);
}

void CUnitList::AddUniqueFrom(const CUnitList& other) {
  // Every unit of the list itself is there already.
  if (&other == this) return;
  const size_t nOther = other.m_lstUnits.size();
  if (nOther == 0) return;
  // Short lists: a search per unit (through the units added so far, too) costs least.
  if ((m_lstUnits.size() + nOther) * nOther <= 128) {
    for (CUnit* u : other.m_lstUnits) AddUnique(u);
    return;
  }
  // Long lists: the units already here, sorted, and the other list's units sorted with their
  // places; a unit is added at its first place unless it is here already. The units added keep
  // the other list's order.
  std::vector<const CUnit*> present(m_lstUnits.begin(), m_lstUnits.end());
  std::sort(present.begin(), present.end());
  std::vector<std::pair<const CUnit*, size_t>> incoming;
  incoming.reserve(nOther);
  size_t i = 0;
  for (CUnit* u : other.m_lstUnits) incoming.emplace_back(u, i++);
  // Pairs sort by pointer and then by place, so the first of a run of equals is the earliest. For
  // A, B, A the places 0 and 1 are marked and the second A is skipped.
  std::sort(incoming.begin(), incoming.end());
  std::vector<bool> add(nOther, false);
  for (size_t k = 0; k < nOther; ++k) {
    if (k > 0 && incoming[k].first == incoming[k - 1].first) continue;
    if (!std::binary_search(present.begin(), present.end(), incoming[k].first))
      add[incoming[k].second] = true;
  }
  i = 0;
  for (CUnit* u : other.m_lstUnits)
    if (add[i++]) m_lstUnits.push_back(u);
}

void CUnitList::InsertSorted(CUnit* pUnit) {
  // Stops at the first larger key, so units with equal keys stay in the order they came. The list
  // must already be in ascending order.
  auto it = std::find_if(m_lstUnits.begin(), m_lstUnits.end(),
                         [&](const CUnit* u) { return u->m_nSortKey > pUnit->m_nSortKey; });
  m_lstUnits.insert(it, pUnit);
}

int CUnitList::GetCount(bool bNotWithdrawn, bool bActiveOnly, int nLayer) const {
  // Every unit counts: the list knows its length without a walk.
  if (!bNotWithdrawn && !bActiveOnly && nLayer == -1) return static_cast<int>(m_lstUnits.size());
  int n = 0;
  for (const CUnit* u : m_lstUnits) {
    // Either flag demands a living unit; bNotWithdrawn also wants a recall cooldown of 0 and a
    // unit not lost.
    if (bNotWithdrawn || bActiveOnly) {
      if (!u->m_bAlive) continue;
      if (bNotWithdrawn && (u->m_nRecallCooldown != 0 || u->m_bLost)) continue;
    }
    if (nLayer != -1 && u->GetLayer() != nLayer) continue;
    ++n;
  }
  return n;
}

CUnit* CUnitList::FindByNumber(int nNumber, bool bAny, bool bExcludeOffField) const {
  for (CUnit* u : m_lstUnits)
    if (u->m_nUnitID == nNumber && PassesFind(*u, bAny, bExcludeOffField)) return u;
  return nullptr;
}

CUnit* CUnitList::FindByUnitNum(int nNumber, bool bAny, bool bExcludeOffField) const {
  for (CUnit* u : m_lstUnits)
    if (u->m_nUnitNum == nNumber && PassesFind(*u, bAny, bExcludeOffField)) return u;
  return nullptr;
}

CUnit* CUnitList::PickRandom() const {
  if (m_lstUnits.empty()) return nullptr;
  // Both bounds can be drawn, hence size - 1; the check above keeps an empty list from asking for
  // 0 to -1.
  const int k = RandomInt(0, static_cast<int>(m_lstUnits.size()) - 1, 0, __FILE__, __LINE__);
  return m_lstUnits[static_cast<size_t>(k)];
}

// Adds to pOut without clearing it, so results of several calls can be gathered. The layer has to
// match exactly; -1 does not mean every layer here as it does in GetCount.
void CUnitList::CollectFiltered(CUnitList* pOut, int nLayer, bool bOnFieldOnly,
                                uint32_t dwRequiredBits, uint32_t dwExcludedBits,
                                int nUnitType) const {
  if (!pOut) return;
  for (CUnit* u : m_lstUnits) {
    if (bOnFieldOnly && !u->m_bOnField) continue;
    if (u->m_dwStateFlags & dwExcludedBits) continue;
    if (nUnitType != -1 && u->m_nUnitType != nUnitType) continue;
    if (u->GetLayer() != nLayer) continue;
    // One of the required bits is enough: 0x30 accepts a unit that has only 0x10. A mask of 0 asks
    // for nothing.
    if (dwRequiredBits != 0 && !(u->m_dwStateFlags & dwRequiredBits)) continue;
    pOut->Add(u);
  }
}

void CUnitList::CollectWithinRadiusSorted(const CPoint2i& ptCentre, int nRadius,
                                          CUnitList* pOut) const {
  if (!pOut) return;
  // Earlier contents are dropped first, so pOut must not be this same list, which would be emptied
  // before the walk.
  pOut->Clear(false);
  const int64_t r2 = static_cast<int64_t>(nRadius) * nRadius;
  for (CUnit* u : m_lstUnits) {
    if (u->m_bLost) continue;
    const int64_t d2 = SquaredDistance(u->m_ptPosition, ptCentre);
    // A unit exactly on the circle is still within the radius.
    if (d2 > r2) continue;
    // Radii on a battlefield keep the key within 32 bits; a larger one saturates.
    u->m_nSortKey = static_cast<int32_t>(std::min<int64_t>(d2, INT32_MAX));
    pOut->InsertSorted(u);
  }
}

int CUnitList::CountInRect(const CRect2i& area) const {
  return static_cast<int>(std::count_if(m_lstUnits.begin(), m_lstUnits.end(), [&](const CUnit* u) {
    return u->m_bAlive && area.Contains(u->m_ptPosition);
  }));
}

int CUnitList::CountInMeleeContact() const {
  return static_cast<int>(std::count_if(m_lstUnits.begin(), m_lstUnits.end(), [](const CUnit* u) {
    return !u->m_bLost && u->m_nMeleeContactTimer > 0;
  }));
}

int CUnitList::GetTotalBlowDamage(bool bSkipLost) const {
  int sum = 0;
  for (const CUnit* u : m_lstUnits)
    if (!(bSkipLost && u->m_bLost)) sum += u->GetBlowDamage();
  return sum;
}

int CUnitList::GetTotalDefence(bool bSkipLost) const {
  int sum = 0;
  for (const CUnit* u : m_lstUnits)
    if (!(bSkipLost && u->m_bLost)) sum += u->m_nDefence;
  return sum;
}

int CUnitList::GetCombatStrength(bool bActiveOnly, bool bNotLost) const {
  int attack = 0;
  int defence = 0;
  for (const CUnit* u : m_lstUnits) {
    // bNotLost has an effect only together with bActiveOnly.
    if (bActiveOnly && (!u->m_bAlive || (bNotLost && u->m_bLost))) continue;
    if (u->m_nUnitType == 6 || u->m_nUnitType == 9) {
      // These two types are rated by their missiles: 40 damage at skill 1.0 adds 10 to attack and
      // 13 to defence, and alone gives 23 / 2 = 11.
      const double x = u->m_nMissileDamage * u->m_dSkillFactor;
      attack += static_cast<int>(x * 0.25);
      defence += static_cast<int>(x / 3);
    } else {
      attack += u->GetBlowDamage();
      defence += u->m_nDefence;
    }
  }
  return (attack + defence) / 2;
}

int CUnitList::GetAverageMorale() const {
  // Summed in 64 bits so that a long list cannot overflow. The mean drops its fraction, and a list
  // with nobody left to count gives 0 instead of dividing by it.
  int64_t sum = 0;
  int n = 0;
  for (const CUnit* u : m_lstUnits) {
    if (u->m_bLost) continue;
    sum += u->GetEffectiveMorale();
    ++n;
  }
  return n ? static_cast<int>(sum / n) : 0;
}

int CUnitList::GetAverageStrength() const {
  int64_t sum = 0;
  int n = 0;
  for (const CUnit* u : m_lstUnits) {
    if (u->m_bLost) continue;
    sum += u->m_nStrength;
    ++n;
  }
  return n ? static_cast<int>(sum / n) : 0;
}

int CUnitList::GetAverageFatigue() const {
  int64_t sum = 0;
  int n = 0;
  for (const CUnit* u : m_lstUnits) {
    if (u->m_bLost) continue;
    sum += u->m_nFatigue;
    ++n;
  }
  return n ? static_cast<int>(sum / n) : 0;
}

double CUnitList::GetAverageMoraleFactor() const {
  double sum = 0.0;
  int n = 0;
  for (const CUnit* u : m_lstUnits) {
    if (u->m_bLost) continue;
    sum += u->m_dMoraleFactor;
    ++n;
  }
  return n ? sum / n : 0.0;
}

void CUnitList::SetEmote(int nEmote, int nTimer) {
  for (CUnit* u : m_lstUnits) {
    if (!u->m_bOnField || u->m_bLost) continue;
    u->m_nEmote = nEmote;
    u->m_nEmoteTimer = nTimer;
  }
}

void CUnitList::SetEmoteTimer(int nTimer) {
  for (CUnit* u : m_lstUnits)
    if (u->m_bOnField && !u->m_bLost) u->m_nEmoteTimer = nTimer;
}

void CUnitList::AddStrength(double dAmount) {
  // The fraction is cut once for all units: 2.9 adds 2 and 0.5 adds nothing.
  const int add = static_cast<int>(dAmount);
  for (CUnit* u : m_lstUnits) {
    // Units at 0 or below are passed over, so this cannot bring back the dead.
    if (!u->m_bOnField || u->m_nStrength <= 0) continue;
    const int64_t raised = static_cast<int64_t>(u->m_nStrength) + add;
    u->m_nStrength = static_cast<int32_t>(std::min<int64_t>(raised, u->m_nMaxStrength));
  }
}

void CUnitList::UpdateMoraleFactors() {
  for (CUnit* u : m_lstUnits)
    if (u->m_bOnField) u->UpdateMoraleFactor();
}

void CUnitList::ResetTargetedBy() {
  for (CUnit* u : m_lstUnits) u->m_nTargetedBy = 0;
}

void CUnitList::KillPercent(int nPercent) {
  for (CUnit* u : m_lstUnits) {
    if (u->IsArmyCommander() || u->IsDivisionGeneral()) continue;
    // Each unit has its own roll, so the share killed is only about nPercent; from 100 up nobody
    // is rolled for. The hit points are written directly, without the morale loss and kill credit
    // of ApplyDamage, and end at -10, so tests for death must use <= 0 and not == 0.
    if (nPercent >= 100 || RandomInt(1, 100, 0, __FILE__, __LINE__) <= nPercent)
      u->m_nStrength = -10;
  }
}
