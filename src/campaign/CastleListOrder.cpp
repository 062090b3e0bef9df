// The castle list's orderings: each key has an insert that puts one castle at its place
// (behind the castles of equal key) and a sort that rebuilds the list with it, so every sort is
// stable.
#include <functional>
#include <string>

#include "campaign/CastleList.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Ascending: in front of the first element whose key is strictly greater; descending: strictly
// smaller; else at the end. With bSkipSelf an element holding the castle itself is passed over.
template <class Key>
void InsertOrdered(std::list<CCastle*>& lst, CCastle* pCastle, Key key, bool bAscending, bool bSkipSelf) {
  // A null castle is ignored and the list stays as it was, so the inserts built on this helper
  // need no check of their own.
  if (!pCastle) return;
  // The new castle's key is taken once, but the elements' keys are worked out again on each
  // search. A full sort of n castles can therefore evaluate about n * (n - 1) / 2 element keys,
  // which matters for keys that walk other lists, such as GeneralCount.
  const auto k = key(pCastle);
  auto it = lst.begin();
  for (; it != lst.end(); ++it) {
    // Null entries must be passed over before key() runs, because the key functions dereference
    // the castle. Passing over the castle itself does not change the place found: its key equals k
    // and could not stop the strict comparison below. It only saves working that key out.
    if (!*it || (bSkipSelf && *it == pCastle)) continue;
    const auto e = key(*it);
    // The search relies on the list being ordered already by the same key and direction, since it
    // stops at the first element that qualifies. Ascending, a 5 put into 3, 5, 5, 8 stops at the
    // 8; descending, a 5 put into 8, 5, 5, 3 stops at the 3. A non-strict comparison would stop at
    // the first 5 and reverse castles of equal key.
    if (bAscending ? k < e : e < k) break;
  }
  // If the loop ran out, the iterator is end() and the castle is appended, which also covers the
  // empty list. An earlier entry of the same castle is not removed, so inserting a castle that is
  // already listed makes it appear twice.
  lst.insert(it, pCastle);
}

// Empties the list and inserts its castles again in their order (without the special ones when
// asked).
void Resort(CCastleList& list, bool bNonSpecialOnly, const std::function<void(CCastle*)>& insert) {
  // The castles are copied first because insert() writes into the very list being sorted; the copy
  // holds the pointers while that list is emptied and refilled.
  std::list<CCastle*> lstOld;
  // What is not copied here is gone from the list afterwards: null entries in each sort, and
  // special castles too when bNonSpecialOnly is set. They are not moved to the end.
  for (CCastle* c : list.m_lstCastles)
    if (c && !(bNonSpecialOnly && c->IsSpecialCastle())) lstOld.push_back(c);
  list.m_lstCastles.clear();
  // Inserting in the old order is what makes the sort stable: a later castle of equal key lands
  // behind the earlier one. The insert passed in has to add to this same list, or the list stays
  // empty.
  for (CCastle* c : lstOld) insert(c);
}

// Names compare byte by byte as unsigned characters.
std::string NameKey(const CCastle* c) { return c->m_strName.GetString(); }

// Counts the generals in reserve plus the persons of each army listed at the castle. With 3 in
// reserve and armies of 2 and 4 persons the key is 9. Null army entries add nothing.
int GeneralCount(const CCastle* c) {
  int n = c->m_listReserveGenerals.GetCount();
  for (const CWorldArmy* a : c->m_listArmies.m_lstArmies)
    if (a) n += a->m_listPersons.GetCount();
  return n;
}

// The production of a kind: the produced amounts where the castles build, else the stored rate.
double ProductionKey(const CCastle* c, int nKind) {
  // The variant is read at each key evaluation, so it must not change during a sort; otherwise
  // produced amounts would be compared with stored rates.
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Brask || v == EGameVariant::Pemra || v == EGameVariant::Ozul)
    return static_cast<double>(c->GetBaseProduction(nKind)) + c->GetProduction(nKind) + c->GetFacilityBonus(nKind);
  const CCastleResource& r = c->m_resource;
  // Callers pass 0 heavy infantry, 1 light infantry, 2 cavalry, 3 archers, 4 riflemen and 5
  // supplies. Supplies are the default branch, so any other number would also be ordered by
  // supplies. The rates stay doubles, so 2.4 and 2.6 count as different keys.
  switch (nKind) {
    case 0: return r.m_dHeavyInfantryRate;
    case 1: return r.m_dLightInfantryRate;
    case 2: return r.m_dCavalryRate;
    case 3: return r.m_dArchersRate;
    case 4: return r.m_dRiflemenRate;
    default: return r.m_dSuppliesRate;
  }
}

