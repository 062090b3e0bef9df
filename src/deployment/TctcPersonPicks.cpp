/*
 * Works on borrowed person pointers: it filters them, reorders them or picks one, and creates or
 * deletes no person. The functions share no state, so a caller may use them singly or in turn.
 */
#include "deployment/TctcPersonPicks.h"

#include <algorithm>
#include <vector>

#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {
// Whether the new person goes before the one in place, in the job-rank-descending order.
bool GoesBeforeByRank(const CPerson* pNew, const CPerson* pOld) {
  const int nNew = pNew->GetJobRank(pNew->m_dwJobFlag);
  const int nOld = pOld->GetJobRank(pOld->m_dwJobFlag);
  // Only the newcomer's stats are tested, so of two equal ranks with a stat above 90 the later one
  // found goes in front.
  return nOld < nNew || (nOld == nNew && pNew->HasAnyStatAbove(90));
}
}  // namespace

void CTctcPersonPicks::CollectSubordinatesOf(const CPersonList& list, const CPerson* pLeader,
                                             CPersonList& out, int nYear, bool bMiddleOnly) {
  if (!pLeader) return;
  for (CPerson* p : list.m_lstPersons) {
    if (!p || p == pLeader || p->m_nSuperiorID != pLeader->m_nID) continue;
    if (p->GetAge(nYear) <= 14 || !p->m_bAlive) continue;
    if (bMiddleOnly && !p->IsSubordinateRank()) continue;
    // Insertion into a sorted list: with ranks 5 and 3 in place, a new 3 without a high stat goes
    // last, with one between them.
    auto it = out.m_lstPersons.begin();
    while (it != out.m_lstPersons.end() && !(*it && GoesBeforeByRank(p, *it))) ++it;
    out.m_lstPersons.insert(it, p);
  }
}

void CTctcPersonPicks::SortByTroopValueOwnType(CPersonList& list, bool bDescending) {
  std::vector<CPerson*> persons;
  // Nulls are dropped for good, so the comparison can dereference freely.
  for (CPerson* p : list.m_lstPersons)
    if (p) persons.push_back(p);
  auto value = [](const CPerson* p) { return p->GetTroopValue(p->m_nTroopType, p->m_nTroopCount); };
  std::stable_sort(persons.begin(), persons.end(), [&](const CPerson* a, const CPerson* b) {
    return bDescending ? value(a) > value(b) : value(a) < value(b);
  });
  list.m_lstPersons.assign(persons.begin(), persons.end());
}

CPerson* CTctcPersonPicks::SelectBestGeneralForUnitType(const CPersonList& list, int nUnitType,
                                                        int nMinTroops) {
  if (list.m_lstPersons.empty()) return nullptr;
  auto canLead = [&](const CPerson* p) { return p && p->CanLeadUnitType(nUnitType, 0.7, 1); };
  // When nobody can lead the type, the second loop changes nothing and this last person still
  // faces the troop minimum.
  CPerson* pBest = list.m_lstPersons.back();
  for (CPerson* p : list.m_lstPersons)
    if (canLead(p)) {
      pBest = p;
      break;
    }
  if (!pBest) return nullptr;
  for (CPerson* p : list.m_lstPersons)
    if (canLead(p) && p->GetTroopValue(nUnitType, 1) >= pBest->GetTroopValue(nUnitType, 1))
      pBest = p;
  return pBest->GetTroopCount(nUnitType) >= nMinTroops ? pBest : nullptr;
}
