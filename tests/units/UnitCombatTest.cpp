// The unit's combat values against numbers worked out by hand from the rules (each case notes its
// intermediate values), and the melee target choice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "command/CommandTypes.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "units/Unit.h"

namespace {
class UnitCombatTest : public ::testing::Test {
 protected:
  // A loose unit (no battalion) with the ranks given, in the division when one is given.
  static std::unique_ptr<CUnit> Loose(int nUnitNum, int nBattID, int nDivID, int nType,
                                      CDivision* pDiv = nullptr) {
    auto u = std::make_unique<CUnit>();
    u->m_ptPosition = CPoint2i(0, 0);
    u->m_nUnitNum = u->m_nUnitID = nUnitNum;
    u->m_nBattID = nBattID;
    u->m_nDivID = nDivID;
    u->m_nUnitType = nType;
    u->m_pDivision = pDiv;
    u->m_dMoraleFactor = 1.0;
    u->m_dSkillFactor = 1.0;
    u->m_dShockValue = 0.0;
    return u;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 1000};
  BattleForces m_forces;
};
}  // namespace

TEST_F(UnitCombatTest, BlowDamageIsAttackTimesFactorsWithAFloorOf14) {
  struct Case {
    int nAttack;
    double dSkill, dMorale;
    int nExpected;
  } cases[] = {{100, 0.5, 1.0, 50}, {100, 0.1, 1.0, 14}, {0, 1.0, 1.0, 14},
               {200, 0.9, 1.1, 198}, {100, 0.9, -0.8, 14}};
  for (const Case& c : cases) {
    CUnit u;
    u.m_nAttack = c.nAttack;
    u.m_dSkillFactor = c.dSkill;
    u.m_dMoraleFactor = c.dMorale;
    EXPECT_EQ(u.GetBlowDamage(), c.nExpected) << c.nAttack << " " << c.dSkill << " " << c.dMorale;
  }
  // Level 50: skill ln(5.1) x 0.55 = 0.89608; morale 1500: ln(51 x 0.15) x 0.495 + 0.1 = 1.10718;
  // 100 x 0.89608 x 1.10718 = 99.21.
  CUnit u;
  u.m_nAttack = 100;
  u.m_nLevel = 50;
  u.m_dMorale = 1500;
  u.UpdateSkillFactor();
  u.UpdateMoraleFactor();
  EXPECT_NEAR(u.m_dSkillFactor, 0.896082, 1e-6);
  EXPECT_NEAR(u.m_dMoraleFactor, 1.107179, 1e-6);
  EXPECT_EQ(u.GetBlowDamage(), 99);
  // Morale 0 gives a negative factor (ln 0.15 x 0.495 + 0.1), 3000 about 1.445: no bounds apply.
  u.m_dMorale = 0;
  u.UpdateMoraleFactor();
  EXPECT_NEAR(u.m_dMoraleFactor, -0.839074, 1e-6);
  u.m_dMorale = 3000;
  u.UpdateMoraleFactor();
  EXPECT_NEAR(u.m_dMoraleFactor, 1.445410, 1e-6);
}

TEST_F(UnitCombatTest, CommandFactorBlendsGeneralAndLord) {
  CPerson lord, general;
  lord.m_nLeadership = 80;
  general.m_nLeadership = 60;
  general.m_tableSkills.m_nUnitSkill2 = 40;
  CDivision* d0 = m_forces.AddDivision(0, 0, &lord);
  m_forces.AddBattalion(d0, 0, 0, 1);
  CDivision* d1 = m_forces.AddDivision(1, 0, &general);
  CBattalion* b = m_forces.AddBattalion(d1, 0, 0, 2);
  CUnit* u = BattleForces::Units(b)[1];
  // G = 0.6 (leadership), L = 0.8: weight 0 -> 0.6; 0.3 -> 0.42 + 0.24; above 1 counts as 1.
  EXPECT_NEAR(u->GetCommandFactor(0.0, -1), 0.6, 1e-9);
  EXPECT_NEAR(u->GetCommandFactor(0.3, -1), 0.66, 1e-9);
  EXPECT_NEAR(u->GetCommandFactor(2.0, -1), 0.8, 1e-9);
  // A troop type takes the general's skill with it: 0.4 x 0.95 + 0.05 x 0.8.
  EXPECT_NEAR(u->GetCommandFactor(0.05, 2), 0.42, 1e-9);
  // Computer armies under the build switches: max(F, 0.4) x 1.25 at most 1, or F x 0.75.
  {
    ScopedGameFlags flags(GAMEFLAG_BRASK | 0x4);
    EXPECT_NEAR(u->GetCommandFactor(0.3, -1), 0.825, 1e-9);
    m_forces.Army()->m_Player.m_nControlType = 0;  // a human player's army is left alone
    EXPECT_NEAR(u->GetCommandFactor(0.3, -1), 0.66, 1e-9);
    m_forces.Army()->m_Player.m_nControlType = -1;
  }
  {
    ScopedGameFlags flags(GAMEFLAG_BRASK | 0x8);
    EXPECT_NEAR(u->GetCommandFactor(0.3, -1), 0.495, 1e-9);
  }
  // Neither lord nor general: 0, or 0.4 x 1.25 for a computer army under switch 0x4.
  auto loose = Loose(3, 1, 5, 0);
  loose->m_pArmy = m_forces.Army();
  d0->m_pGeneral = nullptr;
  EXPECT_EQ(loose->GetCommandFactor(0.3, -1), 0.0);
  ScopedGameFlags flags(GAMEFLAG_BRASK | 0x4);
  EXPECT_NEAR(loose->GetCommandFactor(0.3, -1), 0.5, 1e-9);
}

