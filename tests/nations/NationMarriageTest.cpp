#include <gtest/gtest.h>

#include <cmath>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/SmallCampaign.h"

namespace {

// Two nations (1 and 2), each with a capital of its own id and a ruler 101 / 102 who has a reign
// record for his nation; friendship 50 both ways, no treaty, no war.
struct Courts {
  SmallCampaign c;
  CNation* a = Add(1);
  CNation* b = Add(2);
  CNation* Add(int32_t nID) {
    CNation* n = c.AddNation(nID);
    CCastle* capital = c.AddCastle(nID, n);
    capital->m_pCampaignData = &c.m_campaign;
    n->m_nCapitalID = nID;
    CPerson* r = c.AddPerson(100 + nID, capital, PERSON_JOB_RULER);
    r->m_bMale = 1;
    r->m_nSpouseID = 900 + nID;  // married: no candidate himself
    auto* reign = new CHistoryRecord;
    reign->m_nID = nID;
    reign->m_nNationID = nID;
    reign->m_nPersonID = r->m_nID;
    c.m_campaign.m_historyList.AddTail(reign);
    r->m_listHistoryIDs.AddTail(reign);
    return n;
  }
  Courts() {
    a->InitFriendships();
    b->InitFriendships();
  }
  // An unmarried, available adult of the nation's capital.
  CPerson* Single(int32_t nID, CNation* n, bool bMale, int nAge = 30) {
    CPerson* p = c.AddPerson(nID, n->GetCapital());
    p->m_bMale = bMale ? 1 : 0;
    p->m_nBirthYear = c.m_campaign.m_date.m_nYear - nAge;
    return p;
  }
  static int Reigns(const CNation* n) {
    return n->GetRuler(false)->m_listHistoryIDs.FindLatest(n->m_nID)->m_anFigures[HISTORY_TREATIES_SIGNED];
  }
};

// The stream-0 draw of 1..100 the seed gives first.
int FirstDraw(uint32_t seed) {
  SeedRandomStream(0, seed);
  const int d = RandomInt(1, 100, 0, __FILE__, __LINE__);
  SeedRandomStream(0, seed);
  return d;
}

TEST(NationMarriageTest, PairIsTheFirstFreeBrideAndAGroomFitForHer) {
  Courts w;
  CPersonList pair;
  w.a->FindMarriagePair(w.b, pair);
  EXPECT_EQ(pair.GetCount(false, false), 0);  // no woman in nation 1

  CPerson* wed = w.Single(11, w.a, false);
  wed->m_nSpouseID = 500;                     // married
  w.Single(12, w.a, false, 12);               // a child
  w.Single(13, w.a, true);                    // a man
  CPerson* bride = w.Single(14, w.a, false, 24);
  w.Single(15, w.a, false, 26);               // a later bride of the same kind
  w.a->FindMarriagePair(w.b, pair);
  ASSERT_EQ(pair.GetCount(false, false), 1);  // nobody in nation 2 for her
  EXPECT_EQ(pair.GetFirst(), bride);

  w.Single(21, w.b, true, 52);                // over 50
  w.Single(22, w.b, false, 30);               // a woman
  w.Single(23, w.b, true, 50);                // 26 years older than the bride
  CPerson* groom = w.Single(24, w.b, true, 40);
  pair.Clear(false);
  w.a->FindMarriagePair(w.b, pair);
  ASSERT_EQ(pair.GetCount(false, false), 2);
  EXPECT_EQ(pair.GetNth(1), bride);
  EXPECT_EQ(pair.GetNth(2), groom);
  // A busy groom is no candidate.
  groom->m_nBusyTurns = 2;
  EXPECT_EQ(w.b->FindMarriageCandidate(true, bride, false), nullptr);
}

TEST(NationMarriageTest, RulersFamilyIsSearchedWhenAsked) {
  Courts w;
  CPerson* ruler = w.a->GetRuler(false);
  CPerson* stranger = w.Single(32, w.a, false, 22);  // first in the castle, not of the family
  CPerson* daughter = w.Single(31, w.a, false, 20);
  daughter->m_nFatherID = ruler->m_nID;
  EXPECT_EQ(w.a->FindMarriageCandidate(false, nullptr, true), daughter);
  EXPECT_EQ(w.a->FindMarriageCandidate(false, nullptr, false), stranger);
}

// A chance equal to the draw marries the couple; one below refuses it.
TEST(NationMarriageTest, ProposalSucceedsWhenTheChanceReachesTheDraw) {
  for (int nBelow : {0, 1}) {
    SCOPED_TRACE(nBelow);
    Courts w;
    CPerson* bride = w.Single(14, w.a, false);
    CPerson* groom = w.Single(24, w.b, true);
    CPerson envoy;
    envoy.m_nPopularity = 100;
    envoy.m_nBoldness = 50;
    CPerson* ruler = w.a->GetRuler(false);
    ruler->m_nPopularity = 1000;
    ruler->m_nBoldness = 50;
    const int d = FirstDraw(1234 + nBelow);
    ASSERT_GT(d, 1);
    const double dChance = (d - nBelow + 0.5) / 100.0;
    const bool bMarried = w.a->ProposeMarriage(w.b, dChance, &envoy, groom, bride, 0.0);
    EXPECT_EQ(bMarried, nBelow == 0);
    if (bMarried) {
      EXPECT_EQ(bride->m_nSpouseID, groom->m_nID);
      EXPECT_EQ(groom->m_nSpouseID, bride->m_nID);
      EXPECT_EQ(bride->m_nBaseCastleID, 2);  // the wife joins her husband
      // Neither allies nor enemies before: the other nation signs a military treaty.
      EXPECT_TRUE(w.b->HasMilitaryTreatyWith(w.a));
      // The treaty signed back counts (and rewards the ruler) as well as the marriage.
      EXPECT_EQ(Courts::Reigns(w.a), 2);
      EXPECT_GT(ruler->m_nPopularity, 1000);
      EXPECT_EQ(ruler->m_nBoldness, 54);
      EXPECT_EQ(envoy.m_nBoldness, 52);
      EXPECT_GT(envoy.m_nPopularity, 100);
    } else {
      EXPECT_EQ(bride->m_nSpouseID, -1);
      EXPECT_EQ(w.a->GetFriendship(w.b), 35);
      EXPECT_FALSE(w.b->HasMilitaryTreatyWith(w.a));
      EXPECT_EQ(Courts::Reigns(w.a), 0);
      // The computer nation's ruler loses 0.8 % of his popularity.
      EXPECT_EQ(ruler->m_nPopularity, 1000 - 8);
      EXPECT_LT(envoy.m_nPopularity, 100);
    }
  }
}

TEST(NationMarriageTest, MarriageActsOnTheRelationshipItFinds) {
  enum { kAlly, kWar };
  for (int nCase : {kAlly, kWar}) {
    SCOPED_TRACE(nCase);
    Courts w;
    CPerson* bride = w.Single(14, w.a, false);
    CPerson* groom = w.Single(24, w.b, true);
    if (nCase == kAlly) {
      w.a->m_setMilitaryTreaties.Insert(2);
      w.b->m_setMilitaryTreaties.Insert(1);
    } else {
      w.a->m_setAtWar.Insert(2);
      w.b->m_setAtWar.Insert(1);
    }
    w.a->GetRuler(false)->m_nBoldness = 50;
    SeedRandomStream(0, 7);
    ASSERT_TRUE(w.a->ProposeMarriage(w.b, 1.0, nullptr, groom, bride, 0.0));
    if (nCase == kAlly) {
      EXPECT_EQ(w.a->GetFriendship(w.b), 80);
      // The marriage alone: one success, 18 points and 2 of the trait for the ruler.
      EXPECT_EQ(Courts::Reigns(w.a), 1);
      EXPECT_EQ(w.a->GetRuler(false)->m_nBoldness, 52);
    } else {
      EXPECT_FALSE(w.a->IsAtWarWith(w.b));
      EXPECT_FALSE(w.b->IsAtWarWith(w.a));
    }
  }
}

TEST(NationMarriageTest, ComputedChanceAndCouplesThatCannotMarry) {
  Courts w;
  CPerson* bride = w.Single(14, w.a, false);
  CPerson* groom = w.Single(24, w.b, true);
  // A nation that wants an alliance with the proposer always accepts.
  w.b->m_dwPolicyFlags = 0xF;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SeedRandomStream(0, seed);
    bride->m_nSpouseID = groom->m_nSpouseID = -1;
    EXPECT_TRUE(w.a->ProposeMarriage(w.b, -1.0, nullptr, groom, bride, 0.0));
  }
  // Offering a man gives the other nation no reason to accept (a negative chance).
  Courts v;
  CPerson* man = v.Single(14, v.a, true);
  CPerson* woman = v.Single(24, v.b, false);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SeedRandomStream(0, seed);
    EXPECT_FALSE(v.a->ProposeMarriage(v.b, -1.0, nullptr, man, woman, 0.0));
  }
  EXPECT_EQ(woman->m_nSpouseID, -1);
  // Two rulers: the marriage is undone and the nations sign nothing.
  Courts r;
  CPerson* queen = r.b->GetRuler(false);
  queen->m_bMale = 0;
  CPerson* king = r.a->GetRuler(false);
  king->m_nSpouseID = queen->m_nSpouseID = -1;
  SeedRandomStream(0, 3);
  EXPECT_FALSE(r.a->ProposeMarriage(r.b, 1.0, nullptr, king, queen, 0.0));
  EXPECT_EQ(king->m_nSpouseID, -1);
  EXPECT_FALSE(r.b->HasMilitaryTreatyWith(r.a));
  EXPECT_EQ(Courts::Reigns(r.a), 0);
  // No couple, or nobody to ask.
  EXPECT_FALSE(r.a->ProposeMarriage(r.b, 1.0, nullptr, nullptr, queen, 0.0));
  EXPECT_FALSE(r.a->ProposeMarriage(nullptr, 1.0, nullptr, king, queen, 0.0));
  EXPECT_FALSE(r.b->HasMilitaryTreatyWith(r.a));
}

