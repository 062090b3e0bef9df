#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "nations/Job.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

std::vector<int32_t> Ids(const CPersonList& list) {
  std::vector<int32_t> v;
  for (const CPerson* p : list.m_lstPersons) v.push_back(p ? p->m_nID : 0);
  return v;
}

// The skills a person's troop value is weighed by, alike for every person of a test.
void SameSkills(CPerson& p) {
  p.m_nLeadership = 50;
  p.m_nCombatSkill = 50;
  CTable& t = p.m_tableSkills;
  t.m_nUnitSkill0 = t.m_nUnitSkill1 = t.m_nUnitSkill2 = t.m_nUnitSkill3 = t.m_nUnitSkill6 = 50;
}

using Sort = std::function<void(CPersonList&)>;
using Set = std::function<void(CPerson&, int)>;

struct KeyRow {
  const char* name;
  Set set;
  Sort ascending;   // null when the key has no ascending pair
  Sort descending;  // null when it has no descending pair
};

// Three persons with the keys 30, 20, 30 (and a null entry): ascending gives [B, A, C],
// descending [A, C, B]; sorting again changes nothing.
TEST(PersonListOrderTest, EveryKeyPairInBothDirections) {
  const std::vector<KeyRow> rows = {
      {"age", [](CPerson& p, int v) { p.m_nBirthYear = 1548 - v; },
       [](CPersonList& l) { l.SortByAgeAscending(); },
       [](CPersonList& l) { l.SortByAgeInYearDescending(PERSON_CURRENT_YEAR); }},
      {"loyalty", [](CPerson& p, int v) { p.m_nLoyalty = v; },
       [](CPersonList& l) { l.SortByLoyaltyAscending(); },
       [](CPersonList& l) { l.SortByLoyaltyDescending(); }},
      {"popularity", [](CPerson& p, int v) { p.m_nPopularity = v * 10; },
       [](CPersonList& l) { l.SortByPopularityAscending(); },
       [](CPersonList& l) { l.SortByPopularityDescending(); }},
      {"service", [](CPerson& p, int v) { p.m_dateJoined.m_nYear = 1548 - v; }, nullptr,
       [](CPersonList& l) { l.SortByYearsOfServiceDescending(); }},
      {"reputation", [](CPerson& p, int v) { p.m_nReputation = v; }, nullptr,
       [](CPersonList& l) { l.SortByReputationDescending(); }},
      {"combined merit", [](CPerson& p, int v) { p.m_nCommandRating = v; }, nullptr,
       [](CPersonList& l) { l.SortByCombinedMeritDescending(); }},
      {"troop count", [](CPerson& p, int v) { p.m_nTroopCount = v; }, nullptr,
       [](CPersonList& l) { l.SortByTroopCountDescending(); }},
      {"charisma", [](CPerson& p, int v) { p.m_nCharisma = v; },
       [](CPersonList& l) { l.SortByCharismaAscending(); }, nullptr},
      {"combat", [](CPerson& p, int v) { p.m_nCombatSkill = v; },
       [](CPersonList& l) { l.SortByCombatSkillAscending(true); },
       [](CPersonList& l) { l.SortByCombatSkillDescending(false); }},
      {"intelligence", [](CPerson& p, int v) { p.m_nIntelligence = v; },
       [](CPersonList& l) { l.SortByIntelligenceAscending(false); },
       [](CPersonList& l) { l.SortByIntelligenceDescending(true); }},
      {"political", [](CPerson& p, int v) { p.m_nPoliticalSkill = v; },
       [](CPersonList& l) { l.SortByPoliticalSkillAscending(); },
       [](CPersonList& l) { l.SortByPoliticalSkillDescending(); }},
      {"leadership", [](CPerson& p, int v) { p.m_nLeadership = static_cast<int8_t>(v); },
       [](CPersonList& l) { l.SortByLeadershipAscending(true); },
       [](CPersonList& l) { l.SortByLeadershipDescending(false); }},
      {"virtue", [](CPerson& p, int v) { p.m_nVirtue = v; },
       [](CPersonList& l) { l.SortByVirtueAscending(); },
       [](CPersonList& l) { l.SortByVirtueDescending(); }},
      {"merit", [](CPerson& p, int v) { p.m_reward.m_nMeritBonus = v; },
       [](CPersonList& l) { l.SortByMeritAscending(); },
       [](CPersonList& l) { l.SortByMeritDescending(); }},
      {"battles", [](CPerson& p, int v) { p.m_reward.m_nBattlesWon = v - 5; p.m_reward.m_nBattlesLost = 5; },
       [](CPersonList& l) { l.SortByBattleCountAscending(); },
       [](CPersonList& l) { l.SortByBattleCountDescending(); }},
      {"flags", [](CPerson& p, int v) { p.m_reward.m_nFlagsCut = v; },
       [](CPersonList& l) { l.SortByFlagsCapturedAscending(); },
       [](CPersonList& l) { l.SortByFlagsCapturedDescending(); }},
      {"heads", [](CPerson& p, int v) { p.m_reward.m_nCommandersKilled = v; },
       [](CPersonList& l) { l.SortByHeadsTakenAscending(); },
       [](CPersonList& l) { l.SortByHeadsTakenDescending(); }},
      {"background", [](CPerson& p, int v) { p.m_nBackground = v; },
       [](CPersonList& l) { l.SortByBackgroundAscending(); },
       [](CPersonList& l) { l.SortByBackgroundDescending(); }},
      {"general value", [](CPerson& p, int v) { p.m_nGeneralValue = v; },
       [](CPersonList& l) { l.SortByGeneralValueAscending(); },
       [](CPersonList& l) { l.SortByGeneralValueDescending(); }},
      {"rifleman limit", [](CPerson& p, int v) { p.m_nRiflemanLimit = v; }, nullptr,
       [](CPersonList& l) { l.SortByRiflemanLimitDescending(); }},
      {"title", [](CPerson& p, int v) { p.m_nTitle = v; },
       [](CPersonList& l) { l.SortByTitleAscending(); },
       [](CPersonList& l) { l.SortByTitleDescending(); }},
      {"id", [](CPerson& p, int v) { p.m_nID = v; }, [](CPersonList& l) { l.SortByIdAscending(); },
       [](CPersonList& l) { l.SortByIdDescending(); }},
      // Whole names from the person-name map below, alike for their first thirty letters.
      {"display name",
       [](CPerson& p, int v) { std::snprintf(p.m_szFullName, sizeof p.m_szFullName, "name%d", v); },
       [](CPersonList& l) { l.SortByDisplayName(false); }, [](CPersonList& l) { l.SortByDisplayName(true); }},
      // The troop value weighs the count by the person's skills, the same for all three.
      {"troop value of a type",
       [](CPerson& p, int v) {
         SameSkills(p);
         p.m_nTroopType = 1;
         p.m_nTroopCount = v;
       },
       nullptr, [](CPersonList& l) { l.SortByTroopValueDescending(1); }},
      {"cavalry",
       [](CPerson& p, int v) {
         p.m_nTroopType = 2;
         p.m_nTroopCount = v;
       },
       nullptr, [](CPersonList& l) { l.SortByCavalryTroopsDescending(); }},
      // The palace title's grants: of each pair of titles the first grants more of its column
      // and no more of the others, so that a pair keyed on another column (or on the title code)
      // gives another order.
      {"divisions by title", [](CPerson& p, int v) { p.m_nTitle = v == 30 ? 27 : 23; },
       [](CPersonList& l) { l.SortByMaxDivisionsAscending(); },
       [](CPersonList& l) { l.SortByMaxDivisionsDescending(); }},
      {"political bonus by title", [](CPerson& p, int v) { p.m_nTitle = v == 30 ? 23 : 22; },
       [](CPersonList& l) { l.SortByPoliticalSkillBonusAscending(); },
       [](CPersonList& l) { l.SortByPoliticalSkillBonusDescending(); }},
      {"leadership bonus by title", [](CPerson& p, int v) { p.m_nTitle = v == 30 ? 9 : 6; },
       [](CPersonList& l) { l.SortByLeadershipBonusAscending(); },
       [](CPersonList& l) { l.SortByLeadershipBonusDescending(); }},
      {"popularity bonus by title", [](CPerson& p, int v) { p.m_nTitle = v == 30 ? 29 : 30; },
       [](CPersonList& l) { l.SortByPopularityBonusAscending(); },
       [](CPersonList& l) { l.SortByPopularityBonusDescending(); }},
  };
  for (int nType = 0; nType <= 4; ++nType) {
    // The unit-skill pairs, keyed by their unit type.
    Set set = [](CPerson& p, int v) {
      CTable& t = p.m_tableSkills;
      t.m_nUnitSkill0 = t.m_nUnitSkill1 = t.m_nUnitSkill2 = t.m_nUnitSkill3 = t.m_nUnitSkill6 =
          static_cast<int8_t>(v);
    };
    Sort asc[] = {[](CPersonList& l) { l.SortByLightInfantrySkillAscending(false); },
                  [](CPersonList& l) { l.SortByHeavyInfantrySkillAscending(false); },
                  [](CPersonList& l) { l.SortByCavalrySkillAscending(true); },
                  [](CPersonList& l) { l.SortByRiflemanSkillAscending(false); },
                  [](CPersonList& l) { l.SortByArcherSkillAscending(true); }};
    Sort desc[] = {[](CPersonList& l) { l.SortByLightInfantrySkillDescending(false); },
                   [](CPersonList& l) { l.SortByHeavyInfantrySkillDescending(true); },
                   [](CPersonList& l) { l.SortByCavalrySkillDescending(false); },
                   [](CPersonList& l) { l.SortByRiflemanSkillDescending(true); },
                   [](CPersonList& l) { l.SortByArcherSkillDescending(false); }};
    const_cast<std::vector<KeyRow>&>(rows).push_back({"unit skill", set, asc[nType], desc[nType]});
  }

  CLocalTextManager texts(4);
  CStrToIntMap personNames;
  texts.SetPersonNameMap(&personNames);
  texts.GetTextBlock(1)->SetText(u"Wolfram of the Long Valley, the Elder");
  texts.GetTextBlock(2)->SetText(u"Wolfram of the Long Valley, the Younger");
  personNames.SetAt("name20", 1);
  personNames.SetAt("name30", 2);
  ScopedValue<CLocalTextManager*> textsInUse(g_pLocalTextManager, &texts);

  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.name);
    SmallCampaign c;
    CPerson* a = c.AddPerson(1, nullptr);
    CPerson* b = c.AddPerson(2, nullptr);
    CPerson* d = c.AddPerson(3, nullptr);
    row.set(*a, 30);
    row.set(*b, 20);
    row.set(*d, 30);
    CPersonList list;
    for (CPerson* p : {a, static_cast<CPerson*>(nullptr), b, d}) list.m_lstPersons.push_back(p);
    // Compared by person: a row may key on the ids themselves.
    const auto order = [&list] { return std::vector<CPerson*>(list.m_lstPersons.begin(), list.m_lstPersons.end()); };
    if (row.ascending) {
      row.ascending(list);
      EXPECT_EQ(order(), (std::vector<CPerson*>{b, a, d}));
      row.ascending(list);
      EXPECT_EQ(order(), (std::vector<CPerson*>{b, a, d}));
    }
    if (row.descending) {
      list.m_lstPersons = {a, nullptr, b, d};
      row.descending(list);
      EXPECT_EQ(order(), (std::vector<CPerson*>{a, d, b}));
    }
  }
}

