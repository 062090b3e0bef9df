/*
 * Checks how many beats an army's drum has, what morale a beat yields and when a beat is refused,
 * then the queue of popup messages and the ruler's rally. Each test gets a fresh two-division army
 * from the fixture, sets the one condition it is about (nation bits, a flag, a dead lord, a job)
 * and reads the result from return values, unit fields and queued messages. The frame counter and
 * the drum switch are globals, held in scoped values for the length of a test. A campaign or flag
 * local to a test dies before the army does, so its pointer is taken out again at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "support/CampaignLending.h"
#include "ArmyTestSupport.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Terrain.h"
#include "campaign/CampaignData.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"

namespace {

// An army of two divisions whose generals are linked persons, all divisions at morale 800.
class ArmyDrumTest : public WorkDirTest {
 protected:
  ArmyDrumTest() {
    FillFormationSet(m_set);
    FillArmyInfo(m_info, 0.0f, {0, 1});
    std::map<int32_t, CPerson*> map;
    for (int32_t id : m_info.m_listGenerals.m_lstValues) {
      m_persons.push_back(std::make_unique<CPerson>());
      m_persons.back()->m_nID = id;
      m_persons.back()->SetTroopCount(100);
      map[id] = m_persons.back().get();
    }
    // Linking comes before the army is built, because the constructor takes its generals from this
    // info.
    m_info.RelinkPersons(map);
    m_army = std::make_unique<CArmy>(0, m_field.get(), &m_set, m_info, nullptr, false);
    for (CDivision* d : m_army->m_listDivisions.m_lstDivisions) d->m_nMorale = 800;
  }
  ~ArmyDrumTest() override {
    // The army goes first, while the formation set it was built with is still filled; member
    // destruction alone would come only after the Clear below.
    m_army.reset();
    m_set.Clear();
  }
  // Looked up anew on each call, since the result turns null once the lord's unit is dead.
  CUnit* Lord() { return m_army->GetLordUnit(true); }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  ScopedValue<bool> m_switch{g_bMoraleDrumSwitch, false};
  // Declared before the army, so the field is destroyed after it.
  std::unique_ptr<CBattlefield> m_field = MakeField(8000, 6000);
  CFormationSet m_set;
  CArmyInfo m_info;
  std::vector<std::unique_ptr<CPerson>> m_persons;
  std::unique_ptr<CArmy> m_army;
};

TEST_F(ArmyDrumTest, ThreeBeatsThenNoneAndSixForTheNationFeature) {
  CMoraleDrum& drum = m_army->m_MoraleDrum;
  EXPECT_EQ(drum.m_pArmy, m_army.get());
  EXPECT_EQ(drum.m_nUseLimit, 3);
  // Frames 100, 101 and 102: the last one is what the refused beat at frame 200 must leave in
  // place.
  for (int i = 0; i < 3; ++i) {
    g_nBattleFrameCounter = 100 + i;
    EXPECT_GE(drum.Use(), 0);
  }
  EXPECT_EQ(drum.m_nLastUseFrame, 102);
  g_nBattleFrameCounter = 200;
  EXPECT_EQ(drum.Use(), MORALE_DRUM_NO_BEAT_LEFT);
  EXPECT_EQ(drum.m_nUseCount, 3);
  EXPECT_EQ(drum.m_nLastUseFrame, 102) << "a refused beat changes nothing";

  CCampaignData campaign(1);
  CLentToCampaign lent(campaign);
  CNation nation(1);
  nation.m_dwVariantBits |= 0x1000;
  campaign.m_nationList.Add(&nation);
  m_army->m_pCommander->m_pCampaignData = &campaign;
  m_army->m_pCommander->m_nNationID = 1;
  // Init reads the commander's nation, so the campaign and nation ID have to be set before it. It
  // also starts the count afresh: the three beats already spent do not reduce the six.
  drum.Init(m_army.get());
  // The bound of 10 ends the loop should the drum never run out.
  int nBeats = 0;
  while (drum.Use() != MORALE_DRUM_NO_BEAT_LEFT && nBeats < 10) ++nBeats;
  EXPECT_EQ(nBeats, 6);
  m_army->m_pCommander->m_pCampaignData = nullptr;
}

TEST_F(ArmyDrumTest, TheGainFollowsTheAverageDivisionValue) {
  ASSERT_EQ(m_army->GetAverageDivisionValue(), 800);
  ASSERT_NE(Lord(), nullptr);
  // With a lord unit the factor is 0.25 plus his command factor at weight 0.7; without one, 0.25.
  const int nExpected = static_cast<int>((Lord()->GetCommandFactor(0.7, -1) + 0.25) * 200);
  // Above 50 means the lord adds something, so the two cases of this test cannot give the same
  // number.
  EXPECT_GT(nExpected, 50);
  CUnit* pSoldier = m_army->FindDivision(1, false)->m_BattList.GetFirst()->m_UnitList.m_lstUnits.back();
  const double dMorale = pSoldier->m_dMorale;
  EXPECT_EQ(m_army->m_MoraleDrum.Use(), nExpected);
  EXPECT_GT(pSoldier->m_dMorale, dMorale) << "the army's units gain the morale";
  Lord()->m_bAlive = false;
  EXPECT_EQ(m_army->GetLordUnit(true), nullptr);
  // The first beat raised the units' morale but the average still counts as about 800: at 816 the
  // result would be int(0.25 x 204) = 51.
  EXPECT_EQ(m_army->m_MoraleDrum.Use(), 50);  // int(0.25 x int(800 x 0.25))
}

TEST_F(ArmyDrumTest, AFallenFlagStopsOnlyTheLocalPlayersDrum) {
  CTerrain flag(1, 7, COrientation(), CPoint2i(100, 100), CPoint2i(-1000, -1000));
  flag.m_nDamageState = 3;
  m_army->m_apFlags[1] = &flag;
  EXPECT_FALSE(m_army->AreAllFlagsStanding());
  CMoraleDrum& drum = m_army->m_MoraleDrum;

  // A computer army beats for nothing, and the beat counts.
  EXPECT_EQ(drum.Use(), 0);
  // Counted beats reach only 2 of the 3 allowed in this test, so the refusal below comes from the
  // flag and not from the limit.
  EXPECT_EQ(drum.m_nUseCount, 1);

  m_army->m_Player.m_nControlType = 0;  // the local human player
  ASSERT_TRUE(m_army->IsLocalHumanArmy());
  EXPECT_EQ(drum.Use(), MORALE_DRUM_FLAG_DOWN);
  EXPECT_EQ(drum.m_nUseCount, 1) << "a refused beat is not counted";
  // With the switch on, the local player is treated like the computer army above: the beat yields
  // 0 and is counted.
  g_bMoraleDrumSwitch = true;
  EXPECT_EQ(drum.Use(), 0);
  EXPECT_EQ(drum.m_nUseCount, 2);

  flag.m_nDamageState = 0;
  EXPECT_TRUE(m_army->AreAllFlagsStanding());
  m_army->m_apFlags[1] = nullptr;
}

TEST_F(ArmyDrumTest, PopupMessagesQueueInOrderAndMoveToTheBattlesList) {
  CPerson* pLord = m_army->m_pCommander;
  m_army->AddPopupMsg(8, nullptr);
  m_army->AddPersonPopupMsg(1234, pLord);
  ASSERT_EQ(m_army->m_listPopupMsgs.GetCount(), 2);
  const CPopupMsgDataSet* pFirst = m_army->m_listPopupMsgs.GetFirst();
  EXPECT_EQ(pFirst->m_nMsgID, 8);
  EXPECT_EQ(pFirst->m_pData, nullptr);
  EXPECT_EQ(pFirst->m_nState, 0);
  EXPECT_EQ(pFirst->m_nParam1, -1);
  EXPECT_EQ(pFirst->m_nParam2, -1);
  EXPECT_EQ(pFirst->m_nValue, -1);
  EXPECT_TRUE(pFirst->m_ptPos1.IsUnset());
  EXPECT_TRUE(pFirst->m_ptPos2.IsUnset());
  const CPopupMsgDataSet* pSecond = m_army->m_listPopupMsgs.m_lstMsgs.back();
  EXPECT_EQ(pSecond->m_nMsgID, POPUP_MSG_PERSON);
  EXPECT_EQ(pSecond->m_pData, pLord);
  EXPECT_EQ(pSecond->m_nValue, 1234);

  // The battle mode's own list: its records first, then the army's, which leave the army.
  CPopupMsgList battle;
  battle.Add(new CPopupMsgDataSet(49, nullptr, 0, 3, 4, -1));
  battle.AddAll(m_army->m_listPopupMsgs);
  EXPECT_TRUE(m_army->m_listPopupMsgs.IsEmpty());
  std::vector<int> ids;
  for (const CPopupMsgDataSet* p : battle.m_lstMsgs) ids.push_back(p->m_nMsgID);
  // 46 is POPUP_MSG_PERSON, so the army's two messages keep their order behind the battle's own.
  EXPECT_EQ(ids, (std::vector<int>{49, 8, 46}));
  EXPECT_EQ(battle.GetFirst()->m_nParam1, 3);
  EXPECT_EQ(battle.GetFirst()->m_nParam2, 4);
  battle.AddAll(battle);  // onto itself: unchanged
  EXPECT_EQ(battle.GetCount(), 3);
  battle.Clear();
  EXPECT_TRUE(battle.IsEmpty());
  // Messages still queued go with the army (the sanitizer build sees a leak otherwise).
  m_army->AddPopupMsg(52, nullptr);
}

TEST_F(ArmyDrumTest, ABeatLightsTheIndicatorOfDivisionsFreeOfAnAbilityForAHundredSteps) {
  CDivision* d0 = m_army->FindDivision(0, false);
  CDivision* d1 = m_army->FindDivision(1, false);
  // Any of the timers still running should do; the other division has none set here and serves as
  // the contrast.
  d1->m_aAbilityTimers[2] = 40;
  m_army->BeatMoraleDrum();
  ASSERT_EQ(m_army->m_MoraleDrum.m_nUseCount, 1);
  CUnit* u0 = d0->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front();
  CUnit* u1 = d1->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front();
  EXPECT_EQ(u0->m_nSpecialState, 2);
  EXPECT_EQ(u0->m_nSpecialStateTime, 100);
  EXPECT_EQ(u1->m_nSpecialState, 0) << "a division under a timed ability is left out";
  // The state runs out with the unit's timers.
  u0->m_nSpecialStateTime = 2;
  // From 2 to 1 the state holds; the tick that reaches 0 clears it at once.
  u0->TickTimers();
  EXPECT_EQ(u0->m_nSpecialState, 2);
  u0->TickTimers();
  EXPECT_EQ(u0->m_nSpecialState, 0);
  EXPECT_EQ(u0->m_nSpecialStateTime, 0);
}

TEST_F(ArmyDrumTest, TheRulerRalliesTheFieldOnlyWithHisNationsTechnology) {
  CCampaignData campaign(1);
  CLentToCampaign lent(campaign);
  CNation nation(1);
  campaign.m_nationList.Add(&nation);
  CDivision* d0 = m_army->FindDivision(0, false);
  CDivision* d1 = m_army->FindDivision(1, false);
  CPerson* pRuler = d0->m_pGeneral;
  ASSERT_NE(pRuler, nullptr);
  pRuler->m_pCampaignData = &campaign;
  pRuler->m_nNationID = 1;
  pRuler->m_dwJobFlag = PERSON_JOB_RULER;
  // Most of the army has left the field; the lord's division is still in it.
  d1->m_bInTheField = false;
  ASSERT_TRUE(m_army->IsInFieldShareBelow(0.5));
  CUnit* u0 = d0->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front();
  CUnit* u1 = d1->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front();
  u0->m_nStrength = u0->m_nMaxStrength - 150;
  u1->m_nStrength = u1->m_nMaxStrength - 150;
  // A rally queues a message, so the queue's length tells whether one took place.
  auto rallies = [&] { return m_army->m_listPopupMsgs.GetCount(); };

  m_army->RallyAroundRuler();
  EXPECT_EQ(rallies(), 0) << "no rally without the technology";
  EXPECT_EQ(u0->m_nStrength, u0->m_nMaxStrength - 150);

  nation.m_dwVariantBits |= 0x20000;
  m_army->RallyAroundRuler();
  ASSERT_EQ(rallies(), 1);
  EXPECT_EQ(m_army->m_listPopupMsgs.GetFirst()->m_nMsgID, 79);
  // One rally gives 100 strength: 150 short becomes 50 short, and the next adds only the missing
  // 50.
  EXPECT_EQ(u0->m_nStrength, u0->m_nMaxStrength - 50);
  EXPECT_EQ(u0->m_nSpecialState, 5);
  EXPECT_EQ(u0->m_nSpecialStateTime, 15);
  EXPECT_EQ(u1->m_nStrength, u1->m_nMaxStrength - 150) << "a division out of the field";
  m_army->RallyAroundRuler();
  EXPECT_EQ(u0->m_nStrength, u0->m_nMaxStrength) << "capped at the maximum";

  // A ruler whose unit has left the field rallies no one.
  ASSERT_TRUE(u0->m_bOnField);
  u0->m_bOnField = false;
  // Far below the maximum, so the cap cannot hide a gain: a rally would make it 110.
  u0->m_nStrength = 10;
  m_army->RallyAroundRuler();
  EXPECT_EQ(u0->m_nStrength, 10);
  u0->m_bOnField = true;

  // Only the ruler rallies.
  pRuler->m_dwJobFlag = 0;
  // The unit is back on the field and the technology still there, leaving the job flag as the only
  // thing changed.
  u0->m_nStrength = 10;
  m_army->RallyAroundRuler();
  EXPECT_EQ(u0->m_nStrength, 10);
  // The general outlives this test's local campaign, so he must not keep its address.
  pRuler->m_pCampaignData = nullptr;
}

}  // namespace