// The governor, or the nation's ruler for a capital.
CPerson* GovernorOrRuler(const CCastle* c) {
  // At a capital the ruler stands in even if m_pGovernor is set. The nation is dereferenced
  // unchecked, so this relies on a capital having a nation. The result can be null in both
  // branches, and callers must test it.
  if (c->IsCapital()) return c->m_pNation->GetRuler(false);
  return c->m_pGovernor;
}

// The person must not be null. A missing display name becomes the empty string, which sorts in
// front of every other name ascending and behind them descending. Names compare by UTF-16 code
// unit, not by the rules of a language.
std::u16string PersonName(CPerson* p) {
  const char16_t* psz = p->GetShortDisplayName();
  return psz ? std::u16string(psz) : std::u16string();
}

// The selector keys of InsertByKey: 0 public order, 4 influence, 5 supply value, 6 defence
// strength, 8 combined strength.
bool HasSelectorKey(int nSelector) {
  // This list and the cases of SelectorKey have to change together. A selector added only here
  // would be ordered by combined strength through the default branch; one added only there would
  // not be reached from InsertByKey.
  return nSelector == 0 || nSelector == 4 || nSelector == 5 || nSelector == 6 || nSelector == 8;
}

// The default branch stands for selector 8, because InsertByKey lets only the selectors of
// HasSelectorKey through.
int SelectorKey(const CCastle* c, int nSelector) {
  switch (nSelector) {
    case 0: return c->m_nPublicOrder;
    case 4: return c->GetInfluence();
    case 5: return c->GetSupplyValue();
    case 6: return c->GetDefenceStrength();
    default: return c->GetCombinedStrength();
  }
}
}  // namespace

// Has its own search instead of using InsertOrdered because a castle may have no person and so no
// name to compare. The list must already be in the same direction.
void CCastleList::InsertByGovernorName(CCastle* pCastle, bool bAscending) {
  if (!pCastle) return;
  CPerson* pPerson = GovernorOrRuler(pCastle);
  if (!pPerson) {
    // Appending keeps castles without a person at the end of an ascending list, which the break on
    // such castles in the loop below depends on.
    m_lstCastles.push_back(pCastle);
    return;
  }
  const std::u16string name = PersonName(pPerson);
  auto it = m_lstCastles.begin();
  for (; it != m_lstCastles.end(); ++it) {
    if (!*it || *it == pCastle) continue;
    CPerson* pOther = GovernorOrRuler(*it);
    // Ascending: castles without a person stay last. Descending passes them over.
    if (!pOther) {
      // Ascending, the first castle without a person ends the search, so a named castle goes in
      // front of that group: "Li", "Wu", none takes "Zhao" between "Wu" and none. Descending, such
      // castles can end up between named ones: a list "Li", none takes "An" at its end.
      if (bAscending) break;
      continue;
    }
    const std::u16string other = PersonName(pOther);
    if (bAscending ? name < other : other < name) break;
  }
  m_lstCastles.insert(it, pCastle);
}

// Puts the largest value first: a castle of 60 goes between 70 and 50, a second 50 behind the
// first.
void CCastleList::InsertByKey(CCastle* pCastle, int nSelector) {
  if (!pCastle) return;
  // An unknown selector appends the castle, so SortByKey with such a selector keeps the order and
  // merely drops null entries.
  if (!HasSelectorKey(nSelector)) {
    m_lstCastles.push_back(pCastle);
    return;
  }
  InsertOrdered(m_lstCastles, pCastle, [nSelector](const CCastle* c) { return SelectorKey(c, nSelector); }, false, false);
}

void CCastleList::SortByKey(int nSelector) {
  Resort(*this, false, [this, nSelector](CCastle* c) { InsertByKey(c, nSelector); });
}

void CCastleList::GetFirstCastlesSorted(int nSelector, CCastleList& dest, int n) const {
  CopyNonSpecialTo(dest);
  dest.SortByKey(nSelector);
  int i = 0;
  for (CCastle* c : m_lstCastles)
    if (i++ >= n) dest.Remove(c);
}

