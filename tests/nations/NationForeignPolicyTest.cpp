#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "foundation/math/RandStream.h"
#include "nations/NationList.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "AINationWorld.h"

namespace {

TEST(NationNeighboursTest, DistancesBetweenCastles) {
  AINationWorld w;
  CNation* a = w.AddNation(1, 0);
  CNation* near = w.AddNation(2, 85);   // 3570
  CNation* far = w.AddNation(3, 171);   // 3612 from nation 2, 7182 from nation 1
  CNation* empty = w.c.AddNation(4);
  CNation* special = w.AddNation(-1, 10);
  w.InitFriendships();
  EXPECT_TRUE(a->IsNeighbourOf(near));
  EXPECT_FALSE(near->IsNeighbourOf(far));
  EXPECT_EQ(near->GetMinTravelCostTo(far), 3612);
  EXPECT_EQ(a->GetMinTravelCostTo(empty), INT_MAX);
  EXPECT_FALSE(a->IsNeighbourOf(empty));
  // Beyond 7200 but within reach: nation 3 lies at 7182 (too near); nothing is beyond a nation
  // without castles, and a nation without castles passes.
  EXPECT_FALSE(a->IsBeyondButWithin(far, 100000));
  w.AddCastle(31, far, 172);  // 7224 from nation 1's capital, the running minimum still 7182
  EXPECT_FALSE(a->IsBeyondButWithin(far, 100000));
  EXPECT_TRUE(empty->IsBeyondButWithin(a, 0));
  CNationList out;
  a->CollectNearbyNations(out, 127);
  ASSERT_EQ(out.GetCount(), 1);  // the special nation at 420 is never collected
  EXPECT_EQ(out.m_lstNations.front(), near);
  // The mask: at war only.
  out.m_lstNations.clear();
  a->CollectNeighbours(out, 1);
  EXPECT_TRUE(out.IsEmpty());
  AINationWorld::SetWar(a, near);
  a->CollectNeighbours(out, 1);
  EXPECT_EQ(out.GetCount(), 1);
  (void)special;
}

TEST(NationNeighboursTest, AllianceWishes) {
  AINationWorld w;
  CNation* a = w.AddNation(1, 0);
  CNation* b = w.AddNation(2, 50);
  w.InitFriendships();
  // Near each other (reason 2) without the policy bit: no wish; with it, a wish.
  EXPECT_FALSE(b->WantsMilitaryTreatyWith(a));
  b->m_dwPolicyFlags = 0x2;
  EXPECT_TRUE(b->WantsMilitaryTreatyWith(a));
  b->m_dwPolicyFlags = 0xF;
  EXPECT_TRUE(b->WantsMilitaryTreatyWith(a));
  b->m_dwPolicyFlags = 0x2;
  AINationWorld::SetWar(a, b);
  EXPECT_FALSE(b->WantsMilitaryTreatyWith(a));
  // A common enemy that is not much weaker pulls towards a treaty.
  CNation* e = w.AddNation(3, 300, 100);
  a->m_setAtWar.Erase(2);
  b->m_setAtWar.Erase(1);
  AINationWorld::SetWar(a, e);
  AINationWorld::SetWar(b, e);
  CNationList drop;
  EXPECT_DOUBLE_EQ(b->GetChanceOfSigningMilitaryTreatyOverOtherAllies(a, drop), 1.05);
  EXPECT_TRUE(drop.IsEmpty());
}

TEST(NationForeignPolicyTest, WarTargetFollowsTheWars) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  SeedRandomStream(0, 99);
  AINationWorld w;
  CNation* a = w.AddNation(1, 0, 100);
  CNation* strong = w.AddNation(2, 200, 300);
  CNation* weak = w.AddNation(3, 400, 50);
  w.InitFriendships();
  a->m_intelligence.m_nTargetNationID = 3;
  int nReason = -7;
  EXPECT_EQ(a->AI_SetForeignPolicy(true, &nReason), 0);
  EXPECT_EQ(a->m_intelligence.m_nTargetNationID, -1);
  EXPECT_EQ(nReason, -7);
  AINationWorld::SetWar(a, weak);
  AINationWorld::SetWar(a, strong);
  a->AI_SetForeignPolicy(true, &nReason);
  EXPECT_EQ(a->m_intelligence.m_nTargetNationID, 2);
  // A target is kept while the wars last.
  a->m_intelligence.m_nTargetNationID = 3;
  a->AI_SetForeignPolicy(true, &nReason);
  EXPECT_EQ(a->m_intelligence.m_nTargetNationID, 3);
  // A ruler who dislikes another nation's ruler makes that nation his target, even the weaker
  // one; once that person no longer rules, the strongest enemy is the target again.
  a->GetRuler(false)->m_memory.m_listDislikedIDs.AddTail(103);
  a->m_intelligence.m_nTargetNationID = -1;
  a->AI_SetForeignPolicy(true, &nReason);
  EXPECT_EQ(a->m_intelligence.m_nTargetNationID, 3);
  a->m_intelligence.m_nTargetNationID = -1;
  w.c.m_campaign.m_personList.FindById(103)->m_dwJobFlag = PERSON_JOB_GENERAL;
  a->AI_SetForeignPolicy(true, &nReason);
  EXPECT_EQ(a->m_intelligence.m_nTargetNationID, 2);
}

