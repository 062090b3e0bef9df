#include <gtest/gtest.h>

#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "AINationWorld.h"

namespace {

// A building block of the facility type finished in the castle.
void AddFinishedBlock(AINationWorld& w, CCastle* c, int nType) {
  CTerritory* t = w.Campaign().CreateTerritory(-1);
  t->m_dwKindFlags = 2;
  t->m_nValueA = nType;
  t->m_nValueH = 100;
  c->m_listFacilities.m_lstTerritories.push_back(t);
}

TEST(NationPolicyTest, PolicyWordAndLevy) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CPerson* P = n->GetRuler(false);
  CCastle* cap = n->GetCapital();
  cap->m_resource.m_nPopulation = 1000;
  cap->m_nPublicOrder = 60;
  // Low T5 with high ambition: order 60 above 50 raises the levy by 5 %; the start value 0.0 is
  // clamped to 0.05.
  P->m_nIntelligence = 20;
  P->m_nAmbition = 80;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.05);
  n->m_dLevyRate = 0.2;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.21);
  EXPECT_EQ(n->m_dwPolicyFlags, static_cast<uint32_t>(P->GetPolicyPreferenceMask()));
  // Ambition 50 asks for order above 75: 60 lowers it.
  P->m_nAmbition = 50;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.21 * 0.95);
  // The war posture's word (one castle, desperate) with its high levy.
  P->m_nIntelligence = 60;
  P->m_nTraitA = 60;
  P->m_nBoldness = 50;
  n->m_intelligence.m_dwProblemFlags = 16;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_EQ(n->m_dwPolicyFlags, 0x9004A1Au);
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.35);
  // Another posture keeps the person's word: plain levy 0.15.
  n->m_intelligence.m_dwProblemFlags = 4;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.15);
  // A running joint attack on a living nation sets its bits; a vanished target ends it.
  CNation* t = w.AddNation(2, 500);
  n->m_JointAttackInfo.m_nTargetNationID = 2;
  n->m_JointAttackInfo.m_nLeaderNationID = 1;
  n->m_dLevyRate = 0.9;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_EQ(n->m_dwPolicyFlags & 0x90510u, 0x90510u);
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.5);
  w.Campaign().m_nationList.m_lstNations.remove(t);
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_EQ(n->m_dwPolicyFlags & 0x80000u, 0u);
  EXPECT_EQ(n->m_JointAttackInfo.m_nTargetNationID, -1);
  EXPECT_EQ(n->m_JointAttackInfo.m_nLeaderNationID, -1);
  w.Campaign().m_nationList.Add(t);
  // Nobody in charge: nothing changes.
  n->GetCapital()->m_personList.m_lstPersons.clear();
  n->m_dLevyRate = 0.9;
  n->AI_SetNationPolicy(&w.Campaign());
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.9);
}

TEST(NationPolicyTest, FrontLineAndInnerCastles) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CCastle* far = w.AddCastle(11, n, -90);
  CNation* e = w.AddNation(2, 85);
  w.InitFriendships();
  n->AI_DefineFrontLineAndInnerCities(&w.Campaign());
  EXPECT_EQ(n->m_aAICastleLists[0].GetCount(), 0);
  EXPECT_EQ(n->m_aAICastleLists[1].GetCount(), 2);
  AINationWorld::SetWar(n, e);
  n->AI_DefineFrontLineAndInnerCities(&w.Campaign());
  ASSERT_EQ(n->m_aAICastleLists[0].GetCount(), 1);
  EXPECT_EQ(n->m_aAICastleLists[0].m_lstCastles.front(), n->GetCapital());
  ASSERT_EQ(n->m_aAICastleLists[1].GetCount(), 1);
  EXPECT_EQ(n->m_aAICastleLists[1].m_lstCastles.front(), far);
  EXPECT_EQ(n->m_aAICastleLists[2].GetCount(), 0);
}

