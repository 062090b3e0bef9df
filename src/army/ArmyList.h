// The battle's armies in the order they were added. The battlefield keeps the list; it deletes
// its armies only when asked (DeleteAll(true)).
#pragma once

#include <list>

#include "army/SectorFiling.h"

class CArmy;

class CArmyList {
 public:
  CArmyList() = default;
  CArmyList(const CArmyList&) = delete;
  CArmyList& operator=(const CArmyList&) = delete;
  // Frees the nodes only.
  virtual ~CArmyList() = default;

  void Add(CArmy* pArmy) { m_lstArmies.push_back(pArmy); }
  // With true every army is destroyed first; then the list is emptied.
  void DeleteAll(bool bDeleteArmies);
  // The frame step of every army, in list order.
  void ActionAll();
  // The first army with the id, or null.
  CArmy* FindById(int nArmyID) const;
  int GetCount() const { return static_cast<int>(m_lstArmies.size()); }

  std::list<CArmy*> m_lstArmies;
  // The battle's units filed for the armies' intelligence updates: one index that the armies of
  // a frame share while the units stand still, its buffers kept between frames.
  CSectorFiling m_UnitFiling;
};
