#include "campaign/CastleList.h"

#include <algorithm>
#include <climits>

#include "campaign/Castle.h"

CCastle* CCastleList::FindByID(int32_t nID) const {
  for (CCastle* p : m_lstCastles)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

void CCastleList::RemoveCastlesOf(const CCastleList& other) {
  for (const CCastle* p : other.m_lstCastles) m_lstCastles.remove(const_cast<CCastle*>(p));
}

int32_t CCastleList::GetTotalDefenceStrength() const {
  int64_t nTotal = 0;
  for (const CCastle* p : m_lstCastles)
    if (p && !p->IsSpecialCastle()) nTotal += p->GetDefenceStrength();
  return static_cast<int32_t>(std::clamp<int64_t>(nTotal, INT32_MIN, INT32_MAX));
}

void CCastleList::SortDescending() {
  m_lstCastles.sort([](const CCastle* a, const CCastle* b) {
    return a->GetDefenceStrength() > b->GetDefenceStrength();
  });
}
