#include <gtest/gtest.h>

#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "AINationWorld.h"

namespace {

// A ruler who never starts a joint attack on his own (aggression factor 0.01).
void MakePeaceful(CPerson* p) {
  p->m_nAmbition = 1;
  p->m_nBoldness = 1;
  p->m_nCharisma = 99;
}

TEST(NationCastlePolicyTest, OneCastleDefendsUnlessAJointAttackRuns) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CNation* e = w.AddNation(2, 300);
  w.InitFriendships();
  MakePeaceful(n->GetRuler(false));
  CCastle* c = n->GetCapital();
  c->m_dwFlags = 0x20 | 1;  // another bit is kept
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(c->m_dwFlags, 0x20u | 2u);
  EXPECT_EQ(c->m_nTargetCastleID, -1);
  EXPECT_EQ(c->m_dwWorldArmyMissionAssignedByNation, 2u);
  EXPECT_EQ(n->m_nJointAttackCountdown, -1);
  // During a joint attack's countdown the castle attacks; at peace it only defends, at war it
  // marches on the war target's capital.
  n->m_nJointAttackCountdown = 3;
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(c->m_dwFlags & 7u, 1u);
  EXPECT_NE(c->m_dwPolicyFlags & 0x10000u, 0u);
  EXPECT_EQ(c->m_dwWorldArmyMissionAssignedByNation, 2u);
  AINationWorld::SetWar(n, e);
  n->m_intelligence.m_nTargetNationID = 2;
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(n->m_anCastlePolicyValues[0], 20);
  EXPECT_EQ(c->m_nTargetCastleID, 20);
  EXPECT_EQ(c->m_dwWorldArmyMissionAssignedByNation, 4u);
  // The all-out war of a joint attack.
  n->m_dwPolicyFlags = 0x80000;
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(c->m_dwWorldArmyMissionAssignedByNation, 0x400u);
}

TEST(NationCastlePolicyTest, TargetsAndWeakAttackers) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  for (int k = 1; k < 6; ++k) w.AddCastle(10 + k, n, 10 * k);
  CNation* f = w.AddNation(2, 500, 10);
  CNation* g = w.AddNation(3, 900, 500);
  w.InitFriendships();
  MakePeaceful(n->GetRuler(false));
  AINationWorld::SetWar(n, f);
  AINationWorld::SetWar(n, g);
  // Without a war target: the weakest enemy, then the nearest other enemy capital.
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(n->m_intelligence.m_nTargetNationID, 2);
  EXPECT_EQ(n->m_anCastlePolicyValues[0], 20);
  EXPECT_EQ(n->m_anCastlePolicyValues[1], 30);
  // Six castles, a = d x 2: four attack, two defend.
  int nAttack = 0;
  for (const CCastle* c : n->m_castleList.m_lstCastles) nAttack += (c->m_dwFlags & 1) ? 1 : 0;
  EXPECT_EQ(nAttack, 4);
  // With policy bit 0x1000 the strongest enemy is the target.
  n->m_intelligence.m_nTargetNationID = -1;
  n->m_dwPolicyFlags = 0x1000;
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(n->m_intelligence.m_nTargetNationID, 3);
  EXPECT_EQ(n->m_nCastlePolicyMode, 2);
  EXPECT_EQ(n->m_nDesiredArmyComposition, 1);  // no armies
  // The army policy levels of the policy bits.
  const struct {
    uint32_t dwPolicy;
    int nMode, nCode;
  } kLevels[] = {{0x400, 5, 3}, {0x800, 4, 5}, {0x0, 4, 1}};
  for (const auto& k : kLevels) {
    n->m_dwPolicyFlags = k.dwPolicy;
    n->AI_SetCastlePolicy(false);
    EXPECT_EQ(n->m_nCastlePolicyMode, k.nMode) << k.dwPolicy;
    EXPECT_EQ(n->m_nDesiredArmyComposition, k.nCode) << k.dwPolicy;
  }
  // A shrewd ruler (T5 above 50) goes through the castles in order first: castles not ready to
  // attack defend while defenders are wanted; the rest are picked as attackers. With fewer than
  // two field armies he wants composition 5.
  n->GetRuler(false)->m_nIntelligence = 60;
  n->AI_SetCastlePolicy(false);
  int k = 0;
  for (const CCastle* c : n->m_castleList.m_lstCastles) EXPECT_EQ(c->m_dwFlags & 7u, k++ < 2 ? 2u : 1u) << k;
  EXPECT_EQ(n->m_nDesiredArmyComposition, 5);
}

TEST(NationCastlePolicyTest, PlayersCastlesChangeOnlyWhereTheComputerGoverns) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CCastle* own = n->GetCapital();
  CCastle* governed = w.AddCastle(11, n, 10);
  CCastle* governedAlone = w.AddCastle(12, n, 20);
  w.InitFriendships();
  n->m_bAIControlled = false;
  own->m_dwFlags = 1;
  governed->m_dwFlags = 0x100000 | 1;
  governedAlone->m_dwFlags = 0x80000;
  n->AI_SetCastlePolicy(false);
  EXPECT_EQ(own->m_dwFlags, 1u);
  EXPECT_EQ(own->m_dwWorldArmyMissionAssignedByNation, 0u);
  EXPECT_EQ(governed->m_dwAIDesiredArmyComposition, 5);
  EXPECT_EQ(governed->m_dwWorldArmyMissionAssignedByNation, 4u);
  // A castle left to its own governor without one: left to itself, defending.
  EXPECT_EQ(governedAlone->m_dwFlags, 0x80000u | 4u);
  EXPECT_EQ(governedAlone->m_dwWorldArmyMissionAssignedByNation, 2u);
}

