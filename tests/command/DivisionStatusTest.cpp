// The division's upkeep: unit-weighted averages, the strength band, ability timers, a late
// division's arrival pop-ups, the reinforcements' withdrawal after casualties, and the battle
// results filled from the battalions.
#include <gtest/gtest.h>

#include "battlefield/BattleResults.h"
#include "battlefield/Battlefield.h"
#include "battlefield/PersonOrderTexts.h"
#include "command/CommandTestSupport.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "persons/Person.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/PopupMsgDataSet.h"

namespace {

// Each test starts with one division of side 0 under m_general and a second force for side 1. The
// division has no battalions yet, so each test adds just the units its arithmetic needs.
class DivisionStatusTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    m_pDiv = m_own.AddDivision(1, 0, &m_general);
  }
  // Files n enemy units into the own area's middle third.
  void EnemiesInOwnArea(int n) {
    // The units go straight into sector list 4, without sorting by position. List 4 holds the
    // enemies in the middle third of the own area; friends would be filed 18 lists higher, in list
    // 22.
    CDivision* pEnemyDiv = m_enemy.AddDivision(2, 0);
    CBattalion* b = m_enemy.AddBattalion(pEnemyDiv, 0, 0, n);
    for (CUnit* u : BattleForces::Units(b)) m_pDiv->m_aSectorUnits[4].Add(u);
  }
  // Returns -1 for an empty list. Pop-ups pile up during a test, so only the newest one tells what
  // the last call posted.
  static int LastMessage(const CArmy* pArmy) {
    return pArmy->m_listPopupMsgs.IsEmpty() ? -1 : pArmy->m_listPopupMsgs.m_lstMsgs.back()->m_nMsgID;
  }

  // The general is declared before the forces because members are destroyed in reverse order: he
  // is still there while the divisions and battalions that were given his address go away.
  CPerson m_general;
  BattleForces m_own{0};
  BattleForces m_enemy{1};
  CDivision* m_pDiv = nullptr;
};

// nBand is the band expected for nOwn units facing nEnemies in the own area.
struct SBandCase {
  int nOwn;
  int nEnemies;
  int nBand;
};

class DivisionBandTest : public DivisionStatusTest,
                         public ::testing::WithParamInterface<SBandCase> {};

TEST_P(DivisionBandTest, BandFollowsTheShareOfOwnUnits) {
  const SBandCase& c = GetParam();
  m_own.AddBattalion(m_pDiv, 0, 0, c.nOwn);
  if (c.nEnemies) EnemiesInOwnArea(c.nEnemies);
  // 7 is none of the expected bands (0 to 3), so a call that left the field untouched would fail
  // in every case, including those that want 0.
  m_pDiv->m_nStrengthBand = 7;
  m_pDiv->UpdateStrengthBand();
  EXPECT_EQ(m_pDiv->m_nStrengthBand, c.nBand);
}

// The band follows own / (own + enemies). 40 of 40 gives 0, 30 of 40 (75 %) gives 1, 29 of 39
// (about 74.4 %) already gives 2, as does 40 of 80, and 10 of 50 (20 %) gives 3. The two cases
// around 75 % pin that limit down. With no units on either side the share would be 0 / 0, and the
// band has to be 0.
INSTANTIATE_TEST_SUITE_P(Shares, DivisionBandTest,
                         ::testing::Values(SBandCase{40, 0, 0}, SBandCase{40, 40, 2},
                                           SBandCase{30, 10, 1}, SBandCase{29, 10, 2},
                                           SBandCase{10, 40, 3}, SBandCase{0, 0, 0}));

