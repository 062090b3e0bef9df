// Rankings, relationship filters, sorts and the campaign-wide colour and flag assignment over a
// nation list. Every sort inserts the nations one by one, in their old order, into an empty list.
#include <algorithm>
#include <iterator>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kNoFlag = 62;

using NationIt = std::list<CNation*>::iterator;

// Null entries and special nations drop out together here, so whatever passes may be dereferenced.
bool IsPlain(const CNation* p) { return p && !p->IsSpecialNation(); }

bool HasOwnColour(const CNation* p) {
  // White is what nations without a colour share, so it never counts as a colour of their own.
  return p->m_nColourID != -1 && p->m_nColourID != NATION_COLOUR_WHITE;
}
bool HasFlag(const CNation* p) { return p->m_nFlagID != -1 && p->m_nFlagID != kNoFlag; }

int64_t RankOf(const CNationList::RankingMap& ranking, const CNation* p) {
  // Looked up with find, since the map is const and a lookup must not add an entry.
  auto it = ranking.find(p->m_nID);
  return it == ranking.end() ? 0 : it->second;
}

// Rebuilds the list, inserting each nation before the first held one for which goesBefore(new,
// held) answers true, else at the end.
template <class F>
void InsertionSort(std::list<CNation*>& lst, F goesBefore) {
  // The pointers are copied out first because the list is emptied and refilled. With a strict
  // comparison equal nations keep their old order, since a newcomer walks past its equals. Each
  // insertion walks from the front, so the cost grows with the square of the length.
  std::vector<CNation*> v(lst.begin(), lst.end());
  lst.clear();
  for (CNation* p : v) {
    NationIt it = lst.begin();
    while (it != lst.end() && !goesBefore(p, *it)) ++it;
    lst.insert(it, p);
  }
}

// The walk of the colour and flag orders: owners first (with the switch), then by rank.
template <class Owns>
void InsertByOwnershipAndRank(std::list<CNation*>& lst, CNation* pNation,
                              const CNationList::RankingMap& ranking, bool bSwitch, Owns owns) {
  // The list must already be in this order and hold no null. Take the switch on, owners ranked 50
  // and 30, then a non-owner ranked 90: a new owner ranked 40 goes between the two owners, while a
  // new non-owner ranked 60 passes all three and goes to the end. Equal ranks keep their order of
  // arrival, as the rank test is strict.
  const int64_t nRank = RankOf(ranking, pNation);
  for (NationIt it = lst.begin(); it != lst.end(); ++it) {
    CNation* y = *it;
    // An owner that gets as far as a non-owner belongs right before it, however high the other
    // ranks.
    if (bSwitch && owns(pNation) && !owns(y)) {
      lst.insert(it, pNation);
      return;
    }
    if (bSwitch && !owns(pNation) && owns(y)) continue;
    if (RankOf(ranking, y) < nRank) {
      lst.insert(it, pNation);
      return;
    }
  }
  lst.push_back(pNation);
}

}  // namespace

CNation* CNationList::GetStrongestOtherNation(int32_t nSkipID) const {
  CNation* pBest = nullptr;
  for (CNation* p : m_lstNations)
    if (IsPlain(p) && p->m_nID != nSkipID &&
        (!pBest || p->GetMilitaryStrength() > pBest->GetMilitaryStrength()))
      pBest = p;
  return pBest;
}

CNation* CNationList::GetWeakestOtherNation(int32_t nSkipID) const {
  CNation* pBest = nullptr;
  for (CNation* p : m_lstNations)
    if (IsPlain(p) && p->m_nID != nSkipID &&
        (!pBest || p->GetMilitaryStrength() < pBest->GetMilitaryStrength()))
      pBest = p;
  return pBest;
}

int32_t CNationList::GetMaxOtherMilitaryStrength(int32_t nSkipID) const {
  int32_t nMax = 0;
  for (CNation* p : m_lstNations)
    if (IsPlain(p) && p->m_nID != nSkipID) nMax = std::max(nMax, p->GetMilitaryStrength());
  return nMax;
}

int64_t CNationList::GetTotalMilitaryStrength() const {
  // Summed in 64 bits, as the 32-bit figures of many nations may together exceed 32 bits.
  int64_t n = 0;
  for (CNation* p : m_lstNations)
    if (IsPlain(p)) n += p->GetMilitaryStrength();
  return n;
}

