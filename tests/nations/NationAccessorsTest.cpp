/*
 * Exercises the read side of a nation: who holds its posts, how it is rated, and which items count
 * as its own. Small campaigns are built by hand, then single fields are changed between calls, so
 * later expectations in a test depend on the changes before them. Ratings are checked against
 * worked formulas, including nations without a ruler or castles. The item test runs three queries
 * over one set of six items, the results narrowing from all to stored to available.
 */
#include <gtest/gtest.h>

#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

TEST(NationAccessorsTest, KeyPostHoldersAndTheAvailabilityTest) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pRuler = c.AddPerson(10, pCastle, PERSON_JOB_RULER);
  CPerson* pPrime = c.AddPerson(11, pCastle, PERSON_JOB_PRIME_MINISTER);
  CPerson* pMinister = c.AddPerson(12, pCastle, PERSON_JOB_MILITARY_MINISTER);
  // The two ministers are entered in their posts by hand; GetRulerID finds the ruler with no such
  // entry made here.
  pNation->m_apKeyPosts[NATION_POST_PRIME_MINISTER] = pPrime;
  pNation->m_apKeyPosts[NATION_POST_MILITARY_MINISTER] = pMinister;
  EXPECT_EQ(pNation->GetRulerID(true), 10);
  EXPECT_EQ(pNation->GetPrimeMinister(true), pPrime);
  EXPECT_EQ(pNation->GetMilitaryMinister(false), pMinister);
  EXPECT_EQ(pNation->GetCultureMinister(false), nullptr);
  EXPECT_EQ(pNation->GetKeyPostHolderID(NATION_POST_ECONOMIC_MINISTER, false), -1);
  // A dead or busy holder: the checked getter gives none, the plain one the holder.
  pMinister->m_bAlive = false;
  pPrime->m_nBusyTurns = 2;
  EXPECT_EQ(pNation->GetMilitaryMinister(true), nullptr);
  EXPECT_EQ(pNation->GetMilitaryMinister(false), pMinister);
  EXPECT_EQ(pNation->GetPrimeMinister(true), nullptr);
  EXPECT_TRUE(pNation->IsGovernmentPerson(11));
  EXPECT_TRUE(pNation->IsGovernmentPerson(-1));  // empty posts count as -1
  EXPECT_FALSE(pNation->IsGovernmentPerson(99));

  pRuler->m_nPoliticalSkill = 40;
  // Skill 40 counts as 0.4, so the rating is 0.1 + 0.09 = 0.19.
  EXPECT_DOUBLE_EQ(pNation->GetPoliticalRating(0), 0.1 + 0.225 * 0.4);
  pRuler->m_nBusyTurns = 1;
  // With argument 4 the result is a quarter of that, 0.0475. The ruler is now busy, yet his skill
  // still counts, unlike in the checked getters below.
  EXPECT_DOUBLE_EQ(pNation->GetPoliticalRating(4), (0.1 + 0.225 * 0.4) * 0.25);
  EXPECT_EQ(pNation->GetRuler(true), nullptr);
  EXPECT_EQ(pNation->GetRuler(false), pRuler);
  EXPECT_EQ(pNation->GetRulerID(true), -1);
  pRuler->m_nTitle = 5;
  EXPECT_TRUE(pNation->IsRulerHighTitled());
  CNation* pEmpty = c.AddNation(4);
  EXPECT_DOUBLE_EQ(pEmpty->GetPoliticalRating(0), 0.1);  // a skill of 0 without a ruler
  EXPECT_EQ(pEmpty->GetRulerAggression(), 0.5);
  EXPECT_FALSE(pEmpty->IsRulerHighTitled());
}

TEST(NationAccessorsTest, NameTablesAndScores) {
  EXPECT_STREQ(CNation::GetColorName(0), "Red");
  EXPECT_STREQ(CNation::GetColorName(17), "PaleBlue");
  // Colour indices run from 0 to 17; either side of that range the answer is an empty string, not
  // null. Clan names instead fall back to a fixed text.
  EXPECT_STREQ(CNation::GetColorName(18), "");
  EXPECT_STREQ(CNation::GetColorName(-1), "");
  EXPECT_STREQ(CNation::GetClanName(62), "Unknown Nation");
  EXPECT_STRNE(CNation::GetClanName(61), "Unknown Nation");
  EXPECT_STRNE(CNation::GetClanName(23), "Unknown Nation");
  CNation nation(2);
  // Bits 0, 6 and 11 together give 13; bits 18 and 31 are set to show that they add nothing.
  nation.m_dwVariantBits = 0x80000000u | 1u | (1u << 6) | (1u << 11) | (1u << 18);
  EXPECT_EQ(nation.GetVariantScore(), 2 + 2 + 9);  // bit 18 lies outside 0..17
  nation.m_nCastleMeanGold = 200000;
  EXPECT_EQ(nation.GetCastleGoldLevel(true), 1800);
  EXPECT_EQ(nation.GetCastleGoldLevel(false), 20);
  nation.m_nCastleMeanGold = 8100;
  EXPECT_EQ(nation.GetCastleGoldLevel(true), 90);
  EXPECT_EQ(nation.GetCastleGoldLevel(false), 1);
  nation.AddCastleGoldChange(1000);  // no castle shares it
  EXPECT_EQ(nation.m_nCastleMeanGold, 8100);
}

