#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Treaty.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Three nations with a capital and a ruler each (with a reign record for his nation), all at
// friendship 50 with each other, strengths 100; nation 4 has no ruler.
struct World {
  SmallCampaign c;
  CNation* a = Add(1);
  CNation* b = Add(2);
  CNation* third = Add(3);
  CNation* bare = c.AddNation(4);
  CNation* Add(int32_t nID) {
    CNation* n = c.AddNation(nID);
    CCastle* cap = c.AddCastle(nID, n);
    n->m_nCapitalID = nID;
    CPerson* r = c.AddPerson(100 + nID, cap, PERSON_JOB_RULER);
    auto* reign = new CHistoryRecord;
    reign->m_nID = nID;
    reign->m_nNationID = nID;
    reign->m_nPersonID = r->m_nID;
    reign->m_dateStart = c.m_campaign.m_date;
    c.m_campaign.m_historyList.AddTail(reign);
    r->m_listHistoryIDs.AddTail(reign);
    n->m_intelligence.m_aanFigures[4][5] = 100;
    return n;
  }
  World() {
    for (CNation* n : {a, b, third, bare}) n->InitFriendships();
  }
  static int Counter(const CNation* n, int nFigure) {
    const CPerson* r = n->GetRuler(false);
    return r->m_listHistoryIDs.FindLatest(n->m_nID)->m_anFigures[nFigure];
  }
};

TEST(NationDiplomacyTest, ChanceToDeclareWar) {
  World w;
  // (0.5 + 0.5) x (100 x 100 / 201) + (100 - 50) = 49 + 50.
  EXPECT_EQ(w.a->GetChanceToDeclareWar(w.b), 99);
  // A military treaty signed 11 months ago: -60 and -90.
  w.a->m_setMilitaryTreaties.Insert(2);
  w.a->m_mapMilitaryTreatyDates[2] = CDate(1547, 1, 1, 0, 0);
  EXPECT_EQ(w.a->GetChanceToDeclareWar(w.b), 99 - 60 - 90);
  w.a->m_history.m_listPeace.AddTail(2);
  EXPECT_EQ(w.a->GetChanceToDeclareWar(w.b), 0);
  // Both strengths 0; and a nation without a ruler takes the default aggression.
  w.bare->m_intelligence.m_aanFigures[4][5] = 0;
  w.third->m_intelligence.m_aanFigures[4][5] = 0;
  EXPECT_EQ(w.third->GetChanceToDeclareWar(w.bare), 0);
  w.bare->m_intelligence.m_aanFigures[4][5] = 100;
  EXPECT_EQ(w.bare->GetChanceToDeclareWar(w.third), 99 + 50);
}

TEST(NationDiplomacyTest, ChanceOfSigningByKind) {
  World w;
  EXPECT_DOUBLE_EQ(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 0, nullptr, 0.0, nullptr), 1.0);
  CPerson* ruler = w.b->GetRuler(false);
  ruler->m_nPoliticalSkill = 40;
  CPerson messenger;
  messenger.m_nPoliticalSkill = 60;
  const double dMilitary = 0.35 + (0.6 - 0.4) / 5.0;
  EXPECT_NEAR(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 1, &messenger, 0.0, nullptr),
              dMilitary, 1e-12);
  EXPECT_NEAR(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 3, nullptr, 0.1, nullptr),
              0.2 - 0.08, 1e-12);
  // Friendship scales the base; a broken military treaty of this reign takes 1.0 off.
  w.a->m_mapFriendship.SetAt(2, 100);
  w.b->m_history.m_listBrokenMilitaryTreaties.AddTail(1);
  EXPECT_NEAR(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 2, nullptr, 0.0, nullptr),
              (0.1 - 1.0) * 2 - 0.08, 1e-12);
  // Peace: a ruler of low charisma weighs castle defence; none on either side stands even.
  ruler->m_nCharisma = 40;
  w.a->m_mapFriendship.SetAt(2, 50);
  w.b->m_history.m_listBrokenMilitaryTreaties.RemoveAll();
  EXPECT_NEAR(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 4, nullptr, 0.0, nullptr),
              0.5 - 0.08, 1e-12);
  // Without rulers the other ruler's skill counts 0.
  EXPECT_NEAR(w.a->GetChanceOfSigningTreatySuccessfully(w.bare, 1, nullptr, 0.0, nullptr), 0.35,
              1e-12);
}