// Accepts a special castle like any other; leaving those out is done by the sort, not by the
// insert.
void CCastleList::InsertByNameDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return NameKey(c); }, false, false);
}
// Special castles leave the list for good here, as in SortByNameAscending. Sort a copy if they are
// still needed.
void CCastleList::SortByNameDescending() {
  Resort(*this, true, [this](CCastle* c) { InsertByNameDescending(c); });
}

void CCastleList::InsertByNameAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return NameKey(c); }, true, false);
}
void CCastleList::SortByNameAscending() {
  Resort(*this, true, [this](CCastle* c) { InsertByNameAscending(c); });
}

void CCastleList::InsertByReligionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_nPhilosophy; }, true, false);
}
void CCastleList::SortByReligionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByReligionAscending(c); });
}

// The flag word is compared as one number, so a higher bit outweighs all lower ones together: 0x4
// sorts behind 0x3.
void CCastleList::InsertByFlagsAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_dwFlags; }, true, false);
}
void CCastleList::SortByFlagsAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByFlagsAscending(c); });
}

void CCastleList::InsertByFlagsDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_dwFlags; }, false, false);
}
void CCastleList::SortByFlagsDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByFlagsDescending(c); });
}

// Both directions share InsertByGovernorName, so a change to the handling of castles without a
// person must suit both.
void CCastleList::InsertByGovernorNameDescending(CCastle* pCastle) { InsertByGovernorName(pCastle, false); }
void CCastleList::SortByGovernorNameDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByGovernorNameDescending(c); });
}

void CCastleList::InsertByGovernorNameAscending(CCastle* pCastle) { InsertByGovernorName(pCastle, true); }
void CCastleList::SortByGovernorNameAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByGovernorNameAscending(c); });
}

// Sorting by this key reads the armies of each castle compared, so the armies' person lists must
// not change while the sort runs.
void CCastleList::InsertByGeneralCountAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, GeneralCount, true, true);
}
void CCastleList::SortByGeneralCountAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByGeneralCountAscending(c); });
}

void CCastleList::InsertByGeneralCountDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, GeneralCount, false, true);
}
// Not simply the ascending order reversed, because ties keep their old order both ways: A with 5,
// B with 5 and C with 9 give A, B, C ascending and C, A, B descending.
void CCastleList::SortByGeneralCountDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByGeneralCountDescending(c); });
}

// The kind, here 5, must be the same in the ascending and the descending insert, since each lambda
// names it separately. This ranks what a castle produces, while InsertBySuppliesAscending ranks
// the stock it holds.
void CCastleList::InsertBySuppliesProductionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 5); }, true, false);
}
void CCastleList::SortBySuppliesProductionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertBySuppliesProductionAscending(c); });
}

void CCastleList::InsertBySuppliesProductionDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 5); }, false, false);
}
void CCastleList::SortBySuppliesProductionDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertBySuppliesProductionDescending(c); });
}

void CCastleList::InsertByHeavyInfantryProductionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 0); }, true, false);
}
void CCastleList::SortByHeavyInfantryProductionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByHeavyInfantryProductionAscending(c); });
}

void CCastleList::InsertByHeavyInfantryProductionDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 0); }, false, false);
}
void CCastleList::SortByHeavyInfantryProductionDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByHeavyInfantryProductionDescending(c); });
}

void CCastleList::InsertByLightInfantryProductionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 1); }, true, false);
}
void CCastleList::SortByLightInfantryProductionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByLightInfantryProductionAscending(c); });
}

void CCastleList::InsertByLightInfantryProductionDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 1); }, false, false);
}
void CCastleList::SortByLightInfantryProductionDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByLightInfantryProductionDescending(c); });
}

// Archers are kind 3 and cavalry, further down, kind 2; the kinds do not follow the order of the
// methods.
void CCastleList::InsertByArchersProductionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 3); }, true, false);
}
void CCastleList::SortByArchersProductionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByArchersProductionAscending(c); });
}

void CCastleList::InsertByArchersProductionDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 3); }, false, false);
}
void CCastleList::SortByArchersProductionDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByArchersProductionDescending(c); });
}

void CCastleList::InsertByCavalryProductionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 2); }, true, false);
}
void CCastleList::SortByCavalryProductionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByCavalryProductionAscending(c); });
}

void CCastleList::InsertByCavalryProductionDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 2); }, false, false);
}
void CCastleList::SortByCavalryProductionDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByCavalryProductionDescending(c); });
}

void CCastleList::InsertByRiflemenProductionAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 4); }, true, false);
}
void CCastleList::SortByRiflemenProductionAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByRiflemenProductionAscending(c); });
}

void CCastleList::InsertByRiflemenProductionDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return ProductionKey(c, 4); }, false, false);
}
void CCastleList::SortByRiflemenProductionDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByRiflemenProductionDescending(c); });
}

// From here the keys are the stocks held in m_resource. They do not depend on the game variant as
// the production keys do.
void CCastleList::InsertBySuppliesAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nSupplies; }, true, false);
}
void CCastleList::SortBySuppliesAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertBySuppliesAscending(c); });
}

void CCastleList::InsertBySuppliesDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nSupplies; }, false, false);
}
void CCastleList::SortBySuppliesDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertBySuppliesDescending(c); });
}

void CCastleList::InsertByHeavyInfantryAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nHeavyInfantry; }, true, false);
}
void CCastleList::SortByHeavyInfantryAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByHeavyInfantryAscending(c); });
}

void CCastleList::InsertByHeavyInfantryDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nHeavyInfantry; }, false, false);
}
void CCastleList::SortByHeavyInfantryDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByHeavyInfantryDescending(c); });
}

void CCastleList::InsertByLightInfantryAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nLightInfantry; }, true, false);
}
void CCastleList::SortByLightInfantryAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByLightInfantryAscending(c); });
}

void CCastleList::InsertByLightInfantryDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nLightInfantry; }, false, false);
}
void CCastleList::SortByLightInfantryDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByLightInfantryDescending(c); });
}

void CCastleList::InsertByArchersAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nArchers; }, true, false);
}
void CCastleList::SortByArchersAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByArchersAscending(c); });
}

void CCastleList::InsertByArchersDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nArchers; }, false, false);
}
void CCastleList::SortByArchersDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByArchersDescending(c); });
}

void CCastleList::InsertByCavalryAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nCavalry; }, true, false);
}
void CCastleList::SortByCavalryAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByCavalryAscending(c); });
}

void CCastleList::InsertByCavalryDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nCavalry; }, false, false);
}
void CCastleList::SortByCavalryDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByCavalryDescending(c); });
}

void CCastleList::InsertByRiflemenAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nRiflemen; }, true, false);
}
void CCastleList::SortByRiflemenAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByRiflemenAscending(c); });
}

void CCastleList::InsertByRiflemenDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nRiflemen; }, false, false);
}
void CCastleList::SortByRiflemenDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByRiflemenDescending(c); });
}

// The two arguments are the facility type and the minimum progress, as in
// CCastleList::CountBuiltFacilities. Both directions must pass the same pair to rank by the same
// count.
void CCastleList::InsertByBuiltFacilitiesAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->CountBuiltFacilities(-1, 100); }, true, false);
}
void CCastleList::SortByBuiltFacilitiesAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByBuiltFacilitiesAscending(c); });
}

void CCastleList::InsertByBuiltFacilitiesDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->CountBuiltFacilities(-1, 100); }, false, false);
}
void CCastleList::SortByBuiltFacilitiesDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByBuiltFacilitiesDescending(c); });
}

// The key is worked out by the castle at each comparison, not read from a field. The ascending
// insert passes the same flag, so both directions rank the same figure.
void CCastleList::InsertByTotalTroopsDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->GetTotalTroops(false); }, false, false);
}
void CCastleList::SortByTotalTroopsDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByTotalTroopsDescending(c); });
}

void CCastleList::InsertByTotalTroopsAscending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->GetTotalTroops(false); }, true, false);
}
void CCastleList::SortByTotalTroopsAscending() {
  Resort(*this, false, [this](CCastle* c) { InsertByTotalTroopsAscending(c); });
}

void CCastleList::InsertByPopulationDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_resource.m_nPopulation; }, false, false);
}
void CCastleList::SortByPopulationDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByPopulationDescending(c); });
}

// As long as castle IDs are unique there are no ties, so the result does not depend on the order
// the list had before.
void CCastleList::InsertByIDDescending(CCastle* pCastle) {
  InsertOrdered(m_lstCastles, pCastle, [](const CCastle* c) { return c->m_nID; }, false, false);
}
void CCastleList::SortByIDDescending() {
  Resort(*this, false, [this](CCastle* c) { InsertByIDDescending(c); });
}