CCastle* CNationList::FindNearestCapital(const CPoint2i& pt, int32_t nSkipID) const {
  CCastle* pBest = nullptr;
  int64_t nBest = 0;
  for (CNation* p : m_lstNations) {
    if (!IsPlain(p) || p->m_nID == nSkipID) continue;
    CCastle* pCapital = p->GetCapital();
    if (!pCapital) continue;
    const CPoint2i at = pCapital->GetPosition();
    // Widened before subtracting and squaring: a difference of 50000 already has a square of
    // 2500000000, too large for 32 bits.
    const int64_t dx = int64_t{at.m_nX} - pt.m_nX;
    const int64_t dy = int64_t{at.m_nY} - pt.m_nY;
    const int64_t d = dx * dx + dy * dy;
    // nBest means nothing until a capital has been found, hence the test of pBest first.
    if (!pBest || d < nBest) {
      pBest = pCapital;
      nBest = d;
    }
  }
  return pBest;
}

void CNationList::GetStrongestNations(int nCount, CNationList& listOut) const {
  auto insert = [&](CNation* x) {
    NationIt it = listOut.m_lstNations.begin();
    // Stopping at an equal figure puts the newcomer ahead of its equals already in the output.
    while (it != listOut.m_lstNations.end() &&
           (*it)->GetMilitaryStrength() > x->GetMilitaryStrength())
      ++it;
    listOut.m_lstNations.insert(it, x);
  };
  // Without this a count of zero would reach back() on an empty output list below.
  if (nCount <= 0) return;
  for (CNation* x : m_lstNations) {
    if (!IsPlain(x)) continue;
    // The output is not emptied first, so nations already in it count towards the limit and must
    // be non-null and in descending order. With a count of 2 and figures 5, 9 and 7, the list
    // grows to 9, 5, and then the 7 displaces the 5. A latecomer that only equals the last entry
    // is not let in.
    if (listOut.GetCount() < nCount) {
      insert(x);
    } else if (listOut.m_lstNations.back()->GetMilitaryStrength() < x->GetMilitaryStrength()) {
      listOut.m_lstNations.pop_back();
      insert(x);
    }
  }
}

void CNationList::GetNationsByRelationship(CNationList& listOut, const CNation* pG,
                                           int nMask) const {
  // Emptied before the walk, so the output must not be this list itself.
  listOut.m_lstNations.clear();
  // The flag is the one each nation holds towards G; GetMuchWeakerNationsWithin asks for G's flag
  // towards the nation instead.
  for (CNation* n : m_lstNations)
    if (IsPlain(n) && (n->GetRelationshipFlag(pG) & nMask)) listOut.Add(n);
}

void CNationList::GetNationsNotInRelationship(CNationList& listOut, const CNation* pG,
                                              int nMask) const {
  listOut.m_lstNations.clear();
  for (CNation* n : m_lstNations)
    if (IsPlain(n) && !(n->GetRelationshipFlag(pG) & nMask)) listOut.Add(n);
}

void CNationList::GetNationsByRelationshipLevel(CNationList& listOut, const CNation* pG,
                                                int nLevel) const {
  // The output grows during the walk, so it must be a different list from this one.
  for (CNation* n : m_lstNations)
    if (IsPlain(n) && n->GetRelationship(pG) == nLevel) listOut.Add(n);
}

void CNationList::SortByStrength() {
  // A later nation goes before earlier ones of equal strength.
  InsertionSort(m_lstNations, [](const CNation* x, const CNation* y) {
    // Null entries end up last: a nation is placed before the first null, and a null walks past
    // every nation.
    return !y || (x && x->GetStrength() >= y->GetStrength());
  });
}

void CNationList::SortByFriendship(const CNation* pG) {
  InsertionSort(m_lstNations, [pG](const CNation* x, const CNation* y) {
    return x && y && x->GetFriendship(pG) > y->GetFriendship(pG);
  });
}

void CNationList::SortByMilitaryStrength() {
  // Only the non-special nations already placed are compared with.
  InsertionSort(m_lstNations, [](const CNation* x, const CNation* y) {
    return x && IsPlain(y) && x->GetMilitaryStrength() > y->GetMilitaryStrength();
  });
}

