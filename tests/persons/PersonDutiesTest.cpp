/*
 * Exercises the duties a person has through his post: whom he commands, how a governor's target
 * ratio is rated and rolled, how a campaign score is summed, and when problems are reported to the
 * nation. Each test builds its own small campaign and sets posts, armies and castle figures by
 * hand. Random parts run under a fixed seed and many tries, so results are checked as counts.
 */
#include <gtest/gtest.h>

#include <set>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

TEST(PersonDutiesTest, SubordinatesOfAGovernorAndOfACommander) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pGovernor = c.AddPerson(10, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  CPerson* pReserve = c.AddPerson(11, pCastle);
  pCastle->m_listReserveGenerals.AddTail(pReserve);
  // The army comes with a commander of ID 12, who is fetched from the campaign's person list on
  // the next line.
  CWorldArmy* pArmy = c.AddArmy(pCastle, 12, 10);
  CPerson* pCommander = c.m_campaign.m_personList.FindById(12);
  CPerson* pOfficer = c.AddPerson(13, pCastle);
  pArmy->m_listPersons.AddTail(pOfficer);
  CPerson* pMinister = c.AddPerson(14, pCastle, PERSON_JOB_PRIME_MINISTER);
  CWorldArmy* pHigh = c.AddArmy(pCastle, 15, 10);
  // The army's own commander is swapped for the minister. The person list and the commander ID are
  // separate records, so both have to be changed.
  pHigh->m_listPersons.RemovePerson(c.m_campaign.m_personList.FindById(15));
  pHigh->m_listPersons.AddTail(pMinister);
  pHigh->m_nCommanderID = pMinister->m_nID;  // commands, but outranks the governor

  CPersonList list;
  list.AddTail(pMinister);  // emptied first
  pGovernor->GetSubordinates(list);
  ASSERT_EQ(list.GetCount(), 2);
  // The order is part of the check: the castle's reserve comes before the army commander. The
  // officer is missing because he answers to the commander.
  EXPECT_EQ(list.m_lstPersons.front(), pReserve);
  EXPECT_EQ(list.m_lstPersons.back(), pCommander);

  pCommander->GetSubordinates(list);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.m_lstPersons.front(), pOfficer);
  pOfficer->GetSubordinates(list);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(PersonDutiesTest, GovernorTargetRatioByCase) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pGovernor = c.AddPerson(10, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  CPerson* pGeneral = c.AddPerson(11, pCastle);
  CCastleResource& r = pCastle->m_resource;
  r.m_nCavalryGoal = 100;
  struct Case {
    int nCapacity;
    float fRatio;
  } cases[] = {{100, 1.0f}, {300, 1.0f}, {50, 0.25f}, {150, 0.25f}, {0, 0.0f}, {200, 0.0f}};
  for (const Case& k : cases) {
    r.m_nCavalryCapacity = k.nCapacity;
    EXPECT_FLOAT_EQ(pGovernor->GetGovernorTargetRatio(2), k.fRatio) << k.nCapacity;
  }
  r.m_nCavalryCapacity = 100;
  EXPECT_EQ(pGeneral->GetGovernorTargetRatio(2), 0.0f);  // governs nothing
  EXPECT_EQ(pGovernor->GetGovernorTargetRatio(6), 0.0f);
  EXPECT_EQ(pGovernor->GetGovernorTargetRatio(0), 0.0f);  // no goal for the kind
  SeedRandomStream(0, 11);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(pGovernor->RollGovernorTarget(2));  // ratio 1
  // Capacity is still 100, which gave a ratio of 1 before, so the 0 comes from the busy turns
  // alone.
  pGovernor->m_nBusyTurns = 2;
  EXPECT_EQ(pGovernor->GetGovernorTargetRatio(2), 0.0f);
  int nHits = 0;
  for (int i = 0; i < 200; ++i) nHits += pGovernor->RollGovernorTarget(2) ? 1 : 0;
  EXPECT_LT(nHits, 10);  // only the draw 0 meets a ratio of 0
}

TEST(PersonDutiesTest, CampaignScoreAddsTheReignAndThePlayersArmies) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  c.m_campaign.m_nPlayerNationID = 2;
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* p = c.AddPerson(10, pCastle);
  // Taken before any army or reign exists, so the later checks measure just what each one adds.
  const int nBase = p->GetCampaignScore();
  EXPECT_EQ(nBase, (p->GetPopularity(true) + p->GetIntegrityTrend() + 0 + 1) / 4);

  c.AddArmy(pCastle, 11, 25);
  // The army was made with 25 as its last argument, and the score rises by the same 25.
  EXPECT_EQ(p->GetCampaignScore(), nBase + 25);

  CHistoryRecord reign;
  reign.m_nNationID = 2;
  reign.m_anFigures[HISTORY_ASSASSINATIONS] = 2;
  reign.m_anFigures[HISTORY_CASTLES_GAINED] = 10;
  reign.m_anFigures[HISTORY_CASTLES_TAKEN_BY_FORCE] = 4;
  reign.m_anFigures[HISTORY_NATIONS_ELIMINATED] = 1;
  reign.m_anFigures[HISTORY_BATTLES_LOST] = 6;
  reign.m_anFigures[HISTORY_BATTLES_WON] = 3;
  p->m_listHistoryIDs.AddTail(&reign);
  // The reign adds 24 + 8 + 5 - 6 + 3 = 34 on top of the army's 25.
  EXPECT_EQ(p->GetCampaignScore(), nBase + 25 + 3 * 8 + 2 * 4 + 5 - 6 + 3);
  // The record is a local of this test and is destroyed before the campaign, which was declared
  // earlier. The list is therefore emptied by hand first.
  p->m_listHistoryIDs.m_lstRecords.clear();
}

TEST(PersonDutiesTest, ProblemsAreReportedOnceUntilTheListFills) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* p = c.AddPerson(10, pCastle, PERSON_JOB_PRIME_MINISTER);  // rank 900
  {
    ScopedGameFlags flags(GAMEFLAG_BRASK);
    SeedRandomStream(0, 5);
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(p->ReportProblems());
  }
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  SeedRandomStream(0, 5);
  int nReports = 0;
  for (int i = 0; i < 600; ++i) nReports += p->ReportProblems() ? 1 : 0;
  // The nation's problems do not change here: one report, then only repeats.
  EXPECT_EQ(nReports, 1);
  EXPECT_EQ(pNation->m_listIntD.GetCount(), 1);
  ASSERT_EQ(pNation->m_listIntE.GetCount(), 1);
  EXPECT_EQ(pNation->m_listIntE.GetFirst(), 10);

  // Six entries join the one already there and the first is dropped, leaving six. The next new
  // problem is then the seventh.
  for (int32_t n = 100; n < 106; ++n) pNation->m_listIntD.AddTail(n);
  pNation->m_listIntD.m_lstValues.pop_front();  // the diagnosed problem is new again
  // Stops as soon as the list is empty, because a further call could report again and refill it
  // before the check.
  for (int i = 0; i < 600 && pNation->m_listIntD.GetCount() != 0; ++i) p->ReportProblems();
  EXPECT_EQ(pNation->m_listIntD.GetCount(), 0);  // the seventh entry empties both lists
  EXPECT_EQ(pNation->m_listIntE.GetCount(), 0);

  // Both lists are empty now, so a problem would count as new; a refusal can come only from the
  // rank.
  p->m_dwJobFlag = PERSON_JOB_RULER;  // rank 1000 never reports
  for (int i = 0; i < 600; ++i) ASSERT_FALSE(p->ReportProblems());
}

}  // namespace
