// Central armies formed at the capital, at most three at a time; when a castle counts as secure;
// and the nation's posts linked after loading.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "shell/DDMode.h"
#include "shell/ModeIds.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Builds nation 1 with castle 1 as its capital and person 100 as its ruler, but gives the castle
// no troops and no reserve generals, so each test adds what its case needs.
class NationCentralArmyTest : public ::testing::Test {
 protected:
  NationCentralArmyTest() {
    m_nation = m_small.AddNation(1);
    m_nation->m_nCapitalID = 1;
    m_capital = m_small.AddCastle(1, m_nation);
    m_capital->m_pCampaignData = &m_small.m_campaign;
    m_capital->m_nCulture = 1;
    CPerson* pRuler = m_small.AddPerson(100, m_capital, PERSON_JOB_RULER);
    pRuler->m_nTitle = 1;
    m_nation->SetRuler(pRuler, false);
  }
  // Ids run upward from nFirstID, so calls in one test need ranges that don't overlap: 10 with 12
  // people takes 10 to 21, 40 with 24 takes 40 to 63, both clear of the ruler's 100.
  void AddGenerals(int nFirstID, int nCount) {
    for (int i = 0; i < nCount; ++i) {
      CPerson* p = m_small.AddPerson(nFirstID + i, m_capital, PERSON_JOB_GENERAL);
      p->m_nLeadership = 50;
      p->m_nTitle = 1;
      m_capital->m_listReserveGenerals.AddTail(p);
    }
  }

  // Declared before the campaign, so the flags are set before it is built and restored only after
  // it is destroyed.
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_capital = nullptr;
};

TEST_F(NationCentralArmyTest, FormedAtTheCapitalUpToThree) {
  // Without troops nobody can be given any: no army.
  AddGenerals(10, 12);
  EXPECT_EQ(m_nation->RaiseCentralArmy(5, 0), nullptr);
  // A failed attempt must leave no half-made army behind, neither with the nation nor in the
  // campaign.
  EXPECT_EQ(m_nation->m_listWorldArmies.GetCount(), 0);
  EXPECT_EQ(m_small.m_campaign.m_worldArmyList.GetCount(), 0);

  m_capital->m_resource.m_nHeavyInfantry = 5000;
  m_capital->m_resource.m_nLightInfantry = 5000;
  CWorldArmy* pFirst = m_nation->RaiseCentralArmy(5, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_TRUE(pFirst->m_bNationalArmy);
  EXPECT_EQ(pFirst->m_nType, WORLD_ARMY_TYPE_LAND);
  EXPECT_EQ(pFirst->m_ptLocation, m_capital->m_ptPosition);
  EXPECT_TRUE(m_nation->m_listWorldArmies.Contains(pFirst));
  EXPECT_GT(pFirst->GetTroops(-1), 0);
  // Three central armies are the most; a fourth is not formed however many can serve.
  AddGenerals(40, 24);
  // Restocked so that a shortage of heavy infantry is not what stops the later armies.
  m_capital->m_resource.m_nHeavyInfantry = 5000;
  // One army already stands, so two of these four calls bring the count to three and the others
  // must add nothing.
  for (int n = 0; n < 4; ++n) (void)m_nation->RaiseCentralArmy(5, 0);
  EXPECT_EQ(m_nation->m_listWorldArmies.GetCount(), 3);
  EXPECT_EQ(m_nation->RaiseCentralArmy(5, 0), nullptr);

  // A nation without capital forms none.
  m_nation->m_nCapitalID = 99;
  // Emptied so that the limit of three cannot be the reason for the null below; castle 99 does not
  // exist, which leaves the missing capital as the cause.
  m_nation->m_listWorldArmies.m_lstArmies.clear();
  EXPECT_EQ(m_nation->RaiseCentralArmy(5, 0), nullptr);
}

TEST_F(NationCentralArmyTest, ACastleIsSecureFromAThreatRatioOf1Point5WithNoArmyToRaise) {
  // No target and no enemy near: no army is planned.
  m_capital->m_nTargetCastleID = 0;
  m_capital->m_dThreatRatio = 1.49;
  EXPECT_FALSE(m_capital->IsSecure());
  m_capital->m_dThreatRatio = 1.5;
  EXPECT_TRUE(m_capital->IsSecure());
}

TEST_F(NationCentralArmyTest, LinkingThePostsEmptiesThoseHeldAwayAndRepairsTheHoldersJobs) {
  CPerson* pMinister = m_small.AddPerson(200, m_capital, PERSON_JOB_GENERAL);
  CCastle* pOther = m_small.AddCastle(2, m_nation);
  CPerson* pAway = m_small.AddPerson(201, pOther, PERSON_JOB_PRIME_MINISTER);
  CPerson* pForeign = m_small.AddPerson(202, m_capital, PERSON_JOB_CULTURE_MINISTER);
  // He stays in the capital with the matching job, so his nation alone costs him the post.
  pForeign->m_nNationID = 9;
  m_nation->m_anKeyPostLinkIDs[NATION_POST_RULER] = 100;
  m_nation->m_anKeyPostLinkIDs[NATION_POST_PRIME_MINISTER] = pAway->m_nID;
  m_nation->m_anKeyPostLinkIDs[NATION_POST_ECONOMIC_MINISTER] = pMinister->m_nID;
  // No person has this id, so the lookup finds nobody.
  m_nation->m_anKeyPostLinkIDs[NATION_POST_MILITARY_MINISTER] = 999;
  m_nation->m_anKeyPostLinkIDs[NATION_POST_CULTURE_MINISTER] = pForeign->m_nID;
  // Filled after the last person is added, so the minister at castle 2 and the foreigner can both
  // be found and lose their posts for other reasons than a missing entry.
  CPersonIDMap persons;
  for (CPerson* p : m_small.m_campaign.m_personList.m_lstPersons) persons[p->m_nID] = p;
  // On the campaign map the repaired job is a change the map shows.
  ScopedValue<int32_t> mode(g_nCurrentModeId, MODE_WRLD);
  m_nation->ConvertLinkIDsToRealPointers(CWorldArmyIDMap(), persons);
  EXPECT_EQ(m_nation->GetKeyPost(NATION_POST_RULER), m_small.m_campaign.m_personList.FindById(100));
  EXPECT_EQ(m_nation->GetKeyPost(NATION_POST_ECONOMIC_MINISTER), pMinister);
  // He was created as a general; the post decides the job, not the other way round.
  EXPECT_EQ(pMinister->m_dwJobFlag, PERSON_JOB_ECONOMIC_MINISTER);
  EXPECT_TRUE(m_small.m_campaign.m_listChangedPersons.Contains(pMinister));
  for (ENationKeyPost nPost : {NATION_POST_PRIME_MINISTER, NATION_POST_MILITARY_MINISTER, NATION_POST_CULTURE_MINISTER})
    EXPECT_EQ(m_nation->GetKeyPost(nPost), nullptr) << nPost;
  // Emptying a post leaves its former holder's job as it was.
  EXPECT_EQ(pAway->m_dwJobFlag, PERSON_JOB_PRIME_MINISTER);
  // The ids are used up by linking, including those that led to nobody.
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) EXPECT_EQ(m_nation->m_anKeyPostLinkIDs[i], -1);
  // Emptied while the minister it points to still exists.
  m_small.m_campaign.m_listChangedPersons.Clear(false);
}

}  // namespace