TEST(NationDiplomacyTest, BreakingTreatiesByKind) {
  struct Case {
    int kind;  // 0 military, 1 political, 2 trade
    uint32_t f;
    int third;  // the third nations' change
    int own;
    int counter;
  } cases[] = {{0, 80, -6, -25, HISTORY_MILITARY_TREATIES_BROKEN},
               {1, 90, -2, -15, HISTORY_POLITICAL_TREATIES_BROKEN},
               {2, 95, -1, -10, HISTORY_TRADE_TREATIES_BROKEN},
               {0, 75, 0, -25, HISTORY_MILITARY_TREATIES_BROKEN}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    World w;
    CIntSet CNation::*sets[] = {&CNation::m_setMilitaryTreaties, &CNation::m_setPoliticalTreaties,
                                &CNation::m_setTradeTreaties};
    (w.a->*sets[k.kind]).Insert(2);
    (w.b->*sets[k.kind]).Insert(1);
    w.a->m_mapFriendship.SetAt(2, k.f);
    w.b->m_mapFriendship.SetAt(1, k.f);
    if (k.kind == 0) w.a->BreakMilitaryTreaty(w.b, 7, 0, true);
    if (k.kind == 1) w.a->BreakPoliticalTreaty(w.b, 0, true);
    if (k.kind == 2) w.a->BreakTradeTreaty(w.b, 0, true);
    EXPECT_FALSE((w.a->*sets[k.kind]).Contains(2));
    EXPECT_FALSE((w.b->*sets[k.kind]).Contains(1));  // broken back
    EXPECT_EQ(w.third->GetFriendship(w.a), 50 + k.third);
    EXPECT_EQ(w.bare->GetFriendship(w.a), 50 + k.third);
    // Own loss, then the other's loss when it breaks back.
    EXPECT_EQ(w.a->GetFriendship(w.b), static_cast<int>(k.f) + 2 * k.own);
    EXPECT_EQ(World::Counter(w.a, k.counter), 1);
    EXPECT_EQ(World::Counter(w.b, k.counter), 1);
    EXPECT_EQ(w.a->m_history.m_listCauseEffects.m_lstRecords.back()->m_nCause, 2);
  }
  // A treaty that does not hold: nothing changes and nothing is recorded.
  World w;
  w.a->BreakMilitaryTreaty(w.b, 7, 0, true);
  EXPECT_EQ(w.a->m_history.m_listCauseEffects.GetCount(), 0);
  EXPECT_FALSE(w.a->m_setBrokenMilitaryTreaties.Contains(2));
  EXPECT_EQ(World::Counter(w.a, HISTORY_MILITARY_TREATIES_BROKEN), 0);
  // A nation without a ruler breaks without counting.
  w.bare->m_setTradeTreaties.Insert(1);
  w.bare->BreakTradeTreaty(w.a, 0, false);
  EXPECT_TRUE(w.bare->m_setBrokenTradeTreaties.Contains(1));
}

TEST(NationDiplomacyTest, SigningSucceedsOrFailsByChance) {
  World w;
  CPerson* ruler = w.a->GetRuler(false);
  const int nPopularity = ruler->m_nPopularity;
  EXPECT_TRUE(w.a->SignMilitaryTreaty(w.b, 3, 1.0, nullptr, 0.0, false));
  EXPECT_TRUE(w.a->m_setMilitaryTreaties.Contains(2));
  EXPECT_TRUE(w.b->m_setMilitaryTreaties.Contains(1));  // signed back
  EXPECT_EQ(w.a->m_mapMilitaryTreatyDates.count(2), 1u);
  EXPECT_EQ(w.a->GetFriendship(w.b), 70);  // +10 each way
  EXPECT_EQ(World::Counter(w.a, HISTORY_TREATIES_SIGNED), 1);
  EXPECT_EQ(World::Counter(w.b, HISTORY_TREATIES_SIGNED), 1);
  EXPECT_GT(ruler->m_nPopularity, nPopularity);
  EXPECT_EQ(ruler->m_nBoldness, 52);
  EXPECT_FALSE(w.a->SignMilitaryTreaty(w.b, 3, 1.0, nullptr, 0.0, false));  // holds already

  // A chance of 0 never signs with a draw of 1..100.
  SeedRandomStream(0, 11);
  EXPECT_FALSE(w.a->SignPoliticalTreaty(w.third, 0.0, nullptr));
  EXPECT_EQ(w.a->GetFriendship(w.third), 40);
  EXPECT_FALSE(w.a->m_setPoliticalTreaties.Contains(3));
  EXPECT_TRUE(w.a->SignTradeTreaty(w.third, 1.0, nullptr));
  EXPECT_EQ(w.a->GetFriendship(w.third), 46);

  // At war: refused without side effects.
  w.a->m_setAtWar.Insert(4);
  EXPECT_FALSE(w.a->SignTradeTreaty(w.bare, 1.0, nullptr));
  EXPECT_EQ(w.a->GetFriendship(w.bare), 50);

  // Allies follow: the third nation, allied with b, makes peace with a and signs with it.
  World v;
  v.third->m_setMilitaryTreaties.Insert(2);
  v.third->m_setAtWar.Insert(1);
  v.a->m_setAtWar.Insert(3);
  EXPECT_TRUE(v.a->SignMilitaryTreaty(v.b, 3, 1.0, nullptr, 0.0, true));
  EXPECT_FALSE(v.third->IsAtWarWith(v.a));
  EXPECT_TRUE(v.third->HasMilitaryTreatyWith(v.a));
}

