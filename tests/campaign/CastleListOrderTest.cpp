// The castle list's orderings: every key in both directions, stable for equal keys, the name
// sorts dropping special castles, the governor names, the key selector and the first-n sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/CastleList.h"
#include "campaign/Castle.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

using IdVector = std::vector<int32_t>;

// Each test builds castles through Add, sets the one value a sort looks at, runs the sort on
// m_list and compares the resulting order of ids. A castle is held twice: by the small campaign,
// where FindByID still finds it, and by m_list, the list under test, so a sort that drops a castle
// from m_list does not lose it.
class CastleListOrderTest : public ::testing::Test {
 protected:
  CastleListOrderTest() { m_nation = m_small.AddNation(1); }
  CCastle* Add(int32_t nID) {
    CCastle* c = m_small.AddCastle(nID, m_nation);
    c->m_pCampaignData = &m_small.m_campaign;
    m_list.Add(c);
    return c;
  }
  // Gives the current order of m_list only; lists filled by a call are read out by hand in the
  // tests.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> v;
    for (const CCastle* c : m_list.m_lstCastles) v.push_back(c->m_nID);
    return v;
  }

  // Declared first, so it is constructed before the campaign and the list and destroyed after
  // both.
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastleList m_list;
};

// Every plain key in both directions, over castles 1, 2, 3 whose keys are 5, 3, 5.
TEST_F(CastleListOrderTest, EveryKeyInBothDirectionsIsStable) {
  CCastle* a = Add(1);
  CCastle* b = Add(2);
  CCastle* c = Add(3);
  // One row of the table: set writes the key into a castle, and the two member pointers name its
  // sorts. A null pointer means that the row tests no sort in that direction, and the loop skips
  // it.
  struct SCase {
    const char* pszName;
    void (*set)(CCastle*, int);
    void (CCastleList::*ascending)();
    void (CCastleList::*descending)();
  };
  // The flags row maps 5 to a value with the top bit set, so castle 2 with 3 comes first in
  // ascending order only if flags compare as unsigned. The rate rows give 0.5 and 0.3: a
  // comparison cut to whole numbers would find them equal and leave 1, 2, 3.
  const SCase kCases[] = {
      {"riflemen", [](CCastle* x, int v) { x->m_resource.m_nRiflemen = v; }, &CCastleList::SortByRiflemenAscending,
       &CCastleList::SortByRiflemenDescending},
      {"archers", [](CCastle* x, int v) { x->m_resource.m_nArchers = v; }, &CCastleList::SortByArchersAscending,
       &CCastleList::SortByArchersDescending},
      {"cavalry", [](CCastle* x, int v) { x->m_resource.m_nCavalry = v; }, &CCastleList::SortByCavalryAscending,
       &CCastleList::SortByCavalryDescending},
      {"heavy", [](CCastle* x, int v) { x->m_resource.m_nHeavyInfantry = v; },
       &CCastleList::SortByHeavyInfantryAscending, &CCastleList::SortByHeavyInfantryDescending},
      {"light", [](CCastle* x, int v) { x->m_resource.m_nLightInfantry = v; },
       &CCastleList::SortByLightInfantryAscending, &CCastleList::SortByLightInfantryDescending},
      {"supplies", [](CCastle* x, int v) { x->m_resource.m_nSupplies = v; }, &CCastleList::SortBySuppliesAscending,
       &CCastleList::SortBySuppliesDescending},
      {"flags", [](CCastle* x, int v) { x->m_dwFlags = v == 5 ? 0x80000000u : 3u; },
       &CCastleList::SortByFlagsAscending, &CCastleList::SortByFlagsDescending},
      {"religion", [](CCastle* x, int v) { x->m_nPhilosophy = v; }, &CCastleList::SortByReligionAscending, nullptr},
      {"population", [](CCastle* x, int v) { x->m_resource.m_nPopulation = v; }, nullptr,
       &CCastleList::SortByPopulationDescending},
      {"total troops", [](CCastle* x, int v) { x->m_resource.m_nLightInfantry = v; },
       &CCastleList::SortByTotalTroopsAscending, &CCastleList::SortByTotalTroopsDescending},
      {"supply rate", [](CCastle* x, int v) { x->m_resource.m_dSuppliesRate = v * 0.1; },
       &CCastleList::SortBySuppliesProductionAscending, &CCastleList::SortBySuppliesProductionDescending},
      {"riflemen rate", [](CCastle* x, int v) { x->m_resource.m_dRiflemenRate = v * 0.1; },
       &CCastleList::SortByRiflemenProductionAscending, &CCastleList::SortByRiflemenProductionDescending},
      {"cavalry rate", [](CCastle* x, int v) { x->m_resource.m_dCavalryRate = v * 0.1; },
       &CCastleList::SortByCavalryProductionAscending, &CCastleList::SortByCavalryProductionDescending},
      {"archers rate", [](CCastle* x, int v) { x->m_resource.m_dArchersRate = v * 0.1; },
       &CCastleList::SortByArchersProductionAscending, &CCastleList::SortByArchersProductionDescending},
      {"light rate", [](CCastle* x, int v) { x->m_resource.m_dLightInfantryRate = v * 0.1; },
       &CCastleList::SortByLightInfantryProductionAscending, &CCastleList::SortByLightInfantryProductionDescending},
      {"heavy rate", [](CCastle* x, int v) { x->m_resource.m_dHeavyInfantryRate = v * 0.1; },
       &CCastleList::SortByHeavyInfantryProductionAscending, &CCastleList::SortByHeavyInfantryProductionDescending},
  };
  for (const SCase& k : kCases) {
    // The rows share the same three castles, so what the previous row wrote is reset and only the
    // key under test tells them apart.
    for (CCastle* x : {a, b, c}) {
      x->m_resource = CCastleResource();
      x->m_dwFlags = 0;
      x->m_nPhilosophy = 0;
    }
    k.set(a, 5);
    k.set(b, 3);
    k.set(c, 5);
    if (k.ascending) {
      // Refilling restores the order 1, 2, 3, without which stability could not be judged after an
      // earlier sort. The argument false keeps the castles themselves, which are added again at
      // once.
      m_list.Clear(false);
      for (CCastle* x : {a, b, c}) m_list.Add(x);
      (m_list.*k.ascending)();
      EXPECT_EQ(Ids(), (IdVector{2, 1, 3})) << k.pszName;
    }
    if (k.descending) {
      m_list.Clear(false);
      for (CCastle* x : {a, b, c}) m_list.Add(x);
      (m_list.*k.descending)();
      // Descending is not the ascending result reversed: castles 1 and 3 tie at 5 and keep their
      // order, where a reversal would give 3, 1, 2.
      EXPECT_EQ(Ids(), (IdVector{1, 3, 2})) << k.pszName;
    }
  }
}