// The title pairs above read the palace titles' grants: the titles they use differ as they say.
TEST(PersonListOrderTest, TheTitlePairsUseTitlesThatDifferInTheirOwnColumnOnly) {
  CPerson hi, lo;
  const auto grants = [](const CPerson& p) {
    return std::vector<int>{p.GetMaxDivisionsByTitle(), p.GetPoliticalSkillBonusByTitle(),
                            p.GetLeadershipBonusByTitle(), p.GetPopularityBonusByTitle()};
  };
  const int pairs[4][2] = {{27, 23}, {23, 22}, {9, 6}, {29, 30}};
  for (int nColumn = 0; nColumn < 4; ++nColumn) {
    SCOPED_TRACE(nColumn);
    hi.m_nTitle = pairs[nColumn][0];
    lo.m_nTitle = pairs[nColumn][1];
    const std::vector<int> h = grants(hi), l = grants(lo);
    for (int i = 0; i < 4; ++i) {
      if (i == nColumn) EXPECT_GT(h[i], l[i]);
      else EXPECT_LE(h[i], l[i]) << i;
    }
  }
}

// Orderings with rules of their own, each on persons p0..p4 of one campaign: the person values a
// row sets, the list it is given and the order it must leave.
TEST(PersonListOrderTest, OrderingsWithRulesOfTheirOwn) {
  struct Row {
    const char* name;
    std::function<void(std::vector<CPerson*>&, SmallCampaign&)> setup;
    Sort sort;
    std::vector<int> input, expected;
  };
  // Special items owned through the campaign's item list.
  std::vector<std::unique_ptr<CSpecialItem>> items;
  const auto give = [&items](SmallCampaign& c, int32_t nOwner, int nCount) {
    for (int i = 0; i < nCount; ++i) {
      items.push_back(std::make_unique<CSpecialItem>());
      items.back()->m_nOwnerID = nOwner;
      c.m_campaign.m_specialItemList.m_lstItems.push_back(items.back().get());
    }
  };
  // Job ranks: p1 a governor, the others generals; p2 and p4 have a stat above 90.
  const auto ranks = [](std::vector<CPerson*>& p, SmallCampaign&) {
    p[1]->m_dwJobFlag = PERSON_JOB_GOVERNOR;
    p[2]->m_nCombatSkill = 95;
    p[4]->m_nCombatSkill = 95;
  };
  // Ability bit 0x4 for p0 and p2; another bit for p3, which does not count.
  const auto abilities = [](std::vector<CPerson*>& p, SmallCampaign&) {
    p[0]->m_dwSpecialAbilities = 0x4;
    p[2]->m_dwSpecialAbilities = 0x4 | 0x1;
    p[3]->m_dwSpecialAbilities = 0x8;
  };
  // Counted special skills (bits 3, 7, 8, 26, 29, 30): p0 two, p1 three (bit 0 does not count),
  // p2 one, p3 none.
  const auto skills = [](std::vector<CPerson*>& p, SmallCampaign&) {
    p[0]->m_dwSpecialSkills = (1u << 3) | (1u << 7);
    p[1]->m_dwSpecialSkills = (1u << 26) | (1u << 29) | (1u << 30) | 1u;
    p[2]->m_dwSpecialSkills = 1u << 8;
  };
  const auto itemCounts = [&give](std::vector<CPerson*>& p, SmallCampaign& c) {
    give(c, p[0]->m_nID, 2);
    give(c, p[2]->m_nID, 2);
    give(c, p[3]->m_nID, 1);
  };
  const std::vector<Row> rows = {
      // Within a rank the persons with a stat above 90 come first (reversed), the others after
      // them in their order; ascending the other way round.
      {"job rank descending", ranks, [](CPersonList& l) { l.SortByJobRankDescending(); }, {0, 1, 2, 3, 4},
       {1, 4, 2, 0, 3}},
      {"job rank ascending", ranks, [](CPersonList& l) { l.SortByJobRankAscending(); }, {0, 1, 2, 3, 4},
       {3, 0, 2, 4, 1}},
      // The persons without the property keep their order in front; those with it follow
      // reversed.
      {"ability without first", abilities, [](CPersonList& l) { l.SortByAbilityWithoutFirst(0x4); },
       {0, 1, 2, 3}, {1, 3, 2, 0}},
      {"ability with first", abilities, [](CPersonList& l) { l.SortByAbilityWithFirst(0x4); }, {0, 1, 2, 3},
       {0, 2, 3, 1}},
      {"special skills any first", skills, [](CPersonList& l) { l.SortBySpecialSkillsAnyFirst(); },
       {0, 1, 2, 3}, {2, 1, 0, 3}},
      {"special skills two last", skills, [](CPersonList& l) { l.SortBySpecialSkillsTwoLast(); },
       {0, 1, 2, 3}, {3, 2, 1, 0}},
      {"special skills three or more first", skills,
       [](CPersonList& l) { l.SortBySpecialSkillsThreeOrMoreFirst(); }, {0, 1, 2, 3}, {1, 0, 2, 3}},
      // Highest count first and stable; lowest first with equal counts reversed.
      {"special items descending", itemCounts, [](CPersonList& l) { l.SortBySpecialItemCount(true); },
       {0, 1, 2, 3}, {0, 2, 3, 1}},
      {"special items ascending", itemCounts, [](CPersonList& l) { l.SortBySpecialItemCount(false); },
       {0, 1, 2, 3}, {1, 3, 2, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SmallCampaign c;
    std::vector<CPerson*> p;
    for (int32_t i = 0; i < 5; ++i) p.push_back(c.AddPerson(i + 1, nullptr));
    row.setup(p, c);
    CPersonList list;
    for (int i : row.input) list.m_lstPersons.push_back(p[i]);
    row.sort(list);
    std::vector<CPerson*> expected;
    for (int i : row.expected) expected.push_back(p[i]);
    EXPECT_EQ(std::vector<CPerson*>(list.m_lstPersons.begin(), list.m_lstPersons.end()), expected);
    c.m_campaign.m_specialItemList.m_lstItems.clear();
  }
}

// The own-type troop value cuts the new person's value to a whole number and compares it with the
// others' whole values, so two persons of one whole number stay in the order they were inserted.
TEST(PersonListOrderTest, TheOwnTroopValueComparesTheNewPersonsWholeValue) {
  SmallCampaign c;
  CPerson* low = c.AddPerson(1, nullptr);
  CPerson* high = c.AddPerson(2, nullptr);
  CPerson* big = c.AddPerson(3, nullptr);
  for (CPerson* p : {low, high, big}) {
    SameSkills(*p);
    p->m_nTroopType = 1;
    p->m_nTroopCount = 1;
  }
  high->m_nLeadership = 60;
  big->m_nTroopCount = 40;
  const double vLow = low->GetTroopValue(1, 1), vHigh = high->GetTroopValue(1, 1);
  // The fixture: two values of one whole number, the third far above.
  ASSERT_LT(vLow, vHigh);
  ASSERT_EQ(static_cast<int64_t>(vLow), static_cast<int64_t>(vHigh));
  ASSERT_GT(big->GetTroopValue(1, 40), vHigh + 1.0);
  CPersonList list;
  list.m_lstPersons = {low, high, big};
  list.SortByTroopValueOwnType(true);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 1, 2}));  // compared unrounded: 3, 2, 1
  list.m_lstPersons = {big, low, high};
  list.SortByTroopValueOwnType(false);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1, 3}));  // compared unrounded: 1, 2, 3
}