// Peace at an even chance: some offers succeed and some fail, each drawing its own number of the
// campaign's stream.
TEST(NationDiplomacyTest, PeaceAtAnEvenChanceIsSometimesMadeAndSometimesRefused) {
  World w;
  w.c.m_campaign.m_nRandomSeed = 1542;
  SeedRandomStream(0, 7);
  int nMade = 0;
  for (int k = 0; k < 40; ++k) {
    w.a->m_setAtWar.Insert(2);
    w.b->m_setAtWar.Insert(1);
    if (w.a->MakePeace(w.b, 1, nullptr, 0.5, 0.0)) ++nMade;
  }
  EXPECT_GT(nMade, 5);
  EXPECT_LT(nMade, 35);
}

TEST(NationDiplomacyTest, AMarriageAtAnEvenChanceIsSometimesAcceptedAndSometimesRefused) {
  World w;
  // The offers draw on the campaign's own stream, which moves from offer to offer.
  w.c.m_campaign.m_nRandomSeed = 1542;
  SeedRandomStream(0, 7);
  CPerson* bride = w.c.AddPerson(500, w.b->GetCapital());
  bride->m_bMale = 0;
  bride->m_nPopularity = 100;
  bride->m_nCharisma = 60;
  w.b->GetRuler(false)->m_nPoliticalSkill = 0;
  ASSERT_EQ(static_cast<int>(w.a->GetMarriageAcceptanceChance(bride, w.b, nullptr)), 56);
  int nAccepted = 0;
  for (int k = 0; k < 40; ++k) nAccepted += w.a->AcceptsMarriage(w.b, bride, nullptr) ? 1 : 0;
  EXPECT_GT(nAccepted, 5);
  EXPECT_LT(nAccepted, 35);
}

TEST(NationDiplomacyTest, PeaceAndWar) {
  World w;
  w.a->m_setAtWar.Insert(2);
  w.b->m_setAtWar.Insert(1);
  EXPECT_TRUE(w.a->MakePeace(w.b, 1, nullptr, 1.0, 0.0));
  EXPECT_FALSE(w.a->IsAtWarWith(w.b));
  EXPECT_FALSE(w.b->IsAtWarWith(w.a));  // made peace in turn
  EXPECT_EQ(w.a->GetFriendship(w.b), 100);
  EXPECT_TRUE(w.a->m_history.m_listPeace.Contains(2));
  EXPECT_TRUE(w.b->m_history.m_listPeace.Contains(1));

  // A declaration on a friend (political treaty): every other nation turns against the
  // declarer, treaties end, friendship drops to 0 both ways.
  w.a->m_setPoliticalTreaties.Insert(2);
  w.b->m_setPoliticalTreaties.Insert(1);
  w.c.m_campaign.m_nPlayerNationID = 2;
  bool bReacted = false;
  w.a->DeclareWar(w.b, 9, 0, &bReacted, nullptr);
  EXPECT_TRUE(bReacted);
  EXPECT_TRUE(w.a->IsAtWarWith(w.b));
  EXPECT_TRUE(w.b->IsAtWarWith(w.a));
  EXPECT_FALSE(w.a->HasPoliticalTreatyWith(w.b));
  EXPECT_FALSE(w.a->m_setBrokenPoliticalTreaties.Contains(2));
  EXPECT_EQ(w.a->GetFriendship(w.b), 0);
  EXPECT_EQ(w.b->GetFriendship(w.a), 0);
  // -10 for the war on a friend, then -2 when the political treaty (friendship 90 by then,
  // the target took its -10 too) is broken.
  EXPECT_EQ(w.third->GetFriendship(w.a), 38);
  EXPECT_TRUE(w.a->m_history.m_listWarDeclarations.Contains(2));
  ASSERT_EQ(w.c.m_campaign.m_treatyList.GetCount(), 1);  // the player is told
  EXPECT_EQ(w.c.m_campaign.m_treatyList.m_lstTreaties.front()->m_nKind, 5);
  EXPECT_EQ(w.c.m_campaign.m_treatyList.m_lstTreaties.front()->m_nNationID1, 1);
  // Declaring again changes nothing.
  w.a->DeclareWar(w.b, 9, 0, &bReacted, nullptr);
  EXPECT_EQ(w.c.m_campaign.m_treatyList.GetCount(), 1);
  EXPECT_EQ(w.a->m_history.m_listWarDeclarations.GetCount(), 1);

  // A third instigator makes this nation the other side; a neutral pair draws no reaction.
  World v;
  v.a->DeclareWar(v.b, 36, 0, &bReacted, v.third);
  EXPECT_FALSE(bReacted);
  EXPECT_EQ(v.c.m_campaign.m_treatyList.GetCount(), 0);
  // A recent ally of the instigator: -35 from the others.
  World u;
  u.third->m_mapMilitaryTreatyDates[1] = u.c.m_campaign.m_date;
  u.a->DeclareWar(u.b, 2, 0, &bReacted, u.third);
  EXPECT_TRUE(bReacted);
  EXPECT_EQ(u.b->GetFriendship(u.third), 15);
}