TEST_F(UnitCombatTest, HitChanceByTypeOrderTargetAndRank) {
  // Skill factor 1: d = 40. Type 4: x 0.85 = 34. g = (0.1 M + 0.3 d + 0.6 d M)(1 - shock), M = 1.
  CDivision* pDiv = m_forces.AddDivision(1);
  CDivision* pTargetDiv = m_forces.AddDivision(2);
  struct Case {
    int nOrder;
    int nExpected;  // battalion leader (g / 20) of type 4 against a missile unit (d x 16)
  } orders[] = {{1, 24},    // d 544: 489.7 / 20 = 24.49
                {2, 29},    // d 652.8: 587.62 / 20 = 29.38
                {16, 9},    // d 217.6: 195.94 / 20 = 9.80
                {128, 20},  // d 462.4: 416.26 / 20 = 20.81
                {512, 23},  // d 516.8: 465.22 / 20 = 23.26
                {64, 12}};  // other orders x 0.5, d 272: 244.9 / 20 = 12.25
  auto leader = Loose(0, 1, 1, 4, pDiv);
  auto archer = Loose(4, 1, 2, 6, pTargetDiv);
  for (const Case& c : orders) {
    BattleForces::SetOrder(pDiv, c.nOrder);
    EXPECT_EQ(leader->GetHitChance(archer.get()), c.nExpected) << c.nOrder;
  }
  BattleForces::SetOrder(pDiv, ORDER_ATTACK);
  // Ordinary units divide by 50: 587.62 / 50 = 11.75; a division general by 5 (capped at 95).
  auto man = Loose(3, 1, 1, 4, pDiv);
  EXPECT_EQ(man->GetHitChance(archer.get()), 11);
  auto general = Loose(0, 0, 1, 4, pDiv);
  EXPECT_EQ(general->GetHitChance(archer.get()), 95);
  // Recent damage 25 on the target: r = 2, 11.75 x 3 = 35.26. Shock 0.5 halves g: 14.69.
  archer->m_nRecentDamage = 25;
  EXPECT_EQ(man->GetHitChance(archer.get()), 35);
  archer->m_nRecentDamage = 0;
  leader->m_dShockValue = 0.5;
  EXPECT_EQ(leader->GetHitChance(archer.get()), 14);
  leader->m_dShockValue = 0.0;
  // Against a foot unit whose division moves: x 8 (d 326.4: 293.86 / 20 = 14.69), or x 2 while
  // it fights (d 81.6: 73.54 / 20 = 3.68). Without these the chance bottoms out at 1.
  auto foot = Loose(3, 1, 2, 0, pTargetDiv);
  EXPECT_EQ(leader->GetHitChance(foot.get()), 1);
  BattleForces::SetOrder(pTargetDiv, ORDER_MOVE);
  EXPECT_EQ(leader->GetHitChance(foot.get()), 14);
  foot->m_Action.SetType(7);
  EXPECT_EQ(leader->GetHitChance(foot.get()), 3);
  BattleForces::SetOrder(pTargetDiv, -1);
  // Type 5 against type 4: d x 3 = 120 under a charge: 108.1 / 20 = 5.4; against foot x 0.25: 1.
  BattleForces::SetOrder(pDiv, ORDER_CHARGE);
  auto rider = Loose(0, 1, 1, 5, pDiv);
  auto pike = Loose(3, 1, 2, 4, pTargetDiv);
  EXPECT_EQ(rider->GetHitChance(pike.get()), 5);
  EXPECT_EQ(rider->GetHitChance(foot.get()), 1);
}