TEST(PersonListOrderTest, InsertionKeepsOrderAndNullRemovesNullEntries) {
  SmallCampaign c;
  CPerson* a = c.AddPerson(1, nullptr);
  CPerson* b = c.AddPerson(2, nullptr);
  a->m_nLoyalty = 10;
  b->m_nLoyalty = 50;
  CPersonList list;
  list.m_lstPersons = {a, nullptr, b};
  CPerson* n = c.AddPerson(3, nullptr);
  n->m_nLoyalty = 20;
  list.InsertByLoyaltyAscending(n);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 0, 3, 2}));
  list.InsertByLoyaltyAscending(nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3, 2}));
  list.SortByIdDescending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 2, 1}));
}

TEST(PersonListOrderTest, JobRankTitleAndSplits) {
  SmallCampaign c;
  CPerson* g1 = c.AddPerson(1, nullptr);
  CPerson* g2 = c.AddPerson(2, nullptr);
  g2->m_nCombatSkill = 95;
  CPersonList list;
  list.InsertByJobRankDescending(g1);
  list.InsertByJobRankDescending(g2);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1}));
  CPersonList asc;
  asc.InsertByJobRankAscending(g1);
  asc.InsertByJobRankAscending(g2);
  EXPECT_EQ(Ids(asc), (std::vector<int32_t>{1, 2}));

  // Descending title: nobody goes before a title of -1; such a person goes to the back.
  CPerson* t = c.AddPerson(3, nullptr);
  g1->m_nTitle = -1;
  g2->m_nTitle = 5;
  t->m_nTitle = 10;
  CPersonList titles;
  titles.m_lstPersons = {g1, g2};
  titles.InsertByTitleDescending(t);
  EXPECT_EQ(Ids(titles), (std::vector<int32_t>{1, 3, 2}));
  titles.m_lstPersons = {g2, t, g1};
  titles.SortByTitleDescending();
  EXPECT_EQ(Ids(titles), (std::vector<int32_t>{3, 2, 1}));

  // Married last on [M1, U1, M2, U2]; married first the other way.
  CPerson* m1 = c.AddPerson(11, nullptr);
  CPerson* u1 = c.AddPerson(12, nullptr);
  CPerson* m2 = c.AddPerson(13, nullptr);
  CPerson* u2 = c.AddPerson(14, nullptr);
  m1->m_nSpouseID = 99;
  m2->m_nSpouseID = 98;
  CPersonList married;
  married.m_lstPersons = {m1, u1, m2, u2};
  married.SortByMarriedLast();
  EXPECT_EQ(Ids(married), (std::vector<int32_t>{12, 14, 13, 11}));
  married.m_lstPersons = {m1, u1, m2, u2};
  married.SortByMarriedFirst();
  EXPECT_EQ(Ids(married), (std::vector<int32_t>{11, 13, 14, 12}));
  u1->m_bMale = 0;
  married.m_lstPersons = {m1, u1, m2, u2};
  married.SortBySexFemaleFirst();
  EXPECT_EQ(Ids(married), (std::vector<int32_t>{12, 14, 13, 11}));
  married.m_lstPersons = {m1, u1, m2, u2};
  married.SortBySexMaleFirst();
  EXPECT_EQ(Ids(married), (std::vector<int32_t>{11, 13, 14, 12}));
}