void CNationList::SortByCombinedStrength() {
  auto combined = [](const CNation* p) {
    // Widened before adding, so that two large figures cannot overflow.
    return int64_t{p->GetAlliesMilitaryStrength()} + p->GetMilitaryStrength();
  };
  InsertionSort(m_lstNations, [&](const CNation* x, const CNation* y) {
    return x && y && combined(x) > combined(y);
  });
}

void CNationList::SortByIDDescending() {
  InsertionSort(m_lstNations,
                [](const CNation* x, const CNation* y) { return x && y && x->m_nID > y->m_nID; });
}

void CNationList::SortByPopulation(bool bColourFirst) {
  RankingMap ranking;
  std::vector<CNation*> v;
  for (CNation* p : m_lstNations)
    if (IsPlain(p)) {
      v.push_back(p);
      // Each population is read once, and the insertions below compare these stored values.
      ranking[p->m_nID] = p->GetPopulation();
    }
  m_lstNations.clear();
  for (CNation* p : v) InsertByColorAndRank(p, ranking, bColourFirst);
}

void CNationList::InsertByColorAndRank(CNation* pNation, const RankingMap& ranking,
                                       bool bColourFirst) {
  if (!pNation) return;
  InsertByOwnershipAndRank(m_lstNations, pNation, ranking, bColourFirst, HasOwnColour);
}

void CNationList::InsertByFlagAndRank(CNation* pNation, const RankingMap& ranking) {
  if (!pNation) return;
  InsertByOwnershipAndRank(m_lstNations, pNation, ranking, true, HasFlag);
}

void CNationList::AssignNationColors(const RankingMap& ranking, bool bColourFirst,
                                     const std::set<int32_t>& setFree) {
  // Here a gathers the nations that may have a colour, in colour and rank order, and b takes those
  // pushed out. After b's nations have been turned White it is emptied and used again as the queue
  // of nations still to be given a colour.
  CNationList a;
  std::list<CNation*> b;
  for (CNation* p : m_lstNations) {
    if (!IsPlain(p)) continue;
    a.InsertByColorAndRank(p, ranking, bColourFirst);
    // With three free colours the fourth insertion pushes out whichever nation is then last,
    // perhaps the one just inserted. With no free colour they all land in b and a stays empty.
    if (a.GetCount() > static_cast<int>(setFree.size())) {
      b.push_back(a.m_lstNations.back());
      a.m_lstNations.pop_back();
    }
  }
  // The player's nation stays among the coloured ones.
  CNation* pPlayer = nullptr;
  // The player is looked up in the campaign's list, reached through the first non-special nation
  // that has a campaign. He may therefore be absent from this list, and then no branch below
  // changes anything.
  for (CNation* p : m_lstNations)
    if (IsPlain(p) && p->m_pCampaignData) {
      const CCampaignData* pCampaign = p->m_pCampaignData;
      pPlayer = pCampaign->m_nationList.GetNationByID(pCampaign->m_nPlayerNationID);
      break;
    }
  if (pPlayer && !a.IsEmpty()) {
    const bool bInA = std::find(a.m_lstNations.begin(), a.m_lstNations.end(), pPlayer) !=
                      a.m_lstNations.end();
    const bool bInB = std::find(b.begin(), b.end(), pPlayer) != b.end();
    if (a.m_lstNations.back() == pPlayer) {
      // The player is the weakest kept nation: he keeps his place.
    } else if (bInA && pPlayer->m_nColourID == NATION_COLOUR_WHITE) {
      // The last kept nation hands its colour to the player and joins those turned White.
      CNation* w = a.m_lstNations.back();
      a.m_lstNations.pop_back();
      pPlayer->m_nColourID = w->m_nColourID;
      b.push_back(w);
    } else if (bInB) {
      CNation* w = a.m_lstNations.back();
      a.m_lstNations.pop_back();
      pPlayer->m_nColourID = w->m_nColourID;
      b.push_back(w);
      // He has to leave b before the loop that turns its nations White, which would wipe the
      // colour he has just taken over. As w has left a, adding him keeps a within the number of
      // free colours.
      b.remove(pPlayer);
      a.Add(pPlayer);
    }
  }
  for (CNation* p : b) p->m_nColourID = NATION_COLOUR_WHITE;
  b.clear();

  // White counts as used from the start, so it is not handed out even if the free set holds it or
  // a nation prefers it.
  std::set<int32_t> used{NATION_COLOUR_WHITE};
  for (CNation* x : a.m_lstNations) {
    // The first holder of a colour in a's order keeps it and is done. The others queue in b, those
    // whose preferred colour is in the free set at the front. Pushing to the front reverses them,
    // so the last of these chooses first.
    if (HasOwnColour(x) && !used.count(x->m_nColourID)) {
      used.insert(x->m_nColourID);
    } else if (setFree.count(x->m_nPreferredColour)) {
      b.push_front(x);
    } else {
      b.push_back(x);
    }
  }
  for (CNation* x : b) {
    // Only queued nations get this test, not those that kept their colour above. A computer nation
    // of strength 9999 with two castles stays White; with three castles it goes on to the choices
    // below.
    if (x->IsAIControlled() && x->GetStrength() < 10000 && x->m_castleList.GetCount() < 3) {
      x->m_nColourID = NATION_COLOUR_WHITE;
      continue;
    }
    if (setFree.count(x->m_nPreferredColour) && !used.count(x->m_nPreferredColour)) {
      x->m_nColourID = x->m_nPreferredColour;
      used.insert(x->m_nPreferredColour);
      continue;
    }
    // A colour an earlier nation holds is given up too: two nations never share one.
    if (HasOwnColour(x) && !used.count(x->m_nColourID)) {
      used.insert(x->m_nColourID);
      continue;
    }
    // The duplicate colour is cleared before the search, so the nation ends up White if no free
    // colour is left.
    if (HasOwnColour(x)) x->m_nColourID = NATION_COLOUR_WHITE;
    // A std::set is walked in ascending order, so the lowest unused colour is taken.
    for (int32_t c : setFree)
      if (!used.count(c)) {
        x->m_nColourID = c;
        used.insert(c);
        break;
      }
  }
}

