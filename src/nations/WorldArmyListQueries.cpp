// Orderings, sums, filters and group effects over a list of world armies, and its consistency
// check.
#include <algorithm>
#include <limits>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"

// Strengths are recalculated on every call, and GetStrength also refreshes the stored strength of
// each army it looks at.
void CWorldArmyList::InsertByStrength(CWorldArmy* pArmy) {
  if (!pArmy) return;
  const int strength = pArmy->GetStrength(true, true);
  // The strict comparison places the new army behind its equals: 30 put into 50, 30, 20 lands
  // between 30 and 20. With no weaker army the search ends at end() and the army is appended.
  auto it = std::find_if(m_lstArmies.begin(), m_lstArmies.end(),
                         [&](CWorldArmy* p) { return p && p->GetStrength(true, true) < strength; });
  m_lstArmies.insert(it, pArmy);
}

void CWorldArmyList::SortByStrength() {
  std::list<CWorldArmy*> old;
  // The list is emptied and refilled by insertion, which relies on InsertByStrength finding only
  // sorted entries. Null entries are dropped on the way, as that method ignores them.
  old.swap(m_lstArmies);
  for (CWorldArmy* p : old) InsertByStrength(p);
}

bool CWorldArmyList::HasNation(int32_t nNationID) const {
  if (nNationID < 0) return false;
  for (const CWorldArmy* p : m_lstArmies)
    if (p && p->GetNationID() == nNationID) return true;
  return false;
}

CPerson* CWorldArmyList::GetTopCommander() const {
  CPerson* pBest = nullptr;
  int nBest = std::numeric_limits<int>::min();
  for (const CWorldArmy* pArmy : m_lstArmies) {
    CPerson* p = pArmy ? pArmy->GetCommander() : nullptr;
    if (!p) continue;
    const int nRank = p->GetJobRank(0);
    // Only a strictly higher rank replaces the choice, so of equal commanders the one met first
    // stays.
    if (!pBest || nRank > nBest) pBest = p, nBest = nRank;
  }
  return pBest;
}

int CWorldArmyList::GetTotalStrength(bool bMorale, bool bCommander) const {
  int total = 0;
  for (CWorldArmy* p : m_lstArmies)
    if (p) total += p->GetStrength(bMorale, bCommander);
  return total;
}

int CWorldArmyList::PeekTotalStrength(bool bMorale, bool bCommander) const {
  int total = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) total += p->PeekStrength(bMorale, bCommander);
  return total;
}

int CWorldArmyList::GetTotalTroops(int nUnitType) const {
  int total = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) total += p->GetTroops(nUnitType);
  return total;
}

int CWorldArmyList::GetTotalSupplies() const {
  int total = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) total += p->m_nSupplies;
  return total;
}

// An army without mission flags is not collected, whatever the mask, and neither is any army for a
// mask of 0.
void CWorldArmyList::CollectByFlags(CWorldArmyList& out, uint32_t dwMask, int32_t nType) const {
  for (CWorldArmy* p : m_lstArmies)
    if (p && (nType == -1 || p->m_nType == nType) && (p->m_dwMissionFlags & dwMask) != 0)
      out.Add(p);
}

void CWorldArmyList::CollectAtCoast(CWorldArmyList& out) const {
  for (CWorldArmy* p : m_lstArmies)
    if (p && p->IsAtCoast()) out.Add(p);
}

CWorldArmy* CWorldArmyList::FindNearestTo(const CWorldArmy& army, int nMask, int32_t nType) const {
  // The army itself is never its own nearest.
  CWorldArmyList others;
  // Null entries are copied along; CollectByRelation skips them later.
  for (CWorldArmy* p : m_lstArmies)
    if (p != &army) others.Add(p);
  return others.FindNearest(army.m_ptLocation, nMask, army.GetNation(), nType);
}