TEST(PersonListOrderTest, SpouseNamesBaseCastlesAndPersonsWithoutThem) {
  SmallCampaign c;
  CCastle* castleB = c.AddCastle(1, nullptr);
  castleB->m_strName = "Bravo";
  CCastle* castleA = c.AddCastle(2, nullptr);
  castleA->m_strName = "Alpha";
  CPerson* x = c.AddPerson(1, castleB);
  CPerson* y = c.AddPerson(2, nullptr);  // no spouse, no castle
  CPerson* z = c.AddPerson(3, castleA);
  CPerson* bo = c.AddPerson(21, nullptr);
  CPerson* al = c.AddPerson(22, nullptr);
  bo->m_wstrDisplayName.Assign(u"Bo");
  al->m_wstrDisplayName.Assign(u"Al");
  x->m_nSpouseID = 21;
  z->m_nSpouseID = 22;
  CPersonList list;
  list.m_lstPersons = {x, y, z};
  list.SortBySpouseNameAscending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 1, 2}));
  list.m_lstPersons = {x, y, z};
  list.SortBySpouseNameDescending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1, 3}));
  // A person outside a campaign has no spouse to look up.
  CPerson loose;
  loose.m_nID = 9;
  loose.m_nSpouseID = 21;
  list.InsertBySpouseNameAscending(&loose);
  EXPECT_EQ(Ids(list).back(), 9);
  list.RemovePerson(&loose);

  list.m_lstPersons = {x, y, z};
  list.SortByBaseCastleNameAscending(false);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 1, 2}));
  list.SortByBaseCastleNameDescending(false);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3, 2}));
  // Post holders only: the ruler is ordered, the others set aside.
  z->m_dwJobFlag = PERSON_JOB_RULER;
  list.m_lstPersons = {x, y, z};
  list.SortByBaseCastleNameAscending(true);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1, 3}));
  list.m_lstPersons = {x, y, z};
  list.SortByBaseCastleNameDescending(true);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 1, 2}));
}