TEST(NationSharePolicyTest, SharesMoveAndNeverTurnNegative) {
  // One scaled share, the others make room and the sum stays.
  CCastle k(3);
  k.AdjustShare(1, 1.0);  // 0.25 -> 0.5
  EXPECT_DOUBLE_EQ(k.m_adPolicyWeight[1], 0.5);
  for (int i : {0, 2, 3}) EXPECT_NEAR(k.m_adPolicyWeight[i], 0.5 / 3, 1e-12);
  k.AdjustShare(2, -10.0);  // would be negative
  EXPECT_EQ(k.m_adPolicyWeight[2], 0.0);
  double dSum = 0.0;
  for (double d : k.m_adPolicyWeight) {
    EXPECT_GE(d, 0.0);
    dSum += d;
  }
  EXPECT_NEAR(dSum, 1.0, 1e-12);
  k.AdjustShare(4, 1.0);  // no such share
  k.AdjustShare(-1, 1.0);
  EXPECT_NEAR(k.m_adPolicyWeight[0] + k.m_adPolicyWeight[1] + k.m_adPolicyWeight[3], 1.0, 1e-12);

  for (bool bFavour : {true, false}) {
    SCOPED_TRACE(bFavour);
    Courts w;
    CCastle* capital = w.a->GetCapital();
    capital->m_resource.m_nPopulation = 1000;
    CCastle* town = w.c.AddCastle(5, w.a);
    town->m_resource.m_nPopulation = 1000;
    town->m_adPolicyWeight[0] = 0.7;
    town->m_adPolicyWeight[1] = 0.1;
    town->m_adPolicyWeight[2] = 0.1;
    town->m_adPolicyWeight[3] = 0.1;
    CPerson* ruler = w.a->GetRuler(false);
    ruler->m_nPopularity = 500;
    w.a->ApplySharePolicy(bFavour);
    for (const CCastle* castle : {capital, town}) {
      double dTotal = 0.0;
      for (double d : castle->m_adPolicyWeight) {
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, 1.0);
        dTotal += d;
      }
      EXPECT_NEAR(dTotal, 1.0, 1e-12);
    }
    if (bFavour) {
      // Defence takes everything it can: x 11 is beyond the whole.
      EXPECT_DOUBLE_EQ(capital->m_adPolicyWeight[1], 1.0);
      EXPECT_DOUBLE_EQ(town->m_adPolicyWeight[1], 1.0);
      EXPECT_EQ(ruler->m_nPopularity, 500 - static_cast<int>(std::floor(w.a->GetCastleShareAverage(0) * 5)));
    } else {
      // Share 2 stops at 0 instead of going negative, and share 0 fills the castle.
      EXPECT_EQ(capital->m_adPolicyWeight[2], 0.0);
      EXPECT_DOUBLE_EQ(town->m_adPolicyWeight[0], 1.0);
      EXPECT_EQ(ruler->m_nPopularity, 502);
    }
  }
  // A favouring policy with share 0 kept: the ruler pays floor(mean share 0 x 5).
  Courts w;
  w.a->GetCapital()->m_resource.m_nPopulation = 100;
  w.a->GetCapital()->m_adPolicyWeight[0] = 0.9;
  w.a->GetCapital()->m_adPolicyWeight[1] = 0.05;
  w.a->GetCapital()->m_adPolicyWeight[2] = 0.05;
  w.a->GetCapital()->m_adPolicyWeight[3] = 0.0;
  CPerson* ruler = w.a->GetRuler(false);
  ruler->m_nPopularity = 500;
  w.a->ApplySharePolicy(true);
  const double dShare0 = w.a->GetCastleShareAverage(0);
  EXPECT_GT(dShare0, 0.2);
  EXPECT_EQ(ruler->m_nPopularity, 500 - static_cast<int>(std::floor(dShare0 * 5)));
}

TEST(NationRulersTest, ReignStartsWithTheEconomyFigure) {
  Courts w;
  CCastle* capital = w.a->GetCapital();
  capital->m_resource.m_nPopulation = 1000;
  capital->m_nGoldIncome = 70;  // 0.07 a head: (0.07 - 0.001) / 0.139 of the scale
  CPerson* heir = w.Single(40, w.a, true);
  w.a->SetRuler(heir, true);
  const CHistoryRecord* reign = heir->m_listHistoryIDs.FindLatest(1);
  ASSERT_NE(reign, nullptr);
  EXPECT_EQ(reign->m_anFigures[9], std::lround(100.0 * (0.07 - 0.001) / 0.139));
  EXPECT_EQ(reign->m_anFigures[9], std::lround(100.0 * w.a->GetEconomyRating()));
}

}  // namespace