TEST_F(CastleListOrderTest, ProductionWhereCastlesBuildCountsTheProducedAmounts) {
  SetVariantFlag(EGameVariant::Pemra);
  CCastle* a = Add(1);
  CCastle* b = Add(2);
  a->m_resource.m_nPopulation = 100;
  b->m_resource.m_nPopulation = 100;
  a->m_resource.m_dSuppliesRate = 1.0;  // 100
  b->m_resource.m_dSuppliesRate = 0.5;  // 50, plus a governor's production
  CPerson* g = m_small.AddPerson(100, b, PERSON_JOB_GOVERNOR);
  g->m_nPoliticalSkill = 80;  // x 2
  b->m_pGovernor = g;
  // Without the governor castle 1 would lead by 100 to 50, and by rate alone by 1.0 to 0.5. Castle
  // 2 comes first only if his share is counted and exceeds 50.
  m_list.SortBySuppliesProductionDescending();
  EXPECT_EQ(Ids(), (IdVector{2, 1}));
  m_list.SortBySuppliesProductionAscending();
  EXPECT_EQ(Ids(), (IdVector{1, 2}));
}

TEST_F(CastleListOrderTest, NamesDropSpecialCastlesAndCompareBytes) {
  SetVariantFlag(EGameVariant::Pemra);
  Add(1)->m_strName = "Zeta";
  Add(28)->m_strName = "Mid";  // Pemra's special castle
  Add(3)->m_strName = "alpha";
  Add(4)->m_strName = "Beta";
  m_list.SortByReligionAscending();  // every other sort keeps the special castle
  // The castles have equal religion, so the stable sort leaves them as they were added, castle 28
  // included.
  EXPECT_EQ(Ids(), (IdVector{1, 28, 3, 4}));
  m_list.SortByNameAscending();
  // Capitals come before small letters in byte order, so Beta and Zeta precede alpha; ignoring
  // case would put alpha first.
  EXPECT_EQ(Ids(), (IdVector{4, 1, 3}));
  // The name sort took castle 28 out of m_list itself, so it is put back to show that the
  // descending sort drops it too.
  m_list.Add(m_small.m_campaign.m_castleList.FindByID(28));
  m_list.SortByNameDescending();
  EXPECT_EQ(Ids(), (IdVector{3, 1, 4}));
}