TEST(NationDiplomacyTest, AnAllyOfBothTakesASide) {
  World w;
  for (CNation* n : {w.a, w.b}) {
    w.third->m_setMilitaryTreaties.Insert(n->m_nID);
    n->m_setMilitaryTreaties.Insert(3);
  }
  w.third->m_mapFriendship.SetAt(2, 10);  // it would rather fight b
  w.b->m_mapFriendship.SetAt(3, 10);
  w.a->DeclareWar(w.b, 1, 0, nullptr, nullptr);
  EXPECT_FALSE(w.third->HasMilitaryTreatyWith(w.b));
  EXPECT_TRUE(w.third->HasMilitaryTreatyWith(w.a));
  EXPECT_EQ(w.third->m_history.m_listCauseEffects.m_lstRecords.back()->m_nCause, 0x8000);
}

TEST(NationDiplomacyTest, JointAttacksAndWarRequests) {
  World w;
  w.b->m_JointAttackInfo.m_listMemberNationIDs.AddTail(77);
  EXPECT_TRUE(w.a->SignJointAttack(w.b, 1.0, nullptr, w.third));
  EXPECT_TRUE(w.b->IsAtWarWith(w.third));
  EXPECT_TRUE(w.a->m_setTradeTreaties.Contains(2));
  EXPECT_EQ(w.a->m_JointAttackInfo.m_nLeaderNationID, 1);
  EXPECT_EQ(w.b->m_JointAttackInfo.m_nTargetNationID, 3);
  EXPECT_EQ(w.b->m_intelligence.m_nTargetNationID, 3);
  EXPECT_TRUE(w.b->m_dwPolicyFlags & 0x80000);
  EXPECT_FALSE(w.a->SignJointAttack(w.b, 1.0, nullptr, w.third));  // aims there already
  // The leader's list takes at most three members, but a fourth still joins.
  w.a->m_JointAttackInfo.m_listMemberNationIDs.AddTail(8);
  w.a->m_JointAttackInfo.m_listMemberNationIDs.AddTail(9);
  EXPECT_TRUE(w.a->SignJointAttack(w.bare, 1.0, nullptr, w.third));
  EXPECT_EQ(w.a->m_JointAttackInfo.m_listMemberNationIDs.GetCount(), 3);
  EXPECT_TRUE(w.bare->IsAtWarWith(w.third));
  w.a->EndJointAttack(w.a, 0);
  EXPECT_FALSE(w.a->m_JointAttackInfo.IsActive());
  EXPECT_FALSE(w.b->m_JointAttackInfo.IsActive());
  EXPECT_EQ(w.b->m_intelligence.m_nTargetNationID, -1);
  EXPECT_FALSE(w.b->m_dwPolicyFlags & 0x80000);

  // A refusal of a war request costs 10 friendship with the asker.
  World v;
  int nChange = 0;
  v.a->m_mapFriendship.SetAt(3, 100);  // loves the target
  v.a->m_mapFriendship.SetAt(2, 0);
  v.a->m_setAtWar.Insert(2);
  EXPECT_FALSE(v.a->AgreesToDeclareWarOn(v.b, v.third, 0, &nChange));
  EXPECT_EQ(nChange, -10);
  v.a->m_setAtWar.RemoveAll();
  v.a->m_intelligence.m_nTargetNationID = 3;
  v.a->m_mapFriendship.SetAt(3, 0);
  v.a->m_mapFriendship.SetAt(2, 100);
  EXPECT_TRUE(v.a->AgreesToDeclareWarOn(v.b, v.third, 0, &nChange));
}

