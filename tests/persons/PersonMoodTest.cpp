/*
 * Checks how a person's satisfaction, loyalty and popularity move, and how one person's mood
 * reaches others. AdjustSatisfaction is the centre: it limits the amount, records it under a
 * cause, shifts loyalty according to integrity and passes the change on to the popularity of the
 * ruler and prime minister. Other tests cover a change of nation, the attraction to a ruler, whom
 * a person favours, and the steps taken once a turn. Persons who depend on a nation or castle are
 * placed in a small campaign, while the others stand alone.
 */
#include <gtest/gtest.h>

#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

TEST(PersonMoodTest, SatisfactionIsClampedAndRecordedByCause) {
  struct Case {
    int nStart, nAmount, nExpected;
  };
  const Case cases[] = {{50, 250, 100}, {95, 10, 100}, {30, -150, 1}, {40, 7, 47}};
  for (const Case& c : cases) {
    CPerson p;
    // The birth year decides whether the person counts as grown up. Someone born in 1500 does,
    // while the child below, born in 1540, does not.
    p.m_nBirthYear = 1500;
    p.m_nSatisfaction = c.nStart;
    p.AdjustSatisfaction(c.nAmount, 8);
    EXPECT_EQ(p.m_nSatisfaction, c.nExpected) << c.nStart << " " << c.nAmount;
    // The recorded total is the amount cut to -100..100, not the change that took effect. Starting
    // at 95, a gain of 10 moves satisfaction by 5 but is recorded as 10.
    EXPECT_EQ(p.m_memory.m_anSatisfactionTotalByCause[8], std::clamp(c.nAmount, -100, 100));
  }
  CPerson p;
  p.m_nBirthYear = 1500;
  // Both amounts fall in the same turn, so they add up to 7 in one entry instead of making two.
  p.AdjustSatisfaction(3, 6);
  p.AdjustSatisfaction(4, 6);
  EXPECT_EQ(p.m_memory.m_alistSatisfactionByCause[6].GetCount(), 1);
  EXPECT_EQ(p.m_memory.m_alistSatisfactionByCause[6].GetLast(), 7);
  // A child's satisfaction does not move.
  CPerson child;
  child.m_nBirthYear = 1540;
  child.m_nSatisfaction = 50;
  child.AdjustSatisfaction(10, 6);
  EXPECT_EQ(child.m_nSatisfaction, 50);
}

// The lower the integrity, the more strongly loyalty swings with satisfaction. Losses and gains
// use different factors: at integrity 5 a loss counts sixfold, a gain of 1 only 1.8. Gains carry
// loyalty to 75 at most; from there on a small gain lifts a person of integrity 92 to 100 and
// leaves one of 50 where he was.
TEST(PersonMoodTest, LoyaltyFollowsSatisfactionByIntegrity) {
  struct Case {
    int nIntegrity, nLoyalty, nAmount, nExpected;
  };
  const Case cases[] = {
      {5, 90, -10, 30},   // x6
      {15, 90, -10, 40},  // x5
      {55, 90, -10, 80},  // x1
      {65, 90, -10, 83},  // RoundToInt(-7.5) = -7
      {85, 90, -10, 87},  // RoundToInt(-3.5) = -3
      {95, 90, -10, 90},  // no change
      {5, 5, -10, 1},     // kept within 1..99
      {5, 50, 1, 51},     // 1.8 cut to 1
      {15, 50, 10, 66},   // x1.6
      {50, 70, 40, 75},   // stops at 75
      {95, 70, 40, 70},   // no change below 75
      {92, 80, 1, 100},   // at 75 or more an upright person becomes fully loyal
      {50, 80, 5, 80},
  };
  for (const Case& c : cases) {
    CPerson p;
    p.m_nBirthYear = 1500;
    p.m_nIntegrity = c.nIntegrity;
    p.m_nLoyalty = c.nLoyalty;
    p.AdjustSatisfaction(c.nAmount, 8);
    EXPECT_EQ(p.m_nLoyalty, c.nExpected) << c.nIntegrity << " " << c.nLoyalty << " " << c.nAmount;
  }
}

