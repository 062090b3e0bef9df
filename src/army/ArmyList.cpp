/*
 * Deletes, steps and searches a battle's armies; each walk tolerates null entries, and
 * DeleteAll(false) leaves the army objects alive for another owner.
 */
#include "army/ArmyList.h"

#include "army/Army.h"

void CArmyList::DeleteAll(bool bDeleteArmies) {
  if (bDeleteArmies) {
    for (CArmy*& p : m_lstArmies) {
      delete p;
      p = nullptr;
    }
  }
  m_lstArmies.clear();
}

void CArmyList::ActionAll() {
  for (CArmy* p : m_lstArmies)
    if (p) (void)p->Action();  // always true
}

CArmy* CArmyList::FindById(int nArmyID) const {
  for (CArmy* p : m_lstArmies)
    if (p && p->m_nArmyID == nArmyID) return p;
  return nullptr;
}