TEST(NationDiplomacyTest, MarriageAndEnvoyAnswers) {
  World w;
  CPerson* bride = w.c.AddPerson(500, w.b->GetCapital());
  bride->m_bMale = 0;
  bride->m_nPopularity = 100;
  bride->m_nCharisma = 60;
  w.b->GetRuler(false)->m_nPoliticalSkill = 0;
  const double p = 100 * 10 / 10000.0 * 0.95 + 0.1 + 30 / 100.0 * 0.05;
  EXPECT_NEAR(w.a->GetMarriageAcceptanceChance(bride, w.b, nullptr), (0.35 + p) * 100, 1e-9);
  w.a->m_history.m_listOffers.AddTail(2);
  EXPECT_NEAR(w.a->GetMarriageAcceptanceChance(bride, w.b, nullptr), (0.35 + p - 0.075) * 100,
              1e-9);
  bride->m_bMale = 1;
  EXPECT_NEAR(w.a->GetMarriageAcceptanceChance(bride, w.b, nullptr), -7.5, 1e-9);
  EXPECT_TRUE(w.a->AcceptsMarriage(w.a, bride, nullptr));

  CPerson envoy;
  EXPECT_FALSE(w.a->AcceptsEnvoyRequest(w.b, nullptr));
  // Without a person in charge: a draw below f + 50 (f = 50 here) is needed.
  w.a->m_mapFriendship.SetAt(4, 100);
  int nYes = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandomStream(0, seed);
    nYes += w.bare->AcceptsEnvoyRequest(w.a, &envoy) ? 1 : 0;
  }
  EXPECT_EQ(nYes, 40);  // f = 100: always
  w.a->GetRuler(false)->m_nAmbition = 1;
  w.b->m_mapFriendship.SetAt(1, 0);
  nYes = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandomStream(0, seed);
    nYes += w.a->AcceptsEnvoyRequest(w.b, &envoy) ? 1 : 0;
  }
  EXPECT_GT(nYes, 0);  // v = 0: a draw below 10 only
  EXPECT_LT(nYes, 40);
}

TEST(NationRulersTest, RulerReignsPostsAndThePersonInCharge) {
  World w;
  CCastle* other = w.c.AddCastle(9, w.a);
  CPerson* heir = w.c.AddPerson(900, other);
  w.a->SetRuler(nullptr, true);
  EXPECT_EQ(w.a->GetKeyPost(NATION_POST_RULER), nullptr);
  const int nRecords = w.c.m_campaign.m_historyList.GetCount();
  EXPECT_EQ(nRecords, 3);
  w.a->SetRuler(heir, true);
  EXPECT_EQ(heir->m_nBaseCastleID, 1);  // moved to the capital first
  EXPECT_EQ(heir->m_dwJobFlag, PERSON_JOB_RULER);
  // The former ruler, who comes first in the person list, has stepped down: one ruler.
  CPerson* former = w.c.m_campaign.m_personList.FindById(101);
  ASSERT_NE(former, nullptr);
  EXPECT_EQ(former->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_EQ(w.a->GetRuler(false), heir);
  int nRulers = 0;
  for (const CPerson* p : w.c.m_campaign.m_personList.m_lstPersons)
    nRulers += p->m_nNationID == 1 && (p->m_dwJobFlag & PERSON_JOB_RULER) ? 1 : 0;
  EXPECT_EQ(nRulers, 1);
  EXPECT_EQ(w.b->GetRuler(false)->m_dwJobFlag, PERSON_JOB_RULER);  // other nations keep theirs
  ASSERT_EQ(w.c.m_campaign.m_historyList.GetCount(), 4);
  const CHistoryRecord* reign = heir->m_listHistoryIDs.FindLatest(1);
  ASSERT_NE(reign, nullptr);
  EXPECT_EQ(reign->m_nID, 4);
  EXPECT_EQ(reign->m_nPersonID, 900);
  EXPECT_EQ(reign->m_dateStart.m_nYear, 1548);

  CPerson* prime = w.c.AddPerson(901, w.a->GetCapital());
  CPerson* away = w.c.AddPerson(902, other);
  EXPECT_TRUE(w.a->SetPrimeMinister(prime));
  EXPECT_FALSE(w.a->SetMilitaryMinister(away));
  EXPECT_EQ(prime->m_nSuperiorID, w.a->GetRuler(false)->m_nID);
  EXPECT_EQ(away->m_nSuperiorID, 901);
  EXPECT_EQ(away->m_dwJobFlag, PERSON_JOB_MILITARY_MINISTER);
  CPersonList gov;
  w.a->GetGovernmentPersons(false, gov);
  EXPECT_EQ(gov.GetCount(), 2);
  w.bare->GetGovernmentPersons(true, gov);  // no capital
  EXPECT_EQ(gov.GetCount(), 2);

  // The person in charge: the highest job rank, the more popular within ten.
  EXPECT_EQ(w.a->GetPersonInCharge(false), prime);
  EXPECT_EQ(w.bare->GetPersonInCharge(true), nullptr);
  CPerson* general = w.c.AddPerson(903, w.a->GetCapital());
  CPerson* popular = w.c.AddPerson(904, w.a->GetCapital());
  general->m_nPopularity = 10;
  popular->m_nPopularity = 20;
  prime->m_nBusyTurns = 1;
  former->m_nBusyTurns = 1;  // the former ruler, a general now, is busy too
  EXPECT_EQ(w.a->GetPersonInCharge(false), popular);  // equal rank: the more popular
  EXPECT_EQ(w.a->GetPersonInCharge(true)->m_dwJobFlag, PERSON_JOB_RULER);
}

TEST(NationRulersTest, FillingTheCourtPosts) {
  World w;
  CNation* n = w.a;
  n->m_government.SetNation(n);
  auto& posts = n->m_government.m_anPosts;
  posts[0] = 101;
  n->GetRuler(false)->m_nTitle = 0;
  posts[2] = GOVERNMENT_POST_OPEN;
  posts[4] = GOVERNMENT_POST_OPEN;
  posts[6] = GOVERNMENT_POST_OPEN;
  // Only the free posts are handed out: post 0, the ruler's, takes nobody.
  CPerson* decoy = w.c.AddPerson(800, n->GetCapital());
  CPerson* low = w.c.AddPerson(801, n->GetCapital());
  CPerson* titled = w.c.AddPerson(802, n->GetCapital());
  decoy->m_nPopularity = 1;
  decoy->m_nTitle = -1;
  low->m_nPopularity = 1000;
  low->m_nTitle = -1;
  titled->m_nPopularity = 2000;
  titled->m_nTitle = 30;  // skipped: its post goes to nobody
  n->GetRuler(false)->m_nPopularity = 9000;
  n->FillGovernmentPosts();
  EXPECT_EQ(posts[0], 101);
  EXPECT_EQ(posts[2], 800);  // the least popular first
  EXPECT_EQ(posts[4], 801);
  EXPECT_EQ(posts[6], GOVERNMENT_POST_OPEN);  // the titled candidate's post goes to nobody

  decoy->m_nLoyalty = 30;
  low->m_nLoyalty = 40;
  titled->m_nLoyalty = 80;
  EXPECT_DOUBLE_EQ(n->GetAverageLoyalty(true, false, false), 50.0);
  EXPECT_DOUBLE_EQ(w.bare->GetAverageLoyalty(true, true, true), 0.0);
}

}  // namespace

