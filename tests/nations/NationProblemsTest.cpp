#include <gtest/gtest.h>

#include "nations/WorldArmy.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "AINationWorld.h"

namespace {

constexpr uint32_t kUntouched = 0x1F | 0x2000 | 0x800000 | 0x80000000u | 0x400 | 0x40000;

struct ProblemWorld : AINationWorld {
  CNation* n = AddNation(1, 0);
  CPerson* P = n->GetRuler(false);
  std::vector<CCastle*> castles{n->GetCapital()};
  explicit ProblemWorld(int nCastles) {
    for (int k = 1; k < nCastles; ++k) castles.push_back(AddCastle(10 + k, n, 1000 * k));
    for (CCastle* c : castles) {
      c->m_resource.m_nPopulation = 1000;
      c->m_nPublicOrder = 55;
      c->m_resource.m_nGold = 5000;
    }
    InitFriendships();
  }
};

TEST(NationProblemsTest, NullPersonAndPassedBits) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  ProblemWorld w(3);
  EXPECT_EQ(w.n->DiagnoseProblems(nullptr, 0xFFFFFFFFu), 0xFFFFFFFFu);
  // Bits no test names come back as passed, set or clear.
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, kUntouched) & kUntouched, kUntouched);
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0) & kUntouched, 0u);
}

TEST(NationProblemsTest, RiotsAndHysteresis) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  ProblemWorld w(10);
  struct Case {
    int nRiots;
    uint32_t dwIn;
    bool bSet;
  };
  // 4 of 10 above 0.3 sets; 2 of 10 keeps what was passed; 0 clears.
  const Case kCases[] = {{4, 0, true}, {2, 0x1000, true}, {2, 0, false}, {0, 0x1000, false}};
  for (const Case& k : kCases) {
    for (int i = 0; i < 10; ++i) w.castles[i]->m_bRevolt = i < k.nRiots;
    EXPECT_EQ((w.n->DiagnoseProblems(w.P, k.dwIn) & 0x1000) != 0, k.bSet) << k.nRiots << " " << k.dwIn;
  }
}

TEST(NationProblemsTest, CastleTests) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  ProblemWorld w(6);
  // Capital in danger: an enemy army beside the capital stronger than its garrison.
  CNation* e = w.AddNation(2, 5000);
  w.InitFriendships();
  CWorldArmy* a = w.c.AddArmy(e->GetCapital(), 900, 60);
  a->m_ptLocation = CPoint2i(0, 0);
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0) & 0x800, 0u);  // not at war
  AINationWorld::SetWar(w.n, e);
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x800, 0u);
  a->m_ptLocation = CPoint2i(42 * 20, 0);  // 840 away, beyond 300
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x800) & 0x800, 0u);
  // Income: castles with expenses above income and under 500 gold; 2 of 6 is exactly N / 3.
  for (int k = 0; k < 3; ++k) {
    w.castles[k]->m_resource.m_nGold = 100;
    w.castles[k]->m_nGoldIncome = -10;
  }
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x8000, 0u);
  w.castles[2]->m_resource.m_nGold = 500;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x8000) & 0x8000, 0u);
  // Unhappy people: mean order below 50 sets, above 0 clears (P = 1); no population keeps.
  for (CCastle* c : w.castles) c->m_nPublicOrder = 40;
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x100000, 0u);
  for (CCastle* c : w.castles) c->m_nPublicOrder = 60;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x100000) & 0x100000, 0u);
  for (CCastle* c : w.castles) c->m_resource.m_nPopulation = 0;
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0x100000) & 0x100000, 0u);
  // Army balance: six castles and both strengths at most 2000 keep the bits; five clear them.
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x30000) & 0x30000, 0x30000u);
  w.n->m_castleList.m_lstCastles.pop_back();
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x30000) & 0x30000, 0u);
}