TEST_F(CastleListOrderTest, GovernorNamesAndGeneralCounts) {
  // Must be set before the governor helper runs, since IsCapital decides there between a ruler and
  // a governor.
  m_nation->m_nCapitalID = 4;
  CCastle* a = Add(1);
  CCastle* b = Add(2);
  CCastle* c = Add(3);
  CCastle* d = Add(4);
  auto governor = [this](CCastle* x, int32_t nID, const char16_t* pszName) {
    CPerson* p = m_small.AddPerson(nID, x, x->IsCapital() ? PERSON_JOB_RULER : PERSON_JOB_GOVERNOR);
    p->m_wstrDisplayName.Assign(pszName);  // the short name as the person keeps it
    // The capital's m_pGovernor stays unset, so castle 4 can only be sorted under Mori if the sort
    // looks up the ruler.
    if (!x->IsCapital()) x->m_pGovernor = p;
  };
  governor(a, 101, u"Oda");
  governor(c, 103, u"Asai");
  governor(d, 104, u"Mori");  // the capital's ruler
  // Castle 2 has nobody: last in ascending order.
  m_list.SortByGovernorNameAscending();
  EXPECT_EQ(Ids(), (IdVector{3, 4, 1, 2}));
  m_list.SortByGovernorNameDescending();
  // Castle 2 is last in this direction as well, so a castle without a governor never leads the
  // list.
  EXPECT_EQ(Ids(), (IdVector{1, 4, 3, 2}));

  // Reserve generals and army persons count, living or not.
  b->m_listReserveGenerals.AddTail(m_small.AddPerson(200, b));
  b->m_listReserveGenerals.AddTail(m_small.AddPerson(201, b));
  auto* pArmy = new CWorldArmy;
  m_small.m_campaign.m_worldArmyList.Add(pArmy);
  pArmy->m_listPersons.AddTail(m_small.AddPerson(202, c));
  c->m_listArmies.Add(pArmy);
  m_list.SortByGeneralCountDescending();
  // The counts are 2 for castle 2, 1 for castle 3 and 0 for castles 1 and 4, which keep their
  // order from the sort before. Governors are not counted: with Asai, castle 3 would tie with
  // castle 2 and stay ahead of it.
  EXPECT_EQ(Ids(), (IdVector{2, 3, 1, 4}));
  m_list.SortByGeneralCountAscending();
  EXPECT_EQ(Ids(), (IdVector{1, 4, 3, 2}));
  // Inserting a castle that is already held passes over itself.
  m_list.InsertByGeneralCountAscending(c);
  // Insertion does not look for duplicates: castle 3 with count 1 goes in before castle 2 with
  // count 2, and the list then holds it twice.
  EXPECT_EQ(Ids(), (IdVector{1, 4, 3, 3, 2}));
}

TEST_F(CastleListOrderTest, KeySelectorAndFirstCastles) {
  SetVariantFlag(EGameVariant::Pemra);
  Add(1)->m_nPublicOrder = 10;
  Add(28)->m_nPublicOrder = 99;  // special
  Add(3)->m_nPublicOrder = 30;
  Add(4)->m_nPublicOrder = 20;
  m_list.SortByKey(1);
  // Key 1 does not go by public order: the values 10, 99, 30, 20 would be rearranged in either
  // direction.
  EXPECT_EQ(Ids(), (IdVector{1, 28, 3, 4}));
  CCastleList first;
  m_list.GetFirstCastlesSorted(0, first, 3);
  IdVector v;
  for (const CCastle* c : first.m_lstCastles) v.push_back(c->m_nID);
  // The first three castles are taken in list order before sorting: 1, 28 and 3. The special
  // castle 28 is dropped, leaving 30 before 10; castle 4 is not considered although its 20 beats
  // castle 1.
  EXPECT_EQ(v, (IdVector{3, 1}));
  CCastleList all;
  // A number above the list's size takes the whole list, again without the special castle.
  m_list.GetFirstCastlesSorted(0, all, 10);
  v.clear();
  for (const CCastle* c : all.m_lstCastles) v.push_back(c->m_nID);
  EXPECT_EQ(v, (IdVector{3, 4, 1}));
  m_list.SortByKey(0);
  // Key 0 sorts by public order, highest first. Castle 28 is still here, so GetFirstCastlesSorted
  // dropped it from its result and not from the source list.
  EXPECT_EQ(Ids(), (IdVector{28, 3, 4, 1}));
  m_list.SortByIDDescending();
  EXPECT_EQ(Ids(), (IdVector{28, 4, 3, 1}));
  // Facilities built at 100 percent.
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CTerritory* t = m_small.m_campaign.CreateTerritory(-1);
  t->m_dwKindFlags = 2;
  t->m_nValueH = 100;
  c1->m_listFacilities.m_lstTerritories.push_back(t);
  // Castle 1 stands last after the sort by id, so finding it in front shows that the facility
  // moved it; the ascending sort then has to take it from the front to the back. The other castles
  // tie, so only the end position is checked.
  m_list.SortByBuiltFacilitiesDescending();
  EXPECT_EQ(Ids().front(), 1);
  m_list.SortByBuiltFacilitiesAscending();
  EXPECT_EQ(Ids().back(), 1);
}

}  // namespace
