/*
 * Checks the arithmetic a person does on his own ratings (level points, troop value, general
 * value) and how other people and owned items change them. The arithmetic tests set fields on a
 * bare CPerson, while those about jobs, superiors, spouses and items build a SmallCampaign that
 * ties the persons to castles and nations. Within a test the steps share one person and build on
 * the fields left by the step before, so their order matters. The general value is checked twice,
 * from bare fields and again with item bonuses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

TEST(PersonSkillsTest, LevelPointsRaiseRatingsUpToTheirLimits) {
  struct Case {
    bool bLeadership;
    int nRating, nPoints, nSpend, nMinimum;
    int nRatingAfter, nPointsAfter;
  };
  // The two rows with minimum 60 differ only in the skill. Leadership tests the requested spend,
  // 55 + 10 = 65, so it passes and the 3 points held are spent. Combat skill cuts the spend to
  // those 3 points first, and 55 + 3 = 58 misses the minimum, so nothing changes.
  const Case cases[] = {
      {true, 95, 3, 10, 0, 98, 0},    // the points run out first
      {true, 95, 10, 10, 0, 99, 6},   // the rating stops at 99
      {true, 55, 3, 10, 60, 58, 0},   // the minimum is compared with L + n, not with the points
      {false, 55, 3, 10, 60, 55, 3},  // combat skill: the points limit the spend first
      {false, 55, 10, 5, 0, 60, 5},  {true, 40, 0, 5, 0, 40, 0},  // no points: nothing
      {false, 98, 10, 5, 0, 99, 9},
  };
  for (const Case& c : cases) {
    CPerson p;
    p.m_nLevelPoints = c.nPoints;
    if (c.bLeadership) {
      p.m_nLeadership = static_cast<int8_t>(c.nRating);
      p.SpendPointsOnLeadership(c.nSpend, c.nMinimum);
      EXPECT_EQ(p.m_nLeadership, c.nRatingAfter) << c.nRating << " +" << c.nSpend;
    } else {
      p.m_nCombatSkill = c.nRating;
      p.SpendPointsOnCombatSkill(c.nSpend, c.nMinimum);
      EXPECT_EQ(p.m_nCombatSkill, c.nRatingAfter) << c.nRating << " +" << c.nSpend;
    }
    EXPECT_EQ(p.m_nLevelPoints, c.nPointsAfter) << c.nRating << " +" << c.nSpend;
  }
}

TEST(PersonSkillsTest, TroopValueGrowsWithSkillsAndIsAtLeastOne) {
  CPerson p;
  p.m_nCombatSkill = 50;
  p.m_nLeadership = 50;
  p.m_nTroopCount = 10;
  // An explicit count of 0 gives 0.0, so the lower bound of 1 holds only when there are men. The
  // count -1 below stands for the person's own m_nTroopCount, here 10.
  EXPECT_EQ(p.GetTroopValue(0, 0), 0.0);
  // n = 1.0 x 10, s = the table strength of type 0, value = n (0.85 (0.5 + k + 0.5) + 0.15).
  const float k = static_cast<float>(p.GetSkillStrength(0) * 0.01 + 0.5);
  // Both ratings of 50 enter as 0.5. The strength term is rounded to float first, since a double k
  // could differ by more than EXPECT_DOUBLE_EQ tolerates.
  EXPECT_DOUBLE_EQ(p.GetTroopValue(0, -1), 10 * (0.85 * (0.5 + k + 0.5) + 0.15));
  // Cavalry weighs 4 per man.
  const float kc = static_cast<float>(p.GetSkillStrength(2) * 0.01 + 0.5);
  // A count of 3 overrides m_nTroopCount: 3 men x 4 = 12.
  EXPECT_DOUBLE_EQ(p.GetTroopValue(2, 3), 12 * (0.85 * (0.5 + kc + 0.5) + 0.15));
  // A weak general with one man still counts as 1.
  p.m_nCombatSkill = 1;
  p.m_nLeadership = 1;
  EXPECT_GE(p.GetTroopValue(0, 1), 1.0);
}

TEST(PersonSkillsTest, BestTroopTypeRespectsTheCavalryAndRiflemanLimits) {
  CPerson p;
  p.m_nTroopCount = 10;
  p.m_nCavalryLimit = 10;
  p.m_nRiflemanLimit = 10;
  // Each round takes away the previous winner by setting its limit to 0, so the next heaviest type
  // must come out of the same person.
  p.ChooseBestTroopType();
  EXPECT_EQ(p.m_nTroopType, 3);  // riflemen weigh 5 per man, more than cavalry's 4
  p.m_nRiflemanLimit = 0;
  p.ChooseBestTroopType();
  EXPECT_EQ(p.m_nTroopType, 2);
  p.m_nCavalryLimit = 0;
  p.ChooseBestTroopType();
  EXPECT_EQ(p.m_nTroopType, 1);  // heavy infantry 1.5 against light infantry's and archers' 1
}

TEST(PersonSkillsTest, GeneralValueFromUnitSkillsCombatAndLeadership) {
  CPerson p;
  p.m_tableSkills.m_nUnitSkill0 = 0;
  p.m_tableSkills.m_nUnitSkill1 = 0;
  p.m_tableSkills.m_nUnitSkill2 = 0;
  p.m_tableSkills.m_nUnitSkill3 = 0;
  p.m_tableSkills.m_nUnitSkill6 = 0;
  // The weighted unit skills multiply the average of combat skill and leadership, so with these
  // five at 0 the result is 0 whatever the two ratings are.
  EXPECT_EQ(p.ComputeGeneralValue(), 0);
  p.m_tableSkills.m_nUnitSkill0 = 20;
  p.m_tableSkills.m_nUnitSkill1 = 11;  // floor(16.5 + 20) = 36
  p.m_tableSkills.m_nUnitSkill6 = 2;   // + 20
  p.m_tableSkills.m_nUnitSkill2 = 3;   // + 9
  p.m_tableSkills.m_nUnitSkill3 = 5;   // + 5: w = 70
  p.m_nCombatSkill = 61;
  // Integer halves: (61 + 40) / 2 drops the .5.
  p.m_nLeadership = 40;                    // a = 50
  EXPECT_EQ(p.ComputeGeneralValue(), 35);  // floor(5.0 x 70) / 10
  // A stored 12000 is not handed back; the getter answers with the computed 35. A negative value
  // passed to the setter also leaves 35 in the field, while 77 is kept as given.
  p.m_nGeneralValue = 12000;
  EXPECT_EQ(p.GetGeneralValue(), 35);
  p.SetGeneralValue(-3);
  EXPECT_EQ(p.m_nGeneralValue, 35);
  p.SetGeneralValue(77);
  EXPECT_EQ(p.GetGeneralValue(), 77);
}

TEST(PersonSkillsTest, UnitSkillOutsideTheOfferedTypesIsMinusOne) {
  CPerson p;
  for (bool bItems : {false, true}) {
    EXPECT_EQ(p.GetUnitSkill(5, bItems), -1);
    EXPECT_EQ(p.GetUnitSkill(-1, bItems), -1);
    // Type 3 reads m_nUnitSkill6, not m_nUnitSkill3: the type number is not the number in the
    // field's name.
    EXPECT_EQ(p.GetUnitSkill(3, bItems), p.m_tableSkills.m_nUnitSkill6);
  }
}

TEST(PersonSkillsTest, GenericCharacters) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pRuler = c.AddPerson(1, pCastle, PERSON_JOB_RULER);
  CPerson* pGovernor = c.AddPerson(2, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  CPerson* pPlain = c.AddPerson(3, pCastle);
  CPerson* pHistorical = c.AddPerson(4, pCastle);
  pHistorical->m_bHistorical = true;
  CPerson* pSon = c.AddPerson(5, pCastle);
  pSon->m_nFatherID = 1;
  // Each of these four fails for a reason of its own: job, governorship, the historical flag, a
  // father. The plain person shares their castle and has none of them.
  EXPECT_FALSE(pRuler->IsGenericCharacter(false));
  EXPECT_FALSE(pGovernor->IsGenericCharacter(false));
  EXPECT_FALSE(pHistorical->IsGenericCharacter(false));
  EXPECT_FALSE(pSon->IsGenericCharacter(false));
  EXPECT_TRUE(pPlain->IsGenericCharacter(false));
  // With the ratings flag only a highly skilled one counts.
  pPlain->m_tableSkills.m_nUnitSkill0 = 90;
  // A 90 in m_nUnitSkill0 is not enough; the 91 in m_nUnitSkill6 tips it.
  EXPECT_FALSE(pPlain->IsGenericCharacter(true));
  pPlain->m_tableSkills.m_nUnitSkill6 = 91;
  EXPECT_TRUE(pPlain->IsGenericCharacter(true));
}

TEST(PersonSkillsTest, SubordinateFollowsHisSuperiorsNation) {
  SmallCampaign c;
  CNation* pA = c.AddNation(2);
  CNation* pB = c.AddNation(4);
  CPerson* pLeader = c.AddPerson(1, c.AddCastle(3, pA));
  CPerson* pOther = c.AddPerson(2, c.AddCastle(4, pB));
  // Starts with the leader serving under the very person he is about to take. The call must turn
  // the link round and clear the leader's own superior, pointer and id alike, or the two would be
  // each other's superior.
  pLeader->m_nSuperiorID = 2;
  pLeader->m_pSuperior = pOther;
  pLeader->TakeAsSubordinate(pOther);
  EXPECT_EQ(pOther->m_pSuperior, pLeader);
  EXPECT_EQ(pOther->m_nSuperiorID, 1);
  EXPECT_EQ(pOther->m_nNationID, 2);
  EXPECT_EQ(pLeader->m_pSuperior, nullptr);
  EXPECT_EQ(pLeader->m_nSuperiorID, -1);
}

TEST(PersonSkillsTest, SpouseOfTheSameNationTeaches) {
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  CPerson* p = c.AddPerson(1, pCastle);
  CPerson* pSpouse = c.AddPerson(2, pCastle);
  p->m_nSpouseID = 2;
  p->m_nIntelligence = p->m_nCombatSkill = 10;
  p->m_nLeadership = 10;
  pSpouse->m_nIntelligence = pSpouse->m_nCombatSkill = 90;
  pSpouse->m_nLeadership = 90;
  // A fixed seed makes the run repeatable. At one in 25, 400 turns bring about 16 raises, from 10
  // to about 26, well inside the bounds of 12 and 40.
  SeedRandomStream(0, 7);
  for (int i = 0; i < 400; ++i) p->LearnFromSpouse();
  // About one turn in 25 raises each rating by one.
  EXPECT_GT(p->m_nIntelligence, 12);
  EXPECT_GT(p->m_nCombatSkill, 12);
  EXPECT_GT(p->m_nLeadership, 12);
  EXPECT_LT(p->m_nIntelligence, 40);
  // A dead spouse is noticed on the next learning turn, which drops the link to -1.
  pSpouse->m_bAlive = false;
  p->LearnFromSpouse();
  EXPECT_EQ(p->m_nSpouseID, -1);
}

TEST(PersonSkillsTest, OwnedItemsRaiseTheSkills) {
  SmallCampaign c;
  CPerson* p = c.AddPerson(1, c.AddCastle(3, c.AddNation(2)));
  p->m_nLeadership = 99;
  p->m_nCombatSkill = 50;
  p->m_nSurvivalRating = 60;
  std::vector<std::unique_ptr<CSpecialItem>> items;
  // The campaign's list gets plain pointers, while `items` owns the objects.
  auto give = [&](int32_t nOwner, int32_t nClass, uint32_t dwEffects, uint32_t dwAbilities) {
    items.push_back(std::make_unique<CSpecialItem>());
    CSpecialItem* pItem = items.back().get();
    pItem->m_nOwnerID = nOwner;
    pItem->m_nClass = nClass;
    pItem->m_dwEffects = dwEffects;
    pItem->m_dwAbilities = dwAbilities;
    c.m_campaign.m_specialItemList.m_lstItems.push_back(pItem);
  };
  for (int i = 0; i < 3; ++i) give(1, 14, 0x80000, 0);
  give(1, 4, 0x20000 | 0x4000, 0x800);
  give(2, 7, 0x80000, 0);                         // someone else's
  // 99 plus 10 for each of the three class 14 items; the one owned by person 2 adds nothing.
  EXPECT_EQ(p->GetLeadership(true, false), 129);  // not limited to 99
  EXPECT_EQ(p->GetLeadership(false, false), 99);
  EXPECT_EQ(p->GetCombatSkill(true), 60);
  EXPECT_EQ(p->GetUnitSkill(0, true), p->GetUnitSkill(0) + 10);
  EXPECT_EQ(p->GetSurvivalRating(true), 160);
  EXPECT_EQ(p->GetItemBattleValueD(), -100);
  // 0x800 is 1 << 11, set on the class 4 item alone.
  EXPECT_TRUE(p->HasAbilityBit11());
  EXPECT_EQ(p->GetItemBattleValueC(), 0);  // three items of class 14: not exactly two
  // The general value counts leadership 129: a = (60 + 129) / 2.
  p->m_tableSkills.m_nUnitSkill0 = 10;
  p->m_tableSkills.m_nUnitSkill1 = 0;
  p->m_tableSkills.m_nUnitSkill2 = 0;
  p->m_tableSkills.m_nUnitSkill3 = 0;
  p->m_tableSkills.m_nUnitSkill6 = 0;
  // Combat skill counts with its bonus, 60 rather than 50, but m_nUnitSkill0 enters as the bare 10
  // although GetUnitSkill(0, true) adds 10. With 20 the result would be 18.
  EXPECT_EQ(p->ComputeGeneralValue(), 9);  // floor(9.4 x 10) / 10
  // The items he owns, all or of one class, in the campaign's order.
  EXPECT_EQ(p->CountSpecialItems(), 4);
  CSpecialItemList mine, ofClass;
  p->GetSpecialItems(mine);
  p->GetSpecialItemsOfClass(ofClass, 4);
  ASSERT_EQ(mine.GetCount(), 4);
  // items[3] is the last one given to person 1; items[4] belongs to person 2 and must not appear.
  EXPECT_EQ(mine.m_lstItems.back(), items[3].get());
  ASSERT_EQ(ofClass.GetCount(), 1);
  EXPECT_EQ(ofClass.m_lstItems.front(), items[3].get());
  EXPECT_EQ(CPerson().CountSpecialItems(), 0);  // no campaign
  // `items` is destroyed before `c`, so the list is emptied first; otherwise the campaign would be
  // left holding dangling pointers.
  c.m_campaign.m_specialItemList.m_lstItems.clear();
}

}  // namespace