TEST_F(DivisionStatusTest, AveragesWeighBattalionsByTheirLivingUnits) {
  CBattalion* a = m_own.AddBattalion(m_pDiv, 0, 0, 3);
  CBattalion* b = m_own.AddBattalion(m_pDiv, 1, 0, 1);
  for (CUnit* u : BattleForces::Units(a)) {
    u->m_nStrength = 100;
    u->m_nFatigue = 400;
  }
  BattleForces::Units(b)[0]->m_nStrength = 200;
  BattleForces::Units(b)[0]->m_nFatigue = 0;
  m_pDiv->UpdateStatus();
  // A plain mean of the two battalions would be 150; weighted by units it is 500 / 4 = 125.
  // Fatigue is 1200 / 4 = 300 in the same way.
  EXPECT_EQ(m_pDiv->m_nHitPoints, (3 * 100 + 1 * 200) / 4);
  EXPECT_EQ(m_pDiv->m_nFatigue, (3 * 400) / 4);
  EXPECT_TRUE(m_pDiv->m_bHasActiveUnits);

  // Killing a unit only by its flag leaves the sum at 500 while the divisor drops from 4 to 3, so
  // the average rises to 166 (integer division) although no unit grew stronger.
  BattleForces::Units(a)[2]->m_bAlive = false;
  m_pDiv->UpdateStatus();
  // A dead unit not yet booked keeps its battalion's weight (3) but leaves the active count.
  EXPECT_EQ(m_pDiv->m_nHitPoints, (3 * 100 + 200) / 3);
}

TEST_F(DivisionStatusTest, UnitsOnWallsSetTheWallFlags) {
  CBattalion* a = m_own.AddBattalion(m_pDiv, 0, 0, 4);
  const auto units = BattleForces::Units(a);
  for (int i = 0; i < 3; ++i) units[i]->m_dwStateFlags |= 0x10;
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_pDiv->m_dwStateFlags & 0x108u, 0u) << "3 / (4 + 1) is not above 0.7";
  // The fourth unit brings the share to 4 / (4 + 1) = 0.8, above 0.7. Because of the extra 1 in
  // the divisor, a battalion of four needs all its units on the wall.
  units[3]->m_dwStateFlags |= 0x10;
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_pDiv->m_dwStateFlags & 0x108u, 0x108u);
  // Back to 3 / 5 = 0.6: bit 0x8 is cleared again, while 0x100 stays once it has been set.
  units[0]->m_dwStateFlags &= ~0x10u;
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_pDiv->m_dwStateFlags & 0x108u, 0x100u) << "only bit 0x8 follows the units back";
}

TEST_F(DivisionStatusTest, AbilityTimerOfThreeEndsOnTheThirdStep) {
  m_own.AddBattalion(m_pDiv, 0, 0, 2);
  CDivision target(5, nullptr, nullptr, CDivInfo(), nullptr);
  // The target is set beforehand so that the test can see it survive the first two updates and be
  // dropped on the third, in the same update that brings the timer to 0 and posts the pop-up.
  m_pDiv->m_pTargetDivision = &target;
  m_pDiv->m_aAbilityTimers[2] = 3;
  m_pDiv->UpdateStatus();
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_pDiv->m_aAbilityTimers[2], 1);
  EXPECT_EQ(m_pDiv->m_pTargetDivision, &target);
  EXPECT_TRUE(m_own.Army()->m_listPopupMsgs.IsEmpty());
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_pDiv->m_aAbilityTimers[2], 0);
  EXPECT_EQ(m_pDiv->m_pTargetDivision, nullptr);
  EXPECT_EQ(LastMessage(m_own.Army()), POPUP_MSG_PERSON);
}

