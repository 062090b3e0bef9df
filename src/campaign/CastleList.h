// The castles of a campaign in order. So far it offers the look-up by id; the orderings, totals,
// turn and record join it with the rest of the campaign subsystem.
#pragma once

#include <cstdint>
#include <list>

class CCastle;

class CCastleList {
 public:
  virtual ~CCastleList() = default;

  // Appends the castle; null is ignored.
  void Add(CCastle* pCastle) {
    if (pCastle) m_lstCastles.push_back(pCastle);
  }
  // This list becomes a copy of the other (the pointers).
  void Assign(const CCastleList& other) { m_lstCastles = other.m_lstCastles; }
  // Removes every castle that the other list holds.
  void RemoveCastlesOf(const CCastleList& other);
  // The defence strength summed over the castles that are not special.
  int32_t GetTotalDefenceStrength() const;
  // Rebuilds the list in descending order of defence strength (equal values keep their order).
  void SortDescending();
  int GetCount() const { return static_cast<int>(m_lstCastles.size()); }
  // The first castle whose id equals the argument, else null.
  CCastle* FindByID(int32_t nID) const;

  std::list<CCastle*> m_lstCastles;  // not owned yet: the campaign's owner keeps them
};