namespace {

TEST(NationRulersTest, BestCapitalPersonAndTheMostPopular) {
  World w;
  CPerson* ruler = w.a->GetRuler(false);
  CPerson* wise = w.c.AddPerson(700, w.a->GetCapital());
  CPerson* plain = w.c.AddPerson(701, w.a->GetCapital());
  ruler->m_nIntelligence = 99;
  wise->m_nIntelligence = 90;
  plain->m_nIntelligence = 20;
  EXPECT_EQ(w.a->GetBestCapitalPerson(false, false), wise);
  EXPECT_EQ(w.a->GetBestCapitalPerson(false, true), ruler);
  EXPECT_EQ(w.bare->GetBestCapitalPerson(true, true), nullptr);
  // Kept outright only by a draw below his aggression trait.
  ruler->m_nIntelligence = 1;
  ruler->m_nBoldness = 1;
  EXPECT_EQ(w.a->GetBestCapitalPerson(true, true), wise);
  ruler->m_nBoldness = 99;
  int nRuler = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SeedRandomStream(0, seed);
    nRuler += w.a->GetBestCapitalPerson(true, true) == ruler ? 1 : 0;
  }
  EXPECT_GT(nRuler, 15);

  CCastle* second = w.c.AddCastle(50, w.a);
  CPerson* star = w.c.AddPerson(702, second);
  CPerson* minister = w.c.AddPerson(703, second, PERSON_JOB_ECONOMIC_MINISTER);
  wise->m_nPopularity = 500;
  plain->m_nPopularity = 300;
  star->m_nPopularity = 900;
  minister->m_nPopularity = 5000;
  ruler->m_nPopularity = 8000;
  CPersonList out;
  w.a->CollectMostPopular(out, 0, 5, true, true);
  EXPECT_EQ(out.GetCount(), 0);
  w.a->CollectMostPopular(out, 2, 1, false, false);
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out.GetFirst(), star);
  EXPECT_EQ(out.m_lstPersons.back(), wise);
  out.Clear(false);
  w.a->CollectMostPopular(out, 2, 2, true, true);
  EXPECT_EQ(out.GetFirst(), ruler);
  EXPECT_EQ(out.m_lstPersons.back(), minister);
}

}  // namespace