TEST(NationCastlePolicyTest, ArmyRoles) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CCastle* cap = n->GetCapital();
  w.InitFriendships();
  CWorldArmy* a[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = w.c.AddArmy(cap, 600 + k, 10);
    a[k]->m_ptLocation = CPoint2i(42 * 10 * (k + 1), 0);
    a[k]->m_dwMissionFlags = 0x8000;
    n->m_listWorldArmies.Add(a[k]);
  }
  a[3]->m_dwMissionFlags = 0x10000 | 4;
  // A simple person in charge (T5 at most 35): every army without a fixed role takes the field.
  n->GetRuler(false)->m_nIntelligence = 30;
  n->AssignArmyRoles();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k]->m_dwMissionFlags, 2u);
  EXPECT_EQ(a[3]->m_dwMissionFlags, 0x10004u);
  // A shrewd one: two guards nearest the capital, then two field armies.
  n->GetRuler(false)->m_nIntelligence = 60;
  for (int k = 0; k < 4; ++k) a[k]->m_dwMissionFlags = 0x8000;
  n->AssignArmyRoles();
  EXPECT_EQ(a[0]->m_dwMissionFlags, 1u);
  EXPECT_EQ(a[1]->m_dwMissionFlags, 1u);
  EXPECT_EQ(a[2]->m_dwMissionFlags, 2u);
  EXPECT_EQ(a[3]->m_dwMissionFlags, 2u);
  // Both bits 0x10 and 0x100: one guard and no field army, the rest free.
  n->m_dwPolicyFlags = 0x110;
  for (int k = 0; k < 4; ++k) a[k]->m_dwMissionFlags = 0x8000;
  n->AssignArmyRoles();
  EXPECT_EQ(a[0]->m_dwMissionFlags, 1u);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(a[k]->m_dwMissionFlags, 4u);
}

}  // namespace

namespace {

TEST(NationCastlePolicyTest, EngagementCollections) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CNation* e = w.AddNation(2, 100);
  CNation* ally = w.AddNation(3, 200);
  CNation* gone = w.AddNation(4, 300);
  w.InitFriendships();
  AINationWorld::SetWar(n, e);
  AINationWorld::SetWar(n, gone);
  ally->m_setMilitaryTreaties.Insert(1);
  n->m_setMilitaryTreaties.Insert(3);
  const CPoint2i pt(1000, 0);
  auto army = [&](CNation* owner, int32_t nID, int x) {
    CWorldArmy* a = w.c.AddArmy(owner->GetCapital(), nID, 10);
    a->m_ptLocation = CPoint2i(x, 0);
    return a;
  };
  CWorldArmy* enemyNear = army(e, 601, 1100);
  CWorldArmy* enemyFar = army(e, 602, 5000);
  CWorldArmy* enemyFleet = army(e, 603, 1000);
  enemyFleet->m_nType = WORLD_ARMY_TYPE_FLEET;
  CWorldArmy* goneArmy = army(gone, 604, 1000);
  CWorldArmy* own = army(n, 605, 900);
  CWorldArmy* allied = army(ally, 606, 1050);
  // A nation that left the campaign: its army takes no part.
  w.Campaign().m_nationList.m_lstNations.remove(gone);
  CWorldArmyList out;
  out.Add(enemyNear);  // already listed: not added twice
  EXPECT_TRUE(n->CollectEnemyArmiesAt(pt, false, out, 500));
  EXPECT_EQ(out.GetCount(), 1);
  EXPECT_FALSE(out.Contains(enemyFar));
  EXPECT_FALSE(out.Contains(goneArmy));
  CWorldArmyList fleets;
  EXPECT_TRUE(n->CollectEnemyArmiesAt(pt, true, fleets, 500));
  EXPECT_TRUE(fleets.Contains(enemyFleet));
  CWorldArmyList none;
  EXPECT_FALSE(n->CollectEnemyArmiesAt(pt, false, none, -1));  // no map: nobody reaches it
  // Friends: the own army; the ally only while it is at war with every enemy given.
  CNationList enemies;
  enemies.Add(e);
  CWorldArmyList friends;
  EXPECT_TRUE(n->CollectFriendlyArmiesAt(pt, false, enemies, friends, 500, -1));
  EXPECT_TRUE(friends.Contains(own));
  EXPECT_FALSE(friends.Contains(allied));
  AINationWorld::SetWar(ally, e);
  n->CollectFriendlyArmiesAt(pt, false, enemies, friends, -1, 500);
  EXPECT_TRUE(friends.Contains(allied));
  EXPECT_EQ(friends.GetCount(), 2);
  w.Campaign().m_nationList.Add(gone);
}

}  // namespace