TEST(NationPolicyTest, EmperorVisits) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  const int kCosts[][2] = {{0, 1000}, {59, 1000}, {60, 2000}, {75, 3000}, {89, 4000}, {100, 5000}, {101, 1000}};
  for (const auto& k : kCosts) {
    n->m_nEmperorFavour = k[0];
    EXPECT_EQ(n->GetEmperorVisitCost(), k[1]) << k[0];
  }
  n->m_nEmperorFavour = 50;
  w.Campaign().m_date.m_nMonth = 3;
  n->m_nTreasury = 1300;  // exactly the cost + 300
  n->AI_VisitingEmperor();
  EXPECT_EQ(n->m_nTreasury, 1300);
  w.Campaign().m_date.m_nMonth = 4;
  n->m_nTreasury = 5000;
  n->AI_VisitingEmperor();
  EXPECT_EQ(n->m_nTreasury, 5000);
  // In month 3 the gold is spent whatever the emperor says; a welcome raises the favour by 3.
  w.Campaign().m_date.m_nMonth = 3;
  SeedRandomStream(2, 5);
  n->AI_VisitingEmperor();
  EXPECT_EQ(n->m_nTreasury, 4000);
  EXPECT_EQ(n->m_bVisitingEmperor, n->m_nEmperorFavour == 53);
  EXPECT_TRUE(n->m_nEmperorFavour == 50 || n->m_nEmperorFavour == 53);
  // Once a year.
  n->m_bVisitingEmperor = true;
  n->AI_VisitingEmperor();
  EXPECT_EQ(n->m_nTreasury, 4000);
  // The treasury never goes below 0.
  n->m_nTreasury = 10;
  n->VisitEmperor(1000);
  EXPECT_EQ(n->m_nTreasury, 0);
}

TEST(NationPolicyTest, BraskCapitalStockAndTraining) {
  {
    // Outside Brask nothing is bought, but both draws are taken.
    ScopedGameFlags flags(GAMEFLAG_PEMRA);
    AINationWorld w;
    CNation* n = w.AddNation(1, 0);
    n->m_nTreasury = 100000;
    EXPECT_EQ(n->GetRemoteTradeValue(), -1);
    const int32_t nDraws = GetRandomDrawCount();
    n->AI_BuyCapitalStock(true);
    EXPECT_EQ(GetRandomDrawCount(), nDraws + 2);
    EXPECT_EQ(n->m_nTreasury, 100000);
  }
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  CCastle* cap = n->GetCapital();
  // Six facilities of kind 23 and six of kind 3: every draw of 1..100 is below 120 (+ 10).
  for (int k = 0; k < 6; ++k) {
    AddFinishedBlock(w, cap, 23);
    AddFinishedBlock(w, cap, 3);
  }
  n->GetRuler(false)->m_dwInitialPersonality |= 0x40000;  // second draw below 85
  EXPECT_EQ(n->GetFacility3Value(), 120);
  EXPECT_EQ(n->GetTreasuryTierValue(4), 0);  // an empty treasury
  n->m_nTreasury = 100000;
  EXPECT_EQ(n->GetTreasuryTierValue(4), 40);
  EXPECT_EQ(n->GetTreasuryTierValue(2), 40);
  EXPECT_EQ(n->GetRequestCostValue(4), 100);
  EXPECT_EQ(n->GetRequestCostValue(2), 10);
  EXPECT_EQ(n->GetRequestCostValue(3), -1);
  SeedRandomStream(0, 3);
  int nBought = 0;
  for (int i = 0; i < 20; ++i) {
    const int nRiflemen = cap->GetResourceAmount(4), nCavalry = cap->GetResourceAmount(2);
    const int nTreasury = n->m_nTreasury;
    n->AI_BuyCapitalStock(true);
    const int nNewRiflemen = cap->GetResourceAmount(4) - nRiflemen;
    const int nNewCavalry = cap->GetResourceAmount(2) - nCavalry;
    EXPECT_TRUE(nNewRiflemen == 0 || nNewRiflemen == 40);
    EXPECT_EQ(nNewCavalry, 40);  // the type-3 draw always passes
    EXPECT_EQ(nTreasury - n->m_nTreasury, nNewRiflemen * 100 + nNewCavalry * 10);
    nBought += nNewRiflemen > 0;
  }
  EXPECT_GT(nBought, 0);
  // The player's nation buys only when the computer plays every nation.
  n->m_bAIControlled = false;
  const int nTreasury = n->m_nTreasury;
  n->AI_BuyCapitalStock(false);
  EXPECT_EQ(n->m_nTreasury, nTreasury);
  // A nation without ruler buys nothing, though every draw would pass.
  n->m_bAIControlled = true;
  n->GetRuler(false)->m_dwJobFlag = PERSON_JOB_GENERAL;
  ASSERT_EQ(n->GetRuler(false), nullptr);
  const int nRiflemen = cap->GetResourceAmount(4), nCavalry = cap->GetResourceAmount(2);
  for (int i = 0; i < 5; ++i) n->AI_BuyCapitalStock(true);
  EXPECT_EQ(n->m_nTreasury, nTreasury);
  EXPECT_EQ(cap->GetResourceAmount(4), nRiflemen);
  EXPECT_EQ(cap->GetResourceAmount(2), nCavalry);

  // Training: every free general gains one progress per finished type-10 facility.
  AddFinishedBlock(w, cap, 10);
  AddFinishedBlock(w, cap, 10);
  CPerson* g = w.c.AddPerson(300, cap, PERSON_JOB_GENERAL);
  CPerson* busy = w.c.AddPerson(301, cap, PERSON_JOB_GENERAL);
  cap->m_listReserveGenerals.AddTail(g);
  cap->m_listReserveGenerals.AddTail(busy);
  busy->m_nBusyTurns = 2;
  n->AI_TrainGenerals();
  EXPECT_EQ(g->m_nSpareValueI, 2);
  EXPECT_EQ(busy->m_nSpareValueI, 0);
}

