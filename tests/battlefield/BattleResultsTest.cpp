/*
 * Builds battle result records by hand, from battalion to division to army, and checks how they
 * add up and what they do to the persons who led them. Battalion counts enter a division through
 * Aggregate, and divisions enter an army through Finalize, which also settles the score and
 * changes the commanders' rewards at once. ApplyToPerson and ApplyToPersons are the later step
 * that credits kills, ratings, troop losses and deaths. The order is therefore fill, Aggregate,
 * Finalize for an army, then apply. Finalize follows the game variant held in global flags, so the
 * tests that call it set a variant first.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <memory>
#include <vector>

#include "support/CampaignLending.h"
#include "battlefield/BattleResults.h"
#include "campaign/CampaignData.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"

namespace {

// A battalion record of the given commander with its counts.
CBattleResults* NewBattalion(CPerson* pCommander, int nDead, int nLost, int nRemaining,
                             int nMerit, bool bKilled = false) {
  // The record lives on the heap and goes into a division's slot; no test deletes it by hand.
  // Kills are not set here: a test that needs them writes m_Reward.m_nUnitsKilled afterwards,
  // before Aggregate.
  auto* p = new CBattleResults;
  p->m_pCommander = pCommander;
  p->m_nDead = nDead;
  p->m_nLost = nLost;
  p->m_nRemaining = nRemaining;
  p->m_nMerit = nMerit;
  // Integer division drops the remainder, so merit 34 gives 3. Merits of 100 and 40 give 10 and 4,
  // the 14 that the first test expects for the division.
  p->m_nRewardCount = nMerit / 10;
  p->m_bCommanderKilled = bKilled;
  return p;
}

// A division record whose battalion slot 0 is led by the general; merit in slot 0.
CBattleResultsDiv* NewDivision(CPerson* pGeneral, int nMerit, bool bKilled = false) {
  auto* d = new CBattleResultsDiv;
  d->m_apBattalions[0] = NewBattalion(pGeneral, 0, 0, 10, nMerit, bKilled);
  // Finalize works from the division's own fields, so totals and commander must be in place before
  // the division joins an army.
  d->Aggregate();
  return d;
}

}  // namespace

TEST(BattleResultsTest, DivisionSumsItsBattalionsAndTakesSlotZerosCommander) {
  CPerson general, captain;
  CBattleResultsDiv div;
  // Slot 1 stays empty between the two battalions, so the sums have to pass over a null slot.
  div.m_apBattalions[0] = NewBattalion(&general, 2, 1, 7, 100, true);
  div.m_apBattalions[2] = NewBattalion(&captain, 3, 0, 5, 40);
  div.Aggregate();
  EXPECT_EQ(div.m_pCommander, &general);
  EXPECT_TRUE(div.m_bCommanderKilled);
  EXPECT_EQ(div.m_nDead, 5);
  EXPECT_EQ(div.m_nLost, 1);
  EXPECT_EQ(div.m_nRemaining, 12);
  EXPECT_EQ(div.m_nMerit, 140);
  EXPECT_EQ(div.m_nRewardCount, 14);

  // Without battalion slot 0 there is no commander: only the battalions' commanders are settled.
  CPerson leader;
  leader.m_nTroopCount = 9;
  CBattleResultsDiv headless;
  headless.m_apBattalions[1] = NewBattalion(&leader, 4, 0, 0, 0, true);
  headless.m_apBattalions[1]->m_Reward.m_nUnitsKilled = 30;  // merit base 15
  headless.m_apBattalions[1]->m_nTroopType = 2;
  headless.Aggregate();
  EXPECT_EQ(headless.m_pCommander, nullptr);
  headless.ApplyToPerson(-1);
  EXPECT_FALSE(leader.m_bAlive);
  EXPECT_EQ(leader.m_nTroopCount, 9);  // troops belong to the division's commander only
  // Troop type 2 books the merit under m_nTroopMerit2; the battalion of type 1 in the
  // once-per-battle test books its merit under m_nTroopMerit1.
  EXPECT_EQ(headless.m_apBattalions[1]->m_Reward.m_nTroopMerit2, 15);
  EXPECT_EQ(headless.m_Reward.m_nUnitsKilled, 30);
  EXPECT_EQ(headless.m_Reward.m_nTroopMeritTotal, 15);
}

TEST(BattleResultsTest, FinalizeSumsDivisionsAndScalesTheScore) {
  ScopedGameFlags flags;
  SetVariantFlag(EGameVariant::Ozul);
  CPerson lord, general;
  CBattleResultsArmy army;
  army.m_apDivisions[0] = NewDivision(&lord, 700, true);
  army.m_apDivisions[5] = NewDivision(&general, 300);
  // Written after Aggregate has run: the 4 reaches the army only because Finalize adds up division
  // fields and does not go back to the battalions, whose dead are 0.
  army.m_apDivisions[5]->m_nDead = 4;
  army.Finalize(0.5, -400);
  // A negative score grows by a quarter, so -400 becomes -500. The factor 0.5 then applies to
  // merit and score together: (700 + 300 - 500) / 2 = 250.
  EXPECT_EQ(army.m_nScore, -500);
  EXPECT_EQ(army.m_nMerit, (1000 - 500) / 2);
  EXPECT_EQ(army.m_nDead, 4);
  EXPECT_EQ(army.m_nRemaining, 20);
  EXPECT_EQ(army.m_pCommander, &lord);
  EXPECT_TRUE(army.m_bCommanderKilled);
}

TEST(BattleResultsTest, RewardLevelsForACommanderWhoIsNoRuler) {
  // M = 1000 gives k = 3. At level 1 the commander takes one (1 + 3 < 5) and the two best-led
  // eligible division commanders one each; at level 2 he takes none and three of them do.
  for (int nLevel : {1, 2}) {
    ScopedGameFlags flags;
    SetVariantFlag(EGameVariant::Brask);
    CPerson lord, a, b, c, d, dead;
    lord.m_reward.m_nRewardLevel = nLevel;
    a.m_nLeadership = 50;
    b.m_nLeadership = 80;
    c.m_nLeadership = 60;
    d.m_nLeadership = 99;  // merit too low while others qualify
    dead.m_nLeadership = 100;
    CBattleResultsArmy army;
    army.m_apDivisions[0] = NewDivision(&lord, 0);
    // The merits 301, 302, 303, 60 and 34 add up to 1000. Three divisions lie just above the limit
    // of 300, which keeps d out despite the second highest leadership.
    army.m_apDivisions[1] = NewDivision(&a, 301);
    army.m_apDivisions[2] = NewDivision(&b, 302);
    army.m_apDivisions[3] = NewDivision(&c, 303);
    army.m_apDivisions[4] = NewDivision(&d, 60);
    army.m_apDivisions[6] = NewDivision(&dead, 34, true);
    army.Finalize(1.0, 0);
    // The levels checked below follow from k = 3, which needs this merit, so a mismatch ends the
    // test here.
    ASSERT_EQ(army.m_nMerit, 1000);
    // The commander has used one of the three steps. Two remain, so leadership 80 and 60 win and
    // 50 goes without.
    if (nLevel == 1) {
      EXPECT_EQ(lord.m_reward.m_nRewardLevel, 2);
      EXPECT_EQ(b.m_reward.m_nRewardLevel, 1);
      EXPECT_EQ(c.m_reward.m_nRewardLevel, 1);
      EXPECT_EQ(a.m_reward.m_nRewardLevel, 0);
    } else {
      // 2 + 3 is not below 5, so he stays at 2 and the three steps go to a, b and c.
      EXPECT_EQ(lord.m_reward.m_nRewardLevel, 2);
      EXPECT_EQ(a.m_reward.m_nRewardLevel, 1);
      EXPECT_EQ(b.m_reward.m_nRewardLevel, 1);
      EXPECT_EQ(c.m_reward.m_nRewardLevel, 1);
    }
    EXPECT_EQ(d.m_reward.m_nRewardLevel, 0) << nLevel;
    EXPECT_EQ(dead.m_reward.m_nRewardLevel, 0) << nLevel;
  }
}

TEST(BattleResultsTest, CandidatesFallBackToLowerMeritThenToAll) {
  struct Case {
    int merits[2];
    bool rewarded[2];
  };
  const Case cases[] = {
      {{100, 61}, {true, true}},   // none above 300: above 60
      {{10, 61}, {false, true}},
      {{10, 0}, {true, true}},     // none above 60: all
  };
  for (const Case& c : cases) {
    ScopedGameFlags flags;
    SetVariantFlag(EGameVariant::Pemra);
    CPerson lord, x, y;
    // At level 5 the commander takes no step (5 + 3 is not below 5), so neither x nor y can miss
    // out because he used one up.
    lord.m_reward.m_nRewardLevel = 5;
    CBattleResultsArmy army;
    army.m_apDivisions[0] = NewDivision(&lord, 0);
    army.m_apDivisions[1] = NewDivision(&x, c.merits[0]);
    army.m_apDivisions[2] = NewDivision(&y, c.merits[1]);
    // The score tops each case up to the same merit, for example 100 + 61 + 739 = 900, so only the
    // division merits decide who is a candidate.
    army.Finalize(1.0, 900 - c.merits[0] - c.merits[1]);  // k = 3
    // There are three steps for at most two candidates, yet each rises by one only: a step left
    // over is not given to the same person again.
    EXPECT_EQ(x.m_reward.m_nRewardLevel, c.rewarded[0] ? 1 : 0) << c.merits[0];
    EXPECT_EQ(y.m_reward.m_nRewardLevel, c.rewarded[1] ? 1 : 0) << c.merits[1];
  }
}

TEST(BattleResultsTest, ARulerGainsBaseMeritAndALostBattleNeverRaisesPopularity) {
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Brask, EGameVariant::Pemra}) {
    for (int nScore : {2000, -2000}) {
      ScopedGameFlags flags;
      SetVariantFlag(v);
      CCampaignData campaign(1);
      // The campaign's lists receive pointers to objects on this stack frame. Being declared after
      // campaign, this object is destroyed while the campaign still exists.
      CLentToCampaign lent(campaign);
      CNation nation(3);
      nation.m_pCampaignData = &campaign;
      campaign.m_nationList.Add(&nation);
      CPerson ruler;
      ruler.m_pCampaignData = &campaign;
      ruler.m_nNationID = 3;
      ruler.m_dwJobFlag = PERSON_JOB_RULER;
      ruler.m_nPopularity = 4000;
      ruler.m_nCharisma = 100;  // gains would be scaled up
      ruler.m_reward.m_nMeritAdjustment = 5;
      campaign.m_personList.AddTail(&ruler);

      CBattleResultsArmy army;
      army.m_apDivisions[0] = NewDivision(&ruler, 0);
      army.Finalize(1.0, nScore);
      if (nScore > 0) {
        // 5 + 200, the gain being a tenth of the score 2000. Popularity stays at 4000 even after a
        // win.
        EXPECT_EQ(ruler.m_reward.m_nMeritAdjustment, 205) << VariantName(v);
        EXPECT_EQ(ruler.m_nPopularity, 4000);
      } else {
        // -2000 enlarged by a quarter. The loss costs 200 popularity, while the merit adjustment
        // stays at 5 and is not lowered.
        EXPECT_EQ(army.m_nMerit, -2500);
        EXPECT_LT(ruler.m_nPopularity, 4000) << VariantName(v);
        EXPECT_EQ(ruler.m_nPopularity, 3800);
        EXPECT_EQ(ruler.m_reward.m_nMeritAdjustment, 5);
      }
      EXPECT_EQ(ruler.m_reward.m_nRewardLevel, 0);
    }
  }
}

TEST(BattleResultsTest, OzulAndIrdaMoveTheCommandersRating) {
  struct Case {
    int merit;
    int change;
  };
  // Gains and losses are uneven: 2500 raises the rating by 6, while -2500 changes nothing and only
  // -4000 costs a point.
  const Case cases[] = {{2500, 6}, {999, 0}, {-2500, 0}, {-4000, -1}, {-10000, -3}};
  for (EGameVariant v : {EGameVariant::Ozul, EGameVariant::Irda}) {
    for (const Case& c : cases) {
      ScopedGameFlags flags;
      SetVariantFlag(v);
      CPerson lord;
      // Starting at 50, the results run from 47 to 56, well away from either end of the scale.
      lord.m_nRating = 50;
      CBattleResultsArmy army;
      army.m_apDivisions[0] = NewDivision(&lord, 0);
      army.Finalize(1.0, c.merit);
      EXPECT_EQ(lord.GetRating(), 50 + c.change) << VariantName(v) << " " << c.merit;
      EXPECT_EQ(lord.m_reward.m_nRewardLevel, 0);
    }
  }
}

TEST(BattleResultsTest, ApplyToPersonCreditsTheDivisionsCommander) {
  struct Case {
    int rating;
    int killedUnits;  // battalion reward kills: merit = kills / 2
    bool killed;
    int troops, dead, lost;
    int wantRating, wantTroops;
  };
  // In the rating rows, 600 kills are merit 300 and add 3, giving 23, lifted to the floor of 25;
  // 1000 kills add 5, giving 102, cut to 99. In the troop rows, dead and lost are taken off and
  // one is added back if the commander was killed; the last row's 2 - 5 + 1 = -2 stops at 0.
  const Case cases[] = {
      {20, 600, false, 10, 0, 0, 25, 10},  // 20 + 3 clamped up
      {97, 1000, false, 10, 0, 0, 99, 10},  // 97 + 5 clamped down
      {70, 0, true, 10, 4, 2, 70, 5},       // 10 - 4 - 2 + 1
      {70, 0, false, 3, 3, 0, 70, 1},       // at least 1 while alive
      {70, 0, true, 2, 5, 0, 70, 0},        // at least 0 when killed
  };
  for (const Case& c : cases) {
    CPerson general;
    general.m_tableSkills.m_nBattleRating = c.rating;
    general.m_nTroopCount = c.troops;
    general.m_nTroopType = 8;  // strength factor 1.0
    CBattleResultsDiv div;
    div.m_apBattalions[0] = NewBattalion(&general, c.dead, c.lost, 0, 0, c.killed);
    div.m_apBattalions[0]->m_Reward.m_nUnitsKilled = c.killedUnits;
    div.Aggregate();
    div.ApplyToPerson(-1);
    EXPECT_EQ(general.m_tableSkills.m_nBattleRating, c.wantRating) << c.rating;
    EXPECT_EQ(general.m_nTroopCount, c.wantTroops) << c.troops;
    EXPECT_EQ(general.m_bAlive, !c.killed);
    EXPECT_EQ(general.m_reward.m_nUnitsKilled, c.killedUnits);
  }

  // The second table's rating grows by strength x merit / 1000, at most 5.
  CPerson general;
  general.m_nTroopType = 8;
  general.m_tableSkills.m_nBattleRating = 70;
  CBattleResultsDiv div;
  div.m_apBattalions[0] = NewBattalion(&general, 0, 0, 5, 0);
  div.m_apBattalions[0]->m_Reward.m_nUnitsKilled = 200;  // merit 100
  div.Aggregate();
  // Worked out on a separate table because ApplyToPerson raises the skill rating first and takes
  // the strength from the raised value; the general still has 70 at this point.
  const int nStrength = [] {
    CTable t;
    t.m_nBattleRating = 71;  // 70 + 100 / 100, as raised just before
    return t.GetStrength(8);
  }();
  div.ApplyToPerson(-1);
  // This test never sets m_tableRatings, so 70 is what a new person starts with. The product is
  // formed before the division, which drops the fraction.
  EXPECT_EQ(general.m_tableRatings.m_nBattleRating, 70 + nStrength * 100 / 1000);

  // It stays in 0..100: a general at the top gains nothing more, one at the bottom loses nothing.
  for (const auto& [nStart, nKilled, nWant] : {std::tuple{99, 200, 100}, std::tuple{100, 200, 100}}) {
    CPerson top;
    top.m_nTroopType = 8;
    top.m_tableRatings.m_nBattleRating = nStart;
    CBattleResultsDiv won;
    won.m_apBattalions[0] = NewBattalion(&top, 0, 0, 5, 0);
    won.m_apBattalions[0]->m_Reward.m_nUnitsKilled = nKilled;
    won.Aggregate();
    won.ApplyToPerson(-1);
    EXPECT_EQ(top.m_tableRatings.m_nBattleRating, nWant) << nStart;
  }
}

TEST(BattleResultsTest, CavalryCountFollowsTheTroopsForTroopTypeTwo) {
  for (bool bKilled : {false, true}) {
    CPerson general;
    general.m_nTroopType = 2;
    general.m_nTroopCount = 8;
    general.m_nCavalryLimit = 2;
    CBattleResultsDiv div;
    // Four men are gone: 8 - 4 = 4 troops, or 5 with the one added back for a killed commander.
    // The limit of 2 would fall below zero by the same loss, so it rests on its floor, 1 if he
    // lives and 0 if not.
    div.m_apBattalions[0] = NewBattalion(&general, 3, 1, 0, 0, bKilled);
    div.Aggregate();
    div.ApplyToPerson(-1);
    EXPECT_EQ(general.m_nTroopCount, bKilled ? 5 : 4);
    EXPECT_EQ(general.m_nCavalryLimit, bKilled ? 0 : 1);  // the floors of each case
  }
}

TEST(BattleResultsTest, PersonsAreCreditedOncePerBattle) {
  ScopedGameFlags flags;
  SetVariantFlag(EGameVariant::Brask);
  ScopedValue<uint32_t> logLevel(g_nLogThreshold, LOG_QUIET);
  CPerson lord, general, captain;
  lord.m_nTroopCount = 20;
  general.m_nTroopCount = 20;
  CBattleResultsArmy army;
  army.m_apDivisions[0] = NewDivision(&lord, 0, true);
  auto* pDiv = new CBattleResultsDiv;
  pDiv->m_apBattalions[0] = NewBattalion(&general, 2, 0, 8, 0);
  pDiv->m_apBattalions[0]->m_Reward.m_nUnitsKilled = 40;
  pDiv->m_apBattalions[0]->m_nTroopType = 1;
  pDiv->m_apBattalions[1] = NewBattalion(&captain, 1, 0, 9, 0, true);
  pDiv->m_apBattalions[1]->m_Reward.m_nUnitsKilled = 6;
  pDiv->Aggregate();
  army.m_apDivisions[7] = pDiv;
  army.Finalize(1.0, 0);

  army.ApplyToPersons(-1);
  EXPECT_TRUE(army.IsApplied());
  EXPECT_FALSE(lord.m_bAlive);
  EXPECT_FALSE(captain.m_bAlive);
  EXPECT_TRUE(general.m_bAlive);
  // 40 + 6: the division's commander is also credited with the kills of the captain's battalion.
  // His troops bear the dead of both battalions as well, 20 - 2 - 1 = 17.
  EXPECT_EQ(general.m_reward.m_nUnitsKilled, 46);
  EXPECT_EQ(general.m_nTroopCount, 17);
  EXPECT_EQ(army.m_Reward.m_nUnitsKilled, 46);
  EXPECT_EQ(pDiv->m_apBattalions[0]->m_Reward.m_nTroopMerit1, 20);

  // A copy, since a reference would change along with the general and the comparisons below could
  // never fail.
  const CReward before = general.m_reward;
  const int nTroops = general.m_nTroopCount;
  const int nRating = general.m_tableSkills.m_nBattleRating;
  army.ApplyToPersons(-1);
  // Called past the army as well: the division itself has to remember that it was credited.
  pDiv->ApplyToPerson(-1);
  EXPECT_EQ(general.m_reward.m_nUnitsKilled, before.m_nUnitsKilled);
  EXPECT_EQ(general.m_reward.m_nTroopMeritTotal, before.m_nTroopMeritTotal);
  EXPECT_EQ(general.m_nTroopCount, nTroops);
  EXPECT_EQ(general.m_tableSkills.m_nBattleRating, nRating);
  EXPECT_EQ(army.m_Reward.m_nUnitsKilled, 46);
  EXPECT_EQ(pDiv->m_apBattalions[0]->m_Reward.m_nTroopMerit1, 20);

  // A reset record may be filled and credited again (the next battle).
  army.Reset(true);
  EXPECT_FALSE(army.IsApplied());
  // The slot no longer holds the division, so pDiv is not used after the reset.
  EXPECT_EQ(army.m_apDivisions[7], nullptr);
  EXPECT_EQ(army.m_anLimits[0], 0);
}
