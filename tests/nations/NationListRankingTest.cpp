#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

std::vector<int32_t> Ids(const CNationList& list) {
  std::vector<int32_t> v;
  for (const CNation* p : list.m_lstNations) v.push_back(p ? p->m_nID : -99);
  return v;
}

void SetFigures(CNation* p, int32_t nMilitary, int32_t nStrength = 0) {
  p->m_intelligence.m_aanFigures[0][5] = nMilitary;
  p->m_intelligence.m_aanFigures[4][5] = nStrength;
}

TEST(NationListRankingTest, StrongestWeakestAndTotals) {
  SmallCampaign c;
  CNation* special = c.AddNation(-1);
  CNation* a = c.AddNation(1);
  CNation* b = c.AddNation(2);
  CNation* d = c.AddNation(3);
  SetFigures(special, 900);
  SetFigures(a, 50);
  SetFigures(b, 70);
  SetFigures(d, 70);
  const CNationList& all = c.m_campaign.m_nationList;
  EXPECT_EQ(all.GetStrongestOtherNation(-5), b);  // the first wins a tie
  EXPECT_EQ(all.GetStrongestOtherNation(2), d);
  EXPECT_EQ(all.GetWeakestOtherNation(-5), a);
  EXPECT_EQ(all.GetMaxOtherMilitaryStrength(2), 70);
  EXPECT_EQ(all.GetTotalMilitaryStrength(), 190);
  CNationList empty;
  EXPECT_EQ(empty.GetStrongestOtherNation(1), nullptr);
  EXPECT_EQ(empty.GetMaxOtherMilitaryStrength(1), 0);

  CNationList top;
  all.GetStrongestNations(2, top);
  EXPECT_EQ(Ids(top), (std::vector<int32_t>{3, 2}));  // the later of equals first

  CNationList sorted;
  sorted.Assign(all);
  sorted.SortByMilitaryStrength();
  EXPECT_EQ(Ids(sorted), (std::vector<int32_t>{-1, 2, 3, 1}));  // special ones are passed over
  SetFigures(a, 0, 10);
  SetFigures(b, 0, 10);
  SetFigures(d, 0, 30);
  sorted.Assign(all);
  sorted.SortByStrength();
  EXPECT_EQ(Ids(sorted).front(), 3);
  EXPECT_EQ(Ids(sorted)[1], 2);  // a later nation goes before an earlier equal one
  sorted.SortByIDDescending();
  EXPECT_EQ(Ids(sorted), (std::vector<int32_t>{3, 2, 1, -1}));

  // The capital nearest to a point.
  CCastle* ca = c.AddCastle(11, a);
  CCastle* cb = c.AddCastle(12, b);
  a->m_nCapitalID = 11;
  b->m_nCapitalID = 12;
  ca->m_ptPosition = CPoint2i(100, 100);
  cb->m_ptPosition = CPoint2i(300, 100);
  EXPECT_EQ(all.FindNearestCapital(CPoint2i(250, 90), -1), cb);
  EXPECT_EQ(all.FindNearestCapital(CPoint2i(250, 90), 2), ca);
}

TEST(NationListRankingTest, RelationshipFiltersAndFriendshipSort) {
  SmallCampaign c;
  CNation* g = c.AddNation(1);
  CNation* ally = c.AddNation(2);
  CNation* enemy = c.AddNation(3);
  CNation* special = c.AddNation(-1);
  ally->m_setMilitaryTreaties.Insert(1);
  enemy->m_setAtWar.Insert(1);
  (void)special;
  const CNationList& all = c.m_campaign.m_nationList;
  CNationList out;
  out.Add(g);
  all.GetNationsByRelationship(out, g, 16 | 1);  // emptied first
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{2, 3}));
  all.GetNationsNotInRelationship(out, g, 16);
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{1, 3}));
  all.GetNationsByRelationshipLevel(out, g, 5);  // appended
  EXPECT_EQ(Ids(out), (std::vector<int32_t>{1, 3, 1}));

  ally->m_mapFriendship.SetAt(1, 20);
  enemy->m_mapFriendship.SetAt(1, 90);
  CNationList sorted;
  sorted.Assign(all);
  sorted.SortByFriendship(g);
  EXPECT_EQ(Ids(sorted), (std::vector<int32_t>{1, 3, -1, 2}));
}

TEST(NationListRankingTest, PopulationSortDropsSpecialNations) {
  SmallCampaign c;
  CNation* a = c.AddNation(1);
  CNation* special = c.AddNation(-1);
  CNation* b = c.AddNation(2);
  c.AddCastle(1, a)->m_resource.m_nPopulation = 100;
  c.AddCastle(2, b)->m_resource.m_nPopulation = 300;
  c.AddCastle(3, special)->m_resource.m_nPopulation = 900;
  CNationList list;
  list.Assign(c.m_campaign.m_nationList);
  list.SortByPopulation(false);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1}));
  a->m_nColourID = 3;  // with the switch, own colours first
  list.Assign(c.m_campaign.m_nationList);
  list.SortByPopulation(true);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2}));
}

struct ColourWorld {
  SmallCampaign c;
  std::vector<CNation*> nations;
  CNationList::RankingMap ranking;
  // Nations 1..n, ranked by id (1 strongest), each with three castles and a large strength, so
  // that the small-nation rule leaves them alone.
  explicit ColourWorld(int n) {
    for (int i = 1; i <= n; ++i) {
      CNation* p = c.AddNation(i);
      for (int k = 0; k < 3; ++k) c.AddCastle(i * 10 + k, p);
      SetFigures(p, 0, 20000);
      ranking[i] = 100 - i;
      nations.push_back(p);
    }
  }
  std::set<int32_t> Colours() const {
    std::set<int32_t> s;
    for (const CNation* p : nations) s.insert(p->m_nColourID);
    return s;
  }
};