int32_t CNationList::PickNationFlag(const CNation* pNation, const std::set<int32_t>& setTaken) {
  // A nation's own or fallback flag need not lie in the random range below, but it is refused once
  // taken. A null nation goes straight to the random choice.
  if (pNation && HasFlag(pNation) && !setTaken.count(pNation->m_nFlagID)) return pNation->m_nFlagID;
  if (pNation && pNation->m_nFallbackFlagID != -1 && pNation->m_nFallbackFlagID != kNoFlag &&
      !setTaken.count(pNation->m_nFallbackFlagID))
    return pNation->m_nFallbackFlagID;
  const EGameVariant variant = GAME_GetVariant();
  const bool bHighRange = variant == EGameVariant::Pemra || variant == EGameVariant::Brask ||
                          variant == EGameVariant::Ozul;
  const int32_t nFirst = bHighRange ? 42 : 24;
  const int32_t nLast = bHighRange ? 62 : 60;
  CIntList free;
  for (int32_t n = nFirst; n <= nLast; ++n)
    if (!setTaken.count(n)) free.AddTail(n);
  return free.IsEmpty() ? kNoFlag : free.GetRandom();
}

void CNationList::AssignNationFlags(const RankingMap& ranking) {
  CNationList work;
  // Flag holders are served first, so a random pick for a nation without a flag cannot take one
  // whose holder is still waiting.
  for (CNation* p : m_lstNations)
    if (IsPlain(p)) work.InsertByFlagAndRank(p, ranking);
  std::set<int32_t> taken;
  for (CNation* p : work.m_lstNations) {
    // Each flag is marked as taken before the next nation is served. Of two nations holding flag
    // 30, the higher ranked keeps it and the other gets its fallback or a random flag.
    p->m_nFlagID = PickNationFlag(p, taken);
    taken.insert(p->m_nFlagID);
  }
}

void CNationList::GetMuchWeakerNationsWithin(CNationList& listOut, const CNation* pG, int nMask,
                                             int nLimit) const {
  if (!pG) return;
  // Special nations are not filtered out here, unlike in the relationship filters above.
  for (CNation* p : m_lstNations)
    if (p && (pG->GetRelationshipFlag(p) & nMask) && pG->IsMuchStrongerThanAndNear(p, nLimit))
      listOut.Add(p);
}

void CNationList::GetMuchStrongerNationsWithin(CNationList& listOut, const CNation* pG,
                                               int nMask, int nLimit) const {
  if (!pG) return;
  for (CNation* p : m_lstNations)
    if (p && (pG->GetRelationshipFlag(p) & nMask) && pG->IsMuchWeakerThanAndNear(p, nLimit))
      listOut.Add(p);
}