TEST_F(UnitCombatTest, HitChanceOfFootFollowsTheGeneralsSkill) {
  // A general with skill 60 with troop type 0 and no lord: F = 0.6 x 0.95 = 0.57, d = 40 x 1.07
  // = 42.8, x 16 against a missile unit = 684.8, g = 616.42 / 20 = 30.82.
  CPerson general;
  general.m_tableSkills.m_nUnitSkill0 = 60;
  CDivision* pDiv = m_forces.AddDivision(1, 0, &general);
  m_forces.AddBattalion(pDiv, 0, 0, 1);
  BattleForces::SetOrder(pDiv, ORDER_CHARGE);
  auto leader = Loose(0, 1, 1, 0, pDiv);
  leader->m_pArmy = m_forces.Army();
  auto archer = Loose(4, 1, 2, 6);
  EXPECT_EQ(leader->GetHitChance(archer.get()), 30);
  // Without a general the factor is left out: d = 640, g = 576.1 / 20 = 28.8.
  pDiv->m_pGeneral = nullptr;
  EXPECT_EQ(leader->GetHitChance(archer.get()), 28);
}

TEST_F(UnitCombatTest, GeneralsDuelOnCombatSkill) {
  CPerson a, b;
  a.m_nCombatSkill = 90;
  b.m_nCombatSkill = 30;
  CDivision* da = m_forces.AddDivision(1, 0, &a);
  CDivision* db = m_forces.AddDivision(2, 0, &b);
  auto ga = Loose(0, 0, 1, 0, da);
  auto gb = Loose(0, 0, 2, 0, db);
  auto leaderB = Loose(0, 2, 2, 0, db);
  EXPECT_EQ(ga->GetHitChance(gb.get()), 60);
  EXPECT_EQ(ga->GetHitChance(leaderB.get()), 60);  // any command unit of the other division
  EXPECT_EQ(gb->GetHitChance(ga.get()), 1);        // a weaker general still has 1 in 100
  a.m_nCombatSkill = 100;
  b.m_nCombatSkill = 0;
  EXPECT_EQ(ga->GetHitChance(gb.get()), 95);
}

// A general's special items reach his own unit only: the damage bonus, the morale blow, the hit
// points for his troops, and his combat skill in the duel.
TEST_F(UnitCombatTest, GeneralsItemsAddToHisUnitOnly) {
  SmallCampaign c;
  CPerson* a = c.AddPerson(1, c.AddCastle(3, c.AddNation(2)));
  CPerson b;
  a->m_nCombatSkill = 50;
  b.m_nCombatSkill = 55;
  CDivision* da = m_forces.AddDivision(1, 0, a);
  CDivision* db = m_forces.AddDivision(2, 0, &b);
  auto general = Loose(0, 0, 1, 0, da);
  auto leader = Loose(0, 2, 1, 0, da);
  auto enemy = Loose(0, 0, 2, 0, db);
  EXPECT_EQ(general->GetHitChance(enemy.get()), 1);
  const int32_t kinds[] = {23, 7, 16, 4};
  std::vector<std::unique_ptr<CSpecialItem>> items;
  for (int32_t k : kinds) {
    items.push_back(std::make_unique<CSpecialItem>());
    items.back()->m_nOwnerID = 1;
    items.back()->m_nClass = k;
    items.back()->m_dwEffects = 0x20000;  // combat skill +10 each
    c.m_campaign.m_specialItemList.m_lstItems.push_back(items.back().get());
  }
  EXPECT_EQ(general->GetGeneralAttackBonus(), 1000);
  EXPECT_EQ(general->GetGeneralMoraleBlow(), -200);
  EXPECT_EQ(general->GetGeneralTroopBonus(0), 1);
  EXPECT_EQ(general->GetGeneralTroopBonus(1), 300);
  EXPECT_EQ(general->GetHitChance(enemy.get()), 90 - 55);
  for (const CUnit* u : {leader.get(), enemy.get()}) {
    EXPECT_EQ(u->GetGeneralAttackBonus(), 0);
    EXPECT_EQ(u->GetGeneralMoraleBlow(), 0);
    EXPECT_EQ(u->GetGeneralTroopBonus(1), 0);
  }
  c.m_campaign.m_specialItemList.m_lstItems.clear();
}

