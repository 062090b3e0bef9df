// The routes divisions ask the battlefield for.
#include "battlefield/Battlefield.h"

bool CBattlefield::FindRoute(const CPoint2i& from, const CPoint2i& to, bool bCastleDefender,
                             int /*nLimit*/, CPt2iList* pRoute) {
  // The path search gets mode 2 for a castle's defender and 1 for anyone else.
  return GetUnitPath(from, to, pRoute, bCastleDefender ? 2 : 1, false, false, nullptr);
}

bool CBattlefield::IsRouteObstructed(const CPt2iList& route) const {
  // A route with fewer than two points has no leg to test and counts as clear.
  const CPoint2i* prev = nullptr;
  for (const CPoint2i& p : route.m_lstPoints) {
    if (prev && IsLineBlockedByTerrain(*prev, p)) return true;
    prev = &p;
  }
  return false;
}