TEST(NationListRankingTest, ColoursAreDistinctAndTheWeakestGoWhite) {
  {  // Clashing own and preferred colours still end distinct.
    ColourWorld w(6);
    for (CNation* p : w.nations) {
      p->m_nColourID = 2;
      p->m_nPreferredColour = 4;
    }
    std::set<int32_t> free;
    for (int32_t col = 0; col < NATION_COLOUR_COUNT; ++col)
      if (col != NATION_COLOUR_WHITE) free.insert(col);
    w.c.m_campaign.m_nationList.AssignNationColors(w.ranking, true, free);
    EXPECT_EQ(w.Colours().size(), 6u);
    EXPECT_FALSE(w.Colours().count(NATION_COLOUR_WHITE));
    EXPECT_EQ(w.nations[0]->m_nColourID, 2);  // the strongest keeps its own
    // The others queue at the front (preferred colour free), so the weakest asks first: it
    // gets its preferred one, the next the smallest free.
    EXPECT_EQ(w.nations[5]->m_nColourID, 4);
    EXPECT_EQ(w.nations[4]->m_nColourID, 0);
  }
  {  // More nations than colours: the weakest go White, unless one is the player's.
    ColourWorld w(4);
    w.c.m_campaign.m_nPlayerNationID = 4;
    w.nations[3]->m_bAIControlled = false;
    const std::set<int32_t> free{1, 2};
    w.c.m_campaign.m_nationList.AssignNationColors(w.ranking, true, free);
    EXPECT_EQ(w.nations[2]->m_nColourID, NATION_COLOUR_WHITE);
    EXPECT_EQ(w.nations[1]->m_nColourID, NATION_COLOUR_WHITE);
    EXPECT_NE(w.nations[3]->m_nColourID, NATION_COLOUR_WHITE);
    EXPECT_NE(w.nations[0]->m_nColourID, NATION_COLOUR_WHITE);
    EXPECT_NE(w.nations[3]->m_nColourID, w.nations[0]->m_nColourID);
  }
  {  // A small computer nation stays White while colours remain; with three castles it does not.
    for (int nCastles : {2, 3}) {
      SmallCampaign c;
      CNation* p = c.AddNation(1);
      for (int k = 0; k < nCastles; ++k) c.AddCastle(k + 1, p);
      SetFigures(p, 0, 9999);
      c.m_campaign.m_nationList.AssignNationColors({}, true, {0, 1, 2});
      EXPECT_EQ(p->m_nColourID == NATION_COLOUR_WHITE, nCastles == 2);
    }
  }
}

TEST(NationListRankingTest, TheCampaignKeepsRecentlyFreedColours) {
  ColourWorld w(3);
  CCampaignData& cd = w.c.m_campaign;
  w.nations[0]->m_nColourID = -1;
  w.nations[0]->m_nPreferredColour = 0;
  // Colour 0 was freed this month (its nation fell): nobody takes it yet.
  cd.m_mapFreedNationColors.SetAt(0, static_cast<uint32_t>(cd.GetMonthCount()));
  cd.AssignNationColors();
  EXPECT_NE(w.nations[0]->m_nColourID, 0);
  EXPECT_EQ(w.Colours().size(), 3u);
  EXPECT_FALSE(w.Colours().count(NATION_COLOUR_WHITE));
  // Years later it is free again.
  cd.m_date = CDate(1560, 0, 1, 0, 0);
  for (CNation* p : w.nations) p->m_nColourID = -1;
  cd.AssignNationColors();
  EXPECT_EQ(w.nations[0]->m_nColourID, 0);
}

TEST(NationListRankingTest, FlagsByVariantRangeAndDistinct) {
  ScopedGameFlags flags;
  SeedRandomStream(0, 7);
  CNation n(1);
  SetVariantFlag(EGameVariant::Ulvo);
  std::set<int32_t> taken;
  for (int i = 0; i < 37; ++i) {
    const int32_t f = CNationList::PickNationFlag(&n, taken);
    EXPECT_GE(f, 24);
    EXPECT_LE(f, 60);
    taken.insert(f);
  }
  EXPECT_EQ(CNationList::PickNationFlag(&n, taken), 62);  // none left
  SetVariantFlag(EGameVariant::Brask);
  std::set<int32_t> seen;
  for (int i = 0; i < 400; ++i) seen.insert(CNationList::PickNationFlag(&n, {}));
  EXPECT_TRUE(seen.count(62));
  EXPECT_EQ(*seen.begin(), 42);
  n.m_nFlagID = 50;
  n.m_nFallbackFlagID = 51;
  EXPECT_EQ(CNationList::PickNationFlag(&n, {}), 50);
  EXPECT_EQ(CNationList::PickNationFlag(&n, {50}), 51);

  ColourWorld w(5);
  for (CNation* p : w.nations) p->m_nFlagID = 45;  // all want one flag
  w.c.m_campaign.m_nationList.AssignNationFlags(w.ranking);
  std::set<int32_t> flagsGiven;
  for (CNation* p : w.nations) flagsGiven.insert(p->m_nFlagID);
  EXPECT_EQ(flagsGiven.size(), 5u);
  EXPECT_EQ(w.nations[0]->m_nFlagID, 45);  // the highest ranked keeps it
}

}  // namespace