TEST_F(UnitCombatTest, ChargeEvaluationByAngleAndTarget) {
  // The charger (type 0, momentum 50) faces 0; the target's heading in sixteenth-turns gives s.
  struct Case {
    int nTargetType, nTargetMomentum, nTargetHeading16, nTargetUnitNum;
    int nChance, nDamage;  // damage trunc(0.4 c) for division type 0, from the unclamped c
  } cases[] = {
      {0, 20, 8, 3, 56, 22},  // head-on: trunc(0.8 x 70)
      {4, 70, 8, 3, 75, 30},  // head-on against pikes: min(T + 15, 75)
      {0, 20, 6, 3, 23, 9},   // s 6: trunc(0.8 x 58) = 46, round(46 x 0.5)
      {4, 5, 6, 3, 33, 13},   // s 6, pikes standing: trunc(0.8 x 52) = 41, round(41 x 0.8)
      {4, 5, 4, 3, 36, 14},   // s 4: 40, round(40 x 0.9)
      {0, 20, 5, 3, 30, 12},  // s 5: 40, round(40 x 0.75)
      {0, 20, 2, 3, 30, 12},  // s 2: trunc(0.8 x 44) = 35, round(35 x 0.85) = 30
      {4, 20, 3, 3, 35, 14},  // s 3 against a non-foot unit: 35
      {0, 20, 1, 3, 0, 0},    // from behind: trunc(0.02 x 30)
      {6, 0, 8, 3, 80, 32},   // missile target: 2 x 40
      {5, 0, 8, 3, 80, 32},   // type 5 (not charge-resistant here): round(2 x 40)
      {0, 20, 8, 0, 28, 11},  // a command unit: trunc(100 x 0.005 x 56)
  };
  CDivision* pDiv = m_forces.AddDivision(1, 0);
  for (const Case& c : cases) {
    auto me = Loose(3, 1, 1, 0, pDiv);
    me->m_nMomentum = 50;
    auto target = Loose(c.nTargetUnitNum, 1, 2, c.nTargetType);
    target->m_nMomentum = c.nTargetMomentum;
    target->m_hHeading = COrientation(16, c.nTargetHeading16);
    int damage = -1;
    EXPECT_EQ(me->EvaluateCharge(target.get(), &damage), c.nChance)
        << c.nTargetType << " s" << c.nTargetHeading16;
    EXPECT_EQ(damage, c.nDamage) << c.nTargetType << " s" << c.nTargetHeading16;
  }
  // Head-on against pikes the own momentum does not count.
  auto pike = Loose(3, 1, 2, 4);
  pike->m_nMomentum = 70;
  pike->m_hHeading = COrientation(16, 8);
  auto still = Loose(3, 1, 1, 0, pDiv);
  int damage = 0;
  EXPECT_EQ(still->EvaluateCharge(pike.get(), &damage), 75);
  // Riders (type 5) do hit pikes with their momentum; the chance is capped, the damage is not:
  // trunc(0.8 x 120) = 96 -> 90, damage trunc(0.4 x 96) = 38.
  auto rider = Loose(3, 1, 1, 5, pDiv);
  rider->m_nMomentum = 50;
  EXPECT_EQ(rider->EvaluateCharge(pike.get(), &damage), 90);
  EXPECT_EQ(damage, 38);
  // From behind at full speed: trunc(0.02 x 100) = 2.
  auto fast = Loose(3, 1, 1, 0, pDiv);
  fast->m_nMomentum = 100;
  auto back = Loose(3, 1, 2, 0);
  EXPECT_EQ(fast->EvaluateCharge(back.get(), &damage), 2);
}

TEST_F(UnitCombatTest, ChargeDamageByDivisionType) {
  auto target = Loose(3, 1, 2, 0);
  target->m_nMomentum = 20;
  target->m_hHeading = COrientation(16, 8);
  // c = 56 head-on. Type 1: round(1.25 x 56) / 3 = 70 / 3 = 23.
  CDivision* d1 = m_forces.AddDivision(1, 1);
  auto a = Loose(3, 1, 1, 0, d1);
  a->m_nMomentum = 50;
  int damage = 0;
  EXPECT_EQ(a->EvaluateCharge(target.get(), &damage), 56);
  EXPECT_EQ(damage, 23);
  // Type 2 scales c twice by 1.5 F. A general with skill 80 with troop type 2 and no lord:
  // F = 0.76, round(1.5 x 0.76 x 56) = 64, round(1.5 x 0.76 x 64) = 73, and the damage is c.
  CPerson general;
  general.m_tableSkills.m_nUnitSkill2 = 80;
  CDivision* d2 = m_forces.AddDivision(2, 2, &general);
  m_forces.AddBattalion(d2, 0, 2, 1);
  auto b = Loose(3, 1, 2, 0, d2);
  b->m_pArmy = m_forces.Army();
  b->m_nMomentum = 50;
  EXPECT_EQ(b->EvaluateCharge(target.get(), &damage), 73);
  EXPECT_EQ(damage, 73);
  // Without a general the factor is 0: no charge at all.
  d2->m_pGeneral = nullptr;
  EXPECT_EQ(b->EvaluateCharge(target.get(), &damage), 0);
  EXPECT_EQ(damage, 0);
}