namespace {

TEST(NationRulersTest, GoldForThePeasants) {
  ScopedGameFlags flags;
  World w;
  CCastle* capital = w.a->GetCapital();
  capital->m_resource.m_nGold = 5000;
  CPerson* peasant = w.c.AddPerson(600, capital);
  peasant->m_nSatisfaction = 50;
  w.a->GiveGoldToPeasants(true);
  EXPECT_EQ(capital->m_resource.m_nGold, 4000);
  EXPECT_EQ(peasant->m_nSatisfaction, 55);
  g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
  w.a->m_nTreasury = 1500;
  w.a->GiveGoldToPeasants(true);
  EXPECT_EQ(w.a->m_nTreasury, 500);
  EXPECT_EQ(capital->m_resource.m_nGold, 4000);
  CPerson* ruler = w.a->GetRuler(false);
  ruler->m_nPopularity = 1000;
  w.a->GiveGoldToPeasants(false);
  EXPECT_EQ(ruler->m_nPopularity, 950);
  g_dwGameFlags &= ~GAMEFLAG_NATIONAL_TREASURY;
  w.bare->GiveGoldToPeasants(true);  // no capital: nothing to pay with
}


// What one ruler thinks of another decides war chances, treaty chances and alliance wishes
// before anything else; a treaty signed within the year sets the war test aside.
TEST(NationDiplomacyTest, RulersRegardDecidesFirst) {
  World w;
  CPerson* ra = w.a->GetRuler(false);
  CPerson* rb = w.b->GetRuler(false);
  rb->m_memory.m_listDislikedIDs.AddTail(ra->m_nID);
  EXPECT_TRUE(w.b->RulerDislikesRulerOf(w.a));
  EXPECT_FALSE(w.a->RulerDislikesRulerOf(w.b));
  EXPECT_FALSE(w.bare->RulerDislikesRulerOf(w.a));
  EXPECT_EQ(w.a->GetChanceToDeclareWar(w.b), 100);
  EXPECT_DOUBLE_EQ(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 1, nullptr, 0.0, nullptr), 0.0);
  EXPECT_FALSE(w.b->WantsMilitaryTreatyWith(w.a));
  rb->m_memory.m_listDislikedIDs.RemoveAll();
  rb->m_memory.m_listFavouredIDs.AddTail(ra->m_nID);
  EXPECT_TRUE(w.b->RulerHoldsDearRulerOf(w.a));
  EXPECT_EQ(w.a->GetChanceToDeclareWar(w.b), 0);
  EXPECT_DOUBLE_EQ(w.a->GetChanceOfSigningTreatySuccessfully(w.b, 1, nullptr, 0.0, nullptr), 1.0);
  EXPECT_TRUE(w.b->WantsMilitaryTreatyWith(w.a));
  w.a->m_setMilitaryTreaties.Insert(2);
  w.a->m_mapMilitaryTreatyDates[2] = w.c.m_campaign.m_date;
  EXPECT_EQ(w.a->GetChanceToDeclareWar(w.b), 99 - 60 - 90);

  // War ends the rulers' affection on both sides.
  ra->m_memory.m_listFavouredIDs.AddTail(rb->m_nID);
  w.a->m_setMilitaryTreaties.Erase(2);
  w.a->DeclareWar(w.b, 1, 0, nullptr, nullptr);
  EXPECT_FALSE(ra->m_memory.m_listFavouredIDs.Contains(rb->m_nID));
  EXPECT_FALSE(rb->m_memory.m_listFavouredIDs.Contains(ra->m_nID));
}

// The player's armies already at the target's castles deepen the other nations' anger at a
// war on a recent ally: -35, or -60 with an army there.
TEST(NationDiplomacyTest, DeclareWarOnAnAllyWithArmiesAtItsCastles) {
  for (const bool bArmy : {false, true}) {
    SCOPED_TRACE(bArmy);
    World w;
    w.c.m_campaign.m_nPlayerNationID = 1;
    w.a->m_setMilitaryTreaties.Insert(2);
    w.a->m_mapMilitaryTreatyDates[2] = w.c.m_campaign.m_date;
    w.third->m_mapFriendship.SetAt(1, 100);
    if (bArmy) {
      CCastle* home = w.c.m_campaign.m_castleList.FindByID(1);
      CWorldArmy* army = w.c.AddArmy(home, 900, 10);
      army->m_ptLocation = w.c.m_campaign.m_castleList.FindByID(2)->m_ptPosition;
    }
    bool bReacted = false;
    w.a->DeclareWar(w.b, 1, 0, &bReacted, nullptr);
    EXPECT_TRUE(bReacted);
    EXPECT_EQ(w.third->GetFriendship(w.a), bArmy ? 40 : 65);
  }
}

// A nation more than three times as strong as its victim: the neighbours at war with the victim
// are courted (+10), the others grow wary ((f - 74) / 4), and they draw together (+15).
TEST(NationDiplomacyTest, DeclareWarOfAFarStrongerNation) {
  for (const bool bThirdFightsB : {false, true}) {
    SCOPED_TRACE(bThirdFightsB);
    World w;
    w.a->m_intelligence.m_aanFigures[0][5] = 400;
    w.b->m_intelligence.m_aanFigures[0][5] = 100;
    if (bThirdFightsB) {
      w.third->m_setAtWar.Insert(2);
      w.b->m_setAtWar.Insert(3);
    }
    w.a->DeclareWar(w.b, 1, 0, nullptr, nullptr);
    EXPECT_EQ(w.a->GetFriendship(w.third), bThirdFightsB ? 60 : 50 + (50 - 74) / 4);
    EXPECT_EQ(w.third->GetFriendship(w.b), bThirdFightsB ? 50 : 65);
  }
  World even;
  even.a->DeclareWar(even.b, 1, 0, nullptr, nullptr);
  EXPECT_EQ(even.a->GetFriendship(even.third), 50);
  EXPECT_EQ(even.third->GetFriendship(even.b), 50);
}

