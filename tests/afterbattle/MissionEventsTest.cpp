// The scripted campaign's side of mission battles: the objectives of each army, what a battle
// event means, who joins the player, and the persons the story moves after a battle.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/MissionBattleEvent.h"
#include "campaign/MissionObjectives.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

CMissionBattleEvent Event(int32_t nMission, int32_t nArmy, int32_t nValue, int32_t nSource = 1) {
  CMissionBattleEvent e;
  e.m_nMissionNumber = nMission;
  e.m_nArmyIndex = nArmy;
  e.m_nEventValue = nValue;
  e.m_nEventSource = nSource;
  return e;
}

TEST(MissionEventsTest, ObjectivesFollowTheMissionAndArmyAndStayUntouchedOutsideTheTables) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  SmallCampaign c;
  struct Case {
    int32_t nMission, nArmy;
    int32_t dwFlags, nTimeLimit;
    int nIndexes;  // entries of the army-index list
  };
  const Case cases[] = {
      {6, 1, MISSION_OBJECTIVE_HOLD, 200, 1},    {6, 0, MISSION_OBJECTIVE_DEFAULT, -1, 0},
      {3, 2, MISSION_OBJECTIVE_DEFAULT, -1, 0},  {15, 1, MISSION_OBJECTIVE_SPECIAL, -1, 0},
      {17, 0, MISSION_OBJECTIVE_TIMED, 300, 0},  {24, 1, MISSION_OBJECTIVE_HOLD, 600, 0},
      // Outside the tables: the record keeps the values it came with.
      {6, 4, 0x1000, 77, 0},                     {6, -1, 0x1000, 77, 0},
      {31, 0, 0x1000, 77, 0},                    {-1, 0, 0x1000, 77, 0},
  };
  for (const Case& k : cases) {
    CMissionObjectives o;
    const bool bOutside = k.dwFlags == 0x1000;
    if (bOutside) {
      o.m_dwFlags = 0x1000;
      o.m_nTimeLimit = 77;
    }
    c.m_campaign.GetMissionObjectives(k.nMission, k.nArmy, o);
    EXPECT_EQ(o.m_dwFlags, k.dwFlags) << k.nMission << "/" << k.nArmy;
    EXPECT_EQ(o.m_nTimeLimit, k.nTimeLimit) << k.nMission << "/" << k.nArmy;
    EXPECT_EQ(o.m_listArmyIndexes.GetCount(), k.nIndexes) << k.nMission << "/" << k.nArmy;
  }
  CMissionObjectives hold;
  c.m_campaign.GetMissionObjectives(6, 1, hold);
  EXPECT_EQ(hold.m_listArmyIndexes.GetFirst(), 0);
}

TEST(MissionEventsTest, EventsAnswerByTheMissionTable) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  SmallCampaign c;
  struct Case {
    CMissionBattleEvent e;
    int nCode;
  };
  CMissionBattleEvent atPoint = Event(1, 0, 5);
  atPoint.m_ptMapPoint = CPoint2i(5000, 5000);
  CMissionBattleEvent special = Event(15, 1, 7);
  special.m_dwFlags = 0x40;
  special.m_nValue16 = 2;
  const Case cases[] = {
      {Event(6, 1, 200), 5},        {Event(6, 0, -2), 6},        {Event(6, 2, 0), 4},
      {Event(1, 0, -1), 1},         {atPoint, 0},                {Event(8, 0, -1), 9},
      {Event(13, 0, 0), 24},        {special, 18},               {Event(30, 3, 0), 22},
      // A mission the table does not name: 24 from a source, -1 without one.
      {Event(3, 0, 0), 24},         {Event(3, 0, 0, -1), -1},
      // An army or mission the battle cannot have means nothing.
      {Event(6, 4, 200), -1},       {Event(40, 0, 0), -1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(c.m_campaign.HandleMissionBattleEvent(k.e), k.nCode)
        << "mission " << k.e.m_nMissionNumber << " army " << k.e.m_nArmyIndex << " value "
        << k.e.m_nEventValue;
}

TEST(MissionEventsTest, OnlyTheSixthStepsEighthOutcomeBringsAnAlly) {
  std::unique_ptr<CIntList> allies(CCampaignData::GetMissionAllies(6, 8));
  ASSERT_NE(allies, nullptr);
  EXPECT_EQ(allies->GetCount(), 1);
  EXPECT_EQ(allies->GetFirst(), 10283);
  EXPECT_EQ(CCampaignData::GetMissionAllies(6, 7), nullptr);
  EXPECT_EQ(CCampaignData::GetMissionAllies(5, 8), nullptr);
}

class BattleOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pHome = m_c.AddNation(1);
    CCastle* home = m_c.AddCastle(1, m_pHome);
    m_pHome->m_nCapitalID = 1;
    CNation* other = m_c.AddNation(2);
    m_c.AddCastle(10, other);
    m_c.AddCastle(12, other);
    m_pHeld = m_c.AddCastle(16, other);
    (void)home;
  }
  SmallCampaign m_c;
  CNation* m_pHome = nullptr;
  CCastle* m_pHeld = nullptr;
};

TEST_F(BattleOutcomeTest, IrdaEmptiesTheListsAndMovesNobody) {
  ScopedGameFlags flags(0);
  CPerson* p = m_c.AddPerson(10159, m_pHeld);
  CIntList first, second;
  first.AddTail(5);
  second.AddTail(6);
  m_c.m_campaign.ApplyBattleOutcome(9, 1, first, second);
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(p->m_nBaseCastleID, 16);
}

TEST_F(BattleOutcomeTest, UlvoStepsMoveThePersonsOfTheirScript) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  CPerson* rider = m_c.AddPerson(10159, m_pHeld);
  CPerson* joiner = m_c.AddPerson(10212, m_pHeld);
  m_c.m_campaign.m_nMissionNumber = 3;  // a mission was played: no one joins by the step alone
  CIntList first, second;
  m_c.m_campaign.ApplyBattleOutcome(9, 1, first, second);
  EXPECT_EQ(rider->m_nBaseCastleID, 1);
  EXPECT_EQ(rider->m_nTroopType, 2);
  EXPECT_EQ(rider->m_nTroopCount, 40);
  EXPECT_EQ(joiner->m_nBaseCastleID, 16);
  ASSERT_EQ(first.GetCount(), 1);
  EXPECT_EQ(first.GetFirst(), 10159);
  // Before any mission the step's joiners come to castle 1 as well, recorded once.
  m_c.m_campaign.m_nMissionNumber = -1;
  m_c.m_campaign.ApplyBattleOutcome(5, 1, first, second);
  EXPECT_EQ(joiner->m_nBaseCastleID, 1);
  EXPECT_TRUE(first.Contains(10212));
  EXPECT_FALSE(first.Contains(10159));  // already there
}

TEST_F(BattleOutcomeTest, BraskSecondMapGathersTheWonCastlesPersons) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  CPerson* a = m_c.AddPerson(10040, m_pHeld);
  CPerson* b = m_c.AddPerson(10050, m_pHeld);
  CIntList first, second;
  m_c.m_campaign.ApplyBattleOutcome(16, 1, first, second);
  EXPECT_EQ(a->m_nBaseCastleID, 12);
  EXPECT_EQ(b->m_nBaseCastleID, 12);
  EXPECT_EQ(first.GetCount(), 2);
  EXPECT_TRUE(second.IsEmpty());
  // Other steps of that range move nobody; the classic map nothing at all.
  m_c.m_campaign.ApplyBattleOutcome(17, 1, first, second);
  EXPECT_TRUE(first.IsEmpty());
}

}  // namespace