TEST_F(UnitCombatTest, BlockChanceAndBlockValue) {
  CDivision* pDiv = m_forces.AddDivision(1);
  // Block chance = min(97, trunc(0.1 M + 0.15 b + 0.3 b M)).
  struct Case {
    int nBehaviour, nOrder;
    double M;
    int nExpected;
  } cases[] = {{1, -1, 1.0, 18},    // b 40: 0.1 + 6 + 12
               {0, 512, 1.0, 33},   // b 5 + 70: 0.1 + 11.25 + 22.5
               {2, 1, 1.0, 13},     // b 15 + 15: 0.1 + 4.5 + 9
               {6, 2, 1.0, 27},     // b 30 + 30: 0.1 + 9 + 18
               {-1, 64, 1.0, 36},   // b 50 + 30: 0.1 + 12 + 24
               {3, -1, 0.5, 27},    // b 90: 0.05 + 13.5 + 13.5
               {3, 128, 2.0, 97}};  // b 180: 135.2, capped
  for (const Case& c : cases) {
    auto u = Loose(3, 1, 1, 0, pDiv);
    u->m_Action.SetType(c.nBehaviour);
    BattleForces::SetOrder(pDiv, c.nOrder);
    u->m_dMoraleFactor = c.M;
    EXPECT_EQ(u->GetBlockChance(), c.nExpected) << c.nBehaviour << " " << c.nOrder;
  }
  // Block value = min(95, trunc(0.7 B M + 0.2 B + 0.1 M)); B = 5 once the guard is below 80 %.
  struct ValueCase {
    int nType;
    double dGuard, M;
    int nExpected;
  } values[] = {{0, 1000, 1.0, 67},  // B 75: 52.5 + 15 + 0.1
                {3, 1000, 1.0, 54},  // B 60: 42 + 12 + 0.1
                {0, 799, 1.0, 4},    // B 5: 3.5 + 1 + 0.1
                {6, 1000, 2.0, 1},   // B 1: 1.4 + 0.2 + 0.2
                {0, 1000, 2.0, 95}};  // 105 + 15 + 0.2, capped
  for (const ValueCase& c : values) {
    auto u = Loose(3, 1, 1, c.nType);
    u->m_dMaxGuard = 1000;
    u->m_dGuard = c.dGuard;
    u->m_dMoraleFactor = c.M;
    EXPECT_EQ(u->GetBlockValue(), c.nExpected) << c.nType << " " << c.dGuard;
  }
}

TEST_F(UnitCombatTest, StepAsideChance) {
  struct Case {
    int nType, nAttackerType;
    double dMorale, dAttackerMorale;
    int nDistance, nBehaviour, nExpected;
  } cases[] = {
      {0, 0, 0, 3000, 20, -1, 95},    // b 50 + 50, e = 30 + 100: capped at 95
      {0, 4, 2500, 1500, 5, -1, 75},  // b 25 + 10, e = -10 + 35 = 25, + 50 within reach
      {0, 4, 2500, 1500, 5, 3, 25},   // the same holding (behaviour 3): - 50
      {5, 4, 2500, 1500, 20, -1, 0},  // pikes do not push riders: b 0 + 10, e = -10 + 10
      {0, 6, 3000, 0, 20, -1, 0},     // e = -30: kept at 0
      {0, 0, 1200, 1200, 20, -1, 90},  // b 50 + 40
  };
  for (const Case& c : cases) {
    auto me = Loose(3, 1, 1, c.nType);
    me->m_dMorale = c.dMorale;
    me->m_Action.SetType(c.nBehaviour);
    auto att = Loose(3, 1, 2, c.nAttackerType);
    att->m_dMorale = c.dAttackerMorale;
    att->m_nReach = 10;
    EXPECT_EQ(me->GetStepAsideChance(att.get(), c.nDistance), c.nExpected)
        << c.nType << " vs " << c.nAttackerType << " morale " << c.dMorale;
  }
}