// The general's word at an ability's end is the end text of the ability's order, as the side he
// leads says it: the communication stop for the first two timers, the division's control for
// the third.
TEST_F(DivisionStatusTest, TheEndOfAnAbilityCarriesTheEndTextOfItsOrder) {
  // The three numbers are arbitrary but distinct, so the value in the pop-up tells which key was
  // looked up. The last argument of the key separates the two wordings: 0 for 70 and 71, 1 for 72.
  CStrToIntMap defs;
  defs.SetAt(BATTLE_GetSpecialOrderTextKey(512, 3, 0).c_str(), 70);
  defs.SetAt(BATTLE_GetSpecialOrderTextKey(256, 3, 0).c_str(), 71);
  defs.SetAt(BATTLE_GetSpecialOrderTextKey(512, 3, 1).c_str(), 72);
  CLocalTextManager texts(8);
  texts.SetTextDefsMap(&defs);
  ScopedValue<CLocalTextManager*> current(g_pLocalTextManager, &texts);
  CBattlefield bf;
  bf.m_Armies.m_lstArmies = {m_own.Army(), m_enemy.Army()};
  // The player leads the other army here, so it is that army's relation to side 0 which the cases
  // change to select the wording.
  bf.m_pPlayerArmy = m_enemy.Army();
  m_pDiv->m_pBattlefield = &bf;

  // Timers 0 and 1 share the text of order 512, and timer 2 has that of order 256. The last case
  // repeats timer 1 with relation 3 and gets 72 instead of 70.
  struct Case {
    int nTimer;
    int nEnemyRelation;
    int nValue;
  } cases[] = {{0, 0, 70}, {1, 0, 70}, {2, 0, 71}, {1, 3, 72}};
  for (const Case& c : cases) {
    m_enemy.Army()->m_Player.m_nRelations[0] = c.nEnemyRelation;
    // A timer of 1 runs out in the very next update, so one call per case is enough.
    m_pDiv->m_aAbilityTimers[c.nTimer] = 1;
    m_pDiv->UpdateStatus();
    ASSERT_EQ(LastMessage(m_own.Army()), POPUP_MSG_PERSON);
    const CPopupMsgDataSet* msg = m_own.Army()->m_listPopupMsgs.m_lstMsgs.back();
    EXPECT_EQ(msg->m_pData, &m_general);
    EXPECT_EQ(msg->m_nValue, c.nValue) << c.nTimer << " " << c.nEnemyRelation;
  }
  // Without a battlefield the general has no text to give.
  m_pDiv->m_pBattlefield = nullptr;
  // The same timer gave 71 above. Now the pop-up is still posted, but its value is -1.
  m_pDiv->m_aAbilityTimers[2] = 1;
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_own.Army()->m_listPopupMsgs.m_lstMsgs.back()->m_nValue, -1);
  // The armies come from the fixture's forces, not from bf, so they are taken out of its list
  // before bf is destroyed at the end of the test.
  bf.m_Armies.m_lstArmies.clear();
}

TEST_F(DivisionStatusTest, CooldownsAndTheGeneralsAbilityCooldown) {
  // Unlike an ability timer, a regroup cooldown or flag timer of 1 lasts through the first update,
  // and its effect ends on the second.
  m_pDiv->m_nRegroupCooldown = 1;
  m_pDiv->m_bSelfOrdered = true;
  m_pDiv->m_dwAbilityFlags = 0x5000;
  m_pDiv->m_nAbilityFlagTimer = 1;
  // The general's cooldown falls by 10 per update and stops at 0: 15, 5, 0 and not -5.
  m_general.m_nAbilityCooldown = 15;
  m_pDiv->UpdateStatus();
  EXPECT_TRUE(m_pDiv->m_bSelfOrdered);
  EXPECT_EQ(m_pDiv->m_dwAbilityFlags, 0x5000u);
  EXPECT_EQ(m_general.m_nAbilityCooldown, 5);
  m_pDiv->UpdateStatus();
  EXPECT_FALSE(m_pDiv->m_bSelfOrdered);
  EXPECT_EQ(m_pDiv->m_dwAbilityFlags, 0u);
  EXPECT_EQ(m_general.m_nAbilityCooldown, 0);
  m_general.m_nAbilityCooldown = 30;
  // A hold keeps the cooldown from falling: it stays at 30 where it would otherwise drop to 20.
  m_general.m_nCooldownHold = 1;
  m_pDiv->UpdateStatus();
  EXPECT_EQ(m_general.m_nAbilityCooldown, 30);
}