TEST(PersonListOrderTest, BucketsAgentsMissionsAndDisplayNames) {
  SmallCampaign c;
  CPerson* a = c.AddPerson(1, nullptr);
  CPerson* s20 = c.AddPerson(10020, nullptr);
  CPerson* b = c.AddPerson(2, nullptr);
  CPerson* s21 = c.AddPerson(10021, nullptr);
  CPersonList list;
  list.m_lstPersons = {a, s20, b, s21};
  list.SortBySpecialAgents(true);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{10021, 10020, 1, 2}));
  list.m_lstPersons = {a, s20, b, s21};
  list.SortBySpecialAgents(false);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1, 10020, 10021}));

  a->m_dwSpecialSkills = (1u << 3) | (1u << 7);
  b->m_dwSpecialSkills = (1u << 26) | (1u << 29) | (1u << 30) | 1u;
  list.m_lstPersons = {a, s20, b, s21};
  list.SortBySpecialSkillsTwoFirst();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 10020, 2, 10021}));
  list.m_lstPersons = {a, s20, b, s21};
  list.SortBySpecialSkillsThreeOrMoreLast();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{10021, 10020, 1, 2}));
  list.m_lstPersons = {a, s20, b, s21};
  list.SortBySpecialSkillsNoneFirst();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{10021, 10020, 1, 2}));

  s20->m_nBusyTurns = 2;
  list.m_lstPersons = {a, s20, b, s21};
  list.SortByDutyBusyFirst();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{10020, 1, 2, 10021}));
  list.SortByDutyIdleFirst();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 10021, 10020}));

  // No mission records: the success rate is 0 both ways, so the order stays.
  list.m_lstPersons = {a, s20, b, s21};
  list.SortByMissionSuccessRateAscending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 10020, 2, 10021}));
  list.SortByMissionSuccessRateDescending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 10020, 2, 10021}));
  // Latest mission: idle persons to the front (ascending) or the back (descending).
  list.SortByLatestMissionAscending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{10021, 2, 1, 10020}));
  list.SortByLatestMissionDescending();
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{10020, 10021, 2, 1}));
}