TEST_F(UnitCombatTest, CounterValueBranches) {
  CDivision* pDiv = m_forces.AddDivision(1);
  auto att = Loose(3, 1, 2, 0);
  att->m_ptPosition = CPoint2i(150, 0);
  auto make = [&](int nUnitNum, int nBehaviour, int nOrder, int nDivOrder) {
    auto u = Loose(nUnitNum, 1, 1, 0, pDiv);
    u->m_bInPlace = false;
    u->m_ptPosition = CPoint2i(100, 0);
    u->m_Action.SetType(nBehaviour);
    u->m_Order.m_nType = nOrder;
    u->m_Order.m_ptTarget = CPoint2i(100, 0);  // reach 0: every attacker is outside it
    BattleForces::SetOrder(pDiv, nDivOrder);
    return u;
  };
  EXPECT_EQ(make(3, 5, -1, -1)->GetCounterValue(att.get()), 100);
  auto placed = make(3, 1, -1, -1);
  placed->m_bInPlace = true;
  EXPECT_EQ(placed->GetCounterValue(att.get()), 0);
  auto holding = make(3, 14, -1, -1);
  holding->m_nStrength = 150;
  EXPECT_EQ(holding->GetCounterValue(att.get()), 20);  // 10 + 5 + 5
  holding->m_Action.SetType(16);
  EXPECT_EQ(holding->GetCounterValue(att.get()), 35);  // 5 + 15 + 15
  // Division moving (bit 0x10).
  EXPECT_EQ(make(3, 2, -1, 16)->GetCounterValue(att.get()), 90);
  auto stuck = make(3, 1, -1, 16);
  stuck->m_nStuckCount = 7;
  stuck->m_nRecentDamage = 3;
  EXPECT_EQ(stuck->GetCounterValue(att.get()), 10);
  auto officer = make(0, 1, -1, 16);
  officer->m_nStrength = 150;
  EXPECT_EQ(officer->GetCounterValue(att.get()), 80);
  EXPECT_EQ(make(3, 1, -1, 16)->GetCounterValue(att.get()), 60);
  // Regrouping (bit 0x40).
  auto officer2 = make(0, 1, -1, 64);
  officer2->m_nStuckCount = 7;
  officer2->m_nRecentDamage = 1;
  EXPECT_EQ(officer2->GetCounterValue(att.get()), 30);
  EXPECT_EQ(make(3, 1, -1, 64)->GetCounterValue(att.get()), 90);
  // Otherwise by the unit's own order: 6 -> 40; the attacker outside the order reach x 1.1 = 44,
  // less recent damage / 5; a charging division x 1.3.
  auto u = make(3, 1, 6, ORDER_ATTACK);
  u->m_nRecentDamage = 10;
  EXPECT_EQ(u->GetCounterValue(att.get()), 42);
  u->m_nRecentDamage = 0;
  BattleForces::SetOrder(pDiv, ORDER_CHARGE);
  EXPECT_EQ(u->GetCounterValue(att.get()), 57);  // trunc(1.3 x 44)
  // Within the order reach (target 100 away, attacker 50 from it): no change without a
  // battalion; a charge-resistant attacker in front divides by 12.
  BattleForces::SetOrder(pDiv, ORDER_ATTACK);
  u->m_Order.m_ptTarget = CPoint2i(0, 0);
  att->m_ptPosition = CPoint2i(50, 0);
  EXPECT_EQ(u->GetCounterValue(att.get()), 40);
  auto pike = Loose(3, 1, 2, 4);
  pike->m_ptPosition = CPoint2i(50, 0);
  ASSERT_FALSE(u->IsUnitBehind(pike.get()));
  EXPECT_EQ(u->GetCounterValue(pike.get()), 3);
  // A charging melee attacker faster than the unit: 5.
  auto charger = Loose(3, 1, 2, 0);
  charger->m_Action.SetType(2);
  charger->m_vVelocity = CVector2d(3.0, 4.0);
  charger->m_dSpeedScale = 1.0;
  EXPECT_EQ(u->GetCounterValue(charger.get()), 5);
}