TEST(NationProblemsTest, PersonsAndRuler) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  ProblemWorld w(2);
  CCastle* cap = w.castles[0];
  // The second castle's best general is examined; only a holder of a post thinks of rising, and
  // only at a loyalty of 59 or below. A rebel among the examined beyond 0.3 sets the bit.
  CPerson* g = w.c.AddPerson(300, w.castles[1], PERSON_JOB_GENERAL);
  w.castles[1]->m_listReserveGenerals.AddTail(g);
  g->m_nLoyalty = 90;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x4000) & 0x4000, 0u);
  g->m_nLoyalty = 40;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x4000) & 0x4000, 0u);
  // A governor of little wit who would rise rises without weighing his chances.
  g->m_dwJobFlag = PERSON_JOB_GOVERNOR;
  g->m_nIntelligence = 10;
  g->m_nIntegrity = 50;
  g->m_nLoyalty = 60;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x4000) & 0x4000, 0u);
  g->m_nLoyalty = 59;
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x4000, 0u);
  // A loyal governor of integrity does not rise whatever his loyalty.
  g->m_nIntegrity = 95;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x4000) & 0x4000, 0u);
  g->m_dwJobFlag = PERSON_JOB_GENERAL;
  // Traitors: four ministers, one below 50 sets; none below 50 clears.
  CPerson* posts[4];
  for (int k = 0; k < 4; ++k) {
    posts[k] = w.c.AddPerson(400 + k, cap, PERSON_JOB_PRIME_MINISTER);
    posts[k]->m_nLoyalty = 80;
  }
  w.n->SetPrimeMinister(posts[0]);
  w.n->SetPost4000Holder(posts[1]);
  w.n->SetEconomicMinister(posts[2]);
  w.n->SetMilitaryMinister(posts[3]);
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x400000) & 0x400000, 0u);
  posts[2]->m_nLoyalty = 49;
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x400000, 0u);
  // The ruler below the mean popularity of the most popular persons.
  w.P->m_nPopularity = 10;
  for (CPerson* p : posts) p->m_nPopularity = 5000;
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x200000, 0u);
  w.P->m_nPopularity = 9000;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x200000) & 0x200000, 0u);
  // A marriage candidate: an unmarried woman under 45.
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0x8000000) & 0x8000000, 0u);
  CPerson* woman = w.c.AddPerson(500, cap, PERSON_JOB_GENERAL);
  woman->m_bMale = 0;
  EXPECT_NE(w.n->DiagnoseProblems(w.P, 0) & 0x8000000, 0u);
  woman->m_nSpouseID = 1;
  EXPECT_EQ(w.n->DiagnoseProblems(w.P, 0) & 0x8000000, 0u);
}

// The castles' armies L against the nation's own C, with six castles. With P = 1 (Pemra) a
// weak side sets its bit and nothing clears it; in Ulvo P is the aggression factor of the person
// in charge (0.5 here), so that the clearing tests can hold.
TEST(NationProblemsTest, ArmyBalanceAcrossItsThresholds) {
  struct Case {
    uint32_t dwVariant;
    int nLocalTroops, nCentralTroops;
    uint32_t dwIn, dwOut;
  };
  const Case kCases[] = {
      {GAMEFLAG_PEMRA, 3000, 0, 0, 0x20000},           // 5C < L: the central army is weak
      {GAMEFLAG_PEMRA, 0, 3000, 0, 0x10000},           // 3L < C: the local armies are weak
      {GAMEFLAG_PEMRA, 3000, 3000, 0x30000, 0x30000},  // balanced: kept as passed
      {GAMEFLAG_PEMRA, 3000, 3000, 0, 0},
      {GAMEFLAG_PEMRA, 500, 500, 0x30000, 0x30000},    // both at most 2000: kept
      {GAMEFLAG_ULVO, 3600, 3000, 0x30000, 0x20000},   // C < L clears the local bit
      {GAMEFLAG_ULVO, 3000, 3600, 0x30000, 0x10000},   // L < C clears the central bit
      {GAMEFLAG_ULVO, 7000, 1000, 0x10000, 0x20000},   // 2.5C < L sets central, clears local
  };
  for (const Case& k : kCases) {
    ScopedGameFlags flags(k.dwVariant);
    ProblemWorld w(6);
    w.P->m_nAmbition = 50;
    w.P->m_nBoldness = 50;
    w.P->m_nCharisma = 50;
    if (k.nLocalTroops > 0) w.c.AddArmy(w.castles[1], 600, k.nLocalTroops);
    if (k.nCentralTroops > 0) {
      CWorldArmy* a = w.c.AddArmy(w.castles[2], 601, k.nCentralTroops);
      w.castles[2]->m_listArmies.Remove(a);
      w.n->m_listWorldArmies.Add(a);
    }
    SCOPED_TRACE(testing::Message() << k.nLocalTroops << " " << k.nCentralTroops << " " << k.dwIn);
    EXPECT_EQ(w.n->DiagnoseProblems(w.P, k.dwIn) & 0x30000, k.dwOut);
  }
}