// In the variants with a scripted history three rulers forget one grudge each; other rulers and
// the other variants keep theirs.
TEST(NationForeignPolicyTest, ScriptedRulersForgetTheirOldGrudges) {
  struct Case {
    uint32_t dwVariant;
    int32_t nRulerID, nForgotten;
    bool bForgets;
  };
  const Case cases[] = {{GAMEFLAG_BRASK, 495, 312, true}, {0, 284, 387, true},
                        {GAMEFLAG_BRASK, 312, 495, true}, {GAMEFLAG_PEMRA, 495, 312, false},
                        {GAMEFLAG_BRASK, 495, 387, false}};
  for (const Case& k : cases) {
    ScopedGameFlags flags(k.dwVariant);
    SeedRandomStream(0, 99);
    AINationWorld w;
    CNation* a = w.AddNation(1, 0, 100);
    w.AddNation(2, 400, 100);
    w.InitFriendships();
    CPerson* pRuler = a->GetRuler(false);
    pRuler->m_nID = k.nRulerID;
    pRuler->m_memory.m_listDislikedIDs.AddTail(k.nForgotten);
    pRuler->m_memory.m_listDislikedIDs.AddTail(7);
    a->AI_SetForeignPolicy(true, nullptr);
    EXPECT_EQ(pRuler->m_memory.m_listDislikedIDs.Contains(k.nForgotten), !k.bForgets) << k.nRulerID;
    EXPECT_TRUE(pRuler->m_memory.m_listDislikedIDs.Contains(7));
  }
}

// The leading nation turns on its least friendly neutral neighbour: the player decides when the
// computer does not play for him.
TEST(NationForeignPolicyTest, LeadingNationsWarOnThePlayerIsPutToHim) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  for (bool bAll : {false, true}) {
    SeedRandomStream(0, 99);
    AINationWorld w;
    CNation* a = w.AddNation(1, 0, 1000);
    CNation* player = w.AddNation(2, 50, 10);
    w.Campaign().m_nPlayerNationID = 2;
    w.InitFriendships();
    AINationWorld::SetFriendship(a, player, 0);
    int nReason = -1;
    const int nResult = a->AI_SetForeignPolicy(bAll, &nReason);
    if (!bAll) {
      EXPECT_EQ(nResult, CNation::FOREIGN_POLICY_DECLARES_WAR);
      EXPECT_EQ(nReason, 37);
      EXPECT_FALSE(a->IsAtWarWith(player));
    } else {
      EXPECT_EQ(nResult, 0);
      EXPECT_TRUE(a->IsAtWarWith(player));
      EXPECT_TRUE(a->m_history.m_listWarDeclarations.Contains(2));
    }
  }
  // A friend above the ruler's aggression (0.5 x 100), or a recent peace partner, is spared.
  for (int nCase = 0; nCase < 2; ++nCase) {
    SeedRandomStream(0, 99);
    AINationWorld w;
    CNation* a = w.AddNation(1, 0, 1000);
    CNation* other = w.AddNation(2, 50, 10);
    w.InitFriendships();
    AINationWorld::SetFriendship(a, other, nCase == 0 ? 51 : 0);
    if (nCase == 1) a->m_history.m_listPeace.AddTail(2);
    int nReason = -1;
    a->AI_SetForeignPolicy(true, &nReason);
    EXPECT_FALSE(a->IsAtWarWith(other)) << nCase;
  }
}