TEST_F(UnitCombatTest, StandChance) {
  auto enemy = Loose(3, 1, 2, 0);
  enemy->m_nArmyID = 1;
  enemy->m_ptPosition = CPoint2i(500, 0);
  auto u = Loose(3, 1, 1, 0);
  u->m_nArmyID = 0;
  u->m_Action.SetType(1);
  u->m_bInPlace = false;
  u->m_Order.m_ptTarget = CPoint2i(1000, 0);
  EXPECT_EQ(u->GetStandChance(enemy.get()), 95);  // the enemy is 500 from the order's target
  u->m_Order.m_ptTarget = CPoint2i(300, 0);
  EXPECT_EQ(u->GetStandChance(enemy.get()), 50);  // within 300 of it
  auto leader = Loose(0, 1, 1, 0);
  leader->m_nArmyID = 0;
  leader->m_Action.SetType(1);
  leader->m_bInPlace = false;
  leader->m_Order.m_ptTarget = CPoint2i(300, 0);
  EXPECT_EQ(leader->GetStandChance(enemy.get()), 95);
  // In place with the battalion's order done: 20, a battalion leader 75.
  CDivision* pDiv = m_forces.AddDivision(1);
  CBattalion* b = m_forces.AddBattalion(pDiv, 1, 0, 2);
  for (CUnit* x : BattleForces::Units(b)) {
    x->m_nArmyID = 0;
    x->m_Action.SetType(1);
    x->m_Order.m_ptTarget = CPoint2i(300, 0);
  }
  EXPECT_EQ(BattleForces::Units(b)[1]->GetStandChance(enemy.get()), 20);
  EXPECT_EQ(BattleForces::Units(b)[0]->GetStandChance(enemy.get()), 75);
  // Behaviour 7 keeps 95; charging units and the same army always stand.
  u->m_Action.SetType(7);
  EXPECT_EQ(u->GetStandChance(enemy.get()), 95);
  u->m_Action.SetType(2);
  EXPECT_EQ(u->GetStandChance(enemy.get()), 100);
  u->m_Action.SetType(1);
  enemy->m_nArmyID = 0;
  EXPECT_EQ(u->GetStandChance(enemy.get()), 100);
}

TEST_F(UnitCombatTest, EngageAndSearchRadiiByDivisionOrder) {
  CDivision* pDiv = m_forces.AddDivision(1);
  auto u = Loose(3, 1, 1, 0, pDiv);
  u->m_nReach = 20;
  struct Case {
    int nOrder;
    bool bIdle, bInPlace;
    int nEngage, nSearch;
  } cases[] = {{1, true, true, 140, 150},    {1, false, false, 100, 50},
               {2, true, true, 140, 150},    {128, true, true, 70, 80},
               {128, false, true, 100, 80},  {512, true, true, 120, 100},
               {512, false, true, 100, 100}, {16, false, true, 70, 50}};
  for (const Case& c : cases) {
    BattleForces::SetOrder(pDiv, c.nOrder);
    pDiv->m_bIdle = c.bIdle;
    u->m_bInPlace = c.bInPlace;
    EXPECT_EQ(u->GetEngageRadius(), c.nEngage) << c.nOrder << " " << c.bIdle;
    EXPECT_EQ(u->GetSearchRadius(), c.nSearch) << c.nOrder << " " << c.bInPlace;
  }
}

TEST_F(UnitCombatTest, TargetPriorityByRankAndHealth) {
  struct Case {
    int nUnit, nBatt, nDiv, nStrength;
    bool bAlive;
    int nExpected;
  } cases[] = {{0, 0, 0, 200, true, 100}, {0, 0, 2, 200, true, 70}, {0, 1, 2, 40, true, 60},
               {3, 1, 2, 50, true, 30},   {0, 0, 0, 200, false, 0}, {3, 1, 2, 10, false, 0}};
  for (const Case& c : cases) {
    auto u = Loose(c.nUnit, c.nBatt, c.nDiv, 0);
    u->m_nStrength = c.nStrength;
    u->m_bAlive = c.bAlive;
    EXPECT_EQ(u->GetTargetPriority(), c.nExpected) << c.nUnit << "/" << c.nBatt << "/" << c.nDiv;
  }
}

namespace {
// Candidates for the melee chooser around a unit at the origin.
class ChooseTargetTest : public UnitCombatTest {
 protected:
  CUnit* Candidate(int nUnitNum, CPoint2i pos) {
    m_owned.push_back(Loose(nUnitNum, 1, 2, 0));
    CUnit* u = m_owned.back().get();
    u->m_ptPosition = pos;
    m_list.Add(u);
    return u;
  }
  // n active attackers on the candidate's attack list.
  void Attackers(CUnit* u, int n) {
    for (int i = 0; i < n; ++i) {
      m_owned.push_back(Loose(3, 1, 1, 0));
      u->m_lstAttackers.Add(m_owned.back().get());
    }
  }
  void TearDown() override {
    for (auto& u : m_owned) u->m_lstAttackers.Clear(false);
  }

  std::unique_ptr<CUnit> m_me = Loose(3, 1, 1, 0);
  std::vector<std::unique_ptr<CUnit>> m_owned;
  CUnitList m_list;
  const CRect2i m_area{-100, -100, 100, 100};
};
}  // namespace