TEST(NationProblemsTest, Alliances) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CNation* ally = w.AddNation(2, 500);
  CNation* neutral = w.AddNation(3, 1000);
  CNation* enemy = w.AddNation(4, 1500);
  w.InitFriendships();
  CPerson* P = n->GetRuler(false);
  EXPECT_EQ(n->DiagnoseProblems(P, 0x12000000) & 0x12000000, 0u);
  n->m_setMilitaryTreaties.Insert(2);
  ally->m_setMilitaryTreaties.Insert(1);
  AINationWorld::SetWar(n, enemy);
  uint32_t w1 = n->DiagnoseProblems(P, 0x10000000);
  EXPECT_EQ(w1 & 0x12000000, 0x2000000u);
  EXPECT_NE(w1 & 0x4000000, 0u);    // neutrals exist
  EXPECT_EQ(w1 & 0x40000000, 0u);   // the ally is at war with nobody
  EXPECT_EQ(w1 & 0x20000000, 0u);   // no neutral sides with the enemy
  // A neutral nation at war with a friend of the enemy stands against the enemy too: a potential
  // common enemy. Once the two are no longer friends the bit clears.
  CNation* x = w.AddNation(5, 2000);
  w.InitFriendships();
  AINationWorld::SetWar(neutral, x);
  enemy->m_setPoliticalTreaties.Insert(5);
  EXPECT_NE(n->DiagnoseProblems(P, 0) & 0x20000000, 0u);
  enemy->m_setPoliticalTreaties.Erase(5);
  EXPECT_EQ(n->DiagnoseProblems(P, 0x20000000) & 0x20000000, 0u);
  // Without enemies the bit keeps the caller's value.
  n->m_setAtWar.Erase(4);
  enemy->m_setAtWar.Erase(1);
  EXPECT_NE(n->DiagnoseProblems(P, 0x20000000) & 0x20000000, 0u);
  AINationWorld::SetWar(n, enemy);
  AINationWorld::SetWar(ally, neutral);
  w1 = n->DiagnoseProblems(P, 0);
  EXPECT_NE(w1 & 0x40000000, 0u);
  // Ulvo passes these bits through.
  ScopedGameFlags ulvo(GAMEFLAG_ULVO);
  EXPECT_EQ(n->DiagnoseProblems(P, 0x7E000000) & 0x7E000000, 0x7E000000u);
  EXPECT_EQ(n->DiagnoseProblems(P, 0) & 0x7E000000, 0u);
}

TEST(NationProblemsTest, NationWithoutCapitalOrCastles) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CPerson* P = n->GetRuler(false);
  n->m_castleList.m_lstCastles.clear();
  n->m_nCapitalID = -1;
  // Nothing to divide by: the castle tests keep or clear their bits, nothing else changes.
  EXPECT_EQ(n->DiagnoseProblems(P, 0x1800 | 0x100000), 0x1000u | 0x100000u);
  EXPECT_EQ(n->DiagnoseProblems(P, 0), 0u);
}

}  // namespace
