// The castles of a campaign in order. So far it offers the look-up by id; the orderings, totals,
// turn and record join it with the rest of the campaign subsystem.
#pragma once

#include <cstdint>
#include <list>

class CCastle;

class CCastleList {
 public:
  virtual ~CCastleList() = default;

  void Add(CCastle* pCastle) { m_lstCastles.push_back(pCastle); }
  // The first castle whose id equals the argument, else null.
  CCastle* FindByID(int32_t nID) const;

  std::list<CCastle*> m_lstCastles;  // not owned yet: the campaign's owner keeps them
};