TEST_F(DivisionStatusTest, ArrivalPopUpsBySideAndWeather) {
  CArmy* pOwn = m_own.Army();
  CArmy* pEnemy = m_enemy.Army();
  // Both armies need the full table of armies and relations: 1 toward their own side, 3 toward the
  // other.
  for (CArmy* a : {pOwn, pEnemy}) {
    a->m_apArmies[0] = pOwn;
    a->m_apArmies[1] = pEnemy;
    a->m_Player.m_nRelations[0] = a == pOwn ? 1 : 3;
    a->m_Player.m_nRelations[1] = a == pOwn ? 3 : 1;
  }
  pOwn->m_Player.m_nControlType = 0;
  pEnemy->m_Player.m_nControlType = 1;
  CBattlefield field;

  CDivision* pLate = m_own.AddDivision(15, 0, &m_general);
  // The arrival frame is set to a real value so that the reset to -1 shows.
  pLate->m_nArrivalFrame = 100;
  pLate->OnArrival();
  EXPECT_EQ(pLate->m_nArrivalFrame, -1);
  EXPECT_EQ(LastMessage(pOwn), 27);

  CDivision* pFoe = m_enemy.AddDivision(15, 0);
  pFoe->m_pBattlefield = &field;
  // The limit for seeing an arriving enemy lies between 0.3 and 0.5. The same division arrives
  // twice, so only the visibility differs between the two calls.
  field.m_Weather.m_Current.m_fVisibility = 0.3f;
  field.m_Weather.m_nVisibilityFrame = -1;
  pFoe->OnArrival();
  EXPECT_TRUE(pEnemy->m_listPopupMsgs.IsEmpty()) << "an enemy in fog arrives unseen";
  field.m_Weather.m_Current.m_fVisibility = 0.5f;
  field.m_Weather.m_nVisibilityFrame = -1;
  pFoe->OnArrival();
  EXPECT_EQ(LastMessage(pEnemy), 32);

  CDivision* pOther = m_own.AddDivision(20, 0);
  // The list already holds message 27 from the first arrival, so the count is compared rather than
  // checked for emptiness.
  const int nBefore = pOwn->m_listPopupMsgs.GetCount();
  pOther->OnArrival();
  EXPECT_EQ(pOwn->m_listPopupMsgs.GetCount(), nBefore) << "division 20 has no arrival message";
}

struct SRoutCase {
  int nDivID;
  int nPreparedTimes;  // the prepared strength as a multiple of what is left; 0: never prepared
  bool bWithdraws;
};

class DivisionCheckRoutTest : public DivisionStatusTest,
                              public ::testing::WithParamInterface<SRoutCase> {};

TEST_P(DivisionCheckRoutTest, WornReinforcementsLeaveTheBattle) {
  const SRoutCase& c = GetParam();
  CDivision* d = m_own.AddDivision(c.nDivID, 0, &m_general);
  m_own.AddBattalion(d, 0, 0, 3);
  // The starting strength is derived from the strength measured now, so the cases state only the
  // ratio and don't depend on how a unit's strength is worked out.
  const int nLeft = d->GetCombatStrength(true, true);
  ASSERT_GT(nLeft, 0);
  d->m_nInitialStrength = nLeft * c.nPreparedTimes;
  d->CheckRout(0.0, 0.0);  // no casualties: only the strength test
  EXPECT_EQ(d->m_bWithdrawn, c.bWithdraws);
  EXPECT_EQ(d->m_bInTheField, !c.bWithdraws);
}

// Division 12 leaves with a tenth of its strength but stays with a third, so the limit lies
// between them. Division 11 stays even at a tenth. A starting strength of 0 gives no ratio and
// must not count as heavy losses.
INSTANTIATE_TEST_SUITE_P(Numbers, DivisionCheckRoutTest,
                         ::testing::Values(SRoutCase{12, 10, true},   // 10 % left
                                           SRoutCase{11, 10, false},  // not a late division
                                           SRoutCase{12, 3, false},   // a third left
                                           SRoutCase{12, 0, false})); // never prepared

TEST_F(DivisionStatusTest, ResultsCountEveryUnitOnceAndSumIntoTheDivision) {
  CBattalion* a = m_own.AddBattalion(m_pDiv, 0, 0, 4, &m_general);
  // Battalion number 2 leaves a gap at 1: results are stored by battalion number, so slot 1 must
  // stay null instead of the entries moving up.
  CBattalion* b = m_own.AddBattalion(m_pDiv, 2, 0, 2);
  const auto units = BattleForces::Units(a);
  units[0]->m_bFirstUnit = true;
  units[1]->m_bAlive = false;  // died
  units[2]->m_bOnField = false;  // routed off the field: a draw against the rally value
  m_general.m_nRally = 127;      // 0..120 never exceeds 127: the routed unit stays
  BattleForces::Units(b)[0]->m_bAlive = false;

  CBattleResultsDiv results;
  m_pDiv->FillBattleResults(results);
  ASSERT_NE(results.m_apBattalions[0], nullptr);
  EXPECT_EQ(results.m_apBattalions[1], nullptr);
  ASSERT_NE(results.m_apBattalions[2], nullptr);
  EXPECT_EQ(results.m_apBattalions[0]->m_nDead, 1);
  EXPECT_EQ(results.m_apBattalions[0]->m_nLost, 0);
  EXPECT_EQ(results.m_apBattalions[0]->m_nRemaining, 3);
  EXPECT_EQ(a->m_Reward.m_nUnitsLost, 1);
  EXPECT_EQ(m_pDiv->m_nResultUnitCount, 6);
  // One dead in each battalion makes 2. With none lost, 3 remain in the first and 1 in the second,
  // which adds up to the 6 units.
  EXPECT_EQ(results.m_nDead, 2);
  EXPECT_EQ(results.m_nDead + results.m_nLost + results.m_nRemaining, 6);
  EXPECT_EQ(results.m_pCommander, &m_general);
  EXPECT_FALSE(results.m_bCommanderKilled);

  // The general's own unit falls: the division's commander is killed.
  units[0]->m_bAlive = false;
  // A fresh result is filled from the same units, which are counted anew: units 0 and 1 of the
  // first battalion and one of the second make 3 dead.
  CBattleResultsDiv again;
  m_pDiv->FillBattleResults(again);
  EXPECT_TRUE(again.m_bCommanderKilled);
  EXPECT_EQ(again.m_nDead, 3);
}