// A change of 7 in a subject's satisfaction changes the popularity of both by the same 7. Each
// person is left out of the effect of his own mood, so no one lowers himself.
TEST(PersonMoodTest, SubjectsMoodMovesTheRulersAndPrimeMinistersPopularity) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pRuler = c.AddPerson(1, pCastle, PERSON_JOB_RULER);
  CPerson* pPrime = c.AddPerson(2, pCastle, PERSON_JOB_PRIME_MINISTER);
  pNation->m_apKeyPosts[NATION_POST_PRIME_MINISTER] = pPrime;
  CPerson* pSubject = c.AddPerson(3, pCastle);
  pRuler->m_nPopularity = pPrime->m_nPopularity = 100;
  pSubject->AdjustSatisfaction(-7, 8);
  EXPECT_EQ(pRuler->m_nPopularity, 93);
  EXPECT_EQ(pPrime->m_nPopularity, 93);
  // The prime minister's own mood reaches only the ruler; the ruler's none.
  pPrime->AdjustSatisfaction(-5, 8);
  EXPECT_EQ(pRuler->m_nPopularity, 88);
  EXPECT_EQ(pPrime->m_nPopularity, 93);
  pRuler->AdjustSatisfaction(-5, 8);
  EXPECT_EQ(pRuler->m_nPopularity, 88);
  // The -7 and the -5 add up in one entry of the turn. They are filed under popularity cause 4,
  // although the satisfaction changes were made under cause 8.
  EXPECT_EQ(pRuler->m_memory.m_alistPopularityByCause[4].GetLast(), -12);
}

TEST(PersonMoodTest, PopularityNeverFallsToZeroAndGainsScaleWithCharisma) {
  CPerson p;
  p.m_nPopularity = 500;
  p.AdjustPopularity(-20000, 8);
  EXPECT_EQ(p.m_nPopularity, 1);
  p.m_nCharisma = 50;  // x 1.0
  p.AdjustPopularity(99, 8);
  EXPECT_EQ(p.m_nPopularity, 100);
  // The gain of 10 becomes 12.5 and is cut to 12.
  p.m_nCharisma = 100;  // x 1.25
  p.AdjustPopularity(10, 8);
  EXPECT_EQ(p.m_nPopularity, 112);
  p.AdjustRewardLevel(4);
  // 4 + 3 would be 7, but the reward level stops at 5.
  p.AdjustRewardLevel(3);
  EXPECT_EQ(p.m_reward.m_nRewardLevel, 5);
}

TEST(PersonMoodTest, ChangingNationFollowsTheNewRuler) {
  struct Case {
    int nRuler, nOwn, nLoyalty, nSatisfaction;
  };
  // The two integrities alone decide the new loyalty and satisfaction in these rows. The values to
  // be halved are the same each time.
  const Case cases[] = {
      {95, 92, 92, 72}, {80, 78, 80, 65}, {40, 95, 91, 40},
      {20, 80, 61, 20}, {50, 50, 65, 61}, {99, 10, 89, 61},
  };
  for (const Case& k : cases) {
    SmallCampaign c;
    CNation* pOld = c.AddNation(2);
    CNation* pNew = c.AddNation(4);
    CPerson* pRuler = c.AddPerson(1, c.AddCastle(4, pNew), PERSON_JOB_RULER);
    pRuler->m_nIntegrity = k.nRuler;
    CPerson* p = c.AddPerson(2, c.AddCastle(3, pOld));
    p->m_nIntegrity = k.nOwn;
    // Odd on purpose: halving cuts the fraction, so 301 becomes 150 and the reputation of 51
    // becomes 25.
    p->m_nPopularity = 301;
    p->m_nReputation = 51;
    p->m_reward.m_nRewardLevel = 3;
    // Setting the id does all the work: it halves popularity and reputation, clears the reward
    // level, sets the new mood and notes nation 2 as a former one.
    p->SetNationID(4);
    EXPECT_EQ(p->m_nLoyalty, k.nLoyalty) << k.nRuler << " " << k.nOwn;
    EXPECT_EQ(p->m_nSatisfaction, k.nSatisfaction) << k.nRuler << " " << k.nOwn;
    EXPECT_EQ(p->m_nPopularity, 150);
    EXPECT_EQ(p->m_nReputation, 25);
    EXPECT_EQ(p->m_reward.m_nRewardLevel, 0);
    EXPECT_EQ(p->m_memory.m_listFormerNations.GetLast(), 2);
    // The same id again changes nothing more.
    p->SetNationID(4);
    EXPECT_EQ(p->m_nPopularity, 150);
    EXPECT_EQ(p->m_memory.m_listFormerNations.GetCount(), 1);
    // The base popularity halves to 1 at the least.
    p->m_nPopularity = 1;
    p->SetNationID(2);
    EXPECT_EQ(p->m_nPopularity, 1);
  }
}