TEST(NationAccessorsTest, RatingsOverTheCastles) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  // With no castle the population is 0, and both ratings must come out as 0.0 rather than as a
  // division by zero.
  EXPECT_EQ(pNation->GetGoldPerPopulation(), 0.0);
  EXPECT_EQ(pNation->GetPublicOrderRating(), 0.0);
  CCastle* pA = c.AddCastle(3, pNation);
  CCastle* pB = c.AddCastle(4, pNation);
  pA->m_resource.m_nPopulation = 3000;
  pA->m_resource.m_nGold = 600;
  pA->m_nPublicOrder = 80;
  pB->m_resource.m_nPopulation = 1000;
  pB->m_resource.m_nGold = 200;
  pB->m_nPublicOrder = 40;
  EXPECT_EQ(pNation->GetPopulation(), 4000);
  // 800 gold over 4000 people gives 0.2.
  EXPECT_DOUBLE_EQ(pNation->GetGoldPerPopulation(), 0.2);
  // Order is weighted by population: (3000 * 80 + 1000 * 40) / 4000 = 70, where a plain mean would
  // be 60. The result is then scaled from 0.01..100 to 0..1.
  EXPECT_DOUBLE_EQ(pNation->GetPublicOrderRating(), (70.0 - 0.01) / 99.99);
  // Nation 24 answers -1 although it has no castle either, where nation 2 gave 0.0 above.
  EXPECT_EQ(c.AddNation(24)->GetPublicOrderRating(), -1.0);
  pNation->m_nCapitalID = 3;
  EXPECT_TRUE(pNation->CapitalCanPay(0x2));
  // The argument is not a gold amount: castle 3 holds 600, which would cover 4.
  EXPECT_FALSE(pNation->CapitalCanPay(0x4));
  pA->m_resource.m_nGold = -1;
  EXPECT_FALSE(pNation->CapitalCanPay(0x100));
  pNation->m_nCastleMeanGold = 100;
  // Even shared between two castles, -500 each would take the mean of 100 below zero, so the
  // stored value stops at 0.
  pNation->AddCastleGoldChange(-1000);
  EXPECT_EQ(pNation->m_nCastleMeanGold, 0);

  CPerson* pGovernor = c.AddPerson(1, pA, PERSON_JOB_GOVERNOR);
  pA->m_pGovernor = pGovernor;
  pGovernor->m_nSatisfaction = 50;
  // The call with false changes nothing; the one with true takes 5 satisfaction and sets the
  // nation's flag.
  pNation->DispleaseGovernors(false);
  EXPECT_EQ(pGovernor->m_nSatisfaction, 50);
  pNation->DispleaseGovernors(true);
  EXPECT_EQ(pGovernor->m_nSatisfaction, 45);
  EXPECT_TRUE(pNation->m_bGovernorsDispleased);
}

// The nation's items: owned by its persons or lying in its castles; the stored ones; the stored
// ones no nation holds and no event claimed.
TEST(NationAccessorsTest, SpecialItemsOfTheNation) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pOwn = c.AddCastle(3, pNation);
  CCastle* pForeign = c.AddCastle(4, c.AddNation(5));
  c.AddPerson(10, pOwn);
  c.AddPerson(11, pForeign);
  // Arguments of -1 mean no owner, no castle or no nation. The campaign pointer is set on each
  // item as well as adding it to the campaign's list.
  auto item = [&](int32_t nID, int32_t nOwner, int32_t nCastle, int32_t nNation, bool bClaimed) {
    auto* p = new CSpecialItem();
    p->m_nID = nID;
    p->m_nOwnerID = nOwner;
    p->m_nCastleID = nCastle;
    p->m_nNationID = nNation;
    p->m_bClaimed = bClaimed;
    p->m_pCampaignData = &c.m_campaign;
    c.m_campaign.m_specialItemList.AddUnique(p);
  };
  item(1, 10, -1, -1, false);  // owned by his person
  item(2, 11, -1, -1, false);  // owned by a foreigner
  item(3, -1, 3, -1, false);   // free in his castle
  item(4, -1, 3, 2, false);    // given to the nation, in his castle
  item(5, -1, 3, -1, true);    // claimed
  item(6, -1, 4, -1, false);   // in a foreign castle
  // Keeps list order, so the comparisons below also require the items in the order they were
  // added.
  auto ids = [](const CSpecialItemList& list) {
    std::vector<int32_t> v;
    for (const CSpecialItem* p : list.m_lstItems) v.push_back(p->m_nID);
    return v;
  };
  CSpecialItemList all, stored, available;
  pNation->GetSpecialItems(all);
  pNation->GetStoredSpecialItems(stored);
  pNation->GetAvailableStoredItems(available);
  // Items 2 and 6 drop out through their foreign owner and castle. Item 1 is carried by a person,
  // so it is not stored. Of the stored ones, 4 already has a nation and 5 is claimed, which leaves
  // 3.
  EXPECT_EQ(ids(all), (std::vector<int32_t>{1, 3, 4, 5}));
  EXPECT_EQ(ids(stored), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(ids(available), (std::vector<int32_t>{3}));
}

}  // namespace