// A small nation at war gives itself up to a far stronger, more popular one only with that
// nation's army at its capital, and only in its month of the five.
TEST(NationDiplomacyTest, WantsToJoinNation) {
  World w;
  CCampaignData& c = w.c.m_campaign;
  const int64_t months = (int64_t{c.m_date.m_nYear} + 50000) * 12 + c.m_date.m_nMonth;
  c.m_date.m_nMonth -= static_cast<int32_t>((months - 1) % 5);  // a month of nation 1
  EXPECT_FALSE(w.a->WantsToJoinNation(w.b, 0));  // neither war nor treaty
  w.a->m_setAtWar.Insert(2);
  w.b->m_setAtWar.Insert(1);
  w.a->m_intelligence.m_aanFigures[0][5] = 10;
  w.b->m_intelligence.m_aanFigures[0][5] = 1000;
  w.a->GetRuler(false)->m_nPopularity = 100;
  w.b->GetRuler(false)->m_nPopularity = 5000;
  EXPECT_FALSE(w.a->WantsToJoinNation(w.b, 0));  // no army of b at the capital
  CWorldArmy* army = w.c.AddArmy(c.m_castleList.FindByID(2), 901, 10);
  army->m_ptLocation = c.m_castleList.FindByID(1)->m_ptPosition;
  EXPECT_TRUE(w.a->WantsToJoinNation(w.b, 0));
  c.m_date.m_nMonth += c.m_date.m_nMonth < 11 ? 1 : -1;
  EXPECT_FALSE(w.a->WantsToJoinNation(w.b, 0));  // another nation's month
  c.m_date.m_nMonth -= c.m_date.m_nMonth < 11 ? 1 : -1;
  // Only ten times the strength: not enough against a factor of 3 (friendship 50, at war).
  w.b->m_intelligence.m_aanFigures[0][5] = 80;
  EXPECT_FALSE(w.a->WantsToJoinNation(w.b, 0));
}

TEST(NationDiplomacyTest, EvaluateDiplomaticRequest) {
  World w;
  int reason = -1;
  EXPECT_EQ(w.a->EvaluateDiplomaticRequest(w.b, nullptr, w.third, 3, &reason, 0, nullptr), -1);
  w.a->m_setAtWar.Insert(3);
  EXPECT_EQ(w.a->EvaluateDiplomaticRequest(w.b, nullptr, w.third, 0, &reason, 0, nullptr), 100);
  w.a->m_setAtWar.Erase(3);
  w.a->m_setMilitaryTreaties.Insert(3);
  EXPECT_EQ(w.a->EvaluateDiplomaticRequest(w.b, nullptr, w.third, 2, &reason, 0, nullptr), 100);
  w.a->m_setMilitaryTreaties.Erase(3);

  // Kind 2: an envoy 40 cleverer than the court's best (the ruler, 50), the asker liked 20 more
  // than the target: (3 x 40 + 20 + 2 w + 0) / 2.
  CPerson envoy;
  envoy.m_nIntelligence = 90;
  w.a->m_mapFriendship.SetAt(2, 70);
  const int wants = w.third->WantsMilitaryTreatyWith(w.a) ? 1 : 0;
  EXPECT_EQ(w.a->EvaluateDiplomaticRequest(w.b, &envoy, w.third, 2, &reason, 0, nullptr), (120 + 20 + 2 * wants) / 2);
  EXPECT_EQ(reason, 2);
  envoy.m_dwSpecialAbilities = 0x1000;
  EXPECT_EQ(w.a->EvaluateDiplomaticRequest(w.b, &envoy, w.third, 2, &reason, 0, nullptr),
            (120 + 20 + 2 * wants) / 2 + 25);
  // Outwitted by the court, then disliked: the reasons.
  envoy.m_nIntelligence = 10;
  w.a->EvaluateDiplomaticRequest(w.b, &envoy, w.third, 2, &reason, 0, nullptr);
  EXPECT_EQ(reason, 0);
  envoy.m_nIntelligence = 60;
  w.a->m_mapFriendship.SetAt(2, 30);
  w.a->EvaluateDiplomaticRequest(w.b, &envoy, w.third, 2, &reason, 0, nullptr);
  EXPECT_EQ(reason, 3);
}

}  // namespace
