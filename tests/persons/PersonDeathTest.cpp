/*
 * Checks what troop losses and death do to a person and to the campaign around him. The fixture
 * builds one nation with a castle and a ruler; tests add people or items, then call
 * ApplyTroopLosses or RemoveFromCampaign and look at the lists, item owners and posts that are
 * left. A removed person may no longer be read through his pointer, so tests look him up by ID
 * through InCampaign. Who the player's nation is decides whether a ruler's son follows him at once
 * or the post waits.
 */
#include <gtest/gtest.h>

#include "foundation/math/RandStream.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

class PersonDeathTest : public ::testing::Test {
 protected:
  // The nation must exist before its castle, and the castle before its people. The ruler is
  // entered in the nation's key posts as well as given the job flag, since the succession tests
  // ask the nation for its ruler.
  void SetUp() override {
    m_pCastle = m_c.AddCastle(3, m_c.AddNation(2));
    m_pRuler = m_c.AddPerson(1, m_pCastle, PERSON_JOB_RULER);
    m_c.m_campaign.m_nationList.m_lstNations.front()->m_apKeyPosts[NATION_POST_RULER] = m_pRuler;
  }
  // The test keeps only a plain pointer to the item and never deletes it. An owner is named by
  // person ID, so an item can be made for anyone without touching the person.
  CSpecialItem* AddItem(int32_t nID, int32_t nOwnerID) {
    auto* p = new CSpecialItem();
    p->m_nID = nID;
    p->m_nOwnerID = nOwnerID;
    p->m_pCampaignData = &m_c.m_campaign;
    m_c.m_campaign.m_specialItemList.AddUnique(p);
    return p;
  }
  bool InCampaign(int32_t nID) const { return m_c.m_campaign.m_personList.FindById(nID); }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  SmallCampaign m_c;
  CCastle* m_pCastle = nullptr;
  CPerson* m_pRuler = nullptr;
};

TEST_F(PersonDeathTest, ATroopTypeOfManyLosesItsShare) {
  CPerson* p = m_c.AddPerson(10, m_pCastle);
  p->m_nTroopType = 1;
  p->m_nTroopCount = 10;
  // A quarter of 10 troops is 2.5, which leaves 7.5 and so 8 after rounding.
  EXPECT_TRUE(p->ApplyTroopLosses(0.25, true));
  EXPECT_EQ(p->m_nTroopCount, 8);  // RoundToInt(7.5)
  EXPECT_TRUE(p->ApplyTroopLosses(0.0, true));
  EXPECT_EQ(p->m_nTroopCount, 8);
  // Without a base castle the count loses one troop at most.
  CPerson loose;
  loose.m_nTroopType = 1;
  loose.m_nTroopCount = 10;
  EXPECT_TRUE(loose.ApplyTroopLosses(1.0, false));
  EXPECT_EQ(loose.m_nTroopCount, 9);
}

TEST_F(PersonDeathTest, ASingleTroopIsLostWithTheFractionAsChance) {
  CPerson* p = m_c.AddPerson(10, m_pCastle);
  p->m_nTroopType = 7;
  // The fixed seed makes the count repeatable. 400 tries at 0.25 should give about 100 deaths, and
  // the bounds of 60 and 140 leave wide room for another random sequence.
  SeedRandomStream(0, 77);
  int nDeaths = 0;
  for (int i = 0; i < 400; ++i) {
    // A death clears both values, so each pass must restore them or the later tries would start
    // with a dead man.
    p->m_nTroopCount = 1;
    p->m_bAlive = true;
    // The false second argument keeps the dead person in the campaign, which is what lets the loop
    // go on using p.
    if (!p->ApplyTroopLosses(0.25, false)) ++nDeaths;
  }
  EXPECT_GT(nDeaths, 60);  // 25 in 100
  EXPECT_LT(nDeaths, 140);
  // Not removed: he is still listed, dead.
  EXPECT_TRUE(InCampaign(10));
  EXPECT_EQ(p->m_nTroopCount, p->m_bAlive ? 1 : 0);
}

TEST_F(PersonDeathTest, AHistoricalPersonSurvivesTheRollWithOneTroop) {
  CPerson* p = m_c.AddPerson(10, m_pCastle);
  p->m_nTroopType = 1;
  p->m_nTroopCount = 4;
  p->m_bHistorical = true;
  p->m_nSurvivalRating = 100;  // the death roll never kills
  EXPECT_TRUE(p->ApplyTroopLosses(1.0, true));
  EXPECT_TRUE(p->m_bAlive);
  EXPECT_EQ(p->m_nTroopCount, 1);
}