TEST(NationPolicyTest, PemraTechnology) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  AINationWorld w;
  CNation* n = w.AddNation(1, 0);
  const uint32_t kTop = 0x80000000u;
  // a = gold level - variant score: mean gold 8100 x 3 gives level 3, score 0.
  n->m_nCastleMeanGold = 8100 * 3;
  n->m_dwVariantBits = kTop;
  SeedRandomStream(0, 1);
  n->AI_AdvanceTechnology();
  const uint32_t dwFirst = n->m_dwVariantBits & 0x3FFFF;
  EXPECT_TRUE(dwFirst == 0x1 || dwFirst == 0x8 || dwFirst == 0x40 || dwFirst == 0x200 || dwFirst == 0x1000 ||
              dwFirst == 0x8000)
      << dwFirst;
  // a = 2 (level 4 less the score 2 of bit 0x1) with only bit 0x1 set: nothing can be gained.
  n->m_nCastleMeanGold = 8100 * 4;
  n->m_dwVariantBits = kTop | 0x1;
  for (int i = 0; i < 50; ++i) n->AI_AdvanceTechnology();
  EXPECT_EQ(n->m_dwVariantBits, kTop | 0x1);
  // A rich nation adds bits to the started group only; the empty groups stay empty.
  n->m_nCastleMeanGold = 8100 * 20;
  for (int i = 0; i < 200; ++i) n->AI_AdvanceTechnology();
  EXPECT_NE(n->m_dwVariantBits & 0x3E, 0u);
  EXPECT_EQ(n->m_dwVariantBits & 0x3FFC0, 0u);
  // Brask has no technology.
  ScopedGameFlags brask(GAMEFLAG_BRASK);
  n->m_dwVariantBits = kTop;
  n->m_nCastleMeanGold = 8100 * 10;
  n->AI_AdvanceTechnology();
  EXPECT_EQ(n->m_dwVariantBits, kTop);
}

}  // namespace