TEST_F(DivisionStatusTest, TheBattleKindCountsUnitThreeLost) {
  m_own.Army()->m_bBattleKindFlag = true;
  CBattalion* a = m_own.AddBattalion(m_pDiv, 0, 0, 5);
  int n = 0;
  // The numbers are given by hand as 0 to 4, so exactly one unit carries number 3. All five are
  // alive and on the field, so the one loss can come only from the battle kind flag.
  for (CUnit* u : BattleForces::Units(a)) u->m_nUnitID = n++;
  CBattleResultsDiv results;
  m_pDiv->FillBattleResults(results);
  EXPECT_EQ(results.m_nLost, 1);
  EXPECT_EQ(results.m_nRemaining, 4);
  EXPECT_EQ(results.m_apBattalions[0]->m_Reward.m_nUnitsLostAfterBattle, 1);
}

TEST_F(DivisionStatusTest, ArmyResultsCarryTheDivisionsAndTheirTally) {
  CBattalion* a = m_own.AddBattalion(m_pDiv, 0, 0, 3, &m_general);
  BattleForces::Units(a)[1]->m_bAlive = false;
  m_general.m_nTroopCount = 10;
  CBattleResultsArmy results;
  m_own.Army()->FillBattleResults(results);
  ASSERT_NE(results.m_apDivisions[1], nullptr);
  EXPECT_EQ(results.m_apDivisions[1]->m_nDead, 1);
  EXPECT_EQ(m_own.Army()->m_nDivisionTally, 3);
  // The second call must change nothing; taking off the dead again would leave 8.
  results.ApplyToPersons(-1);
  results.ApplyToPersons(-1);
  EXPECT_EQ(m_general.m_nTroopCount, 9) << "credited once: 10 - 1 dead";
}

TEST_F(DivisionStatusTest, SelectionReachesTheUnitsAndTheZoneTestUsesTheOwnArea) {
  CBattalion* a = m_own.AddBattalion(m_pDiv, 0, 0, 2);
  m_pDiv->SetSelected(true);
  EXPECT_TRUE(m_pDiv->m_bSelected);
  for (const CUnit* u : BattleForces::Units(a)) EXPECT_TRUE(u->m_bMiniMapDotShown);
  m_pDiv->SetSelected(false);
  for (const CUnit* u : BattleForces::Units(a)) EXPECT_FALSE(u->m_bMiniMapDotShown);

  m_own.Army()->m_aZoneRects[4] = CRect2i(0, 0, 100, 100);
  m_pDiv->m_aSectorRects[4] = CRect2i(50, 50, 150, 150);  // centre (100, 100): outside
  EXPECT_FALSE(m_pDiv->IsInArmyZone());
  // The centre moves to (99, 99), just inside. At (100, 100) it lay on the zone's right and bottom
  // edges, which don't belong to the zone, although the rectangles overlapped in both cases.
  m_pDiv->m_aSectorRects[4] = CRect2i(50, 50, 148, 148);
  EXPECT_TRUE(m_pDiv->IsInArmyZone());
  EXPECT_TRUE(m_pDiv->RaiseBattleEvent(3, 7));
}

}  // namespace