void CWorldArmyList::CollectLocations(CPt2iList& points, bool bPixels) const {
  for (const CWorldArmy* p : m_lstArmies) {
    if (!p) continue;
    CPoint2i pt;
    p->GetLocation(pt, bPixels);
    points.AddTail(pt);
  }
  // Duplicates go, the first of each point stays.
  std::vector<CPoint2i> seen;
  // The walk covers the whole of points, so duplicates the caller had put there before the call go
  // as well. erase returns the next position, hence the step forward only in the other branch.
  for (auto it = points.m_lstPoints.begin(); it != points.m_lstPoints.end();) {
    if (std::find(seen.begin(), seen.end(), *it) != seen.end()) {
      it = points.m_lstPoints.erase(it);
    } else {
      seen.push_back(*it);
      ++it;
    }
  }
}

void CWorldArmyList::AdjustMorale(double dValue, bool bWon) {
  // A value of 2 gives +10 for a victory and -5 for a defeat; 1.5 gives +7 and -6. A larger value
  // thus raises the gain and softens the loss.
  const int delta = static_cast<int>(bWon ? dValue * 5.0 : -10.0 / dValue);
  for (CWorldArmy* p : m_lstArmies)
    if (p) p->AdjustMorale(delta);
}

void CWorldArmyList::AddMovePoints(double dPoints) {
  for (CWorldArmy* p : m_lstArmies)
    if (p) p->m_dMovePointsLeft += dPoints;
}

bool CWorldArmyList::DataLooksGood() const {
  for (const CWorldArmy* p : m_lstArmies) {
    if (!p) return false;
    // The cast turns a negative id into a huge number, so one comparison covers both ends: -1
    // becomes 4294967295 and fails.
    if (static_cast<uint32_t>(p->m_nID) > 100000u) return false;
    if (p->GetTroops(-1) == 0) return false;
    if (!p->m_listPersons.FindById(p->m_nCommanderID)) return false;
    const int32_t castleID = p->m_pBaseCastle ? p->m_pBaseCastle->m_nID : -1;
    for (const CPerson* person : p->m_listPersons.m_lstPersons) {
      // Only this fault is logged; the others just answer false.
      if (person->GetBaseCastle() != p->m_pBaseCastle) {
        const CCastle* own = person->GetBaseCastle();
        LogMessage(LOG_ERROR, "Person");
        LogMessage(LOG_ERROR, "(id:%d)", person->m_nID);
        LogMessage(LOG_ERROR, "%s ", person->GetPersonalName());
        LogMessage(LOG_ERROR, "has different base castle(%d) than his/her army's base castle",
                   own ? own->m_nID : -1);
        LogMessage(LOG_ERROR, "(%d)\n", castleID);
        return false;
      }
      // The castles are equal by now, so a null one here means that army and person both lack a
      // base. That counts as a fault too.
      if (!p->m_pBaseCastle || !p->m_pBaseCastle->m_personList.FindById(person->m_nID))
        return false;
    }
  }
  return true;
}

void CWorldArmyList::DistributeBattleResult(double dK, int nOwnLosses, int nEnemyLosses, bool bWon,
                                            bool bGrantExperience, double dE) {
  // With dK 1, 900 enemy and 500 own losses give 2700 - 1000 = 1700, and the integer division
  // makes that 1. Heavy own losses make the merit negative.
  const int merit =
      RoundToInt((static_cast<double>(nEnemyLosses) * 3.0 - static_cast<double>(nOwnLosses) * 2.0) *
                 dK) /
      1000;
  int total = 0;
  for (CWorldArmy* p : m_lstArmies)
    if (p) total += p->GetStrength(false, false);
  // Without troops there is nothing to share.
  if (total <= 0) return;
  for (CWorldArmy* p : m_lstArmies) {
    if (!p) continue;
    const double share = static_cast<double>(p->GetTotalTroopValue()) / total;
    // Each part is truncated on its own, so the parts can add up to less than the whole: a merit
    // of 10 over three equal armies gives 3 each, 9 in all.
    p->ApplyBattleResult(static_cast<int>(merit * share), dK, static_cast<int>(nOwnLosses * share),
                         static_cast<int>(nEnemyLosses * share), bWon, bGrantExperience, dE);
  }
}