TEST(PersonListOrderTest, FiltersAndTheBestGeneral) {
  SmallCampaign c;
  CPerson* gen = c.AddPerson(1, nullptr, PERSON_JOB_GENERAL);
  CPerson* gov = c.AddPerson(2, nullptr, PERSON_JOB_GOVERNOR);
  CPerson* free = c.AddPerson(3, nullptr, PERSON_JOB_FREE);
  CPerson* child = c.AddPerson(4, nullptr, PERSON_JOB_GENERAL);
  child->m_nBirthYear = 1540;
  gen->m_nLoyalty = 80;
  gov->m_nLoyalty = 60;
  free->m_nLoyalty = 90;
  gov->m_dwStatusFlags = 4;
  free->m_dwTurnFlags = 8;
  const CPersonList& all = c.m_campaign.m_personList;

  CPersonList out;
  out.AddTail(child);  // earlier content stays
  all.AppendByJob(PERSON_JOB_GOVERNOR | PERSON_JOB_FREE, out);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{4, 2, 3}));
  out.Clear(false);
  all.AppendByStatusFlags(4, out);
  all.AppendByTurnFlags(8, out);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{2, 3}));
  out.Clear(false);
  all.CollectLoyalPersons(out, true, false, 60);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{1}));
  out.Clear(false);
  all.CollectLoyalPersons(out, false, true, 59);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{1, 2, 3, 4}));

  gen->m_bHistorical = true;
  child->m_bHistorical = true;
  out.Clear(false);
  all.CollectHistoricalPersonsOfNation(out, -1, true);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{1}));

  for (CPerson* p : {gov, free, child}) p->m_nSuperiorID = 1;
  gov->m_nCommandRating = 150;
  out.Clear(false);
  all.CollectSubordinatesOf(gen, out, PERSON_CURRENT_YEAR, false);
  EXPECT_EQ(out.GetCount(), 2);  // the child is too young
  out.Clear(false);
  all.CollectSubordinatesOf(gen, out, PERSON_CURRENT_YEAR, true);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{2}));
  all.CollectSubordinatesOf(nullptr, out, PERSON_CURRENT_YEAR, false);
  EXPECT_EQ(out.GetCount(), 1);
  out.Clear(false);
  all.CollectSubordinatesByRank(1, 2, out);
  EXPECT_EQ(out.GetCount(), 2);

  gen->m_nTroopCount = 10;
  gov->m_nTroopCount = 3;
  EXPECT_EQ(all.CountCommandersWithTroops(3, true), 2);
  gov->m_bAlive = false;
  EXPECT_EQ(all.CountCommandersWithTroops(3, true), 1);
  EXPECT_EQ(all.CountCommandersWithTroops(3, false), 2);

  CPersonList empty;
  EXPECT_EQ(empty.SelectBestGeneralForUnitType(0, 0, false), nullptr);
}

}  // namespace