// A nation at peace looking for a neighbour to expand against passes over its good friends and
// its recent partners in peace; with no other neighbour it turns on nobody, whatever the draws.
// A neighbour it merely tolerates is attacked under some of them.
TEST(NationForeignPolicyTest, ExpansionSparesANeighbourhoodOfFriends) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  struct Case {
    int nFriendship;
    bool bRecentPeace, bWarUnderSomeDraw;
  };
  for (const Case& k : {Case{90, false, false}, Case{0, true, false}, Case{60, false, true}}) {
    bool bWar = false;
    for (uint32_t nSeed = 1; nSeed <= 200 && !bWar; ++nSeed) {
      SeedRandomStream(0, nSeed);
      AINationWorld w;
      CNation* a = w.AddNation(1, 0, 1000);
      CNation* other = w.AddNation(2, 50, 10);
      w.InitFriendships();
      AINationWorld::SetFriendship(a, other, k.nFriendship);
      if (k.bRecentPeace) a->m_history.m_listPeace.AddTail(2);
      int nReason = -1;
      a->AI_SetForeignPolicy(true, &nReason);
      bWar = a->IsAtWarWith(other);
    }
    EXPECT_EQ(bWar, k.bWarUnderSomeDraw) << k.nFriendship << " " << k.bRecentPeace;
  }
}

// Brask: at war with a dominant leading nation the nation seeks peace with its other enemies,
// three at most in one call.
TEST(NationForeignPolicyTest, PeaceWithTheOtherEnemiesSpendsThreeActions) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SeedRandomStream(0, 99);
  AINationWorld w;
  CNation* x = w.AddNation(1, 0, 100);
  CNation* leader = w.AddNation(2, 200, 1000);
  for (int k = 0; k < 3; ++k) w.AddCastle(21 + k, leader, 210 + 10 * k);
  std::vector<CNation*> enemies;
  // The weakest enemy (nation 3) is approached first.
  for (int32_t id = 3; id <= 6; ++id) enemies.push_back(w.AddNation(id, 200 * id, id == 3 ? 50 : 100));
  w.InitFriendships();
  x->GetRuler(false)->m_nBoldness = 99;  // threshold 1.2 - 0.99
  AINationWorld::SetWar(x, leader);
  for (CNation* e : enemies) {
    AINationWorld::SetWar(x, e);
    AINationWorld::SetFriendship(x, e, 100);
  }
  int nReason = -1;
  EXPECT_EQ(x->AI_SetForeignPolicy(true, &nReason), 0);
  int nAtPeace = 0;
  for (CNation* e : enemies) nAtPeace += x->IsAtWarWith(e) ? 0 : 1;
  EXPECT_EQ(nAtPeace, 3);
  EXPECT_TRUE(x->IsAtWarWith(leader));
  // Asked of the player, the first peace is his to accept.
  w.Campaign().m_nPlayerNationID = 3;
  for (CNation* e : enemies) AINationWorld::SetWar(x, e);
  x->m_history.m_listPeace.RemoveAll();
  SeedRandomStream(0, 99);
  EXPECT_EQ(x->AI_SetForeignPolicy(false, &nReason), CNation::FOREIGN_POLICY_OFFERS_PEACE);
  EXPECT_EQ(nReason, 6);
  for (CNation* e : enemies) EXPECT_TRUE(x->IsAtWarWith(e));
}

// A nearby player who wants the alliance is offered it; once he has said no, the nation leaves
// him out until the refusal drops out of its recent history.
TEST(NationForeignPolicyTest, APlayerWhoSaidNoIsOfferedNoAlliance) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  AINationWorld w;
  CNation* a = w.AddNation(1, 0, 100);
  CNation* player = w.AddNation(2, 50, 100);
  w.Campaign().m_nPlayerNationID = 2;
  w.InitFriendships();
  AINationWorld::SetFriendship(a, player, 100);
  player->m_dwPolicyFlags = 0x2;
  a->GetRuler(false)->m_nBoldness = 99;
  auto offer = [&]() {
    SeedRandomStream(0, 99);
    int nReason = -1;
    return a->AI_SetForeignPolicy(false, &nReason);
  };
  ASSERT_EQ(offer(), CNation::FOREIGN_POLICY_OFFERS_TREATY);
  a->RememberRefusal(player);
  EXPECT_TRUE(a->WasRefusedBy(player));
  EXPECT_EQ(offer(), CNation::FOREIGN_POLICY_NOTHING);
  EXPECT_FALSE(a->HasMilitaryTreatyWith(player));
  // The recent history keeps eight turns.
  for (int nTurn = 0; nTurn < 8; ++nTurn) a->AI_Main(false);
  EXPECT_FALSE(a->WasRefusedBy(player));
  EXPECT_EQ(offer(), CNation::FOREIGN_POLICY_OFFERS_TREATY);
}

