// A list of nations in order; it owns none (copying a list copies the pointers).
#pragma once

#include <cstdint>
#include <list>

class CNation;

class CNationList {
 public:
  virtual ~CNationList() = default;

  void AddTail(CNation* pNation) { m_lstNations.push_back(pNation); }
  // The nation with the id, or null.
  CNation* GetNationByID(int32_t nID) const;
  int GetCount() const { return static_cast<int>(m_lstNations.size()); }
  bool IsEmpty() const { return m_lstNations.empty(); }

  std::list<CNation*> m_lstNations;  // not owned; null entries allowed
};