// A general who dies of his losses leaves the campaign: nothing reads him afterwards (the
// sanitizer build watches), his items stay in his castle, his family-member wife leaves with him.
TEST_F(PersonDeathTest, ADeadGeneralLeavesTheCampaignAndHisItemsStayInHisCastle) {
  CPerson* p = m_c.AddPerson(10, m_pCastle);
  CPerson* pWife = m_c.AddPerson(11, m_pCastle, PERSON_JOB_FAMILY_MEMBER);
  // The marriage is entered on both sides, each holding the other's ID.
  p->m_nSpouseID = 11;
  pWife->m_nSpouseID = 10;
  pWife->m_bMale = 0;
  p->m_nTroopType = 1;
  p->m_nTroopCount = 3;
  m_pCastle->m_listReserveGenerals.AddTail(p);
  CSpecialItem* pItem = AddItem(5, 10);
  // With the fraction at 1.0 all three troops are lost, and the true argument asks for removal.
  // From here p and pWife must not be read, so the checks use IDs.
  EXPECT_FALSE(p->ApplyTroopLosses(1.0, true));
  EXPECT_FALSE(InCampaign(10));
  EXPECT_FALSE(InCampaign(11));
  EXPECT_FALSE(m_pCastle->m_listReserveGenerals.FindById(10));
  EXPECT_EQ(pItem->m_nOwnerID, -1);
  EXPECT_EQ(pItem->m_nCastleID, 3);
}

TEST_F(PersonDeathTest, ItemsOfAPersonWhoDiesOtherwiseAreFree) {
  CPerson* p = m_c.AddPerson(10, m_pCastle);
  CSpecialItem* pItem = AddItem(5, 10);
  CSpecialItem* pOther = AddItem(6, 1);
  // Unlike a death by troop losses, this one leaves the item with neither owner nor castle. Item 6
  // belongs to the ruler and must stay his, which shows that only the dead man's items are
  // released.
  p->RemoveFromCampaign(PERSON_DIED_OF_OLD_AGE, -1, false);
  EXPECT_FALSE(InCampaign(10));
  EXPECT_EQ(pItem->m_nOwnerID, -1);
  EXPECT_EQ(pItem->m_nCastleID, -1);
  EXPECT_EQ(pOther->m_nOwnerID, 1);
}

TEST_F(PersonDeathTest, AComputerRulersDeathAppointsHisSonAndOpensHisPost) {
  CNation* pNation = m_c.m_campaign.m_nationList.m_lstNations.front();
  pNation->m_nCapitalID = 3;
  // No nation here has ID 9, so nation 2 counts as run by the computer and the son follows at
  // once.
  m_c.m_campaign.m_nPlayerNationID = 9;
  CPerson* pSon = m_c.AddPerson(2, m_pCastle);
  pSon->m_nFatherID = 1;
  CPerson* pCourtier = m_c.AddPerson(5, m_pCastle);
  pNation->m_government.m_anPosts[7] = 5;
  pCourtier->m_nTitle = 7;
  // 0x97 without 0x80 and 0x01 is 0x16. The second word holds the same two bits, so clearing them
  // in the wrong word would show.
  m_c.m_campaign.m_dwEventFlags[0] = 0x97;
  m_c.m_campaign.m_dwEventFlags[1] = 0x81;
  m_pRuler->RemoveFromCampaign(7, -1, true);
  EXPECT_FALSE(InCampaign(1));
  EXPECT_EQ(pNation->GetRuler(false), pSon);
  // The departing ruler's own general-event marks (0x1, 0x80) go; the clan word stays.
  EXPECT_EQ(m_c.m_campaign.m_dwEventFlags[0], 0x16u);
  EXPECT_EQ(m_c.m_campaign.m_dwEventFlags[1], 0x81u);
  EXPECT_EQ(m_c.m_campaign.m_nFallenPlayerRulerID, -1);

  pCourtier->RemoveFromCampaign(9, -1, true);
  EXPECT_EQ(pNation->m_government.m_anPosts[7], GOVERNMENT_POST_OPEN);  // his court post
  EXPECT_EQ(pNation->GetRuler(false), pSon);  // a courtier's death changes no ruler
}

TEST_F(PersonDeathTest, ThePlayersRulerWaitsForTheSuccessionScreen) {
  CNation* pNation = m_c.m_campaign.m_nationList.m_lstNations.front();
  // The ruler's own nation is now the player's; otherwise the setup of father and son matches the
  // computer's case.
  m_c.m_campaign.m_nPlayerNationID = 2;
  CPerson* pSon = m_c.AddPerson(2, m_pCastle);
  pSon->m_nFatherID = 1;
  m_pRuler->RemoveFromCampaign(7, -1, true);
  EXPECT_TRUE(InCampaign(1));  // kept for the campaign-end screen
  EXPECT_EQ(m_c.m_campaign.m_nFallenPlayerRulerID, 1);
  EXPECT_EQ(pNation->GetRuler(false), nullptr);  // the player chooses
  EXPECT_EQ(pSon->m_dwJobFlag, PERSON_JOB_GENERAL);
}

}  // namespace