// An unmarried daughter at one nation's capital and a son at the other's: the couple a marriage
// between the two needs.
std::pair<CPerson*, CPerson*> AddCouple(AINationWorld& w, CNation* pBrides, CNation* pGrooms) {
  CPerson* bride = w.c.AddPerson(150, pBrides->GetCapital());
  bride->m_bMale = 0;
  CPerson* groom = w.c.AddPerson(250, pGrooms->GetCapital());
  groom->m_bMale = 1;
  return {bride, groom};
}

// When a peace cannot be had by treaty, a nation that keeps to marriages of diplomacy offers its
// daughter to the enemy; the wedding brings the peace. A nation outside such marriages does not.
TEST(NationForeignPolicyTest, APeaceOutOfReachIsSoughtByAMarriage) {
  for (const bool bMarries : {true, false}) {
    SCOPED_TRACE(bMarries);
    ScopedGameFlags flags(GAMEFLAG_BRASK);
    SeedRandomStream(0, 99);
    AINationWorld w;
    CNation* x = w.AddNation(1, 0, 100);
    CNation* leader = w.AddNation(2, 200, 1000);
    for (int k = 0; k < 3; ++k) w.AddCastle(21 + k, leader, 210 + 10 * k);
    CNation* e = w.AddNation(3, 600, 100);
    w.InitFriendships();
    x->GetRuler(false)->m_nBoldness = 0;  // threshold 1.2: no peace by treaty
    for (CNation* n : {x, leader, e}) n->GetRuler(false)->m_nSpouseID = 900;  // rulers are married
    x->m_bForeignPolicySwitch = bMarries;
    AINationWorld::SetWar(x, leader);
    AINationWorld::SetWar(x, e);
    AINationWorld::SetFriendship(x, e, 30);  // cool: a peace by treaty has no chance
    auto [bride, groom] = AddCouple(w, x, e);
    bride->m_nPopularity = 1000;  // sought after: the enemy takes her for certain
    EXPECT_EQ(x->AI_SetForeignPolicy(true, nullptr), CNation::FOREIGN_POLICY_NOTHING);
    EXPECT_EQ(bride->m_nSpouseID, bMarries ? 250 : -1);
    EXPECT_EQ(x->IsAtWarWith(e), !bMarries);
    EXPECT_EQ(e->IsAtWarWith(x), !bMarries);
    EXPECT_TRUE(x->IsAtWarWith(leader));
  }
}

// A nearby nation wants the alliance but this nation's own chance falls short: the partner asks
// for a marriage with this nation's daughter, and the wedding brings the military treaty.
TEST(NationForeignPolicyTest, AnAllianceOutOfReachIsSoughtByAMarriage) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  SeedRandomStream(0, 99);
  AINationWorld w;
  CNation* a = w.AddNation(1, 0, 100);
  CNation* b = w.AddNation(2, 50, 100);
  w.InitFriendships();
  AINationWorld::SetFriendship(a, b, 100);
  b->m_dwPolicyFlags = 0x2;
  a->m_dwPolicyFlags = 0xF;  // a takes any marriage that binds it to b
  a->GetRuler(false)->m_nBoldness = 0;
  for (CNation* n : {a, b}) n->GetRuler(false)->m_nSpouseID = 900;  // rulers are married
  auto [bride, groom] = AddCouple(w, a, b);
  EXPECT_EQ(a->AI_SetForeignPolicy(true, nullptr), CNation::FOREIGN_POLICY_NOTHING);
  EXPECT_EQ(groom->m_nSpouseID, 150);
  EXPECT_TRUE(a->HasMilitaryTreatyWith(b));
  EXPECT_TRUE(b->HasMilitaryTreatyWith(a));
}

TEST(NationForeignPolicyTest, NationWithoutRulerOnlyKeepsItsTarget) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  SeedRandomStream(0, 99);
  AINationWorld w;
  CNation* a = w.AddNation(1, 0, 1000);
  CNation* b = w.AddNation(2, 50, 10);
  w.InitFriendships();
  AINationWorld::SetFriendship(a, b, 0);
  w.c.m_campaign.m_personList.FindById(101)->m_dwJobFlag = PERSON_JOB_GENERAL;
  ASSERT_EQ(a->GetRuler(false), nullptr);
  int nReason = -1;
  EXPECT_EQ(a->AI_SetForeignPolicy(false, &nReason), 0);
  EXPECT_FALSE(a->IsAtWarWith(b));
}

}  // namespace