TEST_F(ChooseTargetTest, NearestInTheAreaWins) {
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), nullptr);
  CUnit* far = Candidate(3, CPoint2i(500, 0));
  CUnit* mid = Candidate(3, CPoint2i(60, 0));
  CUnit* near = Candidate(3, CPoint2i(0, 40));
  CUnit* edge = Candidate(3, CPoint2i(100, 0));  // the right edge is outside
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), near);
  EXPECT_EQ(near->m_nTargetedBy, 1);
  // Full targets are passed over: more than 5 attackers, or targeted by more than 4.
  Attackers(near, 6);
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), mid);
  mid->m_nTargetedBy = 5;
  // Nothing left in the area: the list's first unit, counted as targeted.
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), far);
  EXPECT_EQ(far->m_nTargetedBy, 1);
  EXPECT_EQ(edge->m_nTargetedBy, 0);
  // The layer test also applies to that fallback: everybody stands on layer 1.
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, 2), nullptr);
}

TEST_F(ChooseTargetTest, NeverChoosesADeadUnit) {
  CUnit* dead = Candidate(3, CPoint2i(500, 0));
  CUnit* dying = Candidate(3, CPoint2i(10, 0));
  CUnit* living = Candidate(3, CPoint2i(50, 0));
  dead->m_nStrength = 0;
  dying->m_bAlive = false;
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), living);
  // With no living candidate in the area the dead first unit is not handed out.
  living->m_ptPosition = CPoint2i(700, 0);
  EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), nullptr);
  EXPECT_EQ(dead->m_nTargetedBy, 0);
}

TEST_F(ChooseTargetTest, CommandUnitsDrawAndTakeMoreAttackers) {
  SeedRandomStream(0, 12345);
  CUnit* man = Candidate(3, CPoint2i(10, 0));
  CUnit* officer = Candidate(0, CPoint2i(50, 0));
  Attackers(officer, 3);
  int nOfficer = 0;
  for (int i = 0; i < 300; ++i) {
    man->m_nTargetedBy = officer->m_nTargetedBy = 0;
    if (m_me->ChooseTargetInRect(m_area, &m_list, true, -1) == officer) ++nOfficer;
  }
  // Taken at once on a draw of 1 in 1..3, else the nearer man wins.
  EXPECT_GT(nOfficer, 60);
  EXPECT_LT(nOfficer, 140);
  // Eleven attackers: never; the man is skipped (6 attackers) and the list's first comes back.
  Attackers(officer, 8);
  Attackers(man, 6);
  for (int i = 0; i < 30; ++i) {
    officer->m_nTargetedBy = 0;
    EXPECT_EQ(m_me->ChooseTargetInRect(m_area, &m_list, true, -1), man);
  }
  EXPECT_EQ(officer->m_nTargetedBy, 0);
}

TEST_F(UnitCombatTest, BreakOffChance) {
  CDivision* pDiv = m_forces.AddDivision(1);
  auto u = Loose(3, 1, 1, 0, pDiv);
  u->m_nReach = 20;
  EXPECT_EQ(u->GetBreakOffChance(), 100);  // no target
  auto enemy = Loose(3, 1, 2, 0);
  enemy->m_ptPosition = CPoint2i(15, 0);
  g_nBattleFrameCounter = 1000;
  ASSERT_TRUE(u->m_Action.SetTarget(u.get(), enemy.get(), true, false));
  EXPECT_EQ(u->GetBreakOffChance(), 0);  // changed less than 60 frames ago
  // Out of reach comes first, even right after the change.
  enemy->m_ptPosition = CPoint2i(20, 0);
  EXPECT_EQ(u->GetBreakOffChance(), 100);
  enemy->m_ptPosition = CPoint2i(15, 0);
  g_nBattleFrameCounter = 1060;
  EXPECT_EQ(u->GetBreakOffChance(), 1);
  pDiv->m_bIdle = false;
  BattleForces::SetOrder(pDiv, ORDER_MOVE);
  EXPECT_EQ(u->GetBreakOffChance(), 15);
  auto general = Loose(0, 0, 1, 0, pDiv);
  general->m_nReach = 20;
  ASSERT_TRUE(general->m_Action.SetTarget(general.get(), enemy.get(), true, false));
  g_nBattleFrameCounter = 1200;
  BattleForces::SetOrder(pDiv, ORDER_REGROUP);
  EXPECT_EQ(general->GetBreakOffChance(), 5);
  // Strayed from the division: Brask measures from the division, the others from its target.
  u->m_nDistToDivision = 2001;
  EXPECT_EQ(u->GetBreakOffChance(), 100);
  {
    ScopedGameFlags irda(0);
    EXPECT_EQ(u->GetBreakOffChance(), 15);
    u->m_nDistToDivisionTarget = 1001;
    EXPECT_EQ(u->GetBreakOffChance(), 100);
  }
  u->m_Action.SetTarget(u.get(), nullptr, true, false);
  general->m_Action.SetTarget(general.get(), nullptr, true, false);
}