TEST(PersonMoodTest, AttractionToRuler) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pRuler = c.AddPerson(1, pCastle, PERSON_JOB_RULER);
  CPerson* pGovernor = c.AddPerson(2, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  CPerson* p = c.AddPerson(3, pCastle);
  pRuler->m_nCharisma = 60;
  pGovernor->m_nCharisma = 40;
  pRuler->m_nPopularity = 700;
  p->m_nPopularity = 100;
  EXPECT_EQ(p->GetAttractionToRuler(pNation, pCastle), 20 + 10);
  // Without a castle there is no governor to count, and the first part drops from 20 to 12. The
  // second part, 10, stays the same.
  EXPECT_EQ(p->GetAttractionToRuler(pNation, nullptr), 12 + 10);
  // A ruler who is the person's father gives 90 instead of the sum above, and a ruler among the
  // favoured gives 100 even before that tie.
  p->m_nFatherID = 1;
  EXPECT_EQ(p->GetAttractionToRuler(pNation, pCastle), 90);
  p->m_memory.m_listFavouredIDs.AddTail(1);
  EXPECT_EQ(p->GetAttractionToRuler(pNation, pCastle), 100);
  p->m_nIntegrity = 30;
  // Person 2 is the governor, not the ruler. A disliked governor can thus pull the result down to
  // 70 although the ruler is still favoured.
  p->m_memory.AddDislikedPerson(2);
  EXPECT_EQ(p->GetAttractionToRuler(pNation, pCastle), 70);
  // Nation 9 has no ruler to be drawn to, which gives 0 whatever the castle.
  EXPECT_EQ(p->GetAttractionToRuler(c.AddNation(9), pCastle), 0);
}

// The lists of persons come before any judgement of character: a favoured person is favoured even
// if also disliked, and a disliked one is refused whatever his merits. Failing both lists,
// integrity must be above 70, or an ambitious person is won by leadership.
TEST(PersonMoodTest, WhomAPersonFavours) {
  CPerson p, other;
  p.m_nID = 1;
  other.m_nID = 2;
  other.m_nIntegrity = 71;
  EXPECT_TRUE(p.Favours(other));
  other.m_nIntegrity = 70;
  EXPECT_FALSE(p.Favours(other));
  p.m_nAmbition = 80;
  other.m_nLeadership = 66;
  EXPECT_TRUE(p.Favours(other));
  p.m_memory.AddDislikedPerson(2);
  EXPECT_FALSE(p.Favours(other));
  p.m_memory.m_listFavouredIDs.AddTail(2);
  EXPECT_TRUE(p.Favours(other));
}

TEST(PersonMoodTest, BraskTurnStepByLoyaltyAndRivalry) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  CPerson* p = c.AddPerson(1, pCastle);
  CPerson* pSpouse = c.AddPerson(2, pCastle);
  p->m_nSpouseID = 2;
  p->m_nLoyalty = 60;
  p->m_nAmbition = 20;
  p->m_nSatisfaction = 50;
  EXPECT_EQ(p->UpdateSatisfactionForTurn(), 0u);
  EXPECT_EQ(p->m_nSatisfaction, 56);  // content, and living with his wife
  // A rival of a weak superior grows discontent.
  p->m_nAmbition = 66;
  p->m_nIntegrity = 50;
  p->m_nPopularity = 300;
  pSpouse->m_nPopularity = 1;
  pSpouse->m_nPoliticalSkill = 1;
  // Gives the person a superior who is far less popular and politically skilled, which is what
  // turns his ambition into discontent.
  pCastle->m_pGovernor = pSpouse;  // a general answers to his governor
  p->UpdateSatisfactionForTurn();
  EXPECT_EQ(p->m_nSatisfaction, 54);
  // Disloyal persons carry the rivalry bit; the bits 0x0FC00000 of the last turn stay.
  p->m_nLoyalty = 20;
  // The low bit is there to be dropped. 0x0FC00000 survives from the last turn and the rivalry bit
  // 0x10000000 joins it, giving 0x1FC00000.
  p->m_memory.m_dwEventBits = 0x0FC00001;
  EXPECT_EQ(p->UpdateSatisfactionForTurn(), 0x1FC00000u);
}