namespace {

TEST(PersonListOrderTest, BestGeneralAndRulerFamily) {
  SmallCampaign c;
  // Persons of the campaign without a base castle cannot lead another troop type.
  CPerson* a = c.AddPerson(1, nullptr);
  CPerson* b = c.AddPerson(2, nullptr);
  a->m_nTroopType = 0;
  b->m_nTroopType = 0;
  CPersonList list;
  list.m_lstPersons = {a, b};
  EXPECT_EQ(list.SelectBestGeneralForUnitType(2, 0, false), b);  // nobody can: the last one
  EXPECT_EQ(list.SelectBestGeneralForUnitType(2, 1, false), nullptr);  // and he has no cavalry
  // Of own type: the prefer flag takes the best fighter after the candidate.
  CPerson* c1 = c.AddPerson(3, nullptr);
  CPerson* c2 = c.AddPerson(4, nullptr);
  for (CPerson* p : {c1, c2}) {
    p->m_nTroopType = 2;
    p->m_nTroopCount = 10;
  }
  c1->m_nCombatSkill = 40;
  c2->m_nCombatSkill = 70;
  list.m_lstPersons = {c1, a, c2};
  EXPECT_EQ(list.SelectBestGeneralForUnitType(2, 5, true), c2);
  EXPECT_EQ(list.SelectBestGeneralForUnitType(2, 50, true), nullptr);

  CPerson* ruler = c.AddPerson(10, nullptr, PERSON_JOB_RULER);
  CPerson* son = c.AddPerson(11, nullptr);
  CPerson* stranger = c.AddPerson(12, nullptr);
  son->m_nFatherID = 10;
  CPersonList family;
  family.m_lstPersons = {ruler, stranger, son};
  family.SortByRulerFamily(ruler, true);
  EXPECT_EQ(Ids(family), (std::vector<int32_t>{10, 11, 12}));
  family.m_lstPersons = {ruler, stranger, son};
  family.SortByRulerFamily(ruler, false);
  EXPECT_EQ(Ids(family), (std::vector<int32_t>{12, 11, 10}));
}

}  // namespace