TEST(PersonMoodTest, UlvoTurnStepResentsADemotion) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  CPerson* p = c.AddPerson(1, pCastle);
  CPerson* pLesser = c.AddPerson(2, pCastle);
  p->m_dateJoined = CDate(1540, 0, 1, 0, 0);
  p->m_nAmbition = 51;  // f = 5
  p->m_nIntegrity = 80;
  p->m_nPopularity = 1000;
  p->m_nSatisfaction = 50;
  pLesser->m_nPopularity = 10;
  pLesser->m_nSatisfaction = 50;
  // The last two entries read prime minister, then general, and this fall is what the step looks
  // for. The newest entry goes in last.
  p->m_memory.m_listJobHistory.AddTail(static_cast<int32_t>(PERSON_JOB_PRIME_MINISTER));
  p->m_memory.m_listJobHistory.AddTail(static_cast<int32_t>(PERSON_JOB_GENERAL));
  const uint32_t s = p->UpdateSatisfactionForTurn();
  EXPECT_EQ(s & 8u, 8u);
  EXPECT_EQ(p->m_nSatisfaction, 49);  // (400 - 900) / 5 / 100
  // A popular official's fall saddens the less popular persons of the nation's castles.
  EXPECT_LT(pLesser->m_nSatisfaction, 50);
  // Without a job history, or in the first year of service, the step does nothing.
  CPerson* pNew = c.AddPerson(3, pCastle);
  // He has the same high post in his history but joined too recently, so the return of 0 comes
  // from the length of service.
  pNew->m_dateJoined = CDate(1548, 0, 1, 0, 0);
  pNew->m_memory.m_listJobHistory.AddTail(static_cast<int32_t>(PERSON_JOB_PRIME_MINISTER));
  EXPECT_EQ(pNew->UpdateSatisfactionForTurn(), 0u);
}

TEST(PersonMoodTest, LinkedPersonsSlanderHalvesPopularity) {
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  CPerson* p = c.AddPerson(1, pCastle);
  CPerson* pLinked = c.AddPerson(2, pCastle);
  p->m_nLinkedPersonID = 2;
  pLinked->m_nIntelligence = 99;
  int nHalved = 0;
  SeedRandomStream(0, 21);
  for (int i = 0; i < 100; ++i) {
    // Set back before each roll, so that one halving is seen as exactly 200 and does not carry
    // over into the next round.
    p->m_nPopularity = 400;
    p->ApplyLinkedPersonRoll();
    if (p->m_nPopularity == 200) ++nHalved;
  }
  // The draw over 1..500 is at most 99 about one time in five.
  EXPECT_GT(nHalved, 5);
  // 99 chances in 500 over a hundred rolls give about 20. The wide bounds of 6 to 39 allow for the
  // particular seed.
  EXPECT_LT(nHalved, 40);
  EXPECT_EQ(pLinked->m_memory.m_dwMarkFlags & 1u, 1u);
  // A dead linked person has no effect, and twenty rolls without a change make a lucky miss
  // unlikely.
  pLinked->m_bAlive = false;
  p->m_nPopularity = 400;
  for (int i = 0; i < 20; ++i) p->ApplyLinkedPersonRoll();
  EXPECT_EQ(p->m_nPopularity, 400);
}

// A turn gives each person 1, and the governor g more for the supplies of his castle: 100 + 1 + 5
// = 106. The ruler gains the same g from the governor's step, reaching 105.
TEST(PersonMoodTest, ASuppliedCastleRaisesItsGovernorAndTheRuler) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CCastle* pCapital = c.AddCastle(4, pNation);
  pNation->m_nCapitalID = 4;
  CPerson* pRuler = c.AddPerson(1, pCapital, PERSON_JOB_RULER);
  CPerson* pGovernor = c.AddPerson(2, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  CPerson* pGeneral = c.AddPerson(3, pCastle);
  pCastle->m_resource.m_nSupplies = 1000;  // g = 1000 / 250 + 1 = 5
  pCapital->m_resource.m_nSupplies = 500;  // g = 3
  for (CPerson* p : {pRuler, pGovernor, pGeneral}) p->m_nPopularity = 100;
  pGovernor->UpdatePopularityForTurn();
  EXPECT_EQ(pGovernor->m_nPopularity, 106);
  EXPECT_EQ(pRuler->m_nPopularity, 105);
  pGeneral->UpdatePopularityForTurn();
  EXPECT_EQ(pGeneral->m_nPopularity, 101);
  // 105 + 1 + 3 = 109: the capital's g of 3 is added one time, although he is both the ruler and
  // the one who holds that castle.
  pRuler->UpdatePopularityForTurn();  // his own castle, counted once
  EXPECT_EQ(pRuler->m_nPopularity, 109);
  // The governor still gets his own 6 and reaches 112. Just the share passed up to the ruler is
  // withheld.
  pRuler->m_nBusyTurns = 3;  // an unavailable ruler gains nothing from his governors
  pGovernor->UpdatePopularityForTurn();
  EXPECT_EQ(pRuler->m_nPopularity, 109);
  EXPECT_EQ(pGovernor->m_nPopularity, 112);
}

}  // namespace
